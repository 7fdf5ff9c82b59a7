#pragma once

#include "Core/Array.h"
#include "Gui/WindowDialog.h"

class vnPrefSeatDisplay;

// A small modal dialog with one table picture and OK and Cancel; after OK the caller
// takes the display's seat.
class wdPrefSeat : public WindowDialog
{
public:
    // tableSize 0 gives the general title.
    wdPrefSeat(wxWindow* parent, const wxString& image, Array<wxPoint> seatPoints, wxSize seatSize, int seat,
               int tableSize);

    vnPrefSeatDisplay* display = nullptr;
};
