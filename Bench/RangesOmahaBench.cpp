// Omaha ranges without a window: building the hand table cold, one range block through
// the selection, the percentage worker over the whole hand space (result and cancel), and
// dealing random hands from a selection with dead cards.
#include <chrono>
#include <thread>

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include "Core/ThreadPool.h"
#include "Ranges/OmahaRange.h"

namespace
{
// Gives the cancel benchmark a handle on the worker that calcOverallPercent() started. Deriving
// from OmahaRange lets current() name the lock and the thread pointer directly.
struct Worker : OmahaRange
{
    static SmartPointer<vnCalcPctThread> current()
    {
        // The lock is held until the copy for the caller is made; the caller then polls the worker
        // through its own SmartPointer, without the lock.
        std::lock_guard<std::mutex> lock(sm_workerLock);
        return m_pCalcPctThread;
    }
};

void BM_OmahaBuildLookupCold(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        // Drops the table of the previous iteration, outside the timing, so that each build starts
        // from nothing.
        OmahaRange::freeMemory();
        state.ResumeTiming();
        OmahaRange::buildLookup("Omaha Hi");
    }
    // Three arrays of 270,725 int32 and two histograms.
    state.counters["bytes"] = 3.0 * OmahaRange::kHandCount * sizeof(int) + 2 * 61 * sizeof(int);
}
BENCHMARK(BM_OmahaBuildLookupCold)->Unit(benchmark::kMillisecond);

void BM_OmahaInitBoolArray(benchmark::State& state, const char* range)
{
    OmahaRange::buildLookup("Omaha Hi");
    OmahaRange::Selection sel = OmahaRange::newSelection();
    int n = 0;
    for (auto _ : state)
        n = OmahaRange::initBoolArray(sel, range, "Omaha Hi", true);
    state.counters["hands"] = n;
}
BENCHMARK_CAPTURE(BM_OmahaInitBoolArray, categories, "RANGE[PCT:50+SUITED:DBL-ANY+RDOWN:9^,4STR]")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OmahaInitBoolArray, all_hands, "RANGE[H:****]")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OmahaInitBoolArray, suited_king_ace, "RANGE[H:(K*)A*]")->Unit(benchmark::kMillisecond);

// From the start of a worker to its published result.
void BM_OmahaPercentWorker(benchmark::State& state, const char* range)
{
    static wxInitializer toolkit;
    ThreadPool::sm_inst.startup();
    OmahaRange::buildLookup("Omaha Hi");
    for (auto _ : state)
    {
        // Cleared before the worker starts. Cleared afterwards, it could wipe out the flag of a
        // worker that had already published, and the loop below would never end.
        OmahaRange::m_updatePctLabel.store(false);
        OmahaRange::calcOverallPercent(range, "Omaha Hi", true);
        while (!OmahaRange::m_updatePctLabel.load(std::memory_order_acquire))
            std::this_thread::yield();
    }
    ThreadPool::sm_inst.shutdown();
}
// Real time, because the work is done on another thread, which the CPU time of the benchmark's
// thread does not measure.
BENCHMARK_CAPTURE(BM_OmahaPercentWorker, all_hands, "RANGE[H:****]")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_OmahaPercentWorker, grouped, "RANGE[H:(**)(**)]")->Unit(benchmark::kMillisecond)->UseRealTime();

// From the cancel of a running worker to its end.
void BM_OmahaPercentWorkerCancel(benchmark::State& state, const char* range)
{
    static wxInitializer toolkit;
    ThreadPool::sm_inst.startup();
    OmahaRange::buildLookup("Omaha Hi");
    for (auto _ : state)
    {
        state.PauseTiming();
        OmahaRange::calcOverallPercent(range, "Omaha Hi", true);
        SmartPointer<vnCalcPctThread> worker = Worker::current();
        // A worker still NotStarted has nothing to interrupt, so the clock waits until it has left
        // that state, and 5 ms more. A null pointer skips this wait and the cancel below.
        while (worker && worker->getState() == ThreadInterface::NotStarted)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        state.ResumeTiming();
        if (worker)
        {
            worker->cancel();
            while (worker->getState() != ThreadInterface::Finished)
                std::this_thread::yield();
        }
    }
    ThreadPool::sm_inst.shutdown();
}
BENCHMARK_CAPTURE(BM_OmahaPercentWorkerCancel, all_hands, "RANGE[H:****]")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_OmahaPercentWorkerCancel, grouped, "RANGE[H:(**)(**)]")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_OmahaPullRandomHand(benchmark::State& state)
{
    Array<int> list;
    const OmahaRange::Table t = OmahaRange::table();
    // The stride 7919 is prime and no factor of kHandCount (270,725 = 5 x 5 x 7 x 7 x 13 x 17), so
    // the 2000 indices all differ and are spread over the table: i = 35 gives 277,165, which wraps
    // to 6,440. The largest product, 1999 x 7919 = 15,830,081, fits an int.
    for (int i = 0; i < 2000; ++i)
        list.add(t.codes[(i * 7919) % OmahaRange::kHandCount]);
    Array<Array<int>> dead;
    Array<int> cards;
    for (int card : {1, 14, 27, 40, 13, 52})
        cards.add(card);
    dead.add(cards);
    const wxString range = "RANGE[PCT:5]";
    const wxString game = "Omaha Hi";
    for (auto _ : state)
        benchmark::DoNotOptimize(OmahaRange::pullRandomHand(list, range, &dead, game));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OmahaPullRandomHand);
} // namespace
