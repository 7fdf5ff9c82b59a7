// The old Absolute Poker parser on its hand text: cash and "(ID" tournament headers, the
// table name made of the stakes, seats, joins and posts, the streets whose board lines
// carry the whole board, "all-in" verbs, and the ends of a hand at the separator or the
// next header.
#include <gtest/gtest.h>

#include "Database/Lookups/CurrencyManager.h"
#include "Sites/Closed/OldAPHandHistory.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"

using SiteTestKit::EventCase;

namespace
{
// Zone handed to each case with its text. The hands are stamped 20:34:15 on 15 January and
// expected as 01:34:15 on the 16th, five hours later, so the expected times hold only with this
// zone's winter offset.
const char* const kZone = "America/New_York";
// The round brackets matter: with braces the string would hold two characters, the one with code
// 56 and '#', instead of 56 separators.
const std::string kSeparator(56, '#');

// Hands differ by number but share one fixed time, so two hands in one text are told apart in the
// expected events by the number alone.
std::string cashHeader(const std::string& number = "500", const std::string& game = "Holdem  No Limit $0.25/$0.50")
{
    return "Stage #" + number + ": " + game + " [ 2009-01-15 20:34:15 (ET) ]\n";
}

// Both forms of the stack: after the name, and in brackets.
const std::string kSeats = "Seat 1 - Ann $10 in chips\nSeat 2 - Bob ($20.50 in chips)\n";
// Leaves the hand open in the preflop with Ann's cards dealt, so a case can go straight on with an
// action or a street. The "10d" is expected back as "Td".
const std::string kPosts = "*** BLIND [dealer 1]\nAnn - Post small blind $0.25\nBob - Post big blind $0.50\n"
                           "*** POCKET\nAnn - Pocket [Ah,10d]\n";

// A complete hand from header to separator. Its "Total Pot($1.00)" and zero rake are what the
// expected onHandEnd(1, 0, false, 0) reports.
std::string hand(const std::string& header = cashHeader())
{
    return header + kSeats + kPosts + "Ann - Raises $1\nBob - Folds\n*** RESULT ***\nTotal Pot($1.00) | Rake ($0)\n"
                                      "Ann - Total ($1.00)\n" +
           kSeparator + "\n";
}

// Called inside each test and not kept as a constant, so that the currency table is set up before
// the source is made and not during static initialization.
SiteTestKit::Source oldAP()
{
    CurrencyManager::m_inst.init();
    return SiteTestKit::Source::site(OldAPHandHistory::SITE_ID, SiteTestKit::Feed::text);
}
}

TEST(OldAPParser, Headers)
{
    // Each case gives a title, the text, the expected events, the event names to compare and the
    // zone. No-limit cash keeps the big blind alone, "$0.25/$0.50" becoming "$0.50 NL", while the
    // tournament keeps both figures, "100/200 NL". The tournament number 555 comes from "(ID555)",
    // not from the stage number 7.
    SiteTestKit::expectEvents(
        oldAP(),
        {
            {"a no-limit cash hand; its table is named by its stakes", hand(),
             {"onHandBegin('500', 2009-01-16 01:34:15, 0)",
              "onHandInfo('Holdem', 'Cash', '$0.50 NL Table', '$0.50 NL', '$0.50 NL', '', 0)"},
             {"onHandBegin", "onHandInfo"}, kZone},
            {"a tournament with its number and buy-in",
             hand("Stage #7: Tournament (ID555), $10+$1 - Holdem No Limit (100/200) - 2009-01-15 20:34:15 (ET)\n"),
             {"onHandInfo('Holdem', 'Tournament', '100/200 NL Table', '100/200 NL', '100/200 NL', '555', 0)"},
             {"onHandInfo"}, kZone},
            {"a cash header without a bracket names no game", "Stage #9: Seven Card Hi/Lo Normal $0.02/$0.04 - 2009\n",
             {"onWarning('Unrecognized game type: ', false)"}, {"onWarning"}, kZone},
            {"a date it cannot read", "Stage #9: Holdem $1/$2 [ someday ]\n" + kSeats,
             {"onError('Invalid date specified in hand history')"}, {"onError"}, kZone},
        });
}

TEST(OldAPParser, SeatsPostsStreetsAndEnds)
{
    // An open preflop hand numbered 500; each case that uses it adds just the lines it is about.
    const std::string start = cashHeader() + kSeats + kPosts;
    // The dead post of $0.25 and $0.50 must give one event of 0.75. Turn and river lines repeat
    // the board, yet each reports its last card alone. A plain "All-In $2" after the raise to $3
    // counts as a call. The same next header ends hand 500 normally once the result section has
    // begun, but is an error before it; in both cases hand 501 is read in full. Hand 500 ends with
    // a pot of 0 because its text has no total line.
    SiteTestKit::expectEvents(
        oldAP(),
        {
            {"seats, the dealer, posts, a dead post adding both amounts, a joining player",
             cashHeader() + kSeats + "Cy joins the table at seat #3\n*** BLIND [dealer 2]\n"
                                     "Ann - Post small blind $0.25\nBob - Post big blind $0.50\n"
                                     "Cy - Post dead $0.25 dead $0.50\n*** POCKET\n",
             {"onPlayerInfo(1, 'Ann', 10, 0, false, '', 0)", "onPlayerInfo(2, 'Bob', 20.5, 0, false, '', 0)",
              "onPlayerInfo(3, 'Cy', 0, 0, false, '', 0)", "onSeatButton(2)", "onBlindPostSmall('Ann', 0.25, 0)",
              "onBlindPostBig('Bob', 0.5, 0)", "onBlindPostDead('Cy', 0.75)"},
             {"onPlayerInfo", "onSeatButton", "onBlindPostSmall", "onBlindPostBig", "onBlindPostDead"}, kZone},
            {"streets, all-in verbs, three-card board lines growing, shown cards and the separator",
             start + "Ann - Calls $0.25\nBob - Checks\n*** FLOP [2c,7d,9h]\nBob - Bets $1\nAnn - All-In(Raise) $3\n"
                     "Bob - All-In $2\n*** TURN [2c,7d,9h,10s]\n*** RIVER [2c,7d,9h,10s,3s]\n*** SHOW DOWN ***\n"
                     "Ann - Show [Ah,10d]\nAnn - Total ($6.00)\n" + kSeparator + "\n",
             {"onDownCards('Ann', [Ah Td], true)", "onPreflopAction('Ann', call, 0.25, false, -1)",
              "onPreflopAction('Bob', check, 0, false, -1)", "onFlop('2c', '7d', '9h', 0)", "onFlopAction('Bob', bet, 1, false, -1)",
              "onFlopAction('Ann', raise, 3, true, -1)", "onFlopAction('Bob', call, 2, true, -1)", "onTurn('Ts', 0)",
              "onRiver('3s', 0)", "onShowdown('Ann', [Ah Td], false)", "onWinner('Ann', 6, false, false, -1)",
              "onHandEnd(0, 0, false, 0)"},
             {"onDownCards", "onPreflopAction", "onFlop", "onFlopAction", "onTurn", "onRiver", "onShowdown",
              "onWinner", "onHandEnd"},
             kZone},
            {"a flop line of two cards", start + "*** FLOP [2c,7d]\n",
             {"onError('Invalid flop line encountered: *** FLOP [2c,7d] (Hand #500)')"}, {"onError", "onFlop"},
             kZone},
            {"the next header in the summary ends the hand", start + "Bob - Folds\n*** RESULT ***\nAnn - Total ($0.75)\n" +
                                                                  hand(cashHeader("501")),
             {"onHandBegin('500', 2009-01-16 01:34:15, 0)", "onHandEnd(0, 0, false, 0)",
              "onHandBegin('501', 2009-01-16 01:34:15, 0)", "onHandEnd(1, 0, false, 0)"},
             {"onHandBegin", "onHandEnd", "onError"}, kZone},
            {"the next header inside a hand refuses it", start + hand(cashHeader("501")),
             {"onHandBegin('500', 2009-01-16 01:34:15, 0)",
              "onError('Encountered unexpected end of hand history. (Hand #500)')",
              "onHandBegin('501', 2009-01-16 01:34:15, 0)", "onHandEnd(1, 0, false, 0)"},
             {"onHandBegin", "onHandEnd", "onError"}, kZone},
        });
}

// The file name is "x" in both checks, so the answer has to come from the text.
TEST(OldAPParser, ClaimsTheOldClientsFilesOnly)
{
    OldAPHandHistory parser;
    EXPECT_TRUE(parser.supportsHistory("x", "stage #1: x\nAnn - Pocket [Ah,Kd]\n"));
    // Pocket cards are present here too; the added "*** POCKET CARDS ***" heading is what marks
    // the text as one this parser must leave alone.
    EXPECT_FALSE(parser.supportsHistory("x", "Stage #1: x\n*** POCKET CARDS ***\nAnn - Pocket [Ah,Kd]\n"));
}
