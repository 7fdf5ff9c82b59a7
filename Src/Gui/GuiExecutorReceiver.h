#pragma once

#include <mutex>

#include <wx/event.h>

#include "Core/Array.h"
#include "Core/GuiThreadExecutor.h"
#include "Core/Signals.h"

// The event a receiver queues to its window to run the pending executors on the GUI
// thread (a command event with identifier -1).
wxDECLARE_EVENT(vnEVT_GUI_EXECUTE, wxCommandEvent);

// The receiving side of GuiThreadExecutor that the main window carries (and the HUD
// program's own window): executors made ready on any thread are appended to a pending
// list under a lock, one event at a time is queued to the window, and the handler runs the
// batch once, in order, on the GUI thread, deleting each executor after it ran.
//
// The receiver connects to both hand-off signals when it is made and binds its handler on
// the given event handler (the window); it lets go of both when it is destroyed. The
// executors still pending then are not run.
//
// Lock order: the execution lock before the list lock. Additions take only the list lock,
// so a worker never waits for a running batch; a withdrawal waits for it.
class GuiExecutorReceiver
{
public:
    explicit GuiExecutorReceiver(wxEvtHandler* window);
    ~GuiExecutorReceiver();
    GuiExecutorReceiver(const GuiExecutorReceiver&) = delete;
    GuiExecutorReceiver& operator=(const GuiExecutorReceiver&) = delete;

    // The window's panels are built: from now on an addition queues the event. Executors
    // added before wait for kick.
    void setReady();

    // The last step of the window's start: queues the event for executors that were added
    // before the ready flag was set. GUI thread.
    void kick();

    // Slot of GuiThreadExecutor::s_signal_exec; any thread.
    void onGuiExecuteAdd(GuiThreadExecutor* executor);
    // Slot of GuiThreadExecutor::s_signal_remove; any thread.
    void onGuiExecuteRemove(GuiThreadExecutor* executor);
    // Handler of vnEVT_GUI_EXECUTE; GUI thread.
    void onGuiExecute(wxCommandEvent& event);

    // How many executors wait for the next batch.
    int getPendingCount();

private:
    // Queues one event to the window; the list lock is held.
    void queueEvent();

    wxEvtHandler* m_window;
    std::recursive_mutex m_listLock;
    bool m_eventPending = false;
    Array<GuiThreadExecutor*> m_pending;
    std::recursive_mutex m_executionLock;
    bool m_ready = false;
    SlotContainer m_slots;
};

// Holds the executors made ready during the start, before the main window (and its
// receiver) exists. The start makes one, constructs the main window and then calls
// handOver, which passes every collected executor, in order, to the receiver.
//
// Each executor reaches exactly one of the two: while a collector is connected, receivers
// leave additions to it (they reach both while both are connected), and the hand-over
// changes from the collector to the receiver while it holds both signals' locks, so that
// no emission of another thread — neither an addition nor a withdrawal — runs half before
// and half after the change.
class GuiExecutorCollector
{
public:
    GuiExecutorCollector();
    // Disconnects (when no hand-over happened) and lets go of the collected executors
    // without deleting them.
    ~GuiExecutorCollector();
    GuiExecutorCollector(const GuiExecutorCollector&) = delete;
    GuiExecutorCollector& operator=(const GuiExecutorCollector&) = delete;

    // Disconnects the collector and emits s_signal_exec once for every collected executor
    // in the order of collection, which reaches the receiver now connected. GUI thread,
    // after the receiver was made.
    void handOver();

    // Whether a collector is connected; receivers leave additions to it meanwhile.
    static bool isCollecting();

    int getCount();

private:
    void onCollect(GuiThreadExecutor* executor);
    void onWithdraw(GuiThreadExecutor* executor);
    void disconnect();

    Array<GuiThreadExecutor*> m_collected;
    SlotContainer m_slots;
    std::recursive_mutex m_lock;
    bool m_connected = false;
};
