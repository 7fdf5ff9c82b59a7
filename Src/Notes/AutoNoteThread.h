#pragma once

// The background thread of the automatic-notes engine: it fetches the newest unprocessed
// hands in batches (at most 100 cash and 100 tournament hands, after the database's
// since-dates) and processes them one at a time as job type 3 of the background-job
// limiter, giving way after each hand when another job waits or an import is at work, and
// resting while an import works (and a short settle time after it). With no hand left it
// sleeps up to a minute. The notes manager creates it (startThread) and stops and joins it
// (stopThread); the thread never calls those itself.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/SmartPointer.h"

class Connection;

class AutoNoteThread
{
public:
    struct Hand
    {
        bool tournament = false;
        int siteId = 0;
        wxString handNo;
        int gameType = 0;
    };

    // Creates and runs the thread; `launched()` says whether it runs.
    AutoNoteThread();
    // Joins the thread (stop it first).
    ~AutoNoteThread();
    AutoNoteThread(const AutoNoteThread&) = delete;
    AutoNoteThread& operator=(const AutoNoteThread&) = delete;
    void wait();
    bool launched() const { return m_launched; }

    // Clears the running flag and wakes the thread out of its sleep.
    void stop();
    bool running() const { return m_running.load(); }
    // The body has returned.
    bool finished() const { return m_finished.load(); }

    // The next batch, read on the given connection; empty when none or on a failure.
    static Array<Hand> getUnprocessedHands(SmartPointer<Connection> connection);

    // The thread body.
    void Entry();

private:
    // How often a resting thread looks whether the import has settled.
    static constexpr int kImportPollMs = 50;

    // Waits while the limiter reports import work, waking at once when stopped.
    void restWhileImporting();

    std::atomic<bool> m_running{true};
    std::atomic<bool> m_finished{false};
    bool m_launched = false;
    std::mutex m_sleepLock;
    std::condition_variable m_wake;
    SmartPointer<Connection> m_connection;
    std::thread m_thread;
};
