#pragma once

#include <map>
#include <mutex>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

// The parser of the Winamax client's text files: cash, tournament and fast-fold (Go Fast,
// HOLD-UP, ESCAPE) hand histories, and tournament summaries. Fed one line at a time; reports
// each hand or summary as the parse events of its base. Hold'em and Omaha only: other games
// are refused with "Unrecognized game type: ...".
//
// One thread per parser object. The buy-ins seen in tournament hands are shared by every
// Winamax parser of the process (sm_buyinInHand, guarded by sm_buyinInHand_cs) for the
// summaries' bounty reckoning.
class WinamaxHandHistory : public HandHistory
{
public:
    static constexpr int SITE_ID = 2200;

    // One player's finishing result, held until the summary reports it.
    struct tourney_place_info
    {
        wxString name;
        wxString line;
        int place = 0;
        double winnings = 0;
        bool ticketWon = false;
        double bountiesWon = 0;
        int addonCount = 0;
        double addonAmount = 0;
        int rebuyCount = 0;
        double rebuyAmount = 0;
    };

    // One seat of the current hand; the reported name is the display name of an
    // anonymous seat, the name otherwise.
    struct player_slot
    {
        bool anonymous = false;
        double stack = 0;
        wxString name;
        wxString displayName;
        const wxString& reported() const { return anonymous ? displayName : name; }
    };

    enum State
    {
        stateWaiting = 1,
        stateTable = 2,
        stateSeats = 3,
        statePreflop = 4,
        stateFlop = 5,
        stateTurn = 6,
        stateRiver = 7,
        stateSummary = 8,
        stateSumHeader = 9,
        stateSumDetails = 10,
        stateSumResults = 11,
    };

    WinamaxHandHistory();
    ~WinamaxHandHistory() override;

    bool nextLine(wxString line) override;
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    void reset() override;

    // Tournament number to the buy-in amount of its hands.
    static std::map<wxString, double> sm_buyinInHand;
    static std::recursive_mutex sm_buyinInHand_cs;

    // Splits a money line after the label into buy-in, fee and bounty texts (the bounty
    // left as it is when the line has none). Always true.
    bool extractBuyinRakeBounty(const wxString& line, wxString& buyin, wxString& fee, wxString& bounty,
                                wxString label);
    // The game name from a game text; Omaha games set the limit suffix.
    bool setGameType(const wxString& text, wxString& suffix);
    double pvtConvertCurrencyToDollars(const wxString& text);

    int state() const { return m_state; }
    const wxString& heroName() const { return m_heroName; }
    void setHeroName(const wxString& name) { m_heroName = name; }

private:
    // ---- Hand side ------------------------------------------------------------------------
    void processGameInfo(wxString line);
    void processTableInfo(wxString line);
    bool verifyLine(const wxString& line, bool report);
    void checkNextSection(const wxString& line);
    void endOfHand();

    void processPlayers(wxString line);
    bool processRebuys(wxString line);
    void processAnonymousMapping(const wxString& line);
    void addAnonymousMapping();
    void reportSeatedPlayers();
    void processPreflop(wxString line);
    void processFlop(wxString line);
    void processTurn(wxString line);
    void processRiver(wxString line);
    bool isActionLine(const wxString& line);
    void parseAction(wxString line, wxString& player, e_action& kind, double& amount, bool& allIn);
    Array<wxString> extractCards(const wxString& line);
    bool processUncalled(const wxString& line);
    void processSummary(wxString line);
    player_slot* getPlayerInfo(const wxString& name);
    int getIdxFromPlayer(const wxString& name);
    wxString playerAtSeat(int seat);
    unsigned long long streetFlags();

    // ---- Summary side ---------------------------------------------------------------------
    void processTnySumInfo(wxString& line);
    void processTnySumBuyin(wxString line);
    void processTnySumPlace(wxString line);
    void processBufferedTournamentSummaryPlaces();
    void reportTableType();
    void knockoutBounty();
    // A game text that names a game this parser can read, or "holdem" for one (a renamed
    // file) that names no game at all.
    wxString summaryGameText(const wxString& fromFileName);

    int m_state = stateWaiting;
    int m_heroRebuys = 0;
    int m_heroAddons = 0;
    double m_rebuyCost = 0;
    double m_addonCost = 0;
    wxDateTime m_tnyStart;
    wxString m_heroName;
    wxString m_summaryGame;
    wxString m_gameName;
    wxString m_category;
    wxString m_limitText;
    wxString m_tourneyNumber;
    double m_bigBlind = 0;
    double m_ante = 0;
    int m_summarySeats = 0;
    bool m_heroPlaying = true;
    bool m_antesPosted = false;
    int m_placesInHand = 0;
    bool m_doubleOrNothing = false;
    wxDateTime m_handDate;
    wxString m_handId;
    wxString m_headerLine;
    wxString m_handNumberText;
    bool m_anonymousTable = false;
    wxString m_flagLetters;
    wxString m_speed = "N";
    wxString m_buyinText;
    wxString m_feeText;
    int m_registered = 0;
    int m_seated = 0;
    Array<player_slot> m_slots;
    double m_slotBlind[10] = {};
    double m_slotAnte[10] = {};
    bool m_slotActedPreflop[10] = {};
    unsigned char m_slotUncalled[10] = {};
    bool m_slotSeated[10] = {};
    Array<wxString> m_deferredRebuys;
    Array<tourney_place_info> m_places;
    wxString m_currency;
    wxString m_monthDec = L" d\u00e9c ";
    bool m_capitalPosts = false;
    tourney_place_info m_firstEntry;
    int m_entryCounter = 0;
    double m_bountyValue = 0;
    std::map<wxString, double> m_deadBlinds;
    bool m_fastFold = false;
    // The seated players went out for this hand.
    bool m_playersReported = false;
};
