#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/SmartPointer.h"
// Complete types: callers release the parsers and feeders these interfaces return.
#include "HandHistory/Input/HandHistory.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/AutoImporter.h"
#include "HandHistory/Input/TableManager.h"
#include "Core/Platform/WindowManager.h"

class Connection;
class SlotContainer;
class vnSiteConfigContainer;
class vnSiteConfigPreferredSeat;
class wxWindow;

// One poker site or network that the program reads.
//
// A site gives its numeric id, abbreviation and names, creates its parser and feeder for
// each run, and answers the questions that import, export, the HUD, the replayer and the
// set-up code put to every site. The answers here are the defaults; a site overrides the
// ones where it differs. Interfaces keep no state that changes while the program runs:
// every factory call returns a new object. The registry (SiteInterfaceManager) owns them.
class SiteInterface
{
public:
    // The kind of an Open Hand History document a site may claim.
    enum ohh_support
    {
        ohh_other = 0,
        ohh_hand = 1,   // a hand document (".ohh")
        ohh_summary = 2 // a tournament summary document (".ots")
    };

    SiteInterface() = default;
    virtual ~SiteInterface();
    SiteInterface(const SiteInterface&) = delete;
    SiteInterface& operator=(const SiteInterface&) = delete;

    // The key of the registry and of the database's sites.
    virtual int getSiteID() = 0;
    // Short code such as "GEN".
    virtual wxString getSiteAbbr() = 0;
    virtual wxString getSiteName() = 0;
    // Default: getSiteName().
    virtual wxString getSiteDisplayName();

    // A new parser for one feeder run; the caller owns it.
    virtual SmartPointer<HandHistory> getHandHistory() = 0;
    // A new feeder; the caller owns it.
    virtual SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() = 0;

    // A new importer for automatic import while playing; null for a site that has none.
    // Default: null.
    virtual SmartPointer<AutoImporter> getAutoImporter();

    // The parser base passes each new file here. Default: nothing.
    virtual void initFile(const wxString& path);
    // Whether the treat-as rule may class this site's cash tables (false) or tournament
    // tables (true) of unknown size. Default: false.
    virtual bool allowAutoTreatAs(bool tournament);
    // True leaves the seat numbers out of the treat-as rule. Default: false.
    virtual bool ignoreSeatNumberTreatAs(bool tournament);
    // 1: exported hand and summary files begin with the UTF-8 byte-order mark. Default: 0.
    virtual int getExportEncoding();
    // Whether the site claims an Open Hand History document of that network. Default: false.
    virtual bool supportsOpenHandHistory(const wxString& networkName, ohh_support kind);
    // The tournament number to use for a summary in the program's own format; an empty
    // answer refuses the summary. Default: the number as given.
    virtual wxString fixGenericTourneyNum(const wxString& number, const wxDateTime& start, int version);
    // Whether the all-in expectation of the player (by position in the hand's players) may
    // be computed from equities; sites whose all-in figures do not count answer false, and
    // the player's expectation is then what he actually won. Default: true.
    virtual bool validAllinExp(int player, const HandHistoryDatabase::hand_info& hand);
    // The site's seat numbers in the order of the standard seats of a table with that
    // many seats (position 0 is standard seat 1), for the Open Hand History export. Sites
    // override it for table sizes whose seat numbers have gaps. Default: empty.
    virtual Array<int> getStandardSeatMapping(const HandHistoryDatabase::hand_info& hand, int seats);
    // Default: empty.
    virtual wxString getSiteLaunchEXEName(wxString name);
    // True makes the import writer keep a tournament summary's source text. Default: false.
    virtual bool keepTourneySummaryText();
    // The hero's name when the site can tell it. Default: empty.
    virtual wxString getActiveHero();
    // Default: false.
    virtual bool isLobbyOpen();
    // Sets both flags to !isLobbyOpen() and returns that value.
    virtual bool checkLobby(bool& replayerAllowed, bool& quizAllowed);
    // Whether automatic import starts for this site by default.
    virtual bool autoStartSuggestion() = 0;
    // Called by the set-up assistant with the files it collected. Default: nothing.
    virtual void postSetupImportFiles(Array<wxString>& files);
    // The site's configuration page in the parent.
    virtual wxWindow* getConfiguration(wxWindow* parent) = 0;
    // Called by the import writer at the end of an import. Default: nothing.
    virtual void importCompleted(wxString first, wxString second);
    // Adds the site (or its skins) to site-selection lists. Default: nothing.
    virtual void getSelectionSites(Array<int>& ids, Array<wxString>& names, Array<int>& values1, Array<int>& values2);
    // Finds the window of the hand's table among the candidates: appends the chosen window
    // (marked assigned) to `matched` and its description to `tables`. Default: nothing.
    virtual void locateTableWindow(const HandHistoryDatabase::hand_info& hand,
                                   Array<WindowManager::window_detail>& windows,
                                   Array<WindowManager::window_detail>& matched,
                                   Array<TableManager::table_detail>& tables);
    // Whether the user is to confirm which window shows the hand's table (the HUD then
    // offers Table Select). Default: false.
    virtual bool verifyTableWindow(const HandHistoryDatabase::hand_info& hand);
    // How to start the site's client. Default: nothing.
    virtual void getDefaultLaunch(Array<wxString>& names, Array<wxString>& commands);
    // Default: false.
    virtual bool canOpenTable(int table);
    // Written between exported hands. Default: "\r\n\r\n".
    virtual wxString getExportHandSeparator();
    // Last change to a hand's text before export. Default: nothing.
    virtual void adjustExportHandHistory(wxString& text);
    // Whether the site's tournament numbers identify a tournament on their own. Default: true.
    virtual bool hasUniqueTourneyIds();
    // Default: nothing.
    virtual void endTourney(wxString& tourneyNumber);
    // Sites answering false are left out of automatic import, the first-run set-up and
    // the site configuration lists. Default: true.
    virtual bool supportsAutoImport();
    // Whether archiving a processed file checks that the client no longer holds it open.
    // Default: true.
    virtual bool supportsFileInUseCheck();
    // The site's preferred-seat configuration item. Default: none.
    virtual vnSiteConfigPreferredSeat* getConfigPreferredSeat(SlotContainer& slots);
    // The site's pages of configuration items for the setup assistant; the connections of
    // their signals go into `slots`. Default: none.
    virtual Array<SmartPointer<vnSiteConfigContainer>> getConfigContainers(SlotContainer& slots);
    // Used when a tournament summary's table type is stored. Default: empty.
    virtual wxString tableTypeRetainFlags();
    // Default: the names are equal.
    virtual bool isSameFastFoldTable(const wxString& a, const wxString& b);
    // True makes the HUD ignore the built-in colour conditions of statistics. Default: false.
    virtual bool ignoreStatColorConditions();
    // Called on every interface when a manual import starts and ends. Default: false.
    virtual bool preImport(bool flag);
    virtual bool postImport(bool flag);
    // Called by tournament detection. Default: false.
    virtual bool postTourneyDetect(SmartPointer<Connection> connection, const wxString& first, const wxString& second);
    // Called once for every registered site after start-up. Default: nothing.
    virtual void checkConfiguration();

    // The base answer of the replayer's seat mapping for a table of that size: for each
    // place of the replayer's table layout in order, the seat number shown there (0 an
    // empty place). Sizes 3, 4, 5, 7 and 8 spread the seats round the layout; any other
    // size n lists 1 to n; 0 or less lists 1 to 10.
    static Array<int> defaultReplayerSeatMapping(int seats);
};

// The registry's fallback, the site "Generic" (id 0, "GEN"): the program's own
// normalised hand text. It takes no part in automatic import.
class GenericInterface : public SiteInterface
{
public:
    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    // The reader of the program's own hand text and generic tournament summaries.
    SmartPointer<HandHistory> getHandHistory() override;
    // A text feeder detecting UTF-8.
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    bool autoStartSuggestion() override;
    // None.
    wxWindow* getConfiguration(wxWindow* parent) override;
    void getSelectionSites(Array<int>& ids, Array<wxString>& names, Array<int>& values1, Array<int>& values2) override;
    bool isLobbyOpen() override;
    bool supportsAutoImport() override;
};
