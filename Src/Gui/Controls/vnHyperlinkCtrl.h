#pragma once

#include <wx/hyperlink.h>

// The program's one-line hyperlink: a visited link looks like an unvisited one, and the
// link turns grey while it is disabled. A click sends the toolkit's hyperlink event
// (wxEVT_HYPERLINK). GUI thread only.
class vnHyperlinkCtrl : public wxGenericHyperlinkCtrl
{
    wxDECLARE_DYNAMIC_CLASS(vnHyperlinkCtrl);

public:
    vnHyperlinkCtrl();
    // An empty address is allowed (the owner handles the click).
    vnHyperlinkCtrl(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& url);
    ~vnHyperlinkCtrl() override;

    // The colour the link shows while enabled.
    void SetNormalColour(const wxColour& colour) override;

    // Switches the underline of the control's font on or off and repaints.
    void setUnderline(bool underline);

    void OnInternalIdle() override;

private:
    wxColour m_linkColour;
    bool m_enabled = true;
    bool m_underline = false;
};
