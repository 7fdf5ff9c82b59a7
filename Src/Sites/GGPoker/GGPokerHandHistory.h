#pragma once

#include <map>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

// The reader of GGPoker hand histories and tournament summaries.
//
// A feeder hands it one line at a time; the parser keeps its section and everything it
// learnt of the current hand or summary in the members below and reports through the
// parse events of HandHistory. Sections: 1 waits for a hand or summary header, 2 the
// table line, 3 the seats and posts, 4 to 7 the betting streets, 8 the summary of a hand,
// 10 the details and 11 the results of a tournament summary.
//
// The same class reads ClubGG hands when built with site id 3210; the one ClubGG rule
// inside it refuses hands dealt twice.
//
// One thread feeds a parser at a time; the rake table is built once for the process and
// only read afterwards.
class GGPokerHandHistory : public HandHistory
{
public:
    static constexpr int SITE_ID = 3200;
    static constexpr int CLUBGG_SITE_ID = 3210;

    enum
    {
        stateGameInfo = 1,
        stateTableInfo = 2,
        statePlayers = 3,
        statePreflop = 4,
        stateFlop = 5,
        stateTurn = 6,
        stateRiver = 7,
        stateSummary = 8,
        stateTnySumBuyin = 10,
        stateTnySumPlace = 11
    };

    // One row of the rake table.
    struct rake_info
    {
        wxString tableKey;
        wxString game;
        double smallBlind = 0;
        double bigBlind = 0;
        double percentage = 0;
        double cap = 0;
        wxDateTime validFrom;
    };

    // One player's finishing result of a tournament, held until it is reported.
    struct tourney_place_info
    {
        wxString name;
        // The hand-summary or rebuy line that reported it; empty for summary result lines.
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

    // The most room the " players" line of a summary reserves for its results up front;
    // more results make the list grow as they arrive.
    static constexpr int MAX_PLACES_RESERVED = 10000;

    GGPokerHandHistory();
    GGPokerHandHistory(int siteId, const wxString& siteName, const wxString& siteDisplayName);
    ~GGPokerHandHistory() override;

    bool nextLine(wxString line) override;
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    void reset() override;
    // Lets a derived site rewrite or refuse a header line: the line unchanged, with the
    // flag set when the lower-cased line contains "poker hand".
    virtual wxString parseHeaderLine(const wxString& line, bool& isHeader);

    // ---- The rake table ------------------------------------------------------------------
    // The whole table in its fixed order (a fresh copy).
    static Array<rake_info> ggPokerRakes();
    // The rake of the current hand from the table; may set jackpotTotal.
    double calculateGGPokerRake();
    // Whether a row of exactly that game text has those blinds.
    bool isValidGGPokerBlinds(wxString& game, double smallBlind, double bigBlind);
    // The stake check at the big-blind post of a cash hand.
    void checkLimitAfterBb();
    // Rewrites the big blind written in the limit text and sends the limit again.
    void forceUsingBlinds(double stakeBigBlind, double postedBigBlind);

    // ---- Pieces tests read -----------------------------------------------------------------
    int getParseState() const { return parseState; }
    const wxString& getLimitText() const { return limitText; }
    const wxString& getGameName() const { return gameName; }
    const wxString& getGameKind() const { return gameKind; }
    const wxString& getTournamentFlags() const { return tournamentFlags; }
    const wxString& getBuyinText() const { return buyinText; }
    const wxString& getFeeText() const { return feeText; }
    double getBountyAmount() const { return bountyAmount; }
    double getStakeSmallBlind() const { return stakeSmallBlind; }
    double getStakeBigBlind() const { return stakeBigBlind; }
    const wxDateTime& getHandTime() const { return handTime; }
    int getHeroPlace() const { return heroPlace; }
    int getBufferedPlaceCount() const { return bufferedPlaces.getCount(); }
    size_t getBufferedPlaceCapacity() const;
    double getSmallBlindPosted() const { return smallBlindPosted; }

    // Sets the hand state the rake and stake checks read (tests drive them directly).
    void setRakeState(const wxString& table, const wxString& game, const wxDateTime& when, double bigBlind,
                      double pot, int preflopRaises, bool flop, const wxString& tournament);
    void setStakeState(const wxString& game, const wxString& limit, double stakeSmall, double stakeBig,
                       double postedSmall, double postedBig);
    double getJackpotTotal() const { return jackpotTotal; }

protected:
    // ---- Line dispatch and shared readers ----------------------------------------------------
    bool processRebuys(const wxString& line);
    wxString fixCurrency(const wxString& line);
    bool verifyLine(const wxString& line, bool strict);

    // ---- Header and table line ------------------------------------------------------------
    void processGameInfo(wxString line);
    void processTableInfo(const wxString& line);
    bool getGameType(const wxString& gameText, wxString& suffix);
    bool tourneyHeader(const wxString& line);
    void setBuyinFee(const wxString& text, const wxString& separator);
    bool isRealMoney(const wxString& stakes);
    wxDateTime parseDateTime(const wxString& text);
    void setTableTypeInfo();
    bool testBuyinRake(double buyin, double fee);
    void resetHand(const wxString& number);

    // ---- Seats and posts ------------------------------------------------------------------
    void processPlayers(const wxString& line);
    void processPost(const wxString& line, const wxString& received);
    void processSeat(const wxString& line);
    void addStraddle(const wxString& player, double amount, bool allIn);
    void checkBetsDontExceedChips();

    // ---- Streets ---------------------------------------------------------------------------
    void processPreflop(const wxString& line);
    void processFlop(const wxString& line);
    void processTurn(const wxString& line);
    void processRiver(const wxString& line);
    bool isActionLine(const wxString& line);
    void parseAction(const wxString& line, wxString& player, e_action& kind, double& amount, bool& allIn);
    // One action line read whole, for the street handlers.
    struct action_line
    {
        wxString player;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
    };
    action_line readAction(const wxString& line)
    {
        action_line action;
        parseAction(line, action.player, action.kind, action.amount, action.allIn);
        return action;
    }
    Array<wxString> extractCards(const wxString& line);
    bool showCards(const wxString& line, const wxString& player, bool mucked);
    int boardIndex(const wxString& line);
    void processAbsentFlop(const wxString& line);
    void checkNextSection(const wxString& line);
    bool processUncalled(const wxString& line);

    // ---- Hand summary -----------------------------------------------------------------------
    void processSummary(const wxString& line);
    void processSummarySeat(wxString line);
    void processPotLine(const wxString& line);
    void processTournamentFinish(const wxString& line);
    void appendPlace(const wxString& name, const wxString& placeText, const wxString& winningsText,
                     const wxString& line);
    wxString getDelimitedTokens(const wxString& text, const wxString& key, wxChar delimiter);
    void endHand();

    // ---- Tournament summaries -------------------------------------------------------------
    void processTnySumInfo(wxString line, bool flag);
    void processTnySumBuyin(const wxString& line);
    bool extractBuyinRakeCurr(const wxString& line, wxString& buyin, wxString& fee, wxString& currency,
                              wxString label);
    void processTnySumPlace(const wxString& line);
    bool summarySuffix(const wxString& line);
    void processBufferedTournamentSummaryPlaces();
    void flushBufferedTournamentSummaryPlaces();
    void fixBuyinCurrency(const wxString& amount, bool summary);
    void addTournamentFlag(const char* letter);

    // ---- State -------------------------------------------------------------------------------
    int parseState = stateGameInfo;

    wxString euroSign;
    wxString rupeeSign;
    wxString yuanSign;
    wxString playMoneyMark;
    // Hands dated from this instant are written in local time, earlier ones in UTC.
    wxDateTime localTimeFrom;
    // Rebuys of tournaments from this instant are priced with the fee.
    wxDateTime feeFrom;

    wxString previousLine;
    wxString handNumber;
    wxString endedHandNumber;
    wxString headerText;
    wxDateTime handTime;
    unsigned long long handFlags = 0;
    wxString gameName;
    wxString gameKind;
    wxString limitText;
    wxString tournamentNumber;
    wxString tableName;
    int maxSeats = 0;
    double capAmount = 0;
    double stakeBigBlind = 0;
    double stakeSmallBlind = 0;
    wxString buyinText;
    wxString feeText;
    double bountyAmount = 0;
    bool heroPlayed = true;
    bool rupeeHand = false;
    bool fastFold = false;
    bool stealthTable = false;
    bool dollarIsEuro = false;
    wxString tournamentFlags;
    int tnyPlayerCount = 0;
    Array<wxString> seatNames;
    int playerCount = 0;
    bool betsExceededChips = false;
    double potTotal = 0;
    double rakeTotal = 0;
    double jackpotTotal = 0;
    struct winner_info
    {
        wxString name;
        double amount = 0;
    };
    Array<winner_info> bufferedWinners;
    bool winnersEmitted = false;
    Array<tourney_place_info> bufferedPlaces;
    int heroPlace = -1;

    int blindPostCount = 0;
    double bigBlindPosted = 0;
    double smallBlindPosted = 0;
    bool seatNameHasColon = false;
    bool seatNameHasBracket = false;
    wxString anteText;
    bool postAllIn = false;
    bool postEqualsStack = false;
    bool straddleSeen = false;
    wxString smallBlindPlayer;
    wxString bigBlindPlayer;
    wxString deadBlindPlayer;
    int deadBlindCount = 0;
    std::map<wxString, bool> deadBlindPosted;
    std::map<wxString, double> committedByPlayer;
    std::map<wxString, double> stackByPlayer;
    std::map<wxString, int> straddleCountByPlayer;
    std::map<wxString, double> straddleByPlayer;
    Array<wxString> straddlers;
    std::map<wxString, double> cashoutByPlayer;
    std::map<wxString, double> cashoutRiskByPlayer;
    bool deadBlindAllIn = false;
    Array<wxString> allInStraddlers;
    int preflopRaiseCount = 0;
    int preflopCallCount = 0;
    bool flopSeen = false;
    bool multipleShowdowns = false;
    int summarySeatCount = 0;
    wxString tnySumDateText;
    wxString tnySumPlaceText;
    double tnySumPrizePool = 0;
    double tnySumPrizeTotal = 0;
    double tnySumBuyin = 0;
    double tnySumFee = 0;
    bool spinAndGold = false;
};
