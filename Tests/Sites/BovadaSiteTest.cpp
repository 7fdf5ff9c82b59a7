// The Ignition site as the program registers it: identity, the table-window finder by the
// window identifier the hands carry, the settings with the user folder in a temporary
// folder and the add-on host's answer, the configuration pages and the auto-importer.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <wx/filename.h>
#include <wx/init.h>

#include "Core/Settings/Options.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/Bovada/BovadaAutoImporter.h"
#include "Sites/Bovada/BovadaInterface.h"
#include "Sites/Bovada/BovadaOptions.h"
#include "Support/LoggedUserFolder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"
#include "Support/TitledWindowsKit.h"
#include "Support/TitledWindowsProcess.h"

namespace
{
// Looks the site up in the registry by its identifier, so the tests go through the object the
// program itself would use and never build an interface of their own.
SiteInterface& site()
{
    SiteInterface* found = SiteTestKit::registeredSite(BovadaInterface::SITE_ID);
    EXPECT_TRUE(found);
    return *found;
}

// Kept at namespace scope because the query is installed as a plain function pointer and has no
// object to read its answer from. SetUp puts it back to false, so no test inherits a grabber from
// the one before.
bool g_grabberInstalled = false;
// Answers true for one exact application name, and only while the flag is set. Any other name
// gives false even with the grabber installed, so asking the host for a different name would fail
// the isInstalled check.
bool grabberQuery(const wxString& app)
{
    return g_grabberInstalled && app == "Ignition Hand Grabber";
}

// The user folder in a temporary folder, and the add-on host answering for the grabber.
class BovadaSettings : public testing::Test
{
protected:
    void SetUp() override
    {
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        g_grabberInstalled = false;
        // The setter hands back the query it replaces. It is kept so that TearDown can restore it.
        m_previous = BovadaOptions::setInstalledQuery(&grabberQuery);
    }
    void TearDown() override
    {
        // The installed query outlives the fixture object, so without this line later tests would
        // go on asking grabberQuery.
        BovadaOptions::setInstalledQuery(m_previous);
        // Released here and not left to the destructor: members of a derived fixture, such as
        // m_toolkit, are destroyed before those of this base, and the folder object would then
        // outlive the toolkit.
        m_user.reset();
    }
    // Making the folder is all that detection needs; no setting is written. A test that checks the
    // undetected state must do so before calling this. The full flag also creates missing parents
    // and accepts a folder that already exists.
    wxString makeGrabberFolder()
    {
        const wxString folder = m_user->path() + "/HandHistory/Ignition";
        EXPECT_TRUE(wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        return folder;
    }
    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    BovadaOptions::AppQuery m_previous = nullptr;
};

// Fills just the fields these tests vary. The same limit text goes into both limit fields, and
// seats of 0 stands for a history that does not state the table size. The number matters only
// where logging is counted per hand.
HandHistoryDatabase::hand_info hand(const char* type, unsigned handle, int seats, const char* limit,
                                    const char* number = "1")
{
    HandHistoryDatabase::hand_info h;
    h.table_type = type;
    h.table_handle = handle;
    h.max_seats = seats;
    h.limit_raw = limit;
    h.limit = limit;
    h.game = "Holdem";
    h.hand_number = number;
    return h;
}

// Keeps the rows in the order given, because the finder's choice between windows with equal
// identifiers depends on it. Fields other than number and title stay at their defaults, so a
// keep_on_retitle found set later was set by the finder.
Array<WindowManager::window_detail> windowsWithIds(const std::vector<std::pair<unsigned, const char*>>& rows)
{
    Array<WindowManager::window_detail> windows;
    for (const auto& row : rows)
    {
        WindowManager::window_detail w;
        w.window_number = row.first;
        w.window_title = row.second;
        windows.add(w);
    }
    return windows;
}
}

TEST(BovadaSite, Identity)
{
    SiteInterface& s = site();
    EXPECT_EQ(s.getSiteID(), 2700);
    EXPECT_EQ(s.getSiteAbbr(), "IGN");
    EXPECT_EQ(s.getSiteName(), "Ignition");
    EXPECT_EQ(s.getSiteDisplayName(), "Ignition");
    EXPECT_EQ(s.getExportEncoding(), 1);
    // This flag is separate from getAutoImporter, which still hands out an importer in the test
    // further down.
    EXPECT_FALSE(s.supportsAutoImport());
    EXPECT_TRUE(s.allowAutoTreatAs(false));
    EXPECT_TRUE(s.allowAutoTreatAs(true));
    EXPECT_EQ(s.getActiveHero(), "");
    EXPECT_EQ(s.getHandHistory()->getSiteId(), 2700);
    // The file name gives no hint here, so the header text alone decides. Both brand names are
    // accepted for the one site.
    EXPECT_TRUE(s.getHandHistory()->supportsHistory("x", "Ignition Hand #1 TBL#2 HOLDEM No Limit - 2020-01-01"));
    EXPECT_TRUE(s.getHandHistory()->supportsHistory("x", "Bodog.com Hand #1 TBL#2 HOLDEM No Limit - 2020-01-01"));
    // The UK client's texts are another format.
    EXPECT_FALSE(s.getHandHistory()->supportsHistory("x", "Bodog UK Hand #1 TBL#2 HOLDEM No Limit - 2020-01-01"));
    Array<wxString> names, commands;
    s.getDefaultLaunch(names, commands);
    EXPECT_EQ(names.getCount(), 0);
    EXPECT_EQ(commands.getCount(), 0);
}

// The finder reads the hand and the window list, fills the two output arrays, and also writes
// keep_on_retitle back into the caller's list. The cases share one list, so their order matters:
// the cash check on windows[3] comes before the tournament marks windows[2].
TEST_F(BovadaSettings, TheFinderTakesTheWindowByItsIdentifier)
{
    // Two windows with the hand's identifier: the later one; a title that names the table
    // with another identifier is never taken.
    Array<WindowManager::window_detail> windows =
        windowsWithIds({{7, "Ignition - TBL 5"}, {42, "first"}, {9, "x"}, {42, "second"}});
    Array<WindowManager::window_detail> matched;
    Array<TableManager::table_detail> tables;
    // The hand states 0 seats, so the 6 has to come from "(6 max)" in the limit text.
    site().locateTableWindow(hand("Cash", 42, 0, "$0.50 NL (6 max)"), windows, matched, tables);
    ASSERT_EQ(matched.getCount(), 1);
    ASSERT_EQ(tables.getCount(), 1);
    EXPECT_EQ(matched[0].window_title, "second");
    const TableManager::table_detail& table = tables[0];
    EXPECT_EQ(table.max_seats, 6);
    // Layout names are built with "Bovada", although the site calls itself Ignition. Saved layouts
    // are looked up by such text, so the two names must not be mixed.
    EXPECT_EQ(table.layout_names[0], "Bovada - 6 max - Cash");
    EXPECT_EQ(table.reference_size, wxSize(813, 649));
    EXPECT_TRUE(table.anonymous);
    EXPECT_EQ(table.center_points.getCount(), 6);
    EXPECT_EQ(table.center_points[0], wxPoint(409, 447));
    // Treat as 9, 6 and 2 max for a table whose size the history does not state.
    for (int bit = 0; bit < 9; ++bit)
        EXPECT_EQ(table.option_bits[bit], bit == 1 || bit == 4 || bit == 8) << bit;
    EXPECT_FALSE(windows[3].keep_on_retitle) << "a cash table keeps its title check";

    struct Row
    {
        int seats;
        const char* limit;
        int found;
        // Expected state of option bit 4, one of the three treat-as bits checked above. It is set
        // when the hand states 0 seats, whether or not the limit text gives a size.
        bool treatAs;
    };
    // A size stated by the hand wins over the limit text: 6 seats with "(2 max)" stays 6. With 0
    // seats the text decides: "(12 max)" gives 2, from its last digit, and a text without a size
    // gives 9.
    for (const Row& row : {Row{0, "$2 NL (12 max)", 2, true}, Row{0, "$2 NL", 9, true}, Row{6, "$2 NL (2 max)", 6, false},
                           Row{3, "|10/20 NL (3 max)", 3, false}})
    {
        Array<WindowManager::window_detail> m;
        Array<TableManager::table_detail> t;
        site().locateTableWindow(hand("Cash", 42, row.seats, row.limit), windows, m, t);
        ASSERT_EQ(t.getCount(), 1) << row.limit;
        EXPECT_EQ(t[0].max_seats, row.found) << row.limit;
        EXPECT_EQ(t[0].option_bits[4], row.treatAs) << row.limit;
        // Sizes 2, 3 and 6 have centre points of their own, one for each seat. Any other size is
        // expected to have the nine of the full table.
        EXPECT_EQ(t[0].center_points.getCount(), row.found == 2 || row.found == 3 || row.found == 6 ? row.found : 9);
    }

    // A tournament keeps the window by its identifier.
    matched = Array<WindowManager::window_detail>();
    tables = Array<TableManager::table_detail>();
    // Identifier 9 belongs to the third window, titled "x", so nothing in the title can have led
    // to the match. The limit text holds a buy-in in front of the blinds.
    site().locateTableWindow(hand("Tournament", 9, 9, "$10+$1|10/20 NL"), windows, matched, tables);
    ASSERT_EQ(matched.getCount(), 1);
    EXPECT_TRUE(windows[2].keep_on_retitle);
    EXPECT_EQ(tables[0].layout_names[0], "Bovada - 9 max - Tournament");

    // No window with the identifier: nothing, and nothing logged.
    matched = Array<WindowManager::window_detail>();
    tables = Array<TableManager::table_detail>();
    site().locateTableWindow(hand("Cash", 1234, 9, "$2 NL"), windows, matched, tables);
    EXPECT_EQ(matched.getCount(), 0);
    EXPECT_EQ(tables.getCount(), 0);
}

// Identifier 0 means that the hand carries none. The list holds a window numbered 0 on purpose: a
// plain comparison would match it, yet nothing may be found.
TEST_F(BovadaSettings, AHandWithoutWindowIdentifierIsLoggedOncePerHand)
{
    Array<WindowManager::window_detail> windows = windowsWithIds({{0, "zero"}});
    // The first number comes twice to show that a repeat adds no second line, and the third shows
    // that another hand still gets its own. None of them is "1", the default of hand(), so hands
    // of other tests cannot have used them up.
    for (const char* number : {"h98-1", "h98-1", "h98-2"})
    {
        Array<WindowManager::window_detail> matched;
        Array<TableManager::table_detail> tables;
        site().locateTableWindow(hand("Cash", 0, 9, "$2 NL", number), windows, matched, tables);
        EXPECT_EQ(matched.getCount(), 0);
        EXPECT_EQ(tables.getCount(), 0);
    }
    const std::vector<wxString> logged = m_user->logged("Ignition");
    // Whole lines are compared, so the count of 1 covers both the exact wording and the missing
    // repeat.
    EXPECT_EQ(std::count(logged.begin(), logged.end(), wxString("Invalid Table ID (Hand #h98-1)")), 1);
    EXPECT_EQ(std::count(logged.begin(), logged.end(), wxString("Invalid Table ID (Hand #h98-2)")), 1);
}

// One walk through successive states, each step building on the last: nothing there, add-on only,
// folder detected, list emptied, reset, list stored by hand. Steps cannot be moved without
// changing what the later ones see.
TEST_F(BovadaSettings, FoldersTheGrabberAndTheAddOnHost)
{
    // Neither the grabber's folder nor the add-on.
    EXPECT_EQ(BovadaOptions::handHistoryDirectories().getCount(), 0);
    EXPECT_FALSE(BovadaOptions::isSavingHands());
    EXPECT_FALSE(BovadaOptions::isInstalled());
    // The suggestion follows the folder and not the add-on: it is false here and true once the
    // folder exists.
    EXPECT_FALSE(site().autoStartSuggestion());
    EXPECT_EQ(BovadaInterface::folderNote(), "Ignition does not appear to be installed.");

    // The add-on alone: asked to browse.
    g_grabberInstalled = true;
    EXPECT_TRUE(BovadaOptions::isInstalled());
    EXPECT_TRUE(BovadaInterface::folderNote().StartsWith("Velvane was unable to detect the Ignition hand history"));

    // The grabber's folder: detected, not written.
    const wxString grabber = makeGrabberFolder();
    ASSERT_EQ(BovadaOptions::handHistoryDirectories().getCount(), 1);
    EXPECT_EQ(BovadaOptions::handHistoryDirectories()[0], grabber);
    EXPECT_TRUE(site().autoStartSuggestion());
    EXPECT_EQ(BovadaInterface::folderNote(), "");
    // The fallback "unset" can only come back if the key was never written, which shows that
    // detection leaves the settings alone.
    EXPECT_EQ(Options::getString("Site.Ignition", "HandHistoryDirectory", "unset"), "unset");

    // An emptied list is "-" and detects nothing, until reset.
    BovadaOptions::handHistoryDirectories(Array<wxString>());
    EXPECT_EQ(Options::getString("Site.Ignition", "HandHistoryDirectory", ""), "-");
    EXPECT_EQ(BovadaOptions::handHistoryDirectories().getCount(), 0);
    // The mark followed by a separator has to read as an empty list too, and not as a folder named
    // "-".
    Options::setString("Site.Ignition", "HandHistoryDirectory", "-;");
    EXPECT_EQ(BovadaOptions::handHistoryDirectories().getCount(), 0);
    BovadaOptions::handHistoryDirectoriesReset();
    EXPECT_EQ(BovadaOptions::handHistoryDirectories().getCount(), 1);

    // Two folders, one twice and an empty piece.
    Options::setString("Site.Ignition", "HandHistoryDirectory", "/a;;/b;/a;");
    const Array<wxString> folders = BovadaOptions::handHistoryDirectories();
    ASSERT_EQ(folders.getCount(), 3);
    EXPECT_EQ(folders[0], "/a");
    EXPECT_EQ(folders[1], "/b");
    EXPECT_EQ(folders[2], "/a");
    BovadaOptions::handHistoryDirectories(folders);
    EXPECT_EQ(Options::getString("Site.Ignition", "HandHistoryDirectory", ""), "/a;/b;/a;");

    // The call must leave both arguments as they were; "kept" would show any write, even of an
    // empty text.
    wxString path = "kept", name = "kept";
    BovadaOptions::getExecutable(path, name);
    EXPECT_EQ(path, "kept");
    EXPECT_EQ(name, "kept");
}

TEST_F(BovadaSettings, CenterPointsAndPreferredSeats)
{
    struct Row
    {
        int seats;
        const char* stored;
        int count;
        wxPoint first;
    };
    // A stored list counts only if it has one point per seat: five points for 6 seats fall back to
    // the built-in ones, six are used. Size 4 has no built-in set and gets nine points until four
    // are stored. With the right count, a piece that is not exactly two numbers, such as "1" or
    // "1,2,3", becomes (0, 0).
    for (const Row& row : {Row{6, "", 6, {409, 447}}, Row{6, "1,1|2,2|3,3|4,4|5,5", 6, {409, 447}},
                           Row{6, "1,1|2,2|3,3|4,4|5,5|6,6", 6, {1, 1}}, Row{4, "", 9, {406, 442}},
                           Row{4, "1,2|3,4|5,6|7,8", 4, {1, 2}}, Row{2, "", 2, {408, 153}},
                           Row{3, "", 3, {403, 459}}, Row{2, "1|2,3", 2, {0, 0}}, Row{2, "1,2,3|4,5", 2, {0, 0}}})
    {
        // Each row overwrites the key of its size, so a row with an empty text returns that size
        // to its built-in points.
        Options::setString("Site.Ignition", wxString::Format("CenterPoints.%d", row.seats), row.stored);
        const Array<wxPoint> points = BovadaOptions::centerPoints(row.seats);
        ASSERT_EQ(points.getCount(), row.count) << row.stored;
        EXPECT_EQ(points[0], row.first) << row.stored;
    }
    EXPECT_EQ(BovadaOptions::preferredSeat(9), 0);
    BovadaOptions::preferredSeat(9, 4);
    EXPECT_EQ(BovadaOptions::preferredSeat(9), 4);
    BovadaOptions::preferredSeat(9, 0);
    // No preference is stored as "0" and the key is not removed. A missing key reads as 0 as well.
    EXPECT_EQ(Options::getString("Site.Ignition", "Preferred.9", "missing"), "0");
    EXPECT_EQ(BovadaOptions::preferredSeat(9), 0);
}

TEST_F(BovadaSettings, ConfigurationPages)
{
    // Declared before the pages so that it is destroyed after them.
    SlotContainer slots;
    Array<SmartPointer<vnSiteConfigContainer>> pages = site().getConfigContainers(slots);
    ASSERT_EQ(pages.getCount(), 2);
    auto* seats = dynamic_cast<vnSiteConfigPreferredSeat*>(site().getConfigPreferredSeat(slots));
    ASSERT_TRUE(seats);
    // Choosing a seat stores it.
    seats->setSeat(1, 3);
    EXPECT_EQ(BovadaOptions::preferredSeat(6), 3);
    // The page comes as a raw pointer, and the test deletes it itself.
    delete seats;
}

TEST_F(BovadaSettings, AutoImporterWatchesTheGrabberFolderOnce)
{
    // Declared first so that the toolkit is still up when the importer is destroyed.
    wxInitializer toolkit;
    SmartPointer<AutoImporter> importer = site().getAutoImporter();
    auto* ignition = dynamic_cast<BovadaAutoImporter*>(importer.get());
    ASSERT_TRUE(ignition);
    importer->quiet = true;
    wxString error;
    // With no stored list and no grabber folder there is nothing to watch, so loading fails with a
    // text for the user.
    EXPECT_FALSE(importer->load(error));
    EXPECT_EQ(error, "Ignition auto-importer needs to be configured.");

    const wxString grabber = makeGrabberFolder();
    // Configured with the grabber's folder too: watched once; an unwatchable first folder
    // names itself and the others go on.
    Array<wxString> folders;
    // This folder is never created. It stands first so that the listing has to get past a failure
    // to reach the good one.
    folders.add(m_user->path() + "/missing");
    folders.add(grabber);
    BovadaOptions::handHistoryDirectories(folders);
    // The grabber's folder is both configured and detected, yet the result has two entries and not
    // three. The missing folder is still among them; it is reported only when the listing tries to
    // watch it.
    const Array<wxString> watched = BovadaAutoImporter::foldersToWatch();
    ASSERT_EQ(watched.getCount(), 2);
    EXPECT_EQ(watched[1], grabber);

    // Of the three files, only the text file directly in the folder may be listed: notes.xml has
    // the wrong extension and deeper.txt lies one level down.
    ASSERT_TRUE(wxFileName::Mkdir(grabber + "/sub", wxS_DIR_DEFAULT, 0));
    ASSERT_TRUE(TestSupport::writeFile(grabber + "/HH20260101 - RING.txt", "Ignition Hand #1\n"));
    ASSERT_TRUE(TestSupport::writeFile(grabber + "/notes.xml", "<x/>"));
    ASSERT_TRUE(TestSupport::writeFile(grabber + "/sub/deeper.txt", "Ignition Hand #2\n"));
    // Clears the text left by the failed load, so that the message checked below comes from the
    // listing alone.
    error.clear();
    const Array<wxString> files = importer->getFileNames(error);
    ASSERT_EQ(files.getCount(), 1) << error.utf8_string();
    EXPECT_TRUE(files[0].EndsWith("HH20260101 - RING.txt"));
    EXPECT_EQ(error, "Unable to monitor Bovada directory: " + m_user->path() + "/missing");
    EXPECT_EQ(ignition->watches().getCount(), 0) << "stopped after listing";
}

// ---- Table windows on the test display ------------------------------------------------------

// The client's table windows as real X11 windows of a helper process: a hand is placed on
// the window whose identifier it carries, whatever the titles say.
class GuiBovadaWindows : public BovadaSettings
{
protected:
    // A member, so the toolkit starts before SetUp and ends after TearDown.
    wxInitializer m_toolkit;
};

TEST_F(GuiBovadaWindows, TheWindowOfTheHandsIdentifierIsFound)
{
    // The first two titles are identical, so only the identifier can tell these windows apart.
    TestSupport::TitledWindowsProcess client({"=813x649=Ignition|TBL 10916521 - $0.25/$0.50",
                                              "=813x649=Ignition|TBL 10916521 - $0.25/$0.50",
                                              "=813x649=Ignition|Tournament 616027 Table 5"});
    ASSERT_TRUE(client.ready());
    ASSERT_EQ(client.ids().size(), 3u);
    for (size_t i = 0; i < client.ids().size(); ++i)
    {
        // Listed anew in each pass, because the finder writes keep_on_retitle into the list.
        Array<WindowManager::window_detail> windows = TestSupport::listedWindows(client.ids());
        ASSERT_EQ(windows.getCount(), 3) << "every table window is listed";
        Array<WindowManager::window_detail> found;
        Array<TableManager::table_detail> tables;
        const bool tournament = i == 2;
        // Neither the seats nor the limit text gives a size, so both kinds of table end up with
        // the 9 max layout.
        site().locateTableWindow(hand(tournament ? "Tournament" : "Cash", client.ids()[i], 0, "$0.50 NL"), windows,
                                 found, tables);
        ASSERT_EQ(found.getCount(), 1) << i;
        EXPECT_EQ(found[0].window_number, client.ids()[i]);
        EXPECT_EQ(found[0].keep_on_retitle, tournament);
        ASSERT_EQ(tables.getCount(), 1);
        EXPECT_EQ(tables[0].window_title, found[0].window_title);
        EXPECT_EQ(tables[0].layout_names[0], tournament ? "Bovada - 9 max - Tournament" : "Bovada - 9 max - Cash");
    }
}
