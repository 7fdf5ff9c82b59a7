// The report framework: the grid report's export (a 50,000-row, 20-column grid written
// to a CSV file), and on the test server's generated hands the population of a grid
// report, a reload that cancels a running population and a stack's drill-down.
#include "BenchToolkit.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <benchmark/benchmark.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/timer.h>

#include "Core/Settings/Options.h"
#include "Core/Signals.h"
#include "Database/ConnectionManager.h"
#include "Database/Query/Query.h"
#include "Database/Stats/StatManager.h"
#include "Players/Player.h"
#include "DatabaseBenchHands.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnReportCtrlData.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Gui/Reports/vnQueryReport.h"
#include "Gui/Reports/vnQueryReportStack.h"

namespace
{
constexpr int kRows = 50000;
constexpr int kColumns = 20;

void ExportCsv(benchmark::State& state)
{
    if (!startToolkit())
    {
        state.SkipWithError("no display");
        return;
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "export bench");
    auto* report = new vnQueryReport(frame, wxID_ANY, "ExportBench");
    for (int c = 0; c < kColumns; ++c)
        report->grid->addColumn(wxString::Format("Column %d", c), "", 60, vnReportCtrl::SORT_TEXT,
                                vnReportCtrl::ALIGN_LEFT, vnReportCtrl::ALIGN_CENTER, false);
    vnReportCtrlData data(kColumns);
    data.setRowCount(kRows, false);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            data.setDataIndex(r, c, c == 1 ? wxString::Format("{CLR:990000}%d.%02d", r, c) : wxString::Format("%d", r * c),
                              wxString(), ".");
    report->grid->setReportData(data);
    const wxString path = wxFileName::CreateTempFileName("vnexport");
    for (auto _ : state)
    {
        wxString error;
        if (!report->exportToFile(path, error))
            state.SkipWithError(error.utf8_string().c_str());
    }
    wxRemoveFile(path);
    frame->Destroy();
    state.counters["rows"] = kRows;
}
BENCHMARK(ExportCsv)->Name("Reports/ExportCsv50kRows20Columns")->Unit(benchmark::kMillisecond);

// ---- Reports on the test server --------------------------------------------------
//
// A grid report of the framework loading a real query of the benchmark database: the
// control's ticks are driven by the loop below every millisecond (in place of its 200 ms
// timer), so the figures hold the work and not the timer's period. A 1 ms timer on the
// frame is the probe of the GUI thread: the longest gap between two of its events is the
// longest the thread was blocked. Every wait is bounded.

using Clock = std::chrono::steady_clock;

// A report that notes whether its population was cancelled and when it began.
class ProbedReport : public vnQueryReport
{
public:
    using vnQueryReport::vnQueryReport;
    void populate(Array<SmartPointer<Query>> queries) override
    {
        started.store(Clock::now().time_since_epoch().count());
        vnQueryReport::populate(queries);
        finished.store(Clock::now().time_since_epoch().count());
        if (shouldCancelPopulate())
            ++cancelled;
    }
    std::atomic<Clock::rep> started{0};
    std::atomic<Clock::rep> finished{0};
    std::atomic<int> cancelled{0};
};

// Notes the report's next end of a load (sigLoaded) and clears its population's start.
struct LoadWatch
{
    explicit LoadWatch(ProbedReport* report)
    {
        report->started = 0;
        Signal_1<vnQueryCtrlBase*>& signal = report->sigLoaded;
        slots.addSlot(
            signal.connect(new Slot_1_MemFunc<LoadWatch, vnQueryCtrlBase*>(&signal, this, &LoadWatch::loadedOne)));
    }
    ~LoadWatch() { slots.disconnectAll(); }
    LoadWatch(const LoadWatch&) = delete;
    LoadWatch& operator=(const LoadWatch&) = delete;
    void loadedOne(vnQueryCtrlBase*) { loaded = true; }

    bool loaded = false;
    SlotContainer slots;
};

struct ServerWindow
{
    wxEventLoop loop;
    wxFrame* frame = nullptr;
    std::unique_ptr<GuiExecutorReceiver> receiver;
    std::unique_ptr<wxTimer> probe;
    Clock::time_point lastProbe;
    double longestGapMs = 0;
    std::string failure;
};

ServerWindow* serverWindow()
{
    static ServerWindow* window = []() -> ServerWindow* {
        if (!startToolkit())
        {
            auto* w = new ServerWindow;
            w->failure = "no display";
            return w;
        }
        auto* w = new ServerWindow;
        char folder[] = "/tmp/vnbench-reports-XXXXXX";
        if (!mkdtemp(folder))
        {
            w->failure = "no temporary folder";
            return w;
        }
        Options::setUserDirectory(folder);
        Options::setAppDirectory(DatabaseBenchServer::buildFolder());
        if (!DatabaseBenchHands::storedHands(w->failure))
            return w;
        Query::installHooks();
        DatabaseBenchServer::setDatabaseEntry("ReportsBench", DatabaseBenchServer::databaseName());
        ConnectionManager::inst()->setActiveDatabaseName("ReportsBench");
        // The cancel benchmark's report is larger than the default limit.
        Query::sm_globalRowLimit = 200000;
        wxEventLoopBase::SetActive(&w->loop);
        w->frame = new wxFrame(nullptr, wxID_ANY, "reports", wxPoint(0, 0), wxSize(1000, 600));
        w->frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        w->receiver = std::make_unique<GuiExecutorReceiver>(w->frame);
        w->receiver->setReady();
        w->probe = std::make_unique<wxTimer>(w->frame);
        w->frame->Bind(wxEVT_TIMER, [w](wxTimerEvent&) {
            const Clock::time_point now = Clock::now();
            w->longestGapMs = std::max(w->longestGapMs, std::chrono::duration<double, std::milli>(now - w->lastProbe).count());
            w->lastProbe = now;
        });
        w->frame->Show();
        return w;
    }();
    return window;
}

// One turn of the GUI thread: pending events, idle handlers, then the control's tick.
void turn(vnQueryCtrlBase* control)
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    while (loop && loop->Pending())
        loop->Dispatch();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    if (control)
        control->refreshTick();
}

// Turns until the condition holds or the time is up.
bool turnUntil(vnQueryCtrlBase* control, const std::function<bool()>& done, int limitMs = 20000)
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(limitMs);
    while (!done() && Clock::now() < end)
    {
        turn(control);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return done();
}

// A query definition of 20 display columns (ten counts, ten one-decimal percentages)
// computed by the server from the integer `value` of each row of `from`.
wxString twentyColumnQuery(const wxString& id, const wxString& value, const wxString& from)
{
    wxString selects;
    wxString columns;
    wxString sql = "SELECT ";
    for (int i = 0; i < 10; ++i)
    {
        sql += wxString::Format("%s%s %% %d + 1 AS a%d, (%s %% %d) * 1.5::float8 AS b%d", i ? ", " : "", value,
                                i + 7, i, value, i + 3, i);
        selects += wxString::Format("<select name='a%d' type='int'/><select name='b%d' type='float'/>", i, i);
        columns += wxString::Format("<column title='P%d' value='b%d / a%d * 100' format='/%%.1f'/>"
                                    "<column title='V%d' value='a%d' format='/%%.0f'/>",
                                    i, i, i, i, i);
    }
    sql += " " + from;
    return "<query id='" + id + "'><sql><raw><![CDATA[" + sql + "]]></raw>" + selects + "</sql><display>" + columns +
           "</display></query>";
}

// `rows` rows of the server's own series.
wxString seriesQuery(const wxString& id, int rows)
{
    return twentyColumnQuery(id, "g", wxString::Format("FROM generate_series(1, %d) g WHERE 1=1", rows));
}

ProbedReport* placeReport(ServerWindow& w, const wxString& name)
{
    auto* report = new ProbedReport(w.frame, wxID_ANY, name);
    // The queries list every player: no active player is asked for.
    report->disableActivePlayer(true);
    report->driveTicks(true);
    w.frame->GetSizer()->Add(report, 1, wxEXPAND);
    w.frame->Layout();
    turnUntil(nullptr, [] { return false; }, 50);
    return report;
}

void removeReport(ServerWindow& w, vnQueryCtrlBase* report)
{
    w.frame->GetSizer()->Detach(report);
    report->Destroy();
    turnUntil(nullptr, [] { return false; }, 20);
}

// From the query's completion to the grid holding the rows: the pool's population and the
// hand-over on the GUI thread, with the longest block of the GUI thread meanwhile. With
// the argument 1 the control's own 200 ms timer ticks, as in the program, so the figure
// holds the ticks' wait as well.
void ReportPopulation(benchmark::State& state)
{
    ServerWindow* w = serverWindow();
    if (!w->failure.empty())
    {
        state.SkipWithError(w->failure.c_str());
        return;
    }
    constexpr int kPopulationRows = 10000;
    const bool ownTimer = state.range(0) != 0;
    ProbedReport* report = placeReport(*w, "PopulationBench");
    report->driveTicks(!ownTimer);
    vnQueryCtrlBase* ticked = ownTimer ? nullptr : report;
    wxString error;
    report->setQuery(seriesQuery("population", kPopulationRows), error, false);
    double longest = 0;
    double query = 0;
    double populateMs = 0;
    double handOverMs = 0;
    int rounds = 0;
    for (auto _ : state)
    {
        LoadWatch watch(report);
        const Clock::time_point start = Clock::now();
        if (!report->load(Array<wxString>(), error, false, true))
        {
            state.SkipWithError(error.utf8_string().c_str());
            break;
        }
        if (!turnUntil(ticked, [&] { return report->started.load() != 0; }))
        {
            state.SkipWithError("the query did not complete within 20 s");
            break;
        }
        const Clock::time_point populating{Clock::duration(report->started.load())};
        query = std::chrono::duration<double, std::milli>(populating - start).count();
        w->longestGapMs = 0;
        w->lastProbe = Clock::now();
        w->probe->Start(1);
        const bool done = turnUntil(ticked, [&] { return watch.loaded; });
        w->probe->Stop();
        const Clock::time_point end = Clock::now();
                if (!done || report->grid->getRowCount() != kPopulationRows)
        {
            state.SkipWithError("the grid did not get its rows within 20 s");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - populating).count());
        longest = std::max(longest, w->longestGapMs);
        const Clock::time_point populated{Clock::duration(report->finished.load())};
        populateMs += std::chrono::duration<double, std::milli>(populated - populating).count();
        handOverMs += std::chrono::duration<double, std::milli>(end - populated).count();
        ++rounds;
    }
    // The pool thread's part (the rows read and their cells made) and the rest: the
    // tick that notices the end and the hand-over of the rows to the grid.
    state.counters["populate_ms"] = rounds ? populateMs / rounds : 0;
    state.counters["hand_over_ms"] = rounds ? handOverMs / rounds : 0;
    state.counters["rows"] = report->grid->getRowCount();
    state.counters["columns"] = report->grid->getColumnCount();
    state.counters["query_ms"] = query;
    state.counters["gui_longest_block_ms"] = longest;
    removeReport(*w, report);
}
BENCHMARK(ReportPopulation)
    ->Name("Reports/Population10kRows20Columns")
    ->ArgName("own_timer")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// A reload while a 200,000-row population runs: from the reload to the end of the
// cancelled population, the GUI thread being free again, then the reload's own load
// runs to its end (bounded) before the next round.
void ReportCancelPopulation(benchmark::State& state)
{
    ServerWindow* w = serverWindow();
    if (!w->failure.empty())
    {
        state.SkipWithError(w->failure.c_str());
        return;
    }
    constexpr int kRows = 200000;
    ProbedReport* report = placeReport(*w, "CancelBench");
    wxString error;
    report->setQuery(seriesQuery("cancel", kRows), error, false);
    double longest = 0;
    int cancelled = 0;
    for (auto _ : state)
    {
        report->started = 0;
        const int before = report->cancelled.load();
        if (!report->load(Array<wxString>(), error, false, true) ||
            !turnUntil(report, [&] { return report->started.load() != 0; }))
        {
            state.SkipWithError("the population did not start within 20 s");
            break;
        }
        // Well inside the population (which takes far longer than this).
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        if (!report->isPopulating())
        {
            state.SkipWithError("the population ended before the reload");
            break;
        }
        w->longestGapMs = 0;
        w->lastProbe = Clock::now();
        w->probe->Start(1);
        const Clock::time_point start = Clock::now();
        report->started = 0;
        report->reload(error, false, true);
        const bool ended = turnUntil(report, [&] { return report->cancelled.load() > before && !report->isLoadPending(); });
        const Clock::time_point end = Clock::now();
        w->probe->Stop();
        if (!ended)
        {
            state.SkipWithError("the population was not cancelled within 20 s");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        longest = std::max(longest, w->longestGapMs);
        ++cancelled;
        // The reload's population is left to end before the next round.
        state.PauseTiming();
        const bool settled = turnUntil(report, [&] { return report->isLoaded(); }, 60000);
        state.ResumeTiming();
        if (!settled)
        {
            state.SkipWithError("the reload did not end within 60 s");
            break;
        }
    }
    state.counters["cancelled"] = cancelled;
    state.counters["gui_longest_block_ms"] = longest;
    removeReport(*w, report);
}
BENCHMARK(ReportCancelPopulation)
    ->Name("Reports/ReloadCancelsPopulation")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The drill-down of a two-level stack: the root lists the 500 players, a double click on
// its first row opens the next level, the 200 hands of a player in 20 columns; timed from
// the double click's event to the next level's grid holding its rows. With the argument 1
// the reports' own 200 ms timers tick, as in the program.
void StackDrillDown(benchmark::State& state)
{
    ServerWindow* w = serverWindow();
    if (!w->failure.empty())
    {
        state.SkipWithError(w->failure.c_str());
        return;
    }
    const bool ownTimer = state.range(0) != 0;
    auto* stack = new vnQueryReportStack(w->frame, wxID_ANY, "DrillBench");
    auto* players = new ProbedReport(stack, wxID_ANY, "DrillPlayers");
    auto* hands = new ProbedReport(stack, wxID_ANY, "DrillHands");
    wxString error;
    players->setQuery(twentyColumnQuery("drill_players", "player.id_player", "FROM player WHERE 1=1"), error, false);
    hands->setQuery(twentyColumnQuery("drill_hands", "s.id_hand",
                                      "FROM cash_hand_player_statistics s WHERE s.id_player = 1"),
                    error, false);
    for (ProbedReport* report : {players, hands})
    {
        report->disableActivePlayer(true);
        report->driveTicks(!ownTimer);
    }
    stack->addReport("Players", players, nullptr, nullptr);
    stack->addReport("Hands", hands, nullptr, nullptr);
    w->frame->GetSizer()->Add(stack, 1, wxEXPAND);
    w->frame->Layout();
    // Ticks the shown level when the caller drives them.
    auto shown = [&]() -> vnQueryCtrlBase* {
        if (ownTimer)
            return nullptr;
        vnQueryReport* active = stack->getActiveReport();
        return active ? static_cast<vnQueryCtrlBase*>(active) : players;
    };
    auto turnStackUntil = [&](const std::function<bool()>& done) {
        const Clock::time_point end = Clock::now() + std::chrono::seconds(20);
        while (!done() && Clock::now() < end)
        {
            turn(shown());
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
    };
    int rows = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        stack->backToRoot();
        stack->filterReset();
        const bool rootShown = turnStackUntil([&] { return players->isLoaded() && players->grid->getRowCount() > 0; });
        if (!rootShown)
        {
            state.SkipWithError("the root level did not show its rows within 20 s");
            break;
        }
        hands->clear();
        players->grid->setActiveRow(0, false, false, false);
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, players->grid->GetId());
        activated.SetEventObject(players->grid);
        stack->rptActivated(activated);
        const bool shownRows = turnStackUntil([&] {
            return stack->getActiveReport() == hands && hands->isLoaded() && !hands->isLoadPending() &&
                   !hands->isRetrievePending() && hands->grid->getRowCount() > 0;
        });
        const Clock::time_point end = Clock::now();
        if (!shownRows)
        {
            state.SkipWithError("the next level did not show its rows within 20 s");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        rows = hands->grid->getRowCount();
    }
    state.counters["rows"] = rows;
    w->frame->GetSizer()->Detach(stack);
    stack->Destroy();
    turnUntil(nullptr, [] { return false; }, 20);
}
BENCHMARK(StackDrillDown)
    ->Name("Reports/StackDrillDownToRows")
    ->ArgName("own_timer")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The shipped statistic catalogue, loaded as the program loads it, with its cache made and
// filled from the generated hands; "Player 1" of the generated hands is the active player.
bool shippedCatalogue(std::string& failure)
{
    static const std::string made = [] {
        StatManager::inst()->loadStats();
        wxString error;
        SmartPointer<Connection> connection =
            ConnectionManager::inst()->getConnectionWait("ReportsBench", error, "GuiReportsBench", true);
        if (!connection)
            return "no connection: " + error.utf8_string();
        if (!StatManager::inst()->cacheCreate(connection, error, true, false) ||
            !StatManager::inst()->cacheRebuild(connection, error, false))
            return "the statistics cache was not made: " + error.utf8_string();
        connection.release();
        Player::inst()->setActivePlayer("Player 1", 100);
        return std::string();
    }();
    failure = made;
    return made.empty();
}

// A report of the Results pages over the 100,000 generated hands, from load to the grid's
// first rows; split into the query (to the population's start) and the population
// with the hand-over to the grid.
void ResultsSummary(benchmark::State& state, const wxString& definition)
{
    ServerWindow* w = serverWindow();
    std::string failure = w->failure;
    if (!failure.empty() || !shippedCatalogue(failure))
    {
        state.SkipWithError(failure.c_str());
        return;
    }
    ProbedReport* report = placeReport(*w, "SummaryBench");
    // Both definitions are bound to the active player.
    report->disableActivePlayer(false);
    wxString error;
    report->setQuery(definition, error, false);
    double queryMs = 0;
    double populationMs = 0;
    int iterations = 0;
    for (auto _ : state)
    {
        LoadWatch watch(report);
        const Clock::time_point start = Clock::now();
        if (!report->load(Array<wxString>(), error, false, true))
        {
            state.SkipWithError(error.utf8_string().c_str());
            break;
        }
        const bool done = turnUntil(report, [&] { return watch.loaded; }, 60000);
        const Clock::time_point end = Clock::now();
                if (!done || report->started.load() == 0 || report->grid->getRowCount() == 0)
        {
            const wxString text = report->getEmptyText();
            state.SkipWithError(("no rows within 60 s: " + text.utf8_string()).c_str());
            break;
        }
        const Clock::time_point populating{Clock::duration(report->started.load())};
        queryMs += std::chrono::duration<double, std::milli>(populating - start).count();
        populationMs += std::chrono::duration<double, std::milli>(end - populating).count();
        ++iterations;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    if (iterations)
    {
        state.counters["query_ms"] = queryMs / iterations;
        state.counters["population_ms"] = populationMs / iterations;
    }
    state.counters["rows"] = report->grid->getRowCount();
    state.counters["hands"] = DatabaseBenchHands::kHands;
    removeReport(*w, report);
}

void PlayerSummary(benchmark::State& state)
{
    ResultsSummary(state, "Cash Player/Results-Player-Summary");
}
BENCHMARK(PlayerSummary)->Name("Reports/PlayerSummary100kHands")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void SiteSummary(benchmark::State& state)
{
    ResultsSummary(state, "Cash Player/Results-Site-Summary");
}
BENCHMARK(SiteSummary)->Name("Reports/SiteSummary100kHands")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
