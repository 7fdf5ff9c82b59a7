#pragma once

#include "HandHistory/Input/SiteInterface.h"

// The 888 site (id 900, "PCF", "Pacific Poker", shown as "888 Poker"): its parser and text
// feeder, automatic import from the folders of PacificOptions, the configuration page and
// its setup items (folders, preferred seats). Holds no state; every factory call builds a
// new object.
class PacificInterface : public SiteInterface
{
public:
    static constexpr int SITE_ID = 900;
    // The table sizes of the preferred-seat item, in order.
    static const int PREFERRED_SEAT_SIZES[7];
    // The seat boxes of a size's picture (top-left corners, seat 1 first).
    static Array<wxPoint> pictureSeats(int seats);
    // The notice of the folders item; empty while a client is installed.
    static wxString directoriesMessage();

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    wxString getSiteDisplayName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    // A text feeder that detects UTF-8.
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    bool allowAutoTreatAs(bool tournament) override;
    bool ignoreSeatNumberTreatAs(bool tournament) override;
    wxString getActiveHero() override;
    bool isLobbyOpen() override;
    // Whether a folder is configured.
    bool autoStartSuggestion() override;
    SmartPointer<AutoImporter> getAutoImporter() override;
    // The page the GUI installs at start; null until then. The caller owns it.
    wxWindow* getConfiguration(wxWindow* parent) override;
    // PacificTableLocate::locateTableWindow.
    void locateTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                           Array<WindowManager::window_detail>& matched,
                           Array<TableManager::table_detail>& tables) override;
    // The installed clients.
    void getDefaultLaunch(Array<wxString>& names, Array<wxString>& commands) override;
    Array<int> getStandardSeatMapping(const HandHistoryDatabase::hand_info& hand, int seats) override;
    bool canOpenTable(int table) override;
    vnSiteConfigPreferredSeat* getConfigPreferredSeat(SlotContainer& slots) override;
    Array<SmartPointer<vnSiteConfigContainer>> getConfigContainers(SlotContainer& slots) override;
};
