#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <wx/string.h>

#include "Core/Events.h"

// Keeps the launched apps alive: a thread of its own looks every few seconds whether each
// watched program still runs, launches it again when it is gone, and after five launches
// in a row that did not keep it running disables the app and tells the user.
//
// A pass works on a copy of the watch list taken under the lock; the checks and relaunches
// run outside it and their results are written back by id. A relaunch goes to the GUI
// thread and is waited for in short slices that give up once the watchdog is shut down,
// so the GUI thread's watch, unwatch and shutdown never wait on a pass in a circle.
class vnApiWatchdog
{
public:
    struct watch_info
    {
        int id = 0;
        int state = 0; // 0 watched, 2 given up
        wxString app;
        wxString command;
        wxString arguments;
        wxString processName;
        int pid = 0;
        int relaunches = 0;
    };

    static bool startup();
    static void shutdown();
    // Launches the app and watches it; -1 without a watchdog.
    static int watch(const wxString& app, const wxString& command, const wxString& arguments);
    static void stopWatching(int id);
    // Does nothing: the program keeps running and stays watched.
    static void killProcess(int id);

    // The pause between two passes (5000 ms as shipped); tests drive passes themselves.
    static void setInterval(unsigned ms);
    // What disables an app that cannot be kept running (the host installs it).
    using DisableFn = std::function<void(const wxString& app)>;
    static void setDisableHook(DisableFn fn);

    // The name the process list knows a command's program by: the kernel keeps the first
    // 15 bytes of the file name.
    static wxString processNameOf(const wxString& command);

    static vnApiWatchdog* sm_watchdog;

    int executeWithWatch(const wxString& app, const wxString& command, const wxString& arguments);
    void unwatch(int id);
    int execute(const wxString& command, const wxString& arguments);
    void checkApps();
    // A copy of the watch list.
    std::vector<watch_info> watches();

private:
    vnApiWatchdog();
    ~vnApiWatchdog();

    void entry();

    std::atomic<bool> m_running{true};
    VnxEvent m_wake{true};
    std::recursive_mutex m_lock;
    std::vector<watch_info> m_watches;
    int m_lastId = 0;
    std::thread m_thread;
};
