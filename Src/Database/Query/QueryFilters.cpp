/*
 * Puts the conditions of a player's filters into an SQL template and resolves the template's
 * markers. applyFilters first hands each marked section to itself as a statement of its own; text
 * without sections has its FROM list cut into items and its WHERE clause into terms, from which
 * prvBuildFilter makes the conditions. A limit on the last hands or tournaments takes a special
 * path that puts a subselect with LIMIT in place of the ordinary clause. The lists of required
 * markers and raw texts are shared by all clause builds of one call and are used up in the
 * clean-up, where the order of steps matters. The helpers in the unnamed namespace work on text
 * alone.
 */
#include <algorithm>

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Database/Query/Query.h"
#include "Database/Query/QueryFilterClauses.h"
#include "Database/Query/QueryHooks.h"
#include "Database/Query/QueryInternal.h"
#include "Database/Stats/StatManager.h"

using QueryInternal::isDigits;

namespace
{
// The filter is looked up, ignored and removed by this exact name, so it has to match the name
// under which the filter is stored.
const char* const kLastTournaments = "Game Details - Dates - Last X Tournaments";
// Sections are replaced by their filtered text one after the other; a template (or a
// cache statement put in its place) that keeps producing section markers stops here.
const int kMaxSections = 1000;

wxString trimmed(wxString text)
{
    return text.Trim(true).Trim(false);
}

// Taking out the markers of a required table leaves the text between them in place. This has to
// run before removeOptionalSections, which would otherwise drop that text along with its markers.
wxString removeAll(wxString text, const Array<wxString>& markers)
{
    for (const wxString& marker : markers)
        text = wxReplace(text, marker, "");
    return text;
}

// Every optional section whose marker is not required: from a "{FILTERREQ:t}" through the
// next occurrence of the same marker. An unclosed marker ends the removal.
wxString removeOptionalSections(wxString text)
{
    for (;;)
    {
        const int start = wxFind(text, "{FILTERREQ:", 0);
        if (start == wxNOT_FOUND)
            return text;
        const int close = wxFind(text, "}", start);
        if (close == wxNOT_FOUND)
            return text;
        const wxString marker = text.Mid(static_cast<size_t>(start), static_cast<size_t>(close - start + 1));
        const int again = wxFind(text, marker, close + 1);
        if (again == wxNOT_FOUND)
            return text;
        // With "a{FILTERREQ:t}b{FILTERREQ:t}c" the text up to the first marker and the text behind
        // the second are joined to "ac". The search then starts over, so several sections go one
        // by one.
        text = text.Left(static_cast<size_t>(start)) + text.Mid(static_cast<size_t>(again) + marker.length());
    }
}

wxString removeFilterDefs(wxString text)
{
    for (;;)
    {
        // The search text stops before the colon, so both "{FILTERDEF:t}" and a plain
        // "{FILTERDEF}" are found. Only the markers go; the text between them stays, unlike that
        // of an optional section.
        const int start = wxFind(text, "{FILTERDEF", 0);
        if (start == wxNOT_FOUND)
            return text;
        const int close = wxFind(text, "}", start);
        if (close == wxNOT_FOUND)
            return text;
        text = text.Left(static_cast<size_t>(start)) + text.Mid(static_cast<size_t>(close + 1));
    }
}

// The safe forms hide a keyword from the searches for "from ", "where " and "group by", which
// would otherwise take an inner select for the main one. They must stay hidden until those
// searches are done.
wxString replaceSafeKeywords(wxString text)
{
    text = wxReplace(text, "{safeFROM}", "FROM");
    text = wxReplace(text, "{safeWHERE}", "WHERE");
    return wxReplace(text, "{safeGROUPBY}", "GROUP BY");
}

// The statement's FROM list as items, optional ones with their markers around them.
Array<wxString> fromItemsOf(wxString from)
{
    if (from.Contains(L"{safe"))
    {
        from = wxReplace(from, "{safeFROM}", "FROM");
        from = wxReplace(from, "{safeWHERE}", "WHERE");
    }
    // An optional item's comma goes behind its closing marker, so the marker stays with it.
    for (int at = wxFind(from, ",{FILTERREQ", 0); at != wxNOT_FOUND; at = wxFind(from, ",{FILTERREQ", at))
    {
        const int close = wxFind(from, "}", at);
        if (close == wxNOT_FOUND)
            break;
        // "{FILTERREQ:t}t,{FILTERREQ:t}b" becomes "{FILTERREQ:t}t{FILTERREQ:t},b", so that the
        // split at commas below leaves both markers on the item t. The length is unchanged, and
        // the search goes on behind the moved comma.
        from = from.Left(static_cast<size_t>(at)) + from.Mid(static_cast<size_t>(at + 1), static_cast<size_t>(close - at)) +
               "," + from.Mid(static_cast<size_t>(close + 1));
        at = close + 1;
    }
    from = wxReplace(from, "\r", "");
    from = wxReplace(from, "\n", "");

    Array<wxString> items;
    for (const wxString& piece : wxTokenize(from, ",", false))
    {
        wxString item = trimmed(piece);
        // "{COMMA}" stands for a comma inside one item and may only become a real one after the
        // split, or the item would be cut in two.
        item = wxReplace(item, "{COMMA}", ",");
        if (!item.empty())
            items.add(item);
    }
    // The count is read anew on each pass because joined tables are added at the end of the list
    // while it is walked. They hold no further " JOIN ", so the loop ends.
    for (int i = 0; i < items.getCount(); ++i)
    {
        wxString item = items[i];
        if (item.Contains(L"{IGNOREJOIN}"))
        {
            // An item marked this way is not split at its joins: the name inside its first marker
            // replaces the whole item text.
            const wxString t = wxGetBetween(item, "{FILTERREQ:", "}", 0, 0);
            items[i] = "{FILTERREQ:" + t + "}" + t + "{FILTERREQ: " + t + "}";
            continue;
        }
        // Each join, the last first, becomes an item of its own, an optional one with its
        // markers around it; what is left is the item the joins hang on.
        while (item.Contains(L" JOIN "))
        {
            // Working from the back, "a LEFT OUTER JOIN b ON a.x=b.x JOIN c USING (y)" adds c,
            // then b, and leaves "a" as the item itself.
            const int join = wxFindReverse(item, " JOIN ", -1);
            const wxString tail = item.Mid(static_cast<size_t>(join + 6));
            int end = tail.Find(" ON ");
            const int usingAt = tail.Find(" USING ");
            // The table name ends at whichever of ON and USING comes first. With neither, as in a
            // cross or natural join, the whole rest is the joined table.
            if (end == wxNOT_FOUND || (usingAt != wxNOT_FOUND && usingAt < end))
                end = usingAt;
            wxString joined = end == wxNOT_FOUND ? tail : tail.Left(static_cast<size_t>(end));
            joined = trimmed(joined);

            // The join's keywords before it ("LEFT OUTER", "INNER", ...) go with it.
            int start = join;
            for (;;)
            {
                wxString before = item.Left(static_cast<size_t>(start));
                before.Trim(true);
                // A keyword may stand directly behind a marker, as in "{FILTERREQ:t}LEFT", so a
                // closing brace ends the word as well as a blank. When neither is found, the
                // result of -1 makes the word start at 0.
                const int blank = std::max(before.Find(' ', true), before.Find('}', true));
                const wxString word = before.Mid(static_cast<size_t>(blank + 1)).Upper();
                if (word == L"LEFT" || word == L"RIGHT" || word == L"FULL" || word == L"OUTER" || word == L"INNER" ||
                    word == L"CROSS" || word == L"NATURAL")
                    start = blank + 1;
                else
                {
                    start = static_cast<int>(before.length());
                    break;
                }
            }
            wxString cut = item.Left(static_cast<size_t>(start));
            const int opening = wxFindReverse(cut, "{FILTERREQ", -1);
            // True only if the last marker ends exactly where the join begins, that is, if its
            // first "}" is the last character of the cut. A marker further to the left belongs to
            // the item before and stays there.
            if (opening != wxNOT_FOUND && cut.Mid(static_cast<size_t>(opening)).Find('}') ==
                                              static_cast<int>(cut.length()) - 1 - opening)
            {
                // "{FILTERREQ:t}LEFT OUTER JOIN t ON ...{FILTERREQ:t}": an optional join.
                const wxString marker = cut.Mid(static_cast<size_t>(opening));
                items.add(marker + joined + marker + ",");
                cut = cut.Left(static_cast<size_t>(opening));
            }
            else
                items.add(joined);
            cut.Trim(true);
            item = cut;
        }
        items[i] = item;
    }
    return items;
}

// The WHERE terms: the clause split at its upper-case "AND ".
Array<wxString> whereTermsOf(const wxString& where)
{
    wxString text = wxReplace(where, "\r", "");
    text = wxReplace(text, "\n", "");
    // The split takes no notice of parentheses or BETWEEN, so one condition can spread over two
    // neighbouring terms, such as a subselect with an AND inside. Code that looks for such a
    // condition has to read the next term too. Whoever puts the terms together again must write
    // "AND " between them. "x=1 AND y=2" gives "x=1 " and "y=2", the first with its trailing
    // blank.
    text = wxReplace(text, "AND ", "&");
    return wxTokenize(text, "&", false);
}

// The condition of the last N hands of the active player that pass the hand-statistics
// filters; empty when the statement has no such player or other filters take part.
wxString lastHandsClause(Array<wxString>& terms, const wxString& table, const wxString& count, wxString a,
                         const wxString& b, bool& added)
{
    // The flag tells the caller whether the returned text already holds the filters in `a`. While
    // it is false the caller still has to add the ordinary clause, even if some text is returned.
    added = false;
    // A non-empty `b` means that filters on other tables take part, which the subselect over one
    // table cannot apply. The terms are left untouched in that case.
    if (!b.empty())
        return wxString();
    wxString moved;
    for (int i = 0; i + 1 < terms.getCount(); ++i)
    {
        const int def = wxFind(terms[i], "{FILTERDEF:", 0);
        if (def == wxNOT_FOUND)
            continue;
        bool own = true;
        for (const wxString& name : wxTokenize(wxGetBetween(terms[i], "{FILTERDEF:", "}", 0, 0), ",", false))
            own = own && name.EndsWith(L"_hand_player_statistics");
        if (!own)
            return wxString();
        // The condition behind a definition marker moves into the subselect, so that it takes part
        // in choosing the last hands. From "x=1 {FILTERDEF:cash_hand_player_statistics}AND y=2
        // {FILTERDEF}", `moved` gets "AND y=2 ", the first term becomes "x=1 " and the second is
        // emptied, to be skipped when the clause is put together.
        const int brace = terms[i + 1].Find('{');
        moved += "AND " + (brace == wxNOT_FOUND ? wxString() : terms[i + 1].Left(static_cast<size_t>(brace)));
        terms[i + 1].clear();
        terms[i] = terms[i].Left(static_cast<size_t>(def));
    }

    wxString player;
    for (int i = 0; i < terms.getCount(); ++i)
    {
        if (!terms[i].Contains(L"(SELECT id_player FROM player WHERE player_name_search="))
            continue;
        if (i + 1 < terms.getCount())
        {
            // The player subselect contains an AND and was therefore split; its second half, up to
            // the closing "))", is fetched from the next term. The terms themselves keep the
            // player condition, so it applies outside the subselect as well.
            const int close = wxFind(terms[i + 1], "))", 0);
            const wxString next = close == wxNOT_FOUND ? terms[i + 1] : terms[i + 1].Left(static_cast<size_t>(close + 2));
            player = terms[i] + " AND " + next + (a.empty() ? "" : " AND ");
        }
        break;
    }
    if (a.empty())
        a = " AND (1=1)";
    // Without a player there is no subselect, but the moved conditions are already gone from the
    // terms. They are handed back, without their leading "AND ", so that the caller can add them
    // again.
    if (player.empty())
        return moved.StartsWith(L"AND ") ? moved.Mid(4) : moved;
    added = true;
    wxString clause = "({1}.id_hand IN (SELECT id_hand FROM {1} WHERE {3}" + a + " " + moved +
                      " ORDER BY (timezone('UTC',  {1}.date_played  + INTERVAL '0 HOURS')) desc LIMIT {2}))";
    clause = wxArg(clause, table);
    clause = wxArg(clause, count);
    return wxArg(clause, player);
}

bool beginsWithAnd(const wxString& text)
{
    return trimmed(text).StartsWith(L"AND");
}

bool endsWithAnd(const wxString& text)
{
    return trimmed(text).EndsWith(L"AND");
}
} // namespace

// Runs without a cache statement and without ignored filters. The statement is treated as one with
// a subquery, which decides where its WHERE clause ends and which FROM list is tidied at the end.
wxString Query::applyFiltersToQuery(const wxString& sql, const QueryFilter& filter, const wxString& section)
{
    bool useCache = false;
    return applyFilters(sql, wxString(), useCache, filter, true, false, Array<wxString>(), section, wxString());
}

wxString Query::applyFilters(const wxString& sql, const wxString& cacheSql, bool& useCache, const QueryFilter& filter,
                             bool filterSubquery, bool logCacheMisses, const Array<wxString>& ignored,
                             const wxString& section, const wxString& label)
{
    wxString statement = sql;
    // `useCache` goes in and out: the caller offers the cache and any clause build may withdraw
    // the offer. The same flag passes through all sections, so a single section that cannot use
    // the cache rules it out for the whole statement.
    if (cacheSql.empty())
        useCache = false;

    // ---- sections ----
    const bool hadSections = statement.Contains(L"{FILTERBEG{NAME:") || statement.Contains(L"{FILTERBEG}");
    // Each pass replaces the first labelled section by its filtered text, made by a nested call
    // that gets the label. The offset 16 is the length of both "{FILTERBEG{NAME:" and
    // "{FILTEREND{NAME:".
    for (int n = 0; n < kMaxSections && statement.Contains(L"{FILTERBEG{NAME:"); ++n)
    {
        const int begin = wxFind(statement, "{FILTERBEG{NAME:", 0);
        const int beginClose = wxFind(statement, "}}", begin);
        const int end = wxFind(statement, "{FILTEREND{NAME:", begin + 16);
        const int firstEnd = wxFind(statement, "{FILTEREND{NAME:", 0);
        const int endClose = firstEnd == wxNOT_FOUND ? wxNOT_FOUND : wxFind(statement, "}}", firstEnd);
        const wxString beginLabel = beginClose == wxNOT_FOUND ? wxString()
                                                              : statement.Mid(static_cast<size_t>(begin + 16),
                                                                              static_cast<size_t>(beginClose - begin - 16));
        const wxString endLabel = endClose == wxNOT_FOUND ? wxString()
                                                          : statement.Mid(static_cast<size_t>(firstEnd + 16),
                                                                          static_cast<size_t>(endClose - firstEnd - 16));
        const int markerEnd = end == wxNOT_FOUND ? wxNOT_FOUND : wxFind(statement, "}}", end);
        // The label is compared with that of the first end marker in the whole text, so a section
        // nested in one with another label counts as a mismatch. The loop then stops and leaves
        // the remaining markers as they are. The last test keeps the length of the inner text from
        // going below zero.
        if (beginClose == wxNOT_FOUND || end == wxNOT_FOUND || markerEnd == wxNOT_FOUND ||
            beginLabel != endLabel || end < beginClose + 2)
        {
            logMessage("Query - Error", wxString::Format("Labeled Filter mismatch {%s}", endLabel));
            break;
        }
        const wxString inner = statement.Mid(static_cast<size_t>(beginClose + 2), static_cast<size_t>(end - beginClose - 2));
        statement = statement.Left(static_cast<size_t>(begin)) +
                    applyFilters(inner, cacheSql, useCache, filter, filterSubquery, logCacheMisses, ignored, section,
                                 beginLabel) +
                    statement.Mid(static_cast<size_t>(markerEnd + 2));
    }
    // The cache statement and its flag are parameters because this also fills the sections of the
    // cache statement itself, which has no further cache to turn to.
    auto handleSections = [&](wxString text, const wxString& cache, bool& cacheFlag) {
        for (int n = 0; n < kMaxSections; ++n)
        {
            const int begin = wxFind(text, "{FILTERBEG}", 0);
            if (begin == wxNOT_FOUND)
                break;
            const int end = wxFind(text, "{FILTEREND}", begin + 11);
            if (end == wxNOT_FOUND)
            {
                logMessage("Query - Error", "Unclosed filter section");
                break;
            }
            const wxString inner = text.Mid(static_cast<size_t>(begin + 11), static_cast<size_t>(end - begin - 11));
            text = text.Left(static_cast<size_t>(begin)) +
                   applyFilters(inner, cache, cacheFlag, filter, filterSubquery, logCacheMisses, ignored, section,
                                wxString()) +
                   text.Mid(static_cast<size_t>(end + 11));
        }
        return text;
    };
    statement = handleSections(statement, cacheSql, useCache);
    if (hadSections)
    {
        // Whether the cache can serve is known only after every section has been built. If the
        // flag is still set, the statement made so far is dropped and the cache statement, with
        // its own sections filled, is returned instead.
        if (useCache && !cacheSql.empty())
        {
            bool cacheFlag = false;
            return handleSections(cacheSql, wxString(), cacheFlag);
        }
        return statement;
    }

    // ---- the FROM list ----
    const int from = wxFindIgnoreCase(statement, "from ", 0);
    const int whereKeyword = from == wxNOT_FOUND ? wxNOT_FOUND : wxFindIgnoreCase(statement, "where ", from + 5);
    Array<wxString> fromItems;
    if (from != wxNOT_FOUND)
    {
        const int fromEnd = whereKeyword == wxNOT_FOUND ? static_cast<int>(statement.length()) : whereKeyword;
        fromItems = fromItemsOf(statement.Mid(static_cast<size_t>(from + 5), static_cast<size_t>(fromEnd - from - 5)));
    }

    // ---- the WHERE clause ----
    int whereStart = wxNOT_FOUND;
    int whereEnd = wxNOT_FOUND;
    wxString rawWhere;
    Array<wxString> terms;
    if (whereKeyword != wxNOT_FOUND)
    {
        whereStart = whereKeyword + 6;
        whereEnd = static_cast<int>(statement.length());
        // For a subquery the clause ends at the first ")" behind WHERE, otherwise at the end of
        // the statement. A GROUP BY, or an ORDER BY where the statement has no GROUP BY, shortens
        // it if it lies inside that range.
        if (filterSubquery)
        {
            const int close = wxFind(statement, ")", whereKeyword);
            if (close != wxNOT_FOUND)
                whereEnd = close;
        }
        int g = wxFindIgnoreCase(statement, "group by", 0);
        if (g == wxNOT_FOUND)
            g = wxFindIgnoreCase(statement, "order by", 0);
        if (g != wxNOT_FOUND && g >= whereStart && g < whereEnd)
            whereEnd = g;
        rawWhere = statement.Mid(static_cast<size_t>(whereStart), static_cast<size_t>(whereEnd - whereStart));
        terms = whereTermsOf(rawWhere);
    }

    // ---- the filter clauses ----
    const Array<wxString> tables = StatManager::getDatabaseTables(wxString(), true, SmartPointer<Connection>(), true);
    QueryFilter::group root;
    filter.getFilters(root);
    const bool cash = statement.Contains(L"cash_");
    Array<wxString> clauses;
    Array<wxString> required;
    Array<wxString> rawSections;
    const bool cacheCheck = !cacheSql.empty();
    // All builds add to the same lists of markers and raw texts, even when the text they return is
    // only tested or dropped. Sharing one raw list keeps the numbers in "{RAWKEY:n}" distinct,
    // since they are positions in it.
    auto build = [&](const Array<wxString>& skip, const QueryFilter::group& g, const wxString& only,
                     const wxString& except, const wxString& withLabel) {
        wxString out;
        prvBuildFilter(skip, g, out, tables, fromItems, required, cacheCheck, useCache, logCacheMisses, section,
                       rawSections, withLabel, only, except);
        return out;
    };

    if (cash)
    {
        for (const char* game : {"Holdem", "Omaha"})
        {
            // A value of exactly -1 means that this game has no limit to apply. Otherwise values
            // of 4 and 2 become the parameters "4.00" and "2.00". The entry goes only into the
            // local group, before any clause is built from it, and leaves the caller's filter
            // unchanged.
            if (QueryHooks::maxLimitBB(game) == -1.0)
                continue;
            QueryFilter::info restrict;
            restrict.name = wxString("_RestrictLimit") + game;
            restrict.params.add(wxString::Format("%.2f", QueryHooks::maxLimitBB(game)));
            restrict.params.add(wxString::Format("%.2f", QueryHooks::maxNLBB(game)));
            restrict.enabled = true;
            root.filters.add(restrict);
        }
    }

    // Filters that the shape steps below apply themselves stay out of the ordinary clause.
    Array<wxString> ordinaryIgnored = Array<wxString>::concat(ignored, Array<wxString>());
    bool shaped = false;
    wxString limitName;
    if (prvFindFilter(root, "@limit_results_to[*", &limitName))
    {
        ordinaryIgnored.add(limitName);
        const wxString count = wxGetBetween(limitName, "[", "]", 0, 0);
        // The number goes into the LIMIT as plain text, so nothing but digits may pass. When it is
        // refused, the limit is logged and left out, and the other filters still apply through the
        // ordinary clause.
        if (!isDigits(count))
        {
            logMessage("Query - Error", "Hand limit ignored, not a whole number: " + limitName);
        }
        else
        {
            const wxString table = cash ? "cash_hand_player_statistics" : "tourney_hand_player_statistics";
            // Two builds sort the filters: `a` takes those that read only the hand statistics
            // table, `b` the rest without the limit itself. The subselect is possible only while
            // `b` is empty.
            const wxString a = build(ignored, root, table, wxString(), wxString());
            Array<wxString> withLimit = Array<wxString>::concat(ignored, Array<wxString>());
            withLimit.add(limitName);
            const wxString b = build(withLimit, root, wxString(), table, wxString());
            if (!b.empty())
                logMessage("Query", "Hand limit gives way to the filters on other tables: " + limitName);
            const wxString clause = lastHandsClause(terms, table, count, a, b, shaped);
            if (!clause.empty())
                clauses.add(clause);
        }
    }
    else if (!cash && filter.hasFilter(kLastTournaments))
    {
        ordinaryIgnored.add(kLastTournaments);
        wxString player;
        for (int i = 0; i + 2 < terms.getCount(); ++i)
        {
            // The split at "AND " cut the player subselect in two; the halves are joined again
            // here. The trailing blank in the first pattern is the one the split leaves. The "{1}"
            // and "{2}" must still be unfilled in the statement.
            if (terms[i].EndsWith(L"player_name_search=E'{1}' ") && terms[i + 1].StartsWith(L"id_site='{2}'))"))
            {
                terms[i] = terms[i] + "AND " + terms[i + 1];
                terms.removeAt(i + 1);
                // The copy for the subselect uses the alias tr, since only tourney_summary and
                // tourney_results are read there. The first marker is taken out because the player
                // condition is not optional in that place.
                player = wxReplace(terms[i], "tourney_hand_player_statistics", "tr");
                if (player.Contains(L"{FILTERREQ:"))
                    player = wxReplace(player, "{FILTERREQ:" + wxGetBetween(player, "{FILTERREQ:", "}", 0, 0) + "}", "");
                break;
            }
        }
        QueryFilter::info last;
        filter.getFilterInfo(kLastTournaments, last);
        const wxString count = last.params.getCount() > 0 ? last.params[0] : wxString();
        if (!count.empty() && !isDigits(count))
            logMessage("Query - Error", "Tournament limit ignored, not a whole number: " + count);
        if (isDigits(count) && !player.empty())
        {
            QueryFilter without(filter);
            without.removeFilter(kLastTournaments);
            QueryFilter::group rest;
            without.getFilters(rest);
            wxString u = build(ignored, rest, "tourney_summary", wxString(), wxString());
            const wxString v = build(ignored, rest, wxString(), "tourney_summary", wxString());
            // The two connectors put an AND only where a part exists and no neighbour brings one.
            // With u "x=1" and v empty, s1 is " AND " and s2 a blank, giving " AND x=1 " before
            // the ORDER BY.
            const wxString s1 = !u.empty() && !beginsWithAnd(u) && !endsWithAnd(v) ? " AND " : " ";
            const wxString s2 = !v.empty() && !endsWithAnd(u) && !beginsWithAnd(v) ? " AND " : " ";
            const wxString tail = s1 + u + s2 + "{whereclause} ORDER BY (timezone('UTC',  ts.date_start  + INTERVAL '0 HOURS')) desc ";
            const wxString head = "({summary}.id_tourney IN (SELECT ts.id_tourney FROM tourney_summary ts, tourney_results tr "
                                  "WHERE ts.id_tourney = tr.id_tourney AND ";
            // Normally the filters stand in front of the LIMIT, which gives the last N tournaments
            // that pass them. With "datefix_toutc" in u, the last N are chosen by player alone and
            // a second subselect then applies the filters, so fewer than N can remain.
            if (!u.Contains(L"datefix_toutc"))
            {
                u = wxArg(head + "{3}" + tail + "LIMIT {2}))", count);
                // The player text goes in after the count, because it carries "{1}" and "{2}" of
                // its own that have to survive for later filling.
                u = wxArg(u, player);
            }
            else
            {
                const wxString lastX =
                    wxArg(wxArg("({summary}.id_tourney IN (SELECT ts.id_tourney FROM tourney_summary ts, tourney_results tr "
                                "WHERE ts.id_tourney = tr.id_tourney AND {3} ORDER BY (timezone('UTC',  ts.date_start  + "
                                "INTERVAL '0 HOURS')) desc LIMIT {2}) AND ",
                                count),
                          wxReplace(player, "tourney_results.id_player", "tr.id_player"));
                u = lastX + wxArg("{summary}.id_tourney IN (SELECT ts.id_tourney FROM tourney_summary ts, tourney_results tr "
                                  "WHERE ts.id_tourney = tr.id_tourney AND {3}" +
                                      tail + "))",
                                  player);
            }
            // The aliases hold only inside the subselects. "{summary}" is filled after this step,
            // or an outer "tourney_summary.id_tourney" would turn into "ts.id_tourney", which the
            // outer statement does not know.
            u = wxReplace(u, "tourney_summary.", "ts.");
            u = wxReplace(u, "tourney_results.", "tr.");
            wxString summary = "tourney_summary";
            // The outer column needs a table that the statement itself reads; the first of these
            // named in its WHERE clause is taken, and tourney_summary if none is.
            for (const char* table : {"tourney_results", "tourney_hand_player_statistics", "tourney_hand_summary"})
            {
                if (rawWhere.Contains(table))
                {
                    summary = table;
                    break;
                }
            }
            u = wxReplace(u, "{summary}", summary);
            u = wxReplace(u, "{whereclause}", v);
            clauses.add(u);
            shaped = !u.empty();
        }
    }
    // A shaped clause already contains the remaining filters, so the ordinary one is built only
    // when no such clause was made. This is also the only build that passes on the section's
    // label.
    if (!shaped)
        clauses.add(build(ordinaryIgnored, root, wxString(), wxString(), label));
    if (useCache)
    {
        // Counting the cache markers as required keeps the text between them; without the cache
        // the clean-up removes it as an optional section.
        required.add("{FILTERREQ:cash_cache}");
        required.add("{FILTERREQ:tourney_cache}");
    }

    // ---- the new WHERE clause ----
    if (whereStart != wxNOT_FOUND)
    {
        wxString where;
        for (int i = 0; i < terms.getCount(); ++i)
        {
            if (!terms[i].empty())
                where += (i > 0 ? "AND " : "") + terms[i] + " ";
        }
        // The parentheses also keep an OR inside a clause from reaching beyond it, as AND binds
        // more tightly in SQL.
        for (const wxString& clause : clauses)
        {
            // Every clause is a condition of its own: joined with AND, whatever it begins with.
            if (!clause.empty())
                where += "AND (" + clause + ") ";
        }
        where = removeAll(where, required);
        where = removeOptionalSections(where);
        where = removeFilterDefs(where);
        where = trimmed(where);
        // If the first term is empty or was removed with its section, the clause begins with a
        // connector, which SQL does not allow after WHERE.
        if (where.StartsWith(L"AND ") || where.StartsWith(L"OR "))
            where = where.AfterFirst(' ');
        // The keyword WHERE stays in the statement, so a condition that is always true takes the
        // place of an empty clause.
        if (where.empty())
            where = "1=1";
        // An empty clause has no text to search for and is filled in by position. The positions
        // still hold, because the statement has not changed since they were taken.
        if (rawWhere.empty())
            statement = statement.Left(static_cast<size_t>(whereStart)) + " " + where + " " +
                        statement.Mid(static_cast<size_t>(whereEnd));
        else
            statement = wxReplace(statement, rawWhere, " " + where + " ");
    }

    // ---- clean-up ----
    statement = removeAll(statement, required);
    // The WHERE clause has been through these steps already; this pass covers the rest, above all
    // the optional items and joins of the FROM list.
    statement = removeOptionalSections(statement);
    statement = removeFilterDefs(statement);
    statement = wxReplace(statement, "{COMMA}", ",");
    if (statement.Contains(L"{IGNOREJOIN}"))
    {
        statement = wxReplace(statement, "{IGNOREJOIN}", "");
        statement = wxReplace(statement, "{safeFROM}", "FROM");
        statement = wxReplace(statement, "{safeWHERE}", "WHERE");
    }
    int listStart = wxFindIgnoreCase(statement, "from ", 0);
    // With a subquery the list to tidy is the one behind the second visible FROM. If there is no
    // second one, nothing is tidied.
    if (listStart != wxNOT_FOUND && filterSubquery)
        listStart = wxFindIgnoreCase(statement, "from ", listStart + 5);
    if (listStart != wxNOT_FOUND)
    {
        listStart += 5;
        const int listEnd = wxFindIgnoreCase(statement, "where ", listStart);
        const int comma = wxFind(statement, ",", listStart);
        // When the first item was optional and has been removed, its comma is left over: "FROM , b
        // WHERE" becomes "FROM  b WHERE". Only a comma with nothing but blanks before it goes.
        if (comma != wxNOT_FOUND && (listEnd == wxNOT_FOUND || comma < listEnd) &&
            trimmed(statement.Mid(static_cast<size_t>(listStart), static_cast<size_t>(comma - listStart))).empty())
            statement = statement.Left(static_cast<size_t>(comma)) + statement.Mid(static_cast<size_t>(comma + 1));
    }
    if (statement.Contains(L"{safe"))
        statement = replaceSafeKeywords(statement);
    // The raw texts come back last, so that none of the marker, comma or keyword replacements
    // above can change what is in them.
    for (int n = 0; n < rawSections.getCount(); ++n)
        statement = wxReplace(statement, wxString::Format("{RAWKEY:%d}", n), rawSections[n]);
    return statement;
}
