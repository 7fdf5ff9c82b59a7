#pragma once

#include "Core/Array.h"
#include "Core/Platform/WindowManager.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/TableManager.h"

// The search of the HUD for the window of an 888 table: a hand of a live Snap Poker table by
// its window id, every other hand by the client's title forms (cash, tournament, wildcard and
// the Romanian client's words). Appends at most one window and, with it, one table record.
// Runs on the HUD table control's thread; keeps nothing between calls.
namespace PacificTableLocate
{
void locateTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                       Array<WindowManager::window_detail>& matched, Array<TableManager::table_detail>& tables);
// The seats of a hand's table: the stated ones, else from its limit text and players.
int seatCount(const HandHistoryDatabase::hand_info& hand);
}
