#pragma once

#include "HandHistory/Input/AutoImporter.h"
#include "HandHistory/Input/SiteInterface.h"

// The Betfair poker site (id 1400, "BFR", "Betfair"): its parser, a text feeder that also
// reads UTF-16 files, and the table-window search of the HUD. Its hands are imported from
// files the user picks; automatic import is not offered. Holds no state.
class BetfairInterface : public SiteInterface
{
public:
    static constexpr int SITE_ID = 1400;

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    bool autoStartSuggestion() override;
    SmartPointer<AutoImporter> getAutoImporter() override;
    wxWindow* getConfiguration(wxWindow* parent) override;
    void locateTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                           Array<WindowManager::window_detail>& matched,
                           Array<TableManager::table_detail>& tables) override;
    bool canOpenTable(int table) override;
    bool supportsAutoImport() override;

    // The window titled "Betfair Poker - " and the table name without its last word; the
    // first found gets one table record.
    static void locate(const HandHistoryDatabase::hand_info& hand, const Array<WindowManager::window_detail>& windows,
                       Array<WindowManager::window_detail>& matched, Array<TableManager::table_detail>& tables);
};

// The importer of a site without watched folders: it always asks to be configured.
class BetfairAutoImporter : public AutoImporter
{
public:
    explicit BetfairAutoImporter(BetfairInterface* site);
    ~BetfairAutoImporter() override;

    Array<wxString> getFileNames(wxString& error) override;
    bool load(wxString& error) override;
    void stop() override;
    void getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders) override;
    SmartPointer<HandHistory> getHandHistory() override;

private:
    BetfairInterface* m_site;
};
