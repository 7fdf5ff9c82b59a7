// The colour-range presets kept in "ColorRanges.cfg": the bytes written, what is read back
// from good and bad files, the colour forms, and the changes of the preset list.
#include <string>

#include <gtest/gtest.h>
#include <wx/dir.h>

#include "Core/Buffer.h"
#include "Core/Digests.h"
#include "Gui/HudEditor/vnColorRangePresets.h"
#include "Support/TestSupport.h"

namespace
{
std::string b64(const std::string& text)
{
    return vnxBase64Encode(Buffer(wxString::FromUTF8(text))).ToStdString();
}

color_range_preset preset(const wxString& name, double min, double max, const wxColour& colour)
{
    color_range_preset p;
    p.name = name;
    p.ranges.add({min, max, colour});
    return p;
}
} // namespace

TEST(GroupEditorPresets, FileBytesOfOneRange)
{
    TestSupport::TempDir dir;
    wxString path = dir.file("ColorRanges.cfg");
    Array<color_range_preset> presets;
    presets.add(preset("Red", 10, 20.5, wxColour(255, 0, 0)));
    ASSERT_TRUE(vnSaveColorRangePresets(path, presets));
    EXPECT_EQ(TestSupport::readFile(path), b64("Red") + "\t" + b64("10.0000\t20.5000\tffff0000\n") + "\n");

    Array<color_range_preset> back = vnLoadColorRangePresets(path);
    ASSERT_EQ(back.getCount(), 1);
    EXPECT_EQ(back[0].name, "Red");
    ASSERT_EQ(back[0].ranges.getCount(), 1);
    EXPECT_NEAR(back[0].ranges[0].min, 10, 1e-9);
    EXPECT_NEAR(back[0].ranges[0].max, 20.5, 1e-9);
    EXPECT_EQ(vnColorRangeSigned(back[0].ranges[0].color), -65536);
}

TEST(GroupEditorPresets, NamesWithTabsLineFeedsAndNonAsciiSurvive)
{
    TestSupport::TempDir dir;
    wxString path = dir.file("ColorRanges.cfg");
    Array<color_range_preset> presets;
    presets.add(preset("a\tb", 1, 2, *wxBLUE));
    presets.add(preset("line\nfeed", 3, 4, *wxGREEN));
    presets.add(preset(wxString::FromUTF8("K\xc3\xa4se"), 5, 6, *wxBLACK));
    color_range_preset none;
    none.name = "Empty";
    presets.add(none);
    ASSERT_TRUE(vnSaveColorRangePresets(path, presets));
    Array<color_range_preset> back = vnLoadColorRangePresets(path);
    ASSERT_EQ(back.getCount(), 4);
    EXPECT_EQ(back[0].name, "a\tb");
    EXPECT_EQ(back[1].name, "line\nfeed");
    EXPECT_EQ(back[2].name, wxString::FromUTF8("K\xc3\xa4se"));
    EXPECT_EQ(back[3].name, "Empty");
    EXPECT_EQ(back[3].ranges.getCount(), 0);
    EXPECT_EQ(TestSupport::readFile(path).substr(TestSupport::readFile(path).rfind(b64("Empty"))), b64("Empty") + "\t\n");
}

TEST(GroupEditorPresets, BadContentNeverStopsTheReading)
{
    std::string ranges = "1\t2\tff00ff00\n"  // a good range
                         "x\ty\tzz\n"        // no numbers: 0, 0 and opaque white
                         "5\t6\n"            // two fields: skipped
                         "7\t8\t9\t10\n"     // four fields: skipped
                         "1\t2\tff0000\n";   // six digits: alpha 0
    std::string text = b64("One") + "\t" + b64(ranges) + "\r\n" + "\n\n" + b64("Two") + "\n" + b64("One") + "\t" +
                       b64("3\t4\t00000000\n") + "\n";
    Array<color_range_preset> presets = vnParseColorRangePresets(wxString::FromUTF8(text));
    ASSERT_EQ(presets.getCount(), 3);
    EXPECT_EQ(presets[0].name, "One");
    ASSERT_EQ(presets[0].ranges.getCount(), 3);
    EXPECT_EQ(presets[0].ranges[0].color, wxColour(0, 255, 0, 255));
    EXPECT_EQ(presets[0].ranges[1].min, 0);
    EXPECT_EQ(presets[0].ranges[1].max, 0);
    EXPECT_EQ(presets[0].ranges[1].color, wxColour(255, 255, 255, 255));
    EXPECT_EQ(presets[0].ranges[2].color, wxColour(255, 0, 0, 0));
    EXPECT_EQ(presets[1].name, "Two");
    EXPECT_EQ(presets[1].ranges.getCount(), 0);
    // A repeated name is a further preset; finding by name gives the first.
    EXPECT_EQ(presets[2].name, "One");
    EXPECT_EQ(vnFindColorRangePreset(presets, "One"), 0);

    TestSupport::TempDir dir;
    EXPECT_EQ(vnLoadColorRangePresets(dir.file("missing.cfg")).getCount(), 0);
    EXPECT_EQ(vnParseColorRangePresets(wxString()).getCount(), 0);
}

TEST(GroupEditorPresets, ColourForms)
{
    EXPECT_EQ(vnColorRangeSigned(wxColour(0, 0, 0, 255)), -16777216);
    EXPECT_EQ(vnColorRangeSigned(wxColour(255, 0, 0, 255)), -65536);
    EXPECT_EQ(vnColorRangeValue(wxColour()), 0u);
    EXPECT_EQ(vnColorRangeFromSigned("-65536"), wxColour(255, 0, 0, 255));
    EXPECT_EQ(vnColorRangeFromSigned(wxString::Format("%d", vnColorRangeSigned(wxColour(12, 34, 56, 78)))),
              wxColour(12, 34, 56, 78));
    // Read by the low 32 bits.
    EXPECT_EQ(vnColorRangeFromSigned("4294901760"), wxColour(255, 0, 0, 255));
    EXPECT_FALSE(vnColorRangeFromSigned("").IsOk());
    EXPECT_FALSE(vnColorRangeFromSigned("red").IsOk());
}

TEST(GroupEditorPresets, OverwriteMovesTheNameToTheEndAndRemovalChoosesTheOneBefore)
{
    Array<color_range_preset> presets;
    presets.add(preset("A", 1, 2, *wxRED));
    presets.add(preset("B", 3, 4, *wxRED));
    presets.add(preset("C", 5, 6, *wxRED));
    Array<LayoutManager::cond_fmt> ranges;
    ranges.add({7, 8, *wxBLUE});
    vnPutColorRangePreset(presets, "A", ranges);
    ASSERT_EQ(presets.getCount(), 3);
    EXPECT_EQ(presets[2].name, "A");
    EXPECT_EQ(presets[2].ranges[0].min, 7);
    // The preset holds its own copy of the list.
    ranges[0].min = 99;
    EXPECT_EQ(presets[2].ranges[0].min, 7);

    // Order is now B, C, A; box entries "<Reset>", B, C, A.
    EXPECT_EQ(vnRemoveColorRangePreset(presets, "C"), 1); // entry 1 of the box: B
    EXPECT_EQ(vnRemoveColorRangePreset(presets, "B"), 0); // entry 0: "<Reset>"
    EXPECT_EQ(vnRemoveColorRangePreset(presets, "Z"), -1);
    ASSERT_EQ(presets.getCount(), 1);
    EXPECT_EQ(presets[0].name, "A");
}

TEST(GroupEditorPresets, AFailedWriteIsReportedAndAGoodOneReplacesTheWholeFile)
{
    TestSupport::TempDir dir;
    Array<color_range_preset> presets;
    presets.add(preset("A", 1, 2, *wxRED));
    EXPECT_FALSE(vnSaveColorRangePresets(dir.file("no/such/folder/ColorRanges.cfg"), presets));

    // The file is replaced whole through a temporary file beside it: no temporary file is
    // left and a later good write replaces the earlier one.
    wxString path = dir.file("ColorRanges.cfg");
    ASSERT_TRUE(vnSaveColorRangePresets(path, presets));
    presets.add(preset("B", 3, 4, *wxRED));
    ASSERT_TRUE(vnSaveColorRangePresets(path, presets));
    EXPECT_EQ(vnLoadColorRangePresets(path).getCount(), 2);
    wxArrayString names;
    wxDir::GetAllFiles(dir.path(), &names, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], path);
}
