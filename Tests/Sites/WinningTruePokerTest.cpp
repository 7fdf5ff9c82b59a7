// The older TruePoker text of the Winning Poker Network through the network's combined
// parser: hand headers, seats, posts, actions, boards, summaries and hand ends, start times,
// rebuys and the tournament summaries of the same form; hands built into records with their
// money, and files imported through the site the program registers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Sites/Winning/YatahayHandHistory.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteImportRun.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace
{
using namespace SiteTestKit;

// Hands out a source built on a factory instead of a single parser, so a fresh YatahayHandHistory
// can be made whenever one is needed and no state has to be carried from one case to the next.
Source winning()
{
    // Initialised here so that each test going through this source has the currencies ready before
    // a parser reads an amount.
    CurrencyManager::m_inst.init();
    return Source::parser([] { return SmartPointer<HandHistory>(new YatahayHandHistory()); });
}

// Each constant ends with its own newline, because the helpers below join the pieces without
// adding any separator.
const std::string kDate = "Sat Jan 05 @ 12:00:00 2008\n";
const std::string kCashGame = "Holdem NL - $0.10/$0.25 - Real Money - Game #111\n";
// The place in parentheses is not part of the name: the first line is reported as player 'Ann' at
// seat 1 with a stack of 10. Hero has twice the others' stack.
const std::string kSeats = "Ann (Austin) is in seat #1 [$10.00]\n"
                           "Bob (Boston) is in seat #2 [$10.00]\n"
                           "Hero (Here) is in seat #3 [$20.00]\n";
// Includes the start of the deal and the hero's cards, so text appended after it falls into the
// preflop betting. An action placed between "Dealing Pockets" and the hero's cards would keep the
// hand from being imported.
const std::string kPosts = "Ann has the dealer button\n"
                           "Bob posts the small blind $0.10\n"
                           "Hero posts the big blind $0.25\n"
                           "Dealing Pockets\n"
                           "Dealer deals Hero [Ah, Kd]\n";
// Bob calls, Hero bets the flop and Bob folds: Hero wins the 0.50 of the blinds.
const std::string kCashPlay = "Ann folds\n"
                              "Bob calls $0.15\n"
                              "Hero checks\n"
                              "Dealing Flop [2c, 7d, 9h]\n"
                              "Bob checks\n"
                              "Hero bets $0.50\n"
                              "Bob folds\n"
                              "Hero was returned $0.50 chips\n"
                              "Hero wins $0.50 with High Card\n"
                              "Game Lasted: 01:05\n"
                              "** The game ends\n\n";

// Each argument replaces whole lines and must bring its own newline. The game argument may hold
// two lines, as the tournament cases do with "Tournament#778899" in front of the game line. The
// result is a complete hand, ending with the empty line that closes it.
std::string cashHand(const std::string& date = kDate, const std::string& table = "Gotham\n",
                     const std::string& game = kCashGame)
{
    return date + table + game + kSeats + kPosts + kCashPlay;
}

// A hand's header and seats, then the given lines of its betting.
std::string handWith(const std::string& betting)
{
    // The betting is left open: no "Game Lasted", no end marker and no closing empty line are
    // added. A case that needs them has to supply them itself.
    return kDate + "Gotham\n" + kCashGame + kSeats + kPosts + betting;
}
}

TEST(WinningTruePoker, RecognisedFromTheFirstLine)
{
    struct Row
    {
        const char* text;
        bool supported;
        int format;
    };
    // The rows mark the limits of recognition. The "@" in the date is optional, but the weekday
    // needs a space after it, so "MonJan 07" is refused. A line with a tournament ID counts only
    // when the tournament's name follows on the same line.
    const std::vector<Row> rows = {
        {"Sat Jan 05 @ 12:00:00 2008", true, YatahayHandHistory::FORMAT_TRUEPOKER},
        {"Sun Feb 10 09:00:00 2008", true, YatahayHandHistory::FORMAT_TRUEPOKER},
        {"MonJan 07 12:00:00 2008", false, YatahayHandHistory::FORMAT_UNKNOWN},
        {"Tournament ID: 123 Tournament Name: Daily", true, YatahayHandHistory::FORMAT_TRUEPOKER},
        {"Tournament ID: 123", false, YatahayHandHistory::FORMAT_UNKNOWN},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.text);
        // Separate from the parser below because the support test can itself change the parser's
        // state, as the summary header at the end of this test shows.
        YatahayHandHistory support;
        EXPECT_EQ(support.supportsHistory("hands.txt", row.text), row.supported);
        YatahayHandHistory parser;
        parser.nextLine(row.text);
        // The format must be settled by the first line alone; no further text is fed.
        EXPECT_EQ(parser.formatState(), row.format);
    }
    // A summary header opens the summary in the support test already.
    YatahayHandHistory parser;
    // No nextLine call follows, so the open summary checked below comes from the support test
    // alone.
    parser.supportsHistory("s.txt", "Tournament ID: 9@Tournament Name: Daily\n");
    EXPECT_TRUE(parser.inSummary());
    // The qualified name asks the TruePoker base for its own section state, separate from the
    // format state of the combined parser.
    EXPECT_EQ(parser.TruePokerHandHistory::sectionState(), 10);
}

TEST(WinningTruePoker, HandHeaders)
{
    // Limits the comparison to header events, so the seats and betting that cashHand() appends
    // don't have to be listed. Errors and warnings are included so that an unexpected one fails
    // the case.
    const std::vector<std::string> header = {"onHandBegin", "onHandInfo", "onWarning", "onError"};
    // In cash games the limit names the big blind alone: $0.10/$0.25 becomes "$0.25 NL".
    // Tournaments put the buy-in before the blinds, "$10+$1|10/20", and the $500 of a guaranteed
    // table is not taken as a price. Without a number line the number is made from the file name:
    // date 2008-01-04, time 21;30 and table 77 give 20080104-2130-77, although the hand itself is
    // dated the 5th. Play money yields a warning and no hand at all.
    expectEvents(winning(),
                 {
                     {"a cash hold'em hand: the @ goes and the written time is UTC", cashHand(),
                      {"onHandBegin('111', 2008-01-05 12:00:00, 0x2)",
                       "onHandInfo('Holdem', 'Cash', 'Gotham', '$0.25 NL', '$0.25 NL', '', 0)"},
                      header},
                     {"stakes without dollar signs",
                      cashHand(kDate, "Gotham\n", "Holdem NL - 0.10/0.25 - Real Money - Game #111\n"),
                      {"onHandBegin('111', 2008-01-05 12:00:00, 0x2)",
                       "onHandInfo('Holdem', 'Cash', 'Gotham', '$0.25 NL', '$0.25 NL', '', 0)"},
                      header},
                     {"hi/lo omaha pot limit",
                      cashHand(kDate, "Gotham\n", "Omaha H-L PL - $0.10/$0.25 - Real Money - Game #112\n"),
                      {"onHandBegin('112', 2008-01-05 12:00:00, 0x2)",
                       "onHandInfo('Omaha Hi/Lo', 'Cash', 'Gotham', '$0.25 PL Hi/Lo', '$0.25 PL Hi/Lo', '', 0)"},
                      header},
                     {"a six-max table",
                      cashHand(kDate, "Gotham 6 max table\n", kCashGame),
                      {"onHandBegin('111', 2008-01-05 12:00:00, 0x2)",
                       "onHandInfo('Holdem', 'Cash', 'Gotham 6 max table', '$0.25 NL (6 max)', '$0.25 NL (6 max)', '', "
                       "0)"},
                      header},
                     {"a heads-up table",
                      cashHand(kDate, "Duel HU table\n", kCashGame),
                      {"onHandBegin('111', 2008-01-05 12:00:00, 0x2)",
                       "onHandInfo('Holdem', 'Cash', 'Duel HU table', '$0.25 NL (2 max)', '$0.25 NL (2 max)', '', 2)"},
                      header},
                     {"a tournament with its number line",
                      cashHand(kDate, "$10 + $1 Sitn&Go 4455\n",
                               "Tournament#778899\nHoldem NL - 10/20 - Tourney - Game #113\n"),
                      {"onHandBegin('113', 2008-01-05 12:00:00, 0x2)",
                       "onHandInfo('Holdem', 'Tournament', '$10 + $1 Sitn&Go 4455', '$10+$1|10/20', '$10+$1|10/20', "
                       "'778899', 0)"},
                      header},
                     {"a guaranteed tournament costs nothing",
                      cashHand(kDate, "$500 Guaranteed Daily\n", "Tournament#5\nHoldem NL - 10/20 - x - Game #114\n"),
                      {"onHandBegin('114', 2008-01-05 12:00:00, 0x2)",
                       "onHandInfo('Holdem', 'Tournament', '$500 Guaranteed Daily', '$0+|10/20', '$0+|10/20', '5', 0)"},
                      header},
                     {"a tournament number made from the file name",
                      cashHand(kDate, "$5 + $0.50 Sitn&Go 77\n", "Holdem NL - 10/20 - x - Game #115\n"),
                      {"onHandBegin('115', 2008-01-05 12:00:00, 0x2)",
                       "onHandInfo('Holdem', 'Tournament', '$5 + $0.50 Sitn&Go 77', '$5+$0.50|10/20', "
                       "'$5+$0.50|10/20', '20080104-2130-77', 0)"},
                      header,
                      nullptr,
                      "HH $5 + $0.50 Sitn&Go 77 2008-01-04 21;30.txt"},
                     {"a table of play money", cashHand(kDate, "Play Money Table\n"),
                      {"onWarning('{FILE}Play money hands not supported', false)"},
                      header},
                 });
}

// onHandBegin is watched but not expected in these cases, which shows that the refusal comes
// before a hand is opened. That is also why these messages carry no hand number.
TEST(WinningTruePoker, BrokenHeadersAreRefusedNotThrown)
{
    // A date the reader cannot take, a game line short of its hand number and a file name
    // without the tournament's date each refuse their hand with a message.
    expectEvents(winning(),
                 {
                     {"an unreadable date", cashHand("Sat soon\n"), {"onError('Invalid date specified in hand history')"},
                      {"onHandBegin", "onError"}},
                     {"a short game line", cashHand(kDate, "Gotham\n", "Holdem NL - $0.10/$0.25\n"),
                      {"onError('Invalid game line encountered: Holdem NL - $0.10/$0.25')"},
                      {"onHandBegin", "onError"}},
                     {"a tournament file name without a date",
                      cashHand(kDate, "$5 + $0.50 Sitn&Go 77\n", "Holdem NL - 10/20 - x - Game #115\n"),
                      {"onError('Invalid date specified in hand history: no tournament date after the table name in "
                       "the file name hands.txt')"},
                      {"onHandBegin", "onError"}},
                 });
    // Here the header was good, so the hand is open and the message names it as #111. onPlayerInfo
    // is watched as well: the refused seat must not be reported as a player.
    expectEvents(winning(), {{"a seat number out of the table",
                              kDate + "Gotham\n" + kCashGame + "Zed (Z) is in seat #11 [$5]\n",
                              {"onError('Invalid seat line encountered: Zed (Z) is in seat #11 [$5] (Hand #111)')"},
                              {"onPlayerInfo", "onError"}}});
}

// The cases walk through a hand in the order of its text: seats, button, posts, betting by street,
// showdown and end. Most build on handWith(""), whose three seated players give the names that
// action lines are matched against.
TEST(WinningTruePoker, SeatsPostsAndActions)
{
    // Posts are classified by their count, not their wording: after Bob's 0.10 and Hero's 0.25,
    // Ann's "big blind" is the third and therefore dead. Names need the longest match, or "Al
    // Bundy folds" would be credited to Al at the lower seat. An all-in bet of $10 becomes a raise
    // of 10 with the all-in flag set. Chat has to be kept apart from results, since the quoted
    // "Bob wins nothing" would otherwise look like a winner line and end the betting.
    expectEvents(
        winning(),
        {
            {"seats, button and blinds", handWith(""),
             {"onPlayerInfo(1, 'Ann', 10, 0, false, '', 0)", "onPlayerInfo(2, 'Bob', 10, 0, false, '', 0)",
              "onPlayerInfo(3, 'Hero', 20, 0, false, '', 0)", "onSeatButton(1)", "onBlindPostSmall('Bob', 0.1, 0)",
              "onBlindPostBig('Hero', 0.25, 0)", "onActionBegin(0x2)", "onDownCards('Hero', [Ah Kd], true)"}},
            {"the third post is dead whatever its word",
             kDate + "Gotham\n" + kCashGame + kSeats +
                 "Bob posts the small blind $0.10\nHero posts the big blind $0.25\nAnn posts the big blind $0.25\n",
             {"onBlindPostSmall('Bob', 0.1, 0)", "onBlindPostBig('Hero', 0.25, 0)", "onBlindPostDead('Ann', 0.25)"}},
            {"a button nobody holds", kDate + "Gotham\n" + kCashGame + kSeats + "Zed has the dealer button\n",
             {"onError('Invalid button value: Zed has the dealer button (Hand #111)')"}},
            {"an action before the hero's cards keeps the hand out",
             kDate + "Gotham\n" + kCashGame + kSeats + "Dealing Pockets\nAnn folds\nDealer deals Hero [Ah Kd]\nBob folds\n",
             {"onShouldImport(false)", "onPreflopAction('Ann', fold, 0, false, -1)",
              "onPreflopAction('Bob', fold, 0, false, -1)"},
             {"onShouldImport", "onPreflopAction"}},
            {"an all-in bet is a raise", handWith("Ann goes all in, bets $10\n"),
             {"onPreflopAction('Ann', raise, 10, true, -1)"}},
            {"calls and raises take the last amount", handWith("Ann raises to $0.75\nBob calls $0.65\n"),
             {"onPreflopAction('Ann', raise, 0.75, false, -1)", "onPreflopAction('Bob', call, 0.65, false, -1)"}},
            {"a collected line names no player", handWith("Ann collected $5 from pot\n"),
             {"onPreflopAction('', none, 0, false, -1)"}},
            {"a longer seated name keeps its lines from a shorter one at a lower seat",
             kDate + "Gotham\n" + kCashGame + "Al (A) is in seat #1 [$5]\nAl Bundy (B) is in seat #2 [$5]\n" +
                 "Dealing Pockets\nDealer deals Al [Ah Kd]\nAl Bundy folds\n",
             {"onPreflopAction('Al Bundy', fold, 0, false, -1)"}},
            {"an uncalled bet before the flop is ignored, after it reported",
             handWith("Hero was returned $0.10 chips\nDealing Flop [2c, 7d, 9h]\nHero was returned $0.50 chips\n"),
             {"onFlop('2c', '7d', '9h', 0)", "onUncalledBet('Hero', 0.5, true)"}},
            {"boards of the streets",
             handWith("Dealing Flop [2c, 7d, 9h]\nHero bets $1\nDealing Turn [Js]\nHero checks\nDealing River [Qs]\n"
                      "Hero checks\n"),
             {"onFlop('2c', '7d', '9h', 0)", "onFlopAction('Hero', bet, 1, false, -1)", "onTurn('Js', 0)",
              "onTurnAction('Hero', check, 0, false, -1)", "onRiver('Qs', 0)",
              "onRiverAction('Hero', check, 0, false, -1)"}},
            {"a shows line ends the betting; the cards come from the summary",
             handWith("Dealing Flop [2c, 7d, 9h]\nHero shows [Ah, Kd]\nHero's pocket cards were [Ah, Kd]\n"),
             {"onActionEnd()", "onShowdown('Hero', [Ah Kd], false)"},
             {"onFlopAction", "onShowdown", "onActionEnd"}},
            {"the winner lines of a split pot",
             handWith("Ann wins High $5.00 with a flush\nBob wins Low $2.50 with 8-7\nAnn's pocket cards were [Ah, Kd]\n"),
             {"onActionEnd()", "onWinner('Ann', 5, false, false, -1)", "onWinner('Bob', 2.5, false, false, -1)",
              "onShowdown('Ann', [Ah Kd], false)"}},
            {"a play money winner line", handWith("Ann wins $5 Play money\n"),
             {"onWarning('{FILE}Play money hands not supported', false)"}},
            {"table chat in a betting round", handWith("Ann said, \"Bob wins nothing\"\n"), {},
             {"onActionEnd", "onWinner"}},
            {"the summary's empty line ends the hand", cashHand(), {"onHandEnd(0, 0, false, 0)"}},
        });
}

// Each street accepts an exact number of cards: three for the flop, one for the turn and one for
// the river. A wrong count refuses the whole hand, and the message quotes the line and the hand
// number.
TEST(WinningTruePoker, BoardErrorsEndTheHand)
{
    // An empty line is an error while the betting is still open, as after "Ann folds", but the
    // normal end after a finished hand. In the river case the hand has already been refused, so
    // the winner line and the empty line that follow must not add a second error.
    expectEvents(winning(),
                 {
                     {"a flop of two cards", handWith("Dealing Flop [2c, 7d]\n"),
                      {"onError('Invalid flop line encountered: Dealing Flop [2c, 7d] (Hand #111)')"}},
                     {"a turn of two cards", handWith("Dealing Flop [2c, 7d, 9h]\nDealing Turn [Js Qs]\n"),
                      {"onError('Invalid turn line encountered: Dealing Turn [Js Qs] (Hand #111)')"}},
                     {"a river without a card, and no second message at the hand's end",
                      handWith("Dealing Flop [2c, 7d, 9h]\nDealing Turn [Js]\nDealing River []\nHero wins $1\n\n"),
                      {"onError('Invalid river line encountered: Dealing River [] (Hand #111)')"}},
                     {"an empty line inside the betting", handWith("Ann folds\n\n"),
                      {"onError('Encountered unexpected end of hand history. (Hand #111)')"}},
                 });
    // The hand after a refused river is read from its own header.
    const std::string broken = handWith("Dealing Flop [2c, 7d, 9h]\nDealing Turn [Js]\nDealing River []\nHero wins $1\n\n");
    // Date, table and number all differ from the broken hand, so anything left over from it would
    // show in the result.
    const std::string next = cashHand("Sat Jan 05 @ 12:05:00 2008\n", "Metropolis\n",
                                      "Holdem NL - $0.10/$0.25 - Real Money - Game #222\n");
    // Both texts go through one build in a single piece, so the parser has to find its way back by
    // itself.
    const Build out = build(winning(), broken + next);
    // Stops the test here if no hand was built, because the checks below index the list.
    ASSERT_EQ(out.hands.size(), 1u);
    EXPECT_EQ(out.hands[0].hand_number, "222");
    EXPECT_EQ(out.hands[0].table_name, "Metropolis");
}

TEST(WinningTruePoker, StartTimesNeverGoBackAndSummerMovesAnHourEarlier)
{
    // One parser takes all four feeds on purpose: the last start time and the last duration are
    // kept between hands, and the later times depend on them.
    SmartPointer<HandHistory> parser(new YatahayHandHistory());
    // Attached before any text is fed, so that the first hand is recorded too.
    ParseEventRecorder recorder(*parser);
    parser->setFileName("hands.txt");
    // The second hand has the first's written time: it starts 65 s (its "Game Lasted") later.
    feedText(*parser, wxString::FromUTF8(cashHand() + cashHand()));
    // A summer hand moves an hour earlier; a later one keeps its order.
    feedText(*parser, wxString::FromUTF8(cashHand("Sat Jun 14 12:00:00 2008\n")));
    // An older hand than the last gets the last's start plus the duration (before the step).
    feedText(*parser, wxString::FromUTF8(cashHand("Sat Jun 14 11:00:00 2008\n")));
    // The second hand starts at 12:00:00 plus 65 seconds, 12:01:05. The first June hand is written
    // 12:00 and reported as 11:00. The last one, written 11:00, is older than the 12:00 before it,
    // so it becomes 12:01:05 and then, an hour earlier, 11:01:05. Comparing after the summer step
    // instead would mix shifted and written times.
    EXPECT_EQ(recorder.eventsNamed("onHandBegin"),
              std::vector<wxString>({"onHandBegin('111', 2008-01-05 12:00:00, 0x2)",
                                     "onHandBegin('111', 2008-01-05 12:01:05, 0x2)",
                                     "onHandBegin('111', 2008-06-14 11:00:00, 0x2)",
                                     "onHandBegin('111', 2008-06-14 11:01:05, 0x2)"}));
    wxDateTime limit = wxDateTime::GetBeginDST(2008, wxDateTime::USA);
    // Copied first because adjustForDST changes its argument in place.
    const wxDateTime atBegin = limit;
    // Exactly the first instant of summer time is not moved, so the period's lower bound is
    // exclusive.
    TruePokerHandHistory::adjustForDST(limit);
    EXPECT_EQ(limit, atBegin) << "the period's limits stay";
}

TEST(WinningTruePoker, Rebuys)
{
    // The table name carries the buy-in of $10 + $1, and the rebuy counts below are derived from
    // its $10 part. The text stops after the seats, so a rebuy appended directly comes before any
    // betting.
    const std::string tourney = kDate + "$10 + $1 Sitn&Go 4455\nTournament#9\nHoldem NL - 10/20 - x - Game #5\n" + kSeats;
    // The count is the price divided by the buy-in, in whole numbers: $10 gives 1, $20 gives 2 and
    // $5 gives 0, with the money and chips still reported as written. Points can't be converted,
    // so 200 FPPs count as one rebuy with zero money and zero chips. Zed is not seated: of his two
    // identical lines the first, read during the betting, is withheld, so one event is expected
    // and not two.
    expectEvents(winning(),
                 {
                     {"a seated player's rebuy",
                      tourney + "Ann re-buys for $10 and receives 1500 chips\n",
                      {"onTnySumRebuys('Ann', 1, 10, 1500, false)"}},
                     {"a rebuy of two buy-ins and one of less than one",
                      tourney + "Ann re-buys for $20 and receives 3000 chips\nBob re-buys for $5 and receives 10 chips\n",
                      {"onTnySumRebuys('Ann', 2, 20, 3000, false)", "onTnySumRebuys('Bob', 0, 5, 10, false)"}},
                     {"a rebuy paid in points is one rebuy without money", tourney + "Ann re-buys for 200 FPPs\n",
                      {"onTnySumRebuys('Ann', 1, 0, 0, false)"}},
                     {"a player not seated is withheld in the betting, a second line is not",
                      tourney + "Dealing Pockets\nZed re-buys for $10 and receives 1500 chips\n"
                                "Zed re-buys for $10 and receives 1500 chips\n",
                      {"onTnySumRebuys('Zed', 1, 10, 1500, false)"}},
                 });
}

TEST(WinningTruePoker, TournamentSummaries)
{
    // The prize pool appears twice on purpose. The first amount, 500, is reported and the later
    // 900 is ignored. Place 7 has no award and must come out as 0, not be dropped.
    const std::string summary = "Tournament Name: Jackpot Daily\n"
                                "Total Prize Pool: $500\n"
                                "Total Players: 12\n"
                                "Tournament Completed: 2008/01/05 14:00:00\n"
                                "Tournament Cost: $10 / $1\n"
                                "Total Prize Pool: $900\n"
                                "Tournament Results:\n"
                                "Place 1: P1 - Award: $100.00\n"
                                "Place 7: P2\n"
                                "\n\n";
    // Watches the whole range of summary events, so a case that lists fewer also shows that the
    // others did not happen.
    const std::vector<std::string> events = {"onTnySumBegin", "onTnySumTableTypeInfo", "onTnySumPrizePool",
                                             "onTnySumWhen", "onTnySumBuyin", "onTnySumPlace", "onTnySumRebuys",
                                             "onTnySumEnd"};
    // Without an "@" there is no mark where the ID ends, so the rest of the line becomes the
    // tournament number; with it the number is 123. The cost needs its slash: "$10 / $1" splits
    // into buy-in and fee, while a lone "$5" leaves both empty. The completion time is used for
    // both start and end. The second summary in one text opens no new tournament, yet its place is
    // still reported, so two summaries in one text are not kept apart.
    expectEvents(winning(),
                 {
                     {"a header without @ keeps the rest of the line",
                      "Tournament ID: 123 Tournament Name: Daily\n" + summary,
                      {"onTnySumBegin('123 Tournament Name: Daily', false, false, false, true, false)",
                       "onTnySumTableTypeInfo(1, 3, 'N', 'LS')", "onTnySumPrizePool(500)",
                       "onTnySumWhen(2008-01-05 14:00:00, 2008-01-05 14:00:00)", "onTnySumBuyin('$10', '$1', false)",
                       "onTnySumPlace('P1', 1, 100, false, 0, false)", "onTnySumPlace('P2', 7, 0, false, 0, false)",
                       "onTnySumEnd()"},
                      events},
                     {"a header with @", "Tournament ID: 123@Tournament Name: Daily\nTournament Cost: $5\n\n",
                      {"onTnySumBegin('123', false, false, false, true, false)", "onTnySumBuyin('', '', false)"},
                      events},
                     {"a rebuy inside the summary",
                      "Tournament ID: 5@Tournament Name: Daily\nP1 re-buys for $10 and receives 1500 chips\n",
                      {"onTnySumBegin('5', false, false, false, true, false)",
                       "onTnySumRebuys('P1', 1, 10, 1500, false)"},
                      events},
                     {"a second summary gives only its places",
                      "Tournament ID: 1@Tournament Name: A\nTournament Cost: $1/$0.10\nTournament Results:\n"
                      "Place 1: P1\n\nTournament ID: 2@Tournament Name: B\nPlace 2: P2\n\n",
                      {"onTnySumBegin('1', false, false, false, true, false)", "onTnySumBuyin('$1', '$0.10', false)",
                       "onTnySumPlace('P1', 1, 0, false, 0, false)", "onTnySumEnd()",
                       "onTnySumPlace('P2', 2, 0, false, 0, false)"},
                      events},
                     {"a summary after a hand", cashHand() + "Tournament ID: 8@Tournament Name: C\n",
                      {"onTnySumBegin('8', false, false, false, true, false)"},
                      {"onTnySumBegin"}},
                 });
}

TEST(WinningTruePoker, HandsBuildWithTheirMoney)
{
    // The winner's amount has to match the bets for the money check to pass. Bob leaves 10 in the
    // pot; Ann and Hero put in 60 each before the flop, Hero as 20 posted plus a call of 40; and
    // each adds 100 on the flop. That makes 10 + 120 + 200 = 330, what Ann wins. Amounts stand
    // without dollar signs, as tournament chips do.
    const std::string tourney = "Sat Jan 05 @ 13:00:00 2008\n$10 + $1 Sitn&Go 4455\nTournament#9\n"
                                "Holdem NL - 10/20 - x - Game #5\n"
                                "Ann (A) is in seat #1 [1500]\nBob (B) is in seat #2 [1500]\nHero (H) is in seat #3 [1500]\n"
                                "Ann has the dealer button\nBob posts the small blind 10\nHero posts the big blind 20\n"
                                "Dealing Pockets\nDealer deals Hero [Ah, Kd]\nAnn raises to 60\nBob folds\n"
                                "Hero calls 40\nDealing Flop [2c, 7d, 9h]\nHero checks\nAnn bets 100\nHero calls 100\n"
                                "Dealing Turn [Js]\nHero checks\nAnn checks\nDealing River [Qs]\nHero checks\n"
                                "Ann checks\nAnn shows [Qh, Qd]\nAnn wins 330 with three queens\n"
                                "Hero's pocket cards were [Ah, Kd]\nGame Lasted: 02:10\n\n";
    // The same text goes once through a parser made directly and once through the registered site,
    // and both ways must give the same result.
    for (const Source& source : {winning(), Source::site(YatahayHandHistory::SITE_ID)})
    {
        // A cash hand followed by a tournament hand in one text, so details of the first must not
        // carry over into the second.
        const Build out = build(source, cashHand() + tourney);
        // The checks below index both hands, so the test stops here if one is missing.
        ASSERT_EQ(out.hands.size(), 2u);
        // An empty list means that no built hand has a money fault; comparing with an empty vector
        // prints the faults when there are some.
        EXPECT_EQ(out.moneyFaults(), std::vector<std::string>());
        EXPECT_EQ(out.hands[0].table_name, "Gotham");
        // Taken from the "Tournament#9" line, not from the 4455 in the table name.
        EXPECT_EQ(out.hands[1].tourney_number, "9");
    }
}

// Files of the older text imported as the program imports them.
class PgWinningTruePokerImport : public ImportWriterFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, since it prepares what the imports write to.
        ImportWriterFixture::SetUp();
        // These imports go through the registered site and not through winning(), so the
        // currencies have to be initialised here.
        CurrencyManager::m_inst.init();
    }
};

// The test runs in three steps that depend on each other: import the hands, import the summary,
// then import both files again. The last step has a meaning only because the first two stored
// their records.
TEST_F(PgWinningTruePokerImport, HandsAndSummariesAreStoredOnce)
{
    TestSupport::TempDir dir;
    const wxString hands = dir.file("TruePoker hands.txt");
    // Two complete hands with different numbers, 111 and 112, three minutes apart. The numbers
    // keep the second from being taken for a repeat of the first.
    ASSERT_TRUE(TestSupport::writeFile(
        hands, cashHand() + cashHand("Sat Jan 05 @ 12:03:00 2008\n", "Gotham\n",
                                     "Holdem NL - $0.10/$0.25 - Real Money - Game #112\n")));
    // Imported by site id and file path, so the site's registered parser is used rather than one
    // made by the test.
    SiteImportRun::Tally tally = SiteImportRun::importFile(YatahayHandHistory::SITE_ID, hands);
    EXPECT_EQ(tally.stored, 2);
    EXPECT_EQ(tally.errors, 0);
    EXPECT_EQ(tally.moneyFaults, std::vector<std::string>());
    // Each refusal becomes its own failure, so that a wrong stored count comes with its reason.
    for (const std::string& refusal : tally.refusals)
        ADD_FAILURE() << refusal;
    // Counts the rows in the database as well, independently of what the importer reports in its
    // tally.
    EXPECT_EQ(count("cash_hand_summary"), 2);

    const wxString summary = dir.file("TruePoker summary.txt");
    // Uses the header form with "@", so the tournament number is 4455 alone. The cost has both
    // parts, and the second place carries no award.
    ASSERT_TRUE(TestSupport::writeFile(summary, "Tournament ID: 4455@Tournament Name: Daily\n"
                                                "Tournament Completed: 2008/01/05 14:00:00\n"
                                                "Tournament Cost: $10 / $1\nTournament Results:\n"
                                                "Place 1: Ann - Award: $30.00\nPlace 2: Hero\n\n"));
    tally = SiteImportRun::importFile(YatahayHandHistory::SITE_ID, summary);
    // The summary file is counted under summaries and not under stored hands.
    EXPECT_EQ(tally.summaries, 1);
    EXPECT_EQ(tally.errors, 0);
    // Kept for the comparison after the second import.
    const int tourneys = count("tourney_summary");
    EXPECT_EQ(tourneys, 1);

    // Again: nothing new.
    tally = SiteImportRun::importFile(YatahayHandHistory::SITE_ID, hands);
    // The same file yields no stored hand this time, because both hands are already in the
    // database.
    EXPECT_EQ(tally.stored, 0);
    // The tally is not looked at here; what matters is that the row counts below stay the same.
    SiteImportRun::importFile(YatahayHandHistory::SITE_ID, summary);
    EXPECT_EQ(count("cash_hand_summary"), 2);
    // The repeated summary must not add a second row for the same tournament.
    EXPECT_EQ(count("tourney_summary"), tourneys);
}
