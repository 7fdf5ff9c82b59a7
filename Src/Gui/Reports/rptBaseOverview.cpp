/*
 * Builds the two-pane frame of an overview report and routes drill-downs, zooms and filter
 * messages between the parts that subclasses put into it. createReports calls the subclass hooks
 * in a fixed order, the graph area before the bottom reports, since hand lists keep the graph
 * pointer they are given. A drill-down arrives in getQueryStackInfo, asks processQueryStackInfo
 * which graph to reload and goes on to loadGraph, which also sets the message box. Chart zooms
 * reach the lists as a local filter that is set and removed under one name, "CHART ZOOM".
 */
#include "Gui/Reports/rptBaseOverview.h"

#include <wx/panel.h>
#include <wx/sizer.h>

#include "Core/Log.h"
#include "Filters/Filter.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnHtmlWindow.h"
#include "Gui/Controls/vnKeyStats.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnResizer.h"
#include "Gui/Reports/vnQueryGraph.h"
#include "Gui/Reports/vnQueryKeyStats.h"
#include "Gui/Reports/vnQueryReport.h"
#include "Gui/Reports/vnQueryReportStack.h"

namespace
{
// Loads with the filter if there is one and unfiltered if it is null. A null control is skipped,
// so callers can pass members that a subclass has left empty.
void loadPlain(vnQueryCtrlBase* control, Filter* filter)
{
    if (!control)
        return;
    wxString error;
    if (filter)
        control->load(Array<wxString>(), *filter, error, false, false);
    else
        control->load(Array<wxString>(), error, false, false);
}
} // namespace

rptBaseOverview::rptBaseOverview(wxWindow* parent, int id, const wxString& name, const wxString& gameType,
                                 const wxString& reportPart)
    : rptReportBase(parent, id, "BaseOverview-" + name)
    , gameType(gameType)
    , reportPart(reportPart)
{
}

void rptBaseOverview::createReports()
{
    resizer = new vnResizer(this, wxID_ANY, wxVERTICAL, 0, wxString());
    auto* upper = new wxPanel(resizer, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    // The control comes back through the pointer, so an overriding subclass decides what keyStats
    // holds.
    createKeyStats(upper, &keyStats);
    addQuery(keyStats);
    // Reset before the hook runs: a subclass without a graph leaves it null, and the later code
    // tests for that.
    graph = nullptr;
    createGraphArea(upper);
    setPanelSizerAndControl(upper, keyStats, 0);

    m_lower = new wxPanel(resizer, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    const wxString name = getReportName();
    groupingBar =
        new vnButtonBar(m_lower, wxID_ANY, "BBAR-" + name + "-Reports-Grouping-Parent", true, 0x2000, 0x800, true, false);
    auto* basicPanel = new wxPanel(groupingBar, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    groupingBar->addPage("Basic", basicPanel);
    basicBar = new vnButtonBar(basicPanel, wxID_ANY, "BBAR-" + name + "-Reports-Groupings-Basic", false, 0x200, 0x800,
                               false, false);
    auto* advancedPanel =
        new wxPanel(groupingBar, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    groupingBar->addPage("Advanced", advancedPanel);
    // Both nested bars carry the same name: they are mirrors of each other.
    advancedBar = new vnButtonBar(advancedPanel, wxID_ANY, "BBAR-" + name + "-Reports-Groupings-Basic", false, 0x200,
                                  0x800, false, false);
    // The subclass adds its pages here, before the bars are mirrored and the saved settings are
    // loaded, so that both steps find the pages in place.
    createBottomReports(groupingBar, basicBar, advancedBar);
    basicBar->mirror(advancedBar);
    setPanelSizerAndControl(basicPanel, basicBar, 0);
    setPanelSizerAndControl(advancedPanel, advancedBar, 0);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(groupingBar, 1, wxEXPAND | wxLEFT | wxRIGHT, 13);
    sizer->AddSpacer(5);
    messageWindow = new vnHtmlWindow(m_lower, wxID_ANY, wxDefaultPosition, wxSize(1200, 40),
                                     wxBORDER_NONE | wxHW_SCROLLBAR_NEVER, "vnHtmlWindow");
    messageWindow->SetBorders(0);
    messageWindow->setFilteredByStyle();
    m_slots.addSlot(messageWindow->signalLinkClicked.connect(new Slot_1_MemFunc<rptBaseOverview, const wxString&>(
        &messageWindow->signalLinkClicked, this, &rptBaseOverview::linkClicked)));
    // The box takes no room until there is a message: window and sizer item are both hidden, and
    // hideDisplayFilterMsg later switches the two together.
    messageWindow->Hide();
    sizer->Add(messageWindow, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM, 0);
    sizer->Hide(messageWindow);
    m_lower->SetSizerAndFit(sizer);
    m_lower->Layout();
    groupingBar->show();
    groupingBar->loadSettings();

    resizer->setWindow1(upper);
    resizer->setWindow2(m_lower);
    resizer->setSashPosPercent(50);
    resizer->trackSize = true;
    resizer->lastSize = resizer->GetSize();
    setPanelSizerAndControl(this, resizer, 0);
    reportsCreated();
}

// The null test covers a call that comes before createReports has made the bar.
void rptBaseOverview::postProcess()
{
    if (groupingBar)
        groupingBar->saveSettings();
}

// Derives the texts from the two constructor arguments: a game type "Cash" with the part "Results"
// gives the name "KS-Cash-Results-KeyStats" and the definition "Cash Player/Results-KeyStats".
void rptBaseOverview::getKeyStatsInfo(wxString* name, wxString* definition, wxString* title)
{
    *name = "KS-" + gameType + "-" + reportPart + "-KeyStats";
    *definition = gameType + " Player/" + reportPart + "-KeyStats";
    *title = "Overview";
}

void rptBaseOverview::createKeyStats(wxWindow* parent, vnQueryKeyStats** out)
{
    wxString name;
    wxString definition;
    wxString title;
    getKeyStatsInfo(&name, &definition, &title);
    // An override of getKeyStatsInfo may leave the title empty; the control is then called "Key
    // Stats".
    auto* made = new vnQueryKeyStats(parent, wxID_ANY, name, title.empty() ? wxString("Key Stats") : title);
    *out = made;
    wxString error;
    made->setQuery(definition, error, false);
    made->load(Array<wxString>(), error, false, false);
    m_slots.addSlot(made->sigLoaded.connect(
        new Slot_1_MemFunc<rptBaseOverview, vnQueryCtrlBase*>(&made->sigLoaded, this, &rptBaseOverview::keyStatsShown)));
}

// Runs on sigLoaded of the key statistics. The rows are logged as "title=value" pairs joined by
// commas; the keyStatLoaded hook is called afterwards even if there was nothing to log.
void rptBaseOverview::keyStatsShown(vnQueryCtrlBase* control)
{
    // The figures shown, for the log.
    if (keyStats && keyStats->getKeyStats())
    {
        wxString line;
        for (vnKeyStatDisplay* row : keyStats->getKeyStats()->getRows())
            line += (line.empty() ? "" : ", ") + row->getTitle() + "=" + row->getValueText();
        logMessage("rptBaseOverview", "[" + getReportName() + "] Key statistics: " + line);
    }
    keyStatLoaded(control);
}

// The list stores the graph pointer as it is at this moment, so the graph has to exist before this
// call; one made later does not reach the list by itself.
void rptBaseOverview::createHandListReport(wxWindow* parent, vnQueryReportHandsGraphLink** out, const wxString& title)
{
    auto* hands = new vnQueryReportHandsGraphLink(parent, wxID_ANY, "Hand List", true, title, graph);
    *out = hands;
    wxString error;
    hands->setQuery(gameType + " Hand/Hands", error, false);
    hands->load(Array<wxString>(), error, false, false);
}

vnQueryReport* rptBaseOverview::createReport(wxWindow* parent, const wxString& name, const wxString& definition)
{
    auto* report = new vnQueryReport(parent, wxID_ANY, name);
    wxString error;
    report->setQuery(definition, error, false);
    report->load(Array<wxString>(), error, false, false);
    report->keepRowActive(true, 0, 0);
    return report;
}

// A subclass calls this for a stack it makes; without it, a return to the root would not reach
// queryStackBackToRoot. Drill-downs do not come this way but through the getQueryStackInfo
// callback.
void rptBaseOverview::connectToQueryStack(vnQueryReportStack* stack)
{
    m_slots.addSlot(stack->backToRootSignal.connect(
        new Slot_0_MemFunc<rptBaseOverview>(&stack->backToRootSignal, this, &rptBaseOverview::queryStackBackToRoot)));
    m_slots.addSlot(stack->breadcrumbSignal.connect(new Slot_1_MemFunc<rptBaseOverview, vnQueryReport*>(
        &stack->breadcrumbSignal, this, &rptBaseOverview::queryStackBreadcrumb)));
}

// Static because the stack takes a plain function and a context pointer. The context has to be
// passed as an rptBaseOverview pointer, since the cast back from void* cannot adjust it. A null
// answer from processQueryStackInfo leaves graph, key statistics and message as they were.
void rptBaseOverview::getQueryStackInfo(void* context, vnQueryReportStack* stack, vnQueryReport* previous,
                                        vnQueryReport* current, Filter* filter, wxString* label)
{
    auto* self = static_cast<rptBaseOverview*>(context);
    if (!self || !filter)
        return;
    Filter local;
    wxString message;
    wxString scratch;
    // A null label is replaced by a scratch string, so overrides can write to it without a test.
    vnQueryGraph* made =
        self->processQueryStackInfo(stack, previous, current, filter, &local, label ? label : &scratch, &message);
    if (!made)
        return;
    self->loadGraph(made, filter, &local, nullptr, message);
    loadPlain(self->keyStats, filter);
}

void rptBaseOverview::loadGraph(vnQueryGraph* target, Filter* stackFilter, Filter* localFilter, wxString*,
                                wxString& message)
{
    if (target)
        loadPlain(target, stackFilter);
    if (target && target == graph)
        loadPlain(keyStats, localFilter);
    wxString text;
    // The text joins the new message with a zoom note that is still in force, so a drill-down does
    // not lose the note. With both empty the text stays empty and the box is hidden below.
    if (!message.empty() || !zoomMessage.empty())
    {
        lastMessage = message;
        text = frameFilterMsg(message + zoomMessage);
        logMessage("Filter Message", text);
    }
    hideDisplayFilterMsg(text);
    relayout();
}

// Shows the box for a non-empty text and hides it for an empty one. The sizer item follows the
// window, so the layout gives the box its room or takes it back.
void rptBaseOverview::hideDisplayFilterMsg(const wxString& text)
{
    if (!messageWindow)
        return;
    if (!text.empty())
    {
        shownMessage = frameFilterMsg(text);
        messageWindow->setPage(shownMessage, vnHtmlWindow::PAGE_CENTER | vnHtmlWindow::PAGE_ITALIC);
        messageWindow->Show();
        if (m_lower && m_lower->GetSizer())
            m_lower->GetSizer()->Show(messageWindow, true);
    }
    else
    {
        lastMessage.clear();
        shownMessage.clear();
        messageWindow->setPage(wxString(), 0);
        messageWindow->Hide();
        if (m_lower && m_lower->GetSizer())
            m_lower->GetSizer()->Show(messageWindow, false);
    }
    Layout();
}

void rptBaseOverview::relayout()
{
    if (m_lower)
        m_lower->Layout();
    Layout();
    Refresh();
}

void rptBaseOverview::queryStackBackToRoot()
{
    if (graph)
        graph->unzoom(true);
    // Local filters outlast the return to the root, so their message is asked for again. The
    // filter itself is thrown away because only the text is needed; with the default hook the text
    // stays empty and the box disappears.
    Filter discarded;
    wxString message;
    applyLocalFilters(&discarded, &message);
    hideDisplayFilterMsg(message);
    relayout();
}

void rptBaseOverview::appendLocalFilter(wxString& text, Filter* filter, wxString* message)
{
    OverviewFilters::appendLocalFilter(text, filter, message);
}

void rptBaseOverview::linkClicked(const wxString& link)
{
    linkLabel(link);
}

// Compares the link text exactly and ignores anything else. Both hooks are empty here, so a
// subclass that puts these links into its messages has to override them.
void rptBaseOverview::linkLabel(const wxString& link)
{
    if (link == "Unzoom")
        graphUnzoom();
    else if (link == "Remove All")
        removeAllFilters();
}

void rptBaseOverview::zoomReportByDates(vnQueryGraph* source, vnQueryReport* grid, vnQueryReportHands* hands,
                                        wxString column1, wxString column2, const vnGraphCtrl::zoom_info& zoom,
                                        bool flag)
{
    // An index of -1 at either end means no zoom and takes the filter off again. Otherwise one
    // filter is built from the source graph and set on both lists, so they show the same range;
    // either list may be null.
    if (zoom.indexBegin == -1 || zoom.indexEnd == -1)
    {
        if (grid)
            grid->removeLocalFilter("CHART ZOOM");
        if (hands)
            hands->removeLocalFilter("CHART ZOOM");
        return;
    }
    Filter filter;
    if (source)
        source->appendZoomFilterWithinDateRange(&filter, column1, column2, zoom, flag);
    if (grid)
        grid->setLocalFilter(filter, "CHART ZOOM");
    if (hands)
        hands->setLocalFilter(filter, "CHART ZOOM");
}

void rptBaseOverview::zoomReportByIDs(vnQueryReport* grid, vnQueryReportHands* hands, const Array<int>& ids,
                                      const wxString& column, const vnGraphCtrl::zoom_info&)
{
    // Here the id list decides instead of the zoom indexes: an empty one removes the filter. The
    // filter is built by the page's own graph, not by one passed in.
    if (ids.isEmpty())
    {
        if (grid)
            grid->removeLocalFilter("CHART ZOOM");
        if (hands)
            hands->removeLocalFilter("CHART ZOOM");
        return;
    }
    Filter filter;
    if (graph)
        graph->appendZoomFilterAllIDs(&filter, ids, column);
    if (grid)
        grid->setLocalFilter(filter, "CHART ZOOM");
    if (hands)
        hands->setLocalFilter(filter, "CHART ZOOM");
}

void rptBaseOverview::followInTwin(vnQueryReportStack* twin, vnQueryReport* previous, vnQueryReport* twinReport,
                                   vnQueryReport* twinTarget)
{
    if (m_inTwinDrill || !twin || !twinReport || twin->getActiveReport() == twinTarget || !previous->grid)
        return;
    wxString error;
    // The search below needs the twin's rows, and a list that has not been opened yet may have
    // none.
    if (!twinReport->isLoaded())
        twinReport->load(Array<wxString>(), error, false, true);
    const int row = previous->grid->getActiveRow();
    if (row < 0 || !twinReport->grid)
        return;
    // Rows are matched by id and not by position, as the two lists may be sorted differently: id
    // 42 can be row 3 here and row 7 there.
    const int id = previous->grid->getRowID(row);
    for (int i = 0; i < twinReport->grid->getRowCount(); ++i)
        if (twinReport->grid->getRowID(i) == id)
        {
            m_inTwinDrill = true;
            ++m_twinDrills;
            // The row is made active before the double click, because drill handlers take their
            // data from the active row. The guard covers just the work done inside these two
            // calls.
            twinReport->grid->setActiveRow(i, false, false, true);
            twinReport->grid->simMouseDoubleClick(i);
            m_inTwinDrill = false;
            break;
        }
}
