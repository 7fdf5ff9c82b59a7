#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <unordered_map>

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"

class Connection;
class Query;

// The process-wide cache of the active database's small lookup tables: cash limits,
// tournament blind levels, made-hand ranks, tournament table types and types, and seat
// positions; with the list of sites the site registry fills, the fixed card and
// starting-hand tables, player and alias questions asked straight of the database, and
// the real-minutes and session counts of one player.
//
// The connection manager loads the caches each time a database becomes active (and
// again after a purge of unused rows); every cached getter first loads them from the
// active database when no load has succeeded yet. The import writer and tournament
// detection add the rows they create.
//
// Lookups scan their cache in order and the first match wins; ids may repeat, and a
// lookup by id then answers for the first entry (the id index below keeps that rule, it
// only finds the entry without the scan). Unknown ids and names give fixed defaults (an
// empty text, -1, 0 or "USD"); only loading and adding log.
//
// Threading: one recursive lock, m_mutex, guards every cache; the getters hold it while
// they run the load check, so the first getter after start waits for the load. A thread
// that holds the lock may call any operation again (a slot of a signal emitted during a
// load may read the caches). Once loaded, the look-ups of a limit by id take a shared lock
// of the limit cache instead, which every change of that cache holds exclusively beside
// m_mutex (a load for its whole limit step): reports ask for limits on every row from
// several query threads at once. Getters return copies. The signals carry their own
// locks and run their slots on the emitting thread.
class LookupManager
{
public:
    // One row of lookup_hand_ranks.
    struct hand_rank_info
    {
        int32_t id_hand_rank = 0;
        int32_t id_group = 0;
        wxString group_name;
        wxString group_details;
    };

    // One poker site of the site registry.
    struct site_info
    {
        int32_t id_site = 0;
        wxString abbreviation;
        wxString name;
        wxString displayName;
    };

    // One cash limit (cash_limit) or tournament blind level (tourney_blinds, no currency).
    // A seat count is written in the name as "(<n> max)".
    struct limit_info
    {
        int32_t id = 0;
        wxString name;
        int32_t id_gametype = 0;
        wxString currency;
        double amt_sb = 0.0;
        double amt_bb = 0.0;
        bool flg_nlpl = false;
        bool flg_lo = false;
        bool flg_fr = false;
        bool flg_sh = false;
        bool flg_hu = false;
        int32_t id_filter = 0;
    };

    // One row of tourney_table_type; id 0 is the placeholder "N/A".
    struct table_type_info
    {
        int32_t id_table_type = 0;
        wxString description;
        int32_t val_tables = 0;
        int32_t val_seats = 0;
        wxString val_speed;
        wxString val_flags;
    };

    // One row of lookup_tourney_type.
    struct tourney_type_info
    {
        int32_t id_type = 0;
        wxString description;
    };

    // One row of lookup_positions (the absolute position is not kept).
    struct position_info
    {
        int32_t cnt_players = 0;
        int32_t position = 0;
        wxString description;
        bool flg_sb = false;
        bool flg_bb = false;
        bool flg_ep = false;
        bool flg_mp = false;
        bool flg_co = false;
        bool flg_btn = false;
    };

    static LookupManager sm_inst;

    LookupManager();
    ~LookupManager();
    LookupManager(const LookupManager&) = delete;
    LookupManager& operator=(const LookupManager&) = delete;

    // ---- Loading (LookupManager.cpp) ---------------------------------------------------------
    // Reloads every database-backed cache from the connection, step by step; a failing
    // step is logged and ends the load, leaving what the earlier steps loaded.
    void load(SmartPointer<Connection> connection);
    // Loads from the active database unless a load has succeeded (or one is running on
    // this thread).
    void checkLoad();
    bool isLoaded() const;
    // Installs what the database layer asks of the lookup tables: the site list that an
    // activation aligns the database's sites with, the reload after a purge and the change
    // signals after it. The program calls it at start, tests in their fixtures.
    static void installHooks();

    // ---- Players and aliases (LookupManagerPlayers.cpp): no cache, no lock -------------------
    int getPlayerId(const wxString& database, const wxString& playerName, int siteId);
    int getPlayerId(SmartPointer<Connection> connection, const wxString& playerName, int siteId);
    bool getPlayer(const wxString& database, int playerId, wxString& playerName, int& siteId);
    bool getPlayer(SmartPointer<Connection> connection, int playerId, wxString& playerName, int& siteId);
    bool isPlayerAliased(const wxString& database, const wxString& playerName, int siteId);
    bool isPlayerAliased(SmartPointer<Connection> connection, const wxString& playerName, int siteId);
    bool getPlayerAlias(const wxString& database, const wxString& playerName, int siteId, wxString& aliasName,
                        int& aliasSite);
    bool getPlayerAlias(SmartPointer<Connection> connection, const wxString& playerName, int siteId,
                        wxString& aliasName, int& aliasSite);

    // ---- Cards and hands (LookupManagerCards.cpp) -----------------------------------------------
    // Cards 1 to 52: "2c".."Ac", "2d".."Ad", "2h".."Ah", "2s".."As"; 0 is no card.
    static int getCardIndex(const wxString& card);
    static wxString getCardValue(int index);
    // Hole cards 1 to 169 ("AA", "AKs", "AKo", ... "22").
    static int getCardPairIndex(const wxString& pair);
    static int getCardPairIndex(const wxString& card1, const wxString& card2);
    static wxString getCardPairValue(int index);
    static wxString makeCardPair(const wxString& card1, const wxString& card2);
    static wxString makeCardPair(int card1, int card2);
    // Four-card rank texts 1 to 1820 ("AAAA" ... "2222").
    static int getCardQuadIndex(const wxString& quad);
    static int getCardQuadIndex(const wxString& card1, const wxString& card2, const wxString& card3,
                                const wxString& card4);
    static wxString getCardQuadValue(int index);
    // The ranks highest first; `suits`, when given, is appended the suit of each in order.
    static wxString makeCardQuad(const wxString& card1, const wxString& card2, const wxString& card3,
                                 const wxString& card4, wxString* suits = nullptr);
    static wxString makeCardQuad(int card1, int card2, int card3, int card4);
    static void sortCards(wxString& card1, wxString& card2, wxString& card3, wxString& card4);
    // "Straight Flush" (1) ... "High Card" (9).
    static wxString getHandGroupName(int group);
    // The rank's name with its details; " " when the rank is not cached.
    wxString getHandName(int handRankId);
    void addHand(int handRankId, int groupId, const wxString& groupName, const wxString& groupDetails);

    // ---- Sites (LookupManagerLimits.cpp) ---------------------------------------------------------
    void addSite(int siteId, const wxString& abbreviation, const wxString& name, const wxString& displayName);
    Array<int> getSites();
    wxString getSiteAbbr(int siteId);
    wxString getSiteName(int siteId);
    wxString getSiteDisplayName(int siteId);
    int getSiteId(const wxString& name);

    // ---- Cash limits and blind levels (LookupManagerLimits.cpp) ---------------------------------
    static int getFilterId(int gameClass, bool noLimit, bool potLimit, bool fullRing, bool shortHanded,
                           bool headsUp);
    int getNextLimitId() const;
    // The stakes order: game type, no-limit first, big blind descending, hi/lo last, seats
    // descending.
    static int compareLimits(const void* first, const void* second);
    Array<int> getLimits(bool sorted);
    int getLimitId(const wxString& name);
    wxString getLimitDesc(int limitId);
    // The whole limit (the first entry of the id) in one look-up; false when not cached.
    bool getLimit(int limitId, limit_info& limit);
    double getLimitBetSmall(int limitId);
    double getLimitBetBig(int limitId);
    wxString getLimitCurrency(int limitId);
    int getLimitGameType(int limitId);
    void setLimit(int limitId, const wxString& name, int gameType, const wxString& currency, double smallBlind,
                  double bigBlind, bool nlpl, bool lo, bool fr, bool sh, bool hu, int filterId, bool notify);
    Array<int> getBlinds(bool sorted);
    int getBlindId(const wxString& name);
    wxString getBlindDesc(int blindsId);
    double getBlindBetSmall(int blindsId);
    double getBlindBetBig(int blindsId);
    int getBlindGameType(int blindsId);
    void setBlind(int blindsId, const wxString& name, int gameType, double smallBlind, double bigBlind, bool nlpl,
                  bool lo, bool fr, bool sh, bool hu, int filterId, bool notify);
    int getBlindIdMax();

    // ---- Table-type descriptions and tags (LookupManagerTableTypes.cpp): no lock ---------------
    static wxString getTableTypeDesc(int tables, int seats, const wxString& speed, const wxString& flags);
    static wxString getTourneyTagsFromFlags(const wxString& flags);
    static wxString getTourneyFlagsFromTags(const wxString& text);

    // ---- Table types, tournament types, positions (LookupManagerTableTypes.cpp) ------------------
    Array<int> getTableTypes();
    wxString getTableTypeDesc(int tableTypeId);
    int getTableType(const wxString& description);
    wxString getTableTypeDefaultDesc(int tableTypeId);
    void getTourneyTableTypeInfo(const wxString& description, int& tables, int& seats, wxString& speed,
                                 wxString& flags);
    Array<wxString> getAllTableTypeMatches(int tables, int seats, const wxString& speed, const wxString& flags);
    int getTableType(SmartPointer<Connection>& connection, const wxString& description);
    int addTableType(const wxString& description, int tables, int seats, const wxString& speed,
                     const wxString& flags);
    int addTableType(SmartPointer<Connection>& connection, const wxString& description, int tables, int seats,
                     const wxString& speed, const wxString& flags);
    void loadTableType(SmartPointer<Connection>& connection);
    bool removeTableType(int tableTypeId);
    Array<int> getTourneyTypes();
    wxString getTourneyTypeDesc(int typeId);
    int getTourneyType(const wxString& description);
    wxString getPosition(int players, int position);
    void addPosition(int players, int position, const wxString& description, bool sb, bool bb, bool ep, bool mp,
                     bool co, bool btn);

    // ---- Tournament numbers (LookupManagerTourneys.cpp) ---------------------------------------------
    Array<int> getTourneyIds(SmartPointer<Connection>& connection, const Array<wxString>& tourneyNumbers,
                             const Array<int>& sites);
    wxString getTourneyDetails(SmartPointer<Connection>& connection, const wxString& tourneyNumber, int siteId);

    // ---- Real minutes and sessions (LookupManagerSessions.cpp): no cache, no lock ------------------
    // Minutes over the player's sessions (cash, or tournaments when the calling query's
    // section is not a cash one) passing the calling query's filters, each stretch of
    // overlapping sessions once (the query's range grouping joins them); -1 when the
    // query fails. A month outside 1 to 12, a year 0 or a day 0 give 0 without a query.
    int getRealMinutesPlayedByPlayer(Query* query, int playerId);
    int getRealMinutesPlayedByLimit(Query* query, int playerId, int limitId);
    int getRealMinutesPlayedByMonth(Query* query, int playerId, int month, int year);
    int getRealMinutesPlayedByDay(Query* query, int playerId, int day, int month, int year);
    // "sessions_won": the player's cash sessions won; -1 when the query fails.
    double getSessionInfoByPlayer(const wxString& info, Query* query, int playerId);
    double getSessionInfoByLimit(const wxString& info, Query* query, int playerId, int limitId);
    double getSessionInfoByMonth(const wxString& info, Query* query, int playerId, int month, int year);
    double getSessionInfoByDay(const wxString& info, Query* query, int playerId, int day, int month, int year);

    // The query definitions the counts build and run.
    static wxString realMinutesDefinition(const wxString& id, const wxString& section, const wxString& condition);
    static wxString sessionsWonDefinition(const wxString& sql);

    Signal_1<int> m_limitsChanged;
    Signal_1<int> m_blindsChanged;
    Signal_1<int> m_tableTypesChanged;
    Signal_2<double, wxString const&> m_buyinSeen;

private:
    // Under m_mutex: the first entry with the id, or null.
    const limit_info* findLimit(int limitId);
    const limit_info* findBlind(int blindsId);
    const table_type_info* findTableType(int tableTypeId);
    // The limit of the id read by `read`, or `missing`: under the shared lock when loaded
    // and this thread is not changing the limits, else under m_mutex after the check.
    template <typename Read, typename Value> Value readLimit(int limitId, Read read, Value missing);
    // Holds the limit cache exclusively for the thread that changes it; nested holds of
    // that thread pass.
    class LimitsWriter
    {
    public:
        explicit LimitsWriter(LookupManager& manager)
            : m_manager(manager)
            , m_owner(manager.m_limitsWriter.load() != std::this_thread::get_id())
        {
            if (!m_owner)
                return;
            m_manager.m_limitsLock.lock();
            m_manager.m_limitsWriter.store(std::this_thread::get_id());
        }
        ~LimitsWriter()
        {
            if (!m_owner)
                return;
            m_manager.m_limitsWriter.store(std::thread::id());
            m_manager.m_limitsLock.unlock();
        }
        LimitsWriter(const LimitsWriter&) = delete;
        LimitsWriter& operator=(const LimitsWriter&) = delete;

    private:
        LookupManager& m_manager;
        bool m_owner;
    };
    void indexLimits();
    void releaseLimits();
    void releaseBlinds();
    static int realMinutes(Query* query, const wxString& id, const wxString& condition,
                           const Array<wxString>& parameters);
    static double sessionsWon(const wxString& info, const wxString& sql, const Array<wxString>& parameters,
                              Query* query);

    std::atomic<bool> m_loaded{false};
    Array<hand_rank_info> m_handRanks;
    Array<site_info> m_sites;
    Array<limit_info> m_limits;
    std::atomic<int32_t> m_maxLimitId{0};
    Array<limit_info> m_blinds;
    int32_t m_maxBlindId = 0;
    Array<position_info> m_positions;
    Array<table_type_info> m_tableTypes;
    Array<tourney_type_info> m_tourneyTypes;
    mutable std::recursive_mutex m_mutex;
    // The position of the first limit of each id in m_limits; rebuilt whenever the order
    // changes. Reports look limits up for every row.
    std::unordered_map<int32_t, int32_t> m_limitIndex;
    std::shared_mutex m_limitsLock;
    std::atomic<std::thread::id> m_limitsWriter{};
    // Loads running on the thread that holds m_mutex: a getter called from a slot during a
    // load must not start the load again.
    int m_loading = 0;
};
