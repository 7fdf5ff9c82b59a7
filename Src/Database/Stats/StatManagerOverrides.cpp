/*
 * Answers questions about one report's override records, each a type paired with a text value. The
 * StatManager methods fetch the report's list through getReportOverride and walk it in order, so
 * the first record that gives an answer wins. Settings tied to one column or statistic have the
 * form "name:piece;piece" and are read by namedSetting; ordering, averaging and grouping records
 * use their whole value. An empty string, or false for averaging, means that no override was
 * found.
 */
#include "Core/StringFunctions.h"
#include "Database/Stats/StatManagerInternal.h"

namespace StatManagerDetail
{
// With key "column", name "VPIP" and prefix "summary=", the value
// "VPIP:groupsummary=avg;summary=sum" gives "sum": the first piece is passed over because the
// prefix must start it. A matching record without such a piece does not end the search.
wxString namedSetting(const Array<StatManager::st_override>& overrides, const wxString& key, const wxString& name,
                      const wxString& prefix)
{
    const wxString head = name + ":";
    for (const StatManager::st_override& over : overrides)
    {
        if (over.m_type != key || !over.m_value.StartsWith(head))
            continue;
        // After the name and its colon, not the first colon: positional statistics carry
        // colons in their names.
        for (const wxString& piece : wxTokenize(over.m_value.Mid(head.length()), ";", false))
            if (piece.StartsWith(prefix))
                return piece.Mid(prefix.length());
    }
    return wxString();
}
} // namespace StatManagerDetail

using StatManagerDetail::namedSetting;

wxString StatManager::checkOrderByOverride(const wxString& section, const wxString& report) const
{
    for (const st_override& over : getReportOverride(section, report))
    {
        if (!over.m_type.StartsWith("orderby"))
            continue;
        // The value "a=desc;b" becomes "a desc, b asc"; a term without a marker sorts ascending.
        const bool expand = over.m_type != "orderby_unexpanded";
        wxString text;
        for (wxString term : wxTokenize(over.m_value, ";", false))
        {
            // The markers are matched with case: "=DESC" is part of the term and sorts
            // ascending, as stored reports have always been read.
            const char* direction = " asc, ";
            if (term.EndsWith("=desc"))
            {
                term.RemoveLast(5);
                direction = " desc, ";
            }
            else if (term.EndsWith("=asc"))
                term.RemoveLast(4);
            text += (expand ? expandColumnExpr(section, term, false, true) : term) + direction;
        }
        // Both direction texts end in a comma and a blank, which the last term must not keep. A
        // record without terms yields no text, and the search moves on.
        if (!text.empty())
            return text.RemoveLast(2);
    }
    return wxString();
}

wxString StatManager::checkColumnSummaryOverride(const wxString& section, const wxString& report,
                                                 const wxString& column) const
{
    return namedSetting(getReportOverride(section, report), "column", column, "summary=");
}

wxString StatManager::checkColumnGroupSummaryOverride(const wxString& section, const wxString& report,
                                                      const wxString& column) const
{
    return namedSetting(getReportOverride(section, report), "column", column, "groupsummary=");
}

wxString StatManager::checkStatHeaderTitleOverride(const wxString& section, const wxString& report,
                                                   const wxString& stat) const
{
    return namedSetting(getReportOverride(section, report), "stat", stat, "title=");
}

// The list is replaced only when the result is true; otherwise it stays as the caller passed it.
bool StatManager::checkAverageSummaryOverride(const wxString& section, const wxString& report,
                                              Array<wxString>& list) const
{
    for (const st_override& over : getReportOverride(section, report))
        if (over.m_type == "averagesummary")
        {
            list = wxTokenize(over.m_value, ",", false);
            return true;
        }
    return false;
}

wxString StatManager::checkGroupingOverride(const wxString& section, const wxString& report) const
{
    for (const st_override& over : getReportOverride(section, report))
        if (over.m_type == "grouping")
            return over.m_value;
    return wxString();
}
