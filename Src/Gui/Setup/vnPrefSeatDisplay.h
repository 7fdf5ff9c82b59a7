#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"

class wxDC;

// The table picture of one table size on which the user picks a preferred seat. The
// chosen seat carries a check mark; a click on a seat's box chooses it, a click on the
// chosen seat clears the choice. The picture is drawn at a scale (the display's size is
// the picture's times the scale, fixed) and in grey while the display is disabled. A
// seat may also be set directly; the next repaint shows it. GUI thread.
class vnPrefSeatDisplay : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    // image: the table picture's name for the bitmap manager. seatPoints: the top-left
    // corner of each seat's box in picture pixels, seat 1 first. seat: 0 for none.
    vnPrefSeatDisplay(wxWindow* parent, const wxString& image, Array<wxPoint> seatPoints, wxSize seatSize, int seat,
                      double scale);

    int getSeat() const { return seat; }
    // No signal; the next repaint shows the new mark.
    void setSeat(int newSeat) { seat = newSeat; }
    // Seat k's box (from 1) in display pixels; empty for a seat without a box.
    wxRect seatRect(int k) const;
    // The seat whose box holds the point of the display (the lowest seat where boxes
    // overlap), 0 for none.
    int seatAt(const wxPoint& point) const;
    // What the paint handler draws, on any context.
    void draw(wxDC& dc) const;

    // The new seat after every click that hits a seat.
    Signal_1<int> sigSeatChosen;

    void winPaint(wxPaintEvent& event);
    void winErase(wxEraseEvent& event);
    void mouseLButtonUp(wxMouseEvent& event);

private:
    wxBitmap table;
    wxBitmap checkMark;
    Array<wxPoint> seatPoints;
    wxSize seatSize;
    int seat;
    double scale;
};
