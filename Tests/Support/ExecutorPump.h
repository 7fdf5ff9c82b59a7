#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "Core/GuiThreadExecutor.h"

namespace TestSupport
{
// The GUI thread's side of the executor hand-over for tests without an event loop:
// executors made ready on any thread run when the test thread pumps, once each, in order.
// Header-only: it uses the core, which every test program that includes it links.
class ExecutorPump
{
public:
    ExecutorPump()
    {
        m_slots.addSlot(GuiThreadExecutor::s_signal_exec.connect(new Slot_1_MemFunc<ExecutorPump, GuiThreadExecutor*>(
            &GuiThreadExecutor::s_signal_exec, this, &ExecutorPump::add)));
    }
    ~ExecutorPump()
    {
        m_slots.disconnectAll();
        for (GuiThreadExecutor* e : m_pending)
            delete e;
    }
    ExecutorPump(const ExecutorPump&) = delete;
    ExecutorPump& operator=(const ExecutorPump&) = delete;

    // Runs executors until `done` holds or the time is up; returns done().
    bool until(const std::function<bool()>& done, int timeoutMs = 10000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::vector<GuiThreadExecutor*> batch;
            {
                std::lock_guard<std::mutex> guard(m_mutex);
                batch.swap(m_pending);
            }
            for (GuiThreadExecutor* e : batch)
            {
                e->execute();
                delete e;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

private:
    void add(GuiThreadExecutor* e)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_pending.push_back(e);
    }

    SlotContainer m_slots;
    std::mutex m_mutex;
    std::vector<GuiThreadExecutor*> m_pending;
};
}
