#pragma once

#include <cstdint>

#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"
#include "Sites/Standardized/JsonHandHistory.h"

// The parser of Open Hand History documents: JSON hands ("ohh") and JSON tournament
// summaries ("ots").
//
// Lines are collected up to an empty line, which closes one document; the document is
// read into a JsonHandHistory and walked to emit the hand or summary events. Each
// document is reported under the first registered site that claims its network name
// (SiteInterface::supportsOpenHandHistory), else under the Standardized site itself
// (id 3000). The document's pots and wins are reported as they stand: the parser emits no
// uncalled bets.
//
// Documents of version 1.0.0 (or without a version) name streets by round id and carry
// no summary buy-in; later versions name streets and carry buy-in, fee, bounties, flags
// and speed. The table size, flags, player count, currency, game and tournament number of
// the last document stay for the next one: a summary read after a hand uses that hand's
// table size, a tournament hand the flags of a summary read before it.
class StandardizedHandHistory : public HandHistory
{
public:
    static constexpr int SITE_ID = 3000;

    StandardizedHandHistory();
    ~StandardizedHandHistory() override;

    // Collects the line, or processes the collected document on an empty line. A strict
    // read of the document that fails throws Exception; the document is dropped first, so
    // the next one starts clean.
    bool nextLine(wxString line) override;
    // Looks at the text only: an object whose first member is "ohh" or "ots", or a bare
    // object that begins with a 1.0 spec_version.
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    void reset() override;

    // The lookup the summaries need of the lookup tables: the id of a tournament type
    // description. The layer that owns the tables installs it at start-up; without one the
    // id is 0. Returns the hook replaced.
    using TourneyTypeLookup = int (*)(const wxString& description);
    static TourneyTypeLookup setTourneyTypeLookup(TourneyTypeLookup lookup);

protected:
    void processGame();
    void processSummary();
    bool setTournamentInfo();
    void setTournamentLimit(JsonHandHistory::TournamentInfo info);
    wxString getGameLimit();
    wxString getGameType();
    void processPlayerSeats();
    void processActions();
    void processActions_1_0_0();
    void processActions_1_0_1();
    void processBoardCards(const JsonHandHistory::HandRound& round);
    void processBoardCards_1_0_0(const JsonHandHistory::HandRound& round);
    void processBoardCards_1_0_1(const JsonHandHistory::HandRound& round);
    void processRoundActions(const JsonHandHistory::HandRound& round);
    bool processRoundAction(const JsonHandHistory::HandRound& round, int index);
    void setStreetAction(const JsonHandHistory::HandRound& round, const wxString& player, e_action kind,
                         double amount, bool allIn);
    void setStreetAction_1_0_0(int roundId, const wxString& player, e_action kind, double amount, bool allIn);
    void setStreetAction_1_0_1(const wxString& street, const wxString& player, e_action kind, double amount,
                               bool allIn);
    wxString getPlayerNameFromId(int playerId);
    void processPots();
    bool checkUncalledStraddle(const wxString& player);

    // The document lines, each ended by a line feed.
    wxString m_document;
    JsonHandHistory m_model;
    bool m_actionsBegun = false;
    bool m_noBlinds = false;
    // Lower-case street names of the current hand's rounds, in order.
    Array<wxString> m_streetsSeen;
    int32_t m_tableSize = 0;
    int32_t m_playerCount = 0;
    wxString m_currency;
    wxString m_gameType;
    wxString m_tourneyNumber;
    wxString m_tourneyBuyin;
    wxString m_betType;
    wxString m_tourneyFlags;
    wxString m_tableType;
    wxString m_summaryBuyin;
    wxString m_summaryFee;

private:
    bool isAbove100() const;
    // Emits onActionBegin once per hand.
    void actionBegin();
    void processHandSummary();
    void processTourneySummary();
    // The site that claims the current document: id, name, display name.
    void chooseSite();
};
