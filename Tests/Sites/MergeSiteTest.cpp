// The Merge network site as the program registers it: identity and setup items, options
// over a client folder of the test's own, the automatic importer on real folders and the
// table-window search on made-up window lists and on titled X11 windows.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/init.h>

#include "Core/CoreHooks.h"
#include "Core/DirectoryMonitor.h"
#include "Core/Settings/Options.h"
#include "HandHistory/Input/AutoImporter.h"
#include "HandHistory/Input/SiteConfig.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/Common/WatchedFolderImporter.h"
#include "Sites/Merge/MergeHandHistory.h"
#include "Sites/Merge/MergeHandHistoryFeeder.h"
#include "Sites/Merge/MergeInterface.h"
#include "Sites/Merge/MergeOptions.h"
#include "Sites/ProgramSites.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"
#include "Support/TitledWindowsKit.h"
#include "Support/TitledWindowsProcess.h"

namespace
{
// Turns wxString into UTF-8 bytes, so results can be compared with narrow literals and streamed
// into failure messages.
std::string utf8(const wxString& text)
{
    return text.utf8_string();
}

// Builds the program's own array type from a brace list, keeping the order; an empty list gives an
// empty array, which the folder setter treats as a choice of its own.
Array<wxString> list(const std::vector<wxString>& items)
{
    Array<wxString> out;
    for (const wxString& item : items)
        out.add(item);
    return out;
}

std::vector<std::string> strings(const Array<wxString>& items)
{
    std::vector<std::string> out;
    for (const wxString& item : items)
        out.push_back(utf8(item));
    return out;
}

// Writes a point as "x,y", so the point (95, 268) reads "95,268", the same form as one pair of the
// CenterPoints option.
std::vector<std::string> points(const Array<wxPoint>& items)
{
    std::vector<std::string> out;
    for (const wxPoint& p : items)
        out.push_back(std::to_string(p.x) + "," + std::to_string(p.y));
    return out;
}

// Makes missing parents too, so Home/Library need not exist beforehand. The ASSERT ends this
// helper alone: after a failure the calling test still runs on.
void makeDir(const wxString& path)
{
    ASSERT_TRUE(wxFileName::Mkdir(path, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) << utf8(path);
}

// Gives each test the registered sites, a logged user of its own and a ClientFolder option that
// points at an empty temporary folder, so detection sees just the skins a test creates.
class MergeSite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProgramSites::registerAll();
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        Options::setString(MergeOptions::GROUP, "ClientFolder", m_client.path());
        // The flag belongs to the class and outlasts a single test. Were it left set by an earlier
        // test, the grid mode test would see no box at all.
        MergeInterface::warnedGridMode() = false;
    }
    // Releases the user folder while the rest of the fixture still exists; m_client is destroyed
    // later, together with the fixture.
    void TearDown() override { m_user.reset(); }

    // Builds the path where detection looks for a skin. It creates nothing; a test calls makeDir
    // on the result to make the skin appear installed.
    wxString skinFolder(const char* skin) { return m_client.path() + "/Home/Library/" + skin; }
    // Fetches the registered instance by its id instead of constructing one, so it depends on
    // registerAll() having run in SetUp.
    static SiteInterface* merge() { return SiteInterfaceManager::sm_inst.getInterfaceFromID(MergeInterface::SITE_ID); }

    TestSupport::TempDir m_client;
    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
};
}

TEST_F(MergeSite, RegisteredWithItsIdentityAndAnswers)
{
    SiteInterface* site = merge();
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->getSiteID(), 2100);
    EXPECT_EQ(site->getSiteAbbr(), "MRG");
    EXPECT_EQ(site->getSiteName(), "Merge");
    EXPECT_EQ(site->getSiteDisplayName(), "Merge Network");
    // The getters return base class pointers, so the cast is what proves which concrete parser and
    // feeder the site hands out.
    EXPECT_NE(dynamic_cast<MergeHandHistory*>(site->getHandHistory().get()), nullptr);
    EXPECT_NE(dynamic_cast<MergeHandHistoryFeeder*>(site->getHandHistoryFeeder().get()), nullptr);
    EXPECT_TRUE(site->allowAutoTreatAs(false));
    EXPECT_TRUE(site->canOpenTable(1));
    EXPECT_FALSE(site->isLobbyOpen());
    EXPECT_EQ(site->getActiveHero(), "");
    Array<int> ids, values1, values2;
    Array<wxString> names;
    // Fills four parallel arrays: index 0 of each describes the same entry, here id 8192, the
    // name, and the values 14 and 2100, the last being the site ID.
    site->getSelectionSites(ids, names, values1, values2);
    ASSERT_EQ(ids.getCount(), 1);
    EXPECT_EQ(ids[0], 8192);
    EXPECT_EQ(names[0], "Merge");
    EXPECT_EQ(values1[0], 14);
    EXPECT_EQ(values2[0], 2100);
    Array<wxString> launchNames, launchCommands;
    site->getDefaultLaunch(launchNames, launchCommands);
    EXPECT_EQ(launchNames.getCount(), 0);
    EXPECT_EQ(launchCommands.getCount(), 0);
    // No folder known: no auto-start suggestion.
    EXPECT_FALSE(site->autoStartSuggestion());
    makeDir(skinFolder("CarbonPoker"));
    // The same site object answered false a moment ago, so the answer follows the disk and is not
    // kept from the first call. The bare skin folder is enough, without a history subfolder.
    EXPECT_TRUE(site->autoStartSuggestion());
}

// Walks the folder option through its three states: key absent, where folders are detected; "-",
// an emptied list; and a stored list, which is used as it stands.
TEST_F(MergeSite, FoldersAreDetectedWhileNeverSet)
{
    EXPECT_EQ(MergeOptions::handHistoryDirectories().getCount(), 0);
    EXPECT_FALSE(MergeOptions::isInstalled());
    makeDir(skinFolder("CarbonPoker"));
    // The result is the skin folder with "/history" added, even though that subfolder was not
    // created here.
    EXPECT_EQ(strings(MergeOptions::handHistoryDirectories()),
              std::vector<std::string>{utf8(skinFolder("CarbonPoker") + "/history")});
    EXPECT_TRUE(MergeOptions::isInstalled());
    EXPECT_EQ(Options::getString(MergeOptions::GROUP, "HandHistoryDirectories", "<none>"), "<none>")
        << "detection writes nothing";
    makeDir(skinFolder(MergeOptions::SKIN_FOLDERS[0]));
    // The folder made second is listed first, so the order of the result does not come from the
    // order of creation.
    EXPECT_EQ(strings(MergeOptions::detectHandHistoryDirectories()),
              (std::vector<std::string>{utf8(skinFolder(MergeOptions::SKIN_FOLDERS[0]) + "/history"),
                                        utf8(skinFolder("CarbonPoker") + "/history")}));

    // "-" suppresses detection; a reset brings it back.
    MergeOptions::handHistoryDirectories(Array<wxString>());
    // An empty array is stored as "-" and not as empty text. Both skin folders still exist at this
    // point, yet the count below is 0 until the reset.
    EXPECT_EQ(Options::getString(MergeOptions::GROUP, "HandHistoryDirectories", ""), "-");
    EXPECT_EQ(MergeOptions::handHistoryDirectories().getCount(), 0);
    MergeOptions::handHistoryDirectoriesReset();
    EXPECT_EQ(MergeOptions::handHistoryDirectories().getCount(), 2);

    // Two folders stored; a repeated folder and an empty piece read once.
    MergeOptions::handHistoryDirectories(list({"/a", "/b"}));
    // Each folder is followed by ";", the last one included, so a reader has to ignore the empty
    // piece after the final separator.
    EXPECT_EQ(Options::getString(MergeOptions::GROUP, "HandHistoryDirectories", ""), "/a;/b;");
    Options::setString(MergeOptions::GROUP, "HandHistoryDirectories", "/a;;/b;/a;");
    // "/a;;/b;/a;" splits into /a, an empty piece, /b, /a again and an empty end; what stays is /a
    // and /b in the order of their first appearance.
    EXPECT_EQ(strings(MergeOptions::handHistoryDirectories()), (std::vector<std::string>{"/a", "/b"}));
}

TEST_F(MergeSite, CentrePointsAndPreferredSeats)
{
    EXPECT_EQ(points(MergeOptions::centerPoints(6)),
              (std::vector<std::string>{"95,268", "300,95", "480,95", "678,268", "480,425", "295,425"}));
    Options::setString(MergeOptions::GROUP, "CenterPoints.6", "1,1|2,2|3,3|4,4|5,5");
    // For a size with built-in points, a stored list of the wrong length is dropped as a whole:
    // five pairs do not replace part of the six.
    EXPECT_EQ(points(MergeOptions::centerPoints(6)).front(), "95,268") << "five pairs for six seats: built-in";
    Options::setString(MergeOptions::GROUP, "CenterPoints.6", "1,1|2,2|3,3|4,4|5,5|6,6");
    EXPECT_EQ(points(MergeOptions::centerPoints(6)).back(), "6,6");
    // Size 3 has no built-in points, so without an option the answer is an empty array.
    EXPECT_TRUE(MergeOptions::centerPoints(3).getCount() == 0);
    Options::setString(MergeOptions::GROUP, "CenterPoints.3", "1,2|3");
    // With no built-in list to fall back on, two entries are accepted for three seats. "3" is not
    // an x,y pair and becomes 0,0, which keeps its place in the list.
    EXPECT_EQ(points(MergeOptions::centerPoints(3)), (std::vector<std::string>{"1,2", "0,0"}));
    Options::setString(MergeOptions::GROUP, "CenterPoints.3", "1,2,3|4,5");
    // Three numbers do not make a pair either: "1,2,3" turns into 0,0 and "4,5" stays at index 1,
    // so a bad entry does not shift the ones after it.
    EXPECT_EQ(points(MergeOptions::centerPoints(3)), (std::vector<std::string>{"0,0", "4,5"}));

    EXPECT_EQ(MergeOptions::preferredSeat(9), 0);
    MergeOptions::preferredSeat(9, 4);
    EXPECT_EQ(MergeOptions::preferredSeat(9), 4);
    MergeOptions::preferredSeat(9, 0);
    EXPECT_EQ(Options::getString(MergeOptions::GROUP, "Preferred.9", "<none>"), "<none>");
}

TEST_F(MergeSite, SetupItemsStoreWhatTheUserPicks)
{
    SlotContainer slots;
    // The test takes ownership of the returned item; the slots container holds the connections
    // that carry the user's choice to the options.
    std::unique_ptr<vnSiteConfigPreferredSeat> seat(merge()->getConfigPreferredSeat(slots));
    ASSERT_TRUE(seat);
    ASSERT_EQ(seat->tableSizes.getCount(), 5);
    EXPECT_EQ(seat->tableSizes[0], 10);
    EXPECT_EQ(seat->images[4], "Sites/Merge/PrefSeatCfg-Merge-2m.png");
    EXPECT_EQ(points(seat->seatPoints[2]).front(), "12,131");
    EXPECT_EQ(seat->seatSize, wxSize(110, 30));
    // The first argument is an index into tableSizes, not a table size. Index 0 is the ten-seat
    // table and index 1 the nine-seat one, so seat 7 is read back through preferredSeat(9).
    seat->setSeat(1, 7);
    EXPECT_EQ(MergeOptions::preferredSeat(9), 7);

    const Array<SmartPointer<vnSiteConfigContainer>> pages = merge()->getConfigContainers(slots);
    ASSERT_EQ(pages.getCount(), 2);
    auto* folders = wxDynamicCast(pages[0]->getItems()[0].get(), vnSiteConfigDirectories);
    ASSERT_NE(folders, nullptr);
    // This text depends on the client folder being empty: no test step before it has created a
    // skin folder.
    EXPECT_EQ(folders->message, "No Merge Network skins appear to be installed.");
    // Emits the signal by hand, as an edit on the setup page would; the slot connected by
    // getConfigContainers() then writes the list to the options.
    folders->sigChanged.emit(list({"/x"}));
    EXPECT_EQ(strings(MergeOptions::handHistoryDirectories()), std::vector<std::string>{"/x"});
    // slots is declared first and so outlives seat and pages. Cutting the connections here does it
    // while the objects that own the signals still exist.
    slots.disconnectAll();
}

// ---- The automatic importer --------------------------------------------------------------

namespace
{
// Catches the importer's status messages in m_lines. The services are state shared by the whole
// program, so they are copied before the change and put back afterwards.
class MergeImporter : public MergeSite
{
protected:
    void SetUp() override
    {
        MergeSite::SetUp();
        // The monitor is started before a test can call load(), which sets the folder watches.
        DirectoryMonitor::inst()->init();
        m_saved = AutoImporter::services();
        AutoImporter::services().status = [this](const AutoImporter::StatusEvent& event) {
            m_lines.push_back(utf8(event.message));
        };
    }
    void TearDown() override
    {
        // Must happen before the fixture goes: the installed status function captures this and
        // writes to m_lines, so a later message would reach a destroyed object.
        AutoImporter::services() = m_saved;
        MergeSite::TearDown();
    }

    TestSupport::TempDir m_folder;
    AutoImporter::Services m_saved;
    std::vector<std::string> m_lines;
};
}

TEST_F(MergeImporter, LoadWatchesTheFoldersThatCanBeWatched)
{
    TestSupport::TempDir other;
    // Just a path inside a temporary folder; nothing is created there, which is what makes it
    // unwatchable.
    const wxString missing = other.file("gone");
    // error is compared even where loaded is true, because load() can succeed and still report a
    // folder it had to leave out.
    struct Row
    {
        const char* what;
        std::vector<wxString> folders;
        bool loaded;
        std::string error;
        int watches;
    };
    // The second row shows partial success: the missing folder is named in the error, the other
    // gets the one watch and load() returns true. It fails when there is no folder left to watch.
    const Row rows[] = {
        {"emptied list", {}, false, "Merge auto-importer needs to be configured.", 0},
        {"the first of two unwatchable", {missing, m_folder.path()}, true,
         "Unable to monitor Merge directory: " + utf8(missing), 1},
        {"none watchable", {missing}, false, "Merge: No Directories to Monitor", 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        m_lines.clear();
        // For the emptied list this stores "-", so detection stays off and the importer really has
        // no folders.
        MergeOptions::handHistoryDirectories(list(row.folders));
        SmartPointer<AutoImporter> importer = merge()->getAutoImporter();
        auto* watched = dynamic_cast<WatchedFolderImporter*>(importer.get());
        ASSERT_NE(watched, nullptr);
        wxString error;
        EXPECT_EQ(importer->load(error), row.loaded);
        EXPECT_EQ(utf8(error), row.error);
        EXPECT_EQ(watched->watches().getCount(), row.watches);
        // The start message is sent even when the load then fails for want of folders. The other
        // rows leave their status lines unchecked.
        if (row.folders.empty())
        {
            EXPECT_EQ(m_lines, (std::vector<std::string>{"Merge: Starting auto-import."}));
        }
        // Called after failed loads as well, so stop() has to cope with an importer that has no
        // watches.
        importer->stop();
    }
}

TEST_F(MergeImporter, EveryHandFileTypeIsOfferedAndOthersAreNot)
{
    // The files exist before load(), so they must be found by looking through the folder and not
    // by a change notice. e.dat is the one that must be passed over.
    for (const char* name : {"a.xml", "b.txt", "c.ots", "d.ohh", "e.dat"})
        ASSERT_TRUE(TestSupport::writeFile(m_folder.file(name), "x\n")) << name;
    MergeOptions::handHistoryDirectories(list({m_folder.path()}));
    SmartPointer<AutoImporter> importer = merge()->getAutoImporter();
    wxString error;
    ASSERT_TRUE(importer->load(error)) << utf8(error);
    Array<SmartPointer<HandHistoryFeeder>> feeders;
    importer->getNewFeeders(feeders);
    std::vector<std::string> names;
    for (const auto& feeder : feeders)
    {
        names.push_back(utf8(wxFileName(feeder->getFileName()).GetFullName()));
        // This switch belongs to text feeders, hence the cast. It is turned off before the feeders
        // are released below.
        if (auto* text = dynamic_cast<HandHistoryFeederText*>(feeder.get()))
            text->moveProcessed(false);
    }
    // Sorted because the test sets no rule for the order in which feeders are offered.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.xml", "b.txt", "c.ots", "d.ohh"}));
    EXPECT_NE(std::find(m_lines.begin(), m_lines.end(), "Merge: Found 4 files to monitor."), m_lines.end());
    EXPECT_NE(std::find(m_lines.begin(), m_lines.end(), "Merge: Loading hand history file: " + utf8(m_folder.file("a.xml"))),
              m_lines.end());
    // Replacing the array drops its smart pointers, so it lets go of the feeders before the
    // importer is stopped.
    feeders = Array<SmartPointer<HandHistoryFeeder>>();
    importer->stop();
    EXPECT_NE(dynamic_cast<MergeHandHistory*>(importer->getHandHistory().get()), nullptr);
}

// ---- The table locator ---------------------------------------------------------------------

namespace
{
// The first character of tourney decides the type: "" gives Cash, "4711" gives Tournament, so null
// must not be passed. With seats at 0 the site has to work out the count.
HandHistoryDatabase::hand_info tableHand(const char* table, const char* limit, const char* tourney = "", int seats = 0)
{
    HandHistoryDatabase::hand_info hand;
    hand.table_name = wxString::FromUTF8(table);
    hand.limit = limit;
    hand.tourney_number = tourney;
    hand.table_type = *tourney ? "Tournament" : "Cash";
    hand.game = "Holdem";
    hand.max_seats = seats;
    return hand;
}

// Numbers the windows from 100 in title order, so titles[1] becomes window 101 and a match can be
// traced to its row by number.
Array<WindowManager::window_detail> windowsTitled(const std::vector<std::string>& titles)
{
    Array<WindowManager::window_detail> out;
    uint32_t id = 100;
    for (const std::string& title : titles)
    {
        WindowManager::window_detail w;
        w.window_number = id++;
        w.window_title = wxString::FromUTF8(title);
        out.add(w);
    }
    return out;
}
}

TEST_F(MergeSite, TheLocatorMatchesTitlesAndDescribesTheTable)
{
    // window is an index into titles. With -1 the layout and hero are not looked at, since nothing
    // may be found.
    struct Row
    {
        const char* what;
        HandHistoryDatabase::hand_info hand;
        std::vector<std::string> titles;
        int window; // -1: none
        const char* layout;
        const char* hero;
    };
    // In the tournament row the lobby title has the name but lacks 4711, so window 1 is the match.
    // The hero is the text before the colon, or empty when the title has none. An unknown seat
    // count gives 10 for a tournament and 0 for a cash table.
    const Row rows[] = {
        {"cash: '_' and case", tableHand("Santiago_Bay (1234)", "$0.10 NL (6 max)"),
         {"Other - x", "Hero: NL - santiago bay (1234) - 6 Handed"}, 1, "Merge - 6 max - Cash", "Hero"},
        {"tournament number and name", tableHand("$5 Turbo, 4711", "$5+$0.50|$10/$20 NL", "4711"),
         {"- $5 Turbo lobby", "Me: 4711 $5 TURBO - Level 2"}, 1, "Merge - 10 max - Tournament", "Me"},
        {"a title beginning with the table name", tableHand("Alpha (1)", "$1 NL"), {"Alpha (1) - x"}, 0,
         "Merge - 0 max - Cash", ""},
        {"the part before the last comma", tableHand("Beta, Big, 99", "$1 NL"), {"x - Beta, Big - anything"}, 0,
         "Merge - 0 max - Cash", ""},
        {"first window only", tableHand("Gamma (2)", "$1 NL", "", 9), {"a - Gamma (2)", "b - Gamma (2)"}, 0,
         "Merge - 9 max - Cash", ""},
        {"no match", tableHand("Delta (3)", "$1 NL"), {"Delta2 - x", "- Epsilon"}, -1, "", ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        Array<WindowManager::window_detail> windows = windowsTitled(row.titles);
        Array<WindowManager::window_detail> found;
        Array<TableManager::table_detail> tables;
        merge()->locateTableWindow(row.hand, windows, found, tables);
        if (row.window < 0)
        {
            EXPECT_EQ(found.getCount(), 0);
            EXPECT_EQ(tables.getCount(), 0);
            continue;
        }
        ASSERT_EQ(found.getCount(), 1);
        EXPECT_EQ(found[0].window_number, windows[row.window].window_number);
        ASSERT_EQ(tables.getCount(), 1);
        EXPECT_EQ(tables[0].layout_names[0], row.layout);
        EXPECT_EQ(tables[0].hero_name, row.hero);
        EXPECT_EQ(tables[0].window_title, found[0].window_title);
        // The size is expected to be the same for cash and tournament tables, since the windows
        // made here carry no size of their own.
        EXPECT_EQ(tables[0].reference_size, wxSize(757, 569));
    }
}

TEST_F(MergeSite, SeatCountsFromTheLimitAndTheTitle)
{
    // Takes the hand by value and seats one player, whose seat is thus the highest one taken.
    const auto seated = [](HandHistoryDatabase::hand_info hand, int highest) {
        HandHistoryDatabase::player_info p;
        p.seat = highest;
        hand.players.add(p);
        return hand;
    };
    // "(6 max)" cannot hold for a player in seat 8, so it is set aside; the title "x" gives no
    // count and a cash table ends at 0. The same hand as a tournament, next, ends at 10.
    EXPECT_EQ(MergeInterface::seatCount(seated(tableHand("T", "$1 NL (6 max)"), 8), "x"), 0);
    EXPECT_EQ(MergeInterface::seatCount(seated(tableHand("T", "$1 NL (6 max)", "5"), 8), "x"), 10);
    EXPECT_EQ(MergeInterface::seatCount(seated(tableHand("T", "$1 NL"), 5), "T - 6 Handed"), 6);
    // A highest seat equal to the limit's count is still accepted: seat 9 at a nine-seat table.
    EXPECT_EQ(MergeInterface::seatCount(seated(tableHand("T", "$1 NL (9 max)"), 9), "x"), 9);
    EXPECT_EQ(MergeInterface::seatCount(seated(tableHand("T", "$1 NL"), 2), "T Heads Up"), 2);
    // A max_seats already in the hand comes first: 9 stands against "6 Handed" in the title.
    EXPECT_EQ(MergeInterface::seatCount(seated(tableHand("T", "$1 NL", "", 9), 1), "T - 6 Handed"), 9);
    // Six built-in points for a table found to have six seats.
    Array<WindowManager::window_detail> windows = windowsTitled({"Hero: - T - 6 Handed"});
    Array<WindowManager::window_detail> found;
    Array<TableManager::table_detail> tables;
    // The limit names no count, so "6 Handed" in the title gives six, which seat 5 fits, and that
    // number selects the centre points.
    merge()->locateTableWindow(seated(tableHand("T", "$1 NL"), 5), windows, found, tables);
    ASSERT_EQ(tables.getCount(), 1);
    EXPECT_EQ(tables[0].center_points.getCount(), 6);
}

TEST_F(MergeSite, TheGridModeWarningIsShownOncePerRun)
{
    std::vector<std::string> boxes;
    // The replacement writes to the local boxes and answers wxOK instead of opening a real dialog.
    // The previous function has to be put back before boxes goes out of scope.
    const CoreHooks::MessageDialogFn previous =
        CoreHooks::setMessageDialog([&boxes](const CoreHooks::MessageDialogRequest& request) {
            boxes.push_back(utf8(request.message + " | " + request.caption) + (request.allowOptOut ? " | opt-out" : ""));
            return wxOK;
        });
    for (int i = 0; i < 2; ++i)
    {
        Array<WindowManager::window_detail> windows = windowsTitled({"Hero: - T (1) | grid"});
        Array<WindowManager::window_detail> found;
        Array<TableManager::table_detail> tables;
        merge()->locateTableWindow(tableHand("T (1)", "$1 NL"), windows, found, tables);
        // The warning does not stop the search: the table is found both times, though just the
        // first pass shows a box.
        EXPECT_EQ(found.getCount(), 1);
    }
    CoreHooks::setMessageDialog(previous);
    EXPECT_EQ(boxes, std::vector<std::string>{"The HUD does not work properly in grid mode. | Merge HUD Warning | opt-out"});
}

namespace
{
// The wxInitializer member starts wxWidgets before SetUp runs and shuts it down after TearDown,
// when the fixture is destroyed.
class GuiMergeWindows : public MergeSite
{
protected:
    wxInitializer m_toolkit;
};
}

TEST_F(GuiMergeWindows, TablesFoundAmongTheListedWindows)
{
    // Another process opens real windows. The text after the bar is the title the locator has to
    // match; the first window is a lobby that no row expects.
    TestSupport::TitledWindowsProcess client(
        {"=757x569=Merge|Lobby - Merge", "=757x569=Merge|Hero: NL Holdem - Santiago Bay (1234) - 6 Handed",
         "=757x569=Merge|Me: 4711 $5 Turbo - Level 1"});
    ASSERT_TRUE(client.ready());
    const struct
    {
        const char* what;
        HandHistoryDatabase::hand_info hand;
        int window;
        const char* hero;
    } rows[] = {
        {"cash table", tableHand("Santiago_Bay (1234)", "$0.10 NL"), 1, "Hero"},
        {"tournament table", tableHand("$5 Turbo, 4711", "<> NL", "4711"), 2, "Me"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        Array<WindowManager::window_detail> windows = TestSupport::listedWindows(client.ids());
        Array<WindowManager::window_detail> found;
        Array<TableManager::table_detail> tables;
        merge()->locateTableWindow(row.hand, windows, found, tables);
        ASSERT_EQ(found.getCount(), 1) << ::testing::PrintToString(TestSupport::titlesOf(found));
        // window indexes the strings given to the client process, so ids() has to keep their
        // order: 1 is the cash table and 2 the tournament.
        EXPECT_EQ(found[0].window_number, client.ids()[static_cast<size_t>(row.window)]);
        ASSERT_EQ(tables.getCount(), 1);
        EXPECT_EQ(tables[0].hero_name, row.hero);
    }
}
