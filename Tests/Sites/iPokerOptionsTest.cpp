// The iPoker content file, skins and folders in a client folder of the test's own, the
// settings, the skin time zone, and the table locator on synthetic window lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <wx/filename.h>
#include <wx/init.h>

#include "Core/DirectoryMonitor.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Core/Time.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/ProgramSites.h"
#include "Sites/iPoker/iPokerAutoImporter.h"
#include "Sites/iPoker/iPokerInterface.h"
#include "Sites/iPoker/iPokerOptions.h"
#include "Sites/iPoker/iPokerSpeed.h"
#include "Sites/iPoker/iPokerTableLocate.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"

namespace
{
// Builds small iPoker installations in temporary folders and checks what is read back: content
// file to skins, skins to folders, folders to hand-history paths, then the settings, the table
// locator and the automatic importer. The fixture creates the user folder and points the client
// folder at its own directory. Its helpers write the content file and the player folders that the
// lookups then search. Skins, zones and options live outside the test objects, so a test writes
// its configuration before it asks for results, and TearDown empties it again. A second fixture
// derives from this one and adds captured status lines for the importer.
class iPokerSetup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The user folder comes first because the option stored next, and the configuration files
        // of the tests, are written while it is in force. TearDown releases it last for the same
        // reason.
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        Options::setString(iPokerOptions::GROUP, "ClientFolder", m_client.path());
        iPokerOptions::resetSkinTimeZone();
    }
    void TearDown() override
    {
        iPokerOptions::resetSkinTimeZone();
        // An empty content file replaces the skins and zones this test loaded, so they cannot
        // reach the next one. It needs the configuration directory and therefore runs before
        // m_user is released.
        writeConfig("");
        m_user.reset();
    }
    void writeConfig(const std::string& text)
    {
        vnMkPath(Options::getConfigDirectory());
        TestSupport::writeFile(Options::getConfigDirectory() + "/iPoker.cfg", text);
        // Writing the file is not enough: skins and zones are each loaded by a call of their own,
        // and a test that changed the text without both would still see the previous lists.
        iPokerCommon::loadSkins();
        iPokerOptions::loadTimeZones();
    }
    // A player folder below the skin folder, with its hand-history folder when asked.
    wxString player(const wxString& skinFolder, const wxString& name, bool history)
    {
        const wxString folder = skinFolder + "/" + name;
        vnMkPath(folder);
        // The notes file is written in either case, so a player without history differs from one
        // with it only by the absent History/Data folder.
        TestSupport::writeFile(folder + "/player_notes.xml", "<notes/>");
        if (history)
            vnMkPath(folder + "/History/Data");
        return folder;
    }
    wxString home() const { return m_client.path() + "/Home"; }

    // A plain member, so the folder exists before SetUp stores its path and is still there while
    // TearDown runs.
    TestSupport::TempDir m_client;
    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
};
}

TEST_F(iPokerSetup, InstallEntriesGapsAndFieldCounts)
{
    // Fields go by position. In 2=Two|Second||Box|Sup the second is the display name, the fourth
    // the container and the fifth the support folder. 1=One has a single field, and its display
    // name, container and support folder all come out as One.
    writeConfig("[Version]\nNumber=2\nDate=today\n[Install]\n1=One\n2=Two|Second||Box|Sup\n3=Three|Third|Extra\n"
                "5=Five\n[TimeZone]\n1=One\n2=Two|CET|CEST\n3=Three|EST\n5=Five|GMT\n");
    const Array<ipoker_skin_info> skins = iPokerCommon::skins();
    ASSERT_EQ(skins.getCount(), 3) << "the gap at 4 ends the list";
    EXPECT_EQ(skins[0].displayName, "One");
    EXPECT_EQ(skins[1].displayName, "Second");
    EXPECT_EQ(skins[1].containerName, "Box");
    EXPECT_EQ(skins[1].supportFolder, "Sup");
    EXPECT_EQ(skins[2].containerName, "") << "three fields: the third is ignored";
    EXPECT_EQ(iPokerMacPath(skins[0]), home() + "/Library/Containers/One/Data/Library/Application Support/One");
    EXPECT_EQ(iPokerMacPath(skins[1]), home() + "/Library/Containers/Box/Data/Library/Application Support/Sup");
    const std::vector<wxString> log = m_user->logged("iPokerCommon");
    ASSERT_FALSE(log.empty());
    // The line joins Number and Date of [Version] with the count of skins kept, which is 3
    // although four entries were written.
    EXPECT_EQ(log.back(), "Config Version: 2 (today), Skins: 3");

    const Array<ipoker_timezone_info> zones = iPokerOptions::timeZoneInfo();
    // Positions no longer agree with the numbers in the file: 1=One names no zone and is dropped,
    // so zones[0] is entry 2 and zones[1] is entry 3. Entry 5 lies behind the gap.
    ASSERT_EQ(zones.getCount(), 2) << "the one-field entry is skipped, the gap ends the list";
    EXPECT_EQ(zones[0].skin, "Two");
    EXPECT_EQ(zones[0].daylightZone, "CEST");
    EXPECT_EQ(zones[1].daylightZone, "");
}

TEST_F(iPokerSetup, PlayerFoldersAndSpeedFolders)
{
    writeConfig("[Install]\n1=One\n2=Two\n3=Absent\n");
    const Array<ipoker_skin_info> skins = iPokerCommon::skins();
    // The path is worked out from the skin entry alone, before the folder exists, so the test can
    // use it to decide where the installation goes. Absent gets no folder and must not count as
    // installed.
    const wxString one = iPokerMacPath(skins[0]);
    const wxString two = iPokerMacPath(skins[1]);
    const wxString a = player(one, "alice", true);
    player(one, "nohistory", false);
    // The slash puts bob one level deeper than alice, so the search has to look below the direct
    // children of a skin folder.
    const wxString b = player(two, "deep/bob", true);
    EXPECT_EQ(iPokerCommon::detectInstalledSkins().getCount(), 2);
    EXPECT_TRUE(iPokerOptions::isInstalled());
    const Array<wxString> folders = iPokerCommon::detectHandHistoryDirectories();
    ASSERT_EQ(folders.getCount(), 2);
    EXPECT_EQ(folders[0], a + "/History/Data");
    EXPECT_EQ(folders[1], b + "/History/Data");
    // With true, the skin name and a bar precede the path, as in One|<path>; without it the plain
    // path comes back.
    EXPECT_EQ(iPokerCommon::detectHandHistoryDirectories(true)[0], "One|" + a + "/History/Data");
    const Array<wxString> speed = iPokerCommon::detectSpeedPaths();
    // The test creates History/Data but no TempData, so a speed path has to be found without that
    // folder being there beforehand.
    ASSERT_EQ(speed.getCount(), 2);
    EXPECT_LT(speed[0].compare(speed[1]), 0) << "sorted";
    EXPECT_TRUE(speed[0].EndsWith("/History/TempData"));
    // Stored folders win; "-" is none, the empty setting detects.
    EXPECT_EQ(iPokerOptions::handHistoryDirectories().getCount(), 2);
    // An empty list is stored as "-" because the empty text already asks for detection. Were it
    // stored as empty text, the two folders found above would come back after the user had chosen
    // none.
    iPokerOptions::handHistoryDirectories(Array<wxString>());
    EXPECT_EQ(Options::getString(iPokerOptions::GROUP, "HandHistoryDirectories", ""), "-");
    EXPECT_TRUE(iPokerOptions::handHistoryDirectories().isEmpty());
}

TEST_F(iPokerSetup, SkinTimeZoneMissingEmptyAndDaylight)
{
    // Both dates are at noon in the middle of a month, far from the days on which clocks change,
    // so the choice between winter and summer zone is never in doubt.
    const wxDateTime january(15, wxDateTime::Jan, 2017, 12);
    const wxDateTime july(15, wxDateTime::Jul, 2017, 12);
    EXPECT_EQ(iPokerOptions::skinTimeZone(july), "GMT") << "missing: GMT all year";
    // A setting without any zone field: GMT in winter, BST in summer.
    Options::setString(iPokerOptions::GROUP, "SkinTimeZone", "|");
    // The option was written directly, past the setter, so the zone already held has to be dropped
    // before the new text counts.
    iPokerOptions::resetSkinTimeZone();
    EXPECT_EQ(iPokerOptions::skinTimeZone(january), "GMT");
    // The same July date gives GMT when the setting is missing and BST when it is a lone bar, so
    // the two cases must stay apart.
    EXPECT_EQ(iPokerOptions::skinTimeZone(july), "BST");
    Options::setString(iPokerOptions::GROUP, "SkinTimeZone", "CET|CEST");
    iPokerOptions::resetSkinTimeZone();
    EXPECT_EQ(iPokerOptions::skinTimeZone(january), "CET");
    EXPECT_EQ(iPokerOptions::skinTimeZone(july), "CEST");
    // The setter takes effect without a reset. An empty daylight zone is stored without a bar, as
    // plain GMT, and July then gives GMT instead of the former CEST.
    iPokerOptions::skinTimeZone("GMT", "");
    EXPECT_EQ(Options::getString(iPokerOptions::GROUP, "SkinTimeZone", ""), "GMT");
    EXPECT_EQ(iPokerOptions::skinTimeZone(july), "GMT");
}

TEST_F(iPokerSetup, CenterPointsRepairDatesAndVersions)
{
    Options::setString(iPokerOptions::GROUP, "CenterPoints.6", "1,1|2,2|3,3|4,4|5,5|6,6");
    EXPECT_EQ(iPokerOptions::centerPoints(6)[5], wxPoint(6, 6));
    // The text built in for 9 is stored under the key of 6. Reading it must give ten points, so
    // the length of the list is not the number in the key.
    Options::setString(iPokerOptions::GROUP, "CenterPoints.6", iPokerOptions::builtInCenterPoints(9));
    const Array<wxPoint> builtIn = iPokerOptions::centerPoints(6);
    ASSERT_EQ(builtIn.getCount(), 10);
    EXPECT_EQ(builtIn[0], wxPoint(908, 245));
    wxDateTime start;
    wxDateTime end;
    // The test sets neither date, so both outputs come from defaults. The call also stores the
    // start date, which the next line reads back from the options.
    iPokerOptions::getUncalledPatchDates(start, end);
    EXPECT_EQ(Options::getString(iPokerOptions::GROUP, "UncalledRepairDateStart", ""), "2017/01/31");
    EXPECT_EQ(start, Time::LegacyParseDate("2017/01/31 00:00:00", true));
    EXPECT_EQ(end, Time::LegacyParseDate("2017/02/16 00:00:00", true));
    EXPECT_EQ(iPokerOptions::versionAsUint32("4.12.3.7"), 4120307u);
    EXPECT_EQ(iPokerOptions::versionAsUint32("12"), 12u);
    EXPECT_EQ(iPokerOptions::versionAsUint32("1.x"), 100u);
}

TEST_F(iPokerSetup, InterfacePagesMappingsAndImporterTexts)
{
    writeConfig("[Install]\n1=One\n");
    iPokerInterface site;
    SlotContainer slots;
    Array<SmartPointer<vnSiteConfigContainer>> pages = site.getConfigContainers(slots);
    ASSERT_EQ(pages.getCount(), 2);
    auto* folders = wxDynamicCast(pages[0]->getItems()[0].get(), vnSiteConfigDirectories);
    ASSERT_NE(folders, nullptr);
    // One is configured but has no folder on disk, so the page shows its text for no installed
    // skin.
    EXPECT_EQ(folders->message, "No iPoker Network skins appear to be installed.");
    auto* center = wxDynamicCast(pages[1]->getItems()[0].get(), vnSiteConfigBoolean);
    ASSERT_NE(center, nullptr);
    EXPECT_EQ(center->title, "iPoker Auto Center");
    // Emitting the signal does what a cleared checkbox would do; the handler connected through
    // slots must write the option at once.
    center->sigChanged.emit(false);
    EXPECT_FALSE(iPokerOptions::autoCenterEnabled());
    slots.disconnectAll();

    const Array<int> three = iPokerInterface::standardSeats(3);
    ASSERT_EQ(three.getCount(), 3);
    EXPECT_EQ(three[2], 10);
    // A size without a standard arrangement gives an empty list, so code using the result has to
    // check before it indexes.
    EXPECT_TRUE(iPokerInterface::standardSeats(10).isEmpty());
    const WatchedFolderImporter::Texts texts = iPokerAutoImporter::texts();
    EXPECT_EQ(texts.notConfigured, "iPoker auto-importer needs to be configured.");
    ASSERT_EQ(texts.inclusions.getCount(), 4);
    EXPECT_EQ(texts.inclusions[3], "*.ohh");
}

// ---- Table locator ----------------------------------------------------------------------

namespace
{
WindowManager::window_detail window(uint32_t id, const wxString& title)
{
    // The other fields keep their defaults, so number and title are what the locator can tell
    // these windows apart by.
    WindowManager::window_detail w;
    w.window_number = id;
    w.window_title = title;
    return w;
}

HandHistoryDatabase::hand_info hand(const wxString& type, const wxString& table, const wxString& limit)
{
    // max_seats and table_handle are left at their defaults. The 6 in the expected layout name
    // therefore comes from "(6 max)" in the limit text.
    HandHistoryDatabase::hand_info h;
    h.table_type = type;
    h.table_name = table;
    h.limit = limit;
    return h;
}
}

TEST_F(iPokerSetup, LocatorByNameNumberAndSpeedWindow)
{
    Array<WindowManager::window_detail> windows;
    // Only window 2 may match "Bonn, 2". Window 1 repeats the name with its comma but shows no
    // limit, and window 3 holds the right words inside a replayer title.
    windows.add(window(1, "Bonn, 2"));
    windows.add(window(2, "Bonn 2 - NL $0.02"));
    windows.add(window(3, "Hand Replayer: Bonn 2 x"));
    Array<WindowManager::window_detail> matched;
    Array<TableManager::table_detail> tables;
    iPokerTableLocate::locateTableWindow(hand("Cash", "Bonn, 2", "$0.02 NL (6 max)"), windows, matched, tables);
    ASSERT_EQ(matched.getCount(), 1);
    EXPECT_EQ(matched[0].window_number, 2u);
    ASSERT_EQ(tables.getCount(), 1);
    EXPECT_EQ(tables[0].layout_names[0], "iPoker - 6 max - Cash");
    EXPECT_EQ(tables[0].preferred_seat, 3);
    EXPECT_EQ(tables[0].reference_size, wxSize(1024, 726));
    EXPECT_EQ(tables[0].window_mode, 1);

    Array<WindowManager::window_detail> tourney;
    // The titles lack the word Boost from the table name, so the full name cannot match. The
    // number after the comma decides: 555 picks window 4, and 777 rules out window 5.
    tourney.add(window(4, "Spin Turbo 555 level 3"));
    tourney.add(window(5, "Spin Turbo 777"));
    matched = Array<WindowManager::window_detail>();
    tables = Array<TableManager::table_detail>();
    iPokerTableLocate::locateTableWindow(hand("Tournament", "Spin Boost Turbo, 555", "1+0|20/40 NL"), tourney, matched,
                                         tables);
    ASSERT_EQ(matched.getCount(), 1);
    EXPECT_EQ(matched[0].window_number, 4u);
    EXPECT_TRUE(matched[0].keep_on_retitle);
    // This limit has no "(6 max)" part, and the size falls back to 9.
    EXPECT_EQ(tables[0].max_seats, 9);

    EXPECT_EQ(iPokerTableLocate::preferredSeat(9, "Cash", true), 5);
    EXPECT_EQ(iPokerTableLocate::preferredSeat(9, "Tournament", false), 3);
    EXPECT_EQ(iPokerTableLocate::preferredSeat(9, "Cash", false), 0);

    HandHistoryDatabase::hand_info speed = hand("Cash", "Speed Poker 4", "$0.04 NL FAST (6 max)");
    // A speed hand is found by its handle, here the number of the window added below. With handle
    // 99 the same title must not match, so there is no fallback to the name.
    speed.table_handle = 9;
    speed.max_seats = 6;
    windows.add(window(9, "Speed Poker 4 table"));
    matched = Array<WindowManager::window_detail>();
    tables = Array<TableManager::table_detail>();
    iPokerTableLocate::locateTableWindow(speed, windows, matched, tables);
    ASSERT_EQ(tables.getCount(), 1);
    EXPECT_EQ(tables[0].layout_names[0], "iPoker - 6 max - Speed Cash");
    // The order is a preference: the speed layout comes first, the ordinary cash layout of the
    // same size second.
    EXPECT_EQ(tables[0].layout_names[1], "iPoker - 6 max - Cash");
    // This looks at the input list, where window 9 sits behind the three Bonn windows. The locator
    // sets the flag there and not just in its matches.
    EXPECT_TRUE(windows[3].keep_on_retitle);
    speed.table_handle = 99;
    matched = Array<WindowManager::window_detail>();
    tables = Array<TableManager::table_detail>();
    iPokerTableLocate::locateTableWindow(speed, windows, matched, tables);
    EXPECT_TRUE(tables.isEmpty());
}

// ---- The automatic importer --------------------------------------------------------------

namespace
{
class iPokerImporter : public iPokerSetup
{
protected:
    void SetUp() override
    {
        iPokerSetup::SetUp();
        ProgramSites::registerAll();
        DirectoryMonitor::inst()->init();
        // The services are shared by all importers, so a copy is kept before the status callback
        // is replaced.
        m_saved = AutoImporter::services();
        AutoImporter::services().status = [this](const AutoImporter::StatusEvent& event) {
            m_lines.push_back(event.message.utf8_string());
        };
    }
    void TearDown() override
    {
        // The callback holds a pointer to this fixture. It has to be gone before the fixture is,
        // or a later status event would write into a destroyed list.
        AutoImporter::services() = m_saved;
        iPokerSetup::TearDown();
    }
    bool logged(const std::string& line) const
    {
        return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
    }

    // The grabber is a toolkit thread.
    wxInitializer m_toolkit;
    TestSupport::TempDir m_folder;
    AutoImporter::Services m_saved;
    std::vector<std::string> m_lines;
};
}

TEST_F(iPokerImporter, FirstRoundOffersTheSitesPatternsAndTheGrabberFollowsTheSetting)
{
    // d.log fits none of the site's patterns and shows that the others are picked by pattern, not
    // merely because they lie in the folder.
    for (const char* name : {"a.xml", "b.txt", "c.ohh", "d.log"})
        ASSERT_TRUE(TestSupport::writeFile(m_folder.file(name), "x\n")) << name;
    Array<wxString> folders;
    folders.add(m_folder.path());
    iPokerOptions::handHistoryDirectories(folders);
    iPokerOptions::fastHud(false);
    iPokerInterface site;
    SmartPointer<AutoImporter> importer = site.getAutoImporter();
    auto* ipoker = dynamic_cast<iPokerAutoImporter*>(importer.get());
    ASSERT_NE(ipoker, nullptr);
    wxString error;
    ASSERT_TRUE(importer->load(error)) << error;
    EXPECT_TRUE(logged("iPoker: Starting auto-import."));
    EXPECT_EQ(ipoker->grabber(), nullptr) << "no grabber with the Speed Poker HUD off";
    Array<SmartPointer<HandHistoryFeeder>> feeders;
    importer->getNewFeeders(feeders);
    std::vector<std::string> names;
    for (const auto& feeder : feeders)
    {
        names.push_back(wxFileName(feeder->getFileName()).GetFullName().utf8_string());
        if (auto* text = dynamic_cast<HandHistoryFeederText*>(feeder.get()))
            text->moveProcessed(false);
    }
    // The order in which feeders arrive is not part of the check, so the names are sorted before
    // they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.xml", "b.txt", "c.ohh"}));
    feeders = Array<SmartPointer<HandHistoryFeeder>>();
    importer->stop();
    EXPECT_TRUE(logged("iPoker: Stopping auto-import."));

    // With the setting on the grabber runs while the importer is loaded (here without a
    // Speed Poker folder: its thread ends at once) and goes with the stop.
    iPokerOptions::fastHud(true);
    // Lines of the first run are dropped, so the monitoring line found next can only come from the
    // second load.
    m_lines.clear();
    ASSERT_TRUE(importer->load(error)) << error;
    EXPECT_TRUE(logged("iPoker: Monitoring tables for Speed Poker."));
    EXPECT_NE(ipoker->grabber(), nullptr);
    importer->stop();
    EXPECT_EQ(ipoker->grabber(), nullptr);

    // Nothing configured.
    iPokerOptions::handHistoryDirectories(Array<wxString>());
    SmartPointer<AutoImporter> empty = site.getAutoImporter();
    EXPECT_FALSE(empty->load(error));
    EXPECT_EQ(error, "iPoker auto-importer needs to be configured.");
}
