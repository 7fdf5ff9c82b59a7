// The query requests of the add-on apps: reports an app defines and runs for one player,
// one-off reports of statistics, and the list of the database's players.

#include <wx/datetime.h>

#include "Apps/ApiOps.h"

#include "Apps/ApiUtil.h"
#include "Core/ApiAppManager.h"
#include "Core/TextEscapes.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/Query/Query.h"
#include "Database/Stats/StatManager.h"
#include "Players/Player.h"

namespace ApiOps
{
namespace
{
// A bound of a hand count ({"min", "max"}), or nothing.
void bounds(const wxJSONValue& range, const wxString& column, wxString& out)
{
    // Each bound is optional, and one that is not an integer is skipped. With min 10 and max 20
    // the text added is " AND column >= 10 AND column <= 20". The leading " AND" is always
    // written; queryPlayersSql cuts off the first one when it builds the HAVING clause.
    if (range["min"].IsInt())
        out += wxString::Format(" AND %s >= %d", column, range["min"].AsInt());
    if (range["max"].IsInt())
        out += wxString::Format(" AND %s <= %d", column, range["max"].AsInt());
}
} // namespace

// True means refused, with `error` and `code` already set, so callers return false at once when
// they get it.
bool refuseWhileUpdating(wxString& error, int& code)
{
    if (!ConnectionManager::inst()->isUpdating())
        return false;
    error = "The database is currently being updated";
    code = ERR_REFUSED;
    return true;
}

// Turns the request's "filters" into a Filter. In list form each array element is added to one
// root group; otherwise the whole value is loaded as a single JSON filter. A request without
// "filters" gets an empty Filter.
Filter requestFilters(const wxJSONValue& params, bool listForm)
{
    Filter filter;
    if (!params.HasMember("filters"))
        return filter;
    if (listForm)
    {
        Filter::group root;
        const wxJSONValue& list = params["filters"];
        // An element in error is left out; the request goes on.
        for (int i = 0; i < list.Size(); ++i)
            buildFilterGroup(list[static_cast<unsigned>(i)], root);
        filter.setFilters(root);
    }
    else
        filter.loadFromJSON(params["filters"]);
    return filter;
}

// Runs the query on the active database and turns its rows into an array of arrays, one inner
// array per row, starting at `firstColumn`. `result` is left untouched when execution fails.
bool queryRows(Query& query, const Array<wxString>& parms, const Filter& filter, CellForm form, int firstColumn,
               wxJSONValue& result, wxString& error, int& code)
{
    wxString failure;
    if (!query.execute(ConnectionManager::inst()->getActiveDatabase(), parms, filter, failure))
    {
        error = "Query Error: " + failure;
        code = ERR_INTERNAL;
        return false;
    }
    wxJSONValue rows(wxJSONTYPE_ARRAY);
    const int columns = query.getDisplayColCount();
    while (query.next())
    {
        wxJSONValue row(wxJSONTYPE_ARRAY);
        for (int c = firstColumn; c < columns; ++c)
        {
            const wxString value = query.getString(c);
            const wxString details = query.getPercentDetails(c);
            // The object form keeps value and percent details apart under "v" and "%". The text
            // form joins them with a tab, so value 25 with details 5/20 becomes "25", a tab,
            // "5/20"; without details it is the bare value.
            if (form == CellForm::Object)
            {
                wxJSONValue cell(wxJSONTYPE_OBJECT);
                cell["v"] = value;
                cell["%"] = details;
                row.Append(cell);
            }
            else
                row.Append(wxJSONValue(details.empty() ? value : value + "\t" + details));
        }
        rows.Append(row);
    }
    // A query without rows gives a default-constructed JSON value, not an empty array.
    result = rows.Size() > 0 ? rows : wxJSONValue();
    return true;
}

// The one place where the key is put together, so that createReport and queryReport agree on it.
// App "Foo" and report "Bar" give "_VN4API_Foo_Bar". The same text is the report's name in the
// statistic catalogue.
wxString reportKey(const wxString& app, const wxString& name)
{
    return "_VN4API_" + app + "_" + name;
}

// Defines a report and keeps a Query for it in `reports`; nothing is run until queryReport finds
// it there under the same key.
bool createReport(const wxJSONValue& params, const ApiConnectionValues& connection,
                  std::map<wxString, SmartPointer<Query>>& reports, wxString& error, int& code)
{
    if (refuseWhileUpdating(error, code))
        return false;
    // The name of the table type parameter depends on the API version of the app, so both the
    // check and the error text use the looked-up name.
    const wxString key = prvTableTypeLabel(connection.apiVersion);
    if (!params.HasMember("name") || !params.HasMember(key) || !params.HasMember("stats"))
    {
        error = "Missing required parameters: name, " + key + ", stats";
        code = ERR_INVALID_PARAMS;
        return false;
    }
    const wxString section = sectionOf(params[key].AsString());
    const wxString name = reportKey(connection.name, params["name"].AsString());
    const Array<wxString> stats = asTextList(params["stats"]);
    // Held until the function returns, so that adding the report and building the Query from it
    // happen as one step for other users of this lock.
    std::lock_guard<std::recursive_mutex> guard(*vnApiAppManager::inst()->statManagerCriticalSection());
    StatManager* catalogue = appCatalogue();
    if (!catalogue)
    {
        error = "Query Error: no statistic catalogue";
        code = ERR_INTERNAL;
        return false;
    }
    // The report has to be in the catalogue first: the Query on the next line is given only its
    // section and name, plus the catalogue to find it in.
    catalogue->addReport(section, name, wxString(), stats, Array<wxString>(), false, Array<StatManager::st_orderby>(),
                         Array<StatManager::st_override>(), false, wxString(), false, false, 0, 0);
    // Creating a report again under the same name replaces the Query stored before.
    reports[name] = SmartPointer<Query>(new Query(section, name, false, 0, catalogue));
    return true;
}

// Runs a report made earlier by createReport for one player. Report and site are both resolved
// before any SQL is built, so an unknown one is answered as a parameter error, not as a failed
// query.
bool queryReport(const wxJSONValue& params, const ApiConnectionValues& connection,
                 std::map<wxString, SmartPointer<Query>>& reports, wxJSONValue& result, wxString& error, int& code)
{
    if (!params.HasMember("name") || !params.HasMember("site") || !params.HasMember("player"))
    {
        error = "Missing required paramteres: name, site, player";
        code = ERR_INVALID_PARAMS;
        return false;
    }
    // Uses find, because indexing the map would insert an empty entry for an unknown name.
    const auto found = reports.find(reportKey(connection.name, params["name"].AsString()));
    if (found == reports.end() || !found->second)
    {
        error = "Unknown Report: " + params["name"].AsString();
        code = ERR_INVALID_PARAMS;
        return false;
    }
    const int siteId = LookupManager::sm_inst.getSiteId(params["site"].AsString());
    if (siteId == -1)
    {
        error = "Unknown Site: " + params["site"].AsString();
        code = ERR_INVALID_PARAMS;
        return false;
    }
    // Picks the player by site and lower-case name and follows an alias. A row with id_player 7
    // and id_player_alias 3 selects player 3; with alias 0 it selects player 7. The name is
    // escaped, since it comes from the app and goes into a literal.
    const wxString condition = wxString::Format(
        "@(player.id_player = (SELECT if[p.id_player_alias <> 0, p.id_player_alias, p.id_player] FROM player p "
        "WHERE (p.id_site=%d AND p.player_name_search=E'%s')))",
        siteId, vnxSqlSafe(params["player"].AsString().Lower()));
    // Apps of API version 1.0 send their filters as a list, others as one JSON filter. The player
    // condition is appended after loading, so it is added whatever filters the app sent.
    Filter filter = requestFilters(params, connection.apiVersion == "1.0");
    filter.appendFilter(condition, Array<wxString>(), wxString());

    return queryRows(*found->second, Array<wxString>(), filter, CellForm::Text, 0, result, error, code);
}

// Writes the sort as the catalogue's order text. Fields a and b with order "desc" give
// "#a#=desc;#b#=desc;". Every order other than DESC, in either case, means ascending, and no
// fields give an empty text.
wxString sortText(const wxJSONValue& orderBy)
{
    const Array<wxString> fields = asTextList(orderBy["fields"]);
    const wxString direction = orderBy["order"].AsString().Upper() == "DESC" ? "desc" : "asc";
    wxString text;
    for (int i = 0; i < fields.getCount(); ++i)
        text += "#" + fields[i] + "#=" + direction + ";";
    return text;
}

// Builds a report for this one request, runs it and returns its rows. The Query is a local object,
// so unlike createReport nothing is kept for a later call to run.
bool queryVNSQL(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                const ApiConnectionValues&)
{
    if (refuseWhileUpdating(error, code))
        return false;
    if (!params.HasMember("table_type") || !params.HasMember("stats"))
    {
        error = "Missing required parameters: table_type, stats";
        code = ERR_INVALID_PARAMS;
        return false;
    }
    const Array<wxString> stats = asTextList(params["stats"]);
    const bool handQuery = params["hand_query"].IsBool() && params["hand_query"].AsBool();
    // Gives one of four sections, such as "Cash Player" or "Tournament Hand". Every table type
    // other than "cash" counts as tournament.
    const wxString section = wxString(params["table_type"].AsString().Lower() == "cash" ? "Cash" : "Tournament") +
                             (handQuery ? " Hand" : " Player");
    const wxString name = "_VN4API_VNSQL_" + wxDateTime::Now().Format("%Y/%m/%d %H:%M:%S");
    Array<StatManager::st_orderby> order;
    if (params.HasMember("order_by"))
    {
        const wxString text = sortText(params["order_by"]);
        // An order without fields adds no sort record, which leaves the report unsorted as if
        // "order_by" had not been sent.
        if (!text.empty())
        {
            StatManager::st_orderby record;
            record.m_stat = "orderby";
            record.m_direction = text;
            order.add(record);
        }
    }
    // Restricting to the active player is the default; an app has to send false to turn it off.
    const bool activePlayer = params["active_player"].IsBool() ? params["active_player"].AsBool() : true;

    // This guard lives to the end of the function, so the query below also runs while the
    // catalogue is locked.
    std::lock_guard<std::recursive_mutex> guard(*vnApiAppManager::inst()->statManagerCriticalSection());
    StatManager* catalogue = appCatalogue();
    if (!catalogue)
    {
        error = "Query Error: no statistic catalogue";
        code = ERR_INTERNAL;
        return false;
    }
    catalogue->addReport(section, name, wxString(), stats, Array<wxString>(), activePlayer, order,
                         Array<StatManager::st_override>(), false, wxString(), false, true, 0, 0);
    Query query(section, name, !handQuery, 0, catalogue);
    const Filter filter = requestFilters(params, false);
    Array<wxString> parms;
    // The order of the two parameters matters: first the lower-case, escaped name, then the site
    // id as text. Both are added or neither, and the list stays empty when there is no active
    // player.
    if (activePlayer)
    {
        wxString player;
        int siteId = 0;
        if (Player::inst()->getActivePlayer(&player, &siteId, false, false) && !player.empty())
        {
            parms.add(vnxSqlSafe(player.Lower()));
            parms.add(wxString::Format("%d", siteId));
        }
    }
    // The report form of a hand section starts with the column that opens the hand.
    return queryRows(query, parms, filter, CellForm::Object, handQuery ? 1 : 0, result, error, code);
}

// Only builds the statement and runs nothing. There are two forms: one that picks a page of
// players before summing, and one that groups all players. Both return the same six columns in the
// same order, so queryPlayers can read either. Passing false for `limitFirst` forces the grouped
// form. On a false return `sql` has not been written.
bool queryPlayersSql(const wxJSONValue& params, wxString& sql, wxString& error, int& code, bool limitFirst)
{
    wxString conditions;
    // The conditions on the player's own columns, for the statement that limits first.
    wxString playerConditions;
    if (params.HasMember("site_id"))
    {
        if (!params["site_id"].IsInt())
        {
            error = "site_id must be an integer ID value";
            code = ERR_INVALID_PARAMS;
            return false;
        }
        const int siteId = params["site_id"].AsInt();
        // -1 is the value the site lookup gives for an unknown name, so it is refused here instead
        // of being searched for.
        if (siteId == -1)
        {
            error = wxString::Format("Unknown Site: %d", siteId);
            code = ERR_INVALID_PARAMS;
            return false;
        }
        // The same condition goes into both strings because both statements give the player rows
        // the alias UnionTable.
        conditions += wxString::Format(" AND UnionTable.id_site = %d", siteId);
        playerConditions += wxString::Format(" AND UnionTable.id_site = %d", siteId);
    }
    // The hand counts are a player's sums over his cash and tournament rows: their bounds
    // apply after the grouping, not to each row of the union alone.
    wxString having;
    if (params.HasMember("hands"))
        bounds(params["hands"], "sum(UnionTable.hand_count)", having);
    // Two spellings are accepted. The long one wins when both are sent, and if neither is there
    // the value is not valid and no bound is added.
    const wxJSONValue& cash = params.HasMember("cash_hands") ? params["cash_hands"] : params["c_hands"];
    if (cash.IsValid())
        bounds(cash, "sum(UnionTable.cash_hand_count)", having);
    const wxJSONValue& tourney =
        params.HasMember("tournament_hands") ? params["tournament_hands"] : params["t_hands"];
    if (tourney.IsValid())
        bounds(tourney, "sum(UnionTable.tourney_hand_count)", having);
    // At most one of these is cleared below, so at least one cache table stays in use. Any other
    // table type leaves both set.
    bool withCash = true;
    bool withTourney = true;
    if (params.HasMember("table_type"))
    {
        const wxString type = params["table_type"].AsString().Lower();
        if (type == "cash")
        {
            // Goes into `conditions` alone: is_cash and is_tourney exist only in the grouped
            // union. The page form uses withCash and withTourney for the same choice.
            conditions += " AND UnionTable.is_cash = true";
            withTourney = false;
        }
        else if (type == "tournament")
        {
            conditions += " AND UnionTable.is_tourney = true";
            withCash = false;
        }
    }
    if (params["anonymous"].IsBool())
    {
        const wxString flag = params["anonymous"].AsBool() ? "true" : "false";
        conditions += " AND UnionTable.anonymous = " + flag;
        playerConditions += " AND UnionTable.anonymous = " + flag;
    }

    // Filters the cache rows (alias hps) before they are summed, so the hand counts cover just
    // that game. Both statement forms paste it into their subqueries on the cache tables.
    wxString game;
    if (params.HasMember("game_type"))
    {
        const wxString name = params["game_type"].AsString().Lower();
        int id = 0;
        if (name == "holdem")
            id = 1;
        else if (name == "omaha hi" || name == "omaha" || name == "omahahi")
            id = 2;
        else if (name == "omaha hi/lo" || name == "omahahilo" || name == "omaha hilo")
            id = 3;
        else
        {
            error = "Unrecognized 'game_type' parameter: " + params["game_type"].AsString();
            code = ERR_INVALID_PARAMS;
            return false;
        }
        game = wxString::Format(" AND hps.id_gametype = %d", id);
    }

    wxString order;
    // Whether the order is one of the player's own columns alone.
    bool playerOrder = true;
    // Without "order_by" the players are sorted by site and name. Those are the player's own
    // columns, so the page form remains possible.
    if (!params.HasMember("order_by"))
        order = " ORDER BY UnionTable.id_site, UnionTable.player_name";
    else
    {
        const wxJSONValue& orderBy = params["order_by"];
        const Array<wxString> fields = asTextList(orderBy["fields"]);
        if (!fields.isEmpty())
        {
            order = " ORDER BY";
            for (int i = 0; i < fields.getCount(); ++i)
            {
                // Each field name is mapped to a fixed column, and an unknown one is refused, so
                // no text of the app gets into the ORDER BY.
                const wxString& field = fields[i];
                wxString column;
                if (field == "site_id")
                    column = "UnionTable.id_site";
                else if (field == "player_name" || field == "name")
                    column = "UnionTable.player_name";
                else if (field == "hands")
                    column = "sum(UnionTable.hand_count)";
                else if (field == "cash_hands" || field == "c_hands")
                    column = "sum(cash_hand_count)";
                else if (field == "tourney_hands" || field == "t_hands" || field == "tournament_hands")
                    column = "sum(tourney_hand_count)";
                else
                {
                    error = "Bad order by field: " + field;
                    code = ERR_INVALID_PARAMS;
                    return false;
                }
                order += (i == 0 ? " " : ", ") + column;
                // One sorted sum is enough to rule out the page form. For the fields name and
                // hands, the first column passes, but "sum(UnionTable.hand_count)" starts with
                // "sum(" and clears the flag.
                playerOrder = playerOrder && column.StartsWith("UnionTable.");
            }
            if (orderBy.HasMember("order"))
                order += orderBy["order"].AsString().Upper() == "ASC" ? " ASC" : " DESC";
        }
    }

    // Limit and offset are used only when they are integers; otherwise the clause is left out. An
    // offset without a limit doesn't lead to the page form.
    const wxString limit = params["limit"].IsInt() ? wxString::Format(" LIMIT %d", params["limit"].AsInt()) : "";
    const wxString offset = params["offset"].IsInt() ? wxString::Format(" OFFSET %d", params["offset"].AsInt()) : "";

    // A page of players in an order of their own columns needs the sums of that page
    // alone. The players are sorted first (the sort is fenced by OFFSET 0, so that the
    // test for cache rows of the chosen table type and game runs on sorted players until
    // the page is full), and only the page's cache rows are summed, through the cache
    // tables' player index, instead of summing every player's rows before the sort. Bounds
    // on the sums, a sort by the sums or no limit keep the grouped union of every player.
    if (limitFirst && !limit.empty() && having.empty() && playerOrder && !order.empty())
    {
        // The same order is needed at three levels, each with its own alias: player for the inner
        // sort, UnionTable for choosing the page, Page for the final result.
        wxString sortedPlayers = order;
        sortedPlayers.Replace("UnionTable.", "player.");
        wxString pageOrder = order;
        pageOrder.Replace("UnionTable.", "Page.");
        wxString hasRows;
        if (withCash)
            hasRows = "EXISTS (SELECT 1 FROM cash_cache hps WHERE hps.id_player = UnionTable.id_player" + game + ")";
        // Keeps players with rows in at least one chosen cache table. The two tests are joined by
        // OR, so the statement puts them in brackets before it adds further AND conditions.
        if (withTourney)
            hasRows += wxString(hasRows.empty() ? "" : " OR ") +
                       "EXISTS (SELECT 1 FROM tourney_cache hps WHERE hps.id_player = UnionTable.id_player" + game +
                       ")";
        // A table type that was not chosen counts as the constant 0, because its join is left out
        // and its alias would be unknown. For cash alone the total becomes "c.n + 0".
        const wxString cashSum = withCash ? "c.n" : "0";
        const wxString tourneySum = withTourney ? "t.n" : "0";
        sql = "SELECT Page.player_name, Page.id_site, Page.anonymous, " + cashSum + " + " + tourneySum + ", " +
              cashSum + " AS cash_hand_count, " + tourneySum +
              " AS tourney_hand_count FROM (SELECT UnionTable.id_player, UnionTable.player_name, "
              "UnionTable.id_site, UnionTable.anonymous FROM (SELECT player.id_player, player.player_name, "
              "player.id_site, player.flg_anonymous AS anonymous FROM player" +
              sortedPlayers + " OFFSET 0) AS UnionTable WHERE (" + hasRows + ")" + playerConditions + order + limit +
              offset + ") AS Page";
        // A sum without GROUP BY returns exactly one row, so the join neither drops nor repeats a
        // player. coalesce turns the null sum of a player without matching rows into 0.
        if (withCash)
            sql += " CROSS JOIN LATERAL (SELECT coalesce(sum(hps.cnt_hands), 0) AS n FROM cash_cache hps WHERE "
                   "hps.id_player = Page.id_player" +
                   game + ") AS c";
        if (withTourney)
            sql += " CROSS JOIN LATERAL (SELECT coalesce(sum(hps.cnt_hands), 0) AS n FROM tourney_cache hps WHERE "
                   "hps.id_player = Page.id_player" +
                   game + ") AS t";
        // The page is sorted once more because a join doesn't promise to keep the order of its
        // subquery.
        sql += pageOrder;
        return true;
    }

    // Each player gives up to two rows, one per cache table. With 100 cash and 40 tournament hands
    // they hold the counts 100, 100, 0 and 40, 0, 40, and the outer sums give 140, 100 and 40. The
    // is_cash and is_tourney constants differ between the halves, so UNION can't merge a cash row
    // with a tournament row.
    sql = "SELECT UnionTable.player_name, UnionTable.id_site, UnionTable.anonymous, sum(UnionTable.hand_count), "
          "sum(UnionTable.cash_hand_count) AS cash_hand_count, sum(UnionTable.tourney_hand_count) AS "
          "tourney_hand_count FROM (SELECT player.id_player, player.player_name, player.id_site, "
          "player.flg_anonymous AS anonymous, sum(hps.cnt_hands) as hand_count, sum(hps.cnt_hands) as "
          "cash_hand_count, 0 as tourney_hand_count, TRUE AS is_cash, FALSE AS is_tourney FROM player, cash_cache "
          "hps WHERE player.id_player = hps.id_player" +
          game +
          " GROUP BY player.id_player, player.player_name, player.id_site, player.flg_anonymous UNION SELECT "
          "player.id_player, player.player_name, player.id_site, player.flg_anonymous AS anonymous, "
          "sum(hps.cnt_hands) as hand_count, 0 as cash_hand_count, sum(hps.cnt_hands) as tourney_hand_count, FALSE "
          "AS is_cash, TRUE AS is_tourney FROM player, tourney_cache hps WHERE player.id_player = hps.id_player" +
          game +
          " GROUP BY player.id_player, player.player_name, player.id_site, player.flg_anonymous ) AS UnionTable ";
    // Every condition starts with " AND", which is four characters. Cutting them off the first one
    // leaves " UnionTable.id_site = 5", ready to follow WHERE; the later ones keep their AND.
    if (!conditions.empty())
        sql += " WHERE" + conditions.Mid(4);
    sql += " GROUP BY UnionTable.id_player, UnionTable.id_site, UnionTable.player_name, UnionTable.anonymous ";
    // The bounds are cut in the same way. They belong in HAVING because they compare sums that
    // exist only after the grouping.
    if (!having.empty())
        sql += " HAVING" + having.Mid(4);
    sql += order + limit + offset;
    return true;
}

bool queryPlayers(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                  const ApiConnectionValues&)
{
    if (refuseWhileUpdating(error, code))
        return false;
    wxString sql;
    // The statement is built before a connection is asked for, so a request with bad parameters
    // ends without taking one.
    if (!queryPlayersSql(params, sql, error, code))
        return false;
    wxString reason;
    SmartPointer<Connection> connection = ConnectionManager::inst()->getConnectionWait(
        ConnectionManager::inst()->getActiveDatabase(), reason, "ApiQueryPlayer", true);
    if (!connection)
    {
        error = "Unable to establish connection to database.  Reason: " + reason;
        code = ERR_INTERNAL;
        return false;
    }
    wxString failure;
    SmartPointer<ResultSet> rows = connection->execute(sql, failure, nullptr);
    if (!rows)
    {
        error = "Unable to execute SQL statement.";
        code = ERR_INTERNAL;
        return false;
    }
    wxJSONValue list(wxJSONTYPE_ARRAY);
    while (rows->next())
    {
        // Columns are read by position and must match both statement forms. Column 3, the total of
        // both counts, is not passed on.
        wxJSONValue player(wxJSONTYPE_OBJECT);
        player["name"] = rows->getString(0);
        player["site_id"] = rows->getInt(1);
        player["anon"] = rows->getBool(2);
        player["c_hands"] = rows->getInt(4);
        player["t_hands"] = rows->getInt(5);
        list.Append(player);
    }
    // When no player matches, the app gets an empty array, unlike queryRows, which gives no array
    // at all.
    result = list;
    return true;
}
} // namespace ApiOps
