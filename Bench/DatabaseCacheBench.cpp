// The player-statistics cache over 100,000 generated cash hands of six players each
// (600,000 player rows, 500 players), in a database of its own on the test server, with
// a catalogue of 40 cached columns (the tests' cache catalogue and 30 flag counts).
//
// - Cache/UpdateAfterImport: the incremental update of both cash tables after 1,000 new
//   hands were stored (storing them is not timed); each run adds the next 1,000.
// - Cache/Rebuild: the full rebuild of all four tables; the counter is hands a second.
// - Cache/NeedsUpdate: cacheNeedsUpdate of the four tables.
#include <benchmark/benchmark.h>

#include <wx/app.h>

#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "DatabaseBenchServer.h"
#include "Database/Stats/CacheCatalogue.h"
#include "Database/Stats/StatManager.h"

namespace
{
constexpr int kHands = 100000;
// Also the step by which the hand ids advance in each timed update.
constexpr int kBatch = 1000;
// Used for the player rows and as the modulus in handRows(), so the generated player ids stay
// within 1 to 500.
constexpr int kPlayers = 500;

// Create, connect and drop must all use the same name, for instance vn_bench_1234_cache for
// process 1234.
const std::string& cacheDatabase()
{
    static const std::string name = DatabaseBenchServer::databaseName() + "_cache";
    return name;
}

// Runs through atexit, so it takes no arguments and its failure reason goes nowhere. FORCE is
// needed because the CacheDatabase object is never deleted and its connection is still open at
// that point.
void dropCacheDatabase()
{
    std::string reason;
    DatabaseBenchServer::adminStatement("DROP DATABASE IF EXISTS " + cacheDatabase() + " WITH (FORCE)", reason);
}

// On failure `reason` gets the message as a std::string; on success it is left as it was.
bool run(Connection& db, const wxString& sql, std::string& reason)
{
    wxString error;
    if (db.execute(sql, error, nullptr))
        return true;
    reason = error.utf8_string();
    return false;
}

// Hands first+1 .. first+count, six players each, round the 500 players.
wxString handRows(int first, int count)
{
    // generate_series includes both ends: first 100000 and count 1000 give 100001 to 101000, so
    // the next batch can start from 101000 without repeating an id.
    const wxString range = wxString::Format("generate_series(%d, %d)", first + 1, first + count);
    // Two statements over the same range, so summary and player rows agree on the hand ids. The
    // six players of a hand differ because s * 83 reaches at most 415, below 500: hand 1 gets
    // players 8, 91, 174, 257, 340 and 423.
    return "INSERT INTO cash_hand_summary (id_hand, id_gametype, id_site, id_limit, id_table, hand_no, date_played, "
           "date_imported, button, cnt_players) SELECT h, 1, 100, h % 10 + 1, h % 50, h::text, timestamp "
           "'2026-01-01' + h * interval '1 minute', now(), 1, 6 FROM " +
           range +
           " h;"
           "INSERT INTO cash_hand_player_statistics (id_hand, id_gametype, id_player, id_player_real, id_holecard, "
           "id_limit, id_session, date_played, \"position\", cnt_players, flg_vpip, flg_p_first_raise, amt_won, "
           "flg_f_saw, flg_t_saw, flg_r_saw, id_final_hand, id_final_hand_lo, holecard_1, holecard_2, holecard_3, "
           "holecard_4, id_suits) SELECT h, 1, (h * 7 + s * 83) % " +
           wxString::Format("%d", kPlayers) +
           " + 1, 1, 0, h % 10 + 1, 0, timestamp '2026-01-01' + h * interval '1 minute', s, 6, (h + s) % 4 = 0, "
           "(h + s) % 7 = 0, ((h + s) % 21) - 10, (h + s) % 3 = 0, (h + s) % 5 = 0, (h + s) % 8 = 0, 0, 0, 0, 0, 0, "
           "0, 0 FROM " +
           range + " h, generate_series(0, 5) s;";
}

// Shared by the three benchmarks, so hands added by one are there for those that run after it.
struct CacheDatabase
{
    SmartPointer<Connection> connection;
    StatManager stats{"CacheBench"};
    // Hands stored so far, which is also the highest hand id and the `first` of the next batch.
    int hands = 0;
};

// Made once per program: the schema, 100,000 hands, the cache tables and their rows.
CacheDatabase* database(std::string& reason)
{
    static CacheDatabase* made = nullptr;
    static std::string failure;
    static bool tried = false;
    if (tried)
    {
        reason = failure;
        return made;
    }
    // Set before any work, so a failed attempt is not repeated: later calls return null with the
    // remembered reason.
    tried = true;
    if (!wxAppConsole::GetInstance())
        wxInitialize();
    Options::setAppDirectory(DatabaseBenchServer::buildFolder());
    if (!DatabaseBenchServer::ensureDatabase(failure) ||
        !DatabaseBenchServer::adminStatement("CREATE DATABASE " + cacheDatabase() + " ENCODING 'UTF8' TEMPLATE template0",
                                             failure))
    {
        reason = failure;
        return nullptr;
    }
    // Registered only once the database exists. Exit handlers run in reverse order, so this drop
    // comes before the one ensureDatabase() registered, and the static name, built earlier, is
    // still alive when it runs.
    std::atexit(dropCacheDatabase);
    auto* db = new CacheDatabase;
    auto* postgres = new PostgresConnection();
    db->connection = postgres;
    // An empty host becomes /tmp, which libpq takes as the directory of a Unix socket, the same
    // fallback that conninfo() uses.
    const std::string host =
        DatabaseBenchServer::env("VN_TEST_PGHOST").empty() ? "/tmp" : DatabaseBenchServer::env("VN_TEST_PGHOST");
    wxString error;
    if (!postgres->connect(cacheDatabase(), host, std::atoi(DatabaseBenchServer::env("VN_TEST_PGPORT").c_str()),
                           DatabaseBenchServer::env("VN_TEST_PGUSER"),
                           wxString::FromUTF8(DatabaseBenchServer::env("VN_TEST_PGPASSWORD")), error))
    {
        reason = failure = error.utf8_string();
        return nullptr;
    }
    const wxString folder = DatabaseBenchServer::buildFolder() + "/Data/Schemas/";
    // The day offset is replaced in the functions script only, the user name in both scripts once
    // they are joined.
    const wxString schema = wxReplace(wxReplace(wxReadFile(folder + "functions.schema.postgres.sql"),
                                                "{opt:day-start-offset}", "0") +
                                          wxReadFile(folder + "schema.postgres.sql"),
                                      "{postgresuser}", wxString::FromUTF8(DatabaseBenchServer::env("VN_TEST_PGUSER")));

    CacheCatalogue::fill(db->stats);
    db->stats.disconnectSignals();
    // i % 5 picks the flag and i / 5 the lowest position, so the 30 expressions all differ: i = 7
    // gives cnt_flag_07 on flg_f_saw with position >= 1.
    for (int i = 0; i < 30; ++i)
    {
        const char* flags[] = {"flg_vpip", "flg_p_first_raise", "flg_f_saw", "flg_t_saw", "flg_r_saw"};
        db->stats.addColumn("Cash Player", wxString::Format("cnt_flag_%02d", i),
                            wxString::Format("sum(if[cash_hand_player_statistics.%s AND "
                                             "cash_hand_player_statistics.\"position\" >= %d, 1, 0])",
                                             flags[i % 5], i / 5),
                            false, "", "", 4, CacheCatalogue::kBuiltInCached);
    }
    // The chain stops at the first failure and keeps its message. Schema, then players and limits,
    // then hands; ANALYZE comes last so that the planner's statistics cover the loaded rows.
    if (!run(*db->connection, schema, failure) ||
        !run(*db->connection,
             wxString::Format("INSERT INTO player (id_player, id_site, player_name, player_name_search) SELECT g, "
                              "100, 'Player ' || g, 'player ' || g FROM generate_series(1, %d) g;"
                              "INSERT INTO cash_limit (id_limit, limit_name, id_gametype, limit_currency, amt_sb, "
                              "amt_bb) SELECT g, 'NL' || g, 1, 'USD', g * 0.5, g FROM generate_series(1, 10) g;",
                              kPlayers),
             failure) ||
        !run(*db->connection, handRows(0, kHands), failure) || !run(*db->connection, "ANALYZE", failure))
    {
        reason = failure;
        return nullptr;
    }
    if (!db->stats.cacheCreate(db->connection, error, true, false))
    {
        reason = failure = error.utf8_string();
        return nullptr;
    }
    // Published only after every step has succeeded, so callers get either a complete database or
    // null.
    db->hands = kHands;
    made = db;
    return made;
}

void CacheUpdateAfterImport(benchmark::State& state)
{
    std::string reason;
    CacheDatabase* db = database(reason);
    if (!db)
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    for (auto _ : state)
    {
        // Storing the batch stays outside the measured time; the clock runs again just before
        // cacheUpdate().
        state.PauseTiming();
        if (!run(*db->connection, handRows(db->hands, kBatch), reason))
        {
            state.SkipWithError(reason.c_str());
            return;
        }
        // Advanced only after a successful insert, otherwise the next batch would leave a gap or
        // repeat ids.
        db->hands += kBatch;
        state.ResumeTiming();
        wxString error;
        if (!db->stats.cacheUpdate(db->connection, false, error))
        {
            // SkipWithError does not leave the loop by itself, hence the return.
            state.SkipWithError(error.utf8_str().data());
            return;
        }
    }
    state.SetLabel(wxString::Format("%d hands", db->hands).utf8_string());
}
// The fixed count bounds the growth: ten passes take 100,000 hands to 110,000. Real time is used
// because the server does its work in another process, which this process's CPU time would miss.
BENCHMARK(CacheUpdateAfterImport)->Name("Cache/UpdateAfterImport")->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void CacheRebuild(benchmark::State& state)
{
    std::string reason;
    CacheDatabase* db = database(reason);
    if (!db)
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    int hands = 0;
    for (auto _ : state)
    {
        wxString error;
        if (!db->stats.cacheRebuild(db->connection, error, false))
        {
            state.SkipWithError(error.utf8_str().data());
            return;
        }
        // Adds the current total, not kHands, since the update benchmark may have stored more.
        hands += db->hands;
    }
    // kIsRate divides by the elapsed time: two rebuilds of 110,000 hands in 4 seconds would show
    // 55,000.
    state.counters["hands/s"] = benchmark::Counter(hands, benchmark::Counter::kIsRate);
}
BENCHMARK(CacheRebuild)->Name("Cache/Rebuild")->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void CacheNeedsUpdate(benchmark::State& state)
{
    std::string reason;
    CacheDatabase* db = database(reason);
    if (!db)
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    int stale = 0;
    // One pass asks about all four tables: t = 0 to 3 gives the flag pairs false/false,
    // false/true, true/false and true/true. The reported time is therefore for four calls.
    for (auto _ : state)
        for (int t = 0; t < 4; ++t)
            stale += db->stats.cacheNeedsUpdate(db->connection, t >= 2, t % 2 == 1) ? 1 : 0;
    // The sum runs over all passes, so a single stale answer is enough to change the label.
    state.SetLabel(stale ? "stale tables" : "all current");
}
BENCHMARK(CacheNeedsUpdate)->Name("Cache/NeedsUpdate")->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
