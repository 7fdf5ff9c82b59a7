// The Boss Media site as the program registers it: identity and answers, the options over
// a client folder of the test's own, the setup pages, the automatic importer on real
// folders (including a session file that grows while it is watched) and the table-window
// search on made-up window lists.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/filename.h>

#include "Core/DirectoryMonitor.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Input/AutoImporter.h"
#include "HandHistory/Input/SiteConfig.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/Boss/BossHandHistory.h"
#include "Sites/Boss/BossHandHistoryFeeder.h"
#include "Sites/Boss/BossInterface.h"
#include "Sites/Boss/BossOptions.h"
#include "Sites/Common/WatchedFolderImporter.h"
#include "Sites/ProgramSites.h"
#include "Support/LoggedUserFolder.h"
#include "Support/ParseEventRecorder.h"
#include "Support/TestSupport.h"

namespace
{
// Comparisons here are made on UTF-8 in std::string, which the test framework can print when they
// fail and which keeps letters beyond ASCII.
std::string utf8(const wxString& text)
{
    return text.utf8_string();
}

// Builds the program's own Array, the type the options and signals take, from a braced list.
Array<wxString> list(const std::vector<wxString>& items)
{
    Array<wxString> out;
    for (const wxString& item : items)
        out.add(item);
    return out;
}

// The way back from list(): lets a folder list be sorted and compared as a standard vector.
std::vector<std::string> strings(const Array<wxString>& items)
{
    std::vector<std::string> out;
    for (const wxString& item : items)
        out.push_back(utf8(item));
    return out;
}

// Gives each test the registered site, a user folder and an empty client folder of its own.
// BossImporter below extends it and calls its SetUp and TearDown.
class BossSite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // boss() looks the site up by its ID, so registration has to come before any use of it.
        ProgramSites::registerAll();
        CurrencyManager::m_inst.init();
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        // Set once the user folder exists, and pointing at the temporary folder, so that detection
        // searches the test's own tree and not a client installed on the machine.
        Options::setString(BossOptions::GROUP, "ClientFolder", m_client.path());
    }
    // The user folder goes first; the client folder lives until the fixture itself is destroyed.
    void TearDown() override { m_user.reset(); }

    // The path under the client folder where the tests lay out skins. Nothing here creates it: a
    // test makes the subfolders it needs, and until it does, the client appears to have no skins.
    wxString dataFolder() { return m_client.path() + "/Home/.local/share/Boss Media"; }
    static SiteInterface* boss() { return SiteInterfaceManager::sm_inst.getInterfaceFromID(BossInterface::SITE_ID); }

    TestSupport::TempDir m_client;
    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
};

// Fills the hand fields that the finder and the all-in check are tried with. A tourney number that
// is not empty turns the hand into a tournament, and highestSeat adds one player in that seat; 0
// leaves the hand without players.
HandHistoryDatabase::hand_info tableHand(const char* table, const char* limit, const char* tourney = "",
                                         int highestSeat = 0)
{
    HandHistoryDatabase::hand_info hand;
    hand.table_name = wxString::FromUTF8(table);
    hand.limit = limit;
    hand.tourney_number = tourney;
    hand.table_type = *tourney ? "Tournament" : "Cash";
    hand.game = "Holdem";
    if (highestSeat > 0)
    {
        // One player is enough to set the highest seat, as the seat number is the one thing given;
        // the other fields keep their defaults.
        HandHistoryDatabase::player_info player;
        player.seat = highestSeat;
        hand.players.add(player);
    }
    return hand;
}

Array<WindowManager::window_detail> windowsTitled(const std::vector<std::string>& titles)
{
    Array<WindowManager::window_detail> out;
    // Numbers count up from 100, so windows stay distinct even if two share a title.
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

TEST_F(BossSite, RegisteredWithItsIdentityAndAnswers)
{
    SiteInterface* site = boss();
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->getSiteID(), 700);
    EXPECT_EQ(site->getSiteAbbr(), "BMN");
    EXPECT_EQ(site->getSiteName(), "Boss Media");
    EXPECT_EQ(site->getSiteDisplayName(), "GTECH G2 (Boss)");
    // The casts check the concrete classes the site hands out, which a check for null would not
    // show.
    EXPECT_NE(dynamic_cast<BossHandHistory*>(site->getHandHistory().get()), nullptr);
    EXPECT_NE(dynamic_cast<BossHandHistoryFeeder*>(site->getHandHistoryFeeder().get()), nullptr);
    EXPECT_TRUE(site->allowAutoTreatAs(false));
    EXPECT_FALSE(site->canOpenTable(1));
    EXPECT_FALSE(site->isLobbyOpen());
    EXPECT_EQ(site->getExportEncoding(), 1);
    EXPECT_FALSE(site->autoStartSuggestion());
    // The same question is answered false before a logs folder exists and true after, so the
    // folder must be made between the two checks.
    vnMkPath(dataFolder() + "/EuroSuper Poker/logs");
    EXPECT_TRUE(site->autoStartSuggestion());

    struct Row
    {
        const char* what;
        const char* currency;
        const char* tourney;
        int year;
        bool valid;
    };
    // The kronor row is dated 2013, late enough for cash, so its refusal comes from the currency.
    // The two other cash years stand on either side of the limit, 2011 refused and 2012 accepted,
    // while a tournament of 2011 passes.
    const Row rows[] = {
        {"kronor cash", "SEK", "", 2013, false},
        {"cash of 2011", "USD", "", 2011, false},
        {"cash of 2012", "EUR", "", 2012, true},
        {"a tournament of 2011", "", "77", 2011, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        HandHistoryDatabase::hand_info hand = tableHand("T", "$1 NL", row.tourney);
        hand.currency = row.currency;
        // A date in the middle of the year, so that no time zone shift can move the hand into
        // another one.
        hand.start_time = wxDateTime(1, wxDateTime::Jun, row.year, 12, 0, 0);
        EXPECT_EQ(site->validAllinExp(0, hand), row.valid);
    }
}

TEST_F(BossSite, FoldersDetectedStoredAndEmptied)
{
    // Detection is tried before any folder is made; the folders created below would change the
    // answer.
    EXPECT_TRUE(BossOptions::detectHandHistoryDirectories().isEmpty()) << "no client folder";
    const wxString a = dataFolder() + "/EuroSuper Poker/logs";
    const wxString b = dataFolder() + "/Other/deep/logs";
    vnMkPath(a);
    vnMkPath(b);
    // Has no logs folder in it, so it must not appear in the result. The two logs folders above
    // lie at different depths and are both found.
    vnMkPath(dataFolder() + "/Other/cache");
    std::vector<std::string> found = strings(BossOptions::handHistoryDirectories());
    // The test does not rely on the order in which folders are detected, so the paths are sorted
    // before they are compared.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{utf8(a), utf8(b)})) << "never set: detected";
    // In the stored text a semicolon closes each path, the last one too. A stored list takes the
    // place of detection: the two real folders no longer show up.
    BossOptions::handHistoryDirectories(list({"/x", "/y"}));
    EXPECT_EQ(Options::getString(BossOptions::GROUP, "HandHistoryDirectories", ""), "/x;/y;");
    EXPECT_EQ(strings(BossOptions::handHistoryDirectories()), (std::vector<std::string>{"/x", "/y"}));
    // An empty list is stored as '-' and not as empty text, so that a choice of no folders differs
    // from never having chosen. With that mark the result is empty, although both logs folders are
    // still there to be detected.
    BossOptions::handHistoryDirectories(Array<wxString>());
    EXPECT_EQ(Options::getString(BossOptions::GROUP, "HandHistoryDirectories", ""), "-");
    EXPECT_TRUE(BossOptions::handHistoryDirectories().isEmpty());
    // The seat is kept per table size; storing 0 replaces the 4 and reads back as 0.
    BossOptions::preferredSeat(6, 4);
    EXPECT_EQ(BossOptions::preferredSeat(6), 4);
    BossOptions::preferredSeat(6, 0);
    EXPECT_EQ(BossOptions::preferredSeat(6), 0);
}

TEST_F(BossSite, TheTwoSetupPages)
{
    // Passed in when the pages are built and disconnected when the test is done with them; the
    // second set of pages gets a container of its own.
    SlotContainer slots;
    const Array<SmartPointer<vnSiteConfigContainer>> pages = boss()->getConfigContainers(slots);
    ASSERT_EQ(pages.getCount(), 2);
    // The first page holds the folder list, the second the preferred seat. The casts are followed
    // by assertions, since a null pointer would otherwise be used on the next line.
    auto* folders = wxDynamicCast(pages[0]->getItems()[0].get(), vnSiteConfigDirectories);
    ASSERT_NE(folders, nullptr);
    EXPECT_EQ(folders->message, "No GTECH G2 (Boss) skins appear to be installed.");
    // Emitting the signal stands for the user's edit; the handler behind it writes the list to the
    // options, which the next line reads back.
    folders->sigChanged.emit(list({"/z"}));
    EXPECT_EQ(strings(BossOptions::handHistoryDirectories()), std::vector<std::string>{"/z"});
    auto* seat = wxDynamicCast(pages[1]->getItems()[0].get(), vnSiteConfigPreferredSeat);
    ASSERT_NE(seat, nullptr);
    ASSERT_EQ(seat->tableSizes.getCount(), 6);
    // Position 3 is the six-seat table in the sizes, the images and the seat points alike, so
    // these arrays have to keep the same order.
    EXPECT_EQ(seat->tableSizes[3], 6);
    EXPECT_EQ(seat->images[3], "Sites/GTech/PrefSeatCfg-GTech-6m.png");
    EXPECT_EQ(seat->images[4], "Sites/PokerStars/PrefSeatCfg-PokerStars-5m.png");
    EXPECT_EQ(seat->seatPoints[3][0], wxPoint(435, 70));
    EXPECT_EQ(seat->seatSize, wxSize(58, 58));
    // Takes the position in the size list, not the number of seats: position 3 with seat 2 is
    // stored as seat 2 for tables of six.
    seat->setSeat(3, 2);
    EXPECT_EQ(BossOptions::preferredSeat(6), 2);
    slots.disconnectAll();

    // Now a skin with a logs folder is on disk, and the page built again comes without the
    // message.
    vnMkPath(dataFolder() + "/Skin/logs");
    SlotContainer again;
    const Array<SmartPointer<vnSiteConfigContainer>> installed = boss()->getConfigContainers(again);
    auto* found = wxDynamicCast(installed[0]->getItems()[0].get(), vnSiteConfigDirectories);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->message, "");
    again.disconnectAll();
}

TEST_F(BossSite, TheFinderMatchesTitlesAndCountsSeats)
{
    struct Row
    {
        const char* what;
        HandHistoryDatabase::hand_info hand;
        std::vector<std::string> titles;
        std::vector<std::string> matched;
        int seats;
    };
    // 'Table 55' is left out because the name must not run on into another digit. The o with two
    // dots is two bytes but one character, so an X fits in its place and the two letters 'oe' do
    // not. Where the limit names no size the answer is 10 seats; '(6 max)' gives 6 with the
    // highest player in seat 6, and 10 with one in seat 7.
    const std::vector<Row> rows = {
        {"a cash table by name, in any letter case",
         tableHand("Table 5", "$1 NL"),
         {"Boss - Table 5 - EuroSuper Poker", "Table 5 | Lobby", "Table 55 - EuroSuper Poker"},
         {"Boss - Table 5 - EuroSuper Poker", "Table 5 | Lobby"},
         10},
        {"a letter beyond ASCII matches any one character", tableHand("G\xC3\xB6teborg", "$1 NL (6 max)", "", 6),
         {"Boss - GXteborg - Skin", "Boss - Goeteborg - Skin"}, {"Boss - GXteborg - Skin"}, 6},
        {"six seats named but a player in seat 7", tableHand("T", "$1 NL (6 max)", "", 7), {"x - T - y"},
         {"x - T - y"}, 10},
        {"a tournament table by its part after the comma", tableHand("Daily Freeroll, Table 3", "100/200 NL", "9"),
         {"Lobby", "Daily Freeroll - Table 3 - Skin"}, {"Daily Freeroll - Table 3 - Skin"}, 10},
        {"a tournament name with a dash", tableHand("Turbo-12", "100/200 NL", "9"),
         {"Turbo 12", "Tournament: Turbo (table 2)"}, {"Tournament: Turbo (table 2)"}, 10},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        Array<WindowManager::window_detail> windows = windowsTitled(row.titles);
        Array<WindowManager::window_detail> matched;
        Array<TableManager::table_detail> tables;
        // Fills matched and tables together, one table entry for each window taken; the counts are
        // asserted equal below.
        boss()->locateTableWindow(row.hand, windows, matched, tables);
        std::vector<std::string> titles;
        for (const auto& window : matched)
            titles.push_back(utf8(window.window_title));
        EXPECT_EQ(titles, row.matched);
        ASSERT_EQ(tables.getCount(), matched.getCount());
        for (const auto& table : tables)
        {
            EXPECT_EQ(table.max_seats, row.seats);
            // The layout name joins the seat count and the table type, for example 'Boss - 6 max -
            // Cash', so a wrong count would also lead to another layout.
            EXPECT_EQ(utf8(table.layout_names[0]),
                      "Boss - " + std::to_string(row.seats) + " max - " + utf8(row.hand.table_type));
        }
    }
}

// A skin that shows its tables in the mini view: the table size the limit names, the mini
// view's layout, size, centre points and its own hero seat, whatever is stored.
TEST_F(BossSite, TheMiniViewOfASkin)
{
    // The folder name has a blank where the window title says 'EuroSuperPoker'. The skin has to be
    // recognised from the title all the same, or its options would not be found.
    const wxString skin = dataFolder() + "/EuroSuper Poker";
    ASSERT_TRUE(wxFileName::Mkdir(skin, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(TestSupport::writeFile(skin + "/options.cfg", "SOUND=0\nIDOC_MINIVIEW=1\n"));
    // A stored seat that must lose at first: the mini view brings its own seat 4, and the normal
    // view further down returns this 2.
    BossOptions::preferredSeat(6, 2);

    Array<WindowManager::window_detail> windows = windowsTitled({"Boss - Table 5 - EuroSuperPoker"});
    Array<WindowManager::window_detail> matched;
    Array<TableManager::table_detail> tables;
    // A player in seat 7 makes a normal table ten seats big, as in the finder test; here the size
    // in the limit stands.
    boss()->locateTableWindow(tableHand("Table 5", "$1 NL (6 max)", "", 7), windows, matched, tables);
    ASSERT_EQ(tables.getCount(), 1);
    const TableManager::table_detail& table = tables[0];
    EXPECT_EQ(table.max_seats, 6) << "a player in seat 7 does not make a mini-view table bigger";
    EXPECT_EQ(utf8(table.layout_names[0]), "Boss - 6 max - MiniView - Cash");
    EXPECT_EQ(table.reference_size, wxSize(504, 348));
    EXPECT_EQ(table.preferred_seat, 4);
    ASSERT_EQ(table.center_points.getCount(), 6);
    EXPECT_EQ(table.center_points[0], wxPoint(248, 71));

    // Without the mini view: the normal table and the stored seat.
    ASSERT_TRUE(TestSupport::writeFile(skin + "/options.cfg", "{\nIDOC_MINIVIEW=1\n}\nIDOC_MINIVIEW = 1\n"));
    // The rewritten file has the key inside a block and once more with blanks around the equals
    // sign, and neither turns the mini view on. Fresh arrays keep the results of the first search
    // from being counted again.
    matched = Array<WindowManager::window_detail>();
    tables = Array<TableManager::table_detail>();
    // The highest seat is 6 this time, because without the mini view seat 7 would give ten seats
    // in place of the six expected below.
    boss()->locateTableWindow(tableHand("Table 5", "$1 NL (6 max)", "", 6), windows, matched, tables);
    ASSERT_EQ(tables.getCount(), 1);
    EXPECT_EQ(utf8(tables[0].layout_names[0]), "Boss - 6 max - Cash");
    EXPECT_EQ(tables[0].reference_size, wxSize(800, 600));
    EXPECT_EQ(tables[0].preferred_seat, 2);
    ASSERT_EQ(tables[0].center_points.getCount(), 6);
    EXPECT_EQ(tables[0].center_points[0], wxPoint(740, 260));
}

TEST_F(BossSite, MiniViewSettingsOfTheSkins)
{
    struct Row
    {
        const char* what;
        const char* folder;
        const char* options;
        const char* skin;
        bool miniView;
    };
    // The skin column is the name asked for and the folder column is where its options lie, and
    // they need not agree: 'Betclick Poker' serves 'BetClic Poker', and 'skins/Other' serves
    // 'Other'. With the key given as 0 and then as 1, the answer is false. A missing file or skin
    // also reads as false.
    const std::vector<Row> rows = {
        {"the key at the top level", "EuroSuper Poker", "A=1\nIDOC_MINIVIEW=1\n", "EuroSuperPoker", true},
        {"the key inside a block is not read", "EuroSuper Poker", "{\nIDOC_MINIVIEW=1\n}\n", "EuroSuperPoker", false},
        {"a key with blanks is another key", "EuroSuper Poker", "IDOC_MINIVIEW = 1\n", "EuroSuperPoker", false},
        {"the first key decides", "EuroSuper Poker", "IDOC_MINIVIEW=0\nIDOC_MINIVIEW=1\n", "EuroSuperPoker", false},
        {"BetClic's folder name", "Betclick Poker", "IDOC_MINIVIEW=1\n", "BetClic Poker", true},
        {"a skin folder found deeper down", "skins/Other", "IDOC_MINIVIEW=1\n", "Other", true},
        {"no options file", "Empty", nullptr, "Empty", false},
        {"no such skin", "Empty", nullptr, "Missing", false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        const wxString folder = dataFolder() + "/" + row.folder;
        // The first four rows share a folder. With the full-path flag, Mkdir also succeeds on a
        // folder that already exists, so each of them can write its options over those of the row
        // before.
        ASSERT_TRUE(wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        // A null pointer means that no options file is written at all, which is different from
        // writing an empty one.
        if (row.options)
        {
            ASSERT_TRUE(TestSupport::writeFile(folder + "/options.cfg", row.options));
        }
        EXPECT_EQ(BossOptions::miniViewEnabled(row.skin), row.miniView);
    }
}

TEST_F(BossSite, CentrePointsStoredAndBuiltIn)
{
    // Writes each point with a bar behind it, so a list becomes one comparable text and a list
    // without points gives an empty one.
    auto points = [](int seats, bool mini) {
        std::string text;
        for (const wxPoint& p : BossOptions::centerPoints(seats, mini))
            text += std::to_string(p.x) + "," + std::to_string(p.y) + "|";
        return text;
    };
    EXPECT_EQ(points(2, false), "692,365|104,365|");
    EXPECT_EQ(points(2, true), "241,50|241,206|");
    // Five points do not cover six seats, so the stored text is passed over and the six built-in
    // points come back.
    Options::setString(BossOptions::GROUP, "CenterPoints.6", "1,1|2,2|3,3|4,4|5,5");
    EXPECT_EQ(points(6, false), "740,260|678,430|498,465|309,465|130,447|78,260|") << "five points for six seats";
    // Six entries this time, so they are used, for the mini view as well. The last, '6', has no
    // comma but still counts as an entry.
    Options::setString(BossOptions::GROUP, "CenterPoints.6", "1,1|2,2|3,3|4,4|5,5|6");
    EXPECT_EQ(points(6, true), "1,1|2,2|3,3|4,4|5,5|0,0|") << "six stored points win; one without a comma is (0, 0)";
    EXPECT_EQ(points(7, false), "") << "no built-in points for seven seats";
    // Three points for seven seats come back as they stand, unlike the five for six seats; this
    // size has no built-in set to take their place.
    Options::setString(BossOptions::GROUP, "CenterPoints.7", "10,20|30,40|50,60");
    EXPECT_EQ(points(7, false), "10,20|30,40|50,60|");
}

// ---- The automatic importer --------------------------------------------------------------

namespace
{
// Adds a folder to watch and a record of the importer's status messages to the site fixture.
class BossImporter : public BossSite
{
protected:
    void SetUp() override
    {
        // The base goes first, as it registers the site and makes the user folder and options the
        // importer works with.
        BossSite::SetUp();
        DirectoryMonitor::inst()->init();
        // Copied before the status handler is replaced, so that TearDown can put the earlier
        // services back for the tests that follow.
        m_saved = AutoImporter::services();
        // The handler holds a pointer to this fixture and must not outlive it; restoring m_saved
        // in TearDown removes it.
        AutoImporter::services().status = [this](const AutoImporter::StatusEvent& event) {
            m_lines.push_back(utf8(event.message));
        };
    }
    void TearDown() override
    {
        AutoImporter::services() = m_saved;
        BossSite::TearDown();
    }

    TestSupport::TempDir m_folder;
    AutoImporter::Services m_saved;
    // Messages in order of arrival; they are not cleared between the two importers of one test.
    std::vector<std::string> m_lines;
};
}

TEST_F(BossImporter, MessagesAndTheFilesItTakes)
{
    // Stores the mark for no folders, so detection does not step in and the importer has nothing
    // to watch.
    BossOptions::handHistoryDirectories(Array<wxString>());
    SmartPointer<AutoImporter> importer = boss()->getAutoImporter();
    wxString error;
    EXPECT_FALSE(importer->load(error));
    EXPECT_EQ(utf8(error), "GTECH G2 (Boss) auto-importer needs to be configured.");
    // The start message is sent even though loading fails, while the refusal comes back in the
    // error text and not as a status line.
    EXPECT_EQ(m_lines, std::vector<std::string>{"GTECH G2 (Boss): Starting auto-import."});
    importer->stop();

    // Of the two XML files session1.xml is taken and other.xml is not; the .txt and .log files are
    // taken, and d.dat is passed over.
    for (const char* name : {"session1.xml", "other.xml", "b.txt", "c.log", "d.dat"})
        ASSERT_TRUE(TestSupport::writeFile(m_folder.file(name), "x\n")) << name;
    BossOptions::handHistoryDirectories(list({m_folder.path()}));
    // After the folder list has changed a new importer is asked for; the stopped one is not loaded
    // again.
    importer = boss()->getAutoImporter();
    ASSERT_TRUE(importer->load(error)) << utf8(error);
    Array<SmartPointer<HandHistoryFeeder>> feeders;
    importer->getNewFeeders(feeders);
    std::vector<std::string> names;
    for (const auto& feeder : feeders)
    {
        names.push_back(utf8(wxFileName(feeder->getFileName()).GetFullName()));
        // The cast gives null for feeders of other types, so the switch is set on text feeders
        // alone.
        if (auto* text = dynamic_cast<HandHistoryFeederText*>(feeder.get()))
            text->moveProcessed(false);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"b.txt", "c.log", "session1.xml"}));
    // The message carries the full path. It is searched for among the lines, because those of the
    // first importer are still there.
    EXPECT_NE(std::find(m_lines.begin(), m_lines.end(),
                        "GTECH G2 (Boss): Loading hand history file: " + utf8(m_folder.file("b.txt"))),
              m_lines.end());
    // Lets go of the feeders before the importer is stopped.
    feeders = Array<SmartPointer<HandHistoryFeeder>>();
    importer->stop();
    EXPECT_NE(std::find(m_lines.begin(), m_lines.end(), "GTECH G2 (Boss): Stopping auto-import."), m_lines.end());
    EXPECT_NE(dynamic_cast<BossHandHistory*>(importer->getHandHistory().get()), nullptr);
}
