// Running statements on PostgreSQL: failures and their texts, the error record,
// cancellation from another thread, recovery of lost connections, and the asynchronous
// forms with checkResults.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include "Database/LogCapture.h"
#include "Database/PostgresConnection.h"
#include "Database/PostgresHooks.h"
#include "Support/PgFixture.h"

namespace
{
// The log capture is searched with std::string while the driver's texts are wxString. The returned
// string copies the bytes, so it outlives the temporary buffer that utf8_str() gives.
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

using Clock = std::chrono::steady_clock;

// Time comes from the steady clock, so an adjusted wall clock cannot disturb the limits. The cast
// cuts fractions off: 1.9 ms counts as 1.
long long msSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Reaches the handle behind the driver's back, to put it in states a caller cannot.
class RawAccess : public PostgresConnection
{
public:
    // PQsendQuery returns 1 as soon as the command is on its way, without waiting for results. The
    // call goes straight to libpq, so drainRaw has to collect what comes back.
    bool sendRaw(const char* sql) { return PQsendQuery(m_conn, sql) == 1; }
    void drainRaw()
    {
        // libpq counts a command as finished when PQgetResult returns null, and refuses a new one
        // before that. Each result on the way belongs to the caller and is cleared.
        while (PGresult* r = PQgetResult(m_conn))
            PQclear(r);
    }
};

// Installs the local-server and pool hooks for one test and counts their calls.
class RecoveryHooks
{
public:
    // Both lambdas hold this, so the object must stay where it is for as long as the hooks are
    // installed. The setters hand back the previous hooks, which the destructor needs.
    RecoveryHooks()
    {
        m_oldStart = PostgresHooks::setStartService([this](wxString& error) {
            // Counted before onStart runs, so a start that reports failure counts as well.
            ++starts;
            // onStart is looked up at the time of the call, so a test can assign it after
            // construction. Left empty, the hook reports a successful start although nothing was
            // done.
            if (onStart)
                return onStart(error);
            return true;
        });
        m_oldReset = PostgresHooks::setResetConnections([this] {
            ++resets;
            if (onReset)
                onReset();
        });
    }
    // Putting the old hooks back here also covers a test that an ASSERT ends early; otherwise
    // later tests would call into a destroyed object.
    ~RecoveryHooks()
    {
        PostgresHooks::setStartService(m_oldStart);
        PostgresHooks::setResetConnections(m_oldReset);
    }

    std::function<bool(wxString&)> onStart;
    std::function<void()> onReset;
    int starts = 0;
    int resets = 0;

private:
    PostgresHooks::StartServiceFn m_oldStart;
    PostgresHooks::ResetConnectionsFn m_oldReset;
};
}

// Two sessions work side by side: m_db is the connection under test, while exec, scalar and conn()
// use the fixture's own. The second one survives when m_db's backend is ended, and it sees rows of
// m_db after they are committed.
class PgExecute : public PgFixture
{
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        // A skip or fatal failure in the base SetUp leaves just that function, so it has to be
        // asked for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("DROP TABLE IF EXISTS items");
        exec("CREATE TABLE items (id integer PRIMARY KEY, name text)");
        open(m_db, user(), password());
    }

    // A failed ASSERT returns from this helper alone and the caller runs on. Called from SetUp,
    // the recorded fatal failure still keeps the test body from running.
    void open(PostgresConnection& db, const std::string& role, const std::string& rolePassword)
    {
        wxString error;
        ASSERT_TRUE(db.connect(wxString::FromUTF8(databaseName()), wxString::FromUTF8(host()), port(),
                               wxString::FromUTF8(role), wxString::FromUTF8(rolePassword), error))
            << error;
    }

    // Counted from the fixture's session, so rows of a transaction that m_db has open or has lost
    // do not appear.
    int count() { return std::stoi(scalar("SELECT count(*) FROM items")); }

    // Ends the server process of db from the fixture's own session and waits until it is
    // gone.
    void terminateBackend(PostgresConnection& db)
    {
        // Read anew on each call, because a connection that was reset has a different server
        // process.
        const int pid = PQbackendPID(db.handle());
        // The "t" says that the signal was sent, not that the process has ended, hence the loop
        // below.
        ASSERT_EQ(scalar("SELECT pg_terminate_backend(" + std::to_string(pid) + ")"), "t");
        // 300 rounds with 10 ms pauses give the server at least three seconds before the test
        // fails.
        for (int i = 0; i < 300; ++i)
        {
            if (scalar("SELECT count(*) FROM pg_stat_activity WHERE pid = " + std::to_string(pid)) == "0")
                return;
            usleep(10000);
        }
        FAIL() << "backend " << pid << " still running";
    }

    // Expected text after a loss that could not be hidden from the caller. It fits m_db and the
    // role's connection alike, since open() connects both to the same database.
    wxString lostText() const { return "Fatal Error: Connection Lost to Database: " + wxString::FromUTF8(databaseName()); }

    RawAccess m_db;
};

// Failures and their texts -----------------------------------------------------------------

TEST_F(PgExecute, FailedStatementsGiveOneLineTexts)
{
    LogCapture log;
    wxString error;

    EXPECT_FALSE(m_db.execute("", error, nullptr));
    EXPECT_EQ(error, "Error: Unable to execute query: ; Reason: ");

    EXPECT_FALSE(m_db.execute("SELEC 1", error, nullptr));
    // The two blanks after "ERROR:" belong to libpq's message format, and the comparison needs
    // them. The wording after them assumes a server with English messages.
    EXPECT_TRUE(error.StartsWith("Error: Unable to execute query: SELEC 1; Reason: ERROR:  syntax error")) << error;
    // PostgreSQL adds lines that point at the position of a syntax error, so the driver has to
    // bring the message down to one line.
    EXPECT_EQ(error.Find('\n'), wxNOT_FOUND);
    EXPECT_TRUE(log.has("PostgresConnection (Error)", utf8(error)));

    // A success empties a stale text.
    error = "stale";
    SmartPointer<ResultSet> rs = m_db.execute("SELECT 5", error, nullptr);
    ASSERT_TRUE(rs);
    EXPECT_EQ(error, "");
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getInt(0), 5);
}

TEST_F(PgExecute, DuplicateKeyIsReturnedButNotLogged)
{
    exec("INSERT INTO items VALUES (1, 'a')");
    LogCapture log;
    wxString error;
    ConnectionErrorInfo info;
    // An old value is put in first, so the empty text expected below proves that the record was
    // cleared.
    info.text = "old";
    EXPECT_FALSE(m_db.execute("INSERT INTO items VALUES (1, 'b')", error, &info));
    EXPECT_TRUE(error.StartsWith("Error: Unable to execute query: INSERT INTO items VALUES (1, 'b'); Reason: ERROR:  "
                                 "duplicate key value"))
        << error;
    // Outside a COPY the failure names no line, so nothing is classified.
    EXPECT_EQ(info.kind, 0);
    EXPECT_EQ(info.line, -1);
    EXPECT_EQ(info.text, "");
    EXPECT_TRUE(log.texts("PostgresConnection (Error)").empty());
}

TEST_F(PgExecute, ErrorRecordOfCopyFailures)
{
    // The record is filled from the server's error fields; COPY data shows where the line
    // number comes from. A digit in the table's name must not be read as the line.
    exec("DROP TABLE IF EXISTS t2");
    exec("CREATE TABLE t2 (id integer PRIMARY KEY)");
    struct Case
    {
        const char* sql;
        int kind;
        int line;
    };
    const Case cases[] = {
        {"COPY t2 FROM STDIN", 2, 7},
        {"SELECT 'x'::integer", 0, -1},
    };
    for (const Case& c : cases)
    {
        PGresult* r = PQexec(conn(), c.sql);
        // PGRES_COPY_IN means the server is waiting for rows. This result carries no error yet;
        // the one that does comes from PQgetResult after the data has been ended.
        if (PQresultStatus(r) == PGRES_COPY_IN)
        {
            PQclear(r);
            const char data[] = "1\n2\n3\n4\n5\n6\nseven\n8\n";
            // The array holds 21 bytes with its closing NUL, and 20 are sent. The NUL would
            // otherwise arrive as part of the data.
            PQputCopyData(conn(), data, int(sizeof data - 1));
            // A null message ends the data normally. A text here would make the server abort the
            // COPY for that reason instead of the bad row.
            PQputCopyEnd(conn(), nullptr);
            r = PQgetResult(conn());
        }
        ConnectionErrorInfo info;
        // The error fields live in the result, so they are read before PQclear.
        PostgresConnection::getErrorInfo(r, &info);
        EXPECT_EQ(info.kind, c.kind) << c.sql;
        EXPECT_EQ(info.line, c.line) << c.sql;
        PQclear(r);
        // The connection must be read down to null before the next case can use it.
        while (PGresult* rest = PQgetResult(conn()))
            PQclear(rest);
    }

    ConnectionErrorInfo none;
    none.kind = 5;
    // Without a result the record still goes back to its defaults: the 5 set above becomes 0. With
    // no record either, the next call just has to return.
    PostgresConnection::getErrorInfo(nullptr, &none);
    EXPECT_EQ(none.kind, 0);
    EXPECT_EQ(none.line, -1);
    PostgresConnection::getErrorInfo(nullptr, nullptr);
}

// Cancellation -----------------------------------------------------------------------------

TEST_F(PgExecute, CancelFromAnotherThreadEndsALongStatement)
{
    LogCapture log;
    std::atomic<bool> started{false};
    // A plain variable is enough: the canceller writes it and this thread reads it after join(),
    // which puts the two in order.
    Clock::time_point cancelledAt;
    std::thread canceller([&] {
        while (!started)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Wait until the statement is running on the server.
        for (int i = 0; i < 500; ++i)
        {
            // The watcher opens a connection of its own, because a libpq connection must not be
            // used by two threads at once and m_db is busy in execute.
            PGconn* watch = PQconnectdb(conninfo().c_str());
            PGresult* r = PQexec(watch, ("SELECT count(*) FROM pg_stat_activity WHERE pid = " +
                                         std::to_string(PQbackendPID(m_db.handle())) +
                                         " AND query LIKE 'SELECT pg_sleep%'")
                                            .c_str());
            // The pid picks m_db's session and the LIKE its sleeping statement. If it is not seen
            // within 500 rounds, the cancel is sent anyway and the checks below decide.
            const bool running = std::string(PQgetvalue(r, 0, 0)) == "1";
            PQclear(r);
            PQfinish(watch);
            if (running)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Taken before the request, so the one-second limit covers both sending the cancel and
        // execute returning.
        cancelledAt = Clock::now();
        wxString error;
        EXPECT_TRUE(m_db.cancel(error)) << error;
    });

    started = true;
    const Clock::time_point start = Clock::now();
    wxString error = "stale";
    SmartPointer<ResultSet> rs = m_db.execute("SELECT pg_sleep(30)", error, nullptr);
    const Clock::time_point returned = Clock::now();
    // The join has to come before cancelledAt is read, and before the locals that the thread uses
    // go away.
    canceller.join();

    EXPECT_FALSE(rs);
    EXPECT_EQ(error, "") << "a cancelled statement reports no error text";
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(returned - cancelledAt).count(), 1000);
    // Far below the 30 seconds of the sleep, so a statement that simply ran to its end cannot
    // pass.
    EXPECT_LT(msSince(start), 10000);
    EXPECT_TRUE(log.has("PostgresConnection (Error)", "Warning: Canceled query; Reason: ERROR:  canceling statement"));
    EXPECT_TRUE(m_db.isCancelled());

    // The connection goes on, and a new statement clears the flag.
    rs = m_db.execute("SELECT 1", error, nullptr);
    EXPECT_TRUE(rs) << error;
    EXPECT_FALSE(m_db.isCancelled());
}

TEST_F(PgExecute, CancelRequestOnAnIdleConnectionReturnsQuickly)
{
    // PQgetCancel makes a separate object with what a cancel needs; it belongs to the caller and
    // is freed below.
    PGcancel* request = PQgetCancel(m_db.handle());
    ASSERT_NE(request, nullptr);
    char buffer[256] = {};
    const Clock::time_point start = Clock::now();
    // Like libpq's PQcancel, 1 means the request was delivered, not that something was cancelled.
    // On failure the buffer holds the reason, which is printed here.
    EXPECT_EQ(PostgresConnection::PQcancelNoBlock(request, buffer, sizeof buffer), 1) << buffer;
    EXPECT_LT(msSince(start), 1500);
    PQfreeCancel(request);
    wxString error;
    EXPECT_TRUE(m_db.execute("SELECT 1", error, nullptr)) << error;
}

// Lost connections -------------------------------------------------------------------------

TEST_F(PgExecute, LostConnectionIsResetAndTheStatementRepeated)
{
    RecoveryHooks hooks;
    LogCapture log;
    wxString error;
    // A prepared statement lives in one server session. It is made here to show that the driver
    // drops its own record of the name when that session is replaced.
    ASSERT_TRUE(m_db.prepare("one", "PREPARE one AS SELECT 1", error)) << error;
    EXPECT_TRUE(m_db.isPrepared("one"));
    const int firstPid = PQbackendPID(m_db.handle());

    terminateBackend(m_db);
    // RETURNING yields a row, so the test sees that the caller gets the result of the repeated
    // statement and not just a success.
    SmartPointer<ResultSet> rs = m_db.execute("INSERT INTO items VALUES (1, 'after reset') RETURNING id", error, nullptr);
    ASSERT_TRUE(rs) << error;
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getInt(0), 1);
    EXPECT_EQ(count(), 1) << "the statement ran once";
    EXPECT_NE(PQbackendPID(m_db.handle()), firstPid);
    EXPECT_TRUE(log.has("PostgresConnection", "Connection lost, attempting to reset"));
    // The server forgot the prepared statement with the old session.
    EXPECT_FALSE(m_db.isPrepared("one"));
    // A plain reset was enough, so the hook that starts a server must not be reached.
    EXPECT_EQ(hooks.starts, 0);
}

TEST_F(PgExecute, LostConnectionInsideATransactionFailsTheStatement)
{
    RecoveryHooks hooks;
    LogCapture log;
    wxString error;
    ASSERT_TRUE(m_db.execute(m_db.begin(), error, nullptr)) << error;
    ASSERT_TRUE(m_db.execute("INSERT INTO items VALUES (1, 'in transaction')", error, nullptr)) << error;

    terminateBackend(m_db);
    // Repeated on the new session, this INSERT would run without the lost BEGIN and be stored
    // alone. The driver therefore has to fail it, even though it can reconnect.
    EXPECT_FALSE(m_db.execute("INSERT INTO items VALUES (2, 'would be autocommitted')", error, nullptr));
    EXPECT_EQ(error, lostText());
    EXPECT_TRUE(log.has("PostgresConnection (Error)", utf8(lostText())));
    // Neither row is stored: the first went with the transaction, the second never ran.
    EXPECT_EQ(count(), 0);

    // The connection itself was recovered for the statements that follow.
    SmartPointer<ResultSet> rs = m_db.execute("SELECT 1", error, nullptr);
    EXPECT_TRUE(rs) << error;
}

// Stands in for an unreachable server without stopping it: the role loses LOGIN and its backend is
// ended, so a reset is refused while the fixture's session keeps working.
class PgExecuteRole : public PgExecute
{
protected:
    void SetUp() override
    {
        PgExecute::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The process id separates parallel test runs and the counter separates tests within one
        // process, so no two share a role.
        static int counter = 0;
        m_role = "vn_lost_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
        // The quote and the backslash test how connection values are escaped. For counter 1 the
        // password is pw'\1, written as pw\'\\1 inside the E'' literal below.
        m_rolePassword = "pw'\\" + std::to_string(counter);
        exec("CREATE ROLE " + m_role + " LOGIN PASSWORD E'" + "pw\\'\\\\" + std::to_string(counter) + "'");
        exec("GRANT ALL ON items TO " + m_role);
        open(m_roleDb, m_role, m_rolePassword);
    }
    void TearDown() override
    {
        m_roleDb.disconnect();
        // TearDown also runs after a SetUp that stopped early, when no role was made. The order
        // matters: PostgreSQL refuses to drop a role that still holds privileges, so REVOKE comes
        // first.
        if (!m_role.empty())
        {
            exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = '" + m_role + "'");
            exec("REVOKE ALL ON items FROM " + m_role);
            exec("DROP ROLE IF EXISTS " + m_role);
        }
        // Comes last, because the exec calls above need the fixture's session.
        PgExecute::TearDown();
    }

    // Affects new logins; a session that is already open goes on. The tests therefore also end the
    // backend, after forbidding the login, so that no reset can slip in between.
    void login(bool allowed) { exec("ALTER ROLE " + m_role + (allowed ? " LOGIN" : " NOLOGIN")); }

    std::string m_role;
    std::string m_rolePassword;
    RawAccess m_roleDb;
};

TEST_F(PgExecuteRole, FailedResetCallsTheRestartHookAndRecovers)
{
    RecoveryHooks hooks;
    // Plays the restart: the first reset fails on NOLOGIN, then this hook allows logins again and
    // the driver's next attempt succeeds.
    hooks.onStart = [this](wxString&) {
        login(true);
        return true;
    };
    LogCapture log;
    login(false);
    terminateBackend(m_roleDb);

    wxString error;
    SmartPointer<ResultSet> rs = m_roleDb.execute("INSERT INTO items VALUES (3, 'restarted') RETURNING id", error, nullptr);
    ASSERT_TRUE(rs) << error;
    EXPECT_EQ(hooks.starts, 1);
    EXPECT_EQ(hooks.resets, 1);
    EXPECT_EQ(count(), 1);
    const auto lines = log.texts("PostgresConnection");
    // Gives the index of the first captured line that begins with the text, or -1, so that the
    // order of two messages can be compared.
    const auto at = [&](const std::string& text) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) == 0)
                return int(i);
        return -1;
    };
    const int reset = at("Connection lost, attempting to reset");
    const int restart = at("Resetting database connections");
    ASSERT_GE(reset, 0);
    ASSERT_GE(restart, 0);
    EXPECT_LT(reset, restart);
    // A server that came back must not stay listed as unresponsive for this role.
    EXPECT_FALSE(PostgresConnection::isServerUnresponsive(wxString::FromUTF8(host()), port(),
                                                          wxString::FromUTF8(m_role),
                                                          wxString::FromUTF8(m_rolePassword)));
}

TEST_F(PgExecuteRole, RestartThatCannotStartTheServerFailsTheStatement)
{
    RecoveryHooks hooks;
    // The hook's own error text ends up in the log, while the caller gets the general text about
    // the lost connection.
    hooks.onStart = [](wxString& error) {
        error = "no local server installed";
        return false;
    };
    LogCapture log;
    login(false);
    terminateBackend(m_roleDb);

    wxString error;
    EXPECT_FALSE(m_roleDb.execute("SELECT 1", error, nullptr));
    EXPECT_EQ(error, lostText());
    // One start attempt and no pool reset: the other connections are left alone when this one
    // could not be recovered.
    EXPECT_EQ(hooks.starts, 1);
    EXPECT_EQ(hooks.resets, 0);
    EXPECT_TRUE(log.has("PostgresConnection", "Attempt to restart PostgreSQL failed: no local server installed"));
}

TEST_F(PgExecuteRole, ServerThatStaysUnreachableIsRegistered)
{
    // No onStart is set, so the start is reported as successful while the role still cannot log
    // in. This is what separates the case from a failed start.
    RecoveryHooks hooks;
    LogCapture log;
    login(false);
    terminateBackend(m_roleDb);

    wxString error;
    EXPECT_FALSE(m_roleDb.execute("SELECT 1", error, nullptr));
    EXPECT_EQ(error, lostText());
    EXPECT_EQ(hooks.starts, 1);
    EXPECT_EQ(hooks.resets, 0);
    EXPECT_TRUE(log.has("PostgresConnection", "Fatal Error: Postgres server is unresponsive"));
    EXPECT_TRUE(PostgresConnection::isServerUnresponsive(wxString::FromUTF8(host()), port(),
                                                         wxString::FromUTF8(m_role),
                                                         wxString::FromUTF8(m_rolePassword)));
    // The role's password is kept out of the log.
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find(m_rolePassword), std::string::npos) << line;
}

// Asynchronous statements ------------------------------------------------------------------

TEST_F(PgExecute, CheckResultsPollsAndWaits)
{
    // Not waiting: the first call finds the statement busy and leaves its results.
    m_db.executeNoResults("SELECT pg_sleep(0.3); INSERT INTO items VALUES (1, 'polled')");
    EXPECT_TRUE(m_db.isAsync());
    bool done = false;
    wxString error;
    // True means that nothing has failed so far; whether the statement has finished is told by
    // done alone.
    EXPECT_TRUE(m_db.checkResults(done, error, false));
    EXPECT_FALSE(done);
    int polls = 0;
    // The limit makes a statement that never finishes fail the test after about ten seconds
    // instead of hanging it.
    while (!done && polls < 10000)
    {
        ASSERT_TRUE(m_db.checkResults(done, error, false)) << error;
        ++polls;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(done);
    EXPECT_FALSE(m_db.isAsync());
    // The INSERT is the second statement of the text, so done must not be set after the result of
    // pg_sleep.
    EXPECT_EQ(count(), 1);

    // Waiting: one call blocks until every result is in.
    m_db.executeAsync("SELECT pg_sleep(0.2); INSERT INTO items VALUES (2, 'waited')");
    // Reset by hand, so that the true left from the polling part cannot pass for the new answer.
    done = false;
    EXPECT_TRUE(m_db.checkResults(done, error, true)) << error;
    EXPECT_TRUE(done);
    EXPECT_FALSE(m_db.isAsync());
    EXPECT_EQ(count(), 2);
}

TEST_F(PgExecute, CheckResultsReportsAFailedStatement)
{
    exec("INSERT INTO items VALUES (1, 'a')");
    const wxString sql = "INSERT INTO items VALUES (1, 'again')";
    // executeNoResults returns nothing, so the duplicate key can reach the caller through
    // checkResults alone.
    m_db.executeNoResults(sql);
    bool done = false;
    wxString error;
    EXPECT_FALSE(m_db.checkResults(done, error, true));
    EXPECT_TRUE(error.StartsWith("Error: Unable to execute query: " + sql + "; Reason: ERROR:  duplicate key")) << error;
    // The pending state stays for the caller to drain.
    EXPECT_TRUE(m_db.isAsync());
    done = false;
    // The second call finds no further failure: the error is reported once, and this call ends the
    // pending state.
    EXPECT_TRUE(m_db.checkResults(done, error, true));
    EXPECT_TRUE(done);
    EXPECT_FALSE(m_db.isAsync());
}

TEST_F(PgExecute, CheckResultsDeliversTheFirstResultSet)
{
    m_db.executeNoResults("SELECT 7 AS first; SELECT 8 AS second");
    bool done = false;
    wxString error;
    SmartPointer<ResultSet> rows;
    ASSERT_TRUE(m_db.checkResults(done, error, rows, true)) << error;
    EXPECT_TRUE(done);
    ASSERT_TRUE(rows);
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->getInt(0), 7);
    EXPECT_FALSE(m_db.isAsync()) << "the results after the first are discarded";
    // A further statement shows that the unread second result, the 8, neither blocks the
    // connection nor turns up here.
    SmartPointer<ResultSet> next = m_db.execute("SELECT 9");
    ASSERT_TRUE(next && next->next());
    EXPECT_EQ(next->getInt(0), 9);
}

TEST_F(PgExecute, NewStatementFinishesThePendingOne)
{
    m_db.executeNoResults("SELECT pg_sleep(0.2); INSERT INTO items VALUES (1, 'first')");
    wxString error;
    // The count of 1 shows that execute waited for the pending text to finish, since its INSERT
    // comes after the sleep.
    SmartPointer<ResultSet> rs = m_db.execute("SELECT count(*) FROM items", error, nullptr);
    ASSERT_TRUE(rs && rs->next()) << error;
    EXPECT_EQ(rs->getInt(0), 1);
    EXPECT_FALSE(m_db.isAsync());
}

TEST_F(PgExecute, StatementThatCouldNotBeSentIsReported)
{
    LogCapture log;
    // A command libpq still has in progress makes it refuse the next one.
    ASSERT_TRUE(m_db.sendRaw("SELECT pg_sleep(0.1)"));
    m_db.executeNoResults("INSERT INTO items VALUES (1, 'refused')");
    // Nothing was sent, yet the connection counts as pending, so that a caller who goes on to
    // checkResults learns of the failure.
    EXPECT_TRUE(m_db.isAsync());
    bool done = false;
    wxString error;
    EXPECT_FALSE(m_db.checkResults(done, error, true));
    // Unlike a statement that failed on the server, this one leaves no results to drain, so a
    // single call both reports and finishes it.
    EXPECT_TRUE(done);
    EXPECT_TRUE(error.StartsWith("Error: Unable to execute query: INSERT INTO items VALUES (1, 'refused'); Reason: "))
        << error;
    EXPECT_NE(error.Find("another command is already in progress"), wxNOT_FOUND) << error;
    EXPECT_FALSE(m_db.isAsync());
    // The raw command is still open in libpq and is drained after the checks, since the refusal
    // depended on it.
    m_db.drainRaw();
    EXPECT_EQ(count(), 0);
}

TEST_F(PgExecute, BoundedWaitCancelsAndFreesTheConnection)
{
    LogCapture log;
    m_db.executeNoResults("SELECT pg_sleep(30)");
    const Clock::time_point start = Clock::now();
    // The next asynchronous statement waits five seconds, cancels the first and must
    // still be sent.
    m_db.executeNoResults("SELECT 42");
    const long long waited = msSince(start);
    // The lower limit leaves 100 ms of tolerance under the five seconds; the upper one stays far
    // below the 30 seconds of the sleep.
    EXPECT_GE(waited, 4900);
    EXPECT_LT(waited, 9000);
    EXPECT_TRUE(log.has("PostgresConnection (Error)", "Warning: Canceled query; Reason: "));

    bool done = false;
    wxString error;
    SmartPointer<ResultSet> rows;
    ASSERT_TRUE(m_db.checkResults(done, error, rows, true)) << error;
    ASSERT_TRUE(rows);
    ASSERT_TRUE(rows->next());
    // The 42 proves that the rows belong to the second statement and not to the cancelled one.
    EXPECT_EQ(rows->getInt(0), 42);
}

TEST_F(PgExecute, LostAsynchronousStatementIsSentAgainAfterTheReset)
{
    RecoveryHooks hooks;
    LogCapture log;
    // The sleep holds the INSERT back until the backend is ended. Statements sent in one text form
    // one transaction, so the lost attempt stores nothing and the repeat cannot hit a duplicate
    // key.
    m_db.executeNoResults("SELECT pg_sleep(0.5); INSERT INTO items VALUES (1, 'resent')");
    terminateBackend(m_db);
    bool done = false;
    wxString error;
    EXPECT_TRUE(m_db.checkResults(done, error, true)) << error;
    EXPECT_TRUE(done);
    EXPECT_EQ(count(), 1) << "the statement ran on the new session";
    EXPECT_TRUE(log.has("PostgresConnection", "Connection lost, attempting to reset"));
}

TEST_F(PgExecute, LostAsynchronousStatementInsideATransactionFails)
{
    RecoveryHooks hooks;
    wxString error;
    ASSERT_TRUE(m_db.execute("BEGIN", error, nullptr)) << error;
    m_db.executeNoResults("SELECT pg_sleep(0.5); INSERT INTO items VALUES (1, 'lost')");
    terminateBackend(m_db);
    bool done = false;
    EXPECT_FALSE(m_db.checkResults(done, error, true));
    // With BEGIN lost, sending the text again would store the row outside its transaction, so
    // checkResults gives the loss text instead.
    EXPECT_EQ(error, lostText());
    done = false;
    // The loss is reported once; the next call finds nothing pending and succeeds.
    EXPECT_TRUE(m_db.checkResults(done, error, true));
    EXPECT_TRUE(done);
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(m_db.execute("SELECT 1", error, nullptr)) << error;
}
