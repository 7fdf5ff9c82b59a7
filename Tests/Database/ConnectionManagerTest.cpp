// The connection pool against the test server: reuse and sharing by thread, the busy
// limit with real threads, the waiting line and its log, the null connection, combined
// connections, clearing, resetting and disconnecting, and the hooks the manager installs.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/HudOptions.h"
#include "Database/CombinedConnection.h"
#include "Database/ConnectionManager.h"
#include "Database/LogCapture.h"
#include "Database/PostgresConnection.h"
#include "Database/PostgresHooks.h"
#include "Support/PgFixture.h"
#include "Support/TestSupport.h"

namespace
{
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

ConnectionManager& manager()
{
    return *ConnectionManager::inst();
}

SmartPointer<Connection> take(const wxString& name, bool share)
{
    wxString error;
    return manager().getConnection(name, error, share);
}

// Writes database entry `index` of the settings file.
void writeEntry(int index, const wxString& name, const wxString& database, const wxString& server, int port)
{
    DatabaseOptions::name(index, name);
    DatabaseOptions::type(index, "postgres");
    DatabaseOptions::postgresDatabase(index, database);
    DatabaseOptions::postgresServer(index, server);
    DatabaseOptions::postgresPort(index, port);
    DatabaseOptions::postgresUser(index, wxString::FromUTF8(PgFixture::user()));
    DatabaseOptions::postgresPassword(index, wxString::FromUTF8(PgFixture::password()));
}

// A connection taken and held on a thread of its own until released.
class Holder
{
public:
    Holder(const wxString& name, bool share)
        : m_thread([this, name, share] { run(name, share); })
    {
    }
    ~Holder()
    {
        release();
        m_thread.join();
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    // The connection the thread got (null for an empty pointer), once it has one.
    Connection* connection()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [this] { return m_taken; });
        return m_connection;
    }
    // Drops the thread's reference and waits until it is gone.
    void release()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_release = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_released; });
    }

private:
    void run(const wxString& name, bool share)
    {
        wxString error;
        SmartPointer<Connection> held = manager().getConnection(name, error, share);
        std::unique_lock<std::mutex> lock(m_lock);
        m_connection = held.get();
        m_taken = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_release; });
        held.release();
        m_released = true;
        m_changed.notify_all();
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    Connection* m_connection = nullptr;
    bool m_taken = false;
    bool m_release = false;
    bool m_released = false;
    std::thread m_thread;
};

// A server that takes connections into its queue and never answers them: a listening
// Unix-domain socket that never accepts, in the socket folder a server entry names.
// Closing it drops the queued connections, which ends their clients' waits.
class SilentServer
{
public:
    static constexpr int port = 5432;

    SilentServer()
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = utf8(m_dir.path()) + "/.s.PGSQL." + std::to_string(port);
        path.copy(address.sun_path, sizeof(address.sun_path) - 1);
        const bool ok = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                        ::listen(m_fd, 64) == 0;
        EXPECT_TRUE(ok) << "cannot listen on " << path;
    }
    ~SilentServer() { close(); }

    // The folder to give as the entry's server.
    const wxString& folder() const { return m_dir.path(); }

    // Whether a connection is waiting in the queue.
    bool waitForCaller(int milliseconds)
    {
        pollfd p{m_fd, POLLIN, 0};
        return ::poll(&p, 1, milliseconds) == 1;
    }

    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    TestSupport::TempDir m_dir;
    int m_fd = -1;
};

class PgConnectionManager : public PgFixture
{
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_log = std::make_unique<LogCapture>();
        const wxString database = wxString::FromUTF8(databaseName());
        const wxString host = wxString::FromUTF8(PgFixture::host());
        writeEntry(0, "Main", database, host, PgFixture::port());
        writeEntry(1, "Other", database, host, PgFixture::port());
        // A socket folder without a server: connecting fails at once.
        writeEntry(2, "Down", database, m_noServer.path(), 5432);
    }

    void TearDown() override
    {
        if (m_log)
        {
            manager().clearConnections(true);
            manager().setActiveDatabaseName(wxString());
            ConnectionManager::setWaitSleep(ConnectionManager::SleepFn());
            ApplicationOptions::isExiting(false);
            m_log.reset();
        }
        PgFixture::TearDown();
    }

    // The pool's backend process of a connection.
    static int backend(const SmartPointer<Connection>& connection)
    {
        SmartPointer<ResultSet> rows = connection->execute("SELECT pg_backend_pid();");
        return rows && rows->next() ? rows->getInt(0) : -1;
    }

    // Runs a statement on the server's maintenance database.
    static void adminExec(const std::string& sql)
    {
        PGconn* admin = PQconnectdb(conninfo("postgres").c_str());
        PGresult* result = PQexec(admin, sql.c_str());
        EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << sql << ": " << PQerrorMessage(admin);
        PQclear(result);
        PQfinish(admin);
    }

    std::vector<std::string> managerLines() const { return m_log->texts("ConnectionManager"); }

    std::unique_ptr<LogCapture> m_log;
    TestSupport::TempDir m_noServer;
};

TEST_F(PgConnectionManager, ReusesIdleConnectionsAndSharesByThread)
{
    // A connection newly opened without sharing records the opening thread, so a request
    // with sharing from that thread is given it while it is held.
    SmartPointer<Connection> first = take("Main", false);
    ASSERT_TRUE(first);
    ASSERT_NE(dynamic_cast<PostgresConnection*>(first.get()), nullptr);
    EXPECT_EQ(take("Main", true).get(), first.get());

    // Once released it is idle and reused; reused without sharing it records no thread,
    // so a request with sharing while it is held opens another.
    Connection* const firstObject = first.get();
    first.release();
    SmartPointer<Connection> reused = take("Main", false);
    EXPECT_EQ(reused.get(), firstObject);
    SmartPointer<Connection> shared = take("Main", true);
    ASSERT_TRUE(shared);
    EXPECT_NE(shared.get(), firstObject);

    // Asking again with sharing gives the thread the one it holds; without sharing, another.
    EXPECT_EQ(take("Main", true).get(), shared.get());
    SmartPointer<Connection> own = take("Main", false);
    ASSERT_TRUE(own);
    EXPECT_NE(own.get(), shared.get());
    EXPECT_NE(own.get(), firstObject);
    EXPECT_EQ(manager().numConnectionsDisplay("Main"), "3 / 6");

    // Another thread asking with sharing is not given this thread's connections.
    Holder other("Main", true);
    Connection* const theirs = other.connection();
    EXPECT_NE(theirs, nullptr);
    EXPECT_NE(theirs, shared.get());
    EXPECT_NE(theirs, own.get());
    EXPECT_NE(theirs, firstObject);

    // Names are pool keys: the same database under another entry name is another pool.
    SmartPointer<Connection> elsewhere = take("Other", true);
    ASSERT_TRUE(elsewhere);
    EXPECT_EQ(manager().getDatabaseName(elsewhere), "Other");
    EXPECT_EQ(manager().getDatabaseName(shared), "Main");
    EXPECT_EQ(manager().numConnectionsDisplay("main"), "0 / 0");
}

TEST_F(PgConnectionManager, TwelveBusyConnectionsMakeARequestWaitForTheNextReleased)
{
    std::vector<std::unique_ptr<Holder>> holders;
    for (int i = 0; i < ConnectionManager::busyLimit; ++i)
        holders.push_back(std::make_unique<Holder>("Main", false));
    for (auto& holder : holders)
        ASSERT_NE(holder->connection(), nullptr);
    EXPECT_EQ(manager().numConnectionsDisplay("Main"), "12 / 24");

    // The plain request gives up at once: empty pointer, empty error.
    wxString error = "untouched";
    EXPECT_FALSE(manager().getConnection("Main", error, false));
    EXPECT_TRUE(error.empty());
    error = "untouched";
    EXPECT_FALSE(manager().getConnection("Main", error, true));
    EXPECT_TRUE(error.empty());

    // The waiting request gets the connection another thread gives back.
    Connection* const released = holders[5]->connection();
    int sleeps = 0;
    ConnectionManager::setWaitSleep([&](int milliseconds) {
        EXPECT_EQ(milliseconds, 50);
        if (++sleeps == 3)
            holders[5]->release();
    });
    SmartPointer<Connection> got = manager().getConnectionWait("Main", error, "Pool Test", false);
    EXPECT_EQ(got.get(), released);
    EXPECT_EQ(sleeps, 3);
    EXPECT_EQ(manager().numConnectionsDisplay("Main"), "12 / 24");

    const std::vector<std::string> lines = managerLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("Waiting for connection. (id: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(" Pool Test)"), std::string::npos) << lines[0];
    // Both lines carry the same wait id.
    const std::string id = lines[0].substr(lines[0].find("(id: "));
    EXPECT_EQ(lines[1], "Connection obtained. " + id);
}

TEST_F(PgConnectionManager, WaitGivesUpAfterAMinuteOfWaitedTime)
{
    // Twelve connections held by this thread without sharing are busy for a request
    // without sharing from it as well.
    std::vector<SmartPointer<Connection>> held;
    for (int i = 0; i < ConnectionManager::busyLimit; ++i)
        held.push_back(take("Main", false));
    int sleeps = 0;
    ConnectionManager::setWaitSleep([&](int) { ++sleeps; });

    wxString error;
    EXPECT_FALSE(manager().getConnectionWait("Main", error, "Give Up", false));
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(sleeps, 1201); // 60,050 ms

    const std::vector<std::string> lines = managerLines();
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines.front().rfind("Waiting for connection. (id: ", 0), 0u);
    const std::string id = lines.front().substr(lines.front().find("(id: "));
    EXPECT_NE(id.find(" Give Up)"), std::string::npos);
    for (size_t i = 1; i <= 30; ++i)
        EXPECT_EQ(lines[i], "Still waiting for connection. " + id) << i;
    EXPECT_EQ(lines.back(), "Giving up waiting for connection. " + id);

    // A program that is exiting stops waiting after the first sleep, silently.
    sleeps = 0;
    ApplicationOptions::isExiting(true);
    EXPECT_FALSE(manager().getConnectionWait("Main", error, "Exiting", false));
    EXPECT_EQ(sleeps, 1);
    EXPECT_EQ(managerLines().size(), 32u);
}

TEST_F(PgConnectionManager, FailedOpenGivesANullConnectionThatIsNotPooled)
{
    wxString error;
    SmartPointer<Connection> null = manager().getConnection("Down", error, true);
    ASSERT_TRUE(null);
    EmptyConnection* empty = dynamic_cast<EmptyConnection*>(null.get());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(null.useCount(), 1);
    // The error text is the driver's; the null connection's own message names the entry.
    EXPECT_NE(utf8(error).find("Unable to login to database"), std::string::npos) << utf8(error);
    EXPECT_TRUE(m_log->has("Connection", "Unable to connect to database: Down"));
    EXPECT_EQ(manager().numConnectionsDisplay("Down"), "0 / 0");
    EXPECT_EQ(manager().getDatabaseName(null), "");

    wxString statementError;
    EXPECT_FALSE(null->execute("SELECT 1;", statementError, nullptr));
    EXPECT_EQ(statementError, "Unable to connect to database: Down");
    EXPECT_TRUE(null->vacuum(statementError));

    // A null connection is an answer, not a reason to wait.
    int sleeps = 0;
    ConnectionManager::setWaitSleep([&](int) { ++sleeps; });
    error.clear();
    SmartPointer<Connection> again = manager().getConnectionWait("Down", error, "Null", true);
    EXPECT_NE(dynamic_cast<EmptyConnection*>(again.get()), nullptr);
    EXPECT_NE(again.get(), null.get());
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(sleeps, 0);

    // A name that is not configured fails the same way.
    error.clear();
    SmartPointer<Connection> unknown = manager().getConnection("Nowhere", error, false);
    ASSERT_NE(dynamic_cast<EmptyConnection*>(unknown.get()), nullptr);
    EXPECT_EQ(error, "No configuration found for database: Nowhere");
}

TEST_F(PgConnectionManager, EmptyNameMeansTheActiveDatabase)
{
    manager().setActiveDatabaseName("Other");
    EXPECT_EQ(manager().getActiveDatabase(), "Other");
    SmartPointer<Connection> active = take("", true);
    ASSERT_NE(dynamic_cast<PostgresConnection*>(active.get()), nullptr);
    EXPECT_EQ(manager().getDatabaseName(active), "Other");
    EXPECT_EQ(take("Other", true).get(), active.get());

    // The HUD settings see the active database through the hook the manager installed.
    Array<wxString> hudDatabases = HudOptions::databases();
    ASSERT_EQ(hudDatabases.getCount(), 1);
    EXPECT_EQ(hudDatabases[0], "Other");
}

TEST_F(PgConnectionManager, ListOfNamesGivesACombinedConnectionOutsideThePool)
{
    wxString error;
    SmartPointer<Connection> combined = manager().getConnection("Main\nOther", error, true);
    ASSERT_TRUE(combined) << utf8(error);
    EXPECT_NE(dynamic_cast<CombinedConnection*>(combined.get()), nullptr);
    EXPECT_EQ(combined.useCount(), 1);
    EXPECT_EQ(manager().getDatabaseName(combined), "");
    EXPECT_EQ(manager().numConnectionsDisplay("Main\nOther"), "0 / 0");
    // Its members are pooled connections, held while it lives.
    EXPECT_EQ(manager().numConnectionsDisplay("Main"), "1 / 2");
    EXPECT_EQ(manager().numConnectionsDisplay("Other"), "1 / 2");
    combined.release();
    EXPECT_EQ(manager().numConnectionsDisplay("Main"), "1 / 1");
}

TEST_F(PgConnectionManager, ClearingKeepsTheActiveDatabaseAndReportsConnectionsInUse)
{
    manager().setActiveDatabaseName("Main");
    SmartPointer<Connection> mainHeld = take("Main", false);
    take("Main", false);
    {
        SmartPointer<Connection> a = take("Main", false), b = take("Main", false);
    }
    // Other: one idle, one held that was reused without sharing (thread all bits set).
    SmartPointer<Connection> otherHeld = take("Other", false);
    Connection* const otherObject = otherHeld.get();
    take("Other", false);
    otherHeld.release();
    otherHeld = take("Other", false);
    ASSERT_EQ(otherHeld.get(), otherObject);
    EXPECT_EQ(manager().numConnectionsDisplay("Main"), "3 / 4");
    EXPECT_EQ(manager().numConnectionsDisplay("Other"), "2 / 3");

    manager().clearConnections(false);
    EXPECT_EQ(manager().numConnectionsDisplay("Main"), "3 / 4");
    EXPECT_EQ(manager().numConnectionsDisplay("Other"), "1 / 2");
    const std::string otherStale = "(Error) Stale Connection: Database: Other, Conn: " +
                                   utf8(Connection::identity(otherObject)) + " Thread: FFFFFFFF";
    EXPECT_EQ(managerLines(), std::vector<std::string>{otherStale});

    manager().clearConnections(true);
    EXPECT_EQ(manager().numConnectionsDisplay("Main"), "1 / 2");
    EXPECT_EQ(manager().numConnectionsDisplay("Other"), "1 / 2");
    const std::vector<std::string> lines = managerLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "Closing 4 connections.");
    EXPECT_EQ(lines[2], "(Error) Stale Connection: Database: Main, Conn: " + utf8(Connection::identity(mainHeld.get())) +
                            " Thread: 00000000");
    EXPECT_EQ(lines[3], otherStale);

    // Released, they close at the next clearing.
    mainHeld.release();
    otherHeld.release();
    ConnectionManager::shutdown();
    EXPECT_EQ(manager().numConnectionsDisplay("Main"), "0 / 0");
    EXPECT_EQ(manager().numConnectionsDisplay("Other"), "0 / 0");
}

TEST_F(PgConnectionManager, CountsAndInUseQuestionsForTheDatabaseDialogs)
{
    {
        std::vector<SmartPointer<Connection>> four;
        for (int i = 0; i < 4; ++i)
            four.push_back(take("Main", false));
    }
    EXPECT_EQ(manager().numConnectionsDisplay("Main"), "4 / 4");
    EXPECT_FALSE(manager().hasConnectionTo("Main"));
    SmartPointer<Connection> holder = take("Main", false);
    EXPECT_EQ(manager().numConnectionsDisplay("Main"), "4 / 5");
    EXPECT_TRUE(manager().hasConnectionTo("Main"));
    EXPECT_FALSE(manager().hasConnectionTo("Other"));
}

TEST_F(PgConnectionManager, ResetReconnectsEveryPooledConnectionThroughTheDriverHook)
{
    SmartPointer<Connection> held = take("Main", false);
    int idleBackend = 0;
    {
        SmartPointer<Connection> idle = take("Main", false);
        idleBackend = backend(idle);
    }
    const int heldBackend = backend(held);
    ASSERT_GT(heldBackend, 0);

    // The driver asks for the reset through its hook, which the manager installed.
    PostgresHooks::resetConnections();
    EXPECT_NE(backend(held), heldBackend);
    SmartPointer<Connection> idle = take("Main", false);
    EXPECT_NE(backend(idle), idleBackend);
    EXPECT_TRUE(managerLines().empty());
    idle.release();

    // A reconnect that fails is logged and the entry stays.
    adminExec("ALTER DATABASE \"" + databaseName() + "\" ALLOW_CONNECTIONS false");
    manager().resetConnections();
    adminExec("ALTER DATABASE \"" + databaseName() + "\" ALLOW_CONNECTIONS true");
    const std::vector<std::string> lines = managerLines();
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines)
        EXPECT_EQ(line.rfind("Unable to reset db: Main; Reason: Unable to login to database", 0), 0u) << line;
    EXPECT_EQ(manager().numConnectionsDisplay("Main"), "2 / 3");
    manager().resetConnections();
    EXPECT_GT(backend(held), 0);
}

TEST_F(PgConnectionManager, DisconnectAllLeavesTheEntriesPooled)
{
    SmartPointer<Connection> held = take("Main", false);
    take("Main", false);
    SmartPointer<Connection> other = take("Other", false);
    manager().disconnectAll("Main");
    EXPECT_EQ(static_cast<PostgresConnection*>(held.get())->handle(), nullptr);
    EXPECT_NE(static_cast<PostgresConnection*>(other.get())->handle(), nullptr);
    EXPECT_EQ(manager().numConnectionsDisplay("Main"), "2 / 3");
}

TEST_F(PgConnectionManager, AServerThatNeverAnswersHoldsUpOnlyItsOwnRequest)
{
    SilentServer silent;
    writeEntry(3, "Silent", wxString::FromUTF8(databaseName()), silent.folder(), SilentServer::port);
    std::atomic<bool> done{false};
    SmartPointer<Connection> stuck;
    std::thread opener([&] {
        stuck = take("Silent", false);
        done = true;
    });
    ASSERT_TRUE(silent.waitForCaller(10000));

    // Meanwhile the pool serves other requests, the opening of new connections included.
    SmartPointer<Connection> a = take("Main", false);
    SmartPointer<Connection> b = take("Main", false);
    EXPECT_NE(dynamic_cast<PostgresConnection*>(a.get()), nullptr);
    EXPECT_NE(dynamic_cast<PostgresConnection*>(b.get()), nullptr);
    EXPECT_EQ(manager().numConnectionsDisplay("Main"), "2 / 4");
    EXPECT_FALSE(done.load());

    silent.close();
    opener.join();
    EXPECT_NE(dynamic_cast<EmptyConnection*>(stuck.get()), nullptr);
}

TEST_F(PgConnectionManager, AnOpenUnderWayCountsAgainstTheBusyLimit)
{
    std::vector<SmartPointer<Connection>> held;
    for (int i = 0; i < ConnectionManager::busyLimit - 1; ++i)
        held.push_back(take("Main", false));

    // The twelfth opens against a server that takes its time (the entry now names it).
    SilentServer silent;
    writeEntry(0, "Main", wxString::FromUTF8(databaseName()), silent.folder(), SilentServer::port);
    std::thread opener([&] { take("Main", false); });
    ASSERT_TRUE(silent.waitForCaller(10000));

    wxString error = "untouched";
    EXPECT_FALSE(manager().getConnection("Main", error, false));
    EXPECT_TRUE(error.empty());

    silent.close();
    opener.join();
    writeEntry(0, "Main", wxString::FromUTF8(databaseName()), wxString::FromUTF8(PgFixture::host()),
               PgFixture::port());
    EXPECT_NE(dynamic_cast<PostgresConnection*>(take("Main", false).get()), nullptr);
}
}
