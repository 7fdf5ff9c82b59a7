// The PokerStars and Standardized importers of automatic import on real folders: which
// folders they watch, which files become feeders, what they report and what they start.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "Core/CoreHooks.h"
#include "Core/DirectoryMonitor.h"
#include "HandHistory/Input/AutoImporter.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/PokerStars/PokerStarsAutoImporter.h"
#include "Sites/PokerStars/PokerStarsOptions.h"
#include "Sites/ProgramSites.h"
#include "Sites/Standardized/StandardizedOptions.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"

namespace
{
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// Gives each test an empty folder, a logged user folder and the site registry, and collects the
// importers' status messages in m_lines for comparison.
class PokerStarsAutoImporterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sites have to be registered before importer() can look one up by its number.
        ProgramSites::registerAll();
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        DirectoryMonitor::inst()->init();
        // The services are shared by all importers, so the whole set is kept. A test may replace
        // further callbacks, such as the clock, without undoing that itself.
        m_saved = AutoImporter::services();
        AutoImporter::services().status = [this](const AutoImporter::StatusEvent& event) {
            m_lines.push_back(utf8(event.message));
        };
        // Off by default, so that loading an importer does not involve the fast-fold grabber. The
        // test of the muted importer turns it on.
        PokerStarsOptions::zoomHud(false);
    }
    void TearDown() override
    {
        // The callbacks installed by a test refer to the fixture or to local variables of the
        // test, so they must not stay in the shared services after it.
        AutoImporter::services() = m_saved;
        m_user.reset();
    }

    static SmartPointer<AutoImporter> importer(int siteId)
    {
        return SiteInterfaceManager::sm_inst.getInterfaceFromID(siteId)->getAutoImporter();
    }
    static void setFolders(const std::vector<wxString>& folders)
    {
        Array<wxString> list;
        for (const wxString& f : folders)
            list.add(f);
        PokerStarsOptions::handHistoryDirectories(list);
    }
    // Cuts the folder and the separator after it from each path, so a file in a subfolder reads
    // "sub/c.txt". The result is sorted because the order in which a folder is scanned is not
    // fixed.
    static std::vector<std::string> names(const Array<SmartPointer<HandHistoryFeeder>>& feeders,
                                          const wxString& base)
    {
        std::vector<std::string> out;
        for (const auto& f : feeders)
            out.push_back(utf8(f->getFileName().Mid(base.Length() + 1)));
        std::sort(out.begin(), out.end());
        return out;
    }
    // Compares whole messages, not parts of them.
    bool posted(const std::string& line) const
    {
        return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
    }

    TestSupport::TempDir m_folder;
    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    AutoImporter::Services m_saved;
    std::vector<std::string> m_lines;
};
} // namespace

// One watchable folder is enough for load to succeed. The error text is filled even then if
// another folder had to be left out, so a caller cannot take a non-empty error for a failure.
TEST_F(PokerStarsAutoImporterTest, LoadWatchesTheFoldersThatCanBeWatched)
{
    TestSupport::TempDir other;
    // A path inside an existing folder that is not created, so it cannot be watched.
    const wxString missing = other.file("gone");
    struct Row
    {
        const char* what;
        std::vector<wxString> folders;
        bool loaded;
        std::string error;
    };
    const Row rows[] = {
        {"none configured", {}, false, "PokerStars auto-importer needs to be configured."},
        {"one of two", {m_folder.path(), missing}, true, "Unable to monitor PokerStars directory: " + utf8(missing)},
        {"none watchable", {missing}, false, "PokerStars: No Directories to Monitor"},
        {"one", {m_folder.path()}, true, ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        setFolders(row.folders);
        SmartPointer<AutoImporter> stars = importer(100);
        wxString error;
        EXPECT_EQ(stars->load(error), row.loaded);
        EXPECT_EQ(utf8(error), row.error);
        stars->stop();
    }
    EXPECT_TRUE(posted("PokerStars: Starting auto-import."));
}

// Four files meet the first pass: two recent text files, one of them in a subfolder, one file with
// another extension, and one text file that is too old.
TEST_F(PokerStarsAutoImporterTest, OnlyNewAndChangedTextFilesBecomeFeedersAndTheFirstPassIsReportedOnce)
{
    ASSERT_TRUE(wxFileName::Mkdir(m_folder.file("sub"), wxS_DIR_DEFAULT));
    ASSERT_TRUE(TestSupport::writeFile(m_folder.file("a.txt"), "PokerStars Hand #1\n"));
    ASSERT_TRUE(TestSupport::writeFile(m_folder.file("b.log"), "PokerStars Hand #2\n"));
    ASSERT_TRUE(TestSupport::writeFile(m_folder.file("sub/c.txt"), "PokerStars Hand #3\n"));
    ASSERT_TRUE(TestSupport::writeFile(m_folder.file("old.txt"), "PokerStars Hand #4\n"));
    const wxDateTime longAgo = wxDateTime::Now() - wxTimeSpan::Days(3);
    // Sets the access and modification times and leaves the creation time alone. Without this the
    // file would count as new like the others.
    ASSERT_TRUE(wxFileName(m_folder.file("old.txt")).SetTimes(&longAgo, &longAgo, nullptr));
    setFolders({m_folder.path()});

    SmartPointer<AutoImporter> stars = importer(100);
    wxString error;
    ASSERT_TRUE(stars->load(error));
    Array<SmartPointer<HandHistoryFeeder>> feeders;
    stars->getNewFeeders(feeders);
    EXPECT_EQ(names(feeders, m_folder.path()), (std::vector<std::string>{"a.txt", "sub/c.txt"}));
    // b.log appears in neither number: a file with the wrong extension is not an old file but no
    // candidate at all.
    EXPECT_TRUE(posted("PokerStars: Monitoring 2 files, ignoring 1 old files."));
    EXPECT_TRUE(stars->oldFilesIgnored);
    EXPECT_TRUE(posted("PokerStars: Loading hand history file: " + utf8(m_folder.file("a.txt"))));

    // Later passes: only what changed, and no second report.
    Array<SmartPointer<HandHistoryFeeder>> later;
    // The files already handed out have not changed, so asking again must not produce a second
    // feeder for them.
    stars->getNewFeeders(later);
    EXPECT_EQ(later.getCount(), 0);
    ASSERT_TRUE(TestSupport::writeFile(m_folder.file("sub/d.txt"), "PokerStars Hand #5\n"));
    ASSERT_TRUE(TestSupport::writeFile(m_folder.file("e.log"), "PokerStars Hand #6\n"));
    // Notices about changes in a folder arrive with a delay, so the importer is asked repeatedly
    // until something turns up.
    ASSERT_TRUE(TestSupport::eventually([&] {
        stars->getNewFeeders(later);
        return later.getCount() > 0;
    }));
    EXPECT_EQ(names(later, m_folder.path()), std::vector<std::string>{"sub/d.txt"});
    int reports = 0;
    // Looks for both wordings of the report, so that a second one is noticed whichever wording it
    // has.
    for (const auto& line : m_lines)
        reports += line.find("files to monitor") != std::string::npos || line.find("Monitoring") != std::string::npos;
    EXPECT_EQ(reports, 1);
    // Gives up this test's references to the feeders before the importer stops and the folder is
    // removed.
    feeders = Array<SmartPointer<HandHistoryFeeder>>();
    later = Array<SmartPointer<HandHistoryFeeder>>();
    stars->stop();
    EXPECT_TRUE(posted("PokerStars: Stopping auto-import."));
}

// getFileNames starts and stops the importer by itself. The test does not call stop, so the
// stopping message can only come from there.
TEST_F(PokerStarsAutoImporterTest, FileNamesListEveryTextFileAndStopTheWatchesAgain)
{
    ASSERT_TRUE(TestSupport::writeFile(m_folder.file("a.txt"), "x\n"));
    ASSERT_TRUE(TestSupport::writeFile(m_folder.file("b.dat"), "x\n"));
    setFolders({m_folder.path()});
    SmartPointer<AutoImporter> stars = importer(100);
    wxString error;
    const Array<wxString> files = stars->getFileNames(error);
    ASSERT_EQ(files.getCount(), 1);
    EXPECT_EQ(utf8(files[0]), utf8(m_folder.file("a.txt")));
    EXPECT_TRUE(posted("PokerStars: Stopping auto-import."));

    // A failed load stops too.
    m_lines.clear();
    setFolders({});
    EXPECT_EQ(stars->getFileNames(error).getCount(), 0);
    EXPECT_EQ(utf8(error), "PokerStars auto-importer needs to be configured.");
    EXPECT_TRUE(posted("PokerStars: Stopping auto-import."));
}

// The fast-fold option is on, so it is the quiet flag that holds the grabber back. The flag is set
// before load, where the grabber would be started.
TEST_F(PokerStarsAutoImporterTest, AMutedImporterStartsNoFastFoldGrabber)
{
    setFolders({m_folder.path()});
    PokerStarsOptions::zoomHud(true);
    SmartPointer<AutoImporter> stars = importer(100);
    stars->quiet = true;
    wxString error;
    ASSERT_TRUE(stars->load(error));
    // hasHandGrabber is reached through the concrete class, so the cast also checks which class
    // the registry returned for PokerStars.
    auto* concrete = dynamic_cast<PokerStarsAutoImporter*>(stars.get());
    ASSERT_NE(concrete, nullptr);
    EXPECT_FALSE(concrete->hasHandGrabber());
    stars->addMonitorMessage("PokerStars", 3, 0);
    stars->stop();
    // Covers the messages for starting, monitoring and stopping together, since the list was empty
    // when the test began.
    EXPECT_TRUE(m_lines.empty());
}

// Unlike PokerStars, this site treats an empty folder list as a successful start without an error
// text. The same importer is then loaded again with a folder.
TEST_F(PokerStarsAutoImporterTest, StandardizedImporterStartsWithoutFoldersAndWatchesItsPatterns)
{
    StandardizedOptions::handHistoryDirectories(Array<wxString>());
    SmartPointer<AutoImporter> standard = importer(3000);
    wxString error;
    EXPECT_TRUE(standard->load(error));
    EXPECT_EQ(utf8(error), "");
    standard->stop();

    // The first three extensions match the site's patterns. The JSON file is there to be passed
    // over.
    for (const char* name : {"a.ohh", "b.ots", "c.txt", "d.json"})
        ASSERT_TRUE(TestSupport::writeFile(m_folder.file(name), "{}\n"));
    Array<wxString> folders;
    folders.add(m_folder.path());
    StandardizedOptions::handHistoryDirectories(folders);
    ASSERT_TRUE(standard->load(error));
    Array<SmartPointer<HandHistoryFeeder>> feeders;
    standard->getNewFeeders(feeders);
    EXPECT_EQ(names(feeders, m_folder.path()), (std::vector<std::string>{"a.ohh", "b.ots", "c.txt"}));
    // This site does not report its first pass.
    for (const auto& line : m_lines)
        EXPECT_EQ(line.find("files to monitor"), std::string::npos) << line;
    feeders = Array<SmartPointer<HandHistoryFeeder>>();
    standard->stop();
}

// Steps a clock of its own instead of waiting, and records the requests for detection instead of
// running them.
TEST_F(PokerStarsAutoImporterTest, AFinishedTournamentWaitsThirtySecondsBeforeDetection)
{
    wxDateTime now(15, wxDateTime::Jan, 2024, 12, 0, 0);
    std::vector<std::string> queued;
    // Captures now by reference, so assigning to the variable moves the importer's clock.
    AutoImporter::services().now = [&] { return now; };
    AutoImporter::services().detectThreadQueue = [&](int siteId, const wxString& tourneyNo, const wxString& file) {
        queued.push_back(std::to_string(siteId) + " " + utf8(tourneyNo) + " " + utf8(file));
    };
    SmartPointer<AutoImporter> stars = importer(100);
    AutoImporter::detect_info info;
    info.siteName = "PokerStars";
    info.siteId = 100;
    info.tourneyNo = "3001";
    info.game = "Holdem";
    info.fileName = "HH T3001.txt";
    // With no list given, the entry goes to the importer's own detectQueue.
    stars->appendDetectQueueIfUnique(info, nullptr);
    const wxDateTime first = now;
    now += wxTimeSpan::Seconds(5);
    AutoImporter::detect_info again = info;
    stars->appendDetectQueueIfUnique(again, nullptr);
    ASSERT_EQ(stars->detectQueue.getCount(), 1);
    // The repeated entry neither adds a second one nor renews the time. Otherwise a tournament
    // that is reported again and again would keep pushing its detection back.
    EXPECT_EQ(stars->detectQueue[0].queuedAt, first);

    // A list given instead of the queue still checks the queue.
    Array<AutoImporter::detect_info> local;
    stars->appendDetectQueueIfUnique(again, &local);
    EXPECT_EQ(local.getCount(), 0);

    // One millisecond before the limit nothing may happen, and at exactly 30 seconds the entry is
    // due. The wait counts from the first entry, not from the repeat five seconds later.
    now = first + wxTimeSpan::Milliseconds(29999);
    stars->processDetectQueue();
    EXPECT_TRUE(queued.empty());
    EXPECT_EQ(stars->detectQueue.getCount(), 1);

    now = first + wxTimeSpan::Seconds(30);
    stars->processDetectQueue();
    EXPECT_EQ(queued, std::vector<std::string>{"100 3001 HH T3001.txt"});
    EXPECT_EQ(stars->detectQueue.getCount(), 0);
    // The number moves from the queue to this list, which records that the tournament has been
    // handed to detection.
    ASSERT_EQ(stars->detectedTourneys.getCount(), 1);
    EXPECT_EQ(utf8(stars->detectedTourneys[0]), "3001");
}

// The inner folder lies within the other watched one, so its files would be covered twice. Cancel
// fails the validation, No accepts both folders, and Yes drops one of them.
TEST_F(PokerStarsAutoImporterTest, ANestedFolderIsKeptOrRemovedAsTheUserAnswers)
{
    const wxString inner = m_folder.file("inner");
    ASSERT_TRUE(wxFileName::Mkdir(inner, wxS_DIR_DEFAULT));
    struct Row
    {
        int answer;
        bool valid;
        int folders;
        std::string error;
    };
    const Row rows[] = {
        {wxCANCEL, false, 2, "PokerStars auto-importer cancelled."},
        {wxNO, true, 2, ""},
        {wxYES, true, 1, ""},
    };
    int asked = 0;
    int answer = wxOK;
    // The handler reads answer when it is called, so one handler serves all three rows.
    auto previous = CoreHooks::setMessageDialog([&](const CoreHooks::MessageDialogRequest& request) {
        ++asked;
        EXPECT_EQ(utf8(request.caption), "PokerStars Directory Conflict");
        return answer;
    });
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.answer);
        // Set again for each row, because the answer Yes changes the stored folders as well as the
        // list passed in.
        setFolders({m_folder.path(), inner});
        answer = row.answer;
        asked = 0;
        Array<wxString> folders = PokerStarsOptions::handHistoryDirectories();
        wxString error;
        SmartPointer<AutoImporter> stars = importer(100);
        EXPECT_EQ(stars->validateDirectories(SiteInterfaceManager::sm_inst.getInterfaceFromID(100), folders, error),
                  row.valid);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(folders.getCount(), row.folders);
        EXPECT_EQ(PokerStarsOptions::handHistoryDirectories().getCount(), row.folders);
        EXPECT_EQ(utf8(error), row.error);
    }
    // The handler refers to local variables of this test, so it has to be replaced before they go
    // out of scope.
    CoreHooks::setMessageDialog(previous);
}

// Before the first round the importer has no memory importer to take the hand. The call must
// return false and pass the text unchanged to the callback, so that the hand is not lost.
TEST_F(PokerStarsAutoImporterTest, AHandHandedOverBeforeTheFirstRoundIsKeptForItsSetUp)
{
    SmartPointer<AutoImporter> stars = importer(100);
    Array<wxString> kept;
    EXPECT_FALSE(stars->processSingleHandHistory("PokerStars Hand #1", [&](const wxString& hand) { kept.add(hand); }));
    ASSERT_EQ(kept.getCount(), 1);
    EXPECT_EQ(kept[0], "PokerStars Hand #1");
    bool logged = false;
    // The missing memory importer also has to leave an error in the user's log, not just a false
    // result.
    for (const wxString& line : m_user->logged("AutoImporter (ERROR)"))
        logged = logged || line.Contains("No memory importer available for PokerStars");
    EXPECT_TRUE(logged);
}
