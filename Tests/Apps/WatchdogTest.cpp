/*
 * Checks how the watchdog counts, relaunches and gives up on programs, using real helper
 * processes: one that exits by itself and one that stays. Most steps wait until the process is
 * really gone or present and then call checkApps directly, so each check has one predictable
 * outcome. The last two tests restart the watchdog with another interval and exercise its own
 * thread instead. The watchdog is a singleton behind sm_watchdog, which is null after shutdown.
 */
#include <gtest/gtest.h>

#include <thread>

#include "HostFixture.h"

namespace
{
using Watchdog = HostFixture;

TEST_F(Watchdog, IdsCountFromOneAndMinusOneWithoutWatchdog)
{
    const wxString command = helper("vn_app_exits");
    EXPECT_EQ(vnApiWatchdog::watch("A", command, ""), 1);
    EXPECT_EQ(vnApiWatchdog::watch("B", command, ""), 2);
    // An unknown id must leave the list alone, and killing a process does not end its watch: both
    // entries are still there afterwards.
    vnApiWatchdog::stopWatching(77);
    vnApiWatchdog::killProcess(1);
    EXPECT_EQ(vnApiWatchdog::sm_watchdog->watches().size(), 2u);
    vnApiWatchdog::shutdown();
    EXPECT_EQ(vnApiWatchdog::watch("C", command, ""), -1);
    vnApiWatchdog::stopWatching(1);
    // The name is the last path component cut to 15 characters.
    EXPECT_EQ(vnApiWatchdog::processNameOf("/opt/x/a-very-long-program-name"), "a-very-long-pro");
}

TEST_F(Watchdog, FiveRelaunchesThenDisabledOnce)
{
    vnApiAppHost* host = vnApiAppHost::inst();
    host->clearApps();
    host->addApp("Crashy", "C-1", "1", helper("vn_app_exits"));
    host->launchApp("Crashy");
    vnApiWatchdog* watchdog = vnApiWatchdog::sm_watchdog;
    for (int check = 1; check <= 5; ++check)
    {
        // The helper must have exited before the check; if it were still running, the check would
        // count it as alive and reset the relaunch count.
        ASSERT_TRUE(TestSupport::eventually([] { return running("vn_app_exits") == 0; }));
        watchdog->checkApps();
        ASSERT_EQ(watchdog->watches().size(), 1u);
        EXPECT_EQ(watchdog->watches()[0].relaunches, check);
        EXPECT_TRUE(host->getAppIsEnabled("Crashy"));
    }
    ASSERT_TRUE(TestSupport::eventually([] { return running("vn_app_exits") == 0; }));
    // The sixth failed check finds five relaunches used up and disables the app instead of
    // starting it again.
    watchdog->checkApps();
    EXPECT_FALSE(host->getAppIsEnabled("Crashy"));
    // Disabling stopped watching it.
    EXPECT_TRUE(watchdog->watches().empty());
    watchdog->checkApps();
    EXPECT_EQ(messages(), std::vector<wxString>{"Unable to Start App|The 3rd party app 'Crashy' could not be started.  It "
                                                "has been disabled."});
    const std::vector<wxString> logged = user.logged("vnApiWatchdog");
    // Five relaunching checks and the disabling one log this line; the seventh check has nothing
    // left to watch.
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "Not Running: vn_app_exits"), 6);
}

TEST_F(Watchdog, AProgramSeenRunningResetsTheCount)
{
    vnApiAppHost* host = vnApiAppHost::inst();
    host->clearApps();
    host->addApp("Sleeper", "S-1", "1", helper("vn_app_stays"));
    host->launchApp("Sleeper");
    vnApiWatchdog* watchdog = vnApiWatchdog::sm_watchdog;
    ASSERT_EQ(watchdog->watches().size(), 1u);
    int pid = watchdog->watches()[0].pid;
    started.push_back(pid);
    ASSERT_TRUE(TestSupport::eventually([] { return running("vn_app_stays") > 0; }));
    // Ended twice from outside: relaunched each time.
    for (int check = 1; check <= 2; ++check)
    {
        ::kill(pid, SIGTERM);
        ASSERT_TRUE(TestSupport::eventually([] { return running("vn_app_stays") == 0; }));
        watchdog->checkApps();
        EXPECT_EQ(watchdog->watches()[0].relaunches, check);
        // A relaunch gives a new process id, and the next kill has to hit that one.
        pid = watchdog->watches()[0].pid;
        started.push_back(pid);
        ASSERT_TRUE(TestSupport::eventually([] { return running("vn_app_stays") > 0; }));
    }
    // This check finds the program running, which takes the count from 2 back to 0.
    watchdog->checkApps();
    EXPECT_EQ(watchdog->watches()[0].relaunches, 0);
    EXPECT_TRUE(host->getAppIsEnabled("Sleeper"));
}

TEST_F(Watchdog, ShutdownDuringTheWaitReturnsAtOnce)
{
    // The shipped interval: the thread is in its wait after the first pass.
    vnApiWatchdog::shutdown();
    vnApiWatchdog::setInterval(5000);
    vnApiWatchdog::startup();
    // Gives the thread time to finish its first pass and enter the 5,000 ms wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The join would take seconds without the wake-up; ctest's time-out catches a hang.
    vnApiWatchdog::shutdown();
    EXPECT_EQ(vnApiWatchdog::sm_watchdog, nullptr);
}

TEST_F(Watchdog, RelaunchRacingADisableAndShutdownEnds)
{
    vnApiAppHost* host = vnApiAppHost::inst();
    host->clearApps();
    host->addApp("Racer", "R-1", "1", helper("vn_app_exits"));
    // The watchdog's own thread passes again and again; its relaunch waits for the GUI
    // thread, which is busy with the test and never runs the queued launch.
    vnApiWatchdog::shutdown();
    vnApiWatchdog::setInterval(10);
    vnApiWatchdog::startup();
    host->launchApp("Racer");
    // The log line proves that the thread has seen the exit, so the disable below meets a relaunch
    // that may be under way.
    ASSERT_TRUE(TestSupport::eventually([&] {
        const std::vector<wxString> lines = user.logged("vnApiWatchdog");
        return std::count(lines.begin(), lines.end(), "Not Running: vn_app_exits") > 0;
    }));
    host->setAppIsEnabled("Racer", false);
    host->shutdown();
    // A late relaunch must not enable the app again, and the host's shutdown must have ended the
    // watchdog too.
    EXPECT_FALSE(host->getAppIsEnabled("Racer"));
    EXPECT_EQ(vnApiWatchdog::sm_watchdog, nullptr);
}
}
