#pragma once

#include "HandHistory/Input/SiteInterface.h"
#include "Sites/Common/WatchedFolderImporter.h"

// The Boss Media network (id 700, "BMN", "Boss Media", shown as "GTECH G2 (Boss)"): its
// parser and session-file feeder, automatic import of the client's "logs" folders, the
// setup page of those folders and the table-window search of the HUD. Holds no state.
class BossInterface : public SiteInterface
{
public:
    static constexpr int SITE_ID = 700;

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    wxString getSiteDisplayName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    // Tournament all-in figures count; cash ones from 2012 on, never in kronor.
    bool validAllinExp(int player, const HandHistoryDatabase::hand_info& hand) override;
    bool allowAutoTreatAs(bool tournament) override;
    // 1: exported files begin with the UTF-8 byte-order mark.
    int getExportEncoding() override;
    bool isLobbyOpen() override;
    bool autoStartSuggestion() override;
    SmartPointer<AutoImporter> getAutoImporter() override;
    wxWindow* getConfiguration(wxWindow* parent) override;
    void locateTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                           Array<WindowManager::window_detail>& matched,
                           Array<TableManager::table_detail>& tables) override;
    bool canOpenTable(int table) override;
    // The preferred seat of each table size (10, 9, 8, 6, 5 and 2 seats) on its picture.
    vnSiteConfigPreferredSeat* getConfigPreferredSeat(SlotContainer& slots) override;
    // Two pages: the folders, then the preferred seats.
    Array<SmartPointer<vnSiteConfigContainer>> getConfigContainers(SlotContainer& slots) override;

    // Whether the window title belongs to the hand's table: cash tables by name (a letter
    // outside printable ASCII matches any one character), tournaments by the table part
    // of their name.
    static bool titleMatches(const HandHistoryDatabase::hand_info& hand, const wxString& title);
    // The seat count of the hand's table: the size its limit names, unless a player sits
    // beyond it (the mini view always shows the named size); 10 otherwise.
    static int seatCount(const HandHistoryDatabase::hand_info& hand, bool miniView = false);
};

// Automatic import of Boss Media hands while playing: the watched "logs" folders, the
// client's session files ("session*.xml") and its text files ("*.txt", "*.log").
class BossAutoImporter : public WatchedFolderImporter
{
public:
    explicit BossAutoImporter(BossInterface* site);
    static Texts texts();
};
