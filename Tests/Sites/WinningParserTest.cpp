// The Winning Poker Network's combined parser as tables of text in, parse events out: the
// recognition of each form from its first lines, the native client text (header, seats,
// posts, actions, summary and hand end), the newer "Hand #" text (header, table, posts,
// actions, uncalled bets, summary), and hands built into records with their money.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Database/Lookups/CurrencyManager.h"
#include "Sites/Winning/YatahayHandHistory.h"
#include "Support/LoggedUserFolder.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace
{
using namespace SiteTestKit;

Source winning()
{
    CurrencyManager::m_inst.init();
    return Source::parser([] { return SmartPointer<HandHistory>(new YatahayHandHistory()); });
}

// A full hand whose money adds up, so that it can be checked to the cent. An action's amount is
// what that action adds: Cid puts in 20 + 26.12 + 253.88 = 300 and Hero 20 + 90 + 190 = 300. With
// the blinds of 5 and 10 that is 615, which equals the pot of 612 plus 2.76 rake plus 0.24 JP fee.
// Change one of these and the rest has to follow.
const std::string kCapped = "Game started at: 2015/4/28 1:1:3\n"
                            "Game ID: 406051551 5/10 Mauilite (PRR) - CAP - 6-Max - 3 (Omaha)\n"
                            "Seat 6 is the button\n"
                            "Seat 1: Ann (1442.50).\n"
                            "Seat 2: Bob (1356.75).\n"
                            "Seat 5: Cid (1000).\n"
                            "Seat 6: Hero (975).\n"
                            "Player Ann has small blind (5)\n"
                            "Player Bob has big blind (10)\n"
                            "Player Ann received a card.\n"
                            "Player Hero received card: [8d]\n"
                            "Player Hero received card: [4s]\n"
                            "Player Hero received card: [10c]\n"
                            "Player Hero received card: [6c]\n"
                            "Player Cid raises (20)\n"
                            "Player Hero calls (20)\n"
                            "Player Ann folds\n"
                            "Player Bob folds\n"
                            "*** FLOP ***: [9s 7c 7h]\n"
                            "Player Cid bets (26.12)\n"
                            "Player Hero raises (90)\n"
                            "Player Cid caps (253.88)\n"
                            "Player Hero calls (190)\n"
                            "*** TURN ***: [9s 7c 7h] [Kh]\n"
                            "*** RIVER ***: [9s 7c 7h Kh] [2h]\n"
                            "Player Hero mucks cards\n"
                            "------ Summary ------\n"
                            "Pot: 612. Rake 2.76. JP fee 0.24\n"
                            "Board: [9s 7c 7h Kh 2h]\n"
                            "Player Ann does not show cards.Bets: 5. Collects: 0. Loses: 5.\n"
                            "Player Bob does not show cards.Bets: 10. Collects: 0. Loses: 10.\n"
                            "*Player Cid shows: Three Of Kind of 7s [Jd 7d Ad 5s]. Bets: 300. Collects: 612. Wins: 312.\n"
                            "Player Hero mucks (does not show: [8d 4s 10c 6c]). Bets: 300. Collects: 0. Loses: 300.\n"
                            "Game ended at: 2015/4/28 1:2:23\n";

// The format state after each line fed to a new parser.
std::vector<int> statesAfter(const std::vector<std::string>& lines, YatahayHandHistory& parser)
{
    // The result has one entry for each line, empty lines included. The parser belongs to the
    // caller, who can go on to ask it for its previous line.
    std::vector<int> states;
    for (const std::string& line : lines)
    {
        parser.nextLine(wxString::FromUTF8(line));
        states.push_back(parser.formatState());
    }
    return states;
}

// Header and table line get their line ends here, while the body has to bring its own. An empty
// body leaves a hand that stops after its table line.
std::string acrHand(const std::string& header, const std::string& table, const std::string& body)
{
    return header + "\n" + table + "\n" + body;
}

// The seats come first in the body, because later lines are matched to seated names. Zed, who has
// no seat, comes out as an empty name further down.
const std::string kAcrSeats = "Seat 1: Ann ($10.00)\nSeat 2: Bob ($10.00)\nSeat 3: Cid ($20.00)\n";
// Bob puts in 0.05 and Cid 0.10; Ann raises to 0.30 and gets 0.20 back, which leaves 0.10.
// Together that is the total pot of 0.25 that Ann wins, with no rake. The empty line at the end
// belongs to the hand: it is what closes it after the summary.
const std::string kAcrFoldedRound = "Bob posts the small blind $0.05\nCid posts the big blind $0.10\n"
                                    "*** HOLE CARDS ***\nDealt to Ann [As Kd]\nAnn raises $0.30 to $0.30\nBob folds\n"
                                    "Cid folds\nUncalled bet ($0.20) returned to Ann\nAnn does not show\n"
                                    "*** SUMMARY ***\nTotal pot $0.25\n"
                                    "Seat 1: Ann did not show and won $0.25\n\n";
}



// State 0 means that the form is not known yet, so the parser tries the next line too, as after
// "hello". The cut-over is strict: a begin time of 04:00:00 stays at 0 and one second later gives
// 9. For a "Game Hand #" line the date decides, 8 after the cut-over and 4 before it or when the
// date cannot be read. A plain "Hand #" line gives 8, and native text gives 3.
TEST(WinningParser, FormStatesFromFirstLines)
{
    // The member states must hold one number for each entry of lines, since the two lists are
    // compared whole.
    struct Row
    {
        const char* what;
        std::vector<std::string> lines;
        std::vector<int> states;
    };
    const std::vector<Row> rows = {
        {"empty lines leave no trace", {"", "", "Game started at: 2016/8/2 10:50:44"}, {0, 0, 3}},
        {"a native player line", {"Player Ann folds"}, {3}},
        {"the hand separator", {"------HAND------"}, {3}},
        {"an Enet record hand", {"Yatahay Network Game #12: Holdem"}, {2}},
        {"the network's name further on", {"x Winning Poker Network Game #12"}, {2}},
        {"the downloaded native form", {"<Game Information>"}, {4}},
        {"a history element", {"xx <Hand History>"}, {4}},
        {"a begin time exactly at the cut-over stays unknown", {"Begin Time: 2019/04/30 04:00:00"}, {0}},
        {"a begin time after the cut-over", {"Begin Time: 2019/04/30 04:00:01"}, {9}},
        {"a newer hand", {"Hand #1 - Holdem(No Limit) - $0.01/$0.02 - 2019/06/28 02:38:17 UTC"}, {8}},
        {"a downloaded hand after the cut-over", {"Game Hand #5 - Tournament #7 - Holdem(No Limit) - Level 1 (10/20)- 2019/07/28 01:00:00 UTC"}, {8}},
        {"a downloaded hand before the cut-over", {"Game Hand #5 - Holdem(No Limit) - Level 1 (10/20)- 2018/07/28 01:00:00 UTC"}, {4}},
        {"a downloaded hand whose date cannot be read", {"Game Hand #5 - Holdem - soon"}, {4}},
        {"a page without a hero name waits", {"<!DOCTYPE html>"}, {0}},
        {"a line of nothing known", {"hello", "Hand #1 - Holdem(No Limit) - $1/$2 - 2019/06/28 02:38:17 UTC"}, {0, 8}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // A new parser for each row, because a form recognised in one row would still be set at
        // the first line of the next.
        YatahayHandHistory parser;
        EXPECT_EQ(statesAfter(row.lines, parser), row.states);
    }
    // Empty lines are not kept as the previous line; the first line of the form is.
    YatahayHandHistory parser;
    statesAfter({"Game started at: 2016/8/2 10:50:44"}, parser);
    EXPECT_EQ(parser.previousLine(), "Game started at: 2016/8/2 10:50:44");
    YatahayHandHistory fresh;
    statesAfter({"", ""}, fresh);
    EXPECT_EQ(fresh.previousLine(), "");
}

TEST(WinningParser, RecognitionMessages)
{
    // Settings of the test's own: no hero name is set.
    TestSupport::LoggedUserFolder user;
    // The same kind of fault weighs differently by form: an unreadable begin time is an error,
    // while an unreadable date in a downloaded hand is a warning, and that line still sets state
    // 4, as the table above shows.
    expectEvents(winning(),
                 {
                     {"an unreadable begin time", "Begin Time: never\n", {"onError('Invalid date specified in hand history')"}},
                     {"an unreadable downloaded date", "Game Hand #5 - Holdem - soon\n",
                      {"onWarning('{FILE}Hand history date invalid: Game Hand #5 - Holdem - soon', false)"}},
                     {"a page without a hero", "<!DOCTYPE html>\n",
                      {"onWarning('{FILE}Html files require a valid hero name. Please check your site configuration.', false)"}},
                 });
}

TEST(WinningParser, SupportTest)
{
    YatahayHandHistory parser;
    EXPECT_TRUE(parser.supportsHistory("a.txt", "Game started at: 2016/8/2"));
    // The summary heading alone is not enough: a line that starts with "*Player" has to follow it.
    // The next check differs by the missing asterisk and is refused.
    EXPECT_TRUE(parser.supportsHistory("a.txt", "x\n------ Summary ------\n*Player Ann shows"));
    EXPECT_FALSE(parser.supportsHistory("a.txt", "x\n------ Summary ------\nPlayer Ann shows"));
    EXPECT_TRUE(parser.supportsHistory("a.txt", "<Game Information>\n"));
    EXPECT_TRUE(parser.supportsHistory("a.txt", "junk\nGame Hand #1 - x"));
    EXPECT_TRUE(parser.supportsHistory("a.txt", "junk\nHand #1 - x"));
    EXPECT_TRUE(parser.supportsHistory("a.txt", "Yatahay Network Game #1"));
    // "Hand #1" occurs here as well, but after another word and with a colon where the network's
    // line has a dash.
    EXPECT_FALSE(parser.supportsHistory("a.txt", "PokerStars Hand #1: Hold'em"));
    // A record file goes by the network its records name, whatever its text holds: Enet's
    // marks the fourth field of its type-2 records with "-" as fourth character.
    EXPECT_FALSE(parser.supportsHistory("a.phh", "2~1~2~abc-def~x~x~x~x\r\nGame started at: "));
    // The fourth field is now "abcdef", with "d" in the place of the dash, and the file is
    // accepted although no hand line stands in its text.
    EXPECT_TRUE(parser.supportsHistory("a.phh", "2~1~2~abcdef~x~x~x~x\r\n"));
}

TEST(WinningParser, ResetRoutesThroughTheCombinedParser)
{
    YatahayHandHistory parser;
    HandHistory& base = parser;
    // A newer hand whose header is refused resets from inside its part: the combined
    // reset returns the form to unknown, so the next line is recognised afresh.
    base.nextLine("Hand #1 - Stud(Fixed Limit) - $0.04/$0.08 - 2019/07/28 16:15:58 UTC");
    EXPECT_EQ(parser.formatState(), 0);
    base.nextLine("Game started at: 2016/8/2 10:50:44");
    EXPECT_EQ(parser.formatState(), 3);
    // Native text keeps its form through a reset.
    base.reset();
    // Form and section are separate states: after the reset the section is 1 while the form stays
    // at 3, so a following native hand needs no new recognition.
    EXPECT_EQ(parser.formatState(), 3);
    EXPECT_EQ(parser.sectionState(), 1);
}

// Header times are local and shifted by the season: 10:50:44 in August becomes 14:50:44, four
// hours later, and 12:00:00 in January becomes 17:00:00, five hours later. The limit is named
// after the second stake, so 0.01/0.02 gives '$0.02 NL'. Omaha is pot limit unless marked NL, and
// PLO in the file name overrules even that mark.
TEST(WinningParser, NativeHeaders)
{
    // Needed by the one row that plays a hand to its end before a second header comes. It shows
    // that the tournament keeps the number made from its first hand: 2016/8/4 11:25:33 gives
    // 160804112533, and the hand at 11:30:00 repeats it.
    const std::string seats = "Seat 1: Ann (10).\nSeat 2: Bob (10).\n";
    // A row holds its name, the text and the expected events, and optionally the names of the
    // events to compare, a further pointer and the file name. The file name can make Omaha pot
    // limit, and it can carry the tournament number after a T, as in "T5731520-G0". A dollar
    // amount in the table name is the buy-in, so "$5 Regular" gives '$5+$0', but "$500 GTD" is the
    // prize pool and leaves the buy-in at $0. Six seats are added to the label; nine are not, and
    // are passed on as 0.
    expectEvents(winning(),
                 {
                     {"a cash hold'em hand", "Game started at: 2016/8/2 10:50:44\nGame ID: 111 0.01/0.02 Gotham (Hold'em)\n",
                      {"onHandBegin('111', 2016-08-02 14:50:44, 0)",
                       "onHandInfo('Holdem', 'Cash', 'Gotham', '$0.02 NL', '$0.02 NL', '', 0)"}},
                     {"pot-limit omaha", "Game started at: 2016/8/2 10:50:44\nGame ID: 111 0.01/0.02 Gotham (Omaha PL)\n",
                      {"onHandInfo('Omaha Hi', 'Cash', 'Gotham', '$0.02 PL Hi', '$0.02 PL Hi', '', 0)"}},
                     {"no-limit omaha", "Game started at: 2016/8/2 10:50:44\nGame ID: 111 0.01/0.02 Gotham (Omaha NL)\n",
                      {"onHandInfo('Omaha Hi', 'Cash', 'Gotham', '$0.02 NL Hi', '$0.02 NL Hi', '', 0)"}},
                     {"PLO in the file name makes omaha pot limit",
                      "Game started at: 2016/8/2 10:50:44\nGame ID: 111 0.01/0.02 Gotham (Omaha NL)\n",
                      {"onHandInfo('Omaha Hi', 'Cash', 'Gotham', '$0.02 PL Hi', '$0.02 PL Hi', '', 0)"},
                      {},
                      nullptr,
                      "PLO-6max-x.txt"},
                     {"hi/lo omaha", "Game started at: 2016/8/2 10:50:44\nGame ID: 111 0.10/0.25 Gotham (Omaha HiLow)\n",
                      {"onHandInfo('Omaha Hi/Lo', 'Cash', 'Gotham', '$0.25 PL Hi/Lo', '$0.25 PL Hi/Lo', '', 0)"}},
                     {"a slash and a digit make play money",
                      "Game started at: 2016/8/2 10:50:44\nGame ID: 111 5/10 Play 1/2 (Hold'em)\n",
                      {"onHandInfo('Holdem', 'Cash', 'Play 1/2', 'P10 NL', 'P10 NL', '', 0)"}},
                     {"a capped table", "Game started at: 2015/4/28 1:1:3\nGame ID: 4 5/10 Maui - CAP - 6-Max (Omaha)\n",
                      {"onHandInfo('Omaha Hi', 'Cash', 'Maui - CAP - 6-Max', '$10 PL Hi CAP', '$10 PL Hi CAP', '', 0)"}},
                     {"a tournament header names its number",
                      "Game started at: 2019/1/1 12:00:00 Tournament#987:\nGame ID: 5 10/20 $5 Regular 6-Max, Table 1 (Hold'em)\n",
                      {"onHandBegin('5', 2019-01-01 17:00:00, 0)", "onTnySumBuyin('$5', '$0', false)",
                       "onHandInfo('Holdem', 'Tournament', '$5 Regular 6-Max, Table 1', '$5+$0|10/20 NL (6 max)', "
                       "'$5+$0|10/20 NL (6 max)', '987', 6)"},
                      {"onHandBegin", "onHandInfo", "onTnySumBuyin"}},
                     {"the tournament number from the file name",
                      "Game started at: 2016/8/4 11:25:33\nGame ID: 6 10/20 $5 Regular 9-Max, Table 1 (Hold'em)\n",
                      {"onHandInfo('Holdem', 'Tournament', '$5 Regular 9-Max, Table 1', '$5+$0|10/20 NL', "
                       "'$5+$0|10/20 NL', '5731520', 0)"},
                      {"onHandInfo"},
                      nullptr,
                      "NLHE-9max-USD-5.00 HH00000000 T5731520-G0-201608.Regular.txt"},
                     {"a guarantee is a prize pool, not a buy-in",
                      "Game started at: 2016/8/4 11:25:33\nGame ID: 6 10/20 $500 GTD, Table 1 (Hold'em)\n",
                      {"onTnySumPrizePool(500)", "onTnySumBuyin('$0', '$0', false)"},
                      {"onTnySumPrizePool", "onTnySumBuyin"},
                      nullptr,
                      "x T42-G0.txt"},
                     {"a tournament without a number takes its first hand's time",
                      "Game started at: 2016/8/4 11:25:33\nGame ID: 6 10/20 Sat: Big, Table 1 (Hold'em)\n" + seats +
                          "Player Ann folds\n------ Summary ------\nPot: 0\nGame ended at: 2016/8/4 11:26:00\n"
                          "Game started at: 2016/8/4 11:30:00\nGame ID: 7 10/20 Sat: Big, Table 1 (Hold'em)\n",
                      {"onHandInfo('Holdem', 'Tournament', 'Sat: Big, Table 1', '10/20 NL', '10/20 NL', '160804112533', 0)",
                       "onHandInfo('Holdem', 'Tournament', 'Sat: Big, Table 1', '10/20 NL', '10/20 NL', '160804112533', 0)"}},
                     {"an unknown game", "Game started at: 2016/8/2 11:17:19\nGame ID: 9 1/2 Leyak (Seven Cards Stud)\n",
                      {"onHandBegin('9', 2016-08-02 15:17:19, 0)", "onError('Unsupported game type (Hand #9)')"}},
                     {"an unknown game marked [1] is passed over",
                      "Game started at: 2016/8/2 11:17:19\nGame ID: 9 1/2 Leyak [1]\n", {}, {"onHandBegin", "onError"}},
                     {"an unreadable start date", "Game started at: soon\n",
                      {"onError('Invalid date specified in hand history')"}},
                 });
}

TEST(WinningParser, AddMaxSeats)
{
    EXPECT_EQ(YatahayHandHistory::addMaxSeats("10/20 NL", "6"), "10/20 NL (6 max)");
    // Nine seats add nothing to the label, while 6 and 2 do; an empty count, below, leaves it
    // alone too.
    EXPECT_EQ(YatahayHandHistory::addMaxSeats("10/20 NL", "9"), "10/20 NL");
    EXPECT_EQ(YatahayHandHistory::addMaxSeats("10/20 NL", "2"), "10/20 NL (2 max)");
    // A label that already names a seat count is returned as it is, even when the count given
    // differs, so a second call cannot add a second suffix.
    EXPECT_EQ(YatahayHandHistory::addMaxSeats("10/20 NL (6 max)", "8"), "10/20 NL (6 max)");
    EXPECT_EQ(YatahayHandHistory::addMaxSeats("10/20 NL", ""), "10/20 NL");
}

TEST(WinningParser, NativeSeatsPostsAndCards)
{
    const std::string head = "Game started at: 2016/8/2 10:50:44\nGame ID: 111 0.01/0.02 Gotham (Hold'em)\n";
    // The button line stands before the seats but onSeatButton comes after them, so the seat
    // number is held until the players are known. Dead bets wait for the cards in the same way,
    // and two card lines give one onDownCards, with 10d read as Td. With stakes 2/4 a big blind of
    // 2 equals the first stake, so the limit is reported again as '$2/$4' in place of '$4 NL'. In
    // the row with nameless lines the seats come as 1, 5, 3; seat 3 breaks the rising order, so
    // its player Cid gets the blind and the fold.
    expectEvents(winning(),
                 {
                     {"the button line comes first, the seats after it",
                      head + "Seat 2 is the button\nSeat 1: Ann (1.50).\nSeat 2: Bob (2).\nPlayer Ann folds\n",
                      {"onPlayerInfo(1, 'Ann', 1.5, 0, false, '', 0)", "onPlayerInfo(2, 'Bob', 2, 0, false, '', 0)",
                       "onSeatButton(2)"}},
                     {"a shorter name seated first is found in a longer one",
                      head + "Seat 1: Al (1).\nSeat 2: Alan (2).\nPlayer Alan has small blind (0.01)\nPlayer Al folds\n",
                      {"onBlindPostSmall('Al', 0.01, 0)"}},
                     {"dead bets are reported once, at the cards",
                      head + "Seat 1: Ann (1).\nSeat 2: Bob (2).\nPlayer Ann posts dead bet (0.01)\n"
                             "Player Ann received card: [Ah]\nPlayer Ann received card: [10d]\nPlayer Bob folds\n",
                      {"onBlindPostDead('Ann', 0.01)", "onDownCards('Ann', [Ah Td], true)"},
                      {"onBlindPostDead", "onDownCards"}},
                     {"a big blind equal to the first stake restates the limit",
                      "Game started at: 2016/8/2 10:50:44\nGame ID: 111 2/4 Gotham (Hold'em)\n"
                      "Seat 1: Ann (10).\nPlayer Ann has big blind (2)\n",
                      {"onHandInfo('Holdem', 'Cash', 'Gotham', '$4 NL', '$4 NL', '', 0)",
                       "onHandInfo('Holdem', 'Cash', 'Gotham', '$2/$4', '$2/$4', '', 0)", "onBlindPostBig('Ann', 2, 0)"},
                      {"onBlindPostBig", "onHandInfo"},
                      nullptr},
                     {"the flags of the betting", head + "Seat 1: Ann (1).\nPlayer Ann folds\n", {"onActionBegin(0x20a)"}},
                     {"a player without a name in his lines is the one seated out of order",
                      head + "Seat 1: Ann (1).\nSeat 5: Bob (2).\nSeat 3: Cid (3).\nPlayer  has big blind (0.02)\n"
                             "Player  folds\n",
                      {"onBlindPostBig('Cid', 0.02, 0)", "onPreflopAction('Cid', fold, 0, false, -1)"}},
                     {"a seat line without parentheses is no seat",
                      head + "Seat 1: Ann\nSeat 2: Bob (2).\n", {"onPlayerInfo(2, 'Bob', 2, 0, false, '', 0)"}},
                 });
}

// A bet before the flop is reported as a raise, and a cap as a raise too, with the amount the line
// prints. The first amount of onHandEnd is pot plus rake, 612 + 2.76 = 614.76, and the JP fee is
// handed over on its own as 0.24. Where the summary prints neither pot nor rake, the 3 equals the
// blinds of 1 and 2, and the 0.1 is what remains after the 2.90 collected.
TEST(WinningParser, NativeActionsSummaryAndHandEnd)
{
    // A native hand ends when "Game ended at" or a new header follows its summary; the time need
    // not be readable. A text that stops inside the summary therefore reports no onHandEnd, and a
    // new header before the summary gives the truncation error for the old hand first and then
    // begins the new one. In the glued row one line holds the last winner and the next header, and
    // must give winner, hand end and hand begin in that order.
    expectEvents(winning(),
                 {
                     {"the capped hand", kCapped,
                      {"onPreflopAction('Cid', raise, 20, false, -1)", "onPreflopAction('Hero', call, 20, false, -1)",
                       "onPreflopAction('Ann', fold, 0, false, -1)", "onPreflopAction('Bob', fold, 0, false, -1)",
                       "onFlop('9s', '7c', '7h', 0)", "onFlopAction('Cid', bet, 26.12, false, -1)",
                       "onFlopAction('Hero', raise, 90, false, -1)", "onFlopAction('Cid', raise, 253.88, false, -1)",
                       "onFlopAction('Hero', call, 190, false, -1)", "onTurn('Kh', 0)", "onRiver('2h', 0)",
                       "onWinner('Cid', 612, false, false, -1)", "onShowdown('Cid', [Jd 7d Ad 5s], false)",
                       "onHandEnd(614.76, 2.76, false, 0.24)"},
                      {"onPreflopAction", "onFlop", "onTurn", "onRiver", "onWinner", "onShowdown", "onHandEnd",
                       "onFlopAction"}},
                     {"a summary without pot or rake takes the collected sum",
                      "Game started at: 2016/8/2 10:50:44\nGame ID: 1 1/2 Gotham (Hold'em)\nSeat 1: Ann (10).\n"
                      "Seat 2: Bob (10).\nPlayer Ann has small blind (1)\nPlayer Bob has big blind (2)\nPlayer Ann folds\n"
                      "------ Summary ------\nPlayer Ann does not show cards.Bets: 1. Collects: 0. Loses: 1.\n"
                      "*Player Bob does not show cards.Bets: 2. Collects: 2.90. Wins: 0.90.\nGame ended at: x\n",
                      {"onWinner('Bob', 2.9, true, false, -1)", "onHandEnd(3, 0.1, true, 0)"}},
                     {"a straddle-less preflop bet reads as a raise; an uncalled bet returns",
                      "Game started at: 2016/8/2 10:50:44\nGame ID: 1 1/2 Gotham (Hold'em)\nSeat 1: Ann (10).\n"
                      "Seat 2: Bob (10).\nPlayer Ann bets (4)\nPlayer Bob folds\nUncalled bet (2) returned to Ann\n",
                      {"onPreflopAction('Ann', raise, 4, false, -1)", "onPreflopAction('Bob', fold, 0, false, -1)",
                       "onUncalledBet('Ann', 2, true)"},
                      {"onPreflopAction", "onUncalledBet"}},
                     {"a native line glued after other text is three lines",
                      "Game started at: 2016/8/2 10:50:44\nGame ID: 1 1/2 Gotham (Hold'em)\nSeat 1: Ann (10).\n"
                      "Player Ann folds\n------ Summary ------\nPot: 3. Rake 0\n"
                      "*Player Ann does not show cards.Bets: 1. Collects: 3. Wins: 2.Game started at: 2016/8/2 11:00:00\n"
                      "Game ID: 2 1/2 Gotham (Hold'em)\n",
                      {"onHandBegin('1', 2016-08-02 14:50:44, 0)", "onWinner('Ann', 3, true, false, -1)",
                       "onHandEnd(3, 0, true, 0)", "onHandBegin('2', 2016-08-02 15:00:00, 0)"},
                      {"onHandBegin", "onHandEnd", "onWinner", "onError"}},
                     {"a new hand before the summary truncates the old one",
                      "Game started at: 2016/8/2 10:50:44\nGame ID: 1 1/2 Gotham (Hold'em)\nSeat 1: Ann (10).\n"
                      "Game started at: 2016/8/2 11:00:00\nGame ID: 2 1/2 Gotham (Hold'em)\n",
                      {"onHandBegin('1', 2016-08-02 14:50:44, 0)", "onError('Truncated hand (Hand #1)')",
                       "onHandBegin('2', 2016-08-02 15:00:00, 0)"},
                      {"onHandBegin", "onHandEnd", "onError"}},
                     {"a summary followed by the end of the file ends no hand",
                      "Game started at: 2016/8/2 10:50:44\nGame ID: 1 1/2 Gotham (Hold'em)\nSeat 1: Ann (10).\n"
                      "Player Ann folds\n------ Summary ------\nPot: 3",
                      {}, {"onHandEnd"}},
                     {"a flop line without three cards",
                      "Game started at: 2016/8/2 10:50:44\nGame ID: 1 1/2 Gotham (Hold'em)\nSeat 1: Ann (10).\n"
                      "Player Ann checks\n*** FLOP ***:\n",
                      {"onError('Flop error (Hand #1)')"}},
                     {"a board printed only in the summary asks for another pass",
                      "Game started at: 2016/8/2 10:50:44\nGame ID: 1 1/2 Gotham (Hold'em)\nSeat 1: Ann (10).\n"
                      "Player Ann checks\n------ Summary ------\nBoard: [2h 3h 4h 5h 6h]\n",
                      {"onSetFlags(0x20a)"}},
                 });
}

// The UTF-16 files of the native client separate every line by an empty one; there the
// summary ends at its "Game ended" line, not at the first empty line.
TEST(WinningParser, BlankSpacedNativeFiles)
{
    std::string spaced;
    // Writes a second newline after each one, so the hand's lines stay the same and an empty line
    // follows each of them.
    for (const char c : kCapped)
    {
        spaced += c;
        if (c == '\n')
            spaced += '\n';
    }
    // The winner and the end must match those of the plain text above. If the first empty line in
    // the summary closed the hand, the pot and the winner would come too late to be read.
    expectEvents(winning(), {{"a blank-spaced hand", spaced,
                              {"onWinner('Cid', 612, false, false, -1)", "onHandEnd(614.76, 2.76, false, 0.24)"}}});
    const Build out = build(winning(), spaced, "PLO-6max-USD-5.00-10.00-201504.capped.txt");
    // Without this check an empty result could pass the next one, as no hand would mean no faults.
    ASSERT_EQ(out.hands.size(), 1u);
    EXPECT_EQ(out.moneyFaults(), std::vector<std::string>());
}

TEST(WinningParser, NewerHeadersAndTables)
{
    // Shared by the Blitz row, the row whose table line cannot be read and the cut hand, so the
    // number 68 appears in the events and errors of all three.
    const std::string blitz = "Hand #68 - Holdem(No Limit) - $0.05/$0.10 - 2019/06/28 02:38:17 UTC";
    // Name, seat count and button stand in the table line, so onHandInfo needs the header and the
    // table line together. The times are printed in UTC and come out unchanged. A Blitz table gets
    // the stakes added to its name. The seat count goes into the label for 6 and 8 but not for 9,
    // though 9 is still passed on as the last value. The file name can add to a tournament:
    // "$5,000 GTD" is put into the header line before "Tournament", and BUYIN-1100 is read in
    // cents, giving $11.00. An empty line right after the seats is an unexpected end.
    expectEvents(
        winning(),
        {
            {"a Blitz table", acrHand(blitz, "Blitz Poker 6-max Seat #1 is the button", kAcrSeats + kAcrFoldedRound),
             {"onHandBegin('68', 2019-06-28 02:38:17, 0x202)",
              "onIgnoreInHud(true)", "onIgnoreSeatInSession(true)",
              "onHandInfo('Holdem', 'Cash', 'Blitz Poker $0.05/$0.10', '$0.10 NL FAST (6 max)', "
              "'$0.10 NL FAST (6 max)', '', 6)",
              "onSeatButton(1)"},
             {"onHandBegin", "onHandInfo", "onSeatButton", "onIgnoreInHud", "onIgnoreSeatInSession"}},
            {"a capped nine-seat table",
             acrHand("Hand #15 - Holdem(No Limit) - $0.01/$0.02 - 2019/11/08 04:43:23 UTC",
                     "Miramar (Cap) 9-max Seat #3 is the button", kAcrSeats),
             {"onHandInfo('Holdem', 'Cash', 'Miramar (Cap)', '$0.02 NL CAP', '$0.02 NL CAP', '', 9)"}},
            {"hi/lo omaha, fixed limit",
             acrHand("Hand #78 - Omaha H/L(Fixed Limit) - $20.00/$40.00 - 2019/07/18 15:13:01 UTC",
                     "St. Lucie 6-max Seat #3 is the button", kAcrSeats),
             {"onHandInfo('Omaha Hi/Lo', 'Cash', 'St. Lucie', '$20.00/$40.00 (6 max)', "
              "'$20.00/$40.00 (6 max)', '', 6)"},
             {},
             nullptr},
            {"a tournament with the guarantee of its file name",
             acrHand("Game Hand #1296 - Tournament #27099516 - Holdem(No Limit) - Level 10 (3000.00/6000.00)- 2022/07/11 01:11:44 UTC",
                     "Table '99' 8-max Seat #3 is the button", kAcrSeats),
             {"onLine('Game Hand #1296 - $5,000 GTD Tournament #27099516 - Holdem(No Limit) - Level 10 "
              "(3000.00/6000.00)- 2022/07/11 01:11:44 UTC')",
              "onHandInfo('Holdem', 'Tournament', 'Table \\'99\\'', '|3000/6000 NL (8 max)', '|3000/6000 NL (8 max)', "
              "'27099516', 8)",
              "onLine('Table \\'99\\' 8-max Seat #3 is the button')", "onLine('Seat 1: Ann ($10.00)')",
              "onLine('Seat 2: Bob ($10.00)')", "onLine('Seat 3: Cid ($20.00)')"},
             {"onHandInfo", "onLine"},
             nullptr,
             "NLHE-8max-NA-0-0-202207.$5,000 GTD.txt"},
            {"a buy-in in the file name",
             acrHand("Game Hand #1 - Tournament #2 - Holdem(No Limit) - Level 1 (10.00/20.00)- 2022/07/11 01:11:44 UTC",
                     "Table '1' 9-max Seat #3 is the button", kAcrSeats),
             {"onHandInfo('Holdem', 'Tournament', 'Table \\'1\\'', '$11.00+$0|10/20 NL', '$11.00+$0|10/20 NL', '2', 9)"},
             {},
             nullptr,
             "x BUYIN-1100.txt"},
            {"a table line without seats",
             acrHand(blitz, "Nowhere", ""),
             {"onError('Invalid table line: Nowhere (Hand #68)')"}},
            {"an unknown game", "Hand #1 - Stud(Fixed Limit) - $0.04/$0.08 - 2019/07/28 16:15:58 UTC\n",
             {"onError('Unrecognized game type: Hand #1 - Stud(Fixed Limit) - $0.04/$0.08 - 2019/07/28 16:15:58 UTC')"}},
            {"an unreadable date", "Hand #1 - Holdem(No Limit) - $0.04/$0.08 - soon\n",
             {"onError('Invalid date specified in hand history')"}},
            {"a cut hand", acrHand(blitz, "Blitz Poker 6-max Seat #1 is the button", kAcrSeats + "\n"),
             {"onError('Encountered unexpected end of hand history. (Hand #68)')"}},
        });
}

TEST(WinningParser, NewerActionsAndSummary)
{
    const std::string header = "Hand #7 - Holdem(No Limit) - $0.05/$0.10 - 2019/06/28 02:38:17 UTC";
    const std::string table = "Austin 6-max Seat #1 is the button";
    // Boards are numbered from 0 in the events: "FLOP 2" gives index 1, and the "Board 2" line in
    // the summary gives the winner after it the same index, while a winner without such a line has
    // -1. A total pot of 1 with 0.05 rake is reported as 1.05, with the 0.02 fee apart. A cap line
    // gives two events, onSetCap and a raise. Cards printed behind a fold are reported as a
    // showdown just before the fold. The words "and is all-in" must not disturb the amount of a
    // blind, which stays 0.05.
    expectEvents(
        winning(),
        {
            {"a raise, an uncalled bet and the winner",
             acrHand(header, table, kAcrSeats + kAcrFoldedRound),
             {"onBlindPostSmall('Bob', 0.05, 0)", "onBlindPostBig('Cid', 0.1, 0)", "onDownCards('Ann', [As Kd], true)",
              "onPreflopAction('Ann', raise, 0.3, false, -1)", "onPreflopAction('Bob', fold, 0, false, -1)",
              "onPreflopAction('Cid', fold, 0, false, -1)", "onUncalledBet('Ann', 0.2, false)",
              "onWinner('Ann', 0.25, true, false, -1)", "onHandEnd(0.25, 0, true, 0)"},
             {"onBlindPostSmall", "onBlindPostBig", "onDownCards", "onPreflopAction", "onUncalledBet", "onWinner",
              "onHandEnd"}},
            {"run boards and their winners",
             acrHand(header, table,
                     kAcrSeats + "*** HOLE CARDS ***\nAnn checks\n*** FLOP *** [2h 3h 4h]\n*** FLOP 2 *** [5c 6c 7c]\n"
                                 "*** TURN *** [2h 3h 4h] [9d]\n*** SUMMARY ***\nTotal pot $1 | Rake $0.05 | JP Fee $0.02\n"
                                 "Board 2 [5c 6c 7c]\nSeat 1: Ann showed [As Kd] and won $0.93 with a flush\n\n"),
             {"onFlop('2h', '3h', '4h', 0)", "onFlop('5c', '6c', '7c', 1)", "onTurn('9d', 0)",
              "onWinner('Ann', 0.93, true, false, 1)", "onHandEnd(1.05, 0.05, true, 0.02)"},
             {"onFlop", "onTurn", "onWinner", "onHandEnd"}},
            {"a cash-out with its fee, a showdown and caps",
             acrHand(header, table,
                     kAcrSeats + "*** HOLE CARDS ***\nAnn caps $2\n*** SHOW DOWN ***\nAnn shows [As Kd] (a pair)\n"
                                 "Bob cashed out the hand for $1.50 | Cash Out Fee $0.02\n"),
             {"onSetCap(2)", "onPreflopAction('Ann', raise, 2, false, -1)", "onShowdown('Ann', [As Kd], false)",
              "onPayout('Bob', 1.5, 0.02)"}},
            {"an all-in blind",
             acrHand(header, table,
                     kAcrSeats + "Bob posts the small blind $0.05 and is all-in\n*** HOLE CARDS ***\n"
                                 "Ann folds [Qs Jd]\n"),
             {"onBlindPostSmall('Bob', 0.05, 0)", "onShowdown('Ann', [Qs Jd], true)",
              "onPreflopAction('Ann', fold, 0, false, -1)"}},
            {"an action of a player not seated",
             acrHand(header, table, kAcrSeats + "*** HOLE CARDS ***\nZed folds\n"),
             {"onPreflopAction('', none, 0, false, -1)"}},
            {"a bomb pot marked in the summary", acrHand(header, table, kAcrSeats + "*** HOLE CARDS ***\n*** SUMMARY ***\nBombPot\n"),
             {"onSetFlags(0x202)"}},
        });
}

TEST(WinningParser, SecondPassFlagsAndUncalledCorrections)
{
    // Ann all-in for her stack of 10; Ben has put in 30, Cid 50; the line returns 60 to Cid.
    const std::string hand =
        "Hand #9 - Holdem(No Limit) - $1/$2 - 2019/06/28 02:38:17 UTC\nDallas 6-max Seat #1 is the button\n"
        "Seat 1: Ann ($10)\nSeat 2: Ben ($30)\nSeat 3: Cid ($110)\n*** HOLE CARDS ***\nAnn bets $10 and is all-in\n"
        "Ben raises $30 to $30 and is all-in\nCid raises $50 to $50\nUncalled bet ($60) returned to Cid\n"
        "*** SUMMARY ***\nTotal pot $50\n\n";
    // One parser has to serve all four feedings, because it remembers that it has met this hand
    // before; a new one for each would begin with the first pass again.
    SmartPointer<HandHistory> parser(new YatahayHandHistory());
    ParseEventRecorder recorder(*parser);
    parser->setFileName("hands.txt");
    feedText(*parser, wxString::FromUTF8(hand));
    // The line returns 60, but 40 is reported: Cid's 50 less the level of 10 set by Ann's stack.
    // The pot agrees, since 10 + 30 + 50 - 40 is the printed total of 50.
    EXPECT_EQ(recorder.eventsNamed("onUncalledBet"), std::vector<wxString>({"onUncalledBet('Cid', 40, true)"}));
    // No line of the text names a winner, so the parser works this event out from the amounts
    // instead of reading it from a summary line.
    EXPECT_EQ(recorder.eventsNamed("onWinner"), std::vector<wxString>({"onWinner('Cid', 20, true, false, -1)"}));
    // The same hand again (the builder turned it down): the next pass's flags.
    recorder.clear();
    feedText(*parser, wxString::FromUTF8(hand));
    EXPECT_EQ(recorder.eventsNamed("onHandBegin"),
              std::vector<wxString>({"onHandBegin('9', 2019-06-28 02:38:17, 0x20a)"}));
    // The third pass corrects by the side pots: 30 and 50 over the level of 10.
    recorder.clear();
    feedText(*parser, wxString::FromUTF8(hand));
    EXPECT_EQ(recorder.eventsNamed("onHandBegin"),
              std::vector<wxString>({"onHandBegin('9', 2019-06-28 02:38:17, 0x1000202)"}));
    EXPECT_EQ(recorder.eventsNamed("onUncalledBet"), std::vector<wxString>({"onUncalledBet('Cid', 40, true)"}));
    recorder.clear();
    feedText(*parser, wxString::FromUTF8(hand));
    EXPECT_EQ(recorder.eventsNamed("onHandBegin"),
              std::vector<wxString>({"onHandBegin('9', 2019-06-28 02:38:17, 0x100000a)"}));
}

TEST(WinningParser, NewerHandsBuildWithTheirMoney)
{
    // The folded round suits a money check because it closes without rake: 0.05 + 0.10 + 0.10 go
    // in and 0.25 comes out.
    const std::string hand = acrHand("Hand #68217077 - Holdem(No Limit) - $0.05/$0.10 - 2019/06/28 02:38:17 UTC",
                                     "Blitz Poker 6-max Seat #1 is the button", kAcrSeats + kAcrFoldedRound);
    const Build out = build(winning(), hand);
    ASSERT_EQ(out.hands.size(), 1u);
    EXPECT_EQ(out.moneyFaults(), std::vector<std::string>());
    // The table line says just "Blitz Poker"; the stakes come from the header, so hands at other
    // stakes are stored under another table name.
    EXPECT_EQ(out.hands[0].table_name, "Blitz Poker $0.05/$0.10");
}

TEST(WinningParser, NewerSeatAndCardHelpers)
{
    // Seats run from 1 to 10. The refused lines show what else is needed: a colon and a space
    // after the number, as "Seat 10:x" fails for the missing space, while the button line and
    // "Seat #1" have no number followed by a colon at all.
    for (const char* yes : {"Seat 1: Ann ($1)", "Seat 9: x", "Seat 10: Bob ($2)"})
        EXPECT_TRUE(AmericasCardroomHandHistory::isSeatLine(yes)) << yes;
    for (const char* no : {"Seat 11: x", "Seat 0: x", "Seat 1 is the button", "Seat #1", "Seat 10:x", "Seat"})
        EXPECT_FALSE(AmericasCardroomHandHistory::isSeatLine(no)) << no;
    // The index is the printed number less one, 2 giving 1 and 4 giving 3; a street without a
    // number is the first board, 0.
    EXPECT_EQ(AmericasCardroomHandHistory::getBoardIndex("*** FLOP 2 *** [2h 3h 4h]"), 1);
    EXPECT_EQ(AmericasCardroomHandHistory::getBoardIndex("*** FLOP 4 *** [2h 3h 4h]"), 3);
    EXPECT_EQ(AmericasCardroomHandHistory::getBoardIndex("*** FLOP *** [2h 3h 4h]"), 0);
    // The first brackets repeat the flop, so just the last group counts: one card, the 7s. Taking
    // both would add the flop's cards a second time.
    EXPECT_EQ(AmericasCardroomHandHistory::extractCards("*** TURN *** [Ah Kd 5c] [7s]").getCount(), 1);
    // "10h" has three characters, and this spoils the whole group: the valid Kd is dropped with
    // it, unlike in native lines, where 10d is read as Td.
    EXPECT_EQ(AmericasCardroomHandHistory::extractCards("Ann shows [10h Kd]").getCount(), 0)
        << "a piece that is not two characters makes no cards";
    EXPECT_EQ(AmericasCardroomHandHistory::extractCards("Dealt to Ann\tAh Kd").getCount(), 2);
}
