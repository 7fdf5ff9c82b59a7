/*
 * Derives positional variants of a statistic, which count only rows where the player had a given
 * position, was in or out of position on a street, or both. makeStatPositional wraps the aggregate
 * columns of the source's formula in a condition, registers the new columns and statistic as
 * temporary, and rewrites the colour rules to match. The column names carry a four-letter code,
 * which buildQuerySQLCheckPositional turns back into conditions on the cache form's own fields.
 * Both halves must therefore agree on the two-letter codes.
 */
#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Database/Stats/StatManagerInternal.h"

namespace
{
struct PositionInfo
{
    const char* code;
    const char* condition;
    const char* label;
};

// Indexed directly by position_type_e, so the rows must stand in the order of the enum's values;
// makeStatPositional admits 0 to 6 for these seven rows. The same holds for kHasPositions and
// has_position_e. Lowercased, the codes are what positionCondition and flagCondition look up.
const PositionInfo kPositions[] = {
    {"AL", "", ""},
    {"BB", "(lookup_positions.flg_bb=true)", "BB"},
    {"SB", "(lookup_positions.flg_sb=true)", "SB"},
    {"EP", "(lookup_positions.flg_ep=true)", "EP"},
    {"MP", "(lookup_positions.flg_mp=true)", "MP"},
    {"CO", "(lookup_positions.flg_co=true)", "CO"},
    {"BT", "(lookup_positions.flg_btn=true)", "BTN"},
};

const PositionInfo kHasPositions[] = {
    {"NA", "", ""},
    {"iF", "({1}.flg_f_has_position = true)", "In Position on Flop"},
    {"iT", "({1}.flg_t_has_position = true)", "In Position on Turn"},
    {"iR", "({1}.flg_r_has_position = true)", "In Position on River"},
    {"oF", "({1}.flg_f_has_position = false)", "Out of Position on Flop"},
    {"oT", "({1}.flg_t_has_position = false)", "Out of Position on Turn"},
    {"oR", "({1}.flg_r_has_position = false)", "Out of Position on River"},
};

// The column's SQL rewritten so that rows outside the position count as null; empty when
// the SQL is not one function call.
wxString restrictCall(const wxString& sql, const wxString& condition)
{
    // With condition C, "sum(x)" becomes "sum(if[C, (x), null])", and "sum(if[a > 0, 1, 0])"
    // becomes "sum(if[C AND (a > 0), 1, null])".
    wxString x = sql;
    if (x.StartsWith("("))
    {
        if (!x.EndsWith(")"))
            return wxString();
        x = x.Mid(1, x.length() - 2);
    }
    x = prvRemoveRedundantParens(x);
    const int open = x.Find('(');
    if (open == wxNOT_FOUND)
        return wxString();
    const wxString function = x.Left(static_cast<size_t>(open)).Strip(wxString::both);
    // A blank before the bracket means more than a function name, as in "a + sum(b)". That is no
    // single call, and the empty result makes the caller keep the token as it is.
    if (function.empty() || function.Contains(" "))
        return wxString();
    const wxString after = x.Mid(static_cast<size_t>(open) + 1);
    const wxString argument = wxString(after).Strip(wxString::both);
    if (argument.Lower().StartsWith("if["))
    {
        const size_t s = x.Lower().find("if[") + 3;
        size_t c = x.find(',', s);
        if (c == wxString::npos)
            c = x.length();
        wxString tail = x.Mid(c);
        // The zero of the other branch turns to null, so that the aggregate leaves out a row
        // outside the position instead of taking it as a zero.
        tail.Replace(", 0", ", null");
        return x.Left(s) + condition + " AND (" + x.Mid(s, c - s) + ")" + tail;
    }
    wxString inner = after;
    // The argument's own commas are masked with a word, since a bare one would be read as parting
    // the operands of the new if[.
    inner.Replace(",", " COMMA ");
    const int last = inner.Find(')', true);
    if (last != wxNOT_FOUND)
        inner = inner.Left(static_cast<size_t>(last)) + "), null]" + inner.Mid(static_cast<size_t>(last));
    return function + "(if[" + condition + ", (" + inner;
}
} // namespace

// Returns the name of the positional statistic, making it on first request: position 1 with
// has-position 1 on "VPIP" yields "_POS:VPIP:BBiF". An unknown statistic gives an empty string; an
// index out of range is logged and gives the source's name back.
wxString StatManager::makeStatPositional(const wxString& section, const wxString& name, position_type_e position,
                                         has_position_e hasPosition, num_bets_in_pot_e betsInPot)
{
    const st_stat* found = getStat(section, name);
    if (!found)
        return wxString();
    // Copied, because the adds below edit the sets that the pointer leads into.
    const st_stat source = *found;
    if (position < 0 || position > 6)
    {
        logMessage("StatManager (Error)",
                   "Invalid Position - " + section + " - " + name + " - " + wxString::Format("Pos: %d", position));
        return name;
    }
    if (hasPosition < 0 || hasPosition > 6)
    {
        logMessage("StatManager (Error)", "Invalid Has Position - " + section + " - " + name + " - " +
                                              wxString::Format("Has Pos: %d", hasPosition));
        return name;
    }
    // With neither kind set there is nothing to restrict: the source statistic is the
    // answer.
    if (position == POSITION_ALL && hasPosition == HAS_POSITION_NA)
        return name;

    const PositionInfo& pos = kPositions[position];
    const PositionInfo& has = kHasPositions[hasPosition];
    const wxString codes = wxString(pos.code) + has.code;
    const wxString result = "_POS:" + name + ":" + codes;
    if (getStat(section, result))
        return result;

    wxString hasCondition = has.condition;
    hasCondition.Replace("{1}", section.StartsWith("Cash") ? "cash_hand_player_statistics"
                                                           : "tourney_hand_player_statistics");
    wxString condition;
    wxString label;
    if (*pos.condition && !hasCondition.empty())
    {
        condition = "(" + wxString(pos.condition) + " AND " + hasCondition + ")";
        label = wxString(pos.label) + " " + has.label;
    }
    else if (*pos.condition)
    {
        condition = pos.condition;
        label = pos.label;
    }
    else
    {
        // The early return has ruled out that both kinds are unrestricted, so hasCondition is not
        // empty here.
        condition = hasCondition;
        label = has.label;
    }

    const wxString expanded = prvRemoveRedundantParens(expandColumnExpr(section, source.m_value, true, false));
    wxString value;
    for (const wxString& token : tokenizeExpr(expanded, true))
    {
        const wxString x = expandColumnExpr(section, token, false, false).Strip(wxString::both);
        const wxString rewritten = restrictCall(x, condition);
        if (rewritten.empty())
        {
            value += token;
            continue;
        }
        // The token "cnt_vpip" with codes "BBiF" becomes "_pos_bbif_cnt_vpip". Another statistic
        // with the same codes may have made this column already, hence the look-up before adding.
        const wxString column = "_pos_" + codes.Lower() + "_" + token;
        if (!getColumn(section, column))
            if (const st_column* original = getColumn(section, token))
            {
                const st_column copy = *original;
                addColumn(section, column, rewritten, copy.m_groupBy, copy.m_summary,
                          copy.m_description + " (" + label + ")", copy.m_valueType, FLAG_TEMPORARY);
            }
        value += column;
    }

    wxString format = source.m_format;
    // The format may contain the formula itself, and that copy must compute the positional value
    // too. An empty search text is kept away from Replace.
    if (!source.m_value.empty())
        format.Replace(source.m_value, value);
    int flags = FLAG_TEMPORARY;
    if (source.m_essential)
        flags |= FLAG_ESSENTIAL;
    if (source.m_showWhenApplicable)
        flags |= FLAG_SHOW_WHEN_APPLICABLE;
    addStat(section, result, source.m_description + " (" + label + ")", source.m_details,
            source.m_title + " (" + label + ")", value, format, "", source.m_width, source.m_align, flags);

    // The rules must be rewritten after addStat: a rule that refers to its own statistic then
    // finds the new one at the early look-up, where it would otherwise recurse without end.
    Array<st_color> rules = getStatColors(section, name);
    for (st_color& rule : rules)
    {
        wxString condition2;
        for (const wxString& token : tokenizeExpr(rule.m_condition, true))
        {
            // The reference "#VPIP#" turns into "#_POS:VPIP:BBiF#", and that statistic is made too
            // if needed. The length test keeps out a lone "#", which both starts and ends with the
            // mark and would make length() - 2 wrap round.
            if (token.length() >= 2 && token.StartsWith("#") && token.EndsWith("#"))
                condition2 += "#" +
                              makeStatPositional(section, token.Mid(1, token.length() - 2), position, hasPosition,
                                                 betsInPot) +
                              "#";
            else
                condition2 += token;
        }
        rule.m_condition = condition2;
    }
    if (!rules.isEmpty())
        setStatColors(section, result, rules);
    return result;
}

// ---- the cache form's positional columns and filter check ------------------------------

namespace
{
const struct
{
    const char* code;
    const char* number;
} kPositionCodes[] = {{"sb", "0"}, {"bb", "1"}, {"ep", "2"}, {"mp", "3"}, {"co", "4"}, {"bt", "5"}};

const struct
{
    const char* code;
    const char* street;
    const char* value;
} kFlagCodes[] = {{"if", "f", "true"},  {"it", "t", "true"},  {"ir", "r", "true"},
                  {"of", "f", "false"}, {"ot", "t", "false"}, {"or", "r", "false"}};

const char* const kDerivedPlayerFields[] = {"id_site",
                                            "id_site_player",
                                            "str_player_name",
                                            "str_player_name_search",
                                            "str_player_name_real",
                                            "str_player_name_search_real",
                                            "limit_currency",
                                            "val_position_type",
                                            "str_position_type"};

// The code "bb" gives "(position_type=1)"; "al" gives an empty string, which the caller reads as
// no restriction. flagCondition does the same for the second half of the code, with "na" as its
// empty case.
wxString positionCondition(const wxString& code)
{
    if (code == "al")
        return wxString();
    for (const auto& entry : kPositionCodes)
        if (code == entry.code)
            return wxString("(position_type=") + entry.number + ")";
    return "(position_type={1})";
}

wxString flagCondition(const wxString& code)
{
    if (code == "na")
        return wxString();
    for (const auto& entry : kFlagCodes)
        if (code == entry.code)
            return wxString("(flg_has_position_") + entry.street + "=" + entry.value + ")";
    return "(flg_has_position_{1}={2})";
}
} // namespace

// For "_pos_bbif_cnt_vpip" the name is cut to "cnt_vpip" and the result is "(if[((position_type=1)
// AND (flg_has_position_f=true)), cnt_vpip, 0])". A name without the prefix is left untouched and
// gives an empty result.
wxString StatManager::buildQuerySQLCheckPositional(wxString& name)
{
    static const wxString kPrefix = wxS("_pos_");
    if (!name.StartsWith(kPrefix))
        return wxString();
    const wxString info = wxGetBetween(name, kPrefix, wxString("_"), 0, 0);
    // Cut even when the information is unusable: the rest is then taken as a plain column.
    name = wxGetBetween(name, kPrefix + info + "_", wxString(), 0, 0);
    // Two letters of position and two of has-position: the split below relies on exactly four.
    if (info.length() != 4)
    {
        logMessage("StatManager", "Invalid Position Information: " + info);
        return wxString();
    }
    const wxString position = positionCondition(info.Left(2));
    const wxString flag = flagCondition(info.Mid(2));
    if (!position.empty() && !flag.empty())
        return "(if[(" + position + " AND " + flag + "), " + name + ", 0])";
    // At most one of the two has text here, so joining them gives that one. makeStatPositional
    // makes no "alna" columns, where both would be empty.
    return "(if[" + position + flag + ", " + name + ", 0])";
}

// True when each column that the filters mention is a cache field, a custom field or one of
// kDerivedPlayerFields; the first other column ends the check with false. Without filters the
// answer is true.
bool StatManager::buildQuerySQLCheckFilters(const wxString& section, const Array<wxString>& filters,
                                            const Array<wxString>& cacheFields,
                                            const Array<wxString>& customFields) const
{
    for (const wxString& filter : filters)
        for (const wxString& column : getExprColumns(section, filter))
        {
            if (wxFindStringInArray(column, cacheFields) >= 0 || wxFindStringInArray(column, customFields) >= 0)
                continue;
            bool derived = false;
            for (const char* field : kDerivedPlayerFields)
                derived = derived || column == field;
            if (!derived)
                return false;
        }
    return true;
}
