#pragma once

#include <functional>
#include <mutex>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"

// The door through which automatic import's hands reach the HUD: the newest hand of each
// imported file goes to the table controller and to the add-on apps, and the tables seen
// in the last five minutes are kept for the import page.
//
// One process-wide instance (inst). handImported runs on the importer's thread,
// getActiveTables on the import page's; both hold the lock while they touch the lists,
// and call the controller and the apps without it.
class HandManager
{
public:
    // What the importer did with the hand.
    enum import_status_e
    {
        IMPORTED = 0,
        OBSERVED = 1,
        DUPLICATE = 2,
    };

    // One recently active table.
    struct table_info
    {
        // "site-table-game type"; a tournament's table name carries "-" and its number.
        wxString key;
        wxString tableName;
        int siteId = 0;
        wxString game;
        wxString gameType;
        wxString limit;
        wxString tourneyNumber;
        int playerCount = 0;
        // The hand's seat count, else the number before " max)" of the limit text.
        int seats = 0;
        Array<wxString> players;
        wxDateTime date;
        bool heroSeated = false;
        wxString hero;
        wxString profile;
    };

    // Tells the add-on apps of an imported hand (its stored text; false for an observed
    // hand). The add-on host installs it at start; without it no app is told.
    using AppsFn = std::function<void(const wxString& text, bool imported)>;
    static AppsFn setAppsHook(AppsFn fn);

    static HandManager* inst();

    void handImported(const HandHistoryDatabase::hand_info& hand, import_status_e status);
    // Replaces the array's content with copies of the current records.
    void getActiveTables(Array<table_info>& tables);

    // The seat count of a hand as the record keeps it.
    static int seatsOf(const HandHistoryDatabase::hand_info& hand);

private:
    HandManager() = default;

    std::recursive_mutex m_lock;
    Array<table_info> m_tables;
    Array<int> m_times;
};
