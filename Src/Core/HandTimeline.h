#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>

#include <wx/string.h>

#include "Core/Log.h"

// The timeline of a played hand on its way from the poker client's write to the changed
// pixels over the table. It is a debug-level part of the log: asked for by the environment
// variable VN_LOG_TIMELINE (any value but empty or "0"), which the HUD program inherits
// from the main program, and written only while the log is on. Each stage the hand passes
// then writes one line to the program's log, component "Timeline":
//
//     <stage> <microseconds> <what>
//
// with the stage's name, the time of the system's monotonic clock (the same clock in both
// programs and in anything else on the machine that reads it) and what identifies the hand
// at that stage: its number, its table window, or nothing where the stage serves several
// hands at once. One clock read per stage; without the variable nothing else happens.
//
// The stages, in road order:
//   main program  folder-event  the directory monitor's event for a written file
//                 pickup        the import worker's round that finds new text in a file
//                 built         the parser and builder finished the hand (hand number)
//                 copy-sent     the writer took the hand for its COPY (hand number)
//                 committed     a COPY batch's transaction ended on its writer thread
//                 imported      "Hand Imported" (hand number)
//                 controller    the HUD table controller took the hand (hand number)
//                 query-start   a statistics query of the hand's table began (hand number)
//                 query-end     the query's rows arrived (hand number)
//                 items-sent    the hand's HUD items went into the channel (hand number,
//                               table window)
//   HUD program   channel-read  the reader thread took a batch of commands
//                 applied       the batch's commands were applied to the overlays
//                 frame         an overlay drew and showed a frame (table window)
namespace HandTimeline
{
// The monotonic clock in microseconds.
inline int64_t nowMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Whether the run writes the timeline, read once.
inline bool isOn()
{
    static const bool on = [] {
        const char* value = std::getenv("VN_LOG_TIMELINE");
        return value && *value && !(value[0] == '0' && value[1] == 0);
    }();
    return on;
}

// The line of a stage passed at `at`.
inline void markAt(const char* stage, int64_t at, const wxString& what = wxString())
{
    if (!isOn() || !logIsOn())
        return;
    logMessage("Timeline", wxString::Format("%s %lld %s", stage, static_cast<long long>(at), what));
}

// The line of a stage passed now.
inline void mark(const char* stage, const wxString& what = wxString())
{
    markAt(stage, nowMicroseconds(), what);
}
} // namespace HandTimeline
