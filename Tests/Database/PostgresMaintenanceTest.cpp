// Housekeeping of a PostgreSQL database (vacuum, analyze, reindex, cluster) and the
// operations that describe a connection.
#include <climits>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include "Core/Settings/Options.h"
#include "Database/LogCapture.h"
#include "Database/PostgresConnection.h"
#include "Support/PgFixture.h"
#include "Support/TestSupport.h"

// Checks the housekeeping and descriptive calls of PostgresConnection by what they return, what
// they log and what they change on the server. The first two tests need no server. The others
// build on PgMaintenance, whose SetUp empties the public schema and then opens m_db, the
// connection under test. The cluster tests create tables through the fixture, capture the log
// around the call, and compare each table's file before and after to see whether it was really
// rewritten.
TEST(PostgresNeedsUpdate, BelowTheCurrentSchemaVersionOnly)
{
    PostgresConnection db;
    const struct
    {
        // 400029 is the highest version here that still asks for an update and 400030 the first
        // that does not, so the table has to move along with the schema version. INT_MAX covers a
        // database newer than the program, which must not ask for an update either.
        int version;
        bool needed;
    } cases[] = {{0, true}, {400001, true}, {400027, true}, {400028, true}, {400029, true}, {400030, false}, {INT_MAX, false}};
    for (const auto& c : cases)
        EXPECT_EQ(db.needsUpdate(c.version), c.needed) << c.version;
}

TEST(PostgresDescription, ClosedConnection)
{
    PostgresConnection db;
    EXPECT_EQ(db.version(), 0);
    EXPECT_EQ(db.size(), "error");
    EXPECT_EQ(db.getDatabaseName(), "");
    LogCapture log;
    wxString error;
    EXPECT_FALSE(db.vacuum(error));
    EXPECT_EQ(error, "Invalid PostgreSQL connection object");
    // The closing line is written whether or not the statement ran.
    EXPECT_EQ(log.texts("PostgresConnection"), (std::vector<std::string>{"Beginning vacuum.", "Vacuum complete."}));
}

class PgMaintenance : public PgFixture
{
protected:
    // The drop loop takes ordinary tables and views alone, and quote_ident lets it find names such
    // as MixedCase, which the server would otherwise fold to lower case. Leftovers would add
    // progress lines and break the exact counts in the cluster tests.
    void SetUp() override
    {
        PgFixture::SetUp();
        // A skip or a fatal failure inside the base SetUp returns from that function alone, so it
        // has to be checked here before the connection is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Every test starts with an empty public schema (its catalogue id must stay).
        exec("DO $$ DECLARE r record; BEGIN "
             "FOR r IN SELECT c.relname, c.relkind FROM pg_class c WHERE c.relnamespace = 2200 AND c.relkind IN ('r', 'v') LOOP "
             "EXECUTE CASE r.relkind WHEN 'v' THEN 'DROP VIEW ' ELSE 'DROP TABLE ' END || quote_ident(r.relname) || ' CASCADE'; "
             "END LOOP; END $$");
        wxString error;
        ASSERT_TRUE(m_db.connect(databaseName(), host(), port(), user(), password(), error)) << error;
    }

    // A table with an index it has been clustered on, so that a plain CLUSTER of it works.
    void clusteredTable(const std::string& name)
    {
        // The quotes keep upper-case letters. They are added without escaping, so the name itself
        // must not contain a double quote.
        const std::string quoted = "\"" + name + "\"";
        exec("CREATE TABLE " + quoted + " (id integer, v text)");
        exec("INSERT INTO " + quoted + " SELECT g, 'x' FROM generate_series(1, 20) g");
        exec("CREATE INDEX \"" + name + "_id\" ON " + quoted + " (id)");
        exec("CLUSTER " + quoted + " USING \"" + name + "_id\"");
    }

    // The file of a table changes each time CLUSTER rewrites it.
    std::string fileOf(const std::string& name)
    {
        // The name is compared as a string literal, so it is given unquoted and in its exact case,
        // and must not contain an apostrophe.
        return scalar("SELECT relfilenode FROM pg_class WHERE relnamespace = 2200 AND relname = '" + name + "'");
    }

    // Keeps the order of the lines, which the progress test relies on. Searching backwards from
    // position 0 can match nowhere but at the start of a line, so this is a plain prefix test.
    static std::vector<std::string> startingWith(const std::vector<std::string>& lines, const std::string& prefix)
    {
        std::vector<std::string> out;
        for (const std::string& line : lines)
        {
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        }
        return out;
    }

    PostgresConnection m_db;
};

TEST_F(PgMaintenance, HousekeepingRunsBetweenItsLogLines)
{
    struct Case
    {
        const char* name;
        // The three methods share one signature, so a member pointer lets a single loop drive them
        // all.
        bool (PostgresConnection::*run)(wxString&);
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"vacuum", &PostgresConnection::vacuum, "Beginning vacuum.", "Vacuum complete."},
        {"analyze", &PostgresConnection::analyze, "Beginning analyze.", "Analyze complete."},
        {"reindex", &PostgresConnection::reindex, "Beginning reindexing.", "Reindex complete."},
    };
    // The primary key gives the reindex run an index to rebuild.
    exec("CREATE TABLE kept (id integer PRIMARY KEY)");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps the lines of the previous one out of the exact
        // comparison below.
        LogCapture log;
        wxString error;
        EXPECT_TRUE((m_db.*c.run)(error)) << error;
        EXPECT_EQ(log.texts("PostgresConnection"), (std::vector<std::string>{c.before, c.after}));
        EXPECT_TRUE(log.texts("PostgresConnection (Error)").empty());
    }
}

TEST_F(PgMaintenance, FailedHousekeepingReturnsTheStatementsError)
{
    wxString error;
    // The server refuses VACUUM inside a transaction, so an open one on the same session makes the
    // statement fail reliably.
    ASSERT_TRUE(m_db.execute("BEGIN;", error, nullptr)) << error;
    LogCapture log;
    EXPECT_FALSE(m_db.vacuum(error));
    // The first semicolon belongs to the statement itself, the second separates it from the
    // reason.
    EXPECT_TRUE(error.StartsWith("Error: Unable to execute query: VACUUM ANALYZE;; Reason: ERROR:  VACUUM cannot run "
                                 "inside a transaction block"))
        << error;
    EXPECT_EQ(log.texts("PostgresConnection"), (std::vector<std::string>{"Beginning vacuum.", "Vacuum complete."}));
    // The failed VACUUM leaves the transaction aborted, and the session accepts no normal
    // statement until it is rolled back.
    m_db.execute("ROLLBACK;");
}

TEST_F(PgMaintenance, ClusterLeavesCachesLookupsAndSettingsAlone)
{
    for (const char* table : {"cash_cache", "lookup_sites", "settings", "cash_hand_summary"})
        clusteredTable(table);
    // Read after clusteredTable, because its own CLUSTER already gives the table a new file.
    const std::string before = fileOf("cash_hand_summary");
    const std::string cacheBefore = fileOf("cash_cache");

    LogCapture log;
    wxString error;
    EXPECT_TRUE(m_db.cluster(error)) << error;
    // The exact list also proves that no progress line was written for the other three tables.
    // With one table left to cluster, the only figure is 0.
    EXPECT_EQ(log.texts("PostgresConnection"),
              (std::vector<std::string>{"Beginning analyze.", "Analyze complete.",
                                        "Clustering table: cash_hand_summary (0 complete)"}));
    EXPECT_TRUE(log.texts("PostgresConnection (Error)").empty());
    EXPECT_NE(fileOf("cash_hand_summary"), before);
    EXPECT_EQ(fileOf("cash_cache"), cacheBefore);
}

TEST_F(PgMaintenance, ClusterShowsProgressOverEveryKeptTable)
{
    // A name that needs quoting is clustered as well.
    const std::vector<std::string> tables = {"alpha", "MixedCase", "gamma", "delta"};
    // Runs parallel to tables: files[i] is the file of tables[i] before the call.
    std::vector<std::string> files;
    for (const std::string& table : tables)
    {
        clusteredTable(table);
        files.push_back(fileOf(table));
    }

    LogCapture log;
    wxString error;
    EXPECT_TRUE(m_db.cluster(error)) << error;
    const std::vector<std::string> progress = startingWith(log.texts("PostgresConnection"), "Clustering table: ");
    ASSERT_EQ(progress.size(), 4u);
    const std::regex line(R"(Clustering table: (\w+) \((\d+) complete\))");
    std::vector<std::string> names;
    for (size_t i = 0; i < progress.size(); ++i)
    {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(progress[i], m, line)) << progress[i];
        names.push_back(m[1]);
        // The figure is the percentage finished before the table named on the line is started.
        // Four tables therefore give 0, 25, 50 and 75, and 100 does not appear.
        EXPECT_EQ(m[2], std::to_string(i * 25));
    }
    // The order in which the tables are clustered is not part of the test. Sorting by character
    // code puts the capital M before the lower-case names.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"MixedCase", "alpha", "delta", "gamma"}));
    EXPECT_TRUE(log.texts("PostgresConnection (Error)").empty());
    for (size_t i = 0; i < tables.size(); ++i)
        EXPECT_NE(fileOf(tables[i]), files[i]) << tables[i];
}

TEST_F(PgMaintenance, ClusterOfATableThatCannotBeClusteredIsOnlyLogged)
{
    // This table has no index marked by an earlier CLUSTER, and a view cannot be clustered at all.
    // Both are still attempted, giving two progress lines and two errors, while the call as a
    // whole returns true.
    exec("CREATE TABLE never_clustered (id integer)");
    exec("CREATE VIEW a_view AS SELECT 1 AS one");
    LogCapture log;
    wxString error;
    EXPECT_TRUE(m_db.cluster(error)) << error;
    EXPECT_EQ(startingWith(log.texts("PostgresConnection"), "Clustering table: ").size(), 2u);
    EXPECT_EQ(log.texts("PostgresConnection (Error)").size(), 2u);
}

TEST_F(PgMaintenance, ClusterOfAnEmptySchemaClustersTheWholeDatabase)
{
    // SetUp has dropped every table and view, so there is nothing to list and the call takes its
    // other path, with a closing line of its own.
    LogCapture log;
    wxString error;
    EXPECT_TRUE(m_db.cluster(error)) << error;
    EXPECT_EQ(log.texts("PostgresConnection"),
              (std::vector<std::string>{"Beginning analyze.", "Analyze complete.", "Beginning cluster of everything.",
                                        "Cluster complete."}));
}

TEST_F(PgMaintenance, DescriptionOfAnOpenConnection)
{
    EXPECT_EQ(m_db.version(), PQserverVersion(conn()));
    // libpq writes version 15.4 as 150004, so this asks for a server of major version 15 or later.
    EXPECT_GE(m_db.version(), 150000);
    const std::string size = m_db.size().utf8_string();
    EXPECT_TRUE(std::regex_match(size, std::regex(R"(\d+ (bytes|kB|MB))"))) << size;
    EXPECT_EQ(m_db.getDatabaseName(), wxString(databaseName()));
}

TEST_F(PgMaintenance, DatabaseNameOfAnEntryIsTheEntrysName)
{
    // Options are pointed at a temporary directory so that the entry made here stays out of the
    // user's own settings.
    TestSupport::TempDir dir;
    Options::setUserDirectory(dir.path());
    Options::setString("Database", "DB1.Name", "My Tracker");
    Options::setString("Database", "DB1.Type", "postgres");
    Options::setString("Database", "DB1.Postgres.Database", databaseName());
    Options::setString("Database", "DB1.Postgres.Server", host());
    Options::setString("Database", "DB1.Postgres.Port", wxString::Format("%d", port()));
    Options::setString("Database", "DB1.Postgres.User", user());
    Options::setString("Database", "DB1.Postgres.Password", password());
    PostgresConnection byEntry;
    wxString error;
    const bool opened = byEntry.connect("My Tracker", error);
    // Done before the assertion, which leaves the test when it fails and would let later tests run
    // with this test's directory.
    Options::setUserDirectory(wxString());
    ASSERT_TRUE(opened) << error;
    EXPECT_EQ(byEntry.getDatabaseName(), "My Tracker");
}

TEST_F(PgMaintenance, NamesWithQuotesReachTheServerIntact)
{
    // A database whose name holds both kinds of quote.
    const std::string name = "vnt_q'uo\"te_" + std::to_string(::getpid());
    std::string quoted = name;
    // Inside a quoted SQL identifier a double quote is written twice, so uo"te becomes uo""te. The
    // search goes on at + 2, past both quotes; from at + 1 it would find the same quote again and
    // never end.
    for (size_t at = quoted.find('"'); at != std::string::npos; at = quoted.find('"', at + 2))
        quoted.insert(at, "\"");
    // A session cannot drop the database it is connected to, so creating and dropping go through
    // the postgres database.
    PGconn* admin = PQconnectdb(conninfo("postgres").c_str());
    ASSERT_EQ(PQstatus(admin), CONNECTION_OK);
    PQclear(PQexec(admin, ("CREATE DATABASE \"" + quoted + "\"").c_str()));

    {
        // The scope ends the life of this connection before the database is dropped below.
        PostgresConnection odd;
        wxString error;
        ASSERT_TRUE(odd.connect(wxString::FromUTF8(name), host(), port(), user(), password(), error)) << error;
        EXPECT_NE(odd.size(), "error");
        LogCapture log;
        EXPECT_TRUE(odd.reindex(error)) << error;
        EXPECT_TRUE(log.texts("PostgresConnection (Error)").empty());
    }

    PGresult* dropped = PQexec(admin, ("DROP DATABASE \"" + quoted + "\" WITH (FORCE)").c_str());
    EXPECT_EQ(PQresultStatus(dropped), PGRES_COMMAND_OK) << PQresultErrorMessage(dropped);
    PQclear(dropped);
    PQfinish(admin);
}
