// The 888 site as the program registers it: identity, seat mappings, the content file
// "888.cfg", the options (folders, detection from the installed clients, centre points,
// preferred seats), the auto-importer's patterns and the table-window search of the HUD, on
// made-up window lists and on titled X11 windows.
#include <gtest/gtest.h>

#include <memory>

#include <wx/filename.h>
#include <wx/init.h>

#include "Core/Settings/Options.h"
#include "HandHistory/Input/SiteConfig.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/Pacific/PacificAutoImporter.h"
#include "Sites/Pacific/PacificInterface.h"
#include "Sites/Pacific/PacificOptions.h"
#include "Sites/Pacific/PacificTableLocate.h"
#include "Sites/ProgramSites.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"
#include "Support/TitledWindowsKit.h"
#include "Support/TitledWindowsProcess.h"

namespace
{
// Turns the list into UTF-8 std::strings in the same order, so one EXPECT_EQ compares length,
// content and order, and a failure prints readable items.
std::vector<std::string> strings(const Array<wxString>& items)
{
    std::vector<std::string> out;
    for (const wxString& item : items)
        out.push_back(item.utf8_string());
    return out;
}

// The FULL flag creates missing parents and accepts a folder that is already there, so repeated
// calls are fine. A failed ASSERT leaves just this helper; the calling test is marked failed but
// runs on.
void makeDir(const wxString& path)
{
    ASSERT_TRUE(wxFileName::Mkdir(path, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) << path.utf8_string();
}

// A user folder and a client folder of the test's own, with a content file of its own.
class PacificSite : public testing::Test
{
protected:
    // The user folder has to exist before the option and the content file are written, as both
    // belong to it. m_client needs no step here: it is a plain member, built with the fixture.
    void SetUp() override
    {
        ProgramSites::registerAll();
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        Options::setString("Site.Pacific", "ClientFolder", m_client.path());
        // Install lines are name|application. The first two share the application 888poker, which
        // the folder test relies on: one folder, two launch names. No test installs PacificPoker,
        // so that skin stays undetected.
        writeContentFile("[Version]\nNumber=2.00\nDate=today\n[Install]\n1=888poker|888poker\n2=888 Casino|888poker\n"
                         "3=Pacific Poker|PacificPoker\n[SiteConfig]\n1=1|888poker\n2=2|Cassava\n[Brands]\nRomanian=888.ro\n");
    }
    void TearDown() override
    {
        // Back to the shipped list the program's tests read.
        PacificOptions::resetForTests(wxString(VN_SOURCE_DIR) + "/Data/Config/888.cfg");
        // Released here rather than by the destructor, so in the GUI fixture it goes while the wx
        // toolkit member is still alive.
        m_user.reset();
    }

    // Replaces the whole content file and then drops what was loaded, so the next getter reads the
    // new text. Without the reset, a test writing a second file would still see the rules of the
    // first.
    void writeContentFile(const std::string& text)
    {
        makeDir(Options::getConfigDirectory());
        ASSERT_TRUE(TestSupport::writeFile(Options::getConfigDirectory() + "/888.cfg", text));
        PacificOptions::resetForTests();
    }
    // An installed client is nothing more than a folder below Applications, so callers pass the
    // full name with its ending, such as "888poker.app".
    void install(const wxString& application) { makeDir(m_client.path() + "/Applications/" + application); }

    // Looks the site up in the program's registry by its id, so it works only after registerAll()
    // in SetUp.
    static SiteInterface* site() { return SiteInterfaceManager::sm_inst.getInterfaceFromID(PacificInterface::SITE_ID); }

    TestSupport::TempDir m_client;
    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
};

// The table type follows from the tournament number: an empty one gives "Cash", "123" gives
// "Tournament". Window handle, seat limit and players keep their defaults; tests that need them
// set them afterwards.
HandHistoryDatabase::hand_info tableHand(const wxString& table, const wxString& limit, const wxString& tourney = "")
{
    HandHistoryDatabase::hand_info hand;
    hand.table_name = table;
    hand.limit = limit;
    hand.tourney_number = tourney;
    hand.table_type = tourney.empty() ? "Cash" : "Tournament";
    hand.game = "Holdem";
    return hand;
}

WindowManager::window_detail window(uint32_t id, const wxString& title)
{
    WindowManager::window_detail w;
    w.window_number = id;
    w.window_title = title;
    return w;
}
}

TEST_F(PacificSite, IdentityAndSeatMappings)
{
    SiteInterface* pacific = site();
    // An ASSERT, because the checks below dereference the pointer.
    ASSERT_NE(pacific, nullptr);
    EXPECT_EQ(pacific->getSiteAbbr(), "PCF");
    EXPECT_EQ(pacific->getSiteName(), "Pacific Poker");
    EXPECT_EQ(pacific->getSiteDisplayName(), "888 Poker");
    EXPECT_TRUE(pacific->allowAutoTreatAs(false));
    // The literal pins the id itself; a comparison with SITE_ID would still pass if both changed
    // together.
    EXPECT_EQ(pacific->getHandHistory()->getSiteId(), 900);
    HandHistoryDatabase::hand_info hand;
    EXPECT_EQ(pacific->getStandardSeatMapping(hand, 6).getCount(), 6);
    // Index 7 holds 9 where a plain count from one would give 8, so nine-seat numbering is not
    // consecutive. This agrees with the seat count test, where a player in seat 8 makes the table
    // a ten-seat one.
    EXPECT_EQ(pacific->getStandardSeatMapping(hand, 9)[7], 9);
}

TEST_F(PacificSite, ContentFileRules)
{
    // Gaps end a section, lines of another number of pieces are logged and skipped, a
    // number that cannot be read is 0.
    writeContentFile("[Install]\n1=A|a\n2=bad\n3=C|c\n5=E|e\n[SiteConfig]\n1=x|Brand\n2=1|2|3\n3=4|Four\n");
    // Key 1 is kept, key 2 has a single piece and is skipped without ending the section, key 3 is
    // kept, and the absent key 4 ends it. So 5=E|e is not read and two skins remain.
    ASSERT_EQ(PacificOptions::getSkins().getCount(), 2);
    // Skipped lines leave no hole: the entry of key 3 sits at index 1.
    EXPECT_EQ(PacificOptions::getSkins()[1].application, "c");
    const Array<PacificOptions::site_info>& sites = PacificOptions::getSiteInfos();
    ASSERT_EQ(sites.getCount(), 2);
    // The "x" of "x|Brand" is no number, yet the line has two pieces, so the entry stays with
    // number 0. "1|2|3" is dropped, which puts "4|Four" at index 1.
    EXPECT_EQ(sites[0].number, 0);
    EXPECT_EQ(sites[0].name, "Brand");
    EXPECT_EQ(sites[1].number, 4);
    const std::vector<wxString> logged = m_user->logged("888pokerOptions");
    // One flag per expected message, as the log may hold other lines and the order does not matter
    // here.
    bool install = false, header = false, version = false;
    for (const wxString& line : logged)
    {
        install = install || line == "Unknown Install line:bad";
        header = header || line == "Unknown Hand Header line:1|2|3";
        // The text has no [Version] section, so number and date both read "Invalid". The counts
        // are those after skipping.
        version = version || line == "Config Version: Invalid (Invalid), Skins: 2, Sites: 2";
    }
    EXPECT_TRUE(install && header && version);

    // No sections: the defaults.
    writeContentFile("; nothing\n");
    ASSERT_EQ(PacificOptions::getSkins().getCount(), 1);
    EXPECT_EQ(PacificOptions::getSkins()[0].name, "Pacific Poker");
    ASSERT_EQ(PacificOptions::getSiteInfos().getCount(), 1);
    EXPECT_EQ(PacificOptions::getSiteInfos()[0].name, "Pacific");

    // A missing file leaves the lists empty, and they fill once the file is there.
    const wxString missingFile = m_client.path() + "/888.cfg";
    // A path in the client folder is used because the config directory still holds the file
    // written above.
    PacificOptions::resetForTests(missingFile);
    EXPECT_EQ(PacificOptions::getSiteInfos().getCount(), 0);
    // Asked twice on purpose: a failed load must not be remembered, so the second call tries again
    // and logs a second error, which the count below checks.
    EXPECT_EQ(PacificOptions::getSiteInfos().getCount(), 0);
    int missing = 0;
    for (const wxString& line : m_user->logged("888pokerOptions"))
        missing += line.StartsWith("ERROR: Config file not found: ") ? 1 : 0;
    EXPECT_GE(missing, 2);
    ASSERT_TRUE(TestSupport::writeFile(missingFile, "[SiteConfig]\n1=1|888poker\n"));
    // No reset after writing: the getter has to notice by itself that the file has appeared.
    EXPECT_EQ(PacificOptions::getSiteInfos().getCount(), 1);
}

// The shipped file names the corpus's brands and the brands the parser treats specially.
TEST(PacificContentFile, ShippedBrands)
{
    // This test has no fixture, so it names the shipped file itself instead of relying on the path
    // an earlier test left behind.
    PacificOptions::resetForTests(wxString(VN_SOURCE_DIR) + "/Data/Config/888.cfg");
    std::vector<std::string> brands;
    for (const PacificOptions::site_info& site : PacificOptions::getSiteInfos())
        brands.push_back(site.name.utf8_string());
    // The list may hold further brands; only these must be in it. The streamed name tells which
    // one is absent.
    for (const char* brand : {"888poker", "Cassava", "888.ro", "888poker.ca-on", "TowerTorneosPoker"})
        EXPECT_NE(std::find(brands.begin(), brands.end(), brand), brands.end()) << brand;
    EXPECT_FALSE(PacificOptions::danishBrand().empty());
    EXPECT_EQ(PacificOptions::romanianBrand(), "888.ro");
    EXPECT_GE(PacificOptions::getSkins().getCount(), 1);
}

TEST_F(PacificSite, FoldersDetectionAndInstalledClients)
{
    // Nothing installed: no folder, and the folder item says so.
    EXPECT_TRUE(PacificOptions::handHistoryDirectories().isEmpty());
    EXPECT_FALSE(PacificOptions::isInstalled());
    EXPECT_EQ(PacificInterface::directoriesMessage(), "888 Poker does not appear to be installed.");

    // Two skins of one application give its folder once; the launch list names both.
    install("888poker.app");
    // Only the .app folder was created, so detection builds this path from the application name
    // and does not ask for the HandHistory folder to exist.
    const wxString folder = m_client.path() + "/Applications/888poker.app/Contents/Resources/HandHistory";
    EXPECT_EQ(strings(PacificOptions::detectHandHistoryDirectories()), std::vector<std::string>{folder.utf8_string()});
    // Nothing has been stored yet, so the option falls back to the detected folders and equals the
    // line above.
    EXPECT_EQ(strings(PacificOptions::handHistoryDirectories()), std::vector<std::string>{folder.utf8_string()});
    Array<wxString> names, paths;
    site()->getDefaultLaunch(names, paths);
    // Names come in the order of the content file. "Pacific Poker" is left out because there is no
    // folder for its application.
    EXPECT_EQ(strings(names), (std::vector<std::string>{"888poker", "888 Casino"}));
    EXPECT_TRUE(site()->autoStartSuggestion());

    // An emptied list stays empty ("-"), and the importer then asks to be configured.
    PacificOptions::handHistoryDirectories(Array<wxString>());
    // The mark separates a list emptied on purpose from one never set. Without it the next read
    // would detect the installed client again and return its folder.
    EXPECT_EQ(Options::getString("Site.Pacific", "HandHistoryDirectories", wxString()), "-");
    EXPECT_TRUE(PacificOptions::handHistoryDirectories().isEmpty());
    SmartPointer<AutoImporter> importer = site()->getAutoImporter();
    wxString error;
    EXPECT_FALSE(importer->load(error));
    EXPECT_EQ(error, "888 auto-importer needs to be configured.");
    PacificOptions::handHistoryDirectoriesReset();
    // The reset removes the mark, so detection answers again and finds the one client still
    // installed.
    EXPECT_EQ(PacificOptions::handHistoryDirectories().getCount(), 1);
}

TEST_F(PacificSite, CentrePointsAndPreferredSeats)
{
    // The list is longer than the seat count asked for: 9 points for 6 seats, 10 for 7. Code that
    // walks it must use its own length, not the number of seats.
    EXPECT_EQ(PacificOptions::centerPoints(6).getCount(), 9);
    EXPECT_EQ(PacificOptions::centerPoints(6)[1], wxPoint(743, 162));
    EXPECT_EQ(PacificOptions::centerPoints(7).getCount(), 10);
    Options::setString("Site.Pacific", "CenterPoints.6", "1,2|bad|3,4");
    // The stored text replaces the built-in points entirely, so three pieces give three points.
    // The unreadable middle piece becomes (0,0) instead of being dropped, which keeps "3,4" at
    // index 2.
    ASSERT_EQ(PacificOptions::centerPoints(6).getCount(), 3);
    EXPECT_EQ(PacificOptions::centerPoints(6)[1], wxPoint(0, 0));

    // The seat chosen on the page is the one the HUD uses; without a choice the built-in.
    EXPECT_EQ(PacificOptions::preferredSeat(9), 6);
    // Declared outside the block so that it outlives the slot container: connections are cut
    // first, then the item is deleted. The caller owns the item.
    vnSiteConfigPreferredSeat* item = nullptr;
    {
        SlotContainer slots;
        item = site()->getConfigPreferredSeat(slots);
        ASSERT_NE(item, nullptr);
        // Stands in for the user picking seat 2 for nine-seat tables; the connected slot has to
        // store it.
        item->sigChanged.emit(9, 2);
        slots.disconnectAll();
    }
    delete item;
    EXPECT_EQ(PacificOptions::preferredSeat(9), 2);
    // Choices are kept per table size, so ten seats still give the built-in 7.
    EXPECT_EQ(PacificOptions::preferredSeat(10), 7);
    // Clearing the choice brings the built-in seat back.
    PacificOptions::preferredSeat(9, 0);
    // Storing 0 removes the key rather than writing a zero, which shows as the fallback text
    // coming back.
    EXPECT_EQ(Options::getString("Site.Pacific", "Preferred.9", "<none>"), "<none>");
    EXPECT_EQ(PacificOptions::preferredSeat(9), 6);
}

TEST_F(PacificSite, AutoImporterPatterns)
{
    const WatchedFolderImporter::Texts texts = PacificAutoImporter::texts();
    // The order is part of the check, since the lists are compared item by item.
    EXPECT_EQ(strings(texts.inclusions), (std::vector<std::string>{"*.txt", "* - Summary", "*.ots", "*.ohh"}));
    EXPECT_EQ(strings(texts.exclusions), std::vector<std::string>{"*.dat"});

    TestSupport::TempDir hands;
    ASSERT_TRUE(TestSupport::writeFile(hands.file("a.txt"), "x"));
    ASSERT_TRUE(TestSupport::writeFile(hands.file("Tourney 1 - Summary"), "x"));
    // "b.dat" fits the exclusion and none of the inclusions. "Tourney 1 - Summary" has no
    // extension and gets in by the "* - Summary" pattern alone.
    ASSERT_TRUE(TestSupport::writeFile(hands.file("b.dat"), "x"));
    Array<wxString> folders;
    folders.add(hands.path());
    PacificOptions::handHistoryDirectories(folders);
    SmartPointer<AutoImporter> importer = site()->getAutoImporter();
    wxString error;
    std::vector<std::string> files;
    for (const wxString& file : importer->getFileNames(error))
        files.push_back(wxFileName(file).GetFullName().utf8_string());
    // Directory order is not fixed, so the names are sorted. The comparison is by byte, which puts
    // the capital T before the small a.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"Tourney 1 - Summary", "a.txt"}));
}

TEST_F(PacificSite, SnapTablesAreFoundByWindowId)
{
    HandHistoryDatabase::hand_info hand = tableHand("Lisbon", "$0.10 NL FAST");
    hand.table_handle = 42;
    hand.max_seats = 7;
    HandHistoryDatabase::player_info hero;
    hero.name = "Me";
    hero.seat = 3;
    hero.is_hero = true;
    hand.players.add(hero);
    Array<WindowManager::window_detail> windows;
    // Both titles begin with "Snap Poker", and the wanted window comes second, so taking the first
    // Snap title would fail.
    windows.add(window(41, "Snap Poker"));
    windows.add(window(42, "Snap Poker Lisbon"));
    Array<WindowManager::window_detail> matched;
    Array<TableManager::table_detail> tables;
    site()->locateTableWindow(hand, windows, matched, tables);
    ASSERT_EQ(tables.getCount(), 1);
    EXPECT_EQ(matched[0].window_number, 42u);
    EXPECT_TRUE(matched[0].keep_on_retitle);
    // The layout name is put together from the hand: max_seats 7 gives "7 max" and the table type
    // gives "Cash".
    EXPECT_EQ(tables[0].layout_names[0], "888 Snap Poker - 7 max - Cash");
    // The built-in seat for seven seats, as this test stores no choice.
    EXPECT_EQ(tables[0].preferred_seat, 5);
    EXPECT_EQ(tables[0].hero_name, "Me");
    EXPECT_TRUE(tables[0].fast_fold_table);
    bool logged = false;
    for (const wxString& line : m_user->logged("PacificInterface"))
        logged = logged || line == "Found Snap Table: Snap Poker Lisbon";
    EXPECT_TRUE(logged);

    // A window id no window has: nothing.
    hand.table_handle = 7;
    // Fresh lists, so the count of 0 speaks for the second search alone. The window titled with
    // the table's name is still listed: for a Snap hand the title does not replace a wrong id.
    matched = Array<WindowManager::window_detail>();
    tables = Array<TableManager::table_detail>();
    site()->locateTableWindow(hand, windows, matched, tables);
    EXPECT_EQ(tables.getCount(), 0);
}

TEST_F(PacificSite, TitleSearches)
{
    struct Row
    {
        const char* what;
        HandHistoryDatabase::hand_info hand;
        std::vector<const char*> titles; // candidate windows in order
        const char* found;              // the title found, "" for none
    };
    // The hand's text carries the brand that the fixture's [Brands] section lists as Romanian, and
    // the expected title has Romanian wording. Table "#5" must be found as "nr.5".
    HandHistoryDatabase::hand_info romanian = tableHand("#5", "$1+$0.10|10/20 NL", "123");
    romanian.history_text = "***** 888.ro Hand History for Game 1 *****";
    // In the first row both titles contain the table name if case is ignored, but the "Hold'em"
    // one wins although it comes second. The wildcard row has "Turbo" between the tournament
    // number and the table, so a search for adjacent text would miss it.
    const Row rows[] = {
        {"Hold'em first", tableHand("Lisbon", "$0.10 NL"), {"lisbon x", "Hold'em Lisbon - 0.05/0.10"}, "Hold'em Lisbon - 0.05/0.10"},
        {"any case next", tableHand("Lisbon", "$0.10 NL"), {"Other", "Table LISBON"}, "Table LISBON"},
        {"bracketed ending cut", tableHand("Lisbon ($0.10 NL)", "$0.10 NL"), {"Hold'em Lisbon"}, "Hold'em Lisbon"},
        {"6 Max removed", tableHand("Lisbon 6 Max", "$0.10 NL (6 max)"), {"Lisbon - NL"}, "Lisbon - NL"},
        {"tournament", tableHand("5", "$1+$0.10|10/20 NL", "123"), {"Tournament: #123 table 5 - x"}, "Tournament: #123 table 5 - x"},
        {"tournament wildcard", tableHand("5", "$1+$0.10|10/20 NL", "123"), {"Tournament: #123 Turbo Table 5"},
         "Tournament: #123 Turbo Table 5"},
        {"Romanian", romanian, {"Turneu ID nr.123 Masa nr.5"}, "Turneu ID nr.123 Masa nr.5"},
        {"no match", tableHand("Lisbon", "$0.10 NL"), {"Porto"}, ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        Array<WindowManager::window_detail> windows;
        uint32_t id = 1;
        for (const char* title : row.titles)
            windows.add(window(id++, wxString::FromUTF8(title)));
        Array<WindowManager::window_detail> matched;
        Array<TableManager::table_detail> tables;
        PacificTableLocate::locateTableWindow(row.hand, windows, matched, tables);
        // An empty expected title marks a row that must find nothing; it skips the checks below,
        // which read the first result.
        if (!*row.found)
        {
            EXPECT_EQ(tables.getCount(), 0);
            continue;
        }
        ASSERT_EQ(tables.getCount(), 1);
        EXPECT_EQ(tables[0].window_title.utf8_string(), row.found);
        // Tournament windows stay matched when their title changes, cash windows found by title do
        // not. A Snap table is the cash exception, as its own test shows.
        EXPECT_EQ(matched[0].keep_on_retitle, row.hand.table_type == "Tournament");
    }
    bool logged = false;
    // The line comes from the "no match" row, the one search here that ends without a window.
    for (const wxString& line : m_user->logged("888poker"))
        logged = logged || line == "Could not match: Lisbon []";
    EXPECT_TRUE(logged);
}

TEST(PacificTableSeats, SeatCountOfAHandWithoutOne)
{
    HandHistoryDatabase::hand_info hand = tableHand("Lisbon", "$0.10 NL");
    // With no stated limit, no players and no hint in the texts, the count falls back to 9.
    EXPECT_EQ(PacificTableLocate::seatCount(hand), 9);
    HandHistoryDatabase::player_info eighth;
    eighth.seat = 8;
    hand.players.add(eighth);
    // A player in seat 8 raises the count to 10, because nine-seat tables do not use that number.
    EXPECT_EQ(PacificTableLocate::seatCount(hand), 10);
    EXPECT_EQ(PacificTableLocate::seatCount(tableHand("Royal", "$0.10 NL")), 10);
    EXPECT_EQ(PacificTableLocate::seatCount(tableHand("Lisbon", "$0.10 NL (6 max)")), 6);
    HandHistoryDatabase::hand_info stated = tableHand("Lisbon", "$0.10 NL");
    stated.max_seats = 4;
    // A stated max_seats goes before the fallback: the same hand without it counts 9.
    EXPECT_EQ(PacificTableLocate::seatCount(stated), 4);
}

namespace
{
class GuiPacificWindows : public PacificSite
{
protected:
    // Keeps wxWidgets initialised for the whole test: it is built before SetUp runs and destroyed
    // after TearDown.
    wxInitializer m_toolkit;
};
}

TEST_F(GuiPacificWindows, TablesFoundAmongTheListedWindows)
{
    TestSupport::TitledWindowsProcess client({"=808x585=888poker|Lobby", "=808x585=888poker|Hold'em Lisbon - 0.05/0.10",
                                              "=808x585=888poker|Tournament: #123 Turbo Table 5",
                                              "=808x585=888poker|Snap Poker Lisbon"});
    // The window ids are read only once the helper reports its windows are up.
    ASSERT_TRUE(client.ready());
    const Array<WindowManager::window_detail> listed = TestSupport::listedWindows(client.ids());
    ASSERT_EQ(listed.getCount(), 4);

    struct Row
    {
        const char* what;
        HandHistoryDatabase::hand_info hand;
        int window; // index into the helper's windows, -1 for none
    };
    // Same order as the windows given to the helper, without the part before the bar. Row::window
    // indexes this array and the helper's ids alike, so the three must change together.
    const char* titles[] = {"Lobby", "Hold'em Lisbon - 0.05/0.10", "Tournament: #123 Turbo Table 5", "Snap Poker Lisbon"};
    HandHistoryDatabase::hand_info snap = tableHand("Lisbon", "$0.10 NL FAST");
    // Real window ids are known only at run time, so the handle is taken from the fourth window.
    snap.table_handle = client.ids()[3];
    snap.max_seats = 6;
    // "Lisbon" is in two of the four titles. The cash hand must take the Hold'em window and the
    // FAST hand the Snap one, though both rows search the same list.
    const Row rows[] = {
        {"cash by title", tableHand("Lisbon", "$0.10 NL"), 1},
        {"tournament wildcard", tableHand("5", "$1+$0.10|10/20 NL", "123"), 2},
        {"Snap Poker by window id", snap, 3},
        {"no window fits", tableHand("Porto", "$0.10 NL"), -1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // A copy for each row, so nothing a search does to its list can reach the next row.
        Array<WindowManager::window_detail> windows = listed;
        Array<WindowManager::window_detail> matched;
        Array<TableManager::table_detail> tables;
        site()->locateTableWindow(row.hand, windows, matched, tables);
        // Handled before the cast to size_t below, which would turn -1 into a huge index.
        if (row.window < 0)
        {
            EXPECT_EQ(matched.getCount(), 0);
            EXPECT_EQ(tables.getCount(), 0);
            continue;
        }
        ASSERT_EQ(matched.getCount(), 1);
        ASSERT_EQ(tables.getCount(), 1);
        EXPECT_EQ(matched[0].window_number, client.ids()[static_cast<size_t>(row.window)]);
        EXPECT_EQ(tables[0].window_title.utf8_string(), titles[row.window]);
    }
}
