#pragma once

#include "HandHistory/Input/SiteInterface.h"

// The MicroGame network (id 2800, "MG", "MicroGame", shown as "People's Poker"): its parser
// and text feeder, automatic import from the folders of MGOptions and the setup item of
// those folders and of the preferred seats, and the table-window search of the HUD. Holds no
// state; reads the client's seat file when made and whenever asked for automatic import.
class MGInterface : public SiteInterface
{
public:
    static constexpr int SITE_ID = 2800;
    // The operator's web domain in the launch name.
    static constexpr const char* OPERATOR_DOMAIN = "microgame.it";

    MGInterface();

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    wxString getSiteDisplayName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    bool allowAutoTreatAs(bool tournament) override;
    wxString getSiteLaunchEXEName(wxString name) override;
    bool autoStartSuggestion() override;
    SmartPointer<AutoImporter> getAutoImporter() override;
    // The page the GUI installs at start; null until then.
    wxWindow* getConfiguration(wxWindow* parent) override;
    // The first window whose title shows the hand's table (cash: "<table> - ..."; tournament:
    // "Table <table> - ", "Tour ..." or the tournament and table words of the title), with
    // the MicroGame seats and layout; nothing when no window fits.
    void locateTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                           Array<WindowManager::window_detail>& matched,
                           Array<TableManager::table_detail>& tables) override;
    // The client when its application exists; none on this platform.
    void getDefaultLaunch(Array<wxString>& names, Array<wxString>& commands) override;
    bool canOpenTable(int table) override;
    // Reads the seat file, then true.
    bool supportsAutoImport() override;
    // Seats of 9, 8, 6, 5, 4, 3 and 2 seat tables, each stored at once.
    vnSiteConfigPreferredSeat* getConfigPreferredSeat(SlotContainer& slots) override;
    // Text from the last "Stage #" of its last 200 characters on is cut off.
    void adjustExportHandHistory(wxString& text) override;
    // Two pages: the folders item, then the preferred-seat item.
    Array<SmartPointer<vnSiteConfigContainer>> getConfigContainers(SlotContainer& slots) override;
};
