/*
 * Puts an HTML window into a popup sized to its content and decides what a click or the end of a
 * delay does to it. The constructor builds the page, sizes and places the popup and opens it;
 * trigger and timer show it later, after a delay. The enabled state of the HTML child records
 * whether the constructor found a link in the text, and clicked, reached from both mouse paths,
 * reads that state to either leave the click to the text or consume it.
 */
#include "Gui/Controls/vnHtmlToolTip.h"

#include <wx/settings.h>
#include <wx/sizer.h>

#include "Core/MessageBox.h"
#include "Gui/Controls/vnHtmlWindow.h"

wxIMPLEMENT_CLASS(vnHtmlToolTip, wxPopupTransientWindow);

wxBEGIN_EVENT_TABLE(vnHtmlToolTip, wxPopupTransientWindow)
    EVT_LEFT_DOWN(vnHtmlToolTip::mouseDown)
    EVT_RIGHT_DOWN(vnHtmlToolTip::mouseDown)
    EVT_TIMER(vnHtmlToolTip::TIMER_ID, vnHtmlToolTip::timer)
wxEND_EVENT_TABLE()

namespace
{
const char* const kValidTags[] = {
    "A",    "ADDRESS", "AREA",  "B",     "BIG",    "BLOCKQUOTE", "BODY",  "CENTER", "CITE", "CODE", "DD", "DIV",
    "DT",   "EM",      "FONT",  "HR",    "H1",     "H2",         "H3",    "H4",     "H5",   "H6",   "I",  "IMG",
    "KBD",  "LI",      "MAP",   "META",  "OL",     "P",          "PRE",   "SAMP",   "SMALL", "SPAN", "STRIKE",
    "STRONG", "SUB",   "SUP",   "TABLE", "TD",     "TH",         "TITLE", "TR",     "TT",   "U",    "UL"};
}

vnHtmlToolTip::vnHtmlToolTip(wxWindow* parent, const wxString& html, const wxPoint& position, int width,
                             bool oneShot)
    : wxPopupTransientWindow(parent, wxBORDER_SIMPLE)
    , m_oneShot(oneShot)
{
    m_timer = new wxTimer(this, TIMER_ID);
    if (width == -1 && parent)
        width = parent->GetSize().GetWidth();

    auto* child = new vnHtmlWindow(this, HTML_ID, wxDefaultPosition, wxDefaultSize,
                                   wxHW_SCROLLBAR_NEVER | wxFULL_REPAINT_ON_RESIZE, "vnHtmlWindow");
    child->SetBorders(10);
    // The width is set before the page so that the text can be laid out for it; the popup then
    // takes its height from the content.
    child->SetSize(width, 30);

    const wxString page = html.StartsWith("<html") ? html : makePage(html);
    child->SetPage(page);
    // Without a link there is nothing to click in the text: the disabled child lets every
    // click reach the tooltip itself.
    if (page.Lower().Contains("href"))
        child->SetFocus();
    else
        child->Disable();

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(child, 1, wxEXPAND, 0);
    SetSizer(sizer);
    SetSize(width, child->getInternalSize().GetHeight());
    Layout();

    const wxPoint wanted = position == wxDefaultPosition ? wxGetMousePosition() : position;
    Move(wxCheckWindowPosition(wanted, GetSize()));

    Popup(nullptr);
    SetFocus();
}

vnHtmlToolTip::~vnHtmlToolTip()
{
    // A timer is not a child window, so the popup has to delete it itself. Deleting it also stops
    // a delay that is still running.
    delete m_timer;
}

wxString vnHtmlToolTip::makePage(const wxString& text)
{
    const wxColour c = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK);
    wxString lines = text;
    lines.Replace("\n", "<br>");
    return wxString::Format("<html><body link='rgb(0,88,0)' bgcolor='rgb(%d,%d,%d)' border='10'>", c.Red(), c.Green(),
                            c.Blue()) +
           "<font size='-1'>" + lines + "</font></body></html>";
}

void vnHtmlToolTip::setHtml(const wxString& text)
{
    auto* child = dynamic_cast<vnHtmlWindow*>(FindWindow(HTML_ID));
    if (!child)
        return;
    Freeze();
    child->SetPage(makePage(text));
    SetSize(GetSize().GetWidth(), child->getInternalSize().GetHeight());
    Layout();
    Thaw();
}

void vnHtmlToolTip::trigger(const wxRect& rect)
{
    // A call during a running delay leaves the earlier rectangle and the time already elapsed
    // untouched.
    if (IsShown() || m_timer->IsRunning())
        return;
    m_rect = rect;
    m_timer->StartOnce(500);
}

void vnHtmlToolTip::timer(wxTimerEvent&)
{
    wxPoint at = wxGetMousePosition();
    // m_rect is in client coordinates of the parent, while the pointer position comes in screen
    // coordinates.
    if (wxWindow* parent = GetParent())
        at = parent->ScreenToClient(at);
    if (m_rect.Contains(at))
        Show();
    // This matters when the event arrives before the delay has run out: a timer left running would
    // make trigger ignore further calls until it fired.
    m_timer->Stop();
}

bool vnHtmlToolTip::validTag(const wxString& tag)
{
    const wxString upper = tag.Upper();
    for (const char* name : kValidTags)
    {
        if (upper == name)
            return true;
    }
    return false;
}

bool vnHtmlToolTip::clicked()
{
    wxWindow* child = FindWindow(HTML_ID);
    if (child && child->IsEnabled())
        return false;
    if (m_oneShot)
    {
        // Nothing of the object may be used after Destroy; both callers go only by the returned
        // value from here on.
        Dismiss();
        Destroy();
        return true;
    }
    if (child)
    {
        child->Hide();
        child->Disable();
    }
    Disable();
    return true;
}

void vnHtmlToolTip::mouseDown(wxMouseEvent& event)
{
    // ReleaseMouse may be called only while this window holds the capture, and it has to come
    // before clicked, which may destroy the window.
    if (HasCapture())
        ReleaseMouse();
    if (!clicked())
        event.Skip();
}

bool vnHtmlToolTip::ProcessLeftDown(wxMouseEvent& event)
{
    // The popup's own hook sees clicks anywhere while it holds the pointer; only a click
    // on the tooltip counts as a click on it.
    if (!GetClientRect().Contains(event.GetPosition()))
        return wxPopupTransientWindow::ProcessLeftDown(event);
    return clicked();
}
