#pragma once

#include <cstdint>

#include <wx/thread.h>

#include "Core/Events.h"
#include "Core/SmartPointer.h"

// Keeps the database's background work from piling up. Latency-sensitive jobs (HUD
// statistics, the import's bulk COPY, tournament detection inside an import, automatic
// rating) enter with `start` and are only counted; the long-running background threads
// (tournament detection, automatic notes) enter with `queue`, wait while the count is at
// the limit, and give way through `Job::cont` as soon as somebody waits.
//
// Job kinds of the callers (recorded, all treated alike): 0 HUD statistics, 1 import COPY,
// 2 tournament detection, 3 automatic notes, 4 automatic rating.
class LoadBalancer
{
public:
    // The handle of one admitted job; the last release of its smart pointer ends the job.
    class Job
    {
    public:
        ~Job();
        Job(const Job&) = delete;
        Job& operator=(const Job&) = delete;

        // Whether the holder may go on: nobody waits and the running count is within the
        // limit.
        bool cont() const;

        uint32_t getKind() const { return m_kind; }

    private:
        friend class LoadBalancer;
        explicit Job(uint32_t kind)
            : m_kind(kind)
        {
        }

        uint32_t m_kind;
    };

    LoadBalancer();
    LoadBalancer(const LoadBalancer&) = delete;
    LoadBalancer& operator=(const LoadBalancer&) = delete;

    static LoadBalancer sm_inst;

    // Sets the limiter up at program start: nothing running or waiting, limit 1.
    void init();

    // Admits a job at once, whatever the running count, and returns its handle.
    SmartPointer<Job> start(unsigned int kind);

    // Waits until the running count is below the limit and returns the job's handle, or
    // returns a null handle when `dequeue` cancelled the wait.
    SmartPointer<Job> queue(unsigned int kind);

    // Cancels every waiting `queue` call, whatever its kind (the argument is not looked
    // at); does nothing while nobody waits.
    void dequeue(unsigned int kind);

private:
    void jobEnded();

    wxMutex m_mutex{wxMUTEX_RECURSIVE};
    uint32_t m_running = 0;
    uint32_t m_limit = 1;
    int32_t m_waiting = 0;
    bool m_cancel = false;
    VnxEvent m_event{true};
};
