/*
 * Builds charts in memory, renders them and checks the result in three ways: by the colour of
 * single pixels, by the scales and texts of the axes, and by the hot spots with the image map made
 * from them. Many pixel tests lay the chart out first, ask the layer and the axis which pixel a
 * value falls on, and look there instead of at fixed coordinates. Several tests share plainChart,
 * a white chart with a fixed y scale. ImageMapHandler is the reading side of the image map and
 * works from a chart or from the map's text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <wx/image.h>
#include <wx/imagpng.h>

#include "Gui/Controls/Charts/Draw/ChartDraw.h"
#include "Support/TestSupport.h"

namespace
{
// The names in braces are filled in for the hot spot at hand. Tabs part the five fields because a
// data set name may hold spaces, quotes or brackets; splitTabs takes the text apart again.
const char* const kTitleAttr = "title='{layerId}\t{x}\t{value}\t{dataSetName}\t{sector}'";

struct Rgb
{
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<<(std::ostream& os, const Rgb& c)
{
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb pixel(const wxImage& img, int x, int y)
{
    return {img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)};
}

const Rgb kWhite{255, 255, 255};

std::vector<std::string> splitTabs(const std::string& s)
{
    // Starts with one empty field, so an empty text gives one field and a trailing tab an empty
    // last one; a, tab, tab, b gives three with the middle one empty.
    std::vector<std::string> out(1);
    for (char c : s)
    {
        if (c == '\t')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// A chart with a white plot area at (50, 40) of 400 x 300, no grid, a fixed y scale 0..10.
std::unique_ptr<XYChart> plainChart(int width = 500, int height = 400)
{
    auto c = std::make_unique<XYChart>(width, height, 0xFFFFFF, Chart::Transparent, 0);
    c->setPlotArea(50, 40, 400, 300, 0xFFFFFF, -1, -1, Chart::Transparent, Chart::Transparent);
    // Puts 0 at the bottom edge of the plot area and 10 at the top, so 5 falls half way down, near
    // y 190. Being fixed, the scale does not move with the data a test adds.
    c->yAxis()->setLinearScale(0, 10, 0);
    return c;
}

TEST(ChartDraw, ImageHasExactlyTheChartSize)
{
    for (auto size : {std::pair{1200, 700}, std::pair{599, 401}, std::pair{50, 30}, std::pair{1, 1}})
    {
        XYChart c(size.first, size.second, 0xFFFFFF, 0x000000, 0);
        c.setRoundedFrame(0xFFFFFF, 10);
        c.setDropShadow(0xAAAAAA, 5, 0x7FFFFFFF, 5);
        // For the 1 x 1 chart the subtraction gives -19, so the plot area is held at 1 or more.
        c.setPlotArea(10, 10, std::max(1, size.first - 20), std::max(1, size.second - 20));
        const double v[] = {1, 2, 3};
        c.addLineLayer2()->addDataSet(DoubleArray(v, 3), 0xFF0000, "s");
        c.addTitle("Title");
        c.addLegend(10, size.second - 20, false);
        wxImage img = c.makeChart(Chart::BMP);
        ASSERT_TRUE(img.IsOk());
        EXPECT_EQ(img.GetWidth(), size.first);
        EXPECT_EQ(img.GetHeight(), size.second);
        EXPECT_EQ(c.getWidth(), size.first);
        EXPECT_EQ(c.getHeight(), size.second);
    }
}

TEST(ChartDraw, MissingPointLeavesAGapInTheLine)
{
    auto c = plainChart();
    const double nv = Chart::NoValue;
    // Seven points over 400 pixels stand about 67 apart. Point 3, the missing one, would be at x
    // 250; a line drawn from 2 straight to 4 would cross the two white pixels checked below.
    const double v[] = {5, 5, 5, nv, 5, 5, 5};
    LineLayer* l = c->addLineLayer2(0, 0);
    l->setLineWidth(3);
    l->addDataSet(DoubleArray(v, 7), 0x0000FF, "line");
    c->layout();
    wxImage img = c->makeChart(Chart::BMP);
    const int y = c->yAxis()->getCoor(5);
    const Rgb blue{0, 0, 255};
    // Left of the gap, on it, right of it.
    EXPECT_EQ(pixel(img, (l->getXCoor(1) + l->getXCoor(2)) / 2, y), blue);
    EXPECT_EQ(pixel(img, l->getXCoor(3), y), kWhite);
    EXPECT_EQ(pixel(img, (l->getXCoor(2) + l->getXCoor(3)) / 2 + 2, y), kWhite);
    EXPECT_EQ(pixel(img, (l->getXCoor(4) + l->getXCoor(5)) / 2, y), blue);
    // The missing point has no hot spot; the six others have one each.
    int spots = 0;
    // index is the position in the data set, missing points included, so the numbers jump from 2
    // to 4.
    for (const ChartHotSpot& s : c->hotSpots())
    {
        EXPECT_NE(s.index, 3);
        ++spots;
    }
    EXPECT_EQ(spots, 6);
    // A value near the marker counts as missing as well and widens no scale.
    auto c2 = std::make_unique<XYChart>(300, 200);
    c2->setPlotArea(20, 20, 260, 160);
    const double w[] = {1, nv * (1 - 1e-18), 2};
    c2->addLineLayer2()->addDataSet(DoubleArray(w, 3), 0x000000);
    c2->layoutAxes();
    EXPECT_LT(c2->yAxis()->getMaxValue(), 100);
}

TEST(ChartDraw, TransparencyByteAndPaletteColour)
{
    struct Case
    {
        int color;
        bool drawn;
        const char* what;
    };
    // 0xFF0000FF is too large for int and so an unsigned literal; inside braces it needs the cast,
    // as narrowing is not allowed there.
    for (const Case& k : {Case{static_cast<int>(0xFF0000FF), false, "AA 0xFF draws nothing"},
                          Case{0x000000FF, true, "AA 0 is opaque"}, Case{Chart::Transparent, false, "transparent"}})
    {
        SCOPED_TRACE(k.what);
        auto c = plainChart();
        const double v[] = {5, 5, 5};
        LineLayer* l = c->addLineLayer2();
        l->setLineWidth(3);
        l->addDataSet(DoubleArray(v, 3), k.color, "s");
        c->layout();
        wxImage img = c->makeChart();
        const Rgb p = pixel(img, (l->getXCoor(0) + l->getXCoor(1)) / 2, c->yAxis()->getCoor(5));
        if (k.drawn)
            EXPECT_EQ(p, (Rgb{0, 0, 255}));
        else
            EXPECT_EQ(p, kWhite);
    }
    // A half transparent line blends with the white ground.
    {
        auto c = plainChart();
        const double v[] = {5, 5, 5};
        LineLayer* l = c->addLineLayer2();
        l->setLineWidth(3);
        l->addDataSet(DoubleArray(v, 3), 0x7F0000FF, "s");
        c->layout();
        const Rgb p = pixel(c->makeChart(), (l->getXCoor(0) + l->getXCoor(1)) / 2, c->yAxis()->getCoor(5));
        // With 0x7F of 0xFF transparency the white ground keeps about half its red: 255 * 127 /
        // 255 = 127. Blue is 255 in the line and in the ground, so it stays exact.
        EXPECT_NEAR(p.r, 128, 3);
        EXPECT_EQ(p.b, 255);
    }
    // -1 takes the palette colour of the data set's position: the same as asking for the
    // palette's data colours by number, and different for the second data set.
    Rgb first, second, explicitFirst, explicitSecond;
    // Pass 0 asks for -1 and pass 1 for the numbered data colours, with the rest of the chart
    // equal. The lines run at 3 and 7 so that both can be read in the same column.
    for (int pass = 0; pass < 2; ++pass)
    {
        auto c = plainChart();
        const double a[] = {3, 3, 3};
        const double b[] = {7, 7, 7};
        LineLayer* l = c->addLineLayer2();
        l->setLineWidth(3);
        l->addDataSet(DoubleArray(a, 3), pass == 0 ? -1 : Chart::DataColor, "a");
        l->addDataSet(DoubleArray(b, 3), pass == 0 ? -1 : Chart::DataColor + 1, "b");
        c->layout();
        wxImage img = c->makeChart();
        const int x = (l->getXCoor(0) + l->getXCoor(1)) / 2;
        (pass == 0 ? first : explicitFirst) = pixel(img, x, c->yAxis()->getCoor(3));
        (pass == 0 ? second : explicitSecond) = pixel(img, x, c->yAxis()->getCoor(7));
    }
    EXPECT_EQ(first, explicitFirst);
    EXPECT_EQ(second, explicitSecond);
    EXPECT_NE(first, kWhite);
    EXPECT_NE(first, second);
}

TEST(ChartDraw, LabelFormats)
{
    struct Case
    {
        const char* format;
        double value;
        const char* text;
    };
    XYChart c(200, 100);
    Axis* a = c.yAxis();
    // After the bar come the number of decimals, the thousands separator and the decimal point;
    // with the number alone nothing is grouped, as 1234.6 shows. Text outside the braces is kept.
    // Rounding comes before the grouping and the sign: 999.5 turns into 1,000, and -0.001 into
    // 0.00 without a minus.
    for (const Case& k : {Case{"{value|2,.}", 1234.5, "1,234.50"}, Case{"{value|0,.}%", 12.3, "12%"},
                          Case{"{value|0,.}", 1234567.0, "1,234,567"}, Case{"{value|0,.}", -1234.4, "-1,234"},
                          Case{"{value|2,.}", -0.001, "0.00"}, Case{"${value|2,.}", 0.5, "$0.50"},
                          Case{"{value|2,.}%", 99.999, "100.00%"}, Case{"{value|1}", 1234.56, "1234.6"},
                          Case{"{value|0,.}", 999.5, "1,000"}, Case{"x {value|3,.} y", 1.0, "x 1.000 y"}})
    {
        a->setLabelFormat(k.format);
        EXPECT_EQ(a->formatValue(k.value), k.text) << k.format << " " << k.value;
    }
    // Without a format the labels carry the decimals of the tick step.
    struct Step
    {
        double tick;
        double value;
        const char* text;
    };
    // The decimals are those needed to write the step: 0.25 takes two, 0.5 and 0.1 one, 10 none.
    // The value itself may lie outside the scale, as 1234 does.
    for (const Step& k : {Step{0.25, 0.5, "0.50"}, Step{10, 1234, "1234"}, Step{0.5, 2, "2.0"}, Step{0.1, -0.3, "-0.3"}})
    {
        XYChart chart(200, 100);
        chart.setPlotArea(10, 10, 180, 80);
        chart.yAxis()->setLinearScale(-1, 2, k.tick);
        chart.layoutAxes();
        EXPECT_EQ(chart.yAxis()->formatValue(k.value), k.text) << k.tick;
    }
}

TEST(ChartDraw, LayoutAxesGivesTheAutomaticScale)
{
    {
        XYChart c(600, 400);
        c.setPlotArea(50, 20, 500, 340);
        // The missing value at the end adds nothing to the y scale but keeps its place on the x
        // axis, which therefore ends at 3 and not at 2.
        const double v[] = {3, 50, 97, Chart::NoValue};
        c.addLineLayer2()->addDataSet(DoubleArray(v, 4), 0xFF0000);
        c.layoutAxes();
        const double lo = c.yAxis()->getMinValue();
        const double hi = c.yAxis()->getMaxValue();
        // Bounds instead of exact numbers, since an automatic scale may round outwards. It has to
        // hold 3 to 97 without much spare room.
        EXPECT_LE(lo, 3);
        EXPECT_GE(lo, 0);
        EXPECT_GE(hi, 97);
        EXPECT_LE(hi, 120);
        // The x axis spans the positions 0 .. 3.
        EXPECT_EQ(c.xAxis()->getMinValue(), 0);
        EXPECT_EQ(c.xAxis()->getMaxValue(), 3);
    }
    {
        // A fixed scale stays; a copy shows its source's scale.
        XYChart c(600, 400);
        c.setPlotArea(50, 20, 500, 340);
        const double v[] = {3, 50, 97};
        c.addLineLayer2()->addDataSet(DoubleArray(v, 3), 0xFF0000);
        c.yAxis()->setLinearScale(-5, 5, 0);
        c.yAxis2()->copyAxis(c.yAxis());
        c.layoutAxes();
        EXPECT_EQ(c.yAxis()->getMinValue(), -5);
        EXPECT_EQ(c.yAxis()->getMaxValue(), 5);
        EXPECT_EQ(c.yAxis2()->getMinValue(), -5);
        EXPECT_EQ(c.yAxis2()->getMaxValue(), 5);
    }
    {
        // Bars grow from their base line; stacked bars reach their sums. A layer on another
        // axis scales that axis only.
        XYChart c(600, 400);
        c.setPlotArea(50, 20, 500, 340);
        const double a[] = {50, 80};
        const double b[] = {40, 60};
        // Stacked, the bars reach 50 + 40 = 90 and 80 + 60 = 140, so the axis has to go to 140
        // although no single value is above 80.
        BarLayer* bars = c.addBarLayer2(Chart::Stack, 4);
        bars->addDataSet(DoubleArray(a, 2), 0xFF0000, "a");
        bars->addDataSet(DoubleArray(b, 2), 0x00FF00, "b");
        Axis* other = c.addAxis(Chart::Left, 60);
        const double big[] = {1000, 2000};
        LineLayer* l = c.addLineLayer2();
        l->addDataSet(DoubleArray(big, 2), 0x0000FF);
        // Moves the layer to the added axis. If its 2000 counted for the main axis as well, that
        // one could not stay below 1000.
        l->setUseYAxis(other);
        c.layoutAxes();
        EXPECT_EQ(c.yAxis()->getMinValue(), 0);
        EXPECT_GE(c.yAxis()->getMaxValue(), 140);
        EXPECT_LT(c.yAxis()->getMaxValue(), 1000);
        EXPECT_LE(other->getMinValue(), 1000);
        EXPECT_GE(other->getMaxValue(), 2000);
        // Bars keep half a position free at both ends.
        EXPECT_EQ(c.xAxis()->getMinValue(), -0.5);
        EXPECT_EQ(c.xAxis()->getMaxValue(), 1.5);
    }
    {
        // Scatter points scale the x axis by their x values.
        XYChart c(600, 400);
        c.setPlotArea(50, 20, 500, 340);
        const double x[] = {10, 15, 20};
        const double y[] = {-3, 0, 4};
        c.addScatterLayer(DoubleArray(x, 3), DoubleArray(y, 3), "p", Chart::CircleShape, 7, 0x7F00FF00, 0x7F004000);
        c.layoutAxes();
        EXPECT_LE(c.xAxis()->getMinValue(), 10);
        EXPECT_GE(c.xAxis()->getMaxValue(), 20);
        EXPECT_LE(c.yAxis()->getMinValue(), -3);
        EXPECT_GE(c.yAxis()->getMaxValue(), 4);
    }
}

TEST(ChartDraw, XCoordinatesFollowThePlotArea)
{
    XYChart c(600, 400);
    c.setPlotArea(50, 20, 500, 340);
    const double v[] = {1, 2, 3, 4, 5};
    Layer* l = c.addLineLayer2();
    l->addDataSet(DoubleArray(v, 5), 0xFF0000);
    c.layout();
    // Five points make four steps of 125 pixels over the 500 of the plot area: 50, 175, 300, 425
    // and 550.
    EXPECT_EQ(l->getXCoor(0), 50);
    EXPECT_EQ(l->getXCoor(4), 550);
    EXPECT_EQ(l->getXCoor(2), 300);
    Axis* x = c.xAxis();
    x->setIndent(true);
    c.layout();
    EXPECT_GT(l->getXCoor(0), 50);
    EXPECT_LT(l->getXCoor(4), 550);
}

// Every data point of line, bar and scatter layers has a hot spot whose title, split at
// its tabs, names the layer, the index, the value and the data set.
TEST(ChartDraw, HotSpotPerDataPointWithFilledTitle)
{
    XYChart c(800, 500);
    c.setPlotArea(60, 30, 700, 400, 0xFFFFFF, -1, -1, 0xF0F0F0, 0xF0F0F0);
    const double nv = Chart::NoValue;
    const double a[] = {10, 20, nv, 40, 50};
    const double b[] = {-5, 5.25, 15, 25, 35};
    LineLayer* line = c.addLineLayer2();
    line->addDataSet(DoubleArray(a, 5), 0xFF0000, "Net Won");
    LineLayer* line2 = c.addLineLayer2();
    // The apostrophe, angle brackets and quotes could end the title attribute or open a tag if the
    // map's text did not escape them, and this name has to come back unchanged from both handlers.
    line2->addDataSet(DoubleArray(b, 5), 0x0000FF, "O'Brien <all-in> \"EV\"");
    BarLayer* bars = c.addBarLayer2(Chart::Side, 4);
    bars->setBorderColor(Chart::Transparent, Chart::softLighting(4, 4));
    const double b1[] = {1, 2, 3, 4, 5};
    const double b2[] = {2, 3, 4, 5, 6};
    bars->addDataSet(DoubleArray(b1, 5), 0x00AA00, "Bar A");
    bars->addDataSet(DoubleArray(b2, 5), 0x00AAAA, "Bar B");
    const double sx[] = {0.5, 2.5};
    const double sy[] = {30, 12};
    ScatterLayer* sc = c.addScatterLayer(DoubleArray(sx, 2), DoubleArray(sy, 2), "Dots", Chart::CircleShape, 9);
    // Drawn in front, but its layer number stays 3, the order of adding.
    sc->moveFront();
    c.layout();
    c.makeChart(Chart::BMP);

    struct Expected
    {
        int layer;
        int index;
        double value;
        std::string name;
    };
    std::vector<Expected> expected;
    for (int i = 0; i < 5; ++i)
    {
        if (i != 2)
            expected.push_back({0, i, a[i], "Net Won"});
        expected.push_back({1, i, b[i], "O'Brien <all-in> \"EV\""});
        expected.push_back({2, i, b1[i], "Bar A"});
        expected.push_back({2, i, b2[i], "Bar B"});
    }
    // The second field is the index for scatter points too: the dot at x 0.5 is numbered 0.
    expected.push_back({3, 0, 30, "Dots"});
    expected.push_back({3, 1, 12, "Dots"});
    // Four points of the line with the gap, five of the other line, ten bars and two dots: 21.
    ASSERT_EQ(c.hotSpots().size(), expected.size());

    // Both handlers answer alike: over the recorded spots and over the map's text.
    std::string map = c.getHTMLImageMap("", "", kTitleAttr);
    // One handler works from the chart and the title template, the other parses the finished map,
    // where the titles are already filled in.
    ImageMapHandler fromChart(&c, kTitleAttr);
    ImageMapHandler fromText(map.c_str());
    EXPECT_EQ(fromText.getHotSpotCount(), static_cast<int>(expected.size()));
    for (ImageMapHandler* h : {&fromChart, &fromText})
    {
        std::set<size_t> found;
        for (const ChartHotSpot& s : c.hotSpots())
        {
            const int cx = (s.x0 + s.x1) / 2;
            const int cy = (s.y0 + s.y1) / 2;
            ASSERT_GT(h->getHotSpot(cx, cy), 0) << cx << "," << cy;
            const std::vector<std::string> f = splitTabs(h->getValue("title"));
            ASSERT_EQ(f.size(), 5u) << h->getValue("title");
            // Spots may overlap, so the centre of one may report another. Here it is enough that
            // the answer is one of the expected points; the set afterwards checks that each of
            // them was reported at least once.
            bool matched = false;
            for (size_t e = 0; e < expected.size(); ++e)
            {
                const Expected& x = expected[e];
                if (std::stoi(f[0]) == x.layer && std::stoi(f[1]) == x.index && std::stod(f[2]) == x.value &&
                    f[3] == x.name && f[4] == "0")
                {
                    found.insert(e);
                    matched = true;
                }
            }
            EXPECT_TRUE(matched) << h->getValue("title");
        }
        EXPECT_EQ(found.size(), expected.size());
    }
    // The scatter point lies where its values place it.
    const int px = sc->getXCoor(0.5);
    const int py = sc->getYCoor(30);
    ASSERT_GT(fromChart.getHotSpot(px, py), 0);
    EXPECT_EQ(splitTabs(fromChart.getValue("title"))[3], "Dots");
    // A line point's spot is at the point.
    ASSERT_GT(fromChart.getHotSpot(line->getXCoor(3), line->getYCoor(40)), 0);
    const auto f = splitTabs(fromChart.getValue("title"));
    EXPECT_EQ(f[0], "0");
    EXPECT_EQ(f[1], "3");
    EXPECT_EQ(f[2], "40");
}

TEST(ChartDraw, NoHotSpotOutsideTheSpots)
{
    XYChart c(400, 300);
    c.setPlotArea(40, 20, 320, 240);
    const double v[] = {1, 2, 3};
    c.addLineLayer2()->addDataSet(DoubleArray(v, 3), 0xFF0000, "s");
    c.makeChart();
    const std::string map = c.getHTMLImageMap("", "", kTitleAttr);
    ImageMapHandler fromChart(&c, kTitleAttr);
    ImageMapHandler fromText(map.c_str());
    for (ImageMapHandler* h : {&fromChart, &fromText})
    {
        // Two corners of the picture, two points outside it, and one inside the plot area near its
        // top at x 200, where the line passes far below at the middle value 2.
        for (auto p : {std::pair{0, 0}, std::pair{399, 299}, std::pair{-10, 5}, std::pair{5000, 5000},
                       std::pair{200, 25}})
        {
            EXPECT_EQ(h->getHotSpot(p.first, p.second), 0) << p.first << "," << p.second;
            // After a miss getValue gives an empty string, so a caller can use the result without
            // testing for null.
            EXPECT_STREQ(h->getValue("title"), "");
        }
    }
    ImageMapHandler empty("");
    EXPECT_EQ(empty.getHotSpot(10, 10), 0);
    ImageMapHandler none(static_cast<const char*>(nullptr));
    EXPECT_EQ(none.getHotSpot(10, 10), 0);
    XYChart blank(100, 100);
    blank.makeChart();
    EXPECT_STREQ(blank.getHTMLImageMap("", "", kTitleAttr), "");
}

TEST(ChartDraw, ImageMapOffsetsAndLinks)
{
    XYChart c(400, 300);
    c.setPlotArea(40, 20, 320, 240);
    const double v[] = {1, 2};
    c.addBarLayer2(Chart::Side)->addDataSet(DoubleArray(v, 2), 0xFF0000, "s");
    c.makeChart();
    const ChartHotSpot s = c.hotSpots().at(0);
    // The last two numbers shift the areas by 100 and 200, as for a chart placed at that point of
    // a larger picture. The unshifted centre of the bar therefore misses, and the shifted one
    // hits.
    const std::string map = c.getHTMLImageMap("clickable", "x={x}&v={value}", "", 100, 200);
    ImageMapHandler h(map.c_str());
    EXPECT_EQ(h.getHotSpot((s.x0 + s.x1) / 2, (s.y0 + s.y1) / 2), 0);
    ASSERT_GT(h.getHotSpot((s.x0 + s.x1) / 2 + 100, (s.y0 + s.y1) / 2 + 200), 0);
    EXPECT_STREQ(h.getValue("href"), "clickable?x=0&v=1");
    EXPECT_STREQ(h.getValue("shape"), "rect");
}

TEST(ChartDraw, InlineMarkupColoursUnderlinesAndPictures)
{
    TestSupport::TempDir dir;
    // wxImage can save and load PNG once this handler is registered. It takes over the pointer, so
    // nothing is deleted here.
    wxImage::AddHandler(new wxPNGHandler);
    wxImage picture(20, 12);
    picture.SetRGB(wxRect(0, 0, 20, 12), 0, 200, 0);
    const wxString path = dir.file("pic.png");
    ASSERT_TRUE(picture.SaveFile(path, wxBITMAP_TYPE_PNG));

    XYChart c(300, 200, 0xFFFFFF);
    // The markup outranks the font colour passed as an argument. The check for dark pixels below
    // would catch text that was left dark.
    TextBox* red = c.addText(10, 10, "<* color=FF0000 *>MMMM", "arial.ttf", 12, Chart::TextColor, Chart::TopLeft);
    const std::string img = "<*img=" + std::string(path.utf8_str()) + "*>";
    TextBox* pic = c.addText(10, 60, img.c_str(), nullptr, 8, Chart::TextColor, Chart::TopLeft);
    TextBox* link = c.addText(10, 120, "<* underline=1 *><* color=0000FF *>Unzoom<* underline=0 *>", "arial.ttf", 8,
                              Chart::TextColor, Chart::TopLeft);
    EXPECT_EQ(pic->getWidth(), 20);
    EXPECT_EQ(pic->getHeight(), 12);
    EXPECT_GT(red->getWidth(), 20);
    wxImage out = c.makeChart();
    int redPixels = 0;
    for (int y = red->getTopY(); y < red->getTopY() + red->getHeight(); ++y)
        for (int x = red->getLeftX(); x < red->getLeftX() + red->getWidth(); ++x)
        {
            const Rgb p = pixel(out, x, y);
            // Smoothed edges of the letters blend with the white ground, so clearly red pixels are
            // counted and pale ones are passed over.
            if (p.r > 200 && p.g < 60 && p.b < 60)
                ++redPixels;
            EXPECT_FALSE(p.r < 100 && p.g < 100 && p.b < 100) << "a dark pixel in the red text at " << x << "," << y;
        }
    EXPECT_GT(redPixels, 20);
    EXPECT_EQ(pixel(out, pic->getLeftX() + 10, pic->getTopY() + 6), (Rgb{0, 200, 0}));
    // The underline: a blue row across most of the link's width.
    int bestRow = 0;
    for (int y = link->getTopY(); y < link->getTopY() + link->getHeight(); ++y)
    {
        int n = 0;
        for (int x = link->getLeftX(); x < link->getLeftX() + link->getWidth(); ++x)
        {
            const Rgb p = pixel(out, x, y);
            if (p.b - p.r > 60)
                ++n;
        }
        bestRow = std::max(bestRow, n);
    }
    // A row through the letters has gaps; the underline has none and so passes 80 percent of the
    // width.
    EXPECT_GT(bestRow, link->getWidth() * 8 / 10);
    if (getenv("VN_CHART_DUMP"))
        out.SaveFile("/tmp/h70a-markup.png", wxBITMAP_TYPE_PNG);
}

TEST(ChartDraw, TitlePlacementAndAlignment)
{
    XYChart c(600, 400);
    TextBox* t = c.addTitle("A chart title", "arial.ttf", 8);
    EXPECT_NEAR(t->getLeftX(), (600 - t->getWidth()) / 2, 1);
    t->setPos(t->getLeftX(), 15);
    t->setAlignment(Chart::TopLeft);
    EXPECT_EQ(t->getTopY(), 15);
    TextBox* r = c.addText(500, 100, "right", nullptr, 8, Chart::TextColor, Chart::TopRight);
    // With TopRight the given x is the right edge of the text, so the box extends to the left of
    // 500.
    EXPECT_EQ(r->getLeftX() + r->getWidth(), 500);
    r->setZOrder(0x1000);
    EXPECT_EQ(r->getZOrder(), 0x1000);
}

TEST(ChartDraw, BackgroundFrameAndGradient)
{
    XYChart c(300, 200, 0xFFFFFF, 0x000000, 0);
    c.setRoundedFrame(0x00FF00, 10);
    // White at y 0 to black at y 200: y 10 is 5 percent of the way, about 242, and y 190 is 95
    // percent, about 13. The limits 200 and 60 leave room for rounding.
    c.setBackground(c.linearGradientColor(0, 0, 0, 200, 0xFFFFFF, 0x000000), 0x888888);
    c.setPlotArea(100, 100, 10, 10, Chart::Transparent, -1, -1, Chart::Transparent, Chart::Transparent);
    wxImage img = c.makeChart();
    EXPECT_EQ(pixel(img, 0, 0), (Rgb{0, 255, 0}));  // outside the rounded corner
    const Rgb top = pixel(img, 150, 10);
    const Rgb bottom = pixel(img, 150, 190);
    EXPECT_GT(top.r, 200);
    EXPECT_LT(bottom.r, 60);
    EXPECT_EQ(top.r, top.g);
}

// The filled area under a curve, coloured by x zones (the luck chart's bands).
TEST(ChartDraw, ZoneColouredAreaBetweenMarkAndSpline)
{
    XYChart c(520, 320, 0xFFFFFF);
    c.setPlotArea(10, 10, 480, 280, 0xFFFFFF, -1, -1, Chart::Transparent, Chart::Transparent);
    const double curve[] = {0.004, 0.018, 0.054, 0.13, 0.242, 0.352, 0.399, 0.352, 0.242, 0.13, 0.054, 0.018, 0.004};
    SplineLayer* s = c.addSplineLayer(DoubleArray(curve, 13), 0x000000, "");
    s->setLineWidth(2);
    // Zone colours nest: each takes a limit, the colour below it and the colour above it, which
    // may be another zone. Together these two give red up to x 6, green up to 12 and nothing
    // beyond.
    int zone = c.xZoneColor(12, 0x0000FF00, Chart::Transparent);
    zone = c.xZoneColor(6, 0x00FF0000, zone);
    Mark* m = c.yAxis()->addMark(0, 0x000000, "", nullptr, 8);
    // Fills between the mark at 0 and the spline, so a column is coloured as far up as the curve
    // reaches there.
    c.addInterLineLayer(m->getLine(), s->getLine(0), zone, -1);
    c.layout();
    wxImage img = c.makeChart();
    // At 0.05 the points 4 and 8 are well inside the area, as the curve stands at 0.242 there.
    // Point 1 has a curve value of 0.018, so 0.3 is above it.
    const int yLow = c.yAxis()->getCoor(0.05);
    EXPECT_EQ(pixel(img, s->getXCoor(4), yLow), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(img, s->getXCoor(8), yLow), (Rgb{0, 255, 0}));
    // Above the curve nothing is filled.
    EXPECT_EQ(pixel(img, s->getXCoor(1), c.yAxis()->getCoor(0.3)), kWhite);
    // The curve itself is dark on the peak's column.
    bool dark = false;
    for (int y = 10; y < 290; ++y)
    {
        const Rgb p = pixel(img, s->getXCoor(6), y);
        if (p.r <= 99 && p.g <= 99 && p.b <= 99)
            dark = true;
    }
    EXPECT_TRUE(dark);
}
}  // namespace

namespace
{
// A line with far more points than pixel columns still shows a one-point spike and keeps
// one hot spot per point.
TEST(ChartDraw, DenseLineKeepsItsExtremesAndEveryHotSpot)
{
    auto c = plainChart();
    // About 50 points share a pixel column in the 400 pixel plot area, so the picture cannot show
    // them one by one.
    std::vector<double> v(20000, 2.0);
    v[12345] = 9.0;
    v[777] = Chart::NoValue;
    LineLayer* l = c->addLineLayer2();
    l->setLineWidth(1);
    l->addDataSet(DoubleArray(v.data(), static_cast<int>(v.size())), 0x0000FF, "dense");
    c->layout();
    wxImage img = c->makeChart();
    EXPECT_EQ(c->hotSpots().size(), v.size() - 1);
    const int x = l->getXCoor(12345);
    bool top = false;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
        {
            const Rgb p = pixel(img, x + dx, c->yAxis()->getCoor(9.0) + dy);
            if (p.b > 200 && p.r < 150)
                top = true;
        }
    EXPECT_TRUE(top);
    // Halfway up the spike's column the line is drawn too (it rises and falls there).
    bool middle = false;
    for (int dx = -1; dx <= 1; ++dx)
    {
        // 5.5 is half way between the line's 2 and the spike's 9.
        const Rgb p = pixel(img, x + dx, c->yAxis()->getCoor(5.5));
        if (p.b > 200 && p.r < 200)
            middle = true;
    }
    EXPECT_TRUE(middle);
    // Elsewhere the line stays at 2.
    EXPECT_EQ(pixel(img, l->getXCoor(5000), c->yAxis()->getCoor(5.5)), kWhite);
}
}  // namespace

namespace
{
// Scales a caller may set by mistake still draw a chart with a sane number of ticks.
TEST(ChartDraw, UnreasonableScalesStillRender)
{
    struct Case
    {
        double lo, hi, tick;
    };
    // A step of 1e-9 over 1e9 would mean 1e18 ticks, more than could be drawn or stored; the
    // others are a range of no width, a reversed one and a huge one. Coming back with a picture is
    // the main point, since a tick loop without a bound would not end in any useful time.
    for (const Case& k : {Case{0, 1e9, 1e-9}, Case{5, 5, 0}, Case{10, -10, 0}, Case{0, 1e300, 0}})
    {
        XYChart c(300, 200);
        c.setPlotArea(40, 20, 220, 150);
        const double v[] = {1, 2, 3};
        c.addLineLayer2()->addDataSet(DoubleArray(v, 3), 0xFF0000, "s");
        c.yAxis()->setLinearScale(k.lo, k.hi, k.tick);
        c.xAxis()->setLinearScale(k.lo, k.hi, k.tick);
        wxImage img = c.makeChart();
        EXPECT_EQ(img.GetWidth(), 300) << k.lo << " " << k.hi << " " << k.tick;
    }
}
}  // namespace

namespace
{
int countColour(const wxImage& img, const wxRect& r, const Rgb& c)
{
    int n = 0;
    // The rectangle is cut to the picture, so parts outside count as nothing. The match is exact:
    // smoothed edge pixels of another shade are not counted.
    for (int y = std::max(0, r.y); y < std::min(img.GetHeight(), r.y + r.height); ++y)
        for (int x = std::max(0, r.x); x < std::min(img.GetWidth(), r.x + r.width); ++x)
            if (pixel(img, x, y) == c)
                ++n;
    return n;
}

TEST(ChartDraw, AxisSidesAndOffsets)
{
    const Rgb black{0, 0, 0};
    const double v[] = {1, 2, 3};
    {
        auto c = plainChart();
        c->addLineLayer2()->addDataSet(DoubleArray(v, 3), 0xFF0000, "s");
        wxImage img = c->makeChart();
        EXPECT_EQ(pixel(img, 50, 200), black);    // the primary axis on the left edge
        EXPECT_EQ(pixel(img, 449, 200), kWhite);  // no secondary axis without a use
    }
    {
        auto c = plainChart();
        // Moves the main axis to the right edge, which leaves column 50 white. The added left axis
        // stands 40 pixels out from the plot area, at x 10.
        c->setYAxisOnRight(true);
        Axis* extra = c->addAxis(Chart::Right, 60);
        Axis* left = c->addAxis(Chart::Left, 40);
        extra->setLinearScale(0, 1, 0);
        left->copyAxis(c->yAxis());
        c->addLineLayer2()->addDataSet(DoubleArray(v, 3), 0xFF0000, "s");
        wxImage img = c->makeChart();
        EXPECT_EQ(pixel(img, 449, 200), black);
        EXPECT_EQ(pixel(img, 50, 200), kWhite);
        EXPECT_EQ(pixel(img, 449 + 60, 200), black);
        EXPECT_EQ(pixel(img, 50 - 40, 200), black);
        EXPECT_EQ(left->getMinValue(), c->yAxis()->getMinValue());
        EXPECT_EQ(left->getMaxValue(), c->yAxis()->getMaxValue());
    }
}

TEST(ChartDraw, MarksUnderOrOverTheData)
{
    for (bool onTop : {false, true})
    {
        auto c = plainChart();
        const double v[] = {5, 5, 5};
        LineLayer* l = c->addLineLayer2();
        // Mark and line share the value 5, and the pixel is read in the middle of the line, so its
        // colour tells which of the two was drawn last.
        l->setLineWidth(5);
        l->addDataSet(DoubleArray(v, 3), 0x0000FF, "s");
        c->yAxis()->addMark(5, 0x000000, "", nullptr, 8)->setDrawOnTop(onTop);
        c->layout();
        wxImage img = c->makeChart();
        const Rgb p = pixel(img, (l->getXCoor(0) + l->getXCoor(1)) / 2, c->yAxis()->getCoor(5));
        EXPECT_EQ(p, onTop ? (Rgb{0, 0, 0}) : (Rgb{0, 0, 255})) << onTop;
    }
}

TEST(ChartDraw, LegendListsNamedDataSetsOnly)
{
    auto c = plainChart(500, 420);
    const double a[] = {1, 2};
    const double b[] = {3, 4};
    LineLayer* l = c->addLineLayer2();
    l->addDataSet(DoubleArray(a, 2), 0xFF0000, "Named");
    l->addDataSet(DoubleArray(b, 2), 0x0000FF, "");
    c->addLegend(50, 390, false, "arial.ttf", 8);
    wxImage img = c->makeChart();
    // Below the plot area, which ends at y 340, so the lines themselves are not counted and a
    // colour here comes from the legend.
    const wxRect band(0, 380, 500, 40);
    EXPECT_GT(countColour(img, band, Rgb{255, 0, 0}), 50);
    EXPECT_EQ(countColour(img, band, Rgb{0, 0, 255}), 0);
}

// The pictures the charts show, as the generator draws them.
TEST(ChartDraw, ShippedChartPictures)
{
    wxImage::AddHandler(new wxPNGHandler);
    struct Case
    {
        const char* name;
        int width, height;
        bool pale;
    };
    for (const Case& k : {Case{"Images/logo_vn_watermark.png", 200, 44, true},
                          Case{"Images/logo_vn_watermark_zoomed.png", 320, 44, true},
                          Case{"Images/Icons/zoom.png", 16, 16, false}})
    {
        wxImage img;
        ASSERT_TRUE(img.LoadFile(wxString(VN_SOURCE_DIR) + "/Data/" + k.name, wxBITMAP_TYPE_PNG)) << k.name;
        EXPECT_EQ(img.GetWidth(), k.width) << k.name;
        EXPECT_EQ(img.GetHeight(), k.height) << k.name;
        ASSERT_TRUE(img.HasAlpha()) << k.name;
        int drawn = 0;
        for (int y = 0; y < img.GetHeight(); ++y)
            for (int x = 0; x < img.GetWidth(); ++x)
            {
                // The colour of a fully transparent pixel is not seen, so it is neither counted
                // nor held to the pale limit.
                if (img.GetAlpha(x, y) == 0)
                    continue;
                ++drawn;
                if (k.pale)
                {
                    // Never dark enough to be taken for a curve or a line.
                    EXPECT_GE(img.GetRed(x, y), 200) << k.name;
                    EXPECT_GE(img.GetGreen(x, y), 200) << k.name;
                    EXPECT_GE(img.GetBlue(x, y), 200) << k.name;
                }
            }
        EXPECT_GT(drawn, 20) << k.name;
        EXPECT_LT(drawn, img.GetWidth() * img.GetHeight()) << k.name;  // a transparent ground
    }
}
}  // namespace

namespace
{
// The hover-map hand-over: a chart rendered here goes to another thread for its image map
// and its end, while this thread goes on building and rendering the next charts.
TEST(ChartDraw, RenderedChartsHandedToAnotherThread)
{
    std::vector<std::unique_ptr<XYChart>> done;
    std::vector<int> counts;
    for (int round = 0; round < 8; ++round)
    {
        auto c = std::make_unique<XYChart>(400, 300);
        c->setPlotArea(40, 20, 320, 240);
        std::vector<double> v(200);
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = std::sin(i * 0.1 + round);
        c->addLineLayer2()->addDataSet(DoubleArray(v.data(), static_cast<int>(v.size())), 0xFF0000, "s");
        c->addTitle("Round");
        c->addLegend(40, 280, false);
        c->makeChart();
        // From here the raw pointer holds the chart until the worker wraps it again, so the chart
        // is destroyed on the worker thread.
        XYChart* handed = c.release();
        int count = 0;
        // count is captured by reference; that works because join() comes before it is read and
        // before it goes out of scope.
        std::thread worker([handed, &count] {
            // Declared before the handler and so destroyed after it, which keeps the chart alive
            // while the handler is in use.
            std::unique_ptr<XYChart> owned(handed);
            ImageMapHandler h(owned->getHTMLImageMap("", "", kTitleAttr));
            count = h.getHotSpotCount();
        });
        // Meanwhile this thread renders another chart.
        XYChart other(300, 200);
        other.addTitle("Meanwhile");
        const double w[] = {1, 2, 3};
        other.addLineLayer2()->addDataSet(DoubleArray(w, 3), 0x0000FF, "t");
        other.makeChart();
        worker.join();
        counts.push_back(count);
    }
    for (int n : counts)
        EXPECT_EQ(n, 200);
}
}  // namespace

namespace
{
// Thousands of named one-point layers (a symbol per point over a line) fill the legend's
// room and no more; the chart still renders every point with its hot spot.
TEST(ChartDraw, ManyNamedLayersFillTheLegendAndNoMore)
{
    XYChart c(400, 300);
    c.setPlotArea(40, 20, 320, 200);
    const int n = 3000;
    for (int j = 0; j < n; ++j)
    {
        const double x = j + 1;
        // Values run from 0 to 16 and repeat, and about nine points share a pixel column, so the
        // symbols overlap heavily, yet each point keeps a spot of its own.
        const double y = j % 17;
        c.addScatterLayer(DoubleArray(&x, 1), DoubleArray(&y, 1), "Scatter Overlay", Chart::CircleShape, 13,
                          0xFF0000, -1)
            ->moveFront();
    }
    // The legend starts 50 pixels above the lower edge, far too little room for 3000 names, and
    // the picture's width still has to be 400 afterwards.
    c.addLegend(40, 250, false, "arial.ttf", 8);
    wxImage img = c.makeChart();
    EXPECT_EQ(img.GetWidth(), 400);
    EXPECT_EQ(static_cast<int>(c.hotSpots().size()), n);
}
}  // namespace
