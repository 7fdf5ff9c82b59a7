// The Merge text parser: its content file "Merge.cfg", the three header forms and the
// table line, seats, posts, streets and actions with the flags of each history era, the
// summary and tournament summaries, and the holding and repair of unknown players.
#include <gtest/gtest.h>

#include <memory>

#include <wx/filefn.h>
#include <wx/filename.h>

#include "Core/CoreHooks.h"
#include "Core/Settings/Options.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Sites/Merge/MergeHandHistory.h"
#include "Support/LoggedUserFolder.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace
{
using SiteTestKit::EventCase;

// The parser is reached through its site ID and the text feed, so the table-driven cases below run
// against the registered Merge site and not against a parser built by hand.
SiteTestKit::Source mergeText()
{
    return SiteTestKit::Source::site(MergeHandHistory::SITE_ID, SiteTestKit::Feed::text);
}

// A piped cash hand of 2011 (after the second change date) with three seats.
std::string cashHand(const std::string& number = "1", const std::string& version = std::string(),
                     const std::string& body = std::string())
{
    // An empty version leaves out the whole " | Version:" field, which changes the flags the
    // header gives. A body replaces everything after the hole-card marker, so it must bring its
    // own "Dealt to" and summary lines. The newline added last turns the body's own final newline
    // into a blank line, as at the end of the other complete hands here.
    return "Merge Game #" + number + " | Holdem NL ($0.05/$0.10) | 05/07/2011 14:07:23 EST" +
           (version.empty() ? "" : " | Version:" + version) +
           "\nTable Santiago (1234)\nSeat 1: Ann ($5.00 in chips)\nSeat 2: Bob ($4.00 in chips) DEALER\n"
           "Seat 3: Cid ($3.00 in chips)\nCid: Post SB $0.05\nAnn: Post BB $0.10\n*** HOLE CARDS ***\n" +
           (body.empty() ? "Dealt to Bob [Ac 6d]\nBob: Fold\nCid: Fold\n*** SUMMARY ***\nAnn: wins $0.15\n" : body) +
           "\n";
}

// Gives each test its own user folder with a freshly written "Merge.cfg", and collects message
// boxes as text. The parser's settings are static, so they have to be reloaded whenever the folder
// or the file changes, at both ends of a test as well as inside one.
class MergeParserTest : public testing::Test
{
protected:
    // The order matters: the user folder comes first because the configuration directory depends
    // on it, and the dialog hook is in place before the reload because reading the content file
    // can raise a box about a bad date.
    void SetUp() override
    {
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        // The full-path flag creates missing parents too, so the reload below has a directory into
        // which it can write the default file.
        wxFileName::Mkdir(Options::getConfigDirectory(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // The hook answers wxOK at once, so no real dialog can halt the run. It captures this
        // fixture, which is why TearDown has to put the previous hook back before the fixture is
        // destroyed.
        m_previous = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            m_boxes.push_back(request.message.utf8_string() + " | " + request.caption.utf8_string());
            return wxOK;
        });
        CurrencyManager::m_inst.init();
        // Rereads the settings from the new folder. With no content file there yet, this call
        // writes the defaults that the first test examines.
        MergeHandHistory::reloadConfig();
    }
    // The hook goes back first, since it points into this object. The reload comes after the
    // folder is released, so that settings read from this test's file do not stay in the static
    // state for later tests.
    void TearDown() override
    {
        CoreHooks::setMessageDialog(m_previous);
        m_user.reset();
        MergeHandHistory::reloadConfig();
    }

    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    // The hook that was installed before the test, kept so that TearDown can restore it.
    CoreHooks::MessageDialogFn m_previous;
    // One entry per box, in the form "message | caption", so a test can compare text and title
    // together.
    std::vector<std::string> m_boxes;
};
}

// Nothing is written by the test itself: the file it reads comes from the reload in SetUp.
TEST_F(MergeParserTest, AMissingContentFileIsWrittenWithItsDefaults)
{
    const wxString file = MergeHandHistory::configFileName();
    ASSERT_TRUE(wxFileExists(file));
    EXPECT_EQ(Options::getString("(2 max) Table Names", "Edinburgh Castle", "", file), "Y");
    EXPECT_EQ(Options::getString("(2 max) Table Names", "Kookaburra Room", "", file), "Y");
    EXPECT_EQ(Options::getString("History Format", "APR-2010", "", file), "2010/4/15 06:00:00");
    EXPECT_EQ(Options::getString("History Format", "OCT-2010", "", file), "2010/10/14 06:00:00");
    EXPECT_EQ(Options::getString("History Format", "JUN-2012", "", file), "2012/06/05 06:00:00");
    // The key is the number of points and the value is the buy-in text. A later header case relies
    // on this entry to turn a "265 VIP Point" table name into "$2.50+$.15".
    EXPECT_EQ(Options::getString("VIP Point", "265", "", file), "$2.50+$.15");
    EXPECT_TRUE(MergeHandHistory::dateChangeOct2010().IsValid());
    // The file lists the bare name "Edinburgh Castle", so the number in brackets must not take
    // part in the match. The next check expects a name with the words "Heads Up" to count as a
    // two-seat table as well.
    EXPECT_TRUE(MergeHandHistory::isH2H("Edinburgh Castle (12)"));
    EXPECT_TRUE(MergeHandHistory::isH2H("Any Heads Up table"));
    EXPECT_FALSE(MergeHandHistory::isH2H("Santiago (12)"));
    // An empty list shows that the default dates were accepted, because a date that cannot be read
    // raises a box.
    EXPECT_TRUE(m_boxes.empty());
}

// Separates three situations: a missing key or section of dates and VIP points is filled in, a key
// that is present but empty is reported, and the list of table names is left as the user has it.
TEST_F(MergeParserTest, AnExistingContentFileIsCompletedAndBadDatesAreShown)
{
    const wxString file = MergeHandHistory::configFileName();
    // Replaces the default file made in SetUp. APR-2010 is present without a value, JUN-2012 and
    // the whole VIP Point section are absent, and OCT-2010 is good.
    ASSERT_TRUE(TestSupport::writeFile(file, "[(2 max) Table Names]\nLittle Room=Y\nBig Room=N\n"
                                             "[History Format]\nAPR-2010=\nOCT-2010=2010/10/14 06:00:00\n"));
    // The new text has no effect on the static settings until this second reload.
    MergeHandHistory::reloadConfig();
    EXPECT_EQ(Options::getString("History Format", "JUN-2012", "", file), "2012/06/05 06:00:00");
    EXPECT_EQ(Options::getString("VIP Point", "100", "", file), "$1+$.05");
    EXPECT_EQ(Options::getString("History Format", "OCT-2010", "", file), "2010/10/14 06:00:00");
    // Comparing the whole list also proves that the absent JUN-2012 raised no box: it was
    // completed before it could count as invalid.
    EXPECT_EQ(m_boxes, std::vector<std::string>{"Invalid Date: APR-2010= | Merge.cfg err"});
    // An empty value is not replaced by the default of 2010/4/15, so this change date stays
    // invalid after the box was shown.
    EXPECT_FALSE(MergeHandHistory::dateChangeApr2010().IsValid());
    EXPECT_TRUE(MergeHandHistory::isH2H("Little Room (3)"));
    EXPECT_FALSE(MergeHandHistory::isH2H("Big Room (3)")) << "only \"Y\" marks a two-seat table";
    EXPECT_FALSE(MergeHandHistory::isH2H("Edinburgh Castle (3)")) << "defaults only go into a new file";
}

// The clock times are read month first and moved by a fixed five hours: 14:07:23 EST on 05/07/2011
// becomes 19:07:23 on 7 May, with no daylight saving although it is May. The first header form
// names no zone and gets the same shift.
TEST_F(MergeParserTest, HeadersAndTableLines)
{
    // No-limit and pot-limit stakes are named by the big blind alone, "$0.10 NL", while fixed
    // limit keeps both, "$1/$2". A missing version adds 0x20 to the flags and a tournament adds
    // 0x100. Double or nothing with 6 seats ends at 3 players, half the field. The tournament
    // number is the one after the comma in the table name. In the play money case onPlayerInfo is
    // listed for comparison but not expected, so the seat line after the warning must not be
    // reported.
    SiteTestKit::expectEvents(
        mergeText(),
        {
            EventCase("piped cash header with a version", cashHand("10", "2.1"),
                      {"onHandBegin('10', 2011-05-07 19:07:23, 0x1000010)",
                       "onHandInfo('Holdem', 'Cash', 'Santiago (1234)', '$0.10 NL', '$0.10 NL', '', 0)",
                       // The table of unknown size classed by its players.
                       "onHandInfo('Holdem', 'Cash', 'Santiago (1234)', '$0.10 NL (6 max)', '$0.10 NL', '', 0)"}),
            EventCase("piped cash header without a version", cashHand("11"),
                      {"onHandBegin('11', 2011-05-07 19:07:23, 0x1000030)",
                       "onHandInfo('Holdem', 'Cash', 'Santiago (1234)', '$0.10 NL', '$0.10 NL', '', 0)",
                       // The table of unknown size classed by its players.
                       "onHandInfo('Holdem', 'Cash', 'Santiago (1234)', '$0.10 NL (6 max)', '$0.10 NL', '', 0)"}),
            EventCase("fixed limit keeps both blinds without cents",
                      "Merge Game #12 | Holdem Limit ($1.00/$2.00) | 05/07/2011 14:07:23 EST\nTable T (1)\n",
                      {"onHandInfo('Holdem', 'Cash', 'T (1)', '$1/$2', '$1/$2', '', 0)"}),
            EventCase("Omaha Hi/Lo words",
                      "Merge Game #13 | Omaha H/L8 PL ($0.10/$0.25) | 05/07/2011 14:07:23 EST\nTable T (1), Seats 6\n",
                      {"onHandInfo('Omaha Hi/Lo', 'Cash', 'T (1)', '$0.25 PL Hi/Lo (6 max)', '$0.25 PL Hi/Lo (6 max)', '', 6)"}),
            EventCase("Omaha without low words",
                      "Merge Game #14 | Omaha PL ($0.10/$0.25) | 05/07/2011 14:07:23 EST\nTable T (1), Seats 9\n",
                      {"onHandInfo('Omaha Hi', 'Cash', 'T (1)', '$0.25 PL Hi', '$0.25 PL Hi', '', 9)"}),
            EventCase("tournament with its buy-in",
                      "Merge Game #15 (Tournament) | Holdem NL Level 1 | 05/07/2011 14:07:23 EST\n"
                      "Table $5 Turbo, 4711, Seats 6 (Tournament: $5 Turbo, 4711 Buy-In: $5+$0.50)\n",
                      {"onHandBegin('15', 2011-05-07 19:07:23, 0x1000130)",
                       "onHandInfo('Holdem', 'Tournament', '$5 Turbo, 4711', '$5+$0.50|<> NL (6 max)', "
                       "'$5+$0.50|<> NL (6 max)', '4711', 6)"}),
            EventCase("two-seat table of the content file",
                      "Merge Game #16 | Holdem NL ($0.05/$0.10) | 05/07/2011 14:07:23 EST\nTable Edinburgh Castle (12)\n",
                      {"onHandInfo('Holdem', 'Cash', 'Edinburgh Castle (12)', '$0.10 NL (2 max)', '$0.10 NL (2 max)', '', 2)"}),
            EventCase("double or nothing of six seats",
                      "Merge Game #17 (Tournament) | Holdem NL | 05/07/2011 14:07:23 EST\n"
                      "Table Double or Nothing, Seats 6, 99 (Tournament)\n",
                      {"onTnyEndAtXPlayers(3)"}),
            EventCase("VIP-point buy-in",
                      "Merge Game #18 (Tournament) | Holdem NL | 05/07/2011 14:07:23 EST\n"
                      "Table 265 VIP Point Freeroll, 77 (Tournament)\n",
                      {"onHandInfo('Holdem', 'Tournament', '265 VIP Point Freeroll, 77', '$2.50+$.15|<> NL', "
                       "'$2.50+$.15|<> NL', '77', 0)"}),
            EventCase("first header form with a tournament",
                      "MERGE_GAME #19: HOLDEM NL Tournament $5 05/07/2011 14:07:23\nTable T, 55 (Tournament)\n",
                      {"onHandBegin('19', 2011-05-07 19:07:23, 0x1000130)",
                       "onHandInfo('Holdem', 'Tournament', 'T, 55', '$0+$0|<> NL', '$0+$0|<> NL', '55', 0)"}),
            EventCase("an unknown game", "Merge Game #20 | Razz Limit ($1/$2) | 05/07/2011 14:07:23 EST\n",
                      {"onWarning('Unrecognized game type: razz limit', false)"}),
            EventCase("a bad date", "Merge Game #21 | Holdem NL ($1/$2) | never EST\n",
                      {"onError('Invalid date specified in hand history')"}),
            EventCase("missing pieces", "Merge Game #22 | Holdem NL ($1/$2)\n",
                      {"onError('Invalid hand history line: Merge Game #22 | Holdem NL ($1/$2)')"}),
            EventCase("play money",
                      "Merge Game #23 | Holdem NL ($1/$2) | 05/07/2011 14:07:23 EST\nTable Play Money 5 (1)\nSeat 1: A ($1 in chips)\n\n",
                      {"onWarning('{FILE}Play money hands are not supported.', false)"}, {"onWarning", "onPlayerInfo"}),
        });
}

// The optional last list of a case names the kinds of event to compare. Listing a kind there makes
// an extra event of that kind a failure, which is how repeated and meaningless lines are shown to
// send nothing.
TEST_F(MergeParserTest, SeatsPostsStreetsAndActions)
{
    // Several lines are here to be ignored: the second "Dealt to", the second flop with other
    // cards, the all-in of $0 and the unknown verb "Dance". The tens are written "10h" to show the
    // change to "Th", and "Sits out" in the middle of a hand must arrive as a fold.
    const std::string body = "Dealt to Bob [10h Jd]\nDealt to Bob [10h Jd]\nBob: Raise (NF) $0.30\nCid: Allin $0\n"
                             "Ann: Call $0.20\n*** FLOP *** [10h Jd Qs]\n*** FLOP *** [2c 3c 4c]\nAnn: Check\n"
                             "Bob: Bet $0.50\nAnn: Dance $1\n*** TURN *** [2d]\nAnn: Sits out\n*** SUMMARY ***\n"
                             "Bob: wins $1.00\n";
    // DEALER on Bob's seat line gives onSeatButton(2) right after his onPlayerInfo and before
    // Cid's. Bob's "Raise (NF)" carries 0 as its last argument where the other actions carry -1.
    // In the later cases, "Post SB Ante" must be taken as an ante although it contains "Post SB",
    // and "Post DB" as a dead blind.
    SiteTestKit::expectEvents(
        mergeText(),
        {
            EventCase("a whole hand", cashHand("30", "", body),
                      {"onPlayerInfo(1, 'Ann', 5, 0, false, '', 0)", "onPlayerInfo(2, 'Bob', 4, 0, false, '', 0)",
                       "onSeatButton(2)", "onPlayerInfo(3, 'Cid', 3, 0, false, '', 0)",
                       "onBlindPostSmall('Cid', 0.05, 0)", "onBlindPostBig('Ann', 0.1, 0)",
                       "onActionBegin(0x1100330)", "onDownCards('Bob', [Th Jd], true)",
                       "onPreflopAction('Bob', raise, 0.3, false, 0)",
                       "onPreflopAction('Ann', call, 0.2, false, -1)", "onFlop('Th', 'Jd', 'Qs', 0)",
                       "onFlopAction('Ann', check, 0, false, -1)",
                       "onFlopAction('Bob', bet, 0.5, false, -1)", "onTurn('2d', 0)",
                       "onTurnAction('Ann', fold, 0, false, -1)", "onActionEnd()"},
                      {"onPlayerInfo", "onSeatButton", "onBlindPostSmall", "onBlindPostBig", "onActionBegin",
                       "onDownCards", "onPreflopAction", "onFlop", "onFlopAction", "onTurn", "onTurnAction",
                       "onActionEnd"}),
            EventCase("a check by a seat that sat down with nothing is no action",
                      "Merge Game #33 | Holdem NL ($1/$2) | 05/07/2011 14:07:23 EST\nTable T (1)\n"
                      "Seat 1: Ann ($5 in chips)\nSeat 2: Bob ($0.00 in chips)\nSeat 3: Cid ($5 in chips)\n"
                      "*** HOLE CARDS ***\nBob: Check\nCid: Check\n",
                      {"onPreflopAction('Cid', check, 0, false, -1)"}),
            EventCase("the BETA5 header form", "MERGE_GAME #34 (BETA5): HOLDEM NL $1/$2 05/07/2011 14:07:23\nTable T (1)\n"
                      "Seat 1: Ann ($5 in chips)\nSeat 2: Bob ($5 in chips)\n*** HOLE CARDS ***\n",
                      {"onActionBegin(0x1000012)"}),
            EventCase("seat 11", "Merge Game #31 | Holdem NL ($1/$2) | 05/07/2011 14:07:23 EST\nTable T (1)\nSeat 11: A ($1 in chips)\n",
                      {"onError('Invalid seat specified: 11 (hand #31)')"}),
            EventCase("antes and dead blinds",
                      "Merge Game #32 | Holdem NL ($1/$2) | 05/07/2011 14:07:23 EST\nTable T (1)\n"
                      "Seat 1: Ann ($5 in chips)\nSeat 2: Bob ($5 in chips)\nAnn: Post SB Ante $0.01\n"
                      "Bob: Post DB $0.05\n",
                      {"onAntePost('Ann', 0.01)", "onBlindPostDead('Bob', 0.05)"}),
        });
}

// The flags depend on the hand's date against the three change dates, on whether the table is a
// two-seat one, and on how many times the same hand has been fed to one parser. The dates used
// fall before April 2010, between April and October 2010, and between October 2010 and June 2012.
TEST_F(MergeParserTest, HandFlagsOfTheErasAndRetries)
{
    // Feeds one hand the given number of times and returns the onActionBegin text of the last
    // parse. The expected values need the count of parses to start afresh in each call, so the
    // parser is fetched inside the lambda and not shared.
    const auto flagsOf = [](const std::string& date, const std::string& table, int parses) {
        SiteInterface* site = SiteTestKit::registeredSite(MergeHandHistory::SITE_ID);
        SmartPointer<HandHistory> parser = site->getHandHistory();
        // The recorder is attached before the first feed, or the events of that parse would be
        // lost.
        ParseEventRecorder recorder(*parser);
        const std::string hand = "Merge Game #40 | Holdem NL ($0.05/$0.10) | " + date + " EST\nTable " + table +
                                 "\nSeat 1: A ($5 in chips)\nSeat 2: B ($5 in chips)\nA: Post SB $0.05\n"
                                 "B: Post BB $0.10\n*** HOLE CARDS ***\nA: Fold\n*** SUMMARY ***\nB: wins $0.15\n\n";
        // The hand number and text stay the same in each round, which is what makes the parser
        // treat the later rounds as retries.
        for (int i = 0; i < parses; ++i)
            feedText(*parser, wxString::FromUTF8(hand));
        const std::vector<wxString> begun = recorder.eventsNamed("onActionBegin");
        // An empty string stands for a hand that did not reach its actions, so the comparison
        // fails with a readable message instead of reading the back of an empty vector.
        return begun.empty() ? std::string() : begun.back().utf8_string();
    };
    // The first and the fourth parse give the same flags, so the change starts with the fifth.
    EXPECT_EQ(flagsOf("06/01/2010 12:00:00", "Santiago (1)", 1), "onActionBegin(0x1100232)");
    EXPECT_EQ(flagsOf("06/01/2010 12:00:00", "Santiago (1)", 4), "onActionBegin(0x1100232)");
    // The fifth parse drops 0x2: 0x1100232 becomes 0x1100230.
    EXPECT_EQ(flagsOf("06/01/2010 12:00:00", "Santiago (1)", 5), "onActionBegin(0x1100230)");
    // The sixth parse clears 0x200 and sets 0x40: 0x1100230 becomes 0x1100070.
    EXPECT_EQ(flagsOf("06/01/2010 12:00:00", "Santiago (1)", 6), "onActionBegin(0x1100070)");
    // Same date and first parse as above, but the content file marks this table as two-seat, so
    // neither 0x200 nor 0x2 is set.
    EXPECT_EQ(flagsOf("06/01/2010 12:00:00", "Edinburgh Castle (1)", 1), "onActionBegin(0x1100030)");
    // Before the April 2010 date 0x200 is absent, while 0x2 is already there on the first parse.
    EXPECT_EQ(flagsOf("01/01/2010 12:00:00", "Santiago (1)", 1), "onActionBegin(0x1100032)");
    EXPECT_EQ(flagsOf("05/07/2011 14:07:23", "Santiago (1)", 1), "onActionBegin(0x1100330)");
    // In this era the fifth parse already makes the swap that takes six in the earlier one: 0x200
    // goes, 0x40 comes and 0x100 stays.
    EXPECT_EQ(flagsOf("05/07/2011 14:07:23", "Santiago (1)", 5), "onActionBegin(0x1100170)");
}

// Covers what follows the summary marker, where the same "wins" line is reported differently on
// either side of the June 2012 date: the third argument of onWinner is true for the 2011 hand and
// false for the 2013 one.
TEST_F(MergeParserTest, SummaryWinnersShowdownsAndTotals)
{
    // In hand 50 the pot of 12.50 less 0.50 rake leaves the 12 that A wins, and the uncalled $2 is
    // not added. Hands 52 and 54 list onHandEnd without expecting it, so a hand without a winner
    // or with an error line must not be completed. In hand 56 the pair As Ad meets Ah on the
    // board, and the words "Three of a Kind, Aces" are added to the reported line alone. In the
    // tournament summary Ann's single rebuy is priced at the buy-in of 10, without the fee.
    SiteTestKit::expectEvents(
        mergeText(),
        {
            EventCase("after the last change date an uncalled win sends nothing",
                      "Merge Game #50 | Holdem NL ($1/$2) | 07/01/2013 12:00:00 EST\nTable T (1)\n"
                      "Seat 1: A ($5 in chips)\nSeat 2: B ($5 in chips)\nA: Post SB $1\nB: Post BB $2\n"
                      "*** HOLE CARDS ***\nA: Raise $4\nB: Fold\n*** SUMMARY ***\nA: wins $2 (uncalled)\n"
                      "A: wins $12\nTotal pot $12.50 Rake $0.50\n\n",
                      {"onWinner('A', 12, false, false, -1)", "onHandEnd(12.5, 0.5, true, 0)"}),
            EventCase("before it, the first parse counts the uncalled bet in",
                      "Merge Game #51 | Holdem NL ($1/$2) | 07/01/2011 12:00:00 EST\nTable T (1)\n"
                      "Seat 1: A ($5 in chips)\nSeat 2: B ($5 in chips)\nA: Post SB $1\nB: Post BB $2\n"
                      "*** HOLE CARDS ***\nB: Fold\n*** SUMMARY ***\nA: wins $3\nTotal pot $3\n\n",
                      {"onWinner('A', 3, true, false, -1)", "onHandEnd(3, 0, true, 0)"}),
            EventCase("no winner", "Merge Game #52 | Holdem NL ($1/$2) | 07/01/2011 12:00:00 EST\nTable T (1)\n"
                                   "Seat 1: A ($5 in chips)\n*** HOLE CARDS ***\n*** SUMMARY ***\n\n",
                      {"onWarning('No winners found.  Hand #52', false)"}, {"onWarning", "onHandEnd"}),
            EventCase("shown and mucked cards",
                      "Merge Game #53 | Holdem NL ($1/$2) | 07/01/2013 12:00:00 EST\nTable T (1)\n"
                      "Seat 1: A ($5 in chips)\nSeat 2: B ($5 in chips)\n*** HOLE CARDS ***\n"
                      "*** SUMMARY ***\nA: Shows [Ah Ad]\nB: mucked [2c 7d]\nA: wins $2\n\n",
                      {"onShowdown('A', [Ah Ad], false)", "onShowdown('B', [2c 7d], true)"}),
            EventCase("shown cards gain the made hand on the reported line",
                      "Merge Game #56 | Holdem NL ($1/$2) | 07/01/2013 12:00:00 EST\nTable T (1)\n"
                      "Seat 1: A ($5 in chips)\nSeat 2: B ($5 in chips)\n*** HOLE CARDS ***\n"
                      "*** FLOP *** [Ah Kd 2c]\n*** TURN *** [7s]\n*** RIVER *** [9h]\n*** SUMMARY ***\n"
                      "A: Shows [As Ad]\nA: wins $2\n\n",
                      {"onLine('Merge Game #56 | Holdem NL ($1/$2) | 07/01/2013 12:00:00 EST')", "onLine('Table T (1)')",
                       "onLine('Seat 1: A ($5 in chips)')", "onLine('Seat 2: B ($5 in chips)')",
                       "onLine('*** HOLE CARDS ***')", "onLine('*** FLOP *** [Ah Kd 2c]')", "onLine('*** TURN *** [7s]')",
                       "onLine('*** RIVER *** [9h]')", "onLine('*** SUMMARY ***')",
                       "onLine('A: Shows [As Ad] Three of a Kind, Aces')", "onLine('A: wins $2')"}),
            EventCase("an error line keeps the section",
                      "Merge Game #54 | Holdem NL ($1/$2) | 07/01/2013 12:00:00 EST\nTable T (1)\n"
                      "Seat 1: A ($5 in chips)\n*** HOLE CARDS ***\n*** SUMMARY ***\nError: No winner found in hand #54\n\n",
                      {"onError('No winner found in hand #54')"}, {"onError", "onHandEnd"}),
            EventCase("a cancelled warning goes to the log", "Warning: hand #55 cancelled\n\n", {},
                      {"onWarning", "onError"}),
            EventCase("tournament summary",
                      "MERGE SUMMARY\nTournament #: 777\nBuyin: $10\nFee: $1\nPlayers: 9\n\n"
                      "Place: 2, Player: Ann, Won: $50, Rebuys: 1,\nPlace: 3, Player: Bob, Won: $0, Rebuys: 2\n\n",
                      {"onTnySumBegin('777', false, false, false, true, false)", "onTnySumBuyin('$10', '$1', false)",
                       "onTnySumPlayerCount(9)", "onTnySumPlace('Ann', 2, 50, false, 0, false)",
                       "onTnySumRebuys('Ann', 1, 10, 0, false)", "onTnySumPlace('Bob', 3, 0, false, 0, false)"},
                      {"onTnySumBegin", "onTnySumBuyin", "onTnySumPlayerCount", "onTnySumPlace", "onTnySumRebuys"}),
        });
}

// A hand with unknown players is held back until the next hand at the table shows who sits in
// those seats. It is then sent with the names filled in, ahead of the hand that released it.
TEST_F(MergeParserTest, AnUnknownPlayerIsNamedFromTheNextHand)
{
    // Two seats are unknown on purpose: seat 3 can be solved from the second hand and seat 4
    // cannot. The unknown names also appear in a blind post, a fold and the win, so the repair has
    // to reach beyond the seat lines.
    const std::string first = "Merge Game #60 | Holdem NL ($1/$2) | 07/01/2013 12:00:00 EST\nTable T (1)\n"
                              "Seat 1: A ($5 in chips)\nSeat 3: _Unknown3 ($999,999.00 in chips) UNKNOWN\n"
                              "Seat 4: _Unknown4 ($999,999.00 in chips) UNKNOWN\n"
                              "A: Post SB $1\n_Unknown3: Post BB $2\n*** HOLE CARDS ***\n_Unknown4: Fold\nA: Fold\n"
                              "*** SUMMARY ***\n_Unknown3: wins $3\n\n";
    // Same table, one minute later: Zed in seat 3 gives the missing name, and seat 4 is empty, so
    // _Unknown4 has nothing to be matched with.
    const std::string second = "Merge Game #61 | Holdem NL ($1/$2) | 07/01/2013 12:01:00 EST\nTable T (1)\n"
                               "Seat 1: A ($5 in chips)\nSeat 3: Zed ($7 in chips)\nA: Post SB $1\nZed: Post BB $2\n"
                               "*** HOLE CARDS ***\nA: Fold\n*** SUMMARY ***\nZed: wins $3\n\n";
    SiteInterface* site = SiteTestKit::registeredSite(MergeHandHistory::SITE_ID);
    SmartPointer<HandHistory> parser = site->getHandHistory();
    ParseEventRecorder recorder(*parser);
    // Both hands go in as one feed, so the holding and the release happen within a single pass
    // over the text.
    feedText(*parser, wxString::FromUTF8(first + second));
    std::vector<std::string> players, winners, holes;
    for (const wxString& line : recorder.eventsNamed("onPlayerInfo"))
        players.push_back(line.utf8_string());
    for (const wxString& line : recorder.eventsNamed("onWinner"))
        winners.push_back(line.utf8_string());
    for (const wxString& line : recorder.eventsNamed("onLine"))
        if (line.Contains("HOLE CARDS"))
            holes.push_back(line.utf8_string());
    // The first three entries are the held hand and the last two the second one, which proves the
    // order. The repair changes the name but not the chips: Zed keeps the 999999 of the unknown
    // seat in the first hand and has his own 7 in the second. Seat 4 goes out under its unknown
    // name and does not block the release.
    EXPECT_EQ(players, (std::vector<std::string>{
                           "onPlayerInfo(1, 'A', 5, 0, false, '', 0)", "onPlayerInfo(3, 'Zed', 999999, 0, false, '', 0)",
                           "onPlayerInfo(4, '_Unknown4', 999999, 0, false, '', 0)",
                           "onPlayerInfo(1, 'A', 5, 0, false, '', 0)", "onPlayerInfo(3, 'Zed', 7, 0, false, '', 0)"}));
    // The held hand's winner was written as _Unknown3, so the first entry proves that the summary
    // lines were renamed too.
    EXPECT_EQ(winners, (std::vector<std::string>{"onWinner('Zed', 3, false, false, -1)",
                                                 "onWinner('Zed', 3, false, false, -1)"}));
    EXPECT_EQ(holes.size(), 2u) << "the releasing line is read once";
    // Holding must neither lose a hand nor finish one twice.
    EXPECT_EQ(recorder.eventsNamed("onHandEnd").size(), 2u);
}

// With no next hand to name the player, the end of the file must release the held hand as it
// stands, or the last hand of a file would be lost.
TEST_F(MergeParserTest, AHeldLastHandOfAWholeFileIsStoredUnrepaired)
{
    const std::string text = "Merge Game #70 | Holdem NL ($1/$2) | 07/01/2013 12:00:00 EST\nTable T (1)\n"
                             "Seat 1: A ($5 in chips)\nSeat 3: _Unknown3 ($999,999.00 in chips) UNKNOWN\n"
                             "A: Post SB $1\n_Unknown3: Post BB $2\n*** HOLE CARDS ***\nA: Fold\n"
                             "*** SUMMARY ***\n_Unknown3: wins $3\n\n";
    SiteInterface* site = SiteTestKit::registeredSite(MergeHandHistory::SITE_ID);
    SmartPointer<HandHistory> parser = site->getHandHistory();
    ParseEventRecorder recorder(*parser);
    TestSupport::TempDir dir;
    const wxString path = dir.file("held.txt");
    ASSERT_TRUE(TestSupport::writeFile(path, text));
    wxString error;
    // The text goes through the site as a file on disk, not through feedText as in the test above,
    // because here the parser has to learn that nothing more will follow.
    ASSERT_TRUE(SiteTestKit::feedThroughSite(*site, *parser, path, error)) << error.utf8_string();
    EXPECT_EQ(recorder.eventsNamed("onHandEnd").size(), 1u);
    // Stops the test here if the count is wrong, because the next line reads element 0.
    ASSERT_EQ(recorder.eventsNamed("onWinner").size(), 1u);
    // The unknown name is kept, which shows that the hand was released without a repair and not
    // dropped.
    EXPECT_EQ(recorder.eventsNamed("onWinner")[0], "onWinner('_Unknown3', 3, false, false, -1)");
}
