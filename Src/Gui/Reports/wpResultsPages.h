#pragma once

#include "Gui/Reports/wpReportPage.h"

// What the cash and tournament Results pages share: their reports by label, each built
// the first time its label is chosen, over the player section of the page's filter set.
// The list holds the reports this program has; the others join in their order as they
// come.
class wpResultsPage : public wpReportPage
{
public:
    wpResultsPage(const wxString& name, wxWindow* parent, const wxString& filterSet, int id);
    void createReports(wxWindow* parent) override;
    rptReportBase* onDemandReport(wxWindow* parent, const wxString& name) override;
    rptReportBase* createPlayerSummary(wxWindow* parent);
    rptReportBase* createSiteSummary(wxWindow* parent);
    rptReportBase* createFinalHands(wxWindow* parent);
    rptReportBase* createVsPlayerReport(wxWindow* parent);
    rptReportBase* createCurrencyExchangeRate(wxWindow* parent);

private:
    // A one-grid report on the definition of the page's player section; it lists all
    // players or all sites, so the page turns its player choice off while it is shown.
    rptReportBase* singleReport(wxWindow* parent, const wxString& report);
};

class wpCashResults : public wpResultsPage
{
public:
    wpCashResults(wxWindow* parent, int id);
    void createReports(wxWindow* parent) override;
    rptReportBase* onDemandReport(wxWindow* parent, const wxString& name) override;
    rptReportBase* createExpectedValue(wxWindow* parent);
    rptReportBase* createSummary(wxWindow* parent);
    rptReportBase* createMoneyFlowChart(wxWindow* parent);
    rptReportBase* createOverview(wxWindow* parent);
    rptReportBase* createCalendar(wxWindow* parent);
};

class wpTourneyResults : public wpResultsPage
{
public:
    wpTourneyResults(wxWindow* parent, int id);
    void createReports(wxWindow* parent) override;
    rptReportBase* onDemandReport(wxWindow* parent, const wxString& name) override;
    rptReportBase* createOverview(wxWindow* parent);
    rptReportBase* createCalendar(wxWindow* parent);
    // The report page's items, then "Results", which opens the tournament results editor.
    void loadControlBarItems(vnControlBar* bar) override;
};

// What the cash and tournament Statistics pages share: the summaries, grouped under one
// "Group By:" choice, and the preflop actions faced. The list holds the reports this
// program has; the others join in their order as they come.
class wpStatisticsPage : public wpReportPage
{
public:
    wpStatisticsPage(const wxString& name, wxWindow* parent, const wxString& filterSet, int id);
    void createReports(wxWindow* parent) override;
    rptReportBase* onDemandReport(wxWindow* parent, const wxString& name) override;
    virtual rptReportBase* createSummary(wxWindow* parent) = 0;
    rptReportBase* createHoldemHandsHeatmap(wxWindow* parent);
    rptReportBase* createFacingPreflop(wxWindow* parent);
};

class wpCashStatistics : public wpStatisticsPage
{
public:
    wpCashStatistics(wxWindow* parent, int id);
    rptReportBase* createSummary(wxWindow* parent) override;
};

class wpTourneyStatistics : public wpStatisticsPage
{
public:
    wpTourneyStatistics(wxWindow* parent, int id);
    rptReportBase* createSummary(wxWindow* parent) override;
};

namespace ResultsPages
{

// Makes the main window build these pages in place of its empty stand-ins, chaining to
// the page maker installed before. At start, before the main window exists.
void install();
} // namespace ResultsPages
