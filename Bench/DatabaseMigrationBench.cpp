// What the migration driver itself costs: one step's frame (BEGIN, the version record,
// COMMIT) with no statements of its own, the whole chain of such steps from the oldest
// version, and the run on a current database (the reindex alone) that the chain's time
// is compared against.
//
// Then the steps themselves on a database of stored hands: the donk-bet step, which reads
// every stored hand again (the parsing on the pool, every UPDATE on the one connection),
// and the whole chain from the oldest version on the same rows. That database is the one
// the program creates, filled with one hand of our own under every hand id (three
// players each, two of them with a donk-bet value), then taken back to the step's
// version by the tests' old-database builder.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <wx/init.h>

#include "DatabaseBenchServer.h"
#include "Core/Platform/Threads.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/Options.h"
#include "Core/TextEscapes.h"
#include "Database/PostgresConnection.h"
#include "Database/PostgresUpdateHooks.h"
#include "Database/PostgresUpdateSteps.h"
#include "HandHistory/Input/HandHistoryReparse.h"
#include "Sites/ImportRowsStarsSupport.h"
#include "Sites/ProgramSites.h"
#include "Support/OldDatabaseBuilder.h"

namespace
{
bool prepare(PostgresConnection& db, std::string& reason)
{
    if (!DatabaseBenchServer::open(db, reason))
        return false;
    wxString error;
    if (!db.execute("CREATE TABLE IF NOT EXISTS settings (setting_name character varying(255) NOT NULL, "
                    "setting_value text);"
                    "DELETE FROM settings WHERE setting_name = 'dbversion-vn4';"
                    "INSERT INTO settings VALUES ('dbversion-vn4', '400001');",
                    error, nullptr))
    {
        reason = error.utf8_string();
        return false;
    }
    return true;
}

bool storeVersion(PostgresConnection& db, int version)
{
    return db.execute(wxString::Format("UPDATE settings SET setting_value='%d' WHERE setting_name='dbversion-vn4';",
                                       version)) != nullptr;
}

// Every step of the chain as the bare frame.
class EmptySteps
{
public:
    EmptySteps()
    {
        for (int version : PostgresConnection::updateChain())
            PostgresConnection::setUpdateStep(version, [version](PostgresConnection& connection, bool&,
                                                                 wxString& error) {
                return connection.updateStepFrame(wxString::Format("updateFrom%d", version), {}, version + 1, error);
            });
    }
    ~EmptySteps()
    {
        for (int version : PostgresConnection::updateChain())
            PostgresConnection::setUpdateStep(version, PostgresConnection::UpdateStepFn());
    }
};
} // namespace

static void BM_MigrationStepFrame(benchmark::State& state)
{
    PostgresConnection db;
    std::string reason;
    if (!prepare(db, reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    wxString error;
    for (auto _ : state)
    {
        if (!db.updateStepFrame("updateFrom400027", {}, 400028, error))
        {
            state.SkipWithError(error.utf8_str().data());
            break;
        }
    }
}
BENCHMARK(BM_MigrationStepFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The whole chain; items are steps, so the rate reads as steps per second.
static void BM_MigrationWholeChain(benchmark::State& state)
{
    PostgresConnection db;
    std::string reason;
    if (!prepare(db, reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    EmptySteps steps;
    wxString error;
    for (auto _ : state)
    {
        state.PauseTiming();
        storeVersion(db, 400001);
        state.ResumeTiming();
        if (!db.update(error))
        {
            state.SkipWithError(error.utf8_str().data());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(PostgresConnection::updateChain().size()));
}
BENCHMARK(BM_MigrationWholeChain)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_MigrationCurrentDatabase(benchmark::State& state)
{
    PostgresConnection db;
    std::string reason;
    if (!prepare(db, reason) || !storeVersion(db, PostgresConnection::schemaVersion))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    wxString error;
    for (auto _ : state)
    {
        if (!db.update(error))
        {
            state.SkipWithError(error.utf8_str().data());
            break;
        }
    }
}
BENCHMARK(BM_MigrationCurrentDatabase)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace
{

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// What the program installs at start, once.
void startProgramParts()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    wxInitialize();
    Options::setAppDirectory(DatabaseBenchServer::buildFolder());
    ProgramSites::registerAll();
    HandHistoryReparse::install();
    DatabaseOptions::defaultPostgresUser(wxString::FromUTF8(DatabaseBenchServer::env("VN_TEST_PGUSER")));
}

// A database created as the program creates one, holding hands cash hands, at version.
bool storedHands(PostgresConnection& db, int hands, int version, std::string& reason)
{
    startProgramParts();
    const std::string name = "vn_bench_migrate_" + std::to_string(getpid());
    DatabaseBenchServer::adminStatement("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)", reason);
    const wxString host = wxString::FromUTF8(DatabaseBenchServer::env("VN_TEST_PGHOST").empty()
                                                 ? "/tmp"
                                                 : DatabaseBenchServer::env("VN_TEST_PGHOST"));
    const int port = std::atoi(DatabaseBenchServer::env("VN_TEST_PGPORT").c_str());
    const wxString user = wxString::FromUTF8(DatabaseBenchServer::env("VN_TEST_PGUSER"));
    const wxString password = wxString::FromUTF8(DatabaseBenchServer::env("VN_TEST_PGPASSWORD"));
    wxString error;
    if (DatabaseBenchServer::env("VN_TEST_PGPORT").empty())
    {
        reason = "no test PostgreSQL server: start it with vn_test_env_start (Tests/Support/test-env.sh)";
        return false;
    }
    if (!PostgresConnection::createDatabase(wxString::FromUTF8(name), host, port, user, password, error) ||
        !db.connect(wxString::FromUTF8(name), host, port, user, password, error))
    {
        reason = error.utf8_string();
        return false;
    }
    const std::string n = std::to_string(hands);
    const std::string played = "'2024-03-05 18:36:00'";
    const wxString fill =
        "INSERT INTO player (id_player, id_site, player_name, player_name_search) VALUES (1, 100, 'Ann', 'ann'), "
        "(2, 100, 'Bob', 'bob'), (3, 100, 'Cy', 'cy');"
        "INSERT INTO cash_limit (id_limit, limit_name, id_gametype, limit_currency) VALUES (1, 'NL100', 1, 'USD');"
        "INSERT INTO cash_hand_summary (id_hand, id_gametype, id_site, id_limit, id_table, hand_no, date_played, "
        "date_imported, button, cnt_players) SELECT g, 1, 100, 1, 1, g::text, " + played + ", " + played +
        ", 1, 3 FROM generate_series(1, " + n + ") g;"
        "INSERT INTO cash_hand_player_statistics (id_hand, id_gametype, id_player, id_player_real, id_holecard, "
        "id_limit, id_session, date_played, id_final_hand, id_final_hand_lo, holecard_1, holecard_2, holecard_3, "
        "holecard_4, id_suits, cnt_players, amt_before) SELECT g, 1, p, p, 1, 1, 1, " + played +
        ", 0, 0, 1, 2, 0, 0, 0, 3, 100 FROM generate_series(1, " + n + ") g, generate_series(1, 3) p;"
        "INSERT INTO cash_hand_histories (id_hand, history) SELECT g, E'" + vnxSqlSafe(ImportRowsTest::kDonk) +
        "' FROM generate_series(1, " + n + ") g;"
        "ANALYZE;";
    if (!db.execute(fill, error, nullptr))
    {
        reason = error.utf8_string();
        return false;
    }
    std::string undo;
    if (!OldDatabaseBuilder::undoTo(db.handle(), version, undo))
    {
        reason = undo;
        return false;
    }
    return true;
}
} // namespace

// Step 400025 on range(0) stored cash hands; counters: hands re-parsed a second and
// donk-bet UPDATEs a second over the step, the parse workers used (range(1) hardware
// threads, 0 for the machine's own).
static void BM_MigrationDonkStep(benchmark::State& state)
{
    const int hands = static_cast<int>(state.range(0));
    PostgresUpdateSteps::setHardwareThreadsOverride(static_cast<unsigned>(state.range(1)));
    double seconds = 0;
    double growth = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        PostgresConnection db;
        std::string reason;
        if (!storedHands(db, hands, 400025, reason))
        {
            state.SkipWithError(reason.c_str());
            break;
        }
        const double before = peakMegabytes();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        bool rebuild = false;
        wxString error;
        if (!PostgresUpdateSteps::all().at(400025)(db, rebuild, error))
        {
            state.SkipWithError(error.utf8_str().data());
            break;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        growth = std::max(growth, peakMegabytes() - before);
        state.PauseTiming();
        SmartPointer<ResultSet> rows =
            db.execute("SELECT count(*) FROM cash_hand_player_statistics WHERE flg_f_donk OR flg_f_donk_def_opp");
        if (!rows || !rows->next() || rows->getInt(0) != 2 * hands)
            state.SkipWithError("the step did not fill the donk-bet columns of every hand");
        state.ResumeTiming();
    }
    PostgresUpdateSteps::setHardwareThreadsOverride(0);
    const double hw = state.range(1) ? state.range(1) : vnx::thread::getHardwareConcurrencyCount();
    state.counters["workers"] = PostgresUpdateSteps::parseWorkerCount(static_cast<unsigned>(hw));
    state.counters["hands_per_s"] = seconds > 0 ? hands * state.iterations() / seconds : 0;
    state.counters["updates_per_s"] = seconds > 0 ? 2.0 * hands * state.iterations() / seconds : 0;
    state.counters["peak_growth_MB"] = growth;
}
BENCHMARK(BM_MigrationDonkStep)
    ->Args({20000, 0})
    ->ArgsProduct({{100000}, {0, 8, 4, 2}})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

// The re-parse and its UPDATE stream alone, without the step's table rebuilds: range(0)
// stored cash hands at the version after the step, so the donk-bet columns exist, read
// again inside a transaction that is rolled back; range(1) hardware threads as above.
static void BM_MigrationDonkUpdates(benchmark::State& state)
{
    const int hands = static_cast<int>(state.range(0));
    PostgresConnection db;
    std::string reason;
    if (!storedHands(db, hands, 400026, reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    PostgresUpdateSteps::setHardwareThreadsOverride(static_cast<unsigned>(state.range(1)));
    double seconds = 0;
    for (auto _ : state)
    {
        wxString error;
        if (!db.execute(db.begin(), error, nullptr))
        {
            state.SkipWithError(error.utf8_str().data());
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        error = PostgresUpdateSteps::updateFrom400025_executeUpdateStatements(db, "cash");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        db.execute(db.rollback());
        if (!error.empty())
        {
            state.SkipWithError(error.utf8_str().data());
            break;
        }
    }
    PostgresUpdateSteps::setHardwareThreadsOverride(0);
    const double hw = state.range(1) ? state.range(1) : vnx::thread::getHardwareConcurrencyCount();
    state.counters["workers"] = PostgresUpdateSteps::parseWorkerCount(static_cast<unsigned>(hw));
    state.counters["hands_per_s"] = seconds > 0 ? hands * state.iterations() / seconds : 0;
    state.counters["updates_per_s"] = seconds > 0 ? 2.0 * hands * state.iterations() / seconds : 0;
}
BENCHMARK(BM_MigrationDonkUpdates)
    ->ArgsProduct({{20000, 100000}, {0, 8, 2}})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

// The stored hands re-parsed through the installed hook alone, on range(0) threads: the
// parsing's own rate and how it scales.
static void BM_MigrationReparseHands(benchmark::State& state)
{
    startProgramParts();
    const int threads = static_cast<int>(state.range(0));
    const int perThread = 2000;
    const wxString text = wxString::FromUTF8(ImportRowsTest::kDonk);
    for (auto _ : state)
    {
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&text]() {
                for (int i = 0; i < perThread; ++i)
                {
                    std::vector<PostgresUpdateHooks::DonkPlayer> players;
                    PostgresUpdateHooks::parseHand(wxString(text.wc_str()), players);
                    benchmark::DoNotOptimize(players);
                }
            });
        for (std::thread& worker : workers)
            worker.join();
    }
    state.SetItemsProcessed(state.iterations() * threads * perThread);
}
BENCHMARK(BM_MigrationReparseHands)->Arg(1)->Arg(2)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole chain from 400001 on range(0) stored hands, one step after another as the
// driver runs them; a counter per step with its seconds, and the growth of the
// program's peak memory over the chain.
static void BM_MigrationChainOnStoredHands(benchmark::State& state)
{
    const int hands = static_cast<int>(state.range(0));
    std::map<int, double> seconds;
    double growth = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        PostgresConnection db;
        std::string reason;
        if (!storedHands(db, hands, 400001, reason))
        {
            state.SkipWithError(reason.c_str());
            break;
        }
        const double before = peakMegabytes();
        state.ResumeTiming();
        for (int version : PostgresConnection::updateChain())
        {
            const auto start = std::chrono::steady_clock::now();
            bool rebuild = false;
            wxString error;
            if (!PostgresUpdateSteps::all().at(version)(db, rebuild, error))
            {
                state.SkipWithError(wxString::Format("%d: %s", version, error).utf8_str().data());
                return;
            }
            seconds[version] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        growth = std::max(growth, peakMegabytes() - before);
    }
    for (const auto& [version, total] : seconds)
        state.counters[std::string("s").append(std::to_string(version))] = total / state.iterations();
    state.counters["peak_growth_MB"] = growth;
}
BENCHMARK(BM_MigrationChainOnStoredHands)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
