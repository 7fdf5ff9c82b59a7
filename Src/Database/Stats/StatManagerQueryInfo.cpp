/*
 * Turns a stored report into a query_info: the SQL, the columns and variables to compute, and how
 * each statistic is displayed. buildQuery drives the work: it settles the statistic list, gathers
 * the columns and variables needed, orders the variables, has the SQL built and then fills the
 * display records. The helpers get the manager or plain lists as arguments and hold no report data
 * between calls. The order of steps counts, since places in the statistic list serve as sort
 * indices, and invalid statistics are kept out of the query yet still displayed.
 */
#include "Core/StringFunctions.h"
#include "Core/StringTokenizer.h"
#include "Database/Stats/StatManagerInternal.h"

using namespace StatManagerDetail;

namespace
{
void append(Array<wxString>& list, const Array<wxString>& more)
{
    for (const wxString& item : more)
        list.add(item);
}

wxString compactLower(const wxString& text)
{
    return wxReplace(text.Lower(), " ", "");
}

// Whether the expression uses the variable as one of its tokens; quoted text is never a
// use.
bool usesVariable(const wxString& expression, const wxString& name)
{
    if (!expression.Contains(name))
        return false;
    static const StringTokenizer tokenizer = [] {
        StringTokenizer t;
        t.addContainer("\"", "\"", StringTokenizer::CONTAINER_QUOTE);
        t.addContainer("'", "'", StringTokenizer::CONTAINER_QUOTE);
        return t;
    }();
    // The name "abc" is found in "abc + 1" but not in "abcd + 1", where it is only part of a
    // token.
    for (const wxString& token :
         tokenizer.tokenize(expression, "[](), +-*/=<>", StringTokenizer::TOKENIZE_RETURN_DELIMITERS))
        if (token == name)
            return true;
    return false;
}
} // namespace

namespace StatManagerDetail
{
// Adds to columns and variables what the report's query has to supply, then drops duplicates from
// both. A null invalid list skips nothing; with colorConditions false, what only the colour rules
// use is left out.
void collectReportColumns(const StatManager& stats, const wxString& section, const Array<wxString>& statList,
                          const Array<wxString>& filters, const Array<StatManager::st_override>& overrides,
                          const Array<StatManager::st_invalid>* invalid, bool colorConditions,
                          Array<wxString>& columns, Array<wxString>& variables)
{
    auto addExpression = [&](const wxString& expression) {
        append(columns, stats.extractColumns(section, expression));
        append(variables, stats.extractVariables(section, expression, &columns));
    };
    for (const wxString& stat : statList)
    {
        // An invalid statistic must not bring its columns into the SQL; buildQuery still gives it
        // a display record.
        if (invalid && isListedInvalid(*invalid, section, stat))
            continue;
        append(columns, stats.getStatColumns(section, stat));
        append(variables, stats.getStatVariables(section, stat));
        if (colorConditions)
            for (const StatManager::st_color& rule : stats.getStatColors(section, stat))
                addExpression(rule.m_condition);
    }
    const int collected = variables.getCount();
    // A variable's expression may read columns that no statistic mentions, so these are gathered
    // as well.
    for (int i = 0; i < collected; ++i)
        if (const StatManager::st_variable* variable = stats.getVariable(section, variables[i]))
        {
            const wxString expression = variable->m_expr;
            append(columns, stats.extractColumns(section, expression));
        }
    for (const wxString& filter : filters)
    {
        // A filter can be the name of a statistic or a bare expression, so it is looked up as
        // both.
        append(columns, stats.getStatColumns(section, filter));
        append(columns, stats.extractColumns(section, filter));
    }
    for (const StatManager::st_override& over : overrides)
        if (over.m_type == "row_color" || over.m_type.StartsWith("stat:format:") ||
            over.m_type.StartsWith("stat:value:"))
        {
            addExpression(over.m_value);
            break;
        }
    removeDuplicateStrings(columns);
    removeDuplicateStrings(variables);
}

// Puts a variable before those that use it: with a = "b + 1" and b = "x", the list {a, b} becomes
// {b, a}. With byToken the name must match a whole token and limit counts scans; without it a
// substring is enough and limit counts swaps.
void orderVariables(const StatManager& stats, const wxString& section, Array<wxString>& variables, bool byToken,
                    int limit)
{
    const int count = variables.getCount();
    std::vector<wxString> expressions(static_cast<size_t>(count));
    // Fetched once and later swapped along with the names, so that both arrays keep the same
    // index.
    for (int i = 0; i < count; ++i)
        expressions[static_cast<size_t>(i)] = stats.getVariableExpr(section, variables[i]);
    // Scans for the report query, swaps for the query text: each stops at its limit, so
    // variables that use each other end in some order instead of forever.
    int done = 0;
    for (bool swapped = true; swapped && done < limit;)
    {
        swapped = false;
        if (byToken)
            ++done;
        // One swap ends the scan, as it may have upset pairs already passed; the next scan starts
        // from the end again.
        for (int candidate = count - 1; candidate >= 1 && !swapped; --candidate)
            for (int earlier = candidate - 1; earlier >= 0; --earlier)
            {
                const wxString& expression = expressions[static_cast<size_t>(earlier)];
                const wxString& name = variables[candidate];
                const bool uses = byToken ? usesVariable(expression, name) : expression.Contains(name);
                if (!uses)
                    continue;
                std::swap(variables[candidate], variables[earlier]);
                std::swap(expressions[static_cast<size_t>(candidate)], expressions[static_cast<size_t>(earlier)]);
                swapped = true;
                if (!byToken)
                    ++done;
                break;
            }
    }
}

// A cached report's text has the form "CACHE|S1|CACHE BEGIN|S2": S1 is returned and S2 goes to
// cacheSql. If the second marker is missing, both come back empty. Text without the prefix is
// returned whole, with cacheSql empty.
wxString reportSql(const StatManager& stats, const wxString& section, const wxString& report,
                   Array<wxString> columns, Array<wxString> filters, Array<StatManager::st_override>& overrides,
                   wxString& cacheSql)
{
    wxString unused;
    const wxString sql = stats.buildQuerySQL(section, columns, filters, stats.getReportGroupBy(section, report),
                                             stats.checkOrderByOverride(section, report),
                                             stats.getReportActivePlayer(section, report), true, false, overrides,
                                             unused, false);
    cacheSql.clear();
    if (!sql.StartsWith("CACHE|"))
        return sql;
    static const wxString kBegin = wxS("|CACHE BEGIN|");
    const int begin = wxFind(sql, kBegin, 0);
    if (begin < 0)
        return wxString();
    cacheSql = sql.Mid(static_cast<size_t>(begin) + kBegin.length());
    // Six is the length of "CACHE|". With S1 two characters long, begin is 8 and Mid(6, 2) returns
    // just S1.
    return sql.Mid(6, static_cast<size_t>(begin) - 6);
}

// An override is taken as written, while the record's own summary is lowercased and loses its
// blanks.
wxString selectSummary(const Array<StatManager::st_override>& overrides, const wxString& name,
                       const wxString& ownSummary)
{
    static const wxString kKey = wxS("column");
    static const wxString kPrefix = wxS("summary=");
    const wxString over = namedSetting(overrides, kKey, name, kPrefix);
    return over.empty() ? compactLower(ownSummary) : over;
}

wxString selectGroupSummary(const Array<StatManager::st_override>& overrides, const wxString& name)
{
    static const wxString kKey = wxS("column");
    static const wxString kPrefix = wxS("groupsummary=");
    return namedSetting(overrides, kKey, name, kPrefix);
}

// Hidden statistics keep their lead: {"_Id", "Player"} becomes {"_Id", "_PlayerInfo", "Player"}.
void insertPlayerInfo(Array<wxString>& statList)
{
    int at = 0;
    while (at < statList.getCount() && statList[at].StartsWith("_"))
        ++at;
    statList.insert("_PlayerInfo", at);
}

wxString commaList(const Array<wxString>& items)
{
    wxString text;
    for (int i = 0; i < items.getCount(); ++i)
        text += (i ? ", " : "") + items[i];
    return text;
}

// Sorting by the third statistic with "desc" and then the first with "asc" gives "2:desc 0:asc ".
// The numbers are places in statList, so it must be the list that is displayed; an entry not found
// in it is dropped.
wxString sortText(const Array<wxString>& statList, const Array<StatManager::st_orderby>& orderBy)
{
    wxString text;
    for (const StatManager::st_orderby& entry : orderBy)
        for (int k = 0; k < statList.getCount(); ++k)
            if (statList[k] == entry.m_stat)
            {
                text += wxString::Format("%d:%s ", k, entry.m_direction);
                break;
            }
    return text;
}

wxString colorFormat(const StatManager& stats, const wxString& section, const wxString& value,
                     const Array<StatManager::st_color>& rules, const wxString& format, bool hud, int flags)
{
    if ((flags & 1) || rules.isEmpty())
        return format;
    wxString colour = wxS("''");
    // Built from the last rule outwards, so the first rule is the outermost if and wins when
    // several hold. Two rules give "if(c1, '{CLR:ff0000}', if(c2, '{CLR:00ff00}', ''))". Rules not
    // switched on for this display, HUD or tracker, are left out.
    for (int k = rules.getCount() - 1; k >= 0; --k)
    {
        const StatManager::st_color& rule = rules[k];
        if (!(hud ? rule.m_hud : rule.m_tracker))
            continue;
        colour = wxS("if(") + stats.expandVariableExpr(section, rule.m_condition) + wxS(", '{CLR:") +
                 wxString::Format(wxS("%02x%02x%02x"), rule.m_color.Red(), rule.m_color.Green(), rule.m_color.Blue()) +
                 wxS("}', ") + colour + wxS(")");
    }
    wxString out = format;
    if (out.StartsWith(wxS("/")))
    {
        // The format "/%.2f" gives 2 decimals and so "format_number(value, 2, false, false)", an
        // expression that can be nested in the call built at the end.
        const int decimals = wxGetAsInt(wxGetBetween(out, wxString(wxS(".")), wxString(wxS("f")), 0, 0), 10, 0);
        out = wxS("format_number(") + value + wxS(", ") +
              wxString::Format(wxS("%d"), decimals) + wxS(", false, false)");
    }
    if (colour == wxS("''"))
        return out;
    // Colours written into the format are cut out, so that the rules alone decide the colour. A
    // pass removes one mark or leaves the loop when no closing brace follows, so the loop ends.
    for (;;)
    {
        const int open = wxFind(out, wxS("{CLR:"), 0);
        if (open < 0)
            break;
        const int close = wxFind(out, wxS("}"), open);
        if (close < 0)
            break;
        out = out.Left(static_cast<size_t>(open)) + out.Mid(static_cast<size_t>(close) + 1);
    }
    return colour + wxS(" + format('{1}', ") + out + wxS(")");
}
} // namespace StatManagerDetail

// Fills info for one report. Its lists are added to without being cleared, so info has to come in
// fresh. The lowest bit of flags makes colorFormat ignore the colour rules.
void StatManager::buildQuery(const wxString& section, const wxString& report, bool hud, query_info& info,
                             int flags) const
{
    info.name = section + "/" + report;
    info.hud = hud;
    Array<wxString> stats = getReportStats(section, report, true, true);
    info.filters = getReportFilters(section, report);

    if (!hud)
    {
        if (section.EndsWith(" Hand") && !stats.isEmpty() && stats[0] != "_HandLaunch")
            stats.insert("_HandLaunch", 0);
        if (section.EndsWith(" Player"))
            for (int k = 0; k < stats.getCount(); ++k)
            {
                // A _PlayerInfo ahead of Player is already in place. The break after the insert is
                // needed too: Player has moved one place on, and the loop would meet it again.
                if (stats[k] == "_PlayerInfo")
                    break;
                if (stats[k] != "Player")
                    continue;
                insertPlayerInfo(stats);
                break;
            }
    }

    Array<st_override> overrides = getReportOverride(section, report);
    bool ignoreColors = false;
    for (const st_override& over : overrides)
        ignoreColors = ignoreColors || over.m_type == "ignore_color_conditions";

    const Array<st_invalid> invalid = getInvalidStats();
    Array<wxString> columns;
    Array<wxString> variables;
    collectReportColumns(*this, section, stats, info.filters, overrides, &invalid, !ignoreColors, columns, variables);
    orderVariables(*this, section, variables, true, 100);

    // The overrides go in by changeable reference, and what the list holds after this call serves
    // the selects, the row colour and the display below.
    info.sql = reportSql(*this, section, report, columns, info.filters, overrides, info.cache_sql);

    for (const wxString& column : columns)
    {
        select_info select;
        select.name = column;
        const st_column* record = getColumn(section, column);
        // A column without a record is still selected, as VALTYPE_OTHER and with no summary unless
        // an override gives one.
        select.type = record ? record->m_valueType : Query::VALTYPE_OTHER;
        select.summary = selectSummary(overrides, column, record ? record->m_summary : wxString());
        select.group_summary = selectGroupSummary(overrides, column);
        info.selects.add(select);
    }
    for (const wxString& name : variables)
    {
        variable_info variable;
        variable.name = name;
        variable.expression = getVariableExpr(section, name);
        variable.summary = selectSummary(overrides, name, getVariableSummary(section, name));
        info.variables.add(variable);
    }

    // Must follow the inserts above, so that the indices fit info.display, which gets one record
    // per entry of stats.
    info.sort_stats = sortText(stats, getReportOrderBy(section, report));
    Array<wxString> ignored;
    info.average_summary = checkAverageSummaryOverride(section, report, ignored);
    if (info.average_summary)
        info.average_summary_ignore = commaList(ignored);
    info.grouping = checkGroupingOverride(section, report);
    for (const st_override& over : overrides)
        if (over.m_type == "row_color")
        {
            info.row_color = expandVariableExpr(section, over.m_value);
            break;
        }
    info.has_summary = getReportSummary(section, report);

    // One look-up per statistic; the generation held keeps its records.
    const SetsPtr sets = snapshot();
    // Stands in for a name without a record, which is then displayed with default fields. Skipping
    // the name would shift the places that sort_stats refers to.
    const st_stat undefined;
    for (const wxString& name : stats)
    {
        const st_stat* found = findStat(*sets, section, name);
        const st_stat& stat = found ? *found : undefined;
        display_info display;
        display.name = name;
        display.align = stat.m_align;
        wxString format = stat.m_format;
        wxString summaryFormat = stat.m_formatSummary;
        wxString valueOverride;
        for (const st_override& over : overrides)
        {
            if (over.m_type == "stat:format:" + name)
            {
                format = over.m_value;
                break;
            }
            if (over.m_type == "stat:value:" + name)
                valueOverride = over.m_value;
        }
        if (!ignoreColors)
        {
            const Array<st_color> rules = getStatColors(section, name);
            if (!format.empty())
                format = colorFormat(*this, section, stat.m_value, rules, format, hud, flags);
            if (!summaryFormat.empty())
                summaryFormat = colorFormat(*this, section, stat.m_value, rules, summaryFormat, hud, flags);
        }
        // An invalid statistic loses both formats and shows a fixed message as its value, unless a
        // stat:value override supplies one.
        const bool bad = isListedInvalid(invalid, section, name);
        display.format = bad ? wxString() : format;
        display.summary_format = bad ? wxString() : summaryFormat;
        const wxString title = checkStatHeaderTitleOverride(section, report, name);
        display.title = title.empty() ? stat.m_title : title;
        display.detail = stat.m_description;
        display.width = stat.m_width;
        display.show_when_applicable = stat.m_showWhenApplicable;
        display.value = !valueOverride.empty() ? valueOverride
                        : bad                  ? wxString("format('{CLR:990000}Bad Stat Value')")
                                               : stat.m_value;
        info.display.add(display);
    }
}
