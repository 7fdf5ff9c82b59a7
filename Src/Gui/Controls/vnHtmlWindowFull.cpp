/*
 * Shows web pages inside a panel and keeps new-window requests out of the program's own windows.
 * init decides once at start whether views may be made. Each page's constructor then builds either
 * an engine view or a notice, and the page stays that way. Toolbar buttons raise signals that
 * setToolbar connects to home, back, forward and reload, which act on the view if there is one.
 * New-window requests arrive as a toolkit event or as a message from the injected script, and both
 * end in openInBrowser. Page addresses pass through cutForLog before they are logged.
 */
#include "Gui/Controls/vnHtmlWindowFull.h"

#include <wx/app.h>
#include <wx/sizer.h>
#include <wx/uri.h>
#include <wx/webview.h>

#include "Core/BitmapManager.h"
#include "Core/Log.h"
#include "Core/Settings/ApplicationOptions.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnHtmlWindow.h"
#include "Gui/Controls/vnImageButton.h"

namespace
{
const char* const kComponent = "Community";

// The community service's web site; sign-in addresses below it are cut in the log.
const char* const kDefaultCommunityDomain = "velvane.com";
// Where the reason 3 notice sends the user for the system's browser engine.
const char* const kDefaultEngineDownloadUrl = "https://webkitgtk.org/";

// buildNotice puts the explanation in place of {reason}. The leading breaks push the text down
// from the top edge of the panel.
const char* const kNoticeTemplate =
    "<br><br><br><br><br><br><br><br><center>Community features are disabled.<br><br>{reason}</center>";

// The name under which the page's script bridge posts new-window requests.
const char* const kNewWindowHandler = "vnNewWindow";

// WebKitGTK aborts the whole process when a page calls window.open while the toolkit
// handles the new window itself, and links with a target of their own never reach the
// toolkit's new-window event at all. The page therefore hands both to the program
// through a script message before the engine sees them.
const char* const kNewWindowScript =
    "(function(){"
    "function send(u){try{u=new URL(String(u),document.baseURI).href;}catch(e){u=String(u);}"
    "window.webkit.messageHandlers.vnNewWindow.postMessage(u);}"
    "window.open=function(u){send(u);return null;};"
    "document.addEventListener('click',function(e){"
    "var a=e.target&&e.target.closest?e.target.closest('a[target]'):null;if(!a||!a.href)return;"
    "var t=a.target.toLowerCase();if(t===''||t==='_self'||t==='_parent'||t==='_top')return;"
    "e.preventDefault();send(a.href);},true);"
    "})();";

// The function-local static is built on first use, so a factory can be installed before other
// globals are set up. While it is empty, the constructor uses wxWebView::New.
vnHtmlWindowFull::WebViewFactory& webViewFactory()
{
    static vnHtmlWindowFull::WebViewFactory factory;
    return factory;
}

// How many web views are being made (nested loops may start another).
int g_making = 0;

// Counts one web view's making; once the last one ends, the idle processing held back
// meanwhile is asked for again.
class MakingScope
{
public:
    MakingScope() { ++g_making; }
    ~MakingScope()
    {
        if (--g_making == 0)
            wxWakeUpIdle();
    }
    MakingScope(const MakingScope&) = delete;
    MakingScope& operator=(const MakingScope&) = delete;
};

bool isWebAddress(const wxString& url)
{
    const wxString lower = url.Lower();
    return lower.StartsWith("http://") || lower.StartsWith("https://");
}

// The {1} in the name marks where the state suffix goes: "Icons/control_back{1}.png" gives
// "Icons/control_back.png" for the normal picture and "Icons/control_back_dis.png" for the
// disabled one.
void setButtonImages(vnImageButton* button, const wxString& name)
{
    wxString normal = name;
    normal.Replace("{1}", wxEmptyString);
    wxString disabled = name;
    disabled.Replace("{1}", "_dis");
    button->setImage(BitmapManager::inst().getBitmap(normal), true);
    button->setImageDisabled(BitmapManager::inst().getBitmap(disabled));
}
}

// ---- Toolbar ----

vnHtmlWindowToolbar::vnHtmlWindowToolbar(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel")
{
    m_back = new vnImageButton(this, wxID_ANY, wxNullBitmap, false);
    m_forward = new vnImageButton(this, wxID_ANY, wxNullBitmap, false);
    m_reload = new vnImageButton(this, wxID_ANY, wxNullBitmap, false);
    m_home = new vnImageButton(this, wxID_ANY, wxNullBitmap, false);

    // The buttons were made without a picture and take their size from it, so the pictures must be
    // set before SetSizerAndFit measures the row.
    setButtonImages(m_back, "Icons/control_back{1}.png");
    setButtonImages(m_forward, "Icons/control_forward{1}.png");
    setButtonImages(m_reload, "Icons/control_reload{1}.png");
    setButtonImages(m_home, "Icons/control_home{1}.png");

    // A click raises wxEVT_BUTTON on the button itself. The handlers do not skip the event, so it
    // stops here and does not travel up to the toolbar's parents; owners listen to the signals
    // instead.
    m_back->Bind(wxEVT_BUTTON, &vnHtmlWindowToolbar::btnBack, this);
    m_forward->Bind(wxEVT_BUTTON, &vnHtmlWindowToolbar::btnForward, this);
    m_reload->Bind(wxEVT_BUTTON, &vnHtmlWindowToolbar::btnReload, this);
    m_home->Bind(wxEVT_BUTTON, &vnHtmlWindowToolbar::btnHome, this);

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    for (vnImageButton* button : {m_back, m_forward, m_reload, m_home})
        sizer->Add(button, 0, wxEXPAND | wxALL, 3);
    // The spacer takes up the spare width and keeps the buttons together at the left.
    sizer->AddStretchSpacer(1);
    SetSizerAndFit(sizer);
}

vnHtmlWindowToolbar::~vnHtmlWindowToolbar() = default;

void vnHtmlWindowToolbar::btnBack(wxCommandEvent&)
{
    signalBack.emit();
}

void vnHtmlWindowToolbar::btnForward(wxCommandEvent&)
{
    signalForward.emit();
}

void vnHtmlWindowToolbar::btnReload(wxCommandEvent&)
{
    signalReload.emit();
}

void vnHtmlWindowToolbar::btnHome(wxCommandEvent&)
{
    signalHome.emit();
}

// ---- Page ----

int vnHtmlWindowFull::sm_disabledReason = 0;
// Stays empty until init finds the community setting on.
wxString vnHtmlWindowFull::sm_backend;

vnHtmlWindowFull::vnHtmlWindowFull(wxWindow* parent, wxWindowID id, const wxString& url)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel")
    , m_home(url)
{
    // On this path m_webView stays null for the life of the page, which is why the methods that
    // use the view test it first. m_home is already set and can still be read.
    if (sm_disabledReason != 0)
    {
        buildNotice();
        return;
    }

    logMessage(kComponent, logId() + " New WebView: " + cutForLog(url));
    // Lives until the constructor returns, so creating the view, adding the script and starting
    // the first load all count as making. The early return below ends the count too.
    const MakingScope making;
    const WebViewFactory& factory = webViewFactory();
    m_webView = factory ? factory(sm_backend) : wxWebView::New(sm_backend);
    if (!m_webView)
    {
        // Set before buildNotice, which picks its text by this value. Being static, it also makes
        // later pages go straight to the notice without another attempt.
        sm_disabledReason = 3;
        buildNotice();
        return;
    }

    // Bound before the view exists: the engine decides on the first navigation while
    // the view is being made.
    m_webView->Bind(wxEVT_WEBVIEW_NAVIGATING, &vnHtmlWindowFull::webNavigating, this);
    m_webView->Bind(wxEVT_WEBVIEW_LOADED, &vnHtmlWindowFull::webLoaded, this);
    m_webView->Bind(wxEVT_WEBVIEW_NEWWINDOW, &vnHtmlWindowFull::webCreateBrowser, this);
    m_webView->Bind(wxEVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED, &vnHtmlWindowFull::webScriptMessage, this);

    // The script bridge reaches only documents begun after it was added: the address is
    // loaded once it is in place.
    m_webView->Create(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, "wxWebView");
    m_webView->EnableContextMenu(false);
    m_webView->EnableHistory(true);
    // The script replaces window.open with a post to this handler, so it is added only when the
    // handler was registered; otherwise the post would have no receiver. The handler's name is
    // also written out inside the script text, so the two must be changed together.
    if (m_webView->AddScriptMessageHandler(kNewWindowHandler))
        m_webView->AddUserScript(kNewWindowScript);
    m_webView->LoadURL(url);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_webView, 1, wxEXPAND, 0);
    SetSizerAndFit(sizer);
}

vnHtmlWindowFull::~vnHtmlWindowFull() = default;

bool vnHtmlWindowFull::isBeingMade()
{
    return g_making > 0;
}

// Tells several pages apart in the log by the low 32 bits of the object's address: a page at
// 0x7F12A4B0C0D0 logs as [A4B0C0D0].
wxString vnHtmlWindowFull::logId() const
{
    return wxString::Format("[%08X]", static_cast<unsigned>(reinterpret_cast<uintptr_t>(this) & 0xFFFFFFFFu));
}

// Fills the panel with the explanation for sm_disabledReason, which must be set before the call. A
// value other than 1 or 3 leaves the explanation blank. The two links take different routes: the
// action link comes back through onNonStandardClick, while a web download address is opened by the
// notice panel itself.
void vnHtmlWindowFull::buildNotice()
{
    logMessage("vnHtmlWindowFull", wxString::Format("Disabled Reason: %i", sm_disabledReason));
    wxString reason;
    if (sm_disabledReason == 1)
    {
        reason = "Community has been manually disabled in your configuration.<br><br>"
                 "<a href='action:enable_community'>Click here to re-enable Community</a>";
    }
    else if (sm_disabledReason == 3)
    {
        // The option replaces the built-in download address when it is configured.
        const wxString download =
            Options::getString("General", "WebEngineDownloadUrl", kDefaultEngineDownloadUrl);
        reason = "Please <a href='" + download +
                 "'>install the WebKitGTK package (libwebkit2gtk-4.0-37)</a> to use the Community features.";
    }

    m_notice = new vnHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO,
                                "vnHtmlWindow");
    wxString page = kNoticeTemplate;
    page.Replace("{reason}", reason);
    // The template holds no "<html", so setPage wraps it in the program's page colours.
    m_notice->setPage(page, 0);
    m_slots.addSlot(m_notice->signalLinkClicked.connect(new Slot_1_MemFunc<vnHtmlWindowFull, const wxString&>(
        &m_notice->signalLinkClicked, this, &vnHtmlWindowFull::onNonStandardClick)));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_notice, 1, wxEXPAND | wxALL, 5);
    SetSizerAndFit(sizer);
}

// Acts on the one action the notice offers and ignores other targets.
void vnHtmlWindowFull::onNonStandardClick(const wxString& target)
{
    if (!target.StartsWith("action:") || target != "action:enable_community")
        return;
    // Changes the setting only. sm_disabledReason keeps its value for this run, so no view appears
    // here and the new text asks for a restart.
    ApplicationOptions::enableCommunity(true);
    m_notice->setPage("<br><br><br><br><br><br><br><br><center>Community enabled.<br><br>"
                      "Restart Velvane to view Community features.");
}

void vnHtmlWindowFull::loadURL(const wxString& url)
{
    // Runs before the view test, so a disabled page records its home address too. With an empty
    // home, loading "a" and then "b" leaves "a" as the address that home() returns to.
    if (m_home.empty())
        m_home = url;
    if (!m_webView)
        return;
    logMessage(kComponent, logId() + " Load URL   : " + cutForLog(url));
    m_webView->LoadURL(url);
}

void vnHtmlWindowFull::setToolbar(vnHtmlWindowToolbar* toolbar)
{
    m_toolbar = toolbar;
    if (!toolbar)
    {
        // The notice link's connection sits in the same container as the toolbar's, so it goes as
        // well.
        m_slots.disconnectAll();
        return;
    }
    // These connections do nothing harmful on a page without a view: home, back, forward and
    // reload then only write their log line.
    m_slots.addSlot(toolbar->signalHome.connect(
        new Slot_0_MemFunc<vnHtmlWindowFull>(&toolbar->signalHome, this, &vnHtmlWindowFull::home)));
    m_slots.addSlot(toolbar->signalBack.connect(
        new Slot_0_MemFunc<vnHtmlWindowFull>(&toolbar->signalBack, this, &vnHtmlWindowFull::back)));
    m_slots.addSlot(toolbar->signalForward.connect(
        new Slot_0_MemFunc<vnHtmlWindowFull>(&toolbar->signalForward, this, &vnHtmlWindowFull::forward)));
    m_slots.addSlot(toolbar->signalReload.connect(
        new Slot_0_MemFunc<vnHtmlWindowFull>(&toolbar->signalReload, this, &vnHtmlWindowFull::reload)));
}

void vnHtmlWindowFull::home()
{
    logMessage(kComponent, "Clicked: Home");
    // Goes through loadURL, so the load is logged and the missing view is handled there.
    loadURL(m_home);
}

void vnHtmlWindowFull::back()
{
    logMessage(kComponent, "Clicked: Back");
    // The click is logged even when there is no earlier page to go to.
    if (m_webView && m_webView->CanGoBack())
        m_webView->GoBack();
}

void vnHtmlWindowFull::forward()
{
    logMessage(kComponent, "Clicked: Forward");
    if (m_webView && m_webView->CanGoForward())
        m_webView->GoForward();
}

void vnHtmlWindowFull::reload()
{
    logMessage(kComponent, "Clicked: Reload");
    if (m_webView)
        m_webView->Reload(wxWEBVIEW_RELOAD_DEFAULT);
}

// Must run before the first page is made, because the constructor reads both statics. With the
// setting off, sm_backend stays empty, which does not matter since no view is requested while the
// reason is not 0.
bool vnHtmlWindowFull::init()
{
    if (ApplicationOptions::enableCommunity())
        sm_backend = wxWebViewBackendDefault;
    else
        sm_disabledReason = 1;
    // A disabled community is a normal state and not a failed start, so the result is true either
    // way.
    return true;
}

void vnHtmlWindowFull::shutdown()
{
}

vnHtmlWindowFull::WebViewFactory vnHtmlWindowFull::setWebViewFactory(WebViewFactory factory)
{
    // The parameter leaves the swap holding the previous factory, ready to be returned and
    // installed again later.
    std::swap(factory, webViewFactory());
    return factory;
}

wxString vnHtmlWindowFull::cutForLog(const wxString& url)
{
    const wxURI uri(url);
    const wxString host = uri.GetServer().Lower();
    const wxString domain = Options::getString("General", "CommunityDomain", kDefaultCommunityDomain).Lower();
    // The empty test is needed because each host ends with an empty string; a blank option
    // therefore turns the shortening off.
    if (domain.empty() || !host.EndsWith(domain) || !uri.GetPath().StartsWith("/community/login/"))
        return url;
    const int at = url.Find("login/");
    return at == wxNOT_FOUND ? url : url.Left(at + 6);
}

void vnHtmlWindowFull::webNavigating(wxWebViewEvent& event)
{
    // Events without an address are left out of the log. The navigation is not vetoed, so it goes
    // ahead in either case.
    if (!event.GetURL().empty())
        logMessage(kComponent, logId() + " Navigating : " + cutForLog(event.GetURL()));
}

void vnHtmlWindowFull::webLoaded(wxWebViewEvent& event)
{
    if (!event.GetURL().empty())
        logMessage(kComponent, logId() + " Loaded Page: " + cutForLog(event.GetURL()));
}

// Serves requests that reach the toolkit as a new-window event instead of through the page's
// script.
void vnHtmlWindowFull::webCreateBrowser(wxWebViewEvent& event)
{
    openInBrowser(event.GetURL());
    event.Veto();
}

void vnHtmlWindowFull::webScriptMessage(wxWebViewEvent& event)
{
    // The bridge is the page's only message handler (the toolkit does not name it in the
    // event on every engine).
    openInBrowser(event.GetString());
}

// Common end of both new-window routes. The shortened address is used only for logging; the
// launcher receives the full one. The request is logged before the scheme test, so refused
// addresses leave a trace too.
void vnHtmlWindowFull::openInBrowser(const wxString& url)
{
    const wxString logged = cutForLog(url);
    logMessage(kComponent, "Creating New Browser: " + logged);
    // Page content decides the address: the desktop's opener must never be handed a
    // file or another program's scheme from it.
    if (!isWebAddress(url))
    {
        logMessage("vnHtmlWindow", "Not a web address, not opened: " + logged);
        return;
    }
    logMessage("vnHtmlWindow", "Launch Browser: " + logged);
    vnHtmlWindow::launchBrowser(url);
}
