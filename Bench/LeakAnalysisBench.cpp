// The Gapscope analysis and the luck curve over 100,000 cash hands of one active player
// (added to the generated benchmark database), and the loading of the shipped leak rules
// by their two routes.
//
//   LeakAnalysis/RunAnalysis100kHands: "Run Analysis!" to the last bar, all pages chained,
//     on the framework's own 200 ms ticks (as in the program; arg 0) and on ticks driven
//     as fast as the loop turns (arg 1, the queries' and populations' own cost).
//   LeakAnalysis/RulesFromCompiledFile, LeakAnalysis/RulesFromXml: readLeakInfo with a
//     current compiled file, and with none (the XML read and the file written).
//   LeakAnalysis/LuckCurve100kHands: the luck control's load, query and population.
#include "BenchToolkit.h"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <benchmark/benchmark.h>
#include <wx/evtloop.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Database/Query/Query.h"
#include "Database/Stats/StatManager.h"
#include "DatabaseBenchHands.h"
#include "Gui/Controls/Charts/vnBellCurveGraph.h"
#include "Players/Player.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Gui/Reports/rptCashLeaksAnalysis.h"
#include "Gui/Reports/vnQueryBellCurveGraph.h"
#include "Gui/Reports/vnQueryLeaks.h"
#include "ReportBenchWindow.h"

namespace
{
using namespace ReportBench;
// Two of the benchmarks need a database and a window, which window() builds once and both share;
// the two that load rules need only folders. Nothing here blocks on a result: the code starts the
// work, then turnUntil turns the event loop until a condition holds, calling a tick function on
// the way. A setup that fails leaves its reason in the window's failure text, which must be
// checked before the report is used.
constexpr int kHeroHands = 100000;

// The report stays null when the setup fails before creating it.
struct Window : ReportBench::Window
{
    rptCashLeaksAnalysis* report = nullptr;
};

// 100,000 hands of "Hero" at a fixed-limit table of big blind 10 (high stakes, full ring
// by its name), with draws on the flop and turn, and their summary rows.
bool storeHeroHands(std::string& failure)
{
    PGconn* conn = PQconnectdb(DatabaseBenchServer::conninfo(DatabaseBenchServer::databaseName()).c_str());
    const std::string n = std::to_string(kHeroHands);
    // The chain stops at the first statement that fails. All three tables use the id 1000000 + g,
    // so their rows belong to the same hands. The periods are chosen to fit together: g = 45 is a
    // multiple of 9 and of 45, so a flush on the turn always had its draw on the flop, and g = 65
    // likewise has the turn draw before the river flush. Winnings run from -10 to 10. ANALYZE
    // comes last, to give the planner statistics on the new rows.
    const bool ok =
        PQstatus(conn) == CONNECTION_OK &&
        DatabaseBenchServer::run(conn,
                                 "INSERT INTO player (id_player, id_site, player_name, player_name_search) VALUES "
                                 "(9001, 100, 'Hero', 'hero')",
                                 failure) &&
        DatabaseBenchServer::run(
            conn,
            "INSERT INTO cash_hand_player_statistics (id_hand, id_gametype, id_player, id_player_real, id_holecard, "
            "id_limit, id_session, date_played, \"position\", cnt_players, flg_vpip, flg_p_first_raise, cnt_p_raise, "
            "amt_won, amt_bet_p, flg_f_saw, flg_t_saw, flg_r_saw, flg_showdown, flg_won_hand, id_final_hand, "
            "id_final_hand_lo, holecard_1, holecard_2, holecard_3, holecard_4, id_suits) "
            "SELECT 1000000 + g, 1, 9001, 9001, g % 169, 10, 90000 + g / 500, timestamp '2026-01-01' + g * interval "
            "'1 minute', g % 6, 6, g % 4 = 0, g % 7 = 0, g % 3, (g % 21) - 10, g % 5, g % 3 = 0, g % 5 = 0, "
            "g % 8 = 0, g % 9 = 0, g % 11 = 0, 0, 0, 0, 0, 0, 0, 0 FROM generate_series(1, " + n + ") g",
            failure) &&
        DatabaseBenchServer::run(
            conn,
            "INSERT INTO cash_hand_player_combinations (id_hand, id_gametype, id_player, flg_f_flush_draw, "
            "flg_t_flush, flg_t_flush_draw, flg_r_flush, flg_f_straight_draw, flg_t_straight, flg_f_threeoak, "
            "id_f_hand_strength) SELECT 1000000 + g, 1, 9001, g % 9 = 0, g % 45 = 0, g % 13 = 0, g % 65 = 0, "
            "g % 10 = 0, g % 60 = 0, g % 97 = 0, 4 FROM generate_series(1, " + n + ") g",
            failure) &&
        DatabaseBenchServer::run(
            conn,
            "INSERT INTO cash_hand_summary (id_hand, id_gametype, id_site, id_limit, id_table, hand_no, date_played, "
            "date_imported, cnt_players, button) SELECT 1000000 + g, 1, 100, 10, 9000 + g / 50, 'H' || g, "
            "timestamp '2026-01-01' + g * interval '1 minute', timestamp '2026-06-01', 6, g % 6 "
            "FROM generate_series(1, " + n + ") g",
            failure) &&
        DatabaseBenchServer::run(conn, "ANALYZE", failure);
    // Without a connection no statement ran to set a reason, and an empty one would pass for
    // success. The text belongs to the connection, so it is copied before PQfinish.
    if (PQstatus(conn) != CONNECTION_OK)
        failure = PQerrorMessage(conn);
    PQfinish(conn);
    return ok;
}

Window* window()
{
    // Built on the first call and never freed. A failed window is returned as well, so that each
    // benchmark using it can skip with the same reason.
    static Window* w = []() {
        auto* w = new Window;
        if (!DatabaseBenchHands::startReportBench("leaks", w->failure) || !storeHeroHands(w->failure))
            return w;
        Query::installHooks();
        StatManager::inst()->loadStats();
        DatabaseBenchServer::setDatabaseEntry("LeakAnalysisBench", DatabaseBenchServer::databaseName());
        ConnectionManager::inst()->setActiveDatabaseName("LeakAnalysisBench");
        // Name and site match the player row that storeHeroHands inserted.
        Player::inst()->setActivePlayer("Hero", 100);
        w->open("leaks", wxSize(1200, 800));
        w->report = new rptCashLeaksAnalysis(w->frame, -1);
        w->report->createReports();
        w->frame->GetSizer()->Add(w->report, 1, wxEXPAND);
        w->frame->Layout();
        w->frame->Show();
        // Holdem, High Stakes, Full, Fixed Limit.
        w->report->getStakesChoice()->SetSelection(1);
        w->report->getTableSizeChoice()->SetSelection(0);
        w->report->getBetTypeChoice()->SetSelection(1);
        // Setting a selection from code sends no event in wxWidgets, so the profile is loaded
        // explicitly.
        w->report->loadLeakProfile();
        // The condition is never true, so this simply turns the loop until the limit ends it,
        // letting pending events through.
        turnUntil([] { return false; }, nullptr, 200);
        // Also guards RunAnalysis, which reads the first control without checking that there is
        // one.
        if (w->report->getLeakControls().isEmpty())
            w->failure = "no rules for the combination";
        return w;
    }();
    return w;
}

void RunAnalysis(benchmark::State& state)
{
    Window* w = window();
    if (!w->failure.empty())
    {
        state.SkipWithError(w->failure.c_str());
        return;
    }
    const bool driven = state.range(0) == 1;
    Array<vnQueryLeaks*> controls;
    for (const Array<vnQueryLeaks*>& page : w->report->getLeakControls())
        for (vnQueryLeaks* control : page)
        {
            // Set both ways, since the controls are shared by the two arguments and keep the mode
            // of the run before.
            control->driveTicks(driven);
            controls.add(control);
        }
    const auto tick = [&] {
        if (driven)
            for (vnQueryLeaks* control : controls)
                control->refreshTick();
    };
    int hands = 0;
    for (auto _ : state)
    {
        // A made-up button event takes the same route through the report's handlers as a user's
        // click.
        wxCommandEvent click(wxEVT_BUTTON, rptCashLeaksAnalysis::ID_RUN);
        w->report->GetEventHandler()->ProcessEvent(click);
        if (!turnUntil([&] { return !w->report->isRunning(); }, tick))
        {
            state.SkipWithError("the analysis did not end");
            // Leaves the loop but still reaches the counters below, which then show the last
            // completed run, or 0.
            break;
        }
        hands = controls[0]->m_handCount;
    }
    state.counters["controls"] = controls.getCount();
    state.counters["hands"] = hands;
}
// Wall time, because much of a run is spent waiting for ticks and the database server, which this
// process's CPU time would miss.
BENCHMARK(RunAnalysis)->Name("LeakAnalysis/RunAnalysis100kHands")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
    ->Iterations(3)->UseRealTime();

// The rules need only the folders: the shipped data folder and a user folder of their own.
bool rulesFolders()
{
    // One folder serves both rule benchmarks; a failure is remembered and not tried again.
    static const bool ready = [] {
        char folder[] = "/tmp/vnbench-leakrules-XXXXXX";
        if (!mkdtemp(folder))
            return false;
        Options::setUserDirectory(folder);
        Options::setAppDirectory(DatabaseBenchServer::buildFolder());
        return true;
    }();
    return ready;
}

void RulesFromCompiledFile(benchmark::State& state)
{
    if (!rulesFolders())
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    rptCashLeaksAnalysisRules warm;
    // An untimed first read makes sure the compiled file exists, so that even the first timed read
    // finds it.
    warm.readLeakInfo(nullptr);
    int profiles = 0;
    for (auto _ : state)
    {
        // A new object each time, so nothing read earlier is reused; its construction and
        // destruction are timed too.
        rptCashLeaksAnalysisRules rules;
        rules.readLeakInfo(nullptr);
        profiles = rules.m_profiles.getCount();
    }
    state.counters["rule_sets"] = profiles;
}
BENCHMARK(RulesFromCompiledFile)->Name("LeakAnalysis/RulesFromCompiledFile")->Unit(benchmark::kMillisecond);

void RulesFromXml(benchmark::State& state)
{
    if (!rulesFolders())
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    int profiles = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // The read below writes the file again, so it has to be removed before every iteration,
        // off the clock.
        wxRemoveFile(rptCashLeaksAnalysisRules::cachePath());
        state.ResumeTiming();
        rptCashLeaksAnalysisRules rules;
        rules.readLeakInfo(nullptr);
        profiles = rules.m_profiles.getCount();
    }
    state.counters["rule_sets"] = profiles;
}
BENCHMARK(RulesFromXml)->Name("LeakAnalysis/RulesFromXml")->Unit(benchmark::kMillisecond);

void LuckCurve(benchmark::State& state)
{
    Window* w = window();
    if (!w->failure.empty())
    {
        state.SkipWithError(w->failure.c_str());
        return;
    }
    auto* control = new vnQueryBellCurveGraph(w->frame, -1, "BellCurveGraph", "Cash");
    control->showFlushes(true);
    control->showStraights(true);
    control->showSets(true);
    control->createQuery();
    // The control's ticks come from the refreshTick call in the wait below, so the figure leaves
    // out the timer's pauses.
    control->driveTicks(true);
    control->loadWhenHidden(true);
    int points = 0;
    for (auto _ : state)
    {
        wxString error;
        control->load(Array<wxString>(), error, false, true);
        if (!turnUntil([&] { return control->isLoaded() && control->hasData(); }, [&] { control->refreshTick(); }))
        {
            state.SkipWithError("the luck curve did not load");
            break;
        }
        points = control->getData() ? control->getData()->getCount() : 0;
        // Empties the control so that the next iteration's wait cannot be met by the data of this
        // one.
        control->clear();
    }
    state.counters["points"] = points;
    // Windows are destroyed through wxWidgets, not with delete; the shared frame lives on.
    control->Destroy();
}
BENCHMARK(LuckCurve)->Name("LeakAnalysis/LuckCurve100kHands")->Unit(benchmark::kMillisecond)->Iterations(5)
    ->UseRealTime();
} // namespace
