/*
 * Turns clicks into a seat number and paints the table picture with its mark. Corners and box size
 * stay in picture pixels: hit testing multiplies them by the scale itself, while painting puts the
 * scale on the context and draws unscaled coordinates. A click runs through seatAt and seatRect,
 * changes the seat, requests a repaint and then emits the signal.
 */
#include "Gui/Setup/vnPrefSeatDisplay.h"

#include <wx/dcclient.h>

#include "Core/BitmapManager.h"
#include "Core/Log.h"

wxBEGIN_EVENT_TABLE(vnPrefSeatDisplay, wxPanel)
    EVT_PAINT(vnPrefSeatDisplay::winPaint)
    EVT_ERASE_BACKGROUND(vnPrefSeatDisplay::winErase)
    EVT_LEFT_UP(vnPrefSeatDisplay::mouseLButtonUp)
wxEND_EVENT_TABLE()

vnPrefSeatDisplay::vnPrefSeatDisplay(wxWindow* parent, const wxString& image, Array<wxPoint> seatPoints,
                                     wxSize seatSize, int seat, double scale)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
    , seatPoints(seatPoints)
    , seatSize(seatSize)
    , seat(seat)
    , scale(scale)
{
    table = BitmapManager::inst().getBitmap(image);
    if (!table.IsOk())
        logMessage("vnPrefSeatDisplay", "Error: Load Failed: " + image);
    // Layouts never stretch or shrink the picture.
    const wxSize size(table.IsOk() ? static_cast<int>(table.GetWidth() * scale) : 0,
                      table.IsOk() ? static_cast<int>(table.GetHeight() * scale) : 0);
    SetSize(size);
    SetMinSize(size);
    SetMaxSize(size);
    checkMark = BitmapManager::inst().getBitmap("Icons/accept.png");
}

wxRect vnPrefSeatDisplay::seatRect(int k) const
{
    // Seats count from 1 but the array from 0; seat 0 or one past the last gets an empty
    // rectangle, which contains no point.
    if (k < 1 || k > seatPoints.getCount())
        return wxRect();
    const wxPoint& corner = seatPoints[k - 1];
    // The casts drop fractions: a corner at 101 with scale 0.5 lands on 50.
    return wxRect(static_cast<int>(corner.x * scale), static_cast<int>(corner.y * scale),
                  static_cast<int>(seatSize.x * scale), static_cast<int>(seatSize.y * scale));
}

int vnPrefSeatDisplay::seatAt(const wxPoint& point) const
{
    for (int k = 1; k <= seatPoints.getCount(); ++k)
        if (seatRect(k).Contains(point))
            return k;
    return 0;
}

void vnPrefSeatDisplay::draw(wxDC& dc) const
{
    dc.SetUserScale(scale, scale);
    wxBitmap picture = table;
    wxBitmap mark = checkMark;
    if (!IsEnabled())
    {
        // Copies: the manager's bitmaps are shared.
        if (picture.IsOk())
        {
            // Assigning a wxBitmap shares its reference-counted data, so the trip through wxImage
            // is what yields separate pixels to grey.
            picture = wxBitmap(table.ConvertToImage());
            BitmapManager::desaturateImage(picture, 0);
        }
        if (mark.IsOk())
        {
            mark = wxBitmap(checkMark.ConvertToImage());
            BitmapManager::desaturateImage(mark, 0);
        }
    }
    if (picture.IsOk())
        dc.DrawBitmap(picture, 0, 0, true);
    if (seat >= 1 && seat <= seatPoints.getCount() && mark.IsOk())
    {
        const wxPoint& corner = seatPoints[seat - 1];
        // Centres the mark: a 16-pixel mark in a 60-pixel box starts 22 pixels in.
        dc.DrawBitmap(mark, corner.x + (seatSize.x - mark.GetWidth()) / 2,
                      corner.y + (seatSize.y - mark.GetHeight()) / 2, true);
    }
    dc.SetUserScale(1.0, 1.0);
}

void vnPrefSeatDisplay::winPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    draw(dc);
}

void vnPrefSeatDisplay::winErase(wxEraseEvent&)
{
    // Painting covers the whole area: no background, no flicker.
}

void vnPrefSeatDisplay::mouseLButtonUp(wxMouseEvent& event)
{
    const int hit = seatAt(event.GetPosition());
    if (hit == 0)
        return;
    // With seat 3 chosen, a click on 3 gives 0 and a click on 5 gives 5.
    seat = hit == seat ? 0 : hit;
    Refresh(true);
    sigSeatChosen.emit(seat);
}
