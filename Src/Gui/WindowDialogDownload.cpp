/*
 * Downloads a list of URLs into files, one after another, while a dialog shows the progress. A
 * timer on the GUI thread drives it: a tick starts a Worker thread for the next URL, later ticks
 * copy its counters into the status text, and once the thread has ended a tick collects its errors
 * and deletes it. The two threads share the byte counts and the cancel flag under progressLock;
 * the worker's result fields are read after it has been joined. Data goes to a ".part" file that
 * is renamed to the target when complete. When the list is done or cancelled, finish stops the
 * timer, and a stopped timer is what the other methods take as the sign that the work is over.
 */
#include "Gui/WindowDialogDownload.h"

#include <exception>

#include <wx/button.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "Core/DateFunctions.h"
#include "Core/Exception.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/SmartPointer.h"
#include "Net/HttpConnection.h"
#include "Net/Request.h"
#include "Net/Response.h"
#include "Net/SslSocket.h"
#include "Net/Url.h"

wxBEGIN_EVENT_TABLE(WindowDialogDownload, WindowDialog)
    EVT_BUTTON(WindowDialogDownload::cancelId, WindowDialogDownload::btnCancel)
    EVT_TIMER(wxID_ANY, WindowDialogDownload::tmrRefresh)
wxEND_EVENT_TABLE()

int WindowDialogDownload::refreshInterval = 500;

namespace
{
const char* const kWorker = "WindowDialogDownload::Worker";
const char* const kErrors = "WindowDialogDownload (Error)";
// Applies separately to the connect, to the wait for the first byte of the reply and to the reads,
// so one attempt can last longer than 30 seconds in total.
constexpr unsigned kWaitMs = 30000;

// Thrown from the body sink when the dialog asked the worker to stop.
struct DownloadCancelled
{
};

int message(const wxString& text, const wxString& caption, int style, const wxWindow* parent)
{
    return wxMessageBoxVN3(text, caption, style, parent, false, 4, 0, "&OK", "&Cancel", "&Yes", "&No");
}

bool isRedirect(int code)
{
    // Other 3xx codes, such as 304, are not followed; attempt reports them as a server error.
    return code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
}

// A Location may be absolute or relative to the server ("/path").
wxString redirectTarget(const Url& from, const wxString& location)
{
    if (!location.StartsWith("/") || location.StartsWith("//"))
        return location;
    // Rebuilds the address from the server that sent the redirect. For "/b.zip" from port 8080 the
    // result keeps scheme and host and has ":8080" before the path; for the scheme's default port
    // nothing is added.
    wxString address = from.getScheme() + "://" + from.getHostName();
    if (from.getPort() != Url::getDefaultPort(from.getScheme()))
        address += wxString::Format(":%u", from.getPort());
    return address + location;
}
}

// A joinable thread does not delete itself: the dialog has to Wait for it and then delete it, as
// tmrRefresh and the destructor do.
WindowDialogDownload::Worker::Worker(WindowDialogDownload* owner, const wxString& url, const wxString& target)
    : wxThread(wxTHREAD_JOINABLE)
    , owner(owner)
    , url(url)
    , target(target)
{
}

bool WindowDialogDownload::Worker::isCancelRequested()
{
    // The flag is written by the GUI thread, so it is read under the same lock.
    wxMutexLocker lock(progressLock);
    return cancelRequested;
}

wxThread::ExitCode WindowDialogDownload::Worker::Entry()
{
    _vnThreadInitialize(kWorker);
    try
    {
        for (int redirects = 0;; ++redirects)
        {
            const Outcome outcome = attempt();
            // A cancel counts as success here so that tmrRefresh adds no "Unable to download" line
            // for something the user asked for.
            if (outcome == Complete || outcome == Cancelled)
                succeeded = true;
            if (outcome != Redirected)
                break;
            // The counter holds the redirects already followed, so there are at most maxRedirects
            // + 1 attempts. With a limit of 5, the sixth redirect in a row ends the download.
            if (redirects >= maxRedirects)
            {
                errorText = "Too many redirects";
                logMessage(kWorker, "(Error) " + errorText);
                break;
            }
            logMessage(kWorker, "Starting over...");
        }
    }
    catch (const std::exception& e)
    {
        // Exceptions are turned into errorText here, inside the thread, so the dialog can show
        // them and the cleanup and _vnThreadShutdown below still run.
        errorText = wxString::FromUTF8(e.what());
        logMessage(kErrors, "Exception: " + errorText);
    }
    catch (...)
    {
        errorText = "Unknown exception caught.";
        logMessage(kErrors, errorText);
    }
    if (!succeeded)
    {
        // The part file may not exist, for instance after a failed connect; this keeps the toolkit
        // from logging that as an error.
        wxLogNull quiet;
        wxRemoveFile(target + ".part");
    }
    _vnThreadShutdown(kWorker);
    return nullptr;
}

// Makes one request for the current url. Redirected means that url has been replaced and Entry
// should call again. The byte counters need no reset between attempts, because the body of a
// redirect is not counted.
WindowDialogDownload::Worker::Outcome WindowDialogDownload::Worker::attempt()
{
    if (isCancelRequested())
        return Cancelled;
    logMessage(kWorker, "Creating socket...");
    Url address(url);
    const bool https = address.getScheme().Lower().StartsWith("https");
    // Port 0 stands for a URL that names no port.
    if (address.getPort() == 0)
        address.setPort(https ? 443u : 80u);
    SmartPointer<TcpSocket> socket(https ? new SslSocket : new TcpSocket);

    logMessage(kWorker, "Socket connect...");
    wxString failure;
    try
    {
        // connect can report failure by returning false or by throwing; both end up in failure.
        // The socket test below also catches a failure that came without a text.
        if (!socket->connect(address.getHostName(), address.getPort(), kWaitMs))
            failure = socket->lastError;
    }
    catch (const std::exception& e)
    {
        failure = wxString::FromUTF8(e.what());
    }
    if (!failure.empty() || socket->getSocket() == -1)
    {
        logMessage(kWorker, "(Error) Connect Failed: " + failure);
        return Failed;
    }

    logMessage(kWorker, "Sending request...");
    Request request;
    request.accessHeaders().addField(FIELD_REFERER, "Velvane Application");
    request.accessHeaders().addField(FIELD_USER_AGENT, HttpConnection::userAgent);
    request.write(socket.get(), address, false);
    // Waits for the first byte, so that a silent server gets its own message before a part file is
    // created.
    if (!socketCanRead(socket.get(), kWaitMs))
    {
        errorText = "Server is not responding";
        return Failed;
    }

    logMessage(kWorker, "Reading response...");
    const wxString part = target + ".part";
    const wxString folder = wxFileName(part).GetPath();
    if (!folder.empty() && !wxDirExists(folder))
        vnMkPath(folder);
    wxFFile file;
    {
        wxLogNull quiet;
        file.Open(part, "wb");
    }
    if (!file.IsOpened())
    {
        errorText = "Unable to open: " + part;
        logMessage(kWorker, "(Error) " + errorText);
        return Failed;
    }

    // The body streams into the part file block by block; only a 2xx reply's body is
    // the file, so a redirect's or an error page's never reaches the target.
    Response response;
    response.readTimeoutMs = static_cast<int>(kWaitMs);
    int reads = 0;
    bool writeFailed = false;
    bool headerSeen = false;
    const int started = vnxGetTime();
    // Called by response.read for blocks of the body, on the worker thread. It relies on the
    // status and headers being parsed by then, since it tests the code and reads Content-Length.
    response.setContentSink([&](const unsigned char* data, int size) {
        if (!response.responseCodeMatches(Response::ANY_2XX))
            return;
        if (!headerSeen)
        {
            headerSeen = true;
            // Stays 0 when the server sends no usable length. 0 means unknown: the dialog then
            // shows no progress figures and the size check after the read is skipped.
            long long length = 0;
            response.accessHeaders().getField(FIELD_CONTENT_LENGTH).ToLongLong(&length);
            // This lock must end with its block, because the same mutex is taken again further
            // down.
            wxMutexLocker lock(progressLock);
            contentLength = length;
        }
        ++reads;
        // Written before the lock is taken, so a slow disk does not hold up the GUI thread's
        // reading of the counters.
        if (file.Write(data, static_cast<size_t>(size)) != static_cast<size_t>(size))
            writeFailed = true;
        wxMutexLocker lock(progressLock);
        received += size;
        // Throwing is how the sink breaks off response.read. A failed write uses the same
        // exception, and the handler tells the two apart by writeFailed.
        if (cancelRequested || writeFailed)
            throw DownloadCancelled();
    });
    try
    {
        response.read(socket.get());
    }
    catch (const DownloadCancelled&)
    {
        // Closed before the removal, since Windows does not delete a file that is open in this
        // way.
        file.Close();
        wxLogNull quiet;
        wxRemoveFile(part);
        if (writeFailed)
        {
            errorText = "Unable to write: " + part;
            logMessage(kWorker, "(Error) " + errorText);
            return Failed;
        }
        return Cancelled;
    }
    catch (...)
    {
        // Closes the file so that Entry, which receives the exception next, can remove it.
        file.Close();
        throw;
    }

    const int code = response.getResponseCode();
    if (isRedirect(code))
    {
        file.Close();
        const wxString location =
            Url::decodeResource(response.accessHeaders().getField(FIELD_LOCATION).Trim(true).Trim(false));
        if (location.empty())
        {
            logMessage(kWorker, wxString::Format("Invalid Redirect: %d %s", code, response.getResponseMessage()));
            errorText = "Invalid Redirect";
            return Failed;
        }
        const wxString next = redirectTarget(address, location);
        // A redirect must not strip the certificate check off a secure download.
        if (https && !next.Lower().StartsWith("https://"))
        {
            errorText = "Refused redirect from https to: " + next;
            logMessage(kWorker, "(Error) " + errorText);
            return Failed;
        }
        url = next;
        return Redirected;
    }
    if (!response.responseCodeMatches(Response::ANY_2XX))
    {
        file.Close();
        errorText = wxString::Format("Server responded with: %d %s", code, response.getResponseMessage());
        logMessage(kWorker, "(Error) " + errorText);
        return Failed;
    }

    long long got = 0;
    long long needed = 0;
    {
        wxMutexLocker lock(progressLock);
        // If no body block came, the sink did not read the length. A reply that promises 5000
        // bytes and delivers none gives needed = 5000 and got = 0 and fails below.
        if (!headerSeen)
            response.accessHeaders().getField(FIELD_CONTENT_LENGTH).ToLongLong(&contentLength);
        got = received;
        needed = contentLength;
    }
    // Closing flushes buffered data, so a full disk may show up here first; the result has to be
    // checked before the rename.
    if (!file.Close())
    {
        errorText = "Unable to write: " + part;
        logMessage(kWorker, "(Error) " + errorText);
        return Failed;
    }
    const int elapsed = vnxGetTime() - started;
    logMessage(kWorker, wxString::Format("Read complete (%lld bytes read, %lld bytes needed, %lld bytes per read, %i "
                                         "delays, %i reads, %i ms per read).",
                                         got, needed, reads ? got / reads : 0LL, 0, reads, reads ? elapsed / reads : 0));
    // Catches a connection that ended early: 700 of 1000 bytes is an error even though the read
    // itself returned normally.
    if (needed > 0 && got != needed)
    {
        errorText = "Server stopped responding";
        return Failed;
    }
    wxLogNull quiet;
    // The old target is left alone until this point, so a download that failed earlier has not
    // damaged it. The true allows overwriting it.
    if (!wxRenameFile(part, target, true))
    {
        errorText = "Unable to replace: " + target;
        logMessage(kWorker, "(Error) " + errorText);
        return Failed;
    }
    return Complete;
}

// The lists run in parallel: targets must have an entry for each URL, as both are indexed with
// m_currentIndex.
WindowDialogDownload::WindowDialogDownload(wxWindow* parent, const Array<wxString>& urls,
                                           const Array<wxString>& targets, bool autoClose)
    : WindowDialog(parent, "Downloading...", true, false, false, true, false, false)
    , m_autoClose(autoClose)
    , m_urls(urls)
    , m_targets(targets)
    , m_refreshTimer(this)
{
    m_statusText = new wxStaticText(this, wxID_ANY, "Initializing...");
    m_gauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL);
    m_cancel = new wxButton(this, cancelId, "&Cancel");
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_statusText, 1, wxALL | wxEXPAND, 10);
    column->Add(m_gauge, 0, wxALL | wxEXPAND, 10);
    column->Add(m_cancel, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 10);
    SetSizerAndFit(column);
    SetSize(600, 150);
    Centre(wxBOTH);
    // Escape is a press of this Cancel, with its question.
    SetEscapeId(cancelId);

    m_startTime = vnxGetTime();
    // Nothing is downloaded yet; the first tick starts the first worker once an event loop is
    // running.
    m_refreshTimer.Start(refreshInterval, wxTIMER_CONTINUOUS);
}

WindowDialogDownload::~WindowDialogDownload()
{
    m_refreshTimer.Stop();
    if (m_worker)
    {
        {
            // The lock is released before Wait because the worker needs it to see the flag. The
            // worker looks at the flag at the start of an attempt and after each block, so Wait
            // may last until a pending connect or read returns.
            wxMutexLocker lock(m_worker->progressLock);
            m_worker->cancelRequested = true;
        }
        m_worker->Wait();
        delete m_worker;
        m_worker = nullptr;
    }
}

wxString WindowDialogDownload::formatSpeed(long long bytes, long long elapsedMs)
{
    // Less than a second would give 0 whole seconds to divide by. Otherwise part seconds are
    // dropped: 3145728 bytes in 2900 ms are 3072 KB over 2 seconds, shown as 1536 KB/s.
    if (elapsedMs < 1000)
        return wxString();
    const long long seconds = elapsedMs / 1000;
    return wxString::Format("%d KB/s", static_cast<int>(static_cast<double>(bytes) / 1024.0 / seconds));
}

wxString WindowDialogDownload::getStatusText() const
{
    return m_statusText->GetLabel();
}

bool WindowDialogDownload::canClose(wxString&, wxString&)
{
    // While the download runs, closing the window becomes a press of Cancel and the close itself
    // is refused. The dialog stays until a later tick reaches finish. With the message left empty,
    // winClose rings the bell.
    if (!m_refreshTimer.IsRunning())
        return true;
    wxCommandEvent press(wxEVT_BUTTON, cancelId);
    btnCancel(press);
    return false;
}

void WindowDialogDownload::btnCancel(wxCommandEvent&)
{
    // After finish the same button reads "Close" and ends the dialog without a question.
    if (!m_refreshTimer.IsRunning())
    {
        EndModal(wxID_CANCEL);
        return;
    }
    // The question runs its own event loop, so another press or close can arrive while it is open;
    // this prevents a second question.
    if (m_cancelled || m_asking)
        return;
    // The timer keeps ticking during the question: the download goes on meanwhile.
    m_asking = true;
    const int answer =
        message("Are you sure you want to cancel the download?", "Confirm Cancel", wxYES_NO | wxICON_QUESTION, this);
    m_asking = false;
    if (answer != wxYES)
        return;
    // Sets the dialog's flag alone. The next tick passes it on to the worker, or goes to finish if
    // no worker exists.
    m_cancelled = true;
}

void WindowDialogDownload::tmrRefresh(wxTimerEvent&)
{
    const long long elapsed = vnxGetTime() - m_startTime;
    // For example, 3725000 ms give 1, 2 and 5, shown as 1:02:05.
    const int hours = static_cast<int>(elapsed / 3600000);
    const int minutes = static_cast<int>((elapsed % 3600000) / 60000);
    const int seconds = static_cast<int>((elapsed % 60000) / 1000);
    m_gauge->Pulse();

    // No worker means that this is the first tick or that the previous file has been dealt with.
    // The index is raised before use, and a cancel stops the list here as its end does.
    if (!m_worker)
    {
        ++m_currentIndex;
        if (m_currentIndex < m_urls.getCount() && !m_cancelled)
        {
            m_worker = new Worker(this, m_urls[m_currentIndex], m_targets[m_currentIndex]);
            if (m_worker->Create() == wxTHREAD_NO_ERROR)
                m_worker->Run();
        }
        else
        {
            finish(hours, minutes, seconds, elapsed);
            return;
        }
    }

    long long length = 0;
    long long received = 0;
    {
        wxMutexLocker lock(m_worker->progressLock);
        // Hands the cancel over and copies the counters under one short lock; the text is built
        // after its release, so the worker is not kept waiting.
        if (m_cancelled)
            m_worker->cancelRequested = true;
        length = m_worker->contentLength;
        received = m_worker->received;
    }
    wxString progress;
    if (received != 0 && elapsed != 0 && length != 0)
    {
        const int percent = static_cast<int>(static_cast<double>(received) * 100.0 / static_cast<double>(length));
        const wxString speed = formatSpeed(received, elapsed);
        // Up to and including 1 MB the sizes are in KB: 524288 of 1048576 bytes reads "512 KB of
        // 1024 KB (50%)". Above that, 3145728 of 12582912 reads "3.00 MB of 12.00 MB (25%)".
        if (length <= 1048576)
            progress = wxString::Format("%d KB of %d KB (%d%%) - %s", static_cast<int>(received / 1024),
                                        static_cast<int>(length / 1024), percent, speed);
        else
            progress = wxString::Format("%.2f MB of %.2f MB (%d%%) - %s", received / 1048576.0, length / 1048576.0,
                                        percent, speed);
    }
    m_statusText->SetLabel(wxString::Format("Downloading file %d of %d... %s (running %d:%02d:%02d)",
                                            m_currentIndex + 1, m_urls.getCount(), progress, hours, minutes,
                                            seconds));

    if (!m_worker->IsAlive())
    {
        // errorText and succeeded are not covered by progressLock. Joining the thread first makes
        // it certain that the worker has finished writing them.
        m_worker->Wait();
        if (!m_worker->errorText.empty())
            m_errors += m_worker->errorText + "\n";
        if (!m_worker->succeeded)
            m_errors += "Unable to download file to " + m_targets[m_currentIndex] + "\n";
        m_totalSize += length;
        m_totalReceived += received;
        delete m_worker;
        // The null makes the next tick start the next file or call finish.
        m_worker = nullptr;
    }
}

void WindowDialogDownload::finish(int hours, int minutes, int seconds, long long elapsed)
{
    m_currentIndex = 0;
    // Stopped before the error box opens, because that box handles events and further ticks would
    // enter tmrRefresh again.
    m_refreshTimer.Stop();
    m_gauge->SetRange(100);
    m_gauge->SetValue(100);
    m_statusText->SetLabel(wxString::Format("%s, ran for %d:%02d:%02d - Overall Speed: %s",
                                            m_cancelled ? "Download canceled" : "Download complete", hours, minutes,
                                            seconds, formatSpeed(m_totalReceived, elapsed)));
    m_cancel->SetLabel("Close");
    wxBell();
    if (!m_errors.empty())
        message("There were errors during the download process:\n\n" + m_errors, "Errors During Download",
                wxOK | wxICON_ERROR, this);
    // Comes after the error box, so the user sees the errors before the dialog goes. The code
    // separates cancelled from not cancelled; errors do not change it. A modeless dialog stays
    // open until it is closed.
    if (m_autoClose && IsModal())
        EndModal(m_cancelled ? wxID_CANCEL : wxID_OK);
}
