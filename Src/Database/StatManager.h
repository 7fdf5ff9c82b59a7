#pragma once

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/SmartPointer.h"
#include "Database/Connection.h"

// The statistic manager as the database layer sees it: the owner of the four
// player-statistics cache tables of a database (cash_cache, cash_custom_cache,
// tourney_cache, tourney_custom_cache).
//
// This is the part that exists before the statistic definitions do. It creates the cache
// tables with their nine key columns (id_player, id_gametype, id_limit or id_blinds,
// cnt_players, position_type, flg_has_position_f/_t/_r, date_played_year_week) and the
// indexes of "/Schemas/index.cache.postgres.sql", records the cache settings, empties the
// tables and merges the rows of two players. It has no value columns and no update
// functions to generate, so an update or a rebuild has nothing to compute and succeeds.
//
// Making the instance installs it as the data-maintenance operations' cache merge and
// cache update (DataMaintenanceHooks).
class StatManager
{
public:
    // The process-wide manager, made on first use.
    static StatManager* inst();

    StatManager(const StatManager&) = delete;
    StatManager& operator=(const StatManager&) = delete;

    // Drops the cache date functions, runs the functions schema file with the day-start
    // offset, creates the cache tables (all with force; without it only those missing or
    // lacking a key column; only the custom ones with customOnly) and stores
    // "dbversion-vn4-cachefuncs" and "general-options:day-start-offset". False with the
    // reason in error.
    bool cacheCreate(SmartPointer<Connection>& connection, wxString& error, bool force, bool customOnly);
    // The cache indexes again, ANALYZE, and "dbversion-vn4-cachefuncs"; runs inside the
    // caller's transaction (writes no BEGIN or COMMIT of its own).
    bool cacheCreateFuncs(SmartPointer<Connection>& connection, wxString& error);
    // Brings the cash (tournament false) or tournament cache of the players up to date.
    bool cacheUpdate(SmartPointer<Connection> connection, bool tournament, wxString& error, Array<int> players,
                     Array<int> weeks);
    // Truncates the chosen cache tables and sets their watermarks to '0'.
    bool cacheClear(SmartPointer<Connection> connection, wxString& error, bool cash, bool tournament,
                    bool customOnly);
    // Adds every cache row of player `from` into the row of `into` with the same key (or
    // moves it to `into` when there is none), then deletes the rows of `from`. Runs on
    // the caller's connection, inside its transaction.
    bool cacheMergePlayers(SmartPointer<Connection> connection, int into, int from, wxString& error);

    // The version of the cache functions this program writes.
    static constexpr int cacheFuncsVersion = 400003;

private:
    StatManager();
    ~StatManager();

    // One cache table: false with the reason in error.
    bool createTable(Connection& connection, wxString& error, const wxString& kind, const wxString& limitColumn,
                     bool custom);
    // Runs the index file for one table; false with the reason in error.
    bool createIndexes(Connection& connection, wxString& error, const wxString& table, const wxString& limitColumn);
    // Whether the table is missing or lacks one of its key columns.
    bool needsCreate(Connection& connection, const wxString& table, const wxString& limitColumn);
    // One settings row written without a transaction of its own.
    bool writeSetting(Connection& connection, const wxString& key, const wxString& value, wxString& error);
    // Marks the statistics of the active database for validation after a failure.
    void flagForValidation();
};
