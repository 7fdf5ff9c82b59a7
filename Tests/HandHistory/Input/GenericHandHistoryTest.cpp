// The reader of the program's own texts: the normalised hand text and the generic
// tournament summary, as tables of "text in, parse events out".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Input/GenericHandHistory.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Support/ParseEventRecorder.h"

// Texts compared as UTF-8, so that a failure shows them as text.
static std::string u8(const wxString& text)
{
    return text.utf8_string();
}
// Both sides go through u8, so either may be a wxString or a narrow literal. Being a plain
// EXPECT_EQ, it lets the test run on after a failure and accepts more text through <<.
#define EXPECT_TEXT(a, b) EXPECT_EQ(u8(a), u8(b))

namespace
{
// The site the texts of these cases name. Its tournament numbers: "refused" is refused,
// any other number comes back with the format version appended.
class TextSite : public SiteInterface
{
public:
    // The site id that onSiteInfoChange and getSiteId have to show once a text naming this site
    // has been read. Some of the hand headers leave out site_id, so the lookup has to work from
    // the name alone.
    int getSiteID() override { return 97300; }
    wxString getSiteAbbr() override { return "TXS"; }
    wxString getSiteName() override { return "TextSite"; }
    // Summaries name the site either way, "Site: Text Site" or "Site: TextSite", and both have to
    // lead here, so the two names must stay different for the cases to cover both.
    wxString getSiteDisplayName() override { return "Text Site"; }
    // Null is enough here: the cases create their GenericHandHistory themselves and use this site
    // just for its names, its id and its tournament numbers.
    SmartPointer<HandHistory> getHandHistory() override { return SmartPointer<HandHistory>(); }
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override { return SmartPointer<HandHistoryFeeder>(); }
    bool autoStartSuggestion() override { return false; }
    wxWindow* getConfiguration(wxWindow*) override { return nullptr; }
    wxString fixGenericTourneyNum(const wxString& number, const wxDateTime&, int version) override
    {
        // The suffix makes the recognised format version visible in the events: 4711 from a
        // version 4 summary becomes "4711-v4" in onTnySumBegin. The empty string for "refused" is
        // the answer on which the reader gives up the summary with an error.
        return number == "refused" ? wxString() : number + wxString::Format("-v%d", version);
    }
};

// Called by each Reader, so a case finds the site whether it runs alone, first or last.
void registerSite()
{
    // A function's static is initialised once per process, so the lambda adds the site on the
    // first call and later calls do nothing. The manager is shared by the whole process; without
    // this guard each Reader would add another TextSite to it.
    static const bool done = [] {
        SiteInterfaceManager::sm_inst.addInterface(new TextSite());
        return true;
    }();
    (void)done;
}

// Puts a line feed after each line, the last one included, so the result can be followed directly
// by more text. An expected text built with it therefore ends in a line feed that the recorder's
// text() does not have, which is why those comparisons cut it off with BeforeLast. An empty entry
// becomes an empty line, and an empty list an empty text.
wxString join(const std::vector<wxString>& lines)
{
    wxString text;
    for (const wxString& line : lines)
        text << line << "\n";
    return text;
}

// The parser with a recorder that leaves the onLine events out unless asked.
struct Reader
{
    // Has to stay in front of the recorder: members are built in the order of declaration and
    // destroyed in reverse, so the recorder gets a finished parser and is gone before the parser
    // is.
    GenericHandHistory parser;
    ParseEventRecorder events{parser};

    explicit Reader(bool withLines = false)
    {
        // The site must be known before the first text is read, or the reader would answer with
        // its "Unable to locate interface" error.
        registerSite();
        if (!withLines)
            events.skip("onLine");
    }

    // Recognises the text as supportsHistory would before feeding, then feeds it.
    void read(const wxString& text)
    {
        // This is more than a check: supportsHistory also sets the input kind by which the text is
        // then read. It runs once for the whole text, so several hands or summaries joined into
        // one text share the kind found here.
        EXPECT_TRUE(parser.supportsHistory(wxString(), text));
        feedText(parser, text);
    }
};

// Ends in a line feed of its own, so the table line can follow directly. The currency USD is what
// puts the "$" in front of the amounts in the expected limits.
const wxString kHandHeader =
    "<Hand site=\"TextSite\" site_id=\"97300\" date=\"2024/03/05 18:30:00\" hand_no=\"1001\" currency=\"USD\"  "
    "allins=\"0\">\n";

// A hand whose lines each have a few attributes the reader ignores.
wxString handWithGame(const wxString& tableAndGame, const std::vector<wxString>& rest)
{
    // The table and game text is inserted as it stands and must end in a line feed, or its last
    // line would run into the first line of the rest.
    return kHandHeader + tableAndGame + join(rest);
}

// Two players, one fold and the end of the hand. The empty last entry gives the line after </Hand>
// on which the hand ends, so another hand can be appended directly.
const std::vector<wxString> kPlayersAndEnd = {
    "<Player name=\"Ann\" seat=\"1\" chips=\"10.00\" position=\"0\"/>",
    "<Player name=\"Bob\" seat=\"2\" chips=\"20.00\" position=\"1\"/>",
    "<HandAction>",
    "<Action street=\"PreFlop\" player=\"Ann\" type=\"fold\" amount=\"0.00\" allin=\"false\" stackafter=\"10.00\" "
    "streetbet=\"0.00\" pot=\"0.00\" facing=\"0.00\" />",
    "<ActionEnd pot=\"0.00\" sidepots=\"\"/>",
    "</HandAction>",
    "</Hand>",
    "",
};
}

TEST(GenericHandText, RecognisesOnlyItsOwnTexts)
{
    // A hand is recognised only at the very start and with exact case: a blank in front or a small
    // "h" refuses it. The summary title is found in upper or lower case and behind other text, and
    // it wins over a "<Hand site=" that comes after it.
    const struct
    {
        const char* text;
        bool supported;
        // The kinds are 3 for a hand, 1 for a version 4 summary and 0 for a version 3 summary. The
        // -1 marks the refused rows and is not compared; they are checked against 0. As an
        // untouched parser also reports 0, only the return value tells a version 3 summary from a
        // foreign text.
        int kind;
    } cases[] = {
        {"<Hand site=\"X\" site_id=\"1\">\n<Table ...", true, 3},
        {" <Hand site=\"X\">", false, -1},
        {"<hand site=\"X\">", false, -1},
        {"exported by\nvelvane 4 tournament summary\nSite: X", true, 1},
        {"VELVANE 3 TOURNAMENT SUMMARY", true, 0},
        {"Velvane 4 Tournament Summary <Hand site=", true, 1},
        {"PokerStars Hand #1: Hold'em", false, -1},
    };
    for (const auto& c : cases)
    {
        // A new parser for each row, because a refused text leaves the kind as it was: a shared
        // one would still show the kind of the row before.
        GenericHandHistory parser;
        EXPECT_EQ(parser.supportsHistory("ignored.txt", c.text), c.supported) << c.text;
        if (c.supported)
            EXPECT_EQ(parser.getInputKind(), c.kind) << c.text;
        else
            EXPECT_EQ(parser.getInputKind(), 0) << "unchanged: " << c.text;
    }
}

// The normalised text of a whole hand, names holding every escaped character, comes back
// as the events that built it.
TEST(GenericHandText, ReadsAWholeHandBackIntoItsEvents)
{
    // Decodes to A%n&<n> 'x" with %25 standing for the percent sign and the entities for the rest.
    // The table name below holds a bare "% " instead, which has to come through unchanged.
    const wxString ann = "A%25n&amp;&lt;n&gt; &apos;x&quot;";
    // An action's amount is what the player adds with it, while streetbet is the total on the
    // street: after the small blind of 0.50, the raise of 3.00 makes a streetbet of 3.50, and the
    // event carries 3. The final pot is 7.00 + 5.00 + 76.50 + 71.50 = 160.00, of which the winner
    // gets 157.00 and 3.00 is rake. The limit attribute differs from the composed limit on purpose
    // of the comparison: "$0.50/$1 NL (6 max)" must not appear in the events.
    const wxString text = join({
        "<Hand site=\"TextSite\" site_id=\"97300\" date=\"2024/03/05 18:30:00\" hand_no=\"1001\" currency=\"USD\"  "
        "allins=\"0\">",
        "<Table name=\"100% &amp; &lt;Home&gt;\" type=\"Cash\" real_money=\"true\" seats=\"6\" button=\"1\" "
        "anon=\"false\"/>",
        "<Game limit=\"$0.50/$1 NL (6 max)\" type=\"Holdem\" bet_type=\"NL\" small_blind=\"0.50\" big_blind=\"1.00\" "
        "all_in_cnt=\"0\" max_seats_limit=\"6\" />",
        "<Player name=\"" + ann + "\" seat=\"1\" chips=\"100.00\" position=\"0\" hero=\"true\"/>",
        "<Player name=\"Bob\" seat=\"3\" chips=\"80.00\" position=\"1\"/>",
        "<Action street=\"PreFlop\" player=\"" + ann +
            "\" type=\"Post SB\" amount=\"0.50\" stackafter=\"99.50\" streetbet=\"0.50\"/>",
        "<Action street=\"PreFlop\" player=\"Bob\" type=\"Post BB\" amount=\"1.00\" stackafter=\"79.00\" "
        "streetbet=\"1.00\"/>",
        "<HandAction>",
        "<Cards player=\"" + ann + "\" type=\"Down\" cards=\"Ah Kd\" pot=\"1.50\"/>",
        "<Action street=\"PreFlop\" player=\"" + ann +
            "\" type=\"raise\" amount=\"3.00\" allin=\"false\" stackafter=\"96.50\" streetbet=\"3.50\" pot=\"1.50\" "
            "facing=\"0.50\" pot_odds=\"3.00\"/>",
        "<Action street=\"PreFlop\" player=\"Bob\" type=\"call\" amount=\"2.50\" allin=\"false\" stackafter=\"76.50\" "
        "streetbet=\"3.50\" pot=\"5.00\" facing=\"2.50\" pot_odds=\"2.00\"/>",
        "<Cards type=\"Flop\" cards=\"2c 7d Ts\" pot=\"7.00\" sidepots=\"\" players=\"2\" run2x=\"0\"/>",
        "<Action street=\"Flop\" player=\"Bob\" type=\"check\" amount=\"0.00\" allin=\"false\" stackafter=\"76.50\" "
        "streetbet=\"0.00\" pot=\"7.00\" facing=\"0.00\"/>",
        "<Action street=\"Flop\" player=\"" + ann +
            "\" type=\"bet\" amount=\"5.00\" allin=\"false\" stackafter=\"91.50\" streetbet=\"5.00\" pot=\"7.00\" "
            "facing=\"0.00\"/>",
        "<Action street=\"Flop\" player=\"Bob\" type=\"raise\" amount=\"76.50\" allin=\"true\" stackafter=\"0.00\" "
        "streetbet=\"76.50\" pot=\"12.00\" facing=\"5.00\"/>",
        "<Action street=\"Flop\" player=\"" + ann +
            "\" type=\"call\" amount=\"71.50\" allin=\"false\" stackafter=\"20.00\" streetbet=\"76.50\" "
            "pot=\"88.50\" facing=\"71.50\"/>",
        "<Cards type=\"Turn\" cards=\"Jc\" pot=\"160.00\" sidepots=\"\" players=\"2\" run2x=\"0\"/>",
        "<Cards type=\"River\" cards=\"2d\" pot=\"160.00\" sidepots=\"\" players=\"2\" run2x=\"0\"/>",
        "<ActionEnd pot=\"160.00\" sidepots=\"\"/>",
        "<Showdown player=\"Bob\" mucked=\"false\" cards=\"Qh Qs\" equity=\"\" pot_size=\"\" pot_eq=\"\" "
        "potRunIt2x_eq=\"\" />",
        "</HandAction>",
        "<Winner player=\"Bob\" amount=\"157.00\" stackafter=\"157.00\" rake=\"3.00\"/>",
        "<ImportFlags shouldImport=\"Y\" ignoreInHud=\"N\" ignoreSeatInSession=\"N\" instantHud=\"00000000\" "
        "tableHwnd=\"00000000\"/>",
        "</Hand>",
    });

    Reader reader;
    reader.read(text);
    // The name as the recorder prints it: in single quotes, with a backslash before the apostrophe
    // inside it.
    const wxString name = "'A%n&<n> \\'x\"'";
    // The whole list is compared as one text, so a missing, extra or misplaced event fails. The
    // Showdown and ImportFlags lines have no event of their own here. In onHandEnd the 160 is the
    // pot of the ActionEnd line and the 3 the rake of the Winner line.
    EXPECT_TEXT(reader.events.text(), wxString(join({
                                         "onHandBegin('1001', 2024-03-05 18:30:00, 0)",
                                         "onSiteInfoChange(97300)",
                                         "onHandInfo('Holdem', 'Cash', '100% & <Home>', '$1.00 NL (6 max)', "
                                         "'$1.00 NL (6 max)', '', 6)",
                                         "onPlayerInfo(1, " + name + ", 100, 0, false, '', 0)",
                                         "onPlayerInfo(3, 'Bob', 80, 0, false, '', 0)",
                                         "onBlindPostSmall(" + name + ", 0.5, 0)",
                                         "onBlindPostBig('Bob', 1, 0)",
                                         "onActionBegin(0)",
                                         "onDownCards(" + name + ", [Ah Kd], true)",
                                         "onPreflopAction(" + name + ", raise, 3, false, -1)",
                                         "onPreflopAction('Bob', call, 2.5, false, -1)",
                                         "onFlop('2c', '7d', 'Ts', 0)",
                                         "onFlopAction('Bob', check, 0, false, -1)",
                                         "onFlopAction(" + name + ", bet, 5, false, -1)",
                                         "onFlopAction('Bob', raise, 76.5, true, -1)",
                                         "onFlopAction(" + name + ", call, 71.5, false, -1)",
                                         "onTurn('Jc', 0)",
                                         "onRiver('2d', 0)",
                                         "onActionEnd()",
                                         "onWinner('Bob', 157, false, false, -1)",
                                         "onHandEnd(160, 3, false, 0)",
                                     }))
                                         .BeforeLast('\n'));
    // State 1 is where the reader stands after a finished hand and equally after a finished
    // summary, ready for the next header.
    EXPECT_EQ(reader.parser.getState(), 1);
    // The reader takes on the site of the hand it has read; before any text it reports id 0 and a
    // name of its own.
    EXPECT_EQ(reader.parser.getSiteId(), 97300);
    EXPECT_TEXT(reader.parser.getSiteName(), "TextSite");
}

// The limit text is composed from the Game line: the currency's symbol, the big blind,
// the bet type, the ante and the table size (1 to 8 seats only).
TEST(GenericHandText, ComposesTheLimitFromTheGameLine)
{
    // The first row traces the pattern: symbol and big blind "$0.10", then " NL", then " Ante
    // 0.05", then " (6 max)". An ante of 0.001 is left out, tables of 9 and 10 seats get no size,
    // and a currency without a known symbol leaves the bare amount. In the fixed limit row two
    // blanks stand before the table size.
    const struct
    {
        const char* currency;
        int seats;
        const char* game;
        const char* limit;
    } cases[] = {
        {"USD", 6, "bet_type=\"NL\" big_blind=\"0.10\" ante=\"0.05\"", "$0.10 NL Ante 0.05 (6 max)"},
        {"USD", 9, "bet_type=\"NL\" big_blind=\"0.10\"", "$0.10 NL"},
        {"USD", 10, "bet_type=\"PL\" big_blind=\"2.00\"", "$2.00 PL"},
        {"USD", 8, "bet_type=\"NL\" big_blind=\"1.00\" ante=\"0.001\"", "$1.00 NL (8 max)"},
        {"USD", 1, "bet_type=\"NL\" big_blind=\"1.00\"", "$1.00 NL (1 max)"},
        // Fixed limit: the code, no blank between the big blind and the bet type.
        {"USD", 6, "bet_type=\"FL\" big_blind=\"0.50\"", "USD0.50FL  (6 max)"},
        {"EUR", 2, "bet_type=\"NL\" big_blind=\"0.25\"", "\xE2\x82\xAC" "0.25 NL (2 max)"},
        {"XYZ", 2, "bet_type=\"NL\" big_blind=\"0.25\"", "0.25 NL (2 max)"},
    };
    // The euro sign as the currency manager's start-up sets it.
    const wxString savedEuro = CurrencyManager::sm_eur;
    // The member is shared by the whole process, so it is set before the first text is read and
    // put back after the loop. FromUTF8 decodes the three bytes of the euro sign whatever the
    // locale is.
    CurrencyManager::sm_eur = wxString::FromUTF8("\xE2\x82\xAC");
    for (const auto& c : cases)
    {
        // The small blind of 9.99 and the limit attribute "ignored" in the text below are decoys:
        // neither may turn up in the composed limit.
        Reader reader;
        const wxString text =
            wxString::Format("<Hand site=\"TextSite\" hand_no=\"7\" currency=\"%s\" date=\"2024/01/02 03:04:05\">\n"
                             "<Table name=\"T\" type=\"Cash\" seats=\"%d\"/>\n"
                             "<Game type=\"Holdem\" %s small_blind=\"9.99\" limit=\"ignored\" />\n",
                             c.currency, c.seats, c.game) +
            join(kPlayersAndEnd);
        reader.read(text);
        const std::vector<wxString> info = reader.events.eventsNamed("onHandInfo");
        // ASSERT rather than EXPECT, because the element is read next and an empty list would be
        // read out of bounds.
        ASSERT_EQ(info.size(), 1u) << c.game;
        // The table holds the euro sign as UTF-8 bytes. The implicit conversion from a narrow
        // literal would decode them by the locale, so the conversion is spelled out.
        const wxString limit = wxString::FromUTF8(c.limit);
        // onHandInfo carries the limit twice, and both copies have to be the composed text. The
        // empty argument is the tournament number, which a cash hand lacks.
        EXPECT_TEXT(info[0], "onHandInfo('Holdem', 'Cash', 'T', '" + limit + "', '" + limit + "', '', " +
                               wxString::Format("%d", c.seats) + ")")
            << c.game;
    }
    CurrencyManager::sm_eur = savedEuro;
}

// The Tournament line comes after the Game line, so the limit cannot be complete until both have
// been read. Buy-in, bounty and fee are joined with "+" in that order and set before the limit
// with "|". With a bounty of 2.50 this gives "$10.00+$2.50+$1.00|$100.00 NL (6 max)"; a bounty of
// 0.00 drops out altogether.
TEST(GenericHandText, PutsTheTournamentBuyInInFrontOfTheLimit)
{
    const struct
    {
        const char* bounty;
        const char* limit;
    } cases[] = {
        {"0.00", "$10.00+$1.00|$100.00 NL (6 max)"},
        {"2.50", "$10.00+$2.50+$1.00|$100.00 NL (6 max)"},
    };
    for (const auto& c : cases)
    {
        Reader reader;
        reader.read(handWithGame(
            wxString::Format("<Table name=\"T 1\" type=\"Tournament\" seats=\"6\"/>\n"
                             "<Game type=\"Holdem\" bet_type=\"NL\" big_blind=\"100.00\" />\n"
                             "<Tournament number=\"555\" buyin=\"10.00\" entry_fee=\"1.00\" bounty=\"%s\" "
                             "type=\"STT\" />\n",
                             c.bounty),
            kPlayersAndEnd));
        const std::vector<wxString> info = reader.events.eventsNamed("onHandInfo");
        ASSERT_EQ(info.size(), 1u);
        EXPECT_TEXT(info[0], wxString::Format("onHandInfo('Holdem', 'Tournament', 'T 1', '%s', '%s', '555', 6)",
                                            c.limit, c.limit));
    }
}

// A cash hand read after a tournament hand is no tournament hand.
TEST(GenericHandText, TheTournamentNumberBelongsToOneHand)
{
    // One reader for both hands, since the case is about what is carried over from one hand to the
    // next. A number left behind would show as '555', or as a buy-in before "$1.00 NL", in the
    // second onHandInfo.
    Reader reader;
    const wxString tournament = handWithGame("<Table name=\"T 1\" type=\"Tournament\" seats=\"9\"/>\n"
                                             "<Game type=\"Holdem\" bet_type=\"NL\" big_blind=\"100.00\" />\n"
                                             "<Tournament number=\"555\" buyin=\"10.00\" entry_fee=\"1.00\" "
                                             "bounty=\"0.00\" />\n",
                                             kPlayersAndEnd);
    const wxString cash = handWithGame("<Table name=\"C\" type=\"Cash\" seats=\"9\"/>\n"
                                       "<Game type=\"Holdem\" bet_type=\"NL\" big_blind=\"1.00\" />\n",
                                       kPlayersAndEnd);
    // Joined into one text, the two hands are recognised once and read in one go; the empty line
    // closing the first keeps them apart.
    reader.read(tournament + cash);
    const std::vector<wxString> info = reader.events.eventsNamed("onHandInfo");
    ASSERT_EQ(info.size(), 2u);
    EXPECT_TEXT(info[0], "onHandInfo('Holdem', 'Tournament', 'T 1', '$10.00+$1.00|$100.00 NL', "
                       "'$10.00+$1.00|$100.00 NL', '555', 9)");
    EXPECT_TEXT(info[1], "onHandInfo('Holdem', 'Cash', 'C', '$1.00 NL', '$1.00 NL', '', 9)");
    EXPECT_EQ(reader.events.eventsNamed("onHandEnd").size(), 2u);
}

// Posts, the oddities of the posting phase and of the streets.
TEST(GenericHandText, ReadsPostsAndStreetLines)
{
    // Each row is a stretch of a hand after its two players, with the events it must give. Lines
    // that must stay silent are mixed in: "Post Something", the type "allin", flops of two or four
    // cards, a turn of two, boards with run2x="1" and down cards after the first action. After the
    // run2x river the check is still a turn action, so that line must not move the hand to the
    // next street.
    const struct
    {
        // Describes the row in a failure message, since all rows share the same checks.
        const char* name;
        std::vector<wxString> lines;
        std::vector<wxString> events;
    } cases[] = {
        {"every post",
         {
             "<Action street=\"PreFlop\" player=\"Ann\" type=\"Post SB\" amount=\"0.50\"/>",
             "<Action street=\"PreFlop\" player=\"Bob\" type=\"Post BB\" amount=\"1.00\"/>",
             "<Action street=\"PreFlop\" player=\"Ann\" type=\"Post DB\" amount=\"1.50\" inplay=\"0\"/>",
             "<Action street=\"PreFlop\" player=\"Bob\" type=\"Post Ante\" amount=\"0.10\"/>",
             "<Action street=\"PreFlop\" player=\"Bob\" type=\"Post Something\" amount=\"0.10\"/>",
             "<Action street=\"PreFlop\" player=\"Ann\" type=\"JackpotContrib\" amount=\"0.20\" inplay=\"0\"/>",
             "<HandAction>",
             "<Action street=\"PreFlop\" player=\"Ann\" type=\"fold\" amount=\"0.00\" allin=\"false\"/>",
         },
         {
             "onBlindPostSmall('Ann', 0.5, 0)",
             "onBlindPostBig('Bob', 1, 0)",
             "onBlindPostDead('Ann', 1.5)",
             "onAntePost('Bob', 0.1)",
             "onJackpotContrib('Ann', 0.2)",
             "onActionBegin(0)",
             "onPreflopAction('Ann', fold, 0, false, -1)",
         }},
        {"a straddle starts the preflop state without an event, the action still begins",
         {
             "<Action street=\"PreFlop\" player=\"Ann\" type=\"Straddle\" amount=\"2.00\"/>",
             "<HandAction>",
             "<Action street=\"PreFlop\" player=\"Bob\" type=\"call\" amount=\"2.00\" allin=\"false\"/>",
         },
         {
             "onActionBegin(0)",
             "onPreflopAction('Bob', call, 2, false, -1)",
         }},
        {"uncalled bets and unknown action types",
         {
             "<HandAction>",
             "<Action street=\"PreFlop\" player=\"Bob\" type=\"raise\" amount=\"5.00\" allin=\"true\"/>",
             "<Action street=\"PreFlop\" player=\"Ann\" type=\"allin\" amount=\"5.00\" allin=\"true\"/>",
             "<Action street=\"Preflop\" player=\"Bob\" type=\"returned\" amount=\"4.00\" streetbet=\"1.00\"/>",
         },
         {
             "onActionBegin(0)",
             "onPreflopAction('Bob', raise, 5, true, -1)",
             "onUncalledBet('Bob', 4, false)",
         }},
        {"board lines with a wrong count, second boards and late down cards change nothing",
         {
             "<HandAction>",
             "<Action street=\"PreFlop\" player=\"Bob\" type=\"call\" amount=\"1.00\" allin=\"false\"/>",
             "<Cards player=\"Bob\" type=\"Down\" cards=\"Ah Kh\" pot=\"2.00\"/>",
             "<Action street=\"PreFlop\" player=\"Ann\" type=\"check\" amount=\"0.00\" allin=\"false\"/>",
             "<Cards type=\"Flop\" cards=\"2c 3c\" pot=\"2.00\" run2x=\"0\"/>",
             "<Cards type=\"Flop\" cards=\"2c 3c 4c 5c\" pot=\"2.00\" run2x=\"0\"/>",
             "<Cards type=\"Flop\" cards=\"2c 3c 4c\" pot=\"2.00\" run2x=\"0\"/>",
             "<Cards type=\"Flop\" cards=\"6d 7d 8d\" pot=\"2.00\" run2x=\"1\"/>",
             "<Action street=\"Flop\" player=\"Ann\" type=\"check\" amount=\"0.00\" allin=\"false\"/>",
             "<Cards type=\"Turn\" cards=\"Jh\" pot=\"2.00\" run2x=\"0\"/>",
             "<Cards type=\"Turn\" cards=\"9h Th\" pot=\"2.00\" run2x=\"0\"/>",
             "<Action street=\"Turn\" player=\"Ann\" type=\"check\" amount=\"0.00\" allin=\"false\"/>",
             "<Cards type=\"River\" cards=\"Kh\" pot=\"2.00\" run2x=\"1\"/>",
             "<Action street=\"Turn\" player=\"Bob\" type=\"check\" amount=\"0.00\" allin=\"false\"/>",
             "<Cards type=\"River\" cards=\"Qh\" pot=\"2.00\" run2x=\"0\"/>",
             "<Action street=\"River\" player=\"Ann\" type=\"bet\" amount=\"1.00\" allin=\"false\"/>",
         },
         {
             "onActionBegin(0)",
             "onPreflopAction('Bob', call, 1, false, -1)",
             "onPreflopAction('Ann', check, 0, false, -1)",
             "onFlop('2c', '3c', '4c', 0)",
             "onFlopAction('Ann', check, 0, false, -1)",
             "onTurn('Jh', 0)",
             "onTurnAction('Ann', check, 0, false, -1)",
             "onTurnAction('Bob', check, 0, false, -1)",
             "onRiver('Qh', 0)",
             "onRiverAction('Ann', bet, 1, false, -1)",
         }},
    };
    for (const auto& c : cases)
    {
        Reader reader;
        std::vector<wxString> lines = {
            "<Player name=\"Ann\" seat=\"1\" chips=\"10.00\"/>",
            "<Player name=\"Bob\" seat=\"2\" chips=\"20.00\"/>",
        };
        // The players go in front because the events of a row name Ann and Bob.
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        // The rows have no </Hand>, so the hand stays open and no onHandEnd is to be expected.
        reader.read(handWithGame("<Table name=\"T\" type=\"Cash\" seats=\"9\"/>\n"
                                 "<Game type=\"Holdem\" bet_type=\"NL\" big_blind=\"1.00\" />\n",
                                 lines));
        std::vector<wxString> got = reader.events.events();
        // Only what follows the players.
        ASSERT_GE(got.size(), 5u) << c.name;
        // The five are onHandBegin, onSiteInfoChange, onHandInfo and two onPlayerInfo. The size
        // check before this matters: erasing past the end of a shorter list would be undefined
        // behaviour.
        got.erase(got.begin(), got.begin() + 5);
        // Joined into one text, the lists are compared for order and number as well as content,
        // and a failure shows them line by line.
        EXPECT_TEXT(join(got), join(c.events)) << c.name;
    }
}

// An attribute is read where it begins: a name that ends in "seat=" or holds "amount=" is
// no seat or amount.
TEST(GenericHandText, NamesThatLookLikeAttributes)
{
    // In name="my seat=" the closing quote makes the end of the name look like the start of
    // seat="..., so a plain search for seat=" would stop there and read " seat=" as the value
    // instead of 4. The table name does the same with type=, and the player called "amount=" with
    // the amount of the post.
    Reader reader;
    reader.read(handWithGame("<Table name=\"a type=\" type=\"Cash\" seats=\"9\"/>\n"
                             "<Game type=\"Holdem\" bet_type=\"NL\" big_blind=\"1.00\" />\n",
                             {
                                 "<Player name=\"my seat=\" seat=\"4\" chips=\"12.00\" position=\"0\"/>",
                                 "<Player name=\"amount=\" seat=\"5\" chips=\"13.00\" position=\"0\"/>",
                                 "<Action street=\"PreFlop\" player=\"amount=\" type=\"Post BB\" amount=\"1.00\"/>",
                             }));
    EXPECT_TEXT(reader.events.eventsNamed("onHandInfo")[0],
              "onHandInfo('Holdem', 'Cash', 'a type=', '$1.00 NL', '$1.00 NL', '', 9)");
    const std::vector<wxString> players = reader.events.eventsNamed("onPlayerInfo");
    // Both players must be there before they are read by index below.
    ASSERT_EQ(players.size(), 2u);
    EXPECT_TEXT(players[0], "onPlayerInfo(4, 'my seat=', 12, 0, false, '', 0)");
    EXPECT_TEXT(players[1], "onPlayerInfo(5, 'amount=', 13, 0, false, '', 0)");
    EXPECT_TEXT(reader.events.eventsNamed("onBlindPostBig")[0], "onBlindPostBig('amount=', 1, 0)");
}

// The totals of the last event come from different lines: the pot 3.25 from ActionEnd, not from
// the 2.50 won; the rake 0.35 as the sum 0.25 + 0.10 of both Winner lines; and the final 12.5 from
// the bbj attribute of the Game line.
TEST(GenericHandText, EndsTheHandWithTheLineAfterItsEnd)
{
    // The onLine events are kept here, because the case is about where the hand's end falls among
    // the lines.
    Reader reader(true);
    reader.read(handWithGame("<Table name=\"T\" type=\"Cash\" seats=\"9\"/>\n"
                             "<Game type=\"Holdem\" bet_type=\"NL\" big_blind=\"1.00\" bbj=\"12.50\" />\n",
                             {
                                 "<Player name=\"Ann\" seat=\"1\" chips=\"10.00\"/>",
                                 "<HandAction>",
                                 "<Action street=\"PreFlop\" player=\"Ann\" type=\"check\" amount=\"0.00\"/>",
                                 "<ActionEnd pot=\"3.25\" sidepots=\"\"/>",
                                 "</HandAction>",
                                 "<Winner player=\"Ann\" amount=\"2.00\" stackafter=\"9.00\" rake=\"0.25\"/>",
                                 "<Winner player=\"Ann\" amount=\"0.50\" stackafter=\"9.50\" rake=\"0.10\"/>",
                                 "</Hand>",
                             }));
    const std::vector<wxString> events = reader.events.events();
    // Guards the index below: size() is unsigned, so size() - 2 on a shorter list would wrap round
    // to a huge number.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[events.size() - 2], "onLine('</Hand>')") << "the empty line itself is not reported";
    EXPECT_TEXT(events.back(), "onHandEnd(3.25, 0.35, false, 12.5)");
    EXPECT_EQ(reader.parser.getState(), 1);
}

// The builder resets the parser when it hears of an error: the rest of that hand is
// skipped and the next hand is read as usual.
TEST(GenericHandText, AResetSkipsTheRestOfTheHand)
{
    Reader reader;
    const wxString tableAndGame = "<Table name=\"T\" type=\"Cash\" seats=\"9\"/>\n"
                                  "<Game type=\"Holdem\" bet_type=\"NL\" big_blind=\"1.00\" />\n";
    // The first hand stops after its Game line. Its onHandBegin has been reported by then, but its
    // onHandInfo is still held back, which the counts below rely on.
    reader.read(kHandHeader + tableAndGame);
    reader.parser.reset();
    // Fed directly and not through read: this text starts with a Player line, so supportsHistory
    // would refuse it. The kind found for the first part is still in force after the reset.
    feedText(reader.parser, join(kPlayersAndEnd) + handWithGame(tableAndGame, kPlayersAndEnd));
    // Both hands began, but only the second got far enough for its hand info, its players and its
    // end. A second onHandEnd would mean that the rest of the first hand had been read after all.
    EXPECT_EQ(reader.events.eventsNamed("onHandBegin").size(), 2u);
    EXPECT_EQ(reader.events.eventsNamed("onHandInfo").size(), 1u);
    EXPECT_EQ(reader.events.eventsNamed("onPlayerInfo").size(), 2u) << "only the players of the second hand";
    EXPECT_EQ(reader.events.eventsNamed("onHandEnd").size(), 1u);
}

// The hand has begun by the time the site is looked up, so onHandBegin comes before the error, and
// the message can name the hand number. The text goes on with players and an end to show that
// nothing more is reported once the error is out.
TEST(GenericHandText, AHandOfAnUnknownSiteIsAnError)
{
    Reader reader;
    reader.read("<Hand site=\"Nowhere Poker\" hand_no=\"88\" currency=\"USD\" date=\"2024/01/02 03:04:05\">\n"
                "<Table name=\"T\" type=\"Cash\" seats=\"9\"/>\n"
                "<Game type=\"Holdem\" bet_type=\"NL\" big_blind=\"1.00\" />\n" +
                join(kPlayersAndEnd));
    EXPECT_TEXT(reader.events.text(), "onHandBegin('88', 2024-01-02 03:04:05, 0)\n"
                                    "onError('Unable to locate interface for site: Nowhere Poker (Hand #88)')");
}

// ---- Tournament summaries -------------------------------------------------------------------

namespace
{
// What was installed before the case, as returned by setServices in SetUp and handed back in
// TearDown.
HandHistoryDatabase::Services g_savedServices;
GenericHandHistory::Lookups g_savedLookups;

// Stands in for the lookup of a table type that is already stored. It knows one description, with
// id 12; -1 says "not found" and sends the reader on to addedTableType.
int tableTypeOf(const wxString& description)
{
    if (description == "STT Turbo (9 max)")
        return 12;
    return -1;
}
int addedTableType(const wxString& description, int tables, int seats, const wxString& speed, const wxString&)
{
    // A recognisable id from what the lookup read out of the description.
    if (description.Contains("fails"))
        return -1;
    // Encodes the arguments in the id so that the event shows what the reader passed. "MTT
    // Hyper-Turbo (6 max)" has 3 tables, 6 seats and speed H: 1000 + 300 + 6 + 50 = 1356, or 10356
    // when " BOUNTY" has been put at the end. In "STT BOUNTY (9 max)" the word is in the middle
    // and does not count, which gives 1000 + 100 + 9 = 1109.
    return (description.EndsWith(" BOUNTY") ? 10000 : 1000) + tables * 100 + seats + (speed == "H" ? 50 : 0);
}
// Reads a description into the values that addedTableType receives: one table for "STT" and
// otherwise three, six seats for "(6 max)" and otherwise nine, speed "H" or "N". Every output is
// set on each call, so nothing is left over from an earlier one.
void tableTypeInfo(const wxString& description, int& tables, int& seats, wxString& speed, wxString& flags)
{
    tables = description.Contains("STT") ? 1 : 3;
    seats = description.Contains("(6 max)") ? 6 : 9;
    speed = description.Contains("Hyper-Turbo") ? "H" : "N";
    flags.clear();
}
// Asked with the text of the "Tourney Type:" line, not with the game. The 3 shows up as the first
// argument of onTnySumTourneyType.
int tourneyTypeOf(const wxString& description)
{
    return description == "No Limit" ? 3 : 0;
}

// Replaces the database lookups with the functions above, so that the ids in the events are known
// in advance and do not depend on what a database holds.
class GenericSummary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HandHistoryDatabase::Services services;
        services.tableTypeId = tableTypeOf;
        services.addTableType = addedTableType;
        services.tourneyTableTypeInfo = tableTypeInfo;
        // setServices installs the new set and returns the former one in a single step. The set is
        // shared by the whole process, so the returned value must be kept for TearDown.
        g_savedServices = HandHistoryDatabase::setServices(services);
        GenericHandHistory::Lookups lookups;
        lookups.tourneyType = tourneyTypeOf;
        g_savedLookups = GenericHandHistory::setLookups(lookups);
    }
    // Runs after a failed ASSERT too, so the following tests get the former lookups back in any
    // case.
    void TearDown() override
    {
        HandHistoryDatabase::setServices(g_savedServices);
        GenericHandHistory::setLookups(g_savedLookups);
    }
};

// A summary of this version with every key, two finishers.
wxString summaryText(const wxString& header, const wxString& game, const wxString& tableType, const wxString& fee,
                     const std::vector<wxString>& places)
{
    // The amounts stand before the "Table Type:" line, where the reader reports the buy-in, and
    // the empty last entry separates the head from the places.
    std::vector<wxString> lines = {
        header,
        "Site: Text Site",
        "Tournament #: 4711",
        "Game: " + game,
        "Started: 2024/03/05 18:00:00",
        "Finished: 2024/03/05 19:30:00",
        "Buyin: $10.00",
        "Fee: " + fee,
        "Bounty: $2.00",
        "Rebuy: $5.00",
        "Addon: $6.00",
        "Table Type: " + tableType,
        "Tourney Type: No Limit",
        "Players: 9",
        "Prize Pool: $90.00",
        "",
    };
    lines.insert(lines.end(), places.begin(), places.end());
    // The empty line after the places ends the summary. It also keeps the header of a summary
    // appended to this one on a line of its own.
    lines.push_back("");
    return join(lines);
}
}

TEST_F(GenericSummary, ReadsASummaryWithItsPlaces)
{
    Reader reader(true);
    // The places differ in what they leave out. Hero has rebuys without an amount, the second
    // player has a bounty amount but no bounties, and the third has no name.
    reader.read(summaryText("Velvane 4 Tournament Summary", "Holdem", "STT Turbo (9 max)", "$1.00",
                            {
                                "Place: 1, Player: Hero, Won: $60.00, Rebuys: 2, Addons: 1, Addons Amt: $12.00, "
                                "Bounties: 3, Bounties Amt: $6.00, ",
                                "Place: 2, Player: Villain Two, Won: $30.00, Satellite: true, Bounties: 0, "
                                "Bounties Amt: $9.00, Rebuys: 1, Rebuys Amt: $7.50, ",
                                "Place: 3, Player: , Won: $0.00, ",
                            }));
    // The lines up to Game come twice: they are reported as read, and again after onTnySumBegin,
    // which waits for the Started line. The buy-in waits for the table type and the times for
    // Finished. Hero's rebuys take the 5 from the "Rebuy:" line, while the second player's own
    // 7.50 is used. His bounty amount of 9.00 gives no event as his count is 0, and the nameless
    // place gives only its line.
    EXPECT_TEXT(reader.events.text(),
              wxString(join({
                           "onLine('Velvane 4 Tournament Summary')",
                           "onSiteInfoChange(97300)",
                           "onLine('Site: Text Site')",
                           "onLine('Tournament #: 4711')",
                           "onLine('Game: Holdem')",
                           "onTnySumBegin('4711-v4', false, true, false, true, false)",
                           "onLine('Velvane 4 Tournament Summary')",
                           "onLine('Site: Text Site')",
                           "onLine('Tournament #: 4711')",
                           "onLine('Game: Holdem')",
                           "onLine('Started: 2024/03/05 18:00:00')",
                           "onTnySumWhen(2024-03-05 18:00:00, 2024-03-05 19:30:00)",
                           "onLine('Finished: 2024/03/05 19:30:00')",
                           "onLine('Buyin: $10.00')",
                           "onLine('Fee: $1.00')",
                           "onTnySumBounty(2)",
                           "onLine('Bounty: $2.00')",
                           "onTnySumRebuy(5)",
                           "onLine('Rebuy: $5.00')",
                           "onTnySumAddon(6)",
                           "onLine('Addon: $6.00')",
                           "onTnySumBuyin('$10.00', '$1.00', false)",
                           "onTnySumTableType(12)",
                           "onLine('Table Type: STT Turbo (9 max)')",
                           "onTnySumTourneyType(3, 'Holdem')",
                           "onLine('Tourney Type: No Limit')",
                           "onTnySumPlayerCount(9)",
                           "onLine('Players: 9')",
                           "onTnySumPrizePool(90)",
                           "onLine('Prize Pool: $90.00')",
                           "onLine('')",
                           "onTnySumPlace('Hero', 1, 60, false, 3, false)",
                           "onTnySumBounty(6)",
                           "onTnySumRebuys('Hero', 2, 5, 0, false)",
                           "onTnySumAddons('Hero', 1, 12, 0)",
                           "onLine('Place: 1, Player: Hero, Won: $60.00, Rebuys: 2, Addons: 1, Addons Amt: $12.00, "
                           "Bounties: 3, Bounties Amt: $6.00,')",
                           "onTnySumPlace('Villain Two', 2, 30, true, 0, false)",
                           "onTnySumRebuys('Villain Two', 1, 7.5, 0, false)",
                           "onLine('Place: 2, Player: Villain Two, Won: $30.00, Satellite: true, Bounties: 0, "
                           "Bounties Amt: $9.00, Rebuys: 1, Rebuys Amt: $7.50,')",
                           "onLine('Place: 3, Player: , Won: $0.00,')",
                           "onTnySumEnd()",
                       }))
                  .BeforeLast('\n'));
    EXPECT_EQ(reader.parser.getState(), 1);
}

TEST_F(GenericSummary, TableTypesAndTheVersionRules)
{
    // All rows have a buy-in of $10.00, for which a fee of $1.00 counts as small and $4.00 as
    // large. Only version 3 treats the fee specially: a small fee with the bounty word in the
    // table type becomes -1, and a large fee suppresses the buy-in event and adds " BOUNTY" to the
    // description, turning 1356 into 10356. Version 4 passes the large fee on as it is.
    const struct
    {
        const char* name;
        const char* header;
        const char* tableType;
        const char* fee;
        std::vector<wxString> events;
    } cases[] = {
        {"a new table type is added with what the lookup reads from it", "Velvane 4 Tournament Summary",
         "MTT Hyper-Turbo (6 max)", "$1.00",
         {"onTnySumBuyin('$10.00', '$1.00', false)", "onTnySumTableType(1356)"}},
        {"a table type that cannot be added is left out", "Velvane 4 Tournament Summary", "STT fails", "$1.00",
         {"onTnySumBuyin('$10.00', '$1.00', false)"}},
        {"this version keeps a large fee", "Velvane 4 Tournament Summary", "STT Turbo (9 max)", "$4.00",
         {"onTnySumBuyin('$10.00', '$4.00', false)", "onTnySumTableType(12)"}},
        {"previous version, no bounty, small fee", "Velvane 3 Tournament Summary", "STT Turbo (9 max)", "$1.00",
         {"onTnySumBuyin('$10.00', '$1.00', false)", "onTnySumTableType(12)"}},
        {"previous version, bounty word, small fee: fee -1, table type kept", "Velvane 3 Tournament Summary",
         "STT BOUNTY (9 max)", "$1.00", {"onTnySumBuyin('$10.00', '-1', false)", "onTnySumTableType(1109)"}},
        {"previous version, large fee: no buy-in, the bounty word added", "Velvane 3 Tournament Summary",
         "MTT Hyper-Turbo (6 max)", "$4.00", {"onTnySumTableType(10356)"}},
    };
    for (const auto& c : cases)
    {
        Reader reader;
        reader.read(summaryText(c.header, "Holdem", c.tableType, c.fee, {}));
        std::vector<wxString> got;
        // Keeps just the two events the rows are about, in the order they came, so that a missing
        // buy-in or table type shows as a missing line.
        for (const wxString& e : reader.events.events())
            if (e.StartsWith("onTnySumBuyin") || e.StartsWith("onTnySumTableType("))
                got.push_back(e);
        EXPECT_TEXT(join(got), join(c.events)) << c.name;
        // The version of the header has to reach the site's fixGenericTourneyNum, which shows as
        // "-v3" or "-v4" behind the number.
        EXPECT_TEXT(reader.events.eventsNamed("onTnySumBegin")[0],
                  wxString::Format("onTnySumBegin('4711-v%d', false, true, false, true, false)",
                                   wxString(c.header).Contains("3") ? 3 : 4))
            << c.name;
    }
}

// The game name is reported with the tournament type, and this is where the renaming shows;
// "Holdem" passes through the same event unchanged.
TEST_F(GenericSummary, OmahaIsReadAsOmahaHi)
{
    Reader reader;
    reader.read(summaryText("Velvane 4 Tournament Summary", "Omaha", "STT Turbo (9 max)", "$1.00", {}));
    EXPECT_TEXT(reader.events.eventsNamed("onTnySumTourneyType")[0], "onTnySumTourneyType(3, 'Omaha Hi')");
}

// Each error abandons the summary: nothing of it is reported after the error, and the next
// summary is read again from its header.
TEST_F(GenericSummary, ErrorsAbandonTheSummary)
{
    // Follows each broken summary in the same text, to show that the reader picks up again at the
    // next header without a reset from the test.
    const wxString good = summaryText("Velvane 4 Tournament Summary", "Holdem", "STT Turbo (9 max)", "$1.00",
                                      {"Place: 1, Player: Hero, Won: $60.00, "});
    // The errors arise at different points: at the site line, at the game line, or when the site
    // answers the tournament number with an empty text. Each broken text goes on with further
    // lines after that point, which must then stay without events.
    const struct
    {
        const char* name;
        wxString text;
        const char* error;
    } cases[] = {
        {"empty site", join({"Velvane 4 Tournament Summary", "Site:", "Tournament #: 1", "Started: 2024/03/05 18:00:00",
                             "Players: 9", "", "Place: 1, Player: Hero, Won: $60.00, ", ""}),
         "Site is empty."},
        {"unknown site", join({"Velvane 4 Tournament Summary", "Site: Nowhere", "Tournament #: 1",
                               "Started: 2024/03/05 18:00:00", "Players: 9", "", ""}),
         "Unable to locate interface for site: Nowhere"},
        {"unknown game", join({"Velvane 4 Tournament Summary", "Site: TextSite", "Game: Unknown", "Tournament #: 1",
                               "Started: 2024/03/05 18:00:00", "Players: 9", "", ""}),
         "Game type is unknown."},
        {"refused number", join({"Velvane 4 Tournament Summary", "Site: TextSite", "Tournament #: refused",
                                 "Started: 2024/03/05 18:00:00", "Players: 9", "", ""}),
         "This summary must be imported after the hands #refused"},
    };
    for (const auto& c : cases)
    {
        Reader reader;
        reader.read(c.text + good);
        const std::vector<wxString> errors = reader.events.eventsNamed("onError");
        ASSERT_EQ(errors.size(), 1u) << c.name;
        // formatText puts the message into the recorder's own quoting, so the comparison holds for
        // any characters in it.
        EXPECT_TEXT(errors[0], "onError(" + ParseEventRecorder::formatText(c.error) + ")") << c.name;
        // The good summary gives exactly one of each of these events. Two would mean that the
        // broken one was read on after its error, and none that the reader had not recovered.
        EXPECT_EQ(reader.events.eventsNamed("onTnySumBegin").size(), 1u) << c.name << ": only the good summary";
        EXPECT_EQ(reader.events.eventsNamed("onTnySumPlayerCount").size(), 1u) << c.name;
        EXPECT_EQ(reader.events.eventsNamed("onTnySumPlace").size(), 1u) << c.name;
        EXPECT_EQ(reader.events.eventsNamed("onTnySumEnd").size(), 1u) << c.name;
    }
}

// A summary without a site line cannot have its number confirmed by a site.
TEST_F(GenericSummary, AStartBeforeAnySiteIsAnError)
{
    Reader reader;
    // The site line is missing altogether here, not just empty, and the same "Site is empty." is
    // expected. The number can only be settled with a site, so the summary must not begin.
    reader.read(join({"Velvane 4 Tournament Summary", "Tournament #: 1", "Started: 2024/03/05 18:00:00", "", ""}));
    // Comparing with a list of one also fails if the error is reported more than once.
    EXPECT_EQ(reader.events.eventsNamed("onError"), std::vector<wxString>{"onError('Site is empty.')"});
    EXPECT_TRUE(reader.events.eventsNamed("onTnySumBegin").empty());
}

TEST(GenericSite, HandsOutTheReader)
{
    SmartPointer<HandHistory> parser = SiteInterfaceManager::sm_inst.getGenericInterface()->getHandHistory();
    // Fatal, because the pointer is dereferenced below.
    ASSERT_FALSE(parser.isNull());
    // Checks the concrete type as well: some other reader would pass the null check above.
    EXPECT_FALSE(parser.cast<GenericHandHistory>().isNull());
    // Before any text the reader has the neutral id 0 and its own name; both give way to those of
    // the site once a hand has been read.
    EXPECT_EQ(parser->getSiteId(), 0);
    EXPECT_TEXT(parser->getSiteName(), "ZQW History");
}
