#include "Database/ConnectionManager.h"

#include <chrono>
#include <thread>

#include <unistd.h>

#include <wx/thread.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/DateFunctions.h"
#include "Core/Settings/HudOptions.h"
#include "Core/Log.h"
#include "Database/CombinedConnection.h"
#include "Database/PostgresConnection.h"
#include "Database/PostgresHooks.h"

namespace
{
const char* const kComponent = "ConnectionManager";

// The wait's step and its limits, in milliseconds of waited time.
constexpr int kWaitStepMs = 50;
constexpr int kStillWaitingEveryMs = 2000;
constexpr int kGiveUpAfterMs = 60000;

std::mutex g_sleepLock;
ConnectionManager::SleepFn g_sleep;

void waitSleep(int milliseconds)
{
    ConnectionManager::SleepFn fn;
    {
        std::lock_guard<std::mutex> lock(g_sleepLock);
        fn = g_sleep;
    }
    if (fn)
        fn(milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// The id the pool records for the calling thread: 0 for the process's initial thread
// (which owns no toolkit thread object), otherwise the toolkit's id of the thread. The
// kernel tells the initial thread apart by its id being the process id, which holds
// whether or not the toolkit has been initialised.
uint64_t callerThreadId()
{
    thread_local const uint64_t id =
        ::gettid() == ::getpid() ? uint64_t(0) : static_cast<uint64_t>(wxThread::GetCurrentId());
    return id;
}

unsigned low32(uint64_t value)
{
    return static_cast<unsigned>(value & 0xFFFFFFFFu);
}
}

ConnectionManager* ConnectionManager::inst()
{
    static ConnectionManager instance;
    return &instance;
}

ConnectionManager::ConnectionManager()
{
    // The layers below reach the pool through hooks: the PostgreSQL driver resets every
    // pooled connection after it has restarted an unresponsive local server, and the HUD
    // settings ask for the active database.
    PostgresHooks::setResetConnections([] { ConnectionManager::inst()->resetConnections(); });
    HudOptions::setActiveDatabaseHook([] { return ConnectionManager::inst()->getActiveDatabase(); });
}

ConnectionManager::~ConnectionManager()
{
    // The process is ending: nothing may call into the manager from here on.
    PostgresHooks::setResetConnections(PostgresHooks::ResetConnectionsFn());
    HudOptions::setActiveDatabaseHook(HudOptions::DatabaseNameFn());
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_settings.release();
    // Closes every pooled connection that nobody else holds; holders keep theirs alive.
    m_connections.release();
}

ConnectionManager::SleepFn ConnectionManager::setWaitSleep(SleepFn fn)
{
    std::lock_guard<std::mutex> lock(g_sleepLock);
    std::swap(fn, g_sleep);
    return fn;
}

int ConnectionManager::openingCount(const wxString& name) const
{
    int count = 0;
    for (const wxString& opening : m_opening)
    {
        if (opening == name)
            ++count;
    }
    return count;
}

SmartPointer<Connection> ConnectionManager::getConnection(const wxString& name, wxString& error, bool share)
{
    if (name.Find('\n') != wxNOT_FOUND)
    {
        // A list of databases: one combined connection over all of them, never pooled.
        // Its members come from this pool through getConnectionWait.
        SmartPointer<Connection> combined(new CombinedConnection());
        if (combined->connect(name, error))
            return combined;
        return SmartPointer<Connection>();
    }

    const uint64_t threadId = callerThreadId();
    std::unique_lock<std::recursive_mutex> lock(m_mutex);
    const wxString database = name.empty() ? m_activeDatabase : name;

    int busy = 0;
    for (connection_info& entry : m_connections)
    {
        if (entry.name != database)
            continue;
        if (entry.connection.useCount() == 1 || (share && entry.threadId == threadId))
        {
            entry.threadId = share ? threadId : noThread;
            return entry.connection;
        }
        ++busy;
    }
    // Opens still under way count as busy connections, so that the limit holds while
    // they run outside the lock.
    busy += openingCount(database);
    if (busy >= busyLimit)
    {
        error.clear();
        return SmartPointer<Connection>();
    }

    // Open a new one. The lock is released meanwhile (unless an outer caller holds it),
    // so that a server which takes long to answer, or never does, holds up only this
    // request and not every thread's database work.
    m_opening.add(database);
    lock.unlock();
    SmartPointer<Connection> connection(new PostgresConnection());
    const bool connected = connection->connect(database, error);
    if (!connected)
        connection.release();
    lock.lock();
    for (int i = 0; i < m_opening.getCount(); ++i)
    {
        if (m_opening[i] == database)
        {
            m_opening.removeAt(i);
            break;
        }
    }

    if (connected)
    {
        // The caller's thread is recorded even without sharing: a later request with
        // sharing from the same thread may be given this connection while it is held.
        connection_info entry;
        entry.name = database;
        entry.connection = connection;
        entry.threadId = threadId;
        m_connections.add(entry);
        return connection;
    }

    const wxString message = "Unable to connect to database: " + database;
    logMessage("Connection", message);
    return SmartPointer<Connection>(new EmptyConnection(message));
}

SmartPointer<Connection> ConnectionManager::getConnectionWait(const wxString& name, wxString& error,
                                                             const wxString& requester, bool share)
{
    SmartPointer<Connection> connection = getConnection(name, error, share);
    int waitedMs = 0;
    int waitId = 0;
    while (!connection && error.empty())
    {
        waitSleep(kWaitStepMs);
        waitedMs += kWaitStepMs;
        if (ApplicationOptions::isExiting())
            return SmartPointer<Connection>();
        if (waitId == 0)
        {
            waitId = vnxRandom32UpTo(32768);
            logMessage(kComponent, wxString::Format("Waiting for connection. (id: %d %s)", waitId, requester));
        }
        if (waitedMs % kStillWaitingEveryMs == 0)
            logMessage(kComponent, wxString::Format("Still waiting for connection. (id: %d %s)", waitId, requester));
        else if (waitedMs >= kGiveUpAfterMs)
        {
            logMessage(kComponent,
                       wxString::Format("Giving up waiting for connection. (id: %d %s)", waitId, requester));
            break;
        }
        connection = getConnection(name, error, share);
    }
    if (waitId != 0 && connection)
        logMessage(kComponent, wxString::Format("Connection obtained. (id: %d %s)", waitId, requester));
    return connection;
}

void ConnectionManager::clearConnections(bool all)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (all)
        logMessage(kComponent, wxString::Format("Closing %d connections.", m_connections.getCount()));
    int i = 0;
    while (i < m_connections.getCount())
    {
        connection_info& entry = m_connections[i];
        if (!all && entry.name == m_activeDatabase)
        {
            ++i;
            continue;
        }
        if (entry.connection.useCount() == 1)
        {
            // Dropping the pool's reference closes the connection.
            m_connections.removeAt(i);
            continue;
        }
        logMessage(kComponent, "(Error) Stale Connection: " +
                                   wxString::Format("Database: %s, Conn: %08X Thread: %08X", entry.name,
                                                    low32(reinterpret_cast<uintptr_t>(entry.connection.get())),
                                                    low32(entry.threadId)));
        ++i;
    }
}

void ConnectionManager::shutdown()
{
    inst()->clearConnections(true);
}

void ConnectionManager::resetConnections()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (connection_info& entry : m_connections)
    {
        wxString error;
        if (!entry.connection->reconnect(error))
            logMessage(kComponent, "Unable to reset db: " + entry.name + "; Reason: " + error);
    }
}

void ConnectionManager::disconnectAll(const wxString& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (connection_info& entry : m_connections)
    {
        if (entry.name != name || entry.connection.useCount() <= 0)
            continue;
        entry.connection->disconnectExternalConnections();
        entry.connection->disconnect();
    }
}

bool ConnectionManager::hasConnectionTo(const wxString& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (const connection_info& entry : m_connections)
    {
        if (entry.name == name && entry.connection.useCount() > 1)
            return true;
    }
    return false;
}

wxString ConnectionManager::numConnectionsDisplay(const wxString& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    int count = 0;
    int references = 0;
    for (const connection_info& entry : m_connections)
    {
        if (entry.name != name)
            continue;
        ++count;
        references += entry.connection.useCount();
    }
    return wxString::Format("%d / %d", count, references);
}

wxString ConnectionManager::getDatabaseName(const SmartPointer<Connection>& connection)
{
    if (!connection)
        return wxString();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (const connection_info& entry : m_connections)
    {
        if (entry.connection.get() == connection.get())
            return entry.name;
    }
    return wxString();
}

// Active database ------------------------------------------------------------------------

wxString ConnectionManager::getActiveDatabase()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_activeDatabase;
}

void ConnectionManager::setActiveDatabaseName(const wxString& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_activeDatabase = name;
    m_settings.release();
}

void ConnectionManager::clearSettingsCache()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_settings.release();
}
