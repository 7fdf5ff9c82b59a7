#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

// The parser of the hand histories the MicroGame network's clients write (the "People's
// Poker" skin): a game line ("Game #"), an "AAMS - " line, an optional tournament line and a
// table line open a hand; seats and posts, "***" street headers, action lines of a name, a
// colon and a verb, and a summary follow; an empty line ends it. Lines that arrive while no
// hand is open are reported with the next hand.
//
// Amounts are written with a decimal comma and "." between thousands. One parser object is
// driven by one import thread and takes no lock.
class MGHandHistory : public HandHistory
{
public:
    static constexpr int SITE_ID = 2800;

    MGHandHistory();
    ~MGHandHistory() override;

    bool nextLine(wxString line) override;
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    void reset() override;

    // "C123" → "1000000012123": hexadecimal-lettered numbers made decimal and moved past 10^12.
    static wxString fixHandNum(wxString text);
    // "14:05:33 25.12.2013" → "2013-12-25 14:05:33"; every "T" a blank. Empty reports.
    wxString fixDate(wxString text);

    int section() const { return m_section; }

private:
    void processGameInfo(const wxString& line);
    void processTableInfo(const wxString& line);
    void checkNextSection(wxString& line);
    bool verifyLine(const wxString& line) const;
    void processPlayers(wxString& line);
    void processPreflop(wxString& line);
    void processStreet(wxString& line, int street);
    bool parseAction(wxString line, wxString& name, e_action& kind, double& amount, bool& allIn);
    Array<wxString> extractCards(const wxString& line) const;
    void processSummary(wxString& line);
    void processTnySumPlace(const wxString& line);
    void startSummary(wxString& line);
    bool startsWithSeated(const wxString& line, bool withColon) const;

    int m_section = 1;
    wxString m_handNumber;
    wxDateTime m_handStart;
    wxString m_gameName;
    wxString m_gameClass;
    wxString m_limitText;
    wxString m_tableName;
    wxString m_tourneyNumber;
    wxString m_buyinText;
    bool m_veloxTable = false;
    wxString m_seatNames[10];
    Array<wxString> m_pendingLines;
    wxString m_previousLine;
    int m_blindCount = 0;
    double m_maxAnte = 0;
    bool m_summaryStarted = false;
    double m_totalPot = 0;
    double m_rake = 0;
    Array<wxString> m_collectedLines;
    bool m_potReturned = false;
    double m_wonTotal = 0;
    // A hand is open (from its table line to its end or abandonment).
    bool m_handOpen = false;
    const wxString m_rightQuote;
    const wxString m_euroSign;
    const wxString m_noBreakSpace;
    const wxString m_misreadEuroMark;
    const wxString m_misreadNoBreakSpace;
};
