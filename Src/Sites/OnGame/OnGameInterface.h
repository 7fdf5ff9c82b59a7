#pragma once

#include <mutex>

#include "Database/Connection.h"
#include "HandHistory/Input/SiteInterface.h"
#include "Sites/Common/WatchedFolderImporter.h"

// The OnGame network (id 600, "PR", "OnGame", "OnGame Network"): its parser (the P5 and
// store-derived dispatcher), the feeder of text files and client stores, the table-window
// search of the HUD (ordinary tables by title, Strobe tables by the hand's window number),
// the tournament numbers of the program's own hand text, and the setup pages. It takes no
// part in automatic import, though it builds its importer when asked.
class OnGameInterface : public SiteInterface
{
public:
    static constexpr int SITE_ID = 600;

    ~OnGameInterface() override;

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    wxString getSiteDisplayName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    bool allowAutoTreatAs(bool tournament) override;
    int getExportEncoding() override;
    wxString fixGenericTourneyNum(const wxString& number, const wxDateTime& start, int version) override;
    // False when the player's river records carry an all-in mark.
    bool validAllinExp(int player, const HandHistoryDatabase::hand_info& hand) override;
    Array<int> getStandardSeatMapping(const HandHistoryDatabase::hand_info& hand, int seats) override;
    bool isLobbyOpen() override;
    bool autoStartSuggestion() override;
    SmartPointer<AutoImporter> getAutoImporter() override;
    wxWindow* getConfiguration(wxWindow* parent) override;
    void getSelectionSites(Array<int>& ids, Array<wxString>& names, Array<int>& values1, Array<int>& values2) override;
    void locateTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                           Array<WindowManager::window_detail>& matched,
                           Array<TableManager::table_detail>& tables) override;
    bool canOpenTable(int table) override;
    bool supportsAutoImport() override;
    vnSiteConfigPreferredSeat* getConfigPreferredSeat(SlotContainer& slots) override;
    Array<SmartPointer<vnSiteConfigContainer>> getConfigContainers(SlotContainer& slots) override;

    // The finder on its own: the first window that fits, one table record.
    static void locate(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                       Array<WindowManager::window_detail>& matched, Array<TableManager::table_detail>& tables);
    // The text with every run of characters outside codes 32 to 128 made one "*".
    static wxString makeTitleWildcard(const wxString& text);
    // The number among the stored tournament numbers whose digits (six or more, leading
    // zeros dropped) end the given number; empty when none does.
    static wxString matchStoredTourneyNumber(const wxString& number, const Array<wxString>& stored);

private:
    // The lookup's connection, shared by the import threads under the lock.
    std::mutex m_connectionLock;
    SmartPointer<Connection> m_connection;
};

// Automatic import of the OnGame folders: stores (".db"), text and Open Hand History files.
class OnGameAutoImporter : public WatchedFolderImporter
{
public:
    explicit OnGameAutoImporter(OnGameInterface* site);
    static Texts texts();
};
