/*
 * Writes the database functions that fill the cache tables from the hand tables.
 * cacheCreateUpdateFunctions makes four functions per cache, each from a template file into which
 * it puts a select of fresh sums and the update, assign and insert statements for one row. The
 * select is an ordinary report query whose text is then edited, so the edits depend on that text's
 * wording and on their own order. The row statements read playerdata by the names the select gives
 * its fields, which is why both sides use cacheColumnName. The first five cached columns must be
 * the grouping columns.
 */
#include "Database/Stats/StatManagerInternal.h"

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Database/Stats/StatManagerCacheInternal.h"

using namespace StatCache;

namespace
{
const char* const kComponent = "StatManager";

// PostgreSQL's limit of columns per table; the grouping columns count too.
constexpr int kMaxCachedColumns = 1600;

// Cuts the first marker pair "{FILTERREQ:x}...{FILTERREQ:x}" and what lies between,
// again and again: an optional table or join that no filter asked for.
wxString removeOptionalFragments(wxString text)
{
    for (;;)
    {
        const int first = wxFind(text, "{FILTERREQ:", 0);
        if (first == wxNOT_FOUND)
            return text;
        // The search goes on 11 characters later, the length of "{FILTERREQ:", so that it does not
        // find the first marker again. Markers pair up by order, not by name:
        // "a,{FILTERREQ:x}x,{FILTERREQ:x}b" becomes "a,b".
        const int second = wxFind(text, "{FILTERREQ:", first + 11);
        if (second == wxNOT_FOUND)
            return text;
        const int close = wxFind(text, "}", second);
        if (close == wxNOT_FOUND)
            return text;
        text = text.Left(static_cast<size_t>(first)) + text.Mid(static_cast<size_t>(close + 1));
    }
}

// Cuts the markers alone, each up to its closing brace, and keeps the text around them.
wxString removeFilterDefs(wxString text)
{
    for (;;)
    {
        const int begin = wxFind(text, "{FILTERDEF", 0);
        if (begin == wxNOT_FOUND)
            return text;
        const int close = wxFind(text, "}", begin);
        if (close == wxNOT_FOUND)
            return text;
        text = text.Left(static_cast<size_t>(begin)) + text.Mid(static_cast<size_t>(close + 1));
    }
}

// Reads only the hands above the watermark: the three large hand tables become
// sub-selects with the condition before they are joined.
wxString restrictToNewHands(const wxString& text, const wxString& prefix, const wxString& condition)
{
    // The last WHERE and the last FROM before it are taken as the main query's. The cast turns
    // npos into -1, which is wxNOT_FOUND, and a text lacking either word comes back unchanged.
    const int where = static_cast<int>(text.rfind("WHERE"));
    if (where == wxNOT_FOUND)
        return text;
    const int from = static_cast<int>(text.rfind("FROM", static_cast<size_t>(where)));
    if (from == wxNOT_FOUND)
        return text;
    wxString head = text.Left(static_cast<size_t>(from));
    wxString fromClause = text.Mid(static_cast<size_t>(from), static_cast<size_t>(where - from));
    wxString tail = text.Mid(static_cast<size_t>(where));
    const wxString stats = prefix + "_hand_player_statistics";
    const wxString summary = prefix + "_hand_summary";
    const wxString combos = prefix + "_hand_player_combinations";

    // The join names the statistics table, which is replaced throughout the FROM clause below, so
    // it is parked under a token until then. The text must match the generated join exactly to be
    // found.
    const bool hasCombos = fromClause.Contains(combos);
    if (hasCombos)
        fromClause.Replace("LEFT OUTER JOIN " + combos + " ON " + stats + ".id_hand = " + combos + ".id_hand AND " +
                               stats + ".id_player = " + combos + ".id_player",
                           " {comborep}");
    // The lookup joins name the statistics table in their conditions up to their comma.
    int at = wxFind(fromClause, "LEFT OUTER JOIN lookup_", 0);
    while (at != wxNOT_FOUND)
    {
        const int comma = wxFind(fromClause, ",", at);
        if (comma == wxNOT_FOUND)
            break;
        const wxString join = fromClause.Mid(static_cast<size_t>(at), static_cast<size_t>(comma - at));
        const wxString changed = wxReplace(join, stats + ".", "chps.");
        fromClause = fromClause.Left(static_cast<size_t>(at)) + changed + fromClause.Mid(static_cast<size_t>(comma));
        // The search resumes behind the rewritten join and its comma; the new length counts
        // because "chps." is shorter than the table name.
        at = wxFind(fromClause, "LEFT OUTER JOIN lookup_", at + static_cast<int>(changed.length()) + 1);
    }
    // Once the tables are aliased sub-selects, their full names are no longer valid in the select
    // list or the conditions.
    for (wxString* part : {&head, &tail})
    {
        part->Replace(stats + ".", "chps.");
        part->Replace(summary + ".", "chs.");
    }
    fromClause.Replace(stats, "(SELECT * FROM " + stats + " WHERE " + condition + ") as chps");
    // The statistics sub-select just written names the summary table only inside its
    // condition, which must stay as it is.
    const wxString statsSub = "(SELECT * FROM " + stats + " WHERE " + condition + ") as chps";
    const wxString parked = "{chpsrep}";
    fromClause.Replace(statsSub, parked);
    fromClause.Replace(summary, "(SELECT * FROM " + summary + " WHERE " + condition + ") as chs");
    fromClause.Replace(parked, statsSub);

    wxString out = head + fromClause + tail;
    if (hasCombos)
    {
        // The parked join comes back last, so none of the replacements above touch the table names
        // inside it.
        out.Replace(combos + ".", "chpc.");
        out.Replace("{comborep}", "LEFT OUTER JOIN (SELECT * FROM " + combos + " WHERE " + condition +
                                      ") as chpc ON (chps.id_hand = chpc.id_hand AND chps.id_player = chpc.id_player)");
    }
    return out;
}

// The statement of one write, with " SET " and its list of values.
wxString setList(bool additive, const Array<wxString>& names, const Array<wxString>& types)
{
    wxString list;
    // Starts at 5 because the first five names are grouping columns, which rowCondition matches
    // and which therefore never change. An additive entry reads "x=x+playerdata.x::integer", and
    // the other kind drops the "x+". A currency is overwritten in both, having no sum.
    for (int i = 5; i < names.getCount(); ++i)
    {
        const wxString& name = names[i];
        if (name == "limit_currency")
            list += name + "=playerdata." + name + ",";
        else if (additive)
            list += name + "=" + name + "+playerdata." + name + "::" + types[i] + ",";
        else
            list += name + "=playerdata." + name + "::" + types[i] + ",";
    }
    if (!list.empty())
        list.RemoveLast();
    return list;
}

// Nine columns together identify one cache row: the four leading keys and the five grouping
// columns. The text ends in a semicolon, so it has to close its statement.
wxString rowCondition(const wxString& limitColumn)
{
    return " WHERE id_player = playerdata.id_player AND id_gametype = playerdata.id_gametype AND " + limitColumn +
           " = playerdata." + limitColumn +
           " AND cnt_players = playerdata.cnt_players AND position_type = playerdata.position_type AND "
           "flg_has_position_f = playerdata.flg_has_position_f AND flg_has_position_t = playerdata.flg_has_position_t "
           "AND flg_has_position_r = playerdata.flg_has_position_r AND date_played_year_week = "
           "playerdata.date_played_year_week;";
}

struct Variant
{
    // suffix and params fill only the no-op template, and must agree with the calls that
    // cacheUpdate and cacheRebuild make. The full functions use templateFile alone.
    const char* suffix;
    const char* params;
    const char* templateFile;
};
// The position in this table is the variant number that variantFilters switches on, so the two
// must stay in the same order.
const Variant kVariants[] = {
    {"", "", "update.cache.postgres.sql"},
    {"_player", "integer", "update.cache.player.postgres.sql"},
    {"_playerrange", "integer, integer", "update.cache.playerrange.postgres.sql"},
    {"_date", "integer, text", "update.cache.date.postgres.sql"},
};

// The filters of a variant. The incremental one reads the hands above the watermark and
// up to the mark its function notes first, so a hand stored while it runs is left for
// the next update instead of being folded in now and read again then. The player and
// weeks functions stop at the watermark: the hands above it are the next incremental
// update's, which would otherwise add them a second time.
Array<wxString> variantFilters(int variant, const Table& cache)
{
    const wxString stats = wxString(cache.kind) + "_hand_player_statistics";
    // A NULL value counts as 0, but a missing settings row makes the whole sub-select NULL. The
    // player and weeks filters wrap it in COALESCE for that case; in the incremental filter the
    // comparison with NULL lets no hand through.
    const wxString watermark = "(SELECT CASE WHEN setting_value IS NULL THEN 0 ELSE setting_value::integer END "
                               "FROM settings WHERE setting_name = '" +
                               cache.watermark() + "')";
    Array<wxString> filters;
    switch (variant)
    {
    // This stays a single filter containing "setting_value", since cacheUpdateSelectQuery
    // recognises it by that. id_hand has no table name because the condition is copied into
    // sub-selects of several tables.
    case 0:
        filters.add("id_hand > " + watermark + " AND id_hand <= current_setting('vn.cache_mark')::integer");
        break;
    case 1:
        filters.add(stats + ".id_player = $1");
        filters.add(stats + ".id_hand <= COALESCE(" + watermark + ", 0)");
        break;
    // The range has no upper limit on hands: cacheRebuild counts everything and afterwards sets
    // the watermark to the highest hand.
    case 2:
        filters.add(stats + ".id_player >= $1 AND " + stats + ".id_player <= $2");
        break;
    default:
        filters.add(stats + ".id_player = $1");
        // The weeks arrive as the text of an array, such as {5,6}, and are cast here.
        filters.add("date_played_year_week = ANY ($2::integer[])");
        filters.add(stats + ".id_hand <= COALESCE(" + watermark + ", 0)");
        break;
    }
    return filters;
}
} // namespace

wxString StatManager::cacheUpdateSelectQuery(SmartPointer<Connection>& connection, bool tournament,
                                             Array<wxString> columns, Array<wxString> filters, wxString&) const
{
    const wxString section = tournament ? "Tournament Player" : "Cash Player";
    const wxString prefix = tournament ? "tourney" : "cash";
    const wxString limitColumn = tournament ? "id_blinds" : "id_limit";

    Array<wxString> copied;
    for (const wxString& filter : filters)
        copied.add(filter);
    wxString watermark;
    // Only the incremental variant passes one filter that reads the setting. It is taken out so
    // that the query is built unfiltered, and restrictToNewHands puts it inside the table
    // sub-selects at the end.
    if (copied.getCount() == 1 && copied[0].Contains("setting_value"))
    {
        watermark = copied[0];
        copied = Array<wxString>();
    }
    // Copied item by item so that buildQuerySQL gets a list of its own; columns is read again
    // below for the field names.
    Array<wxString> names;
    for (const wxString& column : columns)
        names.add(column);

    Array<st_override> overrides;
    wxString unused;
    wxString text = buildQuerySQL(section, names, copied, Array<wxString>(), wxString(), false, false, false,
                                  overrides, unused, false);
    if (text.empty())
        return text;
    if (connection)
        text = connection->fix(text);

    const wxString keys = prefix + "_hand_player_statistics.id_player, " + prefix +
                          "_hand_player_statistics.id_gametype, " + prefix + "_hand_player_statistics." +
                          limitColumn + ", " + prefix + "_hand_summary.cnt_players";
    // Mid(7) skips the leading "SELECT ", so the four key columns come first. They are not sums
    // and must therefore also be in the GROUP BY.
    text = "SELECT " + keys + "," + text.Mid(7);
    if (text.Contains("GROUP BY "))
        text.Replace("GROUP BY ", "GROUP BY " + keys + ", ");
    else
        text += " GROUP BY " + keys;
    // The keys read cnt_players from the summary table, so its markers go first and its join
    // stays. Left in place, they would make removeOptionalFragments cut that join.
    text.Replace("{FILTERREQ:" + prefix + "_hand_summary}", "");
    text = removeOptionalFragments(text);
    text = removeFilterDefs(text);
    // The searches below look for words followed by a space, which a line break would hide.
    text.Replace("\r", " ");
    text.Replace("\n", " ");

    const int where = wxFind(text, "WHERE ", 0);
    if (where != wxNOT_FOUND)
    {
        // If only blanks stand between WHERE and the first AND, the condition there was cut.
        // "WHERE  AND a=1" then becomes "WHERE 1=1  AND a=1", which is valid again.
        const int andAt = wxFind(text, " AND ", where + 6);
        const wxString first =
            andAt == wxNOT_FOUND ? wxString() : text.Mid(static_cast<size_t>(where + 6), static_cast<size_t>(andAt - where - 6));
        // Only this WHERE lost its first condition: a filter's own sub-select keeps its.
        if (andAt != wxNOT_FOUND && wxString(first).Trim().Trim(false).empty())
            text = text.Left(static_cast<size_t>(where)) + "WHERE 1=1" + text.Mid(static_cast<size_t>(where + 5));
    }
    if (!watermark.empty())
        text = restrictToNewHands(text, prefix, watermark);

    // The functions read the row's fields by the cache table's column names.
    wxString fields = "id_player, id_gametype, " + limitColumn + ", cnt_players";
    // cache_rows names its fields by position, so this list must follow the select exactly: the
    // four keys, then the columns in their order.
    for (const wxString& column : columns)
        fields += ", " + cacheColumnName(column);
    return "SELECT * FROM (" + text + ") AS cache_rows(" + fields + ")";
}

wxString StatManager::cacheUpdateUpdateQuery(bool tournament, bool custom, const Array<wxString>& names,
                                             const Array<wxString>& types)
{
    const Table& cache = table(tournament, custom);
    return "UPDATE " + cache.tableName() + " SET " + setList(true, names, types) + rowCondition(cache.limitColumn);
}

// Differs from cacheUpdateUpdateQuery in replacing the stored numbers instead of adding to them,
// for sums that were computed afresh.
wxString StatManager::cacheUpdateAssignQuery(bool tournament, bool custom, const Array<wxString>& names,
                                             const Array<wxString>& types)
{
    const Table& cache = table(tournament, custom);
    return "UPDATE " + cache.tableName() + " SET " + setList(false, names, types) + rowCondition(cache.limitColumn);
}

// VALUES has no column list, so the four keys and then names must follow the table's own column
// order. The loop starts at 0, unlike the one in setList, because a new row needs its grouping
// columns too.
wxString StatManager::cacheUpdateInsertQuery(bool tournament, bool custom, const Array<wxString>& names,
                                             const Array<wxString>& types)
{
    const Table& cache = table(tournament, custom);
    wxString sql = "INSERT INTO " + cache.tableName() +
                   " VALUES(playerdata.id_player, playerdata.id_gametype, playerdata." + cache.limitColumn +
                   ", playerdata.cnt_players";
    for (int i = 0; i < names.getCount(); ++i)
        sql += ",playerdata." + names[i] + "::" + types[i];
    return sql + ");";
}

bool StatManager::cacheCreateUpdateFunctions(SmartPointer<Connection>& connection, bool tournament, bool custom,
                                             wxString& error) const
{
    Connection& db = *connection;
    SmartPointer<ResultSet> language = db.execute("SELECT true FROM pg_language WHERE lanname='plpgsql';", error, nullptr);
    if (!language)
    {
        logMessage(kComponent, "Error: Check plpgSQL: " + error);
        return false;
    }
    if (!language->next() || !language->getBool(0))
    {
        run(db, "CREATE LANGUAGE plpgsql;", error);
        if (!error.empty())
        {
            logMessage(kComponent, "Error: Create plpgSQL: " + error);
            return false;
        }
    }

    const Table& cache = table(tournament, custom);
    Array<wxString> columns = cacheGetCachedColumns(tournament, custom);
    auto runFunction = [&](const wxString& sql) {
        run(db, sql, error);
        if (error.empty())
            return true;
        logMessage(kComponent, "Error: Cache Function: " + error);
        logMessage(kComponent, "Cache Function SQL: " + sql);
        return false;
    };
    // A template that cannot be read would make no function and still report success,
    // leaving a cache that never fills.
    auto readTemplate = [&](const char* name, wxString& text) {
        wxString path;
        if (readSchemaFile(name, text, path))
            return true;
        error = "Unable to read the cache function template " + path;
        logMessage(kComponent, "Error: Cache Function: " + error);
        return false;
    };

    // Five columns are the grouping columns alone, so there is nothing to sum. The four functions
    // are still made, because the update and rebuild statements call them by name.
    if (columns.getCount() == 5)
    {
        wxString noop;
        if (!readTemplate("update.cache.noop.postgres.sql", noop))
            return false;
        for (const Variant& variant : kVariants)
        {
            wxString sql = noop;
            sql.Replace("{cache-name}", cache.cacheName());
            sql.Replace("{cache-func}", variant.suffix);
            sql.Replace("{cache-params}", variant.params);
            if (!runFunction(sql))
                return false;
        }
        return true;
    }

    if (columns.getCount() > kMaxCachedColumns)
    {
        wxString cut;
        for (int i = kMaxCachedColumns; i < columns.getCount(); ++i)
            cut += (cut.empty() ? "" : ", ") + columns[i];
        logMessage(kComponent, wxString::Format("Warning: %s caches only its first %d columns; left out: ",
                                                cache.tableName(), kMaxCachedColumns) +
                                   cut);
        // Cutting from the end keeps the five grouping columns in front, where setList expects
        // them.
        while (columns.getCount() > kMaxCachedColumns)
            columns.removeAt(columns.getCount() - 1);
    }
    Array<wxString> names;
    for (const wxString& column : columns)
        names.add(cacheColumnName(column));
    // names and types are read by the same index, so both are made after the cut.
    const Array<wxString> types = cacheGetCachedColumnTypes(cache.section, columns);
    const wxString insert = cacheUpdateInsertQuery(tournament, custom, names, types);
    const wxString update = cacheUpdateUpdateQuery(tournament, custom, names, types);
    const wxString assign = cacheUpdateAssignQuery(tournament, custom, names, types);

    for (int v = 0; v < 4; ++v)
    {
        // Only the select differs between the variants; the three row statements are shared.
        const wxString select = cacheUpdateSelectQuery(connection, tournament, columns, variantFilters(v, cache), error);
        wxString sql;
        if (!readTemplate(kVariants[v].templateFile, sql))
            return false;
        sql.Replace("{cache-name}", cache.cacheName());
        sql.Replace("{cache-prefix}", cache.kind);
        sql.Replace("{cache-setting}", cache.watermark());
        sql.Replace("{cache-select-sql}", select);
        sql.Replace("{cache-update-sql}", update);
        sql.Replace("{cache-insert-sql}", insert);
        sql.Replace("{cache-assign-sql}", assign);
        if (!runFunction(sql))
            return false;
    }
    return true;
}
