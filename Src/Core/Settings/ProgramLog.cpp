#include "Core/Log.h"

// The main program's log: Velvane4.log in the user's Logs folder, switched on for the run
// by the General/Logging setting (or the override), and the HUD program's log file, which
// this program only empties at start.

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <mutex>

#include <wx/filefn.h>
#include <wx/thread.h>

#include "Core/FileLogger.h"
#include "Core/Locale.h"
#include "Core/Settings/ApplicationOptions.h"
#include "Core/Settings/Options.h"
#include "Core/System.h"

namespace
{
// A recursive mutex that is ready before any constructor of the program runs and is
// never destroyed, so lines logged during static initialisation or at exit are safe.
struct StaticRecursiveMutex
{
    pthread_mutex_t handle;
    void lock() { pthread_mutex_lock(&handle); }
    void unlock() { pthread_mutex_unlock(&handle); }
};

// Whether this run writes the log; changes only in logInit, read by every thread.
std::atomic<bool> g_logLogging{false};
// Serialises the formatting and writing of lines. Recursive: a toolkit message raised
// while a line is written comes back through the log target on the same thread.
StaticRecursiveMutex g_logCs = {PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP};
// The main program's log, and the HUD program's log that the main program only empties.
FileLogger g_logGer;
FileLogger g_logHud;
}

int g_isRestarting = 0;

void logInit(bool force)
{
    if (force)
        ApplicationOptions::setLoggingOverride(true);
    // Settings are read before the log lock is taken (lock order: settings, then log).
    const bool logging = ApplicationOptions::getLogging();
    g_logLogging.store(logging, std::memory_order_release);
    {
        std::lock_guard<StaticRecursiveMutex> lock(g_logCs);
        if (g_logGer.isOpen())
            return;
    }
    const wxString folder = Options::getLogDirectory();
    const wxString mainPath = folder + vnxPathSeparator + "Velvane4.log";
    const wxString hudPath = folder + vnxPathSeparator + "VelvaneHud4.log";
    std::lock_guard<StaticRecursiveMutex> lock(g_logCs);
    if (g_logGer.isOpen())
        return;
    if (logging)
    {
        // Each run starts both files empty; the shell has moved older logs away.
        g_logGer.open(mainPath, true);
        g_logHud.open(hudPath, true);
    }
    else
    {
        if (wxFileExists(mainPath))
            wxRemoveFile(mainPath);
        if (wxFileExists(hudPath))
            wxRemoveFile(hudPath);
    }
}

void logShutdownForTests()
{
    std::lock_guard<StaticRecursiveMutex> lock(g_logCs);
    g_logLogging.store(false, std::memory_order_release);
    g_logGer.close();
    g_logHud.close();
}

void logMessage(const wxString& component, const wxString& text)
{
    if (!g_logLogging.load(std::memory_order_acquire))
        return;
    std::lock_guard<StaticRecursiveMutex> lock(g_logCs);
    g_logGer.log(component, text);
}

bool logIsOn()
{
    return g_logLogging.load(std::memory_order_acquire);
}

void logException(int, const wchar_t*)
{
}

void _vnThreadInitialize(const wxString& name)
{
    if (!wxThread::IsMain() && g_logLogging.load(std::memory_order_acquire))
    {
        std::lock_guard<StaticRecursiveMutex> lock(g_logCs);
        g_logGer.log(name, "Thread: Begin");
    }
    // The crash report names the thread and needs a stack of the thread's own.
    vnx::ExceptionHandler::install_thread(name.wc_str());
}

void _vnThreadShutdown(const wxString& name)
{
    if (g_logLogging.load(std::memory_order_acquire))
    {
        std::lock_guard<StaticRecursiveMutex> lock(g_logCs);
        g_logGer.log(name, "Thread: End");
    }
}
