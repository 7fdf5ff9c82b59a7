// A query graph of winnings over hands loaded through the report framework from the hands
// of a real cash file stored by the real import: the temporary definition of the shipped
// statistic, the active player's rows, the running total the chart draws, and the drawn
// chart saved as an image.
#include <wx/filename.h>
#include <wx/image.h>

#include "Reports/ReportsFixture.h"
#include "Gui/Reports/vnQueryGraph.h"

using namespace ReportsTest;

class PgGuiQueryGraphHands : public ReportsFixture
{
};

TEST_F(PgGuiQueryGraphHands, WinningsOverTheActivePlayersHandsAreARunningTotalOfTheStoredAmounts)
{
    auto* graph = place(new vnQueryGraph(frame, wxID_ANY, "HandsWinnings", "Cash", true));
    graph->driveTicks(true);
    graph->setTitle("Winnings");
    graph->setXAxis(vnQueryGraph::xaxis_hands);
    graph->addYAxis("Won", vnQueryGraph::yaxis_currency, true, -1, -1, true);
    graph->addYAxisStat(0, "Amount Won", wxColour(0, 120, 0), 0, false, false, false);
    // No date series: the rows are still ordered by the hands' dates, which the query has
    // to group by on the server.
    graph->createQuery("");
    wxString error;
    ASSERT_TRUE(graph->load(Array<wxString>(), error, false, true)) << utf8(error);
    for (int i = 0; i < 1000 && !graph->isLoaded(); ++i)
    {
        graph->refreshTick();
        GuiFixture::pumpEvents(10);
    }
    ASSERT_TRUE(graph->isLoaded());
    SmartPointer<vnGraphCtrlData> data = graph->getData();
    ASSERT_TRUE(data) << utf8(graph->getEmptyText());
    const std::string where = " FROM cash_hand_player_statistics s JOIN player p ON p.id_player = s.id_player "
                              "WHERE p.player_name = '" + utf8(wxReplace(hero, "'", "''")) + "'";
    const int hands = std::atoi(scalar("SELECT count(*)" + where).c_str());
    const double total = std::atof(scalar("SELECT sum(s.amt_won)" + where).c_str());
    ASSERT_GT(hands, 0);
    // The date the rows are ordered by is a key column, not a series.
    EXPECT_EQ(data->getNumDataPointArrays(), 1);
    EXPECT_EQ(data->getDataPointSize(0), hands);
    EXPECT_NEAR(data->getDataPointDouble(0, hands - 1), total, 0.005);
    EXPECT_EQ(graph->getGraph()->getGraphData().get(), data.get());

    // The chart as drawn, written as an image.
    graph->getGraph()->Refresh();
    graph->getGraph()->Update();
    GuiFixture::pumpEvents(50);
    TestSupport::TempDir dir;
    const wxString file = dir.path() + "/hand-graph.png";
    ASSERT_TRUE(graph->getGraph()->exportGraph(file, error)) << utf8(error);
    wxImage image(file, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(image.IsOk());
    // The series' green appears somewhere in the picture.
    bool green = false;
    for (int y = 0; y < image.GetHeight() && !green; ++y)
        for (int x = 0; x < image.GetWidth() && !green; ++x)
            green = image.GetRed(x, y) < 40 && image.GetGreen(x, y) > 90 && image.GetBlue(x, y) < 40;
    EXPECT_TRUE(green);
}

// A hands graph's hidden hand id has no title of its own: its series carries the
// statistic's name, so the chart's clicks find it, on both population paths; the
// descriptions stay the titles.
TEST_F(PgGuiQueryGraphHands, TheUntitledHiddenHandIdIsNamedByItsStatisticOnBothPaths)
{
    for (bool full : {false, true})
    {
        SCOPED_TRACE(full ? "full" : "fast");
        const vnQueryGraph::KeyProbeFn previous = vnQueryGraph::setAltKeyProbe([full] { return full; });
        auto* graph = place(new vnQueryGraph(frame, wxID_ANY, full ? "HandsIdsFull" : "HandsIdsFast", "Cash", true));
        graph->driveTicks(true);
        graph->setXAxis(vnQueryGraph::xaxis_hands);
        graph->addYAxis("Won", vnQueryGraph::yaxis_currency, true, -1, -1, true);
        graph->addYAxisStat(0, "Amount Won", wxColour(0, 120, 0), 0, false, false, false);
        graph->addYAxis("_IdHand", vnQueryGraph::yaxis_int, false, -1, -1, false);
        graph->addYAxisStat(1, "_IdHand", wxColour(0, 120, 0), 0, false, false, false);
        graph->addYAxis("Date", vnQueryGraph::yaxis_text, false, -1, -1, false);
        graph->addYAxisStat(2, "Date", wxColour(0, 120, 0), 0, false, false, false);
        graph->createQuery("");
        wxString error;
        ASSERT_TRUE(graph->load(Array<wxString>(), error, false, true)) << utf8(error);
        for (int i = 0; i < 1000 && !graph->isLoaded(); ++i)
        {
            graph->refreshTick();
            GuiFixture::pumpEvents(10);
        }
        vnQueryGraph::setAltKeyProbe(previous);
        ASSERT_TRUE(graph->isLoaded());
        EXPECT_EQ(graph->lastPopulationFull(), full);
        SmartPointer<vnGraphCtrlData> data = graph->getData();
        ASSERT_TRUE(data) << utf8(graph->getEmptyText());
        ASSERT_EQ(data->getNumDataPointArrays(), 3);
        EXPECT_EQ(utf8(data->getDataPointDesc(0)), "Amount Won");
        EXPECT_EQ(utf8(data->getDataPointDesc(1)), "");
        EXPECT_EQ(utf8(data->getDataPointDesc(2)), "Date");
        EXPECT_EQ(utf8(data->getDataPointKey(0)), "Amount Won");
        EXPECT_EQ(utf8(data->getDataPointKey(1)), "_IdHand");
        // The ids are the active player's hands.
        const std::string where = " FROM cash_hand_player_statistics s JOIN player p ON p.id_player = s.id_player "
                                  "WHERE p.player_name = '" + utf8(wxReplace(hero, "'", "''")) + "'";
        const int hands = std::atoi(scalar("SELECT count(*)" + where).c_str());
        ASSERT_EQ(data->getDataPointSize(1), hands);
        for (int i : {0, hands / 2, hands - 1})
            EXPECT_EQ(scalar("SELECT count(*)" + where + " AND s.id_hand = " +
                             std::to_string(data->getDataPointInt(1, i))),
                      "1")
                << "point " << i;
    }
}
