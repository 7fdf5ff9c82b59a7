#pragma once

#include <map>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

// The hand-history text that the EliteHud tool writes for the app-based poker clubs: one
// layout for every club, hands ("PokerMaster Hand #...", or the club's own name before
// " Hand") and tournament summaries in the same files. Hold'em and Omaha (high, hi/lo),
// cash games (play money, capped games, straddles, hands run on several boards) and
// tournaments with their finishing lines, re-buys and summaries.
//
// Each club has a parser class of its own that only fixes the site identity; the files
// headed "PokerMaster Hand" are shared out among the clubs by the club code in the table
// name of their first hand (the "pm_to_real" object of site 2900 in "Sites.json"), unknown
// codes going to PokerMaster.
//
// One object is driven by one feeder on one thread.
class EliteHudHandHistory : public virtual HandHistory
{
public:
    static constexpr int POKERMASTER_SITE_ID = 2900;

    enum LineState
    {
        StateHeader = 1,
        StateTable,
        StateSeats,
        StatePreflop,
        StateFlop,
        StateTurn,
        StateRiver,
        StateSummary,
        StateTnySumBuyin,
        StateTnySumPlaces
    };

    struct RitWinEntry
    {
        wxString player;
        std::vector<double> boardWins;
    };

    // A tournament place waiting to be reported.
    struct BufferedPlace
    {
        wxString player;
        wxString line;
        int place = 0;
        double winnings = 0;
        bool satellite = false;
        int rebuyCount = 0;
        double rebuyAmount = 0;
        bool completeList = false;
    };

    EliteHudHandHistory(int siteId, const wxString& parserSiteName, const wxString& parserDisplayName);
    ~EliteHudHandHistory() override;

    bool nextLine(wxString line) override;
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    void reset() override;

    virtual void postStraddle(const wxString& player, double amount);
    virtual void postBlindSmall(const wxString& player, double amount);
    virtual void postBlindBig(const wxString& player, double amount);

    // Whether the first hand of a "PokerMaster Hand" text belongs to this parser's club.
    bool detectEliteHudSite(const wxString& text) const;

    // The club codes of the site data file, lower-case keys only ever match.
    static const std::map<wxString, wxString>& clubCodes();
    // Replaces the club codes (before the first recognition; the program never calls it).
    static void setClubCodes(const std::map<wxString, wxString>& codes);

    int state() const { return m_state; }
    const wxString& headerWord() const { return m_headerWord; }
    const wxString& tourneyFlags() const { return m_tourneyFlags; }
    bool bracketNames() const { return m_bracketNames; }
    bool multiBoard() const { return m_multiBoard; }
    int maxSeats() const { return m_maxSeats; }
    const wxString& limitText() const { return m_limitText; }
    const wxString& buyinText() const { return m_buyinText; }
    const wxString& feeText() const { return m_feeText; }
    const std::vector<BufferedPlace>& bufferedPlaces() const { return m_bufferedPlaces; }
    int currentPlaceIndex() const { return m_currentPlaceIndex; }
    // The name read from the seat line of the seat (1 to 10) in the current hand.
    wxString playerAtSeat(int seat) const;
    // The table type that the player count, buy-in and flags give (tests call it too).
    void setTableTypeInfo();
    void setTournamentState(int players, const wxString& buyin, const wxString& fee, const wxString& flags);

private:
    wxString handKey() const;
    wxString relayKey() const;
    bool verifyLine(const wxString& line, bool strict);
    void processGameInfo(const wxString& line);
    void processTableInfo(const wxString& line);
    void processPlayers(const wxString& line);
    bool getGameType(const wxString& game, wxString& suffix);

    void processPreflop(const wxString& line);
    void processStreet(const wxString& line, int street);
    void processSummary(const wxString& line);
    void checkNextSection(const wxString& line);
    int getBoardIndex(const wxString& line);
    bool isActionLine(const wxString& line);
    void parseAction(const wxString& line, wxString& player, e_action& kind, double& amount, bool& allIn);
    Array<wxString> extractCards(const wxString& line) const;
    bool showCards(const wxString& line, const wxString& player, bool mucked);
    bool processUncalled(const wxString& line);
    void setRitWins(const wxString& player, const wxString& line);
    void submitRitWins();
    void bufferPlace(const wxString& player, const wxString& line, const wxString& place, double amount);

    bool processRebuys(const wxString& line);
    bool tourneyHeader(const wxString& line) const;
    void processTnySumInfo(const wxString& line, bool flag);
    void processTnySumBuyin(const wxString& line);
    void processTnySumBuyinTail(const wxString& line);
    void processPrizePool(const wxString& line);
    void processTnySumPlace(const wxString& line);
    bool summarySuffix(const wxString& line);
    void processBufferedTournamentSummaryPlaces();
    void flushBufferedTournamentSummaryPlaces();
    void setBuyinFee(const wxString& text, const wxString& separator);
    bool extractBuyinRakeCurr(const wxString& line, wxString& buyin, wxString& rake);
    void fixBuyinCurrency(const wxString& amount);
    bool testBuyinRake(double buyin, double rake) const;
    void addFlag(const char* flag);

    int m_state = StateHeader;
    wxString m_headerWord;
    wxDateTime m_handDate;
    wxString m_gameName;
    wxString m_gameClass;
    wxString m_limitText;
    wxString m_tourneyNumber;
    int m_maxSeats = 0;
    double m_capAmount = 0;
    double m_totalPot = 0;
    double m_rakeAmount = 0;
    int m_blindPostCount = 0;
    wxString m_smallBlindPlayer;
    wxString m_bigBlindPlayer;
    double m_smallBlindAmount = 0;
    double m_bigBlindAmount = 0;
    wxString m_anteText;
    int m_seatedCount = 0;
    int m_seatSummaryCount = 0;
    int m_placeCount = 0;
    int m_currentPlaceIndex = -1;
    wxString m_tourneyFlags;
    bool m_bracketNames = false;
    wxString m_previousLine;
    wxString m_handNumberText;
    wxString m_failedHandNumber;
    std::vector<RitWinEntry> m_ritWins;
    bool m_multiBoard = false;
    wxString m_buyinText;
    wxString m_feeText;
    int m_tnyPlayerCount = 0;
    std::vector<BufferedPlace> m_bufferedPlaces;
    wxString m_euroSymbol;
    wxString m_yuanSymbol;
    double m_bountyAmount = 0;
    double m_prizePool = 0;
    double m_prizePoolLeft = 0;
    double m_targetBuyin = 0;
    double m_targetFee = 0;
    wxString m_tnyStartText;
};
