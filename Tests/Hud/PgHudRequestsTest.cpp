// The HUD program's requests as the running controller answers them: the dispatch of
// window-updater and item requests by id, the layout save copied to like tables (and a
// failed save told once), HUD off and on, treat-as, and the session requests.
#include "HudTableFixture.h"

#include <algorithm>
#include <filesystem>

#include "Core/CoreHooks.h"
#include "Hud/Channel/HudCommand.h"
#include "Hud/HandManager.h"
#include "Hud/HudRequests.h"
#include "Hud/ProfileManager.h"
#include "Hud/TableItem.h"
#include "Hud/WindowUpdater.h"
#include "Players/Player.h"

using namespace HudTable;

namespace
{
// The tests run the HUD controller against real titled windows of a helper process: a hand given
// to TableManager::processHand makes the table known, the controller finds the window with that
// title, and the test waits until profile, overlay and seats are there. Requests then go in
// through dispatchHudRequest as a HudCommand holding a sub-command, a target id and its arguments.
// Effects are read back from the controller's table records, the log and the recorded message
// boxes. The order matters: the overlay id a request needs exists only after the table has loaded,
// and it is read again after steps that may replace the overlay.
class PgHudRequests : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // A skip or fatal failure in the base class returns only from that SetUp, so it has to be
        // asked for here before this one goes on.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The hook takes the place of the real box, so no test waits for a click. Caption and
        // message are joined with a line break, which lets a test match a whole caption by its
        // text plus "\n". The previous hook is kept for TearDown.
        m_previousDialog = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            std::lock_guard<std::mutex> guard(m_dialogLock);
            m_dialogs.push_back(request.caption + "\n" + request.message);
            return wxOK;
        });
    }
    void TearDown() override
    {
        // The installed hook captures this fixture, so it has to be taken out before the fixture
        // is destroyed.
        CoreHooks::setMessageDialog(m_previousDialog);
        Fixture::TearDown();
    }

    // Keeps the event pump running until the condition holds or the time is up. A condition that
    // is false throughout turns it into a plain wait with events still handled, which the tests
    // use before they check that something did not happen.
    bool until(const std::function<bool()>& done, int timeoutMs = 10000) { return pump.until(done, timeoutMs); }

    // Builds the part shared by the window-updater requests: the sub-command first, then the
    // overlay id. Further arguments are pushed by the caller behind these two, so their order is
    // part of the request.
    static HudCommand request(unsigned char sub, unsigned id)
    {
        HudCommand command(HUD_CMD_WINDOW_UPDATER_REQUEST);
        command.push(sub);
        command.push(id);
        return command;
    }
    // Gives 0 when the table or its overlay is missing. Since 0 can be an id as well, the result
    // means something only while the overlay is known to exist, normally after loaded() has held.
    unsigned overlayOf(const wxString& name)
    {
        return tables([&](auto& t, auto&) {
            for (const HudTableManager::table_info& table : t)
                if (table.m_tableName == name && table.m_windowUpdater)
                    return table.m_windowUpdater->getId();
            return 0u;
        });
    }
    // The table's profile is loaded, its overlay made and its three players seated.
    bool loaded(const wxString& name)
    {
        // The conditions are ordered so that the pointers are tested before they are followed. A
        // non-empty group list is part of it because firstGroup() and several tests read element 0
        // without a further check. The count of 3 fits hands with three players only.
        return tables([&](auto& t, auto&) {
            for (const HudTableManager::table_info& table : t)
                if (table.m_tableName == name && table.m_windowUpdater && table.m_tableItems &&
                    table.m_tableItems->m_loaded && !table.m_tableItems->m_profileData.m_everyoneGroups.isEmpty() &&
                    table.m_seats.getCount() == 3)
                    return true;
            return false;
        });
    }
    // The first per-seat group's item of seat 1 of the table.
    SmartPointer<TableItem> firstGroup(const wxString& name)
    {
        // The smart pointer is handed out by value, so the item can be used after the callback has
        // ended. A table that is missing or has no groups yet gives a null pointer, which callers
        // must rule out before they follow it.
        return tables([&](auto& t, auto&) {
            for (const HudTableManager::table_info& table : t)
                if (table.m_tableName == name && table.m_tableItems &&
                    !table.m_tableItems->m_profileData.m_everyoneGroups.isEmpty())
                    return table.m_tableItems->m_profileData.m_everyoneGroups[0].m_groups[0];
            return SmartPointer<TableItem>();
        });
    }
    template <typename Fn>
    auto withTable(const wxString& name, Fn fn)
    {
        // The callback gets the record by reference, so tests use this to change the controller's
        // state as well as to read it. An unknown name records a failure and runs the callback on
        // an empty record: that gives a result of the same type and lets the test go on. Callbacks
        // that index seats therefore need the table to be there.
        return tables([&](auto& t, auto&) {
            for (HudTableManager::table_info& table : t)
                if (table.m_tableName == name)
                    return fn(table);
            ADD_FAILURE() << "no table " << utf8(name);
            HudTableManager::table_info none;
            return fn(none);
        });
    }
    std::vector<wxString> dialogs()
    {
        // A copy is returned under the lock, so callers can loop over the texts while the hook may
        // be adding another one.
        std::lock_guard<std::mutex> guard(m_dialogLock);
        return m_dialogs;
    }

    // Three tables of one profile and layout (two with the same window size) and their names.
    std::vector<wxString> threeTables(TestSupport::TitledWindowsProcess*& client)
    {
        std::vector<wxString> names = {unique("Save A"), unique("Save B"), unique("Save C")};
        // The process is kept in the fixture because the windows must outlive this function; the
        // pointer given to the caller does not own it. Each argument carries the window size in
        // front of the title, and the title equals the table name of the hand sent below.
        m_client = std::make_unique<TestSupport::TitledWindowsProcess>(std::vector<std::string>{
            "=800x600=" + utf8(names[0]), "=800x600=" + utf8(names[1]), "=800x600=" + utf8(names[2])});
        client = m_client.get();
        // The ASSERT macros need a function returning void, so the checks here are EXPECTs and do
        // not stop the function. The caller has to look at HasFailure() before it uses the tables.
        EXPECT_TRUE(client->ready());
        for (const wxString& name : names)
            TableManager::processHand(hand(name, "1"));
        for (const wxString& name : names)
            EXPECT_TRUE(until([&] { return loaded(name); })) << utf8(name);
        return names;
    }

    std::unique_ptr<TestSupport::TitledWindowsProcess> m_client;
    CoreHooks::MessageDialogFn m_previousDialog;
    // Guards m_dialogs, which the hook writes and dialogs() copies.
    std::mutex m_dialogLock;
    std::vector<wxString> m_dialogs;
};
} // namespace

TEST_F(PgHudRequests, RequestsFindTheirTargetByIdOrSayWhyNot)
{
    start();
    const wxString name = unique("Dispatch");
    TestSupport::TitledWindowsProcess client({"=800x600=" + utf8(name)});
    ASSERT_TRUE(client.ready());
    TableManager::processHand(hand(name, "1"));
    ASSERT_TRUE(until([&] { return loaded(name); }));
    const unsigned overlay = overlayOf(name);

    // An item's drag moves it; another sub-command on the same item does nothing.
    const SmartPointer<TableItem> item = firstGroup(name);
    ASSERT_TRUE(item);
    // An item request is laid out as sub-command, item id, then the two coordinates. The values
    // used are exact in binary, so the positions can be compared for equality without a tolerance.
    HudCommand drag(HUD_CMD_ITEM_REQUEST);
    drag.push(static_cast<unsigned char>(TableItem::REQ_SET_POSITION));
    drag.push(item->getId());
    drag.push(0.25);
    drag.push(-0.5);
    EXPECT_TRUE(dispatchHudRequest(drag));
    EXPECT_EQ(wxRealPoint(0.25, -0.5), item->getPosition());
    HudCommand other(HUD_CMD_ITEM_REQUEST);
    // The log line further down shows REQ_SET_POSITION as 58, so 59 is a different sub-command. It
    // carries a valid id and complete coordinates, which leaves the sub-command as the only reason
    // for the item to stay at (0.25, -0.5).
    other.push(static_cast<unsigned char>(59));
    other.push(item->getId());
    other.push(0.75);
    other.push(0.75);
    EXPECT_TRUE(dispatchHudRequest(other));
    EXPECT_EQ(wxRealPoint(0.25, -0.5), item->getPosition());

    // Ids beyond the tables and freed ids: one line each, nothing else.
    EXPECT_TRUE(dispatchHudRequest(request(24, 5000)));
    // The brackets hold the id, followed by the command type and the sub-command: 11 for a
    // window-updater request, 24 as sent. The dispatch still returned true, because the result
    // tells whether the type belongs to this program, not whether the target was found.
    EXPECT_TRUE(hasLogged("WUP Out of Bounds [5000]: 11, 24", "HudManager"));
    HudCommand lostItem(HUD_CMD_ITEM_REQUEST);
    lostItem.push(static_cast<unsigned char>(TableItem::REQ_SET_POSITION));
    lostItem.push(90000u);
    EXPECT_TRUE(dispatchHudRequest(lostItem));
    EXPECT_TRUE(hasLogged("Item Out of Bounds [90000]: 12, 58", "HudManager"));
    // Ids are handed out from 0: one below the overlay's is free once the table goes.
    const wxString second = unique("Dispatch Two");
    TestSupport::TitledWindowsProcess client2({"=800x600=" + utf8(second)});
    ASSERT_TRUE(client2.ready());
    TableManager::processHand(hand(second, "1"));
    ASSERT_TRUE(until([&] { return loaded(second); }));
    // The id has to be read while the table exists; after the window closes there is no record
    // left to take it from.
    const unsigned secondOverlay = overlayOf(second);
    client2.close();
    ASSERT_TRUE(until([&] { return !hasTable(second); }, 20000));
    // This id was handed out once and lies within the known range, so the answer is "Invalid WUP"
    // and not the "Out of Bounds" line that 5000 got.
    EXPECT_TRUE(dispatchHudRequest(request(24, secondOverlay)));
    EXPECT_TRUE(hasLogged(wxString::Format("Invalid WUP [%u]: 11, 24", secondOverlay), "HudManager"));
    EXPECT_TRUE(withTable(name, [](HudTableManager::table_info& t) { return t.m_hudEnabled; }))
        << "a request for another table changes nothing here";

    // Types that are no requests of this program.
    for (const int type : {13, 18, 19})
    {
        HudManager* manager = HudManager::inst();
        ASSERT_NE(nullptr, manager);
        EXPECT_FALSE(dispatchHudRequest(HudCommand(static_cast<hud_cmd_e>(type)))) << "left to the HUD manager's line";
    }
    (void)overlay;
}

TEST_F(PgHudRequests, ASavedLayoutMovesLikeTablesAndAFailedSaveIsToldOnce)
{
    start();
    TestSupport::TitledWindowsProcess* client = nullptr;
    const std::vector<wxString> names = threeTables(client);
    // The checks in threeTables() do not stop the test by themselves. Without this return,
    // firstGroup() below could be followed while it is null.
    if (HasFatalFailure() || HasFailure())
        return;
    // The third table shows the profile under another layout.
    withTable(names[2], [](HudTableManager::table_info& t) {
        t.m_detail.layout_names = Array<wxString>();
        t.m_detail.layout_names.add("Other Layout");
        return 0;
    });
    // Taken before the save, as the value the third table must still have afterwards.
    const wxRealPoint before = firstGroup(names[2])->getPosition();
    firstGroup(names[0])->ipcSetPosition(wxRealPoint(0.125, 0.375));
    // The position was set on the item alone; this request stores the layout and passes it on. The
    // checks follow without a wait, so the copying has to be done by the time the dispatch
    // returns.
    dispatchHudRequest(request(21, overlayOf(names[0])));

    EXPECT_EQ(wxRealPoint(0.125, 0.375), firstGroup(names[1])->getPosition()) << "the like table follows";
    EXPECT_EQ(before, firstGroup(names[2])->getPosition()) << "another layout stays";
    const wxString profile = withTable(names[0], [](HudTableManager::table_info& t) { return t.m_profileName; });
    // Locations are stored by profile, layout name and group name, so the test takes all three
    // from the first table's own record. Entry 0 of the result belongs to the same seat as
    // m_groups[0], the item moved above.
    const wxString key = withTable(names[0], [](HudTableManager::table_info& t) { return t.m_detail.layout_names[0]; });
    const wxString group = withTable(names[0], [](HudTableManager::table_info& t) {
        return t.m_tableItems->m_profileData.m_everyoneGroups[0].m_name;
    });
    Array<wxString> keys;
    keys.add(key);
    const Array<wxRealPoint> stored = LayoutManager::inst()->getGroupLocations(profile, keys, group);
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(wxRealPoint(0.125, 0.375), stored[0]);
    EXPECT_TRUE(std::filesystem::is_regular_file(utf8(LayoutManager::layoutFilePath())));
    EXPECT_TRUE(hasLogged("Config: Card locations complete!"));

    // The layout file cannot be replaced: the user hears of it once, not with every save.
    const std::string file = utf8(LayoutManager::layoutFilePath());
    std::filesystem::remove(file);
    // A directory that is not empty now stands where the file should be, and a file cannot be put
    // in its place. The save fails this way without any change to access rights.
    std::filesystem::create_directories(file + "/blocked");
    for (int i = 0; i < 3; ++i)
        dispatchHudRequest(request(21, overlayOf(names[1])));
    ASSERT_TRUE(until([&] { return !dialogs().empty(); }));
    // The box has already been seen; the extra 300 ms give a second or third one the chance to
    // appear before the count is checked. All three failures are logged, so 3 log lines go with 1
    // box.
    pump.until([] { return false; }, 300);
    ASSERT_EQ(1u, dialogs().size());
    EXPECT_TRUE(dialogs()[0].StartsWith("Unable to Save HUD Layout\nThe HUD layout could not be saved:"));
    EXPECT_EQ(3u, countLogged("Unable to save the HUD layouts: ", "TableManager (Error)"));
    // A good save ends the failure: the next one is told again.
    std::filesystem::remove_all(file);
    // With the directory gone this save succeeds, which clears the remembered failure. The next
    // blocked save therefore brings the second box.
    dispatchHudRequest(request(21, overlayOf(names[1])));
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    std::filesystem::remove(file);
    std::filesystem::create_directories(file + "/blocked");
    dispatchHudRequest(request(21, overlayOf(names[1])));
    EXPECT_TRUE(until([&] { return dialogs().size() == 2; }));
    // Frees the path again, so that the blocking directory does not stay behind for a later save.
    std::filesystem::remove_all(file);
}

TEST_F(PgHudRequests, HudOffAndOnTreatAsAndSessionRequests)
{
    start();
    const wxString name = unique("Menu");
    TestSupport::TitledWindowsProcess client({"=800x600=" + utf8(name)});
    ASSERT_TRUE(client.ready());
    TableManager::processHand(hand(name, "1"));
    ASSERT_TRUE(until([&] { return loaded(name); }));
    unsigned overlay = overlayOf(name);

    // Session requests: the table is queried again with the players' new ranges.
    dispatchHudRequest(request(37, overlay));
    EXPECT_TRUE(hasLogged("Session Stats for p2 are ON"));
    // Index 1 is the second seat, p2. Turning session statistics on sets its hand count back to 0
    // and marks it as having enough hands, so the earlier count does not decide what is shown.
    EXPECT_TRUE(withTable(name, [](HudTableManager::table_info& t) {
        return t.m_seats[1].m_sessionStats && t.m_seats[1].m_enoughHands && t.m_seats[1].m_handsInDatabase == 0;
    }));
    // Sub-command 28 takes a player name and turns over that one player's flag. p2 was switched on
    // by 37, so this switches him off and leaves the others on.
    HudCommand toggle = request(28, overlay);
    toggle.push(wxString("p2"));
    dispatchHudRequest(toggle);
    EXPECT_TRUE(hasLogged("Session Stats for p2 are OFF"));
    HudCommand nobody = request(28, overlay);
    nobody.push(wxString("P2"));
    // Cleared first, so that finding it set afterwards shows the request's own effect. Seat names
    // are compared with their letter case: "P2" does not find p2.
    withTable(name, [](HudTableManager::table_info& t) { return t.m_newHand = false; });
    dispatchHudRequest(nobody);
    EXPECT_TRUE(withTable(name, [](HudTableManager::table_info& t) { return t.m_newHand; }))
        << "a name no seat has still has the table queried again";
    // p2 is already off and his line is already in the log, so p1, still on since request 37, is
    // the one to check here.
    dispatchHudRequest(request(38, overlay));
    EXPECT_TRUE(hasLogged("Session Stats for p1 are OFF"));
    // The reset takes the table's last hand number as its starting point. Setting it to "1" fixes
    // the value expected both in the log line and in m_sessionStartHand.
    withTable(name, [](HudTableManager::table_info& t) { return t.m_lastHandNumber = "1"; });
    dispatchHudRequest(request(39, overlay));
    EXPECT_TRUE(hasLogged("Reset Stats: Table: " + name + ", HandNo: 1"));
    EXPECT_EQ("1", withTable(name, [](HudTableManager::table_info& t) { return t.m_sessionStartHand; }));

    // Off: every item hidden, no query left; on: the window and profile are found again.
    HudCommand off = request(24, overlay);
    off.push(false);
    dispatchHudRequest(off);
    EXPECT_TRUE(hasLogged("Table HUD: " + name + ", DISABLE"));
    EXPECT_FALSE(withTable(name, [](HudTableManager::table_info& t) { return t.m_hudEnabled; }));
    // Only the start of the message is compared. The overlay id is closed by a bar, so with
    // overlay 3 the text ends in "7:3|" and a message for overlay 31 does not match.
    const std::string hidden = "4|3:6|7:" + std::to_string(overlay) + "|";
    EXPECT_TRUE(until([&] { return !receivedStartingWith(hidden).empty(); })) << "the items are hidden";
    HudCommand on = request(24, overlay);
    on.push(true);
    dispatchHudRequest(on);
    EXPECT_TRUE(hasLogged("Table HUD: " + name + ", ENABLE"));
    // The first "Table found" line came when the table was opened, so the search after switching
    // on makes 2. The treat-as request below starts another one, which makes 3.
    ASSERT_TRUE(until([&] { return countLogged("Table found: '" + name + "'") == 2; })) << "the window is searched again";

    // Treat as 7: no label, but the size is kept and the window searched again.
    overlay = overlayOf(name);
    HudCommand treat = request(36, overlay);
    treat.push(7u);
    dispatchHudRequest(treat);
    EXPECT_TRUE(hasLogged("Treat as: " + name + " - "));
    EXPECT_EQ(7, withTable(name, [](HudTableManager::table_info& t) { return t.m_treatAsSeats; }));
    EXPECT_TRUE(until([&] { return countLogged("Table found: '" + name + "'") == 3; }));

    // Review and the card configure mode only mark the table.
    overlay = overlayOf(name);
    // Treat-as has the window searched again, and the overlay may be replaced on the way. The id
    // is therefore read once more after the table has loaded, before it is used in a request.
    ASSERT_TRUE(until([&] { return loaded(name); }));
    overlay = overlayOf(name);
    dispatchHudRequest(request(40, overlay));
    EXPECT_TRUE(withTable(name, [](HudTableManager::table_info& t) { return t.m_configureCards; }));
    dispatchHudRequest(request(35, overlay));
    EXPECT_TRUE(withTable(name, [](HudTableManager::table_info& t) { return t.m_reviewCards; }));
}

// The stat group's "Buddy" entry: the player's mark turns over in the buddy list (and its
// file, whatever the letter case of the name) and the table is filled again.
TEST_F(PgHudRequests, MarkingAPlayerTurnsHisBuddyMarkOverAndTheSeatShowsIt)
{
    // The list is read in before the test marks anyone, because the file check below compares the
    // whole content and not just the new entry.
    Player::inst()->loadBuddies();
    start();
    const wxString name = unique("Buddy");
    TestSupport::TitledWindowsProcess client({"=800x600=" + utf8(name)});
    ASSERT_TRUE(client.ready());
    TableManager::processHand(hand(name, "1"));
    ASSERT_TRUE(until([&] { return loaded(name); }));
    const unsigned overlay = overlayOf(name);
    // A buddy entry is kept by site and name together, so both are taken from the seated player's
    // table.
    const int site = withTable(name, [](HudTableManager::table_info& t) { return t.m_siteId; });
    const wxString seated = withTable(name, [](HudTableManager::table_info& t) { return t.m_seats[0].m_name; });
    withTable(name, [](HudTableManager::table_info& t) { return t.m_newHand = false; });
    HudCommand mark = request(27, overlay);
    mark.push(seated);
    dispatchHudRequest(mark);
    EXPECT_TRUE(hasLogged(wxString::Format("Buddy: %s, Site: %d, Toggle: ON", seated, site), "WindowUpdater"));
    EXPECT_TRUE(Player::inst()->isBuddy(seated, site));
    // The file is already written when the dispatch returns. For site 100 and player p1, for
    // example, its whole content would be 100:true:"p1"; with the quotes around the name only.
    EXPECT_EQ(TestSupport::readFile(Player::buddiesFile()),
              utf8(wxString::Format("%d:true:\"%s\";", site, seated)));
    EXPECT_TRUE(until([&] { return withTable(name, [](HudTableManager::table_info& t) { return t.m_newHand; }); }))
        << "the table is filled again, so that its groups show the mark";

    HudCommand unmark = request(27, overlay);
    // The name is sent in capitals and has to find the entry made with the original spelling. If
    // letter case counted, this would add a second entry and the player would stay marked. The log
    // line repeats the name as it was sent.
    unmark.push(seated.Upper());
    dispatchHudRequest(unmark);
    EXPECT_TRUE(
        hasLogged(wxString::Format("Buddy: %s, Site: %d, Toggle: OFF", seated.Upper(), site), "WindowUpdater"));
    EXPECT_FALSE(Player::inst()->isBuddy(seated, site));
    EXPECT_EQ(TestSupport::readFile(Player::buddiesFile()), "");
}

// The table's profile is chosen again by the selection rules when the number of players
// dealt in changes, and a table that shows a pinned profile keeps it.
TEST_F(PgHudRequests, TheProfileFollowsThePlayersDealtInUnlessPinned)
{
    wxString error;
    LayoutManager::inst()->addProfile("Cash - Two Players", error);
    start();
    const wxString name = unique("Choice");
    TestSupport::TitledWindowsProcess client({"=800x600=" + utf8(name)});
    ASSERT_TRUE(client.ready());
    TableManager::processHand(hand(name, "1", {1, 2, 3}));
    ASSERT_TRUE(until([&] { return loaded(name); }));
    EXPECT_EQ("Cash - Default", withTable(name, [](HudTableManager::table_info& t) { return t.m_profileName; }));
    // The rule is built from a copy of the table's own game, limit and seat count, so only the
    // number of players decides whether it fits. It is added after the first hand, which is why
    // that hand, with three players, showed the default profile.
    const TableManager::table_detail detail =
        withTable(name, [](HudTableManager::table_info& t) { return t.m_detail; });
    ProfileManager::sm_inst.addProfile("Cash - Two Players", "Cash", TestSite::kSiteId, detail.game, detail.limit,
                                       detail.max_seats, 2, false);

    // The list names the seats dealt in: two here, against three in the first hand, which makes
    // the rule for 2 players apply.
    TableManager::processHand(hand(name, "2", {1, 2}));
    ASSERT_TRUE(until([&] {
        return withTable(name, [](HudTableManager::table_info& t) { return t.m_profileName; }) == "Cash - Two Players";
    })) << "two players dealt in: the rule for two";
    EXPECT_TRUE(hasLogged("Table: " + name + ", Switching to Profile: Cash - Two Players"));
    EXPECT_TRUE(hasLogged("Auto selected Profile: Cash - Two Players"));

    // Pinned, the table keeps its profile when the count changes again.
    withTable(name, [](HudTableManager::table_info& t) { return t.m_profileFixed = true; });
    TableManager::processHand(hand(name, "3", {1, 2, 3}));
    // Waits until hand 3 has arrived and its new-hand mark has been cleared. Only then does an
    // unchanged profile show that pinning held, and not just that the hand had not been handled
    // yet.
    ASSERT_TRUE(until([&] {
        return withTable(name, [](HudTableManager::table_info& t) { return t.m_lastHandNumber == "3" && !t.m_newHand; });
    }));
    EXPECT_EQ("Cash - Two Players", withTable(name, [](HudTableManager::table_info& t) { return t.m_profileName; }));
}

// The database of these tests holds no statistics tables: every query the HUD starts
// fails. After more than 24 started queries per table without one result the user is
// told once, with "tables" for two tables.
TEST_F(PgHudRequests, NoStatisticsAtAllIsToldOnce)
{
    start();
    const wxString a = unique("Empty A");
    const wxString b = unique("Empty B");
    TestSupport::TitledWindowsProcess client({"=800x600=" + utf8(a), "=800x600=" + utf8(b)});
    ASSERT_TRUE(client.ready());
    int number = 1;
    // Matching the caption with its line break keeps other recorded boxes out of the search.
    auto hint = [&] {
        for (const wxString& shown : dialogs())
            if (shown.StartsWith("No Hud Statistics Found\n"))
                return true;
        return false;
    };
    // The loop ends with the box or after 40 seconds, so a box that stays away fails the test
    // instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (!hint() && std::chrono::steady_clock::now() < deadline)
    {
        // Each round gives both tables a hand with a new number, which makes them due for another
        // query. The 150 ms of pumping below let queries start before the next round.
        TableManager::processHand(hand(a, wxString::Format("%d", number)));
        TableManager::processHand(hand(b, wxString::Format("%d", number)));
        ++number;
        pump.until([] { return false; }, 150);
    }
    ASSERT_TRUE(hint()) << "the box after 49 started queries on two tables";
    // More than 24 queries per table means more than 48 for two tables, so 49 is the smallest
    // count. It may be higher, since queries can go on starting until the loop notices the box.
    EXPECT_GE(countLogged("Query Begin ["), 49u);
    size_t shown = 0;
    for (const wxString& text : dialogs())
        if (text.StartsWith("No Hud Statistics Found\n"))
        {
            ++shown;
            EXPECT_TRUE(text.Contains("on the players at your tables.")) << utf8(text);
        }
    EXPECT_EQ(1u, shown);
    // More failing queries do not bring it back.
    for (int i = 0; i < 5; ++i, ++number)
    {
        TableManager::processHand(hand(a, wxString::Format("%d", number)));
        pump.until([] { return false; }, 150);
    }
    shown = 0;
    for (const wxString& text : dialogs())
        shown += text.StartsWith("No Hud Statistics Found\n") ? 1 : 0;
    EXPECT_EQ(1u, shown);
}

// The table menu's profile requests: pin a profile, use it on the tables of the same kind,
// make it the rule for tables of that kind.
TEST_F(PgHudRequests, ProfileRequestsPinUseOnOthersAndMakeTheRule)
{
    wxString error;
    LayoutManager::inst()->addProfile("Cash - Tight", error);
    HudTableManager& controller = start();
    const wxString a = unique("Pin A");
    const wxString b = unique("Pin B");
    TestSupport::TitledWindowsProcess client({"=800x600=" + utf8(a), "=800x600=" + utf8(b)});
    ASSERT_TRUE(client.ready());
    TableManager::processHand(hand(a, "1"));
    TableManager::processHand(hand(b, "1"));
    ASSERT_TRUE(until([&] { return loaded(a) && loaded(b); }));
    EXPECT_EQ("Cash - Default", controller.getTableProfile(TestSite::kSiteId, a));
    // A table the controller does not know is answered without a failure, and differently from a
    // known table with its HUD off, which gives "<No Hud>" below.
    EXPECT_EQ("", controller.getTableProfile(TestSite::kSiteId, "no such table"));

    HudCommand pin = request(32, overlayOf(a));
    pin.push(wxString("Cash - Tight"));
    dispatchHudRequest(pin);
    EXPECT_TRUE(hasLogged(a + ": New Profile 'Cash - Tight' (Automatic profile switching disabled)"));
    // The log line comes with the request, but the table shows the new profile only after it has
    // been applied, so this has to be waited for. The second table must still be on the default at
    // that point.
    ASSERT_TRUE(until([&] { return controller.getTableProfile(TestSite::kSiteId, a) == "Cash - Tight"; }));
    EXPECT_TRUE(withTable(a, [](HudTableManager::table_info& t) { return t.m_profileFixed; }));
    EXPECT_EQ("Cash - Default", controller.getTableProfile(TestSite::kSiteId, b));

    // The id of the first table is read again for each request, because changing the profile may
    // give the table a new overlay. This request passes the profile on and pins it there too, as
    // the log line for the second table shows.
    dispatchHudRequest(request(34, overlayOf(a)));
    EXPECT_TRUE(hasLogged("setProfileActiveOnOthers"));
    EXPECT_TRUE(hasLogged(b + ": New Profile 'Cash - Tight' (Automatic profile switching disabled)"))
        << "the table of the same kind";
    ASSERT_TRUE(until([&] { return controller.getTableProfile(TestSite::kSiteId, b) == "Cash - Tight"; }));

    dispatchHudRequest(request(33, overlayOf(a)));
    const TableManager::table_detail detail = withTable(a, [](HudTableManager::table_info& t) { return t.m_detail; });
    // Five players are asked for although the tables have three, which shows that the rule made by
    // request 33 does not depend on the count.
    EXPECT_EQ("Cash - Tight", ProfileManager::sm_inst.detectProfile("Cash", TestSite::kSiteId, detail.game,
                                                                    detail.limit, detail.max_seats, 5, false))
        << "the rule for tables of this kind with any number of players";

    // The hand manager's record of an imported hand names the profile the table shows.
    HandManager::inst()->handImported(hand(a, "2"), HandManager::IMPORTED);
    Array<HandManager::table_info> active;
    HandManager::inst()->getActiveTables(active);
    bool named = false;
    for (const HandManager::table_info& record : active)
        named = named || record.profile == "Cash - Tight";
    EXPECT_TRUE(named);

    // Switching the HUD off takes precedence over the profile set just before: the table then
    // reports "<No Hud>".
    HudCommand off = request(24, overlayOf(b));
    off.push(false);
    dispatchHudRequest(off);
    EXPECT_EQ("<No Hud>", controller.getTableProfile(TestSite::kSiteId, b));
    dispatchHudRequest(request(34, 90000u));
    EXPECT_TRUE(hasLogged("WUP Out of Bounds [90000]: 11, 34", "HudManager"));
}

// Revealed cards go up on the seats' card items with the board for "MuckedCards.Length"
// seconds; a hand where only the hero's cards are known shows nothing; the configure mode
// shows its demonstration until it is switched off.
TEST_F(PgHudRequests, RevealedCardsShowForTheirTimeAndTheConfigureModeUntilOff)
{
    // One second keeps the wait for the cards to vanish short. The option is not tied to this
    // fixture, so it is set back at the end of the test.
    HudOptions::muckedCardsLength(1);
    start();
    const wxString name = unique("Cards");
    TestSupport::TitledWindowsProcess client({"=800x600=" + utf8(name)});
    ASSERT_TRUE(client.ready());
    // Gives one flag for each card item: the seats in order, then the board as the last entry. A
    // null item counts as not shown, and a table without items gives an empty list.
    auto shownCards = [&] {
        return tables([&](auto& t, auto&) {
            std::vector<bool> shown;
            for (const HudTableManager::table_info& table : t)
                if (table.m_tableName == name && table.m_tableItems)
                    for (const SmartPointer<TableItem>& item : table.m_tableItems->m_profileData.m_cards)
                        shown.push_back(item && item->isShown());
            return shown;
        });
    };
    auto anyShown = [&] {
        for (const bool shown : shownCards())
            if (shown)
                return true;
        return false;
    };

    HandHistoryDatabase::hand_info heroOnly = hand(name, "1", {1, 2, 3}, 1);
    heroOnly.players[0].pocket_cards[0] = "Ah";
    heroOnly.players[0].pocket_cards[1] = "Kd";
    TableManager::processHand(heroOnly);
    ASSERT_TRUE(until([&] { return loaded(name); }));
    // Gives the cards time to appear, so that their absence is not just a check made too early.
    pump.until([] { return false; }, 200);
    EXPECT_FALSE(hasLogged("Updating showdown cards")) << "only the hero's cards are known";
    EXPECT_FALSE(anyShown());

    HandHistoryDatabase::hand_info showdown = hand(name, "2", {1, 2, 3}, 1);
    showdown.players[0].pocket_cards[0] = "Ah";
    showdown.players[0].pocket_cards[1] = "Kd";
    showdown.players[1].pocket_cards[0] = "7c";
    showdown.players[1].pocket_cards[1] = "7d";
    // The logged net result is worked out from these two values: 12.50 won less 5.00 put in gives
    // 7.50.
    showdown.players[1].winnings = 12.5;
    showdown.players[1].total_put_in = 5;
    showdown.players[2].pocket_cards[0] = "2s";
    showdown.players[2].pocket_cards[1] = "3s";
    // This player's cards are known as well, so the folded mark is what must keep them off the
    // table.
    showdown.players[2].folded = true;
    showdown.board.flop1 = "2c";
    showdown.board.flop2 = "3d";
    showdown.board.flop3 = "4h";
    showdown.normalized_text = "<Showdown player=\"p2\" equity=\"81.5,18.5\"/>";
    TableManager::processHand(showdown);
    ASSERT_TRUE(until([&] { return hasLogged("CARDS: Seat 2 p2 shows [7c 7d] (7.50 - (12.50 - 5.00)) [#2]"); }));
    EXPECT_TRUE(hasLogged("CARDS: Seat 1 p1 shows [Ah Kd]")) << "the hero's cards with the revealed ones";
    EXPECT_FALSE(hasLogged("CARDS: Seat 3 p3")) << "a folded hand that was not shown";
    std::vector<bool> shown = shownCards();
    ASSERT_GE(shown.size(), 4u);
    // The hand lights entries 0 and 1 and the last one, while entry 2, the folded seat, stays
    // dark. The size check before it covers three seats and the board, so these indexes exist.
    EXPECT_TRUE(shown[0] && shown[1] && !shown[2] && shown.back()) << "seats 1 and 2 and the board";
    EXPECT_TRUE(until([&] { return !anyShown(); }, 5000)) << "gone after the display time";

    // Configure mode: demonstration cards until it is switched off.
    dispatchHudRequest(request(40, overlayOf(name)));
    ASSERT_TRUE(until([&] { return anyShown(); }));
    shown = shownCards();
    EXPECT_TRUE(std::all_of(shown.begin(), shown.end(), [](bool s) { return s; })) << "every enabled seat and the board";
    // Longer than the one-second display time set above, so cards under that limit would be gone
    // by now.
    pump.until([] { return false; }, 1500);
    EXPECT_TRUE(anyShown()) << "the demonstration has no time-out";
    // The same request turns the mode over: the first one switched it on, this one switches it
    // off.
    dispatchHudRequest(request(40, overlayOf(name)));
    EXPECT_TRUE(until([&] { return !anyShown(); }));
    HudOptions::muckedCardsLength(5);
}

// With tournament stack filters set, each player's statistics are limited to the range
// chosen for the bucket his stack in big blinds falls in.
TEST_F(PgHudRequests, TournamentPlayersAreLimitedToTheirStackRanges)
{
    HudOptions::setTourneyStackFilter(2, 2); // 11 to 20.99 big blinds: 10 to 30.99
    HudOptions::setTourneyStackFilter(5, 0); // 56 and more: 30 and more
    start();
    const wxString name = unique("Stacks");
    TestSupport::TitledWindowsProcess client({"=800x600=" + utf8(name)});
    ASSERT_TRUE(client.ready());
    HandHistoryDatabase::hand_info h = hand(name, "1", {1, 2, 3});
    h.table_type = "Tournament";
    h.tourney_number = "77";
    // The stacks count as big blinds here. 80 falls in bucket 5 and gets the open range from 30;
    // 12.5 falls in bucket 2 and gets 10 to 30.99; 3 falls in a bucket with no range chosen, so
    // that player is not limited.
    h.players[0].stack = 80;
    h.players[1].stack = 12.5;
    h.players[2].stack = 3;
    TableManager::processHand(h);
    // Looks for the text in the statements logged as executed. Each call searches all of them, so
    // two checks may be met by different statements.
    auto sqlHas = [&](const wxString& text) {
        for (const wxString& line : m_user.logged("Query"))
            if (line.Contains("Executing SQL") && line.Contains(text))
                return true;
        return false;
    };
    // The statement's division is made safe for a zero big blind: "(CASE WHEN ... END) >= x".
    EXPECT_TRUE(until([&] { return sqlHas("E'p2')) AND ( (CASE WHEN ( tourney_blinds.amt_bb ) <> 0 THEN"); }));
    EXPECT_TRUE(sqlHas("END) >= 10.00 AND (CASE")) << "12.5 big blinds: the bounded range";
    EXPECT_TRUE(sqlHas("END) <= 30.99))")) << "12.5 big blinds: its upper bound";
    // The brackets close right after 30.00, so no upper bound follows. For the third player the
    // brackets close right after the name in the same way, with no stack condition at all.
    EXPECT_TRUE(sqlHas("END) >= 30.00)) OR")) << "80 big blinds: the open range";
    EXPECT_TRUE(sqlHas("p.player_name_search=E'p3')))")) << "3 big blinds: no range chosen for the bucket";
    // -1 takes the choice for a bucket back. The options live outside the fixture, so tournament
    // hands in later tests would otherwise be limited too.
    HudOptions::setTourneyStackFilter(2, -1);
    HudOptions::setTourneyStackFilter(5, -1);
}
