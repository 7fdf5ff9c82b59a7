#include "Gui/Reports/wpResultsPages.h"

#include "Gui/Reports/Filters/ReportDialogCommands.h"

#include "Gui/Reports/rptSingleReport.h"
#include "Gui/WindowMain.h"

wpResultsPage::wpResultsPage(const wxString& name, wxWindow* parent, const wxString& filterSet, int id)
    : wpReportPage(name, parent, filterSet, id, Array<wxString>(), true)
{
}

void wpResultsPage::createReports(wxWindow*)
{
    addReport("Player Summary", nullptr, wxString());
    addReport("Site Summary", nullptr, wxString());
}

rptReportBase* wpResultsPage::onDemandReport(wxWindow* parent, const wxString& name)
{
    if (name == "Player Summary")
        return createPlayerSummary(parent);
    if (name == "Site Summary")
        return createSiteSummary(parent);
    return nullptr;
}

rptReportBase* wpResultsPage::createPlayerSummary(wxWindow* parent)
{
    return singleReport(parent, "Results-Player-Summary");
}

rptReportBase* wpResultsPage::createSiteSummary(wxWindow* parent)
{
    return singleReport(parent, "Results-Site-Summary");
}

rptReportBase* wpResultsPage::singleReport(wxWindow* parent, const wxString& report)
{
    rptSingleReport* made = rptSingleReport::createReport(parent, getFilterSet() + " Player/" + report);
    made->setAllowPlayerSelection(false);
    standardReportInit(made);
    return made;
}

wpCashResults::wpCashResults(wxWindow* parent, int id)
    : wpResultsPage("WP-Cash-Results", parent, "Cash", id)
{
}

wpTourneyResults::wpTourneyResults(wxWindow* parent, int id)
    : wpResultsPage("WP-Tourney-Results", parent, "Tournament", id)
{
}

wpCashStatistics::wpCashStatistics(wxWindow* parent, int id)
    : wpReportPage("WP-Cash-Statistics", parent, "Cash", id, Array<wxString>(), true)
{
}

wpTourneyStatistics::wpTourneyStatistics(wxWindow* parent, int id)
    : wpReportPage("WP-Tourney-Statistics", parent, "Tournament", id, Array<wxString>(), true)
{
}

void ResultsPages::install()
{
    // The Configure menu's report dialogs come with the report pages.
    ReportDialogCommands::install();
    WindowMain::Services& services = WindowMain::services();
    auto previous = services.createPage;
    services.createPage = [previous](const wxString& kind, wxWindow* parent) -> WindowPage* {
        if (kind == "wpCashResults")
            return new wpCashResults(parent, wxID_ANY);
        if (kind == "wpTourneyResults")
            return new wpTourneyResults(parent, wxID_ANY);
        if (kind == "wpCashStatistics")
            return new wpCashStatistics(parent, wxID_ANY);
        if (kind == "wpTourneyStatistics")
            return new wpTourneyStatistics(parent, wxID_ANY);
        return previous ? previous(kind, parent) : nullptr;
    };
}
