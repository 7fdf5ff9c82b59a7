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
        // The cash Results page opens on "Player Summary", as after the user chose it.
        setUpCorpusRoad({"/fpdb/cash/Stars/Flop"}, "*.txt",
                        [] { GuiOptions::setString("WP-Cash-Results", "ActiveReport", "Player Summary"); });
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
    ASSERT_NO_FATAL_FAILURE(importFromDisk(display, run, main));

    // The import ends: the stored hands stop changing.
    Database db(utf8(m_database));
    ASSERT_NO_FATAL_FAILURE(awaitImportEnd(display, run, main, db));
    std::string player;
    std::string site;
    ASSERT_NO_FATAL_FAILURE(activePlayer(player, site));

    // View Stats: the cash Results page opens on its first report.
    std::vector<wxRect> pages;
    ASSERT_NO_FATAL_FAILURE(viewStats(display, main, pages));
    ASSERT_TRUE(eventually(
        [&] { return lineOf(logLines(mainLog()), "Population took", lineOf(logLines(mainLog()), "Results-Player-Summary")) >= 0; },
        30000))
        << readFile(mainLog()).substr(readFile(mainLog()).size() - 3000);
    EXPECT_TRUE(picture(display, main, pictures() + "/player-summary.png"));

    // Right click on the first row (under the grid's header, below the page bars), "Export
    // Report", the file's path typed into the save dialog; the file's rows, and its columns
    // by title.
    std::map<std::string, size_t> column;
    // Refresh, Change Active Player, Configure Report, Export Report.
    const auto exportGrid = [&](const wxString& file) {
        const wxPoint row(screenRect(display, main).x + screenRect(display, main).width / 2, pages[2].GetBottom() + 45);
        return ProgramRoadFixture::exportGrid(display, run, row, 4, file, column);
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
