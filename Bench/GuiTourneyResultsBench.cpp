// The tournament results editor over a database of 10,000 tournaments of ten players each,
// through the shipped report definitions: the first rows of its tournament list after it
// opens, and a tournament's results and hands lists after selecting its row. The lists
// tick on their own 200 ms timers, as in the program, so the figures hold that wait.
#include "BenchToolkit.h"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>

#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/Query/Query.h"
#include "Database/Query/QueryHooks.h"
#include "Database/Stats/StatManager.h"
#include "DatabaseBenchHands.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Gui/Reports/vnQueryReport.h"
#include "Gui/Reports/vnQueryReportHands.h"
#include "Gui/Tournaments/wdTourneyResults.h"
#include "Players/Player.h"

namespace
{
using Clock = std::chrono::steady_clock;
constexpr int kTourneys = 10000;
constexpr int kPlayersPerTourney = 10;
// The two hand inserts spell this out as (h - 1) / 20 + 1, so the number there and this constant
// must change together. Integer division puts hands 1 to 20 into tournament 1 and hand 21 into
// tournament 2.
constexpr int kHandsPerTourney = 20;

// What the two benchmarks share. An empty failure means that the database, the lookups and the
// active player are ready; otherwise it holds the text the benchmarks skip with.
struct Setup
{
    wxEventLoop loop;
    std::string failure;
};

// Prepares the process once: the static's initialiser runs on the first call, and later calls get
// the same object, a failure included, without trying again. The object is never deleted, so the
// loop it holds stays valid while it is the active one.
Setup* setup()
{
    static Setup* s = [] {
        auto* w = new Setup;
        if (!DatabaseBenchHands::startReportBench("tourneyresults", w->failure))
            return w;
        if (!DatabaseBenchHands::activateWithCache("TourneyResultsBench", "TourneyResultsBench", w->failure))
            return w;
        const std::string tourneys = std::to_string(kTourneys);
        const std::string seats = std::to_string(kPlayersPerTourney);
        // The rows are computed from the series numbers, so a run can be repeated exactly. A
        // result's player is (t * 7 + s * 13) % 499 + 2, which stays within 2 to 500 and so never
        // names player 1, the hero. Within one tournament the ten ids differ, as s * 13 spreads
        // over 117, less than 499: tournament 1 has ids from 22 to 139. The texts behind c_str()
        // are temporaries that live until this call has returned.
        if (!DatabaseBenchHands::seatPlayerOneEverywhere(
                w->failure,
                {("INSERT INTO tourney_summary (id_tourney, id_gametype, id_site, id_table_type, id_tourney_type, "
                  "tourney_no, date_start, date_rebuy_period_over, amt_buyin, amt_fee, amt_prize_pool, cnt_players, "
                  "currency, val_curr_conv, amt_rebuy, amt_addon, amt_bounty, amt_bounty_val) SELECT g, 1, 100, 0, "
                  "0, 'T' || g, timestamp '2024-01-01' + g * interval '37 minutes', timestamp '2024-01-01' + g * "
                  "interval '37 minutes' + interval '1 hour', 10 + g % 50, 1, 100 + g % 900, " +
                  seats + ", 'USD', 1, g % 2 * 10, g % 3 * 5, g % 4, g % 4 * 2 FROM generate_series(1, " + tourneys +
                  ") g")
                     .c_str(),
                 ("INSERT INTO tourney_results (id_tourney, id_gametype, id_site, id_player, id_player_real, "
                  "date_start, val_finish, amt_won, cnt_rebuy, cnt_addon, val_bounty, flg_sat_seat) SELECT t, 1, 100, "
                  "(t * 7 + s * 13) % 499 + 2, (t * 7 + s * 13) % 499 + 2, timestamp '2024-01-01', s, "
                  "CASE WHEN s <= 3 THEN 40 - s * 10 ELSE 0 END, s % 2, s % 3, s % 4, false FROM generate_series(1, " +
                  tourneys + ") t, generate_series(1, " + seats + ") s")
                     .c_str(),
                 "INSERT INTO tourney_blinds (id_blinds, blinds_name, id_gametype, amt_sb, amt_bb) VALUES (1, "
                 "'10/20', 1, 10, 20)",
                 "INSERT INTO tourney_table (id_table, table_name) VALUES (1, 'Bench 1')",
                 // The hero's hands: 20 in every tournament.
                 ("INSERT INTO tourney_hand_summary (id_hand, id_gametype, id_site, id_tourney, id_blinds, id_table, "
                  "hand_no, date_played, date_imported, amt_pot, id_win_hand, id_win_hand_lo, id_winner, "
                  "id_winner_lo, button, cnt_players) SELECT h, 1, 100, (h - 1) / 20 + 1, 1, 1, 'TH' || h, "
                  "timestamp '2024-01-01' + h * interval '1 minute', timestamp '2024-06-01', 30, 0, 0, 1, 0, 1, 9 "
                  "FROM generate_series(1, " + std::to_string(kTourneys * kHandsPerTourney) + ") h")
                     .c_str(),
                 ("INSERT INTO tourney_hand_player_statistics (id_hand, id_gametype, id_player, id_player_real, "
                  "id_holecard, id_blinds, id_tourney, date_played, id_final_hand, id_final_hand_lo, holecard_1, "
                  "holecard_2, holecard_3, holecard_4, id_suits, \"position\", cnt_players, amt_won) SELECT h, 1, 1, "
                  "1, h % 169, 1, (h - 1) / 20 + 1, timestamp '2024-01-01' + h * interval '1 minute', 0, 0, 0, 0, 0, "
                  "0, 0, h % 9, 9, h % 7 - 3 FROM generate_series(1, " + std::to_string(kTourneys * kHandsPerTourney) +
                  ") h")
                     .c_str()}))
            return w;
        wxString error;
        SmartPointer<Connection> connection =
            ConnectionManager::inst()->getConnectionWait("TourneyResultsBench", error, "TourneyResultsBench", true);
        if (!connection)
        {
            w->failure = "no connection: " + error.utf8_string();
            return w;
        }
        // Loaded after the inserts, so that the lookups can see the rows just added. The
        // connection is then let go before a list is opened.
        LookupManager::sm_inst.load(connection);
        connection.release();
        // Joins the query layer to the player settings: the hook fills in the name and the site
        // through its references and returns whether there is an active player.
        QueryHooks::setActivePlayer([](wxString& name, int& siteId) {
            return Player::inst()->getActivePlayer(&name, &siteId, false, true);
        });
        // The hands list asks for the hero; the tournament list is opened for all
        // tournaments without the active player's condition.
        Player::inst()->setActivePlayer("Player 1", 100);
        GuiOptions::setBoolean("TourneyResults", "ActivePlayer", false);
        // The loop is never run as a main loop. Making it the active one is what lets turn() find
        // it through GetActive().
        wxEventLoopBase::SetActive(&w->loop);
        return w;
    }();
    return s;
}

// One round of the event loop without blocking: Dispatch() is called only while something is
// pending. Events posted within the program come next, then idle handling. With no active loop
// only the last two steps run.
void turn()
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    while (loop && loop->Pending())
        loop->Dispatch();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

// Turns the event loop until done() holds or the limit has passed, and returns what done() says at
// the end. A condition that already holds returns at once without a turn. A condition that is
// never true makes this a plain wait in which timers and events still run.
bool turnUntil(const std::function<bool()>& done, int limitMs = 30000)
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(limitMs);
    while (!done() && Clock::now() < end)
    {
        turn();
        // Keeps the wait from taking a whole processor. It also sets how finely the benchmarks can
        // time, as a finished load is noticed only after the sleep.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return done();
}

// Stricter than ended(): it also asks for data, so a list that loaded empty is never idle and a
// wait on it runs to its limit.
bool idle(vnQueryCtrlBase* c)
{
    return c->hasData() && c->isLoaded() && !c->isLoadPending() && !c->isRetrievePending();
}

// A list whose load has run to its end (an empty list included).
bool ended(vnQueryCtrlBase* c)
{
    return c->isLoaded() && !c->isLoadPending() && !c->isRetrievePending();
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// From the editor's construction (for all tournaments) to the first rows of its list.
void TourneyResultsFirstRows(benchmark::State& state)
{
    Setup* s = setup();
    if (!s->failure.empty())
    {
        state.SkipWithError(s->failure.c_str());
        return;
    }
    int rows = 0;
    for (auto _ : state)
    {
        // The clock starts before the constructor, so building and showing the editor is part of
        // the figure.
        const Clock::time_point start = Clock::now();
        auto* dialog = new wdTourneyResults(Array<int>(), false);
        dialog->Show();
        const bool loaded = turnUntil([&] { return dialog->tourneyGrid->grid->getRowCount() > 0; });
        // Taken as soon as one row is there. The wait for the rest of the list comes after it and
        // is not counted.
        state.SetIterationTime(msSince(start) / 1000.0);
        rows = dialog->tourneyGrid->grid->getRowCount();
        // Lets the load finish before the editor goes, so that it does not run on into the next
        // iteration's time.
        turnUntil([&] { return idle(dialog->tourneyGrid); });
        rows = dialog->tourneyGrid->grid->getRowCount();
        dialog->Destroy();
        turnUntil([] { return false; }, 20);
        if (!loaded)
        {
            state.SkipWithError(("no rows: " + dialog->tourneyGrid->getEmptyText().utf8_string()).c_str());
            break;
        }
    }
    state.counters["rows"] = rows;
}
BENCHMARK(TourneyResultsFirstRows)->Name("TourneyResults/FirstRowsOf10kTournaments")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// From selecting a tournament's row to its list on the lower bar's page loaded: the results
// (argument 0, the page the editor opens with) or the hero's hands (1). The list of the
// page that is not shown loads when it is brought up.
void TourneyResultsSelect(benchmark::State& state)
{
    Setup* s = setup();
    if (!s->failure.empty())
    {
        state.SkipWithError(s->failure.c_str());
        return;
    }
    auto* dialog = new wdTourneyResults(Array<int>(), false);
    dialog->Show();
    vnReportCtrl* grid = dialog->tourneyGrid->grid;
    // The whole list must be there first: the rows picked below range over all of it, and a load
    // still running would disturb the timing.
    if (!turnUntil([&] { return idle(dialog->tourneyGrid) && grid->getRowCount() >= kTourneys; }, 60000))
    {
        state.SkipWithError("the list did not load");
        dialog->Destroy();
        return;
    }
    const bool hands = state.range(0) != 0;
    if (hands)
        dialog->lowerBar->selectPageByTitle("Hands", true);
    // Turns the loop for 200 ms, one period of the lists' timers, so that work set off by opening
    // the page can begin before the wait below asks whether it has ended.
    turnUntil([&] { return false; }, 200);
    vnQueryCtrlBase* shown = hands ? static_cast<vnQueryCtrlBase*>(dialog->handsGrid) : dialog->resultsGrid;
    vnReportCtrl* shownGrid = hands ? dialog->handsGrid->grid : dialog->resultsGrid->grid;
    const int wanted = hands ? kHandsPerTourney : kPlayersPerTourney;
    // The answer is not checked here. A list that is still not loaded shows up in the first timed
    // iteration, which then reports the error.
    turnUntil([&] { return ended(shown); }, 5000);
    int row = 1;
    int players = 0;
    for (auto _ : state)
    {
        // Jumps far through the list so that a new tournament is selected each time. With 10,000
        // rows the picks are 998, 1995 and so on up to 9971, then 968 after the wrap, and no row
        // comes twice in 20 iterations.
        row = (row + 997) % grid->getRowCount();
        const Clock::time_point start = Clock::now();
        grid->setActiveRow(row);
        // On the results page the row count alone would not do, since the tournament selected
        // before also has ten rows. The first column of the first result must therefore match the
        // selected row's.
        const bool loaded = turnUntil([&] {
            return ended(shown) && shownGrid->getRowCount() == wanted &&
                   (hands || shownGrid->getSortDataIndex(0, 0) == grid->getSortDataIndex(row, 0));
        });
        state.SetIterationTime(msSince(start) / 1000.0);
        players = shownGrid->getRowCount();
        if (!loaded)
        {
            const std::string why = "the list did not load: " + shown->getEmptyText().utf8_string() +
                                    " rows " + std::to_string(shownGrid->getRowCount());
            state.SkipWithError(why.c_str());
            break;
        }
    }
    state.counters["rows"] = players;
    dialog->Destroy();
    // Destroying a top-level window only marks it for deletion, which happens in idle time.
    // Turning the loop for 20 ms gives that a chance before the next run builds its own editor.
    turnUntil([] { return false; }, 20);
}
// The two arguments make two runs of the function, each with its own editor: 0 waits for ten
// results, 1 for twenty hands.
BENCHMARK(TourneyResultsSelect)
    ->Name("TourneyResults/SelectTournament")
    ->ArgName("hands")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
} // namespace
