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

// Xlib last: its macros would clash with the toolkit's names.
#include <X11/Xlib.h>
#include <sys/wait.h>

namespace
{
// Titled top-level windows of 800 x 600 opened by a forked child, a second X client as a
// poker client is; they go when the object goes.
class ChildWindows
{
public:
    explicit ChildWindows(const std::vector<std::string>& titles)
    {
        int ready[2];
        int hold[2];
        if (pipe(ready) != 0 || pipe(hold) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0)
        {
            ::close(ready[0]);
            ::close(hold[1]);
            Display* display = XOpenDisplay(nullptr);
            if (!display)
                _exit(1);
            const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
            const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
            for (const std::string& title : titles)
            {
                const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 800, 600, 0, 0, 0);
                XChangeProperty(display, window, name, utf8, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
                XMapWindow(display, window);
            }
            XSync(display, False);
            const char ok = 1;
            if (write(ready[1], &ok, 1) != 1)
                _exit(1);
            char c = 0;
            while (read(hold[0], &c, 1) > 0)
            {
            }
            XCloseDisplay(display);
            _exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        m_hold = hold[1];
        char c = 0;
        m_ready = m_pid > 0 && read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
    }
    ~ChildWindows()
    {
        if (m_hold >= 0)
            ::close(m_hold);
        if (m_pid > 0)
            waitpid(m_pid, nullptr, 0);
    }
    ChildWindows(const ChildWindows&) = delete;
    ChildWindows& operator=(const ChildWindows&) = delete;
    bool ready() const { return m_ready; }

private:
    pid_t m_pid = -1;
    int m_hold = -1;
    bool m_ready = false;
};

// The site of the benchmark's tables: its locator takes the windows whose titles begin
// with the table name, as a real client's locator matches by title.
class BenchSite : public SiteInterface
{
public:
    static constexpr int kSiteId = 97650;
    int getSiteID() override { return kSiteId; }
    wxString getSiteAbbr() override { return "B49"; }
    wxString getSiteName() override { return "HudTableBench"; }
    SmartPointer<HandHistory> getHandHistory() override { return SmartPointer<HandHistory>(); }
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override { return SmartPointer<HandHistoryFeeder>(); }
    bool autoStartSuggestion() override { return false; }
    wxWindow* getConfiguration(wxWindow*) override { return nullptr; }
    void locateTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                           Array<WindowManager::window_detail>& matched,
                           Array<TableManager::table_detail>& tables) override
    {
        for (WindowManager::window_detail& window : windows)
        {
            if (window.window_title != hand.table_name)
                continue;
            TableManager::table_detail table;
            table.layout_names.add("HudTableBench - 6 max - Cash");
            table.reference_size = wxSize(800, 600);
            table.window_title = window.window_title;
            table.table_type = hand.table_type;
            matched.add(window);
            tables.add(table);
        }
    }
};

std::string tempFolder()
{
    char pattern[] = "/tmp/vnbench-table-XXXXXX";
    const char* made = mkdtemp(pattern);
    return made ? made : "/tmp";
}

HandHistoryDatabase::hand_info benchHand(const wxString& table)
{
    HandHistoryDatabase::hand_info hand;
    hand.site_id = BenchSite::kSiteId;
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
    const std::string user = tempFolder();
    const std::string app = tempFolder();
    Options::setUserDirectory(wxString::FromUTF8(user));
    ApplicationOptions::setLoggingOverride(true);
    logInit(true);
    // No HUD program there: the commands stay in the channel, as with a HUD that lags.
    Options::setAppDirectory(wxString::FromUTF8(app));
    DatabaseOptions::name(0, "HudBench");
    DatabaseOptions::type(0, "postgres");
    DatabaseOptions::postgresDatabase(0, wxString::FromUTF8(DatabaseBenchServer::databaseName()));
    const std::string host = DatabaseBenchServer::env("VN_TEST_PGHOST");
    DatabaseOptions::postgresServer(0, wxString::FromUTF8(host.empty() ? "/tmp" : host));
    DatabaseOptions::postgresPort(0, std::atoi(DatabaseBenchServer::env("VN_TEST_PGPORT").c_str()));
    DatabaseOptions::postgresUser(0, wxString::FromUTF8(DatabaseBenchServer::env("VN_TEST_PGUSER")));
    DatabaseOptions::postgresPassword(0, wxString::FromUTF8(DatabaseBenchServer::env("VN_TEST_PGPASSWORD")));
    Array<wxString> databases;
    databases.add("HudBench");
    HudOptions::databases(databases);
    LayoutManager::inst()->load(false);
    static BenchSite* site = [] {
        auto* made = new BenchSite();
        SiteInterfaceManager::sm_inst.addInterface(made);
        return made;
    }();
    (void)site;

    constexpr int tableCount = 12;
    std::vector<std::string> titles;
    for (int i = 0; i < tableCount; ++i)
        titles.push_back("Bench " + std::to_string(getpid()) + " Table " + std::to_string(i));
    ChildWindows client(titles);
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
    ChildWindows windows(titles);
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
