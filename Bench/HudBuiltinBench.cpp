// The built-in HUD profiles.
//   HudBuiltinCreateDefault: createDefault of "Cash - Default" (argument 1) or
//     "Tournament - Default" (argument 0) into a fresh layout store, the font cache warm;
//     the store is made and destroyed outside the timing.
#include <benchmark/benchmark.h>

#include <memory>

#include <wx/init.h>

#include "Core/FontManager.h"
#include "Hud/LayoutManager.h"

namespace
{
void HudBuiltinCreateDefault(benchmark::State& state)
{
    wxInitializer toolkit;
    const wxString name = state.range(0) ? "Cash - Default" : "Tournament - Default";
    for (int weight : {400, 700})
        FontManager::inst().getFont(10, 70, 90, weight, false, "Geneva");
    for (auto _ : state)
    {
        state.PauseTiming();
        auto store = std::make_unique<LayoutManager>();
        state.ResumeTiming();
        store->createDefault(name);
        state.PauseTiming();
        if (!store->findProfileInfo(name))
            state.SkipWithError("no profile built");
        store.reset();
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK(HudBuiltinCreateDefault)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();
