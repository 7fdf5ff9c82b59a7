#pragma once

#include "Sites/Closed/ClosedHandHistory.h"

// The parser of the hand histories the UltimateBet client wrote before the site moved to
// the Cereus network (site id 1700): "Hand #" headers with a "Started at " date line, seats
// counted from 0, and betting rounds written as paragraphs of sentences ("Bob folds. Ann
// calls $1.50.") that are cut into single actions at their sentence ends. Cash stakes may
// come from the file name. Files whose first hand is later than 15 April 2011 are of the
// later client and are not read here.
class OldUBHandHistory : public ClosedHandHistory
{
public:
    static constexpr int SITE_ID = 1700;

    OldUBHandHistory();
    ~OldUBHandHistory() override;

    bool nextLine(wxString line) override;
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    void reset() override;
    // The lines keep their trailing blanks.
    bool trimLines() override;

    // The cards of "name: card card)", "name:  card card" or "(card card)", split at blanks.
    static Array<wxString> extractCards(const wxString& text);

protected:
    void processPlayers(const wxString& line) override;

private:
    void processGameInfo(const wxString& line);
    void processTableInfo(const wxString& line);
    void processPreflop(wxString line);
    void processStreet(wxString line, int street);
    void processSummary(const wxString& line);
    void processTnySumBuyin(const wxString& line);
    bool checkNextSection(const wxString& line);
    bool verifyUBLine(const wxString& line, bool unexpectedEnd);
    bool processUncalled(const wxString& line);
    bool processActionGroup(wxString& line);
    static bool isActionLine(const wxString& line);
    void parseAction(const wxString& line, wxString& name, e_action& action, double& amount, bool& allIn);
    void endHand();

    wxString m_handNumber;
    wxString m_gameKind;
    wxString m_stakes;
    wxString m_tourneyNumber;
    double m_totalPot = 0;
    double m_rake = 0;
    double m_jackpot = 0;
    double m_totalWon = 0;
    int m_blindsPosted = 0;
    double m_bigBlind = 0;
    bool m_headerSeen = false;
    wxString m_pendingActions;
    double m_streetBet = 0;
    wxString m_tableName;
    wxString m_headerLine;
};
