#pragma once

#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

// The hand text of the Betfair poker client in its three layouts: the standard layout
// (amounts in square brackets), the table-game layout (amounts in parentheses, its own
// balance lines ending the hand) and the tournament transcript (the hand starts at the
// "(Real Money)" line after the tournament number). Also the tournament summaries that
// the client writes into the same text ("Summary", "Played on", "Buy-In", place lines).
//
// Blinds the text does not show are inferred after a prescan of the hand; a poster
// without a seat line is seated after the last actor; a preflop that the big blind opens
// is replayed in reverse. These modes hold lines and hand them back through pushLine.
//
// One object is driven by one feeder on one thread.
class BetfairHandHistory : public HandHistory
{
public:
    static constexpr int SITE_ID = 1400;

    enum State
    {
        GameInfo = 1,
        TableInfo = 2,
        Players = 3,
        Preflop = 4,
        Flop = 5,
        Turn = 6,
        River = 7,
        Summary = 8,
        TourneySummaryInfo = 9,
        TourneySummaryPlaces = 11
    };

    BetfairHandHistory();
    ~BetfairHandHistory() override;

    bool nextLine(wxString line) override;
    // "***** Betfair Poker Hand History" in the text, in any letter case.
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    // Waits for the next header; held lines and counters stay.
    void reset() override;

    // Money text as the client writes it made readable by the currency reading: " USD"
    // and a trailing " $" go, a decimal comma becomes a point, thousands points commas.
    static wxString fixMoney(wxString text);
    // The cards between the last "[" and the next "]"; none unless every piece is two
    // characters long.
    static Array<wxString> extractCards(const wxString& text);
    // "first" .. "tenth" as numbers, else the whole text as an integer (0 when none).
    static int tnyGetPlace(const wxString& word);

private:
    void processGameInfo(wxString& line);
    void processTableInfo(wxString& line);
    void processPlayers(wxString& line);
    void processPreflop(wxString& line);
    void processStreet(wxString& line, int street);
    void processSummary(wxString& line, bool fromCheck);
    void processTableGameSummary(wxString& line);
    void processTnySumInfo(wxString& line);
    void processTnySumPlace(const wxString& line);
    void processTnyDONWinners(const wxString& excluded);
    bool verifyLine(wxString& line);
    void checkNextSection(wxString& line);
    bool parseAction(const wxString& line, wxString& name, e_action& kind, double& amount, bool& allIn);

    void tableGameLine(wxString& line);
    void standardGameLine(wxString& line, bool joined);
    bool transcriptStart(wxString& line);
    void otherGameInfoLine(wxString& line);
    void gameLineWithoutHand(wxString& line);
    void startActions(wxString& line);
    void finishingPlace(const wxString& line);

    void holdDeferred(const wxString& line);
    void holdUnknownSeat(const wxString& line);
    void holdReversed(const wxString& line);
    void holdPrescan(const wxString& line);
    void resolvePrescan(const wxString& header);

    void endHand();
    void emitSummary(bool withEnd);
    void dropHand();
    void queueEmptyLine();
    int seatOf(const wxString& name) const;
    int occupiedSeats() const;
    double amountOf(const wxString& text) const;
    wxString amountText(const wxString& line) const;
    wxString headLinesBefore(const wxString& line) const;

    int m_state = GameInfo;
    wxString m_hand;
    std::vector<wxString> m_headLines;
    wxString m_previousLine;
    bool m_joinNextLine = false;
    bool m_tableGameForm = false;
    bool m_transcript = false;
    wxString m_amountOpen;
    wxString m_amountClose;
    wxString m_gameName;
    wxString m_gameKind;
    wxString m_limitText;
    wxDateTime m_handStart;
    wxString m_tourneyNumber;
    double m_tourneyBuyin = 0;
    double m_stakeSmallBlind = 0;
    double m_stakeBigBlind = 0;
    bool m_deferStakes = false;
    wxString m_deferredGameLine;
    wxString m_deferredLines;
    double m_postedSmallBlind = 0;
    double m_postedBigBlind = 0;
    double m_potTotal = 0;
    double m_rakeTotal = 0;
    std::vector<wxString> m_seatNames;
    std::vector<double> m_seatStacks;
    int m_seatLines = 0;
    int m_buttonSeat = 0;
    int m_bigBlindSeat = -1;
    int m_blindPosts = 0;
    int m_smallBlindPosts = 0;
    int m_bigBlindPosts = 0;
    bool m_noSmallBlind = false;
    bool m_noBigBlind = false;
    int m_preflopActions = 0;
    int m_streetBets = 0;
    int m_winnerLines = 0;
    bool m_unknownSeatMode = false;
    bool m_reversedPreflop = false;
    bool m_prescan = false;
    wxString m_unknownPlayer;
    wxString m_lastActor;
    wxString m_heldLines;
    int m_seatsDropped = 0;
    int m_sitAndGoKind = 0;
    wxString m_summaryDate;
    double m_summaryBuyin = 0;
    std::vector<wxString> m_placeNames;
    std::vector<int> m_placeNumbers;
    std::vector<double> m_placeWinnings;
    bool m_heroPlacePending = false;
    int m_heroPlace = 0;
};
