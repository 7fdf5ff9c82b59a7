#pragma once

#include <wx/string.h>

// The program log. Every subsystem appends lines through logMessage; whether this run
// logs at all is decided once, by logInit.

// Starts logging for the run (force turns it on regardless of the setting).
void logInit(bool force);

// Writes one line "<date> <time> [<ms since previous>]: [<thread>][<component>] <text>\r"
// to the main log while logging is on; costs one atomic load while it is off.
void logMessage(const wxString& component, const wxString& text);

// Whether this run writes the log.
bool logIsOn();

// Crash-handler callback; nothing to do on this platform.
void logException(int code, const wchar_t* text);

// Registration of a thread for the log: "Thread: Begin" / "Thread: End" with the name.
void _vnThreadInitialize(const wxString& name);
void _vnThreadShutdown(const wxString& name);

// Called by the default body of a virtual operation a derived class must provide:
// logs the file and line and throws Exception. Never returns.
[[noreturn]] void wxPureVirtualCall(const char* file, int line);

#define VN_PURE_VIRTUAL() wxPureVirtualCall(__FILE__, __LINE__)
