// The user's own results in the real Velvane4: on a fresh user folder against the test
// server, the PokerStars cash files of a folder are imported from the import page with
// "Get Hands From Disk" (the folder chosen in the toolkit's dialog); then View Stats
// opens the cash Results page on "Player Summary", whose grid is exported from its
// right-click menu into a CSV file (the toolkit's save dialog, typed into as a user
// does). The active player's row of that file holds the Hands and VPIP of the database,
// and "Site Summary" shows the site's row. A picture of the filled grid is kept.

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

class GuiResultsReportRoad : public ProgramRoadFixture
{
protected:
    GuiResultsReportRoad() : ProgramRoadFixture("vn_results") {}

    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        if (TestSupport::env("VN_CORPUS_DIR").empty())
            GTEST_SKIP() << "VN_CORPUS_DIR is not set";
        setUpRoad(m_stars.path() + "/Watched");
        if (IsSkipped() || HasFatalFailure())
            return;
        // Copies of the site's cash files, in a folder of the test's own.
        const wxString corpus = wxString::FromUTF8(TestSupport::env("VN_CORPUS_DIR")) + "/fpdb/cash/Stars/Flop";
        wxArrayString files;
        wxDir::GetAllFiles(corpus, &files, "*.txt", wxDIR_FILES);
        ASSERT_FALSE(files.IsEmpty()) << utf8(corpus);
        ASSERT_TRUE(wxFileName::Mkdir(hands(), 0755, wxPATH_MKDIR_FULL));
        for (const wxString& file : files)
            ASSERT_TRUE(wxCopyFile(file, hands() + "/" + wxFileName(file).GetFullName()));
        // No automatic import gets in the way of the manual one.
        Options::setUserDirectory(m_user.path());
        ImportOptions::autoStart(PokerStarsHandHistory::SITE_ID, false);
        // The folder dialog opens on the copies, as when the user chose them before.
        GuiOptions::directory("ManualImportDirectory", hands());
        // The cash Results page opens on "Player Summary", as after the user chose it.
        GuiOptions::setString("WP-Cash-Results", "ActiveReport", "Player Summary");
        Options::setUserDirectory(wxString());
        ASSERT_TRUE(wxFileName::Mkdir(pictures(), 0700, wxPATH_MKDIR_FULL));
    }
    wxString hands() const { return m_stars.path() + "/Copies"; }


    // What the import told the user, and the errors, for a failure's message.
    std::string importLog() const
    {
        std::string text;
        for (const std::string& line : logLines(mainLog()))
            if (line.find("Import") != std::string::npos || line.find("Error") != std::string::npos)
                text += line + "\n";
        return text;
    }
};
} // namespace

TEST_F(GuiResultsReportRoad, ImportedHandsShowInThePlayerSummaryItsExportAndTheSiteSummary)
{
    OwnDisplay own;
    Display* display = own.get();
    ASSERT_NE(display, nullptr);

    ProgramRun run(m_user.path(), m_app);
    const Window main = awaitMainWindow(display, run, mainLog());
    ASSERT_NE(main, 0u) << run.output();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));

    // Import page: "Get Hands From Disk", "Select Directory", the folder confirmed.
    const std::vector<wxPoint> buttons = importButtons(display, main, pictures() + "/import-page.ppm");
    ASSERT_GE(buttons.size(), 2u) << "the import page's buttons are found";
    xdotool({"mousemove", "--sync", std::to_string(buttons[1].x), std::to_string(buttons[1].y)});
    xdotool({"click", "1"});
    Window ask = await(display, run.pid(), "Get Hands from Disk");
    ASSERT_NE(ask, 0u) << run.output();
    xdotool({"key", "Tab"});
    xdotool({"key", "space"});
    Window chooser = await(display, run.pid(), "Choose Directory to Import");
    ASSERT_NE(chooser, 0u) << run.output();
    EXPECT_TRUE(picture(display, chooser, pictures() + "/choose-directory.png"));
    // "Open" at the dialog's lower right takes the folder it shows.
    const wxRect place = screenRect(display, chooser);
    xdotool({"mousemove", "--sync", std::to_string(place.GetRight() - 50), std::to_string(place.GetBottom() - 24)});
    xdotool({"click", "1"});
    ASSERT_NE(await(display, run.pid(), "Confirm"), 0u) << "the import asks before it starts";
    xdotool({"key", "Return"});

    // The import ends: the stored hands stop changing.
    Database db(utf8(m_database));
    std::string last;
    int steady = 0;
    ASSERT_TRUE(eventually(
        [&] {
            const std::string now = db.scalar("SELECT count(*) FROM cash_hand_summary");
            steady = (now == last && std::atoi(now.c_str()) > 0) ? steady + 1 : 0;
            last = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            return steady >= 6;
        },
        90000))
        << importLog() << [&] {
               std::string titles;
               for (const auto& [window, title] : shownWindows(display, run.pid()))
                   titles += "[" + title + "] ";
               picture(display, main, pictures() + "/import-failed.png");
               return titles;
           }();
    const std::vector<std::string> lines = logLines(mainLog());
    const int activeLine = lineOf(lines, "Setting active player: ");
    ASSERT_GE(activeLine, 0) << importLog();
    static const std::regex activeText("Setting active player: (.*) \\(([0-9]+)\\)$");
    std::smatch active;
    ASSERT_TRUE(std::regex_search(lines[activeLine], active, activeText)) << lines[activeLine];
    const std::string player = active[1];
    const std::string site = active[2];

    // View Stats: the cash Results page opens on its first report.
    std::vector<wxRect> pages;
    ASSERT_TRUE(eventually([&] { return (pages = findTabs(screenshot(display, screenRect(display, main)), 150)).size() == 3; },
                           5000));
    const wxPoint viewStats = pages[2].GetPosition() + pages[2].GetSize() / 2;
    xdotool({"mousemove", "--sync", std::to_string(viewStats.x), std::to_string(viewStats.y)});
    xdotool({"click", "1"});
    ASSERT_TRUE(eventually(
        [&] { return lineOf(logLines(mainLog()), "Population took", lineOf(logLines(mainLog()), "Results-Player-Summary")) >= 0; },
        30000))
        << readFile(mainLog()).substr(readFile(mainLog()).size() - 3000);
    EXPECT_TRUE(picture(display, main, pictures() + "/player-summary.png"));

    // Right click on the first row (under the grid's header, below the page bars), "Export
    // Report", the file's path typed into the save dialog; the file's rows, and its columns
    // by title.
    std::map<std::string, size_t> column;
    const auto exportGrid = [&](const wxString& file) {
        const wxPoint row(screenRect(display, main).x + screenRect(display, main).width / 2, pages[2].GetBottom() + 45);
        xdotool({"mousemove", "--sync", std::to_string(row.x), std::to_string(row.y)});
        xdotool({"click", "3"});
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        // Refresh, Change Active Player, Configure Report, Export Report.
        for (int i = 0; i < 4; ++i)
            xdotool({"key", "Down"});
        xdotool({"key", "Return"});
        if (!await(display, run.pid(), "Choose File to Save"))
            return std::vector<std::vector<std::string>>();
        xdotool({"key", "ctrl+a"});
        xdotool({"type", "--delay", "5", utf8(file)});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        xdotool({"key", "Return"});
        eventually([&] { return !readFile(file).empty(); }, 10000);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto rows = csvRows(readFile(file));
        column.clear();
        for (size_t i = 0; i < rows[0].size(); ++i)
            column[rows[0][i]] = i;
        return rows;
    };
    const wxString exported = m_stars.path() + "/player-summary.csv";
    const auto rows = exportGrid(exported);
    ASSERT_GE(rows.size(), 2u) << readFile(exported);
    ASSERT_TRUE(column.count("Player") && column.count("Hands") && column.count("VPIP")) << readFile(exported);
    const std::vector<std::string>* mine = nullptr;
    for (const auto& each : rows)
        if (each.size() == rows[0].size() && each[column["Player"]] == player)
            mine = &each;
    ASSERT_NE(mine, nullptr) << player << " in " << readFile(exported);
    // The database's figures: every hand of the player; VPIP over the hands with a chance
    // to put money in (a walk in the big blind is none).
    const std::string where = " FROM cash_hand_player_statistics s JOIN player p ON p.id_player = s.id_player "
                              "WHERE p.player_name = '" + std::regex_replace(player, std::regex("'"), "''") +
                              "' AND p.id_site = " + site;
    const int hands = std::atoi(db.scalar("SELECT count(*)" + where).c_str());
    const int vpip = std::atoi(db.scalar("SELECT count(*)" + where + " AND s.flg_vpip").c_str());
    const int chances = std::atoi(db.scalar("SELECT count(*)" + where + " AND NOT (s.flg_blind_b AND s.id_action_p = 0)").c_str());
    ASSERT_GT(hands, 0);
    EXPECT_EQ((*mine)[column["Hands"]], std::to_string(hands));
    EXPECT_EQ((*mine)[column["VPIP"]], utf8(wxString::Format("%.1f", chances ? 100.0 * vpip / chances : 0.0)));

    // "Site Summary" from the report choice (the page's options at the left, under the
    // player's choice): the site's row.
    xdotool({"mousemove", "--sync", std::to_string(screenRect(display, main).x + 150),
             std::to_string(pages[2].GetBottom() + 128)});
    xdotool({"click", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(eventually(
        [&] {
            const std::vector<std::string> now = logLines(mainLog());
            const int made = lineOf(now, "Results-Site-Summary");
            return made >= 0 && lineOf(now, "Population took", made) >= 0;
        },
        30000))
        << "Site Summary is chosen and fills";
    EXPECT_TRUE(picture(display, main, pictures() + "/site-summary.png"));
    const wxString sites = m_stars.path() + "/site-summary.csv";
    const auto siteRows = exportGrid(sites);
    ASSERT_TRUE(column.count("Site")) << readFile(sites);
    bool stars = false;
    for (const auto& each : siteRows)
        stars = stars || (each.size() == siteRows[0].size() && each[column["Site"]] == "PokerStars");
    EXPECT_TRUE(stars) << readFile(sites);
    closeBox(display, main);
    EXPECT_EQ(run.wait(60000), 0) << run.output();
}
