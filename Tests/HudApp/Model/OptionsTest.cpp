// The HUD program's reading and writing of the main program's settings file: lenient
// switches and numbers, defaults before the file is named, the user folders, and the
// rewrite that two processes make at once without losing either side's change.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <wx/dir.h>

#include "Core/Platform/FileLock.h"
#include "HudApp/Settings/Options.h"
#include "Support/TestSupport.h"

namespace
{
// Drives the static settings functions against a real file in a temporary folder of each test's
// own. The settings state belongs to the whole process, so it is reset on both sides of a test and
// no file name leaks into the next one. A test names its file, writes through the setters and
// reads back through the getters; some then look at the file itself for its inode, mode or
// neighbours. file() gives a path without creating anything, which lets a test start from a
// missing file.
class OptionsTest : public ::testing::Test
{
protected:
    void SetUp() override { Options::resetForTests(); }
    void TearDown() override { Options::resetForTests(); }

    void useFile(const std::string& content)
    {
        ASSERT_TRUE(TestSupport::writeFile(file(), content));
        Options::setConfigFile(file());
    }
    wxString file() const { return folder.file("Velvane.cfg"); }

    TestSupport::TempDir folder;
};
}

TEST_F(OptionsTest, BeforeTheFileIsNamedReadsGiveDefaultsZeroAndEmpty)
{
    EXPECT_TRUE(Options::getBoolean("HudMenu", "Locked", true));
    EXPECT_FALSE(Options::getBoolean("HudMenu", "LockedTableSelect", false));
    // Unlike the switches, numbers and strings ignore the caller's default here: 0 comes back and
    // not 450, an empty string and not "600,400".
    EXPECT_EQ(0, Options::getInt("HudGui", "NotesWindowX", 450));
    EXPECT_EQ("", Options::getString("HandHistoryViewer", "Size", "600,400"));
    Options::setBoolean("HudMenu", "Locked", false); // nowhere to write: nothing happens
    EXPECT_TRUE(Options::getBoolean("HudMenu", "Locked", true));
}

TEST_F(OptionsTest, SwitchesAndNumbersAreReadLeniently)
{
    useFile("[Hud]\nyes=yes\nTRUE=TRUE\nt=t\none=1\nno=no\nzero=0\noff=off\nmaybe=maybe\nempty=\n"
            "thousands=1,200\nfraction=12.9\nword=abc\n");
    // The default is true throughout, so each false must come from the file's text. An unknown
    // word such as "maybe" counts as false, not as the default.
    const std::pair<const char*, bool> switches[] = {{"yes", true},  {"TRUE", true},   {"t", true},
                                                     {"one", true},  {"no", false},    {"zero", false},
                                                     {"off", false}, {"maybe", false}, {"missing", true}};
    for (const auto& [key, expected] : switches)
    {
        SCOPED_TRACE(key);
        EXPECT_EQ(expected, Options::getBoolean("Hud", key, true));
    }
    EXPECT_TRUE(Options::getBoolean("Hud", "empty", true)) << "an empty value is the default";
    EXPECT_FALSE(Options::getBoolean("Hud", "empty", false));

    // The comma is dropped, the fraction cut off (12.9 gives 12, not 13), and a word or an empty
    // value gives 0. Only the missing key takes the 325.
    const std::pair<const char*, int> numbers[] = {
        {"thousands", 1200}, {"fraction", 12}, {"word", 0}, {"empty", 0}, {"missing", 325}};
    for (const auto& [key, expected] : numbers)
    {
        SCOPED_TRACE(key);
        EXPECT_EQ(expected, Options::getInt("Hud", key, 325));
    }
}

TEST_F(OptionsTest, WritesKeepTheRestOfTheFileAndReplaceItWhole)
{
    useFile("[General]\nLogging=Y\n[HudGui]\nNotesWindowX=450\n");
    struct stat before {};
    ASSERT_EQ(0, ::stat(file().fn_str(), &before));
    // Held open, the first file keeps its inode: the file system cannot hand the same
    // number to one of the files written after it.
    const int held = ::open(file().fn_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    // The first write changes a key the file has; the other two need sections it lacks.
    Options::setInt("HudGui", "NotesWindowX", 512);
    Options::setBoolean("HudMenu", "Locked", false);
    Options::setString("HandHistoryViewer", "Size", "640,480");
    EXPECT_EQ(512, Options::getInt("HudGui", "NotesWindowX", 450));
    EXPECT_FALSE(Options::getBoolean("HudMenu", "Locked", true));
    EXPECT_EQ("640,480", Options::getString("HandHistoryViewer", "Size", ""));
    EXPECT_EQ("Y", Options::getString("General", "Logging", ""));

    // Written beside and renamed over: a new file, nothing left behind.
    struct stat after {};
    ASSERT_EQ(0, ::stat(file().fn_str(), &after));
    EXPECT_NE(before.st_ino, after.st_ino);
    ::close(held);
    // The folder held one file at the start, so a leftover from the three rewrites would raise the
    // count.
    wxArrayString files;
    wxDir::GetAllFiles(folder.path(), &files);
    EXPECT_EQ(1u, files.size());
}

TEST_F(OptionsTest, AWriteToAMissingFileCreatesItPrivate)
{
    Options::setConfigFile(file());
    Options::setBoolean("HudMenu", "LockedTableSelect", true);
    EXPECT_TRUE(Options::getBoolean("HudMenu", "LockedTableSelect", false));
    struct stat info {};
    ASSERT_EQ(0, ::stat(file().fn_str(), &info));
    // The mask drops the file type bits; what remains is read and write for the owner alone.
    EXPECT_EQ(0600u, info.st_mode & 0777);
}

TEST_F(OptionsTest, AWriteWaitsForTheOtherProgramsLock)
{
    useFile("[HudGui]\nNotesWindowY=325\n");
    std::atomic<bool> written{false};
    std::thread writer;
    {
        const vnxFileLock held(file(), false); // the main program in the middle of its rewrite
        ASSERT_TRUE(held.isLocked());
        writer = std::thread([&] {
            Options::setInt("HudGui", "NotesWindowY", 400);
            written = true;
        });
        // Gives the thread time to reach the lock; checked at once, the flag could be false merely
        // because the thread had not started.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_FALSE(written);
        // What the other program writes while it holds the lock must survive.
        ASSERT_TRUE(TestSupport::writeFile(file() + ".new", "[HudGui]\nNotesWindowY=325\n[General]\nRuns=7\n"));
        // Runs is only in this new file. A writer that had read the settings before getting the
        // lock would write them back without it.
        ASSERT_EQ(0, ::rename(std::string((file() + ".new").fn_str()).c_str(), std::string(file().fn_str()).c_str()));
    }
    // Joined after the block has released the lock: inside it, this thread and the writer would
    // wait for each other.
    writer.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(400, Options::getInt("HudGui", "NotesWindowY", 0));
    EXPECT_EQ("7", Options::getString("General", "Runs", ""));
}

TEST_F(OptionsTest, TwoProcessesWritingAtOnceLoseNoChange)
{
    useFile("");
    constexpr int keys = 40;
    // The child inherits the file name set above, so both processes rewrite the same file.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        for (int i = 0; i < keys; ++i)
            Options::setInt("Child", wxString::Format("k%d", i), i);
        // Leaves without running destructors or exit handlers, so the child does not tear down its
        // copy of the fixture or go on with the test run.
        _exit(0);
    }
    for (int i = 0; i < keys; ++i)
        Options::setInt("Parent", wxString::Format("k%d", i), i);
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    for (int i = 0; i < keys; ++i)
    {
        SCOPED_TRACE(i);
        // The missing value is -1 because 0 is a real one, stored under k0.
        EXPECT_EQ(i, Options::getInt("Child", wxString::Format("k%d", i), -1));
        EXPECT_EQ(i, Options::getInt("Parent", wxString::Format("k%d", i), -1));
    }
}

TEST_F(OptionsTest, UserFoldersFollowTheMainProgramsRuleAndAreNeverMade)
{
    const wxString previous = TestSupport::env("VN_USER_DIR");
    setenv("VN_USER_DIR", std::string(folder.file("missing").utf8_str()).c_str(), 1);
    EXPECT_EQ("", Options::getUserDirectory());
    // The data folder is the user folder with "/Data" added, even when the user folder is empty.
    EXPECT_EQ("/Data", Options::getUserDataDirectory());
    EXPECT_FALSE(wxDirExists(folder.file("missing")));

    // Starts the second half from fresh state, so nothing worked out for the missing folder can
    // carry over.
    Options::resetForTests();
    setenv("VN_USER_DIR", std::string(folder.path().utf8_str()).c_str(), 1);
    EXPECT_EQ(folder.path() + "/", Options::getUserDirectory());
    EXPECT_EQ(folder.path() + "/", Options::getLogDirectory());
    EXPECT_EQ(folder.path() + "/Data", Options::getUserDataDirectory());
    // An empty saved value counts as not set, so the variable is removed again.
    if (previous.empty())
        unsetenv("VN_USER_DIR");
    else
        setenv("VN_USER_DIR", previous.utf8_str(), 1);
}
