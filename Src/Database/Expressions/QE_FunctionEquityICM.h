#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "Core/SmartPointer.h"
#include "Database/Expressions/ICMEquity.h"
#include "Database/Expressions/QE_Token.h"

class Connection;
class Query;
class ResultSet;

// A player's tournament equity by the Independent Chip Model at one stored tournament
// hand: equity_icm( id_tourney, id_hand, id_site, player_name, based_on, my_curr ) as
// money, equity_icmpct (five arguments, my_curr false) as a percentage of the buy-ins.
// based_on 0 (and any value outside 1 to 4) values the stacks before the hand, 1 after
// it, 2 after it unless someone had all-in equity (-10), 3 the expected value of the
// all-in minus the after-hand value, 4 the average over the all-in outcomes that the
// last all-in computation of this instance prepared for the same hand.
//
// Missing data never throws: the result is a negative integer code. -2 no hand of the
// tournament; -3 player not in the hand; -5 percentage of a freeroll; -6 no prize list;
// -8 no entrants; -9 the hand query failed; -10 based_on 2 on an all-in hand; -11 no
// tournament row; -12 no usable table type; -13 ICM does not apply to the hand (not the
// final table, or a rebuy whose paid players do not include the hand's players); -14
// fewer than two all-in hands with cards; -15 based_on 4 without outcomes of this hand.
//
// The same class is the program's ICM engine: tournament detection, the replayer and the
// ICM calculator make their own instance (null query, false) and call the computing
// operations directly.
//
// Threading: the four shared caches (hands, tournaments, aliases, SQL results) and the
// equity cache are guarded by one recursive class lock, held for a whole computation;
// the lock is taken before the quick detection's own lock, never after. They are emptied
// whole by clearICMCache, when a cache passes its bound, and when another database is
// made active (their keys carry no database). One instance runs one computation at a
// time (a second caller waits); cancel may come from any thread.
class QE_FunctionEquityICM : public QE_Function
{
public:
    using mini_player_info = ICMEquity::mini_player_info;
    using side_pot_info = ICMEquity::side_pot_info;

    // One tournament as the computation needs it. The two lists are shared by copies.
    struct tourney_cache_info
    {
        int32_t id_tourney = 0;
        bool my_curr = false;
        double amt_buyin = 0.0;
        double amt_fee = 0.0;
        double amt_bounty = 0.0;
        int32_t cnt_players = 0;
        int32_t id_table_type = 0;
        double val_curr_conv = 1.0;
        wxString currency;
        wxString description;
        int32_t val_seats = 0;
        int32_t val_tables = 0;
        int32_t id_gametype = 0;
        double starting_stack = 0.0;
        Array<double> prizes;
        Array<wxString> prize_players;
    };

    // One player row as the all-in route reads it.
    struct allin_player_info
    {
        wxString name;
        double amt_before = 0.0;
        double val_equity = 0.0;
        int32_t holecard[4] = {0, 0, 0, 0};
        wxString enum_allin;
        bool flg_hero = false;
    };

    // Cache bounds: a cache holding more entries than this is emptied before an add.
    static constexpr int CACHE_BOUND = 500;
    static constexpr int EQUITY_CACHE_BOUND = 200;

    QE_FunctionEquityICM(Query* query, bool percentage);
    ~QE_FunctionEquityICM() override;

    QE_Token execute(Array<QE_Token> arguments) override;

    // The equity of the player at the hand; based_on 2 and 3 belong to _executeTrueEV.
    QE_Token _execute(SmartPointer<Connection> connection, const wxString& tourneyNo, int32_t idTourney,
                      int32_t idHand, int32_t idSite, const wxString& playerName, int32_t basedOn, bool myCurr,
                      ICMEquity::outcome* unused = nullptr);
    // The all-in route: based_on 2 or 3.
    QE_Token _executeTrueEV(SmartPointer<Connection> connection, const wxString& tourneyNo, int32_t idTourney,
                            int32_t idHand, int32_t idSite, const wxString& playerName, int32_t basedOn,
                            bool myCurr);

    // The ICM arithmetic (ICMEquity), on this instance's cancel flag.
    double _calculateEQ(int seat, int place, double total, Array<double> prizes, Array<double> stacks);
    double calculateEQ(int seat, int place, double total, Array<double> prizes, Array<double> stacks,
                       const wxString& description, double bounty);
    void cancel() { m_icm.cancel(); }
    static Array<side_pot_info> prepSidePots(Array<mini_player_info> players);

    // The prizes of a stored tournament, first place first (empty when unknown); names,
    // when given, receives the player of each prize (empty where none is known).
    Array<double> getPrizeArray(const wxString& description, SmartPointer<Connection> connection,
                                const wxString& tourneyNo, int32_t idTourney, int32_t unused, int32_t site,
                                double buyin, double fee, double bounty, int32_t players, int32_t tableType,
                                double totalChips, bool percent, double conversion, Array<wxString>* names);
    // Whether the hand's table holds every chip of the tournament.
    bool finalTableConfirm(SmartPointer<Connection>& connection, int32_t idHand, int32_t tableType, int32_t players,
                           int32_t totalChips, int32_t startingStack);
    // finalTableConfirm, with four-player shootouts always allowed.
    bool icmAllowed(SmartPointer<Connection>& connection, int32_t idHand, int32_t tableType, int32_t players,
                    int32_t totalChips, int32_t startingStack);

    // The text that tournament detection hands on to the quick detection.
    void setDetectionText(const wxString& text) { m_detection = text; }
    // The outcomes of this instance's last all-in computation.
    const ICMEquity::outcomes& getDetails() const { return m_details; }

    // An SQL text with one identifier in place of its "%d", made wide once rather than on
    // every evaluation (the conversion of the narrow text cost more than the lookup).
    class sql_with_id
    {
    public:
        explicit sql_with_id(const char* sql);
        wxString operator()(int32_t id) const;

    private:
        wxString m_before;
        wxString m_after;
    };

    // ---- shared caches ------------------------------------------------------------------
    static wxString getTourneyCacheKey(const wxString& tourneyNo, const wxString& siteName, bool myCurr);
    static void getPlayerAlias(SmartPointer<Connection> connection, const wxString& name, int32_t site,
                               wxString& aliasName, int32_t& aliasSite);
    static SmartPointer<ResultSet> cacheExecute(SmartPointer<Connection> connection, const wxString& sql,
                                                wxString& error);
    static QE_Token handDataFromCache(SmartPointer<Connection> connection, int32_t idHand,
                                      Array<mini_player_info>& players);
    static bool getDescSeatsTables(SmartPointer<Connection> connection, int32_t tableType, int32_t players,
                                   wxString& description, int32_t& seats, int32_t& tables);
    // Lookup (empty equities) or store of the equities and outcomes of these cards.
    static bool eqCache(const Array<wxString>& hands, const Array<wxString>& board, const Array<wxString>& dead,
                        Array<double>& equities, ICMEquity::outcomes& details);
    // Empties the four caches, then the quick detection's cache (after releasing the
    // class lock, which comes first in the lock order).
    static void clearICMCache();

    // Entries of each cache, for tests and the status of the caches.
    struct cache_sizes
    {
        size_t hands = 0;
        size_t tourneys = 0;
        size_t aliases = 0;
        size_t queries = 0;
        size_t equities = 0;
    };
    static cache_sizes getCacheSizes();

private:
    QE_Token computeTrueEV(SmartPointer<Connection>& connection, const wxString& tourneyNo, int32_t idTourney,
                           int32_t idHand, int32_t idSite, const wxString& playerName, int32_t basedOn,
                           bool myCurr);
    // The class lock guarding the shared caches and the result sets they hand out.
    static std::recursive_mutex& sharedLock();
    // Connects the emptying of the caches to the activation of a database, once.
    static void watchDatabaseChanges();

    Query* m_query;
    bool m_percentage;
    wxString m_detection;
    ICMEquity m_icm;
    ICMEquity::outcomes m_details;
    // The hand m_details belong to (0: none).
    int32_t m_detailsHand = 0;
    bool m_protectType;
    bool m_unknownFinishRefundBuyin;
    bool m_unknownFinishICMAward;
    // One computation at a time: the all-in route writes m_details that _execute reads.
    std::recursive_mutex m_computing;
};

class QE_FunctionEquityICMPct : public QE_FunctionEquityICM
{
public:
    explicit QE_FunctionEquityICMPct(Query* query);
};
