#pragma once

#include "Gui/WindowDialog.h"

class vnHtmlWindowFull;

// A window of its own playing one of the maker's tutorial videos, named by its video id,
// in an embedded web view. Several may be open at once; each deletes itself when closed,
// and its page is blanked first so that the sound stops at once. While the web view is
// off for the run, videos open in the user's browser instead. GUI thread only.
class wfVideoPlayer : public WindowDialog
{
public:
    // Opens the video and returns at once.
    static void showVideo(wxWindow* parent, const wxString& videoId);
    // The address of the video's page: the video site (setting General/VideoSiteUrl) +
    // "/video_player.php?pid=10&vid=" + the id as given.
    static wxString videoAddress(const wxString& videoId);
    // Makes the player the one that the controls' help-video icons open (program start).
    static void install();

    wfVideoPlayer(wxWindow* parent, const wxString& videoId);
    ~wfVideoPlayer() override;

    void postProcess() override;

    // The page, or null when it could not be made.
    vnHtmlWindowFull* getPage() const { return m_webView; }

private:
    vnHtmlWindowFull* m_webView = nullptr;
};
