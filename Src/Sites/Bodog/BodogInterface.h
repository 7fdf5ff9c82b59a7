#pragma once

#include "HandHistory/Input/AutoImporter.h"
#include "HandHistory/Input/SiteInterface.h"

// The Bodog poker site (id 1300, "BDG", "Bodog"): its parser, automatic import of its one
// hand-history folder ("HandHistoryDirectory" of group "Site.Bodog"), the setup item of
// that folder and the table-window finder of the HUD. Holds no state.
class BodogInterface : public SiteInterface
{
public:
    static constexpr int SITE_ID = 1300;
    static const char* const GROUP;

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    bool autoStartSuggestion() override;
    SmartPointer<AutoImporter> getAutoImporter() override;
    wxWindow* getConfiguration(wxWindow* parent) override;
    Array<SmartPointer<vnSiteConfigContainer>> getConfigContainers(SlotContainer& slots) override;
    // Left out of the automatic-import site lists, although its importer works when asked for.
    bool supportsAutoImport() override;
    // The first window whose title begins with the table name, or with the part after its
    // first ", ". Six-seat tables put the hero in seat 4, others in seat 5; tournament
    // tables offer to be treated as 10, 9 or 6 max.
    void locateTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                           Array<WindowManager::window_detail>& matched,
                           Array<TableManager::table_detail>& tables) override;

    // The folder; "-" and "-;" read as none. An empty folder is stored as "-".
    static wxString handHistoryDirectory();
    static void handHistoryDirectory(const wxString& folder);
    // The client leaves no trace to find its folder by: always empty.
    static wxString detectHandHistoryDirectory();
};

// Automatic import of the folder's "*.txt" files; a missing folder is created first.
class BodogAutoImporter : public AutoImporter
{
public:
    explicit BodogAutoImporter(BodogInterface* site);
    ~BodogAutoImporter() override;

    Array<wxString> getFileNames(wxString& error) override;
    bool load(wxString& error) override;
    void stop() override;
    void getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders) override;
    SmartPointer<HandHistory> getHandHistory() override;

private:
    BodogInterface* m_site;
};
