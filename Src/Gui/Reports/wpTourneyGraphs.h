#pragma once

// The tournament "Graphs" page: the personal results graph and the global game statistics
// of tournaments, each built the first time it is chosen. GUI thread only.

#include "Gui/Reports/wpReportPage.h"

class wpTourneyGraphs : public wpReportPage
{
public:
    wpTourneyGraphs(wxWindow* parent, int id);
    ~wpTourneyGraphs() override;

    void createReports(wxWindow* parent) override;
    rptReportBase* onDemandReport(wxWindow* parent, const wxString& name) override;
};

namespace TourneyGraphsPage
{
// Makes the main window build the tournament graphs page in place of its empty stand-in,
// chaining to the page maker installed before. At start, before the main window exists.
void install();
} // namespace TourneyGraphsPage
