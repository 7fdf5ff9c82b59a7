#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

// The parser of the text hand histories of the closed Everleaf Gaming network (site id
// 2300). A hand runs from its "Everleaf Gaming" header to the empty line after its summary;
// the lines before the game line are held back and handed on as the hand's first text.
// Tournament hands take their number from a "TID_<n>-" file name or from a "Tournament #"
// line (written by the site or put in by the Everleaf feeder).
class EverleafHandHistory : public HandHistory
{
public:
    static constexpr int SITE_ID = 2300;

    EverleafHandHistory();
    ~EverleafHandHistory() override;

    bool nextLine(wxString line) override;
    // Files whose sample holds "Everleaf Gaming".
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    void reset() override;

    int stateNow() const { return m_state; }

    // The cards of the last bracket pair, blanks removed, split at commas.
    static Array<wxString> extractCards(const wxString& line);
    // Moves a start time in United States summer time back one hour.
    static void adjustForDST(wxDateTime& start);
    // Every "EURO", "USD", "Chips" and blank removed, then read as money.
    static double fixAmount(const wxString& text);

private:
    void processGameInfo(wxString& line);
    void processTableInfo(const wxString& line);
    void processPlayers(const wxString& line);
    void processPreflop(const wxString& line);
    void processFlop(const wxString& line);
    void processTurn(const wxString& line);
    void processRiver(const wxString& line);
    void processSummary(const wxString& line);
    bool getGameType(const wxString& blinds, wxString& suffix);
    bool verifyLine(const wxString& line);
    bool processUncalled(const wxString& line);
    bool isActionLine(const wxString& line) const;
    bool parseAction(const wxString& line, wxString& player, e_action& kind, double& amount, bool& allIn);
    void checkNextSection(const wxString& line);
    wxString startsWithPlayer(const wxString& line) const;
    bool retryPass();
    void abandon(const wxString& message);

    int m_state = 1;
    wxString m_gameName;
    wxString m_gameKind;
    wxString m_limitText;
    wxString m_tourneyNumber;
    wxString m_heldHeader;
    bool m_tourneyLineSeen = false;
    bool m_headerSeen = false;   // a header line came and no game line yet
    bool m_awaitingGame = false; // a "***** Hand history " line came and no game line yet
    wxString m_handNumber;
    int m_blindCount = 0;
    double m_bigBlindAmount = 0;
    bool m_anteSeen = false;
    bool m_blindAllIn = false;
    long m_buttonSeat = 0;
    wxString m_tableName;
    int m_maxSeats = 0;
    Array<wxString> m_seatNames;
    bool m_dashHeader = false;
    wxString m_euroSign;
    wxString m_noBreakSpace;
};
