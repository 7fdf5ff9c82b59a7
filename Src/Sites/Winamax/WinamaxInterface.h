#pragma once

#include "HandHistory/Input/SiteInterface.h"

// Winamax (id 2200, "WX"): its parser of hand histories and tournament summaries, automatic
// import with the live parts (the client's table API and the GoFast hand grabber), the
// configuration page and setup items (folders, preferred seat), and the HUD's table-window
// search, which looks for the cover windows the table API keeps over the client's tables.
// Holds no state; every factory call builds a new object.
class WinamaxInterface : public SiteInterface
{
public:
    static constexpr int SITE_ID = 2200;

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    // A text feeder that reads a file as UTF-8 when its bytes are valid UTF-8.
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    int getExportEncoding() override;
    wxString getSiteLaunchEXEName(wxString name) override;
    bool keepTourneySummaryText() override;
    wxString getActiveHero() override;
    bool isLobbyOpen() override;
    bool autoStartSuggestion() override;
    SmartPointer<AutoImporter> getAutoImporter() override;
    wxWindow* getConfiguration(wxWindow* parent) override;
    void locateTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                           Array<WindowManager::window_detail>& matched,
                           Array<TableManager::table_detail>& tables) override;
    void getSelectionSites(Array<int>& ids, Array<wxString>& names, Array<int>& values1, Array<int>& values2) override;
    void getDefaultLaunch(Array<wxString>& names, Array<wxString>& paths) override;
    bool canOpenTable(int table) override;
    vnSiteConfigPreferredSeat* getConfigPreferredSeat(SlotContainer& slots) override;
    Array<SmartPointer<vnSiteConfigContainer>> getConfigContainers(SlotContainer& slots) override;
    // Whether a starts with b.
    bool isSameFastFoldTable(const wxString& a, const wxString& b) override;

    static const wchar_t* const PREFERRED_SEAT_NOTE;
    // The seat marks of the preferred-seat picture in choice order (top, right, bottom,
    // left).
    static Array<wxPoint> pictureSeatPoints();
    // The seat count of a hand for its table: the hand's own, else what its limit says.
    static int seatsOf(const HandHistoryDatabase::hand_info& hand);
};
