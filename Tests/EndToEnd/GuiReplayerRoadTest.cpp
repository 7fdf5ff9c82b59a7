// The replayer in the real Velvane4: on a fresh user folder against the test server, the
// PokerStars cash files of a folder are imported from the import page with "Get Hands From
// Disk"; View Stats opens the cash Results page on "Summary", whose first stake fills the
// "Hands For Stake" list under it. A double-click on a hand of that list opens the hand
// details window, its "Replay Hand" button the replayer with the hand drawn on the theme's
// table, its Options > "Export Hand to Video" writes a video of the hand that reads and
// decodes, and Configure > Replayer Preferred Seat opens the preferred-seat dialog. With
// "Show Hud" on, the VelvaneHud4 the program starts draws its panels over the replayer's
// seats; switching it off, or closing the window, takes them away.

#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <sys/stat.h>

#include <wx/dir.h>

#include "Core/Platform/XOwnDisplay.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Database/PostgresConnection.h"
#include "Gui/Replayer/Video/VideoOptions.h"
#include "Replayer/VideoDecode.h"
#include "Support/GuiFixture.h"
#include "Support/PgFixture.h"
#include "Support/ProgramRoad.h"
#include "Support/ProgramRoadFixture.h"
#include "Support/TestSupport.h"

using namespace ProgramRoad;

namespace
{
using Database = ProgramDatabase;

// The share of the shot's pixels in the felt's green (the Default theme's table).
double feltShare(const Shot& shot)
{
    if (shot.pixels.empty())
        return 0.0;
    size_t felt = 0;
    for (const uint32_t pixel : shot.pixels)
    {
        const int r = static_cast<int>((pixel >> 16) & 0xFF);
        const int g = static_cast<int>((pixel >> 8) & 0xFF);
        const int b = static_cast<int>(pixel & 0xFF);
        if (g > r + 40 && g > b + 40)
            ++felt;
    }
    return static_cast<double>(felt) / static_cast<double>(shot.pixels.size());
}


// The HUD program's overlay windows that lie over the rectangle.
std::vector<Window> hudWindowsOver(Display* display, const wxRect& rect)
{
    std::vector<Window> found;
    Window root = DefaultRootWindow(display);
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return found;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name)
        {
            if (std::string(name) == "Velvane HUD" && screenRect(display, children[i]).Intersects(rect))
                found.push_back(children[i]);
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

// How many pixels of the shot are in the panels' hands-count red.
size_t handsRed(const Shot& shot)
{
    size_t red = 0;
    for (const uint32_t pixel : shot.pixels)
        red += isHandsRed(pixel) ? 1 : 0;
    return red;
}

// The places of the red drawn in `with` where `without` has none: each group of such
// pixels lying within a few pixels of each other is one place (one panel's hands count).
std::vector<wxRect> newRedPlaces(const Shot& with, const Shot& without)
{
    const int cell = 12;
    std::set<std::pair<int, int>> cells;
    for (int y = with.rect.y; y < with.rect.GetBottom(); ++y)
        for (int x = with.rect.x; x < with.rect.GetRight(); ++x)
            if (isHandsRed(with.at(x, y)) && !(without.rect.Contains(x, y) && isHandsRed(without.at(x, y))))
                cells.insert({x / cell, y / cell});
    std::vector<wxRect> places;
    std::set<std::pair<int, int>> seen;
    for (const auto& start : cells)
    {
        if (!seen.insert(start).second)
            continue;
        wxRect place(start.first * cell, start.second * cell, cell, cell);
        std::vector<std::pair<int, int>> open = {start};
        while (!open.empty())
        {
            const auto at = open.back();
            open.pop_back();
            place.Union(wxRect(at.first * cell, at.second * cell, cell, cell));
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                {
                    const std::pair<int, int> next(at.first + dx, at.second + dy);
                    if (cells.count(next) && seen.insert(next).second)
                        open.push_back(next);
                }
        }
        places.push_back(place);
    }
    return places;
}

class GuiReplayerRoad : public ProgramRoadFixture
{
protected:
    GuiReplayerRoad() : ProgramRoadFixture("vn_replayer") {}

    void SetUp() override
    {
        // The cash Results page opens on "Summary" (by stake, with the stake's hands under
        // it); videos go to a folder of the test's own, half a second per action.
        setUpCorpusRoad({"/fpdb/cash/Stars/Flop"}, "*.txt", [this] {
            GuiOptions::setString("WP-Cash-Results", "ActiveReport", "Summary");
            ASSERT_TRUE(wxFileName::Mkdir(videos(), 0755, wxPATH_MKDIR_FULL));
            GuiOptions::directory("HandVideoExportDirectory", videos());
            VideoOptions::speed(5);
        }, true);
    }
    wxString videos() const { return m_stars.path() + "/Videos"; }
    wxString hudLog() const { return m_user.path() + "/Logs/VelvaneHud4.log"; }

    std::string titles(Display* display, pid_t pid) const
    {
        std::string text;
        for (const auto& [window, title] : shownWindows(display, pid))
            text += "[" + title + "] ";
        return text;
    }

    // Imports the copies from the import page and opens View Stats on the Results page;
    // the page bar's tabs, or an empty list on a failure (reported here).
    std::vector<wxRect> importAndViewStats(Display* display, ProgramRun& run, Window main)
    {
        const std::vector<wxPoint> buttons = importButtons(display, main, pictures() + "/import-page.ppm");
        EXPECT_GE(buttons.size(), 2u) << "the import page's buttons are found";
        if (buttons.size() < 2)
            return {};
        xdotool({"mousemove", "--sync", std::to_string(buttons[1].x), std::to_string(buttons[1].y)});
        xdotool({"click", "1"});
        if (!await(display, run.pid(), "Get Hands from Disk"))
            return {};
        xdotool({"key", "Tab"});
        xdotool({"key", "space"});
        const Window chooser = await(display, run.pid(), "Choose Directory to Import");
        EXPECT_NE(chooser, 0u) << run.output();
        if (!chooser)
            return {};
        const wxRect place = screenRect(display, chooser);
        xdotool({"mousemove", "--sync", std::to_string(place.GetRight() - 50), std::to_string(place.GetBottom() - 24)});
        xdotool({"click", "1"});
        EXPECT_NE(await(display, run.pid(), "Confirm"), 0u) << "the import asks before it starts";
        xdotool({"key", "Return"});

        Database db(utf8(m_database));
        const bool imported = importSettles(db);
        EXPECT_TRUE(imported) << titles(display, run.pid());
        if (!imported)
            return {};

        std::vector<wxRect> pages;
        eventually([&] { return (pages = findTabs(screenshot(display, screenRect(display, main)), 150)).size() == 3; },
                   5000);
        EXPECT_EQ(pages.size(), 3u);
        if (pages.size() != 3)
            return {};
        const wxPoint viewStats = pages[2].GetPosition() + pages[2].GetSize() / 2;
        xdotool({"mousemove", "--sync", std::to_string(viewStats.x), std::to_string(viewStats.y)});
        xdotool({"click", "1"});
        // The summary fills, then the hands of its first row.
        const bool filled = eventually(
            [&] {
                return lineOf(logLines(mainLog()), "[Hands For Stake] Population took") >= 0;
            },
            30000);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        EXPECT_TRUE(picture(display, main, pictures() + "/summary.png"));
        EXPECT_TRUE(filled) << readFile(mainLog()).substr(readFile(mainLog()).size() > 3000 ? readFile(mainLog()).size() - 3000 : 0);
        return filled ? pages : std::vector<wxRect>();
    }

    // The first row of the hands list, under the summary in the lower half of the page: the
    // list keeps its first row active, drawn in the grids' light blue.
    wxPoint firstHandRow(Display* display, Window main) const
    {
        const wxRect frame = screenRect(display, main);
        const Shot shot = screenshot(display, frame);
        const int x = frame.x + frame.width * 3 / 5;
        for (int y = frame.y + frame.height / 2; y < frame.GetBottom(); ++y)
        {
            const uint32_t pixel = shot.at(x, y);
            const int r = static_cast<int>((pixel >> 16) & 0xFF);
            const int g = static_cast<int>((pixel >> 8) & 0xFF);
            const int b = static_cast<int>(pixel & 0xFF);
            if (b >= 235 && g >= 225 && b - r >= 20)
                return wxPoint(x, y + 4);
        }
        return wxPoint();
    }
    // The "Options" button, left of the speed slider at the right end of the control bar.
    static int optionsButtonX(int width) { return width - 160; }
    // Chooses the entry of the replayer's Options menu that lies `downs` presses down.
    static void chooseOption(Display* display, Window replayer, int downs)
    {
        const wxRect now = screenRect(display, replayer);
        xdotool({"windowfocus", "--sync", std::to_string(replayer)});
        xdotool({"mousemove", "--sync", std::to_string(now.x + optionsButtonX(now.width)), std::to_string(now.y + 20)});
        xdotool({"click", "1"});
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        for (int i = 0; i < downs; ++i)
            xdotool({"key", "Down"});
        xdotool({"key", "Return"});
    }

    // Opens the hand details window by a double-click on the first hand.
    Window openDetails(Display* display, ProgramRun& run, Window main)
    {
        const wxPoint row = firstHandRow(display, main);
        EXPECT_NE(row, wxPoint()) << "the hands list shows its first row";
        xdotool({"mousemove", "--sync", std::to_string(row.x), std::to_string(row.y)});
        xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
        return await(display, run.pid(), "Hand Details");
    }

    // The "Replay Hand" button at the right end of the details window's bar.
    Window openReplayer(Display* display, ProgramRun& run, Window details)
    {
        const wxRect place = screenRect(display, details);
        xdotool({"mousemove", "--sync", std::to_string(place.GetRight() - 55), std::to_string(place.y + 26)});
        xdotool({"click", "1"});
        return await(display, run.pid(), "Playback for PokerStars Hand");
    }
};
} // namespace

TEST_F(GuiReplayerRoad, AnImportedHandOpensInTheDetailsAndTheReplayerExportsToVideoAndThePreferredSeatDialogOpens)
{
    OwnDisplay own;
    Display* display = own.get();
    ASSERT_NE(display, nullptr);

    ProgramRun run(m_user.path(), m_app);
    const Window main = awaitMainWindow(display, run, mainLog());
    ASSERT_NE(main, 0u) << run.output();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));

    const std::vector<wxRect> pages = importAndViewStats(display, run, main);
    ASSERT_EQ(pages.size(), 3u);

    const Window details = openDetails(display, run, main);
    ASSERT_NE(details, 0u) << titles(display, run.pid());
    // The hand's row in the choice makes the bar's row wider: the window keeps all of it,
    // the "Replay Hand" button included, within its margin (the window's ground at its
    // right edge beside the row, as above it).
    const auto rowFits = [&] {
        const wxRect place = screenRect(display, details);
        const Shot shot = screenshot(display, place);
        if (shot.rect != place)
            return false;
        const uint32_t ground = shot.at(place.GetRight() - 2, place.y + 2);
        for (int y = place.y + 8; y < place.y + 44; ++y)
            for (int x = place.GetRight() - 6; x <= place.GetRight(); ++x)
                if (shot.at(x, y) != ground)
                    return false;
        return true;
    };
    EXPECT_TRUE(eventually(rowFits, 10000));
    EXPECT_TRUE(picture(display, details, pictures() + "/details.png"));

    const Window replayer = openReplayer(display, run, details);
    ASSERT_NE(replayer, 0u) << titles(display, run.pid());
    // The table is drawn: the felt covers much of the window once the hand is loaded.
    double share = 0.0;
    EXPECT_TRUE(eventually([&] { return (share = feltShare(screenshot(display, screenRect(display, replayer)))) > 0.2; },
                           10000))
        << share;
    EXPECT_TRUE(picture(display, replayer, pictures() + "/replayer.png"));

    // Options > "Export Hand to Video", then the dialog's "Export Video": the file holds
    // the intro and the hand after it, and every frame decodes at 1280 x 720.
    // Six options, four more, Configure Preferred Seat, View Hand Details, then the export.
    chooseOption(display, replayer, 13);
    const Window exporter = await(display, run.pid(), "Hand Video Export Parameters");
    ASSERT_NE(exporter, 0u) << titles(display, run.pid());
    EXPECT_TRUE(picture(display, exporter, pictures() + "/video-export.png"));
    xdotool({"windowfocus", "--sync", std::to_string(exporter)});
    xdotool({"key", "alt+e"});
    static const std::string complete = "Recording complete: ";
    std::string written;
    EXPECT_TRUE(eventually(
        [&] {
            for (const std::string& line : logLines(mainLog()))
                if (const size_t at = line.find(complete); at != std::string::npos)
                    written = line.substr(at + complete.size());
                else if (line.find("Recording failed: ") != std::string::npos)
                    written = line;
            return !written.empty();
        },
        240000))
        << readFile(mainLog()).substr(readFile(mainLog()).size() > 3000 ? readFile(mainLog()).size() - 3000 : 0);
    EXPECT_TRUE(wxString::FromUTF8(written).StartsWith(videos() + "/")) << written;
    const int intro = decodedVideoFrames(Options::getDataDirectory() + "/Videos/VNHandIntro.webm");
    EXPECT_GT(intro, 0);
    EXPECT_GT(decodedVideoFrames(wxString::FromUTF8(written)), intro) << written;
    closeBox(display, exporter);
    EXPECT_TRUE(eventually([&] { return windowOf(display, run.pid(), "Hand Video Export Parameters") == 0; }, 10000));

    closeBox(display, replayer);
    EXPECT_TRUE(eventually([&] { return windowOf(display, run.pid(), "Playback for") == 0; }, 10000));
    closeBox(display, details);
    EXPECT_TRUE(eventually([&] { return windowOf(display, run.pid(), "Hand Details") == 0; }, 10000));

    // Configure > Replayer Preferred Seat.
    const Window seat = openMenuEntry(display, run.pid(), main, 77, "Configure Replayer Preferred Seat", 12);
    ASSERT_NE(seat, 0u) << titles(display, run.pid());
    EXPECT_TRUE(picture(display, seat, pictures() + "/preferred-seat.png"));
    // Its picture of the table's seats is drawn.
    EXPECT_GT(feltShare(screenshot(display, screenRect(display, seat))), 0.1);
    xdotool({"key", "Escape"});
    EXPECT_TRUE(eventually([&] { return windowOf(display, run.pid(), "Configure Replayer Preferred Seat") == 0; }, 10000));

    closeBox(display, main);
    EXPECT_EQ(run.wait(60000), 0) << run.output();
}

TEST_F(GuiReplayerRoad, TheHudProgramDrawsItsPanelsOverTheReplayerUntilSwitchedOffOrClosed)
{
    OwnDisplay own;
    Display* display = own.get();
    ASSERT_NE(display, nullptr);

    ProgramRun run(m_user.path(), m_app);
    const Window main = awaitMainWindow(display, run, mainLog());
    ASSERT_NE(main, 0u) << run.output();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));

    const std::vector<wxRect> pages = importAndViewStats(display, run, main);
    ASSERT_EQ(pages.size(), 3u);
    const Window details = openDetails(display, run, main);
    ASSERT_NE(details, 0u) << titles(display, run.pid());
    const Window replayer = openReplayer(display, run, details);
    ASSERT_NE(replayer, 0u) << titles(display, run.pid());
    const wxRect place = screenRect(display, replayer);

    // "Show Hud" is on: the HUD program runs and its overlay lies over the replayer, with
    // the panels' red counts drawn on the table.
    pid_t hud = 0;
    ASSERT_TRUE(eventually(
        [&] {
            for (const auto& [pid, name] : processesOf(m_user.path()))
                if (name == "VelvaneHud4")
                    hud = pid;
            return hud != 0;
        },
        30000))
        << readFile(mainLog()).substr(readFile(mainLog()).size() > 4000 ? readFile(mainLog()).size() - 4000 : 0);
    size_t red = 0;
    EXPECT_TRUE(eventually(
        [&] {
            return !hudWindowsOver(display, place).empty() && (red = handsRed(screenshot(display, place))) > 30;
        },
        30000))
        << red << "\n" << readFile(hudLog()).substr(readFile(hudLog()).size() > 4000 ? readFile(hudLog()).size() - 4000 : 0);
    EXPECT_TRUE(picture(display, replayer, pictures() + "/replayer-hud.png"));

    // Options > "Show Hud" switches it off: the panels go.
    const auto showHud = [&] { chooseOption(display, replayer, 3); };
    showHud();
    EXPECT_TRUE(eventually([&] { return hudWindowsOver(display, place).empty(); }, 15000))
        << hudWindowsOver(display, place).size();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Shot off = screenshot(display, place);
    EXPECT_TRUE(picture(display, replayer, pictures() + "/replayer-hud-off.png"));

    // On again: one panel for each player of the hand, each with its hands count in red,
    // at places of their own over the window.
    std::string title;
    for (const auto& [window, shown] : shownWindows(display, run.pid()))
        if (window == replayer)
            title = shown;
    static const std::regex numberText("Hand #([0-9]+)");
    std::smatch number;
    ASSERT_TRUE(std::regex_search(title, number, numberText)) << title;
    Database db(utf8(m_database));
    const int players = std::atoi(db.scalar("SELECT count(*) FROM cash_hand_player_statistics s JOIN cash_hand_summary h "
                                            "ON h.id_hand = s.id_hand WHERE h.hand_no = '" +
                                            number[1].str() + "'")
                                      .c_str());
    ASSERT_GE(players, 2) << title;
    showHud();
    std::vector<wxRect> panels;
    EXPECT_TRUE(eventually(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return !hudWindowsOver(display, place).empty() &&
                   static_cast<int>((panels = newRedPlaces(screenshot(display, place), off)).size()) == players;
        },
        30000))
        << panels.size() << " places for " << players << " players";
    EXPECT_TRUE(picture(display, replayer, pictures() + "/replayer-hud-on-again.png"));
    for (const wxRect& panel : panels)
        EXPECT_TRUE(place.Intersects(panel)) << panel.x << "," << panel.y;

    // Closing the replayer takes them away.
    closeBox(display, replayer);
    EXPECT_TRUE(eventually([&] { return windowOf(display, run.pid(), "Playback for") == 0; }, 10000));
    EXPECT_TRUE(eventually([&] { return hudWindowsOver(display, place).empty(); }, 15000))
        << hudWindowsOver(display, place).size();
    closeBox(display, details);
    closeBox(display, main);
    // The table controller the replayer started may ask before it stops.
    Window asked = 0;
    if (eventually([&] { return (asked = windowOf(display, run.pid(), "Importing")) != 0; }, 3000))
    {
        xdotool({"mousemove", "--window", std::to_string(asked), "20", "20"});
        xdotool({"key", "Return"});
    }
    EXPECT_EQ(run.wait(60000), 0) << run.output();
}
