#pragma once

#include <mutex>
#include <unordered_map>

#include <wx/string.h>

#include "Core/SmartPointer.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"

class Connection;

// The live statistics of the HUD tables: while the HUD table controller runs, every hand
// of an open table is summed up in the active database's live tables (one row per live
// table, one per player and live table, cash and tournament apart), which statistics over
// the table itself read. The tables are emptied when the controller starts and stops, so
// they only ever hold the tables of the current run; live table numbers count from 1.
//
// One process-wide instance between startup and shutdown. A recursive mutex guards the
// connection, the player-id caches and the table counter; the connection is used by this
// manager alone and stays bound to the database that was active at start.
class LiveStatsManager
{
public:
    struct live_table_info_t
    {
        uint32_t table = 0;
        double ante = 0;
        double smallBlind = 0;
        double bigBlind = 0;
        double averageStack = 0;
        double minimumStack = 0;
        double pot = 0;
        double rake = 0;
        int32_t players = 0;
        int32_t sawFlop = 0;
        wxString winner;
    };
    struct live_player_info_t
    {
        int32_t player = 0;
        int32_t realPlayer = 0;
        uint32_t table = 0;
        double ante = 0;
        double before = 0;
        double stack = 0;
        double won = 0;
    };

    // Creates the instance when there is none and starts it; the controller's start.
    static void startup();
    // Stops and deletes the instance; the controller's stop.
    static void shutdown();
    // The instance, or null.
    static LiveStatsManager* inst();

    // Connects to the active database and empties the live tables.
    void start();
    // Empties the live tables and lets the connection go.
    void stop();
    // The next live table number (1 for the first).
    uint32_t getNextTableId();
    // Records one hand of a live table, all of it or (on a failing statement) nothing.
    // `replayer`: the table shows a replayer's hands, whose stacks are the hand's start.
    void update(uint32_t table, bool replayer, const HandHistoryDatabase::hand_info& hand);

    void checkPreparedStatements();
    // The alias-resolved and the real id of a player; both 0 when the player is unknown.
    void getPlayerId(int siteId, const wxString& name, int32_t& id, int32_t& realId);
    bool updatePlayer(const wxString& type, const live_player_info_t& player);
    bool updateTable(const wxString& type, const live_table_info_t& table);

    // The connection the manager holds (tests look at the tables through it).
    SmartPointer<Connection> connection();

    ~LiveStatsManager();
    LiveStatsManager(const LiveStatsManager&) = delete;
    LiveStatsManager& operator=(const LiveStatsManager&) = delete;

private:
    LiveStatsManager() = default;
    // Runs the statement; false with the error logged when it fails. `rows` receives the
    // rows it changed.
    bool run(const wxString& sql, int* rows = nullptr);
    void truncate();

    static std::recursive_mutex sm_instLock;
    static LiveStatsManager* m_inst;

    std::recursive_mutex m_lock;
    SmartPointer<Connection> m_connection;
    std::unordered_map<std::wstring, int32_t> m_playerIds;
    std::unordered_map<std::wstring, int32_t> m_realPlayerIds;
    uint32_t m_lastTableId = 0;
};
