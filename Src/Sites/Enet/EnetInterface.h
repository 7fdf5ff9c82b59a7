#pragma once

#include "HandHistory/Input/AutoImporter.h"
#include "HandHistory/Input/SiteInterface.h"

// The Enet Network (id 2500, "ENT"): its parser and record-file feeder, the watched-folder
// importer (which serves the setup assistant's file list only: the site does not import
// while playing), the setup page of its folders and the table-window search of the HUD.
class EnetInterface : public SiteInterface
{
public:
    static constexpr int SITE_ID = 2500;

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    // A record-file feeder of the Enet network.
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    bool allowAutoTreatAs(bool tournament) override;
    wxString getSiteLaunchEXEName(wxString name) override;
    bool keepTourneySummaryText() override;
    wxString getActiveHero() override;
    bool isLobbyOpen() override;
    // False; loads the skin list first when it is empty.
    bool autoStartSuggestion() override;
    SmartPointer<AutoImporter> getAutoImporter() override;
    wxWindow* getConfiguration(wxWindow* parent) override;
    void locateTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                           Array<WindowManager::window_detail>& matched,
                           Array<TableManager::table_detail>& tables) override;
    bool canOpenTable(int table) override;
    bool supportsAutoImport() override;
    Array<SmartPointer<vnSiteConfigContainer>> getConfigContainers(SlotContainer& slots) override;

    // A window whose title's name and number (before and between its first two " - ")
    // equal the hand's table name and number; the first found gets one table record.
    static void locate(const HandHistoryDatabase::hand_info& hand, const Array<WindowManager::window_detail>& windows,
                       Array<WindowManager::window_detail>& matched, Array<TableManager::table_detail>& tables);
};

// The Enet folders watched for record files ("*.phh", "*.ots", "*.ohh"; never the ".dhh",
// ".xsl" or ".xml" files beside them).
class EnetAutoImporter : public AutoImporter
{
public:
    explicit EnetAutoImporter(EnetInterface* site);
    ~EnetAutoImporter() override;

    Array<wxString> getFileNames(wxString& error) override;
    bool load(wxString& error) override;
    void stop() override;
    void getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders) override;
    SmartPointer<HandHistory> getHandHistory() override;

    const Array<int>& watches() const { return m_watchIds; }

private:
    EnetInterface* m_site;
};
