// The controller's lifecycle, its thread's round, the intake of hands and the table
// records. Window finding and Table Select are in HudTableManagerWindows.cpp, the seated
// players in HudTableManagerPlayers.cpp.
#include "Hud/HudTableManager.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include <wx/defs.h>

#include "Core/CoreHooks.h"
#include "Core/DateFunctions.h"
#include "Core/HandTimeline.h"
#include "Core/Log.h"
#include "Core/Settings/HudOptions.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Database/Query/Query.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Hud/HudManager.h"
#include "Hud/LiveStatsManager.h"
#include "Hud/ProfileManager.h"
#include "Hud/TableItem.h"
#include "Hud/WindowUpdater.h"
#include "Notes/NotesManager.h"
#include "Players/Player.h"

namespace
{
const char* const kComponent = "TableManager";
constexpr int roundSleepMs = 25;
constexpr int hudOffSleepMs = 1000;
// While a statistics query runs, the thread looks this often whether it has ended: the
// query threads tell no one when they are done.
constexpr int queryLookMs = 2;
std::atomic<int> g_roundPauseMs{roundSleepMs};
constexpr int maxHands = 10;
// Hands of a fresh table that came in a burst settle this long before its HUD is built.
constexpr uint32_t settleMs = 1000;

std::mutex g_clockLock;
HudTableManager::Clock g_clock;

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A copy that shares no list with the producer's record.
HandHistoryDatabase::hand_info privateCopy(const HandHistoryDatabase::hand_info& hand)
{
    HandHistoryDatabase::hand_info copy = hand;
    copy.detachArrays();
    return copy;
}

// The rules by which a hand is matched to a table, in the order they are tried.
enum match_rule_e
{
    MATCH_REPLAYER,
    MATCH_LIVE_UPDATE,
    MATCH_FAST_FOLD,
    MATCH_WINDOW_ID,
    MATCH_NAME,
};

match_rule_e ruleOf(const HandHistoryDatabase::hand_info& hand)
{
    if (hand.replayer)
        return MATCH_REPLAYER;
    if (hand.instant_hud_id != 0)
        return MATCH_LIVE_UPDATE;
    if (hand.fast)
        return MATCH_FAST_FOLD;
    if (hand.table_handle != 0)
        return MATCH_WINDOW_ID;
    return MATCH_NAME;
}

// Inserts the hand at the front, dropping the oldest beyond the limit.
void pushNewest(Array<HandHistoryDatabase::hand_info>& hands, const HandHistoryDatabase::hand_info& hand)
{
    while (hands.getCount() >= maxHands)
        hands.removeAt(hands.getCount() - 1);
    hands.insert(hand, 0);
}

// Puts the sitting-out players among the players, in seat order.
void mergeSittingOut(HandHistoryDatabase::hand_info& hand)
{
    for (const HandHistoryDatabase::player_info& out : hand.players_other)
    {
        Array<HandHistoryDatabase::player_info>& players = hand.players;
        if (players.isEmpty())
        {
            players.add(out);
            continue;
        }
        int at = players.getCount();
        bool replace = false;
        for (int i = 0; i < players.getCount(); ++i)
        {
            if (players[i].seat == out.seat)
            {
                at = i;
                replace = true;
                break;
            }
            if (players[i].seat > out.seat)
            {
                at = i;
                break;
            }
        }
        if (replace)
            players[at] = out;
        else if (players.getCount() >= maxHands)
            logMessage("TableManager (ERROR)",
                       "Processing sitting out players put too many players at the table, ignoring: " + out.name);
        else
            players.insert(out, at);
    }
}
}

std::recursive_mutex HudTableManager::sm_inst_cs;
std::atomic<HudTableManager*> HudTableManager::sm_inst{nullptr};
std::atomic<int> HudTableManager::sm_ref_count{0};

// ---- lifecycle ----------------------------------------------------------------------------

void HudTableManager::install()
{
    TableManager::Lifecycle lifecycle;
    lifecycle.startup = &HudTableManager::startup;
    lifecycle.shutdown = &HudTableManager::shutdown;
    lifecycle.autoImportShutdown = &HudTableManager::autoImportShutdown;
    lifecycle.replayerShutdown = &HudTableManager::replayerShutdown;
    TableManager::setLifecycle(lifecycle);
}

HudTableManager::Clock HudTableManager::setClock(Clock clock)
{
    std::lock_guard<std::mutex> guard(g_clockLock);
    std::swap(g_clock, clock);
    return clock;
}

int HudTableManager::now()
{
    Clock clock;
    {
        std::lock_guard<std::mutex> guard(g_clockLock);
        clock = g_clock;
    }
    return clock ? clock() : vnxGetTime();
}

HudTableManager* HudTableManager::inst()
{
    return sm_inst.load();
}

int HudTableManager::userCount()
{
    return sm_ref_count.load();
}

void HudTableManager::startup()
{
    std::lock_guard<std::recursive_mutex> guard(sm_inst_cs);
    if (++sm_ref_count == 1)
        doStartup();
}

void HudTableManager::doStartup()
{
    std::lock_guard<std::recursive_mutex> guard(sm_inst_cs);
    if (sm_inst)
        return;
    TableManager::sm_runState = TableManager::STATE_STARTING;
    logMessage(kComponent, "Starting Up...");
    HudTableManager* manager = new HudTableManager();
    sm_inst = manager;
    LiveStatsManager::startup();
    HudManager::startup();
    {
        std::lock_guard<std::recursive_mutex> tables(manager->m_tablesLock);
        manager->m_hudState = 1;
    }
    TableManager::sm_runState = TableManager::STATE_RUNNING;
    logMessage(kComponent, "Started");
}

void HudTableManager::shutdown()
{
    std::lock_guard<std::recursive_mutex> guard(sm_inst_cs);
    doShutdown();
    // Stopped whatever the count: a later user starts it afresh.
    sm_ref_count = 0;
}

void HudTableManager::doShutdown()
{
    std::lock_guard<std::recursive_mutex> guard(sm_inst_cs);
    HudTableManager* manager = sm_inst;
    if (!manager)
        return;
    TableManager::sm_runState = TableManager::STATE_STOPPING;
    logMessage(kComponent, "Shutting Down...");
    {
        std::lock_guard<std::recursive_mutex> tables(manager->m_tablesLock);
        if (manager->m_hudState == 1)
            manager->m_hudState = -1;
        manager->m_running = false;
    }
    manager->wake();
    logMessage(kComponent, "Waiting for thread to stop...");
    if (manager->m_thread.joinable())
        manager->m_thread.join();
    logMessage(kComponent, "Thread stopped");
    HudManager::shutdown(false);
    LiveStatsManager::shutdown();
    sm_inst = nullptr;
    delete manager;
    TableManager::sm_runState = TableManager::STATE_STOPPED;
    logMessage(kComponent, "Shutdown");
}

void HudTableManager::autoImportShutdown()
{
    std::lock_guard<std::recursive_mutex> guard(sm_inst_cs);
    if (HudTableManager* manager = sm_inst)
        manager->resetImportHands();
    int count = sm_ref_count.load();
    if (count > 0)
        count = --sm_ref_count;
    if (count == 0)
        doShutdown();
}

void HudTableManager::replayerShutdown(void* replayer)
{
    std::lock_guard<std::recursive_mutex> guard(sm_inst_cs);
    if (HudTableManager* manager = sm_inst)
    {
        // The replayer window's tables go with their overlays (all replayer tables when
        // no window is named).
        std::lock_guard<std::recursive_mutex> tables(manager->m_tablesLock);
        for (int i = manager->m_tables.getCount() - 1; i >= 0; --i)
        {
            if (manager->m_tables[i].m_replayer && (!replayer || manager->m_tables[i].m_replayerWindow == replayer))
            {
                manager->closeTable(manager->m_tables[i]);
                manager->removeTable(i);
            }
        }
    }
    if (sm_ref_count.load() > 0)
        --sm_ref_count;
}

HudTableManager::HudTableManager()
{
    m_previousReceiver = TableManager::setInstance(this);
    m_running = true;
    try
    {
        m_thread = std::thread([this] { Entry(); });
    }
    catch (const std::system_error&)
    {
        logMessage(kComponent, "Unable to launch thread.");
    }
}

HudTableManager::~HudTableManager()
{
    m_running = false;
    wake();
    if (m_thread.joinable())
        m_thread.join();
    TableManager::setInstance(m_previousReceiver);
}

// ---- the menu and request operations -----------------------------------------------------

void HudTableManager::startHud()
{
    {
        std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
        m_hudState = 1;
    }
    wake();
}

void HudTableManager::stopHud()
{
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    if (m_hudState == 1)
        m_hudState = -1;
    wake();
}

void HudTableManager::restartHud()
{
    logMessage(kComponent, "Flagging restart");
    m_restartTables = true;
    wake();
}

void HudTableManager::hudOptionsChanged()
{
    m_optionsChanged = true;
    wake();
}

int HudTableManager::setRoundPause(int ms)
{
    return g_roundPauseMs.exchange(ms);
}

void HudTableManager::wake()
{
    {
        std::lock_guard<std::mutex> guard(m_wakeLock);
        m_wakeUp = true;
    }
    m_wakeCondition.notify_one();
}

bool HudTableManager::waitForWork(int ms)
{
    std::unique_lock<std::mutex> guard(m_wakeLock);
    const bool woken =
        m_wakeCondition.wait_for(guard, std::chrono::milliseconds(ms), [this] { return m_wakeUp || !m_running; });
    m_wakeUp = false;
    return woken;
}

int HudTableManager::hudState()
{
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    return m_hudState;
}

void HudTableManager::reset(WindowUpdater* overlay, bool reselect)
{
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    for (table_info& table : m_tables)
    {
        if (overlay && table.m_windowUpdater.get() != overlay)
            continue;
        table.m_refreshPending = true;
        table.m_newHand = true;
        table.m_rebuild = true;
        if (!reselect)
        {
            logMessage(kComponent, "Reset: " + table.m_tableName);
            continue;
        }
        logMessage(kComponent, "Reselect: " + table.m_tableName);
        closeTable(table);
        table.m_closed = false;
        table.m_awaitingSelect = false;
        table.m_selectedWindowId = 0;
        table.m_window.window_number = 0;
    }
}

void HudTableManager::layoutsReloaded()
{
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    logMessage(kComponent, "Reloading All Table Layouts");
    for (int i = 0; i < m_tables.getCount(); ++i)
        if (m_tables[i].m_windowUpdater)
            reset(m_tables[i].m_windowUpdater.get(), false);
}

HudTableManager::table_list HudTableManager::getTableList()
{
    std::lock_guard<std::recursive_mutex> guard(m_tableListLock);
    table_list copy;
    copy.site_id = m_tableList.site_id;
    copy.table = m_tableList.table;
    copy.is_tourney = m_tableList.is_tourney;
    copy.hud_showing = m_tableList.hud_showing;
    copy.hud_profile = m_tableList.hud_profile;
    copy.site_id.makePrivate();
    copy.table.makePrivate();
    copy.is_tourney.makePrivate();
    copy.hud_showing.makePrivate();
    copy.hud_profile.makePrivate();
    return copy;
}

void HudTableManager::withTables(
    const std::function<void(Array<table_info>& tables, Array<table_select_info>& selects)>& fn)
{
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    fn(m_tables, m_tableSelects);
}

void HudTableManager::withWaitingHands(
    const std::function<void(const Array<HandHistoryDatabase::hand_info>& hands)>& fn)
{
    std::lock_guard<std::recursive_mutex> guard(m_waitingLock);
    fn(m_waitingHands);
}

int HudTableManager::pendingQueryCount()
{
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    return m_pendingQueries.getCount();
}

void HudTableManager::withOverlay(unsigned id, const std::function<void(WindowUpdater* overlay)>& fn)
{
    // Overlays are released only under the tables lock, so the one found stays alive.
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    HudManager* manager = HudManager::inst();
    fn(manager ? static_cast<WindowUpdater*>(manager->lookup(HudManager::WINDOW_UPDATER, id)) : nullptr);
}

// ---- hand intake --------------------------------------------------------------------------

void HudTableManager::processHand(const HandHistoryDatabase::hand_info& hand)
{
    int waiting = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(m_waitingLock);
        m_waitingHands.add(privateCopy(hand));
        // Read without the tables lock, as the producers never wait for a round.
        if (m_hudState != 1 && m_waitingHands.getCount() > maxHands)
            m_waitingHands.removeAt(0);
        waiting = m_waitingHands.getCount();
    }
    wake();
    const wxString what = hand.hand_number == "0" ? wxString("Fast Fold Update") : "Hand #" + hand.hand_number;
    logMessage(kComponent, wxString::Format("%s, Queue: %d", what, waiting));
}

void HudTableManager::processReplayerHand(void* window, const HandHistoryDatabase::hand_info& hand,
                                          const replayer_view& view)
{
    std::lock_guard<std::recursive_mutex> guard(sm_inst_cs);
    HudTableManager* manager = sm_inst;
    if (!manager || !window)
        return;
    {
        std::lock_guard<std::mutex> views(manager->m_replayerViewLock);
        replayer_view copy;
        copy.windowId = view.windowId;
        for (const wxPoint& point : view.centerPoints)
            copy.centerPoints.add(point);
        copy.windowSize = view.windowSize;
        copy.coachMode = view.coachMode;
        manager->m_replayerViews[window] = copy;
    }
    HandHistoryDatabase::hand_info copy;
    HandHistoryDatabase::copyHandInfo(hand, copy);
    copy.replayer = window;
    TableManager::processHand(copy);
}

void HudTableManager::resetReplayer()
{
    std::lock_guard<std::recursive_mutex> guard(sm_inst_cs);
    HudTableManager* manager = sm_inst;
    if (!manager)
        return;
    std::lock_guard<std::recursive_mutex> tables(manager->m_tablesLock);
    for (int i = manager->m_tables.getCount() - 1; i >= 0; --i)
    {
        if (!manager->m_tables[i].m_replayer)
            continue;
        manager->closeTable(manager->m_tables[i]);
        manager->removeTable(i);
    }
}

HudTableManager::replayer_view HudTableManager::replayerViewOf(void* window)
{
    std::lock_guard<std::mutex> views(m_replayerViewLock);
    auto found = m_replayerViews.find(window);
    return found == m_replayerViews.end() ? replayer_view() : found->second;
}

void HudTableManager::extractWaitingHandsAndNotes(Array<HandHistoryDatabase::hand_info>& hands,
                                                  Array<wxString>& notes)
{
    std::lock_guard<std::recursive_mutex> guard(m_waitingLock);
    for (const HandHistoryDatabase::hand_info& hand : m_waitingHands)
        hands.add(privateCopy(hand));
    for (const wxString& key : m_changedNotes)
        notes.add(key);
    m_waitingHands = Array<HandHistoryDatabase::hand_info>();
    m_changedNotes = Array<wxString>();
}

void HudTableManager::processWaitingHands(Array<HandHistoryDatabase::hand_info>& hands)
{
    for (HandHistoryDatabase::hand_info& hand : hands)
    {
        HandTimeline::mark("controller", hand.hand_number);
        mergeSittingOut(hand);
        const match_rule_e rule = ruleOf(hand);
        SiteInterface* site = nullptr;
        if (rule == MATCH_FAST_FOLD)
            site = SiteInterfaceManager::sm_inst.getInterfaceFromID(hand.site_id);

        std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
        bool matched = false;
        for (table_info& table : m_tables)
        {
            bool match = false;
            switch (rule)
            {
            case MATCH_REPLAYER:
                match = table.m_replayer && table.m_replayerWindow == hand.replayer;
                break;
            case MATCH_LIVE_UPDATE:
                match = table.m_window.window_number == hand.instant_hud_id;
                break;
            case MATCH_FAST_FOLD:
                match = site && table.m_siteId == hand.site_id &&
                        site->isSameFastFoldTable(table.m_tableName, hand.table_name);
                break;
            case MATCH_WINDOW_ID:
                match = table.m_window.window_number == hand.table_handle;
                break;
            case MATCH_NAME:
                match = table.m_siteId == hand.site_id && table.m_tableName == hand.table_name &&
                        table.m_tourneyNumber == hand.tourney_number;
                break;
            }
            if (!match)
                continue;
            matched = true;
            updateTable(table, hand, rule);
            if (rule == MATCH_REPLAYER)
            {
                // The seats of the replayer's new hand, as its window read them.
                const replayer_view view = replayerViewOf(hand.replayer);
                table.m_detail.center_points = view.centerPoints;
                table.m_detail.reference_size = view.windowSize;
                table.m_coachMode = view.coachMode;
            }
            if (rule != MATCH_FAST_FOLD)
                break;
        }
        if (matched || rule == MATCH_FAST_FOLD)
            continue;

        table_info table;
        table.m_siteId = hand.site_id;
        table.m_tableName = hand.table_name;
        table.m_tourneyNumber = hand.tourney_number;
        table.m_hands.add(hand);
        table.m_searchSince = now();
        table.m_lastHandTime = table.m_searchSince;
        table.m_replayer = hand.replayer != nullptr;
        table.m_replayerWindow = hand.replayer;
        table.m_coachMode = table.m_replayer && replayerViewOf(hand.replayer).coachMode;
        table.m_instant = hand.instant_hud_id != 0;
        table.m_tournament = hand.table_type == "Tournament";
        table.m_useCache = table.m_tournament ? m_tourneyCacheComplete : m_cashCacheComplete;
        table.m_windowIdKnown = hand.table_handle != 0;
        table.m_tableItems = new table_layout_info();
        LiveStatsManager* live = LiveStatsManager::inst();
        table.m_liveStatsId = live ? static_cast<int>(live->getNextTableId()) : 0;
        if (!table.m_instant)
            updateLiveStats(table, hand);
        m_tables.add(table);
    }
}

void HudTableManager::updateTable(table_info& table, const HandHistoryDatabase::hand_info& hand, int rule)
{
    const int time = now();
    switch (rule)
    {
    case MATCH_REPLAYER:
        table.m_tableName = hand.table_name;
        table.m_siteId = hand.site_id;
        table.m_detail.window_title = hand.table_name;
        table.m_detail.anonymous = hand.anonymous;
        table.m_hands = Array<HandHistoryDatabase::hand_info>();
        table.m_hands.add(hand);
        table.m_newHand = true;
        table.m_lastHandTime = time;
        updateLiveStats(table, hand);
        break;
    case MATCH_LIVE_UPDATE:
        table.m_tableName = hand.table_name;
        table.m_detail.window_title = hand.table_name;
        table.m_hands = Array<HandHistoryDatabase::hand_info>();
        table.m_hands.add(hand);
        table.m_newHand = true;
        table.m_lastHandTime = time;
        break;
    case MATCH_FAST_FOLD:
        pushNewest(table.m_fastFoldHands, hand);
        if (hand.send_to_hud && table.m_windowUpdater)
            table.m_windowUpdater->hand(hand);
        break;
    default:
        pushNewest(table.m_hands, hand);
        table.m_newHand = true;
        table.m_lastHandTime = time;
        if (hand.send_to_hud && table.m_windowUpdater)
            table.m_windowUpdater->hand(hand);
        if (rule == MATCH_NAME && table.m_tableSelectId != 0)
            tableSelectHand(table.m_tableSelectId, hand);
        updateLiveStats(table, hand);
        break;
    }
}

void HudTableManager::updateLiveStats(const table_info& table, const HandHistoryDatabase::hand_info& hand)
{
    if (LiveStatsManager* live = LiveStatsManager::inst())
        live->update(static_cast<uint32_t>(table.m_liveStatsId), table.m_replayer, hand);
}

void HudTableManager::closeTable(table_info& table)
{
    table.m_closed = true;
    table.m_window.window_number = 0;
    if (table.m_windowUpdater)
    {
        table.m_windowUpdater = SmartPointer<WindowUpdater>();
        signalHud();
    }
    table.m_searchSince = now();
    table.m_newHand = true;
    clearQueries(table);
    clearProfileData(table);
    signalHud();
}

void HudTableManager::removeTable(int index)
{
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    if (index < 0 || index >= m_tables.getCount())
        return;
    try
    {
        table_info& table = m_tables[index];
        logMessage(kComponent, "Removing table: " + table.m_tableName + " [" + table.m_detail.window_title + "]");
        for (int i = m_pendingQueries.getCount() - 1; i >= 0; --i)
        {
            if (m_pendingQueries[i].m_tableIndex != index)
                continue;
            if (m_pendingQueries[i].m_query)
                m_pendingQueries[i].m_query->reset();
            m_pendingQueries.removeAt(i);
        }
        for (int i = m_tableSelects.getCount() - 1; i >= 0; --i)
        {
            if (table.m_windowUpdater && m_tableSelects[i].m_windowUpdater == table.m_windowUpdater)
            {
                logMessage("TableManager (ERROR)", "Table select entry remains for table: " + table.m_tableName);
                m_tableSelects.removeAt(i);
            }
        }
        clearProfileData(table);
        table.m_tableItems = SmartPointer<table_layout_info>();
        if (table.m_windowUpdater.useCount() > 1)
            logMessage("TableManager (ERROR)", wxString::Format("Table has %d references: %s",
                                                                table.m_windowUpdater.useCount(), table.m_tableName));
        table.m_windowUpdater = SmartPointer<WindowUpdater>();
        m_tables.removeAt(index);
        for (pending_query& query : m_pendingQueries)
            if (query.m_tableIndex > index)
                --query.m_tableIndex;
        signalHud();
    }
    catch (...)
    {
        logMessage("TableManager (Error)", "Exception when removing table");
    }
}

void HudTableManager::resetImportHands()
{
    {
        std::lock_guard<std::recursive_mutex> guard(m_waitingLock);
        for (int i = m_waitingHands.getCount() - 1; i >= 0; --i)
            if (!m_waitingHands[i].replayer)
                m_waitingHands.removeAt(i);
    }
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    for (int i = m_tables.getCount() - 1; i >= 0; --i)
    {
        if (m_tables[i].m_replayer)
            continue;
        closeTable(m_tables[i]);
        removeTable(i);
    }
}

HudTableManager::table_list HudTableManager::buildTableList()
{
    table_list list;
    for (const table_info& table : m_tables)
    {
        if (table.m_window.window_number == 0)
            continue;
        list.site_id.add(table.m_siteId);
        list.table.add(table.m_tableName);
        list.is_tourney.add(!table.m_hands.isEmpty() && table.m_hands[0].table_type == "Tournament");
        list.hud_showing.add(table.m_hudEnabled);
        list.hud_profile.add(table.m_profileName);
    }
    return list;
}

// ---- the thread ---------------------------------------------------------------------------

void HudTableManager::Entry()
{
    _vnThreadInitialize(kComponent);
    logMessage("TableManager::Entry", "Beginning thread.");
    m_slots.addSlot(LayoutManager::inst()->sigReloaded.connect(new Slot_0_MemFunc<HudTableManager>(
        &LayoutManager::inst()->sigReloaded, this, &HudTableManager::layoutsReloaded)));
    m_slots.addSlot(NotesManager::m_inst.sigNoteChanged.connect(new Slot_2_MemFunc<HudTableManager, int, wxString>(
        &NotesManager::m_inst.sigNoteChanged, this, &HudTableManager::noteChanged)));
    try
    {
        bool ready = false;
        for (int i = 0; i < 500 && m_running; ++i)
        {
            HudManager* manager = HudManager::inst();
            if (manager && manager->hasServer())
            {
                ready = true;
                break;
            }
            sleepMs(10);
        }
        if (ready)
        {
            sleepMs(250);
            logMessage(kComponent, "Hud process verification complete");
        }
        else if (m_running)
            logMessage("TableManager (ERROR)", "Hud process was not started properly");

        while (m_running)
        {
            int pause = g_roundPauseMs.load();
            {
                // A query that may end any moment is looked at sooner.
                std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
                for (const pending_query& query : m_pendingQueries)
                    if (query.started())
                    {
                        pause = std::min(pause, queryLookMs);
                        break;
                    }
            }
            waitForWork(pause);
            Array<HandHistoryDatabase::hand_info> hands;
            Array<wxString> notes;
            extractWaitingHandsAndNotes(hands, notes);
            processWaitingHands(hands);

            int state = 0;
            {
                std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
                if (m_hudState == -1)
                {
                    clearTables(true);
                    m_hudState = 0;
                }
                state = m_hudState;
            }
            if (state != 1)
            {
                waitForWork(hudOffSleepMs);
                continue;
            }
            if (HudManager* manager = HudManager::inst())
                manager->process();

            round(notes);
        }
    }
    catch (const std::exception& e)
    {
        logMessage(kComponent, wxString("Error: Exception: ") + e.what());
        std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
        clearTables(false);
    }
    catch (...)
    {
        logMessage(kComponent, "Error: Unknown exception");
        std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
        clearTables(false);
    }
    try
    {
        std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
        clearTables(true);
        m_slots.disconnectAll();
    }
    catch (...)
    {
        logMessage(kComponent, "Error: Unknown exception");
    }
    logMessage(kComponent, "Thread exiting.");
    _vnThreadShutdown(kComponent);
}

void HudTableManager::runRound()
{
    Array<wxString> notes;
    round(notes);
}

void HudTableManager::round(Array<wxString>& notes)
{
    table_list list;
    bool tableWork = false;
    {
        std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
        tableWork = tablePass(notes, list);
    }
    // Published outside the tables lock, which is never held with the list's.
    if (tableWork)
    {
        std::lock_guard<std::recursive_mutex> guard(m_tableListLock);
        m_tableList = list;
    }
}

bool HudTableManager::tablePass(Array<wxString>& notes, table_list& list)
{
    if (m_restartTables)
        restartTables();
    if (!m_running || !checkDatabaseConnections())
        return false;
    if (m_optionsChanged.exchange(false))
    {
        logMessage(kComponent, "Updating Hud Options");
        if (HudManager* manager = HudManager::inst())
            manager->sendDynamicOptionsToHud(true);
    }
    checkQueriesAndPopulate();
    if (!notes.isEmpty())
        updatePlayerNotes(notes);
    processQueries();

    for (int i = 0; i < m_tables.getCount() && m_running;)
    {
        if (m_tables[i].m_window.window_number == 0)
        {
            const int before = m_tables.getCount();
            if (!findTableWindow(i, false))
            {
                // A table given up has gone; the next one moved into its index.
                if (m_tables.getCount() == before)
                    ++i;
                continue;
            }
        }
        if (!m_tables[i].m_window.isValid())
        {
            logMessage(kComponent, "Table window is not valid: " + m_tables[i].m_window.getWindowStatus());
            if (!handleInvalidatedWindow(i))
            {
                removeTable(i);
                continue;
            }
        }
        table_info& table = m_tables[i];
        if (!table.m_tableItems || !table.m_tableItems->m_loaded)
        {
            logMessage(kComponent, "Initial table refresh: " + table.m_detail.window_title);
            table.m_refreshPending = true;
            refresh(i);
        }
        else if (table.m_refreshPending)
            refresh(i);

        if (table.m_newHand)
        {
            if (table.m_rebuild && !table.m_instant && table.m_hands.getCount() >= 2 &&
                elapsed(table.m_lastHandTime, now()) < settleMs)
            {
                ++i;
                continue;
            }
            if (table.m_rebuild)
            {
                if (table.m_instant)
                    setInstantHudLiveStats(table);
                table.m_rebuild = false;
            }
            else if (table.m_instant || table.m_replayer)
                clearQueries(table);
            if (checkProfile(i))
            {
                processPlayers(i);
                fillNoteIcons(m_tables[i]);
                showHoleCards(m_tables[i]);
                retrieve(i);
                m_tables[i].m_newHand = false;
            }
            else
                wake(); // the round the hand waits for follows at once
        }
        checkHoleCardsTimeout(m_tables[i]);
        ++i;
    }
    // The queries the new hands queued start in this round, not the next.
    processQueries();
    list = buildTableList();
    return true;
}

void HudTableManager::clearTables(bool removeAll)
{
    try
    {
        bool removedItems = false;
        if (!m_tables.isEmpty())
        {
            logMessage(kComponent, "Removing all tables");
            for (table_info& table : m_tables)
            {
                clearQueries(table);
                clearProfileData(table);
                if (removeAll)
                {
                    table.m_hands = Array<HandHistoryDatabase::hand_info>();
                    table.m_fastFoldHands = Array<HandHistoryDatabase::hand_info>();
                    table.m_seats = Array<seat_info>();
                }
                else
                {
                    table.m_refreshPending = true;
                    table.m_newHand = true;
                    table.m_rebuild = true;
                    table.m_profileName.clear();
                    table.m_tableItems = new table_layout_info();
                }
                table.m_window.window_number = 0;
                if (table.m_windowUpdater)
                {
                    table.m_windowUpdater->removeAllTableItems();
                    table.m_windowUpdater = SmartPointer<WindowUpdater>();
                    removedItems = true;
                }
            }
        }
        if (!m_tableSelects.isEmpty())
        {
            logMessage(kComponent, "Removing all table selects");
            for (table_select_info& select : m_tableSelects)
            {
                select.m_tableItems = SmartPointer<table_layout_info>();
                if (select.m_windowUpdater)
                {
                    select.m_windowUpdater->removeAllTableItems();
                    select.m_windowUpdater = SmartPointer<WindowUpdater>();
                    removedItems = true;
                }
            }
            m_tableSelects = Array<table_select_info>();
        }
        if (removeAll)
        {
            logMessage(kComponent, "Clearing tables");
            m_tables = Array<table_info>();
        }
        if (removedItems)
            signalHud();
        if (!m_pendingQueries.isEmpty())
        {
            logMessage(kComponent, "Reseeting and clearing queries");
            for (pending_query& query : m_pendingQueries)
                if (query.m_query)
                    query.m_query->reset();
            m_pendingQueries = Array<pending_query>();
        }
        if (!m_connections.isEmpty())
        {
            logMessage(kComponent, "Clearing connections");
            m_connections = Array<SmartPointer<Connection>>();
        }
    }
    catch (...)
    {
        logMessage(kComponent, "Caught an exception closing down");
    }
}

void HudTableManager::restartTables()
{
    logMessage(kComponent, "Restarting...");
    m_restartTables = false;
    clearTables(false);
}

bool HudTableManager::checkDatabaseConnections()
{
    if (m_connections.isEmpty())
    {
        // The FAST channel's connection, then the SLOW channel's.
        for (int slot = 0; slot < 1 + slowConnections; ++slot)
            m_connections.add(SmartPointer<Connection>());
        m_databases.clear();
        const Array<wxString> names = HudOptions::databases();
        for (const wxString& name : names)
        {
            m_databases << name << "\n";
            logMessage(kComponent, "Hud reading from database: " + name);
        }
        if (!m_databases.empty())
            m_databases.RemoveLast();
        m_connectionQueryLimit = names.getCount() >= 2 ? 1 : 2;
        m_queriesStarted = 0;
        m_queriesPopulated = 0;
    }
    bool cacheChecked = false;
    for (SmartPointer<Connection>& slot : m_connections)
    {
        if (slot)
            continue;
        wxString shown = m_databases;
        shown.Replace("\n", "\t");
        logMessage(kComponent, "Connecting to database: " + shown);
        wxString error;
        slot = m_databases.empty() ? SmartPointer<Connection>()
                                   : ConnectionManager::inst()->getConnectionWait(m_databases, error, "Hud", false);
        if (!slot)
        {
            logMessage("TableManager (Error)", "Unable to connect to database(s)");
            CoreHooks::messageBox("The Hud was unable to connect to the configured databases.\n\nPlease check "
                                  "your settings.",
                                  "Unable to Connect to Databases", wxOK | wxICON_ERROR);
            return false;
        }
        if (cacheChecked)
            continue;
        cacheChecked = true;
        wxString cacheError;
        const SmartPointer<ResultSet> probe = slot->execute(
            "SELECT min(id_player), min(id_limit), min(cnt_players), min(position_type) FROM cash_cache WHERE 1=2;",
            cacheError, nullptr);
        if (!probe || !cacheError.empty())
        {
            logMessage("TableManager (Error)",
                       "The Hud cannot use the cache due to one or more databases containing an invalid cache.");
            m_cashCacheComplete = false;
            m_tourneyCacheComplete = false;
        }
        else
        {
            StatManager* stats = LayoutManager::inst()->statManager();
            m_cashCacheComplete = stats->cacheComplete(slot, false);
            m_tourneyCacheComplete = stats->cacheComplete(slot, true);
            logMessage(kComponent, wxString::Format("Cache complete: C: %s; T: %s", m_cashCacheComplete ? "t" : "f",
                                                    m_tourneyCacheComplete ? "t" : "f"));
        }
    }
    if (cacheChecked)
        for (table_info& table : m_tables)
            table.m_useCache = table.m_tournament ? m_tourneyCacheComplete : m_cashCacheComplete;
    return true;
}

// ---- player notes on the note icons ---------------------------------------------------------

namespace
{
// An icon fits the player when it sits at his seat (or is the hero's wherever he sits)
// and its show type admits him.
bool iconFits(const LayoutManager::note_editor_data& icon, int seat, bool hero)
{
    if (!icon.m_editor)
        return false;
    if (icon.m_seat != seat && !(icon.m_seat == -1 && hero))
        return false;
    return icon.m_showType == LayoutManager::SHOW_EVERYONE ||
           (icon.m_showType == LayoutManager::SHOW_EVERYONE_BUT_HERO && !hero) ||
           (icon.m_showType == LayoutManager::SHOW_HERO_ONLY && hero);
}
} // namespace

void HudTableManager::noteChanged(int siteId, wxString player)
{
    logMessage(kComponent, "Refreshing notes for Player: " + player);
    std::lock_guard<std::recursive_mutex> guard(m_waitingLock);
    m_changedNotes.add(wxString::Format("%d:%s", siteId, player));
}

void HudTableManager::updatePlayerNotes(const Array<wxString>& keys)
{
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    Array<WindowUpdater*> updaters;
    for (const wxString& key : keys)
    {
        logMessage(kComponent, "Update Notes: Player Data: " + key);
        long site = 0;
        if (!key.BeforeFirst(':').ToLong(&site))
            site = 0;
        const wxString name = key.Contains(":") ? key.AfterFirst(':') : wxString();
        for (table_info& table : m_tables)
        {
            if (table.m_siteId != site || !table.m_tableItems)
                continue;
            LayoutManager::profile_data& profile = table.m_tableItems->m_profileData;
            for (const seat_info& seat : table.m_seats)
            {
                if (seat.m_name != name || !profile.m_hasNoteEditor)
                    continue;
                const bool hero = seat.m_name == table.m_heroName;
                for (LayoutManager::note_editor_data& icon : profile.m_noteEditors)
                {
                    if (!iconFits(icon, seat.m_seat, hero))
                        continue;
                    setPlayerNotes(table, seat.m_name, icon.m_editor);
                    if (profile.m_queries.isEmpty() && seat.m_handsInDatabase > 0 && !icon.m_editor->isShown() &&
                        table.m_windowUpdater)
                        table.m_windowUpdater->showTableItem(*icon.m_editor);
                    if (table.m_windowUpdater)
                        updaters.add(table.m_windowUpdater.get());
                }
            }
        }
    }
    for (WindowUpdater* updater : updaters)
        updater->refresh();
    if (!updaters.isEmpty())
        signalHud();
}

void HudTableManager::fillNoteIcons(table_info& table)
{
    if (!table.m_tableItems || !table.m_tableItems->m_profileData.m_hasNoteEditor)
        return;
    LayoutManager::profile_data& profile = table.m_tableItems->m_profileData;
    // One connection serves every seat of the table.
    SmartPointer<Connection> connection;
    bool connected = false;
    for (const seat_info& seat : table.m_seats)
    {
        if (seat.m_seat < 1)
            continue;
        const bool hero = seat.m_name == table.m_heroName;
        for (LayoutManager::note_editor_data& icon : profile.m_noteEditors)
        {
            if (!iconFits(icon, seat.m_seat, hero))
                continue;
            if (!connected)
            {
                connection = notesConnection();
                connected = true;
            }
            setPlayerNotes(table, seat.m_name, icon.m_editor, connection);
            if (seat.m_handsInDatabase > 0 && !icon.m_editor->isShown() && table.m_windowUpdater)
                table.m_windowUpdater->showTableItem(*icon.m_editor);
        }
    }
}

SmartPointer<Connection> HudTableManager::notesConnection()
{
    if (m_databases.empty())
        return SmartPointer<Connection>();
    wxString error;
    SmartPointer<Connection> connection =
        ConnectionManager::inst()->getConnectionWait(m_databases, error, "Hud Notes", false);
    return error.empty() ? connection : SmartPointer<Connection>();
}

void HudTableManager::setPlayerNotes(const table_info& table, const wxString& name,
                                     SmartPointer<TableItemNoteEditor>& icon)
{
    SmartPointer<Connection> connection = notesConnection();
    setPlayerNotes(table, name, icon, connection);
}

void HudTableManager::setPlayerNotes(const table_info& table, const wxString& name,
                                     SmartPointer<TableItemNoteEditor>& icon, SmartPointer<Connection>& connection)
{
    // Without the databases the icon keeps what it shows.
    if (!icon || !connection)
        return;
    // In coach mode the icon shows the player under his coach-mode name; it keeps the real
    // name to file notes and buddy marks under.
    const bool hero = name == table.m_heroName;
    const wxString coachName = table.m_coachMode ? Player::getCoachModeName(name, hero) : wxString();
    int rating = 0;
    wxString note;
    NotesManager::m_inst.getPlayerNote(connection, table.m_siteId, name, rating, note);
    Array<AutoNote> autoNotes;
    NotesManager::m_inst.getPlayerAutoNotes(connection, table.m_siteId, table.m_gameKind, table.m_gameCode, name,
                                            autoNotes);
    Array<ApiNote> apiNotes;
    NotesManager::m_inst.getPlayerApiNotes(table.m_siteId, name,
                                           table.m_hands.isEmpty() ? wxString() : table.m_hands[0].hand_number,
                                           apiNotes);
    const bool buddy = Player::inst()->isBuddy(name, table.m_siteId);
    icon->setNotes(table.m_siteId, name, coachName, rating, note, autoNotes, buddy, apiNotes);
}

// ---- the steps of the HUD statistics --------------------------------------------------------

void HudTableManager::signalHud()
{
    if (HudManager* manager = HudManager::inst())
        manager->signal();
}

void HudTableManager::notAvailable(const char* step)
{
    {
        std::lock_guard<std::mutex> guard(m_notAvailableLock);
        if (!m_notAvailable.insert(step).second)
            return;
    }
    logMessage(kComponent, wxString(step) + " not available");
}

bool HudTableManager::checkProfile(int index)
{
    table_info& table = m_tables[index];
    if (table.m_hands.isEmpty() || table.m_profileFixed)
        return true;
    // The players dealt in: the hand's list holds the sitting-out players too.
    const HandHistoryDatabase::hand_info& hand = table.m_hands[0];
    const int count = hand.players.getCount() - hand.players_other.getCount();
    if (count == table.m_lastPlayerCount)
        return true;
    table.m_lastPlayerCount = count;
    const wxString profile = ProfileManager::sm_inst.detectProfile(
        table.m_detail.table_type, table.m_replayer ? 1 : table.m_siteId, table.m_detail.game, table.m_detail.limit,
        table.m_detail.max_seats, count, table.m_instant);
    if (profile != table.m_profileName)
    {
        table.m_profileName.clear();
        table.m_newHand = true;
        table.m_refreshPending = true;
        logMessage(kComponent, wxString::Format("Table: %s, Switching to Profile: %s", table.m_tableName, profile));
    }
    // The hand waits one round, so the refresh can load the profile first.
    return false;
}

void HudTableManager::clearProfileData(table_info& table)
{
    if (!table.m_tableItems)
        return;
    table.m_tableItems->m_profileData = LayoutManager::profile_data();
    // Without its profile the table is refreshed again by the next round.
    table.m_tableItems->m_loaded = false;
}
