#include "Gui/Reports/vnSqlEditGraphStat.h"

#include "Core/StringFunctions.h"
#include "Gui/Reports/rptGraphPlayerStats.h"

wxString vnSqlEditGraphStat::findOppStat(const wxString& expression)
{
    const int slash = wxFind(expression, "/", 0);
    wxString t = slash < 0 ? wxString() : expression.Mid(slash + 1);
    int at = wxFind(t, ") * 100", 0);
    if (at >= 0)
        t = t.Left(at);
    t.Trim(true);
    if (t.EndsWith(") ELSE 0 END)"))
        t = t.Left(wxFind(t, ") ELSE 0 END)", 0));
    at = wxFind(t, "/", 0);
    if (at >= 0)
        t = t.Mid(at + 1);
    t.Trim(true);
    if (t.EndsWith(") ELSE 0 END) )"))
        t = t.Left(wxFind(t, ") ELSE 0 END) )", 0));
    t = wxReplace(t, "sum(", "(");
    // The generator writes a hand count as count(column): per hand that is whether the
    // column is there, which a WHERE clause may ask (an aggregate it may not).
    for (int at = wxFind(t, "count(", 0); at >= 0; at = wxFind(t, "count(", at))
    {
        int depth = 0;
        int end = -1;
        for (size_t i = at + 5; i < t.length(); ++i)
        {
            if (t[i] == '(')
                ++depth;
            else if (t[i] == ')' && --depth == 0)
            {
                end = static_cast<int>(i);
                break;
            }
        }
        if (end < 0)
            break;
        const wxString inner = t.Mid(at + 6, end - at - 6);
        const wxString row = "(CASE WHEN (" + inner + ") IS NULL THEN 0 ELSE 1 END)";
        t = t.Left(at) + row + t.Mid(end + 1);
        at += static_cast<int>(row.length());
    }
    return t + " <> 0";
}

wxString vnSqlEditGraphStat::edit(wxString sql)
{
    const wxString dq = "\"";

    // The generated conditions.
    wxString where;
    const int whereAt = wxFind(sql, "WHERE ", 0);
    if (whereAt >= 0)
    {
        const int groupAt = wxFind(sql, " GROUP", whereAt);
        if (groupAt >= 0)
            where = sql.Mid(whereAt + 6, groupAt - (whereAt + 6));
    }

    // The player-id column, the first select item.
    const int losers = wxFind(sql, "as " + dq + graphGetPlayerStat(-1) + dq + ",", 0);
    if (losers < 0)
        return sql;
    const int select = wxFindReverse(sql, "SELECT ", losers);
    const int oStart = select < 0 ? 0 : select + 7;
    wxString playerColumn = sql.Mid(oStart, losers - 1 - oStart);
    playerColumn = playerColumn.length() >= 2 ? playerColumn.Mid(1, playerColumn.length() - 2) : wxString();
    const int dot = wxFind(playerColumn, ".", 0);
    const wxString playerTable = dot < 0 ? wxString() : playerColumn.Left(dot);

    // The statistic's expression, in front of the x column's alias.
    const int xAt = wxFind(sql, "as " + dq + column + dq + " ", 0);
    if (xAt < 0)
        return sql;
    const int comma = wxFindReverse(sql, ", ", xAt);
    const int jStart = comma < 0 ? 0 : comma + 2;
    const wxString stat = sql.Mid(jStart, xAt - 1 - jStart);

    const wxString kind = playerTable.StartsWith("cash_") ? "cash" : "tourney";

    wxString tables;
    wxString conditions;
    static const char* const kStreets[][2] = {{"_f_", "f"}, {"_t_", "t"}, {"_r_", "r"}, {"_p_", "p"}};
    for (const auto& street : kStreets)
    {
        const wxString alias = wxString("lookup_actions_") + street[1];
        if (stat.Contains(street[0]) || stat.Contains(alias))
        {
            tables += ", lookup_actions " + alias + " ";
            if (!conditions.empty())
                conditions += "AND ";
            conditions += wxArg(" " + alias + ".id_action = {1}_hand_player_statistics.id_action_" + street[1] + " ",
                                kind);
        }
    }
    if (stat.Contains("_hand_summary") && stat.Contains("_hand_player_statistics"))
    {
        if (!conditions.empty())
            conditions += " AND";
        conditions += wxArg(" {1}_hand_summary.id_hand = {1}_hand_player_statistics.id_hand", kind);
    }
    if (!where.empty())
    {
        if (!conditions.empty())
            conditions += " AND";
        conditions += where;
    }
    conditions = conditions.empty() ? wxString(" WHERE (1=1) ") : " WHERE" + conditions;
    if (stat.Contains("_hand_summary") && !playerTable.Contains("_hand_summary"))
        tables += wxArg(", {1}_hand_summary ", kind);

    wxString having;
    if (minHands > 1)
        having = wxArg(wxString::Format(" HAVING count({1}_hand_player_statistics.id_hand) > %d", minHands), kind);
    conditions += " AND " + findOppStat(stat);

    const wxString winRate = "(SELECT sum(q2.amt_won/cash_limit.amt_bb)/(count(q2.id_hand)/100.0) FROM "
                             "cash_hand_player_statistics q2 WHERE (q2.id_player=q1.id_player) GROUP BY q2.id_player "
                             "ORDER BY q2.id_player)";
    const bool cash = kind == "cash";
    const wxString limitTable = cash ? ", cash_limit" : ", tourney_blinds";
    wxString limitJoin = " AND {1}_hand_player_statistics.{3} = {2}.{3}";
    limitJoin = wxArg(limitJoin, kind);
    limitJoin = wxArg(limitJoin, cash ? "cash_limit" : "tourney_blinds");
    limitJoin = wxArg(limitJoin, cash ? "id_limit" : "id_blinds");

    const wxString lo = wxString::Format("-%d", breakeven);
    const wxString hi = wxString::Format("%d", breakeven);
    wxString result =
        "SELECT if[sum(sq_filtered.cnt_losers) <> 0, sum(sq_filtered.cnt_losers), 0] as losers, "
        "if[sum(sq_filtered.cnt_breakeven) <> 0, sum(sq_filtered.cnt_breakeven), 0] as breakevens, "
        "if[sum(sq_filtered.cnt_winners) <> 0, sum(sq_filtered.cnt_winners), 0] as winners, "
        "if[sum(sq_filtered.cnt_losers) + sum(sq_filtered.cnt_breakeven) + sum(sq_filtered.cnt_winners) <> 0, "
        "sq_filtered.stat_val, 0] FROM ( SELECT if[";
    result += winRate + " < " + lo + ", 1, 0] as cnt_losers, if[";
    result += winRate + " >= " + lo + " AND " + winRate + " <= " + hi + ", 1, 0] as cnt_breakeven, if[";
    result += winRate + " > " + hi + ", 1, 0] as cnt_winners, ";
    result += stat + " as stat_val  FROM ";
    result += playerTable + " q1" + limitTable + tables + conditions + limitJoin;
    result += " GROUP BY " + playerColumn + ", cash_limit.amt_bb " + having;
    result += ") AS sq_filtered GROUP BY sq_filtered.stat_val ORDER BY sq_filtered.stat_val";
    return wxReplace(result, kind + "_hand_player_statistics.", "q1.");
}
