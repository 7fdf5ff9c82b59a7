/*
 * Takes hands from the importer, passes them to TableManager and the add-on apps, and condenses
 * live ones into one record per table key. The records sit in m_tables, with the tick of each
 * one's latest hand at the same index in m_times, so both arrays must change together under
 * m_lock. A hand replaces its table's record or appends one, and the same call then removes tables
 * that have gone quiet. Readers receive copies and work on them without the lock.
 */
#include "Hud/HandManager.h"

#include <atomic>

#include "Core/Log.h"
#include "HandHistory/Input/TableManager.h"
#include "Hud/HudTableManager.h"

namespace
{
// A table goes this long after its latest hand.
constexpr uint32_t activeMs = 300000;

std::mutex g_hookLock;
HandManager::AppsFn g_apps;

// Calls a copy of the hook after g_hookLock is released, so a slow hook blocks nobody and may
// itself call setAppsHook.
void tellApps(const wxString& text, bool imported)
{
    HandManager::AppsFn fn;
    {
        std::lock_guard<std::mutex> guard(g_hookLock);
        fn = g_apps;
    }
    if (fn)
        fn(text, imported);
}
}

HandManager::AppsFn HandManager::setAppsHook(AppsFn fn)
{
    std::lock_guard<std::mutex> guard(g_hookLock);
    // After the swap `fn` holds the previous hook, which the caller can use to restore it.
    std::swap(g_apps, fn);
    return fn;
}

HandManager* HandManager::inst()
{
    static HandManager manager;
    return &manager;
}

int HandManager::seatsOf(const HandHistoryDatabase::hand_info& hand)
{
    if (hand.max_seats != 0)
        return hand.max_seats;
    // For "NL (6 max)" the last "(" is at 3 and " max)" at 5, so Mid(4, 1) yields "6". Text
    // without this form, or with no number in it, gives 0.
    const size_t open = hand.limit.rfind('(');
    if (open == wxString::npos)
        return 0;
    const size_t max = hand.limit.find(" max)", open);
    if (max == wxString::npos)
        return 0;
    long seats = 0;
    return hand.limit.Mid(open + 1, max - open - 1).ToLong(&seats) ? static_cast<int>(seats) : 0;
}

void HandManager::handImported(const HandHistoryDatabase::hand_info& hand, import_status_e status)
{
    if (TableManager::sm_runState.load() != TableManager::STATE_RUNNING)
        return;
    TableManager::processHand(hand);
    tellApps(hand.normalized_text, status != OBSERVED);
    // Replayer and instant HUD hands have reached TableManager and the apps by now, but leave no
    // record of an active table.
    if (hand.replayer || hand.instant_hud_id != 0)
        return;

    table_info table;
    // The tournament number keeps equally named tables of two tournaments from overwriting each
    // other's record.
    const wxString name = hand.tourney_number.empty() ? hand.table_name : hand.table_name + "-" + hand.tourney_number;
    table.key = wxString::Format("%d-%s-%s", hand.site_id, name, hand.table_type);
    table.tableName = hand.table_name;
    table.siteId = hand.site_id;
    table.game = hand.game;
    table.gameType = hand.table_type;
    table.limit = hand.limit;
    table.tourneyNumber = hand.tourney_number;
    table.playerCount = hand.players.getCount();
    table.seats = seatsOf(hand);
    for (const HandHistoryDatabase::player_info& player : hand.players)
    {
        table.players.add(player.name);
        if (player.is_hero)
        {
            table.heroSeated = true;
            table.hero = player.name;
        }
    }
    table.date = hand.start_time;
    // Asked before the manager's own lock, which is never held with the tables lock.
    if (HudTableManager* controller = HudTableManager::inst())
        table.profile = controller->getTableProfile(hand.site_id, hand.table_name);

    const int now = HudTableManager::now();
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    bool found = false;
    for (int i = 0; i < m_tables.getCount(); ++i)
    {
        if (m_tables[i].key != table.key)
            continue;
        m_tables[i] = table;
        m_times[i] = now;
        found = true;
        break;
    }
    if (!found)
    {
        m_tables.add(table);
        m_times.add(now);
    }
    // Runs backwards so that a removal shifts only entries already checked. A table at 299,999 ms
    // stays, one at 300,000 ms goes.
    for (int i = m_tables.getCount() - 1; i >= 0; --i)
    {
        if (HudTableManager::elapsed(m_times[i], now) > activeMs - 1)
        {
            m_tables.removeAt(i);
            m_times.removeAt(i);
        }
    }
}

void HandManager::getActiveTables(Array<table_info>& tables)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    Array<table_info> copy;
    for (const table_info& table : m_tables)
    {
        table_info record = table;
        record.players.makePrivate();
        copy.add(record);
    }
    tables = copy;
}
