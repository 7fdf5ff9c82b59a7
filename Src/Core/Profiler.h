#pragma once

#include <cstdint>
#include <mutex>

#include <wx/string.h>

#include "Core/Array.h"

// A cheap wall clock for timing log lines and a compact text for durations. Long
// operations take Profiler::time before and after their work and log the difference
// through Profiler::format.
//
// An object of the class is a profile section: a named total of measured time and runs.
// Sections registered in m_profiles are logged and reset by Profiler::flush at exit.
class Profiler
{
public:
    explicit Profiler(const wxString& name);
    Profiler(const Profiler&) = delete;
    Profiler& operator=(const Profiler&) = delete;

    // Records the start time; called early in the start-up.
    static void init();
    // Seconds since the start time (from the epoch before init). Only the start's whole
    // seconds are subtracted, so differences of two readings are what counts.
    static double time();
    // The current wall-clock time in seconds since the epoch, microsecond resolution.
    static double tick();
    // "-" for 0, "1.50m", "2.50s", "250ms", "0.5000ms".
    static wxString format(double seconds);
    // Logs and resets every registered section.
    static void flush();

    // Adds one measured run to this section.
    void add(double seconds);
    // Logs this section ("Section: <name> Times: <runs>; Avg Exec Time: <avg>") and resets it.
    void flushInfo();

    const wxString& getName() const { return m_name; }
    double getTotalTime() const;
    int32_t getRunCount() const;

    // The registered sections, guarded by m_profiles_cs.
    static Array<Profiler*> m_profiles;
    static std::recursive_mutex m_profiles_cs;

private:
    wxString m_name;
    double m_totalTime = 0;
    int32_t m_runCount = 0;
    mutable std::mutex m_cs;
};
