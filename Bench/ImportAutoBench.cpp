// Automatic import while playing, as the program runs it (its sites, its controller and
// worker, its writer), on a database that already holds many hands (100,000 by default,
// VN_BENCH_AUTO_HANDS to change it; made once with the manual import):
//  - latency: a second process appends one PokerStars hand to a watched file, and the time
//    until the writer has committed it (the "Hand Imported" report follows the commit),
//    over a few hundred hands one after the other: median and 99th percentile in ms;
//  - sustained rate: a client writes hands in a burst, and the hands a second stored until
//    the last one is in, with the latency of the last hand;
//  - idle cost: the process's CPU time a second while automatic import runs with nothing
//    to read (a round every 15 ms).
// Needs the test server (vn_test_env_start, Tests/Support/test-env.sh); skipped without it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>


#include <wx/app.h>

#include "Core/CoreHooks.h"
#include "Core/DirectoryMonitor.h"
#include "Core/Settings/ImportOptions.h"
#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Database/Stats/StatManager.h"
#include "DatabaseBenchServer.h"
#include "ImportBenchSupport.h"
#include "HandHistory/Input/AutoImporter.h"
#include "Import/ImportAuto.h"
#include "Import/ImportManual.h"
#include "Sites/PokerStars/PokerStarsOptions.h"
#include "Sites/ProgramSites.h"

namespace
{
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* const kEntry = "Import Auto Bench";
std::string g_folder;
std::string g_database;

// The stored hands' numbers as the status log hears them, with the time of the report.
std::mutex g_lock;
std::condition_variable g_stored;
std::vector<std::pair<long long, Clock::time_point>> g_reports;

using ImportBenchSupport::cashHand;

long long storedHands()
{
    return ImportBenchSupport::storedCashHands(g_database);
}

// The settings folder, the program's sites and services, a database holding the wanted
// number of hands, and automatic import of PokerStars running on a folder of its own.
bool setUp(std::string& reason)
{
    static std::string state = "not tried";
    if (state != "not tried")
    {
        reason = state;
        return state.empty();
    }
    char folder[] = "/tmp/vn-import-auto-bench.XXXXXX";
    if (DatabaseBenchServer::env("VN_TEST_PGPORT").empty())
        state = reason = "no test server (VN_TEST_PGPORT)";
    else if (!::mkdtemp(folder))
        state = reason = "cannot make a folder";
    if (!reason.empty())
        return false;
    g_folder = folder;
    ImportBenchSupport::atEnd([] {
        std::error_code ignored;
        fs::remove_all(g_folder, ignored);
    });
    wxInitialize();
    Options::setUserDirectory(wxString::FromUTF8(g_folder));
    Options::setAppDirectory(DatabaseBenchServer::buildFolder());
    StatManager::inst()->loadStats();
    ProgramSites::registerAll();
    ImportAuto::installImporterServices();
    CoreHooks::setMessageDialog([](const CoreHooks::MessageDialogRequest&) { return wxOK; });
    ImportManual::setStatusHook([](const ImportManual::StatusEvent&) {});
    AutoImporter::services().status = [](const AutoImporter::StatusEvent& event) {
        if (event.kind != AutoImporter::StatusEvent::HAND)
            return;
        const auto now = Clock::now();
        std::lock_guard<std::mutex> guard(g_lock);
        g_reports.emplace_back(std::atoll(event.handNo.utf8_string().c_str()), now);
        g_stored.notify_all();
    };
    DirectoryMonitor::inst()->init();

    // The database, made as the program makes one, filled by the manual import.
    g_database = DatabaseBenchServer::databaseName() + "_auto";
    // Before the folder goes: the import and the watch end, then the database.
    ImportBenchSupport::atEnd([] {
        ImportAuto::inst()->stopImport();
        DirectoryMonitor::inst()->shutdown();
        std::string quiet;
        ConnectionManager::inst()->clearConnections(true);
        DatabaseBenchServer::adminStatement("DROP DATABASE IF EXISTS " + g_database + " WITH (FORCE)", quiet);
    });
    if (!ImportBenchSupport::makeTrackerDatabase(g_database, kEntry, reason))
    {
        state = reason;
        return false;
    }
    ImportOptions::moveProcessedFiles(false);

    const char* wanted = std::getenv("VN_BENCH_AUTO_HANDS");
    const long long total = wanted && *wanted ? std::atoll(wanted) : 100000;
    const fs::path base = fs::path(g_folder) / "base";
    fs::create_directories(base);
    std::vector<wxString> files;
    constexpr long long kPerFile = 10000;
    for (long long first = 0; first < total; first += kPerFile)
    {
        const fs::path path = base / ("HH base " + std::to_string(first / kPerFile) + ".txt");
        std::ofstream out(path, std::ios::binary);
        for (long long i = first; i < std::min(total, first + kPerFile); ++i)
            out << cashHand(1000000 + i, i);
        files.push_back(wxString::FromUTF8(path.string()));
    }
    const auto began = Clock::now();
    if (!ImportBenchSupport::importFiles(files))
    {
        state = reason = "the manual import did not start";
        return false;
    }
    std::fprintf(stderr, "database of %lld hands made in %.1f s\n", storedHands(),
                 std::chrono::duration<double>(Clock::now() - began).count());

    const fs::path live = fs::path(g_folder) / "live";
    fs::create_directories(live);
    Array<wxString> folders;
    folders.add(wxString::FromUTF8(live.string()));
    PokerStarsOptions::handHistoryDirectories(folders);
    PokerStarsOptions::zoomHud(false);
    ImportAuto::inst()->startImporting();
    ImportAuto::inst()->startImporting("PokerStars");
    if (!ImportAuto::inst()->isSiteImporting(100))
    {
        state = reason = "automatic import of PokerStars did not start";
        return false;
    }
    state.clear();
    return true;
}

// Appends the text to the live file from a second process; the time the write was done.
Clock::time_point appendFromProcess(const std::string& text)
{
    static int n = 0;
    const fs::path source = fs::path(g_folder) / ("chunk-" + std::to_string(++n) + ".txt");
    {
        std::ofstream out(source, std::ios::binary);
        out << text;
    }
    const std::string command =
        "cat '" + source.string() + "' >> '" + (fs::path(g_folder) / "live" / "HH live Aludra.txt").string() + "'";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "append failed\n");
    return Clock::now();
}

bool waitForReport(long long number, Clock::time_point& at, int seconds = 30)
{
    std::unique_lock<std::mutex> guard(g_lock);
    const bool seen = g_stored.wait_for(guard, std::chrono::seconds(seconds), [&] {
        return std::any_of(g_reports.begin(), g_reports.end(), [&](const auto& r) { return r.first == number; });
    });
    if (seen)
    {
        for (const auto& r : g_reports)
        {
            if (r.first == number)
                at = r.second;
        }
    }
    return seen;
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5));
    return values[index];
}

long long g_nextHand = 5000000;
long long g_nextIndex = 200000;

void BM_AutoImportLatency(benchmark::State& state)
{
    std::string reason;
    if (!setUp(reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    const int hands = static_cast<int>(state.range(0));
    std::vector<double> latencies;
    for (auto _ : state)
    {
        for (int i = 0; i < hands; ++i)
        {
            const long long number = g_nextHand++;
            const Clock::time_point written = appendFromProcess(cashHand(number, g_nextIndex++));
            Clock::time_point reported;
            if (!waitForReport(number, reported))
            {
                state.SkipWithError("a hand was not imported");
                return;
            }
            latencies.push_back(std::chrono::duration<double, std::milli>(reported - written).count());
        }
    }
    state.counters["hands in db"] = static_cast<double>(storedHands());
    state.counters["median ms"] = percentile(latencies, 0.5);
    state.counters["p99 ms"] = percentile(latencies, 0.99);
    state.counters["max ms"] = percentile(latencies, 1.0);
}
BENCHMARK(BM_AutoImportLatency)->Arg(300)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AutoImportSustained(benchmark::State& state)
{
    std::string reason;
    if (!setUp(reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    const int hands = static_cast<int>(state.range(0));
    double rate = 0, lastLatency = 0;
    for (auto _ : state)
    {
        std::string burst;
        long long last = 0;
        for (int i = 0; i < hands; ++i)
        {
            last = g_nextHand++;
            burst += cashHand(last, g_nextIndex++);
        }
        const Clock::time_point written = appendFromProcess(burst);
        Clock::time_point reported;
        if (!waitForReport(last, reported, 120))
        {
            state.SkipWithError("the burst was not imported");
            return;
        }
        const double seconds = std::chrono::duration<double>(reported - written).count();
        rate = hands / seconds;
        lastLatency = seconds * 1000;
    }
    state.counters["hands/s"] = rate;
    state.counters["last hand ms"] = lastLatency;
}
BENCHMARK(BM_AutoImportSustained)->Arg(300)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void BM_AutoImportIdleCpu(benchmark::State& state)
{
    std::string reason;
    if (!setUp(reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    double share = 0;
    for (auto _ : state)
    {
        // Whatever the earlier benchmarks left to do is done first.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const double cpuBefore = processCpuSeconds();
        const auto began = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(5));
        const double wall = std::chrono::duration<double>(Clock::now() - began).count();
        share = (processCpuSeconds() - cpuBefore) / wall;
    }
    state.counters["cpu ms/s"] = share * 1000;
}
BENCHMARK(BM_AutoImportIdleCpu)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
