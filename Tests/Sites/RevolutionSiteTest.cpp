// The Revolution site as the program registers it: its identity, settings, table-window
// finder on synthetic window lists, seat mappings, setup pages, automatic importer over a
// temporary folder, and the "player-list-filter" marker written to the test PostgreSQL.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Core/DirectoryMonitor.h"
#include "Core/Settings/Options.h"
#include "HandHistory/Input/AutoImporter.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteConfig.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Sites/Revolution/CakeHandHistory.h"
#include "Sites/Revolution/CakeInterface.h"
#include "Sites/Revolution/CakeOptions.h"
#include "Support/LoggedUserFolder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace
{
std::string utf8(const wxString& text)
{
    return text.utf8_string();
}

// Keeps the order of the folders, which matters where a missing folder has to stand before one
// that exists.
Array<wxString> list(const std::vector<wxString>& folders)
{
    Array<wxString> out;
    for (const wxString& folder : folders)
        out.add(folder);
    return out;
}

std::vector<wxPoint> vec(const Array<wxPoint>& points)
{
    return std::vector<wxPoint>(points.begin(), points.end());
}

std::vector<int> ints(const Array<int>& values)
{
    return std::vector<int>(values.begin(), values.end());
}

// Sets the number and the title alone; the finder tests rest on these two fields.
WindowManager::window_detail window(uint32_t id, const std::string& title)
{
    WindowManager::window_detail w;
    w.window_number = id;
    w.window_title = wxString::FromUTF8(title);
    return w;
}

// An empty tourney number makes a cash hand, any other a tournament hand. Seats of 0 stand for a
// hand without a known table size, so the finder has to work the size out from the other texts.
HandHistoryDatabase::hand_info handAt(const std::string& table, const std::string& tourney, int seats,
                                      const std::string& limit = "$1 NL")
{
    HandHistoryDatabase::hand_info hand;
    hand.table_name = wxString::FromUTF8(table);
    hand.tourney_number = wxString::FromUTF8(tourney);
    hand.table_type = tourney.empty() ? "Cash" : "Tournament";
    hand.game = "Holdem";
    hand.limit = wxString::FromUTF8(limit);
    hand.limit_raw = hand.limit;
    hand.max_seats = seats;
    return hand;
}

// Asks the registry for the site instead of constructing one, so the tests work on what
// registration set up.
CakeInterface& cake()
{
    SiteInterface* site = SiteTestKit::registeredSite(CakeInterface::SITE_ID);
    EXPECT_NE(site, nullptr);
    return *dynamic_cast<CakeInterface*>(site);
}

// The ids of the windows the site takes for the hand, and the table records it makes.
std::vector<uint32_t> found(const HandHistoryDatabase::hand_info& hand,
                            const std::vector<WindowManager::window_detail>& windows,
                            Array<TableManager::table_detail>* tables = nullptr)
{
    Array<WindowManager::window_detail> all;
    for (const auto& w : windows)
        all.add(w);
    Array<WindowManager::window_detail> matched;
    Array<TableManager::table_detail> records;
    // Fills both output arrays, the matched windows and one table record for each; the next check
    // holds them to equal length.
    cake().locateTableWindow(hand, all, matched, records);
    EXPECT_EQ(matched.getCount(), records.getCount());
    std::vector<uint32_t> ids;
    for (const auto& w : matched)
        ids.push_back(w.window_number);
    // Replaces what the caller's array held, so one array can serve many calls without records
    // piling up.
    if (tables)
        *tables = records;
    return ids;
}

class RevolutionSite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        DirectoryMonitor::inst()->init();
        // Taken before the status callback is replaced. A later copy would hold this fixture's own
        // callback, and TearDown would put that back.
        m_saved = AutoImporter::services();
        // The callback captures this, so it must be gone before the fixture is destroyed; TearDown
        // sees to that.
        AutoImporter::services().status = [this](const AutoImporter::StatusEvent& event) {
            m_lines.push_back(utf8(event.message));
        };
    }
    void TearDown() override
    {
        AutoImporter::services() = m_saved;
        m_user.reset();
    }
    // Looks for an exact whole line at any position; order and repeats are not checked.
    bool said(const std::string& line) const
    {
        return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
    }

    // Held by pointer so that it starts in SetUp and ends in TearDown, not with the fixture object
    // itself.
    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    AutoImporter::Services m_saved;
    std::vector<std::string> m_lines;
    TestSupport::TempDir m_folder;
};
}

TEST_F(RevolutionSite, IdentityAndParts)
{
    CakeInterface& site = cake();
    EXPECT_EQ(utf8(site.getSiteAbbr()), "CAK");
    EXPECT_EQ(utf8(site.getSiteName()), "Cake");
    EXPECT_EQ(utf8(site.getSiteDisplayName()), "Horizon Poker Network");
    // A dynamic_cast to the wrong type yields null, so this checks the concrete class, not merely
    // that a parser came back.
    EXPECT_TRUE(dynamic_cast<CakeHandHistory*>(site.getHandHistory().get()));
    EXPECT_TRUE(dynamic_cast<HandHistoryFeederText*>(site.getHandHistoryFeeder().get()));
    EXPECT_TRUE(site.ignoreSeatNumberTreatAs(false));
    EXPECT_TRUE(site.ignoreSeatNumberTreatAs(true));
    EXPECT_FALSE(site.autoStartSuggestion());
    EXPECT_FALSE(site.isLobbyOpen());
    EXPECT_FALSE(site.canOpenTable(1));
    EXPECT_TRUE(site.getActiveHero().empty());
    Array<wxString> names, commands;
    site.getDefaultLaunch(names, commands);
    EXPECT_EQ(names.getCount(), 0);
}

TEST_F(RevolutionSite, FolderCentrePointAndSeatSettings)
{
    // Splitting at semicolons gives a, an empty piece, b and another empty piece. The empty ones
    // are dropped, so two folders remain and b has index 1.
    Options::setString(CakeOptions::GROUP, "HandHistoryDirectories", "a;;b;");
    EXPECT_EQ(CakeOptions::handHistoryDirectories().getCount(), 2);
    EXPECT_EQ(utf8(CakeOptions::handHistoryDirectories()[1]), "b");
    // A lone dash means an empty list, not a folder of that name.
    Options::setString(CakeOptions::GROUP, "HandHistoryDirectories", "-");
    EXPECT_EQ(CakeOptions::handHistoryDirectories().getCount(), 0);
    CakeOptions::handHistoryDirectories(list({"/a", "/b"}));
    EXPECT_EQ(utf8(Options::getString(CakeOptions::GROUP, "HandHistoryDirectories", "")), "/a;/b;");
    // An empty list is stored as a dash rather than an empty string, the same mark the reader
    // accepts above.
    CakeOptions::handHistoryDirectories(Array<wxString>());
    EXPECT_EQ(utf8(Options::getString(CakeOptions::GROUP, "HandHistoryDirectories", "")), "-");
    EXPECT_EQ(CakeOptions::detectHandHistoryDirectories().getCount(), 0);
    EXPECT_FALSE(CakeOptions::isInstalled());

    EXPECT_EQ(vec(CakeOptions::centerPoints(2))[2], wxPoint(705, 270));
    // Ten points come back for seven seats, so a caller cannot take the number of points for the
    // number of seats.
    EXPECT_EQ(CakeOptions::centerPoints(7).getCount(), 10);
    EXPECT_EQ(vec(CakeOptions::centerPoints(7))[0], wxPoint(528, 110));
    // Points are split at the bar, coordinates at the comma. The unreadable middle piece becomes
    // (0, 0) instead of vanishing, so 5,6 keeps index 2.
    Options::setString(CakeOptions::GROUP, "CenterPoints.6", "1,2|bad|5,6");
    EXPECT_EQ(vec(CakeOptions::centerPoints(6)), (std::vector<wxPoint>{{1, 2}, {0, 0}, {5, 6}}));

    EXPECT_EQ(CakeOptions::preferredSeat(9), 0);
    CakeOptions::preferredSeat(9, 4);
    EXPECT_EQ(CakeOptions::preferredSeat(9), 4);
}

// The finder runs over window lists made up here. In the first case windows 2 and 3 both start
// with the table's name, yet just window 2 is taken: the first match ends the search.
TEST_F(RevolutionSite, TableWindowFinder)
{
    Array<TableManager::table_detail> tables;
    // Cash: the title's start before " - ", or its bracketed name without the happy hour.
    EXPECT_EQ(found(handAt("Pebble Beach", "", 6), {window(1, "Pebble - x"), window(2, "Pebble Beach - $1 NL"),
                                                   window(3, "Pebble Beach - again")},
                    &tables),
              (std::vector<uint32_t>{2}));
    ASSERT_EQ(tables.getCount(), 1);
    EXPECT_EQ(utf8(tables[0].layout_names[0]), "Revolution - 6 max - Cash");
    EXPECT_EQ(utf8(tables[0].layout_names[1]), "Cake Network - 6 max - Cash");
    EXPECT_EQ(tables[0].reference_size, wxSize(800, 600));
    EXPECT_EQ(tables[0].max_seats, 6);
    // Without "HAPPY HOUR - " the bracketed text is Pebble Beach, which matches although the title
    // starts with Lobby.
    EXPECT_EQ(found(handAt("Pebble Beach", "", 6), {window(4, "Lobby [HAPPY HOUR - Pebble Beach] x")}),
              (std::vector<uint32_t>{4}));
    // A bracketed name decides when there is one: Other is not the table, so the window is refused
    // although its title starts with the right name.
    EXPECT_EQ(found(handAt("Pebble Beach", "", 6), {window(5, "Pebble Beach - [Other]")}), std::vector<uint32_t>{});

    // Tournaments: the number after "Tournament: " and the table's last word after "Table ".
    EXPECT_EQ(found(handAt(" T123 4 ", "123", 0), {window(1, "Tournament: 1234 Table 4 - x"),
                                                   window(2, "Tournament: 123 Table 4 - x")},
                    &tables),
              (std::vector<uint32_t>{2}));
    // A tournament hand with 0 seats gets 10. In the list above window 1 is passed over because
    // 1234 merely begins with 123; the blanks around the table name do not hinder the match on 4.
    EXPECT_EQ(tables[0].max_seats, 10);

    // Seat counts without a table size.
    struct Size
    {
        std::string table;
        std::string limit;
        int seats;
    };
    // A size in the limit wins, so "(8 max)" gives 8. A table name ending in "1 on 1" gives 2, and
    // with neither hint the answer is 9.
    for (const Size& s : std::vector<Size>{{"A", "$1 NL (6 max)", 6},
                                           {"A", "$1 NL", 9},
                                           {"A 1 on 1", "$1 NL", 2},
                                           {"A", "$1 NL (8 max)", 8},
                                           {"A", "$1 NL (10 max)", 10}})
    {
        found(handAt(s.table, "", 0, s.limit), {window(1, s.table + " - x")}, &tables);
        ASSERT_EQ(tables.getCount(), 1) << s.limit;
        EXPECT_EQ(tables[0].max_seats, s.seats) << s.table << " " << s.limit;
    }
}

TEST_F(RevolutionSite, SeatMappings)
{
    HandHistoryDatabase::hand_info hand;
    CakeInterface& site = cake();
    EXPECT_EQ(ints(site.getReplayerSeatMapping(hand, 2)), (std::vector<int>{3, 8}));
    EXPECT_EQ(ints(site.getReplayerSeatMapping(hand, 6)), (std::vector<int>{1, 2, 3, 8, 9, 10}));
    // Eight seats give ten numbers, so the result can be longer than the seat count; nine seats
    // leave out 6.
    EXPECT_EQ(ints(site.getReplayerSeatMapping(hand, 8)), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(ints(site.getReplayerSeatMapping(hand, 9)), (std::vector<int>{1, 2, 3, 4, 5, 7, 8, 9, 10}));
    EXPECT_EQ(ints(site.getReplayerSeatMapping(hand, 5)), ints(SiteInterface::defaultReplayerSeatMapping(5)));
    EXPECT_EQ(ints(site.getStandardSeatMapping(hand, 6)), ints(site.getReplayerSeatMapping(hand, 6)));
}

TEST_F(RevolutionSite, SetupPages)
{
    // Declared before the pages, so it is destroyed after them.
    SlotContainer slots;
    const Array<SmartPointer<vnSiteConfigContainer>> pages = cake().getConfigContainers(slots);
    EXPECT_EQ(pages.getCount(), 2);
    std::unique_ptr<vnSiteConfigPreferredSeat> seat(cake().getConfigPreferredSeat(slots));
    ASSERT_TRUE(seat);
    seat->setSeat(1, 5); // the second size, 9 seats
    // setSeat() alone reaches the stored setting; no separate save call is needed.
    EXPECT_EQ(CakeOptions::preferredSeat(9), 5);
}

TEST_F(RevolutionSite, AutoImporter)
{
    wxString error;
    Options::setString(CakeOptions::GROUP, "HandHistoryDirectories", "-");
    SmartPointer<AutoImporter> importer = cake().getAutoImporter();
    EXPECT_FALSE(importer->load(error));
    EXPECT_EQ(utf8(error), "Revolution auto-importer needs to be configured.");
    EXPECT_TRUE(said("Revolution: Starting auto-import."));

    for (const char* name : {"a.txt", "b.ots", "c.ohh", "d.dat"})
        ASSERT_TRUE(TestSupport::writeFile(m_folder.file(name), "x\n"));
    TestSupport::TempDir other;
    const wxString missing = other.path() + "/missing";
    // The missing folder stands first, to show that its failure does not keep the second one from
    // being monitored.
    CakeOptions::handHistoryDirectories(list({missing, m_folder.path()}));
    importer = cake().getAutoImporter();
    ASSERT_TRUE(importer->load(error)) << utf8(error);
    // load() can return true and still fill in error: one folder worked, the other is reported.
    EXPECT_EQ(utf8(error), "Unable to monitor Revolution directory: " + utf8(missing));
    Array<SmartPointer<HandHistoryFeeder>> feeders;
    importer->getNewFeeders(feeders);
    EXPECT_EQ(feeders.getCount(), 3);
    for (const auto& feeder : feeders)
    {
        EXPECT_FALSE(feeder->getFileName().EndsWith(".dat"));
        // A feeder need not be a text feeder; the cast skips any other kind.
        if (auto* text = dynamic_cast<HandHistoryFeederText*>(feeder.get()))
            text->moveProcessed(false);
    }
    EXPECT_TRUE(said("Revolution: Loading hand history file: " + utf8(m_folder.file("a.txt"))));
    importer->stop();
    EXPECT_TRUE(said("Revolution: Stopping auto-import."));

    // With folders set but none usable, load() fails with another message than for an unconfigured
    // site.
    CakeOptions::handHistoryDirectories(list({missing}));
    importer = cake().getAutoImporter();
    EXPECT_FALSE(importer->load(error));
    EXPECT_EQ(utf8(error), "Revolution: No Directories to Monitor");
}

namespace
{
class PgRevolutionMarker : public ImportWriterFixture
{
};
}

TEST_F(PgRevolutionMarker, ImportCompletedMarksTheDatabaseOnceAfterRevolutionHands)
{
    CakeInterface& site = cake();
    ConnectionManager* manager = ConnectionManager::inst();
    // Reads the setting anew at each call; a missing marker and an empty one both come back as "".
    const auto filter = [manager] { return utf8(manager->getSetting("Main", "player-list-filter", "")); };
    // A run without Revolution hands writes nothing.
    site.importCompleted("Main", "Main");
    EXPECT_EQ(filter(), "");
    site.handImported();
    site.importCompleted("Main", "Main");
    EXPECT_EQ(filter(), ";Cake;");
    // importCompleted() sets the count back to 0, so a later run without hands of this site would
    // again leave the marker alone.
    EXPECT_EQ(site.importedHandCount(), 0);
    // A marker that is there is not written again.
    site.handImported();
    site.importCompleted("Main", "Main");
    EXPECT_EQ(filter(), ";Cake;");
    manager->setSetting("Main", "player-list-filter", ";Other;");
    site.handImported();
    site.importCompleted("Main", "Main");
    // Text from elsewhere is kept and the marker appended with both its semicolons, hence the two
    // side by side.
    EXPECT_EQ(filter(), ";Other;;Cake;");
}
