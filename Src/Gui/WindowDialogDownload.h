#pragma once

#include <wx/thread.h>
#include <wx/timer.h>

#include "Core/Array.h"
#include "Gui/WindowDialog.h"

class wxButton;
class wxGauge;
class wxStaticText;

// The file download dialog: fetches a list of files over HTTP or HTTPS one after the other,
// entry i of the URLs into entry i of the targets, showing the file, its progress, the
// speed and the running time. The start uses it for updated application files.
//
// Each file is fetched by a Worker thread over the program's sockets (TLS with the peer's
// certificate and host name checked, as every client of the program does; no proxy):
// one GET per attempt, redirects followed up to a limit and never from https to http. The
// body goes to "<target>.part", which replaces the target only after a 2xx reply arrived
// whole; an error status, a stall, a cut connection or a cancel leave the target as it
// was and the part file removed.
//
// The dialog's timer (every refreshInterval ms) starts the workers in turn, shows their
// progress and, at the end, the errors in one message box. With autoClose the modal run
// ends by itself: wxID_OK after a complete run, wxID_CANCEL after a cancelled one; read
// successful() for the outcome. While files are fetched, closing the dialog acts as
// Cancel, which asks first. GUI thread only, apart from the worker.
class WindowDialogDownload : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int cancelId = 9978;
    // Milliseconds between the timer's ticks; tests shorten it.
    static int refreshInterval;

    class Worker : public wxThread
    {
    public:
        Worker(WindowDialogDownload* owner, const wxString& url, const wxString& target);

        WindowDialogDownload* owner;
        wxString url;
        wxString target;
        // Written by the worker; read by the dialog once the thread has stopped.
        wxString errorText;
        bool succeeded = false;

        // Shared with the dialog's timer under progressLock.
        long long contentLength = 0;
        long long received = 0;
        bool cancelRequested = false;
        wxMutex progressLock {wxMUTEX_RECURSIVE};

        static constexpr int maxRedirects = 10;

    protected:
        ExitCode Entry() override;

    private:
        enum Outcome
        {
            Complete,
            Cancelled,
            Redirected,
            Failed,
        };
        Outcome attempt();
        bool isCancelRequested();
    };

    WindowDialogDownload(wxWindow* parent, const Array<wxString>& urls, const Array<wxString>& targets,
                         bool autoClose);
    ~WindowDialogDownload() override;

    // True when nothing was cancelled and no file failed; read after the modal run.
    bool successful() const { return !m_cancelled && m_errors.empty(); }
    bool canClose(wxString& message, wxString& caption) override;
    void btnCancel(wxCommandEvent& event) override;
    void tmrRefresh(wxTimerEvent& event);

    // "%d KB/s" of the bytes over the whole seconds elapsed; empty before one second.
    static wxString formatSpeed(long long bytes, long long elapsedMs);

    const wxString& getErrors() const { return m_errors; }
    wxString getStatusText() const;
    bool isFinished() const { return !m_refreshTimer.IsRunning(); }

private:
    void finish(int hours, int minutes, int seconds, long long elapsed);

    bool m_autoClose;
    Array<wxString> m_urls;
    Array<wxString> m_targets;
    int m_currentIndex = -1;
    long long m_startTime = 0;
    long long m_totalSize = 0;
    long long m_totalReceived = 0;
    wxString m_errors;
    bool m_cancelled = false;
    bool m_asking = false;
    Worker* m_worker = nullptr;
    wxStaticText* m_statusText = nullptr;
    wxGauge* m_gauge = nullptr;
    wxButton* m_cancel = nullptr;
    wxTimer m_refreshTimer;
};
