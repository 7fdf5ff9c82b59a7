#pragma once

#include <wx/string.h>

// Change notification for folders, over the kernel's inotify interface.
//
// One reader thread serves every watch of the process. A watch covers its folder and,
// when asked, every folder below it, including folders made or moved in later. Files
// created, written and closed, moved in and deleted count as changes; for each batch of
// events the reader calls the callback of every watch concerned, once. A callback runs on
// the reader thread while the watcher's lock is held, so it must be short and must not
// call back into the watcher: after remove() returns, the callback of that watch is never
// called again.
class vnxFileWatcher
{
public:
    using Callback = void (*)(void* context);

    // The process-wide watcher, made on first use.
    static vnxFileWatcher& inst();

    ~vnxFileWatcher();
    vnxFileWatcher(const vnxFileWatcher&) = delete;
    vnxFileWatcher& operator=(const vnxFileWatcher&) = delete;

    // Starts the reader thread unless it runs. add() starts it too.
    void start();
    // Stops the reader thread. The watches stay; changes made while it is stopped are
    // reported by the first batch after the next start().
    void stop();
    bool isRunning() const;

    // Watches the folder. Returns the watch's handle (above 0), or 0 when the folder
    // cannot be watched (missing, not a folder, no kernel resources).
    int add(const wxString& folder, bool subFolders, Callback callback, void* context);
    // Ends the watch; unknown handles are ignored.
    void remove(int handle);

    // The number of folders the watch currently covers (0 for an unknown handle).
    int folderCount(int handle) const;

private:
    vnxFileWatcher();

    struct State;
    State* m_state;
};
