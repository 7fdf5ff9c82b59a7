// The summary-with-details report over real imported hands: only the summary loads at
// creation; each change of the highlighted rows reloads the hand list and the hand graph
// once with one filter entry; an empty selection keeps the details; the graph's axes by
// section; the details bar's name; the session drill-down entry.
#include "../Reports/ReportsFixture.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Reports/rptSummaryDetails.h"
#include "Gui/Reports/vnQueryGraph.h"
#include "Gui/Reports/vnQueryReport.h"
#include "Gui/Reports/vnQueryReportHands.h"
#include "Gui/Reports/vnQueryReportStack.h"

using namespace ReportsTest;
using ImportStarsRun::utf8;

namespace
{
class PgGuiSummaryDetails : public ReportsFixture
{
protected:
    // The arguments after the frame go to the report's constructor. createReports() has to run
    // before a test reads the summary grids, the details or the graph.
    template <typename R, typename... A>
    R* build(A... args)
    {
        auto* report = new R(frame, args...);
        report->createReports();
        place(report);
        return report;
    }
    // Both flags are needed: a control that has loaded before may have a reload pending, and its
    // old rows would then be taken for the new ones.
    static bool loaded(vnQueryCtrlBase* control)
    {
        return GuiFixture::pumpUntil([control] { return control->isLoaded() && !control->isLoadPending(); }, 20000);
    }
    // The titles in axis order, so that one comparison checks their number, text and order.
    static std::vector<std::string> axisTitles(vnQueryGraph* graph)
    {
        std::vector<std::string> titles;
        for (int i = 0; i < graph->getYAxisCount(); ++i)
            titles.push_back(utf8(graph->getYAxes()[i].title));
        return titles;
    }
};
} // namespace

TEST_F(PgGuiSummaryDetails, HighlightedRowsReloadEachDetailOnceAndAnEmptySelectionKeepsThem)
{
    auto* report = build<rptCashSummaryPosition>();
    ASSERT_EQ(report->summaryReports.getCount(), 1);
    ASSERT_EQ(report->detailReports.getCount(), 2);
    vnQueryReport* summary = report->summaryReports[0];
    // Creation loads only the summary grid; the details wait for a selected row.
    EXPECT_TRUE(summary->isLoadPending() || !summary->isLoaded());
    // Counts the reloads caused by a selection, which is how the test tells one reload from
    // several for the same change.
    EXPECT_EQ(report->getDetailLoads(), 0);
    for (int i = 0; i < report->detailReports.getCount(); ++i)
    {
        EXPECT_FALSE(report->detailReports[i]->shouldRefresh());
        EXPECT_TRUE(report->detailReports[i]->getFilter().isEmpty());
        EXPECT_FALSE(report->detailReports[i]->isLoadPending());
    }
    ASSERT_TRUE(loaded(summary));
    ASSERT_GE(summary->grid->getRowCount(), 3);
    // The kept row (the first by default) is selected after the population: the details follow it.
    GuiFixture::pumpEvents(20);
    // Two details follow the selection, yet the count is 1: it goes up once for a selection, not
    // once for each detail.
    EXPECT_EQ(report->getDetailLoads(), 1);
    // The filter is built from the first column's sort value, which holds the position's id, not
    // from the text shown in the cell.
    EXPECT_EQ(utf8(report->detailReports[1]->getFilter().getFilterNames()),
              "@(val_position_type in (" + utf8(summary->grid->getSortDataIndex(0, 0)) + "))");

    // Taken after the first automatic selection, so that the difference below covers just the two
    // calls that follow.
    const int before = report->getDetailLoads();
    summary->grid->setActiveRow(1, true, true);
    // The third argument adds the row to those already highlighted, so after both calls rows 0, 1
    // and 2 are active. No events run between the calls, and still each counts as its own change:
    // 2 loads.
    summary->grid->setActiveRow(2, true, true);
    GuiFixture::pumpEvents(20);
    EXPECT_EQ(report->getDetailLoads() - before, 2);
    const wxString ids = summary->grid->getSortDataIndex(0, 0) + "," + summary->grid->getSortDataIndex(1, 0) + "," +
                         summary->grid->getSortDataIndex(2, 0);
    // Three rows make one entry with a list of ids, not three entries. With the sort values 1, 2
    // and 3 it reads "@(val_position_type in (1,2,3))".
    const std::string expected = "@(val_position_type in (" + utf8(ids) + "))";
    // Both details must hold the same text, otherwise the graph and the hand list would show
    // different hands.
    for (int i = 0; i < report->detailReports.getCount(); ++i)
        EXPECT_EQ(utf8(report->detailReports[i]->getFilter().getFilterNames()), expected);
    ASSERT_TRUE(loaded(report->handList()));
    // A hidden page loads once it is shown.
    report->detailsBar->selectPageByTitle("Graph", true);
    ASSERT_TRUE(loaded(report->graph));

    // Clearing the highlight leaves the details as they were.
    const int loads = report->getDetailLoads();
    // Row -1 removes the highlight from the grid.
    summary->grid->setActiveRow(-1, true, false, false);
    EXPECT_TRUE(summary->grid->getActiveRows().isEmpty());
    // Called directly so that the report handles the empty selection whether or not the grid
    // announced the clearing itself.
    report->reportRowChanged(-1);
    GuiFixture::pumpEvents(20);
    // An empty selection must neither reload the details nor replace their filter; the check below
    // compares it with the one for three rows.
    EXPECT_EQ(report->getDetailLoads(), loads);
    EXPECT_EQ(utf8(report->detailReports[0]->getFilter().getFilterNames()), expected);

    // A page refresh clears the details and leaves the summary alone.
    report->processRefresh();
    EXPECT_EQ(report->handList()->grid->getRowCount(), 0);
    EXPECT_GT(summary->grid->getRowCount(), 0);
}

// Compares the row's "Hands" count with both details: the hand list, which is limited, and the
// graph, which is not.
TEST_F(PgGuiSummaryDetails, TheHandListHoldsTheHandsOfTheSelectedStake)
{
    auto* report = build<rptCashSummaryLimit>();
    vnQueryReport* summary = report->summaryReports[0];
    ASSERT_TRUE(loaded(summary));
    ASSERT_GT(summary->grid->getRowCount(), 0);
    summary->grid->setActiveRow(0, true, false, true);
    GuiFixture::pumpEvents(20);
    // The population may already have selected the first row, so the number of loads has only a
    // lower bound here.
    ASSERT_GE(report->getDetailLoads(), 1);
    ASSERT_TRUE(loaded(report->handList()));
    // A hidden page loads once it is shown.
    report->detailsBar->selectPageByTitle("Graph", true);
    ASSERT_TRUE(loaded(report->graph));
    const int hands = wxAtoi(vnReportCtrl::removeFmt(summary->grid->getDataIndex(0, summary->grid->findHeader("Hands"))));
    // The list stops at 100 hands while the graph takes them all: a stake of 250 hands gives 100
    // rows here and 250 points below.
    EXPECT_EQ(report->handList()->grid->getRowCount(), std::min(hands, 100));
    ASSERT_TRUE(report->graph->getData());
    // One point per hand of the stake.
    EXPECT_EQ(report->graph->getData()->getDataPointSize(0), hands);
}

// A filter on the player's statistics (here the position) applies to the hand list, so a
// position row lists only its own hands.
TEST_F(PgGuiSummaryDetails, APositionRowListsOnlyTheHandsOfThatPosition)
{
    auto* report = build<rptCashSummaryPosition>();
    vnQueryReport* summary = report->summaryReports[0];
    ASSERT_TRUE(loaded(summary));
    ASSERT_GT(summary->grid->getRowCount(), 1) << "the imported hands hold several positions";
    // The total over all positions is what an unfiltered hand list would draw from.
    int all = 0;
    for (int row = 0; row < summary->grid->getRowCount(); ++row)
        all += wxAtoi(vnReportCtrl::removeFmt(summary->grid->getDataIndex(row, summary->grid->findHeader("Hands"))));
    // The second pass shows that the list follows a change of row and does not keep the hands of
    // the first.
    for (int row = 0; row < 2; ++row)
    {
        summary->grid->setActiveRow(row, true, false, true);
        GuiFixture::pumpEvents(20);
        ASSERT_TRUE(loaded(report->handList()));
        const int hands =
            wxAtoi(vnReportCtrl::removeFmt(summary->grid->getDataIndex(row, summary->grid->findHeader("Hands"))));
        // Makes the comparison below mean something: if one position held all the hands, a list
        // that ignored the filter would look right. With 30 hands out of 80, a lost filter would
        // show 80 rows.
        ASSERT_LT(hands, all);
        EXPECT_EQ(report->handList()->grid->getRowCount(), std::min(hands, 100)) << "row " << row;
    }
}

// These names are compared as literal text because they identify controls: reports with equal
// names share saved state, as the end of the test shows for the details bar.
TEST_F(PgGuiSummaryDetails, NamesAxesAndSeriesBySection)
{
    auto* cash = build<rptCashSummaryLimit>();
    // The report's name is the root of the others: the window's name puts it in "{RPT-...}" and
    // the details bar's between "BBAR-" and "-Details".
    EXPECT_EQ(utf8(cash->getReportName()), "SummaryDetails-By Stake");
    EXPECT_EQ(utf8(cash->GetName()), "{RPT-SummaryDetails-By Stake}");
    EXPECT_EQ(utf8(cash->detailsBar->GetName()), "BBAR-SummaryDetails-By Stake-Details");
    // The third axis carries the hand's id, under the same "_IdHand" name that a click on the
    // graph passes back as its id column.
    EXPECT_EQ(axisTitles(cash->graph), (std::vector<std::string>{"Currency Won", "Date", "_IdHand"}));
    EXPECT_EQ(utf8(cash->graph->getYAxes()[0].stats[0]), "My Currency Won");
    EXPECT_EQ(cash->graph->getYAxes()[0].stats.getCount(), 1);
    EXPECT_EQ(utf8(cash->graph->getControlName()), "{GRP-HandGraph}");

    // A tournament graph plots chips instead of currency; the other two axes keep their titles.
    auto* tourney = build<rptTourneyStatSummaryTournament>();
    EXPECT_EQ(axisTitles(tourney->graph), (std::vector<std::string>{"Chips Won", "Date", "_IdHand"}));
    EXPECT_EQ(utf8(tourney->graph->getYAxes()[2].stats[0]), "IdHand");

    auto* ev = build<rptCashResultsEVLimit>();
    // The expected value report adds a second series to the first axis and lists its hands with a
    // definition of its own.
    ASSERT_EQ(ev->graph->getYAxes()[0].stats.getCount(), 2);
    EXPECT_EQ(utf8(ev->graph->getYAxes()[0].stats[1]), "_EquityAllIn");
    EXPECT_EQ(utf8(ev->handsReport), "Cash Hand/Hands-Expected-Value");

    // Equal internal names share the detail bar's saved page.
    auto* rate = build<rptCashCurrencyExchangeRate>();
    // Two different report classes, compared by the bar's name alone.
    auto* session = build<rptCashSummarySession>();
    EXPECT_EQ(rate->detailsBar->GetName(), session->detailsBar->GetName());
}

TEST_F(PgGuiSummaryDetails, SessionDrillDownAddsTheFirstLevelRowsSessions)
{
    auto* report = build<rptCashSummarySession>();
    // The session report has two summary grids, the upper one for choosing and the lower one for
    // the detail of that choice.
    ASSERT_EQ(report->summaryReports.getCount(), 2);
    ASSERT_TRUE(report->firstLevel && report->secondLevel);
    ASSERT_TRUE(loaded(report->firstLevel));
    ASSERT_GT(report->firstLevel->grid->getRowCount(), 0);
    report->firstLevel->grid->setActiveRow(0);
    GuiFixture::pumpEvents(10);
    // The sort value can itself be a list of sessions. With "12,13" the entry expected below is
    // "@id_session in (12,13)".
    const wxString value = report->firstLevel->grid->getSortDataIndex(0, 0);

    Filter filter;
    // Called directly with the upper and the lower grid, so the entry can be read from the filter
    // without loading the second level.
    rptTableSummary::getQueryStackInfo(report, report->stack, report->firstLevel, report->secondLevel, &filter,
                                       nullptr);
    EXPECT_EQ(utf8(filter.getFilterNames()), "@id_session in (" + utf8(value) + ")");
    // No third level, and the gathering pass with no grids, add nothing.
    Filter none;
    rptTableSummary::getQueryStackInfo(report, report->stack, report->secondLevel, nullptr, &none, nullptr);
    rptTableSummary::getQueryStackInfo(report, report->stack, nullptr, nullptr, &none, nullptr);
    EXPECT_TRUE(none.isEmpty());
}

// The hook takes the place of opening a hand's window and records what would have been opened.
TEST_F(PgGuiSummaryDetails, AGraphClickOpensTheHandOfThePointAsADoubleClickWould)
{
    std::vector<std::string> opened;
    vnQueryReportHands::Hooks hooks;
    hooks.handDetails = [&](const vnHandSelection& hands) {
        // Hand numbers and site ids are parallel arrays: the same index in both describes one
        // hand.
        for (int i = 0; i < hands.handNumbers.getCount(); ++i)
            opened.push_back(utf8(hands.handNumbers[i]) + "/" + std::to_string(hands.siteIds[i]));
    };
    // setHooks() returns the hooks that were in force. They are put back after the click, because
    // the new one refers to the local list of opened hands.
    const vnQueryReportHands::Hooks previous = vnQueryReportHands::setHooks(hooks);
    auto* report = build<rptCashSummaryLimit>();
    ASSERT_TRUE(loaded(report->summaryReports[0]));
    const std::string id = scalar("SELECT min(id_hand) FROM cash_hand_summary");
    const std::string number = scalar("SELECT hand_no FROM cash_hand_summary WHERE id_hand = " + id);
    vnGraphCtrl::click_info click;
    // The click carries the database's id of the hand, while the hook reports the hand number and
    // the site. The report has to translate one into the other, and this is what the test checks.
    click.id = std::atoi(id.c_str());
    click.idColumn = "_IdHand";
    report->graphClick(click);
    vnQueryReportHands::setHooks(previous);
    // Comparing the whole list also proves that one click opens one hand, once.
    EXPECT_EQ(opened, (std::vector<std::string>{number + "/" + std::to_string(PokerStarsHandHistory::SITE_ID)}));
}
