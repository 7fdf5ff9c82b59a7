// The plain-text form of a hand.

#include "HandViewsFixture.h"

namespace
{
Array<double> values(std::initializer_list<double> list)
{
    Array<double> a;
    for (double v : list)
        a.add(v);
    return a;
}

// The example hand, called as the walk calls a formatter.
wxString exampleHand(bool annIsHero)
{
    // The amounts add up through the hand: blinds of 1.50, then 3 from Ann and 2 more from Cid
    // make 6.50, two times 4 makes 14.50, and two times 10 makes 34.50. The winner gets 34 and the
    // rake is 0.50. Change one amount and the pots passed to the later streets must change with
    // it.
    TextHandFormatter f("");
    f.onSite("ExampleRoom");
    f.onGame("Holdem", "Cash", "$0.50/$1.00 NL", 3, 1);
    // The third argument selects the position label: 0 is written as BTN, 9 as SB and 8 as BB. The
    // hand description given here is not printed with the seat but in the player's showdown line,
    // so players must be reported before the showdown.
    f.onPlayer("Ann", 1, 0, false, annIsHero, 100, "Ace high", "", true);
    f.onPlayer("Bob", 2, 9, false, false, 80, "", "", true);
    f.onPlayer("Cid", 3, 8, true, false, 120, "Three of a kind", "", true);
    f.onPostSmallBlind("Bob", false, 0.5);
    f.onPostBigBlind("Cid", false, 1);
    f.onPreflop("Ah Kd", "Ann", 1.5);
    f.onBlindsPosted();
    // A raise carries the total it goes up to, while a call carries just what is added. Cid
    // already has 1 in as the big blind, so his call of the raise to 3 is 2.
    f.onRaise("Ann", false, 3);
    f.onFold("Bob");
    f.onCall("Cid", false, 2);
    f.onFlop("7c 8d 2s", 2, 0, 6.5);
    f.onCheck("Cid");
    f.onBet("Ann", false, 4);
    f.onCall("Cid", false, 4);
    f.onTurn("Jh", 2, 0, 14.5);
    f.onCheck("Cid");
    f.onCheck("Ann");
    f.onRiver("3h", 2, 0, 14.5);
    f.onBet("Cid", false, 10);
    f.onCall("Ann", false, 10);
    const Array<double> none;
    // The three fractions are the equities before the flop, on the flop and on the turn, written
    // as percentages: 0.2, 0.6 and 0.95 become 20%, 60% and 95%. With the other lists empty, one
    // line without pot names is written.
    f.onShowdown("Cid", "8c 8h", false, values({0.2, 0.6, 0.95}), none, none, none, none, 0);
    f.onShowdown("Ann", "Ah Kd", false, values({0.8, 0.4, 0.05}), none, none, none, none, 0);
    f.onWinner("Cid", 34, 0.5);
    return f.getResult();
}
} // namespace

// Fixes the settings that the expected texts depend on. A test that needs another value sets it
// again in its own body before it uses a formatter.
class TextHandFormat : public HandViewsSettings
{
protected:
    void SetUp() override
    {
        HandViewsSettings::SetUp();
        set("HidePlayerNames", false);
        set("IncludeRake", true);
        set("DisplayChipsInBB", false);
    }
};

TEST_F(TextHandFormat, WorkedExampleByteForByte)
{
    // Actions of one street share a line, joined by commas, and a fold is written without the
    // player's name.
    const wxString expected = "ExampleRoom - $0.50/$1.00 NL - Holdem - 3 players\n"
                              "Hand converted by Velvane 4: https://www.velvane.com\n"
                              "\n"
                              "Ann (BTN): $100.00\n"
                              "Bob (SB): $80.00\n"
                              "Cid (BB): $120.00\n"
                              "\n"
                              "Bob posts SB $0.50, Cid posts BB $1.00\n"
                              "\n"
                              "Pre Flop: (pot: $1.50) Ann has Ah Kd\n"
                              "Ann raises to $3.00, fold, Cid calls $2.00\n"
                              "\n"
                              "Flop : ($6.50, 2 players) 7c 8d 2s\n"
                              "Cid checks, Ann bets $4.00, Cid calls $4.00\n"
                              "\n"
                              "Turn : ($14.50, 2 players) Jh\n"
                              "Cid checks, Ann checks\n"
                              "\n"
                              "River : ($14.50, 2 players) 3h\n"
                              "Cid bets $10.00, Ann calls $10.00\n"
                              "\n"
                              "Cid shows 8c 8h (Three of a kind)\n"
                              " (Pre 20%, Flop 60%, Turn 95%)\n"
                              "\n"
                              "Ann shows Ah Kd (Ace high)\n"
                              " (Pre 80%, Flop 40%, Turn 5%)\n"
                              "\n"
                              "Cid wins $34.00\n"
                              "Rake paid $0.50\n";
    EXPECT_EQ(expected, exampleHand(false));
}

TEST_F(TextHandFormat, WorkedExampleMasked)
{
    set("HidePlayerNames", true);
    // Ann is now flagged as the hero. She appears as "Hero" and keeps her position in parentheses,
    // while the others are named by their position alone, so that "Bob (SB)" shrinks to "SB".
    const std::vector<wxString> lines = linesOf(exampleHand(true));
    // The example has 29 lines, indexes 0 to 28 with blank lines counted. The assertion stops the
    // test before an index below could run past the end.
    ASSERT_GE(lines.size(), 29u);
    EXPECT_EQ("Hero (BTN): $100.00", lines[3]);
    EXPECT_EQ("SB: $80.00", lines[4]);
    EXPECT_EQ("BB: $120.00", lines[5]);
    EXPECT_EQ("SB posts SB $0.50, BB posts BB $1.00", lines[7]);
    EXPECT_EQ("Pre Flop: (pot: $1.50) Hero has Ah Kd", lines[9]);
    EXPECT_EQ("Hero raises to $3.00, fold, BB calls $2.00", lines[10]);
    EXPECT_EQ("BB shows 8c 8h (Three of a kind)", lines[21]);
    EXPECT_EQ("Hero shows Ah Kd (Ace high)", lines[24]);
    EXPECT_EQ("BB wins $34.00", lines[27]);
}

TEST_F(TextHandFormat, EmptyFormatterGivesOneLineBreak)
{
    TextHandFormatter f("");
    // With no event reported, the result is still closed with its final line break.
    EXPECT_EQ("\n", f.getResult());
}

TEST_F(TextHandFormat, ShowdownWithoutPlayersIsAnError)
{
    TextHandFormatter f("");
    const Array<double> none;
    f.onShowdown("Ann", "Ah Ad", false, none, none, none, none, none, 0);
    // The description of the hand comes from the player's earlier report, so a showdown for an
    // unknown player gives this marker in place of the cards.
    EXPECT_EQ("\nSHOWDOWN HISTORY ERROR\n\n", f.getResult());
}

TEST_F(TextHandFormat, RakeThreshold)
{
    // The rake must be greater than 0.001 to be written: the limit itself gives no line, 0.0011
    // does. It is passed through both onWinner and onRake, so neither way may write it at the
    // limit.
    for (const auto& c : {std::make_pair(0.001, false), std::make_pair(0.0011, true)})
    {
        TextHandFormatter f("");
        f.onGame("Holdem", "Cash", "$1/$2 NL", 2, 1);
        f.onWinner("Ann", 10, c.first);
        f.onRake(c.first);
        EXPECT_EQ(c.second, f.getResult().Contains("Rake paid")) << c.first;
    }
}

TEST_F(TextHandFormat, AntesWordsAndBareFold)
{
    const struct
    {
        int count;
        // Zero takes the singular wording just as one does.
        const char* text;
    } cases[] = {{0, "0 player posts ante of $0.10"}, {1, "1 player posts ante of $0.10"},
                 {3, "3 players post ante of $0.10"}};
    for (const auto& c : cases)
    {
        TextHandFormatter f("");
        f.onGame("Holdem", "Cash", "$1/$2 NL", 3, 1);
        f.onAntes(c.count, 0.1);
        f.onFold("Ann");
        EXPECT_TRUE(f.getResult().Contains(wxString(c.text) + ", fold\n")) << c.count;
    }
}

TEST_F(TextHandFormat, HiddenResultsKeepThePaidOutRake)
{
    set("HideResults", true);
    TextHandFormatter f("");
    // The two rakes differ on purpose: 1 comes with the winner, whose output is hidden, and 0.5
    // comes from onRake, which is still written. The amount in the text tells which call produced
    // it.
    f.onGame("Holdem", "Cash", "$1/$2 NL", 2, 1);
    f.onPlayer("Ann", 1, 0, true, false, 100, "Pair", "", false);
    const Array<double> none;
    f.onShowdown("Ann", "Ah Ad", false, none, none, none, none, none, 0);
    f.onWinner("Ann", 10, 1);
    f.onRake(0.5);
    const wxString text = f.getResult();
    EXPECT_FALSE(text.Contains("shows"));
    EXPECT_FALSE(text.Contains("wins"));
    EXPECT_TRUE(text.Contains("Rake paid $0.50\n"));
    EXPECT_FALSE(text.Contains("Rake paid $1.00"));
}

TEST_F(TextHandFormat, PotBreakdownStopsAtTheShortestList)
{
    // The nine equities are read three to a pot: the first three belong to the main pot, the next
    // three to side pot 1. There is no size for the last three, so no third pot is written. Side
    // pots are numbered from 1, after the main pot.
    TextHandFormatter f("");
    f.onGame("Holdem", "Cash", "$1/$2 NL", 3, 1);
    f.onPlayer("Ann", 1, 0, true, false, 100, "Pair", "", false);
    // Three pots of equities but only two sizes, and a second board for one pot only.
    f.onShowdown("Ann", "Ah Ad", false, values({0.5, 0.5, 0.5}), Array<double>(), values({10, 6}),
                 values({0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9}), Array<double>(), 3);
    const wxString text = f.getResult();
    EXPECT_TRUE(text.Contains("Main Pot [$10.00]: (Pre 10%, Flop 20%, Turn 30%)"));
    EXPECT_TRUE(text.Contains("Side Pot#1 [$6.00]: (Pre 40%, Flop 50%, Turn 60%)"));
    EXPECT_FALSE(text.Contains("Side Pot#2"));
}

TEST_F(TextHandFormat, StoredRakeAtTheThresholdIsNotWritten)
{
    const wxString hand = "<Hand site=\"Room\"><Table type=\"Cash\"/><Game type=\"Holdem\" limit=\"$1/$2 NL\"/>"
                          "<Player name=\"Ann\" position=\"0\"/><Winner player=\"Ann\" amount=\"3\" rake=\"0.001\"/>"
                          "<Winner player=\"Ann\" amount=\"3\" rake=\"0.0011\"/>";
    set("IncludeRake", true);
    wxString text = render<TextHandFormatter>(hand, wxString());
    // Replace returns the number of replacements, which serves here as a count of the rake lines.
    // Of the two winners, just the one with 0.0011 may add a line.
    EXPECT_EQ(1, static_cast<int>(text.Replace("Rake paid", "", true)));
}
