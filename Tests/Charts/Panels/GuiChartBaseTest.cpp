// The chart base: label formats, empty text, info box, lower-margin link, fonts, layout
// and effects, export and the hover map.

#include <wx/dcclient.h>
#include <wx/file.h>

#include "ChartPanelFixture.h"
#include "Gui/Controls/Charts/vnGraphCtrl.h"

namespace
{
// A line chart that only records its link clicks: the override does not call the base, so a click
// has no further effect on the chart and a test can read `links` afterwards.
class TestChart : public vnGraphCtrl
{
public:
    using vnGraphCtrl::vnGraphCtrl;
    void handleHyperlink(const wxString& text) override { links.push_back(text); }
    std::vector<wxString> links;
};

// Builds one drawn series with the values scale * j and no label texts. With 40 points and scale 1
// that is 0 to 39; with scale 1000, point 9 is 9000, which is how the hover map test tells two
// charts apart.
SmartPointer<vnGraphCtrlData> rising(int points, double scale = 1.0)
{
    SmartPointer<vnGraphCtrlData> data(new vnGraphCtrlData(1, points));
    data->setDataPointFormat(0, vnGraphCtrlData::FMT_DOUBLE, false);
    data->setDataPointDesc(0, "Winnings");
    for (int j = 0; j < points; ++j)
        data->setDataPoint(0, j, wxString(), scale * j, 0, true);
    return data;
}

// Reads the whole file and cuts it. A file shorter than `bytes` gives what there is instead of
// throwing, so a truncated export shows up as a failed comparison.
std::string head(const wxString& path, size_t bytes)
{
    return TestSupport::readFile(path).substr(0, bytes);
}
}

// Adds a ready-made chart and text measuring to the panel fixture. The measuring repeats the
// chart's own font rule, so tests can work out expected positions on any machine's fonts instead
// of holding fixed pixel numbers.
class GuiChartBase : public ChartPanelFixture
{
protected:
    // The chart is a child of the frame, which deletes it in TearDown, so tests may hold a plain
    // pointer. A test that makes several charts destroys the earlier one first, because they all
    // sit at the frame's corner. Without data the chart stays in its empty state.
    TestChart* makeChart(wxSize size = wxSize(800, 500), bool withData = true)
    {
        TestChart* chart = new TestChart(m_frame, wxID_ANY);
        chart->showLegend(false);
        chart->setYAxis("Won", wxString(), -1, -1, 0, true);
        show(chart, size);
        if (withData)
        {
            SmartPointer<vnGraphCtrlData> data = rising(40);
            chart->setGraphData(data);
        }
        // A chart that is still populating starts no drag on a press, so this has to come before
        // any mouse input.
        chart->setPopulating(false);
        return chart;
    }
    // The width of a text in the panel's drawing font.
    int textWidth(vnGraphBase* chart, const wxString& text)
    {
        wxClientDC dc(chart);
        wxFont font = chart->GetFont();
        // Under 600 wide or under 400 high the panel draws one point smaller, and the measurement
        // must follow: 599 x 500 is measured smaller, 600 x 400 is not.
        if (chart->GetSize().x < 600 || chart->GetSize().y < 400)
            font.SetPointSize(font.GetPointSize() - 1);
        dc.SetFont(font);
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(text, &w, &h);
        return w;
    }
    // Counts all lines of a text with breaks. It uses the full window font without the small-panel
    // step, so it fits panels of at least 600 x 400.
    int textHeight(vnGraphBase* chart, const wxString& text)
    {
        wxClientDC dc(chart);
        dc.SetFont(chart->GetFont());
        wxCoord w = 0, h = 0;
        dc.GetMultiLineTextExtent(text, &w, &h);
        return h;
    }
};

TEST_F(GuiChartBase, LabelFormatsFollowTheAxisFormatAndChipsAreNumbers)
{
    TestChart* chart = makeChart(wxSize(800, 500), false);
    // A title of "Chips" overrides the requested currency format: the axis record ends up with
    // "number", and the label has no currency sign.
    chart->setYAxis("Chips", "currency", -1, -1, 0, true);
    EXPECT_EQ(chart->getYAxisRecord(0).format, "number");
    EXPECT_EQ(chart->formatYAxis(1234.4, 0), "1,234");
    struct Case
    {
        // `label` is the rounded axis label, `twoDecimals` the template returned when the format
        // is asked for with decimals.
        const char* format;
        double value;
        const char* label;
        const char* twoDecimals;
    };
    // The empty format rounds 1234.6 to 1235 without a thousands separator, while "number" adds
    // one. Percent values are taken as they are, not multiplied by 100: 12.3 becomes 12%. A
    // datetime axis formats a plain number like the empty format does, 7.6 to 8.
    for (const Case& c : {Case{"", 1234.6, "1235", "{value|2,.}"}, Case{"number", 1234.4, "1,234", "{value|2,.}"},
                          Case{"percent", 12.3, "12%", "{value|2,.}%"}, Case{"datetime", 7.6, "8", "{value|2,.}"}})
    {
        SCOPED_TRACE(c.format);
        chart->setYAxis("Won", c.format, -1, -1, 0, true);
        EXPECT_EQ(chart->formatYAxis(c.value, 0), c.label);
        EXPECT_EQ(chart->getYAxisFormat(true, 0), c.twoDecimals);
    }
    // A value of an axis the chart does not have: no format at all.
    EXPECT_EQ(chart->formatYAxis(7.6, 5), "8");
}

TEST_F(GuiChartBase, TheEmptyTextIsDrawnInItsColourAndCentredWithoutItsFullStops)
{
    TestChart* chart = makeChart(wxSize(800, 500), false);
    // The braces carry the text colour as hex RGB. Pure red lets the test find the text by pixel
    // colour.
    chart->setEmptyText("{CLR:FF0000}No hands to show.");
    paint(chart, false);
    // With no data there is nothing to hover over, so no task is started; that is also why the
    // paint above does not wait for a map.
    EXPECT_FALSE(chart->hasImageMapTask());
    const wxImage image = picture(chart);
    ASSERT_TRUE(image.IsOk());
    // Starting values outside the picture: the first red pixel replaces both, and `right` still at
    // -1 means that none was found.
    int left = image.GetWidth(), right = -1;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (isReddish(image, x, y))
            {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0) << "no red text";
    // Measured without the full stop because the centring leaves it out: a text 120 pixels wide
    // would start at (800 - 120) / 2 = 340.
    const int measured = textWidth(chart, "No hands to show");
    const int expectedLeft = (800 - measured) / 2;
    // Two pixels of slack, since the faint edge pixels of smoothed letters do not pass isReddish
    // and a glyph need not begin exactly at its origin.
    EXPECT_NEAR(left, expectedLeft, 2);
    // The prefix is not drawn: the text spans about its own width.
    EXPECT_LT(right - left, textWidth(chart, "No hands to show.") + 2);
    screenshot(chart, "empty-chart");
}

TEST_F(GuiChartBase, TheInfoBoxSitsInsideThePlotsCornerAndComesBackAfterADragPastTheEdge)
{
    TestChart* chart = makeChart();
    SmartPointer<vnGraphCtrlData> data = rising(40);
    data->addInfo("Hands", "40");
    data->addInfo("Won", "$780");
    // Replaces the data from makeChart. The paint that follows is needed before the plot and box
    // rectangles are read, as the box is placed relative to the plot.
    chart->setGraphData(data);
    paint(chart);
    const wxRect plot = chart->getPlotArea();
    const wxRect box = chart->getInfoRect();
    // The box keeps 10 pixels to the plot's right and lower edges while nobody has moved it.
    EXPECT_EQ(box.x, plot.x + plot.width - box.width - 10);
    EXPECT_EQ(box.y, plot.y + plot.height - box.height - 10);

    // A line with an empty caption takes no room.
    SmartPointer<vnGraphCtrlData> more = rising(40);
    more->addInfo("Hands", "40");
    more->addInfo("", "hidden");
    more->addInfo("Won", "$780");
    chart->setGraphData(more);
    // Three lines were added but the one without a caption is skipped, so the box is as large as
    // with two.
    EXPECT_EQ(chart->getInfoRect().GetSize(), box.GetSize());

    // Dragged by the mouse far to the right and down: back inside the margin.
    drag(chart, wxPoint(box.x + 5, box.y + 5), wxPoint(box.x + 5 + 300, box.y + 5 + 200));
    paint(chart, false);
    const wxRect moved = chart->getInfoRect();
    // After a drag the limit is the panel, not the plot: the box stays 15 pixels from the panel's
    // edge. A box 100 wide ends at x = 800 - 115 = 685, however far the mouse went.
    EXPECT_EQ(moved.x, 800 - (moved.width + 15));
    EXPECT_EQ(moved.y, 500 - (moved.height + 15));
    // The press on the box started no zoom.
    EXPECT_FALSE(chart->isZoomed());
}

TEST_F(GuiChartBase, TheLowerMarginTextSplitsIntoTextAndALinkWhoseClickReachesTheChart)
{
    TestChart* chart = makeChart();
    // The text is cut where the link tag begins. The two spaces before it stay in the text and
    // count in its width; the tags and the line break are dropped.
    chart->setLowerMarginText("Graph Zoom Filter 1/5/2021 - 3/9/2021  <a href='Unzoom'>Unzoom</a><br>");
    EXPECT_EQ(chart->getLowerMarginText(), "Graph Zoom Filter 1/5/2021 - 3/9/2021  ");
    EXPECT_EQ(chart->getLinkText(), "Unzoom");
    paint(chart);
    const wxRect link = chart->getLinkRect();
    // The text starts at the plot's left edge and the link follows 20 pixels after its end, so the
    // link moves with the measured width of the text.
    EXPECT_EQ(link.x, chart->getPlotArea().x + textWidth(chart, chart->getLowerMarginText()) + 20);
    EXPECT_EQ(link.y, 500 - chart->getTitleBand());
    click(chart, wxPoint(link.x + link.width / 2, link.y + 3));
    EXPECT_EQ(chart->links, std::vector<wxString>{"Unzoom"});

    // Without a text the link area does nothing.
    chart->setLowerMarginText(wxString());
    // Clicks the rectangle saved while the link existed. The count staying at 1 shows that the old
    // area no longer reacts.
    click(chart, wxPoint(link.x + link.width / 2, link.y + 3));
    EXPECT_EQ(chart->links.size(), 1u);
}

TEST_F(GuiChartBase, ASmallPanelDrawsWithASmallerFont)
{
    struct Case
    {
        // `smaller` is the number of points taken off the window font, `chartFont` the size used
        // inside the chart image.
        wxSize size;
        int smaller;
        int chartFont;
    };
    // One side below its limit is enough: 599 x 500 is too narrow and 700 x 399 too low. 600 x 400
    // lies exactly on both limits and keeps the full size.
    for (const Case& c : {Case{wxSize(599, 500), 1, 7}, Case{wxSize(700, 399), 1, 7}, Case{wxSize(600, 400), 0, 8}})
    {
        SCOPED_TRACE(c.size.x);
        TestChart* chart = makeChart(c.size);
        paint(chart);
        EXPECT_EQ(chart->getDrawFontPointSize(), chart->GetFont().GetPointSize() - c.smaller);
        EXPECT_EQ(chart->getChartFontSize(), c.chartFont);
        // Each size gets the frame to itself, so the previous chart goes before the next one is
        // made.
        chart->Destroy();
        pumpEvents(20);
    }
    EXPECT_TRUE(m_log->has("vnGraphBase", "Using Font: arial.ttf"));
}

TEST_F(GuiChartBase, ThePlotLiesBetweenTheMarginsAndTheRightAxis)
{
    TestChart* chart = makeChart();
    paint(chart);
    // Half of an x label sticks out beyond the plot on either side. A label of 50 pixels reserves
    // 25, one of 20 still reserves 15.
    const int half = std::max(chart->getXLabelWidth() / 2, 15);
    const wxRect plot = chart->getPlotArea();
    EXPECT_EQ(plot.x, 15 + half);
    // One axis: 6 insets, the title's height and the wider of its two labels.
    const GraphYAxis axis = chart->getYAxisRecord(0);
    // Only the labels of the data's maximum and minimum are measured; a negative minimum can be
    // the wider one because of its sign.
    const int labels = std::max(textWidth(chart, chart->formatYAxis(axis.dataMax, 0)),
                                textWidth(chart, chart->formatYAxis(axis.dataMin, 0)));
    // The title counts by its height because it runs along the axis, turned on its side.
    const int axesWidth = 30 + textHeight(chart, "Won") + labels;
    // With half = 15, a title 16 high and labels 30 wide, the axis takes 76 and the plot is 800 -
    // 15 - 76 - 15 - 1 - 15 = 678 wide.
    EXPECT_EQ(plot.width, 800 - 15 - axesWidth - half - 1 - 15);
    EXPECT_EQ(chart->getChartBitmap().GetSize(), wxSize(800, 500));
}

TEST_F(GuiChartBase, ShadowAndGradientMakeASmallerChartWithThePlotMovedIn)
{
    // Set before the chart is made and painted, so the first image already has the effects.
    Options::setString("Graphs", "Effects", "Shadow Gradient[FFFFFF,DDDDDD]");
    TestChart* chart = makeChart();
    paint(chart);
    // The effects take 20 pixels off each side length: 800 x 500 becomes 780 x 480.
    EXPECT_EQ(chart->getChartBitmap().GetSize(), wxSize(780, 480));
    const wxRect plot = chart->getPlotArea();
    const wxRect layer = chart->getLayerPlotArea();
    // The layer's plot is moved in by 10 and is 20 smaller both ways, so it keeps the same centre:
    // a plot at (30, 20) of 678 x 400 gives a layer plot at (40, 30) of 658 x 380.
    EXPECT_EQ(layer.GetPosition(), plot.GetPosition() + wxPoint(10, 10));
    EXPECT_EQ(layer.GetSize(), plot.GetSize() - wxSize(20, 20));
    // White at the top, grey towards the bottom.
    const wxImage image = chart->getChartBitmap().ConvertToImage();
    // Column 3 is left of the plot, so only background is sampled. The gradient runs from 255 to
    // 221 (hex DD); on an even fade row 455 of 480 would be about 223, well under the limit of
    // 235.
    EXPECT_GT(image.GetRed(3, 3), 245);
    EXPECT_LT(image.GetRed(3, 455), 235);
    // The option is not part of the chart, so it is emptied again once the checks are done.
    Options::setString("Graphs", "Effects", wxString());
}

TEST_F(GuiChartBase, BothSidesGiveEachAxisAMirrorWithTheSameScale)
{
    Options::setString("Graphs", "YAxis", "Both");
    TestChart* chart = makeChart(wxSize(900, 500), false);
    chart->setYAxis("Won", wxString(), -1, -1, 0, true);
    chart->setYAxis("Hands", wxString(), -1, -1, 1, true);
    SmartPointer<vnGraphCtrlData> data(new vnGraphCtrlData(2, 10));
    for (int i = 0; i < 2; ++i)
    {
        data->setDataPointFormat(i, vnGraphCtrlData::FMT_DOUBLE, false);
        // The two series need very different ranges, 0 to 900 and 27 down to 0, so that an axis
        // with the wrong scale cannot pass unnoticed.
        for (int j = 0; j < 10; ++j)
            data->setDataPoint(i, j, wxString(), i == 0 ? j * 100.0 : 27 - j * 3.0, i, true);
    }
    chart->setGraphData(data);
    paint(chart);
    // Each axis is followed directly by its mirror: entries 0 and 1 belong to the first axis, 2
    // and 3 to the second. An axis number of the data is therefore not an index into this list.
    ASSERT_EQ(chart->getChartAxisCount(), 4);
    EXPECT_EQ(chart->getChartAxisRange(0), chart->getChartAxisRange(1));
    EXPECT_EQ(chart->getChartAxisRange(2), chart->getChartAxisRange(3));
    EXPECT_NE(chart->getChartAxisRange(0), chart->getChartAxisRange(2));
    EXPECT_EQ(chart->getChartAxisRange(2).second, 27);
    // Series 1 is drawn against its own axis (0 to 27), not against the mirror of axis 0
    // (0 to 900) that comes second in the list: its first point (27) is near the plot's top.
    const wxPoint last = spotCentre(chart, "1\t1\t");
    // Position 1 is the series' first point, as position 0 is the value the line starts from. On a
    // scale to 900 the value 27 would lie 3 percent above the bottom, far from the top quarter.
    ASSERT_NE(last.x, -1);
    EXPECT_LT(last.y, chart->getPlotArea().y + chart->getPlotArea().height / 4);
    Options::setString("Graphs", "YAxis", wxString());
}

TEST_F(GuiChartBase, LabelsWithLineBreaksCountOneAndAHalfOrOneAndThreeQuartersHigh)
{
    struct Case
    {
        const char* name;
        bool stagger;
        wxString first;
        wxString last;
        double factor;
    };
    // A label with an inner break is already measured as two lines; the factor comes on top of
    // that. Staggered labels are single lines spread over two rows.
    for (const Case& c : {Case{"staggered", true, "1", "40", 1.5}, Case{"inner break", false, "Jan\n2021", "Dec\n2021", 1.75},
                          Case{"plain", false, "Jan 2021", "Dec 2021", 1.0}})
    {
        SCOPED_TRACE(c.name);
        TestChart* chart = makeChart();
        SmartPointer<vnGraphCtrlData> data(new vnGraphCtrlData(1, 2));
        data->setDataPointFormat(0, vnGraphCtrlData::FMT_DOUBLE, c.first != "1");
        data->setDataPoint(0, 0, c.first, 1.0, 0, true);
        data->setDataPoint(0, 1, c.last, 2.0, 0, true);
        chart->setGraphData(data);
        chart->staggerXAxisLabels(c.stagger);
        paint(chart);
        wxClientDC dc(chart);
        dc.SetFont(chart->GetFont());
        wxCoord w = 0, h1 = 0, h2 = 0;
        // The labels are read back from the chart rather than taken from the case, since the
        // staggered case does not turn label texts on and the chart supplies its own.
        const wxString first = chart->getXAxisLabelMin(), last = chart->getXAxisLabelMax();
        dc.GetMultiLineTextExtent(first, &w, &h1);
        dc.GetMultiLineTextExtent(last, &w, &h2);
        // Each product is cut to a whole number before the larger is taken. A staggered label 15
        // high gives 22 and a band of 37; a broken label 30 high gives 52 and a band of 67.
        const int tallest = std::max(static_cast<int>(h1 * c.factor), static_cast<int>(h2 * c.factor));
        EXPECT_EQ(chart->getXLabelBand(), tallest + 15);
        chart->Destroy();
        pumpEvents(20);
    }
}

TEST_F(GuiChartBase, AnEmptyChartIsLowerDrawsItsWatermarkAndStartsNoHoverMap)
{
    TestChart* full = makeChart();
    paint(full);
    const wxRect withData = full->getPlotArea();
    // Both values must be read before the full chart is destroyed; they are the reference for the
    // empty one.
    const int labelBand = full->getXLabelBand();
    full->Destroy();
    pumpEvents(20);

    TestChart* chart = makeChart(wxSize(800, 500), false);
    chart->setEmptyText("Nothing yet");
    paint(chart, false);
    EXPECT_FALSE(chart->hasImageMapTask());
    EXPECT_FALSE(chart->hasImageMap());
    const wxRect empty = chart->getPlotArea();
    // 20 more pixels at the bottom (the x-label band of an empty chart is 1 pixel).
    EXPECT_EQ(empty.GetBottom(), withData.GetBottom() + (labelBand - 1) - 20);
    // The watermark: something drawn in the top middle of the plot.
    const wxImage image = chart->getChartBitmap().ConvertToImage();
    // Looks through a patch 80 wide and 30 high for one pixel clearly darker than the background
    // in some channel, and stops at the first.
    bool inked = false;
    for (int y = empty.y + 15; y < empty.y + 45 && !inked; ++y)
        for (int x = empty.x + empty.width / 2 - 40; x < empty.x + empty.width / 2 + 40 && !inked; ++x)
            inked = image.GetRed(x, y) < 230 || image.GetGreen(x, y) < 230 || image.GetBlue(x, y) < 230;
    EXPECT_TRUE(inked);
}

TEST_F(GuiChartBase, APlotUnderFiftyPixelsKeepsTheOldImage)
{
    TestChart* chart = makeChart();
    paint(chart);
    ASSERT_EQ(chart->getChartBitmap().GetSize(), wxSize(800, 500));
    // At 120 pixels the margins alone leave 120 - 15 - 15 - 1 - 15 = 74, and the axis takes at
    // least 30 more plus its title and labels, so the plot falls below 50.
    chart->SetSize(wxSize(120, 120));
    paint(chart, false);
    EXPECT_EQ(chart->getChartBitmap().GetSize(), wxSize(800, 500));
    // The chart still counts as out of date, although an image is being shown.
    EXPECT_TRUE(chart->isDirty());
}

// ---- Export and hover map ------------------------------------------------------------

TEST_F(GuiChartBase, ExportsPickTheTypeByTheEndingAndReadBackAtThePanelsSize)
{
    TestChart* chart = makeChart(wxSize(640, 420));
    paint(chart);
    struct Case
    {
        // `written` is the name found on disk, `magic` the bytes such a file starts with.
        const char* name;
        const char* written;
        const char* magic;
    };
    // The ending is matched without regard to case and kept as typed. A missing or unsupported
    // ending gets .bmp appended, not swapped in: chart.tiff becomes chart.tiff.bmp.
    for (const Case& c : {Case{"CHART.JPEG", "CHART.JPEG", "\xFF\xD8"}, Case{"chart", "chart.bmp", "BM"},
                          Case{"chart.tiff", "chart.tiff.bmp", "BM"}, Case{"chart.png", "chart.png", "\x89PNG"},
                          Case{"chart.gif", "chart.gif", "GIF8"}, Case{"chart.Jpg", "chart.Jpg", "\xFF\xD8"}})
    {
        SCOPED_TRACE(c.name);
        wxString error;
        ASSERT_TRUE(chart->exportGraph(m_folder.file(c.name), error)) << error.utf8_str().data();
        const wxString written = m_folder.file(c.written);
        ASSERT_TRUE(wxFile::Exists(written));
        EXPECT_EQ(head(written, strlen(c.magic)), c.magic);
        wxImage back;
        // Loading needs the image handlers that the fixture registers in SetUp; without them only
        // the first bytes could be checked.
        ASSERT_TRUE(back.LoadFile(written));
        EXPECT_EQ(back.GetSize(), wxSize(640, 420));
    }
    EXPECT_TRUE(m_log->has("vnGraphBase", "Image size: 640 x 420"));
}

TEST_F(GuiChartBase, AnExportIntoAFolderWithoutWritePermissionFailsAndLeavesTheChart)
{
    TestChart* chart = makeChart();
    paint(chart);
    const wxImage before = chart->getChartBitmap().ConvertToImage();
    // A folder that cannot be written, whoever runs the test: one below a plain file.
    const wxString locked = m_folder.file("plain-file");
    ASSERT_TRUE(TestSupport::writeFile(locked, "x"));
    wxString error;
    EXPECT_FALSE(chart->exportGraph(locked + "/chart.png", error));
    EXPECT_EQ(error, "Unable to export bmp to file");
    EXPECT_FALSE(wxFile::Exists(locked + "/chart.png"));
    EXPECT_FALSE(chart->isDirty());
    const wxImage after = chart->getChartBitmap().ConvertToImage();
    // The sizes must match before the bytes are compared, because memcmp reads width * height * 3
    // bytes from both: 1,200,000 for 800 x 500.
    ASSERT_EQ(after.GetSize(), before.GetSize());
    EXPECT_EQ(memcmp(after.GetData(), before.GetData(), static_cast<size_t>(before.GetWidth()) * before.GetHeight() * 3),
              0);
}

TEST_F(GuiChartBase, OfTwoQuickBuildsOnlyTheSecondsHoverMapIsInstalled)
{
    TestChart* chart = makeChart();
    paint(chart);
    // Two builds in a row, without letting the first map arrive in between.
    wxBitmap target(800, 500);
    // Drawing straight into a bitmap builds the chart without running the event loop, so the first
    // map cannot be delivered before the second build begins.
    for (const double scale : {1.0, 1000.0})
    {
        SmartPointer<vnGraphCtrlData> data = rising(40, scale);
        chart->setGraphData(data);
        chart->setPopulating(false);
        wxMemoryDC dc(target);
        chart->drawTo(&dc, wxRect(0, 0, 800, 500));
    }
    ASSERT_TRUE(pumpUntil([chart] { return chart->hasImageMap(); }));
    // Leaves time for a late map of the first chart, which would otherwise replace the right one
    // only after the checks.
    pumpEvents(200);
    // The installed map is the second chart's: its values are 1000 times the first's.
    const wxPoint spot = findSpot(chart, "0\t10\t");
    ASSERT_NE(spot.x, -1);
    // The title starts with series, position, value and series name. Position 10 is point 9, so
    // the second chart gives 9 * 1000 = 9000, where the first would give 9.
    EXPECT_EQ(spotTitle(chart, spot.x, spot.y), "0\t10\t9000\tWinnings\t0");
    EXPECT_FALSE(chart->hasImageMapTask());
}

TEST_F(GuiChartBase, AChartClosedWhileItsMapIsMadeGetsNothing)
{
    // How far the task has got when the chart goes varies from run to run, so the close is tried
    // several times.
    for (int round = 0; round < 5; ++round)
    {
        TestChart* chart = makeChart();
        // Many points keep the map task busy long enough to be caught while running.
        SmartPointer<vnGraphCtrlData> data = rising(20000);
        chart->setGraphData(data);
        wxBitmap target(800, 500);
        {
            wxMemoryDC dc(target);
            chart->drawTo(&dc, wxRect(0, 0, 800, 500));
        }
        EXPECT_TRUE(chart->hasImageMapTask());
        // Deleted at once rather than through Destroy, with no event handled in between, so the
        // destructor alone has to detach the task.
        delete chart;
        // Whatever the task had done by then, nothing waits for the closed chart.
        EXPECT_EQ(m_receiver->getPendingCount(), 0);
        // Gives anything delivered late the chance to run here, where touching the deleted chart
        // would show.
        pumpEvents(100);
    }
}

// ---- Open points decided here ------------------------------------------------------------

TEST_F(GuiChartBase, AnUnknownAxisSideLaysOutAsTheRightSide)
{
    TestChart* right = makeChart();
    paint(right);
    const wxRect expected = right->getPlotArea();
    right->Destroy();
    pumpEvents(20);

    // Changed only after the reference plot was read with the option unset.
    Options::setString("Graphs", "YAxis", "Middle");
    TestChart* chart = makeChart();
    paint(chart);
    EXPECT_EQ(chart->getPlotArea(), expected);
    // One axis means no mirror was added, as there would be with "Both".
    EXPECT_EQ(chart->getChartAxisCount(), 1);
    Options::setString("Graphs", "YAxis", wxString());
}

TEST_F(GuiChartBase, APlacedInfoBoxKeepsItsPlaceOnAResizeBeforeAnyChartImage)
{
    // Made without makeChart, which shows and populates the chart: this test needs one that has
    // never built an image.
    TestChart* chart = new TestChart(m_frame, wxID_ANY);
    chart->addInfo("Hands", "10");
    {
        wxClientDC dc(chart);
        // Gives the box its size from the text without painting.
        chart->calculateInfoSize(dc);
    }
    // Placed by a drag before the first build: no image to scale from.
    chart->SetSize(wxSize(400, 300));
    // The resize leaves x at -1. There is no image whose size could give a scale, so no position
    // is worked out.
    EXPECT_EQ(chart->getInfoRect().x, -1);
    ASSERT_FALSE(chart->getChartBitmap().IsOk());
    chart->Destroy();
}
