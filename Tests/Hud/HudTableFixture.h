#pragma once

// The HUD table controller as the program runs it: installed below the HUD, started
// through TableManager::startup, with the peer program standing in for VelvaneHud4
// (recording every command it receives), the suite's database on the test server as the
// HUD's database, a registered test site whose locator matches windows by title, and
// poker tables opened as windows of the titled-windows helper, a second X client.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>

#include "Core/CoreHooks.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/HudOptions.h"
#include "Core/Settings/Options.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "HandHistory/Input/TableManager.h"
#include "HudPeerProcess.h"
#include "Hud/HudManager.h"
#include "Hud/HudTableManager.h"
#include "Hud/LayoutManager.h"
#include "Support/ExecutorPump.h"
#include "Support/LoggedUserFolder.h"
#include "Support/PgFixture.h"
#include "Support/TitledWindowsProcess.h"

namespace HudTable
{
// How the test site describes the windows its locator matches.
struct SiteLayout
{
    Array<wxPoint> centres;
    int preferredSeat = 0;
    bool verify = false;
};

// A site whose locator takes every listed window whose title begins with the hand's
// table name (the limit text is remembered as the locator saw it); two tables are the
// same fast-fold pool when both names begin with "Zoom".
class TestSite : public SiteInterface
{
public:
    static constexpr int kSiteId = 97649;

    int getSiteID() override { return kSiteId; }
    wxString getSiteAbbr() override { return "T49"; }
    wxString getSiteName() override { return "HudTableSite"; }
    SmartPointer<HandHistory> getHandHistory() override { return SmartPointer<HandHistory>(); }
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override { return SmartPointer<HandHistoryFeeder>(); }
    bool autoStartSuggestion() override { return false; }
    wxWindow* getConfiguration(wxWindow*) override { return nullptr; }
    bool isSameFastFoldTable(const wxString& a, const wxString& b) override
    {
        return a.StartsWith("Zoom") && b.StartsWith("Zoom");
    }
    bool verifyTableWindow(const HandHistoryDatabase::hand_info&) override { return layout().verify; }
    void locateTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                           Array<WindowManager::window_detail>& matched,
                           Array<TableManager::table_detail>& tables) override
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_limits.push_back(hand.limit);
        }
        const SiteLayout shape = layout();
        for (WindowManager::window_detail& window : windows)
        {
            if (!window.window_title.StartsWith(hand.table_name))
                continue;
            TableManager::table_detail table;
            table.layout_names.add("HudTable - 6 max - Cash");
            table.reference_size = wxSize(800, 600);
            table.center_points = shape.centres;
            table.preferred_seat = shape.preferredSeat;
            table.window_title = window.window_title;
            table.table_type = hand.table_type;
            table.game = hand.game;
            table.limit = hand.limit;
            table.max_seats = 6;
            matched.add(window);
            tables.add(table);
        }
    }

    SiteLayout layout()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_layout;
    }
    void setLayout(const SiteLayout& shape)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_layout = shape;
    }
    void clearLimits()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_limits.clear();
    }
    std::vector<wxString> limits()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_limits;
    }

private:
    std::mutex m_lock;
    SiteLayout m_layout;
    std::vector<wxString> m_limits;
};

inline TestSite& testSite()
{
    static TestSite* site = [] {
        auto* created = new TestSite();
        SiteInterfaceManager::sm_inst.addInterface(created);
        return created;
    }();
    return *site;
}

// Six valid seat centres of an 800 x 600 table.
inline Array<wxPoint> sixCentres()
{
    Array<wxPoint> centres;
    for (const wxPoint& p : {wxPoint(400, 100), wxPoint(700, 200), wxPoint(700, 400), wxPoint(400, 500),
                             wxPoint(100, 400), wxPoint(100, 200)})
        centres.add(p);
    return centres;
}

inline HandHistoryDatabase::player_info player(const wxString& name, int seat, bool hero = false)
{
    HandHistoryDatabase::player_info p;
    p.name = name;
    p.seat = seat;
    p.is_hero = hero;
    p.stack = 100;
    return p;
}

// A finished cash hand of the test site with players on the seats (the first one the
// hero when `heroSeat` names his seat).
inline HandHistoryDatabase::hand_info hand(const wxString& table, const wxString& number,
                                           const std::vector<int>& seats = {1, 2, 3}, int heroSeat = 0)
{
    HandHistoryDatabase::hand_info h;
    h.site_id = TestSite::kSiteId;
    h.table_name = table;
    h.table_type = "Cash";
    h.game = "Holdem";
    h.limit = "$0.50/$1 NL (6 max)";
    h.hand_number = number;
    h.max_seats = 6;
    h.big_blind = 1;
    h.currency_symbol = "$";
    for (const int seat : seats)
        h.players.add(player(wxString::Format("p%d", seat), seat, seat == heroSeat));
    h.normalized_text = "<hand number=\"" + number + "\"/>";
    return h;
}

// The peer program put where the HUD manager looks for VelvaneHud4 (the application
// folder, a temporary one for the object's life), recording what it receives.
class StandIn
{
public:
    StandIn()
    {
        m_previousApp = Options::getAppDirectory();
        Options::setAppDirectory(m_app.path());
        const std::string target = std::string(m_app.file("VelvaneHud4").utf8_str());
        std::filesystem::copy_file(HudPeerProcess::program(), target,
                                   std::filesystem::copy_options::overwrite_existing);
        chmod(target.c_str(), 0700);
        setenv("VN_HUD_STANDIN_RECORD", record().c_str(), 1);
        HudManager::resetVersionCheckForTests();
    }
    ~StandIn()
    {
        HudManager::shutdown(true);
        Options::setAppDirectory(m_previousApp);
        unsetenv("VN_HUD_STANDIN_RECORD");
    }
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    std::string record() const { return std::string(m_app.file("record.txt").utf8_str()); }
    // What the stand-in received, one line per command (see Peer/HudPeer.cpp).
    std::vector<std::string> received() const
    {
        std::vector<std::string> lines;
        std::ifstream in(record());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    std::vector<std::string> receivedStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& line : received())
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line);
        return found;
    }

private:
    TestSupport::TempDir m_app;
    wxString m_previousApp;
};

struct ShownBox
{
    wxString text;
    wxString caption;
};

class Fixture : public PgFixture
{
public:
    static void SetUpTestSuite() { PgFixture::SetUpTestSuite(); }

protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!getenv("DISPLAY"))
            GTEST_SKIP() << "no display";
        // The statistic queries run on query threads of the toolkit, as in the program.
        if (!wxAppConsole::GetInstance())
            wxInitialize();
        testSite().setLayout(SiteLayout{sixCentres(), 0, false});
        testSite().clearLimits();
        m_standIn = std::make_unique<StandIn>();
        m_previousBox = CoreHooks::setMessageBox([this](const wxString& text, const wxString& caption, int) {
            std::lock_guard<std::mutex> guard(m_boxLock);
            m_boxes.push_back({text, caption});
            return wxOK;
        });
        DatabaseOptions::name(0, "HudTable");
        DatabaseOptions::type(0, "postgres");
        DatabaseOptions::postgresDatabase(0, wxString::FromUTF8(databaseName()));
        DatabaseOptions::postgresServer(0, wxString::FromUTF8(host()));
        DatabaseOptions::postgresPort(0, port());
        DatabaseOptions::postgresUser(0, wxString::FromUTF8(user()));
        DatabaseOptions::postgresPassword(0, wxString::FromUTF8(password()));
        Array<wxString> databases;
        databases.add("HudTable");
        HudOptions::databases(databases);
        LayoutManager::inst()->load(false);
        m_previousClock = HudTableManager::setClock(
            [this] { return m_frozen ? m_clock.load() : m_clock.load() + realNow(); });
        HudTableManager::install();
    }

    void TearDown() override
    {
        TableManager::shutdown();
        TableManager::setLifecycle(TableManager::Lifecycle());
        m_standIn.reset();
        HudTableManager::setClock(m_previousClock);
        CoreHooks::setMessageBox(m_previousBox);
        PgFixture::TearDown();
    }

    static int realNow()
    {
        using namespace std::chrono;
        return static_cast<int>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() &
                                0x3FFFFFFF);
    }

    // Starts the controller as automatic import does and waits for its first rounds.
    HudTableManager& start()
    {
        TableManager::startup();
        EXPECT_EQ(TableManager::STATE_RUNNING, TableManager::sm_runState.load());
        EXPECT_TRUE(pump.until([&] { return !m_user.logged("TableManager").empty() && hasLogged("Hud process verification complete"); }));
        return *HudTableManager::inst();
    }

    bool hasLogged(const wxString& text, const wxString& component = "TableManager") const
    {
        for (const wxString& line : m_user.logged(component))
            if (line.StartsWith(text))
                return true;
        return false;
    }
    size_t countLogged(const wxString& text, const wxString& component = "TableManager") const
    {
        size_t n = 0;
        for (const wxString& line : m_user.logged(component))
            if (line.StartsWith(text))
                ++n;
        return n;
    }

    std::vector<std::string> receivedStartingWith(const std::string& prefix) const
    {
        return m_standIn->receivedStartingWith(prefix);
    }

    // Reads the tables under the controller's lock.
    template <typename Fn>
    auto tables(Fn fn)
    {
        using Result = decltype(fn(std::declval<Array<HudTableManager::table_info>&>(),
                                   std::declval<Array<HudTableManager::table_select_info>&>()));
        Result result {};
        HudTableManager::inst()->withTables(
            [&](Array<HudTableManager::table_info>& t, Array<HudTableManager::table_select_info>& s) {
                result = fn(t, s);
            });
        return result;
    }
    int tableCount()
    {
        return tables([](auto& t, auto&) { return t.getCount(); });
    }
    // The window id of the named table (0 without a window or table).
    uint32_t windowOf(const wxString& name)
    {
        return tables([&](auto& t, auto&) {
            for (const HudTableManager::table_info& table : t)
                if (table.m_tableName == name)
                    return table.m_window.window_number;
            return uint32_t(0);
        });
    }
    bool hasTable(const wxString& name)
    {
        return tables([&](auto& t, auto&) {
            for (const HudTableManager::table_info& table : t)
                if (table.m_tableName == name)
                    return true;
            return false;
        });
    }

    std::vector<ShownBox> boxes()
    {
        std::lock_guard<std::mutex> guard(m_boxLock);
        return m_boxes;
    }

    // A table name no other test process uses.
    static wxString unique(const char* name) { return wxString::Format("T49 %d %s", static_cast<int>(getpid()), name); }
    static std::string utf8(const wxString& text) { return std::string(text.utf8_str()); }

    TestSupport::LoggedUserFolder m_user;
    ScopedHudChannel channel;
    TestSupport::ExecutorPump pump;
    // Added to the real clock: a test moves time on by adding to it. Frozen, the clock is
    // m_clock alone.
    std::atomic<int> m_clock{0};
    std::atomic<bool> m_frozen{false};

private:
    std::unique_ptr<StandIn> m_standIn;
    CoreHooks::MessageBoxFn m_previousBox;
    HudTableManager::Clock m_previousClock;
    std::mutex m_boxLock;
    std::vector<ShownBox> m_boxes;
};
}
