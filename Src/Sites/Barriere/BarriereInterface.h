#pragma once

#include "HandHistory/Input/AutoImporter.h"
#include "HandHistory/Input/SiteInterface.h"

// The Barriere poker site (id 2600, "BAR", "Barriere"): its parser, automatic import of
// the client's folders, the setup page of those folders and the table-window search of
// the HUD. Exports begin with the UTF-8 byte-order mark. Holds no state.
class BarriereInterface : public SiteInterface
{
public:
    static constexpr int SITE_ID = 2600;

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    int getExportEncoding() override;
    wxString getSiteLaunchEXEName(wxString name) override;
    bool autoStartSuggestion() override;
    SmartPointer<AutoImporter> getAutoImporter() override;
    wxWindow* getConfiguration(wxWindow* parent) override;
    void locateTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                           Array<WindowManager::window_detail>& matched,
                           Array<TableManager::table_detail>& tables) override;
    void getDefaultLaunch(Array<wxString>& names, Array<wxString>& paths) override;
    Array<SmartPointer<vnSiteConfigContainer>> getConfigContainers(SlotContainer& slots) override;
};

// Automatic import of the client's "*.xml" and "*.txt" files from the watched folders.
class BarriereAutoImporter : public AutoImporter
{
public:
    explicit BarriereAutoImporter(BarriereInterface* site);
    ~BarriereAutoImporter() override;

    Array<wxString> getFileNames(wxString& error) override;
    bool load(wxString& error) override;
    void stop() override;
    void getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders) override;
    SmartPointer<HandHistory> getHandHistory() override;
    int getFileCount(wxString& error);

    const Array<int>& watches() const { return m_watchIds; }

private:
    BarriereInterface* m_site;
};
