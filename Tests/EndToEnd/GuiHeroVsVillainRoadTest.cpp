// Hero vs Villain and the range visualizer in the real Velvane4: on a fresh user folder
// against the test server, the PokerStars no-limit hold'em cash files of a folder are
// imported from the import page; View Stats opens
// the cash Results page on "Hero vs Villain". Its summary, exported from its right-click
// menu into a CSV file, lists exactly the opponents the database gives by SQL; a click on
// the first opponent fills the hand list below, whose export holds exactly the hands in
// which one of the two won the pot and the other's result is not zero. The Statistics
// page's range visualizer then colours the cells of the hero's hands. Pictures are kept.

#include <map>
#include <set>
#include <sstream>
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

class GuiHeroVsVillainRoad : public ProgramRoadFixture
{
protected:
    GuiHeroVsVillainRoad() : ProgramRoadFixture("vn_versus") {}

    void SetUp() override
    {
        // Its no-limit hold'em cash files: the range visualizer is hold'em only, and the
        // player the import makes active has to have hold'em hands. The cash Results page
        // opens on "Hero vs Villain" and the Statistics page on the range visualizer, as
        // after the user chose them.
        setUpCorpusRoad({"/fpdb/cash/Stars/Flop"}, "NLHE-*.txt", [] {
            GuiOptions::setString("WP-Cash-Results", "ActiveReport", "Hero vs Villain");
            GuiOptions::setString("WP-Cash-Statistics", "ActiveReport", "Holdem Hand Range Visualizer");
        });
    }

};
} // namespace

TEST_F(GuiHeroVsVillainRoad, TheOpponentsAndTheHandsAgainstOneAreThoseOfTheDatabase)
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
        [&] { return lineOf(logLines(mainLog()), "[Versus Player] Population took") >= 0; },
        30000))
        << readFile(mainLog()).substr(readFile(mainLog()).size() - 3000);
    EXPECT_TRUE(picture(display, main, pictures() + "/hero-vs-villain.png"));
    // Right click on the first row (under the grid's header, below the page bars), "Export
    // Report", the file's path typed into the save dialog; the file's rows, and its columns
    // by title.
    std::map<std::string, size_t> column;
    // `entry`: the place of "Export Report" in the grid's menu (after Refresh, Change Active
    // Player and, where the grid offers it, Configure Report).
    const auto exportGrid = [&](const wxString& file, int rowY, int entry) {
        const wxPoint row(screenRect(display, main).x + screenRect(display, main).width / 2, rowY);
        return ProgramRoadFixture::exportGrid(display, run, row, entry, file, column);
    };
    const std::string heroId = db.scalar("SELECT id_player FROM player WHERE player_name = '" +
                                         std::regex_replace(player, std::regex("'"), "''") + "' AND id_site = " + site);
    ASSERT_FALSE(heroId.empty());
    // The grid's header holds two lines of title.
    const int firstRow = pages[2].GetBottom() + 58;
    const wxString summaryFile = m_stars.path() + "/versus.csv";
    const auto rows = exportGrid(summaryFile, firstRow, 3);
    ASSERT_GE(rows.size(), 2u) << readFile(summaryFile);
    ASSERT_TRUE(column.count("Opponent")) << readFile(summaryFile);
    std::set<std::string> shown;
    for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i].size() == rows[0].size() && !rows[i][column["Opponent"]].empty() &&
            rows[i][column["Opponent"]].find("Opponents") == std::string::npos)
            shown.insert(rows[i][column["Opponent"]]);
    // The opponents: the winners of the hands the hero played and lost, and the other
    // players of the hands the hero won.
    std::set<std::string> expected;
    const std::string names = db.scalar(
        "SELECT string_agg(name, chr(10) ORDER BY name) FROM (SELECT DISTINCT p.player_name AS name FROM "
        "cash_hand_summary hs JOIN cash_hand_player_statistics hps ON hps.id_hand = hs.id_hand JOIN player p ON "
        "p.id_player = hps.id_player WHERE hs.id_winner = " + heroId + " AND hps.id_player <> " + heroId +
        " UNION SELECT DISTINCT p.player_name FROM cash_hand_summary hs JOIN cash_hand_player_statistics hps ON "
        "hps.id_hand = hs.id_hand JOIN player p ON p.id_player = hs.id_winner WHERE hs.id_winner > 0 AND "
        "hs.id_winner <> " + heroId + " AND hps.id_player = " + heroId + ") n");
    std::stringstream list(names);
    for (std::string name; std::getline(list, name);)
        expected.insert(name);
    EXPECT_EQ(shown, expected) << readFile(summaryFile);

    // The first opponent highlighted: the hand list below fills.
    const std::string opponent = rows[1][column["Opponent"]];
    const wxRect frame = screenRect(display, main);
    xdotool({"mousemove", "--sync", std::to_string(frame.x + frame.width / 2), std::to_string(firstRow)});
    xdotool({"click", "1"});
    ASSERT_TRUE(eventually(
        [&] { return lineOf(logLines(mainLog()), "[Hands Versus Opponent] Population took") >= 0; }, 30000))
        << readFile(mainLog()).substr(readFile(mainLog()).size() - 3000);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_TRUE(picture(display, main, pictures() + "/hands-versus-opponent.png"));
    const std::string villain = db.scalar("SELECT id_player FROM player WHERE player_name = '" +
                                          std::regex_replace(opponent, std::regex("'"), "''") + "' AND id_site = " + site);
    const int hands = std::atoi(
        db.scalar("SELECT count(DISTINCT hs.id_hand) FROM cash_hand_summary hs JOIN cash_hand_player_statistics hps "
                  "ON hps.id_hand = hs.id_hand WHERE hps.amt_won <> 0 AND ((hs.id_winner = " + villain +
                  " AND hps.id_player = " + heroId + ") OR (hs.id_winner = " + heroId + " AND hps.id_player = " +
                  villain + "))")
            .c_str());
    ASSERT_GT(hands, 0) << opponent;
    // The hand list's rows sit in the lower part of the report, under its own header.
    const wxString handsFile = m_stars.path() + "/hands-versus.csv";
    const auto handRows = exportGrid(handsFile, frame.y + frame.height * 3 / 4, 4);
    ASSERT_GE(handRows.size(), 1u) << readFile(handsFile);
    int listed = 0;
    for (size_t i = 1; i < handRows.size(); ++i)
        listed += handRows[i].size() == handRows[0].size() ? 1 : 0;
    EXPECT_EQ(listed, hands) << opponent << "\n" << readFile(handsFile);

    // "Statistics" in the page bar right of View Stats: the range visualizer's heat map
    // fills, and the cells of the hero's voluntary hands take the scale's greens.
    const wxRect window = screenRect(display, main);
    const int barLeft = pages[2].GetRight() + 5;
    const std::vector<wxRect> statsPages =
        findTabs(screenshot(display, wxRect(barLeft, window.y, window.GetRight() - barLeft, 120)), 300);
    ASSERT_GE(statsPages.size(), 2u) << "the Results/Statistics bar is found";
    const wxPoint statistics = statsPages[1].GetPosition() + statsPages[1].GetSize() / 2;
    xdotool({"mousemove", "--sync", std::to_string(statistics.x), std::to_string(statistics.y)});
    xdotool({"click", "1"});
    ASSERT_TRUE(eventually([&] { return lineOf(logLines(mainLog()), "[HeatMap] Population took") >= 0; }, 30000))
        << readFile(mainLog()).substr(readFile(mainLog()).size() - 3000);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_TRUE(picture(display, main, pictures() + "/range-visualizer.png"));
    const Shot shot = screenshot(display, screenRect(display, main));
    int green = 0;
    for (const uint32_t pixel : shot.pixels)
    {
        const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        // Between (150, 200, 150) and (0, 65, 0): green well above red and blue.
        green += (g >= 60 && g - r >= 40 && g - b >= 40) ? 1 : 0;
    }
    EXPECT_GT(green, 100) << "coloured cells";
    closeBox(display, main);
    EXPECT_EQ(run.wait(60000), 0) << run.output();
}
