// The Configure Sites step on a tracker database of the test server, with PokerStars hand
// histories of the corpus copied into a folder of the test that the site watches: the
// site's automatic import switched on; "Found N files to import..."; the files imported
// into the chosen database and moved into the processed-files folder; the progress line
// from the import's counts; importing declined, moving declined; a manual import that
// refuses to start reported in the row; cancelling answered No and Yes.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <utime.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/frame.h>

#include "Core/FileFunctions.h"
#include "Core/Settings/ImportOptions.h"
#include "Core/Settings/Options.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Gui/Setup/vnSetupItemConfigSites.h"
#include "Import/ImportManualTestSupport.h"
#include "Import/ImportStatus.h"
#include "Import/LookupServices.h"
#include "MessageDialogDriver.h"
#include "SetupTestKit.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/PokerStars/PokerStarsOptions.h"
#include "Support/GuiFixture.h"

using SetupTestKit::SignalRecord;

namespace
{
const char* const kCash = "fpdb/cash/Stars/Flop/NLHE-2max-USD-0.25-0.50-201005.Hitnrun.txt";
const char* const kSummary = "fpdb/summaries/Stars/NLHE-4max-MTT-USD-2-201305.shootout.txt";
constexpr int kStars = PokerStarsHandHistory::SITE_ID;

class PgGuiConfigSites : public ImportManualTests::ManualImportFixture
{
public:
    static void SetUpTestSuite()
    {
        GuiFixture::SetUpTestSuite();
        ManualImportFixture::SetUpTestSuite();
    }

protected:
    void SetUp() override
    {
        if (!GuiFixture::available())
            GTEST_SKIP() << "no display";
        if (TestSupport::corpusDir().empty())
            GTEST_SKIP() << "VN_CORPUS_DIR is not set";
        ManualImportFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        LookupServices::install();
        // The import's counts go to the status log, as in the program (not to the
        // fixture's recorder).
        m_previousHook = ImportManual::setStatusHook(ImportManual::StatusHook());
        m_frame = new wxFrame(nullptr, wxID_ANY, "status", wxPoint(20, 20), wxSize(600, 400));
        m_receiver = std::make_unique<GuiExecutorReceiver>(m_frame);
        m_receiver->setReady();
        m_status = new vnImportStatus(m_frame, wxID_ANY);
        m_frame->Show();

        Array<wxString> folders;
        folders.add(m_watched.path());
        PokerStarsOptions::handHistoryDirectories(folders);
        ImportOptions::moveProcessedFilesDirectory(m_processed.path());
        ImportOptions::autoStart(kStars, false);
        copyIn(kCash, "HH20100501 Hitnrun.txt");
        copyIn(kSummary, "TS20130501 T1.txt");
        m_expectedHands = countHands(TestSupport::corpusDir() + "/" + kCash);
        ASSERT_GT(m_expectedHands, 0);
    }
    void TearDown() override
    {
        if (m_frame)
        {
            EXPECT_TRUE(ImportManualTests::waitIdle());
            GuiFixture::pumpEvents(300);
            m_receiver.reset();
            m_frame->Destroy();
            GuiFixture::pumpEvents(30);
            ImportManual::setStatusHook(m_previousHook);
        }
        ManualImportFixture::TearDown();
    }

    // A corpus file copied into the watched folder, dated ten minutes back so that it is
    // no longer active when it is moved.
    void copyIn(const std::string& corpusFile, const wxString& name)
    {
        const wxString target = m_watched.file(name);
        ASSERT_TRUE(vnCopyFile(TestSupport::corpusDir() + "/" + wxString::FromUTF8(corpusFile), target, true));
        const time_t past = time(nullptr) - 600;
        utimbuf times{past, past};
        ASSERT_EQ(utime(target.utf8_str(), &times), 0);
    }
    // The hands of a PokerStars file: the lines that begin one.
    static int countHands(const wxString& path)
    {
        const std::string text = TestSupport::readFile(path);
        int hands = 0;
        size_t start = 0;
        while (start < text.size())
        {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            if (line.rfind("\xEF\xBB\xBF", 0) == 0)
                line = line.substr(3);
            if (line.rfind("PokerStars Hand #", 0) == 0 || line.rfind("PokerStars Game #", 0) == 0)
                ++hands;
            start = end + 1;
        }
        return hands;
    }
    static std::vector<wxString> filesIn(const wxString& folder)
    {
        wxArrayString found;
        if (wxDirExists(folder))
            wxDir::GetAllFiles(folder, &found);
        std::vector<wxString> names;
        for (const wxString& path : found)
            names.push_back(wxFileName(path).GetFullName());
        std::sort(names.begin(), names.end());
        return names;
    }
    int stored() { return std::stoi(scalar("SELECT count(*) FROM cash_hand_summary;")); }
    int summaries() { return std::stoi(scalar("SELECT count(*) FROM tourney_summary;")); }

    void configure(vnSetupItemConfigSites& item, bool import, bool move)
    {
        item.importFiles = import;
        item.moveFiles = move;
        item.targetDatabase = "Main";
        item.enabledSites.add(kStars);
    }
    bool runToEnd(vnSetupItemConfigSites& item)
    {
        item.start();
        const bool ended = GuiFixture::pumpUntil([&] { return item.completed(); }, 120000);
        GuiFixture::pumpUntil([&] { return item.getPendingCount() == 0; }, 5000);
        return ended;
    }
    static bool has(const SignalRecord& record, const std::string& event)
    {
        return std::find(record.events.begin(), record.events.end(), event) != record.events.end();
    }
    static std::vector<std::string> messages(const SignalRecord& record)
    {
        std::vector<std::string> found;
        for (const std::string& event : record.events)
            if (event.rfind("message:", 0) == 0)
                found.push_back(event);
        return found;
    }

    TestSupport::TempDir m_watched;
    TestSupport::TempDir m_processed;
    wxFrame* m_frame = nullptr;
    std::unique_ptr<GuiExecutorReceiver> m_receiver;
    vnImportStatus* m_status = nullptr;
    int m_expectedHands = 0;
    ImportManual::StatusHook m_previousHook;
};
} // namespace

TEST_F(PgGuiConfigSites, TheSitesFilesAreImportedIntoTheChosenDatabaseAndMovedAway)
{
    vnSetupItemConfigSites item;
    EXPECT_EQ(item.getTitle(), "Configure\nSites");
    SignalRecord record(item);
    configure(item, true, true);
    ASSERT_TRUE(runToEnd(item));
    EXPECT_TRUE(ImportOptions::autoStart(kStars)) << "the site's automatic import is on";
    ASSERT_FALSE(record.events.empty());
    EXPECT_EQ(record.events[0], "message:Found 2 files to import...:log");
    EXPECT_EQ(stored(), m_expectedHands);
    EXPECT_EQ(summaries(), 1);
    // The import's counts make the progress line; the summary shows with a count that
    // follows it (its notice comes with the status log's batch).
    const std::string hands = "message:Imported " + std::to_string(m_expectedHands) + " hands";
    EXPECT_TRUE(has(record, hands + "...:log") || has(record, hands + " and 1 tournament summaries...:log"))
        << testing::PrintToString(messages(record));
    EXPECT_TRUE(has(record, "message:Import complete.  Cleaning up...:log"));
    EXPECT_EQ(messages(record).back(), "message:Site configuration complete.:log");
    EXPECT_TRUE(filesIn(m_watched.path()).empty()) << "the imported files left the watched folder";
    EXPECT_EQ(filesIn(m_processed.path()),
              (std::vector<wxString>{"HH20100501 Hitnrun.txt", "TS20130501 T1.txt"}));
    for (const std::string& event : record.events)
        EXPECT_EQ(event.rfind("error:", 0), std::string::npos) << event;
}

TEST_F(PgGuiConfigSites, DecliningTheImportStillSwitchesTheSiteOnAndCountsItsFiles)
{
    vnSetupItemConfigSites item;
    SignalRecord record(item);
    configure(item, false, true);
    ASSERT_TRUE(runToEnd(item));
    EXPECT_TRUE(ImportOptions::autoStart(kStars));
    EXPECT_EQ(messages(record), (std::vector<std::string>{"message:Found 2 files to import...:log",
                                                          "message:Files not imported.  Site configuration complete.:log"}));
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(filesIn(m_watched.path()).size(), 2u);
}

TEST_F(PgGuiConfigSites, DecliningTheMoveImportsTheFilesAndLeavesThemWhereTheyAre)
{
    vnSetupItemConfigSites item;
    SignalRecord record(item);
    configure(item, true, false);
    ASSERT_TRUE(runToEnd(item));
    EXPECT_EQ(stored(), m_expectedHands);
    EXPECT_EQ(filesIn(m_watched.path()).size(), 2u);
    EXPECT_TRUE(filesIn(m_processed.path()).empty());
    EXPECT_EQ(messages(record).back(), "message:Site configuration complete.:log");
}

TEST_F(PgGuiConfigSites, AManualImportThatRefusesToStartIsReportedInTheRowAndMovesNothing)
{
    vnSetupItemConfigSites item;
    SignalRecord record(item);
    configure(item, true, true);
    ImportManual::m_inst.running.store(1);
    item.start();
    // The running flag set by the test: the worker's import is refused at once.
    const bool ended = GuiFixture::pumpUntil([&] { return item.completed(); }, 20000);
    ImportManual::m_inst.running.store(0);
    ASSERT_TRUE(ended);
    GuiFixture::pumpUntil([&] { return item.getPendingCount() == 0; }, 5000);
    EXPECT_TRUE(has(record, "error:Manual import is already running.")) << testing::PrintToString(record.events);
    EXPECT_FALSE(has(record, "message:Site configuration complete.:log")) << "not reported as done";
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(filesIn(m_watched.path()).size(), 2u) << "nothing moved";
}

TEST_F(PgGuiConfigSites, SitesWithoutFilesEndWithAWarningNotAnImport)
{
    for (const wxString& name : filesIn(m_watched.path()))
        ASSERT_TRUE(wxRemoveFile(m_watched.file(name)));
    vnSetupItemConfigSites item;
    SignalRecord record(item);
    configure(item, true, true);
    ASSERT_TRUE(runToEnd(item));
    EXPECT_TRUE(has(record, "warning:There are no files to import.")) << testing::PrintToString(record.events);
    EXPECT_FALSE(has(record, "message:Import complete.  Cleaning up...:log")) << "no import ran";
    EXPECT_TRUE(has(record, "message:Site configuration complete.:log")) << testing::PrintToString(record.events);
    EXPECT_EQ(stored(), 0);
}

TEST_F(PgGuiConfigSites, CancellingWhileTheImportRunsAsksAndOnlyYesStopsIt)
{
    vnSetupItemConfigSites item;
    configure(item, false, true);
    item.start();
    ASSERT_TRUE(item.hasWorker());
    // While the manual import runs, the user is asked.
    ImportManual::m_inst.running.store(1);
    {
        MessageDialogDriver::Answers answers({wxNO});
        EXPECT_EQ(item.requestCancel(), 2) << "No: the user is asked to wait";
        ASSERT_EQ(answers.boxes.size(), 1u);
        EXPECT_EQ(answers.boxes[0].caption, "Confirm Cancel");
        EXPECT_NE(answers.boxes[0].message.Find("only part of the hands being imported"), wxNOT_FOUND);
    }
    {
        MessageDialogDriver::Answers answers({wxYES});
        EXPECT_EQ(item.requestCancel(), 1) << "Yes: stopping";
    }
    ImportManual::m_inst.running.store(0);
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return item.cancelCompleted(); }, 20000));

    // Without an import running, Cancel stops at once.
    vnSetupItemConfigSites idle;
    EXPECT_EQ(idle.requestCancel(), 0);
}

TEST_F(PgGuiConfigSites, TheProgressLineCountsDuplicatesAndShowsSummariesWithTheNextCount)
{
    vnSetupItemConfigSites item;
    SignalRecord record(item);
    configure(item, false, false);
    item.start();
    ASSERT_TRUE(item.hasWorker());
    const size_t before = messages(record).size();
    m_status->signal_tourney_summary_detail.emit("PokerStars", "T1", "", 1);
    EXPECT_EQ(messages(record).size(), before) << "a summary alone changes nothing";
    m_status->signal_hand_count.emit(1234);
    m_status->signal_duplicate_count.emit(2);
    m_status->signal_error.emit("PokerStars", " A broken hand ", "the hand text");
    const std::vector<std::string> shown = messages(record);
    ASSERT_GE(shown.size(), before + 2);
    EXPECT_EQ(shown[before], "message:Imported 1,234 hands and 1 tournament summaries...:log");
    EXPECT_EQ(shown[before + 1], "message:Imported 1,236 hands and 1 tournament summaries...:log");
    EXPECT_TRUE(has(record, "error:PokerStars  A broken hand")) << testing::PrintToString(record.events);
    ASSERT_TRUE(GuiFixture::pumpUntil([&] { return item.completed(); }, 20000));
    const size_t after = messages(record).size();
    m_status->signal_hand_count.emit(99);
    EXPECT_EQ(messages(record).size(), after) << "no worker: the counts no longer reach the item";
}
