#pragma once

#include <vector>

#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

// The plain-text hand histories of the IGT Poker Network (Entraction) clients: Hold'em and
// Omaha (high, hi/lo), cash games and tournaments. The text is column-aligned: labels are
// padded with blanks so that names and amounts start in fixed columns.
//
// A hand is collected line by line until its "Game ended" line and its end mark (the
// "Rake:" line, or the blank line after a win line) have both arrived, then walked as a
// whole. A refused hand (play money, 5-card Omaha, an unknown game, a broken street line)
// reports one message and nothing else: no hand end, no hand text.
//
// One object reads one stream of hands on one thread.
class EntractionHandHistory : public HandHistory
{
public:
    static constexpr int SITE_ID = 1000;
    static constexpr unsigned long long HAND_FLAGS = 0x802;

    EntractionHandHistory();
    ~EntractionHandHistory() override;

    bool nextLine(wxString line) override;
    // The text holds "Game # " and a line beginning "Dealer:" and five blanks.
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    void reset() override;

    // A money text as the site writes it: blanks dropped, a comma third from the end is the
    // decimal mark, other commas group thousands; a currency word or mark is skipped.
    static double convertCurrency(const wxString& text);
    // A card list split at blanks and "-".
    static Array<wxString> extractCards(const wxString& text);

private:
    bool verifyLine(wxString& line);
    void processGameInfo(wxString& line);
    void processPlayers(wxString& line);
    void processPreflop(wxString& line);
    void processFlop(wxString& line);
    void processTurn(wxString& line);
    void processRiver(wxString& line);
    void processSummary(wxString& line);
    void dispatch(wxString& line);
    void flushAllinBlinds();
    bool parseAction(const wxString& line, wxString& name, e_action& action, double& amount, bool& allIn);
    void emitAction(const wxString& line);
    void processHand();
    // A street line the parser cannot read: one message, the rest of the hand skipped.
    void refuseStreet(const wxString& message);

    int m_state = 1;
    std::vector<wxString> m_lines;
    wxString m_endedLine;
    bool m_winsSeen = false;
    bool m_endReady = false;
    bool m_restartHand = false;
    bool m_abortHand = false;
    wxString m_handNumber;
    wxString m_game;
    wxString m_gameType;
    wxString m_limitText;
    wxString m_tourneyId;
    wxString m_tableName;
    wxString m_mainPotWinner;
    double m_smallBlind = 0;
    double m_bigBlind = 0;
    double m_totalWon = 0;
    double m_rake = 0;
    std::vector<wxString> m_seatNames;
    int m_blindsPosted = 0;
    wxString m_currencySymbol;
    wxString m_euroSign;
    std::vector<wxString> m_pendingAllIns;
};
