// The EvenBet parser as tables of text in, parse events out, read through the skins the
// program registers: the hand header's limit texts (currencies, play money, buy-ins from
// the file name, table sizes, the button), the dispatcher's block ends, posts, seats,
// power-up lines, streets and boards, the hand summary (run twice, totals, results), the
// tournament entries of hands, and the tournament summaries (header, buy-in block, places).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Database/Lookups/CurrencyManager.h"
#include "Sites/EvenBet/EvenBetSkins.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"

namespace
{
using namespace SiteTestKit;

// Builds the parser source for one skin. The currency setup sits here, inside a call made from the
// test body, so a test run alone or in another order has it done. Both helpers below leave the
// feed at its default, the site's own feeder, so their texts take the same way in as that feeder
// gives.
Source skin(int id, Feed how = Feed::siteFeeder)
{
    // Runs again for each source built, twice within the automatic-import test, so repeating this
    // initialisation has to stay harmless.
    CurrencyManager::m_inst.init();
    return Source::site(id, how);
}

// Source for nearly all tables below. Rows with another brand in the header, such as the BetPlay
// one, still go through this skin.
Source ra()
{
    return skin(RAPokerInterface::SITE_ID);
}

// Source for the rupee table alone; its texts carry no currency mark, which this skin reads
// differently from the one above.
Source nine()
{
    return skin(NineStacksInterface::SITE_ID);
}

// Hand number, blinds and time reappear in expected texts: 1001 in the "(Hand #1001)" suffix of
// errors, $0.02 in the limit text, and the time in onHandBegin. A change here means changing those
// strings too.
const std::string kCashHeader = "RAPoker Hand #1001: Hold'em No Limit ($0.01/$0.02) - 2020/03/04 10:11:12\n";
// "6-max" supplies both the "(6 max)" suffix and the final 6 of onHandInfo, and the quoted part is
// the table name expected there.
const std::string kTable = "Table 'Alpha' 6-max Seat #2 is the button\n";
// Ann's $2.00 is the exact stack she puts in when the run-twice hand has her raise $1.98 to $2
// all-in, so the stacks and that action belong together.
const std::string kSeats = "Seat 1: Ann ($2.00 in chips)\nSeat 2: Bob ($3.00 in chips)\n";
// Kept apart from the seats so that cases with antes, an all-in blind or no blinds at all can
// replace it. Ann is the small blind and Bob the big blind, which the seat lines of the summaries
// repeat.
const std::string kPosts = "Ann: posts small blind $0.01\nBob: posts big blind $0.02\n";
const std::string kFoldToRaise = "*** HOLE CARDS ***\nDealt to Ann [Ah Kh]\nAnn: raises $0.04 to $0.06\nBob: folds\n"
                                 "Ann collected $0.04 from pot\n*** SUMMARY ***\nTotal pot $0.04 | Rake $0\n"
                                 "Seat 1: Ann (small blind) collected ($0.04)\nSeat 2: Bob (big blind) folded before Flop\n";

// Puts one cash hand together from parts that can be swapped singly. A row that tests a header or
// a table line keeps the default body even when its blinds or currency no longer match, because
// those rows compare only the hand information, warnings and errors.
std::string cashHand(const std::string& header = kCashHeader, const std::string& table = kTable,
                     const std::string& body = kSeats + kPosts + kFoldToRaise)
{
    // The body already ends its last line, so this newline makes the empty line that separates
    // hands.
    return header + table + body + "\n";
}

// A tournament hand with the given header.
std::string tourneyHand(const std::string& header, const std::string& table = "Table '7' 9-max Seat #1 is the button\n")
{
    // Amounts carry no currency mark because they are chips. Ann folds her 10, so only 10 of Bob's
    // 20 is matched and the pot is 20, not 30. The text brings its own empty line at the end,
    // unlike the cash body.
    return header + table + "Seat 1: Ann (1500 in chips)\nSeat 2: Bob (1500 in chips)\nAnn: posts small blind 10\n"
                            "Bob: posts big blind 20\n*** HOLE CARDS ***\nAnn: folds\nBob collected 20 from pot\n"
                            "*** SUMMARY ***\nTotal pot 20\nSeat 1: Ann (small blind) folded before Flop\n"
                            "Seat 2: Bob (big blind) collected (20)\n\n";
}
}

// The limit text is derived from the header and table line together. No-limit and pot-limit games
// keep only the big blind, so $0.01/$0.02 becomes "$0.02 NL", while fixed limit keeps both,
// "$0.50/$1", with whole amounts losing their cents. Only the 6-max table adds a size to the text;
// 9-max and 10-max show up just in the last argument, which is 0 when the table line names no
// size. A tournament joins name and table as "Sunday Cup #2 | 7", and its number is the 77 after
// the name, not the 2 inside it.
TEST(EvenBetParser, HandHeaderLimitTexts)
{
    // Only callbacks named here are compared, and one that is named but not expected must not
    // occur. That is how the rows for the unknown game, the bad date and button 11 also prove that
    // no hand information was reported.
    const std::vector<std::string> compared = {"onHandInfo", "onWarning", "onError"};
    // A row holds its description, the text, the expected events in order and the names compared.
    // The file-name row adds the name as its last field: the header says 10 + 1 without a
    // currency, yet the $5 + $0.5 of the file name wins and turns play money into dollars.
    expectEvents(ra(),
                 {
                     {"no-limit cash by its big blind, a 6-max table", cashHand(),
                      {"onHandInfo('Holdem', 'Cash', 'Alpha', '$0.02 NL (6 max)', '$0.02 NL (6 max)', '', 6)"},
                      compared},
                     {"pot-limit omaha with its suffix, 9-max adds nothing but the size",
                      cashHand("RAPoker Hand #2: Omaha Pot Limit ($0.10/$0.20 USD) - 2020/03/04 10:11:12\n",
                               "Table 'Beta' 9-max Seat #1 is the button\n"),
                      {"onHandInfo('Omaha Hi', 'Cash', 'Beta', '$0.20 PL Hi', '$0.20 PL Hi', '', 9)"}, compared},
                     {"fixed limit keeps both blinds; 10-max and omaha hi/lo",
                      cashHand("RAPoker Hand #3: Omaha Hi/Lo Limit ($0.50/$1.00) - 2020/03/04 10:11:12\n",
                               "Table 'Gamma' 10-max Seat #1 is the button\n"),
                      {"onHandInfo('Omaha Hi/Lo', 'Cash', 'Gamma', '$0.50/$1 Hi/Lo', '$0.50/$1 Hi/Lo', '', 10)"},
                      compared},
                     {"a BetPlay header: Colombian pesos without thousands separators",
                      cashHand("BetPlay Hand #4: Hold'em No Limit ($1,000/$2,000) - 2020/03/04 10:11:12\n",
                               "Table 'Delta' Seat #1 is the button\n"),
                      {"onHandInfo('Holdem', 'Cash', 'Delta', 'Col$2000 NL', 'Col$2000 NL', '', 0)"}, compared},
                     {"no currency mark: play money",
                      cashHand("RAPoker Hand #5: Hold'em No Limit (0.01/0.02) - 2020/03/04 10:11:12\n",
                               "Table 'Eps' Seat #1 is the button\n"),
                      {"onHandInfo('Holdem', 'Cash', 'Eps', 'P0.02 NL', 'P0.02 NL', '', 0)"}, compared},
                     {"the worked tournament text",
                      tourneyHand("RAPoker Hand #6: Tournament (Sunday Cup #2) #77, $10+$1 Hold'em No Limit - Level I "
                                  "(10/20) - 2020/03/04 10:11:12\n"),
                      {"onHandInfo('Holdem', 'Tournament', 'Sunday Cup #2 | 7', '$10+$1|10/20 NL', '$10+$1|10/20 NL', "
                       "'77', 9)"},
                      compared},
                     {"a freeroll",
                      tourneyHand("RAPoker Hand #7: Tournament #78, Freeroll Hold'em No Limit - Level I (10/20) - "
                                  "2020/03/04 10:11:12\n"),
                      {"onHandInfo('Holdem', 'Tournament', ' | 7', '$0+$0|10/20 NL', '$0+$0|10/20 NL', '78', 9)"},
                      compared},
                     {"a buy-in without currency touching the game name: play money",
                      tourneyHand("RAPoker Hand #8: Tournament #79, 10 + 1Hold'em No Limit - Level I (10/20) - "
                                  "2020/03/04 10:11:12\n"),
                      {"onHandInfo('Holdem', 'Tournament', ' | 7', 'P10+P1|10/20 NL', 'P10+P1|10/20 NL', '79', 9)"},
                      compared},
                     {"the same buy-in taken from the file name",
                      tourneyHand("RAPoker Hand #8: Tournament #79, 10 + 1Hold'em No Limit - Level I (10/20) - "
                                  "2020/03/04 10:11:12\n"),
                      {"onHandInfo('Holdem', 'Tournament', ' | 7', '$5+$0.5|10/20 NL', '$5+$0.5|10/20 NL', '79', 9)"},
                      compared, nullptr, "Tournament 79 $5 + $0.5.txt"},
                     {"an unknown game is refused",
                      cashHand("RAPoker Hand #9: Stud No Limit ($0.01/$0.02) - 2020/03/04 10:11:12\n"),
                      {"onWarning('Unrecognized game type: stud no limit ($0.01/$0.02)', false)"}, compared},
                     {"an unreadable date",
                      cashHand("RAPoker Hand #10: Hold'em No Limit ($0.01/$0.02) - someday\n"),
                      {"onError('Invalid date specified in hand history')"}, compared},
                     {"button 11 ends the hand before its information",
                      cashHand(kCashHeader, "Table 'Alpha' 6-max Seat #11 is the button\n"),
                      {"onError('Invalid button value: Table \\'Alpha\\' 6-max Seat #11 is the button (Hand #1001)')"}, compared},
                 });
}

// An amount without a currency mark, which gives "P0.02 NL" for the RAPoker skin, becomes rupees
// here. Cash tables get there through "Real Money" at the end of the table line; the tournament
// row has no such words and its 10 + 1 still comes out as "₹10+₹1". The blinds of a tournament
// stay plain numbers, 10/20.
TEST(EvenBetParser, NineStacksRupees)
{
    // Warnings and errors are left out of this comparison, so these rows speak for the hand
    // information alone.
    const std::vector<std::string> compared = {"onHandInfo"};
    expectEvents(nine(),
                 {
                     {"real money turns the play-money mark into rupees",
                      cashHand("9stacksPoker Hand #1: Hold'em No Limit (0.01/0.02) - 2020/03/04 10:11:12\n",
                               "Table 'Mumbai' 6-max Seat #1 is the button Real Money\n"),
                      {"onHandInfo('Holdem', 'Cash', 'Mumbai', '₹0.02 NL (6 max)', '₹0.02 NL (6 max)', '', 6)"},
                      compared},
                     {"pot limit keeps its word",
                      cashHand("9stacksPoker Hand #2: Hold'em Pot Limit (0.01/0.02) - 2020/03/04 10:11:12\n",
                               "Table 'Mumbai' Seat #1 is the button Real Money\n"),
                      {"onHandInfo('Holdem', 'Cash', 'Mumbai', '₹0.02 PL', '₹0.02 PL', '', 0)"}, compared},
                     {"a tournament buy-in without a mark is in rupees",
                      tourneyHand("9stacksPoker Hand #3: Tournament #5, 10 + 1 Hold'em No Limit - Level I (10/20) - "
                                  "2020/03/04 10:11:12\n"),
                      {"onHandInfo('Holdem', 'Tournament', ' | 7', '₹10+₹1|10/20 NL', '₹10+₹1|10/20 NL', '5', 9)"},
                      compared},
                 });
}

// Posts feed back into the hand information: it is reported once from the header and again after
// the blinds when antes were seen, with the larger of $0.005 and $0.01 in the text. An unknown
// post is sorted by amount against the $0.02 blind: $0.04 counts as a straddle, $0.03 as a dead
// blind and $0 gives no event. A raise is reported by the total it reaches, so "raises $2 to $3"
// gives 3, whereas a call gives the amount added.
TEST(EvenBetParser, PostsSeatsAndActions)
{
    // Stops before the seats, because seat lines are under test too: power-up notes, a player out
    // of the hand, and names holding ": " or brackets.
    const std::string header = kCashHeader + kTable;
    // Pots and collected amounts need not add up in these texts, as each row compares only the
    // callbacks it names. Some rows rely on absence: the two-card flop names onHandEnd without
    // expecting it, so the hand must stop at the error. Five hole cards, by contrast, give an
    // error and the cards are still reported. Board cards carry 0 for the first board and 1 for
    // the second, and the end of the action comes only after the second river.
    expectEvents(
        ra(),
        {
            {"an all-in big blind post, two antes (the larger goes into the limit text)",
             header + kSeats +
                 "Ann: posts ante $0.005\nBob: posts ante $0.01\nAnn: posts small blind $0.01\n"
                 "Bob: posts big blind $0.02 and is all-in\n" + kFoldToRaise + "\n",
             {"onHandInfo('Holdem', 'Cash', 'Alpha', '$0.02 NL (6 max)', '$0.02 NL (6 max)', '', 6)",
              "onAntePost('Ann', 0.005)", "onAntePost('Bob', 0.01)", "onBlindPostSmall('Ann', 0.01, 0)",
              "onBlindPostBig('Bob', 0.02, 0)",
              "onHandInfo('Holdem', 'Cash', 'Alpha', '$0.02 Ante $0.01 NL (6 max)', '$0.02 Ante $0.01 NL (6 max)', "
              "'', 6)"},
             {"onAntePost", "onBlindPostSmall", "onBlindPostBig", "onHandInfo"}},
            {"straddle, dead and unknown posts",
             header + "Seat 1: Ann ($2.00 in chips)\nSeat 2: Bob ($3.00 in chips)\nSeat 3: Cy ($3.00 in chips)\n"
                      "Seat 4: Di ($3.00 in chips)\n" +
                 kPosts +
                 "Cy: posts straddle $0.04\nDi: posts dead $0.01\nCy: unknown $0.04\nDi: Unknown $0.03\n"
                 "Cy: unknown $0\n" + kFoldToRaise + "\n",
             {"onStraddle('Cy', 0.04)", "onBlindPostDead('Di', 0.01)", "onStraddle('Cy', 0.04)",
              "onBlindPostDead('Di', 0.03)"},
             {"onStraddle", "onBlindPostDead"}},
            {"a power-up seat makes the table a power-up sit and go once; names with ': '",
             header + "Seat 1: Ann ($2.00 in chips, X-Ray)\nSeat 2: Bo: b ($3.00 in chips, energy 3)\n" +
                 "Ann: posts small blind $0.01\nBo: b: posts big blind $0.02\n*** HOLE CARDS ***\n"
                 "Ann: raises $2 to $3 and is all-in (and freezes the current board cards)\n"
                 "Bo: b: calls $1\nAnn plays X-Ray\n*** SUMMARY ***\nSeat 1: Ann (small blind) won ($4)\n"
                 "Seat 2: Bo: b (big blind) lost\n\n",
             {"onTnySumTableTypeInfo(0, 9, 'N', 'pS')", "onPlayerInfo(1, 'Ann', 2, 0, false, '', 0)",
              "onPlayerInfo(2, 'Bo: b', 3, 0, false, '', 0)", "onPreflopAction('Ann', raise, 3, true, -1)",
              "onPreflopAction('Bo: b', call, 1, false, -1)", "onReplayerMessage('Ann plays X-Ray')",
              "onPreflopAction('', none, 0, false, -1)"},
             {"onTnySumTableTypeInfo", "onPlayerInfo", "onPreflopAction", "onReplayerMessage"}},
            {"a player out of hand is neither reported nor stored; a moved player's name ends before his stack",
             header + "Seat 1: Ann ($2.00 in chips)\nSeat 2: Bob ($3.00 in chips) out of hand now\n"
                      "Seat 3: Cy (x) ($1.50 in chips) (moved from another table)\n" +
                 kPosts + kFoldToRaise + "\n",
             {"onPlayerInfo(1, 'Ann', 2, 0, false, '', 0)", "onPlayerInfo(3, 'Cy (x)', 1.5, 0, false, '', 0)"},
             {"onPlayerInfo"}},
            {"streets, a second board met on the river, a show line on the flop",
             header + kSeats + kPosts +
                 "*** HOLE CARDS ***\nAnn: calls $0.01\nBob: checks\n*** FLOP *** [2c 3d 4h]\nBob: bets $0.02\n"
                 "Ann: calls $0.02\n*** TURN *** [2c 3d 4h] [5s]\nBob: checks\nAnn: checks\n"
                 "*** RIVER *** [2c 3d 4h 5s] [6c]\nBob: bets $0.04 and is all-in\nAnn: calls $0.04\n"
                 "*** SECOND FLOP *** [7c 8d 9h]\n*** SECOND TURN *** [7c 8d 9h] [Ts]\n"
                 "*** SECOND RIVER *** [7c 8d 9h Ts] [Jc]\nBob: shows [Ah Ad]\nAnn: shows [Kh Kd]\n"
                 "*** SUMMARY ***\nSeat 1: Ann (small blind) showed [Kh Kd] and won ($0.07)\n"
                 "Seat 2: Bob (big blind) showed [Ah Ad] and won ($0.07)\n\n",
             {"onFlop('2c', '3d', '4h', 0)", "onFlopAction('Bob', bet, 0.02, false, -1)",
              "onFlopAction('Ann', call, 0.02, false, -1)", "onTurn('5s', 0)", "onRiver('6c', 0)",
              "onRiverAction('Bob', bet, 0.04, true, -1)", "onRiverAction('Ann', call, 0.04, false, -1)", "onFlop('7c', '8d', '9h', 1)",
              "onTurn('Ts', 1)", "onRiver('Jc', 1)", "onActionEnd()", "onShowdown('Bob', [Ah Ad], false)",
              "onShowdown('Ann', [Kh Kd], false)", "onWinner('Ann', 0.07, true, false, -1)",
              "onShowdown('Ann', [Kh Kd], false)", "onWinner('Bob', 0.07, true, false, -1)",
              "onShowdown('Bob', [Ah Ad], false)"},
             {"onFlop", "onFlopAction", "onTurn", "onRiver", "onRiverAction", "onActionEnd", "onShowdown",
              "onWinner"}},
            {"a wrong card count ends the hand",
             header + kSeats + kPosts + "*** HOLE CARDS ***\nAnn: calls $0.01\n*** FLOP *** [2c 3d]\n\n",
             {"onError('Invalid flop line encountered: *** FLOP *** [2c 3d] (Hand #1001)')"},
             {"onError", "onHandEnd"}},
            {"five hole cards are reported with an error",
             header + kSeats + kPosts + "*** HOLE CARDS ***\nDealt to Ann [Ah Kh Qh Jh Th]\n" +
                 "Ann: folds\nBob collected $0.02 from pot\nSeat 1: Ann folded\nSeat 2: Bob collected ($0.02)\n\n",
             {"onError('Too many hole cards (5) for player {Ann}. (Hand #1001)')",
              "onDownCards('Ann', [Ah Kh Qh Jh Th], true)"},
             {"onError", "onDownCards"}},
        });
}

// The summary supplies what the action lines could not. In the run-twice hand one seat line yields
// two wins, $2.50 and $1.40, which with the $0.10 rake make up the $4 pot; Ann's cards follow only
// the first of them. In the ante-only hand no blind was posted, so the seat marks "(small blind)"
// and "(big blind)" produce blind events of 0. Cards that were mucked are reported with the last
// flag true.
TEST(EvenBetParser, HandSummary)
{
    // Leaves the posts out, since the ante-only hand must reach its summary without a blind line.
    const std::string start = kCashHeader + kTable + kSeats;
    // These rows fix where a hand stops. With two players seated, the second seat line of the
    // summary closes it, so the $9 total after it is ignored and onHandEnd reports 0 and 0. A
    // header right after the summary does double duty: it closes hand 1001 and must be read again
    // as the start of 1002, or the second hand would be lost. A cancelled hand and a stray header
    // name onHandEnd among the compared callbacks but expect none.
    expectEvents(
        ra(),
        {
            {"a hand run twice: each pass finds its own amount; the cards are shown once",
             start + kPosts +
                 "*** HOLE CARDS ***\nAnn: raises $1.98 to $2 and is all-in\nBob: calls $1.98\n"
                 "Ann: shows [Ah Ad]\nBob: shows [2c 7d]\n*** SUMMARY ***\nHand was run twice\n"
                 "Total pot $4 | Rake $0.10\nSeat 1: Ann (small blind) showed [Ah Ad] and won ($2.50), won ($1.40)\n"
                 "Seat 2: Bob (big blind) showed [2c 7d] and lost\n\n",
             {"onShowdown('Ann', [Ah Ad], false)", "onShowdown('Bob', [2c 7d], false)",
              "onWinner('Ann', 2.5, true, false, -1)", "onShowdown('Ann', [Ah Ad], false)",
              "onWinner('Ann', 1.4, true, false, -1)", "onShowdown('Bob', [2c 7d], false)",
              "onHandEnd(4, 0.1, false, 0)"},
             {"onShowdown", "onWinner", "onHandEnd"}},
            {"the last seat line ends the hand; a total after it is not read",
             start + kPosts +
                 "*** HOLE CARDS ***\nAnn: folds\n*** SUMMARY ***\nSeat 1: Ann (small blind) folded\n"
                 "Seat 2: Bob (big blind) collected ($0.02)\nTotal pot $9\n",
             {"onWinner('Bob', 0.02, true, false, -1)", "onHandEnd(0, 0, false, 0)"}, {"onWinner", "onHandEnd"}},
            {"an ante-only hand: the summary gives the big blind 0; a mucked hand",
             start +
                 "Ann: posts ante $0.01\nBob: posts ante $0.01\n*** HOLE CARDS ***\nAnn: folds\n"
                 "Bob: doesn't show hand\n*** SUMMARY ***\nSeat 1: Ann (small blind) mucked [Qs Qd]\n"
                 "Seat 2: Bob (big blind) collected ($0.02)\n\n",
             {"onBlindPostSmall('Ann', 0, 0)", "onShowdown('Ann', [Qs Qd], true)", "onBlindPostBig('Bob', 0, 0)",
              "onWinner('Bob', 0.02, true, false, -1)"},
             {"onBlindPostSmall", "onBlindPostBig", "onShowdown", "onWinner"}},
            {"a new header right after the summary ends that hand (it is kept) and is read again",
             start + kPosts + "*** HOLE CARDS ***\nAnn: folds\n*** SUMMARY ***\n" +
                 "RAPoker Hand #1002: Hold'em No Limit ($0.01/$0.02) - 2020/03/04 10:12:00\n" + kTable + kSeats +
                 kPosts + kFoldToRaise + "\n",
             {"onHandBegin('1001', 2020-03-04 10:11:12, 0x210)", "onHandEnd(0, 0, false, 0)",
              "onHandBegin('1002', 2020-03-04 10:12:00, 0x210)", "onHandEnd(0.04, 0, false, 0)"},
             {"onHandBegin", "onHandEnd"}},
            {"a cancelled hand warns and ends without a hand end",
             start + kPosts + "Hand cancelled\n\n",
             {"onWarning('Encountered cancelled hand history.', false)"}, {"onWarning", "onHandEnd"}},
            {"another form of header inside a hand is an error, once",
             start + "RAPoker hand history follows\n" + kPosts + "\n",
             {"onError('Encountered unexpected end of hand history. (Hand #1001)')"}, {"onError", "onHandEnd"}},
        });
}

namespace
{
// The buy-in is split into $5 and a fee of $0.5, and re-buys are measured against the $5 alone:
// $10 gives 2, where dividing by $5.5 would give only one whole re-buy.
const std::string kTourneyHeader =
    "RAPoker Hand #20: Tournament (Cup) #55, $5+$0.5 Hold'em No Limit - Level I (10/20) - 2020/03/04 10:11:12\n";
// Separate from the header so that the re-buy table can change the buy-in and keep this line.
const std::string kTourneyTable = "Table '3' 9-max Seat #1 is the button\n";

// Opens a three-handed tournament hand and stops right after the hole-cards marker, so a case can
// go on with re-buy and chip lines or straight with the folds. Three players are needed for the
// finish lines down to third place.
std::string threeSeats()
{
    // The blinds of 10 and 20 are the 30 that Bob collects in the cases built on this.
    return "Seat 1: Ann (1500 in chips)\nSeat 2: Bob (1500 in chips)\nSeat 3: Cy (1500 in chips)\n"
           "Ann: posts small blind 10\nBob: posts big blind 20\n*** HOLE CARDS ***\n";
}
}

// Tournament facts met inside hands are held and reported with the players' seat lines. A place of
// 0 stands for a player with no finish line, as for Ann and Bob in the re-buy case. Bob's $4.99 is
// short of the $5 buy-in, so he gets a place event but no re-buy event. Cy's added chips state no
// price and therefore give the tiny amount 0.00001 instead of a real one.
TEST(EvenBetParser, TournamentEntriesOfHands)
{
    // In the seat-prize case Bob wins and Ann is second, but both receive a seat to Event 5, so
    // Ann is reported as first as well; Cy's seat is to Event 6 and he stays third. That row also
    // names onTnyEndAtXPlayers without expecting it. The last row has no header before the re-buy,
    // hence no date to attach it to, and must give the date error.
    expectEvents(
        ra(),
        {
            {"re-buys: twice the buy-in counts 2, less than one counts none; added chips give token events",
             kTourneyHeader + kTourneyTable + threeSeats() +
                 "Ann re-buys $10.00\nBob re-buys $4.99\nCy adds 3000 chips, 2 stack(s) remaining.\n"
                 "Cy: folds\nAnn: folds\n*** SUMMARY ***\nSeat 1: Ann folded\nSeat 2: Bob collected (30)\n"
                 "Seat 3: Cy folded\n\n",
             {"onTnySumRebuy(0.00001)", "onTnySumAddon(0.00001)", "onTnySumPlace('Ann', 0, 0, false, 0, false)",
              "onTnySumRebuys('Ann', 2, 10, 0, false)", "onTnySumPlace('Bob', 0, 0, false, 0, false)"},
             {"onTnySumRebuy", "onTnySumAddon", "onTnySumPlace", "onTnySumRebuys"}},
            {"finish lines are held and reported at the next seat line; a shared seat prize makes all first",
             kTourneyHeader + kTourneyTable + threeSeats() +
                 "Cy: folds\nAnn: folds\n*** SUMMARY ***\n"
                 "Bob wins the tournament and receives $20 - congratulations! wins a Seat to Event 5\n"
                 "Ann finished the tournament in 2nd place and received $0. wins a Seat to Event 5\n"
                 "Cy finished the tournament in 3rd place and received $0. wins a Seat to Event 6\n"
                 "Seat 1: Ann folded\nSeat 2: Bob collected (30)\nSeat 3: Cy folded\n\n",
             {"onTnySumPlace('Bob', 1, 20, false, 0, false)", "onTnySumPlace('Ann', 1, 0, false, 0, false)",
              "onTnySumPlace('Cy', 3, 0, false, 0, false)"},
             {"onTnySumPlace", "onTnyEndAtXPlayers"}},
            {"a step ticket for a player without an entry changes only the flags and table type",
             kTourneyHeader + kTourneyTable + threeSeats() +
                 "Cy: folds\nAnn: folds\n*** SUMMARY ***\nBob wins an entry to Step 2\n"
                 "Seat 1: Ann folded\nSeat 2: Bob collected (30)\nSeat 3: Cy folded\n\n",
             {"onTnySumTableTypeInfo(1, 9, 'N', 'TS')"}, {"onTnySumTableTypeInfo", "onTnySumPlace"}},
            {"a re-buy before any dated hand is a date error and goes on to the section",
             "Ann re-buys $10.00\n", {"onError('Date error - possible invalid file.')"}, {"onError"}},
        });
}

// The count is the number of whole buy-ins in the amount paid: 10 / 5 is 2, and 4.99 / 5 is below
// 1, so no event is sent. A freeroll has a buy-in of 0 that cannot serve as a divisor, and its
// re-buy counts as one.
TEST(EvenBetParser, RebuyCountsByBuyin)
{
    struct Row
    {
        // Description given to the case, shown to tell the rows apart.
        const char* what;
        // Placed as it stands between the tournament number and the game name, so it can be a
        // price or the word "Freeroll".
        std::string buyin;
        std::string line;
        // Left empty when the re-buy must produce no event at all.
        std::vector<std::string> expected;
    };
    const std::vector<Row> rows = {
        {"$10 against $5 is two", "$5+$0.5", "Ann re-buys $10.00", {"onTnySumRebuys('Ann', 2, 10, 0, false)"}},
        {"a freeroll counts one", "Freeroll", "Ann re-buys $10.00", {"onTnySumRebuys('Ann', 1, 10, 0, false)"}},
        {"$4.99 against $5 counts none", "$5+$0.5", "Ann re-buys $4.99", {}},
    };
    std::vector<EventCase> cases;
    for (const Row& row : rows)
    {
        // Same as the shared tournament header except for the buy-in, which is the one thing this
        // table varies.
        const std::string header = "RAPoker Hand #20: Tournament (Cup) #55, " + row.buyin +
                                   " Hold'em No Limit - Level I (10/20) - 2020/03/04 10:11:12\n";
        // The vector types are spelled out because emplace_back is a template and cannot deduce a
        // type from bare braces. With only the re-buy callback compared, the place events of the
        // three seats need not be listed.
        cases.emplace_back(row.what,
                           header + kTourneyTable + threeSeats() + row.line +
                               "\nCy: folds\nAnn: folds\n*** SUMMARY ***\nSeat 1: Ann folded\n"
                               "Seat 2: Bob collected (30)\nSeat 3: Cy folded\n\n",
                           row.expected, std::vector<std::string>{"onTnySumRebuys"});
    }
    expectEvents(ra(), cases);
}

namespace
{
// Joins the parts of a tournament summary. Each part ends its own last line, so the two newlines
// added leave two empty lines behind the text. The block or the places may be empty.
std::string summary(const std::string& header, const std::string& block, const std::string& places)
{
    return header + block + places + "\n\n";
}

// Has the quoted name directly after the number and a comma, while the satellite header has none,
// so both forms are covered.
const std::string kSummaryHeader = "RAPoker Tournament #123,\"Big One\" Hold'em, No Limit\n";

std::string satellite(const std::string& pool)
{
    // 33 players at $10 make the $330 of the full pool; the second caller passes $300 without
    // changing the number of players.
    return summary("RAPoker Tournament #124, Hold'em, No Limit\n",
                   "Buy-In: $10/$1\nTarget Tournament #9 Buy-In: $100/$10\nTournament started 2020/03/04 10:00:00\n"
                   "33 players\nTotal Prize Pool: " +
                       pool + "\nTournament finished 2020/03/04 12:00:00\n",
                   "1: Ann (DE) (33.3%)\n2: Bob (FR) (33.3%)\n3: Cy (UK) (33.3%)\n");
}
}

// The places of a summary are reported in two passes, so the expected lists hold the whole set
// twice. A seat won through a step ticket comes after the plain places in each pass, which puts
// Bob, second, ahead of Alice, first. A player still playing is reported with place 0. When the
// pool is divided into seats, the winners all get place 1 and the seat value of 110; otherwise
// they keep their own places and a prize of 0.
TEST(EvenBetParser, TournamentSummaries)
{
    // Shared by the two satellite rows. The end event is included so that the position of the last
    // place before it is checked too.
    const std::vector<std::string> places = {"onTnySumPlace", "onTnySumEnd"};
    // The first row infers a bounty: 100 players at $10 should bring $1000, the pool holds $500,
    // and the missing $500 is $5 a player. The buy-in is then reported again as $5 with the $1
    // fee. Bob's [2] means two entries, thus one re-entry at $10 + $1 = 11. The table type is
    // reported again as each fact is learned, from nothing to B and then BE. The lottery row would
    // also fall short, $91 against $50, but its buy-in of $0.91/$0.09 must rule the bounty out.
    expectEvents(
        ra(),
        {
            {"a quoted name after the number, bounty inferred from a pool below the buy-ins, re-entries, the hero's "
             "place ending the summary",
             summary(kSummaryHeader,
                     "Buy-In: $10/$1\nTournament started 2020/03/04 10:00:00\n100 players\n"
                     "Total Prize Pool: $500.00\nTournament finished 2020/03/04 12:00:00\n",
                     " 1: Alice (Germany), $50.00 (25.00%)\n2: Bob [2] (France), $30.00 (15.00%)\n"
                     "3: Cy (UK), still playing\nYou finished in 3rd place\n"),
             {"onTnySumBegin('123', false, false, false, true, false)", "onTnySumBuyin('$10', '$1', false)",
              "onTnySumPlayerCount(100)", "onTnySumTableTypeInfo(0, 9, 'N', '')", "onTnySumBuyin('$5.00', '$1', false)",
              "onTnySumBounty(5)", "onTnySumTableTypeInfo(0, 9, 'N', 'B')",
              "onTnySumWhen(2020-03-04 10:00:00, 2020-03-04 12:00:00)", "onTnySumRebuy(11)", "onTnySumAddon(11)",
              "onTnySumRebuys('Bob', 1, 11, 0, false)", "onTnySumTableTypeInfo(0, 9, 'N', 'BE')",
              "onTnySumPlace('Alice', 1, 50, false, 0, false)", "onTnySumPlace('Bob', 2, 30, false, 0, false)",
              "onTnySumPlace('Cy', 0, 0, false, 0, false)", "onTnySumPlace('Alice', 1, 50, false, 0, false)",
              "onTnySumPlace('Bob', 2, 30, false, 0, false)", "onTnySumPlace('Cy', 0, 0, false, 0, false)",
              "onTnySumEnd()"},
             {"onTnySumBegin", "onTnySumBuyin", "onTnySumPlayerCount", "onTnySumTableTypeInfo", "onTnySumBounty",
              "onTnySumWhen", "onTnySumRebuy", "onTnySumAddon", "onTnySumRebuys", "onTnySumPlace", "onTnySumEnd"}},
            {"a lottery buy-in infers no bounty",
             summary(kSummaryHeader,
                     "Buy-In: $0.91/$0.09\n100 players\nTotal Prize Pool: $50.00\n", "1: Alice (DE), $50.00 (100%)\n"),
             {"onTnySumBuyin('$0.91', '$0.09', false)"}, {"onTnySumBuyin", "onTnySumBounty"}},
            {"a buy-in without a currency mark is play money",
             summary(kSummaryHeader, "Buy-In: 100/10\n", "1: Alice (DE), 500 (100%)\n"),
             {"onTnySumBuyin('P100', 'P10', false)"}, {"onTnySumBuyin"}},
            {"a satellite: the pool of 330 gives three seats of 110, all first",
             satellite("$330.00"),
             {"onTnySumPlace('Ann', 1, 110, true, 0, false)", "onTnySumPlace('Bob', 1, 110, true, 0, false)",
              "onTnySumPlace('Cy', 1, 110, true, 0, false)", "onTnySumPlace('Ann', 1, 110, true, 0, false)",
              "onTnySumPlace('Bob', 1, 110, true, 0, false)", "onTnySumPlace('Cy', 1, 110, true, 0, false)",
              "onTnySumEnd()"},
             places},
            {"a satellite whose pool of 300 divides into no whole seats hands none out",
             satellite("$300.00"),
             {"onTnySumPlace('Ann', 1, 0, false, 0, false)", "onTnySumPlace('Bob', 2, 0, false, 0, false)",
              "onTnySumPlace('Cy', 3, 0, false, 0, false)", "onTnySumPlace('Ann', 1, 0, false, 0, false)",
              "onTnySumPlace('Bob', 2, 0, false, 0, false)", "onTnySumPlace('Cy', 3, 0, false, 0, false)",
              "onTnySumEnd()"},
             places},
            {"a target-tournament line with a bounty part",
             summary(kSummaryHeader, "Target Tournament #9 Buy-In: $100/$20/$10\n", ""),
             {"onTnySumBounty(20)"}, {"onTnySumBounty"}},
            {"a finish line before any players line ends the summary as truncated",
             summary(kSummaryHeader,
                     "Tournament started 2020/03/04 10:00:00\nTournament finished 2020/03/04 12:00:00\n", ""),
             {"onTnySumEnd()", "onWarning('Truncated summary data', false)"}, {"onTnySumEnd", "onWarning"}},
            {"a header naming no known game",
             summary("RAPoker Tournament #125, Stud, No Limit\n", "100 players\n", ""),
             {"onTnySumBegin('125', false, false, false, true, false)",
              "onWarning('Unrecognized game type: RAPoker Tournament #125, Stud, No Limit', false)"},
             {"onTnySumBegin", "onWarning", "onTnySumTourneyType", "onTnySumPlayerCount"}},
            {"a ticket line with a step is a seat win and marks steps; one without is a plain place",
             summary(kSummaryHeader, "Buy-In: $10/$1\n",
                     "1: Alice (DE), Tournament Ticket - Step Two (50%)\n2: Bob (FR), Tournament Ticket (50%)\n"),
             // The seat winner is held back in the first pass and reported after the others.
             {"onTnySumTableTypeInfo(0, 9, 'N', 'T')", "onTnySumPlace('Bob', 2, 0, false, 0, false)",
              "onTnySumPlace('Alice', 1, 0, true, 0, false)", "onTnySumPlace('Bob', 2, 0, false, 0, false)",
              "onTnySumPlace('Alice', 1, 0, true, 0, false)"},
             {"onTnySumTableTypeInfo", "onTnySumPlace"}},
            {"a new summary header right after a place line ends the first summary before the second starts",
             kSummaryHeader + "Buy-In: $10/$1\n1: Alice (DE), $50.00 (100%)\n" +
                 "RAPoker Tournament #126, Hold'em, No Limit\n1: Bob (DE), $5.00 (100%)\n\n\n",
             {"onTnySumBegin('123', false, false, false, true, false)", "onTnySumPlace('Alice', 1, 50, false, 0, false)",
              "onTnySumPlace('Alice', 1, 50, false, 0, false)", "onTnySumEnd()",
              "onTnySumBegin('126', false, false, false, true, false)", "onTnySumPlace('Bob', 1, 5, false, 0, false)",
              "onTnySumPlace('Bob', 1, 5, false, 0, false)", "onTnySumEnd()"},
             {"onTnySumBegin", "onTnySumPlace", "onTnySumEnd"}},
        });
}

// The currency of the buy-in is known only provisionally until the prizes are read. The block
// gives $10/$1, then a prize of €50.00 makes the parser report the buy-in a second time in euros
// with the last flag true. The numbers 10 and 1 are kept, not converted.
TEST(EvenBetParser, EuroPrizeFixesTheBuyinCurrency)
{
    expectEvents(ra(), {{"a prize in euros while the buy-in is in dollars",
                         summary(kSummaryHeader, "Buy-In: $10/$1\n", "1: Alice (DE), €50.00 (100%)\n"),
                         {"onTnySumBuyin('$10', '$1', false)", "onTnySumBuyin('€10', '€1', true)"},
                         {"onTnySumBuyin"}}});
}

namespace
{
// Stands in for the program's own answer to whether an automatic import is running. It is a plain
// function because its address is handed to setAutoImportQuery.
bool autoImportRuns()
{
    return true;
}
}

// Runs one text twice, changing only the answer to the automatic-import question. All three
// players have a finish line, so nobody is left, and the only difference allowed is the extra end
// event. Without seat prizes in the lines, Ann and Cy keep places 2 and 3.
TEST(EvenBetParser, EveryoneFinishedEndsTheTournamentOnlyDuringAutomaticImport)
{
    const std::string text =
        "RAPoker Hand #20: Tournament (Cup) #55, $5+$0.5 Hold'em No Limit - Level I (10/20) - 2020/03/04 10:11:12\n"
        "Table '3' 9-max Seat #1 is the button\nSeat 1: Ann (1500 in chips)\nSeat 2: Bob (1500 in chips)\n"
        "Seat 3: Cy (1500 in chips)\nAnn: posts small blind 10\nBob: posts big blind 20\n*** HOLE CARDS ***\n"
        "Cy: folds\nAnn: folds\n*** SUMMARY ***\n"
        "Bob wins the tournament and receives $15 - congratulations!\n"
        "Ann finished the tournament in 2nd place and received $0.\n"
        "Cy finished the tournament in 3rd place and received $0.\n"
        "Seat 1: Ann folded\nSeat 2: Bob collected (30)\nSeat 3: Cy folded\n\n";
    // The end event is compared in the manual run as well, where its absence is the point of the
    // check.
    const std::vector<std::string> compared = {"onTnyEndAtXPlayers", "onTnySumPlace"};
    const std::vector<std::string> places = {"onTnySumPlace('Bob', 1, 15, false, 0, false)",
                                             "onTnySumPlace('Ann', 2, 0, false, 0, false)",
                                             "onTnySumPlace('Cy', 3, 0, false, 0, false)"};
    // Has to come before the query is replaced, as it depends on the normal answer being no.
    expectEvents(ra(), {{"a manual import", text, places, compared}});
    // The query outlives this test, so the previous one is kept for putting back at the end.
    const HandHistory::AutoImportQuery previous = HandHistory::setAutoImportQuery(&autoImportRuns);
    // The automatic run must repeat the same places in the same order, with the end event only
    // after the last of them.
    std::vector<std::string> automatic = places;
    automatic.push_back("onTnyEndAtXPlayers(2)");
    expectEvents(ra(), {{"automatic import", text, automatic, compared}});
    // Without this, tests that run later in the same process would behave as automatic imports.
    // Code added above must not leave the test before reaching it.
    HandHistory::setAutoImportQuery(previous);
}
// The hands the benchmarks repeat: each finished by the builder with its money balanced
// (an uncalled raise handed back by the builder, a pot-limit all-in with rake).
TEST(EvenBetParser, FixtureHandsBuildWithTheirMoneyBalanced)
{
    // The path starts from the source directory set at build time, so the working directory of the
    // test run does not matter.
    const std::string text =
        TestSupport::readFile(wxString(VN_SOURCE_DIR) + "/Tests/Sites/Fixtures/EvenBet/RAPoker-cash.txt");
    // Ends the test at once on an empty text, so that the failure points to the fixture and not to
    // the hand count below.
    ASSERT_FALSE(text.empty());
    const Build b = build(ra(), text);
    // Tied to the fixture: a hand added to or taken from that file changes this number.
    EXPECT_EQ(b.hands.size(), 3u);
    EXPECT_TRUE(b.errors.empty()) << (b.errors.empty() ? "" : b.errors[0].text);
    EXPECT_TRUE(b.warnings.empty()) << (b.warnings.empty() ? "" : b.warnings[0].text);
    // Comparing the text, rather than testing for emptiness, prints the complaint itself when a
    // hand does not balance.
    for (const std::string& money : b.money)
        EXPECT_EQ(money, "");
}

TEST(EvenBetParser, TableTypeByEntrants)
{
    struct Row
    {
        const char* what;
        // Lines between the header and the places; the words "Super Satellite" come before the
        // buy-in where they are used.
        const char* block;
        // Holds the one table-type event the row may produce; a second report would fail the case.
        const char* expected;
    };
    // Neighbouring rows differ in a single fact where possible, such as only the fee or only the
    // satellite line, so a failure shows which condition moved.
    const std::vector<Row> rows = {
        {"nine players sit at one table of ten", "Buy-In: $5/$0.5\n9 players\n", "onTnySumTableTypeInfo(1, 10, 'N', 'S')"},
        {"ten players at 1 + 0.08: a turbo fifty-fifty", "Buy-In: $1/$0.08\n10 players\n",
         "onTnySumTableTypeInfo(1, 10, 'T', 'SF')"},
        {"ten players at 5 + 0.30: a normal fifty-fifty", "Buy-In: $5/$0.30\n10 players\n",
         "onTnySumTableTypeInfo(1, 10, 'N', 'SF')"},
        {"ten players at another price: a sit and go", "Buy-In: $5/$0.5\n10 players\n",
         "onTnySumTableTypeInfo(1, 10, 'N', 'S')"},
        {"three players: hyper", "Buy-In: $5/$0.5\n3 players\n", "onTnySumTableTypeInfo(1, 3, 'H', 'S')"},
        {"fifty players of a super satellite", "Super Satellite\nBuy-In: $5/$0.5\n50 players\n",
         "onTnySumTableTypeInfo(5, 10, 'N', 'Ss')"},
        {"fifty players otherwise", "Buy-In: $5/$0.5\n50 players\n", "onTnySumTableTypeInfo(0, 9, 'N', '')"},
    };
    std::vector<EventCase> cases;
    // The same place line closes each block, so the result depends on the block alone. Its two
    // extra newlines leave the empty lines that the summary helper would otherwise add.
    for (const Row& row : rows)
        cases.emplace_back(row.what, kSummaryHeader + row.block + "1: Alice (DE), $1.00 (100%)\n\n\n",
                           std::vector<std::string>{row.expected}, std::vector<std::string>{"onTnySumTableTypeInfo"});
    expectEvents(ra(), cases);
}
