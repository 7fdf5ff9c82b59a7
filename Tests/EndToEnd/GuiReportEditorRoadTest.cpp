// The report editor in the real Velvane4: on a fresh user folder against the test
// server, the PokerStars cash files of a folder are imported from the import page; then
// View Stats, "$", "My Reports": a new player report grouped by "Stake" with the common
// statistics, whose preview rows (exported from the grid's right-click menu) add up to
// the hands of the database; saved under a name of the user's own, it is still listed
// after a restart; and "Configure Report" on a grid of the "Results" page opens the
// column dialog. Pictures of the steps are kept.

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <sys/stat.h>

#include <wx/dir.h>

#include "Core/Platform/XOwnDisplay.h"
#include "Core/Settings/GuiOptions.h"
#include "Database/PostgresConnection.h"
#include "Support/GuiFixture.h"
#include "Support/PgFixture.h"
#include "Support/ProgramRoad.h"
#include "Support/ProgramRoadFixture.h"
#include "Support/TestSupport.h"

using namespace ProgramRoad;

namespace
{
using TestSupport::csvRows;

using Database = ProgramDatabase;

class GuiReportEditorRoad : public ProgramRoadFixture
{
protected:
    GuiReportEditorRoad() : ProgramRoadFixture("vn_editor") {}

    void SetUp() override
    {
        setUpCorpusRoad({"/fpdb/cash/Stars/Flop"}, "*.txt",
                        [] { GuiOptions::setString("WP-Cash-Results", "ActiveReport", "Player Summary"); });
    }

    static void click(const wxPoint& at, int button = 1)
    {
        xdotool({"mousemove", "--sync", std::to_string(at.x), std::to_string(at.y)});
        xdotool({"click", std::to_string(button)});
    }

    // The manual import of the copies from the import page, to its end.
    bool importHands(Display* display, const ProgramRun& run, Window main)
    {
        const std::vector<wxPoint> buttons = importButtons(display, main, pictures() + "/import-page.ppm");
        if (buttons.size() < 2)
            return false;
        click(buttons[1]);
        if (!await(display, run.pid(), "Get Hands from Disk"))
            return false;
        xdotool({"key", "Tab"});
        xdotool({"key", "space"});
        Window chooser = await(display, run.pid(), "Choose Directory to Import");
        if (!chooser)
            return false;
        const wxRect place = screenRect(display, chooser);
        click(wxPoint(place.GetRight() - 50, place.GetBottom() - 24));
        if (!await(display, run.pid(), "Confirm"))
            return false;
        xdotool({"key", "Return"});
        Database db(utf8(m_database));
        return importSettles(db);
    }
    // The preview's population after a line of the log.
    bool previewFilled(int from)
    {
        return eventually([&] { return lineWith("Population took", "", from) >= 0; }, 30000);
    }
    // The log's lines about populations and the editor, for a failure's message.
    std::string populations() const
    {
        std::string text;
        for (const std::string& line : logLines(mainLog()))
            if (line.find("Population") != std::string::npos || line.find("wpre") != std::string::npos ||
                line.find("Report") != std::string::npos || line.find("vnQuery") != std::string::npos || line.find("wpReportEditor") != std::string::npos || line.find("vnButtonBar") != std::string::npos)
                text += line + "\n";
        return text.size() > 6000 ? text.substr(text.size() - 6000) : text;
    }
    // Right click on the grid's first row, "Export Report" (the third entry), the file's
    // path typed into the save dialog; the file's rows.
    std::vector<std::vector<std::string>> exportGrid(Display* display, const ProgramRun& run, const wxPoint& row,
                                                     const wxString& file)
    {
        click(row, 3);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        for (int i = 0; i < 3; ++i)
            xdotool({"key", "Down"});
        xdotool({"key", "Return"});
        if (!await(display, run.pid(), "Choose File to Save"))
            return {};
        xdotool({"key", "ctrl+a"});
        xdotool({"type", "--delay", "5", utf8(file)});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        xdotool({"key", "Return"});
        eventually([&] { return !readFile(file).empty(); }, 10000);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return csvRows(readFile(file));
    }
    static int sumOf(const std::vector<std::vector<std::string>>& rows, const std::string& title)
    {
        if (rows.empty())
            return -1;
        size_t column = rows[0].size();
        for (size_t i = 0; i < rows[0].size(); ++i)
            if (rows[0][i] == title)
                column = i;
        if (column == rows[0].size())
            return -1;
        int sum = 0;
        for (size_t r = 1; r < rows.size(); ++r)
            if (rows[r].size() == rows[0].size())
            {
                std::string cell = rows[r][column];
                cell.erase(std::remove(cell.begin(), cell.end(), ','), cell.end());
                sum += std::atoi(cell.c_str());
            }
        return sum;
    }
    // View Stats, then the cash bar's tab of that index; the cash tabs.
    std::vector<wxRect> openCashPage(Display* display, Window main, int index)
    {
        std::vector<wxRect> pages;
        if (!eventually(
                [&] { return (pages = findTabs(screenshot(display, screenRect(display, main)), 150)).size() == 3; },
                5000))
            return {};
        click(pages[2].GetPosition() + pages[2].GetSize() / 2);
        std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        const wxRect frame = screenRect(display, main);
        const wxRect right(pages[2].GetRight() + 5, frame.y, frame.GetRight() - pages[2].GetRight() - 5, 120);
        std::vector<wxRect> cash;
        if (!eventually([&] { return (cash = findTabs(screenshot(display, right), 300)).size() == 5; }, 5000))
            return {};
        click(cash[index].GetPosition() + cash[index].GetSize() / 2);
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        return cash;
    }
};
} // namespace

TEST_F(GuiReportEditorRoad, ANewStakeReportPreviewsTheDatabaseIsSavedAndTheGridsConfigureTheirColumns)
{
    OwnDisplay own;
    Display* display = own.get();
    ASSERT_NE(display, nullptr);
    const wxString reportName = "My Stakes";
    {
        ProgramRun run(m_user.path(), m_app);
        const Window main = awaitMainWindow(display, run, mainLog());
        ASSERT_NE(main, 0u) << run.output();
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        ASSERT_TRUE(importHands(display, run, main)) << run.output();
        const std::vector<std::string> lines = logLines(mainLog());
        const int activeLine = lineOf(lines, "Setting active player: ");
        ASSERT_GE(activeLine, 0);
        static const std::regex activeText("Setting active player: (.*) \\(([0-9]+)\\)$");
        std::smatch active;
        ASSERT_TRUE(std::regex_search(lines[activeLine], active, activeText)) << lines[activeLine];
        const std::string player = active[1];
        const std::string site = active[2];
        Database db(utf8(m_database));
        const int hands = std::atoi(db.scalar("SELECT count(*) FROM cash_hand_player_statistics s JOIN player p ON "
                                              "p.id_player = s.id_player WHERE p.player_name = '" +
                                              std::regex_replace(player, std::regex("'"), "''") +
                                              "' AND p.id_site = " + site)
                                       .c_str());
        ASSERT_GT(hands, 0);

        // "$", "My Reports": the editor waits for a report.
        ASSERT_EQ(openCashPage(display, main, 3).size(), 5u);
        const wxRect frame = screenRect(display, main);
        EXPECT_TRUE(picture(display, main, pictures() + "/my-reports.png"));

        // "New Report": a player report (the wizard's first page as it opens), grouped by
        // "Stake" on the second, with the common statistics.
        const int before = static_cast<int>(logLines(mainLog()).size());
        click(wxPoint(frame.x + 136, frame.y + 248));
        Window wizard = await(display, run.pid(), "Report Wizard");
        ASSERT_NE(wizard, 0u) << run.output();
        EXPECT_TRUE(picture(display, wizard, pictures() + "/wizard-info.png"));
        const wxRect steps = screenRect(display, wizard);
        click(wxPoint(steps.x + 317, steps.y + 474));
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        click(wxPoint(steps.x + 22, steps.y + 76));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_TRUE(picture(display, wizard, pictures() + "/wizard-group.png"));
        click(wxPoint(steps.x + 407, steps.y + 474));
        const bool filled = previewFilled(before);
        EXPECT_TRUE(picture(display, main, pictures() + "/preview.png"));
        ASSERT_TRUE(filled) << "the preview of the new report fills\n" << populations();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_TRUE(picture(display, main, pictures() + "/preview.png"));

        // The preview's rows, one per stake, add up to the player's hands.
        const wxPoint firstRow(frame.x + 650, frame.y + 97);
        const auto rows = exportGrid(display, run, firstRow, m_stars.path() + "/preview.csv");
        ASSERT_GE(rows.size(), 2u) << readFile(m_stars.path() + "/preview.csv");
        EXPECT_EQ(rows[0], (std::vector<std::string>{"Stake", "My Currency Won", "Hands"}));
        EXPECT_EQ(sumOf(rows, "Hands"), hands);

        // "Save Report" under a name of the user's own.
        click(wxPoint(frame.x + 160, frame.y + 318));
        xdotool({"key", "ctrl+a"});
        xdotool({"type", "--delay", "5", utf8(reportName)});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        click(wxPoint(frame.x + 206, frame.y + 347));
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        EXPECT_TRUE(picture(display, main, pictures() + "/saved.png"));

        // "Results": "Configure Report" on its grid opens the column dialog.
        std::vector<wxRect> pages = findTabs(screenshot(display, screenRect(display, main)), 150);
        const wxRect right(pages[2].GetRight() + 5, frame.y, frame.GetRight() - pages[2].GetRight() - 5, 120);
        const std::vector<wxRect> cash = findTabs(screenshot(display, right), 300);
        ASSERT_EQ(cash.size(), 5u);
        click(cash[0].GetPosition() + cash[0].GetSize() / 2);
        ASSERT_TRUE(eventually([&] { return lineWith("Results-Player-Summary", "Population took") >= 0; }, 30000));
        click(firstRow, 3);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        for (int i = 0; i < 3; ++i)
            xdotool({"key", "Down"});
        xdotool({"key", "Return"});
        Window configure = await(display, run.pid(), "Configure Report");
        ASSERT_NE(configure, 0u) << "the column dialog opens";
        EXPECT_EQ(screenRect(display, configure).GetSize(), wxSize(900, 400));
        EXPECT_TRUE(picture(display, configure, pictures() + "/configure.png"));
        closeBox(display, configure);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        closeBox(display, main);
        EXPECT_EQ(run.wait(60000), 0) << run.output();
    }

    // After a restart the report is in the list: chosen there, the page opens it.
    ProgramRun again(m_user.path(), m_app);
    const Window main = awaitMainWindow(display, again, mainLog());
    ASSERT_NE(main, 0u) << again.output();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const int before = static_cast<int>(logLines(mainLog()).size());
    const std::vector<wxRect> cash = openCashPage(display, main, 3);
    ASSERT_EQ(cash.size(), 5u);
    // The page may be busy with its first start: the tab is clicked until it is selected.
    ASSERT_TRUE(eventually(
        [&] {
            if (lineWith("Selected: My Reports", "", before) >= 0)
                return true;
            for (const auto& [window, title] : shownWindows(display, again.pid()))
                if (window != main)
                    closeBox(display, window);
            click(cash[3].GetPosition() + cash[3].GetSize() / 2);
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            return false;
        },
        20000));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // No player is active after the restart: the player finder that the page opens is
    // cancelled (its Cancel button over the preview; a click on the empty preview when
    // it is not there), the editor does not need a player to list its reports.
    const wxRect frame = screenRect(display, main);
    click(wxPoint(frame.x + 533, frame.y + 342));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_TRUE(picture(display, main, pictures() + "/restarted.png"));
    // The list, and its one entry in the list's drop-down.
    click(wxPoint(frame.x + 136, frame.y + 204));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    click(wxPoint(frame.x + 127, frame.y + 234));
    const bool reopened = eventually(
        [&] { return lineWith("Opening report: Cash Player/" + utf8(reportName), "", before) >= 0; }, 10000);
    EXPECT_TRUE(picture(display, main, pictures() + "/reopened.png"));
    EXPECT_TRUE(reopened) << "the stored report is listed and opens\n" << populations();
    // Its preview asks for a player again: cancelled, and the program ends.
    click(wxPoint(frame.x + 533, frame.y + 342));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    closeBox(display, main);
    EXPECT_EQ(again.wait(60000), 0) << again.output();
}
