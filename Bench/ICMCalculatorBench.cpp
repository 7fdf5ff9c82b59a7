// The ICM calculator's run as the calculator starts it on the thread pool: a fresh equity
// function and every seat's equity, for a final table of 9 players paying 3, of 10 paying
// 10, and a full calculator of 20 paying 20.
#include <benchmark/benchmark.h>

#include "Database/Expressions/QE_FunctionEquityICM.h"
#include "Icm/Calc/ICMCalcRun.h"

namespace
{
// Unequal stacks (no two alike) and prizes falling by place, summing to 100.
void calculatorRun(benchmark::State& state)
{
    const int players = static_cast<int>(state.range(0));
    const int paid = static_cast<int>(state.range(1));
    Array<double> stacks;
    double total = 0.0;
    for (int i = 0; i < players; ++i)
    {
        stacks.add(1000.0 + 350.0 * i + 25.0 * (i % 3));
        total += stacks[i];
    }
    Array<double> prizes;
    double weights = 0.0;
    for (int i = 0; i < paid; ++i)
        weights += paid - i;
    for (int i = 0; i < paid; ++i)
        prizes.add(100.0 * (paid - i) / weights);
    const wxString description = "1 Table SNG";
    for (auto _ : state)
    {
        QE_FunctionEquityICM icm(nullptr, false);
        const Array<double> equities =
            calcICMSeatEquities(icm, prizes, stacks, description, total, 0.0, []() { return false; });
        benchmark::DoNotOptimize(equities[0]);
    }
}
BENCHMARK(calculatorRun)
    ->Args({9, 3})
    ->Args({10, 10})
    ->Args({20, 20})
    ->Unit(benchmark::kMicrosecond);
} // namespace
