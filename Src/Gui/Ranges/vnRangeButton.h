#pragma once

#include <wx/button.h>

#include "Core/Signals.h"
#include "Gui/Ranges/vnHandRangeSelectPanel.h"

// A push button that stands for one hold'em range: its label sums the range up ("15.00%",
// "5.00%-20.00%" or "Custom"), its tooltip lists the hands in range notation and its text
// has the model's colour. A click opens the hand-range dialog without a title bar next to
// the button; on OK the button takes the new range and emits changeSignal.
class vnRangeButton : public wxButton
{
    wxDECLARE_EVENT_TABLE();

public:
    vnRangeButton(wxWindow* parent, int id, const HandRangeSelection& selection, int minSelected, bool readOnly);

    void setOptions(bool lockMethod, bool showExclude, bool showGroupSelect);
    void setCosmetics(const HandRangeSelection& selection);
    void btnPress(wxCommandEvent& event);

    // Where the dialog of the given size goes for a button at (bx, by) of size (bw, bh)
    // on a display whose client area is `area`.
    static wxPoint placeDialog(const wxRect& area, const wxPoint& button, const wxSize& buttonSize,
                               const wxSize& dialogSize);

    HandRangeSelection selection;
    bool lockMethod = false;
    bool showExclude = false;
    bool showGroupSelect = true;
    int minSelected = 0;
    bool readOnly = false;
    Signal_1<vnRangeButton*> changeSignal;
};
