#pragma once

#include "Gui/Reports/rptBaseOverview.h"
#include "Gui/Reports/vnQueryGraph.h"

class wxCheckBox;
class wxCommandEvent;

// The bar graph of the places page: one bar per finishing place, as high as that place's
// share of the finishes, labelled with the place, the count and the percentage.
class vnGraphCtrlBarsPanel : public vnQueryGraph
{
public:
    vnGraphCtrlBarsPanel(wxWindow* parent, int id);
    void init();
    void postPopulate() override;
    void menuRefresh() override {}
    void customXAxis(wxString prefix, wxString& xTitle, wxString& section, wxString& orderBy, wxString& grouping,
                     Array<wxString>& stats) override;
    // Labels the bars of the chart from its points (series 0 the counts, series 1 the places).
    static void labelBars(vnGraphCtrl* chart);
};

// The overview of the tournament results and statistics pages: the key statistics with
// the "Tournament", "Places" and "Hands" graphs, and by description, buy-in, tournament,
// date (and position in the statistics flavour) a Basic and an Advanced drill-down stack.
// A drilled row filters the whole overview; a tournament row draws its hands and opens its
// hand list. GUI thread only.
class rptTourneyOverview : public rptBaseOverview
{
    wxDECLARE_EVENT_TABLE();

public:
    enum Group
    {
        DESC = 0,
        BUYIN,
        TOURNEY,
        DATE,
        POSITION,
        GROUPS
    };
    // The reports of a bar, in this order.
    enum Role
    {
        DESC_GRID = 0,
        DESC_SEL_GRID,
        DESC_HANDS,
        BUYIN_GRID,
        BUYIN_SEL_GRID,
        BUYIN_HANDS,
        TOURNEY_GRID,
        TOURNEY_HANDS,
        MONTH_GRID,
        DATE_GRID,
        DATE_TOURNEY_GRID,
        DATE_HANDS,
        POSITION_GRID,
        POSITION_HANDS,
        ROLES
    };
    // The group texts (the tournament group has none).
    enum Text
    {
        TEXT_DESC = 0,
        TEXT_BUYIN,
        TEXT_DATE,
        TEXT_POSITION,
        TEXTS
    };

    rptTourneyOverview(wxWindow* parent, int id, const wxString& name, const wxString& reportPart, bool statistics);

    void processRefresh() override { m_refreshPending = true; }
    void keyStatLoaded(vnQueryCtrlBase*) override {}
    void createGraph(wxWindow* parent, vnQueryGraph** out) override;
    void createGraphArea(wxPanel* panel) override;
    void createBottomReports(vnButtonBar* grouping, vnButtonBar* basic, vnButtonBar* advanced) override;
    void createHandListReport(wxWindow* parent, vnQueryReportHandsGraphLink** out, const wxString& title) override;
    void queryStackBreadcrumb(vnQueryReport* report) override;
    void queryStackBackToRoot() override;
    void applyLocalFilters(Filter* filter, wxString* message) override;
    vnQueryGraph* processQueryStackInfo(vnQueryReportStack* stack, vnQueryReport* previous, vnQueryReport* current,
                                        Filter* stackFilter, Filter* localFilter, wxString* label,
                                        wxString* message) override;
    void zoomKeyStats(vnQueryGraph* graph, const vnGraphCtrl::zoom_info& zoom, const wxString& column) override;
    void graphUnzoom() override;
    void removeAllFilters() override;
    void linkLabel(const wxString& link) override;

    virtual bool createHandsGraph(vnQueryReport* report, int row, Filter* filter);
    virtual bool createFinishesGraph();
    virtual bool createTourneyGraph();
    virtual void hideDisplayFilterMsg();
    using rptBaseOverview::hideDisplayFilterMsg;

    void chkBox(wxCommandEvent& event);
    void graphClickTourney(vnGraphCtrl::click_info& click);
    void graphClickHands(vnGraphCtrl::click_info& click);
    void graphZoomTourney(vnGraphCtrl::zoom_info& zoom);
    void graphZoomHands(vnGraphCtrl::zoom_info& zoom);
    void rptTourneyGraphLoaded(vnQueryCtrlBase* control);
    void bbarGraphPageSwitch(int index, const wxString& name);
    void graphPageShown();
    void tnySelected(int row);
    void createBottomReports(vnButtonBar* grouping, vnButtonBar* bar, const wxString& kind, int index);
    void graphZoomMsg(const vnGraphCtrl::zoom_info& zoom);
    vnQueryReport* findVisibleReport(bool* handListShown);

    wxString getRowFilter(vnQueryReport* grid, int row);
    static wxString parseBuyinFilter(const wxString& text) { return OverviewFilters::parseBuyinFilter(text); }
    void setOtherReportFilters(vnQueryReport* leaveOut, Filter* filter);
    vnQueryReport* getParallelReport(vnQueryReport* report);
    void resetAllFilters();

    bool findRole(vnQueryReport* report, int* bar, int* role) const;
    vnQueryReport* report(int bar, int role) const { return m_reports[bar][role]; }
    vnQueryReportStack* stack(int bar, int group) const { return m_stacks[bar][group]; }
    const wxString& groupText(int text) const { return m_texts[text]; }
    const wxString& selectedTourney() const { return m_selectedTourney; }
    vnQueryGraph* tourneyGraph() const { return graph; }
    vnGraphCtrlBarsPanel* finishesGraph() const { return m_finishes; }
    vnQueryGraph* handsGraph() const { return m_hands; }
    vnButtonBar* graphBar() const { return m_graphBar; }
    wxCheckBox* checkBox(int index) const { return m_checks[index]; }
    bool statistics() const { return m_statistics; }
    // How many times the hands graph was rebuilt (for tests).
    int getHandsGraphBuilds() const { return m_handsBuilds; }
    // Whether the tournament graph shows its legend.
    bool tourneyLegendShown() const { return m_legend; }

    wxString tourneyIdColumn;
    wxString lastHandsTourney;

private:
    bool m_statistics;
    bool m_refreshPending = false;
    bool m_creatingHands = false;
    int m_handsBuilds = 0;
    bool m_legend = false;
    bool m_hideChecks = false;
    vnQueryReport* m_reports[2][ROLES] = {};
    vnQueryReportStack* m_stacks[2][GROUPS] = {};
    wxString m_texts[TEXTS];
    wxString m_selectedTourney;
    vnGraphCtrlBarsPanel* m_finishes = nullptr;
    vnQueryGraph* m_hands = nullptr;
    vnButtonBar* m_graphBar = nullptr;
    wxCheckBox* m_checks[4] = {};
};

class rptTourneyResultsOverview : public rptTourneyOverview
{
public:
    explicit rptTourneyResultsOverview(wxWindow* parent)
        : rptTourneyOverview(parent, wxID_ANY, "Tourney-Results-Overview", "Results", false)
    {
    }
};

class rptTourneyStatisticsOverview : public rptTourneyOverview
{
public:
    explicit rptTourneyStatisticsOverview(wxWindow* parent)
        : rptTourneyOverview(parent, wxID_ANY, "Tourney-Statistics-Overview", "Statistics", true)
    {
    }
};
