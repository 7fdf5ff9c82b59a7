// The players subsystem's two figures. The player finder's search over 1,000,000 players:
// the statement the dialog runs for a three-letter text, started asynchronously and
// collected as the dialog's timer does, rows read; once on the plain table and once with a
// trigram index on the search name. And a rating run over 10,000 players (below).
#include <benchmark/benchmark.h>

#include <string>

#include "Database/PostgresConnection.h"
#include "DatabaseBenchServer.h"
#include "Gui/Players/wdPlayerFinder.h"

namespace
{
// Goes into the seed's generate_series, so it sets the number of rows in the table.
const int kPlayers = 1000000;

// Seeds the table on the first call and hands the same connection to later callers, so both search
// benchmarks measure the same rows. A failed attempt is remembered too: later calls return null
// with the stored reason instead of seeding again.
PostgresConnection* finderDatabase(std::string& reason)
{
    static PostgresConnection* db = nullptr;
    static std::string failure;
    static bool tried = false;
    if (tried)
    {
        reason = failure;
        return db;
    }
    tried = true;
    auto* made = new PostgresConnection();
    if (!DatabaseBenchServer::open(*made, failure))
    {
        reason = failure;
        return nullptr;
    }
    wxString error;
    // Doubled percent signs are Format's escape for SQL's modulo. Sites run from 100 to 119, and
    // every 50th player is an alias of the one before: 50 points to 49. Names end in ten md5 hex
    // digits, so a search text must use hex letters to match: "abc" has 8 starting places at 1 in
    // 4096 each, so about 1,950 of the 1,000,000 names contain it.
    const wxString seed = wxString::Format(
        "CREATE TABLE player (id_player integer PRIMARY KEY, id_site smallint NOT NULL, player_name text NOT NULL, "
        "player_name_search text NOT NULL, id_player_alias integer NOT NULL DEFAULT 0);"
        "INSERT INTO player SELECT n, 100 + n %% 20, 'Pl' || substr(md5(n::text), 1, 10), "
        "'pl' || substr(md5(n::text), 1, 10), CASE WHEN n %% 50 = 0 THEN n - 1 ELSE 0 END "
        "FROM generate_series(1, %d) n;"
        "ANALYZE player;",
        kPlayers);
    if (!made->execute(seed, error, nullptr))
    {
        failure = error.utf8_string();
        reason = failure;
        return nullptr;
    }
    // Set only once seeding has succeeded, so a half-made table is never handed out.
    db = made;
    return db;
}

void search(benchmark::State& state, PostgresConnection* db)
{
    // Built once before the loop, so the rounds time only the query and the reading of its rows.
    const wxString statement = wdPlayerFinder::searchStatement("abc", wxString(), -1);
    int rows = 0;
    for (auto _ : state)
    {
        db->executeAsync(statement);
        bool done = false;
        wxString error;
        SmartPointer<ResultSet> result;
        // A missing result counts as a failure even when no error was reported. The break is
        // needed because SkipWithError does not leave the loop by itself.
        if (!db->checkResults(done, error, result, true) || !result)
        {
            state.SkipWithError(error.utf8_str().data());
            break;
        }
        // Reset each round, so the counter shows the rows of one search and not the sum over the
        // rounds.
        rows = 0;
        while (result->next())
        {
            benchmark::DoNotOptimize(result->getString(1));
            ++rows;
        }
    }
    state.counters["rows"] = rows;
}
} // namespace

static void BM_FinderSearch(benchmark::State& state)
{
    std::string reason;
    PostgresConnection* db = finderDatabase(reason);
    if (!db)
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    // The index lives in the database both benchmarks share, so it has to go before the plain
    // search is timed. IF EXISTS makes this harmless when it was never built.
    db->execute("DROP INDEX IF EXISTS player_name_search_trgm;");
    search(state, db);
}
// Real time, because the work is done in the server process and this process's CPU time would miss
// it.
BENCHMARK(BM_FinderSearch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

static void BM_FinderSearchTrigramIndex(benchmark::State& state)
{
    std::string reason;
    PostgresConnection* db = finderDatabase(reason);
    if (!db)
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    wxString error;
    // Built before the loop, so its cost stays out of the figure. IF NOT EXISTS lets a repeated
    // run keep the index. A server without the pg_trgm extension fails here and the benchmark is
    // skipped.
    if (!db->execute("CREATE EXTENSION IF NOT EXISTS pg_trgm; CREATE INDEX IF NOT EXISTS player_name_search_trgm ON "
                     "player USING gin (player_name_search gin_trgm_ops); ANALYZE player;",
                     error, nullptr))
    {
        state.SkipWithError(error.utf8_str().data());
        return;
    }
    search(state, db);
}
BENCHMARK(BM_FinderSearchTrigramIndex)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// ---- A rating run ------------------------------------------------------------------------
// 10,000 players rated one at a time, as the rating thread does, in a complete tracker
// database made by the program (schema and statistics cache). The players have no hands:
// the figure is the run's own cost per player (the temporary report, the query build and
// one statistics query each), without the statistics of real hands.

#include <cstdio>

#include <wx/app.h>
#include <wx/filename.h>

#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Database/Stats/StatManager.h"
#include "Players/AutoRate.h"

namespace
{
// Shared by the seed and the rating loop, so that every name asked for exists.
const int kRatedPlayers = 10000;

// The process id keeps simultaneous runs apart, and stays the same until exit, so the drop names
// the database that was created.
std::string rateDatabaseName()
{
    return "vn_bench_rate_" + std::to_string(getpid());
}

// Runs at exit. The program's own connections are closed first; FORCE ends any session still open,
// which would otherwise block the drop.
void dropRateDatabase()
{
    ConnectionManager::inst()->clearConnections(true);
    std::string reason;
    DatabaseBenchServer::adminStatement("DROP DATABASE IF EXISTS " + rateDatabaseName() + " WITH (FORCE)", reason);
}

// Makes the database on the first call and keeps one connection for later ones. Any failed step
// leaves it null, with the reason stored for every later call.
SmartPointer<Connection> rateDatabase(std::string& reason)
{
    static SmartPointer<Connection> made;
    static std::string failure;
    static bool tried = false;
    if (tried)
    {
        reason = failure;
        return made;
    }
    tried = true;
    if (!wxAppConsole::GetInstance())
        wxInitialize();
    if (DatabaseBenchServer::env("VN_TEST_PGPORT").empty())
    {
        failure = reason = "no test PostgreSQL server: start it with vn_test_env_start (Tests/Support/test-env.sh)";
        return made;
    }
    // CreateTempFileName creates a file to reserve a unique name; it is removed so that a
    // directory can take that name.
    const wxString user = wxFileName::CreateTempFileName("vn_bench_user");
    wxRemoveFile(user);
    wxMkdir(user);
    Options::setUserDirectory(user);
    Options::setAppDirectory(DatabaseBenchServer::buildFolder());
    // A host starting with a slash is the folder of PostgreSQL's Unix socket, so the default
    // connects locally without TCP.
    const std::string host =
        DatabaseBenchServer::env("VN_TEST_PGHOST").empty() ? "/tmp" : DatabaseBenchServer::env("VN_TEST_PGHOST");
    wxString error;
    if (!PostgresConnection::createDatabase(wxString::FromUTF8(rateDatabaseName()), wxString::FromUTF8(host),
                                            std::atoi(DatabaseBenchServer::env("VN_TEST_PGPORT").c_str()),
                                            wxString::FromUTF8(DatabaseBenchServer::env("VN_TEST_PGUSER")),
                                            wxString::FromUTF8(DatabaseBenchServer::env("VN_TEST_PGPASSWORD")), error))
    {
        failure = reason = error.utf8_string();
        return made;
    }
    // Registered as soon as the database exists, so it is dropped even when a later step fails.
    std::atexit(dropRateDatabase);
    // The entry must exist before "Bench" is made active and a connection is asked for by that
    // name.
    DatabaseBenchServer::setDatabaseEntry("Bench", rateDatabaseName());
    ConnectionManager::inst()->setActiveDatabaseName("Bench");
    StatManager::inst()->loadStats();
    SmartPointer<Connection> connection = ConnectionManager::inst()->getConnectionWait("Bench", error, "Bench", false);
    // The conditions run in order and stop at the first failure. Ids are shifted by 10: Rated1
    // gets id 11, Rated10000 gets 10010.
    if (!connection || !StatManager::inst()->cacheCreate(connection, error, true, false) ||
        !connection->execute(wxString::Format("INSERT INTO player (id_player, id_site, player_name, "
                                              "player_name_search, id_player_alias, flg_note, flg_tag, flg_anonymous) "
                                              "SELECT n + 10, 100, 'Rated' || n, 'rated' || n, 0, 'f', 'f', 'f' FROM "
                                              "generate_series(1, %d) n;",
                                              kRatedPlayers),
                             error, nullptr))
    {
        failure = reason = error.utf8_string();
        return made;
    }
    Array<AutoRate::icon_info> rules;
    // Tabs separate a rule's fields and a bar ends each condition. The second rule asks for VPIP
    // below 12; the last one has no conditions.
    AutoRate::inst()->loadData("VN4 Auto Rate\tv1.0\n"
                               "1\tLoose-Passive\t1\t\"VPIP\",\">=\",\"35\",\"\"|\"PFR\",\"<\",\"8\",\"\"|\n"
                               "2\tRock\t2\t\"VPIP\",\"<\",\"12\",\"\"|\n"
                               "3\tAggressive\t3\t\"Total AF\",\"between\",\"3\",\"100\"|\n"
                               "10\tNot Sure Yet\t14\t\n",
                               rules);
    AutoRate::inst()->save("Bench", false, rules);
    made = connection;
    return made;
}
} // namespace

static void BM_RatingRun(benchmark::State& state)
{
    std::string reason;
    SmartPointer<Connection> connection = rateDatabase(reason);
    if (!connection)
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    int failures = 0;
    for (auto _ : state)
    {
        for (int n = 1; n <= kRatedPlayers; ++n)
        {
            // One name per call, with its site at the same index. Both must match the seeded rows:
            // "Rated" plus the number, on site 100.
            Array<wxString> names;
            names.add(wxString::Format("Rated%d", n));
            Array<int> sites;
            sites.add(100);
            Array<wxString> stats;
            Array<int> icons;
            wxString error;
            // A failed rating is counted and the run goes on, so a figure with failures above zero
            // does not stand for a full run.
            if (!AutoRate::inst()->ratePlayers(connection, names, sites, &stats, &icons, false, 1, error))
                ++failures;
        }
    }
    state.counters["failures"] = failures;
    // Players rated divided by elapsed real time: one iteration of 20 seconds would show 500 per
    // second.
    state.counters["players_per_s"] =
        benchmark::Counter(static_cast<double>(kRatedPlayers) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RatingRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
