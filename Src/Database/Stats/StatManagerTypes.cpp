/*
 * Works out which columns, variables and other statistics a statistic depends on, and from these
 * decides whether it is live, cacheable, grouped or excluded for a report or a site. The walk
 * starts from the statistic's texts: its value, both formats and the conditions of its colour
 * rules. Queries hold a snapshot of the definitions while they use pointers into it. Column and
 * variable lists are remembered in the Derived record of that snapshot, type numbers in
 * m_statTypes, each under its own lock, and both are computed with that lock released.
 */
#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Database/Stats/StatManagerInternal.h"

using namespace StatManagerDetail;

namespace
{
// Columns that calcStatType does not put through the cacheable test and that
// hasGroupByColumnAndNotHudSafe passes over.
const char* const kPlayerColumns[] = {"str_player_name", "str_player_name_search", "id_site_player"};
// Matched as written, without folding case: namesLiveTable looks for the bare name,
// isColumnExprUncacheable for the name followed by a dot.
const char* const kLiveTables[] = {"live_cash_player", "live_cash_table", "live_tourney_player",
                                   "live_tourney_table"};
// The leading underscore lets one entry serve several tables: "_hand_summary.card_" is found after
// both "cash" and "tourney".
const char* const kHoleCardMarkers[] = {"_combinations.", "_hand_summary.card_", "_player_statistics.holecard_",
                                        "_player_statistics.id_holecard"};
// Kept in lower case, because containsAggregate compares them with text that its caller has
// already lowered.
const char* const kAggregates[] = {"sum",    "count",  "avg",      "max",     "min",     "stddev",
                                   "variance", "bit_and", "bit_or", "bool_and", "bool_or", "every"};

// Accepts ASCII digits only, so other Unicode digits count as ordinary characters in the name and
// site marker tests.
bool wxIsdigit_(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

bool isPlayerColumn(const wxString& name)
{
    for (const char* player : kPlayerColumns)
        if (name == player)
            return true;
    return false;
}

bool namesLiveTable(const wxString& sql)
{
    for (const char* table : kLiveTables)
        if (sql.Contains(table))
            return true;
    return false;
}

bool containsAggregate(const wxString& lower)
{
    for (const char* name : kAggregates)
        if (lower.Contains(wxString(name) + "("))
            return true;
    return false;
}

// The texts of a statistic in the order its dependencies are listed.
Array<wxString> statTexts(const StatManager::st_stat& stat)
{
    Array<wxString> texts;
    texts.add(stat.m_value);
    texts.add(stat.m_format);
    texts.add(stat.m_formatSummary);
    for (const StatManager::st_color& rule : stat.m_colors)
        texts.add(rule.m_condition);
    return texts;
}
} // namespace

// Case does not matter here. The text is tried as it stands first, and blanks are removed only
// when that finds nothing.
bool hasAggregateFunction(const wxString& expression)
{
    const wxString lower = expression.Lower();
    if (containsAggregate(lower))
        return true;
    // A blank may stand between a function and its parenthesis: "SUM (x)" is lowered to "sum (x)",
    // misses "sum(", and matches once compacted to "sum(x)".
    if (lower.Contains(" ("))
    {
        wxString compact = lower;
        compact.Replace(" ", "");
        return containsAggregate(compact);
    }
    return false;
}

bool isColumnExprUncacheable(const wxString& expression)
{
    // Line ends become blanks so that a keyword at the start or end of a line still has the blanks
    // the last test looks for around it.
    wxString text = expression;
    text.Replace("\n", " ");
    text.Replace("\r", " ");
    if (text.Contains("lookup_positions"))
        return true;
    for (const char* table : kLiveTables)
        if (text.Contains(wxString(table) + "."))
            return true;
    // Two prefixes and four streets give eight names, for example
    // "cash_hand_summary.amt_p_effective_stack".
    for (const char* prefix : {"cash_hand_summary.amt_", "tourney_hand_summary.amt_"})
        for (const char* street : {"p", "f", "t", "r"})
            if (text.Contains(wxString(prefix) + street + "_effective_stack"))
                return true;
    // Only the keyword test ignores case; the table and column names above must match exactly.
    // SELECT and FROM must both appear for the text to count as a sub-query.
    const wxString upper = text.Upper();
    return upper.Contains(" DISTINCT ") || (upper.Contains("SELECT ") && upper.Contains(" FROM "));
}

bool StatManager::hasStat(const wxString& section, const wxString& name) const
{
    return getStat(section, name) != nullptr;
}

bool StatManager::canFilterBy(const wxString& section, const wxString& name) const
{
    // The pointer found below points into this snapshot, so the snapshot must stay in a local for
    // as long as the pointer is used. An unknown statistic answers false.
    SetsPtr sets = snapshot();
    const st_stat* stat = findStat(*sets, section, name);
    return stat && stat->m_canFilterBy;
}

namespace
{
// The columns or variables of a statistic as the generation's derived record holds them,
// worked out by `make` at the first asking. A copy of its own goes to the caller, who may
// change it.
template <typename Make>
Array<wxString> derivedList(std::map<std::pair<wxString, wxString>, Array<wxString>> StatManager::Derived::*list,
                            const StatManager::Sets& sets, const wxString& section, const wxString& name, Make make)
{
    StatManager::Derived& derived = *sets.m_derived;
    const std::pair<wxString, wxString> key(section, name);
    {
        // The lock covers the look-up alone and is released before make() runs, so a long walk
        // does not hold up other callers. Two threads may then work out the same list; emplace
        // keeps the first one stored and each caller returns its own.
        std::lock_guard<std::mutex> lock(derived.lock);
        const auto found = (derived.*list).find(key);
        if (found != (derived.*list).end())
            return cloneArray(found->second);
    }
    const Array<wxString> made = make();
    std::lock_guard<std::mutex> lock(derived.lock);
    // A full map is emptied as a whole instead of dropping single entries. Nothing is lost by
    // this, since a missing list is worked out again at the next asking.
    if ((derived.*list).size() >= StatManager::Derived::kLimit)
        (derived.*list).clear();
    (derived.*list).emplace(key, cloneArray(made));
    return made;
}
} // namespace

Array<wxString> StatManager::statColumns(const Sets& sets, const wxString& section, const wxString& name) const
{
    return derivedList(&Derived::statColumns, sets, section, name,
                       [&] { return workOutStatColumns(sets, section, name); });
}

Array<wxString> StatManager::statVariables(const Sets& sets, const wxString& section, const wxString& name) const
{
    return derivedList(&Derived::statVariables, sets, section, name,
                       [&] { return workOutStatVariables(sets, section, name); });
}

// An unknown statistic gives an empty list, which derivedList remembers like any other. Duplicates
// are removed once at the end, because several texts often use the same column.
Array<wxString> StatManager::workOutStatColumns(const Sets& sets, const wxString& section, const wxString& name) const
{
    Array<wxString> out;
    if (const st_stat* stat = findStat(sets, section, name))
        for (const wxString& text : statTexts(*stat))
        {
            // Each text gets a fresh walk with the statistic itself already entered, so that a
            // reference back to it is put to enter() as a repeated visit rather than a first one.
            Walk walk;
            walk.enter(stat);
            extractColumnsInto(sets, section, text, true, out, walk);
        }
    removeDuplicateStrings(out);
    return out;
}

Array<wxString> StatManager::workOutStatVariables(const Sets& sets, const wxString& section,
                                                  const wxString& name) const
{
    // Differs from workOutStatColumns in what it collects: the null pointer passed below tells
    // extractVariablesInto not to gather columns.
    Array<wxString> out;
    if (const st_stat* stat = findStat(sets, section, name))
        for (const wxString& text : statTexts(*stat))
        {
            Walk walk;
            walk.enter(stat);
            extractVariablesInto(sets, section, text, out, nullptr, walk);
        }
    removeDuplicateStrings(out);
    return out;
}

Array<wxString> StatManager::getStatColumns(const wxString& section, const wxString& name) const
{
    // The temporary snapshot lives until the end of this full expression, so the reference taken
    // from it is valid throughout the call.
    return statColumns(*snapshot(), section, name);
}

Array<wxString> StatManager::getStatVariables(const wxString& section, const wxString& name) const
{
    return statVariables(*snapshot(), section, name);
}

// Includes statistics reached indirectly, since extractStats follows references. If a chain of
// references leads back to the statistic asked about, its own name is in the list too.
Array<wxString> StatManager::getStatStats(const wxString& section, const wxString& name) const
{
    Array<wxString> out;
    SetsPtr sets = snapshot();
    if (const st_stat* stat = findStat(*sets, section, name))
        for (const wxString& text : statTexts(*stat))
            for (const wxString& found : extractStats(section, text))
                out.add(found);
    removeDuplicateStrings(out);
    return out;
}

// Columns may be null when only variables are wanted. Names are appended in the order met and
// repeats are kept; statVariables is the one that removes duplicates.
Array<wxString> StatManager::extractVariables(const wxString& section, const wxString& expression,
                                              Array<wxString>* columns) const
{
    SetsPtr sets = snapshot();
    Array<wxString> out;
    Walk walk;
    extractVariablesInto(*sets, section, expression, out, columns, walk);
    return out;
}

// Sorts each token into one of three kinds. A "#name#" token is a statistic, whose value is walked
// but whose name is not listed; a variable is listed and its expression walked; what is left is
// looked up as a column if the caller wants columns. Variables are tried first, so a name defined
// as both counts as a variable.
void StatManager::extractVariablesInto(const Sets& sets, const wxString& section, const wxString& expression,
                                       Array<wxString>& out, Array<wxString>* columns, Walk& walk) const
{
    for (const wxString& token : tokenizeExpr(expression, true))
    {
        if (isSkippedToken(token))
            continue;
        if (token.StartsWith("#"))
        {
            // Cuts off the first and last character: "#VPIP#" has length 6, and Mid(1, 4) gives
            // "VPIP". The length test matters for a lone "#", where the unsigned 1 - 2 would wrap
            // to a huge count.
            const wxString name = token.Mid(1, token.length() >= 2 ? token.length() - 2 : 0);
            const st_stat* stat = findStat(sets, section, name);
            // Every successful enter() is paired with a leave(), so the walk describes the current
            // chain of references; the same statistic may be entered again from a sibling token.
            if (stat && walk.enter(stat))
            {
                extractVariablesInto(sets, section, stat->m_value, out, columns, walk);
                walk.leave();
            }
        }
        else if (const st_variable* variable = findVariable(sets, section, token))
        {
            // Listed before enter() is asked, so a variable the walk refuses to go into is still
            // reported.
            out.add(variable->m_name);
            if (walk.enter(variable))
            {
                extractVariablesInto(sets, section, variable->m_expr, out, columns, walk);
                walk.leave();
            }
        }
        else if (columns)
            if (const st_column* column = findColumn(sets, section, token))
                columns->add(column->m_name);
    }
}

// Lists the statistics an expression reaches, each once; names without a definition are left out.
// A text's direct references come before what they lead to: for "#A# + #B#", where A uses C and B
// uses D, the list is A, B, C, D.
Array<wxString> StatManager::extractStats(const wxString& section, const wxString& expression) const
{
    SetsPtr sets = snapshot();
    Array<wxString> list;
    // Names already listed are not followed again, which also ends every cycle.
    std::vector<wxString> pending = {expression};
    while (!pending.empty())
    {
        const wxString text = pending.back();
        pending.pop_back();
        Array<wxString> found;
        for (const wxString& token : tokenizeExpr(text, true))
        {
            // At least two characters are needed for the subtraction below not to wrap.
            if (!token.StartsWith("#") || token.length() < 2)
                continue;
            const wxString name = token.Mid(1, token.length() - 2);
            const st_stat* stat = findStat(*sets, section, name);
            if (!stat)
                continue;
            bool listed = false;
            for (const wxString& item : list)
                listed = listed || item == name;
            if (listed)
                continue;
            list.add(name);
            // Only the value of a referenced statistic is followed, not its formats or colour
            // conditions.
            found.add(stat->m_value);
        }
        // Depth first, in text order.
        for (int i = found.getCount() - 1; i >= 0; --i)
            pending.push_back(found[i]);
    }
    return list;
}

bool StatManager::hasGroupByColumn(const wxString& section, const wxString& name) const
{
    SetsPtr sets = snapshot();
    for (const wxString& column : statColumns(*sets, section, name))
        if (const st_column* found = findColumn(*sets, section, column); found && found->m_groupBy)
            return true;
    return false;
}

// Looks at the columns in the expressions of the statistic's variables. Unlike hasGroupByColumn,
// it does not count a group-by column that is live.
bool StatManager::hasGroupByVariable(const wxString& section, const wxString& name) const
{
    SetsPtr sets = snapshot();
    for (const wxString& variable : statVariables(*sets, section, name))
        if (const st_variable* found = findVariable(*sets, section, variable))
        {
            Array<wxString> columns;
            Walk walk;
            extractColumnsInto(*sets, section, found->m_expr, true, columns, walk);
            for (const wxString& column : columns)
            {
                const st_column* record = findColumn(*sets, section, column);
                if (record && record->m_groupBy && !columnLive(*sets, section, column))
                    return true;
            }
        }
    return false;
}

// One column is enough for true: neither a player column nor live, and either grouped by or built
// in without being cached. Columns without a definition are passed over.
bool StatManager::hasGroupByColumnAndNotHudSafe(const wxString& section, const wxString& name) const
{
    SetsPtr sets = snapshot();
    for (const wxString& column : statColumns(*sets, section, name))
    {
        if (isPlayerColumn(column) || columnLive(*sets, section, column))
            continue;
        const st_column* record = findColumn(*sets, section, column);
        if (record && (record->m_groupBy || (record->m_builtIn && !record->m_cached)))
            return true;
    }
    return false;
}

// Tests the expanded expression rather than the stored one. A column without a definition goes in
// as an empty expression.
bool StatManager::columnLive(const Sets& sets, const wxString& section, const wxString& column) const
{
    const st_column* record = findColumn(sets, section, column);
    Walk walk;
    return namesLiveTable(expandColumn(sets, section, record ? record->m_expr : wxString(), false, true, walk));
}

bool StatManager::isColumnLive(const wxString& section, const wxString& column) const
{
    return columnLive(*snapshot(), section, column);
}

// The name is checked first, which needs no expansion; the expanded SQL decides the rest. With
// logReasons set, a refusal for length, for lacking an aggregate or for excluded content is
// logged, the others are silent.
bool StatManager::columnCacheable(const Sets& sets, const wxString& section, const wxString& name,
                                  bool logReasons) const
{
    if (name.empty())
        return false;
    // The longest name accepted has 54 characters.
    if (name.length() >= 55)
    {
        if (logReasons)
            logMessage("StatManager", "Cannot Cache: " + name + " (Name Too Long)");
        return false;
    }
    if (wxIsdigit_(name[0]))
        return false;
    const st_column* record = findColumn(sets, section, name);
    Walk walk;
    const wxString sql = expandColumn(sets, section, record ? record->m_expr : wxString(), false, true, walk);
    // Grouped columns are settled here and never reach the aggregate test. Only limit_currency can
    // pass, and only if its SQL holds no blank once trailing white space is gone.
    if (record && record->m_groupBy)
        return !wxString(sql).Strip(wxString::trailing).Contains(" ") && name == "limit_currency";
    if (!hasAggregateFunction(sql))
    {
        if (logReasons)
            logMessage("StatManager", "Cannot Cache: " + name + " (Not an Aggregate)");
        return false;
    }
    // An aggregate can still be refused: "sum(live_cash_table.x)" passes the test above and fails
    // here on the live table.
    if (isColumnExprUncacheable(sql))
    {
        if (logReasons)
            logMessage("StatManager", "Cannot Cache: " + name + " (Excluded: lookup_positions or sub-query)");
        return false;
    }
    return true;
}

bool StatManager::isColumnCacheable(const wxString& section, const wxString& column, bool logReasons) const
{
    return columnCacheable(*snapshot(), section, column, logReasons);
}

// Gives 3 for a fixed type, 2 if a column is live, 4 if none is live but one cannot be cached, and
// 1 otherwise, also for an unknown statistic. It never returns 0, which getStatType takes to mean
// not yet known.
int StatManager::calcStatType(const wxString& section, const wxString& name) const
{
    SetsPtr sets = snapshot();
    const st_stat* stat = findStat(*sets, section, name);
    if (!stat)
        return 1;
    if (stat->m_fixedType)
        return 3;
    Array<wxString> columns = cloneArray(statColumns(*sets, section, name));
    for (const wxString& variable : statVariables(*sets, section, name))
        if (const st_variable* found = findVariable(*sets, section, variable))
        {
            Walk walk;
            extractColumnsInto(*sets, section, found->m_expr, true, columns, walk);
        }
    // Live outranks uncacheable, so the loop goes on after setting 4: an uncacheable column
    // followed by a live one still gives 2. Once type is 4 the cacheable test is skipped, as it
    // could change nothing.
    int type = 1;
    for (const wxString& column : columns)
    {
        if (columnLive(*sets, section, column))
            return 2;
        if (type == 1 && !isPlayerColumn(column) && !columnCacheable(*sets, section, column, false))
            type = 4;
    }
    return type;
}

int StatManager::getStatType(const wxString& section, const wxString& name)
{
    const wxString key = section + "|" + name;
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(m_statTypesLock);
        auto found = m_statTypes.find(key);
        if (found != m_statTypes.end() && found->second != 0)
            return found->second;
        // Read under the same lock as the failed look-up, so that any later change of generation
        // shows in the comparison before storing.
        generation = m_statTypesGeneration;
    }
    // Computed outside the lock: it expands every column the statistic uses. An add
    // that emptied the cache meanwhile may have made the answer stale: it is returned
    // but not kept.
    const int type = calcStatType(section, name);
    std::lock_guard<std::mutex> lock(m_statTypesLock);
    if (generation == m_statTypesGeneration)
        m_statTypes[key] = type;
    return type;
}

namespace
{
// Returns what stands between "'flags:" and the next apostrophe: "'flags:report_excluded'" gives
// "report_excluded". Without the closing apostrophe the result is empty. The 7 below is the length
// of the opening marker.
wxString flagsText(const wxString& value)
{
    const int start = value.Find("'flags:");
    if (start == wxNOT_FOUND)
        return wxString();
    const wxString rest = value.Mid(static_cast<size_t>(start) + 7);
    const int end = rest.Find('\'');
    return end == wxNOT_FOUND ? wxString() : rest.Left(static_cast<size_t>(end));
}

// The marker followed by something other than a digit (so site 1 is not site 12).
bool hasSiteMarker(const wxString& value, const wxString& marker)
{
    size_t from = 0;
    for (;;)
    {
        const size_t at = value.find(marker, from);
        if (at == wxString::npos)
            return false;
        const size_t next = at + marker.length();
        if (next >= value.length() || !wxIsdigit_(value[next]))
            return true;
        // A rejected hit does not end the search: in "restricted_on_12 restricted_on_1" the marker
        // for site 1 fails at the first place and matches at the second.
        from = next;
    }
}
} // namespace

Array<wxString> StatManager::getReportExcludedStats(const wxString& section) const
{
    SetsPtr sets = snapshot();
    Array<wxString> names;
    if (const st_section* external = findSection(sets->m_external, section))
        for (const st_stat& stat : external->m_stats)
            if (flagsText(stat.m_value).Lower().Contains("report_excluded"))
                names.add(stat.m_name);
    return names;
}

// Applies two separate rules. External statistics are excluded by a marker in their value, for
// whatever site is asked about; those of the other three sets only for site 100, when a column
// they use reads hole cards.
Array<wxString> StatManager::getHudExcludedStats(int siteId, const wxString& section) const
{
    SetsPtr sets = snapshot();
    StatManager* global = StatManager::inst();
    const wxString marker = wxString::Format("restricted_on_%d", siteId);
    Array<wxString> names;
    for (const Array<st_section>* set : {&sets->m_base, &sets->m_external, &sets->m_custom, &sets->m_temporary})
    {
        const st_section* found = findSection(*set, section);
        if (!found)
            continue;
        for (const st_stat& stat : found->m_stats)
        {
            // The set is recognised by its address, and the continue below keeps external
            // statistics out of the hole card test.
            if (set == &sets->m_external)
            {
                if (hasSiteMarker(stat.m_value, marker))
                    names.add(stat.m_name);
                continue;
            }
            if (siteId != 100)
                continue;
            bool holeCards = false;
            for (const wxString& column : statColumns(*sets, section, stat.m_name))
            {
                const wxString expr = global->getColumnExpr(section, column);
                for (const char* mark : kHoleCardMarkers)
                    holeCards = holeCards || expr.Contains(mark);
            }
            if (holeCards)
                names.add(stat.m_name);
        }
    }
    return names;
}
