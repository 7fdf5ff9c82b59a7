#pragma once

#include "Sites/Closed/ClosedHandHistory.h"

// The parser of the hand histories the Absolute Poker client wrote before the site moved
// to the Cereus network (site id 1800): "Stage #" hands whose players' lines read
// "name - action", ending at a line of 56 "#" or at the next hand's header. Files with
// "*** POCKET CARDS ***" are of the later client and are not read here.
class OldAPHandHistory : public ClosedHandHistory
{
public:
    static constexpr int SITE_ID = 1800;

    OldAPHandHistory();
    ~OldAPHandHistory() override;

    bool nextLine(wxString line) override;
    bool supportsHistory(const wxString& fileName, const wxString& text) override;

    // The cards of the last bracket pair, split at commas, "10" written "T".
    static Array<wxString> extractCards(const wxString& text);

protected:
    void processPlayers(const wxString& line) override;

private:
    void processGameInfo(const wxString& line);
    void processStreet(const wxString& line, int street);
    void processSummary(const wxString& line);
    void checkNextSection(const wxString& line);
    e_action parseAction(wxString line, wxString& name, double& amount, bool& allIn);
    void emitAction(int street, const wxString& line);
    void endHand();

    wxString m_gameKind;
    wxString m_limitText;
    wxString m_tourneyNumber;
    double m_totalPot = 0;
    double m_rake = 0;
    int m_blindCount = 0;
    bool m_colonInNames = false;
};
