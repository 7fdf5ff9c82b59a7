/*
 * Builds calendar pages for cash sessions and for tournaments: a month calendar above, and below
 * it a stack of drill-down lists and a graph. The base class holds the layout, the filter messages
 * and the loading of a day; the subclasses supply lists, graph series and drill filters. Picking a
 * day runs daySelected, and loadDay then loads lists and graph with one date filter. A drill-down
 * runs getQueryStackInfo, which lets processQueryStackInfo extend the filter before the graph is
 * loaded with it. Going back to the root rebuilds the graph and loads the selected day again.
 */
#include "Gui/Reports/rptCalendarView.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "Core/DateFunctions.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Filters/Filter.h"
#include "Gui/Controls/Charts/vnCalendar.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnHtmlWindow.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnResizer.h"
#include "Gui/Reports/vnQueryCalendar.h"
#include "Gui/Reports/vnQueryGraph.h"
#include "Gui/Reports/vnQueryReport.h"
#include "Gui/Reports/vnQueryReportHands.h"
#include "Gui/Reports/vnQueryReportStack.h"

namespace
{
const wxColour kSeriesColour(91, 195, 255);

// Keeps date filters set elsewhere from narrowing these controls, whose dates come from the
// calendar.
void ignoreDates(vnQueryCtrlBase* control)
{
    control->ignoreFilter("Date *");
    control->ignoreFilter("* - Dates - *");
}

// Registers two filter names per section: "Cash" gives "Cash" and "Cash Quick".
void globalFilters(vnQueryCtrlBase* control, const wxString& section)
{
    control->addGlobalFilter(section);
    control->addGlobalFilter(section + " Quick");
}

// Creates the query once the axes and stats are in place, then loads it unfiltered. Callers that
// need a day or a drill-down filter load the graph again.
void finishGraph(vnQueryGraph* graph)
{
    graph->createQuery("");
    wxString error;
    graph->load(Array<wxString>(), error, false, false);
}

void startGraph(vnQueryGraph* graph, vnQueryGraph::xaxis_e x)
{
    graph->setTitle("");
    graph->setXAxis(x);
    if (vnGraphCtrl* chart = graph->getGraph())
    {
        chart->showLegend(false);
        chart->setMargins(2);
    }
}

// A graph of one shown series and the two hidden ones its clicks read: the date and the id.
void buildGraph(vnQueryGraph* graph, vnQueryGraph::xaxis_e x, const wxString& axisName,
                vnQueryGraph::yaxis_fmt_e axisType, const wxString& stat, const wxString& dateStat,
                const wxString& idName, vnQueryGraph::yaxis_fmt_e idType, const wxString& idStat)
{
    startGraph(graph, x);
    // addYAxis returns the index that addYAxisStat needs, so each axis is made right before its
    // stat and the variable can be reused.
    int axis = graph->addYAxis(axisName, axisType, true, -1, -1, true);
    graph->addYAxisStat(axis, stat, kSeriesColour, 0, false, true, false);
    axis = graph->addYAxis("Date", vnQueryGraph::yaxis_text, false, -1, -1, false);
    graph->addYAxisStat(axis, dateStat, kSeriesColour, 0, false, false, false);
    axis = graph->addYAxis(idName, idType, false, -1, -1, false);
    graph->addYAxisStat(axis, idStat, kSeriesColour, 0, false, false, false);
    finishGraph(graph);
}
} // namespace

// ---- The base --------------------------------------------------------------------------------

rptBaseCalendarView::rptBaseCalendarView(wxWindow* parent, int id, const wxString& name, const wxString& section)
    : rptReportBase(parent, id, name)
    , section(section)
{
}

// Cuts the connections before the child windows are destroyed, so a signal sent during teardown
// cannot reach this object.
rptBaseCalendarView::~rptBaseCalendarView() { slots.disconnectAll(); }

void rptBaseCalendarView::createReports()
{
    wxString error;
    resizer = new vnResizer(this, -1, wxVERTICAL, 0, wxString());
    auto* lower = new wxPanel(resizer, -1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    filterStatus = new vnHtmlWindow(lower, -1, wxDefaultPosition, wxSize(1200, 40), wxHW_SCROLLBAR_NEVER | wxBORDER_NONE);
    initCalendar(resizer);
    ignoreDates(calendar);
    calendar->createQuery();
    calendar->load(Array<wxString>(), error, false, false);
    vnCalendar* days = calendar->getCalendar();
    slots.addSlot(days->sigMonthChanged.connect(new SlotT_MemFunc<rptBaseCalendarView, wxDateTime::Month, int>(
        &days->sigMonthChanged, this, &rptBaseCalendarView::monthChanged)));
    slots.addSlot(days->sigDaySelected.connect(
        new SlotT_MemFunc<rptBaseCalendarView, int>(&days->sigDaySelected, this, &rptBaseCalendarView::daySelected)));
    addQuery(calendar);

    // The order is fixed: initReports makes buttonBar, and initGraph uses the bar as the parent of
    // the graph. The graph page is added after the subclass's pages.
    initReports(lower);
    initGraph();
    buttonBar->addPage("Graph", graph, false);
    graph->setTitle("");
    if (vnGraphCtrl* chart = graph->getGraph())
    {
        chart->showLegend(false);
        chart->setMargins(2);
    }
    globalFilters(graph, section);
    ignoreDates(graph);
    // The graph already got a query in initGraph; it is created again because the global and
    // ignored filters have been set only now.
    graph->createQuery("");

    filterStatus->SetBorders(0);
    filterStatus->setFilteredByStyle();
    slots.addSlot(filterStatus->signalLinkClicked.connect(new SlotT_MemFunc<rptBaseCalendarView, const wxString&>(
        &filterStatus->signalLinkClicked, this, &rptBaseCalendarView::linkLabel)));
    filterStatus->Hide();

    panelSizer = new wxBoxSizer(wxVERTICAL);
    panelSizer->Add(buttonBar, 1, wxEXPAND | wxLEFT | wxRIGHT, 13);
    panelSizer->AddSpacer(5);
    panelSizer->Add(filterStatus, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    panelSizer->Show(filterStatus, false);
    lower->SetSizer(panelSizer);
    lower->Layout();

    buttonBar->show();
    buttonBar->loadSettings();

    resizer->setWindow1(calendar, false);
    resizer->setWindow2(lower);
    resizer->setSashPos(260);
    // The calendar pane keeps its height when the report is resized; the sash can still be dragged.
    resizer->trackSize = false;
    setPanelSizerAndControl(this, resizer, 5);
    reportsCreated();
}

// The bar is null until createReports has run, so a page that was never built saves nothing.
void rptBaseCalendarView::postProcess()
{
    if (buttonBar)
        buttonBar->saveSettings();
}

// Adds the hand list as the last level. An override has to create reportStack and add its own
// lists first and then call this version, because the hand list takes the stack as its parent.
void rptBaseCalendarView::createReportStack(vnButtonBar*)
{
    handsReport = new vnQueryReportHands(reportStack, -1, "Hands", true, "");
    addQuery(handsReport);
    reportStack->addReport("By Session - Hands", handsReport, this, &rptBaseCalendarView::getQueryStackInfo);
}

void rptBaseCalendarView::monthChanged(wxDateTime::Month, int) {}

void rptBaseCalendarView::linkLabel(const wxString& href)
{
    if (href == "Unzoom")
        graphUnzoom();
    else if (href == "Remove All")
        removeAllFilters();
}

// Called by the stack on a drill-down. The context has to be passed as an rptBaseCalendarView
// pointer, since the cast back from void* cannot adjust it. processQueryStackInfo goes first
// because it may extend the filter and replace the graph's series; the load that follows needs
// both.
void rptBaseCalendarView::getQueryStackInfo(void* context, vnQueryReportStack* stack, vnQueryReport* report,
                                            vnQueryReport* next, Filter* filter, wxString* title)
{
    auto* view = static_cast<rptBaseCalendarView*>(context);
    wxString description;
    view->processQueryStackInfo(stack, report, next, filter, title, &description);
    if (view->graph)
    {
        wxString error;
        view->graph->load(Array<wxString>(), *filter, error, false, false);
    }
    view->stackFilterMessage = "Some of the data on this page is filtered by " + description +
                               " <a href=\"Remove All\">Remove all filters and return to root</a>";
    view->showFilterStatus(true);
    // The title goes only to a hand list; for another kind of list the cast gives null and the
    // title is left alone.
    if (title && !title->empty())
        if (auto* hands = dynamic_cast<vnQueryReportHands*>(next))
            hands->setTitle(*title);
}

void rptBaseCalendarView::connectToQueryStack(vnQueryReportStack* stack)
{
    slots.addSlot(stack->backToRootSignal.connect(new SlotT_MemFunc<rptBaseCalendarView>(
        &stack->backToRootSignal, this, &rptBaseCalendarView::queryStackBackToRoot)));
}

void rptBaseCalendarView::queryStackBackToRoot()
{
    // A drill into a tournament replaces the series of the root graph by hands, so the root graph
    // is rebuilt before the day is loaded into it.
    initGraph();
    daySelected(calendar->getCalendar()->getSelectedDay());
}

vnQueryReport* rptBaseCalendarView::createReport(wxWindow* parent, const wxString& id, const wxString& definition)
{
    wxString error;
    auto* report = new vnQueryReport(parent, -1, id);
    report->setQuery(definition, error, false);
    report->load(Array<wxString>(), error, false, false);
    report->keepRowActive(true, 0, 0);
    return report;
}

void rptBaseCalendarView::showFilterStatus(bool show)
{
    if (show)
    {
        // The page is the drill-down text followed by the zoom text, and either may be empty, so a
        // zoom alone can also open the box.
        filterStatus->setPage(stackFilterMessage + zoomFilterMessage, vnHtmlWindow::PAGE_CENTER | vnHtmlWindow::PAGE_ITALIC);
        panelSizer->Show(filterStatus, true);
        filterStatus->Show();
    }
    else
    {
        panelSizer->Show(filterStatus, false);
        filterStatus->Hide();
    }
    panelSizer->Layout();
}

void rptBaseCalendarView::hideStatus()
{
    panelSizer->Show(filterStatus, false);
    filterStatus->Hide();
    panelSizer->Layout();
}

void rptBaseCalendarView::graphZoom(vnGraphCtrl::zoom_info& info)
{
    wxBusyCursor busy;
    // A begin index of -1 says that the zoom has ended. The box is hidden only if no drill-down
    // message remains.
    if (info.indexBegin == -1)
    {
        zoomFilterMessage.clear();
        if (stackFilterMessage.empty())
            hideStatus();
    }
    else
    {
        // The "%c" format writes date and time in the style of the current locale, here in local
        // time. The href is the text that linkLabel compares with, so the two have to change
        // together.
        zoomFilterMessage = wxString::Format(" Graph Zoom Filter %s - %s <a href=\"Unzoom\">Unzoom</a><br>",
                                             info.dateBegin.Format("%c", wxDateTime::Local),
                                             info.dateEnd.Format("%c", wxDateTime::Local));
        showFilterStatus(true);
    }
    if (graph)
        graph->Refresh();
}

void rptBaseCalendarView::graphUnzoom()
{
    // The zoom text is emptied before the box is set, so only a drill-down message can keep it
    // visible.
    zoomFilterMessage.clear();
    showFilterStatus(!stackFilterMessage.empty());
    graph->unzoom(true);
}

void rptBaseCalendarView::removeAllFilters()
{
    // Both texts are emptied before the stack goes back to its root, so a status shown during that
    // step would carry nothing old. The graph is then rebuilt and the selected day loaded, which
    // leaves the date filter as the one this page applies.
    stackFilterMessage.clear();
    zoomFilterMessage = stackFilterMessage;
    hideStatus();
    reportStack->backToRoot();
    initGraph();
    daySelected(calendar->getCalendar()->getSelectedDay());
}

void rptBaseCalendarView::graphClick(vnGraphCtrl::click_info& info)
{
    wxBusyCursor busy;
    // Points stand for hands only on the hands axis. The root graph of the tournament page uses
    // the sessions axis, so a click there opens nothing.
    if (graph && graph->getXAxis() == vnQueryGraph::xaxis_hands && handsReport)
        handsReport->dblClickEmulate(info.id);
}

// Called once, when clearGraph creates the graph. Later rebuilds keep the same object, and
// connecting again would run each handler twice per event.
void rptBaseCalendarView::connectGraphSignals()
{
    Signal_1<vnGraphCtrl::zoom_info&>& zoom = graph->setGraphZoomSignal();
    slots.addSlot(zoom.connect(new SlotT_MemFunc<rptBaseCalendarView, vnGraphCtrl::zoom_info&>(
        &zoom, this, &rptBaseCalendarView::graphZoom)));
    Signal_1<vnGraphCtrl::click_info&>& click = graph->setGraphClickSignal("_IdHand");
    slots.addSlot(click.connect(new SlotT_MemFunc<rptBaseCalendarView, vnGraphCtrl::click_info&>(
        &click, this, &rptBaseCalendarView::graphClick)));
}

// Makes the filter text for one day of the month that the calendar shows. Both bounds are
// inclusive, hence the second taken off: without a clock change, day 14 runs from 00:00:00 to
// 23:59:59.
wxString rptBaseCalendarView::dayFilterText(int day, wxDateTime* startOut) const
{
    // A day of 0 or less becomes the 1st, which keeps a negative value out of the unsigned cast
    // and a day 0 out of the wxDateTime constructor.
    if (day < 2)
        day = 1;
    vnCalendar* days = calendar->getCalendar();
    const wxDateTime start(static_cast<wxDateTime::wxDateTime_t>(day), days->getMonth(), days->getYear(), 0, 0, 0, 0);
    const wxDateTime end = start + wxTimeSpan::Day() - wxTimeSpan::Second();
    if (startOut)
        *startOut = start;
    const wxString from = wxFormatDateTime(start, "datetimes");
    const wxString to = wxFormatDateTime(end, "datetimes");
    // For cash the bounds are converted to UTC and compared with the column as stored; "{1}" is
    // filled with "cash", giving cash_hand_player_statistics. The tournament text works the other
    // way round: it converts the column from UTC and leaves the bounds in local time.
    if (section == "Cash")
        return wxArg("@({1}_hand_player_statistics.date_played >= datefix_toutc['" + from +
                         "'] and {1}_hand_player_statistics.date_played <= datefix_toutc['" + to + "'])",
                     "cash");
    return "@(datefix_fromutc[tourney_summary.date_start] >='" + from +
           "' and datefix_fromutc[tourney_summary.date_start] <= '" + to + "')";
}

void rptBaseCalendarView::makeCalendar(vnResizer* parent, const wxString& primary, const wxString& secondary)
{
    calendar = new vnQueryCalendar(parent, -1, "Calendar", section);
    // The defaults apply only to a calendar without stats, so a choice it already holds is kept.
    if (!calendar->hasStats())
    {
        calendar->setPrimaryStat(primary);
        calendar->setSecondaryStat(secondary);
    }
}

void rptBaseCalendarView::makeReports(wxPanel* panel, const wxString& handsDefinition)
{
    wxString error;
    buttonBar = new vnButtonBar(panel, -1, "BBAR-rptBaseCalendarView-" + section, true, 512, 2048, false, false);
    // The lines below use handsReport, which the base version of createReportStack makes, so an
    // override that did not call it would leave the pointer unset. The hand list gets its query
    // here but is not loaded.
    createReportStack(buttonBar);
    handsReport->setQuery(handsDefinition, error, false);
    ignoreDates(handsReport);
    globalFilters(handsReport, section);
}

// Adds one level to the stack, so reportStack has to exist, and the calls run from the root list
// downwards. The levels share one callback; processQueryStackInfo tells them apart by comparing
// the report pointer with the members.
vnQueryReport* rptBaseCalendarView::addStackReport(const wxString& id, const wxString& definition,
                                                   const wxString& label, bool multiHighlight)
{
    vnQueryReport* report = createReport(reportStack, id, definition);
    ignoreDates(report);
    globalFilters(report, section);
    if (multiHighlight)
        report->grid->allowMultiHighlight(true);
    addQuery(report);
    reportStack->addReport(label, report, this, &rptBaseCalendarView::getQueryStackInfo);
    return report;
}

// The graph is created on first use and then reused, which keeps its signal connections and its
// page in the bar valid. Emptying it matters because buildGraph only adds axes and would otherwise
// pile them onto the old ones.
void rptBaseCalendarView::clearGraph()
{
    if (!graph)
    {
        graph = new vnQueryGraph(buttonBar, -1, "{GRP-rptCalendarView}", section, true);
        connectGraphSignals();
    }
    graph->clearCompletely();
}

void rptBaseCalendarView::loadDay(int day, const wxString& titlePrefix, std::initializer_list<vnQueryReport*> reports)
{
    wxDateTime start;
    const wxString text = dayFilterText(day, &start);
    lastFilterText = text;
    Filter filter("");
    filter.appendFilter(text, Array<wxString>(), "");
    wxString error;
    // One filter serves the lists and the graph, so they agree on the day. The hand list is not
    // among the reports that either subclass passes; it is reached by drilling down.
    for (vnQueryReport* report : reports)
        report->load(Array<wxString>(), filter, error, false, false);
    graph->setTitle(titlePrefix + wxFormatDateTime(start, "verylongdate"));
    reportStack->backToRoot();
    hideStatus();
    // A zoom range belongs to the points of the day shown before, so it is dropped before the new
    // day is loaded.
    graph->unzoom(true);
    graph->load(Array<wxString>(), filter, error, false, false);
}

// ---- Cash ------------------------------------------------------------------------------------

rptCashCalendarView::rptCashCalendarView(wxWindow* parent, int id)
    : rptBaseCalendarView(parent, id, "CalendarView-cash", "Cash")
{
}

void rptCashCalendarView::initCalendar(vnResizer* parent)
{
    makeCalendar(parent, "My Currency Won", "Hands");
}

void rptCashCalendarView::initReports(wxPanel* panel)
{
    makeReports(panel, "Cash Hand/Hands");
}

void rptCashCalendarView::createReportStack(vnButtonBar* bar)
{
    reportStack = new vnQueryReportStack(bar, -1, "QRS-" + getReportName() + "-BySession");
    bar->addPage("By Session", reportStack, false);
    connectToQueryStack(reportStack);
    sessionTimeReport = addStackReport("RPT-Cash-Player/Results-Calendar-By-Session-Time",
                                       "Cash Player/Results-Calendar-By-Session-Time", "By Session Time");
    // This list is both the level below the session times and one of the lists that daySelected
    // loads for the day.
    sessionReport = addStackReport("RPT-Cash-Player/Results-Calendar-By-Session",
                                   "Cash Player/Results-Calendar-By-Session", "By Session");
    rptBaseCalendarView::createReportStack(bar);
}

void rptCashCalendarView::initGraph()
{
    clearGraph();
    createHandsGraph();
}

void rptCashCalendarView::createHandsGraph()
{
    buildGraph(graph, vnQueryGraph::xaxis_hands, "Currency Won", vnQueryGraph::yaxis_currency, "My Currency Won",
               "Date", "_IdHand", vnQueryGraph::yaxis_number, "_IdHand");
}

void rptCashCalendarView::daySelected(int day)
{
    loadDay(day, "Hands for ", {sessionTimeReport, sessionReport});
}

void rptCashCalendarView::processQueryStackInfo(vnQueryReportStack*, vnQueryReport* report, vnQueryReport*,
                                                Filter* filter, wxString* title, wxString* description)
{
    if (!report || (report != sessionTimeReport && report != sessionReport))
        return;
    vnReportCtrl* grid = report->grid;
    const int row = grid->getActiveRow();
    const wxString label = grid->getDataIndex(row, 0);
    // The first column shows a label, while its sort value carries the session ids that the filter
    // needs.
    const wxString ids = grid->getSortDataIndex(row, 0);
    // A time row can cover several sessions, so its ids form a list: "12,15" gives "@id_session
    // in(12,15)". A session row holds a single id, giving "@id_session=12", and also sets the
    // title for the hand list that opens next.
    if (report == sessionTimeReport)
    {
        filter->appendFilter("@id_session in(" + ids + ")", Array<wxString>(), "");
        *description = "Session: " + label;
    }
    else
    {
        filter->appendFilter("@id_session=" + ids, Array<wxString>(), "");
        *description = "Session: " + label;
        *title = "Session (" + label + ") Hands:";
    }
}

// ---- Tournaments -----------------------------------------------------------------------------

rptTourneyCalendarView::rptTourneyCalendarView(wxWindow* parent, int id)
    : rptBaseCalendarView(parent, id, "CalendarView-tourney", "Tournament")
{
}

void rptTourneyCalendarView::initCalendar(vnResizer* parent)
{
    makeCalendar(parent, "My Currency Net Won", "Tournaments");
}

void rptTourneyCalendarView::initReports(wxPanel* panel)
{
    makeReports(panel, "Tournament Hand/Hands");
}

void rptTourneyCalendarView::createReportStack(vnButtonBar* bar)
{
    reportStack = new vnQueryReportStack(bar, -1, "QRS-" + getReportName() + "-ByTourney-");
    bar->addPage("By Tourney", reportStack, false);
    connectToQueryStack(reportStack);
    tourneyReport = addStackReport("RPT-Tourney-Player/Results-Calendar-By-Session-Time",
                                   "Tournament Player/Results-Calendar-By-Tournament", "By Tournament", true);
    rptBaseCalendarView::createReportStack(bar);
}

void rptTourneyCalendarView::initGraph()
{
    clearGraph();
    createTourneyGraph();
}

void rptTourneyCalendarView::createTourneyGraph()
{
    // Both settings go in before buildGraph, because that ends by loading the graph.
    graph->stackFiltered = false;
    graph->tourneySource = 2;
    buildGraph(graph, vnQueryGraph::xaxis_sessions, "Winnings", vnQueryGraph::yaxis_currency, "My Currency Net Won",
               "__gph__tourney_date", "id_tourney", vnQueryGraph::yaxis_int, "__gph__tourney");
}

// Replaces the tournament series after a drill into a tournament: the points become single hands,
// measured in chips, and graphClick can open them through the hidden "_IdHand" series.
void rptTourneyCalendarView::createHandsGraph()
{
    graph->stackFiltered = true;
    buildGraph(graph, vnQueryGraph::xaxis_hands, "Chips Won", vnQueryGraph::yaxis_number, "Chips Won", "Date",
               "_IdHand", vnQueryGraph::yaxis_number, "_IdHand");
}

void rptTourneyCalendarView::daySelected(int day)
{
    loadDay(day, "Tournaments ending on ", {tourneyReport});
}

void rptTourneyCalendarView::processQueryStackInfo(vnQueryReportStack*, vnQueryReport* report, vnQueryReport*,
                                                   Filter* filter, wxString*, wxString* description)
{
    // A drill that does not start from the tournament list has no tournament to filter by, so the
    // filter stays as it is and the graph returns to the tournament series.
    if (!report || report != tourneyReport)
    {
        graph->clearCompletely();
        createTourneyGraph();
        return;
    }
    vnReportCtrl* grid = report->grid;
    const int row = grid->getActiveRow();
    // The columns are read by position: 0 holds the ids, 1 the image marker and 2 the name. A new
    // column order in the report definition has to be matched here.
    const wxString name = grid->getDataIndex(row, 2);
    const wxString image = grid->getDataIndex(row, 1);
    const wxString ids = grid->getDataIndex(row, 0);
    // The file name is the part of the marker between "{IMG:" and the next colon: "{IMG:a.png:"
    // leads to "/Images/a.png" below the data directory.
    const wxString tag = "<img src=\"" + Options::getDataDirectory() + "/Images/" + wxGetBetween(image, "{IMG:", ":", 0, 0) +
                         "\" >";
    filter->appendFilter("@id_tourney in(" + ids + ")", Array<wxString>(), "");
    *description = "Tournament: " + tag + "&nbsp;" + name;
    // The switch to hands is complete before control returns to getQueryStackInfo, which then
    // loads this graph with the filter extended above.
    graph->clearCompletely();
    createHandsGraph();
}
