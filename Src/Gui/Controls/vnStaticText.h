#pragma once

#include <wx/stattext.h>

// A label that can shorten itself with an ellipsis to fit its current width.
class vnStaticText : public wxStaticText
{
    wxDECLARE_DYNAMIC_CLASS(vnStaticText);

public:
    vnStaticText() = default;
    vnStaticText(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxStaticTextNameStr);

    // Shows the label, cut from the end and followed by the ellipsis while it is wider
    // than the control (measured in the toolkit's normal GUI font); true when what is
    // shown differs from the label.
    bool setLabelTruncated(const wxString& label, const wxString& ellipsis);
};
