// The live-statistics objects and the cache update functions of a database on a real
// server: the version thresholds, the updates in their own transaction (and the state
// of the connection after a failed one), and the ending of other sessions.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include "Database/LogCapture.h"
#include "Database/PostgresConnection.h"
#include "Database/ScriptFolder.h"
#include "Database/Stats/StatManager.h"
#include "Support/PgFixture.h"
#include "Support/TestSupport.h"

namespace
{
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}
}

TEST(PostgresLiveStatsVersions, Thresholds)
{
    PostgresConnection db;
    const struct
    {
        int version;
        bool live;
        bool cache;
    } cases[] = {{0, true, true},           {400001, true, true},    {400002, false, true},
                 {400003, false, false},    {400004, false, false}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(db.needsLiveStatsUpdate(c.version), c.live) << c.version;
        EXPECT_EQ(db.needsCacheFuncsUpdate(c.version), c.cache) << c.version;
    }
}

TEST(PostgresLiveStatsClosed, UpdatesFailAtBeginWithAReason)
{
    LogCapture log;
    PostgresConnection db;
    SmartPointer<Connection> self;
    wxString error;
    EXPECT_FALSE(db.updateCacheFuncs(self, error));
    EXPECT_FALSE(error.empty());
    std::vector<std::string> lines = log.texts("PostgresConnection");
    ASSERT_EQ(lines.size(), 2u);
    // The start line comes before BEGIN is tried.
    EXPECT_EQ(lines[0], "Upgrading Cache Functions: 400003");
    EXPECT_EQ(lines[1], "updateCacheFuncs: Error: " + utf8(error));

    error.clear();
    EXPECT_FALSE(db.updateLiveStats(error));
    EXPECT_FALSE(error.empty());
    lines = log.texts("PostgresConnection");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "updateLiveStats Error: " + utf8(error));
}

class PgLiveStats : public PgFixture
{
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("SET client_min_messages = warning");
        exec("DROP SCHEMA public CASCADE");
        exec("CREATE SCHEMA public");
        exec("CREATE TABLE settings (setting_name character varying(255) NOT NULL, setting_value text)");
        exec("INSERT INTO settings VALUES ('dbversion-vn4-live', '400001'), ('dbversion-vn4-cachefuncs', '400002')");
        m_db = new PostgresConnection();
        wxString error;
        ASSERT_TRUE(m_db->connect(wxString::FromUTF8(databaseName()), wxString::FromUTF8(host()), port(),
                                  wxString::FromUTF8(user()), wxString::FromUTF8(password()), error))
            << utf8(error);
        m_connection = SmartPointer<Connection>(m_db);
    }
    void TearDown() override
    {
        m_connection = SmartPointer<Connection>();
        PgFixture::TearDown();
    }

    std::string setting(const std::string& key)
    {
        return scalar("SELECT setting_value FROM settings WHERE setting_name = '" + key + "'");
    }
    // Whether the driver's connection is outside any transaction block.
    bool idle() { return PQtransactionStatus(m_db->handle()) == PQTRANS_IDLE; }

    PostgresConnection* m_db = nullptr;
    SmartPointer<Connection> m_connection;
};

TEST_F(PgLiveStats, ShippedScriptCreatesTheTablesAndRecordsItsVersion)
{
    const wxString previous = Options::getAppDirectory();
    Options::setAppDirectory(VN_SOURCE_DIR);
    wxString error;
    // Twice: a database that already has the objects is updated as well.
    EXPECT_TRUE(m_db->updateLiveStats(error)) << utf8(error);
    EXPECT_TRUE(m_db->updateLiveStats(error)) << utf8(error);
    Options::setAppDirectory(previous);
    EXPECT_EQ(setting("dbversion-vn4-live"), "400002");
    EXPECT_EQ(scalar("SELECT count(*) FROM settings WHERE setting_name = 'dbversion-vn4-live'"), "1");
    EXPECT_EQ(scalar("SELECT string_agg(tablename, ',' ORDER BY tablename) FROM pg_tables WHERE tablename LIKE "
                     "'live_%'"),
              "live_cash_player,live_cash_table,live_tourney_player,live_tourney_table");
    // The HUD's inserts fill the leading columns by position.
    exec("INSERT INTO live_cash_table VALUES (1, 0.1, 0.25, 0.5, 30, 10, 12.5, 0.5, 6, 3, 'Hero')");
    exec("INSERT INTO live_tourney_player VALUES (7, 8, 1, 10, 1500, 1400, -100)");
    EXPECT_EQ(scalar("SELECT cnt_hands || ' ' || amt_pot_9 || ' ' || winner_1 || '.' FROM live_cash_table"),
              "0 0.00 .");
    EXPECT_TRUE(idle());
}

TEST_F(PgLiveStats, FailuresRollBackAndReportAReason)
{
    const struct
    {
        const char* what;
        const char* script; // nullptr: no file
        const char* error;
        const char* log;
    } cases[] = {
        {"missing", nullptr, "Unable to open: ", "Fatal Error: Unable to open: "},
        {"empty", "", "Unable to read: ", "Fatal Error: Unable to read: "},
        {"script fails", "UPDATE settings SET setting_value = '400002' WHERE setting_name = 'dbversion-vn4-live'; "
                         "SELECT no_such_function();",
         "no_such_function", "updateLiveStats Error: "},
        // The script itself runs, the COMMIT fails at the deferred check.
        {"commit fails", "UPDATE settings SET setting_value = '400002' WHERE setting_name = 'dbversion-vn4-live'; "
                         "CREATE TABLE p (id integer PRIMARY KEY); "
                         "CREATE TABLE c (id integer REFERENCES p DEFERRABLE INITIALLY DEFERRED); "
                         "INSERT INTO c VALUES (1);",
         "foreign key", "updateLiveStats Error: "},
    };
    for (const auto& c : cases)
    {
        ScriptFolder folder;
        if (c.script)
            folder.write("live.schema.postgres.sql", c.script);
        LogCapture log;
        wxString error;
        EXPECT_FALSE(m_db->updateLiveStats(error)) << c.what;
        // A failure always carries its reason, so a caller judging by the text sees it.
        EXPECT_TRUE(error.Contains(c.error)) << c.what << ": " << utf8(error);
        bool logged = false;
        for (const std::string& line : log.texts("PostgresConnection"))
            logged = logged || line.rfind(c.log, 0) == 0;
        EXPECT_TRUE(logged) << c.what;
        // Back outside any transaction, with the old version and no half-made objects.
        EXPECT_TRUE(idle()) << c.what;
        EXPECT_EQ(setting("dbversion-vn4-live"), "400001") << c.what;
        EXPECT_EQ(scalar("SELECT count(*) FROM pg_tables WHERE tablename IN ('p', 'c')"), "0") << c.what;
        // The connection serves its next user.
        EXPECT_FALSE(m_db->execute("SELECT 1;").isNull()) << c.what;
    }
}

TEST_F(PgLiveStats, CacheFunctionsUpdate)
{
    ScriptFolder folder;
    folder.copyShipped("index.cache.postgres.sql");
    for (const char* name : {"update.cache.noop.postgres.sql", "update.cache.postgres.sql",
                              "update.cache.player.postgres.sql", "update.cache.playerrange.postgres.sql",
                              "update.cache.date.postgres.sql"})
        folder.copyShipped(name);
    folder.write("functions.schema.postgres.sql", "SELECT 1;");
    wxString error;
    // Tables first (as creation makes them), then the functions update on its own.
    ASSERT_TRUE(StatManager::inst()->cacheCreate(m_connection, error, false, false)) << utf8(error);
    exec("UPDATE settings SET setting_value = '400002' WHERE setting_name = 'dbversion-vn4-cachefuncs'");
    {
        LogCapture log;
        EXPECT_TRUE(m_db->updateCacheFuncs(m_connection, error)) << utf8(error);
        EXPECT_EQ(log.texts("PostgresConnection"), std::vector<std::string>{"Upgrading Cache Functions: 400003"});
    }
    EXPECT_EQ(setting("dbversion-vn4-cachefuncs"), "400003");
    EXPECT_EQ(scalar("SELECT count(*) FROM settings WHERE setting_name = 'dbversion-vn4-cachefuncs'"), "1");
    EXPECT_TRUE(idle());

    // A failure inside: rolled back, reason given, old version kept.
    exec("UPDATE settings SET setting_value = '400002' WHERE setting_name = 'dbversion-vn4-cachefuncs'");
    exec("DROP TABLE tourney_custom_cache");
    LogCapture log;
    error.clear();
    EXPECT_FALSE(m_db->updateCacheFuncs(m_connection, error));
    EXPECT_TRUE(error.Contains("tourney_custom_cache")) << utf8(error);
    EXPECT_TRUE(idle());
    EXPECT_EQ(setting("dbversion-vn4-cachefuncs"), "400002");
    const std::vector<std::string> lines = log.texts("PostgresConnection");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Upgrading Cache Functions: 400003");
    EXPECT_EQ(lines.back().rfind("updateCacheFuncs: Error: ", 0), 0u) << lines.back();

    // An empty index script: the generator only logs its path, yet the caller gets a reason.
    folder.write("index.cache.postgres.sql", "");
    error.clear();
    EXPECT_FALSE(m_db->updateCacheFuncs(m_connection, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(idle());
}

TEST_F(PgLiveStats, DisconnectExternalConnectionsEndsOtherSessionsOfThisDatabase)
{
    PGconn* same = PQconnectdb(conninfo().c_str());
    PGconn* other = PQconnectdb(conninfo("postgres").c_str());
    ASSERT_EQ(PQstatus(same), CONNECTION_OK);
    ASSERT_EQ(PQstatus(other), CONNECTION_OK);
    m_db->disconnectExternalConnections();

    // The session on this database is gone, the one on another database and our own stay.
    PGresult* r = PQexec(same, "SELECT 1");
    EXPECT_NE(PQresultStatus(r), PGRES_TUPLES_OK);
    PQclear(r);
    r = PQexec(other, "SELECT 1");
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK);
    PQclear(r);
    PQfinish(same);
    PQfinish(other);
    EXPECT_FALSE(m_db->execute("SELECT 1;").isNull());
}
