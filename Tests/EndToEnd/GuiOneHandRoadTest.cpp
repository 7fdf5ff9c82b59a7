// One hand's road through the real programs: Velvane4 runs on a fresh user folder against
// the test server, with a watched PokerStars folder and automatic import started from
// the import page; an X client of the test's own plays the poker client's table window;
// the test appends that table's hands to a history file as the client would. Then the
// hands are stored, VelvaneHud4 runs with an overlay over the table that follows it, the
// seated players' panels say what the stored hands make of them (worked out here by
// hand), the next hand changes that, and closing the main window ends everything the
// program started.

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <sys/stat.h>

#include "Core/Platform/XOwnDisplay.h"
#include "Database/PostgresConnection.h"
#include "Support/ProgramRoad.h"
#include "Support/ProgramRoadFixture.h"
#include "OverlayTestSupport.h"
#include "Support/GuiFixture.h"
#include "Support/PgFixture.h"
#include "Support/TestSupport.h"

using OverlayTest::XTable;
using namespace ProgramRoad;

namespace
{
const char* const kTable = "Aludra";

// A PokerStars cash hand at the table: Ann on the button, Bob in the small blind, Cy in
// the big blind; `action` holds the preflop lines and what follows up to the summary.
std::string starsHand(long number, const std::string& action, int minute)
{
    char when[64];
    std::snprintf(when, sizeof when, "2024/01/15 12:%02d:00 ET", minute);
    return "PokerStars Hand #" + std::to_string(number) + ":  Hold'em No Limit ($0.05/$0.10 USD) - " + when +
           "\n"
           "Table '" +
           kTable +
           "' 6-max Seat #1 is the button\n"
           "Seat 1: Ann ($10 in chips)\n"
           "Seat 2: Bob ($10 in chips)\n"
           "Seat 3: Cy ($10 in chips)\n"
           "Bob: posts small blind $0.05\n"
           "Cy: posts big blind $0.10\n"
           "*** HOLE CARDS ***\n" +
           action + "\n\n\n";
}

// Ann raises, the blinds fold.
std::string annRaises(long number, int minute)
{
    return starsHand(number,
                     "Ann: raises $0.20 to $0.30\n"
                     "Bob: folds\n"
                     "Cy: folds\n"
                     "Uncalled bet ($0.20) returned to Ann\n"
                     "Ann collected $0.25 from pot\n"
                     "Ann: doesn't show hand\n"
                     "*** SUMMARY ***\n"
                     "Total pot $0.25 | Rake $0\n"
                     "Seat 1: Ann (button) collected ($0.25)\n"
                     "Seat 2: Bob (small blind) folded before Flop\n"
                     "Seat 3: Cy (big blind) folded before Flop",
                     minute);
}

// Ann folds, Bob calls, Cy raises and Bob folds.
std::string cyRaisesBobCalled(long number, int minute)
{
    return starsHand(number,
                     "Ann: folds\n"
                     "Bob: calls $0.05\n"
                     "Cy: raises $0.30 to $0.40\n"
                     "Bob: folds\n"
                     "Uncalled bet ($0.30) returned to Cy\n"
                     "Cy collected $0.20 from pot\n"
                     "Cy: doesn't show hand\n"
                     "*** SUMMARY ***\n"
                     "Total pot $0.20 | Rake $0\n"
                     "Seat 1: Ann (button) folded before Flop (didn't bet)\n"
                     "Seat 2: Bob (small blind) folded before Flop\n"
                     "Seat 3: Cy (big blind) collected ($0.20)",
                     minute);
}

// The readings as text, for a failure's message.
std::string describe(const std::map<std::string, std::set<std::string>>& read)
{
    std::string text;
    for (const auto& [player, texts] : read)
    {
        text += player + ":";
        for (const std::string& each : texts)
            text += " [" + each + "]";
        text += "\n";
    }
    return text.empty() ? "nothing read" : text;
}

using Database = ProgramDatabase;

class GuiOneHandRoad : public ProgramRoadFixture
{
protected:
    GuiOneHandRoad() : ProgramRoadFixture("vn_road") {}

    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        setUpRoad(m_stars.path(), true);
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(wxFileName::Mkdir(m_stars.path() + "/Ann", 0755, wxPATH_MKDIR_FULL));
    }
    wxString historyFile() const
    {
        return m_stars.path() + "/Ann/HH20240115 " + kTable + " - $0.05-$0.10 - USD No Limit Hold'em.txt";
    }

    wxString hudLog() const { return m_user.path() + "/Logs/VelvaneHud4.log"; }

    // What the HUD's panels say, read as the user reads a value's details: the pointer
    // rests on each word of each panel until the HUD shows that item's tooltip. By
    // player, the tooltip texts of his items.
    std::map<std::string, std::set<std::string>> readPanels(XTable& table, Window cover, Shot* picture = nullptr)
    {
        std::map<std::string, std::set<std::string>> read;
        const Shot shot = screenshot(table.display(), table.geometry(cover));
        if (picture)
            *picture = shot;
        std::set<std::pair<int, int>> seen;
        for (const Panel& panel : findPanels(shot, XTable::colour))
        {
            // The red of one count can fall into two clusters: one reading per panel.
            if (!seen.insert({panel.secondLine.x, panel.secondLine.y}).second)
                continue;
            std::vector<wxPoint> points = {panel.hands.GetPosition() + wxSize(panel.hands.width / 2, panel.hands.height / 2)};
            for (const int x : panel.words)
                points.emplace_back(x, panel.secondLine.y + panel.secondLine.height / 2);
            for (const wxPoint& point : points)
            {
                const size_t before = tooltips(hudLog()).size();
                table.motion(cover, point.x, point.y);
                TestSupport::eventually([&] { return tooltips(hudLog()).size() > before; },
                                        std::chrono::milliseconds(1500));
                const std::vector<std::string> now = tooltips(hudLog());
                for (size_t i = before; i < now.size(); ++i)
                {
                    static const std::regex player("^Player: ([^;]*);");
                    std::smatch m;
                    if (std::regex_search(now[i], m, player))
                        read[m[1]].insert(now[i].substr(static_cast<size_t>(m[0].length())));
                }
            }
        }
        // The pointer leaves the table.
        table.warpPointer(0, 0);
        return read;
    }
};
} // namespace

TEST_F(GuiOneHandRoad, AHandWrittenByTheClientReachesTheHudOverItsTableAndTheCloseEndsEverything)
{
    OwnDisplay own;
    Display* display = own.get();
    ASSERT_NE(display, nullptr);

    ProgramRun run(m_user.path(), m_app);
    const Window main = awaitMainWindow(display, run, mainLog());
    ASSERT_NE(main, 0u) << run.output();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));

    ASSERT_TRUE(clickGetHandsWhilePlaying(display, main, mainLog(), m_user.path() + "/main.ppm")) << run.output();
    ASSERT_TRUE(TestSupport::eventually(
        [&] { return lineOf(logLines(mainLog()), "AutoImport: Start Importing: PokerStars") >= 0; },
        std::chrono::milliseconds(10000)));
    // The poker client's table, before the first hand, as a player sits down.
    const wxRect first(300, 150, 800, 600);
    XTable table(first, "Aludra - $0.05/$0.10 USD - No Limit Hold'em - Logged In as Ann");
    ASSERT_TRUE(table.ok());

    // Two hands: Ann raised both times she could; Bob called once in the small blind; Cy
    // folded his big blind to a raise, then raised a limper.
    append(historyFile(), annRaises(250000000001, 1));
    append(historyFile(), cyRaisesBobCalled(250000000002, 2));

    Database db(utf8(m_database));
    EXPECT_TRUE(TestSupport::eventually([&] { return db.scalar("SELECT count(*) FROM cash_hand_summary") == "2"; },
                                        std::chrono::milliseconds(20000)))
        << db.scalar("SELECT count(*) FROM cash_hand_summary");

    // The HUD program runs, started by the main program.
    pid_t hud = 0;
    ASSERT_TRUE(TestSupport::eventually(
        [&] {
            for (const auto& [pid, name] : processesOf(m_user.path()))
                if (name == "VelvaneHud4")
                    hud = pid;
            return hud != 0;
        },
        std::chrono::milliseconds(20000)))
        << run.output();

    // Its overlay covers the table.
    auto coverOf = [&](const wxRect& rect) {
        for (const Window window : table.hudWindows())
            if (table.geometry(window).Contains(rect))
                return window;
        return Window(0);
    };
    Window cover = 0;
    ASSERT_TRUE(
        TestSupport::eventually([&] { return (cover = coverOf(first)) != 0; }, std::chrono::milliseconds(20000)));

    // The seated players' panels say what the two hands make of them.
    using Readings = std::map<std::string, std::set<std::string>>;
    auto shows = [](const Readings& read, const Readings& expected) {
        for (const auto& [player, texts] : expected)
        {
            const auto found = read.find(player);
            if (found == read.end())
                return false;
            // A tooltip may go on with more lines (the running session's figure).
            for (const std::string& text : texts)
                if (std::none_of(found->second.begin(), found->second.end(), [&](const std::string& shown) {
                        return shown.compare(0, text.size(), text) == 0 &&
                               (shown.size() == text.size() || shown[text.size()] == ';');
                    }))
                    return false;
        }
        return true;
    };
    const Readings afterTwo = {
        {"Ann", {"Stat: Hands;Value: 2", "Stat: VPIP;Value: 50.0 (1/2)", "Stat: PFR;Value: 50.0 (1/2)"}},
        {"Bob", {"Stat: Hands;Value: 2", "Stat: VPIP;Value: 50.0 (1/2)", "Stat: PFR;Value: 0.0 (0/2)"}},
        {"Cy", {"Stat: Hands;Value: 2", "Stat: VPIP;Value: 50.0 (1/2)", "Stat: PFR;Value: 50.0 (1/2)"}},
    };
    Readings read;
    Shot shot;
    // The statistics come after the overlay: the panels are read until they say it.
    for (int attempt = 0; attempt < 10 && !shows(read, afterTwo); ++attempt)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        cover = coverOf(first);
        read = readPanels(table, cover, &shot);
    }
    EXPECT_TRUE(shows(read, afterTwo)) << describe(read);

    {
        SCOPED_TRACE("the screenshot: three panels, drawn over the table, clear between them");
        savePicture(shot, m_user.path() + "/hud.ppm");
        const std::vector<Panel> panels = findPanels(shot, XTable::colour);
        std::set<int> lines;
        for (const Panel& panel : panels)
        {
            EXPECT_TRUE(first.Contains(panel.hands)) << panel.hands.x << "," << panel.hands.y;
            EXPECT_FALSE(panel.words.empty());
            lines.insert(panel.secondLine.y);
        }
        EXPECT_EQ(lines.size(), 3u) << "one panel for each seated player";
        EXPECT_EQ(shot.at(first.x + 5, first.GetBottom() - 5), XTable::colour) << "the table shows where no panel is";
    }

    // The player moves the table: the overlay follows.
    const wxRect second(120, 220, 800, 600);
    table.move(second);
    EXPECT_TRUE(TestSupport::eventually([&] { return (cover = coverOf(second)) != 0; },
                                        std::chrono::milliseconds(5000)));

    // The next hand: Ann raises again, the blinds fold.
    const int queriesBefore = countLines(mainLog(), "[TableManager] Query End [");
    append(historyFile(), annRaises(250000000003, 3));
    EXPECT_TRUE(TestSupport::eventually([&] { return db.scalar("SELECT count(*) FROM cash_hand_summary") == "3"; },
                                        std::chrono::milliseconds(20000)));
    EXPECT_TRUE(TestSupport::eventually(
        [&] { return countLines(mainLog(), "[TableManager] Query End [") >= queriesBefore + 2; },
        std::chrono::milliseconds(20000)));
    const Readings afterThree = {
        {"Ann", {"Stat: Hands;Value: 3", "Stat: VPIP;Value: 66.7 (2/3)", "Stat: PFR;Value: 66.7 (2/3)"}},
        {"Bob", {"Stat: Hands;Value: 3", "Stat: VPIP;Value: 33.3 (1/3)", "Stat: PFR;Value: 0.0 (0/3)"}},
        {"Cy", {"Stat: Hands;Value: 3", "Stat: VPIP;Value: 33.3 (1/3)", "Stat: PFR;Value: 33.3 (1/3)"}},
    };
    read.clear();
    for (int attempt = 0; attempt < 10 && !shows(read, afterThree); ++attempt)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        cover = coverOf(second);
        read = readPanels(table, cover, &shot);
    }
    EXPECT_TRUE(shows(read, afterThree)) << describe(read);
    if (HasFailure())
    {
        // What the import and the table controller did with the hands, for the failure.
        for (const std::string& line : logLines(mainLog()))
            if (line.find("[TableManager]") != std::string::npos || line.find("[ImportStatus]") != std::string::npos ||
                line.find("[HandManager]") != std::string::npos || line.find("[HudManager]") != std::string::npos)
                std::fprintf(stderr, "%s\n", line.c_str());
    }
    for (const Panel& panel : findPanels(shot, XTable::colour))
        EXPECT_TRUE(second.Contains(panel.hands)) << "the panels moved with the table";

    // The user closes the main window and agrees to stop the import.
    closeBox(display, main);
    Window asked = 0;
    EXPECT_TRUE(TestSupport::eventually([&] { return (asked = windowOf(display, run.pid(), "Importing")) != 0; },
                                        std::chrono::milliseconds(10000)));
    if (asked)
    {
        xdotool({"mousemove", "--window", std::to_string(asked), "20", "20"});
        xdotool({"key", "Return"});
    }
    ASSERT_EQ(run.wait(60000), 0) << run.output();
    // Nothing the program started is left (the test server is no child of it).
    EXPECT_TRUE(TestSupport::eventually([&] { return processesOf(m_user.path()).empty(); },
                                        std::chrono::milliseconds(5000)));
    for (const auto& [pid, name] : processesOf(m_user.path()))
        ADD_FAILURE() << "left running: " << pid << " " << name;
    EXPECT_TRUE(TestSupport::eventually([&] { return table.hudWindows().empty(); }, std::chrono::milliseconds(5000)));

    const std::vector<std::string> lines = logLines(mainLog());
    {
        SCOPED_TRACE("the stop, in order");
        const std::vector<std::string> order = {"[WindowMain] Main Window Close: Start",
                                                "[ImportAuto] stopImport(): Stop Import",
                                                "[ImportAutoWorker] Thread: End",
                                                "[ImportAuto] stopImport(): Stop Table Manager",
                                                "[TableManager] Thread: End",
                                                "[HudManager] Thread: End",
                                                "[ImportAuto] stopImport(): end",
                                                "[App] Shutting down subsystems...",
                                                "[QueryManager] Stopping All Queries",
                                                "[ThreadPool] Stopping 4 thread(s).",
                                                "[FileWatcher] Thread: End",
                                                "[ConnectionManager] Closing ",
                                                "[System] Application exiting",
                                                "[System] Exit: Velvane v4.18.14"};
        int at = -1;
        for (const std::string& step : order)
        {
            const int next = lineOf(lines, step, at + 1);
            EXPECT_GT(next, at) << step;
            if (next > at)
                at = next;
        }
    }
    {
        SCOPED_TRACE("every thread that began has ended");
        std::map<std::string, int> running;
        for (const std::string& line : lines)
        {
            const size_t close = line.find(']');
            if (line.empty() || line[0] != '[' || close == std::string::npos)
                continue;
            const std::string thread = line.substr(1, close - 1);
            if (line.find("] Thread: Begin") != std::string::npos)
                ++running[thread];
            else if (line.find("] Thread: End") != std::string::npos)
                --running[thread];
        }
        for (const auto& [thread, count] : running)
            EXPECT_EQ(count, 0) << "thread " << thread;
    }
    // The HUD program ended on the main program's shutdown command.
    const std::vector<std::string> hudLines = logLines(hudLog());
    ASSERT_FALSE(hudLines.empty());
    EXPECT_NE(hudLines.back().find("[System] Exit: "), std::string::npos) << hudLines.back();
}
