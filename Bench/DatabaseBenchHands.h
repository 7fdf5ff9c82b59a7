#pragma once

#include <initializer_list>

// The generated tracker database the report benchmarks run on: the shipped schema in the
// benchmark database of the test server with 100,000 hand rows of 500 players over ten
// cash limits and the summary row of each hand, made once per program.
#include <cstdlib>
#include <string>

#include <libpq-fe.h>

#include "BenchToolkit.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Database/ConnectionManager.h"
#include "Database/Query/Query.h"
#include "Database/Stats/StatManager.h"
#include "DatabaseBenchServer.h"

namespace DatabaseBenchHands
{
inline constexpr int kHands = 100000;
inline constexpr int kPlayers = 500;

using DatabaseBenchServer::run;

// The shipped schema and 100,000 generated hands of 500 players, made once per program.
inline bool storedHands(std::string& reason)
{
    static int state = 0;
    static std::string failure;
    if (state != 0)
    {
        reason = failure;
        return state == 1;
    }
    state = 2;
    if (!DatabaseBenchServer::ensureDatabase(failure))
    {
        reason = failure;
        return false;
    }
    PGconn* conn = PQconnectdb(DatabaseBenchServer::conninfo(DatabaseBenchServer::databaseName()).c_str());
    const wxString script = wxReadFile(DatabaseBenchServer::buildFolder() + "/Data/Schemas/schema.postgres.sql");
    const std::string schema(
        wxReplace(script, "{postgresuser}", wxString::FromUTF8(DatabaseBenchServer::env("VN_TEST_PGUSER"))).utf8_str());
    const bool ok =
        PQstatus(conn) == CONNECTION_OK && !schema.empty() && run(conn, schema, failure) &&
        run(conn,
            "INSERT INTO player (id_player, id_site, player_name, player_name_search) SELECT g, 100, 'Player ' || g, "
            "'player ' || g FROM generate_series(1, " + std::to_string(kPlayers) + ") g",
            failure) &&
        run(conn,
            "INSERT INTO cash_limit (id_limit, limit_name, id_gametype, limit_currency, amt_sb, amt_bb) SELECT g, "
            "'NL' || g, 1, 'USD', g * 0.5, g FROM generate_series(1, 10) g",
            failure) &&
        run(conn,
            "INSERT INTO cash_hand_player_statistics (id_hand, id_gametype, id_player, id_player_real, id_holecard, "
            "id_limit, id_session, date_played, \"position\", cnt_players, flg_vpip, flg_p_first_raise, cnt_p_raise, "
            "amt_won, amt_bet_p, flg_f_saw, flg_t_saw, flg_r_saw, flg_showdown, flg_won_hand, id_final_hand, "
            "id_final_hand_lo, holecard_1, holecard_2, holecard_3, holecard_4, id_suits) "
            "SELECT g / 6, 1, g % " + std::to_string(kPlayers) + " + 1, g % " + std::to_string(kPlayers) +
                " + 1, g % 169, g % 10 + 1, g / 500, timestamp '2026-01-01' + g * interval '1 minute', g % 6, 6, "
                "g % 4 = 0, g % 7 = 0, g % 3, (g % 21) - 10, g % 5, g % 3 = 0, g % 5 = 0, g % 8 = 0, g % 9 = 0, "
                "g % 11 = 0, 0, 0, 0, 0, 0, 0, 0 FROM generate_series(1, " + std::to_string(kHands) + ") g",
            failure) &&
        // Every hand has its summary row, as an import stores it: the statistics cache and
        // the reports by site read the hands' site from it.
        run(conn,
            "INSERT INTO cash_hand_summary (id_hand, id_gametype, id_site, id_limit, id_table, hand_no, date_played, "
            "date_imported, cnt_players, button) SELECT h, 1, 100, h % 10 + 1, h / 50 + 1, 'B' || h, "
            "timestamp '2026-01-01' + h * 6 * interval '1 minute', timestamp '2026-06-01', 6, h % 6 "
            "FROM generate_series(0, " + std::to_string(kHands / 6) + ") h",
            failure) &&
        run(conn, "ANALYZE", failure);
    if (PQstatus(conn) != CONNECTION_OK)
        failure = PQerrorMessage(conn);
    PQfinish(conn);
    state = ok ? 1 : 2;
    reason = failure;
    return ok;
}

// What a report benchmark needs before its first window: the toolkit, a user folder of its
// own (a fresh temporary folder named after the benchmark), the build's data folder and the
// generated hands. False with the reason when any of it is missing.
inline bool startReportBench(const char* name, std::string& reason)
{
    if (!startToolkit())
    {
        reason = "no display";
        return false;
    }
    std::string folder = std::string("/tmp/vnbench-") + name + "-XXXXXX";
    if (!mkdtemp(folder.data()))
    {
        reason = "no temporary folder";
        return false;
    }
    Options::setUserDirectory(wxString::FromUTF8(folder));
    Options::setAppDirectory(DatabaseBenchServer::buildFolder());
    return storedHands(reason);
}

// The benchmark's database as the program's active one under `entry`, with the query hooks,
// the shipped catalogue and its statistics cache made over the stored hands, as the program
// has them at start. `owner` names the connection. False with the reason when any of it fails.
inline bool activateWithCache(const char* entry, const char* owner, std::string& reason)
{
    Query::installHooks();
    DatabaseBenchServer::setDatabaseEntry(entry, DatabaseBenchServer::databaseName());
    ConnectionManager::inst()->setActiveDatabaseName(entry);
    StatManager::inst()->loadStats();
    wxString error;
    SmartPointer<Connection> connection = ConnectionManager::inst()->getConnectionWait(entry, error, owner, true);
    if (!connection)
    {
        reason = "no connection: " + error.utf8_string();
        return false;
    }
    if (!StatManager::inst()->cacheCreate(connection, error, true, false) ||
        !StatManager::inst()->cacheRebuild(connection, error, false))
    {
        reason = "the statistics cache was not made: " + error.utf8_string();
        return false;
    }
    return true;
}

// Puts "Player 1" in the first seat of every stored hand he is not in yet (the hero of the
// results benchmarks), runs the extra statements given, then ANALYZE. False with the reason.
inline bool seatPlayerOneEverywhere(std::string& reason, std::initializer_list<const char*> extra = {})
{
    PGconn* conn = PQconnectdb(DatabaseBenchServer::conninfo(DatabaseBenchServer::databaseName()).c_str());
    bool ok = PQstatus(conn) == CONNECTION_OK &&
              DatabaseBenchServer::run(conn,
                                       "UPDATE cash_hand_player_statistics SET id_player = 1, id_player_real = 1 "
                                       "WHERE \"position\" = 0 AND id_player <> 1 AND id_hand NOT IN (SELECT id_hand "
                                       "FROM cash_hand_player_statistics WHERE id_player = 1)",
                                       reason);
    for (const char* sql : extra)
        ok = ok && DatabaseBenchServer::run(conn, sql, reason);
    ok = ok && DatabaseBenchServer::run(conn, "ANALYZE", reason);
    if (PQstatus(conn) != CONNECTION_OK)
        reason = PQerrorMessage(conn);
    PQfinish(conn);
    return ok;
}
} // namespace DatabaseBenchHands
