// The line and bar chart: thinning, the index map, symbols, bars, axes and legend rows.

#include <wx/dcclient.h>

#include "ChartPanelFixture.h"
#include "Gui/Controls/Charts/vnGraphCtrl.h"

namespace
{
// A store of `series` visible FMT_DOUBLE series of `points` points each, point j of
// series i being f(i, j).
template <typename F>
SmartPointer<vnGraphCtrlData> makeData(int series, int points, F f, const wxString& descPrefix = "Series ")
{
    SmartPointer<vnGraphCtrlData> data(new vnGraphCtrlData(series, points));
    for (int i = 0; i < series; ++i)
    {
        data->setDataPointFormat(i, vnGraphCtrlData::FMT_DOUBLE, false);
        data->setDataPointDesc(i, descPrefix + wxString::Format("%d", i));
        for (int j = 0; j < points; ++j)
            data->setDataPoint(i, j, wxString(), static_cast<double>(f(i, j)), 0, true);
    }
    return data;
}

int countColour(const wxImage& image, int x, unsigned char r, unsigned char g, unsigned char b)
{
    int found = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        if (std::abs(image.GetRed(x, y) - r) < 40 && std::abs(image.GetGreen(x, y) - g) < 40 &&
            std::abs(image.GetBlue(x, y) - b) < 40)
            ++found;
    return found;
}
}

class GuiLineChart : public ChartPanelFixture
{
protected:
    vnGraphCtrl* makeChart(wxSize size = wxSize(800, 500))
    {
        vnGraphCtrl* chart = new vnGraphCtrl(m_frame, wxID_ANY);
        chart->showLegend(false);
        chart->setYAxis(wxString(), wxString(), -1, -1, 0, true);
        return show(chart, size);
    }
    void setData(vnGraphCtrl* chart, SmartPointer<vnGraphCtrlData> data)
    {
        chart->setPopulating(true);
        chart->setGraphData(data);
        chart->setPopulating(false);
    }
};

TEST_F(GuiLineChart, ThreePointsPlotTheStartingValueAndEachPointWithNumberedLabels)
{
    vnGraphCtrl* chart = makeChart();
    const double values[] = {5, 7, 9};
    setData(chart, makeData(1, 3, [&](int, int j) { return values[j]; }));
    paint(chart);

    EXPECT_EQ(chart->getPlottedValues(0), (std::vector<double>{0, 5, 7, 9}));
    const std::vector<wxString> labels = chart->getPlottedLabels();
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[0], "");
    EXPECT_EQ(labels[1], "1");
    EXPECT_EQ(labels[2], "2");
    EXPECT_EQ(labels[3], "3");
    // Every plotted value has its hot spot, with layer, position and value in its title.
    const wxPoint spot = findSpot(chart, "0\t3\t");
    ASSERT_NE(spot.x, -1);
    EXPECT_EQ(spotTitle(chart, spot.x, spot.y), "0\t3\t9\tSeries 0\t0");
    screenshot(chart, "line-chart");
}

TEST_F(GuiLineChart, TenThousandPointsThinToOneValuePerColumnPlusOneAndMapEveryColumn)
{
    vnGraphCtrl* chart = makeChart();
    setData(chart, makeData(1, 10000, [](int, int j) { return j % 100; }));
    paint(chart);
    // Size the panel so that the plot is 500 pixels wide.
    const int width = chart->getPlotArea().width;
    chart->SetSize(chart->GetSize() + wxSize(500 - width, 0));
    paint(chart);
    ASSERT_EQ(chart->getPlotArea().width, 500);
    EXPECT_FALSE(chart->isEmpty());
    EXPECT_FALSE(chart->isPopulating());

    const std::vector<double> plotted = chart->getPlottedValues(0);
    ASSERT_EQ(plotted.size(), 501u);
    EXPECT_EQ(plotted.front(), 0);
    EXPECT_EQ(plotted.back(), 9999 % 100);
    const std::vector<int32_t> map = chart->getIndexMap();
    ASSERT_EQ(map.size(), 500u);
    EXPECT_EQ(map.front(), 0);
    EXPECT_EQ(map.back(), 10000);
    for (size_t j = 1; j < map.size(); ++j)
        ASSERT_LE(map[j - 1], map[j]) << "column " << j;
}

TEST_F(GuiLineChart, SymbolsStartTheLineWithAGapAndLayTheirOwnSymbols)
{
    vnGraphCtrl* chart = makeChart();
    chart->setDataPoints(1, 4);
    chart->setDataPointFormat(0, vnGraphCtrlData::FMT_SYMBOL, false);
    for (int j = 0; j < 4; ++j)
        chart->setDataPoint(0, j, wxString(), 10.0 + j, Chart::DiamondSymbol, wxColour(200, 0, 0), 0);
    chart->showSymbols(true);
    chart->setPopulating(false);
    paint(chart);

    const std::vector<double> plotted = chart->getPlottedValues(0);
    ASSERT_EQ(plotted.size(), 5u);
    EXPECT_EQ(plotted[0], Chart::NoValue);
    EXPECT_EQ(plotted[4], 13);
    // The axis of the symbols was widened by their values.
    EXPECT_EQ(chart->getYAxisRecord(0).dataMax, 13);
}

TEST_F(GuiLineChart, BarsStackOrStandSideBySideInOneLayerWithoutIndexMap)
{
    for (const bool stacked : {true, false})
    {
        SCOPED_TRACE(stacked ? "stacked" : "side by side");
        vnGraphCtrl* chart = makeChart();
        chart->setAsBarGraph(true, stacked);
        setData(chart, makeData(2, 3, [](int, int) { return 10.0; }));
        paint(chart);

        EXPECT_TRUE(chart->getIndexMap().empty());
        EXPECT_EQ(chart->getPlottedValues(0).size(), 3u);
        EXPECT_EQ(chart->getPlottedValues(1).size(), 3u);
        // Series 0 is green (0, 160, 0), series 1 blue (0, 0, 160): a stacked column holds
        // both colours, side by side no column does.
        const wxImage image = picture(chart);
        const wxRect plot = chart->getPlotArea();
        bool bothInOneColumn = false, green = false, blue = false;
        for (int x = plot.x; x < plot.x + plot.width; ++x)
        {
            const int g = countColour(image, x, 0, 160, 0);
            const int b = countColour(image, x, 0, 0, 160);
            green = green || g > 5;
            blue = blue || b > 5;
            bothInOneColumn = bothInOneColumn || (g > 5 && b > 5);
        }
        EXPECT_TRUE(green);
        EXPECT_TRUE(blue);
        EXPECT_EQ(bothInOneColumn, stacked);
        screenshot(chart, stacked ? "bar-chart-stacked" : "bar-chart-side");
        chart->Destroy();
        pumpEvents(20);
    }
}

TEST_F(GuiLineChart, ASeriesOnAMissingAxisIsDrawnOnTheDefaultAxisAndLogged)
{
    vnGraphCtrl* chart = makeChart();
    SmartPointer<vnGraphCtrlData> data(new vnGraphCtrlData(1, 3));
    data->setDataPointFormat(0, vnGraphCtrlData::FMT_DOUBLE, false);
    for (int j = 0; j < 3; ++j)
        data->setDataPoint(0, j, wxString(), 4.0 + j, 3, true);
    setData(chart, data);
    paint(chart);
    EXPECT_TRUE(m_log->has("vnGraphCtrl", "Error: No Y Axis"));
    EXPECT_EQ(chart->getPlottedValues(0), (std::vector<double>{0, 4, 5, 6}));
}

TEST_F(GuiLineChart, LongDescriptionsTakeTwoLegendRowsAndFourWithALineBreak)
{
    vnGraphCtrl* chart = makeChart();
    const wxString longText = "A rather long description of a series that fills the legend";
    struct Case
    {
        const char* name;
        wxString second;
        int rows;
    };
    const Case cases[] = {
        {"short ones fit", "", 1},
        {"long ones overflow", longText, 2},
        {"a line break before the overflow", longText + "\nsecond line", 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SmartPointer<vnGraphCtrlData> data = makeData(3, 2, [](int, int j) { return j; });
        if (!c.second.empty())
            for (int i = 0; i < 3; ++i)
                data->setDataPointDesc(i, c.second);
        else
            for (int i = 0; i < 3; ++i)
                data->setDataPointDesc(i, "S");
        setData(chart, data);
        wxClientDC dc(chart);
        dc.SetFont(chart->GetFont());
        wxCoord w = 0, h = 0;
        dc.GetMultiLineTextExtent(chart->getGraphData()->getDataPointDesc(0), &w, &h);
        EXPECT_EQ(chart->getLegendRows(600, &dc), c.rows) << w << " " << chart->getGraphData()->getSeries(0)->visible;
    }
}

TEST_F(GuiLineChart, ATooltipShowsTheSeriesAndValueOrTheLabelsPartAfterItsTab)
{
    vnGraphCtrl* chart = makeChart();
    SmartPointer<vnGraphCtrlData> data(new vnGraphCtrlData(1, 3));
    data->setDataPointFormat(0, vnGraphCtrlData::FMT_DOUBLE, true);
    data->setDataPointDesc(0, "Winnings");
    data->setDataPoint(0, 0, "a", 10.0, 0, true);
    data->setDataPoint(0, 1, "b\tHand #2 won 20", 20.0, 0, true);
    data->setDataPoint(0, 2, "c", 30.0, 0, true);
    setData(chart, data);
    chart->setYAxis(wxString(), "number", -1, -1, 0, true);
    paint(chart);
    // Label "b" (position 1) shows only its part before the tab on the axis.
    EXPECT_EQ(chart->getPlottedLabels()[1], "a");
    EXPECT_EQ(chart->getPlottedLabels()[2], "b");

    // Hot spot of plotted position 1: its x label (point 1 of the store) holds a tab.
    const wxPoint tip = findSpot(chart, "0\t1\t");
    ASSERT_NE(tip.x, -1);
    moveTo(chart, tip);
    ASSERT_NE(chart->GetToolTip(), nullptr);
    EXPECT_EQ(chart->GetToolTipText(), "Hand #2 won 20");
    const wxPoint plain = findSpot(chart, "0\t2\t");
    ASSERT_NE(plain.x, -1);
    moveTo(chart, plain);
    EXPECT_EQ(chart->GetToolTipText(), "Winnings\n20");
}
