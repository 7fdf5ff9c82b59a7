#pragma once

#include <vector>

#include "HandHistory/Input/SiteInterface.h"

// Full Tilt (id 300, "FTP"): its parser, the text feeder (UTF-16 and UTF-8 detected),
// automatic import of the hand-history folder ("*.txt" and "*.tmp", the client's "FTC*"
// files left out) and the numbering of multi-entry rows of the client's reports before
// they are read. Holds no state; every factory call builds a new object.
class FullTiltInterface : public SiteInterface
{
public:
    static constexpr int SITE_ID = 300;

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    wxString getSiteDisplayName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    // Whether a hand-history folder is set.
    bool autoStartSuggestion() override;
    SmartPointer<AutoImporter> getAutoImporter() override;
    // None: null.
    wxWindow* getConfiguration(wxWindow* parent) override;
    // A report (a path ending in "tmp", or the text a workbook was converted into) has the
    // rows of a tournament that occurs on several rows numbered E1, E2, ...
    void initFile(const wxString& path) override;
    bool allowAutoTreatAs(bool tournament) override;
    // The number without its entry suffix ("123456E2" → "123456").
    wxString fixGenericTourneyNum(const wxString& number, const wxDateTime& start, int version) override;
    wxString getSiteLaunchEXEName(wxString name) override;
    wxString getActiveHero() override;
    // Whether a window whose title begins "Full Tilt" is on screen.
    bool isLobbyOpen() override;
    bool canOpenTable(int table) override;
    // "Full Tilt" and the application, when it is installed.
    void getDefaultLaunch(Array<wxString>& names, Array<wxString>& commands) override;
    // The preferred seat per table size (9, 8, 6, 5, 4, 2) on the shared table pictures; the
    // caller owns it.
    vnSiteConfigPreferredSeat* getConfigPreferredSeat(SlotContainer& slots) override;
    // Two pages: the hand-history folder; "Full Tilt Auto Center" and the preferred seats.
    Array<SmartPointer<vnSiteConfigContainer>> getConfigContainers(SlotContainer& slots) override;
    bool ignoreStatColorConditions() override;

    void locateTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                           Array<WindowManager::window_detail>& matched,
                           Array<TableManager::table_detail>& tables) override;
    // The window of the hand's table for the HUD: by the window id a live hand carries,
    // else by the title (table name, tournament and table tags, the client's short forms
    // of Matrix and Sit & Go, a cash table's entry). The first window that fits gets one
    // table record.
    static void locate(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                       Array<WindowManager::window_detail>& matched, Array<TableManager::table_detail>& tables);
    // The seat the client shows the hero in when it centres him, by table size; 0 none.
    static int centerSeat(int seats);

    // The note of the folder item: the client is not installed, or its folder was not found.
    static wxString folderNote();

    // Whether initFile rewrites the file at that path.
    static bool isReportPath(const wxString& path);
    // Numbers the multi-entry rows of a report's lines (fields separated by "^", three
    // header lines first); true when a line changed.
    static bool numberMultiEntryRows(std::vector<wxString>& lines);
    // Reads the report, numbers its rows and, only when the read succeeded and a row
    // changed, writes it back in its own encoding through a temporary file renamed over
    // it. True when the file was rewritten.
    static bool rewriteReport(const wxString& path);
};
