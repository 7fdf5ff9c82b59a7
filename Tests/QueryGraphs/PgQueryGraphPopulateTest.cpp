// The query graph's population on result sets of the test server: the fast path over the
// raw rows and the full path over the evaluated values (running totals, moving averages,
// running percentages), the info box, and what the chart receives afterwards.
#include "QueryGraphFixture.h"

#include <cmath>

using namespace QueryGraphTest;

namespace
{
// Marks a point that has no value. points compares it with plain equality, which works because the
// marker is stored as it is and is not the result of arithmetic.
const double kNone = vnQueryGraph::kNoValue;

// The points of a series as text ("-" for a point without value), to 6 significant digits.
std::string points(const vnGraphCtrlData& data, int series)
{
    std::string out;
    for (int i = 0; i < data.getDataPointSize(series); ++i)
    {
        const double v = data.getDataPointDouble(series, i);
        // Six significant digits hide floating-point noise: 14 / 3 prints as 4.66667.
        out += (i ? " " : "") + (v == kNone ? std::string("-") : u8(wxString::Format("%.6g", v)));
    }
    return out;
}

// Raw SQL of one value column per name over the given rows ("(1, 2), (3, 4)").
wxString valuesDefinition(const wxString& rows, const std::vector<std::string>& names)
{
    // Builds three lists in step from the names. For a and b they are "a:float b:float", "a, b"
    // and one display column each, titled with the name itself so that a series can refer to it.
    // Each row must hold as many values as there are names.
    wxString selects;
    wxString columns;
    wxString display;
    for (const std::string& name : names)
    {
        selects += wxString(name) + ":float ";
        columns += (columns.empty() ? "" : ", ") + wxString(name);
        display += "<column title='" + wxString(name) + "' value='" + wxString(name) + "'/>";
    }
    return rawDefinition("SELECT " + columns + " FROM (VALUES " + rows + ") v(" + columns + ") WHERE 1=1",
                         selects.Trim(), display);
}
} // namespace

class PgQueryGraphPopulate : public QueryGraphFixture
{
protected:
    void SetUp() override
    {
        QueryGraphFixture::SetUp();
        // Replaces the keyboard probe with one that reads alt at each call, so a test can switch
        // paths between two populations and a key really held down has no influence.
        m_previousProbe = vnQueryGraph::setAltKeyProbe([this] { return alt; });
    }
    void TearDown() override
    {
        // The installed probe captures this fixture, so the previous one must be put back before
        // the object goes away. Otherwise a later population would call into a destroyed test.
        vnQueryGraph::setAltKeyProbe(m_previousProbe);
        QueryGraphFixture::TearDown();
    }

    bool alt = false;

private:
    vnQueryGraph::KeyProbeFn m_previousProbe;
};

TEST_F(PgQueryGraphPopulate, NoRowsGiveAStoreWithoutPointsAndNoResultSetGivesTheRedText)
{
    vnQueryGraph* graph = makeGraph("EmptyGraph");
    graph->addYAxis("Won", vnQueryGraph::yaxis_currency, true, -1, -1, true);
    graph->addYAxisStat(0, "a", *wxRED, 0, false, false, false);
    graph->addYAxisStat(0, "b", *wxBLUE, 0, false, false, false);
    // The only row has a = 1.0, so the condition removes it. The query still ran and has a result
    // set, which is why a store exists with both series at zero points.
    populateNow(*graph, run(rawDefinition("SELECT a, b FROM (VALUES (1.0, 2.0)) v(a, b) WHERE 1=1 AND a < 0",
                                         "a:float b:float", "<column title='a' value='a'/><column title='b' value='b'/>")));
    ASSERT_TRUE(graph->getData());
    EXPECT_EQ(graph->getData()->getDataPointSize(0), 0);
    EXPECT_EQ(graph->getData()->getDataPointSize(1), 0);

    // A query that never ran has no result set.
    SmartPointer<Query> never(new Query(valuesDefinition("(1.0, 2.0)", {"a", "b"})));
    // The graph still holds the store of the first population. A query without a result set must
    // drop it and show the message in its place.
    populateNow(*graph, never);
    EXPECT_FALSE(graph->getData());
    EXPECT_EQ(u8(graph->getEmptyText()), "{CLR:FF0000}Query does not have a result set.");
    Array<SmartPointer<Query>> none;
    graph->populate(none);
    EXPECT_EQ(u8(graph->getEmptyText()), "{CLR:FF0000}Query does not have a result set.");
}

TEST_F(PgQueryGraphPopulate, MovingAveragesWithAndWithoutTheStartAndRunningTotalsAcrossNegatives)
{
    vnQueryGraph* graph = makeGraph("AverageGraph");
    graph->addYAxis("Value", vnQueryGraph::yaxis_number, false, -1, -1, true);
    graph->addYAxis("Total", vnQueryGraph::yaxis_currency, true, -1, -1, true);
    // The fourth argument is the averaging window, here 3 points. The fifth tells whether the
    // points before a full window are shown: false for a and true for b, which otherwise hold the
    // same values.
    graph->addYAxisStat(0, "a", *wxRED, 3, false, false, false);
    graph->addYAxisStat(0, "b", *wxGREEN, 3, true, false, false);
    graph->addYAxisStat(1, "c", *wxBLUE, 0, false, false, false);
    // a and b hold 3, 6, 9, 12; c holds 5, -8, 2, -1.
    SmartPointer<Query> query =
        run(valuesDefinition("(3.0, 3.0, 5.0), (6.0, 6.0, -8.0), (9.0, 9.0, 2.0), (12.0, 12.0, -1.0)", {"a", "b", "c"}));
    populateNow(*graph, query);
    EXPECT_FALSE(graph->lastPopulationFull());
    SmartPointer<vnGraphCtrlData> fast = graph->getData();
    ASSERT_TRUE(fast);
    ASSERT_EQ(fast->getNumDataPointArrays(), 3);
    // The first two points lack a full window and have no value, then (3 + 6 + 9) / 3 = 6 and (6 +
    // 9 + 12) / 3 = 9.
    EXPECT_EQ(points(*fast, 0), "- - 6 9");
    // With the start included the window grows: 3 / 1, then (3 + 6) / 2 = 4.5, then the same 6 and
    // 9 as above.
    EXPECT_EQ(points(*fast, 1), "3 4.5 6 9");
    // Negative rows lower the total here: 5, 5 - 8 = -3, -3 + 2 = -1, -1 - 1 = -2.
    EXPECT_EQ(points(*fast, 2), "5 -3 -1 -2");
    // Both axes are visible, so the axis title is added to tell the series apart.
    EXPECT_EQ(u8(fast->getDataPointDesc(0)), "a (Value)");
    EXPECT_EQ(u8(fast->getDataPointDesc(2)), "c (Total)");
    EXPECT_EQ(fast->getSeries(2)->yAxis, 1);
    EXPECT_EQ(fast->getSeries(0)->colour, *wxRED);

    // The full path: the same running total outside ratio mode; windows become running ratios.
    alt = true;
    populateNow(*graph, run(valuesDefinition("(3.0, 3.0, 5.0), (6.0, 6.0, -8.0), (9.0, 9.0, 2.0), (12.0, 12.0, -1.0)",
                                             {"a", "b", "c"})));
    EXPECT_TRUE(graph->lastPopulationFull());
    SmartPointer<vnGraphCtrlData> full = graph->getData();
    ASSERT_TRUE(full);
    EXPECT_EQ(points(*full, 2), "5 -3 -1 -2");
    // A window of 3 in ratio mode sums from point i - 3 to point i.
    EXPECT_EQ(points(*full, 0), "3 4.5 6 7.5");
    EXPECT_EQ(points(*full, 1), "3 4.5 6 7.5");
    // Labels count rows from 1, so the point with index 3 reads "4".
    EXPECT_EQ(u8(full->getDataPointXaxisLabel(0, 3)), "4");
}

TEST_F(PgQueryGraphPopulate, RatioModeRunningTotalsCountNegativesAsZero)
{
    vnQueryGraph* graph = makeGraph("RatioGraph");
    graph->addYAxis("Total", vnQueryGraph::yaxis_number, true, -1, -1, true);
    graph->addYAxisStat(0, "a", *wxRED, 0, true, false, false);
    alt = true;
    populateNow(*graph, run(valuesDefinition("(4.0), (-3.0), (2.0)", {"a"})));
    ASSERT_TRUE(graph->getData());
    // From the start over a running sum of per-row ratios in which -3 counts as 0.
    EXPECT_EQ(points(*graph->getData(), 0), "4 4 4.66667");
    EXPECT_EQ(u8(graph->getData()->getDataPointXaxisLabel(0, 2)), "3");
}

TEST_F(PgQueryGraphPopulate, APercentageOfThreeOverTenThenOneOverTenShowsThirtyThenTwenty)
{
    vnQueryGraph* graph = makeGraph("PercentGraph");
    graph->addYAxis("VPIP %", vnQueryGraph::yaxis_number, false, -1, -1, true);
    graph->addYAxisStat(0, "p", *wxRED, 0, true, false, false);
    const wxString definition =
        rawDefinition("SELECT a, b FROM (VALUES (3.0, 10.0), (1.0, 10.0)) v(a, b) WHERE 1=1", "a:float b:float",
                      "<column title='P' value='(a / b) * 100'/>");
    // The operator in the value sends even an unheld key down the full path.
    populateNow(*graph, run(definition));
    EXPECT_TRUE(graph->lastPopulationFull());
    ASSERT_TRUE(graph->getData());
    // The rows alone are 30 and 10 percent. The second point is (30 + 10) / 2 = 20, which equals 4
    // over 20 because both rows have the same denominator.
    EXPECT_EQ(points(*graph->getData(), 0), "30 20");
    EXPECT_EQ(u8(graph->getData()->getDataPointXaxisLabel(0, 1)), "2");
}

TEST_F(PgQueryGraphPopulate, TheAltKeyGivesTheSamePointsForPlainSeriesAndSharedStatisticsShareAColumn)
{
    vnQueryGraph* graph = makeGraph("AltGraph");
    graph->addYAxis("Won", vnQueryGraph::yaxis_currency, true, -1, -1, true);
    graph->addYAxis("Raw", vnQueryGraph::yaxis_number, false, -1, -1, true);
    graph->addYAxisStat(0, "a", *wxRED, 0, false, false, false);
    graph->addYAxisStat(1, "b", *wxBLUE, 0, false, false, false);
    const wxString rows = "(1.5, 10.0), (-2.0, 20.0), (4.0, 30.0), (0.25, 40.0)";
    populateNow(*graph, run(valuesDefinition(rows, {"a", "b"})));
    ASSERT_FALSE(graph->lastPopulationFull());
    const std::string fastA = points(*graph->getData(), 0);
    const std::string fastB = points(*graph->getData(), 1);
    // The total runs 1.5, 1.5 - 2 = -0.5, -0.5 + 4 = 3.5 and 3.5 + 0.25 = 3.75.
    EXPECT_EQ(fastA, "1.5 -0.5 3.5 3.75");
    alt = true;
    populateNow(*graph, run(valuesDefinition(rows, {"a", "b"})));
    // Together with the earlier check on the fast path, this makes sure that the comparison below
    // is between two different paths and not one path run twice.
    ASSERT_TRUE(graph->lastPopulationFull());
    EXPECT_EQ(points(*graph->getData(), 0), fastA);
    EXPECT_EQ(points(*graph->getData(), 1), fastB);

    // Two series of one statistic on different axes read the same column in the fast path.
    alt = false;
    const wxString shared = rawDefinition("SELECT a, a AS a2 FROM (VALUES (1.0), (2.0)) v(a) WHERE 1=1",
                                          "a:float a2:float",
                                          "<column title='A' value='a'/><column title='A' value='a2'/>");
    vnQueryGraph* twice = makeGraph("TwiceGraph");
    twice->addYAxis("Total", vnQueryGraph::yaxis_number, true, -1, -1, true);
    twice->addYAxis("Plain", vnQueryGraph::yaxis_number, false, -1, -1, true);
    twice->addYAxisStat(0, "A", *wxRED, 0, false, false, false);
    twice->addYAxisStat(1, "A", *wxRED, 0, false, false, false);
    populateNow(*twice, run(shared));
    ASSERT_FALSE(twice->lastPopulationFull());
    // Axis 0 accumulates 1 and 1 + 2 = 3 while axis 1 shows the rows as they are, so the running
    // total of one series must not leak into the other.
    EXPECT_EQ(points(*twice->getData(), 0), "1 3");
    EXPECT_EQ(points(*twice->getData(), 1), "1 2");
}

TEST_F(PgQueryGraphPopulate, SeriesThirteenOnwardArePlottedWithoutAverages)
{
    vnQueryGraph* graph = makeGraph("ManyGraph");
    graph->addYAxis("Value", vnQueryGraph::yaxis_number, false, -1, -1, true);
    std::vector<std::string> names;
    wxString row1, row2;
    // Series i holds 2i and 2i + 2 with a window of 2, so its averaged second point is 2i + 1. An
    // averaged series therefore ends on an odd number and a plain one on an even number.
    for (int i = 0; i < 14; ++i)
    {
        names.push_back(wxString::Format("s%d", i).ToStdString());
        graph->addYAxisStat(0, names.back(), *wxRED, 2, false, false, false);
        row1 += (i ? ", " : "") + wxString::Format("%d.0", 2 * i);
        row2 += (i ? ", " : "") + wxString::Format("%d.0", 2 * i + 2);
    }
    for (bool full : {false, true})
    {
        alt = full;
        populateNow(*graph, run(valuesDefinition("(" + row1 + "), (" + row2 + ")", names)));
        ASSERT_EQ(graph->lastPopulationFull(), full);
        SmartPointer<vnGraphCtrlData> data = graph->getData();
        ASSERT_EQ(data->getNumDataPointArrays(), 14);
        // Series 11 (the twelfth) is averaged over two points; 12 and 13 are not.
        if (!full)
            EXPECT_EQ(points(*data, 11), "- 23") << "fast";
        else
            EXPECT_EQ(points(*data, 11), "22 23") << "full";
        // The window of 2 set for these series is ignored, and the raw rows 24 and 26 come through
        // on both paths.
        EXPECT_EQ(points(*data, 12), "24 26") << full;
        EXPECT_EQ(points(*data, 13), "26 28") << full;
    }
}

TEST_F(PgQueryGraphPopulate, TheInfoBoxTakesTheSecondQueryWithoutColourMarkupAndTheChartGetsTheAxes)
{
    vnQueryGraph* graph = makeGraph("InfoBoxGraph");
    graph->addYAxis("Won", vnQueryGraph::yaxis_currency, true, -1, -1, true);
    graph->addYAxis("Ids", vnQueryGraph::yaxis_int, false, -1, -1, false);
    graph->addYAxisStat(0, "a", *wxRED, 0, false, false, false);
    graph->addYAxisStat(1, "b", wxColour(), 0, false, false, false);
    // The info query yields one row, and each of its columns becomes a caption and value line in
    // the box. The first column's format replaces the value 'x' with coloured text, so the test
    // can see the markup being removed.
    SmartPointer<Query> info =
        run(rawDefinition("SELECT 'x' AS t, 7 AS n WHERE 1=1", "t:string n:int",
                          "<column title='Colour' value='t' format=\"'{CLR:00AA00}green'\"/>"
                          "<column title='Count' value='n'/>"));
    populateNow(*graph, run(valuesDefinition("(1.0, 7), (2.0, 9)", {"a", "b"})), info);
    SmartPointer<vnGraphCtrlData> data = graph->getData();
    ASSERT_TRUE(data);
    ASSERT_EQ(data->getInfoLines().getCount(), 2);
    EXPECT_EQ(u8(data->getInfoLines()[0].caption), "Colour");
    EXPECT_EQ(u8(data->getInfoLines()[0].value), "green");
    EXPECT_EQ(u8(data->getInfoLines()[1].value), "7");
    // The id axis holds integers and is not drawn; one visible axis gives no suffix.
    EXPECT_EQ(data->getDataPointInt(1, 1), 9);
    EXPECT_FALSE(data->getSeries(1)->visible);
    EXPECT_EQ(u8(data->getDataPointDesc(0)), "a");
    vnGraphCtrl* chart = graph->getGraph();
    EXPECT_EQ(chart->getGraphData().get(), data.get());
    // The hidden axis is passed to the chart too, which keeps axis indexes the same in the graph
    // and the chart.
    ASSERT_EQ(chart->getYAxisCount(), 2);
    EXPECT_EQ(u8(chart->getYAxisRecord(0).format), "currency");
    EXPECT_EQ(u8(chart->getYAxisRecord(0).title), "Won");
    // Population has to end the chart's populating state, or the chart would go on reporting
    // itself as busy after its data has arrived.
    EXPECT_FALSE(chart->isPopulating());
}
