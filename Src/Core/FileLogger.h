#pragma once

#include <cstdint>

#include <wx/ffile.h>
#include <wx/string.h>

// One open log file and the time of its previous line: the writer behind both programs'
// logs. Each line is formatted by logFormatLine, written as UTF-8 and flushed at once, so
// a crash loses no line already logged.
//
// A file that could not be opened makes every line a no-op: a report of that failure
// would itself be logged. Not synchronised: the owner's log lock serialises its lines.
class FileLogger
{
public:
    FileLogger() = default;
    // Opens the file at once: truncated with `truncate`, otherwise for appending.
    FileLogger(const wxString& path, bool truncate);
    ~FileLogger() { close(); }
    FileLogger(const FileLogger&) = delete;
    FileLogger& operator=(const FileLogger&) = delete;

    // Empties the file (truncate) or appends to it; the elapsed time counts from now.
    bool open(const wxString& path, bool truncate);
    bool isOpen() const { return m_file.IsOpened(); }
    void close() { m_file.Close(); }

    // Formats and writes one line.
    void log(const wxString& component, const wxString& text);

private:
    wxFFile m_file;
    int32_t m_lastTime = 0;
};
