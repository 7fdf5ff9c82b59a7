// The results-by-time graph over real imported cash hands: its titles, the bar tooltip
// with both amounts, and bars in hour order whose sums are the database's.

#include <map>
#include <thread>

#include "Core/Settings/GeneralOptions.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Reports/cbiReportOptions.h"
#include "Gui/Reports/rptGraphResultsByTime.h"
#include "ReportsFixture.h"

using namespace ReportsTest;
using ImportStarsRun::utf8;

namespace
{
// Adds the waiting loop that carries a graph from its load request to finished data.
class PgGuiResultsByTime : public ReportsFixture
{
protected:
    // Pumps events and ticks the graph by hand until it has data, for up to 3000 rounds of at
    // least 5 ms, so about 15 seconds or more. A graph that loads without data uses up all rounds
    // and gives false.
    bool waitLoaded(vnQueryGraph* graph)
    {
        const auto done = [graph] {
            return !graph->isLoadPending() && !graph->isRetrievePending() && graph->isLoaded() && graph->hasData();
        };
        for (int i = 0; i < 3000 && !done(); ++i)
        {
            GuiFixture::pumpEvents(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            graph->refreshTick();
        }
        return done();
    }
};
} // namespace

TEST_F(PgGuiResultsByTime, TheTitlesFollowTheChoices)
{
    // The currency code is part of the cash title, so it is fixed before the options are built.
    GeneralOptions::defaultGlobalCurrency("USD");
    rptGraphResultsByTimeOptions cash(frame, true);
    EXPECT_EQ(utf8(cash.getGraphTitle()), "My Currency Won in USD by Hour of Day");
    // No graph is involved: the title is built from what the lists have selected when it is asked
    // for.
    cash.winningsInList->SetSelection(1);
    EXPECT_EQ(utf8(cash.getGraphTitle()), "BB Won by Hour of Day");
    rptGraphResultsByTimeOptions tourney(frame, false);
    tourney.graphForList->SetSelection(1);
    EXPECT_EQ(utf8(tourney.getGraphTitle()), "Chips Won by Day of Week");
    EXPECT_EQ(utf8(tourney.winningsInList->GetString(0)), "Chips");
}

TEST_F(PgGuiResultsByTime, TheTooltipGivesBothAmounts)
{
    // Two decimals and a thousands separator are expected. The tab after the label matters, since
    // the hour test below cuts the label there.
    EXPECT_EQ(utf8(vnQueryGraphResultsByTime::tooltip("3PM", 12.5, "$", 1234.5)),
              "3PM\tBBs Won: 12.50 BBs\nCurrency Won: $1,234.50");
}

TEST_F(PgGuiResultsByTime, HourBarsComeInHourOrderWithTheDatabaseSums)
{
    auto* report = new rptGraphResultsByTime(frame, true);
    report->createReports();
    place(report);
    vnQueryGraphResultsByTime* graph = report->getGraph();
    graph->driveTicks(true);
    auto* item = new cbiReportOptions(frame);
    rptGraphResultsByTimeOptions* options = report->createOptionsControl(item);
    // Entry 1 is big blinds, as the title test shows. It is chosen before loadGraph() so that the
    // bars hold the figure the SQL below sums.
    options->winningsInList->SetSelection(1);
    options->loadGraph(graph, true);
    ASSERT_TRUE(waitLoaded(graph)) << utf8(graph->getEmptyText());
    SmartPointer<vnGraphCtrlData> data = graph->getData();
    ASSERT_TRUE(data);
    // Shared tail of both queries, starting at FROM so that each puts its own SELECT in front.
    // Quotes in the name are doubled to keep it one SQL string.
    const std::string where = " FROM cash_hand_player_statistics s JOIN player p ON p.id_player = s.id_player JOIN "
                              "cash_limit l ON l.id_limit = s.id_limit WHERE p.player_name = '" +
                              utf8(wxReplace(hero, "'", "''")) + "'";
    // Hours without hands get no bar, so the number of bars is the number of distinct UTC hours
    // played.
    const int hours = std::atoi(
        scalar("SELECT count(DISTINCT EXTRACT(HOUR FROM timezone('UTC', s.date_played)))" + where).c_str());
    ASSERT_EQ(data->getDataPointSize(0), hours);
    // The position of a label is its hour: "12AM" is 0, "12PM" is 12 and "3PM" is 15.
    const std::vector<std::string> order = {"12AM", "1AM", "2AM", "3AM", "4AM",  "5AM",  "6AM",  "7AM",
                                            "8AM",  "9AM", "10AM", "11AM", "12PM", "1PM",  "2PM",  "3PM",
                                            "4PM",  "5PM", "6PM",  "7PM",  "8PM",  "9PM",  "10PM", "11PM"};
    int lastHour = -1;
    for (int i = 0; i < hours; ++i)
    {
        // The axis label also carries the tooltip text after a tab; "3PM\tBBs Won: ..." is cut to
        // "3PM".
        const std::string label = utf8(data->getDataPointXaxisLabel(0, i).BeforeFirst('\t'));
        // A label not in the list gives 24, which the next assert catches.
        const int hour = static_cast<int>(std::find(order.begin(), order.end(), label) - order.begin());
        ASSERT_LT(hour, 24) << label;
        // Strictly greater, so a repeated hour fails too; starting from -1 lets hour 0 come first.
        EXPECT_GT(hour, lastHour) << "hour order";
        lastHour = hour;
        // Each hand is divided by its own big blind before summing: 5.00 won at 0.50 and 1.00 lost
        // at 1.00 give 10 - 1 = 9.
        const double bb = std::atof(scalar("SELECT sum(s.amt_won / l.amt_bb)" + where +
                                           " AND EXTRACT(HOUR FROM timezone('UTC', s.date_played)) = " +
                                           std::to_string(hour))
                                        .c_str());
        EXPECT_NEAR(data->getDataPointDouble(0, i), bb, 1e-6) << label;
        EXPECT_NE(utf8(data->getDataPointXaxisLabel(0, i)).find("\tBBs Won: "), std::string::npos);
    }
    EXPECT_EQ(utf8(graph->getGraph()->getTitle()), utf8(options->getGraphTitle()));
}
