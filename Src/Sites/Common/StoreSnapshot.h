#pragma once

#include <cstdint>
#include <functional>

#include <wx/string.h>

// A private copy of a poker client's live SQLite store, for the feeders that read the
// store with queries (OnGame, MicroGaming): the store is waited for until it has stopped
// changing, then copied with SQLite's online backup from a read-only connection (which
// carries the committed pages of a write-ahead log that a copy of the main file would
// miss). Queries run on the copy only; the client's store is never written. One snapshot
// serves all the batches of one refresh.
class StoreSnapshot
{
public:
    // The time source of the quiet wait, injectable for tests.
    struct Clock
    {
        std::function<int64_t()> now;                              // milliseconds since the epoch
        std::function<void(int)> sleep;                            // milliseconds
        std::function<int64_t(const wxString& path)> modified;     // the file's modification time, ms; -1 unknown
        static Clock real();
    };

    // The copy lies at copyPath; component names the log lines; giveUpMs ends the wait
    // with waitMessage logged.
    StoreSnapshot(const wxString& storePath, const wxString& copyPath, const wxString& component, int giveUpMs,
                  const wxString& waitMessage, Clock clock = Clock::real());
    ~StoreSnapshot();
    StoreSnapshot(const StoreSnapshot&) = delete;
    StoreSnapshot& operator=(const StoreSnapshot&) = delete;

    // Sleeps in 500 ms steps until the store is at least 500 ms old (always at least
    // once); gives up after giveUpMs with the wait message logged. The read goes on in
    // both cases. Returns false when it gave up.
    bool waitQuiet();
    // Replaces the copy with a snapshot of the store. False with the error when the store
    // cannot be opened or copied (the copy is then absent).
    bool take(wxString& error);
    // Removes the copy; false when it exists and cannot be removed.
    bool removeCopy();
    // The store's modification time by the clock (ms; -1 when it cannot be read).
    int64_t storeTime() const;

    const wxString& copyPath() const { return m_copyPath; }
    const wxString& storePath() const { return m_storePath; }

private:
    wxString m_storePath;
    wxString m_copyPath;
    wxString m_component;
    int m_giveUpMs;
    wxString m_waitMessage;
    Clock m_clock;
};
