#pragma once

// Shared by the files of the manual import: the short forms of its status calls and the
// listener that keeps the current parser's last error and warning.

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
