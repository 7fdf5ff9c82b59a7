/*
 * Checks vnGraphCtrlData, a store of chart series, through its public calls, with each test
 * building its own stores so nothing carries over between them. The constructor fixes the number
 * of series and points, setDataPointFormat gives a series its kind and value array, setDataPoint
 * fills single points, and the typed getters read them back. That order matters, since a point
 * written before its series has a matching kind is dropped. Bad indexes and kinds are expected to
 * yield neutral results such as 0, empty text or null.
 */
#include <gtest/gtest.h>

#include "Core/SmartPointer.h"
#include "Gui/Controls/Charts/vnGraphCtrlData.h"

namespace
{
TEST(GraphCtrlData, StoreWithoutSeriesOrPointsHasNoSeries)
{
    // Both counts must be above zero for any series to exist: 4 x 0 reports 0 series just as 0 x
    // 10 does, so index 0 is already out of range for every call below.
    for (auto shape : {std::pair{0, 0}, std::pair{0, 10}, std::pair{4, 0}})
    {
        vnGraphCtrlData d(shape.first, shape.second);
        SCOPED_TRACE(testing::Message() << shape.first << " x " << shape.second);
        EXPECT_EQ(d.getNumDataPointArrays(), 0);
        EXPECT_EQ(d.getDataPointSize(0), 0);
        EXPECT_EQ(d.getDataPointDouble(0, 0), 0.0);
        EXPECT_EQ(d.getDataPointString(0, 0), "");
        EXPECT_EQ(d.getDataPointDesc(0), "");
        EXPECT_EQ(d.getDataPointXaxisLabel(0, 0), "");
        EXPECT_EQ(d.getXAxisLabelMin(), "");
        EXPECT_EQ(d.getXAxisLabelMax(), "");
        // Setters on a missing series change nothing and do not crash.
        d.setDataPointFormat(0, vnGraphCtrlData::FMT_DOUBLE, true);
        d.setDataPoint(0, 0, "a", 1.5, 2, true);
        d.setDataPointDesc(0, "x");
        d.setDataPointColor(0, *wxRED, 3);
        EXPECT_EQ(d.getSeries(0), nullptr);
    }
}

TEST(GraphCtrlData, PointOutsideTheSeriesChangesNothing)
{
    vnGraphCtrlData d(2, 10);
    d.setDataPointFormat(0, vnGraphCtrlData::FMT_DOUBLE, true);
    // 10 is the first index past a series of 10 points. The calls pass axis 3 and visible true,
    // which differ from the initial 0 and false, so a write that was only half refused would show.
    for (int index : {10, -1, 1000})
    {
        d.setDataPoint(0, index, "label", 7.0, 3, true);
        const vnGraphCtrlData::point_array* s = d.getSeries(0);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->yAxis, 0) << index;
        EXPECT_FALSE(s->visible) << index;
    }
    EXPECT_EQ(d.getDataPointDouble(0, 10), 0.0);
    EXPECT_EQ(d.getDataPointDouble(0, -1), 0.0);
    // Series index out of range as well.
    d.setDataPoint(2, 0, "label", 7.0, 3, true);
    d.setDataPoint(-1, 0, "label", 7.0, 3, true);
    EXPECT_EQ(d.getNumDataPointArrays(), 2);

    // The last valid point decides yAxis and visible.
    d.setDataPoint(0, 9, "last", 7.5, 3, true);
    EXPECT_EQ(d.getSeries(0)->yAxis, 3);
    EXPECT_TRUE(d.getSeries(0)->visible);
    EXPECT_EQ(d.getDataPointDouble(0, 9), 7.5);
    EXPECT_EQ(d.getDataPointXaxisLabel(0, 9), "last");
    // Both settings belong to the series, not to the point, so call order decides and not the
    // index: writing point 0 after point 9 turns 3 and true into 1 and false.
    d.setDataPoint(0, 0, "first", 1.0, 1, false);
    EXPECT_EQ(d.getSeries(0)->yAxis, 1);
    EXPECT_FALSE(d.getSeries(0)->visible);
}

TEST(GraphCtrlData, EachSetterServesItsOwnKindOnly)
{
    vnGraphCtrlData d(4, 3);
    d.setDataPointFormat(0, vnGraphCtrlData::FMT_INT, false);
    d.setDataPointFormat(1, vnGraphCtrlData::FMT_STRING, false);
    d.setDataPointFormat(2, vnGraphCtrlData::FMT_DATE, false);
    // Series 3 keeps FMT_NONE: no array, nothing can be written.
    d.setDataPoint(0, 1, "", 2.5, 4, true);  // a double into an int series
    // A value of the wrong kind is refused whole: 2.5 is not converted to an int, and axis 4 and
    // visible true are dropped with it.
    EXPECT_EQ(d.getSeries(0)->yAxis, 0);
    EXPECT_FALSE(d.getSeries(0)->visible);
    d.setDataPoint(0, 1, "", 42, 4, true);
    EXPECT_EQ(d.getDataPointInt(0, 1), 42);
    EXPECT_EQ(d.getDataPointDouble(0, 1), 0.0);  // the double getter serves double series only
    d.setDataPoint(1, 2, "", wxString("text"), 0, true);
    EXPECT_EQ(d.getDataPointString(1, 2), "text");
    EXPECT_EQ(d.getDataPointString(1, 0), "");
    // An unset date reads back as invalid, which lets a caller tell it from a real one.
    EXPECT_FALSE(d.getDataPointDate(2, 0).IsValid());
    const wxDateTime when(1, wxDateTime::Mar, 2024, 10, 30);
    d.setDataPoint(2, 0, "", when, 0, true);
    EXPECT_EQ(d.getDataPointDate(2, 0), when);
    d.setDataPoint(3, 0, "", 1.0, 2, true);
    EXPECT_EQ(d.getSeries(3)->yAxis, 0);
    EXPECT_EQ(d.getSeries(3)->values, nullptr);

    // Formatting again gives fresh contents.
    d.setDataPointFormat(1, vnGraphCtrlData::FMT_STRING, false);
    EXPECT_EQ(d.getDataPointString(1, 2), "");
    // A number outside the kinds is stored and makes no array.
    d.setDataPointFormat(1, static_cast<vnGraphCtrlData::fmt_e>(9), true);
    // Labels were requested with true, yet the count below is 0, because an unknown kind gets
    // neither values nor labels.
    EXPECT_EQ(d.getSeries(1)->format, 9);
    EXPECT_EQ(d.getSeries(1)->values, nullptr);
    EXPECT_EQ(d.getSeries(1)->labels.getCount(), 0);

    d.setDataPointFormat(0, vnGraphCtrlData::FMT_SYMBOL, false);
    vnGraphCtrlData::symbol_point* p = d.getDataPointSymbol(0, 2);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->colour.IsOk());
    // Null marks a refused request: index 3 is one past the 3 points, and series 1 now has format
    // 9 instead of symbols.
    EXPECT_EQ(d.getDataPointSymbol(0, 3), nullptr);
    EXPECT_EQ(d.getDataPointSymbol(1, 0), nullptr);
}

TEST(GraphCtrlData, DefaultColoursRepeatEverySixSeries)
{
    const unsigned char rgb[6][3] = {{0, 160, 0}, {0, 0, 160}, {160, 0, 0}, {160, 160, 0}, {0, 160, 160}, {160, 0, 160}};
    // 13 series make two full rounds of the six colours plus one, so series 6 and 12 both return
    // to entry 0.
    vnGraphCtrlData d(13, 1);
    for (int i = 0; i < 13; ++i)
    {
        const wxColour c = d.getSeries(i)->colour;
        EXPECT_EQ(c, wxColour(rgb[i % 6][0], rgb[i % 6][1], rgb[i % 6][2])) << i;
        EXPECT_EQ(c.Alpha(), wxALPHA_OPAQUE);
        EXPECT_EQ(d.getSeries(i)->lineWidth, 1);
    }
    EXPECT_EQ(d.getSeries(7)->colour, wxColour(0, 0, 160));
    d.setDataPointColor(7, wxColour(1, 2, 3), 4);
    EXPECT_EQ(d.getSeries(7)->colour, wxColour(1, 2, 3));
    EXPECT_EQ(d.getSeries(7)->lineWidth, 4);
}

TEST(GraphCtrlData, LabelPairForTheWidthOfXLabels)
{
    {
        vnGraphCtrlData d(2, 250);
        d.setDataPointFormat(0, vnGraphCtrlData::FMT_DOUBLE, false);
        d.setDataPointFormat(1, vnGraphCtrlData::FMT_DOUBLE, true);
        d.setDataPoint(1, 0, "other first", 1.0, 0, true);
        // Series 0 has no labels, and those of series 1 do not stand in for them, so the pair
        // falls back to 0 and the point count.
        EXPECT_EQ(d.getXAxisLabelMin(), "0");
        EXPECT_EQ(d.getXAxisLabelMax(), "250");
    }
    {
        vnGraphCtrlData d(1, 1234);
        EXPECT_EQ(d.getXAxisLabelMin(), "0");
        EXPECT_EQ(d.getXAxisLabelMax(), "1,234");
    }
    {
        vnGraphCtrlData d(2, 250);
        d.setDataPointFormat(0, vnGraphCtrlData::FMT_DOUBLE, true);
        d.setDataPointFormat(1, vnGraphCtrlData::FMT_DOUBLE, true);
        d.setDataPoint(0, 0, "Jan 1", 1.0, 0, true);
        d.setDataPoint(0, 249, "Dec 31", 2.0, 0, true);
        d.setDataPoint(1, 0, "zzz", 1.0, 0, true);
        d.setDataPoint(1, 249, "yyy", 1.0, 0, true);
        // Both series have labels at each end, and series 0 wins. The maximum comes from index
        // 249, the last of 250 points.
        EXPECT_EQ(d.getXAxisLabelMin(), "Jan 1");
        EXPECT_EQ(d.getXAxisLabelMax(), "Dec 31");
    }
}

TEST(GraphCtrlData, LabelsAreKeptOnlyOnceALabelArrayExists)
{
    vnGraphCtrlData d(1, 5);
    d.setDataPointFormat(0, vnGraphCtrlData::FMT_DOUBLE, false);
    d.setDataPoint(0, 2, "early", 1.0, 0, true);
    EXPECT_EQ(d.getDataPointXaxisLabel(0, 2), "");
    // Adds the missing label array with one empty entry per point, leaving the series format as it
    // is.
    d.initLabels(0);
    ASSERT_EQ(d.getSeries(0)->labels.getCount(), 5);
    EXPECT_EQ(d.getDataPointXaxisLabel(0, 2), "");  // the point set before keeps no label
    d.setDataPoint(0, 2, "late", 1.0, 0, true);
    EXPECT_EQ(d.getDataPointXaxisLabel(0, 2), "late");
    d.initLabels(0);  // a second call keeps the labels
    EXPECT_EQ(d.getDataPointXaxisLabel(0, 2), "late");
    EXPECT_EQ(d.getDataPointXaxisLabel(0, 5), "");
}

TEST(GraphCtrlData, InfoLinesInOrderAndSharedOwnership)
{
    SmartPointer<vnGraphCtrlData> producer(new vnGraphCtrlData(1, 2));
    producer->addInfo("Hands", "1,000");
    producer->addInfo("Won", "$12.50");
    SmartPointer<vnGraphCtrlData> chart = producer;
    // Dropping the first holder must leave the store alive, because chart still shares it; the
    // reads below would otherwise touch a deleted object.
    producer = SmartPointer<vnGraphCtrlData>();
    ASSERT_EQ(chart->getInfoLines().getCount(), 2);
    EXPECT_EQ(chart->getInfoLines()[0].caption, "Hands");
    EXPECT_EQ(chart->getInfoLines()[1].value, "$12.50");
    chart->setDataPointDesc(0, "Net Won_IdHand");
    EXPECT_EQ(chart->getDataPointDesc(0), "Net Won_IdHand");
}
}  // namespace
