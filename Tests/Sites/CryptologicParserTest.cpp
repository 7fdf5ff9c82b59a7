// The Cryptologic parser on its hand text: cash and tournament headers (stakes, play
// money, dates with their zone), the table line and the table size from the file name,
// seats, joins and posts, the streets with the "is" all-in call and returned bets, the
// summary's winners and its end marker, and a header met in the summary.
#include <gtest/gtest.h>

#include "Database/Lookups/CurrencyManager.h"
#include "Sites/Closed/CryptologicHandHistory.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"

using SiteTestKit::EventCase;

namespace
{
// Every case in both event tests passes this zone. The default header's 20:34:15 EST on 15 January
// is expected back as 01:34:15 on the 16th, five hours later, because the events carry UTC; the
// date rolls over too, so a lost zone shows up in day and hour alike.
const char* const kZone = "America/New_York";

// Builds one cash header line from number, game and date, so a case can replace just the part it
// tests. The arguments are positional: changing the date means passing the number and game as
// well. The default number and time are quoted in expected events and in messages such as "(Hand
// #1001)", so a new default must be changed there too.
std::string cashHeader(const std::string& number = "1001", const std::string& game = "Hold'em NL ($0.25/$0.50 USD)",
                       const std::string& date = "2008/01/15 - 20:34:15 EST")
{
    // The line break belongs to the header, since callers append the table line directly after it.
    return "Game #" + number + ": " + game + " - " + date + "\n";
}

// The quoted name comes back as 'Lucky 7' in onHandInfo. No table size stands here, which lets one
// case show that "(6 max)" comes from the file name alone.
const std::string kTable = "Table \"Lucky 7\" Seat 2 is the button\n";
const std::string kSeats = "Seat 1: Ann ($10.00 in chips)\nSeat 2: Bob ($20.00 in chips)\n";
// Ends with the hole cards marker, so text added after this piece is read as preflop action. The
// case that meets a header before the cards writes its own small blind line instead of using this
// piece.
const std::string kPosts = "Ann: posts small blind $0.25\nBob: posts big blind $0.50\n----- HOLE CARDS -----\n";
// The pot line is what gives onHandEnd its figures: "$1.00 | Rake $0" becomes onHandEnd(1, 0,
// ...). A hand text without that line is expected to end with 0 and 0.
const std::string kFold = "dealt to Ann [Ah Kd]\nAnn: raises $1.00\nBob: folds\n----- SUMMARY -----\n"
                          "Ann collected $1.00 from main pot\nTotal pot $1.00 | Rake $0\n\n";

// A whole hand under the given header. Only the header varies, so the tournament cases keep the
// cash table, seats and dollar posts and still report 'Lucky 7' as their table.
std::string hand(const std::string& header = cashHeader())
{
    return header + kTable + kSeats + kPosts + kFold;
}

// The parser reached through its site id, as both event tests need it; the last test constructs
// the parser directly instead.
SiteTestKit::Source cryptologic()
{
    // Done on each call, so either event test can run alone or in any order.
    CurrencyManager::m_inst.init();
    return SiteTestKit::Source::site(CryptologicHandHistory::SITE_ID, SiteTestKit::Feed::text);
}
}

// Each case gives a name, the text, the expected events, the event names to compare, the zone and,
// where it matters, a file name. Events outside the fourth list are ignored, while a listed name
// with no expected event must not occur: the refused tournament lists onHandBegin to prove that no
// hand was begun.
TEST(CryptologicParser, Headers)
{
    // The limit text depends on the betting: no-limit $0.25/$0.50 becomes '$0.50 NL', fixed
    // $1.00/$2.00 keeps both as '$1/$2', and tournament blinds stay '100/200 NL' without a
    // currency sign. "(ID555)" yields '555', but "(id555)" yields an empty number. The unread game
    // is quoted as 'stud', in small letters, though the header says "Stud".
    SiteTestKit::expectEvents(
        cryptologic(),
        {
            {"a no-limit cash game is named by its big blind", hand(),
             {"onHandBegin('1001', 2008-01-16 01:34:15, 0x10)",
              "onHandInfo('Holdem', 'Cash', 'Lucky 7', '$0.50 NL', '$0.50 NL', '', 0)"},
             {"onHandBegin", "onHandInfo"}, kZone},
            {"fixed limit keeps both blinds", hand(cashHeader("1", "Hold'em ($1.00/$2.00)")),
             {"onHandInfo('Holdem', 'Cash', 'Lucky 7', '$1/$2', '$1/$2', '', 0)"}, {"onHandInfo"}, kZone},
            {"pot-limit Omaha hi/lo", hand(cashHeader("1", "Omaha Hi/Lo PL ($0.50/$1.00)")),
             {"onHandInfo('Omaha Hi/Lo', 'Cash', 'Lucky 7', '$1 PL Hi/Lo', '$1 PL Hi/Lo', '', 0)"}, {"onHandInfo"},
             kZone},
            {"a tournament with its number and buy-in",
             hand("Game #7: Tournament (ID555), $10+$1 - Hold'em NL (100/200) - 2008/01/15 - 20:34:15 EST\n"),
             {"onHandInfo('Holdem', 'Tournament', 'Lucky 7', '100/200 NL', '100/200 NL', '555', 0)"}, {"onHandInfo"},
             kZone},
            {"a tournament named in small letters has no number",
             hand("Game #7: Tournament (id555), $10+$1 - Hold'em NL (100/200) - 2008/01/15 - 20:34:15 EST\n"),
             {"onHandInfo('Holdem', 'Tournament', 'Lucky 7', '100/200 NL', '100/200 NL', '', 0)"}, {"onHandInfo"},
             kZone},
            {"play-money tournaments are refused",
             "Game #7: Tournament (ID555), 10+1 - Hold'em NL 10+1 (100/200) - 2008/01/15 - 20:34:15 EST\n" + kTable,
             {"onWarning('{FILE}Play money hands are not supported.', false)"}, {"onWarning", "onHandBegin"}, kZone},
            {"a game it does not read", cashHeader("1", "Stud ($1/$2)") + kTable,
             {"onWarning('Unrecognized game type: stud ($1/$2)', false)"}, {"onWarning", "onHandBegin"}, kZone},
            {"a date it cannot read", cashHeader("1", "Hold'em NL ($1/$2)", "someday") + kTable,
             {"onError('Invalid date specified in hand history')"}, {"onError", "onHandBegin"}, kZone},
            {"a table size in the file name", hand(), {"onHandInfo('Holdem', 'Cash', 'Lucky 7', '$0.50 NL (6 max)', "
                                                       "'$0.50 NL (6 max)', '', 0)"},
             {"onHandInfo"}, kZone, "Lucky_6_max_2008.txt"},
            {"a button past seat 10", cashHeader() + "Table \"Lucky 7\" Seat 11 is the button\n",
             {"onError('Invalid button value: Table \"Lucky 7\" Seat 11 is the button (Hand #1001)')"},
             {"onError", "onHandInfo"}, kZone},
            {"play money at the table", cashHeader() + "Table \"Lucky 7\" (Play Money) Seat 2 is the button\n",
             {"onWarning('{FILE}Play money hands are not supported.', false)"}, {"onWarning", "onHandInfo"}, kZone},
        });
}

// Follows a hand from its seats to its end, then the ways it can break off: a malformed street, a
// second header before or within the summary, and a watched hand that must raise no event at all.
TEST(CryptologicParser, SeatsStreetsAndSummary)
{
    // Header and table only, so each case chooses its own seats and posts; errors in these cases
    // name hand 1001.
    const std::string start = cashHeader() + kTable;
    // Cy's $0.50 is dead because Bob has already posted the big blind, and Dee, who joins without
    // a stated stack, is seated with 0. Turn and river lines repeat the board in the first
    // bracket, so only the second holds the new card. A header before the summary makes hand 1001
    // an error; one inside the summary closes it normally, with 0 and 0 as no pot line was read,
    // and Ann's later $1 goes to hand 1002.
    SiteTestKit::expectEvents(
        cryptologic(),
        {
            {"seats, a joining player, posts and a dead blind",
             start + "Seat 1: Ann ($10.00 in chips)\nSeat 2: Bob sits out ($20.00 in chips)\n"
                     "Seat 3: Cy ($5 in chips) (moved from another table)\nDee joins the table at seat #4\n"
                     "Ann: posts small blind $0.25\nBob: posts big blind $0.50\nCy: posts big blind $0.50\n"
                     "Dee: posts ante $0.10\n----- HOLE CARDS -----\n",
             {"onPlayerInfo(1, 'Ann', 10, 0, false, '', 0)", "onPlayerInfo(2, 'Bob', 20, 0, false, '', 0)",
              "onPlayerInfo(3, 'Cy', 5, 0, false, '', 0)", "onPlayerInfo(4, 'Dee', 0, 0, false, '', 0)",
              "onBlindPostSmall('Ann', 0.25, 0)", "onBlindPostBig('Bob', 0.5, 0)", "onBlindPostDead('Cy', 0.5)",
              "onAntePost('Dee', 0.1)", "onActionBegin(0)"},
             {"onPlayerInfo", "onBlindPostSmall", "onBlindPostBig", "onBlindPostDead", "onAntePost", "onActionBegin"},
             kZone},
            {"streets, the all-in call written \"is\", returned bets and shown cards",
             start + kSeats + kPosts +
                 "dealt to Ann [Ah Kd]\nAnn: calls $0.25\nBob: checks\n----- FLOP ----- [2c 7d 9h]\nBob: bets $1\n"
                 "Ann: raises $3 and is all-in\nBob: is all-in $2\nReturned uncalled bets $1 to Ann\n"
                 "----- TURN ----- [2c 7d 9h] [Ts]\n----- RIVER ----- [2c 7d 9h Ts] [3s]\nReturned uncalled bets $0.50 to Bob\n"
                 "Ann: shows [Ah Kd]\nBob: mucks [2d 2h]\nAnn collected $6.00 from main pot\n\n",
             {"onDownCards('Ann', [Ah Kd], true)", "onPreflopAction('Ann', call, 0.25, false, -1)",
              "onPreflopAction('Bob', check, 0, false, -1)", "onFlop('2c', '7d', '9h', 0)",
              "onFlopAction('Bob', bet, 1, false, -1)", "onFlopAction('Ann', raise, 3, true, -1)",
              "onFlopAction('Bob', call, 2, true, -1)", "onUncalledBet('Ann', 1, true)", "onTurn('Ts', 0)",
              "onRiver('3s', 0)", "onUncalledBet('Bob', 0.5, true)", "onShowdown('Ann', [Ah Kd], false)",
              "onShowdown('Bob', [2d 2h], false)", "onWinner('Ann', 6, false, false, -1)", "onHandEnd(0, 0, false, 0)"},
             {"onDownCards", "onPreflopAction", "onFlop", "onFlopAction", "onUncalledBet", "onTurn", "onRiver",
              "onShowdown", "onWinner", "onHandEnd"},
             kZone},
            {"a turn line with two new cards", start + kSeats + kPosts + "----- TURN ----- [2c 7d 9h] [Ts 3s]\n",
             {"onError('Invalid turn line encountered: ----- TURN ----- [2c 7d 9h] [Ts 3s] (Hand #1001)')"},
             {"onError", "onTurn"}, kZone},
            {"the pot and rake, and the end marker", start + kSeats + kPosts +
                 "Bob: folds\n----- SUMMARY -----\nAnn collected $0.75 from pot\nTotal pot $0.75 | Rake $0.05\n"
                 "Ann collected $1 from the table\n****HAND ENDS****\n",
             {"onWinner('Ann', 0.75, false, false, -1)", "onHandEnd(0.75, 0.05, false, 0)"},
             {"onWinner", "onHandEnd", "onError"}, kZone},
            {"a header inside a hand refuses it and begins the next",
             start + kSeats + "Ann: posts small blind $0.25\n" + hand(cashHeader("1002")),
             {"onHandBegin('1001', 2008-01-16 01:34:15, 0x10)",
              "onError('Encountered unexpected end of hand history. (Hand #1001)')",
              "onHandBegin('1002', 2008-01-16 01:34:15, 0x10)", "onHandEnd(1, 0, false, 0)"},
             {"onHandBegin", "onError", "onHandEnd"}, kZone},
            // A header in the summary used to be passed over, and the next hand's collect
            // lines were credited to the earlier hand.
            {"a header in the summary ends the hand and begins the next",
             start + kSeats + kPosts + "Bob: folds\n----- SUMMARY -----\nAnn collected $0.75 from pot\n" +
                 hand(cashHeader("1002")),
             {"onHandBegin('1001', 2008-01-16 01:34:15, 0x10)", "onWinner('Ann', 0.75, false, false, -1)",
              "onHandEnd(0, 0, false, 0)", "onHandBegin('1002', 2008-01-16 01:34:15, 0x10)",
              "onWinner('Ann', 1, false, false, -1)", "onHandEnd(1, 0, false, 0)"},
             {"onHandBegin", "onWinner", "onHandEnd", "onError"}, kZone},
            {"watched hands are passed over", "OBSERVED " + hand(), {}, {"onHandBegin", "onError", "onWarning"},
             kZone},
        });
}

// Recognition needs both the game line and this network's hole cards marker, and is asked of a
// fresh parser that has read nothing.
TEST(CryptologicParser, ClaimsByGameAndHoleCards)
{
    CryptologicHandHistory parser;
    // Small letters throughout, unlike the hands above, so the match must ignore case.
    EXPECT_TRUE(parser.supportsHistory("x.txt", "game #1: x\n----- hole cards -----\n"));
    // The game line alone is not enough: the same marker words between asterisks instead of dashes
    // are turned down.
    EXPECT_FALSE(parser.supportsHistory("x.txt", "Game #1: x\n*** HOLE CARDS ***\n"));
}
