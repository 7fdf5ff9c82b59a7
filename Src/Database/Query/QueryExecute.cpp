/*
 * Runs a query's statement and hands its result to the row walk. prepareStatement builds the SQL
 * from the template, filters and parameters. From there it is executed at once on the caller's
 * thread, given to a QueryThread in the thread pool, or sent asynchronously on a connection.
 * Background runs are collected by polling executeComplete, which moves the connection, result and
 * error into the query. The query thread reaches back into its owner only through useFromThread,
 * so a cancelled or replaced run cannot touch the query. Columns that call add-on apps get their
 * values in a full extra walk over the rows before the caller's own walk.
 */
#include <exception>

#include <wx/utils.h>

#include "Core/Exception.h"
#include "Core/Log.h"
#include "Core/Profiler.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Database/Query/Query.h"
#include "Database/Query/QueryInternal.h"

using namespace QueryInternal;

namespace
{
const char* const kComponent = "Query";

// The requester name is passed on only by the waiting call; without waiting it has no effect.
SmartPointer<Connection> obtainConnection(const wxString& database, wxString& error, bool wait,
                                          const wxString& requester, bool share)
{
    ConnectionManager* manager = ConnectionManager::inst();
    if (wait)
        return manager->getConnectionWait(database, error, requester, share);
    return manager->getConnection(database, error, share);
}
} // namespace

// ---- accessors -----------------------------------------------------------------------------

wxString Query::getReport() const
{
    wxMutexLocker lock(m_mutex);
    return m_report;
}

// The result is a fresh array filled under the lock, so a caller or query thread can use it while
// the query goes on to another run.
Array<wxString> Query::getParms() const
{
    wxMutexLocker lock(m_mutex);
    Array<wxString> copy;
    for (const wxString& parm : m_parms)
        copy.add(parm);
    return copy;
}

QueryFilter Query::getFilters() const
{
    wxMutexLocker lock(m_mutex);
    return m_filters;
}

// A run on a query thread keeps its connection inside the thread, so it shows up here only after
// executeComplete has taken it over.
SmartPointer<Connection> Query::getConnection() const
{
    wxMutexLocker lock(m_mutex);
    return m_connection;
}

SmartPointer<ResultSet> Query::getResultSet() const
{
    wxMutexLocker lock(m_mutex);
    return m_resultSet;
}

void Query::setLogPrefix(const wxString& prefix)
{
    wxMutexLocker lock(m_mutex);
    m_logPrefix = prefix;
}

// A query thread is handed the editor when it starts, so an editor set after that reaches only a
// later run.
void Query::setSqlEditor(SmartPointer<SqlEdit> editor)
{
    wxMutexLocker lock(m_mutex);
    m_sqlEditor = editor;
}

// Names add up with each call. They are read when a statement is prepared, so a name added during
// a background run does not change that run.
void Query::ignoreFilter(const wxString& name)
{
    wxMutexLocker lock(m_mutex);
    m_ignoredFilters.add(name);
}

bool Query::isExecuting() const
{
    return m_thread || m_subQuery || !m_pendingSql.empty();
}

// ---- row limits ----------------------------------------------------------------------------

void Query::setQueryLimits(int memoryGB)
{
    const int configured = Options::getInteger("Query", "RowLimit", -1);
    if (configured > 0)
    {
        sm_globalRowLimit = configured;
        logMessage(kComponent, wxString::Format("Config Override: Memory: %iGB, Row Limit: %i", memoryGB, configured));
        return;
    }
    // Below 3 GB the count is taken as 2, so 1 GB gives 25000 * 2 = 50000 rows, as 2 GB does, and
    // 16 GB gives 400000.
    const int counted = memoryGB < 3 ? 2 : memoryGB;
    sm_globalRowLimit = 25000 * counted;
    logMessage(kComponent, wxString::Format("Memory: %iGB, Row Limit: %i", memoryGB, sm_globalRowLimit));
}

// Only ROW_LIMIT_LARGE changes anything: with a global limit of 50000 the query's limit becomes
// 500000. Other kinds leave the limit the query already has.
void Query::setRowLimit(row_limit_type_e kind)
{
    wxMutexLocker lock(m_mutex);
    if (kind == ROW_LIMIT_LARGE)
        m_rowLimit = 10 * sm_globalRowLimit;
}

int Query::getRowCount()
{
    wxMutexLocker lock(m_mutex);
    if (!m_resultSet)
        return 0;
    const int rows = m_resultSet->getRowCount();
    return rows < m_rowLimit ? rows : m_rowLimit;
}

// ---- preparing a statement -------------------------------------------------------------------

wxString Query::prepareStatement(bool& useCache, bool escapeParms)
{
    // Filters go in before the parameters, so placeholders that are still in the filtered
    // statement are filled as well. applyFilters may also clear useCache, whatever the caller
    // decided.
    wxString sql = normaliseSql(m_sql, false);
    sql = applyFilters(sql, m_cacheSql, useCache, m_filters, m_filterSubquery, m_hud, m_ignoredFilters, m_section,
                       wxString());
    // A statement without placeholders takes no parameters: appended to it, as the
    // placeholder filler does with a text without any, they would end the SQL wrongly.
    for (const wxString& parm : m_parms)
    {
        // The test is repeated for each parameter: once no brace is left in the statement, the
        // remaining parameters are dropped.
        if (sql.Contains("{"))
            sql = wxArg(sql, escapeParms ? vnxSqlSafe(parm) : parm);
    }
    return sql;
}

// The editor gets SQL already in the connection's dialect, and what it returns is fixed a second
// time. This path does not ask needsRefix, while the query thread does.
wxString Query::fixStatement(Connection& connection, const wxString& sql)
{
    wxString fixed = connection.fix(sql);
    if (m_sqlEditor)
        fixed = connection.fix(m_sqlEditor->edit(fixed));
    return fixed;
}

// ---- synchronous runs ------------------------------------------------------------------------

bool Query::execute(SmartPointer<Connection> connection, Array<wxString> parms, const QueryFilter& filter,
                    wxString& error)
{
    // The lock is held until the statement has finished, so a poll of executeComplete from another
    // thread returns false meanwhile instead of blocking.
    wxMutexLocker lock(m_mutex);
    clear();
    m_connection = connection;
    if (!m_connection)
        return false;
    if (!m_loadError.empty())
    {
        error = m_loadError;
        return false;
    }
    m_parms = parms;
    m_parms.makePrivate();
    m_filters = filter;

    bool useCache = m_allowCache;
    // Only sections whose first word is "Tournament" ask the filter here whether the cache may
    // serve. The background run by database name asks for every section, and the one on a given
    // connection asks for none.
    const wxString word = firstWord(m_section);
    if (useCache && word == "Tournament")
        useCache = m_filters.cacheAllowed(word);
    const wxString sql = fixStatement(*m_connection, prepareStatement(useCache, false));
    if (m_logQuery)
        logMessage(kComponent, m_logPrefix + "Executing SQL (Wait): " + sql);
    m_resultSet = m_connection->execute(sql, error, nullptr);
    return static_cast<bool>(m_resultSet);
}

bool Query::execute(const wxString& database, Array<wxString> parms, const QueryFilter& filter, wxString& error)
{
    // The flag is copied under a short lock, because waiting for a connection with the lock held
    // would block every other user of the query. The overload called at the end locks again and
    // turns down a null connection.
    bool wait;
    {
        wxMutexLocker lock(m_mutex);
        wait = m_waitForConnection;
    }
    SmartPointer<Connection> connection = obtainConnection(database, error, wait, "Query::execute", false);
    return execute(connection, parms, filter, error);
}

// ---- background runs -------------------------------------------------------------------------

void Query::executeBackground(const wxString& database, Array<wxString> parms, bool direct)
{
    executeBackground(database, parms, QueryFilter(), direct);
}

void Query::executeBackground(const wxString& database, Array<wxString> parms, const QueryFilter& filter, bool direct)
{
    wxMutexLocker lock(m_mutex);
    clear();
    m_directAsync = direct;
    m_parms = parms;
    m_parms.makePrivate();
    m_filters = filter;
    m_databaseName = database;
    if (!m_loadError.empty())
    {
        // There is no return value to report the failure through, so it is kept for the next
        // executeComplete.
        m_runError = m_loadError;
        return;
    }

    bool useCache = m_allowCache;
    if (useCache)
        useCache = m_filters.cacheAllowed(firstWord(m_section));
    const wxString sql = prepareStatement(useCache, true);
    // Nothing is sent yet. The statement is only stored, and the first executeComplete that gets a
    // connection sends it. A query with a sub-query goes to a query thread even when direct is
    // asked for, because the thread also runs the sub-query.
    if (direct && !m_subQuery)
    {
        m_pendingSql = sql;
        // executeComplete takes a null connection as the sign that the statement has not been
        // sent, so one left from an earlier run must go.
        m_connection.release();
        return;
    }
    // The pool may start the thread before m_thread is assigned. That does no harm because this
    // method still holds m_mutex: useFromThread, which compares against m_thread, has to wait
    // until the assignment is done.
    m_thread = QueryThread::execute(new QueryThread(this, m_name, m_logPrefix, m_logQuery), sql, database,
                                    m_waitForConnection, SmartPointer<Connection>(), m_subQuery, m_sqlEditor);
}

void Query::executeBackground(SmartPointer<Connection> connection, Array<wxString> parms, const QueryFilter& filter,
                              bool direct)
{
    wxMutexLocker lock(m_mutex);
    clear();
    m_directAsync = direct;
    m_parms = parms;
    m_parms.makePrivate();
    m_filters = filter;
    m_databaseName.clear();
    if (!m_loadError.empty())
    {
        m_runError = m_loadError;
        return;
    }

    bool useCache = m_allowCache;
    // The parameters go in unescaped here, unlike in the run by database name.
    const wxString sql = prepareStatement(useCache, false);
    if (direct && !m_subQuery)
    {
        m_connection = connection;
        m_pendingSql = sql;
        if (!m_connection)
            return;
        // The connection is known here, so the dialect is fixed and the statement sent at once;
        // executeComplete then finds a connection and goes straight to checking for results.
        m_pendingSql = fixStatement(*m_connection, m_pendingSql);
        if (m_logQuery)
            logMessage(kComponent, m_logPrefix + "Executing SQL (Async): " + m_pendingSql);
        m_connection->executeAsync(m_pendingSql);
        m_asyncStart = Profiler::time();
        return;
    }
    m_thread = QueryThread::execute(new QueryThread(this, m_name, m_logPrefix, m_logQuery), sql, wxString(), false,
                                    connection, m_subQuery, m_sqlEditor);
}

// Sends the statement that executeBackground stored. The caller holds the lock. The SQL could not
// be fixed earlier because the dialect belongs to the connection. It is fixed just once, since a
// later poll finds m_connection set and no longer comes here.
void Query::sendDirect()
{
    // The poll must not wait for a free connection (it runs on the GUI thread): one that
    // finds the database busy tries again at the next poll.
    wxString scratch;
    m_connection = obtainConnection(m_databaseName, scratch, false, "Query::executeComplete", false);
    if (!m_connection)
        return;
    m_pendingSql = fixStatement(*m_connection, m_pendingSql);
    if (m_logQuery)
        logMessage(kComponent, m_logPrefix + "Executing SQL (Test Async): " + m_pendingSql);
    m_connection->executeAsync(m_pendingSql);
    m_asyncStart = Profiler::time();
}

// False alone does not mean the run goes on: a failed run also returns false, with error set, so a
// caller has to look at both. A run's outcome is handed over once; after a success is collected,
// the next call finds nothing running and returns true.
bool Query::executeComplete(wxString& error)
{
    if (m_mutex.TryLock() != wxMUTEX_NO_ERROR)
        return false;
    // wxMutexLocker would block on a busy mutex, so the lock is tried by hand and this guard
    // releases it on every return.
    struct Unlock
    {
        wxMutex& mutex;
        ~Unlock() { mutex.Unlock(); }
    } unlock{m_mutex};

    if (!m_runError.empty())
    {
        error = m_runError;
        m_runError.clear();
        return false;
    }

    // The exact opposite of the direct && !m_subQuery test in the executeBackground methods. The
    // two have to change together, or a run would be looked for in the wrong place.
    if (m_subQuery || !m_directAsync)
    {
        if (!m_thread)
            return true;
        if (!m_thread->isDone())
            return false;
        {
            // entry sets m_done inside its locked block, so taking this lock also waits until the
            // thread has left that block and its fields no longer change.
            wxMutexLocker threadLock(m_thread->m_mutex);
            m_connection = m_thread->m_connection;
            m_resultSet = m_thread->m_resultSet;
            error = m_thread->m_error;
        }
        // With the thread gone, the next call reports that nothing is running.
        m_thread.release();
        return error.empty();
    }

    if (m_pendingSql.empty())
        return true;
    if (!m_connection)
    {
        // The poll that sends the statement never collects it; the result is picked up by a later
        // poll at the earliest.
        sendDirect();
        return false;
    }
    bool complete = false;
    if (m_connection->checkResults(complete, error, m_resultSet, false) && complete)
    {
        if (m_logQuery)
            logMessage(kComponent, m_logPrefix + wxString::Format("Query execution time: %.8f ms : ",
                                                                  (Profiler::time() - m_asyncStart) * 1000.0) +
                                       m_pendingSql);
        // The empty text marks the end of a direct run, both for the next poll and for
        // isExecuting.
        m_pendingSql.clear();
        if (!m_resultSet)
            error = "Unknown error occurred.";
        return static_cast<bool>(m_resultSet);
    }
    return false;
}

// The comparison with m_thread also refuses a thread that was not cancelled but has been collected
// or replaced by a newer run. The calling thread must not hold its own lock here, as
// executeComplete takes the two locks in the order query, then thread.
bool Query::useFromThread(const QueryThread* thread, const std::function<void()>& use)
{
    wxMutexLocker lock(m_mutex);
    // A reset cancels the thread with this lock held, so a run that is still current here
    // stays current until the use is done.
    if (thread->isCanceled() || m_thread.get() != thread)
        return false;
    use();
    return true;
}

// ---- the query thread ------------------------------------------------------------------------

Query::QueryThread::QueryThread(Query* owner, const wxString& name, const wxString& logPrefix, bool logQuery)
    : m_owner(owner)
    , m_name(name)
    , m_logPrefix(logPrefix)
    , m_logQuery(logQuery)
    , m_ownerUses(owner->m_threadUses)
{
}

Query::QueryThread::~QueryThread() = default;

// Fills in the run and starts it. The fields are written before the pool gets the task, because
// process reads several of them without the lock. m_done starts out true and is cleared before the
// start, so a poll cannot mistake the new run for a finished one.
SmartPointer<Query::QueryThread> Query::QueryThread::execute(SmartPointer<QueryThread> thread, const wxString& sql,
                                                             const wxString& database, bool waitForConnection,
                                                             SmartPointer<Connection> connection,
                                                             SmartPointer<Query> subQuery,
                                                             SmartPointer<SqlEdit> editor)
{
    wxMutexLocker lock(thread->m_mutex);
    thread->m_subQuery = subQuery;
    thread->m_sql = sql;
    thread->m_error.clear();
    thread->m_databaseName = database;
    thread->m_connection = connection;
    thread->m_waitForConnection = waitForConnection;
    thread->m_sqlEditor = editor;
    thread->m_done.exchange(false);
    thread->m_canceled.exchange(false);
    thread->m_state.exchange(0);
    ThreadPool::sm_inst.start(SmartPointer<ThreadInterface>(thread));
    return thread;
}

void Query::QueryThread::log(const wxString& text) const
{
    logMessage(kComponent, m_logPrefix + text);
}

// Does nothing for a run that has ended or was already cancelled. Without a connection only the
// flag is set, and process stops at its next check. With one, the running statement is cancelled
// from this thread, which works because process does not hold m_mutex while the statement
// executes.
void Query::QueryThread::cancel()
{
    wxMutexLocker lock(m_mutex);
    if (m_done.load() || m_canceled.load())
        return;
    m_canceled.exchange(true);
    if (m_connection)
    {
        logMessage(kComponent, "Cancel: " + m_logPrefix +
                                   wxString::Format(" [%08X] State: %d", static_cast<unsigned>(m_threadId & 0xFFFFFFFFu),
                                                    m_state.load()));
        wxString err;
        m_connection->cancel(err);
        if (!err.empty())
            logMessage(kComponent, "Cancel Error: " + err);
    }
}

void Query::QueryThread::entry()
{
    _vnThreadInitialize("Query::QueryThread");
    m_state.exchange(1);
    const bool ok = process();
    {
        wxMutexLocker lock(m_mutex);
        // An exception in process does not count as a failure here: process then returns true, and
        // the connection stays for executeComplete to take along with the error text.
        if (!ok || m_canceled.load())
        {
            m_connection.release();
            m_resultSet.release();
            m_subQuery.release();
            m_sqlEditor.release();
            if (m_canceled.load())
                log("Query was canceled.");
        }
        // Done comes last, after all releases, because executeComplete starts to collect as soon
        // as it sees the flag.
        m_state.exchange(1000);
        m_done.exchange(true);
    }
    _vnThreadShutdown("Query::QueryThread");
}

// Returns false when the run was cancelled or got no connection, and true otherwise, even after an
// exception, whose text is then in m_error. The cancel flag is read again between the steps, since
// the steps themselves are not interrupted by it.
bool Query::QueryThread::process()
{
    // Runs a use of the owner unless the run was cancelled; the count tells the owner's
    // destruction to wait until the use is over.
    auto useOwner = [this](const std::function<void()>& use) {
        // The count goes up before the flag is read. The other way round, the owner could cancel,
        // find no use counted and be destroyed between the two steps.
        m_ownerUses->fetch_add(1);
        const bool used = !m_canceled.load() && m_owner->useFromThread(this, use);
        m_ownerUses->fetch_sub(1);
        return used;
    };

    try
    {
        // The state numbers rise with the progress and appear in the log line of a cancel: "State:
        // 40" means the statement was being executed, while 31 and 32 occur only with an SQL
        // editor.
        m_state.exchange(10);
        m_threadId = static_cast<uint64_t>(wxThread::GetCurrentId());
        if (m_canceled.load())
            return false;

        m_state.exchange(20);
        if (!m_connection)
        {
            // The connection is obtained without the lock, as the wait can be long and cancel
            // needs the lock. A cancel during the wait finds no connection and only sets the flag,
            // which the check after this block picks up.
            wxString error;
            SmartPointer<Connection> connection =
                obtainConnection(m_databaseName, error, m_waitForConnection, m_name, true);
            wxMutexLocker lock(m_mutex);
            m_error = error;
            m_connection = connection;
            if (!m_connection)
                return false;
        }

        if (m_canceled.load())
            return false;
        m_state.exchange(30);
        const double t0 = Profiler::time();
        m_sql = m_connection->fix(m_sql);
        const double fixTime = Profiler::time() - t0;
        if (m_canceled.load())
            return false;

        double editTime = 0.0;
        double refixTime = 0.0;
        if (m_sqlEditor)
        {
            m_state.exchange(31);
            const double t2 = Profiler::time();
            m_sql = m_sqlEditor->edit(m_sql);
            editTime = Profiler::time() - t2;
            if (m_canceled.load())
                return false;
            if (m_sqlEditor->needsRefix())
            {
                m_state.exchange(32);
                const double t3 = Profiler::time();
                m_sql = m_connection->fix(m_sql);
                refixTime = Profiler::time() - t3;
            }
        }

        if (m_canceled.load())
            return false;
        // Times are in seconds. Fixing and editing that together take over 0.1 s are logged with
        // the statement even when query logging is off; the second fix is reported but does not
        // count towards the threshold.
        if (fixTime + editTime > 0.1)
        {
            log("Query fix time: fix: " + Profiler::format(fixTime) + ", edit: " + Profiler::format(editTime) +
                ", refix: " + Profiler::format(refixTime));
            log("Executing SQL (Thread): " + m_sql);
        }
        else if (m_logQuery)
        {
            log("Executing SQL (Thread): " + m_sql);
        }

        m_state.exchange(40);
        const double t4 = Profiler::time();
        wxString error;
        // Runs without the lock so that cancel can reach the connection meanwhile; the outcome is
        // stored under the lock afterwards.
        SmartPointer<ResultSet> result = m_connection->execute(m_sql, error, nullptr);
        {
            wxMutexLocker lock(m_mutex);
            m_error = error;
            m_resultSet = result;
        }
        if (m_logQuery)
            log(wxString::Format("Query execution time: %.8f ms", (Profiler::time() - t4) * 1000.0));

        if (m_canceled.load())
            return false;
        if (result)
            useOwner([this, result]() { m_owner->precalculateRemotes(result); });

        m_state.exchange(50);
        if (m_subQuery)
        {
            // Parameters and filter are copied under the owner's lock, and the sub-query then runs
            // outside it, so the owner is not locked for the length of a second statement.
            Array<wxString> parms;
            QueryFilter filter;
            if (useOwner([this, &parms, &filter]() {
                    parms = m_owner->getParms();
                    filter = m_owner->m_filters;
                }))
            {
                // The sub-query's error is dropped: its failure leaves the main run successful.
                wxString scratch;
                if (m_subQuery->execute(m_databaseName, parms, filter, scratch))
                    m_subQuery->precalculateRemotes(m_subQuery->getResultSet());
            }
        }
        return !m_canceled.load();
    }
    catch (const std::exception& e)
    {
        const wxString message = exceptionMessage(e);
        wxMutexLocker lock(m_mutex);
        // The text must not stay empty, because executeComplete tells a failed run from a good one
        // only by an empty error.
        m_error = message.empty() ? wxString("Unknown exception occurred.") : message;
        log("Exception caught: " + m_error);
    }
    catch (...)
    {
        wxMutexLocker lock(m_mutex);
        m_error = "Unknown exception occurred.";
        log("Exception caught: " + m_error);
    }
    return true;
}

// ---- add-on values ---------------------------------------------------------------------------

void Query::precalculateRemotes(SmartPointer<ResultSet> rs)
{
    wxMutexLocker lock(m_mutex);
    bool any = false;
    for (display_info& display : m_displayColumns)
    {
        for (const QE_Token& token : display.valueTokens)
        {
            if (token.text == "_remote")
            {
                // A new array for each run drops the values of the previous one. One array serves
                // the whole column, so the search stops at the first "_remote" token.
                display.remoteValues = new Array<QE_Token>();
                any = true;
                break;
            }
        }
    }
    // Without a column that calls an app the rows are not touched, which spares the extra walk
    // over the result.
    if (!any || !rs)
        return;

    // The add-on statistics pass the run's filter on to their apps.
    m_predicate->removeFunction("_remote_filters");
    // Registered anew for each run, after the one of the previous run was taken out, so the name
    // stands for the current filter only.
    SmartPointer<QE_FunctionVariable> filters = new QE_FunctionVariable("_remote_filters");
    filters->setValue(QE_Token(m_logPrefix + m_logPrefix + "\t" + m_filters.save(), QE_Token::TYPE_STRING));
    m_predicate->addFunction(filters);

    // The walk reads m_resultSet, which is not yet set when a query thread calls this: the result
    // still belongs to the thread until executeComplete collects it.
    m_resultSet = rs;
    while (next(true))
    {
    }
    // The restart goes through rs because this method holds that pointer itself, whatever the end
    // of the walk did to m_resultSet.
    rs->restart();
    // The caller's own walk starts again at the first row, with the grouping state fresh.
    m_currentRow = 0;
    m_rowPending = false;
    // A comma marks a grouping over two columns, whose range is kept in the first group record;
    // the pass may have left the last rows' range there.
    if (m_grouping.Contains(",") && m_groups.getCount() > 0)
    {
        m_groups[0].min.clear();
        m_groups[0].max.clear();
    }
}
