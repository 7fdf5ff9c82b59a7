// The personal results graph in the real Velvane4: on a fresh user folder against the test
// server, the PokerStars cash and tournament files of the corpus are imported from the
// import page with "Get Hands From Disk"; View Stats then opens on "$" → "Graphs" →
// "Personal Results", which loads the hero's hands and draws the winnings line; "$" →
// "Results" opens "Calendar" and "T" → "Graphs" the overall
// results (cash and tournaments) with their line. The
// active player the import sets lives only as long as the run, so everything happens in
// one run. A picture of the graph is kept.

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

class GuiPersonalGraphsRoad : public ProgramRoadFixture
{
protected:
    GuiPersonalGraphsRoad() : ProgramRoadFixture("vn_personal") {}

    void SetUp() override
    {
        setUpCorpusRoad({"/fpdb/cash/Stars/Flop", "/fpdb/tour/Stars/Flop"}, "*.txt", [] {
            GuiOptions::setString("WP-Cash-Graphs", "ActiveReport", "Personal Results");
            GuiOptions::setString("BBAR-Main-CT", "ActivePage", "$");
            GuiOptions::setString("BBAR-Main-Cash-Reports", "ActivePage", "Graphs");
            GuiOptions::setString("WP-Cash-Results", "ActiveReport", "Calendar");
            GuiOptions::setString("BBAR-Main-Tourney-Reports", "ActivePage", "Graphs");
            GuiOptions::setString("WP-Tourney-Graphs", "ActiveReport", "Overall Results (Cash + Tournament)");
        });
    }
};
} // namespace

TEST_F(GuiPersonalGraphsRoad, PersonalResultsDrawsTheImportedPlay)
{
    OwnDisplay own;
    Display* display = own.get();
    ASSERT_NE(display, nullptr);
    {
        ProgramRun run(m_user.path(), m_app);
        const Window main = awaitMainWindow(display, run, mainLog());
        ASSERT_NE(main, 0u) << run.output();
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        ASSERT_NO_FATAL_FAILURE(importFromDisk(display, run, main));
        Database db(utf8(m_database));
        ASSERT_NO_FATAL_FAILURE(awaitImportEnd(display, run, main, db, 120000,
                                               "SELECT (SELECT count(*) FROM cash_hand_summary) + (SELECT count(*) "
                                               "FROM tourney_hand_summary)"));
        // The import makes the busiest player the active one, which the later runs restore.
        ASSERT_TRUE(eventually([&] { return lineOf(logLines(mainLog()), "Setting active player: ") >= 0; }, 60000))
            << logTail();
        // View Stats: the cash Graphs page opens on the personal results graph.
        std::vector<wxRect> pages;
        ASSERT_NO_FATAL_FAILURE(viewStats(display, main, pages));
        ASSERT_TRUE(eventually([&] { return lineWith("GRP-PersonalResults-Cash", "Population took") >= 0; }, 60000))
            << logTail();
        EXPECT_GE(lineWith("rptGraphPersonalResultsOptions", "loadGraph: Hands Played, My Currency: reload: true"), 0)
            << logTail();
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        EXPECT_TRUE(picture(display, main, pictures() + "/personal-results.png"));
        EXPECT_GT(countColour(screenshot(display, screenRect(display, main)), 0x00A000), 40)
            << "the winnings line is drawn";

        // "$" → "Results" opens on "Calendar", which loads the month it shows (the current one).
        const wxRect frame = screenRect(display, main);
        const wxRect right(pages[2].GetRight() + 5, frame.y, frame.GetRight() - pages[2].GetRight() - 5, 120);
        std::vector<wxRect> cash;
        ASSERT_TRUE(eventually([&] { return (cash = findTabs(screenshot(display, right), 300)).size() == 5; }, 5000));
        const int beforeCalendar = static_cast<int>(logLines(mainLog()).size());
        xdotool({"mousemove", "--sync", std::to_string(cash[0].x + cash[0].width / 2),
                 std::to_string(cash[0].y + cash[0].height / 2)});
        xdotool({"click", "1"});
        ASSERT_TRUE(eventually([&] { return lineWith("[Calendar]", "Population took", beforeCalendar) >= 0; }, 60000))
            << logTail();
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        EXPECT_TRUE(picture(display, main, pictures() + "/calendar.png"));

        // "T" → "Graphs" opens on the overall results, which draw the played days.
        const wxRect games(pages[2].GetRight() + 4, frame.y, 160, pages[2].GetBottom() - frame.y + 8);
        std::vector<wxRect> kinds;
        ASSERT_TRUE(eventually([&] { return (kinds = findTabs(screenshot(display, games), 60)).size() == 2; }, 5000))
            << "the $ and T tabs";
        const int beforeOverall = static_cast<int>(logLines(mainLog()).size());
        xdotool({"mousemove", "--sync", std::to_string(kinds[1].x + kinds[1].width / 2),
                 std::to_string(kinds[1].y + kinds[1].height / 2)});
        xdotool({"click", "1"});
        ASSERT_TRUE(
            eventually([&] { return lineWith("[GRP-OverallResults]", "Population took", beforeOverall) >= 0; }, 60000))
            << logTail();
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        EXPECT_TRUE(picture(display, main, pictures() + "/overall-results.png"));
        EXPECT_GT(countColour(screenshot(display, screenRect(display, main)), 0x00A000), 40)
            << "the overall line is drawn";
        closeBox(display, main);
        EXPECT_EQ(run.wait(60000), 0) << run.output();
    }
}
