// The cash overview over the 100,000 generated hands of the benchmark database: opened
// until its key statistics, results graph and the shown stake grid have loaded (with a
// count of the controls that loaded: the hidden ones must not), and a stake drill-down
// until the next level, the refiltered graph and key statistics have loaded. The
// tournament overview over 5,000 generated tournaments of one player (20 hands each):
// opened until its tournament graph and the shown description grid have loaded.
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
#include "Gui/Reports/rptCashOverview.h"
#include "Gui/Reports/rptTourneyOverview.h"
#include "Gui/Reports/vnQueryGraph.h"
#include "Gui/Reports/vnQueryKeyStats.h"
#include "Gui/Reports/vnQueryReport.h"
#include "Gui/Reports/vnQueryReportStack.h"

namespace
{
using Clock = std::chrono::steady_clock;

// What the benchmarks here share. It is allocated once and not deleted, so the window and its
// receiver are not torn down at process exit. When ready is false, failure is what the benchmarks
// report.
struct Setup
{
    // Not run as a loop: setup() makes it the active one, and turn() dispatches from it by hand.
    wxEventLoop loop;
    wxFrame* frame = nullptr;
    std::unique_ptr<GuiExecutorReceiver> receiver;
    std::string failure;
    bool ready = false;
};

// One pass of the message handling that a running program would do by itself: waiting window
// events, queued wx events, idle work, then a tick for each given control. The ticks are needed
// because no main loop drives the controls. An empty array handles the events alone.
void turn(const Array<vnQueryCtrlBase*>& controls)
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    while (loop && loop->Pending())
        loop->Dispatch();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    for (int i = 0; i < controls.getCount(); ++i)
        controls[i]->refreshTick();
}

// Polls instead of blocking, because the loads can only advance while this thread keeps turning
// events. At the limit, 60 seconds unless given, it stops and tests the condition once more, so a
// load completed by the last turn still counts.
bool turnUntil(const Array<vnQueryCtrlBase*>& controls, const std::function<bool()>& done, int limitMs = 60000)
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(limitMs);
    while (!done() && Clock::now() < end)
    {
        turn(controls);
        // Gives the processor to other threads between turns. It also limits the precision: a
        // finished load may be noticed about 0.2 ms late, or more if the sleep overruns.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
}

// Needs data as well as a finished load, so a control that ended empty is never filled and a wait
// on it runs to the limit.
bool filled(vnQueryCtrlBase* control)
{
    return control->hasData() && control->isLoaded() && !control->isLoadPending() && !control->isRetrievePending();
}

// Like filled(), but content with an empty result; for controls whose filter may leave nothing to
// show.
bool settled(vnQueryCtrlBase* control)
{
    return control->isLoaded() && !control->isLoadPending() && !control->isRetrievePending();
}

// Never returns null: after a failure the object comes back with ready false and the reason in
// failure, so callers test ready before they touch the frame.
Setup* setup()
{
    static Setup* s = []() -> Setup* {
        auto* w = new Setup;
        if (!DatabaseBenchHands::startReportBench("overview", w->failure))
            return w;
        {
            // A connection of its own for the extra rows, closed before activateWithCache is
            // called, so whatever that call derives from the tables already includes them.
            PGconn* conn = PQconnectdb(DatabaseBenchServer::conninfo(DatabaseBenchServer::databaseName()).c_str());
            // Tournament g starts 2 * g hours after the base date, lasts one hour and costs 10, 20
            // or 30 plus a fee of 1; every ninth one is finished first and wins 50. Hand g belongs
            // to tournament g / 20 + 1 at minute g % 20, so hand 45 is in tournament 3 at minute
            // 5, and hands 0 to 99999 fill tournaments 1 to 5000 with 20 each.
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
                // 5,000 tournaments of player 1, 20 hands each, with their results.
                DatabaseBenchServer::run(conn,
                                         "INSERT INTO tourney_table_type (id_table_type, description) SELECT g, "
                                         "'Type ' || g FROM generate_series(1, 5) g",
                                         w->failure) &&
                DatabaseBenchServer::run(conn,
                                         "INSERT INTO tourney_blinds (id_blinds, blinds_name, id_gametype, amt_sb, "
                                         "amt_bb) VALUES (1, '10/20', 1, 10, 20)",
                                         w->failure) &&
                DatabaseBenchServer::run(
                    conn,
                    "INSERT INTO tourney_summary (id_tourney, id_gametype, id_site, id_table_type, id_tourney_type, "
                    "tourney_no, amt_buyin, amt_fee, currency, date_start, date_end) SELECT g, 1, 100, g % 5 + 1, 1, "
                    "'T' || g, (g % 3 + 1) * 10, 1, 'USD', timestamp '2025-01-01' + g * interval '2 hours', "
                    "timestamp '2025-01-01' + g * interval '2 hours' + interval '1 hour' FROM generate_series(1, 5000) g",
                    w->failure) &&
                DatabaseBenchServer::run(
                    conn,
                    "INSERT INTO tourney_results (id_tourney, id_gametype, id_site, id_player, id_player_real, "
                    "date_start, date_end, val_finish, amt_won) SELECT g, 1, 100, 1, 1, timestamp '2025-01-01' + g * "
                    "interval '2 hours', timestamp '2025-01-01' + g * interval '2 hours' + interval '1 hour', g % 9 + 1, "
                    "case when g % 9 = 0 then 50 else 0 end FROM generate_series(1, 5000) g",
                    w->failure) &&
                DatabaseBenchServer::run(
                    conn,
                    "INSERT INTO tourney_hand_player_statistics (id_hand, id_gametype, id_player, id_player_real, "
                    "id_holecard, id_blinds, id_tourney, date_played, \"position\", cnt_players, flg_vpip, cnt_p_raise, "
                    "amt_won, flg_f_saw, flg_showdown, flg_won_hand, id_final_hand, id_final_hand_lo, holecard_1, "
                    "holecard_2, holecard_3, holecard_4, id_suits) SELECT g, 1, 1, 1, g % 169, 1, g / 20 + 1, "
                    "timestamp '2025-01-01' + (g / 20 + 1) * interval '2 hours' + (g % 20) * interval '1 minute', g % 6, "
                    "6, g % 4 = 0, g % 3, (g % 21) - 10, g % 3 = 0, g % 8 = 0, g % 9 = 0, 0, 0, 0, 0, 0, 0, 0 FROM "
                    "generate_series(0, 99999) g",
                    w->failure) &&
                DatabaseBenchServer::run(conn, "ANALYZE", w->failure);
            // Reached whether or not the statements succeeded, since the chain above only yields a
            // result and does not return.
            PQfinish(conn);
            if (!ok)
                return w;
        }
        if (!DatabaseBenchHands::activateWithCache("OverviewBench", "OverviewBench", w->failure))
            return w;
        Player::inst()->setActivePlayer("Player 1", 100);
        // Must come before the first turn(), which asks wxWidgets for the active loop and skips
        // dispatching when there is none.
        wxEventLoopBase::SetActive(&w->loop);
        w->frame = new wxFrame(nullptr, wxID_ANY, "overview", wxPoint(0, 0), wxSize(1300, 950));
        // The overviews are added to this sizer later through GetSizer(), so the frame needs one
        // before the first is opened.
        w->frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        w->receiver = std::make_unique<GuiExecutorReceiver>(w->frame);
        w->receiver->setReady();
        // Shown for real, because the benchmark tells visible controls from hidden ones and
        // expects the hidden ones not to load.
        w->frame->Show();
        // Set last, so every early return above leaves it false.
        w->ready = true;
        return w;
    }();
    return s;
}

// A new overview in the frame, created as its page creates it.
rptCashOverview* openOverview(Setup* w)
{
    auto* overview = new rptCashResultsOverview(w->frame);
    overview->createReports();
    w->frame->GetSizer()->Add(overview, 1, wxEXPAND);
    // Adding to the sizer does not size the new window by itself; the layout gives it the frame's
    // area.
    w->frame->Layout();
    return overview;
}

// Detaches the overview so that the sizer no longer refers to it, destroys it, and turns once to
// handle the events this leaves behind. That turn gets an empty array, since pointers to the
// overview's controls are no longer valid. The caller must drop its own as well.
void closeOverview(Setup* w, rptCashOverview* overview)
{
    w->frame->GetSizer()->Detach(overview);
    overview->Destroy();
    turn(Array<vnQueryCtrlBase*>());
}

void OpenCashOverview(benchmark::State& state)
{
    Setup* w = setup();
    if (!w->ready)
    {
        state.SkipWithError(w->failure.c_str());
        return;
    }
    int loadedControls = 0;
    int controls = 0;
    for (auto _ : state)
    {
        rptCashOverview* overview = openOverview(w);
        vnQueryReport* stake = overview->report(0, rptCashOverview::STAKE_GRID);
        // Collected anew in each pass, because the controls belong to the overview that the pass
        // opens and closes.
        const Array<vnQueryCtrlBase*> all = overview->getQueryControls();
        // Waits for the three visible parts only, though every control is ticked. Waiting for all
        // would not end before the limit, as the hidden ones are meant to stay unloaded.
        if (!turnUntil(all, [&] { return filled(overview->keyStats) && filled(overview->graph) && filled(stake); }))
        {
            state.SkipWithError("the overview did not load");
            break;
        }
        // Counting the controls and closing the window are kept out of the time for opening.
        state.PauseTiming();
        // Starts from zero in each pass, so the reported count describes the last overview opened
        // and is not a sum.
        loadedControls = 0;
        for (int i = 0; i < all.getCount(); ++i)
            // Populated, or a query running; a control waiting to be painted has started nothing.
            loadedControls += all[i]->hasData() || !all[i]->isLoaded() ? 1 : 0;
        controls = all.getCount();
        closeOverview(w, overview);
        state.ResumeTiming();
    }
    state.counters["controls"] = controls;
    state.counters["controls_loaded"] = loadedControls;
}
// Wall-clock time, because much of the wait passes in sleeps and queries, which the processor time
// of this thread would not show.
BENCHMARK(OpenCashOverview)->Name("Overview/OpenCashOverview100kHands")->Unit(benchmark::kMillisecond)->Iterations(3)
    ->UseRealTime();

void CashStakeDrillDown(benchmark::State& state)
{
    Setup* w = setup();
    if (!w->ready)
    {
        state.SkipWithError(w->failure.c_str());
        return;
    }
    // One overview serves all passes, so opening it stays outside the measurement.
    rptCashOverview* overview = openOverview(w);
    vnQueryReport* stake = overview->report(0, rptCashOverview::STAKE_GRID);
    vnQueryReport* hands = overview->report(0, rptCashOverview::STAKE_HANDS);
    const Array<vnQueryCtrlBase*> all = overview->getQueryControls();
    // Row 0 is double-clicked below, so an empty stake grid ends the benchmark here as well.
    if (!turnUntil(all, [&] { return filled(overview->keyStats) && filled(overview->graph) && filled(stake); }) ||
        stake->grid->getRowCount() == 0)
    {
        state.SkipWithError("the overview did not load");
        return;
    }
    int handRows = 0;
    for (auto _ : state)
    {
        // Makes the first stake the active row, then simulates the double click on it that a user
        // would make to drill down.
        stake->grid->setActiveRow(0, true, false, true);
        stake->grid->simMouseDoubleClick(0);
        // The switch to the hand list is tested right after the click, so a click that did not
        // drill down fails at once and does not wait out the limit.
        if (overview->stack(0, rptCashOverview::STAKE)->getActiveReport() != hands ||
            !turnUntil(all, [&] {
                // The hand list must have rows, since its count is reported; the graph and key
                // statistics need only have finished reloading under the new filter.
                return filled(hands) && settled(overview->graph) && settled(overview->keyStats);
            }))
        {
            state.SkipWithError("the drill-down did not load");
            break;
        }
        handRows = hands->grid->getRowCount();
        state.PauseTiming();
        // Returns to the stake grid with the timer stopped and lets it settle, so the next pass
        // again starts from the top level and can click row 0.
        overview->linkLabel("Filter Limit");
        turnUntil(all, [&] { return filled(stake) && settled(overview->graph) && settled(overview->keyStats); });
        state.ResumeTiming();
    }
    state.counters["hand_rows"] = handRows;
    closeOverview(w, overview);
}
BENCHMARK(CashStakeDrillDown)->Name("Overview/CashStakeDrillDown100kHands")->Unit(benchmark::kMillisecond)
    ->Iterations(5)->UseRealTime();
void OpenTourneyOverview(benchmark::State& state)
{
    Setup* w = setup();
    if (!w->ready)
    {
        state.SkipWithError(w->failure.c_str());
        return;
    }
    int points = 0;
    int rows = 0;
    for (auto _ : state)
    {
        // The same steps as openOverview, written out because that function creates the cash
        // overview.
        auto* overview = new rptTourneyResultsOverview(w->frame);
        overview->createReports();
        w->frame->GetSizer()->Add(overview, 1, wxEXPAND);
        w->frame->Layout();
        vnQueryReport* desc = overview->report(0, rptTourneyOverview::DESC_GRID);
        const Array<vnQueryCtrlBase*> all = overview->getQueryControls();
        // The graph and the description grid must both hold data; the other controls are ticked
        // but not waited for.
        if (!turnUntil(all, [&] { return filled(overview->tourneyGraph()) && filled(desc); }))
        {
            state.SkipWithError("the tournament overview did not load");
            break;
        }
        state.PauseTiming();
        // Both sizes are read before the overview is destroyed, as the graph and the grid go with
        // it.
        points = overview->tourneyGraph()->getGraph()->getDataPointSize(0);
        rows = desc->grid->getRowCount();
        w->frame->GetSizer()->Detach(overview);
        overview->Destroy();
        turn(Array<vnQueryCtrlBase*>());
        state.ResumeTiming();
    }
    state.counters["graph_points"] = points;
    state.counters["grid_rows"] = rows;
}
BENCHMARK(OpenTourneyOverview)->Name("Overview/OpenTourneyOverview5000Tournaments")->Unit(benchmark::kMillisecond)
    ->Iterations(3)->UseRealTime();
} // namespace
