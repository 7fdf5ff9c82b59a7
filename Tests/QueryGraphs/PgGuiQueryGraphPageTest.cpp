// A hand graph hosted as a report of a real report page (not a bare frame): made on the
// page's first choice of its report, carrying the page's filter set and quick filters, and
// filled from the stored hands of a real cash file by the page's Refresh.
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Reports/rptReportBase.h"
#include "Gui/Reports/vnQueryGraph.h"
#include "Gui/Reports/wpReportPage.h"
#include "Reports/ReportsFixture.h"

using namespace ReportsTest;

namespace
{
// Builds its one graph only when createReports runs, so graph stays null until then. The page
// keeps a plain pointer to the report, and the test reads the graph through it.
class GraphReport : public rptReportBase
{
public:
    using rptReportBase::rptReportBase;
    // The order of steps matters: the axis must exist before a statistic can name it by index 0,
    // and createQuery builds the definition from the series added so far. addQuery is what makes
    // the graph turn up in the page's getQueryControls.
    void createReports() override
    {
        graph = new vnQueryGraph(this, wxID_ANY, "PageHandsWinnings", "Cash", true);
        graph->driveTicks(true);
        graph->setXAxis(vnQueryGraph::xaxis_hands);
        graph->addYAxis("Won", vnQueryGraph::yaxis_currency, true, -1, -1, true);
        graph->addYAxisStat(0, "Amount Won", wxColour(0, 120, 0), 0, false, false, false);
        graph->createQuery("");
        addQuery(graph);
        setPanelSizerAndControl(this, graph, 0);
    }
    vnQueryGraph* graph = nullptr;
};

class GraphPage : public wpReportPage
{
public:
    explicit GraphPage(wxWindow* parent)
        : wpReportPage("WP-Graph-Page", parent, "Cash", wxID_ANY, Array<wxString>(), true)
    {
    }
    // Registers the name with a null report, which leaves the creation to onDemandReport when the
    // page first switches to "Graph".
    void createReports(wxWindow*) override { addReport("Graph", nullptr, wxString()); }
    rptReportBase* onDemandReport(wxWindow* parent, const wxString& name) override
    {
        // Must match the name given to addReport, otherwise the page gets no report and
        // page->report stays null.
        if (name != "Graph")
            return nullptr;
        report = new GraphReport(parent, wxID_ANY, "Graph");
        standardReportInit(report);
        return report;
    }
    GraphReport* report = nullptr;
};

class PgGuiQueryGraphPage : public ReportsFixture
{
};
} // namespace

TEST_F(PgGuiQueryGraphPage, TheGraphOfAReportPageIsFilledFromTheStoredHandsByThePagesRefresh)
{
    auto* bar = new vnButtonBar(frame, wxID_ANY, "BBAR-Graph", true, wxEXPAND, 0, false, false);
    place(bar);
    auto* page = new GraphPage(bar);
    bar->addPage("Graph", page, false);
    page->create();
    bar->selectPage(page);
    bar->show();
    frame->Layout();
    GuiFixture::pumpEvents(100);
    page->changeReport("Graph");
    GuiFixture::pumpEvents(50);
    ASSERT_NE(page->report, nullptr);
    vnQueryGraph* graph = page->report->graph;
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(page->getShownReport(), page->report);
    ASSERT_EQ(page->getQueryControls().getCount(), 1);
    EXPECT_EQ(page->getQueryControls()[0], graph);
    std::vector<std::string> filters;
    for (const wxString& name : graph->getGlobalFilters())
        filters.push_back(utf8(name));
    EXPECT_EQ(filters, (std::vector<std::string>{"Cash", "Cash Quick"}));

    page->btnRefresh(wpReportPage::ID_REFRESH_CASH);
    // Waits for both the loaded flag and the data, and gives up after 2000 rounds so that a failed
    // load ends in the asserts below, which print the graph's empty text.
    for (int i = 0; i < 2000 && !(graph->isLoaded() && graph->getData()); ++i)
    {
        graph->refreshTick();
        GuiFixture::pumpEvents(10);
    }
    ASSERT_TRUE(graph->isLoaded()) << utf8(graph->getEmptyText());
    SmartPointer<vnGraphCtrlData> data = graph->getData();
    ASSERT_TRUE(data) << utf8(graph->getEmptyText());
    // Doubling single quotes keeps a hero name such as O'Neil a valid SQL literal.
    const std::string where = " FROM cash_hand_player_statistics s JOIN player p ON p.id_player = s.id_player "
                              "WHERE p.player_name = '" + utf8(wxReplace(hero, "'", "''")) + "'";
    const int hands = std::atoi(scalar("SELECT count(*)" + where).c_str());
    const double total = std::atof(scalar("SELECT sum(s.amt_won)" + where).c_str());
    ASSERT_GT(hands, 0);
    EXPECT_EQ(data->getNumDataPointArrays(), 1);
    EXPECT_EQ(data->getDataPointSize(0), hands);
    // The axis accumulates, so the last point equals the sum over all hands. The earlier check
    // that hands is above zero keeps the index hands - 1 valid, and 0.005 absorbs the rounding of
    // the text and floating-point sums.
    EXPECT_NEAR(data->getDataPointDouble(0, hands - 1), total, 0.005);
    EXPECT_EQ(graph->getGraph()->getGraphData().get(), data.get());
}
