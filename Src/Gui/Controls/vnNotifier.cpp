#include "Gui/Controls/vnNotifier.h"

#include <cmath>

#include <wx/bmpbuttn.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "Core/DateFunctions.h"
#include "Gui/Controls/vnHtmlWindow.h"

namespace
{
constexpr int kHtmlId = 10680;
constexpr int kFadeStep = 36;
constexpr int kFadeSteps = 7;

Array<vnNotifier*>& openNotifiers()
{
    static Array<vnNotifier*> list = [] {
        Array<vnNotifier*> a;
        a.allocate(0, 10);
        return a;
    }();
    return list;
}

// The opening of the program's small HTML panes: dark green links on the button face.
wxString htmlBody()
{
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    return wxString::Format("<body link='rgb(0,88,0)' bgcolor='rgb(%d,%d,%d)'>", face.Red(), face.Green(),
                            face.Blue());
}

// The close picture: transparent, with a small round orange button in the middle.
wxBitmap closePicture()
{
    const int size = 15;
    wxImage image(size, size);
    image.InitAlpha();
    const double centre = (size - 1) / 2.0;
    const double radius = 3.5;
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            const double d = std::hypot(x - centre, y - centre);
            // Full inside the circle, a one-pixel soft rim, nothing outside.
            const double cover = d <= radius ? 1.0 : (d < radius + 1.0 ? radius + 1.0 - d : 0.0);
            const bool rim = d > radius - 1.0;
            image.SetRGB(x, y, rim ? 204 : 255, rim ? 102 : 140, rim ? 0 : 26);
            image.SetAlpha(x, y, static_cast<unsigned char>(cover * 255));
        }
    }
    return wxBitmap(image);
}

// Milliseconds from `from` to `to` of the wrapping millisecond clock.
int elapsed(int from, int to)
{
    return static_cast<int>(static_cast<unsigned int>(to) - static_cast<unsigned int>(from));
}
}

wxIMPLEMENT_CLASS(vnNotifier, wxDialog);

wxBEGIN_EVENT_TABLE(vnNotifier, wxDialog)
    EVT_SET_FOCUS(vnNotifier::winFocus)
    EVT_TIMER(wxID_ANY, vnNotifier::tmrAnimate)
    EVT_BUTTON(wxID_ANY, vnNotifier::btnClose)
wxEND_EVENT_TABLE()

vnNotifier::vnNotifier(wxWindow* parent, int id, const wxString& html, int displayTime, int flags, int htmlBorder)
    : wxDialog(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE, "dialog")
    , m_displayTime(displayTime)
    , m_flags(flags)
    , m_timer(this, wxID_ANY)
{
    openNotifiers().add(this);

    auto* panel = new vnHtmlWindow(this, kHtmlId, wxDefaultPosition, wxDefaultSize,
                                   wxHW_SCROLLBAR_NEVER | wxFULL_REPAINT_ON_RESIZE, "vnHtmlWindow");
    panel->SetBorders(htmlBorder);
    panel->SetSize(300, 30);

    wxString page = html;
    if (!page.StartsWith("<html"))
        page = "<html>" + htmlBody() + page + "</body></html>";
    panel->setPage(page);

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(panel, 1, wxEXPAND, 0);
    const wxSize content = panel->getInternalSize();

    // The close icon: a borderless button with the built-in picture, whose command
    // reaches btnClose.
    auto* close = new wxBitmapButton(this, wxID_ANY, closePicture(), wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    sizer->Add(close, 0, 0, 0);
    SetSizer(sizer);
    // A click on the text or the icon focuses a child, whose focus event never reaches
    // the notifier's own handler: they pass it on as well.
    panel->Bind(wxEVT_SET_FOCUS, &vnNotifier::winFocus, this);
    close->Bind(wxEVT_SET_FOCUS, &vnNotifier::winFocus, this);

    SetSize(content.GetWidth() + close->GetSize().GetWidth(), content.GetHeight() + 5);

    // The window inside the parent that has the focus now gets it back whenever the
    // notifier or one of its children takes it.
    wxWindow* focus = wxWindow::FindFocus();
    if (parent && focus && (focus == parent || parent->IsDescendant(focus)))
        m_returnFocus = focus;

    updatePosition();
    SetTransparent(0);
    ShowWithoutActivating();
    returnFocus();
    m_timer.Start(50, wxTIMER_CONTINUOUS);
}

vnNotifier::~vnNotifier()
{
    m_timer.Stop();
    Array<vnNotifier*>& list = openNotifiers();
    for (int i = list.getCount() - 1; i >= 0; --i)
    {
        if (list[i] == this)
        {
            list.removeAt(i);
            break;
        }
    }
}

Array<vnNotifier*> vnNotifier::getNotifiers()
{
    Array<vnNotifier*> copy;
    for (vnNotifier* n : openNotifiers())
        copy.add(n);
    return copy;
}

void vnNotifier::updatePosition()
{
    if (m_width == 0 && m_height == 0)
    {
        const wxSize size = GetSize();
        m_width = size.GetWidth();
        m_height = size.GetHeight();
    }
    SetSize(m_width, m_height);

    const Array<vnNotifier*>& list = openNotifiers();
    int index = 0;
    for (int i = list.getCount() - 1; i >= 0; --i)
    {
        if (list[i] == this)
        {
            index = i;
            break;
        }
    }

    wxWindow* parent = GetParent();
    const wxSize client = parent ? parent->GetClientSize() : wxSize(0, 0);
    auto sameStack = [&](const vnNotifier* other) {
        return other->GetParent() == parent && other->m_flags == m_flags;
    };

    int y = 0;
    if (m_flags & PLACE_BOTTOM)
    {
        y = client.GetHeight() - m_height;
        for (int i = index + 1; i < list.getCount(); ++i)
            if (sameStack(list[i]))
                y -= list[i]->GetSize().GetHeight();
    }
    else if (m_flags & PLACE_TOP)
    {
        for (int i = 0; i < index; ++i)
            if (sameStack(list[i]))
                y += list[i]->GetSize().GetHeight();
    }

    int x = 0;
    if ((m_flags & (PLACE_LEFT | PLACE_RIGHT)) == PLACE_RIGHT)
        x = client.GetWidth() - m_width;

    wxPoint position(x, y);
    if (parent)
        position = parent->ClientToScreen(position);
    Move(position);
    Refresh(true);
}

void vnNotifier::tmrAnimate(wxTimerEvent&)
{
    updatePosition();

    if (m_steps < kFadeSteps)
    {
        m_opacity += kFadeStep;
        SetTransparent(static_cast<wxByte>(m_opacity));
        ++m_steps;
        if (m_steps == kFadeSteps)
            m_startTime = vnxGetTime();
        return;
    }

    if (m_displayTime <= 0)
        return;
    if (elapsed(m_startTime, vnxGetTime()) < m_displayTime)
        return;
    if (m_opacity <= 0)
    {
        m_timer.Stop();
        Destroy();
        return;
    }
    SetTransparent(static_cast<wxByte>(m_opacity));
    m_opacity -= kFadeStep;
}

void vnNotifier::btnClose(wxCommandEvent&)
{
    m_steps = kFadeSteps;
    m_displayTime = 1;
    m_startTime = static_cast<int>(static_cast<unsigned int>(vnxGetTime()) - 1u);
    returnFocus();
}

void vnNotifier::winFocus(wxFocusEvent&)
{
    returnFocus();
}

void vnNotifier::returnFocus()
{
    // Only a focus the notifier holds (or none at all) is given back: focus elsewhere,
    // in the parent or in another window, stays where the user put it. Focusing the
    // parent frame itself would take the focus from its text field, so the window that
    // had the focus inside the parent gets it.
    wxWindow* focus = wxWindow::FindFocus();
    if (focus && focus != this && !IsDescendant(focus))
        return;
    wxWindow* target = m_returnFocus ? m_returnFocus.get() : GetParent();
    if (target)
        target->SetFocus();
}
