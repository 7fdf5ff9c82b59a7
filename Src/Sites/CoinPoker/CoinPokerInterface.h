#pragma once

#include "Sites/AppClubs/EliteHudInterface.h"

// The site CoinPoker (id 5600, "CNP"): files in the client's own layout or in the app-club
// layout, both read by the format dispatcher; imported from disk only (no automatic import,
// no start suggestion); exports begin with the UTF-8 byte-order mark; hands are matched to
// their table windows by the app-club finder.
//
// Its settings, in the group "Site.CoinPoker": "HandHistoryDirectory" (the folders, each
// followed by ";"; "-" for a list the user emptied) and "Preferred.%d" (the preferred seat
// of a table size; empty for none). The two configuration items, the folders and the
// preferred seat at tables of 7, 4 and 2, store into them.
//
// No state: every call reads the settings afresh. Any thread; the items on the GUI thread.
class CoinPokerInterface : public EliteHudInterface
{
public:
    static constexpr int SITE_ID = 5600;

    CoinPokerInterface();
    // A new CoinPokerDispatchHandHistory, through its HandHistory base.
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    void locateTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                           Array<WindowManager::window_detail>& matched,
                           Array<TableManager::table_detail>& tables) override;
    vnSiteConfigPreferredSeat* getConfigPreferredSeat(SlotContainer& slots) override;
    Array<SmartPointer<vnSiteConfigContainer>> getConfigContainers(SlotContainer& slots) override;

    // The app-club page shows its "Preferred Seating" group for this site.
    bool hasPreferredSeating() override { return true; }
    // The stored preferred seat of a table size; 0 when none is stored.
    int preferredSeat(int tableSize) override;

    static Array<wxString> handHistoryDirectories();
    static void handHistoryDirectories(Array<wxString> folders);
    // Seat 0 clears the stored seat.
    static void preferredSeat(int tableSize, int seat);

    // The table sizes of the preferred-seat pictures, and each picture's seat boxes.
    static Array<int> pictureSizes();
    static Array<wxPoint> pictureSeats(int tableSize);
};
