#pragma once

#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

// The hand text of the Everest poker network: the client's own text histories and the text
// the session-file feeder makes of its XML session files. Hold'em and Omaha (high,
// hi/lo), cash games and tournaments, with the tournament places the feeder writes after a
// hand. Tournament buy-ins and short-handed table sizes come from "Everest.cfg"
// (EverestOptions).
//
// One object is driven by one feeder on one thread.
class EverestHandHistory : public HandHistory
{
public:
    static constexpr int SITE_ID = 500;

    struct pending_blind
    {
        pending_blind(const wxString& name_, double amount_) : name(name_), amount(amount_) {}
        wxString name;
        double amount = 0;
    };

    EverestHandHistory();
    ~EverestHandHistory() override;

    bool nextLine(wxString line) override;
    // "EverestPoker Game #" in the text, or an XML session file ("<SESSION", " tableName="
    // and "<HAND " or "<CHAT ").
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    void reset() override;

    // The cards of the text's last bracket group, "10" written "T".
    static Array<wxString> extractCards(const wxString& text);

private:
    void processGameInfo(wxString& line);
    void processPlayers(wxString& line);
    void processPreflop(wxString& line);
    void processStreet(wxString& line, int street);
    void processSummary(wxString& line);
    bool verifyLine(wxString& line);
    void checkNextSection(wxString& line);
    bool parseAction(const wxString& line, wxString& name, e_action& action, double& amount, bool& allIn);
    void endHand();
    // The seat whose name begins the line followed by a blank; -1 for none.
    int actingSeat(const wxString& line) const;

    int m_state = 1;
    wxString m_handNumber;
    wxDateTime m_handDate;
    wxString m_game;
    wxString m_gameType;
    wxString m_limitText;
    wxString m_tourneyId;
    std::vector<wxString> m_seatNames;
    int m_playerCount = 0;
    int m_winnerCount = 0;
    int m_placeCount = 0;
    int m_blindsPosted = 0;
    int m_bigBlindIndex = -1;
    int m_smallBlindIndex = -1;
    std::vector<pending_blind> m_pendingDeadBlinds;
};
