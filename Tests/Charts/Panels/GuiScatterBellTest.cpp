// The scatter chart (bands, highlighted points, legend texts, hover) and the bell curve
// (markers on the curve, colour bands, labels).

#include "ChartPanelFixture.h"
#include "Gui/Controls/Charts/vnBellCurveGraph.h"
#include "Gui/Controls/Charts/vnScatterGraph.h"

namespace
{
Array<wxColour> colours(int count)
{
    const wxColour palette[] = {wxColour(200, 0, 0), wxColour(0, 150, 0), wxColour(0, 0, 200), wxColour(200, 150, 0)};
    Array<wxColour> out;
    for (int i = 0; i < count; ++i)
        out.add(palette[i % 4]);
    return out;
}

Array<wxString> names(std::initializer_list<const char*> list)
{
    Array<wxString> out;
    for (const char* n : list)
        out.add(n);
    return out;
}
}

class GuiScatterChart : public ChartPanelFixture
{
protected:
    vnScatterGraph* makeChart(int width = 1000)
    {
        vnScatterGraph* chart = new vnScatterGraph(m_frame, wxID_ANY);
        chart->setYAxis("VPIP", wxString(), -1, -1, 0, true);
        chart->setXAxis("PFR", wxString(), -1, -1);
        chart->showLegend(true);
        return show(chart, wxSize(width, 600));
    }
    void setPoints(vnScatterGraph* chart, vnScatterGraphData& data)
    {
        chart->setPopulating(true);
        chart->setGraphData(data);
        chart->setPopulating(false);
    }
    // The data-set name (the legend text) of the first hot spot of a layer.
    static std::string layerName(vnGraphBase* chart, int layer)
    {
        const std::string title = spotTitle(chart, spotCentre(chart, std::to_string(layer) + "\t").x,
                                            spotCentre(chart, std::to_string(layer) + "\t").y);
        std::vector<std::string> fields;
        size_t start = 0;
        for (size_t tab = title.find('\t'); tab != std::string::npos; tab = title.find('\t', start))
        {
            fields.push_back(title.substr(start, tab - start));
            start = tab + 1;
        }
        fields.push_back(title.substr(start));
        return fields.size() > 3 ? fields[3] : std::string();
    }
};

TEST_F(GuiScatterChart, BandsListTheirPlainPointsAndShareAndHighlightedPointsAreBiggerWithoutEntry)
{
    vnScatterGraph* chart = makeChart(1000);
    EXPECT_EQ(chart->getSymbolSize(), 7);
    chart->setColors(colours(4), names({"Loose", "Tight", "Rocks", "Maniacs"}));
    // 120 points: band 0 holds 30 plain and 2 highlighted ones, band 1 the other 88.
    vnScatterGraphData data(120);
    for (int i = 0; i < 120; ++i)
    {
        const int band = i < 32 ? 0 : 1;
        const wxString label = (i == 30 || i == 31 ? "\t" : "") + wxString::Format("Player %d", i);
        data.setDataPoint(i, 5 + (i % 40), 10 + (i % 30), band, label);
    }
    setPoints(chart, data);
    paint(chart);
    // Layers in order: band 0 plain, band 0 highlighted, band 1 plain.
    EXPECT_EQ(layerName(chart, 0), "Loose (30 - 25%)");
    EXPECT_EQ(layerName(chart, 1), "");
    EXPECT_EQ(layerName(chart, 2), "Tight (88 - 73%)");
    // A symbol's hot spot is its square (rounded out to whole pixels).
    EXPECT_NEAR(spotWidth(chart, "0\t"), 7, 1);
    EXPECT_EQ(spotWidth(chart, "1\t") - spotWidth(chart, "0\t"), 10);
    // The data range of the y axis starts at 0, so 0 stays inside it.
    EXPECT_EQ(chart->getYAxisRecord(0).dataMin, 0);
    EXPECT_EQ(chart->getYAxisRecord(0).dataMax, 39);
    screenshot(chart, "scatter-chart");
}

TEST_F(GuiScatterChart, OneBandHasNoShareFewerNamesGiveCountsAndAnUncolouredBandIsNotDrawn)
{
    struct Case
    {
        const char* name;
        int colourCount;
        Array<wxString> names;
        int bandOfLast;
        const char* legend;
        int layers;
    };
    const Case cases[] = {
        {"all in one band", 1, names({"Regulars"}), 0, "Regulars (10)", 1},
        {"fewer names than colours", 4, names({"Only one"}), 0, "(10)", 1},
        {"band 5 of 4 colours", 4, names({}), 5, "(9 - 90%)", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        vnScatterGraph* chart = makeChart(800);
        EXPECT_EQ(chart->getSymbolSize(), 6);
        chart->setColors(colours(c.colourCount), c.names);
        vnScatterGraphData data(10);
        for (int i = 0; i < 10; ++i)
            data.setDataPoint(i, i * 3, 20 - i, i == 9 ? c.bandOfLast : 0, "P");
        setPoints(chart, data);
        paint(chart);
        EXPECT_EQ(layerName(chart, 0), c.legend);
        EXPECT_EQ(chart->getImageMap()->getHotSpotCount(), c.bandOfLast == 5 ? 9 : 10);
        chart->Destroy();
        pumpEvents(20);
    }
}

TEST_F(GuiScatterChart, TheFirstPointWithinFourPixelsGivesTheTooltip)
{
    vnScatterGraph* chart = makeChart(1000);
    chart->setColors(colours(1), names({"All"}));
    vnScatterGraphData data(3);
    data.setDataPoint(0, 10, 10, 0, "Far away");
    data.setDataPoint(1, 50, 50, 0, "\tHero ");
    data.setDataPoint(2, 50.2, 50.2, 0, "Villain");
    data.setDataPoint(2, 50.2, 50.2, 0, "Villain");
    setPoints(chart, data);
    paint(chart);
    const wxPoint hero = spotCentre(chart, "1\t");
    ASSERT_NE(hero.x, -1);
    moveTo(chart, hero);
    EXPECT_EQ(chart->getHoverPoint(), 1);
    EXPECT_EQ(chart->GetToolTipText(), "Hero");
    moveTo(chart, hero + wxPoint(1, 0));
    EXPECT_EQ(chart->getHoverPoint(), 1);
    // Away from every point: no tooltip.
    moveTo(chart, wxPoint(chart->getPlotArea().GetRight() - 3, chart->getPlotArea().y + 3));
    EXPECT_EQ(chart->getHoverPoint(), -1);
}

// ---- Bell curve --------------------------------------------------------------------------

class GuiBellCurveChart : public ChartPanelFixture
{
protected:
    vnBellCurveGraph* makeChart(int labelCount)
    {
        vnBellCurveGraph* chart = new vnBellCurveGraph(m_frame, wxID_ANY);
        chart->setYAxis(wxString(), wxString(), -1, -1, 0, true);
        chart->showLegend(true);
        Array<wxString> labels;
        const char* texts[] = {"Extremely unlucky", "Unlucky", "A bit unlucky", "Normal", "A bit lucky", "Lucky",
                               "Extremely lucky"};
        for (int i = 0; i < labelCount; ++i)
            labels.add(texts[i]);
        chart->setRange(-3, 3, labels);
        return show(chart, wxSize(800, 500));
    }
    void setPoints(vnBellCurveGraph* chart, std::initializer_list<double> values)
    {
        vnBellCurveGraphData data(static_cast<int>(values.size()));
        int i = 0;
        for (const double v : values)
        {
            data.setDataPoint(i, v, i % 2 ? wxColour(0, 0, 200) : wxColour(200, 0, 200), wxString::Format("Draw %d", i));
            ++i;
        }
        chart->setPopulating(true);
        chart->setGraphData(data);
        chart->setPopulating(false);
    }
};

TEST_F(GuiBellCurveChart, MarkersSitOnTheCurveAboveTheirScoreAndInsideThePlot)
{
    vnBellCurveGraph* chart = makeChart(7);
    setPoints(chart, {0, -3, 3, -5});
    paint(chart);
    const wxRect plot = chart->getPlotArea();
    const Array<wxPoint> markers = chart->getMarkers();
    ASSERT_EQ(markers.getCount(), 4);
    const int left = chart->getLayerPlotArea().x, width = chart->getLayerPlotArea().width;
    EXPECT_NEAR(markers[0].x, left + width / 2, 1);
    EXPECT_EQ(markers[1].x, std::max(left, plot.x + 2));
    EXPECT_EQ(markers[2].x, std::min(left + width, plot.x + plot.width - 2));
    EXPECT_EQ(markers[3].x, plot.x + 2);
    // The peak's dot sits near the plot's top, the tails' near its bottom.
    EXPECT_GT(markers[0].y, plot.y);
    EXPECT_LT(markers[0].y, plot.y + plot.height / 3);
    EXPECT_GT(markers[1].y, plot.y + plot.height / 2);
    EXPECT_TRUE(m_log->has("vnBellCurveGraph", "Points: 4, Datapoints: 4"));
    screenshot(chart, "bell-curve-chart");
}

TEST_F(GuiBellCurveChart, SevenLabelsBringSixBandsFromRedToGreenAndSixLabelsOneFill)
{
    struct Case
    {
        int labels;
        bool banded;
    };
    for (const Case& c : {Case{7, true}, Case{6, false}})
    {
        SCOPED_TRACE(c.labels);
        vnBellCurveGraph* chart = makeChart(c.labels);
        setPoints(chart, {});
        paint(chart);
        EXPECT_EQ(chart->getMarkers().getCount(), 0);
        // Probe just above the bottom of the plot in the middle of the outer bands.
        const wxImage image = chart->getChartBitmap().ConvertToImage();
        const wxRect area = chart->getLayerPlotArea();
        const int y = area.y + area.height - 4;
        auto at = [&](double x) { return static_cast<int>(area.x + area.width * x / 12.0); };
        const int lx = at(1.5), rx = at(10.5);
        const wxColour leftBand(image.GetRed(lx, y), image.GetGreen(lx, y), image.GetBlue(lx, y));
        const wxColour rightBand(image.GetRed(rx, y), image.GetGreen(rx, y), image.GetBlue(rx, y));
        if (c.banded)
        {
            EXPECT_GT(leftBand.Red(), leftBand.Green() + 60);
            EXPECT_GT(rightBand.Green(), rightBand.Red() + 60);
        }
        else
            EXPECT_EQ(leftBand, rightBand);
        chart->Destroy();
        pumpEvents(20);
    }
    EXPECT_TRUE(m_log->has("vnBellCurveGraph", "Points: 0, Datapoints: 0"));
}
