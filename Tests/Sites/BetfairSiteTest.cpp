// The Betfair site as the program registers it: identity, seat settings, the table-window
// finder over synthetic window lists and the importer that always asks to be configured.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Core/Settings/Options.h"
#include "HandHistory/Input/AutoImporter.h"
#include "Sites/Betfair/BetfairInterface.h"
#include "Sites/Betfair/BetfairOptions.h"
#include "Support/LoggedUserFolder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace
{
// Sets nothing but the number and the title. found() reports matches by number, so windows in one
// list need different ids for a test to tell which was taken.
WindowManager::window_detail window(uint32_t id, const std::string& title)
{
    WindowManager::window_detail w;
    w.window_number = id;
    w.window_title = wxString::FromUTF8(title);
    return w;
}

// A hand with a single player, whose seat number stands for the highest occupied seat. The table
// size depends on both that seat and the wording of the limit, so the two are passed separately.
HandHistoryDatabase::hand_info hand(const std::string& table, const std::string& limit, int highestSeat)
{
    HandHistoryDatabase::hand_info h;
    h.table_name = wxString::FromUTF8(table);
    h.table_type = "Cash";
    h.game = "Holdem";
    h.limit = wxString::FromUTF8(limit);
    HandHistoryDatabase::player_info player;
    player.seat = highestSeat;
    h.players.add(player);
    return h;
}

class BetfairSite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        // The copy is taken before status is replaced, since services() hands back the shared
        // object itself. The callback set next captures this and appends to m_lines.
        m_saved = AutoImporter::services();
        AutoImporter::services().status = [this](const AutoImporter::StatusEvent& event) {
            m_lines.push_back(event.message.utf8_string());
        };
    }
    void TearDown() override
    {
        // Puts the earlier callbacks back before the fixture dies; otherwise the shared services
        // would keep a lambda pointing at a destroyed m_lines.
        AutoImporter::services() = m_saved;
        m_user.reset();
    }
    static SiteInterface& site()
    {
        SiteInterface* found = SiteTestKit::registeredSite(BetfairInterface::SITE_ID);
        EXPECT_NE(found, nullptr);
        return *found;
    }
    // The windows taken for the hand and the table records made.
    static std::vector<uint32_t> found(const HandHistoryDatabase::hand_info& h,
                                       const std::vector<WindowManager::window_detail>& windows,
                                       Array<TableManager::table_detail>& records)
    {
        Array<WindowManager::window_detail> all;
        for (const auto& w : windows)
            all.add(w);
        Array<WindowManager::window_detail> matched;
        // matched starts empty on every call, but records belongs to the caller and is not cleared
        // here, so a test that calls twice with one array empties it itself.
        site().locateTableWindow(h, all, matched, records);
        std::vector<uint32_t> ids;
        for (const auto& w : matched)
            ids.push_back(w.window_number);
        return ids;
    }

    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    AutoImporter::Services m_saved;
    std::vector<std::string> m_lines;
};
}

TEST_F(BetfairSite, Identity)
{
    SiteInterface& betfair = site();
    EXPECT_EQ(betfair.getSiteID(), 1400);
    EXPECT_EQ(betfair.getSiteAbbr().utf8_string(), "BFR");
    EXPECT_EQ(betfair.getSiteName().utf8_string(), "Betfair");
    EXPECT_FALSE(betfair.autoStartSuggestion());
    EXPECT_FALSE(betfair.supportsAutoImport());
    EXPECT_TRUE(betfair.canOpenTable(3));
    EXPECT_EQ(betfair.getConfiguration(nullptr), nullptr);
}

TEST_F(BetfairSite, FinderMatchesTheTitleWithoutTheTablesLastWord)
{
    Array<TableManager::table_detail> records;
    // For table "Lobster 12" the finder drops "12" and wants a title ending in "Lobster". Window 1
    // carries the full name and is passed over; windows 2 and 3 both fit, yet just the earlier one
    // is taken and one record is made.
    const std::vector<WindowManager::window_detail> windows = {window(1, "Betfair Poker - Lobster 12"),
                                                               window(2, "Betfair Poker - Lobster"),
                                                               window(3, "Betfair Poker - Lobster")};
    EXPECT_EQ(found(hand("Lobster 12", "$0.10 NL (6 max)", 3), windows, records), std::vector<uint32_t>{2});
    ASSERT_EQ(records.getCount(), 1);
    // The limit is spelled "(6 max)" with a space, and with the player in seat 3 the nine-seat
    // layout is chosen; the "6-max" spelling in the next test gives six.
    EXPECT_EQ(records[0].layout_names[0].utf8_string(), "Betfair - 9 max - Cash");
    EXPECT_EQ(records[0].reference_size, wxSize(840, 400));
    EXPECT_TRUE(records[0].option_bits[1] && records[0].option_bits[4] && records[0].option_bits[8]);

    Array<TableManager::table_detail> none;
    EXPECT_TRUE(found(hand("Lobster 12", "$1 NL", 3), {window(1, "Betfair Poker - Lobster 12")}, none).empty());
    EXPECT_EQ(none.getCount(), 0);
}

TEST_F(BetfairSite, TableSizesPreferredSeatAndAutoCenter)
{
    // The limit's "6-max" gives six seats while the highest player sits in seat 4, but seat 8
    // cannot exist at such a table, so the size becomes nine and the reference size drops from
    // 990x490 to 840x400. Heads-up has its own layout name but shares the six-seat size.
    const struct
    {
        const char* what;
        const char* limit;
        int highest;
        const char* layout;
        wxSize size;
    } rows[] = {
        {"six seats", "$1 6-max", 4, "Betfair - 6 max - Cash", wxSize(990, 490)},
        {"a player in seat 8 makes a six-seat limit nine", "$1 6-max", 8, "Betfair - 9 max - Cash", wxSize(840, 400)},
        {"heads-up", "$1 2-max", 2, "Betfair - 2 max - Cash", wxSize(990, 490)},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        Array<TableManager::table_detail> records;
        found(hand("Oslo 1", row.limit, row.highest), {window(7, "Betfair Poker - Oslo")}, records);
        ASSERT_EQ(records.getCount(), 1);
        EXPECT_EQ(records[0].layout_names[0].utf8_string(), row.layout);
        EXPECT_EQ(records[0].reference_size, row.size);
    }

    // With centring off, the seat stored for six-seat tables, 4, reaches the record. Once
    // AutoCenter is on, the same stored 4 is passed over and the record says seat 1.
    Options::setString(BetfairOptions::GROUP, "Preferred.6", "4");
    Options::setString(BetfairOptions::GROUP, "AutoCenter", "false");
    Array<TableManager::table_detail> records;
    found(hand("Oslo 1", "$1 6-max", 4), {window(7, "Betfair Poker - Oslo")}, records);
    ASSERT_EQ(records.getCount(), 1);
    EXPECT_EQ(records[0].preferred_seat, 4);
    Options::setBoolean(BetfairOptions::GROUP, "AutoCenter", true);
    EXPECT_TRUE(BetfairOptions::autoCenterEnabled());
    records = Array<TableManager::table_detail>();
    found(hand("Oslo 1", "$1 6-max", 4), {window(7, "Betfair Poker - Oslo")}, records);
    ASSERT_EQ(records.getCount(), 1);
    EXPECT_EQ(records[0].preferred_seat, 1);
}

TEST_F(BetfairSite, CenterPoints)
{
    EXPECT_EQ(BetfairOptions::centerPoints(6).getCount(), 6);
    // Eight points are stored for nine seats. The result has nine points and starts at (290, 100),
    // not at the stored (1, 1), so a list of the wrong length does not replace the nine-seat
    // defaults.
    Options::setString(BetfairOptions::GROUP, "CenterPoints.9", "1,1|2,2|3,3|4,4|5,5|6,6|7,7|8,8");
    const Array<wxPoint> nine = BetfairOptions::centerPoints(9);
    ASSERT_EQ(nine.getCount(), 9);
    EXPECT_EQ(nine[0], wxPoint(290, 100));
    // Four seats behave differently: the three stored entries come back as three points, and the
    // unreadable "x" becomes (0, 0) instead of being dropped. Five seats, with nothing stored,
    // give an empty array, so callers must check the count before indexing.
    Options::setString(BetfairOptions::GROUP, "CenterPoints.4", "1,1|2,2|x");
    const Array<wxPoint> four = BetfairOptions::centerPoints(4);
    ASSERT_EQ(four.getCount(), 3);
    EXPECT_EQ(four[2], wxPoint(0, 0));
    EXPECT_EQ(BetfairOptions::centerPoints(5).getCount(), 0);
}

TEST_F(BetfairSite, TheImporterAlwaysAsksToBeConfigured)
{
    SmartPointer<AutoImporter> importer = site().getAutoImporter();
    ASSERT_TRUE(importer);
    wxString error;
    // load() fails, but the start line is reported all the same. The importer stays usable after
    // that: it lists no files, adds no feeders and still reports its count of zero.
    EXPECT_FALSE(importer->load(error));
    EXPECT_EQ(error.utf8_string(), "Betfair auto-importer needs to be configured.");
    EXPECT_NE(std::find(m_lines.begin(), m_lines.end(), "Betfair: Starting auto-import."), m_lines.end());
    EXPECT_TRUE(importer->getFileNames(error).getCount() == 0);
    Array<SmartPointer<HandHistoryFeeder>> feeders;
    importer->getNewFeeders(feeders);
    EXPECT_EQ(feeders.getCount(), 0);
    EXPECT_NE(std::find(m_lines.begin(), m_lines.end(), "Betfair: Found 0 files to monitor."), m_lines.end());
}
