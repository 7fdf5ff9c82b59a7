#include "Gui/WindowDialogNewFeatures.h"

#include <functional>
#include <thread>

#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/webview.h>

#include "Core/GuiThreadExecutor.h"
#include "Core/Log.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnHtmlWindowFull.h"
#include "Net/HttpConnection.h"

namespace
{
const char* const kDefaultAddress = "https://www.velvane.com/newfeatures/vn4/";
constexpr int kDefaultWidth = 760;
constexpr int kDefaultVersion = 41814;

const char* const kComponent = "NewFeatures";
// The address our own page of an unreachable page loads at.
const char* const kUnreachableAddress = "about:blank";
// How long the start waits for the page's server to take a connection.
constexpr unsigned kProbeWaitMs = 5000;

wxString sizeKey(int version)
{
    return wxString::Format("DialogNewFeatures.%d", version);
}

// Hands the probe's answer to the GUI thread.
class ProbeAnswer : public GuiThreadExecutor
{
public:
    explicit ProbeAnswer(std::function<void()> show)
        : m_show(std::move(show))
    {
    }
    void execute() override { m_show(); }

private:
    std::function<void()> m_show;
};
}

const char* const WindowDialogNewFeatures::unreachablePage =
    "<html><body style=\"font-family: sans-serif; margin: 2em;\"><h2>New Features</h2>"
    "<p>The New Features page could not be reached. Please check your network connection and try again later "
    "(Help &gt; New Features).</p></body></html>";

bool WindowDialogNewFeatures::reachable(const wxString& address, wxString& reason)
{
    if (address.Lower().StartsWith("file://"))
    {
        if (wxFileExists(address.Mid(7)))
            return true;
        reason = "no such file: " + address.Mid(7);
        return false;
    }
    HttpConnection connection;
    connection.timeout = kProbeWaitMs;
    if (connection.connect(address))
        return true;
    reason = "no connection to " + address;
    return false;
}

WindowDialogNewFeatures::Description WindowDialogNewFeatures::description()
{
    Description d;
    d.address = Options::getString("General", "NewFeaturesUrl", kDefaultAddress);
    d.width = Options::getInteger("General", "NewFeaturesWidth", kDefaultWidth);
    d.version = Options::getInteger("General", "NewFeaturesVersion", kDefaultVersion);
    return d;
}

void WindowDialogNewFeatures::run(const Description& d)
{
    auto* dialog = new WindowDialogNewFeatures(d.address, d.width, d.version);
    dialog->ShowModal();
    dialog->Destroy();
}

void WindowDialogNewFeatures::display()
{
    run(description());
}

void WindowDialogNewFeatures::displayIfNew()
{
    const Description d = description();
    if (d.version == 0 || d.width == 0 || d.address.empty())
        return;
    const wxString key = wxString::Format("%d", d.version);
    if (GuiOptions::getBoolean("NewFeaturesShown", key, false))
        return;
    std::thread([d] {
        wxString reason;
        const bool reached = reachable(d.address, reason);
        (new ProbeAnswer([d, reached, reason] { showIfReachable(d, reached, reason); }))->ready();
    }).detach();
}

void WindowDialogNewFeatures::showIfReachable(const Description& d, bool reached, const wxString& reason)
{
    if (!reached)
    {
        logMessage(kComponent, "Page not reachable (" + reason + "): shown at a later start");
        return;
    }
    const wxString key = wxString::Format("%d", d.version);
    if (GuiOptions::getBoolean("NewFeaturesShown", key, false))
        return;
    // Written first: a crash while the page shows must not bring it back at every start.
    GuiOptions::setBoolean("NewFeaturesShown", key, true);
    run(d);
}

WindowDialogNewFeatures::WindowDialogNewFeatures(const wxString& address, int width, int version)
    : WindowDialog(nullptr, "New Features", true, false, false, true, false, false)
    , m_version(version)
{
    m_page = new vnHtmlWindowFull(this, wxID_ANY, address);
    m_page->SetMinSize(wxSize(width + 30, 400));
    if (wxWebView* view = m_page->getWebView())
    {
        view->Bind(wxEVT_WEBVIEW_ERROR, &WindowDialogNewFeatures::webError, this);
        view->Bind(wxEVT_WEBVIEW_LOADED, &WindowDialogNewFeatures::webLoaded, this);
    }

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_page, 1, wxEXPAND | wxALL, 3);
    sizer->AddSpacer(5);
    sizer->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0, wxEXPAND, 0);
    sizer->AddSpacer(10);
    sizer->Add(new wxButton(this, wxID_OK, "&Close"), 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 10);
    SetSizerAndFit(sizer);
    m_fittedWidth = GetSize().GetWidth();

    GuiOptions::applyWindowSize(sizeKey(version), this);
    SetMaxSize(wxSize(m_fittedWidth, wxDefaultCoord));
    // A size stored by an older layout may be wider than the page needs now.
    if (GetSize().GetWidth() > m_fittedWidth)
        SetSize(m_fittedWidth, GetSize().GetHeight());
    CentreOnScreen(wxBOTH);
}

WindowDialogNewFeatures::~WindowDialogNewFeatures() = default;

void WindowDialogNewFeatures::webError(wxWebViewEvent& event)
{
    // A navigation given up for the next one is no failure; our own page loads once.
    if (event.GetInt() == wxWEBVIEW_NAV_ERR_USER_CANCELLED || m_unreachable)
        return;
    logMessage(kComponent, "Page could not be reached: " + event.GetURL() + ": " + event.GetString());
    m_unreachable = true;
    showUnreachablePage();
}

void WindowDialogNewFeatures::webLoaded(wxWebViewEvent& event)
{
    event.Skip();
    // The engine puts its own error page up after reporting the failure: ours goes over
    // it again (ours loads at its own address, which ends this).
    if (m_unreachable && event.GetURL() != kUnreachableAddress)
        showUnreachablePage();
}

void WindowDialogNewFeatures::showUnreachablePage()
{
    // Never from inside the engine's own report.
    CallAfter([this] {
        if (wxWebView* view = m_page->getWebView())
            view->SetPage(unreachablePage, kUnreachableAddress);
    });
}

void WindowDialogNewFeatures::postProcess()
{
    GuiOptions::saveWindowSize(sizeKey(m_version), this);
}
