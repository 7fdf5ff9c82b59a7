// The Tribeca parser on its hand text: the game line and the hand start with the year of
// the import, repeated and " to respond" lines dropped, seats and blinds from the game
// line's stakes, the streets with their board lines, ties and the end of the hand; and the
// year question, asked through a stand-in once per import from disk.
#include <gtest/gtest.h>

#include <wx/filename.h>

#include "Core/Settings/Options.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Sites/Closed/TribecaHandHistory.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

using SiteTestKit::EventCase;

namespace
{
// The hand stamps carry no zone, so each case fixes one. Otherwise the start of a hand would
// depend on the machine.
const char* const kZone = "America/New_York";

// The line without a stamp that opens a hand. It supplies the table name, the hand number
// (12-34567 is read as 1234567), the game and the stakes.
std::string gameLine(const std::string& game = "Holdem No Limit $0.25/$0.50")
{
    return "Lucky Table 12-34567 " + game + "\n";
}

// A stamped message. The stamp has no year, so the date of a hand is complete only with the year
// the parser got from the import. The stamp is the same in each line, so two equal messages make
// two identical lines.
std::string line(const std::string& message)
{
    return "[Mar 5 20:34:15] : " + message + "\n";
}

// A hand up to the deal. The blinds are posted without amounts, so the expected 0.25 and 0.50 can
// only come from the stakes in the game line.
std::string start(const std::string& game = "Holdem No Limit $0.25/$0.50")
{
    return gameLine(game) + line("Hand Start.") + line("Seat 1 : Ann has $10.00") + line("Seat 2 : Bob has $20.00") +
           line("Ann is the dealer.") + line("Ann posted small blind.") + line("Bob posted big blind.") +
           line("Dealing Hole Cards.");
}

// A complete hand. Cards may be written with "10", which is expected as T in the events: "10d"
// becomes Td.
std::string hand(const std::string& game = "Holdem No Limit $0.25/$0.50")
{
    return start(game) + line("Seat 1 : Ann has Ah 10d") + line("Ann raised $1") + line("Bob folded.") +
           line("Ann wins $0.50 from the pot") + "Total Pot($0.50) | Rake ($0)\n" + line("Hand is over.");
}

// Loads the currencies before the cases are parsed and feeds the hands as text instead of as
// files.
SiteTestKit::Source tribeca()
{
    CurrencyManager::m_inst.init();
    return SiteTestKit::Source::site(TribecaHandHistory::SITE_ID, SiteTestKit::Feed::text);
}

// The settings of a test's own folder, and a stand-in question that counts its asks.
class TribecaYear : public testing::Test
{
protected:
    void SetUp() override
    {
        // Comes first, so the year stored by the tests goes into the temporary folder and not into
        // the user's own settings.
        Options::setUserDirectory(m_user.path());
        // Stands in for the question to the user. An empty answer means it was given up: it
        // returns false and stores nothing. Otherwise it puts the year into the settings, where
        // the parser reads it, and returns true.
        m_oldQuestion = TribecaHandHistory::setYearQuestion([this]() {
            ++m_asked;
            if (m_answerYear.empty())
                return false;
            Options::setString("Site.Tribeca", "Year", m_answerYear);
            return true;
        });
        // The parser asks this for the stamp of the current import, so a test starts a new import
        // by changing m_stamp.
        TribecaHandHistory::setStampSource([this]() { return m_stamp; });
    }
    void TearDown() override
    {
        // Both functions hold a pointer to this fixture and are kept outside it, so they have to
        // be taken out before the fixture is gone.
        TribecaHandHistory::setYearQuestion(m_oldQuestion);
        TribecaHandHistory::setStampSource({});
        Options::setUserDirectory(wxString());
    }

    // Uses a new parser for each question. The year is settled by supportsHistory, so year() is
    // read after that call.
    int yearOf(const wxString& file)
    {
        TribecaHandHistory parser;
        EXPECT_TRUE(parser.supportsHistory(file, "[Mar 5 20:34:15] : Hand Start."));
        return parser.year();
    }

    TestSupport::TempDir m_user;
    TestSupport::TempDir m_files;
    TribecaHandHistory::YearQuestion m_oldQuestion;
    // Counts calls of the question, whether it was answered or given up.
    int m_asked = 0;
    // The stamp last seen by the parser class outlives a single test, so tests that need a known
    // state set this relative to timeImportStarted().
    int m_stamp = 0;
    std::string m_answerYear;
};
}

// Each case lists the expected events and then the event names they are compared on. A name
// without an expected event says that it must not occur: the bad date gives an error and no
// onHandBegin.
TEST(TribecaParser, GameLinesAndHandStarts)
{
    SiteTestKit::expectEvents(
        tribeca(),
        {
            {"a no-limit game is named by its big blind; the hand number loses its hyphen", hand(),
             {"onHandInfo('Holdem', 'Cash', 'Lucky Table', '$0.50 NL', '$0.50 NL', '', 0)"}, {"onHandInfo"}, kZone},
            {"fixed limit keeps both bets", hand("Holdem Limit $.50/$1.00"),
             {"onHandInfo('Holdem', 'Cash', 'Lucky Table', '$0.50/$1', '$0.50/$1', '', 0)"}, {"onHandInfo"}, kZone},
            // The stakes used to be cut at the "/" of "hi/lo".
            {"pot-limit Omaha hi/lo is named by its big blind", hand("Omaha Hi/Lo Pot Limit $0.50/$1.00"),
             {"onHandInfo('Omaha Hi/Lo', 'Cash', 'Lucky Table', '$1 PL Hi/Lo', '$1 PL Hi/Lo', '', 0)"}, {"onHandInfo"},
             kZone},
            {"a game it does not read", gameLine("Stud Limit $1/$2"),
             {"onWarning('Unrecognized game type: lucky table 12-34567 stud limit $1/$2', false)"}, {"onWarning"}, kZone},
            {"a stamp of two words is no date", gameLine() + "[Mar 5] : Hand Start.\n",
             {"onError('Invalid date specified in hand history')"}, {"onError", "onHandBegin"}, kZone},
            {"repeated lines and lines waiting for a player are read once",
             start() + line("Bob has 15 seconds to respond") + line("Ann raised $1") + line("Ann raised $1") +
                 line("Bob folded.") + line("Ann wins $0.50 from the pot") + line("Hand is over."),
             {"onPreflopAction('Ann', raise, 1, false, -1)", "onPreflopAction('Bob', fold, 0, false, -1)"},
             {"onPreflopAction"}, kZone},
        });
}

// In the all-in case Ann has posted 0.25, then calls 0.25 and raises 4: one raise of 4.25, 4.50 in
// all. Bob's 0.50 blind and his 4 come to the same 4.50, so his "raised" line is expected as an
// all-in call. The first board line has four cards and gives both the flop and the turn. A post of
// both blinds by a late player becomes two dead posts, 0.50 and 0.25.
TEST(TribecaParser, BlindsStreetsAndSummary)
{
    SiteTestKit::expectEvents(
        tribeca(),
        {
            {"seats, the dealer, and blinds from the game line's stakes", hand(),
             {"onPlayerInfo(1, 'Ann', 10, 0, false, '', 0)", "onPlayerInfo(2, 'Bob', 20, 0, false, '', 0)",
              "onSeatButton(1)", "onBlindPostSmall('Ann', 0.25, 0)", "onBlindPostBig('Bob', 0.5, 0)",
              "onActionBegin(0x52)", "onDownCards('Ann', [Ah Td], true)"},
             {"onPlayerInfo", "onSeatButton", "onBlindPostSmall", "onBlindPostBig", "onActionBegin", "onDownCards"},
             kZone},
            {"later posts are dead, a dealer nobody names", gameLine() + line("Hand Start.") +
                 line("Seat 1 : Ann has $10.00") + line("Zed is the dealer.") + line("Ann posted small blind.") +
                 line("Bob posted big blind.") + line("Cy posted big blind and dead small blind.") +
                 line("Dee posted [dead] small blind.") + line("Eve posted ante blind.") + line("Dealing Hole Cards."),
             {"onBlindPostDead('Cy', 0.5)", "onBlindPostDead('Cy', 0.25)",
              "onBlindPostDead('Dee', 0.25)", "onAntePost('Eve', 0.5)"},
             {"onSeatButton", "onBlindPostDead", "onAntePost"}, kZone},
            {"a call and a raise on one line, an all-in call, board lines of four and five cards, ties",
             start() + line("Ann called $0.25 and raised $4") + line("Bob raised $4 and is All-in") +
                 line("Dealing flop.") + line("Board cards [2c 7d 9h 10s]") + line("Dealing river.") +
                 line("Board cards [2c 7d 9h 10s 3s]") + line("Showdown!") + line("Seat 1 : Ann has Ah Kd") +
                 line("Ann ties $4.25 from the pot") + line("Bob ties $4.25 from the pot") +
                 "Total Pot($8.50) | Rake ($0.10)\n" + line("Hand is over."),
             {"onPreflopAction('Ann', raise, 4.25, false, -1)", "onPreflopAction('Bob', call, 4, true, -1)",
              "onFlop('2c', '7d', '9h', 0)", "onTurn('Ts', 0)", "onRiver('3s', 0)", "onShowdown('Ann', [Ah Kd], false)",
              "onActionEnd()", "onWinner('Ann', 4.25, false, false, -1)", "onWinner('Bob', 4.25, false, false, -1)",
              "onHandEnd(8.5, 0.1, false, 0)"},
             {"onPreflopAction", "onFlop", "onTurn", "onRiver", "onShowdown", "onActionEnd", "onWinner", "onHandEnd"},
             kZone},
            {"a new hand's title inside a hand", start() + "Stage #1: new\n",
             {"onError('Encountered unexpected end of hand history. (Hand #1234567)')"}, {"onError"}, kZone},
        });
}

// The stamp is recognised in lower case too. A text with the right stamp is still refused when it
// mentions Bodog.
TEST(TribecaParser, ClaimsItsFormOnly)
{
    TribecaHandHistory parser;
    EXPECT_TRUE(parser.supportsHistory(wxString(), "[mar 5 20:34:15] : x"));
    EXPECT_FALSE(parser.supportsHistory(wxString(), "[Mar 5 20:34:15] : Bodog hand"));
    EXPECT_FALSE(parser.supportsHistory(wxString(), "Game #1: x"));
}

TEST_F(TribecaYear, AskedOncePerImportNeverWithoutAFileName)
{
    const wxString file = m_files.file("t.txt");
    ASSERT_TRUE(TestSupport::writeFile(file, "x"));
    m_stamp = 111;
    m_answerYear = "2007";
    // A check without a file neither asks nor remembers the import as asked, so the first real
    // file below still brings up the question.
    EXPECT_EQ(yearOf(wxString()), 0) << "hand texts checked without a file carry no year";
    EXPECT_EQ(m_asked, 0);
    EXPECT_EQ(yearOf(file), 2007);
    EXPECT_EQ(yearOf(file), 2007);
    EXPECT_EQ(m_asked, 1) << "one question for the files of one import";
    // A changed stamp is what makes a new import. The question is asked again even though a year
    // is already stored.
    m_stamp = 222;
    m_answerYear.clear(); // the question is given up: the stored settings hold
    EXPECT_EQ(yearOf(file), 2007);
    EXPECT_EQ(m_asked, 2) << "a new import asks again";
    // The new stamp is remembered even after the question was given up, so the remaining files of
    // that import do not ask again.
    EXPECT_EQ(TribecaHandHistory::timeImportStarted(), 222);
}

TEST_F(TribecaYear, StoredSettingsAreReadEitherWay)
{
    const wxString file = m_files.file("t.txt");
    ASSERT_TRUE(TestSupport::writeFile(file, "x"));
    // Equal stamps mean that the import is already known, which leaves the stored settings as the
    // only source of the year.
    m_stamp = TribecaHandHistory::timeImportStarted(); // no new import: no question
    EXPECT_EQ(yearOf(file), 2000) << "never stored";
    Options::setString("Site.Tribeca", "Year", "2005");
    EXPECT_EQ(yearOf(file), 2005);
    Options::setString("Site.Tribeca", "Year", "soon");
    EXPECT_EQ(yearOf(file), 2000) << "a year that is no number";
    // From here on the modification time of the file goes before the stored year, which is still
    // the unreadable "soon".
    Options::setBoolean("Site.Tribeca", "UseFileYear", true);
    wxDateTime modified(1, wxDateTime::Jun, 2004, 12, 0, 0);
    // Only the modification time is set; the null arguments leave the other times alone.
    ASSERT_TRUE(wxFileName(file).SetTimes(nullptr, &modified, nullptr));
    EXPECT_EQ(yearOf(file), 2004) << "the file's own year";
    // Without a file there is no time to read, and since "soon" is no number either, the result
    // falls back to 2000.
    EXPECT_EQ(yearOf(m_files.file("missing.txt")), 2000) << "no file times: the stored year";
    EXPECT_EQ(m_asked, 0);
}

TEST_F(TribecaYear, HandsCarryTheYearOfTheImport)
{
    const wxString file = m_files.file("t.txt");
    ASSERT_TRUE(TestSupport::writeFile(file, hand()));
    // One more than the remembered stamp is sure to differ from it, whichever tests ran before, so
    // the question is asked and answers 2006.
    m_stamp = TribecaHandHistory::timeImportStarted() + 1;
    m_answerYear = "2006";
    TestSupport::ScopedTimeZone zone(kZone);
    TribecaHandHistory parser;
    ParseEventRecorder recorder(parser);
    // Has to come before the feed: this call fetches the year that the hand stamps are completed
    // with.
    ASSERT_TRUE(parser.supportsHistory(file, wxString::FromUTF8(hand())));
    parser.setFileName(file);
    feedText(parser, wxString::FromUTF8(hand()));
    bool found = false;
    for (const wxString& event : recorder.events())
        if (event.StartsWith("onHandBegin"))
        {
            // 20:34:15 on March 5 in New York is five hours behind UTC, so the recorder prints
            // 01:34:15 on the next day.
            EXPECT_EQ(event, "onHandBegin('1234567', 2006-03-06 01:34:15, 0x2)");
            found = true;
        }
    // Without this the test would pass when no hand was begun at all, since the loop would then
    // compare nothing.
    EXPECT_TRUE(found);
}
