// The HUD manager with the real VelvaneHud4 where the launcher looks for it: the program
// starts, passes the version check, answers the launch ping and writes its own log, and
// ends on the manager's shutdown.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "Core/CoreHooks.h"
#include "Core/GuiThreadExecutor.h"
#include "Core/Settings/Options.h"
#include "HudPeerProcess.h"
#include "HudProgramProcess.h"
#include "Hud/Channel/vnxPipe.h"
#include "Core/Platform/vnxProcess.h"
#include "Hud/HudManager.h"
#include "Support/ExecutorPump.h"
#include "Support/LoggedUserFolder.h"

namespace
{
// The HUD programs of this test's channel.
std::vector<int> hudProcesses()
{
    // There is room for 64 ids, and only the first found entries of the array are read.
    int ids[64];
    const int found = vnxProcess::getProcessIds(HudManager::hudProcessName, ids, 64);
    std::vector<int> ours;
    const std::string channel = vnxPipe::channelSuffix();
    for (int i = 0; i < found; ++i)
    {
        std::string theirs;
        // A program counts as ours only when the channel variable in its environment can be read
        // and equals this test's suffix. HUD programs of other channels, and processes whose
        // environment cannot be read, are left out, so tests running side by side do not count
        // each other's programs.
        if (vnxProcess::getEnvironmentValue(ids[i], vnxPipe::channelVariable, theirs) && theirs == channel)
            ours.push_back(ids[i]);
    }
    return ours;
}
}

TEST(GuiHudManagerProgram, TheManagerStartsTheRealProgramWhichPassesTheVersionCheckAndAnswersThePing)
{
    if (TestSupport::env("DISPLAY").empty())
        GTEST_SKIP() << "no display";
    TestSupport::LoggedUserFolder user;
    ScopedHudChannel channel;
    TestSupport::TempDir app;
    // The link gives the temporary application directory a VelvaneHud4 entry without copying the
    // program. It has to exist before startup, which looks for the program there.
    std::filesystem::create_symlink(HudProgramProcess::program(), std::string(app.file("VelvaneHud4").utf8_str()));
    const wxString previousApp = Options::getAppDirectory();
    Options::setAppDirectory(app.path());
    std::mutex boxLock;
    std::vector<wxString> boxes;
    // The hook captures the lock and the list by reference, so the previous hook must be back
    // before they go out of scope. Returning wxOK at once keeps a box from waiting for a user.
    const CoreHooks::MessageBoxFn previousBox =
        CoreHooks::setMessageBox([&](const wxString& text, const wxString&, int) {
            std::lock_guard<std::mutex> guard(boxLock);
            boxes.push_back(text);
            return wxOK;
        });
    const HudManager::HandTagsFn previousTags =
        HudManager::setHandTagsHook([](const wxString&) { return std::vector<HudManager::HandTag>{{"Fold", "f.png"}}; });
    HudManager::resetVersionCheckForTests();
    TestSupport::ExecutorPump pump;

    HudManager::startup();
    const auto ponged = [&] {
        for (const wxString& line : user.logged("HudIpcClient"))
            if (line.StartsWith("PONG: Launch:"))
                return true;
        return false;
    };
    EXPECT_TRUE(pump.until(ponged)) << "the real program answers the launch ping";
    EXPECT_EQ(1u, hudProcesses().size());
    // The HUD program's own log, named by the manager's "Logging" option.
    const wxString hudLog = Options::getLogDirectory() + "/VelvaneHud4.log";
    // The log is written by another process, so it is read again on each poll until the line turns
    // up.
    EXPECT_TRUE(pump.until([&] {
        const std::vector<std::string> lines = hudLogLines(hudLog);
        return std::find(lines.begin(), lines.end(), "[System] Cached Log Entries Complete") != lines.end();
    }));

    HudManager::shutdown(false);
    // The program must be gone before the log is read for the last time, since the exit line is
    // expected to be its very last one.
    EXPECT_TRUE(pump.until([] { return hudProcesses().empty(); })) << "the shutdown command ends it";
    {
        std::lock_guard<std::mutex> guard(boxLock);
        EXPECT_TRUE(boxes.empty()) << "no out-of-date or missing-program box: " << (boxes.empty() ? wxString() : boxes[0]);
    }
    const std::vector<std::string> lines = hudLogLines(hudLog);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("[System] Exit: VelvaneHud v4.18.14", lines.back());

    // These settings outlive the test body, so the values saved at the start are put back for the
    // tests that follow.
    HudManager::setHandTagsHook(previousTags);
    CoreHooks::setMessageBox(previousBox);
    Options::setAppDirectory(previousApp);
}
