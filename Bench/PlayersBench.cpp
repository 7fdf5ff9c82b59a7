// The player finder's search over 1,000,000 players: the statement the dialog runs for a
// three-letter text, started asynchronously and collected as the dialog's timer does,
// rows read. Once on the plain table and once with a trigram index on the search name.
#include <benchmark/benchmark.h>

#include <string>

#include "Database/PostgresConnection.h"
#include "DatabaseBenchServer.h"
#include "Gui/Players/wdPlayerFinder.h"

namespace
{
const int kPlayers = 1000000;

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
    db = made;
    return db;
}

void search(benchmark::State& state, PostgresConnection* db)
{
    const wxString statement = wdPlayerFinder::searchStatement("abc", wxString(), -1);
    int rows = 0;
    for (auto _ : state)
    {
        db->executeAsync(statement);
        bool done = false;
        wxString error;
        SmartPointer<ResultSet> result;
        if (!db->checkResults(done, error, result, true) || !result)
        {
            state.SkipWithError(error.utf8_str().data());
            break;
        }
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
    db->execute("DROP INDEX IF EXISTS player_name_search_trgm;");
    search(state, db);
}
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
