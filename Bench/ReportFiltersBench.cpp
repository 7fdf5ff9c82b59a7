// The report filter bar and its buy-in list: a choice in one of ten cash filter bars (the
// handler, the stored global filter and every bar of the section shown again, as ten
// open report pages have them), and the tournament buy-ins of a database holding 50,000
// tournaments, loaded afresh and taken from the cache.
#include "BenchToolkit.h"

#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Database/ConnectionManager.h"
#include "DatabaseBenchServer.h"
#include "Filters/Filter.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Gui/Reports/Filters/TourneyBuyinMonitor.h"
#include "Gui/Reports/Filters/cbiReportFilters.h"

namespace
{
constexpr int kBars = 10;
constexpr int kTournaments = 50000;

bool userFolder()
{
    // The static runs the lambda once, so later calls get the first outcome and the same folder.
    // mkdtemp writes the final name over the X's, which is why the template is a char array and
    // not a literal.
    static const bool made = [] {
        char folder[] = "/tmp/vnbench-filters-XXXXXX";
        if (!mkdtemp(folder))
            return false;
        Options::setUserDirectory(folder);
        Options::setAppDirectory(DatabaseBenchServer::buildFolder());
        return true;
    }();
    return made;
}

void BarChangeTenPages(benchmark::State& state)
{
    if (!startToolkit() || !userFolder())
    {
        state.SkipWithError("no display");
        return;
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "filters", wxPoint(0, 0), wxSize(1400, 700));
    frame->SetSizer(new wxBoxSizer(wxHORIZONTAL));
    auto receiver = std::make_unique<GuiExecutorReceiver>(frame);
    receiver->setReady();
    cbiReportFilters* bars[kBars];
    for (auto*& bar : bars)
    {
        bar = new cbiReportFilters(frame, "Cash");
        frame->GetSizer()->Add(bar, 1, wxEXPAND);
    }
    frame->Show();
    // The event loop gets up to 50 turns until the last bar's list has entries; the check below
    // then looks at the first bar, the one that is driven.
    for (int i = 0; i < 50 && bars[kBars - 1]->getGameList()->GetCount() == 0; ++i)
        wxTheApp->Yield(true);
    if (bars[0]->getGameList()->GetCount() == 0)
    {
        state.SkipWithError("the bars' lists were not filled");
        receiver.reset();
        frame->Destroy();
        return;
    }
    int index = 0;
    int shown = 0;
    // Listens to the last bar while the first is changed, so a count here shows that the change
    // reached a bar other than the one driven.
    Signal_0& last = bars[kBars - 1]->signalFiltersChanged;
    struct Count
    {
        int* shown;
        void hit() { ++*shown; }
    } count{&shown};
    Slot slot = last.connect(new Slot_0_MemFunc<Count>(&last, &count, &Count::hit));
    for (auto _ : state)
    {
        // Steps through 1, 2, 3, 4, 1 and so on: entry 0 is never chosen, and each choice differs
        // from the one before, so every iteration is a real change.
        index = index % 4 + 1;
        vnComboBox* games = bars[0]->getGameList();
        games->SetSelection(index);
        // The event is built by hand and given to the bar directly, with the inner combo's id and
        // the vnComboBox as its object, so that its handling runs inside the timing.
        wxCommandEvent event(wxEVT_COMBOBOX, games->getCombo()->GetId());
        event.SetEventObject(games);
        bars[0]->GetEventHandler()->ProcessEvent(event);
    }
    // Disconnected before count goes out of scope and before the bars are destroyed.
    slot.disconnect();
    if (shown != static_cast<int>(state.iterations()))
        state.SkipWithError("not every bar followed the change");
    state.counters["bars"] = kBars;
    // The choices went into the stored global filters, so both keys are set back to an empty
    // filter for what runs after.
    for (const char* key : {"Cash", "Cash Quick"})
        Filter::setGlobalFilter(key, Filter());
    receiver.reset();
    frame->Destroy();
    wxTheApp->Yield(true);
}
BENCHMARK(BarChangeTenPages)->Name("ReportFilters/BarChange10Pages")->Unit(benchmark::kMillisecond);

// The benchmark database with the schema and 50,000 tournaments over 250 buy-ins in two
// currencies, made active under the entry "FiltersBench".
bool tournaments(std::string& reason)
{
    // 0 means not tried, 1 ready, 2 failed. It is set to 2 before the work and to 1 only at the
    // end, so a path that stops early counts as failed and is not tried again.
    static int state = 0;
    static std::string failure;
    if (state == 0)
    {
        state = 2;
        if (userFolder() && DatabaseBenchServer::ensureDatabase(failure))
        {
            PGconn* conn = PQconnectdb(DatabaseBenchServer::conninfo(DatabaseBenchServer::databaseName()).c_str());
            const wxString script =
                wxReadFile(DatabaseBenchServer::buildFolder() + "/Data/Schemas/schema.postgres.sql");
            const std::string schema(wxReplace(script, "{postgresuser}",
                                               wxString::FromUTF8(DatabaseBenchServer::env("VN_TEST_PGUSER")))
                                         .utf8_str());
            // Each step runs only if the one before succeeded. Amounts are (g % 250) * 1.5 + 1: g
            // = 250 gives 1, g = 249 gives 374.5. As 250 is even, g % 250 keeps the parity of g,
            // so an amount occurs in one currency only: 250 buy-ins of 200 tournaments each.
            const bool ok =
                PQstatus(conn) == CONNECTION_OK && !schema.empty() && DatabaseBenchServer::run(conn, schema, failure) &&
                DatabaseBenchServer::run(
                    conn,
                    "INSERT INTO tourney_summary (id_tourney, id_gametype, id_site, id_table_type, id_tourney_type, "
                    "tourney_no, amt_buyin, currency) SELECT g, 1, 100, 1, 1, g::text, (g % 250) * 1.5 + 1, "
                    "CASE WHEN g % 2 = 0 THEN 'USD' ELSE 'EUR' END FROM generate_series(1, " +
                        std::to_string(kTournaments) + ") g",
                    failure) &&
                DatabaseBenchServer::run(conn, "ANALYZE tourney_summary", failure);
            PQfinish(conn);
            if (ok)
            {
                DatabaseBenchServer::setDatabaseEntry("FiltersBench", DatabaseBenchServer::databaseName());
                ConnectionManager::inst()->setActiveDatabaseName("FiltersBench");
                state = 1;
            }
        }
        else if (failure.empty())
            failure = "no user folder";
    }
    reason = failure;
    return state == 1;
}

void BuyinsCold(benchmark::State& state)
{
    std::string reason;
    if (!tournaments(reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    TourneyBuyinMonitor monitor;
    size_t count = 0;
    // Starts far above the largest generated buy-in (374.5) and grows by one per iteration, so the
    // amount is never one of the generated ones.
    double fresh = 1000000;
    for (auto _ : state)
    {
        state.PauseTiming();
        // A buy-in the list lacks drops the active database's record.
        monitor.notifyNewBuyin(fresh += 1, "$");
        state.ResumeTiming();
        count = monitor.getBuyins("FiltersBench").getCount();
    }
    if (count == 0)
        state.SkipWithError("no buy-ins loaded");
    state.counters["buyins"] = static_cast<double>(count);
}
BENCHMARK(BuyinsCold)->Name("ReportFilters/GetBuyins50kTournamentsCold")->Unit(benchmark::kMillisecond);

void BuyinsCached(benchmark::State& state)
{
    std::string reason;
    if (!tournaments(reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    TourneyBuyinMonitor monitor;
    // The first call loads the list before the clock runs; the loop then measures the answer from
    // the cache.
    size_t count = monitor.getBuyins("FiltersBench").getCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(count = monitor.getBuyins("FiltersBench").getCount());
    state.counters["buyins"] = static_cast<double>(count);
}
BENCHMARK(BuyinsCached)->Name("ReportFilters/GetBuyins50kTournamentsCached")->Unit(benchmark::kMicrosecond);
} // namespace
