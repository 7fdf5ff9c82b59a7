// What keeps a manual run's work within bounds without changing its outcome: a worker that
// has read a fixed number of steps ahead of the storing thread waits until one is taken,
// and the statistics cache, brought up to date only every few thousand stored hands and at
// the run's end, holds at the end exactly what a rebuild of it from every stored hand holds.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Database/Stats/StatManager.h"
#include "Import/ImportManualTestSupport.h"
#include "Import/ImportManualWorkers.h"

using namespace ImportManualTests;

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
