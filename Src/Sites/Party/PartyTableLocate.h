#pragma once

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Platform/WindowManager.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/TableManager.h"

// Finds the partypoker client's windows that show a hand's table and describes the table
// for the HUD: layout names "PartyGaming - <seats> max - <table type>", the reference size
// 808 x 585, the seat centre points and the preferred seat of the Party options.
//
// A hand that came with its window (fast-fold tables) is found by that window alone;
// any other by the window titles, which begin with one of the table's search texts. One
// description is appended per found window, each titled with its window's title. No
// state; runs on the HUD table controller's thread.
class PartyTableLocate
{
public:
    PartyTableLocate() = delete;

    static void locateTableWindow(const HandHistoryDatabase::hand_info& hand,
                                  Array<WindowManager::window_detail>& windows,
                                  Array<WindowManager::window_detail>& found,
                                  Array<TableManager::table_detail>& tables);
    static void locateNormal(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                             Array<WindowManager::window_detail>& found, Array<TableManager::table_detail>& tables);
    static void locateFastForward(const HandHistoryDatabase::hand_info& hand,
                                  Array<WindowManager::window_detail>& windows,
                                  Array<WindowManager::window_detail>& found,
                                  Array<TableManager::table_detail>& tables);
    // The title beginnings that show the hand's table, in the order they are tried,
    // without repeats.
    static Array<wxString> buildTableSearches(const HandHistoryDatabase::hand_info& hand);
    // The seat count of a hand that does not give one, from its limit text and seats.
    static int inferSeats(const HandHistoryDatabase::hand_info& hand);
};
