// What keeps a manual run's work within bounds without changing its outcome: a worker that
// has read a fixed number of steps ahead of the storing thread waits until one is taken,
// and the statistics cache, brought up to date only every few thousand stored hands and at
// the run's end, holds at the end exactly what a rebuild of it from every stored hand holds;
// a run killed while it stores leaves whole hands, and a second run stores the rest once.

#include <algorithm>
#include <filesystem>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Database/Stats/StatManager.h"
#include "Import/ImportManualTestSupport.h"
#include "Import/ImportManualWorkers.h"

using namespace ImportManualTests;

extern char** environ;

namespace
{
std::string cashHands(int first, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
    {
        char time[16];
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", (i / 3600) % 24, (i / 60) % 60, i % 60);
        text += starsCashHand(first + i, "2024/01/15", "$", "USD", time);
    }
    return text;
}

class PgImportRunBoundsTest : public ManualImportFixture
{
protected:
    // The statistics cache tables, each with its row count and a digest of its rows.
    std::vector<std::string> cacheDump()
    {
        std::vector<std::string> out;
        const std::string names =
            rows("SELECT string_agg(quote_ident(tablename), ' ' ORDER BY tablename) FROM pg_tables WHERE "
                 "schemaname = 'public' AND tablename LIKE '%cache%'");
        size_t at = 0;
        while (at < names.size())
        {
            size_t end = names.find_first_of(" \n", at);
            if (end == std::string::npos)
                end = names.size();
            const std::string table = names.substr(at, end - at);
            at = end + 1;
            if (table.empty())
                continue;
            out.push_back(table + " " +
                          rows("SELECT count(*) || ' ' || coalesce(md5(string_agg(r::text, '|' ORDER BY r::text)), '') "
                               "FROM " +
                               table + " r"));
        }
        return out;
    }
};
} // namespace

// A worker reading a file of many hands stops at the bound while nothing is taken, with
// the file not read to its end; once the steps are taken it reads on, and every hand of
// the file arrives, none twice.
TEST_F(PgImportRunBoundsTest, AWorkerWaitsAtTheBoundUntilTheStoringSideTakesAStep)
{
    const int hands = static_cast<int>(ImportManualJob::kStepsAhead) * 5 / 2;
    const std::string text = cashHands(700000, hands);
    const wxString path = write("many.txt", text);
    ImportManualWorkers workers(1);
    std::shared_ptr<ImportManualJob> job = workers.submit(path, true);
    ASSERT_TRUE(job->waitPrepared(60000));
    ASSERT_TRUE(job->parser) << "no site took the file";

    // The worker comes to the bound on its own; the deadline only keeps a broken build
    // from hanging the test.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!job->workerHeldBack() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(job->workerHeldBack());
    EXPECT_EQ(job->stepsWaiting(), ImportManualJob::kStepsAhead);
    EXPECT_LT(job->bytesRead(), text.size());

    int items = 0;
    size_t most = 0;
    std::vector<std::string> seen;
    for (;;)
    {
        most = std::max(most, job->stepsWaiting());
        ImportManualStep step;
        const int taken = job->take(step, 60000);
        if (taken < 0)
            break;
        ASSERT_EQ(taken, 1) << "no step came within a minute";
        EXPECT_TRUE(step.errorLine.IsEmpty()) << utf8(step.errorLine);
        if (step.item)
        {
            ++items;
            seen.push_back(utf8(step.hand.hand_number));
        }
    }
    EXPECT_LE(most, ImportManualJob::kStepsAhead);
    EXPECT_EQ(items, hands);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
    workers.shutdown();
}

// A run of several files and more hands than one update's share: the cache it leaves is
// the cache rebuilt from the stored hands, on one worker and on several.
TEST_F(PgImportRunBoundsTest, TheCacheUpdatedEveryFewThousandHandsEndsAsARebuildOfIt)
{
    std::vector<wxString> paths;
    for (int i = 0; i < 3; ++i)
        paths.push_back(write(wxString::Format("part%d.txt", i), cashHands(800000 + i * 10000, 1700 + 300 * i)));
    const int total = 1700 + 2000 + 2300;
    for (const char* workers : {"1", "4"})
    {
        loadShippedSchema();
        makeCache();
        setenv("VN_IMPORT_WORKERS", workers, 1);
        m_recorder.reset();
        m_recorder = std::make_unique<RunRecorder>();
        importFiles(paths);
        unsetenv("VN_IMPORT_WORKERS");
        ASSERT_EQ(count("cash_hand_summary"), total) << m_recorder->summary();
        const std::vector<std::string> afterRun = cacheDump();
        ASSERT_FALSE(afterRun.empty());

        // Without its watermark the cache is emptied and filled again from the first hand.
        ASSERT_EQ(rows("DELETE FROM settings WHERE setting_name LIKE 'cache_update:cash%' RETURNING 1").empty(),
                  false);
        wxString error;
        SmartPointer<Connection> connection = manager().getConnectionWait("Main", error, "rebuild", false);
        ASSERT_TRUE(connection) << utf8(error);
        ASSERT_TRUE(StatManager::inst()->cacheUpdate(connection, false, error)) << utf8(error);
        connection.release();
        EXPECT_EQ(afterRun, cacheDump()) << workers << " workers";
    }
}

namespace
{
const char* const kChildDatabase = "VN_IMPORT_KILLED_RUN_DATABASE";
const char* const kChildFiles = "VN_IMPORT_KILLED_RUN_FILES";

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> out;
    size_t at = 0;
    while (at <= text.size())
    {
        const size_t end = std::min(text.find(separator, at), text.size());
        if (end > at)
            out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}
} // namespace

// The run the test below kills: started by it in a process of its own, on the test's
// database and files; skipped when run by itself.
TEST_F(PgImportRunBoundsTest, KilledRunChild)
{
    const char* database = std::getenv(kChildDatabase);
    const char* files = std::getenv(kChildFiles);
    if (!database || !files)
        GTEST_SKIP() << "the run that the killed-run test starts and kills";
    DatabaseOptions::postgresDatabase(0, wxString::FromUTF8(database));
    manager().clearConnections(true);
    manager().setActiveDatabaseName("Main");
    std::vector<wxString> paths;
    for (const std::string& path : split(files, ':'))
        paths.push_back(wxString::FromUTF8(path));
    setenv("VN_IMPORT_WORKERS", "4", 1);
    importFiles(paths);
}

// A run whose process is killed while it stores, and the same files imported again: the
// hands stored before the kill are whole, and afterwards every hand is stored once and each
// player's sessions count each of his hands once.
TEST_F(PgImportRunBoundsTest, AKilledRunAndASecondRunLoseAndDoubleNothing)
{
    std::vector<wxString> paths;
    std::string list;
    int total = 0;
    for (int i = 0; i < 8; ++i)
    {
        const int hands = 900 + 100 * i;
        total += hands;
        paths.push_back(write(wxString::Format("part%d.txt", i), cashHands(500000 + i * 10000, hands)));
        list += (list.empty() ? "" : ":") + utf8(paths.back());
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filter = "--gtest_filter=PgImportRunBoundsTest.KilledRunChild";
    char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()), nullptr};
    setenv(kChildDatabase, databaseName().c_str(), 1);
    setenv(kChildFiles, list.c_str(), 1);
    // The killed process leaves its temporary folders in this test's own.
    const char* tmp = std::getenv("TMPDIR");
    const std::string tmpBefore = tmp ? tmp : "";
    const std::string childTmp = utf8(m_folder.file("child"));
    std::filesystem::create_directories(childTmp);
    setenv("TMPDIR", childTmp.c_str(), 1);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, environ);
    if (tmp)
        setenv("TMPDIR", tmpBefore.c_str(), 1);
    else
        unsetenv("TMPDIR");
    unsetenv(kChildDatabase);
    unsetenv(kChildFiles);
    ASSERT_EQ(spawned, 0);

    // Killed once some hands are stored and before the last file is; the deadline only
    // keeps a broken build from hanging the test.
    int storedBefore = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    while (std::chrono::steady_clock::now() < until)
    {
        storedBefore = count("cash_hand_summary");
        if (storedBefore >= 1000)
            break;
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
        {
            child = 0;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (child > 0)
    {
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
    }
    storedBefore = count("cash_hand_summary");
    std::printf("killed with %d of %d hands stored\n", storedBefore, total);
    ASSERT_GT(storedBefore, 0);
    ASSERT_LT(storedBefore, total) << "the run ended before it could be killed";
    // What was committed is whole: every stored hand has its players' rows and its text.
    EXPECT_EQ(rows("SELECT count(*) FROM cash_hand_summary h WHERE NOT EXISTS (SELECT 1 FROM "
                   "cash_hand_player_statistics p WHERE p.id_hand = h.id_hand)"),
              "0");
    EXPECT_EQ(rows("SELECT count(*) FROM cash_hand_summary h WHERE NOT EXISTS (SELECT 1 FROM cash_hand_histories t "
                   "WHERE t.id_hand = h.id_hand)"),
              "0");

    setenv("VN_IMPORT_WORKERS", "4", 1);
    importFiles(paths);
    unsetenv("VN_IMPORT_WORKERS");
    const std::string second = m_recorder->summary();
    EXPECT_NE(second.find("Import complete."), std::string::npos) << second;
    EXPECT_EQ(count("cash_hand_summary"), total);
    EXPECT_EQ(rows("SELECT count(*) FROM (SELECT hand_no FROM cash_hand_summary GROUP BY id_site, hand_no "
                   "HAVING count(*) > 1) d"),
              "0");
    EXPECT_EQ(rows("SELECT count(*) FROM (SELECT s.id_player FROM cash_table_session_summary s GROUP BY "
                   "s.id_player HAVING sum(s.cnt_hands) <> (SELECT count(*) FROM cash_hand_player_statistics p "
                   "WHERE p.id_player = s.id_player)) d"),
              "0");
}
