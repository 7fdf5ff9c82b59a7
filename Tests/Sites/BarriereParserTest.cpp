// The Barriere parser as tables of text in, parse events out, over fixture hands written
// to the client's grammar: tab-separated headers with stakes, sizes and zone dates, seats
// moved to the preferred seat, posts, actions, walks and the tournament finishing lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Sites/Barriere/BarriereHandHistory.h"
#include "Sites/ProgramSites.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"

namespace
{
using namespace SiteTestKit;

// Registers first, because the source names its site by id. The tables here use the plain text
// feed; the last test takes the source without it.
Source barriere()
{
    ProgramSites::registerAll();
    return Source::site(BarriereHandHistory::SITE_ID, Feed::text);
}

// Builds the tab-separated header line, and a case replaces only the field it is about. The euro
// sign is written as three bytes, and the literal is closed after them on purpose: a hex escape
// takes in each hex digit that follows, so the "0" of "0.02" would otherwise become part of the
// last byte.
std::string cashHeader(const std::string& stakes = "\xE2\x82\xAC" "0.02/\xE2\x82\xAC" "0.05",
                       const std::string& size = "6 Handed Hold'em No Limit",
                       const std::string& date = "2010/06/01 20:00:00 +02:00")
{
    return std::string(BarriereHandHistory::BRAND) + " Game #100: Table Paris\t" + stakes + "\t" + size + "\t" + date +
           "\n";
}

// Bob in seat 2 carries the HERO mark, and the seat rotation starts from him. The header is for
// six seats and only three are taken, which leaves room to move them.
const std::string kSeats = "Seat #1: Ann (\xE2\x82\xAC" "5.00)\nSeat #2: Bob (\xE2\x82\xAC" "5.00) HERO\n"
                           "Seat #3: Cid (\xE2\x82\xAC" "5.00)\n";
// Bob posts last, which matters in the walks: the last blind poster is the one who wins when all
// others fold.
const std::string kPosts = "Ann posts the small blind of \xE2\x82\xAC" "0.02\nBob posts the big blind of \xE2\x82\xAC" "0.05\n";
// There is no collect line, so the winner has to be worked out from the folds. The pot of 0.07 is
// the two blinds, 0.02 + 0.05. The empty line at the end closes the hand.
const std::string kWalk = "*** HOLE CARDS ***\nDealt to Bob [10h Jd]\nCid folds\nAnn folds\n*** SUMMARY ***\n"
                          "Total pots \xE2\x82\xAC" "0.07 | Rake \xE2\x82\xAC" "0\n\n";
}

TEST(BarriereParser, Headers)
{
    // A bare parser is enough for the recognition, which needs no registered site and no feeder.
    BarriereHandHistory parser;
    EXPECT_TRUE(parser.supportsHistory("a.txt", wxString::FromUTF8(cashHeader())));
    EXPECT_FALSE(parser.supportsHistory("a.txt", "PokerStars Hand #1: x"));
    // Names the events a row compares. Others, such as seats and posts, may occur without being
    // listed. With warnings and errors in the filter, a row that expects neither fails when one
    // turns up.
    const std::vector<std::string> info = {"onHandBegin", "onHandInfo", "onWarning", "onError"};
    // Each row holds a title, the text, the expected events and the filter. In the first, 20:00 at
    // +02:00 becomes 18:00, and the limit is named by the big blind, 0.05, with the six seats.
    // Play chips get their mark in front, so "2.00 SP" reads "SP2". A zone that cannot be read
    // gives an error and no hand begin, while old hands and unknown games give a warning; the game
    // in that warning is in lower case.
    expectEvents(barriere(),
                 {
                     {"euro no limit at six seats, the time in its zone", cashHeader() + kSeats + kPosts + kWalk,
                      {"onHandBegin('100', 2010-06-01 18:00:00, 0)",
                       "onHandInfo('Holdem', 'Cash', 'Paris', '\xE2\x82\xAC" "0.05 NL (6 max)', '\xE2\x82\xAC"
                       "0.05 NL (6 max)', '', 6)"},
                      info},
                     {"play chips", cashHeader("1.00 SP/2.00 SP") + kSeats + kPosts + kWalk,
                      {"onHandInfo('Holdem', 'Cash', 'Paris', 'SP2 NL (6 max)', 'SP2 NL (6 max)', '', 6)"},
                      {"onHandInfo"}},
                     {"hi-lo omaha", cashHeader("\xE2\x82\xAC" "0.02/\xE2\x82\xAC" "0.05", "6 Handed Omaha Hi Lo Pot Limit") +
                                         kSeats + kPosts + kWalk,
                      {"onHandInfo('Omaha Hi/Lo', 'Cash', 'Paris', '\xE2\x82\xAC" "0.05 PL Hi/Lo (6 max)', '\xE2\x82\xAC"
                       "0.05 PL Hi/Lo (6 max)', '', 6)"},
                      {"onHandInfo"}},
                     {"a zone the date reader refuses",
                      cashHeader("\xE2\x82\xAC" "0.02/\xE2\x82\xAC" "0.05", "6 Handed Hold'em No Limit",
                                 "2010/06/01 20:00:00 Mars") + kSeats,
                      {"onError('Invalid date specified in hand history')"}, info},
                     {"old hands without tab fields", std::string(BarriereHandHistory::BRAND) + " Game #9: old form\n",
                      {"onWarning('{FILE}Old hands are not supported', false)"}, info},
                     {"a game neither hold'em nor omaha",
                      cashHeader("\xE2\x82\xAC" "0.02/\xE2\x82\xAC" "0.05", "6 Handed Razz Limit") + kSeats,
                      {"onWarning('Unrecognized game type: razz limit', false)"}, info},
                     {"an error line", "Error: the client lost this hand\n",
                      {"onError('the client lost this hand')"}, info},
                 });
}

TEST(BarriereParser, SeatsRotationAndWalks)
{
    // onError is in the filter although the seat rows expect none, so an error in a hand that
    // should parse makes its row fail.
    const std::vector<std::string> seats = {"onPlayerInfo", "onSeatButton", "onWinner", "onHandEnd", "onError"};
    // The hero's move is applied to all seats, round the table. In the first row he goes from 2 to
    // 4, so Ann goes from 1 to 3, Cid from 3 to 5 and the button from 1 to 3. In the second he
    // goes from 2 to 6, the table size; Cid in seat 6 would land on 10 and wraps to 10 - 6 = 4. A
    // walk reports its winner with amount 0. Once somebody has called, the last blind poster is no
    // longer taken as winner, and a missing collect line is an error.
    expectEvents(barriere(),
                 {
                     {"the hero in seat 2 shown in the preferred seat 4; a walk is won by the last blind poster",
                      cashHeader() + kSeats + "Preferred seat is #4\nThe button is in seat #1\n" + kPosts + kWalk,
                      {"onSeatButton(3)", "onPlayerInfo(3, 'Ann', 5, 0, false, '', 0)",
                       "onPlayerInfo(4, 'Bob', 5, 0, false, '', 0)", "onPlayerInfo(5, 'Cid', 5, 0, false, '', 0)",
                       "onWinner('Bob', 0, false, false, -1)", "onHandEnd(0.07, 0, true, 0)"},
                      seats},
                     {"without a preferred seat line the hero sits in the table's last seat",
                      cashHeader() + "Seat #2: Bob (\xE2\x82\xAC" "5.00) HERO\nSeat #6: Cid (\xE2\x82\xAC" "5.00)\n" +
                          "Cid posts the small blind of \xE2\x82\xAC" "0.02\nBob posts the big blind of \xE2\x82\xAC"
                          "0.05\n*** HOLE CARDS ***\nCid folds\n*** SUMMARY ***\n\n",
                      {"onPlayerInfo(6, 'Bob', 5, 0, false, '', 0)", "onPlayerInfo(4, 'Cid', 5, 0, false, '', 0)",
                       "onWinner('Bob', 0, false, false, -1)", "onHandEnd(0, 0, true, 0)"},
                      seats},
                     {"a call and no collect line: no winner",
                      cashHeader() + kSeats + kPosts + "*** HOLE CARDS ***\nCid calls \xE2\x82\xAC" "0.05\n"
                                                       "*** SUMMARY ***\n\n",
                      {"onError('Encountered unexpected end of hand history (no winner defined). (Hand #100)')"},
                      {"onWinner", "onHandEnd", "onError"}},
                     {"a seat beyond ten", cashHeader() + "Seat #11: Ann (\xE2\x82\xAC" "5.00)\n",
                      {"onError('Invalid seat number: Seat #11: Ann (\xE2\x82\xAC" "5.00) (Hand #100)')"},
                      {"onPlayerInfo", "onError"}},
                     {"a header with no seat", cashHeader() + "\n",
                      {"onError('Encountered unexpected end of hand history. (Hand #100)')"}, {"onError"}},
                 });
}

// Money, cards and collects are compared in the order the parser sends them, so a step that moves
// to another point of the hand fails here even when its values are right.
TEST(BarriereParser, PostsActionsAndSummaries)
{
    // Blinds go by their order and not by their wording: Ann's is the small one, Bob's the big
    // one, and Cid's "small blind" is third and so dead. His ante before them does not shift the
    // count. In the second row Ann's disconnection becomes a call of 0, and cards shown as "xx"
    // become an action of kind none, not a showdown. The ten is rewritten from "10h" to "Th", and
    // a mucked hand is a showdown with its last flag set.
    expectEvents(barriere(),
                 {
                     {"the third post is dead, antes do not count",
                      cashHeader() + kSeats + "Cid posts the ante of \xE2\x82\xAC" "0.01\n" + kPosts +
                          "Cid posts the small blind of \xE2\x82\xAC" "0.02\n" + kWalk,
                      {"onAntePost('Cid', 0.01)", "onBlindPostSmall('Ann', 0.02, 0)", "onBlindPostBig('Bob', 0.05, 0)",
                       "onBlindPostDead('Cid', 0.02)"},
                      {"onAntePost", "onBlindPostSmall", "onBlindPostBig", "onBlindPostDead"}},
                     {"actions, cards, a disconnection, an uncalled bet and collects",
                      cashHeader() + kSeats + kPosts +
                          "*** HOLE CARDS ***\nCid raises \xE2\x82\xAC" "0.20 and is all-in\nAnn has disconnected\n"
                          "Bob calls \xE2\x82\xAC" "0.15\n*** FLOP *** [2c 3d 10h]\nBob shows [xx xx]\n"
                          "Bob shows [10h Jd]\nUncalled bet of \xE2\x82\xAC" "1.00 returned to Bob\n"
                          "*** SUMMARY ***\nTotal pots \xE2\x82\xAC" "0.62 | Rake \xE2\x82\xAC" "0.02\n"
                          "Cid collects \xE2\x82\xAC" "0.60\nBob mucked [Ah Kd]\n\n",
                      {"onPreflopAction('Cid', raise, 0.2, true, -1)", "onPreflopAction('Ann', call, 0, false, -1)",
                       "onPreflopAction('Bob', call, 0.15, false, -1)", "onFlop('2c', '3d', 'Th', 0)",
                       "onFlopAction('Bob', none, 0, false, -1)", "onShowdown('Bob', [Th Jd], false)",
                       "onUncalledBet('Bob', 1, false)", "onWinner('Cid', 0.6, false, false, -1)",
                       "onShowdown('Bob', [Ah Kd], true)", "onHandEnd(0.62, 0.02, true, 0)"},
                      {"onPreflopAction", "onFlop", "onFlopAction", "onShowdown", "onUncalledBet", "onWinner",
                       "onHandEnd", "onError"}},
                     {"a flop of two cards", cashHeader() + kSeats + kPosts + "*** HOLE CARDS ***\n*** FLOP *** [2c 3d]\n",
                      {"onError('Invalid flop line encountered: *** FLOP *** [2c 3d] (Hand #100)')"}, {"onError"}},
                 });
}

TEST(BarriereParser, TournamentsAndFinishingLines)
{
    // A tournament header has more tab fields than a cash one: blinds, level, table and buy-in
    // stand between the number and the table size. The number 555 and "Table 3" together make the
    // table name "555 - Table 3", and the zone is a word, GMT, not an offset.
    const std::string header = std::string(BarriereHandHistory::BRAND) +
                               " Game #200: Tournament #555\t100/200\tlevel 3\tTable 3\tBuy-in: \xE2\x82\xAC"
                               "10+\xE2\x82\xAC" "1\t9 Handed Hold'em No Limit\t2010/06/01 20:00:00 GMT\n";
    // Ends with an empty line, so the hand is complete before the finishing line that a case may
    // add after it.
    const std::string hand = header + "Seat #1: Ann (1500)\nSeat #2: Bob (1500)\nAnn posts the small blind of 100\n"
                                      "Bob posts the big blind of 200\n*** HOLE CARDS ***\nAnn folds\n*** SUMMARY ***\n\n";
    // Carries no tournament number of its own. What it belongs to can only come from the hand read
    // before it.
    const std::string finished = "Bob finished the tournament in 2nd place and won a ticket of \xE2\x82\xAC" "10\n";
    const std::vector<std::string> events = {"onHandInfo", "onTnySumBegin", "onHandLimit", "onTnySumPlace",
                                             "onTnySumEnd"};
    // The summary borrows the details of the hand before it, which is why the same onHandInfo is
    // expected twice, once for the hand and once inside the summary. Place 2 and the ticket of 10
    // come from the finishing line. After a cash hand there is no tournament to attach it to, so
    // the second row expects no summary event at all.
    expectEvents(barriere(),
                 {
                     {"a finishing line after a tournament hand is a one-place summary with its ticket", hand + finished,
                      {"onHandInfo('Holdem', 'Tournament', '555 - Table 3', 'P100/200|\xE2\x82\xAC" "10+\xE2\x82\xAC"
                       "1 NL', 'P100/200|\xE2\x82\xAC" "10+\xE2\x82\xAC" "1 NL', '555', 9)",
                       "onTnySumBegin('555', false, true, true, true, false)",
                       "onHandInfo('Holdem', 'Tournament', '555 - Table 3', 'P100/200|\xE2\x82\xAC" "10+\xE2\x82\xAC"
                       "1 NL', 'P100/200|\xE2\x82\xAC" "10+\xE2\x82\xAC" "1 NL', '555', 9)",
                       "onTnySumPlace('Bob', 2, 10, true, 0, false)", "onTnySumEnd()"},
                      {"onHandInfo", "onTnySumBegin", "onTnySumPlace", "onTnySumEnd"}},
                     {"the same line after a cash hand is not read", cashHeader() + kSeats + kPosts + kWalk + finished,
                      {}, {"onTnySumBegin", "onTnySumPlace"}},
                 });
}

// A hand as the client writes it while playing reaches the builder whole, its money
// balanced, through the site's own feeder.
TEST(BarriereParser, AHandPlayedNowIsBuiltWhole)
{
    // Formatted in UTC to match the " +00:00" added in the text, so the moment is right in
    // whatever zone the test runs.
    const std::string when = wxDateTime::Now().Format("%Y/%m/%d %H:%M:%S", wxDateTime::UTC).utf8_string();
    // The pot is 0.04 and not the 0.07 posted: Ann's 0.02 matches only 0.02 of Bob's 0.05, and the
    // other 0.03 is his own again. No line in the text says so, and the money check below has to
    // come out even all the same. Unlike the walks above, this one has a collect line.
    const std::string text = std::string(BarriereHandHistory::BRAND) + " Game #940001: Table Paris\t$0.02/$0.05\t"
                             "6 Handed Hold'em No Limit\t" + when + " +00:00\n"
                             "Seat #1: Ann ($5)\nSeat #2: Bob ($5)\nSeat #3: Cid ($5)\nThe button is in seat #3\n"
                             "Ann posts the small blind of $0.02\nBob posts the big blind of $0.05\n*** HOLE CARDS ***\n"
                             "Dealt to Bob [Ah Kd]\nCid folds\nAnn folds\n*** SUMMARY ***\nTotal pots $0.04 | Rake $0\n"
                             "Bob collects $0.04\n\n\n";
    // Needed here because the source is made directly and not through barriere().
    ProgramSites::registerAll();
    const Build built = build(Source::site(BarriereHandHistory::SITE_ID), text, "Paris.txt");
    // The errors may be empty although no hand was built. The feed error is printed then, so that
    // the first element of an empty list is not read.
    ASSERT_EQ(built.hands.size(), 1u) << (built.errors.empty() ? built.feedError : built.errors[0].text);
    EXPECT_TRUE(built.moneyFaults().empty());
    // The message after the check is only evaluated when the check fails, that is when there is at
    // least one warning, so reading the first one is in range.
    EXPECT_TRUE(built.warnings.empty()) << built.warnings[0].text;
}
