#include "Database/Stats/StatManager.h"

#include <set>
#include <vector>

#include "Core/FileFunctions.h"
#include "Core/Settings/GeneralOptions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/TextEscapes.h"
#include "Database/ConnectionManager.h"
#include "Database/DataMaintenance.h"

namespace
{
const char* const kComponent = "StatManager";

// The four cache tables, always handled in this order.
struct CacheTable
{
    const char* kind;
    const char* limitColumn;
    bool tournament;
    bool custom;
};
const CacheTable kTables[] = {
    {"cash", "id_limit", false, false},
    {"cash", "id_limit", false, true},
    {"tourney", "id_blinds", true, false},
    {"tourney", "id_blinds", true, true},
};

wxString tableName(const CacheTable& table)
{
    return wxString(table.kind) + (table.custom ? "_custom_cache" : "_cache");
}

wxString watermarkKey(const CacheTable& table)
{
    return wxString("cache_update:") + table.kind + (table.custom ? "_custom" : "");
}

// The key columns that follow the four leading ones, with the types their values take.
const char* const kGroupingColumns[][2] = {
    {"position_type", "smallint"},
    {"flg_has_position_f", "boolean"},
    {"flg_has_position_t", "boolean"},
    {"flg_has_position_r", "boolean"},
    {"date_played_year_week", "integer"},
};

// The nine key columns of a table with that limit key column, in table order.
std::vector<wxString> keyColumns(const wxString& limitColumn)
{
    std::vector<wxString> keys = {"id_player", "id_gametype", limitColumn, "cnt_players"};
    for (const auto& column : kGroupingColumns)
        keys.push_back(column[0]);
    return keys;
}

wxString quoted(const wxString& name)
{
    wxString text = name;
    text.Replace("\"", "\"\"");
    return "\"" + text + "\"";
}

bool run(Connection& connection, const wxString& sql, wxString& error)
{
    error.clear();
    return !connection.execute(sql, error, nullptr).isNull();
}

wxString dataFile(const char* relative)
{
    return Options::getDataDirectory() + relative;
}

// The columns of a table in table order with whether each holds a number; empty when
// the table does not exist.
struct ColumnInfo
{
    wxString name;
    bool numeric = false;
};
bool tableColumns(Connection& connection, const wxString& table, std::vector<ColumnInfo>& columns, wxString& error)
{
    columns.clear();
    SmartPointer<ResultSet> rows = connection.execute(
        "SELECT column_name, data_type FROM information_schema.columns WHERE table_schema = current_schema() AND "
        "table_name = E'" +
            vnxSqlSafe(table) + "' ORDER BY ordinal_position;",
        error, nullptr);
    if (!rows)
        return false;
    static const std::set<wxString> numericTypes = {"smallint", "integer",          "bigint",
                                                    "numeric",  "double precision", "real"};
    while (rows->next())
    {
        ColumnInfo column;
        column.name = rows->getString(0);
        column.numeric = numericTypes.count(rows->getString(1)) != 0;
        columns.push_back(column);
    }
    return true;
}
} // namespace

bool StatManager::writeSetting(Connection& connection, const wxString& key, const wxString& value, wxString& error)
{
    // No BEGIN/COMMIT here: cacheCreateFuncs runs inside its caller's transaction, and a
    // COMMIT of ours would end it early.
    const wxString name = "E'" + vnxSqlSafe(key) + "'";
    return run(connection, "DELETE FROM settings WHERE setting_name=" + name + ";", error) &&
           run(connection, "INSERT INTO settings VALUES(" + name + ", E'" + vnxSqlSafe(value) + "');", error);
}

void StatManager::flagForValidation()
{
    ConnectionManager* manager = ConnectionManager::inst();
    const wxString active = manager->getActiveDatabase();
    if (!active.empty())
        manager->setSetting(active, "validate_stats", "Y");
}

bool StatManager::needsCreate(Connection& connection, const wxString& table, const wxString& limitColumn)
{
    std::vector<ColumnInfo> columns;
    wxString error;
    if (!tableColumns(connection, table, columns, error) || columns.empty())
        return true;
    const std::vector<wxString> keys = keyColumns(limitColumn);
    if (columns.size() < keys.size())
        return true;
    for (size_t i = 0; i < keys.size(); ++i)
    {
        if (columns[i].name != keys[i])
            return true;
    }
    return false;
}

bool StatManager::createIndexes(Connection& connection, wxString& error, const wxString& table,
                                const wxString& limitColumn)
{
    const wxString path = dataFile("/Schemas/index.cache.postgres.sql");
    wxString script = wxReadFile(path);
    if (script.empty())
    {
        logMessage(kComponent, "Error: Reading File: " + path);
        error = "Unable to read " + path;
        return false;
    }
    script.Replace("{cache-name}", table);
    script.Replace("{cache-id_limit}", limitColumn);
    return run(connection, script, error);
}

bool StatManager::createTable(Connection& connection, wxString& error, const wxString& kind,
                              const wxString& limitColumn, bool custom)
{
    const wxString table = kind + (custom ? "_custom_cache" : "_cache");
    wxString sql = "DROP TABLE IF EXISTS " + table + ";CREATE TABLE " + table +
                   " (id_player integer NOT NULL, id_gametype integer NOT NULL, " + limitColumn +
                   " integer NOT NULL, cnt_players integer NOT NULL,";
    for (const auto& column : kGroupingColumns)
        sql += wxString(column[0]) + " " + column[1] + ",";
    sql.RemoveLast();
    sql += ");";
    logMessage(kComponent, "Creating cache: " + sql);
    if (!run(connection, sql, error))
        return false;
    logMessage(kComponent, "Creating indexes: " + table);
    if (!createIndexes(connection, error, table, limitColumn))
        return false;
    return writeSetting(connection, wxString("cache_update:") + kind + (custom ? "_custom" : ""), "0", error);
}

bool StatManager::cacheCreate(SmartPointer<Connection>& connection, wxString& error, bool force, bool customOnly)
{
    if (!connection)
    {
        error = "Unable to update cache for null connection";
        return false;
    }
    Connection& db = *connection;

    wxString dropError;
    db.execute("DROP FUNCTION IF EXISTS update_cash_cache_date(integer, text);"
               "DROP FUNCTION IF EXISTS update_cash_custom_cache_date(integer, text);"
               "DROP FUNCTION IF EXISTS update_tourney_cache_date(integer, text);"
               "DROP FUNCTION IF EXISTS update_tourney_custom_cache_date(integer, text);",
               dropError, nullptr);
    if (!dropError.empty())
        logMessage(kComponent, "Warning: SQL Drop Functions: " + dropError);

    const int offset = GeneralOptions::dayStartOffset();
    wxString functions = wxReadFile(dataFile("/Schemas/functions.schema.postgres.sql"));
    functions.Replace("{opt:day-start-offset}", wxString::Format("%i", -offset));
    if (!run(db, functions, error))
    {
        if (error.empty())
            error = "Unable to create the shared functions";
        logMessage(kComponent, "Fatal Error: " + error);
        return false;
    }

    for (const CacheTable& table : kTables)
    {
        if (customOnly && !table.custom)
            continue;
        if (!force && !needsCreate(db, tableName(table), table.limitColumn))
            continue;
        logMessage(kComponent, "Creating cache table: " + tableName(table));
        if (!createTable(db, error, table.kind, table.limitColumn, table.custom))
        {
            flagForValidation();
            return false;
        }
        // Without statistic definitions there are no cached value columns, so there are
        // no update functions to generate either.
    }

    if (!writeSetting(db, "dbversion-vn4-cachefuncs", wxString::Format("%i", cacheFuncsVersion), error) ||
        !writeSetting(db, "general-options:day-start-offset", wxString::Format("%i", offset), error))
        return false;
    if (force || customOnly)
        logMessage(kComponent, "No statistic definitions loaded; the cache has nothing to rebuild");
    return true;
}

bool StatManager::cacheCreateFuncs(SmartPointer<Connection>& connection, wxString& error)
{
    if (!connection)
    {
        error = "Unable to update cache for null connection";
        return false;
    }
    Connection& db = *connection;
    for (const CacheTable& table : kTables)
    {
        logMessage(kComponent, "cacheCreateFuncs: Creating indexes: " + tableName(table));
        if (!createIndexes(db, error, tableName(table), table.limitColumn))
        {
            if (!error.StartsWith("Unable to read "))
                flagForValidation();
            return false;
        }
    }
    logMessage(kComponent, "cacheCreateFuncs: Analyzing Database");
    wxString analyzeError;
    if (!run(db, "ANALYZE;", analyzeError))
        logMessage(kComponent, "Error: " + analyzeError);
    return writeSetting(db, "dbversion-vn4-cachefuncs", wxString::Format("%i", cacheFuncsVersion), error);
}

bool StatManager::cacheUpdate(SmartPointer<Connection> connection, bool tournament, wxString& error,
                              Array<int> players, Array<int> weeks)
{
    if (!connection)
    {
        error = "Unable to update cache for null connection";
        flagForValidation();
        return false;
    }
    logMessage(kComponent, wxString::Format("No statistic definitions loaded; %s cache of %d players (%d weeks) "
                                            "has nothing to update",
                                            tournament ? "tournament" : "cash", players.getCount(),
                                            weeks.getCount()));
    return true;
}

bool StatManager::cacheClear(SmartPointer<Connection> connection, wxString& error, bool cash, bool tournament,
                             bool customOnly)
{
    if (!connection)
    {
        error = "Unable to update cache for null connection";
        return false;
    }
    for (const CacheTable& table : kTables)
    {
        if (!(table.tournament ? tournament : cash) || (customOnly && !table.custom))
            continue;
        if (!run(*connection, "TRUNCATE TABLE " + tableName(table) + ";", error) ||
            !run(*connection,
                 "UPDATE settings SET setting_value='0' WHERE setting_name='" + watermarkKey(table) + "';", error))
            return false;
    }
    return true;
}

bool StatManager::cacheMergePlayers(SmartPointer<Connection> connection, int into, int from, wxString& error)
{
    if (!connection)
    {
        error = "Connection object is null";
        return false;
    }
    Connection& db = *connection;
    for (const CacheTable& table : kTables)
    {
        const wxString name = tableName(table);
        std::vector<ColumnInfo> columns;
        if (!tableColumns(db, name, columns, error))
            return false;
        if (columns.empty())
            continue; // the table does not exist in this database

        const std::vector<wxString> keyList = keyColumns(table.limitColumn);
        const std::set<wxString> keys(keyList.begin(), keyList.end());
        wxString same; // the other key columns of t and f are equal
        wxString sums;
        wxString names;
        wxString values;
        for (const ColumnInfo& column : columns)
        {
            const wxString q = quoted(column.name);
            names += (names.empty() ? "" : ", ") + q;
            values += (values.empty() ? "" : ", ") +
                      (column.name == "id_player" ? wxString::Format("%d", into) : "f." + q);
            if (keys.count(column.name))
            {
                if (column.name != "id_player")
                    same += " AND t." + q + " IS NOT DISTINCT FROM f." + q;
            }
            else if (column.numeric)
                sums += (sums.empty() ? "" : ", ") + q + " = COALESCE(t." + q + ", 0) + COALESCE(f." + q + ", 0)";
        }

        const wxString pair = wxString::Format("t.id_player = %d AND f.id_player = %d", into, from);
        if (!sums.empty() &&
            !run(db, "UPDATE " + name + " AS t SET " + sums + " FROM " + name + " AS f WHERE " + pair + same + ";",
                 error))
            return false;
        if (!run(db,
                 "INSERT INTO " + name + " (" + names + ") SELECT " + values + " FROM " + name +
                     wxString::Format(" AS f WHERE f.id_player = %d AND NOT EXISTS (SELECT 1 FROM ", from) + name +
                     " AS t WHERE " + wxString::Format("t.id_player = %d", into) + same + ");",
                 error))
            return false;
        if (!run(db, wxString::Format("DELETE FROM %s WHERE id_player = %d;", name, from), error))
            return false;
    }
    return true;
}
