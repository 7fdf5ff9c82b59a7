#pragma once

#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

// The older hand text of the network (the TruePoker client's files): a hand begins with a
// date line starting with a week-day abbreviation ("Sat Jan 05 @ 12:00:00 2008"), then a
// table line, a game line ("Holdem  NL - $0.10/$0.25 - ... - Game #123"), the seat lines
// and posts, "Dealing Pockets", the streets and a summary, and ends at an empty line. The
// same text form also holds tournament summaries: a header line with "Tournament ID:" and
// "Tournament Name:", cost and results lines, one "Place" line per finisher and an empty
// line.
//
// One of the three parser parts of the combined network parser, which builds the shared
// HandHistory base and hands this part the lines of files of this form. Amounts are
// dollars. One thread at a time.
class TruePokerHandHistory : public virtual HandHistory
{
public:
    ~TruePokerHandHistory() override;

    // A date line (or a summary header, which opens the summary).
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    bool nextLine(wxString line) override;
    // Back to waiting for a date line; what is kept from hand to hand stays.
    void reset() override;

    // A line that starts a hand ("Mon " ...) or a summary (see above).
    bool dateLine(const wxString& line);
    // The cards of the line's last bracket group, commas dropped.
    static Array<wxString> extractCards(const wxString& line);
    static bool isActionLine(const wxString& line);
    // One hour earlier inside the United States daylight-saving period of the time's year.
    static void adjustForDST(wxDateTime& time);

    int sectionState() const { return m_sectionState; }
    bool inSummary() const { return m_inSummary; }
    const wxString& headerText() const { return m_headerText; }
    // Rebuy lines of players not seated in the hand they came in; kept, not reported.
    const std::vector<wxString>& withheldRebuyLines() const { return m_withheldRebuyLines; }

protected:
    TruePokerHandHistory();

private:
    bool processRebuys(const wxString& line);
    void processDate(const wxString& line);
    void processTableInfo(const wxString& line);
    void processGameInfo(wxString& line);
    void processPlayers(const wxString& line);
    void processPreflop(const wxString& line);
    void processFlop(const wxString& line);
    void processTurn(const wxString& line);
    void processRiver(const wxString& line);
    void processStreet(const wxString& line, int street);
    void processSummary(const wxString& line);
    void processTnySumInfo(const wxString& line);
    void processTnySumBuyin(const wxString& line);
    void processTnySumPlace(const wxString& line);
    bool getGameType(const wxString& field, wxString& suffix);
    bool processUncalled(const wxString& line);
    wxString findPlayerAtStart(const wxString& line) const;
    void parseAction(const wxString& line, wxString& player, e_action& kind, double& amount, bool& allIn);
    void checkNextSection(const wxString& line);
    bool seated(const wxString& player) const;
    bool madeTournamentNumber();

    int m_sectionState = 1;
    wxString m_headerText;
    wxString m_gameType;
    wxString m_tableKind;
    wxString m_limitText;
    wxString m_tournamentNumber;
    int m_blindsPosted = 0;
    wxString m_tableLine;
    wxDateTime m_startTime;
    wxDateTime m_previousStartTime;
    long long m_lastHandDuration = 0;
    double m_tournamentBuyIn = 0;
    std::vector<wxString> m_seatNames;
    std::vector<wxString> m_rebuyPlayers;
    std::vector<wxString> m_withheldRebuyLines;
    bool m_awaitingHoleCards = false;
    bool m_inSummary = false;
    wxString m_euroSymbol;
};
