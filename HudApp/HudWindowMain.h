#pragma once

#include <atomic>

#include <wx/frame.h>
#include <wx/timer.h>

#include "Core/Signals.h"
#include "HudApp/HudIpcClient.h"

class GuiThreadExecutor;
class HudCommand;
class wxMenu;

wxDECLARE_EVENT(EVT_HUD_STARTUP, wxCommandEvent);
wxDECLARE_EVENT(EVT_HUD_SHUTDOWN, wxCommandEvent);
wxDECLARE_EVENT(EVT_HUD_EXECUTE, wxCommandEvent);
wxDECLARE_EVENT(EVT_HUD_MENU, wxCommandEvent);
wxDECLARE_EVENT(EVT_HUD_FRAME, wxCommandEvent);

// The HUD program's hidden frame, never shown: the application's top window, the owner of
// the channel client, the home of the 33 ms monitor timer that drives every table
// overlay (a batch of commands the reader thread applied gets its frame at once rather
// than at the timer's next tick: one early pass of the overlays at a time is queued),
// and the GUI thread's receiving end for what other threads hand over (GUI
// executors, popup menus, the shutdown). Every hand-over is an event of its own on the
// toolkit's thread-safe queue, so executors run once each, in the order they were made
// ready. Requests of items and overlays pass through here to the channel on the thread
// that raised them.
class HudWindowMain : public wxFrame
{
public:
    static constexpr int monitorTimerId = 5999;
    static constexpr int monitorIntervalMs = 33;
    // How long a note save waits for room in the request pipe before the dialog says it
    // was not saved.
    static constexpr int noteSaveWaitMs = 2000;

    HudWindowMain();
    ~HudWindowMain() override;

    // The interval of the monitor timer of frames made from now on (monitorIntervalMs);
    // returns the one it replaces. Tests lengthen it to see what draws without the timer.
    static int setMonitorInterval(int ms);

    void onGuiSignal(gui_signal_e value);
    void onGuiExecuteSignal(GuiThreadExecutor* executor);
    void onMenuSignal(wxMenu* menu);
    void onRequestSignal(const HudCommand& command);
    // The table, flag, group and filter menus, the filter list the groups read and the
    // handlers of the tag and filter lists: installed at start, before the channel's
    // reader thread runs.
    static void installMenus();

private:
    void onStartup(wxCommandEvent& event);
    void onShutdown(wxCommandEvent& event);
    void onGuiExecute(wxCommandEvent& event);
    void onGuiMenu(wxCommandEvent& event);
    void onAppliedFrame(wxCommandEvent& event);
    void onTimerMonitor(wxTimerEvent& event);
    // Stops the reader thread, closes the pipes and frees the client, if one is held.
    void releaseClient();

    SlotContainer m_slots;
    // Read by request on any thread; cleared only after the reader thread is joined.
    std::atomic<HudIpcClient*> m_client{nullptr};
    wxTimer m_timer;
    // An early pass of the overlays is queued and has not run yet.
    std::atomic<bool> m_framePending{false};

    wxDECLARE_EVENT_TABLE();
};
