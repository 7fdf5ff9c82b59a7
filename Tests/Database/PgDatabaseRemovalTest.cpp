// Removal of a configured database through the connection manager on a real server (the
// pool check before the drop, the configured type), and the free-space check of the
// local server's volume through the installation registry.
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Database/ConnectionManager.h"
#include "Database/LogCapture.h"
#include "Database/PostgresService.h"
#include "Support/PgFixture.h"
#include "Support/TestSupport.h"

namespace
{
// Checks, against a running PostgreSQL server, how the connection manager deletes a configured
// database and how it answers a free-space question. The removal fixture creates a second
// database, points configuration entries at it, and the tests then compare three things after
// destroyDatabase: the pool figures, the error text and the server's own catalogue. Holder keeps
// one pooled connection busy so that the refusal can be provoked. The disk-space fixture needs no
// second database; it writes an installation registry into a temporary folder and links entries to
// installations by port. Configuration, pool and registry are shared by the whole process, so both
// fixtures put entries in before use, and their TearDown undoes pool or registry state.
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

ConnectionManager& manager()
{
    return *ConnectionManager::inst();
}

// Opens a fresh session on the maintenance database for each call, because PostgreSQL will not
// drop a database from a session connected to it. A successful command such as CREATE DATABASE
// gives "", a query gives its first field, and the rest gives text starting with "error: ". A
// query without rows also lands in that last case, so ask for something like count(*), which
// returns a row even for zero matches.
std::string adminScalar(const std::string& sql)
{
    PGconn* admin = PQconnectdb(PgFixture::conninfo("postgres").c_str());
    PGresult* result = PQexec(admin, sql.c_str());
    std::string value;
    if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0)
        value = PQgetvalue(result, 0, 0);
    else if (PQresultStatus(result) != PGRES_COMMAND_OK)
        value = std::string("error: ") + PQresultErrorMessage(result);
    PQclear(result);
    PQfinish(admin);
    return value;
}

// A pooled connection held on a thread of its own until released.
class Holder
{
public:
    // The thread takes the connection first and raises m_taken under the lock; the constructor
    // returns only after seeing that flag. A test can therefore count on the thread having passed
    // getConnection once the object exists.
    explicit Holder(const wxString& name)
        : m_thread([this, name] {
            wxString error;
            SmartPointer<Connection> held = manager().getConnection(name, error, false);
            std::unique_lock<std::mutex> lock(m_lock);
            m_taken = true;
            m_changed.notify_all();
            // Waiting gives up the mutex, which lets the constructor and the destructor get in
            // while the connection stays held.
            m_changed.wait(lock, [this] { return m_release; });
            held.release();
        })
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [this] { return m_taken; });
    }
    // Raises the flag under the mutex, so the wake-up cannot slip between the thread's check and
    // its wait. The join then keeps the mutex and the flags alive until the thread has finished
    // with them.
    ~Holder()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_release = true;
            m_changed.notify_all();
        }
        m_thread.join();
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_taken = false;
    bool m_release = false;
    // Declared last on purpose: members are initialised in declaration order, and the thread uses
    // the mutex, the condition variable and both flags as soon as it starts.
    std::thread m_thread;
};
} // namespace

class PgDatabaseRemoval : public PgFixture
{
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Also marks a completed start: if the base SetUp skipped or failed, this stays null and
        // TearDown leaves the manager and the server alone.
        m_log = std::make_unique<LogCapture>();
        m_victim = databaseName() + "_victim";
        // Clears a database left behind by an interrupted run, which would make the CREATE below
        // fail.
        adminScalar("DROP DATABASE IF EXISTS \"" + m_victim + "\"");
        ASSERT_EQ(adminScalar("CREATE DATABASE \"" + m_victim + "\""), "");
        writeEntry(0, "Main", databaseName(), "postgres");
        writeEntry(1, "Victim", m_victim, "Postgres");
        // Names the same database as "Victim" under another type, so a drop that ignored the type
        // would show up in victimExists().
        writeEntry(2, "Local", m_victim, "sqlite");
        manager().setActiveDatabaseName("Main");
    }
    void TearDown() override
    {
        if (m_log)
        {
            // Comes before the drop because PostgreSQL refuses to drop a database that still has
            // sessions.
            manager().clearConnections(true);
            manager().setActiveDatabaseName(wxString());
            adminScalar("DROP DATABASE IF EXISTS \"" + m_victim + "\"");
            m_log.reset();
        }
        PgFixture::TearDown();
    }

    static void writeEntry(int index, const wxString& name, const std::string& database, const wxString& type)
    {
        DatabaseOptions::name(index, name);
        DatabaseOptions::type(index, type);
        DatabaseOptions::postgresDatabase(index, wxString::FromUTF8(database));
        DatabaseOptions::postgresServer(index, wxString::FromUTF8(PgFixture::host()));
        DatabaseOptions::postgresPort(index, PgFixture::port());
        DatabaseOptions::postgresUser(index, wxString::FromUTF8(PgFixture::user()));
        DatabaseOptions::postgresPassword(index, wxString::FromUTF8(PgFixture::password()));
    }

    bool victimExists()
    {
        // An "error: " answer compares unequal to "1" as well, so false means either that the
        // database is gone or that the query failed.
        return adminScalar("SELECT count(*) FROM pg_database WHERE datname = '" + m_victim + "'") == "1";
    }

    std::unique_ptr<LogCapture> m_log;
    std::string m_victim;
};

TEST_F(PgDatabaseRemoval, IdleConnectionsLeaveThePoolAndTheDatabaseIsDropped)
{
    {
        // Both pointers live at the same time, which forces the pool to hand out two different
        // connections. The end of the block gives them back and leaves two idle ones.
        wxString error;
        SmartPointer<Connection> first = manager().getConnection("Victim", error, false);
        SmartPointer<Connection> second = manager().getConnection("Victim", error, false);
        ASSERT_NE(first.get(), second.get());
    }
    ASSERT_EQ(utf8(manager().numConnectionsDisplay("Victim")), "2 / 2");

    // "Postgres" is as good as "postgres".
    wxString error;
    EXPECT_TRUE(manager().destroyDatabase("Victim", error)) << utf8(error);
    EXPECT_EQ(utf8(manager().numConnectionsDisplay("Victim")), "0 / 0");
    EXPECT_FALSE(victimExists());
    // The configuration entry stays.
    EXPECT_EQ(DatabaseOptions::indexFromName("Victim"), 1);
}

TEST_F(PgDatabaseRemoval, ConnectionInUseRefusesTheDrop)
{
    Holder holder("Victim");
    {
        wxString error;
        SmartPointer<Connection> idle = manager().getConnection("Victim", error, false);
    }
    // The figures fit a pool count followed by that count plus one for each connection in use: two
    // pooled and one held give "2 / 3". After the refused drop, one pooled and held gives "1 / 2".
    ASSERT_EQ(utf8(manager().numConnectionsDisplay("Victim")), "2 / 3");

    wxString error;
    EXPECT_FALSE(manager().destroyDatabase("Victim", error));
    EXPECT_EQ(utf8(error), "Cannot delete a database that has active connections");
    // The idle one is closed, the held one stays pooled, the database is still there.
    EXPECT_EQ(utf8(manager().numConnectionsDisplay("Victim")), "1 / 2");
    EXPECT_TRUE(victimExists());
}

TEST_F(PgDatabaseRemoval, OnlyPostgresEntriesAreDropped)
{
    // The message carries the configured name and type. "Nobody" has no entry, hence the empty
    // brackets.
    const struct
    {
        const char* name;
        const char* message;
    } cases[] = {
        {"Local", "Unsupported database type: Local (sqlite)"},
        {"Nobody", "Unsupported database type: Nobody ()"},
    };
    for (const auto& c : cases)
    {
        wxString error;
        EXPECT_FALSE(manager().destroyDatabase(c.name, error));
        EXPECT_EQ(utf8(error), c.message);
    }
    EXPECT_TRUE(victimExists());
}

TEST_F(PgDatabaseRemoval, FailedDropGivesTheServersReason)
{
    // Removing the database behind the manager's back makes its own DROP fail on the server.
    // TearDown copes with the absence through IF EXISTS.
    adminScalar("DROP DATABASE \"" + m_victim + "\"");
    wxString error;
    EXPECT_FALSE(manager().destroyDatabase("Victim", error));
    EXPECT_NE(utf8(error).find("does not exist"), std::string::npos) << utf8(error);
}

class PgDiskSpace : public PgFixture
{
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_log = std::make_unique<LogCapture>();
        setenv("VN_POSTGRES_REGISTRY", m_dir.file("postgres-reg.ini").utf8_str(), 1);
        PostgresService::setRegistryPath(wxString());
        // The port ties an entry to an installation: 6001 leads to version 15 with a data folder,
        // 6002 to version 14 without one, and 6003 to no section. The file has to be in place
        // before load() reads it.
        ASSERT_TRUE(TestSupport::writeFile(m_dir.file("postgres-reg.ini"),
                                           "[PostgreSQL/15]\nVersion=15.4\nInstallationDirectory=/usr\n"
                                           "DataDirectory=" +
                                               utf8(m_dir.path()) +
                                               "\nPort=6001\n"
                                               "[PostgreSQL/14]\nVersion=14.1\nInstallationDirectory=/usr\n"
                                               "Port=6002\n"));
        PostgresService::load();
        entry(0, "Local", 6001);
        entry(1, "NoData", 6002);
        entry(2, "Remote", 6003);
    }
    void TearDown() override
    {
        if (m_log)
        {
            // The variable goes first, so that the reload no longer picks up the file in this
            // test's temporary folder.
            unsetenv("VN_POSTGRES_REGISTRY");
            PostgresService::load();
            m_log.reset();
        }
        PgFixture::TearDown();
    }
    static void entry(int index, const wxString& name, int port)
    {
        DatabaseOptions::name(index, name);
        DatabaseOptions::type(index, "postgres");
        DatabaseOptions::postgresPort(index, port);
    }

    TestSupport::TempDir m_dir;
    std::unique_ptr<LogCapture> m_log;
};

TEST_F(PgDiskSpace, AnswersFromTheLocalServersVolume)
{
    EXPECT_TRUE(manager().checkDiskSpace("Local", 0));
    EXPECT_FALSE(m_log->has("System", "Path: "));
    // 1ull << 62 is 4611686018427387904, more than a real volume has free, so the check must fail
    // whatever machine runs it. The path line is expected only now; the successful check before it
    // logged none.
    EXPECT_FALSE(manager().checkDiskSpace("Local", 1ull << 62));
    EXPECT_TRUE(m_log->has("System", "Path: " + utf8(m_dir.path()) + ", Free: "));
}

TEST_F(PgDiskSpace, UnknownSpaceCountsAsEnough)
{
    // A port no registered installation uses, and a name that is not configured: true
    // without a word.
    EXPECT_TRUE(manager().checkDiskSpace("Remote", 1ull << 62));
    EXPECT_TRUE(manager().checkDiskSpace("Nobody", 1ull << 62));
    // Has to stand before the "NoData" check, which adds a line under this very source.
    EXPECT_TRUE(m_log->texts("ConnectionManager").empty());
    // An installation without a data folder: true, and said so.
    EXPECT_TRUE(manager().checkDiskSpace("NoData", 1ull << 62));
    EXPECT_TRUE(m_log->has("ConnectionManager", "checkDiskSpace: Postgres Data Directory is invalid"));
}
