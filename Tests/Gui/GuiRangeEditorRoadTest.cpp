// The range model editor in the real Velvane4: on a fresh user folder against the test
// server, Configure > "Hand Range Models" is live and opens the editor on the shipped
// models, and the log holds no "not available" line for it. (Duplicating and saving
// through the main window's command is GuiRangeEditorMenu's part.)

#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "Core/Platform/XOwnDisplay.h"
#include "Support/ProgramRoadFixture.h"
#include "Support/TestSupport.h"

using namespace ProgramRoad;

namespace
{
class GuiRangeEditorRoad : public ProgramRoadFixture
{
protected:
    GuiRangeEditorRoad() : ProgramRoadFixture("vn_ranges") {}
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        setUpRoad(m_histories.path() + "/Watched");
    }
    std::string tail() const
    {
        const std::string log = ProgramRoad::readFile(mainLog());
        return log.size() > 3000 ? log.substr(log.size() - 3000) : log;
    }
    TestSupport::TempDir m_histories;
};
} // namespace

TEST_F(GuiRangeEditorRoad, ConfigureHandRangeModelsOpensTheEditor)
{
    OwnDisplay own;
    Display* display = own.get();
    ASSERT_NE(display, nullptr);

    ProgramRun run(m_user.path(), m_app);
    const Window main = awaitMainWindow(display, run, mainLog());
    ASSERT_NE(main, 0u) << run.output();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));

    const Window editor = openMenuEntry(display, run.pid(), main, 77, "Hand Range Model Editor", 12);
    ASSERT_NE(editor, 0u) << tail();
    EXPECT_LT(lineOf(logLines(mainLog()), "Hand range model editor not available"), 0);

    // Closing the editor and the program; any question on the way is answered.
    closeBox(display, editor);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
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
