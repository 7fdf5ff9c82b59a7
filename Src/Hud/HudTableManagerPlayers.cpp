// The seated players of a HUD table: the hero, the seats rotated to the client's
// preferred seat, the records of players who came, moved or left, and their stacks.
#include "Players/Player.h"
#include "Hud/HudTableManager.h"

#include <exception>

#include "Core/Log.h"
#include "Hud/HudManager.h"
#include "Hud/TableItem.h"
#include "Hud/WindowUpdater.h"

namespace
{
const char* const kComponent = "TableManager";
// Sizes the position tables of rotateSeats() and also caps the seat records kept for a table.
constexpr int maxSeats = 10;

// Where each hand seat is drawn when the hero is to sit at the preferred seat. False,
// leaving the seats alone, when the seats and centres do not allow a rotation: the
// position tables have one entry per centre (at most ten) and every seat must name one.
bool rotateSeats(Array<int>& seats, const Array<wxPoint>& centres, int heroSeat, int preferredSeat,
                 wxString& refusal)
{
    const int count = centres.getCount();
    if (count > maxSeats)
    {
        refusal = wxString::Format("more than %d centre points", maxSeats);
        return false;
    }
    // The two tables are inverse to each other: position turns a centre index into its rank among
    // the usable centres, and centre turns the rank back into the index. Rotation counts in ranks
    // so that it steps over unused centres.
    int position[maxSeats] = {};
    int centre[maxSeats] = {};
    int valid = 0;
    for (int c = 0; c < count; ++c)
    {
        // A centre with either coordinate at zero counts as unused and gets no rank.
        if (centres[c].x != 0 && centres[c].y != 0)
        {
            position[c] = valid;
            centre[valid] = c;
            ++valid;
        }
    }
    // Checked for the whole list before a seat is changed, so a refusal leaves the list intact.
    // The hero's seat is in the list too, which keeps the position lookup below within its table.
    for (const int seat : seats)
    {
        if (seat < 1 || seat > count)
        {
            refusal = wxString::Format("seat %d outside 1 to %d", seat, count);
            return false;
        }
    }
    const int heroPosition = position[heroSeat - 1];
    // The preferred seat counts from 1, and counts usable centres, while ranks count from 0.
    int offset = (preferredSeat - 1) - heroPosition;
    if (offset == 0)
    {
        logMessage(kComponent,
                   wxString::Format("Table Rotation: Hero Seat: %d (%d), Preferred Seat: %d, Total Seats: %d, NO ROTATION",
                                    heroPosition + 1, heroSeat, preferredSeat, valid));
        return true;
    }
    // Has to come before the rotation, which divides by this count.
    if (valid == 0)
    {
        refusal = "no valid centre point";
        return false;
    }
    // One addition is enough: the rank is below the count and the preferred seat is at least 1, so
    // the offset is greater than minus the count.
    if (offset < 0)
        offset += valid;
    logMessage(kComponent,
               wxString::Format("Table Rotation: Hero Seat: %d (%d), Preferred Seat: %d, Total Seats: %d, Offset: %d",
                                heroPosition + 1, heroSeat, preferredSeat, valid, offset));
    // With six usable centres, the hero at rank 4 and preferred seat 2, the offset is 1 - 4 = -3,
    // made 3. The hero moves to (4 + 3) % 6 = 1, which is seat 2, and the player at rank 0 moves
    // to rank 3, seat 4.
    for (int& seat : seats)
        seat = centre[(position[seat - 1] + offset) % valid] + 1;
    return true;
}
}

// Brings the seat records in line with the newest hand: finds the hero, rotates the seats, drops
// records that no longer fit, adds new ones and updates stacks. The order matters, since records
// are compared by rotated seat. Exceptions are logged and passed on to the caller.
void HudTableManager::processPlayers(int index)
{
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    if (index < 0 || index >= m_tables.getCount())
        return;
    table_info& table = m_tables[index];
    if (table.m_hands.isEmpty() || !table.m_tableItems)
        return;
    // Tells the exception log how far the work came: 1 while looking for the hero, 2 from the
    // seats onward.
    int current = 1;
    try
    {
        const HandHistoryDatabase::hand_info& hand = table.m_hands[0];
        const LayoutManager::profile_data& profile = table.m_tableItems->m_profileData;
        const bool updater = table.m_windowUpdater && table.m_windowUpdater.useCount() > 0;

        // Cleared for each hand, so a hand without the hero does not keep the name from an earlier
        // one.
        table.m_heroName.clear();
        int hero = -1;
        for (int j = 0; j < hand.players.getCount() && hero < 0; ++j)
            if (hand.players[j].is_hero)
                hero = j;
        // If no player is marked as hero, the name stored for the table decides.
        for (int j = 0; j < hand.players.getCount() && hero < 0 && !table.m_tableHero.empty(); ++j)
            if (hand.players[j].name == table.m_tableHero)
                hero = j;
        if (hero >= 0)
        {
            table.m_heroName = hand.players[hero].name;
            table.m_heroAlias.clear();
            if (hand.replayer)
                table.m_heroAlias = Player::inst()->getMainAlias(table.m_siteId, table.m_heroName).Lower();
            wxString shown = table.m_heroName;
            if (!table.m_heroAlias.empty())
                shown += " (aka " + table.m_heroAlias + ")";
            logMessage(kComponent, wxString::Format("Table: %s, Hero: %s, Seat: %d", table.m_tableName, shown,
                                                    hand.players[hero].seat));
        }

        current = 2;
        // Runs parallel to hand.players: seats[j] is where player j is drawn, and the code below
        // uses it in place of the seat in the hand.
        Array<int> seats;
        for (const HandHistoryDatabase::player_info& player : hand.players)
            seats.add(player.seat);
        const Array<wxPoint>& centres = table.m_detail.center_points;
        if (centres.isEmpty() || hand.players.getCount() > centres.getCount())
            logMessage(kComponent, "Center points are invalid for Table '" + table.m_tableName + "'");
        else if (hero >= 0 && table.m_detail.preferred_seat > 0)
        {
            // The rotation works on a separate list and replaces the seats only when it succeeds,
            // so a refusal means that players are drawn at the client's own seats.
            Array<int> rotated = seats;
            rotated.makePrivate();
            wxString refusal;
            if (rotateSeats(rotated, centres, hand.players[hero].seat, table.m_detail.preferred_seat, refusal))
                seats = rotated;
            else if (!table.m_rotationRefusedLogged)
            {
                // The warning is written once per table; otherwise it would repeat with each
                // processed hand.
                table.m_rotationRefusedLogged = true;
                logMessage("TableManager (WARNING)",
                           "Seats not rotated for Table '" + table.m_tableName + "': " + refusal);
            }
        }

        // The index moves on only when a record stays, because a removal shifts the next record
        // into its place.
        for (int r = 0; r < table.m_seats.getCount();)
        {
            const seat_info& record = table.m_seats[r];
            bool stays = false;
            // Name and seat both have to match. A player who changed seats therefore loses his old
            // record, with its hand count, and gets a fresh one below.
            for (int j = 0; j < hand.players.getCount() && !stays; ++j)
                stays = hand.players[j].name == record.m_name && seats[j] == record.m_seat;
            if (stays)
            {
                ++r;
                continue;
            }
            const int seat = record.m_seat;
            // Without this the next player at the seat would show the statistics of the one who
            // left until his own arrive.
            clearStats(table, seat);
            if (updater && seat >= 1)
            {
                // These groups hold one item per seat, at index seat - 1; a group with fewer items
                // has nothing to hide for this seat.
                for (const LayoutManager::group_data& group : profile.m_everyoneGroups)
                    if (group.m_groups.getCount() >= seat && group.m_groups[seat - 1])
                        table.m_windowUpdater->hideTableItem(*group.m_groups[seat - 1]);
            }
            table.m_seats.removeAt(r);
        }

        for (int j = 0; j < hand.players.getCount(); ++j)
        {
            const HandHistoryDatabase::player_info& player = hand.players[j];
            seat_info* record = nullptr;
            for (seat_info& existing : table.m_seats)
                if (existing.m_name == player.name && existing.m_seat == seats[j])
                    record = &existing;
            if (!record)
            {
                if (table.m_seats.getCount() >= maxSeats)
                {
                    logMessage("TableManager (ERROR)", "Hand has too many players: " + hand.hand_number);
                    continue;
                }
                seat_info fresh;
                fresh.m_name = player.name;
                if (player.display_name != player.name)
                    fresh.m_displayName = player.display_name;
                fresh.m_seat = seats[j];
                table.m_seats.add(fresh);
                // Points at the stored element and not at the local copy, because the stack below
                // has to be written into the table's list.
                record = &table.m_seats[table.m_seats.getCount() - 1];
            }
            // A live table shows the stack after the hand, the replayer the one before it.
            // Starting with 100, putting in 12 and winning 30 gives 118, or 59 big blinds at a big
            // blind of 2; the replayer shows 50.
            double stack = player.stack;
            if (!table.m_replayer)
                stack = stack - player.total_put_in + player.winnings;
            record->m_stackBB = static_cast<float>(stack) / static_cast<float>(hand.big_blind);
        }

        // The hand before the newest one, or the newest itself when the table has no other.
        const wxString lastHand = table.m_hands.getCount() >= 2 ? table.m_hands[1].hand_number : hand.hand_number;
        for (seat_info& record : table.m_seats)
        {
            // refreshDue() compares this count with the refresh rates, so a record made above
            // starts at 1.
            ++record.m_handsSeen;
            record.m_lastHandNumber = lastHand;
        }

        // Without a hero in the hand his items have nobody to describe, so the ones on display are
        // hidden.
        if (table.m_heroName.empty() || hero < 0)
        {
            for (const LayoutManager::group_data& group : profile.m_heroGroups)
            {
                for (int i = 0; i < group.m_groups.getCount(); ++i)
                {
                    const SmartPointer<TableItem>& item = group.m_groups[i];
                    if (!item)
                    {
                        logMessage("TableManager (Error)", wxString::Format("Found a null pointer: %s at line %d",
                                                                            "pg[g].m_items[i]", __LINE__));
                        continue;
                    }
                    if (!item->isShown())
                        continue;
                    if (updater)
                        table.m_windowUpdater->hideTableItem(*item);
                    else
                        logMessage("TableManager (Error)", wxString::Format("Found a null pointer: %s at line %d",
                                                                            "ti.m_windowUpdater", __LINE__));
                }
            }
        }
        else if (const int heroSeat = seats[hero]; heroSeat != 0)
        {
            // Popup indexes count from 0 and seats from 1. The rotated seat is used, so the popup
            // belongs to the place where the hero is drawn.
            for (const LayoutManager::group_data& group : profile.m_heroGroups)
                for (const SmartPointer<TableItem>& item : group.m_groups)
                    if (item)
                        item->setPopupIndex(heroSeat - 1);
        }

        if (updater)
            table.m_windowUpdater->checkRefresh();
        signalHud();
    }
    catch (const std::exception& e)
    {
        logMessage("TableManager::processPlayers (Error)",
                   wxString::Format("Exception: %s (current: %d)", e.what(), current));
        throw;
    }
    catch (...)
    {
        logMessage("TableManager::processPlayers (Error)", wxString::Format("Exception: Unknown (current: %d)", current));
        throw;
    }
}

// Puts the placeholder text on one seat's items in the queries of the loaded profile and removes
// their tooltips. The query objects themselves stay as they are.
void HudTableManager::clearStats(table_info& table, int seat)
{
    if (seat <= 0 || !table.m_tableItems)
        return;
    const wxString text = TableItemText::invalidValueText();
    for (const SmartPointer<LayoutManager::query_data>& query : table.m_tableItems->m_profileData.m_queries)
    {
        if (!query)
            continue;
        for (const Array<SmartPointer<TableItemText>>& instance : query->m_items)
        {
            // The items are ordered by seat, and an instance may hold fewer of them than the table
            // has seats.
            if (instance.getCount() < seat || !instance[seat - 1])
                continue;
            instance[seat - 1]->setText(text);
            instance[seat - 1]->setToolTip(wxString());
        }
    }
}

// Covers the items of queries of type 3, which retrieve() skips on instant tables. No result would
// replace their text, so the tooltip explains the placeholder.
void HudTableManager::setInstantHudLiveStats(table_info& table)
{
    if (!table.m_tableItems)
        return;
    const wxString text = TableItemText::invalidValueText();
    for (const SmartPointer<LayoutManager::query_data>& query : table.m_tableItems->m_profileData.m_queries)
    {
        if (!query || query->m_queryType != 3)
            continue;
        for (const Array<SmartPointer<TableItemText>>& instance : query->m_items)
        {
            for (const SmartPointer<TableItemText>& item : instance)
            {
                if (!item)
                    continue;
                item->setText(text);
                item->setToolTip("Live Stats are not available while\nusing fast fold poker HUD.");
            }
        }
    }
}
