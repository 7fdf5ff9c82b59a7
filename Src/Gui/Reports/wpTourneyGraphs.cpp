/*
 * Provides the tournament graphs page and adds it to the main window's page maker. createReports()
 * lists four labels without reports, and onDemandReport() builds the chosen one, registers its
 * query controls through standardReportInit() and hangs its options control under the same label
 * in the selector. Three entries are single graphs, and the fourth is a container holding six.
 */
#include "Gui/Reports/wpTourneyGraphs.h"

#include "Gui/Reports/cbiReportOptions.h"
#include "Gui/Reports/rptGraphOverallResults.h"
#include "Gui/Reports/rptGraphPersonalResults.h"
#include "Gui/Reports/rptGraphResultsByTime.h"
#include "Gui/Reports/rptReportContainer.h"
#include "Gui/Reports/wpCashGraphs.h"
#include "Gui/WindowMain.h"

namespace
{
// A free function, because its result is needed for the base class constructor, before the page
// itself exists.
Array<wxString> pageWords()
{
    Array<wxString> words;
    words.add("tournament");
    words.add("statistics");
    words.add("graphs");
    return words;
}
} // namespace

wpTourneyGraphs::wpTourneyGraphs(wxWindow* parent, int id)
    : wpReportPage("WP-Tourney-Graphs", parent, "Tournament", id, pageWords(), true)
{
}

wpTourneyGraphs::~wpTourneyGraphs() = default;

void wpTourneyGraphs::createReports(wxWindow*)
{
    addReport("Personal Results", nullptr, "217");
    addReport("Personal Results by Time Period", nullptr, wxString());
    addReport("Overall Results (Cash + Tournament)", nullptr, wxString());
    addReport("Global Game Statistics", nullptr, "219");
}

rptReportBase* wpTourneyGraphs::onDemandReport(wxWindow* parent, const wxString& name)
{
    cbiReportOptions* options = getReportOptions();
    if (name == "Personal Results")
    {
        auto* report = new rptGraphPersonalResults(parent, -1, "Tournament");
        standardReportInit(report);
        // The label must match the entry's name in createReports(), since it ties the control to
        // that entry. With no selector yet, the graph is still built, just without its options.
        if (options)
            options->addControlToBottom(report->createOptionsControl(options), "Personal Results");
        return report;
    }
    if (name == "Overall Results (Cash + Tournament)")
    {
        auto* report = new rptGraphOverallResults(parent, "Tournament", -1);
        standardReportInit(report);
        // Takes effect when changeReport() shows the returned report and updateControlsState()
        // passes allowMoreFilters() on to the filter bar.
        report->setAllowMoreFilters(false);
        if (options)
            options->addControlToBottom(report->createOptionsControl(options), "Overall Results (Cash + Tournament)");
        return report;
    }
    if (name == "Personal Results by Time Period")
    {
        auto* report = new rptGraphResultsByTime(parent, false);
        standardReportInit(report);
        if (cbiReportOptions* bar = getReportOptions())
            bar->addControlToBottom(report->createOptionsControl(bar), "Personal Results by Time Period");
        return report;
    }
    if (name == "Global Game Statistics")
    {
        auto* container = new rptReportContainer(parent, -1, "RPT-TourneyGlobalGameStatsGraph");
        rptReportBase* reports[] = {
            new rptGraphGameStatsPotSize(container, "Tournament"),
            new rptGraphGameStatsPlayersSawFlop(container, "Tournament"),
            new rptGraphGameStatsWinningHandsSD(container, "Tournament"),
            new rptGraphGameStatsLosingHandsSD(container, "Tournament"),
            new rptGraphGameStatsMaxStreet(container, "Tournament"),
            new rptGraphGameStatsWinningsByPos(container, "Tournament"),
        };
        const char* const captions[] = {"Pot Size",           "Players Saw Flop", "Winning Hands at SD",
                                        "Losing Hands at SD", "Max Street",       "Winnings By Position"};
        // Reports and captions are matched by position: i = 2 joins
        // rptGraphGameStatsWinningHandsSD to "Winning Hands at SD". A graph added to one array
        // needs its caption at the same place in the other, and the bound of 6 raised.
        for (int i = 0; i < 6; ++i)
        {
            standardReportInit(reports[i]);
            container->addReport(reports[i], captions[i]);
        }
        // Follows the loop so that all six graphs are already in the container.
        container->createReports();
        if (options)
            options->addControlToBottom(container->createOptionsControl(options, "Graph:"), "Global Game Statistics");
        return container;
    }
    return nullptr;
}

void TourneyGraphsPage::install()
{
    WindowMain::Services& services = WindowMain::services();
    // Kept by value so that other page kinds still reach the maker installed before this one.
    auto previous = services.createPage;
    services.createPage = [previous](const wxString& kind, wxWindow* parent) -> WindowPage* {
        if (kind == "wpTourneyGraphs")
            return new wpTourneyGraphs(parent, -1);
        return previous ? previous(kind, parent) : nullptr;
    };
}
