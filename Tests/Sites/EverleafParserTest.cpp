// The Everleaf parser on its hand text: the header forms and the game line (stakes,
// games, table sizes, tournament numbers from the file name or a "Tournament #" line, the
// United States summer hour), the seats and posts, the streets, the summary and the ends
// of a hand, also where the next hand's header turns up inside one.
#include <gtest/gtest.h>

#include "Database/Lookups/CurrencyManager.h"
#include "Sites/Closed/EverleafHandHistory.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"

using SiteTestKit::EventCase;

namespace
{
// The cases name their time zone, so the expected times can be fixed. In winter 20:34:15 becomes
// 01:34:15 on the next day, five hours on. In July it becomes 23:34:15: the time is first taken
// back to 19:34:15, and summer time is then four hours behind.
const char* const kZone = "America/New_York";

// Both lines carry the number, but neither begins the hand: the parser holds them until the game
// line arrives. Errors raised later quote this number, as in "(Hand #100)".
std::string header(const std::string& number = "100")
{
    return "Everleaf Gaming Game #" + number + "\n***** Hand history for game #" + number + " *****\n";
}

// The blinds argument holds the stakes and the game together. The stud row writes its own line,
// because it has no leading "Blinds".
std::string gameLine(const std::string& blinds = "$0.50/$1.00 NL Hold'em", const std::string& date = "2010/01/15 - 20:34:15")
{
    return "Blinds " + blinds + " - " + date + "\n";
}

// The first line, with its line feed, is exactly 15 characters long, and the cap row cuts it off
// with substr(15) to put its own title there. Another table name here would need another number
// there. The player count of 2 is what later adds "(2 max)" to the stakes.
const std::string kTable = "Table Cortland\nSeat 2 is the button\nTotal number of players: 2\n";
// These stacks are chosen to run out in the all-in row: Ann's 10 goes in as 1 + 2 + 7 and Bob's 20
// as 1 + 2 + 17.
const std::string kSeats = "Seat 1: Ann (  $ 10 USD )\nSeat 2: Bob (  $ 20 USD )\n";
const std::string kPosts = "Ann: posts small blind [$ 0.50 USD]\nBob: posts big blind [$ 1 USD]\n";
// The empty line at the end matters: after the winner's line it closes the hand with onHandEnd,
// whereas one that comes before any winner is reported as an unexpected end.
const std::string kFold = "** Dealing down cards **\nDealt to Ann [ 9h, Qd ]\nAnn raises [$ 2 USD]\nBob folds\n"
                          "Ann does not show cards\nAnn wins $ 2 USD from main pot\n\n";

// The game line comes first among the parameters because most callers change only that. The number
// is for rows that place a second hand behind the first.
std::string hand(const std::string& game = gameLine(), const std::string& number = "100")
{
    // The order is that of a real hand, and the parser depends on it: players have to be seated
    // before they post or act, or the result is "Player not found".
    return header(number) + game + kTable + kSeats + kPosts + kFold;
}

SiteTestKit::Source everleaf()
{
    // This runs before the source is handed out, so the currencies are set up by the time the
    // first hand is parsed.
    CurrencyManager::m_inst.init();
    // The parser is obtained through the site's id and not built here, so these cases also cover
    // what the site hands out.
    return SiteTestKit::Source::site(EverleafHandHistory::SITE_ID, SiteTestKit::Feed::text);
}
}

TEST(EverleafParser, GameLines)
{
    // The tournament rows need a numbered table, as its title is put together from both numbers:
    // tournament 1337923 at table 4 becomes "1337923-4". The "-1" in the file name
    // "TID_1337923-1.txt" plays no part in it.
    const std::string tableFour = "Table 4\nSeat 2 is the button\nTotal number of players: 2\n";
    // No-limit and pot-limit cash games are named by the big blind alone, "$0.50/$1.00" giving "$1
    // NL", while fixed limit and tournaments keep both blinds. A size in the game line is known at
    // once, so the "6 max" row expects one onHandInfo and not two. The last row expects nothing at
    // all: its names state which events must stay absent.
    SiteTestKit::expectEvents(
        everleaf(),
        {
            {"a no-limit cash game is named by its big blind; winter time stays", hand(),
             {"onHandBegin('100', 2010-01-16 01:34:15, 0x2)",
              "onHandInfo('Holdem', 'Cash', 'Cortland', '$1 NL', '$1 NL', '', 0)",
              "onHandInfo('Holdem', 'Cash', 'Cortland', '$1 NL (2 max)', '$1 NL', '', 0)"},
             {"onHandBegin", "onHandInfo"}, kZone},
            {"United States summer time is read one hour earlier", hand(gameLine("$0.50/$1.00 NL Hold'em", "2010/07/15 - 20:34:15")),
             {"onHandBegin('100', 2010-07-15 23:34:15, 0x2)"}, {}, kZone},
            {"fixed-limit Omaha hi/lo keeps both blinds", hand(gameLine("$.25/$.50 Omaha Hi/Lo")),
             {"onHandInfo('Omaha Hi/Lo', 'Cash', 'Cortland', '$0.25/$0.50 Hi/Lo', '$0.25/$0.50 Hi/Lo', '', 0)",
              "onHandInfo('Omaha Hi/Lo', 'Cash', 'Cortland', '$0.25/$0.50 Hi/Lo (2 max)', '$0.25/$0.50 Hi/Lo', '', 0)"}, {"onHandInfo"}, kZone},
            {"pot-limit Omaha", hand(gameLine("$0.05/$0.10 PL Omaha")),
             {"onHandInfo('Omaha Hi', 'Cash', 'Cortland', '$0.10 PL Hi', '$0.10 PL Hi', '', 0)",
              "onHandInfo('Omaha Hi', 'Cash', 'Cortland', '$0.10 PL Hi (2 max)', '$0.10 PL Hi', '', 0)"}, {"onHandInfo"}, kZone},
            {"a tournament hand numbered by its file name carries the number before its title",
             header() + gameLine("$0.50/$1.00 NL Hold'em") + tableFour + kSeats + kPosts + kFold,
             {"onHandInfo('Holdem', 'Tournament', '1337923-4', '$0.50/$1 NL', '$0.50/$1 NL', '1337923', 0)",
              "onHandInfo('Holdem', 'Tournament', '1337923-4', '$0.50/$1 NL (2 max)', '$0.50/$1 NL', '1337923', 0)"},
             {"onHandInfo"}, kZone, "TID_1337923-1.txt"},
            {"a tournament line overrides the file name",
             "Everleaf Gaming Game #100\nTournament #555\n***** Hand history for game #100 *****\n" +
                 gameLine("50/100 NL Hold'em") + tableFour + kSeats + kPosts + kFold,
             {"onHandInfo('Holdem', 'Tournament', '555-4', '50/100 NL', '50/100 NL', '555', 0)",
              "onHandInfo('Holdem', 'Tournament', '555-4', '50/100 NL (2 max)', '50/100 NL', '555', 0)"}, {"onHandInfo"}, kZone,
             "TID_1337923-1.txt"},
            {"a table size in the dashed header form",
             "Everleaf Gaming - Game #100\n***** Hand history for game #100 *****\n"
             "Blinds $0.50/$1.00 NL Hold'em - 6 max - 2010/01/15 - 20:34:15\n" +
                 kTable + kSeats + kPosts + kFold,
             {"onHandInfo('Holdem', 'Cash', 'Cortland', '$1 NL (6 max)', '$1 NL (6 max)', '', 6)"}, {"onHandInfo"}, kZone},
            {"stud is turned down by name", header() + "$0.05/$0.10 7 Card Stud - 2011/07/08 - 00:08:53\n" + kTable,
             {"onWarning('Unrecognized game type: $0.05/$0.10 7 card stud', false)"}, {"onWarning", "onHandInfo"},
             kZone},
            {"a game line without a date", header() + "Blinds $0.50/$1.00 NL Hold'em - some day\n" + kTable,
             {"onError('Invalid date specified in hand history (Hand #100)')"}, {"onError", "onHandInfo"}, kZone},
            {"a game line before any header begins no hand",
             "Partouche Poker Gibraltar\n" + gameLine() + kTable + kSeats + kPosts + kFold, {},
             {"onHandBegin", "onError", "onWarning"}, kZone},
        });
}

TEST(EverleafParser, SeatsAndPosts)
{
    // It starts at the dealing line, so a row can put its own seats and posts in front. Once the
    // cards are dealt no more is bet, which leaves the posts as the only money in play.
    const std::string body = "** Dealing down cards **\nAnn folds\nBob does not show cards\nBob wins $ 1 USD from main pot\n\n";
    // In the three-player row the small and big blind are already taken when Cy posts, so his $1
    // is dead. Ann's "both" says $1 but counts as 1.5 times the big blind, 1.50. The no-break
    // space, the bytes C2 A0 in UTF-8, stands in a string literal of its own because a following
    // "B" or "b" would be read as another hex digit of the escape. The button row stops at the bad
    // line, as nothing later is needed to raise the error.
    SiteTestKit::expectEvents(
        everleaf(),
        {
            {"seats, stacks and the blinds", hand(),
             {"onPlayerInfo(1, 'Ann', 10, 0, false, '', 0)", "onPlayerInfo(2, 'Bob', 20, 0, false, '', 0)",
              "onBlindPostSmall('Ann', 0.5, 0)", "onBlindPostBig('Bob', 1, 0)", "onActionBegin(0x1000202)"},
             {"onPlayerInfo", "onBlindPostSmall", "onBlindPostBig", "onActionBegin"}, kZone},
            {"a third blind is dead even when it says big, and both blinds are one and a half big blinds",
             header() + gameLine() + "Table Cortland\nSeat 1 is the button\nTotal number of players: 3\n" + kSeats +
                 "Seat 3: Cy (  $ 5 USD )\n" + kPosts + "Cy: posts big blind [$ 1 USD]\nAnn: posts both [$ 1 USD]\n" + body,
             {"onBlindPostDead('Cy', 1)", "onBlindPostDead('Ann', 1.5)"}, {"onBlindPostDead"}, kZone},
            {"a moved player keeps the name up to the stack; no-break spaces become blanks",
             header() + gameLine() + kTable +
                 "Seat 1: Ann (  $ 10 USD ) (moved from another table)\nSeat 2: \xC2\xA0" "Bo\xC2\xA0" "b (  $ 20 USD )\n" +
                 "Ann: posts small blind [$ 0.50 USD]\n \xC2\xA0" "Bo b: posts big blind [$ 1 USD]\n" + body,
             {"onPlayerInfo(1, 'Ann', 10, 0, false, '', 0)", "onPlayerInfo(2, ' Bo b', 20, 0, false, '', 0)"},
             {"onPlayerInfo"}, kZone},
            {"antes in chips with thousands separators", header() + gameLine("500/1000 NL Hold'em") + kTable +
                 "Seat 1: Ann (  16,476 Chips )\nSeat 2: Bob (  11400 Chips )\nAnn: posts ante [ 100 Chips]\n" + body,
             {"onPlayerInfo(1, 'Ann', 16476, 0, false, '', 0)", "onPlayerInfo(2, 'Bob', 11400, 0, false, '', 0)",
              "onAntePost('Ann', 100)"},
             {"onPlayerInfo", "onAntePost"}, kZone, "TID_9-1.txt"},
            {"a button past seat 10", header() + gameLine() + "Table Cortland\nSeat 11 is the button\n",
             {"onError('Invalid button value: Seat 11 is the button (Hand #100)')"}, {"onError"}, kZone},
            {"a cap table", header() + gameLine() + "Table Cortland (CAP 5)\n" + kTable.substr(15) + kSeats + kPosts + kFold,
             {"onSetCap(5)"}, {"onSetCap"}, kZone},
            {"play money", header() + gameLine() + "Table Cortland FUN 1\n",
             {"onWarning('{FILE}Play money hands are not supported.', false)"}, {"onWarning", "onHandInfo"}, kZone},
        });
}

TEST(EverleafParser, StreetsAndSummary)
{
    // The text stops right after the dealing line, with the blinds posted and no action taken, so
    // each row begins with the first action before the flop.
    const std::string start = header() + gameLine() + kTable + kSeats + kPosts + "** Dealing down cards **\n";
    // The amounts of the first row add up: 2 before the flop, 4 on it and 14 on the river make the
    // 20 Ann wins, and the uncalled 10 is Bob's bet of 17 less the 7 that was called. The failing
    // rows also compare the event that must not come. A four-card flop yields no onFlop, an
    // unknown player no action, and neither the early empty line nor the cancelled hand an
    // onHandEnd.
    SiteTestKit::expectEvents(
        everleaf(),
        {
            {"every street, all-in calls and the shown cards",
             start + "Ann calls [$ 0.50 USD]\nBob checks\n** Dealing Flop ** [ Ks, 8s, 6c ]\nBob: bets [$ 2 USD]\n"
                     "Ann calls [$ 2 USD]\n** Dealing Turn ** [ 6h ]\nBob checks\nAnn checks\n"
                     "** Dealing River ** [ 2d ]\nBob: bets [$ 17 USD] and is all-in\nAnn calls [$ 7 USD] and is all-in\n"
                     "Uncalled bet ($ 10) returned to Bob\nAnn shows [ Kd, Kh ] three of a kind\n"
                     "Bob shows [ 2c, 2h ] three of a kind\nAnn wins $ 20 USD from main pot\n\n",
             {"onPreflopAction('Ann', call, 0.5, false, -1)", "onPreflopAction('Bob', check, 0, false, -1)",
              "onFlop('Ks', '8s', '6c', 0)", "onFlopAction('Bob', bet, 2, false, -1)",
              "onFlopAction('Ann', call, 2, false, -1)", "onTurn('6h', 0)", "onRiver('2d', 0)",
              "onRiverAction('Bob', bet, 17, true, -1)", "onRiverAction('Ann', call, 7, true, -1)",
              "onUncalledBet('Bob', 10, false)", "onShowdown('Ann', [Kd Kh], false)",
              "onShowdown('Bob', [2c 2h], false)", "onWinner('Ann', 20, false, false, -1)", "onHandEnd(0, 0, false, 0)"},
             {"onPreflopAction", "onFlop", "onFlopAction", "onTurn", "onRiver", "onRiverAction", "onUncalledBet",
              "onShowdown", "onWinner", "onHandEnd"},
             kZone},
            {"winnings with separators and a pot name", start + "Bob folds\nAnn wins  high ($ 1,234.50 USD) from main pot\n\n",
             {"onWinner('Ann', 1234.5, false, false, -1)"}, {"onWinner"}, kZone},
            {"a flop of four cards", start + "Ann calls [$ 0.50 USD]\n** Dealing Flop ** [ Ks, 8s, 6c, 2d ]\n",
             {"onError('Invalid flop line encountered: ** Dealing Flop ** [ Ks, 8s, 6c, 2d ] (Hand #100)')"},
             {"onError", "onFlop"}, kZone},
            {"an action by nobody seated", start + "Zed calls [$ 1 USD]\n",
             {"onError('Player not found (Hand #100)')"}, {"onError", "onPreflopAction"}, kZone},
            {"an empty line inside the hand", start + "Ann folds\n\n",
             {"onError('Encountered unexpected end of hand history. (Hand #100)')"}, {"onError", "onHandEnd"}, kZone},
            {"a cancelled hand", start + "Hand cancelled\n",
             {"onWarning('Encountered cancelled hand history.', false)"}, {"onWarning", "onHandEnd"}, kZone},
            {"an empty line in the waiting state changes nothing", "\n\n" + hand(),
             {"onHandBegin('100', 2010-01-16 01:34:15, 0x2)", "onHandEnd(0, 0, false, 0)"},
             {"onHandBegin", "onHandEnd", "onError"}, kZone},
        });
}

TEST(EverleafParser, HandEnds)
{
    const std::string start = header() + gameLine() + kTable + kSeats + kPosts + "** Dealing down cards **\n";
    // In the first row no line feed separates "main pot" from the next header, so one line has to
    // yield both the winner and the start of hand 101. The wins differ, 1 in hand 100 and 2 in
    // hand 101, which shows that each is credited to its own hand. In the second row hand 100 has
    // no winner yet, so it ends with the error and without onHandEnd, and hand 101 is still read
    // in full.
    SiteTestKit::expectEvents(
        everleaf(),
        {
            {"a summary line holding the next hand's header ends the hand and starts the next",
             start + "Bob folds\nAnn wins $ 1 USD from main potEverleaf Gaming Game #101\n"
                     "***** Hand history for game #101 *****\n" + gameLine() + kTable + kSeats + kPosts + kFold,
             {"onHandBegin('100', 2010-01-16 01:34:15, 0x2)", "onWinner('Ann', 1, false, false, -1)",
              "onHandEnd(0, 0, false, 0)", "onHandBegin('101', 2010-01-16 01:34:15, 0x2)",
              "onWinner('Ann', 2, false, false, -1)", "onHandEnd(0, 0, false, 0)"},
             {"onHandBegin", "onWinner", "onHandEnd", "onError"}, kZone},
            // The next header inside a hand used to be read as a line of the hand, and the
            // next hand's actions and winners with it.
            {"the next hand's header inside a hand ends it and begins the next",
             start + "Ann calls [$ 0.50 USD]\n" + hand(gameLine(), "101"),
             {"onHandBegin('100', 2010-01-16 01:34:15, 0x2)",
              "onError('Encountered unexpected end of hand history. (Hand #100)')",
              "onHandBegin('101', 2010-01-16 01:34:15, 0x2)", "onWinner('Ann', 2, false, false, -1)",
              "onHandEnd(0, 0, false, 0)"},
             {"onHandBegin", "onWinner", "onHandEnd", "onError"}, kZone},
            {"a tournament summary inside a hand", start + "Everleaf Tournament #12 summary\n",
             {"onError('Encountered unexpected tournament summary. (Hand #100)')"}, {"onError", "onHandEnd"}, kZone},
        });
}

// The lines before the game line are held back and handed on again with it, as the first
// text of the hand: the stored hand text holds its header.
TEST(EverleafParser, HeldHeaderOpensTheHandText)
{
    // The expected events and the names to compare are left empty because this row is only
    // recorded; the comparison is made below.
    const EventCase row("held header", hand(), {}, {}, kZone);
    const std::vector<std::string> all = SiteTestKit::recordCase(everleaf(), row);
    std::vector<std::string> first;
    // Keeping both kinds of event in their recorded order shows on which side of onHandBegin each
    // line falls.
    for (const std::string& line : all)
        if (SiteTestKit::eventName(line) == "onLine" || SiteTestKit::eventName(line) == "onHandBegin")
            first.push_back(line);
    // Five events reach just past the start of the hand. The minimum is needed because resize
    // would fill a shorter list up with empty strings and so hide how many events there were.
    first.resize(std::min<size_t>(first.size(), 5));
    // The header lines appear twice: singly as they are read, before the hand begins, and then
    // joined to the game line as one text after onHandBegin. The recorder writes line feeds and
    // apostrophes as escapes, hence the doubled backslashes.
    EXPECT_EQ(first, (std::vector<std::string>{
                         "onLine('Everleaf Gaming Game #100')", "onLine('***** Hand history for game #100 *****')",
                         "onHandBegin('100', 2010-01-16 01:34:15, 0x2)",
                         "onLine('Everleaf Gaming Game #100\\n***** Hand history for game #100 *****\\nBlinds "
                         "$0.50/$1.00 NL Hold\\'em - 2010/01/15 - 20:34:15')",
                         "onLine('Table Cortland')"}));
}

TEST(EverleafParser, ClaimsEverleafTextOnly)
{
    EverleafHandHistory parser;
    // The title is found on the second line, so text in front of it does not prevent a match. The
    // file name is the same in all three checks, which leaves the text to decide.
    EXPECT_TRUE(parser.supportsHistory("x.txt", "junk\nEverleaf Gaming Game #1\n"));
    EXPECT_FALSE(parser.supportsHistory("x.txt", "Partouche Poker Gibraltar\n"));
    // The comparison is case-sensitive: the same title in small letters is refused.
    EXPECT_FALSE(parser.supportsHistory("x.txt", "everleaf gaming game #1\n"));
}
