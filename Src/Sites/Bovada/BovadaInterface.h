#pragma once

#include "HandHistory/Input/SiteInterface.h"

// The Ignition site (id 2700, "IGN", "Ignition"), which reads the Bovada, Ignition and
// Bodog texts: its parser and text feeder, automatic import from the hand grabber's folder
// and the configured folders, the configuration pages, and the table-window search of the
// HUD, which finds the window by the identifier the hands carry. Holds no state but the
// hand numbers whose missing window identifier was logged.
class BovadaInterface : public SiteInterface
{
public:
    static constexpr int SITE_ID = 2700;
    static constexpr int TABLE_WIDTH = 813;
    static constexpr int TABLE_HEIGHT = 649;

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    bool allowAutoTreatAs(bool tournament) override;
    // 1: exported files begin with the UTF-8 byte-order mark.
    int getExportEncoding() override;
    wxString getActiveHero() override;
    // Whether the hand grabber's folder exists.
    bool autoStartSuggestion() override;
    SmartPointer<AutoImporter> getAutoImporter() override;
    wxWindow* getConfiguration(wxWindow* parent) override;
    // The last window whose identifier is the hand's table handle; a hand without a handle
    // is logged once ("Invalid Table ID (Hand #n)") and not placed.
    void locateTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                           Array<WindowManager::window_detail>& matched,
                           Array<TableManager::table_detail>& tables) override;
    void getDefaultLaunch(Array<wxString>& names, Array<wxString>& commands) override;
    bool supportsAutoImport() override;
    vnSiteConfigPreferredSeat* getConfigPreferredSeat(SlotContainer& slots) override;
    // Two pages: the folders, then the preferred seats.
    Array<SmartPointer<vnSiteConfigContainer>> getConfigContainers(SlotContainer& slots) override;

    // The folder item's note: why the site's hands cannot arrive, empty when they can.
    static wxString folderNote();
};
