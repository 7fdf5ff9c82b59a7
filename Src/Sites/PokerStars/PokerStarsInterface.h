#pragma once

#include <cstdint>

#include "HandHistory/Input/SiteInterface.h"

// The site PokerStars (id 100, "PS"): its parser, and the feeder of every PokerStars file
// (text in UTF-8, UTF-16 or Windows-1252, spreadsheet and web-page exports).
//
// The interface holds no state: what differs from the base is answered here, the rest is
// the base's behaviour.
class PokerStarsInterface : public SiteInterface
{
public:
    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    // A new PokerStarsHandHistory.
    SmartPointer<HandHistory> getHandHistory() override;
    // A new PokerStarsHandHistoryFeeder built with feederFlags().
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    // A new PokerStarsAutoImporter for this interface.
    SmartPointer<AutoImporter> getAutoImporter() override;
    // 1: exports begin with the UTF-8 byte-order mark.
    int getExportEncoding() override;
    // "PokerStars", whatever the argument.
    wxString getSiteLaunchEXEName(wxString name) override;
    // True: the text of an imported tournament summary is kept with it.
    bool keepTourneySummaryText() override;
    wxString getActiveHero() override;
    // Whether the client is set to save hand histories.
    bool autoStartSuggestion() override;
    // Whether a client's lobby window is open.
    bool isLobbyOpen() override;
    // A new PokerStars page in the parent, through the site's maker in SitePanels (the GUI
    // installs it at start); null until it is installed.
    wxWindow* getConfiguration(wxWindow* parent) override;
    // A hand grabbed live by its window number; any other by the window titles.
    void locateTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                           Array<WindowManager::window_detail>& matched,
                           Array<TableManager::table_detail>& tables) override;
    // The installed client's bundle and name, when one is installed.
    void getDefaultLaunch(Array<wxString>& names, Array<wxString>& paths) override;
    // "SATELLITE|STEPS|SPEED|PROGBOUNT".
    wxString tableTypeRetainFlags() override;
    // A fast-fold table named "<pool> #<number>" is the pool's table: the first text is
    // cut before its first " #" (to nothing when its "#" has no blank before it) and then
    // compared with the second exactly.
    bool isSameFastFoldTable(const wxString& first, const wxString& second) override;
    // True: the HUD ignores the colour conditions built into statistics.
    bool ignoreStatColorConditions() override;
    // The preferred-seat item for the client's table pictures of 10, 9, 8, 7, 6, 4 and 2
    // seats; its choices are stored as the site's preferred seats. The caller owns it.
    vnSiteConfigPreferredSeat* getConfigPreferredSeat(SlotContainer& slots) override;
    // Three pages: the hand-history folders; auto-centre and the preferred seats; Zoom HUD.
    Array<SmartPointer<vnSiteConfigContainer>> getConfigContainers(SlotContainer& slots) override;
    // Repairs a missing fast-fold configuration of the client (once, when start-up ends).
    void checkConfiguration() override;

    // The text feeder's flags for the whole run, worked out on the first call: UTF-8 and
    // UTF-16 detection, and Windows-1252 for text that is not UTF-8 when the content
    // file asks for it (a later change takes effect at the next run).
    static uint32_t feederFlags();
};
