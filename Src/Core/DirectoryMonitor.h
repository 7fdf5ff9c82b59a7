#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <unordered_set>

#include <wx/string.h>
#include <wx/thread.h>

#include "Core/Array.h"

// Watches the hand-history folders for the automatic importers: which files to import when
// a watch starts, which files are new since the last question (only after the folder
// reported a change), and which files a folder holds. It neither reads files nor notices
// that a known file grew; the importers follow known files themselves.
//
// Change notifications come from the platform's file watcher on its own thread; they only
// set the watch's changed flag. Every operation on watches holds the monitor's recursive
// mutex for its whole run, folder listings included.
class DirectoryMonitor
{
public:
    // Hashes a path in place (the toolkit's own hash copies the text first).
    struct PathHash
    {
        size_t operator()(const wxString& path) const;
    };

    // One watch.
    struct dir_info
    {
        int id = 0;
        // Whether listings descend into sub-folders (and sub-folders are watched too).
        bool subDirectories = false;
        // Turns the debug log lines on; read by the notification thread.
        std::atomic<bool> debug{false};
        // The watched folder, as passed.
        wxString directory;
        // Wildcard patterns ("*", "?") matched against the file name; empty when none.
        Array<wxString> inclusions;
        Array<wxString> exclusions;
        // Full paths the watch has already listed, in the order met, and the same paths
        // for lookup.
        Array<wxString> knownFiles;
        std::unordered_set<wxString, PathHash> knownSet;
        // Set by the notification callback and by monitorDirectory, cleared by getNewFiles.
        std::atomic<uint8_t> changed{0};
        // The file watcher's handle; 0 when none.
        int stream = 0;
    };

    // The process-wide monitor, made on first use.
    static DirectoryMonitor* inst();
    virtual ~DirectoryMonitor();
    DirectoryMonitor(const DirectoryMonitor&) = delete;
    DirectoryMonitor& operator=(const DirectoryMonitor&) = delete;

    // Starts the notification thread (at program start, before any watch is made; a first
    // watch starts it too) and stops it (at program exit).
    void init();
    void shutdown();

    // Watches the folder; listings include sub-folders when asked. Returns the new watch's
    // id, or -1 when the folder cannot be watched (the id is used up all the same).
    int monitorDirectory(const wxString& directory, bool subDirectories);
    // Ends and removes the watch; unknown ids are ignored.
    void stopMonitoring(int id);
    // Append a pattern to the watch's inclusions or exclusions; unknown ids are ignored.
    void addInclusion(int id, const wxString& pattern);
    void addExclusion(int id, const wxString& pattern);
    void setDebug(int id, bool debug);

    // Every file of the watched folder (and its sub-folders when the watch has them) as
    // full paths in listing order; with `filter`, only those includeFile accepts. Unknown
    // id: empty. The known files are not touched.
    Array<wxString> getAllFiles(int id, bool filter);
    // The files to import when a watch starts: the accepted files modified within the
    // last sm_ignoreOlderThan hours, the 100 newest when there are more, none when there
    // are over 10000. Adds the files left out for age or number to *skipped. Every
    // accepted file counts as known afterwards.
    Array<wxString> getAutoImportFiles(int id, int* skipped);
    // After a change was reported: the accepted files not listed before (each is returned
    // once per watch). Without a change: empty, and the folder is not listed.
    Array<wxString> getNewFiles(int id);

    // Whether the watch takes the file: its name (after the last slash or backslash)
    // matches no exclusion and, when there are inclusions, one of them; letter case is
    // ignored.
    static bool includeFile(const wxString& path, const dir_info* watch);
    // The age of the file's last change in whole hours (0 when it cannot be read;
    // negative for a file dated in the future).
    static int getHoursOld(const wxString& path);
    // The position of the first duplicate or nested folder of the list, or -1.
    static int findInvalidDirs(Array<wxString>& dirs);
    // The notification callback of every watch; `context` is the watch.
    static void event_stream_callback(void* context);
    // Told after any watch reported a change, on the notification thread while the file
    // watcher's lock is held: it must be short (the automatic import wakes its worker).
    // Returns the listener it replaces; an empty one tells no one.
    using ChangeListener = std::function<void()>;
    static ChangeListener setChangeListener(ChangeListener listener);

    // The age limit of getAutoImportFiles in hours: Import/IgnoreOlderThan (default 24),
    // read when the monitor is made.
    static int sm_ignoreOlderThan;

private:
    DirectoryMonitor();

    // The first watch with the id, or null. The caller holds the mutex.
    dir_info* find(int id) const;
    // The folder's files, unfiltered. The caller holds the mutex.
    static Array<wxString> listFiles(const dir_info* watch);

    wxMutex m_mutex{wxMUTEX_RECURSIVE};
    Array<dir_info*> m_watches;
    // The last watch id handed out.
    static int sm_lastId;
};
