#pragma once

#include "Core/Signals.h"

class GuiThreadExecutor;

// The signal type of the two hand-off signals. Besides emitting, the receiver that takes
// over from the start-up collector may hold the signal's lock for a moment, so that no
// emission of another thread runs while the receivers change (see GuiExecutorCollector).
class GuiThreadExecutorSignal : public Signal_1<GuiThreadExecutor*>
{
public:
    void lock() { m_mutex.lock(); }
    void unlock() { m_mutex.unlock(); }
};

// Work handed from any thread to the GUI thread. A worker creates a derived object on the
// heap, whose execute does the GUI work, and calls ready on it. From then on the object
// belongs to the receiver (the main window, or the start-up collector before it exists),
// which runs execute once on the GUI thread, in the order of the ready calls, and deletes
// the object right after. An owner that goes away while its executor is still pending
// withdraws it with remove; the executor then stays with the caller.
//
// execute must not throw: nothing catches around it.
class GuiThreadExecutor
{
public:
    GuiThreadExecutor() = default;
    virtual ~GuiThreadExecutor() = default;
    GuiThreadExecutor(const GuiThreadExecutor&) = delete;
    GuiThreadExecutor& operator=(const GuiThreadExecutor&) = delete;

    // The work on the GUI thread; the base does nothing.
    virtual void execute() {}

    // Hands this executor over (emits s_signal_exec). The caller must not touch the object
    // afterwards. Any thread.
    void ready();

    // Withdraws a pending executor (emits s_signal_remove); returns when the withdrawal is
    // done. An executor that is not pending (never made ready, already run) is left alone.
    // Any thread.
    static void remove(GuiThreadExecutor* executor);

    // Receivers of ready executors and of withdrawals. Emitting calls every connected
    // slot on the emitting thread under the signal's lock. An executor made ready while
    // no receiver is connected is never run.
    static GuiThreadExecutorSignal s_signal_exec;
    static GuiThreadExecutorSignal s_signal_remove;
};
