/*
 * Sends each line to the file writer, the start-up cache or nowhere, according to one shared
 * LogState. A non-empty file name wins, then the caching flag; with neither, the line is dropped.
 * logFile moves from the first stage to the second and replays the cache through logMessage
 * itself, so the lock is taken again by the thread that holds it and has to be recursive.
 */
#include "HudApp/Log.h"

#include <memory>
#include <mutex>
#include <vector>

#include "Core/FileLogger.h"
#include "HudApp/HudVersion.h"
#include "HudApp/Settings/ApplicationOptions.h"

namespace
{
struct CachedLine
{
    wxString component;
    wxString text;
};

struct LogState
{
    std::recursive_mutex lock;
    wxString fileName;
    bool caching = true;
    std::vector<CachedLine> cache;
    std::unique_ptr<FileLogger> writer;
};

// Made on first use and never destroyed, so lines of static destructors and late threads
// are still safe.
LogState& state()
{
    static LogState* s = new LogState;
    return *s;
}
}

void logMessage(const wxString& component, const wxString& text)
{
    // Tested before anything is stored, so a line logged while logging is off is not cached either
    // and does not turn up in a later dump.
    if (!ApplicationOptions::getLogging())
        return;
    LogState& s = state();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    if (!s.fileName.empty())
    {
        // The writer is made by the first line that needs it, not by logFile.
        if (!s.writer)
            s.writer = std::make_unique<FileLogger>(s.fileName, false);
        s.writer->log(component, text);
    }
    else if (s.caching)
    {
        if (s.cache.empty())
            s.cache.reserve(10);
        // Clone gives the cache its own character data, sharing nothing with strings that belong
        // to the calling thread.
        s.cache.push_back({component.Clone(), text.Clone()});
    }
}

void logFile(const wxString& path)
{
    LogState& s = state();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    if (!path.empty())
    {
        // The name must be set before the banner: logMessage picks the file by it, and without it
        // the banner would join the cache behind older lines.
        s.fileName = path.Clone();
        logMessage("System", wxString(hudProgramName) + hudVersionSuffix);
        logMessage("System", wxString("Build: ") + __DATE__ + " " + __TIME__);
        if (s.caching)
        {
            // Taken out first: the dump's own lines must reach the file, not the cache.
            std::vector<CachedLine> cached;
            // The lock stays held from the banner to the end of the dump, so lines of other
            // threads cannot land in between.
            cached.swap(s.cache);
            s.caching = false;
            logMessage("System", "Dumping Cached Log Entries");
            for (const CachedLine& line : cached)
                logMessage(line.component, line.text);
            logMessage("System", "Cached Log Entries Complete");
        }
    }
    s.caching = false;
    s.cache.clear();
    s.cache.shrink_to_fit();
}

bool logIsOn()
{
    return ApplicationOptions::getLogging();
}

void logException(int, const wchar_t*)
{
}

void _vnThreadInitialize(const wxString& name)
{
    logMessage(name, "Thread: Begin");
    // The crash handler's per-thread registration has nothing to do on this platform.
}

void _vnThreadShutdown(const wxString& name)
{
    logMessage(name, "Thread: End");
}

void logResetForTests()
{
    LogState& s = state();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    s.fileName.clear();
    s.caching = true;
    s.cache.clear();
}
