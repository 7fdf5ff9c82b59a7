// The forum markup and HTML forms of the same stored hands.

#include <cstdio>

#include <wx/filename.h>

#include "Core/FileFunctions.h"
#include "HandViewsFixture.h"

namespace
{
// A small cash hand as the record builder stores it: Ann (hero) raises, Bob folds, Cid
// calls and wins at showdown.
const char* const kHand =
    "<Hand site=\"ExampleRoom\" hand_no=\"7\" date=\"2024/01/02 10:00:00\" allins=\"0\" bbj=\"0\">\n"
    "<Table name=\"T\" type=\"Cash\"/>\n"
    "<Game limit=\"$0.50/$1.00 NL\" type=\"Holdem\" big_blind=\"1.00\"/>\n"
    "<Player name=\"Ann\" seat=\"1\" chips=\"100.00\" position=\"0\" hero=\"true\" finalhand=\"Ace high\"/>\n"
    "<Player name=\"Bob\" seat=\"2\" chips=\"80.00\" position=\"9\"/>\n"
    "<Player name=\"Cid\" seat=\"3\" chips=\"120.00\" position=\"8\" winner=\"true\" finalhand=\"Three of a kind\"/>\n"
    "<Action player=\"Bob\" type=\"Post SB\" amount=\"0.50\" stackafter=\"79.5\"/>\n"
    "<Action player=\"Cid\" type=\"Post BB\" amount=\"1.00\" stackafter=\"119\"/>\n"
    "<Cards player=\"Ann\" type=\"Down\" cards=\"Ah Kd\" pot=\"1.50\"/>\n"
    "<Action player=\"Ann\" type=\"raise\" amount=\"3.00\"/>\n"
    "<Action player=\"Bob\" type=\"fold\"/>\n"
    "<Action player=\"Cid\" type=\"call\" amount=\"2.00\"/>\n"
    "<Cards type=\"Flop\" cards=\"7c 8d 2s\" pot=\"6.50\" players=\"2\" run2x=\"0\"/>\n"
    "<Action player=\"Cid\" type=\"check\"/>\n"
    "<Action player=\"Ann\" type=\"bet\" amount=\"4.00\"/>\n"
    "<Action player=\"Cid\" type=\"call\" amount=\"4.00\"/>\n"
    "<Showdown player=\"Cid\" cards=\"8c 8h\" equity=\"0.2,0.6,-0.95\"/>\n"
    "<Showdown player=\"Ann\" cards=\"Ah Kd\" equity=\"0.8,0.4,0.05\"/>\n"
    "<Winner player=\"Cid\" amount=\"34.00\" rake=\"0.50\"/>\n"
    "</Hand>";

// Builds an Array from a braced list so that the equities and pots of an onShowdown call can be
// written inline. The values keep the order in which they are listed, and the pot tests depend on
// that.
Array<double> values(std::initializer_list<double> list)
{
    Array<double> a;
    for (double v : list)
        a.add(v);
    return a;
}
} // namespace

// TEST_F takes the name of a fixture class as the suite name, so an empty class is enough.
// Whatever set-up the tests have is inherited from HandViewsSettings.
class ForumHtmlFormat : public HandViewsSettings
{
};

TEST_F(ForumHtmlFormat, ForumDefaultsMaskNamesAndMarkTheAction)
{
    // The big blind in kHand is 1.00, so every stored amount reads the same in big blinds: chips
    // of 100.00 become 100 BB.
    const wxString text = render<ForumHandFormatter>(kHand, wxString(), 0);
    EXPECT_TRUE(text.StartsWith("[b]ExampleRoom - $0.50/$1.00 NL - Holdem - 3 players[/b]\n[i][url=https://"
                                "www.velvane.com]Hand converted by Velvane 4[/url][/i]\n\n"))
        << text;
    // The hero masked, others by position; players with a final hand bold.
    EXPECT_TRUE(text.Contains("[b]Hero (BTN): 100 BB[/b]\n"));
    // The leading newline matters. It shows that the line starts with the bare name, so Bob, who
    // has no final hand, gets no [b] tag.
    EXPECT_TRUE(text.Contains("\nSB: 80 BB\n"));
    EXPECT_TRUE(text.Contains("[b]BB: 120 BB[/b]\n"));
    // Positions 9 and 8 in the record come out as SB and BB. Only BB is bold, because Cid has a
    // final hand and Bob has none.
    EXPECT_TRUE(text.Contains("\n\nSB posts SB 0.5 BB, [b]BB[/b] posts BB 1 BB\n"));
    EXPECT_TRUE(text.Contains("[b]Pre Flop:[/b] [i](pot: 1.5 BB)[/i] [b]Hero[/b] has  A:heart: K:diamond: \n"));
    // A fold is reduced to the bare word without a name, while the call keeps its player. The two
    // newlines at the end close the betting round.
    EXPECT_TRUE(text.Contains("[color=red][b]Hero[/b] raises to 3 BB[/color], [i]fold[/i], [b]BB[/b] calls 2 BB\n\n"));
    EXPECT_TRUE(text.Contains("[b]Flop:[/b] [i](6.5 BB, 2 players)[/i]  7:club: 8:diamond: 2:spade: \n"));
    EXPECT_TRUE(text.Contains("[color=red][b]Hero[/b] bets 4 BB[/color]"));
    // Final hands and equities; a negative equity grey.
    EXPECT_TRUE(text.Contains("[b]BB[/b] shows  8:club: 8:heart:  (Three of a kind)\n (Pre 20%, Flop 60%, Turn "
                              "[color=gray]95%[/color])\n"))
        << text;
    // The record carries a rake of 0.50, so the missing rake line below comes from the default
    // settings and not from missing data.
    EXPECT_TRUE(text.Contains("[b]BB[/b] wins 34 BB\n"));
    EXPECT_FALSE(text.Contains("Rake paid"));
    EXPECT_FALSE(text.Contains("[spoil]"));
}

TEST_F(ForumHtmlFormat, ForumResultsHiddenOrInASpoiler)
{
    set("ShowResultsInSpoil", true);
    set("IncludeRake", true);
    const wxString spoiled = render<ForumHandFormatter>(kHand, wxString(), 0);
    EXPECT_TRUE(spoiled.Contains("[spoil][b]BB[/b] shows"));
    // The rake of 0.50 at a big blind of 1.00 gives 0.5 BB. It has to come before the closing tag,
    // so that it is hidden together with the results.
    EXPECT_TRUE(spoiled.Contains("Rake paid 0.5 BB\n[/spoil]"));
    set("HideResults", true);
    // ShowResultsInSpoil is still on here. The checks therefore also show that HideResults wins
    // over it and leaves no empty spoiler behind.
    const wxString hidden = render<ForumHandFormatter>(kHand, wxString(), 0);
    EXPECT_FALSE(hidden.Contains("shows"));
    EXPECT_FALSE(hidden.Contains("wins"));
    EXPECT_FALSE(hidden.Contains("[spoil]"));
}

TEST_F(ForumHtmlFormat, ForumPotsAndBoards)
{
    // The events are fed in by hand, because kHand has neither side pots nor a second board.
    ForumHandFormatter f("", 0);
    f.onGame("Holdem", "Cash", "$1/$2 NL", 3, 1);
    f.onPlayer("Ann", 1, 0, true, false, 100, "Pair", "Flush", false);
    // Two pots need six equities, three for each pot in the order pre-flop, flop, turn. The first
    // three (0.1, 0.2, 0.3) belong to the pot of 10 and the last three to the pot of 6.
    f.onShowdown("Ann", "Ah Ad", false, values({0.5, 0.5, 0.5}), Array<double>(), values({10, 6}),
                 values({0.1, 0.2, 0.3, 0.4, 0.5, 0.6}), Array<double>(), 3);
    f.onPlayer("Bob", 2, 8, false, false, 100, "Two pair", "Straight", false);
    // The second list of equities belongs to the second board: 0.5 is printed for Board #1 and 0.2
    // for Board #2. The second hand name given to onPlayer, "Straight", appears between the two
    // board lines.
    f.onShowdown("Bob", "Kh Kd", false, values({0.5, 0.5, 0.5}), values({0.2, 0.2, 0.2}), Array<double>(),
                 Array<double>(), Array<double>(), 1);
    // The argument 1 is what gives the wording "twice", so it is not the plain number of boards.
    f.onRunItTimes(1);
    const wxString text = f.getResult();
    // A pot of 10 prints as 10 BB although the limit text reads $1/$2, so amounts are not scaled
    // by that text.
    EXPECT_TRUE(text.Contains("\nMain Pot [10 BB]: (Pre 10%, Flop 20%, Turn 30%)"));
    EXPECT_TRUE(text.Contains("\nSide Pot#1 [6 BB]: (Pre 40%, Flop 50%, Turn 60%)"));
    EXPECT_TRUE(text.Contains("Board #1 (Pre 50%, Flop 50%, Turn 50%)\n (Straight)\nBoard #2 (Pre 20%, Flop 20%, "
                              "Turn 20%)\n"));
    EXPECT_TRUE(text.Contains("[b]Players agreed to run it twice.[/b]"));
}

TEST_F(ForumHtmlFormat, HtmlDefaultsHeroBoldWinnersGreenSmallCards)
{
    const wxString page = render<HtmlHandFormatter>(kHand, wxString(), 0);
    // Unlike the forum heading, this one has no player count.
    EXPECT_TRUE(page.StartsWith("<html><body><b>ExampleRoom - $0.50/$1.00 NL - Holdem</b><br><br>")) << page;
    EXPECT_TRUE(page.EndsWith("</body></html>"));
    EXPECT_TRUE(page.Contains("<b>Ann (BTN): 100 BB</b><br>"));
    EXPECT_TRUE(page.Contains("Bob (SB): 80 BB<br>"));
    EXPECT_TRUE(page.Contains("<font color=\"#00AA00\">Cid (BB): 120 BB</font><br>"));
    // Bold marks the hero and green the winner. The fold has no name here either, even though
    // names are not masked.
    EXPECT_TRUE(page.Contains("<b>Ann raises to 3 BB</b>, <i>fold</i>, <font color=\"#00AA00\">Cid calls 2 BB"));
    const wxString mini = wxThemeFile("Deck/mini_Ah.png", 1);
    // Checks the looked-up path first, so that the search below is made with a real card image
    // path.
    EXPECT_TRUE(mini.EndsWith("Deck/mini_Ah.png"));
    EXPECT_TRUE(page.Contains("<b>Dealt to Ann:<br> <img src=\"" + mini + "\" border=\"0\" class=\"inlineimg\" />"));
    EXPECT_TRUE(page.Contains("<br>Flop (6.5 BB, 2 players):<br> <img src=\""));
    EXPECT_TRUE(page.Contains("(Pre 20%, Flop 60%, Turn <FONT COLOR=\"#808080\">95%</FONT>)"));
    EXPECT_TRUE(page.Contains("<font color=\"#00AA00\">Cid wins 34 BB</font><br>"));
    EXPECT_FALSE(page.Contains("Rake paid"));
}

TEST_F(ForumHtmlFormat, HtmlDisplayOptions)
{
    set("DisplaySmallCards", false);
    const wxString large = render<HtmlHandFormatter>(kHand, wxString(), 0);
    // Large cards get one more line break before the first image than small cards do.
    EXPECT_TRUE(large.Contains(":<br><br> <img src=\"" + wxThemeFile("Deck/card_Ah.png", 1) + "\""));
    set("DisplayMaskPlayerNames", true);
    const wxString masked = render<HtmlHandFormatter>(kHand, wxString(), 0);
    EXPECT_TRUE(masked.Contains("<b>Hero (BTN): 100 BB</b>"));
    // The masked name is the position itself, and the seat label still follows it, which is why SB
    // appears twice.
    EXPECT_TRUE(masked.Contains("SB (SB): 80 BB"));
    // Searches the whole page, so the name must be masked in the deal, the actions and the
    // showdown as well as in the seat list.
    EXPECT_FALSE(masked.Contains("Ann"));
    set("DisplayHidePlayerNames", true);
    // Masking stays on from the step above. Hiding names then drops the position label, while the
    // actions still say Hero.
    const wxString noSeats = render<HtmlHandFormatter>(kHand, wxString(), 0);
    EXPECT_FALSE(noSeats.Contains("(BTN)"));
    EXPECT_TRUE(noSeats.Contains("Hero raises to"));
    set("DisplayRake", true);
    set("DisplayHideResults", true);
    const wxString hidden = render<HtmlHandFormatter>(kHand, wxString(), 0);
    EXPECT_FALSE(hidden.Contains("shows"));
    EXPECT_FALSE(hidden.Contains("wins"));
    set("DisplayHideResults", false);
    // Results have to be shown again first, since the rake line is checked together with them.
    // DisplayRake is still on from above.
    EXPECT_TRUE(render<HtmlHandFormatter>(kHand, wxString(), 0).Contains("Rake paid 0.5 BB</font><br>"));
}

TEST_F(ForumHtmlFormat, HtmlPageStartsWithTheHeadingAndNamesStayInert)
{
    HtmlHandFormatter f("", 0);
    // Blinds are reported twice before any site or game is known. The page must nevertheless begin
    // with the heading, which is what the StartsWith check below tests.
    f.onBlindsPosted();
    f.onBlindsPosted();
    f.onSite("Room");
    f.onGame("Holdem", "Cash", "$1/$2 NL", 2, 1);
    // The name arrives with its entities already in place. The formatter has to pass them on as
    // they are: decoding them would put a raw "<" into the page, and escaping them again would
    // turn &lt; into &amp;lt;.
    f.onPlayer("a&lt;b&amp;c", 1, 0, false, false, 10, "", "", false);
    f.onMessage("a&lt;b&amp;c", "said &lt;script&gt;");
    const wxString page = f.getResult();
    EXPECT_TRUE(page.StartsWith("<html><body><b>Room - $1/$2 NL - Holdem</b>")) << page;
    EXPECT_TRUE(page.Contains("a&lt;b&amp;c (BTN)"));
    EXPECT_FALSE(page.Contains("<script>"));
    EXPECT_FALSE(page.Contains("a<b"));
}

TEST_F(ForumHtmlFormat, HtmlShowdownErrorAndPots)
{
    HtmlHandFormatter empty("", 0);
    const Array<double> none;
    // No onPlayer call has announced Ann and all the lists are empty, so the page shows the error
    // text in place of a showdown.
    empty.onShowdown("Ann", "Ah Ad", false, none, none, none, none, none, 0);
    EXPECT_TRUE(empty.getResult().Contains("<font color=\"#FF0000\">SHOWDOWN HISTORY ERROR</font>"));

    HtmlHandFormatter f("", 0);
    f.onGame("Holdem", "Cash", "$1/$2 NL", 3, 1);
    f.onPlayer("Ann", 1, 0, true, false, 100, "Pair", "", false);
    f.onShowdown("Ann", "Ah Ad", false, values({0.5, 0.5, 0.5}), none, values({10, 6}),
                 values({0.1, 0.2, 0.3, 0.4, 0.5, 0.6}), none, 2);
    // A second showdown without pots must not print the pots of the first one again.
    f.onShowdown("Ann", "Ah Ad", false, values({0.5, 0.5, 0.5}), none, none, none, none, 0);
    const wxString page = f.getResult();
    EXPECT_TRUE(page.Contains("<br>Main Pot [10 BB]: (Pre 10%, Flop 20%, Turn 30%)"));
    EXPECT_TRUE(page.Contains("<br>Side Pot [6 BB]: (Pre 40%, Flop 50%, Turn 60%)"));
    // Counts the capital letter M, which stands only in "Main Pot" on this page. New page text
    // with a capital M would change the count.
    EXPECT_EQ(1, static_cast<int>(page.Freq('M')));
}

namespace
{
// Replaces a settings file as another program does (the HUD program's store): a new file
// renamed over the old one, without this process's settings store.
void writeAsAnotherProgram(const wxString& path, const std::string& text)
{
    // The temporary file lies beside the target, so the rename stays within one file system.
    const std::string temporary = std::string(path.utf8_str().data()) + ".other";
    FILE* out = std::fopen(temporary.c_str(), "wb");
    // A failed ASSERT leaves only this function. The calling test carries on and fails later on
    // its own checks as well.
    ASSERT_TRUE(out);
    std::fwrite(text.data(), 1, text.size(), out);
    // Closing writes out the buffered text, so it has to come before the rename. Otherwise a
    // reader could find the new file incomplete.
    std::fclose(out);
    ASSERT_EQ(0, std::rename(temporary.c_str(), path.utf8_str().data()));
}
} // namespace

// The switches, the web address and the card images the formatters keep between hands
// follow every change: one made here, one another program writes into the settings file,
// and a change of the card deck theme.
TEST_F(ForumHtmlFormat, KeptSettingsFollowChangesHereInOtherProgramsAndOfTheDeckTheme)
{
    const wxString defaultDeck = Options::getDataDirectory() + "/Themes/Default/Deck/";
    // This first render makes the formatters read their settings and look up the images. Without
    // it, the later renders would not show that kept values are replaced.
    EXPECT_TRUE(render<HtmlHandFormatter>(kHand, wxString(), 0).Contains("<img src=\"" + defaultDeck + "mini_Ah.png\""));
    set("DisplaySmallCards", false);
    EXPECT_TRUE(render<HtmlHandFormatter>(kHand, wxString(), 0).Contains("<img src=\"" + defaultDeck + "card_Ah.png\""));

    // The file now says Y, while this process last set false. The small card in the next render
    // shows that the newer file wins.
    writeAsAnotherProgram(Options::getDefaultConfigFile(), "[HandFormatting]\nDisplaySmallCards=Y\n");
    EXPECT_TRUE(render<HtmlHandFormatter>(kHand, wxString(), 0).Contains("<img src=\"" + defaultDeck + "mini_Ah.png\""));
    // The whole file is replaced, so DisplaySmallCards has to be written again along with the new
    // keys.
    writeAsAnotherProgram(Options::getDefaultConfigFile(),
                          "[HandFormatting]\nDisplaySmallCards=Y\nDisplayMaskPlayerNames=Y\n"
                          "[General]\nWebSiteUrl=https://example.org\n");
    EXPECT_TRUE(render<HtmlHandFormatter>(kHand, wxString(), 0).Contains("<b>Hero (BTN): 100 BB</b>"));
    EXPECT_TRUE(render<TextHandFormatter>(kHand, wxString()).Contains("\nHand converted by Velvane 4: https://example.org\n"));
    // The reverse order: a change made in this process on top of a file that came from outside.
    Options::setString("General", "WebSiteUrl", "https://example.net");
    EXPECT_TRUE(render<TextHandFormatter>(kHand, wxString()).Contains("\nHand converted by Velvane 4: https://example.net\n"));

    // A deck theme of the user's own that holds one card: that card from it, the others
    // from the default theme, until the theme is changed back.
    const wxString userDeck = m_user.path() + "/Themes/Red/Deck/";
    // The Themes, Red and Deck directories may all be missing, and wxPATH_MKDIR_FULL creates the
    // parents too.
    ASSERT_TRUE(wxFileName::Mkdir(userDeck, 0755, wxPATH_MKDIR_FULL));
    // The content is no real image. The test compares only the paths in the page, so it is enough
    // that the file exists.
    writeAsAnotherProgram(userDeck + "mini_Ah.png", "png");
    const wxString guiSettings = Options::getConfigDirectory() + "/GuiSettings.cfg";
    Options::setString("Theme", "Deck", "Red", guiSettings);
    const wxString red = render<HtmlHandFormatter>(kHand, wxString(), 0);
    EXPECT_TRUE(red.Contains("<img src=\"" + userDeck + "mini_Ah.png\"")) << red;
    // The Red deck has no Kd image, so the fallback works card by card and not for the deck as a
    // whole.
    EXPECT_TRUE(red.Contains("<img src=\"" + defaultDeck + "mini_Kd.png\"")) << red;
    // The theme was set through Options but is changed back from outside, so both ways of changing
    // it are covered. The user's Ah image still exists and must no longer be used.
    writeAsAnotherProgram(guiSettings, "[Theme]\nDeck=Default\n");
    const wxString back = render<HtmlHandFormatter>(kHand, wxString(), 0);
    EXPECT_TRUE(back.Contains("<img src=\"" + defaultDeck + "mini_Ah.png\"")) << back;
}
