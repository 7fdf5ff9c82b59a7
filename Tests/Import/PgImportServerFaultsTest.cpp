// The manual import while its server fails under it, on a cluster of the test's own: a
// restart and an eight-second stop in the middle of an import, each followed by a second
// import of the same files, leave every hand stored once and the player and session rows
// as a clean import of the files makes them, with true counts; a data folder on a small
// file system that fills during an import stops the import with the server's reason and
// leaves no hand half-written.

#include <algorithm>
#include <atomic>
#include <functional>
#include <chrono>
#include <cstring>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Core/Settings/DatabaseOptions.h"
#include "Database/ConnectionManager.h"
#include "Database/PostgresConnection.h"
#include "Database/PostgresService.h"
#include "Import/GeneratedHands.h"
#include "Import/ImportManualTestSupport.h"
#include "Import/PrivateCluster.h"
#include "Support/LoggedUserFolder.h"

using namespace ImportManualTests;
using namespace ImportManualTests::Generated;
using Kind = ImportManual::StatusEvent;

namespace
{
class PgImportServerFaultsTest : public ::testing::Test
{
protected:
    static constexpr int kHands = 1500;
    static constexpr int kFiles = 3;

    void SetUp() override
    {
        const std::string why = PrivateCluster::missing();
        if (!why.empty())
            GTEST_SKIP() << why;
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        registerSites();
    }
    void TearDown() override
    {
        if (m_recorder)
        {
            EXPECT_TRUE(waitIdle());
            m_recorder.reset();
        }
        if (m_user)
        {
            ConnectionManager::inst()->clearConnections(true);
            ConnectionManager::inst()->setActiveDatabaseName(wxString());
            ImportManual::m_inst.setImportDatabases(wxString(), wxString());
        }
        if (m_registered)
        {
            PostgresService::setRegistryPath(wxString());
            PostgresService::load();
        }
        m_cluster.reset();
        m_small.reset();
        m_user.reset();
    }

    // The cluster (data folder in `dataParent` when given) with the tracker databases
    // "faults" (the active one) and "clean", both configured.
    void makeCluster(const std::string& dataParent = std::string(), const std::string& settings = std::string(),
                     const std::string& initArgs = std::string())
    {
        m_cluster = std::make_unique<PrivateCluster>(dataParent, settings, initArgs);
        ASSERT_TRUE(m_cluster->ready()) << m_cluster->log() << TestSupport::readFile(wxString::FromUTF8(m_cluster->path("initdb.log")));
        for (const char* name : {"faults", "clean"})
            ASSERT_EQ(m_cluster->createTrackerDatabase(name), "") << name;
        configure(0, "Main", "faults");
        configure(1, "Clean", "clean");
        ConnectionManager::inst()->setActiveDatabaseName("Main");
        for (const char* name : {"Main", "Clean"})
            ASSERT_EQ(makeProgramCache(name), "");
    }
    void configure(int index, const wxString& name, const wxString& database)
    {
        DatabaseOptions::name(index, name);
        DatabaseOptions::type(index, "postgres");
        DatabaseOptions::postgresDatabase(index, database);
        DatabaseOptions::postgresServer(index, wxString::FromUTF8(m_cluster->socketFolder()));
        DatabaseOptions::postgresPort(index, m_cluster->port());
        DatabaseOptions::postgresUser(index, PrivateCluster::kUser);
        DatabaseOptions::postgresPassword(index, wxString());
    }

    std::vector<wxString> writeFiles(int hands = kHands)
    {
        std::vector<wxString> paths;
        const int perFile = hands / kFiles;
        for (int f = 0; f < kFiles; ++f)
        {
            std::string text;
            for (int i = f * perFile; i < (f + 1) * perFile; ++i)
                text += generatedHand(i);
            const wxString path = m_folder.file(wxString::Format("table-%d.txt", f));
            EXPECT_TRUE(TestSupport::writeFile(path, text));
            paths.push_back(path);
        }
        return paths;
    }

    // Imports the files into the database entry; `fault` runs on a thread of its own
    // once `after` hands are stored. Returns the run's counts.
    RunCounts importInto(const wxString& entry, const std::vector<wxString>& paths, int after = 0,
                         std::function<void()> fault = nullptr)
    {
        ImportManual::m_inst.setImportDatabases(entry, entry);
        m_recorder.reset();
        m_recorder = std::make_unique<RunRecorder>();
        Array<wxString> list;
        for (const auto& p : paths)
            list.add(p);
        std::thread faulter;
        std::atomic<bool> faulted{false};
        faultedAt = -1;
        if (fault)
        {
            faulter = std::thread([&]() {
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
                while (std::chrono::steady_clock::now() < until && storedHands("faults") < after)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                // The fault comes while a batch is being written: its transaction holds rows.
                const auto writing = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                while (std::chrono::steady_clock::now() < writing &&
                       m_cluster->rows("postgres", "SELECT count(*) FROM pg_stat_activity WHERE datname = 'faults' "
                                                   "AND backend_xid IS NOT NULL AND query LIKE 'COPY cash_hand_%'") ==
                           "0")
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                // The fault must come while the import still has hands to store.
                faultedAt = storedHands("faults");
                fault();
                faulted = true;
            });
        }
        EXPECT_EQ(ImportManual::m_inst.startImportingFiles(&list, false, false), wxOK);
        EXPECT_TRUE(waitIdle(240));
        if (faulter.joinable())
            faulter.join();
        EXPECT_TRUE(!fault || faulted.load());
        return countsOf(m_recorder->summary());
    }

    int storedHands(const std::string& database)
    {
        const std::string text = m_cluster->rows(database, "SELECT count(*) FROM cash_hand_summary");
        return text.empty() || text[0] == '<' ? -1 : std::atoi(text.c_str());
    }

    // The picture of the database that must equal a clean import's.
    Picture picture(const std::string& database)
    {
        return Picture::of([&](const std::string& sql) { return m_cluster->rows(database, sql); });
    }
    std::string strays(const std::string& database) { return m_cluster->rows(database, kStraysQuery); }

    // A fault, an import after it, and the comparison with a clean import.
    void faultThenImportAgain(const std::function<void()>& fault)
    {
        makeCluster();
        if (HasFatalFailure())
            return;
        const std::vector<wxString> paths = writeFiles();
        const RunCounts clean = importInto("Clean", paths);
        ASSERT_EQ(clean.hands, kHands) << m_recorder->summary();
        ASSERT_EQ(storedHands("clean"), kHands);

        const RunCounts first = importInto("Main", paths, 400, fault);
        const int afterFirst = storedHands("faults");
        SCOPED_TRACE("first run: " + m_recorder->summary());
        EXPECT_GE(faultedAt.load(), 400);
        EXPECT_LT(faultedAt.load(), kHands) << "the fault came after the import";
        for (const std::string& line : m_recorder->messages(Kind::ERROR_LINE))
            std::printf("first run error: %s\n", line.c_str());
        // The counts are the truth: what is stored was counted as imported, the rest as
        // errors.
        EXPECT_EQ(first.hands, afterFirst);
        EXPECT_EQ(first.hands + first.errors, kHands);
        EXPECT_EQ(first.duplicates, 0);
        EXPECT_EQ(strays("faults"), kNoStrays);

        const RunCounts second = importInto("Main", paths);
        SCOPED_TRACE("second run: " + m_recorder->summary());
        EXPECT_EQ(second.hands, kHands - afterFirst);
        EXPECT_EQ(second.duplicates, afterFirst);
        EXPECT_EQ(second.errors, 0);
        EXPECT_EQ(storedHands("faults"), kHands);
        EXPECT_EQ(strays("faults"), kNoStrays);

        picture("faults").expectEqual(picture("clean"));
    }

    // The program reads its own server's log: the cluster is registered as one, until the
    // test ends.
    void registerCluster()
    {
        const wxString registry = m_base.file("postgres-reg.ini");
        ASSERT_TRUE(TestSupport::writeFile(
            registry, "[PostgreSQL/15]\nVersion=15.0\nInstallationDirectory=" + m_cluster->path("") +
                          "\nDataDirectory=" + m_cluster->dataFolder() +
                          "\nPort=" + std::to_string(m_cluster->port()) + "\n"));
        PostgresService::setRegistryPath(registry);
        m_registered = true;
    }

    // A registered cluster whose data folder is on the common disk and whose write-ahead
    // log is on a file system of its own with 3 MB left: the server stops itself when it
    // cannot add a log segment.
    void makeWalStarvedCluster()
    {
        chmod(m_base.path().utf8_str(), 0755);
        m_small = std::make_unique<SmallFileSystem>(std::string(m_base.file("wal").utf8_str()), 256);
        if (!m_small->mounted())
            GTEST_SKIP() << "a small file system cannot be mounted here: " << m_small->error();
        const std::string walFolder = std::string(m_base.file("wal/pg_wal").utf8_str());
        mkdir(walFolder.c_str(), 0700);
        const passwd* account = getpwnam("postgres");
        ASSERT_TRUE(account && chown(walFolder.c_str(), account->pw_uid, account->pw_gid) == 0);
        makeCluster(std::string(), "-c min_wal_size=2MB -c max_wal_size=4MB",
                    "--wal-segsize=1 --waldir=" + walFolder);
        if (HasFatalFailure())
            return;
        registerCluster();
        ASSERT_TRUE(m_small->resize(m_small->used() / 1024 + 3 * 1024)) << m_small->error();
    }

    // The run's error lines that say it stopped.
    std::vector<std::string> stopLines()
    {
        std::vector<std::string> stops;
        for (const std::string& line : m_recorder->messages(Kind::ERROR_LINE))
        {
            if (line.find("The import stopped: ") != std::string::npos)
                stops.push_back(line);
        }
        return stops;
    }

    std::atomic<int> faultedAt{-1};
    bool m_registered = false;
    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    TestSupport::TempDir m_base;
    std::unique_ptr<SmallFileSystem> m_small;
    std::unique_ptr<PrivateCluster> m_cluster;
    TestSupport::TempDir m_folder;
    std::unique_ptr<RunRecorder> m_recorder;
};

TEST_F(PgImportServerFaultsTest, RestartInTheMiddleThenImportAgain)
{
    faultThenImportAgain([this]() {
        m_cluster->stop("fast");
        m_cluster->start();
    });
}

TEST_F(PgImportServerFaultsTest, EightSecondStopInTheMiddleThenImportAgain)
{
    faultThenImportAgain([this]() {
        m_cluster->stop("immediate");
        std::this_thread::sleep_for(std::chrono::seconds(8));
        m_cluster->start();
    });
}
TEST_F(PgImportServerFaultsTest, FullDiskStopsTheImportWithTheServersReason)
{
    // The data folder on a file system of its own, made just big enough for the empty
    // databases and then a little more, so that the import fills it.
    chmod(m_base.path().utf8_str(), 0755);
    m_small = std::make_unique<SmallFileSystem>(std::string(m_base.file("small").utf8_str()), 256);
    if (!m_small->mounted())
        GTEST_SKIP() << "a small file system cannot be mounted here: " << m_small->error();
    makeCluster(std::string(m_base.file("small/pg").utf8_str()), "-c min_wal_size=2MB -c max_wal_size=4MB",
                "--wal-segsize=1");
    if (HasFatalFailure())
        return;
    registerCluster();
    ASSERT_TRUE(m_small->resize(m_small->used() / 1024 + 8 * 1024)) << m_small->error();

    const std::vector<wxString> paths = writeFiles(6000);
    const auto started = std::chrono::steady_clock::now();
    const RunCounts counts = importInto("Main", paths);
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
    SCOPED_TRACE(m_recorder->summary());

    // A clear stop, soon, that says why and what was not stored.
    EXPECT_EQ(m_recorder->summary().rfind("Import interrupted.", 0), 0u);
    const std::vector<std::string> stops = stopLines();
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_NE(stops[0].find("the database server's disk is full"), std::string::npos) << stops[0];
    // The server's own words: the system's error, or its short-write form, which has none.
    EXPECT_TRUE(stops[0].find("No space left on device") != std::string::npos ||
                (stops[0].find("could not extend file") != std::string::npos &&
                 stops[0].find("wrote only") != std::string::npos))
        << stops[0];
    EXPECT_NE(stops[0].find("Not imported: the rest of "), std::string::npos) << stops[0];
    EXPECT_LT(seconds, 60);

    // Nothing half-written: what the server kept is whole hands, counted as imported.
    // Given room, the server comes back with what it had committed (it may have stopped
    // itself, or still be recovering).
    ASSERT_TRUE(m_small->resize(256 * 1024)) << m_small->error();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (m_cluster->rows("postgres", "SELECT 1") != "1" && std::chrono::steady_clock::now() < until)
    {
        if (!m_cluster->running())
        {
            ASSERT_TRUE(m_cluster->start()) << m_cluster->log();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_EQ(strays("faults"), kNoStrays);
    EXPECT_EQ(counts.hands, storedHands("faults"));
    EXPECT_GT(counts.hands, 0);
    EXPECT_EQ(m_cluster->rows("faults", "SELECT count(*) FROM cash_hand_summary s WHERE NOT EXISTS (SELECT 1 FROM "
                                        "cash_hand_histories h WHERE h.id_hand = s.id_hand)"),
              "0");
}

TEST_F(PgImportServerFaultsTest, FullWriteAheadLogStopsTheImportWithTheServersReason)
{
    makeWalStarvedCluster();
    if (IsSkipped() || HasFatalFailure())
        return;

    const std::vector<wxString> paths = writeFiles(6000);
    const RunCounts counts = importInto("Main", paths);
    SCOPED_TRACE(m_recorder->summary());
    if (m_recorder->summary().rfind("Import complete.", 0) == 0)
    {
        // The server may come back from its panic by itself once a checkpoint has freed
        // log room, or its checkpoints may keep the log from filling at all; the run then
        // goes on, and every hand must still be accounted for.
        EXPECT_EQ(counts.hands + counts.errors, 6000);
        if (counts.errors == 0)
            GTEST_SKIP() << "the server's checkpoints kept its write-ahead log from filling, so nothing failed";
        GTEST_SKIP() << "the server recovered from its lack of log room by itself, so the run did not stop";
    }
    EXPECT_EQ(m_recorder->summary().rfind("Import interrupted.", 0), 0u);
    const std::vector<std::string> stops = stopLines();
    ASSERT_EQ(stops.size(), 1u);
    // The server's own line: the log segment it could not write, and why.
    EXPECT_NE(stops[0].find("the database server's disk is full"), std::string::npos) << stops[0];
    EXPECT_NE(stops[0].find("pg_wal"), std::string::npos) << stops[0];
    EXPECT_NE(stops[0].find("No space left on device"), std::string::npos) << stops[0];
    EXPECT_EQ(stops[0].find("Connection Lost"), std::string::npos) << stops[0];
    EXPECT_GT(counts.hands, 0);
}

// The driver itself says why a connection was lost for good: the line of the stopped
// server's log (here the write-ahead log segment it could not write), so that every
// caller (the cache update, detection, the writer's queue) reports the server's reason
// rather than a lost connection alone.
TEST_F(PgImportServerFaultsTest, LostConnectionToAServerWithoutLogRoomNamesTheServersReason)
{
    makeWalStarvedCluster();
    if (IsSkipped() || HasFatalFailure())
        return;
    PostgresConnection connection;
    wxString error;
    ASSERT_TRUE(connection.connect("faults", wxString::FromUTF8(m_cluster->socketFolder()), m_cluster->port(),
                                   PrivateCluster::kUser, wxString(), error))
        << error;
    // Stored as it is written: compressed, the rows would hardly grow the log.
    ASSERT_TRUE(connection.execute("CREATE TABLE filler (t text); ALTER TABLE filler ALTER COLUMN t SET STORAGE "
                                   "EXTERNAL;",
                                   error, nullptr))
        << error;
    bool failed = false;
    for (int i = 0; i < 400 && !failed; ++i)
        failed = !connection.execute("INSERT INTO filler SELECT repeat(md5(g::text), 64) FROM "
                                     "generate_series(1, 2000) g;",
                                     error, nullptr);
    ASSERT_TRUE(failed) << "the log never filled";
    ASSERT_NE(m_cluster->log().find("No space left on device"), std::string::npos) << m_cluster->log();
    // Whether the server gives up or recovers once its process that could not write has
    // gone depends on which process that was: it is stopped here either way.
    ASSERT_TRUE(m_cluster->stop("immediate"));
    EXPECT_FALSE(connection.execute("SELECT 1;", error, nullptr));
    const std::string text = utf8(error);
    EXPECT_EQ(text.rfind("Fatal Error: Connection Lost to Database: faults. Reason: ", 0), 0u) << text;
    EXPECT_NE(text.find("pg_wal"), std::string::npos) << text;
    EXPECT_NE(text.find("No space left on device"), std::string::npos) << text;
}
} // namespace
