#include "Gui/wfVideoPlayer.h"

#include <exception>

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/webview.h>

#include "Core/CoreHooks.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnHtmlWindowFull.h"
#include "Gui/Controls/vnVideoPanel.h"

namespace
{
const char* const kComponent = "wfVideoPlayer";
const char* const kDefaultVideoSite = "https://www.velvane.com";
}

wxString wfVideoPlayer::videoAddress(const wxString& videoId)
{
    return Options::getString("General", "VideoSiteUrl", kDefaultVideoSite) + "/video_player.php?pid=10&vid=" +
           videoId;
}

void wfVideoPlayer::showVideo(wxWindow* parent, const wxString& videoId)
{
    if (vnHtmlWindowFull::sm_disabledReason != 0)
    {
        CoreHooks::openUrl(videoAddress(videoId));
        return;
    }
    new wfVideoPlayer(parent, videoId);
}

void wfVideoPlayer::install()
{
    vnVideoPanel::setVideoPlayer(&wfVideoPlayer::showVideo);
}

wfVideoPlayer::wfVideoPlayer(wxWindow* parent, const wxString& videoId)
    : WindowDialog(parent, "Velvane Video Player", true, true, true, true, false, true)
{
    const wxString address = videoAddress(videoId);
    logMessage(kComponent, "Loading URL: " + address);

    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    try
    {
        m_webView = new vnHtmlWindowFull(panel, wxID_ANY, address);
        sizer->Add(m_webView, 1, wxEXPAND | wxALL, 3);
    }
    catch (const std::exception&)
    {
        logMessage(kComponent, "Exception while loading video");
        m_webView = nullptr;
    }
    panel->SetSizer(sizer);

    SetMinSize(wxSize(640, 360));
    wxDialog::SetSize(640, 360);
    Centre(wxBOTH);
    Show();
    Raise();
}

wfVideoPlayer::~wfVideoPlayer() = default;

void wfVideoPlayer::postProcess()
{
    if (m_webView && m_webView->getWebView())
        m_webView->getWebView()->LoadURL("about:blank");
}
