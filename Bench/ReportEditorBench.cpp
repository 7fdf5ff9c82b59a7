// The report editor's preview rebuilt after the user adds a statistic: a player report
// grouped by stake over the 100,000 generated hands of the benchmark database, timed
// from the statistic's activation in the available list until the grid's first rows
// are there.
#include "BenchToolkit.h"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <benchmark/benchmark.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Database/Query/Query.h"
#include "Database/Stats/StatManager.h"
#include "DatabaseBenchHands.h"
#include "Players/Player.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Gui/Reports/cbiReportEditor.h"
#include "Gui/Reports/rptCustomReport.h"
#include "ReportBenchWindow.h"

namespace
{
using namespace ReportBench;

// Adds the report and its settings panel to the shared window. The plain name Window means this
// struct from here on, since names brought in by the using-directive count as being further out.
struct Window : ReportBench::Window
{
    rptCustomReport* report = nullptr;
    cbiReportSettings* settings = nullptr;
};

Window* window()
{
    // Built once, on the first call. The early returns hand back the window as it stands, so the
    // pointer is never null, and the caller looks at failure before it touches report or settings,
    // which may still be null.
    static Window* window = []() -> Window* {
        auto* w = new Window;
        if (!DatabaseBenchHands::startReportBench("editor", w->failure))
            return w;
        {
            // Copies each hand's id_limit from the summary to its statistics rows, so that these
            // carry the stake of their hand; ANALYZE then refreshes the planner's figures after
            // the mass update. The && chain stops at the first step that fails.
            PGconn* conn = PQconnectdb(DatabaseBenchServer::conninfo(DatabaseBenchServer::databaseName()).c_str());
            const bool ok = PQstatus(conn) == CONNECTION_OK &&
                            DatabaseBenchServer::run(conn,
                                                     "UPDATE cash_hand_player_statistics s SET id_limit = h.id_limit "
                                                     "FROM cash_hand_summary h WHERE h.id_hand = s.id_hand",
                                                     w->failure) &&
                            DatabaseBenchServer::run(conn, "ANALYZE", w->failure);
            // libpq wants PQfinish even for a connection that failed, to free its memory.
            PQfinish(conn);
            if (!ok)
                return w;
        }
        if (!DatabaseBenchHands::activateWithCache("EditorBench", "ReportEditorBench", w->failure))
            return w;
        Player::inst()->setActivePlayer("Player 1", 100);
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        w->open("editor", wxSize(1200, 800), sizer);
        w->settings = new cbiReportSettings(w->frame, nullptr, "Cash");
        w->report = new rptCustomReport(w->frame, "Cash");
        w->report->createReports();
        sizer->Add(w->settings, 0, wxEXPAND);
        sizer->Add(w->report, 1, wxEXPAND);
        w->frame->Layout();
        w->frame->Show();
        // A new player report grouped by stake with the common statistics, as the wizard
        // leaves it.
        w->report->newReport("Cash Player", w->settings);
        w->settings->reportSection = "Cash Player";
        Array<wxString> stats;
        stats.add("Stake");
        stats.add("My Currency Won");
        stats.add("Hands");
        w->settings->setStats(stats);
        w->settings->orderBy.add(StatManager::st_orderby{"Stake", "desc"});
        w->report->changed(w->settings);
        vnQueryCtrlBase* grid = w->report->getGrid();
        // The first preview is loaded here, ahead of the timed loop, so that an iteration measures
        // only the change of one statistic.
        if (!turnUntil(w->report->getQueryControls(), [&] { return loaded(grid); }) ||
            w->report->getGrid()->grid->getRowCount() == 0)
            w->failure = "the preview did not load";
        return w;
    }();
    return window;
}

void AddStatToPreview(benchmark::State& state)
{
    Window* w = window();
    if (!w->failure.empty())
    {
        state.SkipWithError(w->failure.c_str());
        return;
    }
    cbiReportSettings* settings = w->settings;
    rptCustomReport* report = w->report;
    const Array<vnQueryCtrlBase*> controls = report->getQueryControls();
    int rows = 0;
    for (auto _ : state)
    {
        // What the page does when the item signals the change.
        settings->availStatSelected(settings->getStatList(), "Cash Player", "VPIP");
        report->changed(settings);
        // The grid is asked for anew on every turn, so the wait follows a grid that the change has
        // replaced. Rows are required as well, since loaded() does not look at them.
        if (!turnUntil(controls, [&] { return loaded(report->getGrid()) && report->getGrid()->grid->getRowCount() > 0; }))
        {
            state.SkipWithError("the preview did not load");
            break;
        }
        rows = report->getGrid()->grid->getRowCount();
        state.PauseTiming();
        // Takes the last entry of the used list off again with the clock stopped, so that each
        // iteration adds VPIP to the same list of statistics rather than to a growing one.
        settings->removeStatAt(settings->getUsingList()->getRowCount() - 1);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(AddStatToPreview)->Name("ReportEditor/AddStatPreview100kHands")->Unit(benchmark::kMillisecond)
    ->Iterations(5)->UseRealTime();
} // namespace
