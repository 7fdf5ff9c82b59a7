// Private profiles: the entries of the "Private" section that the ICM tools keep in the
// customised rule file.
#include <gtest/gtest.h>

#include <wx/filename.h>

#include "Core/Settings/Options.h"
#include "Support/TestSupport.h"
#include "Tournaments/TourneyDetectTestSupport.h"

namespace
{
wxString path()
{
    // The file the writes are checked against. AFileThatCannotBeWrittenIsReported also creates a
    // folder at this very path to block the write.
    return Options::getConfigDirectory() + "/TournamentDetectCustomized.cfg";
}
std::string onDisk()
{
    return TestSupport::readFile(path());
}
} // namespace

class TourneyDetectPrivate : public DetectorFixture
{
protected:
    // The base fixture is set up first because the config directory is asked for afterwards.
    // wxPATH_MKDIR_FULL creates missing parent folders too and accepts a folder that already
    // exists.
    void SetUp() override
    {
        DetectorFixture::SetUp();
        wxFileName::Mkdir(Options::getConfigDirectory(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
};

TEST_F(TourneyDetectPrivate, SavesReplaceAppendAndDeleteEntriesOfTheSection)
{
    const wxString a = "<t NAME=\"A\" SEATS=\"9\">50%,30%,20%</t>";
    ASSERT_TRUE(TourneyDetect::updateUserXMLFile("Private", a));
    // The first save creates the whole file: declaration, section and entry. Lines end with CR LF,
    // but nothing follows the closing site tag, and the comparison is exact to the byte.
    EXPECT_EQ(onDisk(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<site name=\"Private\">\r\n" + u8(a) +
                            "\r\n</site>");

    const wxString b = "<t NAME=\"B\">0.5,0.3,0.2</t>";
    // Shares only its name with the entry saved first. SEATS and prizes differ, so a replacement
    // here shows that NAME alone decides which line is overwritten.
    const wxString a2 = "<t NAME=\"A\" SEATS=\"6\">65%,35%</t>";
    ASSERT_TRUE(TourneyDetect::updateUserXMLFile("Private", b));
    ASSERT_TRUE(TourneyDetect::updateUserXMLFile("Private", a2));
    EXPECT_EQ(onDisk(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<site name=\"Private\">\r\n" + u8(a2) +
                            "\r\n" + u8(b) + "\r\n</site>")
        << "replaced in place, the new name appended";

    // Kept so that a removal that finds no such name can be shown to leave the file byte for byte
    // as it was.
    const std::string before = onDisk();
    EXPECT_FALSE(TourneyDetect::removeNamedLineUserXMLFile("Private", "Nobody"));
    EXPECT_EQ(onDisk(), before);
    EXPECT_FALSE(TourneyDetect::removeNamedLineUserXMLFile("Other", "A"));
    ASSERT_TRUE(TourneyDetect::removeNamedLineUserXMLFile("Private", "A"));
    ASSERT_TRUE(TourneyDetect::removeNamedLineUserXMLFile("Private", "B"));
    // Removing the last entry leaves an empty section behind, not an empty file.
    EXPECT_EQ(onDisk(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<site name=\"Private\">\r\n</site>");
}

TEST_F(TourneyDetectPrivate, EntriesOfOneNameGoTogetherAndAMissingSectionIsAdded)
{
    // The text uses bare LF and holds A twice with a note between the entries, to show what a save
    // does to lines it was not asked to change.
    TourneyDetect::setRuleTexts(wxString(), "<site name=\"Private\">\n<t NAME=\"A\">1</t>\n<!-- note -->\n"
                                            "<t NAME=\"B\">2</t>\n<t NAME=\"A\">3</t>\n</site>\n");
    ASSERT_TRUE(TourneyDetect::updateUserXMLFile("Private", "<t NAME=\"A\">9</t>"));
    // Both A lines take the new text at their old places and the note is dropped. Line ends inside
    // the section become CR LF, while the LF after the closing tag stays.
    EXPECT_EQ(onDisk(), "<site name=\"Private\">\r\n<t NAME=\"A\">9</t>\r\n<t NAME=\"B\">2</t>\r\n<t NAME=\"A\">9</t>"
                        "\r\n</site>\n");
    ASSERT_TRUE(TourneyDetect::removeNamedLineUserXMLFile("Private", "A"));
    EXPECT_EQ(onDisk(), "<site name=\"Private\">\r\n<t NAME=\"B\">2</t>\r\n</site>\n");

    // A customised text without the section gets it.
    TourneyDetect::setRuleTexts(wxString(), "<site name=\"PokerStars\">\r\n</site>");
    ASSERT_TRUE(TourneyDetect::updateUserXMLFile("Private", "<t NAME=\"C\">1</t>"));
    // The new section goes after the existing text, joined by one CR LF. A text that already has
    // content gets no XML declaration.
    EXPECT_EQ(onDisk(), "<site name=\"PokerStars\">\r\n</site>\r\n<site name=\"Private\">\r\n<t NAME=\"C\">1</t>\r\n"
                        "</site>");
    Array<wxString> list;
    EXPECT_EQ(TourneyDetect::getPrivateProfiles(list, false, true), 1);
}

TEST_F(TourneyDetectPrivate, AFileThatCannotBeWrittenIsReported)
{
    TourneyDetect::setRuleTexts(wxString(), "<site name=\"Private\">\r\n<t NAME=\"A\">1</t>\r\n</site>");
    // A folder where the file should be.
    ASSERT_TRUE(wxFileName::Mkdir(path()));
    // The folder makes the write fail. Had B stayed in memory, later calls would work with an
    // entry that the disk does not hold.
    EXPECT_FALSE(TourneyDetect::updateUserXMLFile("Private", "<t NAME=\"B\">2</t>"));
    EXPECT_EQ(u8(TourneyDetect::sm_tdUserXML), "<site name=\"Private\">\r\n<t NAME=\"A\">1</t>\r\n</site>")
        << "the text stays what the file holds";
    EXPECT_FALSE(TourneyDetect::removeNamedLineUserXMLFile("Private", "A"));
    // A failed removal is undone in the same way: A must still be found in memory.
    EXPECT_NE(TourneyDetect::sm_tdUserXML.Find("NAME=\"A\""), wxNOT_FOUND);
}

TEST_F(TourneyDetectPrivate, ListingAndPrizes)
{
    // Four entries, of which two qualify: S belongs to another section and the SEATS entry has no
    // name.
    TourneyDetect::setRuleTexts("<site name=\"PokerStars\"><t NAME=\"S\">1</t></site>"
                                "<site name=\"Private\"><t NAME=\"R1\">50%,30%,20%</t><t SEATS=\"9\">1</t></site>",
                                "<site name=\"Private\"><t NAME=\"U1\">0.5,0.3,0.2</t></site>");
    Array<wxString> list;
    list.add("kept");
    // The 3 matches the length of the list, which already held "kept": that one, then R1 from the
    // shipped text, then U1 from the customised one.
    EXPECT_EQ(TourneyDetect::getPrivateProfiles(list, true, true), 3);
    EXPECT_EQ(u8(list[0]), "kept");
    EXPECT_EQ(u8(list[1]), "NAME=\"R1\">50%,30%,20%");
    EXPECT_EQ(u8(list[2]), "NAME=\"U1\">0.5,0.3,0.2");

    Array<double> numbers;
    ASSERT_TRUE(TourneyDetect::getPrizesPcts(list[1], numbers));
    ASSERT_EQ(numbers.getCount(), 3);
    // "50%" is read as 50, not scaled to 0.5, so percentages and fractions come back in the unit
    // the entry uses.
    EXPECT_NEAR(numbers[0], 50, 1e-6);
    EXPECT_NEAR(numbers[2], 20, 1e-6);
    // The array still holds 50, 30 and 20 here. Reading 0.5 at index 0 afterwards shows that a
    // successful call replaces the contents.
    ASSERT_TRUE(TourneyDetect::getPrizesPcts("<t NAME=\"U1\">0.5,0.3,0.2</t>", numbers));
    // The closing marker of a whole entry is part of its last piece.
    EXPECT_NEAR(numbers[0], 0.5, 1e-6);
    EXPECT_NEAR(numbers[1], 0.3, 1e-6);
    Array<wxString> prizes;
    ASSERT_TRUE(TourneyDetect::getPrizesStrings(list[2], prizes));
    EXPECT_EQ(u8(prizes[2]), "0.2");
    // One known element makes the difference on failure visible: getPrizesPcts leaves its array
    // alone, while getPrizesStrings empties the one it is given.
    numbers = Array<double>();
    numbers.add(7);
    EXPECT_FALSE(TourneyDetect::getPrizesPcts("NAME=\"x\"", numbers));
    EXPECT_EQ(numbers.getCount(), 1) << "left as it was";
    EXPECT_FALSE(TourneyDetect::getPrizesStrings("NAME=\"x\"", prizes));
    EXPECT_TRUE(prizes.isEmpty());
}
