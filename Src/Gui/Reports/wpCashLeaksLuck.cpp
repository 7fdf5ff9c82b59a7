/*
 * Offers two cash reports by name and builds each when onDemandReport is asked for it. The two
 * take different routes: the leak analysis is told directly to create its contents, while the bell
 * curve goes through the page's standard set-up. The bell curve report wraps a single query
 * control, which it configures, loads and registers in its createReports.
 */
#include "Gui/Reports/wpCashLeaksLuck.h"

#include "Gui/Reports/rptCashLeaksAnalysis.h"
#include "Gui/Reports/vnQueryBellCurveGraph.h"
#include "Gui/WindowMain.h"

rptBellCurveGraph::rptBellCurveGraph(wxWindow* parent, const wxString& gameType, int id, const wxString& name)
    : rptReportBase(parent, id, "BellCurveGraph-" + name)
    , m_gameType(gameType)
{
}

void rptBellCurveGraph::createReports()
{
    m_control = new vnQueryBellCurveGraph(this, -1, "BellCurveGraph", m_gameType);
    // The three switches are set before createQuery and load, so both run with flushes, straights
    // and sets turned on.
    m_control->showFlushes(true);
    m_control->showStraights(true);
    m_control->showSets(true);
    m_control->createQuery();
    wxString error;
    m_control->load(Array<wxString>(), error, false, false);
    addQuery(m_control);
    setPanelSizerAndControl(this, m_control, 5);
    // Comes last, when the control is loaded, registered and laid out.
    reportsCreated();
}

namespace
{
Array<wxString> pageWords()
{
    Array<wxString> words;
    words.add("cash");
    words.add("leaks");
    words.add("reports");
    return words;
}
} // namespace

wpCashLeaksLuck::wpCashLeaksLuck(wxWindow* parent, int id)
    : wpReportPage("WP-Cash-LeaksLuck", parent, "Cash", id, pageWords(), true)
{
}

wpCashLeaksLuck::~wpCashLeaksLuck() = default;

void wpCashLeaksLuck::createReports(wxWindow*)
{
    addReport("Leaks Analysis", nullptr, "212");
    addReport("Overall Luck Bell Curve", nullptr, "213");
}

rptReportBase* wpCashLeaksLuck::onDemandReport(wxWindow* parent, const wxString& name)
{
    if (name == "Leaks Analysis")
    {
        // Its controls load with the analysis' own filter, not with the page's.
        auto* report = new rptCashLeaksAnalysis(parent, -1);
        // This branch skips standardReportInit, so the contents have to be created explicitly
        // before the report is returned.
        report->createReports();
        return report;
    }
    if (name == "Overall Luck Bell Curve")
        return createBellCurveOverall(parent);
    return nullptr;
}

rptReportBase* wpCashLeaksLuck::createBellCurveOverall(wxWindow* parent)
{
    auto* report = new rptBellCurveGraph(parent, "Cash", -1, wxString());
    standardReportInit(report);
    return report;
}

void LeaksLuckPage::install()
{
    WindowMain::Services& services = WindowMain::services();
    // Copied before it is replaced, so that kinds other than this page's still reach the earlier
    // maker.
    auto previous = services.createPage;
    services.createPage = [previous](const wxString& kind, wxWindow* parent) -> WindowPage* {
        if (kind == "wpCashLeaksLuck")
            return new wpCashLeaksLuck(parent, -1);
        return previous ? previous(kind, parent) : nullptr;
    };
}
