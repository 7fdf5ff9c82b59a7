// The statistic requests of the add-on apps: the statistics of a section, and statistics
// computed for players through a report of the app catalogue.

#include <wx/datetime.h>

#include "Apps/ApiOps.h"
#include "Apps/ApiUtil.h"
#include "Apps/AppHost.h"
#include "Core/ApiAppManager.h"
#include "Core/TextEscapes.h"
#include "Database/ConnectionManager.h"
#include "Database/Query/Query.h"
#include "Database/Stats/StatManager.h"

namespace ApiOps
{
// The table type is compared in lower case, so "Cash" and "CASH" both give "Cash Player". Every
// other text, an empty one included, selects the tournament section; an unknown type raises no
// error here.
wxString sectionOf(const wxString& tableType)
{
    return tableType.Lower() == "cash" ? "Cash Player" : "Tournament Player";
}

// A member that is absent or null gives an empty list, so queryStats can pass "players" on without
// testing for it first.
Array<wxString> asTextList(const wxJSONValue& value)
{
    if (!value.IsValid() || value.IsNull())
        return Array<wxString>();
    return ApiUtil::asArray(value);
}

// Both callers take the statManagerCriticalSection lock before they ask for this pointer and hold
// it for as long as they use it. The pointer can be null, which getStats answers with a null
// result and queryStats with an error.
StatManager* appCatalogue()
{
    return vnApiAppManager::inst()->statManager();
}

// Returning true with a null result means that there is nothing to list. When the operation runs
// on the pool, ThreadedApiOperation::entry turns that into a success notification without data.
bool getStats(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
              const ApiConnectionValues& connection)
{
    if (refuseWhileUpdating(error, code))
        return false;
    const wxString key = prvTableTypeLabel(connection.apiVersion);
    // The check, the message and the later read share one key, so a 1.0 client that sends
    // "table_type" is told that "game_type" is required.
    if (!params.HasMember(key))
    {
        error = "Parameter " + key + " required";
        code = ERR_INVALID_PARAMS;
        return false;
    }
    const wxString section = sectionOf(params[key].AsString());
    // Presence alone switches the details on; the member's value is not read.
    const bool details = params.HasMember("full_details");

    // The guard lives until the function returns, because the loop below goes back to the
    // catalogue for each statistic and the list of names must still fit it.
    std::lock_guard<std::recursive_mutex> guard(*vnApiAppManager::inst()->statManagerCriticalSection());
    StatManager* stats = appCatalogue();
    if (!stats)
    {
        result = wxJSONValue();
        return true;
    }
    // Fetched once before the loop and searched by name for each statistic. Without details it
    // stays empty and is not read.
    Array<wxString> percentage;
    if (details)
        percentage = stats->getPlayerPercentageStats(section);
    const Array<wxString> names = stats->getStats(section, true);
    if (names.isEmpty())
    {
        result = wxJSONValue();
        return true;
    }
    wxJSONValue list(wxJSONTYPE_ARRAY);
    for (int i = 0; i < names.getCount(); ++i)
    {
        const wxString& name = names[i];
        wxJSONValue entry(wxJSONTYPE_OBJECT);
        entry["stat"] = name;
        Array<wxString> categories = stats->getStatCategoryList(section, name);
        // An entry carries at least one category, so the app does not have to handle an empty
        // list.
        if (categories.isEmpty())
            categories.add("Unknown");
        entry["categories"] = ApiUtil::asJSONValue(categories);
        if (details)
        {
            bool isPercentage = false;
            for (int p = 0; p < percentage.getCount() && !isPercentage; ++p)
                isPercentage = percentage[p] == name;
            // Written only when true: an app must read a missing "player_pct" as false.
            if (isPercentage)
                entry["player_pct"] = true;
            const wxString value = stats->getStatValue(section, name);
            entry["value"] = value;
            // For a value such as _remote('Foo', 'x') the text between the first two quotes, Foo,
            // names the app whose session id is reported. A value that begins with _remote but is
            // not followed directly by (' gets the id 0.
            if (value.StartsWith("_remote"))
            {
                const wxString app = value.AfterFirst('\'').BeforeFirst('\'');
                entry["app_id"] = value.Find("_remote('") == 0 ? vnApiAppHost::inst()->getAppSessionID(app) : 0;
            }
            entry["desc"] = stats->getStatTitle(section, name);
            entry["format"] = stats->getStatFormat(section, name);
            entry["group_by"] = stats->hasGroupByColumn(section, name);
            entry["hud_safe"] = !stats->hasGroupByColumnAndNotHudSafe(section, name);
        }
        list.Append(entry);
    }
    result = list;
    return true;
}

// Adds one element of a request's filter tree to the given group and returns an empty text on
// success, otherwise the error text. An element with "group" becomes a nested group through
// recursion, any other becomes a single filter. For example, an "OR" element holding filters A and
// B adds one OR group with two filters.
wxString buildFilterGroup(const wxJSONValue& element, Filter::group& group)
{
    if (element.HasMember("group"))
    {
        if (!element.HasMember("filters"))
            return "Missing required parameter: filters";
        // Filled apart and added only once all inner elements have succeeded, so a failure at any
        // depth leaves nothing of this element in the caller's group.
        Filter::group made;
        const wxString kind = element["group"].AsString();
        // Only the exact texts "OR" and "NOT" are recognised; anything else, "or" included,
        // becomes an AND group.
        made.type = kind == "OR" ? Filter::GROUP_OR : (kind == "NOT" ? Filter::GROUP_NOT : Filter::GROUP_AND);
        const wxJSONValue& inner = element["filters"];
        for (int i = 0; i < inner.Size(); ++i)
        {
            const wxString failed = buildFilterGroup(inner[static_cast<unsigned>(i)], made);
            if (!failed.empty())
                return failed;
        }
        group.groups.add(made);
        return wxString();
    }
    if (!element.HasMember("filter") && !element.HasMember("name"))
        return "Missing required parameters: filter";
    Filter::info entry;
    entry.name = element["filter"].AsString();
    // "filter" wins when both members are sent; "name" is read only if the "filter" text is empty.
    if (entry.name.empty())
        entry.name = element["name"].AsString();
    if (element.HasMember("parameters"))
        entry.params = asTextList(element["parameters"]);
    entry.enabled = true;
    group.filters.add(entry);
    return wxString();
}

bool queryStats(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                const ApiConnectionValues& connection)
{
    if (refuseWhileUpdating(error, code))
        return false;
    const bool oldApi = connection.apiVersion == "1.0";
    const wxString key = prvTableTypeLabel(connection.apiVersion);
    // Only API version 1.0 insists on "players", here as a member and further down as a list with
    // at least one entry. Later versions may leave it out, and the rows are then not limited by
    // player.
    if (!params.HasMember(key) || !params.HasMember("site_id") || !params.HasMember("stats") ||
        (oldApi && !params.HasMember("players")))
    {
        error = "Missing required parameters: " + key + ", site_id, players, stats";
        code = ERR_INVALID_PARAMS;
        return false;
    }
    const Array<wxString> players = asTextList(params["players"]);
    const Array<wxString> statNames = asTextList(params["stats"]);
    const wxString section = sectionOf(params[key].AsString());
    const wxString report = "_VN4API_QueryStats_" + wxDateTime::Now().Format("%Y/%m/%d %H:%M:%S");

    std::lock_guard<std::recursive_mutex> guard(*vnApiAppManager::inst()->statManagerCriticalSection());
    StatManager* stats = appCatalogue();
    if (!stats)
    {
        error = "Query Error: no statistic catalogue";
        code = ERR_INTERNAL;
        return false;
    }
    stats->addReport(section, report, wxString(), statNames, Array<wxString>(), false,
                     Array<StatManager::st_orderby>(), Array<StatManager::st_override>(), false, wxString(), false,
                     true, 0, 0);
    // The query is given the same section and report name as addReport above, so the report must
    // be in the catalogue before this line.
    Query query(section, report, true, 0, stats);

    const wxJSONValue& site = params["site_id"];
    // The type is tested rather than converted: an id sent as the text "12" is refused.
    if (!site.IsInt())
    {
        error = "site_id must be an integer ID value";
        code = ERR_INVALID_PARAMS;
        return false;
    }
    const int siteId = site.AsInt();
    if (siteId == -1)
    {
        error = wxString::Format("Unknown Site: %d", siteId);
        code = ERR_INVALID_PARAMS;
        return false;
    }

    const wxString column = section == "Cash Player" ? "cash_hand_player_statistics.id_player"
                                                     : "tourney_hand_player_statistics.id_player";
    wxString condition;
    // Each player adds one bracketed term, joined by OR. The subselect finds the player by site
    // and lower-case name and yields the alias id when there is one: id 7 with alias 3 is compared
    // as 3, id 7 with alias 0 as 7.
    for (int i = 0; i < players.getCount(); ++i)
    {
        if (!condition.empty())
            condition += " OR ";
        condition += "(" + column +
                     wxString::Format(" = (SELECTIGNORE if[p.id_player_alias <> 0, p.id_player_alias, p.id_player] "
                                      "FROM player p WHERE(p.id_site = %d AND p.player_name_search = E'%s')))",
                                      siteId, vnxSqlSafe(players[i].Lower()));
    }
    // The prefix goes once before the whole joined text. An empty condition must stay empty, since
    // that is how the code below knows that there is no player filter to append.
    if (!condition.empty())
        condition = "@" + condition;
    if (players.isEmpty() && oldApi)
    {
        error = "There must be at least one player to filter by.";
        code = ERR_INVALID_PARAMS;
        return false;
    }

    Filter filter = requestFilters(params, oldApi);
    if (!condition.empty())
        filter.appendFilter(condition, Array<wxString>(), wxString());
    return queryRows(query, Array<wxString>(), filter, CellForm::Object, 0, result, error, code);
}
} // namespace ApiOps
