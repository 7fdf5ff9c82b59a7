// The message dialog: its page, buttons and their results (clicks, Escape, the close
// box), the countdown, the opt-out check box stored under the message's digest and
// honoured next time, its size, links and the busy cursor.
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/html/htmlwin.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/CoreHooks.h"
#include "Core/Digests.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/Options.h"
#include "MessageDialogDriver.h"
#include "Support/GuiFixture.h"
#include "Support/TestSupport.h"

using namespace MessageDialogDriver;

TEST(WindowDialogMessagePageTest, PlainTextGetsItsIconFrameAndErrorColour)
{
    const wxString icons = Options::getDataDirectory() + "/Images/Icons/";
    const wxColour face(236, 235, 234);
    // The comparison is exact, so attribute order and spacing count as well. The line feed in the
    // message comes back as `<br>`, the face colour 236, 235, 234 as `rgb(236,235,234)`, and the
    // font name given as last argument appears nowhere in a plain-text page.
    EXPECT_EQ(WindowDialogMessage::assemblePage("Disk full.\nNothing was saved.", wxOK | wxICON_ERROR, face, "Sans"),
              "<html><body link='rgb(0,88,0)' bgcolor='rgb(236,235,234)'><center><table border='0'><tr><td "
              "cellvalign='center'><img src='" +
                  icons +
                  "msg_error.png'/></td><td><font color='#660000'>Disk full.<br>Nothing was "
                  "saved.</font></td></tr></table></center></body></html>");

    // Icon precedence: error, exclamation, question, information.
    struct Case
    {
        int style;
        const char* icon;
    };
    // The style flags are separate bits and may be combined, so the rows pin which one wins. Style
    // 0 has no icon bit and falls back to the information icon; question with exclamation gives
    // the exclamation icon; with the error bit added, error beats both.
    const Case cases[] = {
        {0, "msg_info.png"},
        {wxICON_INFORMATION, "msg_info.png"},
        {wxICON_QUESTION, "msg_question.png"},
        {wxICON_QUESTION | wxICON_EXCLAMATION, "msg_exclamation.png"},
        {wxICON_ERROR | wxICON_EXCLAMATION | wxICON_QUESTION, "msg_error.png"},
    };
    for (const Case& c : cases)
    {
        const wxString page = WindowDialogMessage::assemblePage("Text", c.style, face, "Sans");
        EXPECT_NE(page.Find("<img src='" + icons + c.icon + "'/>"), wxNOT_FOUND) << c.style;
        // Both sides are reduced to a bool, so this checks the two directions at once: the red
        // font must be there with the error bit and must be absent without it. Only the last row
        // expects it.
        EXPECT_EQ(page.Find("#660000") != wxNOT_FOUND, (c.style & wxICON_ERROR) != 0) << c.style;
    }
}

TEST(WindowDialogMessagePageTest, AnHtmlPageIsKeptApartFromBareBodyTagsAndLineBreaks)
{
    const wxColour face(10, 20, 30);
    // Line feeds stay, no icon, no error colour; a bare body gets the colours and font.
    EXPECT_EQ(WindowDialogMessage::assemblePage("<html><body>One\nTwo<br/>Three<br />Four</body></html>",
                                                wxICON_ERROR, face, "DejaVu Sans"),
              "<html><body bgcolor='rgb(10,20,30)' link='rgb(0,88,0)'><font face='DejaVu Sans' "
              "size='3'>One\nTwo<br>Three<br>Four</font></body></html>");
    // A body with attributes is the caller's own.
    const wxString own = "<html><body bgcolor='#FFFFFF'>Mine</body></html>";
    // The body tag carries an attribute, so the page must come back unchanged: the face colour and
    // font passed in are ignored, and no link colour is added.
    EXPECT_EQ(WindowDialogMessage::assemblePage(own, 0, face, "Sans"), own);
    // "<html>" must open the text exactly.
    EXPECT_NE(WindowDialogMessage::assemblePage(" <html>x</html>", 0, face, "Sans").Find("<img"), wxNOT_FOUND);
}

TEST(WindowDialogMessagePageTest, TheIconsItNamesShipWithTheProgram)
{
    // Loading with `wxBITMAP_TYPE_PNG` needs a registered PNG handler, and this plain `TEST` has
    // no fixture that could have set one up. `wxImage` takes ownership of the handler, so nothing
    // here deletes it.
    wxImage::AddHandler(new wxPNGHandler);
    for (const char* name : {"msg_info.png", "msg_error.png", "msg_exclamation.png", "msg_question.png"})
    {
        // The icons are read from the source tree, while `assemblePage` names them below the data
        // directory. The part `/Images/Icons/` and the file names are what the two must keep in
        // common.
        wxImage image(wxString(VN_SOURCE_DIR) + "/Data/Images/Icons/" + name, wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(image.IsOk()) << name;
        EXPECT_EQ(image.GetSize(), wxSize(32, 32)) << name;
    }
    for (const char* name : {"msgmini_info.png", "msgmini_error.png", "msgmini_exclamation.png"})
    {
        wxImage image(wxString(VN_SOURCE_DIR) + "/Data/Images/Icons/" + name, wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(image.IsOk()) << name;
        EXPECT_EQ(image.GetSize(), wxSize(16, 16)) << name;
    }
}

// ---- The dialog on screen ----

namespace
{
// `GetChildren` gives creation order, which need not be the order on screen, so the buttons are
// sorted by their x position. Only direct children are looked at: buttons moved into a nested
// panel would no longer be found, and the size checks in the tests would fail.
std::vector<wxButton*> buttonsLeftToRight(wxWindow* dialog)
{
    std::vector<wxButton*> buttons;
    for (wxWindow* child : dialog->GetChildren())
    {
        if (auto* button = dynamic_cast<wxButton*>(child))
            buttons.push_back(button);
    }
    std::sort(buttons.begin(), buttons.end(),
              [](wxButton* a, wxButton* b) { return a->GetPosition().x < b->GetPosition().x; });
    return buttons;
}

// Gives the first HTML window among the direct children, or null if there is none; callers assert
// on the result before they use it.
wxHtmlWindow* htmlView(wxWindow* dialog)
{
    for (wxWindow* child : dialog->GetChildren())
    {
        if (auto* html = dynamic_cast<wxHtmlWindow*>(child))
            return html;
    }
    return nullptr;
}

// Delivers one tick of the countdown timer.
void tickTimer(wxWindow* dialog)
{
    // This timer is never started; it is here because a `wxTimerEvent` has to be built from one.
    // `ProcessEvent` handles the event before it returns, so the caller can read the new label
    // straight away and no real second has to pass.
    wxTimer source;
    wxTimerEvent event(source);
    dialog->GetEventHandler()->ProcessEvent(event);
}
}

// Gives each test a user folder in a temporary directory, a freshly started log and a recorder in
// place of the browser. Dialogs built by `make` are driven by `run`, and `logOf` reads back what
// they logged.
class GuiWindowDialogMessageTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // A skip raised in the base `SetUp` only leaves that function, so it has to be asked for
        // here. GoogleTest still calls `TearDown` after a skip; `m_active` stays false then and
        // keeps it from undoing what was never done.
        if (IsSkipped())
            return;
        // The user folder is switched before the log is shut down and started again, so the new
        // log begins with the test's own folder in force.
        Options::setUserDirectory(m_dir.path());
        ApplicationOptions::setLoggingOverride(false);
        logShutdownForTests();
        logInit(true);
        // The hook returns the one it replaces, which `TearDown` puts back. The lambda captures
        // `this`, so it must not stay installed once the fixture is gone. Returning true reports
        // the link as opened.
        m_previousUrl = CoreHooks::setOpenUrl([this](const wxString& url) {
            m_opened.push_back(url);
            return true;
        });
        m_active = true;
    }
    void TearDown() override
    {
        if (!m_active)
            return;
        CoreHooks::setOpenUrl(m_previousUrl);
        // Events still queued by the test are handled here, while its log and user folder are
        // still in place. Shutting the log down first would leave late work without them.
        pumpEvents(20);
        logShutdownForTests();
        ApplicationOptions::setLoggingOverride(false);
        Options::setUserDirectory(wxString());
    }

    static std::unique_ptr<WindowDialogMessage> make(const wxString& message, int style, bool optOut = false,
                                                     int timeout = 0)
    {
        // The captions go in the order OK, Cancel, Yes, No, which is not the order on screen. They
        // differ from the usual labels, so a test that reads "Okay" or "Abort" knows that the text
        // came from the argument.
        return std::make_unique<WindowDialogMessage>(nullptr, message, "Question", style, optOut, timeout, "Okay",
                                                     "Abort", "Yes please", "No thanks");
    }

    // Runs the dialog modally and does `act` once the loop runs; the modal result.
    static int run(WindowDialogMessage& dialog, const std::function<void()>& act)
    {
        // The driver has to exist before `ShowModal`, which does not return until the dialog ends.
        // For the same reason `act` must end the dialog, unless a countdown does.
        OnModal driver([&](WindowDialogMessage*) { act(); });
        return dialog.ShowModal();
    }

    std::vector<wxString> logOf(const wxString& component)
    {
        return TestSupport::logTexts(Options::getLogDirectory() + "/Velvane4.log", component);
    }

    TestSupport::TempDir m_dir;
    CoreHooks::OpenUrlFn m_previousUrl;
    std::vector<wxString> m_opened;
    bool m_active = false;
};

TEST_F(GuiWindowDialogMessageTest, StyleZeroGivesOneDefaultOkButtonAndEscapeAnswersOk)
{
    auto dialog = make("Saved.", 0);
    const std::vector<wxButton*> buttons = buttonsLeftToRight(dialog.get());
    ASSERT_EQ(buttons.size(), 1u);
    // The buttons use the style flags themselves as window ids and results: `wxOK` (4), not
    // `wxID_OK` (5100). Callers compare the modal result with `wxYES`, `wxNO`, `wxOK` and
    // `wxCANCEL`, and the helpers `click` and `FindWindow` take the same values.
    EXPECT_EQ(buttons[0]->GetId(), wxOK);
    EXPECT_EQ(buttons[0]->GetLabel(), "Okay");
    EXPECT_EQ(dialog->GetDefaultItem(), buttons[0]);
    EXPECT_EQ(optOutBox(dialog.get()), nullptr);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->GetSize().x, 480);
    // The focus is noted while the dialog is up and compared after it has ended. `FindFocus` gives
    // null as long as no window of this program has the keyboard, so the loop raises the dialog
    // again for up to two seconds. Escape is sent even if that time runs out, so the test fails
    // instead of hanging.
    wxWindow* focused = nullptr;
    EXPECT_EQ(run(*dialog,
                  [&] {
                      // Other programs on the display may hold the keyboard for a moment.
                      pumpUntil(
                          [&] {
                              dialog->Raise();
                              return (focused = wxWindow::FindFocus()) != nullptr;
                          },
                          2000);
                      pressEscape(dialog.get());
                  }),
              wxOK);
    EXPECT_EQ(focused, buttons[0]);
    // Renaming a button the dialog does not have changes nothing.
    dialog->setCaptionYes("Nothing");
    EXPECT_EQ(dialog->FindWindow(wxYES), nullptr);
}

TEST_F(GuiWindowDialogMessageTest, YesNoCancelQuestionWithRenamedButtons)
{
    using Act = std::function<void(WindowDialogMessage*)>;
    struct Case
    {
        const char* what;
        Act act;
        int result;
    };
    // Escape and the close box must give the same answer as the Cancel button when there is one.
    // The test without Cancel shows where the two part.
    const Case cases[] = {
        {"Yes", [](WindowDialogMessage* d) { click(d, wxYES); }, wxYES},
        {"No", [](WindowDialogMessage* d) { click(d, wxNO); }, wxNO},
        {"Cancel", [](WindowDialogMessage* d) { click(d, wxCANCEL); }, wxCANCEL},
        {"Escape", [](WindowDialogMessage* d) { pressEscape(d); }, wxCANCEL},
        {"close box", [](WindowDialogMessage* d) { pressCloseBox(d); }, wxCANCEL},
    };
    for (const Case& c : cases)
    {
        // Each case gets a dialog of its own, which is why the log is expected to hold five
        // openings and five closings at the end.
        auto dialog = make("Import these files?", wxYES | wxNO | wxCANCEL | wxICON_QUESTION);
        dialog->setCaptionYes("Select Files");
        dialog->setCaptionNo("Select Directory");
        const std::vector<wxButton*> buttons = buttonsLeftToRight(dialog.get());
        ASSERT_EQ(buttons.size(), 3u);
        EXPECT_EQ(buttons[0]->GetId(), wxYES);
        EXPECT_EQ(buttons[0]->GetLabel(), "Select Files");
        EXPECT_EQ(buttons[1]->GetId(), wxNO);
        EXPECT_EQ(buttons[1]->GetLabel(), "Select Directory");
        EXPECT_EQ(buttons[2]->GetId(), wxCANCEL);
        EXPECT_EQ(buttons[2]->GetLabel(), "Abort");
        EXPECT_EQ(dialog->GetDefaultItem(), buttons[0]);
        WindowDialogMessage* raw = dialog.get();
        EXPECT_EQ(run(*dialog, [&] { c.act(raw); }), c.result) << c.what;
    }
    // The dialog logs its opening and closing once each, with its title.
    int opening = 0;
    int closing = 0;
    for (const wxString& line : logOf("WindowDialog"))
    {
        // `StartsWith` gives a bool that counts as 0 or 1. Only the beginning is compared, since
        // the part after the bracket differs from dialog to dialog.
        opening += line.StartsWith("Opening Dialog: Question [WindowDialog::WindowDialogMessage] (");
        closing += line.StartsWith("Closing Dialog: Question (");
    }
    EXPECT_EQ(opening, 5);
    EXPECT_EQ(closing, 5);
}

TEST_F(GuiWindowDialogMessageTest, WithoutCancelTheCloseBoxGivesTheBasesCancelAndEscapeGivesNo)
{
    auto closed = make("Keep the notes?", wxYES | wxNO);
    // Without a Cancel button the close box answers `wxID_CANCEL` (5101), a different value from
    // `wxCANCEL` (16). Code that tests a Yes/No box for `wxCANCEL` alone would miss it. Escape, in
    // contrast, is answered with one of the dialog's own buttons, here No.
    EXPECT_EQ(run(*closed, [&] { pressCloseBox(closed.get()); }), wxID_CANCEL);
    auto escaped = make("Keep the notes?", wxYES | wxNO);
    EXPECT_EQ(run(*escaped, [&] { pressEscape(escaped.get()); }), wxNO);
    // Cancel alone: no default button; Escape is Cancel.
    auto cancelOnly = make("Working...", wxCANCEL);
    ASSERT_EQ(buttonsLeftToRight(cancelOnly.get()).size(), 1u);
    EXPECT_EQ(cancelOnly->GetDefaultItem(), nullptr);
    EXPECT_EQ(run(*cancelOnly, [&] { pressEscape(cancelOnly.get()); }), wxCANCEL);
}

TEST_F(GuiWindowDialogMessageTest, WithAnOkButtonTooYesAnswersOkAndAllFourButtonsFit)
{
    // Built without `make`, because this case needs its own captions: their length decides how
    // much room the four buttons take.
    auto dialog = std::make_unique<WindowDialogMessage>(nullptr, "Four ways out.", "Question",
                                                        wxOK | wxYES | wxNO | wxCANCEL, true, 0, "&OK", "&Cancel",
                                                        "Import Now", "Later");
    const std::vector<wxButton*> buttons = buttonsLeftToRight(dialog.get());
    ASSERT_EQ(buttons.size(), 4u);
    EXPECT_EQ(buttons[0]->GetId(), wxYES);
    EXPECT_EQ(buttons[3]->GetId(), wxCANCEL);
    // The opt-out box sits left of the buttons, and the dialog is wide enough for all.
    wxCheckBox* box = optOutBox(dialog.get());
    ASSERT_NE(box, nullptr);
    // The right edge of the check box must lie before the left edge of the first button. Together
    // with the next check, on the right edge of the last button, this shows that the row neither
    // overlaps there nor runs out of the dialog.
    EXPECT_LT(box->GetPosition().x + box->GetSize().x, buttons[0]->GetPosition().x);
    EXPECT_LE(buttons[3]->GetPosition().x + buttons[3]->GetSize().x, dialog->GetClientSize().x);
    // 480 is a minimum here, not a fixed width: the dialog may grow when the row of buttons needs
    // more.
    EXPECT_GE(dialog->GetSize().x, 480);
    // With an OK button in the style, the Yes button still has the id `wxYES` but ends the dialog
    // with `wxOK`. In a box without OK the same button answers `wxYES`.
    EXPECT_EQ(run(*dialog, [&] { click(dialog.get(), wxYES); }), wxOK);
}

TEST_F(GuiWindowDialogMessageTest, CountdownLabelsTheOkButtonAndPressesOkAtTheLastTick)
{
    // With a timeout of 3 the label is "OK in 3 Seconds" from the start, and the caption "Okay" is
    // not used. The first tick makes it 2, the second 1, and the third ends the dialog with
    // `wxOK`. The number shown is therefore the count of ticks still to come.
    auto dialog = make("Closing soon.", wxOK | wxCANCEL, false, 3);
    wxWindow* ok = dialog->FindWindow(wxOK);
    ASSERT_NE(ok, nullptr);
    std::vector<wxString> labels{ok->GetLabel()};
    bool modalAfterTwo = false;
    EXPECT_EQ(run(*dialog,
                  [&] {
                      tickTimer(dialog.get());
                      labels.push_back(ok->GetLabel());
                      tickTimer(dialog.get());
                      labels.push_back(ok->GetLabel());
                      modalAfterTwo = dialog->IsModal();
                      tickTimer(dialog.get());
                  }),
              wxOK);
    EXPECT_EQ(labels, (std::vector<wxString>{"OK in 3 Seconds", "OK in 2 Seconds", "OK in 1 Seconds"}));
    EXPECT_TRUE(modalAfterTwo);
}

TEST_F(GuiWindowDialogMessageTest, RealCountdownAnswersOkEvenForAQuestionAndAButtonStopsIt)
{
    // No OK button: the countdown runs unseen and still answers OK.
    auto question = make("Continue?", wxYES | wxNO, false, 1);
    // The clock starts after the constructor, so any part of the second already spent there is not
    // measured; the lower bound of 700 ms leaves room for that. The upper bound only catches a
    // countdown that hardly runs at all, even on a slow machine.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(question->ShowModal(), wxOK);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(700));
    EXPECT_LE(elapsed, std::chrono::milliseconds(6000));

    // Pressing a button stops the countdown at once: no later tick touches the label.
    auto pressed = make("Closing soon.", wxOK | wxCANCEL, false, 1);
    EXPECT_EQ(run(*pressed, [&] { click(pressed.get(), wxCANCEL); }), wxCANCEL);
    // 1500 ms is longer than the one-second countdown, so a timer that went on after Cancel would
    // tick in this time. The dialog object outlives `ShowModal`, so its label can still be read.
    pumpEvents(1500);
    EXPECT_EQ(pressed->FindWindow(wxOK)->GetLabel(), "OK in 1 Seconds");
}

TEST_F(GuiWindowDialogMessageTest, TickedOptOutIsStoredUnderTheDigestEvenOnCancel)
{
    const wxString text = "The HUD could not find the table.";
    {
        // The inner block decides when the dialog is destroyed, and that is when the choice is
        // written. Inside it the option must still be unset although the box was ticked and the
        // modal run is over; after the brace it must be set.
        auto dialog = make(text, wxOK | wxCANCEL, true);
        wxCheckBox* box = optOutBox(dialog.get());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetLabel(), "&Don't Show This Message Again");
        EXPECT_FALSE(box->IsChecked());
        EXPECT_EQ(run(*dialog,
                      [&] {
                          tick(box);
                          click(dialog.get(), wxCANCEL);
                      }),
                  wxCANCEL);
        // Stored when the dialog is destroyed, not before.
        EXPECT_FALSE(GuiOptions::messageOptOut(text));
    }
    EXPECT_TRUE(GuiOptions::messageOptOut(text));
    const wxString digest = Md5::generateChecksum(text);
    // The digest is part of the stored key, so its letter case matters: it has to be lower case
    // already, as the key below is built from it without conversion.
    EXPECT_EQ(digest, digest.Lower());
    EXPECT_EQ(Options::getString("Messages", "OptOut:" + digest, "", GuiOptions::getConfigFile()), "Y");

    // An unticked box stores nothing.
    {
        auto dialog = make("Another text.", wxOK, true);
        EXPECT_EQ(run(*dialog, [&] { click(dialog.get(), wxOK); }), wxOK);
    }
    EXPECT_FALSE(GuiOptions::messageOptOut("Another text."));
}

TEST_F(GuiWindowDialogMessageTest, OptOutThroughTheMessageBoxIsHonouredNextTime)
{
    ScopedGuiHooks realDialog;
    const wxString text = "<html><body>Sessions are <b>grouped</b> by day.</body></html>";
    int shownTimes = 0;
    // Used for both calls below. The second call should never reach it, but if a box did appear,
    // it would be answered at once and `shownTimes` would become 2, so the test would fail and not
    // wait for ever.
    auto optOutAndPressOk = [&](WindowDialogMessage* dialog) {
        ++shownTimes;
        tick(optOutBox(dialog));
        click(dialog, wxOK);
    };
    {
        OnModal driver(optOutAndPressOk);
        EXPECT_EQ(wxMessageBoxVN3(text, "Sessions", wxOK | wxICON_INFORMATION, nullptr, true, 0, 0, "&OK", "&Cancel",
                                  "&Yes", "&No"),
                  wxOK);
    }
    EXPECT_EQ(shownTimes, 1);
    {
        OnModal driver(optOutAndPressOk);
        // The sixth argument is the answer for a message that was opted out of. It was 0 in the
        // first call and had no effect there, as the box was shown; 42 cannot be confused with a
        // button's result.
        EXPECT_EQ(wxMessageBoxVN3(text, "Sessions", wxOK | wxICON_INFORMATION, nullptr, true, 42, 0, "&OK",
                                  "&Cancel", "&Yes", "&No"),
                  42);
        // Gives a box that might still come up the time to do so before the count is checked
        // again.
        pumpEvents(60);
    }
    EXPECT_EQ(shownTimes, 1);
}

TEST_F(GuiWindowDialogMessageTest, LongTextGrowsTheDialogByAtMost300AndScrolls)
{
    auto shortOne = make("One line.", wxOK);
    wxString many;
    for (int i = 0; i < 200; ++i)
        many += wxString::Format("Line %d of a long report.\n", i);
    auto longOne = make(many, wxOK);
    EXPECT_EQ(shortOne->GetSize().x, 480);
    EXPECT_EQ(longOne->GetSize().x, 480);
    const int growth = longOne->GetSize().y - shortOne->GetSize().y;
    // The growth depends on the font, so only a range is asked for. With 200 lines the limit of
    // 300 pixels must take effect, and the rest is reached by scrolling: the virtual height is
    // larger than the visible one.
    EXPECT_GT(growth, 100);
    EXPECT_LE(growth, 300);
    wxHtmlWindow* html = htmlView(longOne.get());
    ASSERT_NE(html, nullptr);
    EXPECT_GT(html->GetVirtualSize().y, html->GetClientSize().y);
    // The last line is looked for in the page's text, not on screen, so this shows that the text
    // was not cut off to fit.
    EXPECT_NE(html->ToText().Find("Line 199 of a long report."), wxNOT_FOUND);
}

TEST_F(GuiWindowDialogMessageTest, EveryLineOfAnOrdinaryMessageShowsWithinTheBox)
{
    // Boxes the program shows on a first run, and others of their kind.
    const struct
    {
        const char* what;
        wxString text;
        int style;
    } cases[] = {
        {"one line", "Saved.", wxOK},
        {"the folder box", "Velvane cannot create a required directory:\n\n/home/someone/.local/share/Velvane 4/Config"
                           "\n\nPlease <a href=\"https://example.com\">contact support</a> for help with this problem.",
         wxOK | wxICON_ERROR},
        {"the first-run question", "No sites were configured.\nWould you like to use default site suggestions?",
         wxYES_NO | wxICON_EXCLAMATION},
        {"the server question",
         "In order to efficiently store and access your information, Velvane needs PostgreSQL installed on your "
         "computer.\n\nPostgreSQL is a free database engine that will run in the background unnoticed.\n\nWould "
         "you like for Velvane to set up a PostgreSQL server for you?",
         wxYES_NO | wxICON_QUESTION},
        {"a box with an opt-out and four buttons", "Line one.\nLine two.\nLine three.\nLine four.",
         wxOK | wxYES_NO | wxCANCEL},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The opt-out box is switched on by the words "opt-out" in the row's name, which only the
        // last row has. Renaming that row would quietly drop the check box from the test.
        auto dialog = make(c.text, c.style, std::string(c.what).find("opt-out") != std::string::npos);
        pumpEvents(5);
        wxHtmlWindow* html = htmlView(dialog.get());
        ASSERT_NE(html, nullptr);
        wxHtmlContainerCell* cell = html->GetInternalRepresentation();
        ASSERT_NE(cell, nullptr);
        // The laid-out text fits the page, and the page lies within the box.
        EXPECT_LE(cell->GetHeight(), html->GetClientSize().y);
        EXPECT_LE(html->GetPosition().y + html->GetSize().y, dialog->GetClientSize().y);
        // A virtual height no larger than the visible one means that nothing has to be scrolled,
        // the opposite of what the long report expects.
        EXPECT_LE(html->GetVirtualSize().y, html->GetClientSize().y);
        for (wxButton* button : buttonsLeftToRight(dialog.get()))
            EXPECT_LE(button->GetPosition().y + button->GetSize().y, dialog->GetClientSize().y) << button->GetLabel();
    }
}

TEST_F(GuiWindowDialogMessageTest, WebLinksOpenTheBrowserOthersNothingAndTheDialogStays)
{
    auto dialog = make("<html><body><a href='mailto:help@example.com'>Mail</a> <a "
                       "href='https://example.com/guide'>Guide</a></body></html>",
                       wxOK);
    wxHtmlWindow* html = htmlView(dialog.get());
    ASSERT_NE(html, nullptr);
    bool stillOpen = false;
    wxString pageAfter;
    EXPECT_EQ(run(*dialog,
                  [&] {
                      for (const char* href : {"mailto:help@example.com", "https://example.com/guide", "page2.html"})
                      {
                          wxHtmlLinkInfo info(href);
                          // A link event is a command event, so it also climbs from the HTML
                          // window to a handler on the dialog. It is handled before `ProcessEvent`
                          // returns, so the three links are dealt with one after the other.
                          wxHtmlLinkEvent event(html->GetId(), info);
                          event.SetEventObject(html);
                          html->GetEventHandler()->ProcessEvent(event);
                      }
                      stillOpen = dialog->IsModal();
                      // Read while the dialog is still open. If the relative link "page2.html" had
                      // replaced the page, the word "Guide" would be gone from it.
                      pageAfter = html->ToText();
                      click(dialog.get(), wxOK);
                  }),
              wxOK);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(m_opened, (std::vector<wxString>{"https://example.com/guide"}));
    EXPECT_NE(pageAfter.Find("Guide"), wxNOT_FOUND);
}

TEST_F(GuiWindowDialogMessageTest, TheBusyCursorIsLiftedWhileTheBoxIsUpAndPutBackAfter)
{
    wxBeginBusyCursor();
    wxBeginBusyCursor();
    auto dialog = make("Busy meanwhile.", wxOK);
    // Both levels are already lifted once the dialog is constructed, before it runs modally.
    EXPECT_FALSE(wxIsBusy());
    bool busyDuring = true;
    EXPECT_EQ(run(*dialog,
                  [&] {
                      busyDuring = wxIsBusy();
                      click(dialog.get(), wxOK);
                  }),
              wxOK);
    EXPECT_FALSE(busyDuring);
    int levels = 0;
    // Busy cursors nest, and each begin needs its own end. Counting the ends shows that both
    // levels came back, not just one, and that they did so while the dialog object still exists.
    // The loop also leaves no busy cursor behind for later tests.
    while (wxIsBusy())
    {
        wxEndBusyCursor();
        ++levels;
    }
    EXPECT_EQ(levels, 2);
    EXPECT_EQ(logOf("WindowDialogMessage"),
              (std::vector<wxString>{"End Busy Cursor", "End Busy Cursor", "Begin Busy Cursor", "Begin Busy Cursor"}));
}

TEST_F(GuiWindowDialogMessageTest, TheWindowSystemsOwnMouseAndKeyboardReachTheButtons)
{
    // Real input through the X server. Other test programs may share the display, so the
    // dialog goes to a corner of its own, input is retried when it missed, and a dialog
    // that never got it ends with -7 rather than waiting for ever.
    auto drive = [](WindowDialogMessage* dialog, const std::function<void(wxUIActionSimulator&)>& input) {
        wxUIActionSimulator sim;
        // The loop stops as soon as the dialog has ended, so an input that worked is not repeated.
        // Each of the three rounds waits up to a second for the dialog to react.
        for (int attempt = 0; attempt < 3 && dialog->IsModal(); ++attempt)
        {
            dialog->Move(1250, 760);
            dialog->Raise();
            dialog->SetFocus();
            pumpEvents(100);
            input(sim);
            pumpUntil([&] { return !dialog->IsModal(); }, 1000);
        }
        if (dialog->IsModal())
            dialog->EndModal(-7);
    };
    auto clicked = make("Real mouse.", wxYES | wxNO | wxCANCEL);
    EXPECT_EQ(run(*clicked,
                  [&] {
                      drive(clicked.get(), [&](wxUIActionSimulator& sim) {
                          // The rectangle is read inside the callback, after `drive` has moved the
                          // dialog; taken earlier it would point at the old place. Half the size
                          // is added to reach the middle: a button of 80 by 30 at (1260, 800) is
                          // clicked at (1300, 815).
                          const wxRect button = clicked->FindWindow(wxNO)->GetScreenRect();
                          sim.MouseMove(button.GetPosition() + wxPoint(button.width / 2, button.height / 2));
                          // The pointer's move has to be handled before the click follows, so that
                          // the button knows the mouse is over it.
                          pumpEvents(30);
                          sim.MouseClick();
                      });
                  }),
              wxNO);
    auto escaped = make("Real keyboard.", wxYES | wxNO | wxCANCEL);
    EXPECT_EQ(run(*escaped,
                  [&] { drive(escaped.get(), [](wxUIActionSimulator& sim) { sim.Char(WXK_ESCAPE); }); }),
              wxCANCEL);
}
