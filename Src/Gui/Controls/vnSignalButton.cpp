/*
 * Turns the button's own click event into signalPushed.
 */
#include "Gui/Controls/vnSignalButton.h"

wxIMPLEMENT_DYNAMIC_CLASS(vnSignalButton, wxButton);

vnSignalButton::vnSignalButton() = default;

vnSignalButton::vnSignalButton(wxWindow* parent, wxWindowID id, const wxString& label, long style)
    : wxButton(parent, id, label, wxDefaultPosition, wxDefaultSize, style, wxDefaultValidator, "button")
{
    // GetId() is used because wxID_ANY has been replaced by a real id by now.
    Bind(wxEVT_BUTTON, &vnSignalButton::btnPushed, this, GetId());
}

void vnSignalButton::btnPushed(wxCommandEvent&)
{
    signalPushed.emit(GetId());
}
