/*
 * Rewrites the text of generated statistics queries before they run. One editor fills in the live
 * table, one narrows a query to the session or tournament of the current hand, and one keeps just
 * the cache part of a UNION. They work by searching for exact pieces of text and do not parse the
 * SQL, so a change in how the queries are worded, even in spacing, can stop an edit from applying
 * without an error.
 */
#include "Hud/HudSqlEditors.h"

#include <wx/wxcrt.h>

#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"

namespace
{
// The hand count of a player statement, which a live-table row stands in for.
const wchar_t* const kHandCount = L"(sum((case when(cash_hand_player_statistics.id_hand > 0) then  1 else  0 end)))";

// A string literal of the text, which comes from a hand history.
wxString literal(const wxString& text)
{
    // The E prefix makes PostgreSQL read backslashes as escapes, so the prefix and the escaping in
    // vnxSqlSafe belong together.
    return "E'" + vnxSqlSafe(text) + "'";
}

// The player's id as the statistics rows carry it: the alias's when he is one.
const char* const kPlayerId = "(CASE WHEN p.id_player_alias <> 0 THEN p.id_player_alias ELSE p.id_player END)";
// Every occurrence of the name as a whole word (an "id_player_real" column stays).
void replaceWord(wxString& sql, const wxString& name, const wxString& by)
{
    // An underscore counts as part of a word, which is what keeps "id_player_real" whole when
    // "player_real" is replaced.
    auto wordChar = [](wxUniChar c) { return wxIsalnum(c) || c == '_'; };
    for (size_t at = sql.find(name); at != wxString::npos; at = sql.find(name, at))
    {
        const size_t end = at + name.length();
        if ((at > 0 && wordChar(sql[at - 1])) || (end < sql.length() && wordChar(sql[end])))
        {
            at = end;
            continue;
        }
        sql.replace(at, name.length(), by);
        // Goes on behind the inserted text, so a replacement that contains the name is not found
        // again and the loop ends.
        at += by.length();
    }
}
} // namespace

SqlEditLiveStats::SqlEditLiveStats(uint32_t liveTable, bool handCount)
    : m_liveTable(liveTable), m_handCount(handCount)
{
}

wxString SqlEditLiveStats::edit(wxString sql)
{
    if (m_handCount)
        sql.Replace(kHandCount, "1");
    sql.Replace("{live_table_id}", wxString::Format("%d", static_cast<int>(m_liveTable)));
    return sql;
}

SqlEditSession::SqlEditSession(int siteId, const Array<wxString>& players, const wxString& currentHand,
                               const wxString& resetHand)
    : m_siteId(siteId), m_players(players), m_currentHand(currentHand), m_resetHand(resetHand)
{
    m_players.makePrivate();
}

// Works on the part before "UNION": splice takes out the FROM list and adds the conditions, then
// the list goes back in, with a "session" sub-select in place of the player table for tournaments
// or several players. The part from "UNION" on is joined again at the end.
wxString SqlEditSession::edit(wxString sql)
{
    const bool tourney = sql.Contains("tourney_");
    const wxString prefix = tourney ? "tourney_" : "cash_";
    const wxString column = tourney ? "id_tourney" : "id_session";

    wxString tail;
    const size_t unionAt = sql.find("UNION");
    if (unionAt != wxString::npos)
    {
        tail = sql.Mid(unionAt);
        sql = sql.Left(unionAt);
    }

    wxString alternatives;
    for (const wxString& name : m_players)
        alternatives += " OR p.player_name_search=" + literal(name.Lower());
    // Mid(4) drops the " OR " before the first name. Site 5 with Ann and Bob gives p.id_site = 5
    // AND (p.player_name_search=E'ann' OR p.player_name_search=E'bob').
    const wxString players = wxString::Format("p.id_site = %d AND (%s)", m_siteId, alternatives.Mid(4));

    // Counts hands with an id above the reset hand's, so that hand itself is left out. The text
    // ends in " AND " because the session condition follows directly.
    const wxString reset =
        m_resetHand.empty() ? wxString()
                            : prefix + "hand_player_statistics.id_hand > (SELECT id_hand FROM " + prefix +
                                  "hand_summary WHERE hand_no = " + literal(m_resetHand) +
                                  wxString::Format(" AND id_site = %d LIMIT 1) AND ", m_siteId);

    // The FROM list between "FROM " and the "WHERE " after it, with the condition put in
    // right after that WHERE.
    auto splice = [&](size_t searchFrom, const wxString& condition, wxString& fromList) {
        // Both searches come before the first change, so on false the statement is untouched and
        // the caller can return it whole.
        const size_t from = sql.find("FROM ", searchFrom);
        if (from == wxString::npos)
            return false;
        const size_t where = sql.find("WHERE ", from);
        if (where == wxString::npos)
            return false;
        // The insertion lies behind where, so from and where stay valid for the cuts below; 6 is
        // the length of "WHERE ".
        sql.insert(where + 6, reset + condition);
        // The added comma lets " player," match when that table is last in the list; it is cut off
        // again when the list goes back.
        fromList = sql.Mid(from, where - from).Strip(wxString::both) + ",";
        // One pass turns two spaces before a comma into one, hence the repeat until nothing is
        // replaced.
        while (fromList.Replace(" ,", ","))
            ;
        sql = sql.Left(from) + " {substitute-from} " + sql.Mid(where);
        return true;
    };

    wxString fromList;
    if (tourney || m_players.getCount() != 1)
    {
        // Gives the session and identity of each listed player found in the current hand. The
        // leading space and final comma let it stand in for " player,".
        const wxString session =
            " (SELECT hhps." + column + " AS " + column + ", " + kPlayerId +
            " AS id_player, p.id_site AS id_site, p.player_name AS str_player_name, p.player_name_search AS "
            "str_player_name_search, p.flg_tag AS flg_tag FROM player p, " +
            prefix + "hand_summary hhs, " + prefix +
            "hand_player_statistics hhps WHERE p.id_player = hhps.id_player_real AND hhps.id_hand = hhs.id_hand AND (" +
            players + ") AND hhs.hand_no = " + literal(m_currentHand) + ") as session,";
        size_t searchFrom = 0;
        if (tourney && sql.Contains("AS tnySumGroup"))
        {
            const size_t sub = sql.find(" FROM (");
            // Skips the 7 characters of " FROM (", so that splice finds the FROM inside the
            // sub-select and not the outer one.
            if (sub != wxString::npos)
                searchFrom = sub + 7;
        }
        if (!splice(searchFrom,
                    "(" + prefix + "hand_player_statistics." + column + " = session." + column + ") AND ", fromList))
            return sql + tail;
        // Here the list has the player table under the alias player_real. Renaming that to player
        // lets the replacements below match.
        if (!fromList.Contains(" player,"))
        {
            fromList.Replace("player player_real,", session.Mid(1));
            replaceWord(sql, "player_real", "player");
        }
        fromList.Replace(" player,", session);
        sql.Replace("{substitute-from}", fromList.Left(fromList.length() - 1));
        // After the FROM list is back: where that list spans a sub-select, the sub-select's
        // own columns read the session table too.
        sql.Replace("(player.player_name)", "(session.str_player_name)");
        sql.Replace("(player.player_name_search)", "(session.str_player_name_search)");
        sql.Replace("(player.id_site)", "(session.id_site)");
        // The pattern has no closing parenthesis, so longer expressions that begin with this
        // column match too.
        sql.Replace("(player.flg_tag", "(session.flg_tag");
        sql.Replace("player.id_player = ", "session.id_player = ");
        sql.Replace("= player.id_player", "= session.id_player");
    }
    else
    {
        // For one cash player the session id is looked up directly and the player table stays in
        // the list. LIMIT 1 keeps the sub-select to a single value; if the hand is not found it is
        // null and no row matches.
        const wxString condition =
            "cash_hand_player_statistics.id_session = (SELECT hps.id_session FROM cash_hand_player_statistics hps, "
            "cash_hand_summary hs WHERE hps.id_hand = hs.id_hand AND hs.hand_no = " +
            literal(m_currentHand) + " AND hps.id_player = (SELECT " + kPlayerId + " FROM player p WHERE " + players +
            ") LIMIT 1) AND ";
        if (!splice(0, condition, fromList))
            return sql + tail;
        sql.Replace("{substitute-from}", fromList.Left(fromList.length() - 1));
    }

    if (!tail.empty())
    {
        wxString aside;
        const size_t cacheTable = tail.find(" AS CacheTable");
        if (cacheTable != wxString::npos)
        {
            aside = tail.Mid(cacheTable);
            tail = tail.Left(cacheTable);
        }
        const size_t where = tail.find("WHERE ");
        // The tail gets the site and name condition alone, without the session and reset
        // conditions.
        if (where != wxString::npos)
            tail.insert(where + 6, wxReplace(players, "p.", "player.") + " AND ");
        sql += tail + aside;
    }
    return sql;
}

wxString SqlEditCache::edit(wxString sql)
{
    const size_t unionAt = sql.find("UNION");
    if (unionAt == wxString::npos)
        return sql;
    // Moves past the 5 letters of "UNION". "SELECT a UNION ALL SELECT b) AS CacheTable" has it at
    // 9, so start becomes 14, then 18 after " ALL", and the result is " SELECT b".
    size_t start = unionAt + 5;
    // "UNION ALL" joins the same way; its second word is no part of the cache's statement.
    if (sql.compare(start, 4, " ALL") == 0)
        start += 4;
    const size_t end = sql.rfind(") AS CacheTable");
    // Without the closing marker behind the union, everything after it is returned.
    if (end == wxString::npos || end < start)
        return sql.Mid(start);
    return sql.Mid(start, end - start);
}
