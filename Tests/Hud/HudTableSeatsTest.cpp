// The seated players of a HUD table, built by the running controller from each new hand
// once the table has its window: the seats rotated to the client's preferred seat, the
// records of players who move or leave, stacks in big blinds; and the hand manager that
// brings automatic import's hands to the controller.
#include "HudTableFixture.h"

#include "Hud/HandManager.h"
#include "Hud/TableItem.h"
#include "Hud/WindowUpdater.h"

using namespace HudTable;

namespace
{
// Two helpers for tests that feed hands to the running controller: processed() waits until a hand
// has gone through, then seatsOf() reads the seats it left. Calling seatsOf() without that wait
// could read the seats of the hand before.
class PgHudSeats : public Fixture
{
protected:
    // The seats records of the table: "seat:name" in record order.
    std::vector<std::string> seatsOf(const wxString& name)
    {
        // The seats are copied out as strings inside the callback, so the result holds no
        // reference to records the controller goes on changing. A table that isn't found gives an
        // empty list.
        return tables([&](auto& t, auto&) {
            std::vector<std::string> seats;
            for (const HudTableManager::table_info& table : t)
                if (table.m_tableName == name)
                    for (const HudTableManager::seat_info& seat : table.m_seats)
                        seats.push_back(std::to_string(seat.m_seat) + ":" + utf8(seat.m_name));
            return seats;
        });
    }
    // Waits until the table's newest hand, numbered `number`, has been processed.
    bool processed(const wxString& name, const wxString& number)
    {
        // The three conditions belong together. Until the window is known no seats are built,
        // m_newHand still set means the hand is waiting, and without the number check the finished
        // state of the previous hand would pass at once. m_hands[0] is the newest hand.
        return pump.until([&] {
            return tables([&](auto& t, auto&) {
                for (const HudTableManager::table_info& table : t)
                    if (table.m_tableName == name)
                        return table.m_window.window_number != 0 && !table.m_newHand &&
                               table.m_hands[0].hand_number == number;
                return false;
            });
        });
    }
};

// Builds centres for seats 1 to count, with seat i at index i - 1 and point (10i, 20i). A seat in
// `missing` keeps its index but gets (0, 0), which marks a centre as absent; no other seat can get
// that point because i starts at 1.
Array<wxPoint> centresWithout(int count, std::vector<int> missing)
{
    Array<wxPoint> centres;
    for (int i = 1; i <= count; ++i)
    {
        const bool gone = std::find(missing.begin(), missing.end(), i) != missing.end();
        centres.add(gone ? wxPoint(0, 0) : wxPoint(10 * i, 20 * i));
    }
    return centres;
}
} // namespace

TEST_F(PgHudSeats, SeatsRotateToThePreferredSeat)
{
    start();
    struct Case
    {
        const char* label;
        Array<wxPoint> centres;
        // The seat the hero should be shown in; 0 means the client has none set, and then nothing
        // is rotated.
        int preferred;
        std::vector<int> seats;
        // Seat of the hero in the hand, before rotation; 0 means a hand without a hero.
        int hero;
        // Listed in the order of the hand's players, not by rotated seat: a rotation changes the
        // seat numbers but leaves the record order alone.
        std::vector<std::string> expected;
        // Text the log must contain, or null where the row checks no log line. The texts differ
        // from row to row, so a line logged for an earlier row can't satisfy a later one.
        const char* logged;
    };
    // The offset is preferred seat minus hero seat, plus the seat total if negative, and seats
    // wrap round. Row 1: 4 - 2 = 2, so seat 5 becomes 7, which wraps to 1. Row 2: 2 - 5 = -3, plus
    // 6 is 3, so seat 5 becomes 8, then 2. Row 3: offset 8 takes seat 1 to 9, then 3. With centres
    // 3 and 7 missing the total is 7 and the step runs over the valid seats 1, 2, 4, 5, 6, 8, 9
    // only: 2 goes to 4, 6 to 8, and 9 back to 1.
    const std::vector<Case> cases = {
        {"offset 2", sixCentres(), 4, {1, 2, 3, 4, 5, 6}, 2,
         {"3:p1", "4:p2", "5:p3", "6:p4", "1:p5", "2:p6"},
         "Table Rotation: Hero Seat: 2 (2), Preferred Seat: 4, Total Seats: 6, Offset: 2"},
        {"offset -3 is 3", sixCentres(), 2, {1, 5}, 5, {"4:p1", "2:p5"},
         "Table Rotation: Hero Seat: 5 (5), Preferred Seat: 2, Total Seats: 6, Offset: 3"},
        {"preferred seat 9 of 6", sixCentres(), 9, {1, 2}, 1, {"3:p1", "4:p2"},
         "Table Rotation: Hero Seat: 1 (1), Preferred Seat: 9, Total Seats: 6, Offset: 8"},
        {"centres 3 and 7 missing", centresWithout(9, {3, 7}), 2, {1, 2, 4, 5, 6, 8, 9}, 1,
         {"2:p1", "4:p2", "5:p4", "6:p5", "8:p6", "9:p8", "1:p9"},
         "Table Rotation: Hero Seat: 1 (1), Preferred Seat: 2, Total Seats: 7, Offset: 1"},
        {"hero already there", sixCentres(), 3, {1, 3}, 3, {"1:p1", "3:p3"},
         "Table Rotation: Hero Seat: 3 (3), Preferred Seat: 3, Total Seats: 6, NO ROTATION"},
        {"no preferred seat", sixCentres(), 0, {1, 3}, 3, {"1:p1", "3:p3"}, nullptr},
        {"no hero", sixCentres(), 4, {1, 3}, 0, {"1:p1", "3:p3"}, nullptr},
        {"more players than centres", centresWithout(2, {}), 1, {1, 2, 3}, 1, {"1:p1", "2:p2", "3:p3"},
         "Center points are invalid for Table '"},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.label);
        // The layout has to be in place before the hand is handed over, since the rotation for
        // that hand is worked out from it.
        testSite().setLayout(SiteLayout{c.centres, c.preferred, false});
        // Each row gets a table name of its own, so no row starts from the seats or hands of
        // another.
        const wxString name = unique("Seats") + wxString::Format(" %d", static_cast<int>(i));
        // A window titled with the table's name gives the controller something to attach the table
        // to; without it processed() would wait in vain. It lives for one pass of the loop.
        TestSupport::TitledWindowsProcess client({"=800x600=" + utf8(name)});
        ASSERT_TRUE(client.ready());
        TableManager::processHand(hand(name, "1", c.seats, c.hero));
        ASSERT_TRUE(processed(name, "1"));
        EXPECT_EQ(c.expected, seatsOf(name));
        if (c.logged)
        {
            EXPECT_TRUE(hasLogged(c.logged)) << c.logged;
        }
    }
    // The first row's table. The hero is reported with seat 2, the one he has in the hand,
    // although his record was rotated to seat 4. This relies on unique() giving the same text
    // again within a test.
    EXPECT_TRUE(hasLogged("Table: " + unique("Seats") + " 0, Hero: p2, Seat: 2"));
}

TEST_F(PgHudSeats, SeatsOutsideTheCentresAreNotRotated)
{
    start();
    struct Case
    {
        const char* label;
        Array<wxPoint> centres;
        std::vector<int> seats;
    };
    // Each row breaks one condition for rotating: a seat below 1, seat 7 with six centres, eleven
    // centres, or centres that are all (0, 0).
    const std::vector<Case> cases = {
        {"seat 0", sixCentres(), {0, 1}},
        {"seat beyond the centres", sixCentres(), {1, 7}},
        {"more than ten centres", centresWithout(11, {}), {1, 11}},
        {"no valid centre", centresWithout(6, {1, 2, 3, 4, 5, 6}), {1, 2}},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.label);
        // Preferred seat 4 differs from every hero seat used here, so a rotation would be due if
        // the seats allowed it.
        testSite().setLayout(SiteLayout{c.centres, 4, false});
        const wxString name = unique("Odd") + wxString::Format(" %d", static_cast<int>(i));
        TestSupport::TitledWindowsProcess client({"=800x600=" + utf8(name)});
        ASSERT_TRUE(client.ready());
        const int hero = c.seats[1];
        TableManager::processHand(hand(name, "1", c.seats, hero));
        ASSERT_TRUE(processed(name, "1"));
        std::vector<std::string> kept;
        for (const int seat : c.seats)
            kept.push_back(std::to_string(seat) + ":p" + std::to_string(seat));
        EXPECT_EQ(kept, seatsOf(name)) << "the hand's seats are kept";
        // A second hand at the same table meets the same condition again; the count of exactly one
        // below shows that the warning isn't repeated for each hand.
        TableManager::processHand(hand(name, "2", c.seats, hero));
        ASSERT_TRUE(processed(name, "2"));
        EXPECT_EQ(1u, countLogged("Seats not rotated for Table '" + name + "'", "TableManager (WARNING)"))
            << "said once per table";
    }
}

TEST_F(PgHudSeats, PlayersComeMoveAndLeave)
{
    start();
    // Preferred seat 0 switches rotation off, so the seat numbers expected below are those of the
    // hands themselves.
    testSite().setLayout(SiteLayout{sixCentres(), 0, false});
    const wxString name = unique("Moves");
    TestSupport::TitledWindowsProcess client({"=800x600=" + utf8(name)});
    ASSERT_TRUE(client.ready());
    HandHistoryDatabase::hand_info first = hand(name, "10", {1, 2, 3});
    // Stacks are start minus put in plus winnings, divided by the big blind. From a start of 100:
    // p1 has (100 - 10) / 2 = 45, p2 has (100 - 10 + 30) / 2 = 60, and p3, who neither bet nor
    // won, has 100 / 2 = 50.
    first.big_blind = 2;
    first.players[0].total_put_in = 10;
    first.players[1].winnings = 30;
    first.players[1].total_put_in = 10;
    TableManager::processHand(first);
    ASSERT_TRUE(processed(name, "10"));
    auto records = [&] {
        return tables([&](auto& t, auto&) {
            std::vector<std::string> rows;
            for (const HudTableManager::table_info& table : t)
                if (table.m_tableName == name)
                    for (const HudTableManager::seat_info& seat : table.m_seats)
                        rows.push_back(wxString::Format("%d:%s seen %d last %s bb %g", seat.m_seat, seat.m_name,
                                                        seat.m_handsSeen, seat.m_lastHandNumber, seat.m_stackBB)
                                           .ToStdString());
            return rows;
        });
    };
    EXPECT_EQ((std::vector<std::string>{"1:p1 seen 1 last 10 bb 45", "2:p2 seen 1 last 10 bb 60",
                                        "3:p3 seen 1 last 10 bb 50"}),
              records())
        << "stacks after the hand; one hand: its own number";

    // p3 moves from seat 3 to seat 5.
    HandHistoryDatabase::hand_info second = hand(name, "11", {1, 2});
    // The same name in a new seat. A record belongs to a player in a seat, so p3's count starts
    // again at 1 while p1 and p2 go on to 2.
    second.players.add(player("p3", 5));
    TableManager::processHand(second);
    ASSERT_TRUE(processed(name, "11"));
    EXPECT_EQ((std::vector<std::string>{"1:p1 seen 2 last 10 bb 100", "2:p2 seen 2 last 10 bb 100",
                                        "5:p3 seen 1 last 10 bb 100"}),
              records())
        << "the seat-3 record went, seat 5 starts afresh; the second-newest hand's number";

    // At a replayer's table the stack is the one the hand starts with.
    HudTableManager::inst()->withTables([&](auto& t, auto&) {
        for (HudTableManager::table_info& table : t)
            if (table.m_tableName == name)
                table.m_replayer = true;
    });
    HandHistoryDatabase::hand_info replayed = hand(name, "12", {1, 2});
    // Putting in 40 tells the two rules apart: the stack after the hand would be 60 big blinds,
    // the starting stack is 100. The last hand number is 11, again that of the second-newest hand.
    replayed.players[0].total_put_in = 40;
    replayed.players.add(player("p3", 5));
    TableManager::processHand(replayed);
    ASSERT_TRUE(processed(name, "12"));
    EXPECT_EQ("1:p1 seen 3 last 11 bb 100", records()[0]);
}

namespace
{
// The table controller's entry as the hand manager reaches it, recording what arrives.
class RecordingReceiver : public TableManager::Receiver
{
public:
    // Takes the place of the current receiver and remembers it, so that hands passed on by the
    // hand manager end up in `hands` and no controller has to run.
    RecordingReceiver() { m_previous = TableManager::setInstance(this); }
    ~RecordingReceiver() override
    {
        TableManager::setInstance(m_previous);
        // Tests set the run state to running themselves; putting it back to stopped here keeps
        // that from reaching the next test.
        TableManager::sm_runState = TableManager::STATE_STOPPED;
    }
    void processHand(const HandHistoryDatabase::hand_info& hand) override { hands.push_back(hand.hand_number); }
    // Hand numbers in order of arrival.
    std::vector<wxString> hands;

private:
    TableManager::Receiver* m_previous = nullptr;
};

// Runs the hand manager against a recording receiver, a recording apps hook and a clock that moves
// only when a test changes m_now, so that ages come out exact to the millisecond.
class HudHandManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock reads m_now at each call, so a test moves time on just by adding to it.
        m_previousClock = HudTableManager::setClock([this] { return m_now.load(); });
        m_previousApps = HandManager::setAppsHook([this](const wxString& text, bool imported) {
            apps.push_back(std::string(text.utf8_str()) + (imported ? " imported" : " observed"));
        });
        // Far ahead of every earlier test's records in the process-wide manager.
        m_now = 1000000000 + ++s_runs * 10000000;
    }
    void TearDown() override
    {
        // Both hooks capture this fixture, so they must be replaced before it is destroyed;
        // otherwise a later call would use a dead object.
        HandManager::setAppsHook(m_previousApps);
        HudTableManager::setClock(m_previousClock);
    }
    // The manager's tables cut down to those named with this process's prefix, in the manager's
    // order, which the tests rely on when they index the result.
    std::vector<HandManager::table_info> active()
    {
        Array<HandManager::table_info> tables;
        HandManager::inst()->getActiveTables(tables);
        std::vector<HandManager::table_info> result;
        for (const HandManager::table_info& t : tables)
            if (t.tableName.StartsWith(m_prefix))
                result.push_back(t);
        return result;
    }

    TestSupport::LoggedUserFolder user;
    RecordingReceiver receiver;
    // One entry for each call of the apps hook: the hand's text followed by whether it was
    // reported as imported or observed.
    std::vector<std::string> apps;
    std::atomic<int> m_now{0};
    // The same for all tests in the process, so it doesn't separate one test's tables from
    // another's; the jump of the clock in SetUp does that.
    const wxString m_prefix = wxString::Format("HM%d ", static_cast<int>(getpid()));

private:
    // Static because each test gets a new fixture object. Every run starts 10,000,000 ms after the
    // start of the one before, far more than the 300,000 ms after which a table is dropped.
    static inline int s_runs = 0;
    HudTableManager::Clock m_previousClock;
    HandManager::AppsFn m_previousApps;
};
} // namespace

TEST_F(HudHandManager, NothingWhileTheControllerIsStopped)
{
    // No run state is set first: the test needs the controller to be stopped, which is how the
    // receiver's destructor leaves it after other tests.
    HandManager::inst()->handImported(hand(m_prefix + "Stopped", "1"), HandManager::IMPORTED);
    EXPECT_TRUE(receiver.hands.empty());
    EXPECT_TRUE(apps.empty()) << "the apps are not told either";
    EXPECT_TRUE(active().empty());
}

TEST_F(HudHandManager, OneRecordPerTableKey)
{
    TableManager::sm_runState = TableManager::STATE_RUNNING;
    HandManager& manager = *HandManager::inst();
    manager.handImported(hand(m_prefix + "Cash", "1", {1, 2}), HandManager::IMPORTED);
    m_now += 1000;
    HandHistoryDatabase::hand_info again = hand(m_prefix + "Cash", "2", {1, 2, 3}, 3);
    // Zero means the hand gives no table size. The size is then taken from the limit text if it
    // names one: 6 here, and 0 for the tournament hands below, whose limit is just "10/20".
    again.max_seats = 0;
    manager.handImported(again, HandManager::DUPLICATE);
    HandHistoryDatabase::hand_info t1 = hand(m_prefix + "Final", "3");
    t1.table_type = "Tournament";
    t1.tourney_number = "111";
    t1.limit = "10/20";
    t1.max_seats = 0;
    HandHistoryDatabase::hand_info t2 = t1;
    // Same site, table name and type as t1; only the tournament number differs, and that alone
    // makes a second key.
    t2.tourney_number = "222";
    t2.hand_number = "4";
    // The copy still carries the text of hand 3, and the apps hook records the text, so it has to
    // be changed along with the number.
    t2.normalized_text = "<hand number=\"4\"/>";
    manager.handImported(t1, HandManager::OBSERVED);
    manager.handImported(t2, HandManager::IMPORTED);
    HandHistoryDatabase::hand_info live = hand(m_prefix + "Live", "0");
    // A hand with this id set is treated as a live update: it still goes to the controller and the
    // apps, but creates no table record.
    live.instant_hud_id = 99;
    manager.handImported(live, HandManager::IMPORTED);

    EXPECT_EQ((std::vector<wxString>{"1", "2", "3", "4", "0"}), receiver.hands);
    EXPECT_EQ((std::vector<std::string>{"<hand number=\"1\"/> imported", "<hand number=\"2\"/> imported",
                                        "<hand number=\"3\"/> observed", "<hand number=\"4\"/> imported",
                                        "<hand number=\"0\"/> imported"}),
              apps)
        << "a duplicate is reported as imported, an observed hand as not";
    const std::vector<HandManager::table_info> tables = active();
    ASSERT_EQ(3u, tables.size()) << "one cash record, two tournaments; the live update is not listed";
    EXPECT_EQ(wxString::Format("%d-%sCash-Cash", TestSite::kSiteId, m_prefix), tables[0].key);
    EXPECT_EQ(3, tables[0].playerCount) << "the second hand's players";
    EXPECT_EQ(6, tables[0].seats) << "from the limit text's \"(6 max)\"";
    EXPECT_TRUE(tables[0].heroSeated);
    EXPECT_EQ("p3", tables[0].hero);
    EXPECT_EQ(wxString::Format("%d-%sFinal-111-Tournament", TestSite::kSiteId, m_prefix), tables[1].key);
    EXPECT_EQ(0, tables[1].seats) << "no size in the limit text";
    EXPECT_EQ("222", tables[2].tourneyNumber);
}

TEST_F(HudHandManager, TablesGoFiveMinutesAfterTheirLatestHand)
{
    TableManager::sm_runState = TableManager::STATE_RUNNING;
    HandManager& manager = *HandManager::inst();
    manager.handImported(hand(m_prefix + "Old", "1"), HandManager::IMPORTED);
    m_now += 1;
    manager.handImported(hand(m_prefix + "Young", "2"), HandManager::IMPORTED);
    // With the first hand at time T, the second came at T + 1 and the clock now stands at T +
    // 300,000. "Old" is exactly at the limit and goes, "Young" is one millisecond short of it and
    // stays, so the two tables left are "Young" and "Other".
    m_now += 299999;
    manager.handImported(hand(m_prefix + "Other", "3"), HandManager::IMPORTED);
    std::vector<HandManager::table_info> tables = active();
    ASSERT_EQ(2u, tables.size()) << "300,000 ms old: removed";
    EXPECT_EQ(m_prefix + "Young", tables[0].tableName) << "299,999 ms old: kept";
}

// With a profile of a per-seat panel and a hero panel (built by the layout manager from its
// editing calls): a player who leaves has his seat's panel hidden, a
// hand without a hero hides the hero's panel, and a hero's panel follows his seat.
TEST_F(PgHudSeats, PanelsFollowThePlayers)
{
    LayoutManager& layouts = *LayoutManager::inst();
    const wxString profile = "Cash - Panels";
    wxString error;
    layouts.addProfile(profile, error);
    const wxColour black(0, 0, 0);
    // The two groups differ only in whom they are shown for. That puts their panels in separate
    // lists of the loaded profile, m_everyoneGroups and m_heroGroups, which are read further down.
    for (const auto& [group, show] : {std::pair<const char*, LayoutManager::show_type_e>{"Seat", LayoutManager::SHOW_EVERYONE},
                                      {"Hero", LayoutManager::SHOW_HERO_ONLY}})
    {
        layouts.addGroup(profile, group, LayoutManager::GROUP_NORMAL, "", black, 0, show, "", "", true, black, 0, 0, "",
                         0);
        layouts.addGroupItem(profile, group, "_TXT:name", LayoutManager::ITEM_TEXT, wxFont(wxFontInfo(10)), black,
                             black, 0, "", wxNullColour, "", wxNullColour, 0, "", LayoutManager::TIMES_OPPS_NONE, 0, 0,
                             true, LayoutManager::POSITION_ALL, 1, Array<LayoutManager::cond_fmt>(),
                             LayoutManager::HAS_POSITION_NA, LayoutManager::BETS_IN_POT_ANY);
    }
    start();
    const wxString name = unique("Panels");
    TestSupport::TitledWindowsProcess client({"=800x600=" + utf8(name)});
    ASSERT_TRUE(client.ready());
    TableManager::processHand(hand(name, "1", {1, 2, 3}, 1));
    ASSERT_TRUE(processed(name, "1"));

    // The table refresh that loads a profile is not part of this build: load it here as
    // the refresh would, and show every panel.
    uint32_t overlay = 0;
    // Filled in seat order, so index 0 is seat 1 and index 2 is seat 3.
    std::vector<uint32_t> seatPanels;
    uint32_t heroPanel = 0;
    HudTableManager::inst()->withTables([&](auto& t, auto&) {
        for (HudTableManager::table_info& table : t)
        {
            if (table.m_tableName != name)
                continue;
            LayoutManager::profile_data& data = table.m_tableItems->m_profileData;
            wxString why;
            // A failing ASSERT here leaves only the lambda, not the test. The panel list then
            // stays empty, and the size check after the callback ends the test.
            ASSERT_TRUE(layouts.loadProfile(table.m_siteId, table.m_detail, profile, data, 0, why)) << utf8(why);
            table.m_tableItems->m_loaded = true;
            overlay = table.m_windowUpdater->getId();
            for (const LayoutManager::group_data& group : data.m_everyoneGroups)
                for (const SmartPointer<TableItem>& item : group.m_groups)
                {
                    // The panels must be showing before the next hand arrives, as the test waits
                    // for the messages that hide them.
                    table.m_windowUpdater->showTableItem(*item);
                    seatPanels.push_back(item->getId());
                }
            for (const LayoutManager::group_data& group : data.m_heroGroups)
                for (const SmartPointer<TableItem>& item : group.m_groups)
                {
                    table.m_windowUpdater->showTableItem(*item);
                    heroPanel = item->getId();
                }
        }
    });
    ASSERT_EQ(6u, seatPanels.size()) << "one panel per seat centre";
    // Start of the message that hides a panel of this overlay; the panel's id completes it.
    const std::string wup = "4|3:6|7:" + std::to_string(overlay) + "|7:";
    auto hidden = [&](uint32_t item) {
        const std::vector<std::string> lines = receivedStartingWith(wup + std::to_string(item));
        // Whole lines are counted, because the prefix search alone would also take panel 120 for
        // panel 12.
        return std::count(lines.begin(), lines.end(), wup + std::to_string(item));
    };

    // p3 leaves; nobody is the hero.
    TableManager::processHand(hand(name, "2", {1, 2}));
    ASSERT_TRUE(processed(name, "2"));
    // The messages reach the client process separately from the controller's own state, so
    // processed() isn't enough and each one has to be waited for.
    ASSERT_TRUE(pump.until([&] { return hidden(heroPanel) == 1; })) << "the hero's panel is hidden without a hero";
    EXPECT_TRUE(pump.until([&] { return hidden(seatPanels[2]) == 1; })) << "seat 3's panel is hidden";
    // Checked after the wait for seat 3's message, so that the hiding for this hand has been seen
    // at work before the absence of one for seat 1 is taken as proof.
    EXPECT_EQ(0, hidden(seatPanels[0])) << "seat 1 stays";

    // p2 is the hero now: the hero panel's popups follow his seat.
    TableManager::processHand(hand(name, "3", {1, 2}, 2));
    ASSERT_TRUE(processed(name, "3"));
    // The message ends in 1 for a hero in seat 2. Comparing the whole line matters here too, since
    // the prefix would also match a value such as 10.
    const std::string popupIndex = "5|3:50|7:" + std::to_string(heroPanel) + "|6:1";
    ASSERT_TRUE(pump.until([&] {
        const std::vector<std::string> lines = receivedStartingWith(popupIndex);
        return std::count(lines.begin(), lines.end(), popupIndex) == 1;
    }));
}
