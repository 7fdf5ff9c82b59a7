// The partypoker content file "Party.cfg": its skins and fast-fold tables, the lines it
// skips, a gap in the numbering, a missing file, and one first load for many callers.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include <wx/filename.h>

#include "Core/Settings/Options.h"
#include "Sites/Party/PartyCommon.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"

// Writes a small content file into a user folder made for the test and checks what PartyCommon
// reads from it. The content is loaded on first use and then kept, so a test has to call write()
// before it asks for skins or tables, and the fixture unloads the content before and after a test.
// Some results are also checked in the log, whose version line counts the entries that were kept.
// The last test stands outside the fixture and reads the configuration file in the source tree.
class PartyContentFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        PartyCommon::unloadForTests();
    }
    void TearDown() override
    {
        PartyCommon::unloadForTests();
        m_user.reset();
    }
    void write(const std::string& text)
    {
        wxFileName::Mkdir(Options::getConfigDirectory(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // A failed ASSERT leaves only this helper, not the calling test, which would go on and
        // report further failures that follow from the missing file.
        ASSERT_TRUE(TestSupport::writeFile(PartyCommon::configFile(), text));
    }
    std::vector<wxString> names()
    {
        std::vector<wxString> out;
        for (const PartyCommon::party_skin_info& skin : PartyCommon::skins())
            out.push_back(skin.name);
        return out;
    }

    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
};

TEST_F(PartyContentFile, SkinsWithThreePartsAreKeptInFileOrder)
{
    write("[Version]\nNumber=3.1\nDate=2026-01-02\n[InstallMac]\n1=One|Library/One|One.app\n2=Two|Library/Two\n"
          "3=Three|Library/Three|Three.app|extra\n4=Four||Four.app\n5=Five|Library/Five|Five.app\n");
    const Array<PartyCommon::party_skin_info> skins = PartyCommon::skins();
    ASSERT_EQ(skins.getCount(), 3) << "the short line and the one with an empty part are skipped";
    EXPECT_EQ(skins[0].name, "One");
    EXPECT_EQ(skins[0].folder, "Library/One");
    EXPECT_EQ(skins[0].application, "One.app");
    EXPECT_EQ(skins[1].name, "Three");
    EXPECT_EQ(skins[1].application, "Three.app");
    EXPECT_EQ(skins[2].name, "Five");
    const std::vector<wxString> log = m_user->logged("PartyCommon");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Config Version: 3.1 (2026-01-02), Skins: 3, Tables: 0");
}

TEST_F(PartyContentFile, AGapEndsTheList)
{
    // Number 2 is absent, which stops the reading, unlike a line that is present but malformed.
    write("[InstallMac]\n1=One|Library/One|One.app\n3=Three|Library/Three|Three.app\n");
    EXPECT_EQ(names(), (std::vector<wxString>{"One"}));
}

TEST_F(PartyContentFile, FastFoldTablesByExactName)
{
    write("[FastForward]\n1=Bolt;6\n2=Sprint;9\n3=Odd;many\n4=Lonely\n5=Dash;6\n");
    const Array<PartyCommon::party_fast_table> tables = PartyCommon::tables();
    // "Lonely" has no seat count and is dropped; "Odd" stays in the list with 0 seats, so four of
    // the five lines remain.
    ASSERT_EQ(tables.getCount(), 4);
    EXPECT_EQ(PartyCommon::fastTableSize("Bolt"), 6);
    EXPECT_EQ(PartyCommon::fastTableSize("Sprint"), 9);
    EXPECT_EQ(PartyCommon::fastTableSize("bolt"), 0) << "names are compared in their case";
    EXPECT_EQ(PartyCommon::fastTableSize("Odd"), 0) << "a seat count that is no number reads 0";
    EXPECT_EQ(PartyCommon::fastTableSize("Dash"), 6);
    // This name is not in the file, so its 6 seats come from a rule on the name, which is
    // sensitive to case as well.
    EXPECT_EQ(PartyCommon::fastTableSize("fastforward Blitz"), 6);
    EXPECT_EQ(PartyCommon::fastTableSize("Fastforward Blitz"), 0);
    EXPECT_EQ(PartyCommon::fastTableSize("Somewhere"), 0);
}

TEST_F(PartyContentFile, AMissingFileGivesNothingAndSaysSo)
{
    EXPECT_TRUE(names().empty());
    EXPECT_EQ(PartyCommon::fastTableSize("fastforward Blitz"), 6);
    EXPECT_EQ(PartyCommon::getLobbyWindow().windowId, 0);
    const std::vector<wxString> log = m_user->logged("PartyCommon");
    // Three different calls led to a single pair of log lines, so a failed load is remembered and
    // not tried again.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "Error reading " + PartyCommon::configFile());
    EXPECT_EQ(log[1], "Config Version: Invalid (Invalid), Skins: 0, Tables: 0");
}

TEST_F(PartyContentFile, ManyFirstCallersShareOneLoad)
{
    std::string text = "[InstallMac]\n";
    for (int n = 1; n <= 40; ++n)
        text += std::to_string(n) + "=Skin" + std::to_string(n) + "|Library/S" + std::to_string(n) + "|S.app\n";
    write(text);
    std::vector<std::thread> threads;
    std::vector<int> seen(8, 0);
    // The vector has its full size before the threads start and each thread writes its own
    // element, so no lock is needed; t is copied because the loop goes on changing it.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&seen, t] { seen[t] = PartyCommon::skins().getCount(); });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(seen[t], 40) << "caller " << t << " saw a list being filled";
    size_t versions = 0;
    for (const wxString& line : m_user->logged("PartyCommon"))
        versions += line.StartsWith("Config Version: ") ? 1 : 0;
    EXPECT_EQ(versions, 1u) << "the file is read once";
}

TEST(PartyShippedContentFile, HoldsSkinsAndTablesInAscii)
{
    const std::string bytes = TestSupport::readFile(wxString(VN_SOURCE_DIR) + "/Data/Config/Party.cfg");
    ASSERT_FALSE(bytes.empty());
    // The bytes are read as unsigned: where char is signed, a byte above 0x7F would be negative
    // and pass the comparison.
    for (unsigned char c : bytes)
        ASSERT_LT(c, 0x80) << "ASCII only";
    EXPECT_NE(bytes.find("[InstallMac]\n1="), std::string::npos);
    EXPECT_NE(bytes.find("[FastForward]\n1="), std::string::npos);
    EXPECT_EQ(bytes.find("Number=1.00"), std::string::npos) << "the version is raised";
}
