/*
 * Rewrites a generated SELECT into two SELECTs joined by UNION, inside an outer one that sums per
 * group. The edit first takes the column list apart, building the outer list, the group list and
 * one list for each half. It then cuts the active player's clause and the player join out of the
 * remaining text, and last puts each half's own conditions after WHERE. The steps work on the same
 * shrinking text, so their order matters.
 */
#include "Gui/Reports/SqlEditVsPlayerSummary.h"

#include "Core/StringFunctions.h"

namespace
{
bool inSet(const wxString& alias, const char* const* set)
{
    // The sets carry no length, so each must end with nullptr.
    for (; *set; ++set)
        if (alias == *set)
            return true;
    return false;
}

const char* const kWonSet[] = {"_vspl_gross_won",     "_vspl_gross_won_bb", "_vspl_cnt_won", "_vspl_bb_win_20t50",
                               "_vspl_bb_win_50t100", "_vspl_bb_win_100p",  nullptr};
const char* const kLostSet[] = {"_vspl_gross_lost",     "_vspl_gross_lost_bb", "_vspl_cnt_lost", "_vspl_bb_lose_20t50",
                                "_vspl_bb_lose_50t100", "_vspl_bb_lose_100p",  nullptr};
} // namespace

wxString SqlEditVsPlayerSummary::edit(wxString sql)
{
    const wxString dq = "\"";
    const int blank = wxFind(sql, " ", 0);
    wxString body = blank < 0 ? wxString() : sql.Mid(blank + 1);

    wxString outer;
    wxString first;
    wxString second;
    wxString group;
    const wxString marker = ") as " + dq;
    while (wxFind(body, marker, 0) >= 0)
    {
        const int r = wxFind(body, marker, 0);
        // The marker is 6 characters long, so the alias starts at r + 6. In `(sum(x)) as "a", ` r
        // is 7, the alias is at 13, its closing quote at 14, and the rest starts at 16, past the
        // comma.
        const int q = wxFind(body, dq, r + 7);
        if (q < 0)
            break;
        wxString expression = body.Left(r + 1);
        expression.Trim(true).Trim(false);
        const wxString alias = body.Mid(r + 6, q - (r + 6));
        body = body.Mid(q + 2);

        if (expression.StartsWith("(sum"))
            outer += "sum(" + alias + "), ";
        else
        {
            outer += alias + ", ";
            group += "UnionTable." + alias + ", ";
        }
        const wxString kept = expression + " as " + dq + alias + dq + ", \n";
        const wxString zero = "0 as " + dq + alias + dq + ", \n";
        // UNION matches columns by position, so a column that belongs to one half still needs a 0
        // in the other.
        if (inSet(alias, kWonSet))
        {
            first += zero;
            second += kept;
        }
        else if (inSet(alias, kLostSet))
        {
            first += kept;
            second += zero;
        }
        else
        {
            first += kept;
            second += kept;
        }
    }

    // The active player's id sub-select, taken out of its clause.
    wxString player;
    const int r = wxFind(body, ".id_player = (SELECT id_player FROM", 0);
    if (r >= 0)
    {
        const int t = wxFindReverse(body, " AND (", r);
        const int e = wxFind(body, "'))", r);
        if (t >= 0 && e >= 0)
        {
            const wxString clause = body.Mid(t, e - t + 3);
            // The text ".id_player = " is 13 characters, so this starts at the sub-select's own
            // bracket; the added "(" pairs with the bracket that closed the removed clause.
            player = "(" + clause.Mid(r - t + 13);
            body = body.Left(t) + body.Mid(t + clause.length());
        }
    }

    // The generator's join of the player table: each half joins its own.
    const int p = wxFind(body, "(player.id_player = ", 0);
    if (p >= 0)
    {
        const int s = wxFindReverse(body, " AND ", p);
        const int c = wxFind(body, ")", p);
        if (s >= 0 && c >= 0)
            body = body.Left(s) + body.Mid(c + 1);
    }

    const wxString table = first.Contains("cash_") ? "cash" : "tourney";
    const int k = table == "cash" ? wxFindReverse(body, "player player_real, player WHERE ", -1)
                                  : wxFindReverse(body, ", player WHERE ", -1);
    // Searching from the last table list keeps an earlier WHERE from being taken. The inserted
    // conditions end in AND, so the original ones can follow them.
    const int w = wxFind(body, "WHERE ", k < 0 ? 0 : k);
    const int at = w < 0 ? 0 : w + 6;

    const wxString firstCondition =
        "({1}_hand_summary.id_winner > 0) AND ({1}_hand_summary.id_winner <> {player}) AND "
        "({1}_hand_player_statistics.id_player =  {player}) AND (player.id_player = {1}_hand_summary.id_winner) AND ";
    const wxString secondCondition =
        "({1}_hand_summary.id_winner > 0) AND ({1}_hand_summary.id_winner =  {player}) AND "
        "({1}_hand_player_statistics.id_player <> {player}) AND (player.id_player = "
        "{1}_hand_player_statistics.id_player) AND ";

    auto half = [&](const wxString& list, const wxString& condition) {
        wxString rest = body.Left(at) + condition + body.Mid(at);
        // The player text goes in after wxArg has run, so no placeholder is looked for inside it.
        rest = wxReplace(wxArg(rest, table), "{player}", player);
        // Drops the comma, blank and line break that end the list.
        return list.Left(list.length() >= 3 ? list.length() - 3 : 0) + " " + rest;
    };
    auto cut2 = [](const wxString& text) { return text.Left(text.length() >= 2 ? text.length() - 2 : 0); };

    return "SELECT " + cut2(outer) + " FROM ( \n" + "SELECT " + half(first, firstCondition) + "\n UNION \nSELECT " +
           half(second, secondCondition) + " \n" + ") AS UnionTable GROUP BY " + cut2(group) + " ORDER BY " +
           cut2(group);
}
