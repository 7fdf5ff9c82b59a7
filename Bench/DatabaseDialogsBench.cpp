// The database dialogs against the test server (VN_TEST_PG* of the test command, and a
// display): the picker listing 50 databases made for it, with the longest time the GUI
// thread went without handling its events; and the management dialog with 20 entries,
// its first paint and the time until the populator has filled every row.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/evtloop.h>

#include "BenchToolkit.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/Options.h"
#include "Core/ThreadPool.h"
#include "Database/ConnectionManager.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Database/wdDatabaseMgmt.h"
#include "Gui/Database/wdDatabasePostgresPicker.h"

namespace
{
using Clock = std::chrono::steady_clock;

// An unset variable becomes an empty string, since a std::string must not be built from a null
// pointer.
std::string env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The port alone decides whether the benchmarks run; the other variables are not checked here.
bool serverConfigured()
{
    return !env("VN_TEST_PGPORT").empty();
}

int port()
{
    return std::atoi(env("VN_TEST_PGPORT").c_str());
}

// Opens its own connection to the postgres database for each statement and closes it again. True
// means PGRES_COMMAND_OK, so a statement that returns rows would count as failed. After a failed
// connection PQexec yields null, which PQresultStatus reports as an error and PQclear accepts.
bool exec(const std::string& sql)
{
    const std::string info = "host=" + env("VN_TEST_PGHOST") + " port=" + env("VN_TEST_PGPORT") + " user=" +
                             env("VN_TEST_PGUSER") + " password=" + env("VN_TEST_PGPASSWORD") + " dbname=postgres";
    PGconn* c = PQconnectdb(info.c_str());
    PGresult* r = PQexec(c, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    PQfinish(c);
    return ok;
}

// The longest pass of the event loop's pending work while `done` is false.
double pumpUntil(const std::function<bool()>& done, double& longestMs)
{
    const auto start = Clock::now();
    // Reset on each call, so a caller that wants the worst value over several calls has to keep
    // its own maximum.
    longestMs = 0;
    while (!done())
    {
        const auto before = Clock::now();
        // The benchmark may run with no event loop active; the application's own Yield then
        // handles the events.
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            loop->Yield(true);
        else
            wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        // Measured before the sleep, so the millisecond of idling does not count as a stall. It
        // does count in the total that the function returns.
        longestMs = std::max(longestMs, std::chrono::duration<double, std::milli>(Clock::now() - before).count());
        wxMilliSleep(1);
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// 50 empty databases of this run, dropped at the end.
struct Databases
{
    // Holds only the databases that were really created, so it can be shorter than the requested
    // count, and the destructor drops nothing else.
    std::vector<std::string> names;
    explicit Databases(int count, const std::string& stem)
    {
        for (int i = 0; i < count; ++i)
        {
            // The stem, process id and index make the name, such as vnb_pick_4711_0 for process
            // 4711.
            const std::string name = stem + std::to_string(::getpid()) + "_" + std::to_string(i);
            exec("DROP DATABASE IF EXISTS \"" + name + "\"");
            if (exec("CREATE DATABASE \"" + name + "\""))
                names.push_back(name);
        }
    }
    ~Databases()
    {
        // The pooled connections go first, because the server refuses a plain DROP DATABASE while
        // sessions are open. FORCE ends those that remain.
        ConnectionManager::inst()->clearConnections(true);
        for (const std::string& name : names)
            exec("DROP DATABASE IF EXISTS \"" + name + "\" WITH (FORCE)");
    }
};

// The reported time begins after the picker is built and shown, and ends when it is no longer
// loading. Making the 50 databases lies outside it, and they outlive every picker because they are
// declared before the loop.
void BM_PickerLists50Databases(benchmark::State& state)
{
    if (!startToolkit() || !serverConfigured())
    {
        state.SkipWithError("needs a display and the test server");
        return;
    }
    Databases made(50, "vnb_pick_");
    double longest = 0;
    double worstStall = 0;
    for (auto _ : state)
    {
        wdDatabasePostgresPicker picker(nullptr, "localhost", port(), env("VN_TEST_PGUSER"),
                                        env("VN_TEST_PGPASSWORD"), wdDatabasePostgresPicker::FLAG_ALL);
        picker.Show();
        const double ms = pumpUntil([&] { return !picker.isLoading(); }, longest);
        // pumpUntil overwrites longest, so the worst value over all iterations is collected here.
        worstStall = std::max(worstStall, longest);
        // Manual time is given in seconds, while pumpUntil returns milliseconds.
        state.SetIterationTime(ms / 1000.0);
        state.counters["rows"] = picker.getGrid()->getRowCount();
        picker.Hide();
    }
    state.counters["longest_gui_stall_ms"] = worstStall;
}
BENCHMARK(BM_PickerLists50Databases)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Fills the options with one entry per created database, then times the dialog from its
// construction until no row is waiting. Unlike the picker's figure, this one includes the
// constructor and the first paint.
void BM_ManagementDialog20Entries(benchmark::State& state)
{
    if (!startToolkit() || !serverConfigured())
    {
        state.SkipWithError("needs a display and the test server");
        return;
    }
    Databases made(20, "vnb_mgmt_");
    // A writable array, because mkdtemp replaces the six X characters in place.
    char folder[] = "/tmp/vnb_mgmt_XXXXXX";
    if (!mkdtemp(folder))
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    // The user directory is switched before the first option is set, so that the benchmark's
    // entries are not made under the user's own folder.
    Options::setUserDirectory(folder);
    ThreadPool::sm_inst.startup();
    DatabaseOptions::defaultPostgresServer("localhost");
    DatabaseOptions::defaultPostgresPort(port());
    DatabaseOptions::defaultPostgresUser(env("VN_TEST_PGUSER"));
    DatabaseOptions::defaultPostgresPassword(env("VN_TEST_PGPASSWORD"));
    // Runs over the names that exist, not up to 20, so a database that could not be created gets
    // no entry.
    for (size_t i = 0; i < made.names.size(); ++i)
    {
        const int index = static_cast<int>(i);
        DatabaseOptions::name(index, wxString::Format("Entry %d", index));
        DatabaseOptions::type(index, "postgres");
        DatabaseOptions::postgresDatabase(index, made.names[i]);
        DatabaseOptions::postgresServer(index, "localhost");
        DatabaseOptions::postgresPort(index, port());
        DatabaseOptions::postgresUser(index, env("VN_TEST_PGUSER"));
        DatabaseOptions::postgresPassword(index, env("VN_TEST_PGPASSWORD"));
    }
    double firstPaint = 0;
    double filled = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        auto* dialog = new wdDatabaseMgmt(nullptr, false);
        dialog->Show();
        // Update paints at once instead of waiting for the event loop, so the time taken next
        // includes the first paint.
        dialog->Update();
        firstPaint = std::max(firstPaint, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        double longest = 0;
        pumpUntil(
            [&] {
                // Both conditions are needed: the populator must have finished, and no cell in
                // column 4 may still start with the marker. The rows are looked at again on each
                // pass of pumpUntil.
                if (dialog->getPopulator()->getState() != ThreadInterface::Finished)
                    return false;
                for (int row = 0; row < dialog->getGrid()->getRowCount(); ++row)
                {
                    if (dialog->getGrid()->getDataIndex(row, 4).StartsWith("{CLR"))
                        return false;
                }
                return true;
            },
            longest);
        const double all = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        filled = std::max(filled, all);
        state.SetIterationTime(all / 1000.0);
        dialog->Hide();
        // Deleted directly instead of through Destroy, which would delay it, so the dialog is gone
        // before the next one is built. The time was already recorded above.
        delete dialog;
    }
    // This and the next counter hold the slowest iteration, whereas the benchmark's own time is an
    // average.
    state.counters["first_paint_ms"] = firstPaint;
    state.counters["all_rows_ms"] = filled;
    Options::setUserDirectory(wxString());
}
BENCHMARK(BM_ManagementDialog20Entries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
