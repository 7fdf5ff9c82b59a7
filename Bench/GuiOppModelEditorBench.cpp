// The opponent-model editor: the first opening of the window with the five shipped
// models (store loading, range models, controls, grid rows and the first graph), and one
// redraw of the range graph as a drag does it (clear, six series, one paint). Needs a
// display (DISPLAY); skipped without one. The models and range models are copied into
// folders of the benchmark's own.
#include "BenchToolkit.h"

#include <cstdlib>

#include <benchmark/benchmark.h>
#include <wx/filefn.h>

#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Gui/Icm/OppModelEditor.h"
#include "Icm/OppModel.h"
#include "Ranges/RangeModelManager.h"

namespace
{
bool prepareFolders()
{
    static const bool ready = [] {
        char app[] = "/tmp/vn-oppbench-app-XXXXXX";
        char user[] = "/tmp/vn-oppbench-user-XXXXXX";
        if (!mkdtemp(app) || !mkdtemp(user))
            return false;
        Options::setAppDirectory(app);
        Options::setUserDirectory(user);
        vnMkPath(RangeModelManager::getPath(false));
        for (const char* name : {"Sklansky-Karlson", "Hand Vs 3 Randoms"})
            wxCopyFile(wxString(VN_SOURCE_DIR "/Data/HandRange/Holdem/Models/") + name + ".xml",
                       RangeModelManager::getFile(false, name));
        vnMkPath(wdICMOppModel::systemFolder());
        for (const char* name : {"Very Tight", "Tight", "Average", "Loose", "Very Loose"})
            if (!wxCopyFile(wxString(VN_SOURCE_DIR "/Data/ICM/OpponentModels/") + name + ".xml",
                            wdICMOppModel::systemFolder() + name + ".xml"))
                return false;
        return true;
    }();
    return ready;
}

void pump()
{
    for (int i = 0; i < 5 && wxTheApp->Pending(); ++i)
        wxTheApp->Dispatch();
    wxTheApp->ProcessIdle();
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
        pump();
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
    pump();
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
    pump();
    bool up = false;
    for (auto _ : state)
    {
        up = !up;
        editor->setRangePoint(wdICMOppModel::ACT_PUSH, 2, up ? 0.6 : 0.3);
        editor->updateGraph(false, false);
    }
    wdICMOppModelEditor::destroy();
    pump();
}
BENCHMARK(BM_OppModelGraphDragRedraw)->Unit(benchmark::kMillisecond);
} // namespace
