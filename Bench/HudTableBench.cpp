// The HUD table controller under the test display (DISPLAY) and the test server (the
// VN_TEST_PG* settings the test command exports).
//   HudTableRound: one round of the controller with 12 open tables that have their
//     windows and no new hands: the database check, the window check of every table and
//     the table list. The windows are plain X11 windows of a second X client; the tables
//     come from hands handed over as automatic import hands them over.
//   HudTableWindowList: the window list with 200 top-level windows on the display.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <wx/init.h>

#include "Core/Log.h"
#include "Core/Platform/WindowManager.h"
#include "Core/Settings/ApplicationOptions.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/HudOptions.h"
#include "Core/Settings/Options.h"
#include "Core/ThreadPool.h"
#include "Database/Query/QueryManager.h"
#include "DatabaseBenchServer.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "HandHistory/Input/TableManager.h"
#include "Hud/HudTableManager.h"
#include "Hud/LayoutManager.h"

// Last: it brings Xlib, whose macros would clash with the toolkit's names.
#include "HudBenchSupport.h"

namespace
{
using HudBenchSupport::ClientWindows;
using HudBenchSupport::tempFolder;

// The site of the benchmark's tables: its locator takes the windows titled as the table,
// as a real client's locator matches by title.
constexpr int kSiteId = 97650;

HandHistoryDatabase::hand_info benchHand(const wxString& table)
{
    HandHistoryDatabase::hand_info hand;
    hand.site_id = kSiteId;
    hand.table_name = table;
    hand.table_type = "Cash";
    hand.game = "Holdem";
    hand.hand_number = "1";
    hand.max_seats = 6;
    hand.big_blind = 1;
    for (int seat = 1; seat <= 6; ++seat)
    {
        HandHistoryDatabase::player_info player;
        player.name = wxString::Format("player%d", seat);
        player.seat = seat;
        player.stack = 100;
        hand.players.add(player);
    }
    return hand;
}

// Whether every named table has its window and no hand waits.
bool allFound(HudTableManager& controller, int count)
{
    int found = 0;
    controller.withTables([&](auto& tables, auto&) {
        for (const HudTableManager::table_info& table : tables)
            if (table.m_window.window_number != 0 && !table.m_newHand)
                ++found;
    });
    return found == count;
}

// Stops the controller as the program's exit does. The rounds' statistic queries run on
// the thread pool, whose threads must have ended before the toolkit goes: its clean-up
// would wait for them for ever.
void stopController()
{
    TableManager::shutdown();
    TableManager::setLifecycle(TableManager::Lifecycle());
    QueryManager::inst()->stopAllQueries();
    ThreadPool::sm_inst.shutdown();
}

void HudTableRound(benchmark::State& state)
{
    std::string reason;
    if (!getenv("DISPLAY"))
    {
        state.SkipWithError("no display (run it under the test command's Xvfb)");
        return;
    }
    if (!DatabaseBenchServer::ensureDatabase(reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    wxInitializer toolkit;
    const std::string user = tempFolder("table");
    const std::string app = tempFolder("table");
    Options::setUserDirectory(wxString::FromUTF8(user));
    ApplicationOptions::setLoggingOverride(true);
    logInit(true);
    // No HUD program there: the commands stay in the channel, as with a HUD that lags.
    Options::setAppDirectory(wxString::FromUTF8(app));
    DatabaseBenchServer::setDatabaseEntry("HudBench", DatabaseBenchServer::databaseName());
    Array<wxString> databases;
    databases.add("HudBench");
    HudOptions::databases(databases);
    LayoutManager::inst()->load(false);
    static HudBenchSupport::BenchSite* site = [] {
        auto* made = new HudBenchSupport::BenchSite(kSiteId, "B49", "HudTableBench", "HudTableBench - 6 max - Cash", 6);
        SiteInterfaceManager::sm_inst.addInterface(made);
        return made;
    }();
    (void)site;

    constexpr int tableCount = 12;
    std::vector<std::string> titles;
    for (int i = 0; i < tableCount; ++i)
        titles.push_back("Bench " + std::to_string(getpid()) + " Table " + std::to_string(i));
    ClientWindows client(titles);
    if (!client.ready())
    {
        state.SkipWithError("the window helper did not start");
        return;
    }
    HudTableManager::install();
    TableManager::startup();
    HudTableManager* controller = HudTableManager::inst();
    for (const std::string& title : titles)
        TableManager::processHand(benchHand(wxString::FromUTF8(title)));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!allFound(*controller, tableCount) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!allFound(*controller, tableCount))
    {
        stopController();
        state.SkipWithError(("the tables did not find their windows; see " + user + "/Logs").c_str());
        return;
    }

    for (auto _ : state)
        controller->runRound();
    state.counters["tables"] = tableCount;

    stopController();
}
BENCHMARK(HudTableRound)->Unit(benchmark::kMicrosecond);

void HudTableWindowList(benchmark::State& state)
{
    if (!getenv("DISPLAY"))
    {
        state.SkipWithError("no display (run it under the test command's Xvfb)");
        return;
    }
    std::vector<std::string> titles;
    for (int i = 0; i < 200; ++i)
        titles.push_back("List " + std::to_string(getpid()) + " Window " + std::to_string(i));
    ClientWindows windows(titles);
    if (!windows.ready())
    {
        state.SkipWithError("the window helper did not start");
        return;
    }
    int listed = 0;
    for (auto _ : state)
    {
        const Array<WindowManager::window_detail> list = WindowManager::getWindowList();
        listed = list.getCount();
        benchmark::DoNotOptimize(listed);
    }
    state.counters["windows"] = listed;
}
BENCHMARK(HudTableWindowList)->Unit(benchmark::kMicrosecond);
}
