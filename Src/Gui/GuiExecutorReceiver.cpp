#include "Gui/GuiExecutorReceiver.h"

#include <atomic>

wxDEFINE_EVENT(vnEVT_GUI_EXECUTE, wxCommandEvent);

namespace
{
// Connected collectors. Changed only while both hand-off signals are locked, so it cannot
// change during an emission.
std::atomic<int> g_collectors{0};

// Holds both hand-off signals' locks: no other thread emits meanwhile. Addition before
// withdrawal, the order every holder keeps.
class SignalsHeld
{
public:
    SignalsHeld()
    {
        GuiThreadExecutor::s_signal_exec.lock();
        GuiThreadExecutor::s_signal_remove.lock();
    }
    ~SignalsHeld()
    {
        GuiThreadExecutor::s_signal_remove.unlock();
        GuiThreadExecutor::s_signal_exec.unlock();
    }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
};

// Removes the first occurrence, keeping the order of the rest.
void removeFirst(Array<GuiThreadExecutor*>& list, GuiThreadExecutor* executor)
{
    for (int i = 0; i < list.getCount(); ++i)
    {
        if (list[i] == executor)
        {
            list.removeAt(i);
            return;
        }
    }
}
}

// ---- GuiExecutorReceiver ----

GuiExecutorReceiver::GuiExecutorReceiver(wxEvtHandler* window)
    : m_window(window)
{
    m_window->Bind(vnEVT_GUI_EXECUTE, &GuiExecutorReceiver::onGuiExecute, this);
    using Receive = Slot_1_MemFunc<GuiExecutorReceiver, GuiThreadExecutor*>;
    m_slots.addSlot(GuiThreadExecutor::s_signal_exec.connect(
        new Receive(&GuiThreadExecutor::s_signal_exec, this, &GuiExecutorReceiver::onGuiExecuteAdd)));
    m_slots.addSlot(GuiThreadExecutor::s_signal_remove.connect(
        new Receive(&GuiThreadExecutor::s_signal_remove, this, &GuiExecutorReceiver::onGuiExecuteRemove)));
}

GuiExecutorReceiver::~GuiExecutorReceiver()
{
    // Waits for emissions in progress; afterwards no thread reaches this object.
    m_slots.disconnectAll();
    m_window->Unbind(vnEVT_GUI_EXECUTE, &GuiExecutorReceiver::onGuiExecute, this);
}

void GuiExecutorReceiver::setReady()
{
    std::lock_guard<std::recursive_mutex> lock(m_listLock);
    m_ready = true;
}

void GuiExecutorReceiver::kick()
{
    std::lock_guard<std::recursive_mutex> lock(m_listLock);
    if (m_pending.getCount() > 0 && !m_eventPending)
    {
        m_eventPending = true;
        queueEvent();
    }
}

void GuiExecutorReceiver::onGuiExecuteAdd(GuiThreadExecutor* executor)
{
    // While the start-up collector is connected the same emission reaches it too, and it
    // keeps the executor until the hand-over.
    if (GuiExecutorCollector::isCollecting())
        return;
    std::lock_guard<std::recursive_mutex> lock(m_listLock);
    m_pending.add(executor);
    if (m_ready && !m_eventPending)
    {
        m_eventPending = true;
        queueEvent();
    }
}

void GuiExecutorReceiver::onGuiExecuteRemove(GuiThreadExecutor* executor)
{
    std::lock_guard<std::recursive_mutex> execution(m_executionLock);
    std::lock_guard<std::recursive_mutex> lock(m_listLock);
    removeFirst(m_pending, executor);
}

void GuiExecutorReceiver::onGuiExecute(wxCommandEvent&)
{
    std::lock_guard<std::recursive_mutex> execution(m_executionLock);
    Array<GuiThreadExecutor*> batch;
    {
        std::lock_guard<std::recursive_mutex> lock(m_listLock);
        if (m_pending.getCount() > 0)
        {
            batch.allocate(0, m_pending.getCount());
            for (GuiThreadExecutor* executor : m_pending)
                batch.add(executor);
        }
        m_pending.release();
    }
    for (GuiThreadExecutor* executor : batch)
    {
        executor->execute();
        delete executor;
    }
    std::lock_guard<std::recursive_mutex> lock(m_listLock);
    if (m_pending.getCount() > 0)
        queueEvent(); // added while the batch ran: the flag stays set
    else
        m_eventPending = false;
}

int GuiExecutorReceiver::getPendingCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_listLock);
    return m_pending.getCount();
}

void GuiExecutorReceiver::queueEvent()
{
    wxQueueEvent(m_window, new wxCommandEvent(vnEVT_GUI_EXECUTE, -1));
}

// ---- GuiExecutorCollector ----

GuiExecutorCollector::GuiExecutorCollector()
{
    using Receive = Slot_1_MemFunc<GuiExecutorCollector, GuiThreadExecutor*>;
    SignalsHeld held;
    m_slots.addSlot(GuiThreadExecutor::s_signal_exec.connect(
        new Receive(&GuiThreadExecutor::s_signal_exec, this, &GuiExecutorCollector::onCollect)));
    m_slots.addSlot(GuiThreadExecutor::s_signal_remove.connect(
        new Receive(&GuiThreadExecutor::s_signal_remove, this, &GuiExecutorCollector::onWithdraw)));
    m_connected = true;
    g_collectors.fetch_add(1);
}

GuiExecutorCollector::~GuiExecutorCollector()
{
    disconnect();
    // The executors are not ours to delete: after a hand-over they belong to the receiver.
    m_collected.release();
}

bool GuiExecutorCollector::isCollecting()
{
    return g_collectors.load() > 0;
}

int GuiExecutorCollector::getCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_collected.getCount();
}

void GuiExecutorCollector::handOver()
{
    // Both signals stay locked from the change of receivers until every collected
    // executor has been passed on: an addition of another thread reaches either the
    // collector before or the receiver after, a withdrawal finds the executor wherever it
    // is. The signal locks come first, as in every emission that reaches our slots.
    SignalsHeld held;
    disconnect();
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (GuiThreadExecutor* executor : m_collected)
        GuiThreadExecutor::s_signal_exec.emit(executor);
    m_collected.release();
}

void GuiExecutorCollector::onCollect(GuiThreadExecutor* executor)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_collected.add(executor);
}

void GuiExecutorCollector::onWithdraw(GuiThreadExecutor* executor)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    removeFirst(m_collected, executor);
}

void GuiExecutorCollector::disconnect()
{
    SignalsHeld held;
    if (!m_connected)
        return;
    m_connected = false;
    g_collectors.fetch_sub(1);
    // Only this thread ever takes the container's lock, so taking it under the signals'
    // locks cannot meet a thread that holds it and waits for them.
    m_slots.disconnectAll();
}
