#pragma once

#include "HandHistory/Input/SiteInterface.h"

// The partypoker network (id 200, "PTY", "PartyGaming", shown as "partypoker"): its
// parser and feeder, automatic import from the client's folders, the configuration
// page and setup items (folders, preferred seats), and the table-window search of the
// HUD. Holds no state; every factory call builds a new object.
class PartyInterface : public SiteInterface
{
public:
    static constexpr int SITE_ID = 200;

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    wxString getSiteDisplayName() override;
    // A new PartyHandHistory.
    SmartPointer<HandHistory> getHandHistory() override;
    // A new PartyHandHistoryFeeder.
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    // True for cash tables, false for tournament tables.
    bool allowAutoTreatAs(bool tournament) override;
    // 1: exported files begin with the UTF-8 byte-order mark.
    int getExportEncoding() override;
    wxString getSiteLaunchEXEName(wxString name) override;
    // The hero name of the Party options.
    wxString getActiveHero() override;
    // The client's lobby window is not known: false.
    bool isLobbyOpen() override;
    // Whether a folder is watched.
    bool autoStartSuggestion() override;
    // A new PartyAutoImporter.
    SmartPointer<AutoImporter> getAutoImporter() override;
    // A new partypoker page in the parent, through the maker the GUI installs at start;
    // null until then. The caller owns it.
    wxWindow* getConfiguration(wxWindow* parent) override;
    // PartyTableLocate::locateTableWindow.
    void locateTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                           Array<WindowManager::window_detail>& matched,
                           Array<TableManager::table_detail>& tables) override;
    // Every installed skin's name and application.
    void getDefaultLaunch(Array<wxString>& names, Array<wxString>& paths) override;
    bool canOpenTable(int table) override;
    // "Game #<do not remove this line!> starts.\r\n\r\n".
    wxString getExportHandSeparator() override;
    // The preferred seat per table size of 10, 9, 8, 7, 6, 3 and 2 seats, on the client's
    // table pictures; a choice is stored in the Party options. The caller owns it.
    vnSiteConfigPreferredSeat* getConfigPreferredSeat(SlotContainer& slots) override;
    // Two pages: the hand-history folders (with a notice when no skin is installed or
    // none saves hands), and the preferred seats.
    Array<SmartPointer<vnSiteConfigContainer>> getConfigContainers(SlotContainer& slots) override;

    // The notice of the folders page; empty when there is none.
    static wxString directoriesMessage();
    // The table sizes of the preferred-seat item, in order, and the marker size.
    static const int PREFERRED_SEAT_SIZES[7];
    static constexpr int MARKER_WIDTH = 70;
    static constexpr int MARKER_HEIGHT = 40;
    // The centre of each seat on the size's picture, seat 1 first; empty for other sizes.
    static Array<wxPoint> pictureSeatCentres(int seats);
};
