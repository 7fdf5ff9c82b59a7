#pragma once

#include "HandHistory/Input/SiteInterface.h"

// The IGT Poker Network (Entraction, id 1000, "B2B"): its parser, the text feeder,
// automatic import of the watched folders, the setup page (folders and the ten-seat
// preferred seat) and the table-window search of the HUD. The site has no configuration
// panel of its own. Holds no state; every factory call builds a new object.
class EntractionInterface : public SiteInterface
{
public:
    static constexpr int SITE_ID = 1000;
    static const char* const PREFERRED_SEAT_PICTURE;
    static constexpr int MARKER_WIDTH = 110;
    static constexpr int MARKER_HEIGHT = 30;

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    wxString getSiteDisplayName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    // A text feeder that detects UTF-8.
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    bool isLobbyOpen() override;
    // Whether a folder is configured.
    bool autoStartSuggestion() override;
    SmartPointer<AutoImporter> getAutoImporter() override;
    // None: null.
    wxWindow* getConfiguration(wxWindow* parent) override;
    void locateTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                           Array<WindowManager::window_detail>& matched,
                           Array<TableManager::table_detail>& tables) override;
    bool canOpenTable(int table) override;
    // The preferred seat at ten-seat tables on the shared ten-seat picture; a choice is
    // stored in the Entraction options. The caller owns it.
    vnSiteConfigPreferredSeat* getConfigPreferredSeat(SlotContainer& slots) override;
    // One page: the folders, then the preferred seat at ten-seat tables.
    Array<SmartPointer<vnSiteConfigContainer>> getConfigContainers(SlotContainer& slots) override;

    // The window search of the HUD: a cash table's window title begins with the table name
    // and " ("; a tournament table's title holds the name's last two words. The first
    // window found gets one table record.
    static void locate(const HandHistoryDatabase::hand_info& hand, const Array<WindowManager::window_detail>& windows,
                       Array<WindowManager::window_detail>& matched, Array<TableManager::table_detail>& tables);
    // How many times the six-seat preferred-seat notice was shown in this run (0 or 1).
    static int seatNoticesShown();
    // Shows the notice again in this run (tests).
    static void resetSeatNotice();
    // The seat boxes on the ten-seat picture, seat 1 first (top-left corners).
    static Array<wxPoint> pictureSeats();
};
