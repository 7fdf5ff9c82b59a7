// The overview in the real Velvane4: on a fresh user folder against the test server,
// copies of the PokerStars cash and tournament files are imported from the import page
// with "Get Hands From Disk"; then View Stats opens the cash Results page on "Overview":
// its key statistics show the active player's hands as the database counts them, the
// results graph is drawn (a picture is kept) over the stake grid, and a double click on
// a stake row shows that stake's hands and the "Filter Limit" link; "T" opens the
// tournament Results on their overview with one graph point per tournament.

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

class GuiOverviewRoad : public ProgramRoadFixture
{
protected:
    GuiOverviewRoad() : ProgramRoadFixture("vn_overview") {}

    void SetUp() override
    {
        // The files of a player of both kinds are named to come first, so that the hero the
        // import meets first (the active player) has cash hands and tournaments.
        setUpCorpusRoad({"/fpdb/cash/Stars/Flop", "/fpdb/tour/Stars/Flop"}, "*.txt", nullptr, false,
                        [](const wxString& file) {
                            const bool hero = TestSupport::readFile(file).find("Dealt to Hero ") != std::string::npos;
                            return (hero ? "0-" : "1-") + wxFileName(file).GetFullName();
                        });
    }

};
} // namespace

TEST_F(GuiOverviewRoad, TheCashResultsOpenOnTheOverviewAndAStakeRowDrillsIntoItsHands)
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

    // View Stats: the cash Results page opens on its first report, the overview.
    std::vector<wxRect> pages;
    ASSERT_NO_FATAL_FAILURE(viewStats(display, main, pages));
    ASSERT_TRUE(eventually(
        [&] { return lineOf(logLines(mainLog()), "[RPT-Cash-Player/Results-By-Stake-Basic] Population took") >= 0; },
        30000))
        << readFile(mainLog()).substr(readFile(mainLog()).size() - 3000);
    const auto populated = [&](const std::string& control) {
        return eventually([&] { return lineOf(logLines(mainLog()), "[" + control + "] Population took") >= 0; }, 30000);
    };
    ASSERT_TRUE(populated("KS-Cash-Results-KeyStats"));
    ASSERT_TRUE(populated("GRP-BaseOverview-Cash-Results-Overview"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));

    // The key statistics: the player's hands as the database counts them.
    const std::string where = " FROM cash_hand_player_statistics s JOIN player p ON p.id_player = s.id_player "
                              "WHERE p.player_name = '" + std::regex_replace(player, std::regex("'"), "''") +
                              "' AND p.id_site = " + site;
    const int hands = std::atoi(db.scalar("SELECT count(*)" + where).c_str());
    ASSERT_GT(hands, 0);
    std::string shown;
    ASSERT_TRUE(eventually(
        [&] {
            static const std::regex keyText("\\[BaseOverview-Cash-Results-Overview\\] Key statistics: Hands=([0-9,]+)");
            for (const std::string& line : logLines(mainLog()))
            {
                std::smatch found;
                if (std::regex_search(line, found, keyText))
                    shown = std::regex_replace(std::string(found[1]), std::regex(","), "");
            }
            return !shown.empty();
        },
        30000))
        << "the key statistics are shown";
    EXPECT_EQ(shown, std::to_string(hands));

    // The results graph is drawn in its series colour above the stake grid.
    const wxRect window = screenRect(display, main);
    const Shot shot = screenshot(display, window);
    int blue = 0;
    for (const uint32_t pixel : shot.pixels)
        blue += pixel == 0x5BC3FFu ? 1 : 0;
    EXPECT_GT(blue, 20) << "the winnings line";
    EXPECT_TRUE(picture(display, main, pictures() + "/cash-overview.png"));

    // A double click on the first stake row (the lower half, under the group bars and the
    // grid's header) drills into its hands.
    const int x = window.x + window.width / 2;
    bool drilled = false;
    for (int y = window.y + window.height / 2 + 40; y < window.y + window.height - 60 && !drilled; y += 10)
    {
        xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
        xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
        drilled = eventually([&] { return lineOf(logLines(mainLog()), "Filter Limit") >= 0; }, 700);
    }
    ASSERT_TRUE(drilled) << "a stake row is double-clicked";
    EXPECT_TRUE(populated("Hand List")) << "the stake's hands are listed";
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_TRUE(picture(display, main, pictures() + "/cash-overview-stake.png"));
    const std::vector<std::string> after = logLines(mainLog());
    const int message = lineOf(after, "Filter Limit");
    ASSERT_GE(message, 0);
    EXPECT_NE(after[message].find("Some of the data on this page is filtered by"), std::string::npos) << after[message];
    // The link names the stake as the grid shows it.
    const std::string stake = db.scalar("SELECT l.limit_name FROM cash_limit l WHERE l.id_limit = (SELECT s.id_limit" +
                                        where + " ORDER BY s.id_limit LIMIT 1)");
    EXPECT_NE(after[message].find(">Stake: "), std::string::npos) << after[message];
    EXPECT_EQ(after[message].find(">Stake: 1<"), std::string::npos) << "not the stake's id: " << after[message] << stake;

    // "T" (the second of the game tabs beside View Stats): the tournament Results open on
    // their overview, whose graph has one point per tournament of the player.
    const wxRect games(pages[2].GetRight() + 4, window.y, 160, pages[2].GetBottom() - window.y + 8);
    std::vector<wxRect> kinds;
    ASSERT_TRUE(eventually([&] { return (kinds = findTabs(screenshot(display, games), 60)).size() == 2; }, 5000))
        << "the $ and T tabs";
    const wxPoint tourneys = kinds[1].GetPosition() + kinds[1].GetSize() / 2;
    xdotool({"mousemove", "--sync", std::to_string(tourneys.x), std::to_string(tourneys.y)});
    xdotool({"click", "1"});
    static const std::regex pointsText("\\[BaseOverview-Tourney-Results-Overview\\] Tournament graph: ([0-9]+) tournaments");
    std::string points;
    ASSERT_TRUE(eventually(
        [&] {
            for (const std::string& line : logLines(mainLog()))
            {
                std::smatch found;
                if (std::regex_search(line, found, pointsText))
                    points = found[1];
            }
            return !points.empty();
        },
        30000))
        << "the tournament graph loads";
    const std::string tourneyCount =
        db.scalar("SELECT count(*) FROM tourney_results r JOIN player p ON p.id_player = r.id_player WHERE "
                  "p.player_name = '" + std::regex_replace(player, std::regex("'"), "''") + "' AND p.id_site = " + site);
    EXPECT_GT(std::atoi(tourneyCount.c_str()), 0) << player << " plays tournaments";
    EXPECT_EQ(points, tourneyCount);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_TRUE(picture(display, main, pictures() + "/tourney-overview.png"));
    closeBox(display, main);
    const int ended = run.wait(60000);
    EXPECT_EQ(ended, 0) << run.output() << [&] {
        // What still stands between the close and the end.
        std::string titles;
        for (const auto& [window, title] : shownWindows(display, run.pid()))
            titles += "[" + title + "] ";
        if (ended == -1000)
            picture(display, DefaultRootWindow(display), pictures() + "/not-closed.png");
        return titles + "\n" + logTail();
    }();
}
