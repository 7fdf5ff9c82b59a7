// A summary row selected to its details filled: the stake summary over the 100,000
// generated hands of the benchmark database, its first row highlighted, timed until the
// hand list and the hand graph have both loaded with that row's filter.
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
#include "Gui/Reports/rptSummaryDetails.h"
#include "Gui/Reports/vnQueryGraph.h"
#include "Gui/Reports/vnQueryReport.h"
#include "ReportBenchWindow.h"

namespace
{
using namespace ReportBench;

struct Window : ReportBench::Window
{
    rptCashSummaryLimit* report = nullptr;
};

Window* window()
{
    static Window* window = []() -> Window* {
        auto* w = new Window;
        if (!DatabaseBenchHands::startReportBench("summary", w->failure))
            return w;
        // The generated rows, made consistent as an import stores them, so that the hand
        // list's joins hold: each player's row at the stake of its hand, a winner, the
        // empty action of the action lookups. The database is this program's own.
        {
            PGconn* conn = PQconnectdb(DatabaseBenchServer::conninfo(DatabaseBenchServer::databaseName()).c_str());
            const bool ok =
                PQstatus(conn) == CONNECTION_OK &&
                DatabaseBenchServer::run(conn,
                                         "UPDATE cash_hand_player_statistics s SET id_limit = h.id_limit FROM "
                                         "cash_hand_summary h WHERE h.id_hand = s.id_hand",
                                         w->failure) &&
                DatabaseBenchServer::run(conn, "UPDATE cash_hand_summary SET id_winner = 1", w->failure) &&
                DatabaseBenchServer::run(conn,
                                         "INSERT INTO lookup_actions (id_action, action) SELECT 0, '' WHERE NOT "
                                         "EXISTS (SELECT 1 FROM lookup_actions WHERE id_action = 0)",
                                         w->failure) &&
                DatabaseBenchServer::run(conn, "ANALYZE", w->failure);
            PQfinish(conn);
            if (!ok)
                return w;
        }
        if (!DatabaseBenchHands::activateWithCache("SummaryBench", "SummaryReportBench", w->failure))
            return w;
        Player::inst()->setActivePlayer("Player 1", 100);
        w->open("summary", wxSize(1000, 700));
        w->report = new rptCashSummaryLimit(w->frame);
        w->report->createReports();
        w->frame->GetSizer()->Add(w->report, 1, wxEXPAND);
        w->frame->Layout();
        w->frame->Show();
        // Both detail pages load although one of them is hidden.
        w->report->graph->loadWhenHidden(true);
        vnQueryReport* summary = w->report->summaryReports[0];
        if (!turnUntil(w->report->getQueryControls(), [&] { return loaded(summary); }) ||
            summary->grid->getRowCount() == 0)
            w->failure = "the summary did not load";
        return w;
    }();
    return window;
}

void RowToDetails(benchmark::State& state)
{
    Window* w = window();
    if (!w->failure.empty())
    {
        state.SkipWithError(w->failure.c_str());
        return;
    }
    rptCashSummaryLimit* report = w->report;
    vnQueryReport* summary = report->summaryReports[0];
    const Array<vnQueryCtrlBase*> controls = report->getQueryControls();
    int hands = 0;
    for (auto _ : state)
    {
        const int before = report->getDetailLoads();
        summary->grid->setActiveRow(0, true, false, true);
        if (report->getDetailLoads() == before ||
            !turnUntil(controls, [&] { return loaded(report->handList()) && loaded(report->graph); }))
        {
            state.SkipWithError("the details did not load");
            break;
        }
        hands = report->handList()->grid->getRowCount();
    }
    state.counters["hand_rows"] = hands;
    wxString rowHands = vnReportCtrl::removeFmt(summary->grid->getDataIndex(0, summary->grid->findHeader("Hands")));
    rowHands.Replace(",", "");
    state.counters["row_hands"] = wxAtoi(rowHands);
    state.counters["graph_points"] = report->graph->getData() ? report->graph->getData()->getDataPointSize(0) : 0;
}
BENCHMARK(RowToDetails)->Name("SummaryReport/StakeRowToHandListAndGraph100kHands")->Unit(benchmark::kMillisecond)
    ->Iterations(5)->UseRealTime();
} // namespace
