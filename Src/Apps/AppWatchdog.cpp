#include "Apps/AppWatchdog.h"

#include <chrono>

#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>

#include "Core/FileFunctions.h"
#include "Core/GuiThreadExecutor.h"
#include "Core/Log.h"
#include "Core/LogCycling.h"
#include "Core/MessageBox.h"
#include "Core/Platform/vnxProcess.h"

vnApiWatchdog* vnApiWatchdog::sm_watchdog = nullptr;

namespace
{
std::mutex s_instanceLock;
std::atomic<unsigned> s_interval{5000};
std::mutex s_hookLock;
vnApiWatchdog::DisableFn s_disable;

// Starts a program on the GUI thread for the watchdog's thread and hands back its id.
// The executor is shared with the waiting thread, which may give up before it runs.
struct LaunchState
{
    std::mutex lock;
    long pid = 0;
    bool done = false;
    VnxEvent event{false};
};

class LaunchExecutor : public GuiThreadExecutor
{
public:
    LaunchExecutor(std::shared_ptr<LaunchState> state, const wxString& command, const wxString& arguments)
        : m_state(std::move(state))
        , m_command(command)
        , m_arguments(arguments)
    {
    }
    void execute() override
    {
        logMessage("vnApiWatchdog", "Cmd executing: " + m_command + " " + m_arguments);
        const long pid = vnExecute(m_command, m_arguments, 0);
        std::lock_guard<std::mutex> lock(m_state->lock);
        m_state->pid = pid;
        m_state->done = true;
        m_state->event.SetEvent();
    }

private:
    std::shared_ptr<LaunchState> m_state;
    wxString m_command;
    wxString m_arguments;
};
}

vnApiWatchdog::vnApiWatchdog() = default;

vnApiWatchdog::~vnApiWatchdog() = default;

bool vnApiWatchdog::startup()
{
    std::lock_guard<std::mutex> lock(s_instanceLock);
    if (sm_watchdog)
        return true;
    sm_watchdog = new vnApiWatchdog();
    try
    {
        sm_watchdog->m_thread = std::thread([watchdog = sm_watchdog] { watchdog->entry(); });
    }
    catch (const std::exception&)
    {
        logMessage("vnApiWatchdog", "Unable to launch thread.");
    }
    return true;
}

void vnApiWatchdog::shutdown()
{
    vnApiWatchdog* watchdog = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_instanceLock);
        watchdog = sm_watchdog;
        sm_watchdog = nullptr;
    }
    if (!watchdog)
        return;
    watchdog->m_running = false;
    watchdog->m_wake.SetEvent();
    if (watchdog->m_thread.joinable())
        watchdog->m_thread.join();
    delete watchdog;
}

int vnApiWatchdog::watch(const wxString& app, const wxString& command, const wxString& arguments)
{
    std::lock_guard<std::mutex> lock(s_instanceLock);
    if (!sm_watchdog)
        return -1;
    return sm_watchdog->executeWithWatch(app, command, arguments);
}

void vnApiWatchdog::stopWatching(int id)
{
    std::lock_guard<std::mutex> lock(s_instanceLock);
    if (sm_watchdog)
        sm_watchdog->unwatch(id);
}

void vnApiWatchdog::killProcess(int /*id*/)
{
}

void vnApiWatchdog::setInterval(unsigned ms)
{
    s_interval = ms;
}

void vnApiWatchdog::setDisableHook(DisableFn fn)
{
    std::lock_guard<std::mutex> lock(s_hookLock);
    s_disable = std::move(fn);
}

wxString vnApiWatchdog::processNameOf(const wxString& command)
{
    const wxString name = wxFileName(command).GetFullName();
    const wxScopedCharBuffer bytes = name.utf8_str();
    const size_t length = std::min<size_t>(bytes.length(), 15);
    return wxString::FromUTF8(bytes.data(), length);
}

int vnApiWatchdog::executeWithWatch(const wxString& app, const wxString& command, const wxString& arguments)
{
    Log::cycleAppLogFiles(app);
    watch_info entry;
    entry.pid = execute(command, arguments);
    entry.app = app;
    entry.command = command;
    entry.arguments = arguments;
    entry.processName = processNameOf(command);
    int id = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        entry.id = id = ++m_lastId;
        m_watches.push_back(entry);
    }
    logMessage("vnApiWatchdog", "Watching: " + command);
    return id;
}

void vnApiWatchdog::unwatch(int id)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (auto it = m_watches.begin(); it != m_watches.end(); ++it)
    {
        if (it->id == id)
        {
            m_watches.erase(it);
            return;
        }
    }
}

std::vector<vnApiWatchdog::watch_info> vnApiWatchdog::watches()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_watches;
}

int vnApiWatchdog::execute(const wxString& command, const wxString& arguments)
{
    long pid = 0;
    if (wxThread::IsMain())
    {
        logMessage("vnApiWatchdog", "Cmd executing: " + command + " " + arguments);
        pid = vnExecute(command, arguments, 0);
    }
    else
    {
        auto state = std::make_shared<LaunchState>();
        (new LaunchExecutor(state, command, arguments))->ready();
        // Waits in slices, giving up when the watchdog is shut down meanwhile.
        while (!state->event.WaitForEvent(100))
            if (!m_running)
                break;
        std::lock_guard<std::mutex> lock(state->lock);
        pid = state->pid;
    }
    logMessage("vnApiWatchdog", wxString::Format("Launched: %s, pid: %d", command, static_cast<int>(pid)));
    return static_cast<int>(pid);
}

void vnApiWatchdog::checkApps()
{
    const std::vector<watch_info> entries = watches();
    for (watch_info entry : entries)
    {
        if (entry.state == 2)
            continue;
        int ids[1] = {0};
        const int found = vnxProcess::getProcessIds(entry.processName, ids, 1);
        if (!m_running)
            return;
        bool disable = false;
        if (found > 0)
            entry.relaunches = 0;
        else
        {
            logMessage("vnApiWatchdog", "Not Running: " + entry.processName);
            if (entry.relaunches > 4)
            {
                entry.state = 2;
                disable = true;
            }
            else
            {
                ++entry.relaunches;
                Log::cycleAppLogFiles(entry.app);
                entry.pid = execute(entry.command, entry.arguments);
                logMessage("vnApiWatchdog", wxString::Format("New process ID: %d", entry.pid));
            }
        }
        {
            // Written back by id: an entry removed meanwhile stays removed.
            std::lock_guard<std::recursive_mutex> lock(m_lock);
            for (watch_info& kept : m_watches)
            {
                if (kept.id != entry.id)
                    continue;
                kept.state = entry.state;
                kept.pid = entry.pid;
                kept.relaunches = entry.relaunches;
            }
        }
        if (disable)
        {
            DisableFn fn;
            {
                std::lock_guard<std::mutex> lock(s_hookLock);
                fn = s_disable;
            }
            if (fn)
                fn(entry.app);
            wxMessageBoxVN3Async("The 3rd party app '" + entry.app + "' could not be started.  It has been disabled.",
                                 "Unable to Start App", wxOK | wxICON_ERROR, nullptr, false);
        }
        if (!m_running)
            return;
    }
}

void vnApiWatchdog::entry()
{
    _vnThreadInitialize("vnApiWatchdog");
    while (m_running)
    {
        checkApps();
        m_wake.WaitForEvent(s_interval.load());
    }
    _vnThreadShutdown("vnApiWatchdog");
}
