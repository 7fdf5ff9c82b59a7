// The partypoker site as the program registers it: its identity and setup pages, its
// options over a client folder of the test's own (skins from the content file), the
// automatic importer on real folders and the table-window search on made-up window lists.
// The shared site kit's pieces (folder lists, seat points, client folders, title matching)
// are tested here too, through their rules.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/utils.h>

#include "Core/DirectoryMonitor.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Core/Settings/Options.h"
#include "Core/Signals.h"
#include "HandHistory/Input/AutoImporter.h"
#include "HandHistory/Input/SiteConfig.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/Common/SiteClientRoots.h"
#include "Sites/Common/SiteFolderList.h"
#include "Sites/Common/SiteSeatPoints.h"
#include "Sites/Common/TitleMatchLocator.h"
#include "Sites/Common/WatchedFolderImporter.h"
#include "Sites/Party/PartyCommon.h"
#include "Sites/Party/PartyHandHistory.h"
#include "Sites/Party/PartyInterface.h"
#include "Sites/Party/PartyOptions.h"
#include "Sites/Party/PartyTableLocate.h"
#include "Sites/ProgramSites.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"
#include "Support/TitledWindowsKit.h"
#include "Support/TitledWindowsProcess.h"

namespace
{
// Gives std::string in UTF-8, so comparisons and failure output don't depend on the locale and
// titles with Greek or accented letters come through whole.
std::string utf8(const wxString& text)
{
    return text.utf8_string();
}

// Lets a test write a folder or title list in braces where the program's own Array type is wanted.
// Order and duplicates are kept, which the test of TitleMatchLocator::unique relies on.
Array<wxString> list(const std::vector<wxString>& items)
{
    Array<wxString> out;
    for (const wxString& item : items)
        out.add(item);
    return out;
}

// The way back from list(): a std::vector of std::string compares with == in one step, and
// GoogleTest prints both sides in full when they differ.
std::vector<std::string> strings(const Array<wxString>& items)
{
    std::vector<std::string> out;
    for (const wxString& item : items)
        out.push_back(utf8(item));
    return out;
}

// Parents are created as needed, and with wxPATH_MKDIR_FULL a folder that is already there counts
// as success. ASSERT_TRUE returns from the enclosing function, so this helper has to be void; on
// failure it marks the test as failed, but the caller carries on.
void makeDir(const wxString& path)
{
    ASSERT_TRUE(wxFileName::Mkdir(path, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) << utf8(path);
}

// A user folder and a client folder of the test's own, the content file listing two skins
// ("Party Main" in "Library/PartyMain", "Party Two" in "Library/PartyTwo") and the Party
// settings empty.
class PartySite : public ::testing::Test
{
protected:
    // GoogleTest runs this before each test of the fixture, so one process may call registerAll()
    // many times. RegisteredOnceWithItsIdentityAndAnswers still expects exactly one Party
    // interface, so repeated registration has to stay harmless.
    void SetUp() override
    {
        ProgramSites::registerAll();
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        // With this option set, the site's paths resolve to "Applications" and "Home" below
        // m_client, so skins installed on the machine that runs the tests don't affect the
        // results.
        Options::setString(PartyOptions::GROUP, "ClientFolder", m_client.path());
        // An [InstallMac] entry has three parts divided by "|": the skin's name, its folder below
        // the home folder and its application. The numbering gives the skin order that the
        // detection tests expect, Party Main before Party Two. The [FastForward] entry carries the
        // table name used by the fast-fold tests.
        writeContentFile("[Version]\nNumber=9.00\n[InstallMac]\n1=Party Main|Library/PartyMain|partypoker.app\n"
                         "2=Party Two|Library/PartyTwo|PartyTwo.app\n[FastForward]\n1=fastforward Blitz;6\n");
    }
    void TearDown() override
    {
        // Drops the content that PartyCommon holds, so that the next test starts from its own
        // content file and not from this one's skins.
        PartyCommon::unloadForTests();
        m_user.reset();
    }

    // The unload comes after the write, so the next use of the skins reads the new text and not
    // content held from before. A test may call this again to replace the file in the middle of a
    // run.
    void writeContentFile(const std::string& text)
    {
        makeDir(Options::getConfigDirectory());
        ASSERT_TRUE(TestSupport::writeFile(Options::getConfigDirectory() + "/Party.cfg", text));
        PartyCommon::unloadForTests();
    }
    // The skin's hand-history folder below the client's home folder, created.
    wxString handFolder(const wxString& skinFolder)
    {
        // For "Library/PartyTwo" this is <client>/Home/Library/PartyTwo/HandHistory, the place
        // where detection looks for that skin. The path is returned even if makeDir failed, but
        // the test is then already marked as failed.
        const wxString path = m_client.path() + "/Home/" + skinFolder + "/HandHistory";
        makeDir(path);
        return path;
    }
    // An empty directory is enough: a macOS application is itself a directory, and the installed
    // check asks for its presence, not its contents.
    void install(const wxString& application) { makeDir(m_client.path() + "/Applications/" + application); }

    // Looked up by number on each call. The other tests use the result without checking it;
    // RegisteredOnceWithItsIdentityAndAnswers is the one that asserts it isn't null.
    static SiteInterface* party() { return SiteInterfaceManager::sm_inst.getInterfaceFromID(PartyInterface::SITE_ID); }

    // GoogleTest builds a new fixture object per test, so each test gets an empty client folder
    // with no application and no hand folder until it calls install() or handFolder().
    TestSupport::TempDir m_client;
    // Held by pointer so that it can be created in SetUp() after the sites are registered, and let
    // go in TearDown() while m_client still exists.
    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
};

// ---- The kit ---------------------------------------------------------------------------

TEST(SiteKitFolderList, StoredTextsReadAsTheRulesSay)
{
    TestSupport::LoggedUserFolder user;
    // The detector counts its own calls, so a row can show that detection was skipped and not
    // merely that its result was unused.
    int detections = 0;
    auto detect = [&detections] {
        ++detections;
        return list({"/found/a", "/found/b"});
    };
    // "stored" is put into the option before the read and "storedAfter" is what must be there
    // afterwards, which shows whether read() wrote anything back.
    struct Row
    {
        const char* stored;
        SiteFolderList::Rules rules;
        std::vector<std::string> folders;
        int detections;
        const char* storedAfter;
    };
    // An empty text means never set and starts detection. "-" and "-;" mean a list emptied on
    // purpose: no folders and no detection, unless dashDetects is on. storeDetected writes the
    // result back with ";" after each folder. Empty pieces are skipped, so "/x;;/y;" gives /x and
    // /y, and a last folder needs no ";" after it.
    const Row rows[] = {
        {"", {}, {"/found/a", "/found/b"}, 1, ""},
        {"-", {}, {}, 0, "-"},
        {"-;", {}, {}, 0, "-;"},
        {"-", {.dashDetects = true}, {"/found/a", "/found/b"}, 1, "-"},
        {"", {.storeDetected = true}, {"/found/a", "/found/b"}, 1, "/found/a;/found/b;"},
        {"/x;;/y;", {}, {"/x", "/y"}, 0, "/x;;/y;"},
        {"/only", {}, {"/only"}, 0, "/only"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string("stored '") + row.stored + "'");
        // The lambda holds this counter by reference and is shared by the rows, so without the
        // reset the counts would add up from row to row.
        detections = 0;
        Options::setString("Site.Kit", "Folders", row.stored);
        const SiteFolderList folders("Site.Kit", "Folders", detect, row.rules);
        EXPECT_EQ(strings(folders.read()), row.folders);
        EXPECT_EQ(detections, row.detections);
        EXPECT_EQ(utf8(Options::getString("Site.Kit", "Folders", "")), row.storedAfter);
    }
    // Storing an empty list has to write "-" and not "", because "" would read as never set and
    // bring the detected folders back. reset() writes "" for exactly that effect.
    const SiteFolderList folders("Site.Kit", "Folders", detect, {});
    folders.store(Array<wxString>());
    EXPECT_EQ(utf8(Options::getString("Site.Kit", "Folders", "")), "-");
    folders.store(list({"/a", "/b"}));
    EXPECT_EQ(utf8(Options::getString("Site.Kit", "Folders", "")), "/a;/b;");
    folders.reset();
    EXPECT_EQ(utf8(Options::getString("Site.Kit", "Folders", "")), "");
}

// The fallback decides between stored and built-in points when the number of stored points isn't
// the number of seats.
TEST(SiteKitSeatPoints, FallbackRulesAndPreferredSeats)
{
    TestSupport::LoggedUserFolder user;
    // Only three seats have built-in points. The rows for four seats therefore show what happens
    // when there is nothing to fall back on.
    auto builtIn = [](int seats) { return seats == 3 ? wxString("1,1|2,2|3,3") : wxString(); };
    struct Row
    {
        SiteSeatPoints::Fallback fallback;
        int seats;
        const char* stored;
        std::vector<wxPoint> points;
    };
    using F = SiteSeatPoints::Fallback;
    // builtInOnWrongCount drops two stored points for three seats, but keeps them for four, where
    // no built-in set exists. storedWhateverLength falls back only when nothing is stored.
    // exactSeatCount also prefers the built-in set on a wrong count, and without one fills up with
    // (0, 0): two points for four seats become four. In the last row the count is right, so the
    // stored text is used: "1,2,3" has a piece too many and gives (0, 0), and "x,4" reads its x as
    // 0.
    const Row rows[] = {
        {F::builtInOnWrongCount, 3, "", {{1, 1}, {2, 2}, {3, 3}}},
        {F::builtInOnWrongCount, 3, "9,9|8,8", {{1, 1}, {2, 2}, {3, 3}}},
        {F::builtInOnWrongCount, 3, "9,9|8,8|7,7", {{9, 9}, {8, 8}, {7, 7}}},
        {F::builtInOnWrongCount, 4, "9,9|8,8", {{9, 9}, {8, 8}}},
        {F::storedWhateverLength, 3, "9,9|8,8", {{9, 9}, {8, 8}}},
        {F::storedWhateverLength, 3, "", {{1, 1}, {2, 2}, {3, 3}}},
        {F::exactSeatCount, 4, "9,9|8,8", {{9, 9}, {8, 8}, {0, 0}, {0, 0}}},
        {F::exactSeatCount, 3, "9,9|8,8", {{1, 1}, {2, 2}, {3, 3}}},
        {F::builtInOnWrongCount, 3, "1,2,3|x,4|5,6", {{0, 0}, {0, 4}, {5, 6}}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string("stored '") + row.stored + "' for " + std::to_string(row.seats));
        // The seat count is part of the key, as in "CenterPoints.3", so the rows for three seats
        // and those for four don't overwrite each other's text.
        Options::setString("Site.Kit", wxString::Format("CenterPoints.%d", row.seats), row.stored);
        const SiteSeatPoints seats("Site.Kit", builtIn, row.fallback);
        const Array<wxPoint> points = seats.centerPoints(row.seats);
        EXPECT_EQ(std::vector<wxPoint>(points.begin(), points.end()), row.points);
    }
    // One argument reads the preferred seat, two arguments store it under "Preferred.<seats>". The
    // object can be const because the value lives in the options. 0 stands for no preference and
    // is stored as an empty text; a text that isn't a number, such as "four", also reads as 0.
    const SiteSeatPoints seats("Site.Kit", builtIn, F::builtInOnWrongCount);
    EXPECT_EQ(seats.preferredSeat(9), 0);
    seats.preferredSeat(9, 4);
    EXPECT_EQ(seats.preferredSeat(9), 4);
    seats.preferredSeat(9, 0);
    EXPECT_EQ(utf8(Options::getString("Site.Kit", "Preferred.9", "")), "");
    EXPECT_EQ(seats.preferredSeat(9), 0);
    Options::setString("Site.Kit", "Preferred.9", "four");
    EXPECT_EQ(seats.preferredSeat(9), 0);
}

TEST(SiteKitClientRoots, ApplicationsAndHomeFollowTheClientFolder)
{
    TestSupport::LoggedUserFolder user;
    TestSupport::TempDir client;
    // Made before the option is set and used through both settings below, so it has to look up the
    // client folder on each call and not keep the one it started with.
    const SiteClientRoots roots("Site.Kit");
    Options::setString("Site.Kit", "ClientFolder", wxString());
    EXPECT_EQ(roots.applicationsFolder(), "") << "no client folder: nothing is installed";
    EXPECT_FALSE(roots.hasApplication("Any.app"));
    // The two roots differ without a client folder: applications have no fallback, while the home
    // folder falls back to the real one of the user running the test.
    EXPECT_EQ(roots.homeFolder(), wxGetHomeDir()) << "and the home folder is the user's";
    Options::setString("Site.Kit", "ClientFolder", client.path());
    EXPECT_EQ(roots.application("Any.app"), client.path() + "/Applications/Any.app");
    EXPECT_EQ(roots.home("Library/X"), client.path() + "/Home/Library/X");
    // application() has just returned a path for the same name, so a path being returned says
    // nothing about presence; hasApplication() checks the disk.
    EXPECT_FALSE(roots.hasApplication("Any.app"));
    ASSERT_TRUE(wxFileName::Mkdir(client.path() + "/Applications/Any.app", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    EXPECT_TRUE(roots.hasApplication("Any.app"));
    // An empty name would lead to the Applications folder itself, which exists by now because
    // Mkdir created it as a parent of Any.app. It has to be refused as a special case.
    EXPECT_FALSE(roots.hasApplication("")) << "the applications folder itself is no application";
}

TEST(SiteKitTitleMatch, TitlesBeginWithTheSearchAndASeparator)
{
    struct Row
    {
        const char* title;
        const char* search;
        bool match;
    };
    // After the search text the title must end or go on with " - " or " (". A plain prefix test
    // would take "Table 12" for "Table 1". Half a separator isn't enough, as " -x", a lone
    // trailing space and " -" show. The comparison starts at the first character and heeds case.
    const Row rows[] = {
        {"Table 1", "Table 1", true},
        {"Table 1 - $1/$2 NL", "Table 1", true},
        {"Table 1 (6 max)", "Table 1", true},
        {"Table 12 - $1/$2", "Table 1", false},
        {"Table 1 -x", "Table 1", false},
        {"Table 1 ", "Table 1", false},
        {"Table 1 -", "Table 1", false},
        {"My Table 1 - $1", "Table 1", false},
        {"table 1 - $1", "Table 1", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TitleMatchLocator::matches(row.title, row.search), row.match) << row.title << " / " << row.search;
    // Tabs and line ends are removed whatever the second argument says; the characters listed
    // there are removed as well. With an empty list the dot in "A.B" stays.
    EXPECT_EQ(TitleMatchLocator::clean("A\tB\r\nC.D:E/F", ".:/"), "ABCDEF");
    EXPECT_EQ(TitleMatchLocator::clean("A.B\t", wxString()), "A.B");
    // The first occurrence keeps its place, so a list of searches stays in the order in which it
    // was built.
    EXPECT_EQ(strings(TitleMatchLocator::unique(list({"b", "a", "b", "c", "a"}))),
              (std::vector<std::string>{"b", "a", "c"}));
}

// Checks the test kit's own recorder, through the same TableManager::processHand() call that real
// hands take.
TEST(SiteKitTableReceiver, RecordsWhatTheControllerIsHandedAndGivesTheFormerBack)
{
    // Names the hand after its player count and fills seats 1 to that number, so a recorded "T6"
    // tells which call it came from.
    auto hand = [](int players) {
        HandHistoryDatabase::hand_info h;
        h.table_name = wxString::Format("T%d", players);
        for (int i = 0; i < players; ++i)
        {
            HandHistoryDatabase::player_info player;
            player.seat = i + 1;
            h.players.add(player);
        }
        return h;
    };
    {
        // The inner recorder takes over for as long as its block lasts and its destruction puts
        // the outer one back. The outer one must end with a single hand, T2, which also shows that
        // T6 wasn't passed on to it.
        TestSupport::RecordingTableReceiver outer;
        {
            TestSupport::RecordingTableReceiver inner;
            TableManager::processHand(hand(6));
            TableManager::processHand(hand(11));
            ASSERT_EQ(inner.hands().size(), 1u) << "more than 10 players are refused";
            EXPECT_EQ(inner.hands()[0].table_name, "T6");
        }
        TableManager::processHand(hand(2));
        ASSERT_EQ(outer.hands().size(), 1u) << "the former receiver is back";
        EXPECT_EQ(outer.hands()[0].table_name, "T2");
    }
}

// ---- The interface -----------------------------------------------------------------------

TEST_F(PartySite, RegisteredOnceWithItsIdentityAndAnswers)
{
    // Counted by walking the whole list: a lookup by number gives back one interface and couldn't
    // reveal a second with the same number.
    int count = 0;
    SiteInterfaceManager& sites = SiteInterfaceManager::sm_inst;
    for (int i = 0; i < sites.getInterfaceCount(false); ++i)
        if (sites.getInterface(i)->getSiteID() == PartyInterface::SITE_ID)
            ++count;
    EXPECT_EQ(count, 1);
    SiteInterface* site = party();
    ASSERT_NE(site, nullptr);
    EXPECT_NE(dynamic_cast<PartyInterface*>(site), nullptr);
    EXPECT_EQ(site->getSiteAbbr(), "PTY");
    EXPECT_EQ(site->getSiteName(), "PartyGaming");
    EXPECT_EQ(site->getSiteDisplayName(), "partypoker");
    EXPECT_TRUE(site->allowAutoTreatAs(false));
    EXPECT_FALSE(site->allowAutoTreatAs(true));
    // Compared in full, with the carriage returns and the blank line at the end, since the
    // separator becomes part of exported text.
    EXPECT_EQ(site->getExportHandSeparator(), "Game #<do not remove this line!> starts.\r\n\r\n");
    EXPECT_EQ(site->getExportEncoding(), 1);
    EXPECT_TRUE(site->canOpenTable(0));
    EXPECT_FALSE(site->isLobbyOpen());
    EXPECT_EQ(site->getSiteLaunchEXEName("x"), "");
    // Both parsers are kept alive together. If the first were released before the second was made,
    // the second could get the same address and the comparison of pointers would mean nothing.
    SmartPointer<HandHistory> first = site->getHandHistory();
    SmartPointer<HandHistory> second = site->getHandHistory();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get()) << "a new parser on every call";
    EXPECT_NE(dynamic_cast<PartyHandHistory*>(first.get()), nullptr);
    EXPECT_TRUE(site->getHandHistoryFeeder());
    // Empty until a hero is stored, and then the new name at once: the interface reads the option
    // when asked and keeps no copy from registration.
    EXPECT_EQ(site->getActiveHero(), "");
    PartyOptions::heroName("Hero Name");
    EXPECT_EQ(site->getActiveHero(), "Hero Name");
}

TEST_F(PartySite, FolderPageMessageFollowsInstallAndSaving)
{
    struct Row
    {
        bool installed;
        bool folder;
        const char* message;
    };
    // The installed check comes first: in the first row a hand folder exists, yet the message is
    // about the missing skin. The application belongs to Party Two and the folder to Party Main,
    // so the third row also shows that the two needn't come from the same skin.
    const Row rows[] = {
        {false, true, "No partypoker skins appear to be installed."},
        {true, false,
         "Velvane was unable to detect a partypoker skin hand history directory.  Please make sure that partypoker is "
         "configured to save hand histories to your local computer and then browse to and select the hand history "
         "directory where partypoker is saving your hands."},
        {true, true, ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.message);
        // Hides nothing of the fixture but replaces its client folder for this row, so an
        // application or folder made by an earlier row can't count.
        TestSupport::TempDir client;
        Options::setString(PartyOptions::GROUP, "ClientFolder", client.path());
        if (row.installed)
            makeDir(client.path() + "/Applications/PartyTwo.app");
        if (row.folder)
            makeDir(client.path() + "/Home/Library/PartyMain/HandHistory");
        // The previous row ended by storing "/watched/one". Without the reset that list would be
        // returned in place of detection, and the second row would find one folder where it
        // expects none.
        PartyOptions::handHistoryDirectoriesReset();
        // Declared before the pages and alive until the end of the row, so it is still there when
        // the item's signal is emitted below.
        SlotContainer slots;
        const Array<SmartPointer<vnSiteConfigContainer>> pages = party()->getConfigContainers(slots);
        ASSERT_EQ(pages.getCount(), 2);
        ASSERT_EQ(pages[0]->items.getCount(), 1);
        auto* folders = dynamic_cast<vnSiteConfigDirectories*>(pages[0]->items[0].get());
        ASSERT_NE(folders, nullptr);
        EXPECT_EQ(utf8(folders->message), row.message);
        // The folder is listed in the first row too, although no skin is installed: the message
        // and the list are decided separately.
        EXPECT_EQ(folders->directories.getCount(), row.folder ? 1 : 0);
        ASSERT_EQ(pages[1]->items.getCount(), 1);
        EXPECT_NE(dynamic_cast<vnSiteConfigPreferredSeat*>(pages[1]->items[0].get()), nullptr);
        // The item's change goes to the stored list.
        folders->sigChanged.emit(list({"/watched/one"}));
        // Read back through the options and not from the item, so this proves that the page's
        // signal is connected to the setting.
        EXPECT_EQ(strings(PartyOptions::handHistoryDirectories()), (std::vector<std::string>{"/watched/one"}));
    }
}

TEST_F(PartySite, PreferredSeatItemOffersSevenPicturesWithMarkerCorners)
{
    // Nine seats come second in the item's list of table sizes, so the 3 has to turn up at index 1
    // of its seats below.
    PartyOptions::preferredSeat(9, 3);
    SlotContainer slots;
    // The caller owns the returned item, hence the unique_ptr.
    std::unique_ptr<vnSiteConfigPreferredSeat> item(party()->getConfigPreferredSeat(slots));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(std::vector<int>(item->tableSizes.begin(), item->tableSizes.end()), (std::vector<int>{10, 9, 8, 7, 6, 3, 2}));
    EXPECT_EQ(std::vector<int>(item->seats.begin(), item->seats.end()), (std::vector<int>{0, 3, 0, 0, 0, 0, 0}));
    EXPECT_EQ(item->seatSize, wxSize(70, 40));
    EXPECT_EQ(item->text, "");
    ASSERT_EQ(item->images.getCount(), 7);
    ASSERT_EQ(item->seatPoints.getCount(), 7);
    // Table sizes, seats, pictures and seat points are parallel lists: one index means the same
    // table size in each of them.
    for (int i = 0; i < 7; ++i)
    {
        const int size = item->tableSizes[i];
        EXPECT_EQ(item->images[i], wxString::Format("Sites/party/PrefSeatCfg-party-%dm.png", size));
        EXPECT_EQ(item->seatPoints[i].getCount(), size);
    }
    // Seat 1 of ten seats is centred at (321, 28): its marker's corner is 35 left, 20 up.
    EXPECT_EQ(item->seatPoints[0][0], wxPoint(286, 8));
    // Half of the 70 by 40 marker is taken off the centre: 254 - 35 = 219 and 255 - 20 = 235.
    // These are points on the settings picture, not on the table; PartyOptions::centerPoints(2)
    // puts the second seat at (413, 415).
    EXPECT_EQ(item->seatPoints[6][1], wxPoint(219, 235)) << "seat 2 of two at (254, 255)";
    // The first argument is an index into the table sizes 10, 9, 8, 7, 6, 3, 2 and not a seat
    // count, so 4 means six seats. The valid indexes are 0 to 6; with 7 the call must leave the
    // last entry, two seats, as it was.
    item->setSeat(4, 4); // six seats
    EXPECT_EQ(PartyOptions::preferredSeat(6), 4);
    item->setSeat(7, 2);
    EXPECT_EQ(PartyOptions::preferredSeat(2), 0) << "past the last table size nothing is stored";
}

// ---- The options -------------------------------------------------------------------------

TEST_F(PartySite, FoldersDetectedFromTheSkinsWhileNeverSet)
{
    EXPECT_EQ(PartyOptions::handHistoryDirectories().getCount(), 0);
    EXPECT_FALSE(PartyOptions::isSavingHands());
    // The second skin's folder is made before the first one's, so that the order checked further
    // down can only come from the content file and not from the order of creation.
    const wxString second = handFolder("Library/PartyTwo");
    EXPECT_EQ(strings(PartyOptions::handHistoryDirectories()), (std::vector<std::string>{utf8(second)}))
        << "only the second skin has its folder";
    EXPECT_EQ(utf8(Options::getString(PartyOptions::GROUP, "HandHistoryDirectories", "")), "")
        << "detection stores nothing";
    const wxString first = handFolder("Library/PartyMain");
    EXPECT_EQ(strings(PartyOptions::handHistoryDirectories()), (std::vector<std::string>{utf8(first), utf8(second)}))
        << "in skin order, detected again on every read";
    EXPECT_TRUE(PartyOptions::isSavingHands());

    // Both hand folders still exist on disk here, so an empty result shows that the mark for an
    // emptied list really keeps detection from running.
    for (const char* emptied : {"-", "-;"})
    {
        Options::setString(PartyOptions::GROUP, "HandHistoryDirectories", emptied);
        EXPECT_EQ(PartyOptions::handHistoryDirectories().getCount(), 0) << emptied;
        EXPECT_FALSE(PartyOptions::isSavingHands()) << emptied;
    }
    PartyOptions::handHistoryDirectories(Array<wxString>());
    EXPECT_EQ(utf8(Options::getString(PartyOptions::GROUP, "HandHistoryDirectories", "")), "-");
    // Neither folder exists. A stored list is the user's choice and isn't filtered on reading; the
    // importer deals with missing folders when it loads.
    PartyOptions::handHistoryDirectories(list({"/gone/a", "/gone/b"}));
    EXPECT_EQ(utf8(Options::getString(PartyOptions::GROUP, "HandHistoryDirectories", "")), "/gone/a;/gone/b;");
    EXPECT_EQ(strings(PartyOptions::handHistoryDirectories()), (std::vector<std::string>{"/gone/a", "/gone/b"}))
        << "stored folders are returned whether or not they exist";
    // Back to never set: the two folders made above are still on disk and are found again.
    PartyOptions::handHistoryDirectoriesReset();
    EXPECT_EQ(PartyOptions::handHistoryDirectories().getCount(), 2) << "detected again after the reset";
}

TEST_F(PartySite, InstalledSkinsAndTheirApplications)
{
    // Filled side by side: the name and the path at the same index belong to one skin.
    Array<wxString> names;
    Array<wxString> paths;
    EXPECT_FALSE(PartyOptions::isInstalled());
    PartyOptions::getExecutables(names, paths);
    EXPECT_EQ(names.getCount(), 0);
    install("PartyTwo.app");
    EXPECT_TRUE(PartyOptions::isInstalled());
    // The arrays are still empty from the call above. Only Party Two may appear, because Party
    // Main is listed in the content file but its application isn't in the Applications folder.
    party()->getDefaultLaunch(names, paths);
    EXPECT_EQ(strings(names), (std::vector<std::string>{"Party Two"}));
    EXPECT_EQ(strings(paths), (std::vector<std::string>{utf8(m_client.path() + "/Applications/PartyTwo.app")}));
    // The application is still on disk; clearing the option alone makes it count as not installed,
    // as there is no other place to look in.
    Options::setString(PartyOptions::GROUP, "ClientFolder", wxString());
    EXPECT_FALSE(PartyOptions::isInstalled()) << "no client folder: no application is installed";
}

TEST_F(PartySite, CentrePointsAndPreferredSeats)
{
    // Copies the program's Array into a std::vector, which GoogleTest can compare and print point
    // by point.
    auto points = [](int seats) {
        const Array<wxPoint> p = PartyOptions::centerPoints(seats);
        return std::vector<wxPoint>(p.begin(), p.end());
    };
    EXPECT_EQ(points(2), (std::vector<wxPoint>{{395, 75}, {413, 415}}));
    EXPECT_EQ(points(10).size(), 10u);
    EXPECT_EQ(points(10)[9], wxPoint(268, 76));
    // Party follows the kit's builtInOnWrongCount rule: five points for six seats are dropped in
    // favour of the built-in set.
    Options::setString(PartyOptions::GROUP, "CenterPoints.6", "1,1|2,2|3,3|4,4|5,5");
    EXPECT_EQ(points(6).size(), 6u) << "five points for six seats: the built-in six";
    EXPECT_EQ(points(6)[0], wxPoint(409, 73));
    // The same five points are kept for eleven seats, although the count is wrong there too,
    // because nothing built in could replace them.
    Options::setString(PartyOptions::GROUP, "CenterPoints.11", "1,1|2,2|3,3|4,4|5,5");
    EXPECT_EQ(points(11), (std::vector<wxPoint>{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}})) << "no built-in eleven";
    // Two pieces for two seats is the right count, so the stored text wins over the built-in
    // points even though its first piece can't be read and becomes (0, 0).
    Options::setString(PartyOptions::GROUP, "CenterPoints.2", "10,20,30|40,50");
    EXPECT_EQ(points(2), (std::vector<wxPoint>{{0, 0}, {40, 50}})) << "a third comma piece";
    // Neither stored nor built in: the result is empty, so a caller can't count on one point per
    // seat.
    EXPECT_EQ(points(12).size(), 0u);

    EXPECT_EQ(PartyOptions::preferredSeat(9), 0);
    PartyOptions::preferredSeat(9, 5);
    EXPECT_EQ(PartyOptions::preferredSeat(9), 5);
    PartyOptions::preferredSeat(9, 0);
    EXPECT_EQ(PartyOptions::preferredSeat(9), 0);
    EXPECT_EQ(utf8(Options::getString(PartyOptions::GROUP, "Preferred.9", "")), "");
    EXPECT_EQ(PartyOptions::questionMarkCurrencySymbol(), CurrencyManager::sm_eur);
}

// ---- The automatic importer --------------------------------------------------------------

class PartyImporter : public PartySite
{
protected:
    // The base comes first, as the site has to be registered and its settings in place before an
    // importer is asked for. The directory monitor is initialised before any test calls load().
    void SetUp() override
    {
        PartySite::SetUp();
        DirectoryMonitor::inst()->init();
        // services() hands out shared state by reference. A copy is kept to put back later, and
        // only the status function is replaced, so the other services work as before.
        m_saved = AutoImporter::services();
        // The lambda captures this fixture object, so it must not stay in the shared services once
        // the test is over; TearDown() takes it out.
        AutoImporter::services().status = [this](const AutoImporter::StatusEvent& event) {
            m_lines.push_back(utf8(event.message));
        };
    }
    void TearDown() override
    {
        // Restored before the base tears down, so nothing reported from then on is written into
        // this fixture's m_lines.
        AutoImporter::services() = m_saved;
        PartySite::TearDown();
    }
    // A null-checked cast to WatchedFolderImporter is needed where a test wants to look at the
    // watches; the site itself hands out the general type.
    static SmartPointer<AutoImporter> importer() { return party()->getAutoImporter(); }
    // Cuts off the base folder and the separator after it, so "<base>/sub/Table 2.hhf" becomes
    // "sub/Table 2.hhf". The names are sorted because the order in which a file system lists its
    // entries isn't fixed.
    static std::vector<std::string> names(const Array<SmartPointer<HandHistoryFeeder>>& feeders, const wxString& base)
    {
        std::vector<std::string> out;
        for (const auto& f : feeders)
            out.push_back(utf8(f->getFileName().Mid(base.Length() + 1)));
        std::sort(out.begin(), out.end());
        return out;
    }

    // The folder that is watched, apart from the client folder; the tests name it in the options,
    // so skin detection plays no part here.
    TestSupport::TempDir m_folder;
    AutoImporter::Services m_saved;
    std::vector<std::string> m_lines;
};

TEST_F(PartyImporter, LoadWatchesTheFoldersThatCanBeWatched)
{
    TestSupport::TempDir other;
    // A path inside a real temporary folder that is never created, so it is sure to be missing.
    const wxString missing = other.file("gone");
    struct Row
    {
        const char* what;
        std::vector<wxString> folders;
        bool loaded;
        std::string error;
        int watches;
    };
    // One folder that can be watched is enough for load() to succeed. In "one of two" it returns
    // true and still fills the error text with the folder it had to leave out, so success is told
    // by the return value and not by an empty text. With nothing configured the message differs
    // from the one for folders that can't be watched.
    const Row rows[] = {
        {"none configured", {}, false, "partypoker auto-importer needs to be configured.", 0},
        {"one of two", {missing, m_folder.path()}, true, "Unable to monitor Party directory: " + utf8(missing), 1},
        {"none watchable", {missing}, false, "partypoker: No Directories to Monitor", 0},
        {"one", {m_folder.path()}, true, "", 1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        m_lines.clear();
        PartyOptions::handHistoryDirectories(list(row.folders));
        SmartPointer<AutoImporter> party = importer();
        auto* watched = dynamic_cast<WatchedFolderImporter*>(party.get());
        ASSERT_NE(watched, nullptr);
        wxString error;
        EXPECT_EQ(party->load(error), row.loaded);
        EXPECT_EQ(utf8(error), row.error);
        EXPECT_EQ(watched->watches().getCount(), row.watches);
        // The starting line is reported even when the load then fails for want of folders, so it
        // comes before that check.
        if (row.folders.empty())
        {
            EXPECT_EQ(m_lines, (std::vector<std::string>{"partypoker: Starting auto-import."}));
        }
        // Cleared so that the comparison below sees only what stop() reports. The three lines are
        // the same for each row, whether load() succeeded or not.
        m_lines.clear();
        party->stop();
        EXPECT_EQ(m_lines, (std::vector<std::string>{"partypoker: Stopping auto-import.",
                                                     "partypoker: Stopping auto-import.",
                                                     "partypoker: Auto-import Stopped."}));
        EXPECT_EQ(watched->watches().getCount(), 0);
    }
}

TEST_F(PartyImporter, FirstRoundOffersHandFilesButNotTheClientsOwnOrHiddenFiles)
{
    // A subfolder shows that files below the watched folder are offered too, and that the name
    // rules apply there as well.
    ASSERT_TRUE(wxFileName::Mkdir(m_folder.file("sub"), wxS_DIR_DEFAULT));
    // Of these eleven names two are hand files. "NOTES.TXT" and "PP_x.TXT" show that the refused
    // names are matched without regard to case, and "sub/.hidden" that a leading dot is looked for
    // in the file's own name and not in the whole path.
    for (const char* name : {"Table 1.txt", "sub/Table 2.hhf", "Notes.txt", "NOTES.TXT", "pp_lobby.txt",
                             "PP_x.TXT", ".hidden.txt", "sub/.hidden", "lang_en.txt", "version.txt", "WatchList.txt"})
        ASSERT_TRUE(TestSupport::writeFile(m_folder.file(name), "x\n")) << name;
    PartyOptions::handHistoryDirectories(list({m_folder.path()}));
    SmartPointer<AutoImporter> party = importer();
    wxString error;
    ASSERT_TRUE(party->load(error)) << utf8(error);
    Array<SmartPointer<HandHistoryFeeder>> feeders;
    party->getNewFeeders(feeders);
    EXPECT_EQ(names(feeders, m_folder.path()), (std::vector<std::string>{"Table 1.txt", "sub/Table 2.hhf"}));
    // The count is taken after filtering: 2, not the 11 files in the folder.
    EXPECT_NE(std::find(m_lines.begin(), m_lines.end(), "partypoker: Found 2 files to monitor."), m_lines.end());
    EXPECT_NE(std::find(m_lines.begin(), m_lines.end(),
                        "partypoker: Loading hand history file: " + utf8(m_folder.file("Table 1.txt"))),
              m_lines.end());
    // The list holds feeders of the general type, so the cast picks out the text ones and passes
    // over others.
    for (const auto& feeder : feeders)
        if (auto* text = dynamic_cast<HandHistoryFeederText*>(feeder.get()))
            text->moveProcessed(false);
    // Lets go of the first round's feeders, so none of them is held when the next round begins.
    feeders = Array<SmartPointer<HandHistoryFeeder>>();

    // Later rounds: only new files, still filtered.
    ASSERT_TRUE(TestSupport::writeFile(m_folder.file("Table 3.txt"), "x\n"));
    // Refused in the first round in other spellings; written again here because later rounds learn
    // of files in another way and have to apply the same rules.
    ASSERT_TRUE(TestSupport::writeFile(m_folder.file("Notes.TXT"), "x\n"));
    Array<SmartPointer<HandHistoryFeeder>> later;
    // News of a file reaches the importer some time after the write, so it is asked repeatedly
    // until something arrives or the wait runs out. A single call could come too early.
    ASSERT_TRUE(TestSupport::eventually([&] {
        party->getNewFeeders(later);
        return later.getCount() > 0;
    }));
    EXPECT_EQ(names(later, m_folder.path()), (std::vector<std::string>{"Table 3.txt"}));
    for (const auto& feeder : later)
        if (auto* text = dynamic_cast<HandHistoryFeederText*>(feeder.get()))
            text->moveProcessed(false);
    later = Array<SmartPointer<HandHistoryFeeder>>();
    party->stop();
}

TEST_F(PartyImporter, FileNamesLeaveNoWatchBehind)
{
    ASSERT_TRUE(TestSupport::writeFile(m_folder.file("a.txt"), "x\n"));
    ASSERT_TRUE(TestSupport::writeFile(m_folder.file("pp_b.txt"), "x\n"));
    PartyOptions::handHistoryDirectories(list({m_folder.path()}));
    SmartPointer<AutoImporter> party = importer();
    wxString error;
    // Called without load(): listing the files is a task of its own that returns full paths,
    // filtered by the same rules, so pp_b.txt is missing.
    const Array<wxString> files = party->getFileNames(error);
    EXPECT_EQ(strings(files), (std::vector<std::string>{utf8(m_folder.file("a.txt"))}));
    EXPECT_EQ(dynamic_cast<WatchedFolderImporter*>(party.get())->watches().getCount(), 0);
    // The temporary smart pointer lasts until the end of the full expression, so the cast looks at
    // a parser that still exists.
    EXPECT_NE(dynamic_cast<PartyHandHistory*>(party->getHandHistory().get()), nullptr);
}

// ---- The table locator ---------------------------------------------------------------------

HandHistoryDatabase::hand_info tableHand(const char* table, const char* limit, const char* tourney = "",
                                         int seats = 0)
{
    HandHistoryDatabase::hand_info hand;
    // Table names may hold characters outside ASCII, so the bytes are read as UTF-8 whatever the
    // locale.
    hand.table_name = wxString::FromUTF8(table);
    hand.limit = limit;
    hand.tourney_number = tourney;
    // An empty tournament number makes a cash hand, and that is the default. A test turns the hand
    // into a tournament by giving a number.
    hand.table_type = *tourney ? "Tournament" : "Cash";
    hand.game = "Holdem";
    // 0 means that the hand doesn't tell its seat count; the locator then infers one from the
    // limit, the table name and the seats taken.
    hand.max_seats = seats;
    return hand;
}

TEST(PartyTableSearches, SearchListsOfCashAndTournamentTables)
{
    struct Row
    {
        const char* what;
        HandHistoryDatabase::hand_info hand;
        std::vector<std::string> searches;
    };
    // A cash hand gets the "(Play Money)" form only with this currency: Berlin has it, Aludra
    // doesn't. The tournament rows expect that form without it.
    HandHistoryDatabase::hand_info play = tableHand("Berlin", "NL");
    play.currency = "PLY";
    // The buy-in text adds the last form, where "$5.00+$0.50" becomes the prefix "$5 - ". The
    // other tournament rows have no buy-in text and no such form.
    HandHistoryDatabase::hand_info tourney = tableHand("$5 Turbo (123456) Table #2", "NL", "123456");
    tourney.tourney_buyin_text = "$5.00+$0.50";
    // The lists are compared in order. A form equal to an earlier one isn't repeated, so "Aludra"
    // gives one search and "Brisbane #3" two. The Speed names lose their "#" without keeping the
    // original. For tournaments, "1.000 Guaranteed: 1/2" is reduced to "1000 Guaranteed 12" to fit
    // titles cleaned the same way. "MAJOR Sunday" adds "Sunday", while "Major" alone leaves
    // nothing to add.
    const Row rows[] = {
        {"a name without #", tableHand("Aludra", "NL"), {"Aludra"}},
        {"the #-free copy", tableHand("Brisbane #3", "NL"), {"Brisbane #3", "Brisbane 3"}},
        {"play money after the plain forms", play, {"Berlin", "(Play Money) Berlin"}},
        {"speed rebuy", tableHand("Speed #Rebuy 7", "NL"), {"Speed Rebuy 7"}},
        {"speed (", tableHand("Speed #(1) x", "NL"), {"Speed (1) x"}},
        {"tournament forms",
         tourney,
         {"$5 Turbo (123456) Table #2", "$5 Turbo (123456) Table 2", "$5 Turbo (123456) - Table #2",
          "$5 Turbo (123456)", "(123456) Table #2", "$5 Turbo (123456) Bord #2", "$5 Turbo (123456) Tavolo n 2",
          "$5 Turbo (123456) Τραπέζι 2", "$5 Turbo (123456) Tisch #2", "$5 Turbo (123456) Table n°2",
          "(Play Money) $5 Turbo (123456) Table #2", "$5 - $5 Turbo (123456) Table #2"}},
        {"dots, colons and slashes dropped",
         tableHand("1.000 Guaranteed: 1/2", "NL", "9"),
         {"1000 Guaranteed 12", "(Play Money) 1000 Guaranteed 12"}},
        {"Ingen AB", tableHand("No DP Table 4", "NL", "9"),
         {"No DP Table 4", "Ingen AB Bord 4", "(Play Money) No DP Table 4"}},
        {"three-handed", tableHand("Sit & Go 3-Handed (77)", "NL", "9"),
         {"Sit & Go 3-Handed (77)", " - Sit & Go Jackpot", "(77)", "(Play Money) Sit & Go 3-Handed (77)"}},
        {"major", tableHand("MAJOR Sunday", "NL", "9"), {"MAJOR Sunday", "Sunday", "(Play Money) MAJOR Sunday"}},
        {"major alone", tableHand("Major", "NL", "9"), {"Major", "(Play Money) Major"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // The localised " Table " forms apply only where the word is present; "No DP Table 4"
        // has " Table " but no " Table #".
        EXPECT_EQ(strings(PartyTableLocate::buildTableSearches(row.hand)), row.searches);
    }
}

TEST(PartyTableSeats, SeatCountOfAHandWithoutOne)
{
    // Takes the hand by value and returns the changed copy, so a row can be written as one
    // expression.
    auto withSeats = [](HandHistoryDatabase::hand_info hand, std::vector<int> seats) {
        for (int seat : seats)
        {
            HandHistoryDatabase::player_info player;
            player.seat = seat;
            hand.players.add(player);
        }
        return hand;
    };
    struct Row
    {
        const char* what;
        HandHistoryDatabase::hand_info hand;
        int seats;
    };
    // Without a stated maximum, no-limit cash counts as 9 seats, and Beginners tables, fixed limit
    // and tournaments as 10. A stated maximum holds only if no player sits above it: with seat 7
    // taken, "6 max" is passed over, leaving "9 max" if present and otherwise 10. Of "6 max 4 max"
    // the smaller wins when seat 3 is the highest taken, although it stands later in the text.
    const Row rows[] = {
        {"no-limit cash", tableHand("T", "$1/$2 NL"), 9},
        {"no-limit beginners", tableHand("Beginners T", "$1/$2 NL"), 10},
        {"fixed limit cash", tableHand("T", "$1/$2 FL"), 10},
        {"tournament", tableHand("T", "NL", "5"), 10},
        {"6 max, seat 7, with 9 max", withSeats(tableHand("T", "FL 6 max 9 max"), {1, 7}), 9},
        {"6 max, seat 7", withSeats(tableHand("T", "FL 6 max"), {1, 7}), 10},
        {"6 max, seat 6", withSeats(tableHand("T", "FL 6 max"), {6}), 6},
        {"4 max first", withSeats(tableHand("T", "NL 6 max 4 max"), {3}), 4},
        {"2 max", tableHand("T", "NL 2 max"), 2},
        {"5 max", tableHand("T", "NL 5 max"), 5},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PartyTableLocate::inferSeats(row.hand), row.seats) << row.what;
}

TEST_F(PartySite, TitleSearchFindsEveryMatchingWindowWithItsOwnDescription)
{
    PartyOptions::preferredSeat(9, 4);
    // Three of the five may match. "The Aludra - x" has the name in the wrong place, and "Aludra2
    // - x" has no separator after it.
    Array<WindowManager::window_detail> windows = TestSupport::syntheticWindows(
        {"Aludra - $1/$2 NL Hold'em", "The Aludra - x", "Aludra (6 max) - x", "Aludra2 - x", "Aludra"});
    Array<WindowManager::window_detail> found;
    Array<TableManager::table_detail> tables;
    party()->locateTableWindow(tableHand("Aludra", "$1/$2 NL"), windows, found, tables);
    EXPECT_EQ(TestSupport::titlesOf(found),
              (std::vector<std::string>{"Aludra - $1/$2 NL Hold'em", "Aludra (6 max) - x", "Aludra"}));
    // An ASSERT, since the loop indexes both lists with one counter and would run past the shorter
    // one.
    ASSERT_EQ(tables.getCount(), found.getCount()) << "found windows and descriptions correspond by position";
    for (int i = 0; i < tables.getCount(); ++i)
    {
        SCOPED_TRACE(i);
        const TableManager::table_detail& table = tables[i];
        EXPECT_EQ(table.window_title, found[i].window_title);
        // The layout name is put together from the site's name, the seat count and the table type.
        // The hand gives no seat count, so the 9 is inferred from no-limit cash.
        EXPECT_EQ(strings(table.layout_names), (std::vector<std::string>{"PartyGaming - 9 max - Cash"}));
        EXPECT_EQ(table.reference_size, wxSize(808, 585));
        EXPECT_EQ(table.max_seats, 9);
        EXPECT_EQ(table.center_points.getCount(), 9);
        EXPECT_EQ(table.preferred_seat, 4);
        EXPECT_EQ(table.table_type, "Cash");
        EXPECT_EQ(table.game, "Holdem");
        EXPECT_EQ(table.limit, "$1/$2 NL");
        EXPECT_FALSE(table.fast_fold_table);
    }

    // A tournament: dots, colons and slashes go from both sides; the hand's seat count holds.
    HandHistoryDatabase::hand_info tourney = tableHand("1.000 Guaranteed: Table #3", "NL", "77", 6);
    // Set here to show that the title search passes the mark on to the table; the fast-fold test
    // expects the opposite.
    tourney.anonymous = true;
    // The third title isn't found because a comma isn't among the dropped characters: "1,000
    // Guaranteed" stays as it is and doesn't begin with "1000 Guaranteed".
    windows = TestSupport::syntheticWindows({"Other - x", "1.000 Guaranteed: Table #3 - Level 2", "1,000 Guaranteed"});
    found = Array<WindowManager::window_detail>();
    tables = Array<TableManager::table_detail>();
    party()->locateTableWindow(tourney, windows, found, tables);
    ASSERT_EQ(found.getCount(), 1);
    EXPECT_EQ(found[0].window_title, "1.000 Guaranteed: Table #3 - Level 2") << "the copy keeps its title";
    ASSERT_EQ(tables.getCount(), 1);
    // Six comes from the hand itself; without a count of its own a tournament would be taken as 10
    // seats.
    EXPECT_EQ(strings(tables[0].layout_names), (std::vector<std::string>{"PartyGaming - 6 max - Tournament"}));
    EXPECT_TRUE(tables[0].anonymous);

    // No match: nothing added.
    found = Array<WindowManager::window_detail>();
    // Fresh lists, so the zero counts below speak for this search alone.
    tables = Array<TableManager::table_detail>();
    party()->locateTableWindow(tableHand("Nowhere", "NL"), windows, found, tables);
    EXPECT_EQ(found.getCount(), 0);
    EXPECT_EQ(tables.getCount(), 0);
}

TEST_F(PartySite, FastFoldHandsAreFoundByTheirWindowAlone)
{
    // Stored only to be ignored: the table found below must report preferred seat 0, not 3.
    PartyOptions::preferredSeat(6, 3);
    // The windows are numbered upwards from 0x2000, so the second one is 0x2001. Both titles fit
    // the table name, which means that a title search would return two windows.
    Array<WindowManager::window_detail> windows =
        TestSupport::syntheticWindows({"fastforward Blitz - x", "fastforward Blitz - y"}, 0x2000);
    HandHistoryDatabase::hand_info hand = tableHand("fastforward Blitz", "$1/$2 NL", "", 6);
    hand.anonymous = true;
    // The hand names its window by number, and this alone decides which of the two is found.
    hand.table_handle = 0x2001;
    Array<WindowManager::window_detail> found;
    Array<TableManager::table_detail> tables;
    party()->locateTableWindow(hand, windows, found, tables);
    ASSERT_EQ(found.getCount(), 1);
    EXPECT_EQ(found[0].window_number, 0x2001u);
    // The mark is set on the entry in the list that the caller passed in, not just on the copy in
    // found, so that list has to be writable. The window that wasn't chosen stays unmarked.
    EXPECT_TRUE(windows[1].keep_on_retitle);
    EXPECT_FALSE(windows[0].keep_on_retitle);
    ASSERT_EQ(tables.getCount(), 1);
    // The FastForward layout comes first and the plain cash layout of the same size second. The
    // order matters to code that takes the first name.
    EXPECT_EQ(strings(tables[0].layout_names), (std::vector<std::string>{"PartyGaming - 6 max - FastForward Cash",
                                                                         "PartyGaming - 6 max - Cash"}));
    EXPECT_EQ(tables[0].preferred_seat, 0);
    EXPECT_TRUE(tables[0].fast_fold_table);
    // The hand was marked anonymous above; a fast-fold table doesn't carry that over.
    EXPECT_FALSE(tables[0].anonymous);
    EXPECT_EQ(tables[0].window_title, "fastforward Blitz - y");
    EXPECT_EQ(tables[0].center_points.getCount(), 6);

    // A window no longer listed: nothing, and no title search instead.
    hand.table_handle = 0x3000;
    // The titles still fit the table name, so empty lists show that an unknown window number isn't
    // followed by a search by title.
    found = Array<WindowManager::window_detail>();
    tables = Array<TableManager::table_detail>();
    party()->locateTableWindow(hand, windows, found, tables);
    EXPECT_EQ(found.getCount(), 0);
    EXPECT_EQ(tables.getCount(), 0);
}

// ---- Titled windows on the test display ------------------------------------------------

// The client's table windows as real X11 windows of a helper process: the windows the
// system lists are the ones the table search is given.
class GuiPartyWindows : public PartySite
{
protected:
    // wxInitializer starts wxWidgets when the fixture object is built, before SetUp() runs, and
    // shuts it down when the object is destroyed, after TearDown().
    wxInitializer m_toolkit;
};

TEST_F(GuiPartyWindows, TablesFoundAmongTheListedWindows)
{
    // Each text gives the window's size, then the application's name, then "|" and the title.
    // Windows 1 and 4 are near misses for "Aludra": one goes on with " 2", the other has a word in
    // front.
    TestSupport::TitledWindowsProcess client({"=808x585=partypoker|Aludra - $0.05/$0.10 NL Hold'em",
                                              "=808x585=partypoker|Aludra 2 - $0.05/$0.10 NL Hold'em",
                                              "=808x585=partypoker|$5 Turbo: 1/2 (123) Table #4 - Level 1",
                                              "=808x585=partypoker|(Play Money) Berlin (6 max) - 1/2",
                                              "=808x585=partypoker|Somewhere Aludra - x"});
    ASSERT_TRUE(client.ready());
    const Array<WindowManager::window_detail> listed = TestSupport::listedWindows(client.ids());
    // Checked before searching, so a window that never appeared isn't mistaken for a failed
    // search.
    ASSERT_EQ(listed.getCount(), 5) << "every table window is listed";
    // The limit carries "6 max" and the hand no seat count, so the layout expected below depends
    // on the inferred count.
    HandHistoryDatabase::hand_info play = tableHand("Berlin", "$1/$2 NL 6 max");
    play.currency = "PLY";
    struct Row
    {
        const char* what;
        HandHistoryDatabase::hand_info hand;
        int window;
        const char* layout;
    };
    // Berlin is found through its second form, "(Play Money) Berlin", followed by " (6 max)". The
    // tournament title fits only after colon and slash are dropped on both sides, giving "$5 Turbo
    // 12 (123) Table #4".
    const Row rows[] = {
        {"cash table", tableHand("Aludra", "$0.10 NL"), 0, "PartyGaming - 9 max - Cash"},
        {"tournament table", tableHand("$5 Turbo: 1/2 (123) Table #4", "NL", "123"), 2,
         "PartyGaming - 10 max - Tournament"},
        {"play money, six seats", play, 3, "PartyGaming - 6 max - Cash"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Listed anew for each row, because the search may write marks into the list it is given.
        Array<WindowManager::window_detail> windows = TestSupport::listedWindows(client.ids());
        Array<WindowManager::window_detail> found;
        Array<TableManager::table_detail> tables;
        party()->locateTableWindow(row.hand, windows, found, tables);
        ASSERT_EQ(found.getCount(), 1) << ::testing::PrintToString(TestSupport::titlesOf(found));
        EXPECT_EQ(found[0].window_number, client.ids()[static_cast<size_t>(row.window)]);
        ASSERT_EQ(tables.getCount(), 1);
        EXPECT_EQ(tables[0].layout_names[0], row.layout);
        EXPECT_EQ(tables[0].window_title, found[0].window_title);
    }

    // A fast-fold hand names its window: found by number even after the client retitled it.
    ASSERT_TRUE(client.retitle(1, "fastforward Blitz - $0.05/$0.10"));
    // Window 1 was "Aludra 2" in the rows above and now bears the fast-fold title.
    HandHistoryDatabase::hand_info fast = tableHand("fastforward Blitz", "$0.10 NL", "", 6);
    fast.table_handle = client.ids()[1];
    // Taken after the retitling, so the list holds the new title; the number is the same as before
    // and is what the hand refers to.
    Array<WindowManager::window_detail> windows = TestSupport::listedWindows(client.ids());
    Array<WindowManager::window_detail> found;
    Array<TableManager::table_detail> tables;
    party()->locateTableWindow(fast, windows, found, tables);
    ASSERT_EQ(found.getCount(), 1);
    EXPECT_EQ(found[0].window_number, client.ids()[1]);
    ASSERT_EQ(tables.getCount(), 1);
    EXPECT_TRUE(tables[0].fast_fold_table);
}
}
