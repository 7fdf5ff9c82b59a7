// PokerStars India: which texts the parser claims, the events of whole hands (blinds,
// straddles, dead blinds, completed calls, all-ins, uncalled bets, showdowns), the pot
// check, retries, every error of the format, and the site interface.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "Sites/PokerStars/PokerStarsIndiaHandHistory.h"
#include "Sites/PokerStars/PokerStarsIndiaInterface.h"
#include "Support/ParseEventRecorder.h"
#include "Support/TestSupport.h"

// GoogleTest finds this overload by argument-dependent lookup when an expectation fails, also for
// the elements of a vector. It has to stay in the global namespace, where wxString lives; inside
// the unnamed namespace below it would not be found. The quotes make empty strings and trailing
// blanks visible in the message.
static void PrintTo(const wxString& text, std::ostream* out)
{
    *out << '"' << text.utf8_string() << '"';
}

namespace
{
// Literals with a rupee sign go through here because the implicit wxString conversion from const
// char* uses the current locale and could lose the sign. FromUTF8 gives an empty string for
// malformed UTF-8. Pure ASCII literals are passed without it.
wxString u8(const char* text)
{
    return wxString::FromUTF8(text);
}

// The currency manager's signs, as its start-up fills them before any parser exists.
class PokerStarsIndiaTest : public ::testing::Test
{
protected:
    // The sign is a static shared by the whole test process, so the old value is kept and put back
    // in TearDown. That also lets a test change it, as ClaimsOnlyRupeeHands does, without
    // affecting the tests that run after it.
    void SetUp() override
    {
        m_saved = CurrencyManager::sm_inr;
        CurrencyManager::sm_inr = u8("₹");
    }
    void TearDown() override { CurrencyManager::sm_inr = m_saved; }

    // The events of the text (onLine left out), one per line.
    static std::vector<wxString> parse(const wxString& text, PokerStarsIndiaHandHistory* parser = nullptr)
    {
        // Without a parser argument the text is read by a fresh one, so nothing carries over from
        // other calls. A caller that passes its own parser keeps that parser's state between
        // calls, which the retry and missing time tests depend on, and can inspect it afterwards.
        PokerStarsIndiaHandHistory own;
        PokerStarsIndiaHandHistory& p = parser ? *parser : own;
        // The recorder is new for each call, so the result holds just the events of this text even
        // when the parser is reused. It is declared after the parser it refers to and is therefore
        // destroyed before it. The skip has to be set before the text is fed.
        ParseEventRecorder recorder(p);
        recorder.skip("onLine");
        feedText(p, text);
        return recorder.events();
    }

    // Value of CurrencyManager::sm_inr from before the test, put back by TearDown.
    wxString m_saved;
};

// Reference hand used by several tests. Its amounts add up: preflop 1 + 6 + 6 = 13, flop 10 + 10 =
// 20, turn 20 + 60 = 80, together the total pot of 113. Less the uncalled 40 that is 73, and less
// the rake of 1.50 it is the 71.50 that Alice wins. Change one amount and the others have to
// follow, or the expected pot no longer fits.
const char* const kShowdownHand = "PokerStars Hand #1001: Hold'em No Limit (₹1/₹2) - 2019/01/05 12:34:56 IST\n"
                                  "Table 'Alpha' 6-max Seat #1 is the button\n"
                                  "Seat 1: Alice (₹200 in chips)\n"
                                  "Seat 2: Bob (₹1,150 in chips)\n"
                                  "Seat 3: Carol (₹100 in chips)\n"
                                  "Bob: posts small blind ₹1\n"
                                  "Carol: posts big blind ₹2\n"
                                  "*** HOLE CARDS ***\n"
                                  "Dealt to Alice [Ah Kd]\n"
                                  "Alice: raises ₹4 to ₹6\n"
                                  "Bob: folds\n"
                                  "Carol: calls ₹4\n"
                                  "*** FLOP *** [2c 7d 9h]\n"
                                  "Carol: checks\n"
                                  "Alice: bets ₹10\n"
                                  "Carol: calls ₹10\n"
                                  "*** TURN *** [2c 7d 9h] [Ts]\n"
                                  "Carol: bets ₹20\n"
                                  "Alice: raises ₹40 to ₹60\n"
                                  "Carol: folds\n"
                                  "Uncalled bet (₹40) returned to Alice\n"
                                  "*** SUMMARY ***\n"
                                  "Total pot ₹113 | Rake ₹1.50\n"
                                  "Board [2c 7d 9h Ts]\n"
                                  "Seat 1: Alice (button) showed [Ah Kd] and won (₹71.50)\n"
                                  "Seat 2: Bob (small blind) folded before Flop\n"
                                  "Seat 3: Carol (big blind) showed [Qc Qd] and lost with a pair of Queens\n"
                                  "\n";
}

TEST_F(PokerStarsIndiaTest, ClaimsOnlyRupeeHands)
{
    PokerStarsIndiaHandHistory parser;
    // The claim rests on the text alone: an empty file name is enough here, the next line passes
    // an unrelated one with the sign ahead of the hand marker, and "india.txt" does not help a
    // hand in dollars.
    EXPECT_TRUE(parser.supportsHistory("", u8("PokerStars Hand #1: Hold'em No Limit (₹1/₹2)")));
    EXPECT_TRUE(parser.supportsHistory("any/name.csv", u8("x ₹ y PokerStars Hand #9")));
    EXPECT_FALSE(parser.supportsHistory("india.txt", "PokerStars Hand #1: Hold'em No Limit ($1/$2)"));
    // "Zoom" splits the words "PokerStars Hand #", so the rupee sign alone does not make the text
    // a match.
    EXPECT_FALSE(parser.supportsHistory("", u8("PokerStars Zoom Hand #1: (₹1/₹2)")));
    // Before the currency manager has its signs nothing is claimed.
    CurrencyManager::sm_inr.clear();
    // This is the same text that was claimed at the top of the test, so the cleared sign is the
    // only difference. A plain search for an empty sign would succeed in any text, which is why
    // the empty case needs its own check.
    EXPECT_FALSE(parser.supportsHistory("", u8("PokerStars Hand #1: Hold'em No Limit (₹1/₹2)")));
}

TEST_F(PokerStarsIndiaTest, ReportsAShowdownHand)
{
    // The time is converted from IST to UTC, five and a half hours back: 12:34:56 becomes
    // 07:04:56. A raise is reported with the total it goes to (6, then 60), a call with the amount
    // added (4). Showdown and winner events come from the seat lines of the summary, so Carol
    // shows cards although she folded, and her lost hand is a win of 0. Bob's folded line there
    // gives no event.
    const std::vector<wxString> expected = {
        "onHandBegin('1001', 2019-01-05 07:04:56, 0x40000000200)",
        "onSeatButton(1)",
        u8("onHandInfo('Holdem', 'Cash', 'Alpha', '₹2 NL (6 max)', '₹2 NL (6 max)', '', 6)"),
        "onPlayerInfo(1, 'Alice', 200, 0, false, '', 0)",
        "onPlayerInfo(2, 'Bob', 1150, 0, false, '', 0)",
        "onPlayerInfo(3, 'Carol', 100, 0, false, '', 0)",
        "onBlindPostSmall('Bob', 1, 0)",
        "onBlindPostBig('Carol', 2, 0)",
        "onActionBegin(0x40000000200)",
        "onDownCards('Alice', [Ah Kd], true)",
        "onPreflopAction('Alice', raise, 6, false, -1)",
        "onPreflopAction('Bob', fold, 0, false, -1)",
        "onPreflopAction('Carol', call, 4, false, -1)",
        "onFlop('2c', '7d', '9h', 0)",
        "onFlopAction('Carol', check, 0, false, -1)",
        "onFlopAction('Alice', bet, 10, false, -1)",
        "onFlopAction('Carol', call, 10, false, -1)",
        "onTurn('Ts', 0)",
        "onTurnAction('Carol', bet, 20, false, -1)",
        "onTurnAction('Alice', raise, 60, false, -1)",
        "onTurnAction('Carol', fold, 0, false, -1)",
        "onUncalledBet('Alice', 40, false)",
        "onActionEnd()",
        "onShowdown('Alice', [Ah Kd], false)",
        "onWinner('Alice', 71.5, false, false, -1)",
        "onShowdown('Carol', [Qc Qd], false)",
        "onWinner('Carol', 0, false, false, -1)",
        "onHandEnd(73, 1.5, false, 0)",
    };
    // The parser is the test's own so that its section and players can be checked after the hand.
    PokerStarsIndiaHandHistory parser;
    EXPECT_EQ(parse(u8(kShowdownHand), &parser), expected);
    EXPECT_EQ(parser.getSection(), 1);
    // The pot is the summary's total less the uncalled bets; the street bets follow the
    // actions (the uncalled 40 taken back from the turn raise).
    EXPECT_DOUBLE_EQ(parser.getPlayer(0).street_bet[2], 20.0);
    // Players are indexed from 0, so index 0 is Alice in seat 1. In street_bet, index 2 is the
    // turn: her raise to 60 less the returned 40 leaves 20, the same as Carol's bet.
    EXPECT_TRUE(parser.getPlayer(0).dealt);
}

TEST_F(PokerStarsIndiaTest, DerivesDeadBlindsCompletedCallsAndAllIns)
{
    // Eve's raise to 50 is met by Ann with 0.50 already posted plus 49.50. Ann has 100 in chips,
    // so her all-in is taken from the words of the line and not worked out from the stack. The
    // July date checks that the offset is the same as in January: 20:00 IST is 14:30 UTC.
    const wxString text = u8("PokerStars Hand #2002: Hold'em No Limit (₹0.50/₹1.00) - 2019/07/05 20:00:00 IST\n"
                             "Table 'Beta' 9-max Seat #1 is the button\n"
                             "Seat 1: Ann (₹100 in chips)\n"
                             "Seat 2: Ben (₹100 in chips)\n"
                             "Seat 3: Cid (₹100 in chips)\n"
                             "Seat 4: Dee (₹100 in chips)\n"
                             "Seat 5: Eve (₹50 in chips)\n"
                             "Ann: posts small blind ₹0.50\n"
                             "Ben: posts big blind ₹1\n"
                             "Cid: straddles ₹2\n"
                             "*** HOLE CARDS ***\n"
                             "Dee: calls ₹1\n"
                             "Eve: raises ₹48 to ₹50 and is all-in\n"
                             "Ann: calls ₹49.50 and is all-in\n"
                             "Ben: folds\n"
                             "Cid: folds\n"
                             "Dee: folds\n"
                             "*** FLOP *** [2c 7d 9h]\n"
                             "Ann: checks\n"
                             "*** SUMMARY ***\n"
                             "\n");
    const std::vector<wxString> events = parse(text);
    // A 9-max table gets no size suffix in the limit name, unlike the 6-max and 2-max hands of the
    // other tests, and the blind written as 1.00 appears as 1. The summary has no total pot line,
    // so the hand ends with pot and rake 0 and no complaint from the pot check.
    const std::vector<wxString> expected = {
        "onHandBegin('2002', 2019-07-05 14:30:00, 0x40000000200)",
        "onSeatButton(1)",
        u8("onHandInfo('Holdem', 'Cash', 'Beta', '₹1 NL', '₹1 NL', '', 9)"),
        "onPlayerInfo(1, 'Ann', 100, 0, false, '', 0)",
        "onPlayerInfo(2, 'Ben', 100, 0, false, '', 0)",
        "onPlayerInfo(3, 'Cid', 100, 0, false, '', 0)",
        "onPlayerInfo(4, 'Dee', 100, 0, false, '', 0)",
        "onPlayerInfo(5, 'Eve', 50, 0, false, '', 0)",
        "onBlindPostSmall('Ann', 0.5, 0)",
        "onBlindPostBig('Ben', 1, 0)",
        "onStraddle('Cid', 2)",
        "onActionBegin(0x40000000200)",
        // The call of 1 plus the big blind that the blind lines did not show meets the
        // straddle of 2: reported as 2.
        "onPreflopAction('Dee', call, 2, false, -1)",
        "onPreflopAction('Eve', raise, 50, true, -1)",
        // An all-in call becomes an all-in of its amount.
        "onPreflopAction('Ann', allin, 49.5, true, -1)",
        "onPreflopAction('Ben', fold, 0, false, -1)",
        "onPreflopAction('Cid', fold, 0, false, -1)",
        "onPreflopAction('Dee', fold, 0, false, -1)",
        "onFlop('2c', '7d', '9h', 0)",
        "onFlopAction('Ann', check, 0, false, -1)",
        "onActionEnd()",
        "onHandEnd(0, 0, false, 0)",
    };
    EXPECT_EQ(events, expected);
}

TEST_F(PokerStarsIndiaTest, AFirstPreflopCheckWithoutAnyPostIsADeadBigBlind)
{
    // Cid posts nothing and yet checks before the flop, which is only possible if a big blind was
    // paid. The parser therefore has to report a dead blind of 2 just ahead of his check. Ann also
    // checks with less than the big blind in, but her small blind counts as a post and rules the
    // dead blind out.
    const wxString text = u8("PokerStars Hand #3003: Omaha Pot Limit (₹1/₹2) - 2019/01/05 12:00:00 IST\n"
                             "Table 'Gamma' 2-max Seat #1 is the button\n"
                             "Seat 1: Ann (₹100 in chips)\n"
                             "Seat 2: Ben (₹100 in chips)\n"
                             "Seat 3: Cid (₹100 in chips)\n"
                             "Ann: posts small blind ₹1\n"
                             "Ben: posts big blind ₹2\n"
                             "*** HOLE CARDS ***\n"
                             "Cid: checks\n"
                             "Ann: checks\n"
                             "*** SUMMARY ***\n"
                             "\n");
    const std::vector<wxString> events = parse(text);
    // Index 2 is the hand info, after the hand begin and the button.
    EXPECT_EQ(events[2], u8("onHandInfo('Omaha', 'Cash', 'Gamma', '₹2 PL (2 max)', '₹2 PL (2 max)', '', 2)"));
    // Skips the first eight events: hand begin, button, hand info, three players and two blinds.
    // Adding a seat or a blind line to the text moves this offset.
    const std::vector<wxString> tail(events.begin() + 8, events.end());
    const std::vector<wxString> expected = {
        "onActionBegin(0x40000000200)",
        "onBlindPostDead('Cid', 2)",
        "onPreflopAction('Cid', check, 0, false, -1)",
        // The small blind's check is no dead blind.
        "onPreflopAction('Ann', check, 0, false, -1)",
        "onActionEnd()",
        "onHandEnd(0, 0, false, 0)",
    };
    EXPECT_EQ(tail, expected);
}

TEST_F(PokerStarsIndiaTest, APotOneBigBlindAboveTheBetsDropsTheHand)
{
    // Ann puts in 1 + 1 and Ben 2, so the bets make 4, while the summary claims 6. The difference
    // of 2 is exactly one big blind, the case that the pot check rejects.
    const wxString text = u8("PokerStars Hand #4004: Hold'em No Limit (₹1/₹2) - 2019/01/05 12:00:00 IST\n"
                             "Table 'Delta' 6-max Seat #1 is the button\n"
                             "Seat 1: Ann (₹100 in chips)\n"
                             "Seat 2: Ben (₹100 in chips)\n"
                             "Ann: posts small blind ₹1\n"
                             "Ben: posts big blind ₹2\n"
                             "*** HOLE CARDS ***\n"
                             "Ann: calls ₹1\n"
                             "Ben: checks\n"
                             "*** SUMMARY ***\n"
                             "Total pot ₹6 | Rake ₹0\n"
                             "\n");
    PokerStarsIndiaHandHistory parser;
    const std::vector<wxString> events = parse(text, &parser);
    // Stops the test here if nothing was recorded, because back() on an empty vector is undefined
    // behaviour.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "onError('Detected invalid pot size mismatch (1BB difference) in Hand #4004')");
    // The error must replace the end of the hand, not come in addition to it.
    for (const wxString& event : events)
        EXPECT_FALSE(event.StartsWith("onHandEnd")) << event;
    // A dropped hand leaves the parser in the same section as a hand that ended normally, as in
    // ReportsAShowdownHand.
    EXPECT_EQ(parser.getSection(), 1);

    // The same hand with the pot of its bets ends normally.
    wxString fine = text;
    fine.Replace(u8("Total pot ₹6"), u8("Total pot ₹4"));
    // Read by a fresh parser: the hand number is the same, and with the first parser this could
    // count as a retry, which reports a pot of 0.
    EXPECT_EQ(parse(fine).back(), "onHandEnd(4, 0, false, 0)");
}

TEST_F(PokerStarsIndiaTest, AHandReadAgainOnItsFirstRetryReportsNoPot)
{
    // One parser for all three readings, because it recognises the repeat from what it remembers
    // of the hand before.
    PokerStarsIndiaHandHistory parser;
    const std::vector<wxString> first = parse(u8(kShowdownHand), &parser);
    EXPECT_EQ(first.front(), "onHandBegin('1001', 2019-01-05 07:04:56, 0x40000000200)");
    EXPECT_EQ(first.back(), "onHandEnd(73, 1.5, false, 0)");
    // The second reading of the same hand is marked by a different value in onHandBegin, and it
    // ends with pot and rake 0 instead of 73 and 1.5.
    const std::vector<wxString> again = parse(u8(kShowdownHand), &parser);
    EXPECT_EQ(again.front(), "onHandBegin('1001', 2019-01-05 07:04:56, 0x40000010000)");
    EXPECT_EQ(again.back(), "onHandEnd(0, 0, false, 0)");
    // A third reading is no first retry any more.
    EXPECT_EQ(parse(u8(kShowdownHand), &parser).front(), "onHandBegin('1001', 2019-01-05 07:04:56, 0x40000000200)");
}

TEST_F(PokerStarsIndiaTest, AHeaderWithoutTimeKeepsThePreviousHandsTime)
{
    PokerStarsIndiaHandHistory parser;
    // Read only to give the parser a time that it can keep; the events are not needed.
    parse(u8(kShowdownHand), &parser);
    wxString text = u8(kShowdownHand);
    text.Replace(" - 2019/01/05 12:34:56 IST", "");
    // A new number is needed as well, since the same one would make this a retry with another
    // onHandBegin value and a pot of 0.
    text.Replace("#1001", "#1002");
    const std::vector<wxString> events = parse(text, &parser);
    ASSERT_GE(events.size(), 2u);
    // The error comes before the hand begins and does not drop it: the hand goes on with the time
    // of #1001 and ends with its full pot.
    EXPECT_EQ(events[0], u8("onError('Invalid Time:PokerStars Hand #1002: Hold\\'em No Limit (₹1/₹2)')"));
    EXPECT_EQ(events[1], "onHandBegin('1002', 2019-01-05 07:04:56, 0x40000000200)");
    EXPECT_EQ(events.back(), "onHandEnd(73, 1.5, false, 0)");
}

TEST_F(PokerStarsIndiaTest, ReportsTheErrorsOfTheFormat)
{
    // Valid opening lines shared by the cases. Most cases append a single bad line to as many of
    // them as are needed to reach the check in question, so that the bad line is the only possible
    // source of an error.
    const wxString header = u8("PokerStars Hand #5005: Hold'em No Limit (₹1/₹2) - 2019/01/05 12:00:00 IST\n");
    const wxString table = "Table 'Eps' 6-max Seat #1 is the button\n";
    const wxString seats = u8("Seat 1: Ann (₹100 in chips)\nSeat 2: Ben (₹100 in chips)\n");
    // One row of the table: a label for failure messages, the text to feed and the complete
    // onError event expected from it.
    struct Case
    {
        const char* what;
        wxString text;
        wxString error;
    };
    // The wording is compared in full, including the two ways in which the hand number is
    // attached. The first case has none, as its number could not be read. Seats 0 and 11 lie just
    // outside the accepted range on either side of it. The last two cases need the section lines
    // in front, because their seat lines must be read as summary lines and not as seats with
    // stacks.
    const Case cases[] = {
        {"no hand number", u8("PokerStars Hand #: Hold'em No Limit (₹1/₹2) - 2019/01/05 12:00:00 IST\n"),
         u8("onError('Invalid Hand Number: PokerStars Hand #: Hold\\'em No Limit (₹1/₹2) - 2019/01/05 12:00:00 IST')")},
        {"button seat 0", header + "Table 'Eps' 6-max Seat #0 is the button\n",
         "onError('Invalid Button seat: Table \\'Eps\\' 6-max Seat #0 is the button (Hand #5005)')"},
        {"seat 0", header + table + u8("Seat 0: Ann (₹100 in chips)\n"),
         u8("onError('Invalid Seat: Seat 0: Ann (₹100 in chips) (Hand #5005)')")},
        {"seat 11 has no slot", header + table + u8("Seat 11: Ann (₹100 in chips)\n"),
         u8("onError('Invalid Seat: Seat 11: Ann (₹100 in chips) (Hand #5005)')")},
        {"empty stack", header + table + u8("Seat 1: Ann (₹0 in chips)\n"),
         u8("onError('Invalid Chip Count: Seat 1: Ann (₹0 in chips) (Hand #5005)')")},
        {"zero blind", header + table + seats + u8("Ann: posts small blind ₹0\n"),
         u8("onError('Invalid Blind amount: Ann: posts small blind ₹0 (Hand #5005)')")},
        {"odd blind", header + table + seats + u8("Ann: posts huge blind ₹1\n"),
         u8("onError('Invalid Blind size: Ann: posts huge blind ₹1 (Hand #5005)')")},
        {"blind of an unseated name", header + table + seats + u8("Zed: posts big blind ₹2\n"),
         u8("onError('Invalid Player on the big blind (Zed): Zed: posts big blind ₹2 (Hand #5005)')")},
        {"straddle without name", header + table + seats + u8(": straddles ₹4\n"),
         u8("onError('Failed to read Player Name in Hand#5005: : straddles ₹4')")},
        {"collected amount", header + table + seats + "*** HOLE CARDS ***\n*** SUMMARY ***\n" + u8("Seat 1: Ann collected (₹3)\n"),
         "onError('Invalid player winnings (returned amount) for Ann in hand #5005')"},
        {"summary line without name", header + table + seats + "*** HOLE CARDS ***\n*** SUMMARY ***\n" + u8("Seat 1: and won (₹3)\n"),
         u8("onError('Failed to read Player Name in Hand#5005: Seat 1: and won (₹3)')")},
    };
    for (const Case& c : cases)
    {
        // A fresh parser for each case; the hand number 5005 is used again and again and would
        // otherwise look like a retry.
        const std::vector<wxString> events = parse(c.text);
        std::vector<wxString> errors;
        // Only the errors are kept, since the events in front of them differ from case to case.
        for (const wxString& event : events)
            if (event.StartsWith("onError"))
                errors.push_back(event);
        // Exactly one error, so a bad line must not cause follow-up errors. The assertion also
        // protects errors[0]; if it fails it leaves the whole test, and the remaining cases are
        // not run.
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_EQ(errors[0], c.error) << c.what;
    }
}

TEST_F(PokerStarsIndiaTest, ShowdownLinesInTheSummaryAndPlayerNamesWithPositions)
{
    // Ann's cards appear twice, in the show down section and in the summary, where her name is
    // followed by a position that must not become part of the name. Both lines are reported, so
    // onShowdown comes twice for her, while the win comes from the summary alone.
    const wxString text = u8("PokerStars Hand #6006: Hold'em No Limit (₹1/₹2) - 2019/01/05 12:00:00 IST\n"
                             "Table 'Zeta' 6-max Seat #2 is the button\n"
                             "Seat 1: Ann (₹100 in chips)\n"
                             "Seat 2: Ben (₹100 in chips)\n"
                             "Ann: posts small blind ₹1\n"
                             "Ben: posts big blind ₹2\n"
                             "*** HOLE CARDS ***\n"
                             "Ann: calls ₹1\n"
                             "Ben: checks\n"
                             "*** FLOP *** [2c 7d 9h]\n"
                             "*** TURN *** [2c 7d 9h] [Ts]\n"
                             "*** RIVER *** [2c 7d 9h Ts] [Js]\n"
                             "*** SHOW DOWN ***\n"
                             "Ann: shows [Ah Ad]\n"
                             "Ben: doesn't show hand\n"
                             "*** SUMMARY ***\n"
                             "Total pot ₹4 | Rake ₹0\n"
                             "Seat 1: Ann (small blind) showed [Ah Ad] and won (₹4) with a pair\n"
                             "\n");
    const std::vector<wxString> events = parse(text);
    // The last eight events, from the turn on. onActionEnd comes once, at the show down line, and
    // is not repeated at the summary. Ben's refusal to show gives an empty hand with the last
    // argument true.
    const std::vector<wxString> tail(events.end() - 8, events.end());
    const std::vector<wxString> expected = {
        "onTurn('Ts', 0)",
        "onRiver('Js', 0)",
        "onActionEnd()",
        "onShowdown('Ann', [Ah Ad], false)",
        "onShowdown('Ben', [], true)",
        "onShowdown('Ann', [Ah Ad], false)",
        "onWinner('Ann', 4, false, false, -1)",
        "onHandEnd(4, 0, false, 0)",
    };
    EXPECT_EQ(tail, expected);
}

TEST_F(PokerStarsIndiaTest, AHandCutOffByTheNextHeaderIsReportedAndTheNextHandRead)
{
    wxString cut = u8(kShowdownHand);
    // Keeps the text up to Carol's preflop call, so the hand has begun and has actions but neither
    // a summary nor an empty line at its end.
    cut = cut.substr(0, cut.find("*** FLOP"));
    wxString next = u8(kShowdownHand);
    // The new number keeps the second hand from being taken for a retry of the first and lets the
    // error below show which hand was cut off.
    next.Replace("#1001", "#1002");
    const std::vector<wxString> events = parse(cut + next);
    std::vector<wxString> errors;
    int begins = 0;
    for (const wxString& event : events)
    {
        if (event.StartsWith("onError"))
            errors.push_back(event);
        if (event.StartsWith("onHandBegin"))
            ++begins;
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "onError('Encountered unexpected end of hand history. (Hand #1001)')");
    // Both hands must begin: the header that reveals the cut also has to open the next hand and
    // not be used up by the error.
    EXPECT_EQ(begins, 2);
    // The second hand ends with its own pot of 73, so the bets of the broken hand are not carried
    // into its pot check.
    EXPECT_EQ(events.back(), "onHandEnd(73, 1.5, false, 0)");
}

TEST_F(PokerStarsIndiaTest, TheInterfaceNamesTheSiteAndMakesItsParserAndFeeder)
{
    PokerStarsIndiaInterface site;
    EXPECT_EQ(site.getSiteID(), 110);
    EXPECT_EQ(site.getSiteAbbr(), "PSI");
    EXPECT_EQ(site.getSiteName(), "PokerStars India");
    EXPECT_EQ(site.getSiteDisplayName(), "PokerStars India");
    EXPECT_FALSE(site.autoStartSuggestion());
    EXPECT_EQ(site.getConfiguration(nullptr), nullptr);

    SmartPointer<HandHistory> parser = site.getHandHistory();
    ASSERT_TRUE(parser);
    // The factory returns the base type, so the cast is what proves which parser was made.
    EXPECT_NE(dynamic_cast<PokerStarsIndiaHandHistory*>(parser.get()), nullptr);
    EXPECT_EQ(parser->getSiteId(), 110);
    EXPECT_EQ(parser->getSiteName(), "PokerStars India");
    // A new parser for each call. The first one is still held here, so the second cannot have been
    // given its address.
    EXPECT_NE(site.getHandHistory().get(), parser.get());

    // The feeder reads UTF-8 files as UTF-8.
    SmartPointer<HandHistoryFeeder> feeder = site.getHandHistoryFeeder();
    ASSERT_TRUE(feeder);
    // Checks that the interface chose the text feeder, and stops here if it did not, before any
    // file is loaded.
    ASSERT_NE(dynamic_cast<HandHistoryFeederText*>(feeder.get()), nullptr);
    TestSupport::TempDir dir;
    const wxString path = dir.file("india.txt");
    // The literal's UTF-8 bytes are written as they are, without going through u8(), so decoding
    // them is left to the feeder.
    ASSERT_TRUE(TestSupport::writeFile(path, kShowdownHand));
    wxString error;
    ASSERT_TRUE(feeder->loadFile(path, true, error)) << error;
    PokerStarsIndiaHandHistory reader;
    // The recorder has to be attached before the loop, or the first events would be missed.
    ParseEventRecorder recorder(reader);
    // Here the feeder drives the parser itself, in place of the feedText helper, until it has
    // nothing more to process at once.
    while (feeder->canProcessNow())
        feeder->process(&reader);
    const std::vector<wxString> ends = recorder.eventsNamed("onHandEnd");
    ASSERT_EQ(ends.size(), 1u);
    // The same pot and rake as when the text is fed directly, which shows that the hand came
    // through the file complete and with its amounts readable.
    EXPECT_EQ(ends[0], "onHandEnd(73, 1.5, false, 0)");
}
