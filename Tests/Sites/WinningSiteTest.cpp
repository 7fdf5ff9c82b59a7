// The Winning Poker Network site as the program registers it: identity, site rules, the
// record files' companions, the settings with a client folder in a temporary folder, and
// the configuration pages.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <wx/filename.h>
#include <wx/init.h>

#include "Core/Settings/Options.h"
#include "Core/Signals.h"
#include "Database/Query/QueryHooks.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/Winning/TruePokerInterface.h"
#include "Sites/Winning/TruePokerOptions.h"
#include "Support/LoggedUserFolder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace
{
// Looks the site up in the program's registry by SITE_ID instead of constructing one, so every
// test in this file works on the interface the program itself would use.
SiteInterface& site()
{
    SiteInterface* found = SiteTestKit::registeredSite(TruePokerInterface::SITE_ID);
    EXPECT_TRUE(found);
    return *found;
}

// The settings group emptied, and the client's home folder in a temporary folder.
class WinningSettings : public testing::Test
{
protected:
    // m_dir already exists here because it is a member. The user folder is set up before the first
    // setting is written, and each test starts with ClientFolder pointing at an otherwise empty
    // directory.
    void SetUp() override
    {
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        Options::setString(TruePokerOptions::GROUP, "ClientFolder", m_dir.path());
    }
    void TearDown() override
    {
        // The active player hook is static and outlives the fixture. An empty function takes away
        // the lambda a test installed, so the next test doesn't inherit its player.
        QueryHooks::setActivePlayer(QueryHooks::ActivePlayerFn());
        m_user.reset();
    }
    // Creates <temp>/Home/Downloads/<client>/<sub> with all missing parents, so it can be called
    // repeatedly for one client. The returned path is spelled the way detection is expected to
    // report it, because the tests compare the two as strings.
    wxString makeClientFolder(const wxString& client, const wxString& sub)
    {
        const wxString folder = m_dir.path() + "/Home/Downloads/" + client + "/" + sub;
        EXPECT_TRUE(wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        return folder;
    }
    // Declared before m_user, so the directory is also destroyed after it.
    TestSupport::TempDir m_dir;
    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
};
}

TEST(WinningSite, Identity)
{
    SiteInterface& s = site();
    EXPECT_EQ(s.getSiteAbbr(), "YN");
    EXPECT_EQ(s.getSiteName(), "Yatahay Network");
    EXPECT_EQ(s.getSiteDisplayName(), "Winning Poker Network");
    EXPECT_EQ(s.getExportEncoding(), 1);
    EXPECT_TRUE(s.keepTourneySummaryText());
    EXPECT_EQ(s.getHandHistory()->getSiteId(), 2400);
}

TEST(WinningSite, SiteRules)
{
    SiteInterface& s = site();
    const wxDateTime when = wxDateTime::Now();
    // The third argument decides whether a number is split. With 3, the eight digits 12345678 are
    // cut after the fifth into 12345-678, while seven digits pass through unchanged; with 4, the
    // same eight digits stay whole.
    EXPECT_EQ(s.fixGenericTourneyNum("12345678", when, 3), "12345-678");
    EXPECT_EQ(s.fixGenericTourneyNum("1234567", when, 3), "1234567");
    EXPECT_EQ(s.fixGenericTourneyNum("12345678", when, 4), "12345678");

    // The comparison has a direction, so the arguments must not be swapped. A first name with the
    // suffix " - 2" matches the plain second name but not the reverse, and "Table 1" matches
    // "Table 1.00" only in that order.
    EXPECT_TRUE(s.isSameFastFoldTable("Cyclone 5.00 - 2", "Cyclone 5.00"));
    EXPECT_FALSE(s.isSameFastFoldTable("Cyclone 5.00", "Cyclone 5.00 - 2"));
    EXPECT_TRUE(s.isSameFastFoldTable("Table 1", "Table 1.00"));
    EXPECT_FALSE(s.isSameFastFoldTable("Table 1.00", "Table 1"));
    EXPECT_TRUE(s.isSameFastFoldTable("Dallas", "Dallas"));

    // The network name is accepted with or without its spaces, but a shortened "Winning" is not.
    // The name alone isn't enough either: support value 1 is refused for a name that value 2
    // accepts.
    EXPECT_TRUE(s.supportsOpenHandHistory("WinningPokerNetwork", SiteInterface::ohh_support(2)));
    EXPECT_TRUE(s.supportsOpenHandHistory("Winning Poker Network", SiteInterface::ohh_support(2)));
    EXPECT_FALSE(s.supportsOpenHandHistory("Winning Poker Network", SiteInterface::ohh_support(1)));
    EXPECT_FALSE(s.supportsOpenHandHistory("Winning", SiteInterface::ohh_support(2)));
}

TEST(WinningSite, RecordFilesBringTheirCompanions)
{
    TestSupport::TempDir dir;
    ASSERT_TRUE(TestSupport::writeFile(dir.file("a.phh"), "x"));
    ASSERT_TRUE(TestSupport::writeFile(dir.file("a.dhh"), "x"));
    ASSERT_TRUE(TestSupport::writeFile(dir.file("b.phh"), "x"));
    Array<wxString> files;
    files.add(dir.file("a.phh"));
    files.add(dir.file("b.phh"));
    // Not written to disk and not a record file; it has to stay in the list untouched.
    files.add(dir.file("c.txt"));
    site().postSetupImportFiles(files);
    // Three files went in and one was added: a.phh has an a.dhh beside it, b.phh has no companion.
    // The addition goes to the end, so the earlier indexes keep their meaning.
    ASSERT_EQ(files.getCount(), 4);
    EXPECT_EQ(files[3], dir.file("a.dhh"));
}

TEST_F(WinningSettings, FoldersDetectedBelowDownloads)
{
    // A configured ClientFolder doesn't count as an installation by itself; the client's folders
    // below Downloads have to exist.
    EXPECT_FALSE(TruePokerOptions::isInstalled());
    const wxString hands = makeClientFolder("ACR Poker", "handHistory");
    const wxString summaries = makeClientFolder("ACR Poker", "TournamentSummary");
    const wxString seating = makeClientFolder("ACR Poker", "seatingFiles");
    EXPECT_TRUE(TruePokerOptions::isInstalled());
    Array<wxString> detected = TruePokerOptions::detectHandHistoryDirectories();
    // Hands come before summaries, and seatingFiles is left out here because it belongs to the
    // fast-fold list checked below.
    ASSERT_EQ(detected.getCount(), 2);
    EXPECT_EQ(detected[0], hands);
    EXPECT_EQ(detected[1], summaries);
    // An unset list is the detected folders, not stored.
    EXPECT_EQ(TruePokerOptions::handHistoryDirectories().getCount(), 2);
    // The default "unset" tells a missing key from a stored empty text, so this shows that reading
    // the list wrote nothing.
    EXPECT_EQ(Options::getString(TruePokerOptions::GROUP, "HandHistoryDirectory", "unset"), "unset");
    Array<wxString> fast = TruePokerOptions::detectFastFoldDirectories();
    ASSERT_EQ(fast.getCount(), 1);
    EXPECT_EQ(fast[0], seating);
    // Emptied by the user: "-" is stored and nothing is detected again.
    TruePokerOptions::handHistoryDirectories(Array<wxString>());
    EXPECT_EQ(Options::getString(TruePokerOptions::GROUP, "HandHistoryDirectory", ""), "-");
    // The client folders are still on disk, so the zero comes from the stored "-" and not from a
    // detection that found nothing.
    EXPECT_EQ(TruePokerOptions::handHistoryDirectories().getCount(), 0);
    // Empty pieces are dropped.
    Options::setString(TruePokerOptions::GROUP, "HandHistoryDirectory", "/a;;/b;");
    // Split at the semicolons, "/a;;/b;" gives "/a", an empty piece, "/b" and another empty piece;
    // two remain. The test creates neither folder, and the list is still returned.
    EXPECT_EQ(TruePokerOptions::handHistoryDirectories().getCount(), 2);
}

TEST_F(WinningSettings, CenterPointsSeatsAndHero)
{
    // A table size without a layout yields an empty list, so callers have to check the count
    // before indexing by seat.
    EXPECT_EQ(TruePokerOptions::centerPoints(7).getCount(), 0);
    const Array<wxPoint> nine = TruePokerOptions::centerPoints(9);
    ASSERT_EQ(nine.getCount(), 9);
    EXPECT_EQ(nine[0], wxPoint(483, 518));
    // A stored value replaces the built-in points for that table size. Points are separated by "|"
    // and coordinates by a comma: "1,2" reads as (1, 2), while "x" and "3" are not pairs and
    // become (0, 0). The count follows the stored text, here three points for six seats.
    Options::setString(TruePokerOptions::GROUP, "CenterPoints.6", "1,2|x|3");
    const Array<wxPoint> six = TruePokerOptions::centerPoints(6);
    ASSERT_EQ(six.getCount(), 3);
    EXPECT_EQ(six[0], wxPoint(1, 2));
    EXPECT_EQ(six[1], wxPoint(0, 0));
    EXPECT_EQ(six[2], wxPoint(0, 0));

    // The two-argument form stores the seat for a table size; the one-argument form reads it back.
    TruePokerOptions::preferredSeat(6, 4);
    EXPECT_EQ(TruePokerOptions::preferredSeat(6), 4);
    // Nothing has been stored yet, so this is the default: on.
    EXPECT_TRUE(TruePokerOptions::blitzHud());
    TruePokerOptions::blitzHud(false);
    EXPECT_FALSE(TruePokerOptions::blitzHud());

    // The active player is the hero only when he plays on this site.
    QueryHooks::setActivePlayer([](wxString& name, int& siteId) {
        // Both hooks return true, so the site id alone makes the difference between this player
        // and the next.
        name = "Other";
        siteId = 100;
        return true;
    });
    EXPECT_EQ(TruePokerOptions::getHeroName(), "");
    // A player of another site leaves no trace in the settings.
    EXPECT_EQ(Options::getString(TruePokerOptions::GROUP, "HeroName", "unset"), "unset");
    QueryHooks::setActivePlayer([](wxString& name, int& siteId) {
        name = "Ann";
        siteId = 2400;
        return true;
    });
    EXPECT_EQ(TruePokerOptions::getHeroName(), "Ann");
    // Asking for the hero's name has a side effect: a matching active player is also written to
    // the HeroName setting.
    EXPECT_EQ(Options::getString(TruePokerOptions::GROUP, "HeroName", ""), "Ann");
}

TEST_F(WinningSettings, ConfigurationPages)
{
    SlotContainer slots;
    // These pages are held by smart pointers, whereas the preferred seat page below comes as a raw
    // pointer that the caller must delete.
    Array<SmartPointer<vnSiteConfigContainer>> pages = site().getConfigContainers(slots);
    ASSERT_EQ(pages.getCount(), 2);
    vnSiteConfigPreferredSeat* seats = site().getConfigPreferredSeat(slots);
    ASSERT_TRUE(seats);
    delete seats;
    // Done after the raw page is gone and while the two shared pages are still alive; they live
    // until the test ends.
    slots.disconnectAll();
    EXPECT_FALSE(site().autoStartSuggestion());
    makeClientFolder("ACR Poker", "handHistory");
    EXPECT_TRUE(site().autoStartSuggestion());
}

// A saved page names the network's back office or carries its calendar control.
TEST_F(WinningSettings, SavedPagesAreRecognised)
{
    SmartPointer<HandHistory> parser = site().getHandHistory();
    EXPECT_TRUE(parser->supportsHistory("p.html", "<!DOCTYPE html>\n<div id=\"ctl00_CalendarTheme\">"));
    // The calendar control identified the page above without any setting. A domain counts only
    // once it is configured.
    EXPECT_FALSE(parser->supportsHistory("p.html", "<!DOCTYPE html>\n<p>office.example</p>"));
    Options::setString(TruePokerOptions::GROUP, "BackOfficeDomain", "office.example");
    // The same parser object now accepts the page, so the domain is read at each check and not
    // fixed when the parser is made.
    EXPECT_TRUE(parser->supportsHistory("p.html", "<!DOCTYPE html>\n<p>office.example</p>"));
}

namespace
{
// An empty tournament number and a zero window are the defaults for hands that are searched by
// title. A nonzero window makes the locator go by window number instead.
HandHistoryDatabase::hand_info locatorHand(const wxString& category, const wxString& table, int seats,
                                           const wxString& tourney = wxString(), uint32_t window = 0)
{
    HandHistoryDatabase::hand_info hand;
    hand.table_type = category;
    hand.table_name = table;
    hand.max_seats = seats;
    hand.tourney_number = tourney;
    hand.game = "Holdem";
    hand.limit = "$0.10 NL";
    hand.table_handle = window;
    return hand;
}

Array<WindowManager::window_detail> windowList(const std::vector<wxString>& titles)
{
    Array<WindowManager::window_detail> windows;
    uint32_t number = 40;
    for (const wxString& title : titles)
    {
        WindowManager::window_detail window;
        // Numbers start at 41, so the second title gets 42. The Blitz test below relies on this.
        window.window_number = ++number;
        window.window_title = title;
        windows.add(window);
    }
    return windows;
}

// The title of the chosen window, or "Searched: ..." when none was chosen.
wxString located(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                 TableManager::table_detail* table = nullptr)
{
    Array<WindowManager::window_detail> matched;
    Array<TableManager::table_detail> tables;
    site().locateTableWindow(hand, windows, matched, tables);
    // One record is expected even when no window matched, because that record then carries the
    // search text.
    EXPECT_EQ(tables.getCount(), 1);
    // The expectation above doesn't stop the test, so this keeps the index below from running past
    // an empty list.
    if (tables.getCount() == 0)
        return wxString();
    if (table)
        *table = tables[0];
    if (matched.getCount() == 0)
        return tables[0].window_title;
    EXPECT_EQ(matched.getCount(), 1);
    EXPECT_EQ(matched[0].window_title, tables[0].window_title);
    return matched[0].window_title;
}
}

TEST_F(WinningSettings, LocatorSearches)
{
    struct Row
    {
        const char* what;
        HandHistoryDatabase::hand_info hand;
        // In window order, which matters: several rows put a near match first, or have the first
        // window stay.
        std::vector<wxString> titles;
        wxString chosen;
    };
    // The near matches show how strict the title test is. "Dallas 2 - NL" contains the name, but
    // not directly followed by the dash. "Bob's Table (123)" loses to the title without the
    // apostrophe. Three seats drop the table name from the search and leave the number in
    // parentheses.
    const std::vector<Row> rows = {
        {"a cash table's title begins with its name and a dash", locatorHand("Cash", "Dallas", 6),
         {"Dallas 2 - NL Hold'em", "Dallas - NL Hold'em $0.05/$0.10"}, "Dallas - NL Hold'em $0.05/$0.10"},
        {"a capped table", locatorHand("Cash", "Lima (Cap)", 9), {"Lima (Cap) - NL", "Lima (Cap) CAP NL"},
         "Lima (Cap) CAP NL"},
        {"a tournament table without apostrophes", locatorHand("Tournament", "Bob's Table", 6, "123"),
         {"Bob's Table (123)", "Final: Bobs Table (123) Level 2"}, "Final: Bobs Table (123) Level 2"},
        {"a 3-max tournament by its number alone", locatorHand("Tournament", "Any", 3, "77"), {"$1 Jackpot (77)"},
         "$1 Jackpot (77)"},
        {"the JPT window gives way to the dollar title", locatorHand("Tournament", "", 3, "77"),
         {"$5 Jackpot JPT (77)", "$5 Jackpot (77)"}, "$5 Jackpot (77)"},
        {"without a dollar title the first stays", locatorHand("Tournament", "", 3, "77"),
         {"Table 1 JPT (77)", "Table 2 (77)"}, "Table 1 JPT (77)"},
        {"the cash window with money in play", locatorHand("Cash", "Dallas", 6),
         {"Dallas - NL", "Dallas - Money in play"}, "Dallas - Money in play"},
        {"no window", locatorHand("Cash", "Dallas", 6), {"Austin - NL"},
         "Searched: (type:1 table:Dallas -  tourneyno:)"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Built anew for each row because the locator may mark windows in the list it is given.
        Array<WindowManager::window_detail> windows = windowList(row.titles);
        EXPECT_EQ(located(row.hand, windows), row.chosen);
    }

    // The record of the chosen window: layout name, base size, points and seat 1 without a
    // preferred seat; a tournament window may change its title.
    Array<WindowManager::window_detail> windows = windowList({"Bobs Table (123)"});
    TableManager::table_detail table;
    located(locatorHand("Tournament", "Bob's Table", 6, "123"), windows, &table);
    ASSERT_EQ(table.layout_names.getCount(), 1);
    EXPECT_EQ(table.layout_names[0], "Winning Poker Network - 6 max - Tournament");
    EXPECT_EQ(table.reference_size, wxSize(920, 689));
    EXPECT_EQ(table.center_points.getCount(), 6);
    EXPECT_EQ(table.preferred_seat, 1);
    // The mark is set in the caller's window list, which is why the list is passed by non-const
    // reference.
    EXPECT_TRUE(windows[0].keep_on_retitle);
}

TEST_F(WinningSettings, LocatorBlitzWindowsById)
{
    // "Other" gets number 42. It is chosen for the hand with that handle although the first title
    // carries the table's name, so the number outranks the title.
    Array<WindowManager::window_detail> windows = windowList({"Houston - 6 Max - Blitz", "Other"});
    TableManager::table_detail table;
    EXPECT_EQ(located(locatorHand("Cash", "Houston $0.05/$0.10", 6, wxString(), 42), windows, &table), "Other");
    EXPECT_EQ(table.layout_names[0], "Winning Poker Network - 6 max - Cash - Blitz");
    EXPECT_TRUE(windows[1].keep_on_retitle);
    // The window has gone: nothing at all.
    Array<WindowManager::window_detail> matched;
    Array<TableManager::table_detail> tables;
    // Called directly because located() expects one record. Window 99 isn't in the list, and the
    // Houston title is not used as a fallback.
    site().locateTableWindow(locatorHand("Cash", "Houston", 6, wxString(), 99), windows, matched, tables);
    EXPECT_EQ(matched.getCount(), 0);
    EXPECT_EQ(tables.getCount(), 0);
}

// The watched-folder importer: its messages, the files a muted importer lists without the
// grabber, and the grabber started by a load while Blitz HUD is on and stopped with it.
TEST_F(WinningSettings, AutoImporterAndItsGrabber)
{
    // Declared first so that the toolkit is still up when the importer is destroyed.
    wxInitializer toolkit;
    SmartPointer<AutoImporter> importer = site().getAutoImporter();
    // The grabber is reached through the site's own importer class. This pointer is borrowed and
    // valid only as long as importer holds the object.
    auto* winning = dynamic_cast<TruePokerAutoImporter*>(importer.get());
    ASSERT_TRUE(winning);
    // Stores the emptied list, so the load below has no folder to work on and must fail with a
    // message.
    TruePokerOptions::handHistoryDirectories(Array<wxString>());
    wxString error;
    EXPECT_FALSE(importer->load(error));
    EXPECT_EQ(error, "Winning Poker Network auto-importer needs to be configured.");

    const wxString hands = makeClientFolder("ACR Poker", "handHistory");
    makeClientFolder("ACR Poker", "seatingFiles");
    ASSERT_TRUE(TestSupport::writeFile(hands + "/HH20260101 Gotham.txt", "Game started at: 2026/1/1 1:1:1\n"));
    ASSERT_TRUE(TestSupport::writeFile(hands + "/notes.xml", "<x/>"));
    Array<wxString> folders;
    folders.add(hands);
    TruePokerOptions::handHistoryDirectories(folders);

    // Muted (the setup assistant's listing): the files, and no grabber.
    importer->quiet = true;
    const Array<wxString> files = importer->getFileNames(error);
    // The folder holds two files; notes.xml is left out of the listing.
    ASSERT_EQ(files.getCount(), 1);
    EXPECT_TRUE(files[0].EndsWith("HH20260101 Gotham.txt"));
    EXPECT_EQ(winning->grabber(), nullptr);

    importer->quiet = false;
    TruePokerOptions::blitzHud(false);
    ASSERT_TRUE(importer->load(error)) << error.utf8_string();
    EXPECT_EQ(winning->grabber(), nullptr) << "Blitz HUD is off";
    // Stopped before the next load, because the Blitz HUD setting is expected to take effect when
    // loading.
    importer->stop();

    TruePokerOptions::blitzHud(true);
    ASSERT_TRUE(importer->load(error)) << error.utf8_string();
    ASSERT_NE(winning->grabber(), nullptr);
    EXPECT_TRUE(winning->grabber()->isRunning());
    importer->stop();
    // Stopping also gives up the grabber, so its pointer must not be kept across a stop.
    EXPECT_EQ(winning->grabber(), nullptr);

    // A loaded importer its owner forgets to stop stops itself.
    ASSERT_TRUE(importer->load(error));
    // Releases the importer while it is running. From here on winning must not be used.
    importer = SmartPointer<AutoImporter>();
}
