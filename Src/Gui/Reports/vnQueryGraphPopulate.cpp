/*
 * Fills a graph's point store from the rows of its queries and hands the store to the graph
 * control. prePopulate clears the old state, populate builds a new store in `data`, and
 * postPopulate applies the axes and shows the store, so they have to run in that order. populate
 * copies plain result columns directly and falls back to populateFull when values need the query's
 * own evaluation, labels or ratio details. Both paths number the series axis by axis, which must
 * match the order of the query's display columns after the leading ones. The first query gives the
 * points and an optional second one the info entries. Both row loops poll shouldCancelPopulate and
 * can stop early with a partly filled store.
 */
#include "Gui/Reports/vnQueryGraph.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Core/GuiThreadExecutor.h"
#include "Core/Log.h"
#include "Database/Connection.h"
#include "Database/Query/Query.h"

namespace
{
const char* const kComponent = "vnQueryGraph";
const char* const kNoResultSet = "Query does not have a result set.";

// An error text of a population thread, set on the GUI thread.
class vnQueryGraphError : public GuiThreadExecutor
{
public:
    // Keeps a bare pointer to the control, which may be destroyed before execute runs; execute
    // therefore asks isAlive before it touches the pointer.
    vnQueryGraphError(vnQueryCtrlBase* control, const wxString& text)
        : m_control(control)
        , m_text(text)
    {
    }
    void execute() override
    {
        if (vnQueryCtrlBase::isAlive(m_control))
            m_control->setEmptyTextError(m_text);
    }

private:
    vnQueryCtrlBase* m_control;
    wxString m_text;
};

// Can be called from either kind of thread: on the main thread the text is set at once, elsewhere
// it travels in a heap-allocated executor that is handed over by ready() and not deleted here.
void showError(vnQueryCtrlBase* control, const wxString& text)
{
    if (wxThread::IsMain())
        control->setEmptyTextError(text);
    else
        (new vnQueryGraphError(control, text))->ready();
}

// "1,234"
wxString pointLabel(int number)
{
    wxString digits = wxString::Format("%d", number);
    wxString out;
    const int n = static_cast<int>(digits.length());
    for (int i = 0; i < n; ++i)
    {
        // Counts the digits still to come, so 1234 gets its comma before index 1, where 4 - 1 = 3
        // remain. The test i > 0 keeps 123 from becoming ",123". Callers pass row numbers from 1,
        // so no sign has to be handled.
        if (i > 0 && (n - i) % 3 == 0)
            out += ",";
        out += digits[i];
    }
    return out;
}
} // namespace

void vnQueryGraph::prePopulate()
{
    graph->clear();
    graph->setPopulating(true);
    // Dropping the store here means that a population which fails before making a new one leaves
    // `data` empty, and postPopulate then draws nothing.
    data.release();
    loadConfig();
}

void vnQueryGraph::postPopulate()
{
    Freeze();
    // Ends the state that prePopulate began, and does so without data too; otherwise a failed load
    // would leave the control marked as populating.
    graph->setPopulating(false);
    if (data && showData)
    {
        for (int a = 0; a < yAxes.getCount(); ++a)
        {
            const yaxis_info& axis = yAxes[a];
            graph->setYAxis(axis.title, axisFormatName(axis.format), axis.min, axis.max, a, axis.visible);
        }
        if (getQueries().getCount() < 2)
            graph->showInfo(false);
        // The first axis decides for the whole graph: if it is hidden, the control does not get
        // the store at all.
        if (!yAxes.isEmpty() && yAxes[0].visible)
            graph->setGraphData(data);
    }
    Thaw();
}

// ---- Shared set-up ---------------------------------------------------------------------

namespace
{
// Maps a flat series number back to its axis in yAxes and to the statistic's position within that
// axis, which also indexes the per-statistic arrays such as averageWindow and fromStart.
struct SeriesRef
{
    int axis = 0;
    int pos = 0;
};
} // namespace

// The series of a population: one per statistic, axis by axis, at most `columns`.
static std::vector<SeriesRef> seriesOf(const Array<vnQueryGraph::yaxis_info>& axes, int columns)
{
    // The position in this list is the series number, and series k belongs to display column k +
    // lead. With axes of 2 and 3 statistics and 4 columns the result is (0,0), (0,1), (1,0),
    // (1,1); the fifth statistic is cut off, so no series refers to a column the query lacks.
    std::vector<SeriesRef> out;
    for (int a = 0; a < axes.getCount(); ++a)
        for (int s = 0; s < axes[a].stats.getCount(); ++s)
            if (static_cast<int>(out.size()) < columns)
                out.push_back({a, s});
    return out;
}

// The display columns that a report query puts before the graph's statistics (the hidden
// hand key of a hand section): those before the column of the first statistic.
static int leadingColumns(Query& query, const Array<vnQueryGraph::yaxis_info>& axes)
{
    // Only the first axis that has statistics is examined. If its first statistic is not among the
    // display columns, the offset is 0, as if nothing preceded the series.
    for (const vnQueryGraph::yaxis_info& axis : axes)
        if (!axis.stats.isEmpty())
        {
            for (int c = 0; c < query.getDisplayColCount(); ++c)
                if (query.getDisplayColStatName(c) == axis.stats[0])
                    return c;
            return 0;
        }
    return 0;
}

// Prepares every series before any row is read: format, empty values, axis, colour, title and key.
// `lead` shifts the series number to the display column that supplies title and statistic name.
static void setUpSeries(vnGraphCtrlData& store, Query& query, const Array<vnQueryGraph::yaxis_info>& axes,
                        const std::vector<SeriesRef>& series, bool labels, bool fullPath,
                        vnGraphCtrlData::fmt_e (*formatOf)(int), int lead)
{
    int visible = 0;
    for (const vnQueryGraph::yaxis_info& axis : axes)
        visible += axis.visible ? 1 : 0;
    for (size_t k = 0; k < series.size(); ++k)
    {
        const vnQueryGraph::yaxis_info& axis = axes[series[k].axis];
        const int s = series[k].pos;
        const int index = static_cast<int>(k);
        // The axis title is left out when exactly one axis is visible, since it would then
        // distinguish nothing.
        const wxString suffix = visible == 1 ? wxString() : " (" + axis.title + ")";
        const vnGraphCtrlData::fmt_e format = formatOf(axis.format);
        store.setDataPointFormat(index, format, labels);
        // Points that no row reaches (a stopped population, a missing value) stay empty.
        if (vnGraphCtrlData::point_array* p = store.getSeries(index))
        {
            // Doubles have a marker for a missing point, but integers do not and start at 0.
            // Series of other formats are left as the store made them.
            if (format == vnGraphCtrlData::FMT_DOUBLE)
                for (int i = 0; i < p->count; ++i)
                    static_cast<double*>(p->values)[i] = vnQueryGraph::kNoValue;
            else if (format == vnGraphCtrlData::FMT_INT)
                for (int i = 0; i < p->count; ++i)
                    static_cast<int32_t*>(p->values)[i] = 0;
            p->yAxis = series[k].axis;
            p->visible = axis.visible;
        }
        wxColour colour = s < axis.colours.getCount() ? axis.colours[s] : wxColour();
        int width = s < axis.thickness.getCount() ? axis.thickness[s] : 1;
        // Only the full path replaces an unset colour with black; the fast path passes the invalid
        // colour on to the store.
        if (fullPath && !colour.IsOk())
            colour = *wxBLACK;
        store.setDataPointColor(index, colour, width);
        store.setDataPointDesc(index, query.getDisplayColTitle(index + lead) + suffix);
        // Clicks find an id series without a title (the hand id of a hands graph) by its
        // statistic's name.
        store.setDataPointKey(index, query.getDisplayColStatName(index + lead));
    }
}

void vnQueryGraph::fillInfo(Array<SmartPointer<Query>>& queries)
{
    // Needs the store that populate has just made, and does nothing after a cancellation or
    // without a second query.
    if (queries.getCount() < 2 || !queries[1] || !data || shouldCancelPopulate())
        return;
    Query& info = *queries[1];
    const int columns = info.getDisplayColCount();
    while (info.next())
    {
        if (shouldCancelPopulate())
            break;
        for (int c = 0; c < columns; ++c)
        {
            wxString value = info.getFormatted(c, -1);
            // Drops a leading brace group and keeps the text after its first closing brace, so
            // "{x}12" is stored as "12".
            if (value.StartsWith("{"))
                value = value.AfterFirst('}');
            data->addInfo(info.getDisplayColTitle(c), value);
        }
    }
}

// ---- Fast path -----------------------------------------------------------------------------

void vnQueryGraph::populate(Array<SmartPointer<Query>> queries)
{
    m_lastFull = false;
    // Extra key columns are accepted here only for the hands axis and x labels only for the
    // sessions axis, because this path writes no labels. Holding Alt forces the full path.
    if (!fastPopulate || (extraKeyColumns != 0 && xAxis != xaxis_hands) || (hasXLabels && xAxis != xaxis_sessions) || altKeyHeld())
    {
        populateSlow(queries);
        return;
    }
    if (queries.isEmpty() || !queries[0] || !queries[0]->getResultSet())
    {
        showError(this, kNoResultSet);
        return;
    }
    Query& query = *queries[0];
    SmartPointer<ResultSet> rs = query.getResultSet();
    const int displayColumns = query.getDisplayColCount();
    // Raw columns can be copied only if each display column is a result column by itself. Extra
    // result columns, or an arithmetic sign in a display column's value text, mean that something
    // has to be calculated, which the full path leaves to the query.
    bool full = displayColumns < rs->getColumnCount();
    for (int c = 0; c < displayColumns && !full; ++c)
    {
        const wxString value = query.getDisplayColValue(c);
        full = value.find_first_of("*/+-") != wxString::npos;
    }
    if (full)
    {
        rs.release();
        populateSlow(queries);
        return;
    }

    const int lead = leadingColumns(query, yAxes);
    // What remains after the leading columns, the extra keys and the label column belongs to the
    // series: 6 display columns with 1 leading, 1 key and 1 label leave 3.
    const int seriesColumns = displayColumns - lead - extraKeyColumns - (hasXLabels ? 1 : 0);
    const std::vector<SeriesRef> series = seriesOf(yAxes, seriesColumns);
    const int n = static_cast<int>(series.size());
    const int rows = rs->getRowCount();
    data = SmartPointer<vnGraphCtrlData>(new vnGraphCtrlData(n, rows));
    setUpSeries(*data, query, yAxes, series, false, false, &vnQueryGraph::seriesFormat, lead);

    // Series k reads the first column with its title (two series of one statistic share it).
    std::vector<int> column(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
    {
        column[k] = k + lead;
        const wxString title = query.getDisplayColTitle(k + lead);
        for (int c = lead; c < k + lead; ++c)
            if (query.getDisplayColTitle(c) == title)
            {
                column[k] = c;
                break;
            }
    }
    std::vector<double> running(static_cast<size_t>(n), 0.0);
    std::vector<std::vector<double>> history(static_cast<size_t>(std::min(n, kHistorySeries)));
    const wxString noLabel;
    rs->restart();
    for (int r = 0; r < rows; ++r)
    {
        if (shouldCancelPopulate())
            break;
        if (!rs->next())
            break;
        for (int k = 0; k < n; ++k)
        {
            const yaxis_info& axis = yAxes[series[k].axis];
            const int s = series[k].pos;
            const int c = column[k];
            // In the first three cases `continue` moves on to the next series, so running totals
            // and averages apply only to the remaining, floating-point formats.
            switch (axis.format)
            {
            case yaxis_text:
                data->setDataPoint(k, r, noLabel, rs->getString(c), series[k].axis, axis.visible);
                continue;
            case yaxis_int:
                data->setDataPoint(k, r, noLabel, rs->getInt(c), series[k].axis, axis.visible);
                continue;
            case yaxis_datetime:
                data->setDataPoint(k, r, noLabel, rs->getDateTime(c), series[k].axis, axis.visible);
                continue;
            default:
                break;
            }
            double v = rs->getDouble(c);
            // The total is formed before the averaging below, so a series with both shows the
            // moving average of its running total.
            if (axis.runningTotal || axis.statRunningTotal[s])
            {
                v += running[k];
                running[k] = v;
            }
            const int window = axis.averageWindow[s];
            // Only the first kHistorySeries series have a history; a later one is drawn without
            // averaging even if it has a window.
            if (window > 0 && k < kHistorySeries)
            {
                std::vector<double>& h = history[k];
                h.push_back(v);
                // With a window of 3, rows 0 and 1 have no value and row 2 is the first average.
                // With fromStart, row 0 averages one value and row 1 two.
                if (r < window - 1 && !axis.fromStart[s])
                    v = kNoValue;
                else
                {
                    const int count = std::min(r, window - 1) + 1;
                    double sum = 0;
                    // Reads backwards from the newest value, which was pushed just above, so the
                    // current row is part of its own average.
                    for (int i = 0; i < count; ++i)
                        sum += h[h.size() - 1 - i];
                    v = sum / count;
                }
            }
            data->setDataPoint(k, r, noLabel, v, series[k].axis, axis.visible);
        }
    }
    // The rows are in the store now: the query keeps no copy of them.
    rs.release();
    query.reset();
    fillInfo(queries);
}

// ---- Full path -----------------------------------------------------------------------------

void vnQueryGraph::populateSlow(Array<SmartPointer<Query>> queries)
{
    // Overrides the false that populate set, so the flag tells which path really filled the store.
    m_lastFull = true;
    try
    {
        populateFull(queries);
    }
    catch (...)
    {
        logMessage(kComponent, "populateSlow: exception");
        // The exception is only logged here and still reaches the caller.
        throw;
    }
}

void vnQueryGraph::populateFull(Array<SmartPointer<Query>>& queries)
{
    if (queries.isEmpty() || !queries[0] || !queries[0]->getResultSet())
    {
        showError(this, kNoResultSet);
        return;
    }
    Query& query = *queries[0];
    const int displayColumns = query.getDisplayColCount();
    const int lead = leadingColumns(query, yAxes);
    const int seriesColumns = displayColumns - lead - extraKeyColumns - (hasXLabels ? 1 : 0);
    const std::vector<SeriesRef> series = seriesOf(yAxes, seriesColumns);
    const int n = static_cast<int>(series.size());
    const int rows = query.getRowCount();
    const bool labels = hasXLabels && xAxis != xaxis_sessions;
    // The label column stands after the series and before the extra keys: with 6 display columns
    // and 1 key it is column 4.
    const int labelColumn = displayColumns - 1 - extraKeyColumns;
    data = SmartPointer<vnGraphCtrlData>(new vnGraphCtrlData(n, rows));
    setUpSeries(*data, query, yAxes, series, labels, true, &vnQueryGraph::seriesFormat, lead);

    const int tracked = std::min(n, kHistorySeries);
    std::vector<double> running(static_cast<size_t>(n), 0.0);
    // Ratio series cannot be finished row by row, so their numerators and denominators are
    // collected here and evaluated after the loop. An entry of -1 in ratioAxis means that the
    // series never entered this mode.
    std::vector<std::vector<std::pair<double, double>>> pairs(static_cast<size_t>(tracked));
    std::vector<int> ratioAxis(static_cast<size_t>(tracked), -1);
    std::vector<bool> hadDetails(static_cast<size_t>(tracked), false);

    int r = 0;
    while (r < rows)
    {
        if (shouldCancelPopulate())
        {
            query.reset();
            break;
        }
        if (!query.next())
            break;
        const wxString label = labels ? query.getFormatted(labelColumn, -1) : wxString();
        for (int k = 0; k < n; ++k)
        {
            const int a = series[k].axis;
            const yaxis_info& axis = yAxes[a];
            const int s = series[k].pos;
            const int window = axis.averageWindow[s];
            const bool fromStart = axis.fromStart[s];
            const bool total = axis.statRunningTotal[s];
            if (axis.format == yaxis_text)
            {
                data->setDataPoint(k, r, label, query.getString(k + lead), a, axis.visible);
                continue;
            }
            if (axis.format == yaxis_datetime)
            {
                data->setDataPoint(k, r, label, query.getDateTime(k + lead), a, axis.visible);
                continue;
            }
            if (axis.format == yaxis_int)
                data->setDataPoint(k, r, label, static_cast<int>(query.getInt(k + lead)), a, axis.visible);
            double v = query.getDouble(k + lead);
            const wxString details = query.getPercentDetailsExp(k + lead);
            // A positive window always selects ratio mode for a tracked series. A window of 0 does
            // so only with fromStart, or with a running total over a statistic that supplies ratio
            // details; a negative window never does.
            const bool ratio =
                k < kHistorySeries && (window > 0 || (window == 0 && (fromStart || (!details.empty() && total))));
            if (ratio)
            {
                ratioAxis[k] = a;
                // A value without details gets the denominator 1, so dividing sums gives a plain
                // mean: 2, 4 and 6 yield 12 / 3 = 4.
                if (details.empty())
                    pairs[k].emplace_back(v, 1.0);
                else
                {
                    double num = 0, den = 0;
                    // The details are split at the first slash, so "12/40" becomes 12 and 40.
                    // Parsing uses the C locale, whose decimal point does not depend on the user's
                    // settings.
                    details.BeforeFirst('/').ToCDouble(&num);
                    details.AfterFirst('/').ToCDouble(&den);
                    pairs[k].emplace_back(num, den);
                    hadDetails[k] = true;
                }
                continue;
            }
            // A missing value must not enter the running total; the next row carries on from the
            // last sum.
            if (v == kNoValue)
                continue;
            if (axis.runningTotal || (total && (window != 0 || details.empty() || fromStart)))
            {
                v += running[k];
                running[k] = v;
            }
            if (axis.format == yaxis_int)
                data->setDataPoint(k, r, label, static_cast<int>(v), a, axis.visible);
            else
                data->setDataPoint(k, r, label, v, a, axis.visible);
        }
        ++r;
    }

    // Series in ratio mode: running, windowed and averaged ratios.
    // A cancelled population's store is dropped by the load that cancelled it: the averages
    // and labels over its rows (a pass over every row the store was sized for) would only
    // keep that load waiting.
    if (shouldCancelPopulate())
        return;
    for (int k = 0; k < tracked; ++k)
    {
        const int a = ratioAxis[k];
        if (a < 0 || a >= yAxes.getCount())
            continue;
        const yaxis_info& axis = yAxes[a];
        const int s = series[k].pos;
        const int window = axis.averageWindow[s];
        const bool fromStart = axis.fromStart[s];
        const bool total = axis.statRunningTotal[s];
        constexpr int kAll = 999999999;
        int w = window;
        bool partial = fromStart;
        bool runningRatio = total;
        // For details with a running total the flags change roles: the ratio accumulates over all
        // rows so far, and fromStart now decides whether the single ratios are summed up as well.
        if (hadDetails[k] && total)
        {
            w = kAll;
            partial = true;
            runningRatio = fromStart;
        }
        else if (hadDetails[k] || (fromStart && window == 0))
            w = kAll;
        std::vector<std::pair<double, double>>& p = pairs[k];
        // Replaces each pair by the sum of the ratios so far over 1, so 1/2 and 1/4 become 0.5/1
        // and 0.75/1.
        if (runningRatio || axis.runningTotal)
        {
            double sum = 0;
            for (std::pair<double, double>& e : p)
            {
                const double one = (e.first < 0.0001 || e.second < 0.0001) ? 0.0 : e.first / e.second;
                sum += one;
                e.first = sum;
                e.second = 1.0;
            }
        }
        // With 0 each row keeps its own ratio; with kAll the sums reach back to the first row. For
        // 1/4 and 3/4 the second point is 0.75 in the first case and 4/8 = 0.5 in the second.
        const int effective = hadDetails[k] && !partial ? 0 : w;
        const bool percent = axis.title.EndsWith("%");
        const int count = static_cast<int>(p.size());
        std::vector<double> ratios(static_cast<size_t>(count));
        // Windowed sums by prefix sums (a window may span everything).
        std::vector<double> nums(static_cast<size_t>(count) + 1, 0.0), dens(static_cast<size_t>(count) + 1, 0.0);
        for (int i = 0; i < count; ++i)
        {
            // Entry i + 1 holds the sum of pairs 0 to i, so the sum over any range is one
            // subtraction and the cost does not grow with the window.
            nums[i + 1] = nums[i] + p[i].first;
            dens[i + 1] = dens[i] + p[i].second;
        }
        for (int i = 0; i < count; ++i)
        {
            const int from = static_cast<int>(std::max<long long>(0, static_cast<long long>(i) - effective));
            const double num = nums[i + 1] - nums[from];
            const double den = dens[i + 1] - dens[from];
            // A denominator close to zero gives 0 instead of a division by it.
            double value = std::fabs(den) < 0.00001 ? 0.0 : num / den;
            // The axis title decides the scale: if it ends in "%", a ratio of 0.25 is stored as
            // 25.
            if (percent)
                value *= 100;
            ratios[i] = value;
        }
        std::vector<double> values = ratios;
        // For series with details the window averages the finished ratios, not their parts. Ratio
        // mode excludes negative windows, so a non-zero window is positive here and can be a
        // divisor.
        if (hadDetails[k] && window != 0)
        {
            std::vector<double> prefix(static_cast<size_t>(count) + 1, 0.0);
            for (int i = 0; i < count; ++i)
                prefix[i + 1] = prefix[i] + ratios[i];
            for (int i = count - 1; i >= 0; --i)
            {
                if (i + 1 > window)
                    values[i] = (prefix[i + 1] - prefix[i + 1 - window]) / window;
                else if (partial)
                    values[i] = prefix[i + 1] / (i + 1);
                else
                    values[i] = kNoValue;
            }
        }
        // Ratio series are labelled with the row number counted from 1, such as "1,234", in place
        // of the query's label column.
        data->initLabels(k);
        for (int i = 0; i < count; ++i)
        {
            if (axis.format == yaxis_int)
                data->setDataPoint(k, i, pointLabel(i + 1), static_cast<int>(values[i]), a, axis.visible);
            else
                data->setDataPoint(k, i, pointLabel(i + 1), values[i], a, axis.visible);
        }
    }
    fillInfo(queries);
}
