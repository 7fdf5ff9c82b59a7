/*
 * Registers the cash graph reports by name alone and builds each one when it is asked for.
 * createReports lists the names with no report behind them; onDemandReport compares the name it
 * gets with the same literals, makes the matching report, sets it up and, if the page has a report
 * options bar, adds the report's own controls to it under that name. The name is the link between
 * these steps, so a change to one must be made in all of them. install puts the page in front of
 * the page makers installed earlier.
 */
#include "Gui/Reports/wpCashGraphs.h"

#include "Gui/Reports/cbiReportOptions.h"
#include "Gui/Reports/rptGraphPlayerStats.h"
#include "Gui/Reports/rptGraphPostFlopRanges.h"
#include "Gui/Reports/rptGraphOverallResults.h"
#include "Gui/Reports/rptGraphPersonalResults.h"
#include "Gui/Reports/rptGraphResultsByTime.h"
#include "Gui/Reports/rptReportContainer.h"
#include "Gui/Reports/rptScatterGraph.h"
#include "Gui/Reports/vnQueryGraphGameStats.h"
#include "Gui/WindowMain.h"

// ---- The game-statistics reports -----------------------------------------------------------

rptGraphGameStatsBase::rptGraphGameStatsBase(wxWindow* parent, const wxString& gameKind)
    : rptReportBase(parent, -1, wxString())
    , m_gameKind(gameKind)
{
}

// makeGraph is virtual and is therefore called here and not in the constructor, where the derived
// report's override could not be reached yet. The graph must exist before addQuery, load and the
// layout, which all take it from m_graph.
void rptGraphGameStatsBase::createReports()
{
    m_graph = makeGraph();
    addQuery(m_graph);
    // The graph's own temporary report gives the statistics.
    wxString error;
    m_graph->load(Array<wxString>(), error, false, false);
    setPanelSizerAndControl(this, m_graph, 0);
}

namespace
{
// Makes a graph of class G under the given parent and runs init once the object is complete. It
// returns the common base type, so the six makeGraph overrides differ only in the G they name, and
// a new bar graph needs just another such override.
template <typename G>
vnQueryGraph* described(wxWindow* parent, const wxString& kind)
{
    auto* graph = new G(parent, kind);
    graph->init();
    return graph;
}
} // namespace

// Called from the base's createReports, so the report is fully constructed by then: it can serve
// as the graph's parent, and m_gameKind already holds the kind, such as "Cash". The five overrides
// below work the same way.
vnQueryGraph* rptGraphGameStatsPotSize::makeGraph()
{
    return described<vnQueryGraphPotSize>(this, m_gameKind);
}

vnQueryGraph* rptGraphGameStatsPlayersSawFlop::makeGraph()
{
    return described<vnQueryGraphPlayersSawFlop>(this, m_gameKind);
}

vnQueryGraph* rptGraphGameStatsWinningHandsSD::makeGraph()
{
    return described<vnQueryGraphWinningHandsAtSD>(this, m_gameKind);
}

vnQueryGraph* rptGraphGameStatsLosingHandsSD::makeGraph()
{
    return described<vnQueryGraphLosingHandsAtSD>(this, m_gameKind);
}

vnQueryGraph* rptGraphGameStatsMaxStreet::makeGraph()
{
    return described<vnQueryGraphMaxStreet>(this, m_gameKind);
}

vnQueryGraph* rptGraphGameStatsWinningsByPos::makeGraph()
{
    return described<vnQueryGraphWinningsByPos>(this, m_gameKind);
}

// ---- The page ------------------------------------------------------------------------------

namespace
{
Array<wxString> pageWords()
{
    Array<wxString> words;
    words.add("cash");
    words.add("statistics");
    words.add("graphs");
    return words;
}
} // namespace

wpCashGraphs::wpCashGraphs(wxWindow* parent, int id)
    : wpReportPage("WP-Cash-Graphs", parent, "Cash", id, pageWords(), true)
{
}

wpCashGraphs::~wpCashGraphs() = default;

// The parent is unused because nothing is built here. The null report leaves the making to
// onDemandReport, so a name added here also needs a branch there.
void wpCashGraphs::createReports(wxWindow*)
{
    addReport("Personal Results", nullptr, "217");
    addReport("Personal Results by Time Period", nullptr, wxString());
    addReport("Overall Results (Cash + Tournament)", nullptr, wxString());
    addReport("Global Game Statistics", nullptr, "219");
    addReport("Global Player Statistics", nullptr, "2669");
    addReport("Global Post Flop Ranges", nullptr, "2670");
    addReport("Custom Global Player Scatter Graph", nullptr, "220");
}

// The match is exact, including case and punctuation: "Overall Results" without "(Cash +
// Tournament)" falls through all the tests and returns null.
rptReportBase* wpCashGraphs::onDemandReport(wxWindow* parent, const wxString& name)
{
    if (name == "Personal Results")
        return createPersonalResults(parent);
    if (name == "Overall Results (Cash + Tournament)")
        return createOverallResults(parent);
    if (name == "Personal Results by Time Period")
    {
        auto* report = new rptGraphResultsByTime(parent, true);
        standardReportInit(report);
        if (cbiReportOptions* bar = getReportOptions())
            bar->addControlToBottom(report->createOptionsControl(bar), "Personal Results by Time Period");
        return report;
    }
    if (name == "Global Game Statistics")
        return createGlobalGameStats(parent);
    if (name == "Global Player Statistics")
        return createPlayerStats(parent);
    if (name == "Global Post Flop Ranges")
        return createPostFlopRanges(parent);
    if (name == "Custom Global Player Scatter Graph")
        return createScatterGraph(parent);
    return nullptr;
}

// The options bar can be null; the report is then returned without its option controls. The
// controls are made from the bar, so they are created only inside the test. The other create
// methods follow the same pattern.
rptReportBase* wpCashGraphs::createPersonalResults(wxWindow* parent)
{
    auto* report = new rptGraphPersonalResults(parent, -1, "Cash");
    standardReportInit(report);
    if (cbiReportOptions* options = getReportOptions())
        options->addControlToBottom(report->createOptionsControl(options), "Personal Results");
    return report;
}

rptReportBase* wpCashGraphs::createOverallResults(wxWindow* parent)
{
    auto* report = new rptGraphOverallResults(parent, "Cash", -1);
    standardReportInit(report);
    report->setAllowMoreFilters(false);
    if (cbiReportOptions* options = getReportOptions())
        options->addControlToBottom(report->createOptionsControl(options), "Overall Results (Cash + Tournament)");
    return report;
}

rptReportBase* wpCashGraphs::createGlobalGameStats(wxWindow* parent)
{
    auto* container = new rptReportContainer(parent, -1, "RPT-CashGlobalGameStatsGraph");
    // This array and captions are parallel: index 2 pairs the winning-hands report with "Winning
    // Hands at SD". A new report needs an entry at the same place in both and a higher loop bound.
    // The container is the parent of all six, not the page.
    rptReportBase* reports[] = {
        new rptGraphGameStatsPotSize(container, "Cash"),      new rptGraphGameStatsPlayersSawFlop(container, "Cash"),
        new rptGraphGameStatsWinningHandsSD(container, "Cash"), new rptGraphGameStatsLosingHandsSD(container, "Cash"),
        new rptGraphGameStatsMaxStreet(container, "Cash"),    new rptGraphGameStatsWinningsByPos(container, "Cash"),
    };
    const char* const captions[] = {"Pot Size",           "Players Saw Flop", "Winning Hands at SD",
                                    "Losing Hands at SD", "Max Street",       "Winnings By Position"};
    for (int i = 0; i < 6; ++i)
    {
        // The standard set-up runs on each of the six reports; the container itself does not go
        // through it.
        standardReportInit(reports[i]);
        container->addReport(reports[i], captions[i]);
    }
    container->setAllowMoreFilters(false);
    // Runs after the loop, so that the container already holds all six reports, and before the
    // "Graph:" choice is made from it.
    container->createReports();
    if (cbiReportOptions* options = getReportOptions())
        options->addControlToBottom(container->createOptionsControl(options, "Graph:"), "Global Game Statistics");
    return container;
}

rptReportBase* wpCashGraphs::createPlayerStats(wxWindow* parent)
{
    auto* made = new rptGraphPlayerStats(parent, -1, "Cash");
    standardReportInit(made);
    if (cbiReportOptions* options = getReportOptions())
        options->addControlToBottom(made->createOptionsControl(options), "Global Player Statistics");
    return made;
}

rptReportBase* wpCashGraphs::createPostFlopRanges(wxWindow* parent)
{
    auto* made = new rptGraphPostFlopRanges(parent, -1, "Cash");
    made->setAllowMoreFilters(false);
    standardReportInit(made);
    if (cbiReportOptions* options = getReportOptions())
        options->addControlToBottom(made->createOptionsControl(options), "Global Post Flop Ranges");
    return made;
}

rptReportBase* wpCashGraphs::createScatterGraph(wxWindow* parent)
{
    auto* made = new rptScatterGraph(parent, "Cash", -1, wxString());
    made->setAllowMoreFilters(false);
    standardReportInit(made);
    if (cbiReportOptions* options = getReportOptions())
        options->addControlToBottom(made->createOptionsControl(options), "Custom Global Player Scatter Graph");
    return made;
}

void CashGraphsPage::install()
{
    WindowMain::Services& services = WindowMain::services();
    // The earlier maker is copied before the assignment below replaces it, and the lambda keeps
    // that copy. Capturing the services' member itself would make the function call itself for
    // every other kind. With no earlier maker, an unknown kind gives null.
    auto previous = services.createPage;
    services.createPage = [previous](const wxString& kind, wxWindow* parent) -> WindowPage* {
        if (kind == "wpCashGraphs")
            return new wpCashGraphs(parent, -1);
        return previous ? previous(kind, parent) : nullptr;
    };
}
