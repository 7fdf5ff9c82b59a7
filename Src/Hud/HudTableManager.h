#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/LoadBalancer.h"
#include "Core/Platform/WindowManager.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/TableManager.h"
#include "Database/Query/Query.h"
#include "Hud/LayoutManager.h"

class Connection;
class SiteInterface;
class WindowUpdater;

// The HUD table controller: one process-wide object with a thread of its own that keeps
// the HUD running while the user plays. It takes the hands that import, the hand grabbers
// and the replayer hand over (processHand, on their threads), keeps one record per open
// poker table, finds each table's window on screen through the table's site (or lets the
// user pick it with Table Select overlays when several windows match), gives the window a
// HUD overlay (a WindowUpdater) and keeps the seated players of every table up to date.
// Every change of a HUD goes to VelvaneHud4 through the HUD manager.
//
// The object exists while it has users: automatic import and each replayer HUD call
// startup; the end of automatic import with no user left, or the program's exit
// (shutdown), stops it. It installs itself below the HUD (TableManager) at program start,
// so that the site and import layers reach it without including this header.
//
// The thread runs a round every 25 ms (1025 ms while the HUD is off), and at once when
// there is work for it: a hand handed over, a running statistics query that may have
// ended (looked at every 2 ms while one runs), a stop or a switch of the HUD. It takes the
// waiting hands and matches them to tables, and while the HUD is on and the HUD's
// databases answer, it searches the windows of tables without one, checks that the
// windows of the others are still there, and builds the HUD of every table with a new
// hand: the table refresh loads the table's profile and places its items, the profile's
// statistic queries are queued per table, started on the FAST (cache) and SLOW channels
// and their results formatted into the HUD items. The SLOW channel has connections of its
// own for several tables at once, so that one table's long query (a session's statistics)
// does not hold up the next table's; a free connection takes the best query of a table
// with none running, else the best of all. Every hand of a table is also summed up
// in the live statistics tables (LiveStatsManager), which the live statistics read; the
// session statistics read the players' running sessions through the statement rewriters
// of HudSqlEditors.h. The steps not part of this build (notes, hole cards, some HUD
// requests) log once that they are not available.
//
// Locks, all recursive: sm_inst_cs (start, stop, users) is taken before m_tablesLock and
// m_waitingLock and never by the thread, which doShutdown joins while holding it;
// m_waitingLock and m_tableListLock are never held together with m_tablesLock. The
// thread holds m_tablesLock for the table part of a round, never across its sleeps;
// requests from the HUD program take it too, so they never interleave with a round.
class HudTableManager : public TableManager::Receiver
{
public:
    using table_detail = TableManager::table_detail;
    using window_detail = WindowManager::window_detail;

    // A player's own filter choice on the HUD.
    struct seat_filter
    {
        int kind = 0;
        int value = 0;
        bool used = false;
    };

    // One player seated at a HUD table, identified by name and (rotated) seat.
    struct seat_info
    {
        wxString m_name;
        wxString m_secondName;
        // The name shown when it differs from the name, else empty.
        wxString m_displayName;
        // 1-based, after the preferred-seat rotation.
        int m_seat = 0;
        wxString m_lastHandNumber;
        int m_handsInDatabase = 0;
        int m_handsSeen = 0;
        bool m_sessionStats = false;
        bool m_enoughHands = false;
        float m_stackBB = 0;
        Array<seat_filter> m_filters;
    };

    // The loaded HUD layout of a table or a Table Select overlay.
    struct table_layout_info
    {
        LayoutManager::profile_data m_profileData;
        // A profile was loaded into it (by the table refresh).
        bool m_loaded = false;
    };

    // One statistic query waiting or running for a table, named by the table's index.
    // Waiting while it has no job, started while it holds one; the query itself is the
    // profile's own object, shared with the record.
    struct pending_query
    {
        int m_id = 0;
        int m_tableIndex = 0;
        int m_priority = 0;
        int m_source = 0;
        int m_showType = 0;
        bool m_fast = false;
        bool m_popup = false;
        bool m_allowCache = false;
        bool m_session = false;
        // 0 lifetime, 1 session, 2 the hero's own.
        int m_mode = 0;
        wxString m_label;
        // One line per player limited to a stack range: the player's name, a tab, the note.
        wxString m_filterNotes;
        SmartPointer<Query> m_query;
        SmartPointer<LoadBalancer::Job> m_job;
        SmartPointer<Query::SqlEdit> m_sqlEditor;
        SmartPointer<LayoutManager::query_data> m_profileQuery;
        QueryFilter m_filter;

        bool started() const { return m_job && m_job.useCount() > 0; }
    };

    // What the replayer window says about its table when it hands a hand over, read on
    // the GUI thread that owns the table: the controller's thread never reads the
    // replayer's own arrays, which the next hand replaces.
    struct replayer_view
    {
        // The window's native id (its X window).
        unsigned long windowId = 0;
        // Per hand seat number n, entry n - 1: the seat's centre, in pixels of the window.
        Array<wxPoint> centerPoints;
        wxSize windowSize;
        // The replayer shows its players under their coach-mode names; so does its HUD.
        bool coachMode = false;
    };
    // One open poker table.
    struct table_info
    {
        int m_siteId = 0;
        wxString m_tableName;
        wxString m_tourneyNumber;
        table_detail m_detail;
        window_detail m_window;
        SmartPointer<WindowUpdater> m_windowUpdater;
        // Newest first, at most 10.
        Array<HandHistoryDatabase::hand_info> m_hands;
        Array<HandHistoryDatabase::hand_info> m_fastFoldHands;
        bool m_newHand = true;
        bool m_rebuild = true;
        bool m_refreshPending = false;
        bool m_closed = false;
        // Milliseconds of the controller's clock.
        int m_searchSince = 0;
        int m_lastHandTime = 0;
        int m_cardsShownTime = 0;
        bool m_hudEnabled = true;
        bool m_configureCards = false;
        bool m_replayer = false;
        // The replayer window that the table shows (borrowed; replayer tables only).
        void* m_replayerWindow = nullptr;
        // The replayer window's view that came with its newest hand.
        replayer_view m_replayerView;
        bool m_coachMode = false;
        bool m_instant = false;
        bool m_useCache = false;
        bool m_tournament = false;
        bool m_windowIdKnown = false;
        int m_lastPlayerCount = 0;
        Array<seat_info> m_seats;
        wxString m_heroName;
        wxString m_heroAlias;
        wxString m_tableHero;
        wxString m_lastHandNumber;
        wxString m_sessionStartHand;
        SmartPointer<table_layout_info> m_tableItems;
        wxString m_profileName;
        bool m_profileFixed = false;
        int m_gameKind = 0;
        int m_gameCode = 0;
        int m_treatAsSeats = 0;
        bool m_reviewCards = false;
        int m_liveStatsId = 0;
        int m_lastSearchTime = 0;
        // m_lastSearchTime holds a search (0 is a time like any other on the clock).
        bool m_searched = false;
        bool m_awaitingSelect = false;
        unsigned m_tableSelectId = 0;
        unsigned m_selectedWindowId = 0;
        // The seats of a hand could not be rotated; said once per table.
        bool m_rotationRefusedLogged = false;
    };

    // A candidate window that shows a Table Select overlay.
    struct table_select_info
    {
        table_detail m_detail;
        window_detail m_window;
        SmartPointer<WindowUpdater> m_windowUpdater;
        SmartPointer<table_layout_info> m_tableItems;
        // The Table Selects the overlay shows; it goes with the last.
        Array<unsigned> m_ids;
    };

    // The tables that have a window, as parallel arrays.
    struct table_list
    {
        Array<int> site_id;
        Array<wxString> table;
        Array<bool> is_tourney;
        Array<bool> hud_showing;
        Array<wxString> hud_profile;
    };

    // Installs the controller below the HUD: the lifecycle of TableManager.
    static void install();
    // One user more; the first starts the controller, its thread, the HUD manager and
    // the live statistics.
    static void startup();
    // Stops everything whatever the number of users.
    static void shutdown();
    static void autoImportShutdown();
    // A replayer's HUD ended: one user less, never a stop.
    static void replayerShutdown(void* replayer);

    // The replayer window's hand: a copy goes to the controller as the hand of a table
    // whose window is that replayer window.
    static void processReplayerHand(void* window, const HandHistoryDatabase::hand_info& hand,
                                    const replayer_view& view);
    // Drops every replayer table (their HUDs go); the next hand builds them again.
    static void resetReplayer();
    // The running instance, or null.
    static HudTableManager* inst();
    static int userCount();

    // The controller's clock in milliseconds (vnxGetTime unless replaced); returns the
    // clock it replaces. For tests that follow the 31 seconds of a window search.
    using Clock = std::function<int()>;
    static Clock setClock(Clock clock);
    static int now();
    // The pause between two rounds when nothing wakes the thread (25 ms); returns the one
    // it replaces. Tests lengthen it to see that a hand handed over starts a round.
    static int setRoundPause(int ms);
    // Starts the thread's next round now instead of at the end of its pause.
    void wake();
    // Milliseconds from `then` to `later` on that clock, which wraps at 32 bits (and may
    // stand anywhere in its range when the program starts).
    static uint32_t elapsed(int then, int later)
    {
        return static_cast<uint32_t>(later) - static_cast<uint32_t>(then);
    }

    // The menu operations of the main window, on the GUI thread.
    void startHud();
    void stopHud();
    void restartHud();
    void hudOptionsChanged();
    // 0 off, 1 on, -1 stop requested.
    int hudState();

    // Marks the tables of the overlay (every table when null) for a refresh and a
    // rebuild; with `reselect` they are closed and search their window again.
    void reset(WindowUpdater* overlay, bool reselect);
    void layoutsReloaded();
    table_list getTableList();

    // The user picked an overlay's window for a Table Select.
    void tableSelect(WindowUpdater* overlay, unsigned id);

    // ---- requests of the HUD program (on the HUD manager's thread) ----
    // Saves the overlay's layout (also of a Table Select overlay) and moves the groups
    // of the tables that show the same profile and layout to the same places.
    void save(WindowUpdater* updater);
    void enableTableHud(WindowUpdater* updater, bool enable);
    void enableTableHudAll(bool enable);
    // `choice` the seats to treat the table as (0: its own size).
    void treatAs(WindowUpdater* updater, unsigned choice);
    void review(WindowUpdater* updater);
    void toggleShowCards(WindowUpdater* updater);
    void setSessionStats(WindowUpdater* updater);
    void setLifetimeStats(WindowUpdater* updater);
    void toggleSessionStats(WindowUpdater* updater, const wxString& player);
    void resetSessionStats(WindowUpdater* updater);
    void resetSessionStats(WindowUpdater* updater, const wxString& player);
    // The player's buddy mark changed: his tables populate their groups again.
    void setBuddy(const wxString& player, int siteId, bool buddy);
    // Pins the profile to the overlay's table (automatic switching off); false when no
    // table has the overlay. The second form names the table by site and name.
    bool changeProfile(WindowUpdater* updater, const wxString& profile);
    bool changeProfile(const wxString& table, int siteId, const wxString& profile);
    // The table's profile becomes the rule for tables of its kind with any player count.
    void setProfileActiveDefault(WindowUpdater* updater);
    // The table's profile is pinned to the other tables of its kind.
    void setProfileActiveOnOthers(WindowUpdater* updater);
    // What the table shows: its profile, "<No Hud>", "<Hud Loading...>", or empty.
    wxString getTableProfile(int siteId, const wxString& table);
    // A popup of one player (or of the table, with an empty name) takes the channels.
    void getPopupStats(WindowUpdater* updater, const wxString& player);
    // Sets, changes or (with its current value) removes one filter of a seated player and
    // queries the table again.
    void playerSetFilter(WindowUpdater* updater, const wxString& player, int kind, int value);

    // Runs `fn` with the tables and the Table Select overlays under the tables lock (the
    // add-on requests and the tests read them this way).
    void withTables(const std::function<void(Array<table_info>& tables, Array<table_select_info>& selects)>& fn);
    // Runs `fn` under the tables lock with the overlay registered under `id`, or null.
    void withOverlay(unsigned id, const std::function<void(WindowUpdater* overlay)>& fn);

    // The statistic queries waiting or running for all tables.
    int pendingQueryCount();
    // Runs `fn` under the waiting lock with the hands handed in and not yet taken by the
    // thread (the tests hold the queue this way).
    void withWaitingHands(const std::function<void(const Array<HandHistoryDatabase::hand_info>& hands)>& fn);

    // One round's table part as the thread runs it (database check, window checks and
    // searches, the building of tables with new hands, the table list); for timing.
    void runRound();

    ~HudTableManager() override;
    HudTableManager(const HudTableManager&) = delete;
    HudTableManager& operator=(const HudTableManager&) = delete;

private:
    HudTableManager();

    static void doStartup();
    static void doShutdown();

    // TableManager::Receiver: the producers' entry.
    void processHand(const HandHistoryDatabase::hand_info& hand) override;
    void extractWaitingHandsAndNotes(Array<HandHistoryDatabase::hand_info>& hands, Array<wxString>& notes);
    void processWaitingHands(Array<HandHistoryDatabase::hand_info>& hands);
    void updateTable(table_info& table, const HandHistoryDatabase::hand_info& hand, int rule);
    void closeTable(table_info& table);
    // Records the table's hand in the live statistics tables.
    static void updateLiveStats(const table_info& table, const HandHistoryDatabase::hand_info& hand);
    void removeTable(int index);
    void resetImportHands();
    table_list buildTableList();

    void Entry();
    void round(Array<wxString>& notes);
    // Under the tables lock; false when the databases could not be reached.
    bool tablePass(Array<wxString>& notes, table_list& list);
    void clearTables(bool removeAll);
    void restartTables();
    bool checkDatabaseConnections();

    bool findTableWindow(int index, bool recheck);
    bool handleInvalidatedWindow(int index);
    unsigned attachTableSelect(const HandHistoryDatabase::hand_info& hand, Array<window_detail>& windows,
                               Array<table_detail>& details);
    void tableSelectHand(unsigned id, const HandHistoryDatabase::hand_info& hand);
    void removeTableSelect(int index);
    static uint32_t firstOptionWord(const table_info& table);
    static uint32_t secondOptionWord(const table_detail& detail);

    void processPlayers(int index);
    // The revealed cards of the newest hand (or the configure mode's demonstration) on the
    // seats' card items, and their time-out.
    void showHoleCards(table_info& table);
    void checkHoleCardsTimeout(table_info& table);
    void clearStats(table_info& table, int seat);
    void setInstantHudLiveStats(table_info& table);

    // The steps of the HUD statistics not built yet log once that they are not available.
    void refresh(int index);
    bool checkProfile(int index);
    void retrieve(int index, bool popup = false, const wxString& player = wxString());
    void clearQueries(table_info& table);
    // Whether the record serves one of the queries of the table's loaded profile.
    static bool servesTable(const pending_query& query, const table_info& table);
    // One player's condition of a tournament query with stack filters: his statistics
    // in the stack range chosen for his stack's bucket; the note line goes to `notes`.
    wxString stackClause(table_info& table, const wxString& name, wxString& notes);
    void processQueries();
    // The number of the newest hand of the query's table, for the hand's timeline.
    wxString newestHandOf(const pending_query& query) const;
    void checkQueriesAndPopulate();
    // A result row under a name no seat has: the seat whose player is an alias of it
    // learns it as his second name.
    void lookupPlayerAlias(table_info& table, const wxString& name, const wxString& site);
    void formatStat(table_info& table, SmartPointer<TableItemText>& item, int column, SmartPointer<Query>& query,
                    bool summary, bool coachMode, bool hero, const wxString& identityName);
    wxString formatTooltip(int column, SmartPointer<Query>& query, bool coachMode, bool hero);
    void clearProfileData(table_info& table);
    // The table whose overlay it is, or null; under the tables lock.
    table_info* tableOf(WindowUpdater* updater);
    void updatePositions(const table_info& source);
    void saveLayout(table_info& table);
    void saveLayout(table_select_info& overlay);
    // Tells the user of a failed save once for each new error text.
    void layoutSaved(bool saved, const wxString& error);
    void enableTableHud(table_info& table, bool enable);
    void cancelPendingPopupQueries(int index);
    void resetPendingQueries();
    void notAvailable(const char* step);
    // ---- player notes on the note icons ----
    // The notes manager's player-note signal, on the saving thread: only marks the player
    // ("site:name") for the thread's next round.
    void noteChanged(int siteId, wxString player);
    // Under the tables lock: the note icons of every seated player whose key is listed.
    void updatePlayerNotes(const Array<wxString>& keys);
    // Fills the icons of every seated player of the table (after its players or
    // statistics changed); shows those of players with stored hands.
    void fillNoteIcons(table_info& table);
    // Reads the player's note, rating, automatic and app notes into one icon.
    void setPlayerNotes(const table_info& table, const wxString& name, SmartPointer<TableItemNoteEditor>& icon);
    void setPlayerNotes(const table_info& table, const wxString& name, SmartPointer<TableItemNoteEditor>& icon,
                        SmartPointer<Connection>& connection);
    // A connection over the HUD's databases for the notes, or null.
    SmartPointer<Connection> notesConnection();
    // Wakes the HUD program for the commands queued.
    static void signalHud();

    static std::recursive_mutex sm_inst_cs;
    static std::atomic<HudTableManager*> sm_inst;
    static std::atomic<int> sm_ref_count;

    std::recursive_mutex m_tablesLock;
    Array<table_info> m_tables;
    Array<pending_query> m_pendingQueries;
    int m_nextQueryId = 0;
    Array<table_select_info> m_tableSelects;
    wxString m_databases;
    Array<SmartPointer<Connection>> m_connections;
    // The SLOW channel's connections.
    static constexpr int slowConnections = 3;
    int m_connectionQueryLimit = 2;
    int m_queriesStarted = 0;
    int m_queriesPopulated = 0;
    std::atomic<int> m_lastQueryTime{0};
    // The error text of the last failed layout save the user was told of.
    wxString m_layoutSaveError;
    bool m_cashCacheComplete = false;
    bool m_tourneyCacheComplete = false;
    // Read without the tables lock by the producers.
    std::atomic<int> m_hudState{0};

    // The views that came with the replayer windows' newest hands, by window. A lock of
    // its own, taken last and held for a copy only.
    replayer_view replayerViewOf(void* window);
    // The replayer table's window and seats from the view its window sent.
    bool placeReplayerTable(int index);
    // Gives the table the window: its overlay, its players' HUD.
    bool attachWindow(int index, const window_detail& window, bool recheck);
    std::mutex m_replayerViewLock;
    std::map<void*, replayer_view> m_replayerViews;
    std::recursive_mutex m_waitingLock;
    Array<HandHistoryDatabase::hand_info> m_waitingHands;
    Array<wxString> m_changedNotes;

    std::atomic<bool> m_running{false};
    // The thread's pause between rounds, cut short by wake().
    std::mutex m_wakeLock;
    std::condition_variable m_wakeCondition;
    bool m_wakeUp = false;
    // Waits out the pause unless woken; true when woken.
    bool waitForWork(int ms);
    std::atomic<bool> m_restartTables{false};
    std::atomic<bool> m_optionsChanged{false};

    std::recursive_mutex m_tableListLock;
    table_list m_tableList;

    std::mutex m_notAvailableLock;
    std::set<wxString> m_notAvailable;

    TableManager::Receiver* m_previousReceiver = nullptr;
    SlotContainer m_slots;
    std::thread m_thread;
};
