// The import status log's two costs: queuing one line on the reporting thread (what every
// import path pays per line), and showing one batch on the GUI thread (how long the GUI
// is held by a busy import). Needs a display (DISPLAY); skipped without one. The program
// log is off, as in a normal run.
#include "BenchToolkit.h"
#include <cstdlib>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include "Core/GuiThreadExecutor.h"
#include "Import/ImportStatus.h"

namespace
{

// Runs handed-over executors on the GUI thread, as the main window does.
void onExec(GuiThreadExecutor* executor)
{
    wxTheApp->CallAfter([executor] {
        executor->execute();
        delete executor;
    });
}

// One frame with the status panel, made on first use and kept for the program's life.
struct StatusWindow
{
    StatusWindow()
    {
        slots.addSlot(GuiThreadExecutor::s_signal_exec.connect(
            new Slot_1_Func<GuiThreadExecutor*>(&GuiThreadExecutor::s_signal_exec, &onExec)));
        frame = new wxFrame(nullptr, wxID_ANY, "Import status bench");
        status = new vnImportStatus(frame, wxID_ANY);
        log = dynamic_cast<wxTextCtrl*>(status->GetChildren().GetFirst()->GetData());
        frame->Show();
    }
    SlotContainer slots;
    wxFrame* frame = nullptr;
    vnImportStatus* status = nullptr;
    wxTextCtrl* log = nullptr;
};

StatusWindow& window()
{
    static StatusWindow* w = new StatusWindow;
    return *w;
}

// Processes the GUI's events until the log shows `lines` lines.
void pumpUntilShown(wxTextCtrl* log, int lines)
{
    wxEventLoopBase* active = wxEventLoopBase::GetActive();
    wxEventLoop own;
    if (!active)
    {
        wxEventLoopBase::SetActive(&own);
        active = &own;
    }
    while (log->GetNumberOfLines() - 1 < lines)
    {
        while (active->Pending())
            active->Dispatch();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        wxMilliSleep(1);
    }
    if (active == &own)
        wxEventLoopBase::SetActive(nullptr);
}

void BM_ImportStatusQueueLine(benchmark::State& state)
{
    if (!startToolkit())
    {
        state.SkipWithError("no display");
        return;
    }
    StatusWindow& w = window();
    const wxString text = "PokerSite: Hand Imported (#245123456789) from Table 'Alpha' 6-max";
    int queued = 0;
    for (auto _ : state)
    {
        vnImportStatusMessage(vnImportStatus::MSG_INFO, text);
        if (++queued == 5000)
        {
            // Show and clear what is queued, off the clock, so the batch stays small.
            state.PauseTiming();
            pumpUntilShown(w.log, 5000);
            w.log->Clear();
            queued = 0;
            state.ResumeTiming();
        }
    }
    // After the timed loop: show the rest so the next benchmark starts empty.
    if (queued)
        pumpUntilShown(w.log, queued);
    w.log->Clear();
}
BENCHMARK(BM_ImportStatusQueueLine);

// From the timer event to the batch on screen, measured with the 250 ms delay taken out:
// the time the GUI thread spends on the batch is the wall time minus the delay.
void BM_ImportStatusShowBatch(benchmark::State& state)
{
    if (!startToolkit())
    {
        state.SkipWithError("no display");
        return;
    }
    StatusWindow& w = window();
    const int lines = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        w.log->Clear();
        for (int i = 0; i < lines; ++i)
            vnImportStatusMessage(vnImportStatus::MSG_INFO, wxString::Format("PokerSite: Hand Imported (#%d)", i));
        state.ResumeTiming();
        pumpUntilShown(w.log, lines);
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_ImportStatusShowBatch)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
}
