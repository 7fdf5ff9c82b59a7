// The group properties' text forms: the popup assignment read as rows and written back,
// and the padding as typed.
#include <gtest/gtest.h>

#include "Gui/HudEditor/vnGroupPopupAssignment.h"

namespace
{
// Brackets each row so that an empty one stays visible: the rows "One" and "" give "[One][]",
// while no rows at all give "".
wxString joined(const Array<wxString>& rows)
{
    wxString out;
    for (const wxString& row : rows)
        out += "[" + row + "]";
    return out;
}
} // namespace

TEST(GroupEditorConfig, PopupAssignmentRows)
{
    struct Case
    {
        const char* text;
        const char* rows;
    };
    // The row comes from the POP part, not the title. One line with an empty POP reads as no rows,
    // yet the same line followed by another is kept as an empty row, and blank lines are skipped.
    const Case cases[] = {
        {"", ""},
        {"TTL:Default\tPOP:\n", ""},
        {"TTL:\tPOP:\n", ""},
        {"Overview", "[Overview]"},
        {"TTL:Overview\tPOP:Overview\n", "[Overview]"},
        {"TTL:A\tPOP:TablePop\nTTL:B\tPOP:Pop\n", "[TablePop][Pop]"},
        {"TTL:A\tPOP:One\n\n\nTTL:B\n", "[One][]"},
        {"TTL:Default\tPOP:\nTTL:X\tPOP:Y\n", "[][Y]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(joined(vnPopupAssignmentRows(c.text)), c.rows) << c.text;
}

TEST(GroupEditorConfig, PopupAssignmentTextWritesTheTitleAsTheName)
{
    Array<wxString> rows = vnPopupAssignmentRows("Overview");
    EXPECT_EQ(vnPopupAssignmentText(rows), "TTL:Overview\tPOP:Overview\n");
    rows.add("Preflop");
    EXPECT_EQ(vnPopupAssignmentText(rows), "TTL:Overview\tPOP:Overview\nTTL:Preflop\tPOP:Preflop\n");
    EXPECT_EQ(vnPopupAssignmentText(Array<wxString>()), "");
    // Writing and reading back gives the same rows, although the first one began as a bare name.
    EXPECT_EQ(joined(vnPopupAssignmentRows(vnPopupAssignmentText(rows))), "[Overview][Preflop]");
}

TEST(GroupEditorConfig, PaddingAsTyped)
{
    // Text that holds no number falls back to 1, but a typed 0 is a real value and is kept.
    EXPECT_EQ(vnGroupPaddingFromText(""), 1);
    EXPECT_EQ(vnGroupPaddingFromText("abc"), 1);
    EXPECT_EQ(vnGroupPaddingFromText("0"), 0);
    EXPECT_EQ(vnGroupPaddingFromText("7"), 7);
    EXPECT_EQ(vnGroupPaddingFromText("3.9"), 3);
}
