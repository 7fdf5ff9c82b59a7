/*
 * Signs a user in through the browser with the OAuth code flow and then posts one WebM file with
 * its metadata to the video service. YouTubeThread::entry runs the two steps in order on one
 * client object, and the token that authenticate fills in is handed to uploadVideo. Both steps
 * report through updateProgress and leave their outcome in errorText and videoId. A cancel is a
 * flag polled between steps, so it takes effect at the next look and not in the middle of a call.
 */
#include "Gui/Replayer/Video/YouTube.h"

#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <nlohmann/json.hpp>

#include "Core/Buffer.h"
#include "Core/CoreHooks.h"
#include "Core/DateFunctions.h"
#include "Core/Log.h"
#include "Core/Profiler.h"
#include "Core/Settings/Options.h"
#include "Net/HttpConnection.h"
#include "Net/Request.h"
#include "Net/Url.h"
#include "Net/Cloud/WebServerThread.h"

namespace {
const char* const kComponent = "YouTube";

wxString setting(const char* key)
{
    return Options::getString("Video", key, wxString());
}

// The client secret is kept in the settings in the scrambled "^E:" form.
wxString clientSecret()
{
    const wxString stored = setting("ClientSecret");
    return stored.StartsWith("^E:") ? Options::decryptSetting(stored) : stored;
}

// Swaps angle brackets for square ones, one character for one, so the length limits applied
// afterwards count the same text.
wxString bracketed(const wxString& text)
{
    wxString out = text;
    out.Replace("<", "[");
    out.Replace(">", "]");
    return out;
}

// The dump supplies the surrounding quotes as well as the escapes, so callers must not add their
// own.
std::string quoted(const wxString& text)
{
    return nlohmann::json(text.utf8_string()).dump();
}
}  // namespace

YouTube::YouTube() = default;
YouTube::~YouTube() = default;

wxString YouTube::safeTitle(const wxString& text)
{
    wxString out = bracketed(text);
    if (out.length() > 100)
        out.Truncate(100);
    return out;
}

wxString YouTube::safeDescription(const wxString& text)
{
    wxString out = bracketed(text);
    if (out.length() > 5000)
        out.Truncate(5000);
    return out;
}

// Splits at commas, trims each piece and drops those of one character or none. The tags share a
// budget of 500 characters, in which each kept piece costs its length plus 3. For example "a, go,
// <x>" gives "go" and "[x]", and the budget used is 5 + 6 = 11.
Array<wxString> YouTube::keywordItems(const wxString& text)
{
    Array<wxString> items;
    size_t length = 0;
    const wxString all = bracketed(text);
    size_t start = 0;
    // The bound is inclusive so that the text after the last comma is handled too: there comma
    // becomes the length, start moves one past it and the loop ends. Empty text makes one pass and
    // yields nothing.
    while (start <= all.length()) {
        size_t comma = all.find(',', start);
        if (comma == wxString::npos)
            comma = all.length();
        wxString piece = all.Mid(start, comma - start);
        start = comma + 1;
        piece.Trim(true).Trim(false);
        if (piece.length() <= 1)
            continue;
        // Trimming again after each cut keeps a blank from being left at the end, so a long piece
        // can finish shorter than 30.
        while (piece.length() > 30) {
            piece.Truncate(piece.length() - 1);
            piece.Trim(true).Trim(false);
        }
        // A piece that does not fit is skipped without ending the loop, so a shorter one further
        // on can still be kept.
        if (piece.length() + length < 500) {
            items.add(piece);
            length += piece.length() + 3;  // its quotes and comma
        }
    }
    return items;
}

wxString YouTube::safeKeywords(const wxString& text)
{
    wxString out;
    const Array<wxString> items = keywordItems(text);
    for (int i = 0; i < items.getCount(); ++i)
        out += "\"" + items[i] + "\",";
    if (out.EndsWith(","))
        out.RemoveLast();
    return out;
}

std::string YouTube::metadata(const wxString& title, const wxString& description, const wxString& keywords,
                              bool isPrivate)
{
    // Written member by member to keep the order and the blank after each colon; every
    // text goes through the JSON writer, so quotes and controls cannot change the object.
    std::string tags;
    const Array<wxString> items = keywordItems(keywords);
    for (int i = 0; i < items.getCount(); ++i)
        tags += (i ? "," : "") + quoted(items[i]);
    return "{\"snippet\": {\"title\": " + quoted(safeTitle(title)) + ",\"description\": " +
           quoted(safeDescription(description)) + ",\"tags\": [" + tags + "],\"categoryId\": 20},\"status\": " +
           "{\"privacyStatus\": \"" + (isPrivate ? "private" : "public") +
           "\",\"embeddable\": true,\"license\": \"youtube\"}}";
}

wxString YouTube::getVideoLink() const
{
    if (videoId.empty())
        return wxString();
    return "http://" + setting("WatchHost") + "/watch?v=" + videoId;
}

void YouTube::updateProgress(const wxString& text)
{
    // Stays at 0 until a token and a total are known, which also avoids dividing by zero; the cast
    // keeps the division from being an integer one.
    const double fraction =
        accessToken.empty() || totalBytes == 0 ? 0.0 : static_cast<double>(sentBytes) / totalBytes;
    progress.emit(fraction, text);
}

// Clears the results of an earlier run and the cancel flag, then waits for the redirect server to
// end the sign-in. uploadVideo clears neither videoId nor the flag, so this has to run before each
// upload; a cancel raised during sign-in thus still stops the upload.
bool YouTube::authenticate(wxString& token)
{
    errorText.clear();
    videoId.clear();
    cancelRequested = false;
    // The browser is sent only once the redirect server listens; a port that another
    // program holds is replaced by another one.
    int port = 0;
    SmartPointer<ThreadInterface> task;
    for (int attempt = 0; attempt < 5; ++attempt) {
        port = 57179 + vnxRandom32UpTo(1000);
        task = SmartPointer<ThreadInterface>(
            new WebServerThread("http://127.0.0.1", port, setting("ClientId"), clientSecret()));
        ThreadPool::sm_inst.start(task);
        // Zero means the server has not reported yet. 1 ends the attempts, and another value leads
        // to a new port, up to five in all.
        while (WebServerThread::m_listening == 0 && !cancelRequested)
            wxMilliSleep(5);
        if (WebServerThread::m_listening == 1 || cancelRequested)
            break;
    }
    if (WebServerThread::m_listening != 1) {
        task->stop();
        errorText = "Authenication Error";
        return false;
    }
    updateProgress("Waiting for authentication in browser");

    // The redirect must name the very port the server listens on, so it is built only after the
    // loop has settled on one.
    const wxString redirect = Url::encodeResourceExt(wxString::Format("%s:%d", "http://127.0.0.1", port) + "/");
    wxString scope = setting("UploadScope");
    scope.Replace(":", "%3A");
    scope.Replace("/", "%2F");
    const wxString url = setting("AuthServer") + "/o/oauth2/v2/auth?response_type=code&scope=" + scope +
                         "&redirect_uri=" + redirect + "&client_id=" + setting("ClientId") +
                         "&state=" + WebServerThread::state() + "&code_challenge=" + WebServerThread::codeChallenge() +
                         "&code_challenge_method=S256";
    CoreHooks::openUrl(url);

    // No time limit: the user may take as long as they like; a cancel ends the wait.
    for (;;) {
        if (cancelRequested) {
            task->stop();
            break;
        }
        if (WebServerThread::m_finished) {
            updateProgress("Authenticated.");
            break;
        }
        wxMilliSleep(static_cast<unsigned long>(pollMs));
    }
    token = WebServerThread::accessToken();
    if (token.empty())
        errorText = "Authenication Error";
    // A token alone is not enough: an error reported by the server also fails the sign-in.
    return WebServerThread::errorText().empty() && !token.empty();
}

// Reads the whole file into memory, builds a two-part request, sends it as header, blocks and
// footer, and takes the video id from the reply. It returns true only if an id is known at the
// end.
bool YouTube::uploadVideo(const wxString& path, const wxString& title, const wxString& description,
                          const wxString& keywords, bool isPrivate, const wxString& token)
{
    accessToken = token;
    const std::string meta = metadata(title, description, keywords, isPrivate);

    wxFFile file;
    {
        wxLogNull quiet;
        if (!file.Open(path, "rb")) {
            errorText = "Unable to Read Video File";
            return false;
        }
    }
    const wxFileOffset length = file.Length();
    if (length < 0) {
        errorText = "Unable to Read Video File";
        return false;
    }
    // The limit is 2147483647 - 1048576 = 2146435071 bytes, which leaves 1 MiB of the int range
    // for the headers and metadata around the video.
    if (length >= kLargestUpload) {
        // The request's sizes are 32-bit: a file of 2 GiB or more cannot be described.
        errorText = "The video file is too large to upload (2 GiB or more)";
        return false;
    }
    Buffer video(static_cast<int>(length));
    // An empty file skips the read and passes; a short read counts as a failure.
    if (length > 0 && file.Read(video.getData(), static_cast<size_t>(length)) != static_cast<size_t>(length)) {
        errorText = "Unable to Read Video File";
        return false;
    }
    file.Close();

    Request request;
    request.setMethod("POST");
    request.accessHeaders().addField("access_token", token);
    request.accessHeaders().addField("part", "snippet,status");
    request.accessHeaders().addField("Slug", path);
    request.beginContent("multipart/related");
    request.addContentHeader("Content-Type", "application/json; charset=UTF-8");
    // The metadata goes in as the first part and the video as the second, each part's headers
    // being added before its data.
    request.addContentData(Buffer(static_cast<int>(meta.size()), meta.data()));
    request.addContentHeader("Content-Type", "video/webm");
    request.addContentHeader("Content-Transfer-Encoding", "binary");
    request.addContentData(video);
    request.endContent();
    request.accessHeaders().addField("Connection", "close");

    sentBytes = 0;
    // Taken once the content is complete, as it is the divisor for the progress fraction.
    totalBytes = request.getSize();
    if (cancelRequested) {
        errorText = "Canceled";
        return false;
    }
    updateProgress("Connecting");
    HttpConnection connection;
    connection.timeout = 15000;
    if (!connection.connect(setting("UploadServer"))) {
        errorText = "Unable to Connect";
        return false;
    }
    if (cancelRequested) {
        errorText = "Canceled";
        return false;
    }
    const double start = Profiler::tick();
    updateProgress("Uploading");
    sentBytes += connection.postRequestHeader(
        "/upload/youtube/v3/videos?access_token=" + token + "&part=snippet,status", request);
    if (cancelRequested) {
        errorText = "Canceled";
        return false;
    }
    while (!connection.finished) {
        const int sent = connection.postRequestBlock(request);
        updateProgress("Uploading");
        sentBytes += sent;
        if (cancelRequested) {
            errorText = "Canceled";
            return false;
        }
    }
    updateProgress("Uploading");
    sentBytes += connection.postRequestFooter(request);
    if (cancelRequested) {
        errorText = "Canceled";
        return false;
    }
    // From here on cancel is no longer looked at, since the whole request has gone out and the
    // reply decides the result.
    const Buffer reply = connection.postRequestResponse(request);
    updateProgress("Complete");
    const double elapsed = Profiler::tick() - start;
    logMessage(kComponent, wxString::Format("%d bytes in %s (%.2f KB/s)", sentBytes, Profiler::format(elapsed),
                                            elapsed > 0 ? sentBytes / 1024.0 / elapsed : 0.0));
    if (reply.getSize() > 0) {
        const wxString text =
            wxString::FromUTF8(reinterpret_cast<const char*>(reply.getData()), static_cast<size_t>(reply.getSize()));
        // Takes the first match, with exactly one blank after the colon. In {"id": "abc123","x":
        // 1} the marker is found at 1 and is 7 long, so the rest starts at abc123 and the closing
        // quote with its comma is found at 6. An id not followed by a comma is not picked up.
        const wxString marker = "\"id\": \"";
        const int at = text.Find(marker);
        if (at != wxNOT_FOUND) {
            const wxString rest = text.Mid(static_cast<size_t>(at) + marker.length());
            const int end = rest.Find("\",");
            if (end != wxNOT_FOUND)
                videoId = rest.Left(static_cast<size_t>(end));
        }
    }
    if (videoId.empty()) {
        errorText = connection.errorText.empty() ? wxString("Invalid Server Response") : connection.errorText;
        return false;
    }
    return true;
}

YouTubeThread::YouTubeThread(std::shared_ptr<YouTube> client, const wxString&, const wxString&)
    : youTube(std::move(client))
{
}

YouTubeThread::~YouTubeThread() = default;

// The public fields must be filled in before the thread starts, as the constructor takes only the
// client. completed is emitted after success, failure and cancel alike, so a receiver has to look
// at the client's videoId and errorText to tell them apart.
void YouTubeThread::entry()
{
    _vnThreadInitialize("YouTubeThread");
    wxString token;
    if (youTube->authenticate(token))
        youTube->uploadVideo(path, title, description, keywords, isPrivate, token);
    completed.emit();
    _vnThreadShutdown("YouTubeThread");
}
