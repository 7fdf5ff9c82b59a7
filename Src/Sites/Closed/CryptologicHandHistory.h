#pragma once

#include "Sites/Closed/ClosedHandHistory.h"

// The parser of the Cryptologic network's hand histories (site id 1500): "Game #" hands of
// hold'em and Omaha at cash tables and in tournaments ("(ID" headers), with "----- "
// section lines, ending at an empty line or "****HAND ENDS****" after the summary.
class CryptologicHandHistory : public ClosedHandHistory
{
public:
    static constexpr int SITE_ID = 1500;

    CryptologicHandHistory();
    ~CryptologicHandHistory() override;

    bool nextLine(wxString line) override;
    // Samples holding "Game #" and "----- HOLE CARDS -----" in any letter case.
    bool supportsHistory(const wxString& fileName, const wxString& text) override;

    // The cards of the last bracket pair, split at blanks.
    static Array<wxString> extractCards(const wxString& text);

protected:
    void processPlayers(const wxString& line) override;

private:
    void processGameInfo(const wxString& line);
    void processTableInfo(const wxString& line);
    void processStreet(const wxString& line, int street);
    void processRiver(const wxString& line);
    void processSummary(const wxString& line);
    void checkNextSection(const wxString& line);
    bool processUncalled(const wxString& line);
    HandHistory::e_action parseAction(wxString line, wxString& name, double& amount, bool& allIn);
    void emitAction(int street, const wxString& line);

    wxString m_gameKind;
    wxString m_stakes;
    wxString m_tourneyNumber;
    double m_totalPot = 0;
    double m_rake = 0;
    int m_blindsPosted = 0;
    bool m_colonInNames = false;
    wxString m_euroSign;
};
