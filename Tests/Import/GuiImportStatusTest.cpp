// The import status log under a real event loop: lines queued from a worker collect in one
// batch and reach the log control on the GUI thread, in order, with their colours;
// notifications from a worker are emitted on the GUI thread; report-once keys.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/thread.h>

#include "Core/GuiThreadExecutor.h"
#include "Import/ImportStatus.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"

namespace
{
// The GUI side of the hand-over as the main window has it: every executor made ready is
// queued to the application and run there once, in order, then deleted. Counts the
// batch triggers that pass.
class TestReceiver
{
public:
    // Connects to the static signal that announces ready executors, so this object must exist
    // before the status panel hands anything over. SetUp creates it before the panel for that
    // reason.
    TestReceiver()
    {
        m_slots.addSlot(GuiThreadExecutor::s_signal_exec.connect(new Slot_1_MemFunc<TestReceiver, GuiThreadExecutor*>(
            &GuiThreadExecutor::s_signal_exec, this, &TestReceiver::onExec)));
    }
    ~TestReceiver()
    {
        // The slot holds a bare pointer to this object, so it is cut first. Executors announced
        // while the loop below is pumped can then no longer call onExec.
        m_slots.disconnectAll();
        // Whatever is still queued runs before the test's objects go.
        GuiFixture::pumpEvents(20);
    }
    int triggers() const { return m_triggers.load(); }
    int executors() const { return m_executors.load(); }

private:
    // Runs in the thread that emits the signal, which may be a worker. It therefore touches just
    // the atomic counters and the application's event queue, and leaves the real work to the GUI
    // thread.
    void onExec(GuiThreadExecutor* executor)
    {
        ++m_executors;
        // The type must be tested before the executor is queued: after CallAfter the GUI thread
        // may already have run and deleted it.
        if (dynamic_cast<vnImportStatusMessengerBatchTrigger*>(executor))
            ++m_triggers;
        // The lambda owns the executor from here on and deletes it after its one run. It captures
        // the pointer and not this object, so it does not depend on the receiver being alive.
        // Pending calls run in the order they were queued, which the order checks of the tests
        // rely on.
        wxTheApp->CallAfter([executor] {
            executor->execute();
            delete executor;
        });
    }

    SlotContainer m_slots;
    std::atomic<int> m_triggers{0};
    std::atomic<int> m_executors{0};
};

// What the signals carried, and whether they came on the GUI thread.
struct Recorder
{
    void record(const std::string& what)
    {
        // The lock covers the event list and the flag below, as a signal emitted on the wrong
        // thread would write here beside the GUI thread. The flag stays set once raised; take()
        // does not clear it.
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(what);
        if (!wxThread::IsMain())
            offGuiThread = true;
    }
    // Moves the events out and leaves the list empty, so a second call in the same test returns
    // just what came in between.
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return std::move(events);
    }

    void beginAuto() { record("begin_auto"); }
    void beginManual() { record("begin_manual"); }
    void end() { record("end"); }
    void update(bool flag) { record(flag ? "update true" : "update false"); }
    void hand() { record("hand"); }
    // The parameters have to match the six-argument signal. The date is written out in a fixed
    // form so that a test can compare it as text, for example "2026-12-21 09:30:15".
    void handDetail(wxString a, wxString b, wxString c, wxString d, wxString e, wxDateTime date)
    {
        record(("hand_detail " + a + "|" + b + "|" + c + "|" + d + "|" + e + "|" + date.Format("%Y-%m-%d %H:%M:%S"))
                   .utf8_string());
    }
    void duplicate() { record("duplicate"); }
    // This signal carries no date, although notifyDuplicate is given one.
    void duplicateDetail(wxString a, wxString b, wxString c, wxString d, wxString e)
    {
        record(("duplicate_detail " + a + "|" + b + "|" + c + "|" + d + "|" + e).utf8_string());
    }
    void summary() { record("summary"); }
    void summaryDetail(wxString a, wxString b, wxString c, int n)
    {
        // The number of lines shown at the moment of the signal is recorded with it. This is how a
        // test sees whether the summary came before or after a given log line.
        record(wxString::Format("summary_detail %s|%s|%s|%d lines=%d", a, b, c, n, shownLines()).utf8_string());
    }
    void warning(wxString site, wxString message, wxString hand)
    {
        record(("warning " + site + "|" + message + "|" + hand).utf8_string());
    }
    void error(wxString site, wxString message, wxString hand)
    {
        record(("error " + site + "|" + message + "|" + hand).utf8_string());
    }
    void percent(int n) { record(wxString::Format("percent %d", n).utf8_string()); }
    void handCount(int n) { record(wxString::Format("hand_count %d", n).utf8_string()); }

    // Counts line ends, so a line counts once its newline is there. Without a control the result
    // is -1, which no wait for lines can take for success. Must not be called once the control is
    // destroyed, as the pointer is not reset.
    int shownLines() const { return log ? static_cast<int>(log->GetValue().Freq('\n')) : -1; }

    std::mutex mutex;
    std::vector<std::string> events;
    bool offGuiThread = false;
    // Not owned: the control belongs to the status panel. SetUp fills this in before the signals
    // are connected.
    wxTextCtrl* log = nullptr;
};

// Repeats a to z, so neighbouring characters differ and a text cut one place too early or too late
// does not compare equal. Index 25 gives 'z' and index 26 gives 'a' again.
wxString lettersOfLength(size_t n)
{
    wxString text;
    for (size_t i = 0; i < n; ++i)
        text += wxUniChar('a' + static_cast<int>(i % 26));
    return text;
}

// The lines of the control without their time stamps ("hh:mm:ss am: ").
std::vector<wxString> shownTexts(wxTextCtrl* log)
{
    std::vector<wxString> out;
    const wxString all = log->GetValue();
    size_t start = 0;
    while (start < all.length())
    {
        size_t end = all.find('\n', start);
        // A last line without a newline runs to the end of the text.
        if (end == wxString::npos)
            end = all.length();
        const wxString line = all.substr(start, end - start);
        // The stamp has 13 characters: eight for the time and five for " am: ". A shorter line has
        // no full stamp and is kept as it is, so that it shows up in a comparison.
        out.push_back(line.length() >= 13 ? line.Mid(13) : line);
        // Steps over the newline. If the text ends with one, start now equals the length and the
        // loop stops, so no empty last entry is added.
        start = end + 1;
    }
    return out;
}
}

// Builds a real status panel in a frame, with a receiver that carries its executors to the GUI
// thread and a recorder on its signals. Tests call the panel, pump events, then compare three
// results: the lines shown, the lines logged in the user folder and the signals recorded.
class GuiImportStatusTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // A skip in the base class returns from the base SetUp alone, so it has to be checked
        // here. The pointers then stay null, which TearDown allows for.
        if (IsSkipped())
            return;
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        m_receiver = std::make_unique<TestReceiver>();
        m_frame = new wxFrame(nullptr, wxID_ANY, "Import status");
        m_status = new vnImportStatus(m_frame, 4711);
        m_frame->Show();
        wxWindowList& children = m_status->GetChildren();
        // The log control is found as the panel's sole child window. If the panel gets a second
        // child, this check stops the set-up before a wrong window is used.
        ASSERT_EQ(children.GetCount(), 1u);
        m_log = dynamic_cast<wxTextCtrl*>(children.GetFirst()->GetData());
        ASSERT_NE(m_log, nullptr);
        m_rec.log = m_log;
        connectAll();
    }
    void TearDown() override
    {
        // The order matters: slots go while the panel's signals still exist, then the frame.
        // Destroy() defers the deletion of a frame, hence the pumping. The receiver's destructor
        // runs what is still queued, and the user folder goes last because those executors may
        // still write to the log.
        m_slots.disconnectAll();
        if (m_frame)
        {
            m_frame->Destroy();
            GuiFixture::pumpEvents(20);
        }
        m_receiver.reset();
        m_user.reset();
    }

    void connectAll()
    {
        // Each slot is given the address of its signal and of m_rec. The slots must therefore be
        // disconnected before the panel or the recorder goes.
        vnImportStatus* s = m_status;
        m_slots.addSlot(s->signal_begin_auto.connect(
            new Slot_0_MemFunc<Recorder>(&s->signal_begin_auto, &m_rec, &Recorder::beginAuto)));
        m_slots.addSlot(s->signal_begin_manual.connect(
            new Slot_0_MemFunc<Recorder>(&s->signal_begin_manual, &m_rec, &Recorder::beginManual)));
        m_slots.addSlot(s->signal_end.connect(new Slot_0_MemFunc<Recorder>(&s->signal_end, &m_rec, &Recorder::end)));
        m_slots.addSlot(s->signal_update.connect(
            new Slot_1_MemFunc<Recorder, bool>(&s->signal_update, &m_rec, &Recorder::update)));
        m_slots.addSlot(s->signal_hand.connect(new Slot_0_MemFunc<Recorder>(&s->signal_hand, &m_rec, &Recorder::hand)));
        m_slots.addSlot(s->signal_hand_detail.connect(
            new Slot_6_MemFunc<Recorder, wxString, wxString, wxString, wxString, wxString, wxDateTime>(
                &s->signal_hand_detail, &m_rec, &Recorder::handDetail)));
        m_slots.addSlot(s->signal_duplicate.connect(
            new Slot_0_MemFunc<Recorder>(&s->signal_duplicate, &m_rec, &Recorder::duplicate)));
        m_slots.addSlot(s->signal_duplicate_detail.connect(
            new Slot_5_MemFunc<Recorder, wxString, wxString, wxString, wxString, wxString>(
                &s->signal_duplicate_detail, &m_rec, &Recorder::duplicateDetail)));
        m_slots.addSlot(s->signal_tourney_summary.connect(
            new Slot_0_MemFunc<Recorder>(&s->signal_tourney_summary, &m_rec, &Recorder::summary)));
        m_slots.addSlot(s->signal_tourney_summary_detail.connect(
            new Slot_4_MemFunc<Recorder, wxString, wxString, wxString, int>(&s->signal_tourney_summary_detail,
                                                                            &m_rec, &Recorder::summaryDetail)));
        m_slots.addSlot(s->signal_warning.connect(new Slot_3_MemFunc<Recorder, wxString, wxString, wxString>(
            &s->signal_warning, &m_rec, &Recorder::warning)));
        m_slots.addSlot(s->signal_error.connect(new Slot_3_MemFunc<Recorder, wxString, wxString, wxString>(
            &s->signal_error, &m_rec, &Recorder::error)));
        m_slots.addSlot(s->signal_percent_change.connect(
            new Slot_1_MemFunc<Recorder, int>(&s->signal_percent_change, &m_rec, &Recorder::percent)));
        m_slots.addSlot(s->signal_hand_count.connect(
            new Slot_1_MemFunc<Recorder, int>(&s->signal_hand_count, &m_rec, &Recorder::handCount)));
    }

    // Pumps until the control shows `lines` lines (or five seconds pass).
    bool waitForLines(int lines)
    {
        // More lines than asked for also end the wait, so a test that needs an exact number checks
        // it afterwards.
        return GuiFixture::pumpUntil([&] { return m_rec.shownLines() >= lines; });
    }

    // Gives the text colour at a character position of the control. The tests pass offsets found
    // in GetValue() as positions.
    wxColour colourAt(long position)
    {
        wxTextAttr attr;
        m_log->GetStyle(position, attr);
        return attr.GetTextColour();
    }

    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    std::unique_ptr<TestReceiver> m_receiver;
    wxFrame* m_frame = nullptr;
    vnImportStatus* m_status = nullptr;
    wxTextCtrl* m_log = nullptr;
    Recorder m_rec;
    // Declared after m_rec, so it is destroyed before the recorder its slots point to.
    SlotContainer m_slots;
};

TEST_F(GuiImportStatusTest, AThousandLinesFromAWorkerMakeOneBatchInCallOrder)
{
    EXPECT_EQ(vnImportStatus::inst(), m_status);
    std::thread worker([] {
        for (int i = 0; i < 1000; ++i)
            vnImportStatusMessage(vnImportStatus::MSG_INFO, wxString::Format("line %d", i));
    });
    // After the join every line has been queued, but the GUI thread has not pumped yet. The check
    // for zero lines below depends on this.
    worker.join();
    // Nothing is shown before the GUI thread runs the trigger and its timer.
    EXPECT_EQ(m_rec.shownLines(), 0);
    ASSERT_TRUE(waitForLines(1000));
    // Just the first line of a batch posts a trigger; the other 999 join the waiting batch.
    EXPECT_EQ(m_receiver->triggers(), 1);
    const std::vector<wxString> shown = shownTexts(m_log);
    ASSERT_EQ(shown.size(), 1000u);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(shown[static_cast<size_t>(i)], wxString::Format("line %d", i));
    const std::vector<wxString> logged = m_user->logged("ImportStatus");
    ASSERT_EQ(logged.size(), 1000u);
    EXPECT_EQ(logged.front(), "line 0");
    EXPECT_EQ(logged.back(), "line 999");

    // The next line starts a new batch with a trigger of its own.
    vnImportStatusMessage(vnImportStatus::MSG_WHISPER, "after");
    ASSERT_TRUE(waitForLines(1001));
    EXPECT_EQ(m_receiver->triggers(), 2);
}

TEST_F(GuiImportStatusTest, ErrorLinesAreRedAfterAGreyTimeStampAndLoggedWithoutTrailingBlanks)
{
    // The trailing blank is there on purpose: the control and the log drop it, while the signal
    // passes the message on unchanged.
    m_status->batchNotifyError("PokerSite", "Unable to read file ", "hand text");
    m_status->batchNotifyWarning("", "Odd hand", "");
    vnImportStatusMessage(vnImportStatus::MSG_INFO, "Hand Imported");
    ASSERT_TRUE(waitForLines(3));

    const std::vector<wxString> shown = shownTexts(m_log);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], "Error: PokerSite: Unable to read file");
    EXPECT_EQ(shown[1], "Warning: Odd hand");
    EXPECT_EQ(shown[2], "Hand Imported");
    const wxString all = m_log->GetValue();
    EXPECT_TRUE(all.Mid(8, 5) == " am: " || all.Mid(8, 5) == " pm: ") << all;

    // Position 1 lies inside the time stamp. Position 14 is the second letter of "Error", since
    // the stamp takes up positions 0 to 12.
    EXPECT_EQ(colourAt(1), wxColour(192, 192, 192));
    EXPECT_EQ(colourAt(14), wxColour(255, 0, 0));
    const long second = all.Find("Warning: ");
    EXPECT_EQ(colourAt(second + 2), wxColour(0, 0, 255));
    const long third = all.Find("Hand Imported");
    EXPECT_EQ(colourAt(third + 2), wxColour(0, 0, 0));

    // For batched calls the log leaves out the site that the control shows, and a warning has no
    // "Warning: " in front of it.
    const std::vector<wxString> expectedLog = {"Error: Unable to read file", "Odd hand", "Hand Imported"};
    EXPECT_EQ(m_user->logged("ImportStatus"), expectedLog);
    const std::vector<std::string> expectedSignals = {"error PokerSite|Unable to read file |hand text",
                                                      "warning |Odd hand|"};
    EXPECT_EQ(m_rec.take(), expectedSignals);
    EXPECT_FALSE(m_rec.offGuiThread);
}

TEST_F(GuiImportStatusTest, LongMessagesAreShownCutButLoggedWhole)
{
    // 511 characters is the longest text shown whole. One more and it is cut to 508 plus three
    // dots, which makes 511 again.
    const wxString exact = lettersOfLength(511);
    const wxString longer = lettersOfLength(512);
    vnImportStatusMessage(vnImportStatus::MSG_INFO, exact);
    vnImportStatusMessage(vnImportStatus::MSG_INFO, longer);
    ASSERT_TRUE(waitForLines(2));
    const std::vector<wxString> shown = shownTexts(m_log);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], exact);
    EXPECT_EQ(shown[1], longer.Left(508) + "...");
    const std::vector<wxString> expectedLog = {exact, longer};
    EXPECT_EQ(m_user->logged("ImportStatus"), expectedLog);
}

TEST_F(GuiImportStatusTest, ReportOnceKeysAreKeptPerKind)
{
    // The hand text is not part of the key: h2 is dropped although it differs from h1. The same
    // site and message as a warning is a new key, so h3 is reported and h4 is not.
    m_status->notifyError("Site", "Missing summary", "h1", vnImportStatus::REPORT_ONCE);
    m_status->notifyError("Site", "Missing summary", "h2", vnImportStatus::REPORT_ONCE);
    m_status->notifyWarning("Site", "Missing summary", "h3", vnImportStatus::REPORT_ONCE);
    m_status->notifyWarning("Site", "Missing summary", "h4", vnImportStatus::REPORT_ONCE);
    // Without the flag every call is reported.
    m_status->notifyError("Site", "Missing summary", "h5", 0);
    // A worker's report-once test runs before the hand-over.
    std::thread worker([this] {
        // h6 repeats the key of h1 and is dropped, also from a worker. h7 has another site and is
        // reported.
        m_status->notifyError("Site", "Missing summary", "h6", vnImportStatus::REPORT_ONCE);
        m_status->notifyError("Other", "Missing summary", "h7", vnImportStatus::REPORT_ONCE);
    });
    worker.join();
    ASSERT_TRUE(waitForLines(4));
    // Pumps on after the fourth line, so that a wrongly reported fifth would have time to appear.
    GuiFixture::pumpEvents(300);

    const std::vector<wxString> shown = shownTexts(m_log);
    const std::vector<wxString> expectedShown = {"Error: Site: Missing summary", "Warning: Site: Missing summary",
                                                 "Error: Site: Missing summary", "Error: Other: Missing summary"};
    EXPECT_EQ(shown, expectedShown);
    // Unlike the batched calls, these put the site in the log as well. The warning again lacks its
    // prefix there.
    const std::vector<wxString> expectedLog = {"Error: Site: Missing summary", "Site: Missing summary",
                                               "Error: Site: Missing summary", "Error: Other: Missing summary"};
    EXPECT_EQ(m_user->logged("ImportStatus"), expectedLog);
    const std::vector<std::string> expectedSignals = {"error Site|Missing summary|h1",
                                                      "warning Site|Missing summary|h3",
                                                      "error Site|Missing summary|h5",
                                                      "error Other|Missing summary|h7"};
    EXPECT_EQ(m_rec.take(), expectedSignals);
}

TEST_F(GuiImportStatusTest, NotificationsFromAWorkerAreEmittedOnTheGuiThreadInOrder)
{
    const wxDateTime played(21, wxDateTime::Dec, 2026, 9, 30, 15);
    std::thread worker([this, played] {
        m_status->notifyBeginAuto();
        m_status->notifyHand("Site", "1234", "Holdem", "Cash", "Table 1", played);
        m_status->notifyDuplicate("Site", "1235", "Holdem", "Cash", "Table 1", played);
        m_status->notifyUpdate(false);
        m_status->notifyPercentChange(40);
        m_status->notifyHandCount(7);
        m_status->notifyTourneySummary("Site", "T99", "file.txt", 3);
        m_status->notifyWarning("Site", "Strange seat", "hand text", 0);
        m_status->notifyEnd();
    });
    worker.join();
    // Nothing was emitted on the worker.
    EXPECT_TRUE(m_rec.take().empty());
    // The warning is the one call here that writes a line, and its signal is the last expected, so
    // its line marks the end of the wait.
    ASSERT_TRUE(GuiFixture::pumpUntil([this] { return m_rec.shownLines() >= 1; }));
    // Two entries differ from the calls. The update flag arrives as true although the worker
    // passed false, and the warning follows "end" although it was notified first, because it
    // travels with the batch of lines.
    const std::vector<std::string> expected = {
        "begin_auto",
        "hand",
        "hand_detail Site|1234|Holdem|Cash|Table 1|2026-12-21 09:30:15",
        "duplicate",
        "duplicate_detail Site|1235|Holdem|Cash|Table 1",
        "update true",
        "percent 40",
        "hand_count 7",
        "summary",
        "summary_detail Site|T99|file.txt|3 lines=0",
        "end",
        "warning Site|Strange seat|hand text",
    };
    EXPECT_EQ(m_rec.take(), expected);
    EXPECT_FALSE(m_rec.offGuiThread);
    EXPECT_EQ(shownTexts(m_log), std::vector<wxString>{"Warning: Site: Strange seat"});

    // On the GUI thread the flag of notifyUpdate is passed as it is.
    m_status->notifyUpdate(false);
    EXPECT_EQ(m_rec.take(), std::vector<std::string>{"update false"});
}

TEST_F(GuiImportStatusTest, QueuedTourneySummaryKeepsItsPlaceAmongTheLines)
{
    m_status->batchNotifyInfo("first");
    m_status->batchNotifyTourneySummary("Site", "T42", "summary.txt", 2);
    m_status->batchNotifyWhisper("second");
    ASSERT_TRUE(waitForLines(2));
    // The summary was emitted when exactly one line had been shown.
    const std::vector<std::string> expected = {"summary", "summary_detail Site|T42|summary.txt|2 lines=1"};
    EXPECT_EQ(m_rec.take(), expected);
    EXPECT_EQ(shownTexts(m_log), (std::vector<wxString>{"first", "second"}));
    // The deferred notification writes no log line.
    EXPECT_EQ(m_user->logged("ImportStatus"), (std::vector<wxString>{"first", "second"}));
}

TEST_F(GuiImportStatusTest, FlushWithNothingQueuedShowsNothing)
{
    // A flush posts a trigger even when nothing is queued.
    m_status->batchFlush(true);
    EXPECT_EQ(m_receiver->triggers(), 1);
    GuiFixture::pumpEvents(400);
    EXPECT_EQ(m_log->GetValue(), "");
    // A flush while a batch waits posts a second trigger, and the batch is still shown once.
    m_status->batchNotifyInfo("waiting");
    m_status->batchFlush(false);
    // One trigger from the empty flush, one from the first line of the new batch and one from the
    // second flush.
    EXPECT_EQ(m_receiver->triggers(), 3);
    ASSERT_TRUE(waitForLines(1));
    GuiFixture::pumpEvents(300);
    EXPECT_EQ(shownTexts(m_log), std::vector<wxString>{"waiting"});
}

TEST_F(GuiImportStatusTest, NothingReachesAPanelThatIsGone)
{
    m_status->batchNotifyInfo("queued before the end");
    std::thread worker([this] { m_status->notifyHandCount(3); });
    worker.join();
    // Deleted at once, while the trigger and the hand-over are still queued.
    m_slots.disconnectAll();
    // A direct delete and not Destroy(), which would wait for the event loop and let the queued
    // work run first. The panel goes with its parent frame.
    delete m_frame;
    // Keeps TearDown from destroying the frame a second time.
    m_frame = nullptr;
    EXPECT_EQ(vnImportStatus::inst(), nullptr);
    vnImportStatusMessage(vnImportStatus::MSG_INFO, "after the end");
    GuiFixture::pumpEvents(400);
    // The first line is in the log although its panel went before it could be shown. The line sent
    // without a panel is not logged at all.
    EXPECT_EQ(m_user->logged("ImportStatus"), std::vector<wxString>{"queued before the end"});
    EXPECT_TRUE(m_rec.take().empty());
}
