/*
 * Builds and maintains the PostgreSQL tables that hold precomputed player stats: for cash and for
 * tournaments, one table of built-in columns and one of custom columns. Creation first decides
 * which tables to remake, then drops functions, runs the shared function script, makes each table
 * with its indexes and update functions, and finally records the function version and day offset.
 * The settings table links the steps, holding those values and a progress mark per table. Stat
 * names become SQL columns through cacheColumnName, so table creation and later lookups agree. The
 * identifier memo and the table field lists are shared between threads, each behind its own lock.
 */
#include "Database/Stats/StatManagerInternal.h"

#include <map>

#include <wx/filename.h>

#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Settings/GeneralOptions.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Database/ConnectionManager.h"
#include "Database/Stats/StatManagerCacheInternal.h"

namespace StatCache
{
// The order is fixed by the index sum in table(): cash before tournament, and built-in before
// custom within each pair.
const Table kTables[4] = {
    {"Cash Player", "cash", "id_limit", false, false},
    {"Cash Player", "cash", "id_limit", false, true},
    {"Tournament Player", "tourney", "id_blinds", true, false},
    {"Tournament Player", "tourney", "id_blinds", true, true},
};

const Table& table(bool tournament, bool custom)
{
    // For example, a custom tournament table gives 2 + 1 = 3, the last entry.
    return kTables[(tournament ? 2 : 0) + (custom ? 1 : 0)];
}

// These columns go into each cache table ahead of the stats. Creation and cacheGetCachedColumns
// both insert them in this order.
const char* const kGroupingColumns[5] = {"position_type", "flg_has_position_f", "flg_has_position_t",
                                         "flg_has_position_r", "date_played_year_week"};

bool run(Connection& connection, const wxString& sql, wxString& error)
{
    // Cleared first so that text from an earlier statement is not taken for a failure of this one.
    // Success is judged by whether a result comes back, not by the text.
    error.clear();
    return static_cast<bool>(connection.execute(sql, error, nullptr));
}

// The fallback covers both a failed query and one without rows, and the caller cannot tell the two
// apart.
int firstInt(Connection& connection, const wxString& sql, int fallback)
{
    wxString error;
    SmartPointer<ResultSet> rows = connection.execute(sql, error, nullptr);
    if (!rows || !rows->next())
        return fallback;
    return rows->getInt(0);
}

bool writeSetting(Connection& connection, const wxString& key, const wxString& value, wxString& error)
{
    const wxString name = "E'" + vnxSqlSafe(key) + "'";
    // Delete and insert together work as a replace, whether or not the key existed. The insert is
    // skipped if the delete fails. It names no columns, so it relies on settings having the name
    // first and the value second.
    return run(connection, "DELETE FROM settings WHERE setting_name=" + name + ";", error) &&
           run(connection, "INSERT INTO settings VALUES(" + name + ", E'" + vnxSqlSafe(value) + "');", error);
}

bool readSchemaFile(const wxString& name, wxString& text, wxString& path)
{
    // The path is filled in even on failure, because callers put it in their error message. An
    // empty file counts as a failure just like an absent one.
    path = Options::getDataDirectory() + "/Schemas/" + name;
    text = wxFileExists(path) ? wxReadFile(path) : wxString();
    return !text.empty();
}
} // namespace StatCache

using namespace StatCache;

namespace
{
const char* const kComponent = "StatManager";

// Identifiers are asked for by every column of every cacheable query; each is made once.
std::mutex g_identifierLock;
// Hands out a bare reference, so callers must hold g_identifierLock for as long as they use it.
std::map<wxString, wxString>& identifiers()
{
    static std::map<wxString, wxString> memo;
    return memo;
}

// Amounts are kept at the precision of what they add up (a big blind figure is a quotient
// of many decimals): a row rounded on its way into the cache would make a player's total
// over the cache rows differ from the total over the hands.
const char* sqlType(int valueType)
{
    switch (valueType)
    {
    case 2:
        return "text";
    case 3:
        return "integer";
    case 4:
        return "bigint";
    case 5:
        return "numeric";
    case 6:
        return "boolean";
    case 7:
        return "timestamp";
    default:
        return "text";
    }
}

// The match is exact and case-sensitive. Callers pass identifiers from cacheColumnName, which are
// lower case, as PostgreSQL stores unquoted names.
bool contains(const Array<wxString>& list, const wxString& name)
{
    for (const wxString& entry : list)
        if (entry == name)
            return true;
    return false;
}
} // namespace

// Turns a stat name into an identifier that needs no quoting: "3Bet %" becomes "3bet__" and then
// "_3bet__". Different names can meet in one result, as "a-b" and "a b" both give "a_b";
// getCacheableColumns deals with that.
wxString cacheColumnName(const wxString& name)
{
    {
        // The lock is released before the identifier is built. Two threads may then work out the
        // same name at once, but both store the same text.
        std::lock_guard<std::mutex> lock(g_identifierLock);
        const auto found = identifiers().find(name);
        if (found != identifiers().end() && !found->second.empty())
            return found->second;
    }
    wxString id;
    for (const wxUniChar c : name.Lower())
    {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        id += keep ? c : wxUniChar('_');
    }
    // An unquoted SQL identifier may not begin with a digit.
    if (!id.empty() && id[0] >= '0' && id[0] <= '9')
        id = "_" + id;
    std::lock_guard<std::mutex> lock(g_identifierLock);
    identifiers()[name] = id;
    return id;
}

void StatManager::setDatabaseTableFields(const wxString& table, const Array<wxString>& fields)
{
    Array<wxString> copy;
    for (const wxString& field : fields)
        copy.add(field);
    // The copy is finished before the lock is taken, so the lock covers just the assignment. The
    // new list replaces the table's old one entirely.
    std::lock_guard<std::mutex> lock(m_tableFieldsLock);
    m_tableFields[table] = copy;
}

Array<wxString> StatManager::getCacheableColumns(const wxString& section, int which) const
{
    Array<wxString> names;
    if (which != COLUMNS_BUILTIN && which != COLUMNS_CUSTOM)
        return names;
    // The list reference below points into this snapshot, so sets must stay in scope until the
    // loops are done.
    const SetsPtr sets = snapshot();
    const Array<st_section>& list = which == COLUMNS_BUILTIN ? sets->m_base : sets->m_custom;
    // Two names that meet in one identifier would be two columns of the same name: the
    // first keeps it, the later one stays out of the cache.
    std::map<wxString, wxString> taken;
    for (const st_section& record : list)
    {
        if (record.m_name != section)
            continue;
        for (const st_column& column : record.m_columns)
        {
            // A column has to be marked as cached, not be temporary, and also pass
            // columnCacheable.
            if (!column.m_cached || column.m_temporary || !columnCacheable(*sets, section, column.m_name, false))
                continue;
            const wxString id = cacheColumnName(column.m_name);
            const auto found = taken.find(id);
            if (found != taken.end())
            {
                // The same name met again is skipped silently; a different name with the same
                // identifier is logged, since that stat will have no cache column.
                if (found->second != column.m_name)
                    logMessage(kComponent, "Cannot Cache: " + column.m_name + " (Same cache column as " +
                                               found->second + ": " + id + ")");
                continue;
            }
            taken[id] = column.m_name;
            names.add(column.m_name);
        }
    }
    removeDuplicateStrings(names);
    return names;
}

// Gives the columns that are both wanted by the current definitions and present in the table as
// last loaded. A stat defined since then is left out until the table is remade and its fields are
// loaded again.
Array<wxString> StatManager::cacheGetCachedColumns(bool tournament, bool custom) const
{
    const Table& cache = table(tournament, custom);
    const Array<wxString> fields = getDatabaseTableFields(cache.tableName());
    Array<wxString> columns = getCacheableColumns(cache.section, custom ? COLUMNS_CUSTOM : COLUMNS_BUILTIN);
    // Inserting at the front from last to first leaves the grouping columns in their listed order,
    // with position_type at index 0.
    for (int i = 4; i >= 0; --i)
        columns.insert(kGroupingColumns[i], 0);
    // Walking backwards means that a removal does not shift entries still to be checked. Grouping
    // columns are filtered in the same way as stats.
    for (int i = columns.getCount() - 1; i >= 0; --i)
        if (!contains(fields, cacheColumnName(columns[i])))
            columns.removeAt(i);
    return columns;
}

Array<wxString> StatManager::cacheGetCachedColumnTypes(const wxString& section, const Array<wxString>& columns) const
{
    // This catalogue's own columns: the program's cache code runs on the process-wide
    // instance, and a private catalogue types its tables by its own definitions.
    Array<wxString> types;
    for (const wxString& name : columns)
    {
        // The result runs parallel to columns, so a name that is not found still gets an entry:
        // value type 0, which sqlType maps to text.
        const st_column* column = getColumn(section, name);
        types.add(sqlType(column ? static_cast<int>(column->m_valueType) : 0));
    }
    return types;
}

bool StatManager::cacheValidateColumn(const wxString& section, const wxString& column, wxString& error) const
{
    // Any section other than "Cash Player" is handled as a tournament one.
    const bool tournament = section != "Cash Player";
    if (!isColumnCacheable(section, column, true))
    {
        error = "Column is not cacheable";
        return false;
    }
    SmartPointer<Connection> connection = ConnectionManager::inst()->getConnectionWait(
        ConnectionManager::inst()->getActiveDatabase(), error, "StatManager::cacheValidateColumn", true);
    if (!connection)
        return false;
    Array<wxString> columns;
    columns.add(column);
    // The column is tried out by itself in the select that fills the cache, so the server judges
    // the real expression. Text in error afterwards means that the query could not be built.
    wxString sql = cacheUpdateSelectQuery(connection, tournament, columns, Array<wxString>(), error);
    if (error.empty())
    {
        // The false condition is there to keep rows out while the server still parses the
        // statement and resolves its names and types. Every upper-case WHERE with a space on both
        // sides is changed, including those in subqueries.
        sql.Replace(" WHERE ", " WHERE 1=2 AND ");
        if (connection->execute(connection->fix(sql), error, nullptr))
            return true;
    }
    logMessage(kComponent, "Error: Validate Column: " + error);
    return false;
}

// ---- creation and maintenance ---------------------------------------------------------

bool StatManager::cacheCreate(SmartPointer<Connection>& connection, wxString& error, bool force, bool customOnly)
{
    if (!connection)
    {
        error = "Unable to update cache for null connection";
        return false;
    }
    Connection& db = *connection;

    // The tables to make again, decided before anything is dropped: dropping every
    // table's weeks function first would leave each table three functions short and so
    // re-create (and empty) all of them on every start.
    bool make[4] = {false, false, false, false};
    wxString drop;
    for (int i = 0; i < 4; ++i)
    {
        const Table& cache = kTables[i];
        // With customOnly set and force unset, entries 0 and 2 are left alone, and 1 and 3 are
        // remade if cacheNeedsUpdate says so.
        make[i] = !(customOnly && !cache.custom) &&
                  (force || cacheNeedsUpdate(connection, cache.tournament, cache.custom));
        // The argument types are part of the name here, because PostgreSQL tells overloaded
        // functions apart by them.
        if (make[i])
            drop += "DROP FUNCTION IF EXISTS update_" + cache.cacheName() + "_cache_date(integer, text);";
    }
    if (!drop.empty())
    {
        wxString dropError;
        db.execute(drop, dropError, nullptr);
        // A failed drop is logged and creation carries on.
        if (!dropError.empty())
            logMessage(kComponent, "Warning: SQL Drop Functions: " + dropError);
    }

    const int offset = GeneralOptions::dayStartOffset();
    wxString functions;
    wxString path;
    if (!readSchemaFile("functions.schema.postgres.sql", functions, path))
    {
        error = "Unable to read " + path;
        logMessage(kComponent, "Fatal Error: " + error);
        return false;
    }
    // The script receives the offset with its sign turned, so 3 goes in as -3, while the setting
    // saved further down keeps 3. This script runs on every call, even when no table is to be
    // remade.
    functions.Replace("{opt:day-start-offset}", wxString::Format("%i", -offset));
    if (!run(db, functions, error))
    {
        logMessage(kComponent, "Fatal Error: " + error);
        return false;
    }

    bool created = false;
    for (int i = 0; i < 4; ++i)
    {
        const Table& cache = kTables[i];
        if (!make[i])
            continue;
        logMessage(kComponent, "Creating cache table: " + cache.tableName());
        if (!cacheCreate(connection, error, cache.kind, cache.section, cache.limitColumn, cache.custom))
        {
            cacheFailedFlagStatsForValidation();
            return false;
        }
        // The table has just been made anew, so the field lists are loaded again.
        // cacheGetCachedColumns filters by them, and an old list would hide newly added columns.
        loadDatabaseTableFields(connection);
        logMessage(kComponent, "Creating cache update functions: " + cache.tableName());
        if (!cacheCreateUpdateFunctions(connection, cache.tournament, cache.custom, error))
        {
            cacheFailedFlagStatsForValidation();
            return false;
        }
        created = true;
    }

    // Written after all the tables are done, so a failure above leaves the earlier version and
    // offset in place.
    if (!writeSetting(db, "dbversion-vn4-cachefuncs", wxString::Format("%i", cacheFuncsVersion), error) ||
        !writeSetting(db, "general-options:day-start-offset", wxString::Format("%i", offset), error))
        return false;
    // The result is not checked: trouble with the add-on's script does not make cache creation
    // fail.
    if (hasProPokerHudStats())
        executeProPokerHudSchema(connection);
    // Without force or customOnly, remade tables stay empty at this point, with their progress
    // mark at 0.
    if (force || customOnly)
    {
        if (!cacheRebuild(connection, error, customOnly))
        {
            cacheFailedFlagStatsForValidation();
            return false;
        }
    }
    // Sent after any rebuild, and just when at least one table was remade.
    if (created)
        sm_sigCacheRebuilt.emit(connection);
    return true;
}

// Makes one table from scratch along with its indexes, discarding the rows it had. Kind "cash"
// with custom set gives "cash_custom_cache".
bool StatManager::cacheCreate(SmartPointer<Connection>& connection, wxString& error, const wxString& kind,
                              const wxString& section, const wxString& limitColumn, bool custom)
{
    const wxString name = kind + (custom ? "_custom_cache" : "_cache");
    Array<wxString> columns = getCacheableColumns(section, custom ? COLUMNS_CUSTOM : COLUMNS_BUILTIN);
    for (int i = 4; i >= 0; --i)
        columns.insert(kGroupingColumns[i], 0);
    const Array<wxString> types = cacheGetCachedColumnTypes(section, columns);

    wxString sql = "DROP TABLE IF EXISTS " + name + ";CREATE TABLE " + name +
                   " (id_player integer NOT NULL, id_gametype integer NOT NULL, " + limitColumn +
                   " integer NOT NULL, cnt_players integer NOT NULL,";
    // Names and types are paired by index, so columns must not change after the types were
    // fetched.
    for (int i = 0; i < columns.getCount(); ++i)
        sql += cacheColumnName(columns[i]) + " " + types[i] + ",";
    // Takes off the trailing comma.
    sql.RemoveLast();
    sql += ");";
    logMessage(kComponent, "Creating cache: " + sql);
    if (!run(*connection, sql, error))
    {
        cacheFailedFlagStatsForValidation();
        return false;
    }

    wxString indexes;
    wxString path;
    if (!readSchemaFile("index.cache.postgres.sql", indexes, path))
    {
        error = "Unable to read " + path;
        logMessage(kComponent, "Error: Reading File: " + path);
        cacheFailedFlagStatsForValidation();
        return false;
    }
    // The index script is a template shared by all the tables; the table name and its limit column
    // are filled in here.
    indexes.Replace("{cache-name}", name);
    indexes.Replace("{cache-id_limit}", limitColumn);
    logMessage(kComponent, "Creating indexes: " + name);
    if (!run(*connection, indexes, error))
    {
        cacheFailedFlagStatsForValidation();
        return false;
    }
    // The new table holds no hands, so its progress mark starts again at 0. The mark for custom
    // cash columns is "cache_update:cash_custom".
    return writeSetting(*connection, "cache_update:" + kind + (custom ? "_custom" : ""), "0", error);
}

bool StatManager::cacheNeedsUpdate(SmartPointer<Connection>& connection, bool tournament, bool custom)
{
    const Table& cache = table(tournament, custom);
    wxString ignored;
    SmartPointer<ResultSet> count = connection->execute(
        "SELECT count(proname) FROM pg_catalog.pg_namespace n JOIN pg_catalog.pg_proc p ON pronamespace = n.oid "
        "WHERE nspname = 'public' AND proname LIKE 'update_" +
            cache.tableName() + "%';",
        ignored, nullptr);
    // A failed query counts as a need to remake, as does any number of matching functions other
    // than four.
    if (!count || !count->next() || count->getInt(0) != 4)
        return true;
    const Array<wxString> fields = getDatabaseTableFields(cache.tableName());
    // Looks for wanted columns that the table lacks. Extra columns in the table do not cause a
    // remake.
    for (const wxString& column : getCacheableColumns(cache.section, custom ? COLUMNS_CUSTOM : COLUMNS_BUILTIN))
    {
        if (!contains(fields, cacheColumnName(column)))
        {
            logMessage(kComponent, "Section '" + wxString(cache.section) + "' Column '" + column +
                                       "' is not present in the " + cache.tableName() + ".");
            return true;
        }
    }
    // The add-on's schema matters just when its stats are installed. If it is then absent, the
    // answer is true for whichever table was asked about.
    if (!hasProPokerHudStats())
        return false;
    SmartPointer<ResultSet> schema =
        connection->execute("SELECT schema_name FROM information_schema.schemata WHERE schema_name = 'pph'");
    return !(schema && schema->next());
}

// Renews the update functions and indexes over the existing tables. Unlike cacheCreate, it neither
// drops tables nor resets progress marks, so the cached rows stay usable.
bool StatManager::cacheCreateFuncs(SmartPointer<Connection>& connection, wxString& error)
{
    if (!connection)
    {
        error = "Unable to update cache for null connection";
        return false;
    }
    for (const Table& cache : kTables)
    {
        logMessage(kComponent, "cacheCreateFuncs: Creating cache update functions: " + cache.tableName());
        if (!cacheCreateUpdateFunctions(connection, cache.tournament, cache.custom, error))
        {
            cacheFailedFlagStatsForValidation();
            return false;
        }
        logMessage(kComponent, "cacheCreateFuncs: Creating indexes: " + cache.tableName());
        wxString indexes;
        wxString path;
        if (!readSchemaFile("index.cache.postgres.sql", indexes, path))
        {
            error = "Unable to read " + path;
            logMessage(kComponent, "Error: Reading File: " + path);
            return false;
        }
        indexes.Replace("{cache-name}", cache.tableName());
        indexes.Replace("{cache-id_limit}", cache.limitColumn);
        if (!run(*connection, indexes, error))
        {
            cacheFailedFlagStatsForValidation();
            return false;
        }
    }
    logMessage(kComponent, "cacheCreateFuncs: Analyzing Database");
    wxString analyzeError;
    // A failed ANALYZE is logged but does not fail the call, since it just refreshes the planner's
    // statistics.
    if (!run(*connection, "ANALYZE;", analyzeError))
        logMessage(kComponent, "Error: " + analyzeError);
    // Comes last, so stopping at any table leaves the old version number recorded.
    return writeSetting(*connection, "dbversion-vn4-cachefuncs", wxString::Format("%i", cacheFuncsVersion), error);
}

bool StatManager::cacheClear(SmartPointer<Connection> connection, wxString& error, bool cash, bool tournament,
                             bool customOnly)
{
    if (!connection)
    {
        error = "Unable to update cache for null connection";
        return false;
    }
    for (const Table& cache : kTables)
    {
        // For example, cash and customOnly set with tournament unset empties just the custom cash
        // table.
        if (!(cache.tournament ? tournament : cash) || (customOnly && !cache.custom))
            continue;
        // Rows and progress mark go together: a mark left high over an emptied table would present
        // its hands as already cached. The first failure ends the loop, and tables emptied before
        // it are not refilled here.
        if (!run(*connection, "TRUNCATE TABLE " + cache.tableName() + ";", error) ||
            !run(*connection, "UPDATE settings SET setting_value='0' WHERE setting_name='" + cache.watermark() + "';",
                 error))
            return false;
    }
    return true;
}

bool StatManager::cacheComplete(SmartPointer<Connection> connection, bool tournament)
{
    if (!connection)
        return false;
    const wxString kind = tournament ? "tourney" : "cash";
    // Compares the highest hand id with the built-in table's mark; the custom table's mark is not
    // consulted. A highest id of 500 with a mark of 480 gives 1, not complete. With no hands and
    // no mark both sides are 0, which counts as complete. A failed query returns false.
    SmartPointer<ResultSet> rows = connection->execute(
        "SELECT CASE WHEN( (SELECT COALESCE(max(id_hand),0) FROM " + kind +
        "_hand_summary) = COALESCE((SELECT CAST(setting_value AS integer) FROM settings WHERE "
        "setting_name='cache_update:" +
        kind + "'),0) ) THEN 0 ELSE 1 END;");
    return rows && rows->next() && rows->getInt(0) == 0;
}

// ---- the add-on HUD's schema ------------------------------------------------------------

bool StatManager::hasProPokerHudStats() const
{
    const SetsPtr sets = snapshot();
    for (const st_section& section : sets->m_custom)
    {
        // The first "Cash Player" section found settles the answer; other sections are not
        // searched for the suffix.
        if (section.m_name != "Cash Player")
            continue;
        for (const st_column& column : section.m_columns)
        {
            if (column.m_name.EndsWith("_pph"))
            {
                logMessage(kComponent, "User has PPH installed, checking for database functions");
                return true;
            }
        }
        return false;
    }
    return false;
}

bool StatManager::executeProPokerHudSchema(SmartPointer<Connection> connection) const
{
    if (!connection)
        return false;
    SmartPointer<ResultSet> schema =
        connection->execute("SELECT schema_name FROM information_schema.schemata WHERE schema_name = 'pph'");
    // The schema's presence is taken to mean that the script has already run, so repeated calls do
    // not run it again.
    if (schema && schema->next())
        return true;
    const wxString sep = wxFileName::GetPathSeparator();
    const wxString path = Options::getDataDirectory() + sep + "Schemas" + sep + "update.cache.pph.sql";
    if (!wxFileExists(path))
    {
        logMessage("StatManager (Error)", "Unable to locate PPH schema file: " + path);
        return false;
    }
    wxString error;
    const wxString text = wxReadFile(path);
    // An empty file is never sent to the server. It falls through to the failure branch, where the
    // message is set because run() had no chance to give one.
    if (!text.empty() && run(*connection, text, error))
    {
        logMessage(kComponent, "PPH schema successfully executed.");
        return true;
    }
    if (text.empty())
        error = "Unable to read " + path;
    logMessage("StatManager (Error)", "Unable to execute PPH schema file.  Reason: " + error);
    return false;
}
