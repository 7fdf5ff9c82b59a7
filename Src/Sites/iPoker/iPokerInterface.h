#pragma once

#include <mutex>

#include "Core/Array.h"
#include "HandHistory/Input/SiteInterface.h"

// The iPoker network (id 400, "IPN", "iPoker", shown as "iPoker Network"): its text parser,
// the XML feeder, the configuration page and the repair of re-entered tournaments after
// tournament detection.
//
// Re-entries: once the XML feeder has seen a second entry code for a tournament it numbers
// that entry "<n>-E2" while the hands read before keep "<n>". When detection reports both
// numbers (in either order), the summary stored under "<n>" is renamed "<n>-E1".
class iPokerInterface : public SiteInterface
{
public:
    static constexpr int SITE_ID = 400;

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    wxString getSiteDisplayName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    bool allowAutoTreatAs(bool tournament) override;
    bool ignoreSeatNumberTreatAs(bool tournament) override;
    int getExportEncoding() override;
    bool keepTourneySummaryText() override;
    Array<int> getStandardSeatMapping(const HandHistoryDatabase::hand_info& hand, int seats) override;
    wxString getActiveHero() override;
    bool autoStartSuggestion() override;
    // A new iPoker page in the parent, through the maker the GUI installs; null until then.
    wxWindow* getConfiguration(wxWindow* parent) override;
    bool canOpenTable(int table) override;
    // iPokerTableLocate::locateTableWindow.
    void locateTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                           Array<WindowManager::window_detail>& matched,
                           Array<TableManager::table_detail>& tables) override;
    // A new iPokerAutoImporter over the iPoker folders.
    SmartPointer<AutoImporter> getAutoImporter() override;
    // No client program is known on this platform: both lists stay as they are.
    void getDefaultLaunch(Array<wxString>& names, Array<wxString>& paths) override;
    // Two pages: the hand-history folders (with a note when no skin is installed), and
    // the auto-centre and Speed Poker HUD questions.
    Array<SmartPointer<vnSiteConfigContainer>> getConfigContainers(SlotContainer& slots) override;
    void checkConfiguration() override;
    // The note of the folders page; empty when a skin is installed.
    static wxString directoriesMessage();
    // Empties the detected tournaments and the feeders' map of entry codes.
    bool preImport(bool flag) override;
    // The re-entry repair; true when a summary was renamed.
    bool postTourneyDetect(SmartPointer<Connection> connection, const wxString& number,
                           const wxString& description) override;

    // The seats a table of that size uses, in seat order (empty for other sizes).
    static Array<int> standardSeats(int seats);
    // Tests: the tournament numbers detection reported since the last import start.
    static Array<wxString> detectedTournaments();

private:
    static Array<wxString> sm_tourneyDetected;
    static std::mutex sm_tourneyDetected_cs;
};
