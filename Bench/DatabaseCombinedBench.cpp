// The merge of a combined connection: three grouped results of 50,000 rows each, as the
// test server returns them, merged by their GROUP BY key. Half of the second member's
// keys and half of the third's were met before, so 50,000 rows are merged into earlier
// ones and 100,000 distinct keys remain.
#include <benchmark/benchmark.h>

#include <string>

#include "DatabaseBenchServer.h"
#include "Database/CombinedResultSet.h"
#include "Database/PostgresConnection.h"

static void BM_CombinedMergeThreeGroupedResults(benchmark::State& state)
{
    PostgresConnection db;
    std::string reason;
    if (!DatabaseBenchServer::open(db, reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }

    const int rows = 50000;
    Array<SmartPointer<ResultSet>> members;
    for (int member = 0; member < 3; ++member)
    {
        // The shape of a grouped statistics query: a text key, a 64-bit count, a decimal
        // sum and a text column.
        const int first = member * rows / 2;
        const wxString sql = wxString::Format(
            "SELECT 'player' || g AS player, sum(g::bigint * 1000) AS hands, sum((g %% 100)::numeric / 4) AS won, "
            "max('site%d') AS site FROM generate_series(%d, %d) g GROUP BY g ORDER BY g",
            member, first, first + rows - 1);
        wxString error;
        SmartPointer<ResultSet> result = db.execute(sql, error, nullptr);
        if (!result || result->getRowCount() != rows)
        {
            state.SkipWithError(error.utf8_str().data());
            return;
        }
        members.add(result);
    }

    const wxString query = "SELECT player, sum(hands) AS hands, sum(won) AS won, max(site) AS site "
                           "FROM results GROUP BY player ORDER BY player";
    for (auto _ : state)
    {
        for (SmartPointer<ResultSet>& member : members)
            member->restart();
        CombinedResultSet merged(query, members);
        if (merged.getRowCount() != 2 * rows)
        {
            state.SkipWithError("unexpected number of merged rows");
            break;
        }
        benchmark::DoNotOptimize(merged.getRowCount());
    }
    state.SetItemsProcessed(state.iterations() * 3 * rows);
}
BENCHMARK(BM_CombinedMergeThreeGroupedResults)->Unit(benchmark::kMillisecond)->UseRealTime();
