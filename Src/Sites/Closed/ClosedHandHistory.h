#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

// What the parsers of the closed sites' old formats (old Absolute Poker, old Ultimate Bet,
// Cryptologic, Tribeca) share, written once with their differences as settings: the game
// recognition, the summer-time correction of the hand times, the rebuy lines of
// tournaments, and the guard against a new hand's header inside a hand.
class ClosedHandHistory : public HandHistory
{
public:
    struct Settings
    {
        const char* headerPrefix;  // a hand's header begins so ("Stage #", "Game #")
        const char* holdemLiteral; // how the game text names hold'em ("holdem", "hold'em")
    };

    // One player's tournament record: the rebuys counted for the player.
    struct TourneyPlayer
    {
        wxString name;
        int rebuys = 0;
        double rebuyMoney = 0;
    };

    ClosedHandHistory(int siteId, const wxString& siteName, const Settings& settings);
    ~ClosedHandHistory() override;

    void reset() override;

    int stateNow() const { return m_state; }
    const std::vector<TourneyPlayer>& tourneyPlayers() const { return m_tourneyPlayers; }

    // Sets the game name and, for Omaha, the suffix (" Hi", " Hi/Lo"); false when the game
    // text names no game read here.
    bool getGameType(const wxString& gameText, wxString& suffix);
    // The hand time read from a text whose zone name is at its end, corrected by an hour
    // where the zone's summer time and the computer's own disagree.
    static void adjustForDST(wxDateTime& when, const wxString& dateText);
    // A rebuy line (" re-buys "): counted for its player and reported; a player not seated
    // during the betting is seated first and folds. True when the line was one.
    bool processRebuys(const wxString& line);
    // False when the line begins a new hand: with `unexpectedEnd` the open hand is refused,
    // otherwise it is ended; the header is read again either way.
    bool verifyLine(const wxString& line, bool unexpectedEnd);

protected:
    // The players step of the parser, handed the seat line of a player seated late.
    virtual void processPlayers(const wxString& line) = 0;

    int m_state = 1;
    wxString m_gameName;
    double m_buyIn = 0;
    Array<wxString> m_seatNames;

private:
    Settings m_settings;
    std::vector<TourneyPlayer> m_tourneyPlayers;
};
