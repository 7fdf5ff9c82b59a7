/*
 * Lays out a label and a text field in one row, with the given id on the field so that its events
 * reach the owner under that id.
 */
#include "Gui/Tournaments/vnLabelTextCtrl.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

vnLabelTextCtrl::vnLabelTextCtrl(wxWindow* parent, wxWindowID id, const wxString& labelText, int fieldWidth,
                                 int maxLength)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE)
{
    label = new wxStaticText(this, wxID_ANY, labelText);
    text = new wxTextCtrl(this, id, wxString(), wxDefaultPosition, wxSize(fieldWidth, -1));
    // SetMaxLength takes an unsigned value, so a negative length must not get there.
    if (maxLength >= 0)
        text->SetMaxLength(static_cast<unsigned long>(maxLength));
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    sizer->Add(text, fieldWidth < 0 ? 1 : 0, wxALIGN_CENTER_VERTICAL);
    SetSizer(sizer);
}
