#pragma once

#include "Gui/Reports/wpReportPage.h"

// The four results and statistics pages of the main window. Each lists its reports by
// label and builds a report the first time its label is chosen. The lists hold the
// reports this program has; the others join in their order as they come.
class wpCashResults : public wpReportPage
{
public:
    wpCashResults(wxWindow* parent, int id);
    void createReports(wxWindow* parent) override;
    rptReportBase* onDemandReport(wxWindow* parent, const wxString& name) override;
    rptReportBase* createPlayerSummary(wxWindow* parent);
    rptReportBase* createSiteSummary(wxWindow* parent);
};

class wpTourneyResults : public wpReportPage
{
public:
    wpTourneyResults(wxWindow* parent, int id);
    void createReports(wxWindow* parent) override;
    rptReportBase* onDemandReport(wxWindow* parent, const wxString& name) override;
    rptReportBase* createPlayerSummary(wxWindow* parent);
    rptReportBase* createSiteSummary(wxWindow* parent);
};

class wpCashStatistics : public wpReportPage
{
public:
    wpCashStatistics(wxWindow* parent, int id);
};

class wpTourneyStatistics : public wpReportPage
{
public:
    wpTourneyStatistics(wxWindow* parent, int id);
};

namespace ResultsPages
{
// Makes the main window build these pages in place of its empty stand-ins, chaining to
// the page maker installed before. At start, before the main window exists.
void install();
} // namespace ResultsPages
