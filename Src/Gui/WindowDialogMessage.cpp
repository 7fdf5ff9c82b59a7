/*
 * Builds a message box around an HTML view and turns each way of answering it into a modal result.
 * The constructor has assemblePage() prepare the text, creates the buttons the style asks for,
 * fits the height to the laid-out text and starts the countdown if there is one. Button handlers,
 * the last timer tick and canClose() each stop the timer before they call EndModal(), so no
 * further tick can end the run again. Busy cursor levels ended in the constructor are counted and
 * begun again in postProcess(), while the opt-out waits for the destructor.
 */
#include "Gui/WindowDialogMessage.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/html/htmlwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/utils.h>

#include "Core/CoreHooks.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"

// OK and Yes share one handler. The timer entry accepts any id because m_timer is given an owner
// but no id of its own.
wxBEGIN_EVENT_TABLE(WindowDialogMessage, WindowDialog)
    EVT_BUTTON(wxOK, WindowDialogMessage::btnOK)
    EVT_BUTTON(wxYES, WindowDialogMessage::btnOK)
    EVT_BUTTON(wxNO, WindowDialogMessage::btnNo)
    EVT_BUTTON(wxCANCEL, WindowDialogMessage::btnCancel)
    EVT_TIMER(wxID_ANY, WindowDialogMessage::winTimer)
    EVT_HTML_LINK_CLICKED(wxID_ANY, WindowDialogMessage::hlLinkClicked)
wxEND_EVENT_TABLE()

namespace
{
const char* const kLinkColour = "rgb(0,88,0)";

wxString cssColour(const wxColour& colour)
{
    return wxString::Format("rgb(%d,%d,%d)", colour.Red(), colour.Green(), colour.Blue());
}

// With several icon bits set, the first match wins: error, then exclamation, then question. No
// icon bit at all gives the information picture.
const char* iconFile(int style)
{
    if (style & wxICON_ERROR)
        return "msg_error.png";
    if (style & wxICON_EXCLAMATION)
        return "msg_exclamation.png";
    if (style & wxICON_QUESTION)
        return "msg_question.png";
    return "msg_info.png";
}
}

// A message that does not start with "<html>" counts as plain text, yet it is not escaped, so
// markup inside it still takes effect. "a\nb" becomes "a<br>b" within the icon table. The body tag
// added there carries attributes, so the bare "<body>" replacement below does not match it. A
// message whose own body tag has attributes keeps its colours and font.
wxString WindowDialogMessage::assemblePage(const wxString& message, int style, const wxColour& background,
                                           const wxString& faceName)
{
    const wxString bgcolor = cssColour(background);
    wxString page = message;
    if (!page.StartsWith("<html>"))
    {
        page.Replace("\n", "<br>");
        if (style & wxICON_ERROR)
            page = "<font color='#660000'>" + page + "</font>";
        const wxString icon = Options::getDataDirectory() + "/Images/Icons/" + iconFile(style);
        page = "<center><table border='0'><tr><td cellvalign='center'><img src='" + icon + "'/></td><td>" + page +
               "</td></tr></table></center>";
        page = wxString::Format("<html><body link='%s' bgcolor='%s'>", kLinkColour, bgcolor) + page +
               "</body></html>";
    }
    if (page.Contains("<body>"))
    {
        page.Replace("<body>", wxString::Format("<body bgcolor='%s' link='%s'><font face='%s' size='3'>", bgcolor,
                                                kLinkColour, faceName));
        page.Replace("</body>", "</font></body>");
    }
    page.Replace("<br/>", "<br>");
    page.Replace("<br />", "<br>");
    return page;
}

WindowDialogMessage::WindowDialogMessage(const wxWindow* parent, wxString message, wxString title, int style,
                                         bool allowOptOut, int timeout, wxString okCaption, wxString cancelCaption,
                                         wxString yesCaption, wxString noCaption)
    : WindowDialog(const_cast<wxWindow*>(parent), title, true, false, false, true, false, false)
    , m_messageId(message)
{
    // m_messageId already holds the message as passed in, before any markup is added. It is the
    // key for the opt-out, so a reworded message counts as a different one.
    m_timer.SetOwner(this);
    const wxString page =
        assemblePage(message, style, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE), GetFont().GetFaceName());

    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);

    const wxColour white(255, 255, 255, 255);
    wxBoxSizer* header = new wxBoxSizer(wxHORIZONTAL);
    wxStaticBitmap* left = new wxStaticBitmap(this, wxID_ANY, getFillerBitmap());
    wxStaticBitmap* logo = new wxStaticBitmap(this, wxID_ANY, getLogoBitmap());
    wxStaticBitmap* right = new wxStaticBitmap(this, wxID_ANY, getFillerBitmap());
    for (wxStaticBitmap* picture : {left, logo, right})
        picture->SetBackgroundColour(white);
    header->Add(left, 1, wxEXPAND, 0);
    header->Add(logo, 0, 0, 0);
    header->Add(right, 1, wxEXPAND, 0);
    column->Add(header, 0, wxEXPAND, 0);
    column->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0, wxEXPAND, 0);

    m_html = new wxHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO);
    m_html->SetPage(page);
    column->Add(m_html, 1, wxEXPAND, 0);
    column->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0, wxEXPAND, 0);

    // Buttons: Yes takes the first place when asked for, then OK, No and Cancel.
    wxButton* okButton = nullptr;
    wxButton* yesButton = nullptr;
    wxButton* noButton = nullptr;
    wxButton* cancelButton = nullptr;
    // Each block below overwrites the id, so the last one that applies decides what Escape
    // presses: Cancel before No, and No before OK. Yes, No and Cancel together give wxCANCEL.
    int escapeId = wxID_NONE;
    if (style & wxOK)
    {
        okButton = new wxButton(this, wxOK, okCaption);
        escapeId = wxOK;
    }
    if (style & (wxYES | wxNO))
    {
        yesButton = new wxButton(this, wxYES, yesCaption);
        noButton = new wxButton(this, wxNO, noCaption);
        escapeId = wxNO;
    }
    if (style & wxCANCEL)
    {
        cancelButton = new wxButton(this, wxCANCEL, cancelCaption);
        escapeId = wxCANCEL;
    }
    // A style without button bits, such as an icon alone, still gets an OK button. No needs no
    // test, as it is created together with Yes.
    if (!okButton && !yesButton && !cancelButton)
    {
        okButton = new wxButton(this, wxOK, okCaption);
        escapeId = wxOK;
    }
    SetEscapeId(escapeId);
    if (allowOptOut)
        m_optOut = new wxCheckBox(this, wxID_ANY, "&Don't Show This Message Again");

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    if (m_optOut)
    {
        buttons->Add(m_optOut, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
        buttons->AddStretchSpacer(1);
    }
    for (wxButton* button : {yesButton, okButton, noButton, cancelButton})
    {
        if (button)
            buttons->Add(button, 0, wxALL, 3);
    }
    // With the check box the row fills the width and its stretch spacer pushes the buttons to the
    // right; without it the row itself is aligned right.
    column->Add(buttons, 0, (m_optOut ? int(wxEXPAND) : int(wxALIGN_RIGHT)) | wxALL, 10);

    wxButton* first = yesButton ? yesButton : okButton;
    if (first)
    {
        first->SetDefault();
        first->SetFocus();
    }

    SetSizer(column);
    // The fonts must be set before the text is measured below, since they determine its height.
    m_html->SetFont(GetFont());
    m_html->SetStandardFonts(GetFont().GetPointSize(), GetFont().GetFaceName());
    Fit();
    // The box is 480 wide, but never narrower than its fitted width: a check box and four
    // buttons need more, and a button cut off could not be pressed.
    const int fittedWidth = GetSize().x;
    SetSize(std::max(480, fittedWidth), GetSize().y);
    Layout();
    // The text is laid out at the width it will have, and the page gets the height of
    // that layout (up to 300 more than the rest of the box; a longer text scrolls): the
    // box is sized through its client area, so the window frame's own height never eats
    // into the text.
    const wxSize client = GetClientSize();
    // Everything in the client area except the view. With a client height of 260, a view of 80 and
    // a view border of 2, this is 180; a text 450 high is capped at 300, the page becomes 302 and
    // the client area 482.
    const int others = client.y - m_html->GetSize().y;
    const int frame = m_html->GetSize().y - m_html->GetClientSize().y;
    int contentHeight = 0;
    if (wxHtmlContainerCell* cell = m_html->GetInternalRepresentation())
    {
        cell->Layout(m_html->GetClientSize().x);
        contentHeight = cell->GetHeight();
    }
    const int pageHeight = std::min(contentHeight, 300) + frame;
    m_html->SetMinSize(wxSize(-1, pageHeight));
    SetClientSize(client.x, others + pageHeight);
    Layout();    Centre(wxBOTH);
    Show();
    Raise();
    if (style & (wxICON_EXCLAMATION | wxICON_ERROR | wxICON_QUESTION))
        wxBell();

    m_secondsLeft = timeout;
    if (timeout > 0)
    {
        m_timer.Start(1000, wxTIMER_CONTINUOUS);
        SetCountdownMsg();
    }

    // The user must be able to answer: a busy cursor left by the caller is lifted while
    // the box is up and put back afterwards.
    while (wxIsBusy())
    {
        // Busy cursors nest, so one call may not be enough. Each level ended is counted for
        // postProcess() to restore.
        wxEndBusyCursor();
        ++m_busyLevelsEnded;
        logMessage("WindowDialogMessage", "End Busy Cursor");
    }
}

// The opt-out is stored whichever button ended the run, Cancel included. The check box can still
// be read here because child windows are destroyed later, by the base class.
WindowDialogMessage::~WindowDialogMessage()
{
    if (m_optOut && m_optOut->IsChecked())
        GuiOptions::messageOptOut(m_messageId, true);
    m_timer.Stop();
}

// Does nothing when the box has no button with this id. The new layout is needed because a caption
// can change the button's width.
void WindowDialogMessage::relabel(int id, const wxString& caption)
{
    if (wxWindow* child = FindWindow(id))
    {
        child->SetLabel(caption);
        Layout();
    }
}

void WindowDialogMessage::setCaptionYes(const wxString& caption)
{
    relabel(wxYES, caption);
}

void WindowDialogMessage::setCaptionNo(const wxString& caption)
{
    relabel(wxNO, caption);
}

void WindowDialogMessage::setCaptionCancel(const wxString& caption)
{
    relabel(wxCANCEL, caption);
}

void WindowDialogMessage::SetCountdownMsg()
{
    relabel(wxOK, wxString::Format("OK in %d Seconds", m_secondsLeft));
}

void WindowDialogMessage::btnOK(wxCommandEvent&)
{
    m_timer.Stop();
    // The result depends on which buttons exist, not on which one was pressed.
    EndModal(FindWindow(wxOK) ? wxOK : wxYES);
}

void WindowDialogMessage::btnNo(wxCommandEvent&)
{
    m_timer.Stop();
    EndModal(wxNO);
}

void WindowDialogMessage::btnCancel(wxCommandEvent&)
{
    m_timer.Stop();
    EndModal(wxCANCEL);
}

void WindowDialogMessage::winTimer(wxTimerEvent&)
{
    // The test uses the value before the decrement. With a timeout of 3 the label starts at 3, two
    // ticks show 2 and 1, and the third ends the run with wxOK, even in a box that has no OK
    // button.
    if (m_secondsLeft-- <= 1)
    {
        m_timer.Stop();
        EndModal(wxOK);
    }
    SetCountdownMsg();
}

bool WindowDialogMessage::canClose(wxString&, wxString&)
{
    // A return code of 0 means no answer was given yet, as all the results used here are nonzero.
    // Closing then counts as Cancel if that button exists; an answer already given is not
    // overwritten.
    if (GetReturnCode() == 0 && FindWindow(wxCANCEL))
    {
        m_timer.Stop();
        EndModal(wxCANCEL);
    }
    return true;
}

void WindowDialogMessage::postProcess()
{
    // However the run ended (the main window's closeModal too), no tick may follow it.
    m_timer.Stop();
    for (; m_busyLevelsEnded > 0; --m_busyLevelsEnded)
    {
        logMessage("WindowDialogMessage", "Begin Busy Cursor");
        wxBeginBusyCursor(wxHOURGLASS_CURSOR);
    }
}

void WindowDialogMessage::hlLinkClicked(wxHtmlLinkEvent& event)
{
    // The view never follows a link itself (the event is not passed on); web links open
    // in the browser and the box stays.
    const wxString target = event.GetLinkInfo().GetHref();
    // Links of other kinds, such as anchors within the page, do nothing.
    if (target.StartsWith("http://") || target.StartsWith("https://"))
        CoreHooks::openUrl(target);
}
