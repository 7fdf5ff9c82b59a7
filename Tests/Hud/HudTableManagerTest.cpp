// The HUD table controller running as the program runs it (see HudTableFixture.h): its
// start and stop by its users, the intake of hands into table records, the windows it
// finds for them and the overlays it gives them, Table Select, and the HUD switches.
#include "HudTableFixture.h"

#include "Core/Platform/WindowManager.h"
#include "Hud/HudRequests.h"
#include "Hud/WindowUpdater.h"

using namespace HudTable;

namespace
{
class PgHudTable : public Fixture
{
protected:
    // Waits until `done` holds (pumping the GUI hand-over meanwhile).
    bool until(const std::function<bool()>& done, int timeoutMs = 10000) { return pump.until(done, timeoutMs); }

    // The hand numbers of a table's recent hands, newest first.
    std::vector<wxString> handsOf(const wxString& name)
    {
        // The numbers are copied out inside the callback, so no reference to a record leaves it.
        // Records of the same name on another site or with a tournament number are skipped.
        return tables([&](auto& t, auto&) {
            std::vector<wxString> numbers;
            for (const HudTableManager::table_info& table : t)
                if (table.m_tableName == name && table.m_siteId == TestSite::kSiteId && table.m_tourneyNumber.empty())
                    for (const HandHistoryDatabase::hand_info& h : table.m_hands)
                        numbers.push_back(h.hand_number);
            return numbers;
        });
    }

    // The overlay proxy id of the named table (-1 without one).
    int overlayOf(const wxString& name)
    {
        // The id is widened to int because 0 is a valid overlay id and cannot stand for "none".
        return tables([&](auto& t, auto&) {
            for (const HudTableManager::table_info& table : t)
                if (table.m_tableName == name && table.m_windowUpdater)
                    return static_cast<int>(table.m_windowUpdater->getId());
            return -1;
        });
    }
};

// The window list the controller sees: sizes, titles, validity and search.
class GuiHudWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp also keeps the test body from running, which would otherwise fail to
        // open its windows.
        if (!getenv("DISPLAY"))
            GTEST_SKIP() << "no display";
    }
    // The listed windows among the helper's.
    static Array<WindowManager::window_detail> listed(const TestSupport::TitledWindowsProcess& helper)
    {
        // The result follows the order of the system's window list, not that of the helper's ids.
        // Callers that need a certain window compare its number.
        Array<WindowManager::window_detail> result;
        for (const WindowManager::window_detail& window : WindowManager::getWindowList())
            for (const uint32_t id : helper.ids())
                if (window.window_number == id)
                    result.add(window);
        return result;
    }
    TestSupport::LoggedUserFolder user;
};
} // namespace

TEST_F(GuiHudWindows, TableSizedTitledWindowsAreListed)
{
    // The process id in the titles keeps them apart from windows of another run on the same
    // display.
    const std::string tag = std::to_string(getpid());
    struct Case
    {
        const char* label;
        std::string argument;
        bool listed;
    };
    // The ratio is height divided by width: 600 / 800 = 0.75 passes and 1200 / 1000 = 1.2 does
    // not. 300 x 200 has a fitting ratio of 0.67 and is still refused for its size, so the ratio
    // alone does not decide.
    const std::vector<Case> cases = {
        {"800 x 600, ratio 0.75", "=800x600=W" + tag + " a", true},
        {"300 x 250, narrow but high enough", "=300x250=W" + tag + " b", true},
        {"800 x 139, too low", "=800x139=W" + tag + " c", false},
        {"1000 x 1200, ratio 1.2", "=1000x1200=W" + tag + " d", false},
        {"300 x 200, narrow and too low", "=300x200=W" + tag + " e", false},
        {"800 x 600 without a title", "=800x600=", false},
    };
    std::vector<std::string> arguments;
    for (const Case& c : cases)
        arguments.push_back(c.argument);
    TestSupport::TitledWindowsProcess helper(arguments, "PokerClient");
    ASSERT_TRUE(helper.ready());
    ASSERT_EQ(cases.size(), helper.ids().size());
    const Array<WindowManager::window_detail> windows = listed(helper);
    for (size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(cases[i].label);
        // Stays null when the window is not listed, which is what the refused cases expect. It
        // points into windows, which outlives the loop.
        const WindowManager::window_detail* found = nullptr;
        for (const WindowManager::window_detail& window : windows)
            if (window.window_number == helper.ids()[i])
                found = &window;
        EXPECT_EQ(cases[i].listed, found != nullptr);
        if (found)
        {
            // The owner is the name of the helper program, not the "PokerClient" passed to it.
            EXPECT_EQ("TitledWindows", found->owner_name);
            // The title is what follows the last equals sign of the argument, so the titles of the
            // cases must not contain one.
            EXPECT_EQ(wxString::FromUTF8(cases[i].argument.substr(cases[i].argument.rfind('=') + 1)), found->window_title);
            EXPECT_EQ(WindowManager::STATUS_VALID, found->status);
            EXPECT_EQ(found->owner_name, WindowManager::getApplicationFile(*found));
        }
    }
    EXPECT_TRUE(WindowManager::isTableSize(800, 320)) << "ratio 0.4 is included";
    EXPECT_TRUE(WindowManager::isTableSize(500, 550)) << "ratio 1.1 is included";
    // 100 / 99 is a fitting ratio, so this fails on the width alone.
    EXPECT_FALSE(WindowManager::isTableSize(99, 100));
}

TEST_F(GuiHudWindows, ValidityFollowsTheWindowAndItsTitle)
{
    const std::string title = "V" + std::to_string(getpid()) + " Table";
    TestSupport::TitledWindowsProcess helper({"=800x600=" + title, "=800x600=" + title + " 2"});
    ASSERT_TRUE(helper.ready());
    Array<WindowManager::window_detail> windows = listed(helper);
    ASSERT_EQ(2, windows.getCount());
    // Which window becomes which does not matter, because both are retitled below.
    WindowManager::window_detail fixed = windows[0];
    WindowManager::window_detail following = windows[1];
    // Set on the copy held by the test. The flag belongs to the record, not to the window, so the
    // two records can react differently to the same kind of change.
    following.keep_on_retitle = true;
    EXPECT_TRUE(fixed.isValid());
    EXPECT_TRUE(following.isValid());

    ASSERT_TRUE(helper.retitle(0, title + " (renamed)"));
    ASSERT_TRUE(helper.retitle(1, title + " (renamed too)"));
    EXPECT_FALSE(fixed.isValid()) << "a table whose title changed is no longer its window";
    EXPECT_TRUE(following.isValid()) << "unless its title may change";

    WindowManager::window_detail none;
    // The check also stores its outcome in the record: getWindowStatus reports an invalid handle
    // afterwards.
    EXPECT_FALSE(none.isValid());
    EXPECT_EQ("Invalid Window Handle", none.getWindowStatus());
    none.status_detail = "closed";
    EXPECT_EQ("Invalid Window Handle (closed)", none.getWindowStatus());
    // A new record counts as valid until it is checked, so it reports "Valid" although it names no
    // window.
    WindowManager::window_detail fresh;
    EXPECT_EQ("Valid", fresh.getWindowStatus());

    helper.close();
    EXPECT_FALSE(following.isValid()) << "a closed window is gone whatever its flag";
    EXPECT_FALSE(WindowManager::isValidWindow(0));
}

TEST_F(GuiHudWindows, FindWindowByTitle)
{
    const std::string tag = "F" + std::to_string(getpid());
    TestSupport::TitledWindowsProcess helper({tag + " Lobby Main", tag + " Table Lobby View", tag + " Tables"});
    ASSERT_TRUE(helper.ready());
    const std::vector<uint32_t>& ids = helper.ids();
    struct Case
    {
        const char* label;
        std::string name;
        uint32_t flags;
        uint32_t expected;
    };
    // The prefix case fits two windows, since "Tables" begins with "Table" too, and expects the
    // earlier one. The last case passes a title that exists, so its 0 comes from the missing flag.
    const std::vector<Case> cases = {
        {"exact", tag + " Tables", WindowManager::MATCH_EQUALS, ids[2]},
        {"exact needs the whole title", tag + " Table", WindowManager::MATCH_EQUALS, 0},
        {"prefix", tag + " Table", WindowManager::MATCH_STARTS_WITH, ids[1]},
        {"contains: the first window with the word", " Lobby", WindowManager::MATCH_CONTAINS, ids[0]},
        {"no flag matches nothing", tag + " Tables", 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Other windows of the display may contain the words too: only ours are judged.
        const uint32_t found = WindowManager::findWindow("Class", wxString::FromUTF8(c.name), c.flags);
        // A name starting with a space lacks the tag and may match a foreign window first, so for
        // that case any window found is accepted.
        if (c.expected == 0)
            EXPECT_EQ(0u, found);
        else if (c.name[0] != ' ')
            EXPECT_EQ(c.expected, found);
        else
            EXPECT_NE(0u, found);
    }
    // Called for its log line; the result is not used. That line is expected as the first one of
    // WindowManager, so the searches above, made without the log flag, must not have logged.
    WindowManager::findWindow("Class", wxString::FromUTF8(tag + " Tables"),
                              WindowManager::MATCH_EQUALS | WindowManager::MATCH_LOG);
    const std::vector<wxString> lines = user.logged("WindowManager");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(wxString::FromUTF8("findWindow: className: Class, windowName: " + tag + " Tables, flags: 10000001"),
              lines[0]);
}

TEST_F(PgHudTable, UsersStartAndStopTheController)
{
    // Two starts give two users but one controller. The count decides below what a stop does.
    TableManager::startup();
    TableManager::startup();
    EXPECT_EQ(2, HudTableManager::userCount());
    ASSERT_NE(nullptr, HudTableManager::inst());
    EXPECT_EQ(TableManager::STATE_RUNNING, TableManager::sm_runState.load());
    // Waiting for this line lets the start-up finish before the shutdowns begin, so the log holds
    // the full sequence checked at the end.
    ASSERT_TRUE(until([&] { return hasLogged("Hud process verification complete"); }));

    TableManager::autoImportShutdown();
    EXPECT_NE(nullptr, HudTableManager::inst()) << "one user is left";
    EXPECT_EQ(1, HudTableManager::userCount());

    // This takes the count from 1 to 0 and leaves the controller running. Of the two kinds of end,
    // the auto import's stops it when no user is left, as shown further down.
    TableManager::replayerShutdown(nullptr);
    EXPECT_NE(nullptr, HudTableManager::inst()) << "a replayer's end never stops it";
    EXPECT_EQ(0, HudTableManager::userCount());
    TableManager::replayerShutdown(nullptr);
    EXPECT_EQ(0, HudTableManager::userCount()) << "never below 0";

    TableManager::startup();
    EXPECT_EQ(1, HudTableManager::userCount()) << "the running object is found again";
    // The count goes from 1 to 0 here, so the call returns with the thread stopped and the object
    // gone. The checks that follow need no wait.
    TableManager::autoImportShutdown();
    EXPECT_EQ(nullptr, HudTableManager::inst());
    EXPECT_EQ(TableManager::STATE_STOPPED, TableManager::sm_runState.load());
    EXPECT_EQ(nullptr, HudManager::inst()) << "the HUD manager stops with it";
    for (const char* line : {"Starting Up...", "Started", "Shutting Down...", "Waiting for thread to stop...",
                             "Thread stopped", "Thread exiting.", "Shutdown"})
        EXPECT_TRUE(hasLogged(line)) << line;

    // Without users the entry takes no hands.
    TableManager::processHand(hand(unique("After"), "1"));
    EXPECT_EQ(nullptr, HudTableManager::inst());
}

TEST_F(PgHudTable, HandsMakeAndFeedTables)
{
    HudTableManager& controller = start();
    const wxString name = unique("Intake");

    // The 10-player limit.
    HandHistoryDatabase::hand_info crowded = hand(unique("Crowded"), "1", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    TableManager::processHand(crowded);
    // Ten players are still accepted; the hand with eleven above is refused and logged.
    HandHistoryDatabase::hand_info full = hand(unique("Full"), "2", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    TableManager::processHand(full);

    // Site, name and tournament number tell tables apart.
    HandHistoryDatabase::hand_info otherSite = hand(name, "3");
    otherSite.site_id = 1;
    HandHistoryDatabase::hand_info tourneyA = hand(name, "4");
    tourneyA.tourney_number = "111";
    HandHistoryDatabase::hand_info tourneyB = hand(name, "5");
    tourneyB.tourney_number = "222";
    for (const HandHistoryDatabase::hand_info& h : {otherSite, tourneyA, tourneyB})
        TableManager::processHand(h);
    // Eleven hands of one table keep the newest ten, newest first.
    for (int i = 1; i <= 11; ++i)
        TableManager::processHand(hand(name, wxString::Format("%d", 100 + i)));
    // handsOf counts the cash table of the test site, so the three other records with this name do
    // not add to the ten.
    ASSERT_TRUE(until([&] { return handsOf(name).size() == 10; }));

    // This hand was handed in before all the others, so its table would exist by now if it had
    // been taken.
    EXPECT_FALSE(hasTable(crowded.table_name));
    EXPECT_TRUE(hasLogged("Received hand with too many players: ", "TableManager (ERROR)"));
    EXPECT_TRUE(hasTable(full.table_name));
    // Hands 101 to 111 are eleven. The oldest, 101, fell out, which leaves 111 at the front and
    // 102 at the back.
    const std::vector<wxString> numbers = handsOf(name);
    EXPECT_EQ("111", numbers.front());
    EXPECT_EQ("102", numbers.back());
    EXPECT_EQ(4, tables([&](auto& t, auto&) {
                  int n = 0;
                  for (const HudTableManager::table_info& table : t)
                      n += table.m_tableName == name ? 1 : 0;
                  return n;
              })) << "the test site's cash table, the other site's and the two tournaments'";
    EXPECT_TRUE(hasLogged("Hand #111, Queue: "));

    // Fast-fold hands go to every table of the pool and make none.
    const wxString zoomA = unique("Zoom") + " A";
    const wxString zoomB = unique("B");
    TableManager::processHand(hand("Zoom " + zoomA, "200"));
    TableManager::processHand(hand("Zoom " + zoomB, "201"));
    // Each hand handed over starts a round: the two tables may come in two rounds.
    ASSERT_TRUE(until([&] { return hasTable("Zoom " + zoomA) && hasTable("Zoom " + zoomB); }));
    // Taken after both tables are known to exist. Counted earlier, a late table would look like
    // one made by the fast-fold hands.
    const int before = tableCount();
    // "Zoom pool" is the name of neither table, and yet both receive the hand.
    HandHistoryDatabase::hand_info fast = hand("Zoom pool", "202");
    fast.fast = true;
    TableManager::processHand(fast);
    HandHistoryDatabase::hand_info lost = hand("Elsewhere", "203");
    lost.fast = true;
    TableManager::processHand(lost);
    // Each of the two tables must hold exactly one fast-fold hand, so the hand from "Elsewhere"
    // must not be added to them.
    ASSERT_TRUE(until([&] {
        return tables([&](auto& t, auto&) {
            int fed = 0;
            for (const HudTableManager::table_info& table : t)
                fed += table.m_fastFoldHands.getCount() == 1 ? 1 : 0;
            return fed;
        }) >= 2;
    }));
    EXPECT_EQ(before, tableCount()) << "a fast-fold hand for no open table creates nothing";

    // A sitting-out player in an occupied seat takes that seat's place in the hand.
    HandHistoryDatabase::hand_info sitting = hand(unique("Sitting"), "300", {1, 2, 4});
    sitting.players_other.add(player("resting", 2));
    sitting.players_other.add(player("late", 3));
    TableManager::processHand(sitting);
    ASSERT_TRUE(until([&] { return hasTable(sitting.table_name); }));
    const std::vector<wxString> seated = tables([&](auto& t, auto&) {
        std::vector<wxString> names;
        for (const HudTableManager::table_info& table : t)
            if (table.m_tableName == sitting.table_name)
                for (const HandHistoryDatabase::player_info& p : table.m_hands[0].players)
                    names.push_back(wxString::Format("%d:%s", p.seat, p.name));
        return names;
    });
    EXPECT_EQ((std::vector<wxString>{"1:p1", "2:resting", "3:late", "4:p4"}), seated);
    (void)controller;
}

TEST_F(PgHudTable, WaitingHandsWhileTheHudIsOff)
{
    HudTableManager& controller = start();
    controller.stopHud();
    // The switch is carried out by the controller's thread, so the state has to be awaited.
    ASSERT_TRUE(until([&] { return controller.hudState() == 0; }));
    controller.stopHud();
    EXPECT_EQ(0, controller.hudState()) << "stopping a stopped HUD changes nothing";

    // Eleven hands queued while the thread cannot take any.
    std::vector<wxString> waiting;
    // processHand is called inside the callback, on the same thread. Whatever keeps the
    // controller's thread out must therefore let this thread in again, or the test would hang. The
    // queue is read before the callback returns, because afterwards it is emptied.
    controller.withWaitingHands([&](const auto& hands) {
        for (int i = 1; i <= 11; ++i)
            TableManager::processHand(hand(unique("Off") + wxString::Format(" %d", i), "1"));
        for (const HandHistoryDatabase::hand_info& h : hands)
            waiting.push_back(h.table_name);
    });
    ASSERT_EQ(10u, waiting.size()) << "while the HUD is off ten hands wait";
    // unique gives the same text for the same label within a test, so names can be rebuilt for
    // comparison.
    EXPECT_EQ(unique("Off") + " 2", waiting.front()) << "the oldest waiting hand went";
    EXPECT_EQ(unique("Off") + " 11", waiting.back());
    EXPECT_TRUE(hasLogged("Hand #1, Queue: 10"));
    // Hands are turned into records even with the HUD off, one table for each of the ten that
    // waited.
    ASSERT_TRUE(until([&] { return tableCount() == 10; }));
    EXPECT_FALSE(hasTable(unique("Off") + " 1"));
    EXPECT_TRUE(hasTable(unique("Off") + " 11"));

    controller.startHud();
    // Unlike the stop, the start shows in the state at once, so there is no wait here.
    EXPECT_EQ(1, controller.hudState());
    controller.startHud();
    EXPECT_EQ(1, controller.hudState());
    // Holding the tables keeps the controller's thread from working off the queue while the eleven
    // hands come in.
    controller.withTables([&](auto&, auto&) {
        for (int i = 1; i <= 11; ++i)
            TableManager::processHand(hand(unique("On") + wxString::Format(" %d", i), "1"));
    });
    // Ten tables from before plus eleven new ones make 21. With the limit of ten still in force it
    // would be 20.
    ASSERT_TRUE(until([&] { return tableCount() == 21; })) << "while the HUD is on all eleven wait";
}

TEST_F(PgHudTable, FoundWindowGetsItsOverlay)
{
    wxString error;
    // A second profile of the same family makes the list in the create command longer than one
    // name.
    LayoutManager::inst()->addProfile("Cash - Tight", error);
    HudTableManager& controller = start();
    const wxString name = unique("Alpha");
    TestSupport::TitledWindowsProcess client({"=800x600=" + utf8(name) + " - $0.50/$1"});
    ASSERT_TRUE(client.ready());
    const uint32_t window = client.ids()[0];

    // Player 1 has cards and winnings, player 2 has both, and player 3 has neither, so the result
    // text covers a hero, an opponent with shown cards and a player who is left out.
    HandHistoryDatabase::hand_info first = hand(name, "1001", {1, 2, 3}, 1);
    first.players[0].pocket_cards[0] = "Ah";
    first.players[0].pocket_cards[1] = "Kd";
    first.players[1].winnings = 12.5;
    first.players[1].pocket_cards[0] = "7c";
    first.players[1].pocket_cards[1] = "7d";
    first.players[0].winnings = 3;
    first.board.flop1 = "2c";
    first.board.flop2 = "3d";
    first.board.flop3 = "4h";
    first.send_to_hud = true;
    TableManager::processHand(first);
    ASSERT_TRUE(until([&] { return windowOf(name) == window; }));
    // The create command is read below without a wait of its own, which relies on the hand being
    // sent after it.
    ASSERT_TRUE(until([&] { return !receivedStartingWith("4|3:11|").empty(); }));

    const int id = overlayOf(name);
    ASSERT_GE(id, 0);
    const std::string prefix = "4|3:0|7:" + std::to_string(id) + "|7:" + std::to_string(window) + "|";
    const std::vector<std::string> created = receivedStartingWith(prefix);
    // Exactly one: later search rounds must not create a second overlay for the same window.
    ASSERT_EQ(1u, created.size());
    // No profile yet: the family comes from the layout key; 792 wide by the new font
    // scaling; options: overlay bits 0 and 1 and the table bits 4 to 6.
    EXPECT_EQ(prefix + "10:|10:Cash - Default%7CCash - Tight%7C|6:792|6:594|7:0|7:115|9:1", created[0]);
    const std::vector<std::string> handed = receivedStartingWith("4|3:11|7:" + std::to_string(id) + "|");
    ASSERT_EQ(1u, handed.size());
    // The hero's "Ah Kd" has a field of its own and is missing from the results, where p1 appears
    // with the amount alone, while p2 is listed with amount and cards.
    EXPECT_EQ("4|3:11|7:" + std::to_string(id) +
                  "|10:1001|10:2c 3d 4h|10:Ah Kd|10:\"p1\":$3.00:\"p2\":$12.50:7c 7d:|10:<hand number=\"1001\"/>",
              handed[0]);
    EXPECT_TRUE(hasLogged("Table found: '" + name + "' ([TitledWindows] " + name + " - $0.50/$1)"));
    // The published list is a separate copy, brought up to date after the record, so it is awaited
    // too.
    EXPECT_TRUE(until([&] {
        const HudTableManager::table_list list = controller.getTableList();
        for (int i = 0; i < list.table.getCount(); ++i)
            if (list.table[i] == name)
                return list.site_id[i] == TestSite::kSiteId && !list.is_tourney[i] && list.hud_showing[i];
        return false;
    })) << "the published list names the table with a window";

    // A live update naming the window replaces the table's hands.
    HandHistoryDatabase::hand_info live = hand("renamed live", "0");
    live.instant_hud_id = window;
    TableManager::processHand(live);
    // One hand, not two: the live hand took the place of 1001 and was not added to it.
    ASSERT_TRUE(until([&] { return handsOf("renamed live").size() == 1; }));
    EXPECT_FALSE(hasTable(name)) << "the live update renamed the table";

    // The window closes: the table goes with its overlay, and its id is free again.
    client.close();
    ASSERT_TRUE(until([&] { return !hasTable("renamed live"); }));
    // The destroy command has to be seen before the next table is opened. Otherwise the new
    // overlay could be made while the id is still taken, and the last check would fail.
    ASSERT_TRUE(until([&] { return !receivedStartingWith("4|3:1|7:" + std::to_string(id)).empty(); }));
    EXPECT_TRUE(hasLogged("Table window is not valid: "));

    const wxString second = unique("Second");
    TestSupport::TitledWindowsProcess other({"=800x600=" + utf8(second)});
    ASSERT_TRUE(other.ready());
    TableManager::processHand(hand(second, "2001"));
    ASSERT_TRUE(until([&] { return windowOf(second) == other.ids()[0]; }));
    EXPECT_EQ(id, overlayOf(second)) << "the freed id is used again";
}

TEST_F(PgHudTable, RemoveAllItemsAndRestartKeepTheRecords)
{
    HudTableManager& controller = start();
    const wxString name = unique("Restart");
    TestSupport::TitledWindowsProcess client({"=800x600=" + utf8(name)});
    ASSERT_TRUE(client.ready());
    TableManager::processHand(hand(name, "1"));
    TableManager::processHand(hand(name, "2"));
    ASSERT_TRUE(until([&] { return windowOf(name) != 0; }));
    // Read before the restart, because the remove command awaited next names the overlay by this
    // id.
    const int id = overlayOf(name);

    controller.restartHud();
    ASSERT_TRUE(until([&] { return !receivedStartingWith("4|3:4|7:" + std::to_string(id) + "|7:4294967295").empty(); }));
    // The window alone would not do, as it may still be the one from before the restart. The log
    // line shows that the restart has begun.
    ASSERT_TRUE(until([&] { return windowOf(name) != 0 && hasLogged("Restarting..."); }));
    EXPECT_EQ(2u, handsOf(name).size()) << "the record and its hands stay";
    // One find from the first opening and one after the restart.
    EXPECT_EQ(2u, countLogged("Table found: '" + name + "'")) << "and it gets a new HUD";

    // The HUD off removes every table; on again, new hands bring them back.
    controller.stopHud();
    // Waiting for the empty list matters: hand 3 must meet no old record, so that the window found
    // at the end belongs to a new one.
    ASSERT_TRUE(until([&] { return tableCount() == 0; }));
    controller.startHud();
    TableManager::processHand(hand(name, "3"));
    ASSERT_TRUE(until([&] { return windowOf(name) != 0; }));
}

TEST_F(PgHudTable, TableWithoutWindowIsGivenUpAfter31Seconds)
{
    // The program's millisecond clock is 32 bits and may stand anywhere, below 0 too.
    m_clock = -0x7FFFFFFF + 5000;
    // With the clock frozen the test moves time itself by adding to m_clock. Both values are set
    // before start(), so that the table's first search is already measured on this clock.
    m_frozen = true;
    start();
    // Some other table-sized window, so that the window list is not empty.
    TestSupport::TitledWindowsProcess other({"=800x600=" + utf8(unique("Unrelated"))});
    ASSERT_TRUE(other.ready());
    const wxString name = unique("Nowhere");
    TableManager::processHand(hand(name, "1"));
    // The test site records one limit text for each search of the table, so the size of limits()
    // counts the searches.
    ASSERT_TRUE(until([&] { return testSite().limits().size() == 1; })) << "the first search, at once";
    // The next search runs a second later on the controller's clock, whatever the real one says.
    m_clock += 30000;
    // Waiting for the second search proves that the table was looked at again at 30 s and kept,
    // not merely that nobody had got to it yet.
    ASSERT_TRUE(until([&] { return testSite().limits().size() == 2; }));
    EXPECT_TRUE(hasTable(name)) << "30 s without a window";
    // 30000 + 1000 = 31000 ms since the first search, which is past the limit.
    m_clock += 1000;
    ASSERT_TRUE(until([&] { return !hasTable(name); })) << "31 s";
    EXPECT_TRUE(hasLogged("(Warning) Could not locate window for table: '" + name + "'"));
    EXPECT_TRUE(hasLogged("Windows Checked: "));
}

TEST_F(PgHudTable, TableSelectPicksOneOfTwoWindows)
{
    HudTableManager& controller = start();
    const wxString name = unique("Beta");
    TestSupport::TitledWindowsProcess client({"=800x600=" + utf8(name) + " one", "=800x600=" + utf8(name) + " two"});
    ASSERT_TRUE(client.ready());
    TableManager::processHand(hand(name, "1"));
    // Both titles contain the table's name, so one selection overlay is made per window and none
    // is chosen.
    ASSERT_TRUE(until([&] { return tables([](auto&, auto& s) { return s.getCount(); }) == 2; }));
    EXPECT_EQ(0u, windowOf(name)) << "the table waits for the user";

    // 0 stands for "no selection"; the check after the callback makes sure that a real number was
    // found.
    unsigned selectId = 0;
    std::vector<int> overlays;
    // The ids are copied out because the select records vanish once the user has picked. The
    // returned 0 is not used.
    tables([&](auto& t, auto& s) {
        for (const HudTableManager::table_info& table : t)
            if (table.m_tableName == name)
                selectId = table.m_tableSelectId;
        for (const HudTableManager::table_select_info& select : s)
            overlays.push_back(static_cast<int>(select.m_windowUpdater->getId()));
        return 0;
    });
    ASSERT_NE(0u, selectId);
    for (const int overlay : overlays)
    {
        SCOPED_TRACE(overlay);
        // The overlays are counted as soon as they are made; their create commands reach
        // the channel a moment later.
        const std::string prefix = "4|3:0|7:" + std::to_string(overlay) + "|";
        ASSERT_TRUE(until([&] { return !receivedStartingWith(prefix).empty(); }));
        const std::vector<std::string> created = receivedStartingWith(prefix);
        ASSERT_EQ(1u, created.size());
        // Site -1's overlay: the Table Select profile, bits 0, 1, 10 and 11 (window mode 3
        // sets neither) and 8.
        EXPECT_NE(std::string::npos, created[0].find("|10:Velvane - Table Select|")) << created[0];
        // 259 is 256 + 2 + 1, that is bits 8, 1 and 0.
        EXPECT_NE(std::string::npos, created[0].find("|7:0|7:259|9:1")) << created[0];
        // The hand goes to each overlay after the overlays are made: wait for it.
        EXPECT_TRUE(until([&] {
            return receivedStartingWith("4|3:12|7:" + std::to_string(overlay) + "|7:" + std::to_string(selectId))
                       .size() == 1;
        }));
    }
    EXPECT_TRUE(until([&] { return !receivedStartingWith("8|7:" + std::to_string(selectId) + "|").empty(); }))
        << "the hand's summary";

    // The user picks the second window on its overlay.
    HudCommand pick(HUD_CMD_WINDOW_UPDATER_REQUEST);
    // The request carries the sub-number, the overlay that was clicked and the selection's number,
    // in this order. The test takes overlays[1] to belong to the second window, so the check below
    // also depends on overlays being made in the order of the windows.
    pick.push(static_cast<unsigned char>(42));
    pick.push(static_cast<unsigned int>(overlays[1]));
    pick.push(selectId);
    EXPECT_TRUE(dispatchHudRequest(pick));
    ASSERT_TRUE(until([&] { return windowOf(name) == client.ids()[1]; }));
    EXPECT_EQ(0, tables([](auto&, auto& s) { return s.getCount(); })) << "both overlays went";
    for (const int overlay : overlays)
    {
        const std::string prefix = "4|3:1|7:" + std::to_string(overlay);
        // The records are gone before their commands reach the channel, so each destroy command is
        // awaited and then counted, to rule out a second one.
        EXPECT_TRUE(until([&] { return !receivedStartingWith(prefix).empty(); }));
        EXPECT_EQ(1u, receivedStartingWith(prefix).size());
    }
    // The summary was announced under the selection's number in a line starting with 8; the line
    // starting with 9 carries the same number once the choice is made.
    EXPECT_TRUE(until([&] { return !receivedStartingWith("9|7:" + std::to_string(selectId)).empty(); }));
    (void)controller;
}

TEST_F(PgHudTable, WithoutTableSelectTheTableWaits)
{
    // Set before start(), so that the first search already runs without the selection.
    HudOptions::useTableSelect(false);
    start();
    const wxString name = unique("Gamma");
    TestSupport::TitledWindowsProcess client({"=800x600=" + utf8(name) + " one", "=800x600=" + utf8(name) + " two"});
    ASSERT_TRUE(client.ready());
    TableManager::processHand(hand(name, "1"));
    // The flag shows that the search ran and found more than one window. Without this wait the
    // checks below could pass simply because nothing had happened yet.
    ASSERT_TRUE(until([&] {
        return tables([&](auto& t, auto&) {
            for (const HudTableManager::table_info& table : t)
                if (table.m_tableName == name)
                    return table.m_awaitingSelect;
            return false;
        });
    }));
    // Longer than the one second between searches, so another round can pass without giving the
    // table a window or an overlay.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_EQ(0u, windowOf(name));
    EXPECT_EQ(0, tables([](auto&, auto& s) { return s.getCount(); }));
    // The option is static and outlives this test's controller, so it is switched back.
    HudOptions::useTableSelect(true);
}

TEST_F(PgHudTable, TreatAsSizeChangesTheLimitForTheLocatorOnly)
{
    start();
    // Gives the window list an entry that fits no table, so the searches go on and their limit
    // texts can be observed.
    TestSupport::TitledWindowsProcess other({"=800x600=" + utf8(unique("Unrelated"))});
    ASSERT_TRUE(other.ready());
    struct Case
    {
        const char* label;
        const char* limit;
        const char* located;
    };
    const std::vector<Case> cases = {
        {"a size in the text is replaced", "$1/$2 NL (9 max)", "$1/$2 NL (6 max)"},
        {"a text without a size gets one", "$1/$2 NL", "$1/$2 NL (6 max)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        const wxString name = unique("Treat") + " " + c.limit;
        HandHistoryDatabase::hand_info h = hand(name, "1");
        h.limit = c.limit;
        TableManager::processHand(h);
        ASSERT_TRUE(until([&] { return hasTable(name); }));
        // The seat count is set straight in the record, inside the callback, since the
        // controller's thread works on the same records.
        HudTableManager::inst()->withTables([&](auto& t, auto&) {
            for (HudTableManager::table_info& table : t)
                if (table.m_tableName == name)
                    table.m_treatAsSeats = 6;
        });
        // Earlier entries are skipped. Both cases expect the same text, so entries of the first
        // would otherwise satisfy the second at once.
        const size_t seen = testSite().limits().size();
        ASSERT_TRUE(until([&] {
            const std::vector<wxString> limits = testSite().limits();
            for (size_t i = seen; i < limits.size(); ++i)
                if (limits[i] == c.located)
                    return true;
            return false;
        }));
        const std::vector<wxString> kept = handsOf(name);
        ASSERT_FALSE(kept.empty());
        // The record keeps the original text: the replaced size is used for the search and is not
        // written back to the hand.
        EXPECT_EQ(c.limit, tables([&](auto& t, auto&) {
                      for (const HudTableManager::table_info& table : t)
                          if (table.m_tableName == name)
                              return table.m_hands[0].limit;
                      return wxString();
                  }));
    }
}

TEST_F(PgHudTable, UnreachableDatabasesGiveOneLineAndOneBoxPerRound)
{
    Array<wxString> none;
    none.add("NotConfigured");
    // Has to come before start(), since the controller tries the databases as soon as it runs.
    HudOptions::databases(none);
    start();
    // Two boxes mean that the attempt was repeated, so the comparison of lines and boxes covers
    // more than one round.
    ASSERT_TRUE(until([&] { return boxes().size() >= 2; }));
    const std::vector<ShownBox> shown = boxes();
    EXPECT_EQ("Unable to Connect to Databases", shown[0].caption);
    EXPECT_EQ("The Hud was unable to connect to the configured databases.\n\nPlease check your settings.",
              shown[0].text);
    const size_t lines = countLogged("Unable to connect to database(s)", "TableManager (Error)");
    EXPECT_GE(lines, 2u);
    // boxes() is read again after the lines were counted. One line more than boxes is allowed, for
    // a round caught between its log line and its box.
    EXPECT_LE(lines, boxes().size() + 1) << "one line per box";
    // No table work meanwhile: a table is never searched.
    TableManager::processHand(hand(unique("Unreached"), "1"));
    // The intake works without a database: the record is made, and what is missing is the search.
    ASSERT_TRUE(until([&] { return hasTable(unique("Unreached")); }));
    // An absence cannot be awaited, so the thread gets some time in which a search would show up.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(testSite().limits().empty()) << "no window is searched";
}

// Producers, HUD requests and start and stop at once: every lock is taken in its order, so
// this ends. Requests come from the HUD manager's thread, which the stop joins before the
// controller goes; the test's request thread keeps out of that moment with a lock of its own.
TEST_F(PgHudTable, ProducersRequestsAndLifecycleAtOnce)
{
    // Shared by four threads besides this one, hence atomic.
    std::atomic<bool> stop{false};
    std::mutex lifetime;
    std::vector<std::thread> producers;
    for (int p = 0; p < 3; ++p)
    {
        // p is captured by value because the loop changes it while the threads are already
        // running.
        producers.emplace_back([&, p] {
            int n = 0;
            while (!stop)
            {
                // Producers do not take the lifetime lock. The state can change between this check
                // and the call, so processHand itself has to cope with a controller that is
                // stopping.
                if (TableManager::sm_runState.load() == TableManager::STATE_RUNNING)
                    TableManager::processHand(hand(unique("Stress") + wxString::Format(" %d", p), wxString::Format("%d", ++n)));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    std::thread requests([&] {
        while (!stop)
        {
            {
                // The inner block ends before the sleep, so the lock is free most of the time and
                // the shutdown below can get it.
                std::lock_guard<std::mutex> guard(lifetime);
                HudCommand reset(HUD_CMD_WINDOW_UPDATER_REQUEST);
                reset.push(static_cast<unsigned char>(22));
                // Written as 0u so that it is pushed as an unsigned id. No overlay 0 need exist at
                // this moment, so the result is not checked.
                reset.push(0u);
                dispatchHudRequest(reset);
                // The pointer stays valid for the call because the shutdown takes the same lock.
                if (HudTableManager* controller = HudTableManager::inst())
                    controller->getTableList();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        TableManager::startup();
        // A table shows that this cycle's controller has taken hands from the producers, so the
        // switches that follow hit it while it is busy.
        ASSERT_TRUE(until([&] { return tableCount() >= 1; }));
        HudTableManager::inst()->stopHud();
        HudTableManager::inst()->startHud();
        HudTableManager::inst()->restartHud();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Held to the end of the loop body, so the request thread sees the controller either
        // before the shutdown or after it is gone.
        std::lock_guard<std::mutex> guard(lifetime);
        TableManager::autoImportShutdown();
        EXPECT_EQ(nullptr, HudTableManager::inst());
    }
    // The threads use this function's locals by reference, so they are told to stop and joined
    // before it returns.
    stop = true;
    for (std::thread& t : producers)
        t.join();
    requests.join();
}

TEST_F(PgHudTable, ResetAndReselectRequests)
{
    start();
    const wxString a = unique("Reselect A");
    const wxString b = unique("Reselect B");
    TestSupport::TitledWindowsProcess client({"=800x600=" + utf8(a), "=800x600=" + utf8(b)});
    ASSERT_TRUE(client.ready());
    TableManager::processHand(hand(a, "1"));
    TableManager::processHand(hand(b, "1"));
    ASSERT_TRUE(until([&] { return windowOf(a) != 0 && windowOf(b) != 0; }));
    // Both ids are saved first, as the checks compare the overlays before and after each request.
    const int overlayA = overlayOf(a);
    const int overlayB = overlayOf(b);

    // Reset marks the table for a rebuild and keeps its window.
    HudCommand reset(HUD_CMD_WINDOW_UPDATER_REQUEST);
    reset.push(static_cast<unsigned char>(22));
    reset.push(static_cast<unsigned int>(overlayB));
    EXPECT_TRUE(dispatchHudRequest(reset));
    // No wait is needed: the request is handled inside dispatchHudRequest, on the test's own
    // thread.
    EXPECT_TRUE(hasLogged("Reset: " + b));
    EXPECT_EQ(overlayB, overlayOf(b));

    // Reselect closes only the tables on that overlay, which search their window again.
    HudCommand reselect(HUD_CMD_WINDOW_UPDATER_REQUEST);
    reselect.push(static_cast<unsigned char>(23));
    reselect.push(static_cast<unsigned int>(overlayA));
    EXPECT_TRUE(dispatchHudRequest(reselect));
    EXPECT_TRUE(hasLogged("Reselect: " + a));
    // The first find dates from the opening and the second from the search after the reselect.
    // Waiting for two avoids taking the old state for the new one.
    ASSERT_TRUE(until([&] { return countLogged("Table found: '" + a + "'") == 2; }));
    EXPECT_EQ(client.ids()[0], windowOf(a));
    EXPECT_EQ(overlayB, overlayOf(b)) << "the other table keeps its overlay";
    EXPECT_EQ(1u, countLogged("Table found: '" + b + "'"));

    // Requests the HUD sends that do nothing here, and one for an unknown overlay.
    for (const unsigned char sub : {20, 29, 44})
    {
        // The loop variable is already an unsigned char, so the sub-number is pushed as one byte
        // without a cast.
        HudCommand other(HUD_CMD_WINDOW_UPDATER_REQUEST);
        other.push(sub);
        other.push(static_cast<unsigned int>(overlayB));
        EXPECT_TRUE(dispatchHudRequest(other));
    }
    EXPECT_EQ(overlayB, overlayOf(b));
    HudCommand unknown(HUD_CMD_WINDOW_UPDATER_REQUEST);
    unknown.push(static_cast<unsigned char>(22));
    unknown.push(999u);
    // True is returned although no overlay has this id, so the result does not tell whether one
    // was found. The log line does.
    EXPECT_TRUE(dispatchHudRequest(unknown));
    EXPECT_TRUE(hasLogged("WUP Out of Bounds [999]: 11, 22", "HudManager"));
}

TEST_F(PgHudTable, FinishedHandsWithAWindowIdFindTheirTableByIt)
{
    start();
    const wxString name = unique("Handle");
    TestSupport::TitledWindowsProcess client({"=800x600=" + utf8(name)});
    ASSERT_TRUE(client.ready());
    HandHistoryDatabase::hand_info first = hand(name, "1");
    // The window id travels with the hand itself, so the record is tied to the window and not just
    // to its title.
    first.table_handle = client.ids()[0];
    TableManager::processHand(first);
    ASSERT_TRUE(until([&] { return windowOf(name) == client.ids()[0]; }));
    // The client renamed the table; the window id still names it.
    HandHistoryDatabase::hand_info second = hand(name + " renamed", "2");
    second.table_handle = client.ids()[0];
    TableManager::processHand(second);
    // The second hand joins the existing record, which keeps its first name. A live update with a
    // window id behaves differently and renames the table.
    ASSERT_TRUE(until([&] { return handsOf(name).size() == 2; }));
    EXPECT_FALSE(hasTable(name + " renamed"));
    EXPECT_EQ("2", handsOf(name).front());
}
