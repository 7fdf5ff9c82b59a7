/*
 * Keeps the cache tables filled by calling the database's update functions. The central state is a
 * watermark per cache in the settings table, the highest hand id already counted. The incremental
 * cacheUpdate adds the hands above it, the overloads with players recompute those players up to
 * it, and cacheRebuild recomputes everybody and then sets it anew. cacheMergePlayers works on the
 * rows directly, adding one player's sums to another's. A process-wide count of slow updates leads
 * to a notice shown to the user.
 */
#include "Database/Stats/StatManagerInternal.h"

#include <atomic>

#include <wx/icon.h>

#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Profiler.h"
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Database/ConnectionManager.h"
#include "Database/Stats/StatManagerCacheInternal.h"

using namespace StatCache;

namespace
{
const char* const kComponent = "StatManager";

// An update statement slower than this counts towards the housekeeping notice.
constexpr double kSlowUpdateSeconds = 1.0;

// Guards the two hooks below; the counter and the flag are atomic and need no lock.
std::mutex g_cacheHooksLock;
StatManager::CacheClockFn g_clock;
StatManager::AutoImportRunningFn g_autoImportRunning;
std::atomic<int> g_slowUpdates{0};
std::atomic<bool> g_noticeShown{false};

// The hook runs while the lock is held, so a clock must not call setCacheClock or
// setAutoImportRunning: the mutex is not recursive.
double now()
{
    std::lock_guard<std::mutex> lock(g_cacheHooksLock);
    return g_clock ? g_clock() : Profiler::time();
}

// The hook is copied under the lock and called after its release, so it may take its time or set
// hooks itself. No hook means not running.
bool autoImportRunning()
{
    StatManager::AutoImportRunningFn running;
    {
        std::lock_guard<std::mutex> lock(g_cacheHooksLock);
        running = g_autoImportRunning;
    }
    return running && running();
}

void showHousekeepingNotice()
{
    wxMessageBoxVN3Async(
        "<html><body>Your database is slowing down resulting in slow import times.<br><br>Please run a full "
        "database housekeeping, following the guide linked below, to ensure that your database is operating at "
        "peak performance:<br><br><a href=\"https://www.velvane.com/guides/VN4/databases/database-housekeeping\">"
        "Velvane 4 - Database Housekeeping Guide</a></body></html>",
        "Database Housekeeping Recommended", wxOK | wxICON_WARNING, nullptr, false);
}

// Turns 5 and 6 into "5,6" and an empty list into an empty text. The caller adds the braces of an
// array literal.
wxString joinInts(const Array<int>& values)
{
    wxString text;
    for (int value : values)
        text += wxString::Format("%d,", value);
    if (!text.empty())
        text.RemoveLast();
    return text;
}
} // namespace

// cacheRebuild takes this exclusively, which shuts out whoever holds it shared. The static is
// created on first use, and the language makes that thread-safe.
std::shared_mutex& StatManager::cacheStoreGuard()
{
    static std::shared_mutex guard;
    return guard;
}

// The swap leaves the previous hook in the parameter, which is returned so that a caller can put
// it back later.
StatManager::CacheClockFn StatManager::setCacheClock(CacheClockFn clock)
{
    std::lock_guard<std::mutex> lock(g_cacheHooksLock);
    std::swap(g_clock, clock);
    return clock;
}

StatManager::AutoImportRunningFn StatManager::setAutoImportRunning(AutoImportRunningFn running)
{
    std::lock_guard<std::mutex> lock(g_cacheHooksLock);
    std::swap(g_autoImportRunning, running);
    return running;
}

void StatManager::cacheResetSlowUpdates()
{
    g_slowUpdates = 0;
    g_noticeShown = false;
}

// The mark is set on the active database; with none active, nothing is recorded.
void StatManager::cacheFailedFlagStatsForValidation()
{
    ConnectionManager* manager = ConnectionManager::inst();
    const wxString active = manager->getActiveDatabase();
    if (!active.empty())
        manager->setSetting(active, "validate_stats", "Y");
}

bool StatManager::cacheUpdate(SmartPointer<Connection>& connection, bool tournament, wxString& error,
                              bool* analyzeOwed)
{
    if (!connection)
    {
        error = "Unable to update cache for null connection";
        return false;
    }
    const wxString kind = tournament ? "tourney" : "cash";
    const double start = now();
    // One statement reads the watermark and runs both functions. The value returned is the one
    // from when the statement began, so 0 tells a first fill from a later update.
    SmartPointer<ResultSet> result = connection->execute(
        wxReplace("SELECT setting_value, update_{0}_cache(), update_{0}_custom_cache() FROM settings WHERE "
                  "setting_name='cache_update:{0}';",
                  "{0}", kind),
        error, nullptr);
    if (!result)
    {
        cacheFailedFlagStatsForValidation();
        logMessage(kComponent, "Error: Unable to update cache: " + error);
        return false;
    }
    bool rowFound = result->next();
    if (!rowFound)
    {
        // Without its watermark row the statement runs neither function, and the cache
        // would never fill again. What the table holds is then unknown: it is emptied and
        // refilled from the first hand, with its row back at 0.
        logMessage(kComponent, "Warning: cache watermark missing, refilling the " + kind + " cache");
        for (const Table& cache : {table(tournament, false), table(tournament, true)})
        {
            // A cache that still has its watermark is left alone: emptying it would lose the hands
            // below the mark, which the next update does not read again.
            if (firstInt(*connection,
                         "SELECT count(*) FROM settings WHERE setting_name='" + cache.watermark() + "';", 0) > 0)
                continue;
            // The table is emptied before the mark goes to 0, since a mark of 0 over a filled
            // table would count its hands twice.
            if (!run(*connection, "TRUNCATE TABLE " + cache.tableName() + ";", error) ||
                !writeSetting(*connection, cache.watermark(), "0", error))
            {
                cacheFailedFlagStatsForValidation();
                logMessage(kComponent, "Error: Unable to update cache: " + error);
                return false;
            }
        }
        result = connection->execute(
            wxReplace("SELECT setting_value, update_{0}_cache(), update_{0}_custom_cache() FROM settings WHERE "
                      "setting_name='cache_update:{0}';",
                      "{0}", kind),
            error, nullptr);
        if (!result)
        {
            cacheFailedFlagStatsForValidation();
            logMessage(kComponent, "Error: Unable to update cache: " + error);
            return false;
        }
        rowFound = result->next();
    }
    // Taken before ANALYZE, whose time must not make the update look slow.
    const double end = now();
    // After a first fill the planner's statistics are out of date. A caller that passes
    // analyzeOwed is told to run ANALYZE itself; otherwise it runs here.
    if (rowFound && result->getInt(0) == 0 && analyzeOwed)
        *analyzeOwed = true;
    else if (rowFound && result->getInt(0) == 0)
    {
        if (!connection->execute("ANALYZE;", error, nullptr))
        {
            logMessage(kComponent, "Error: cacheUpdate: " + error);
            return false;
        }
    }

    const double took = end - start;
    if (took > kSlowUpdateSeconds)
    {
        logMessage(kComponent, "Warning: Cache Update Took: " + Profiler::format(took));
        if (autoImportRunning())
        {
            // g_slowUpdates++ gives the count before this update, so 0, 1, 2 means the notice
            // comes with the third slow one. Slow updates outside an auto import neither count nor
            // reset, while a fast one starts again from 0. The exchange lets just one thread show
            // the notice.
            const int before = g_slowUpdates++;
            if (before >= 2 && !g_noticeShown.exchange(true))
                showHousekeepingNotice();
        }
    }
    else
        g_slowUpdates = 0;
    return true;
}

// Runs the standard cache and then the custom one. A failure in the first skips the second, and
// either failure marks the statistics for validation.
bool StatManager::cacheUpdate(SmartPointer<Connection>& connection, bool tournament, wxString& error,
                              Array<int> players, Array<int> weeks)
{
    if (cacheUpdate(connection, tournament, false, error, players, weeks) &&
        cacheUpdate(connection, tournament, true, error, players, weeks))
        return true;
    cacheFailedFlagStatsForValidation();
    return false;
}

bool StatManager::cacheUpdate(SmartPointer<Connection>& connection, bool tournament, bool custom, wxString& error,
                              Array<int> players, Array<int> weeks)
{
    if (!connection)
    {
        error = "Unable to update cache for null connection";
        return false;
    }
    if (!tournament && hasProPokerHudStats())
        executeProPokerHudSchema(connection);
    const Table& cache = table(tournament, custom);
    // The %d stays in the text for the player id. For player 12 and weeks 5 and 6 the statement
    // becomes "SELECT update_cash_cache_date(12, '{5,6}');".
    const wxString pattern = weeks.getCount() > 0
                                 ? "SELECT update_" + cache.cacheName() + "_cache_date(%d, '{" + joinInts(weeks) + "}');"
                                 : "SELECT update_" + cache.cacheName() + "_cache_player(%d);";
    const int count = players.getCount();
    for (int k = 0; k < count; ++k)
    {
        // Reports the share finished before this player: four players give 0, 25, 50 and 75, and
        // the 100 follows after the loop. With no players the loop, and its division, is never
        // entered.
        m_sigCacheProgress.emit(k * 100.0 / count);
        if (!connection->execute(wxString::Format(pattern, players[k]), error, nullptr))
        {
            logMessage("StatManager (Error)", "Unable to update cache (populate).  Reason: " + error);
            return false;
        }
    }
    m_sigCacheProgress.emit(100.0);

    const int highest = firstInt(*connection, "SELECT max(id_hand) FROM " + wxString(cache.kind) + "_hand_summary", 0);
    const int mark =
        firstInt(*connection, "SELECT setting_value FROM settings WHERE setting_name='" + cache.watermark() + "';", 0);
    // A mark above the highest stored hand would make the incremental update pass over hands
    // stored later with ids up to it. With a mark of 500 and a highest hand of 450 it goes down to
    // 450.
    if (mark > highest)
        connection->execute(wxString::Format("UPDATE settings SET setting_value='%d' WHERE setting_name='", highest) +
                            cache.watermark() + "';");
    return true;
}

bool StatManager::cacheRebuild(SmartPointer<Connection>& connection, wxString& error, bool customOnly)
{
    if (!connection)
    {
        error = "Unable to update cache for null connection";
        return false;
    }
    // Held until the function returns, so it covers the new watermarks too. A hand stored between
    // a player's recount and the reading of max(id_hand) would otherwise be marked as counted
    // without being in the sums.
    std::unique_lock<std::shared_mutex> noImports(cacheStoreGuard());
    SmartPointer<ResultSet> highest = connection->execute("SELECT max(id_player) FROM player", error, nullptr);
    if (!highest || !highest->next())
    {
        logMessage(kComponent, "Error: Unable to rebuild cache: " + error);
        return false;
    }
    const double start = Profiler::time();
    const int last = highest->getInt(0);
    // Up to 1099 players go in tens; beyond that the batch grows so that there are about a hundred
    // steps. 1100 gives 11 and 5000 gives 50.
    const int batch = last < 1100 ? 10 : last / 100;
    wxString pattern;
    if (!customOnly)
        pattern = "SELECT update_cash_cache_playerrange({1},{2});SELECT update_tourney_cache_playerrange({1},{2});";
    pattern += "SELECT update_cash_custom_cache_playerrange({1},{2});SELECT "
               "update_tourney_custom_cache_playerrange({1},{2});";
    // The range functions include both ends, hence first + 1. With last 25 and batches of 10 the
    // ranges are 1-10, 11-20 and 21-25, so no player is done twice.
    for (int first = 0; first < last; first += batch)
    {
        const int upper = std::min(first + batch, last);
        const wxString sql =
            wxReplace(wxReplace(pattern, "{1}", wxString::Format("%d", first + 1)), "{2}", wxString::Format("%d", upper));
        error.clear();
        connection->execute(sql, error, nullptr);
        if (!error.empty())
        {
            logMessage(kComponent, "Error: Unable to rebuild cache: " + error);
            return false;
        }
        m_sigCacheProgress.emit(upper * 100.0 * (1.0 / last));
    }
    m_sigCacheProgress.emit(100.0);
    logMessage(kComponent, "cacheRebuild: " + Profiler::format(Profiler::time() - start));

    // The marks move only after every batch has succeeded; an early return leaves them as they
    // were. With customOnly the standard marks stay, because those tables were not recomputed.
    // Deleting and inserting also restores a row that was missing.
    wxString reset;
    if (!customOnly)
        reset = "DELETE FROM settings WHERE setting_name = 'cache_update:cash';DELETE FROM settings WHERE "
                "setting_name = 'cache_update:tourney';";
    reset += "DELETE FROM settings WHERE setting_name = 'cache_update:cash_custom';DELETE FROM settings WHERE "
             "setting_name = 'cache_update:tourney_custom';";
    if (!customOnly)
        reset += "INSERT INTO settings (setting_name, setting_value) VALUES ( 'cache_update:cash',           ( "
                 "SELECT CASE WHEN max(id_hand) IS NULL THEN 0 ELSE max(id_hand) END FROM "
                 "cash_hand_player_statistics ) );INSERT INTO settings (setting_name, setting_value) VALUES ( "
                 "'cache_update:tourney',        ( SELECT CASE WHEN max(id_hand) IS NULL THEN 0 ELSE max(id_hand) "
                 "END FROM tourney_hand_player_statistics ) );";
    reset += "INSERT INTO settings (setting_name, setting_value) VALUES ( 'cache_update:cash_custom',    ( SELECT "
             "CASE WHEN max(id_hand) IS NULL THEN 0 ELSE max(id_hand) END FROM cash_hand_player_statistics ) "
             ");INSERT INTO settings (setting_name, setting_value) VALUES ( 'cache_update:tourney_custom', ( "
             "SELECT CASE WHEN max(id_hand) IS NULL THEN 0 ELSE max(id_hand) END FROM "
             "tourney_hand_player_statistics ) );";
    error.clear();
    connection->execute(reset, error, nullptr);
    if (!error.empty())
        logMessage(kComponent, "Error: Unable to rebuild cache: " + error);
    return error.empty();
}

// ---- merging two players' rows -------------------------------------------------------

namespace
{
// A table's field list with whether each field holds a number, read on the merge's own
// connection: the catalogue's list may never have been read for this database, and a
// table skipped for that would keep the source player's rows, counted twice beside the
// merged ones.
struct MergeField
{
    wxString name;
    bool numeric = false;
};

bool mergeFields(Connection& connection, const wxString& table, std::vector<MergeField>& fields, wxString& error)
{
    fields.clear();
    // Sorted by position so that entry i describes column i of the SELECT * in cacheMergePlayers.
    // A table that does not exist gives no rows rather than an error.
    SmartPointer<ResultSet> rows = connection.execute(
        "SELECT column_name, data_type FROM information_schema.columns WHERE table_schema = current_schema() AND "
        "table_name = '" +
            table + "' ORDER BY ordinal_position;",
        error, nullptr);
    if (!rows)
        return false;
    while (rows->next())
    {
        const wxString type = rows->getString(1);
        fields.push_back(MergeField{rows->getString(0), type == "smallint" || type == "integer" ||
                                                            type == "bigint" || type == "numeric" ||
                                                            type == "double precision" || type == "real"});
    }
    return true;
}
} // namespace

// For each cache row of from, the row of into with the same other keys gets the numbers added, or
// a new row is inserted if there is none; then the rows of from are deleted. into and from must
// differ, since that DELETE removes every row of from. No transaction is opened here, so a caller
// that needs all or nothing has to provide one.
bool StatManager::cacheMergePlayers(SmartPointer<Connection> connection, int into, int from, wxString& error)
{
    if (!connection)
    {
        error = "Connection object is null";
        return false;
    }
    Connection& db = *connection;
    bool merged = false;
    for (const Table& cache : kTables)
    {
        const wxString name = cache.tableName();
        std::vector<MergeField> fields;
        if (!mergeFields(db, name, fields, error))
            return false;
        // Nine is the number of key columns: four leading and five grouping.
        if (fields.size() < 9)
            continue; // the table does not exist in this database
        SmartPointer<ResultSet> rows =
            db.execute(wxString::Format("SELECT * FROM %s WHERE id_player=%d;", name, from), error, nullptr);
        if (!rows)
            return false;
        while (rows->next())
        {
            wxString exists = "SELECT true FROM " + name + " ";
            wxString update = "UPDATE " + name + " SET ";
            wxString insert = "INSERT INTO " + name + " VALUES(";
            wxString keys[9];
            for (size_t i = 0; i < fields.size(); ++i)
            {
                const wxString& field = fields[i].name;
                const wxString value = rows->getString(static_cast<int>(i));
                // The first nine columns form the key. The player id becomes into, flags are
                // written out as true or false, and an empty number becomes 0 so that the
                // comparison remains valid SQL.
                if (i < 9)
                {
                    if (i == 0)
                        keys[i] = wxString::Format("%d", into);
                    else if (field.StartsWith("flg_"))
                        keys[i] = value == "f" ? "false" : "true";
                    else
                        keys[i] = value.empty() ? wxString("0") : value;
                    insert += keys[i] + ",";
                }
                else if (field == "limit_currency" || !fields[i].numeric)
                {
                    // Texts and flags have no sum: the source row's value is taken as a
                    // quoted literal, which also keeps a text from changing the statement.
                    const wxString literal =
                        value.empty() ? wxString("NULL") : "E'" + vnxSqlSafe(value) + "'";
                    update += field + "=" + literal + ",";
                    insert += literal + ",";
                }
                else
                {
                    // NULL plus a number is NULL, so both sides fall back to 0: a stored NULL and
                    // a source of 4 give 4, a stored 3 gives 7.
                    const wxString number = value.empty() ? wxString("0") : value;
                    update += field + "=COALESCE(" + field + ",0)+" + number + ",";
                    insert += number + ",";
                }
            }
            if (!update.empty())
                update.RemoveLast();
            if (!insert.empty())
                insert.RemoveLast();
            // The indexes follow the table's column order, with the stake column third and the
            // week last.
            const wxString condition = " WHERE " + name + ".id_player=" + keys[0] + " AND " + name +
                                       ".id_gametype=" + keys[1] + " AND " + name + "." + cache.limitColumn + "=" +
                                       keys[2] + " AND " + name + ".cnt_players=" + keys[3] + " AND " + name +
                                       ".position_type=" + keys[4] + " AND " + name + ".flg_has_position_f=" +
                                       keys[5] + " AND " + name + ".flg_has_position_t=" + keys[6] + " AND " + name +
                                       ".flg_has_position_r=" + keys[7] + " AND " + name +
                                       ".date_played_year_week=" + keys[8];
            exists += condition;
            insert += ");";
            error.clear();
            SmartPointer<ResultSet> found = db.execute(exists, error, nullptr);
            if (!error.empty())
            {
                logMessage(kComponent, "Exists cache SQL: " + exists);
                return false;
            }
            if (found && found->next())
            {
                // With key columns alone the SET list is empty and the statement would not be
                // valid; the row already exists, so nothing needs doing.
                if (fields.size() > 9 && !db.execute(update + condition, error, nullptr))
                {
                    logMessage(kComponent, "Updating cache SQL: " + update + condition);
                    return false;
                }
            }
            else if (!db.execute(insert, error, nullptr))
            {
                logMessage(kComponent, "Insert cache SQL: " + insert);
                return false;
            }
            merged = true;
        }
        // merged is not reset between tables, so after the first table with rows the later ones
        // get the DELETE too. Where from has no rows it removes nothing.
        if (merged && !db.execute(wxString::Format("DELETE FROM %s WHERE id_player=%d", name, from)))
            return false;
    }
    return true;
}
