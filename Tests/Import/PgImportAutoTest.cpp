// Automatic import against the test server and real watched folders: hands a client
// writes are stored and reported, the HUD gets only the newest hand of a file, the
// controller starts and stops in order, and hands handed over by add-on apps are kept
// until their site imports.

#include <algorithm>

#include <wx/dir.h>
#include <wx/filename.h>

#include "Core/Settings/GuiOptions.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Import/ImportAutoTestSupport.h"
#include "Import/ImportManualTestSupport.h"

using namespace ImportAutoTests;
using Kind = AutoImporter::StatusEvent;

namespace
{
// Gives the tests here their own suite name. They drive the single ImportAuto::inst() controller
// with real files and a real database, so what they see arrives some time after the cause. Most
// checks therefore wait for a stored count or a status line first and compare exact values after
// it.
class PgImportAutoTest : public AutoImportFixture
{
};

// Kept at namespace scope because the slot in the controller test is made from a plain function,
// which cannot capture a local vector. The contents outlive a test, so a test that uses it must
// clear it before connecting.
std::vector<int> g_states;
void recordState(int state)
{
    g_states.push_back(state);
}

// Counts files in the folder and its sub-folders, since wxDIR_DIRS makes the walk descend. A
// folder that does not exist yet counts as 0, so a test may ask about an archive before anything
// has been moved there.
int filesIn(const wxString& folder)
{
    wxArrayString files;
    if (wxDirExists(folder))
        wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS);
    return static_cast<int>(files.size());
}
} // namespace

TEST_F(PgImportAutoTest, HandsAClientWritesAreStoredReportedAndOnlyTheNewestReachesTheHud)
{
    const wxString file = m_stars.file("HH20240115 Aludra.txt");
    // Both hands are in the file before the import starts, so the first look at the folder finds
    // one file with two hands. That is the case in which the older hand must be stored but not
    // passed to the HUD.
    ASSERT_TRUE(TestSupport::writeFile(file, starsHand(900001) + starsHand(900002)));
    startStars();

    ASSERT_TRUE(waitFor([&] { return storedHands() == 2; }));
    // The stored count and the status line are separate results, so each gets its own wait.
    // Waiting for the line of the second hand lets the line of the first be checked without
    // another wait.
    ASSERT_TRUE(waitFor([&] { return m_recorder->hasLine(Kind::INFO, "(#900002)"); }));
    EXPECT_TRUE(m_recorder->hasLine(Kind::INFO, "PokerStars: Found 1 files to monitor."));
    EXPECT_TRUE(m_recorder->hasLine(Kind::INFO, "PokerStars: Hand Imported (#900001) from Aludra"));
    EXPECT_TRUE(m_recorder->hasLine(Kind::INFO, "PokerStars: Hand Imported (#900002) from Aludra"));
    ASSERT_TRUE(waitFor([&] { return !m_recorder->hands().empty(); }));
    // The file's older hand is not the HUD's business.
    ASSERT_EQ(m_recorder->hands().size(), 1u);
    EXPECT_EQ(m_recorder->hands()[0].handNo, "900002");
    EXPECT_EQ(m_recorder->hands()[0].status, 0);

    // The client appends a hand: it is stored and goes to the HUD.
    appendFromProcess(file, starsHand(900003, "Aludra", false, "07"), m_scratch);
    ASSERT_TRUE(waitFor([&] { return storedHands() == 3; }));
    // The recorder's list grows over the whole test, so the new entry is at index 1. It must be
    // 900003 with status 0, the status a newly stored hand has here.
    ASSERT_TRUE(waitFor([&] { return m_recorder->hands().size() == 2; }));
    EXPECT_EQ(m_recorder->hands()[1].handNo, "900003");
    EXPECT_EQ(m_recorder->hands()[1].status, 0);

    // The same hand again, now the newest of its file: a duplicate for the HUD.
    appendFromProcess(file, starsHand(900003, "Aludra", false, "07"), m_scratch);
    // A duplicate leaves the stored count at 3, so that count cannot show when the hand has been
    // handled. The wait is on the HUD's list instead, which goes from 2 to 3 entries, the last
    // with status 2.
    ASSERT_TRUE(waitFor([&] { return m_recorder->hands().size() == 3; }));
    EXPECT_EQ(m_recorder->hands()[2].handNo, "900003");
    EXPECT_EQ(m_recorder->hands()[2].status, 2);
    EXPECT_EQ(storedHands(), 3);
    // Exactly one DUPLICATE event may name 900003: its first arrival was stored, and only the
    // second one is a repeat.
    int duplicates = 0;
    for (const auto& e : m_recorder->events())
        duplicates += e.kind == Kind::DUPLICATE && e.handNo == "900003" ? 1 : 0;
    EXPECT_EQ(duplicates, 1);

    // A fast-fold table's file in a new sub-folder, and a file the site does not write.
    ASSERT_TRUE(wxFileName::Mkdir(m_stars.file("Zoom"), wxS_DIR_DEFAULT));
    // The log file holds a valid hand, so only its file name can keep it out. It is written before
    // the Zoom file. The count must become 4, the three earlier hands plus 900020, and no line may
    // mention 900010.
    ASSERT_TRUE(TestSupport::writeFile(m_stars.file("notes.log"), starsHand(900010, "Castor")));
    ASSERT_TRUE(TestSupport::writeFile(m_stars.file("Zoom/HH Zoom Donati.txt"), starsHand(900020, "Donati", true)));
    ASSERT_TRUE(waitFor([&] { return storedHands() == 4; }));
    ASSERT_TRUE(waitFor([&] { return m_recorder->hasLine(Kind::INFO, "Fast Poker Hand Imported (#900020)"); }));
    EXPECT_TRUE(m_recorder->hasLine(Kind::INFO, "PokerStars: Fast Poker Hand Imported (#900020) from Donati"));
    EXPECT_FALSE(m_recorder->hasLine(Kind::INFO, "#900010"));

    // Every stored hand but the fast-fold one is queued for the cloud.
    const auto cloud = m_recorder->cloud();
    // Four hands are stored: 900001, 900002, 900003 and 900020. Without the fast-fold hand 900020
    // three remain, and the repeated 900003 adds no second entry.
    EXPECT_EQ(cloud.size(), 3u);
    for (const auto& text : cloud)
        EXPECT_EQ(text.find("Zoom"), std::string::npos);

    ImportAuto::inst()->stopImport();
    EXPECT_TRUE(m_recorder->hasLine(Kind::INFO, "Auto-Import stopped."));
    EXPECT_TRUE(m_recorder->hasLine(Kind::INFO, "PokerStars: Stopping auto-import."));
    EXPECT_EQ(storedHands(), 4);
}

TEST_F(PgImportAutoTest, ControllerStartsAndStopsInOrderAndKeepsEachSiteOnce)
{
    std::vector<int>& states = g_states;
    states.clear();
    SlotContainer slots;
    Signal_1<int>& changed = ImportAuto::inst()->signal_state_changed;
    // Connected before the first stopImport, so that the empty list checked below shows that
    // stopping an already stopped controller emits no state.
    slots.addSlot(changed.connect(new Slot_1_Func<int>(&changed, &recordState)));

    ImportAuto::inst()->stopImport();
    EXPECT_TRUE(loggedHas("ImportAuto", "stopImport(): Already stopped"));
    EXPECT_TRUE(states.empty());

    ImportAuto::inst()->startImporting("PokerStars");
    // Neither the repeated site nor the unknown one disturbs the run: the site count stays 1, and
    // the three calls together give a single STARTING and RUNNING pair in the expected states.
    ImportAuto::inst()->startImporting("PokerStars");
    ImportAuto::inst()->startImporting("Nowhere Poker");
    ASSERT_EQ(ImportAuto::inst()->getState(), ImportAuto::RUNNING);
    EXPECT_EQ(ImportAuto::inst()->getImportingSites().getCount(), 1);
    EXPECT_TRUE(m_recorder->hasLine(
        Kind::ERROR_LINE, "Unable to launch auto-import for site: Nowhere Poker. Reason: Could not find interface."));
    EXPECT_TRUE(ImportAuto::inst()->isSiteImporting(100));
    EXPECT_FALSE(ImportAuto::inst()->isSiteImporting(3000));

    // A site that cannot start is reported and the running one goes on; another starts.
    PokerStarsOptions::handHistoryDirectories(Array<wxString>());
    // The folder list was emptied while PokerStars was importing. The run has to end first,
    // because a start for a site that already imports adds nothing, and the failing launch would
    // not be reached.
    ImportAuto::inst()->stopImport();
    ImportAuto::inst()->startImporting("PokerStars");
    ImportAuto::inst()->startImporting("Standardized");
    EXPECT_TRUE(m_recorder->hasLine(Kind::ERROR_LINE,
                                    "PokerStars: Unable to launch auto-import for site: PokerStars. Reason: "
                                    "PokerStars auto-importer needs to be configured."));
    EXPECT_FALSE(ImportAuto::inst()->isSiteImporting(100));
    EXPECT_TRUE(ImportAuto::inst()->isSiteImporting(3000));

    ImportAuto::inst()->stopImport();
    EXPECT_EQ(ImportAuto::inst()->getState(), ImportAuto::STOPPED);
    EXPECT_EQ(ImportAuto::inst()->getStopStep(), 0);
    EXPECT_FALSE(ImportAuto::inst()->isSiteImporting(3000));

    // Two full runs of four states each. The stop made while stopped, the extra starts of the
    // first run and the failed PokerStars launch of the second leave no trace in this list.
    const std::vector<int> expected = {ImportAuto::STARTING, ImportAuto::RUNNING, ImportAuto::STOPPING,
                                       ImportAuto::STOPPED,  ImportAuto::STARTING, ImportAuto::RUNNING,
                                       ImportAuto::STOPPING, ImportAuto::STOPPED};
    EXPECT_EQ(states, expected);

    // The calls of one run. Stopping is not the exact reverse of starting: notes stop before
    // detection, though they also start before it, while the table manager and then the apps go
    // last.
    const std::vector<std::string> once = {"apps started",   "table manager startup", "notes start",
                                           "detection start", "notes stop",           "detection stop",
                                           "table manager shutdown", "apps stopped"};
    std::vector<std::string> calls = m_recorder->calls();
    // The length is checked before the resize, which would otherwise fill a short list with empty
    // strings. The resize cuts off what the second run recorded, so only the first eight calls are
    // compared.
    ASSERT_GE(calls.size(), once.size());
    calls.resize(once.size());
    EXPECT_EQ(calls, once);

    // The stop's steps in the log, in order.
    const std::vector<std::string> steps = {"stopImport(): Begin", "stopImport(): Stop Import", "stopThread()::begin",
                                            "stopThread()::end",   "stopImport(): Stop Notes",
                                            "stopImport(): Stop Tournament Detect",
                                            "stopImport(): Stop Table Manager", "stopImport(): notifyEnd",
                                            "stopImport(): end"};
    std::vector<std::string> lines;
    for (const wxString& line : logged("ImportAuto"))
        lines.push_back(utf8(line));
    auto at = lines.begin();
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step);
        // Each search begins at the line where the step before was found, so the steps must appear
        // in this order while other log lines may stand between them.
        at = std::find(at, lines.end(), step);
        ASSERT_NE(at, lines.end());
    }
    // One END line for each of the two runs; the stopImport made while already stopped adds none.
    EXPECT_EQ(m_recorder->countLines(Kind::END, ""), 2);
}

TEST_F(PgImportAutoTest, HandsFromAppsWaitWhileStoppedAndAreImportedAndArchivedBySite)
{
    const wxString hand = wxString::FromUTF8(starsHand(900101, "Bellatrix"));
    // Stopped: site 0 cannot be kept; site 100 is kept for its next run.
    EXPECT_FALSE(ImportAuto::inst()->importHand(hand, 0));
    EXPECT_TRUE(loggedHas("ImportAuto::importHand", "Invalid Site ID.  Cannot archive hand history for later import"));
    // While stopped, true means that the hand was kept, not that it was imported. The site id
    // becomes part of the waiting file's name, as in ApiImport_100_, which ties the file to the
    // site whose run will read it.
    EXPECT_TRUE(ImportAuto::inst()->importHand(hand, 100));
    Array<wxString> waiting = ImportCache::inst()->getWaitingFiles();
    ASSERT_EQ(waiting.getCount(), 1);
    EXPECT_TRUE(waiting[0].StartsWith("ApiImport_100_"));
    EXPECT_TRUE(waiting[0].EndsWith(".hhdat"));

    // The site's first round imports it and archives it.
    ImportOptions::moveProcessedFilesBySite(true);
    ImportOptions::moveProcessedFilesByDate(false);
    startStars();
    ASSERT_TRUE(waitFor([&] { return storedHands() == 1; }));
    ASSERT_TRUE(waitFor([&] { return m_recorder->hasLine(Kind::INFO, "(#900101)"); }));
    EXPECT_TRUE(m_recorder->hasLine(Kind::INFO, "PokerStars: Hand Imported (#900101) from Bellatrix"));
    // The waiting file must be gone once its hand is imported, or a later run would find the same
    // hand again.
    EXPECT_EQ(ImportCache::inst()->getWaitingFiles().getCount(), 0);
    const wxString archive = m_processed.file("ApiImport/PokerStars");
    ASSERT_EQ(filesIn(archive), 1);

    // Running: imported at once, archived in the same file.
    EXPECT_TRUE(ImportAuto::inst()->importHand(wxString::FromUTF8(starsHand(900102, "Bellatrix", false, "09")), 100));
    ASSERT_TRUE(waitFor([&] { return storedHands() == 2; }));
    EXPECT_EQ(filesIn(archive), 1);
    wxArrayString files;
    wxDir::GetAllFiles(archive, &files);
    // The folder holds one file, so files[0] is the archive. Finding both hand numbers in it shows
    // that the second hand was added to the text and did not replace the first.
    const std::string archived = TestSupport::readFile(files[0]);
    EXPECT_NE(archived.find("#900101"), std::string::npos);
    EXPECT_NE(archived.find("#900102"), std::string::npos);
    EXPECT_TRUE(files[0].EndsWith(".txt"));

    // Text no site reads: nothing takes it.
    EXPECT_FALSE(ImportAuto::inst()->importHand("no hand here", 100));
}

TEST_F(PgImportAutoTest, ManyNewFilesWarnOnceAndOnlyTheLast25AreImportedWhilePlaying)
{
    startStars();
    // The line shows that the first look at the folder is over and found nothing. Files that came
    // before it would count as files present at the start, not as new ones.
    ASSERT_TRUE(waitFor([&] { return m_recorder->hasLine(Kind::INFO, "PokerStars: Found 0 files to monitor."); }));

    // 101 files arrive at once: a folder made elsewhere and moved in.
    TestSupport::TempDir elsewhere;
    const wxString batch = elsewhere.file("batch");
    ASSERT_TRUE(wxFileName::Mkdir(batch, wxS_DIR_DEFAULT));
    for (int i = 0; i < 101; ++i)
        ASSERT_TRUE(TestSupport::writeFile(batch + wxString::Format("/HH %03d.txt", i),
                                           starsHand(901000 + i, "Castor", false, wxString::Format("%02d", i % 60).utf8_string())));
    // Renaming the finished folder brings all 101 files into view in one step. Written one by one
    // into the watched folder, they could be spread over several rounds, and the warning could
    // name a smaller number.
    ASSERT_TRUE(wxRenameFile(batch, m_stars.file("batch")));

    ASSERT_TRUE(waitFor([&] { return storedHands() == 25; }, 30000)) << storedHands();
    // A count of 25 could also be passed on the way to 101. The pause gives further imports time
    // to show before the count is checked again.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(storedHands(), 25);
    EXPECT_EQ(m_recorder->lines(Kind::WARNING),
              std::vector<std::string>{"Found 101 new files to import.  Please check your configuration."});
    const auto boxes = m_recorder->boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Excessive Hand Histories|", 0), 0u);
}

TEST_F(PgImportAutoTest, OpenHandHistoryFilesDroppedUnreadStayWhereTheyAre)
{
    // With moving switched on, a file treated as processed would leave the folder, so the count at
    // the end can tell the files that were dropped unread.
    ImportOptions::moveProcessedFiles(true);
    TestSupport::TempDir ohh;
    // The Standardized site's folder list: each folder followed by ";".
    Options::setString("Site.Standardized", "HandHistoryDirectory", ohh.path() + ";");
    ImportAuto::inst()->startImporting("Standardized");
    ASSERT_TRUE(ImportAuto::inst()->isSiteImporting(3000));
    // Nothing here waits for a status line of this site, so a short pause gives the importer time
    // for its first look before the batch arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    TestSupport::TempDir elsewhere;
    const wxString batch = elsewhere.file("batch");
    ASSERT_TRUE(wxFileName::Mkdir(batch, wxS_DIR_DEFAULT));
    for (int i = 0; i < 101; ++i)
        ASSERT_TRUE(TestSupport::writeFile(batch + wxString::Format("/doc %03d.ohh", i), "{}\n"));
    ASSERT_TRUE(wxRenameFile(batch, ohh.file("batch")));
    ASSERT_TRUE(waitFor([&] { return m_recorder->boxes().size() == 1; }));
    // Stopped before the files are counted, so that no later round can move one during the count.
    ImportAuto::inst()->stopImport();

    // The 76 files the user is told to import from disk are all still there.
    EXPECT_GE(filesIn(ohh.file("batch")), 76);
}

TEST_F(PgImportAutoTest, TournamentsOfARunAreOfferedForDetectionAtItsEnd)
{
    struct Row
    {
        int answer;
        bool detected;
    };
    const Row rows[] = {{wxYES, true}, {wxNO, false}};
    // The number serves as hand number, tournament number and part of the file name. The second
    // hand adds 500, so the rows use 902000 with 902500 and 902001 with 902501, and none of them
    // meet.
    int hand = 902000;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.answer);
        // Set before the run, because the question comes up during stopImport and is answered from
        // this value.
        m_recorder->answer(row.answer);
        const std::string tourney = std::to_string(hand);
        ASSERT_TRUE(TestSupport::writeFile(m_stars.file(wxString::Format("HH T%d.txt", hand)),
                                           ImportManualTests::starsTourneyHand(hand, tourney, "$1.00+$0.10") +
                                               ImportManualTests::starsTourneyHand(hand + 500, tourney, "$1.00+$0.10",
                                                                                   "12:06:00")));
        const int before = count("tourney_hand_summary");
        startStars();
        ASSERT_TRUE(waitFor([&] { return count("tourney_hand_summary") == before + 2; }));
        ImportAuto::inst()->stopImport();

        const auto boxes = m_recorder->boxes();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back(), "1 tournament possibly finished|Tournaments imported from PokerStars may require "
                                "detection. Would you like to run detection now?");
        const auto detected = m_recorder->detected();
        // Looks for this row's own tournament number, so an entry left by the row before cannot
        // count as a detection for this one.
        EXPECT_EQ(std::find(detected.begin(), detected.end(), tourney) != detected.end(), row.detected);
        if (!row.detected)
        {
            // Answering no declines this one detection only; it must not be remembered as a wish
            // never to be asked again.
            EXPECT_FALSE(GuiOptions::messageOptOut("Tournaments imported from PokerStars may require detection. "
                                                   "Would you like to run detection now?"));
        }
        ++hand;
    }
}

TEST_F(PgImportAutoTest, OldFilesSkippedAtTheStartAreOfferedForImportAfterTheStop)
{
    ASSERT_TRUE(TestSupport::writeFile(m_stars.file("HH old.txt"), starsHand(903001)));
    const wxDateTime longAgo = wxDateTime::Now() - wxTimeSpan::Days(3);
    // Dated back three days before the start, since the first look decides which files are old.
    // The null pointer leaves the creation time as it is.
    ASSERT_TRUE(wxFileName(m_stars.file("HH old.txt")).SetTimes(&longAgo, &longAgo, nullptr));
    startStars();
    ASSERT_TRUE(waitFor(
        [&] { return m_recorder->hasLine(Kind::INFO, "PokerStars: Monitoring 0 files, ignoring 1 old files."); }));
    ImportAuto::inst()->stopImport();
    EXPECT_TRUE(loggedHas("ImportAuto", "Needs manual import.  Notifying user."));
    const auto calls = m_recorder->calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "setup import hands"), calls.end());
    EXPECT_EQ(storedHands(), 0);
}

TEST_F(PgImportAutoTest, AHandFromAnAppGoesOnlyToTheSiteWhoseParserReadsIt)
{
    // Running, but the site that reads the hand does not import: nothing takes it.
    ImportAuto::inst()->startImporting("Standardized");
    ASSERT_EQ(ImportAuto::inst()->getState(), ImportAuto::RUNNING);
    EXPECT_FALSE(ImportAuto::inst()->importHand(wxString::FromUTF8(starsHand(904001)), 100));
    EXPECT_TRUE(loggedHas("ImportAuto::importHand", "end without processingSingleHandHistory"));
    // Nothing is kept for later here, unlike in the stopped state, where the same call for site
    // 100 leaves a waiting file and returns true.
    EXPECT_EQ(ImportCache::inst()->getWaitingFiles().getCount(), 0);
}

namespace
{
// A PokerStars parser that finds something wrong with the whole file on every hand at the
// table "Odd": a file warning, critical or not.
class FileWarningParser : public PokerStarsHandHistory
{
public:
    explicit FileWarningParser(bool critical)
        : m_critical(critical)
    {
    }
    // The base parser reads the line first, and its result is returned unchanged, so the warning
    // comes on top of normal parsing. By the table line the hand's header has been read, which
    // lets the warning name the hand. No flag remembers an earlier warning: every hand at this
    // table raises one.
    bool nextLine(wxString line) override
    {
        const bool result = PokerStarsHandHistory::nextLine(line);
        if (line.StartsWith("Table 'Odd'"))
        {
            if (m_critical)
                onFileWarning("The file is odd.");
            else
                onFileWarningNonCritical("The file is odd.");
        }
        return result;
    }

private:
    bool m_critical;
};

// Reads one file with that parser, as a site's importer reads a new file.
class OneFileImporter : public AutoImporter
{
public:
    OneFileImporter(const wxString& path, bool critical)
        : m_path(path)
        , m_critical(critical)
    {
    }
    Array<wxString> getFileNames(wxString&) override { return Array<wxString>(); }
    bool load(wxString&) override { return true; }
    void stop() override {}
    // Hands out the file once. The flag is set before loading, so a file that fails to load is not
    // tried again and the list simply stays empty. The feeder is the ordinary PokerStars one; only
    // the parser from getHandHistory differs.
    void getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& list) override
    {
        if (m_given)
            return;
        m_given = true;
        SmartPointer<HandHistoryFeeder> feeder = SiteInterfaceManager::sm_inst.getInterfaceFromID(100)->getHandHistoryFeeder();
        wxString error;
        if (feeder->loadFile(m_path, false, error))
            list.add(feeder);
    }
    SmartPointer<HandHistory> getHandHistory() override
    {
        return SmartPointer<HandHistory>(new FileWarningParser(m_critical));
    }

private:
    wxString m_path;
    bool m_critical;
    bool m_given = false;
};
} // namespace

TEST_F(PgImportAutoTest, AFileWarningIsShownOnceAndDropsTheHandsItConcerns)
{
    struct Row
    {
        bool critical;
        int stored;
    };
    // Critical: every hand of the file goes. Not critical: only the first one.
    const Row rows[] = {{true, 0}, {false, 2}};
    int number = 906000;
    ImportAuto::inst()->startImporting();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.critical);
        const int before = storedHands();
        // The recorder keeps its lines across both rows, so the warnings and the stored hands are
        // compared as differences from these starting values.
        const int warningsBefore = static_cast<int>(m_recorder->lines(Kind::WARNING).size());
        const wxString path = m_stars.file(wxString::Format("HH odd %d.txt", number));
        const int first = number;
        ASSERT_TRUE(TestSupport::writeFile(path, starsHand(number, "Odd") + starsHand(number + 1, "Odd", false, "06") +
                                                     starsHand(number + 2, "Odd", false, "07") +
                                                     starsHand(number + 3, "Plain", false, "08")));
        // Rows use 906000 to 906003 and 906010 to 906013. Overlapping numbers would turn the
        // second row's hands into duplicates and spoil its stored count.
        number += 10;
        SmartPointer<AutoImporter> importer(new OneFileImporter(path, row.critical));
        wxString error;
        ASSERT_TRUE(importer->start("Main", "Main", error));
        // The hand at the plain table is stored either way; it is the file's last.
        ASSERT_TRUE(waitFor([&] {
            int imported = 0, errors = 0, duplicates = 0;
            // No controller drives this importer, so each poll runs one round itself. The counts
            // it returns are not used; the end is seen by the line for the file's last hand, when
            // the three before it have been dealt with.
            importer->process(imported, errors, duplicates);
            return m_recorder->hasLine(Kind::INFO, wxString::Format("(#%d)", first + 3).utf8_string());
        }));
        // The extra one is the hand at the plain table: 0 + 1 = 1 stored for the critical warning,
        // 2 + 1 = 3 for the other.
        EXPECT_EQ(storedHands() - before, row.stored + 1);
        const auto warnings = m_recorder->lines(Kind::WARNING);
        // Three hands raise the warning, yet one line may appear, and it names the first of them.
        ASSERT_EQ(static_cast<int>(warnings.size()) - warningsBefore, 1);
        EXPECT_EQ(warnings.back(), wxString::Format("PokerStars: The file is odd. (Hand #%d)", first).utf8_string());
        importer->end(100, -1);
    }
}

TEST_F(PgImportAutoTest, AnOpenHandHistoryHandFromAnAppGoesToTheStandardizedImporter)
{
    ImportOptions::moveProcessedFilesBySite(true);
    ImportOptions::moveProcessedFilesByDate(false);
    ImportAuto::inst()->startImporting("Standardized");
    const wxString document = "{\"ohh\": {\"spec_version\": \"1.4.6\", \"site_name\": \"PokerStars\", \"network_name\": "
                              "\"PokerStars\", \"game_type\": \"Holdem\", \"start_date_utc\": \"2024-03-05T12:00:00Z\"}}";
    // The site id the app gave does not matter: the Standardized site reads the document.
    // Its importer has not run a round yet, so it has no memory feeder: the document waits
    // in the Standardized site's waiting file, which the first round's set-up reads, rather
    // than being dropped.
    EXPECT_TRUE(ImportAuto::inst()->importHand(document, 0));
    EXPECT_TRUE(loggedHas("ImportAuto", "importHand - hh supported by Standardized"));
    const Array<wxString> waiting = ImportCache::inst()->getWaitingFiles();
    ASSERT_EQ(waiting.getCount(), 1);
    // The name carries 3000, the site that reads the document, and not the 0 passed in. A
    // PokerStars hand given with site 0 while stopped is refused instead.
    EXPECT_TRUE(waiting[0].StartsWith("ApiImport_3000_"));
    const std::string kept = TestSupport::readFile(ImportCache::inst()->cacheFolder() + "/" + waiting[0]);
    EXPECT_NE(kept.find("\"spec_version\": \"1.4.6\""), std::string::npos);
}
