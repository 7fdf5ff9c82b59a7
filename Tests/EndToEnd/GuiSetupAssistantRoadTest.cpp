// A new user's first start of the real Velvane4: after the local server is set up, the
// setup assistant opens by itself with the configuration wrapper holding every step's
// page; walked to Finish, the assistant then runs the confirmed steps one after the other
// (currency, sites, themes, replayer), and the first run goes on to the main window once
// the assistant is closed. The local server the first run sets up is removed afterwards.

#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "SetupAssistantRoad.h"
#include "Support/GuiFixture.h"
#include "Support/ProgramRoad.h"
#include "Support/TestSupport.h"

using namespace ProgramRoad;

class GuiSetupAssistantRoad : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        if (!wxFileExists(VN_BINARY_DIR "/Velvane4"))
            GTEST_SKIP() << "Velvane4 is not built";
        if (LocalServerSetup::serverProgramsFolder().empty())
            GTEST_SKIP() << "the PostgreSQL server programs are not installed";
        if (geteuid() == 0 && !getpwnam("postgres"))
            GTEST_SKIP() << "as root the local server runs as the user postgres";
        chmod(m_user.path().utf8_str(), 0755);
        m_app = makeApplicationFolder(m_user.path(), VN_BINARY_DIR);
        ASSERT_FALSE(m_app.empty());
    }
    wxString mainLog() const { return m_user.path() + "/Logs/Velvane4.log"; }

    TestSupport::TempDir m_user;
    wxString m_app;
};

TEST_F(GuiSetupAssistantRoad, TheFirstRunOpensTheAssistantWithEveryPageAndRunsTheConfirmedSteps)
{
    ServersOf cleanup{m_user.path() + "/registry.ini", VN_BINARY_DIR "/Velvane4Helper"};
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    ProgramRun run(m_user.path(), m_app);

    Window main = 0;
    std::set<std::string> asked;
    for (int waited = 0; waited < 240000 && !main && run.wait(1) == -1000; waited += 200)
    {
        Window other = 0;
        std::string title;
        Window found = 0;
        for (const auto& [window, name] : shownWindows(display, run.pid()))
        {
            if (name.rfind(kMainTitle, 0) == 0)
                found = window;
            else if (name != "Velvane" && name != "Velvane4")
            {
                other = window;
                title = name;
            }
        }
        if (other)
        {
            asked.insert(title);
            if (title == SetupAssistantRoad::kTitle)
                SetupAssistantRoad::answer(display, other, mainLog());
            else if (title == "New Features")
                closeBox(display, other);
            else
            {
                xdotool({"windowfocus", "--sync", std::to_string(other)});
                xdotool({"key", SetupAssistantRoad::acceptedOnFirstRun(title) ? "Return" : "Escape"});
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
            }
            continue;
        }
        main = found;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_NE(main, 0u) << run.output();
    EXPECT_NE(asked.count(SetupAssistantRoad::kTitle), 0u) << "the first run opened the assistant";

    const std::vector<std::string> lines = logLines(mainLog());
    std::string steps;
    for (const std::string& line : lines)
        if (line.find("[wdSetupAssistant]") != std::string::npos || line.find("[vnSetupItemBase]") != std::string::npos)
            steps += line + "\n";
    SCOPED_TRACE(steps);
    // The assistant, without a parent, and in it the wrapper with the pages of every step.
    const int assistant = lineOf(lines, "Opening Dialog: Setup Assistant [WindowDialog::wdSetupAssistant]");
    const int wrapper = lineOf(lines, "Opening Dialog: Setup Assistant [WindowDialog::wdConfigWrapper]");
    ASSERT_GE(assistant, 0);
    ASSERT_GT(wrapper, assistant);
    EXPECT_LT(lineOf(lines, "setup assistant not available"), 0);
    // The confirmed steps ran one after the other, in row order.
    int from = wrapper;
    for (const char* step : {"Configure Currency", "Configure Sites", "Configure Themes", "Configure Replayer"})
    {
        SCOPED_TRACE(step);
        const int started = lineOf(lines, std::string("[wdSetupAssistant] Starting: ") + step, from);
        ASSERT_GT(started, from);
        const int completed = lineOf(lines, std::string("[wdSetupAssistant] Completed: ") + step, started);
        ASSERT_GT(completed, started);
        from = completed;
    }
    EXPECT_GE(lineOf(lines, "[wdSetupAssistant] Configure Currency: Currency configuration saved."), 0);
    EXPECT_GE(lineOf(lines, "[wdSetupAssistant] Configure Sites: Site configuration complete."), 0);
    EXPECT_GE(lineOf(lines, "[wdSetupAssistant] Configure Themes: Themes configuration saved."), 0);

    for (int waited = 0; waited < 3000; waited += 200)
    {
        for (const auto& [window, name] : shownWindows(display, run.pid()))
            if (name == "New Features")
                closeBox(display, window);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    closeBox(display, main);
    EXPECT_EQ(run.wait(60000), 0) << run.output();
    XCloseDisplay(display);
}
