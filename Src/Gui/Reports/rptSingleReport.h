#pragma once

#include "Gui/Reports/rptReportBase.h"

class vnQueryReport;

// The plainest report: one stored report definition in one grid filling the panel. It
// is named "SummaryDetails-" + definition; its grid carries the definition as its name
// and runs its query when it is first painted. GUI thread only.
class rptSingleReport : public rptReportBase
{
public:
    // Makes the report on the definition (a child of parent).
    static rptSingleReport* createReport(wxWindow* parent, const wxString& definition);

    rptSingleReport(wxWindow* parent, int id, const wxString& definition);
    ~rptSingleReport() override;

    // The grid exists before the page's set-up calls this: nothing to add.
    void createReports() override {}
    void createReport(const wxString& definition);

    vnQueryReport* getGrid() const { return m_grid; }

private:
    vnQueryReport* m_grid = nullptr;
};
