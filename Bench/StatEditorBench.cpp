// Opening the "Statistics" window: the private copy of the definitions loaded from the
// shipped catalogue and the twelve section items populated, until the window is shown and
// its events are handled; then it is closed again. Needs a display (DISPLAY).
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "BenchToolkit.h"
#include "Core/Settings/Options.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/StatEditor/wfCustomStats.h"

namespace
{
void handlePending()
{
    for (int i = 0; i < 20 && wxTheApp->Pending(); ++i)
        wxTheApp->Dispatch();
    wxTheApp->ProcessIdle();
}

void BM_OpenStatisticsWindow(benchmark::State& state)
{
    if (!startToolkit())
    {
        state.SkipWithError("no display");
        return;
    }
    char folder[] = "/tmp/vnbench-stateditor-XXXXXX";
    if (!mkdtemp(folder))
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    Options::setUserDirectory(folder);
    Options::setAppDirectory(VN_SOURCE_DIR);
    int rows = 0;
    for (auto _ : state)
    {
        wfCustomStats* window = new wfCustomStats(nullptr);
        window->Show();
        handlePending();
        state.PauseTiming();
        rows = 0;
        for (vnCustomStatSectionItem* item : window->getSectionItems())
            rows += item->getGrid()->getRowCount();
        window->Destroy();
        handlePending();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    Options::setUserDirectory(wxString());
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}
BENCHMARK(BM_OpenStatisticsWindow)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace

BENCHMARK_MAIN();
