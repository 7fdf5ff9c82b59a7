#pragma once

#include <functional>

#include <wx/bitmap.h>
#include <wx/window.h>

#include "Core/Array.h"

// The table picture of one table size on which the user picks a preferred seat: the
// picture drawn at a scale, each seat's clickable square outlined and the chosen one
// filled. A click inside the square of seat point k makes seat k + 1 the chosen seat,
// or 0 (none) when that seat was already chosen, and reports it. GUI thread.
class vnPrefSeatDisplay : public wxWindow
{
public:
    using Picked = std::function<void(int seat)>;

    vnPrefSeatDisplay(wxWindow* parent, const wxBitmap& picture, const Array<wxPoint>& points, const wxSize& square,
                      double scale, int seat, Picked picked);

    int getSeat() const { return m_seat; }
    void setSeat(int seat);
    // The seat (1-based) whose square holds the point of this window, 0 for none.
    int seatAt(const wxPoint& point) const;
    // The square of seat point k in this window's pixels.
    wxRect squareRect(int k) const;
    // As a click at that point of the window would.
    void clickAt(const wxPoint& point);

private:
    void onPaint(wxPaintEvent& event);
    void onLeftDown(wxMouseEvent& event);

    wxBitmap m_picture;
    Array<wxPoint> m_points;
    wxSize m_square;
    double m_scale;
    int m_seat;
    Picked m_picked;
};
