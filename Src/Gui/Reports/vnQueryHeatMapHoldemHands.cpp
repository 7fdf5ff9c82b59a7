/*
 * Shows one statistic per starting hand on a grid of 13 by 13 cells. createQuery registers a
 * two-column report, hand label and statistic, from what setStat stored. A population then goes
 * through prePopulate, populate and postPopulate: the middle step reads the rows into m_handLabels
 * and m_handValues without painting, and the last one matches those labels to the grid's own and
 * paints the values. m_completed links the steps, so a cancelled or failed run paints no values.
 * populate also keeps the numerator expression that getStatHandFilter turns into a condition.
 */
#include "Gui/Reports/vnQueryHeatMapHoldemHands.h"

#include <cmath>

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Database/Query/Query.h"
#include "Database/Query/QueryManager.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/Charts/vnHeatMap.h"
#include "Gui/Reports/vnQueryGraphBase.h"

namespace
{
const char kRanks[] = "AKQJT98765432";
// One more than the 169 cells, so one row per hand fits with an entry to spare; populate stops at
// a 171st row.
constexpr int kMaxRows = 170;
}

vnQueryHeatMapHoldemHands::vnQueryHeatMapHoldemHands(wxWindow* parent, int id, const wxString& name,
                                                     const wxString& section)
    : vnQueryCtrlBase(parent, id, name)
    , m_section(section)
{
    m_heatMap = new vnHeatMap(this, -1, 13, 13);
    setMainControl(m_heatMap);
    // These labels are also the keys by which postPopulate finds a cell's row, so they must be
    // spelled as the "Hole Cards" column formats its hands.
    for (int row = 0; row < 13; ++row)
        for (int col = 0; col < 13; ++col)
            m_heatMap->setLabel(row, col, cellLabel(row, col));
    addGlobalFilter(section);
}

vnQueryHeatMapHoldemHands::~vnQueryHeatMapHoldemHands()
{
    beingDestroyed();
}

wxString vnQueryHeatMapHoldemHands::cellLabel(int row, int col)
{
    if (row < 0 || row > 12 || col < 0 || col > 12)
        return wxString();
    if (row == col)
        return wxString::Format("%c%c", kRanks[row], kRanks[row]);
    // A lower index is a higher rank, so the higher card comes first in both halves: (2, 4) gives
    // "QTs" and its mirror cell (4, 2) gives "QTo".
    if (col > row)
        return wxString::Format("%c%cs", kRanks[row], kRanks[col]);
    return wxString::Format("%c%co", kRanks[col], kRanks[row]);
}

wxString vnQueryHeatMapHoldemHands::cellText(double value)
{
    return wxString::Format(value >= 10 ? "%.1f" : "%.2f", value);
}

// Rewrites the first count entries in place: 12 and 36 with a total of 48 become "25.00" and
// "75.00".
void vnQueryHeatMapHoldemHands::rangeShares(Array<wxString>& values, int count, int total)
{
    const double factor = 1.0 / total;
    for (int i = 0; i < count && i < values.getCount(); ++i)
    {
        const double share = wxGetAsInt(values[i], 10, 0) * 100.0 * factor;
        // A total of 0 makes the factor infinite, and a count of 0 times infinity is NaN; it is
        // spelled out here because printf-style output of NaN differs between platforms.
        values[i] = std::isnan(share) ? wxString("nan") : wxString::Format("%.2f", share);
    }
}

// A new statistic takes effect with the next createQuery, a new mode with the next populate, which
// reads the flag itself.
void vnQueryHeatMapHoldemHands::setStat(const wxString& statName, bool rangeMode)
{
    m_statName = statName;
    m_rangeMode = rangeMode;
}

wxString vnQueryHeatMapHoldemHands::getDefinitionName() const
{
    return vnQueryGraphBase::temporaryName("vnQueryHeatMapHoldemHands", this);
}

void vnQueryHeatMapHoldemHands::createQuery()
{
    const wxString name = getDefinitionName();
    const wxString section = getStatsSection();
    // The order is fixed: populate takes the hand label from column 0 and the statistic from
    // column 1.
    Array<wxString> stats;
    stats.add("Hole Cards");
    stats.add(m_statName);
    Array<wxString> filters;
    filters.add(m_section.Contains("Tournament") ? wxString("tourney_hand_player_statistics.id_gametype=1")
                                                 : wxString("id_gametype=1"));
    StatManager* manager = StatManager::inst();
    // A statistic the catalogue lacks would leave the query without its value column.
    for (const wxString& stat : stats)
        if (!manager->getStat(section, stat))
            logMessage("vnQueryHeatMapHoldemHands::createQuery", "Stat missing: [" + section + "] " + stat);
    // A repeated call can meet its own earlier definition under this name, so that is removed
    // before the new one is added, and the query of that name is cleared before setQuery asks for
    // it.
    manager->remReport(section, name);
    manager->addReport(section, name, wxString(), stats, filters, true, Array<StatManager::st_orderby>(),
                       Array<StatManager::st_override>(), false, wxString(), false, true, 0, 0);
    const wxString queryName = section + "/" + name;
    QueryManager::inst()->clearQuery(queryName);
    wxString error;
    setQuery(queryName, error, false);
}

// Strips the aggregate functions from the numerator so that it can be tested on a single hand: an
// expression that expands to "sum(a)" becomes "((a)) >= 1".
wxString vnQueryHeatMapHoldemHands::getStatHandFilter()
{
    wxString expression = StatManager::inst()->expandColumnExpr(getStatsSection(), m_numeratorExpr, false, true);
    expression = wxReplace(expression, "sum(", "(");
    expression = wxReplace(expression, "count(", "(");
    expression = wxReplace(expression, "avg(", "(");
    return "(" + expression + ") >= 1";
}

void vnQueryHeatMapHoldemHands::resetControl(bool)
{
    m_heatMap->clear();
}

void vnQueryHeatMapHoldemHands::setEmptyText(wxString text)
{
    m_heatMap->setEmptyText(text);
}

wxString vnQueryHeatMapHoldemHands::getEmptyText()
{
    return m_heatMap->getEmptyText();
}

void vnQueryHeatMapHoldemHands::prePopulate()
{
    m_heatMap->clear();
    m_handValues = Array<wxString>();
    m_completed = false;
}

void vnQueryHeatMapHoldemHands::populate(Array<SmartPointer<Query>> queries)
{
    // Without its value column (a statistic the catalogue lacks) the rows say nothing.
    if (queries.isEmpty() || !queries[0] || !queries[0]->getResultSet() || queries[0]->getDisplayColCount() < 2 ||
        queries[0]->getDisplayColValue(1).empty())
    {
        // The heat map repaints when its text changes: that happens on the GUI thread.
        (new vnQueryEmptyTextError(this, "Query does not have a result set."))->ready();
        return;
    }
    Query& query = *queries[0];
    Array<wxString> labels;
    Array<wxString> values;
    for (int i = 0; i < kMaxRows; ++i)
    {
        labels.add(wxString());
        values.add(wxString());
    }
    int total = 0;
    int count = 0;
    bool cancelled = false;
    while (query.next())
    {
        if (shouldCancelPopulate())
        {
            // The loop is left rather than the method, so the numerator expression below is still
            // refreshed; the partial rows are dropped afterwards.
            query.reset();
            cancelled = true;
            break;
        }
        if (count == kMaxRows)
        {
            logMessage("vnQueryHeatMapHoldemHands::populate", "Index out of bounds.  Too many results in resultset.");
            break;
        }
        const wxString label = query.getFormatted(0, -1);
        wxString stat = query.getFormatted(1, -1);
        // Drops a leading "{...}" part, so that the number alone is compared and stored.
        if (stat.StartsWith("{"))
            stat = stat.AfterFirst('}');
        wxString value;
        if (m_rangeMode)
        {
            // The details read as numerator/denominator, so "12/40" yields 12; without a slash the
            // value stays empty.
            const wxString details = query.getPercentDetails(1);
            if (details.Contains("/"))
                value = details.BeforeFirst('/');
            total += wxGetAsInt(value, 10, 0);
        }
        else if (stat != "0.00")
            value = stat;
        labels[count] = label;
        values[count] = value;
        ++count;
    }
    // The shares need the sum over all rows, so they can be worked out only after the loop.
    if (m_rangeMode && count > 0)
        rangeShares(values, count, total);
    m_numeratorExpr.clear();
    wxString denominator;
    query.getPercentExpressions(1, m_numeratorExpr, denominator);
    if (cancelled)
        return;
    m_handLabels = labels;
    m_handValues = values;
    m_completed = true;
}

void vnQueryHeatMapHoldemHands::postPopulate()
{
    if (!m_completed)
        return;
    Freeze();
    if (m_handValues.getCount() > 0)
    {
        for (int row = 0; row < 13; ++row)
            for (int col = 0; col < 13; ++col)
            {
                const wxString label = m_heatMap->getLabel(row, col);
                // The first row with the cell's label wins. Entries past the last row read have
                // empty labels and match no cell.
                for (int i = 0; i < m_handLabels.getCount(); ++i)
                {
                    if (m_handLabels[i] != label)
                        continue;
                    const double value = wxGetAsDouble(m_handValues[i], 0);
                    m_heatMap->setValue(row, col, value, cellText(value));
                    break;
                }
            }
    }
    // Announces the selected cell again, so that listeners to clicks can follow the new values
    // without a click by the user.
    int row = 0, col = 0;
    m_heatMap->getSelectedCell(&row, &col);
    m_heatMap->sigCellClicked.emit(row, col);
    m_heatMap->Refresh();
    Thaw();
}

vnQueryEmptyTextError::vnQueryEmptyTextError(vnQueryCtrlBase* control, const wxString& message)
    : m_control(control)
    , m_message(message)
{
}

void vnQueryEmptyTextError::execute()
{
    // The control may have been destroyed between the request on the population thread and this
    // call.
    if (vnQueryCtrlBase::isAlive(m_control))
        m_control->setEmptyTextError(m_message);
}
