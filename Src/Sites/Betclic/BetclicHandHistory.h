#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

// The parser of the Betclic client's hand text: banner lines ("*** HEADER ***",
// "*** PLAYERS ***", "*** HOLE CARDS ***", "*** PRE-FLOP ***", the streets, "*** SHOWDOWN ***",
// "*** SUMMARY ***") divide a hand; the header is key-and-value lines that come before the
// hand can begin, so they are kept and reported again once it has begun. A line the summary
// does not know ends the hand.
//
// One parser object is driven by one import thread and takes no lock.
class BetclicHandHistory : public HandHistory
{
public:
    static constexpr int SITE_ID = 8100;

    struct BetclicSeat
    {
        bool isHero = false;
        bool isSmallBlind = false;
        bool isBigBlind = false;
        bool isButton = false;
        int seat = 0;
        double stack = 0;
        double bounty = 0;
        wxString name;
    };

    BetclicHandHistory();
    ~BetclicHandHistory() override;

    bool nextLine(wxString line) override;
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    void reset() override;

    int section() const { return m_section; }

private:
    void processGameInfo(const wxString& line);
    void processPlayers(const wxString& line);
    void processHoleCards(const wxString& line);
    void processBlinds(const wxString& line);
    void processStreet(const wxString& line);
    void processSummary(const wxString& line);
    Array<wxString> extractCards(const wxString& text) const;
    BetclicSeat* getPlayerByName(const wxString& name);
    static bool isActionLine(const wxString& line);
    static void parseAction(const wxString& line, wxString& player, e_action& action, double& amount, bool& allIn);
    void boardError(const wxString& line);

    int m_section = 1;
    unsigned long long m_handFlags = 0;
    double m_totalPot = 0;
    double m_rake = 0;
    double m_prizePool = 0;
    double m_buyin = 0;
    double m_fee = 0;
    int m_maxSeats = 0;
    bool m_hasBounty = false;
    wxString m_gameType;
    wxString m_gameName;
    wxString m_gameClass;
    wxString m_gameTitle;
    wxString m_gameId;
    wxString m_handId;
    wxString m_tableId;
    wxString m_anteText;
    wxString m_blinds;
    wxString m_limitText;
    const wxString m_euroSign;
    wxDateTime m_handStart;
    Array<wxString> m_headerLines;
    BetclicSeat m_seats[10];
};
