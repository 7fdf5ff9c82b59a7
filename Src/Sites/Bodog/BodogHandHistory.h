#pragma once

#include <vector>

#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

// The hand text of the Bodog poker client: each hand opens with a line of hyphens and a
// "Bodog History" line, then its game line ("Hold'em"/"Omaha", stakes, date) and its table
// line. Watched hands ("OBSERVED") are read but marked not to be imported; play-money
// tables are refused. Shown and mucked cards seen during the action go out as showdowns
// at the summary's "Hand " line.
//
// One object is driven by one feeder on one thread.
class BodogHandHistory : public HandHistory
{
public:
    static constexpr int SITE_ID = 1300;

    BodogHandHistory();
    ~BodogHandHistory() override;

    bool nextLine(wxString line) override;
    // "Bodog History" anywhere in the text.
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    void reset() override;

    // The cards of the last bracket group, split at commas and blanks.
    static Array<wxString> extractCards(const wxString& line);

private:
    void processGameInfo(wxString& line);
    void processTableInfo(wxString& line);
    void processPlayers(wxString& line);
    void processStreet(wxString& line, int state);
    void processSummary(wxString& line);
    bool verifyLine(wxString& line);
    void checkNextSection(wxString& line);
    bool parseAction(const wxString& line, wxString& player, e_action& action, double& amount, bool& allIn,
                     unsigned long long& flags);
    static bool isShowCardsLine(const wxString& line);

    int m_state = 1;
    wxString m_hand;
    wxString m_game;
    wxString m_gameKind;
    wxString m_stakes;
    wxString m_tourneyNumber;
    wxString m_heldHeader;
    bool m_shouldImport = true;
    bool m_headerSeen = false;
    bool m_bigBlindPosted = false;
    double m_betLevel = 0;
    std::vector<wxString> m_seatNames;
    std::vector<wxString> m_showLines;
};
