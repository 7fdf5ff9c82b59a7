// The personal results graph, the cash calendar and the overall results graph over the
// generated benchmark database (100,000 hand rows of 500 players), in which "Player 1"
// sits in every hand.
//
//   PersonalResults/Load100kHands/<kind>: one load (query and population) of the personal
//     results graph with the information box, as the report loads it: 0 over hands, 1 over
//     dates with two overlay statistics ("VPIP", "PFR"), 2 over hands with the same two.
//   Calendar/MonthSwitch: the calendar's month query and the day's two session lists.
//   OverallResults/Load100kHands: one load of the overall results graph with its
//     information box (the generated database holds no tournaments).
//   ResultsByTime/<interval>: one load of the results-by-time bars, 0 by hour of day, 1 by
//     day of week.
#include "BenchToolkit.h"

#include <chrono>
#include <memory>
#include <thread>

#include <benchmark/benchmark.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "Core/Settings/GuiOptions.h"
#include "Database/ConnectionManager.h"
#include "Database/Query/Query.h"
#include "Database/Stats/StatManager.h"
#include "DatabaseBenchHands.h"
#include "Filters/Filter.h"
#include "Gui/Controls/Charts/vnCalendar.h"
#include "Players/Player.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Gui/Reports/rptCalendarView.h"
#include "Gui/Reports/rptGraphOverallResults.h"
#include "Gui/Reports/rptGraphPersonalResultsOptions.h"
#include "Gui/Reports/rptGraphResultsByTime.h"
#include "Gui/Reports/vnQueryCalendar.h"
#include "Gui/Reports/vnQueryGraph.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Reports/vnQueryReport.h"
#include "ReportBenchWindow.h"
#include <wx/checkbox.h>

namespace
{
using namespace ReportBench;

using ReportBench::Window;

Window* window()
{
    static Window* w = []() {
        auto* w = new Window;
        if (!DatabaseBenchHands::startReportBench("personal", w->failure) || !DatabaseBenchHands::seatPlayerOneEverywhere(w->failure))
            return w;
        Query::installHooks();
        StatManager::inst()->loadStats();
        DatabaseBenchServer::setDatabaseEntry("PersonalGraphsBench", DatabaseBenchServer::databaseName());
        ConnectionManager::inst()->setActiveDatabaseName("PersonalGraphsBench");
        {
            // The day functions and the statistics cache, as the program makes them when it
            // opens a database.
            wxString error;
            SmartPointer<Connection> connection =
                ConnectionManager::inst()->getConnectionWait("PersonalGraphsBench", error, "PersonalGraphsBench", true);
            if (!connection || !StatManager::inst()->cacheCreate(connection, error, true, false))
            {
                w->failure = "cache: " + error.ToStdString();
                return w;
            }
        }
        Player::inst()->setActivePlayer("Player 1", 100);
        w->open("personal graphs", wxSize(1200, 800));
        w->frame->Show();
        return w;
    }();
    return w;
}

void PersonalResults(benchmark::State& state)
{
    Window* w = window();
    if (!w->failure.empty())
    {
        state.SkipWithError(w->failure.c_str());
        return;
    }
    auto* graph = new vnQueryGraph(w->frame, -1, "GRP-PersonalResults-Cash", "Cash", true);
    w->frame->GetSizer()->Add(graph, 1, wxEXPAND);
    auto* options = new rptGraphPersonalResultsOptions(w->frame, "GraphGameStats-Bench", "Cash");
    // Arg 0: over hands, the information box only; arg 1: over dates with two overlays;
    // arg 2: over hands with the two overlays.
    const bool overlaid = state.range(0) >= 1;
    options->getXAxisChoice()->SetSelection(state.range(0) == 1 ? 1 : 0);
    options->getOverlayStats()->SetValue(overlaid);
    options->getInfoBox()->SetValue(true);
    Array<wxString> overlays;
    overlays.add("VPIP");
    overlays.add("PFR");
    options->overlayStats = overlays;
    w->frame->Layout();
    graph->driveTicks(true);
    graph->loadWhenHidden(true);
    int points = 0;
    for (auto _ : state)
    {
        options->loadGraph(graph, true);
        if (!loadedWithin(graph))
        {
            state.SkipWithError("the load did not end");
            break;
        }
        points = graph->getData() ? graph->getData()->getDataPointSize(0) : 0;
    }
    state.counters["points"] = points;
    if (points == 0)
        state.SetLabel(graph->getEmptyText().ToStdString());
    graph->Destroy();
    options->Destroy();
    turn();
}
BENCHMARK(PersonalResults)->Name("PersonalResults/Load100kHands")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3)
    ->UseRealTime();

void CalendarMonth(benchmark::State& state)
{
    Window* w = window();
    if (!w->failure.empty())
    {
        state.SkipWithError(w->failure.c_str());
        return;
    }
    auto* view = new rptCashCalendarView(w->frame, -1);
    view->createReports();
    w->frame->GetSizer()->Add(view, 1, wxEXPAND);
    w->frame->Layout();
    vnQueryCalendar* calendar = view->getCalendarCtrl();
    for (vnQueryCtrlBase* control : {static_cast<vnQueryCtrlBase*>(calendar),
                                     static_cast<vnQueryCtrlBase*>(view->sessionTimeReport),
                                     static_cast<vnQueryCtrlBase*>(view->sessionReport)})
    {
        control->driveTicks(true);
        control->loadWhenHidden(true);
    }
    bool even = false;
    for (auto _ : state)
    {
        // Switch between two months: the calendar's month query and the first day's lists.
        even = !even;
        calendar->getCalendar()->setMonth(even ? wxDateTime::Jan : wxDateTime::Feb, 2026);
        calendar->monthChanged(even ? wxDateTime::Jan : wxDateTime::Feb, 2026);
        view->daySelected(1);
        if (!loadedWithin(calendar) || !loadedWithin(view->sessionTimeReport) || !loadedWithin(view->sessionReport))
        {
            state.SkipWithError("the load did not end");
            break;
        }
    }
    view->Destroy();
    turn();
}
BENCHMARK(CalendarMonth)->Name("Calendar/MonthSwitch")->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

void OverallResults(benchmark::State& state)
{
    Window* w = window();
    if (!w->failure.empty())
    {
        state.SkipWithError(w->failure.c_str());
        return;
    }
    auto* report = new rptGraphOverallResults(w->frame, "Cash", -1);
    report->createReports();
    w->frame->GetSizer()->Add(report, 1, wxEXPAND);
    w->frame->Layout();
    vnQueryGraphOverall* graph = report->getGraph();
    graph->driveTicks(true);
    graph->loadWhenHidden(true);
    auto* options = new rptGraphOverallResultsOptions(w->frame, "GraphOverallResults-Bench", "Cash");
    int days = 0;
    for (auto _ : state)
    {
        options->loadGraph(graph, true);
        if (!loadedWithin(graph))
        {
            state.SkipWithError("the load did not end");
            break;
        }
        days = graph->daysPlayed;
    }
    state.counters["days"] = days;
    report->Destroy();
    options->Destroy();
    turn();
}
BENCHMARK(OverallResults)->Name("OverallResults/Load100kHands")->Unit(benchmark::kMillisecond)->Iterations(3)
    ->UseRealTime();

void ResultsByTime(benchmark::State& state)
{
    Window* w = window();
    if (!w->failure.empty())
    {
        state.SkipWithError(w->failure.c_str());
        return;
    }
    auto* graph = new vnQueryGraphResultsByTime(w->frame, true);
    w->frame->GetSizer()->Add(graph, 1, wxEXPAND);
    w->frame->Layout();
    graph->driveTicks(true);
    graph->loadWhenHidden(true);
    int bars = 0;
    for (auto _ : state)
    {
        graph->clear();
        graph->clearCompletely();
        graph->init(true, static_cast<vnQueryGraphResultsByTime::time_interval_e>(state.range(0)), 0);
        wxString error;
        graph->load(Array<wxString>(), error, false, true);
        if (!loadedWithin(graph))
        {
            state.SkipWithError("the load did not end");
            break;
        }
        bars = graph->getData() ? graph->getData()->getDataPointSize(0) : 0;
    }
    state.counters["bars"] = bars;
    graph->Destroy();
    turn();
}
BENCHMARK(ResultsByTime)->Name("ResultsByTime")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)
    ->UseRealTime();
} // namespace
