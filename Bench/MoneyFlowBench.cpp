// The money-flow chart and the game-statistics bar graphs over the generated benchmark
// database (100,000 hand rows of 500 players), in which "Player 1" sits in every hand and
// each hand's winner is its biggest winner.
//
//   MoneyFlow/Load100kHands/<top count>: a load of the money-flow control with both
//     options (hero statements, sub-connections, win rates, one statement at a time, up
//     to 2 + 45 + 10 = 57 for the default 5), the population and the Graphviz run, on
//     ticks driven as fast as the loop turns.
//   GameStats/<graph>: one load (query and population) of each game-statistics bar graph.
#include "BenchToolkit.h"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <benchmark/benchmark.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "Database/ConnectionManager.h"
#include "Database/Query/Query.h"
#include "Database/Stats/StatManager.h"
#include "DatabaseBenchHands.h"
#include "Gui/Controls/Charts/vnVsPlayer.h"
#include "Players/Player.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Gui/Reports/vnQueryGraphGameStats.h"
#include "Gui/Reports/vnQueryVsPlayer.h"
#include "ReportBenchWindow.h"

namespace
{
using namespace ReportBench;

using ReportBench::Window;

// "Player 1" takes the first seat of every hand he is not in yet, and every hand gets its
// biggest winner as its winner.
bool prepareHands(std::string& failure)
{
    return DatabaseBenchHands::seatPlayerOneEverywhere(
        failure, {"UPDATE cash_hand_summary s SET id_winner = w.id_player FROM (SELECT DISTINCT ON (id_hand) id_hand, "
                  "id_player FROM cash_hand_player_statistics ORDER BY id_hand, amt_won DESC, id_player) w WHERE "
                  "w.id_hand = s.id_hand"});
}

bool loadAndWait(vnQueryCtrlBase* control, int limitMs = 120000)
{
    wxString error;
    control->load(Array<wxString>(), error, false, true);
    return turnUntil(control, [control] { return loaded(control) && control->hasData(); }, limitMs);
}

Window* window()
{
    static Window* w = []() {
        auto* w = new Window;
        if (!DatabaseBenchHands::startReportBench("moneyflow", w->failure) || !prepareHands(w->failure))
            return w;
        Query::installHooks();
        StatManager::inst()->loadStats();
        DatabaseBenchServer::setDatabaseEntry("MoneyFlowBench", DatabaseBenchServer::databaseName());
        ConnectionManager::inst()->setActiveDatabaseName("MoneyFlowBench");
        Player::inst()->setActivePlayer("Player 1", 100);
        w->open("money flow", wxSize(1200, 800));
        w->frame->Show();
        return w;
    }();
    return w;
}

void MoneyFlow(benchmark::State& state)
{
    Window* w = window();
    if (!w->failure.empty())
    {
        state.SkipWithError(w->failure.c_str());
        return;
    }
    auto* control = new vnQueryVsPlayer(w->frame, -1, "RPT-vsPlayerChart", "Cash");
    w->frame->GetSizer()->Add(control, 1, wxEXPAND);
    w->frame->Layout();
    control->setTopPlayerCount(static_cast<int>(state.range(0)));
    control->setShowSubConnections(true);
    control->setShowWinrateInfo(true);
    control->driveTicks(true);
    control->loadWhenHidden(true);
    int statements = 0;
    bool drawn = false;
    for (auto _ : state)
    {
        if (!loadAndWait(control))
        {
            state.SkipWithError("the load did not end");
            break;
        }
        statements = control->getStartedStatements().getCount();
        drawn = control->getChart()->getGraphImage().IsOk();
    }
    state.counters["statements"] = statements;
    state.counters["drawn"] = drawn ? 1 : 0;
    state.counters["players"] = control->getChart()->getNames().getCount();
    control->Destroy();
    turn();
}
BENCHMARK(MoneyFlow)->Name("MoneyFlow/Load100kHands")->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond)
    ->Iterations(3)->UseRealTime();

template <typename G>
void GameStats(benchmark::State& state)
{
    Window* w = window();
    if (!w->failure.empty())
    {
        state.SkipWithError(w->failure.c_str());
        return;
    }
    auto* graph = new G(w->frame, "Cash");
    graph->init();
    graph->driveTicks(true);
    graph->loadWhenHidden(true);
    int bars = 0;
    for (auto _ : state)
    {
        if (!loadAndWait(graph))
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
BENCHMARK_TEMPLATE(GameStats, vnQueryGraphPotSize)->Name("GameStats/PotSize")->Unit(benchmark::kMillisecond)
    ->Iterations(3)->UseRealTime();
BENCHMARK_TEMPLATE(GameStats, vnQueryGraphPlayersSawFlop)->Name("GameStats/PlayersSawFlop")
    ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_TEMPLATE(GameStats, vnQueryGraphWinningHandsAtSD)->Name("GameStats/WinningHandsAtSD")
    ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_TEMPLATE(GameStats, vnQueryGraphLosingHandsAtSD)->Name("GameStats/LosingHandsAtSD")
    ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_TEMPLATE(GameStats, vnQueryGraphMaxStreet)->Name("GameStats/MaxStreet")->Unit(benchmark::kMillisecond)
    ->Iterations(3)->UseRealTime();
BENCHMARK_TEMPLATE(GameStats, vnQueryGraphWinningsByPos)->Name("GameStats/WinningsByPos")
    ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
} // namespace
