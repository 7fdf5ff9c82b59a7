#include "Gui/Controls/vnTextCtrl.h"

wxBEGIN_EVENT_TABLE(vnTextCtrl, wxTextCtrl)
    EVT_KEY_DOWN(vnTextCtrl::winKey)
wxEND_EVENT_TABLE()

vnTextCtrl::vnTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, long style)
    : wxTextCtrl(parent, id, value, wxDefaultPosition, wxDefaultSize, style)
{
}

void vnTextCtrl::winKey(wxKeyEvent& event)
{
    if (event.ControlDown() && (event.GetKeyCode() | 0x20) == 'a')
    {
        ShowPosition(0);
        SetSelection(-1, -1);
        // GTK's text views read Ctrl+Shift+A as "select none", which would undo the
        // selection; their own Ctrl+A does no more than this.
        return;
    }
    event.Skip();
}
