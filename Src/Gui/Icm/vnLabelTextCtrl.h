#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/windowid.h>

class vnTextCtrl;
class wxBoxSizer;
class wxStaticText;
class wxWindow;

// A label and a one-line text field side by side. It is not a window: both controls are
// children of the parent given, so that the field's text events (with the id given) reach that
// parent directly, and they live and die with it. The owner adds `sizer` to its own layout,
// reads and writes the text through `textCtrl`, and deletes the holder itself.
class vnLabelTextCtrl
{
public:
    // A width of -1 leaves the field at its default width; a maximum length of -1 leaves its
    // length unlimited.
    vnLabelTextCtrl(wxWindow* parent, wxWindowID id, const wxString& label, int width, int maxLength);
    vnLabelTextCtrl(const vnLabelTextCtrl&) = delete;
    vnLabelTextCtrl& operator=(const vnLabelTextCtrl&) = delete;

    // The field's minimum size; lays the row out again.
    void setTxtMinSize(const wxSize& size);

    wxStaticText* labelCtrl = nullptr;
    vnTextCtrl* textCtrl = nullptr;
    wxBoxSizer* sizer = nullptr; // owned by the layout it is added to
};
