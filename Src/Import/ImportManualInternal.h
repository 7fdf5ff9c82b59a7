#pragma once

// Shared by the files of the manual import: the short forms of its status calls, the
// listener that keeps the current parser's last error and warning, and the download of an
// e-mail run's next message.

#include <future>
#include <thread>

#include <wx/string.h>

#include "Core/Signals.h"
#include "Import/ImportManual.h"

class HandHistory;

struct ImportManualStatus
{
    static void info(const wxString& message);
    static void whisper(const wxString& message);
    static void error(const wxString& site, const wxString& message, const wxString& hand);
    static void warning(const wxString& site, const wxString& message, const wxString& hand);
    static void flush();
    static void notify(ImportManual::StatusEvent::Kind kind, int number = 0);
};

// Lives for a whole run; connected to every parser that becomes current.
class ParseMessageCatcher
{
public:
    void connect(HandHistory* parser);
    void onError(const wxString& text) { lastError = text; }
    void onWarning(const wxString& text, bool) { lastWarning = text; }

    SlotContainer slots;
    wxString lastError;
    wxString lastWarning;
};

// One message fetched from the mailbox on a thread of its own: its subject first, then its
// text with the mailbox's error text. What the mailbox throws comes out of the future.
struct ImportManual::ImportManualFeeder::MailDownload
{
    struct Body
    {
        wxString text;
        wxString error;
    };
    int number = -1;
    std::future<wxString> subject;
    std::future<Body> body;
    std::thread thread;

    ~MailDownload()
    {
        if (thread.joinable())
            thread.join();
    }
};
