#pragma once

#include <wx/panel.h>

class wxStaticText;
class wxTextCtrl;

// A label and a one-line text field side by side. A width or a maximum length of -1
// means none. The owner sets and reads the field's text directly.
class vnLabelTextCtrl : public wxPanel
{
public:
    vnLabelTextCtrl(wxWindow* parent, wxWindowID id, const wxString& label, int fieldWidth, int maxLength);

    wxStaticText* label = nullptr;
    wxTextCtrl* text = nullptr;
};
