#pragma once

#include <atomic>

#include "HandHistory/Input/SiteInterface.h"

// The Revolution poker network (formerly Cake; id 1200, "CAK"): its parser and text
// feeder, automatic import of the folders the user names, the setup pages (folders,
// preferred seat), the table-window search of the HUD, the replayer's seat mapping, and
// the marker ";Cake;" in the "player-list-filter" setting of every database that received
// Revolution hands.
class CakeInterface : public SiteInterface
{
public:
    static constexpr int SITE_ID = 1200;

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    wxString getSiteDisplayName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    // A text feeder: UTF-8 when the bytes are valid UTF-8, else Windows-1252.
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    bool ignoreSeatNumberTreatAs(bool tournament) override;
    Array<int> getStandardSeatMapping(const HandHistoryDatabase::hand_info& hand, int seats) override;
    wxString getActiveHero() override;
    bool isLobbyOpen() override;
    bool autoStartSuggestion() override;
    SmartPointer<AutoImporter> getAutoImporter() override;
    wxWindow* getConfiguration(wxWindow* parent) override;
    void importCompleted(wxString first, wxString second) override;
    void locateTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                           Array<WindowManager::window_detail>& matched,
                           Array<TableManager::table_detail>& tables) override;
    void getDefaultLaunch(Array<wxString>& names, Array<wxString>& commands) override;
    bool canOpenTable(int table) override;
    vnSiteConfigPreferredSeat* getConfigPreferredSeat(SlotContainer& slots) override;
    // Two pages: the folders, then the preferred seat.
    Array<SmartPointer<vnSiteConfigContainer>> getConfigContainers(SlotContainer& slots) override;

    // The replayer's seat order for a table of that size.
    Array<int> getReplayerSeatMapping(const HandHistoryDatabase::hand_info& hand, int seats);
    // One more Revolution hand finished (any import thread).
    void handImported();
    int importedHandCount() const { return m_importedHandCount.load(); }

    // The window search of the HUD (see locateTableWindow).
    static void locate(const HandHistoryDatabase::hand_info& hand, const Array<WindowManager::window_detail>& windows,
                       Array<WindowManager::window_detail>& matched, Array<TableManager::table_detail>& tables);
    // The seat boxes of the preferred-seat picture of a size, seat 1 first.
    static Array<wxPoint> pictureSeats(int seats);

private:
    std::atomic<int> m_importedHandCount{0};
};
