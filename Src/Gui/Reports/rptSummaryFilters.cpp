/*
 * Turns the highlighted rows of a summary grid into the filter text of its detail pages. forRows
 * picks a builder by the spec's kind; each builder reads the rows through SummaryRows and gives
 * the empty text when none is highlighted. GridSummaryRows supplies the rows by forwarding to a
 * report grid. drillDown is a separate path: it works from one first-level row's value alone and
 * needs no grid.
 */
#include "Gui/Reports/rptSummaryFilters.h"

#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Reports/rptReportBase.h"

Array<int> GridSummaryRows::activeRows()
{
    return m_grid->getActiveRows();
}

int GridSummaryRows::activeRow()
{
    return m_grid->getActiveRow();
}

wxString GridSummaryRows::sortValue(int row, int column)
{
    return m_grid->getSortDataIndex(row, column);
}

wxString GridSummaryRows::displayText(int row, int column)
{
    return m_grid->getDataIndex(row, column);
}

int GridSummaryRows::columnCount()
{
    return m_grid->getColumnCount();
}

wxString GridSummaryRows::columnName(int column)
{
    return m_grid->getColumnName(column);
}

namespace SummaryFilters
{
// Each value goes in with a leading comma and Mid(1) drops the first one: values 4 and 7 between
// "@(id_limit in (" and "))" give "@(id_limit in (4,7))".
wxString idList(SummaryRows& rows, const wxString& prefix, const wxString& suffix)
{
    const Array<int> active = rows.activeRows();
    wxString list;
    for (int i = 0; i < active.getCount(); ++i)
        list += "," + rows.sortValue(active[i], 0);
    if (list.empty())
        return wxString();
    return prefix + list.Mid(1) + suffix;
}

wxString sessionTerms(SummaryRows& rows)
{
    const Array<int> active = rows.activeRows();
    if (active.isEmpty())
        return wxString();
    wxString text = "@(";
    for (int i = 0; i < active.getCount(); ++i)
    {
        if (i > 0)
            text += " OR ";
        text += "(id_session IN (" + rows.sortValue(active[i], 0) + "))";
    }
    return text + ")";
}

wxString dayTerms(SummaryRows& rows, const wxString& column)
{
    const Array<int> active = rows.activeRows();
    wxString terms;
    for (int i = 0; i < active.getCount(); ++i)
    {
        const wxString value = rows.sortValue(active[i], 0);
        const int blank = value.Find(' ');
        const wxString day = blank == wxNOT_FOUND ? wxString() : value.Left(blank);
        // Both bounds are inclusive, to the whole second. A value "2024-03-05 00:00:00" gives the
        // day "2024-03-05", so the term runs from '2024-03-05 00:00:00' to '2024-03-05 23:59:59'.
        terms += "OR (" + column + " >= '" + day + " 00:00:00' AND " + column + " <= '" + day + " 23:59:59')";
    }
    if (terms.empty())
        return wxString();
    // Each term starts with "OR ", three characters, so Mid(3) removes it from the first term and
    // leaves the others joined.
    return "@(" + terms.Mid(3) + ")";
}

// The expression gets its own parentheses so that its operators cannot bind to the "in" behind it.
wxString facingPreflop(SummaryRows& rows, const wxString& expression)
{
    return idList(rows, "@((" + expression + ") in (", "))");
}

namespace
{
// The first column named exactly "Game", or -1.
int gameColumn(SummaryRows& rows)
{
    const int count = rows.columnCount();
    for (int column = 0; column < count; ++column)
        if (rows.columnName(column) == "Game")
            return column;
    return -1;
}

// Starts with " AND" because callers append it inside a row's term. For column -1 it adds nothing,
// so the term then holds for every game type.
wxString gameClause(SummaryRows& rows, int column, int row)
{
    if (column < 0)
        return wxString();
    return " AND id_gametype = " + rows.sortValue(row, column);
}

// An amount as the buy-in filter compares it: as it stands when it starts with a digit
// or a sign (or is empty), otherwise read as money and written in dollars.
wxString buyinAmount(wxString text, const ToDollarsFn& toDollars)
{
    text.Replace(",", "");
    // Must come before text[0], which needs at least one character.
    if (text.empty())
        return text;
    const wxUniChar first = text[0];
    if ((first >= '0' && first <= '9') || first == '-' || first == '+')
        return text;
    return wxString::Format("%.2f", toDollars(text));
}
} // namespace

wxString tourneyDescription(SummaryRows& rows)
{
    const int game = gameColumn(rows);
    const Array<int> active = rows.activeRows();
    wxString terms;
    for (int i = 0; i < active.getCount(); ++i)
    {
        if (i > 0)
            terms += " OR ";
        terms += wxString::Format("(id_table_type = %s %s)", rows.sortValue(active[i], 0),
                                  gameClause(rows, game, active[i]));
    }
    if (terms.empty())
        return wxString();
    return "@(" + terms + ")";
}

wxString tourneyBuyin(SummaryRows& rows, const ToDollarsFn& toDollars)
{
    const int game = gameColumn(rows);
    const Array<int> active = rows.activeRows();
    wxString text;
    for (int i = 0; i < active.getCount(); ++i)
    {
        const wxString shown = rows.displayText(active[i], 0);
        wxString buyin;
        wxString fee;
        const int plus = shown.Find('+');
        if (plus != wxNOT_FOUND)
        {
            buyin = shown.Left(plus);
            fee = shown.Mid(plus + 1);
            // A second "+" means a three-part buy-in: "$5+$5+$1" gives the buy-in "$5" and the fee
            // "$1", and the middle part is left out.
            const int next = fee.Find('+');
            if (next != wxNOT_FOUND)
                fee = fee.Mid(next + 1);
        }
        text += i == 0 ? "@" : " OR ";
        text += "(tourney_summary.amt_buyin=" + buyinAmount(buyin, toDollars) +
                " AND tourney_summary.amt_fee=" + buyinAmount(fee, toDollars) + gameClause(rows, game, active[i]) +
                ")";
    }
    return text;
}

// secondLevel matters only to the two month kinds, whose first-level rows go in as an id list and
// whose second-level rows are read as days.
wxString forRows(const Spec& spec, SummaryRows& rows, bool secondLevel, const ColumnExprFn& columnExpr,
                 const ToDollarsFn& toDollars)
{
    switch (spec.kind)
    {
    case Kind::IdList:
        return idList(rows, spec.prefix, spec.suffix);
    case Kind::SessionTerms:
        return sessionTerms(rows);
    case Kind::MonthThenDayAdjusted:
        return secondLevel ? dayTerms(rows, "date_played_adjusted") : idList(rows, spec.prefix, spec.suffix);
    case Kind::MonthThenDayPlayed:
        return secondLevel ? dayTerms(rows, "date_played") : idList(rows, spec.prefix, spec.suffix);
    case Kind::FacingPreflop: {
        // Leaves before the column expression is looked up; without rows the result would be empty
        // anyway.
        if (rows.activeRows().isEmpty())
            return wxString();
        const wxString section = wxString(spec.section) + " Player";
        const wxString expression = columnExpr ? columnExpr(section, "val_p_action_facing")
                                               : StatManager::inst()->getColumnExpr(section, "val_p_action_facing");
        return facingPreflop(rows, expression);
    }
    case Kind::TourneyDescription:
        return tourneyDescription(rows);
    case Kind::TourneyBuyin:
        // An empty std::function tests as false, so convertCurrencyToDollars steps in when the
        // caller passes none.
        return tourneyBuyin(rows, toDollars ? toDollars : ToDollarsFn(convertCurrencyToDollars));
    }
    return wxString();
}

wxString drillDown(Drill drill, const wxString& value)
{
    switch (drill)
    {
    case Drill::None:
        return wxString();
    case Drill::Session:
        return "@id_session in (" + value + ")";
    case Drill::Month:
        return rptReportBase::buildDateFilterMonth(value, "date_played_adjusted") + "|" +
               rptReportBase::buildDateFilterMonth(value, "date_session_played_adjusted");
    }
    return wxString();
}
} // namespace SummaryFilters
