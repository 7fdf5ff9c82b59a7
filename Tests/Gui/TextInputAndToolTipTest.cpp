// The text-input dialog (OK, Cancel, Return, Escape) and the HTML tooltip's page and
// tag table.
#include <functional>

#include <gtest/gtest.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "Gui/Controls/vnHtmlToolTip.h"
#include "Gui/WindowDialogUserInput.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"

namespace
{
// Runs `act` on the text-input dialog once its modal loop runs.
wxString askWith(const std::function<void(WindowDialogUserInput&)>& act)
{
    // vnGetTextFromUser does not return until the dialog closes, so the action has to come from an
    // event handled inside its modal loop. This timer ticks every 100 ms and supplies that event.
    struct Driver : wxTimer
    {
        std::function<void(WindowDialogUserInput&)> act;
        void Notify() override
        {
            for (wxWindow* window : wxTopLevelWindows)
            {
                auto* dialog = dynamic_cast<WindowDialogUserInput*>(window);
                // A tick that finds no modal dialog does nothing and leaves the timer running, so
                // the next tick looks again.
                if (dialog && dialog->IsModal())
                {
                    // The timer stops before `act` runs, because an action may pump events itself,
                    // as the key test does for 200 ms. A further tick in that time would run the
                    // action a second time.
                    Stop();
                    act(*dialog);
                    return;
                }
            }
        }
    } driver;
    driver.act = act;
    driver.Start(100);
    return vnGetTextFromUser("Name of the copy:", "Copy Model", "Default name", nullptr);
}
}

class GuiTextInputDialog : public GuiFixture
{
protected:
    TestSupport::LoggedUserFolder m_user;
};

TEST_F(GuiTextInputDialog, OkKeepsTheDefaultCancelAlwaysGivesNothing)
{
    EXPECT_EQ(askWith([](WindowDialogUserInput& d) {
                  // The button event goes straight to the dialog's handler, so the result depends
                  // on neither the mouse nor the focus.
                  wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                  d.GetEventHandler()->ProcessEvent(ok);
              }),
              "Default name");
    EXPECT_EQ(askWith([](WindowDialogUserInput& d) {
                  // The text is edited first so that an empty result can only come from Cancel,
                  // not from an unchanged field.
                  d.getTextField()->SetValue("Edited");
                  wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
                  d.GetEventHandler()->ProcessEvent(cancel);
              }),
              "");
    EXPECT_EQ(askWith([](WindowDialogUserInput& d) {
                  d.getTextField()->SetValue("Edited");
                  wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                  d.GetEventHandler()->ProcessEvent(ok);
              }),
              "Edited");
}

TEST_F(GuiTextInputDialog, ReturnConfirmsAndEscapeCancels)
{
    struct Case
    {
        int key;
        const char* result;
    };
    for (const Case& c : {Case{WXK_RETURN, "Typed"}, Case{WXK_ESCAPE, ""}})
    {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(askWith([&](WindowDialogUserInput& d) {
                      d.Raise();
                      d.getTextField()->SetFocus();
                      d.getTextField()->SetValue("Typed");
                      d.getTextField()->SetInsertionPointEnd();
                      // The simulated key goes to whichever window has the keyboard focus, so the
                      // raise and the focus change need time to take effect before it is sent.
                      pumpEvents(200);
                      wxUIActionSimulator().Char(c.key);
                  }),
                  c.result);
    }
}

TEST(HtmlToolTipTags, TheNoteTagTableKnowsHtmlTagsButNotBreaksOrScripts)
{
    struct Case
    {
        const char* tag;
        bool valid;
    };
    // "Font" and "UL" show that the case of the letters does not matter. An empty tag is refused.
    const Case cases[] = {{"br", false}, {"html", false}, {"script", false}, {"td", true},
                          {"Font", true}, {"a", true},     {"UL", true},      {"", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(vnHtmlToolTip::validTag(c.tag), c.valid);
    }
}

TEST_F(GuiTextInputDialog, TheToolTipPageKeepsLineBreaksInTheTooltipColours)
{
    // The colour is read from the running system, so the expected page follows the desktop theme
    // instead of fixed numbers.
    const wxColour c = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK);
    const wxString body = wxString::Format("<body link='rgb(0,88,0)' bgcolor='rgb(%d,%d,%d)' border='10'>", c.Red(),
                                           c.Green(), c.Blue());
    EXPECT_EQ(vnHtmlToolTip::makePage("one\ntwo\nthree"),
              "<html>" + body + "<font size='-1'>one<br>two<br>three</font></body></html>");
}
