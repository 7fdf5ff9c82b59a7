// The partypoker parser as tables of text in, parse events out: both header layouts, dates
// and stakes, the seat block and its blinds, actions and streets, the summary with its
// pots, winners and cash-outs, tournament results and bounties, and file recognition.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Database/Lookups/CurrencyManager.h"
#include "Sites/Party/PartyHandHistory.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"

namespace
{
using namespace SiteTestKit;

// Hands over a way to make parsers, not a parser, so a new one can be built whenever the source is
// used and no state is carried along. The currency manager is prepared before any amount is read.
Source partySource()
{
    CurrencyManager::m_inst.init();
    return Source::parser([] { return SmartPointer<HandHistory>(new PartyHandHistory()); });
}

// A cash hand in the game-line layout up to its seat block.
std::string cashHead(const std::string& number = "1001", const std::string& stakes = "$0.10/$0.25 USD NL",
                     const std::string& date = "Saturday, September 21, 16:06:03 EDT 2013")
{
    // The players line ends in 3/6, and its 6 is what turns the stakes into "(6 max)" in the
    // second onHandInfo. A case that needs another table size writes its own header.
    return "***** Hand History for Game " + number + " *****\n" + stakes + " Texas Hold'em - " + date +
           "\nTable Le Mans (Real Money)\nSeat 1 is the button\nTotal number of players : 3/6\n";
}

// The three stacks differ, so a mixed-up seat shows in the expected events.
const std::string kSeats = "Seat 1: Ann ( $10 USD )\nSeat 2: Bob ( $20 USD )\nSeat 3: Cid ( $30 USD )\n";
const std::string kBlinds = "Bob posts small blind [$0.10 USD].\nCid posts big blind [$0.25 USD].\n";

std::string cashHand(const std::string& actions, const std::string& number = "1001")
{
    // The actions end with their own line break, so the one added here makes the blank line that
    // closes the hand. The blinds come before the dealing line, as the parser expects posts in the
    // seat block.
    return cashHead(number) + kSeats + kBlinds + "** Dealing down cards **\nDealt to Ann [ Ah, Kd ]\n" + actions +
           "\n";
}

// Cid collects exactly the two blinds, 0.10 + 0.25 = 0.35.
const std::string kFoldAround = "Ann folds\nBob folds\nCid does not show cards.\nCid wins $0.35 USD\n";

// A hand in the table-line layout, amounts in parentheses.
std::string tableHand(const std::string& stakes, const std::string& posts, const std::string& summary)
{
    // This layout writes "For" with a capital and puts the button on the table line. The doubled
    // "Table Table" is intended: the first is the keyword, and the name reported is "Table
    // Calarasi". Two line breaks at the end finish the summary and add the closing blank line.
    return "***** Hand History For Game 2002 *****\n" + stakes +
           " Texas Hold'em Game Table (NL)  -  Sun Jan 20 13:58:07 EST 2013\n"
           "Table Table Calarasi  (Real Money) -- Seat 1 is the button\nTotal number of players : 3/6\n"
           "Seat 1: Ann ($10)\nSeat 2: Bob ($20)\nSeat 3: Cid ($30)\n" +
           posts + "** Dealing down cards **\nDealt to Ann [ Ah, Kd ]\nAnn folds\nBob folds\n** Summary **\n" + summary +
           "\n\n";
}
}

// The parser reports onHandInfo twice for a hand: first with 0 seats, then again once the players
// line has given the table size. Both events are listed, so a change to either one fails the case.
TEST(PartyParser, HeaderLayoutsDatesAndStakes)
{
    // Errors and warnings are among the compared events, so a complaint that a case does not list
    // makes it fail.
    const std::vector<std::string> beginInfo = {"onHandBegin", "onHandInfo", "onError", "onWarning"};
    // Times are expected in UTC. 16:06:03 EDT lies four hours behind and gives 20:06:03; 23:00:33
    // MSK is taken as three hours ahead and gives 20:00:33. ET read with its winter offset of five
    // hours would give 21:06:03, so in summer one hour is taken off, which matches EDT. With
    // stakes of 0/0, the big blind post of 1.00 supplies "$1 NL", so that event can't be sent
    // before the posts are read.
    expectEvents(partySource(),
                 {
                     {"a game-line cash hand with NL keeps the big blind only", cashHand(kFoldAround),
                      {"onHandBegin('1001', 2013-09-21 20:06:03, 0x10)",
                       "onHandInfo('Holdem', 'Cash', 'Le Mans', '$0.25 NL', '$0.25 NL', '', 0)",
                       "onHandInfo('Holdem', 'Cash', 'Le Mans', '$0.25 NL (6 max)', '$0.25 NL (6 max)', '', 6)"},
                      beginInfo},
                     {"a PL game line keeps both blinds",
                      cashHead("1002", "$0.10/$0.25 USD PL") + kSeats + kBlinds + "** Dealing down cards **\n" + kFoldAround + "\n",
                      {"onHandInfo('Holdem', 'Cash', 'Le Mans', '$0.10/$0.25 PL', '$0.10/$0.25 PL', '', 0)",
                       "onHandInfo('Holdem', 'Cash', 'Le Mans', '$0.10/$0.25 PL (6 max)', '$0.10/$0.25 PL (6 max)', '', 6)"},
                      {"onHandInfo"}},
                     {"a zone of its own offset keeps its time",
                      cashHead("1003", "$0.10/$0.25 USD NL", "Friday, July 27, 23:00:33 MSK 2012") + kSeats + kBlinds +
                          "** Dealing down cards **\n" + kFoldAround + "\n",
                      {"onHandBegin('1003', 2012-07-27 20:00:33, 0x10)"}},
                     {"a generic zone in its summer time is read an hour earlier",
                      cashHead("1005", "$0.10/$0.25 USD NL", "Saturday, September 21, 16:06:03 ET 2013") + kSeats + kBlinds +
                          "** Dealing down cards **\n" + kFoldAround + "\n",
                      {"onHandBegin('1005', 2013-09-21 20:06:03, 0x10)"}},
                     {"a stud hand is turned down by name",
                      "***** Hand History for Game 1004 *****\n$0.50/$1 USD 7 Card Stud Hi-Lo - Monday, August 30, "
                      "20:20:17 EEST 2010\nTable X (Real Money)\n\n",
                      {"onHandBegin('1004', invalid, 0x10)",
                       "onWarning('Unrecognized game type: $0.50/$1 USD 7 Card Stud Hi-Lo - Monday, August 30, "
                       "20:20:17 EEST 2010', false)"},
                      beginInfo},
                     {"a table-line hand with stakes 0/0 takes them from its posts",
                      tableHand("0/0", "Bob posts small blind (0.50)\nCid posts big blind (1.00)\n",
                                "Main Pot: $1.90 | Rake: $0.10\nCid balance $30.5, bet $1, collected $1.9, net +$0.9"),
                      {"onHandInfo('Holdem', 'Cash', 'Table Calarasi', '$1 NL', '$1 NL', '', 0)",
                       "onHandInfo('Holdem', 'Cash', 'Table Calarasi', '$1 NL (6 max)', '$1 NL (6 max)', '', 6)"},
                      {"onHandInfo"}},
                 });
}

TEST(PartyParser, HandsWithoutABlankLineBetweenThemBothEnd)
{
    const std::string first = cashHand(kFoldAround, "3001");
    const std::string second = cashHand(kFoldAround, "3002");
    // The first hand's closing blank line is left out.
    const std::string text = first.substr(0, first.size() - 1) + second;
    // Cutting one character removes just the extra line break, so the next header directly follows
    // the wins line. Two end events are expected, one of them set off by that header. Their
    // amounts are 0 because this layout has no pot line.
    expectEvents(partySource(), {{"the next header closes the hand before it", text,
                                  {"onHandEnd(0, 0, false, 0)", "onHandEnd(0, 0, false, 0)"},
                                  {"onHandEnd", "onError"}}});
}

// The seat block is the part between the header and the dealing line. What is posted there, or
// left out, decides the blinds that are reported.
TEST(PartyParser, SeatBlockAndBlinds)
{
    // Ann's post of 0.70 is reported as 0.35, the sum of the small and the big blind (0.10 +
    // 0.25), not as the amount on the line. In the heads-up case nobody posts, so both amounts
    // come from the stakes line, and the small blind goes to the button in seat 1. A table for
    // nine passes 9 as its size but leaves the stakes text without a "(9 max)".
    expectEvents(
        partySource(),
        {
            {"a seat line with a small s is a seat line",
             cashHead() + "seat 1: Ann ( $10 USD )\nSeat 2: Bob ( $20 USD )\nSeat 3: Cid ( $30 USD )\n" + kBlinds +
                 "** Dealing down cards **\n" + kFoldAround + "\n",
             {"onPlayerInfo(1, 'Ann', 10, 0, false, '', 0)", "onPlayerInfo(2, 'Bob', 20, 0, false, '', 0)",
              "onPlayerInfo(3, 'Cid', 30, 0, false, '', 0)"}},
            {"a third post of a big blind and a dead one is the two blinds",
             cashHead() + kSeats + kBlinds + "Ann posts big blind + dead [$0.70 USD].\n** Dealing down cards **\n" +
                 "Ann checks\nBob folds\nCid checks\nCid does not show cards.\nCid wins $1.05 USD\n\n",
             {"onBlindPostSmall('Bob', 0.1, 0.1)", "onBlindPostBig('Cid', 0.25, 0.25)", "onBlindPostDead('Ann', 0.35)"}},
            {"heads-up without posts: the button posts the small blind",
             "***** Hand History for Game 1010 *****\n$0.10/$0.25 USD NL Texas Hold'em - Saturday, September 21, "
             "16:06:03 EDT 2013\nTable Le Mans (Real Money)\nSeat 1 is the button\nTotal number of players : 2/6\n"
             "Seat 1: Ann ( $10 USD )\nSeat 2: Bob ( $20 USD )\n** Dealing down cards **\nAnn folds\n"
             "Bob does not show cards.\nBob wins $0.35 USD\n\n",
             {"onBlindPostSmall('Ann', 0.1, 0.1)", "onBlindPostBig('Bob', 0.25, 0.25)"}},
            {"a players line of 5/9 adds no size, 5/6 adds six seats",
             "***** Hand History for Game 1011 *****\n$0.10/$0.25 USD NL Texas Hold'em - Saturday, September 21, "
             "16:06:03 EDT 2013\nTable Le Mans (Real Money)\nSeat 1 is the button\nTotal number of players : 5/9\n" +
                 kSeats + kBlinds + "** Dealing down cards **\n" + kFoldAround + "\n",
             {"onHandInfo('Holdem', 'Cash', 'Le Mans', '$0.25 NL', '$0.25 NL', '', 0)",
              "onHandInfo('Holdem', 'Cash', 'Le Mans', '$0.25 NL', '$0.25 NL', '', 9)"},
             {"onHandInfo"}},
        });
}

// The client writes "bets" for a raise too, so the parser has to remember what has already
// happened on the street in order to name the action.
TEST(PartyParser, ActionsAndStreets)
{
    // On the flop Cid bets 0.50 and Ann calls, so Bob's "bets [$1 USD]" is a raise; Cid's own
    // "bets" opened the street and stays a bet. For "raises $5 to $30" the 5 is reported, not the
    // total. The disconnected player becomes a call of 0 with the all-in flag set. In the last
    // case onDownCards is compared as well, so a partial pair of hole cards would fail it.
    expectEvents(
        partySource(),
        {
            {"bets after a call on the same street is a raise; a new street's first bets is a bet",
             cashHand("Ann calls [$0.25 USD]\nBob calls [$0.15 USD]\nCid checks\n** Dealing Flop ** [ 2h, Ts, Qh ]\n"
                      "Bob checks\nCid bets [$0.50 USD]\nAnn calls [$0.50 USD]\nBob bets [$1 USD]\nCid folds\nAnn folds\n"
                      "Bob does not show cards.\nBob wins $2.75 USD\n"),
             {"onFlopAction('Bob', check, 0, false, -1)", "onFlopAction('Cid', bet, 0.5, false, -1)",
              "onFlopAction('Ann', call, 0.5, false, -1)", "onFlopAction('Bob', raise, 1, false, -1)",
              "onFlopAction('Cid', fold, 0, false, -1)", "onFlopAction('Ann', fold, 0, false, -1)"}},
            {"all-in in any case of letters, a disconnected call, a raise without a closing mark",
             cashHand("Ann is all-IN [$10 USD]\nBob Disconnect Protection enabled.\nCid raises $5 to $30\n"
                      "Cid does not show cards.\nCid wins $1 USD\n"),
             {"onPreflopAction('Ann', allin, 10, true, -1)", "onPreflopAction('Bob', call, 0, true, -1)",
              "onPreflopAction('Cid', raise, 5, false, -1)"}},
            {"a second flop is board 1",
             cashHand("Ann calls [$0.25 USD]\nBob calls [$0.15 USD]\nCid checks\n** Dealing First Flop ** [ 2h, Ts, Qh ]\n"
                      "** Dealing Second Flop ** [ 3c, 4c, 5c ]\nCid does not show cards.\nCid wins $0.75 USD\n"),
             {"onFlop('2h', 'Ts', 'Qh', 0)", "onFlop('3c', '4c', '5c', 1)"}},
            {"hole cards with a three-character card are an error",
             cashHead() + kSeats + kBlinds + "** Dealing down cards **\nDealt to Ann [ Ah, 10d ]\n\n",
             {"onError('Unable to locate player cards (Hand #1001)')"},
             {"onError", "onDownCards"}},
        });
}

// Winners are read from two kinds of line: "wins" in the game-line layout, "collected" in the
// summary of the table-line layout. The third value of onWinner tells them apart, false for the
// first and true for the second.
TEST(PartyParser, SummaryPotsAndWinners)
{
    // The total in onHandEnd is the sum of the pots plus the rake: 10 + 4 + 2 + 1 = 17. In the
    // jackpot case it is 1.40 + 0.05 = 1.45, with the contribution passed on separately and not
    // added. A player who shows cards is reported at showdown both before and after the winner
    // event.
    expectEvents(
        partySource(),
        {
            {"a winner of chips written with a blank in the thousands",
             cashHand("Ann folds\nBob folds\nCid wins 1 500 chips from the main pot\n"),
             {"onWinner('Cid', 1500, false, false, -1)"}},
            {"a low winner", cashHand("Ann folds\nBob folds\nCid wins Lo ($2.50)\n"),
             {"onWinner('Cid', 2.5, false, false, -1)"}},
            {"pot line with side pots and rake; both collected winners",
             tableHand("0.50/1", "Bob posts small blind (0.50)\nCid posts big blind (1.00)\n",
                       "Main Pot: $10 | Side Pot 1: $4 | Side Pot 2: $2 | Rake: $1\n"
                       "Cid balance $45, bet $1, collected $16, net +$15 [ Qs Qd ] [ a pair ]"),
             {"onShowdown('Cid', [Qs Qd], false)", "onWinner('Cid', 16, true, false, -1)",
              "onShowdown('Cid', [Qs Qd], false)", "onHandEnd(17, 1, false, 0)"}},
            {"a jackpot contribution",
             tableHand("0.50/1", "Bob posts small blind (0.50)\nCid posts big blind (1.00)\n",
                       "Main Pot: $1.40 | Rake: $0.05 | Jackpot Contribution: $0.05\n"
                       "Cid balance $30.5, bet $1, collected $1.4, net +$0.4"),
             {"onHandEnd(1.45, 0.05, false, 0.05)"}},
        });
}

TEST(PartyParser, FileRecognition)
{
    PartyHandHistory parser;
    // The header need not be on the first line, and both spellings, "for" and "For", are accepted,
    // one for each layout.
    EXPECT_TRUE(parser.supportsHistory("a.txt", "x\n***** Hand History for Game 1 *****\n"));
    EXPECT_TRUE(parser.supportsHistory("a.txt", "x\n***** Hand History For Game 1 *****\n"));
    // Another network uses the same header line, so its name in the text has to outweigh the
    // header.
    EXPECT_FALSE(parser.supportsHistory("a.txt", "***** Hand History for Game 1 *****\nEverleaf Gaming\n"));
    // The client's notice about a missing hand has no header at all, yet such a file still counts
    // as partypoker's.
    EXPECT_TRUE(parser.supportsHistory("a.txt", "The hand history for this hand number is not available here."));
    EXPECT_FALSE(parser.supportsHistory("a.txt", "PokerStars Hand #1: Hold'em No Limit"));
}

// ---- Tournament results and cash-outs through the summary rules -----------------------------

TEST(PartyResults, HeroSitAndGoBountyOnce)
{
    CurrencyManager::m_inst.init();
    PartyHandHistory parser;
    // The recorder is tied to this parser and made before the first line is processed, so it is in
    // place when the events are sent.
    ParseEventRecorder recorder(parser, false);
    parser.setCurrentTournament("T5");
    parser.setTableName("SNG Hero 5");
    // The setters stand in for what a complete hand would have supplied. The buy-in of 1 makes the
    // bounty 25 × 1 = 25, and 60 + 25 gives the expected 85.
    parser.setBuyin(1);
    parser.setTournamentKind(1);
    parser.processFinishLine("Ann finished in 1 place and won $60.", "Ann");
    parser.flushPlaces();
    // The same result arrives a second time by the other route, as a summary line. Flushing again
    // must add neither another place nor another bounty.
    parser.processTnySumPlace("Ann finished in 1 place and won $60.", 0);
    parser.flushPlaces();
    EXPECT_EQ(recorder.eventsNamed("onTnySumPlace"),
              (std::vector<wxString>{"onTnySumPlace('Ann', 1, 85, false, 0, false)"}))
        << "a bounty of 25 times the buy-in once; the same player again is not placed twice";
}

TEST(PartyResults, BountyWonLineNamesItsPlayer)
{
    CurrencyManager::m_inst.init();
    PartyHandHistory parser;
    ParseEventRecorder recorder(parser, false);
    parser.setCurrentTournament("T6");
    parser.setTableName("hero table");
    parser.setTournamentKind(1);
    // No buy-in is set, so the 12 can only come from this text. It names Bob, who is also the
    // player that finishes, and 10 + 12 makes 22.
    parser.setSngHeroBounty("$12 Bounty Won! Bob has it");
    parser.processFinishLine("Bob finished in 2 place and won $10.", "Bob");
    parser.flushPlaces();
    EXPECT_EQ(recorder.eventsNamed("onTnySumPlace"),
              (std::vector<wxString>{"onTnySumPlace('Bob', 2, 22, false, 0, false)"}));
}

TEST(PartyResults, ShootoutTablePrizeJoinsTheFinalPlace)
{
    CurrencyManager::m_inst.init();
    // These tests have no fixture to clear the shared cache, and an entry left in it would upset
    // the count at the end.
    PartyHandHistory::shootoutCacheClear();
    PartyHandHistory parser;
    ParseEventRecorder recorder(parser, false);
    parser.setCurrentTournament("T7");
    parser.setTournamentKind(4);
    // Winning one table is not a final result: the $5 goes into the cache and no event is sent
    // until the tournament result is known.
    parser.processFinishLine("Ann finished in 1 place on this table and received $5 for it", "Ann");
    EXPECT_TRUE(recorder.eventsNamed("onTnySumPlace").empty()) << "a table win is no place";
    // The stored table prize is added to the final one, 5 + 20 = 25. The event is there without a
    // call to flushPlaces(), unlike in the bounty tests.
    parser.processFinishLine("Ann finished in 3 in the tournament and received $20", "Ann");
    EXPECT_EQ(recorder.eventsNamed("onTnySumPlace"),
              (std::vector<wxString>{"onTnySumPlace('Ann', 3, 25, false, 0, false)"}));
    // The prize has been taken out of the cache, so a later flush can't report it a second time.
    EXPECT_EQ(PartyHandHistory::shootoutCacheEntries().getCount(), 0);
}

TEST(PartyResults, PlaceLinesGatherOncePerPlayer)
{
    CurrencyManager::m_inst.init();
    PartyHandHistory parser;
    ParseEventRecorder recorder(parser, false);
    parser.processTnySumPlace("2nd place - X - $10", 0);
    // The second line for the same player is ignored: the amount stays 10, neither replaced by 99
    // nor added up to 109.
    parser.processTnySumPlace("2nd place - X - $99", 0);
    parser.flushPlaces();
    EXPECT_EQ(recorder.eventsNamed("onTnySumPlace"),
              (std::vector<wxString>{"onTnySumPlace('X', 2, 10, false, 0, false)"}));
}

TEST(PartyCashOut, PayoutsOfListedAndUnlistedPlayers)
{
    CurrencyManager::m_inst.init();
    {
        // Each block has its own parser and recorder, so cash-out amounts and events from one case
        // can't reach the next.
        PartyHandHistory parser;
        ParseEventRecorder recorder(parser, false);
        parser.setCashout("Ann", 40);
        parser.setCashoutPremium(5);
        wxString line = "Ann Cashed out  balance $40, bet $20, collected $40, net +$20";
        parser.processSummary(line);
        const std::vector<wxString> payouts = recorder.eventsNamed("onPayout");
        ASSERT_EQ(payouts.size(), 1u);
        // With a premium of 5 percent, the 40 paid out is the remaining 95 percent, so the fee is
        // 40 × 5 / 95, about 2.11, and not 5 percent of 40. The expected text goes through the
        // recorder's own formatting to avoid differences in rounding.
        EXPECT_EQ(payouts[0], "onPayout('Ann', 40, " + ParseEventRecorder::formatAmount(40.0 * 5 / 95) + ")");
    }
    {
        PartyHandHistory parser;
        ParseEventRecorder recorder(parser, false);
        // No cash-out is set for Ann here, so the parser has to work it out from the seats. Her 50
        // against Bob's 20 leaves 30, which is exactly what she collects, so the payout is 0.
        parser.setSeat(1, "Ann", 50, 50, false);
        parser.setSeat(2, "Bob", 100, 20, false);
        wxString line = "Ann Cashed out  balance $30, bet $50, collected $30, net -$20";
        parser.processSummary(line);
        EXPECT_EQ(recorder.eventsNamed("onPayout"), (std::vector<wxString>{"onPayout('Ann', 0, 0)"}));
        // The amount is looked up by name, so Ann has to be entered even though her payout is 0.
        EXPECT_NEAR(parser.getCashoutAmounts().at("Ann"), 0, 1e-9);
    }
}

TEST(PartyCashOut, UnclaimedPotGoesToTheCashedOutPlayer)
{
    CurrencyManager::m_inst.init();
    {
        PartyHandHistory parser;
        ParseEventRecorder recorder(parser, false);
        parser.setCashout("Ann", 30);
        // The pot of 100 less the rake of 5 equals the 95 already won, so nothing is left to hand
        // out.
        parser.setPotState(100, 5, 0, 95, 1);
        parser.onCashoutPlayerWinner();
        EXPECT_TRUE(recorder.eventsNamed("onWinner").empty()) << "the winners already make up the pot";
    }
    {
        PartyHandHistory parser;
        ParseEventRecorder recorder(parser, false);
        parser.setSeat(1, "Ann", 100, 40, false);
        parser.setCashout("Ann", 30);
        // Here nobody has won anything yet, so the whole 95 after rake goes to Ann. Her cash-out
        // of 30 does not limit it.
        parser.setPotState(100, 5, 0, 0, 0);
        parser.onCashoutPlayerWinner();
        EXPECT_EQ(recorder.eventsNamed("onWinner"), (std::vector<wxString>{"onWinner('Ann', 95, true, false, -1)"}));
        // The winner is counted as well as reported; the count was set to 0 above.
        EXPECT_EQ(parser.getWinnerCount(), 1);
    }
    {
        // Without a seat the player staked nothing that could come back.
        PartyHandHistory parser;
        ParseEventRecorder recorder(parser, false);
        // Zed is known by the cash-out alone, so the parser must cope with a name that has no seat
        // and still award the 95.
        parser.setCashout("Zed", 30);
        parser.setPotState(100, 5, 0, 0, 0);
        parser.onCashoutPlayerWinner();
        EXPECT_EQ(recorder.eventsNamed("onWinner"), (std::vector<wxString>{"onWinner('Zed', 95, true, false, -1)"}));
    }
}
