#include "Gui/Controls/vnBoolSwitch.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

namespace
{
// Marks the toggle that selectOption runs itself, so that it is not reported as the
// user's change.
constexpr long kProgrammaticToggle = 123;
}

wxBEGIN_EVENT_TABLE(vnBoolSwitchButton, wxPanel)
    EVT_PAINT(vnBoolSwitchButton::winPaint)
    EVT_ERASE_BACKGROUND(vnBoolSwitchButton::winErase)
    EVT_LEFT_DOWN(vnBoolSwitchButton::mouseLButtonDown)
    EVT_LEFT_UP(vnBoolSwitchButton::mouseLButtonUp)
    EVT_MOTION(vnBoolSwitchButton::mouseMove)
    EVT_MOUSE_CAPTURE_LOST(vnBoolSwitchButton::mouseCaptureLost)
wxEND_EVENT_TABLE()

vnBoolSwitchButton::vnBoolSwitchButton(wxWindow* parent, wxWindowID, const wxString& label)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    SetLabel(label);
    recalcSize();
    Show();
}

vnBoolSwitchButton::~vnBoolSwitchButton()
{
    if (HasCapture())
        ReleaseMouse();
}

void vnBoolSwitchButton::recalcSize()
{
    int tw = 0, th = 0;
    GetTextExtent(GetLabel(), &tw, &th);
    const wxSize size(std::max(tw, 28) + 12, th + 8);
    SetMinSize(size);
    SetSize(size);
}

void vnBoolSwitchButton::winErase(wxEraseEvent&)
{
}

void vnBoolSwitchButton::winPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetSize();
    const int w = size.x, h = size.y;
    const bool enabled = GetParent()->IsEnabled() && (IsThisEnabled() || m_selected);
    const wxColour text = wxSystemSettings::GetColour(enabled ? wxSYS_COLOUR_BTNTEXT : wxSYS_COLOUR_GRAYTEXT);

    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    dc.SetPen(wxPen(face));
    dc.SetBrush(wxBrush(face));
    dc.DrawRectangle(0, 0, w, h);

    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const wxColour bottom(static_cast<unsigned char>(window.Red() * 0.8), static_cast<unsigned char>(window.Green() * 0.8),
                          static_cast<unsigned char>(window.Blue() * 0.8));
    wxColour top = window;
    const wxPoint pointer = ScreenToClient(wxGetMousePosition());
    if ((m_pressed && wxRect(0, 0, w, h).Contains(pointer)) || m_selected)
        top = bottom;

    const double steps = h > 7 ? h - 7 : 1;
    const double dr = (bottom.Red() - top.Red()) / steps;
    const double dg = (bottom.Green() - top.Green()) / steps;
    const double db = (bottom.Blue() - top.Blue()) / steps;
    for (int y = 0; y < h; ++y)
    {
        const bool outer = y == 0 || y == h - 1;
        const bool second = y == 1 || y == h - 2;
        int x1 = 0, x2 = w - 1;
        if (m_first)
            x1 = (outer ? 2 : 0) + (second ? 1 : 0);
        if (m_last)
            x2 = w - 1 - (outer ? 2 : 0) - (second ? 1 : 0);
        wxColour row = top;
        if (y >= 8)
        {
            const int k = y - 7;
            row = wxColour(static_cast<unsigned char>(top.Red() + k * dr), static_cast<unsigned char>(top.Green() + k * dg),
                           static_cast<unsigned char>(top.Blue() + k * db));
        }
        dc.SetPen(wxPen(outer ? text : row));
        dc.DrawLine(x1, y, x2 + 1, y); // the toolkit leaves out a line's last point
        if (!outer)
        {
            dc.SetPen(wxPen(text));
            if (m_first)
                dc.DrawPoint(x1, y);
            if (m_last)
                dc.DrawPoint(x2, y);
        }
    }
    if (!m_first)
    {
        dc.SetPen(wxPen(top));
        dc.DrawLine(0, 1, 0, h - 1);
    }
    if (!m_last)
    {
        dc.SetPen(wxPen(bottom));
        dc.DrawLine(w - 1, 1, w - 1, h - 1);
    }

    wxFont font = GetFont();
    if (m_selected)
        font.MakeBold();
    dc.SetFont(font);
    dc.SetTextForeground(text);
    int tw = 0, th = 0;
    dc.GetTextExtent(GetLabel(), &tw, &th);
    dc.DrawText(GetLabel(), (w - tw) / 2, (h - th) / 2);
}

void vnBoolSwitchButton::mouseLButtonDown(wxMouseEvent&)
{
    if (!HasCapture())
        CaptureMouse();
    m_pressed = true;
    Refresh();
}

void vnBoolSwitchButton::mouseMove(wxMouseEvent& event)
{
    if (!m_pressed)
        return;
    const wxSize size = GetSize();
    const bool inside = wxRect(0, 0, size.x, size.y).Contains(event.GetPosition());
    if (inside != m_pressedInside)
    {
        m_pressedInside = inside;
        Refresh();
    }
}

void vnBoolSwitchButton::mouseLButtonUp(wxMouseEvent& event)
{
    if (!m_pressed)
        return;
    if (HasCapture())
        ReleaseMouse();
    m_pressed = false;
    const wxSize size = GetSize();
    if (wxRect(0, 0, size.x, size.y).Contains(event.GetPosition()))
    {
        m_selected = !m_selected;
        wxCommandEvent click(wxEVT_BUTTON, GetId());
        click.SetEventObject(this);
        GetEventHandler()->ProcessEvent(click);
    }
    Refresh();
}

void vnBoolSwitchButton::mouseCaptureLost(wxMouseCaptureLostEvent&)
{
    m_pressed = false;
}

wxIMPLEMENT_DYNAMIC_CLASS(vnBoolSwitch::Buttons, wxPanel);

wxBEGIN_EVENT_TABLE(vnBoolSwitch::Buttons, wxPanel)
    EVT_BUTTON(wxID_ANY, vnBoolSwitch::Buttons::btnToggle)
wxEND_EVENT_TABLE()

vnBoolSwitch::Buttons::Buttons(vnBoolSwitch* owner)
    : wxPanel(owner, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE)
    , m_owner(owner)
{
    m_sizer = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(m_sizer);
}

void vnBoolSwitch::Buttons::addOption(const wxString& text, bool selected)
{
    for (const Option& option : m_options)
    {
        if (option.selected)
            selected = false;
    }
    auto* button = new vnBoolSwitchButton(this, wxID_ANY, text);
    button->m_first = m_options.empty();
    if (!m_options.empty())
    {
        m_options.back().button->m_last = false;
        m_options.back().button->Refresh();
    }
    if (selected)
    {
        button->m_selected = true;
        button->Refresh();
        button->Disable();
    }
    m_options.push_back({button, text, selected});
    m_sizer->Add(button, 1, 0, 0);
    m_sizer->SetSizeHints(this);
    Layout();
}

void vnBoolSwitch::Buttons::selectOption(const wxString& text)
{
    for (const Option& option : m_options)
    {
        if (option.text != text)
            continue;
        option.button->m_selected = true;
        option.button->Refresh();
        wxCommandEvent toggle(wxEVT_BUTTON, option.button->GetId());
        toggle.SetEventObject(option.button);
        toggle.SetExtraLong(kProgrammaticToggle);
        btnToggle(toggle);
        return;
    }
}

void vnBoolSwitch::Buttons::btnToggle(wxCommandEvent& event)
{
    Option* found = nullptr;
    for (Option& option : m_options)
    {
        if (option.button == event.GetEventObject())
            found = &option;
    }
    if (!found || !m_owner)
        return;
    m_owner->m_current = found->text;
    if (event.GetExtraLong() != kProgrammaticToggle)
        m_owner->signalChanged.emit(m_owner->m_current == m_owner->m_trueText);
    for (Option& option : m_options)
    {
        if (&option == found || !option.selected)
            continue;
        option.selected = false;
        option.button->m_selected = false;
        option.button->Refresh();
        option.button->Enable();
    }
    found->selected = true;
    found->button->Disable();
}

wxIMPLEMENT_DYNAMIC_CLASS(vnBoolSwitch, wxPanel);

vnBoolSwitch::vnBoolSwitch()
    : m_trueText("Yes")
    , m_falseText("No")
{
}

vnBoolSwitch::vnBoolSwitch(wxWindow* parent, wxWindowID id, const wxString& trueText, const wxString& falseText)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE)
{
    create(trueText, falseText);
}

vnBoolSwitch::~vnBoolSwitch() = default;

void vnBoolSwitch::create(const wxString& trueText, const wxString& falseText)
{
    m_trueText = trueText;
    m_falseText = falseText;
    m_buttons = new Buttons(this);
    m_buttons->addOption(trueText, false);
    m_buttons->addOption(falseText, true);
    m_current = falseText;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_buttons, 1, wxEXPAND, 0);
    SetSizerAndFit(sizer);
}

void vnBoolSwitch::setValue(bool value)
{
    if (m_buttons)
        m_buttons->selectOption(value ? m_trueText : m_falseText);
}

bool vnBoolSwitch::getValue() const
{
    return m_current == m_trueText;
}
