// The message-box functions: the GUI thread shows the box, other threads wait for it (or,
// during the start, get the default at once), opt-outs, the closing shell, queued boxes,
// notifications, and the positions that keep windows on screen.
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/thread.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/CoreHooks.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnNotifier.h"
#include "Gui/GuiCoreHooks.h"
#include "Gui/GuiExecutorReceiver.h"
#include "MessageDialogDriver.h"
#include "Support/GuiFixture.h"
#include "Support/TestSupport.h"

namespace
{
// A display layout of the test's own.
class FixedDisplays : public vnDisplayProvider
{
public:
    // The display number is what getDisplayOf will report for whatever window it is asked about,
    // which lets the tests place a window without creating one.
    FixedDisplays(std::vector<vnDisplayInfo> displays, int windowDisplay)
        : m_displays(std::move(displays))
        , m_windowDisplay(windowDisplay)
    {
    }
    std::vector<vnDisplayInfo> getDisplays() const override { return m_displays; }
    // Ignores the window, so a null one will do; -1 stands for a window on no display.
    int getDisplayOf(const wxWindow*) const override { return m_windowDisplay; }

private:
    std::vector<vnDisplayInfo> m_displays;
    int m_windowDisplay;
};

// Main display 1920 by 1080 and a second of 1280 by 1024 to its right.
std::shared_ptr<vnDisplayProvider> twoDisplays(int windowDisplay = -1)
{
    // The main display's client area starts 25 pixels down, below a menu bar, and ends at 25 +
    // 1055 = 1080. The second display's client area is its whole rectangle.
    return std::make_shared<FixedDisplays>(
        std::vector<vnDisplayInfo>{
            {wxRect(0, 0, 1920, 1080), wxRect(0, 25, 1920, 1055), true},
            {wxRect(1920, 0, 1280, 1024), wxRect(1920, 0, 1280, 1024), false},
        },
        windowDisplay);
}

// Puts a display provider in place for one scope. The previous one comes back in the destructor,
// so a layout does not leak into later tests even when a failed assertion leaves the test early.
class ScopedDisplays
{
public:
    explicit ScopedDisplays(std::shared_ptr<vnDisplayProvider> provider)
        : m_previous(vnSetDisplayProvider(std::move(provider)))
    {
    }
    ~ScopedDisplays() { vnSetDisplayProvider(m_previous); }

private:
    std::shared_ptr<vnDisplayProvider> m_previous;
};
}

// Covers a position alone: the size is given and stays as it is, and the whole display counts
// rather than its client area.
TEST(MessageBoxPositionTest, WindowOf800By600IsKeptOnTheDisplayLayout)
{
    ScopedDisplays displays(twoDisplays());
    const wxSize size(800, 600);
    struct Case
    {
        wxPoint in;
        wxPoint out;
    };
    // A window past an edge is moved back until it touches it: the second display ends at 1920 +
    // 1280 = 3200, so x becomes 3200 - 800 = 2400, and y at its bottom 1024 - 600 = 424. A
    // position on no display is centred instead: (1920 - 800) / 2 = 560 and (1080 - 600) / 2 =
    // 240. That is also why x = -50 gives 560 and not 0.
    const Case cases[] = {
        {{100, 100}, {100, 100}},     // on the main display
        {{2000, 100}, {2000, 100}},   // fits on the second display
        {{2500, 100}, {2400, 100}},   // passes the second display's right edge
        {{5000, 100}, {560, 240}},    // on no display: centred on the main one
        {{1500, 700}, {1120, 480}},   // passes the main display's right and bottom edges
        {{2000, 900}, {2000, 424}},   // passes the second display's bottom edge
        {{-50, 100}, {560, 240}},     // left of every display
        {{0, 0}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wxCheckWindowPosition(c.in, size), c.out) << c.in.x << "," << c.in.y;
}

// Unlike the position check above, this one may change the size as well and works with the client
// area, so the 25 pixels of the menu bar count.
TEST(MessageBoxPositionTest, AdjustWindowFitsTheClientAreaOfItsDisplay)
{
    struct Case
    {
        int display;
        wxPoint pos;
        wxSize size;
        wxPoint outPos;
        wxSize outSize;
    };
    // The right and bottom limits leave 2 pixels: 1920 - 400 - 2 = 1518 and 1080 - 300 - 2 = 778.
    // A window shrunk to the full width has no room for that gap and starts at the left edge.
    // Centring gives (1920 - 400) / 2 = 760 and 25 + (1055 - 300) / 2 = 402, with the half pixel
    // dropped. In the last case 3000 by 2000 is cut to the client area's own size, so it lands on
    // its corner.
    const Case cases[] = {
        // Too wide for the second display: shrunk to its width, then kept inside.
        {1, {1920, 0}, {2000, 500}, {1920, 0}, {1280, 500}},
        // Above the main display's client area (under its menu bar): moved down to it.
        {0, {100, 0}, {400, 300}, {100, 25}, {400, 300}},
        // Past the right edge: its right edge 2 pixels inside the area.
        {0, {1800, 100}, {400, 300}, {1518, 100}, {400, 300}},
        // Past the bottom.
        {0, {100, 1000}, {400, 300}, {100, 778}, {400, 300}},
        // On no display: centred in the first display's client area.
        {-1, {5000, 5000}, {400, 300}, {760, 402}, {400, 300}},
        {-1, {5000, 5000}, {3000, 2000}, {0, 25}, {1920, 1055}},
    };
    for (const Case& c : cases)
    {
        // Made anew for each case because the reported display differs; the previous provider is
        // back before the next round.
        ScopedDisplays displays(twoDisplays(c.display));
        // Position and size are changed in place, so copies keep the case's input for the failure
        // message.
        wxPoint pos = c.pos;
        wxSize size = c.size;
        vnAdjustWindow(nullptr, pos, size);
        EXPECT_EQ(pos, c.outPos) << c.pos.x << "," << c.pos.y;
        EXPECT_EQ(size, c.outSize) << c.pos.x << "," << c.pos.y;
    }
}

// ---- The message box on and off the GUI thread ----

namespace
{
// One call of the dialog hook: what it was asked to show, and whether that happened on the GUI
// thread.
struct Shown
{
    CoreHooks::MessageDialogRequest request;
    bool onGuiThread = false;
};
}

// Replaces the dialog with a recorder that answers m_answer at once, so the tests see each request
// and its thread without a window opening. A box asked for by a worker reaches the recorder only
// when the test pumps events, which lets a test look at the state before and after.
class GuiMessageBoxTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // A skip in the base class only ends the base SetUp, so it has to be checked here before
        // anything is built.
        if (IsSkipped())
            return;
        // The user folder is set before the log starts, so that the log file is written to the
        // test's own folder, where logOf reads it.
        Options::setUserDirectory(m_dir.path());
        ApplicationOptions::setLoggingOverride(false);
        logShutdownForTests();
        logInit(true);
        m_window = std::make_unique<wxEvtHandler>();
        m_receiver = std::make_unique<GuiExecutorReceiver>(m_window.get());
        m_receiver->setReady();
        m_previousDialog = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            // The hook may be called on a thread other than the one reading the list, so both
            // sides take the lock.
            std::lock_guard<std::mutex> guard(m_lock);
            m_shown.push_back({request, wxThread::IsMain()});
            return m_answer.load();
        });
    }

    void TearDown() override
    {
        // No window means SetUp was skipped and nothing has to be undone.
        if (!m_window)
            return;
        // The recorder captures this fixture, so it is taken out before the fixture goes away.
        CoreHooks::setMessageDialog(m_previousDialog);
        CoreHooks::setShellClosing({});
        ApplicationOptions::isInStartup(false);
        // Work still queued runs now, while the receiver and its window exist.
        pumpEvents(10);
        // The receiver was given a bare pointer to the window, so it goes first.
        m_receiver.reset();
        m_window.reset();
        logShutdownForTests();
        ApplicationOptions::setLoggingOverride(false);
        Options::setUserDirectory(wxString());
    }

    // Returns a copy made under the lock, so a test can look through it without holding the lock.
    std::vector<Shown> shown()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_shown;
    }

    std::vector<wxString> logOf(const wxString& component)
    {
        return TestSupport::logTexts(Options::getLogDirectory() + "/Velvane4.log", component);
    }

    // The timeout of 7 and the four captions differ from the standard ones, so a test can tell
    // whether the caller's values reached the dialog. The opt-out result of 0 is no button's
    // value.
    static int ask(const wxString& message, int style, bool optOut = false, int optOutResult = 0)
    {
        return wxMessageBoxVN3(message, "Caption", style, nullptr, optOut, optOutResult, 7, "Go", "Stop", "Sure",
                               "Nope");
    }

    TestSupport::TempDir m_dir;
    std::unique_ptr<wxEvtHandler> m_window;
    std::unique_ptr<GuiExecutorReceiver> m_receiver;
    CoreHooks::MessageDialogFn m_previousDialog;
    std::mutex m_lock;
    std::vector<Shown> m_shown;
    // Atomic because the test sets it while the hook may read it on another thread.
    std::atomic<int> m_answer{wxOK};
};

// The opt-out is offered, but this text has not been opted out of, so the box shows. The opt-out
// result 4 differs from the wxNO the recorder gives, which proves that the answer comes from the
// dialog.
TEST_F(GuiMessageBoxTest, OnTheGuiThreadTheDialogGetsEveryArgumentAndItsAnswerIsReturned)
{
    m_answer = wxNO;
    wxFrame frame(nullptr, wxID_ANY, "Owner");
    EXPECT_EQ(wxMessageBoxVN3("Line one\nLine two", "Title", wxYES_NO | wxICON_QUESTION, &frame, true, 4, 9, "o",
                              "c", "y", "n"),
              wxNO);
    const std::vector<Shown> boxes = shown();
    ASSERT_EQ(boxes.size(), 1u);
    const CoreHooks::MessageDialogRequest& r = boxes[0].request;
    EXPECT_TRUE(boxes[0].onGuiThread);
    EXPECT_EQ(r.parent, &frame);
    EXPECT_EQ(r.message, "Line one\nLine two");
    EXPECT_EQ(r.caption, "Title");
    EXPECT_EQ(r.style, wxYES_NO | wxICON_QUESTION);
    EXPECT_TRUE(r.allowOptOut);
    EXPECT_EQ(r.timeout, 9);
    EXPECT_EQ(r.okCaption, "o");
    EXPECT_EQ(r.cancelCaption, "c");
    EXPECT_EQ(r.yesCaption, "y");
    EXPECT_EQ(r.noCaption, "n");
}

TEST_F(GuiMessageBoxTest, AWorkerBlocksUntilTheGuiThreadHasAnswered)
{
    m_answer = wxYES;
    // -1 is none of the button values, so it means that the worker has no answer yet.
    std::atomic<int> result{-1};
    std::thread worker([&] { result = ask("Delete the hands?", wxYES_NO | wxICON_QUESTION); });
    // The GUI thread does not look yet: the worker keeps waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(result.load(), -1);
    EXPECT_TRUE(shown().empty());
    // Pumping has to come before the join: the worker waits for this thread, so joining first
    // would block both for good.
    ASSERT_TRUE(pumpUntil([&] { return result.load() != -1; }));
    worker.join();
    EXPECT_EQ(result.load(), wxYES);
    const std::vector<Shown> boxes = shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].onGuiThread);
    EXPECT_EQ(boxes[0].request.message, "Delete the hands?");
    // The caller is waiting here, so its own timeout and captions from ask() are used, unlike for
    // a box put off during the start.
    EXPECT_EQ(boxes[0].request.timeout, 7);
    EXPECT_EQ(boxes[0].request.yesCaption, "Sure");
}

// The answer is the result passed by each caller, not a stored one: wxNO for the first call and
// wxYES for the second with the same text. The recorder would have said wxOK, so neither came from
// a dialog.
TEST_F(GuiMessageBoxTest, AnOptedOutMessageAnswersAtOnceOnAnyThread)
{
    const wxString text = "Your filters hide all hands.";
    GuiOptions::messageOptOut(text, true);
    EXPECT_EQ(ask(text, wxYES_NO, true, wxNO), wxNO);
    std::atomic<int> fromWorker{-1};
    std::thread worker([&] { fromWorker = ask(text, wxYES_NO, true, wxYES); });
    worker.join(); // no pumping: it must not wait for the GUI thread
    EXPECT_EQ(fromWorker.load(), wxYES);
    EXPECT_TRUE(shown().empty());

    // Without the opt-out offered, or for another text, the box shows.
    ask(text, wxOK, false);
    // One added space makes it another text: the opt-out holds for the exact message.
    ask(text + " ", wxOK, true);
    EXPECT_EQ(shown().size(), 2u);
}

// The worker gets the opt-out result as its default although no opt-out is offered; 77 is no
// button's value, so it cannot be mistaken for a click.
TEST_F(GuiMessageBoxTest, DuringTheStartAWorkerGetsTheDefaultAtOnceAndTheBoxShowsLater)
{
    ApplicationOptions::isInStartup(true);
    std::atomic<int> result{-1};
    std::thread worker([&] {
        result = wxMessageBoxVN3("Cloud import failed.", "Cloud", wxOK | wxICON_ERROR, nullptr, false, 77, 5, "Go",
                                 "Stop", "Sure", "Nope");
    });
    // Joined without pumping, so a worker that waited for the GUI thread would hang here.
    worker.join();
    EXPECT_EQ(result.load(), 77);
    EXPECT_TRUE(shown().empty());
    ASSERT_TRUE(pumpUntil([&] { return !shown().empty(); }));
    // Copied, because shown() returns a temporary list and a reference into it would dangle.
    const CoreHooks::MessageDialogRequest r = shown()[0].request;
    EXPECT_EQ(r.message, "Cloud import failed.");
    EXPECT_EQ(r.style, wxOK | wxICON_ERROR);
    // The caller has already gone on with its default, so the late box drops the timeout of 5 and
    // the captions it passed and uses no timeout and the standard captions.
    EXPECT_EQ(r.timeout, 0);
    EXPECT_EQ(r.okCaption, "&OK");
    EXPECT_EQ(r.cancelCaption, "&Cancel");
    EXPECT_EQ(r.yesCaption, "&Yes");
    EXPECT_EQ(r.noCaption, "&No");
}

TEST_F(GuiMessageBoxTest, WhileTheShellClosesNothingShowsAndOnlyTheCaptionIsLogged)
{
    // Shown before the shell starts closing: it is the one box counted below, and its text gives
    // the log check a word to look for.
    ask("A box that shows, with a secret word: hyacinth", wxOK);
    CoreHooks::setShellClosing([] { return true; });
    // The result is wxCANCEL even though the style has no Cancel button and the caller passed
    // wxYES as its default.
    EXPECT_EQ(wxMessageBoxVN3("Gone text", "Late Caption", wxYES_NO, nullptr, false, wxYES, 0, "&OK", "&Cancel",
                              "&Yes", "&No"),
              wxCANCEL);
    std::atomic<int> fromWorker{-1};
    std::thread worker([&] { fromWorker = ask("Gone too", wxOK); });
    worker.join();
    EXPECT_EQ(fromWorker.load(), wxCANCEL);
    EXPECT_EQ(shown().size(), 1u);
    const std::vector<wxString> lines = logOf("wxMessageBoxVN3");
    // Two lines for three calls: the box that was shown logs none under this name. Their order is
    // fixed, since the worker starts after the first call has returned.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Canceled: 'Late Caption'");
    EXPECT_EQ(lines[1], "Canceled: 'Caption'");
    // The texts of the boxes never reach the log.
    const std::string log = TestSupport::readFile(Options::getLogDirectory() + "/Velvane4.log");
    EXPECT_EQ(log.find("hyacinth"), std::string::npos);
    EXPECT_EQ(log.find("Gone"), std::string::npos);
}

TEST_F(GuiMessageBoxTest, AQueuedBoxShowsWhenTheGuiThreadNextRunsItsExecutors)
{
    // The call returns without showing anything, even though it is made on the GUI thread itself.
    wxMessageBoxVN3Async("Import finished.", "Import", wxOK | wxICON_INFORMATION, nullptr, true);
    EXPECT_TRUE(shown().empty());
    GuiOptions::messageOptOut("Opted out.", true);
    // Dropped because the text is opted out and the opt-out is offered; the next call has the same
    // text without the offer and does show.
    wxMessageBoxVN3Async("Opted out.", "Import", wxOK, nullptr, true);
    wxMessageBoxVN3Async("Opted out.", "Not offered", wxOK, nullptr, false);
    ASSERT_TRUE(pumpUntil([&] { return shown().size() == 2; }));
    // The wait above stops at the second box, so this gives an unwanted third one time to appear.
    pumpEvents(30);
    const std::vector<Shown> boxes = shown();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].request.message, "Import finished.");
    EXPECT_TRUE(boxes[0].request.allowOptOut);
    EXPECT_EQ(boxes[0].request.okCaption, "&OK");
    EXPECT_EQ(boxes[1].request.caption, "Not offered");
}

TEST_F(GuiMessageBoxTest, AWorkerWaitsForTheRealDialogAndGetsTheClickedButton)
{
    // Takes the place of the fixture's recorder for this test, so the request reaches a real
    // dialog and not m_shown.
    MessageDialogDriver::ScopedGuiHooks realDialog;
    std::atomic<int> result{-1};
    // Set up before pumping, because the modal dialog runs its own event loop inside pumpUntil and
    // holds this thread until a button is clicked.
    MessageDialogDriver::OnModal clickNo([](WindowDialogMessage* dialog) { MessageDialogDriver::click(dialog, wxNO); });
    std::thread worker([&] {
        result = wxMessageBoxVN3("Stop the import?", "Import", wxYES_NO | wxICON_QUESTION, nullptr, false, 0, 0,
                                 "&OK", "&Cancel", "&Yes", "&No");
    });
    ASSERT_TRUE(pumpUntil([&] { return result.load() != -1; }));
    worker.join();
    EXPECT_TRUE(clickNo.done());
    EXPECT_EQ(result.load(), wxNO);
}

// ---- Notifications ----

namespace
{
// The arguments of one notifier call, kept as they arrived.
struct Popup
{
    wxWindow* topLevel;
    int id;
    wxString html;
    int displayMs;
    int placement;
    int value;
};
}

// Records popups in place of the real notifier and makes m_main the program's main window. The
// list needs no lock: a worker's popup is handed to the GUI thread, and only there does it reach
// the recorder.
class GuiMessageNotifyTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        m_main = new wxFrame(nullptr, wxID_ANY, "Main");
        m_window = std::make_unique<wxEvtHandler>();
        m_receiver = std::make_unique<GuiExecutorReceiver>(m_window.get());
        m_receiver->setReady();
        m_previousNotifier = CoreHooks::setNotifier(
            [this](wxWindow* topLevel, int id, const wxString& html, int displayMs, int placement, int value) {
                m_popups.push_back({topLevel, id, html, displayMs, placement, value});
            });
        m_previousMain = CoreHooks::setMainWindow([this]() -> wxWindow* { return m_main; });
    }
    void TearDown() override
    {
        // m_main is null only when SetUp was skipped, which leaves nothing to undo.
        if (!m_main)
            return;
        // Both hooks capture this fixture, so they are put back before its members are taken down.
        CoreHooks::setNotifier(m_previousNotifier);
        CoreHooks::setMainWindow(m_previousMain);
        m_receiver.reset();
        m_window.reset();
        // wxWidgets deletes a top-level window later, from the event loop, so events are pumped
        // afterwards to let that happen.
        m_main->Destroy();
        pumpEvents(10);
    }

    wxString icons() const { return Options::getDataDirectory() + "/Images/Icons/"; }

    wxFrame* m_main = nullptr;
    std::unique_ptr<wxEvtHandler> m_window;
    std::unique_ptr<GuiExecutorReceiver> m_receiver;
    CoreHooks::NotifierFn m_previousNotifier;
    CoreHooks::MainWindowFn m_previousMain;
    std::vector<Popup> m_popups;
};

// The style must equal an icon constant exactly to have an effect. Each case asks for corner 160,
// yet an error goes to 144. The small flag only switches the image prefix from msg_ to msgmini_,
// and a line break in the message becomes a <br>.
TEST_F(GuiMessageNotifyTest, StyleChoosesIconColourAndCorner)
{
    struct Case
    {
        int style;
        bool small;
        wxString html;
        int placement;
    };
    const Case cases[] = {
        {wxICON_ERROR, false,
         "<table border='0'><tr><td><img src='" + icons() +
             "msg_error.png'/></td><td><font color='#DD0000'>Lost<br>connection</font></td></tr></table>",
         144},
        {wxICON_ERROR, true,
         "<table border='0'><tr><td><img src='" + icons() +
             "msgmini_error.png'/></td><td><font color='#DD0000'>Lost<br>connection</font></td></tr></table>",
         144},
        {wxICON_INFORMATION, true,
         "<table border='0'><tr><td><img src='" + icons() +
             "msgmini_info.png'/></td><td>Lost<br>connection</td></tr></table>",
         160},
        {wxICON_EXCLAMATION, false,
         "<table border='0'><tr><td><img src='" + icons() +
             "msg_exclamation.png'/></td><td>Lost<br>connection</td></tr></table>",
         160},
        // A combination is no exact icon style: no icon and no red.
        {wxICON_ERROR | wxOK, false, "<table border='0'><tr><td></td><td>Lost<br>connection</td></tr></table>", 160},
        {0, false, "<table border='0'><tr><td></td><td>Lost<br>connection</td></tr></table>", 160},
    };
    for (const Case& c : cases)
    {
        m_popups.clear();
        wxMessageNotify("Lost\nconnection", c.style, nullptr, 3000, c.small, 160);
        ASSERT_EQ(m_popups.size(), 1u) << c.style;
        EXPECT_EQ(m_popups[0].html, c.html) << c.style;
        EXPECT_EQ(m_popups[0].placement, c.placement) << c.style;
        // No parent was given, so the popup falls back to the main window.
        EXPECT_EQ(m_popups[0].topLevel, m_main);
        EXPECT_EQ(m_popups[0].id, -1);
        EXPECT_EQ(m_popups[0].displayMs, 3000);
        EXPECT_EQ(m_popups[0].value, 0);
    }
    // A "{1}" in the message is the message's own text.
    m_popups.clear();
    wxMessageNotify("Table {1}", wxICON_INFORMATION, nullptr, 0, false, 160);
    ASSERT_EQ(m_popups.size(), 1u);
    EXPECT_NE(m_popups[0].html.Find("<td>Table {1}</td>"), wxNOT_FOUND);
}

TEST_F(GuiMessageNotifyTest, ThePopupGoesOnTheParentsTopLevelWindowAndWorkersHandItOver)
{
    wxFrame* other = new wxFrame(nullptr, wxID_ANY, "Replayer");
    // Two panels deep, so that taking just the direct parent would not reach the frame.
    wxPanel* inner = new wxPanel(new wxPanel(other));
    wxMessageNotify("Saved", wxICON_INFORMATION, inner, 0, false, 32);
    ASSERT_EQ(m_popups.size(), 1u);
    EXPECT_EQ(m_popups[0].topLevel, other);
    EXPECT_EQ(m_popups[0].placement, 32);

    m_popups.clear();
    std::thread worker([&] { wxMessageNotify("From a worker", wxICON_EXCLAMATION, other, 500, false, 32); });
    worker.join();
    // The worker has already finished and did not wait: a notification has no answer, so it is
    // only queued until this thread pumps.
    EXPECT_TRUE(m_popups.empty());
    ASSERT_TRUE(pumpUntil([&] { return !m_popups.empty(); }));
    EXPECT_EQ(m_popups[0].topLevel, other);
    EXPECT_EQ(m_popups[0].placement, 160); // handed-over popups go to the bottom right
    EXPECT_EQ(m_popups[0].displayMs, 500);
    EXPECT_NE(m_popups[0].html.Find("From a worker"), wxNOT_FOUND);
    other->Destroy();

    // Without a parent and without a main window there is nothing to show it on.
    m_popups.clear();
    // Needs no restoring here, since TearDown puts back the hook saved in SetUp.
    CoreHooks::setMainWindow([]() -> wxWindow* { return nullptr; });
    wxMessageNotify("Nowhere", wxICON_INFORMATION, nullptr, 0, false, 160);
    EXPECT_TRUE(m_popups.empty());
}

TEST_F(GuiMessageNotifyTest, TheRealNotifierOpensOnTheMainWindow)
{
    MessageDialogDriver::ScopedGuiHooks realNotifier;
    // Set after the real hooks are in place, so that m_main is the window the notifier gets.
    CoreHooks::setMainWindow([this]() -> wxWindow* { return m_main; });
    m_main->SetSize(600, 400);
    m_main->Show();
    // Compared as a difference, so notifiers that are already open do not disturb the test.
    const int before = vnNotifier::getNotifiers().getCount();
    wxMessageNotify("Hands imported", wxICON_INFORMATION, nullptr, 200, false, 160);
    EXPECT_EQ(vnNotifier::getNotifiers().getCount(), before + 1);
    // It fades in, stays 200 ms, fades out and destroys itself.
    EXPECT_TRUE(pumpUntil([&] { return vnNotifier::getNotifiers().getCount() == before; }, 10000));
}
