// A GGPoker hand from its seats to its end: seats, stacks and bounties, blinds, antes,
// straddles and dead blinds, the streets with their boards, actions and cash-outs, and the
// summary's winners, pots, shown cards and end of hand. Each row is one case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GGPokerTestSupport.h"

namespace
{
using namespace SiteTestKit;
using GGPokerTest::cashHand;
using GGPokerTest::cashStart;
using GGPokerTest::ggSource;

// The blinds in the header are the stake that posts, first calls and first raises are checked
// against, so a row that posts other amounts expects an error. Noon in the header is 16:00 UTC in
// the expected events. Rows that need another table name or hand number write out their own
// header.
const std::string kCashHeader = "Poker Hand #RC3001: Hold'em No Limit ($0.01/$0.02) - 2023/05/01 12:00:00\n"
                                "Table 'NLHWhite2' 6-max Seat #1 is the button\n";
// The level 10/20 takes the role the stake has in a cash game, and #600 is the tournament number
// reported with the hand. With an ante, the limit text made from this header is reported a second
// time as "10/20 Ante 5".
const std::string kTourneyHeader =
    "Poker Hand #TM3001: Tournament #600, $9+$1 Hold'em No Limit - Level1 (10/20) - 2023/05/01 12:00:00\n"
    "Table '5' 6-max Seat #1 is the button\n";

// A summary that ends a hand of two seats at once.
std::string foldedEnd(const std::string& pot = "30")
{
    // The players are fixed as A and B, so a row that uses this must seat them under those names.
    // The same text serves as total and as collected amount, which agree because the rake is 0.
    // The empty line at the end closes the hand; without it the next header would be read while
    // this hand is still open.
    return "*** SUMMARY ***\nTotal pot " + pot + " | Rake 0 | Jackpot 0 | Bingo 0\n"
           "Seat 1: A collected (" + pot + ")\nSeat 2: B folded before Flop\n\n";
}

// Two header lines are enough, because the rows look at the begin event of this hand. Its flags
// are where the outcome of the hand before shows up, so the text must directly follow a hand that
// has ended.
std::string nextTourneyHand()
{
    return "Poker Hand #TM3002: Tournament #600, $9+$1 Hold'em No Limit - Level1 (10/20) - 2023/05/01 12:01:00\n"
           "Table '5' 6-max Seat #2 is the button\n\n";
}

// The first two rows post the same 10 and 20 from a stack of 20 and differ in order alone. With
// the blind first, the ante replaces it and 10 counts as committed. With the ante first, the blind
// adds up to 30, more than the stack, and the flags of the next hand gain 0x400000000. In the rows
// about a wrong blind the check comes before the event: a small blind of 0.02 against 0.01 leaves
// no blind event, while a wrong big blind leaves the small one already reported. Neither hand
// reaches its action.
std::vector<EventCase> seatRows()
{
    // What a post means depends on the posts before it. "Third" after both blinds is a straddle;
    // as the first post it is dead, and B's big blind after it is dead too. An unknown post of
    // 0.04 is twice 0.02 and so a straddle, 0.03 is dead and 0 gives no event. Straddles are held
    // back: D's dead blind is reported before C's earlier straddle, and of 0.04 and 0.08 by one
    // player just the second is reported. On the stealth table even Hero carries the anonymous
    // mark that he lacks on a plain one.
    return {
        {"an ante replaces the blind committed before it",
         kTourneyHeader + "Seat 1: A (20 in chips)\nSeat 2: B (100 in chips)\nA: posts big blind 20\nA: posts the ante 10\n"
                          "*** HOLE CARDS ***\nB: folds\n" + foldedEnd() + nextTourneyHand(),
         {"onHandBegin('TM3001', 2023-05-01 16:00:00, 0x100000200)", "onAntePost('A', 10)",
          "onHandBegin('TM3002', 2023-05-01 16:01:00, 0x2100000200)"},
         {"onAntePost", "onHandBegin"}},
        {"a blind after the ante adds to it (and then exceeds the stack)",
         kTourneyHeader + "Seat 1: A (20 in chips)\nSeat 2: B (100 in chips)\nA: posts the ante 10\nA: posts big blind 20\n"
                          "*** HOLE CARDS ***\nB: folds\n" + foldedEnd() + nextTourneyHand(),
         {"onHandBegin('TM3001', 2023-05-01 16:00:00, 0x100000200)",
          "onHandBegin('TM3002', 2023-05-01 16:01:00, 0x2500000200)"},
         {"onHandBegin"}},
        {"the ante is written into the limit",
         kTourneyHeader + "Seat 1: A (2000 in chips)\nSeat 2: B (1000 in chips)\nA: posts the ante 5\nB: posts the ante 5\n"
                          "A: posts small blind 10\nB: posts big blind 20\n*** HOLE CARDS ***\n",
         {"onHandInfo('Holdem', 'Tournament', '5', '$9+$1|10/20 NL (6 max)', '$9+$1|10/20 NL (6 max)', '600', 6)",
          "onHandInfo('Holdem', 'Tournament', '5', '$9+$1|10/20 Ante 5 NL (6 max)', '$9+$1|10/20 Ante 5 NL (6 max)', '600', 6)",
          "onActionBegin(0x100000200)"},
         {"onHandInfo", "onActionBegin"}},
        {"\"third\" is a straddle from the third post on",
         kCashHeader + "Seat 1: A ($2 in chips)\nSeat 2: B ($2 in chips)\nSeat 3: C ($2 in chips)\n"
                       "A: posts small blind $0.01\nB: posts big blind $0.02\nC: posts third blind $0.04\n*** HOLE CARDS ***\n",
         {"onStraddle('C', 0.04)", "onActionBegin(0x100000200)"}, {"onStraddle", "onBlindPostDead", "onActionBegin"}},
        {"\"third\" as a first post is a dead blind",
         kCashHeader + "Seat 1: A ($2 in chips)\nSeat 2: B ($2 in chips)\nSeat 3: C ($2 in chips)\n"
                       "C: posts third blind $0.04\nA: posts small blind $0.01\nB: posts big blind $0.02\n*** HOLE CARDS ***\n",
         {"onBlindPostDead('C', 0.04)", "onBlindPostSmall('A', 0.01, 0)", "onBlindPostDead('B', 0.02)"},
         {"onStraddle", "onBlindPostDead", "onBlindPostSmall", "onBlindPostBig"}},
        {"an unknown post of twice the big blind is a straddle, others dead, nothing ignored",
         kCashHeader + "Seat 1: A ($2 in chips)\nSeat 2: B ($2 in chips)\nSeat 3: C ($2 in chips)\nSeat 4: D ($2 in chips)\n"
                       "A: posts small blind $0.01\nB: posts big blind $0.02\nC: unknown $0.04\nD: unknown $0.03\n"
                       "A: unknown $0\n*** HOLE CARDS ***\n",
         {"onBlindPostDead('D', 0.03)", "onStraddle('C', 0.04)"}, {"onStraddle", "onBlindPostDead"}},
        {"a double straddle is one straddle of the second amount",
         kCashHeader + "Seat 1: A ($2 in chips)\nSeat 2: B ($2 in chips)\nSeat 3: C ($2 in chips)\n"
                       "A: posts small blind $0.01\nB: posts big blind $0.02\nC: posts straddle $0.04\nC: posts straddle $0.08\n"
                       "*** HOLE CARDS ***\n",
         {"onStraddle('C', 0.08)"}},
        {"a seat out of hand is no player but its bounty marks the table",
         kTourneyHeader + "Seat 1: A (2000 in chips, $5 bounty)\nSeat 2: B (out of hand 1000 in chips, $5 bounty)\n",
         {"onPlayerInfo(1, 'A', 2000, 0, true, '', 5)", "onTnySumTableTypeInfo(0, 9, 'N', 'b')"},
         {"onPlayerInfo", "onTnySumTableTypeInfo"}},
        {"a stealth table names the player by the last parentheses",
         "Poker Hand #RC3002: Hold'em No Limit ($0.01/$0.02) - 2023/05/01 12:00:00\n"
         "Table 'NLHWhite2' 6-max (Stealth) Seat #1 is the button\n"
         "Seat 1: Lucky Green Frog (Player7) ($2 in chips)\nSeat 2: Hero ($2 in chips)\nSeat 3: Solo ($2 in chips)\n",
         {"onPlayerInfo(1, 'Player7', 2, 0, true, '', 0)", "onPlayerInfo(2, 'Hero', 2, 0, true, '', 0)",
          "onPlayerInfo(3, 'Solo', 2, 0, true, '', 0)"}},
        {"the hero of a plain table is not anonymous",
         kCashHeader + "Seat 1: Hero ($2 in chips)\nSeat 5: hero2 ($1,234.50 in chips)\n",
         {"onPlayerInfo(1, 'Hero', 2, 0, false, '', 0)", "onPlayerInfo(5, 'hero2', 1234.5, 0, true, '', 0)"}},
        {"a small blind that is not the stake ends the hand",
         kCashHeader + "Seat 1: A ($2 in chips)\nSeat 2: B ($2 in chips)\nA: posts small blind $0.02\nB: posts big blind $0.02\n"
                       "*** HOLE CARDS ***\n",
         {"onError('Invalid blind amounts (stake:0.01 vs small:0.02) - Hand#RC3001')"},
         {"onError", "onBlindPostSmall", "onBlindPostBig", "onActionBegin"}},
        {"a big blind that is not the stake ends the hand",
         kCashHeader + "Seat 1: A ($2 in chips)\nSeat 2: B ($2 in chips)\nA: posts small blind $0.01\nB: posts big blind $0.05\n"
                       "*** HOLE CARDS ***\n",
         {"onBlindPostSmall('A', 0.01, 0)", "onError('Invalid blind amounts (stake:0.02 vs big:0.05) - Hand#RC3001')"},
         {"onError", "onBlindPostSmall", "onBlindPostBig", "onActionBegin"}},
        {"a cash drop starts the pot, an add-on is reported",
         kTourneyHeader + "Seat 1: A (2000 in chips)\nCash Drop to Pot : total 50 \nA takes the add-on and receives 5000 chips for $5\n",
         {"onStartingPot(50)", "onTnySumAddons('A', 1, 5, 0)"}},
        {"a fast-fold table is left out of the HUD and sessions", cashHand("RC3003", "RushAndCash777"),
         {"onActionBegin(0x100000200)", "onIgnoreInHud(true)", "onIgnoreSeatInSession(true)"}},
    };
}

// Rows built on cashStart() have Alice on the button, Bob in the small blind and Hero in the big
// blind, with play open before the flop. Many rows stop in the middle of a hand, which is enough
// for the events they look at. Action events carry the total a player raised to, not the increase:
// "raises $0.04 to $0.06" is reported as 0.06.
std::vector<EventCase> streetRows()
{
    // Both players put in $2, so the pot is 4, and less the rake of 0.02 it is split into two
    // halves of 1.99. The flop is common and reported once, for board 0, while later cards and the
    // winners carry the index of their board, 0 to 2. The third turn has no river after it, so a
    // board may stay incomplete. In hands with one board the winner's index is -1.
    const std::string twoBoards =
        kCashHeader + "Seat 1: A ($2 in chips)\nSeat 2: B ($2 in chips)\nA: posts small blind $0.01\nB: posts big blind $0.02\n"
                      "*** HOLE CARDS ***\nA: raises $1.98 to $2 and is all-in\nB: calls $1.98 and is all-in\n"
                      "A: shows [Ah Ad]\nB: shows [Kh Kd]\n*** FLOP *** [5c 6s 8c]\n"
                      "*** FIRST TURN *** [5c 6s 8c] [Jh]\n*** FIRST RIVER *** [5c 6s 8c Jh] [Jd]\n"
                      "*** SECOND TURN *** [5c 6s 8c] [2c]\n*** SECOND RIVER *** [5c 6s 8c 2c] [Kc]\n"
                      "*** THIRD TURN *** [5c 6s 8c] [3c]\n"
                      "*** FIRST SHOWDOWN ***\nA collected $1.99 from pot\n*** SECOND SHOWDOWN ***\nB collected $1.99 from pot\n"
                      "*** SUMMARY ***\nTotal pot $4 | Rake $0.02 | Jackpot $0 | Bingo $0\nHand was run two times\n"
                      "Seat 1: A (small blind) showed [Ah Ad] and won ($1.99) with a pair, and lost with trips\n"
                      "Seat 2: B (big blind) showed [Kh Kd] and lost with a pair, and won ($1.99) with a set\n\n";
    // A first call is held against the stake of 0.02. Bob's 0.01 from the small blind counts
    // double and passes, while Alice's 0.01 has no blind behind it and ends the hand. A raise of
    // $0.03 to $0.04 starts from 0.01, which is less than the stake. In the cash-out row Alice's
    // payout is 3.90 - 0.50 = 3.40; it is reported after Hero's although her line comes first,
    // because it needs the amount she collects. The chat row quotes a show line that must not be
    // taken for one.
    return {
        {"hole cards with and without cards", cashStart(),
         {"onDownCards('Alice', [], true)", "onDownCards('Bob', [], true)", "onDownCards('Hero', [Ah Kd], true)"}},
        {"a whole hand: actions, board, uncalled bet and winner", cashHand(),
         {"onPreflopAction('Alice', raise, 0.06, false, -1)", "onPreflopAction('Bob', fold, 0, false, -1)",
          "onPreflopAction('Hero', call, 0.04, false, -1)", "onFlop('2c', '7d', 'Ts', 0)",
          "onFlopAction('Hero', check, 0, false, -1)", "onFlopAction('Alice', bet, 0.1, false, -1)",
          "onFlopAction('Hero', fold, 0, false, -1)", "onUncalledBet('Alice', 0.1, false)", "onActionEnd()",
          "onWinner('Alice', 0.12, false, false, -1)", "onHandEnd(0.13, 0.01, false, 0)"},
         {"onPreflopAction", "onFlop", "onFlopAction", "onUncalledBet", "onActionEnd", "onWinner", "onHandEnd", "onError"}},
        {"a turn line without a flop makes the flop up",
         cashStart() + "Alice: calls $0.02\nBob: calls $0.01\nHero: checks\n*** TURN *** [2c 7d Js] [Qh]\n",
         {"onFlop('2c', '7d', 'Js', 0)", "onTurn('Qh', 0)"}, {"onFlop", "onTurn", "onError"}},
        {"the small blind's first call is doubled before the stake check",
         cashStart() + "Alice: folds\nBob: calls $0.01\nHero: checks\n",
         {"onPreflopAction('Alice', fold, 0, false, -1)", "onPreflopAction('Bob', call, 0.01, false, -1)",
          "onPreflopAction('Hero', check, 0, false, -1)"},
         {"onPreflopAction", "onError"}},
        {"a first call below the stake ends the hand",
         cashStart() + "Alice: calls $0.01\nBob: folds\n",
         {"onError('Invalid blind amounts (stake:0.02 vs called:0.01) - Hand#RC2001')"},
         {"onPreflopAction", "onError"}},
        {"a first raise by less than the stake ends the hand",
         cashStart() + "Alice: raises $0.03 to $0.04\n",
         {"onError('Invalid blind amounts (stake:0.02 vs raised:0.01) - Hand#RC2001')"},
         {"onPreflopAction", "onError"}},
        {"bet and muck", cashStart() + "Alice: raises $0.04 to $0.06\nBob: folds\nHero: calls $0.04\n*** FLOP *** [2c 7d Ts]\n"
                                       "Hero: Bet & Muck $0.10\nAlice: Bet & Muck folds\n",
         {"onFlopAction('Hero', bet, 0.1, false, -1)", "onFlopAction('Alice', fold, 0, false, -1)"}, {"onFlopAction"}},
        {"a cap reached is all-in",
         cashStart() + "Alice: raises $0.04 to $0.06\nBob: folds\nHero: raises $0.14 to $0.20 and has reached the $0.20 cap\n",
         {"onPreflopAction('Alice', raise, 0.06, false, -1)", "onPreflopAction('Bob', fold, 0, false, -1)",
          "onPreflopAction('Hero', raise, 0.2, true, -1)"},
         {"onPreflopAction"}},
        {"boards one to three of a hand dealt more than once, and its pots", twoBoards,
         {"onFlop('5c', '6s', '8c', 0)", "onTurn('Jh', 0)", "onRiver('Jd', 0)", "onTurn('2c', 1)", "onRiver('Kc', 1)",
          "onTurn('3c', 2)", "onWinner('A', 1.99, false, false, 0)", "onWinner('B', 1.99, false, false, 1)",
          "onHandEnd(4, 0.02, false, 0)"},
         {"onFlop", "onTurn", "onRiver", "onWinner", "onHandEnd", "onError"}},
        {"a turn header without one new card",
         cashStart() + "Alice: calls $0.02\nBob: calls $0.01\nHero: checks\n*** FLOP *** [2c 7d Ts]\n*** TURN *** [2c 7d Ts]\n",
         {"onError('Invalid turn line encountered: *** TURN *** [2c 7d Ts] (Hand #RC2001)')"}, {"onTurn", "onError"}},
        {"a flop header without cards in an all-in-or-fold hand is skipped",
         "Poker Hand #AF3001: Hold'em No Limit ($0.01/$0.02) - 2023/05/01 12:00:00\n"
         "Table 'AFHGold8' 6-max Seat #1 is the button\nSeat 1: A ($2 in chips)\nSeat 2: B ($2 in chips)\n"
         "A: posts small blind $0.01\nB: posts big blind $0.02\n*** HOLE CARDS ***\nA: calls $0.01\nB: checks\n"
         "*** FLOP ***\n*** FLOP *** [2c 7d Ts]\nB: checks\n",
         {"onFlop('2c', '7d', 'Ts', 0)", "onFlopAction('B', check, 0, false, -1)"}, {"onFlop", "onFlopAction", "onError"}},
        {"a chat line changes nothing",
         cashStart() + "Alice: raises $0.04 to $0.06\nBob: folds\nHero: calls $0.04\n*** FLOP *** [2c 7d Ts]\n"
                       "*** TURN *** [2c 7d Ts] [Jh]\n*** RIVER *** [2c 7d Ts Jh] [3s]\nAlice said, \"Alice: shows [Ah Ah]\"\n"
                       "Hero: checks\n",
         {"onRiverAction('Hero', check, 0, false, -1)"}, {"onRiverAction", "onActionEnd", "onShowdown"}},
        {"cash-out payout and risk",
         cashStart() + "Alice: raises $1.98 to $2 and is all-in\nBob: folds\nHero: calls $1.98\nAlice: Pays Cashout Risk ($0.50)\n"
                       "Hero: Receives Cashout ($1.20)\n*** FLOP *** [2c 7d Ts]\n*** TURN *** [2c 7d Ts] [Jh]\n"
                       "*** RIVER *** [2c 7d Ts Jh] [3s]\n*** SHOWDOWN ***\nAlice collected $3.90 from pot\n*** SUMMARY ***\n"
                       "Total pot $4.01 | Rake $0.11 | Jackpot $0 | Bingo $0\nBoard [2c 7d Ts Jh 3s]\n"
                       "Seat 1: Alice (button) showed [Qs Qd] and won ($3.90)\nSeat 2: Bob (small blind) folded before Flop\n"
                       "Seat 3: Hero (big blind) showed [Ah Kd] and lost\n\n",
         {"onPayout('Hero', 1.2, 0)", "onPayout('Alice', 3.4, 0)", "onWinner('Alice', 3.9, false, false, -1)",
          "onHandEnd(4.01, 0.11, false, 0)"},
         {"onPayout", "onWinner", "onHandEnd"}},
        {"the ClubGG run-it-twice line is no concern of this site",
         cashStart() + "Alice: calls $0.02\nBob: calls $0.01\nHero: checks\n*** FIRST FLOP *** [2c 7d Ts]\n", {},
         {"onWarning"}},
    };
}

// The winners come from the collected lines, not from the words of the summary: C "lost with high
// card" and still wins 0.12. Amounts are added up per player, so A's 0.06 and 0.03 become 0.09. A
// showdown event ends in true where a player does not show and no cards are known, and in false
// where cards were shown, whether the hand won or lost.
std::vector<EventCase> summaryRows()
{
    // Goes after a header and seats A on the button with B and C in the blinds, up to the start of
    // the action. Bob's and Hero's roles in cashStart() are thus B's and C's here, and the summary
    // lines of a row must name the same positions.
    const std::string seats = "Seat 1: A ($2 in chips)\nSeat 2: B ($2 in chips)\nSeat 3: C ($2 in chips)\n"
                              "B: posts small blind $0.01\nC: posts big blind $0.02\n*** HOLE CARDS ***\n";
    // Without a rake in the pot line it is worked out: 0.13 less 0.12 collected leaves a cent of
    // rake. For 1.01, above 30 big blinds (0.60), a jackpot of 0.02 is taken off to give 0.99, and
    // the rake is 0.05 although 1.01 - 0.93 - 0.02 leaves 0.06. The RC3006 row cuts Hero's summary
    // line and the final empty line off cashHand() by length, so a change to that line must be
    // repeated here or the cut falls in the wrong place.
    return {
        {"a lost showdown of a player who collected is a win",
         kCashHeader + seats + "A: raises $0.04 to $0.06\nB: folds\nC: calls $0.04\n*** FLOP *** [2c 7d Ts]\n"
                               "*** TURN *** [2c 7d Ts] [Jh]\n*** RIVER *** [2c 7d Ts Jh] [3s]\n*** SHOWDOWN ***\n"
                               "C collected $0.12 from pot\n*** SUMMARY ***\nTotal pot $0.13 | Rake $0.01 | Jackpot $0 | Bingo $0\n"
                               "Seat 1: A (button) showed [Qs Qd] and lost with a pair\nSeat 2: B (small blind) folded before Flop\n"
                               "Seat 3: C (big blind) showed [Ah Kd] and lost with high card\n\n",
         {"onShowdown('A', [Qs Qd], false)", "onShowdown('C', [Ah Kd], false)", "onWinner('C', 0.12, false, false, -1)",
          "onHandEnd(0.13, 0.01, false, 0)"},
         {"onShowdown", "onWinner", "onHandEnd"}},
        {"winners of collected lines come at the end, the last first",
         kCashHeader + seats + "A: raises $0.04 to $0.06\nB: folds\nC: calls $0.04\n*** SHOWDOWN ***\n"
                               "A collected $0.06 from pot\nC collected $0.03 from pot\nA collected $0.03 from side pot\n"
                               "*** SUMMARY ***\nTotal pot $0.13 | Rake $0.01 | Jackpot $0 | Bingo $0\n"
                               "Seat 1: A (button) folded\nSeat 2: B (small blind) folded before Flop\nSeat 3: C (big blind) folded\n\n",
         {"onWinner('C', 0.03, false, false, -1)", "onWinner('A', 0.09, false, false, -1)",
          "onHandEnd(0.13, 0.01, false, 0)"},
         {"onWinner", "onHandEnd"}},
        {"a pot line without rake takes a cent left over",
         "Poker Hand #RC3005: Hold'em No Limit ($0.01/$0.02) - 2023/05/01 12:00:00\n"
         "Table 'RushAndCash55' 6-max Seat #1 is the button\n" + seats +
             "A: raises $0.04 to $0.06\nB: folds\nC: calls $0.04\n*** FLOP *** [2c 7d Ts]\nC: checks\nA: checks\n"
             "*** SHOWDOWN ***\nA collected $0.12 from pot\n*** SUMMARY ***\nTotal pot $0.13\n"
             "Seat 1: A (button) collected ($0.12)\nSeat 2: B (small blind) folded before Flop\nSeat 3: C (big blind) folded\n\n",
         {"onHandEnd(0.13, 0.01, false, 0)"}},
        {"a pot line without rake takes the table's rake, not two cents more, and a jackpot above 30 big blinds",
         "Poker Hand #RC3008: Hold'em No Limit ($0.01/$0.02) - 2023/05/01 12:00:00\n"
         "Table 'RushAndCash55' 6-max Seat #1 is the button\n" + seats +
             "A: raises $0.48 to $0.50\nB: folds\nC: calls $0.48\n*** FLOP *** [2c 7d Ts]\nC: checks\nA: checks\n"
             "*** SHOWDOWN ***\nA collected $0.93 from pot\n*** SUMMARY ***\nTotal pot $1.01\n"
             "Seat 1: A (button) collected ($0.93)\nSeat 2: B (small blind) folded before Flop\nSeat 3: C (big blind) folded\n\n",
         {"onHandEnd(0.99, 0.05, false, 0.02)"}},
        {"a hand with an ante and one blind posts the missing big blind",
         kTourneyHeader + "Seat 1: A (2000 in chips)\nSeat 2: B (2000 in chips)\nA: posts the ante 5\nB: posts the ante 5\n"
                          "A: posts small blind 10\n*** HOLE CARDS ***\nA: raises 20 to 30\nB: folds\n*** SUMMARY ***\n"
                          "Total pot 50 | Rake 0 | Jackpot 0 | Bingo 0\nSeat 1: A (small blind) collected (50)\n"
                          "Seat 2: B (big blind) folded before Flop\n\n",
         {"onBlindPostSmall('A', 10, 0)", "onBlindPostBig('B', 0, 0)"}, {"onBlindPostSmall", "onBlindPostBig"}},
        {"a header right after a summary ends the hand and begins the next",
         cashHand("RC3006").substr(0, cashHand("RC3006").size() - 1 - std::string("Seat 3: Hero (big blind) folded on the Flop\n").size()) +
             cashHand("RC3007"),
         {"onHandBegin('RC3006', 2023-05-01 16:00:00, 0x100000200)", "onHandEnd(0.13, 0.01, false, 0)",
          "onHandBegin('RC3007', 2023-05-01 16:00:00, 0x2100000200)",
          "onHandEnd(0.13, 0.01, false, 0)"},
         {"onHandBegin", "onHandEnd", "onError"}},
        {"a player who does not show",
         kCashHeader + seats + "A: raises $0.04 to $0.06\nB: folds\nC: calls $0.04\n*** SHOWDOWN ***\n"
                               "A collected $0.12 from pot\nC: doesn't show hand\n*** SUMMARY ***\nTotal pot $0.13 | Rake $0.01 | Jackpot $0 | Bingo $0\n"
                               "Seat 1: A (button) collected ($0.12)\nSeat 2: B (small blind) folded before Flop\n"
                               "Seat 3: C (big blind) folded\n\n",
         {"onShowdown('C', [], true)"}, {"onShowdown"}},
        {"a tournament winner's line buffers a place reported at the next seat line",
         kTourneyHeader + "Seat 1: A (2000 in chips)\nSeat 2: B (2000 in chips)\nA: posts small blind 10\nB: posts big blind 20\n"
                          "*** HOLE CARDS ***\nA: raises 1990 to 2000 and is all-in\nB: calls 1980 and is all-in\n"
                          "*** SHOWDOWN ***\nA collected 4000 from pot\nB finished the tournament in 2nd place and received $30.\n"
                          "A wins the tournament and receives $60 - congratulations!\n*** SUMMARY ***\n"
                          "Total pot 4000 | Rake 0 | Jackpot 0 | Bingo 0\nSeat 1: A (small blind) showed [Ah Ad] and won (4000)\n"
                          "Seat 2: B (big blind) showed [Kh Kd] and lost\n\n",
         {"onTnySumPlace('B', 2, 30, false, 0, false)", "onTnySumPlace('A', 1, 60, false, 0, false)",
          "onWinner('A', 4000, false, false, -1)"},
         {"onTnySumPlace", "onWinner"}},
    };
}

// These rows are about lines that break off a hand or stand outside one. After a cancelled hand
// the raise that follows must leave no trace, which is why actions are watched. A header in an
// open hand costs that hand an error, but the line itself is not lost: RC2002 begins and runs to
// its end. Its begin flags lack the 0x2000000000 seen when the hand before has ended in order.
std::vector<EventCase> lineRows()
{
    // The string literals are split after an escape such as \xBD because a hexadecimal escape
    // takes in all the hex digits that follow, and the 0 of "0.01" would become part of it. The
    // rebuy row has no header, so there is no date to price the $10 with, and an error replaces
    // the rebuy event. The row that adds a stack expects two events from one line, the rebuy
    // before the add-on.
    return {
        {"a cancelled hand is warned and left",
         cashStart() + "Hand cancelled\nAlice: raises $0.04 to $0.06\n\n",
         {"onWarning('Encountered cancelled hand history.', false)"}, {"onWarning", "onPreflopAction", "onError"}},
        {"a header in the middle of a hand ends it and is read as the next",
         cashStart() + cashHand("RC2002"),
         {"onHandBegin('RC2001', 2023-05-01 16:00:00, 0x100000200)",
          "onError('Encountered unexpected end of hand history. (Hand #RC2001)')",
          "onHandBegin('RC2002', 2023-05-01 16:00:00, 0x100000200)", "onHandEnd(0.13, 0.01, false, 0)"},
         {"onHandBegin", "onError", "onHandEnd"}},
        {"the replacement characters of a euro sign read as the euro",
         "Poker Hand #RC2003: Hold'em No Limit (\xC3\xAF\xC2\xBF\xC2\xBD" "0.01/\xC3\xAF\xC2\xBF\xC2\xBD" "0.02) - 2023/05/01 12:00:00\n"
         "Table 'NLHWhite2' 6-max Seat #1 is the button\n",
         {"onHandInfo('Holdem', 'Cash', 'NLHWhite2', '\xE2\x82\xAC" "0.02 NL (6 max)', '\xE2\x82\xAC" "0.02 NL (6 max)', '', 6)"}},
        {"a rebuy before any date cannot be priced",
         "A re-buys and receives 1000 chips for $10\n",
         {"onError('Date error - possible invalid file.')"}, {"onError", "onTnySumRebuys"}},
        {"an add-on line in a hand is an add-on and a rebuy of the summary",
         "Poker Hand #TM3003: Tournament #600, $9+$1 Hold'em No Limit - Level1 (10/20) - 2023/05/01 12:00:00\n"
         "Table '5' 6-max Seat #1 is the button\nSeat 1: A (2000 in chips)\nA adds 1 stack(s) and has 2 stack(s) remaining.\n",
         {"onTnySumRebuy(0.00001)", "onTnySumAddon(0.00001)"}},
    };
}

// Kept apart from the other rows because they need another source: the parser treats numbered
// flops differently under the ClubGG site id.
std::vector<EventCase> clubRows()
{
    // Both flop headers show three cards, yet no flop is expected among the watched events: the
    // hand is given up with a warning before a board is reported.
    return {
        {"a ClubGG hand dealt twice is abandoned",
         cashStart() + "Alice: calls $0.02\nBob: calls $0.01\nHero: checks\n*** FIRST FLOP *** [2c 7d Ts]\n"
                       "*** SECOND FLOP *** [3c 8d Js]\n",
         {"onWarning('Run-it-twice hands are not currently supported.', false)"}, {"onWarning", "onFlop"}},
    };
}
}

// The rows mix cash and tournament headers under the same source, since the parser tells the two
// apart by the header line.
TEST(GGPokerHand, SeatsPostsAndStraddles)
{
    expectEvents(ggSource(), seatRows());
}

// A row that watches onError without expecting one also proves that the hand passed the stake
// checks on its first call or raise.
TEST(GGPokerHand, StreetsActionsAndBoards)
{
    expectEvents(ggSource(), streetRows());
}

// Most of these hands run through to the empty line after their summary, because winners, rake and
// jackpot are settled at the end of a hand and would not be reported before it.
TEST(GGPokerHand, SummaryWinnersPotsAndEnd)
{
    expectEvents(ggSource(), summaryRows());
}

// Some of these texts begin without a header or leave a hand open on purpose, so they cannot be
// shortened or joined without changing what they test.
TEST(GGPokerHand, LineChecksAndCurrencyRepairs)
{
    expectEvents(ggSource(), lineRows());
}

// The text comes from the same helper as the ordinary GGPoker rows. A first flop line there gives
// no warning, so the difference lies in the site id of the source.
TEST(GGPokerHand, ClubGGRulesUnderItsSiteId)
{
    expectEvents(GGPokerTest::clubSource(), clubRows());
}

// The street rows check the events of a flop taken from the turn line; this one checks the stored
// text. The made-up line has to be reported like a line that was read, or the saved hand would
// have a turn without a flop.
TEST(GGPokerHand, MadeUpFlopLineJoinsTheHandText)
{
    // The parser is built directly here and not through expectEvents, so the shared currency
    // manager is prepared first, before any amount with a dollar sign is read.
    CurrencyManager::m_inst.init();
    GGPokerHandHistory parser;
    // Has to be attached before the feed, as line events are raised while the text is read.
    ParseEventRecorder recorder(parser);
    // Preflop play is complete, so the turn line is the first board line the parser meets and the
    // flop has to be taken from its first bracket.
    feedText(parser, wxString::FromUTF8(cashStart() + "Alice: calls $0.02\nBob: calls $0.01\nHero: checks\n"
                                                      "*** TURN *** [2c 7d Js] [Qh]\n"));
    // Line events alone are kept, so the events for cards and actions that fall in between do not
    // disturb the positions checked below.
    const std::vector<wxString> lines = recorder.eventsNamed("onLine");
    // An assertion that leaves the test, because the size is unsigned: with fewer than two lines,
    // size() - 2 would wrap round to a huge index.
    ASSERT_GE(lines.size(), 2u);
    // The made-up line must come before the turn line that gave rise to it. It takes the three
    // cards of the first bracket, 2c 7d Js, and leaves the Qh to the turn.
    EXPECT_EQ(lines[lines.size() - 2], "onLine('*** FLOP *** [2c 7d Js]')");
    // The turn line itself must stay as it was read, with both brackets, even though its first
    // three cards now also stand in the line before.
    EXPECT_EQ(lines.back(), "onLine('*** TURN *** [2c 7d Js] [Qh]')");
}
