// The Full Tilt parser as tables of text in, parse events out: the hand header (tables,
// stakes, tournaments, sizes, dates), the players section and its automatic blinds, the
// streets, pots announced twice, side pots, hands dealt twice, the winner of a hand
// without winner lines, the repair of a hand without seat lines, and the player lookup.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Sites/FullTilt/FullTiltHandHistory.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace
{
using namespace SiteTestKit;

// The parser of the site the program registers, fed from memory.
Source fullTilt()
{
    // The parser is reached through its site number, so the tests run what the program itself
    // would pick for this site.
    return Source::site(FullTiltHandHistory::SITE_ID, Feed::text);
}

// Builds a header line with the fixed number 123, which the expected events repeat. Stakes and
// game are just the second and third parts between dashes, so a case can swap them by swapping the
// arguments. The default time is a winter evening in Eastern time, five hours behind UTC, so
// 21:13:57 on January 30 is recorded as 02:13:57 on January 31.
std::string header(const std::string& table, const std::string& stakes, const std::string& game = "No Limit Hold'em",
                   const std::string& when = "21:13:57 ET - 2010/01/30")
{
    return "Full Tilt Poker Game #123: " + table + " - " + stakes + " - " + game + " - " + when + "\n";
}

// Three players without a "Seats:" line, so the size of a table whose name doesn't give it stays
// unknown in cash games. Cases that expect other seats write their own lines.
const std::string kSeats = "Seat 1: Ann ($10)\nSeat 2: Bob ($20)\nSeat 3: Cid ($30)\n";
// These posts fit a button on seat 1: seat 2 pays the small blind and seat 3 the big one. They are
// a piece of their own so that a case can leave them out and have the parser supply them.
const std::string kBlinds = "Bob posts the small blind of $0.05\nCid posts the big blind of $0.10\n";
// The button line comes before the first *** line. The automatic blinds depend on this order,
// since without a button line they are placed differently.
const std::string kDeal = "The button is in seat #1\n*** HOLE CARDS ***\nDealt to Ann [Ah Kd]\n";
// Cid's $0.10 is announced twice, as a "wins" line and again in the summary, so each hand ending
// this way also checks that a win is not counted double. The empty line at the end closes the
// hand.
const std::string kFolds = "Ann folds\nBob folds\nUncalled bet of $0.05 returned to Cid\nCid wins the pot ($0.10)\n"
                           "*** SUMMARY ***\nTotal pot $0.10 | Rake $0\nSeat 3: Cid (big blind) collected ($0.10)\n\n";
// A complete hand without its header. Cases put their own header in front, and can place several
// hands in a row.
const std::string kHand = kSeats + kBlinds + kDeal + kFolds;
}

// Tournament tables of unknown size are classed by the players seen (three here: the
// limit is sent again with " (5 max)").
TEST(FullTiltParser, HeaderTables)
{
    // The kinds of event these cases are compared on. Errors and warnings are included so that a
    // header which is read, but with a complaint, does not pass.
    const std::vector<std::string> info = {"onHandInfo", "onError", "onWarning"};
    // No-limit and pot-limit cash games are named by the big blind alone, $0.05/$0.10 becoming
    // "$0.10 NL", while fixed limit and tournaments keep both numbers. The matrix buy-in is
    // divided by five, $5 + $0.50 giving $1.00+$0.10, and match 2 is appended to 244669447 to give
    // 2446694472. When a tournament's information is sent again with " (5 max)", only the first of
    // the two limit texts changes. Unsupported games give a warning, a header with too few parts
    // an error, and neither sends hand information.
    expectEvents(fullTilt(),
                 {
                     {"a six-seat cash table", header("Table Aurora (6 max)", "$0.05/$0.10") + kHand,
                      {"onHandBegin('123', 2010-01-31 02:13:57, 0)",
                       "onHandInfo('Holdem', 'Cash', 'Aurora (6 max)', '$0.10 NL (6 max)', '$0.10 NL (6 max)', '', 6)"},
                      {"onHandBegin", "onHandInfo"},
                      "America/New_York"},
                     {"fixed limit keeps both blinds, .00 dropped", header("Table Oslo", "$1.00/$2.00", "Limit Hold'em") + kHand,
                      {"onHandInfo('Holdem', 'Cash', 'Oslo', '$1/$2', '$1/$2', '', 0)"},
                      info},
                     {"the game before the stakes, NL written out", header("Table Roll (shallow)", "NL Hold'em", "$0.01/$0.02") + kHand,
                      {"onHandInfo('Holdem', 'Cash', 'Roll (shallow)', '$0.02 NL', '$0.02 NL', '', 0)"},
                      info},
                     {"pot-limit omaha hi", header("Table Pam (6 max)", "$5/$10", "Pot Limit Omaha Hi") + kHand,
                      {"onHandInfo('Omaha Hi', 'Cash', 'Pam (6 max)', '$10 PL Hi (6 max)', '$10 PL Hi (6 max)', '', 6)"},
                      info},
                     {"omaha hi/lo", header("Table Pam", "$0.25/$0.50", "Limit Omaha Hi/Lo") + kHand,
                      {"onHandInfo('Omaha Hi/Lo', 'Cash', 'Pam', '$0.25/$0.50 Hi/Lo', '$0.25/$0.50 Hi/Lo', '', 0)"},
                      info},
                     {"play money", header("Table Play Money 1", "10/20") + kHand,
                      {"onHandInfo('Holdem', 'Cash', 'Play Money 1', 'P20 NL', 'P20 NL', '', 0)"},
                      info},
                     {"king of the hill is play money, K written out",
                      header("Table King of the Hill (heads up, deep)", "500K/1000K") + kHand,
                      {"onHandInfo('Holdem', 'Cash', 'King of the Hill (heads up, deep)', 'P1000000 NL (2 max)', "
                       "'P1000000 NL (2 max)', '', 2)"},
                      info},
                     {"a sit-and-go: number and buy-in", header("$10 + $1 Sit & Go (123456), Table 1", "10/20") + kHand,
                      {"onHandInfo('Holdem', 'Tournament', '$10 + $1 Sit & Go (123456), Table 1', '$10+$1|10/20 NL', "
                       "'$10+$1|10/20 NL', '123456', 0)",
                       "onHandInfo('Holdem', 'Tournament', '$10 + $1 Sit & Go (123456), Table 1', '$10+$1|10/20 NL (5 max)', "
                       "'$10+$1|10/20 NL', '123456', 0)"},
                      info},
                     {"a tournament's buy-in taken from the line, K and ante",
                      header("$4 + $0.40 Rush On Demand (233183652), Table 5", "10K/20K Ante 1000") + kHand,
                      {"onHandInfo('Holdem', 'Tournament', '$4 + $0.40 Rush On Demand (233183652), Table 5', "
                       "'$4 + $0.40|10000/20000 NL FAST', '$4 + $0.40|10000/20000 NL FAST', '233183652', 0)",
                       "onHandInfo('Holdem', 'Tournament', '$4 + $0.40 Rush On Demand (233183652), Table 5', "
                       "'$4 + $0.40|10000/20000 NL FAST (5 max)', '$4 + $0.40|10000/20000 NL FAST', '233183652', 0)"},
                      info},
                     {"a matrix match: a fifth of the buy-in and fee, the match after the number",
                      header("$5 + $0.50 Matrix (244669447), Match 2", "15/30") + kHand,
                      {"onHandInfo('Holdem', 'Tournament', '$5 + $0.50 Matrix (244669447), Match 2', "
                       "'$1.00+$0.10|15/30 NL', '$1.00+$0.10|15/30 NL', '2446694472', 0)",
                       "onHandInfo('Holdem', 'Tournament', '$5 + $0.50 Matrix (244669447), Match 2', "
                       "'$1.00+$0.10|15/30 NL (5 max)', '$1.00+$0.10|15/30 NL', '2446694472', 0)"},
                      info},
                     {"millions", header("Big (98765), Table 1", "1.5M/3M") + kHand,
                      {"onHandInfo('Holdem', 'Tournament', 'Big (98765), Table 1', '|1500000/3000000 NL', "
                       "'|1500000/3000000 NL', '98765', 0)",
                       "onHandInfo('Holdem', 'Tournament', 'Big (98765), Table 1', '|1500000/3000000 NL (5 max)', "
                       "'|1500000/3000000 NL', '98765', 0)"},
                      info},
                     {"five-card omaha", header("Table .COM Play 1 (6 max)", "PL 5 Card Omaha Hi", "5/10") + kHand,
                      {"onWarning('{FILE}5 Card Omaha is not supported', false)"},
                      {"onHandInfo", "onWarning"}},
                     {"a draw game", header("Table Oslo", "$1/$2", "Limit 2-7 Triple Draw") + kHand,
                      {"onWarning('Unrecognized game type: Limit 2-7 Triple Draw', false)"},
                      info},
                     {"too few dashes", "Full Tilt Poker Game #9: Table Oslo - $1/$2 - 2010/01/30\n" + kHand,
                      {"onError('Invalid hand history line: Full Tilt Poker Game #9: Table Oslo - $1/$2 - 2010/01/30')"},
                      info},
                     {"a partial hand is left out", "Full Tilt Poker Game #9: Table Oslo - $1/$2 - Limit Hold'em - 21:13:57 ET - 2010/01/30 (partial)\n" + kHand,
                      {"onWarning('Partial hand history skipped: Full Tilt Poker Game #9: Table Oslo - $1/$2 - Limit Hold\\'em - "
                       "21:13:57 ET - 2010/01/30 (partial)', false)"},
                      info},
                 });
}

// The cap is sent as an amount of money worked out from the big blind, with a multiplier that
// depends on the game: 30 x $0.02 = 0.6 for hold'em and 40 x $10 = 400 for omaha.
TEST(FullTiltParser, CapsAndFastFold)
{
    // "Rush" at the start of the table name adds FAST to the limit and sends two ignore events,
    // one for the HUD and one for the seat in the session. "OBSERVED " stands before the usual
    // title, so the header must be recognised behind it; the hand is then marked as not to be
    // imported.
    expectEvents(fullTilt(),
                 {
                     {"a capped game without an amount: 30 big blinds",
                      header("Table SDF (6 max)", "CAP NL Hold'em", "$0.01/$0.02") + kHand,
                      {"onSetCap(0.6)"}},
                     {"a capped omaha: 40 big blinds", header("Table Pam (6 max)", "$5/$10", "Cap Pot Limit Omaha Hi") + kHand,
                      {"onSetCap(400)"}},
                     {"a fast-fold table keeps out of the HUD",
                      header("Table Rush Aurora", "$0.05/$0.10") + kHand,
                      {"onHandInfo('Holdem', 'Cash', 'Rush Aurora', '$0.10 NL FAST', '$0.10 NL FAST', '', 0)",
                       "onIgnoreInHud(true)", "onIgnoreSeatInSession(true)"}},
                     {"an observed hand is read, not imported",
                      "OBSERVED " + header("Table Oslo", "$1/$2", "Limit Hold'em") + kHand,
                      {"onShouldImport(false)"}},
                 });
}

// The zone in the last column is the one the case runs under. Paris and Tokyo are chosen so that a
// time read by the computer's own zone instead of Eastern time would come out wrong.
TEST(FullTiltParser, DatesUnderAPinnedZone)
{
    // In November New York is five hours behind UTC, so the bracket's 11:00:14 ET is 16:00:14. If
    // the 17:00:14 before the bracket were taken as Eastern time, the result would be 22:00:14. In
    // July the difference is four hours, so 21:13:57 becomes 01:13:57 of the next day, not
    // 02:13:57 as in the winter hands.
    expectEvents(fullTilt(),
                 {
                     {"the Eastern bracket wins over the local time",
                      "Full Tilt Poker Game #5: Table Rymer (6 max) - $2/$4 - Pot Limit Omaha Hi - 17:00:14 CET - "
                      "2012/11/06 [11:00:14 ET - 2012/11/06]\n" + kHand,
                      {"onHandBegin('5', 2012-11-06 16:00:14, 0)"},
                      {},
                      "Europe/Paris"},
                     {"a summer ET time is one hour earlier",
                      header("Table Oslo", "$1/$2", "Limit Hold'em", "21:13:57 ET - 2010/07/30") + kHand,
                      {"onHandBegin('123', 2010-07-31 01:13:57, 0)"},
                      {},
                      "Asia/Tokyo"},
                 });
}

// When a hand has no posts, the parser supplies both blinds with the amounts of the header's
// stakes. Who pays depends on what is known by then: with the button on seat 1, Bob on seat 2 is
// the small blind; with no button line before the first *** line, counting starts at Ann on seat
// 1.
TEST(FullTiltParser, PlayersAndBlinds)
{
    // Once both blinds are posted, a further post without a kind is dead money, as with Ann's
    // $0.10. Dan is sitting out on seat 2, so the automatic blinds go to seats 3 and 4, but he
    // stays in the hand because he acts and wins. An empty line is tolerated before the seats and
    // after an "adds" line; directly after the dealt cards it breaks the hand off, with an error
    // and no onHandEnd.
    expectEvents(fullTilt(),
                 {
                     {"posts, the third one dead, amount without a kind",
                      header("Table Oslo", "$0.05/$0.10") + kSeats + kBlinds + "Ann posts $0.10\n" + kDeal + kFolds,
                      {"onBlindPostSmall('Bob', 0.05, 0)", "onBlindPostBig('Cid', 0.1, 0)", "onBlindPostDead('Ann', 0.1)"}},
                     {"automatic blinds from the seat after the button",
                      header("Table Oslo", "$0.05/$0.10") + kSeats + kDeal + kFolds,
                      {"onBlindPostSmall('Bob', 0.05, 0)", "onBlindPostBig('Cid', 0.1, 0)"},
                      {"onBlindPostSmall", "onBlindPostBig", "onBlindPostDead"}},
                     {"automatic blinds from the button at a *** line",
                      header("Table Oslo", "$0.05/$0.10") + kSeats + "*** HOLE CARDS ***\nAnn folds\nBob folds\n"
                      "*** SUMMARY ***\nSeat 3: Cid collected ($0.10)\n\n",
                      {"onBlindPostSmall('Ann', 0.05, 0)", "onBlindPostBig('Bob', 0.1, 0)"},
                      {"onBlindPostSmall", "onBlindPostBig", "onBlindPostDead"}},
                     {"a player sitting out who acts keeps his actions; the automatic blinds pass him over",
                      header("Table Oslo", "$0.05/$0.10") + "Seat 1: Ann ($10)\nSeat 2: Dan ($5), is sitting out\n"
                      "Seat 3: Bob ($20)\nSeat 4: Cid ($30)\n" + kDeal + "Dan calls $0.10\nAnn folds\nBob folds\n"
                      "Cid checks\n*** SUMMARY ***\nSeat 2: Dan collected ($0.25)\n\n",
                      {"onPlayerInfo(1, 'Ann', 10, 0, false, '', 0)", "onPlayerInfo(2, 'Dan', 5, 0, false, '', 0)",
                       "onPlayerInfo(3, 'Bob', 20, 0, false, '', 0)", "onPlayerInfo(4, 'Cid', 30, 0, false, '', 0)",
                       "onBlindPostSmall('Bob', 0.05, 0)", "onBlindPostBig('Cid', 0.1, 0)",
                       "onPreflopAction('Dan', call, 0.1, false, -1)", "onPreflopAction('Ann', fold, 0, false, -1)",
                       "onPreflopAction('Bob', fold, 0, false, -1)", "onPreflopAction('Cid', check, 0, false, -1)",
                       "onWinner('Dan', 0.25, false, false, -1)"}},
                     {"a Seats: line re-sends the hand information with the size",
                      header("Table Oslo", "$0.05/$0.10") + "Seats: 6\n" + kHand,
                      {"onHandInfo('Holdem', 'Cash', 'Oslo', '$0.10 NL', '$0.10 NL', '', 0)",
                       "onHandInfo('Holdem', 'Cash', 'Oslo', '$0.10 NL (6 max)', '$0.10 NL (6 max)', '', 6)"}},
                     {"an empty line before the seats and an adds line keep the hand",
                      header("Table Oslo", "$0.05/$0.10") + "\n" + kSeats + kBlinds + kDeal + "Ann adds $10\n\nAnn folds\n"
                      "Bob folds\n*** SUMMARY ***\nSeat 3: Cid collected ($0.10)\n\n",
                      {"onWinner('Cid', 0.1, false, false, -1)", "onHandEnd(0, 0, false, 0)"},
                      {"onWinner", "onHandEnd", "onError"}},
                     {"an empty line inside a street ends the hand with an error",
                      header("Table Oslo", "$0.05/$0.10") + kSeats + kBlinds + kDeal + "\nAnn folds\n",
                      {"onError('Encountered unexpected end of hand history. (Hand #123)')"},
                      {"onError", "onHandEnd"}},
                     {"a chat line is only a line",
                      header("Table Oslo", "$0.05/$0.10") + kSeats + kBlinds + kDeal + "Ann: nice hand\n" + kFolds,
                      {"onPreflopAction('Ann', fold, 0, false, -1)", "onPreflopAction('Bob', fold, 0, false, -1)"},
                      {"onPreflopAction", "onError"}},
                 });
}

// A win can be announced during the hand and again in the summary, so the parser keeps what each
// player has already been given and sends only the difference.
TEST(FullTiltParser, PotsAndWinners)
{
    // The end of the hand is compared along with the wins, because it carries the total pot and
    // the rake, and an error shows that a hand was broken off.
    const std::vector<std::string> money = {"onWinner", "onHandEnd", "onError"};
    // Ann's side pot of $5 is sent at once; the summary says she won $8 in all, so $3 remains to
    // be sent. With no winner line at all, the player who got the uncalled bet back is sent as
    // winner with the amount 0 and the second flag set. Cards shown on a street and again in the
    // summary are sent both times. A new header after the summary ends the hand normally, but
    // before the summary it costs that hand an error, and the same line must still start the next
    // one.
    expectEvents(fullTilt(),
                 {
                     {"a pot announced twice is counted once", header("Table Oslo", "$0.05/$0.10") + kHand,
                      {"onWinner('Cid', 0.1, false, false, -1)", "onHandEnd(0.1, 0, false, 0)"},
                      money},
                     {"side pots remembered per player",
                      header("Table Oslo", "$0.05/$0.10") + kSeats + kBlinds + kDeal + "Ann raises to $8\nBob folds\nCid calls $7.90\n"
                      "*** FLOP *** [2c 3d 4h]\n*** TURN *** [2c 3d 4h] [5s]\n*** RIVER *** [2c 3d 4h 5s] [6c]\n"
                      "Ann wins side pot #1 ($5)\n*** SUMMARY ***\nTotal pot $16.05 | Rake $0\n"
                      "Seat 1: Ann showed [Ah Kd] and won ($8)\n\n",
                      {"onWinner('Ann', 5, false, false, -1)", "onWinner('Ann', 3, false, false, -1)",
                       "onHandEnd(16.05, 0, false, 0)"},
                      money},
                     {"the uncalled-bet winner of a hand without winners",
                      header("Table Oslo", "$0.05/$0.10") + kSeats + kBlinds + kDeal + "Ann folds\nBob folds\n"
                      "Uncalled bet of $0.05 returned to Cid\n*** SUMMARY ***\nTotal pot $0.10 | Rake $0\n\n",
                      {"onWinner('Cid', 0, false, true, -1)", "onHandEnd(0.1, 0, false, 0)"},
                      money},
                     {"showdowns and mucked cards",
                      header("Table Oslo", "$0.05/$0.10") + kSeats + kBlinds + kDeal + "Ann calls $0.10\nBob folds\nCid checks\n"
                      "*** FLOP *** [2c 3d 4h]\nAnn shows [Ah Kd]\n*** SUMMARY ***\nTotal pot $0.25 | Rake $0\n"
                      "Seat 1: Ann showed [Ah Kd] and won ($0.25)\nSeat 3: Cid mucked [Qs Qd]\n\n",
                      {"onShowdown('Ann', [Ah Kd], false)", "onShowdown('Ann', [Ah Kd], false)",
                       "onShowdown('Cid', [Qs Qd], true)"},
                      {"onShowdown"}},
                     {"a header right after the summary ends the hand and starts the next",
                      header("Table Oslo", "$0.05/$0.10") + kSeats + kBlinds + kDeal + "Ann folds\nBob folds\n"
                      "*** SUMMARY ***\nTotal pot $0.10 | Rake $0\nSeat 1: Ann didn't bet\n" + header("Table Oslo", "$0.05/$0.10") + kHand,
                      {"onHandEnd(0.1, 0, false, 0)", "onWinner('Cid', 0.1, false, false, -1)", "onHandEnd(0.1, 0, false, 0)"},
                      money},
                     {"a header inside a hand is an error and is read again",
                      header("Table Oslo", "$0.05/$0.10") + kSeats + kBlinds + kDeal + "Ann folds\n" + header("Table Oslo", "$0.05/$0.10") + kHand,
                      {"onError('Encountered unexpected end of hand history. (Hand #123)')", "onWinner('Cid', 0.1, false, false, -1)",
                       "onHandEnd(0.1, 0, false, 0)"},
                      money},
                 });
}

// From the turn on, each street and summary comes twice with a number behind its name. The number
// selects the board in the events, counted from 0: "TURN 1" is board 0 and "TURN 2" board 1. The
// flop is shared and sent once.
TEST(FullTiltParser, RunItTwice)
{
    // The money adds up: Ann is all in for $38 and Bob's $34 on top of his $4 blind matches it,
    // which makes $76. Less $2 rake, $74 is left, or $37 for each board. No empty line follows the
    // last seat line, so the hand must also end where the text ends.
    const std::string hand = header("Table Rymer (6 max)", "$2/$4", "Pot Limit Omaha Hi") +
                             "Seat 1: Ann ($38)\nSeat 2: Bob ($263)\n"
                             "Ann posts the small blind of $2\nBob posts the big blind of $4\nThe button is in seat #1\n"
                             "*** HOLE CARDS ***\nAnn raises to $38, and is all in\nBob calls $34\n"
                             "*** FLOP *** [2c As Jh]\nPlayers agree to Run It Twice\n"
                             "*** TURN 1 *** [2c As Jh] [9h]\n*** RIVER 1 *** [2c As Jh 9h] [Kh]\n"
                             "*** TURN 2 *** [2c As Jh] [Th]\n*** RIVER 2 *** [2c As Jh Th] [5d]\n"
                             "*** SHOW DOWN 1 ***\nAnn wins pot 1 ($37) with a flush\nBob wins pot 2 ($37) with a straight\n"
                             "*** SUMMARY ***\nTotal pot $76 | Rake $2\n*** SUMMARY 1 ***\n"
                             "Seat 1: Ann (button) showed [Ah 9c 4h Ac] and won ($37) with a flush\n"
                             "Seat 2: Bob (big blind) showed [6d Jc Kd Qc] and lost\n*** SUMMARY 2 ***\n"
                             "Seat 1: Ann (button) showed [Ah 9c 4h Ac] and lost\n"
                             "Seat 2: Bob (big blind) showed [6d Jc Kd Qc] and won ($37) with a straight\n";
    // Both wins stand in the show down and again in the numbered summaries, yet each is expected
    // once. The hand must not end after the seat lines of the first summary, because Bob's win on
    // the second board is only repeated in the second.
    expectEvents(fullTilt(),
                 {
                     {"both boards and both pots, the hand ending after both sets of seat lines", hand,
                      {"onFlop('2c', 'As', 'Jh', 0)", "onTurn('9h', 0)", "onRiver('Kh', 0)", "onTurn('Th', 1)", "onRiver('5d', 1)",
                       "onWinner('Ann', 37, false, false, -1)", "onWinner('Bob', 37, false, false, -1)",
                       "onHandEnd(76, 2, false, 0)"},
                      {"onFlop", "onTurn", "onRiver", "onWinner", "onHandEnd", "onError"}},
                 });
}

// Player names may contain spaces, so one name can be the beginning of another. A lookup that took
// the first seat that fits would give Bob all of Bob Smith's lines.
TEST(FullTiltParser, PlayerLookupTakesTheLongestName)
{
    // The shorter name sits on the lower seat and comes first in the list, the order in which a
    // first-match lookup goes wrong. The names are mixed on both streets, and the long one also
    // stands at the end of the uncalled-bet line and inside a summary line. The $0.60 won is the
    // two preflop bets of $0.30, without the returned $0.50.
    expectEvents(fullTilt(),
                 {
                     {"Bob on seat 1 does not claim the lines of Bob Smith on seat 5",
                      header("Table Oslo", "$0.05/$0.10") + "Seat 1: Bob ($10)\nSeat 5: Bob Smith ($20)\n"
                      "Bob posts the small blind of $0.05\nBob Smith posts the big blind of $0.10\nThe button is in seat #1\n"
                      "*** HOLE CARDS ***\nBob raises to $0.30\nBob Smith calls $0.20\n*** FLOP *** [2c 3d 4h]\n"
                      "Bob checks\nBob Smith bets $0.50\nBob folds\nUncalled bet of $0.50 returned to Bob Smith\n"
                      "*** SUMMARY ***\nTotal pot $0.60 | Rake $0\nSeat 1: Bob folded on the Flop\n"
                      "Seat 5: Bob Smith collected ($0.60)\n\n",
                      {"onPreflopAction('Bob', raise, 0.3, false, -1)", "onPreflopAction('Bob Smith', call, 0.2, false, -1)",
                       "onFlopAction('Bob', check, 0, false, -1)", "onFlopAction('Bob Smith', bet, 0.5, false, -1)",
                       "onFlopAction('Bob', fold, 0, false, -1)", "onWinner('Bob Smith', 0.6, false, false, -1)"},
                      {"onPreflopAction", "onFlopAction", "onWinner"}},
                 });
}

// Without seat lines the players are unknown while the streets are read. The summary names them
// with their seats and, in brackets, the button and the blinds, so the hand can be rebuilt from
// there.
TEST(FullTiltParser, RepairOfAHandWithoutSeatLines)
{
    // The summary has no stacks, so the players are sent with 0. The blinds take their amounts
    // from the header, and the button follows them. In the second case an empty line comes before
    // any summary, so there is nothing to rebuild from: one error is sent, and no end of hand.
    expectEvents(fullTilt(),
                 {
                     {"seats, blinds and button rebuilt from the summary",
                      header("Table Oslo", "$0.05/$0.10") + "*** HOLE CARDS ***\nDealt to Ann [Ah Kd]\nAnn folds\nBob folds\n"
                      "*** SUMMARY ***\nTotal pot $0.10 | Rake $0\nSeat 1: Ann (button) folded before the Flop\n"
                      "Seat 2: Bob (small blind) folded before the Flop\nSeat 3: Cid (big blind) collected ($0.10)\n\n",
                      {"onPlayerInfo(1, 'Ann', 0, 0, false, '', 0)", "onPlayerInfo(2, 'Bob', 0, 0, false, '', 0)",
                       "onPlayerInfo(3, 'Cid', 0, 0, false, '', 0)", "onBlindPostBig('Cid', 0.1, 0)",
                       "onBlindPostSmall('Bob', 0.05, 0)", "onSeatButton(1)", "onWinner('Cid', 0.1, false, false, -1)", "onHandEnd(0.1, 0, false, 0)"},
                      {"onPlayerInfo", "onSeatButton", "onBlindPostSmall", "onBlindPostBig", "onWinner", "onHandEnd", "onError"}},
                     {"an empty line before any summary cannot be repaired",
                      header("Table Oslo", "$0.05/$0.10") + "*** HOLE CARDS ***\nAnn folds\n\n",
                      {"onError('Unable to fix incomplete hand history. Not enough information available. (Hand #123)')"},
                      {"onError", "onHandEnd"}},
                 });
}

// Several entries of one player in a tournament share its number in the text. The entry is known
// only from the file name, and "E2" is appended to keep the hands of the second entry apart.
TEST(FullTiltParser, MultiEntryNumberFromTheFileName)
{
    // The last column is the file name the text is said to come from. "Entry 2" in it turns 123456
    // into 123456E2 in both sends of the hand information, while the table name keeps the number
    // as written.
    EventCase row{"the entry of the file name joins the number",
                  header("$10 + $1 Sit & Go (123456), Table 1", "10/20") + kHand,
                  {"onHandInfo('Holdem', 'Tournament', '$10 + $1 Sit & Go (123456), Table 1', '$10+$1|10/20 NL', "
                   "'$10+$1|10/20 NL', '123456E2', 0)",
                   "onHandInfo('Holdem', 'Tournament', '$10 + $1 Sit & Go (123456), Table 1', '$10+$1|10/20 NL (5 max)', "
                   "'$10+$1|10/20 NL', '123456E2', 0)"},
                  {"onHandInfo"},
                  "America/New_York",
                  "NLHE-9max-MTT-USD-20-201301.Entry 2 - hands.txt"};
    expectEvents(fullTilt(), {row});
    // The stored hand text carries the entry's number too.
    const std::vector<std::string> recorded = recordCase(fullTilt(), row);
    // Stops here if nothing was recorded, so that an empty record is not mistaken for a header
    // line with the wrong number.
    ASSERT_FALSE(recorded.empty());
    // The header text itself is rewritten, with the entry inside the brackets. The apostrophe is
    // escaped because the recorder writes texts in single quotes.
    EXPECT_NE(std::find(recorded.begin(), recorded.end(),
                        "onLine('Full Tilt Poker Game #123: $10 + $1 Sit & Go (123456E2), Table 1 - 10/20 - No Limit "
                        "Hold\\'em - 21:13:57 ET - 2010/01/30')"),
              recorded.end());
    // Asked of the class, not of a parser object: the time was left by the hands parsed above and
    // outlives the parser. These two checks therefore have to follow the parsing.
    EXPECT_TRUE(FullTiltHandHistory::finalHandTime("123456E2").IsValid());
    // Entry 9 was not parsed, so its time is invalid; the time is kept for each entry and not for
    // the bare tournament number.
    EXPECT_FALSE(FullTiltHandHistory::finalHandTime("123456E9").IsValid());
}

TEST(FullTiltParser, LimitMultipliersAndSupport)
{
    // Each side of the slash is multiplied by itself: 1.5M becomes 1500000 and 3M becomes 3000000.
    // A single number works as well, and a limit without a letter keeps its text, currency sign
    // included.
    EXPECT_EQ(FullTiltHandHistory::adjustLimit("1.5M/3M"), "1500000/3000000");
    EXPECT_EQ(FullTiltHandHistory::adjustLimit("10K/20K"), "10000/20000");
    EXPECT_EQ(FullTiltHandHistory::adjustLimit("2M"), "2000000");
    EXPECT_EQ(FullTiltHandHistory::adjustLimit("$1/$2"), "$1/$2");
    // One parser is used for all the checks below, because supportsHistory also sets the
    // account-history mode and the later checks depend on what the earlier ones left.
    FullTiltHandHistory parser;
    // The title is found on the second line too, so text in front of it does not hide the hand.
    EXPECT_TRUE(parser.supportsHistory("", "x\nFull Tilt Poker Game #1: ..."));
    EXPECT_FALSE(parser.accountHistoryMode());
    EXPECT_TRUE(parser.supportsHistory("", wxString(FullTiltHandHistory::FRENCH_DOMAIN_GAME_TITLE) + "1: ..."));
    EXPECT_TRUE(parser.supportsHistory("", "Player Account History for Ann"));
    EXPECT_TRUE(parser.accountHistoryMode());
    EXPECT_FALSE(parser.supportsHistory("", "PokerStars Hand #1"));
    // Text that is not recognised leaves the mode as the last recognised text set it, here still
    // true.
    EXPECT_TRUE(parser.accountHistoryMode());
}

// In the first case the empty line ends the broken hand, so the header behind it starts a fresh
// one and is not taken for part of the repair. In the second, the summary alone supplies players,
// blinds and winner. The rebuilt hand sends the big blind before the small one, while the ordinary
// hand after it sends them in the order of its lines, so the expected order differs between the
// two.
TEST(FullTiltParser, RepairEndsAtTheEmptyLineBeforeASummary)
{
    // The hand that cannot be repaired costs only itself: the next hand is read whole.
    expectEvents(fullTilt(),
                 {
                     {"the next hand after an unrepairable one",
                      header("Table Oslo", "$0.05/$0.10") + "*** HOLE CARDS ***\nAnn folds\n\n" + header("Table Oslo", "$0.05/$0.10") + kHand,
                      {"onError('Unable to fix incomplete hand history. Not enough information available. (Hand #123)')",
                       "onWinner('Cid', 0.1, false, false, -1)", "onHandEnd(0.1, 0, false, 0)"},
                      {"onError", "onWinner", "onHandEnd"}},
                     {"a hand of only its header and summary",
                      header("Table Oslo", "$0.05/$0.10") + "*** SUMMARY ***\nTotal pot $0.15 | Rake $0\n"
                      "Seat 1: Ann (button) didn't bet (folded)\nSeat 2: Bob (small blind) folded before the Flop\n"
                      "Seat 3: Cid (big blind) collected ($0.15)\n\n" + header("Table Oslo", "$0.05/$0.10") + kHand,
                      {"onBlindPostBig('Cid', 0.1, 0)", "onBlindPostSmall('Bob', 0.05, 0)", "onWinner('Cid', 0.15, false, false, -1)",
                       "onHandEnd(0.15, 0, false, 0)", "onBlindPostSmall('Bob', 0.05, 0)", "onBlindPostBig('Cid', 0.1, 0)",
                       "onWinner('Cid', 0.1, false, false, -1)", "onHandEnd(0.1, 0, false, 0)"},
                      {"onError", "onBlindPostSmall", "onBlindPostBig", "onWinner", "onHandEnd"}},
                 });
}

// A summary that never reaches its places (the old layout has no start line to lead to
// them) ends at the next summary's header or hand header: the hands after it are read.
TEST(FullTiltParser, SummaryWithoutPlacesEndsAtTheNextHeader)
{
    // The empty line after "BuyIn:" does not end the first summary; the next summary's header
    // does, and the hand header ends the second. Each one is closed before the next begins, so
    // begin and end stay paired. "$10/$1" is split into buy-in and fee, and the second summary has
    // no such line, so no buy-in event is expected for it. The final onHandEnd shows that the
    // header which closed the summary was also read as the start of a hand.
    expectEvents(fullTilt(),
                 {
                     {"old-layout summaries, then a hand",
                      "Full Tilt Poker Tournament #123456, $10 + $1 Sit & Go, No Limit Hold'em\nBuyIn: $10/$1\n\n"
                      "Full Tilt Poker Tournament #123457, $10 + $1 Sit & Go, No Limit Hold'em\n\n" +
                          header("Table Oslo", "$0.05/$0.10") + kHand,
                      {"onTnySumBegin('123456', false, false, false, true, false)", "onTnySumBuyin('$10', '$1', false)",
                       "onTnySumEnd()", "onTnySumBegin('123457', false, false, false, true, false)", "onTnySumEnd()",
                       "onHandEnd(0.1, 0, false, 0)"},
                      {"onTnySumBegin", "onTnySumBuyin", "onTnySumEnd", "onHandEnd", "onError"}},
                 });
}
