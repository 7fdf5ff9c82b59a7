#include "Gui/Reports/wpResultsPages.h"

#include "Gui/Reports/rptSingleReport.h"
#include "Gui/WindowMain.h"

namespace
{
// A single-definition report for the page: it lists all players or all sites, so the
// page turns its player choice off while it is shown.
rptReportBase* singleReport(wpReportPage& page, wxWindow* parent, const wxString& definition)
{
    rptSingleReport* report = rptSingleReport::createReport(parent, definition);
    report->setAllowPlayerSelection(false);
    page.standardReportInit(report);
    return report;
}
} // namespace

wpCashResults::wpCashResults(wxWindow* parent, int id)
    : wpReportPage("WP-Cash-Results", parent, "Cash", id, Array<wxString>(), true)
{
}

void wpCashResults::createReports(wxWindow*)
{
    addReport("Player Summary", nullptr, wxString());
    addReport("Site Summary", nullptr, wxString());
}

rptReportBase* wpCashResults::onDemandReport(wxWindow* parent, const wxString& name)
{
    if (name == "Player Summary")
        return createPlayerSummary(parent);
    if (name == "Site Summary")
        return createSiteSummary(parent);
    return nullptr;
}

rptReportBase* wpCashResults::createPlayerSummary(wxWindow* parent)
{
    return singleReport(*this, parent, "Cash Player/Results-Player-Summary");
}

rptReportBase* wpCashResults::createSiteSummary(wxWindow* parent)
{
    return singleReport(*this, parent, "Cash Player/Results-Site-Summary");
}

wpTourneyResults::wpTourneyResults(wxWindow* parent, int id)
    : wpReportPage("WP-Tourney-Results", parent, "Tournament", id, Array<wxString>(), true)
{
}

void wpTourneyResults::createReports(wxWindow*)
{
    addReport("Player Summary", nullptr, wxString());
    addReport("Site Summary", nullptr, wxString());
}

rptReportBase* wpTourneyResults::onDemandReport(wxWindow* parent, const wxString& name)
{
    if (name == "Player Summary")
        return createPlayerSummary(parent);
    if (name == "Site Summary")
        return createSiteSummary(parent);
    return nullptr;
}

rptReportBase* wpTourneyResults::createPlayerSummary(wxWindow* parent)
{
    return singleReport(*this, parent, "Tournament Player/Results-Player-Summary");
}

rptReportBase* wpTourneyResults::createSiteSummary(wxWindow* parent)
{
    return singleReport(*this, parent, "Tournament Player/Results-Site-Summary");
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
