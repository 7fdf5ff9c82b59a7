// The old UltimateBet parser on its hand text: the "Started at" dates and the cut-off of
// the files it claims, seats counted from 0, posts by players without a seat line, the
// betting paragraphs cut into single actions, all-in amounts against the bet to call,
// stakes from the file name, the win rows of the summary and the two ends of a hand.
#include <gtest/gtest.h>

#include "Core/Log.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Sites/Closed/OldUBHandHistory.h"
#include "Support/LoggedUserFolder.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"

using SiteTestKit::EventCase;

namespace
{
// The December hands are stamped 21:30:15 on the 25th and expected as 02:30:15 on the 26th, five
// hours later, so the cases need this zone whatever the machine is set to.
const char* const kZone = "America/New_York";
const std::string kHyphens(14, '-');

// The number is reported without its hyphen, "1234567-89" as 123456789. The 25 in the date can
// only be a day, which fixes the day-first reading, and the header closes with an empty line.
std::string header(const std::string& number = "1234567-89", const std::string& game = "($1/$2 Hold'em)")
{
    return "Hand #" + number + " at Main Street " + game + "\nStarted at 25/12/06 21:30:15\n\n";
}

// Seats in the text count from 0 and are reported one higher: Bob at seat 0 becomes seat 1. Seat 2
// is left empty.
const std::string kSeats = "Bob is at seat 0 with $25.50.\nAnn is at seat 1 with $100.\nJoe is at seat 3 with $40.\n"
                           "The button is at seat 3\n";
// Ends at the "Pre-flop:" heading, so what a case appends is read as dealt cards or preflop
// actions.
const std::string kPosts = "Bob posts the small blind of $1.\nAnn posts the big blind of $2.\nPre-flop:\n";

std::string summary(const std::string& winLine = "Ann wins $18 with high card.")
{
    return "Summary:\n$1 is raked from a pot of $19.\n" + winLine + "\n$0.50 jackpot contribution\n" + kHyphens + "\n";
}

// Some cases add a file name after the zone, because this parser also takes stakes and table size
// from it. As above, the currency table has to be ready before the source is made.
SiteTestKit::Source oldUB()
{
    CurrencyManager::m_inst.init();
    return SiteTestKit::Source::site(OldUBHandHistory::SITE_ID, SiteTestKit::Feed::siteFeeder);
}
}

// What is known about a hand when its header has been read: number, time, game, limit and table
// size. Error and begin events are compared together in the date cases, so a refused date must
// also leave the hand unopened.
TEST(OldUBParser, HeadersDatesAndStakes)
{
    // Stakes are rewritten evenly, "$.50/$1.00" as "$0.50/$1". A header without a dollar sign
    // takes the text of the file name's first bracket, "nl $1-$2", then adds NL and the size. The
    // sit-and-go has no stake in its header, so its hand information has to wait for the big
    // blind: 20 gives "$20.00 NL". There "555-12" serves twice, as hand number 55512 and, by its
    // first part, as tournament 555. The skipped stud hand must give no post or action.
    SiteTestKit::expectEvents(
        oldUB(),
        {
            {"a cash hand with its stake in the header; the day comes before the month", header() + kSeats,
             {"onHandBegin('123456789', 2006-12-26 02:30:15, 0)",
              "onHandInfo('Holdem', 'Cash', 'Main Street', '$1/$2', '$1/$2', '', 0)"},
             {"onHandBegin", "onHandInfo", "onError"}, kZone},
            {"a two-digit year of the 1990s, read in summer time",
             "Hand #5-1 at T ($.50/$1.00 Omaha Hi/Lo)\nStarted at 07/07/98 10:00:00\n\n",
             {"onHandBegin('51', 1998-07-07 13:00:00, 0)",
              "onHandInfo('Omaha Hi/Lo', 'Cash', 'T', '$0.50/$1 Hi/Lo', '$0.50/$1 Hi/Lo', '', 0)"},
             {"onHandBegin", "onHandInfo"}, kZone},
            {"\"07/03/98\" is the 7th of March 1998, winter time",
             "Hand #5-2 at T ($1/$2 Hold'em)\nStarted at 07/03/98 10:00:00\n\n",
             {"onHandBegin('52', 1998-03-07 15:00:00, 0)"}, {"onHandBegin"}, kZone},
            {"a date of three pieces", "Hand #5-1 at T ($1/$2 Hold'em)\nStarted at 07/03 10:00:00\n\n",
             {"onError('Invalid date specified in hand history')"}, {"onError", "onHandBegin"}, kZone},
            {"a date of five pieces", "Hand #5-1 at T ($1/$2 Hold'em)\nStarted at 07/03/98 10:00:00 PM\n\n",
             {"onError('Invalid date specified in hand history')"}, {"onError", "onHandBegin"}, kZone},
            {"an unrecognised game: the hand is skipped up to the next accepted header",
             "Hand #5-1 at T ($1/$2 Stud)\nStarted at 07/03/98 10:00:00\n\n" + kSeats + kPosts +
                 "Bob folds.\n\n" + summary() + header("6-1") + kSeats,
             {"onWarning('Unrecognized game type: $1/$2', false)", "onHandBegin('61', 2006-12-26 02:30:15, 0)"},
             {"onWarning", "onHandBegin", "onActionBegin", "onBlindPostSmall"}, kZone},
            {"a cash header without a dollar takes its stake from the file name, with the table size",
             header("7-1", "(NL Hold'em)") + kSeats,
             {"onHandInfo('Holdem', 'Cash', 'Main Street', 'nl $1-$2 NL (6 max)', 'nl $1-$2 NL (6 max)', '', 0)"},
             {"onHandInfo"}, kZone, "ub (nl $1-$2) (6 max).txt"},
            {"a file name with the stake alone", header("7-1", "(NL Hold'em)") + kSeats,
             {"onHandInfo('Holdem', 'Cash', 'Main Street', 'nl $1-$2 NL', 'nl $1-$2 NL', '', 0)"},
             {"onHandInfo"}, kZone, "ub (nl $1-$2).txt"},
            {"a ten-seat file name", header() + kSeats,
             {"onHandInfo('Holdem', 'Cash', 'Main Street', '$1/$2 (10 max)', '$1/$2 (10 max)', '', 0)"},
             {"onHandInfo"}, kZone, "ub table 10 max).txt"},
            {"a sit-and-go hand names its table type at the header and its stake at the big blind",
             "Hand #555-12 at Table 1 (Sit and Go Hold'em No Limit)\nStarted at 25/12/06 21:30:15\n\n" + kSeats +
                 "Bob posts the small blind of 10.\nAnn posts the big blind of 20.\n",
             {"onHandBegin('55512', 2006-12-26 02:30:15, 0)", "onTnySumTableTypeInfo(1, 10, 'N', 'S')",
              "onBlindPostBig('Ann', 20, 0)",
              "onHandInfo('Holdem', 'Tournament', 'Table 1', '$20.00 NL', '$20.00 NL', '555', 0)"},
             {"onTnySumTableTypeInfo", "onHandBegin", "onBlindPostBig", "onHandInfo"}, kZone},
        });
}

TEST(OldUBParser, SeatsButtonAndPosts)
{
    // "Is at seat" and the button count from 0, so button 9 is seat 10 and button 10 would be an
    // eleventh seat, which is refused. "Joins the table at seat #3" already counts from 1 and
    // stays 3. Cy and Dee have no seat line: they are seated with no chips when they first post,
    // from seat 10 downwards. Cy's "small blind" follows a small and a big blind, so it is
    // reported as dead.
    SiteTestKit::expectEvents(
        oldUB(),
        {
            {"seats from 0, a join from 1, the button, posts, a late poster and a third blind",
             header() + "Bob is at seat 0 with $25.50.\nAnn joins the table at seat #3\nThe button is at seat 9\n"
                        "Bob posts the small blind of $1.\nAnn posts the big blind of $2.\n"
                        "Cy posts the small blind of $1.\nDee posts an ante of (0.25)\n",
             {"onPlayerInfo(1, 'Bob', 25.5, 0, false, '', 0)", "onPlayerInfo(3, 'Ann', 0, 0, false, '', 0)",
              "onSeatButton(10)", "onBlindPostSmall('Bob', 1, 0)", "onBlindPostBig('Ann', 2, 0)",
              "onPlayerInfo(10, 'Cy', 0, 0, false, '', 0)", "onBlindPostDead('Cy', 1)",
              "onPlayerInfo(9, 'Dee', 0, 0, false, '', 0)", "onAntePost('Dee', 0.25)"},
             {"onPlayerInfo", "onSeatButton", "onBlindPostSmall", "onBlindPostBig", "onBlindPostDead", "onAntePost"},
             kZone},
            {"a button at seat 10", header() + "Bob is at seat 0 with $25.50.\nThe button is at seat 10\n",
             {"onError('Invalid button value: The button is at seat 10 (Hand #123456789)')"},
             {"onError", "onSeatButton"}, kZone},
        });
}

TEST(OldUBParser, ActionParagraphsAndAmounts)
{
    // Three seated players, both blinds posted and Bob's cards known, with the betting still to
    // come.
    const std::string start = header() + kSeats + kPosts + "Bob:  Ah Kd\n";
    // A paragraph runs to its empty line and may break anywhere, so "Joe raises" and "to $4." are
    // one action. An all-in carries no verb and is judged by the bet: $3 against a bet of $5 is a
    // call, $3 against $2 is a raise. Ann's call without an amount then takes the 3 she has to
    // match. An unknown name gives an error, yet a warning and an action without a player still
    // follow it.
    SiteTestKit::expectEvents(
        oldUB(),
        {
            {"a paragraph wrapped over two lines is three actions; a decimal point does not cut it",
             start + "Bob folds. Ann calls $1.50. Joe raises\nto $4.\n\n",
             {"onActionBegin(0x804)", "onDownCards('Bob', [Ah Kd], true)", "onPreflopAction('Bob', fold, 0, false, -1)",
              "onPreflopAction('Ann', call, 1.5, false, -1)", "onPreflopAction('Joe', raise, 4, false, -1)"},
             {"onActionBegin", "onDownCards", "onPreflopAction"}, kZone},
            {"all-in against the bet to call: a call below it, a raise above it; a call without an amount",
             start + "Joe folds. Bob folds. Ann checks.\n\nFlop (board: 2c 7d 9h)\n"
                     "Ann bets $5.   Joe goes all-in $3.\n\nTurn (board: 2c 7d 9h Ts)\n"
                     "Ann bets $2.  Joe goes all-in $3. Ann calls\n\n",
             {"onFlop('2c', '7d', '9h', 0)", "onFlopAction('Ann', bet, 5, false, -1)",
              "onFlopAction('Joe', call, 3, true, -1)", "onTurn('Ts', 0)", "onTurnAction('Ann', bet, 2, false, -1)",
              "onTurnAction('Joe', raise, 3, true, -1)", "onTurnAction('Ann', call, 3, false, -1)"},
             {"onFlop", "onFlopAction", "onTurn", "onTurnAction"}, kZone},
            {"an action of nobody seated", start + "Zed folds.\n\n",
             {"onError('Player not found: (Hand #123456789)')", "onWarning('ed- Unknown Action', false)",
              "onPreflopAction('', none, 0, false, -1)"},
             {"onError", "onWarning", "onPreflopAction"}, kZone},
            {"a flop line of two cards", start + "Bob folds.\n\nFlop (board: 2c 7d)\n",
             {"onError('Invalid flop line encountered: Flop (board: 2c 7d) (Hand #123456789)')"},
             {"onError", "onFlop"}, kZone},
        });
}

TEST(OldUBParser, SummaryAndHandEnds)
{
    // The play ends on the flop with Ann's $5 returned, just before the summary, so each case
    // supplies its own summary and its own end of the hand.
    const std::string play = header() + kSeats + kPosts +
                             "Joe folds. Bob folds. Ann checks.\n\nFlop (board: 2c 7d 9h)\nAnn bets $5. Joe folds.\n"
                             "Ann is returned $5 (uncalled)\n\n";
    // The amount of a win is the first dollar figure after the pot's name: "#2" is not money, and
    // "$3 of a $10 pot" pays 3. Without a rake line both figures of onHandEnd stay 0. The header
    // of hand 8-1 does two jobs, closing the open hand and then opening its own, so it must not be
    // used up by the first. The "Game #" case lists onHandEnd to show that no end is reported.
    SiteTestKit::expectEvents(
        oldUB(),
        {
            {"rake, a win, a jackpot share and the hyphen end",
             play + summary(),
             {"onUncalledBet('Ann', 5, false)", "onActionEnd()", "onWinner('Ann', 18, false, false, -1)",
              "onHandEnd(19, 1.5, false, 0)"},
             {"onUncalledBet", "onActionEnd", "onWinner", "onHandEnd"}, kZone},
            {"side-pot rows; the next header ends the hand and is read again",
             play + "Summary:\nBob wins side pot #2 $40 with a flush\nAnn wins the side pot $7 with a pair\n" +
                 "Ann wins the main pot $3 of a $10 pot\n" + header("8-1") + kSeats,
             {"onHandBegin('123456789', 2006-12-26 02:30:15, 0)", "onWinner('Bob', 40, false, false, -1)",
              "onWinner('Ann', 7, false, false, -1)",
              "onWinner('Ann', 3, false, false, -1)", "onHandEnd(0, 0, false, 0)",
              "onHandBegin('81', 2006-12-26 02:30:15, 0)"},
             {"onWinner", "onHandEnd", "onHandBegin"}, kZone},
            {"an empty line after a win ends the hand", play + "Summary:\nAnn wins $3\n\n",
             {"onWinner('Ann', 3, false, false, -1)", "onHandEnd(0, 0, false, 0)"}, {"onWinner", "onHandEnd"},
             kZone},
            {"a \"Game #\" line inside a hand refuses it", header() + "Bob is at seat 0 with $25.50.\nGame #77\n",
             {"onError('Encountered unexpected end of hand history. (Hand #123456789)')"}, {"onError", "onHandEnd", "onSeatButton"},
             kZone},
        });
}

TEST(OldUBParser, ClaimsFilesUpToTheCutOff)
{
    // The first two rows lie one second apart at the cut-off, so the zone is pinned to have their
    // times read alike on every machine.
    TestSupport::ScopedTimeZone zone(kZone);
    // Set up before the parser exists, so that what supportsHistory logs while refusing a text can
    // be read back at the end.
    TestSupport::LoggedUserFolder user;
    OldUBHandHistory parser;
    struct Row
    {
        const char* text;
        bool claimed;
    };
    // The cut-off is inclusive: midnight of 15 April 2011 is still claimed and one second later is
    // not. The first row also shows that the case of "hand" does not matter. The last two are
    // refused for their form, a date without a time and a "Game #" opening, and leave no date
    // rejection in the log.
    const Row rows[] = {
        {"hand #1-1 at T ($1/$2 Hold'em)\nStarted at 15/04/11 00:00:00\n", true},
        {"Hand #1-1 at T ($1/$2 Hold'em)\nStarted at 15/04/11 00:00:01\n", false},
        {"Hand #1-1 at T ($1/$2 Hold'em)\nStarted at 07/03/98 10:00:00\n", true},
        {"Hand #1-1 at T ($1/$2 Hold'em)\nStarted at 07/03/98\n", false},
        {"Game #1 at T\nStarted at 07/03/98 10:00:00\n", false},
    };
    // The text is printed on failure because the rows have no titles of their own.
    for (const Row& row : rows)
        EXPECT_EQ(parser.supportsHistory("x.txt", row.text), row.claimed) << row.text;
    EXPECT_FALSE(parser.trimLines());
    // Only the one refused for its date is logged.
    EXPECT_EQ(user.logged("oldUB"), std::vector<wxString>{"hand history date rejection"});
}
