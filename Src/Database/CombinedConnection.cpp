/*
 * Fans one statement out over a list of member connections and folds their answers into a single
 * result. connect fills the member list, which the other operations walk in order. A blocking call
 * goes through executeAll, which merges at once; an asynchronous one goes through startAll, which
 * empties the result slots, and then through repeated checkResults calls, which fill the slots and
 * merge when nothing is pending. These all hold m_operationLock to their end. cancel does not take
 * it, and reaches a running loop through m_cancel, which the loops read after each member.
 */
#include "Database/CombinedConnection.h"

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Database/CombinedResultSet.h"
#include "Database/ConnectionManager.h"

namespace
{
const wxString kComponent = "CombinedConnection";
const wxString kIgnoreErrors = ".ignoreErrs";
}

CombinedConnection::CombinedConnection() = default;

CombinedConnection::~CombinedConnection()
{
    disconnect();
}

SmartPointer<Connection> CombinedConnection::getMemberConnection(const wxString& name, wxString& error)
{
    return ConnectionManager::inst()->getConnectionWait(name, error, "Combined", false);
}

bool CombinedConnection::connect(const wxString& list, wxString& error)
{
    std::lock_guard<std::recursive_mutex> operation(m_operationLock);

    Array<SmartPointer<Connection>> members;
    const wxStringArray entries = wxTokenize(list, "\n", false);
    for (const wxString& entry : entries)
    {
        if (entry == kIgnoreErrors)
        {
            m_ignoreErrors = true;
            continue;
        }
        // A database the manager could not open comes back as its null connection, which
        // fails every statement with the reason; only no connection at all ends the walk.
        SmartPointer<Connection> member = getMemberConnection(entry, error);
        if (!member)
        {
            // The member's reason is saved before error is overwritten: "timeout" for entry "db2"
            // becomes "Unable to connect to database: db2; Reason: timeout".
            wxString reason = error;
            error = "Unable to connect to database: " + entry;
            if (!reason.empty())
                error += "; Reason: " + reason;
            return false;
        }
        members.add(member);
    }

    // Reached only when every entry gave a connection, so a failed connect leaves the earlier
    // members and the list used by reconnect in place.
    m_databaseList = list;
    resetPending(members.getCount());
    std::lock_guard<std::recursive_mutex> listLock(m_listLock);
    m_members = members;
    return true;
}

void CombinedConnection::disconnect()
{
    std::lock_guard<std::recursive_mutex> operation(m_operationLock);
    // Taken second, as everywhere: cancel holds only this lock, so it cannot deadlock with an
    // operation that holds both.
    std::lock_guard<std::recursive_mutex> listLock(m_listLock);
    m_members.release();
    m_pending.release();
}

bool CombinedConnection::reconnect(wxString& error)
{
    std::lock_guard<std::recursive_mutex> operation(m_operationLock);
    // A copy, because connect takes its list by reference and assigns to m_databaseList itself.
    const wxString list = m_databaseList;
    return connect(list, error);
}

void CombinedConnection::resetPending(int count)
{
    // The second argument is never below 10: 3 members pass 10, 25 members pass 25.
    m_pending.allocate(count, count > 10 ? count : 10);
}

bool CombinedConnection::cancelRequested() const
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
    return m_cancel.load(std::memory_order_relaxed) != 0;
}

SmartPointer<ResultSet> CombinedConnection::executeAll(Kind kind, const wxString& sql, const wxString& data,
                                                       wxString& error, ConnectionErrorInfo* info)
{
    std::lock_guard<std::recursive_mutex> operation(m_operationLock);
    // Cleared only once the lock is held, so that a cancel meant for the operation still running
    // is not wiped before its loop reads it.
    m_cancel.store(0);

    Array<SmartPointer<ResultSet>> results;
    int failures = 0;
    wxString lastLogged;
    bool logged = false;
    const int count = m_members.getCount();
    for (int i = 0; i < count; ++i)
    {
        SmartPointer<Connection> member = m_members[i];
        const wxString rewritten = member->fix(sql);
        // Only a text that differs from the one logged just before is written: rewritten texts A,
        // A, B, A give the lines A, B, A. The separate flag lets even an empty first text be
        // logged.
        if (!logged || rewritten != lastLogged)
        {
            logMessage(kComponent, "Executing query: " + rewritten);
            lastLogged = rewritten;
            logged = true;
        }

        SmartPointer<ResultSet> result = kind == Kind::copy ? member->executeCopy(rewritten, data, error, info)
                                                            : member->execute(rewritten, error, nullptr);
        // Without .ignoreErrs the first failure ends the walk: later members never run the
        // statement, while earlier ones already have.
        if (result)
            results.add(result);
        else if (!m_ignoreErrors)
            return SmartPointer<ResultSet>();
        else
            ++failures;

        if (cancelRequested())
            return SmartPointer<ResultSet>();
    }

    // With three members, two failures still give a result from the third, and three give none. An
    // empty member list also ends here, since 0 equals 0.
    if (failures == count)
        return SmartPointer<ResultSet>();
    // The merge gets the caller's text, not a rewritten one, because it works out the columns and
    // grouping keys from it. Its constructor reads the members' rows.
    return SmartPointer<ResultSet>(new CombinedResultSet(sql, results));
}

SmartPointer<ResultSet> CombinedConnection::execute(const wxString& sql, wxString& error, ConnectionErrorInfo* info)
{
    return executeAll(Kind::plain, sql, wxString(), error, info);
}

SmartPointer<ResultSet> CombinedConnection::executeCopy(const wxString& sql, const wxString& data, wxString& error,
                                                        ConnectionErrorInfo* info)
{
    return executeAll(Kind::copy, sql, data, error, info);
}

void CombinedConnection::startAll(Kind kind, const wxString& sql, const wxString& data)
{
    std::lock_guard<std::recursive_mutex> operation(m_operationLock);
    m_cancel.store(0);
    const int count = m_members.getCount();
    // Drops whatever an earlier start left uncollected; a slot still filled would make
    // checkResults skip that member and merge the old result.
    resetPending(count);

    wxString lastLogged;
    bool logged = false;
    for (int i = 0; i < count; ++i)
    {
        SmartPointer<Connection> member = m_members[i];
        const wxString rewritten = member->fix(sql);
        if (!logged || rewritten != lastLogged)
        {
            logMessage(kComponent, "Executing query: " + rewritten);
            lastLogged = rewritten;
            logged = true;
        }
        if (kind == Kind::copy)
            member->executeCopyNoResults(rewritten, data);
        else
            member->executeNoResults(rewritten);
        if (cancelRequested())
            break;
    }
    m_lastAsyncQuery = sql;
}

void CombinedConnection::executeAsync(const wxString& sql)
{
    startAll(Kind::plain, sql, wxString());
}

void CombinedConnection::executeNoResults(const wxString& sql)
{
    startAll(Kind::plain, sql, wxString());
}

void CombinedConnection::executeCopyNoResults(const wxString& sql, const wxString& data)
{
    startAll(Kind::copy, sql, data);
}

bool CombinedConnection::checkResults(bool& done, wxString& error, bool wait)
{
    std::lock_guard<std::recursive_mutex> operation(m_operationLock);
    int running = 0;
    for (SmartPointer<Connection>& member : m_members)
    {
        // A member counts as running if it was asynchronous when visited, even if this very check
        // finishes it. When two members both finish here, running is 2 and done is false; the next
        // call finds none and sets done to true.
        if (!member->isAsync())
            continue;
        ++running;
        if (!member->checkResults(done, error, wait))
            return false;
    }
    done = running == 0;
    return true;
}

bool CombinedConnection::checkResults(bool& done, wxString& error, SmartPointer<ResultSet>& result, bool wait)
{
    std::lock_guard<std::recursive_mutex> operation(m_operationLock);
    const int count = m_members.getCount();
    // The loop below indexes the slots by member number, so both counts must agree.
    if (m_pending.getCount() != count)
        resetPending(count);

    int pending = 0;
    for (int i = 0; i < count; ++i)
    {
        // Slots keep their results between calls, so a member that has delivered is not asked
        // again. If the first and third of three members deliver in one call, the next call asks
        // only the second.
        if (m_pending[i] || !m_members[i]->isAsync())
            continue;
        if (!m_members[i]->checkResults(done, error, m_pending[i], wait))
            return false;
        if (!done)
            ++pending;
    }

    done = pending == 0;
    if (!done)
        return true;

    // Results are gathered in member order, whatever order they arrived in; members without one
    // are left out.
    Array<SmartPointer<ResultSet>> delivered;
    for (const SmartPointer<ResultSet>& slot : m_pending)
    {
        if (slot)
            delivered.add(slot);
    }
    result = SmartPointer<ResultSet>(new CombinedResultSet(m_lastAsyncQuery, delivered));
    resetPending(count);
    return true;
}

bool CombinedConnection::isAsync()
{
    std::lock_guard<std::recursive_mutex> operation(m_operationLock);
    for (SmartPointer<Connection>& member : m_members)
    {
        if (member->isAsync())
            return true;
    }
    return false;
}

bool CombinedConnection::cancel(wxString& error)
{
    // Set before any member is cancelled: otherwise a loop standing between two members could go
    // on to start the statement on a member whose cancel had already passed.
    m_cancel.store(1);
    std::atomic_thread_fence(std::memory_order_seq_cst);

    Array<SmartPointer<Connection>> members;
    {
        std::lock_guard<std::recursive_mutex> listLock(m_listLock);
        // A copy of the list, sharing the members: connect may replace the list meanwhile.
        for (const SmartPointer<Connection>& member : m_members)
            members.add(member);
    }
    // A member that fails to cancel does not stop the walk; the others are still cancelled and the
    // failure shows only in the return value.
    bool ok = true;
    for (SmartPointer<Connection>& member : members)
    {
        if (!member->cancel(error))
            ok = false;
    }
    return ok;
}

wxString CombinedConnection::fix(const wxString& sql)
{
    return sql;
}

bool CombinedConnection::eachMember(Housekeeping operation, wxString& error)
{
    std::lock_guard<std::recursive_mutex> lock(m_operationLock);
    for (SmartPointer<Connection>& member : m_members)
    {
        // The call through the member pointer is virtual, so &Connection::vacuum runs the member's
        // own override.
        if (!((*member).*operation)(error))
            return false;
    }
    return true;
}

bool CombinedConnection::vacuum(wxString& error) { return eachMember(&Connection::vacuum, error); }
bool CombinedConnection::cluster(wxString& error) { return eachMember(&Connection::cluster, error); }
bool CombinedConnection::analyze(wxString& error) { return eachMember(&Connection::analyze, error); }
bool CombinedConnection::reindex(wxString& error) { return eachMember(&Connection::reindex, error); }

int CombinedConnection::version() { return 1000; }

int CombinedConnection::getMemberCount()
{
    // Only the list lock is taken, so the count can be read while another thread's statement is
    // running.
    std::lock_guard<std::recursive_mutex> listLock(m_listLock);
    return m_members.getCount();
}
