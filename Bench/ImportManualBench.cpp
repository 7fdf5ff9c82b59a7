// The manual import end to end, as the program runs it (its sites, its feeder thread, its
// writer), of a fixed set of real PokerStars files from the corpus into a fresh database,
// in hands a second: no-limit Hold'em cash only, the corpus mix (every PokerStars cash and
// tournament file: Hold'em, Omaha, Omaha Hi/Lo, draw and stud), and the Hold'em set imported
// again into the database that holds it. Each file is imported in several copies whose hand
// numbers differ, so that the runs are long enough to measure. Needs the test server
// (vn_test_env_start, Tests/Support/test-env.sh) and VN_CORPUS_DIR; skipped without them.
// Besides hands a second until the run's result is reported it reports the end-of-run
// maintenance (the vacuum a run of more than 3,000 stored hands ends with, after the
// result, on a connection of its own). The argument is the number of reading workers
// (0: the program's default).

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <libpq-fe.h>

#include "Core/CoreHooks.h"
#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Stats/StatManager.h"
#include "DatabaseBenchServer.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"
#include "Import/ImportManual.h"
#include "Import/ImportManualWorkers.h"
#include "ImportBenchSupport.h"
#include "Sites/ProgramSites.h"

namespace
{
namespace fs = std::filesystem;

const char* const kEntry = "Import Manual Bench";
// Copies of each chosen file: about 9,500 Hold'em cash hands, 9,000 of the mix.
constexpr int kHoldemCopies = 50;
constexpr int kMixCopies = 10;

std::string g_folder;
// When the end-of-run database maintenance (the vacuum) began, and how long it took in all,
// in seconds.
std::chrono::steady_clock::time_point g_maintenanceBegan;
std::atomic<double> g_maintenanceSeconds{0};

// The settings folder, the program's sites and a quiet run (no status lines shown, every
// question answered).
bool setUp(std::string& reason)
{
    static std::string state = "not tried";
    if (state != "not tried")
    {
        reason = state;
        return state.empty();
    }
    char folder[] = "/tmp/vn-import-manual-bench.XXXXXX";
    if (DatabaseBenchServer::env("VN_TEST_PGPORT").empty())
        state = "no test server (VN_TEST_PGPORT)";
    else if (ImportBenchSupport::corpusFiles(true).empty())
        state = "no corpus (VN_CORPUS_DIR)";
    else if (!::mkdtemp(folder))
        state = "cannot make a folder";
    if (!state.empty() && state != "not tried")
    {
        reason = state;
        return false;
    }
    g_folder = folder;
    ImportBenchSupport::atEnd([] {
        std::error_code ignored;
        fs::remove_all(g_folder, ignored);
    });
    Options::setUserDirectory(wxString::FromUTF8(g_folder));
    // The shipped scripts and statistic catalogue beside the programs, as the program loads
    // them at start.
    Options::setAppDirectory(DatabaseBenchServer::buildFolder());
    StatManager::inst()->loadStats();
    ProgramSites::registerAll();
    // The currencies the program starts with.
    CurrencyManager::m_inst.init();
    // VN_BENCH_VERBOSE shows the run's errors and summaries.
    const bool verbose = std::getenv("VN_BENCH_VERBOSE") != nullptr;
    ImportManual::setStatusHook([verbose](const ImportManual::StatusEvent& event) {
        if (verbose && (event.kind == ImportManual::StatusEvent::ERROR_LINE ||
                        (event.kind == ImportManual::StatusEvent::INFO && (event.message.StartsWith("Import complete") || event.message.StartsWith("Import interrupted")))))
            std::fprintf(stderr, "%s\n", event.message.utf8_string().c_str());
    });
    // The writer announces the maintenance as the program's status log hears it.
    HandHistoryDatabaseImport::StatusHooks status;
    status.beginMaintenance = [] { g_maintenanceBegan = std::chrono::steady_clock::now(); };
    status.endMaintenance = [] {
        g_maintenanceSeconds = g_maintenanceSeconds.load() +
                               std::chrono::duration<double>(std::chrono::steady_clock::now() - g_maintenanceBegan)
                                   .count();
    };
    HandHistoryDatabaseImport::setStatusHooks(status);
    CoreHooks::setMessageDialog([](const CoreHooks::MessageDialogRequest&) { return wxOK; });
    state.clear();
    reason.clear();
    return true;
}

// A fresh tracker database under a name of its own, made as the program makes one (its
// functions, schema, live statistics and the statistics cache of the shipped catalogue,
// which the writer updates after every batch), configured as the active database.
bool freshDatabase(const std::string& name, std::string& reason)
{
    static std::vector<std::string> made;
    if (made.empty())
        ImportBenchSupport::atEnd([] {
            std::string ignored;
            ConnectionManager::inst()->clearConnections(true);
            for (const std::string& database : made)
                DatabaseBenchServer::adminStatement("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)", ignored);
        });
    made.push_back(name);
    return ImportBenchSupport::makeTrackerDatabase(name, kEntry, reason);
}

long long storedHands(const std::string& database)
{
    PGconn* db = PQconnectdb(DatabaseBenchServer::conninfo(database).c_str());
    PGresult* result =
        PQexec(db, "SELECT (SELECT count(*) FROM cash_hand_summary) + (SELECT count(*) FROM tourney_hand_summary)");
    const long long count = PQresultStatus(result) == PGRES_TUPLES_OK ? std::atoll(PQgetvalue(result, 0, 0)) : -1;
    PQclear(result);
    PQfinish(db);
    return count;
}

// Imports the set into a fresh database at each iteration (`again`: the database made
// once holds the set already, and every hand is a duplicate).
void runImport(benchmark::State& state, bool holdemOnly, int copies, bool again)
{
    // The benchmark's argument is the number of worker threads that read the files (0:
    // as many as the program takes by default).
    const int workers = state.range(0) > 0 ? static_cast<int>(state.range(0)) : 0;
    if (workers > 0)
        setenv("VN_IMPORT_WORKERS", std::to_string(workers).c_str(), 1);
    else
        unsetenv("VN_IMPORT_WORKERS");
    std::string reason;
    if (!setUp(reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    static std::vector<wxString> holdem, mix;
    std::vector<wxString>& paths = holdemOnly ? holdem : mix;
    if (paths.empty())
        paths = ImportBenchSupport::writeCopies(ImportBenchSupport::corpusFiles(holdemOnly), copies,
                                              g_folder + (holdemOnly ? "/holdem" : "/mix"));
    const std::string database = DatabaseBenchServer::databaseName() + (holdemOnly ? "_holdem" : "_mix") +
                                 (again ? "_again" : "");
    if (again && (!freshDatabase(database, reason) || !ImportBenchSupport::importFiles(paths)))
    {
        state.SkipWithError(("the first import: " + reason).c_str());
        return;
    }
    const long long held = again ? storedHands(database) : 0;
    long long hands = 0;
    g_maintenanceSeconds = 0;
    const auto began = std::chrono::steady_clock::now();
    double paused = 0;
    for (auto _ : state)
    {
        if (!again)
        {
            state.PauseTiming();
            const auto making = std::chrono::steady_clock::now();
            if (!freshDatabase(database, reason))
            {
                state.SkipWithError(reason.c_str());
                return;
            }
            paused += std::chrono::duration<double>(std::chrono::steady_clock::now() - making).count();
            state.ResumeTiming();
        }
        if (!ImportBenchSupport::importFiles(paths))
        {
            state.SkipWithError("the import did not start");
            return;
        }
        state.PauseTiming();
        const auto counting = std::chrono::steady_clock::now();
        // The vacuum that follows a run of many hands runs after the result is shown, on
        // its own connection: not part of the run's time, but over before the next run.
        HandHistoryDatabaseImport::waitForMaintenance();
        const long long stored = storedHands(database);
        hands += again ? held : stored;
        if (again && stored != held)
        {
            state.SkipWithError("the second import stored hands");
            return;
        }
        paused += std::chrono::duration<double>(std::chrono::steady_clock::now() - counting).count();
        state.ResumeTiming();
    }
    // The vacuum at the end of a run of more than 3,000 stored hands is a cost of the run,
    // not of its hands: the rate without it shows what the hands themselves cost.
    // (It runs after the result now, outside the timed part.)
    const double importing = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() - paused;
    state.counters["maintenance s"] = g_maintenanceSeconds.load() / static_cast<double>(state.iterations());
    if (importing > 0)
        state.counters["hands/s w/o maintenance"] = static_cast<double>(hands) / importing;
    state.counters["hands"] = static_cast<double>(hands) / static_cast<double>(state.iterations());
    state.counters["workers"] = vnImportWorkerCount();
    unsetenv("VN_IMPORT_WORKERS");
    state.counters["hands/s"] = benchmark::Counter(static_cast<double>(hands), benchmark::Counter::kIsRate);
}

void BM_ManualImportHoldemCash(benchmark::State& state)
{
    runImport(state, true, kHoldemCopies, false);
}
BENCHMARK(BM_ManualImportHoldemCash)->ArgName("workers")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ManualImportCorpusMix(benchmark::State& state)
{
    runImport(state, false, kMixCopies, false);
}
BENCHMARK(BM_ManualImportCorpusMix)->ArgName("workers")->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_ManualReimportHoldemCash(benchmark::State& state)
{
    runImport(state, true, kHoldemCopies, true);
}
BENCHMARK(BM_ManualReimportHoldemCash)->ArgName("workers")->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
} // namespace
