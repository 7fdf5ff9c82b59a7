/*
 * Runs the GUI thread's side of the program on one hidden frame. The constructor only queues
 * EVT_HUD_STARTUP; its handler installs the hooks, connects the client, ties the signals to this
 * frame and starts the timer. Signals that may come from other threads are turned into queued
 * events, except requests, which go straight to the client through m_client. On shutdown
 * releaseClient cuts the slots and joins the reader before the remaining windows are closed.
 */
#include "HudApp/HudWindowMain.h"

#include <wx/menu.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "Core/GuiThreadExecutor.h"
#include "HudApp/Items/TableItemHud.h"
#include "HudApp/Items/TableItemHudGroup.h"
#include "HudApp/Items/TableItemHudMenu.h"
#include "HudApp/Items/TableItemHudNoteEditor.h"
#include "HudApp/Dialogs/wdHudNotes.h"
#include "HudApp/Dialogs/wdShowHand.h"
#include "HudApp/Log.h"
#include "HudApp/Menus/GroupMenu.h"
#include "HudApp/Menus/HudFilterManager.h"
#include "HudApp/Menus/HudTagManager.h"
#include "HudApp/Menus/TableMenu.h"
#include "HudApp/Overlay/WindowUpdaterHud.h"

wxDEFINE_EVENT(EVT_HUD_STARTUP, wxCommandEvent);
wxDEFINE_EVENT(EVT_HUD_SHUTDOWN, wxCommandEvent);
wxDEFINE_EVENT(EVT_HUD_EXECUTE, wxCommandEvent);
wxDEFINE_EVENT(EVT_HUD_MENU, wxCommandEvent);
wxDEFINE_EVENT(EVT_HUD_FRAME, wxCommandEvent);

wxBEGIN_EVENT_TABLE(HudWindowMain, wxFrame)
    EVT_COMMAND(wxID_ANY, EVT_HUD_STARTUP, HudWindowMain::onStartup)
    EVT_COMMAND(wxID_ANY, EVT_HUD_SHUTDOWN, HudWindowMain::onShutdown)
    EVT_COMMAND(wxID_ANY, EVT_HUD_EXECUTE, HudWindowMain::onGuiExecute)
    EVT_COMMAND(wxID_ANY, EVT_HUD_MENU, HudWindowMain::onGuiMenu)
    EVT_COMMAND(wxID_ANY, EVT_HUD_FRAME, HudWindowMain::onAppliedFrame)
    EVT_TIMER(HudWindowMain::monitorTimerId, HudWindowMain::onTimerMonitor)
wxEND_EVENT_TABLE()

namespace
{
const char* const kComponent = "HudWindowMain";
std::atomic<int> g_monitorIntervalMs{HudWindowMain::monitorIntervalMs};

// QueueEvent may be called from any thread and takes over the event, but not the object set as
// client data: the handler that receives it must free that.
void post(wxEvtHandler* handler, wxEventType type, wxClientData* data = nullptr, void* object = nullptr)
{
    auto* event = new wxCommandEvent(type, wxID_ANY);
    if (data)
        event->SetClientObject(data);
    if (object)
        event->SetClientData(object);
    handler->QueueEvent(event);
}
}

HudWindowMain::HudWindowMain()
    : wxFrame(nullptr, wxID_ANY, "VelvaneHud", wxPoint(0, 0), wxSize(0, 0), 0, "frame"),
      m_timer(this, monitorTimerId)
{
    post(GetEventHandler(), EVT_HUD_STARTUP);
}

HudWindowMain::~HudWindowMain()
{
    m_timer.Stop();
    // Still held when the frame goes without the shutdown command: the reader thread is
    // stopped before its client is freed under it.
    releaseClient();
    m_slots.disconnectAll();
}

// Also runs when the client is already gone: the exchange hands the pointer to one caller, and a
// second call finds null and returns. The client's own gui signal has a slot in m_slots, so the
// slots must go before the client is deleted.
void HudWindowMain::releaseClient()
{
    TableItemHudNoteEditor::setSaveSender(nullptr);
    HudIpcClient* client = m_client.exchange(nullptr);
    if (!client)
        return;
    // Disconnecting the slots waits for requests other threads are writing through the
    // client at this moment; no later one reaches it.
    m_slots.disconnectAll();
    client->disconnect();
    delete client;
}

void HudWindowMain::installMenus()
{
    TableItemHudMenu::setMenuFactory(&makeTableMenu);
    TableItemHudGroup::setMenuFactory(&makeGroupMenu);
    // Copies the manager's list into the group's own type at each call, so the caller gets the
    // filters as they are when it asks.
    TableItemHudGroup::setFilterSource([] {
        std::vector<TableItemHudGroup::Filter> filters;
        const Array<HudFilterManager::Filter> list = HudFilterManager::inst().getFilters();
        for (int i = 0; i < list.getCount(); ++i)
        {
            TableItemHudGroup::Filter filter{list[i].name, {}};
            for (int k = 0; k < list[i].options.getCount(); ++k)
                filter.options.push_back(list[i].options[k]);
            filters.push_back(filter);
        }
        return filters;
    });
    TableItemHudNoteEditor::setDialogOpener([](const TableItemHudNoteEditor::PlayerNotes& n) {
        bool created = false;
        wdHudNotes* dialog = wdHudNotes::openPlayer(n.siteId, n.player, n.displayName, n.rating, n.notes,
                                                    n.autoNotes, n.buddy, n.apiNotes, &created);
        return TableItemHudNoteEditor::DialogSignals{&dialog->m_sigToggleBuddy, &dialog->m_sigSave,
                                                     &dialog->m_sigReplayApiNote, created};
    });
    TableMenuFlag::setViewerOpener(
        [](const std::vector<wxString>& histories, TableItemHudMenu* item, const wxRect& table) {
            return static_cast<TableItemHudMenu::HandViewer*>(wdShowHand::display(nullptr, histories, item, table));
        });
    HudIpcClient::setHandler(HUD_CMD_TAGS, &HudTagManager::onCommand);
    HudIpcClient::setHandler(HUD_CMD_FILTERS, &HudFilterManager::onCommand);
}

void HudWindowMain::onStartup(wxCommandEvent&)
{
    // Before connect, whose reader thread may take a tag or filter list out of the pipe at once;
    // without a handler that command would be dropped.
    installMenus();
    auto* client = new HudIpcClient;
    if (!client->connect())
    {
        logMessage(kComponent, "Unable to connect to the tracker");
        delete client;
        Close(true);
        return;
    }
    m_client = client;
    m_slots.addSlot(client->m_signal_gui.connect(
        new Slot_1_MemFunc<HudWindowMain, gui_signal_e>(&client->m_signal_gui, this, &HudWindowMain::onGuiSignal)));
    m_slots.addSlot(GuiThreadExecutor::s_signal_exec.connect(new Slot_1_MemFunc<HudWindowMain, GuiThreadExecutor*>(
        &GuiThreadExecutor::s_signal_exec, this, &HudWindowMain::onGuiExecuteSignal)));
    m_slots.addSlot(TableItemHud::sm_signal_menu.connect(
        new Slot_1_MemFunc<HudWindowMain, wxMenu*>(&TableItemHud::sm_signal_menu, this, &HudWindowMain::onMenuSignal)));
    m_slots.addSlot(TableItemHud::sm_signal_request.connect(new Slot_1_MemFunc<HudWindowMain, const HudCommand&>(
        &TableItemHud::sm_signal_request, this, &HudWindowMain::onRequestSignal)));
    m_slots.addSlot(WindowUpdaterHud::sm_signal_request.connect(new Slot_1_MemFunc<HudWindowMain, const HudCommand&>(
        &WindowUpdaterHud::sm_signal_request, this, &HudWindowMain::onRequestSignal)));
    m_slots.addSlot(HudTagManager::sm_signalRequest.connect(new Slot_1_MemFunc<HudWindowMain, const HudCommand&>(
        &HudTagManager::sm_signalRequest, this, &HudWindowMain::onRequestSignal)));
    // True only when the record was written: without a client the save fails at once, and with a
    // full pipe after 2000 ms, during which the calling thread is blocked.
    TableItemHudNoteEditor::setSaveSender([this](const HudCommand& request) {
        HudIpcClient* c = m_client.load();
        return c && c->requestWithin(request, noteSaveWaitMs);
    });
    m_timer.Start(g_monitorIntervalMs.load(), wxTIMER_CONTINUOUS);
}

void HudWindowMain::onShutdown(wxCommandEvent&)
{
    // Comes before releaseClient, which takes the save sender away: until then a note can still be
    // written to the pipe.
    wdHudNotes::shutdown();
    releaseClient();
    m_timer.Stop();
    // Every other top-level window too (viewers, dialogs): the program ends on this
    // command whatever is open.
    for (wxWindow* window : wxTopLevelWindows)
    {
        if (window != this)
            window->Close(true);
    }
    Close(true);
}

void HudWindowMain::onGuiExecute(wxCommandEvent& event)
{
    auto* executor = static_cast<GuiThreadExecutor*>(event.GetClientData());
    if (!executor)
        return;
    executor->execute();
    delete executor;
}

void HudWindowMain::onGuiMenu(wxCommandEvent& event)
{
    // Cast back through wxObject, the type onMenuSignal stored; a void pointer must return to the
    // type it came from before dynamic_cast can find the menu.
    auto* menu = dynamic_cast<wxMenu*>(static_cast<wxObject*>(event.GetClientData()));
    if (!menu)
        return;
    // The frame is created without a size, so it is moved under the mouse to anchor the menu.
    // PopupMenu returns when the menu is closed, after which the menu can be deleted.
    Move(wxGetMousePosition());
    PopupMenu(menu, ScreenToClient(wxGetMousePosition()));
    delete menu;
}

void HudWindowMain::onTimerMonitor(wxTimerEvent&)
{
    WindowUpdaterHud::gui_monitor();
}

int HudWindowMain::setMonitorInterval(int ms)
{
    return g_monitorIntervalMs.exchange(ms);
}

// Runs on the reader thread. exchange returns the old value, so if three batches are applied
// before the GUI thread gets to the event, the first queues a frame and the other two add nothing.
void HudWindowMain::onGuiSignal(gui_signal_e value)
{
    if (value == GUI_SIGNAL_SHUTDOWN)
        post(GetEventHandler(), EVT_HUD_SHUTDOWN);
    else if (value == GUI_SIGNAL_APPLIED && !m_framePending.exchange(true))
        post(GetEventHandler(), EVT_HUD_FRAME);
}

void HudWindowMain::onAppliedFrame(wxCommandEvent&)
{
    // Cleared before the pass: a batch applied while the pass is running then queues another
    // frame. Cleared afterwards, that batch would wait for the timer.
    m_framePending = false;
    // Only while the timer drives the overlays: not before the start nor after the end.
    if (m_timer.IsRunning())
        WindowUpdaterHud::gui_monitor();
}

void HudWindowMain::onGuiExecuteSignal(GuiThreadExecutor* executor)
{
    post(GetEventHandler(), EVT_HUD_EXECUTE, nullptr, executor);
}

void HudWindowMain::onMenuSignal(wxMenu* menu)
{
    post(GetEventHandler(), EVT_HUD_MENU, nullptr, static_cast<wxObject*>(menu));
}

// Runs on the thread that raised the signal. The pointer is loaded once and stays valid during the
// call, because releaseClient waits for running slots before it deletes the client.
void HudWindowMain::onRequestSignal(const HudCommand& command)
{
    if (HudIpcClient* client = m_client.load())
        client->request(command);
}
