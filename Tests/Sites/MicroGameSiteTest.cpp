// The MicroGame site (People's Poker) as the program registers it: identity, the folders
// detected in the client applications, centre points, preferred seats, the importer's
// patterns and messages, the export cut, the client's seat file, the setup items, and the
// table-window search on made-up window lists and on titled X11 windows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/datetime.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/init.h>

#include "Core/Settings/Options.h"
#include "Core/Signals.h"
#include "HandHistory/Input/SiteConfig.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/MicroGame/MGAutoImporter.h"
#include "Sites/MicroGame/MGInterface.h"
#include "Sites/MicroGame/MGOptions.h"
#include "Sites/ProgramSites.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"
#include "Support/TitledWindowsKit.h"
#include "Support/TitledWindowsProcess.h"

namespace
{
// Gives each test the registered sites, its own logged user folder and an empty temporary
// directory as the client folder. What a test finds there, it has put there itself.
class MicroGameSite : public testing::Test
{
protected:
    void SetUp() override
    {
        ProgramSites::registerAll();
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        // Folder detection and the seat file lookup both start from this option, so real
        // installations on the machine do not reach the results.
        Options::setString(MGOptions::GROUP, "ClientFolder", m_client.path());
    }
    // Ends the user folder while m_client still exists, without leaning on the order in which the
    // members are destroyed.
    void TearDown() override { m_user.reset(); }
    // Builds the whole bundle path and returns its history folder. For "/Applications" and
    // "mgpeoples.it.app" that is <client>/Applications/mgpeoples.it.app/Contents/MacOS/History.
    // The full-path flag creates the missing parents.
    wxString application(const wxString& under, const wxString& name)
    {
        const wxString history = m_client.path() + under + "/" + name + "/Contents/MacOS/History";
        EXPECT_TRUE(wxFileName::Mkdir(history, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        return history;
    }
    // Looks the site up by id on each call. Only Identity checks the result for null; the other
    // tests use it directly and rely on the registration in SetUp().
    static SiteInterface* site() { return SiteInterfaceManager::sm_inst.getInterfaceFromID(MGInterface::SITE_ID); }

    TestSupport::TempDir m_client;
    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
};
}

TEST_F(MicroGameSite, Identity)
{
    ASSERT_NE(site(), nullptr);
    EXPECT_EQ(site()->getSiteAbbr(), "MG");
    EXPECT_EQ(site()->getSiteDisplayName(), "People's Poker");
    EXPECT_FALSE(site()->allowAutoTreatAs(false));
    EXPECT_EQ(site()->getHandHistory()->getSiteId(), 2800);
    // The text is 250 filler characters and then the stage marker. The expected result is exactly
    // the filler, so the marker and what follows it must both go.
    wxString text = wxString('x', 250) + "Stage #1 more";
    site()->adjustExportHandHistory(text);
    EXPECT_EQ(text, wxString('x', 250));
}

TEST_F(MicroGameSite, FoldersDetectedInTheClientApplications)
{
    EXPECT_TRUE(MGOptions::handHistoryDirectories().isEmpty());
    const wxString first = application("/Applications", "mgpeoples.it.app");
    // This bundle has the same History folder as the others, and yet only two folders are expected
    // below: the name of the application decides, not the folder inside it.
    application("/Applications", "other.it.app");
    const wxString second = application("/Home/Applications", "mgpoker.it.app");
    const Array<wxString> found = MGOptions::handHistoryDirectories();
    ASSERT_EQ(found.getCount(), 2);
    // The order is fixed as well: the client's own "Applications" comes before the one below
    // "Home".
    EXPECT_EQ(found[0], first);
    EXPECT_EQ(found[1], second);
    // An emptied list detects again.
    MGOptions::handHistoryDirectories(Array<wxString>());
    EXPECT_EQ(MGOptions::handHistoryDirectories().getCount(), 2);
}

TEST_F(MicroGameSite, CentrePointsAndPreferredSeats)
{
    EXPECT_EQ(MGOptions::centerPoints(6).getCount(), 6);
    EXPECT_EQ(MGOptions::centerPoints(6)[0], wxPoint(897, 233));
    // A size without a stored or built-in layout gives an empty list, so a caller must check the
    // count before it takes a point.
    EXPECT_EQ(MGOptions::centerPoints(7).getCount(), 0);
    // A stored value replaces the points of its size. Points are parted by '|' and coordinates by
    // a comma, so index 1 of "1,2|3,4" is (3, 4).
    Options::setString(MGOptions::GROUP, "CenterPoints.2", "1,2|3,4");
    EXPECT_EQ(MGOptions::centerPoints(2)[1], wxPoint(3, 4));
    // -1 means that no seat was chosen for the size. The overload with two arguments stores one.
    EXPECT_EQ(MGOptions::preferredSeat(6), -1);
    MGOptions::preferredSeat(6, 3);
    EXPECT_EQ(MGOptions::preferredSeat(6), 3);
}

TEST_F(MicroGameSite, ImporterMessagesNameTheSkin)
{
    EXPECT_EQ(MGAutoImporter::texts().siteWord, "People's Poker");
    EXPECT_FALSE(MGAutoImporter::texts().startMessage);
    EXPECT_EQ(MGAutoImporter::texts().patterns.getCount(), 3);
    SmartPointer<AutoImporter> importer = site()->getAutoImporter();
    wxString error;
    // Nothing has been configured for the importer, so the load must fail, and its message must
    // begin with the same site word that texts() gives.
    EXPECT_FALSE(importer->load(error));
    EXPECT_EQ(error, "People's Poker auto-importer needs to be configured.");
}

namespace
{
// Turns a wxString into UTF-8 bytes, so that it can be compared with the std::string values in the
// case tables.
std::string utf8(const wxString& text)
{
    return text.utf8_string();
}

// Writes a seat file below the client's "Settings" folder, modified `age` hours ago.
void writeSeatFile(const wxString& settings, const wxString& sub, const std::string& bytes, int age)
{
    // A failed ASSERT in this helper leaves only the helper. The calling test is marked as failed
    // but runs on.
    const wxString folder = settings + "/" + sub;
    ASSERT_TRUE(wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    const wxString path = folder + "/seats.txt";
    // Binary mode keeps line ends and single bytes as the test gives them, which the CR LF and
    // Latin-1 cases depend on.
    wxFFile file(path, "wb");
    ASSERT_TRUE(file.IsOpened());
    ASSERT_EQ(file.Write(bytes.data(), bytes.size()), bytes.size());
    // The file is closed before its times are set, since a later flush of buffered bytes would
    // give it a new modification time.
    file.Close();
    const wxDateTime when = wxDateTime::Now() - wxTimeSpan::Hours(age);
    ASSERT_TRUE(wxFileName(path).SetTimes(&when, &when, nullptr));
}
}

TEST_F(MicroGameSite, SeatFileNewestWins)
{
    const wxString history = application("/Applications", "mgpeoples.it.app");
    // "Settings" lies beside "History" in the bundle, so the last path part is cut off and
    // replaced.
    const wxString settings = history.BeforeLast('/') + "/Settings";
    // Nothing below "Settings" yet: nothing changes.
    MGOptions::preferredSeatDetectRead();
    EXPECT_EQ(MGOptions::preferredSeat(6), -1);

    // The files are written in the order 5, 1 and 9 hours old. The newest is neither the first nor
    // the last written, so creation order cannot pass for age.
    writeSeatFile(settings, "old", "Table 6: Seat 1\nTable 9: Seat 2\n", 5);
    // The newest file also holds CR LF ends, an empty line, a size without a seat and a trailing
    // space. It should give 6 -> 4, 2 -> 0 and 9 -> 7.
    writeSeatFile(settings, "new", "Table 6: Seat 4\r\n\nTable 2: \r\nTable 9: Seat 7 \n", 1);
    writeSeatFile(settings, "oldest", "Table 6: Seat 5\n", 9);
    // Detection is on although this test has not switched it on.
    EXPECT_TRUE(MGOptions::preferredSeatDetect());
    MGOptions::preferredSeatDetectRead();
    EXPECT_EQ(MGOptions::preferredSeat(6), 4);
    EXPECT_EQ(MGOptions::preferredSeat(9), 7);
    // A line without "Seat " stores seat 0 for its size.
    EXPECT_EQ(MGOptions::preferredSeat(2), 0);
    // Sizes the newest file does not name keep what they had.
    EXPECT_EQ(MGOptions::preferredSeat(8), -1);

    // Asking for automatic import reads the file again.
    MGOptions::preferredSeat(6, 2);
    // The question has a side effect: it rereads the seat file, which puts seat 4 back over the 2
    // stored just before.
    EXPECT_TRUE(site()->supportsAutoImport());
    EXPECT_EQ(MGOptions::preferredSeat(6), 4);
}

TEST_F(MicroGameSite, SeatDetectionOffKeepsTheUsersSeats)
{
    const wxString history = application("/Applications", "mgpeoples.it.app");
    writeSeatFile(history.BeforeLast('/') + "/Settings", "a", "Table 6: Seat 4\n", 1);
    MGOptions::preferredSeatDetect(false);
    EXPECT_EQ(Options::getString(MGOptions::GROUP, "PrefSeatDetect", ""), "N");
    MGOptions::preferredSeat(6, 2);
    // With detection off neither this call nor the direct read below may touch the seat, so the 2
    // stored by hand stays although the file says 4.
    EXPECT_TRUE(site()->supportsAutoImport());
    MGOptions::preferredSeatDetectRead();
    EXPECT_EQ(MGOptions::preferredSeat(6), 2);
    // Switching it on reads the file at once.
    MGOptions::preferredSeatDetect(true);
    EXPECT_EQ(MGOptions::preferredSeat(6), 4);
}

TEST_F(MicroGameSite, SeatFileReadAsLatin1)
{
    const wxString history = application("/Applications", "mgpeoples.it.app");
    // A Latin-1 byte before the numbers does not stop the line being read.
    writeSeatFile(history.BeforeLast('/') + "/Settings", "a", "Tavolo \xe8 Table 5: Seat 3\n", 1);
    MGOptions::preferredSeatDetectRead();
    // The byte 0xE8 followed by a space is not valid UTF-8, so a strict UTF-8 read would lose the
    // line. The text before "Table 5" must not hinder the match either.
    EXPECT_EQ(MGOptions::preferredSeat(5), 3);
}

TEST_F(MicroGameSite, SetupPagesHoldTheFoldersAndThePreferredSeats)
{
    SlotContainer slots;
    // Stored before the pages are built, because the page takes over the seats as they are at that
    // moment. Size 3 stands at index 5 of the list below, where the 2 is looked for.
    MGOptions::preferredSeat(3, 2);
    const Array<SmartPointer<vnSiteConfigContainer>> pages = site()->getConfigContainers(slots);
    ASSERT_EQ(pages.getCount(), 2);
    ASSERT_EQ(pages[0]->items.getCount(), 1);
    auto* folders = dynamic_cast<vnSiteConfigDirectories*>(pages[0]->items[0].get());
    ASSERT_NE(folders, nullptr);
    ASSERT_EQ(pages[1]->items.getCount(), 1);
    auto* seats = dynamic_cast<vnSiteConfigPreferredSeat*>(pages[1]->items[0].get());
    ASSERT_NE(seats, nullptr);
    // The page lists its sizes from large to small and leaves out 7. Its parallel arrays (seats,
    // points, images) are indexed by place in this list, not by table size.
    const int sizes[] = {9, 8, 6, 5, 4, 3, 2};
    ASSERT_EQ(seats->tableSizes.getCount(), 7);
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ(seats->tableSizes[i], sizes[i]);
        // One clickable point for each seat, so the number of points equals the table size.
        EXPECT_EQ(seats->seatPoints[i].getCount(), sizes[i]);
        EXPECT_EQ(utf8(seats->images[i]), "Sites/PokerStars/PrefSeatCfg-PokerStars-" + std::to_string(sizes[i]) + "m.png");
        // Every picture is shipped.
        EXPECT_TRUE(wxFileExists(wxString(VN_SOURCE_DIR) + "/Data/Images/" + seats->images[i])) << seats->images[i];
    }
    EXPECT_EQ(seats->seats[5], 2);
    EXPECT_EQ(seats->seats[0], -1);
    EXPECT_EQ(seats->seatPoints[5][1], wxPoint(223, 219));
    EXPECT_EQ(seats->seatSize, wxSize(58, 58));
    // A seat picked on the page is stored at once.
    seats->setSeat(2, 5);
    // setSeat() takes the index of the size: index 2 is the 6-seat table, and its seat becomes 5.
    EXPECT_EQ(MGOptions::preferredSeat(6), 5);
    // Drops the connections while the pages still exist. They are declared after slots and so
    // would be destroyed before it.
    slots.disconnectAll();
}

TEST_F(MicroGameSite, NoLaunchOnThisPlatform)
{
    Array<wxString> names;
    Array<wxString> commands;
    // Both arrays go in empty, so the counts show that the call appends nothing.
    site()->getDefaultLaunch(names, commands);
    EXPECT_EQ(names.getCount(), 0);
    EXPECT_EQ(commands.getCount(), 0);
}

namespace
{
// Makes the few hand fields the window search is tested with. A non-empty tournament number makes
// the hand a "Tournament", an empty one makes it "Cash".
HandHistoryDatabase::hand_info mgHand(const char* table, const char* tournament = "", int seats = 0,
                                      const char* limit = "")
{
    HandHistoryDatabase::hand_info hand;
    hand.site_id = MGInterface::SITE_ID;
    hand.table_name = table;
    hand.tourney_number = tournament;
    hand.table_type = *tournament ? "Tournament" : "Cash";
    hand.game = "Holdem";
    hand.limit = "NL";
    hand.limit_raw = limit;
    hand.max_seats = seats;
    return hand;
}
}

TEST_F(MicroGameSite, FinderOnWindowLists)
{
    struct Row
    {
        const char* what;
        HandHistoryDatabase::hand_info hand;
        std::vector<std::string> titles;
        int matched; // 1-based index, 0 for none
        std::string layout;
        // The seat count expected in the result. It is 0 when the hand gives none, and it can come
        // from the limit text: "NL 2 max" gives 2 although max_seats is 0.
        int seats;
    };
    // For a cash hand the bracketed group is cut from the title before comparing. "Roma(No Limit)
    // - " becomes "Roma - " and fits, while "ROMA (No Limit) - " keeps two spaces before the dash
    // and does not. "Romana - " fails because " - " must follow the name directly.
    const Row rows[] = {
        {"cash: the table name and ' - ' begin the title, any case", mgHand("Roma", "", 6),
         {"Romana - Hold'em", "ROMA - Hold'em"}, 2, "MG - 6 max - Cash", 6},
        {"cash: the bracketed group leaves two spaces before the dash", mgHand("Roma", "", 6),
         {"ROMA (No Limit) - Hold'em"}, 0, "", 0},
        {"cash: a group after the name is cut out", mgHand("Roma", "", 6),
         {"Lobby", "Roma(No Limit) - Hold'em"}, 2, "MG - 6 max - Cash", 6},
        {"tournament '123-4' through the tournament and table words", mgHand("123-4", "123"),
         {"Tournament 124 - Table 4 - Hold'em", "Tournament 123 - Table 4 - Hold'em"}, 2, "MG - 0 max - Tournament", 0},
        {"tournament without a dash: 'Table <name> - '", mgHand("Five", "77", 9),
         {"Tour 77 - table fives - x", "Tour 77 - TABLE FIVE - x"}, 2, "MG - 9 max - Tournament", 9},
        {"tournament with a dash: 'Tour ' and the name", mgHand("77-3", "77", 0, "NL 2 max"),
         {"Tournament x 77-3 - y", "Tour 77-3 - y"}, 2, "MG - 2 max - Tournament", 2},
        {"tournament with ' - ': the part before it", mgHand("Sunday - 3", "9", 6), {"Tour Sunday - x"}, 1,
         "MG - 6 max - Tournament", 6},
        {"no window fits", mgHand("Roma"), {"Milano - Hold'em"}, 0, "", 0},
        {"an empty list", mgHand("Roma"), {}, 0, "", 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // The windows are numbered from 1, so a row's 1-based index can be compared with
        // window_number directly.
        Array<WindowManager::window_detail> windows = TestSupport::syntheticWindows(row.titles, 1);
        Array<WindowManager::window_detail> matched;
        Array<TableManager::table_detail> tables;
        site()->locateTableWindow(row.hand, windows, matched, tables);
        if (row.matched == 0)
        {
            EXPECT_EQ(matched.getCount(), 0);
            EXPECT_EQ(tables.getCount(), 0);
            continue;
        }
        // These two checks guard the [0] accesses below. A failure here ends the whole test, so
        // later rows are not tried.
        ASSERT_EQ(matched.getCount(), 1);
        ASSERT_EQ(tables.getCount(), 1);
        EXPECT_EQ(matched[0].window_number, static_cast<uint32_t>(row.matched));
        EXPECT_EQ(utf8(tables[0].window_title), row.titles[row.matched - 1]);
        ASSERT_EQ(tables[0].layout_names.getCount(), 1);
        EXPECT_EQ(utf8(tables[0].layout_names[0]), row.layout);
        EXPECT_EQ(tables[0].max_seats, row.seats);
        EXPECT_EQ(tables[0].reference_size, wxSize(980, 700));
        EXPECT_EQ(tables[0].table_type, row.hand.table_type);
        // The centre points follow the seat count, so a table of unknown size has none.
        EXPECT_EQ(tables[0].center_points.getCount(), row.seats);
    }
}

TEST_F(MicroGameSite, FinderGivesTheStoredSeatAndLogsTheMatch)
{
    MGOptions::preferredSeat(6, 3);
    Array<WindowManager::window_detail> windows =
        TestSupport::syntheticWindows({"Tournament 123 - Table 4 - Hold'em"}, 1);
    Array<WindowManager::window_detail> matched;
    Array<TableManager::table_detail> tables;
    site()->locateTableWindow(mgHand("123-4", "123", 6), windows, matched, tables);
    ASSERT_EQ(tables.getCount(), 1);
    EXPECT_EQ(tables[0].preferred_seat, 3);
    EXPECT_EQ(tables[0].center_points[0], wxPoint(897, 233));
    const std::vector<wxString> lines = m_user->logged("MGInterface");
    // The hand's name "123-4" is split at the dash into 123 and 4, and the title gives the same
    // pair from its tournament and table words. The whole list is compared, so an extra line or
    // another order fails.
    const std::vector<wxString> expected = {
        "Values: Hand: 123 / 4, Wind: 123 / 4",
        "Matched Values: Hand: 123 / 4, Wind: 123 / 4",
        "Matched Table: 123-4 Window: Tournament 123 - Table 4 - Hold'em",
        "Preferred Seat for 6-max: 3",
    };
    EXPECT_EQ(lines, expected);
}

namespace
{
// Adds a running wx toolkit to the fixture. The member is constructed before SetUp() and destroyed
// before the members of the base class.
class GuiMicroGameWindows : public MicroGameSite
{
protected:
    wxInitializer m_toolkit;
};
}

TEST_F(GuiMicroGameWindows, TablesFoundAmongTheListedWindows)
{
    TestSupport::TitledWindowsProcess client({"=980x700=mg|Milano - Hold'em NL", "=980x700=mg|ROMA (No Limit) - Hold'em",
                                              "=980x700=mg|Roma - Hold'em NL",
                                              "=980x700=mg|Tournament 123 - Table 4 - Hold'em"});
    ASSERT_TRUE(client.ready());
    // Only the windows of the helper process are listed, so others on the same display do not
    // disturb the count.
    const Array<WindowManager::window_detail> listed = TestSupport::listedWindows(client.ids());
    ASSERT_EQ(listed.getCount(), 4);

    Array<WindowManager::window_detail> windows = listed;
    Array<WindowManager::window_detail> matched;
    Array<TableManager::table_detail> tables;
    site()->locateTableWindow(mgHand("Roma", "", 6), windows, matched, tables);
    ASSERT_EQ(matched.getCount(), 1);
    // The third title is the one that fits. The second has the name too, but the space before its
    // bracket keeps it out, as in the made-up lists.
    EXPECT_EQ(matched[0].window_number, client.ids()[2]);
    ASSERT_EQ(tables.getCount(), 1);
    EXPECT_EQ(utf8(tables[0].window_title), "Roma - Hold'em NL");

    Array<WindowManager::window_detail> tourMatched;
    Array<TableManager::table_detail> tourTables;
    // The same window list serves all three searches, so an earlier match must not use up what a
    // later one needs.
    site()->locateTableWindow(mgHand("123-4", "123"), windows, tourMatched, tourTables);
    ASSERT_EQ(tourMatched.getCount(), 1);
    EXPECT_EQ(tourMatched[0].window_number, client.ids()[3]);
    ASSERT_EQ(tourTables.getCount(), 1);
    EXPECT_EQ(utf8(tourTables[0].layout_names[0]), "MG - 0 max - Tournament");

    Array<WindowManager::window_detail> none;
    Array<TableManager::table_detail> noTables;
    site()->locateTableWindow(mgHand("Napoli"), windows, none, noTables);
    EXPECT_EQ(none.getCount(), 0);
    EXPECT_EQ(noTables.getCount(), 0);
}
