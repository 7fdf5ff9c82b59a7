// The automatic notes on the test server, with 20 active cash rules over generated
// PokerStars cash hands imported by the program's manual import:
// - the automatic-notes thread through 10,000 unprocessed hands, in hands a second;
// - a manual import of 2,000 new hands alone and then with the thread working beside it
//   on the same database, in hands a second each, with the loss of the import's rate;
// - the Test page's run: all active rules tested on 100 hands (the engine's test mode,
//   the hero included, as the page calls it for its selected rows).
// Needs the test server (vn_test_env_start, Tests/Support/test-env.sh); skipped without it.
//
// Run:
//   build-rel/Bench/AutoNoteBench

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <libpq-fe.h>
#include <wx/init.h>

#include "BenchImportedHands.h"
#include "Core/CoreHooks.h"
#include "Core/LoadBalancer.h"
#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Stats/StatManager.h"
#include "DatabaseBenchServer.h"
#include "Filters/FilterManager.h"
#include "Filters/FilterQueryServices.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"
#include "ImportBenchSupport.h"
#include "Notes/NotesManager.h"
#include "Sites/ProgramSites.h"

namespace
{

const char* const kEntry = "AutoNote Bench";
constexpr int kHands = 10000;
constexpr int kImportHands = 2000;
constexpr int kRules = 20;
constexpr int kTestHands = 100;
// Hand numbers: the 10,000 hands from here, each import of the import benchmark above them.
constexpr long long kFirstHand = 300000000000LL;

std::string g_folder;
std::string g_database;
int g_imports = 0;

// The filters the rules use, with no values to fill in.
const char* const kFilters[] = {"VPIP", "Preflop - 3Bet", "Preflop - Limped", "Saw Flop", "Went to Showdown"};

bool exec(const std::string& sql, std::string& reason)
{
    PGconn* db = PQconnectdb(DatabaseBenchServer::conninfo(g_database).c_str());
    PGresult* result = PQexec(db, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok)
        reason = PQerrorMessage(db);
    PQclear(result);
    PQfinish(db);
    return ok;
}

// A file of generated cash hands numbered from `first`, of 1,500 players, so that a player
// sits in about 20 of the 10,000 hands, as a busy regular's opponents do.
wxString writeHands(const std::string& name, long long first, int count, long long index)
{
    return BenchImportedHands::writeHands(g_folder, name, first, count, index, 1500);
}

// 20 active Holdem cash rules: each a player filter, every other one an opponent filter
// too, noting the flop.
Array<AutoNoteRule> benchRules()
{
    Array<AutoNoteRule> rules;
    const int filters = static_cast<int>(sizeof kFilters / sizeof kFilters[0]);
    for (int i = 0; i < kRules; ++i)
    {
        AutoNoteRule rule;
        rule.name = wxString::Format("Rule %02d", i + 1);
        rule.text = wxString::Format("rule %d {board-flop}", i + 1);
        rule.category = i % AutoNoteRule::kCategoryCount;
        rule.flags = AutoNoteRule::holdem | AutoNoteRule::active;
        rule.playerFilter = Filter("Cash");
        rule.opponentFilter = Filter("Cash");
        const wxString player = kFilters[i % filters];
        rule.playerFilter.appendFilter(player, Array<wxString>(), player);
        if (i % 2 == 1)
        {
            const wxString opponent = kFilters[(i / 2) % filters];
            rule.opponentFilter.appendFilter(opponent, Array<wxString>(), opponent);
        }
        wxString error;
        if (NotesManager::m_inst.validateAutoNoteRule(rule, error))
            rules.add(rule);
        else
            std::fprintf(stderr, "rule %d refused: %s\n", i + 1, error.utf8_string().c_str());
    }
    return rules;
}

// The program's sites, statistics, currencies, filters, job limiter and rule reports; a
// tracker database holding the 10,000 hands, the rules installed and the options set so
// that every hand is to be noted.
bool setUp(std::string& reason)
{
    static std::string state = "not tried";
    if (state != "not tried")
    {
        reason = state;
        return state.empty();
    }
    if (!BenchImportedHands::startProgram("/tmp/vn-autonote-bench.XXXXXX", g_folder, reason))
    {
        state = reason;
        return false;
    }
    LoadBalancer::sm_inst.init();
    g_database = DatabaseBenchServer::databaseName() + "_autonotes";
    if (!BenchImportedHands::importedDatabase(g_database, kEntry, {writeHands("hands.txt", kFirstHand, kHands, 0)},
                                              kHands, reason, [] { NotesManager::m_inst.stopThread(false); }))
    {
        state = reason;
        return false;
    }
    NotesManager::m_inst.initAutoNoteReports();
    const Array<AutoNoteRule> rules = benchRules();
    if (rules.getCount() != kRules)
    {
        state = "a rule was refused";
        return false;
    }
    NotesManager::m_inst.setAutoNotes(rules);
    if (std::getenv("VN_BENCH_VERBOSE"))
        for (const AutoNoteRule& rule : rules)
            std::fprintf(stderr, "%s: %s / %s\n", rule.name.utf8_string().c_str(),
                         rule.playerFilter.getFilterList(false).utf8_string().c_str(),
                         rule.opponentFilter.getFilterList(false).utf8_string().c_str());
    ConnectionManager* manager = ConnectionManager::inst();
    if (!manager->setSetting(kEntry, "autonotes:sincedate_cash", "2000/01/01") ||
        !manager->setSetting(kEntry, "autonotes:dontnotehero_cash", "false"))
    {
        state = "the options were not stored";
        return false;
    }
    state.clear();
    reason.clear();
    return true;
}

// Every hand unprocessed again, no automatic note.
bool resetNotes(std::string& reason)
{
    return exec("UPDATE cash_hand_summary SET flg_autonote = 'f'; DELETE FROM notes_auto; "
                "UPDATE player SET flg_autonote = 'f'; ANALYZE cash_hand_summary;",
                reason);
}

int processedHands(int* total = nullptr)
{
    int processed = 0;
    int all = 0;
    NotesManager::m_inst.getAutoNotesStatus(false, wxDateTime(1, wxDateTime::Jan, 2000), processed, all);
    if (total)
        *total = all;
    return processed;
}

double secondsSince(std::chrono::steady_clock::time_point began)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

// The thread started as the user starts it, through every unprocessed hand.
void BM_AutoNoteThread10000Hands(benchmark::State& state)
{
    std::string reason;
    if (!setUp(reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    long long hands = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (!resetNotes(reason))
        {
            state.SkipWithError(reason.c_str());
            return;
        }
        const int before = processedHands();
        state.ResumeTiming();
        NotesManager::m_inst.startThread(true);
        if (!NotesManager::m_inst.threadIsRunning())
        {
            state.SkipWithError("the thread did not start");
            return;
        }
        int processed = before;
        int total = 0;
        while ((processed = processedHands(&total)) < total)
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        NotesManager::m_inst.stopThread(true);
        hands += processed - before;
    }
    state.counters["hands"] = static_cast<double>(hands) / static_cast<double>(state.iterations());
    state.counters["hands/s"] = benchmark::Counter(static_cast<double>(hands), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoNoteThread10000Hands)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// One import of 2,000 new hands; its rate in hands a second.
double importRate(std::string& reason)
{
    ++g_imports;
    const wxString path = writeHands("import-" + std::to_string(g_imports) + ".txt",
                                     kFirstHand + static_cast<long long>(g_imports) * 1000000, kImportHands,
                                     static_cast<long long>(kHands) + static_cast<long long>(g_imports) * kImportHands);
    const long long before = ImportBenchSupport::storedCashHands(g_database);
    const auto began = std::chrono::steady_clock::now();
    if (!ImportBenchSupport::importFiles({path}))
    {
        reason = "the import did not start";
        return -1;
    }
    const double seconds = secondsSince(began);
    HandHistoryDatabaseImport::waitForMaintenance();
    const long long stored = ImportBenchSupport::storedCashHands(g_database) - before;
    if (stored != kImportHands)
    {
        reason = "the import stored " + std::to_string(stored) + " hands";
        return -1;
    }
    return static_cast<double>(stored) / seconds;
}

// The import alone, then the same import (new hand numbers) while the thread works
// through the 10,000 unprocessed hands on the same database.
void BM_ImportBesideAutoNoteThread(benchmark::State& state)
{
    std::string reason;
    if (!setUp(reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    double alone = 0;
    double beside = 0;
    double noted = 0;
    for (auto _ : state)
    {
        const double a = importRate(reason);
        if (a < 0 || !resetNotes(reason))
        {
            state.SkipWithError(reason.c_str());
            return;
        }
        NotesManager::m_inst.startThread(true);
        // The thread is at work before the import begins.
        const int start = processedHands();
        const auto waiting = std::chrono::steady_clock::now();
        while (processedHands() == start && secondsSince(waiting) < 30)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const int before = processedHands();
        const double b = importRate(reason);
        const int after = processedHands();
        NotesManager::m_inst.stopThread(true);
        if (b < 0)
        {
            state.SkipWithError(reason.c_str());
            return;
        }
        alone += a;
        beside += b;
        noted += after - before;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["alone hands/s"] = alone / n;
    state.counters["beside hands/s"] = beside / n;
    state.counters["loss %"] = alone > 0 ? 100.0 * (alone - beside) / alone : 0;
    state.counters["hands noted meanwhile"] = noted / n;
}
BENCHMARK(BM_ImportBesideAutoNoteThread)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

// All active rules tested on 100 hands, writing nothing, as the Test page runs them.
void BM_TestPage100Hands(benchmark::State& state)
{
    std::string reason;
    if (!setUp(reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    struct Hand
    {
        int site;
        wxString number;
        int gameType;
    };
    std::vector<Hand> hands;
    {
        PGconn* db = PQconnectdb(DatabaseBenchServer::conninfo(g_database).c_str());
        PGresult* result = PQexec(db, ("SELECT id_site, hand_no, id_gametype FROM cash_hand_summary ORDER BY "
                                       "date_played DESC LIMIT " + std::to_string(kTestHands))
                                          .c_str());
        for (int row = 0; PQresultStatus(result) == PGRES_TUPLES_OK && row < PQntuples(result); ++row)
            hands.push_back({std::atoi(PQgetvalue(result, row, 0)), wxString::FromUTF8(PQgetvalue(result, row, 1)),
                             std::atoi(PQgetvalue(result, row, 2))});
        PQclear(result);
        PQfinish(db);
    }
    if (hands.size() != kTestHands)
    {
        state.SkipWithError("not 100 hands");
        return;
    }
    ConnectionManager* manager = ConnectionManager::inst();
    wxString error;
    SmartPointer<Connection> connection = manager->getConnectionWait(manager->getActiveDatabase(), error, wxString(), true);
    const int options = NotesManager::autoNoteTestRun | NotesManager::autoNoteTestHero;
    size_t lines = 0;
    for (auto _ : state)
    {
        wxString output;
        for (const Hand& hand : hands)
        {
            wxString result;
            if (!NotesManager::m_inst.processAutoNotes(connection, hand.site, hand.number, hand.gameType, false,
                                                       wxString(), &result, options, error))
            {
                state.SkipWithError(error.utf8_string().c_str());
                return;
            }
            output += result;
        }
        lines = output.Freq('\n');
        benchmark::DoNotOptimize(output);
    }
    state.counters["result lines"] = static_cast<double>(lines);
    state.counters["hands"] = kTestHands;
}
BENCHMARK(BM_TestPage100Hands)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ImportBenchSupport::runEndSteps();
    return 0;
}
