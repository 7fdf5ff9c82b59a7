/*
 * Writes a report as a query document, put together as plain text. buildQueryXml gathers the
 * report's statistics, filters and overrides, derives the columns, variables and SQL from them,
 * and then writes an sql part followed by a display part. The helpers above it escape attribute
 * values, wrap SQL in CDATA and translate types and alignments into words.
 */
#include "Core/StringFunctions.h"
#include "Database/Stats/StatManagerInternal.h"

using namespace StatManagerDetail;

namespace
{
// Definitions come from other users' exchange files: a quote or markup character in a
// title or an expression must stay text of its attribute, and line ends must survive
// the reader's attribute normalisation.
wxString attribute(const wxString& text)
{
    wxString out;
    out.reserve(text.length());
    // One pass over the characters, so the ampersands of the entities written here are not escaped
    // a second time.
    for (const wxUniChar c : text)
    {
        switch (static_cast<wxChar>(c))
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\n':
            out += "&#10;";
            break;
        case '\r':
            out += "&#13;";
            break;
        case '\t':
            out += "&#9;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Only the value is escaped. The attribute name goes out as given, so it must be a plain literal,
// as it is in the calls below.
wxString quoted(const char* name, const wxString& value)
{
    return wxString(name) + "=\"" + attribute(value) + "\"";
}

// A "]]>" inside the statement would end its section early: it is split over two.
wxString cdata(const wxString& text)
{
    // For "a]]>b" the first section ends after "a]]" and the next begins with ">b", which a reader
    // joins to the original text. The line ends and tabs around the statement become part of the
    // content.
    return "<![CDATA[\n\t\t\t\t" + wxReplace(text, "]]>", "]]]]><![CDATA[>") + "\n\t\t\t]]>";
}

// A column without a definition is written as a string. A value type with no case here gives an
// empty word.
wxString typeWord(const StatManager::st_column* column)
{
    if (!column)
        return "string";
    switch (column->m_valueType)
    {
    case Query::VALTYPE_OTHER:
    case Query::VALTYPE_STRING:
        return "string";
    case Query::VALTYPE_INT:
        return "int";
    case Query::VALTYPE_BIGINT:
        return "bigint";
    case Query::VALTYPE_FLOAT:
        return "float";
    case Query::VALTYPE_BOOL:
        return "bool";
    case Query::VALTYPE_DATE:
        return "date";
    }
    return wxString();
}

// The alignment flags the statistic editor stores, in the words query files use.
wxString alignWord(int align)
{
    // The whole number is compared, not single bits, so any other value, including 0, comes out as
    // left.
    if (align == 2304)
        return "center";
    if (align == 512)
        return "right";
    return "left";
}
} // namespace

wxString StatManager::buildQueryXml(const wxString& section, const wxString& report, bool hud, int flags) const
{
    Array<wxString> stats = getReportStats(section, report, true, false);
    for (int k = 0; k < stats.getCount(); ++k)
    {
        // Whichever of "Hand #" and "Player" comes first in the list decides, and the other is
        // then ignored. Both branches leave the loop at once, because the list has just changed
        // under the index.
        if (stats[k] == "Hand #")
        {
            stats.insert("_HandLaunch", 0);
            break;
        }
        if (stats[k] == "Player")
        {
            insertPlayerInfo(stats);
            break;
        }
    }

    Array<st_override> overrides = getReportOverride(section, report);
    const Array<wxString> filters = getReportFilters(section, report);
    Array<wxString> columns;
    Array<wxString> variables;
    // Fills columns and variables from the statistics, filters and overrides, so it has to run
    // before the variables are ordered and the SQL is built.
    collectReportColumns(*this, section, stats, filters, overrides, nullptr, true, columns, variables);
    orderVariables(*this, section, variables, false, 25);
    wxString cacheSql;
    const wxString sql = reportSql(*this, section, report, columns, filters, overrides, cacheSql);

    wxString xml = "<query " + quoted("id", section + "/" + report) + ">\n\t<sql>\n\t\t<raw>\n\t\t\t" + cdata(sql) +
                   "\n\t\t</raw>\n\n";
    // reportSql hands back the cache statement through cacheSql; when that stays empty the
    // document has no cache element.
    if (!cacheSql.empty())
        xml += "\t\t<cache>\n\t\t\t" + cdata(cacheSql) + "\n\t\t</cache>\n\n";
    for (const wxString& column : columns)
    {
        // May be null: the column is still written, with type "string" and an empty default
        // summary.
        const st_column* record = getColumn(section, column);
        xml += "\t\t<select " + quoted("type", typeWord(record)) + " " + quoted("name", column) + " " +
               quoted("summary", selectSummary(overrides, column, record ? record->m_summary : wxString()));
        const wxString groupSummary = selectGroupSummary(overrides, column);
        if (!groupSummary.empty())
            xml += " " + quoted("groupsummary", groupSummary) + " ";
        xml += "/>\n";
    }
    xml += "\n";
    for (const wxString& name : variables)
        xml += "\t\t<variable " + quoted("type", wxString()) + " " + quoted("name", name) + " " +
               quoted("value", getVariableExpr(section, name)) + " " +
               quoted("summary", selectSummary(overrides, name, getVariableSummary(section, name))) + "/>\n";
    xml += "\n";
    const wxString grouping = checkGroupingOverride(section, report);
    if (!grouping.empty())
        xml += "\t\t<grouping " + quoted("value", grouping) + "/>\n";

    xml += "\t</sql>\n\n\t<display " + quoted("hassummary", getReportSummary(section, report) ? "true" : "false");
    const wxString sort = sortText(stats, getReportOrderBy(section, report));
    if (!sort.empty())
        xml += " " + quoted("sortstats", sort) + " ";
    Array<wxString> ignored;
    if (checkAverageSummaryOverride(section, report, ignored))
    {
        xml += " " + quoted("averagesummary", "true") + " ";
        if (!ignored.isEmpty())
            xml += " " + quoted("averagesummaryignore", commaList(ignored)) + " ";
    }
    // Only the first row_color override is used, with its variables expanded.
    for (const st_override& over : overrides)
        if (over.m_type == "row_color")
        {
            xml += " " + quoted("rowcolor", expandVariableExpr(section, over.m_value));
            break;
        }
    xml += " " + quoted("hud", hud ? "true" : "false") + ">\n";

    // One look-up per statistic; the generation held keeps its records.
    const SetsPtr sets = snapshot();
    // Stands in for a statistic that has no definition, so that each name in the list still gets
    // its column element, filled with default values.
    const st_stat undefined;
    for (const wxString& name : stats)
    {
        const st_stat* found = findStat(*sets, section, name);
        const st_stat& stat = found ? *found : undefined;
        wxString format = stat.m_format;
        wxString summaryFormat = stat.m_formatSummary;
        // The first override whose type is exactly "stat:format:" plus the name replaces the
        // display format. The summary format is not affected. This comes before the colour rules,
        // so they apply to the replaced format.
        for (const st_override& over : overrides)
            if (over.m_type == "stat:format:" + name)
            {
                format = over.m_value;
                break;
            }
        const Array<st_color> rules = getStatColors(section, name);
        // An empty format stays empty, and no colour rules are worked into it.
        if (!format.empty())
            format = colorFormat(*this, section, stat.m_value, rules, format, hud, flags);
        if (!summaryFormat.empty())
            summaryFormat = colorFormat(*this, section, stat.m_value, rules, summaryFormat, hud, flags);
        // An empty answer means there is no override, and the statistic's own title is used.
        const wxString title = checkStatHeaderTitleOverride(section, report, name);
        // The reader takes apostrophes for the display format's quotes, as query files
        // have always been written.
        xml += "\t\t<column " + quoted("title", title.empty() ? stat.m_title : title) + "\n\t\t\t\t" +
               quoted("detail", stat.m_description) + "\n\t\t\t\t" +
               quoted("width", wxString::Format("%d", stat.m_width)) + "\n\t\t\t\t" +
               quoted("value", stat.m_value) + "\n\t\t\t\t" + quoted("format", wxReplace(format, "\"", "'")) +
               "\n\t\t\t\t" + quoted("summaryformat", summaryFormat) + "\n\t\t\t\t" +
               quoted("align", alignWord(stat.m_align)) + "\n\t\t\t\t" +
               quoted("showwhenapplicable", stat.m_showWhenApplicable ? "true" : "false") + "\n\t\t\t\t/>\n\n";
    }
    xml += "\t</display>\n</query>";
    return xml;
}
