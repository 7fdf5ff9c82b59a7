// The Full Tilt interface the program registers: its identity, the numbering of the rows
// of multi-entry tournaments in the client's reports (on real files in a temporary
// folder, in their own encodings), and the entry suffix taken off summary numbers.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <wx/dir.h>

#include "Sites/FullTilt/FullTiltInterface.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace
{
using namespace SiteTestKit;

// Three heading lines; the numbering starts with the fourth line of a report.
const std::string kHeaders = "Player Tournament Report^x^y\nfor Ann^^\nDate^Tournament^Name^Buy-in\n";

// Read in binary, so that the encoding mark, the zero bytes and the line ends are compared exactly
// as they are on disk.
std::string readBytes(const wxString& path)
{
    std::ifstream in(static_cast<const char*>(path.fn_str()), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Little-endian with its mark. A zero byte after the character is right for ASCII only, so other
// text must not be passed in.
std::string utf16(const std::string& ascii)
{
    std::string out = "\xFF\xFE";
    for (char c : ascii)
    {
        out += c;
        out += '\0';
    }
    return out;
}
}

TEST(FullTiltInterface, IdentityOfTheRegisteredSite)
{
    SiteInterface* site = registeredSite(300);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->getSiteAbbr(), "FTP");
    EXPECT_EQ(site->getSiteName(), "Full Tilt");
    EXPECT_EQ(site->getSiteLaunchEXEName("x"), "FullTiltPoker.exe");
    // The entry suffix E2 is cut off; a number without one comes back as it was.
    EXPECT_EQ(site->fixGenericTourneyNum("123456E2", wxDateTime(), 0), "123456");
    EXPECT_EQ(site->fixGenericTourneyNum("123456", wxDateTime(), 0), "123456");
    EXPECT_TRUE(site->allowAutoTreatAs(true));
    EXPECT_FALSE(site->allowAutoTreatAs(false));
}

TEST(FullTiltInterface, MultiEntryRowsNumberedInFileOrder)
{
    // The three heading lines repeat a number that would otherwise be counted, which shows that
    // they are skipped. Entries of one tournament are scattered among other rows, so the count has
    // to be kept by number: 1234567 gets E1, E2 and E3 at rows 1, 3 and 5.
    std::vector<wxString> lines = {"h1^1234567^Dup", "h2^1234567^Dup", "h3^1234567^Dup",
                                   "1/1^1234567^Sunday Storm^$10", "1/2^555^Small^$1",
                                   "1/3^1234567^Sunday Storm^$10", "1/4^7654321^Big (Turbo)^$5",
                                   "1/5^1234567^Sunday Storm^$10", "1/6^7654321^Big (Turbo)^$5",
                                   "1/7^2222222^Once^$3", "1/8^999999^Low^$3", "1/9^999999^Low^$3"};
    ASSERT_TRUE(FullTiltInterface::numberMultiEntryRows(lines));
    // A name that ends in brackets takes the mark inside them, "(Turbo, Multi-Entry)". A number
    // seen once stays plain, and so does 999999, which occurs twice but has six digits where the
    // numbered ones have seven.
    const std::vector<wxString> expected = {"h1^1234567^Dup", "h2^1234567^Dup", "h3^1234567^Dup",
                                            "1/1^1234567E1^Sunday Storm (Multi-Entry)^$10", "1/2^555^Small^$1",
                                            "1/3^1234567E2^Sunday Storm (Multi-Entry)^$10",
                                            "1/4^7654321E1^Big (Turbo, Multi-Entry)^$5",
                                            "1/5^1234567E3^Sunday Storm (Multi-Entry)^$10",
                                            "1/6^7654321E2^Big (Turbo, Multi-Entry)^$5", "1/7^2222222^Once^$3",
                                            "1/8^999999^Low^$3", "1/9^999999^Low^$3"};
    // The vector is changed in place; the result tells whether there was something to number, and
    // the second call relies on that.
    EXPECT_EQ(lines, expected);
    // Numbered rows are left as they are.
    EXPECT_FALSE(FullTiltInterface::numberMultiEntryRows(lines));
    EXPECT_EQ(lines, expected);
}

TEST(FullTiltInterface, ReportRewrittenOnlyWhenReadAndChanged)
{
    TestSupport::TempDir dir;
    SiteInterface* site = registeredSite(300);
    ASSERT_NE(site, nullptr);
    // The blank line between the rows is there to tell a rewritten report, which loses it, from
    // one left alone.
    const std::string rows = "1/1^1234567^Storm^$10\n\n1/2^1234567^Storm^$10\n";
    const std::string numbered = kHeaders + "1/1^1234567E1^Storm (Multi-Entry)^$10\n1/2^1234567E2^Storm (Multi-Entry)^$10\n";

    struct Case
    {
        const char* what;
        const char* name;
        std::string bytes;
        std::string after;
    };
    // The single-entry report keeps its blank line, so it was not written back at all. The broken
    // one has a UTF-16 mark and then half a character, and must survive byte for byte. hands.txt
    // holds the same text as the first report, so only its name can keep it from being numbered.
    const std::vector<Case> cases = {
        {"a UTF-8 report, its blank line dropped", "report.tmp", kHeaders + rows, numbered},
        {"a UTF-16 report stays UTF-16", "report16.tmp", utf16(kHeaders + rows), utf16(numbered)},
        {"the text of a converted workbook", "report.xlsA1b2C3", kHeaders + rows, numbered},
        {"a report with nothing to number is not touched", "single.tmp", kHeaders + "1/1^1234567^Storm^$10\n\n",
         kHeaders + "1/1^1234567^Storm^$10\n\n"},
        {"an empty report stays empty", "empty.tmp", "", ""},
        {"a report that is no text stays as it is", "broken.tmp", "\xFF\xFE\x41", "\xFF\xFE\x41"},
        {"a hand file is never opened", "hands.txt", kHeaders + rows, kHeaders + rows},
    };
    for (const Case& c : cases)
    {
        const wxString path = dir.file(c.name);
        ASSERT_TRUE(TestSupport::writeFile(path, c.bytes)) << c.what;
        site->initFile(path);
        EXPECT_EQ(readBytes(path), c.after) << c.what;
    }
    // No temporary file is left beside the reports.
    wxArrayString files;
    wxDir::GetAllFiles(dir.path(), &files);
    // The names in the table are all different, so one file for each case is the full count.
    EXPECT_EQ(files.size(), cases.size());
    // Read again, the numbered report is unchanged.
    site->initFile(dir.file("report.tmp"));
    EXPECT_EQ(readBytes(dir.file("report.tmp")), numbered);
}

// The import offers a file to the registered sites in order; a Full Tilt text is the Full
// Tilt parser's, whatever the encoding and spacing of the file.
TEST(FullTiltInterface, FullTiltTextsAreClaimedByFullTilt)
{
    SiteTestKit::registeredSite(300);
    // The literals are split after \xAC because a hex escape takes in the hex digits that follow,
    // and the 0 of the amount would become part of it. The first text is double-spaced with euro
    // amounts, the second writes the site's name without blanks.
    const std::vector<std::string> texts = {
        "Full Tilt Poker Game #1: Table Douai (6 max) - \xE2\x82\xAC" "0.01/\xE2\x82\xAC" "0.02 - No Limit Hold'em - 21:59:02 CET - 2010/08/13\n\n"
        "Seat 1: Player1 (\xE2\x82\xAC" "1.29)\n\n",
        "FullTiltPoker Game #2: Table Atable (6 max) - $25/$50 - Pot Limit Omaha Hi - 21:59:02 ET - 2011/02/13\n"};
    for (const std::string& text : texts)
    {
        const wxString decoded = wxString::FromUTF8(text);
        int claimedBy = 0;
        const int count = SiteInterfaceManager::sm_inst.getInterfaceCount(true);
        // Stops at the first site that claims the text, so a site earlier in the order that
        // accepts it too would fail the test. A claimedBy of 0 means that no site did.
        for (int i = 0; i < count && claimedBy == 0; ++i)
        {
            SiteInterface* site = SiteInterfaceManager::sm_inst.getInterface(i);
            // A site may be null or give no parser; both are passed over.
            SmartPointer<HandHistory> parser = site ? site->getHandHistory() : SmartPointer<HandHistory>();
            if (parser && parser->supportsHistory("hands.txt", decoded))
                claimedBy = site->getSiteID();
        }
        EXPECT_EQ(claimedBy, 300) << text;
    }
}
