/*
 * Counts running jobs and makes queued ones wait until the count is below the limit. `start`
 * raises the count at once, `queue` sleeps on an event and then admits through `start`, and
 * destroying the handle ends the job in `jobEnded`, which can wake a waiter. One mutex guards the
 * counts and the import times.
 */
#include "Core/LoadBalancer.h"

LoadBalancer LoadBalancer::sm_inst;

LoadBalancer::LoadBalancer() = default;

LoadBalancer::Job::~Job()
{
    LoadBalancer::sm_inst.jobEnded(m_kind);
}

bool LoadBalancer::Job::cont() const
{
    LoadBalancer& lb = LoadBalancer::sm_inst;
    wxMutexLocker lock(lb.m_mutex);
    // The count includes the holder: at limit 1 a lone job sees 1 <= 1 and goes on, but a second
    // job let in by `start` makes it 2.
    return lb.m_waiting == 0 && lb.m_running <= lb.m_limit;
}

void LoadBalancer::init()
{
    wxMutexLocker lock(m_mutex);
    m_running = 0;
    m_limit = 1;
    m_waiting = 0;
    m_cancel = false;
    m_importJobs = 0;
    m_importSeen = false;
}

void LoadBalancer::setClock(Clock clock)
{
    wxMutexLocker lock(m_mutex);
    m_clock = std::move(clock);
}

std::chrono::steady_clock::time_point LoadBalancer::now() const
{
    return m_clock ? m_clock() : std::chrono::steady_clock::now();
}

void LoadBalancer::noteImportWork()
{
    wxMutexLocker lock(m_mutex);
    m_lastImport = now();
    m_importSeen = true;
}

bool LoadBalancer::importBusy()
{
    wxMutexLocker lock(m_mutex);
    if (m_importJobs > 0)
        return true;
    return m_importSeen && now() - m_lastImport < kImportSettle;
}

SmartPointer<LoadBalancer::Job> LoadBalancer::start(unsigned int kind)
{
    wxMutexLocker lock(m_mutex);
    SmartPointer<Job> job(new Job(kind));
    ++m_running;
    if (kind == 1)
    {
        ++m_importJobs;
        m_lastImport = now();
        m_importSeen = true;
    }
    return job;
}

SmartPointer<LoadBalancer::Job> LoadBalancer::queue(unsigned int kind)
{
    m_mutex.Lock();
    ++m_waiting;
    while (m_running >= m_limit)
    {
        // Sleeping with the lock held would keep every job from ending in `jobEnded`.
        m_mutex.Unlock();
        m_event.WaitForEvent();
        m_mutex.Lock();
    }
    --m_waiting;
    if (m_cancel)
    {
        if (m_waiting == 0)
            m_cancel = false;
        else
            // One signal wakes one waiter; pass the cancel on so that the others come
            // back too instead of sleeping until some job ends.
            m_event.SetEvent();
        m_mutex.Unlock();
        return SmartPointer<Job>();
    }
    // `start` locks again on this thread, so the mutex has to be recursive.
    SmartPointer<Job> job = start(kind);
    m_mutex.Unlock();
    return job;
}

void LoadBalancer::dequeue(unsigned int)
{
    wxMutexLocker lock(m_mutex);
    if (m_waiting != 0)
    {
        m_cancel = true;
        m_event.SetEvent();
    }
}

void LoadBalancer::jobEnded(uint32_t kind)
{
    wxMutexLocker lock(m_mutex);
    if (kind == 1 && m_importJobs > 0)
    {
        --m_importJobs;
        // The settle time runs from the end of the import's last job.
        m_lastImport = now();
        m_importSeen = true;
    }
    // Tested before the decrement: at limit 1, one running job leaves a free place, two leave
    // none.
    if (m_waiting != 0 && m_running <= m_limit)
        m_event.SetEvent();
    if (m_running > 0)
        --m_running;
}
