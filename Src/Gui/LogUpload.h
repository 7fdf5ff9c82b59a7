#pragma once

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Buffer.h"
#include "Core/Signals.h"
#include "Core/ThreadPool.h"

// Sends crash bundles to the crash-report endpoint: one multipart POST per part of at
// most 500 MiB, with the bundle's version and "report.xml" as form fields. The server is
// the setting Network/CrashReportServer; its reply is not judged, only logged.
//
// One uploader belongs to the crash reporter dialog; uploadLog blocks its calling thread
// (the upload task's) and reports each step through `progress`, emitted on that thread.
class LogUpload
{
public:
    // Fraction of the current request sent (0 to 1) and the step: "Connecting",
    // "Uploading" or "Complete".
    Signal_2<double, const wxString&> progress;

    // True when every part of the bundle was sent and answered.
    bool uploadLog(const wxString& bundle);

    static wxString server();

    static constexpr long long partSize = 524288000LL;
    static constexpr unsigned timeoutMs = 15000;
    static const char* const path;

private:
    bool uploadPart(const wxString& name, const wxString& version, const wxString& report, const Buffer& bytes);

    int m_total = 0;
    int m_sent = 0;
};

// The task that uploads every bundle of the list in turn and then emits `finished`,
// whatever the outcome.
class LogUploadThread : public ThreadInterface
{
public:
    LogUploadThread(LogUpload* uploader, const Array<wxString>& bundles);
    ~LogUploadThread() override;

    void entry() override;

    Signal_0 finished;

private:
    LogUpload* m_uploader;
    Array<wxString> m_bundles;
};
