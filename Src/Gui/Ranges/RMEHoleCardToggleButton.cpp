/*
 * Draws and drives one toggle cell without a native button. Mouse and keyboard input end in
 * toggle, which flips the value, repaints at once and then tells the owner by an event; SetValue
 * changes the value silently. Painting goes through paintTo, which takes its colours from handPct
 * and m_value, so an owner that changes handPct has to repaint the cell.
 */
#include "Gui/Ranges/RMEHoleCardToggleButton.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include "Ranges/RangeModel.h"

// A double click is handled like a press, because the toolkit sends it in place of the second
// press. Without that entry, the second of two fast clicks would not toggle.
wxBEGIN_EVENT_TABLE(RMEHoleCardToggleButton, wxControl)
    EVT_PAINT(RMEHoleCardToggleButton::winPaint)
    EVT_LEFT_DOWN(RMEHoleCardToggleButton::winLeftDown)
    EVT_LEFT_DCLICK(RMEHoleCardToggleButton::winLeftDown)
    EVT_LEFT_UP(RMEHoleCardToggleButton::winLeftUp)
    EVT_KEY_DOWN(RMEHoleCardToggleButton::winKey)
wxEND_EVENT_TABLE()

RMEHoleCardToggleButton::RMEHoleCardToggleButton(wxWindow* parent, int id, const wxString& label)
    : wxControl(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, wxDefaultValidator,
                wxCheckBoxNameStr)
{
    SetLabel(label);
    // wxAutoBufferedPaintDC needs this style; it also stops the background from being erased
    // before each paint, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetInitialSize(DoGetBestSize());
    SetMinSize(GetSize());
}

// Measured in bold although an unselected cell paints in normal weight, so the label still fits
// when the cell becomes selected.
wxSize RMEHoleCardToggleButton::DoGetBestSize() const
{
    // Exact fit: the label with a small margin.
    wxClientDC dc(const_cast<RMEHoleCardToggleButton*>(this));
    dc.SetFont(GetFont().Bold());
    wxCoord w = 0, h = 0;
    dc.GetMultiLineTextExtent(GetLabel(), &w, &h);
    return wxSize(w + 10, h + 8);
}

void RMEHoleCardToggleButton::SetValue(bool value)
{
    // An unchanged value causes no repaint, which matters when an owner sets the whole grid at
    // once.
    if (m_value == value)
        return;
    m_value = value;
    Refresh(false);
}

void RMEHoleCardToggleButton::toggle()
{
    m_value = !m_value;
    Refresh(false);
    // Paints immediately, so the user sees the new state before the owner's handler, which may
    // take longer, runs.
    Update();
    wxCommandEvent event(wxEVT_TOGGLEBUTTON, GetId());
    event.SetEventObject(this);
    event.SetInt(m_value ? 1 : 0);
    ProcessWindowEvent(event);
}

void RMEHoleCardToggleButton::winLeftDown(wxMouseEvent& event)
{
    if (!IsEnabled())
        return;
    m_pressed = true;
    // The capture brings the release to this cell even when the pointer has left it, so m_pressed
    // cannot stay set after a drag.
    if (!HasCapture())
        CaptureMouse();
    event.Skip();
}

void RMEHoleCardToggleButton::winLeftUp(wxMouseEvent& event)
{
    if (HasCapture())
        ReleaseMouse();
    // Counts as a click only if the press began here and the release is inside the cell; dragging
    // off before letting go cancels it.
    if (m_pressed && IsEnabled() && GetClientRect().Contains(event.GetPosition()))
    {
        // Cleared before toggle, since toggle runs the owner's handler.
        m_pressed = false;
        toggle();
        return;
    }
    m_pressed = false;
}

void RMEHoleCardToggleButton::winKey(wxKeyEvent& event)
{
    if (IsEnabled() && (event.GetKeyCode() == WXK_SPACE || event.GetKeyCode() == WXK_RETURN))
        toggle();
    else
        event.Skip();
}

void RMEHoleCardToggleButton::winPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    paintTo(dc, GetClientSize());
}

void RMEHoleCardToggleButton::paintTo(wxDC& dc, const wxSize& size)
{
    const int w = size.GetWidth(), h = size.GetHeight();
    const wxColour base = m_value ? RangeModel::getColor(handPct) : RangeModel::getColorUnselected(handPct);
    // Unselected cells use the same colour at both ends, so the gradient code below paints them
    // flat.
    const wxColour second = m_value ? base.ChangeLightness(150) : base;
    const wxColour frame = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    const wxColour text = m_value ? wxColour(255, 255, 255, 255) : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);

    dc.SetBrush(wxBrush(second));
    dc.SetPen(wxPen(frame, 1));
    dc.DrawRectangle(0, 0, w, h);
    // Inset by one pixel on each side to leave the frame drawn above visible.
    paintStraightGradientBox(dc, wxRect(1, 1, w - 2, h - 2), base, second, true);

    wxFont font = GetFont();
    font.SetWeight(m_value ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    dc.SetFont(font);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetTextForeground(text);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxString label = GetLabel();
    const int newline = label.Find('\n');
    if (newline == wxNOT_FOUND)
    {
        wxCoord tw = 0, th = 0;
        dc.GetTextExtent(label, &tw, &th);
        // Centred with a small shift to the right: width 40 and text 20 give x = 27 / 2 = 13. A
        // label more than 5 pixels too wide starts at 0, so its beginning stays readable.
        const int x = w - tw < -5 ? 0 : (w - tw + 7) / 2;
        const int y = h - th < 0 ? 0 : (h - th + 2) / 2;
        dc.DrawText(label, x, y);
    }
    else
    {
        const wxString line1 = label.BeforeLast('\n');
        const wxString line2 = label.AfterFirst('\n');
        wxCoord tw1 = 0, th1 = 0, tw2 = 0, th2 = 0;
        dc.GetTextExtent(line1, &tw1, &th1);
        dc.GetTextExtent(line2, &tw2, &th2);
        // Half the free height goes above the first line: height 40 with two lines of 15 leaves
        // 10, so the lines start at 5 and 20. With less than 2 pixels free the text starts at the
        // top.
        int gap = h - th1 - th2;
        gap = gap < 2 ? 0 : gap / 2;
        dc.DrawText(line1, w - tw1 < 2 ? 0 : (w - tw1) / 2, gap);
        dc.DrawText(line2, w - tw2 < 2 ? 0 : (w - tw2) / 2, gap + th1);
    }
    // Deselects the local font, brush and pen from the device context, which outlives this call.
    dc.SetFont(wxNullFont);
    dc.SetBrush(wxNullBrush);
    dc.SetPen(wxNullPen);
}

void RMEHoleCardToggleButton::paintStraightGradientBox(wxDC& dc, const wxRect& rect, const wxColour& start,
                                                       const wxColour& end, bool vertical)
{
    const int n = vertical ? rect.GetHeight() : rect.GetWidth();
    // Also keeps the division by n - 1 below from dividing by zero.
    if (n <= 1)
        return;
    const wxPen oldPen = dc.GetPen();
    const wxBrush oldBrush = dc.GetBrush();
    const int dR = end.Red() - start.Red(), dG = end.Green() - start.Green(), dB = end.Blue() - start.Blue();
    for (int i = 0; i < n; ++i)
    {
        // Multiplying before dividing keeps the integer steps even and makes the last line hit the
        // end colour exactly: red 100 to 200 over 11 lines gives 100, 110 and so on up to 200.
        // Falling channels work too, as the differences are signed.
        const wxColour colour(static_cast<unsigned char>(start.Red() + i * dR / (n - 1)),
                              static_cast<unsigned char>(start.Green() + i * dG / (n - 1)),
                              static_cast<unsigned char>(start.Blue() + i * dB / (n - 1)), 255);
        dc.SetPen(wxPen(colour, 1));
        if (vertical)
            dc.DrawLine(rect.x, rect.y + i, rect.x + rect.width, rect.y + i);
        else
            dc.DrawLine(rect.x + i, rect.y, rect.x + i, rect.y + rect.height);
    }
    dc.SetPen(oldPen);
    dc.SetBrush(oldBrush);
}
