#include "Core/Log.h"
#include "Database/Stats/StatManagerInternal.h"

namespace
{
struct PositionInfo
{
    const char* code;
    const char* condition;
    const char* label;
};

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
        tail.Replace(", 0", ", null");
        return x.Left(s) + condition + " AND (" + x.Mid(s, c - s) + ")" + tail;
    }
    wxString inner = after;
    inner.Replace(",", " COMMA ");
    const int last = inner.Find(')', true);
    if (last != wxNOT_FOUND)
        inner = inner.Left(static_cast<size_t>(last)) + "), null]" + inner.Mid(static_cast<size_t>(last));
    return function + "(if[" + condition + ", (" + inner;
}
} // namespace

wxString StatManager::makeStatPositional(const wxString& section, const wxString& name, position_type_e position,
                                         has_position_e hasPosition, num_bets_in_pot_e betsInPot)
{
    const st_stat* found = getStat(section, name);
    if (!found)
        return wxString();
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
    if (!source.m_value.empty())
        format.Replace(source.m_value, value);
    int flags = FLAG_TEMPORARY;
    if (source.m_essential)
        flags |= FLAG_ESSENTIAL;
    if (source.m_showWhenApplicable)
        flags |= FLAG_SHOW_WHEN_APPLICABLE;
    addStat(section, result, source.m_description + " (" + label + ")", source.m_details,
            source.m_title + " (" + label + ")", value, format, "", source.m_width, source.m_align, flags);

    Array<st_color> rules = getStatColors(section, name);
    for (st_color& rule : rules)
    {
        wxString condition2;
        for (const wxString& token : tokenizeExpr(rule.m_condition, true))
        {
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
