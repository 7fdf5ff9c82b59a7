// The schema migration driver on a real server with steps put in by the test: which step
// a stored version starts with, the committed version after a failed step and the next
// run from there, the step frame's transaction, the unreadable version, the statistics
// cache rebuild and its two failures, and a database name holding a double quote.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Database/LogCapture.h"
#include "Database/PostgresConnection.h"
#include "Database/ScriptFolder.h"
#include "Support/PgFixture.h"
#include "Support/TestSupport.h"

namespace
{
// Drives the schema update of PostgresConnection on a real server with test bodies in place of the
// program's migration steps. InjectedSteps registers a body for each version in the chain and
// records which ones ran; the fixture supplies a schema holding little more than the settings
// table, where the version is stored. A typical test stores a version, calls update(), then
// compares the recorded steps, the stored version, the captured log and the transaction state. The
// step table belongs to the class and not to a connection, so the injected bodies apply to every
// connection until the InjectedSteps object is destroyed.
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// Runs one statement on the server's maintenance database; returns the error or "".
std::string adminExec(const std::string& sql)
{
    PGconn* admin = PQconnectdb(PgFixture::conninfo("postgres").c_str());
    PGresult* result = PQexec(admin, sql.c_str());
    std::string error;
    if (PQresultStatus(result) != PGRES_COMMAND_OK)
        error = PQresultErrorMessage(result);
    // The message belongs to the result, so it is copied into the string before the result is
    // cleared.
    PQclear(result);
    PQfinish(admin);
    return error;
}

// Puts test bodies in for every step of the chain for the life of the object, and the
// program's own back afterwards.
class InjectedSteps
{
public:
    // The default body: the common frame with no statements of its own, recording that
    // it ran.
    InjectedSteps()
    {
        for (int version : PostgresConnection::updateChain())
            set(version, {});
    }
    ~InjectedSteps()
    {
        // The registered bodies capture this object, so they must be replaced before it goes away;
        // a later update would otherwise call into a dead object.
        for (int version : PostgresConnection::updateChain())
            PostgresConnection::setUpdateStep(version, PostgresConnection::UpdateStepFn());
    }
    // A copy would leave the registered bodies writing to the original's list, and its destructor
    // would unregister them too early.
    InjectedSteps(const InjectedSteps&) = delete;
    InjectedSteps& operator=(const InjectedSteps&) = delete;

    // The step runs these statements in the frame; setsFlag asks for the cache rebuild.
    void set(int version, std::vector<wxString> statements, bool setsFlag = false)
    {
        PostgresConnection::setUpdateStep(
            version, [this, version, statements, setsFlag](PostgresConnection& connection, bool& rebuild,
                                                            wxString& error) {
                // Recorded before the frame runs, so a step that fails appears in the list too.
                ran.push_back(version);
                // The frame gets the name used in log lines and the version to store on success:
                // step 400017 logs as "updateFrom400017" and stores 400018.
                if (!connection.updateStepFrame(wxString::Format("updateFrom%d", version), statements,
                                                version + 1, error))
                    return false;
                // Set only after the frame has succeeded; a failed step asks for no rebuild.
                if (setsFlag)
                    rebuild = true;
                return true;
            });
    }
    // Any body of the test's own.
    void setBody(int version, PostgresConnection::UpdateStepFn fn)
    {
        // Unlike set(), this adds no frame: the body itself is responsible for its transaction,
        // the new version and the error text. That is what lets a test leave any of them out.
        PostgresConnection::setUpdateStep(version, [this, version, fn](PostgresConnection& connection, bool& rebuild,
                                                                       wxString& error) {
            ran.push_back(version);
            return fn(connection, rebuild, error);
        });
    }

    // Grows across several updates with the same object; clear it between runs to see only the
    // later steps.
    std::vector<int> ran;
};

// The chain from the step of that version on.
std::vector<int> chainFrom(int first)
{
    // A version that has no step of its own yields an empty list, so pass the first step expected
    // to run, not the stored version. For a stored 400006 that is 400007.
    const std::vector<int>& chain = PostgresConnection::updateChain();
    return std::vector<int>(std::find(chain.begin(), chain.end(), first), chain.end());
}
} // namespace

class PgMigrationDriver : public PgFixture
{
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // These statements go through the fixture's own session, while the update runs on the one
        // opened below. What scalar() reads afterwards is therefore committed data, not a change
        // still pending in the migrating session.
        exec("SET client_min_messages = warning");
        // Leaves the settings table as the only one in the public schema, so tables found there
        // later come from the test or the update.
        exec("DROP SCHEMA public CASCADE");
        exec("CREATE SCHEMA public");
        exec("CREATE TABLE settings (setting_name character varying(255) NOT NULL, setting_value text)");
        m_log = std::make_unique<LogCapture>();
        m_db = open(databaseName());
    }
    void TearDown() override
    {
        // Lets go of the migrating connection while the base fixture is still intact.
        m_connection = SmartPointer<Connection>();
        m_log.reset();
        PgFixture::TearDown();
    }

    // Hands ownership to m_connection and returns a plain pointer for calls. A second call
    // replaces the owner, so a pointer from an earlier call must not be used after it. The check
    // is an EXPECT because an ASSERT can stand only in functions returning void.
    PostgresConnection* open(const std::string& database)
    {
        auto* db = new PostgresConnection();
        m_connection = SmartPointer<Connection>(db);
        wxString error;
        EXPECT_TRUE(db->connect(wxString::FromUTF8(database), wxString::FromUTF8(host()), port(),
                                wxString::FromUTF8(user()), wxString::FromUTF8(password()), error))
            << utf8(error);
        return db;
    }

    void storeVersion(const std::string& version)
    {
        // The table has no unique key on the name, so the old row is deleted first; a plain insert
        // would leave two versions side by side.
        exec("DELETE FROM settings WHERE setting_name = 'dbversion-vn4'");
        exec("INSERT INTO settings VALUES ('dbversion-vn4', '" + version + "')");
    }
    std::string version() { return scalar("SELECT setting_value FROM settings WHERE setting_name = 'dbversion-vn4'"); }
    // An open transaction and an aborted one both count as not idle.
    bool idle() { return PQtransactionStatus(m_db->handle()) == PQTRANS_IDLE; }
    bool logged(const std::string& text) { return m_log->has("PostgresConnection", text); }
    // The position of the first driver line holding the text, or -1.
    int lineOf(const std::string& text)
    {
        // The log covers the whole test, including earlier updates in it. A check for -1 therefore
        // has to come before any run that may write the line.
        const std::vector<std::string> lines = m_log->texts("PostgresConnection");
        for (size_t i = 0; i < lines.size(); ++i)
        {
            if (lines[i].find(text) != std::string::npos)
                return static_cast<int>(i);
        }
        return -1;
    }

    std::unique_ptr<LogCapture> m_log;
    // Borrowed from m_connection, which keeps the object alive.
    PostgresConnection* m_db = nullptr;
    SmartPointer<Connection> m_connection;
};

TEST_F(PgMigrationDriver, StoredVersionChoosesTheFirstStep)
{
    // Versions without a step of their own move on to the next one: 400006 starts at 400007, and
    // both 400008 and 400009 start at 400010. Zero, negative and non-numeric values start at the
    // beginning of the chain, while 400030 and above run nothing.
    const struct
    {
        const char* stored;
        int first; // 0: no step runs
    } cases[] = {
        {"0", 400001},      {"-7", 400001},     {"400001", 400001}, {"not a number", 400001},
        {"400005", 400005}, {"400006", 400007}, {"400007", 400007}, {"400008", 400010},
        {"400009", 400010}, {"400010", 400010}, {"400026", 400026}, {"400027", 400027},
        {"400028", 400028}, {"400029", 400029}, {"400030", 0},      {"400031", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        // Made anew for each row, so the list of steps starts empty.
        InjectedSteps steps;
        storeVersion(c.stored);
        wxString error;
        ASSERT_TRUE(m_db->update(error)) << utf8(error);
        EXPECT_TRUE(error.empty());
        EXPECT_EQ(steps.ran, c.first ? chainFrom(c.first) : std::vector<int>());
        // A version above the current one is left as it was: 400031 is not lowered to 400030.
        EXPECT_EQ(version(), c.first ? "400030" : c.stored);
        EXPECT_TRUE(idle());
    }
    EXPECT_TRUE(logged("Updating database: " + databaseName() + " from 400031 ..."));
    EXPECT_TRUE(logged("Update complete."));
}

TEST_F(PgMigrationDriver, CurrentDatabaseIsOnlyReindexed)
{
    InjectedSteps steps;
    storeVersion("400030");
    wxString error;
    ASSERT_TRUE(m_db->update(error));
    EXPECT_TRUE(steps.ran.empty());
    EXPECT_GE(lineOf("Update: Reindexing the database ..."), 0);
    // The timing summary and the vacuum belong to runs that performed steps; with none to do, only
    // the reindexing is logged.
    EXPECT_EQ(lineOf("Upgrade execution time"), -1);
    EXPECT_EQ(lineOf("Update: Vacuuming the database..."), -1);
    EXPECT_GE(lineOf("Update complete."), 0);
}

TEST_F(PgMigrationDriver, UnreadableVersionChangesNothing)
{
    // Two ways to have no version: a row with an empty value, and no row at all. The casts give
    // both list elements one type, which the loop needs.
    for (const char* stored : {static_cast<const char*>(""), static_cast<const char*>(nullptr)})
    {
        SCOPED_TRACE(stored ? "empty value" : "no row");
        InjectedSteps steps;
        exec("DELETE FROM settings");
        if (stored)
            storeVersion(stored);
        // Filled beforehand to show that the failure replaces old text instead of adding to it.
        wxString error = "kept?";
        EXPECT_FALSE(m_db->update(error));
        EXPECT_EQ(utf8(error), "Unable to determine database's version");
        EXPECT_TRUE(steps.ran.empty());
        EXPECT_EQ(lineOf("Reindexing"), -1);
    }
}

TEST_F(PgMigrationDriver, FailedStepKeepsTheLastCommittedVersionAndTheNextRunGoesOnFromIt)
{
    InjectedSteps steps;
    exec("CREATE TABLE marks (step integer)");
    steps.set(400016, {"INSERT INTO marks VALUES (400016)"});
    // The first statement's change goes with the failed one.
    steps.set(400017, {"INSERT INTO marks VALUES (400017)", "SELECT no_such_column FROM marks"});
    // Steps 400012 to 400016 commit one by one, each storing its number plus one, so 400016 leaves
    // 400017 behind. Step 400017 then fails and its frame rolls back, which keeps that version and
    // removes its mark.
    storeVersion("400012");

    wxString error;
    EXPECT_FALSE(m_db->update(error));
    EXPECT_NE(utf8(error).find("no_such_column"), std::string::npos) << utf8(error);
    EXPECT_EQ(steps.ran, (std::vector<int>{400012, 400013, 400014, 400015, 400016, 400017}));
    EXPECT_EQ(version(), "400017");
    EXPECT_EQ(scalar("SELECT string_agg(step::text, ',') FROM marks"), "400016");
    EXPECT_TRUE(logged("updateFrom400017 Error: "));
    EXPECT_EQ(lineOf("Update: Vacuuming the database..."), -1);
    EXPECT_EQ(lineOf("Update complete."), -1);
    EXPECT_TRUE(idle());

    steps.ran.clear();
    // Replaces the failing body. The next run starts at 400017 and does not repeat 400016; a
    // repeat would show as a second 400016 in marks.
    steps.set(400017, {"INSERT INTO marks VALUES (400017)"});
    error.clear();
    ASSERT_TRUE(m_db->update(error)) << utf8(error);
    EXPECT_EQ(steps.ran, chainFrom(400017));
    EXPECT_EQ(version(), "400030");
    EXPECT_EQ(scalar("SELECT string_agg(step::text, ',' ORDER BY step) FROM marks"), "400016,400017");
}

TEST_F(PgMigrationDriver, StepFailuresLeaveAReasonAndNoOpenTransaction)
{
    {
        SCOPED_TRACE("no reason given");
        InjectedSteps steps;
        // Fails without filling the error text, so the driver has to provide a reason of its own.
        steps.setBody(400020, [](PostgresConnection&, bool&, wxString&) { return false; });
        storeVersion("400020");
        wxString error;
        EXPECT_FALSE(m_db->update(error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(version(), "400020");
    }
    {
        SCOPED_TRACE("stopped inside its aborted transaction");
        InjectedSteps steps;
        // Leaves the transaction open and aborted: the division by zero gives a null result, so
        // the body returns false without a ROLLBACK. The driver has to end the transaction itself,
        // which also undoes the version written by the UPDATE.
        steps.setBody(400020, [](PostgresConnection& connection, bool&, wxString& error) {
            connection.execute("BEGIN;", error, nullptr);
            connection.execute("UPDATE settings SET setting_value = '400021' WHERE setting_name = 'dbversion-vn4';",
                               error, nullptr);
            return !connection.execute("SELECT 1/0;", error, nullptr).isNull();
        });
        storeVersion("400020");
        wxString error;
        EXPECT_FALSE(m_db->update(error));
        EXPECT_NE(utf8(error).find("division by zero"), std::string::npos) << utf8(error);
        EXPECT_TRUE(idle());
        EXPECT_EQ(version(), "400020");
    }
}

TEST_F(PgMigrationDriver, StepFramePlacesTheDefaultUserAsAQuotedIdentifier)
{
    const wxString previous = DatabaseOptions::defaultPostgresUser();
    // The placeholder already stands between double quotes in the statement, so a quote inside the
    // name must be doubled: we"ird user has to arrive as "we""ird user". The catalogue query
    // further down compares against the plain name.
    DatabaseOptions::defaultPostgresUser("we\"ird user");
    InjectedSteps steps;
    steps.set(400027, {"CREATE SCHEMA \"{postgresuser}\"; CREATE TABLE \"{postgresuser}\".t (a integer)"});
    storeVersion("400027");
    wxString error;
    const bool updated = m_db->update(error);
    // The default user is a process-wide setting and is restored before the ASSERT, which would
    // leave the test on failure.
    DatabaseOptions::defaultPostgresUser(previous);
    ASSERT_TRUE(updated) << utf8(error);
    EXPECT_EQ(scalar("SELECT count(*) FROM pg_tables WHERE schemaname = 'we\"ird user' AND tablename = 't'"), "1");
}

TEST_F(PgMigrationDriver, CacheRebuildRunsOnlyWhenAStepAskedForIt)
{
    ScriptFolder scripts;
    scripts.write("functions.schema.postgres.sql", "SELECT 1;");
    // The placeholder is filled in for each cache table, which gives every index a name of its
    // own.
    scripts.write("index.cache.postgres.sql", "CREATE INDEX {cache-name}_player ON {cache-name} (id_player);");
    for (const char* name : {"update.cache.noop.postgres.sql", "update.cache.postgres.sql",
                              "update.cache.player.postgres.sql", "update.cache.playerrange.postgres.sql",
                              "update.cache.date.postgres.sql"})
        scripts.copyShipped(name);

    {
        InjectedSteps steps;
        storeVersion("400025");
        wxString error;
        ASSERT_TRUE(m_db->update(error)) << utf8(error);
        const int notUpdated = lineOf("Upgrade execution time: Cache not updated.");
        ASSERT_GE(notUpdated, 0);
        // The position plus one proves that nothing is logged between the summary and the vacuum.
        EXPECT_EQ(lineOf("Update: Vacuuming the database..."), notUpdated + 1);
        EXPECT_EQ(lineOf("Update: Rebuilding the cache ..."), -1);
        EXPECT_EQ(scalar("SELECT count(*) FROM pg_class WHERE relname = 'cash_cache'"), "0");
    }
    // The rebuild reads the players and resets the watermarks from the hands.
    exec("CREATE TABLE IF NOT EXISTS player (id_player integer); CREATE TABLE IF NOT EXISTS "
         "cash_hand_player_statistics (id_hand integer); CREATE TABLE IF NOT EXISTS tourney_hand_player_statistics "
         "(id_hand integer)");
    {
        InjectedSteps steps;
        // Only the first step of this run asks for the rebuild. The steps from 400026 on leave the
        // flag alone, so this also shows that the request survives to the end of the chain.
        steps.set(400025, {}, true);
        storeVersion("400025");
        wxString error;
        ASSERT_TRUE(m_db->update(error)) << utf8(error);
        EXPECT_GE(lineOf("Update: Rebuilding the cache ..."), 0);
        EXPECT_GE(lineOf(" ms : Update Cache"), 0);
        EXPECT_EQ(scalar("SELECT count(*) FROM pg_class WHERE relname IN ('cash_cache', 'cash_custom_cache', "
                         "'tourney_cache', 'tourney_custom_cache')"),
                  "4");
        // The rebuild records the version of the cache functions under its own key, apart from the
        // schema version.
        EXPECT_EQ(scalar("SELECT setting_value FROM settings WHERE setting_name = 'dbversion-vn4-cachefuncs'"),
                  "400003");
        EXPECT_EQ(version(), "400030");
    }
}

TEST_F(PgMigrationDriver, CacheFailuresAreFailuresWithAReason)
{
    ScriptFolder scripts;
    scripts.write("functions.schema.postgres.sql", "SELECT 1;");
    scripts.write("index.cache.postgres.sql", "SELECT 1;");
    for (const char* name : {"update.cache.noop.postgres.sql", "update.cache.postgres.sql",
                              "update.cache.player.postgres.sql", "update.cache.playerrange.postgres.sql",
                              "update.cache.date.postgres.sql"})
        scripts.copyShipped(name);
    const std::string database = databaseName();
    {
        SCOPED_TRACE("second connection refused");
        InjectedSteps steps;
        // From here the server refuses new sessions of the database; the migrating one
        // stays connected.
        steps.setBody(400027, [&database](PostgresConnection& connection, bool& rebuild, wxString& error) {
            rebuild = true;
            const std::string refused = adminExec("ALTER DATABASE \"" + database + "\" ALLOW_CONNECTIONS false");
            EXPECT_EQ(refused, "");
            return connection.updateStepFrame("updateFrom400027", {}, 400028, error);
        });
        storeVersion("400027");
        wxString error;
        const bool updated = m_db->update(error);
        // Connections are allowed again straight after the update, before its outcome is judged,
        // so that the database does not stay closed to later sessions.
        EXPECT_EQ(adminExec("ALTER DATABASE \"" + database + "\" ALLOW_CONNECTIONS true"), "");
        EXPECT_FALSE(updated);
        // rfind with position 0 is a test for "starts with". The length check below then makes
        // sure that a reason follows the fixed text.
        EXPECT_EQ(utf8(error).rfind("Unable to connect to database for cache update.  Reason: ", 0), 0u)
            << utf8(error);
        EXPECT_GT(error.length(), wxString("Unable to connect to database for cache update.  Reason: ").length());
        // The steps were committed before the rebuild was tried, so the schema version is current
        // even though update() returned false.
        EXPECT_EQ(version(), "400030");
        EXPECT_TRUE(idle());
    }
    {
        SCOPED_TRACE("cache tables cannot be made");
        InjectedSteps steps;
        // A view where a cache table belongs: the cache cannot be dropped and made anew.
        steps.set(400027, {"CREATE VIEW cash_cache AS SELECT 1 AS id_player"}, true);
        storeVersion("400027");
        wxString error;
        EXPECT_FALSE(m_db->update(error));
        EXPECT_EQ(utf8(error).rfind("Unable to update cache.  Reason: ", 0), 0u) << utf8(error);
        EXPECT_TRUE(logged("Unable to update cache.  Reason: "));
        EXPECT_EQ(version(), "400030");
    }
}

TEST_F(PgMigrationDriver, NeverReportsAnOldDatabaseAsUpdated)
{
    // With only the program's own steps: either they bring the database to the current
    // version, or the update fails and says why.
    storeVersion("400001");
    wxString error;
    // No InjectedSteps here, and both outcomes are accepted. The test rules out only the mixed
    // ones: success with an old version, or a failure without a reason.
    if (m_db->update(error))
    {
        EXPECT_EQ(version(), "400030");
    }
    else
    {
        EXPECT_FALSE(error.empty());
        EXPECT_NE(version(), "400030");
    }
}

TEST_F(PgMigrationDriver, DatabaseNameWithADoubleQuoteIsReindexed)
{
    const std::string quoted = databaseName() + "_q\"x";
    std::string escaped = quoted;
    // SQL text needs the quote doubled, so a name ending in _q"x is written _q""x there. The
    // connection calls take the plain name.
    escaped.insert(escaped.find('"'), "\"");
    ASSERT_EQ(adminExec("CREATE DATABASE \"" + escaped + "\""), "");
    {
        PGconn* conn = PQconnectdb(conninfo(quoted).c_str());
        // Version 400030 means no step has to run, which leaves the reindexing, where the name
        // goes into a statement.
        PQclear(PQexec(conn, "CREATE TABLE settings (setting_name text, setting_value text);"
                             "CREATE TABLE t (a integer PRIMARY KEY);"
                             "INSERT INTO settings VALUES ('dbversion-vn4', '400030')"));
        PQfinish(conn);
    }
    PostgresConnection* db = open(quoted);
    wxString error;
    EXPECT_TRUE(db->update(error)) << utf8(error);
    EXPECT_FALSE(m_log->has("PostgresConnection (Error)", "REINDEX"));
    // Ends the session on the quoted database; the DROP below would be refused while it is
    // connected.
    m_connection = SmartPointer<Connection>();
    EXPECT_EQ(adminExec("DROP DATABASE \"" + escaped + "\""), "");
}
