/*
 * Frames a table picture with a seat choice in a small dialog, titled by table size, with OK and
 * Cancel below.
 */
#include "Gui/Setup/wdPrefSeat.h"

#include <wx/sizer.h>

#include "Gui/Setup/vnPrefSeatDisplay.h"

namespace
{
// A free function, because the title is needed for the base class before this object exists. A
// size of 6 gives "Choose Preferred Seat for 6-max Layout".
wxString titleFor(int tableSize)
{
    return tableSize != 0 ? wxString::Format("Choose Preferred Seat for %d-max Layout", tableSize)
                          : wxString("Choose Preferred Seat");
}
} // namespace

wdPrefSeat::wdPrefSeat(wxWindow* parent, const wxString& image, Array<wxPoint> seatPoints, wxSize seatSize, int seat,
                       int tableSize)
    : WindowDialog(parent, titleFor(tableSize), false, false, false, true, false, false)
{
    display = new vnPrefSeatDisplay(this, image, seatPoints, seatSize, seat, 1.0);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(display, 1, wxEXPAND | wxALL, 5);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_RIGHT | wxALL, 10);
    SetSizer(sizer);
    Fit();
    Centre(wxBOTH);
}
