#pragma once

#include <string>

#include <wx/datetime.h>
#include <wx/string.h>

// The log line of logFormatLine as the UTF-8 bytes the log files take.
std::string logFormatLineUtf8(const wxDateTime& localTime, int elapsedMs, const wxString& thread,
                              const wxString& component, const wxString& text);
