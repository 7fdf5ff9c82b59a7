// The 888 parser on hands written as the client writes them: the header and game line
// (stakes, dates, limits), the table line, the held-back seat section, posts, actions and
// their corrections, cards of the brands that write their own letters, the summary, the
// tournament summaries and the audit files.
#include <gtest/gtest.h>

#include <wx/arrstr.h>

#include "Core/Time.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Query/QueryHooks.h"
#include "Sites/Pacific/PacificHandHistory.h"
#include "Sites/Pacific/PacificOptions.h"
#include "Sites/ProgramSites.h"
#include "Support/ParseEventRecorder.h"
#include "Support/TestSupport.h"

namespace
{
// Runs texts through a real parser and compares the recorded events as strings. The helpers are
// static because they need nothing from the fixture beyond the global setup that SetUp has done.
class PacificParser : public testing::Test
{
protected:
    void SetUp() override
    {
        // The sites as the program registers them: the treat-as rule of the site applies.
        ProgramSites::registerAll();
        CurrencyManager::m_inst.init();
        // Loads the configuration from the source tree through a path fixed when the test is
        // built, so the folder the tests are started from does not matter.
        PacificOptions::resetForTests(wxString(VN_SOURCE_DIR) + "/Data/Config/888.cfg");
    }
    // Resets to the same file again, so that options changed by a test do not reach tests outside
    // this fixture.
    void TearDown() override { PacificOptions::resetForTests(wxString(VN_SOURCE_DIR) + "/Data/Config/888.cfg"); }

    // The events of the text fed to a fresh parser, onLine left out; the parser's file
    // name is `fileName`.
    static std::vector<wxString> events(const wxString& text, const wxString& fileName = "hands.txt")
    {
        PacificHandHistory parser;
        // Set before the text is fed, because the name can decide the table size: "Heads Up" in it
        // gives a table of two.
        parser.setFileName(fileName);
        // Attached before the feed, so that the first event is already recorded.
        ParseEventRecorder recorder(parser);
        recorder.skip("onLine");
        feedText(parser, text);
        // Returned by value, so the list outlives the parser and the recorder of this call.
        return recorder.events();
    }

    // Adding the bracket makes the name match in full. Without it, "onTurn" would also pick up
    // "onTurnAction". The order of the events is kept, and the list is empty when there is no such
    // event.
    static std::vector<wxString> named(const std::vector<wxString>& all, const wxString& name)
    {
        std::vector<wxString> out;
        for (const wxString& e : all)
            if (e.StartsWith(name + "("))
                out.push_back(e);
        return out;
    }

    // The client writes the local time of its computer; hand times are the UTC wall-clock
    // value of the month-first text.
    static wxString when(const char* monthFirst)
    {
        // Formatted by the recorder's own function, so that an expected time is spelled just like
        // a recorded one.
        return ParseEventRecorder::formatTime(Time::LegacyParseDate(monthFirst, true));
    }

    // Turns a list into one text with a line for each event, which makes a failed comparison
    // readable and lets tests search it with Contains.
    static wxString joined(const std::vector<wxString>& lines)
    {
        wxString out;
        for (const wxString& line : lines)
            out += line + "\n";
        return out;
    }
};

// A whole cash hand of four players, as the ca-on client writes it.
const char* const kCashHand = "#Game No : 6551093\n"
                              "***** 888poker.ca-on Hand History for Game 6551093 *****\n"
                              "$0.12/$0.25 Blinds No Limit Holdem - *** 05 06 2022 23:06:24\n"
                              "Table Saguenay 6 Max (Real Money)\n"
                              "Seat 2 is the button\n"
                              "Total number of players : 4\n"
                              "Seat 2: misscecile ( $56.55 )\n"
                              "Seat 4: Jkurs ( $9.72 )\n"
                              "Seat 6: runningquick ( $25 )\n"
                              "Seat 7: ABHISHEK4995 ( $19.85 )\n"
                              "Jkurs posts small blind [$0.10]\n"
                              "runningquick posts big blind [$0.25]\n"
                              "** Dealing down cards **\n"
                              "Dealt to runningquick [ Ks, 5h ]\n"
                              "ABHISHEK4995 raises [$0.62]\n"
                              "misscecile calls [$0.62]\n"
                              "Jkurs folds\n"
                              "runningquick folds\n"
                              "** Dealing flop ** [ 3c, 2h, 8d ]\n"
                              "ABHISHEK4995 checks\n"
                              "misscecile checks\n"
                              "** Dealing turn ** [ 3d ]\n"
                              "ABHISHEK4995 bets [$0.75]\n"
                              "misscecile calls [$0.75]\n"
                              "** Dealing river ** [ 3s ]\n"
                              "ABHISHEK4995 bets [$0.75]\n"
                              "misscecile raises [$3.25]\n"
                              "ABHISHEK4995 folds\n"
                              "** Summary **\n"
                              "misscecile did not show his hand\n"
                              "misscecile collected [ $4.36 ]\n"
                              "\n";
}


namespace
{
// A hand of the header, the game line and the table line given, two seats and a walk.
wxString handWith(const wxString& gameLine, const wxString& tableLine, const wxString& header = "***** 888poker Hand History for Game 100 *****")
{
    // The hand is number 100 unless another header is given. Ann folds her small blind, so Bob
    // collects 0.05 + 0.10 = 0.15. The blank line at the end lets the parser close the hand.
    return header + "\n" + gameLine + "\n" + tableLine +
           "\nSeat 1 is the button\nSeat 1: Ann ( $10 )\nSeat 2: Bob ( $10 )\nAnn posts small blind [$0.05]\n"
           "Bob posts big blind [$0.10]\n** Dealing down cards **\nAnn folds\n** Summary **\nBob collected [ $0.15 ]\n\n";
}
}

TEST_F(PacificParser, ReadsACashHandEventByEvent)
{
    // The game line's "05 06 2022" is the day and then the month, so the expected time is written
    // with 06/05, the fifth of June.
    const std::vector<wxString> all = events(kCashHand);
    // The complete sequence, so an additional, missing or misplaced event fails the test. The
    // limit follows the $0.25 of the game line, while the small blind keeps the $0.10 that was
    // really posted and not the $0.12 announced. "Did not show his hand" has no event of its own.
    const std::vector<wxString> expected = {
        "onHandBegin('6551093', " + when("06/05/2022 23:06:24") + ", 0)",
        "onHandInfo('Holdem', 'Cash', 'Saguenay 6 Max ($0.25 NL)', '$0.25 NL (6 max)', '$0.25 NL (6 max)', '', 6)",
        "onSeatButton(2)",
        "onPlayerInfo(2, 'misscecile', 56.55, 0, false, '', 0)",
        "onPlayerInfo(4, 'Jkurs', 9.72, 0, false, '', 0)",
        "onPlayerInfo(6, 'runningquick', 25, 0, false, '', 0)",
        "onPlayerInfo(7, 'ABHISHEK4995', 19.85, 0, false, '', 0)",
        "onBlindPostSmall('Jkurs', 0.1, 0)",
        "onBlindPostBig('runningquick', 0.25, 0)",
        "onActionBegin(0x5000202)",
        "onDownCards('runningquick', [Ks 5h], true)",
        "onPreflopAction('ABHISHEK4995', raise, 0.62, false, -1)",
        "onPreflopAction('misscecile', call, 0.62, false, -1)",
        "onPreflopAction('Jkurs', fold, 0, false, -1)",
        "onPreflopAction('runningquick', fold, 0, false, -1)",
        "onFlop('3c', '2h', '8d', 0)",
        "onFlopAction('ABHISHEK4995', check, 0, false, -1)",
        "onFlopAction('misscecile', check, 0, false, -1)",
        "onTurn('3d', 0)",
        "onTurnAction('ABHISHEK4995', bet, 0.75, false, -1)",
        "onTurnAction('misscecile', call, 0.75, false, -1)",
        "onRiver('3s', 0)",
        "onRiverAction('ABHISHEK4995', bet, 0.75, false, -1)",
        "onRiverAction('misscecile', raise, 3.25, false, -1)",
        "onRiverAction('ABHISHEK4995', fold, 0, false, -1)",
        "onActionEnd()",
        "onWinner('misscecile', 4.36, false, false, -1)",
        "onHandEnd(0, 0, false, 0)",
    };
    EXPECT_EQ(joined(all), joined(expected));
}

// The "#Game No" line and a lone brand line leave no trace in the hand's text.
TEST_F(PacificParser, DropsTheGameNumberAndBareBrandLines)
{
    // Uses the parser directly, because events() leaves out the onLine events that this test is
    // about.
    PacificHandHistory parser;
    ParseEventRecorder recorder(parser);
    // The text holds the game number line twice, once before the hand and once as the first line
    // of the hand itself, so it must be dropped in both places.
    feedText(parser, wxString("***** 888poker\n#Game No : 6551093\n") + kCashHand);
    const std::vector<wxString> lines = recorder.eventsNamed("onLine");
    for (const wxString& line : lines)
    {
        EXPECT_FALSE(line.Contains("#Game No")) << line;
        // Compares the whole line, since the real header also begins with the brand and has to be
        // kept.
        EXPECT_NE(line, "onLine('***** 888poker')");
    }
    // The loop above would pass with no lines at all. This shows that the hand was still read, and
    // read once.
    EXPECT_EQ(recorder.eventsNamed("onHandEnd").size(), 1u);
}

TEST_F(PacificParser, GameAndTableLinesGiveLimitTableAndSeats)
{
    struct Case
    {
        const char* what;
        const char* gameLine;
        const char* tableLine;
        const char* fileName;
        const char* handInfo;
    };
    // Blinds of 0.10/0.20 in fixed limit are bets of 0.20/0.40. For 0.06/0.12 the doubled upper
    // value of 0.24 is shown as 0.25. Play money gets a "P" before the amount. In the freeroll row
    // nothing states a buy-in, and P20+P20 is expected. The circumflex of the last row must come
    // out as the euro sign in the limit text; its literals are split because the digit that
    // follows would be read as part of the hexadecimal escape.
    const Case cases[] = {
        {"month first, seats from the name", "$0.05/$0.10 Blinds No Limit Holdem - *** 01 02 2022 10:00:00",
         "Table Lisbon 6 Max (Real Money)", "h.txt",
         "onHandInfo('Holdem', 'Cash', 'Lisbon 6 Max ($0.10 NL)', '$0.10 NL (6 max)', '$0.10 NL (6 max)', '', 6)"},
        {"fixed limit doubles the stakes", "$0.10/$0.20 Blinds Fix Limit Holdem - *** 01 02 2022 10:00:00",
         "Table Lisbon (Real Money)", "h.txt", "onHandInfo('Holdem', 'Cash', 'Lisbon', '$0.20/$0.40', '$0.20/$0.40', '', 0)"},
        {"fixed limit 0.24 is 0.25", "$0.06/$0.12 Blinds Fix Limit Holdem - *** 01 02 2022 10:00:00",
         "Table Lisbon (Real Money)", "h.txt", "onHandInfo('Holdem', 'Cash', 'Lisbon', '$0.12/$0.25', '$0.12/$0.25', '', 0)"},
        {"pot-limit Omaha hi/lo", "$1/$2 Blinds Pot Limit Omaha Hi/Lo - *** 01 02 2022 10:00:00",
         "Table Lisbon (Real Money)", "h.txt",
         "onHandInfo('Omaha Hi/Lo', 'Cash', 'Lisbon', '$2 PL Hi/Lo', '$2 PL Hi/Lo', '', 0)"},
        {"pot-limit Omaha high", "$1/$2 Blinds Pot Limit Omaha - *** 01 02 2022 10:00:00",
         "Table Lisbon (Real Money)", "h.txt", "onHandInfo('Omaha Hi', 'Cash', 'Lisbon', '$2 PL Hi', '$2 PL Hi', '', 0)"},
        {"play money", "1/2 Blinds No Limit Holdem - *** 01 02 2022 10:00:00", "Table Lisbon (Practice Play)", "h.txt",
         "onHandInfo('Holdem', 'Cash', 'Lisbon', 'P2 NL', 'P2 NL', '', 0)"},
        {"freeroll buy-in", "100/200 Blinds No Limit Holdem - *** 01 02 2022 10:00:00",
         "Tournament #555 Free - Table #3 (Play Money)", "h.txt",
         "onHandInfo('Holdem', 'Tournament', '#3', 'P20+P20|100/200 NL', 'P20+P20|100/200 NL', '555', 0)"},
        {"heads-up file name", "$10/$20 Blinds No Limit Holdem - *** 01 02 2022 10:00:00",
         "Tournament #777 $5 + $0.50 - Table #1 (Real Money)", "Heads Up Sit & Go.txt",
         "onHandInfo('Holdem', 'Tournament', '#1', '$5+$0.50|10/20 NL (2 max)', '$5+$0.50|10/20 NL (2 max)', '777', 2)"},
        {"euro written as a circumflex", "\xcb\x86" "0.5/\xcb\x86" "1 Blinds No Limit Holdem - *** 01 02 2022 10:00:00",
         "Table Lisbon (Real Money)", "h.txt", "onHandInfo('Holdem', 'Cash', 'Lisbon', '\xe2\x82\xac" "1 NL', '\xe2\x82\xac" "1 NL', '', 0)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<wxString> all =
            events(handWith(wxString::FromUTF8(c.gameLine), wxString::FromUTF8(c.tableLine)), c.fileName);
        // The first is the parser's; the treat-as rule of the site may send it again at the
        // start of the action with the class of a table of unknown size.
        const std::vector<wxString> info = named(all, "onHandInfo");
        // Reading info[0] needs at least one event. An exact count would be wrong here, as the
        // event may be sent more than once.
        ASSERT_GE(info.size(), 1u) << joined(all);
        // Compared as UTF-8 bytes, the form in which the expected texts, the euro sign among them,
        // are written.
        EXPECT_EQ(info[0].utf8_string(), c.handInfo);
    }
}

// The usual form has the year directly after day and month: "01 02 2022" is expected as 02/01, the
// first of February. In the other form the time stands before the year and the month comes first,
// so "03 14 10:00:00 2022" is the fourteenth of March.
TEST_F(PacificParser, DatesReadMonthFirstOrWithTheTimeBeforeTheYear)
{
    std::vector<wxString> all = events(handWith("$0.05/$0.10 Blinds No Limit Holdem - *** 01 02 2022 10:00:00",
                                                "Table Lisbon (Real Money)"));
    EXPECT_EQ(named(all, "onHandBegin")[0], "onHandBegin('100', " + when("02/01/2022 10:00:00") + ", 0)");
    EXPECT_EQ(named(all, "onHandEnd")[0], "onHandEnd(0, 0, false, 0)");

    // Month, day, time, year: every end of such a hand carries the flag.
    all = events(handWith("$0.05/$0.10 Blinds No Limit Holdem - *** 03 14 10:00:00 2022", "Table Lisbon (Real Money)"));
    EXPECT_EQ(named(all, "onHandBegin")[0], "onHandBegin('100', " + when("03/14/2022 10:00:00") + ", 0)");
    // The third argument of onHandEnd marks this date form; it is false for the hand above.
    EXPECT_EQ(named(all, "onHandEnd")[0], "onHandEnd(0, 0, true, 0)");

    // No date at all: the hand is refused, named.
    all = events(handWith("$0.05/$0.10 Blinds No Limit Holdem - ***", "Table Lisbon (Real Money)"));
    // One error and no hand end: a hand without a date must not be reported as complete.
    ASSERT_EQ(named(all, "onError").size(), 1u);
    EXPECT_TRUE(named(all, "onError")[0].Contains("Invalid date specified in hand history")) << joined(all);
    EXPECT_TRUE(named(all, "onHandEnd").empty());
}

TEST_F(PacificParser, SnapPokerHeadersAreRewrittenAndFast)
{
    // Built here and not through events(), because the brand and the onLine events are checked as
    // well.
    PacificHandHistory parser;
    ParseEventRecorder recorder(parser);
    // This header has neither the leading stars nor a brand name. The parser has to put "*****
    // 888poker " before it, so that it has the same shape as other headers.
    feedText(parser, handWith("$0.05/$0.10 Blinds No Limit Holdem - *** 01 02 2022 10:00:00", "Table Lisbon (Real Money)",
                              "Snap Poker Hand History for Game 100 *****"));
    EXPECT_EQ(parser.brand(), "888poker");
    const std::vector<wxString> info = recorder.eventsNamed("onHandInfo");
    ASSERT_GE(info.size(), 1u);
    // The mark for fast tables is added to the limit text. Nothing in the game line or the table
    // line says so; it comes from the header alone.
    EXPECT_TRUE(info[0].Contains("'$0.10 NL FAST'")) << info[0];
    EXPECT_EQ(recorder.eventsNamed("onIgnoreInHud").size(), 1u) << recorder.text();
    // Looks for the rewritten header among the lines passed on, so the stored hand text shows the
    // new form and not the one fed in.
    bool header = false;
    for (const wxString& line : recorder.eventsNamed("onLine"))
        header = header || line.Contains("***** 888poker Snap Poker Hand History for Game 100 *****");
    EXPECT_TRUE(header);
}

// What follows a separator decides its meaning. In "$ 3.243" three digits follow the dot, so it
// groups thousands and goes. In "552,72" two digits follow the comma, so it becomes the decimal
// point. In "12,5" a single digit follows, and the comma is dropped, giving 125. A currency sign
// at the end moves to the front, and the spaces go.
TEST_F(PacificParser, FixMoneyCleansEveryWrittenForm)
{
    PacificHandHistory parser;
    const std::pair<const char*, const char*> cases[] = {
        {"$ 3.243", "$3243"},      {"552,72", "552.72"},     {"5 000 $", "$5000"}, {"$1,234.56", "$1234.56"},
        {"1.234,56 $", "$1234.56"}, {"0,01 \xe2\x82\xac", "\xe2\x82\xac" "0.01"}, {",00", ".00"},
        {"12,5", "125"},            {"$0.10", "$0.10"},
    };
    for (const auto& [in, out] : cases)
    {
        SCOPED_TRACE(in);
        EXPECT_EQ(parser.fixMoney(wxString::FromUTF8(in)), wxString::FromUTF8(out));
    }
    // Both sides of the plus are cleaned separately: the comma in "1,000" is a thousands mark, and
    // the one in "0,50" is a decimal comma.
    EXPECT_EQ(PacificHandHistory::fixTournamentBuyin("1,000 + 0,50"), "1000 + 0.50");
}

TEST_F(PacificParser, DetectsBrandedHeadersOnly)
{
    // A brand name has to stand between the stars and "Hand History". The Snap Poker header is
    // accepted without stars.
    EXPECT_TRUE(PacificHandHistory::detectHandHistory("***** Cassava Hand History for Game 1 *****"));
    EXPECT_TRUE(PacificHandHistory::detectHandHistory("Snap Poker Hand History for Game 1 *****"));
    EXPECT_FALSE(PacificHandHistory::detectHandHistory("***** Hand History for Game 1 *****"));
    // One header without a brand is enough to refuse the whole text, even after a branded one.
    EXPECT_FALSE(PacificHandHistory::detectHandHistory(
        "***** Cassava Hand History for Game 1 *****\n***** Hand History for Game 2 *****"));
    // Tournament summaries have a check of their own, apart from the one for hands.
    EXPECT_TRUE(PacificHandHistory::detectTourneySummary("***** Cassava Tournament Summary *****"));
}

namespace
{
// Header, game line and table line without seats, so that a test can write its own seat section
// after it. The hand number 200 turns up again in the expected warning of a cancelled hand.
const char* const kGame = "***** 888poker Hand History for Game 200 *****\n"
                          "$0.05/$0.10 Blinds No Limit Holdem - *** 01 02 2022 10:00:00\n"
                          "Table Lisbon (Real Money)\n";
}

TEST_F(PacificParser, SeatSectionEdgeCases)
{
    // Eleven seat lines: the eleventh is refused.
    wxString text = kGame;
    // Fills the ten seats with players P1 to P10, which is the largest number accepted.
    for (int seat = 1; seat <= 10; ++seat)
        text += wxString::Format("Seat %d: P%d ( $10 )\n", seat, seat);
    // The eleventh line repeats seat 10, a valid seat number, so it is the number of players that
    // is refused here and not the seat.
    text += "Seat 10: P11 ( $10 )\nP1 posts small blind [$0.05]\nP2 posts big blind [$0.10]\n** Dealing down cards **\n";
    std::vector<wxString> all = events(text);
    ASSERT_EQ(named(all, "onError").size(), 1u) << joined(all);
    EXPECT_TRUE(named(all, "onError")[0].Contains("Too many players in hand.")) << joined(all);

    // A seat outside 1 to 10 is refused the same way.
    all = events(wxString(kGame) + "Seat 1: Ann ( $10 )\nSeat 12: Bob ( $10 )\nAnn posts small blind [$0.05]\n"
                                   "Bob posts big blind [$0.10]\n** Dealing down cards **\n");
    // One error is expected although just two players sit down; here the seat number 12 is the
    // reason.
    ASSERT_EQ(named(all, "onError").size(), 1u) << joined(all);
    EXPECT_TRUE(named(all, "onError")[0].Contains("Too many players in hand."));

    // "+$7.5" reads as $7.50.
    all = events(wxString(kGame) + "Seat 1: Ann ( +$7.5 )\nSeat 2: Bob ( $10 )\nAnn posts small blind [$0.05]\n"
                                   "Bob posts big blind [$0.10]\n** Dealing down cards **\nAnn folds\n** Summary **\n"
                                   "Bob collected [ $0.15 ]\n\n");
    EXPECT_EQ(named(all, "onPlayerInfo")[0], "onPlayerInfo(1, 'Ann', 7.5, 0, false, '', 0)");

    // A fold before the posts that leaves one player cancels the hand.
    all = events(wxString(kGame) + "Seat 1: Ann ( $10 )\nSeat 2: Bob ( $10 )\nBob folds\nAnn posts small blind [$0.05]\n");
    // The hand is dropped with a warning and not an error. No player has been reported by then,
    // because the seat section is held back until the parser knows who takes part.
    ASSERT_EQ(named(all, "onWarning").size(), 1u) << joined(all);
    EXPECT_EQ(named(all, "onWarning")[0], "onWarning('Hand #200 Cancelled', false)");
    EXPECT_TRUE(named(all, "onPlayerInfo").empty());

    // A player who folds before the posts takes no part.
    all = events(wxString(kGame) + "Seat 1: Ann ( $10 )\nSeat 2: Bob ( $10 )\nSeat 3: Cid ( $10 )\nCid folds\n"
                                   "Ann posts small blind [$0.05]\nBob posts big blind [$0.10]\n** Dealing down cards **\n"
                                   "Ann folds\n** Summary **\nBob collected [ $0.15 ]\n\n");
    // Three seats are written and two players are reported. The one preflop action is Ann's fold,
    // so Cid's early fold does not appear as an action either.
    EXPECT_EQ(named(all, "onPlayerInfo").size(), 2u) << joined(all);
    EXPECT_EQ(named(all, "onPreflopAction").size(), 1u) << joined(all);
    EXPECT_EQ(named(all, "onHandEnd").size(), 1u);
}

TEST_F(PacificParser, PostsAndActions)
{
    // One hand that brings together the unusual posts and the actions whose wording has to be
    // corrected. What a line means depends on those before it, so moving a line can change the
    // expected events further down.
    std::vector<wxString> all = events(
        wxString(kGame) +
        "Seat 1: Ann ( $10 )\nSeat 2: Bob ( $10 )\nSeat 3: Cid ( $10 )\nSeat 4: Dan ( $10 )\n"
        "Ann posts small blind [$0.05]\nBob posts big blind [$0.10]\nCid posts big blind [$0.10]\n"
        "Dan posts dead blind [$0.10 + $0.05]\nAnn posts jackpot [$0.01]\n** Dealing down cards **\n"
        "Dealt to Ann [ 10h, Ad ]\nCid checks\nDan checks\nAnn calls [$0.04]\nBob checks\n"
        "** Dealing flop ** [ 2c, 3c, 4c ]\nAnn checks\nBob bets [$0.10]\nCid calls [$0.10]\nDan bets [$0.30]\n"
        "Ann folds\nBob folds\nCid Disconnect [$0.20]\n"
        "** Dealing turn ** [ 5d ]\nCid bets [$0.20]\nDan is all-In.\n** Dealing river ** [ 6d ]\n** Summary **\n"
        "Dan shows [ Ah, Kh ]\nCid mucks [ 7s, 7h ]\nDan collected [ $2 ]\n\n");
    // The checks below ask whether an event is present, not where it stands or how often it
    // occurs.
    const wxString text = joined(all);
    // Bob has already posted the big blind, so a second one is a dead blind of the same amount.
    EXPECT_TRUE(text.Contains("onBlindPostDead('Cid', 0.1)")) << text;
    // The two parts in the brackets are added: 0.10 + 0.05 = 0.15.
    EXPECT_TRUE(text.Contains("onBlindPostDead('Dan', 0.15)")) << text;
    // The stack is 9.94 and not the 10 of the seat line; 10 less the small blind of 0.05 and the
    // jackpot of 0.01 is that amount. Players can therefore be reported only after the posts have
    // been read.
    EXPECT_TRUE(text.Contains("onPlayerInfo(1, 'Ann', 9.94, 0, false, '', 0)")) << text;
    // The client writes a ten as "10", and the events use the single letter T.
    EXPECT_TRUE(text.Contains("onDownCards('Ann', [Th Ad], true)")) << text;
    EXPECT_TRUE(text.Contains("onFlopAction('Bob', bet, 0.1, false, -1)")) << text;
    // The client writes "bets" for Dan too, but Bob has already bet 0.10 on this street, so it
    // counts as a raise.
    EXPECT_TRUE(text.Contains("onFlopAction('Dan', raise, 0.3, false, -1)")) << text;
    // A "Disconnect" with an amount is a call: with the 0.10 Cid put in before, the 0.20 brings
    // him to Dan's 0.30.
    EXPECT_TRUE(text.Contains("onFlopAction('Cid', call, 0.2, false, -1)")) << text;
    EXPECT_TRUE(text.Contains("onTurnAction('Cid', bet, 0.2, false, -1)")) << text;
    // "Is all-In" names no amount, so the event has its own action type, an amount of 0 and the
    // all-in flag set.
    EXPECT_TRUE(text.Contains("onTurnAction('Dan', allin, 0, true, -1)")) << text;
    // Mucked cards that are written out are still passed on; the last argument marks them.
    EXPECT_TRUE(text.Contains("onShowdown('Cid', [7s 7h], true)")) << text;
    // The last value is the jackpot post of 0.01, handed over with the end of the hand.
    EXPECT_TRUE(text.Contains("onHandEnd(0, 0, false, 0.01)")) << text;
}

TEST_F(PacificParser, PlayersWhoDoNotActAreFolded)
{
    // Cid calls before the flop and then has no line at all, while the other two play on to the
    // turn.
    const std::vector<wxString> all = events(
        wxString(kGame) + "Seat 1: Ann ( $10 )\nSeat 2: Bob ( $10 )\nSeat 3: Cid ( $10 )\n"
                          "Ann posts small blind [$0.05]\nBob posts big blind [$0.10]\n** Dealing down cards **\n"
                          "Cid calls [$0.10]\nAnn calls [$0.05]\nBob checks\n** Dealing flop ** [ 2c, 3c, 4c ]\n"
                          "Ann checks\nBob checks\n** Dealing turn ** [ 5d ]\nAnn checks\nBob checks\n** Summary **\n"
                          "Ann collected [ $0.30 ]\n\n");
    const wxString text = joined(all);
    // The parser adds a fold with amount 0 on the street where Cid should have acted.
    EXPECT_TRUE(text.Contains("onFlopAction('Cid', fold, 0, false, -1)")) << text;
    // The fold comes before the turn.
    EXPECT_LT(text.find("onFlopAction('Cid', fold"), text.find("onTurn(")) << text;
}

TEST_F(PacificParser, CardLettersOfTheSpanishAndDanishBrands)
{
    // In this brand's letters "c" is hearts, "p" is spades and "D" is a ten, so "Ac, Dp" is the
    // ace of hearts and the ten of spades.
    const char* const spanish = "***** TowerTorneosPoker Hand History for Game 300 *****\n"
                                "$0.05/$0.10 Blinds No Limit Holdem - *** 01 02 2022 10:00:00\n"
                                "Table Lisbon (Real Money)\n"
                                "Seat 1: Ann ( $10 )\nSeat 2: Bob ( $10 )\nAnn posts small blind [$0.05]\n"
                                "Bob posts big blind [$0.10]\n** Dealing down cards **\nDealt to Ann [ Ac, Dp ]\n"
                                "Ann folds\n** Summary **\nBob collected [ $0.15 ]\n\n";
    std::vector<wxString> all = events(spanish);
    EXPECT_EQ(named(all, "onDownCards")[0], "onDownCards('Ann', [Ah Ts], true)") << joined(all);

    // The same letter has another meaning here: "D" is a queen and "B" a jack, while the suits are
    // the usual ones. The brand in the header must therefore be known before any card is read.
    const char* const danish = "***** 888poker.dk Hand History for Game 301 *****\n"
                               "$0.05/$0.10 Blinds No Limit Holdem - *** 01 02 2022 10:00:00\n"
                               "Table Lisbon (Real Money)\n"
                               "Seat 1: Ann ( $10 )\nSeat 2: Bob ( $10 )\nAnn posts small blind [$0.05]\n"
                               "Bob posts big blind [$0.10]\n** Dealing down cards **\nDealt to Ann [ Bh, Dc ]\n"
                               "Ann folds\n** Summary **\nBob collected [ $0.15 ]\n\n";
    all = events(danish);
    EXPECT_EQ(named(all, "onDownCards")[0], "onDownCards('Ann', [Jh Qc], true)") << joined(all);

    // A piece of three letters (the Swedish "Knh") refuses the hand.
    all = events(wxString(kGame) + "Seat 1: Ann ( $10 )\nSeat 2: Bob ( $10 )\nAnn posts small blind [$0.05]\n"
                                   "Bob posts big blind [$0.10]\n** Dealing down cards **\nDealt to Ann [ Knh, 9h ]\n");
    // The cards are not guessed from such a piece; one error is raised for the hand.
    ASSERT_EQ(named(all, "onError").size(), 1u);
    EXPECT_TRUE(named(all, "onError")[0].Contains("Unable to locate player cards"));
}

TEST_F(PacificParser, FinishLinesAndPlaceTwo)
{
    // Two players are left and Bob goes out. The text has a finish line for him and none for Ann.
    const std::vector<wxString> all = events(
        "***** 888poker Hand History for Game 400 *****\n"
        "$10/$20 Blinds No Limit Holdem - *** 01 02 2022 10:00:00\n"
        "Tournament #9 $5 + $0.50 - Table #1 (Real Money)\n"
        "Seat 1: Ann ( $1,000 )\nSeat 2: Bob ( $500 )\nAnn posts small blind [$10]\nBob posts big blind [$20]\n"
        "** Dealing down cards **\nAnn raises [$990]\nBob calls [$480]\n** Dealing flop ** [ 2c, 3c, 4c ]\n"
        "** Dealing turn ** [ 5d ]\n** Dealing river ** [ 6d ]\n** Summary **\nAnn shows [ Ah, Ad ]\n"
        "Bob shows [ 7h, 8d ]\nAnn collected [ $1,000 ]\nBob finished in 2 place and won $50.\n\n");
    const std::vector<wxString> places = named(all, "onTnySumPlace");
    // Stops the test when there are not two events, since both are read by index next.
    ASSERT_EQ(places.size(), 2u) << joined(all);
    EXPECT_EQ(places[0], "onTnySumPlace('Bob', 2, 50, false, 0, false)");
    // With second place taken, the remaining player must be first. No prize is written for Ann, so
    // the amount stays 0.
    EXPECT_EQ(places[1], "onTnySumPlace('Ann', 1, 0, false, 0, false)");
}

// A summary without a collect line that runs into the end of the file is refused, named,
// rather than lost without a word.
TEST_F(PacificParser, SummaryWithoutCollectAtTheEndIsRefused)
{
    // The hand ends in blank lines without anybody collecting, so nothing tells the parser who
    // won.
    const std::vector<wxString> all = events(
        wxString(kGame) + "Seat 1: Ann ( $10 )\nSeat 2: Bob ( $10 )\nAnn posts small blind [$0.05]\n"
                          "Bob posts big blind [$0.10]\n** Dealing down cards **\nAnn folds\n** Summary **\n"
                          "Bob did not show his hand\n\n\n");
    ASSERT_EQ(named(all, "onError").size(), 1u) << joined(all);
    EXPECT_TRUE(named(all, "onError")[0].Contains("Encountered unexpected end of hand history.")) << joined(all);
    // One blank line inside a hand ends nothing.
    const std::vector<wxString> kept = events(
        wxString(kGame) + "Seat 1: Ann ( $10 )\nSeat 2: Bob ( $10 )\nAnn posts small blind [$0.05]\n"
                          "Bob posts big blind [$0.10]\n** Dealing down cards **\nAnn folds\n** Summary **\n\n"
                          "Bob collected [ $0.15 ]\n\n");
    // The blank line stands between the summary line and the collect line, so closing the hand
    // there would lose the winner.
    EXPECT_TRUE(named(kept, "onError").empty()) << joined(kept);
    EXPECT_EQ(named(kept, "onHandEnd").size(), 1u);
}

TEST_F(PacificParser, TournamentSummaries)
{
    // Prices of buy-in, fee and add-on are on lines of their own, and the hero's lines say how
    // many add-ons he took and where he finished. "59/468" gives the place 59.
    std::vector<wxString> all = events("***** Cassava Tournament Summary *****\nTournament ID: 34471040\n"
                                       "Buy-In: $3.15 + $0.35\nAdd-On: $3.15\nHero performed 1 add-ons\n"
                                       "Hero finished 59/468\n\n");
    wxString text = joined(all);
    EXPECT_TRUE(text.Contains("onTnySumBegin('34471040', false, false, false, true, false)")) << text;
    EXPECT_TRUE(text.Contains("onTnySumAddon(3.15)")) << text;
    // An add-on without a rebuy price stands for the rebuy price too.
    EXPECT_TRUE(text.Contains("onTnySumRebuy(3.15)")) << text;
    EXPECT_TRUE(text.Contains("onTnySumBuyin('$3.15', '$0.35', false)")) << text;
    // One add-on at the price of 3.15 makes a total of 3.15.
    EXPECT_TRUE(text.Contains("onTnySumAddons('Hero', 1, 3.15, 0)")) << text;
    EXPECT_TRUE(text.Contains("onTnySumPlace('Hero', 59, 0, false, 0, false)")) << text;
    EXPECT_TRUE(text.Contains("onTnySumEnd()")) << text;

    // A euro freeroll: the buy-in and fee are euro zeroes.
    all = events(wxString::FromUTF8("***** Cassava Tournament Summary *****\nTournament ID: 1\nBuy-In: Free\n"
                                    "Hero finished 93/664 and won 1,20 \xe2\x82\xac\n\n"));
    text = joined(all);
    // "Free" has no currency sign. The euro can be known only from the winnings in the last line,
    // so the buy-in cannot be reported before that line has been read.
    EXPECT_TRUE(text.Contains(wxString::FromUTF8("onTnySumBuyin('\xe2\x82\xac" "0', '\xe2\x82\xac" "0', false)"))) << text;
    // The comma in "1,20" is a decimal comma, giving 1.2 and not 120.
    EXPECT_TRUE(text.Contains("onTnySumPlace('Hero', 93, 1.2, false, 0, false)")) << text;
}

namespace
{
// Makes QueryHooks answer with a chosen player and site for as long as the object lives. The
// destructor puts the earlier hook back, which also happens when an assertion leaves the test
// early.
class ActivePlayer
{
public:
    ActivePlayer(const wxString& name, int site)
    {
        // The name and site are captured by value, because the hook is called long after the
        // constructor's arguments are gone. With an empty name it returns false, meaning that no
        // player is active.
        m_previous = QueryHooks::setActivePlayer([name, site](wxString& n, int& s) {
            n = name;
            s = site;
            return !name.empty();
        });
    }
    ~ActivePlayer() { QueryHooks::setActivePlayer(m_previous); }

private:
    // The hook that was set before this object; the destructor needs it to restore the former
    // state.
    QueryHooks::ActivePlayerFn m_previous;
};

// The eleven column names of an audit file, separated by "^". Rows have to give their cells in
// this order.
const char* const kAuditHeader =
    "Date^Poker Tour Type^Registration Type^Tournament ID^Tournament Name^Seating DateTime^Completed Player "
    "DateTime^Player Position^Prizepool $^Fee $^Players Profit $\n";
}

// Audit rows name no player, so the results are booked for the active one. Winnings are worked out
// from prize pool share, fee and profit: 39 + 10 + 1 = 50 for tournament 112, and -11 + 10 + 1 = 0
// for 111.
TEST_F(PacificParser, AuditRows)
{
    ActivePlayer hero("Hero", PacificHandHistory::SITE_ID);
    // The second row has two cells too many, which must do no harm. The "Count" row ends the data,
    // so the row for tournament 115 after it is not read.
    const wxString text = wxString(kAuditHeader) +
                          "45000^Sit & Go^Normal^111^60 Seats - 6 Handed - Super Turbo^45000.75^45000.8^3^10^1^-11\n"
                          "45000^Multi Tables^Normal^112^40-Seats^45000.75^45000.8^1^10^1^39^extra^cells\n"
                          "45000^Sit & Go^Normal^113^Double or Nothing^45000.75^45000.8^1^10^1^9\n"
                          "45000^Sit & Go^Normal^114^Knockout 1+1^45000.75^45000.8^1^10^1^9\n"
                          "^^Count: 4\n"
                          "45000^Sit & Go^Normal^115^Ignored^45000.75^45000.8^1^10^1^9\n";
    PacificHandHistory parser;
    // The same parser first claims the text and then reads it.
    ASSERT_TRUE(parser.supportsHistory("audit.txt", text));
    ParseEventRecorder recorder(parser);
    feedText(parser, text);
    const wxString all = recorder.text();
    // Tournaments 111 to 114 give one summary each.
    EXPECT_EQ(recorder.eventsNamed("onTnySumBegin").size(), 4u) << all;
    // The name supplies the figures: 60 seats at 6 a table make 10 tables. The type and speed
    // letters are taken from the name and the tour type as well.
    EXPECT_TRUE(all.Contains("onTnySumTableTypeInfo(10, 6, 'S', 'S')")) << all;
    EXPECT_TRUE(all.Contains("onTnySumPlayerCount(60)")) << all;
    EXPECT_TRUE(all.Contains("onTnySumPlace('Hero', 3, 0, false, 0, true)")) << all;
    // "40-Seats" names no table size, so ten seats are used, and 40 divided by 10 gives 4 tables.
    EXPECT_TRUE(all.Contains("onTnySumTableTypeInfo(4, 10, 'N', '')")) << all;
    EXPECT_TRUE(all.Contains("onTnySumPlace('Hero', 1, 50, false, 0, true)")) << all;
    EXPECT_TRUE(all.Contains("onTnySumTableTypeInfo(1, 9, 'N', 'SD')")) << all;
    // The bounty is taken from "Knockout 1+1" in the tournament name.
    EXPECT_TRUE(all.Contains("onTnySumBounty(1)")) << all;
    // Nothing in this name says how many players took part, so the number of tables stays 0.
    EXPECT_TRUE(all.Contains("onTnySumTableTypeInfo(0, 9, 'N', 'SB')")) << all;
    EXPECT_FALSE(all.Contains("'115'")) << all;
    EXPECT_EQ(recorder.eventsNamed("onTnySumEnd").size(), 4u) << all;
    // Audit rows are not hand text, so none of them may be passed on as lines.
    EXPECT_TRUE(recorder.eventsNamed("onLine").empty());
}

TEST_F(PacificParser, AuditNeedsAnActive888Player)
{
    // A player is active here, but for a site other than 888, so the results could not be booked
    // for him.
    ActivePlayer other("Someone", 100);
    PacificHandHistory parser;
    // The header is the one accepted in the test above; the difference that matters is the active
    // player's site.
    EXPECT_FALSE(parser.supportsHistory("audit.txt", wxString(kAuditHeader) + "1^2^3\n"));
    // A refused claim must leave the parser ready for ordinary hands and not in a state for audit
    // rows.
    EXPECT_EQ(parser.section(), PacificHandHistory::SECTION_GAME_INFO);
}
