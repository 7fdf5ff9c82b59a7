#include "Core/Log.h"

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <mutex>

#include <wx/datetime.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/thread.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/DateFunctions.h"
#include "Core/Exception.h"
#include "Core/Locale.h"
#include "Core/Settings/Options.h"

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

// One open log file and the time of its previous line.
class FileLogger
{
public:
    FileLogger() = default;
    ~FileLogger() { close(); }
    FileLogger(const FileLogger&) = delete;
    FileLogger& operator=(const FileLogger&) = delete;

    // Empties the file (truncate) or appends to it; the elapsed time counts from now.
    bool open(const wxString& path, bool truncate);
    bool isOpen() const { return m_file.IsOpened(); }
    void close() { m_file.Close(); }

    // Formats and writes one line. The caller holds g_logCs.
    void log(const wxString& component, const wxString& text);

private:
    wxFFile m_file;
    int32_t m_lastTime = 0;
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

bool FileLogger::open(const wxString& path, bool truncate)
{
    m_file.Close();
    const bool ok = m_file.Open(path, truncate ? "wb" : "ab");
    m_lastTime = vnxGetTime();
    return ok;
}

void FileLogger::log(const wxString& component, const wxString& text)
{
    // With the Logs folder unwritable there is no file: lines are dropped quietly, since
    // a report of the failure would itself be logged.
    if (!m_file.IsOpened())
        return;
    const int32_t now = vnxGetTime();
    const wxDateTime clock = wxDateTime::UNow();
    // 32-bit wrap-around difference, computed without signed overflow.
    const int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(m_lastTime));
    const wxString line = logFormatLine(clock, elapsed, logThreadName(), component, text);
    const wxScopedCharBuffer utf8 = line.utf8_str();
    if (utf8.length() > 0)
    {
        // Straight to the stream: the toolkit's own write would report a failure through
        // the log, and so back into this function.
        FILE* fp = m_file.fp();
        std::fwrite(utf8.data(), 1, utf8.length(), fp);
        std::fflush(fp);
    }
    m_lastTime = vnxGetTime();
}

wxString logFormatLine(const wxDateTime& localTime, int elapsedMs, const wxString& thread,
                       const wxString& component, const wxString& text)
{
    if (elapsedMs >= 99999)
        elapsedMs = 99999;
    const wxDateTime::Tm tm = localTime.GetTm();
    return wxString::Format("%04d/%02d/%02d %02d:%02d:%02d.%03d [%05d]: [%s][%s] %s%s", tm.year,
                            static_cast<int>(tm.mon) + 1, static_cast<int>(tm.mday), static_cast<int>(tm.hour),
                            static_cast<int>(tm.min), static_cast<int>(tm.sec), static_cast<int>(tm.msec),
                            elapsedMs, thread, component, text, vnxNativeLineEnd);
}

wxString logThreadName()
{
    if (wxThread::IsMain())
        return "- Main -";
    // The main thread is known, so the toolkit's thread registry is set up and This() is
    // safe to ask; a thread not started through the toolkit has no object and shows the
    // system's id of the thread instead.
    const wxThread* self = wxThread::This();
    const uint64_t id = self ? static_cast<uint64_t>(self->GetId()) : static_cast<uint64_t>(wxThread::GetCurrentId());
    return wxString::Format("%08X", static_cast<unsigned>(id & 0xFFFFFFFFu));
}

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
    // The crash handler's per-thread registration has nothing to do on this platform.
}

void _vnThreadShutdown(const wxString& name)
{
    if (g_logLogging.load(std::memory_order_acquire))
    {
        std::lock_guard<StaticRecursiveMutex> lock(g_logCs);
        g_logGer.log(name, "Thread: End");
    }
}

void wxPureVirtualCall(const char* file, int line)
{
    wxString name = wxString::FromUTF8(file ? file : "");
    name.Replace("\\", "/");
    name = name.AfterLast('/');
    const wxString message = "Pure Virtual Call in file " + name + " (" + wxString::Format("%d", line) + ")";
    logMessage("System", message);
    throw Exception(message);
}
