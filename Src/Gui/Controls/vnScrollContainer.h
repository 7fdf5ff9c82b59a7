#pragma once

#include <wx/scrolwin.h>

// A scrolled panel that wraps exactly one control and keeps it sized to the visible
// area: in a fixed direction (wxHORIZONTAL, wxVERTICAL) the control always spans the
// visible area and that direction never scrolls; with fill, the control grows to the
// visible area but never below its natural size. Sizers see a 5 x 5 best size, so they
// never grow the container to its content.
class vnScrollContainer : public wxScrolledWindow
{
    wxDECLARE_DYNAMIC_CLASS(vnScrollContainer);
    wxDECLARE_EVENT_TABLE();

public:
    vnScrollContainer() = default;
    vnScrollContainer(wxWindow* parent, int fixed, bool fill, const wxString& name = "panel");

    void setControl(wxWindow* control);
    wxWindow* getControl() const { return m_control; }
    wxSize getNaturalSize() const { return m_natural; }

protected:
    wxSize DoGetBestSize() const override;

private:
    void winSize(wxSizeEvent& event);

    wxWindow* m_control = nullptr;
    int m_fixed = 0;
    bool m_fill = false;
    wxSize m_natural;
};
