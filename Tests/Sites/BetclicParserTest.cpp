// The Betclic parser on hands in the client's layout, through the builder: recognition,
// Spin & Rush and sized tables, cash and tournament limits, bounties, blinds, actions, the
// summary's winners, places and shared bounties, and a summary line that ends the hand.
#include <gtest/gtest.h>

#include "Database/Lookups/CurrencyManager.h"
#include "Sites/Betclic/BetclicHandHistory.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"

namespace
{
class BetclicParser : public testing::Test
{
protected:
    // The currency table is a shared instance, so it is set up before each test; the expected
    // buy-ins are written with a currency sign.
    void SetUp() override { CurrencyManager::m_inst.init(); }

    // The source carries a function that makes parsers, not a parser, so each call starts with a
    // new one and no state from an earlier hand.
    static SiteTestKit::Source source()
    {
        SiteTestKit::Source s;
        s.makeParser = [] { return SmartPointer<HandHistory>(new BetclicHandHistory()); };
        return s;
    }
    // Feeds the text straight to a parser and returns the recorded events as one text, an event to
    // a line. The builder takes no part here, so what the parser reports after an error is visible
    // too.
    static wxString events(const std::string& text)
    {
        BetclicHandHistory parser;
        // The recorder has to be attached before the text is fed, or the first events are lost.
        ParseEventRecorder recorder(parser);
        // Without this the event for each line read would stand between the others, and the checks
        // for two events in direct succession would fail.
        recorder.skip("onLine");
        feedText(parser, wxString::FromUTF8(text));
        return recorder.text();
    }
};

// The text stops right after the players heading, so callers append seat lines. The parameter
// extra sits between the game and hand numbers and must bring its own line ends. Pot 4.00 and rake
// 0.10 are fixed for every hand, tournaments included, and come back in onHandEnd.
std::string header(const std::string& mode, const std::string& type, const std::string& name,
                   const std::string& extra, const std::string& blinds, const std::string& hand = "H1")
{
    return "*** HEADER ***\nGame Mode: " + mode + "\nGame Type: " + type + "\nGame Name: " + name + "\nGame ID: G7\n" +
           extra + "Hand ID: " + hand + "\nDate & Time: 2024-03-05 18:30:00 (UTC)\nTable ID: T1\nBlinds: " + blinds +
           "\nTotal Pot: 4.00\nRake: 0.10\n*** PLAYERS ***\n";
}

// The amounts agree with the header: 0.50 + 1.00 + 0.50 before the flop and 1.00 + 1.00 on it make
// 4.00, and less the rake of 0.10 that leaves the 3.90 Bob wins. Change one amount and the money
// check of the builder test no longer adds up.
const std::string kCashBody = "Seat 1: Ann (10.00) [BTN, SB]\n"
                              "Seat 2: Bob (10.00) [BB, Hero]\n"
                              "*** HOLE CARDS ***\n"
                              "Bob: [Ah Kd]\n"
                              "*** PRE-FLOP ***\n"
                              "12:00:00 - Ann: Posts SB 0.50\n"
                              "12:00:00 - Bob: Posts BB 1.00\n"
                              "12:00:01 - Ann: calls 0.50\n"
                              "12:00:02 - Bob: checks\n"
                              "*** FLOP *** [2c 3c 4c]\n"
                              "12:00:03 - Bob: bets 1.00\n"
                              "12:00:04 - Ann: calls 1.00\n"
                              "*** TURN *** [2c 3c 4c 5d]\n"
                              "12:00:05 - Bob: checks\n"
                              "12:00:06 - Ann: sits out\n"
                              "12:00:07 - Ann: checks\n"
                              "*** RIVER *** [2c 3c 4c 5d 9s]\n"
                              "12:00:08 - Bob: checks\n"
                              "12:00:09 - Ann: checks\n"
                              "*** SHOWDOWN ***\n"
                              "Bob shows [Ah Kd] (a straight)\n"
                              "*** SUMMARY ***\n"
                              "Bob wins main pot of 3.90\n"
                              "\n";
}

TEST_F(BetclicParser, RecognisesItsText)
{
    BetclicHandHistory parser;
    EXPECT_TRUE(parser.supportsHistory("", "*** HEADER ***\nHand ID: 1\nTable ID: 2\n"));
    // The heading and a hand number are not enough; the table number is missing here.
    EXPECT_FALSE(parser.supportsHistory("", "*** HEADER ***\nHand ID: 1\n"));
}

TEST_F(BetclicParser, CashHandThroughTheBuilder)
{
    const SiteTestKit::Build built =
        SiteTestKit::build(source(), header("Cash Game", "NL Hold'em", "Paris 6 Max", "", "0.50/1.00") + kCashBody);
    // The first error or dropped hand is printed on failure, since an empty result alone would not
    // say why the hand was refused. The assertion also guards the access to hands[0].
    ASSERT_EQ(built.hands.size(), 1u) << (built.errors.empty() ? std::string() : built.errors[0].text)
                                      << (built.dropped.empty() ? std::string() : built.dropped[0].text);
    const HandHistoryDatabase::hand_info& hand = built.hands[0];
    // The limit is put together from three places: the big blind of 0.50/1.00, the NL of the game
    // type and the size in the table name "Paris 6 Max".
    EXPECT_EQ(hand.limit_raw, "1 NL (6 max)");
    EXPECT_EQ(hand.max_seats, 6);
    EXPECT_EQ(hand.hand_number, "H1");
    EXPECT_TRUE(built.moneyFaults().empty());
    // The hand's time is the UTC wall-clock value as written.
    EXPECT_EQ(hand.start_time.Format("%Y-%m-%d %H:%M:%S"), "2024-03-05 18:30:00");
}

TEST_F(BetclicParser, HeaderCases)
{
    struct Row
    {
        const char* what;
        std::string text;
        const char* handInfo;
    };
    // Spin & Rush 5 is split into 4.65 + 0.35 and the buy-in of 10 into 9.00 + 1.00. "6-Max" with
    // a hyphen gives no size and 0 seats, while "9 max" gives 9 seats but leaves the limit without
    // a size part. The currency sign stands in a literal of its own because a hex escape takes in
    // following hex digits, so "\xac" directly before "4.65" would swallow the 4.
    const Row rows[] = {
        {"Spin & Rush", header("Spin & Rush", "NL Hold'em", "Spin & Rush 5", "", "10/20"),
         "onHandInfo('Holdem', 'Tournament', 'T1', '\xe2\x82\xac" "4.65+\xe2\x82\xac" "0.35|10/20 NL (3 max)'"},
        {"6-Max is not sized", header("Cash Game", "NL Hold'em", "Lyon 6-Max", "", "0.50/1.00"),
         "onHandInfo('Holdem', 'Cash', 'T1', '1 NL', '1 NL', 'G7', 0)"},
        {"9 max has no size part", header("Cash Game", "PL Omaha", "Lyon 9 max", "", "0.50/1.00"),
         "onHandInfo('Omaha Hi', 'Cash', 'T1', '1 PL', '1 PL', 'G7', 9)"},
        {"tournament buy-in", header("Tournament", "NL Hold'em", "Sunday", "Buy In: 10\nAnte: 5\n", "50/100"),
         "onHandInfo('Holdem', 'Tournament', 'T1', '\xe2\x82\xac" "9.00+\xe2\x82\xac" "1.00|50/100 Ante 5 NL'"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // One seat line after the header is enough for onHandInfo to appear; the hand is not
        // played out.
        const wxString all = events(row.text + "Seat 1: Ann (10.00) [BTN]\n");
        EXPECT_TRUE(all.Contains(wxString::FromUTF8(row.handInfo))) << all.utf8_string();
    }
    const wxString bad = events("*** HEADER ***\nGame Mode: Bingo\n");
    EXPECT_TRUE(bad.Contains("onError('Unknown Game Mode: Bingo')")) << bad.utf8_string();
}

TEST_F(BetclicParser, TournamentBountiesPlacesAndSharedBounties)
{
    // Each player puts in 1000, counting 50 + 950 for Ann and 100 + 900 for Bob, so the pots of
    // 1500 and 1500 add up to 3000. Two players post 50, but the seat line marks Ann as the small
    // blind and not Cid.
    const std::string text =
        header("Tournament", "NL Hold'em", "Knockout 6 max", "Buy In: 10\n", "50/100") +
        "Seat 1: Ann (1000.00, 5.00 bounty) [BTN, SB]\n"
        "Seat 2: Bob (1000.00, 5.00 bounty) [BB]\n"
        "Seat 3: Cid (1000.00, 5.00 bounty) [Hero]\n"
        "*** HOLE CARDS ***\n"
        "Cid: [Ah Kd]\n"
        "*** PRE-FLOP ***\n"
        "12:00:00 - Cid: Posts SB 50\n"
        "12:00:00 - Ann: Posts SB 50\n"
        "12:00:00 - Bob: Posts BB 100\n"
        "12:00:01 - Cid: raises to 1000 and is all-in\n"
        "12:00:02 - Ann: calls 950 and is all-in\n"
        "12:00:03 - Bob: calls 900 and is all-in\n"
        "*** FLOP *** [2c 3c 4c]\n*** TURN *** [2c 3c 4c 5d]\n*** RIVER *** [2c 3c 4c 5d 9s]\n"
        "*** SHOWDOWN ***\n*** SUMMARY ***\n"
        "Cid wins main pot of 1500\n"
        "Cid wins side pot of 1500\n"
        "Ann finished 2nd and wins 3.50 in cash\n"
        "Bob finished 3rd\n"
        "Cid wins 10 for eliminating Ann and Bob and its own bounty increases\n"
        "Board [2c 3c 4c 5d 9s]\n";
    const wxString all = events(text);
    const std::string utf8 = all.utf8_string();
    // The buy-in of 10 falls into three parts, 4 for the bounty, 5.00 and 1.00. The 5 in
    // onPlayerInfo is another value, taken from the player's seat line.
    EXPECT_TRUE(all.Contains("onTnySumBounty(4)")) << utf8;
    EXPECT_TRUE(all.Contains(wxString::FromUTF8("onTnySumBuyin('\xe2\x82\xac" "5.00', '\xe2\x82\xac" "1.00', false)"))) << utf8;
    EXPECT_TRUE(all.Contains("onPlayerInfo(1, 'Ann', 1000, 0, false, '', 5)")) << utf8;
    // Cid's post comes first in the text and is still the dead one; Ann's equal post is the small
    // blind.
    EXPECT_TRUE(all.Contains("onBlindPostDead('Cid', 50)")) << utf8;
    EXPECT_TRUE(all.Contains("onBlindPostSmall('Ann', 50, 0)")) << utf8;
    EXPECT_TRUE(all.Contains("onPreflopAction('Cid', raise, 1000, true, -1)")) << utf8;
    // Main pot and side pot stay two events in a row and are not added up to 3000.
    EXPECT_TRUE(all.Contains("onWinner('Cid', 1500, false, false, -1)\nonWinner('Cid', 1500, false, false, -1)")) << utf8;
    EXPECT_TRUE(all.Contains("onTnySumPlace('Ann', 2, 3.5, false, 0, false)")) << utf8;
    // A finish without a prize is reported with 0, so the place is not lost.
    EXPECT_TRUE(all.Contains("onTnySumPlace('Bob', 3, 0, false, 0, false)")) << utf8;
    // The 10 for two eliminated players is shared equally, 5 for each, with one event per
    // eliminated player.
    EXPECT_TRUE(all.Contains("onBountySpecial('Cid', 'Ann', 5)\nonBountySpecial('Cid', 'Bob', 5)")) << utf8;
    // The board line ends the hand.
    EXPECT_TRUE(all.EndsWith("onHandEnd(4, 0.1, false, 0)")) << utf8;
}

// Refusals drop the hand (the builder resets the parser on an error).
TEST_F(BetclicParser, SeatsAboveTenAndFinishesWithoutOrdinalsAreRefused)
{
    wxString all = events(header("Cash Game", "NL Hold'em", "Paris", "", "0.50/1.00") + "Seat 12: Dan (10.00)\n");
    EXPECT_TRUE(all.Contains("onError('Invalid Seat: Seat 12: Dan (10.00)")) << all.utf8_string();
    std::string text = header("Cash Game", "NL Hold'em", "Paris", "", "0.50/1.00") + kCashBody;
    // The line goes in before the winner's line, inside the summary. "12" has no ordinal ending
    // such as "12th", and the error quotes the player, the hand and the line.
    text.insert(text.find("Bob wins main pot"), "Ann finished 12\n");
    all = events(text);
    EXPECT_TRUE(all.Contains("onError('Invalid finish position by player Ann on Hand #H1: Ann finished 12")) << all.utf8_string();
}

TEST_F(BetclicParser, ShortBoardLinesDropTheHand)
{
    std::string text = header("Cash Game", "NL Hold'em", "Paris", "", "0.50/1.00") + kCashBody;
    // 13 is the length of the text replaced. The closing bracket makes the turn line the one
    // match, as the river line goes on with 9s.
    text.replace(text.find("[2c 3c 4c 5d]"), 13, "[5d]");
    const wxString all = events(text);
    EXPECT_TRUE(all.Contains("onError('Invalid board line encountered: *** TURN *** [5d]")) << all.utf8_string();
    // After the error the rest of the hand is still fed, and it must not bring the hand to an end.
    EXPECT_FALSE(all.Contains("onHandEnd(")) << all.utf8_string();
}
