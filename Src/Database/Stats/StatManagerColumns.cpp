/*
 * Looks up, edits and expands the named columns and variables held in a built-in, a customised and
 * a temporary set. Readers take a snapshot of the sets and work on that, while edits run inside
 * editSets() and clone a list before changing it. Expansion splits an expression with
 * tokenizeExpr(), replaces references by their definitions and joins the tokens again. The
 * recursive expansions carry a Walk that stops cycles, and expandColumnExpr() keeps its results in
 * the snapshot's derived data under a lock.
 */
#include <algorithm>

#include "Core/StringTokenizer.h"
#include "Database/Stats/StatManagerInternal.h"

using namespace StatManagerDetail;

namespace
{
// The dot is not among them, so table.column stays one token; getExprTables() relies on that to
// find the table.
const wxString kDelimiters = "[](), +-*/=<>";

// Built once; tokenize() only reads them, so every thread may share them.
const StringTokenizer& tokenizer(bool withStatRefs)
{
    // The quote containers keep a text such as 'a + b' in one token, so nothing inside it is taken
    // for a column or an operator. The second tokenizer treats a #name# reference the same way.
    static const StringTokenizer plain = [] {
        StringTokenizer t;
        t.addContainer("\"", "\"", StringTokenizer::CONTAINER_QUOTE);
        t.addContainer("'", "'", StringTokenizer::CONTAINER_QUOTE);
        return t;
    }();
    static const StringTokenizer withRefs = [] {
        StringTokenizer t;
        t.addContainer("\"", "\"", StringTokenizer::CONTAINER_QUOTE);
        t.addContainer("'", "'", StringTokenizer::CONTAINER_QUOTE);
        t.addContainer("#", "#", StringTokenizer::CONTAINER_QUOTE);
        return t;
    }();
    return withStatRefs ? withRefs : plain;
}

// addColumn() inserts by this order and the binary search for columns depends on it, so both must
// ignore case alike.
bool lessNoCase(const StatManager::st_column& a, const StatManager::st_column& b)
{
    return a.m_name.CmpNoCase(b.m_name) < 0;
}
} // namespace

// Delimiters come back as tokens of their own, so joining the tokens restores the expression. The
// expansions below build their results that way.
Array<wxString> tokenizeExpr(const wxString& expression, bool withStatRefs)
{
    static const wxString kDoubled = wxS("##");
    const bool doubled = withStatRefs && expression.find(kDoubled) != wxString::npos;
    if (!doubled)
        return tokenizer(withStatRefs).tokenize(expression, kDelimiters, StringTokenizer::TOKENIZE_RETURN_DELIMITERS);
    wxString text = expression;
    // A doubled mark is read as a # that belongs to the name, followed by the closing one.
    // "#Won##" becomes "#Won__dbllbsrep__#", which is a single token, and turns back into "#Won##"
    // below; without its outer marks the name is "Won#".
    text.Replace(kDoubled, wxS("__dbllbsrep__#"));
    Array<wxString> tokens =
        tokenizer(withStatRefs).tokenize(text, kDelimiters, StringTokenizer::TOKENIZE_RETURN_DELIMITERS);
    for (wxString& token : tokens)
        token.Replace(wxS("__dbllbsrep__"), wxS("#"));
    return tokens;
}

// ---- lookups ---------------------------------------------------------------------------

const StatManager::st_column* StatManager::getColumn(const wxString& section, const wxString& name) const
{
    return findColumn(*snapshot(), section, name);
}

// Each getter keeps the snapshot in a local while it reads the field, so an edit made meanwhile
// cannot take the record away. An unknown section or name gives the empty value.
#define VN_COLUMN_FIELD(Getter, Type, field, empty)                                                                  \
    Type StatManager::Getter(const wxString& section, const wxString& name) const                                    \
    {                                                                                                                \
        SetsPtr sets = snapshot();                                                                                   \
        const st_column* column = findColumn(*sets, section, name);                                                  \
        return column ? column->field : empty;                                                                       \
    }
VN_COLUMN_FIELD(getColumnExpr, wxString, m_expr, wxString())
VN_COLUMN_FIELD(getColumnSummary, wxString, m_summary, wxString())
VN_COLUMN_FIELD(getColumnDescription, wxString, m_description, wxString())
VN_COLUMN_FIELD(getColumnGroupBy, bool, m_groupBy, false)
VN_COLUMN_FIELD(getColumnProtected, bool, m_builtIn, false)
VN_COLUMN_FIELD(getColumnCached, bool, m_cached, false)
#undef VN_COLUMN_FIELD

const StatManager::st_variable* StatManager::getVariable(const wxString& section, const wxString& name) const
{
    return findVariable(*snapshot(), section, name);
}

#define VN_VARIABLE_FIELD(Getter, Type, field, empty)                                                                \
    Type StatManager::Getter(const wxString& section, const wxString& name) const                                    \
    {                                                                                                                \
        SetsPtr sets = snapshot();                                                                                   \
        const st_variable* variable = findVariable(*sets, section, name);                                            \
        return variable ? variable->field : empty;                                                                   \
    }
VN_VARIABLE_FIELD(getVariableExpr, wxString, m_expr, wxString())
VN_VARIABLE_FIELD(getVariableSummary, wxString, m_summary, wxString())
VN_VARIABLE_FIELD(getVariableDescription, wxString, m_description, wxString())
VN_VARIABLE_FIELD(getVariableProtected, bool, m_builtIn, false)
#undef VN_VARIABLE_FIELD

namespace
{
// The member pointer lets one body serve columns and variables. Built-in names come first, and
// those that begin with an underscore are left out unless all is set; customised names are not
// held to that rule. The temporary set is not listed.
template <typename Record>
void listNames(const StatManager::Sets& sets, const wxString& section, bool all,
               Array<Record> StatManager::st_section::*list, Array<wxString>& names)
{
    if (const StatManager::st_section* base = findSection(sets.m_base, section))
        for (const Record& record : base->*list)
            if (!record.m_temporary && (all || !record.m_name.StartsWith("_")))
                names.add(record.m_name);
    if (const StatManager::st_section* custom = findSection(sets.m_custom, section))
        for (const Record& record : custom->*list)
            if (!record.m_temporary)
                names.add(record.m_name);
}
} // namespace

Array<wxString> StatManager::getColumns(const wxString& section, bool all) const
{
    Array<wxString> names;
    listNames(*snapshot(), section, all, &st_section::m_columns, names);
    return names;
}

Array<wxString> StatManager::getVariables(const wxString& section, bool all) const
{
    Array<wxString> names;
    listNames(*snapshot(), section, all, &st_section::m_variables, names);
    return names;
}

// ---- editing ---------------------------------------------------------------------------

namespace
{
// Compares with case, unlike lessNoCase(), so names that differ in case alone are separate records
// to the editing code. The pointer leads into the list and is good only until the list changes.
template <typename Record>
Record* findExact(Array<Record>& list, const wxString& name)
{
    for (Record& record : list)
        if (record.m_name == name)
            return &record;
    return nullptr;
}

template <typename Record>
bool eraseExact(Array<Record>& list, const wxString& name)
{
    for (int i = 0; i < list.getCount(); ++i)
        if (list[i].m_name == name)
        {
            // The removal has to happen in a list of its own, since a snapshot in use by a reader
            // may share the old one.
            list = cloneArray(list);
            list.removeAt(i);
            return true;
        }
    return false;
}

// Adds or replaces a record following the column and variable rules: the temporary set
// when asked, else the built-in set (which then drops a customised record of the name),
// else the customised set; `place` appends a new record where it belongs.
template <typename Record, typename Fill, typename Place>
void addRecord(StatManager::Sets& sets, Array<Record> StatManager::st_section::*list, const wxString& section,
               const wxString& name, int flags, Fill fill, Place place)
{
    constexpr int FLAG_BUILTIN = StatManager::FLAG_BUILTIN;
    constexpr int FLAG_TEMPORARY = StatManager::FLAG_TEMPORARY;
    // The temporary flag wins when both flags are given. base is then false as well, so a
    // customised record of the same name stays.
    Array<StatManager::st_section>& target = (flags & FLAG_TEMPORARY) ? sets.m_temporary
                                             : (flags & FLAG_BUILTIN) ? sets.m_base
                                                                      : sets.m_custom;
    const bool base = !(flags & FLAG_TEMPORARY) && (flags & FLAG_BUILTIN);

    bool done = false;
    if (StatManager::st_section* own = editableSection(target, section))
    {
        // The clone has to come before the search: existing must point into the new list, or
        // fill() would write to a record that a reader may be using. A new record placed further
        // down goes into this clone too.
        own->*list = cloneArray(own->*list);
        if (Record* existing = findExact(own->*list, name))
        {
            // The record keeps its place in the list. Its name does not change, so the sort order
            // of the columns holds without placing it again.
            fill(*existing);
            done = true;
        }
    }
    if (base)
        if (StatManager::st_section* custom = findSection(sets.m_custom, section))
            if (findExact(custom->*list, name))
            {
                // The search above just reads. The customised section is made editable only once
                // there is a record to drop.
                custom = editableSection(sets.m_custom, section);
                eraseExact(custom->*list, name);
            }
    if (done)
        return;
    if (StatManager::st_section* own = findSection(target, section))
    {
        // The name is set before place() runs, because the columns are placed by comparing names.
        // When the target set has no such section, nothing is added.
        Record record;
        record.m_section = section;
        record.m_name = name;
        fill(record);
        place(own->*list, record);
    }
}
} // namespace

void StatManager::addColumn(const wxString& section, const wxString& name, const wxString& expression, bool groupBy,
                            const wxString& summary, const wxString& description, int valueType, int flags)
{
    clearStatTypes();
    editSets([&](Sets& sets) {
        addRecord<st_column>(
            sets, &st_section::m_columns, section, name, flags,
            [&](st_column& column) {
                column.m_expr = expression;
                column.m_groupBy = groupBy;
                column.m_summary = summary;
                column.m_description = description;
                column.m_valueType = static_cast<Query::valtype_e>(valueType);
                // The flags are written both ways, so replacing a record without FLAG_CACHED also
                // clears the mark it had before.
                column.m_builtIn = (flags & FLAG_BUILTIN) != 0;
                column.m_temporary = (flags & FLAG_TEMPORARY) != 0;
                column.m_cached = (flags & FLAG_CACHED) != 0;
            },
            [](Array<st_column>& columns, const st_column& column) {
                // Sorted insertion keeps the order that the binary search relies on;
                // upper_bound keeps names equal but for case in their arrival order.
                int at = static_cast<int>(
                    std::upper_bound(columns.begin(), columns.end(), column, lessNoCase) - columns.begin());
                // With the columns "alpha" and "Beta" in the list, a new "beta" gets index 2,
                // behind its equal.
                columns.insert(column, at);
            });
    });
    // A type computed meanwhile from the sets before this edit is not kept.
    clearStatTypes();
}

// Follows the same steps as addColumn(), but a new variable goes to the end of its list, so
// getVariables() gives the variables of a set in the order they were added.
void StatManager::addVariable(const wxString& section, const wxString& name, const wxString& expression,
                              const wxString& summary, const wxString& description, int flags)
{
    clearStatTypes();
    editSets([&](Sets& sets) {
        addRecord<st_variable>(
            sets, &st_section::m_variables, section, name, flags,
            [&](st_variable& variable) {
                variable.m_expr = expression;
                variable.m_summary = summary;
                variable.m_description = description;
                variable.m_builtIn = (flags & FLAG_BUILTIN) != 0;
                variable.m_temporary = (flags & FLAG_TEMPORARY) != 0;
            },
            [](Array<st_variable>& variables, const st_variable& variable) { variables.add(variable); });
    });
    // A type computed meanwhile from the sets before this edit is not kept.
    clearStatTypes();
}

namespace
{
// Removes one record per call, from the first set that has it: temporary, then customised, then
// built-in. Removing a customised record therefore leaves a built-in one of the same name in
// place.
template <typename Record>
void removeRecord(StatManager::Sets& sets, Array<Record> StatManager::st_section::*list, const wxString& section,
                  const wxString& name)
{
    for (Array<StatManager::st_section>* set : {&sets.m_temporary, &sets.m_custom, &sets.m_base})
        if (const StatManager::st_section* found = findSection(*set, section))
            if (findExact(const_cast<Array<Record>&>(found->*list), name))
            {
                // The pointer found above served just for the search; the change goes through
                // editableSection(), as in addRecord().
                eraseExact(editableSection(*set, section)->*list, name);
                return;
            }
}
} // namespace

void StatManager::remColumn(const wxString& section, const wxString& name)
{
    editSets([&](Sets& sets) { removeRecord(sets, &st_section::m_columns, section, name); });
}

void StatManager::remVariable(const wxString& section, const wxString& name)
{
    editSets([&](Sets& sets) { removeRecord(sets, &st_section::m_variables, section, name); });
}

// ---- expansion -------------------------------------------------------------------------

wxString StatManager::expandColumnExpr(const wxString& section, const wxString& expression, bool statsOnly,
                                       bool wrap) const
{
    SetsPtr sets = snapshot();
    // Statements of reports and HUD queries expand the same columns again and again:
    // each expansion is made once per generation of the definitions.
    Derived& derived = *sets->m_derived;
    // The key starts with one character for each flag, so the four ways to expand the same text do
    // not share an entry. Without statsOnly but with wrap, "a/b" is stored as "-wa/b".
    wxString text;
    text.reserve(expression.length() + 2);
    text += statsOnly ? wxUniChar('s') : wxUniChar('-');
    text += wrap ? wxUniChar('w') : wxUniChar('-');
    text += expression;
    const std::pair<wxString, wxString> key(section, text);
    {
        // The lock covers the lookup alone and the expansion runs without it. Two threads may then
        // expand the same text, but both work from the same sets, and emplace() keeps the entry
        // that came first.
        std::lock_guard<std::mutex> lock(derived.lock);
        const auto found = derived.expandedColumns.find(key);
        if (found != derived.expandedColumns.end())
            return found->second;
    }
    Walk walk;
    wxString expanded = expandColumn(*sets, section, expression, statsOnly, wrap, walk);
    std::lock_guard<std::mutex> lock(derived.lock);
    // A full cache is emptied as a whole, which bounds its size; dropped entries are made again
    // when asked for.
    if (derived.expandedColumns.size() >= Derived::kLimit)
        derived.expandedColumns.clear();
    derived.expandedColumns.emplace(key, expanded);
    return expanded;
}

// With statsOnly, statistic references are expanded and columns stay as names. Nested calls ask
// for wrap so that a definition keeps its grouping: with s defined as a+b, #s#*2 becomes (a+b)*2.
// The text "()" stands for no value, and it empties every expression that uses it.
wxString StatManager::expandColumn(const Sets& sets, const wxString& section, const wxString& expression,
                                   bool statsOnly, bool wrap, Walk& walk) const
{
    // Every statistic value of a report goes through here: the texts compared and put
    // in are made once, not converted from narrow literals per token.
    static const wxString kNone = wxS("()");
    static const wxString kDivide = wxS("/");
    // PostgreSQL truncates the division of integers: 1/2 is 0, while 1 * 1.0 / 2 is 0.5. "a/b"
    // therefore becomes "a* 1.0 /b".
    static const wxString kRealDivide = wxS("* 1.0 /");
    static const wxString kInvalid = wxS("0");
    // The section of each set that holds columns, looked up once and not per token.
    const Section* columnSections[3] = {findSection(sets.m_base, section), findSection(sets.m_custom, section),
                                        findSection(sets.m_temporary, section)};
    auto columnOf = [&](const wxString& token) -> const st_column* {
        // A delimiter or a quoted text is never a column's name.
        if (token.empty() || token[0] == '\'' || token[0] == '"' ||
            (token.length() == 1 && kDelimiters.find(token[0]) != wxString::npos))
            return nullptr;
        // The first match wins, so a built-in column is used before a customised or temporary one
        // of the same name.
        for (const Section* found : columnSections)
            if (found)
                if (const st_column* column = findColumn(*found, token))
                    return column;
        return nullptr;
    };
    wxString result;
    // Lives outside the loop body because text may point to it until the token is appended.
    wxString expanded;
    for (const wxString& token : tokenizeExpr(expression, true))
    {
        // What the token stands for: itself, a constant, or the expansion it leads to.
        const wxString* text = &token;
        if (!token.empty() && token[0] == '#')
        {
            // The length test covers a lone #, which has no closing mark and gives an empty name.
            const wxString name = token.Mid(1, token.length() >= 2 ? token.length() - 2 : 0);
            const st_stat* stat = findStat(sets, section, name);
            // A statistic reached again while it is being expanded is a cycle: it
            // expands like an unknown one, which empties the whole expression.
            if (!stat || !walk.enter(stat))
                return wrap ? kNone : wxString();
            // enter() and leave() have to stay paired around the nested call. A statistic left on
            // the walk would look like a cycle the next time it is used.
            expanded = expandColumn(sets, section, stat->m_value, statsOnly, true, walk);
            walk.leave();
            text = &expanded;
        }
        else if (token == kDivide)
            text = &kRealDivide;
        else if (!statsOnly)
        {
            if (const st_column* column = columnOf(token))
            {
                // One column listed as invalid turns the expression that names it into 0, not just
                // its own token. One level up that 0 is an ordinary text: if b refers to an
                // invalid column, a + b keeps a and gets 0 for b.
                if (isListedInvalid(sets.m_invalidColumns, section, column->m_name))
                    return kInvalid;
                if (!walk.enter(column))
                    return wrap ? kNone : wxString();
                expanded = expandColumn(sets, section, column->m_expr, false, true, walk);
                walk.leave();
                text = &expanded;
            }
        }
        // Only an expansion can give this text, since brackets written in the expression are
        // separate tokens. A call such as now() passes through unchanged.
        if (*text == kNone)
            return wrap ? kNone : wxString();
        result += *text;
    }
    // An empty result becomes "()", the mark tested above, so a definition without text empties
    // the expressions that refer to it.
    if (wrap && !(!result.empty() && result[0] == '(' && result.Last() == ')'))
        result = wxS("(") + result + wxS(")");
    return result;
}

// Resolves statistics only: column names and divisions stay as written, and the inserted text gets
// no parentheses. It works on one growing token list instead of calling itself.
wxString StatManager::expandVariableExpr(const wxString& section, const wxString& expression) const
{
    SetsPtr sets = snapshot();
    Array<wxString> tokens = cloneArray(tokenizeExpr(expression, true));
    // A reference inserted more often than this is one that reaches itself: it is kept
    // as written, which makes the formula fail its check.
    std::vector<int> depth(static_cast<size_t>(tokens.getCount()), 0);
    for (int i = 0; i < tokens.getCount(); ++i)
    {
        const wxString token = tokens[i];
        if (!token.StartsWith("#"))
            continue;
        const wxString name = token.Mid(1, token.length() >= 2 ? token.length() - 2 : 0);
        const st_stat* stat = findStat(*sets, section, name);
        // The limit applies to nesting, not to the number of references, so many side by side are
        // fine. With s defined as #s#, the token is replaced at depths 0 to 64 and stays as #s# at
        // depth 65.
        if (!stat || depth[static_cast<size_t>(i)] > 64)
            continue;
        Array<wxString> inserted = tokenizeExpr(stat->m_value, true);
        // A reference to a statistic without a value also stays as written, unlike in
        // expandColumn(), where it empties the expression.
        if (inserted.isEmpty())
            continue;
        // depth runs parallel to tokens, so each removal or insertion in one needs its counterpart
        // at the same index in the other. The inserted tokens count as one level deeper than the
        // reference they replace.
        const int level = depth[static_cast<size_t>(i)] + 1;
        tokens.removeAt(i);
        depth.erase(depth.begin() + i);
        for (int k = 0; k < inserted.getCount(); ++k)
        {
            tokens.insert(inserted[k], i + k);
            depth.insert(depth.begin() + i + k, level);
        }
        // Steps back so that the first inserted token is read next and can be a reference itself.
        --i;
    }
    wxString result;
    for (const wxString& token : tokens)
        result += token;
    return result;
}

// Includes the columns found inside the definitions of other columns, where getExprColumns() stops
// at the columns the expression itself uses. Both look inside statistics.
Array<wxString> StatManager::extractColumns(const wxString& section, const wxString& expression) const
{
    SetsPtr sets = snapshot();
    Array<wxString> out;
    Walk walk;
    extractColumnsInto(*sets, section, expression, true, out, walk);
    return out;
}

Array<wxString> StatManager::getExprColumns(const wxString& section, const wxString& expression) const
{
    SetsPtr sets = snapshot();
    Array<wxString> out;
    Walk walk;
    extractColumnsInto(*sets, section, expression, false, out, walk);
    return out;
}

// Shared worker of extractColumns() and getExprColumns(). It appends to out in reading order
// without removing duplicates, so a column used twice is listed twice.
void StatManager::extractColumnsInto(const Sets& sets, const wxString& section, const wxString& expression,
                                     bool descend, Array<wxString>& out, Walk& walk) const
{
    for (const wxString& token : tokenizeExpr(expression, true))
    {
        if (isSkippedToken(token))
            continue;
        if (token.StartsWith("#"))
        {
            const wxString name = token.Mid(1, token.length() >= 2 ? token.length() - 2 : 0);
            const st_stat* stat = findStat(sets, section, name);
            // An unknown statistic or a cycle is passed over and the rest of the expression is
            // still read, whereas expandColumn() gives up the whole expression.
            if (stat && walk.enter(stat))
            {
                extractColumnsInto(sets, section, stat->m_value, descend, out, walk);
                walk.leave();
            }
        }
        else if (const st_column* column = findColumn(sets, section, token))
        {
            // Added before the walk is asked, so a column that leads back to itself is still named
            // although it is not followed again.
            out.add(column->m_name);
            if (descend && walk.enter(column))
            {
                extractColumnsInto(sets, section, column->m_expr, descend, out, walk);
                // Leaving allows the same column to be followed again elsewhere in the expression,
                // since the walk is there to stop cycles and not repeats.
                walk.leave();
            }
        }
    }
}
