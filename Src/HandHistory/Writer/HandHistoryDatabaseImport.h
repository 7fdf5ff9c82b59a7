#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Events.h"
#include "Core/SmartPointer.h"
#include "Database/Connection.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"

class HandHistory;

// The import writer: stores in PostgreSQL what one hand record builder completes while one
// parser reads one source. Hand rows travel in bulk over the run's own connections; the
// rows they refer to (players, limits, tables, action and suit patterns) are created by the
// per-database writer, DatabaseVariables, which hands out their identifiers from memory and
// queues the INSERTs on a thread of its own.
//
// Names used from the hand record: the tournament number (`tourney_number`, empty for a
// cash hand), `game`, the stake text (`limit`), the game type (`table_type`, "Cash" or
// "Tournament"), `table_name`, `hand_number`; of each player `name`, `is_hero` and
// `anonymous`.
class HandHistoryDatabaseImport
{
public:
    // ---- Records ---------------------------------------------------------------------

    // One cached table row.
    struct table_info
    {
        int id = 0;
        wxString name;
        bool tourney = false;
    };

    // One action pattern row.
    struct action_info
    {
        int id = 0;
        wxString action;
    };

    // One Omaha suit pattern row.
    struct suits_info
    {
        int id = 0;
        wxString suits;
    };

    // One cash limit (tourney false) or tournament blind level (tourney true).
    struct limit_info
    {
        int id = 0;
        wxString name;
        int gameClass = 0; // id_gametype: 1 Holdem, 2 Omaha Hi, 3 any other game
        wxString currency;
        double amt_sb = 0;
        double amt_bb = 0;
        bool flg_nlpl = false;
        bool flg_nl = false;
        bool flg_pl = false;
        bool flg_lo = false;
        bool flg_fr = false;
        bool flg_sh = false;
        bool flg_hu = false;
        int id_filter = 0;
        bool tourney = false;
    };

    // One player row to create.
    struct player_info
    {
        int id_player = 0;
        int id_site = 0;
        wxString player_name;
        wxString player_name_search;
        bool anonymous = false;
    };

    // One write waiting on a connection entry: a COPY statement with its data, or the
    // commit statement with empty data.
    struct pending_write
    {
        wxString statement;
        wxString data;
        // Statements without COPY data that run in the batch's transaction (the sessions).
        bool plain = false;
    };

    // The writes of one batch run in order by a thread of their own on the entry's
    // connection, so that the import thread parses and builds the next hands meanwhile;
    // the connection is the thread's alone until `done`.
    struct batch_sender
    {
        std::thread thread;
        std::atomic<bool> done{false};
        bool ok = true;
        wxString error;
        ~batch_sender()
        {
            if (thread.joinable())
                thread.join();
        }
    };

    // One of the run's own connection entries.
    struct dbconn
    {
        SmartPointer<Connection> played;
        SmartPointer<Connection> observed;
        bool busy = false;
        SmartPointer<Connection> current;
        bool tournament = false;
        Array<pending_write> pending;
        // Set while a thread runs the batch's writes (pending is then empty).
        std::shared_ptr<batch_sender> sender;
    };

    // One hand waiting to be written in a batch.
    struct copy_info
    {
        int id_hand = 0;
        HandHistoryDatabase::hand_info hand;
        wxString summaryRow;
        wxString historyRow;
        Array<wxString> statisticsRows;
        Array<wxString> combinationRows;
        Array<int> rowIds;
        int statisticsCount = 0;
        int combinationCount = 0;
        bool excluded = false;
        bool tournament = false;
    };

    // A batch of hands for one target database.
    struct batch_info
    {
        int count = 0;
        bool tournament = false;
        Array<copy_info> slots;
    };

    // Whether the statistics cache of a database and game type was complete when first
    // asked in this writer's life.
    struct cache_state
    {
        wxString database;
        bool tournament = false;
        bool complete = false;
    };

    // A tournament registered for detection during a run.
    struct tourney_detect_info
    {
        int siteId = 0;
        wxString tourneyNo;
        wxString game;
        bool fromSummary = false;
        bool handsStored = false;
    };

    // A statement of the writer's queue that the database refused (or that never ran
    // because the writer thread had no connection), kept for the run that queued it.
    struct queue_failure
    {
        wxString handNo;    // the hand being stored when the statement was queued
        wxString statement;
        wxString error;
        // A batch of tournament summaries that rolled back: the tournament number of each
        // summary it held, in order (empty for any other statement).
        std::vector<wxString> tourneys;
    };

    // ---- Services of other layers -----------------------------------------------------

    // The import status log lives above this library; it installs these at start-up
    // (tests install their own). Each empty entry falls back to a log line.
    struct StatusHooks
    {
        // A line of the import log: (message type as the log numbers it, text).
        std::function<void(int type, const wxString& text)> post;
        // Database maintenance begins and ends.
        std::function<void()> beginMaintenance;
        std::function<void()> endMaintenance;
    };
    static StatusHooks setStatusHooks(StatusHooks hooks);
    // Message types of the import status log.
    enum
    {
        MSG_INFO = 1,
        MSG_WHISPER = 2,
        MSG_WARNING = 3,
        MSG_ERROR = 4,
        MSG_NOTIFY = 5
    };
    static void postStatus(int type, const wxString& text);
    // The rate of a currency on a day for a session or tournament row: sought first when
    // the store lacks it (CurrencyManager::seekRate, its lines posted here), then read.
    // Empty hasRate and getRate are the currency manager's; an empty download asks nothing.
    static double rateOfDay(const wxDateTime& date, const wxString& currency,
                            const std::function<bool(const wxDateTime&, const wxString&)>& hasRate,
                            const std::function<double(const wxDateTime&, const wxString&)>& getRate,
                            const std::function<void(const wxDateTime&, const wxString&)>& download);

    // The active player and the list of previous players: by default those of Player
    // (Players/Player.h), saved in the settings; tests may install functions of their own.
    struct PlayerHooks
    {
        std::function<void(wxString& name, int& siteId)> getActivePlayer;
        std::function<void(const wxString& name, int siteId)> setActivePlayer;
        std::function<void(Array<wxString>& names, Array<int>& siteIds)> getPreviousPlayers;
        std::function<void(const Array<wxString>& names, const Array<int>& siteIds, bool save)> setPreviousPlayers;
        // The index in the previous players, or -1.
        std::function<int(const wxString& name, int siteId)> findPlayer;
    };
    static PlayerHooks setPlayerHooks(PlayerHooks hooks);
    // The functions in use, Player's in place of any not installed.
    static PlayerHooks getPlayerHooks();

    // The lookup manager's share of new limits and blind levels. Until it installs its
    // functions the filter id is computed here from the game class and table size, and
    // nobody learns new rows.
    struct LookupHooks
    {
        std::function<int(int gameClass, bool nl, bool pl, bool fr, bool sh, bool hu)> filterId;
        std::function<void(const limit_info& limit)> setLimit;
        std::function<void(const limit_info& blinds)> setBlind;
    };
    static LookupHooks setLookupHooks(LookupHooks hooks);

    // ---- The per-database writer -----------------------------------------------------

    // One per database name, shared by every run that writes into that database through
    // a process-wide registry with a use count. It owns the statement queue and its
    // thread, the identifier counters and the caches.
    //
    // Locks: the registry lock is taken first; `cachesLock` guards every look-up-or-create
    // of the caches (several import threads may share one writer) and is never held while
    // an import writer's lock is taken; `tablesLock` guards the table cache; `queueLock`
    // and `importersLock` are innermost.
    class DatabaseVariables
    {
    public:
        // The writer of that database, created (and its thread started) on first use;
        // null when it could not be created. Every call counts one more user.
        static DatabaseVariables* get(const wxString& name, SmartPointer<HandHistoryDatabaseImport>& importer,
                                      bool flag);
        // Counts one user less; the last one stops the thread and deletes the writer.
        static void release(DatabaseVariables* writer, SmartPointer<HandHistoryDatabaseImport>& importer);
        // The number of registered writers (for diagnostics and tests).
        static int instanceCount();
        // Stores a player made outside the import (a note on an unseen player) under the
        // registry lock: the id comes from the live writer's counter of that database, which
        // then also knows the player, or else from `fallback`, and no writer can start and
        // read the largest id meanwhile. `store` writes the row with the id; its result.
        static bool storeOutsidePlayer(const wxString& database, int siteId, const wxString& lowerName,
                                       const std::function<int()>& fallback,
                                       const std::function<bool(int)>& store);

        // Counts one user less; true when that was the last one and the thread has ended.
        bool end(SmartPointer<HandHistoryDatabaseImport>& importer);

        // The statement queue, run in order by the writer thread.
        void queueExecute(const wxString& statement);
        // Whether the queue is empty.
        bool isFlushed();
        // Whether every queued statement has run: the queue and the summary batch are
        // empty and no statement is running.
        bool isSettled();
        // Waits until every queued statement has run (returns at once when the thread has
        // ended).
        void flushExecute();
        // Waits until the connection entries of the listed import writers are idle.
        void flushHands();
        // Vacuums the database.
        void maintainDatabase();
        // Storing hands and summaries: writes the cash session summaries gathered so
        // far; false with the reason in error.
        bool submitSessions(wxString& error);
        // After a run stopped because its server went: the sessions held here may count
        // hands that were never stored, so none of them is written; they are read from
        // the database again when next needed (each stored batch wrote its own).
        void forgetSessions();

        // Statements queued while an owner is set on the calling thread are tagged with
        // it, and a refused one is kept until that owner takes it. The import run sets
        // itself (and the hand number) around the storing of each hand.
        class QueueOwner
        {
        public:
            QueueOwner(const HandHistoryDatabaseImport* owner, const wxString& handNo);
            ~QueueOwner();
            QueueOwner(const QueueOwner&) = delete;
            QueueOwner& operator=(const QueueOwner&) = delete;

        private:
            const HandHistoryDatabaseImport* m_previous;
            wxString m_previousHand;
        };
        // The refused statements of that owner, oldest first; they are forgotten here.
        std::vector<queue_failure> takeQueueFailures(const HandHistoryDatabaseImport* owner);

        // While one lives on the calling thread, the statements of the standalone summaries
        // merged there for this writer gather in its summary batch in place of the queue,
        // and processTourneySummary returns without waiting for them. The batch goes to
        // the queue as one item, run as one transaction, when submitSummaryBatch is called,
        // before any other statement is queued, and when the queue is flushed.
        class SummaryBatchScope
        {
        public:
            explicit SummaryBatchScope(DatabaseVariables* writer);
            ~SummaryBatchScope();
            SummaryBatchScope(const SummaryBatchScope&) = delete;
            SummaryBatchScope& operator=(const SummaryBatchScope&) = delete;

        private:
            DatabaseVariables* m_previous;
        };
        // Queues the gathered summary batch as one item; nothing when it is empty.
        void submitSummaryBatch();
        // The summaries gathered in the batch not yet queued.
        int summaryBatchCount();

        // Tables, hand ranks, action and suit patterns.
        int getTableID(const wxString& name, const HandHistoryDatabase::hand_info& hand);
        int getHandRankID(const wxString& text);
        int getActionID(const wxString& pattern);
        int getSuitsID(const wxString& pattern);
        static wxString generateSQL(const table_info& table);
        static wxString generateSQL(const action_info& action);
        static wxString generateSQL(const suits_info& suits);

        // Limits and blind levels: the id of the stake text, -1 when it cannot be read.
        int getLimitID(const wxString& name, bool tourney, const HandHistoryDatabase::hand_info& hand);
        static wxString generateSQL(const limit_info& limit);
        // Reads a stake text into a new record (id, tourney and currency not set); false
        // when the text names no valid stake. `name` comes back in its stored form.
        static bool parseLimit(wxString& name, const wxString& game, limit_info& limit);

        // Players and heroes. A new player's row is stored before its id is handed out:
        // when the INSERT fails, getPlayerID returns kPlayerNotStored (the reason in
        // playerError) and caches nothing, so the hands that need the player fail and a
        // later import stores them.
        static constexpr int kPlayerNotStored = -2;
        int getPlayerID(const wxString& name, int siteId, bool realOnly, bool hero, bool anonymous);
        // Why the last getPlayerID on the calling thread returned kPlayerNotStored.
        static wxString playerError();
        bool playerExists(const wxString& name, int siteId);
        void processHero(const wxString& name, int siteId);
        void addNewHeros();
        static wxString generateSQL(const player_info& player);

        const wxString& getDatabaseName() const { return databaseName; }
        int getUseCount() const { return useCount.load(); }
        // The connection for statements that run at once.
        SmartPointer<Connection> getConnection() const { return connection; }
        // Whether the writer thread is alive.
        bool threadRunning() const { return threadAlive.load(); }

        // Identifier counters: each holds the next free id and is advanced with an atomic
        // fetch-and-add, so two threads never draw the same id.
        std::atomic<int32_t> nextCashHandId{1};
        std::atomic<int32_t> nextTourneyHandId{1};
        std::atomic<int32_t> nextSessionId{1};
        std::atomic<int32_t> nextTourneyId{1};
        std::atomic<int32_t> nextLimitId{1};
        std::atomic<int32_t> nextBlindsId{1};
        std::atomic<int32_t> nextTableId{1};
        std::atomic<int32_t> nextPlayerId{1};
        std::atomic<int32_t> nextActionId{1};
        std::atomic<int32_t> nextSuitsId{1};

        // Import options read once at construction.
        bool overwriteTournamentSummary = false;
        bool tournamentDetectPostSummary = false;

        // Guards the caches' look-up-or-create operations.
        std::recursive_mutex cachesLock;

    private:
        DatabaseVariables(const wxString& name, SmartPointer<HandHistoryDatabaseImport>& importer, bool flag);
        ~DatabaseVariables();
        DatabaseVariables(const DatabaseVariables&) = delete;
        DatabaseVariables& operator=(const DatabaseVariables&) = delete;

        // The writer thread's body.
        int Entry();
        // Runs one statement on the thread's connection; a refusal is logged and kept for
        // its owner.
        struct queued_statement
        {
            wxString sql;
            const HandHistoryDatabaseImport* owner = nullptr;
            wxString handNo;
            // A summary batch: each summary's site and tournament number, in order.
            std::vector<std::pair<int, wxString>> tourneys;
        };
        // Moves the gathered summary batch to the end of the queue; queueLock held.
        void moveSummaryBatch();
        // Gathers a statement of the summary being merged on this thread into the summary
        // batch; false when no batch of this writer is open or no summary is being merged.
        bool gatherSummaryStatement(const wxString& statement);
        // Whether a SummaryBatchScope of this writer is open on the calling thread.
        bool summaryBatching() const;
        // Marks the statements queued on this thread while it lives as those of one
        // summary of that tournament.
        class SummaryTag
        {
        public:
            SummaryTag(int siteId, const wxString& tourneyNo);
            ~SummaryTag();
            SummaryTag(const SummaryTag&) = delete;
            SummaryTag& operator=(const SummaryTag&) = delete;
        };
        void runStatement(const SmartPointer<Connection>& threadConnection, const queued_statement& statement);
        void recordFailure(const queued_statement& statement, const wxString& error);

        // Counter from "SELECT max(...)": the maximum plus one, 1 when empty or failed.
        int readCounter(const wxString& sql);
        void loadTables();
        void loadHandRanks();
        void loadActions();
        void loadSuits();
        void loadLimits();
        void loadPlayers();

        // Registry.
        static std::vector<DatabaseVariables*> sm_instances;
        static std::mutex sm_instances_cs;

        wxString databaseName;
        SmartPointer<Connection> connection;

        std::recursive_mutex importersLock;
        std::vector<SmartPointer<HandHistoryDatabaseImport>> importers;
        std::atomic<int> useCount{0};

        // Queue and thread.
        std::atomic<int> running{0};
        std::atomic<bool> threadAlive{false};
        std::thread thread;
        std::recursive_mutex queueLock;
        std::deque<queued_statement> queue;
        // The summary batch being gathered (see SummaryBatchScope); queueLock guards it.
        queued_statement summaryBatch;
        // The batch ends with an INSERT of tourney_results rows that the next one joins.
        bool summaryBatchInsertOpen = false;
        // Tournaments whose summary batch rolled back: their cache entries hold what was
        // never stored and are read again from the database when next needed.
        std::set<std::pair<int, wxString>> rolledBackTourneys;
        bool executing = false; // a statement taken off the queue is running
        wxString endReason;     // why statements queued after the thread ended never run
        std::vector<std::pair<const HandHistoryDatabaseImport*, queue_failure>> failures;
        VnxEvent flushedEvent{false};
        VnxEvent workEvent{true};

        // Tables.
        std::recursive_mutex tablesLock;
        std::map<wxString, table_info> tables;

        // Hand ranks: groups in load order, each with its entries (id, details).
        struct hand_rank_group
        {
            wxString name;
            std::vector<std::pair<int, wxString>> entries;
        };
        std::vector<hand_rank_group> handRankGroups;

        std::vector<action_info> actionsLoaded;
        std::vector<action_info> actionsCreated;
        std::vector<suits_info> suitsLoaded;
        std::vector<suits_info> suitsCreated;

        std::vector<limit_info> limits;

        // Players: keys are (id_site, lower-cased name).
        using player_key = std::pair<int, wxString>;
        std::map<player_key, int> playerIds;
        std::map<player_key, int> aliasIds;
        std::set<player_key> heroKeys;
        std::vector<std::pair<wxString, int>> newHeroes;
        // Set once an INSERT of a player failed: it may have been stored all the same (a
        // connection lost before the answer), so uncached names are looked up first.
        bool playerInsertFailed = false;

        // Tournaments
    public:
        // One cached tournament: its tourney_summary row as this writer knows it, and the
        // lower-case names of the players that already have a tourney_results row.
        struct tourney_info
        {
            int32_t id_tourney = 0;
            int32_t id_site = 0;
            int32_t id_table_type = 0;   // 0 = not known
            int32_t id_tourney_type = 0; // betting structure; 0 = not known
            wxString game;               // "Holdem", "Omaha Hi", "Omaha Hi/Lo"; empty when unknown
            wxString tourney_no;
            wxDateTime date_start; // may be invalid (not set)
            wxDateTime date_end;
            double amt_buyin = 0;
            double amt_fee = 0;
            double amt_bounty = 0;
            double amt_bounty_val = 0;
            double amt_rebuy = 0;
            double amt_addon = 0;
            wxString summary;
            wxString tourney_no_target;
            int32_t cnt_players = 0;
            // The count came from the database or a summary: hands do not raise it.
            bool cnt_players_fixed = false;
            wxString currency;
            double val_curr_conv = 0;
            double amt_prize_pool = 0;
            int32_t amt_starting_stack = 0;
            Array<wxString> players; // shared list; no body until the first name
            std::set<wxString> playerIndex; // the same names, for look-ups
            // Added by this writer, and no tourney_results row queued for it since: no
            // result can be stored for it, so none is read.
            bool resultsNone = false;
            // A tourney_results row of it was queued since its results were last read.
            bool resultsQueued = false;
        };

        // What the tournament code asks of the lookup tables and the currency rate store.
        // The lookup tables live above this library and install their entries at start-up
        // (tests install their own); each empty entry falls back as described.
        struct TourneyHooks
        {
            // The id of "No Limit", "Pot Limit" or "Limit"; fallback 0 (not known).
            std::function<int(const wxString& description)> tourneyType;
            // The id of a table-type description read on that connection, -1 when absent;
            // fallback: read from tourney_table_type.
            std::function<int(const SmartPointer<Connection>& connection, const wxString& description)> tableType;
            // The description of a table type; fallback: the hand record builder's lookup.
            std::function<wxString(int id)> tableTypeDesc;
            // A description split into table count, seat count, speed and flag words;
            // fallback: the hand record builder's lookup.
            std::function<void(const wxString& description, int& tables, int& seats, wxString& speed,
                               wxString& flags)>
                tableTypeInfo;
            // Every known description with those four values; fallback: none.
            std::function<Array<wxString>(int tables, int seats, const wxString& speed, const wxString& flags)>
                tableTypeMatches;
            // Creates (or finds) the table type; fallback: the hand record builder's.
            std::function<int(const wxString& description, int tables, int seats, const wxString& speed,
                              const wxString& flags)>
                addTableType;
            // A buy-in learnt for a tournament (amount, currency symbol); fallback: nobody.
            std::function<void(double amount, const wxString& symbol)> newBuyin;
            // Dated exchange rates, to replace the currency manager's store (tests that
            // need a rate of their own); fallback: CurrencyManager::m_inst's hasRate and
            // getRate, whose store the program's start fills. Nothing is downloaded while
            // downloadHistoricalRates is empty, and a currency with no stored rate gets the
            // manager's -1 (logged).
            std::function<bool(const wxDateTime& date, const wxString& currency)> hasRate;
            std::function<double(const wxDateTime& date, const wxString& currency)> getRate;
            std::function<void(const wxDateTime& date, const wxString& currency)> downloadHistoricalRates;
        };
        static TourneyHooks setTourneyHooks(TourneyHooks hooks);

        // A tournament hand: finds or creates its tournament (id_tourney receives its id,
        // -1 while it is created), adds new players, widens the dates and takes over the
        // betting structure and the buy-in. False with the reason in error.
        bool processTourney(const wxString& tourneyNo, int* id_tourney, const HandHistoryDatabase::hand_info& hand,
                            wxString& error, const HandHistoryDatabase::tourney_summary_info& summary);
        // A tournament summary merged into its tournament: 2 merged, 6 nothing to write
        // (the summary is stored already), 4 the tournament is not in the database and
        // cannot be created (error says why). `standalone`: a
        // summary with results that came on its own; `text` goes into the summary column
        // when not empty. Returns with every statement it queued executed, unless a
        // SummaryBatchScope of this writer is open on the thread (then they wait in the
        // summary batch).
        int processTourneySummary(const HandHistoryDatabase::tourney_summary_info& summary,
                                  const HandHistoryDatabase::hand_info& hand, bool standalone, const wxString& text,
                                  wxString& error);
        // Loads a stored tournament and its players into the cache; false when absent.
        bool tourneyRetrieve(int siteId, const wxString& tourneyNo, wxString& error);
        // Creates a tournament (cache entry and queued INSERT); false for invalid times.
        bool tourneyAdd(int siteId, const wxString& tourneyNo, const wxString& game, const wxDateTime& start,
                        const wxDateTime& end, const wxString& currency, wxString& error);
        // A hand's buy-in text as buy-in, fee and bounty.
        static void parseTourneyBuyin(const HandHistoryDatabase::hand_info& hand, double& buyin, double& fee,
                                      double& bounty);

    private:
        // The cache index of a tournament, -1 when not cached (or when the batch that
        // wrote it rolled back: that entry is dropped).
        int findTourney(int siteId, const wxString& tourneyNo);
        // Adds a lower-case name to the entry's players; false when it was there already.
        static bool addTourneyPlayer(tourney_info& tourney, const wxString& lowerName);
        // The table type a summary's different type becomes under the site's retention words.
        int retainTableType(int siteId, int cachedType, int recordType);
        void setTourneyRate(tourney_info& tourney);

        // Entries are only appended (a deque keeps references stable) and live as long as
        // the writer. `tourneysLock` serialises the tournament operations of the runs that
        // share this writer; it is taken before `cachesLock`.
        std::recursive_mutex tourneysLock;
        std::deque<tourney_info> tourneys;
        // The index of each cached tournament by site and number: an archive brings tens of
        // thousands of them.
        std::map<std::pair<int, wxString>, size_t> tourneyIndex;
        // Appends an entry to the cache and its index.
        void cacheTourney(const tourney_info& tourney);
        // The numbers of the tournaments stored for each site when it was first asked for:
        // tournaments are only ever added through this writer, which caches them, so a
        // number absent here needs no look-up on the server.
        std::map<int, std::set<wxString>> storedTourneyNumbers;
        // Whether the site's tournament may be stored: false only when the loaded numbers
        // of the site do not hold it.
        bool tourneyMayBeStored(int siteId, const wxString& tourneyNo);

        // Sessions
    public:
        // One row of cash_table_session_summary: a player's stretch of play at one table
        // and seat. A negative val_curr_conv means the rate is not known yet.
        struct SessionInfo
        {
            int id_session = 0;
            int id_site = 0;
            int id_gametype = 0; // the game class in sessions made at import
            int id_table = 0;
            int seat = 0;
            wxDateTime date_start;
            wxDateTime date_end;
            int id_player = 0;
            int id_player_real = 0;
            int id_limit = 0;
            double amt_pot = 0;
            double amt_won = 0;
            double amt_rake = 0;
            double amt_rake_contributed = 0;
            double amt_rake_contributed_weighted = 0;
            double amt_mgr = 0;
            int cnt_hands = 0;
            int cnt_hands_won = 0;
            int cnt_ttl_players = 0;
            int cnt_ttl_players_flop = 0;
            double val_curr_conv = -1.0;
            uint8_t flg_new = 0;     // the row is not in the database yet
            uint8_t flg_changed = 0; // changed since read or written

            // The player's stored sessions at that table and seat that start no later
            // than startBound and end no earlier than endBound, earliest first; empty
            // when none match or the query fails (the reason in error).
            static std::vector<SessionInfo> query(Connection& connection, int id_player, int id_site,
                                                  int id_gametype, int id_table, int seat,
                                                  const wxDateTime& startBound, const wxDateTime& endBound,
                                                  wxString& error);
            // Fills the record from the current row of query's statement.
            void init(ResultSet& result);
            // Adds one hand of one player (update) or takes it back out (undo, which
            // leaves the dates and the rate alone).
            void update(const HandHistoryDatabase::hand_info& hand, const HandHistoryDatabase::player_info& player);
            void undo(const HandHistoryDatabase::hand_info& hand, const HandHistoryDatabase::player_info& player);
            // The INSERT (new record) or UPDATE that writes the record; clears both marks.
            wxString upsert();
        };

        // The dated exchange rates of the cash sessions, to replace the currency manager's
        // store (tests that need a rate of their own). Fallbacks: CurrencyManager::m_inst's
        // hasRate and getRate, whose store the program's start fills; nothing is
        // downloaded while downloadHistoricalRates is empty, and a currency with no stored
        // rate gets the manager's -1 (logged).
        struct SessionRateHooks
        {
            std::function<bool(const wxDateTime& date, const wxString& currency)> hasRate;
            std::function<double(const wxDateTime& date, const wxString& currency)> getRate;
            std::function<void(const wxDateTime& date, const wxString& currency)> downloadHistoricalRates;
        };
        static SessionRateHooks setSessionRateHooks(SessionRateHooks hooks);

        // One player's cached sessions.
        struct session_entry
        {
            int id_player = 0;
            std::vector<SessionInfo> sessions;
        };
        struct session_out_t
        {
            int id_session = 0;
            double val_curr_conv = -1.0;
            // The stored sessions could not be looked up: the hand must not be stored.
            bool lookupFailed = false;
        };

        // Assigns a player of a cash hand to a session (cached, stored or new) and adds
        // the hand to it; out receives the session's id and rate.
        bool processSession(session_out_t& out, int id_player, int id_table, int id_limit,
                            const HandHistoryDatabase::hand_info& hand, const HandHistoryDatabase::player_info& player,
                            wxString& error);
        // The player's registry entry, appended when missing. The reference holds until
        // the registry changes.
        session_entry& getPlayerSession(int id_player);
        // Takes one player's hand back out of the session processSession gave it.
        void processSessionUndo(int id_session, const HandHistoryDatabase::hand_info& hand,
                                const HandHistoryDatabase::player_info& player);
        // The sums and counts that one hand of one player adds to its session.
        static SessionInfo sessionShare(const HandHistoryDatabase::hand_info& hand,
                                        const HandHistoryDatabase::player_info& player);
        // Takes a share back out of the session it was added to (or the one that session
        // was joined into).
        void undoSessionShare(int id_session, const SessionInfo& share);

        // What one write of the sessions put into the database: the rows (each with
        // whether it was new) and the joins it carried out.
        struct session_writes
        {
            std::vector<std::pair<int, bool>> rows;
            std::vector<std::pair<int, int>> merges;
        };
        // The statements that write every new or changed session and carry out the joins,
        // one text for the transaction of a batch; what they write goes to `written`.
        // Empty when nothing changed.
        wxString takeSessionWrites(session_writes& written);
        // The transaction that carried `written` was rolled back, and with it the hands
        // whose shares are listed (session id, share): the shares come out of the cached
        // sessions, the rows are written again by the next batch and the joins redone.
        void sessionWritesRolledBack(const session_writes& written,
                                     const std::vector<std::pair<int, SessionInfo>>& shares);
        // The cached session with that id, null when none (for diagnostics and tests).
        const SessionInfo* findSession(int id_session);

        // Sessions joined since the last submitSessions: (removed id, surviving id).
        std::vector<std::pair<int, int>> mergedSessions;
        // Stake changes since the last submitSessions: (id_session, new id_limit).
        std::vector<std::pair<int, int>> stakeChanges;

    private:
        // Guards the registry and both pair lists; never held while an import writer's
        // lock is taken (submitSessions releases it around flushHands).
        std::recursive_mutex sessionsLock;
        std::vector<session_entry> sessionRegistry;
        std::map<int, size_t> sessionIndex; // id_player -> position in sessionRegistry
        void rebuildSessionIndex();
    };

    // ---- The import run --------------------------------------------------------------

    explicit HandHistoryDatabaseImport(bool automatic);
    ~HandHistoryDatabaseImport();
    HandHistoryDatabaseImport(const HandHistoryDatabaseImport&) = delete;
    HandHistoryDatabaseImport& operator=(const HandHistoryDatabaseImport&) = delete;

    void listenTo(HandHistoryDatabase* builder, HandHistory* parser, wxString playedName, wxString observedName);
    bool processBegin(SmartPointer<HandHistoryDatabaseImport>& self, int connectionCount, wxString& error);
    int process(wxString& error);
    // The next outcome: 1 nothing yet, 2 a hand stored, 3 a hand not stored (text says
    // why), 4 a summary to try again, 5 a summary not stored, 6 a duplicate, 7 a summary
    // stored, 9 the statistics cache failed, kServerGone the database server is gone for
    // good (text says why and what was not stored): nothing more is sent to it and the
    // import must stop.
    static constexpr int kServerGone = 10;
    int checkResults(wxString& text);
    bool isFlushed();
    // The writers' own threads move on without the run's thread: a batch's writes end, a
    // writer's statement queue runs empty, a statistics cache update fails. Each such step
    // advances one process-wide mark. A caller that found nothing to take and the writer not
    // flushed notes the mark before it looks, then waits until the mark moves, at most
    // limitMs; true when it moved. signalProgress also wakes a waiter that must look at
    // something else (a stop asked).
    static uint64_t progressMark();
    static void signalProgress();
    static bool waitForProgress(uint64_t mark, int limitMs);
    bool processEnd(SmartPointer<HandHistoryDatabaseImport>& self, wxString& error);

    // ---- Maintenance after a run -----------------------------------------------------
    // A run that stored more than a few thousand hands vacuums and analyses its databases
    // at its end. With deferMaintenance on, processEnd leaves that to the caller, who takes
    // the databases with takeMaintenance once the run's result is shown and hands them to
    // startMaintenance: the work then runs on a thread and connections of its own, so
    // neither the user nor the next run waits for it.
    void setDeferMaintenance(bool defer) { deferMaintenance = defer; }
    // The databases the last processEnd left to maintain (empty when none); taken once.
    std::vector<wxString> takeMaintenance();
    // Maintains the databases on the maintenance thread ("Performing database
    // maintenance..." and "Maintenance complete." in the status log, between the
    // beginMaintenance and endMaintenance hooks). One asked while another runs follows it,
    // and the status log says so.
    static void startMaintenance(const std::vector<wxString>& databases);
    static bool maintenanceRunning();
    // Waits until no maintenance runs or waits.
    static void waitForMaintenance();
    void getTournies(Array<tourney_detect_info>& out);
    void registerForDetection(wxString tourneyNo, int siteId, wxString game, bool fromSummary);
    static wxString fmt(int value);
    static wxString fmt(const wxDateTime& value);

    // Waits for an idle connection entry (waitAll false: its index) or for all entries to
    // be idle (waitAll true: 0).
    int findEmptyConnection(bool waitAll);
    // Advances every busy connection entry, and takes the refused queued statements of
    // this run from its writers: each becomes an error and, while stored hands wait to be
    // reported, turns one of them into a failed hand.
    void processConnections();

    // ---- Hand rows ---------------------------------------------------------------------
    //
    // Every stored hand becomes one row of the hand summary table, one row of the player
    // statistics table per player and, for players with known cards on a flop, one row of
    // the player combinations table. The rows are lines of COPY text (tab between
    // columns, line feed at the end) in the tables' column order (SchemaColumns). Each is
    // built in two steps: populateStruct fills a record from the hand record, and
    // generateSQL / generateSqlCash / generateSqlTourney print it. `id_hand` is always the
    // run's current hand identifier. `variables` is the target database's identifier
    // cache; without one (null) every looked-up identifier is 0.

    // One row of cash_hand_summary or tourney_hand_summary.
    struct db_ho_hand_summary
    {
        int id_hand = 0;
        int id_gametype = 0;
        int id_site = 0;
        int id_tourney = 0;
        int id_limit = 0; // the blind level for a tournament hand
        int id_table = 0;
        wxString hand_no;
        wxDateTime date_played;
        wxDateTime date_imported;
        int cnt_players = 0;
        int cnt_players_lookup_position = 0;
        int cnt_players_f = 0;
        int cnt_players_t = 0;
        int cnt_players_r = 0;
        double amt_pot = 0;
        double amt_rake = 0;
        double amt_jackpot_fee = 0;
        double amt_mgr = 0;
        double amt_pot_p = 0;
        double amt_pot_f = 0;
        double amt_pot_t = 0;
        double amt_pot_r = 0;
        wxString str_actors_p, str_actors_f, str_actors_t, str_actors_r;
        wxString str_aggressors_p, str_aggressors_f, str_aggressors_t, str_aggressors_r;
        int id_win_hand = 0;
        int id_win_hand_lo = 0;
        int id_winner = 0;
        int id_winner_lo = -1;
        int button = 0;
        int card_1 = 0, card_2 = 0, card_3 = 0, card_4 = 0, card_5 = 0;
        double amt_short_stack = 0;
    };

    // The detail part of a player statistics row: seat, cards, amounts per street, action
    // patterns, open and position flags, effective stacks, amounts faced and made.
    struct db_ho_hand_player_detail
    {
        int id_hand = 0;
        int id_gametype = 0;
        int id_player = 0;
        int seat = 0;
        int holecard_1 = 0, holecard_2 = 0, holecard_3 = 0, holecard_4 = 0;
        int id_suits = 0;
        bool flg_hero = false;
        double amt_before = 0, amt_blind = 0, amt_ante = 0;
        double amt_bet_p = 0, amt_bet_f = 0, amt_bet_t = 0, amt_bet_r = 0, amt_bet_ttl = 0;
        int id_action_p = 0, id_action_f = 0, id_action_t = 0, id_action_r = 0;
        bool flg_p_open = false, flg_p_open_opp = false;
        bool flg_f_first = false, flg_f_open = false, flg_f_open_opp = false, flg_f_has_position = false;
        bool flg_t_first = false, flg_t_open = false, flg_t_open_opp = false, flg_t_has_position = false;
        bool flg_r_first = false, flg_r_open = false, flg_r_open_opp = false, flg_r_has_position = false;
        double amt_p_effective_stack = 0, amt_f_effective_stack = 0, amt_t_effective_stack = 0,
               amt_r_effective_stack = 0;
        // Preflop.
        double amt_p_raise_facing = 0, val_p_raise_facing_pct = 0;
        double amt_p_2bet_facing = 0, val_p_2bet_facing_pct = 0;
        double amt_p_3bet_facing = 0, val_p_3bet_facing_pct = 0;
        double amt_p_4bet_facing = 0, val_p_4bet_facing_pct = 0;
        double amt_p_5bet_facing = 0, val_p_5bet_facing_pct = 0;
        int val_p_raise_aggressor_pos = -1;
        double amt_p_raise_made = 0, val_p_raise_made_pct = 0;
        double amt_p_raise_made_2 = 0, val_p_raise_made_2_pct = 0;
        // Flop.
        double amt_f_bet_facing = 0, val_f_bet_facing_pct = 0;
        int val_f_bet_aggressor_pos = -1;
        double amt_f_bet_made = 0, val_f_bet_made_pct = 0;
        double amt_f_raise_facing = 0, val_f_raise_facing_pct = 0;
        double amt_f_2bet_facing = 0, val_f_2bet_facing_pct = 0;
        double amt_f_3bet_facing = 0, val_f_3bet_facing_pct = 0;
        double amt_f_4bet_facing = 0, val_f_4bet_facing_pct = 0;
        int val_f_raise_aggressor_pos = -1;
        double amt_f_raise_made = 0, val_f_raise_made_pct = 0;
        double amt_f_raise_made_2 = 0, val_f_raise_made_2_pct = 0;
        // Turn.
        double amt_t_bet_facing = 0, val_t_bet_facing_pct = 0;
        double amt_t_2bet_facing = 0, val_t_2bet_facing_pct = 0;
        double amt_t_3bet_facing = 0, val_t_3bet_facing_pct = 0;
        double amt_t_4bet_facing = 0, val_t_4bet_facing_pct = 0;
        int val_t_bet_aggressor_pos = -1;
        double amt_t_bet_made = 0, val_t_bet_made_pct = 0;
        double amt_t_raise_facing = 0, val_t_raise_facing_pct = 0;
        int val_t_raise_aggressor_pos = -1;
        double amt_t_raise_made = 0, val_t_raise_made_pct = 0;
        double amt_t_raise_made_2 = 0, val_t_raise_made_2_pct = 0;
        // River.
        double amt_r_bet_facing = 0, val_r_bet_facing_pct = 0;
        int val_r_bet_aggressor_pos = -1;
        double amt_r_bet_made = 0, val_r_bet_made_pct = 0;
        double amt_r_raise_facing = 0, val_r_raise_facing_pct = 0;
        double amt_r_2bet_facing = 0, val_r_2bet_facing_pct = 0;
        double amt_r_3bet_facing = 0, val_r_3bet_facing_pct = 0;
        double amt_r_4bet_facing = 0, val_r_4bet_facing_pct = 0;
        int val_r_raise_aggressor_pos = -1;
        double amt_r_raise_made = 0, val_r_raise_made_pct = 0;
        double amt_r_raise_made_2 = 0, val_r_raise_made_2_pct = 0;
    };

    // The statistics part of a player statistics row, one field per column in column
    // order, except that column 7 (session or tournament) is carried beside the row and
    // amt_straddle comes before amt_won.
    struct db_ho_hand_player_statistics
    {
        int id_hand = 0, id_gametype = 0, id_player = 0, id_player_real = 0, id_holecard = 0, id_limit = 0;
        int id_session_or_tourney = 0;
        wxDateTime date_played;
        int position = 0, cnt_players = 0, cnt_players_lookup_position = 0;
        int cnt_p_raise = 0;
        bool flg_p_first_raise = false;
        int cnt_p_call = 0;
        bool flg_p_limp = false, flg_p_fold = false, flg_p_ccall = false;
        int cnt_p_face_limpers = 0;
        bool flg_vpip = false;
        bool flg_f_bet = false;
        int cnt_f_raise = 0;
        bool flg_f_first_raise = false;
        int cnt_f_call = 0;
        bool flg_f_check = false, flg_f_check_raise = false, flg_f_fold = false, flg_f_saw = false;
        bool flg_t_bet = false;
        int cnt_t_raise = 0;
        bool flg_t_first_raise = false;
        int cnt_t_call = 0;
        bool flg_t_check = false, flg_t_check_raise = false, flg_t_fold = false, flg_t_saw = false;
        bool flg_r_bet = false;
        int cnt_r_raise = 0;
        bool flg_r_first_raise = false;
        int cnt_r_call = 0;
        bool flg_r_check = false, flg_r_check_raise = false, flg_r_fold = false, flg_r_saw = false;
        char enum_allin = 'N', enum_face_allin = 'N', enum_face_allin_action = 'N';
        bool flg_blind_s = false, flg_blind_b = false, flg_blind_ds = false, flg_blind_db = false;
        bool flg_sb_steal_fold = false, flg_bb_steal_fold = false, flg_blind_def_opp = false;
        bool flg_steal_att = false, flg_steal_opp = false, flg_blind_k = false;
        bool flg_showdown = false, flg_won_hand = false;
        double amt_straddle = 0;
        double amt_won = 0, amt_expected_won = 0, amt_payout = 0, amt_payout_fee = 0;
        double val_equity = 0;
        int id_final_hand = 0, id_final_hand_lo = 0;
        bool flg_showed = false;
        char enum_folded = 'N';
        bool flg_p_face_raise = false, flg_p_3bet = false, flg_p_3bet_opp = false, flg_p_3bet_def_opp = false;
        char enum_p_3bet_action = 'N';
        bool flg_p_4bet = false, flg_p_4bet_opp = false, flg_p_4bet_def_opp = false;
        char enum_p_4bet_action = 'N';
        bool flg_p_squeeze = false, flg_p_squeeze_opp = false, flg_p_squeeze_def_opp = false;
        char enum_p_squeeze_action = 'N';
        bool flg_f_face_raise = false, flg_f_3bet = false, flg_f_3bet_opp = false, flg_f_3bet_def_opp = false;
        char enum_f_3bet_action = 'N';
        bool flg_f_4bet = false, flg_f_4bet_opp = false, flg_f_4bet_def_opp = false;
        char enum_f_4bet_action = 'N';
        bool flg_f_cbet = false, flg_f_cbet_opp = false, flg_f_cbet_def_opp = false;
        char enum_f_cbet_action = 'N';
        bool flg_f_donk = false, flg_f_donk_opp = false, flg_f_donk_def_opp = false;
        char enum_f_donk_action = 'N';
        bool flg_t_face_raise = false, flg_t_3bet = false, flg_t_3bet_opp = false, flg_t_3bet_def_opp = false;
        char enum_t_3bet_action = 'N';
        bool flg_t_4bet = false, flg_t_4bet_opp = false, flg_t_4bet_def_opp = false;
        char enum_t_4bet_action = 'N';
        bool flg_t_cbet = false, flg_t_cbet_opp = false, flg_t_cbet_def_opp = false;
        char enum_t_cbet_action = 'N';
        bool flg_t_float = false, flg_t_float_opp = false, flg_t_float_def_opp = false;
        char enum_t_float_action = 'N';
        bool flg_t_donk = false, flg_t_donk_opp = false, flg_t_donk_def_opp = false;
        char enum_t_donk_action = 'N';
        bool flg_r_face_raise = false, flg_r_3bet = false, flg_r_3bet_opp = false, flg_r_3bet_def_opp = false;
        char enum_r_3bet_action = 'N';
        bool flg_r_4bet = false, flg_r_4bet_opp = false, flg_r_4bet_def_opp = false;
        char enum_r_4bet_action = 'N';
        bool flg_r_cbet = false, flg_r_cbet_opp = false, flg_r_cbet_def_opp = false;
        char enum_r_cbet_action = 'N';
        bool flg_r_float = false, flg_r_float_opp = false, flg_r_float_def_opp = false;
        char enum_r_float_action = 'N';
        bool flg_r_donk = false, flg_r_donk_opp = false, flg_r_donk_def_opp = false;
        char enum_r_donk_action = 'N';
        double val_curr_conv = 0;
    };

    // One row of cash_hand_player_combinations or tourney_hand_player_combinations: what
    // the player held on the flop (index 0), turn (1) and river (2).
    struct db_ho_hand_player_combinations
    {
        int id_hand = 0, id_gametype = 0, id_player = 0;
        bool category[3][9] = {}; // made-hand category 0 (high card) .. 8 (straight flush)
        int hand_strength[3] = {}, kicker[3] = {}, hole_cards_used[3] = {};
        bool gutshot_draw[2] = {}, straight_draw[2] = {}, double_gutshot_draw[2] = {}, flush_draw[2] = {};
        bool wrap[2] = {};
        int wrap_outs[2] = {};
        bool backdoor_flush_draw = false, backdoor_straight_draw = false;
        int flush_draw_rank[2] = {};
        int nut_straight_outs[2] = {}, other_straight_outs[2] = {};
        bool nut_flush_card[3] = {};
        int straight_high[3] = {};
        bool low_made[3] = {}, low_draw[2] = {};
        int low_value[2] = {};
    };

    // 1 "Holdem", 2 "Omaha Hi", 3 every other game.
    static int gameClass(const wxString& game);

    // Hand summary rows.
    void populateStruct(int id_table, int id_limit, int id_tourney, const HandHistoryDatabase::hand_info& hand,
                        db_ho_hand_summary& summary, DatabaseVariables* variables);
    static wxString generateSQL(const db_ho_hand_summary& summary, bool tournament);
    static void calc_round_cnt(const HandHistoryDatabase::player_info& player, db_ho_hand_summary& summary);

    // Player statistics rows: the detail record first, then the statistics record (which
    // sets the detail's id_suits), then the whole row with "{1}" in column 7.
    void populateStruct(int id_player, const HandHistoryDatabase::hand_info& hand,
                        const HandHistoryDatabase::player_info& player, db_ho_hand_player_detail& detail,
                        DatabaseVariables* variables);
    static wxString generateSQL(const db_ho_hand_player_detail& detail);
    void populateStruct(int id_limit, int id_player, int id_session_or_tourney,
                        const HandHistoryDatabase::hand_info& hand, double val_curr_conv,
                        const HandHistoryDatabase::player_info& player, db_ho_hand_player_statistics& statistics,
                        db_ho_hand_player_detail& detail, DatabaseVariables* variables);
    static wxString generateSqlCash(const db_ho_hand_player_statistics& statistics,
                                    const db_ho_hand_player_detail& detail);
    static wxString generateSqlTourney(const db_ho_hand_player_statistics& statistics,
                                       const db_ho_hand_player_detail& detail);

    // Player combination rows (the flag is not used).
    void populateStruct(int id_player, const HandHistoryDatabase::hand_info& hand,
                        const HandHistoryDatabase::player_info& player, db_ho_hand_player_combinations& combinations);
    static wxString generateSQL(const db_ho_hand_player_combinations& combinations, bool flag);

    // The row tests set the current hand identifier through this.
    friend class HandHistoryRowsTestAccess;

private:
    void collectQueueFailures();

    // Storing hands and summaries. `process` hands each completed item to one of the two
    // forms; they return an outcome code as `process` does. copyInfo writes one batch of
    // a target over a connection entry (count is 0 afterwards).
    int process(const HandHistoryDatabase::hand_info& hand, wxString& error);
    int process(const HandHistoryDatabase::tourney_summary_info& summary, const HandHistoryDatabase::hand_info& hand,
                const wxString& text, wxString& error);
    void copyInfo(dbconn& entry, DatabaseVariables* writer, Array<copy_info>& slots, int& count);

    // Bulk COPY and storing
    // The queued writes of the batch on that entry failed and were rolled back: each of
    // its hands becomes a failed hand with the reason.
    void batchRolledBack(dbconn& entry, const wxString& error);
    // The queued writes of the batch on that entry were committed: its hands are stored.
    void batchCommitted(dbconn& entry);
    // A hand counted as stored whose rows did not all reach the database: counted back
    // once, however many of its writes failed.
    void takeBackStoredHand(const wxString& handNo);
    // Sends the summary batches the run's writers gathered to their queues.
    void submitSummaryBatches();
    // Leaves out of the batch's first count slots every hand that the target holds
    // already, found by one look-up on their numbers, and completes each stored copy as a
    // refused duplicate would be. Returns how many were left out.
    int excludeStoredHands(Connection& connection, DatabaseVariables* writer, Array<copy_info>& slots, int count);
    // A hand refused as already stored gives the stored copy the hole cards it lacks.
    void completeStoredCopy(Connection& connection, DatabaseVariables* writer, const copy_info& slot);
    // The same for a stored copy already found: its id and how many of its players have
    // hole cards. `afterRollback`: the connection's batch transaction was just rolled back.
    void completeStoredCopy(Connection& connection, DatabaseVariables* writer,
                            const HandHistoryDatabase::hand_info& hand, int storedId, int storedCards,
                            bool afterRollback);
    // Looks one hand up in the target: true when the look-up ran, with the stored copy's id
    // (0 when the hand is not stored) and how many of its players have hole cards.
    static bool findStoredHand(Connection& connection, const HandHistoryDatabase::hand_info& hand, bool tournament,
                               int& storedId, int& storedCards);
    // Takes the slot's first players back out of their cash sessions.
    void undoSessions(DatabaseVariables* writer, const copy_info& slot, int players);
    // Writes the target's gathered batch over an idle connection entry.
    void writeBatch(int target);
    // The session a row identifier ended up in after sessions were joined.
    static int survivingSession(DatabaseVariables* writer, int rowId);
    // A batch whose writes are in flight on a connection: its hands count as stored once
    // it is committed; rolled back, its hands fail and its session changes are undone.
    struct batch_flight
    {
        Array<wxString> hands;
        std::vector<int> handIds;
        bool tournament = false;
        DatabaseVariables* writer = nullptr;
        std::vector<std::pair<int, DatabaseVariables::SessionInfo>> shares;
        DatabaseVariables::session_writes sessions;
    };
    std::map<const Connection*, batch_flight> batchHands;
    // Why the run's server is gone for good (it stopped answering and did not come back,
    // or its disk is full), empty while it serves; from then on nothing is sent to it.
    wxString serverGone;
    bool serverGoneReported = false;
    // After a failure on the connection: waits a while for the server to answer again.
    // True when it does; false when it is gone, with serverGone set.
    bool awaitServer(Connection& connection, const wxString& failure);
    // Starts the entry's next pending write; false when none is left.
    bool startPendingWrite(dbconn& entry);
    // Starts a thread that runs the writes in order on the connection and ends at the
    // first that fails.
    static std::shared_ptr<batch_sender> sendBatch(SmartPointer<Connection> connection,
                                                   std::vector<pending_write> writes);
    // Whether the batch in flight was committed after all (its writes failed, or the
    // connection was lost before the answer): 1 yes, 0 no, -1 not known (the reason in
    // error).
    int batchCommitState(Connection& connection, const batch_flight& flight, wxString& error);
    std::set<wxString> handsTakenBack;
    // A manual run updates the statistics cache of each target database on a connection
    // and thread of its own, so that the next hands are read and the next batch is written
    // meanwhile. Commits on the run's connection come in order, so an update after one
    // never sees a later batch half-stored; updates asked for while one runs are done by
    // one more. Automatic import waits for each update, as a hand's statistics need it.
    struct cache_worker;
    std::vector<std::unique_ptr<cache_worker>> cacheWorkers;
    // Asks the worker of the connection's database for an update of that game type; false
    // when the run has no worker for it (the caller updates at once).
    bool requestCacheUpdate(const SmartPointer<Connection>& current, bool tournament);
    // The hands a manual run committed since it last asked for an update, per database and
    // game type: an update is asked for once they reach kCacheUpdateHands, and for what is
    // left when the run's last batch is stored, so that a long run updates every few
    // thousand hands and a short one once.
    struct cache_backlog
    {
        SmartPointer<Connection> connection;
        wxString database;
        bool tournament = false;
        int hands = 0;
        bool asked = false;
    };
    std::vector<cache_backlog> cacheBacklog;
    static constexpr int kCacheUpdateHands = 2000;
    // Adds a committed batch's hands to the backlog; true when an update is due.
    bool cacheUpdateDue(const SmartPointer<Connection>& current, bool tournament, int hands);
    // Asks for the updates the backlog still holds (the run's end).
    void requestBackloggedCacheUpdates();
    // A worker's failed update is taken as a failed update after a batch is: the server is
    // waited for and the update tried once more, and a second failure stops the run. With
    // `wait`, first waits until every update asked for has run.
    void settleCacheUpdates(bool wait);
    // Ends the workers and lets their connections go, keeping in analyzeOwed the databases
    // whose first cache fill left its ANALYZE to the run's end: the vacuum after a long run
    // analyses them, and analyzeWhatIsOwed does for a run too short to vacuum. The whole
    // database's ANALYZE would otherwise hold the run's next cache updates and its result.
    void endCacheWorkers();
    std::vector<wxString> analyzeOwed;
    void analyzeWhatIsOwed();
    // Whether a failure during the run said the server's disk is full (its text), so that
    // a stop noticed later (a server restarting after the failed write) still names it.
    wxString diskFullFailure;
    // Keeps the failure text when it says the disk is full better than the one kept.
    void noteDiskFull(const wxString& failure);

    HandHistory* parser = nullptr;
    HandHistoryDatabase* builder = nullptr;
    std::recursive_mutex lock;
    bool begun = false;
    bool automatic = false;
    Array<cache_state> cacheStates;
    int currentHandId = 0;
    wxString playedDatabase;
    wxString observedDatabase;
    DatabaseVariables* writers[2] = {nullptr, nullptr};
    batch_info batches[2];
    // Per target: the next hand is looked up before its rows are built. On at the start of
    // a run and whenever a batch held stored hands (a file imported again), off once a hand
    // turns out new, so that a first import pays one look-up per run, not one per hand.
    bool lookUpStored[2] = {true, true};
    int storedInRun = 0;
    int importedToReport = 0;
    int duplicatesToReport = 0;
    int summariesToReport = 0;
    // Standalone summaries were handed to a writer's summary batch since the last hand.
    bool summariesGathered = false;
    Array<wxString> errors;
    Array<wxString> summaryErrors;
    Array<wxString> summaryRetries;
    // The standalone summaries of the run, kept until its end: a summary lists players
    // whose hands may come later in the run (it skipped their results, or a hand's own
    // result line changed them), and a tournament it could not make may be made by hands.
    // Each one that tournament hands followed is merged again once the last batch is
    // written, so that the run ends with what importing the files again would store.
    struct summary_reread
    {
        HandHistoryDatabase::tourney_summary_info summary;
        bool handsAfter = false;
    };
    std::vector<summary_reread> summaryRereads;
    void keepSummaryForReread(const HandHistoryDatabase::tourney_summary_info& summary, int code);
    void noteTourneyHand(const HandHistoryDatabase::hand_info& hand);
    void rereadSummaries();
    bool cacheUpdateFailed = false;
    bool deferMaintenance = false;
    std::vector<wxString> maintenanceWanted;
    Array<dbconn> connections;
    Array<tourney_detect_info> detectList;

    friend class HandHistoryDatabaseImportTestAccess;
};
