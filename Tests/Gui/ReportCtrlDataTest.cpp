// The report grid's model without a window: rows made and resized, cells set by id and
// by index, the sort's numeric-or-text classification with several keys, the summary
// texts, and removing the cell markup.
#include <cwctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/StringFunctions.h"

#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnReportCtrlData.h"

namespace
{
// Row ids in their present order. A fresh model numbers its rows from 0, so after a sort the
// result tells which original row stands at each place.
std::vector<int> ids(vnReportCtrlData& data)
{
    std::vector<int> out;
    for (const vnReportCtrlData::row_info& row : data.m_rows)
        out.push_back(row.id);
    return out;
}

// Reads the sort texts, not the shown ones. They are the same for cells set without a sort text of
// their own.
std::vector<wxString> column(vnReportCtrlData& data, int c)
{
    std::vector<wxString> out;
    for (int r = 0; r < data.getRowCount(); ++r)
        out.push_back(data.getSortData(r, c));
    return out;
}

// The first pair is the main key and later pairs settle ties. The two arrays run in parallel, so
// column i is sorted in direction i.
void sortBy(vnReportCtrlData& data, std::vector<std::pair<int, bool>> keys)
{
    Array<int> columns;
    Array<bool_ref> directions;
    for (auto& [c, ascending] : keys)
    {
        columns.add(c);
        directions.add(bool_ref(ascending));
    }
    data.sort(columns, directions);
}

// Puts the texts in column 0 and leaves column 1 empty, so that a test can use it for a second
// key.
vnReportCtrlData filled(const std::vector<wxString>& texts)
{
    vnReportCtrlData data(2);
    data.setRowCount(static_cast<int>(texts.size()), false);
    for (int i = 0; i < static_cast<int>(texts.size()); ++i)
        data.setDataIndex(i, 0, texts[static_cast<size_t>(i)], wxString(), wxString());
    return data;
}
}

TEST(ReportCtrlData, RowCountWithAndWithoutKeep)
{
    vnReportCtrlData data(2);
    data.setRowCount(3, false);
    EXPECT_EQ(ids(data), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(data.getData(2, 1), "");
    data.setDataIndex(1, 0, "kept", "", "");
    // Keeping adds rows at the end with the next ids, 3 and 4, and leaves the existing cells
    // alone; shrinking cuts from the end.
    data.setRowCount(5, true);
    EXPECT_EQ(ids(data), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(data.getData(1, 0), "kept");
    data.setRowCount(2, true);
    EXPECT_EQ(ids(data), (std::vector<int>{0, 1}));
    EXPECT_EQ(data.getData(1, 0), "kept");
    // The count does not change here, yet the cells are emptied: without keep the rows are made
    // anew.
    data.setRowCount(2, false);
    EXPECT_EQ(data.getData(1, 0), "");
}

TEST(ReportCtrlData, CellSettersKeepTooltipOnlyByIndex)
{
    vnReportCtrlData data(2);
    data.setRowCount(2, false);
    // The arguments after the cell are the shown text, the sort text and the tooltip. An empty
    // sort text makes the shown text serve for sorting.
    data.setDataIndex(0, 0, "12", "", "first tip");
    EXPECT_EQ(data.getSortData(0, 0), "12");
    EXPECT_EQ(data.getTooltip(0, 0), "first tip");
    // A sort text of its own replaces the shown one for sorting only. A tooltip of "." means that
    // the present one is kept.
    data.setDataIndex(0, 0, "13", "5", ".");
    EXPECT_EQ(data.getData(0, 0), "13");
    EXPECT_EQ(data.getSortData(0, 0), "5");
    EXPECT_EQ(data.getTooltip(0, 0), "first tip");

    // Setting by row id gives "." no special meaning, so it is stored as the tooltip itself.
    data.setData(1, 1, "{CLR:990000}x", "", ".");
    EXPECT_EQ(data.getTooltip(1, 1), ".");
    EXPECT_EQ(data.getSortData(1, 1), "{CLR:990000}x") << "markup takes part in the sort text";

    // Out of range: ignored, and getters answer empty.
    data.setData(1, 2, "no", "", "");
    // The model has two rows, so index 5 here and id 77 below name no row. Neither call may add
    // one.
    data.setDataIndex(5, 0, "no", "", "");
    data.setData(77, 0, "no", "", "");
    EXPECT_EQ(data.getData(1, 2), "");
    EXPECT_EQ(data.getData(1, -1), "");
}

TEST(ReportCtrlData, SortClassifiesColumnsFromTheirTexts)
{
    struct Case
    {
        const char* name;
        std::vector<wxString> texts;
        bool ascending;
        std::vector<wxString> expected;
    };
    // One text that is neither a number nor blank turns the whole column into text, and then
    // characters decide: "10" comes before "9" because '1' is less than '9'. For the same reason
    // "1,000" comes before "900".
    const std::vector<Case> cases = {
        {"numbers with an empty text counting as 0", {"10", "9", "-3.5", ""}, true, {"-3.5", "", "9", "10"}},
        {"one n/a makes the column text", {"10", "9", "-3.5", "", "n/a"}, true, {"", "-3.5", "10", "9", "n/a"}},
        {"one space counts as 0", {"5", " ", "-1"}, true, {"-1", " ", "5"}},
        {"descending numbers", {"2", "10", "1"}, false, {"10", "2", "1"}},
        {"thousands separators compare as text", {"1,000", "900"}, true, {"1,000", "900"}},
        {"text ignores case", {"beta", "Alpha", "alpha2", "ALP"}, true, {"ALP", "Alpha", "alpha2", "beta"}},
        {"descending text", {"a", "C", "b"}, false, {"C", "b", "a"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        vnReportCtrlData data = filled(c.texts);
        sortBy(data, {{0, c.ascending}});
        EXPECT_EQ(column(data, 0), c.expected);
    }
}

TEST(ReportCtrlData, SecondKeyOrdersTiesInItsOwnDirection)
{
    vnReportCtrlData data(2);
    data.setRowCount(4, false);
    const char* first[] = {"b", "a", "b", "a"};
    const char* second[] = {"1", "2", "3", "4"};
    for (int i = 0; i < 4; ++i)
    {
        data.setDataIndex(i, 0, first[i], "", "");
        data.setDataIndex(i, 1, second[i], "", "");
    }
    sortBy(data, {{0, true}, {1, false}});
    // Rows 1 and 3 hold "a" with 2 and 4, so the descending second key puts 3 before 1. Rows 0 and
    // 2 hold "b" with 1 and 3, which gives 2 before 0.
    EXPECT_EQ(ids(data), (std::vector<int>{3, 1, 2, 0}));
    sortBy(data, {{0, false}, {1, true}});
    EXPECT_EQ(ids(data), (std::vector<int>{0, 2, 1, 3}));
}

TEST(ReportCtrlData, NumericKeysHoldTheLenientParsersValues)
{
    // A mix of signs, bare points, blanks, leading zeros and more digits than a double can hold.
    // All of them must still count as numeric, or the keys would be text.
    const std::vector<wxString> texts = {"0.1",   "-3.5", "123456789012345", "1234567890123456", "99999999999999999999",
                                         "+7",    "-0",   "",                " ",                ".",
                                         "-",     "5.",   ".5",              "007.50",           "1.234.5",
                                         "-0.00", "2.675"};
    vnReportCtrlData data = filled(texts);
    sortBy(data, {{0, true}});
    for (const vnReportCtrlData::row_info& row : data.m_rows)
    {
        // One key is kept for each sorted column. This stops the test before an empty list is
        // indexed below.
        ASSERT_EQ(row.sortKeys.getCount(), 1);
        EXPECT_TRUE(row.sortKeys[0].numeric);
        const wxString text = row.sortTexts[0];
        // The comparison is exact, because a key that differed even slightly from the parser's
        // value could order close numbers differently. Zero and negative zero compare equal here.
        EXPECT_EQ(row.sortKeys[0].value, wxGetAsDouble(text, 0)) << text;
    }
}

TEST(ReportCtrlData, TextKeysOrderLongSharedPrefixesShortTextsAndWideCharacters)
{
    // Texts that agree on far more characters than a sort entry carries, proper prefixes,
    // case, and characters beyond one and two bytes.
    const wxString shared = "{CLR:990000}SharedBeginningOfEveryName";
    std::vector<wxString> texts = {shared + "b",     shared + "B",  shared,          shared + "a",
                                   shared + "ab",    shared + "aB", shared + "Ab",   shared + wxString::FromUTF8("\xce\xa9"),
                                   shared + wxString::FromUTF8("\xcf\x89z"), shared + wxString::FromUTF8("\xf0\x9f\x82\xa1"),
                                   shared + "a",     "n/a"};
    // An independent model of the expected order: every character lowered by itself, then the
    // strings compared by character value.
    auto lowered = [](const wxString& text) {
        std::wstring out;
        for (const wxUniChar c : text)
        {
            out.push_back(static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c.GetValue()))));
        }
        return out;
    };
    for (const bool ascending : {true, false})
    {
        vnReportCtrlData data = filled(texts);
        // Alternating 0 and 1 splits the rows into two groups of equal first keys, so that the
        // text column is compared as a tie-breaker.
        for (int r = 0; r < data.getRowCount(); ++r)
            data.setDataIndex(r, 1, wxString::Format("%d", r % 2), wxString(), ".");
        sortBy(data, {{1, true}, {0, ascending}});
        const std::vector<wxString> sorted = column(data, 0);
        for (size_t i = 1; i < sorted.size(); ++i)
        {
            const wxString before = data.getSortData(static_cast<int>(i) - 1, 1);
            const wxString after = data.getSortData(static_cast<int>(i), 1);
            ASSERT_LE(before, after);
            // The text order starts afresh where the first key changes, so neighbours from
            // different groups are not compared.
            if (before != after)
                continue;
            const std::wstring a = lowered(sorted[i - 1]);
            const std::wstring b = lowered(sorted[i]);
            // Equal neighbours are allowed, since "b" and "B" lower to the same text and one text
            // occurs twice.
            EXPECT_TRUE(ascending ? a <= b : a >= b) << sorted[i - 1] << " / " << sorted[i];
        }
        // The comparison function must agree with the finished order in both directions, so a row
        // may not compare greater than the one after it.
        for (int r = 1; r < data.getRowCount(); ++r)
            EXPECT_LE(vnReportCtrlData::compare(&data.m_rows[r - 1], &data.m_rows[r], 0), 0);
    }
}

TEST(ReportCtrlData, CopySharesCellsAndBackgroundsFollowRowIds)
{
    vnReportCtrlData source(1);
    source.setRowCount(2, false);
    source.setDataIndex(0, 0, "b", "", "");
    source.setDataIndex(1, 0, "a", "", "");
    source.setColRowBackground(0, 0, *wxRED);
    source.setColRowBackground(0, 0, *wxBLUE);
    // Starts with five columns to show that assignment takes over the source's column count as
    // well. The cell coloured twice has one entry, with the later colour.
    vnReportCtrlData copy(5);
    copy = source;
    EXPECT_EQ(copy.getColumnCount(), 1);
    ASSERT_EQ(copy.m_cellBackgrounds.getCount(), 1);
    EXPECT_EQ(copy.m_cellBackgrounds[0].colour, *wxBLUE);
    // A later cell change through one model is seen by the other.
    source.setDataIndex(1, 0, "changed", "", "");
    EXPECT_EQ(copy.getData(1, 0), "changed");
    // Sorting the copy leaves the source's row order alone.
    sortBy(copy, {{0, true}});
    // "b" already comes before "changed", so this sort moves nothing; the change to "z" below
    // makes the next one swap the rows.
    EXPECT_EQ(ids(copy), (std::vector<int>{0, 1}));
    copy.setDataIndex(0, 0, "z", "", "");
    sortBy(copy, {{0, true}});
    EXPECT_EQ(ids(copy), (std::vector<int>{1, 0}));
    // Cells are shared, but each model has its own row order, so the source keeps 0, 1 after the
    // copy was reordered.
    EXPECT_EQ(ids(source), (std::vector<int>{0, 1}));
}

TEST(ReportCtrlData, SummaryTextsSurviveSwitchingOff)
{
    vnReportCtrlData data(3);
    data.setSummary(true);
    data.setDataSummary(1, "Total");
    EXPECT_EQ(data.getDataSummary(1), "Total");
    EXPECT_EQ(data.getDataSummary(-1), "");
    EXPECT_EQ(data.getDataSummary(3), "");
    // Switching the summary off only hides it: the text set before is back when it is switched on
    // again.
    data.setSummary(false);
    EXPECT_FALSE(data.hasSummary());
    data.setSummary(true);
    EXPECT_EQ(data.getDataSummary(1), "Total");
}

TEST(ReportCtrlMarkup, RemoveFmt)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    // Known tags are removed wherever they stand and unknown ones, such as {FOO}, stay. A tag
    // without its closing brace leaves the whole text alone, including the {IGNORE} at its start.
    const Case cases[] = {
        {"{CLR:FF0000}12 {SYM:infinite}", "12 "},
        {"{IGNORE}{CLR:00AA00}5", "5"},
        {"{IGNORE}x{CLR:00AA00 5", "{IGNORE}x{CLR:00AA00 5"},
        {"{TOOLTIP:help}x{FOO}", "{TOOLTIP:help}x{FOO}"},
        {"a{IMG:Icons/tick.png,Icons/x.png}b{CALLBACK:7}{COLUMN:HIDE}", "ab"},
        {"plain", "plain"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(vnReportCtrl::removeFmt(c.text), c.expected);
    }
}
