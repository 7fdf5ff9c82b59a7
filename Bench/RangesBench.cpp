// The hold'em range grid panel under a display: building and first showing the panel
// (169 cells, the model chooser, sliders, the group bar) on the shipped models, and one
// step of the include slider: the band applied to the 169 cells, the cells repainted,
// the share label and the range text rewritten. Skipped without a display (DISPLAY).
#include "BenchToolkit.h"

#include <benchmark/benchmark.h>
#include <wx/evtloop.h>
#include <wx/frame.h>

#include "Core/Settings/Options.h"
#include "Gui/Ranges/vnHandRangeSelectPanel.h"

namespace
{
void pump()
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    for (int round = 0; round < 3; ++round)
    {
        while (loop && loop->Pending())
            loop->Dispatch();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }
}

bool ready(benchmark::State& state)
{
    if (!startToolkit())
    {
        state.SkipWithError("no display");
        return false;
    }
    Options::setAppDirectory(VN_SOURCE_DIR);
    if (!RangeModelManager::g_inst.init())
    {
        state.SkipWithError("no range models");
        return false;
    }
    return true;
}

void RangeGridBuildAndShow(benchmark::State& state)
{
    if (!ready(state))
        return;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Ranges", wxPoint(0, 0), wxSize(700, 700));
    frame->Show();
    pump();
    for (auto _ : state)
    {
        auto* panel = new vnHandRangeSelectPanel(frame, 0, 0, 0, false, true, true, 0, false);
        panel->Show();
        panel->Refresh();
        panel->Update();
        pump();
        state.PauseTiming();
        panel->Destroy();
        pump();
        state.ResumeTiming();
    }
    frame->Destroy();
    pump();
}
BENCHMARK(RangeGridBuildAndShow)->Unit(benchmark::kMillisecond);

void RangeGridSliderStep(benchmark::State& state)
{
    if (!ready(state))
        return;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Ranges", wxPoint(0, 0), wxSize(700, 700));
    auto* panel = new vnHandRangeSelectPanel(frame, 0, 0, 0, false, true, true, 0, false);
    frame->Show();
    pump();
    int value = 0;
    for (auto _ : state)
    {
        value = (value + 1) % 101;
        panel->getIncludeSlider()->SetValue(value);
        wxScrollEvent step(wxEVT_SCROLL_THUMBTRACK, vnHandRangeSelectPanel::ID_INCLUDE_SLIDER, value);
        step.SetEventObject(panel->getIncludeSlider());
        panel->GetEventHandler()->ProcessEvent(step);
        panel->Update();
        pump();
    }
    frame->Destroy();
    pump();
}
BENCHMARK(RangeGridSliderStep)->Unit(benchmark::kMillisecond);
} // namespace
