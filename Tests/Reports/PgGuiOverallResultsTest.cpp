// The overall results graph over real imported cash hands: one point per played day with
// the running total, the information-box totals, a failed load shown as a red error text,
// the player's name escaped in the statement, the options panel's settings and the
// graphs pages' entries.

#include <thread>

#include <wx/checkbox.h>

#include "Core/Buffer.h"
#include "Core/Digests.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/TextEscapes.h"
#include "Filters/Filter.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Reports/cbiReportOptions.h"
#include "Gui/Reports/rptGraphOverallResults.h"
#include "Gui/Reports/wpTourneyGraphs.h"
#include "Gui/WindowMain.h"
#include "ReportsFixture.h"

using namespace ReportsTest;
using ImportStarsRun::utf8;

namespace
{
class PgGuiOverallResults : public ReportsFixture
{
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The report's settings group is shared by both pages; start from a first run.
        for (const char* key : {"ChkShowPlayer", "ChkInfoBox", "ShownInfoBoxStats_Cash", "ShownInfoBoxStats_Tournament"})
            GuiOptions::setString("GraphOverallResults", key, "");
    }
    bool waitLoaded(vnQueryGraph* graph)
    {
        const auto done = [graph] { return !graph->isLoadPending() && !graph->isRetrievePending() && graph->isLoaded(); };
        for (int i = 0; i < 3000 && !done(); ++i)
        {
            GuiFixture::pumpEvents(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            graph->refreshTick();
        }
        return done();
    }
    rptGraphOverallResults* makeReport(const wxString& section)
    {
        auto* report = new rptGraphOverallResults(frame, section, -1);
        report->createReports();
        place(report);
        report->getGraph()->driveTicks(true);
        auto* item = new cbiReportOptions(frame);
        report->createOptionsControl(item);
        return report;
    }
};
} // namespace

TEST_F(PgGuiOverallResults, OnePointPerPlayedDayWithTheRunningTotalAndTheTotals)
{
    rptGraphOverallResults* report = makeReport("Cash");
    vnQueryGraphOverall* graph = report->getGraph();
    ASSERT_TRUE(waitLoaded(graph)) << utf8(graph->getEmptyText());
    EXPECT_TRUE(graph->getLastError().empty()) << utf8(graph->getLastError());
    const std::string where = " FROM cash_hand_player_statistics s JOIN player p ON p.id_player = s.id_player "
                              "WHERE p.player_name = '" + utf8(wxReplace(hero, "'", "''")) + "'";
    const int days = std::atoi(scalar("SELECT count(DISTINCT (s.date_played AT TIME ZONE 'UTC' AT TIME ZONE "
                                      "'America/New_York')::date)" + where).c_str());
    const int hands = std::atoi(scalar("SELECT count(*)" + where).c_str());
    ASSERT_GT(days, 0);
    EXPECT_EQ(graph->daysPlayed, days);
    EXPECT_EQ(graph->cashHands, hands);
    EXPECT_EQ(graph->tournaments, 0);
    SmartPointer<vnGraphCtrlData> data = graph->getData();
    ASSERT_TRUE(data);
    ASSERT_EQ(data->getDataPointSize(0), days);
    EXPECT_NEAR(data->getDataPointDouble(0, days - 1), graph->totalWon, 1e-6);
    const std::string title = utf8(graph->getGraph()->getTitle());
    EXPECT_NE(title.find("Overall Winnings (Cash + Tournament) for"), std::string::npos) << title;
    EXPECT_NE(title.find(utf8(hero) + "<*/*>"), std::string::npos) << title;

    // Without the player's name the title is the fixed text alone.
    report->getOptions()->chkShowPlayer->SetValue(false);
    report->graphOptionsChanged(false, false);
    EXPECT_EQ(utf8(graph->getGraph()->getTitle()), "Overall Winnings (Cash + Tournament)");
    EXPECT_FALSE(GuiOptions::getBoolean("GraphOverallResults", "ChkShowPlayer", true));
}

TEST_F(PgGuiOverallResults, AFailedLoadShowsItsErrorInRed)
{
    rptGraphOverallResults* report = makeReport("Cash");
    vnQueryGraphOverall* graph = report->getGraph();
    ASSERT_TRUE(waitLoaded(graph));
    Filter filter("");
    graph->executeCustomQueriesBackground("NoSuchDatabase", Array<wxString>(), filter);
    EXPECT_TRUE(graph->executeCustomQueriesComplete());
    EXPECT_FALSE(graph->getLastError().empty());
    graph->populateSlow(Array<SmartPointer<Query>>());
    graph->postPopulate();
    EXPECT_EQ(utf8(graph->getEmptyText()).rfind("{CLR:FF0000}", 0), 0u) << utf8(graph->getEmptyText());
}

TEST_F(PgGuiOverallResults, ThePlayerNameIsEscapedInBothBranches)
{
    const wxString name = "O'Brien\\x";
    const std::string sql = utf8(vnQueryGraphOverall::buildStatement(name, 32));
    const std::string player = "(SELECT id_player FROM player WHERE player_name=E'" + utf8(vnxSqlSafe(name)) +
                               "' AND id_site='32')";
    const size_t first = sql.find(player);
    ASSERT_NE(first, std::string::npos) << sql;
    EXPECT_NE(sql.find(player, first + 1), std::string::npos) << "both branches";
    EXPECT_EQ(sql.find("O'Brien"), std::string::npos) << "no bare quote";
}

TEST_F(PgGuiOverallResults, TheOptionsStartTickedAndKeepStatisticsPerSection)
{
    rptGraphOverallResultsOptions cash(frame, "GraphOverallResults", "Cash");
    EXPECT_TRUE(cash.chkShowPlayer->GetValue());
    EXPECT_TRUE(cash.chkInfoBoxCtrl->GetValue());
    ASSERT_EQ(cash.infoStats.getCount(), 8);
    EXPECT_EQ(utf8(cash.infoStats[1]), "Hands");
    Array<wxString> chosen;
    chosen.add("VPIP");
    cash.takeStats(chosen);
    cash.chkInfoBoxCtrl->SetValue(false);
    vnQueryGraph graph(frame, -1, "GRP-Probe", "Cash", true);
    cash.loadGraph(&graph, false);

    rptGraphOverallResultsOptions tourney(frame, "GraphOverallResults", "Tournament");
    EXPECT_FALSE(tourney.chkInfoBoxCtrl->GetValue()) << "the check boxes are shared";
    ASSERT_EQ(tourney.infoStats.getCount(), 7) << "the statistics are per section";
    rptGraphOverallResultsOptions again(frame, "GraphOverallResults", "Cash");
    ASSERT_EQ(again.infoStats.getCount(), 1);
    again.takeStats(Array<wxString>());
    again.readAllStats();
    EXPECT_EQ(again.infoStats.getCount(), 8) << "an empty list reads back as the defaults";
}

TEST_F(PgGuiOverallResults, TheTournamentPageOffersItWithoutMoreFilters)
{
    auto previous = WindowMain::services().createPage;
    TourneyGraphsPage::install();
    auto* bar = place(new vnButtonBar(frame, wxID_ANY, "BBAR-Test", true, wxEXPAND, 0, false, false));
    GuiOptions::setString("WP-Tourney-Graphs", "ActiveReport", "Overall Results (Cash + Tournament)");
    WindowPage* made = WindowMain::services().createPage("wpTourneyGraphs", bar);
    WindowMain::services().createPage = previous;
    auto* page = dynamic_cast<wpTourneyGraphs*>(made);
    ASSERT_NE(page, nullptr);
    bar->addPage("Graphs", made, false);
    made->create();
    bar->selectPage(made);
    bar->show();
    GuiFixture::pumpEvents(100);
    rptGraphOverallResults* overall = nullptr;
    for (const wpReportPage::report_entry_t& e : page->getReports())
        if (e.name == "Overall Results (Cash + Tournament)")
            overall = dynamic_cast<rptGraphOverallResults*>(e.report);
    ASSERT_NE(overall, nullptr);
    EXPECT_FALSE(overall->allowMoreFilters());
}
