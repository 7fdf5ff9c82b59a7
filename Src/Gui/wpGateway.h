#pragma once
// The main window's "Community" page: the community web site in the embedded web view,
// opened on a signed login address so that the site knows the user without a sign-in of
// its own, with the web view's toolbar and the choice of showing this page at start.
//
// Settings: Community/OpenByDefault of the GUI settings file (default ticked); the site's
// origin Community/Origin and the text shared with the site for signing,
// Community/SigningSecret, of the main settings file.

#include <wx/string.h>

#include "Gui/WindowPage.h"

class vnHtmlWindowFull;
class wxCommandEvent;

class wpGateway : public WindowPage
{
    wxDECLARE_EVENT_TABLE();

public:
    static const int ID_OPEN_BY_DEFAULT = 10070;

    wpGateway(wxWindow* parent, wxWindowID id);
    ~wpGateway() override;

    wxWindow* createRightSide(wxWindow* parent) override;
    void loadControlBarItems(vnControlBar* bar) override;
    void chkDefault(wxCommandEvent& event);

    static bool openByDefault();
    // The address the page opens: the signed login address of the user's account, or the
    // site's home address when there is no account or no signing text.
    static wxString generateGatewayUrl();

    // Makes this page for the main window's "wpGateway".
    static void install();

    vnHtmlWindowFull* getWebView() const { return m_web; }

private:
    vnHtmlWindowFull* m_web = nullptr;
};
