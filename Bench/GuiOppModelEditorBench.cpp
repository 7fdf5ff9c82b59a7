// The opponent-model editor: the first opening of the window with the five shipped
// models (store loading, range models, controls, grid rows and the first graph), and one
// redraw of the range graph as a drag does it (clear, six series, one paint). Needs a
// display (DISPLAY); skipped without one. The program's data and the user's folder are folders
// of the benchmark's own, holding what an installation holds (IcmWindowBench.h).
#include "BenchToolkit.h"
#include "IcmWindowBench.h"

#include <benchmark/benchmark.h>

#include "Gui/Icm/OppModelEditor.h"
#include "Icm/OppModel.h"
#include "Ranges/RangeModelManager.h"

namespace
{
bool prepareFolders()
{
    static const bool ready =
        IcmWindowBench::makeProgramFolders("oppbench", {"Very Tight", "Tight", "Average", "Loose", "Very Loose"});
    return ready;
}

void BM_OppModelEditorFirstOpen(benchmark::State& state)
{
    if (!startToolkit() || !prepareFolders())
    {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        wdICMOppModelEditor::destroy();
        IcmWindowBench::pumpEvents();
        wdICMOppModel::resetForTests();
        RangeModelManager::g_inst.reset();
        state.ResumeTiming();
        wdICMOppModelEditor* editor = wdICMOppModelEditor::inst();
        if (!editor)
        {
            state.SkipWithError("the editor did not open");
            return;
        }
        editor->Show();
        editor->Update();
    }
    wdICMOppModelEditor::destroy();
    IcmWindowBench::pumpEvents();
}
BENCHMARK(BM_OppModelEditorFirstOpen)->Unit(benchmark::kMillisecond);

void BM_OppModelGraphDragRedraw(benchmark::State& state)
{
    if (!startToolkit() || !prepareFolders())
    {
        state.SkipWithError("no display");
        return;
    }
    wdICMOppModelEditor* editor = wdICMOppModelEditor::inst();
    if (!editor)
    {
        state.SkipWithError("the editor did not open");
        return;
    }
    editor->SetSize(1000, 700);
    editor->Show();
    editor->setPlayers(9);
    editor->setPosition(wdICMOppModel::POS_EARLY);
    editor->updateGraph(true, true);
    IcmWindowBench::pumpEvents();
    bool up = false;
    for (auto _ : state)
    {
        up = !up;
        editor->setRangePoint(wdICMOppModel::ACT_PUSH, 2, up ? 0.6 : 0.3);
        editor->updateGraph(false, false);
    }
    wdICMOppModelEditor::destroy();
    IcmWindowBench::pumpEvents();
}
BENCHMARK(BM_OppModelGraphDragRedraw)->Unit(benchmark::kMillisecond);
} // namespace
