/*
 * Turns the axes and statistics registered on a graph into temporary report definitions and hands
 * their query names to the base control. The model is filled first, through setXAxis, addYAxis,
 * addYAxisStat and setInfoStats; createQuery then asks cq_prepXAxis for the section, key columns
 * and order, registers the definitions with StatManager and ends in setQueries. Loading is a
 * separate step of the base class, which this class serves by overriding hooks such as
 * resetControl and adjustFilters. The setters and createQuery share the model under one recursive
 * mutex. The zoom helpers at the end turn a selected range or a list of ids into filter text.
 */
#include "Gui/Reports/vnQueryGraph.h"

#include <wx/utils.h>

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Database/Query/Query.h"
#include "Database/Query/QueryManager.h"

namespace
{
const char* const kComponent = "vnQueryGraph";
const char* const kComponentError = "vnQueryGraph (Error)";

// The probe lives in a function-local static, so it exists from its first use whatever the order
// of static initialisation. It is returned by reference because setAltKeyProbe replaces it in
// place.
vnQueryGraph::KeyProbeFn& altProbe()
{
    static vnQueryGraph::KeyProbeFn fn;
    return fn;
}

} // namespace

// An installed probe takes the place of the keyboard; with none set, the real state of the Alt key
// is read.
bool vnQueryGraph::altKeyHeld()
{
    if (altProbe())
        return altProbe()();
    return wxGetKeyState(WXK_ALT);
}

namespace
{

// Built through add, element by element, so that later changes to either list cannot reach the
// other, whatever copying an Array does with its storage.
Array<wxString> privateCopy(const Array<wxString>& list)
{
    Array<wxString> copy;
    for (int i = 0; i < list.getCount(); ++i)
        copy.add(list[i]);
    return copy;
}

// Date-times of the zoom filters: local time, no milliseconds.
wxString filterDateTime(const wxDateTime& value)
{
    // Rebuilt from its parts with zero milliseconds, so the value matches the whole seconds that
    // are printed.
    const wxDateTime whole(value.GetDay(), value.GetMonth(), value.GetYear(), value.GetHour(), value.GetMinute(),
                           value.GetSecond(), 0);
    // wxDateTime months start at 0 for January, hence the + 1: 5 March 2024, 07:08:09 has month 2
    // and gives "2024/03/05 07:08:09".
    return wxString::Format("%4d/%02d/%02d %02d:%02d:%02d", whole.GetYear(), static_cast<int>(whole.GetMonth()) + 1,
                            whole.GetDay(), whole.GetHour(), whole.GetMinute(), whole.GetSecond());
}

} // namespace

wxIMPLEMENT_ABSTRACT_CLASS(vnQueryGraph, vnQueryGraphBase);

// The table chains to vnQueryGraphBase, so events other than these two menu commands are looked up
// there. The ids are the ones adjustMenu puts into the menu.
wxBEGIN_EVENT_TABLE(vnQueryGraph, vnQueryGraphBase)
    EVT_MENU(vnQueryGraph::ID_MENU_UNZOOM, vnQueryGraph::menuUnzoomEvt)
    EVT_MENU(vnQueryGraph::ID_MENU_CONFIGURE, vnQueryGraph::menuConfigEvt)
wxEND_EVENT_TABLE()

vnQueryGraph::KeyProbeFn vnQueryGraph::setAltKeyProbe(KeyProbeFn probe)
{
    // The old probe is handed back so that a caller can restore it later. Passing an empty one
    // returns altKeyHeld to the keyboard.
    KeyProbeFn previous = altProbe();
    altProbe() = std::move(probe);
    return previous;
}

// The section is stored as the graph's config name and nowhere else here; createQuery and
// cq_prepXAxis read it back to choose between tournament and cash tables.
vnQueryGraph::vnQueryGraph(wxWindow* parent, int id, const wxString& name, const wxString& section, bool show)
    : vnQueryGraphBase(parent, id, name)
    , showData(show)
{
    graph = new vnQueryGraphCtrl(this, -1);
    graph->setConfigName(section);
    setGraph(graph);
    setMainControl(graph);
}

vnQueryGraph::~vnQueryGraph()
{
    // Comes first, while this object's members and overrides still exist: a populate on the pool
    // thread may use them, and they are gone by the time the base destructor runs.
    beingDestroyed();
    data.release();
}

// ---- Model ---------------------------------------------------------------------------------

void vnQueryGraph::setTitle(const wxString& title)
{
    std::lock_guard<std::recursive_mutex> guard(mutex);
    graph->setTitle(title);
}

// Only records the choice. Title, section and key columns follow from it at the next createQuery.
void vnQueryGraph::setXAxis(xaxis_e kind)
{
    std::lock_guard<std::recursive_mutex> guard(mutex);
    xAxis = kind;
}

// Returns the index that addYAxisStat expects, 0 for the first axis. Axes are only appended, so an
// index stays valid until clearCompletely empties the list.
int vnQueryGraph::addYAxis(const wxString& title, yaxis_fmt_e format, bool runningTotal, double min, double max,
                           bool visible)
{
    std::lock_guard<std::recursive_mutex> guard(mutex);
    yaxis_info axis;
    axis.title = title;
    axis.format = format;
    axis.runningTotal = runningTotal;
    axis.min = min;
    axis.max = max;
    axis.visible = visible;
    yAxes.add(axis);
    return yAxes.getCount() - 1;
}

// The axis must already have been made by addYAxis. An index outside the list is logged and the
// statistic dropped, leaving the model as it was.
void vnQueryGraph::addYAxisStat(int axis, wxString stat, wxColour colour, int averageWindow, bool fromStart,
                                bool runningTotal, bool playerStat)
{
    std::lock_guard<std::recursive_mutex> guard(mutex);
    if (axis < 0 || axis >= yAxes.getCount())
    {
        logMessage(kComponentError, "Attempting to access an invalid axis");
        return;
    }
    // These lists run in parallel: entry i of each describes statistic i of the axis. Every one
    // must grow by one entry per call, or the settings of later statistics shift onto the wrong
    // series.
    yaxis_info& info = yAxes[axis];
    info.stats.add(stat);
    info.colours.add(colour);
    // Kept a second time so that the initial colour remains known if the entry in colours is
    // changed.
    info.defaultColours.add(colour);
    info.thickness.add(1);
    info.averageWindow.add(averageWindow);
    info.fromStart.add(fromStart);
    info.statRunningTotal.add(runningTotal);
    info.playerStat.add(playerStat);
}

// Takes its own copy because createQuery may remove entries from infoStats, which must not alter
// the caller's list.
void vnQueryGraph::setInfoStats(Array<wxString> stats)
{
    std::lock_guard<std::recursive_mutex> guard(mutex);
    infoStats = privateCopy(stats);
}

// The kind is used directly as an array index, so anything but 0 or 1 is ignored.
void vnQueryGraph::setInfoStatsExceptions(info_stat_e kind, Array<wxString> stats)
{
    std::lock_guard<std::recursive_mutex> guard(mutex);
    if (kind < 0 || kind > 1)
        return;
    infoStatsExceptions[kind] = privateCopy(stats);
}

void vnQueryGraph::processInfoStatsExceptions(info_stat_e kind, Array<wxString>& list)
{
    if (kind < 0 || kind > 1)
        return;
    const Array<wxString>& exceptions = infoStatsExceptions[kind];
    // Runs backwards so that a removal shifts only entries already checked. With {A, B, C} and the
    // exception B, C is checked first, B is removed at index 1, and A is still at index 0.
    // Repeated entries are all removed.
    for (int i = list.getCount() - 1; i >= 0; --i)
        for (int j = 0; j < exceptions.getCount(); ++j)
            if (list[i] == exceptions[j])
            {
                list.removeAt(i);
                // Needed after the removal: index i now holds another entry or lies past the end,
                // so it must not be compared again.
                break;
            }
}

// Empties the axes, zoom filters and info statistics. The kind of x axis and the info exceptions
// are kept. The zoom is undone without a reload, since the model it would load is being discarded.
void vnQueryGraph::clearCompletely()
{
    std::lock_guard<std::recursive_mutex> guard(mutex);
    graph->unzoom(false);
    stackFilters = Array<Filter>();
    yAxes = Array<yaxis_info>();
    infoStats = Array<wxString>();
}

void vnQueryGraph::unzoom(bool reload)
{
    graph->unzoom(reload);
}

Signal_1<vnGraphCtrl::zoom_info&>& vnQueryGraph::setGraphZoomSignal()
{
    return graph->setZoomSignal();
}

Signal_1<vnGraphCtrl::click_info&>& vnQueryGraph::setGraphClickSignal(const wxString& column)
{
    return graph->setClickSignal(column);
}

// The default leaves every output as it came in; an override supplies title, order and key columns
// for xaxis_custom.
void vnQueryGraph::customXAxis(wxString, wxString&, wxString&, wxString&, wxString&, Array<wxString>&)
{
}

// Called once the order and grouping overrides are in the list, so an override of this method can
// see and change those as well as add its own.
void vnQueryGraph::manageOverrides(Array<StatManager::st_override>&)
{
}

// Names returned here go into the report ahead of the filter name given to createQuery.
Array<wxString> vnQueryGraph::createFilters()
{
    return Array<wxString>();
}

// Made from this object, so that graphs alive at the same time do not share a definition.
// createQuery relies on getting the same name each time, as it removes the previous report under
// it.
wxString vnQueryGraph::getDefinitionName() const
{
    return temporaryName("vnQueryGraph", this);
}

// ---- Temporary definition ------------------------------------------------------------------

void vnQueryGraph::createQuery(const wxString& filterName)
{
    // Held to the end so that the axes cannot change between building the column list and
    // registering it. The nested calls lock again, which the recursive mutex allows.
    std::lock_guard<std::recursive_mutex> guard(mutex);
    StatManager* stats = StatManager::inst();
    const wxString name = getDefinitionName();
    const wxString game = graph->getConfigName();
    const wxString sectionPrefix = game + " ";
    // Only the exact name "Tournament" selects the tournament tables; any other config name means
    // cash.
    const wxString tablePrefix = game == "Tournament" ? "tourney_" : "cash_";

    // One player statistic on any axis is enough. The flag matters only to the hands axis, which
    // then reads the "Player" section in place of "Hand".
    bool playerSection = false;
    for (const yaxis_info& axis : yAxes)
        for (int i = 0; i < axis.playerStat.getCount(); ++i)
            playerSection = playerSection || axis.playerStat[i];

    wxString xTitle;
    wxString section = sectionPrefix;
    wxString orderBy;
    wxString grouping;
    Array<wxString> xColumns;
    xColumns.makePrivate();
    // Appends to the section, so "Tournament " becomes "Tournament Player". It must run before the
    // statistics are looked up below, because it registers the temporary ones that the x columns
    // name.
    cq_prepXAxis(tablePrefix, xTitle, section, orderBy, grouping, xColumns, playerSection);
    graph->setXAxis(xTitle, "", -1, -1);
    // Key columns that serve only ordering do not count as labels. Hands has 1 column and 1 extra,
    // so no labels; dates has 1 and 0, sessions 2 and 1, so both have them.
    hasXLabels = xColumns.getCount() > extraKeyColumns;

    // The series come first, axis by axis in the order they were added, and the x columns after
    // them, so the position of a series does not depend on the kind of x axis.
    Array<wxString> statList;
    for (const yaxis_info& axis : yAxes)
        for (int i = 0; i < axis.stats.getCount(); ++i)
            statList.add(axis.stats[i]);
    for (int i = 0; i < xColumns.getCount(); ++i)
        statList.add(xColumns[i]);

    Array<StatManager::st_override> overrides;
    // Translates a comma-separated list of statistic names into their value expressions, each with
    // a direction. "A,B=desc" becomes the value of A with "=asc;" followed by the value of B with
    // "=desc;".
    if (!orderBy.empty())
    {
        wxString value;
        wxString key = "orderby";
        // The '\0' turns off wxSplit's escape character, so a backslash is kept as ordinary text.
        const wxArrayString tokens = wxSplit(orderBy, ',', '\0');
        for (wxString token : tokens)
        {
            const bool desc = token.EndsWith("=desc");
            // The suffix "=desc" is 5 characters long and must go before the lookup, which needs
            // the bare name.
            if (desc)
                token.RemoveLast(5);
            value += stats->getStatValue(section, token) + (desc ? "=desc;" : "=asc;");
            // The last token decides the type for the whole list, so a list should not mix names
            // with and without the "__obunexp_" prefix. The sessions axis gives both of its names
            // the same form.
            key = token.StartsWith("__obunexp_") ? "orderby_unexpanded" : "orderby";
        }
        StatManager::st_override over;
        over.m_type = key;
        over.m_value = value;
        overrides.add(over);
    }
    if (!grouping.empty())
    {
        StatManager::st_override over;
        over.m_type = "grouping";
        over.m_value = grouping;
        overrides.add(over);
    }
    manageOverrides(overrides);

    // The name is reused by each call, so the report of the previous call goes before a new one is
    // added.
    stats->remReport(section, name);
    // A statistic the section lacks would make a query without its column (or without any
    // column at all, which the server accepts): say so and register nothing, so that the
    // load fails with the query's error instead of drawing an empty graph.
    bool missing = false;
    for (int i = 0; i < statList.getCount(); ++i)
        if (!stats->getStat(section, statList[i]))
        {
            logMessage(kComponentError, "Stat missing: [" + section + "] " + statList[i]);
            missing = true;
        }
    // Copied because the filter name is appended next, which must not change a list that an
    // override of createFilters keeps for itself.
    Array<wxString> filters = privateCopy(createFilters());
    filters.add(filterName);
    if (!missing)
        stats->addReport(section, name, "", statList, filters, useActivePlayer(), Array<StatManager::st_orderby>(),
                         overrides, false, "", false, true, 0, 0);
    m_definitionSection = section;

    Array<wxString> queries;
    const wxString queryName = section + "/" + name;
    queries.add(queryName);
    // A query kept under this name belongs to the previous definition and must not be picked up
    // again by setQueries.
    QueryManager::inst()->clearQuery(queryName);

    // The info statistics get a query of their own, always from the "Player" section and without
    // the filters of the main report. It is added second, so the main query stays at index 0.
    if (!infoStats.isEmpty())
    {
        const wxString infoSection = sectionPrefix + "Player";
        const wxString infoName = name + "_info";
        stats->remReport(infoSection, infoName);
        // Works on infoStats itself, so the excluded statistics stay out for later calls until
        // setInfoStats is called again.
        if (sectionPrefix == "Tournament ")
            processInfoStatsExceptions(info_stat_tournament, infoStats);
        stats->addReport(infoSection, infoName, "", infoStats, Array<wxString>(), useActivePlayer(),
                         Array<StatManager::st_orderby>(), Array<StatManager::st_override>(), false, "", false, true,
                         0, 0);
        const wxString infoQuery = infoSection + "/" + infoName;
        QueryManager::inst()->clearQuery(infoQuery);
        queries.add(infoQuery);
    }
    m_queryNames = queries;
    wxString error;
    setQueries(queries, error, false);
}

void vnQueryGraph::cq_prepXAxis(wxString prefix, wxString& xTitle, wxString& section, wxString& orderBy,
                                wxString& grouping, Array<wxString>& xColumns, bool playerSection)
{
    std::lock_guard<std::recursive_mutex> guard(mutex);
    // Reset on each call because only some cases set it. A 1 left over from the hands axis would
    // make the single column of the dates axis count as no label.
    extraKeyColumns = 0;
    StatManager* stats = StatManager::inst();
    const bool tournament = graph->getConfigName() == "Tournament";
    constexpr int kFlags = StatManager::FLAG_TEMPORARY;
    switch (xAxis)
    {
    case xaxis_hands:
        section += playerSection ? "Player" : "Hand";
        xTitle = "Hands Played";
        orderBy = "Date";
        // The rows are ordered by the hand's date, so the query must also select (and so
        // group by) it, or a query grouped by other columns is refused by the server. It
        // rides as a trailing key column: not a series, not a label.
        xColumns.add(orderBy);
        extraKeyColumns = 1;
        break;
    case xaxis_dates:
        section += "Player";
        xTitle = "Dates Played";
        if (tournament && tourneySource == 2)
        {
            // Registers a copy of _DateSummary under a name with the "__obunexp_" prefix, which
            // makes createQuery order by the unexpanded value. Everything but the name is taken
            // from the original.
            orderBy = "__obunexp_DateSummary";
            const wxString from = "_DateSummary";
            stats->addStat(section, orderBy, stats->getStatDesc(section, from), stats->getStatDetails(section, from),
                           stats->getStatTitle(section, from), stats->getStatValue(section, from),
                           stats->getStatFormat(section, from), stats->getStatFormatSummary(section, from),
                           stats->getStatWidth(section, from), stats->getStatAlign(section, from), kFlags);
        }
        else
            orderBy = "_Date";
        xColumns.add(orderBy);
        break;
    case xaxis_months:
    {
        section += "Player";
        xTitle = "Months Played";
        orderBy = "__obunexp_gph__dpmoyear";
        // Any tourneySource other than 0 and 1 dates a tournament by its results; those two, and
        // cash games, use the date of the player's hands.
        const bool fromResults = tournament && tourneySource != 0 && tourneySource != 1;
        const wxString dateColumn = fromResults ? "{1}results.date_end" : "{1}hand_player_statistics.date_played";
        // The prefix replaces {1}, giving for example "cash_hand_player_statistics.date_played".
        stats->addColumnCaculateValueType(section, "__gph__date_played_month",
                                          wxArg("dateextract_month[datefix_fromutc[" + dateColumn + "]]", prefix),
                                          false, "count", "", kFlags);
        stats->addColumnCaculateValueType(section, "__gph__date_played_year",
                                          wxArg("dateextract_year[datefix_fromutc[" + dateColumn + "]]", prefix),
                                          false, "count", "", kFlags);
        // Year times 100 plus month sorts by time across years: December 2023 is 202312 and
        // January 2024 is 202401.
        stats->addColumnCaculateValueType(section, "__gph__date_played_moyear",
                                          "(__gph__date_played_year * 100) + __gph__date_played_month", false,
                                          "count", "", kFlags);
        // Sorts by the number but shows the month and the year in its place. The {1} and {2} here
        // belong to the format expression and are not filled with the table prefix.
        stats->addStat(section, orderBy, "", "", "Month and Year Played", "__gph__date_played_moyear",
                       "format('{1}\\n{2}', lookup_from_id(__gph__date_played_month, 'month'), "
                       "format_number(__gph__date_played_year, 0, false, false) )",
                       "", 0, 0, kFlags);
        xColumns.add(orderBy);
        break;
    }
    case xaxis_sessions:
    {
        section += "Player";
        wxString idColumn, idExpr, idStat, dateColumn, dateExpr, dateStat;
        if (!tournament)
        {
            xTitle = "Sessions Played";
            idColumn = "__gph__id_session";
            idExpr = "{1}hand_player_statistics.id_session";
            idStat = "__gph__session";
            dateColumn = "__gph__session_date";
            dateExpr = "{1}table_session_summary.date_start";
            dateStat = "__gph__session_date";
        }
        else
        {
            xTitle = "Tournaments Played";
            idColumn = "__gph__id_tourney";
            dateColumn = "__gph__tourney_date";
            if (tourneySource == 2)
            {
                idExpr = "{1}results.id_tourney";
                idStat = "__obunexp_gph__tourney";
                dateExpr = "{1}results.date_start";
                dateStat = "__obunexp_gph__tourney_date";
            }
            else
            {
                idExpr = "{1}hand_player_statistics.id_tourney";
                idStat = "__gph__tourney";
                dateExpr = "{1}summary.date_start";
                dateStat = "__gph__tourney_date";
            }
        }
        // Read from the tournament results, one row per tournament: the rows group by them.
        const bool grouped = tournament && tourneySource == 2;
        stats->addColumn(section, idColumn, wxArg(idExpr, prefix), grouped, "count", "", Query::VALTYPE_INT, kFlags);
        stats->addStat(section, idStat, "", "", "Session", idColumn, "", "", 0, 0, kFlags);
        stats->addColumn(section, dateColumn, wxArg(dateExpr, prefix), grouped, "count", "", Query::VALTYPE_DATE,
                         kFlags);
        stats->addStat(section, dateStat, "", "", "Session Date", dateColumn, "", "", 0, 0, kFlags);
        // Date first, so the points run in time order; the id then keeps sessions that start at
        // the same moment in a fixed order.
        orderBy = dateStat + "," + idStat;
        xColumns.add(idStat);
        xColumns.add(dateStat);
        // The date, added last, is the extra key column, which leaves the id as the one that
        // counts as a label.
        extraKeyColumns = 1;
        break;
    }
    case xaxis_none:
        break;
    case xaxis_custom:
        // extraKeyColumns is 0 at this point, so a single column added by the override is enough
        // to set hasXLabels.
        customXAxis(prefix, xTitle, section, orderBy, grouping, xColumns);
        break;
    default:
        break;
    }
}

// ---- Framework hooks -----------------------------------------------------------------------

void vnQueryGraph::resetControl(bool)
{
    // The keep flag is ignored: the drawn graph and its data go in either case.
    std::lock_guard<std::recursive_mutex> guard(mutex);
    graph->clear();
    data.release();
}

void vnQueryGraph::setEmptyText(wxString text)
{
    std::lock_guard<std::recursive_mutex> guard(mutex);
    graph->setEmptyText(text);
}

wxString vnQueryGraph::getEmptyText()
{
    std::lock_guard<std::recursive_mutex> guard(mutex);
    return graph->getEmptyText();
}

Filter vnQueryGraph::adjustFilters(Filter& filter, bool)
{
    // The zoom filters are added to a copy, so the caller's filter does not collect them again on
    // each load.
    Filter copy(filter);
    if (stackFiltered)
        for (int i = 0; i < stackFilters.getCount(); ++i)
            copy.appendFilter(stackFilters[i]);
    return copy;
}

void vnQueryGraph::adjustMenu(wxMenu& menu)
{
    if (graph->isZoomed())
        menu.Append(ID_MENU_UNZOOM, "Un-Zoom");
    bool series = false;
    for (const yaxis_info& axis : yAxes)
        series = series || (axis.visible && !axis.stats.isEmpty());
    // Configuring needs at least one visible axis that has a statistic; hidden or empty axes do
    // not count.
    if (allowConfigure() && series)
    {
        menu.AppendSeparator();
        menu.Append(ID_MENU_CONFIGURE, "Configure Graph");
    }
}

void vnQueryGraph::menuUnzoomEvt(wxCommandEvent&)
{
    // Unlike clearCompletely, this asks for a reload, because the data shown was limited to the
    // zoomed range.
    graph->unzoom(true);
}

void vnQueryGraph::menuConfigEvt(wxCommandEvent&)
{
    menuConfig();
}

// Number, currency and spare axes all hold doubles; what sets currency apart is kept only by
// axisFormatName. Unknown values give FMT_NONE.
vnGraphCtrlData::fmt_e vnQueryGraph::seriesFormat(int axisFormat)
{
    switch (axisFormat)
    {
    case yaxis_number:
    case yaxis_currency:
    case yaxis_spare:
        return vnGraphCtrlData::FMT_DOUBLE;
    case yaxis_datetime:
        return vnGraphCtrlData::FMT_DATE;
    case yaxis_int:
        return vnGraphCtrlData::FMT_INT;
    case yaxis_text:
        return vnGraphCtrlData::FMT_STRING;
    default:
        return vnGraphCtrlData::FMT_NONE;
    }
}

// Text and spare axes have no name of their own and return an empty string, as unknown values do.
wxString vnQueryGraph::axisFormatName(int axisFormat)
{
    switch (axisFormat)
    {
    case yaxis_number:
        return "number";
    case yaxis_currency:
        return "currency";
    case yaxis_datetime:
        return "datetime";
    case yaxis_int:
        return "int";
    default:
        return "";
    }
}

// ---- Zoom filters --------------------------------------------------------------------------

void vnQueryGraph::appendZoomFilterDateRange(Filter* filter, wxString startColumn, wxString endColumn,
                                             const vnGraphCtrl::zoom_info& info, bool toUtc)
{
    // Keeps rows whose span overlaps the zoomed range. For a zoom from 10:00 to 11:00, a row from
    // 09:30 to 10:15 stays, as does one ending exactly at 10:00, while one from 11:30 to 12:00 is
    // dropped. With an invalid date the filter is left unchanged.
    if (!filter)
        return;
    if (!info.dateBegin.IsValid() || !info.dateEnd.IsValid())
    {
        logMessage(kComponentError, "Zoom: Invalid begin/end values");
        return;
    }
    wxDateTime begin = info.dateBegin;
    wxDateTime end = info.dateEnd;
    if (toUtc)
    {
        // Shifts local time to UTC: at UTC+2, 12:00 becomes 10:00. Both ends must move together or
        // the range changes length.
        begin.MakeTimezone(wxDateTime::GMT0);
        end.MakeTimezone(wxDateTime::GMT0);
    }
    const wxString text = "@( NOT ( (TIMESTAMP '" + filterDateTime(begin) + "' > " + endColumn +
                          " ) OR (TIMESTAMP '" + filterDateTime(end) + "' < " + startColumn + ")))";
    filter->appendFilter(text, Array<wxString>(), "");
}

void vnQueryGraph::appendZoomFilterWithinDateRange(Filter* filter, wxString startColumn, wxString endColumn,
                                                   const vnGraphCtrl::zoom_info& info, bool fromUtc)
{
    // Stricter than appendZoomFilterDateRange: the row must start and end inside the range. For a
    // zoom from 10:00 to 11:00, a row from 09:30 to 10:15 is dropped here.
    if (!filter)
        return;
    if (!info.dateBegin.IsValid() || !info.dateEnd.IsValid())
    {
        logMessage(kComponentError, "Zoom: Invalid begin/end values");
        return;
    }
    wxDateTime begin = info.dateBegin;
    wxDateTime end = info.dateEnd;
    // Milliseconds are cut when the end is printed, so a second is added to keep rows from the
    // last one. An end of 11:00:00.400 is written as 11:00:01, which still admits a row at
    // 11:00:00.900.
    end.Add(wxTimeSpan::Milliseconds(1000));
    if (fromUtc)
    {
        // The opposite shift to appendZoomFilterDateRange: the values are read as UTC and turned
        // into local time, so at UTC+2 12:00 becomes 14:00.
        begin.MakeFromTimezone(wxDateTime::GMT0);
        end.MakeFromTimezone(wxDateTime::GMT0);
    }
    const wxString text = "@( ( (TIMESTAMP '" + filterDateTime(begin) + "' <= " + startColumn +
                          " ) AND (TIMESTAMP '" + filterDateTime(end) + "' >= " + endColumn + ")))";
    filter->appendFilter(text, Array<wxString>(), "");
}

void vnQueryGraph::appendZoomFilterAllIDs(Filter* filter, const Array<int>& ids, const wxString& column)
{
    // With no ids the filter is left as it was, so nothing is restricted; going on would produce
    // brackets without a condition.
    if (!filter || ids.isEmpty())
        return;
    wxString text = "@(";
    for (int i = 0; i < ids.getCount(); ++i)
    {
        if (i > 0)
            text += " OR";
        // Each term begins with a space and "OR" goes before every term but the first: ids 3 and 7
        // on column "id" give "@( id='3' OR id='7' )".
        text += wxString::Format(" %s='%d'", column, ids[i]);
    }
    text += " )";
    filter->appendFilter(text, Array<wxString>(), "");
}
