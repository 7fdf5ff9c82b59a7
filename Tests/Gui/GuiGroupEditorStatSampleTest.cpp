// How the group editor classifies a statistic from its expressions and which sample text
// stands for its value, its counts and its position choices.
#include <gtest/gtest.h>

#include "Gui/HudEditor/vnGroupEditorStatSample.h"

TEST(GroupEditorStatSample, Classification)
{
    // One statistic: its two expressions and the three results expected from them.
    struct Case
    {
        const char* format;
        const char* value;
        bool numeric;
        bool ranges;
        const char* sample;
    };
    // Format names match in any case, but "_REMOTE" does not count as "_remote". A true third
    // argument of format_number selects the grouped sample "9,999". trim cuts "Player Name" to the
    // given length, 6 giving "Player"; a missing or unreadable length cuts to five characters,
    // "Playe".
    const Case cases[] = {
        {"/%", "", true, true, "99"},
        {"FORMAT_NUMBER(x, 1, false, false)", "", true, true, "99"},
        {"format_number(x, 0, true, false)", "", true, true, "9,999"},
        {"format_number(x, 0, true, true)", "", true, true, "9,999"},
        {"format_money(x)", "", true, true, "$99"},
        {"Format_Currency(x)", "", true, true, "$99"},
        {"", "_remote(app, decimals)", true, false, "99"},
        {"", "_remote(app, decimals, color_range)", true, true, "99"},
        {"", "_REMOTE(app, decimals)", false, false, "XYZ"},
        {"", "_remote(app)", false, false, "XYZ"},
        {"ignore_formatting(str_player_name)", "", false, false, "Player Name"},
        {"ignore_formatting(trim(str_player_name, 6))", "", false, false, "Player"},
        {"ignore_formatting(trim(str_player_name))", "", false, false, "Playe"},
        {"ignore_formatting(trim(str_player_name, x))", "", false, false, "Playe"},
        {"", "", false, false, "XYZ"},
    };
    for (const Case& c : cases)
    {
        vnStatSampleClass cls = vnClassifyStatistic(c.format, c.value);
        EXPECT_EQ(cls.numeric, c.numeric) << c.format << " " << c.value;
        EXPECT_EQ(cls.colorRangeCapable, c.ranges) << c.format << " " << c.value;
        EXPECT_EQ(cls.sampleValue, c.sample) << c.format << " " << c.value;
    }
}

TEST(GroupEditorStatSample, SampleTextsWithDecimalsAndCounts)
{
    vnStatSampleClass money = vnClassifyStatistic("format_money(x)", "");
    LayoutManager::group_item_info record;
    // Two decimals turn "$99" into "$99.99"; zero and a negative count both leave out the
    // fraction.
    record.decimals = 2;
    EXPECT_EQ(vnStatSampleValuePart(money, record), "$99.99");
    record.decimals = -1;
    EXPECT_EQ(vnStatSampleValuePart(money, record), "$99");
    record.decimals = 0;
    EXPECT_EQ(vnStatSampleValuePart(money, record), "$99");

    vnStatSampleClass number = vnClassifyStatistic("/%", "");
    record.prefix = "<";
    record.suffix = ">";
    // Indexed by the mode: none, both counts, the first alone, the second alone. Mode 4 adds no
    // text either.
    const char* counts[] = {"", " (99/999)", " (99)", " (999)", ""};
    for (int mode = 0; mode <= 4; ++mode)
    {
        record.percent = static_cast<LayoutManager::times_opps_e>(mode);
        EXPECT_EQ(vnStatSampleCountPart(number, record), counts[mode]) << mode;
        // The suffix closes the value and the counts follow it, so mode 1 gives "<99> (99/999)".
        EXPECT_EQ(vnStatSampleText(number, record), wxString("<99>") + counts[mode]) << mode;
    }
    // A text statistic shows no decimals and no counts.
    vnStatSampleClass text = vnClassifyStatistic("", "");
    record.decimals = 3;
    record.percent = static_cast<LayoutManager::times_opps_e>(1);
    EXPECT_EQ(vnStatSampleText(text, record), "<XYZ>");
}

TEST(GroupEditorStatSample, HasPositionChoicesFollowTheCategories)
{
    Array<wxString> labels;
    Array<int> values;
    Array<wxString> categories;
    categories.add("Preflop");
    categories.add("Flop");
    categories.add("River");
    // Preflop adds no choice, while Flop and River add one in position and one out of position:
    // with "Any" that makes five.
    vnHasPositionChoices(categories, labels, values);
    ASSERT_EQ(labels.getCount(), 5);
    EXPECT_EQ(labels[0], "Any");
    EXPECT_EQ(labels[1], "In Position on Flop");
    // Values belong to the street and not to the place in the list. River in position is 3 at
    // index 2, and River out of position is 6 at index 4, although the turn is not offered.
    EXPECT_EQ(values[2], 3);
    EXPECT_EQ(labels[3], "Out of Position on Flop");
    EXPECT_EQ(values[4], 6);

    // The same arrays are passed again: the five earlier entries are replaced, not added to.
    vnHasPositionChoices(Array<wxString>(), labels, values);
    ASSERT_EQ(labels.getCount(), 1);
    EXPECT_EQ(values[0], 0);
}
