// The query calendar's month switch over the 100,000 generated hands of the test server
// (from the user's pick of a month to the filled month, "Player 1" active), and one paint
// of a 13 x 13 heat map at 600 x 450 pixels.
#include "BenchToolkit.h"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <benchmark/benchmark.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "Core/Settings/Options.h"
#include "Core/Signals.h"
#include "Database/ConnectionManager.h"
#include "Database/Query/Query.h"
#include "Database/Stats/StatManager.h"
#include "DatabaseBenchHands.h"
#include "Gui/Controls/Charts/vnCalendar.h"
#include "Gui/Controls/Charts/vnHeatMap.h"
#include "Players/Player.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Gui/Reports/vnQueryCalendar.h"

namespace
{
using Clock = std::chrono::steady_clock;

// Frame, cell data and bitmap are all set up before the timed loop, so an iteration costs one full
// paint of the 169 cells into memory and nothing else.
void HeatMapPaint(benchmark::State& state)
{
    if (!startToolkit())
    {
        state.SkipWithError("no display");
        return;
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "heat map bench", wxPoint(0, 0), wxSize(640, 500));
    auto* map = new vnHeatMap(frame, wxID_ANY, 13, 13);
    map->SetSize(wxSize(600, 450));
    frame->Show();
    for (int r = 0; r < 13; ++r)
        for (int c = 0; c < 13; ++c)
        {
            // The smaller index supplies the first letter, so both halves of the grid name the
            // higher rank first: row 0, column 1 gives "AKs", row 1, column 0 gives "AKo", and the
            // diagonal gives a bare pair such as "AA".
            map->setLabel(r, c, wxString::Format("%c%c%s", "AKQJT98765432"[std::min(r, c)],
                                                 "AKQJT98765432"[std::max(r, c)], r == c ? "" : (c > r ? "s" : "o")));
            // The remainder is taken before the multiplication, so values run from 0 to 90 in
            // steps of 2.5. Row 2, column 12 is cell 38, which gives 1 and then 2.5, printed as
            // "2.50"; from 10 upwards one decimal is printed.
            const double value = (r * 13 + c) % 37 * 2.5;
            map->setValue(r, c, value, wxString::Format(value >= 10 ? "%.1f" : "%.2f", value));
        }
    wxBitmap bitmap(600, 450, 24);
    wxMemoryDC dc(bitmap);
    for (auto _ : state)
        map->paint(dc, wxSize(600, 450));
    dc.SelectObject(wxNullBitmap);
    // The map is a child of the frame and goes with it.
    frame->Destroy();
    state.counters["cells"] = 169;
}
BENCHMARK(HeatMapPaint)->Name("Charts/HeatMapPaint169Cells600x450")->Unit(benchmark::kMillisecond);

// An empty `failure` means the other members are ready for use; otherwise `frame` and `receiver`
// are still null.
struct ServerWindow
{
    wxEventLoop loop;
    wxFrame* frame = nullptr;
    std::unique_ptr<GuiExecutorReceiver> receiver;
    std::string failure;
};

// Built on the first call and kept for the rest of the process, so repeated runs share one frame
// and one database set-up. A failed set-up is kept too and is not tried again; callers check
// `failure` before touching the frame.
ServerWindow* serverWindow()
{
    static ServerWindow* window = []() -> ServerWindow* {
        auto* w = new ServerWindow;
        if (!DatabaseBenchHands::startReportBench("calendar", w->failure))
            return w;
        if (!DatabaseBenchHands::activateWithCache("CalendarBench", "CalendarHeatMapBench", w->failure))
            return w;
        Player::inst()->setActivePlayer("Player 1", 100);
        // The loop is never run. Making it active lets turnUntil find it and dispatch its events
        // by hand.
        wxEventLoopBase::SetActive(&w->loop);
        w->frame = new wxFrame(nullptr, wxID_ANY, "calendar", wxPoint(0, 0), wxSize(900, 600));
        w->frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        w->receiver = std::make_unique<GuiExecutorReceiver>(w->frame);
        w->receiver->setReady();
        w->frame->Show();
        return w;
    }();
    return window;
}

// Pending events, idle handlers, then the control's tick, until done or the time is up.
bool turnUntil(vnQueryCtrlBase* control, const std::function<bool()>& done, int limitMs = 30000)
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(limitMs);
    while (!done() && Clock::now() < end)
    {
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        while (loop && loop->Pending())
            loop->Dispatch();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        if (control)
            control->refreshTick();
        // Gives other threads time to work between turns; it also means completion is noticed up
        // to about half a millisecond late.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // Asked again so that work completed during the last turn counts even if the deadline has
    // passed.
    return done();
}

// Turns the control's loaded signal into a flag that turnUntil can poll. The slot holds a plain
// pointer to this object, so the destructor must disconnect it before the object goes.
struct LoadWatch
{
    explicit LoadWatch(vnQueryCtrlBase* control)
    {
        slots.addSlot(control->sigLoaded.connect(
            new Slot_1_MemFunc<LoadWatch, vnQueryCtrlBase*>(&control->sigLoaded, this, &LoadWatch::loadedOne)));
    }
    ~LoadWatch() { slots.disconnectAll(); }
    void loadedOne(vnQueryCtrlBase*) { loaded = true; }
    bool loaded = false;
    SlotContainer slots;
};

// From the pick of a month in the calendar's list to the month's days filled (January and
// February 2026 of the generated hands in turn).
void CalendarMonthSwitch(benchmark::State& state)
{
    ServerWindow* w = serverWindow();
    if (!w->failure.empty())
    {
        state.SkipWithError(w->failure.c_str());
        return;
    }
    auto* calendar = new vnQueryCalendar(w->frame, wxID_ANY, "CalendarBench", "Cash");
    calendar->driveTicks(true);
    calendar->loadWhenHidden(true);
    calendar->setPrimaryStat("My Currency Won");
    calendar->setSecondaryStat("Hands");
    w->frame->GetSizer()->Add(calendar, 1, wxEXPAND);
    w->frame->Layout();
    calendar->getCalendar()->setMonth(wxDateTime::Jan, 2026);
    calendar->createQuery();
    wxString error;
    calendar->load(Array<wxString>(), error, true, true);
    wxComboBox* months = calendar->getCalendar()->getMonthList();
    int filled = 0;
    // January is set above, so the first pick is entry 1; `1 - pick` then alternates 0, 1, 0, and
    // no iteration picks the entry chosen just before.
    int pick = 1;
    for (auto _ : state)
    {
        LoadWatch watch(calendar);
        const Clock::time_point start = Clock::now();
        // SetSelection sends no event of its own, so the combo box event a user's pick would cause
        // is built and processed here.
        months->SetSelection(pick);
        wxCommandEvent event(wxEVT_COMBOBOX, months->GetId());
        event.SetEventObject(months);
        months->GetEventHandler()->ProcessEvent(event);
        const bool done = turnUntil(calendar, [&] { return watch.loaded; });
        const Clock::time_point end = Clock::now();
        if (!done)
        {
            state.SkipWithError("the month was not filled within 30 s");
            break;
        }
        // Counted after `end` is taken, so it stays out of the measured time. The reset makes the
        // counter describe the last month only, not a sum.
        filled = 0;
        for (int i = 0; i < 31; ++i)
            filled += calendar->getCalendar()->getDayValue(i).empty() ? 0 : 1;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        pick = 1 - pick;
    }
    state.counters["days_filled"] = filled;
    state.counters["hands"] = DatabaseBenchHands::kHands;
    // The frame outlives this run, so the calendar is taken out and destroyed to leave the sizer
    // empty for the next one.
    w->frame->GetSizer()->Detach(calendar);
    calendar->Destroy();
}
// Manual time reports just the span passed to SetIterationTime. The fixed count keeps the library
// from choosing its own number of these slow iterations.
BENCHMARK(CalendarMonthSwitch)
    ->Name("Reports/CalendarMonthSwitch100kHands")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
} // namespace
