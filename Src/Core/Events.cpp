#include "Core/Events.h"

#include <ctime>

VnxEvent::VnxEvent(bool autoReset)
    : m_autoReset(autoReset)
{
    pthread_mutex_init(&m_mutex, nullptr);
    // Time-outs are measured on the monotonic clock, so that setting the system clock
    // neither stretches nor cuts short a timed wait.
    pthread_condattr_t attr;
    pthread_condattr_init(&attr);
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    pthread_cond_init(&m_cond, &attr);
    pthread_condattr_destroy(&attr);
}

VnxEvent::~VnxEvent()
{
    pthread_cond_destroy(&m_cond);
    pthread_mutex_destroy(&m_mutex);
}

void VnxEvent::SetEvent()
{
    pthread_mutex_lock(&m_mutex);
    m_signalled = true;
    pthread_cond_broadcast(&m_cond);
    pthread_mutex_unlock(&m_mutex);
}

void VnxEvent::ResetEvent()
{
    pthread_mutex_lock(&m_mutex);
    m_signalled = false;
    pthread_mutex_unlock(&m_mutex);
}

bool VnxEvent::WaitForEvent()
{
    pthread_mutex_lock(&m_mutex);
    while (!m_signalled)
        pthread_cond_wait(&m_cond, &m_mutex);
    if (m_autoReset)
        m_signalled = false;
    pthread_mutex_unlock(&m_mutex);
    return true;
}

bool VnxEvent::WaitForEvent(unsigned int milliseconds)
{
    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += static_cast<time_t>(milliseconds / 1000);
    deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    // The nanoseconds must stay below one second, or the wait fails at once.
    if (deadline.tv_nsec >= 1000000000L)
    {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }

    pthread_mutex_lock(&m_mutex);
    bool signalled = false;
    for (;;)
    {
        if (m_signalled)
        {
            if (m_autoReset)
                m_signalled = false;
            signalled = true;
            break;
        }
        if (pthread_cond_timedwait(&m_cond, &m_mutex, &deadline) != 0)
        {
            // Timed out; a signal that came together with the time-out still counts.
            if (m_signalled)
                continue;
            break;
        }
    }
    pthread_mutex_unlock(&m_mutex);
    return signalled;
}
