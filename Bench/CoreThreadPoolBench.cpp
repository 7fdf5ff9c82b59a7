// Wake-up latency of the thread pool for tiny tasks: from start() on the calling thread
// until the task's entry has signalled back (two thread wake-ups, no thread creation).
#include <atomic>

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/init.h>

#include "Core/Events.h"
#include "Core/ThreadPool.h"

namespace
{
void startToolkit()
{
    if (!wxAppConsole::GetInstance())
        wxInitialize();
}

class SignalTask : public ThreadInterface
{
public:
    explicit SignalTask(VnxEvent& done)
        : m_done(done)
    {
    }
    void entry() override { m_done.SetEvent(); }

private:
    VnxEvent& m_done;
};

class CountTask : public ThreadInterface
{
public:
    CountTask(std::atomic<int>& left, VnxEvent& done)
        : m_left(left)
        , m_done(done)
    {
    }
    void entry() override
    {
        if (--m_left == 0)
            m_done.SetEvent();
    }

private:
    std::atomic<int>& m_left;
    VnxEvent& m_done;
};
}

// One tiny task at a time: start, wait for its signal.
static void BM_ThreadPoolWakeUpRoundTrip(benchmark::State& state)
{
    startToolkit();
    ThreadPool pool;
    pool.startup();
    VnxEvent done(true);
    for (auto _ : state)
    {
        pool.start(SmartPointer<ThreadInterface>(new SignalTask(done)));
        done.WaitForEvent();
    }
    state.counters["threads"] = static_cast<double>(pool.getThreadCount());
    pool.shutdown();
}
BENCHMARK(BM_ThreadPoolWakeUpRoundTrip)->UseRealTime();

// A burst of four tiny tasks, one per initial thread, waited for together.
static void BM_ThreadPoolBurstOfFour(benchmark::State& state)
{
    startToolkit();
    ThreadPool pool;
    pool.startup();
    VnxEvent done(true);
    std::atomic<int> left{0};
    for (auto _ : state)
    {
        left = 4;
        for (int i = 0; i < 4; ++i)
            pool.start(SmartPointer<ThreadInterface>(new CountTask(left, done)));
        done.WaitForEvent();
    }
    state.counters["threads"] = static_cast<double>(pool.getThreadCount());
    pool.shutdown();
}
BENCHMARK(BM_ThreadPoolBurstOfFour)->UseRealTime();
