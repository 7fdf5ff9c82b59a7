#pragma once

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Platform/WindowManager.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/TableManager.h"

// The table-window finders shared by whole site families: the app-club skins, the
// EvenBet network and the sites whose hands come through the Advanced Poker Tools
// converter. Each compares the window titles with a text built from the hand, picks at
// most one window, and appends one table record: the match's, or a diagnostic one whose
// window title says what was searched.
//
// They keep no state and run on the HUD table controller's thread.

// The descriptor words that clients append to a table name in window titles, lower
// case, in the order they are tried.
extern const Array<wxString> gPokerStarsDescriptors;

// The table name with trailing descriptor words (after a blank) and the commas before
// them removed (matched without regard to case), blanks stripped.
wxString stripTableDescriptors(const wxString& name);

// The title text of a tournament table: "Tournament ", the table name with " Table"
// inserted before its last blank ("123 4" gives "Tournament 123 Table 4").
wxString tournamentTableSearchName(const wxString& tableName);

// The seat count of a hand whose maximum is unknown, from its limit texts: 9 for no-limit
// and pot-limit games (10 with "10 max"), else 10 (9 with "9 max"); then "2 max" ...
// "8 max" decide.
int seatsFromLimitTexts(const HandHistoryDatabase::hand_info& hand, bool tenNeedsNoNine);

void locateEliteHudTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                               Array<WindowManager::window_detail>& matched, Array<TableManager::table_detail>& tables);
void locateEvenBetTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                              Array<WindowManager::window_detail>& matched, Array<TableManager::table_detail>& tables);
void locateAdvancedPokerToolsTableWindow(const HandHistoryDatabase::hand_info& hand,
                                         Array<WindowManager::window_detail>& windows,
                                         Array<WindowManager::window_detail>& matched,
                                         Array<TableManager::table_detail>& tables);
