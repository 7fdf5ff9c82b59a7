// The PKR parser on its hand text: the table block held back until the button line, the
// cash cut-off, the tournament numbers, the posts read one and a half times on a first
// pass, all-in bets classed against the hand's highest bet, the summary and the one-line
// tournament results, and the hand whose end line is missing.
#include <gtest/gtest.h>

#include "Database/Lookups/CurrencyManager.h"
#include "Sites/PKR/PKRHandHistory.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"

using SiteTestKit::EventCase;

namespace
{
// Passed with every row. The expected hand times are the clock times of the text: 17:39:25 in the
// start line is 17:39:25 in onHandBegin.
const char* const kZone = "America/New_York";

// The hand's opening up to and including the button line. The defaults describe a cash table, and
// a row replaces just the parts it is about. "Last Hand #99" is a second line with a hand number;
// the events must still carry the number of the "Starting Hand" line.
std::string block(const std::string& number = "100", const std::string& date = "26 Aug 2011 17:39:25",
                  const std::string& table = "Table #39445473 - Top Pair", const std::string& type = "RING",
                  const std::string& blinds = "$1 / $2")
{
    return table + "\nStarting Hand #" + number + "\nStart time of hand: " + date + "\nLast Hand #99\n" +
           "Game Type: HOLD'EM\nLimit Type: NO LIMIT\nTable Type: " + type + "\nMoney Type: REAL MONEY\n" +
           "Blinds are now " + blinds + "\nButton is at seat 1\n";
}

// The parts of a hand are joined in the order block, seats, posts, fold. They are separate so that
// a row can leave one out or put its own lines in its place.
const std::string kSeats = "Seat 1: Ann - $200\nSeat 2: Bob - $100\nShuffling Deck\nMoving Button to seat 1\n";
// Posts with the amount in brackets are taken as written, 1 and 2, unlike the bare "posts $2" that
// PostsAndActions tries.
const std::string kPosts = "Ann posts small blind ($1)\nBob posts big blind ($2)\nDealing Cards\n";
// Stops right after the "#" of the end line, so whoever uses it must add the hand number and a
// line feed.
const std::string kFold = "Dealing [K h][2 c] to Ann\nAnn folds\nBob wins $3\nEnd of Hand #";

// A complete hand whose start and end lines carry the same number. Bob wins $3, which is the small
// blind of 1 plus his own big blind of 2.
std::string hand(const std::string& number = "100", const std::string& date = "26 Aug 2011 17:39:25")
{
    return block(number, date) + kSeats + kPosts + kFold + number + "\n";
}

// Prepares the currency lookup and names the site and the kind of feed. The tests take their
// source from here, so the lookup is ready whichever test runs first.
SiteTestKit::Source pkr()
{
    CurrencyManager::m_inst.init();
    return SiteTestKit::Source::site(PKRHandHistory::SITE_ID, SiteTestKit::Feed::text);
}
}

// The cut-off is exact to the second: 13 Apr 2017 00:00:00 is read and 00:00:01 gives a warning
// and no hand. A tournament number comes from "[8812/1]" in the table line or from "Tournament
// #25535686" in the block's first line, where neither the leading table number 44299989 nor the
// later "Table #27" may be taken for it. "6-Max" gives the size 6; without such a text the size is
// 0.
TEST(PKRParser, TableBlocks)
{
    // A row holds its name, the text, the expected events, the names of the events it is about and
    // the time zone. A name listed without an expected event stands for something that must not
    // happen, such as onWarning on the cut-off day.
    SiteTestKit::expectEvents(
        pkr(),
        {
            {"a cash hand begins at its button line, named by its big blind", hand(),
             {"onHandBegin('100', 2011-08-26 17:39:25, 0x216)",
              "onHandInfo('Holdem', 'Cash', 'Top Pair', '$2 NL', '$2 NL', '', 0)",
              "onHandEnd(0, 0, false, 0)"},
             {"onHandBegin", "onHandInfo", "onHandEnd"}, kZone},
            {"a cash hand on the cut-off day is read", hand("100", "13 Apr 2017 00:00:00"),
             {"onHandBegin('100', 2017-04-13 00:00:00, 0x216)"}, {"onHandBegin", "onWarning"}, kZone},
            {"a cash hand after the cut-off is not", hand("100", "13 Apr 2017 00:00:01"),
             {"onWarning('{FILE}cash hand import disabled.', false)"}, {"onHandBegin", "onWarning"}, kZone},
            {"a tournament numbered by its table line, with its buy-in and size",
             block("100", "05 Apr 2012 21:43:19", "Table: Sit [8812/1] 6-Max", "TOURNAMENT", "10 / 20") +
                 "Tournament Buy-in: $5\n" + kSeats + kPosts + kFold + "100\n",
             {"onHandInfo('Holdem', 'Tournament', 'Sit [8812/1] 6-Max', '10/20 NL (6 max)', '10/20 NL (6 max)', '8812', 6)"},
             {"onHandInfo"}, kZone},
            {"a tournament numbered by the block's first line",
             block("100", "05 Apr 2012 21:43:19", "Table #44299989 - Tournament #25535686 Table #27", "TOURNAMENT",
                   "10 / 20") + kSeats + kPosts + kFold + "100\n",
             {"onHandInfo('Holdem', 'Tournament', 'Tournament #25535686 Table #27', '10/20 NL', '10/20 NL', "
              "'25535686', 0)"},
             {"onHandInfo"}, kZone},
            {"a game it does not read", "Table #1 - T\nStarting Hand #5\nGame Type: STUD\n",
             {"onError('Unknown game type')"}, {"onError"}, kZone},
            {"the circle mark reads as P", block() + "Seat 1: \xE2\x97\x8F" "Ann - $200\nSeat 2: Bob - $100\n",
             {"onPlayerInfo(1, 'PAnn', 200, 0, false, '', 0)", "onPlayerInfo(2, 'Bob', 100, 0, false, '', 0)"}, {},
             kZone},
        });
}

// For Cy, 2 times 1.5 is 3, which already holds the dead 1, so the dead line must add 0 or the
// post would come to 4. Before the cards are dealt, "bets 5 (all-in)" is an ante of 5. After Ann's
// raise to 6, Bob's all-in "raise" of 4 is lower and becomes a call. On the flop her all-in 20
// beats that 6 and becomes a raise, so the highest bet carries over from street to street.
TEST(PKRParser, PostsAndActions)
{
    // Stops before the posts, because some rows write their own posts or antes. The others add
    // kPosts themselves.
    const std::string start = block() + kSeats;
    // In the row where the first bet is all-in, $9 is above the big blind of 2 and still stays a
    // bet, so the posts do not count as an earlier bet. A flop of two cards gives an error that
    // quotes the line and the hand number, and no onFlop.
    SiteTestKit::expectEvents(
        pkr(),
        {
            // A post of both blinds is written as the big blind alone, "posts $2", and then
            // its dead part, "posts $1 dead", which reads as nothing.
            {"a post without brackets counts one and a half times on a first pass",
             start + "Ann posts small blind ($1)\nBob posts big blind ($2)\nCy posts $2\nCy posts $1 dead\nDealing Cards\n",
             {"onBlindPostSmall('Ann', 1, 0)", "onBlindPostBig('Bob', 2, 0)", "onBlindPostDead('Cy', 3)",
              "onBlindPostDead('Cy', 0)"},
             {"onBlindPostSmall", "onBlindPostBig", "onBlindPostDead"}, kZone},
            {"all-in antes are antes of their amount", start + "Ann posts ante of 10 (all-in)\nBob bets 5 (all-in)\n",
             {"onAntePost('Ann', 10)", "onAntePost('Bob', 5)"}, {"onAntePost"}, kZone},
            {"all-in bets are calls or raises against the hand's highest bet",
             start + kPosts + "Dealing [K h][2 c] to Ann\nAnn raises $6\nBob raises $4 (all-in)\n"
                              "Dealing Flop [3 c][3 s][Q h]\nAnn bets $20 (all-in)\nBob calls $20\n",
             {"onDownCards('Ann', [Kh 2c], true)", "onPreflopAction('Ann', raise, 6, false, -1)",
              "onPreflopAction('Bob', call, 4, true, -1)", "onFlop('3c', '3s', 'Qh', 0)",
              "onFlopAction('Ann', raise, 20, true, -1)", "onFlopAction('Bob', call, 20, false, -1)"},
             {"onDownCards", "onPreflopAction", "onFlop", "onFlopAction"}, kZone},
            {"the first bet stays a bet when all-in", start + kPosts + "Dealing Flop [3 c][3 s][Q h]\nAnn bets $9 (all-in)\n",
             {"onFlopAction('Ann', bet, 9, true, -1)"}, {"onFlopAction"}, kZone},
            {"a board of the wrong size", start + kPosts + "Dealing Flop [3 c][3 s]\n",
             {"onError('Invalid flop line encountered: Dealing Flop [3 c][3 s] (Hand #100)')"}, {"onError", "onFlop"},
             kZone},
            {"returned bets", start + kPosts + "Ann raises $6\nBob folds\nReturning $4 to Ann uncalled\nAnn wins $4\nEnd of Hand #100\n",
             {"onUncalledBet('Ann', 4, true)"}, {"onUncalledBet"}, kZone},
        });
}

// "Ties, and wins" and plain "ties" both end as onWinner, and "1,200" loses its thousands comma.
// The third argument of onWinner is true for the hand of 2 April 2016 and false for those of 2011.
// Each one-line result opens a tournament summary of its own under the number 8812 of the block
// above it, so the parser has to remember that number after the hand has ended.
TEST(PKRParser, SummaryAndResults)
{
    // Both players have 2 in the pot after the call, 4 together. The first row's split fits this:
    // 1.75 and 1.25 for the players and 1 of rake.
    const std::string start = block() + kSeats + kPosts + "Ann calls $1\nBob checks\n";
    // In the row with the missing end line, hand 100 keeps its own winner of 2 and closes with an
    // error, while the 3 belongs to hand 101. A single onHandEnd is expected, that of hand 101. A
    // cancelled hand gives a warning instead of an error, and the next hand begins normally.
    SiteTestKit::expectEvents(
        pkr(),
        {
            {"winners, split pots and mucked cards",
             start + "Dealing River [4 h]\nTaking Rake of $1 from pot 1\nAnn ties, and wins $1.75 with high hand: x\n"
                     "Bob ties $1.25 with low hand: A2345\nBob mucks [A h][5 s]\nAnn wins 1,200 from side pot #1 with: y\n"
                     "End of Hand #100\n",
             {"onWinner('Ann', 1.75, false, false, -1)", "onWinner('Bob', 1.25, false, false, -1)",
              "onShowdown('Bob', [Ah 5s], true)", "onWinner('Ann', 1200, false, false, -1)",
              "onHandEnd(0, 0, false, 0)"},
             {"onWinner", "onShowdown", "onHandEnd"}, kZone},
            {"hands after April 2016 count the returned bet in their winnings", hand("7", "02 Apr 2016 10:00:00"),
             {"onWinner('Bob', 3, true, false, -1)"}, {"onWinner"}, kZone},
            {"one-line results after a tournament block",
             block("100", "05 Apr 2012 21:43:19", "Table: Sit [8812/1]", "TOURNAMENT", "10 / 20") +
                 "Tournament Buy-in: $5 + $0.50\n" + kSeats + kPosts + kFold + "100\n" +
                 "Ann finished in 22nd place, winning $1.50\nBob wins the tournament, worth $9!\n",
             {"onTnySumBegin('8812', true, true, true, true, false)", "onTnySumPlace('Ann', 22, 1.5, false, 0, false)",
              "onTnySumBegin('8812', true, true, true, true, false)", "onTnySumPlace('Bob', 1, 9, true, 0, false)"},
             {"onTnySumBegin", "onTnySumPlace"}, kZone},
            // The hand whose end line is missing used to take the next hand's winners.
            {"a new table block ends a hand whose end line is missing",
             start + "Bob wins $2\n" + hand("101"),
             {"onHandBegin('100', 2011-08-26 17:39:25, 0x216)", "onWinner('Bob', 2, false, false, -1)",
              "onError('Encountered unexpected end of hand history. (Hand #100)')",
              "onHandBegin('101', 2011-08-26 17:39:25, 0x216)", "onWinner('Bob', 3, false, false, -1)",
              "onHandEnd(0, 0, false, 0)"},
             {"onHandBegin", "onWinner", "onError", "onHandEnd"}, kZone},
            {"a cancelled hand is read again between hands", start + "Hand cancelled\n" + hand("101"),
             {"onHandBegin('100', 2011-08-26 17:39:25, 0x216)", "onWarning('Encountered cancelled hand history.', false)",
              "onHandBegin('101', 2011-08-26 17:39:25, 0x216)"},
             {}, kZone},
        });
}

// The line goes to the hand text as written, circle and all.
TEST(PKRParser, LinesAreKeptAsWritten)
{
    // The literal is split after the three bytes of the mark because "A" is a hexadecimal digit,
    // and the compiler would otherwise read it as part of the escape.
    const std::string seat = "Seat 1: \xE2\x97\x8F" "Ann - $200";
    // No expected events are given, because the test searches the recorded ones itself.
    const EventCase row("circle", block() + seat + "\n", {}, {}, kZone);
    const std::vector<std::string> all = SiteTestKit::recordCase(pkr(), row);
    // The replacement that turns this player's name into "PAnn" must work on a copy of the line.
    // If it changed the line itself, the stored hand text would differ from the client's file.
    EXPECT_NE(std::find(all.begin(), all.end(), "onLine('" + seat + "')"), all.end()) << SiteTestKit::joined(all);
}

// Either a start line or an end line is enough, and upper or lower case does not matter. The same
// neutral file name is used throughout, so the decision rests on the text. A plain "Hand #5" from
// another site must not be claimed.
TEST(PKRParser, ClaimsByHandLines)
{
    PKRHandHistory parser;
    EXPECT_TRUE(parser.supportsHistory("x.txt", "Table #1 - x\nSTARTING HAND #5\n"));
    EXPECT_TRUE(parser.supportsHistory("x.txt", "end of hand #5\n"));
    EXPECT_FALSE(parser.supportsHistory("x.txt", "PokerStars Hand #5\n"));
}
