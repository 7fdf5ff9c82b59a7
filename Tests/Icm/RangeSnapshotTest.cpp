/*
 * Builds XML text from ten range lines, writes it to a file, reads it back into numbered elements
 * and applies those to a second set of lines. The calls depend on each other in that order: build
 * gives the text that write stores, and read fills the vector that apply works from. The other
 * tests take the failure paths, where a refused file yields no elements and a failed write reports
 * false.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Core/FileFunctions.h"
#include "Icm/RangeSnapshot.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"

namespace
{
struct Lines
{
    wxString text[10];
};
} // namespace

TEST(RangeSnapshot, ExactBytesOfAllLines)
{
    Lines l;
    l.text[0] = "AhKh";
    l.text[2] = "QQ+";
    // The third argument set to true asks for all ten lines. An empty line still gets its own
    // element, so the player number equals the array index.
    const wxString text = RangeSnapshot::build(false, l.text, true, 0);
    wxString expected = "<?xml version=\"1.0\"?>\r\n"
                        "<Velvane version=\"4.18.14\" filetype=\"rangesnapshot\" rversion=\"1.0\" game=\"Holdem\">\r\n"
                        "\t<C player=\"0\">AhKh</C>\r\n"
                        "\t<C player=\"1\"></C>\r\n"
                        "\t<C player=\"2\">QQ+</C>\r\n";
    for (int i = 3; i < 10; ++i)
        expected += wxString::Format("\t<C player=\"%d\"></C>\r\n", i);
    expected += "</Velvane>\r\n";
    EXPECT_EQ(text, expected);
    EXPECT_NE(RangeSnapshot::build(true, l.text, true, 0).Find("game=\"Omaha\">"), wxNOT_FOUND);
}

TEST(RangeSnapshot, LinesRoundTripThroughAFile)
{
    TestSupport::TempDir dir;
    Lines l;
    // The text holds reserved characters and a literal closing tag. Unescaped, the element would
    // appear to end before "tail".
    l.text[3] = "RANGE[H:AA<KK&QQ>]</C>tail";
    const wxString path = dir.file("one.xml");
    // One line: a single element numbered 3; its awkward characters are references.
    const wxString text = RangeSnapshot::build(true, l.text, false, 3);
    EXPECT_NE(text.Find("\t<C player=\"3\">RANGE[H:AA&#60;KK&#38;QQ&#62;]&#60;/C&#62;tail</C>\r\n"), wxNOT_FOUND);
    ASSERT_TRUE(RangeSnapshot::write(path, text));
    std::vector<RangeSnapshot::element> elements;
    ASSERT_TRUE(RangeSnapshot::read(path, elements));
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].player, 3);
    EXPECT_EQ(elements[0].text, l.text[3]);

    // Import Line of a one-element file on line 7 takes it whatever its number.
    Lines target;
    target.text[0] = "keep";
    EXPECT_EQ(RangeSnapshot::apply(elements, false, 6, target.text), std::vector<int>{6});
    EXPECT_EQ(target.text[6], l.text[3]);
    EXPECT_EQ(target.text[0], "keep");
    // Import of all lines empties the others and fills line 1.
    RangeSnapshot::apply(elements, true, 0, target.text);
    EXPECT_EQ(target.text[0], l.text[3]);
    // Index 6 was filled by the single-line import above, so this loop also shows that old text is
    // cleared.
    for (int i = 1; i < 10; ++i)
        EXPECT_TRUE(target.text[i].empty()) << i;
}

TEST(RangeSnapshot, ImportLineTakesItsOwnNumberFromAFullFile)
{
    TestSupport::TempDir dir;
    Lines l;
    for (int i = 0; i < 10; ++i)
        l.text[i] = wxString::Format("line%d", i);
    const wxString path = dir.file("all.xml");
    ASSERT_TRUE(RangeSnapshot::write(path, RangeSnapshot::build(false, l.text, true, 0)));
    std::vector<RangeSnapshot::element> elements;
    ASSERT_TRUE(RangeSnapshot::read(path, elements));
    ASSERT_EQ(elements.size(), 10u);
    Lines target;
    // With ten elements present the number decides: index 2 takes the element numbered 2, and its
    // neighbours stay untouched.
    RangeSnapshot::apply(elements, false, 2, target.text);
    EXPECT_EQ(target.text[2], "line2");
    EXPECT_TRUE(target.text[1].empty());
    EXPECT_TRUE(target.text[3].empty());
}

TEST(RangeSnapshot, WrongFileTypeIsLoggedAndRefused)
{
    TestSupport::LoggedUserFolder folder;
    TestSupport::TempDir dir;
    const wxString path = dir.file("other.xml");
    ASSERT_TRUE(wxWriteFile(path, "<?xml version=\"1.0\"?>\r\n<Velvane filetype=\"hudprofile\">\r\n"
                                  "\t<C player=\"0\">AhKh</C>\r\n</Velvane>\r\n"));
    std::vector<RangeSnapshot::element> elements;
    // The C element itself is well formed, so the file type alone causes the refusal.
    EXPECT_FALSE(RangeSnapshot::read(path, elements));
    EXPECT_TRUE(elements.empty());
    EXPECT_FALSE(RangeSnapshot::read(dir.file("missing.xml"), elements));
    const std::vector<wxString> lines = folder.logged("RangeModel::load");
    // One entry for the wrong type and one for the missing file, in call order.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Invalid File:" + path);
}

TEST(RangeSnapshot, FailedWriteIsReportedAndLeavesTheTarget)
{
    TestSupport::TempDir dir;
    Lines l;
    l.text[0] = "AhKh";
    EXPECT_FALSE(RangeSnapshot::write(dir.file("no/such/folder/x.xml"), RangeSnapshot::build(false, l.text, true, 0)));
    // A read-only folder: the old file stays as it was.
    const wxString path = dir.file("kept.xml");
    ASSERT_TRUE(wxWriteFile(path, "old"));
    // Mode 0500 forbids creating entries in the folder, though an existing file could still be
    // opened in place. The failure expected below therefore relies on write needing a new entry
    // there.
    ASSERT_EQ(chmod(dir.path().utf8_str(), 0500), 0);
    const bool written = RangeSnapshot::write(path, RangeSnapshot::build(false, l.text, true, 0));
    chmod(dir.path().utf8_str(), 0700);
    // Root bypasses the permission bits, so the outcome is checked for other users only.
    if (geteuid() != 0)
    {
        EXPECT_FALSE(written);
        EXPECT_EQ(wxReadFile(path), "old");
    }
}
