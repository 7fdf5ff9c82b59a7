// The query graph's hand graph over the 100,000 generated hands of the benchmark database:
// three series on a running-total axis with a moving average of 50 points. The fast path
// (raw rows) and the full path (evaluated values, the Alt key held) populate a finished
// query on this thread; the first paint draws the populated chart; the cancellation is a
// reload during a running full population through the report framework, timed from the
// reload to the end of the cancelled population.
#include "BenchToolkit.h"

#include <atomic>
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
#include "DatabaseBenchHands.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Gui/Reports/vnQueryGraph.h"
#include "ReportBenchWindow.h"

namespace
{
using namespace ReportBench;

// The hand graph of the benchmarks, noting the end of each population and whether it was
// cancelled.
class BenchGraph : public vnQueryGraph
{
public:
    using vnQueryGraph::vnQueryGraph;
    void populate(Array<SmartPointer<Query>> queries) override
    {
        started.store(true);
        vnQueryGraph::populate(queries);
        if (shouldCancelPopulate())
        {
            cancelledAt.store(Clock::now().time_since_epoch().count());
            ++cancelled;
        }
    }
    // The deferred load starting on the GUI thread, and its reset after the old population
    // was cancelled (and, for a query the load reuses, waited for).
    bool showsPopulating() override
    {
        loadAt.store(Clock::now().time_since_epoch().count());
        return vnQueryGraph::showsPopulating();
    }
    void resetControl(bool keep) override
    {
        resetAt.store(Clock::now().time_since_epoch().count());
        vnQueryGraph::resetControl(keep);
    }
    std::atomic<bool> started{false};
    std::atomic<Clock::rep> loadAt{0};
    std::atomic<Clock::rep> resetAt{0};
    std::atomic<Clock::rep> cancelledAt{0};
    std::atomic<int> cancelled{0};
};

struct Window : ReportBench::Window
{
    BenchGraph* graph = nullptr;
    SmartPointer<Query> query;
};

wxString handsDefinition()
{
    return "<query id='graph' section='Cash Player'><sql><raw><![CDATA["
           "SELECT s.amt_won AS won, s.amt_bet_p AS bet, s.cnt_p_raise AS raises FROM cash_hand_player_statistics s "
           "WHERE 1=1 ORDER BY s.date_played, s.id_hand]]></raw>"
           "<select name='won' type='float'/><select name='bet' type='float'/><select name='raises' type='float'/>"
           "</sql><display><column title='Won' value='won'/><column title='Bet' value='bet'/>"
           "<column title='Raises' value='raises'/></display></query>";
}

Window* window()
{
    static Window* w = []() {
        auto* w = new Window;
        if (!DatabaseBenchHands::startReportBench("querygraph", w->failure))
            return w;
        Query::installHooks();
        DatabaseBenchServer::setDatabaseEntry("QueryGraphBench", DatabaseBenchServer::databaseName());
        ConnectionManager::inst()->setActiveDatabaseName("QueryGraphBench");
        Query::sm_globalRowLimit = 200000;
        w->open("query graph", wxSize(1000, 600));
        w->graph = new BenchGraph(w->frame, wxID_ANY, "QueryGraphBench", "Cash", true);
        w->graph->disableActivePlayer(true);
        w->graph->driveTicks(true);
        w->graph->setXAxis(vnQueryGraph::xaxis_hands);
        w->graph->addYAxis("Won", vnQueryGraph::yaxis_currency, true, -1, -1, true);
        for (const char* stat : {"Won", "Bet", "Raises"})
            w->graph->addYAxisStat(0, stat, *wxBLUE, 50, false, false, false);
        w->frame->GetSizer()->Add(w->graph, 1, wxEXPAND);
        w->frame->Layout();
        w->frame->Show();
        turnUntil(nullptr, [] { return false; }, 100);
        w->query = SmartPointer<Query>(new Query(handsDefinition()));
        wxString error;
        if (!w->query->execute("QueryGraphBench", Array<wxString>(), QueryFilter(), error))
            w->failure = std::string(error.utf8_str());
        else if (w->query->getRowCount() != DatabaseBenchHands::kHands)
            w->failure = "the query did not return every hand";
        return w;
    }();
    return w;
}

void populateOnce(Window& w, bool alt)
{
    vnQueryGraph::setAltKeyProbe([alt] { return alt; });
    Array<SmartPointer<Query>> queries;
    queries.add(w.query);
    w.graph->populate(queries);
}

void Population(benchmark::State& state)
{
    Window* w = window();
    if (!w->failure.empty())
    {
        state.SkipWithError(w->failure.c_str());
        return;
    }
    const bool full = state.range(0) == 1;
    for (auto _ : state)
    {
        // Each population uses up its run (the fast path lets the rows go, the full path
        // walks them): the query runs again before each round.
        state.PauseTiming();
        wxString error;
        if (!w->query->execute("QueryGraphBench", Array<wxString>(), QueryFilter(), error))
        {
            state.SkipWithError("the query failed");
            break;
        }
        w->graph->prePopulate();
        state.ResumeTiming();
        populateOnce(*w, full);
        benchmark::DoNotOptimize(w->graph->getData().get());
    }
    state.counters["full_path"] = w->graph->lastPopulationFull() ? 1 : 0;
    state.counters["points"] = w->graph->getData() ? w->graph->getData()->getDataPointSize(0) : 0;
    vnQueryGraph::setAltKeyProbe(nullptr);
}
BENCHMARK(Population)->Name("QueryGraph/Population100kHands3SeriesWindow50")->Arg(0)->Arg(1)
    ->Unit(benchmark::kMillisecond)->Iterations(5);

// From the hand-over of the populated store (postPopulate) to the end of the first paint.
void FirstPaint(benchmark::State& state)
{
    Window* w = window();
    if (!w->failure.empty())
    {
        state.SkipWithError(w->failure.c_str());
        return;
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        wxString error;
        w->query->execute("QueryGraphBench", Array<wxString>(), QueryFilter(), error);
        w->graph->prePopulate();
        populateOnce(*w, false);
        turn(nullptr);
        state.ResumeTiming();
        w->graph->postPopulate();
        w->graph->getGraph()->Refresh();
        w->graph->getGraph()->Update();
        benchmark::DoNotOptimize(w->graph->getGraph()->isDirty());
    }
    state.counters["dirty_after"] = w->graph->getGraph()->isDirty() ? 1 : 0;
    vnQueryGraph::setAltKeyProbe(nullptr);
}
BENCHMARK(FirstPaint)->Name("QueryGraph/FirstPaintAfterPopulation100kHands")->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// A reload while the full population runs: from the reload to the cancelled population's end.
void Cancel(benchmark::State& state)
{
    Window* w = window();
    if (!w->failure.empty())
    {
        state.SkipWithError(w->failure.c_str());
        return;
    }
    vnQueryGraph::setAltKeyProbe([] { return true; });
    BenchGraph* graph = w->graph;
    wxString error;
    Array<wxString> names;
    names.add(handsDefinition());
    graph->setQueries(names, error, false);
    double reloadMs = 0;
    double deferredMs = 0;
    double resetMs = 0;
    int rounds = 0;
    for (auto _ : state)
    {
        graph->started = false;
        const int before = graph->cancelled.load();
        if (!graph->load(Array<wxString>(), error, false, true) ||
            !turnUntil(graph, [&] { return graph->started.load(); }))
        {
            state.SkipWithError("the population did not start");
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!graph->isPopulating())
        {
            state.SkipWithError("the population ended before the reload");
            break;
        }
        const Clock::time_point start = Clock::now();
        graph->started = false;
        graph->reload(error, false, true);
        reloadMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        ++rounds;
        if (!turnUntil(graph, [&] { return graph->cancelled.load() > before; }))
        {
            state.SkipWithError("the population was not cancelled");
            break;
        }
        const Clock::time_point end(Clock::duration(graph->cancelledAt.load()));
        const Clock::time_point loaded(Clock::duration(graph->loadAt.load()));
        const Clock::time_point reset(Clock::duration(graph->resetAt.load()));
        deferredMs += std::chrono::duration<double, std::milli>(loaded - start).count();
        resetMs += std::chrono::duration<double, std::milli>(reset - start).count();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        state.PauseTiming();
        turnUntil(graph, [&] { return graph->isLoaded(); }, 60000);
        state.ResumeTiming();
    }
    // The part of the figure that the reload call itself takes on the GUI thread.
    state.counters["reload_call_ms"] = rounds ? reloadMs / rounds : 0;
    // From the reload to the deferred load starting (the next paint or idle turn), and to
    // the reset that follows the old population's end.
    state.counters["deferred_load_ms"] = rounds ? deferredMs / rounds : 0;
    state.counters["reset_after_cancel_ms"] = rounds ? resetMs / rounds : 0;
    vnQueryGraph::setAltKeyProbe(nullptr);
}
BENCHMARK(Cancel)->Name("QueryGraph/ReloadCancelsFullPopulation100kHands")->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
