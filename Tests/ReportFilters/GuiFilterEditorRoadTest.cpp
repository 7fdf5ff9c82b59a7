// The filter editor in the real Velvane4: on a fresh user folder against the test server,
// Configure > "Configure Filters" is live and opens the editor, and the log holds no
// "not available" line for it.

#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <sys/stat.h>

#include "Core/Platform/XOwnDisplay.h"
#include "Database/PostgresConnection.h"
#include "Gui/Reports/Filters/ReportFilterRules.h"
#include "Support/GuiFixture.h"
#include "Support/PgFixture.h"
#include "Support/ProgramRoad.h"
#include "ReportFiltersRoadFixture.h"
#include "Support/ProgramRoadFixture.h"
#include "Support/TestSupport.h"

using namespace ProgramRoad;

namespace
{
class GuiFilterEditorRoad : public ReportFiltersRoadFixture
{
protected:
    GuiFilterEditorRoad() : ReportFiltersRoadFixture("vn_feditor") {}
};
} // namespace

TEST_F(GuiFilterEditorRoad, TheConfigureMenuOpensTheFilterEditor)
{
    OwnDisplay own;
    Display* display = own.get();
    ASSERT_NE(display, nullptr);

    ProgramRun run(m_user.path(), m_app);
    const Window main = awaitMainWindow(display, run, mainLog());
    ASSERT_NE(main, 0u) << run.output();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));

    // "Configure" of the menu bar, at the window's top left beside "File".
    const Window dialog = openMenuEntry(display, run.pid(), main, 77, "Configure Filters", 10);
    const bool opened = dialog != 0;
    if (opened)
    {
        // Nothing edited: the close box closes it without a question.
        closeBox(display, dialog);
        EXPECT_TRUE(eventually([&] { return windowOf(display, run.pid(), "Configure Filters") == 0; }, 5000));
    }
    EXPECT_TRUE(opened) << tail();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_LT(lineOf(logLines(mainLog()), "Filter layouts dialog not available"), 0);
    EXPECT_LT(lineOf(logLines(mainLog()), "Configure Filters not available"), 0);

    closeBox(display, main);
    int ended = run.wait(3000);
    for (int i = 0; i < 20 && ended == -1000; ++i)
    {
        for (const auto& [window, title] : shownWindows(display, run.pid()))
            if (window != main)
            {
                xdotool({"windowfocus", "--sync", std::to_string(window)});
                xdotool({"key", "Return"});
            }
        ended = run.wait(3000);
    }
    EXPECT_EQ(ended, 0) << run.output() << tail();
}
