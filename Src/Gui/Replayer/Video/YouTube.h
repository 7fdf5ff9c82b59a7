#pragma once
// The upload client of the video export: signs the user in to the video service with the
// OAuth 2.0 authorisation-code flow with PKCE (the browser and the loopback redirect
// server), then uploads one WebM file with its title, description, tags and privacy as
// one multipart/related POST, streamed in blocks with progress reports.
//
// The service's addresses and the program's client registration are settings of the
// group "Video": AuthServer, UploadServer (base URLs), WatchHost, UploadScope, ClientId
// and ClientSecret; the token server is OAuth/TokenServer.

#include <atomic>
#include <memory>

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Core/ThreadPool.h"

class YouTube
{
public:
    YouTube();
    ~YouTube();

    bool authenticate(wxString& token);
    bool uploadVideo(const wxString& path, const wxString& title, const wxString& description,
                     const wxString& keywords, bool isPrivate, const wxString& token);
    void updateProgress(const wxString& text);
    static wxString safeTitle(const wxString& text);
    static wxString safeDescription(const wxString& text);
    static wxString safeKeywords(const wxString& text);
    // The kept keywords, in order, before they are quoted.
    static Array<wxString> keywordItems(const wxString& text);
    // The metadata object of an upload, one line, every text escaped as JSON.
    static std::string metadata(const wxString& title, const wxString& description, const wxString& keywords,
                                bool isPrivate);
    wxString getVideoLink() const;

    // The largest file that can be sent: the request's sizes are 32-bit.
    static constexpr int64_t kLargestUpload = 0x7FFFFFFF - 0x100000;

    wxString errorText;
    int totalBytes = 0;
    int sentBytes = 0;
    std::atomic<bool> cancelRequested{false};
    wxString accessToken;
    wxString videoId;
    Signal_2<double, const wxString&> progress;
    // How long the sign-in wait sleeps between looks (100 ms).
    int pollMs = 100;
};

// One upload on the pool: sign-in, then the upload. The client is shared so that it
// outlives a dialog closed during the upload.
class YouTubeThread : public ThreadInterface
{
public:
    YouTubeThread(std::shared_ptr<YouTube> client, const wxString& unused1, const wxString& unused2);
    ~YouTubeThread() override;
    void entry() override;

    std::shared_ptr<YouTube> youTube;
    wxString path;
    wxString title;
    wxString description;
    wxString keywords;
    bool isPrivate = false;
    Signal_0 completed;
};
