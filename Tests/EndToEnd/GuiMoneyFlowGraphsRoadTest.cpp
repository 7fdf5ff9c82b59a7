// The money-flow chart and the game-statistics graphs in the real Velvane4: on a fresh
// user folder against the test server, the PokerStars cash files of a folder are imported
// from the import page with "Get Hands From Disk"; View Stats then opens the cash Results
// page on "Money Flow Chart", which runs Graphviz and shows its image (arrows in the
// chart's green or red). A second run opens View Stats on the cash "Graphs" page, whose
// "Global Game Statistics" draws the pot-size bars. Pictures of both are kept.

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <wx/dir.h>

#include "Core/Platform/XOwnDisplay.h"
#include "Core/Settings/GuiOptions.h"
#include "Support/GuiFixture.h"
#include "Support/PgFixture.h"
#include "Support/ProgramRoad.h"
#include "Support/ProgramRoadFixture.h"
#include "Support/TestSupport.h"

using namespace ProgramRoad;

namespace
{
using Database = ProgramDatabase;

class GuiMoneyFlowGraphsRoad : public ProgramRoadFixture
{
protected:
    GuiMoneyFlowGraphsRoad() : ProgramRoadFixture("vn_moneyflow") {}

    void SetUp() override
    {
        // The cash Results page opens on the money-flow chart, as after the user chose it.
        setUpCorpusRoad({"/fpdb/cash/Stars/Flop"}, "*.txt", [] {
            GuiOptions::setString("WP-Cash-Results", "ActiveReport", "Money Flow Chart");
            GuiOptions::setString("WP-Cash-Graphs", "ActiveReport", "Global Game Statistics");
        });
    }

};
} // namespace

TEST_F(GuiMoneyFlowGraphsRoad, TheMoneyFlowChartShowsAGraphvizImageAndTheGameStatisticsDrawTheirBars)
{
    OwnDisplay own;
    Display* display = own.get();
    ASSERT_NE(display, nullptr);
    {
        ProgramRun run(m_user.path(), m_app);
        const Window main = awaitMainWindow(display, run, mainLog());
        ASSERT_NE(main, 0u) << run.output();
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));

        // Import page: "Get Hands From Disk", "Select Directory", the folder confirmed.
        ASSERT_NO_FATAL_FAILURE(importFromDisk(display, run, main));

        Database db(utf8(m_database));
        ASSERT_NO_FATAL_FAILURE(awaitImportEnd(display, run, main, db));
        ASSERT_GE(lineOf(logLines(mainLog()), "Setting active player: "), 0) << logTail();

        // View Stats: the cash Results page opens on the money-flow chart.
        std::vector<wxRect> pages;
        ASSERT_NO_FATAL_FAILURE(viewStats(display, main, pages));
        int populated = -1;
        ASSERT_TRUE(eventually(
            [&] { return (populated = lineWith("RPT-vsPlayerChart", "Population took")) >= 0; }, 60000))
            << logTail();
        // Graphviz ran, and said nothing wrong.
        ASSERT_TRUE(eventually([&] { return lineWith("[vnVsPlayer]", "Executing: ", populated) >= 0; }, 30000))
            << logTail();
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        EXPECT_EQ(lineWith("vnVsPlayer (Error)", ""), -1) << logTail();
        EXPECT_EQ(lineWith("vnQueryVsPlayer (Error)", ""), -1) << logTail();
        EXPECT_TRUE(picture(display, main, pictures() + "/money-flow-chart.png"));
        const Shot shown = screenshot(display, screenRect(display, main));
        EXPECT_GT(countColour(shown, 0x00AA00) + countColour(shown, 0xAA0000), 40)
            << "the arrows of the hero's winnings and losses are on screen";
        closeBox(display, main);
        EXPECT_EQ(run.wait(60000), 0) << run.output();
    }

    // The second run opens View Stats on the cash Graphs page.
    Options::setUserDirectory(m_user.path());
    GuiOptions::setString("BBAR-Main", "ActivePage", "View Stats");
    GuiOptions::setString("BBAR-Main-CT", "ActivePage", "$");
    GuiOptions::setString("BBAR-Main-Cash-Reports", "ActivePage", "Graphs");
    Options::setUserDirectory(wxString());
    ProgramRun run(m_user.path(), m_app);
    const Window main = awaitMainWindow(display, run, mainLog());
    ASSERT_NE(main, 0u) << run.output();
    ASSERT_TRUE(eventually(
        [&] { return lineWith("GRP-GameStats-Cash-PotSize", "Population took") >= 0; }, 60000))
        << logTail();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(picture(display, main, pictures() + "/global-game-statistics.png"));
    EXPECT_GT(countColour(screenshot(display, screenRect(display, main)), 0x5DBB4E), 200)
        << "the pot-size bars are drawn";
    closeBox(display, main);
    EXPECT_EQ(run.wait(60000), 0) << run.output();
}
