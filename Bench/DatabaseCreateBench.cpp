// The creation of a complete tracker database from the shipped scripts (functions,
// schema, id, live statistics, cache, ANALYZE), dropped again outside the timing.
#include <benchmark/benchmark.h>

#include <climits>
#include <string>

#include <unistd.h>

#include "Core/Settings/Options.h"
#include "Database/PostgresConnection.h"
#include "DatabaseBenchServer.h"

// Each timed iteration is one createDatabase call. The database is dropped with the clock stopped,
// and the same name is then free for the next iteration.
static void BM_CreateDatabase(benchmark::State& state)
{
    Options::setAppDirectory(DatabaseBenchServer::buildFolder());
    // The process id keeps benchmark processes running side by side on one server from using the
    // same name.
    const std::string name = "vn_bench_create_" + std::to_string(getpid());
    // Without a configured host the path /tmp is passed; libpq takes a host that begins with a
    // slash as a Unix socket directory.
    const wxString host = wxString::FromUTF8(DatabaseBenchServer::env("VN_TEST_PGHOST").empty()
                                                 ? "/tmp"
                                                 : DatabaseBenchServer::env("VN_TEST_PGHOST"));
    const int port = std::atoi(DatabaseBenchServer::env("VN_TEST_PGPORT").c_str());
    const wxString user = wxString::FromUTF8(DatabaseBenchServer::env("VN_TEST_PGUSER"));
    const wxString password = wxString::FromUTF8(DatabaseBenchServer::env("VN_TEST_PGPASSWORD"));
    std::string reason;
    // Removes a database left by an earlier process with the same id. The result is not checked,
    // since a real problem shows up in the creation.
    DatabaseBenchServer::adminStatement("DROP DATABASE IF EXISTS " + name, reason);
    for (auto _ : state)
    {
        wxString error;
        if (!PostgresConnection::createDatabase(wxString::FromUTF8(name), host, port, user, password, error))
        {
            state.SkipWithError(error.utf8_str().data());
            break;
        }
        state.PauseTiming();
        // A failed drop ends the run, because the next creation would meet the existing name.
        if (!DatabaseBenchServer::adminStatement("DROP DATABASE " + name, reason))
        {
            state.SkipWithError(reason.c_str());
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateDatabase)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
