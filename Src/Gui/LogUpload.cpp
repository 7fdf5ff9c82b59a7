/*
 * Sends a crash bundle as one or more multipart POSTs. uploadLog takes the version and report text
 * out of the bundle, cuts the file into parts and hands them one by one to uploadPart, which
 * builds the request, opens a connection of its own and pushes header, blocks and footer. The
 * counters m_sent and m_total are members that restart with each part, so one uploader can serve
 * only one upload at a time. LogUploadThread runs a list of bundles through the same uploader and
 * then emits finished.
 */
#include "Gui/LogUpload.h"

#include <algorithm>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "Core/Log.h"
#include "Core/LogCycling.h"
#include "Core/Profiler.h"
#include "Core/Settings/Options.h"
#include "Net/HttpConnection.h"
#include "Net/Request.h"

const char* const LogUpload::path = "/crashreport.php";

namespace
{
const char* const kVersion = "4.18.14";

struct ReportFields
{
    bool found = false;
    wxString report;
    wxString version;
};

// Finds the version by plain text search rather than by parsing the XML; the 9 added to the
// position is the length of "<version>". Unless both tags are there, the version stays empty.
ReportFields readReport(const wxString& bundle)
{
    ReportFields fields;
    fields.found = Log::readCrashReport(bundle, fields.report);
    const int begin = fields.report.Find("<version>");
    if (begin != wxNOT_FOUND)
    {
        const wxString rest = fields.report.Mid(static_cast<size_t>(begin) + 9);
        const int end = rest.Find("</version>");
        if (end != wxNOT_FOUND)
            fields.version = rest.Left(static_cast<size_t>(end));
    }
    return fields;
}

Buffer utf8(const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    return Buffer(static_cast<int>(bytes.length()), bytes.data());
}
}

wxString LogUpload::server()
{
    return Options::getString("Network", "CrashReportServer", "https://crash.velvane.com");
}

bool LogUpload::uploadLog(const wxString& bundle)
{
    ReportFields fields = readReport(bundle);
    // The program's own version stands in only when the bundle gave no report; a report without
    // version tags is sent with the version left empty.
    if (!fields.found)
        fields.version = kVersion;

    wxFFile file;
    {
        // Silences the wxWidgets log message for a file that cannot be opened; the false return is
        // the only sign of it.
        wxLogNull quiet;
        if (!file.Open(bundle, "rb"))
            return false;
    }
    const long long length = file.Length();
    if (length <= 0)
        return false;
    // Rounds up: 524288000 bytes make 1 part, 524288001 bytes make 2, the second holding a single
    // byte.
    const int parts = static_cast<int>((length + partSize - 1) / partSize);
    const wxFileName name(bundle);
    long long remaining = length;
    for (int part = 1; part <= parts && remaining > 0; ++part)
    {
        const int size = static_cast<int>(std::min(partSize, remaining));
        Buffer bytes(size);
        if (file.Read(bytes.getData(), static_cast<size_t>(size)) != static_cast<size_t>(size))
            return false;
        remaining -= size;
        // For "crash.zip" the parts are named "crash.zip", "crash.z02", "crash.z03" and so on.
        const wxString partName = part == 1 ? name.GetFullName() : wxString::Format("%s.z%02d", name.GetName(), part);
        const wxString report =
            parts > 1 ? wxString::Format("Part %d of %d\n\n", part, parts) + fields.report : fields.report;
        // The first part that fails ends the upload; parts sent before it are not taken back.
        if (!uploadPart(partName, fields.version, report, bytes))
            return false;
    }
    return remaining == 0;
}

bool LogUpload::uploadPart(const wxString& name, const wxString& version, const wxString& report,
                           const Buffer& bytes)
{
    Request request;
    request.setMethod("POST");
    request.accessHeaders().setField("Referer", "Velvane Application");
    request.accessHeaders().setField("User-Agent", "Velvane 4.18.14");
    request.beginContent("multipart/form-data");
    request.addContentHeader("Content-Disposition", "form-data; name=\"version\"");
    request.addContentData(utf8(version));
    request.addContentHeader("Content-Disposition", "form-data; name=\"userReport\"");
    request.addContentData(utf8(report));
    request.addContentHeader("Content-Disposition", "form-data; name=\"filename\"; filename=\"" + name + "\"");
    request.addContentHeader("Content-Type", "application/zip");
    request.addContentHeader("Content-Transfer-Encoding", "binary");
    request.addContentData(bytes);
    request.endContent();

    m_sent = 0;
    m_total = request.getSize();
    // The total is the request's own estimate of its size; the bytes the client reports
    // can run a little over it, and a gauge past its end helps nobody.
    auto fraction = [this] { return m_total > 0 ? std::min(1.0, static_cast<double>(m_sent) / m_total) : 0.0; };
    progress.emit(fraction(), "Connecting");

    HttpConnection http;
    http.timeout = timeoutMs;
    if (!http.connect(server()))
        return false;
    const double started = Profiler::time();
    progress.emit(fraction(), "Uploading");
    const int head = http.postRequestHeader(path, request);
    if (head < 0)
        return false;
    m_sent += head;
    while (!http.finished)
    {
        const int block = http.postRequestBlock(request);
        if (block < 0)
            return false;
        // Emitted before the block just sent is counted, so the gauge trails by one block until
        // the emit after the loop.
        progress.emit(fraction(), "Uploading");
        m_sent += block;
    }
    progress.emit(fraction(), "Uploading");
    const int footer = http.postRequestFooter(request);
    if (footer < 0)
        return false;
    m_sent += footer;
    const Buffer reply = http.postRequestResponse(request);
    progress.emit(fraction(), "Complete");
    logMessage("Log", "Upload Status: " +
                          wxString::FromUTF8(reinterpret_cast<const char*>(reply.getData()),
                                             static_cast<size_t>(reply.getSize())));
    const double elapsed = Profiler::time() - started;
    logMessage("Log", wxString::Format("%d bytes in %s (%.2f KB/s)", m_sent, Profiler::format(elapsed),
                                       elapsed > 0 ? (m_sent / 1024.0) / elapsed : 0.0));
    return true;
}

// The uploader is held as a plain pointer and not deleted here, so it must outlive the thread.
LogUploadThread::LogUploadThread(LogUpload* uploader, const Array<wxString>& bundles)
    : m_uploader(uploader)
    , m_bundles(bundles)
{
}

LogUploadThread::~LogUploadThread() = default;

void LogUploadThread::entry()
{
    _vnThreadInitialize("LogUploadThread");
    for (const wxString& bundle : m_bundles)
        m_uploader->uploadLog(bundle);
    finished.emit();
    _vnThreadShutdown("LogUploadThread");
}
