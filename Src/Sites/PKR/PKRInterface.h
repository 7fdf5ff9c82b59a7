#pragma once

#include "HandHistory/Input/SiteInterface.h"

// The PKR client (id 2000, "PKR"): its parser and the text feeder for files imported from
// disk. The site takes no part in the automatic import of the import pages and has no
// configuration panel.
class PKRInterface : public SiteInterface
{
public:
    static constexpr int SITE_ID = 2000;

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    // A text feeder that detects UTF-8.
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    bool allowAutoTreatAs(bool tournament) override;
    wxString getSiteLaunchEXEName(wxString name) override;
    bool isLobbyOpen() override;
    bool autoStartSuggestion() override;
    // The watched-folder import of the PKR folders (asked for only when the user starts it).
    SmartPointer<AutoImporter> getAutoImporter() override;
    wxWindow* getConfiguration(wxWindow* parent) override;
    void getSelectionSites(Array<int>& ids, Array<wxString>& names, Array<int>& values1, Array<int>& values2) override;
    bool canOpenTable(int table) override;
    bool supportsAutoImport() override;
    // A tournament of this site keeps "DON" in its table type when a summary brings another.
    wxString tableTypeRetainFlags() override;
    void locateTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                           Array<WindowManager::window_detail>& matched,
                           Array<TableManager::table_detail>& tables) override;
    // Offers the installed client.
    void getDefaultLaunch(Array<wxString>& names, Array<wxString>& commands) override;
    // The preferred seat at ten-seat tables on the shared OnGame picture; stored in the
    // PKR options. The caller owns it.
    vnSiteConfigPreferredSeat* getConfigPreferredSeat(SlotContainer& slots) override;

    static const char* const PREFERRED_SEAT_PICTURE;
    // The window search of the HUD: the window whose title carries the table's
    // "ID#:[number]" as its third piece (blanks and hyphens apart), else the only window
    // that carries it at all.
    static void locate(const HandHistoryDatabase::hand_info& hand, const Array<WindowManager::window_detail>& windows,
                       Array<WindowManager::window_detail>& matched, Array<TableManager::table_detail>& tables);
    static Array<wxPoint> pictureSeats();
};
