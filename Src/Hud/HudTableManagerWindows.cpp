// Finding the window of each table through its site's locator, and the Table Select
// overlays that let the user pick the window when several match.
#include "Hud/HudTableManager.h"

#include "Core/Log.h"
#include "Core/Platform/WindowList.h"
#include "Core/Settings/HudOptions.h"
#include "Core/StringFunctions.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Hud/HudManager.h"
#include "Hud/TableItem.h"
#include "Hud/WindowUpdater.h"

namespace
{
const char* const kComponent = "TableManager";
// A table without a window is given up this long after its creation or last close.
constexpr uint32_t giveUpMs = 31000;
// findTableWindow does the costly part at most once per interval for each table. With a last
// search at 5000, a call at 5400 returns false at once and a call at 6000 searches again.
constexpr uint32_t searchIntervalMs = 1000;

// The limit text with its table size replaced by the treat-as size, for the locator.
wxString treatAsLimit(const wxString& limit, int seats)
{
    wxString text = limit;
    // The last "max)" is taken, then the " (" before it, so brackets earlier in the text stay. For
    // "NL $1/$2 (9 max)" max is 12 and open is 8, so 12 + 4 - 8 = 8 characters go, and with 6
    // seats the result is "NL $1/$2 (6 max)".
    const size_t max = text.rfind("max)");
    if (max != wxString::npos)
    {
        const size_t open = text.rfind(" (", max);
        if (open != wxString::npos)
            text.erase(open, max + 4 - open);
    }
    // A seat count outside 2 to 10 adds nothing, but the old size has already been cut by then:
    // the text above with 1 seat comes back as "NL $1/$2".
    if (seats >= 2 && seats <= 10)
        text += wxString::Format(" (%d max)", seats);
    return text;
}

uint32_t overlayBits(const TableManager::table_detail& detail)
{
    uint32_t word = 0;
    if (detail.overlay_bit0)
        word |= 1u << 0;
    if (detail.overlay_bit1)
        word |= 1u << 1;
    if (detail.overlay_bit2)
        word |= 1u << 2;
    if (detail.overlay_bit3)
        word |= 1u << 3;
    // Mode 0 sets both bits 10 and 11, mode 2 only bit 10 and mode 1 only bit 11. Any other mode
    // leaves both clear.
    if (detail.window_mode == 2 || detail.window_mode == 0)
        word |= 1u << 10;
    if (detail.window_mode == 1 || detail.window_mode == 0)
        word |= 1u << 11;
    return word;
}
}

// Packs the state of a table into the first option word of its WindowUpdater. Bits 0 to 3, 10 and
// 11 come from overlayBits, which the Table Select overlays share; bit 8 is never set here because
// attachTableSelect uses it for those overlays. A live table in window mode 0 with no other flag
// gives 0xC00 | 0x70 = 0xC70.
uint32_t HudTableManager::firstOptionWord(const table_info& table)
{
    uint32_t word = overlayBits(table.m_detail);
    word |= table.m_replayer ? (1u << 7) : (7u << 4);
    // This reads the id while it is still set: attachWindow builds the word before it clears
    // m_tableSelectId, so a table placed by the user's pick carries bit 9. Clearing the id earlier
    // would lose the bit.
    if (table.m_tableSelectId != 0)
        word |= 1u << 9;
    if (!table.m_hands.isEmpty() && table.m_hands[0].anonymous)
        word |= 1u << 12;
    if (table.m_instant)
        word |= 1u << 13;
    return word;
}

uint32_t HudTableManager::secondOptionWord(const table_detail& detail)
{
    uint32_t word = 0;
    // Entry n lands on bit n + 1, so bit 0 stays clear. Entries 0 and 8 alone give 0x2 | 0x200 =
    // 0x202.
    for (int bit = 0; bit < 9; ++bit)
        if (detail.option_bits[bit])
            word |= 1u << (bit + 1);
    return word;
}

// Returns true only when the table ends up with a window. False covers a search that came too
// soon, a failure, no match and a wait for the user's pick alike, so a caller cannot take it as
// proof that the window is gone. With recheck the table already had a window, and only that same
// window is accepted.
bool HudTableManager::findTableWindow(int index, bool recheck)
{
    table_info& table = m_tables[index];
    // tableSelect clears this flag once the user has picked. Searching before that would find the
    // same ambiguous matches again and open another Table Select.
    if (table.m_awaitingSelect)
        return false;
    const int time = now();
    if (table.m_searched && HudTableManager::elapsed(table.m_lastSearchTime, time) < searchIntervalMs)
        return false;
    // The time is noted before anything can fail, so a missing site interface or an empty hand
    // list is also logged at most once per interval and not on every call.
    table.m_lastSearchTime = time;
    table.m_searched = true;
    SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(table.m_siteId);
    if (!site)
    {
        logMessage(kComponent, wxString::Format("Error: Could not locate site interface for id %d", table.m_siteId));
        return false;
    }
    if (table.m_hands.isEmpty())
    {
        logMessage(kComponent, "Error: No hands for this table.");
        return false;
    }

    // The lock is recursive because attachTableSelect and tableSelectHand, called further down on
    // this thread, take it again.
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    HandHistoryDatabase::hand_info& hand = table.m_hands[0];
    Array<window_detail> listed;
    Array<window_detail> candidates;
    Array<table_detail> details;
    if (hand.replayer)
        return placeReplayerTable(index);
    listed = WindowManager::getWindowList();
    if (listed.isEmpty())
    {
        logMessage("TableManager (ERROR)", "Could not get list of windows");
        return false;
    }
    const wxString limit = hand.limit;
    // The hand itself carries the changed limit into the locator, so it has to be put back
    // straight after the call. Otherwise the stored hand would keep the treat-as size, and later
    // readers of its limit would see the wrong text.
    if (table.m_treatAsSeats != 0)
        hand.limit = treatAsLimit(limit, table.m_treatAsSeats);
    site->locateTableWindow(hand, listed, candidates, details);
    hand.limit = limit;
    // The hero named by the first match wins, and the site's active hero fills in when there is no
    // match or the match names nobody.
    table.m_tableHero = details.isEmpty() ? wxString() : details[0].hero_name;
    if (table.m_tableHero.empty())
        table.m_tableHero = site->getActiveHero();

    int chosen = -1;
    if (!candidates.isEmpty())
    {
        if (table.m_tableSelectId == 0)
        {
            // A single match is taken directly only if verifyTableWindow returns false. Two or
            // more matches, or a true answer, leave the choice to the user, and no window is
            // attached in this call even when the overlays are switched off.
            if (site->verifyTableWindow(hand) || candidates.getCount() >= 2)
            {
                table.m_awaitingSelect = true;
                if (HudOptions::useTableSelect())
                {
                    const unsigned id = attachTableSelect(hand, candidates, details);
                    // The search may have moved the table: attachTableSelect takes the
                    // tables lock but changes no table list.
                    m_tables[index].m_tableSelectId = id;
                }
                return false;
            }
            chosen = 0;
        }
        else
        {
            // A nonzero select id means the user has decided. The picked window is looked for
            // among the new matches, and the first match is used if it is not there.
            chosen = 0;
            for (int i = 0; i < candidates.getCount(); ++i)
            {
                if (candidates[i].window_number == table.m_selectedWindowId)
                {
                    chosen = i;
                    logMessage(kComponent, wxString::Format("Selected [%08X] '%s' for Table '%s'",
                                                            static_cast<unsigned>(candidates[i].window_number),
                                                            candidates[i].window_title, hand.table_name));
                    break;
                }
            }
        }
    }

    if (chosen < 0)
    {
        // A recheck never gives the table up here, because handleInvalidatedWindow closes it on a
        // false return. With a search running since 10000, the table stays at 40999 and is removed
        // at 41000.
        if (!recheck && elapsed(table.m_searchSince, time) >= giveUpMs)
        {
            wxString line = "(Warning) Could not locate window for table: ";
            if (table.m_windowIdKnown)
                line += wxString::Format("[%08X] '%s'", static_cast<unsigned>(hand.table_handle), table.m_tableName);
            else
                line += "'" + table.m_tableName + "'";
            logMessage(kComponent, line);
            if (!details.isEmpty())
                logMessage(kComponent, details[0].window_title);
            if (!listed.isEmpty())
            {
                wxString checked = "Windows Checked: ";
                for (const window_detail& window : listed)
                {
                    if (table.m_windowIdKnown)
                        checked += wxString::Format("[%08X]: \"%s\" ", static_cast<unsigned>(window.window_number),
                                                    window.window_title);
                    else
                        checked += wxString::Format("[%s]: \"%s\" ", window.owner_name, window.window_title);
                }
                logMessage(kComponent, checked);
            }
            try
            {
                // This comes after the logging, which still reads the table and its hand through
                // references into m_tables. Nothing below may use those references again.
                removeTable(index);
            }
            catch (...)
            {
                logMessage("TableManager (Error)", "Caught exception removing table");
            }
        }
        return false;
    }

    const window_detail window = candidates[chosen];
    // A different window that now matches does not count as the old one coming back; the false
    // return makes handleInvalidatedWindow close the table.
    if (recheck && window.window_number != table.m_window.window_number)
        return false;
    // details runs parallel to candidates, so the same index serves both. The detail must be
    // stored before attachWindow, which reads the game, layout name, scale and option bits from
    // it.
    if (!details.isEmpty() && chosen < details.getCount())
        table.m_detail = details[chosen];
    return attachWindow(index, window, recheck);
}

// Fills the window and detail records from the replayer's own view in place of a site locator,
// then attaches them like any other table. The number of seats is the number of centre points in
// the view.
bool HudTableManager::placeReplayerTable(int index)
{
    table_info& table = m_tables[index];
    const HandHistoryDatabase::hand_info& hand = table.m_hands[0];
    // The replayer window said where its seats are when it handed the hand over, on the
    // GUI thread that owns its table; nothing of the table is read here.
    const replayer_view view = replayerViewOf(hand.replayer);
    if (view.windowId == 0 || !WindowManager::isValidWindow(static_cast<uint32_t>(view.windowId)))
    {
        logMessage(kComponent, "Error: the replayer window has no window to draw the HUD over");
        return false;
    }
    window_detail window;
    window.window_number = static_cast<uint32_t>(view.windowId);
    window.window_title = "Replayer";
    // The replayer window retitles itself with every hand: only its existence counts.
    window.keep_on_retitle = true;
    window.width = view.windowSize.x;
    window.height = view.windowSize.y;
    table_detail detail;
    detail.layout_names.add("Replayer");
    detail.reference_size = view.windowSize;
    for (const wxPoint& point : view.centerPoints)
        detail.center_points.add(point);
    detail.window_title = window.window_title;
    detail.table_type = hand.table_type;
    detail.game = hand.game;
    detail.limit = hand.limit;
    detail.max_seats = view.centerPoints.getCount();
    for (const HandHistoryDatabase::player_info& player : hand.players)
        if (player.is_hero)
            detail.hero_name = player.name;
    table.m_detail = detail;
    table.m_tableHero = detail.hero_name;
    // The overlay already sits on this window, so only the detail and hero are refreshed.
    // Attaching again would build a second WindowUpdater and send the stored hands to it once
    // more.
    if (table.m_window.window_number == window.window_number && table.m_windowUpdater)
        return true;
    return attachWindow(index, window, false);
}

// Binds a window to the table and builds its overlay. It needs at least one hand and an up-to-date
// m_detail, and it expects the caller to hold the tables lock, as findTableWindow does. On return
// no other table holds this window number.
bool HudTableManager::attachWindow(int index, const window_detail& window, bool recheck)
{
    table_info& table = m_tables[index];
    const HandHistoryDatabase::hand_info& hand = table.m_hands[0];
    table.m_gameKind = table.m_tournament ? 2 : 1;
    // 1 is Holdem, 2 is Omaha Hi, and any other game text, including an empty one, gives 3.
    table.m_gameCode = table.m_detail.game == "Holdem" ? 1 : table.m_detail.game == "Omaha Hi" ? 2 : 3;
    if (table.m_windowIdKnown)
    {
        for (int i = 0; i < m_tables.getCount(); ++i)
            if (i != index && m_tables[i].m_window.window_number == window.window_number)
                closeTable(m_tables[i]);
    }
    table.m_window = window;
    // On a recheck the overlay is kept and only the window record is renewed, so the hands and
    // seat counters stay as they are.
    if (recheck && table.m_windowUpdater)
        return true;

    const wxString layoutKey = table.m_detail.layout_names.isEmpty() ? wxString() : table.m_detail.layout_names[0];
    table.m_windowUpdater = new WindowUpdater(window.window_number, table.m_siteId, layoutKey, table.m_profileName,
                                              hand.max_seats, table.m_detail.scaleOrigSizeToPokerStars(),
                                              table.m_detail.hud_scale, firstOptionWord(table),
                                              secondOptionWord(table.m_detail));
    logMessage(kComponent, wxString::Format("Table found: '%s' ([%s] %s)", table.m_tableName, window.owner_name,
                                            window.window_title));
    if (!table.m_tableHero.empty())
        logMessage(kComponent, "Hero for table '" + table.m_tableName + "' is '" + table.m_tableHero + "'");
    // A new WindowUpdater starts without hands, so the stored ones meant for the HUD are passed on
    // to it here.
    for (const HandHistoryDatabase::hand_info& recent : table.m_hands)
        if (recent.send_to_hud)
            table.m_windowUpdater->hand(recent);
    for (seat_info& seat : table.m_seats)
    {
        seat.m_handsInDatabase = 0;
        seat.m_handsSeen = 0;
        seat.m_enoughHands = true;
    }
    // One window belongs to one table. Any other table that still claims it loses the window
    // number and is marked closed, or two overlays would follow the same window.
    for (int i = 0; i < m_tables.getCount(); ++i)
    {
        if (i != index && m_tables[i].m_window.window_number == window.window_number)
        {
            m_tables[i].m_window.window_number = 0;
            m_tables[i].m_closed = true;
        }
    }
    table.m_closed = false;
    table.m_window.window_number = window.window_number;
    // The pick is used up. findTableWindow looks at m_selectedWindowId only while this id is
    // nonzero, so a later search starts without the old choice.
    table.m_tableSelectId = 0;
    signalHud();
    return true;
}

// Gives a table whose window went invalid one chance to find that window again. A table already
// marked closed is not searched for, and any false answer from the search closes the table.
bool HudTableManager::handleInvalidatedWindow(int index)
{
    table_info& table = m_tables[index];
    logMessage(kComponent, "Window for table no longer valid: '" + table.m_tableName + "'");
    if (table.m_closed || !findTableWindow(index, true))
    {
        closeTable(m_tables[index]);
        return false;
    }
    logMessage(kComponent, "Found table again.");
    return true;
}

// Offers one hand on every matching window that no table uses yet. The returned id ties the hand,
// its overlays and the waiting table together, and 0 tells findTableWindow that there is no Table
// Select.
unsigned HudTableManager::attachTableSelect(const HandHistoryDatabase::hand_info& hand,
                                            Array<window_detail>& windows, Array<table_detail>& details)
{
    HudManager* manager = HudManager::inst();
    const unsigned id = manager ? manager->addTableSelect() : 0;
    tableSelectHand(id, hand);
    if (windows.getCount() != details.getCount())
    {
        logMessage(kComponent, "Invalid table select configuration");
        return 0;
    }
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    const wxString profile = LayoutManager::kTableSelectProfile;
    for (int c = 0; c < windows.getCount(); ++c)
    {
        const window_detail& window = windows[c];
        bool taken = false;
        for (const table_info& table : m_tables)
            taken = taken || table.m_window.window_number == window.window_number;
        if (taken)
            continue;
        bool shown = false;
        // A window has at most one overlay. When several tables wait for the same window, each
        // adds its id to the overlay already there instead of stacking a new one on top.
        for (table_select_info& select : m_tableSelects)
        {
            if (select.m_window.window_number != window.window_number)
                continue;
            select.m_ids.add(id);
            select.m_windowUpdater->addTableSelectHand(id);
            select.m_windowUpdater->refresh();
            signalHud();
            shown = true;
            break;
        }
        if (shown)
            continue;

        table_select_info select;
        select.m_detail = details[c];
        select.m_window = window;
        select.m_tableItems = new table_layout_info();
        select.m_ids.add(id);
        // Bit 8 is set for Table Select overlays alone, as firstOptionWord leaves it clear.
        const uint32_t first = overlayBits(select.m_detail) | (1u << 8);
        select.m_windowUpdater = new WindowUpdater(window.window_number, -1, wxString(), profile, 0,
                                                   select.m_detail.scaleOrigSizeToPokerStars(), 1.0, first, 0);
        // The entry joins the list before its profile is loaded, so the failure path below can
        // drop it as the last element.
        m_tableSelects.add(select);
        logMessage(kComponent, "Table Select: " + window.window_title + " [" + window.owner_name + "]");

        wxString error;
        LayoutManager::profile_data& data = select.m_tableItems->m_profileData;
        if (!LayoutManager::inst()->loadProfile(hand.site_id, select.m_detail, profile, data,
                                                LayoutManager::LOAD_NO_CARDS, error))
        {
            logMessage("TableManager (Error)", error);
            // An overlay without its profile could never be picked, nor would it go.
            removeTableSelect(m_tableSelects.getCount() - 1);
            return 0;
        }
        WindowUpdater& overlay = *select.m_windowUpdater;
        overlay.removeAllTableItems();
        for (const LayoutManager::group_data& group : data.m_averageGroups)
        {
            const Array<wxRealPoint> positions =
                LayoutManager::inst()->getGroupLocations(profile, select.m_detail.layout_names, group.m_name);
            for (int i = 0; i < group.m_groups.getCount(); ++i)
            {
                const SmartPointer<TableItem>& item = group.m_groups[i];
                if (!item)
                    continue;
                // Positions go by index. An item beyond the end of the list keeps the position it
                // was loaded with.
                if (i < positions.getCount())
                    item->setPosition(positions[i]);
                overlay.addTableItem(*item);
                overlay.showTableItem(*item);
            }
        }
        overlay.addTableSelectHand(id);
        overlay.setProfile(profile, 2);
        overlay.setMenuItemPos(LayoutManager::inst()->getMenuIconLocation(profile, select.m_detail.layout_names));
        overlay.refresh();
        signalHud();
    }
    return id;
}

void HudTableManager::tableSelectHand(unsigned id, const HandHistoryDatabase::hand_info& hand)
{
    Array<wxString> lines;
    lines.add(hand.table_name);
    lines.add("Hand #" + hand.hand_number);
    lines.add(" ");
    // Holdem shows two cards and every other game four. The cards are added only if the first one
    // is known, as in "[Ah, Kd]".
    const int cards = hand.game == "Holdem" ? 2 : 4;
    for (const HandHistoryDatabase::player_info& player : hand.players)
    {
        wxString line = wxString::Format("Seat %d: %s (%s)", player.seat, player.name,
                                         wxFormatMoney(player.stack, 2, false, hand.currency_symbol));
        if (!player.pocket_cards[0].empty())
        {
            line += " [";
            for (int c = 0; c < cards; ++c)
                line += (c ? ", " : "") + player.pocket_cards[c];
            line += "]";
        }
        lines.add(line);
    }
    // The manager gets the new lines before the overlays are told to update, so that they do not
    // refresh with the old text.
    if (HudManager* manager = HudManager::inst())
        manager->updateTableSelectHand(id, lines);
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    for (table_select_info& select : m_tableSelects)
        if (select.m_windowUpdater)
            select.m_windowUpdater->updateTableSelectHand();
    signalHud();
}

// Takes the user's pick: the overlay tells which window, the id tells which hand. The tables with
// that id stop waiting but keep the id, which sends their next findTableWindow down the branch
// that looks for the picked window.
void HudTableManager::tableSelect(WindowUpdater* overlay, unsigned id)
{
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    for (int s = 0; s < m_tableSelects.getCount(); ++s)
    {
        table_select_info& select = m_tableSelects[s];
        if (select.m_windowUpdater.get() != overlay)
            continue;
        for (table_info& table : m_tables)
        {
            if (table.m_tableSelectId != id)
                continue;
            table.m_awaitingSelect = false;
            table.m_selectedWindowId = select.m_window.window_number;
        }
        // The window number was copied into the tables above, because the entry is gone after this
        // call. The loop must stop here, as s no longer points at the same entry.
        removeTableSelect(s);
        break;
    }
    if (HudManager* manager = HudManager::inst())
        manager->deleteTableSelectHand(id);
    // An overlay whose last Table Select was decided has nothing left to offer: it would
    // stay over its window for good.
    for (int s = m_tableSelects.getCount() - 1; s >= 0; --s)
    {
        table_select_info& select = m_tableSelects[s];
        if (select.m_windowUpdater)
            select.m_windowUpdater->deleteTableSelectHand(id);
        for (int i = select.m_ids.getCount() - 1; i >= 0; --i)
            if (select.m_ids[i] == id)
                select.m_ids.removeAt(i);
        if (select.m_ids.isEmpty())
            removeTableSelect(s);
    }
    signalHud();
}

// The caller must hold the tables lock and pass a valid index. The items are taken off the overlay
// before it is released, and the list entry goes last because select refers into it.
void HudTableManager::removeTableSelect(int index)
{
    table_select_info& select = m_tableSelects[index];
    select.m_tableItems = SmartPointer<table_layout_info>();
    if (select.m_windowUpdater)
        select.m_windowUpdater->removeAllTableItems();
    select.m_windowUpdater = SmartPointer<WindowUpdater>();
    m_tableSelects.removeAt(index);
}
