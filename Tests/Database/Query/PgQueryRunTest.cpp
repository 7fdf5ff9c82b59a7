/*
 * Checks how a Query run is started, collected, cancelled and bounded on a PostgreSQL server.
 * execute waits for its result; executeBackground either uses a query thread or, with its last
 * argument true, sends directly without one, and such a run has to be collected before its rows
 * are read. The cancel tests take their own pointer to the QueryThread first, because the query
 * lets go of it, and then watch its state, the log and the server's activity view. The global row
 * limit is static and shared by the queries of the process, so the tests that change it put the
 * old value back.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "Core/Settings/Options.h"
#include "Core/Profiler.h"
#include "PgQueryFixture.h"

namespace
{
// One text column v of the statement.
wxString textQuery(const wxString& sql)
{
    // The statement has to name its result v, because the select field and the display column both
    // find it by that name.
    return rawDefinition(sql, "v:string", "<column title='V' value='v'/>");
}

// The first row's first display column after a collected or synchronous run.
std::string firstValue(Query& query)
{
    // Moves on by one row, so it belongs directly after a fresh run. The marker keeps a missing
    // row apart from an empty value.
    if (!query.next())
        return "<no row>";
    return utf8(query.getString(0));
}
} // namespace

class PgQueryRun : public PgQueryFixture
{
protected:
    bool serverRuns(const std::string& text)
    {
        // Leaves out the asking connection by its pid, since this very statement contains the text
        // and would find itself. The text goes into the LIKE pattern as it is: it must hold no
        // quote, and % and _ act as wildcards.
        return scalar("SELECT count(*) FROM pg_stat_activity WHERE state = 'active' AND query LIKE '%" + text +
                      "%' AND pid <> pg_backend_pid()") != "0";
    }
};

TEST_F(PgQueryRun, SynchronousRunsByNameAndOnAConnectionInsertTheirParametersUnchanged)
{
    // {1} stands inside quotes and {2} outside. The parameters go in as they are, so "a" and "7"
    // give 'a' || '-' || 7, which the server joins to a-7.
    Query query(textQuery("SELECT '{1}' || '-' || {2} AS v WHERE 1=1"));
    Array<wxString> parms;
    parms.add("a");
    parms.add("7");
    wxString error;
    ASSERT_TRUE(query.execute("Main", parms, QueryFilter(), error)) << utf8(error);
    EXPECT_EQ(firstValue(query), "a-7");

    ASSERT_TRUE(query.execute(connection(), parms, QueryFilter(), error)) << utf8(error);
    // Read before the rows are used up: at their end the result is released and the count falls to
    // 0.
    EXPECT_EQ(query.getRowCount(), 1);
    EXPECT_EQ(firstValue(query), "a-7");
    EXPECT_TRUE(logged("Query", "Executing SQL (Wait): SELECT 'a' || '-' || 7 AS v"));

    // A failing statement returns false with the server's text.
    Query broken(textQuery("SELECT no_such_column AS v WHERE 1=1"));
    EXPECT_FALSE(broken.execute("Main", Array<wxString>(), QueryFilter(), error));
    EXPECT_NE(utf8(error).find("no_such_column"), std::string::npos) << utf8(error);
}

TEST_F(PgQueryRun, TheBackgroundRunByNameEscapesItsParametersForTheLiteral)
{
    // Contains a backslash and quotes, the characters with a meaning inside E'...'. Inserted as
    // they are, they would change the text or end the literal early, and the remainder would be
    // read as SQL.
    const wxString hostile = "it's \\ '; DROP TABLE x; --";
    Query query(textQuery("SELECT E'{1}' AS v WHERE 1=1"));
    Array<wxString> parms;
    parms.add(hostile);
    query.executeBackground("Main", parms, QueryFilter(), false);
    wxString error;
    ASSERT_TRUE(collect(query, error)) << utf8(error);
    EXPECT_EQ(firstValue(query), utf8(hostile));
    // The query keeps copies of the parameters of its last run.
    EXPECT_EQ(utf8(query.getParms()[0]), utf8(hostile));
}

TEST_F(PgQueryRun, EveryBackgroundFormDeliversItsRows)
{
    struct Case
    {
        const char* name;
        bool onConnection;
        bool direct;
    } cases[] = {
        {"threaded, by name", false, false},
        {"threaded, on a connection", true, false},
        {"direct, by name", false, true},
        {"direct, on a connection", true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Query query(textQuery("SELECT g::text AS v FROM generate_series(1, 3) g WHERE 1=1"));
        if (c.onConnection)
            query.executeBackground(connection(), Array<wxString>(), QueryFilter(), c.direct);
        else
            query.executeBackground("Main", Array<wxString>(), c.direct);
        EXPECT_TRUE(query.isExecuting());
        wxString error;
        ASSERT_TRUE(collect(query, error)) << utf8(error);
        EXPECT_FALSE(query.isExecuting());
        EXPECT_EQ(query.getRowCount(), 3);
        std::string values;
        while (query.next())
            values += utf8(query.getString(0));
        // Joined without a separator, the rows 1, 2 and 3 give "123"; a missing, repeated or
        // reordered row changes the text.
        EXPECT_EQ(values, "123");
        // Collected: nothing runs any more, and the error text stays as it was.
        wxString untouched = "kept";
        // With no run pending the answer is true, the same as for a run just finished, so true
        // alone does not promise rows.
        EXPECT_TRUE(query.executeComplete(untouched));
        EXPECT_EQ(untouched, "kept");
    }
}

TEST_F(PgQueryRun, ExecuteCompleteNeverWaitsForAnotherThreadHoldingTheQuery)
{
    Query query(textQuery("SELECT 'x' AS v WHERE 1=1"));
    wxString error = "kept";
    EXPECT_TRUE(query.executeComplete(error)) << "before any run";
    EXPECT_EQ(error, "kept");

    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread holder([&]() {
        wxMutexLocker lock(QueryRunTestAccess(query).mutex());
        held = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    // Waits until the lock is really held; otherwise executeComplete below could take the mutex
    // first and return true.
    while (!held)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const double start = Profiler::time();
    // False means "not now". A call that waited for the mutex would never return, because release
    // is set only after it.
    EXPECT_FALSE(query.executeComplete(error));
    EXPECT_LT(Profiler::time() - start, 0.05);
    // The holder leaves its loop only on this flag, so it must be set before join. The checks
    // above are EXPECT, not ASSERT, for the same reason: leaving the test early would destroy a
    // thread still joinable, which ends the program.
    release = true;
    holder.join();
}

TEST_F(PgQueryRun, CancellingARunningStatementEndsItOnTheServer)
{
    // Sleeps far longer than the two seconds allowed for the cancel, so the statement cannot end
    // in time by itself.
    Query query(textQuery("SELECT pg_sleep(10)::text AS v WHERE 1=1"));
    query.setLogPrefix("[sleeper] ");
    query.executeBackground("Main", Array<wxString>(), QueryFilter(), false);
    // reset() drops the query's hold on the run, so the test needs its own pointer to watch the
    // thread afterwards.
    SmartPointer<Query::QueryThread> thread = QueryRunTestAccess(query).thread();
    ASSERT_TRUE(thread);
    // The reset has to wait until the server lists the statement as active; an earlier one would
    // cancel a run that had not got that far, and the server's part would go untested.
    ASSERT_TRUE(TestSupport::eventually([&]() { return thread->getRunState() == 40 && serverRuns("pg_sleep(10)"); }));

    const double start = Profiler::time();
    query.reset();
    ASSERT_TRUE(TestSupport::eventually([&]() { return thread->isDone(); }, std::chrono::milliseconds(2000)));
    EXPECT_LT(Profiler::time() - start, 0.1) << "the cancel reached the server at once";
    EXPECT_TRUE(logged("Query", "[sleeper] Query was canceled."));
    // This line belongs to a cancel sent to the server. The test of the waiting run below expects
    // it to be missing.
    EXPECT_TRUE(logged("Query", "Cancel: [sleeper]  ["));
    // The server's activity view follows the cancelled backend a moment later.
    EXPECT_TRUE(TestSupport::eventually([&]() { return !serverRuns("pg_sleep(10)"); },
                                        std::chrono::milliseconds(1000)));
    // The reset dropped the run: nothing is left to collect.
    wxString error;
    EXPECT_TRUE(query.executeComplete(error));
    EXPECT_FALSE(query.getResultSet());
}

TEST_F(PgQueryRun, ASecondRunCancelsTheFirstAndOnlyTheSecondIsCollected)
{
    // {1} is the answer and {2} the seconds to sleep. The first run would answer 1 after ten
    // seconds and the second answers 2 at once, so the value read tells which of them was
    // collected.
    Query query(textQuery("SELECT {1}::text AS v FROM (SELECT pg_sleep({2})) s WHERE 1=1"));
    Array<wxString> slow;
    slow.add("1");
    slow.add("10");
    query.executeBackground("Main", slow, QueryFilter(), false);
    SmartPointer<Query::QueryThread> first = QueryRunTestAccess(query).thread();
    // The first run has to be under way before the second starts, or there would be no running
    // statement to cancel.
    ASSERT_TRUE(TestSupport::eventually([&]() { return first->getRunState() == 40; }));

    Array<wxString> quick;
    quick.add("2");
    quick.add("0");
    // No reset in between: starting a new run is what cancels the old one.
    query.executeBackground("Main", quick, QueryFilter(), false);
    ASSERT_TRUE(TestSupport::eventually([&]() { return first->isDone(); }, std::chrono::milliseconds(2000)));
    EXPECT_TRUE(first->isCanceled());
    wxString error;
    ASSERT_TRUE(collect(query, error)) << utf8(error);
    EXPECT_EQ(firstValue(query), "2");
    EXPECT_TRUE(logged("Query", "Query was canceled."));
}

TEST_F(PgQueryRun, ReleasingARunningQueryCancelsItsRun)
{
    SmartPointer<Query::QueryThread> thread;
    {
        // The inner scope drops the test's only pointer to the query while the statement runs. The
        // thread pointer is declared outside, so the run can still be examined afterwards.
        SmartPointer<Query> query = new Query(textQuery("SELECT pg_sleep(10)::text AS v WHERE 1=1"));
        query->executeBackground("Main", Array<wxString>(), false);
        thread = QueryRunTestAccess(*query).thread();
        ASSERT_TRUE(TestSupport::eventually([&]() { return thread->getRunState() == 40; }));
    }
    ASSERT_TRUE(TestSupport::eventually([&]() { return thread->isDone(); }, std::chrono::milliseconds(2000)));
    EXPECT_TRUE(thread->isCanceled());
    EXPECT_TRUE(logged("Query", "Query was canceled."));
    EXPECT_TRUE(TestSupport::eventually([&]() { return !serverRuns("pg_sleep(10)"); }));
}

TEST_F(PgQueryRun, CancellingARunStillWaitingForAConnectionLogsNoServerCancel)
{
    // Every connection the manager may open to the database is in use: the run waits.
    Array<SmartPointer<Connection>> busy;
    for (int i = 0; i < ConnectionManager::busyLimit; ++i)
    {
        wxString error;
        SmartPointer<Connection> c = ConnectionManager::inst()->getConnection("Main", error, false);
        // A null answer is skipped. The array holds the connections obtained, and so keeps them in
        // use until release().
        if (c)
            busy.add(c);
    }
    Query query(textQuery("SELECT 'late' AS v WHERE 1=1"));
    query.setLogPrefix("[waiter] ");
    query.executeBackground("Main", Array<wxString>(), false);
    SmartPointer<Query::QueryThread> thread = QueryRunTestAccess(query).thread();
    ASSERT_TRUE(TestSupport::eventually([&]() { return thread->getRunState() == 20; }));
    // The pause gives the run time to go on if it could, so the check shows a lasting wait and not
    // a state it was just passing through.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_FALSE(thread->isDone()) << "still waiting for a connection";
    query.reset();
    // Freed only after the reset, so the run is already cancelled when a connection becomes
    // available.
    busy.release();
    ASSERT_TRUE(TestSupport::eventually([&]() { return thread->isDone(); }));
    EXPECT_TRUE(logged("Query", "[waiter] Query was canceled."));
    // The statement never reached the server, so there is nothing to cancel there.
    EXPECT_FALSE(logged("Query", "Cancel: [waiter]"));
}

TEST_F(PgQueryRun, RowLimitsFollowTheMemoryAndTheSetting)
{
    // Put back at the end. An ASSERT in between could leave the test before that, so the checks
    // here are EXPECT.
    const int32_t saved = Query::sm_globalRowLimit;
    // Without a usable setting the limit is 25000 rows per GB, but not below 50000: 3 GB gives
    // 75000, 16 GB gives 400000, and 1 GB is raised from 25000 to 50000. A positive setting wins
    // over the memory, so 1000 holds even with 16 GB. Empty, zero, negative and non-numeric
    // settings fall back to the memory.
    struct Case
    {
        const char* setting;
        int memory;
        int32_t limit;
        const char* line;
    } cases[] = {
        {"", 1, 50000, "Memory: 1GB, Row Limit: 50000"},
        {"", 2, 50000, "Memory: 2GB, Row Limit: 50000"},
        {"", 3, 75000, "Memory: 3GB, Row Limit: 75000"},
        {"", 16, 400000, "Memory: 16GB, Row Limit: 400000"},
        {"1000", 16, 1000, "Config Override: Memory: 16GB, Row Limit: 1000"},
        {"0", 4, 100000, "Memory: 4GB, Row Limit: 100000"},
        {"-5", 4, 100000, "Memory: 4GB, Row Limit: 100000"},
        {"lots", 4, 100000, "Memory: 4GB, Row Limit: 100000"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        Options::setString("Query", "RowLimit", c.setting);
        Query::setQueryLimits(c.memory);
        EXPECT_EQ(Query::sm_globalRowLimit, c.limit);
        EXPECT_TRUE(logged("Query", c.line));
    }

    // With the global limit at a known 50000, the large choice reads 500000 and the default one
    // 50000.
    Query::sm_globalRowLimit = 50000;
    Query large(textQuery("SELECT 'x' AS v WHERE 1=1"));
    large.setRowLimit(Query::ROW_LIMIT_LARGE);
    EXPECT_EQ(QueryRunTestAccess(large).rowLimit(), 500000);
    Query plain(textQuery("SELECT 'x' AS v WHERE 1=1"));
    plain.setRowLimit(Query::ROW_LIMIT_DEFAULT);
    EXPECT_EQ(QueryRunTestAccess(plain).rowLimit(), 50000);
    Query::sm_globalRowLimit = saved;
}

TEST_F(PgQueryRun, ARowLimitBoundsTheRowsDeliveredNotTheRowsFetched)
{
    const int32_t saved = Query::sm_globalRowLimit;
    // The limit has to be in force while the query is built. The old value goes back before the
    // run, which is still held to 50000 rows.
    Query::sm_globalRowLimit = 50000;
    Query query(rawDefinition("SELECT g AS n FROM generate_series(1, 70000) g WHERE 1=1", "n:int",
                              "<column title='N' value='n'/>"));
    Query::sm_globalRowLimit = saved;
    EXPECT_EQ(query.getRowCount(), 0) << "no result yet";
    wxString error;
    ASSERT_TRUE(query.execute("Main", Array<wxString>(), QueryFilter(), error)) << utf8(error);
    EXPECT_EQ(query.getRowCount(), 50000);
    // The result itself keeps the 20000 rows beyond the limit; next() and the query's own count
    // stop before them.
    EXPECT_EQ(query.getResultSet()->getRowCount(), 70000);
    int rows = 0;
    while (query.next())
        ++rows;
    EXPECT_EQ(rows, 50000);
    EXPECT_EQ(query.getRowCount(), 0) << "the end of the rows released the result";
}

namespace
{
// Rewrites the statement's literal 'a', counting its calls.
class LiteralEditor : public Query::SqlEdit
{
public:
    wxString edit(wxString sql) override
    {
        ++calls;
        return wxReplace(sql, "'a'", "'edited'");
    }
    // Atomic because a threaded run calls edit on the query thread while the test reads the count
    // on its own.
    std::atomic<int> calls{0};
};
} // namespace

TEST_F(PgQueryRun, AnEditorRewritesTheStatementOfEveryRunForm)
{
    SmartPointer<LiteralEditor> editor = new LiteralEditor();
    Query query(textQuery("SELECT 'a' AS v WHERE 1=1"));
    query.setSqlEditor(editor);
    wxString error;
    ASSERT_TRUE(query.execute("Main", Array<wxString>(), QueryFilter(), error)) << utf8(error);
    EXPECT_EQ(firstValue(query), "edited");
    query.executeBackground("Main", Array<wxString>(), false);
    ASSERT_TRUE(collect(query, error)) << utf8(error);
    EXPECT_EQ(firstValue(query), "edited") << "on the query thread";
    query.executeBackground(connection(), Array<wxString>(), QueryFilter(), true);
    ASSERT_TRUE(collect(query, error)) << utf8(error);
    EXPECT_EQ(firstValue(query), "edited") << "sent directly";
    // The count is needed besides the values: an edited text kept from the first run would also
    // read "edited", but without a call for each of the three runs.
    EXPECT_EQ(editor->calls.load(), 3);
}

TEST_F(PgQueryRun, TheDirectRunByNameNeverWaitsForABusyDatabase)
{
    Array<SmartPointer<Connection>> busy;
    for (int i = 0; i < ConnectionManager::busyLimit; ++i)
    {
        wxString error;
        SmartPointer<Connection> c = ConnectionManager::inst()->getConnection("Main", error, false);
        if (c)
            busy.add(c);
    }
    Query query(textQuery("SELECT 'direct' AS v WHERE 1=1"));
    query.executeBackground("Main", Array<wxString>(), true);
    wxString error;
    const double start = Profiler::time();
    // Polled twice, because a poll that finds no free connection must leave the run pending. There
    // is no thread that could wait instead, so waiting here would block the caller.
    EXPECT_FALSE(query.executeComplete(error));
    EXPECT_FALSE(query.executeComplete(error));
    EXPECT_LT(Profiler::time() - start, 0.5) << "each poll returns at once";
    EXPECT_TRUE(query.isExecuting());
    // Once connections are free, the same pending run gets one and completes without being started
    // again.
    busy.release();
    ASSERT_TRUE(collect(query, error)) << utf8(error);
    EXPECT_EQ(firstValue(query), "direct");
}
