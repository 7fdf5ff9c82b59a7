#pragma once

#include <map>
#include <mutex>


#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

// The reader of partypoker text hand histories.
//
// The feeder hands it one line at a time; the parser keeps the section of the text it is
// in and what it learnt of the current hand in the members below and reports through the
// parse events of HandHistory. Sections: 1 between hands, 2 table lines, 3 seats and
// posts, 4 to 7 the streets, 8 the summary, 9 and 11 the tournament summaries.
//
// Two header layouts: the game line ("... Hold'em - <date>", amounts in "[" "]") and the
// game-table line ("<stakes> ... Game Table ... - <date>", amounts in "(" ")"). A hand
// whose seats are settled only by later lines (anonymous players, players met in the
// actions without a seat line) is read a second time through a forced retry; what the first
// reading learnt is kept for the second.
//
// One thread drives a parser at a time. The shoot-out prize cache is shared by every
// parser of the process and guarded by sm_cs.
class PartyHandHistory : public HandHistory
{
public:
    static constexpr int SITE_ID = 200;

    enum
    {
        sectionGameInfo = 1,
        sectionTableInfo = 2,
        sectionPlayers = 3,
        sectionPreflop = 4,
        sectionFlop = 5,
        sectionTurn = 6,
        sectionRiver = 7,
        sectionSummary = 8,
        sectionTnySumInfo = 9,
        sectionTnySumPlace = 11
    };

    // One seat of the table.
    struct PlayerInfo
    {
        wxString name;
        wxString seatLine;
        bool allIn = false;
        double stack = 0;
        int actionCount = 0;
        double invested = 0;
        bool folded = false;
        Array<wxString> holeCards;
    };

    // One table prize of a shoot-out tournament, kept until the player's result arrives.
    struct ShootoutEntry
    {
        wxString name;
        double prize = 0;
        wxString tournamentNumber;
        wxString handNumber;
    };

    // The most table prizes the shoot-out cache keeps.
    static constexpr int SHOOTOUT_CACHE_SIZE = 100;

    PartyHandHistory();
    ~PartyHandHistory() override;

    bool nextLine(wxString line) override;
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    void reset() override;

    // ---- Amount texts -------------------------------------------------------------------
    // An amount as the site writes it made one shape: currency mark in front, "." as the
    // decimal point, no thousands separator ("1.5K" gives "1500", "10 $" gives "$10",
    // "12,50" gives "12.50", "1.500" gives "1,500").
    wxString fixMoney(const wxString& text) const;
    // The amount in the hand's units: fixMoney, then the currency reader.
    double amountValue(const wxString& text) const;
    // The text with the unit letter "K" or "M" written out in zeros; empty for other units.
    static wxString convertUnit(const wxString& text, const wxString& unit);

    // ---- Shoot-out prize cache ----------------------------------------------------------
    // Records a table prize once per player, tournament and hand; returns the prize
    // already recorded for them (0 when a new entry was made).
    double shootoutCacheRegister(const wxString& name, const wxString& prize, const wxString& tournament,
                                 const wxString& hand);
    // With a hand number: that hand's prize of the player. Without: the sum of the player's
    // prizes in the tournament, removed from the cache when `remove` is set.
    double shootoutCachePrize(const wxString& name, const wxString& tournament, const wxString& hand,
                              bool remove);
    // Reports the cached prizes of the current tournament as places (newest first) and
    // removes them; entries of other tournaments stay for their own results.
    void shootoutCacheFlush();
    // Tests: the cache as it stands (oldest first) and emptying it.
    static Array<ShootoutEntry> shootoutCacheEntries();
    static void shootoutCacheClear();

    // ---- Tournament results -------------------------------------------------------------
    // "first" / "1st" ... "tenth" / "10th" give 1 to 10; other texts are read as a number
    // (0 when they are none).
    static int tnyGetPlace(const wxString& text);
    // The bounty of a hero sit-and-go as a multiple of the buy-in, by prize-to-buy-in ratio.
    static const double sm_sngHeroTableBounty[8];
    static const double sm_sngHeroPrizeRatio[8];
    // The title of the named $100 hero sit-and-go, whose buy-in the table line does not say.
    static const wchar_t* const sm_namedHeroTitle;

    // ---- Cards --------------------------------------------------------------------------
    // The cards of the last bracketed group of the line; empty unless every card has two
    // characters.
    static Array<wxString> extractCards(const wxString& line);

    // ---- Pieces tests read ----------------------------------------------------------------
    int getSection() const { return section; }
    const wxString& getLimitText() const { return limitText; }
    const wxString& getGameName() const { return gameName; }
    const wxString& getGameKind() const { return gameKind; }
    const wxString& getTableName() const { return tableName; }
    const wxString& getTournamentNumber() const { return tournamentNumber; }
    const wxString& getCurrencyMark() const { return currencyMark; }
    const wxDateTime& getHandTime() const { return handTime; }
    double getSmallBlind() const { return smallBlind; }
    double getBigBlind() const { return bigBlind; }
    double getBuyinAmount() const { return buyinAmount; }
    int getTableSeats() const { return tableSeats; }
    int getTournamentKind() const { return tournamentKind; }
    bool isFromMailFile() const { return fromMailFile; }
    double getPotTotal() const { return potTotal; }
    double getRakeTotal() const { return rakeTotal; }
    double getSidePotTotal() const { return sidePotTotal; }
    double getJackpotTotal() const { return jackpotTotal; }
    int getWinnerCount() const { return winnerCount; }
    int getSeatedCount() const { return playerCount; }
    const std::map<wxString, double>& getCashoutAmounts() const { return cashoutAmounts; }

    // Test access to the hand state the summary rules read.
    void setCurrentTournament(const wxString& number) { tournamentNumber = number; }
    void setQuestionMarkSymbol(const wxString& mark) { questionMarkSymbol = mark; }
    void setTableName(const wxString& name) { tableName = name; }
    void setBuyin(double amount) { buyinAmount = amount; }
    void setTournamentKind(int kind) { tournamentKind = kind; }
    void setHeroName(const wxString& name) { heroName = name; }
    void setSeat(int seat, const wxString& name, double stack, double invested, bool folded);
    void setPotState(double pot, double rake, double sidePots, double winnings, int winners);
    void setCashout(const wxString& name, double amount) { cashoutAmounts[name] = amount; }
    void setCashoutPremium(double percent) { cashoutPremiumPercent = percent; }
    void setBoard(const Array<wxString>& cards, const wxString& game);

    // The summary and results rules, reachable for tests.
    void processSummary(wxString& line);
    void processFinishLine(const wxString& line, const wxString& who);
    void processTnySumPlace(const wxString& line, double prizeOverride);
    void flushPlaces();
    void setSngHeroBounty(const wxString& text);
    void onCashoutPlayerWinner();
    void onSidePotPlayerWinner(const wxString& name, double amount);
    void onCashoutPlayerSidePotWinner(const wxString& name);
    double correctSidePotWinIfUncalledBetOccuredForSidePotPlayers(const PlayerInfo& player, double amount,
                                                                   double smallestAllIn) const;

protected:
    static std::recursive_mutex sm_cs;
    static Array<ShootoutEntry> sm_shootoutCache;

    // ---- Line dispatch and header ----------------------------------------------------------
    void endOfBlock();
    void processHandHistoryLineInfo(const wxString& line);
    bool verifyLine(const wxString& line);
    void checkNextSection(wxString& line);
    void processGameInfo(wxString& line);
    void processGameLine(wxString& line);
    void processTableLine(wxString& line);
    bool processDateTime(wxString& line, wxString& dateText);
    static wxString fixTimeZones(const wxString& text);
    bool processGameInfoCashStakes(wxString& line);
    bool processGameInfoTourneyStakes(wxString& line);
    void processTableInfo(wxString& line);
    void flushWaitingSummary();
    void forceRetry(bool count);
    void clearModes();

    // ---- Seats and blinds -------------------------------------------------------------------
    bool processPlayers(wxString line);
    bool processSeatLine(wxString line);
    bool processPost(wxString line);
    void startActions(const wxString& line);
    bool playerValid(const wxString& name, bool asError);
    bool playerInHand(const wxString& name) const;
    int playerIndex(const wxString& name) const;
    wxString startsWithPlayer(const wxString& text) const;
    int patchUnknownSeat(const wxString& name);
    void onBigBlindPosted(const wxString& name, double amount);
    void postBB(const wxString& name, double amount);
    void setAnon();
    bool hasAnonymousPlayers() const;
    bool hasUnresolvedAnonymousPlayers() const;
    bool hasNonAnonymousNonHeroPlayers() const;
    bool inferBlinds();
    void countAction(int slot, double amount);

    // ---- Actions and streets ----------------------------------------------------------------
    void processPreflop(wxString& line);
    void processFlop(wxString& line);
    void processTurn(wxString& line);
    void processRiver(wxString& line);
    void processBoardStreet(wxString& line, int street);
    bool parseAction(const wxString& line, wxString& name, e_action& kind, double& amount, bool& allIn);

    // ---- Summary and results ------------------------------------------------------------------
    void processSummaryTableLayout(wxString& line, bool cashedOut);
    void processSummaryGameLayout(wxString& line);
    void processCollected(const wxString& line, bool cashedOut);
    void processPotLine(const wxString& line);
    void processWinnerLine(const wxString& line, const wxString& who, const wxString& rest);
    void endAtNextHeader(wxString& line);
    void processCashoutPayout(const wxString& line);
    void processTnySumInfo(const wxString& line);
    void processProgressiveBounty(const wxString& line);
    void processTnyDefaultWinners(const wxString& who, double amount);
    double heroBountyFor(double prize, double buyin);
    bool allInByAmounts(const PlayerInfo& player) const;

    // Section and layout.
    int section = sectionGameInfo;
    bool tableLineLayout = false;
    wxString amountOpen;
    wxString amountClose;
    bool joinNextLine = false;
    wxString previousLine;
    bool fromMailFile = false;
    bool firstPass = false;
    // The hand-number line was the last line read: the next one is the hand's header.
    bool awaitingHeader = false;

    // Hand identity, game and limits.
    wxString handNumber;
    wxString previousHandNumber;
    wxDateTime handTime;
    wxString gameName;
    wxString gameKind;
    wxString limitText;
    double smallBlind = 0;
    double bigBlind = 0;
    double buyinAmount = 0;
    wxString currencyMark = "$";
    wxString euroSymbol;
    wxString tableName;
    wxString tournamentNumber;
    int tournamentKind = 0;
    bool blindsMissing = false;
    bool fastFoldTable = false;

    // Players.
    Array<PlayerInfo> players;
    int playerCount = 0;
    int tableSize = 10;
    int tableSeats = 0;
    int buttonSeat = 0;
    int bigBlindSeat = -1;
    int smallBlindSeat = -1;
    bool noBigBlind = false;
    bool noSmallBlind = false;
    bool bigBlindPosted = false;
    wxString lastBigBlindPoster;
    wxString lastSmallBlindPoster;
    int blindPostCount = 0;
    wxString heroName;
    wxString firstActor;
    wxString lastPreflopActor;
    int lastActorSeat = 0;
    int actionSeat = -1;
    bool bigBlindActsFirst = false;
    int preflopActionCount = 0;
    int streetBetCount = 0;
    bool hasNumberedAnonymous = false;
    int anonymousCount = 0;
    std::map<wxString, int> seatByName;
    wxString questionMarkSymbol;
    bool rejoinGuard = false;
    // The seat given to a player of seatByName on this reading (0: none).
    int seatedAgain = 0;

    // Held text and its modes.
    bool zeroStakesPending = false;
    wxString zeroStakesHeld;
    wxString zeroStakesTableLine;
    double zeroStakesSmallBlind = 0;
    double zeroStakesBigBlind = 0;
    bool reorderPending = false;
    bool seatCheckPending = false;
    int seatsRemoved = 0;
    wxString heldText;

    // Summary and results.
    int winnerCount = 0;
    double potTotal = 0;
    double rakeTotal = 0;
    double jackpotTotal = 0;
    bool runItTwice = false;
    int boardNumber = -1;
    Array<wxString> boardCards;
    Array<wxString> balanceLinesSeen;
    bool sidePotWinSeen = false;
    bool mainPotWinSeen = false;
    double cashoutPremiumPercent = 0;
    double sidePotAmount = 0;
    double sidePotTotal = 0;
    std::map<wxString, double> cashoutAmounts;
    double winningsTotal = 0;
    bool cashoutOffered = false;
    bool cashoutSeen = false;
    bool unseenSeatPlayers = false;
    int riverCount = 0;
    bool firstActionPending = true;
    bool firstActorAnonymous = false;
    std::map<wxString, wxString> heroBountyState;

    // Tournament summaries.
    wxString playedOnText;
    wxString summaryTable;
    wxString summaryBuyin;
    wxString summaryFee;
    wxString buyinText;
    Array<wxString> placeNames;
    Array<int> placeNumbers;
    Array<double> placeWinnings;
    bool heroPlacePending = false;
    int heroPlace = 0;
    std::map<wxString, int> summaryKeys;
};
