/*
 * Defines the cash and tournament Results and Statistics pages and puts them into the main
 * window's page maker. createReports() lists labels with null reports, and onDemandReport() later
 * maps the chosen label to a builder; the two Results subclasses try their own labels first and
 * then ask wpResultsPage. The builders pass each report, or each member of a grouped one, through
 * standardReportInit(), which ties its query controls to the page's filters and refresh. A label
 * therefore has to be spelled the same in the list, in the dispatch and where an options control
 * is attached to it.
 */
#include "Gui/Reports/wpResultsPages.h"

#include <initializer_list>
#include <utility>

#include "Gui/Reports/Filters/ReportDialogCommands.h"

#include "Gui/Reports/cbiReportOptions.h"
#include "Gui/Reports/rptCalendarView.h"
#include "Gui/Reports/rptCashOverview.h"
#include "Gui/Reports/rptHeatMapHoldemHands.h"
#include "Gui/Reports/rptReportContainer.h"
#include "Gui/Reports/rptSingleReport.h"
#include "Gui/Reports/rptSummaryDetails.h"
#include "Gui/Reports/rptTourneyOverview.h"
#include "Gui/Reports/rptVsPlayerChart.h"
#include "Gui/Reports/rptVsPlayerReport.h"
#include "Gui/Tournaments/cbiTourneyResults.h"
#include "Gui/WindowMain.h"

wpResultsPage::wpResultsPage(const wxString& name, wxWindow* parent, const wxString& filterSet, int id)
    : wpReportPage(name, parent, filterSet, id, Array<wxString>(), true)
{
}

// The tournament page appends this list to its own entries. The cash page does not call it,
// because "Money Flow Chart" stands between these reports there, so a report added here must also
// be added to wpCashResults::createReports() to appear on both pages.
void wpResultsPage::createReports(wxWindow*)
{
    addReport("Final Hands at Showdown", nullptr, "205");
    addReport("Hero vs Villain", nullptr, wxString());
    addReport("Currency Exchange Rate", nullptr, wxString());
    addReport("Player Summary", nullptr, wxString());
    addReport("Site Summary", nullptr, wxString());
}

// The comparison is exact, including case. A label that matches nothing gives null, which
// changeReport() logs as a failed creation.
rptReportBase* wpResultsPage::onDemandReport(wxWindow* parent, const wxString& name)
{
    if (name == "Final Hands at Showdown")
        return createFinalHands(parent);
    if (name == "Hero vs Villain")
        return createVsPlayerReport(parent);
    if (name == "Currency Exchange Rate")
        return createCurrencyExchangeRate(parent);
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

rptReportBase* wpResultsPage::createFinalHands(wxWindow* parent)
{
    // One class serves both kinds of page, as the filter set is handed to it.
    rptReportBase* made = new rptResultsFinalHands(parent, getFilterSet());
    standardReportInit(made);
    return made;
}

rptReportBase* wpResultsPage::createVsPlayerReport(wxWindow* parent)
{
    rptReportBase* made = new rptVsPlayerReport(parent, getFilterSet(), wxID_ANY, wxString());
    standardReportInit(made);
    return made;
}

rptReportBase* wpResultsPage::createCurrencyExchangeRate(wxWindow* parent)
{
    rptReportBase* made = nullptr;
    // Unlike the final hands, the exchange rate has a class for each kind of page; any set other
    // than "Cash" gets the tournament one.
    if (getFilterSet() == "Cash")
        made = new rptCashCurrencyExchangeRate(parent);
    else
        made = new rptTourneyCurrencyExchangeRate(parent);
    standardReportInit(made);
    return made;
}

rptReportBase* wpResultsPage::singleReport(wxWindow* parent, const wxString& report)
{
    // The path is put together from the filter set: on the cash page, "Results-Player-Summary"
    // becomes "Cash Player/Results-Player-Summary".
    rptSingleReport* made = rptSingleReport::createReport(parent, getFilterSet() + " Player/" + report);
    // Has to be set before the report is returned, because changeReport() shows it right
    // afterwards and updateControlsState() then reads allowPlayerSelection().
    made->setAllowPlayerSelection(false);
    standardReportInit(made);
    return made;
}

// The window name is also the key under which the open report is remembered, so renaming it would
// lose the user's last choice. "Cash" is compared literally elsewhere, for the Refresh button's id
// and for the exchange rate class.
wpCashResults::wpCashResults(wxWindow* parent, int id)
    : wpResultsPage("WP-Cash-Results", parent, "Cash", id)
{
}

// The order here is the order handed to the selector, and the first entry opens when no report is
// remembered. The last argument goes to setReportVideoID(), which is skipped for an empty string.
void wpCashResults::createReports(wxWindow*)
{
    addReport("Overview", nullptr, wxString());
    addReport("All-In Equity Adjusted", nullptr, wxString());
    addReport("Summary", nullptr, wxString());
    addReport("Calendar", nullptr, wxString());
    addReport("Final Hands at Showdown", nullptr, "205");
    addReport("Hero vs Villain", nullptr, wxString());
    addReport("Money Flow Chart", nullptr, wxString());
    addReport("Currency Exchange Rate", nullptr, wxString());
    addReport("Player Summary", nullptr, wxString());
    addReport("Site Summary", nullptr, wxString());
}

rptReportBase* wpCashResults::onDemandReport(wxWindow* parent, const wxString& name)
{
    if (name == "Overview")
        return createOverview(parent);
    if (name == "All-In Equity Adjusted")
        return createExpectedValue(parent);
    if (name == "Summary")
        return createSummary(parent);
    if (name == "Money Flow Chart")
        return createMoneyFlowChart(parent);
    if (name == "Calendar")
        return createCalendar(parent);
    // The five shared labels are not handled above, so they must reach the base class; without
    // this call they would be listed but never built.
    return wpResultsPage::onDemandReport(parent, name);
}

namespace
{
// Members are made with the group as their parent, after the group.
using MemberFn = rptReportBase* (*)(wxWindow*);
// Gives every report class a creator of the same function type, so that different classes can
// stand in one member list. T needs a constructor that can be called with just the parent window.
template <typename T>
rptReportBase* make(wxWindow* parent)
{
    return new T(parent);
}

// A group report of the members in their order, each under its caption, with its
// "Group By:" choice shown under the page entry `label` while the group is shown.
rptReportBase* groupOf(wpReportPage* page, wxWindow* parent, const wxString& groupName, const wxString& label,
                       std::initializer_list<std::pair<MemberFn, const char*>> members)
{
    // Made first because it is the parent window of every member.
    auto* group = new rptReportContainer(parent, wxID_ANY, groupName);
    Array<rptReportBase*> made;
    for (const auto& member : members)
        made.add(member.first(group));
    int i = 0;
    // Walks the list a second time in the same order, so made[i] meets its own caption: in
    // createExpectedValue(), i = 0 pairs the stake report with "Stake" and i = 4 the date report
    // with "Date".
    for (const auto& member : members)
    {
        // The members go through the page's setup one by one and the group does not, so this is
        // where their query controls get the page's filters and join its refresh.
        page->standardReportInit(made[i]);
        group->addReport(made[i], member.second);
        ++i;
    }
    // Called directly, and after the loop, so that the group already holds all its members.
    group->createReports();
    // The selector exists only once loadControlBarItems() has run; for a group built before that,
    // no options control is made. The label must equal the entry's name in createReports().
    if (cbiReportOptions* options = page->getReportOptions())
        options->addControlToBottom(group->createOptionsControl(options, wxString()), label);
    return group;
}
} // namespace

// Seven groupings under one page entry. All seven are created when the entry is first chosen, not
// one at a time as the user switches between them.
rptReportBase* wpCashResults::createExpectedValue(wxWindow* parent)
{
    return groupOf(this, parent, "RPT-CashStatisticsContainer-EV", "All-In Equity Adjusted",
                   {
                       {&make<rptCashResultsEVLimit>, "Stake"},
                       {&make<rptCashResultsEVPosition>, "Position"},
                       {&make<rptCashResultsEVSession>, "Session"},
                       {&make<rptCashResultsEVSessionTables>, "Table Session"},
                       {&make<rptCashResultsEVDate>, "Date"},
                       {&make<rptCashResultsEVStartingHands>, "Starting Hands (Holdem)"},
                       {&make<rptCashResultsEVStartingHandsOmaha>, "Starting Hands (Omaha)"},
                   });
}

rptReportBase* wpCashResults::createSummary(wxWindow* parent)
{
    // wpCashStatistics::createSummary() passes the same group name with other member classes, so
    // the name alone does not tell the two containers apart.
    return groupOf(this, parent, "RPT-CashStatisticsContainer", "Summary",
                   {
                       {&make<rptCashSummaryLimit>, "Stake"},
                       {&make<rptCashSummaryPosition>, "Position"},
                       {&make<rptCashSummaryPositionFull>, "Position (Full Ring)"},
                       {&make<rptCashSummarySession>, "Session"},
                       {&make<rptCashSummarySessionTables>, "Table Session"},
                       {&make<rptCashSummaryDate>, "Date"},
                       {&make<rptCashSummaryStartingHands>, "Starting Hands (Holdem)"},
                       {&make<rptCashSummaryStartingHandsOmaha>, "Starting Hands (Omaha)"},
                   });
}

rptReportBase* wpCashResults::createMoneyFlowChart(wxWindow* parent)
{
    // The set is written out instead of taken from getFilterSet(), as this builder belongs to the
    // cash page alone.
    rptReportBase* made = new rptVsPlayerChart(parent, "Cash", -1, wxString());
    standardReportInit(made);
    return made;
}

rptReportBase* wpCashResults::createCalendar(wxWindow* parent)
{
    rptReportBase* made = new rptCashCalendarView(parent, -1);
    standardReportInit(made);
    return made;
}

wpTourneyResults::wpTourneyResults(wxWindow* parent, int id)
    : wpResultsPage("WP-Tourney-Results", parent, "Tournament", id)
{
}

void wpTourneyResults::createReports(wxWindow* parent)
{
    addReport("Overview", nullptr, wxString());
    addReport("Calendar", nullptr, wxString());
    // Appending the shared list after the two own entries makes seven in all and keeps "Overview"
    // first, which makes it the default report.
    wpResultsPage::createReports(parent);
}

rptReportBase* wpTourneyResults::onDemandReport(wxWindow* parent, const wxString& name)
{
    if (name == "Overview")
        return createOverview(parent);
    if (name == "Calendar")
        return createCalendar(parent);
    return wpResultsPage::onDemandReport(parent, name);
}

rptReportBase* wpCashResults::createOverview(wxWindow* parent)
{
    rptReportBase* made = new rptCashResultsOverview(parent);
    standardReportInit(made);
    return made;
}

rptReportBase* wpTourneyResults::createCalendar(wxWindow* parent)
{
    rptReportBase* made = new rptTourneyCalendarView(parent, -1);
    standardReportInit(made);
    return made;
}

void wpTourneyResults::loadControlBarItems(vnControlBar* bar)
{
    wpResultsPage::loadControlBarItems(bar);
    bar->addControl(new cbiTourneyResults(bar->itemArea));
}

rptReportBase* wpTourneyResults::createOverview(wxWindow* parent)
{
    rptReportBase* made = new rptTourneyResultsOverview(parent);
    standardReportInit(made);
    return made;
}

wpStatisticsPage::wpStatisticsPage(const wxString& name, wxWindow* parent, const wxString& filterSet, int id)
    : wpReportPage(name, parent, filterSet, id, Array<wxString>(), true)
{
}

void wpStatisticsPage::createReports(wxWindow*)
{
    addReport("Overview", nullptr, wxString());
    addReport("Summary", nullptr, wxString());
    addReport("Holdem Hand Range Visualizer", nullptr, "209");
    addReport("Facing Preflop Action", nullptr, "211");
}

rptReportBase* wpStatisticsPage::onDemandReport(wxWindow* parent, const wxString& name)
{
    if (name == "Overview")
    {
        rptReportBase* made = nullptr;
        // Only the overview is chosen by filter set here. The summary differs by its whole member
        // list, so each subclass supplies its own createSummary().
        if (getFilterSet() == "Cash")
            made = new rptCashStatisticsOverview(parent);
        else
            made = new rptTourneyStatisticsOverview(parent);
        standardReportInit(made);
        return made;
    }
    if (name == "Summary")
        return createSummary(parent);
    if (name == "Holdem Hand Range Visualizer")
        return createHoldemHandsHeatmap(parent);
    if (name == "Facing Preflop Action")
        return createFacingPreflop(parent);
    return nullptr;
}

rptReportBase* wpStatisticsPage::createHoldemHandsHeatmap(wxWindow* parent)
{
    auto* made = new rptHeatMapHoldemHands(parent, getFilterSet(), wxID_ANY, wxString());
    standardReportInit(made);
    // A report that was built stays in its entry and is not asked for again, so this control is
    // added just once per page. The label ties it to the page entry of that name.
    if (cbiReportOptions* options = getReportOptions())
        options->addControlToBottom(made->createOptionsControl(options), "Holdem Hand Range Visualizer");
    return made;
}

rptReportBase* wpStatisticsPage::createFacingPreflop(wxWindow* parent)
{
    rptReportBase* made = new rptStatsFacingPreflop(parent, getFilterSet());
    standardReportInit(made);
    return made;
}

wpCashStatistics::wpCashStatistics(wxWindow* parent, int id)
    : wpStatisticsPage("WP-Cash-Statistics", parent, "Cash", id)
{
}

rptReportBase* wpCashStatistics::createSummary(wxWindow* parent)
{
    // The same eight captions in the same order as on the cash Results page, but over the
    // rptCashStat classes.
    return groupOf(this, parent, "RPT-CashStatisticsContainer", "Summary",
                   {
                       {&make<rptCashStatSummaryLimit>, "Stake"},
                       {&make<rptCashStatSummaryPosition>, "Position"},
                       {&make<rptCashStatSummaryPositionFull>, "Position (Full Ring)"},
                       {&make<rptCashStatSummarySession>, "Session"},
                       {&make<rptCashStatSummarySessionTables>, "Table Session"},
                       {&make<rptCashStatSummaryDate>, "Date"},
                       {&make<rptCashStatSummaryStartingHands>, "Starting Hands (Holdem)"},
                       {&make<rptCashStatSummaryStartingHandsOmaha>, "Starting Hands (Omaha)"},
                   });
}

wpTourneyStatistics::wpTourneyStatistics(wxWindow* parent, int id)
    : wpStatisticsPage("WP-Tourney-Statistics", parent, "Tournament", id)
{
}

rptReportBase* wpTourneyStatistics::createSummary(wxWindow* parent)
{
    // Tournaments are grouped by description, buy-in and tournament where the cash list has stake,
    // session, table session and date; the position and starting hand groupings are in both.
    return groupOf(this, parent, "RPT-TourneyStatisticsContainer", "Summary",
                   {
                       {&make<rptTourneyStatSummaryDesc>, "Description"},
                       {&make<rptTourneyStatSummaryBuyin>, "Buy-In"},
                       {&make<rptTourneyStatSummaryTournament>, "Tournament"},
                       {&make<rptTourneyStatSummaryPosition>, "Position"},
                       {&make<rptTourneyStatSummaryPositionFull>, "Position (Full Ring)"},
                       {&make<rptTourneyStatSummaryStartingHands>, "Starting Hands (Holdem)"},
                       {&make<rptTourneyStatSummaryStartingHandsOmaha>, "Starting Hands (Omaha)"},
                   });
}

void ResultsPages::install()
{
    // The Configure menu's report dialogs come with the report pages.
    ReportDialogCommands::install();
    WindowMain::Services& services = WindowMain::services();
    // Copied before createPage is replaced and captured by value. Reading services.createPage
    // inside the lambda instead would make it call itself without end for a kind it does not know.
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
        // Kinds not matched above go to the maker installed earlier, so several install() calls
        // can stack; with none installed, the result is null.
        return previous ? previous(kind, parent) : nullptr;
    };
}
