// What the migration driver itself costs: one step's frame (BEGIN, the version record,
// COMMIT) with no statements of its own, the whole chain of such steps from the oldest
// version, and the run on a current database (the reindex alone) that the chain's time
// is compared against.
#include <benchmark/benchmark.h>

#include <string>

#include "DatabaseBenchServer.h"
#include "Database/PostgresConnection.h"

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
    if (!prepare(db, reason) || !storeVersion(db, 400028))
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
