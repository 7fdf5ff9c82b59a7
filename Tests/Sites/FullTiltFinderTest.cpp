// The Full Tilt table-window finder of the registered site on synthetic window lists: by
// window id, by title with the tournament and table tags, the client's short forms of
// Matrix and Sit & Go, a cash table's entry, the seat-count guess and the preferred seat.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/TableManager.h"
#include "Sites/FullTilt/FullTiltOptions.h"
#include "Support/LoggedUserFolder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"
#include "Support/TitledWindowsKit.h"
#include "Support/TitledWindowsProcess.h"

#include <wx/init.h>

namespace
{
// Sets the id and title alone; the other fields stay as window_detail makes them, so these lists
// test the finder on nothing else.
WindowManager::window_detail window(uint32_t id, const std::string& title)
{
    WindowManager::window_detail w;
    w.window_number = id;
    w.window_title = wxString::FromUTF8(title);
    return w;
}

// With seats at 0 the finder has to work out the table size itself, from the limit text and the
// seats taken. One player in highestSeat is enough for that; 0 leaves the hand without players.
HandHistoryDatabase::hand_info handAt(const std::string& table, const std::string& type, int seats,
                                      const std::string& tourney = "", const std::string& limit = "$1 NL",
                                      int highestSeat = 0)
{
    HandHistoryDatabase::hand_info hand;
    hand.table_name = wxString::FromUTF8(table);
    hand.table_type = type;
    hand.tourney_number = wxString::FromUTF8(tourney);
    hand.game = "Holdem";
    hand.limit = wxString::FromUTF8(limit);
    hand.max_seats = seats;
    if (highestSeat > 0)
    {
        HandHistoryDatabase::player_info player;
        player.seat = highestSeat;
        hand.players.add(player);
    }
    return hand;
}

class FullTiltFinder : public ::testing::Test
{
protected:
    // The user folder comes first, so that the option is set while it is in force. The caches are
    // cleared after the option is set, so that nothing remembered from an earlier client folder
    // answers for this test's empty one.
    void SetUp() override
    {
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        Options::setString(FullTiltOptions::GROUP, "ClientFolder", m_client.path());
        FullTiltOptions::clearCaches();
        m_site = SiteTestKit::registeredSite(300);
    }
    // The user folder goes here, while m_client, which the option names, still exists.
    void TearDown() override { m_user.reset(); }

    // The ids of the windows taken, with the records made.
    std::vector<uint32_t> found(const HandHistoryDatabase::hand_info& hand, const std::vector<WindowManager::window_detail>& windows,
                                Array<TableManager::table_detail>* tables = nullptr)
    {
        Array<WindowManager::window_detail> all;
        for (const auto& w : windows)
            all.add(w);
        Array<WindowManager::window_detail> matched;
        Array<TableManager::table_detail> records;
        m_site->locateTableWindow(hand, all, matched, records);
        // The two arrays run in parallel, one record for a matched window. This is EXPECT because
        // ASSERT returns without a value and cannot stand in a function that returns one.
        EXPECT_EQ(matched.getCount(), records.getCount());
        std::vector<uint32_t> ids;
        for (const auto& w : matched)
            ids.push_back(w.window_number);
        // The caller's array is replaced, not added to, so a test can pass the same one again and
        // read index 0 after each call.
        if (tables)
            *tables = records;
        return ids;
    }

    TestSupport::TempDir m_client;
    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    SiteInterface* m_site = nullptr;
};
}

TEST_F(FullTiltFinder, ByTitle)
{
    ASSERT_NE(m_site, nullptr);
    struct Row
    {
        const char* what;
        HandHistoryDatabase::hand_info hand;
        std::vector<WindowManager::window_detail> windows;
        std::vector<uint32_t> expected;
    };
    // Two windows share the Aurora title and only the first, 2, is taken. Entry number 123456E3
    // has to fit a title that says 123456, and then Table 12 rules out Table 13. For the matrix,
    // 2446694474 is the title's 244669447 with a 4 added: that last digit picks Match 4, while the
    // Table 2 in the hand's own name picks nothing.
    const std::vector<Row> rows = {
        {"a cash table by its name", handAt("Aurora (6 max)", "Cash", 6),
         {window(1, "Lobby"), window(2, "Aurora (6 max) - $0.05/$0.10 - No Limit Hold'em"),
          window(3, "Aurora (6 max) - $0.05/$0.10 - No Limit Hold'em")},
         {2}},
        {"a multi-entry tournament by tournament and table tags",
         handAt("Sunday (123456), Table 12", "Tournament", 9, "123456E3"),
         {window(1, "Sunday - 10/20 - No Limit Hold'em - Tournament 123456 - Table 13"),
          window(2, "Sunday - 10/20 - No Limit Hold'em - Tournament 123456 - Table 12")},
         {2}},
        {"a matrix match", handAt("$26 Super Turbo Matrix (244669447), Table 2", "Tournament", 6, "2446694474"),
         {window(1, "$26 Super Turbo M... - 15/30 - Tournament 244669447, Match 3"),
          window(2, "$26 Super Turbo M... - 15/30 - Tournament 244669447, Match 4")},
         {2}},
        {"Sit&Go written without blanks", handAt("$10 + $1 Sit & Go (555), Table 1", "Tournament", 9, "555"),
         {window(7, "$10+$1 Sit&Go - 10/20 - Tournament 555 - Table 1")},
         {7}},
        {"a cash entry table ends with its entry", handAt("Gallery - Entry 2", "Cash", 6),
         {window(1, "Gallery - $1/$2 - Entry 1"), window(2, "Gallery - $1/$2 - Entry 2")},
         {2}},
        {"no title fits", handAt("Aurora", "Cash", 6), {window(1, "Borealis - $1/$2")}, {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(found(row.hand, row.windows), row.expected) << row.what;
}

TEST_F(FullTiltFinder, SeatCountsAndPreferredSeats)
{
    ASSERT_NE(m_site, nullptr);
    Array<TableManager::table_detail> tables;
    // The 6-max guess is refused with a player in seat 7.
    found(handAt("Aurora", "Cash", 0, "", "$1 NL (6 max)", 7), {window(1, "Aurora - $1")}, &tables);
    // The checks below read index 0, so the test stops here if no window was taken.
    ASSERT_EQ(tables.getCount(), 1);
    EXPECT_EQ(tables[0].max_seats, 9);
    // The layout name, the reference size and the number of centre points must agree with the nine
    // seats settled on, not with the six in the limit text.
    EXPECT_EQ(tables[0].layout_names[0], "Full Tilt - 9 max - Classic View - Cash");
    EXPECT_EQ(tables[0].reference_size, wxSize(794, 547));
    EXPECT_EQ(tables[0].center_points.getCount(), 9);
    EXPECT_FALSE(tables[0].option_bits[4]) << "a cash table";

    // The same limit text with the highest player in seat 5: six seats can hold the hand, so the
    // guess stands.
    found(handAt("Aurora", "Cash", 0, "", "$1 NL (6 max)", 5), {window(1, "Aurora - $1")}, &tables);
    EXPECT_EQ(tables[0].max_seats, 6);
    EXPECT_EQ(tables[0].preferred_seat, 3) << "a cash table's centre seat";

    found(handAt("Aurora", "Cash", 7), {window(1, "Aurora - $1")}, &tables);
    EXPECT_EQ(tables[0].preferred_seat, 0) << "seven seats have no centre";

    found(handAt("Turbo (99), Table 1", "Tournament", 3, "99"), {window(1, "Turbo - 10/20 - Tournament 99 - Table 1")}, &tables);
    EXPECT_EQ(tables[0].preferred_seat, 2) << "three seats centre whatever Auto Center says";

    // The six seats come from the limit text again, as seat 4 fits. The title and tournament are
    // those of the three-seat case above, so the lost preference is due to the table size.
    found(handAt("Turbo (99), Table 1", "Tournament", 0, "99", "10/20 NL (6 max)", 4),
          {window(1, "Turbo - 10/20 - Tournament 99 - Table 1")}, &tables);
    // Bit 4 was false for the cash table above; a tournament table sets it together with 5, 7 and
    // 8.
    EXPECT_TRUE(tables[0].option_bits[4] && tables[0].option_bits[5] && tables[0].option_bits[7] && tables[0].option_bits[8]);
    EXPECT_EQ(tables[0].preferred_seat, 0) << "a tournament table of six without Auto Center";

    // Set last, because the six-seat case above needs it off. No cache is cleared in between: the
    // option has to count at the next search.
    Options::setBoolean(FullTiltOptions::GROUP, "AutoCenter", true);
    found(handAt("Turbo (99), Table 1", "Tournament", 6, "99"), {window(1, "Turbo - 10/20 - Tournament 99 - Table 1")}, &tables);
    EXPECT_EQ(tables[0].preferred_seat, 3) << "Auto Center";
}

TEST_F(FullTiltFinder, ByWindowId)
{
    ASSERT_NE(m_site, nullptr);
    HandHistoryDatabase::hand_info hand = handAt("Rush Aurora", "Cash", 6);
    hand.table_handle = 42;
    Array<TableManager::table_detail> tables;
    // Window 41 has the table's name in its title and window 42 has not, yet 42 is taken: the id
    // outranks the title.
    EXPECT_EQ(found(hand, {window(41, "Rush Aurora - $1"), window(42, "Full Tilt Rush")}, &tables), std::vector<uint32_t>{42});
    ASSERT_EQ(tables.getCount(), 1);
    EXPECT_TRUE(tables[0].fast_fold_table);
    // A fast-fold table offers two layouts, and the order matters: the Rush layout first, then the
    // ordinary one of the same size.
    ASSERT_EQ(tables[0].layout_names.getCount(), 2);
    EXPECT_EQ(tables[0].layout_names[0], "Full Tilt - Rush 6 max - Classic View - Cash");
    EXPECT_EQ(tables[0].layout_names[1], "Full Tilt - 6 max - Classic View - Cash");
    // An ordinary cash table of six gets seat 3 in the test above; this one gets none.
    EXPECT_EQ(tables[0].preferred_seat, 0);
    // An id no window has: nothing, even when a title fits.
    hand.table_handle = 99;
    EXPECT_TRUE(found(hand, {window(41, "Rush Aurora - $1")}).empty());
}

namespace
{
// The toolkit is a member, so it is running before SetUp and stops only after TearDown. The tests
// above use plain records and do without it.
class GuiFullTiltWindows : public FullTiltFinder
{
protected:
    wxInitializer m_toolkit;
};
}

// The client's windows as the system lists them: a table by title and a live table by
// its window id; the lobby by a title that begins "Full Tilt".
TEST_F(GuiFullTiltWindows, TablesAndLobbyAmongTheListedWindows)
{
    ASSERT_NE(m_site, nullptr);
    // Checked before the client process starts, so that the later true can only come from its
    // windows. A real Full Tilt lobby open on the machine would fail the test here.
    EXPECT_FALSE(m_site->isLobbyOpen());
    TestSupport::TitledWindowsProcess client({"=794x547=ftp|Full Tilt Poker - Lobby",
                                              "=794x547=ftp|Aurora (6 max) - $0.05/$0.10 - No Limit Hold'em",
                                              "=794x547=ftp|Sunday - 10/20 - No Limit Hold'em - Tournament 123456 - Table 12"});
    ASSERT_TRUE(client.ready());
    // The ids follow the order of the titles given to the process: 0 is the lobby, 1 the cash
    // table, 2 the tournament.
    Array<WindowManager::window_detail> windows = TestSupport::listedWindows(client.ids());
    ASSERT_EQ(windows.getCount(), 3);
    EXPECT_TRUE(m_site->isLobbyOpen());

    std::vector<WindowManager::window_detail> listed(windows.begin(), windows.end());
    EXPECT_EQ(found(handAt("Aurora (6 max)", "Cash", 6), listed), std::vector<uint32_t>{client.ids()[1]});
    EXPECT_EQ(found(handAt("Sunday (123456), Table 12", "Tournament", 9, "123456E2"), listed),
              std::vector<uint32_t>{client.ids()[2]});
    HandHistoryDatabase::hand_info live = handAt("Rush Aurora", "Cash", 6);
    // "Rush Aurora" is in none of the three titles, so the id alone can lead to this window.
    live.table_handle = client.ids()[1];
    Array<TableManager::table_detail> tables;
    EXPECT_EQ(found(live, listed, &tables), std::vector<uint32_t>{client.ids()[1]});
    ASSERT_EQ(tables.getCount(), 1);
    // The record carries the title of the window found, not the table name of the hand.
    EXPECT_EQ(tables[0].window_title, "Aurora (6 max) - $0.05/$0.10 - No Limit Hold'em");
}
