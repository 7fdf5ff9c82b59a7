// The HUD over a replayer window: the replayer's hand comes with the seat centres and the
// window its GUI thread read, the controller gives that window an overlay at those seats
// without looking for a site's window, and the overlay goes when the replayer's HUD ends.
#include "Hud/WindowUpdater.h"
#include "HudTableFixture.h"

using namespace HudTable;

namespace
{
class PgHudReplayer : public Fixture
{
protected:
    bool until(const std::function<bool()>& done, int timeoutMs = 10000) { return pump.until(done, timeoutMs); }

    int overlayOf(const wxString& name)
    {
        return tables([&](auto& t, auto&) {
            for (const HudTableManager::table_info& table : t)
                if (table.m_tableName == name && table.m_windowUpdater)
                    return static_cast<int>(table.m_windowUpdater->getId());
            return -1;
        });
    }

    Array<wxPoint> centresOf(const wxString& name)
    {
        return tables([&](auto& t, auto&) {
            for (const HudTableManager::table_info& table : t)
                if (table.m_tableName == name)
                    return table.m_detail.center_points;
            return Array<wxPoint>();
        });
    }
};
} // namespace

TEST_F(PgHudReplayer, ReplayerWindowGetsAnOverlayAtItsSeats)
{
    start();
    // The replayer window: a real X window of the second client, which the controller
    // must not mistake for a site's table (its title matches nothing).
    TestSupport::TitledWindowsProcess client({"=900x600=Playback for Test Hand"});
    ASSERT_TRUE(client.ready());
    const uint32_t window = client.ids()[0];
    int replayer = 0; // the replayer window's address stands for it
    const wxString name = unique("Replayed");
    HandHistoryDatabase::hand_info h = hand(name, "3001", {1, 2, 3}, 1);
    h.send_to_hud = true;
    HudTableManager::replayer_view view;
    view.windowId = window;
    view.windowSize = wxSize(900, 600);
    for (const wxPoint& p : {wxPoint(450, 120), wxPoint(800, 300), wxPoint(450, 520)})
        view.centerPoints.add(p);
    HudTableManager::processReplayerHand(&replayer, h, view);

    const bool found = until([&] { return windowOf(name) == window; });
    if (!found)
        for (const wxString& line : m_user.logged("TableManager"))
            ADD_FAILURE() << utf8(line);
    ASSERT_TRUE(found);
    const Array<wxPoint> centres = centresOf(name);
    ASSERT_EQ(centres.getCount(), 3);
    EXPECT_EQ(centres[1], wxPoint(800, 300));
    const int id = overlayOf(name);
    ASSERT_GE(id, 0);
    const std::string prefix = "4|3:0|7:" + std::to_string(id) + "|7:" + std::to_string(window) + "|";
    ASSERT_TRUE(until([&] { return !receivedStartingWith(prefix).empty(); }));
    EXPECT_FALSE(hasLogged("Replayer HUD"));

    // The next hand of the same window goes to the same table, with the view it brought.
    HandHistoryDatabase::hand_info next = hand(name, "3002", {1, 2}, 1);
    view.centerPoints[1] = wxPoint(700, 310);
    HudTableManager::processReplayerHand(&replayer, next, view);
    ASSERT_TRUE(until([&] { return tables([&](auto& t, auto&) {
        for (const HudTableManager::table_info& table : t)
            if (table.m_replayerWindow == &replayer && table.m_hands[0].hand_number == "3002")
                return table.m_detail.center_points.getCount() == 3 &&
                       table.m_detail.center_points[1] == wxPoint(700, 310);
        return false;
    }); }));
    EXPECT_EQ(tableCount(), 1);

    // "Show Hud" switched off (no window named): every replayer table goes with its overlay.
    TableManager::replayerShutdown(nullptr);
    EXPECT_FALSE(hasTable(name));
    ASSERT_TRUE(until([&] { return !receivedStartingWith("4|3:1|7:" + std::to_string(id)).empty(); }));

    // A window that is gone gets no overlay.
    TableManager::startup();
    view.windowId = 0;
    HudTableManager::processReplayerHand(&replayer, hand(unique("Gone"), "3003"), view);
    ASSERT_TRUE(until([&] { return hasLogged("Error: the replayer window has no window to draw the HUD over"); }));
}
