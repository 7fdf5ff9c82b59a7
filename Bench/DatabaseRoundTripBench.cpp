// The round trip of a small statement over the server's socket: synchronous, through a
// prepared statement, and sent asynchronously and collected with checkResults.
#include <benchmark/benchmark.h>

#include <string>

#include "DatabaseBenchServer.h"
#include "Database/PostgresConnection.h"

// The connection is opened before the loop, so connecting is not part of the measured time.
static void BM_RoundTripExecute(benchmark::State& state)
{
    PostgresConnection db;
    std::string reason;
    if (!DatabaseBenchServer::open(db, reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    const wxString sql = "SELECT 1";
    wxString error;
    for (auto _ : state)
    {
        SmartPointer<ResultSet> rows = db.execute(sql, error, nullptr);
        // next() has to succeed before getInt, as it moves to the first row; a missing result and
        // an empty one both end the run.
        if (!rows || !rows->next())
        {
            state.SkipWithError(error.utf8_str().data());
            break;
        }
        benchmark::DoNotOptimize(rows->getInt(0));
    }
}
// Wall-clock time is used because waiting on the server costs this process almost no CPU time.
BENCHMARK(BM_RoundTripExecute)->Unit(benchmark::kMicrosecond)->UseRealTime();

static void BM_RoundTripPrepared(benchmark::State& state)
{
    PostgresConnection db;
    std::string reason;
    if (!DatabaseBenchServer::open(db, reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    wxString error;
    // Prepared once outside the loop, so the passes time only execution. The cast gives the
    // placeholder its type, since the value is supplied as text.
    SmartPointer<PreparedStatement> statement =
        db.prepare("SELECT ?::integer + 1", Array<PreparedStatement::datatype_e>(), error);
    if (!statement)
    {
        state.SkipWithError(error.utf8_str().data());
        return;
    }
    // The same list serves each pass; "41" makes the server return 42.
    Array<wxString> values;
    values.add("41");
    for (auto _ : state)
    {
        SmartPointer<ResultSet> rows = statement->execute(values, error);
        if (!rows || !rows->next())
        {
            state.SkipWithError(error.utf8_str().data());
            break;
        }
        benchmark::DoNotOptimize(rows->getInt(0));
    }
}
BENCHMARK(BM_RoundTripPrepared)->Unit(benchmark::kMicrosecond)->UseRealTime();

static void BM_RoundTripAsync(benchmark::State& state)
{
    PostgresConnection db;
    std::string reason;
    if (!DatabaseBenchServer::open(db, reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    const wxString sql = "SELECT 1";
    wxString error;
    for (auto _ : state)
    {
        // Sending and collecting are separate calls here, and the row itself is not read.
        db.executeNoResults(sql);
        bool done = false;
        // A result that is not yet done counts as a failure too, so no further statement is sent
        // while one is outstanding.
        if (!db.checkResults(done, error, true) || !done)
        {
            state.SkipWithError(error.utf8_str().data());
            break;
        }
    }
}
BENCHMARK(BM_RoundTripAsync)->Unit(benchmark::kMicrosecond)->UseRealTime();
