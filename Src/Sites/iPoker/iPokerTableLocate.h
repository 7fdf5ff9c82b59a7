#pragma once

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Platform/WindowManager.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/TableManager.h"

// Finds the iPoker client's windows that show a hand's table and describes the table for
// the HUD: layout names "iPoker - <seats> max - <table type>" (Speed Poker tables try
// "... - Speed <table type>" first), the reference size 1024 x 726, the seat centre points
// of the iPoker options and the preferred seat.
//
// Live Speed Poker hands come with their window id and are found by it; any other hand by
// the window titles, which begin with the table name (commas dropped). For a tournament
// the window whose title also holds the tournament number wins when it is the only one.
// No state; runs on the HUD table controller's thread.
class iPokerTableLocate
{
public:
    iPokerTableLocate() = delete;

    static void locateTableWindow(const HandHistoryDatabase::hand_info& hand,
                                  Array<WindowManager::window_detail>& windows,
                                  Array<WindowManager::window_detail>& matched,
                                  Array<TableManager::table_detail>& tables);
    static void locateSpeed(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                            Array<WindowManager::window_detail>& matched, Array<TableManager::table_detail>& tables);
    static void locateiPoker(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                             Array<WindowManager::window_detail>& matched, Array<TableManager::table_detail>& tables);
    static wxString stripTableName(const wxString& text);
    static wxString stripWindowTitle(const wxString& text);
    // The preferred seat of a table found by name.
    static int preferredSeat(int seats, const wxString& tableType, bool autoCenter);
    // The seat count of a table found by name, from the limit text and the table name.
    static int seatCount(const HandHistoryDatabase::hand_info& hand);
};
