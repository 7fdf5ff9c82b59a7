#pragma once

#include "HandHistory/Input/SiteInterface.h"
#include <memory>

#include "Sites/Common/WatchedFolderImporter.h"
#include "Sites/Winning/TruePokerHandGrabber.h"

// The Winning Poker Network (id 2400, "YN", "Yatahay Network"): its combined parser, the
// record-file feeder of its clients, and the site rules the import, the export and the HUD
// ask for.
class TruePokerInterface : public SiteInterface
{
public:
    static constexpr int SITE_ID = 2400;

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    wxString getSiteDisplayName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    // The Enet record-file feeder for this network (plain text files pass through it).
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    // Exported hands are UTF-8 with a byte-order mark.
    int getExportEncoding() override;
    // Tournament summaries (".ots") of "Winning Poker Network" / "WinningPokerNetwork" only.
    bool supportsOpenHandHistory(const wxString& networkName, ohh_support kind) override;
    // Kind 3: a "-" before the last three characters of a number of 8 or more.
    wxString fixGenericTourneyNum(const wxString& number, const wxDateTime& start, int kind) override;
    bool keepTourneySummaryText() override;
    bool autoStartSuggestion() override;
    // Adds the ".dhh" companion of every chosen ".phh" file that has one.
    void postSetupImportFiles(Array<wxString>& files) override;
    SmartPointer<AutoImporter> getAutoImporter() override;
    // The network's page of the import configuration (installed by the GUI at start).
    wxWindow* getConfiguration(wxWindow* parent) override;
    bool isSameFastFoldTable(const wxString& first, const wxString& second) override;
    void locateTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                           Array<WindowManager::window_detail>& matched,
                           Array<TableManager::table_detail>& tables) override;
    // The preferred seats of 9, 8, 6, 4, 3 and 2 seat tables.
    vnSiteConfigPreferredSeat* getConfigPreferredSeat(SlotContainer& slots) override;
    // The folders page, then the preferred-seat page.
    Array<SmartPointer<vnSiteConfigContainer>> getConfigContainers(SlotContainer& slots) override;
};

// The network's watched folders ("*.txt", "*.ots", "*.ohh").
// While it runs (and is not muted: the setup assistant's listing of files is), the Blitz
// grabber follows the fast-fold tables when "Blitz HUD" is on.
class TruePokerAutoImporter : public WatchedFolderImporter
{
public:
    explicit TruePokerAutoImporter(TruePokerInterface* site);
    // Stops a loaded importer (watches and grabber) its owner did not stop.
    ~TruePokerAutoImporter() override;

    bool load(wxString& error) override;
    void stop() override;

    static Texts texts();
    TruePokerHandGrabber* grabber() const { return m_grabber.get(); }

private:
    std::unique_ptr<TruePokerHandGrabber> m_grabber;
    bool m_loaded = false;
};
