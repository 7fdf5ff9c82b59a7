// The directory monitor and the file watcher under it, on real temporary folders.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <wx/arrstr.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/DirectoryMonitor.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/Platform/FileWatcher.h"
#include "Support/TestSupport.h"

namespace
{
using Clock = std::chrono::steady_clock;

// Creates (or empties) the file and dates its last change `ageSeconds` ago.
void makeFile(const wxString& path, long ageSeconds = 0)
{
    const int fd = ::open(path.fn_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but goes on.
    ASSERT_GE(fd, 0) << path;
    timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    // A negative age dates the file into the future. The times are set after opening, because
    // creating or emptying the file stamps it with the current time.
    times[0].tv_sec -= ageSeconds;
    times[1] = times[0];
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
}

void makeFolder(const wxString& path)
{
    // mkdir makes a single level, so callers create the parent folder first.
    ASSERT_EQ(::mkdir(path.fn_str(), 0755), 0) << path;
}

// Polls until the condition holds or five seconds have passed.
bool waitFor(const std::function<bool()>& condition)
{
    // The steady clock keeps the deadline right even if the system time is changed during the
    // wait.
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline)
    {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last check, so that a condition that came true during the final sleep still counts.
    return condition();
}

// A folder listing comes in no promised order, so tests compare sorted copies. Their expected
// lists must be written in sorted order as well.
std::vector<wxString> sorted(const Array<wxString>& files)
{
    std::vector<wxString> out(files.begin(), files.end());
    std::sort(out.begin(), out.end());
    return out;
}

// Runs the monitor from DirectoryMonitor::inst() on a temporary folder. The instance outlives the
// single test, so watches are opened through watch(), which records their ids for TearDown.
// Several tests use the log as their probe, since it shows what the monitor did when the returned
// files alone cannot.
class DirectoryMonitorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings and the log live in a temporary user folder.
        Options::setUserDirectory(m_user.path());
        // A log left over from earlier is closed first, and the user directory is already set by
        // now, so logInit starts a log in the temporary folder, where logged() looks for it.
        logShutdownForTests();
        ApplicationOptions::setLoggingOverride(true);
        logInit(true);
        m_monitor = DirectoryMonitor::inst();
        m_monitor->init();
    }

    void TearDown() override
    {
        // The watches end before the log is shut down and before the temporary folders are removed
        // with the fixture. A test may already have stopped one of these ids, which does nothing
        // the second time.
        for (int id : m_ids)
            m_monitor->stopMonitoring(id);
        logShutdownForTests();
        ApplicationOptions::setLoggingOverride(false);
        Options::setUserDirectory(wxString());
    }

    // Returns the monitor's result unchanged, so a test can check for -1. Without an inclusion
    // every file name is taken. The pattern is added after the watch has started but before the
    // caller can list any files.
    int watch(const wxString& folder, bool subDirectories, const wxString& inclusion = wxString())
    {
        const int id = m_monitor->monitorDirectory(folder, subDirectories);
        if (id > 0)
        {
            m_ids.push_back(id);
            if (!inclusion.empty())
                m_monitor->addInclusion(id, inclusion);
        }
        return id;
    }

    // getNewFiles until it gives something (or five seconds pass).
    Array<wxString> waitForNewFiles(int id)
    {
        // getNewFiles hands out each file once, so the first non-empty answer has to be kept and
        // ends the wait. Files made one after another may be spread over several answers; tests
        // that make several collect them in a set instead.
        Array<wxString> found;
        waitFor([&] {
            found = m_monitor->getNewFiles(id);
            return found.getCount() > 0;
        });
        return found;
    }

    // The texts of the log lines written under the component.
    std::vector<wxString> logged(const wxString& component) const
    {
        return TestSupport::logTexts(Options::getLogDirectory() + "/Velvane4.log", component);
    }

    // Compares only the start of each text, so a caller can leave out the parts that vary, such as
    // the list of files.
    size_t countLogged(const wxString& component, const wxString& prefix) const
    {
        size_t n = 0;
        for (const wxString& text : logged(component))
            if (text.StartsWith(prefix))
                ++n;
        return n;
    }

    // The log is kept in a folder of its own, so writing it raises no change events in the watched
    // m_dir.
    TestSupport::TempDir m_user;
    TestSupport::TempDir m_dir;
    DirectoryMonitor* m_monitor = nullptr;
    std::vector<int> m_ids;
};
}

TEST_F(DirectoryMonitorTest, MonitoringLogsTheFolderAndFailsForWhatIsNoFolder)
{
    makeFile(m_dir.file("plain.txt"));
    const int first = watch(m_dir.path(), true);
    ASSERT_GT(first, 0);
    const wxString missing = m_dir.file("missing");
    EXPECT_EQ(watch(missing, false), -1);
    EXPECT_EQ(watch(m_dir.file("plain.txt"), false), -1);
    // The failed calls used up their ids.
    const int next = watch(m_dir.path(), false);
    // The missing folder took first + 1 and the plain file first + 2.
    EXPECT_EQ(next, first + 3);

    const std::vector<wxString> lines = logged("DirectoryMonitor");
    const wxString quoted = "\"" + m_dir.path() + "\"";
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Monitoring directory: " + quoted + " with sub directories"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Monitoring directory: " + quoted + " without sub directories"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Unable to monitor directory: " + missing), lines.end());
}

TEST_F(DirectoryMonitorTest, UnknownIdsDoNothing)
{
    // Starts at an odd value instead of 0 to show that an unknown id leaves the caller's counter
    // untouched.
    int skipped = 7;
    EXPECT_EQ(m_monitor->getAutoImportFiles(987654, &skipped).getCount(), 0);
    EXPECT_EQ(skipped, 7);
    EXPECT_EQ(m_monitor->getNewFiles(987654).getCount(), 0);
    EXPECT_EQ(m_monitor->getAllFiles(987654, true).getCount(), 0);
    m_monitor->addInclusion(987654, "*.txt");
    m_monitor->addExclusion(987654, "*.txt");
    m_monitor->setDebug(987654, true);
    m_monitor->stopMonitoring(987654);

    // A stopped watch is unknown from then on.
    makeFile(m_dir.file("a.txt"));
    // Called directly instead of through watch(), because the test ends this watch itself. The
    // folder holds a file, so a watch that was still known would return it below.
    const int id = m_monitor->monitorDirectory(m_dir.path(), false);
    ASSERT_GT(id, 0);
    m_monitor->stopMonitoring(id);
    EXPECT_EQ(m_monitor->getNewFiles(id).getCount(), 0);
    EXPECT_EQ(m_monitor->getAllFiles(id, false).getCount(), 0);
}

TEST_F(DirectoryMonitorTest, IncludeFileIgnoresCaseAndLetsExclusionsWin)
{
    // includeFile needs only the two pattern lists, so a dir_info filled by hand is enough and no
    // folder is watched.
    DirectoryMonitor::dir_info info;
    EXPECT_TRUE(DirectoryMonitor::includeFile("/hh/anything.bin", &info)) << "no patterns take everything";
    info.inclusions.add("*.txt");
    info.inclusions.add("HH????.xml");
    info.exclusions.add("*Summary*");
    struct Case
    {
        const char* path;
        bool taken;
    };
    const Case cases[] = {
        {"/hh/Table.txt", true},
        {"/hh/Table.TXT", true},
        {"/hh/hh1234.XML", true},
        {"/hh/hh12345.xml", false},
        {"/hh/Table.log", false},
        {"/hh/Tournament summary.txt", false},  // both an inclusion and an exclusion
        {"C:\\hh\\Table.txt", true},             // the name after the last backslash
        {"/hh/summary\\x/Table.txt", true},     // only the name counts, not its folders
        {"/hh.txt/Table", false},
        {"Table.txt", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DirectoryMonitor::includeFile(c.path, &info), c.taken) << c.path;
}

TEST_F(DirectoryMonitorTest, AgeLimitKeepsTheLastDayAndCountsTheOlderFiles)
{
    // The ages below are chosen around a limit of 24 hours, so the test stops if the limit is
    // another.
    ASSERT_EQ(DirectoryMonitor::sm_ignoreOlderThan, 24);
    makeFile(m_dir.file("now.txt"));
    // 24 hours and 59 minutes are cut to 24, which is not above the limit, so this file is kept.
    // The next one reaches 25 and is left out.
    makeFile(m_dir.file("almost.txt"), 24 * 3600 + 59 * 60);
    makeFile(m_dir.file("old.txt"), 25 * 3600);
    makeFile(m_dir.file("older.txt"), 48 * 3600);
    makeFile(m_dir.file("old.log"), 48 * 3600);  // not taken: neither imported nor counted
    makeFile(m_dir.file("future.txt"), -3 * 3600);

    EXPECT_EQ(DirectoryMonitor::getHoursOld(m_dir.file("almost.txt")), 24);
    EXPECT_EQ(DirectoryMonitor::getHoursOld(m_dir.file("old.txt")), 25);
    // Whole minutes and hours are cut toward zero, so the milliseconds that pass make it -2.
    const int future = DirectoryMonitor::getHoursOld(m_dir.file("future.txt"));
    EXPECT_TRUE(future == -3 || future == -2) << future;
    // A file that cannot be read counts as 0 hours old, the same as a fresh one.
    EXPECT_EQ(DirectoryMonitor::getHoursOld(m_dir.file("no such file")), 0);

    const int id = watch(m_dir.path(), false, "*.txt");
    // The call adds to the counter instead of setting it: 3 from before plus old.txt and older.txt
    // make 5.
    int skipped = 3;
    const Array<wxString> files = m_monitor->getAutoImportFiles(id, &skipped);
    EXPECT_EQ(sorted(files), (std::vector<wxString>{m_dir.file("almost.txt"), m_dir.file("future.txt"),
                                                     m_dir.file("now.txt")}));
    EXPECT_EQ(skipped, 5);
}

TEST_F(DirectoryMonitorTest, CountLimitKeepsTheNewestHundredUpToTenThousandFiles)
{
    struct Case
    {
        int files;
        int old;  // of them, older than the age limit
        int returned;
        int skipped;
    };
    // Age is applied before the two count limits. With 10,001 files and one old, 10,000 remain,
    // which is still allowed: 100 are returned and 9,900 + 1 are skipped. With none old, 10,001
    // remain, so nothing is returned and all of them count as skipped.
    const Case cases[] = {
        {100, 0, 100, 0},
        {150, 0, 100, 50},
        {10001, 1, 100, 9901},  // 10,000 recent: sorted and cut
        {10001, 0, 0, 10001},   // over 10,000: none
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.files << " files, " << c.old << " old");
        TestSupport::TempDir folder;
        // File i is i seconds old; the old ones come last.
        for (int i = 0; i < c.files; ++i)
        {
            // Steps of one second give each file its own place in the order, so the newest hundred
            // are well defined. Even the oldest recent file, at about 10,000 seconds, is under
            // three hours old and far from the age limit.
            const long age = i >= c.files - c.old ? 30 * 3600 + i : i;
            makeFile(folder.file(wxString::Format("h%05d.txt", i)), age);
        }
        const int id = watch(folder.path(), false, "*.txt");
        int skipped = 0;
        const Array<wxString> files = m_monitor->getAutoImportFiles(id, &skipped);
        ASSERT_EQ(files.getCount(), c.returned);
        EXPECT_EQ(skipped, c.skipped);
        // For exactly 100 files only the number is checked, as nothing has to be cut and no order
        // is expected.
        if (c.files > 100 && c.returned > 0)
        {
            // The newest, newest first.
            for (int i = 0; i < c.returned; ++i)
                EXPECT_EQ(files[i], folder.file(wxString::Format("h%05d.txt", i)));
        }
    }
    // One line for four cases: the case with 10,000 recent files is within the limit and must not
    // warn.
    EXPECT_EQ(countLogged("DirectoryMonitor", "Warning: getAutoImportFiles found 10001 files for import"), 1u);
}

TEST_F(DirectoryMonitorTest, NewFilesAreListedOnlyAfterAChange)
{
    makeFile(m_dir.file("first.txt"));
    const int id = watch(m_dir.path(), false, "*.txt");
    // With debug on, the monitor writes a line for each listing, which lets the test tell "listed
    // and found nothing" from "not listed at all".
    m_monitor->setDebug(id, true);

    // A new watch counts as changed: the first call lists the folder.
    EXPECT_EQ(sorted(m_monitor->getNewFiles(id)), std::vector<wxString>{m_dir.file("first.txt")});
    // Nothing changed since: empty, and the folder is not even listed (no debug line).
    const size_t listed = countLogged("DirectoryMontior", "getNewFiles:");
    EXPECT_EQ(listed, 1u);
    EXPECT_EQ(m_monitor->getNewFiles(id).getCount(), 0);
    EXPECT_EQ(countLogged("DirectoryMontior", "getNewFiles:"), listed);

    makeFile(m_dir.file("second.txt"));
    EXPECT_EQ(sorted(waitForNewFiles(id)), std::vector<wxString>{m_dir.file("second.txt")});
    const wxString folder = m_dir.path();
    // At least one, not exactly one: creating, dating and closing a file can raise several events.
    EXPECT_GE(countLogged("DirectoryMontior", "eventStreamCallback: changed: " + folder), 1u);
    EXPECT_GE(countLogged("DirectoryMontior", wxString::Format("getNewFiles: [%i] Returned 1 files: ", id) + folder),
              1u);

    // A known file written again is never returned again; a file the watch does not take
    // is remembered all the same.
    makeFile(m_dir.file("first.txt"));
    makeFile(m_dir.file("notes.log"));
    makeFile(m_dir.file("third.txt"));
    // The changes may reach the monitor in separate steps, so the results of all polls are
    // collected. third.txt is written last; a listing that shows it is made when the other two
    // files are already there, so they would show up in the set if they were returned.
    std::set<wxString> seen;
    waitFor([&] {
        for (const wxString& path : m_monitor->getNewFiles(id))
            seen.insert(path);
        return seen.count(m_dir.file("third.txt")) > 0;
    });
    EXPECT_EQ(seen, std::set<wxString>{m_dir.file("third.txt")});
}

TEST_F(DirectoryMonitorTest, AfterTheWatchStartsOnlyLaterFilesAreNew)
{
    makeFile(m_dir.file("a.txt"));
    makeFile(m_dir.file("b.txt"), 72 * 3600);  // too old to import, known all the same
    const int id = watch(m_dir.path(), false, "*.txt");
    int skipped = 0;
    // This call also marks the files it finds as known, including b.txt, which it leaves out for
    // its age. That is why getNewFiles returns neither of them later.
    EXPECT_EQ(m_monitor->getAutoImportFiles(id, &skipped).getCount(), 1);

    makeFile(m_dir.file("c.txt"));
    EXPECT_EQ(sorted(waitForNewFiles(id)), std::vector<wxString>{m_dir.file("c.txt")});
}

TEST_F(DirectoryMonitorTest, StartAndPlayTakeTheSameFiles)
{
    // "Table.TXT" passes the inclusion "*.txt" both when the watch starts and later on.
    makeFile(m_dir.file("Table.TXT"));
    makeFile(m_dir.file("Summary one.txt"));
    const int id = watch(m_dir.path(), false, "*.txt");
    // The exclusion has to be in place before the first listing, since that listing decides what
    // is imported. It is written in lower case and must still stop both "Summary one.txt" and
    // "SUMMARY two.TXT".
    m_monitor->addExclusion(id, "summary*");
    int skipped = 0;
    EXPECT_EQ(sorted(m_monitor->getAutoImportFiles(id, &skipped)), std::vector<wxString>{m_dir.file("Table.TXT")});

    makeFile(m_dir.file("Table 2.TXT"));
    makeFile(m_dir.file("SUMMARY two.TXT"));
    std::set<wxString> seen;
    waitFor([&] {
        for (const wxString& path : m_monitor->getNewFiles(id))
            seen.insert(path);
        return seen.count(m_dir.file("Table 2.TXT")) > 0;
    });
    EXPECT_EQ(seen, std::set<wxString>{m_dir.file("Table 2.TXT")});
}

TEST_F(DirectoryMonitorTest, SubFolderFilesAreListedAndWatched)
{
    makeFolder(m_dir.file("sub"));
    makeFolder(m_dir.file("sub/deeper"));
    makeFile(m_dir.file("top.txt"));
    makeFile(m_dir.file("sub/deeper/inner.txt"));
    makeFile(m_dir.file("sub/inner.log"));

    const int flat = watch(m_dir.path(), false);
    // Without sub directories the listing stays in the top folder, so neither of the inner files
    // appears.
    EXPECT_EQ(sorted(m_monitor->getAllFiles(flat, false)), std::vector<wxString>{m_dir.file("top.txt")});

    const int deep = watch(m_dir.path(), true, "*.txt");
    EXPECT_EQ(sorted(m_monitor->getAllFiles(deep, false)),
              (std::vector<wxString>{m_dir.file("sub/deeper/inner.txt"), m_dir.file("sub/inner.log"),
                                     m_dir.file("top.txt")}));
    // The second argument decides whether the patterns apply: with false inner.log is listed in
    // spite of "*.txt", with true it is left out.
    EXPECT_EQ(sorted(m_monitor->getAllFiles(deep, true)),
              (std::vector<wxString>{m_dir.file("sub/deeper/inner.txt"), m_dir.file("top.txt")}));
    // Both text files still count as new, so getAllFiles does not mark what it lists as known.
    EXPECT_EQ(m_monitor->getNewFiles(deep).getCount(), 2);

    // Only the sub-folder's own watch can report this file.
    makeFile(m_dir.file("sub/deeper/new.txt"));
    EXPECT_EQ(sorted(waitForNewFiles(deep)), std::vector<wxString>{m_dir.file("sub/deeper/new.txt")});
}

TEST_F(DirectoryMonitorTest, TwoWatchesOfOneFolderAreIndependent)
{
    const int one = watch(m_dir.path(), false);
    const int two = watch(m_dir.path(), true);
    // These calls use up the changed state that a new watch starts with. Each later result must
    // therefore come from a real change, reported to each watch separately.
    EXPECT_EQ(m_monitor->getNewFiles(one).getCount(), 0);
    EXPECT_EQ(m_monitor->getNewFiles(two).getCount(), 0);

    makeFile(m_dir.file("x.txt"));
    EXPECT_EQ(waitForNewFiles(one).getCount(), 1);
    EXPECT_EQ(waitForNewFiles(two).getCount(), 1);

    // Ending one leaves the other served.
    m_monitor->stopMonitoring(one);
    makeFile(m_dir.file("y.txt"));
    EXPECT_EQ(sorted(waitForNewFiles(two)), std::vector<wxString>{m_dir.file("y.txt")});
}

TEST_F(DirectoryMonitorTest, FindInvalidDirsNamesTheContainingFolderFirst)
{
    struct Case
    {
        std::vector<const char*> dirs;
        int position;
        const char* message;
    };
    // The result is the index of the contained folder, whichever way round the two are listed: 1
    // for "/a", "/a/b" and 0 for "/a/b", "/a". A trailing slash does not matter for the comparison
    // but stays in the message. "/a" and "/ab" do not conflict, because the containing path must
    // end at a folder boundary. Without a conflict the result is -1.
    const Case cases[] = {
        {{"/a/b", "/a/b/"}, 1, "Duplicate dir:/a/b/"},
        {{"/a", "/a/b"}, 1, "Invalid dir:/a conflicts with /a/b"},
        {{"/a/b", "/a"}, 0, "Invalid dir:/a conflicts with /a/b"},
        {{"/x", "/a/b/", "/y", "/a/b/c"}, 3, "Invalid dir:/a/b/ conflicts with /a/b/c"},
        {{"/a", "/ab"}, -1, nullptr},
        {{"/A/b", "/a/b"}, -1, nullptr},  // exact comparison
        {{"/a"}, -1, nullptr},
        {{}, -1, nullptr},
    };
    for (const Case& c : cases)
    {
        Array<wxString> dirs;
        for (const char* d : c.dirs)
            dirs.add(d);
        // All cases write to the same log, so each compares with the number of lines before its
        // own call: one more for a conflict, none for a valid list.
        const size_t before = logged("vnDirList::validate").size();
        EXPECT_EQ(DirectoryMonitor::findInvalidDirs(dirs), c.position) << (c.message ? c.message : "");
        const std::vector<wxString> lines = logged("vnDirList::validate");
        if (c.message)
        {
            // Stops here on a wrong count, because back() on an empty vector is undefined.
            ASSERT_EQ(lines.size(), before + 1);
            EXPECT_EQ(lines.back(), c.message);
        }
        else
        {
            EXPECT_EQ(lines.size(), before);
        }
    }
}

// ---- The watcher under the monitor --------------------------------------------------

namespace
{
// The context is the counter that add() registered. It is atomic because the waiting test only
// sleeps and reads, so this runs on another thread.
void countCall(void* context)
{
    static_cast<std::atomic<int>*>(context)->fetch_add(1);
}

// Uses the shared vnxFileWatcher directly, without the monitor's file lists and patterns in
// between. The tests observe it through the number of callbacks and the number of watched folders.
class FileWatcherTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (int handle : m_handles)
            vnxFileWatcher::inst().remove(handle);
    }

    // A refused folder gives 0 here, where the monitor gives -1. Only real handles are kept for
    // removal in TearDown.
    int add(const wxString& folder, bool subFolders, std::atomic<int>& counter)
    {
        const int handle = vnxFileWatcher::inst().add(folder, subFolders, &countCall, &counter);
        if (handle > 0)
            m_handles.push_back(handle);
        return handle;
    }

    TestSupport::TempDir m_dir;
    std::vector<int> m_handles;
};
}

TEST_F(FileWatcherTest, FollowsTheFolderTreeAsItChanges)
{
    std::atomic<int> calls{0};
    makeFolder(m_dir.file("a"));
    makeFolder(m_dir.file("a/b"));
    // Following this link would lead back to the top and round again without end. The count of 3
    // below, for the top folder, a and a/b, shows that links are not followed.
    ASSERT_EQ(::symlink(m_dir.path().fn_str(), m_dir.file("a/loop").fn_str()), 0);  // back up the tree
    const int handle = add(m_dir.path(), true, calls);
    ASSERT_GT(handle, 0);
    vnxFileWatcher& watcher = vnxFileWatcher::inst();
    EXPECT_EQ(watcher.folderCount(handle), 3);

    // Folders made later are watched, and so are trees moved in.
    makeFolder(m_dir.file("new"));
    makeFolder(m_dir.file("new/deeper"));
    // The inner folder may already exist when the event for the outer one is handled, and then
    // raises none that the watcher can see. A new folder must therefore be searched for
    // sub-folders: 3 + 2 = 5.
    EXPECT_TRUE(waitFor([&] { return watcher.folderCount(handle) == 5; })) << watcher.folderCount(handle);
    TestSupport::TempDir outside;
    makeFolder(outside.file("t"));
    makeFolder(outside.file("t/u"));
    // The move is reported for t alone, so u has to be found by searching t, which brings the
    // count from 5 to 7. rename works only within one file system, so both temporary folders must
    // lie on the same one.
    ASSERT_EQ(::rename(outside.file("t").fn_str(), m_dir.file("t").fn_str()), 0);
    EXPECT_TRUE(waitFor([&] { return watcher.folderCount(handle) == 7; })) << watcher.folderCount(handle);

    const int before = calls.load();
    makeFile(m_dir.file("t/u/file.txt"));
    EXPECT_TRUE(waitFor([&] { return calls.load() > before; }));

    // A deleted folder is dropped.
    ASSERT_EQ(::rmdir(m_dir.file("new/deeper").fn_str()), 0);
    // Only new/deeper goes, so 7 becomes 6 and the folder above it stays watched.
    EXPECT_TRUE(waitFor([&] { return watcher.folderCount(handle) == 6; })) << watcher.folderCount(handle);
}

TEST_F(FileWatcherTest, WatchesOnlyTheFolderItselfWithoutSubFolders)
{
    std::atomic<int> calls{0};
    makeFolder(m_dir.file("sub"));
    const int handle = add(m_dir.path(), false, calls);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(vnxFileWatcher::inst().folderCount(handle), 1);
    // Made before the file, so its event comes first. By the time a callback has been seen, the
    // watcher has met a new folder, and the count must still be 1.
    makeFolder(m_dir.file("later"));
    makeFile(m_dir.file("file.txt"));
    EXPECT_TRUE(waitFor([&] { return calls.load() > 0; }));
    EXPECT_EQ(vnxFileWatcher::inst().folderCount(handle), 1);
}

TEST_F(FileWatcherTest, RefusesWhatIsNoFolder)
{
    std::atomic<int> calls{0};
    makeFile(m_dir.file("plain"));
    // A plain file, a missing path and an empty path are all refused with 0, which is not a valid
    // handle.
    EXPECT_EQ(add(m_dir.file("plain"), true, calls), 0);
    EXPECT_EQ(add(m_dir.file("missing"), true, calls), 0);
    EXPECT_EQ(add(wxString(), true, calls), 0);
}

TEST_F(FileWatcherTest, NoCallbackAfterRemoveAndSharedFoldersStayWatched)
{
    std::atomic<int> first{0}, second{0};
    const int one = add(m_dir.path(), false, first);
    const int two = add(m_dir.path(), false, second);
    ASSERT_GT(one, 0);
    ASSERT_GT(two, 0);
    vnxFileWatcher::inst().remove(one);
    EXPECT_EQ(vnxFileWatcher::inst().folderCount(two), 1);
    // Read after remove() has returned; from here on the first counter must not move.
    const int removedCalls = first.load();

    // Two files one after the other: whatever the removal itself reported has been
    // delivered before the second file's event.
    makeFile(m_dir.file("a.txt"));
    EXPECT_TRUE(waitFor([&] { return second.load() > 0; }));
    const int seen = second.load();
    makeFile(m_dir.file("b.txt"));
    EXPECT_TRUE(waitFor([&] { return second.load() > seen; })) << "the kernel watch both shared must remain";
    // The remaining watch has seen the events, so the removed one would have by now.
    EXPECT_EQ(first.load(), removedCalls);
}

TEST_F(FileWatcherTest, ChangesWhileStoppedAreReportedAfterTheRestart)
{
    std::atomic<int> calls{0};
    vnxFileWatcher& watcher = vnxFileWatcher::inst();
    const int handle = add(m_dir.path(), false, calls);
    ASSERT_GT(handle, 0);
    ASSERT_TRUE(watcher.isRunning());
    // The handle stays registered while the watcher is stopped, so the test does not add the
    // folder again after start().
    watcher.stop();
    EXPECT_FALSE(watcher.isRunning());
    makeFile(m_dir.file("while-stopped.txt"));
    // No event was received for the file made in between, so the restart itself has to report the
    // folder as possibly changed. Without that, a monitor above it would miss the file until the
    // next change.
    watcher.start();
    EXPECT_TRUE(waitFor([&] { return calls.load() > 0; }));
}
