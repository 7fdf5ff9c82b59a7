/*
 * Matches a hand to one of the open windows by building several search texts from the table name
 * and tournament number and trying them against the window titles in a fixed order of preference.
 * A hand that carries a window id skips the titles and is compared by id alone. On a hit the
 * window's record is copied to the result list together with a table record that tableRecord fills
 * from the hand, the seat count and the seat layout. Without a hit both result lists stay as they
 * were and the tried texts go to the log.
 */
#include "Sites/Pacific/PacificTableLocate.h"

#include <wx/string.h>

#include "Core/Log.h"
#include "Sites/Pacific/PacificOptions.h"

namespace
{
// Takes its text by value because Trim changes the string in place; the true argument trims the
// right end.
wxString trimmedRight(wxString text)
{
    return text.Trim(true);
}

// Fills what both kinds of table share. The layout name comes from the pattern, so "888 Poker - %d
// max - %s" with 9 seats and a Tournament hand gives "888 Poker - 9 max - Tournament".
TableManager::table_detail tableRecord(const HandHistoryDatabase::hand_info& hand, const wxString& layout, int seats,
                                       int preferred, const wxString& title)
{
    TableManager::table_detail table;
    table.layout_names.add(wxString::Format(layout, seats, hand.table_type));
    // The centre points are measured on a client area of this size, so the two must be changed
    // together.
    table.reference_size = wxSize(PacificOptions::TABLE_WIDTH, PacificOptions::TABLE_HEIGHT);
    table.center_points = PacificOptions::centerPoints(seats);
    table.preferred_seat = preferred;
    table.window_title = title;
    table.table_type = hand.table_type;
    table.game = hand.game;
    table.limit = hand.limit;
    table.max_seats = seats;
    table.window_mode = 1;
    return table;
}
}

// With no stated count, a size written in the limit text wins, "6 max" giving 6. Failing that the
// answer is 10, or 9 for a no-limit or pot-limit hand with nobody in seat 8 and no "Royal" in the
// table name.
int PacificTableLocate::seatCount(const HandHistoryDatabase::hand_info& hand)
{
    if (hand.max_seats != 0)
        return hand.max_seats;
    int correction = 0;
    bool seatEight = false;
    for (const HandHistoryDatabase::player_info& player : hand.players)
        seatEight = seatEight || player.seat == 8;
    if ((hand.limit.Contains("NL") || hand.limit.Contains("PL")) && !seatEight && !hand.table_name.Contains("Royal"))
        correction = 1;
    for (const int size : {10, 9, 8, 6, 4, 2})
        if (hand.limit.Contains(wxString::Format("%d max", size)))
            return size;
    return 10 - correction;
}

void PacificTableLocate::locateTableWindow(const HandHistoryDatabase::hand_info& hand,
                                           Array<WindowManager::window_detail>& windows,
                                           Array<WindowManager::window_detail>& matched,
                                           Array<TableManager::table_detail>& tables)
{
    // A hand with a window id never falls back to the title search: if no window has that id,
    // nothing is added.
    if (hand.table_handle != 0)
    {
        for (WindowManager::window_detail& window : windows)
        {
            if (window.window_number != hand.table_handle)
                continue;
            window.keep_on_retitle = true;
            matched.add(window);
            const int seats = hand.max_seats;
            int preferred = PacificOptions::preferredSeat(seats);
            // Without a preferred seat this branch picks seat 3 on a six-seat table and seat 5 on
            // the others; the title search below passes a 0 on instead.
            if (preferred == 0)
                preferred = seats == 6 ? 3 : 5;
            TableManager::table_detail table =
                tableRecord(hand, "888 Snap Poker - %d max - %s", seats, preferred, window.window_title);
            for (const HandHistoryDatabase::player_info& player : hand.players)
                if (player.is_hero)
                    table.hero_name = player.name;
            table.fast_fold_table = true;
            tables.add(table);
            logMessage("PacificInterface", "Found Snap Table: " + window.window_title);
            return;
        }
        return;
    }

    const wxString& name = hand.table_name;
    wxString key = name;
    if (name.EndsWith(")") && name.Contains("("))
    {
        const size_t open = name.find('(');
        // Drops the bracket and the character before it: in "Lima (Real)" the bracket is at 5, so
        // Left(4) gives "Lima".
        key = open == 0 ? wxString() : name.Left(open - 1);
    }
    // Slot numbers matter, since the switch below ties each slot to its own way of comparing. Slot
    // 2 keeps the plain table name even for a tournament.
    wxString search[6] = {key, key, key};
    int searches = 3;
    const wxString& tourney = hand.tourney_number;
    if (!tourney.empty())
    {
        search[0] = trimmedRight("Tournament: #" + tourney + " table " + key);
        search[1] = trimmedRight(tourney + " Table " + key);
        search[3] = trimmedRight("Tournament: #" + tourney + " * Table " + key);
        searches = 4;
        const wxString romanian = PacificOptions::romanianBrand();
        if (!romanian.empty() && hand.history_text.Contains(romanian))
        {
            wxString bare = key;
            bare.Replace("#", "");
            search[4] = "ID nr." + tourney + " Masa nr." + bare;
            search[5] = "ID #" + tourney + " Masa nr." + bare;
            searches = 6;
        }
    }
    else if (hand.game == "Holdem")
        search[0] = "Hold'em " + key;
    if (search[2].Contains("Max"))
    {
        // Titles are compared without the size words, so "Lima 6 Max" is searched as "Lima".
        for (int n = 2; n <= 10; ++n)
            search[2].Replace(wxString::Format("%d Max", n), "");
        search[2].Trim(true).Trim(false);
    }
    for (int i = 0; i < searches; ++i)
        if (search[i].Contains("("))
            search[i] = search[i].Left(search[i].find('('));

    WindowManager::window_detail* found = nullptr;
    // The search text is the outer loop, so a better form found in a late window beats a weaker
    // form in an early one.
    for (int pass = 0; pass < searches && !found; ++pass)
        for (WindowManager::window_detail& window : windows)
        {
            const wxString& title = window.window_title;
            bool fits = false;
            switch (pass)
            {
            case 0: fits = title.StartsWith(search[0]); break;
            case 1: fits = title.Lower().Contains(search[1].Lower()); break;
            case 2: fits = title.StartsWith(search[2]); break;
            case 3: fits = title.Matches(search[3]); break;
            default: fits = title.Contains(search[pass]); break;
            }
            if (fits)
            {
                found = &window;
                break;
            }
        }
    if (!found)
    {
        logMessage("888poker", "Could not match: " + key + " [" + tourney + "]");
        for (int i = 0; i < searches; ++i)
            logMessage("888poker", wxString::Format("Search %d: %s", i, search[i]));
        return;
    }
    // The flag is set before the window is added, so the copy in the result list carries it too.
    if (hand.table_type == "Tournament")
        found->keep_on_retitle = true;
    matched.add(*found);
    const int seats = seatCount(hand);
    tables.add(tableRecord(hand, "888 Poker - %d max - %s", seats, PacificOptions::preferredSeat(seats),
                           found->window_title));
}
