// The frame base: its close protocol (results 5100 and 5101, refusals, the log lines, the
// post-processing of the frame and then of its pages in order), the main window's list of
// frames, pages that are destroyed before their frame closes, and the saved geometry.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/CoreHooks.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Gui/WindowBase.h"
#include "Gui/WindowFrame.h"
#include "Gui/WindowRegistry.h"
#include "MessageDialogDriver.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"

namespace
{
// The one object is both the wxFrame and the WindowRegistry, so it passes itself twice. Its
// destructor clears the registration again; otherwise frames of later tests would look for a main
// window that no longer exists.
class TestMainWindow : public wxFrame, public WindowRegistry
{
public:
    TestMainWindow()
        : wxFrame(nullptr, wxID_ANY, "Main")
    {
        WindowRegistry::setMainWindow(this, this);
    }
    ~TestMainWindow() override { WindowRegistry::setMainWindow(nullptr, nullptr); }
};

// Each hook appends its name to a vector owned by the test, so one comparison checks both which
// hooks ran and in what order. The vector is held by reference and written to by the destructor
// too, so it must outlive the frame.
class RecordingFrame : public WindowFrame
{
public:
    RecordingFrame(const wxString& title, std::vector<std::string>& calls, bool* destroyed = nullptr)
        : WindowFrame(title, true, false, nullptr, false)
        , m_calls(calls)
        , m_destroyed(destroyed)
    {
    }
    // Runs when the toolkit really deletes the frame, which is later than the call that closes it.
    // The flag lets a test see this without touching the dead pointer. The entry is made before
    // the base destructor takes down the child windows.
    ~RecordingFrame() override
    {
        m_calls.push_back("destroyed");
        if (m_destroyed)
            *m_destroyed = true;
    }
    // Fills both texts whatever the answer is; the message stays empty unless a test sets
    // refuseMessage.
    bool canClose(wxString& message, wxString& caption) override
    {
        m_calls.push_back("canClose");
        message = refuseMessage;
        caption = "Busy";
        return allowClose;
    }
    void postProcess() override { m_calls.push_back("postProcess"); }
    bool permitOkay() override
    {
        m_calls.push_back("permitOkay");
        return true;
    }
    bool permitCancel() override
    {
        m_calls.push_back("permitCancel");
        return allowCancel;
    }
    void processOkay() override { m_calls.push_back("processOkay"); }
    void processCancel() override { m_calls.push_back("processCancel"); }
    // The window state as a window manager would report it: a bare X server has none to
    // maximise or minimise windows.
    bool IsMaximized() const override { return maximized; }
    bool IsIconized() const override { return iconized; }
    // Does not call the base, so the size and position stay as they were. The restore test relies
    // on this when it checks the normal geometry after the frame has been maximised.
    void Maximize(bool maximize) override
    {
        m_calls.push_back(maximize ? "Maximize" : "Restore");
        maximized = maximize;
    }

    bool maximized = false;
    bool iconized = false;
    bool allowClose = true;
    bool allowCancel = true;
    wxString refuseMessage;

private:
    std::vector<std::string>& m_calls;
    bool* m_destroyed;
};

// Writes its window name behind "page ", which tells its entry apart from the frame's own
// "postProcess" in the shared vector. Pages are owned by their parent window, so tests may create
// them without keeping the pointer.
class RecordingPage : public WindowBase
{
public:
    RecordingPage(const wxString& name, wxWindow* parent, std::vector<std::string>& calls)
        : WindowBase(name, parent)
        , m_calls(calls)
    {
    }
    void postProcess() override { m_calls.push_back("page " + getWindowName().ToStdString()); }

private:
    std::vector<std::string>& m_calls;
};

// Sends the click straight to the button's handler; as a command event it then travels up to the
// frame. The function returns void because ASSERT_NE needs that, and a failed assertion leaves
// only this function, not the calling test.
void press(wxWindow* frame, int id)
{
    wxWindow* button = frame->FindWindow(id);
    ASSERT_NE(button, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}
}

class GuiWindowFrame : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for here
        // before anything is set up.
        if (IsSkipped())
            return;
        m_user.emplace();
        m_recorder.emplace(m_boxes);
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp, and an empty recorder shows that there is
        // nothing to undo.
        if (!m_recorder)
            return;
        m_recorder.reset();
        // Frames still waiting for deletion get a chance to go while the user folder and m_calls,
        // which their destructors write to, still exist.
        pumpEvents(20);
        m_user.reset();
    }
    std::vector<wxString> frameLog()
    {
        return m_user->logged("WindowFrame");
    }
    // Close only marks a top-level window for deletion, and the event loop deletes it later, hence
    // the pumping. The result is false if the close was refused or the wait ran out. The caller's
    // flag must be the one given to the frame.
    bool closeAndWait(wxFrame* frame, bool& destroyed, bool force = false)
    {
        frame->Close(force);
        return pumpUntil([&] { return destroyed; }, 2000);
    }

    std::optional<TestSupport::LoggedUserFolder> m_user;
    std::vector<CoreHooks::MessageDialogRequest> m_boxes;
    // Declared after m_boxes, which it is given to fill, so that it is destroyed before the
    // vector. It is optional because it is created only once SetUp knows that the test will run.
    std::optional<MessageDialogDriver::RecordedBoxes> m_recorder;
    std::vector<std::string> m_calls;
};

TEST_F(GuiWindowFrame, TheCloseBoxCancelsLogsAndPostProcessesTheFrameThenItsPagesInOrder)
{
    bool destroyed = false;
    auto* frame = new RecordingFrame("Hand Replayer", m_calls, &destroyed);
    // Taken now because the log lines are compared after the frame has been deleted.
    const unsigned id = frame->getLogId();
    auto* first = new RecordingPage("first", frame, m_calls);
    auto* off = new RecordingPage("off", frame, m_calls);
    off->postProcessOnClose = false;
    // Pages further down the tree find the frame too.
    wxPanel* inner = new wxPanel(first);
    new RecordingPage("nested", inner, m_calls);
    // The three are first, off and nested; the plain panel does not count. Clearing
    // postProcessOnClose leaves a page in the list and only keeps it out of the post-processing.
    EXPECT_EQ(frame->getMonitoredWindows().getCount(), 3);
    // The result is -1 until OK or Cancel has been decided.
    EXPECT_EQ(frame->getResultCode(), -1);
    frame->Show();
    pumpEvents(30);
    ASSERT_TRUE(closeAndWait(frame, destroyed));
    EXPECT_EQ(m_calls, (std::vector<std::string>{"permitCancel", "processCancel", "canClose", "postProcess",
                                                 "page first", "page nested", "destroyed"}));
    const std::vector<wxString> lines = frameLog();
    // Eight upper-case hex digits padded with zeros: an id of 0x12ab gives "(000012AB)".
    const wxString address = wxString::Format("(%08X)", id);
    EXPECT_EQ(lines, (std::vector<wxString>{"Opening Frame: Hand Replayer " + address,
                                            "Closing Frame: Hand Replayer " + address}));
}

TEST_F(GuiWindowFrame, OkAndCancelButtonsSetTheResultAndRunTheirHooksOnce)
{
    struct Case
    {
        int button;
        int result;
        std::vector<std::string> calls;
    };
    // Neither list contains canClose: the buttons close the frame by force, and a forced close
    // skips that question.
    const Case cases[] = {
        {wxID_OK, 5100, {"permitOkay", "processOkay", "postProcess"}},
        {wxID_CANCEL, 5101, {"permitCancel", "processCancel", "postProcess"}},
    };
    for (const Case& c : cases)
    {
        m_calls.clear();
        bool destroyed = false;
        auto* frame = new RecordingFrame("Buttons", m_calls, &destroyed);
        new wxButton(frame, c.button, "button");
        // Starts at a value that is none of -1, 5100 and 5101, so a close handler that never ran
        // would show up.
        int result = 0;
        // The forced close asks nothing more and the frame goes.
        frame->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
            result = frame->getResultCode();
            EXPECT_FALSE(event.CanVeto());
            event.Skip();
        });
        press(frame, c.button);
        ASSERT_TRUE(pumpUntil([&] { return destroyed; }, 2000));
        EXPECT_EQ(result, c.result);
        // The wait has succeeded, so the destructor has run and its entry is the last one.
        m_calls.pop_back(); // "destroyed"
        EXPECT_EQ(m_calls, c.calls);
    }
}

TEST_F(GuiWindowFrame, RefusalsKeepTheFrameOpenAndTheRightHooksAskAgain)
{
    bool destroyed = false;
    auto* frame = new RecordingFrame("Refusing", m_calls, &destroyed);
    // A refused Cancel leaves the result at -1, so the next close starts again with permitCancel.
    frame->allowCancel = false;
    frame->Close(false);
    pumpEvents(20);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(frame->getResultCode(), -1);
    EXPECT_EQ(m_calls, std::vector<std::string>{"permitCancel"});

    // canClose refuses with a message: the warning is shown, the result is already Cancel.
    m_calls.clear();
    frame->allowCancel = true;
    frame->allowClose = false;
    frame->refuseMessage = "The editor still has unsaved changes.";
    frame->Close(false);
    pumpEvents(20);
    EXPECT_FALSE(destroyed);
    // The result was set before canClose was asked and its refusal does not take it back. This is
    // why permitCancel and processCancel do not run again in the closes below.
    EXPECT_EQ(frame->getResultCode(), 5101);
    EXPECT_EQ(m_calls, (std::vector<std::string>{"permitCancel", "processCancel", "canClose"}));
    // Must stop the test on failure, since the lines below index the first box.
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].message, "The editor still has unsaved changes.");
    EXPECT_EQ(m_boxes[0].caption, "Busy");
    EXPECT_TRUE(m_boxes[0].style & wxICON_WARNING);
    EXPECT_EQ(m_boxes[0].parent, frame);

    // An empty message refuses silently; later closes ask only canClose.
    m_calls.clear();
    frame->refuseMessage.clear();
    frame->Close(false);
    pumpEvents(20);
    EXPECT_EQ(m_calls, std::vector<std::string>{"canClose"});
    // m_boxes is not cleared between the steps, so a count of one means that no second box came
    // up.
    EXPECT_EQ(m_boxes.size(), 1u);

    // A forced close is not asked.
    m_calls.clear();
    ASSERT_TRUE(closeAndWait(frame, destroyed, true));
    EXPECT_EQ(m_calls, (std::vector<std::string>{"postProcess", "destroyed"}));
}

// With no result yet, even a forced close asks permitCancel, but a refusal cannot stop it. It only
// keeps processCancel from running; postProcess still runs before the frame goes.
TEST_F(GuiWindowFrame, AForcedCloseAgainstARefusingPermitCancelStillDestroysTheFrame)
{
    bool destroyed = false;
    auto* frame = new RecordingFrame("Forced", m_calls, &destroyed);
    frame->allowCancel = false;
    ASSERT_TRUE(closeAndWait(frame, destroyed, true));
    EXPECT_EQ(m_calls, (std::vector<std::string>{"permitCancel", "postProcess", "destroyed"}));
}

TEST_F(GuiWindowFrame, APageDestroyedBeforeTheCloseLeavesTheListAndIsNotPostProcessed)
{
    bool destroyed = false;
    auto* frame = new RecordingFrame("Pages", m_calls, &destroyed);
    auto* gone = new RecordingPage("gone", frame, m_calls);
    new RecordingPage("kept", frame, m_calls);
    ASSERT_EQ(frame->getMonitoredWindows().getCount(), 2);
    // A child window may be deleted directly, and it must leave the frame's list at once. An entry
    // left behind would be a dangling pointer when the close walks the pages.
    delete gone;
    ASSERT_EQ(frame->getMonitoredWindows().getCount(), 1);
    ASSERT_TRUE(closeAndWait(frame, destroyed));
    EXPECT_EQ(m_calls, (std::vector<std::string>{"permitCancel", "processCancel", "canClose", "postProcess",
                                                 "page kept", "destroyed"}));
}

TEST_F(GuiWindowFrame, FramesSignInWithTheMainWindowWhileTheyExist)
{
    // Created before the frame, so that there is a registered main window when the frame signs in.
    auto* main = new TestMainWindow;
    bool destroyed = false;
    auto* frame = new RecordingFrame("Listed", m_calls, &destroyed);
    {
        Array<WindowFrame*> frames = main->getFrames();
        ASSERT_EQ(frames.getCount(), 1);
        EXPECT_EQ(frames[0], frame);
    }
    // A page of the frame joins the frame, not the main window.
    new RecordingPage("page", frame, m_calls);
    EXPECT_EQ(main->getWindows().getCount(), 0);
    EXPECT_EQ(frame->getMonitoredWindows().getCount(), 1);
    ASSERT_TRUE(closeAndWait(frame, destroyed));
    EXPECT_EQ(main->getFrames().getCount(), 0);
    // Destroyed only after the frame has left its list. The pumping lets the deferred deletion
    // happen, and with it the clearing of the registration.
    main->Destroy();
    pumpEvents(20);
}

TEST_F(GuiWindowFrame, GeometryIsSavedUnlessMinimisedAndMaximisedKeepsTheNormalOne)
{
    std::vector<std::string> calls;
    bool destroyed = false;
    auto* frame = new RecordingFrame("Geometry", calls, &destroyed);
    frame->SetSize(500, 400);
    frame->Move(120, 90);
    frame->Show();
    // Gives the window system time to apply the size and position. The checks compare with what
    // the frame then reports rather than with 500,400 and 120,90, which a window manager may have
    // changed.
    pumpEvents(100);
    frame->saveWindowPosition("TestFrame");
    const wxString pos = GuiOptions::getString("WindowInfo", "TestFramePos", "");
    const wxString size = GuiOptions::getString("WindowInfo", "TestFrameSize", "");
    EXPECT_EQ(size, wxString::Format("%d,%d", frame->GetSize().x, frame->GetSize().y));
    EXPECT_EQ(pos, wxString::Format("%d,%d", frame->GetPosition().x, frame->GetPosition().y));
    EXPECT_FALSE(GuiOptions::getWindowMaximized("TestFrame"));

    // Maximised: only the flag; the last normal geometry stays stored.
    frame->maximized = true;
    // Differs from the stored geometry, so a save that wrongly wrote it would be noticed.
    frame->SetSize(700, 650);
    frame->Move(0, 0);
    frame->saveWindowPosition("TestFrame");
    EXPECT_TRUE(GuiOptions::getWindowMaximized("TestFrame"));
    EXPECT_EQ(GuiOptions::getString("WindowInfo", "TestFramePos", ""), pos);
    EXPECT_EQ(GuiOptions::getString("WindowInfo", "TestFrameSize", ""), size);
    // Minimised: nothing at all.
    frame->maximized = false;
    frame->iconized = true;
    frame->saveWindowPosition("TestFrame");
    // The frame is no longer maximised here, yet the stored flag is still true: the minimised save
    // did not touch it.
    EXPECT_TRUE(GuiOptions::getWindowMaximized("TestFrame"));
    EXPECT_EQ(GuiOptions::getString("WindowInfo", "TestFrameSize", ""), size);
    // Back to normal: all three are written.
    frame->iconized = false;
    frame->saveWindowPosition("TestFrame");
    EXPECT_FALSE(GuiOptions::getWindowMaximized("TestFrame"));
    EXPECT_EQ(GuiOptions::getString("WindowInfo", "TestFrameSize", ""),
              wxString::Format("%d,%d", frame->GetSize().x, frame->GetSize().y));
    frame->Destroy();
    // The frame's destructor writes to the local vector and flag, so it has to run before this
    // function returns.
    pumpEvents(50);
}

TEST_F(GuiWindowFrame, RestoringAppliesStoredGeometryButNotAZeroPosition)
{
    std::vector<std::string> calls;
    auto* frame = new RecordingFrame("Restore", calls);
    frame->SetSize(300, 200);
    frame->Move(50, 60);
    GuiOptions::setWindowPosition("Restored", 210, 160);
    GuiOptions::setWindowSize("Restored", 640, 480);
    frame->loadWindowPosition("Restored");
    EXPECT_EQ(frame->GetPosition(), wxPoint(210, 160));
    EXPECT_EQ(frame->GetSize(), wxSize(640, 480));

    // A stored (0, 0) is not applied; the size still is.
    GuiOptions::setWindowPosition("AtZero", 0, 0);
    GuiOptions::setWindowSize("AtZero", 420, 300);
    frame->loadWindowPosition("AtZero");
    // Still the position from the first load, while the size has changed from 640 by 480 to 420 by
    // 300.
    EXPECT_EQ(frame->GetPosition(), wxPoint(210, 160));
    EXPECT_EQ(frame->GetSize(), wxSize(420, 300));

    // A size larger than the display is cut to it.
    GuiOptions::setWindowPosition("Huge", 10, 10);
    GuiOptions::setWindowSize("Huge", 5000, 4000);
    frame->loadWindowPosition("Huge");
    // Only upper limits are checked: 5000 by 4000 must shrink to at most 1920 by 1080, whatever
    // the exact size of the display.
    EXPECT_LE(frame->GetSize().x, 1920);
    EXPECT_LE(frame->GetSize().y, 1080);

    // The normal geometry first, then the maximised state.
    calls.clear();
    GuiOptions::setWindowMaximized("Restored", true);
    frame->loadWindowPosition("Restored");
    EXPECT_EQ(frame->GetPosition(), wxPoint(210, 160));
    EXPECT_EQ(frame->GetSize(), wxSize(640, 480));
    EXPECT_EQ(calls, std::vector<std::string>{"Maximize"});
    frame->Destroy();
    pumpEvents(50);
}
