// The manual import of the corpus's euro cash file of 2009 (69 hands of one day, whose
// exchange rates the store lacks) while the exchange-rate server cannot be reached: a
// loopback port where nothing listens (argument 0), or one whose server holds each
// connection for that many milliseconds and closes it unanswered, as a network that fails
// slowly does. One run of the program per iteration, into a fresh database, each run
// starting with no failed download remembered. Besides the time it reports the hands
// stored and the run's status lines about rates. Needs the test server (vn_test_env_start,
// Tests/Support/test-env.sh) and VN_CORPUS_DIR; skipped without.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "Core/CoreHooks.h"
#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Stats/StatManager.h"
#include "DatabaseBenchServer.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"
#include "Import/ImportManual.h"
#include "Import/LookupServices.h"
#include "ImportBenchSupport.h"
#include "Net/LoopbackServer.h"
#include "Sites/PokerStars/PokerStarsServices.h"
#include "Sites/ProgramSites.h"

namespace
{
namespace fs = std::filesystem;

const char* const kEntry = "Import Offline Rates Bench";
const char* const kFile = "fpdb/cash/Stars/Flop/NLHE-6max-EUR-0.05-0.10-200911.txt";

std::atomic<int> g_rateLines{0};

void countRateLines(int, const wxString& text)
{
    if (text == CurrencyManager::kDownloading || text == CurrencyManager::kUnavailable)
        ++g_rateLines;
}

// The settings folder, the program's start (sites, lookup services, currencies), the rate
// server out of reach and a quiet run; the path of the euro file.
bool setUp(wxString& file, std::string& reason)
{
    static std::string state = "not tried";
    static std::string folder;
    static wxString path;
    if (state != "not tried")
    {
        reason = state;
        file = path;
        return state.empty();
    }
    const char* corpus = std::getenv("VN_CORPUS_DIR");
    char made[] = "/tmp/vn-import-offline-rates-bench.XXXXXX";
    if (DatabaseBenchServer::env("VN_TEST_PGPORT").empty())
        state = "no test server (VN_TEST_PGPORT)";
    else if (!corpus || !*corpus || !fs::exists(fs::path(corpus) / kFile))
        state = "no corpus (VN_CORPUS_DIR)";
    else if (!::mkdtemp(made))
        state = "cannot make a folder";
    else
        state.clear();
    reason = state;
    if (!state.empty())
        return false;
    folder = made;
    ImportBenchSupport::atEnd([] {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    });
    path = wxString::FromUTF8((fs::path(corpus) / kFile).string());
    file = path;
    Options::setUserDirectory(wxString::FromUTF8(folder));
    Options::setAppDirectory(DatabaseBenchServer::buildFolder());
    StatManager::inst()->loadStats();
    ProgramSites::registerAll();
    LookupServices::install();
    CurrencyManager::m_inst.init();
    ImportManual::setStatusHook([](const ImportManual::StatusEvent&) {});
    HandHistoryDatabaseImport::StatusHooks status;
    status.post = countRateLines;
    HandHistoryDatabaseImport::setStatusHooks(status);
    PokerStarsServices::setStatusMessage(countRateLines);
    CoreHooks::setMessageDialog([](const CoreHooks::MessageDialogRequest&) { return wxOK; });
    return true;
}

void BM_ManualImportEuroFileRatesOffline(benchmark::State& state)
{
    wxString file;
    std::string reason;
    if (!setUp(file, reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    const int holdMs = static_cast<int>(state.range(0));
    std::unique_ptr<NetTest::LoopbackServer> slow;
    unsigned port = NetTest::closedPort();
    if (holdMs > 0)
    {
        slow = std::make_unique<NetTest::LoopbackServer>(
            [holdMs](NetTest::Connection&) { std::this_thread::sleep_for(std::chrono::milliseconds(holdMs)); });
        port = slow->port();
    }
    Options::setString("Network", "CurrencyRateServer", wxString::Format("http://127.0.0.1:%u", port));
    const std::string database = DatabaseBenchServer::databaseName() + "_offline_rates";
    ImportBenchSupport::atEnd([database] {
        std::string ignored;
        ConnectionManager::inst()->clearConnections(true);
        DatabaseBenchServer::adminStatement("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)", ignored);
    });
    long long hands = 0;
    g_rateLines = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (!ImportBenchSupport::makeTrackerDatabase(database, kEntry, reason))
        {
            state.SkipWithError(reason.c_str());
            return;
        }
        // Every iteration is a run of its own, with nothing learnt from the one before.
        CurrencyManager::m_inst.forgetFailedDownloads();
        state.ResumeTiming();
        if (!ImportBenchSupport::importFiles({file}))
        {
            state.SkipWithError("the import did not start");
            return;
        }
        state.PauseTiming();
        hands += ImportBenchSupport::storedCashHands(database);
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["hands"] = static_cast<double>(hands) / runs;
    state.counters["rate lines"] = static_cast<double>(g_rateLines.load()) / runs;
}
BENCHMARK(BM_ManualImportEuroFileRatesOffline)
    ->Arg(0)
    ->Arg(80)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();
} // namespace
