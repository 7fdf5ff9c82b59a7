/*
 * Writes the SELECT that answers a report from the summed cache tables instead of the hand tables.
 * Each requested column is looked up in the standard cache table, then in the custom one, then
 * among the derived fields, and adds its part to the select and group lists. Those lists become
 * one or two sub-selects, ic and cc, which an outer query joins to player and sums again. An empty
 * string means that the cache cannot serve the request.
 */
#include "Database/Stats/StatManagerInternal.h"

#include "Core/Log.h"
#include "Core/StringFunctions.h"

namespace
{
// Player fields the cache statement can compute beside the cache tables when neither
// table holds a field of that name: from the section's own column (source), from a
// column the standard subselect carries (subselect), or from a fixed expression.
struct DerivedField
{
    // When fixed is not empty it wins over source. A non-empty subselect names the column that the
    // inner query must carry for the outer expression to work.
    const char* name;
    const char* source;
    const char* subselect;
    const char* fixed;
};
const DerivedField kDerivedFields[] = {
    {"id_site", "id_site", "", ""},
    {"id_site_player", "id_site_player", "", ""},
    {"str_player_name", "str_player_name", "", ""},
    {"str_player_name_search", "str_player_name_search", "", ""},
    {"str_player_name_real", "str_player_name", "", ""},
    {"str_player_name_search_real", "str_player_name_search", "", ""},
    {"limit_currency", "limit_currency", "", ""},
    {"val_position_type", "", "position_type", "ic.position_type"},
    // The cache rows hold the catalogue's position_type, numbered as position_type_e
    // (1 BB, 2 SB, 3 EP, 4 MP, 5 CO, 6 BTN).
    {"str_position_type", "", "",
     "if[ ic.position_type=1, 'BB', if[ ic.position_type=2, 'SB', if[ ic.position_type=3, 'EP', if[ "
     "ic.position_type=4, 'MP', if[ ic.position_type=5, 'CO', 'BTN']]]]]"},
};

const DerivedField* derivedField(const wxString& name)
{
    for (const DerivedField& field : kDerivedFields)
        if (name == field.name)
            return &field;
    return nullptr;
}

bool holds(const Array<wxString>& fields, const wxString& name)
{
    for (const wxString& field : fields)
        if (field == name)
            return true;
    return false;
}

// Takes off the last character without checking that it is a comma, so each list must end in one
// or be empty.
void dropLastComma(wxString& text)
{
    if (!text.empty())
        text.RemoveLast();
}
} // namespace

// Key columns are grouped by, and other cache columns are summed. The list serves both kinds of
// table, with id_limit for cash and id_blinds for tournaments. A currency cannot be added up, so
// limit_currency counts as a key here although the update functions do not match rows by it.
bool isCacheKeyColumn(const wxString& name)
{
    static const char* const keys[] = {"id_player",          "id_gametype",        "id_limit",
                                       "id_blinds",          "cnt_players",        "position_type",
                                       "flg_has_position_f", "flg_has_position_t", "flg_has_position_r",
                                       "date_played_year_week", "limit_currency"};
    for (const char* key : keys)
        if (name == key)
            return true;
    return false;
}

wxString StatManager::buildQuerySQLCache(const wxString& section, Array<wxString> columns,
                                         const Array<wxString>& filters, bool activePlayer, bool tournament) const
{
    const wxString cacheTable = tournament ? "tourney_cache" : "cash_cache";
    const wxString customTable = tournament ? "tourney_custom_cache" : "cash_custom_cache";
    const Array<wxString> cacheFields = getDatabaseTableFields(cacheTable);
    const Array<wxString> customFields = getDatabaseTableFields(customTable);
    if (!buildQuerySQLCheckFilters(section, filters, cacheFields, customFields))
        return wxString();

    // The caller's list loses them too: the first statement still selects them, but the
    // report reads the cache's rows without them.
    for (int i = columns.getCount() - 1; i >= 0; --i)
        if (columns[i].StartsWith("flg_has_position_"))
            columns.removeAt(i);

    wxString outerSelect;
    wxString outerGroup;
    // Both inner lists start with the player id because the outer query joins on ic.id_player,
    // whether or not the report asks for that column.
    wxString standardSelect = "{cache}.id_player,";
    wxString standardGroup = "{cache}.id_player,";
    wxString customSelect = "id_player,";
    bool customUsed = false;
    bool currency = false;
    for (const wxString& column : columns)
    {
        wxString name = column;
        const wxString positional = buildQuerySQLCheckPositional(name);
        name = cacheColumnName(name);
        if (name == "limit_currency")
            currency = true;
        // A positional column is summed from its own expression but keeps the requested name as
        // its alias; a plain one uses its cache name for both.
        const wxString selected = positional.empty() ? name : column;
        const wxString value = positional.empty() ? name : positional;
        if (holds(cacheFields, name))
        {
            if (isCacheKeyColumn(name))
            {
                outerSelect += "ic." + name + ",";
                outerGroup += "ic." + name + ",";
                // id_player already opens both inner lists, so adding it here would select it
                // twice.
                if (name != "id_player")
                {
                    standardSelect += "{cache}." + name + ",";
                    standardGroup += "{cache}." + name + ",";
                }
            }
            else
            {
                // The inner sum gives one row per player and requested key, and the outer sum adds
                // those rows up: in a report without id_player, two players with 3 and 4 give 7.
                outerSelect += "sum(ic." + selected + "),";
                standardSelect += "sum(" + value + ") AS " + selected + ",";
            }
        }
        else if (holds(customFields, name))
        {
            customUsed = true;
            if (isCacheKeyColumn(name))
            {
                outerSelect += "cc." + name + ",";
                outerGroup += "cc." + name + ",";
            }
            else
            {
                outerSelect += "sum(cc." + selected + "),";
                customSelect += "sum(" + value + ") AS " + selected + ",";
            }
        }
        else if (const DerivedField* field = derivedField(name))
        {
            const wxString expression =
                *field->fixed ? wxString(field->fixed)
                              : expandColumnExpr(section, getColumnExpr(section, field->source), false, false);
            outerSelect += expression + ",";
            const st_column* record = getColumn(section, name);
            if (record && record->m_groupBy)
                outerGroup += expression + ",";
            // Without this the outer expression would name a column that ic does not have, as
            // ic.position_type for val_position_type.
            if (*field->subselect)
            {
                standardSelect += wxString(field->subselect) + ",";
                standardGroup += wxString(field->subselect) + ",";
            }
        }
        else
        {
            logMessage("StatManager", "Unable to use cache due to column: " + name + " (" + column + ")");
            return wxString();
        }
    }

    dropLastComma(outerSelect);
    dropLastComma(outerGroup);
    dropLastComma(standardSelect);
    dropLastComma(standardGroup);
    dropLastComma(customSelect);

    wxString where = activePlayer ? wxString("{cache}.id_player = (SELECT id_player FROM player WHERE "
                                             "player_name_search=E'{1}' AND id_site='{2}')")
                                  : wxString();
    // A report that shows the currency needs the stake table whatever the filters say.
    const wxString marker =
        currency ? wxString() : wxString(tournament ? "{FILTERREQ:tourney_blinds}" : "{FILTERREQ:cash_limit}");
    const wxString stakeTable = tournament ? "tourney_blinds" : "cash_limit";
    const wxString stakeKey = tournament ? "id_blinds" : "id_limit";
    // The table and its join condition each sit between two equal markers, so that both can be cut
    // or kept together. When the currency is shown the marker is empty and both stay.
    const wxString extraFrom = marker + stakeTable + "," + marker + " ";
    where += marker + " AND " + stakeTable + "." + stakeKey + "={cache}." + stakeKey + marker;

    // The sub-selects do not read player, so a condition on it has to stand in the outer query. An
    // expansion to nothing or to () is dropped, since AND () is not valid SQL.
    wxString playerFilters;
    for (const wxString& filter : filters)
    {
        const wxString expanded = expandColumnExpr(section, filter, false, true);
        if (expanded.Contains("player.") || expanded.Contains("player_real."))
            playerFilters += " AND (" + expanded + ") ";
        else if (!expanded.empty() && expanded != "()")
            where += " AND (" + expanded + ") ";
    }

    outerSelect.Replace("player_real.", "player.");
    outerGroup.Replace("player_real.", "player.");
    playerFilters.Replace("player_real.", "player.");
    // where keeps its {cache} marks for now because it is used twice, once with each table's name.
    standardSelect.Replace("{cache}", cacheTable);
    standardGroup.Replace("{cache}", cacheTable);

    const wxString customSub =
        customUsed ? "(SELECT " + customSelect + " {FILTERBEG} FROM " + extraFrom + customTable + " WHERE " +
                         wxReplace(where, "{cache}", customTable) + " {FILTEREND} GROUP BY id_player) cc,"
                   : wxString();
    const wxString standardSub = "(SELECT " + standardSelect + " {FILTERBEG} FROM " + extraFrom + cacheTable +
                                 " WHERE " + wxReplace(where, "{cache}", cacheTable) + " {FILTEREND} GROUP BY " +
                                 standardGroup + ") ic,";
    // These are inner joins: a player without a row in ic, or in cc when that is used, is missing
    // from the result. With no grouped column there is no GROUP BY, and the sums come back as one
    // row.
    return "SELECT " + outerSelect + " FROM " + standardSub + customSub +
           "player WHERE player.id_player=ic.id_player " + playerFilters +
           (customUsed ? " AND cc.id_player=ic.id_player" : "") +
           (outerGroup.empty() ? wxString() : " GROUP BY " + outerGroup);
}
