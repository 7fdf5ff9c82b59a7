// The settings store's rewrite under the advisory lock the HUD program's store takes too:
// it waits for the other program, keeps what the other program wrote meanwhile, and two
// processes writing at once lose no change.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include <gtest/gtest.h>

#include "Core/Platform/FileLock.h"
#include "Core/Settings/Options.h"
#include "Support/TestSupport.h"

namespace
{
class SettingsFileLockTest : public ::testing::Test
{
protected:
    wxString file() const { return folder.file("Velvane.cfg"); }
    TestSupport::TempDir folder;
};
}

TEST_F(SettingsFileLockTest, ARewriteWaitsForTheLockAndKeepsTheOtherWritersChange)
{
    ASSERT_TRUE(TestSupport::writeFile(file(), "[HudGui]\nNotesWindowX=450\n"));
    std::atomic<bool> written{false};
    std::thread writer;
    {
        const vnxFileLock held(file(), false); // the HUD program in the middle of its rewrite
        ASSERT_TRUE(held.isLocked());
        writer = std::thread([&] {
            Options::setInteger("General", "Runs", 8, file());
            written = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_FALSE(written);
        ASSERT_TRUE(TestSupport::writeFile(file() + ".new", "[HudGui]\nNotesWindowX=512\n"));
        ASSERT_EQ(0, std::rename(std::string((file() + ".new").fn_str()).c_str(), std::string(file().fn_str()).c_str()));
    }
    writer.join();
    EXPECT_EQ(8, Options::getInteger("General", "Runs", 0, file()));
    EXPECT_EQ(512, Options::getInteger("HudGui", "NotesWindowX", 0, file()));
}

TEST_F(SettingsFileLockTest, TwoProcessesWritingAtOnceLoseNoChange)
{
    ASSERT_TRUE(TestSupport::writeFile(file(), ""));
    constexpr int keys = 40;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        for (int i = 0; i < keys; ++i)
            Options::setInteger("Child", wxString::Format("k%d", i), i + 1, file());
        _exit(0);
    }
    for (int i = 0; i < keys; ++i)
        Options::setInteger("Parent", wxString::Format("k%d", i), i + 1, file());
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    for (int i = 0; i < keys; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(i + 1, Options::getInteger("Child", wxString::Format("k%d", i), 0, file()));
        EXPECT_EQ(i + 1, Options::getInteger("Parent", wxString::Format("k%d", i), 0, file()));
    }
}
