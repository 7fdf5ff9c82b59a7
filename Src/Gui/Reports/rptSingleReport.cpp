/*
 * One stored definition is shown in one grid, built by the static createReport in a single call;
 * the constructor alone leaves m_grid null until the member createReport runs.
 */
#include "Gui/Reports/rptSingleReport.h"

#include "Gui/Reports/vnQueryReport.h"

rptSingleReport* rptSingleReport::createReport(wxWindow* parent, const wxString& definition)
{
    auto* report = new rptSingleReport(parent, wxID_ANY, definition);
    report->createReport(definition);
    return report;
}

rptSingleReport::rptSingleReport(wxWindow* parent, int id, const wxString& definition)
    : rptReportBase(parent, id, "SummaryDetails-" + definition)
{
}

rptSingleReport::~rptSingleReport() = default;

void rptSingleReport::createReport(const wxString& definition)
{
    wxString error;
    m_grid = new vnQueryReport(this, wxID_ANY, definition);
    // The grid needs its query before load can be asked of it.
    m_grid->setQuery(definition, error, false);
    m_grid->load(Array<wxString>(), error, false, false);
    addQuery(m_grid);
    setPanelSizerAndControl(this, m_grid, 0);
    reportsCreated();
}
