#pragma once

// What the report benchmarks share: one frame on an active event loop with the GUI
// thread's side of the loaders' hand-over, turns of that loop that also drive the
// controls' refresh ticks, and waits on a condition with a limit.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "Core/Array.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Gui/Reports/vnQueryCtrlBase.h"

namespace ReportBench
{
using Clock = std::chrono::steady_clock;

struct Window
{
    wxEventLoop loop;
    wxFrame* frame = nullptr;
    std::unique_ptr<GuiExecutorReceiver> receiver;
    std::string failure;

    // Makes the loop the active one and builds the frame with the given sizer (a vertical
    // box when none), ready to take hand-overs; the caller shows it once it is filled.
    void open(const wxString& title, const wxSize& size, wxSizer* sizer = nullptr)
    {
        wxEventLoopBase::SetActive(&loop);
        frame = new wxFrame(nullptr, wxID_ANY, title, wxPoint(0, 0), size);
        frame->SetSizer(sizer ? sizer : new wxBoxSizer(wxVERTICAL));
        receiver = std::make_unique<GuiExecutorReceiver>(frame);
        receiver->setReady();
    }
};

inline void turn()
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    while (loop && loop->Pending())
        loop->Dispatch();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

inline void turn(vnQueryCtrlBase* control)
{
    turn();
    if (control)
        control->refreshTick();
}

inline void turn(const Array<vnQueryCtrlBase*>& controls)
{
    turn();
    for (int i = 0; i < controls.getCount(); ++i)
        controls[i]->refreshTick();
}

// Turns the loop (and the tick, when there is one) until done or the limit.
inline bool turnUntil(const std::function<bool()>& done, const std::function<void()>& tick, int limitMs = 120000)
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(limitMs);
    while (!done() && Clock::now() < end)
    {
        turn();
        if (tick)
            tick();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return done();
}

inline bool turnUntil(vnQueryCtrlBase* control, const std::function<bool()>& done, int limitMs = 60000)
{
    return turnUntil(done, [control] {
        if (control)
            control->refreshTick();
    }, limitMs);
}

inline bool turnUntil(const Array<vnQueryCtrlBase*>& controls, const std::function<bool()>& done,
                      int limitMs = 60000)
{
    return turnUntil(done, [&controls] {
        for (int i = 0; i < controls.getCount(); ++i)
            controls[i]->refreshTick();
    }, limitMs);
}

// A control whose load and retrieval have ended.
inline bool loaded(vnQueryCtrlBase* control)
{
    return control->isLoaded() && !control->isLoadPending() && !control->isRetrievePending();
}

inline bool loadedWithin(vnQueryCtrlBase* control, int limitMs = 120000)
{
    return turnUntil(control, [control] { return loaded(control); }, limitMs);
}
} // namespace ReportBench
