#pragma once

#include "HandHistory/Input/SiteInterface.h"

// The RunItOnce site (id 3100, "RIO", "RunItOnce"): its parser and text feeder, automatic
// import from the folders of RunItOnceOptions, the configuration page, the setup item of
// its folders, and the table-window search of the HUD. Holds no state.
class RunItOnceInterface : public SiteInterface
{
public:
    static constexpr int SITE_ID = 3100;

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    // 1: exported files begin with the UTF-8 byte-order mark.
    int getExportEncoding() override;
    bool autoStartSuggestion() override;
    SmartPointer<AutoImporter> getAutoImporter() override;
    // The page the GUI installs at start; null until then. The caller owns it.
    wxWindow* getConfiguration(wxWindow* parent) override;
    // The first window of the RunItOnce client whose title starts with the table name and
    // " - "; without one, a table record holding only "Searched: '...', Tables: ...".
    void locateTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                           Array<WindowManager::window_detail>& matched,
                           Array<TableManager::table_detail>& tables) override;
    // One page with the folders item alone.
    Array<SmartPointer<vnSiteConfigContainer>> getConfigContainers(SlotContainer& slots) override;

    static constexpr const char* WINDOW_OWNER = "RunItOnceTableFrameClass";
};
