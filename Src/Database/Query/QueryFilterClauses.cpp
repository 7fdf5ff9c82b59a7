/*
 * Turns a filter tree into the condition text for one SQL statement, choosing for each entry a
 * template alternative whose tables the statement's FROM items can supply. prvBuildFilter drives
 * it: it splits the template, fills in the entry's parameters, puts in the active player, sets raw
 * text aside, finds the tables read and asks prvProcess whether they fit. The order matters, as
 * each step works on the text the one before left. Besides the condition, the caller gets the
 * optional FROM items now needed, the raw sections behind their keys, and a flag that is cleared
 * when the cache does not suit.
 */
#include "Database/Query/QueryFilterClauses.h"

#include <cwchar>
#include <cwctype>

#include <wx/filefn.h>

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Core/StringTokenizer.h"
#include "Core/TextEscapes.h"
#include "Database/Query/QueryHooks.h"
#include "Database/Query/QueryInternal.h"
#include "Database/Stats/StatManager.h"

using QueryInternal::firstWord;

namespace
{
// Tables whose rows can only be reached through further optional FROM items.
const struct
{
    const char* table;
    // Table names parted by "|"; prvProcess turns each of them into a "{FILTERREQ:...}" marker.
    const char* needs;
} kDependencies[] = {
    {"lookup_actions_p", "cash_hand_player_statistics|tourney_hand_player_statistics"},
    {"lookup_actions_f", "cash_hand_player_statistics|tourney_hand_player_statistics"},
    {"lookup_actions_t", "cash_hand_player_statistics|tourney_hand_player_statistics"},
    {"lookup_actions_r", "cash_hand_player_statistics|tourney_hand_player_statistics"},
    {"tourney_table_type", "tourney_summary"},
};

bool isIgnored(const Array<wxString>& ignored, const wxString& name)
{
    for (const wxString& pattern : ignored)
    {
        if (wxMatchWild(pattern, name, true))
            return true;
    }
    return false;
}

bool allOf(const wxString& text, const char* allowed, bool digitsAllowed)
{
    // An empty text passes, so callers that need content must test for it themselves.
    for (const wxUniChar c : text)
    {
        if (digitsAllowed && c >= '0' && c <= '9')
            continue;
        bool ok = false;
        for (const char* a = allowed; *a; ++a)
            ok = ok || c == static_cast<wxUniChar>(*a);
        if (!ok)
            return false;
    }
    return true;
}

bool isDecimalNumber(const wxString& text)
{
    // One leading minus, then digits with at most one point: "-1.5" and ".5" pass, "1e5", "+2" and
    // "-" do not.
    const wxString digits = text.StartsWith(L"-") ? text.Mid(1) : text;
    return !digits.empty() && allOf(digits, ".", true) && digits.Freq('.') <= 1 && digits != L".";
}

bool isDateLiteral(const wxString& text)
{
    // The quotes are part of the value, as in '12:30'. The length test keeps a lone quote from
    // counting as both ends.
    return text.length() >= 2 && text.StartsWith(L"'") && text.EndsWith(L"'") &&
           allOf(text.Mid(1, text.length() - 2), "/-:. ", true);
}

// The kinds of placeholder a template writes for a parameter.
enum class Slot
{
    Int,
    Double,
    Date,
    Text,
};

struct Placeholder
{
    // Offset of the "{"; the length runs through the "}".
    size_t pos = 0;
    size_t length = 0;
    // Counted from 1; "{0}" is not taken as a placeholder.
    int number = 0;
    Slot slot = Slot::Text;
};

// Every "{n}", "{int:n}", "{dbl:n}", "{date:n}", "{time:n}" and "{str:n}" of the text.
Array<Placeholder> findPlaceholders(const wxString& text)
{
    static const struct
    {
        const wchar_t* prefix;
        Slot slot;
    } kPrefixes[] = {{L"int:", Slot::Int},   {L"dbl:", Slot::Double}, {L"date:", Slot::Date},
                     {L"time:", Slot::Date}, {L"str:", Slot::Text},   {L"", Slot::Text}};
    Array<Placeholder> found;
    for (size_t open = text.find('{'); open != wxString::npos; open = text.find('{', open + 1))
    {
        for (const auto& kind : kPrefixes)
        {
            const size_t prefixLength = wcslen(kind.prefix);
            if (text.compare(open + 1, prefixLength, kind.prefix) != 0)
                continue;
            size_t at = open + 1 + prefixLength;
            const size_t digits = at;
            // At most two digits: "{12}" is number 12, while "{123}" fails the test for "}" and
            // stays plain text.
            while (at < text.length() && text[at] >= '0' && text[at] <= '9' && at - digits < 2)
                ++at;
            if (at == digits || at >= text.length() || text[at] != '}')
                continue;
            const int number = wxGetAsInt(text.Mid(digits, at - digits), 10, 0);
            if (number > 0)
                found.add(Placeholder{open, at - open + 1, number, kind.slot});
            break;
        }
    }
    return found;
}

// Whether the position lies inside a string literal of the text, and whether that literal
// is an escape string (E'...'), where a backslash escapes the next character.
void literalAt(const wxString& text, size_t pos, bool& inside, bool& escapeString)
{
    // The scan starts at the beginning of the text, since what a quote means depends on the quotes
    // before it.
    inside = false;
    escapeString = false;
    for (size_t i = 0; i < pos && i < text.length(); ++i)
    {
        const wxUniChar c = text[i];
        if (!inside)
        {
            if (c == '\'')
            {
                inside = true;
                escapeString = i > 0 && (text[i - 1] == 'E' || text[i - 1] == 'e');
            }
            continue;
        }
        // In E'it\'s {1}' the backslash skips the quote, so the placeholder still counts as
        // inside.
        if (escapeString && c == '\\')
            ++i;
        else if (c == '\'')
        {
            // A doubled quote stands for a quote within the literal and does not end it.
            if (i + 1 < pos && text[i + 1] == '\'')
                ++i;
            else
                inside = false;
        }
    }
}

// The parameter as it may stand in the placeholder; false when it may not.
bool bindParameter(const wxString& text, const Placeholder& placeholder, const wxString& value, wxString& bound)
{
    // `bound` is set before the check, so it has a meaning only when the result is true.
    switch (placeholder.slot)
    {
    case Slot::Int:
        bound = value;
        return vnIsSignedInteger(value);
    case Slot::Double:
        bound = value;
        return isDecimalNumber(value);
    case Slot::Date:
        bound = value;
        return isDateLiteral(value);
    case Slot::Text:
        break;
    }
    bool quoted = false;
    bool escapeString = false;
    literalAt(text, placeholder.pos, quoted, escapeString);
    if (!quoted)
    {
        // Outside quotes a text would be SQL: only numbers and lists of them pass.
        bound = value;
        return !value.empty() && allOf(value, "-., ", true);
    }
    // In a plain literal it is enough to double the quotes (it's becomes it''s). In an escape
    // string the backslash has a meaning too, hence the other function.
    bound = escapeString ? vnxSqlSafe(value) : wxReplace(value, "'", "''");
    return true;
}

// Fills the parameters in order, each into every occurrence of the lowest-numbered
// placeholder left. False when a parameter fails its placeholder's check.
bool fillParameters(wxString& text, const Array<wxString>& params)
{
    for (const wxString& value : params)
    {
        // Searched again for each parameter, because the last round moved the positions and used
        // up its number.
        const Array<Placeholder> placeholders = findPlaceholders(text);
        // With "x BETWEEN {1} AND {2}" and the parameters 5 and 9, the first round finds 1 and
        // gives "x BETWEEN 5 AND {2}"; the second finds 2 and puts in 9. Numbers may have gaps:
        // with only {2} and {5}, the first parameter goes to {2}.
        int lowest = 0;
        for (const Placeholder& p : placeholders)
            lowest = lowest == 0 || p.number < lowest ? p.number : lowest;
        // A parameter without a placeholder has no place in the condition.
        if (lowest == 0)
            continue;
        wxString filled;
        size_t copied = 0;
        for (const Placeholder& p : placeholders)
        {
            if (p.number != lowest)
                continue;
            wxString bound;
            // On failure the text may already hold earlier parameters, so the caller must drop it.
            if (!bindParameter(text, p, value, bound))
                return false;
            // Positions refer to the unchanged text, which is why the result is built apart and
            // assigned only after the loop.
            filled += text.Mid(copied, p.pos - copied) + bound;
            copied = p.pos + p.length;
        }
        text = filled + text.Mid(copied);
    }
    // Placeholders beyond the parameters given keep their number for the run's own
    // parameters.
    if (text.Contains(L":"))
    {
        // A leftover "{int:3}" becomes "{3}".
        for (const wchar_t* prefix : {L"{int:", L"{dbl:", L"{date:", L"{time:", L"{str:"})
            text = wxReplace(text, prefix, L"{");
    }
    return true;
}

void resolveActivePlayer(wxString& text)
{
    if (!text.Contains(L"{") || !text.Contains(L"{active player}"))
        return;
    wxString name;
    int siteId = 0;
    wxString player;
    if (QueryHooks::getActivePlayer(name, siteId))
    {
        player = "(SELECT id_player FROM player WHERE player_name_search=E'" + vnxSqlSafe(name.Lower()) +
                 "' AND id_site='" + wxString::Format("%d", siteId) + "')";
    }
    else
    {
        logMessage("Query (ERROR)", "There is no active player");
        // The numbers are left for the run's parameters. prvBuildFilter fills the entry's own
        // parameters before this step, so they cannot land in this {1} and {2}.
        player = "(SELECT id_player FROM player WHERE player_name_search=E'{1}' AND id_site='{2}')";
    }
    text = wxReplace(text, "{active player}", player);
}

void setAsideRawText(wxString& text, Array<wxString>& rawSections)
{
    if (!text.Contains(L"{RAWSTART}"))
        return;
    const wxString raw = wxGetBetween(text, "{RAWSTART}", "{RAWEND}", 0, 0);
    // The number is the section's index in rawSections, so the elements must not be reordered or
    // removed while keys are in use.
    const wxString key = wxString::Format("{RAWKEY:%d}", rawSections.getCount());
    // With the key in its place, the raw text is out of findTablesRead's sight and its tables are
    // not counted.
    text = wxReplace(text, "{RAWSTART}" + raw + "{RAWEND}", key);
    rawSections.add(raw);
}

// The tables the condition reads, each with the first column read from it. Inside a
// sub-select only what follows its WHERE counts; "SELECTIGNORE" hides a sub-select.
void findTablesRead(wxString& text, const Array<wxString>& tables, Array<wxString>& read, Array<wxString>& columns)
{
    StringTokenizer tokenizer;
    // Delimiters come back as tokens because the parentheses drive the counting below. The point
    // is not among them, so "cash_limit.x" stays one token.
    const Array<wxString> tokens =
        tokenizer.tokenize(text, "[](), +-*/=<>\r\n", StringTokenizer::TOKENIZE_RETURN_DELIMITERS);
    // `depth` counts the open SELECTs, `parens` the other parentheses open inside them, `wheres`
    // the WHEREs met; a token is looked at while wheres equals depth. In "a.x IN (SELECT y FROM
    // b.c WHERE d.z=1)" both are 0 at a.x; at b.c depth is 1 and wheres 0, so it is passed over;
    // at d.z both are 1.
    int depth = 0;
    int parens = 0;
    int wheres = 0;
    bool ignore = false;
    bool sawIgnore = false;
    for (const wxString& token : tokens)
    {
        bool nested = depth > 0;
        if ((token.length() == 6 && token.IsSameAs(L"SELECT", false)) || token == L"SELECTIGNORE")
        {
            if (token == L"SELECTIGNORE")
            {
                ignore = true;
                sawIgnore = true;
            }
            ++depth;
            nested = true;
        }
        bool lookedAt = true;
        if (nested)
        {
            if (token == L"(")
                ++parens;
            else if (token == L")")
            {
                // The parenthesis before an outermost SELECT was met at depth 0 and not counted,
                // so a close with none open ends that sub-select.
                if (parens < 1)
                {
                    --depth;
                    --wheres;
                    ignore = false;
                }
                else
                    --parens;
            }
            if (token.length() == 5 && token.IsSameAs(L"WHERE", false))
                ++wheres;
            lookedAt = wheres == depth;
        }
        if (!lookedAt || ignore)
            continue;
        const size_t dot = token.find('.');
        if (dot == wxString::npos)
            continue;
        // No table name holds a point: the token begins with a table and a point exactly
        // when the text before its first point is a table's name.
        const wxString name = token.Left(dot);
        for (const wxString& table : tables)
        {
            if (table.length() != dot || table != name)
                continue;
            // Names under six characters are left out. A table is added once, with its column, so
            // `read` and `columns` match by index.
            if (name.length() >= 6 && wxFindStringInArray(name, read) == wxNOT_FOUND)
            {
                read.add(name);
                columns.add(token.AfterFirst('.'));
            }
            break;
        }
    }
    // The word is a mark for this scan and not SQL, so it must be gone before the text is used.
    if (sawIgnore)
        text = wxReplace(text, "SELECTIGNORE", "SELECT");
}

// The template split at its top-level "|" into alternatives.
Array<wxString> splitAlternatives(const wxString& expression)
{
    // "a.x=1|(b.y||'k')=c.z" gives two alternatives: the first "|" is at depth 0 and becomes the
    // separator, the "||" is at depth 1 and stays.
    wxString marked = expression;
    int depth = 0;
    for (size_t i = 0; i < marked.length(); ++i)
    {
        const wxUniChar c = marked[i];
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        else if (c == '|' && depth == 0)
            marked[i] = '?';
    }
    StringTokenizer tokenizer;
    tokenizer.addContainer("\"", "\"", StringTokenizer::CONTAINER_QUOTE);
    tokenizer.addContainer("'", "'", StringTokenizer::CONTAINER_QUOTE);
    return tokenizer.tokenize(marked, "?", 0);
}

// Whether the item begins with "{FILTERREQ" in any letter case.
bool startsWithFilterReq(const wxString& item)
{
    // Ten characters with the brace; the length test and both comparisons rely on that.
    static const wchar_t kMarker[] = L"{FILTERREQ";
    if (item.length() < 10 || item[0] != '{')
        return false;
    if (item.compare(0, 10, kMarker) == 0)
        return true;
    for (size_t i = 1; i < 10; ++i)
    {
        if (static_cast<wchar_t>(towupper(static_cast<wint_t>(item[i].GetValue()))) != kMarker[i])
            return false;
    }
    return true;
}

wxString joinedNames(const Array<wxString>& names)
{
    wxString out;
    for (const wxString& name : names)
        out += (out.empty() ? "" : ", ") + name;
    return out;
}

void appendByType(wxString& out, int32_t type, const wxString& text)
{
    // Each piece brings its joiner in front, so two entries give "AND (a)AND (b)"; prvBuildFilter
    // cuts the first joiner at the end. Nothing is written for a NOT group.
    if (type == QueryFilter::GROUP_OR)
        out += "OR (" + text + ")";
    else if (type == QueryFilter::GROUP_AND)
        out += "AND (" + text + ")";
}
} // namespace

// All or nothing: each table must match a FROM item, or the result is empty. No tables also give
// an empty result, so the caller has to tell the two cases apart. On failure `markers` may already
// hold additions from tables matched earlier and must be dropped with the result.
Array<wxString> prvProcess(const Array<wxString>& fromItems, const Array<wxString>& tables,
                           const Array<wxString>& columns, Array<wxString>& markers)
{
    Array<wxString> result;
    for (int t = 0; t < tables.getCount(); ++t)
    {
        bool fitted = false;
        for (const wxString& item : fromItems)
        {
            wxString name = item;
            name.Trim(true).Trim(false);
            wxString marker;
            if (startsWithFilterReq(name))
            {
                // "{FILTERREQ:player}" followed by more text gives the marker "{FILTERREQ:player}"
                // and the name "player".
                const int close = name.Find('}');
                marker = close == wxNOT_FOUND ? name : name.Left(static_cast<size_t>(close + 1));
                name = marker.AfterFirst(':').BeforeFirst('}');
            }
            // An item with an alias is matched by what follows its first blank: "player p" counts
            // as "p".
            if (name.Contains(L" "))
                name = name.AfterFirst(' ');
            if (name != tables[t])
                continue;
            result.add(name + "." + columns[t]);
            if (!marker.empty())
                markers.add(marker);
            // These markers are added even when the item itself has none, which makes
            // prvBuildFilter pass over the alternative in its strict pass.
            for (const auto& dependency : kDependencies)
            {
                if (name != dependency.table)
                    continue;
                for (const wxString& needed : wxTokenize(dependency.needs, "|", false))
                {
                    const wxString neededMarker = "{FILTERREQ:" + needed + "}";
                    if (wxFindStringInArray(neededMarker, markers) == wxNOT_FOUND)
                        markers.add(neededMarker);
                }
            }
            fitted = true;
            break;
        }
        // One table without a source would make the whole condition invalid, so the matches so far
        // are thrown away.
        if (!fitted)
            return Array<wxString>();
    }
    return result;
}

// Takes a group's entries in order, then its sub-groups, and stops at the first match. `found` may
// be null, and keeps its value when nothing matches.
bool prvFindFilter(const QueryFilter::group& group, const wxString& pattern, wxString* found)
{
    for (const QueryFilter::info& entry : group.filters)
    {
        if (wxMatchWild(pattern, entry.name, true))
        {
            if (found)
                *found = entry.name;
            return true;
        }
    }
    for (const QueryFilter::group& sub : group.groups)
    {
        if (prvFindFilter(sub, pattern, found))
            return true;
    }
    return false;
}

// `out` must come in empty, because its first word is cut off at the end. An empty label,
// onlyTable or exceptTable switches that restriction off. useCache is only ever set to false here,
// so the caller must start it at true. requiredMarkers and rawSections gather across the recursion
// and may hold repeats.
void prvBuildFilter(const Array<wxString>& ignored, const QueryFilter::group& group, wxString& out,
                    const Array<wxString>& tables, const Array<wxString>& fromItems, Array<wxString>& requiredMarkers,
                    bool cacheCheck, bool& useCache, bool logCacheMisses, const wxString& section,
                    Array<wxString>& rawSections, const wxString& label, const wxString& onlyTable,
                    const wxString& exceptTable)
{
    // A sub-group without a section falls back to the first word of the statement's section, not
    // to its parent's.
    const wxString filterSection = group.section.empty() ? firstWord(section) : group.section;
    for (const QueryFilter::info& entry : group.filters)
    {
        if (!label.empty() && !wxMatchWild(label, entry.name, true))
            continue;
        if (isIgnored(ignored, entry.name))
            continue;
        Array<wxString> alternatives = splitAlternatives(QueryFilter::getFilterExpr(filterSection, entry.name));
        for (wxString& alternative : alternatives)
        {
            // Expanded after the split, so a "|" inside a column expression is not taken for a
            // further alternative.
            if (alternative.StartsWith(L"@"))
                alternative = StatManager::inst()->expandColumnExpr(section, alternative.Mid(1), false, true);
        }

        bool handled = false;
        wxString lastRead;
        // Pass 0 refuses alternatives that need optional FROM items, pass 1 allows them. If the
        // first alternative needs lookup_actions_p and the second reads only a table the statement
        // has anyway, pass 0 takes the second and no marker is required.
        for (int pass = 0; pass < 2 && !handled; ++pass)
        {
            const bool strict = pass == 0;
            for (const wxString& alternative : alternatives)
            {
                // Each try starts from a fresh copy, as the steps below change the text.
                wxString text = alternative;
                if (!fillParameters(text, entry.params))
                {
                    logMessage("Query (ERROR)", "Filter parameter refused: " + entry.name);
                    continue;
                }
                resolveActivePlayer(text);
                // An alternative rejected further down leaves its section behind in rawSections;
                // later keys stay right because they are indexes.
                setAsideRawText(text, rawSections);
                Array<wxString> read;
                Array<wxString> columns;
                findTablesRead(text, tables, read, columns);
                Array<wxString> markers;
                const Array<wxString> fitted = prvProcess(fromItems, read, columns, markers);
                // Without tables read, an empty `fitted` is no failure, so both counts are tested.
                if (fitted.getCount() == 0 && read.getCount() > 0)
                    lastRead = joinedNames(read);

                const bool readsOne = read.getCount() == 1;
                if (!onlyTable.empty() && !(readsOne && read[0] == onlyTable))
                    continue;
                // This comes before the fit test: the entry is finished with nothing written, even
                // if the statement lacks that table.
                if (!exceptTable.empty() && readsOne && read[0] == exceptTable)
                {
                    handled = true;
                    break;
                }
                if (read.getCount() == 0)
                {
                    // Alternatives are alternatives: one that needs no table serves alone.
                    appendByType(out, group.type, text);
                    handled = true;
                    break;
                }
                if (fitted.getCount() == 0 || (strict && markers.getCount() > 0))
                    continue;
                appendByType(out, group.type, text);
                for (const wxString& marker : markers)
                    requiredMarkers.add(marker);
                handled = true;
                if (cacheCheck)
                {
                    bool suits = true;
                    // The cache suits an entry that reads nothing but cash_limit and
                    // tourney_blinds, or one with some alternative naming a "_cache." table, even
                    // if that is not the one chosen.
                    for (const wxString& table : read)
                        suits = suits && (table == L"cash_limit" || table == L"tourney_blinds");
                    for (const wxString& any : alternatives)
                        suits = suits || any.Contains(L"_cache.");
                    if (!suits)
                    {
                        useCache = false;
                        if (logCacheMisses)
                            logMessage("Query", "Filter not compatible with cache: " + entry.name);
                    }
                }
                break;
            }
            // Only after the second pass is a miss final. With onlyTable set, misses are to be
            // expected and stay unlogged.
            if (!handled && pass == 1 && onlyTable.empty() && !lastRead.empty())
            {
                // No alternative fits the statement: the filter is left out of it, which
                // changes what the statement returns, so it is said.
                logMessage("Query", "Filter dropped, the statement has no " + lastRead + ": " + entry.name);
            }
        }
    }

    for (const QueryFilter::group& sub : group.groups)
    {
        // A fresh text for each sub-group, since the recursive call cuts the first word off the
        // text it is given.
        wxString result;
        prvBuildFilter(ignored, sub, result, tables, fromItems, requiredMarkers, cacheCheck, useCache,
                       logCacheMisses, section, rawSections, label, onlyTable, exceptTable);
        // Without this, a sub-group whose entries were all left out would write "AND ()", which is
        // not valid SQL.
        if (result.empty())
            continue;
        // Each sub-group is negated by itself: a and b under NOT end up as "(NOT (a))AND (NOT
        // (b))".
        if (group.type == QueryFilter::GROUP_NOT)
            out += "AND (NOT (" + result + "))";
        else if (group.type == QueryFilter::GROUP_OR)
            out += "OR (" + result + ")";
        else
            out += "AND (" + result + ")";
    }

    if (!out.empty())
    {
        // Cuts the leading joiner: "OR (a)OR (b)" becomes "(a)OR (b)".
        const int blank = out.Find(' ');
        if (blank != wxNOT_FOUND)
            out = out.Mid(static_cast<size_t>(blank + 1));
    }
}
