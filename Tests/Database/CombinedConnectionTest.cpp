// One connection over several databases: how the merge reads a statement, and, against
// three real databases of the test server reached through the connection manager, the
// GROUP BY merge with 64-bit totals, the ".ignoreErrs" marker, cancellation, the
// asynchronous forms and the failures of connect.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include "Core/Settings/Options.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Database/CombinedConnection.h"
#include "Database/CombinedResultSet.h"
#include "Database/ConnectionManager.h"
#include "Database/LogCapture.h"
#include "Support/PgFixture.h"
#include "Support/TestSupport.h"

namespace
{
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

wxString joined(const Array<wxString>& items)
{
    wxString out;
    for (int i = 0; i < items.getCount(); ++i)
        out << (i ? "|" : "") << items[i];
    return out;
}

// Every row of the set as "a,b,c" texts, read from the start.
std::vector<std::string> rowsOf(ResultSet& rs, int columns)
{
    std::vector<std::string> out;
    rs.restart();
    while (rs.next())
    {
        std::string row;
        for (int c = 0; c < columns; ++c)
            row += (c ? "," : "") + utf8(rs.getString(c));
        out.push_back(row);
    }
    return out;
}

using Clock = std::chrono::steady_clock;

long long msSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}
}

// Reading the statement ------------------------------------------------------------------------

TEST(CombinedQueryReading, SelectListAndGroupByAsTheMergeSeesThem)
{
    struct Case
    {
        const char* query;
        const char* select;
        const char* groupBy;
    } cases[] = {
        {"SELECT player, sum(hands) FROM results GROUP BY player ORDER BY player", "player|sum(hands)", "player"},
        {"select p, count(*) from t group by p", "p|count(*)", "p"},
        // A quoted alias is cut where a comma ends the expression...
        {"SELECT p as \"Player\", sum(x) FROM t GROUP BY p", "p|sum(x)", "p"},
        // ...but not before FROM, nor with upper-case AS.
        {"SELECT sum(x), p as \"Player\" FROM t GROUP BY p", "sum(x)|p as \"Player\"", "p"},
        {"SELECT p AS \"Player\", sum(x) FROM t GROUP BY p", "p AS \"Player\"|sum(x)", "p"},
        {"SELECT * FROM t", "*", ""},
        {"WITH w AS (SELECT 1) SELECT p, q FROM w GROUP BY p", "WITH w AS (SELECT 1)  p|q", "p"},
        {"SELECT p, sum(x) FROM t GROUP BY p LIMIT 5", "p|sum(x)", "p LIMIT 5"},
        {"SELECT p, q, sum(x) FROM t GROUP BY p, q HAVING sum(x) > 1", "p|q|sum(x)", "p|q"},
        {"SELECT f(a, b), 'x, y', c FROM t", "f(a, b)|'x, y'|c", ""},
        {"SELECT if[a, b, c], d FROM t GROUP BY d", "if(a, b, c)|d", "d"},
        {"SELECT p, (SELECT max(y) FROM u) FROM t GROUP BY p", "p|(SELECT max(y) FROM u)", "p"},
        {"SELECT a.p, b.q FROM a JOIN b ON a.id = b.id GROUP BY a.p", "a.p|b.q", "a.p"},
        {"SELECT p FROM a UNION SELECT q FROM b", "p", ""},
        {"insert into t values (1)", "", ""},
    };
    for (const Case& c : cases)
    {
        Array<wxString> select;
        Array<wxString> groupBy;
        CombinedResultSet::parseQuery(c.query, select, groupBy);
        EXPECT_EQ(utf8(joined(select)), c.select) << c.query;
        EXPECT_EQ(utf8(joined(groupBy)), c.groupBy) << c.query;
    }
}

TEST(CombinedQueryReading, SetWithoutMembersIsEmpty)
{
    CombinedResultSet rs("SELECT a FROM t", Array<SmartPointer<ResultSet>>());
    EXPECT_EQ(rs.getRowCount(), 0);
    EXPECT_EQ(rs.getColumnCount(), 0);
    EXPECT_EQ(rs.getColumnName(0), "");
    EXPECT_EQ(rs.getColumnType(0), ResultSet::typeString);
    EXPECT_EQ(rs.getRowsAffected(), -1);
    EXPECT_FALSE(rs.next());
    EXPECT_EQ(rs.getString(0), "");
    EXPECT_EQ(rs.getInt(0), 0);
}

// Three real databases ---------------------------------------------------------------------------

namespace
{
// The test server's databases behind the configured names Alpha, Beta and Gamma.
std::string g_beta;
std::string g_gamma;

bool runOn(const std::string& database, const std::string& sql, std::string* error = nullptr)
{
    PGconn* c = PQconnectdb(PgFixture::conninfo(database).c_str());
    bool ok = PQstatus(c) == CONNECTION_OK;
    if (ok)
    {
        PGresult* r = PQexec(c, sql.c_str());
        ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        if (!ok && error)
            *error = PQresultErrorMessage(r);
        PQclear(r);
    }
    else if (error)
        *error = PQerrorMessage(c);
    PQfinish(c);
    return ok;
}

std::string scalarOn(const std::string& database, const std::string& sql)
{
    PGconn* c = PQconnectdb(PgFixture::conninfo(database).c_str());
    std::string out;
    PGresult* r = PQexec(c, sql.c_str());
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0)
        out = PQgetvalue(r, 0, 0);
    PQclear(r);
    PQfinish(c);
    return out;
}

// A combined connection whose member "Refused" never comes: the manager gave up.
class RefusingCombined : public CombinedConnection
{
protected:
    SmartPointer<Connection> getMemberConnection(const wxString& name, wxString& error) override
    {
        if (name == "Refused")
        {
            error = reason;
            return SmartPointer<Connection>();
        }
        return CombinedConnection::getMemberConnection(name, error);
    }

public:
    wxString reason;
};
}

class PgCombined : public PgFixture
{
public:
    static void SetUpTestSuite()
    {
        PgFixture::SetUpTestSuite();
        if (databaseName().empty())
            return;
        g_beta = databaseName() + "_b";
        g_gamma = databaseName() + "_c";
        std::string error;
        for (const std::string& db : {g_beta, g_gamma})
        {
            if (!runOn("postgres", "CREATE DATABASE \"" + db + "\" ENCODING 'UTF8' TEMPLATE template0", &error))
                ADD_FAILURE() << "cannot create " << db << ": " << error;
        }
        const char* schema = "CREATE TABLE results (player text, hands integer, won numeric(12,2), site text);"
                             "CREATE TABLE marks (n integer);";
        // x is in every database, with per-database sums of hands above 2^31 in Alpha.
        const std::string alpha = std::string(schema) +
                                  "INSERT INTO results VALUES ('x', 1500000000, 1.50, 'A'), ('y', 2, 0.25, 'A'),"
                                  "('x', 1500000000, 0.00, 'A');"
                                  "CREATE TABLE extras (v integer); INSERT INTO extras VALUES (1);";
        const std::string beta = std::string(schema) +
                                 "INSERT INTO results VALUES ('z', 5, 1.00, 'B'), ('x', 1500000000, 2.25, 'B');";
        const std::string gamma = std::string(schema) +
                                  "INSERT INTO results VALUES ('x', 1500000000, 0.00, 'C'), ('w', 1, 3.10, 'C');"
                                  "CREATE TABLE extras (v integer); INSERT INTO extras VALUES (3);";
        if (!runOn(databaseName(), alpha, &error) || !runOn(g_beta, beta, &error) || !runOn(g_gamma, gamma, &error))
            ADD_FAILURE() << "cannot fill the databases: " << error;
    }

    static void TearDownTestSuite()
    {
        if (!g_beta.empty())
        {
            ConnectionManager::inst()->clearConnections(true);
            for (const std::string& db : {g_beta, g_gamma})
                runOn("postgres", "DROP DATABASE IF EXISTS \"" + db + "\" WITH (FORCE)");
        }
        PgFixture::TearDownTestSuite();
    }

protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Options::setUserDirectory(m_settings.path());
        writeEntries();
        for (const std::string& db : {databaseName(), g_beta, g_gamma})
            ASSERT_TRUE(runOn(db, "DELETE FROM marks"));
    }

    void TearDown() override
    {
        Options::setUserDirectory(wxString());
        PgFixture::TearDown();
    }

    // The three entries in the settings file of the current user folder.
    static void writeEntries()
    {
        const char* names[] = {"Alpha", "Beta", "Gamma"};
        const std::string databases[] = {databaseName(), g_beta, g_gamma};
        for (int i = 0; i < 3; ++i)
        {
            DatabaseOptions::name(i, names[i]);
            DatabaseOptions::type(i, "postgres");
            DatabaseOptions::postgresDatabase(i, wxString::FromUTF8(databases[i]));
            DatabaseOptions::postgresServer(i, wxString::FromUTF8(host()));
            DatabaseOptions::postgresPort(i, port());
            DatabaseOptions::postgresUser(i, wxString::FromUTF8(user()));
            DatabaseOptions::postgresPassword(i, wxString::FromUTF8(password()));
        }
    }

    SmartPointer<Connection> combined(const wxString& list)
    {
        wxString error;
        SmartPointer<Connection> c = ConnectionManager::inst()->getConnection(list, error, true);
        EXPECT_TRUE(c) << utf8(error);
        EXPECT_TRUE(c.cast<CombinedConnection>());
        return c;
    }

    int marks(const std::string& database) { return std::stoi(scalarOn(database, "SELECT count(*) FROM marks")); }

    TestSupport::TempDir m_settings;
};

TEST_F(PgCombined, ManagerHandsOutOneConnectionOverEveryListedDatabase)
{
    SmartPointer<Connection> c = combined("Alpha\n\nBeta\nGamma\n");
    ASSERT_TRUE(c);
    SmartPointer<CombinedConnection> cc = c.cast<CombinedConnection>();
    EXPECT_EQ(cc->getMemberCount(), 3);
    EXPECT_FALSE(cc->ignoresErrors());
    EXPECT_EQ(c->version(), 1000);
    EXPECT_EQ(c->fix("SELECT if[a, b, c]"), "SELECT if[a, b, c]");
    // The members are unshared connections of the pool.
    EXPECT_TRUE(ConnectionManager::inst()->hasConnectionTo("Beta"));

    wxString error;
    EXPECT_TRUE(c->analyze(error)) << error;
    EXPECT_TRUE(c->vacuum(error)) << error;
    EXPECT_FALSE(c->isAsync());
}

TEST_F(PgCombined, GroupByMergesRowsOfEqualKeysWith64BitTotals)
{
    LogCapture log;
    writeEntries();
    SmartPointer<Connection> c = combined("Alpha\nBeta\nGamma");
    ASSERT_TRUE(c);
    wxString error;
    const wxString sql = "SELECT player, sum(hands) as \"Hands\", sum(won), max(site) FROM results "
                         "GROUP BY player ORDER BY player";
    SmartPointer<ResultSet> rs = c->execute(sql, error, nullptr);
    ASSERT_TRUE(rs) << error;

    // First-met order of the keys; x summed over all three databases (6,000,000,000 does
    // not fit 32 bits, nor do Alpha's own 3,000,000,000); decimals with four places; the
    // text column from the last database that had x.
    EXPECT_EQ(rowsOf(*rs, 4), (std::vector<std::string>{"x,6000000000,3.7500,C", "y,2,0.25,A", "z,5,1.00,B",
                                                         "w,1,3.10,C"}));
    rs->restart();
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getBigInt(1), "6000000000");
    EXPECT_NEAR(rs->getDouble(2), 3.75, 1e-9);
    EXPECT_EQ(rs->getColumnCount(), 4);
    EXPECT_EQ(rs->getColumnName(0), "player");
    EXPECT_EQ(rs->getColumnName(1), "Hands");
    EXPECT_EQ(rs->getColumnType(1), ResultSet::typeBigInt);
    EXPECT_EQ(rs->getColumnType(2), ResultSet::typeDouble);
    EXPECT_EQ(rs->getRowsAffected(), -1);

    // Keys outside ASCII merge too.
    rs = c->execute(wxString::FromUTF8("SELECT upper('zoë'), count(*) FROM results GROUP BY upper('zoë')"), error,
                    nullptr);
    ASSERT_TRUE(rs) << error;
    EXPECT_EQ(rowsOf(*rs, 2), (std::vector<std::string>{"ZOË,7"}));

    // The statement rewrites the same way for every member: logged once.
    int logged = 0;
    for (const std::string& text : log.texts("CombinedConnection"))
        logged += text == "Executing query: " + utf8(sql);
    EXPECT_EQ(logged, 1);
}

TEST_F(PgCombined, WithoutGroupByMemberRowsFollowEachOther)
{
    SmartPointer<Connection> c = combined("Alpha\nBeta\nGamma");
    ASSERT_TRUE(c);
    wxString error;
    SmartPointer<ResultSet> rs = c->execute("SELECT player, site FROM results ORDER BY player, won", error, nullptr);
    ASSERT_TRUE(rs) << error;
    EXPECT_EQ(rowsOf(*rs, 2), (std::vector<std::string>{"x,A", "x,A", "y,A", "x,B", "z,B", "w,C", "x,C"}));
}

TEST_F(PgCombined, FirstFailingMemberEndsTheStatementWithoutTheMarker)
{
    // Ghost is configured nowhere: its member is the manager's null connection.
    SmartPointer<Connection> c = combined("Alpha\nGhost\nGamma");
    ASSERT_TRUE(c);
    EXPECT_EQ(c.cast<CombinedConnection>()->getMemberCount(), 3);
    wxString error;
    EXPECT_FALSE(c->execute("INSERT INTO marks VALUES (1)", error, nullptr));
    EXPECT_EQ(error, "Unable to connect to database: Ghost");
    EXPECT_EQ(marks(databaseName()), 1);
    EXPECT_EQ(marks(g_gamma), 0);

    // A run-time failure of one member, likewise.
    c = combined("Alpha\nBeta\nGamma");
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->execute("SELECT v FROM extras", error, nullptr));
    EXPECT_NE(error.Find("extras"), wxNOT_FOUND) << error;
}

TEST_F(PgCombined, IgnoreErrorsMarkerMergesTheMembersThatAnswered)
{
    SmartPointer<Connection> c = combined("Alpha\nGhost\n.ignoreErrs\nGamma");
    ASSERT_TRUE(c);
    EXPECT_TRUE(c.cast<CombinedConnection>()->ignoresErrors());
    EXPECT_EQ(c.cast<CombinedConnection>()->getMemberCount(), 3);
    wxString error;
    SmartPointer<ResultSet> rs = c->execute("SELECT player, sum(hands) FROM results GROUP BY player ORDER BY player",
                                            error, nullptr);
    ASSERT_TRUE(rs) << error;
    EXPECT_EQ(rowsOf(*rs, 2), (std::vector<std::string>{"x,4500000000", "y,2", "w,1"}));

    // Beta has no table extras: the other two answer.
    c = combined(".ignoreErrs\nAlpha\nBeta\nGamma");
    ASSERT_TRUE(c);
    rs = c->execute("SELECT v FROM extras ORDER BY v", error, nullptr);
    ASSERT_TRUE(rs) << error;
    EXPECT_EQ(rowsOf(*rs, 1), (std::vector<std::string>{"1", "3"}));

    // When every member fails, the text is the last one's.
    rs = c->execute("SELECT current_database()::integer", error, nullptr);
    EXPECT_FALSE(rs);
    EXPECT_NE(error.Find(wxString::FromUTF8(g_gamma)), wxNOT_FOUND) << error;
    EXPECT_EQ(error.Find(wxString::FromUTF8(g_beta)), wxNOT_FOUND) << error;
}

TEST_F(PgCombined, CancelStopsTheRunningMemberAndTheRest)
{
    SmartPointer<Connection> c = combined("Alpha\nBeta\nGamma");
    ASSERT_TRUE(c);
    std::thread canceller([c] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        wxString error;
        EXPECT_TRUE(c->cancel(error)) << error;
    });
    const Clock::time_point start = Clock::now();
    wxString error;
    SmartPointer<ResultSet> rs = c->execute("INSERT INTO marks SELECT 1 FROM pg_sleep(0.8)", error, nullptr);
    const long long took = msSince(start);
    canceller.join();

    EXPECT_FALSE(rs);
    EXPECT_LT(took, 2400);
    EXPECT_EQ(marks(databaseName()), 0);
    EXPECT_EQ(marks(g_beta), 0);
    EXPECT_EQ(marks(g_gamma), 0);

    // The next statement starts with the flag cleared.
    rs = c->execute("INSERT INTO marks VALUES (2)", error, nullptr);
    EXPECT_TRUE(rs) << error;
    EXPECT_EQ(marks(databaseName()) + marks(g_beta) + marks(g_gamma), 3);
}

TEST_F(PgCombined, AsynchronousStartIsCollectedIntoOneMergedResult)
{
    SmartPointer<Connection> c = combined("Alpha\nBeta\nGamma");
    ASSERT_TRUE(c);
    const wxString sql = "SELECT player, sum(hands) FROM results GROUP BY player ORDER BY player";
    c->executeNoResults(sql);
    EXPECT_TRUE(c->isAsync());

    SmartPointer<ResultSet> result;
    bool done = false;
    wxString error;
    for (int i = 0; i < 1000 && !done; ++i)
        ASSERT_TRUE(c->checkResults(done, error, result, true)) << error;
    ASSERT_TRUE(done);
    ASSERT_TRUE(result);
    EXPECT_EQ(rowsOf(*result, 2), (std::vector<std::string>{"x,6000000000", "y,2", "z,5", "w,1"}));

    // The form without a result just waits for every member.
    c->executeAsync("INSERT INTO marks VALUES (4)");
    done = false;
    for (int i = 0; i < 1000 && !done; ++i)
        ASSERT_TRUE(c->checkResults(done, error, true)) << error;
    EXPECT_TRUE(done);
    EXPECT_FALSE(c->isAsync());
    EXPECT_EQ(marks(databaseName()) + marks(g_beta) + marks(g_gamma), 3);
}

TEST_F(PgCombined, CopyDataGoesToEveryMember)
{
    SmartPointer<Connection> c = combined("Alpha\nBeta\nGamma");
    ASSERT_TRUE(c);
    wxString error;
    ConnectionErrorInfo info;
    EXPECT_TRUE(c->executeCopy("COPY marks (n) FROM STDIN", "5\n6\n", error, &info)) << error;
    EXPECT_EQ(marks(databaseName()), 2);
    EXPECT_EQ(marks(g_beta), 2);
    EXPECT_EQ(marks(g_gamma), 2);
}

TEST_F(PgCombined, ListWithoutDatabasesConnectsButRunsNothing)
{
    SmartPointer<Connection> c = combined(".ignoreErrs\n\n");
    ASSERT_TRUE(c);
    EXPECT_EQ(c.cast<CombinedConnection>()->getMemberCount(), 0);
    wxString error;
    EXPECT_FALSE(c->execute("SELECT 1", error, nullptr));

    bool done = false;
    EXPECT_TRUE(c->checkResults(done, error, true));
    EXPECT_TRUE(done);
    SmartPointer<ResultSet> result;
    done = false;
    EXPECT_TRUE(c->checkResults(done, error, result, true));
    EXPECT_TRUE(done);
    EXPECT_TRUE(c->vacuum(error));
    EXPECT_TRUE(c->cancel(error));
}

TEST_F(PgCombined, ConnectWithoutAMemberKeepsTheEarlierMembers)
{
    RefusingCombined c;
    wxString error;
    ASSERT_TRUE(c.connect("Alpha\nGamma", error)) << error;
    EXPECT_EQ(c.getMemberCount(), 2);

    c.reason = "gave up waiting";
    EXPECT_FALSE(c.connect("Beta\nRefused\nGamma", error));
    EXPECT_EQ(error, "Unable to connect to database: Refused; Reason: gave up waiting");
    c.reason.clear();
    EXPECT_FALSE(c.connect("Refused", error));
    EXPECT_EQ(error, "Unable to connect to database: Refused");
    EXPECT_EQ(c.getMemberCount(), 2);

    // reconnect asks for the members of the last successful list again.
    ASSERT_TRUE(c.reconnect(error)) << error;
    EXPECT_EQ(c.getMemberCount(), 2);
    SmartPointer<ResultSet> rs = c.execute("SELECT count(*) FROM results", error, nullptr);
    ASSERT_TRUE(rs) << error;
    EXPECT_EQ(rowsOf(*rs, 1), (std::vector<std::string>{"3", "2"}));

    c.disconnect();
    EXPECT_EQ(c.getMemberCount(), 0);
}
