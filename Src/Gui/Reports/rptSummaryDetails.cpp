/*
 * Summary rows drive a set of detail pages, from the general split window down to table-driven
 * summaries. createReports builds the frame and lets the subclass hooks fill the upper and lower
 * half, then reportsCreated loads the root summary. From there a row change passes through
 * reportRowChanged to summaryChanged, which gets a filter from getFilterForRow and loads every
 * detail page with it. The titles and definitions must be set before createReports, and
 * summaryReports must hold the root summary first, as backToRoot and the initial load use index 0.
 */
#include "Gui/Reports/rptSummaryDetails.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "Filters/Filter.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnResizer.h"
#include "Gui/Reports/vnQueryGraph.h"
#include "Gui/Reports/vnQueryReport.h"
#include "Gui/Reports/vnQueryReportStack.h"

#include "Gui/Reports/vnQueryReportHands.h"

// ---- rptSummaryDetails ----

rptSummaryDetails::rptSummaryDetails(wxWindow* parent, int id, const wxString& name)
    : rptReportBase(parent, id, "SummaryDetails-" + name)
{
}

// This calls pure virtual hooks, so it must not run from a constructor, where the subclass part
// does not exist yet.
void rptSummaryDetails::createReports()
{
    resizer = new vnResizer(this, wxID_ANY, wxVERTICAL, 0, wxString());
    auto* upper = new wxPanel(resizer, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    stack = new vnQueryReportStack(upper, wxID_ANY, wxString());
    m_slots.addSlot(stack->backToRootSignal.connect(
        new Slot_0_MemFunc<rptSummaryDetails>(&stack->backToRootSignal, this, &rptSummaryDetails::backToRoot)));
    createSummaryReports(stack);
    setPanelSizerAndControl(upper, stack, 2);

    auto* lower =
        new wxPanel(resizer, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    detailsBar = new vnButtonBar(lower, wxID_ANY, "BBAR-" + getReportName() + "-Details", true, 0x200, 0x800, false,
                                 false);
    createDetailReports(detailsBar);
    setPanelSizerAndControl(lower, detailsBar, 2);
    detailsBar->show();
    // The saved page is restored once createDetailReports has added the pages it may refer to.
    detailsBar->loadSettings();

    resizer->setWindow1(upper);
    resizer->setWindow2(lower);
    resizer->setSashPosPercent(40);
    resizer->trackSize = true;
    resizer->lastSize = resizer->GetSize();

    setPanelSizerAndControl(this, resizer, 0);
    // This comes last because the subclass may load a summary here, and a resulting row change
    // needs the detail pages in place.
    reportsCreated();
}

void rptSummaryDetails::postProcess()
{
    if (detailsBar)
        detailsBar->saveSettings();
}

void rptSummaryDetails::processRefresh()
{
    // Detail pages are emptied and not reloaded, because their filter comes from summary rows; the
    // next summaryChanged fills them.
    for (int i = 0; i < detailReports.getCount(); ++i)
        detailReports[i]->clear();
}

void rptSummaryDetails::addSummaryReport(vnQueryReport* report)
{
    summaryReports.add(report);
    addQuery(report);
    report->grid->allowMultiHighlight(true);
    // The grid's own signal is used, so each summary level reports to the same slot.
    Signal_1<int>& changed = report->grid->sigRowChanged;
    m_slots.addSlot(changed.connect(
        new Slot_1_MemFunc<rptSummaryDetails, int>(&changed, this, &rptSummaryDetails::reportRowChanged)));
}

void rptSummaryDetails::addDetailReport(vnQueryCtrlBase* control)
{
    detailReports.add(control);
    control->shouldRefresh(false);
    addQuery(control);
}

void rptSummaryDetails::reportRowChanged(int)
{
    // The row number is ignored, as the filter is made from all highlighted rows. Since the signal
    // does not say which grid sent it, the first visible summary is taken as the one meant.
    for (int i = 0; i < summaryReports.getCount(); ++i)
        if (summaryReports[i]->IsShown())
        {
            summaryChanged(summaryReports[i]);
            return;
        }
}

void rptSummaryDetails::backToRoot()
{
    // The root is the summary added first. Its highlighted rows decide the details again once the
    // stack has returned to it.
    if (!summaryReports.isEmpty())
        summaryChanged(summaryReports[0]);
}

// ---- rptSimpleSummaryDetails ----

rptSimpleSummaryDetails::rptSimpleSummaryDetails(wxWindow* parent, const wxString& gameType, int id,
                                                 const wxString& name)
    : rptSummaryDetails(parent, id, name)
    , gameType(gameType)
{
}

void rptSimpleSummaryDetails::setSummaryReport(const wxString& title, const wxString& report)
{
    summaryTitle = title;
    summaryReport = report;
}

void rptSimpleSummaryDetails::setDetailHands(const wxString& title, const wxString& report)
{
    handsTitle = title;
    handsReport = report;
}

void rptSimpleSummaryDetails::createSummaryReports(vnQueryReportStack* into)
{
    // The title serves both as the grid's name and as its label in the stack.
    auto* report = new vnQueryReport(into, wxID_ANY, summaryTitle);
    wxString error;
    report->setQuery(summaryReport, error, false);
    addSummaryReport(report);
    // A single level has nothing to drill into, so no context and no callback are given.
    into->addReport(summaryTitle, report, nullptr, nullptr);
    report->keepRowActive(true, 0, 0);
}

void rptSimpleSummaryDetails::createDetailReports(vnButtonBar* bar)
{
    hands = new vnQueryReportHands(bar, wxID_ANY, handsTitle, true, handsTitle);
    wxString error;
    hands->setQuery(handsReport, error, false);
    bar->addPage(handsTitle, hands);
    addDetailReport(hands);

    graph = new vnQueryGraph(bar, wxID_ANY, "{GRP-HandGraph}", gameType, true);
    graph->setTitle(wxString());
    graph->setXAxis(vnQueryGraph::xaxis_hands);
    graph->getGraph()->showLegend(false);
    graph->getGraph()->setMargins(2);
    const wxColour blue(91, 195, 255, 255);
    // Every game type other than "Cash" is counted in chips on a plain number axis.
    const bool cash = gameType == "Cash";
    // addYAxis returns the index that addYAxisStat needs, so the variable is reused for each axis
    // in turn.
    int axis = graph->addYAxis(cash ? "Currency Won" : "Chips Won",
                               cash ? vnQueryGraph::yaxis_currency : vnQueryGraph::yaxis_number, true, -1, -1, true);
    graph->addYAxisStat(axis, cash ? "My Currency Won" : "Chips Won", blue, 0, false, false, false);
    axis = graph->addYAxis("Date", vnQueryGraph::yaxis_text, false, -1, -1, false);
    graph->addYAxisStat(axis, "Date", blue, 0, false, false, false);
    // The axis is called "_IdHand" for both kinds of game, the name later given to
    // setGraphClickSignal; just the statistic on it differs. It lets a clicked point be traced to
    // its hand.
    axis = graph->addYAxis("_IdHand", vnQueryGraph::yaxis_number, false, -1, -1, false);
    if (cash)
        graph->addYAxisStat(axis, "_IdHand", blue, 0, false, false, false);
    else
        graph->addYAxisStat(axis, "IdHand", wxColour(0, 0, 0, 255), 0, false, false, false);
    // The query is created after all statistics are added, since it has to fetch each of them.
    graph->createQuery(wxString());
    bar->addPage("Graph", graph);
    addDetailReport(graph);

    Signal_1<vnGraphCtrl::zoom_info&>& zoom = graph->setGraphZoomSignal();
    m_slots.addSlot(zoom.connect(new Slot_1_MemFunc<rptSimpleSummaryDetails, vnGraphCtrl::zoom_info&>(
        &zoom, this, &rptSimpleSummaryDetails::graphZoom)));
    Signal_1<vnGraphCtrl::click_info&>& click = graph->setGraphClickSignal("_IdHand");
    m_slots.addSlot(click.connect(new Slot_1_MemFunc<rptSimpleSummaryDetails, vnGraphCtrl::click_info&>(
        &click, this, &rptSimpleSummaryDetails::graphClick)));
}

void rptSimpleSummaryDetails::summaryChanged(vnQueryReport* summary)
{
    const wxString text = getFilterForRow(summary);
    // No usable rows means no filter, and loading without one would not limit the details to any
    // rows. The pages keep their present content and the load counter stays unchanged.
    if (text.empty())
        return;
    Filter filter;
    filter.appendFilter(text, Array<wxString>(), wxString());
    // One change counts once, however many pages it loads: with the hand list and the graph the
    // counter rises by 1, not by 2.
    ++m_detailLoads;
    // Hidden pages are loaded too, so switching between list and graph shows the same hands.
    for (int i = 0; i < detailReports.getCount(); ++i)
    {
        wxString error;
        detailReports[i]->load(Array<wxString>(), filter, error, false, false);
    }
}

void rptSimpleSummaryDetails::reportsCreated()
{
    if (summaryReports.isEmpty())
        return;
    wxString error;
    // Only the root summary is loaded here; a second level depends on the row chosen in the first.
    summaryReports[0]->load(Array<wxString>(), error, false, false);
}

vnQueryReport* rptSimpleSummaryDetails::handList() const
{
    return hands;
}

void rptSimpleSummaryDetails::graphZoom(vnGraphCtrl::zoom_info&)
{
    if (graph)
        graph->Refresh(true);
}

void rptSimpleSummaryDetails::graphClick(vnGraphCtrl::click_info& info)
{
    // The busy cursor lasts until the end of the scope, so it covers the opening of the hand. The
    // click is replayed as a double-click in the hand list, which keeps one way of opening a hand
    // for both pages.
    wxBusyCursor busy;
    if (hands)
        hands->dblClickEmulate(info.id);
}

// ---- rptTableSummary ----

rptTableSummary::rptTableSummary(wxWindow* parent, const SummaryFilters::Spec& spec)
    : rptSimpleSummaryDetails(parent, spec.section, wxID_ANY, spec.reportName)
    , m_spec(spec)
{
    // Set in the constructor so that createReports finds them. m_spec is a reference, so the entry
    // must outlive the report, as a static one does.
    setSummaryReport(spec.summaryTitle, spec.summaryReport);
    setDetailHands(spec.detailTitle, spec.handsReport);
}

void rptTableSummary::createSummaryReports(vnQueryReportStack* into)
{
    // A null or empty second title means a one-level summary; secondLevel then stays null.
    if (!m_spec.secondTitle || !*m_spec.secondTitle)
    {
        rptSimpleSummaryDetails::createSummaryReports(into);
        return;
    }
    wxString error;
    firstLevel = new vnQueryReport(into, wxID_ANY, summaryTitle);
    firstLevel->setQuery(summaryReport, error, false);
    addSummaryReport(firstLevel);
    // The callback is static, so the report passes itself as the context and gets it back there.
    into->addReport(summaryTitle, firstLevel, this, &rptTableSummary::getQueryStackInfo);
    secondLevel = new vnQueryReport(into, wxID_ANY, m_spec.secondTitle);
    secondLevel->setQuery(m_spec.secondReport, error, false);
    addSummaryReport(secondLevel);
    into->addReport(m_spec.secondTitle, secondLevel, this, &rptTableSummary::getQueryStackInfo);
}

wxString rptTableSummary::getFilterForRow(vnQueryReport* summary)
{
    if (!summary)
        return wxString();
    GridSummaryRows rows(summary->grid);
    // The flag tells which level the rows belong to, as the two levels list different things. It
    // is false for a one-level summary, where secondLevel is null.
    return SummaryFilters::forRows(m_spec, rows, secondLevel && summary == secondLevel);
}

void rptTableSummary::getQueryStackInfo(void* context, vnQueryReportStack*, vnQueryReport* previous, vnQueryReport*,
                                        Filter* filter, wxString*)
{
    auto* self = static_cast<rptTableSummary*>(context);
    // Only a step down from the first level narrows the next one; any other move adds no filter.
    if (!self || !filter || !previous || previous != self->firstLevel)
        return;
    GridSummaryRows rows(previous->grid);
    // Drilling uses the single active row, unlike the details, which follow all highlighted rows.
    // The value is the sort value of column 0, not its displayed text.
    const wxString entry = SummaryFilters::drillDown(self->m_spec.drill, rows.sortValue(rows.activeRow(), 0));
    if (!entry.empty())
        filter->appendFilter(entry, Array<wxString>(), wxString());
}

// ---- rptCashResultsEVBase ----

void rptCashResultsEVBase::createDetailReports(vnButtonBar* bar)
{
    rptSimpleSummaryDetails::createDetailReports(bar);
    // Axis 0 is the one the base class adds first, so the equity line shares its scale with the
    // money won.
    graph->addYAxisStat(0, "_EquityAllIn", wxColour(160, 160, 0), 0, false, true, false);
    // The base class hides the legend for its single line; with two lines it is needed to tell
    // them apart.
    graph->getGraph()->showLegend(true);
    // The base class has already created a query without the equity statistic, so it is created
    // again to include it.
    graph->createQuery(wxString());
}
