#pragma once

#include <vector>

#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

// The hand text of the Cereus Network clients (Absolute Poker, UltimateBet): the clients'
// files ("Stage #..." headers), e-mailed histories (which may arrive clipped) and the
// tab-separated export whose rows carry the hand's key in the first column; also the
// network's tournament summaries ("TOURNEY_SUMMARY_START" ... "TOURNEY_RESULTS_END").
//
// Header times are Eastern standard time; a time in daylight-saving time under the
// computer's zone rules is reported an hour earlier. Tournament stakes keep the small
// blind of the last posts, so that a level's first hand is told by its big blind alone.
//
// One object is driven by one feeder on one thread.
class CereusHandHistory : public HandHistory
{
public:
    static constexpr int SITE_ID = 800;

    CereusHandHistory();
    ~CereusHandHistory() override;

    bool nextLine(wxString line) override;
    // "Stage #" with "Table: " or "The table is now dealing", or a summary of an Absolute
    // Poker or UltimateBet tournament; any letter case.
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    void reset() override;

    // A hand number starting with a letter A to F: each such letter as its hexadecimal
    // value in decimal, plus 10^12 ("A123" gives "1000000010123"). Others unchanged.
    static wxString fixHandNum(const wxString& number);
    // The date without a bracketed second date and without fractions of seconds.
    static wxString fixDate(const wxString& text);
    // The cards of the last bracket group (before " LO:" when the line has one), the part
    // before " - " only; "10" written "T".
    static Array<wxString> extractCards(const wxString& line);

private:
    void processGameInfo(wxString& line);
    void processTableInfo(wxString& line);
    void processPlayers(wxString& line);
    void processStreet(wxString& line, int state);
    void processSummary(wxString& line);
    void processTnySumInfo(wxString& line);
    void processTnySumPlace(wxString& line);
    bool verifyLine(wxString& line);
    void checkNextSection(wxString& line);
    bool parseAction(const wxString& line, wxString& name, e_action& kind, double& amount);
    void buyinFromFileName();
    int seatStarting(const wxString& text, const wxString& follow) const;

    int m_state = 1;
    bool m_horseWaiting = false;
    wxString m_horseHeader;
    wxString m_game;
    wxString m_gameKind;
    wxString m_limitText;
    wxString m_table;
    wxString m_tourneyNumber;
    double m_potTotal = 0;
    double m_rake = 0;
    int m_blindPosts = 0;
    int m_seated = 0;
    int m_winners = 0;
    double m_lastSmallBlind = 0;
    double m_lastBigBlind = 0;
    bool m_betReturned = false;
    std::vector<wxString> m_seatNames;
    wxString m_buyin;
    wxString m_startTime;
    bool m_tabForm = false;
    wxString m_tabKey;
    // A "tourney_results_end" line already queued again once while no place was read.
    bool m_resultsEndSeen = false;
};
