// The window and dialog bases: the dialog's parent and style, its open and close log
// lines, the close handling, the OK and Cancel chains, the modal end, the logo header and
// the main window's registry of panels and dialogs.
#include <algorithm>
#include <functional>
#include <memory>
#include <regex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/icon.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/validate.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/CoreHooks.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Gui/WindowBase.h"
#include "Gui/WindowDialog.h"
#include "Gui/WindowRegistry.h"
#include "MessageDialogDriver.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"

namespace
{
// Stands in for the main window: a frame that carries the registry.
class TestMainWindow : public wxFrame, public WindowRegistry
{
public:
    // The frame registers itself as the main window on construction. The main window is held
    // globally, so a test should have only one of these alive at a time.
    TestMainWindow()
        : wxFrame(nullptr, wxID_ANY, "Main")
    {
        WindowRegistry::setMainWindow(this, this);
    }
    // Cleared in this body, before the base classes are torn down, so that nothing can reach a
    // half-destroyed main window through the registry.
    ~TestMainWindow() override { WindowRegistry::setMainWindow(nullptr, nullptr); }
};

// A dialog that writes down which of its hooks ran; it declares no class information of
// its own.
class RecordingDialog : public WindowDialog
{
public:
    // The flags go in the order resizable, minimize, maximize, close box, no parent, on top, so
    // this dialog can be resized and has a close box. The call list is kept by reference and must
    // outlive the dialog; tests declare it first.
    RecordingDialog(wxWindow* parent, const wxString& title, std::vector<std::string>& calls, bool* destroyed = nullptr)
        : WindowDialog(parent, title, true, false, false, true, false, false)
        , m_calls(calls)
        , m_destroyed(destroyed)
    {
    }
    // For a dialog that destroys itself the test's pointer becomes useless, so the flag lives
    // outside the dialog. It may be null when a test does not care.
    ~RecordingDialog() override
    {
        if (m_destroyed)
            *m_destroyed = true;
    }

    // Message and caption are filled in whether or not closing is allowed. A refusal with an empty
    // message is the case in which no box is shown.
    bool canClose(wxString& message, wxString& caption) override
    {
        m_calls.push_back("canClose");
        message = refuseMessage;
        caption = "Still Busy";
        return allowClose;
    }
    bool permitOkay() override
    {
        m_calls.push_back("permitOkay");
        return allowOkay;
    }
    bool permitCancel() override
    {
        m_calls.push_back("permitCancel");
        return allowCancel;
    }
    void processOkay() override { m_calls.push_back("processOkay"); }
    void processCancel() override { m_calls.push_back("processCancel"); }
    void postProcess() override { m_calls.push_back("postProcess"); }

    // With these defaults no hook stands in the way. Tests may change them while the dialog runs,
    // since each hook reads its flag anew when it is called.
    bool allowClose = true;
    bool allowOkay = true;
    bool allowCancel = true;
    wxString refuseMessage;

private:
    std::vector<std::string>& m_calls;
    bool* m_destroyed;
};

// Counts its calls and passes or fails as told.
class CountingValidator : public wxValidator
{
public:
    CountingValidator(std::vector<std::string>& calls, bool valid)
        : m_calls(calls)
        , m_valid(valid)
    {
    }
    // A control keeps a clone of the validator it is given, not the object itself. The clone has
    // to write to the same list, or the calls made on it would never reach the test.
    wxObject* Clone() const override { return new CountingValidator(m_calls, m_valid); }
    bool Validate(wxWindow*) override
    {
        m_calls.push_back("Validate");
        return m_valid;
    }
    bool TransferFromWindow() override
    {
        m_calls.push_back("TransferFromWindow");
        return true;
    }
    // Not recorded on purpose of the call lists: controls are filled when a dialog opens, and an
    // entry for that would stand in front of the chain the tests compare.
    bool TransferToWindow() override { return true; }

private:
    std::vector<std::string>& m_calls;
    bool m_valid;
};

// Runs the dialog modally; `act` runs once the modal loop runs (from a timer the loop
// dispatches). Returns ShowModal's result.
int runModal(wxDialog& dialog, const std::function<void()>& act)
{
    // A repeating timer, because a tick may come before the dialog is modal; such ticks are
    // ignored and the next one tries again.
    struct Driver : wxTimer
    {
        wxDialog& dialog;
        std::function<void()> act;
        bool done = false;
        Driver(wxDialog& d, std::function<void()> a)
            : dialog(d)
            , act(std::move(a))
        {
        }
        void Notify() override
        {
            if (done || !dialog.IsModal())
                return;
            // Set before `act` runs. If `act` handles events itself, the timer can tick again in
            // the middle of it, and a flag set afterwards would let it start a second time.
            done = true;
            act();
        }
    } driver(dialog, act);
    driver.Start(20);
    // Returns only once `act` has ended the dialog, so an `act` that leaves it open would block
    // the test.
    const int result = dialog.ShowModal();
    driver.Stop();
    return result;
}

// Sends the click to the button's handler directly, without the mouse. It is handled before the
// call returns, so a test can ask `IsModal` right afterwards. If the button is missing, the
// assertion leaves only this function, and the caller goes on.
void press(wxWindow* dialog, int id)
{
    wxWindow* button = dialog->FindWindow(id);
    ASSERT_NE(button, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

int count(const std::vector<std::string>& calls, const std::string& what)
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), what));
}
}

// Each test gets a user folder whose log can be read, and a recorder that collects message boxes
// in `m_boxes`. Both are optionals, because they may only be set up once it is known that the test
// is not skipped.
class GuiWindowDialogTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        m_user.emplace();
        m_recorder.emplace(m_boxes);
    }
    void TearDown() override
    {
        // An empty recorder means that `SetUp` stopped at the skip, so there is nothing to undo.
        // Otherwise the recorder goes first, then queued events such as pending window deletions
        // are handled, and the user folder goes last, so that late log lines still have a place.
        if (!m_recorder)
            return;
        m_recorder.reset();
        pumpEvents(20);
        m_user.reset();
    }

    std::vector<wxString> dialogLog()
    {
        return m_user->logged("WindowDialog");
    }
    int closingLines(const WindowDialog& dialog, const wxString& title)
    {
        // The whole line is compared, including the log id as eight upper-case hex digits: an id
        // of 0x1A2B is written as "00001A2B". Lines of another dialog with the same title are thus
        // not counted. The dialog must still exist, as its id is read here.
        const wxString line = "Closing Dialog: " + title + wxString::Format(" (%08X)", dialog.getLogId());
        int n = 0;
        for (const wxString& text : dialogLog())
            n += text == line;
        return n;
    }

    std::optional<TestSupport::LoggedUserFolder> m_user;
    // Declared before the recorder that is given this list, so it is destroyed after it.
    std::vector<CoreHooks::MessageDialogRequest> m_boxes;
    std::optional<MessageDialogDriver::RecordedBoxes> m_recorder;
    std::vector<std::string> m_calls;
};

TEST_F(GuiWindowDialogTest, OpeningAndClosingAreLoggedWithTitleClassTypeAndAddress)
{
    RecordingDialog dialog(nullptr, "Options", m_calls);
    EXPECT_EQ(runModal(dialog, [&] { dialog.EndModal(wxID_OK); }), wxID_OK);
    const std::vector<wxString> lines = dialogLog();
    ASSERT_EQ(lines.size(), 2u);
    const std::string id = wxString::Format("%08X", dialog.getLogId()).ToStdString();
    // The part between "WindowDialog::" and "RecordingDialog" is left open, since the dialog has
    // no class information of its own and its type name may carry a prefix that depends on the
    // compiler. The id was checked to be plain hex digits, so it needs no escaping in the pattern.
    EXPECT_TRUE(std::regex_match(lines[0].ToStdString(),
                                 std::regex(R"(Opening Dialog: Options \[WindowDialog::[^\]]*RecordingDialog\] \()" +
                                            id + R"(\))")))
        << lines[0];
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9A-F]{8}")));
    EXPECT_EQ(lines[1], "Closing Dialog: Options (" + id + ")");
    EXPECT_TRUE(dialog.IsKindOf(wxCLASSINFO(WindowDialog)));
}

TEST_F(GuiWindowDialogTest, TheCloseBoxOfAModalDialogEndsItWithCancelOnce)
{
    RecordingDialog dialog(nullptr, "Close Box", m_calls);
    // False means that the close may be refused, so `canClose` is asked first. The cancel hooks
    // are not part of this way out: the exact list below has neither `permitCancel` nor
    // `processCancel`.
    EXPECT_EQ(runModal(dialog, [&] { dialog.Close(false); }), wxID_CANCEL);
    EXPECT_EQ(closingLines(dialog, "Close Box"), 1);
    EXPECT_EQ(m_calls, (std::vector<std::string>{"canClose", "postProcess"}));
}

TEST_F(GuiWindowDialogTest, EndModalLogsTheCloseOnceEndsWithTheCodeAndRunsPostProcessOnce)
{
    RecordingDialog dialog(nullptr, "Ending", m_calls);
    EXPECT_EQ(runModal(dialog, [&] { dialog.EndModal(wxID_OK); }), wxID_OK);
    EXPECT_EQ(closingLines(dialog, "Ending"), 1);
    EXPECT_EQ(count(m_calls, "postProcess"), 1);
    EXPECT_EQ(count(m_calls, "canClose"), 0); // a forced close does not ask

    // closeModal (the main window's close) takes the same road with any code.
    std::vector<std::string> calls;
    // A second dialog with its own list, so that its calls do not mix with those of the first,
    // which is still alive.
    RecordingDialog other(nullptr, "Other", calls);
    EXPECT_EQ(runModal(other, [&] { other.closeModal(4711); }), 4711);
    EXPECT_EQ(count(calls, "postProcess"), 1);
}

TEST_F(GuiWindowDialogTest, EndModalOnAModelessDialogKeepsTheCodeAndDestroysIt)
{
    bool destroyed = false;
    // Allocated with `new`, because ending a modeless dialog makes it destroy itself; an object on
    // the stack would be destroyed twice.
    RecordingDialog* dialog = new RecordingDialog(nullptr, "Modeless", m_calls, &destroyed);
    dialog->Show();
    // Taken now, since the dialog is gone by the time the log is searched, and `closingLines`
    // cannot be used without it.
    const unsigned id = dialog->getLogId();
    dialog->EndModal(wxID_OK);
    // Still allowed after `EndModal`: the deletion waits for the event loop, which runs only in
    // `pumpUntil` below. From there on the pointer must not be used.
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    EXPECT_EQ(count(m_calls, "postProcess"), 1);
    ASSERT_TRUE(pumpUntil([&] { return destroyed; }));
    int closing = 0;
    for (const wxString& text : dialogLog())
        closing += text == wxString::Format("Closing Dialog: Modeless (%08X)", id);
    EXPECT_EQ(closing, 1);
}

TEST_F(GuiWindowDialogTest, OkChainRunsPermitValidateTransferProcessThenEnds)
{
    struct Case
    {
        bool permit;
        bool valid;
        std::vector<std::string> calls; // up to the end of the modal run
        bool ends;
    };
    // Compare the first two rows: when validation fails, only `TransferFromWindow` drops out,
    // while `processOkay` still runs and the dialog still ends with OK. An override of
    // `processOkay` can therefore meet controls whose data were not transferred.
    const Case cases[] = {
        {true, true, {"permitOkay", "Validate", "TransferFromWindow", "processOkay", "postProcess"}, true},
        // A failed validation does not keep the dialog open.
        {true, false, {"permitOkay", "Validate", "processOkay", "postProcess"}, true},
        // Only permitOkay does: nothing else runs.
        {false, true, {"permitOkay"}, false},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> calls;
        RecordingDialog dialog(nullptr, "Chain", calls);
        dialog.allowOkay = c.permit;
        // The dialog owns both controls, so they are not deleted here. The validator is a
        // temporary; the text control works with its clone.
        new wxTextCtrl(&dialog, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, CountingValidator(calls, c.valid));
        new wxButton(&dialog, wxID_OK, "OK");
        bool stillModal = false;
        const int result = runModal(dialog, [&] {
            press(&dialog, wxID_OK);
            stillModal = dialog.IsModal();
            // Needed for the third row, where `permitOkay` refuses and nothing else would end the
            // modal run. The code 999 shows that this end came from the test and not from the OK
            // button.
            if (stillModal)
                dialog.EndModal(999);
        });
        if (!c.ends)
        {
            EXPECT_TRUE(stillModal);
            EXPECT_EQ(result, 999);
            // In the refused case the list is "permitOkay", "postProcess" at this point. Dropping
            // the last entry leaves what the button itself caused.
            calls.pop_back(); // the postProcess of the test's own end
        }
        else
        {
            EXPECT_EQ(result, wxID_OK);
        }
        EXPECT_EQ(calls, c.calls) << c.permit << c.valid;
    }
}

TEST_F(GuiWindowDialogTest, CancelChainAsksPermitCancelThenProcessesAndEnds)
{
    RecordingDialog dialog(nullptr, "Cancel", m_calls);
    new wxButton(&dialog, wxID_CANCEL, "Cancel");
    dialog.allowCancel = false;
    bool stillModal = false;
    EXPECT_EQ(runModal(dialog,
                       [&] {
                           press(&dialog, wxID_CANCEL);
                           stillModal = dialog.IsModal();
                           // The first press is refused and must leave the dialog open; the second
                           // goes through. Hence `permitCancel` appears twice in the list, but
                           // `processCancel` and `postProcess` once.
                           dialog.allowCancel = true;
                           press(&dialog, wxID_CANCEL);
                       }),
              wxID_CANCEL);
    EXPECT_TRUE(stillModal);
    EXPECT_EQ(m_calls, (std::vector<std::string>{"permitCancel", "permitCancel", "processCancel", "postProcess"}));
    EXPECT_EQ(closingLines(dialog, "Cancel"), 1);
}

TEST_F(GuiWindowDialogTest, ARefusedCloseTellsWhyInAnExclamationBoxAndStaysOpen)
{
    RecordingDialog dialog(nullptr, "Refusing", m_calls);
    dialog.allowClose = false;
    dialog.refuseMessage = "The import is still running.";
    bool openAfterBox = false;
    bool openAfterBell = false;
    size_t boxesAfterBell = 0;
    EXPECT_EQ(runModal(dialog,
                       [&] {
                           dialog.Close(false);
                           openAfterBox = dialog.IsModal();
                           dialog.refuseMessage.clear(); // refuses with the bell alone
                           dialog.Close(false);
                           openAfterBell = dialog.IsModal();
                           // Counted before the dialog is ended, so the number covers just the two
                           // refused closes: one box for the first and none for the second.
                           boxesAfterBell = m_boxes.size();
                           // Works although closing is still refused, since `EndModal` does not
                           // ask `canClose`. The single closing line expected at the end also
                           // shows that refused closes are not logged as closings.
                           dialog.EndModal(wxID_CANCEL);
                       }),
              wxID_CANCEL);
    EXPECT_TRUE(openAfterBox);
    EXPECT_TRUE(openAfterBell);
    ASSERT_EQ(boxesAfterBell, 1u);
    const CoreHooks::MessageDialogRequest& box = m_boxes[0];
    EXPECT_EQ(box.message, "The import is still running.");
    EXPECT_EQ(box.caption, "Still Busy");
    EXPECT_EQ(box.style, 0x104);
    EXPECT_EQ(box.parent, &dialog);
    EXPECT_FALSE(box.allowOptOut);
    EXPECT_EQ(box.timeout, 0);
    EXPECT_EQ(box.okCaption, "&OK");
    EXPECT_EQ(box.noCaption, "&No");
    EXPECT_EQ(closingLines(dialog, "Refusing"), 1);
}

TEST_F(GuiWindowDialogTest, ParentAndStyleFollowTheConstructorsArguments)
{
    TestMainWindow* main = new TestMainWindow;
    wxFrame* other = new wxFrame(nullptr, wxID_ANY, "Other");
    wxPanel* deep = new wxPanel(new wxPanel(other));
    wxWindow detached; // never created: no parent and not top-level
    // The probe dialog is gone when the lambda returns. The pointer it gives back belongs to a
    // window that is still alive, or is null.
    auto parentOf = [&](wxWindow* parent, bool noParent) {
        WindowDialog dialog(parent, "Probe", false, false, false, false, noParent, false);
        return dialog.GetParent();
    };
    // The panel sits two levels deep, and the dialog takes the top-level window above it as
    // parent, not the panel. The detached window leads to none, so the main window steps in, here
    // even while it is hidden.
    EXPECT_EQ(parentOf(deep, false), other);
    EXPECT_EQ(parentOf(&detached, false), main);
    // Without a parent: the main window only once it is shown.
    EXPECT_EQ(parentOf(nullptr, false), nullptr);
    main->Show();
    EXPECT_EQ(parentOf(nullptr, false), main);
    // Asking for no parent wins over a parent that was passed in and over the shown main window.
    EXPECT_EQ(parentOf(deep, true), nullptr);

    struct Case
    {
        bool resizable, minimize, maximize, closeBox, noParent, onTop;
        long bits;
    };
    const Case cases[] = {
        {false, false, false, false, false, false, 0},
        {true, false, false, false, false, false, wxRESIZE_BORDER},
        {false, true, true, false, false, false, wxMINIMIZE_BOX | wxMAXIMIZE_BOX},
        {false, false, false, true, false, false, wxSYSTEM_MENU | wxCLOSE_BOX},
        {false, false, false, false, true, false, wxDIALOG_NO_PARENT},
        {false, false, false, false, false, true, wxSTAY_ON_TOP},
    };
    const long all = wxRESIZE_BORDER | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxSYSTEM_MENU | wxCLOSE_BOX |
                     wxDIALOG_NO_PARENT | wxSTAY_ON_TOP;
    for (const Case& c : cases)
    {
        WindowDialog dialog(nullptr, "Style", c.resizable, c.minimize, c.maximize, c.closeBox, c.noParent, c.onTop);
        const long style = dialog.GetWindowStyleFlag();
        EXPECT_EQ(style & (wxCAPTION | wxFRAME_NO_TASKBAR), wxCAPTION | wxFRAME_NO_TASKBAR);
        // The mask cuts the style down to the optional bits, so equality shows both that the
        // wanted ones are set and that no other of them slipped in. The close box brings the
        // system menu with it.
        EXPECT_EQ(style & all, c.bits) << std::hex << c.bits;
        EXPECT_EQ(dialog.GetReturnCode(), 0);
        EXPECT_EQ(dialog.GetName(), "dialog");
    }
    // Top-level windows are deleted later, from the event loop; `TearDown` handles events and so
    // gives them the chance.
    main->Destroy();
    other->Destroy();
}

TEST_F(GuiWindowDialogTest, DialogsAndMainWindowPanelsSignInWhileTheyLive)
{
    TestMainWindow* main = new TestMainWindow;
    wxIcon icon;
    icon.CopyFromBitmap(WindowDialog::getLogoBitmap().GetSubBitmap(wxRect(0, 0, 32, 32)));
    main->SetIcon(icon);
    {
        // The main window is hidden, so this dialog has no parent, yet it is listed. Signing in
        // depends on the registered main window and not on parentage. The dialog's icon, too,
        // comes from the main window.
        RecordingDialog dialog(nullptr, "Listed", m_calls);
        ASSERT_EQ(main->getDialogs().getCount(), 1);
        EXPECT_EQ(main->getDialogs()[0], &dialog);
        ASSERT_FALSE(dialog.GetIcons().IsEmpty());
        EXPECT_EQ(dialog.GetIcons().GetIconByIndex(0).GetSize(), wxSize(32, 32));
    }
    EXPECT_EQ(main->getDialogs().getCount(), 0);

    wxPanel* holder = new wxPanel(main);
    // The first panel is inside another panel and the second directly in the frame. Both are
    // listed, in the order of their creation, because their top-level window is the main window.
    WindowBase* first = new WindowBase("First", holder);
    WindowBase* second = new WindowBase("Second", main);
    EXPECT_EQ(first->getTopLevelWindow(), main);
    EXPECT_TRUE(first->queryOnClose);
    EXPECT_TRUE(first->postProcessOnClose);
    EXPECT_EQ(first->GetName(), "First");
    ASSERT_EQ(main->getWindows().getCount(), 2);
    EXPECT_EQ(main->getWindows()[0], first);
    EXPECT_EQ(main->getWindows()[1], second);

    // A panel inside a dialog stays out of the registry; destroying it changes nothing.
    {
        RecordingDialog dialog(nullptr, "Holder", m_calls);
        WindowBase* inDialog = new WindowBase("InDialog", &dialog);
        EXPECT_EQ(inDialog->getTopLevelWindow(), &dialog);
        EXPECT_EQ(main->getWindows().getCount(), 2);
        // Its sign-out must not disturb the two entries of panels that are really listed.
        delete inDialog;
        EXPECT_EQ(main->getWindows().getCount(), 2);
    }
    // Deleted in the reverse order of creation, and before the frame, which would otherwise delete
    // them as its children.
    delete second;
    delete first;
    EXPECT_EQ(main->getWindows().getCount(), 0);
    main->Destroy();
    // `Destroy` only queues the frame for deletion. Once events are handled its destructor runs
    // and clears the main window, which the next line relies on.
    pumpEvents(10);
    EXPECT_EQ(WindowRegistry::getMainWindow(), nullptr);
}

TEST_F(GuiWindowDialogTest, ShowingStripsTheClipboardMnemonicsAndSetSizeKeepsThePosition)
{
    RecordingDialog dialog(nullptr, "Keys", m_calls);
    wxButton* copy = new wxButton(&dialog, wxID_ANY, "&Copy");
    wxButton* other = new wxButton(&dialog, wxID_ANY, "&Reset");
    dialog.Move(120, 80);
    dialog.Show();
    pumpEvents(30);
    EXPECT_EQ(copy->GetLabel(), "Copy");
    EXPECT_EQ(other->GetLabel(), "&Reset");
    // The position is read back after showing and not assumed to be (120, 80), since the window
    // manager may place the dialog elsewhere. What counts is that resizing does not move it.
    const wxPoint before = dialog.GetPosition();
    dialog.SetSize(333, 222);
    EXPECT_EQ(dialog.GetSize(), wxSize(333, 222));
    EXPECT_EQ(dialog.GetPosition(), before);
    dialog.Hide();
}

TEST_F(GuiWindowDialogTest, LogoHeaderCentresTheLogoOnAWhiteBandAboveALine)
{
    RecordingDialog dialog(nullptr, "Header", m_calls);
    wxPanel* header = dialog.createLogoHeaderPanel();
    EXPECT_EQ(header->GetParent(), &dialog);
    EXPECT_EQ(header->GetWindowStyleFlag() & (wxTAB_TRAVERSAL | wxBORDER_NONE), wxTAB_TRAVERSAL | wxBORDER_NONE);
    wxSizer* column = header->GetSizer();
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->GetItemCount(), 2u);
    // The cast is needed because a plain 0 could also mean a null window or sizer pointer, for
    // which `GetItem` has overloads too.
    wxSizer* band = column->GetItem(size_t(0))->GetSizer();
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(column->GetItem(size_t(0))->GetProportion(), 1);
    EXPECT_NE(dynamic_cast<wxStaticLine*>(column->GetItem(size_t(1))->GetWindow()), nullptr);
    ASSERT_EQ(band->GetItemCount(), 3u);
    // The outer pictures are small fillers that share the spare width equally, while the logo
    // keeps its own size. That is what centres it.
    const int proportions[] = {1, 0, 1};
    const wxSize sizes[] = {{2, 2}, {207, 43}, {2, 2}};
    for (size_t i = 0; i < 3; ++i)
    {
        auto* picture = dynamic_cast<wxStaticBitmap*>(band->GetItem(i)->GetWindow());
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(band->GetItem(i)->GetProportion(), proportions[i]);
        EXPECT_EQ(picture->GetBitmap().GetSize(), sizes[i]);
        EXPECT_EQ(picture->GetBackgroundColour(), wxColour(255, 255, 255));
    }
    // The header has to expand with the dialog, or the band would stay at its smallest width and
    // the check on the middle would prove little.
    wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(header, 0, wxEXPAND);
    dialog.SetSizerAndFit(outer);
    dialog.SetSize(600, 200);
    dialog.Layout();
    // The logo stays in the middle of the stretched band.
    wxWindow* logo = band->GetItem(size_t(1))->GetWindow();
    // For a band 600 wide, 600 - 207 = 393 is shared by the fillers, about 196 each. The logo
    // starts at 196 and its middle is 196 + 103 = 299, against 300 for the header. The tolerance
    // of 2 takes up such rounding.
    const int middle = logo->GetPosition().x + logo->GetSize().x / 2;
    EXPECT_NEAR(middle, header->GetClientSize().x / 2, 2);
}
