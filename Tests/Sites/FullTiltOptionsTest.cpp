// The Full Tilt settings with a user folder and a client folder of the test's own: the
// hand-history folder and its detection from the client's "machine.prefs", "AutoCenter" and
// the preferred seats following the client's "user.prefs", centre points, the lists of
// "FullTilt.cfg" read up to their first gap, and the setup pages of the registered site.
#include <gtest/gtest.h>

#include <memory>

#include <wx/filename.h>

#include "Core/Settings/Options.h"
#include "Core/Signals.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/FullTilt/FullTiltOptions.h"
#include "Support/LoggedUserFolder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace
{
// The numbering of [RushTables] jumps from 2 to 4, so "Lost" lies behind the gap and must not be
// listed. "/A|B|C" has one piece too many for an install entry, and "Match" has an empty piece
// between its two bars.
const char* const kContent = "[Version]\nNumber=1.01\n[Install]\n1=/A|B|C\n2=/FTP|Full Tilt Poker\n"
                             "[RushTables]\n1=Gallery (6 max)\n2=Aurora\n4=Lost\n"
                             "[RushTournament]\nMatch=On Demand||(Rush)\n1=Rush Table One\n2=Rush Table Two|6\n";

// The form is the element name around the path, so one path can be written as a STRING or a
// WSTRING value.
std::string machinePrefs(const std::string& form)
{
    return "<SETTINGS><KEY Name='LastHand'><KEY Name='Path'><" + form +
           " Value='/hands/ftp'/></KEY></KEY></SETTINGS>";
}

// Style "0" gives Classic View and "1" Racetrack View. The two keys for six seats hold different
// numbers, 4 and 2, so a result shows which key was read. PrefSeat_7 is there on purpose: the 0
// expected for seven seats then cannot come from a missing key.
std::string userPrefs(const std::string& style, const std::string& autoRotate)
{
    return "<SETTINGS><KEY Name='Table'><KEY Name='Display'><KEY Name='Style'><DWORD Value='" + style +
           "'/></KEY></KEY></KEY><KEY Name='Application'><KEY Name='Preferences'>"
           "<KEY Name='AutoRotate'><BOOL Value='" + autoRotate + "'/></KEY>"
           "<KEY Name='PrefSeat_6'><BYTE Value='4'/></KEY><KEY Name='PrefSeatRT_6'><BYTE Value='2'/></KEY>"
           "<KEY Name='PrefSeat_7'><BYTE Value='3'/></KEY>"
           "</KEY></KEY></SETTINGS>";
}

class FullTiltOptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProgramSites::registerAll();
        // Made before the first settings call, so that the client folder and FullTilt.cfg below
        // are stored in the test's own user folder.
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        Options::setString(FullTiltOptions::GROUP, "ClientFolder", m_client.path());
        wxFileName::Mkdir(Options::getConfigDirectory(), 0777, wxPATH_MKDIR_FULL);
        TestSupport::writeFile(Options::getConfigDirectory() + "/FullTilt.cfg", kContent);
        // Cleared after FullTilt.cfg is written, so that lists kept from an earlier test do not
        // stand in for this content.
        FullTiltOptions::clearCaches();
        // Only the path is set here. The folder appears with the first writePrefs, and until then
        // the client counts as having no preferences.
        m_prefs = m_client.path() + "/Home/.local/share/FTP";
    }
    void TearDown() override
    {
        FullTiltOptions::clearCaches();
        m_user.reset();
    }
    // Both files are written on each call, so a test that changes one value passes the other file
    // again. The caches are not cleared here: tests call this repeatedly and expect the next
    // getter to see the new values.
    void writePrefs(const std::string& machine, const std::string& user)
    {
        wxFileName::Mkdir(m_prefs, 0777, wxPATH_MKDIR_FULL);
        TestSupport::writeFile(m_prefs + "/machine.prefs", machine);
        TestSupport::writeFile(m_prefs + "/user.prefs", user);
    }

    TestSupport::TempDir m_client;
    // A pointer, so that SetUp and TearDown choose when the user folder begins and ends.
    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    wxString m_prefs;
};
}

TEST_F(FullTiltOptionsTest, ListsOfTheContentFile)
{
    const Array<wxString> rush = FullTiltOptions::rushTables();
    ASSERT_EQ(rush.getCount(), 2) << "the list ends at its first gap";
    EXPECT_EQ(rush[0], "Gallery (6 max)");
    EXPECT_EQ(rush[1], "Aurora");
    // "On Demand||(Rush)" gives two entries, since the empty piece between the bars is dropped.
    const Array<wxString> match = FullTiltOptions::rushTournament();
    ASSERT_EQ(match.getCount(), 2);
    EXPECT_EQ(match[1], "(Rush)");
    const auto tables = FullTiltOptions::rushTournamentTables();
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0].seats, 9) << "no seat count: nine";
    EXPECT_EQ(tables[1].seats, 6);
    const auto install = FullTiltOptions::getSiteInfo();
    // Entry 1 is skipped but does not end the list as a missing number would: entry 2 is still
    // read.
    ASSERT_EQ(install.size(), 1u) << "an entry of three pieces is skipped";
    EXPECT_EQ(install[0].first, "/FTP");
}

TEST_F(FullTiltOptionsTest, FolderFollowsTheClientUnlessSet)
{
    EXPECT_EQ(FullTiltOptions::handHistoryDirectory(), "") << "no client folder yet";
    writePrefs(machinePrefs("STRING"), userPrefs("0", "false"));
    EXPECT_EQ(FullTiltOptions::detectHandHistoryDirectory(), "/hands/ftp") << "the STRING form";
    writePrefs(machinePrefs("WSTRING"), userPrefs("0", "false"));
    EXPECT_EQ(FullTiltOptions::handHistoryDirectory(), "/hands/ftp") << "the WSTRING form";
    // Setting an empty folder stores "-", which keeps "no folder" apart from "never set". Only the
    // latter asks the client.
    FullTiltOptions::handHistoryDirectory(wxString());
    EXPECT_EQ(Options::getString(FullTiltOptions::GROUP, "HandHistoryDirectory", "x"), "-");
    // The client's file still names /hands/ftp at this point, so an empty answer shows that
    // detection was not used.
    EXPECT_EQ(FullTiltOptions::handHistoryDirectory(), "") << "\"-\" means none, without detection";
    FullTiltOptions::handHistoryDirectory("/mine");
    EXPECT_EQ(FullTiltOptions::handHistoryDirectory(), "/mine");
}

TEST_F(FullTiltOptionsTest, AutoCenterAndSeatsFollowTheClient)
{
    writePrefs(machinePrefs("WSTRING"), userPrefs("0", "true"));
    EXPECT_EQ(FullTiltOptions::currentTableType(), FullTiltOptions::CLASSIC_VIEW);
    EXPECT_TRUE(FullTiltOptions::autoCenterEnabled());
    // This differs from the client's "true", so it is stored and wins over the client.
    FullTiltOptions::autoCenterEnabled(false);
    EXPECT_FALSE(FullTiltOptions::autoCenterEnabled());
    FullTiltOptions::autoCenterEnabled(true);
    EXPECT_EQ(Options::getString(FullTiltOptions::GROUP, "AutoCenter", wxString()), "") << "the client's value clears the setting";
    // Had the "true" above been stored, this change in the client's file would go unnoticed.
    writePrefs(machinePrefs("WSTRING"), userPrefs("0", "false"));
    EXPECT_FALSE(FullTiltOptions::autoCenterEnabled()) << "the client is followed again";

    EXPECT_EQ(FullTiltOptions::preferredSeat(6), 4) << "Classic View";
    EXPECT_EQ(FullTiltOptions::preferredSeat(7), 0) << "seven seats have no client key";
    writePrefs(machinePrefs("WSTRING"), userPrefs("1", "false"));
    EXPECT_EQ(FullTiltOptions::currentTableType(), FullTiltOptions::RACETRACK_VIEW);
    EXPECT_EQ(FullTiltOptions::preferredSeat(6), 2) << "Racetrack View";
    // Seat 5 differs from the client's 2 and is stored; setting 2 again below removes the stored
    // value.
    FullTiltOptions::preferredSeat(6, 5);
    EXPECT_EQ(FullTiltOptions::preferredSeat(6), 5);
    FullTiltOptions::preferredSeat(6, 2);
    EXPECT_EQ(Options::getString(FullTiltOptions::GROUP, "Preferred.6", wxString()), "");
}

TEST_F(FullTiltOptionsTest, CenterPoints)
{
    struct Row
    {
        const char* what;
        int seats;
        const char* stored;
        std::vector<wxPoint> expected;
    };
    // Five stored pairs do not fill six seats, so all six built-in points are used, yet the same
    // five are kept for eight seats. In "7|8,,9" the piece "7" lacks a second number and becomes
    // (0, 0), while "8,,9" reads as (8, 9).
    const std::vector<Row> rows = {
        {"five pairs for six seats: built in", 6, "1,1|2,2|3,3|4,4|5,5",
         {{670, 161}, {725, 351}, {399, 477}, {69, 351}, {128, 161}, {399, 107}}},
        {"eight seats keep what is stored", 8, "1,1|2,2|3,3|4,4|5,5", {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
        {"bad pieces are (0, 0), a doubled comma still reads", 2, "7|8,,9", {{0, 0}, {8, 9}}},
    };
    for (const Row& row : rows)
    {
        Options::setString(FullTiltOptions::GROUP, wxString::Format("CenterPoints.1.%d", row.seats), row.stored);
        const Array<wxPoint> points = FullTiltOptions::centerPoints(row.seats, FullTiltOptions::CLASSIC_VIEW);
        std::vector<wxPoint> got;
        for (int i = 0; i < points.getCount(); ++i)
            got.push_back(points[i]);
        EXPECT_EQ(got, row.expected) << row.what;
    }
}

TEST_F(FullTiltOptionsTest, SetupPagesOfTheRegisteredSite)
{
    SiteInterface* site = SiteTestKit::registeredSite(300);
    ASSERT_NE(site, nullptr);
    SlotContainer slots;
    Array<SmartPointer<vnSiteConfigContainer>> pages = site->getConfigContainers(slots);
    ASSERT_EQ(pages.getCount(), 2);
    ASSERT_EQ(pages[0]->items.getCount(), 1);
    // The items are held by their base type; a wrong kind gives null here, and the check stops the
    // test before it is used.
    auto* folder = dynamic_cast<vnSiteConfigDirectory*>(pages[0]->items[0].get());
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->message, "Full Tilt does not appear to be installed.");
    ASSERT_EQ(pages[1]->items.getCount(), 2);
    auto* autoCenter = dynamic_cast<vnSiteConfigBoolean*>(pages[1]->items[0].get());
    ASSERT_NE(autoCenter, nullptr);
    // A change on the page reaches the settings.
    autoCenter->sigChanged.emit(true);
    EXPECT_TRUE(FullTiltOptions::autoCenterEnabled());
    auto* seats = dynamic_cast<vnSiteConfigPreferredSeat*>(pages[1]->items[1].get());
    ASSERT_NE(seats, nullptr);
    // The signal carries the table size first and the seat second.
    seats->sigChanged.emit(9, 3);
    EXPECT_EQ(FullTiltOptions::preferredSeat(9), 3);
    EXPECT_EQ(site->isLobbyOpen(), false);
    Array<wxString> names;
    Array<wxString> commands;
    site->getDefaultLaunch(names, commands);
    EXPECT_EQ(names.getCount(), 0) << "no client installed";
    // The client's folder is made only now, so the first call finds nothing to launch. An empty
    // folder of the right name is enough for the second call.
    wxFileName::Mkdir(m_client.path() + "/Applications/Full Tilt Poker.app", 0777, wxPATH_MKDIR_FULL);
    site->getDefaultLaunch(names, commands);
    ASSERT_EQ(names.getCount(), 1);
    EXPECT_EQ(commands[0], m_client.path() + "/Applications/Full Tilt Poker.app");
}
