#pragma once

// The process-wide detection thread of automatic import: it takes the tournaments import
// queued, one at a time in queue order, waits for its turn among the background database
// jobs, detects each on a fresh connection to the active database and reports it as a
// line of the import status. TourneyDetect::threadStart, threadStop and threadQueue
// drive it; nothing else should.
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include <wx/string.h>

#include "Core/Events.h"
#include "Database/Lookups/TourneyDetect.h"

class TourneyDetectThread
{
public:
    struct entry
    {
        int siteId = 0;
        wxString tourneyNo;
        wxString fileName;
    };

    // Starts the system thread; when that fails, "Unable to launch thread." is logged and
    // queued entries wait for nothing.
    TourneyDetectThread();
    // Stops the thread (after the entries still queued) when stop() was not called.
    ~TourneyDetectThread();
    TourneyDetectThread(const TourneyDetectThread&) = delete;
    TourneyDetectThread& operator=(const TourneyDetectThread&) = delete;

    void queue(int siteId, const wxString& tourneyNo, const wxString& fileName);
    // Asks for the end, cancels a wait for a background-job slot and waits until the
    // entries still queued are processed and the thread has ended. Returns at once when
    // the system thread was never made.
    void stop();
    // Adds the import-status line of one processed tournament.
    static void addMessage(int siteId, const wxString& tourneyNo, const wxString& description);
    static wxString statusLine(int siteId, const wxString& tourneyNo, const wxString& description);

    // Where the status lines go; the default adds them to the import status log. Returns
    // the sink it replaces.
    using MessageSink = std::function<void(const wxString& line)>;
    static MessageSink setMessageSink(MessageSink sink);

    // The background-job kind of detection.
    static constexpr unsigned kDetectJob = 2;

private:
    void Entry();

    std::atomic<bool> running{true};
    VnxEvent wakeEvent{true};
    TourneyDetect detector;
    std::mutex queueLock;
    std::deque<entry> pending;
    std::thread thread;
    bool launched = false;
};
