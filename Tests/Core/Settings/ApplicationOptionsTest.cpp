// Program-wide settings of the group General and the in-memory flags.
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/Settings/Options.h"
#include "Support/TestSupport.h"

// Checks the General settings and the in-memory flags of ApplicationOptions against a real
// configuration file. Each test gets its own fixture, whose SetUp points Options at a temporary
// directory before anything is read or written. The logging override and the startup flag outlive
// a single test, so TearDown resets both to false. Some tests go through the getters, others
// inspect the file itself.
class ApplicationOptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Options::setUserDirectory(m_dir.path());
        ApplicationOptions::setLoggingOverride(false);
    }
    void TearDown() override
    {
        ApplicationOptions::setLoggingOverride(false);
        ApplicationOptions::isInStartup(false);
        Options::setUserDirectory(wxString());
    }

    // Reads the raw file instead of going through the getters, so a test can pin the exact layout
    // on disk.
    std::string cfgBytes() const { return TestSupport::readFile(Options::getDefaultConfigFile()); }

    // Destroyed only after TearDown has run, so Options has already been pointed elsewhere by
    // then.
    TestSupport::TempDir m_dir;
};

TEST_F(ApplicationOptionsTest, MissingSettingsReadAsTheirDefaults)
{
    EXPECT_TRUE(ApplicationOptions::downloadUpdatesAuto());
    EXPECT_TRUE(ApplicationOptions::enableCommunity());
    EXPECT_FALSE(ApplicationOptions::getLogging());
    EXPECT_EQ(ApplicationOptions::proxyServer(), "");
    EXPECT_EQ(ApplicationOptions::proxyPort(), 0);
}

TEST_F(ApplicationOptionsTest, WritesTheSettingsOfGroupGeneral)
{
    ApplicationOptions::downloadUpdatesAuto(false);
    ApplicationOptions::enableCommunity(false);
    ApplicationOptions::setLogging(true);
    // The comparison is exact: one group header, keys in the order they were set, booleans as Y or
    // N.
    EXPECT_EQ(cfgBytes(), "[General]\nDownloadUpdatesAuto=N\nCommunity=N\nLogging=Y\n");
    EXPECT_FALSE(ApplicationOptions::downloadUpdatesAuto());
    EXPECT_FALSE(ApplicationOptions::enableCommunity());
    EXPECT_TRUE(ApplicationOptions::getLogging());

    Options::setString("General", "ProxyServer", "proxy.lan");
    Options::setString("General", "ProxyPort", "3128");
    EXPECT_EQ(ApplicationOptions::proxyServer(), "proxy.lan");
    EXPECT_EQ(ApplicationOptions::proxyPort(), 3128);
    // Text that is not a number gives 0, the same result as a missing port.
    Options::setString("General", "ProxyPort", "none");
    EXPECT_EQ(ApplicationOptions::proxyPort(), 0);
}

TEST_F(ApplicationOptionsTest, SettingLoggingAgainLeavesTheFileUntouched)
{
    ApplicationOptions::setLogging(true);
    struct stat before = {};
    ASSERT_EQ(::stat(Options::getDefaultConfigFile().utf8_string().c_str(), &before), 0);
    ApplicationOptions::setLogging(true);
    struct stat after = {};
    ASSERT_EQ(::stat(Options::getDefaultConfigFile().utf8_string().c_str(), &after), 0);
    // Replacing the file by a new one would normally change the inode; rewriting it in place would
    // change the modification time.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(cfgBytes(), "[General]\nLogging=Y\n");
}

TEST_F(ApplicationOptionsTest, TheOverrideForcesLoggingWithoutReadingTheFile)
{
    // Creates the file, which must exist before a watch can be added, and stores false, so a later
    // true can come only from the override.
    ApplicationOptions::setLogging(false);
    const std::string path = Options::getDefaultConfigFile().utf8_string();

    // The kernel reports every opening of the settings file.
    const int watcher = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watcher, 0);
    ASSERT_GE(::inotify_add_watch(watcher, path.c_str(), IN_OPEN), 0);
    // Drains the queued events, so each call reports only openings since the previous one. The
    // descriptor is non-blocking: read returns -1 once the queue is empty, which ends the loop.
    auto opened = [watcher] {
        alignas(inotify_event) char events[4096];
        bool any = false;
        while (::read(watcher, events, sizeof events) > 0)
            any = true;
        return any;
    };

    ApplicationOptions::setLoggingOverride(true);
    EXPECT_TRUE(ApplicationOptions::getLogging());
    EXPECT_FALSE(opened()) << "the settings file was read";

    // Without the override the setting is read (which the watch sees).
    ApplicationOptions::setLoggingOverride(false);
    EXPECT_FALSE(ApplicationOptions::getLogging());
    // Also shows that the watch works, which gives the earlier negative result its meaning.
    EXPECT_TRUE(opened());
    ::close(watcher);
}

TEST_F(ApplicationOptionsTest, FlagsSetOnOneThreadAreSeenOnAnother)
{
    EXPECT_FALSE(ApplicationOptions::isInStartup());
    ApplicationOptions::isInStartup(true);
    bool seen = false;
    // Joining before seen is read makes the plain bool sufficient.
    std::thread([&seen] { seen = ApplicationOptions::isInStartup(); }).join();
    EXPECT_TRUE(seen);
    ApplicationOptions::isInStartup(false);
    EXPECT_FALSE(ApplicationOptions::isInStartup());
}
