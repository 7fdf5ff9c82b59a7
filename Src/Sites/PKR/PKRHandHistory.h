#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

// The parser of the PKR client's text hand histories (site id 2000) and of the one-line
// tournament results between its hands. A table block ("Table #", "Table: " or "Starting "
// line) is collected until its "Button is at" line, where the hand begins and the block's
// lines are handed on again as the hand's first text. Cash hands after the client's cash
// import cut-off are not read.
class PKRHandHistory : public HandHistory
{
public:
    static constexpr int SITE_ID = 2000;

    PKRHandHistory();
    ~PKRHandHistory() override;

    bool nextLine(wxString line) override;
    // Samples holding "Starting Hand #" or "End of Hand #" in any letter case.
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    void reset() override;

    int stateNow() const { return m_state; }

    // The last day cash hands are read: 13 April 2017, local midnight (included).
    static wxDateTime cashImportCutoff();
    // Winner amounts of hands after 1 April 2016 (local midnight) include the returned bet.
    static wxDateTime dateWinsIncludeReturned();
    // The cards of the line, one per bracket pair, blanks removed; none for "[XX]".
    static Array<wxString> extractCards(const wxString& line);

private:
    bool processGameInfo(const wxString& line);
    void processTableInfo(const wxString& line);
    void beginHand();
    void processPlayers(wxString line);
    void processStreet(const wxString& line, int street);
    void processRiver(const wxString& line);
    void processSummary(const wxString& line);
    void processResult(const wxString& line);
    bool verifyLine(const wxString& line);
    bool processUncalled(const wxString& line);
    bool isActionLine(const wxString& line) const;
    bool parseAction(wxString line, wxString& player, e_action& kind, double& amount, bool& allIn);
    void checkNextSection(const wxString& line);
    void emitAction(int street, const wxString& player, e_action kind, double amount, bool allIn);
    void rebuildLimit();

    int m_state = 1;
    wxString m_tableName;
    wxString m_handNumber;
    wxString m_gameTypeText;
    wxString m_limitTypeText;
    wxString m_blindsText;
    wxString m_gameName;
    wxString m_tableType;
    wxString m_limitText;
    wxString m_tourneyNumber;
    double m_potTotal = 0;
    double m_rakeTotal = 0;
    int m_blindPostIndex = 0;
    wxString m_tourneyBuyin;
    int m_runnerCount = 0;
    int m_tableSize = 0;
    bool m_inflatePosts = false;
    Array<wxString> m_seatNames;
    double m_highestBet = 0;
    wxString m_circleMark;
    wxDateTime m_startTime;
    Array<wxString> m_preHandLines;
};
