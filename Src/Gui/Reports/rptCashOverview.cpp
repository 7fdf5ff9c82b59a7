/*
 * Builds a cash overview page whose key statistics, graph and drill-down lists share one set of
 * filters. The shared state is one filter text per group, set when a grid row is drilled and
 * cleared by a breadcrumb, a message link or a full reset. applyLocalFilters joins these texts
 * into a filter, which then goes to the reports, the key statistics and, on a breadcrumb, the
 * graph. A chart zoom is not stored among the texts but added as a date range on top of them. The
 * reports sit in a table indexed by bar and role, filled by createBottomReports, and drilling,
 * twin following and zooming look them up there.
 */
#include "Gui/Reports/rptCashOverview.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/utils.h>

#include "Filters/Filter.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnHtmlWindow.h"
#include "Gui/Controls/vnKeyStats.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnResizer.h"
#include "Gui/Reports/rptSummaryFilters.h"
#include "Gui/Reports/vnQueryGraph.h"
#include "Gui/Reports/vnQueryKeyStats.h"
#include "Gui/Reports/vnQueryReport.h"
#include "Gui/Reports/vnQueryReportStack.h"

namespace
{
const char* const kDateColumn = "cash_hand_player_statistics.date_played";

// Loads one control with the given filter. A null control is skipped, so callers need not check
// whether the key statistics or the graph have been created.
void loadWith(vnQueryCtrlBase* control, Filter& filter)
{
    if (!control)
        return;
    wxString error;
    control->load(Array<wxString>(), filter, error, false, false);
}

// Switching the flag off also clears the graph's title, while switching it on leaves the title as
// it is.
void setStackFiltered(vnQueryGraph* graph, bool on)
{
    if (!graph)
        return;
    graph->stackFiltered = on;
    if (!on)
        graph->setTitle(wxString());
}
} // namespace

// The reportPart text becomes part of the definition names built in createBottomReports, so it
// must match the names of existing report definitions. The currency flag only decides the unit of
// the graph's winnings axis.
rptCashOverview::rptCashOverview(wxWindow* parent, int id, const wxString& name, const wxString& reportPart,
                                 bool currency)
    : rptBaseOverview(parent, id, name, "Cash", reportPart)
    , m_currency(currency)
{
}

// Creates the winnings graph with one winnings axis and two more that carry the hand ids and dates
// for clicks and zooms. The pointer is handed out through out before the setup goes on.
void rptCashOverview::createGraph(wxWindow* parent, vnQueryGraph** out)
{
    auto* made = new vnQueryGraph(parent, wxID_ANY, "GRP-" + getReportName(), "Cash", true);
    *out = made;
    made->setTitle(wxString());
    made->setXAxis(vnQueryGraph::xaxis_hands);
    made->getGraph()->showLegend(false);
    made->getGraph()->setMargins(2);
    const wxColour blue(91, 195, 255, 255);
    // The index returned by addYAxis ties the next statistic to its axis, so each addYAxisStat
    // must follow its own addYAxis before the variable is reused.
    int axis = made->addYAxis(m_currency ? "Currency Won" : "BB Won",
                              m_currency ? vnQueryGraph::yaxis_currency : vnQueryGraph::yaxis_number, true, -1, -1,
                              true);
    made->addYAxisStat(axis, m_currency ? "My Currency Won" : "BB Won", blue, 0, false, false, false);
    axis = made->addYAxis("_IdHand", vnQueryGraph::yaxis_int, false, -1, -1, false);
    made->addYAxisStat(axis, "_IdHand", blue, 0, false, false, false);
    // Clicks find the hidden hand ids by their statistic; they have no title, so zooms
    // take their range from the dates of the hands.
    axis = made->addYAxis("Date", vnQueryGraph::yaxis_text, false, -1, -1, false);
    made->addYAxisStat(axis, "Date", blue, 0, false, false, false);
    made->createQuery(wxString());
    wxString error;
    // This first load has no filter and runs before the slots below are connected, so it cannot
    // reach graphZoom or graphClick.
    made->load(Array<wxString>(), error, false, false);
    Signal_1<vnGraphCtrl::zoom_info&>& zoom = made->setGraphZoomSignal();
    m_slots.addSlot(zoom.connect(
        new Slot_1_MemFunc<rptCashOverview, vnGraphCtrl::zoom_info&>(&zoom, this, &rptCashOverview::graphZoom)));
    // The name must equal the hidden statistic added above, because graphClick uses the id
    // delivered with the click as a hand id.
    Signal_1<vnGraphCtrl::click_info&>& click = made->setGraphClickSignal("_IdHand");
    m_slots.addSlot(click.connect(
        new Slot_1_MemFunc<rptCashOverview, vnGraphCtrl::click_info&>(&click, this, &rptCashOverview::graphClick)));
}

// Puts the graph in a framed side panel and hands that panel to the key statistics. keyStats must
// already exist, since it is used here without a null check.
void rptCashOverview::createGraphArea(wxPanel* panel)
{
    auto* side = new wxPanel(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    createGraph(side, &graph);
    auto* box = new wxStaticBoxSizer(new wxStaticBox(side, wxID_ANY, " "), wxVERTICAL);
    if (graph)
    {
        // The graph was created as a child of the side panel. Windows in a static box sizer belong
        // under the box itself, so it is moved there before being added.
        if (graph->GetParent() != box->GetStaticBox())
            graph->Reparent(box->GetStaticBox());
        addQuery(graph);
        box->Add(graph, 1, wxEXPAND | wxALL, 3);
    }
    side->SetSizerAndFit(box);
    keyStats->getKeyStats()->setSidePanel(side);
}

void rptCashOverview::createBottomReports(vnButtonBar* grouping, vnButtonBar* basic, vnButtonBar* advanced)
{
    createBottomReports(grouping, basic, "Basic", 0);
    createBottomReports(grouping, advanced, "Advanced", 1);
}

// Builds the four group stacks of one bar and records them in m_stacks and m_reports. The index (0
// Basic, 1 Advanced) and kind must agree, because the twin lookup relies on both rows having the
// same layout.
void rptCashOverview::createBottomReports(vnButtonBar* grouping, vnButtonBar* bar, const wxString& kind, int index)
{
    const wxString n = getReportName();
    const wxString p = reportPart;
    struct Level
    {
        const char* label;
        const char* definition; // empty: the hand list
        int role;
    };
    struct GroupSpec
    {
        const char* caption;
        const char* stackName;
        const char* handsTitle;
        Level levels[3];
        int count;
    };
    // The entries must stay in the order of the Group enum, as the loop position is used as the
    // group index. Within an entry the levels run from the coarsest grid down to the hand list.
    static const GroupSpec kGroups[GROUPS] = {
        {"By Stake", "-ByStake-", "Hands for Selected Stake",
         {{"By Stake", "-By-Stake-", STAKE_GRID}, {"By Stake - Hands", "", STAKE_HANDS}}, 2},
        {"By Position", "-ByPosition-", "Hands for Selected Position",
         {{"By Position", "-By-Position-", POSITION_GRID}, {"By Position - Hands", "", POSITION_HANDS}}, 2},
        {"By Session", "-BySession-", "Hands for Selected Session",
         {{"By Session Time", "-By-Session-Time-", SESSION_TIME_GRID},
          {"By Session", "-By-Session-", SESSION_GRID},
          {"By Session - Hands", "", SESSION_HANDS}},
         3},
        {"By Date", "-ByMonth-", "Hands for Selected Date",
         {{"By Month", "-By-Month-", MONTH_GRID}, {"By Date", "-By-Date-", DATE_GRID}, {"By Month - Hands", "", DATE_HANDS}},
         3},
    };
    for (int g = 0; g < GROUPS; ++g)
    {
        const GroupSpec& spec = kGroups[g];
        auto* made = new vnQueryReportStack(grouping, wxID_ANY, "QRS-" + n + spec.stackName + kind);
        bar->addPage(spec.caption, made, true);
        m_stacks[index][g] = made;
        connectToQueryStack(made);
        // The loop stops at count because By Stake and By Position fill only two of three levels.
        // Their third level is zero-initialised, so its definition is a null pointer that the test
        // below would dereference.
        for (int l = 0; l < spec.count; ++l)
        {
            const Level& level = spec.levels[l];
            vnQueryReport* control = nullptr;
            if (*level.definition)
            {
                // With reportPart "Results", kind "Basic" and the first stake level this gives
                // "Cash Player/Results-By-Stake-Basic". The control's own name has the prefix
                // "RPT-" and a hyphen in "Cash-Player".
                const wxString definition = "Cash Player/" + p + level.definition + kind;
                control = createReport(made, "RPT-" + wxString("Cash-Player/") + p + level.definition + kind, definition);
            }
            else
            {
                // Hand lists are stored as plain report pointers, and graphZoom and graphClick
                // cast them back. A role ending in _HANDS must therefore keep holding a hand list.
                vnQueryReportHandsGraphLink* hands = nullptr;
                createHandListReport(made, &hands, spec.handsTitle);
                control = hands;
            }
            addQuery(control);
            made->addReport(level.label, control, this, &rptBaseOverview::getQueryStackInfo);
            m_reports[index][level.role] = control;
        }
        // Only the stake grid gets this global filter; the stake hand list and the other groups do
        // not.
        if (g == STAKE)
            m_reports[index][STAKE_GRID]->addGlobalFilter("Cash Zoom");
    }
}

bool rptCashOverview::findRole(vnQueryReport* control, int* bar, int* role) const
{
    return findTwinRole(m_reports, control, bar, role);
}

// Returns the report with the same role in the other bar, such as the Advanced position grid for
// the Basic one.
vnQueryReport* rptCashOverview::getParallelReport(vnQueryReport* control)
{
    return twinOf(m_reports, control);
}

// Adds the texts of the four groups in enum order, so drills in different groups combine, and
// their parts of the message keep that order.
void rptCashOverview::applyLocalFilters(Filter* filter, wxString* message)
{
    for (int g = 0; g < GROUPS; ++g)
        appendLocalFilter(m_groupTexts[g], filter, message);
}

// Replaces the filters of all existing reports except leaveOut, which may be null to include them
// all. A null filter acts as an empty one. Old filters are cleared first, so repeated drills do
// not pile up.
void rptCashOverview::setOtherReportFilters(vnQueryReport* leaveOut, Filter* filter)
{
    for (int b = 0; b < 2; ++b)
        for (int r = 0; r < ROLES; ++r)
        {
            vnQueryReport* control = m_reports[b][r];
            if (!control || control == leaveOut)
                continue;
            control->hardClearFilters();
            control->setLocalFilter(filter ? *filter : Filter(), "STACK FILTER");
        }
}

// Runs when a stack moves from previous to next. It stores the clicked row as the group's text,
// refilters the other reports and key statistics, makes the twin stack follow and moves a chart
// zoom into stackFilter. The result is the graph, or null if there is none or the level did not
// change.
vnQueryGraph* rptCashOverview::processQueryStackInfo(vnQueryReportStack*, vnQueryReport* previous, vnQueryReport* next,
                                                     Filter* stackFilter, Filter* localFilter, wxString*,
                                                     wxString* message)
{
    // The same report on both sides means no drill took place, so the current texts are added and
    // nothing else is touched.
    if (previous == next)
    {
        applyLocalFilters(stackFilter, message);
        return nullptr;
    }
    vnQueryGraph* result = graph;
    int bar = 0;
    int role = -1;
    // findRole comes first in the condition so that role is set even if the report has no grid;
    // the twin step below needs it.
    if (findRole(previous, &bar, &role) && previous->grid)
    {
        GridSummaryRows rows(previous->grid);
        const int row = previous->grid->getActiveRow();
        using OverviewFilters::Level;
        // An empty drill text leaves the group's earlier text and the graph's flag unchanged. Two
        // levels of one group share a slot, so drilling a month and then a date replaces the
        // month's text with the date's.
        auto apply = [&](Level level, int group, bool stackFiltered) {
            const OverviewFilters::DrillText drill = OverviewFilters::drillText(level, rows, row);
            if (drill.text.empty())
                return false;
            m_groupTexts[group] = drill.text;
            setStackFiltered(graph, stackFiltered);
            return true;
        };
        // Without an active row no text changes, but the filters are still applied and the twin
        // still follows.
        if (row >= 0)
            switch (role)
            {
            case STAKE_GRID:
                apply(Level::Stake, STAKE, true);
                break;
            case POSITION_GRID:
                apply(Level::Position, POSITION, true);
                break;
            case SESSION_TIME_GRID:
                // The session list gets only the part of the text before the first '|', so "A|B"
                // would give "A". The full text stays in the group slot for the other reports.
                if (apply(Level::SessionTime, SESSION, true))
                    localFilter->appendFilter(m_groupTexts[SESSION].BeforeFirst('|'), Array<wxString>(), wxString());
                break;
            case SESSION_GRID:
                apply(Level::Session, SESSION, true);
                if (next)
                    next->removeLocalFilter("CHART ZOOM");
                break;
            // Month is the one level that switches the graph's stackFiltered flag off, which also
            // clears its title.
            case MONTH_GRID:
                apply(Level::Month, DATE, false);
                break;
            case DATE_GRID:
                apply(Level::Date, DATE, true);
                break;
            default:
                break;
            }
    }
    // This must come after the switch so that the row just clicked is part of the filter passed
    // on.
    applyLocalFilters(stackFilter, message);
    // The drilled grid is left out, so it keeps its own filters instead of being narrowed to the
    // clicked row.
    setOtherReportFilters(previous, stackFilter);
    // Drilling from session times has already put its own text into localFilter, and copying here
    // would overwrite it.
    if (role != SESSION_TIME_GRID)
        *localFilter = *stackFilter;
    // The key statistics need the zoom range, so this has to run before the graph is unzoomed
    // below.
    if (graph)
        zoomKeyStats(graph, graph->getGraph()->getZoomInfo(), kDateColumn);

    // The twin stack follows to the same level. Its drill-down runs this operation for the
    // other bar; the guard keeps that run from driving this stack again.
    if (role >= 0 && !m_inTwinDrill)
    {
        // Roles are numbered group by group, so the last threshold reached decides. SESSION_GRID
        // is 5, which passes POSITION_GRID (2) and SESSION_TIME_GRID (4) but not MONTH_GRID (7),
        // giving SESSION.
        int group = STAKE;
        if (role >= POSITION_GRID)
            group = POSITION;
        if (role >= SESSION_TIME_GRID)
            group = SESSION;
        if (role >= MONTH_GRID)
            group = DATE;
        followInTwin(m_stacks[1 - bar][group], previous, getParallelReport(previous), getParallelReport(next));
    }
    if (!result)
        return nullptr;
    // The range must be read before unzoom discards it. It goes into stackFilter only, as
    // localFilter was copied earlier and does not contain it.
    if (result->getGraph()->isZoomed())
    {
        // The chart's dates are UTC: the range is read back as the hands' stored times.
        result->appendZoomFilterWithinDateRange(stackFilter, kDateColumn, kDateColumn,
                                                result->getGraph()->getZoomInfo(), true);
        result->unzoom(false);
    }
    return result;
}

// Going back in a stack drops the whole text of its group, whichever level the control is on. The
// texts of the other groups stay in force.
void rptCashOverview::queryStackBreadcrumb(vnQueryReport* control)
{
    int bar = 0;
    int role = 0;
    if (findRole(control, &bar, &role))
    {
        int group = STAKE;
        if (role >= POSITION_GRID)
            group = POSITION;
        if (role >= SESSION_TIME_GRID)
            group = SESSION;
        if (role >= MONTH_GRID)
            group = DATE;
        m_groupTexts[group].clear();
    }
    if (control)
        control->removeLocalFilter("CHART ZOOM");
    Filter empty;
    setOtherReportFilters(nullptr, &empty);
    // The filter is rebuilt from the remaining texts. If a stake and a position were drilled and
    // the position is left, the stake alone now filters the lists, the key statistics and the
    // graph.
    Filter fresh;
    wxString message;
    applyLocalFilters(&fresh, &message);
    setOtherReportFilters(nullptr, &fresh);
    loadWith(keyStats, fresh);
    loadWith(graph, fresh);
}

// Handles the links of the filter message. A group link clears that group's text and takes its
// stack one level back in both bars; other links go straight to the base class.
void rptCashOverview::linkLabel(const wxString& link)
{
    int group = -1;
    if (link == "Filter Limit")
        group = STAKE;
    else if (link == "Filter Position")
        group = POSITION;
    else if (link == "Filter Session")
        group = SESSION;
    else if (link == "Filter Date")
        group = DATE;
    if (group >= 0)
    {
        m_groupTexts[group].clear();
        for (int b = 0; b < 2; ++b)
            if (m_stacks[b][group])
                m_stacks[b][group]->backOneLevel();
        for (int b = 0; b < 2; ++b)
            for (int g = 0; g < GROUPS; ++g)
                if (m_stacks[b][g])
                    m_stacks[b][g]->filterReset();
    }
    rptBaseOverview::linkLabel(link);
}

void rptCashOverview::graphUnzoom()
{
    if (graph)
        graph->unzoom(true);
}

// The texts are cleared first, so any filter built while the stacks return to their roots no
// longer contains a drilled row.
void rptCashOverview::removeAllFilters()
{
    for (int g = 0; g < GROUPS; ++g)
        m_groupTexts[g].clear();
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < GROUPS; ++g)
            if (m_stacks[b][g])
                m_stacks[b][g]->filterReset();
    Filter empty;
    setOtherReportFilters(nullptr, &empty);
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < GROUPS; ++g)
            if (m_stacks[b][g])
                m_stacks[b][g]->backToRoot();
    rptBaseOverview::queryStackBackToRoot();
}

// The chart's dates are UTC: every range filter reads them back as the hands' stored times.
void rptCashOverview::graphZoom(vnGraphCtrl::zoom_info& zoom)
{
    wxBusyCursor busy;
    for (int b = 0; b < 2; ++b)
    {
        vnQueryReport* const* r = m_reports[b];
        // The cast is unchecked, so this may only be called with the hand list roles. A null entry
        // stays null.
        auto hands = [&](int role) { return static_cast<vnQueryReportHands*>(r[role]); };
        zoomReportByDates(graph, r[STAKE_GRID], nullptr, kDateColumn, kDateColumn, zoom, true);
        zoomReportByDates(graph, nullptr, hands(STAKE_HANDS), kDateColumn, kDateColumn, zoom, true);
        zoomReportByDates(graph, r[POSITION_GRID], hands(POSITION_HANDS), kDateColumn, kDateColumn, zoom, true);
        zoomReportByDates(graph, r[SESSION_TIME_GRID], nullptr, kDateColumn, kDateColumn, zoom, true);
        zoomReportByDates(graph, r[SESSION_GRID], nullptr, kDateColumn, kDateColumn, zoom, true);
        zoomReportByDates(graph, nullptr, hands(SESSION_HANDS), "date_played", "date_played", zoom, true);
        zoomReportByDates(graph, r[MONTH_GRID], nullptr, kDateColumn, kDateColumn, zoom, true);
        zoomReportByDates(graph, r[DATE_GRID], hands(DATE_HANDS), kDateColumn, kDateColumn, zoom, true);
    }
    // The key statistics are not in the report table, so they get the range separately, combined
    // with the drilled groups.
    zoomKeyStats(graph, zoom, kDateColumn);
    if (getLowerPanel())
        getLowerPanel()->Layout();
}

// Reloads the key statistics from a new filter made of the group texts plus the zoom range, so an
// earlier range never lingers in it.
void rptCashOverview::zoomKeyStats(vnQueryGraph* source, const vnGraphCtrl::zoom_info& zoom, const wxString& column)
{
    Filter filter;
    wxString message;
    applyLocalFilters(&filter, &message);
    // An index of -1 means there is no zoom range. The drilled groups still apply, and the zoom
    // part of the message is removed.
    if (zoom.indexBegin == -1 || zoom.indexEnd == -1)
    {
        loadWith(keyStats, filter);
        zoomMessage.clear();
        hideDisplayFilterMsg(lastMessage);
        return;
    }
    if (source)
        source->appendZoomFilterWithinDateRange(&filter, column, column, zoom, true);
    loadWith(keyStats, filter);
    // The chart's UTC dates are converted to local time for display, so 18:00 UTC reads 20:00 on a
    // computer set to UTC+2.
    if (zoom.dateBegin.IsValid() && zoom.dateEnd.IsValid())
        zoomMessage = wxString::Format(" Graph Zoom Filter %s - %s <a href=\"Unzoom\">Unzoom</a><br>",
                                       zoom.dateBegin.FromTimezone(wxDateTime::UTC).Format("%c"),
                                       zoom.dateEnd.FromTimezone(wxDateTime::UTC).Format("%c"));
    hideDisplayFilterMsg(lastMessage + zoomMessage);
}

// The Basic stake hand list opens the clicked hand by acting as if it had been double-clicked
// there, whichever bar or group is showing.
void rptCashOverview::graphClick(vnGraphCtrl::click_info& click)
{
    wxBusyCursor busy;
    if (auto* hands = static_cast<vnQueryReportHands*>(m_reports[0][STAKE_HANDS]))
        hands->dblClickEmulate(click.id);
}
