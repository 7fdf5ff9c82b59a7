#pragma once

#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

// The header test shared by the parser's recognition and its hand header: a line that
// starts "Bodog Hand #", "Bodog.com Hand #", "Bodog.eu Hand #", "Bovada Hand #" or
// "Ignition Hand #".
bool isHandHeader(const wxString& text);

// The parser of the Bovada and Ignition clients (and the older Bodog texts), in English,
// Spanish and Portuguese.
//
// The clients write no screen names: a player is the position held in the hand, the
// user's own seat is marked "[ME]". The parser keeps a seat table and gives every opponent
// an anonymous name that stays while the player keeps the seat; it writes these names as a
// "Player Info:" line into the hand text, and the stakes, buy-in and tournament kind taken
// from the file name as a "Table Info:" line, so that a stored hand parses the same without
// its file. Spanish and Portuguese lines are rebuilt as the English lines before they are
// read (BovadaTranslation.cpp); the hand text keeps the client's own words.
//
// One parser per file, driven by one thread.
class BovadaHandHistory : public HandHistory
{
public:
    static constexpr int SITE_ID = 2700;

    enum bovada_tourney_type_e
    {
        NONE = 0,
        STT = 1,
        MTT = 2,
        JACKPOT = 3
    };

    enum
    {
        SECTION_GAME_INFO = 1,
        SECTION_TABLE_INFO = 2,
        SECTION_PLAYERS = 3,
        SECTION_BLINDS = 4,
        SECTION_PREFLOP = 5,
        SECTION_FLOP = 6,
        SECTION_TURN = 7,
        SECTION_RIVER = 8,
        SECTION_SUMMARY = 9
    };

    enum
    {
        LANGUAGE_UNDETECTED = 0,
        LANGUAGE_ENGLISH = 1,
        LANGUAGE_SPANISH = 2,
        LANGUAGE_PORTUGUESE = 3
    };

    // The terms of the three clients' vocabulary, in table order.
    enum translation_category_e
    {
        TC_NONE,
        TC_ALL_IN,
        TC_ALL_IN_RAISE,
        TC_ANTE_CHIP,
        TC_BETS,
        TC_BETS_TIMEOUT,
        TC_BIG_BLIND_TITLE,
        TC_CALL,
        TC_CHECKS,
        TC_CARD_DEALT,
        TC_FOLDS,
        TC_FOLD_BLIND_DISCONNECTED,
        TC_FOLDS_TIMEOUT,
        TC_BIG_BLIND,
        TC_SMALL_BLIND,
        TC_POSTS_CHIP,
        TC_RAISES,
        TC_SMALL_BLIND_TITLE,
        TC_HIGH_CARD,
        TC_ONE_PAIR,
        TC_TWO_PAIR,
        TC_THREE_OF_A_KIND,
        TC_STRAIGHT,
        TC_FLUSH,
        TC_FULL_HOUSE,
        TC_FOUR_OF_A_KIND,
        TC_STRAIGHT_FLUSH,
        TC_ROYAL_FLUSH,
        TC_BOARD,
        TC_DEALER,
        TC_DOES_NOT_SHOW,
        TC_DRAW_FOR_DEALER,
        TC_ENTER_AUTO,
        TC_FOLDED_ON_THE,
        TC_HAND_RESULT,
        TC_HAND_RESULT_SIDE_POT,
        TC_HOLDEM,
        TC_LEAVE_AUTO,
        TC_LOSE,
        TC_ME,
        TC_MUCKED,
        TC_MUCKS,
        TC_NO_LIMIT,
        TC_PRIZE_CASH,
        TC_RANKING,
        TC_RE_JOIN,
        TC_RETURN_UNCALLED,
        TC_SEAT,
        TC_SEAT_SIT_DOWN,
        TC_SEAT_STAND,
        TC_SET_DEALER,
        TC_SHOWDOWN,
        TC_SIT_OUT,
        TC_STAND,
        TC_SUMMARY_SEAT,
        TC_TABLE_DEPOSIT,
        TC_TABLE_ENTER_USER,
        TC_TABLE_LEAVE_USER,
        TC_TOURNAMENT,
        TC_TOTAL_POT,
        TC_WITH,
        TC_COUNT
    };

    using TermTable = std::unordered_map<int, wxString>;

    struct bovada_player_t
    {
        bool hero = false;
        int seat = 0;
        double stack = 0.0;
        bool inHand = false;
        wxString name;
    };

    BovadaHandHistory();
    ~BovadaHandHistory() override;

    bool nextLine(wxString line) override;
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    void reset() override;

    // ---- Header, table and file name ------------------------------------------------------
    void processGameInfo(const wxString& line);
    void processTableInfo(const wxString& line);
    static void getGameInfoFromFilename(const wxString& fileName, wxString& stakes, wxString& buyin,
                                        bovada_tourney_type_e& kind);
    bool setLimitAndMaxSeats();
    void processButtonLine(const wxString& line);
    // The cards of the last bracketed list of the text.
    static Array<wxString> extractCards(const wxString& text);

    // ---- Seats and anonymous players ------------------------------------------------------
    wxString anonName(const bovada_player_t& player) const;
    void processPlayers(const wxString& line);
    int getPlayerSeat(const wxString& line) const;
    wxString getPlayerName(const wxString& line) const;
    void processAnonymousMapping(const wxString& line);
    void addAnonymousMapping();
    bool checkPlayerChanges(const wxString& line);
    int getMissingDealer() const;

    // ---- Blinds, actions and summary ------------------------------------------------------
    void processBlinds(const wxString& line);
    void processPreflop(const wxString& line);
    void processFlop(const wxString& line);
    void processTurn(const wxString& line);
    void processRiver(const wxString& line);
    void processSummary(const wxString& line);
    static bool isActionLine(const wxString& line);
    static bool isSummary(const wxString& line);
    void parseAction(const wxString& line, wxString& name, HandHistory::e_action& action, double& amount,
                     bool& allIn);
    void processPlayerFolded(const wxString& name);

    // ---- Languages and the line translation -------------------------------------------------
    void detectLanguage(const wxString& text);
    void generateEnTranslations();
    void generateEsTranslations();
    void generatePtTranslations();
    wxString translateLine(const wxString& line);
    void translateInitFuncs();
    wxString translateGameInfo(const wxString& line);
    wxString translateTableInfo(const wxString& line);
    wxString translatePlayers(const wxString& line);
    wxString translatePreflop(const wxString& line);
    wxString translateAction(const wxString& line);
    wxString translateSummary(const wxString& line);

    // The answer of a look-up that finds nothing: "No translation".
    static const wxString& noTranslation();

    // ---- State read by tests ----------------------------------------------------------------
    int getSection() const { return section; }
    int getLanguage() const { return language; }
    int getMaxSeats() const { return maxSeats; }
    const wxString& getLimitText() const { return limitText; }
    const wxString& getStakes() const { return stakes; }
    const wxString& getBuyin() const { return buyin; }
    const wxString& getGame() const { return game; }
    const wxString& getTournamentNumber() const { return tournamentNumber; }
    bovada_tourney_type_e getTourneyType() const { return tourneyType; }
    const std::vector<bovada_player_t>& getPlayers() const { return players; }
    const std::map<int, wxString>& getAnonNames() const { return anonNames; }
    const std::unordered_map<int, TermTable>& getTranslations() const { return translations; }
    double getBigBlind() const { return bigBlind; }
    double getSmallBlind() const { return smallBlind; }
    double getDeadMoney() const { return deadMoney; }
    int getVoluntaryCount() const { return voluntaryCount; }
    unsigned long long getHandFlags() const { return handFlags; }
    bool isZoneHand() const { return isZone; }

    // The rule slots, installed per language by translateInitFuncs.
    std::function<bool(const wxString&, int)> containsTermFunc;
    std::function<bool(const wxString&, int)> startsWithTermFunc;
    std::function<const wxString&(const wxString&)> handRankFunc;
    std::function<wxString(const wxString&)> playerNameFunc;
    std::function<const wxString&(int)> localTermFunc;
    std::function<const wxString&(int)> englishTermFunc;
    std::function<bool(const wxString&)> seatLineTestFunc;
    std::function<bool(const wxString&)> blindLineTestFunc;
    std::function<bool(const wxString&)> actionLineTestFunc;
    std::function<bool(const wxString&)> resultLineTestFunc;
    std::function<wxString(const wxString&, int)> formatActionFunc;
    std::function<wxString(const wxString&, int, const wxString&)> formatActionCardsFunc;
    std::function<wxString(const wxString&, int, const wxString&)> formatActionAmountFunc;
    std::function<wxString(const wxString&, int, const wxString&, const wxString&)> formatActionToFunc;
    std::function<wxString(const wxString&)> seatNumberFunc;
    std::function<wxString(const wxString&)> summarySeatNumberFunc;
    std::function<wxString(const wxString&)> seatChipsFunc;
    std::function<wxString(const wxString&)> seatNameFunc;
    std::function<wxString(const wxString&)> lastWordFunc;
    std::function<void(const wxString&, wxString&, wxString&, wxString&, wxString&)> tournamentHeaderFunc;
    std::function<void(const wxString&, wxString&, wxString&, wxString&, wxString&, wxString&, wxString&)>
        cashHeaderFunc;
    std::function<wxString(const wxString&)> actorNameFunc;
    std::function<const wxString&(const wxString&)> limitToEnglishFunc;
    std::function<const wxString&(const wxString&)> gameToEnglishFunc;
    std::function<wxString(const wxString&)> totalPotFunc;
    std::function<const wxString&(const wxString&)> findLimitFunc;
    std::function<const wxString&(const wxString&)> findGameFunc;

private:
    void blankPlayers();

    int section = SECTION_GAME_INFO;
    int language = LANGUAGE_UNDETECTED;
    int maxSeats = 0;
    double potTotal = 0.0;
    double rake = 0.0;
    double bigBlind = 0.0;
    double smallBlind = 0.0;
    double deadMoney = 0.0;
    unsigned long long handFlags = 0;
    wxDateTime handTime;
    wxString game;
    wxString gameKind;
    wxString limitText;
    wxString stakes;
    wxString buyin;
    wxString levelText;
    wxString limit;
    wxString gameSuffix;
    wxString tournamentNumber;
    wxString previousLine;
    wxString handNumber;
    bool isTournament = false;
    bool isZone = false;
    bool fileInfoRead = false;
    // Whether the last hand set its own treat-as choice ("Seats:" known); kept across hands.
    bool treatAsOverridden = true;
    bool mappingRead = false;
    bool secondRetry = false;
    bool thirdRetry = false;
    bool flopSeen = false;
    int seatLineCount = 0;
    int actionCount = 0;
    int voluntaryCount = 0;
    double collectedTotal = 0.0;
    wxString headerLine;
    wxString dealerName;
    bovada_tourney_type_e tourneyType = NONE;
    std::vector<bovada_player_t> players;
    std::map<wxString, int> slotByName;
    std::map<wxString, Array<wxString>> dealtCards;
    std::map<int, wxString> anonNames;
    std::vector<int> seatsToForget;
    std::unordered_map<int, TermTable> translations;
};
