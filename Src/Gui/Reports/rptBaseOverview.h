#pragma once

#include "Gui/Controls/Charts/vnGraphCtrl.h"
#include "Gui/Reports/rptReportBase.h"
#include "Gui/Reports/rptOverviewFilters.h"
#include "Gui/Reports/vnQueryReportHands.h"

class Filter;
class vnButtonBar;
class vnHtmlWindow;
class vnQueryGraph;
class vnQueryKeyStats;
class vnQueryReport;
class vnQueryReportStack;
class vnResizer;
class wxPanel;

using OverviewFilters::FILTER_STR;

// The hand list of the overviews: a hand list that remembers the graph it belongs to.
class vnQueryReportHandsGraphLink : public vnQueryReportHands
{
public:
    vnQueryReportHandsGraphLink(wxWindow* parent, int id, const wxString& name, bool optionBar,
                                const wxString& title, vnQueryGraph* graph)
        : vnQueryReportHands(parent, id, name, optionBar, title)
        , graph(graph)
    {
    }
    void prePopulate() override { vnQueryReport::prePopulate(); }
    vnQueryGraph* graph;
};

// The twin stacks' lists, by bar (Basic, Advanced) and role: where a list stands (false when
// it is none of them) and its twin in the other bar.
template <int Roles>
bool findTwinRole(vnQueryReport* const (&lists)[2][Roles], const vnQueryReport* control, int* bar, int* role)
{
    if (!control)
        return false;
    for (int b = 0; b < 2; ++b)
        for (int r = 0; r < Roles; ++r)
            if (lists[b][r] == control)
            {
                if (bar)
                    *bar = b;
                if (role)
                    *role = r;
                return true;
            }
    return false;
}

template <int Roles>
vnQueryReport* twinOf(vnQueryReport* const (&lists)[2][Roles], const vnQueryReport* control)
{
    int bar = 0;
    int role = 0;
    return findTwinRole(lists, control, &bar, &role) ? lists[1 - bar][role] : nullptr;
}

// The frame of the cash and tournament overviews: above, the key statistics with a graph
// area the subclass fills; below, a "Basic" and an "Advanced" page of drill-down stacks
// the subclass makes, and the filter message with its links under them. A drill-down in
// any stack reaches processQueryStackInfo through the one stack callback; the subclass
// answers with the graph to reload. Named "BaseOverview-" + name. GUI thread only.
class rptBaseOverview : public rptReportBase
{
public:
    rptBaseOverview(wxWindow* parent, int id, const wxString& name, const wxString& gameType,
                    const wxString& reportPart);

    void postProcess() override;
    void createReports() override;

    virtual void getKeyStatsInfo(wxString* name, wxString* definition, wxString* title);
    virtual void createKeyStats(wxWindow* parent, vnQueryKeyStats** out);
    virtual void keyStatLoaded(vnQueryCtrlBase*) {}
    virtual void createGraph(wxWindow*, vnQueryGraph**) {}
    virtual void createGraphArea(wxPanel*) {}
    virtual void createBottomReports(vnButtonBar* grouping, vnButtonBar* basic, vnButtonBar* advanced) = 0;
    virtual void createHandListReport(wxWindow* parent, vnQueryReportHandsGraphLink** out, const wxString& title);
    virtual void queryStackBreadcrumb(vnQueryReport*) {}
    virtual void appendLocalFilter(wxString& text, Filter* filter, wxString* message);
    virtual void queryStackBackToRoot();
    virtual void applyLocalFilters(Filter*, wxString*) {}
    virtual vnQueryGraph* processQueryStackInfo(vnQueryReportStack* stack, vnQueryReport* previous,
                                                vnQueryReport* next, Filter* stackFilter, Filter* localFilter,
                                                wxString* label, wxString* message) = 0;
    virtual void zoomReportByDates(vnQueryGraph* graph, vnQueryReport* grid, vnQueryReportHands* hands,
                                   wxString column1, wxString column2, const vnGraphCtrl::zoom_info& zoom,
                                   bool flag);
    virtual void zoomReportByIDs(vnQueryReport* grid, vnQueryReportHands* hands, const Array<int>& ids,
                                 const wxString& column, const vnGraphCtrl::zoom_info& zoom);
    virtual void zoomKeyStats(vnQueryGraph*, const vnGraphCtrl::zoom_info&, const wxString&) {}
    virtual void graphUnzoom() {}
    virtual void removeAllFilters() {}
    virtual void linkLabel(const wxString& link);
    virtual void hideDisplayFilterMsg(const wxString& text);

    vnQueryReport* createReport(wxWindow* parent, const wxString& name, const wxString& definition);
    void connectToQueryStack(vnQueryReportStack* stack);
    static void getQueryStackInfo(void* context, vnQueryReportStack* stack, vnQueryReport* previous,
                                  vnQueryReport* current, Filter* filter, wxString* label);
    void loadGraph(vnQueryGraph* graph, Filter* stackFilter, Filter* localFilter, wxString* unused,
                   wxString& message);
    static wxString frameFilterMsg(const wxString& text) { return OverviewFilters::frameFilterMsg(text); }

    // The lower pane, for layouts after filter changes.
    wxPanel* getLowerPanel() const { return m_lower; }

    wxString gameType;
    wxString reportPart;
    wxString zoomMessage;
    wxString lastMessage;
    vnResizer* resizer = nullptr;
    vnButtonBar* groupingBar = nullptr;
    vnButtonBar* basicBar = nullptr;
    vnButtonBar* advancedBar = nullptr;
    vnHtmlWindow* messageWindow = nullptr;
    vnQueryKeyStats* keyStats = nullptr;
    vnQueryGraph* graph = nullptr;
    // The page the message box shows now (empty while it is hidden).
    wxString shownMessage;

    int getTwinDrills() const { return m_twinDrills; }

protected:
    void relayout();
    // Drills the twin bar's stack after a drill on this one: the twin report's row with the
    // id of `previous`'s active row is opened, unless the twin already shows `twinTarget`.
    // The guard keeps the twin's run from driving this stack again.
    void followInTwin(vnQueryReportStack* twin, vnQueryReport* previous, vnQueryReport* twinReport,
                      vnQueryReport* twinTarget);

    bool m_inTwinDrill = false;
    int m_twinDrills = 0;

private:
    void linkClicked(const wxString& link);
    void keyStatsShown(vnQueryCtrlBase* control);
    wxPanel* m_lower = nullptr;
};
