#pragma once

#include <cstddef>
#include <vector>

#include <wx/string.h>

// A per-thread trace kept in memory only: the last 64 steps of each thread that traces
// (the channel's reader thread writes a few per command), for a look in the debugger
// after a hang. Nothing reaches the log file.
//
// Each thread owns a fixed ring of entries, so tracing allocates nothing once the ring
// exists. Entry times come from the system's coarse clock (a few milliseconds' steps, at
// a fraction of a precise reading's cost), on the profiler's time line. The rings are found through one
// lock, taken only at a thread's first trace and by snapshot. Any thread.
class ThreadLog
{
public:
    ThreadLog() = delete;

    static constexpr size_t maxEntries = 64;

    struct Entry
    {
        double time = 0; // Profiler::time
        wxString component;
        wxString text;
    };

    static void log(const wxString& component, const wxString& text);
    // The text is the printf-style format filled with the arguments.
    static void logf(const char* component, const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The same for the per-command traces, a format with one integer: the entry keeps the
    // format and the value and is only formatted when read, so tracing a command costs no
    // formatting. Both texts must live as long as the program (literals).
    static void logf(const char* component, const char* format, int value);
    // A literal text, kept as it is.
    static void logLiteral(const char* component, const char* text);

    // The calling thread's entries, oldest first (diagnostics and tests).
    static std::vector<Entry> snapshot();
};
