#pragma once

#include <map>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

class MicroGamingInterface;

// The hand text of the MicroGaming network: hands beginning "** Game ID " (the text the
// feeder makes from the client's game records, with a "Version:") or "** Hand # " (the
// older text), and tournament-summary blocks between "** TNYSUM START **" and
// "** TNYSUM END **". One object reads one file on one thread and carries from hand to
// hand the seat lists of the two previous hands, the hero and the tournament facts the
// summary blocks left.
class MicroGamingHandHistory : public HandHistory
{
public:
    static constexpr int SITE_ID = 1100;

    MicroGamingHandHistory();
    ~MicroGamingHandHistory() override;

    bool nextLine(wxString line) override;
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    void reset() override;

    // The cards of a card text ("A of s, 10 of Hearts; a pair"): rank and suit letters.
    static Array<wxString> extractCards(wxString text);
    // The seat name (the longest, when several fit) that begins the line followed by a blank.
    static wxString seatedPrefix(const std::vector<wxString>& names, const wxString& line);

    int version() const { return m_version; }

private:
    bool verifyLine(wxString& line);
    void processGameInfo(wxString& line);
    void processTables(wxString& line);
    void processPlayers(wxString& line);
    void processPreflop(wxString& line);
    void processFlop(wxString& line);
    void processTurn(wxString& line);
    void processRiver(wxString& line);
    void processSummary(wxString& line);
    void processTnySumInfo(wxString& line);
    void processTnySumBuyin(wxString& line);
    void processTnySumPlace(wxString& line);
    unsigned long long getHandFlags();
    bool parseAction(wxString line, wxString& player, e_action& action, double& amount, bool& allIn, int& flags);
    void fixBlazeTruncatedHand(const wxString& player, const wxString& verb);
    void generateUniqueTourneyNo();
    void endHand();
    int retry();
    bool seated(const wxString& name) const;
    static void addTo(std::vector<wxString>& set, const wxString& name);
    static void removeFrom(std::vector<wxString>& set, const wxString& name);
    static bool holds(const std::vector<wxString>& set, const wxString& name);

    int m_state = 1;
    int m_version = 0;
    bool m_handNumberDialect = false;
    wxString m_headerBuyin;
    wxString m_handNo;
    wxString m_dateText;
    wxString m_headerLine;
    wxString m_currency;
    wxString m_gameName;
    wxString m_gameKind;
    wxString m_limit;
    wxString m_tableName;
    wxString m_tourneyNo;
    double m_smallBlind = 0;
    double m_bigBlind = 0;
    wxDateTime m_handTime;
    double m_jackpotFee = 0;
    bool m_laterVersionWins = false;
    wxString m_hero;
    std::vector<wxString> m_seatNames;
    std::vector<wxString> m_prevSeatNames;
    std::vector<wxString> m_olderSeatNames;
    int m_blindsPosted = 0;
    double m_largestBlind = 0;
    wxString m_smallBlindPlayer;
    wxString m_bigBlindPlayer;
    std::vector<wxString> m_inHand; // in order of joining
    std::vector<wxString> m_allIn;
    std::vector<double> m_actionAmounts; // most recent first
    std::vector<wxString> m_winLines;
    bool m_bigStackMarker = false;
    bool m_blindWonAllIn = false;
    wxString m_tourneyName;
    std::map<wxString, wxString> m_pendingPlaces;
    std::map<wxString, wxString> m_tourneyBuyins;
    wxDateTime m_flagCutoff;
    MicroGamingInterface* m_interface = nullptr;
    bool m_reuseEnded = false;
};
