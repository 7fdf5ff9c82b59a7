#pragma once

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Platform/WindowManager.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/TableManager.h"

// The table windows of the Winning Poker Network clients: a cash table's title begins with
// its name and " - " (" CAP " for capped tables), a tournament table's title holds its
// name and "(number)", a 3-max one only "(number)"; a Blitz hand names its window. Runs
// on the HUD table controller's thread; no state.
namespace TruePokerTableLocate
{
struct search_term
{
    int type = 0; // 1 title begins with the table text; 2 holds both texts; 3 holds the tournament text
    wxString table;
    wxString tourney;

    // "(type:%i table:%s tourneyno:%s)"
    wxString text() const;
};

// One window and one table record when a window matches; otherwise only a table record
// whose window title is "Searched: " and the search.
void locateTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                       Array<WindowManager::window_detail>& matched, Array<TableManager::table_detail>& tables);
// The window whose id the hand carries (the Blitz grabber's hands).
void locateTableWindowFastFold(const HandHistoryDatabase::hand_info& hand,
                               Array<WindowManager::window_detail>& windows,
                               Array<WindowManager::window_detail>& matched,
                               Array<TableManager::table_detail>& tables);
}
