#pragma once

#include "HandHistory/Input/AutoImporter.h"
#include "HandHistory/Input/SiteInterface.h"

// The Everest poker network (id 500, "EVP", "Everest"): its parser, the session-file
// feeder, automatic import of the watched folders, the setup page of its folders and the
// table-window search of the HUD. No configuration panel of its own. Holds no state.
class EverestInterface : public SiteInterface
{
public:
    static constexpr int SITE_ID = 500;

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    bool allowAutoTreatAs(bool tournament) override;
    wxString getSiteLaunchEXEName(wxString name) override;
    bool isLobbyOpen() override;
    bool autoStartSuggestion() override;
    SmartPointer<AutoImporter> getAutoImporter() override;
    wxWindow* getConfiguration(wxWindow* parent) override;
    void locateTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                           Array<WindowManager::window_detail>& matched,
                           Array<TableManager::table_detail>& tables) override;
    bool canOpenTable(int table) override;
    Array<SmartPointer<vnSiteConfigContainer>> getConfigContainers(SlotContainer& slots) override;

    // The window whose title holds "Table <name> (" (or the German "Tisch <name> ("); the
    // first found gets one table record.
    static void locate(const HandHistoryDatabase::hand_info& hand, const Array<WindowManager::window_detail>& windows,
                       Array<WindowManager::window_detail>& matched, Array<TableManager::table_detail>& tables);
};

// Automatic import of Everest session and text files ("*.xml", "*.txt") from the watched
// folders; a missing folder whose parent exists is created first.
class EverestAutoImporter : public AutoImporter
{
public:
    explicit EverestAutoImporter(EverestInterface* site);
    ~EverestAutoImporter() override;

    Array<wxString> getFileNames(wxString& error) override;
    bool load(wxString& error) override;
    void stop() override;
    void getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders) override;
    SmartPointer<HandHistory> getHandHistory() override;

    const Array<int>& watches() const { return m_watchIds; }

private:
    EverestInterface* m_site;
};
