// Hand-off latency: from GuiThreadExecutor::ready on a worker thread to the start of its
// execute on the GUI thread. Needs a display (DISPLAY); skipped without one.
//
// HandOffSpin: the GUI thread keeps processing pending events, so the figure is the
// cost of the hand-off itself (signal, list, queued event, batch). HandOffEventLoop: the
// GUI thread sleeps in the toolkit's event loop and must be woken up, as in the program.
#include "BenchToolkit.h"
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>

#include "Core/GuiThreadExecutor.h"
#include "Gui/GuiExecutorReceiver.h"

namespace
{
using Clock = std::chrono::steady_clock;


class StampExecutor : public GuiThreadExecutor
{
public:
    StampExecutor(Clock::time_point& executed, std::atomic<bool>& done)
        : m_executed(executed)
        , m_done(done)
    {
    }
    void execute() override
    {
        m_executed = Clock::now();
        m_done.store(true, std::memory_order_release);
    }

private:
    Clock::time_point& m_executed;
    std::atomic<bool>& m_done;
};

// A worker that makes one executor ready each time it is asked to.
class Worker
{
public:
    Worker()
        : m_thread([this] { run(); })
    {
    }
    ~Worker()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_quit = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    void request(Clock::time_point& readied, Clock::time_point& executed, std::atomic<bool>& done)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_readied = &readied;
        m_executed = &executed;
        m_done = &done;
        m_pending = true;
        m_wake.notify_one();
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        while (true)
        {
            m_wake.wait(lock, [this] { return m_pending || m_quit; });
            if (m_quit)
                return;
            m_pending = false;
            StampExecutor* executor = new StampExecutor(*m_executed, *m_done);
            *m_readied = Clock::now();
            executor->ready();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_pending = false;
    bool m_quit = false;
    Clock::time_point* m_readied = nullptr;
    Clock::time_point* m_executed = nullptr;
    std::atomic<bool>* m_done = nullptr;
    std::thread m_thread;
};

void handOff(benchmark::State& state, bool sleepInLoop)
{
    if (!startToolkit())
    {
        state.SkipWithError("no display");
        return;
    }
    wxEvtHandler window;
    GuiExecutorReceiver receiver(&window);
    receiver.setReady();
    wxEventLoop loop;
    wxEventLoopBase::SetActive(&loop);
    Worker worker;
    for (auto _ : state)
    {
        Clock::time_point readied;
        Clock::time_point executed;
        std::atomic<bool> done{false};
        worker.request(readied, executed, done);
        while (!done.load(std::memory_order_acquire))
        {
            if (sleepInLoop)
            {
                // Sleeps until the queued event's wake-up arrives.
                loop.DispatchTimeout(100);
            }
            wxTheApp->ProcessPendingEvents();
        }
        state.SetIterationTime(std::chrono::duration<double>(executed - readied).count());
    }
    wxEventLoopBase::SetActive(nullptr);
}

void HandOffSpin(benchmark::State& state)
{
    handOff(state, false);
}

void HandOffEventLoop(benchmark::State& state)
{
    handOff(state, true);
}
}

BENCHMARK(HandOffSpin)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(HandOffEventLoop)->UseManualTime()->Unit(benchmark::kMicrosecond);
