#pragma once

#include <wx/string.h>

class wxDateTime;

// The program log. Every subsystem appends lines through logMessage; whether this run
// logs at all is decided once, by logInit.

// Starts logging for the run (force turns it on regardless of the setting).
void logInit(bool force);

// Writes one line "<date> <time> [<ms since previous>]: [<thread>][<component>] <text>\r"
// to the main log while logging is on; costs one atomic load while it is off.
void logMessage(const wxString& component, const wxString& text);

// Whether this run writes the log.
bool logIsOn();

// The restart flag of the system layer: set when the program starts itself again after
// exit; 0 at start.
extern int g_isRestarting;

// Crash-handler callback; nothing to do on this platform.
void logException(int code, const wchar_t* text);

// Registration of a thread for the log: "Thread: Begin" / "Thread: End" with the name.
void _vnThreadInitialize(const wxString& name);
void _vnThreadShutdown(const wxString& name);

// Called by the default body of a virtual operation a derived class must provide:
// logs the file and line and throws Exception. Never returns.
[[noreturn]] void wxPureVirtualCall(const char* file, int line);

// One line of the log as it is written: "%04d/%02d/%02d %02d:%02d:%02d.%03d [%05d]:
// [%s][%s] %s" and the line feed of vnxNativeLineEnd. `localTime` gives the date
// and time fields; `elapsedMs` of 99999 or more is written as 99999.
wxString logFormatLine(const wxDateTime& localTime, int elapsedMs, const wxString& thread,
                       const wxString& component, const wxString& text);

// The thread field for the calling thread: "- Main -" on the main thread (and while the
// toolkit does not know its main thread yet), otherwise the low 32 bits of the thread's
// id as eight or more upper-case hexadecimal digits.
wxString logThreadName();

// For tests only: closes both log files and turns logging off, so that one test program
// can start logging again with logInit. The logging override is left as it is.
void logShutdownForTests();

#define VN_PURE_VIRTUAL() wxPureVirtualCall(__FILE__, __LINE__)
