// The MicroGame parser on hands written in the grammar of the People's Poker client: the
// recognition of a file, the header (hand numbers, dates, limits, VeloX fees, tournament
// table names), pending lines, cancelled hands, posts and actions, cards, the summary and
// the VeloX places, and a hand cut short before its summary.
#include <gtest/gtest.h>

#include "Core/Time.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Sites/MicroGame/MGHandHistory.h"
#include "Support/ParseEventRecorder.h"

namespace
{
// Runs a hand text through the parser and compares the callbacks, written out as text, with the
// expected ones.
class MicroGameParser : public testing::Test
{
protected:
    // The currency table is a shared instance and is set up before any parsing, as the hands carry
    // amounts in euros.
    void SetUp() override { CurrencyManager::m_inst.init(); }

    // Uses a new parser for each text, so no state passes from one call to the next. The recorder
    // is attached before the text is fed, and onLine is skipped to leave just the parsed events.
    static std::vector<wxString> events(const wxString& text)
    {
        MGHandHistory parser;
        ParseEventRecorder recorder(parser);
        recorder.skip("onLine");
        feedText(parser, text);
        return recorder.events();
    }
    // The added "(" makes the name match in full: "onFlop" does not pick up "onFlopAction".
    static std::vector<wxString> named(const std::vector<wxString>& all, const wxString& name)
    {
        std::vector<wxString> out;
        for (const wxString& e : all)
            if (e.StartsWith(name + "("))
                out.push_back(e);
        return out;
    }
    static wxString joined(const std::vector<wxString>& lines)
    {
        wxString out;
        for (const wxString& line : lines)
            out += line + "\n";
        return out;
    }
    // Looks for a piece of the joined text, not a whole event, so an expectation may stop before
    // the last arguments.
    static bool has(const std::vector<wxString>& all, const char* event)
    {
        return joined(all).Contains(wxString::FromUTF8(event));
    }
};

// A cash hand of three players in the client's grammar.
wxString cashHand(const wxString& number = "C123")
{
    // The literals are split after \xac on purpose: a hex escape takes in every hex digit that
    // follows, so "\xac0,01" in one piece would be a different, invalid character. Amounts use a
    // decimal comma and a dot for thousands.
    return wxString::FromUTF8("Game #" + number.utf8_string() +
                              ": Hold'em No Limit (\xe2\x82\xac" "0,01/\xe2\x82\xac" "0,02) - 14:05:33 25.12.2013\n"
                              "AAMS - ID 1234\n"
                              "Table 'Roma' 6-max Seat #1 is the button\n"
                              "Seat 1: Ann (\xe2\x82\xac" "2,00 in chips)\n"
                              "Seat 2: Bob (\xe2\x82\xac" "1.234,50 in chips)\n"
                              "Seat 3: Cid (\xe2\x82\xac" "2,00 in chips)\n"
                              "Bob: posts small blind \xe2\x82\xac" "0,01\n"
                              "Cid: posts big blind \xe2\x82\xac" "0,02\n"
                              "*** POCKET CARDS ***\n"
                              "Dealt to Ann [AhKd]\n"
                              "Ann: raises \xe2\x82\xac" "0,04 to \xe2\x82\xac" "0,06\n"
                              "Bob: folds\n"
                              "Cid: calls \xe2\x82\xac" "0,04\n"
                              "*** FLOP *** [Ah, Kd, 5c]\n"
                              "Cid: checks\n"
                              "Ann: bets \xe2\x82\xac" "0,10\n"
                              "Cid: goes Timeout\n"
                              "Cid: folds\n"
                              "Ann collected (\xe2\x82\xac" "0,13)\n"
                              "*** SUMMARY ***\n"
                              "Total pot \xe2\x82\xac" "0,13 | Rake \xe2\x82\xac" "0,00\n"
                              "Seat 1: Ann collected (\xe2\x82\xac" "0,13)\n"
                              "\n");
}
}

TEST_F(MicroGameParser, RecognisesTheFormat)
{
    MGHandHistory parser;
    // Windows line ends and a blank line between the two marks are accepted; a Tournament ID line
    // in between, or a first line without "Game #", is not.
    EXPECT_TRUE(parser.supportsHistory("", "Game #1: Hold'em\r\n\r\nAAMS - ID 1\r\n"));
    EXPECT_FALSE(parser.supportsHistory("", "Game #1: Hold'em\nTournament ID 5\nAAMS - ID 1\n"));
    EXPECT_FALSE(parser.supportsHistory("", "Hand #1\nAAMS - \n"));
}

TEST_F(MicroGameParser, HandNumbersAndDates)
{
    // Letters become two-digit numbers from A = 10 and the result is added to 1000000000000: C123
    // gives 12 and 123, so 12123 at the end. A1B2 gives 10, 1, 11, 2. A number without letters
    // stays as it is.
    EXPECT_EQ(MGHandHistory::fixHandNum("C123"), "1000000012123");
    EXPECT_EQ(MGHandHistory::fixHandNum("A1B2"), "1000000101112");
    EXPECT_EQ(MGHandHistory::fixHandNum("1234"), "1234");
    MGHandHistory parser;
    // The day comes first in the client's form, and both forms end in the same year-first text
    // with a space before the time.
    EXPECT_EQ(parser.fixDate("14:05:33 25.12.2013"), "2013-12-25 14:05:33");
    EXPECT_EQ(parser.fixDate("2013-12-25T14:05:33"), "2013-12-25 14:05:33");
}

TEST_F(MicroGameParser, ReadsACashHand)
{
    const std::vector<wxString> all = events(cashHand());
    const wxString text = joined(all);
    // The expected time takes the same route through LegacyParseDate and formatTime, so the test
    // fixes no time value of its own.
    EXPECT_EQ(named(all, "onHandBegin")[0],
              "onHandBegin('1000000012123', " +
                  ParseEventRecorder::formatTime(Time::LegacyParseDate("2013-12-25 14:05:33", true)) + ", 0x200000002)");
    // The limit text is put together from two lines: the big blind 0,02 of the game line, with the
    // comma turned into a dot, and "6-max" of the table line.
    EXPECT_TRUE(has(all, "onHandInfo('Holdem', 'Cash', 'Roma', '\xe2\x82\xac" "0.02 NL (6 max)'")) << text;
    EXPECT_TRUE(has(all, "onSeatButton(1)")) << text;
    // "1.234,50" has to read as 1234.5: the dot is dropped and the comma becomes the decimal
    // point.
    EXPECT_TRUE(has(all, "onPlayerInfo(2, 'Bob', 1234.5, 0, false, '', 0)")) << text;
    EXPECT_TRUE(has(all, "onBlindPostSmall('Bob', 0.01, 0)")) << text;
    EXPECT_TRUE(has(all, "onDownCards('Ann', [Ah Kd], true)")) << text;
    // A raise is reported with the amount after "to": "raises 0,04 to 0,06" gives 0.06.
    EXPECT_TRUE(has(all, "onPreflopAction('Ann', raise, 0.06, false, -1)")) << text;
    EXPECT_TRUE(has(all, "onFlop('Ah', 'Kd', '5c', 0)")) << text;
    EXPECT_TRUE(has(all, "onFlopAction('Cid', check, 0, false, -1)")) << text;
    // The flop has four player lines: Cid's check, Ann's bet, Cid's Timeout and Cid's fold. The
    // Timeout line is counted with the rest.
    EXPECT_EQ(named(all, "onFlopAction").size(), 4u) << text;
    EXPECT_TRUE(has(all, "onActionEnd()")) << text;
    // The win stands in the text twice, before the summary and in Ann's summary seat line, and
    // must be reported once.
    EXPECT_EQ(named(all, "onWinner").size(), 1u) << text;
    EXPECT_TRUE(has(all, "onWinner('Ann', 0.13, false, false, -1)")) << text;
    EXPECT_TRUE(has(all, "onHandEnd(0.13, 0, true, 0)")) << text;
}

TEST_F(MicroGameParser, PendingLinesAreReportedOnceTheHandOpens)
{
    MGHandHistory parser;
    ParseEventRecorder recorder(parser);
    // Here onLine is recorded too, unlike in events(), because the test is about where the lines
    // fall among the other events.
    feedText(parser, cashHand());
    const std::vector<wxString>& all = recorder.events();
    size_t seatButton = 0, gameLine = 0;
    for (size_t i = 0; i < all.size(); ++i)
    {
        if (all[i].StartsWith("onSeatButton("))
            seatButton = i;
        if (all[i].StartsWith("onLine('Game #C123"))
            gameLine = i;
    }
    // The Game line is read first but reported after the button event: it is held back until the
    // parser knows enough to open the hand.
    EXPECT_GT(gameLine, seatButton) << recorder.text();
}

TEST_F(MicroGameParser, HeaderCases)
{
    // Omaha hi/lo, pot limit.
    std::vector<wxString> all =
        events("Game #5: Omaha Hi/Lo Pot Limit (1/2) - 2013-12-25 14:05:33\nAAMS - x\nTable 'Napoli' Seat #2 is the button\n");
    // The big blind 2 gives "2 PL Hi/Lo". The table line has no "6-max" here, so no "(6 max)"
    // follows.
    EXPECT_TRUE(has(all, "onHandInfo('Omaha Hi/Lo', 'Cash', 'Napoli', '2 PL Hi/Lo', '2 PL Hi/Lo', '', 0)")) << joined(all);

    // A tournament table named by a number, 6-max; the buy-in reported.
    all = events(wxString::FromUTF8("Game #6: Hold'em No Limit (50/100) - 2013-12-25 14:05:33\nAAMS - x\n"
                                    "Tournament ID 345\nTable '12' 6-max - No Limit Buyin \xe2\x82\xac" "9 + \xe2\x82\xac" "1 Seat #1 is the button\n"));
    // Table 12 of tournament 345 becomes '345-12'. The buy-in stands before the bar and the big
    // blind of 100 after it.
    EXPECT_TRUE(has(all, "onHandInfo('Holdem', 'Tournament', '345-12', '\xe2\x82\xac" "9 + \xe2\x82\xac" "1|100 NL NL (6 max)'"))
        << joined(all);
    EXPECT_TRUE(has(all, "onTnySumBuyin('\xe2\x82\xac" "9', '\xe2\x82\xac" "1', false)")) << joined(all);

    // VeloX fees from the total.
    struct Fee
    {
        const char* total;
        const char* buyin;
    };
    // For VeloX tables the fee is taken out of the total, and the parts add up to it again: 18.60
    // + 1.40 = 20. The total 15 gets no split and keeps a fee of 0.00.
    for (const Fee& fee : {Fee{"10+0", "9.20+\xe2\x82\xac" "0.80"}, Fee{"5+0", "4.55+\xe2\x82\xac" "0.45"},
                           Fee{"20+0", "18.60+\xe2\x82\xac" "1.40"}, Fee{"50+0", "46.50+\xe2\x82\xac" "3.50"},
                           Fee{"15+0", "15.00+\xe2\x82\xac" "0.00"}})
    {
        SCOPED_TRACE(fee.total);
        all = events(wxString::FromUTF8(std::string("Game #7: Hold'em No Limit (50/100) - 2013-12-25 14:05:33\nAAMS - x\n"
                                                    "Tournament ID 9\nTable 'VeloX 3 Turbo' 3-max - No Limit Buyin \xe2\x82\xac") +
                                        fee.total + " Seat #1 is the button\n"));
        EXPECT_TRUE(has(all, (std::string("|100 NL NL (3 max)'")).c_str())) << joined(all);
        // The opening quote ties the buy-in to the start of an argument, and the bar marks where
        // the limit text begins.
        EXPECT_TRUE(joined(all).Contains(wxString::FromUTF8(std::string("'\xe2\x82\xac") + fee.buyin + "|"))) << joined(all);
    }
}

TEST_F(MicroGameParser, CancelledHandsAndTheNextGameLine)
{
    std::vector<wxString> all = events("Game #1: Hold'em No Limit (1/2) - 2013-12-25 14:05:33\nAAMS - x\n"
                                       "Table 'Roma' Seat #1 is the button\nSeat 1: Ann (10 in chips)\n"
                                       "Hand: 1 was canceled\n" + cashHand("B7"));
    EXPECT_TRUE(has(all, "onWarning('Hand Canceled', false)")) << joined(all);
    // The cancelled hand gives a warning and no end event, so the single onHandEnd is that of the
    // hand that follows.
    EXPECT_EQ(named(all, "onHandEnd").size(), 1u) << joined(all);

    // A hand without its summary line: the next game line ends it by name, and the next hand
    // is read.
    wxString cut = cashHand("A1");
    // Keeps the hand up to its last action, so the next Game line arrives while this hand is still
    // open.
    cut = cut.Left(cut.find("*** SUMMARY ***"));
    all = events(cut + cashHand("D2"));
    ASSERT_EQ(named(all, "onError").size(), 1u) << joined(all);
    EXPECT_TRUE(named(all, "onError")[0].Contains("Encountered unexpected end of hand history.")) << joined(all);
    // The error names the hand by its converted number: A1 becomes 10 and 1, hence 101 at the end.
    EXPECT_TRUE(named(all, "onError")[0].Contains("(Hand #1000000000101)")) << joined(all);
    EXPECT_EQ(named(all, "onHandEnd").size(), 1u) << joined(all);
    EXPECT_TRUE(has(all, "onHandBegin('1000000000132'")) << joined(all);
}

TEST_F(MicroGameParser, PostsActionsAndCards)
{
    // Two players post a big blind, so the second post, Cid's, has to count as a dead one. Dan
    // holds no seat, and the line with two colons is chat.
    const wxString head = "Game #1: Hold'em No Limit (50/100) - 2013-12-25 14:05:33\nAAMS - x\nTournament ID 9\n"
                          "Table '3' 6-max - No Limit Buyin 9,20 + 0,80 Seat #1 is the button\n"
                          "Seat 1: Ann (1500 in chips)\nSeat 2: Bob (1500 in chips)\nSeat 3: Cid (1500 in chips)\n"
                          "Ann: posts ante blind 25\nBob: posts ante blind 25\nAnn: posts small blind 50\n"
                          "Bob: posts big blind 100\nCid: posts big blind 100\nDan: Hello: there\n"
                          "*** POCKET CARDS ***\n";
    std::vector<wxString> all = events(head + "Ann: all-in 300\nBob: raises 20 to 40 and is all-in\n"
                                              "*** FLOP *** [AhKd5c]\nCid: all-in 300\nCid: says hi\n"
                                              "*** TURN *** [Ah, Kd, 5c, 7s]\n*** RIVER *** [Ah, Kd, 5c, 7s, 2d]\n"
                                              "*** SHOWDOWN ***\nSeat 1: Ann showed [QsQh - a pair] and won (600)\n"
                                              "Seat 2: Bob (big blind) mucked [2c3c]\n*** SUMMARY ***\n\n");
    const wxString text = joined(all);
    EXPECT_TRUE(has(all, "onBlindPostDead('Cid', 100)")) << text;
    // The ante joins the limit text at the first street header.
    EXPECT_TRUE(has(all, "onHandInfo('Holdem', 'Tournament', '9-3', '9.20 + 0.80|100 Ante 25 NL NL (6 max)'")) << text;
    // The words "all-in 300" give true here, after the blinds, but false for Cid below, who opens
    // the flop with them.
    EXPECT_TRUE(has(all, "onPreflopAction('Ann', allin, 300, true, -1)")) << text;
    // "is all-in" turns the raise into an all-in, with the amount 40 that follows "to".
    EXPECT_TRUE(has(all, "onPreflopAction('Bob', allin, 40, true, -1)")) << text;
    // The flop cards are written without commas here and with them in the first hand; both forms
    // must split into three cards.
    EXPECT_TRUE(has(all, "onFlop('Ah', 'Kd', '5c', 0)")) << text;
    EXPECT_TRUE(has(all, "onFlopAction('Cid', allin, 300, false, -1)")) << text;
    // The line repeats the whole board, but just the new fourth card is reported, and on the river
    // the fifth.
    EXPECT_TRUE(has(all, "onTurn('7s', 0)")) << text;
    EXPECT_TRUE(has(all, "onRiver('2d', 0)")) << text;
    EXPECT_TRUE(has(all, "onShowdown('Ann', [Qs Qh], false)")) << text;
    EXPECT_TRUE(has(all, "onWinner('Ann', 600, false, false, -1)")) << text;
    // The last argument tells a mucked hand from a shown one, and "(big blind)" is not taken as
    // part of Bob's name.
    EXPECT_TRUE(has(all, "onShowdown('Bob', [2c 3c], true)")) << text;
    EXPECT_FALSE(text.Contains("Dan")) << text;
    // The summary is empty, so the pot and the rake are both 0 and the hand still ends.
    EXPECT_TRUE(has(all, "onHandEnd(0, 0, true, 0)")) << text;

    // Seat 11 is refused.
    all = events("Game #1: Hold'em No Limit (1/2) - 2013-12-25 14:05:33\nAAMS - x\nTable 'Roma' Seat #1 is the button\n"
                 "Seat 11: Ann (10 in chips)\n");
    EXPECT_TRUE(has(all, "onError('Invalid seat number.")) << joined(all);
}

TEST_F(MicroGameParser, SummaryRakeAndVeloXPlaces)
{
    const wxString head = "Game #1: Hold'em No Limit (50/100) - 2013-12-25 14:05:33\nAAMS - x\nTournament ID 9\n"
                          "Table 'VeloX 3' 3-max - No Limit Buyin 10+0 Seat #1 is the button\n"
                          "Seat 1: Ann (1500 in chips)\nSeat 2: Bob (1500 in chips)\nAnn: posts small blind 50\n"
                          "Bob: posts big blind 100\n*** POCKET CARDS ***\nAnn: folds\n*** SUMMARY ***\n"
                          "Total pot 150 | Rake 500\n";
    // Ann's line ends in "more" and gives the prize 10, while Cid's has no "more" and gives 0. Cid
    // has no seat in this hand but is still reported. Bob, still playing, gets place 0.
    std::vector<wxString> all = events(head + "Seat 2: Bob collected (150)\n"
                                              "Ann finished the tournament in 3rd place and receives 10,00 more\n"
                                              "Cid finished the tournament in 2nd place and receives 5,00\n"
                                              "Bob wins the tournament, Still Playing\n\n");
    const wxString text = joined(all);
    EXPECT_TRUE(has(all, "onWinner('Bob', 150, false, false, -1)")) << text;
    EXPECT_TRUE(has(all, "onTnySumPlace('Ann', 3, 10, false, 0, false)")) << text;
    EXPECT_TRUE(has(all, "onTnySumPlace('Cid', 2, 0, false, 0, false)")) << text;
    EXPECT_TRUE(has(all, "onTnySumPlace('Bob', 0, 0, false, 0, false)")) << text;
    // The 500 of the Rake line is expected as 0.05, while the pot of 150 passes through unchanged.
    EXPECT_TRUE(has(all, "onHandEnd(150, 0.05, true, 0)")) << text;
}
