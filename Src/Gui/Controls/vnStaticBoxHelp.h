#pragma once

#include <wx/statbox.h>

class vnImageButton;

// A titled group box with a help icon 5 pixels inside its top right corner. The icon is
// a sibling of the box (a child of the box's parent), so that it is drawn above the
// box's frame. Help texts of 1000 characters or more open in the message box, shorter
// ones in an HTML tooltip along the box.
class vnStaticBoxHelp : public wxStaticBox
{
    wxDECLARE_DYNAMIC_CLASS(vnStaticBoxHelp);
    wxDECLARE_EVENT_TABLE();

public:
    vnStaticBoxHelp() = default;
    vnStaticBoxHelp(wxWindow* parent, const wxString& label, const wxString& help, int direction = wxDOWN);
    ~vnStaticBoxHelp() override;

    bool Show(bool show = true) override;

    vnImageButton* getHelpButton() const { return m_helpButton; }
    void btnHelp(wxCommandEvent& event);

private:
    void winSize(wxSizeEvent& event);

    wxString m_help;
    int m_direction = wxDOWN;
    vnImageButton* m_helpButton = nullptr;
};
