// The app-club parser as tables of text in, parse events out: hand headers and their limit
// texts, the table line, seats and posts, streets, showdowns, hands run twice, interrupted
// and cancelled hands, tournament finishing lines; and whole hands through the builder with
// their money balanced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Sites/AppClubs/AppClubSkins.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"

namespace
{
using namespace SiteTestKit;

// Wraps a factory, not a parser: a call of the lambda makes a new PokerMasterHandHistory and hands
// it to a SmartPointer, so the tables below never share or delete a parser by hand.
Source pokerMaster()
{
    return Source::parser([] { return SmartPointer<HandHistory>(new PokerMasterHandHistory()); });
}

// Builds the first line of a cash hand. The defaults are part of the expected texts: number 100
// comes back as "(Hand #100)" in error messages and the date in onHandBegin, so changing either
// breaks rows that don't mention it.
std::string header(const std::string& game, const std::string& date = "2021/03/19 19:51:54 UTC",
                   const std::string& number = "100")
{
    // The game text is put in unchanged, stakes included: "Hold'em Limit ($1/$2)" gives
    // "PokerMaster Hand #100: Hold'em Limit ($1/$2) - 2021/03/19 19:51:54 UTC" and a line end.
    return "PokerMaster Hand #" + number + ": " + game + " - " + date + "\n";
}

// The source of 'Oslo' and of "(6 max)" in the expected limit texts. With the button on seat 2,
// Cid in seat 3 is the small blind and Ann in seat 1 the big blind, which the posts and summary
// lines rely on.
const std::string kTable = "Table 'Oslo' 6-max Seat #2 is the button\n";
// Ends without an empty line, so a row can go on with posts or add "\n" itself to break the hand
// off. The equal stacks of $100 are what the all-in amounts of the run-twice row are worked out
// from.
const std::string kSeats = "Seat 1: Ann ($100 in chips)\nSeat 2: Bob ($100 in chips)\nSeat 3: Cid ($100 in chips)\n";
// These amounts stay at $0.5 and $1 whatever stakes the header names. The limit texts expected
// below therefore come from the header and not from the posts.
const std::string kBlinds = "Cid: posts small blind $0.5\nAnn: posts big blind $1\n";
// Bob folds, Cid calls, Ann checks; Cid takes it on the flop.
const std::string kPlay = "*** HOLE CARDS ***\nDealt to Ann [Ah Kh]\nBob: folds\nCid: calls $0.5\nAnn: checks\n"
                          "*** FLOP *** [2c 3d 4h]\nCid: bets $1\nAnn: folds\nUncalled bet ($1) returned to Cid\n"
                          "Cid collected $2 from pot\n*** SUMMARY ***\nTotal pot $2 | Rake $0\n"
                          "Board [2c 3d 4h]\nSeat 1: Ann (big blind) folded on the Flop\n"
                          "Seat 2: Bob (button) folded before Flop (didn't bet)\nSeat 3: Cid (small blind) collected ($2)\n\n";

// A complete hand for a given game text. It balances for any stakes because the posts and the play
// are fixed: Cid puts in $0.5 + $0.5, Ann $1, the $1 bet goes back uncalled, and Cid collects the
// $2.
std::string cash(const std::string& game)
{
    return header(game) + kTable + kSeats + kBlinds + kPlay;
}
}

// No-limit and pot-limit texts keep just the big blind ($.5/$1 gives "$1 NL", $0.50/$1.00 gives
// "$1 PL Hi/Lo" without the zeros), while fixed limit keeps the pair "$1/$2". Stakes with no
// currency sign get a P, so 1/2 becomes "P2 NL". A tournament puts buy-in and fee before the
// blinds of the level, as in "$10+$1|10/20 NL".
TEST(AppClubParser, HeadersGiveGameLimitAndDate)
{
    // The last list of a row names the events that are compared. Rows using this one also prove
    // absence: the good header must give no warning, error or cap, and the unknown game and the
    // unreadable date must give neither onHandBegin nor onHandInfo.
    const std::vector<std::string> info = {"onHandBegin", "onHandInfo", "onWarning", "onError", "onSetCap"};
    // The yuan sign is written as its two UTF-8 bytes, and the literal is closed before the digits
    // on purpose: a hex escape takes in every hex digit that follows, so "\xA5" joined to "10"
    // would be read as one oversized escape. The cap row depends on order, with onSetCap(40) after
    // onHandInfo. The warning for an unknown game quotes the game text in lower case.
    expectEvents(pokerMaster(),
                 {
                     {"dollar stakes with a leading point, no-limit names the big blind",
                      cash("Hold'em No Limit ($.5/$1 USD)"),
                      {"onHandBegin('100', 2021-03-19 19:51:54, 0x210)",
                       "onHandInfo('Holdem', 'Cash', 'Oslo', '$1 NL (6 max)', '$1 NL (6 max)', '', 6)"},
                      info},
                     {"stakes without a sign are play money", cash("Hold'em No Limit (1/2)"),
                      {"onHandInfo('Holdem', 'Cash', 'Oslo', 'P2 NL (6 max)', 'P2 NL (6 max)', '', 6)"},
                      {"onHandInfo"}},
                     {"yuan stakes", cash("Hold'em No Limit (\xC2\xA5" "5/\xC2\xA5" "10)"),
                      {"onHandInfo('Holdem', 'Cash', 'Oslo', '\xC2\xA5" "10 NL (6 max)', '\xC2\xA5" "10 NL (6 max)', '', 6)"},
                      {"onHandInfo"}},
                     {"a big blind of $1.00 and pot-limit omaha hi/lo", cash("Omaha Hi/Lo Pot Limit ($0.50/$1.00 USD)"),
                      {"onHandInfo('Omaha Hi/Lo', 'Cash', 'Oslo', '$1 PL Hi/Lo (6 max)', '$1 PL Hi/Lo (6 max)', '', 6)"},
                      {"onHandInfo"}},
                     {"fixed limit keeps both blinds", cash("Hold'em Limit ($1/$2)"),
                      {"onHandInfo('Holdem', 'Cash', 'Oslo', '$1/$2 (6 max)', '$1/$2 (6 max)', '', 6)"},
                      {"onHandInfo"}},
                     {"a capped game: the cap follows the hand information",
                      "PokerMaster Hand #100: Hold'em No Limit ($1/$2) - $40 Cap - 2021/03/19 19:51:54 UTC\n" + kTable +
                          kSeats + kBlinds + kPlay,
                      {"onHandInfo('Holdem', 'Cash', 'Oslo', '$2 NL (6 max)', '$2 NL (6 max)', '', 6)", "onSetCap(40)"},
                      {"onHandInfo", "onSetCap"}},
                     {"a date without UTC reads as UTC",
                      header("Hold'em No Limit ($.5/$1)", "2021/03/19 19:51:54") + kTable + kSeats + kBlinds + kPlay,
                      {"onHandBegin('100', 2021-03-19 19:51:54, 0x210)"},
                      {"onHandBegin"}},
                     {"an unknown game skips the hand", header("Razz Limit ($1/$2)") + kTable + kSeats + "\n",
                      {"onWarning('Unrecognized game type: razz limit ($1/$2)', false)"},
                      info},
                     {"an unreadable date", header("Hold'em No Limit ($1/$2)", "someday") + kTable + kSeats + "\n",
                      {"onError('Invalid date specified in hand history')"},
                      info},
                     {"a freeroll tournament: buy-in $0+$0 and the level's blinds",
                      "PokerMaster Hand #7: Tournament #55, Freeroll Hold'em No Limit - Level I (10/20) - 2021/03/19 "
                      "19:51:54 UTC\n" + kTable + kSeats + kBlinds + kPlay,
                      {"onHandInfo('Holdem', 'Tournament', 'Oslo', '$0+$0|10/20 NL (6 max)', '$0+$0|10/20 NL (6 max)', '55', "
                       "6)"},
                      {"onHandInfo"}},
                     {"a tournament buy-in", "PokerMaster Hand #7: Tournament #55, $10+$1 Hold'em No Limit - Level I "
                                             "(10/20) - 2021/03/19 19:51:54 UTC\n" + kTable + kSeats + kBlinds + kPlay,
                      {"onHandInfo('Holdem', 'Tournament', 'Oslo', '$10+$1|10/20 NL (6 max)', '$10+$1|10/20 NL (6 max)', "
                       "'55', 6)"},
                      {"onHandInfo"}},
                 });
}

// The number in onHandInfo is the table size: 9 for a 9-max table although the limit text leaves
// it out, and 0 when the line has no "-max". A button on seat 9 is accepted even though just seats
// 1 to 3 are filled, but 11 is an error and stops the hand information from going out.
TEST(AppClubParser, TableSeatsAndPosts)
{
    // Just the header, unlike the next test, because the first rows vary the table line itself and
    // the others add their own seats and posts.
    const std::string game = header("Hold'em No Limit ($1/$2)");
    // Ann's straddle is reported as 3, her $1 big blind plus the $2 posted. Bob's big blind comes
    // after Ann has taken that role, so it goes out as dead. With antes, onHandInfo is expected
    // twice: first without an ante, then with $0.25, the larger of $0.10 and $0.25. In the bounty
    // row Bob gets no onPlayerInfo, yet his line raises the table type event between Ann and Cid;
    // Cid's own bounty raises no second one, and the brackets stay in his name.
    expectEvents(
        pokerMaster(),
        {
            {"9-max: no size in the limit; the button", game + "Table 'Oslo' 9-max Seat #9 is the button\n" + kSeats + "\n",
             {"onHandInfo('Holdem', 'Cash', 'Oslo', '$2 NL', '$2 NL', '', 9)", "onSeatButton(9)"},
             {"onHandInfo", "onSeatButton"}},
            {"no -max and no button", game + "Table 'Oslo' (real money)\n" + kSeats + "\n",
             {"onHandInfo('Holdem', 'Cash', 'Oslo', '$2 NL', '$2 NL', '', 0)"},
             {"onHandInfo", "onSeatButton"}},
            {"a button of 11 is refused", game + "Table 'Oslo' 6-max Seat #11 is the button\n" + kSeats + "\n",
             {"onError('Invalid button value: Table \\'Oslo\\' 6-max Seat #11 is the button (Hand #100)')"},
             {"onHandInfo", "onError"}},
            {"an all-in small blind, a third blind is dead, a straddle of the big blind is its whole stake",
             game + kTable + kSeats + "Cid: posts small blind $0.5 and is all-in\nAnn: posts big blind $1\n"
                 "Bob: posts big blind $1\nAnn: posts straddle $2\n*** HOLE CARDS ***\n",
             {"onBlindPostSmall('Cid', 0.5, 0)", "onBlindPostBig('Ann', 1, 0)", "onBlindPostDead('Bob', 1)",
              "onStraddle('Ann', 3)"},
             {"onBlindPostSmall", "onBlindPostBig", "onBlindPostDead", "onStraddle"}},
            {"the larger ante goes into the limit", game + kTable + kSeats + "Ann: posts the ante $0.10\n"
                                                        "Bob: posts the ante $0.25\n" + kBlinds + "*** HOLE CARDS ***\n",
             {"onHandInfo('Holdem', 'Cash', 'Oslo', '$2 NL (6 max)', '$2 NL (6 max)', '', 6)",
              "onAntePost('Ann', 0.1)", "onAntePost('Bob', 0.25)",
              "onHandInfo('Holdem', 'Cash', 'Oslo', '$2 Ante $0.25 NL (6 max)', '$2 Ante $0.25 NL (6 max)', '', 6)"},
             {"onAntePost", "onHandInfo"}},
            {"a seat out of hand is not seated; its bounty marker counts", game + kTable +
                 "Seat 1: Ann ($100 in chips)\nSeat 2: Bob ($100 in chips) out of hand (bounty)\nSeat 3: [Cid] ($50 in chips, $5 bounty)\n\n",
             {"onPlayerInfo(1, 'Ann', 100, 0, false, '', 0)", "onTnySumTableTypeInfo(0, 9, 'N', 'b')",
              "onPlayerInfo(3, '[Cid]', 50, 0, false, '', 0)"},
             {"onPlayerInfo", "onTnySumTableTypeInfo"}},
        });
}

// Board cards are taken from the last bracket of a street, so "[2c 3d 4h] [5s]" gives a turn of 5s
// alone. The last argument of the street events is the board: 0 for a normal hand or the first
// run, 1 for the second. Winners of a hand that was not run twice carry -1 instead.
TEST(AppClubParser, StreetsShowdownsAndRunTwice)
{
    // Carries the hand up to the start of the preflop betting, with $0.5 from Cid and $1 from Ann
    // already in. That is why a full call costs Cid $0.5, and Ann's all-in call is $99 rather than
    // $100.
    const std::string game = header("Hold'em No Limit ($1/$2)") + kTable + kSeats + kBlinds + "*** HOLE CARDS ***\n";
    // A raise is reported with its "to" amount, so "raises $3 to $5" gives 5, and reaching the cap
    // sets the same flag as going all-in. Cards shown with a fold go out before the fold. In the
    // run-twice row the results in a seat line are matched to the boards by position: Ann's two
    // wins are boards 0 and 1, while Bob's "won ($40) and lost" gives one win on board 0. The ante
    // row has no blind posts, so the summary's role markers yield posts of 0, in seat line order.
    expectEvents(
        pokerMaster(),
        {
            {"five hole cards are too many: the listener gives the hand up, and no cards are dealt to it",
             header("Omaha Pot Limit ($1/$2)") + kTable + kSeats + kBlinds + "*** HOLE CARDS ***\nDealt to Ann [Ah Kh Qh Jh Th]\n",
             {"onError('Too many hole cards (5) for player {Ann}. (Hand #100)')"},
             {"onError", "onDownCards"}},
            {"raises all-in and at the cap; a fold face up",
             game + "Bob: raises $3 to $5 and is all-in\nCid: raises $5 to $10 and has reached the cap\n"
                    "Ann: folds [7c 2d]\n",
             {"onPreflopAction('Bob', raise, 5, true, -1)", "onPreflopAction('Cid', raise, 10, true, -1)",
              "onShowdown('Ann', [7c 2d], true)", "onPreflopAction('Ann', fold, 0, false, -1)"},
             {"onPreflopAction", "onShowdown"}},
            {"a show on the river ends the betting", game + "Bob: calls $1\nCid: calls $0.5\nAnn: checks\n"
                 "*** FLOP *** [2c 3d 4h]\n*** TURN *** [2c 3d 4h] [5s]\n*** RIVER *** [2c 3d 4h 5s] [9d]\n"
                 "Ann: shows [Ah Kh]\n",
             {"onFlop('2c', '3d', '4h', 0)", "onTurn('5s', 0)", "onRiver('9d', 0)", "onActionEnd()",
              "onShowdown('Ann', [Ah Kh], false)"},
             {"onFlop", "onTurn", "onRiver", "onActionEnd", "onShowdown"}},
            {"a bad flop line", game + "Bob: calls $1\n*** FLOP *** [2c 3d]\n",
             {"onError('Invalid flop line encountered: *** FLOP *** [2c 3d] (Hand #100)')"},
             {"onError", "onFlop"}},
            {"a hand run twice: second boards and the wins of both boards",
             game + "Bob: raises $98 to $100 and is all-in\nCid: folds\nAnn: calls $99 and is all-in\n"
                    "*** FIRST FLOP *** [2c 3d 4h]\n*** FIRST TURN *** [2c 3d 4h] [5s]\n*** FIRST RIVER *** [2c 3d 4h 5s] [9d]\n"
                    "*** SECOND FLOP *** [Tc Jd Qh]\n*** SECOND TURN *** [Tc Jd Qh] [Ks]\n*** SECOND RIVER *** [Tc Jd Qh Ks] [2d]\n"
                    "*** SUMMARY ***\nHand was run twice\nTotal pot $200.5 | Rake $0\n"
                    "Seat 1: Ann (big blind) showed [Ah Kh] and won ($100.25) and won ($60)\n"
                    "Seat 2: Bob (button) showed [Qc Qd] and won ($40) and lost\nSeat 3: Cid (small blind) folded before Flop\n",
             {"onFlop('2c', '3d', '4h', 0)", "onTurn('5s', 0)", "onRiver('9d', 0)", "onFlop('Tc', 'Jd', 'Qh', 1)",
              "onTurn('Ks', 1)", "onRiver('2d', 1)",
              "onWinner('Ann', 100.25, false, false, 0)", "onWinner('Ann', 60, false, false, 1)",
              "onWinner('Bob', 40, false, false, 0)", "onHandEnd(200.5, 0, false, 0)"},
             {"onFlop", "onWinner", "onHandEnd", "onTurn", "onRiver"}},
            {"zero blinds of an ante hand come from the summary",
             header("Hold'em No Limit ($1/$2)") + kTable + kSeats + "Ann: posts the ante $1\nBob: posts the ante $1\n"
                 "Cid: posts the ante $1\n*** HOLE CARDS ***\nBob: folds\nCid: folds\n*** SUMMARY ***\nTotal pot $3\n"
                 "Seat 1: Ann (big blind) collected ($3)\nSeat 2: Bob folded\nSeat 3: Cid (small blind) folded\n",
             {"onBlindPostBig('Ann', 0, 0)", "onWinner('Ann', 3, false, false, -1)", "onBlindPostSmall('Cid', 0, 0)",
              "onHandEnd(3, 0, false, 0)"},
             {"onBlindPostBig", "onBlindPostSmall", "onWinner", "onHandEnd"}},
        });
}

// Checks that trouble in one hand is reported once and doesn't swallow the hand after it. A broken
// or cancelled hand gets no onHandEnd, so the onHandEnd(2, 0, false, 0) in those rows belongs to
// hand 2.
TEST(AppClubParser, BrokenCancelledAndFollowingHands)
{
    // The two hands differ in number and by one minute, so every onHandBegin shows which hand it
    // opens and "(Hand #1)" in an error shows which one was broken off.
    const std::string first = header("Hold'em No Limit ($1/$2)", "2021/03/19 19:51:54 UTC", "1");
    const std::string second = header("Hold'em No Limit ($1/$2)", "2021/03/19 19:52:54 UTC", "2");
    // Seat, post and action events are left out, since these rows are about where hands start and
    // stop. Errors and warnings are in the list so that an extra or repeated one fails the row.
    const std::vector<std::string> compared = {"onHandBegin", "onHandEnd", "onError", "onWarning"};
    // After "Hand cancelled" the remaining seat line and the empty line are passed over until the
    // next header. In the third row substr drops the last character of kPlay, the empty line, and
    // keeps the line end of seat 3; the hand must then end on the line of its third and last seat.
    // The last row has several empty lines in a row but expects a single error.
    expectEvents(pokerMaster(),
                 {
                     {"a header among the seats ends the hand once and starts the next",
                      first + kTable + "Seat 1: Ann ($100 in chips)\n" + second + kTable + kSeats + kBlinds + kPlay,
                      {"onHandBegin('1', 2021-03-19 19:51:54, 0x210)",
                       "onError('Encountered unexpected end of hand history. (Hand #1)')",
                       "onHandBegin('2', 2021-03-19 19:52:54, 0x210)", "onHandEnd(2, 0, false, 0)"},
                      compared},
                     {"Hand cancelled: a warning and no end", first + kTable + "Seat 1: Ann ($100 in chips)\nHand cancelled\n"
                                                                               "Seat 2: Bob ($1 in chips)\n\n" + second + kTable + kSeats + kBlinds + kPlay,
                      {"onHandBegin('1', 2021-03-19 19:51:54, 0x210)",
                       "onWarning('Encountered cancelled hand history.', false)",
                       "onHandBegin('2', 2021-03-19 19:52:54, 0x210)", "onHandEnd(2, 0, false, 0)"},
                      compared},
                     {"the last summary seat line ends the hand although the next header follows at once",
                      first + kTable + kSeats + kBlinds + kPlay.substr(0, kPlay.size() - 1) + second + kTable + kSeats + kBlinds + kPlay,
                      {"onHandBegin('1', 2021-03-19 19:51:54, 0x210)", "onHandEnd(2, 0, false, 0)",
                       "onHandBegin('2', 2021-03-19 19:52:54, 0x210)", "onHandEnd(2, 0, false, 0)"},
                      compared},
                     {"an empty line in a hand", first + kTable + kSeats + "\n\n\n",
                      {"onHandBegin('1', 2021-03-19 19:51:54, 0x210)",
                       "onError('Encountered unexpected end of hand history. (Hand #1)')"},
                      compared},
                 });
}

// The finishing lines are held back until a summary seat line is met, and the places must go out
// before onHandEnd. A reader of these events thus still has the hand open when the places arrive.
TEST(AppClubParser, TournamentFinishingLines)
{
    // Stops right after the pot line so that the row can put finishing lines between it and the
    // seat lines. Bob and Cid fold, which leaves Ann the blinds: $0.5 + $1 = $1.5.
    const std::string game = "PokerMaster Hand #7: Tournament #55, $10+$1 Hold'em No Limit - Level I (10/20) - "
                             "2021/03/19 19:51:54 UTC\n" + kTable + kSeats + kBlinds +
                             "*** HOLE CARDS ***\nBob: folds\nCid: folds\n*** SUMMARY ***\nTotal pot $1.5\n";
    // "Wins the tournament" has no number and is reported as place 1, while "3rd" is read as 3.
    // The full stop after "$10" is not taken into the amount. There is no empty line at the end:
    // the seat line of Cid, the third player, is enough to end the hand.
    expectEvents(pokerMaster(),
                 {
                     {"places and prizes are reported at the first summary seat line",
                      game + "Ann finished the tournament in 3rd place and received $10.\n"
                             "Bob wins the tournament and receives $50 - congratulations!\n"
                             "Seat 1: Ann (big blind) collected ($1.5)\nSeat 2: Bob folded\nSeat 3: Cid folded\n",
                      {"onTnySumPlace('Ann', 3, 10, false, 0, false)", "onTnySumPlace('Bob', 1, 50, false, 0, false)",
                       "onHandEnd(1.5, 0, false, 0)"},
                      {"onTnySumPlace", "onHandEnd"}},
                 });
}

// Whole hands through the builder: stored with the money balanced.
TEST(AppClubParser, HandsThroughTheBuilderBalance)
{
    // The second hand has its own number and time, so the two can't be taken for one hand. Its
    // straddle comes from Bob, who has posted nothing before, so his stake is the $2 itself; with
    // blinds of $0.5 and $1 that makes the $3.5 he collects. As in the first hand the rake is 0,
    // so the winnings must equal the money put in.
    const Build out = build(pokerMaster(), cash("Hold'em No Limit ($.5/$1 USD)") +
                                               header("Hold'em No Limit ($1/$2)", "2021/03/19 19:52:54 UTC", "101") +
                                               kTable + kSeats + kBlinds + "Bob: posts straddle $2\n" +
                                               "*** HOLE CARDS ***\nCid: folds\nAnn: folds\nBob collected $3.5 from pot\n"
                                               "*** SUMMARY ***\nTotal pot $3.5 | Rake $0\n"
                                               "Seat 1: Ann (big blind) folded before Flop\nSeat 2: Bob (button) collected ($3.5)\n"
                                               "Seat 3: Cid (small blind) folded before Flop\n\n");
    // An ASSERT, so a wrong count ends the test here. The first error is added to the message as
    // the likely cause, and the check for an empty list keeps errors[0] from being read when there
    // is none.
    ASSERT_EQ(out.hands.size(), 2u) << (out.errors.empty() ? "" : out.errors[0].text);
    // The streamed text is evaluated only when the expectation fails, which is when the list has
    // an entry; on success the index 0 is not touched.
    EXPECT_TRUE(out.moneyFaults().empty()) << out.moneyFaults()[0];
    EXPECT_TRUE(out.errors.empty());
}

namespace
{
// Builds a tournament summary around the values the rows vary. No empty line is added at the end,
// so the places text has to bring the closing ones itself. The extra text must end with a line
// end, as the prize pool line follows it directly.
std::string summary(const std::string& buyin, int players, const std::string& pool, const std::string& places,
                    const std::string& extra = "")
{
    // The order matters for what the rows expect: buy-in and player count stand before the pool,
    // so by the time the pool is read it can be compared with players times buy-in. The start and
    // finish times are fixed and return in onTnySumWhen.
    return "PokerMaster Tournament #77, Hold'em No Limit\nBuy-In: " + buyin + "\n" + std::to_string(players) +
           " players\n" + extra + "Total Prize Pool: " + pool + "\nTournament started 2021/03/19 19:00:00 UTC\n"
           "Tournament finished 2021/03/19 21:00:00 UTC\n" + places;
}
}

// A bounty is not stated in the text but derived: 10 players at $10.00 make $100, the pool is $50,
// and the missing $50 over 10 players is $5 each. The buy-in is therefore reported twice, first as
// read and then as $5.00 with the fee unchanged.
TEST(AppClubSummaries, BuyinsBountiesPlacesAndReentries)
{
    // Bob and Cid stand on either side of the limit of 50. Bob's [3] is cut from his name and
    // leads to a rebuy event; Cid's [51] is too large, so it stays as part of the name 'Cid [51]'
    // and no rebuy follows.
    const std::string places = "  1: Ann, $30.00 (60%)\n  2: Bob [3], $20.00\n  3: Cid [51], $0\nYou finished in 3rd place\n\n";
    // The rebuy cost of 11 is $5 reduced buy-in + $1 fee + $5 bounty. The exempted pair would be
    // short as well (10 x $0.91 = $9.10 against $5.00), so without the exemption it would get a
    // bounty and a second onTnySumBuyin. A truncated summary still gets its onTnySumEnd, ahead of
    // the warning. In the last row the comma after #77 is missing, and the text must then pass in
    // silence, without even a warning.
    expectEvents(
        pokerMaster(),
        {
            {"a pool short of players times buy-in holds the bounties",
             summary("$10.00/$1.00", 10, "$50.00", places),
             {"onTnySumBegin('77', false, false, false, true, false)", "onTnySumBuyin('$10.00', '$1.00', false)",
              "onTnySumPlayerCount(10)", "onTnySumBuyin('$5.00', '$1.00', false)", "onTnySumBounty(5)",
              "onTnySumPrizePool(50)", "onTnySumWhen(2021-03-19 19:00:00, 2021-03-19 21:00:00)"},
             {"onTnySumBegin", "onTnySumBuyin", "onTnySumBounty", "onTnySumPlayerCount", "onTnySumPrizePool",
              "onTnySumWhen"}},
            {"an exempted pair gives no bounty", summary("$0.91/$0.09", 10, "$5.00", places),
             {"onTnySumBuyin('$0.91', '$0.09', false)"},
             {"onTnySumBuyin", "onTnySumBounty"}},
            {"re-entries in brackets up to 50 cost buy-in, fee and bounty; the places twice, then the end",
             summary("$10.00/$1.00", 10, "$50.00", places),
             {"onTnySumRebuy(11)", "onTnySumAddon(11)", "onTnySumRebuys('Bob', 1, 11, 0, false)",
              "onTnySumPlace('Ann', 1, 30, false, 0, true)", "onTnySumPlace('Bob', 2, 20, false, 0, true)",
              "onTnySumPlace('Cid [51]', 3, 0, false, 0, true)", "onTnySumPlace('Ann', 1, 30, false, 0, true)",
              "onTnySumPlace('Bob', 2, 20, false, 0, true)", "onTnySumPlace('Cid [51]', 3, 0, false, 0, true)",
              "onTnySumEnd()"},
             {"onTnySumRebuy", "onTnySumAddon", "onTnySumRebuys", "onTnySumPlace", "onTnySumEnd"}},
            {"an end line before the player count truncates the summary",
             "PokerMaster Tournament #77, Hold'em No Limit\nBuy-In: $1/$0.1\nTournament started 2021/03/19 19:00:00 UTC\n"
             "Tournament finished 2021/03/19 21:00:00 UTC\n\n",
             {"onTnySumEnd()", "onWarning('Truncated summary data', false)"},
             {"onTnySumEnd", "onWarning"}},
            {"no tournament number: nothing at all", "PokerMaster Tournament #77 Hold'em No Limit\n\n", {},
             {"onTnySumBegin", "onWarning", "onError"}},
        });
}

// The places of a summary go out at each of its two closing empty lines.
std::vector<std::string> twice(const std::vector<std::string>& places)
{
    // Starts as a copy and then appends from the parameter, not from itself, because a vector must
    // not be given iterators into itself to insert. The whole list is repeated in order: A, B
    // becomes A, B, A, B and not A, A, B, B.
    std::vector<std::string> out = places;
    out.insert(out.end(), places.begin(), places.end());
    return out;
}

// In a satellite the listed prizes are $0 and the seats have to be worked out by dividing the pool
// by the full price of the target tournament. Winners of a seat are all moved to place 1, with the
// seat's value as prize and the flag after it set.
TEST(AppClubSummaries, SatelliteSeatsFromThePool)
{
    // One seat is worth buy-in plus fee, $100 + $10 = $110, the prize expected for the seat
    // winners.
    const std::string target = "Target Tournament #5 Buy-In: $100/$10\n";
    // Four players for three seats, so the row also shows where the seats stop. The three line
    // ends are the end of Dan's line and two empty lines, and the places go out at both of those.
    const std::string places = "  1: Ann, $0\n  2: Bob, $0\n  3: Cid, $0\n  4: Dan, $0\n\n\n";
    // $330 / $110 is exactly 3, so Ann, Bob and Cid get a seat and Dan keeps place 4 with nothing.
    // 33 players at $10 also make $330, so no bounty gets in the way. $300 / $110 is about 2.7,
    // and then nobody is moved: places 1 to 4 stay with a prize of 0 and the flag unset.
    expectEvents(pokerMaster(),
                 {
                     {"a pool of three seats: the first three share first place with a seat each",
                      summary("$10/$1", 33, "$330", places, target),
                      twice({"onTnySumPlace('Ann', 1, 110, true, 0, true)", "onTnySumPlace('Bob', 1, 110, true, 0, true)",
                             "onTnySumPlace('Cid', 1, 110, true, 0, true)", "onTnySumPlace('Dan', 4, 0, false, 0, true)"}),
                      {"onTnySumPlace"}},
                     {"a pool that is no whole number of seats leaves the places as read",
                      summary("$0.91/$0.09", 4, "$300", places, target),
                      twice({"onTnySumPlace('Ann', 1, 0, false, 0, true)", "onTnySumPlace('Bob', 2, 0, false, 0, true)",
                             "onTnySumPlace('Cid', 3, 0, false, 0, true)", "onTnySumPlace('Dan', 4, 0, false, 0, true)"}),
                      {"onTnySumPlace"}},
                 });
}

// The number of rebuys comes from the price paid divided by the buy-in without the fee: $20 / $10
// = 2. The fee of $1 plays no part, and the 1500 chips are not reported in the compared events.
TEST(AppClubSummaries, RebuysInHandsCountBuyins)
{
    // Dave has no seat in this hand, so his rebuy has to be reported by name alone. His line
    // stands before the hole cards, well ahead of the summary where the places are sent.
    const std::string hand = "PokerMaster Hand #7: Tournament #55, $10+$1 Hold'em No Limit - Level I (10/20) - "
                             "2021/03/19 19:51:54 UTC\n" + kTable + kSeats + kBlinds +
                             "Dave re-buys and receives 1500 chips for $20\n"
                             "*** HOLE CARDS ***\nBob: folds\nCid: folds\n*** SUMMARY ***\nTotal pot $1.5\n"
                             "Ann wins the tournament and receives $50 - congratulations!\n"
                             "Seat 1: Ann (big blind) collected ($1.5)\nSeat 2: Bob folded\nSeat 3: Cid folded\n";
    // Dave is first announced with place 0 and prize 0, then his rebuys follow, and Ann's place
    // comes last. The second row has no header and so no date to go with the rebuy: an error is
    // raised, and onTnySumRebuys is in the compared list to prove that it isn't sent.
    expectEvents(pokerMaster(),
                 {
                     {"a re-buy of two buy-ins is reported with the hand's places",
                      hand,
                      {"onTnySumPlace('Dave', 0, 0, false, 0, false)", "onTnySumRebuys('Dave', 2, 20, 0, false)",
                       "onTnySumPlace('Ann', 1, 50, false, 0, false)"},
                      {"onTnySumPlace", "onTnySumRebuys"}},
                     {"a re-buy before any dated header", "Dave re-buys and receives 1500 chips for $20\n",
                      {"onError('Date error - possible invalid file.')"},
                      {"onError", "onTnySumRebuys"}},
                 });
}
