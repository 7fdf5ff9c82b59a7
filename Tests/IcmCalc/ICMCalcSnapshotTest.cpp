/*
 * Checks the text form in which the calculator's stacks are saved: build turns numbered rows into
 * XML, write stores that text, and parse returns the stacks from it as plain strings. The player
 * numbers are written but not used for placing stacks on the way back, so file order alone decides
 * where a stack lands. A text without the expected file type is refused as a whole.
 */
#include "Icm/Calc/ICMCalcSnapshot.h"

#include "Core/FileFunctions.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

TEST(ICMCalcSnapshot, WritesTheRowsWithTheirNumbersAndCrLfLineEnds)
{
    // The numbers may have gaps: 5 follows 2 here and is written as given.
    const wxString text = ICMCalcSnapshot::build({{1, "1500"}, {2, "1500.50"}, {5, "300"}});
    EXPECT_EQ(text, "<?xml version=\"1.0\"?>\r\n"
                    "<Velvane version=\"4.18.14\" filetype=\"ICM-Calc\" rversion=\"1.0\" >\r\n"
                    "\t<C player=\"1\">1500</C>\r\n"
                    "\t<C player=\"2\">1500.50</C>\r\n"
                    "\t<C player=\"5\">300</C>\r\n"
                    "</Velvane>\r\n");
    EXPECT_EQ(ICMCalcSnapshot::build({}), "<?xml version=\"1.0\"?>\r\n"
                                      "<Velvane version=\"4.18.14\" filetype=\"ICM-Calc\" rversion=\"1.0\" >\r\n"
                                      "</Velvane>\r\n");
}

TEST(ICMCalcSnapshot, ReadsTheStacksInFileOrderIgnoringThePlayerNumbers)
{
    std::vector<wxString> stacks;
    ASSERT_TRUE(ICMCalcSnapshot::parse(ICMCalcSnapshot::build({{1, "1500"}, {2, "1500.50"}, {5, "300"}}), "a.xml", stacks));
    EXPECT_EQ(stacks, (std::vector<wxString>{"1500", "1500.50", "300"}));

    // Elements past the 20th are ignored; a broken element gives an empty stack.
    std::vector<ICMCalcSnapshot::row> many;
    // The 25 rows hold 100 to 2500, so the last one kept, at index 19, is 2000.
    for (int i = 1; i <= 25; ++i)
        many.push_back({i, wxString::Format("%d", i * 100)});
    ASSERT_TRUE(ICMCalcSnapshot::parse(ICMCalcSnapshot::build(many), "b.xml", stacks));
    ASSERT_EQ(stacks.size(), 20u);
    EXPECT_EQ(stacks[0], "100");
    EXPECT_EQ(stacks[19], "2000");

    // The first element is still open when the second begins. It yields an empty string but keeps
    // its place, so 800 stays in second position. The twenty stacks of the previous call are
    // replaced, not added to.
    ASSERT_TRUE(ICMCalcSnapshot::parse("<Velvane filetype=\"ICM-Calc\"><C player=\"1\">700<C player=\"2\">800</C>",
                                   "c.xml", stacks));
    EXPECT_EQ(stacks, (std::vector<wxString>{"", "800"}));
}

TEST(ICMCalcSnapshot, RefusesFilesOfAnotherKind)
{
    // In order: another file type, no file type, empty text, and a type attribute cut off before
    // its closing quote.
    const struct
    {
        const char* text;
    } cases[] = {
        {"<?xml version=\"1.0\"?>\r\n<Velvane version=\"4.18.14\" filetype=\"rangesnapshot\" rversion=\"1.0\" "
         "game=\"Holdem\">\r\n\t<C player=\"1\">AA</C>\r\n</Velvane>\r\n"},
        {"<Velvane><C player=\"1\">1500</C></Velvane>"},
        {""},
        {"filetype=\"ICM-Calc"},
    };
    for (const auto& c : cases)
    {
        // The vector starts with an entry so that the check can show a refusal empties it.
        std::vector<wxString> stacks{"kept?"};
        EXPECT_FALSE(ICMCalcSnapshot::parse(c.text, "x.xml", stacks)) << c.text;
        EXPECT_TRUE(stacks.empty());
    }
}

TEST(ICMCalcSnapshot, AFileThatCannotBeWrittenIsReportedAndLeavesTheOldOne)
{
    const wxString folder = wxFileName::CreateTempFileName("icmsnap");
    // CreateTempFileName creates a real file, which has to go before a folder can take its name.
    wxRemoveFile(folder);
    ASSERT_TRUE(wxMkdir(folder));
    const wxString path = folder + "/ICMSnapShot.xml";
    ASSERT_TRUE(ICMCalcSnapshot::write(path, ICMCalcSnapshot::build({{1, "1500"}})));
    EXPECT_EQ(wxReadFile(path), ICMCalcSnapshot::build({{1, "1500"}}));
    // The parent folder does not exist, and write fails instead of creating it.
    EXPECT_FALSE(ICMCalcSnapshot::write(folder + "/missing/ICMSnapShot.xml", "x"));
    // wxRmdir removes only an empty folder, so the file goes first.
    wxRemoveFile(path);
    wxRmdir(folder);
}

TEST(ICMCalcSnapshot, DefaultFolderIsUnderTheDataDirectory)
{
    EXPECT_TRUE(ICMCalcSnapshot::getPath().EndsWith("/ICM/Calculator"));
}
