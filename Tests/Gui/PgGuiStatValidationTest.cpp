// Statistic validation and the housekeeping notice of slow cache updates, against a real
// database of the test server, with the real progress dialogs on the display and the
// message boxes answered by the test: the invalid customised columns and the statistics
// using them are listed and "validate_stats" goes back to "N"; with nothing invalid the
// add-on HUD's schema is re-applied from its file and validation runs once more; the
// notice comes at the third slow update in a row during automatic import, once.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Core/StringFunctions.h"
#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Database/Stats/CacheCatalogue.h"
#include "Database/Stats/StatManager.h"
#include "Gui/GuiExecutorReceiver.h"
#include "MessageDialogDriver.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"
#include "Support/PgFixture.h"

namespace
{
// Runs StatManager's column validation and its count of slow cache updates on a PostgreSQL schema
// rebuilt before each test, and judges them by the recorded message boxes, the validate_stats
// setting and the table contents. The fixture keeps two connections: m_conn, a plain libpq one for
// preparing and inspecting tables, and m_connection, which comes from ConnectionManager and is
// handed to the cache calls. The validation tests prepare columns or rows, set validate_stats to
// "Y" and then validate. The last test replaces the clock and the import check instead, so that
// slowness does not depend on the machine.
class PgGuiStatValidation : public GuiFixture
{
public:
    static void SetUpTestSuite()
    {
        // The class derives from GuiFixture alone, so the server's suite set-up has to be called
        // by name.
        GuiFixture::SetUpTestSuite();
        PgFixture::SetUpTestSuite();
    }
    static void TearDownTestSuite() { PgFixture::TearDownTestSuite(); }

protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // A skip inside the base SetUp returns from that function alone, so it has to be asked for
        // here before going on.
        if (IsSkipped())
            return;
        if (!PgFixture::serverConfigured())
            GTEST_SKIP() << "no test PostgreSQL server";
        // libpq hands back an object even for a failed connection, so m_conn is set before the
        // status check and TearDown still finishes it.
        m_conn = PQconnectdb(PgFixture::conninfo().c_str());
        ASSERT_EQ(PQstatus(m_conn), CONNECTION_OK) << PQerrorMessage(m_conn);
        // The pph schema lies outside public and is dropped by name; one left by an earlier test
        // would make a later CREATE SCHEMA pph fail.
        exec("SET client_min_messages = warning; DROP SCHEMA IF EXISTS pph CASCADE; DROP SCHEMA public CASCADE; "
             "CREATE SCHEMA public");
        std::string script = TestSupport::readFile(VN_SOURCE_DIR "/Data/Schemas/functions.schema.postgres.sql");
        // This replacement runs before the table script is appended and so touches the functions
        // script alone, while {postgresuser} is replaced afterwards in both.
        script = wxReplace(wxString::FromUTF8(script), "{opt:day-start-offset}", "0").utf8_string();
        script += TestSupport::readFile(VN_SOURCE_DIR "/Data/Schemas/schema.postgres.sql");
        exec(wxReplace(wxString::FromUTF8(script), "{postgresuser}", wxString::FromUTF8(PgFixture::user()))
                 .utf8_string());

        m_previousApp = Options::getAppDirectory();
        Options::setAppDirectory(VN_SOURCE_DIR);
        // The name given to entry 0 has to match the "Main" used for the active database, the
        // connection and the settings in the tests.
        DatabaseOptions::name(0, "Main");
        DatabaseOptions::type(0, "postgres");
        DatabaseOptions::postgresDatabase(0, wxString::FromUTF8(PgFixture::databaseName()));
        DatabaseOptions::postgresServer(0, wxString::FromUTF8(PgFixture::host()));
        DatabaseOptions::postgresPort(0, PgFixture::port());
        DatabaseOptions::postgresUser(0, wxString::FromUTF8(PgFixture::user()));
        DatabaseOptions::postgresPassword(0, wxString::FromUTF8(PgFixture::password()));
        ConnectionManager::inst()->setActiveDatabaseName("Main");

        CacheCatalogue::fill(m_stats);
        m_stats.disconnectSignals();
        wxString error;
        m_connection = ConnectionManager::inst()->getConnectionWait("Main", error, "PgGuiStatValidation", true);
        ASSERT_TRUE(m_connection) << error.utf8_string();
        ASSERT_TRUE(m_stats.cacheCreate(m_connection, error, false, false)) << error.utf8_string();
    }
    void TearDown() override
    {
        // Given up before clearConnections, so that the fixture holds no pooled connection when
        // the pool is emptied.
        m_connection.release();
        // TearDown also runs after a skipped SetUp, where m_conn is still null and none of the
        // options below were changed.
        if (m_conn)
        {
            ConnectionManager::inst()->clearConnections(true);
            ConnectionManager::inst()->setActiveDatabaseName(wxString());
            Options::setAppDirectory(m_previousApp);
            PQfinish(m_conn);
        }
    }

    void exec(const std::string& sql)
    {
        // Several statements may go to the server in one call. Execution stops at the first error
        // and that error is the result returned, so one status check covers a whole schema script.
        PGresult* result = PQexec(m_conn, sql.c_str());
        const ExecStatusType status = PQresultStatus(result);
        EXPECT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) << sql << ": " << PQerrorMessage(m_conn);
        PQclear(result);
    }
    std::string scalar(const std::string& sql)
    {
        PGresult* result = PQexec(m_conn, sql.c_str());
        // The text belongs to the result and is copied before PQclear frees it. No row, a NULL and
        // a failed query all come back as an empty string.
        const std::string value = PQntuples(result) > 0 ? PQgetvalue(result, 0, 0) : "";
        PQclear(result);
        return value;
    }
    // Read over m_conn, a session of its own, so it shows what validation has committed.
    std::string validateFlag() { return scalar("SELECT setting_value FROM settings WHERE setting_name = 'validate_stats'"); }

    TestSupport::LoggedUserFolder m_user;
    PGconn* m_conn = nullptr;
    wxString m_previousApp;
    StatManager m_stats{"GuiValidation"};
    SmartPointer<Connection> m_connection;
};
} // namespace

TEST_F(PgGuiStatValidation, InvalidColumnsAndTheStatisticsUsingThemAreListed)
{
    // The table exists but the column does not, so the expression can fail only when the server is
    // asked to evaluate it.
    m_stats.addColumn("Cash Player", "bad_col", "sum(cash_hand_player_statistics.no_such_column)", false, "", "", 4, 0);
    m_stats.addColumn("Cash Player", "good_col", "count(cash_hand_player_statistics.id_hand)", false, "", "", 4, 0);
    // This statistic mixes an invalid and a valid column: one bad column is enough to have it
    // listed.
    m_stats.addStat("Cash Player", "Bad Stat", "", "", "Bad", "bad_col + good_col", "bad_col", "", 0, 0, 0);
    m_stats.addStat("Cash Player", "Good Stat", "", "", "Good", "good_col", "", "", 0, 0, 0);
    // The same name in another section is another column.
    m_stats.addColumn("Tournament Player", "bad_col", "count(tourney_hand_player_statistics.id_hand)", false, "", "",
                      4, 0);
    m_stats.addStat("Tournament Player", "Tourney Stat", "", "", "T", "bad_col", "", "", 0, 0, 0);
    ConnectionManager::inst()->setSetting("Main", "validate_stats", "Y");
    EXPECT_TRUE(m_stats.cacheStatsNeedValidated());

    std::vector<CoreHooks::MessageDialogRequest> boxes;
    {
        // The block limits the recorder to the validation call, while boxes outlives it for the
        // checks.
        MessageDialogDriver::RecordedBoxes recorded(boxes);
        m_stats.cacheStatsValidate();
    }
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Invalid Stats Found", boxes[0].caption.utf8_string());
    EXPECT_EQ("Velvane found invalid columns and stats listed below:\n\nInvalid Columns:\n[Cash Player] bad_col\n"
              "\n\nInvalid Stats:\n[Cash Player] Bad Stat\n\n\nThese will not appear in reports or the Hud until "
              "they are fixed.",
              boxes[0].message.utf8_string());
    EXPECT_EQ("N", validateFlag());
    EXPECT_FALSE(m_stats.cacheStatsNeedValidated());
    ASSERT_EQ(1, m_stats.getInvalidColumns().getCount());
    // The expected text is addStat's seventh argument, not the sum "bad_col + good_col" passed as
    // the sixth.
    EXPECT_EQ("bad_col", m_stats.getInvalidStats()[0].m_expr.utf8_string()) << "a statistic's format is kept";
}

TEST_F(PgGuiStatValidation, TheAddOnSchemaIsReappliedWhenNothingIsInvalid)
{
    // A valid column leaves nothing to list. The next test has neither this column nor the pph
    // schema and gets a silent rebuild instead of a box.
    m_stats.addColumn("Cash Player", "streets_pph", "count(cash_hand_player_statistics.id_hand)", false, "", "", 4, 0);
    exec("CREATE SCHEMA pph");
    ConnectionManager::inst()->setSetting("Main", "validate_stats", "Y");
    std::vector<CoreHooks::MessageDialogRequest> boxes;
    {
        MessageDialogDriver::RecordedBoxes recorded(boxes);
        m_stats.cacheStatsValidate();
    }
    ASSERT_EQ(1u, boxes.size()) << "the second pass ends the search";
    EXPECT_EQ("No Invalid Stats Found", boxes[0].caption.utf8_string());
    EXPECT_EQ("Velvane could not locate any invalid columns.\n\nPlease contact support.",
              boxes[0].message.utf8_string());
    // The test created an empty pph schema, so a player_streets table can only have come from the
    // validation run.
    EXPECT_EQ("1", scalar("SELECT count(*) FROM information_schema.tables WHERE table_schema = 'pph' AND "
                          "table_name = 'player_streets'"))
        << "the schema came back from its file";
    EXPECT_EQ("N", validateFlag());
}

TEST_F(PgGuiStatValidation, WithoutTheAddOnTheCustomTablesAreRebuiltSilently)
{
    exec("INSERT INTO player (id_player, id_site, player_name, player_name_search) VALUES (1, 100, 'A', 'a')");
    // A cache row with no hand behind it: a rebuild from the stored hands drops it, while a run
    // that left the table alone would keep the count at 1.
    exec("INSERT INTO cash_custom_cache (id_player, id_gametype, id_limit, cnt_players) VALUES (1, 1, 1, 6)");
    ConnectionManager::inst()->setSetting("Main", "validate_stats", "Y");
    std::vector<CoreHooks::MessageDialogRequest> boxes;
    {
        MessageDialogDriver::RecordedBoxes recorded(boxes);
        m_stats.cacheStatsValidate();
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ("0", scalar("SELECT count(*) FROM cash_custom_cache")) << "player 1 has no hands";
    EXPECT_EQ("N", validateFlag());
}

TEST_F(PgGuiStatValidation, TheHousekeepingNoticeComesAtTheThirdSlowUpdateOnce)
{
    double now = 0;
    int reads = 0;
    // Each update reads the clock twice: 1.5 seconds pass between the two readings.
    StatManager::CacheClockFn previousClock = StatManager::setCacheClock([&] {
        // The readings are 0, 1.5, 1.5, 3.0, 3.0 and so on: 1.5 seconds within an update and none
        // between two updates. Another number of readings per update would shift the pairs.
        now += (reads++ % 2) ? 1.5 : 0.0;
        return now;
    });
    StatManager::AutoImportRunningFn previousRunning = StatManager::setAutoImportRunning([] { return true; });
    // The count is static and outlives a StatManager, so slow updates of earlier tests must not be
    // added to the three needed here.
    StatManager::cacheResetSlowUpdates();
    // What the main window does for queued boxes.
    wxEvtHandler window;
    GuiExecutorReceiver receiver(&window);
    receiver.setReady();
    std::vector<CoreHooks::MessageDialogRequest> boxes;
    {
        MessageDialogDriver::RecordedBoxes recorded(boxes);
        wxString error;
        // Updates 4 and 5 are just as slow as the third and show that the notice is not repeated.
        for (int update = 1; update <= 5; ++update)
        {
            SCOPED_TRACE(update);
            ASSERT_TRUE(m_stats.cacheUpdate(m_connection, false, error)) << error.utf8_string();
            // Updates 1 and 2 wait the full 200 ms for a box that must not come; the third gets up
            // to 5 seconds for the queued box to arrive.
            pumpUntil([&] { return !boxes.empty(); }, update == 3 ? 5000 : 200);
            EXPECT_EQ(update >= 3 ? 1u : 0u, boxes.size());
        }
    }
    // The clock refers to now and reads on this stack frame, so the previous one is put back
    // before the test returns.
    StatManager::setCacheClock(previousClock);
    StatManager::setAutoImportRunning(previousRunning);
    StatManager::cacheResetSlowUpdates();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Database Housekeeping Recommended", boxes[0].caption.utf8_string());
    EXPECT_NE(wxNOT_FOUND, boxes[0].message.Find("/guides/VN4/databases/database-housekeeping"));
    EXPECT_NE(wxNOT_FOUND, boxes[0].message.Find("Velvane 4 - Database Housekeeping Guide"));
}
