// Hero vs Villain, the range visualizer and the player statistic graph over the 100,000
// generated hand rows of 500 players of the benchmark database: the two statement
// rewrites alone (on the statements the statistic generator writes for them), the versus
// summary run and walked, the heat map of one statistic queried and populated, and the
// player statistic graph loaded.
#include "BenchToolkit.h"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <benchmark/benchmark.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "Core/TextEscapes.h"
#include "Database/ConnectionManager.h"
#include "Database/Query/Query.h"
#include "Database/Query/QueryManager.h"
#include "Database/Stats/StatManager.h"
#include "DatabaseBenchHands.h"
#include "Players/Player.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Gui/Reports/SqlEditVsPlayerSummary.h"
#include "Gui/Reports/rptGraphPlayerStats.h"
#include "Gui/Reports/rptVsPlayerReport.h"
#include "Gui/Reports/vnQueryHeatMapHoldemHands.h"
#include "Gui/Reports/vnQueryReport.h"
#include "Gui/Reports/vnSqlEditGraphStat.h"
#include "ReportBenchWindow.h"

namespace
{
using namespace ReportBench;

// Keeps what the editor was given; gives back what the real editor makes of it.
class Recorder : public Query::SqlEdit
{
public:
    // Takes ownership of the real editor, which is deleted together with the recorder.
    explicit Recorder(Query::SqlEdit* real) : m_real(real) {}
    wxString edit(wxString sql) override
    {
        input = sql;
        // The real editor's result is passed on, so the query runs as it would without the
        // recorder.
        return m_real->edit(sql);
    }
    // The statement of the latest edit() call, before rewriting.
    wxString input;

private:
    std::unique_ptr<Query::SqlEdit> m_real;
};

// The statements are captured once by window() and serve as fixed input to the two rewrite
// benchmarks. A failure text that is not empty makes the benchmarks skip.
struct Window : ReportBench::Window
{
    wxString versusSql;
    wxString graphSql;
    wxString graphColumn;
};

// The static's initializer runs on the first call alone, so whichever benchmark comes first pays
// for the setup before its own loop. Later ones get the same window, including a failure that was
// recorded.
Window* window()
{
    static Window* window = []() -> Window* {
        auto* w = new Window;
        if (!DatabaseBenchHands::startReportBench("versus", w->failure))
            return w;
        // Each hand's winner is its player with the largest result, and each player's row
        // is at the stake of its hand, as an import stores them.
        {
            PGconn* conn = PQconnectdb(DatabaseBenchServer::conninfo(DatabaseBenchServer::databaseName()).c_str());
            // The chain stops at the first step that fails. DISTINCT ON keeps the first row of
            // each hand in the ORDER BY, here the one with the highest amt_won; ties go to either
            // row. ANALYZE comes last so that the planner's statistics describe the updated rows.
            const bool ok =
                PQstatus(conn) == CONNECTION_OK &&
                DatabaseBenchServer::run(conn,
                                         "UPDATE cash_hand_player_statistics s SET id_limit = h.id_limit FROM "
                                         "cash_hand_summary h WHERE h.id_hand = s.id_hand",
                                         w->failure) &&
                DatabaseBenchServer::run(conn,
                                         "UPDATE cash_hand_summary h SET id_winner = w.id_player FROM (SELECT DISTINCT "
                                         "ON (id_hand) id_hand, id_player FROM cash_hand_player_statistics ORDER BY "
                                         "id_hand, amt_won DESC) w WHERE w.id_hand = h.id_hand",
                                         w->failure) &&
                DatabaseBenchServer::run(conn, "ANALYZE", w->failure);
            // libpq needs this call even when the connection attempt failed, or the connection
            // object leaks, so it stands before the check of ok.
            PQfinish(conn);
            if (!ok)
                return w;
        }
        Query::installHooks();
        // The entry gives the benchmark database the name by which it is activated here and by
        // which the execute() calls below find it.
        DatabaseBenchServer::setDatabaseEntry("VersusBench", DatabaseBenchServer::databaseName());
        ConnectionManager::inst()->setActiveDatabaseName("VersusBench");
        StatManager::inst()->loadStats();
        Player::inst()->setActivePlayer("Player 1", 100);
        w->open("versus", wxSize(1000, 700));
        w->frame->Show();

        // The generator's statements, as the editors receive them.
        auto* report = new rptVsPlayerReport(w->frame, "Cash", wxID_ANY, "Bench");
        auto* grid = new vnQueryReport(report, wxID_ANY, "Versus Player");
        report->createQuerySummary(grid);
        wxString error;
        SmartPointer<Query> query = QueryManager::inst()->getQuery("Cash Player/_vspl_summary", error, false, false, 0);
        if (!query)
        {
            w->failure = "no summary query: " + error.utf8_string();
            return w;
        }
        // The query owns the recorder through the smart pointer. The raw pointer is kept just to
        // read the input, and is good only as long as the query holds the recorder.
        auto* recorder = new Recorder(new SqlEditVsPlayerSummary(Array<wxString>()));
        query->setSqlEditor(SmartPointer<Query::SqlEdit>(recorder));
        Array<wxString> parms;
        parms.add("player 1");
        parms.add("100");
        // Running the query is what hands the generated statement to the editor, so it has to
        // succeed before the recorder's input is read. The parameters name the same player and
        // number as setActivePlayer() above.
        if (!query->execute("VersusBench", parms, Filter(), error))
        {
            w->failure = "the summary did not run: " + error.utf8_string();
            return w;
        }
        w->versusSql = recorder->input;

        auto* stats = new rptGraphPlayerStats(w->frame, wxID_ANY, "Cash");
        stats->createReports();
        // The column is whatever statistic the new graph starts with. It is stored because
        // StatGraphRewrite needs the same column to build a matching editor.
        w->graphColumn = stats->graph->getStatName();
        SmartPointer<Query> graphQuery =
            QueryManager::inst()->getQuery(stats->graph->getQueryNames()[0], error, false, false, 0);
        if (!graphQuery)
        {
            w->failure = "no graph query: " + error.utf8_string();
            return w;
        }
        // StatGraphRewrite builds its editor with the same 100 and 5, so it repeats the rewrite
        // that was done here.
        auto* graphRecorder = new Recorder(new vnSqlEditGraphStat(w->graphColumn, 100, 5));
        graphQuery->setSqlEditor(SmartPointer<Query::SqlEdit>(graphRecorder));
        if (!graphQuery->execute("VersusBench", Array<wxString>(), Filter(), error))
        {
            w->failure = "the graph statement did not run: " + error.utf8_string();
            return w;
        }
        w->graphSql = graphRecorder->input;
        return w;
    }();
    return window;
}

// Pure text work: the captured statement is rewritten by one editor over and over, with no
// database call in the loop.
void VersusRewrite(benchmark::State& state)
{
    Window* w = window();
    if (!w->failure.empty())
    {
        state.SkipWithError(w->failure.c_str());
        return;
    }
    // Braces are needed: with parentheses this line would declare a function instead of an editor.
    SqlEditVsPlayerSummary editor{Array<wxString>()};
    size_t length = 0;
    for (auto _ : state)
        length = editor.edit(w->versusSql).length();
    // The length of the rewritten statement, not of the input; using it also keeps the rewrite
    // from being optimized away.
    state.counters["sql_chars"] = static_cast<double>(length);
}
BENCHMARK(VersusRewrite)->Name("VersusGraphs/HeroVsVillainSqlRewrite")->Unit(benchmark::kMicrosecond);

void StatGraphRewrite(benchmark::State& state)
{
    Window* w = window();
    if (!w->failure.empty())
    {
        state.SkipWithError(w->failure.c_str());
        return;
    }
    vnSqlEditGraphStat editor(w->graphColumn, 100, 5);
    size_t length = 0;
    for (auto _ : state)
        length = editor.edit(w->graphSql).length();
    state.counters["sql_chars"] = static_cast<double>(length);
}
BENCHMARK(StatGraphRewrite)->Name("VersusGraphs/PlayerStatGraphSqlRewrite")->Unit(benchmark::kMicrosecond);

// Covers the whole path of a summary: fetching the query, rewriting, running it and formatting the
// display columns of all rows, but no grid.
void VersusSummary(benchmark::State& state)
{
    Window* w = window();
    if (!w->failure.empty())
    {
        state.SkipWithError(w->failure.c_str());
        return;
    }
    int rows = 0;
    for (auto _ : state)
    {
        wxString error;
        SmartPointer<Query> query = QueryManager::inst()->getQuery("Cash Player/_vspl_summary", error, false, false, 0);
        // The query is fetched anew in each iteration, so its editor has to be set again before
        // execute().
        query->setSqlEditor(SmartPointer<Query::SqlEdit>(new SqlEditVsPlayerSummary(Array<wxString>())));
        Array<wxString> parms;
        parms.add(vnxSqlSafe("player 1"));
        parms.add("100");
        if (!query->execute("VersusBench", parms, Filter(), error))
        {
            state.SkipWithError(error.utf8_string().c_str());
            break;
        }
        // Reset per run, so the counter gives the opponents of one summary instead of a sum over
        // five.
        rows = 0;
        while (query->next())
        {
            for (int c = 0; c < query->getDisplayColCount(); ++c)
                benchmark::DoNotOptimize(query->getFormatted(c, -1));
            ++rows;
        }
    }
    state.counters["opponents"] = rows;
}
BENCHMARK(VersusSummary)->Name("VersusGraphs/HeroVsVillainSummary100kHands")->Unit(benchmark::kMillisecond)
    ->Iterations(5)->UseRealTime();

// One control serves all iterations; the time covers choosing the statistic, building the query,
// and loading until the control has its data.
void HeatMap(benchmark::State& state)
{
    Window* w = window();
    if (!w->failure.empty())
    {
        state.SkipWithError(w->failure.c_str());
        return;
    }
    auto* map = new vnQueryHeatMapHoldemHands(w->frame, wxID_ANY, "HeatMap", "Cash");
    // The control is never laid out or shown here, so it has to be told to load while hidden.
    map->loadWhenHidden(true);
    for (auto _ : state)
    {
        map->setStat("VPIP", true);
        map->createQuery();
        wxString error;
        Filter filter;
        map->load(Array<wxString>(), filter, error, false, false);
        // The load is not finished when load() returns, so the iteration ends only once the wait
        // succeeds.
        if (!loadedWithin(map))
        {
            state.SkipWithError("the heat map did not load");
            // Leaves the loop rather than the function, so that the control is still destroyed
            // below.
            break;
        }
    }
    state.counters["cells"] = map->getHandValues().getCount();
    // wxWidgets windows are removed with Destroy(), not delete. Without it the map would remain a
    // child of the shared frame during the benchmarks that follow.
    map->Destroy();
}
BENCHMARK(HeatMap)->Name("VersusGraphs/HeatMapOneStat100kHands")->Unit(benchmark::kMillisecond)->Iterations(5)
    ->UseRealTime();

// The report is built once outside the timing. It stays a child of the shared frame, which deletes
// its children when it is destroyed itself.
void PlayerStatGraph(benchmark::State& state)
{
    Window* w = window();
    if (!w->failure.empty())
    {
        state.SkipWithError(w->failure.c_str());
        return;
    }
    auto* report = new rptGraphPlayerStats(w->frame, wxID_ANY, "Cash");
    report->createReports();
    vnQueryGraphStat* graph = report->graph;
    graph->loadWhenHidden(true);
    for (auto _ : state)
    {
        // The settings change is what starts the load; no separate load call follows, just the
        // wait for the graph.
        report->settingsChanged("VPIP", 10, 5);
        if (!loadedWithin(graph))
        {
            state.SkipWithError("the graph did not load");
            break;
        }
    }
    // A graph without data, as after a failed load, reports 0 buckets.
    state.counters["buckets"] = graph->getData() ? graph->getData()->getDataPointSize(0) : 0;
}
BENCHMARK(PlayerStatGraph)->Name("VersusGraphs/PlayerStatGraph100kHands")->Unit(benchmark::kMillisecond)
    ->Iterations(5)->UseRealTime();
} // namespace
