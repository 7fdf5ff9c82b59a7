#pragma once

#include <functional>

#include <wx/panel.h>
#include <wx/string.h>

#include "Core/Signals.h"

class vnHtmlWindow;
class vnImageButton;
class wxWebView;
class wxWebViewEvent;

// The navigation bar that a web view page can be coupled to: back, forward, reload and
// home buttons, each of which only emits its signal. GUI thread only.
class vnHtmlWindowToolbar : public wxPanel
{
public:
    vnHtmlWindowToolbar(wxWindow* parent, wxWindowID id);
    ~vnHtmlWindowToolbar() override;

    Signal_0 signalHome;
    Signal_0 signalBack;
    Signal_0 signalForward;
    Signal_0 signalReload;

    // The buttons, for owners that place or test them.
    vnImageButton* getBackButton() const { return m_back; }
    vnImageButton* getForwardButton() const { return m_forward; }
    vnImageButton* getReloadButton() const { return m_reload; }
    vnImageButton* getHomeButton() const { return m_home; }

private:
    void btnBack(wxCommandEvent& event);
    void btnForward(wxCommandEvent& event);
    void btnReload(wxCommandEvent& event);
    void btnHome(wxCommandEvent& event);

    vnImageButton* m_back = nullptr;
    vnImageButton* m_forward = nullptr;
    vnImageButton* m_reload = nullptr;
    vnImageButton* m_home = nullptr;
};

// A panel showing a web page in the embedded browser engine (WebKitGTK through the
// toolkit's web view). Every navigation is logged under "Community", with the sign-in
// addresses of the community site cut short. Pages that the site opens in a new window
// go to the user's default browser (web addresses only), never into a window of the
// page's own.
//
// The whole web view can be off for a run: `sm_disabledReason` 1 when the community
// setting was off at start, 3 once a web view could not be made. A page made while it
// is not 0 shows a short notice instead, for its whole life; the reason only ever
// changes from 0 to another value. GUI thread only.
class vnHtmlWindowFull : public wxPanel
{
public:
    vnHtmlWindowFull(wxWindow* parent, wxWindowID id, const wxString& url);
    ~vnHtmlWindowFull() override;

    // The first call with an empty home address makes the address the home address.
    void loadURL(const wxString& url);
    // Couples the page to a toolbar (null uncouples it, and drops every connection of
    // the page, the notice link's too).
    void setToolbar(vnHtmlWindowToolbar* toolbar);

    void home();
    void back();
    void forward();
    void reload();

    // Once during program start, before any page: reads the community setting.
    static bool init();
    static void shutdown();

    // 0: web views may be made; 1: the community setting is off; 3: a web view cannot
    // be made.
    static int sm_disabledReason;
    // The toolkit's name of the web view backend.
    static wxString sm_backend;

    // Makes a web view of the backend, or null when there is none. Tests install their
    // own to stand for a platform without an engine; an empty function restores the
    // toolkit's. Returns the one it replaces.
    using WebViewFactory = std::function<wxWebView*(const wxString& backend)>;
    static WebViewFactory setWebViewFactory(WebViewFactory factory);

    // The address as the log shows it: sign-in addresses of the community site are cut
    // after "login/".
    static wxString cutForLog(const wxString& url);

    // True while a web view is being made. Its making runs a nested event loop (the
    // toolkit waits for a script in the engine), so a window closed in that loop must
    // not be deleted before the making has returned: the application holds back its
    // idle processing, where deleted windows go, until then.
    static bool isBeingMade();

    const wxString& getHomeAddress() const { return m_home; }
    // The engine's view while the page is live, else null.
    wxWebView* getWebView() const { return m_webView; }
    // The notice while the page is disabled, else null.
    vnHtmlWindow* getNoticePanel() const { return m_notice; }

private:
    void buildNotice();
    void onNonStandardClick(const wxString& target);
    void openInBrowser(const wxString& url);

    void webNavigating(wxWebViewEvent& event);
    void webLoaded(wxWebViewEvent& event);
    void webCreateBrowser(wxWebViewEvent& event);
    void webScriptMessage(wxWebViewEvent& event);

    wxString logId() const;

    wxWebView* m_webView = nullptr;
    wxString m_home;
    vnHtmlWindowToolbar* m_toolbar = nullptr;
    vnHtmlWindow* m_notice = nullptr;
    SlotContainer m_slots;
};
