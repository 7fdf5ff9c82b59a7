/*
 * Draws one segment of a button row and turns a press and release inside it into a toggle. The
 * press takes the mouse capture, movement repaints the button as the pointer crosses its edge, and
 * the release flips m_selected and sends wxEVT_BUTTON. Painting reads the flags, the live pointer
 * position and the enabled state, and records that state so that idle handling can tell when the
 * picture is out of date.
 */
#include "Gui/Controls/vnButtonBarButton.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

wxIMPLEMENT_DYNAMIC_CLASS(vnButtonBarButton, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(vnButtonBarButton, wxPanel)
    EVT_PAINT(vnButtonBarButton::winPaint)
    EVT_ERASE_BACKGROUND(vnButtonBarButton::winEraseBackground)
    EVT_LEFT_DOWN(vnButtonBarButton::mouseLButtonDown)
    EVT_LEFT_UP(vnButtonBarButton::mouseLButtonUp)
    EVT_MOTION(vnButtonBarButton::mouseMove)
    EVT_MOUSE_CAPTURE_LOST(vnButtonBarButton::mouseCaptureLost)
wxEND_EVENT_TABLE()
// clang-format on

namespace
{
// Scales each channel to 80 percent, dropping the fraction: 255 gives 204, 128 gives 102. The
// result is opaque.
wxColour darker(const wxColour& c)
{
    return wxColour(static_cast<unsigned char>(static_cast<int>(c.Red() * 0.8)),
                    static_cast<unsigned char>(static_cast<int>(c.Green() * 0.8)),
                    static_cast<unsigned char>(static_cast<int>(c.Blue() * 0.8)), 255);
}
}

vnButtonBarButton::vnButtonBarButton()
    : vnButtonBarButton(nullptr, wxID_ANY, wxString(), wxNullBitmap)
{
}

vnButtonBarButton::vnButtonBarButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxBitmap& icon)
    : m_icon(icon)
{
    // Without a parent the object only waits for dynamic creation.
    if (!parent)
        return;
    // winPaint covers the whole client area, so the toolkit need not erase it beforehand, which
    // would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    SetLabel(label);
    recalcSize();
    Show();
}

vnButtonBarButton::~vnButtonBarButton()
{
    // A window must not be destroyed while it still holds the mouse capture.
    if (HasCapture())
        ReleaseMouse();
}

void vnButtonBarButton::recalcSize()
{
    int tw = 0;
    int th = 0;
    GetTextExtent(GetLabel(), &tw, &th);
    const int allowance = m_icon.IsOk() ? m_icon.GetWidth() + 7 : 0;
    // The minimum of 26 applies to text and icon together. A 30 pixel label gives 44, the same
    // label with a 16 pixel icon 30 + 23 + 14 = 67, and an empty label without an icon 40.
    const wxSize size(std::max(tw + allowance, 26) + 14, th + 8);
    SetMinSize(size);
    SetSize(size);
}

bool vnButtonBarButton::enabledLook() const
{
    const wxWindow* top = wxGetTopLevelParent(const_cast<vnButtonBarButton*>(this));
    const wxWindow* parent = GetParent();
    // IsThisEnabled() reads only the button's own flag, so the parent and the top-level window are
    // asked separately. A selected button that is itself disabled keeps the enabled look.
    return (!top || top->IsEnabled()) && (!parent || parent->IsEnabled()) && (IsThisEnabled() || m_selected);
}

void vnButtonBarButton::OnInternalIdle()
{
    // The toolkit's own idle work first (GTK finishes deferred window work there).
    wxPanel::OnInternalIdle();
    // Enabling or disabling an ancestor repaints the button within one idle pass.
    if (enabledLook() != m_paintedEnabled)
        Refresh();
}

void vnButtonBarButton::winEraseBackground(wxEraseEvent&)
{
}

void vnButtonBarButton::winPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    const int w = size.GetWidth();
    const int h = size.GetHeight();

    const bool enabled = enabledLook();
    // OnInternalIdle compares against this value, so its refreshing stops once a paint has caught
    // up.
    m_paintedEnabled = enabled;
    const wxColour text = wxSystemSettings::GetColour(enabled ? wxSYS_COLOUR_BTNTEXT : wxSYS_COLOUR_GRAYTEXT);

    // Every pixel in the button face colour first (a cleared buffer covers its edges
    // exactly, where an outlined rectangle would be smoothed).
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE), wxBRUSHSTYLE_SOLID));
    dc.Clear();

    wxColour top = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const wxColour bottom = darker(top);
    const wxColour side = bottom;
    // Dragging off a held button brings the gradient back, because the pointer is looked up at
    // each paint. With top equal to bottom the colour steps below become zero and the face is
    // flat.
    if (m_pressed && wxRect(0, 0, w, h).Contains(ScreenToClient(wxGetMousePosition())))
        top = bottom;
    if (m_selected)
        top = bottom;

    // The face: outline rows at the top and bottom, the gradient from row 8 down. Rows,
    // points and edges are filled as whole pixels, so that nothing is smoothed into its
    // neighbours.
    auto fill = [&dc](const wxColour& colour, int x, int y, int width, int height) {
        if (width <= 0 || height <= 0)
            return;
        dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
        dc.DrawRectangle(x, y, width, height);
    };
    dc.SetPen(*wxTRANSPARENT_PEN);
    double red = top.Red();
    double green = top.Green();
    double blue = top.Blue();
    // At height 24 there are 17 steps: from 255 down to 204 each row loses 3, so row 8 is 252 and
    // row 22 is 210. The channels stay doubles so that fractions of a step add up.
    const double steps = h - 7;
    for (int i = 0; i < h; ++i)
    {
        const bool edgeRow = i == 0 || i == h - 1;
        const bool nearEdgeRow = i == 1 || i == h - 2;
        int x1 = 0;
        int x2 = w - 1;
        // Rounds the outer end by shortening rows: a lone button 60 wide spans 2 to 57 on its edge
        // rows, 1 to 58 next to them and 0 to 59 elsewhere. The pixels left out keep the button
        // face colour.
        if (m_first)
            x1 = edgeRow ? 2 : (nearEdgeRow ? 1 : 0);
        if (m_last)
            x2 = edgeRow ? w - 3 : (nearEdgeRow ? w - 2 : w - 1);
        const wxColour row = edgeRow ? text
                                     : wxColour(static_cast<unsigned char>(static_cast<int>(red)),
                                                static_cast<unsigned char>(static_cast<int>(green)),
                                                static_cast<unsigned char>(static_cast<int>(blue)));
        fill(row, x1, i, x2 - x1 + 1, 1);
        if (!edgeRow)
        {
            if (m_first)
                fill(text, x1, i, 1, 1);
            if (m_last)
                fill(text, x2, i, 1, 1);
        }
        if (i >= 7 && steps > 0)
        {
            red += (bottom.Red() - top.Red()) / steps;
            green += (bottom.Green() - top.Green()) / steps;
            blue += (bottom.Blue() - top.Blue()) / steps;
        }
    }

    // Between two buttons: a dark line, then a light one.
    if (!m_first)
        fill(top, 0, 1, 1, h - 2);
    if (!m_last)
        fill(side, w - 1, 1, 1, h - 2);

    dc.SetFont(GetFont());
    const wxString label = GetLabel();
    int tw = 0;
    int th = 0;
    dc.GetTextExtent(label, &tw, &th);
    int x = (w - tw) / 2;
    const int y = (h - th) / 2;
    if (m_icon.IsOk())
    {
        dc.DrawBitmap(m_icon, 7, y, false);
        // Half the icon's allowance moves the text clear of it. In the 67 pixel example the text
        // goes from 18 to 29, and the icon covers 7 to 22.
        x += (m_icon.GetWidth() + 7) / 2;
    }
    dc.SetTextForeground(text);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawText(label, x, y);
}

void vnButtonBarButton::mouseLButtonDown(wxMouseEvent&)
{
    // With the capture, the release arrives here even when the pointer has left the button.
    if (!HasCapture())
        CaptureMouse();
    m_pressed = true;
    Refresh();
}

void vnButtonBarButton::mouseMove(wxMouseEvent& event)
{
    if (!m_pressed)
        return;
    const wxSize size = GetClientSize();
    const bool hover = wxRect(0, 0, size.GetWidth(), size.GetHeight()).Contains(event.GetPosition());
    // Repaints only when the pointer crosses the edge, not on every move.
    if (hover != m_hover)
    {
        m_hover = hover;
        Refresh();
    }
}

void vnButtonBarButton::mouseLButtonUp(wxMouseEvent& event)
{
    // A release without a press counts for nothing, for example after the capture was lost.
    if (!m_pressed)
        return;
    // The capture is given up before the event goes out, so handlers don't run with the mouse
    // held.
    if (HasCapture())
        ReleaseMouse();
    m_pressed = false;
    const wxSize size = GetClientSize();
    if (!wxRect(0, 0, size.GetWidth(), size.GetHeight()).Contains(event.GetPosition()))
        return;
    // Flipped before the event, so a handler already reads the new state. The event is processed
    // at once, and the repaint after it shows whatever value the handler leaves.
    m_selected = !m_selected;
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    GetEventHandler()->ProcessEvent(click);
    Refresh();
}

void vnButtonBarButton::mouseCaptureLost(wxMouseCaptureLostEvent&)
{
    // Ends the press, so a later release cannot toggle the button.
    m_pressed = false;
}
