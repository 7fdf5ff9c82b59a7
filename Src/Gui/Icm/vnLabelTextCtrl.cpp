/*
 * Builds a caption and its text field in a horizontal sizer, which the caller must still add to a
 * layout for the two to be placed.
 */
#include "Gui/Icm/vnLabelTextCtrl.h"

#include "Gui/Controls/vnTextCtrl.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

vnLabelTextCtrl::vnLabelTextCtrl(wxWindow* parent, wxWindowID id, const wxString& label, int width, int maxLength)
{
    labelCtrl = new wxStaticText(parent, wxID_ANY, label);
    textCtrl = new vnTextCtrl(parent, id, wxString(), 0);
    // Negative limits other than -1 become 0, since a cast to unsigned would turn them into huge
    // lengths.
    if (maxLength != -1)
        textCtrl->SetMaxLength(static_cast<unsigned long>(maxLength < 0 ? 0 : maxLength));
    if (width != -1)
        textCtrl->SetInitialSize(wxSize(width, -1));
    sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(labelCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    sizer->Add(textCtrl, 0, wxFIXED_MINSIZE | wxALL, 2);
}

void vnLabelTextCtrl::setTxtMinSize(const wxSize& size)
{
    textCtrl->SetMinSize(size);
    sizer->Layout();
}
