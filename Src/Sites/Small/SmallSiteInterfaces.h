#pragma once

#include "HandHistory/Input/SiteInterface.h"
#include "Sites/Converted/AdvancedPokerToolsInterface.h"
#include "Sites/GGPoker/GGPokerHandHistory.h"
#include "Sites/GGPoker/GGPokerInterface.h"
#include "Sites/RunItOnce/RunItOnceHandHistory.h"

// Poker sites without a module of their own: each names the site, hands out a parser and a
// feeder of an existing family and answers a few questions differently from the defaults.
// None of them is imported while playing and none has a configuration page; their hands
// come in through import from disk (Poker Now's through Open Hand History only).
//
// The interfaces keep no state; every factory call returns a new object. Any thread.

// The Betclic client's text (BetclicHandHistory). Exports begin with the UTF-8 mark and a
// tournament summary keeps its source text.
class BetclicInterface : public SiteInterface
{
public:
    static constexpr int SITE_ID = 8100;
    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    wxString getSiteDisplayName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    int getExportEncoding() override;
    bool keepTourneySummaryText() override;
    bool autoStartSuggestion() override;
    bool supportsAutoImport() override;
    wxWindow* getConfiguration(wxWindow* parent) override;
};

// The Run It Once reader in its BetRivers variant: headers "BetRivers Poker Hand", times
// in US Eastern time.
class BetRiversHandHistory : public RunItOnceHandHistory
{
public:
    static constexpr int SITE_ID = 8200;
    BetRiversHandHistory();
    ~BetRiversHandHistory() override;
    // True when the text begins with "BetRivers Poker" (letter case as written); then the
    // reader switches to the BetRivers variant. A refusal leaves the variant as it was.
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
};

class BetRiversInterface : public SiteInterface
{
public:
    static constexpr int SITE_ID = BetRiversHandHistory::SITE_ID;
    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    wxString getSiteDisplayName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    bool autoStartSuggestion() override;
    bool supportsAutoImport() override;
    wxWindow* getConfiguration(wxWindow* parent) override;
};

// The GGPoker reader for ClubGG's ring hands ("Poker Hand #ring_").
class ClubGGHandHistory : public GGPokerHandHistory
{
public:
    static constexpr int SITE_ID = GGPokerHandHistory::CLUBGG_SITE_ID;
    ClubGGHandHistory();
    ~ClubGGHandHistory() override;
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
};

// GGPoker's interface under ClubGG's identity; tournament summaries keep their text.
class ClubGGInterface : public GGPokerInterface
{
public:
    static constexpr int SITE_ID = ClubGGHandHistory::SITE_ID;
    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    wxString getSiteDisplayName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    bool keepTourneySummaryText() override;
};

// Poker Now writes no text of its own that the program reads: its parser takes no file and
// ignores every line. Its hands arrive as Open Hand History documents naming "Poker Now".
class PokerNowClubHandHistory : public HandHistory
{
public:
    static constexpr int SITE_ID = 7700;
    PokerNowClubHandHistory();
    ~PokerNowClubHandHistory() override;
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    bool nextLine(wxString line) override;
    void reset() override;
};

class PokerNowClubInterface : public SiteInterface
{
public:
    static constexpr int SITE_ID = PokerNowClubHandHistory::SITE_ID;
    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    // True exactly for "Poker Now" (letter case and blank as written).
    bool supportsOpenHandHistory(const wxString& networkName, ohh_support kind) override;
    bool autoStartSuggestion() override;
    bool supportsAutoImport() override;
    wxWindow* getConfiguration(wxWindow* parent) override;
};

// Svenska Spel: the converter's text and the GTECH G2 client's own records (SvenskaSpel-
// HandHistory), fed by the Boss Media feeder, which turns the client's SQLite store
// (".db") into record lines and feeds any other file as its text.
class SvenskaSpelInterface : public AdvancedPokerToolsInterface
{
public:
    static constexpr int SITE_ID = 7400;
    SvenskaSpelInterface();
    ~SvenskaSpelInterface() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    SmartPointer<AutoImporter> getAutoImporter() override;
    bool supportsAutoImport() override;
    wxWindow* getConfiguration(wxWindow* parent) override;
    void locateTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                           Array<WindowManager::window_detail>& matched,
                           Array<TableManager::table_detail>& tables) override;
};
