// The Boss Media parser on its hand text: the header (stakes, tables, tournaments, dates
// and renumbered hand numbers), the seats and the posts reported after the players, the
// actions and the board, the summary's winners and shown cards, and the end of the hand.
#include <gtest/gtest.h>

#include "Database/Lookups/CurrencyManager.h"
#include "Sites/Boss/BossHandHistory.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"

using SiteTestKit::EventCase;

namespace
{
// Shared by body() and by the summary cases that build their own text. The stacks come back as
// plain numbers in onPlayerInfo, 10 for Ann and 20 for Bob.
const char* const kSeats = "Seat 1: Ann ($10.00)\nSeat 2: Bob ($20.00)\n";

// The hand number 123 and the time 21:05:00 are fixed; table, stakes, game and date vary. The time
// counts as local: the June date is expected four hours later, at 01:05 of the next day, and the
// January date five hours later, at 02:05, so a changed date can also change the expected hour.
std::string header(const std::string& table, const std::string& stakes, const std::string& game,
                   const std::string& date = "2009/06/30")
{
    return "GTech G2 Game #123: Table " + table + " - " + stakes + " - " + game + " - 21:05:00 - " + date + "\n";
}

// A whole heads-up hand after the header.
std::string body(const std::string& actions, const std::string& summary)
{
    // The callers end the summary's last line themselves, so the newline added here leaves a blank
    // line after the hand. The actions must also end their own lines, or the summary marker would
    // run on from the last action.
    return std::string(kSeats) + "Ann posts the small blind of $0.50\nBob posts the big blind of $1.00\n" +
           "Ann is the button\n*** HOLE CARDS ***\n" + actions + "*** SUMMARY ***\n" + summary + "\n";
}

SiteTestKit::Source boss()
{
    // The currency table is filled before the source is made, since the text fed to it holds money
    // amounts in its stakes, stacks and pots.
    CurrencyManager::m_inst.init();
    return SiteTestKit::Source::site(BossHandHistory::SITE_ID, SiteTestKit::Feed::text);
}
}

TEST(BossParser, HandHeaders)
{
    const std::string nl = "No Limit Hold'em";
    // The same short hand follows the headers in these rows, so what differs between their events
    // comes from the header. It seats two players, which is where the (2 max) in the second
    // onHandInfo comes from.
    const std::string hand = body("Ann folds\n", "Total pot $1.00 | Rake $0\nBob won ($1.00), mucks\n");
    // Where a row lists onHandInfo it expects it twice: first with the limit as the header gives
    // it, then with the table size added behind, which turns '$1 NL (6 max)' into '$1 NL (6 max)
    // (2 max)'. The field after it keeps the limit without that addition. The renumbered hand is
    // 900000000000000 + 123. The rows for the unread game and the short header carry a fourth list
    // that names onHandBegin, though they expect no such event.
    SiteTestKit::expectEvents(
        boss(),
        {
            {"a cash header of 2009 keeps its number", header("Foo", "$0.50/$1", nl) + hand,
             {"onHandBegin('123', 2009-07-01 01:05:00, 0)", "onHandInfo('Holdem', 'Cash', 'Foo', '$1 NL', '$1 NL', '', 0)",
              "onHandInfo('Holdem', 'Cash', 'Foo', '$1 NL (2 max)', '$1 NL', '', 0)"}},
            {"from 2010 a short cash number is renumbered", header("Foo", "$0.50/$1", nl, "2010/01/01") + hand,
             {"onHandBegin('900000000000123', 2010-01-02 02:05:00, 0)"}},
            {"a tournament without a buy-in in its line",
             header("(4711), Bar [SNG]", "$100/$200", nl) + hand,
             {"onHandInfo('Holdem', 'Tournament', '(4711), Bar [SNG]', '$0+$0|100/200 NL', '$0+$0|100/200 NL', '4711', 0)",
              "onHandInfo('Holdem', 'Tournament', '(4711), Bar [SNG]', '$0+$0|100/200 NL (2 max)', '$0+$0|100/200 NL', '4711', 0)"}},
            {"a short-handed table", header("Fast (6 max)", "$0.50/$1", nl) + hand,
             {"onHandInfo('Holdem', 'Cash', 'Fast (6 max)', '$1 NL (6 max)', '$1 NL (6 max)', '', 0)",
              "onHandInfo('Holdem', 'Cash', 'Fast (6 max)', '$1 NL (6 max) (2 max)', '$1 NL (6 max)', '', 0)"}},
            {"ten seats add nothing", header("Big (10 max)", "$0.50/$1", nl) + hand,
             {"onHandInfo('Holdem', 'Cash', 'Big (10 max)', '$1 NL', '$1 NL', '', 0)",
              "onHandInfo('Holdem', 'Cash', 'Big (10 max)', '$1 NL (2 max)', '$1 NL', '', 0)"}},
            {"fixed limit with leading zeros", header("Foo", "$.25/$.50", "Limit Hold'em") + hand,
             {"onHandInfo('Holdem', 'Cash', 'Foo', '$0.25/$0.50', '$0.25/$0.50', '', 0)",
              "onHandInfo('Holdem', 'Cash', 'Foo', '$0.25/$0.50 (2 max)', '$0.25/$0.50', '', 0)"}},
            {"pot-limit Omaha hi/lo", header("Foo", "$1/$2.00", "Pot Limit Omaha Hi/Lo") + hand,
             {"onHandInfo('Omaha Hi/Lo', 'Cash', 'Foo', '$2 PL Hi/Lo', '$2 PL Hi/Lo', '', 0)",
              "onHandInfo('Omaha Hi/Lo', 'Cash', 'Foo', '$2 PL Hi/Lo (2 max)', '$2 PL Hi/Lo', '', 0)"}},
            {"a game it does not read", header("Foo", "$1/$2", "Limit Five Card Draw") + hand,
             {"onWarning('Unrecognized game type: Limit Five Card Draw', false)"},
             {"onWarning", "onHandBegin"}},
            {"a header short of one field", "GTech G2 Game #5: Table Foo - $1/$2 - No Limit Hold'em - 21:05:00\n" + hand,
             {"onError('Invalid hand history line: GTech G2 Game #5: Table Foo - $1/$2 - No Limit Hold\\'em - "
              "21:05:00')"},
             {"onError", "onHandBegin", "onPlayerInfo"}},
            {"a tournament title line is passed over", "BossMedia Tournament 12\n" + header("Foo", "$0.50/$1", nl) + hand,
             {"onHandBegin('123', 2009-07-01 01:05:00, 0)"}},
        });
}

TEST(BossParser, PostsComeAfterThePlayers)
{
    // One text feeds both checks below. A raise is written as the total for the street and a call
    // as the addition: Bob's blind of 1 and call of 2 meet Ann's 3, and she has 10 - 3 = 7 left
    // for her all-in.
    const std::string text =
        header("Foo", "$0.50/$1", "No Limit Hold'em") +
        body("Dealt to Bob [2c 7d]\nAnn raises $3\nBob calls $2\n*** FLOP *** [Ah Kd 2s]\nBob checks\n"
             "Ann goes all-in with $7\nBob folds\n",
             "Total pot $8 | Rake $0.40\nAnn won ($7.60), mucks\nBob won ($0), mucks\n");
    // The last list names the kinds of event whose order matters here: the players first, then the
    // posts and the button, and onActionBegin once the posts are through.
    SiteTestKit::expectEvents(
        boss(), {{"a heads-up hand",
                  text,
                  {"onPlayerInfo(1, 'Ann', 10, 0, false, '', 0)", "onPlayerInfo(2, 'Bob', 20, 0, false, '', 0)",
                   "onBlindPostSmall('Ann', 0.5, 0)", "onBlindPostBig('Bob', 1, 0)", "onSeatButton(1)",
                   "onActionBegin(0x2840280)"},
                  {"onPlayerInfo", "onBlindPostSmall", "onBlindPostBig", "onSeatButton", "onActionBegin"}}});
    // Bob's cards at the showdown come from the 'Dealt to' line, because his summary line says no
    // more than that he mucks. Amounts are passed on as written (raise 3, call 2), and the 8.4 of
    // onHandEnd is the $8 total plus the $0.40 rake.
    SiteTestKit::expectEvents(
        boss(), {{"actions, board, the hero's mucked cards and the winner at the end",
                  text,
                  {"onDownCards('Bob', [2c 7d], true)", "onPreflopAction('Ann', raise, 3, false, -1)",
                   "onPreflopAction('Bob', call, 2, false, -1)", "onFlop('Ah', 'Kd', '2s', 0)",
                   "onFlopAction('Bob', check, 0, false, -1)", "onFlopAction('Ann', allin, 7, true, -1)",
                   "onFlopAction('Bob', fold, 0, false, -1)", "onShowdown('Bob', [2c 7d], true)",
                   "onWinner('Ann', 7.6, false, false, -1)", "onHandEnd(8.4, 0.4, false, 0)"}}});
}

TEST(BossParser, DeadBlindsStraddlesAndSecondSmallBlinds)
{
    // Three seats, because a dead blind or a second small blind needs a player besides the two
    // regular posters. Each row puts its posts between this text and the end below.
    const std::string start = header("Foo", "$0.50/$1", "No Limit Hold'em") + "Seat 1: Ann ($10.00)\n"
                              "Seat 2: Bob ($20.00)\nSeat 3: Cid ($30.00)\n";
    const std::string end = "Ann is the button\n*** HOLE CARDS ***\nAnn folds\n*** SUMMARY ***\n"
                            "Total pot $2.5 | Rake $0\nBob won ($2.50), mucks\n\n";
    // The four kinds of posting event, named in each row beside its expected events; the other
    // events of the hand are not listed.
    const std::vector<std::string> posts = {"onBlindPostSmall", "onBlindPostBig", "onBlindPostDead", "onStraddle"};
    // With a big blind of $1, a dead blind of $1.50 is 1 live and 0.5 dead, and with no big blind
    // before it the live part is reported as the big blind. A dead blind of $2 is 2 x 1 and
    // becomes a straddle. A second small blind ahead of the big blind is held back: Cid's 0.5
    // comes out as dead money after Bob's post, although his line stands before Bob's.
    SiteTestKit::expectEvents(
        boss(),
        {
            {"a dead blind before any big blind is split",
             start + "Ann posts the small blind of $0.50\nCid posts the dead blind of $1.50\n" + end,
             {"onBlindPostSmall('Ann', 0.5, 0)", "onBlindPostBig('Cid', 1, 0)", "onBlindPostDead('Cid', 0.5)"},
             posts},
            {"a dead blind of twice the big blind is a straddle, after the posts",
             start + "Ann posts the small blind of $0.50\nBob posts the big blind of $1\n"
                     "Cid posts the dead blind of $2\n" + end,
             {"onBlindPostSmall('Ann', 0.5, 0)", "onBlindPostBig('Bob', 1, 0)", "onStraddle('Cid', 2)"},
             posts},
            {"a second small blind before the big blind waits for it",
             start + "Ann posts the small blind of $0.50\nCid posts the small blind of $0.50\n"
                     "Bob posts the big blind of $1\n" + end,
             {"onBlindPostSmall('Ann', 0.5, 0)", "onBlindPostBig('Bob', 1, 0)", "onBlindPostDead('Cid', 0.5)"},
             posts},
        });
}

TEST(BossParser, SummaryLinesAndRakeRemainders)
{
    const std::string cash = header("Foo", "$0.50/$1", "No Limit Hold'em");
    // The number in parentheses makes this a tournament. Stakes and hand text are the same as for
    // the cash game, so the table name alone decides where the remainder goes.
    const std::string tour = header("(4711), Bar", "$0.50/$1", "No Limit Hold'em");
    // The two wins make 0.99 + 0.99 = 1.98 of a $2.00 pot with a stated rake of $0, which leaves
    // 0.02 over.
    const std::string hand = std::string(kSeats) + "Ann posts the small blind of $0.50\nBob posts the big blind of $1.00\n"
                             "Ann is the button\n*** HOLE CARDS ***\nAnn calls $0.50\nBob checks\n*** SUMMARY ***\n"
                             "Total pot $2.00 | Rake $0\nAnn won ($0.99), showed [Ah Kd]\nBob won ($0.99), showed "
                             "[Ac Kc]\n\n";
    // The 0.02 left over becomes the rake of the cash hand. In the tournament the rake stays 0 and
    // Ann, first in the summary, gets 0.99 + 0.02 = 1.01. The third row has no blank line at its
    // end, so it is the entry of the last seat that must close the hand.
    SiteTestKit::expectEvents(
        boss(),
        {
            {"two winners in a cash hand: the remainder is rake", cash + hand,
             {"onShowdown('Ann', [Ah Kd], false)", "onShowdown('Bob', [Ac Kc], false)",
              "onWinner('Ann', 0.99, false, false, -1)", "onWinner('Bob', 0.99, false, false, -1)",
              "onHandEnd(2, 0.02, false, 0)"}},
            {"in a tournament the first winner takes it", tour + hand,
             {"onWinner('Ann', 1.01, false, false, -1)", "onWinner('Bob', 0.99, false, false, -1)",
              "onHandEnd(2, 0, false, 0)"}},
            {"two seat entries on one line, the last seat ends the hand",
             cash + kSeats + "Ann posts the small blind of $0.50\nBob posts the big blind of $1.00\nAnn is the button\n"
                             "*** HOLE CARDS ***\nAnn folds\n*** SUMMARY ***\nTotal pot $1.50 | Rake $0\n"
                             "Seat 1: Ann mucks Seat 2: Bob won ($1.50)\n",
             {"onWinner('Bob', 1.5, false, false, -1)", "onHandEnd(1.5, 0, false, 0)"}},
        });
}

// A line belongs to the player whose whole name begins it: "Player12" in a higher seat is
// not taken for "Player1".
TEST(BossParser, ALongerNameIsNotTakenForItsPrefix)
{
    // Player12's lines also begin with the letters of Player1, who sits in the lower seat. The
    // text tries this on a post, a raise and a win; a match on the bare prefix would hand the $2
    // raise and the $4 pot to Player1.
    const std::string text = header("Foo", "$0.50/$1", "No Limit Hold'em") +
                             "Seat 1: Player1 ($10.00)\nSeat 2: Player12 ($20.00)\n"
                             "Player1 posts the small blind of $0.50\nPlayer12 posts the big blind of $1.00\n"
                             "Player1 is the button\n*** HOLE CARDS ***\nPlayer1 calls $0.50\nPlayer12 raises $2\n"
                             "Player1 folds\n*** SUMMARY ***\nTotal pot $4 | Rake $0\nPlayer12 won ($4), mucks\n\n";
    SiteTestKit::expectEvents(
        boss(), {{"two names, one the start of the other",
                  text,
                  {"onBlindPostSmall('Player1', 0.5, 0)", "onBlindPostBig('Player12', 1, 0)",
                   "onPreflopAction('Player1', call, 0.5, false, -1)",
                   "onPreflopAction('Player12', raise, 2, false, -1)",
                   "onPreflopAction('Player1', fold, 0, false, -1)", "onWinner('Player12', 4, false, false, -1)"}}});
}
