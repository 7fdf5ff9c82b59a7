#pragma once

#include "HandHistory/Input/SiteInterface.h"

// The Merge network (id 2100, "MRG", "Merge", shown as "Merge Network"): its XML feeder
// and text parser, automatic import from the skins' folders, the configuration page and
// setup items (folders, preferred seats), and the table-window search of the HUD. Holds
// no state but the once-per-run grid-mode warning; every factory call builds a new object.
class MergeInterface : public SiteInterface
{
public:
    static constexpr int SITE_ID = 2100;
    static constexpr int SEAT_WIDTH = 110;
    static constexpr int SEAT_HEIGHT = 30;
    // The table sizes of the preferred-seat item, in order.
    static const int PREFERRED_SEAT_SIZES[5];

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    wxString getSiteDisplayName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    bool allowAutoTreatAs(bool tournament) override;
    // Empty: the locator takes the hero from the window title.
    wxString getActiveHero() override;
    bool isLobbyOpen() override;
    // Whether a folder is known.
    bool autoStartSuggestion() override;
    SmartPointer<AutoImporter> getAutoImporter() override;
    // A new Merge page in the parent, through the maker the GUI installs at start.
    wxWindow* getConfiguration(wxWindow* parent) override;
    void locateTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                           Array<WindowManager::window_detail>& matched,
                           Array<TableManager::table_detail>& tables) override;
    // 8192, "Merge", 14, 2100.
    void getSelectionSites(Array<int>& ids, Array<wxString>& names, Array<int>& values1, Array<int>& values2) override;
    // Nothing to launch.
    void getDefaultLaunch(Array<wxString>& names, Array<wxString>& commands) override;
    bool canOpenTable(int table) override;
    vnSiteConfigPreferredSeat* getConfigPreferredSeat(SlotContainer& slots) override;
    Array<SmartPointer<vnSiteConfigContainer>> getConfigContainers(SlotContainer& slots) override;

    // The seat count of a hand's table from the hand, its limit text and the window title.
    static int seatCount(const HandHistoryDatabase::hand_info& hand, const wxString& title);
    // The top-left corners of the seat rectangles on the size's picture, seat 1 first.
    static Array<wxPoint> pictureSeats(int seats);
    // Whether the grid-mode warning was shown in this run; tests clear it.
    static bool& warnedGridMode();
};
