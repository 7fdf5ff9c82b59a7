#pragma once

#include <wx/combobox.h>
#include <wx/textctrl.h>

#include "Core/Array.h"
#include "Gui/WindowDialog.h"

class vnColorBox;

// "Color Range": one colour range of a statistic item, a minimum, a maximum and a colour,
// edited as the row of three strings the colour-range list holds (the colour as a signed
// "%d" number of alpha, red, green and blue). OK closes only with two numbers, the
// minimum below the maximum. GUI thread only.
class wdColorRange : public WindowDialog
{
public:
    wdColorRange(wxWindow* parent, const Array<wxString>& row);

    // Minimum and maximum as typed, the colour as a signed number ("0" for no colour).
    Array<wxString> getResult() const;
    void btnOk(wxCommandEvent& event);
    bool permitOkay() override;

    wxTextCtrl* minField = nullptr;
    wxTextCtrl* maxField = nullptr;
    vnColorBox* colorBox = nullptr;
    wxString minText;
    wxString maxText;
    wxColour colour;
};

// "Popups": the popup group of one row of a group's popup list, chosen from the names
// offered. GUI thread only.
class wdPopupEditor : public WindowDialog
{
public:
    wdPopupEditor(wxWindow* parent, const Array<wxString>& row, const Array<wxString>& names);

    virtual void btnOk(wxCommandEvent& event);
    void btnOkay(wxCommandEvent& event) override { btnOk(event); }

    // The chosen name once the dialog ended with OK; empty when nothing was selected.
    wxString popup;
    wxComboBox* combo = nullptr;
};
