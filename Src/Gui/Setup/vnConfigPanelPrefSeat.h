#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"

class vnImageToggleButton;
class vnSiteConfigPreferredSeat;
class vnTextCtrl;

// The preferred seats of one site on its setup page: "Do you have a preferred seat for
// this site?" with a yes/no switch and, while it is on, one row per table size with the
// seat chosen so far and "Change", which opens the seat picture dialog. A seat taken
// there is stored at once through the item's setSeat. The switch only shows or hides the
// rows; it stores nothing. The item is not owned. GUI thread.
class vnConfigPanelPrefSeat : public wxPanel
{
public:
    vnConfigPanelPrefSeat(wxWindow* parent, vnSiteConfigPreferredSeat* item);
    ~vnConfigPanelPrefSeat() override;

    void boolChange(bool on);
    // The row's index is the button's window id.
    void btnChange(int row);

    vnImageToggleButton* getSwitch() const { return yesNo; }
    wxPanel* getSeatGrid() const { return seatGrid; }
    const Array<vnTextCtrl*>& getSeatFields() const { return seatFields; }

private:
    void fillSeatFields();

    vnSiteConfigPreferredSeat* item;
    SlotContainer slots;
    wxPanel* seatGrid = nullptr;
    Array<vnTextCtrl*> seatFields;
    vnImageToggleButton* yesNo = nullptr;
};
