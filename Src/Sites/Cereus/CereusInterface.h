#pragma once

#include "HandHistory/Input/AutoImporter.h"
#include "HandHistory/Input/SiteInterface.h"

// The Cereus Network (id 800, "ABS", "Cereus Network") with its skins Absolute Poker and
// UltimateBet: its parser, automatic import of the skins' folders, the three configuration
// pages (folders, each skin's preferred seats), the table-window search of the HUD and the
// hero read from a table window's title.
//
// The hero is the one state: written by the finder on the HUD's thread, read by
// getActiveHero on the same thread.
class CereusInterface : public SiteInterface
{
public:
    static constexpr int SITE_ID = 800;

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    bool allowAutoTreatAs(bool tournament) override;
    wxString getSiteLaunchEXEName(wxString name) override;
    wxString getActiveHero() override;
    bool autoStartSuggestion() override;
    SmartPointer<AutoImporter> getAutoImporter() override;
    wxWindow* getConfiguration(wxWindow* parent) override;
    void getSelectionSites(Array<int>& ids, Array<wxString>& names, Array<int>& values1, Array<int>& values2) override;
    void locateTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                           Array<WindowManager::window_detail>& matched,
                           Array<TableManager::table_detail>& tables) override;
    void getDefaultLaunch(Array<wxString>& names, Array<wxString>& commands) override;
    bool canOpenTable(int table) override;
    // Cuts an exported hand before a "Stage #" within its last 200 characters.
    void adjustExportHandHistory(wxString& text) override;
    bool supportsAutoImport() override;
    Array<SmartPointer<vnSiteConfigContainer>> getConfigContainers(SlotContainer& slots) override;

private:
    wxString m_activeHero;
};

// Automatic import of the skins' folders: "*.txt" hands and summaries, "*.ots" and "*.ohh"
// Open Hand History files.
class CereusAutoImporter : public AutoImporter
{
public:
    explicit CereusAutoImporter(CereusInterface* site);
    ~CereusAutoImporter() override;

    Array<wxString> getFileNames(wxString& error) override;
    bool load(wxString& error) override;
    void stop() override;
    void getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders) override;
    SmartPointer<HandHistory> getHandHistory() override;

    const Array<int>& watches() const { return m_watchIds; }

private:
    CereusInterface* m_site;
};
