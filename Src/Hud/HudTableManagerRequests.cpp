// What the HUD program's menus and panels ask of the tables: saving the layout (copied to
// the tables that show the same profile and layout), switching a table's HUD off and on,
// treat-as sizes, the review of the last hand, the card configure mode, session and
// lifetime statistics, buddy marks, popups and per-player filters. The requests arrive on
// the HUD manager's thread and name their table by its overlay; each takes the tables
// lock, and most leave the work to the next round by setting the table's flags.
#include "Hud/HudTableManager.h"

#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Hud/HudManager.h"
#include "Hud/ProfileManager.h"
#include "Hud/TableItem.h"
#include "Hud/WindowUpdater.h"

#include <wx/defs.h>

namespace
{
const char* const kComponent = "TableManager";

// Only logs; the caller must skip the null itself. The line is handed in, so the log points at the
// place that asked and not at this helper.
void nullPointer(const char* what, int line)
{
    logMessage("TableManager (Error)", wxString::Format("Found a null pointer: %s at line %d", what, line));
}

// Only the first layout name counts as the key. A table without layout names gets the empty key,
// so two such tables have equal keys in updatePositions.
wxString layoutKey(const TableManager::table_detail& detail)
{
    return detail.layout_names.isEmpty() ? wxString() : detail.layout_names[0];
}

// Serves the log line in treatAs only. A choice outside the list, such as 3, gives an empty label,
// yet treatAs still stores it as the seat count.
wxString treatAsLabel(unsigned choice)
{
    switch (choice)
    {
    case 0: return "Normal";
    case 2: return "2 max";
    case 4: return "4 max";
    case 5: return "5 max";
    case 6: return "6 max";
    case 8: return "8 max";
    case 9: return "9 max";
    default: return wxString();
    }
}

// Collects the positions in list order. A null item is logged and left out, so the result can be
// shorter than the list. The caller passes its own text and line so that the log tells which list
// held the null.
Array<wxRealPoint> positionsOf(const Array<SmartPointer<TableItem>>& items, const char* what, int line)
{
    Array<wxRealPoint> positions;
    for (const SmartPointer<TableItem>& item : items)
    {
        if (!item)
        {
            nullPointer(what, line);
            continue;
        }
        positions.add(item->getPosition());
    }
    return positions;
}
} // namespace

// Takes no lock: the caller must hold the tables lock and keep it for as long as it uses the
// result, which points into m_tables.
HudTableManager::table_info* HudTableManager::tableOf(WindowUpdater* updater)
{
    // Needed because a table without an overlay holds a null pointer: a null argument would
    // otherwise match the first such table.
    if (!updater)
        return nullptr;
    for (table_info& table : m_tables)
        if (table.m_windowUpdater.get() == updater)
            return &table;
    return nullptr;
}

// ---- layout saving ---------------------------------------------------------------------------

void HudTableManager::save(WindowUpdater* updater)
{
    // An overlay belongs either to a table or to a table select window; the two are searched in
    // that order, and one found in neither saves nothing. saveLayout only hands the positions to
    // the layout manager, and layouts->save then writes them out.
    if (!updater)
        return;
    // The lock is recursive, which updatePositions relies on when it takes it again below.
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    LayoutManager* layouts = LayoutManager::inst();
    wxString error;
    bool saved = false;
    if (table_info* table = tableOf(updater))
    {
        // The tables that share this profile and layout get the new positions before the layout is
        // saved, so what they show agrees with what is stored.
        updatePositions(*table);
        signalHud();
        // The layout manager stays locked from the first position handed over until its save
        // returns, so another thread taking that lock cannot come in between. The tables lock is
        // already held here; keep that order wherever both are needed.
        layouts->lock();
        saveLayout(*table);
        saved = layouts->save(error);
        layouts->unlock();
    }
    else
    {
        // No table has this overlay, so look among the table select windows. Their positions are
        // saved without being copied to any other window.
        table_select_info* overlay = nullptr;
        for (table_select_info& select : m_tableSelects)
            if (select.m_windowUpdater.get() == updater)
            {
                overlay = &select;
                break;
            }
        if (!overlay)
            return;
        layouts->lock();
        saveLayout(*overlay);
        saved = layouts->save(error);
        layouts->unlock();
    }
    layoutSaved(saved, error);
}

void HudTableManager::layoutSaved(bool saved, const wxString& error)
{
    if (saved)
    {
        // Forgetting the last error makes the same failure count as news again: two failures in a
        // row with one text show one box, but failure, success, failure shows two.
        m_layoutSaveError.clear();
        return;
    }
    // The positions stay with the layout manager and reach the file with its next good
    // save; the user hears of a failure once, not with every save that meets it again.
    logMessage("TableManager (Error)", "Unable to save the HUD layouts: " + error);
    // The comparison is by text, so a failure with a different message is still shown at once.
    if (error == m_layoutSaveError)
        return;
    m_layoutSaveError = error;
    wxMessageBoxVN3Async("The HUD layout could not be saved:\n\n" + error, "Unable to Save HUD Layout",
                         wxOK | wxICON_ERROR, nullptr, false);
}

// Copies item positions from one table to the others with the same profile name and layout key.
// Items are paired by index and only as far as the shorter list goes: with 10 items here and 8
// there, the first 8 are copied.
void HudTableManager::updatePositions(const table_info& source)
{
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    if (!source.m_tableItems)
        return;
    const Array<SmartPointer<TableItem>>& from = source.m_tableItems->m_profileData.m_items;
    const wxString key = layoutKey(source.m_detail);
    for (table_info& table : m_tables)
    {
        // The source table passes this test too. Its items are then the very same objects, which
        // the pointer comparison below leaves alone, so it is merely refreshed.
        if (table.m_profileName != source.m_profileName || layoutKey(table.m_detail) != key || !table.m_tableItems)
            continue;
        Array<SmartPointer<TableItem>>& to = table.m_tableItems->m_profileData.m_items;
        for (int j = 0; j < to.getCount() && j < from.getCount(); ++j)
            if (to[j] && from[j] && to[j].get() != from[j].get())
                to[j]->setPosition(from[j]->getPosition());
        if (table.m_windowUpdater)
            table.m_windowUpdater->refresh();
    }
}

// Hands the positions of one table to the layout manager, filed under profile name, layout key and
// group name. Nothing is written to disk here; the caller holds the layout manager's lock and
// calls its save afterwards.
void HudTableManager::saveLayout(table_info& table)
{
    if (!table.m_tableItems)
        return;
    LayoutManager* layouts = LayoutManager::inst();
    const LayoutManager::profile_data& data = table.m_tableItems->m_profileData;
    const wxString key = layoutKey(table.m_detail);
    logMessage(kComponent, "Config: Group locations begin...");
    for (const Array<LayoutManager::group_data>* list : {&data.m_everyoneGroups, &data.m_heroGroups, &data.m_averageGroups})
        for (const LayoutManager::group_data& group : *list)
            layouts->addGroupLocations(table.m_profileName, key, group.m_name,
                                       positionsOf(group.m_groups, "pg.m_items[g]", __LINE__));
    logMessage(kComponent, "Config: Group locations complete!");
    // The menu icon's position is known to the overlay, not to the table items, so without an
    // overlay the stored one is left as it is.
    if (table.m_windowUpdater)
        layouts->setMenuIconLocation(table.m_profileName, key, table.m_windowUpdater->getMenuItemPos());
    logMessage(kComponent, "Config: Card locations begin...");
    layouts->setCardLocations(table.m_profileName, key, positionsOf(data.m_cards, "card", __LINE__));
    logMessage(kComponent, "Config: Card locations complete!");
}

// The table select counterpart: positions go under the fixed table select profile instead of a
// profile of the table's own, and only the average groups and the menu icon are handed over.
void HudTableManager::saveLayout(table_select_info& overlay)
{
    logMessage(kComponent, "Config: Saving Table Select layout ...");
    if (!overlay.m_tableItems)
        return;
    LayoutManager* layouts = LayoutManager::inst();
    const wxString key = layoutKey(overlay.m_detail);
    for (const LayoutManager::group_data& group : overlay.m_tableItems->m_profileData.m_averageGroups)
        layouts->addGroupLocations(LayoutManager::kTableSelectProfile, key, group.m_name,
                                   positionsOf(group.m_groups, "pg.m_items[g]", __LINE__));
    if (overlay.m_windowUpdater)
        layouts->setMenuIconLocation(LayoutManager::kTableSelectProfile, key, overlay.m_windowUpdater->getMenuItemPos());
}

// ---- the HUD of a table ----------------------------------------------------------------------

void HudTableManager::enableTableHud(table_info& table, bool enable)
{
    // The two directions work differently: enabling only resets state and leaves the drawing to a
    // later round, while disabling hides the items right here. The caller must hold the tables
    // lock.
    logMessage(kComponent, wxString::Format("Table HUD: %s, %s", table.m_tableName, enable ? "ENABLE" : "DISABLE"));
    table.m_hudEnabled = enable;
    if (enable)
    {
        // With the profile name and window number dropped and all three flags raised, the next
        // round starts this table afresh instead of going on from what it had before.
        table.m_profileName.clear();
        table.m_window.window_number = 0;
        table.m_refreshPending = true;
        table.m_newHand = true;
        table.m_rebuild = true;
    }
    else
    {
        clearQueries(table);
        // Hiding needs both the overlay and the items; a table that has not got that far is simply
        // marked as disabled.
        if (table.m_windowUpdater && table.m_tableItems)
        {
            WindowUpdater& overlay = *table.m_windowUpdater;
            overlay.setEnable(false);
            const LayoutManager::profile_data& data = table.m_tableItems->m_profileData;
            for (const Array<LayoutManager::group_data>* list :
                 {&data.m_everyoneGroups, &data.m_heroGroups, &data.m_averageGroups})
                for (const LayoutManager::group_data& group : *list)
                    for (const SmartPointer<TableItem>& item : group.m_groups)
                    {
                        if (item)
                            overlay.hideTableItem(*item);
                        else
                            nullPointer("pg[p].m_items[i]", __LINE__);
                    }
            for (const SmartPointer<TableItem>& card : data.m_cards)
            {
                if (card)
                    overlay.hideTableItem(*card);
                else
                    nullPointer("ti.m_tableItems->m_profileData.m_cards[i]", __LINE__);
            }
            // Comes after the loops, so one call covers everything hidden above.
            overlay.checkRefresh();
        }
    }
    signalHud();
}

void HudTableManager::enableTableHud(WindowUpdater* updater, bool enable)
{
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    if (table_info* table = tableOf(updater))
        enableTableHud(*table, enable);
}

// Tables without an overlay are switched as well, which the version taking an overlay cannot do,
// since it finds its table by that overlay.
void HudTableManager::enableTableHudAll(bool enable)
{
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    for (table_info& table : m_tables)
        enableTableHud(table, enable);
}

// Takes the table's HUD down and stores the chosen seat count for the rebuild. Choice 0, "Normal",
// is stored as 0 like any other. Once this returns, the table no longer holds the given overlay,
// so a further request naming it finds no table.
void HudTableManager::treatAs(WindowUpdater* updater, unsigned choice)
{
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    table_info* table = tableOf(updater);
    if (!table)
        return;
    logMessage(kComponent, "Treat as: " + table->m_detail.window_title + " - " + treatAsLabel(choice));
    table->m_window.window_number = 0;
    clearQueries(*table);
    // The items must be removed while the table still has its overlay; the next statement lets go
    // of it.
    if (table->m_windowUpdater)
        table->m_windowUpdater->removeAllTableItems();
    table->m_windowUpdater = SmartPointer<WindowUpdater>();
    clearProfileData(*table);
    signalHud();
    // Written after the signal but still under the tables lock, so a thread that has to take that
    // lock sees the seat count and the flag together.
    table->m_treatAsSeats = static_cast<int>(choice);
    table->m_newHand = true;
}

void HudTableManager::review(WindowUpdater* updater)
{
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    if (table_info* table = tableOf(updater))
    {
        // Only a mark; the flag for a new hand is what gets the table looked at in the next round.
        table->m_reviewCards = true;
        table->m_newHand = true;
    }
}

void HudTableManager::toggleShowCards(WindowUpdater* updater)
{
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    if (table_info* table = tableOf(updater))
    {
        table->m_configureCards = !table->m_configureCards;
        // The shown time is cleared only on entering the mode; leaving it keeps the value.
        if (table->m_configureCards)
            table->m_cardsShownTime = 0;
        table->m_newHand = true;
    }
}

// ---- session and lifetime statistics ---------------------------------------------------------

namespace
{
// Shared by the switches for a whole table and for one player. Both directions clear the hand
// counts, so nothing counted under one kind of statistics carries over to the other. The caller
// holds the tables lock and raises m_newHand.
void setSeatSession(HudTableManager::seat_info& seat, bool session)
{
    seat.m_sessionStats = session;
    seat.m_enoughHands = true;
    seat.m_handsInDatabase = 0;
    seat.m_handsSeen = 0;
    logMessage(kComponent, "Session Stats for " + seat.m_name + " are " + (session ? "ON" : "OFF"));
}
} // namespace

void HudTableManager::setSessionStats(WindowUpdater* updater)
{
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    if (table_info* table = tableOf(updater))
    {
        // Sets every seat, whatever it had before, so seats toggled one by one earlier end up
        // alike.
        for (seat_info& seat : table->m_seats)
            setSeatSession(seat, true);
        table->m_newHand = true;
    }
}

void HudTableManager::setLifetimeStats(WindowUpdater* updater)
{
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    if (table_info* table = tableOf(updater))
    {
        for (seat_info& seat : table->m_seats)
            setSeatSession(seat, false);
        table->m_newHand = true;
    }
}

void HudTableManager::toggleSessionStats(WindowUpdater* updater, const wxString& player)
{
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    table_info* table = tableOf(updater);
    if (!table)
        return;
    // The name must match exactly, letter case included, and the first matching seat is the only
    // one toggled. The table is marked for a new hand even if no seat matches.
    for (seat_info& seat : table->m_seats)
        if (seat.m_name == player)
        {
            setSeatSession(seat, !seat.m_sessionStats);
            break;
        }
    table->m_newHand = true;
}

void HudTableManager::resetSessionStats(WindowUpdater* updater)
{
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    if (table_info* table = tableOf(updater))
    {
        // The session is restarted by moving its first hand up to the last hand known. The seats'
        // counts and their choice of session or lifetime statistics stay untouched.
        table->m_sessionStartHand = table->m_lastHandNumber;
        logMessage(kComponent, wxString::Format("Reset Stats: Table: %s, HandNo: %s", table->m_tableName,
                                                table->m_sessionStartHand));
    }
}

void HudTableManager::resetSessionStats(WindowUpdater*, const wxString&)
{
    // A seated player has no session start of his own: the table's reset is the one
    // there is, and the player's menu entry changes nothing.
}

// Does not store the mark, and ignores the flag that tells whether it was set or removed: either
// way the tables of that site where the player sits are marked for a new hand.
void HudTableManager::setBuddy(const wxString& player, int siteId, bool)
{
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    for (table_info& table : m_tables)
    {
        if (table.m_siteId != siteId)
            continue;
        // Buddy marks hold without regard to letter case, so the seat does too.
        for (const seat_info& seat : table.m_seats)
            if (seat.m_name.IsSameAs(player, false))
            {
                // The break leaves the seat loop only. A player seated at three tables of the site
                // gets all three marked.
                table.m_newHand = true;
                break;
            }
    }
}

// ---- profile choice ------------------------------------------------------------------------

bool HudTableManager::changeProfile(WindowUpdater* updater, const wxString& profile)
{
    // Pins the profile to the table: m_profileFixed is set along with the name, and the flags
    // leave the rebuild to the next round. The result tells whether the table was found, not
    // whether a profile of that name exists.
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    table_info* table = tableOf(updater);
    if (!table)
        return false;
    logMessage(kComponent, wxString::Format("%s: New Profile '%s' (Automatic profile switching disabled)",
                                            table->m_tableName, profile));
    table->m_refreshPending = true;
    table->m_newHand = true;
    table->m_rebuild = true;
    table->m_profileName = profile;
    table->m_profileFixed = true;
    return true;
}

bool HudTableManager::changeProfile(const wxString& tableName, int siteId, const wxString& profile)
{
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    // The first table with this site and name decides. If it has no overlay yet, the call below
    // gets a null pointer, finds no table and returns false.
    for (table_info& table : m_tables)
        if (table.m_siteId == siteId && table.m_tableName == tableName)
            return changeProfile(table.m_windowUpdater.get(), profile);
    return false;
}

void HudTableManager::setProfileActiveDefault(WindowUpdater* updater)
{
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    // Files the table's current profile under its own type, game, limit and seats. For a replayer
    // table, 1 is passed in place of its site id.
    if (const table_info* table = tableOf(updater))
        ProfileManager::sm_inst.addProfile(table->m_profileName, table->m_detail.table_type,
                                           table->m_replayer ? 1 : table->m_siteId, table->m_detail.game,
                                           table->m_detail.limit, table->m_detail.max_seats, 0, table->m_instant);
}

namespace
{
// Groups table sizes so that near ones count as equal: up to 2 seats give 2, 3 to 6 give 6, and 7
// or more give 10. A table of 5 thus matches one of 6, but not one of 8.
int sizeClass(int seats)
{
    return seats < 3 ? 2 : seats < 7 ? 6 : 10;
}

// Reads the betting structure from the limit's text, and the space before the letters is part of
// the match: "1/2 NL" gives 1, "1/2 PL" gives 2, and a text with neither gives 0.
int limitClass(const wxString& limit)
{
    return limit.Contains(" NL") ? 1 : limit.Contains(" PL") ? 2 : 0;
}
} // namespace

void HudTableManager::setProfileActiveOnOthers(WindowUpdater* updater)
{
    logMessage(kComponent, "setProfileActiveOnOthers");
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    const table_info* found = tableOf(updater);
    if (!found)
    {
        logMessage("TableManager (ERROR)", "Unable to locate WindowUpdater to set active on others");
        return;
    }
    // A copy: pinning goes through the tables by their overlays.
    const table_info source = *found;
    for (table_info& table : m_tables)
    {
        // Tables without an overlay are passed over, since changeProfile finds its table by the
        // overlay. The source table is left out as well, so it is not pinned by this request.
        if (!table.m_windowUpdater || table.m_windowUpdater.get() == updater)
            continue;
        // Type, game, site and m_instant must be equal, but seats and limit are compared by class
        // only. A "1/2 NL" table of 6 therefore hands its profile to a "5/10 NL" table of 5,
        // though not to a "1/2 PL" one.
        if (table.m_detail.table_type == source.m_detail.table_type && table.m_detail.game == source.m_detail.game &&
            sizeClass(table.m_detail.max_seats) == sizeClass(source.m_detail.max_seats) &&
            limitClass(table.m_detail.limit) == limitClass(source.m_detail.limit) && table.m_siteId == source.m_siteId &&
            table.m_instant == source.m_instant)
            changeProfile(table.m_windowUpdater.get(), source.m_profileName);
    }
}

wxString HudTableManager::getTableProfile(int siteId, const wxString& tableName)
{
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    for (const table_info& table : m_tables)
    {
        if (table.m_siteId != siteId || table.m_tableName != tableName)
            continue;
        // Tested before the overlay, so a table that is switched off reports that and not that it
        // is loading. An unknown table gives an empty string instead.
        if (!table.m_hudEnabled)
            return "<No Hud>";
        if (!table.m_windowUpdater)
            return "<Hud Loading...>";
        // Asks the overlay and not m_profileName, which changeProfile sets at once, ahead of the
        // rebuild.
        return table.m_windowUpdater->getProfile();
    }
    return wxString();
}

// ---- popups and per-player filters -----------------------------------------------------------

void HudTableManager::getPopupStats(WindowUpdater* updater, const wxString& player)
{
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    // The index is kept, not a pointer, because the cancelling and retrieving below work by
    // position in m_tables.
    int index = -1;
    for (int i = 0; i < m_tables.getCount() && index < 0; ++i)
        if (updater && m_tables[i].m_windowUpdater.get() == updater)
            index = i;
    if (index < 0)
        return;
    logMessage(kComponent, player.empty() ? wxString("POPUP REQUEST: No Player") : "POPUP REQUEST: Player: " + player);
    // The order matters: older popup queries are cleared away and the other started ones stopped
    // before the new request is made, so neither step can touch the queries of this popup.
    cancelPendingPopupQueries(index);
    resetPendingQueries();
    retrieve(index, true, player);
}

// Stops the started popup queries of every table, but takes only those of the given table off the
// list. Popup queries not yet started are left alone, even this table's.
void HudTableManager::cancelPendingPopupQueries(int index)
{
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    for (int i = 0; i < m_pendingQueries.getCount();)
    {
        pending_query& query = m_pendingQueries[i];
        if (!query.started() || !query.m_popup)
        {
            ++i;
            continue;
        }
        if (query.m_query)
            query.m_query->reset();
        query.m_job = SmartPointer<LoadBalancer::Job>();
        // Removing moves the next entry into this place, so i must stay. With started popups of
        // tables 2 and 3 in the list and index 2, the first is removed at i = 0, and the second is
        // then met at i = 0, stopped and kept.
        if (query.m_tableIndex == index)
            m_pendingQueries.removeAt(i);
        else
            ++i;
    }
}

// Stops all started queries, of every table and whether for a popup or not. They lose their job
// but keep their place in the list.
void HudTableManager::resetPendingQueries()
{
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    for (pending_query& query : m_pendingQueries)
    {
        if (!query.started())
            continue;
        if (query.m_query)
            query.m_query->reset();
        query.m_job = SmartPointer<LoadBalancer::Job>();
    }
}

// Changes one filter of a seated player and fetches the table's statistics again. A seat has one
// filter for each kind: with kind 1 at value 5, choosing 1 and 7 replaces the value, 1 and 5
// removes the filter, and 2 and 3 adds a second one.
void HudTableManager::playerSetFilter(WindowUpdater* updater, const wxString& player, int kind, int value)
{
    logMessage("WindowUpdater", wxString::Format("ipcSetFilterPlayer: %s, %d, %d", player, kind, value));
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    for (int i = 0; i < m_tables.getCount(); ++i)
    {
        table_info& table = m_tables[i];
        if (!updater || table.m_windowUpdater.get() != updater)
            continue;
        seat_info* seat = nullptr;
        for (seat_info& candidate : table.m_seats)
            if (candidate.m_name == player)
            {
                seat = &candidate;
                break;
            }
        if (!seat)
            continue;
        bool found = false;
        for (int f = 0; f < seat->m_filters.getCount(); ++f)
        {
            if (seat->m_filters[f].kind != kind)
                continue;
            // Set before the filter may be removed, so that one just switched off is not added
            // straight back after the loop.
            found = true;
            // Choosing the current value again switches the filter off.
            if (seat->m_filters[f].value == value)
                seat->m_filters.removeAt(f);
            else
                seat->m_filters[f].value = value;
            // Also needed for the removal above: the entries behind it have moved up, and the loop
            // must not go on with the old index.
            break;
        }
        if (!found)
            seat->m_filters.add(seat_filter{kind, value, false});
        // Queries made with the old filters are dropped before new ones are requested; the other
        // way round, the new ones would go too.
        clearQueries(table);
        retrieve(i, false, wxString());
        return;
    }
}
