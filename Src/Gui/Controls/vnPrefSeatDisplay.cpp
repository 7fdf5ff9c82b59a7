/*
 * Shows a table picture with a numbered square at every seat point and turns left clicks into a
 * chosen seat number. Painting and hit testing both take their squares from squareRect, so the
 * outlined area is the clickable one. Seats count from 1 and 0 means none. A click updates m_seat,
 * asks for a repaint and then reports through the callback, while setSeat changes the seat without
 * reporting.
 */
#include "Gui/Controls/vnPrefSeatDisplay.h"

#include <cmath>

#include <wx/dcbuffer.h>
#include <wx/image.h>

namespace
{
int scaled(int value, double scale)
{
    // Halves round away from zero: 15 at scale 0.5 is 7.5 and becomes 8.
    return static_cast<int>(std::lround(value * scale));
}
} // namespace

vnPrefSeatDisplay::vnPrefSeatDisplay(wxWindow* parent, const wxBitmap& picture, const Array<wxPoint>& points,
                                     const wxSize& square, double scale, int seat, Picked picked)
    : wxWindow(parent, wxID_ANY)
    , m_points(points)
    , m_square(square)
    , m_scale(scale > 0 ? scale : 1.0)
    , m_seat(seat)
    , m_picked(std::move(picked))
{
    // wxAutoBufferedPaintDC needs this style, as onPaint draws the background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    wxSize size(scaled(500, m_scale), scaled(280, m_scale));
    if (picture.IsOk())
    {
        size = wxSize(scaled(picture.GetWidth(), m_scale), scaled(picture.GetHeight(), m_scale));
        // The picture is resampled once here, so onPaint can draw it at its final size.
        if (m_scale == 1.0)
            m_picture = picture;
        else
            m_picture = wxBitmap(picture.ConvertToImage().Scale(size.x, size.y, wxIMAGE_QUALITY_HIGH));
    }
    SetMinSize(size);
    SetInitialSize(size);
    Bind(wxEVT_PAINT, &vnPrefSeatDisplay::onPaint, this);
    Bind(wxEVT_LEFT_DOWN, &vnPrefSeatDisplay::onLeftDown, this);
}

void vnPrefSeatDisplay::setSeat(int seat)
{
    m_seat = seat;
    Refresh();
}

wxRect vnPrefSeatDisplay::squareRect(int k) const
{
    if (k < 0 || k >= m_points.getCount())
        return wxRect();
    return wxRect(scaled(m_points[k].x, m_scale), scaled(m_points[k].y, m_scale), scaled(m_square.x, m_scale),
                  scaled(m_square.y, m_scale));
}

int vnPrefSeatDisplay::seatAt(const wxPoint& point) const
{
    // Where squares overlap, the lowest seat point wins.
    for (int k = 0; k < m_points.getCount(); ++k)
        if (squareRect(k).Contains(point))
            return k + 1;
    return 0;
}

void vnPrefSeatDisplay::clickAt(const wxPoint& point)
{
    const int hit = seatAt(point);
    if (hit == 0)
        return;
    // With seat 3 chosen, a click on square 3 gives 0 and a click on square 5 gives 5.
    m_seat = hit == m_seat ? 0 : hit;
    Refresh();
    if (m_picked)
        m_picked(m_seat);
}

void vnPrefSeatDisplay::onLeftDown(wxMouseEvent& event)
{
    clickAt(event.GetPosition());
}

void vnPrefSeatDisplay::onPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetParent() ? GetParent()->GetBackgroundColour() : *wxWHITE));
    dc.Clear();
    if (m_picture.IsOk())
        dc.DrawBitmap(m_picture, 0, 0, true);
    for (int k = 0; k < m_points.getCount(); ++k)
    {
        const wxRect square = squareRect(k);
        const bool chosen = k + 1 == m_seat;
        dc.SetPen(wxPen(chosen ? wxColour(255, 200, 0) : wxColour(220, 220, 220), chosen ? 3 : 1));
        dc.SetBrush(chosen ? wxBrush(wxColour(255, 200, 0, 90)) : *wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(square);
        const wxString label = wxString::Format("%d", k + 1);
        dc.SetTextForeground(chosen ? wxColour(255, 220, 0) : *wxWHITE);
        const wxSize extent = dc.GetTextExtent(label);
        dc.DrawText(label, square.x + (square.width - extent.x) / 2, square.y + (square.height - extent.y) / 2);
    }
}
