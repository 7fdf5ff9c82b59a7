// The money, position and run-count routines every format shares.

#include "Core/StringFunctions.h"
#include "HandViewsFixture.h"

// Checks the shared formatting routines against tables of expected text: big blind counts,
// amounts, position names and run counts. The amount test switches a setting halfway through, and
// the inherited fixture gives each test its own settings directory, so the change does not reach
// the others.
class HandFormatRoutines : public HandViewsSettings
{
};

TEST_F(HandFormatRoutines, BigBlinds)
{
    // Trailing zeros go only after the decimal point: 2.50 becomes 2.5, but 100 keeps its zeros.
    // 10.1 has no exact binary form and must still print with one decimal.
    const struct
    {
        double value;
        const char* text;
    } cases[] = {{3, "3 BB"}, {2.5, "2.5 BB"}, {0.25, "0.25 BB"}, {10.1, "10.1 BB"}, {100, "100 BB"}, {0.5, "0.5 BB"},
                 {2.25, "2.25 BB"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.text, formatBigBlinds(c.value)) << c.value;
}

TEST_F(HandFormatRoutines, AmountsInBigBlindsChipsOrCurrency)
{
    TextHandFormatter cash("");
    cash.onGame("Holdem", "Cash", "$0.50/$1.00 NL", 2, 1);
    // Overrides what onGame left behind, so that 3 / 2 gives 1.5 BB.
    cash.bigBlind = 2;
    EXPECT_EQ("1.5 BB", formatAmount(cash, 3));
    set("DisplayChipsInBB", false);
    // The formatter was built before the switch changed, so the setting is read when an amount is
    // formatted.
    EXPECT_EQ("$1,234.50", formatAmount(cash, 1234.5));
    EXPECT_EQ("$0.25", formatAmount(cash, 0.25));

    TextHandFormatter tournament("");
    tournament.onGame("Holdem", "Tournament", "10/20 NL", 2, 1);
    // With no currency sign in the limit text, the amount is grouped whole chips.
    EXPECT_EQ("12,345", formatAmount(tournament, 12345));
    EXPECT_EQ("", tournament.currency);
}

TEST_F(HandFormatRoutines, PositionNamesOfEveryTableSize)
{
    // Names are listed by position code from 0, once with the small blind seated and once without.
    // With 6 players, code 3 is UTG when it is seated and UTG+1 when it is not.
    const struct
    {
        int players;
        const char* seated;
        const char* unseated;
    } tables[] = {
        {2, "BB,SB", "BTN,BB"},
        {3, "BTN,BB,SB", "BTN,UTG,BB"},
        {4, "BTN,CO,BB,SB", "BTN,CO,UTG,BB"},
        {5, "BTN,CO,UTG,BB,SB", "BTN,CO,MP,UTG,BB"},
        {6, "BTN,CO,MP,UTG,BB,SB", "BTN,CO,MP,UTG+1,UTG,BB"},
        {7, "BTN,CO,MP,UTG+1,UTG,BB,SB", "BTN,CO,MP+1,MP,UTG+1,UTG,BB"},
        {8, "BTN,CO,MP+1,MP,UTG+1,UTG,BB,SB", "BTN,CO,MP+1,MP,UTG+2,UTG+1,UTG,BB"},
        {9, "BTN,CO,MP+2,MP+1,MP,UTG+1,UTG,BB,SB", "BTN,CO,MP+2,MP+1,MP,UTG+2,UTG+1,UTG,BB"},
        {10, "BTN,CO,MP+2,MP+1,MP,UTG+2,UTG+1,UTG,BB,SB", "BTN,CO,MP+2,MP+1,MP,UTG+2,UTG+1,UTG,BB,SB"},
    };
    // Seats up to the cutoff side are named by their code; the blinds by codes 8 and 9.
    for (const auto& t : tables)
        for (bool sb : {true, false})
        {
            const wxStringArray names = wxTokenize(sb ? t.seated : t.unseated, ",", false);
            ASSERT_EQ(t.players, names.getCount());
            for (int code = 0; code < t.players && code < 8; ++code)
                EXPECT_EQ(names[code], positionName(t.players, code, sb)) << t.players << " " << sb << " " << code;
            // With 6 players and a seated small blind, code 8 gives names[4], BB, and code 9 gives
            // names[5], SB. Without one, both codes give names[5], BB.
            EXPECT_EQ(names[sb ? t.players - 2 : t.players - 1], positionName(t.players, 8, sb)) << t.players;
            EXPECT_EQ(names[t.players - 1], positionName(t.players, 9, sb)) << t.players;
        }
    // The blinds' own codes.
    EXPECT_EQ("BB", positionName(6, 8, true));
    EXPECT_EQ("SB", positionName(6, 9, true));
    EXPECT_EQ("BB", positionName(6, 8, false));
    EXPECT_EQ("BB", positionName(2, 8, true));
    EXPECT_EQ("SB", positionName(2, 9, true));
    // Codes and sizes the tables cannot name.
    EXPECT_EQ("INVALID POS", positionName(3, 5, true));
    EXPECT_EQ("INVALID POS", positionName(3, -1, false));
    // Sizes outside 2 to 10 have no names, even for code 0.
    EXPECT_EQ("INVALID POS", positionName(1, 0, false));
    EXPECT_EQ("INVALID POS", positionName(11, 0, true));
}

TEST_F(HandFormatRoutines, RunItWords)
{
    // The index counts extra runs, so 0 needs no word and 1 means twice. Counts past 5 and
    // negative ones share the general wording.
    const char* const words[] = {"", "twice", "three times", "four times", "five times", "six times", "another time"};
    for (int count = 0; count <= 6; ++count)
        EXPECT_EQ(words[count], runItWord(count)) << count;
    EXPECT_EQ("another time", runItWord(-1));
}
