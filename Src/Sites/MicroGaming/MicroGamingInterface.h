#pragma once

#include <mutex>
#include <vector>

#include <wx/datetime.h>

#include "HandHistory/Input/AutoImporter.h"
#include "HandHistory/Input/SiteInterface.h"

// The MicroGaming network (id 1100, "PNL", "MicroGaming", "MicroGaming (MPN)"): its parser
// and feeder, and the program-wide list of unique tournament numbers the parsers make for
// hands of the older text versions, whose tournament numbers the site reuses. It takes no
// part in automatic import.
class MicroGamingInterface : public SiteInterface
{
public:
    static constexpr int SITE_ID = 1100;

    ~MicroGamingInterface() override;

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    wxString getSiteDisplayName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    bool allowAutoTreatAs(bool tournament) override;
    int getExportEncoding() override;
    bool isLobbyOpen() override;
    bool autoStartSuggestion() override;
    wxWindow* getConfiguration(wxWindow* parent) override;
    SmartPointer<AutoImporter> getAutoImporter() override;
    void getSelectionSites(Array<int>& ids, Array<wxString>& names, Array<int>& values1, Array<int>& values2) override;
    void locateTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                           Array<WindowManager::window_detail>& matched,
                           Array<TableManager::table_detail>& tables) override;
    bool verifyTableWindow(const HandHistoryDatabase::hand_info& hand) override;
    void getDefaultLaunch(Array<wxString>& names, Array<wxString>& commands) override;
    bool canOpenTable(int table) override;
    bool hasUniqueTourneyIds() override;
    void endTourney(wxString& tourneyNumber) override;
    bool supportsAutoImport() override;
    vnSiteConfigPreferredSeat* getConfigPreferredSeat(SlotContainer& slots) override;
    Array<SmartPointer<vnSiteConfigContainer>> getConfigContainers(SlotContainer& slots) override;

    // The table-window finder on its own: every window whose title holds the hand's keys.
    static void locate(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                       Array<WindowManager::window_detail>& matched, Array<TableManager::table_detail>& tables);

    // The number a hand of the site's tournament `siteNumber` is stored under: the number
    // of the tournament last seen with that site number less than 16 minutes earlier at a
    // big blind no higher than this one (and not ended, unless reuseEnded), else a new
    // number of the site number and the minutes since 2003. Safe on any thread.
    wxString generateUniqueTourneyNo(wxString siteNumber, wxString dateText, double bigBlind, bool reuseEnded);

private:
    struct unique_tourney
    {
        wxString uniqueNumber;
        wxString siteNumber;
        wxDateTime lastSeen;
        double bigBlind = 0;
        bool ended = false;
    };

    std::mutex m_lock;
    std::vector<unique_tourney> m_tourneys;
    wxDateTime m_baseDate;
};

// Hands the automatic import a feeder for each configured client store file once the file
// exists; no folder is watched.
class MicroGamingAutoImporter : public AutoImporter
{
public:
    explicit MicroGamingAutoImporter(MicroGamingInterface* site);
    ~MicroGamingAutoImporter() override;

    Array<wxString> getFileNames(wxString& error) override;
    bool load(wxString& error) override;
    void stop() override;
    void getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders) override;
    SmartPointer<HandHistory> getHandHistory() override;

    const Array<wxString>& pending() const { return m_pending; }

private:
    MicroGamingInterface* m_site;
    Array<int> m_watches;
    Array<wxString> m_pending;
};
