#pragma once

#include <pthread.h>

// A waitable event of the manual-reset or auto-reset kind.
//
// SetEvent wakes every waiter. For an auto-reset event a successful wait consumes the
// signal: of several waiters woken by one SetEvent the first to get the event's lock takes
// it and the others wait again. A manual-reset event stays signalled until ResetEvent.
// A signal given while nobody waits is kept for the next wait.
class VnxEvent
{
public:
    explicit VnxEvent(bool autoReset);
    ~VnxEvent();
    VnxEvent(const VnxEvent&) = delete;
    VnxEvent& operator=(const VnxEvent&) = delete;

    // Signals the event and wakes all waiters.
    void SetEvent();
    // Clears the signal.
    void ResetEvent();

    // Waits without time limit until the event is signalled; returns true.
    bool WaitForEvent();
    // Waits until the event is signalled or `milliseconds` have passed; returns whether
    // it was signalled.
    bool WaitForEvent(unsigned int milliseconds);

private:
    bool m_autoReset;
    bool m_signalled = false;
    pthread_cond_t m_cond;
    pthread_mutex_t m_mutex;
};
