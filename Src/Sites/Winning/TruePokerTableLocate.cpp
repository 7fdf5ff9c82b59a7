/*
 * Finds the client window in which a hand was played and reports it as one window plus one table
 * record. A hand that carries a window handle is looked up by that handle; any other hand becomes
 * a search term that is compared with each window title, and ties are settled by further words in
 * the titles. Both paths fill the table record through the same helper. They also set
 * keep_on_retitle in the caller's window list, and do so before the entry is added to the matches.
 */
#include "Sites/Winning/TruePokerTableLocate.h"

#include <vector>

#include "Sites/Common/SiteText.h"
#include "Sites/Winning/TruePokerOptions.h"

using namespace SiteText;

namespace TruePokerTableLocate
{
namespace
{
// Callers must pass a format with the seat count first and the table type second, because the
// arguments are filled in that order.
TableManager::table_detail describe(const HandHistoryDatabase::hand_info& hand, const wxString& format,
                                    const wxString& title)
{
    TableManager::table_detail table;
    table.layout_names.add(wxString::Format(format, static_cast<int>(hand.max_seats), hand.table_type));
    table.reference_size = wxSize(920, 689);
    table.center_points = TruePokerOptions::centerPoints(hand.max_seats);
    const int preferred = TruePokerOptions::preferredSeat(hand.max_seats);
    // A stored preference of 0 becomes seat 1.
    table.preferred_seat = preferred == 0 ? 1 : preferred;
    table.window_title = title;
    table.table_type = hand.table_type;
    table.game = hand.game;
    table.limit = hand.limit;
    table.max_seats = hand.max_seats;
    return table;
}

bool matches(const search_term& term, const wxString& title)
{
    switch (term.type)
    {
    case 1:
        return title.StartsWith(term.table);
    case 2:
        return has(title, term.table) && has(title, term.tourney);
    case 3:
        return has(title, term.tourney);
    default:
        return false;
    }
}
}

wxString search_term::text() const
{
    return wxString::Format("(type:%i table:%s tourneyno:%s)", type, table, tourney);
}

void locateTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                       Array<WindowManager::window_detail>& matched, Array<TableManager::table_detail>& tables)
{
    // This test comes first because a hand with a window handle needs no title search.
    if (hand.table_handle != 0)
    {
        locateTableWindowFastFold(hand, windows, matched, tables);
        return;
    }
    const bool cash = hand.table_type == "Cash";
    search_term term;
    if (cash)
    {
        term.type = 1;
        // The trailing separator ends the name, so a search for "Boat - " does not accept a title
        // that begins "Boat 2 - ".
        term.table = hand.table_name + (has(hand.table_name, "(Cap)") ? " CAP " : " - ");
    }
    else
    {
        term.type = hand.max_seats == 3 ? 3 : 2;
        if (term.type == 2)
            term.table = replaced(hand.table_name, "'", "");
        // The brackets belong to the search text: "(123)" is not found in "(51234)", while the
        // bare number would be.
        term.tourney = "(" + hand.tourney_number + ")";
    }
    const wxString format = "Winning Poker Network - %d max - %s";
    std::vector<int> candidates;
    for (int i = 0; i < windows.getCount(); ++i)
        if (matches(term, windows[i].window_title))
        {
            // The flag is set on each candidate, not just on the one chosen below.
            windows[i].keep_on_retitle = !cash;
            candidates.push_back(i);
        }
    if (candidates.empty())
    {
        TableManager::table_detail searched;
        searched.window_title = "Searched: " + term.text();
        tables.add(searched);
        return;
    }
    int chosen = candidates[0];
    if (candidates.size() >= 2)
    {
        if (!cash)
        {
            // Titles with " JPT" drop out and the first remaining one that begins with "$" wins.
            // If there is none, the first candidate stays chosen, even when it is a " JPT" title.
            std::vector<int> kept;
            for (int index : candidates)
                if (!has(windows[index].window_title, " JPT"))
                    kept.push_back(index);
            for (int index : kept)
                if (windows[index].window_title.StartsWith("$"))
                {
                    chosen = index;
                    break;
                }
        }
        else
            for (int index : candidates)
                if (has(windows[index].window_title, "Money in play"))
                {
                    chosen = index;
                    break;
                }
    }
    matched.add(windows[chosen]);
    tables.add(describe(hand, format, windows[chosen].window_title));
}

void locateTableWindowFastFold(const HandHistoryDatabase::hand_info& hand,
                               Array<WindowManager::window_detail>& windows,
                               Array<WindowManager::window_detail>& matched,
                               Array<TableManager::table_detail>& tables)
{
    // When no window has the handle, nothing is added, not even the "Searched: " record of the
    // title search.
    for (int i = 0; i < windows.getCount(); ++i)
        if (windows[i].window_number == hand.table_handle)
        {
            windows[i].keep_on_retitle = true;
            matched.add(windows[i]);
            tables.add(describe(hand, "Winning Poker Network - %d max - %s - Blitz", windows[i].window_title));
            return;
        }
}
}
