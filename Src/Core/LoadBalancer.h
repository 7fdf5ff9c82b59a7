#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include <wx/thread.h>

#include "Core/Events.h"
#include "Core/SmartPointer.h"

// Keeps the database's background work from piling up. Latency-sensitive jobs (HUD
// statistics, the import's bulk COPY, tournament detection inside an import, automatic
// rating) enter with `start` and are only counted; the long-running background threads
// (tournament detection, automatic notes) enter with `queue`, wait while the count is at
// the limit, and give way through `Job::cont` as soon as somebody waits.
//
// Job kinds of the callers: 0 HUD statistics, 1 import COPY (and the import's cache update),
// 2 tournament detection, 3 automatic notes, 4 automatic rating. All count alike towards the
// limit; kind 1 also counts as import work (see `importBusy`).
//
// An import's parsing and look-ups between its COPY jobs hold no slot, so a background
// thread that only watched the running count would slip in between two batches and slow the
// import down. The import therefore marks every hand it takes (`noteImportWork`), and a
// background thread that should keep out of its way rests while `importBusy` says so: while
// a kind-1 job runs and for `kImportSettle` after the last import work.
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

    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // How long after the import's last work it still counts as busy.
    static constexpr std::chrono::milliseconds kImportSettle{2000};

    LoadBalancer();
    LoadBalancer(const LoadBalancer&) = delete;
    LoadBalancer& operator=(const LoadBalancer&) = delete;

    static LoadBalancer sm_inst;

    // Sets the limiter up at program start: nothing running or waiting, limit 1, no
    // import work seen.
    void init();

    // The clock of the import's settle time; an empty function restores the steady clock.
    void setClock(Clock clock);

    // The import took a hand (or did other work of its run) just now.
    void noteImportWork();

    // Whether an import is at work: a kind-1 job runs, or import work was noted less than
    // `kImportSettle` ago.
    bool importBusy();

    // Admits a job at once, whatever the running count, and returns its handle.
    SmartPointer<Job> start(unsigned int kind);

    // Waits until the running count is below the limit and returns the job's handle, or
    // returns a null handle when `dequeue` cancelled the wait.
    SmartPointer<Job> queue(unsigned int kind);

    // Cancels every waiting `queue` call, whatever its kind (the argument is not looked
    // at); does nothing while nobody waits.
    void dequeue(unsigned int kind);

private:
    void jobEnded(uint32_t kind);
    std::chrono::steady_clock::time_point now() const;

    wxMutex m_mutex{wxMUTEX_RECURSIVE};
    uint32_t m_running = 0;
    uint32_t m_limit = 1;
    int32_t m_waiting = 0;
    bool m_cancel = false;
    VnxEvent m_event{true};
    uint32_t m_importJobs = 0;
    bool m_importSeen = false;
    std::chrono::steady_clock::time_point m_lastImport;
    Clock m_clock;
};
