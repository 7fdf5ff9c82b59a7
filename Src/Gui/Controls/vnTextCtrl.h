#pragma once

#include <wx/textctrl.h>

// The program's text field: the toolkit's text control, except that Ctrl+A (with or
// without Shift) selects the whole text and shows its start, in single-line and
// multi-line fields alike.
class vnTextCtrl : public wxTextCtrl
{
    wxDECLARE_EVENT_TABLE();

public:
    vnTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString, long style = 0);

private:
    void winKey(wxKeyEvent& event);
};
