#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "HandHistory/Evaluation/Hand.h"
#include "HandHistory/Builder/HandFlags.h"
#include "HandHistory/Input/HandHistory.h"

class SiteInterface;
class wxJSONValue;

// One pot of a hand as the equity calculator builds it; the hand record keeps the pots
// of an all-in hand, main pot first.
struct side_pot
{
    double amount = 0;           // chips in the pot
    double share = 0;            // each taking-part player's stake in it
    double seat_amounts[10] = {}; // indexed by position in the hand's players
    int32_t player_mask = 0;     // bit i: the player at index i of players takes part
    int32_t allin_mask = 0;      // bit i: that player's stake equals share exactly
    int32_t street = 0;          // 0 preflop .. 3 river: the street on which the pot closed
};

// The table name entity-escaped for the normalised hand text ("&", quotes, "<", ">";
// "%" stays as it is). Defined with the text writer.
wxString escapeXml(const wxString& text);

// The hand record builder.
//
// One builder listens to one parser (listenTo) and turns its parse events into the
// record of one hand (hand) or of one tournament summary (summary). After every parse
// step the caller asks hasError / hasWarning, then isHandComplete; a complete hand is
// taken with copyHandInfo (or read in place before the next step), a complete summary
// with accessTourneySummaryInfo or copyTourneySummaryInfo.
//
// Records are value types whose lists are shared Arrays: copying a record copies the
// list handles, so the copy and the source see the same elements until detachArrays
// gives the copy lists of its own (copyHandInfo does both).
//
// Errors of a hand travel through the parser: the handler that finds one sets failed
// and reports the text on the parser's onError, which comes back to this builder's
// onError; that stores it and resets the parser so the rest of the hand is skipped.
// While failed is set the building handlers do nothing until the next reset.
//
// A builder and its parser are driven by one thread at a time; the parser delivers its
// events synchronously on that thread.
//
// The handlers are split over several files by theme: the record and lifecycle here
// (HandHistoryDatabase.cpp), hand start and forced bets (HandHistoryDatabaseStart.cpp),
// tournament summaries (HandHistoryDatabaseTourney.cpp), the normalised hand text
// (HandHistoryDatabaseText.cpp), and betting, cards, hand end, checks, equities and the
// Open Hand History export in their own files.
class HandHistoryDatabase
{
public:
    // ---- The records ------------------------------------------------------------------

    // The five cards of one board; an empty text is a card not dealt.
    struct board_cards
    {
        wxString flop1, flop2, flop3, turn, river;
    };

    // The made hand on one further board, set at hand end.
    struct board_result
    {
        wxString text;
        int32_t rank = 0;
    };

    // One winner of one board of a hand run more than once.
    struct board_win
    {
        int32_t board = 0; // the board number
        wxString player;
        double amount = 0; // won on that board
    };

    // A special bounty reported with the hand.
    struct bounty_entry
    {
        wxString player;
        wxString text; // the bounty's description as the parser gives it
        uint64_t reserved = 0;
        double amount = 0;
    };

    // A rebuy or add-on reported by a tournament summary.
    struct rebuy_entry
    {
        wxString player;
        int32_t kind = 0; // 0 rebuy, 2 rebuy reported with the rebuy event's flag, 1 add-on
        double amount = 0; // total paid
        int32_t chips = 0; // chips received
        int32_t count = 0;
    };

    // The made hand of a player on one board.
    struct final_hand_info
    {
        wxString text; // as shown in the normalised text
        int32_t code = 0;
        Hand::analysis analysis;
        int32_t rank = 0; // lower is better; 0 = not evaluated
    };

    // One entry of a hand-level action list: forced bets and dealt cards ("Post SB",
    // "Post BB", "Post Dead", "Post Ante", "Straddle", "Dealt Cards"), betting actions,
    // and shows, mucks and payouts ("Shows Cards", "Mucks Cards", "Payout", "PayoutFee").
    struct round_action
    {
        wxString player;
        wxString action;
        double amount = 0;
        bool is_allin = false;
        Array<wxString> cards;
    };

    // One action of one player on one street with the situation he faced and what the
    // action opened or used. A new record is all zero except leader_seat, -1 (the value
    // that also marks a placeholder record).
    struct round_info
    {
        double pot_before = 0;
        double to_call = 0;
        double facing_bet = 0;
        bool facing_raise = false;
        bool facing_raise_called = false;
        bool squeeze_chance = false;
        bool facing_2bet = false;
        bool facing_3bet = false;
        bool facing_4bet = false;
        bool facing_5bet = false;
        bool facing_cbet = false;
        bool facing_squeeze = false;
        bool allin_decision = false;
        bool facing_allin_bet = false;
        bool after_allin = false;
        bool faced_float = false;
        bool beside_allin = false;
        bool in_position_vs_aggressor = false;
        bool made_3bet = false;
        bool chance_3bet = false;
        bool made_4bet = false;
        bool chance_4bet = false;
        bool bet_made = false;
        double amount_added = 0;
        double raise_to = 0;
        bool called = false;
        double call_amount = 0;
        bool folded = false;
        bool checked = false;
        bool first_in = false;
        bool unopened = false;
        bool is_allin = false;
        int32_t calls_before = 0;
        int32_t leader_seat = -1;
        int32_t action = 0; // the HandHistory::e_action as finally decided; 7 for a straddle
    };

    // Per-street statistics of a player's actions. The two bettor indexes start at -1.
    // (bb_by_position and posted_big_blind, which lead this block, are kept as members of
    // player_info itself.)
    struct action_stats_info
    {
        bool limped = false;
        bool open_chance = false;
        int32_t limpers_before = 0;
        bool first_to_act_flop = false;
        bool last_to_act_flop = false;
        bool first_to_act_turn = false;
        bool last_to_act_turn = false;
        bool called_first_flop_bet = false;
        int32_t flop_bettor_called = -1;
        bool turn_float_chance = false;
        bool turn_float_bet = false;
        bool flop_donk_chance = false;
        bool flop_donk_bet = false;
        bool flop_donk_faced = false;
        bool turn_donk_chance = false;
        bool turn_donk_bet = false;
        bool turn_donk_faced = false;
        bool first_to_act_river = false;
        bool last_to_act_river = false;
        bool called_first_turn_bet = false;
        int32_t turn_bettor_called = -1;
        bool river_float_chance = false;
        bool river_float_bet = false;
        bool river_donk_chance = false;
        bool river_donk_bet = false;
        bool river_donk_faced = false;
    };

    // One seated player of a hand. Copies share the lists.
    struct player_info
    {
        wxString name;
        wxString display_name;
        int32_t seat = 0;
        int32_t position = 0;
        double bounty = 0;
        wxString pocket_cards[4]; // the third and fourth only in Omaha
        bool is_hero = false;
        bool showdown_shown = false;
        bool showdown_seen = false;
        bool folded = false;
        bool winner_flag = false;
        double jackpot_contrib = 0;
        double stack = 0;   // at the start of the hand
        double stack_2 = 0; // after the hand as the site reports it with the seat; 0 = not given
        double winnings = 0;
        double payout = 0;
        double payout_fee = 0;
        double expected_won = 0;
        double allin_equity = 0;
        double blinds_posted = 0;
        double antes_posted = 0;
        double straddle_posted = 0;
        int32_t blind_type = 0; // 1 small, 2 big, 3, 4 and 5 dead blinds
        bool steal_defended = false;
        bool steal_folded = false;
        bool steal_chance = false;
        bool steal_attempt = false;
        double street_bet_preflop = 0;
        double street_put_in_preflop = 0;
        double street_bet_flop = 0;
        double street_put_in_flop = 0;
        double street_bet_turn = 0;
        double street_put_in_turn = 0;
        double street_bet_river = 0;
        double street_put_in_river = 0;
        double total_put_in = 0;
        double effective_stack[4] = {}; // one per street
        final_hand_info final_hand;
        Array<final_hand_info> final_hands_extra;
        bool bb_by_position = false;
        bool posted_big_blind = false;
        action_stats_info action_stats;
        Array<round_info> rounds_preflop;
        Array<round_info> rounds_flop;
        Array<round_info> rounds_turn;
        Array<round_info> rounds_river;
        double returned_uncalled = 0;
        bool allin_involved = false;
        bool anonymous = false;
    };

    // One hand. A new record has empty texts and lists, zero numbers, false flags and an
    // invalid start time; the builder's per-hand reset then sets observed and
    // should_import.
    struct hand_info
    {
        wxString tourney_number;     // empty for cash games; at most 32 characters
        wxString tourney_buyin_text; // "$10.00+$1.00" (two or three parts)
        int32_t site_id = 0;
        wxString game;
        wxString hand_number;
        wxDateTime start_time;
        wxString table_name;
        wxString table_type; // "Cash" or "Tournament"
        wxString limit;      // stakes text as used; for tournaments the part after the buy-in
        wxString limit_raw;  // as the parser first gave it
        wxString currency;   // cash games; empty for tournaments
        wxString currency_symbol; // "T" for tournaments
        int32_t dealer_seat = 0;
        double pot = 0;
        double rake = 0;
        double jackpot = 0;
        double big_blind = 0;
        double small_blind = 0;
        bool dead_blind_live = false;
        double pot_preflop = 0;
        double pot_flop = 0;
        double pot_turn = 0;
        double pot_river = 0;
        Array<wxString> investors_preflop;
        Array<wxString> investors_flop;
        Array<wxString> investors_turn;
        Array<wxString> investors_river;
        Array<wxString> aggressors_preflop;
        Array<wxString> aggressors_flop;
        Array<wxString> aggressors_turn;
        Array<wxString> aggressors_river;
        board_cards board;
        Array<board_cards> extra_boards;
        int32_t street = 0; // 0 preflop, 1 flop, 2 turn, 3 river, 4 showdown
        wxString winning_hand_text;
        int32_t winning_hand_rank = 0;
        Array<board_result> extra_board_results;
        wxString preflop_raiser_name;
        int32_t max_seats = 0; // 0 = unknown
        Array<Array<board_win>> board_winners;
        bool observed = false;
        bool has_allin = false;
        bool anonymous = false;
        wxString history_text; // the hand's lines in COPY form (PostgresCopyText)
        wxString normalized_text;
        Array<player_info> players;       // ascending seat order
        Array<player_info> players_other; // sat out the hand; moved here at hand end
        uint32_t instant_hud_id = 0;      // non-zero for a live hand
        uint32_t table_handle = 0;
        wxString table_skin;
        void* replayer = nullptr; // borrowed: the replayer window playing this hand
        bool send_to_hud = false; // the HUD's hand menu is to offer this hand
        bool pot_includes_uncalled = false;
        bool should_import = false;
        bool ignore_in_hud = false;
        bool ignore_seat_in_session = false;
        Array<bounty_entry> bounties;
        Array<rebuy_entry> rebuys;
        double starting_pot = 0;
        double cap = 0;
        bool betting_capped = false;
        int32_t max_seats_limit = 0;
        bool fast = false;
        bool aof = false;
        bool six_plus = false;
        double ante_amount = 0;
        Array<round_action> actions_preflop;
        Array<round_action> actions_flop;
        Array<round_action> actions_turn;
        Array<round_action> actions_river;
        Array<round_action> actions_showdown;
        Array<side_pot> side_pots;

        // Gives every list of the record (recursively: inside players, boards, action
        // entries) a private copy of its elements. Lists without a body stay without one.
        void detachArrays();
        // Prepares the record for a live hand that a fast-fold grabber fills itself.
        void instantHudInit();
        // The live hand's start time (now) and, at a cash table, its currency.
        void instantHudFinalize();
    };

    // One finishing place of a tournament summary.
    struct place_entry
    {
        wxString player;
        int32_t place = 0; // 0 = not known
        double winnings = 0;
        int32_t rebuy_count = 0;
        int32_t addon_count = 0;
        double bounty_won = 0;
        bool place_flag = false;
        bool extra_flag = false;
        Array<wxString> notes;
        wxString label;
        double bounty_extra = 0;
    };

    // One tournament summary.
    struct tourney_summary_info
    {
        int32_t site_id = 0;
        wxString tourney_number;
        int32_t table_type_id = 0;
        wxString table_type_desc;
        int32_t game_type_id = 0;
        wxString game;
        double buyin = 0;
        double fee = 0;
        double rebuy_amount = 0;
        double addon_amount = 0;
        double bounty = 0;
        double bounty_value = 0;
        wxDateTime start_time;
        wxDateTime end_time;
        int32_t player_count = 0;
        wxString currency = "USD";
        Array<place_entry> places;
        bool force_update = false;
        bool tny_flag_b = false;
        bool tny_flag_c = false;
        bool tourney_ended = false;
        bool tourney_continued = false;
        int32_t ends_at_players = 1;
        double prize_pool = 0;
    };

    // ---- Services of other layers -----------------------------------------------------

    // What the builder asks of the import settings and the lookup tables. Those layers
    // sit above this one, so they install their functions at start-up (tests install
    // their own); a null entry falls back to the behaviour described with it.
    struct Services
    {
        // ImportOptions::importObservedHands; default true.
        bool (*importObservedHands)() = nullptr;
        // ImportOptions::equityHeroDeadCards; default true.
        bool (*equityHeroDeadCards)() = nullptr;
        // ImportOptions::equityPreflopEnumeration (0 never, 1 hero, 2 always); default 1.
        int (*equityPreflopEnumeration)() = nullptr;
        // LookupManager::getSiteName; default empty.
        wxString (*siteName)(int siteId) = nullptr;
        // LookupManager::getTableTypeDesc (tables, seats, speed, flags); default empty.
        wxString (*tableTypeDescFor)(int tables, int seats, const wxString& speed, const wxString& flags) = nullptr;
        // LookupManager::getTableTypeDesc (id); default empty.
        wxString (*tableTypeDesc)(int tableTypeId) = nullptr;
        // LookupManager::getTableType (description); default -1.
        int (*tableTypeId)(const wxString& description) = nullptr;
        // LookupManager::addTableType; default 0 (nothing stored).
        int (*addTableType)(const wxString& description, int tables, int seats, const wxString& speed,
                            const wxString& flags) = nullptr;
        // LookupManager::getTourneyTableTypeInfo; default: tables 0, seats 10, speed "N",
        // flags empty.
        void (*tourneyTableTypeInfo)(const wxString& description, int& tables, int& seats, wxString& speed,
                                     wxString& flags) = nullptr;
        // LookupManager::getSiteDisplayName; default: the siteName service's answer.
        wxString (*siteDisplayName)(int siteId) = nullptr;
    };
    // Installs the services (every builder uses them at once) and returns the previous.
    static Services setServices(const Services& services);
    static const Services& services();

    // The services with their fallbacks applied.
    static bool importObservedHands();
    static bool equityHeroDeadCards();
    static int equityPreflopEnumeration();
    // The currency manager's lookups (getCurrencyFromSymbol, getCurrencyFromLimit,
    // getSymbol).
    static wxString currencyFromSymbol(const wxString& symbol);
    static wxString currencyFromLimit(const wxString& limit);
    static wxString currencySymbol(const wxString& code);
    static wxString siteName(int siteId);
    static wxString tableTypeDescFor(int tables, int seats, const wxString& speed, const wxString& flags);
    static wxString tableTypeDesc(int tableTypeId);
    static int tableTypeId(const wxString& description);
    static int addTableType(const wxString& description, int tables, int seats, const wxString& speed,
                            const wxString& flags);
    static void tourneyTableTypeInfo(const wxString& description, int& tables, int& seats, wxString& speed,
                                     wxString& flags);

    // ---- Open Hand History export ------------------------------------------------------

    // The site's display name through the services (the document's "network_name").
    static wxString siteDisplayName(int siteId);

    // ---- Open Hand History options --------------------------------------------------

    enum
    {
        OHH_POT_ODDS = 0x00000002,
        OHH_POT_EQUITY = 0x00000004,
        OHH_SITE_ID = 0x00000008,
        OHH_SEAT_MAPPING = 0x00000010,
        OHH_SPLIT_POT = 0x00000020,
        OHH_STYLED = 0x80000000
    };

    // ---- Life and access --------------------------------------------------------------

    // Reads the two equity settings once; a later change does not reach this builder.
    HandHistoryDatabase();
    // Disconnects from the parser first, so it no longer calls into the builder.
    virtual ~HandHistoryDatabase();
    HandHistoryDatabase(const HandHistoryDatabase&) = delete;
    HandHistoryDatabase& operator=(const HandHistoryDatabase&) = delete;

    // Connects every parse event of the parser (borrowed; it must outlive the builder's
    // use of it) to the handler of the same name, in the order of eventName. Copies the
    // parser's site into the hand and the summary. A second call re-targets the builder.
    void listenTo(HandHistory* parser, bool writeText, bool embedHistory);
    // The parse events in the order listenTo connects them ("onHandBegin" ...).
    static int eventCount();
    static const char* eventName(int index);

    // Clears the per-hand state. The first flag has no effect; without force a record that
    // carries summary data and a hand number only loses summary_ready.
    void reset(bool ignored, bool force, bool clearTexts, bool clearSummary);

    // Full barrier, then reads and clears the complete mark.
    bool isHandComplete();
    // The destination becomes a private copy of the hand.
    void copyHandInfo(hand_info& destination) const;
    static void copyHandInfo(const hand_info& source, hand_info& destination);
    bool isTourneySummary() const { return summary_ready; }
    // With take, clears summary_ready first.
    tourney_summary_info& accessTourneySummaryInfo(bool take);
    // A copy of the summary with a private place list.
    void copyTourneySummaryInfo(tourney_summary_info& destination) const;
    bool hasError() const { return !error_text.IsEmpty(); }
    wxString getError() const { return error_text; }
    bool hasWarning() const { return !warning_text.IsEmpty(); }
    wxString getWarning() const { return warning_text; }

    // Whether some player of players or players_other is the hero.
    bool heroExists();
    bool tourneyEnded() const { return summary.tourney_ended; }
    bool tourneyContinued() const { return summary.tourney_continued; }
    // Marks the tournament ended and lets a site without unique tournament numbers know.
    void endTourney();

    // The hand as an Open Hand History document (options: the OHH_ bits). The site may
    // be null.
    wxString getHistoryStandardized(SiteInterface* site, unsigned int options) const;

    // ---- Parse-event handlers, in the order listenTo connects them ----------------------

    virtual void onHandBegin(const wxString& handNumber, const wxDateTime& startTime, unsigned long long flags);
    virtual void onHandInfo(const wxString& game, const wxString& tableType, const wxString& tableName,
                            const wxString& limit, const wxString& rawLimit, const wxString& tourneyNumber,
                            int seats);
    virtual void onSeatButton(int seat);
    virtual void onPlayerInfo(int seat, wxString name, double stack, double secondAmount, bool anonymous,
                              const wxString& displayName, double bounty);
    virtual void onPlayerDeanon(const wxString& anonymousName, const wxString& revealedName);
    virtual void onTableHandle(unsigned int handle);
    virtual void onTableSkin(const wxString& skin);
    virtual void onActionBegin(unsigned long long flags);
    virtual void onSetFlags(unsigned long long flags);
    virtual void onBountySpecial(const wxString& player, const wxString& description, double amount);
    virtual void onBlindPostSmall(const wxString& player, double amount, double gameBlind);
    virtual void onBlindPostBig(const wxString& player, double amount, double gameBlind);
    virtual void onBlindPostDead(const wxString& player, double amount);
    virtual void onAntePost(const wxString& player, double amount);
    virtual void onStraddle(const wxString& player, double amount);
    virtual void onJackpotContrib(const wxString& player, double amount);
    virtual void onPayout(const wxString& player, double amount, double fee);
    virtual void onStartingPot(double amount);
    virtual void onDownCards(const wxString& player, const Array<wxString>& cards, bool isHero);
    virtual void onPreflopAction(wxString player, HandHistory::e_action action, double amount, bool allin,
                                 unsigned long long flags);
    virtual void onFlop(wxString card1, wxString card2, wxString card3, int board);
    virtual void onFlopAction(wxString player, HandHistory::e_action action, double amount, bool allin,
                              unsigned long long flags);
    virtual void onTurn(wxString card, int board);
    virtual void onTurnAction(wxString player, HandHistory::e_action action, double amount, bool allin,
                              unsigned long long flags);
    virtual void onRiver(wxString card, int board);
    virtual void onRiverAction(const wxString& player, HandHistory::e_action action, double amount, bool allin,
                               unsigned long long flags);
    virtual void onUncalledBet(wxString player, double amount, bool returnIt);
    virtual void onSetCap(double cap);
    virtual void onActionEnd();
    virtual void onShowdown(const wxString& player, const Array<wxString>& cards, bool mucked);
    virtual void onWinner(wxString player, double amount, bool includesReturned, bool winnerFlag, int board);
    virtual void onHandEnd(double pot, double rake, bool flag, double jackpot);
    virtual void onError(const wxString& message);
    virtual void onWarning(const wxString& message, bool keep);
    virtual void onReplayerMessage(const wxString& text);
    virtual void onLine(const wxString& line);
    virtual void onTnySumBegin(const wxString& tourneyNumber, bool clearHandNumber, bool forceUpdate, bool flagB,
                               bool clearTexts, bool flagC);
    virtual void onTnySumBuyin(const wxString& buyin, const wxString& fee, bool forceUpdate);
    virtual void onTnySumBounty(double amount);
    virtual void onTnySumBountyValue(double amount);
    virtual void onTnySumRebuy(double amount);
    virtual void onTnySumAddon(double amount);
    virtual void onTnySumTableType(int tableTypeId);
    virtual void onTnySumTourneyType(int gameTypeId, const wxString& game);
    virtual void onTnySumTableTypeInfo(int tables, int seats, const wxString& speed, const wxString& flags);
    virtual void onTnySumWhen(const wxDateTime& start, const wxDateTime& end);
    virtual void onTnySumAddons(const wxString& player, int count, double amount, int chips);
    virtual void onTnySumRebuys(const wxString& player, int count, double amount, double chips, bool flag);
    virtual void onTnySumBounties(const wxString& player, double amount, bool flag);
    virtual void onPushLine(const wxString& line, bool front);
    virtual void onTnySumPlace(const wxString& player, int place, double winnings, bool placeFlag, double bounty,
                               bool extraFlag);
    virtual void onTnySumPlayerCount(int count);
    virtual void onTnySumPrizePool(double amount);
    virtual void onTnySumEnd();
    virtual void onTnyEndAtXPlayers(int count);
    virtual void onTnySumForceUpdate(bool force);
    virtual void onForceRetry();
    virtual void onReset();
    virtual void onSiteInfoChange(int siteId);
    virtual void onShouldImport(bool import);
    virtual void onIgnoreInHud(bool ignore);
    virtual void onIgnoreSeatInSession(bool ignore);
    virtual void onSetAnon(bool anonymous);
    virtual void onHandNumber(const wxString& handNumber);

    // ---- Helpers of the handlers ------------------------------------------------------

    // Hand start: the dealer seat from the posted blinds.
    void setDealerFromBlinds();
    // The limit with " CAP" after its first " NL" (unchanged without a positive cap, with
    // " CAP " already in it, or without " NL").
    static wxString adjustLimit(const wxString& limit, double cap);

    // Betting actions and streets.
    void processAction(round_info& info, double streetBet, double effectiveStack, int playerIndex,
                       HandHistory::e_action& action, double amount, bool allin, bool& firstAction, bool repeat);
    HandHistory::e_action preprocessAllin(const wxString& player, double& amount, double allinAmount,
                                          double streetBet, double streetPutIn, unsigned long long savedFlags);
    double getEffectiveStack(int playerIndex, int street);
    bool canPlayerRaise(const round_info& info, int playerIndex);
    wxString prvPotOdds(double toCall, double pot);

    // Uncalled bets: the preflop return when the flop comes.
    void preflopCorrections();

    // Hand consistency checks.
    bool checkRetry();
    bool checkZeroStacks();
    bool deckCheck();
    bool validateRake();
    // Pot, rake and winnings: takes rake and jackpot off the winners.
    bool checkRake(int& count, double amount);

    // The normalised hand text.
    void xmlHeader();
    wxString xmlPlayer(int playerIndex);
    void xmlHeaderPatch();
    void xmlHeaderPatchVars();

    // All-in equities and expectation, then the finishing step of the text. Always true.
    bool equitiesAndExpectation();
    // The finishing step of the normalised text, with the texts the all-in step made: the
    // side-pot lists of the flop, turn, river and showdown, per entry of players its
    // street-, pot- and second-board pot-equity texts (a missing entry counts as empty),
    // and the pot-size list. Ends with xmlHeaderPatch; does nothing without write_text.
    void xmlFinish(const wxString (&sidePots)[4], const Array<wxString>& equities, const Array<wxString>& potEquities,
                   const Array<wxString>& potRunIt2xEquities, const wxString& potSizes);

    // Open Hand History parts.
    static std::pair<double, double> limitToBlinds(const wxString& limit, double bigBlind, double smallBlind);
    wxJSONValue prvStandardized_getTournamentInfo(hand_info hand, tourney_summary_info summary) const;
    wxJSONValue prvStandardized_getPlayersArray(Array<player_info> players, int& heroId, bool useMapping,
                                                Array<int> seatMapping, Array<wxString> playerNames,
                                                int seatCount) const;
    static int prvStandardized_getPlayerIdFromMapping(const Array<wxString>& playerNames, const wxString& name);
    wxJSONValue prvStandardized_getTournamentRebuys(hand_info hand, Array<wxString> playerNames) const;
    wxJSONValue prvStandardized_getTournamentBounties(hand_info hand, Array<wxString> playerNames) const;
    wxJSONValue prvStandardized_getRounds(const hand_info& hand, Array<wxString> playerNames,
                                          unsigned int options) const;
    wxJSONValue prvStandardized_getRoundActions(const hand_info& hand, int street, Array<round_action> actions,
                                                Array<wxString> playerNames, unsigned int options) const;
    wxJSONValue prvStandardized_getPots(hand_info hand, Array<wxString> playerNames, unsigned int options) const;
    wxJSONValue prvStandardized_getPotsRunItTwice(hand_info hand, Array<wxString> playerNames,
                                                  unsigned int options) const;
    wxJSONValue prvStandardized_getPlayerEquities(const hand_info& hand, Array<wxString> playerNames,
                                                  int board) const;
    wxJSONValue prvGetPlayerEquitiesJson(const hand_info& hand, Array<wxString> playerNames, Array<double> preflop,
                                         Array<double> flop, Array<double> turn, Array<double> river) const;

    // ---- State ------------------------------------------------------------------------

    hand_info hand;
    tourney_summary_info summary;
    unsigned long long hand_flags = 0;
    int32_t complete = 0;
    bool failed = false;
    bool summary_ready = false;
    double pot_running = 0;

    // Betting state.
    double previous_bet = 0;
    double current_bet = 0;
    double open_raise = 0;
    int32_t bet_leader = -1;
    bool leader_is_blind = false;
    double uncalled_amount = 0;
    int32_t last_actor = -1;
    int32_t raise_count = 0;
    int32_t aggressor_position = 0;
    int32_t call_count = 0;
    int32_t calls_since_raise = 0;
    int32_t limper_count = 0;
    int32_t street_action_count = 0;
    int32_t preflop_raiser = -1;
    bool cbet_flop = false;
    bool cbet_turn = false;
    bool cbet_river = false;
    int32_t current_street = 0;
    bool squeeze_made = false;
    bool allin_this_street = false;
    bool bb_allin = false;
    bool has_straddle = false;
    int32_t street_actions = 0;
    int32_t money_actions = 0;

    double small_blind_posted = 0;
    double cap_amount = 0;
    bool cap_reached = false;
    double ante = 0;
    int32_t player_count = 0;
    wxString history_escaped;
    wxString history_raw;
    wxString error_text;
    wxString warning_text;
    HandHistory* parser = nullptr;
    bool write_text = false;
    bool embed_history = false;
    wxString pending_text;
    wxString deferred_error;
    bool equity_hero_dead_cards = true;
    int32_t equity_preflop_enum = 1;
    SlotContainer slots;

protected:
    // Sets failed and reports the message on the parser's error event, which comes back
    // to onError (straight to onError without a parser).
    void failHand(const wxString& message);
    // Index in players of the last entry named exactly so, or -1.
    int findPlayer(const wxString& name) const;
    // Index in the summary's places of the first entry of the player, or -1.
    int findPlace(const wxString& player) const;
    // Forgets the place index; called wherever the summary's places are replaced.
    void placesReplaced() const;

private:
    // Summaries of large tournaments list thousands of places, each looked up by name as
    // it arrives: an index by name keeps that linear. It covers the first placeIndexed
    // entries of the summary's places and grows as entries are added.
    mutable std::unordered_map<std::wstring, int> placeIndex;
    mutable int placeIndexed = 0;
};
