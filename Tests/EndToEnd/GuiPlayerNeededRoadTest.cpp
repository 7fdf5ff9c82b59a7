// A report that needs the user's own player, in the real Velvane4 on a fresh user folder
// (no player chosen yet): View Stats opens the cash Results page, which explains in
// "Player Needed" that a player is needed and then opens the player finder.

#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "Core/Platform/XOwnDisplay.h"
#include "Support/GuiFixture.h"
#include "Support/PgFixture.h"
#include "Support/ProgramRoad.h"
#include "Support/ProgramRoadFixture.h"
#include "Support/TestSupport.h"

using namespace ProgramRoad;

namespace
{
class GuiPlayerNeededRoad : public ProgramRoadFixture
{
protected:
    GuiPlayerNeededRoad() : ProgramRoadFixture("vn_player_needed") {}

    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        setUpRoad(m_stars.path() + "/Watched");
    }
};
} // namespace

TEST_F(GuiPlayerNeededRoad, AReportWithoutAPlayerExplainsAndOpensTheFinder)
{
    OwnDisplay own;
    Display* display = own.get();
    ASSERT_NE(display, nullptr);

    ProgramRun run(m_user.path(), m_app);
    const Window main = awaitMainWindow(display, run, mainLog());
    ASSERT_NE(main, 0u) << run.output();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));

    std::vector<wxRect> pages;
    ASSERT_NO_FATAL_FAILURE(viewStats(display, main, pages));
    ASSERT_TRUE(await(display, run.pid(), "Player Needed")) << readFile(mainLog()).substr(0, 3000);
    xdotool({"key", "Return"});
    ASSERT_TRUE(await(display, run.pid(), "Search for Player")) << "the finder follows the explanation";
    EXPECT_GE(lineOf(logLines(mainLog()), "Prompted user for new player name..."), 0);
    // Typing searches the database: the statement is logged.
    xdotool({"type", "--delay", "50", "her"});
    EXPECT_TRUE(eventually([&] { return lineOf(logLines(mainLog()), "Executing Search: ") >= 0; }, 10000));
    xdotool({"key", "Escape"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    closeBox(display, main);
    EXPECT_EQ(run.wait(60000), 0) << run.output();
}
