#pragma once

#include "Gui/Reports/rptBaseOverview.h"

// The overview of the cash results and statistics pages: the key statistics with the
// winnings graph, and by stake, position, session and date a Basic and an Advanced
// drill-down stack. A drilled row filters the whole overview (one link per group in the
// filter message); a graph zoom filters every list and the key statistics; the Basic and
// Advanced stack of a group follow each other. GUI thread only.
class rptCashOverview : public rptBaseOverview
{
public:
    enum Group
    {
        STAKE = 0,
        POSITION,
        SESSION,
        DATE,
        GROUPS
    };
    // The ten reports of a bar, in this order.
    enum Role
    {
        STAKE_GRID = 0,
        STAKE_HANDS,
        POSITION_GRID,
        POSITION_HANDS,
        SESSION_TIME_GRID,
        SESSION_GRID,
        SESSION_HANDS,
        MONTH_GRID,
        DATE_GRID,
        DATE_HANDS,
        ROLES
    };

    rptCashOverview(wxWindow* parent, int id, const wxString& name, const wxString& reportPart, bool currency);

    void createGraph(wxWindow* parent, vnQueryGraph** out) override;
    void createGraphArea(wxPanel* panel) override;
    void createBottomReports(vnButtonBar* grouping, vnButtonBar* basic, vnButtonBar* advanced) override;
    void queryStackBreadcrumb(vnQueryReport* report) override;
    void applyLocalFilters(Filter* filter, wxString* message) override;
    vnQueryGraph* processQueryStackInfo(vnQueryReportStack* stack, vnQueryReport* previous, vnQueryReport* next,
                                        Filter* stackFilter, Filter* localFilter, wxString* label,
                                        wxString* message) override;
    void zoomKeyStats(vnQueryGraph* graph, const vnGraphCtrl::zoom_info& zoom, const wxString& column) override;
    void graphUnzoom() override;
    void removeAllFilters() override;
    void linkLabel(const wxString& link) override;

    void graphZoom(vnGraphCtrl::zoom_info& zoom);
    void graphClick(vnGraphCtrl::click_info& click);
    void createBottomReports(vnButtonBar* grouping, vnButtonBar* bar, const wxString& kind, int index);
    void setOtherReportFilters(vnQueryReport* leaveOut, Filter* filter);
    vnQueryReport* getParallelReport(vnQueryReport* report);

    // The bar index (0 Basic, 1 Advanced) and role of a report; false for another window.
    bool findRole(vnQueryReport* report, int* bar, int* role) const;
    vnQueryReport* report(int bar, int role) const { return m_reports[bar][role]; }
    vnQueryReportStack* stack(int bar, int group) const { return m_stacks[bar][group]; }
    const wxString& groupText(int group) const { return m_groupTexts[group]; }
    // How many twin drill-downs were simulated (for tests).

private:
    bool m_currency;
    vnQueryReport* m_reports[2][ROLES] = {};
    vnQueryReportStack* m_stacks[2][GROUPS] = {};
    wxString m_groupTexts[GROUPS];
};

class rptCashResultsOverview : public rptCashOverview
{
public:
    explicit rptCashResultsOverview(wxWindow* parent)
        : rptCashOverview(parent, wxID_ANY, "Cash-Results-Overview", "Results", true)
    {
    }
};

class rptCashStatisticsOverview : public rptCashOverview
{
public:
    explicit rptCashStatisticsOverview(wxWindow* parent)
        : rptCashOverview(parent, wxID_ANY, "Cash-Statistics-Overview", "Statistics", false)
    {
    }
};
