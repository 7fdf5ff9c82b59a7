// The Merge XML feeder following a growing file: 10,000 corpus records appended in 100
// portions, each portion read by the feeder as the automatic import reads it. The time
// of one read should follow the new records only, never the records converted before.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "Database/Lookups/CurrencyManager.h"
#include "MergeBenchRecords.h"
#include "Sites/Merge/MergeHandHistoryFeeder.h"

namespace
{
void BM_MergeGrowingXmlFileAppend(benchmark::State& state)
{
    CurrencyManager::m_inst.init();
    std::string reason;
    const std::vector<MergeBench::Source> sources = MergeBench::corpusSources(reason);
    if (sources.empty())
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    // One source whose records share its description: the tournament file of the newer
    // format, repeated to 10,000 records.
    const MergeBench::Source& source = sources[9];
    constexpr int kAppends = 100;
    constexpr int kPerAppend = 100;
    std::string folder = "/tmp/vn-merge-bench.XXXXXX";
    if (!::mkdtemp(folder.data()))
    {
        state.SkipWithError("cannot make a folder");
        return;
    }
    const std::string path = folder + "/growing.xml";
    long long next = 1;
    double firstTen = 0, lastTen = 0, all = 0;
    long long hands = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << source.description;
        }
        MergeHandHistoryFeeder feeder;
        feeder.moveProcessed(false);
        wxString error;
        feeder.loadFile(wxString::FromUTF8(path), false, error);
        size_t index = 0;
        state.ResumeTiming();
        for (int a = 0; a < kAppends; ++a)
        {
            state.PauseTiming();
            {
                std::ofstream out(path, std::ios::binary | std::ios::app);
                for (int r = 0; r < kPerAppend; ++r)
                    out << MergeBench::renumbered(source.records[index++ % source.records.size()], next++);
            }
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            const wxString text = feeder.readMore();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            benchmark::DoNotOptimize(text.length());
            hands += text.Freq('\n') > 0 ? kPerAppend : 0;
            all += ms;
            if (a < 10)
                firstTen += ms;
            if (a >= kAppends - 10)
                lastTen += ms;
        }
    }
    std::filesystem::remove_all(folder);
    const double passes = static_cast<double>(state.iterations());
    state.counters["ms/append"] = all / passes / kAppends;
    state.counters["first10_ms/append"] = firstTen / passes / 10;
    state.counters["last10_ms/append"] = lastTen / passes / 10;
    state.counters["hands"] = static_cast<double>(hands) / passes;
}
BENCHMARK(BM_MergeGrowingXmlFileAppend)->Unit(benchmark::kMillisecond)->Iterations(3);
}
