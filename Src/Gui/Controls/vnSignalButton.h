#pragma once

#include <wx/button.h>

#include "Core/Signals.h"

// A push button that reports its clicks through signalPushed (with its window id); the
// button event stops here.
class vnSignalButton : public wxButton
{
    wxDECLARE_DYNAMIC_CLASS(vnSignalButton);

public:
    vnSignalButton();
    vnSignalButton(wxWindow* parent, wxWindowID id, const wxString& label, long style = 0);

    wxButton* getButton() { return this; }

    Signal_1<int> signalPushed;

private:
    void btnPushed(wxCommandEvent& event);
};
