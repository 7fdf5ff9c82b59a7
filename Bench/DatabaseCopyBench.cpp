// COPY throughput over the server's socket: wide statistics rows (247 columns, the shape
// of a player's statistics row per hand) and narrow rows, in batches of the size the
// import writer sends.
#include <benchmark/benchmark.h>

#include <string>

#include <wx/string.h>

#include "DatabaseBenchServer.h"
#include "Database/PostgresConnection.h"

namespace
{
// 2 ids, 120 flags, 85 counters and 40 amounts: 247 columns.
const int kFlags = 120;
const int kCounters = 85;
const int kAmounts = 40;

// The result is only the CREATE statement: 2 + 120 + 85 + 40 = 247 columns, in the order ids,
// flags, counters, amounts. wideRows writes its fields in that same order, because the COPY names
// no columns and matches them by position.
wxString wideTable()
{
    wxString sql = "CREATE TABLE IF NOT EXISTS bench_wide (id_hand integer, id_player integer";
    for (int i = 0; i < kFlags; ++i)
        sql << ", flg_" << i << " boolean";
    for (int i = 0; i < kCounters; ++i)
        sql << ", cnt_" << i << " smallint";
    for (int i = 0; i < kAmounts; ++i)
        sql << ", amt_" << i << " numeric(12,2)";
    return sql + ")";
}

// Builds count lines of COPY text format: tabs between fields, a newline after each row. The
// constants are shared with wideTable, so a changed column count alters the table and the data
// together.
wxString wideRows(int count)
{
    wxString data;
    for (int row = 0; row < count; ++row)
    {
        // Nine consecutive rows share one id_hand: rows 0 to 8 get 0, row 9 gets 1.
        data << row / 9 << '\t' << row;
        for (int i = 0; i < kFlags; ++i)
            data << ((row + i) % 3 ? "\tf" : "\tt");
        for (int i = 0; i < kCounters; ++i)
            data << '\t' << (row + i) % 7;
        // The fraction is a digit followed by 5, which fits the two decimals of numeric(12,2): row
        // 507 with i = 13 gives 7.35.
        for (int i = 0; i < kAmounts; ++i)
            data << '\t' << (row % 500) << '.' << (i % 10) << '5';
        data << '\n';
    }
    return data;
}

// Row 1001 becomes 111, 1001, 1.25 and t, the column order of bench_narrow.
wxString narrowRows(int count)
{
    wxString data;
    for (int row = 0; row < count; ++row)
        data << row / 9 << '\t' << row << '\t' << (row % 1000) << ".25\t" << (row % 2 ? 't' : 'f') << '\n';
    return data;
}

// Runs the COPY of one batch per iteration; the table is emptied outside the timing
// whenever it has grown large, so that the figures do not drift with its size.
void copyBatches(benchmark::State& state, const wxString& create, const wxString& table, const wxString& data,
                 bool async)
{
    PostgresConnection db;
    std::string reason;
    if (!DatabaseBenchServer::open(db, reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    db.execute(create);
    // CREATE TABLE IF NOT EXISTS keeps a table left by an earlier run, so its rows have to go
    // before the first batch.
    db.execute("TRUNCATE " + table);
    const wxString copy = "COPY " + table + " FROM STDIN";
    const int rows = int(state.range(0));
    long stored = 0;
    wxString error;
    for (auto _ : state)
    {
        bool ok;
        if (async)
        {
            db.executeCopyNoResults(copy, data);
            bool done = false;
            ok = db.checkResults(done, error, true);
        }
        else
            ok = !db.executeCopy(copy, data, error, nullptr).isNull();
        // Leaving the loop rather than the function lets the DROP TABLE at the end still run.
        if (!ok)
        {
            state.SkipWithError(error.utf8_str().data());
            break;
        }
        stored += rows;
        // With batches of 1000 rows this empties the table after every 200th iteration, with
        // batches of 10 after every 20,000th.
        if (stored >= 200000)
        {
            state.PauseTiming();
            db.execute("TRUNCATE " + table);
            stored = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
    // Bytes are counted on the UTF-8 form of the text, not on wxString characters.
    state.SetBytesProcessed(state.iterations() * int64_t(data.utf8_str().length()));
    db.execute("DROP TABLE " + table);
}
}

static void BM_CopyWideRows(benchmark::State& state)
{
    copyBatches(state, wideTable(), "bench_wide", wideRows(int(state.range(0))), false);
}
// Wall-clock time is used because the process spends part of each COPY waiting for the server,
// which CPU time would not show.
BENCHMARK(BM_CopyWideRows)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_CopyWideRowsAsync(benchmark::State& state)
{
    copyBatches(state, wideTable(), "bench_wide", wideRows(int(state.range(0))), true);
}
BENCHMARK(BM_CopyWideRowsAsync)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_CopyNarrowRows(benchmark::State& state)
{
    copyBatches(state,
                "CREATE TABLE IF NOT EXISTS bench_narrow (id_hand integer, id_player integer, amt numeric(12,2), "
                "flg boolean)",
                "bench_narrow", narrowRows(int(state.range(0))), false);
}
BENCHMARK(BM_CopyNarrowRows)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
