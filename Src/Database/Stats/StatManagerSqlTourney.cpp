/*
 * Turns an aggregate query over the tournament tables into two levels: an inner statement with
 * tournament rows and an outer one that aggregates them. fixTourneySums takes the aggregates off
 * per-tournament columns in the select list and notes, for a rewritten or kept call, its alias, a
 * tab and the function the outer level needs. tourneyOuterQuery reads those notes to wrap its
 * columns, so it has to run afterwards. addTourneyGrouping widens the inner GROUP BY with the
 * columns read and the ids of tables that are always joined.
 */
#include "Core/StringFunctions.h"
#include "Database/Stats/StatManagerInternal.h"

namespace
{
bool isColumnChar(wxUniChar c)
{
    // Digits, capitals and spaces all end a column name here.
    return (c >= 'a' && c <= 'z') || c == '_';
}

bool isPerTournament(const wxString& call)
{
    // One mention anywhere inside the call marks the whole call as per tournament.
    return call.Contains("tourney_results.") || call.Contains("tourney_summary.");
}

// The position of the ")" that closes the call whose name starts at `from`; npos when
// the text ends first.
size_t closingParen(const wxString& text, size_t from)
{
    // The scan starts at the function name, so the call's own "(" takes the depth to 1 and only
    // its partner brings it back to 0. In "sum(a + (b))" the inner pair goes 2, 1 and the result
    // is position 11.
    int depth = 0;
    for (size_t k = from; k < text.length(); ++k)
    {
        const wxUniChar c = text[k];
        if (c == '(')
            ++depth;
        else if (c == ')' && --depth == 0)
            return k;
    }
    return wxString::npos;
}
// The text without its "{FILTERREQ:t}...{FILTERREQ:t}" parts.
wxString withoutOptionalParts(const wxString& text)
{
    static const wxString kMarker = wxS("{FILTERREQ:");
    wxString out = text;
    for (;;)
    {
        const int start = wxFind(out, kMarker, 0);
        if (start < 0)
            break;
        const int close = wxFind(out, wxS("}"), start);
        if (close < 0)
            break;
        // The complete marker, name included, serves as its own end mark, so parts with different
        // names cannot close one another. Every removal shortens the text, which is why the loop
        // ends.
        const wxString marker = out.Mid(static_cast<size_t>(start), static_cast<size_t>(close - start + 1));
        const int end = wxFind(out, marker, close + 1);
        if (end < 0)
            break;
        out = out.Left(static_cast<size_t>(start)) + out.Mid(static_cast<size_t>(end) + marker.length());
    }
    return out;
}
} // namespace

Array<wxString> StatManager::extractColumnsFromSQL(const Array<wxString>& groupBy, const wxString& text,
                                                   const wxString& table)
{
    Array<wxString> found;
    const wxString prefix = table + ".";
    size_t from = 0;
    for (;;)
    {
        const size_t at = text.find(prefix, from);
        if (at == wxString::npos)
            break;
        size_t end = at + prefix.length();
        while (end < text.length() && isColumnChar(text[end]))
            ++end;
        // A prefix followed by anything but a column name ("tourney_summary.*") is no
        // reference, and a bare table name in a grouping would break the statement.
        if (end == at + prefix.length())
            break;
        const wxString reference = text.Mid(at, end - at);
        // Repeats are dropped within this one text only; a caller that joins several results has
        // to deal with repeats between them.
        if (wxFindStringInArray(reference, groupBy) < 0 && wxFindStringInArray(reference, found) < 0)
            found.add(reference);
        from = end;
    }
    return found;
}

// Each function gets its own pass over the select list as the previous pass left it. A call
// sum(tourney_results.x) with the alias "x" becomes (tourney_results.x), its column goes into the
// result, and the note reads x, tab, sum. When not enabled, select and notes stay untouched.
Array<wxString> StatManager::fixTourneySums(Array<wxString> groupBy, wxString& select, const wxString& table,
                                            bool enabled, Array<wxString>& notes) const
{
    Array<wxString> columns;
    if (!enabled)
        return columns;
    static const wxString kAlias = wxS("as \"");
    for (const char* name : {"sum", "count", "avg"})
    {
        const wxString function = name;
        const wxString call = function + "(";
        wxString rest = select;
        wxString rewritten;
        for (;;)
        {
            const size_t at = rest.find(call);
            if (at == wxString::npos)
            {
                rewritten += rest;
                break;
            }
            const size_t close = closingParen(rest, at);
            if (close == wxString::npos)
            {
                // An unclosed call ends the rewriting: the rest stays as written.
                rewritten += rest;
                break;
            }
            const wxString whole = rest.Mid(at, close - at + 1);
            const bool distinct = whole.Contains("distinct");
            if (isPerTournament(whole))
            {
                // Keeping the parentheses preserves the precedence of the expression inside. Calls
                // of the same function nested in this one are unwrapped as well.
                wxString piece = rest.Left(at) + wxReplace(whole, call, "(");
                if (distinct)
                    piece = wxReplace(piece, "distinct ", "");
                rewritten += piece;
                for (const wxString& column : extractColumnsFromSQL(groupBy, whole, table))
                    columns.add(column);
            }
            else
                rewritten += rest.Left(at) + whole;

            // The first alias after the call is taken, so several calls within one item share an
            // alias and leave a note each.
            const size_t alias = rest.find(kAlias, at);
            wxString aliasName;
            if (alias != wxString::npos)
            {
                const size_t start = alias + kAlias.length();
                const size_t quote = rest.find('"', start);
                aliasName = rest.Mid(start, quote == wxString::npos ? wxString::npos : quote - start);
            }
            // A count of hands is a count per tournament in the inner statement: the outer
            // query adds those up instead of counting the tournaments.
            const bool handCount = function == "count" && !distinct && !isPerTournament(whole);
            notes.add(aliasName + "\t" + (handCount ? wxString("sum") : function) + (distinct ? " distinct" : ""));

            // The search resumes behind the closing parenthesis, so a nested call of the same
            // function gets no note of its own.
            rest = rest.Mid(close + 1);
            if (rest.empty())
                break;
        }
        if (!rewritten.empty())
            select = rewritten;
    }
    // Two calls may read the same column, and each was searched separately.
    removeDuplicateStrings(columns);
    return columns;
}

namespace StatManagerDetail
{
TourneyOuterQuery tourneyOuterQuery(const StatManager& stats, const wxString& section, const Array<wxString>& columns,
                                    const Array<wxString>& notes)
{
    Array<wxString> grouped;
    for (const wxString& column : columns)
        if (const StatManager::st_column* record = stats.getColumn(section, column))
            if (record->m_groupBy)
                grouped.add(column);

    TourneyOuterQuery outer;
    outer.head = "SELECT ";
    for (const wxString& column : columns)
    {
        wxString item = column;
        if (wxFindStringInArray(column, grouped) < 0)
        {
            // The inner statement names its items by the column in lower case.
            const wxString key = column.Lower() + "\t";
            // The tab in the key keeps a column "won" from matching a note for "won_total". The
            // first match wins, and notes stand in pass order: sum, count, avg. A column without a
            // note stays bare.
            for (const wxString& note : notes)
                if (note.StartsWith(key))
                {
                    // "count distinct" loses its last 9 characters, the space and the word, and
                    // becomes "count(distinct column)".
                    wxString function = note.Mid(key.length());
                    if (function.EndsWith(" distinct"))
                        item = function.RemoveLast(9) + "(distinct " + column + ")";
                    else
                        item = function + "(" + column + ")";
                    break;
                }
        }
        outer.head += item + ", ";
    }
    // Cuts the ", " behind the last item, which presumes at least one column.
    outer.head.RemoveLast(2);
    outer.head += " FROM ( ";
    outer.tail = " ) AS tnySumGroup ";
    if (!grouped.isEmpty())
        outer.tail += " GROUP BY " + commaList(grouped);
    return outer;
}

void addTourneyGrouping(const wxString& select, const wxString& join, const Array<wxString>& groupBy,
                        wxString& group)
{
    // A statement without grouping has no keyword to insert behind.
    if (group.empty())
        return;
    Array<wxString> columns = StatManager::extractColumnsFromSQL(groupBy, select, "tourney_summary");
    for (const wxString& column : StatManager::extractColumnsFromSQL(groupBy, select, "tourney_results"))
        columns.add(column);
    // Each tournament a row of its own, by whichever per-tournament table the statement
    // always joins: an optional join is gone unless a filter needs it, and its table with it.
    const wxString joined = withoutOptionalParts(join);
    for (const char* id : {"tourney_summary.id_tourney", "tourney_results.id_tourney"})
        if (joined.Contains(id) && wxFindStringInArray(id, columns) < 0 && wxFindStringInArray(id, groupBy) < 0)
            columns.add(id);
    // Each column lands directly behind the keyword, so they end up in reverse order: a, then b,
    // turns "GROUP BY x" into "GROUP BY b, a, x".
    for (const wxString& column : columns)
        group = wxReplace(group, "GROUP BY", "GROUP BY " + column + ",");
}
} // namespace StatManagerDetail
