// Table overlays in process, over a poker table played by an X window of the test's own:
// the commands of the registry and the overlay, the frame's placement, scale and buffer,
// and the mouse as the cover's window reports it (its delegate calls), with the requests
// that reach the main program.

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/image.h>

#include "../OverlayTestSupport.h"
#include "HudApp/Items/TableItemHudGroup.h"
#include "HudApp/Items/TableItemHudMenu.h"
#include "HudApp/Items/TableItemHudPopup.h"
#include "HudApp/Items/TableItemHudText.h"
#include "HudApp/Overlay/WindowCover.h"
#include "HudApp/Overlay/WindowPopup.h"
#include "HudApp/Overlay/WindowTooltip.h"
#include "HudApp/Overlay/WindowTransparent.h"
#include "HudApp/Overlay/WindowUpdaterHud.h"
#include "HudApp/Settings/HudOptions.h"
#include "HudApp/Settings/Options.h"
#include "Core/GuiThreadExecutor.h"
#include "Core/MessageBox.h"
#include "Support/GuiFixture.h"
#include "Support/TestSupport.h"

using namespace OverlayTest;

namespace
{
// Tests that need a second overlay use kOverlay + 1, and TearDown removes both ids.
constexpr uint32_t kOverlay = 7;
// The corner is away from (0, 0), so a mix-up of screen and cover points shows. The size equals
// the 800 by 600 reference of create, which makes the table scale 1.
const wxRect kTable(300, 200, 800, 600);
// The cover reaches this many points beyond the table on each side, so a table point (0, 0) is
// cover point (20, 20).
constexpr int kOverlap = 20;

class GuiOverlay : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // The GUI thread is this one: executors run as they are handed over.
        m_slots.addSlot(GuiThreadExecutor::s_signal_exec.connect(new Slot_1_MemFunc<GuiOverlay, GuiThreadExecutor*>(
            &GuiThreadExecutor::s_signal_exec, this, &GuiOverlay::run)));
        // Overlays and items send through two separate signals. Both feed the same list, so
        // requests holds them in the order sent.
        m_slots.addSlot(WindowUpdaterHud::sm_signal_request.connect(new Slot_1_MemFunc<GuiOverlay, const HudCommand&>(
            &WindowUpdaterHud::sm_signal_request, this, &GuiOverlay::record)));
        m_slots.addSlot(TableItemHud::sm_signal_request.connect(new Slot_1_MemFunc<GuiOverlay, const HudCommand&>(
            &TableItemHud::sm_signal_request, this, &GuiOverlay::record)));
        // The item registry is started before any test sends it a command. TearDown shuts it down
        // after the overlays that refer to its items.
        TableItemHud::startup();
        HudOptions::resetForTests();
        Options::coverOverlap(kOverlap);
        // Locking an overlay writes to the settings, so they are pointed at a file in a temporary
        // directory.
        Options::setConfigFile(m_config.path() + "/Velvane4.cfg");
        // Each character is 7 points wide and each text 10 high whatever the font, so panel sizes
        // do not depend on the fonts installed.
        m_measurer = TableItemHudText::setMeasurer([](wxGraphicsContext*, const wxFont&, const wxString& t) {
            return TableItemHudText::TextExtent{7.0 * static_cast<double>(t.length()), 10};
        });
    }

    void TearDown() override
    {
        // Command 1 only queues an overlay, and the gui_monitor call after it closes the windows.
        // Both steps come before the shutdowns, while the items and slots are still there. Many
        // tests never create the second id, and the command is then without effect.
        for (const uint32_t id : {kOverlay, kOverlay + 1})
            WindowUpdaterHud::command(overlayCommand(1, id));
        WindowUpdaterHud::gui_monitor();
        WindowUpdaterHud::shutdown();
        TableItemHud::shutdown();
        TableItemHudText::setMeasurer(m_measurer);
        // The frame test installs a provider that reports 2.0. Left in place, it would double the
        // buffers of later tests.
        WindowTransparent::setScaleProvider(nullptr);
        Options::setConfigFile(wxString());
        Options::coverOverlap(0);
        HudOptions::resetForTests();
        // The slots go last, so that executors handed over during the steps above are still run
        // and deleted.
        m_slots.disconnectAll();
    }

    // The slot takes ownership: an executor is run once, then deleted here.
    void run(GuiThreadExecutor* executor)
    {
        executor->execute();
        delete executor;
    }
    void record(const HudCommand& request) { requests.push_back(request); }

    // Sends the create command, fetches the overlay from the registry under kOverlay and runs one
    // frame. With the default height of 600 a table of kTable's size has scale 1; another
    // referenceHeight changes that.
    WindowUpdaterHud::Pointer create(uint32_t table, uint32_t menuFlags = 0, int referenceHeight = 600)
    {
        WindowUpdaterHud::command(createOverlay(kOverlay, table, "Default|Other", 800, referenceHeight, menuFlags));
        WindowUpdaterHud::Pointer overlay = WindowUpdaterHud::getWup(kOverlay);
        frame();
        return overlay;
    }

    // A group at (x, y) holding one text of `label`, added to the overlay and shown.
    uint32_t addPanel(uint32_t id, const wxString& label, double x, double y, uint32_t colour = 0xFF00FF00u)
    {
        // The text takes id + 1, so callers must leave that number free. It is created first
        // because the group refers to it.
        TableItemHud::command(createText(id + 1, label));
        TableItemHud::command(createGroup(id, {id + 1}, colour));
        // Positions run from -1 to 1 across the table: (0, 0) is its centre and (-1, -1) its
        // top-left corner.
        TableItemHud::command(setPosition(id, x, y));
        // Command 3 adds the group to the overlay and command 5 shows it. The text comes along
        // with its group.
        WindowUpdaterHud::command(overlayItem(3, kOverlay, id));
        WindowUpdaterHud::command(overlayItem(5, kOverlay, id));
        return id;
    }

    // One pass of the overlay monitor, then the window events it caused. Mouse calls are handled
    // in such a pass, so tests run a frame before they look at requests.
    void frame()
    {
        WindowUpdaterHud::gui_monitor();
        pumpEvents(5);
    }

    // Picks requests by type and by the number in their first parameter, in the order sent. The
    // type is compared first, so that parameter is read as a byte for matching requests alone.
    std::vector<HudCommand> requestsOf(hud_cmd_e type, int sub) const
    {
        std::vector<HudCommand> found;
        for (const HudCommand& r : requests)
        {
            if (r.type() == type && r.param_uint8(0) == sub)
                found.push_back(r);
        }
        return found;
    }

    // Mouse calls as the cover's window makes them, in cover points.
    void press(WindowCover* cover, int x, int y, unsigned flags = 0, unsigned count = 1)
    {
        // In flags, 1 stands for the Command key (Shift) and 2 for Control. A count of 2 marks the
        // second press of a double click.
        cover->onMouseLButtonDown(wxPoint2DDouble(x, y), flags, count);
    }
    void release(WindowCover* cover, int x, int y, unsigned flags = 0)
    {
        cover->onMouseLButtonUp(wxPoint2DDouble(x, y), flags, 1);
    }

    // Every request since the test began, unless the test clears the list between its steps.
    std::vector<HudCommand> requests;
    SlotContainer m_slots;
    TestSupport::TempDir m_config;
    // The measurer that was in place before SetUp, kept so that TearDown can put it back.
    TableItemHudText::Measurer m_measurer;
};
}

TEST_F(GuiOverlay, CreateTakesNineOrTenParametersAndAHeldIdQueuesTheOldOverlay)
{
    XTable table(kTable);
    ASSERT_TRUE(table.ok());
    // Empty names between or after the bars are dropped: "a||b|" gives the two profiles a and b.
    WindowUpdaterHud::command(createOverlay(kOverlay, table.id(), "a||b|"));
    const auto nine = WindowUpdaterHud::getWup(kOverlay);
    ASSERT_TRUE(nine);
    // Without the tenth parameter the scale is 1.
    EXPECT_EQ(1.0, nine->getScale());
    ASSERT_EQ(2, nine->getProfiles().getCount());
    EXPECT_EQ("a", nine->getProfiles()[0]);
    EXPECT_EQ("b", nine->getProfiles()[1]);
    EXPECT_EQ(table.id(), nine->getTableWindowId());

    // The id is still held, so this replaces the first overlay. The pointer nine keeps the old
    // object alive, which lets the test look at it before and after its windows close.
    WindowUpdaterHud::command(createOverlay(kOverlay, table.id(), "a", 800, 600, 0, 2.5));
    const auto ten = WindowUpdaterHud::getWup(kOverlay);
    EXPECT_EQ(2.5, ten->getScale());
    EXPECT_EQ(1u, WindowUpdaterHud::getDestroyedCount()) << "the replaced overlay waits for the next frame";
    EXPECT_NE(nullptr, nine->getCover());
    frame();
    EXPECT_EQ(nullptr, nine->getCover()) << "its windows are closed";
    // Of the two covers made for this table, the replacement's alone is left.
    EXPECT_EQ(1u, table.hudWindows().size());
    WindowUpdaterHud::command(overlayCommand(2, 99)); // an unknown id: nothing

    WindowUpdaterHud::command(createOverlay(kOverlay + 1, table.id(), "a", 800, 0));
    frame();
    ASSERT_NE(nullptr, WindowUpdaterHud::getWup(kOverlay + 1)->getCover());
    EXPECT_EQ(1.0, WindowUpdaterHud::getWup(kOverlay + 1)->getCover()->getScale())
        << "a reference height of 0 counts as scale 1, not infinity";
}

TEST_F(GuiOverlay, ItemListKeepsBuiltInsAndShowsGroupsWithTheirTexts)
{
    XTable table(kTable);
    const auto overlay = create(table.id());
    // The overlay's own three items, remembered here so that their identity and order can be
    // compared at the end.
    const auto builtIns = overlay->getItems();
    ASSERT_EQ(3u, builtIns.size());
    EXPECT_EQ(1u, builtIns[0]->getType());
    EXPECT_EQ("[MsgGroup]", builtIns[1]->getName());
    EXPECT_EQ("[Msg]", builtIns[2]->getName());

    TableItemHud::command(createText(101, "VPIP"));
    TableItemHud::command(createGroup(100, {101}));
    WindowUpdaterHud::command(overlayItem(3, kOverlay, 100));
    WindowUpdaterHud::command(overlayItem(3, kOverlay, 100));
    WindowUpdaterHud::command(overlayItem(4, kOverlay, 100));
    // One removal undoes one addition: 3 + 2 - 1 = 4. The text inside the group is not counted as
    // an entry of its own.
    EXPECT_EQ(4u, overlay->getItems().size()) << "added twice, removed once";
    WindowUpdaterHud::command(overlayItem(5, kOverlay, 101));
    EXPECT_TRUE(TableItemHud::getItem(100)->isShown()) << "showing a text shows its group";
    WindowUpdaterHud::command(overlayItem(6, kOverlay, 101));
    EXPECT_FALSE(TableItemHud::getItem(100)->isShown());
    // Removing noId takes out whatever was added and leaves the overlay's own items.
    WindowUpdaterHud::command(overlayItem(4, kOverlay, TableItemHud::noId));
    const auto kept = overlay->getItems();
    ASSERT_EQ(3u, kept.size());
    EXPECT_TRUE(kept[0] == builtIns[0] && kept[1] == builtIns[1] && kept[2] == builtIns[2]);

    // Command 15 with a text shows the message group; without a parameter it hides the group and
    // leaves the text alone.
    HudCommand message = overlayCommand(15, kOverlay);
    message.push(wxString("Hand 12 imported"));
    WindowUpdaterHud::command(message);
    EXPECT_TRUE(overlay->getMessageGroup()->isShown());
    WindowUpdaterHud::command(overlayCommand(15, kOverlay));
    EXPECT_FALSE(overlay->getMessageGroup()->isShown());
    EXPECT_EQ("Hand 12 imported", overlay->getMessageText()->getText()) << "kept for the next time";
}

TEST_F(GuiOverlay, TableSelectClampsItsIndexAndSendsTheChosenHand)
{
    XTable table(kTable);
    const auto overlay = create(table.id(), WindowUpdaterHud::tableSelectFlag);
    // The text starts empty, and the overlay writes the position in its list of hands into it.
    TableItemHud::command(createText(201, "", 0xFF000000u, "[Table Count]"));
    TableItemHud::command(createGroup(200, {201}, 0xFF000000u, "Table Select Group", 3));
    WindowUpdaterHud::command(overlayItem(3, kOverlay, 200));
    const auto count = TableItemHud::getItem(201).cast<TableItemHudText>();
    WindowUpdaterHud::command(overlayCommand(14, kOverlay));
    EXPECT_EQ("No Tables Found", count->getText());

    // Command 12 adds one hand to the list. The index stays on the first, so after both the text
    // reads 1 of 2.
    for (const uint32_t hand : {7u, 9u})
    {
        HudCommand add = overlayCommand(12, kOverlay);
        add.push(static_cast<unsigned int>(hand));
        WindowUpdaterHud::command(add);
    }
    EXPECT_EQ(" Table 1 of 2 ", count->getText());
    // Five steps over two hands: the first moves the index from 0 to 1, the other four change
    // nothing.
    for (int i = 0; i < 5; ++i)
        overlay->nextHand();
    EXPECT_EQ(1, overlay->getTableSelectIndex()) << "clamped to the last hand";
    EXPECT_EQ(" Table 2 of 2 ", count->getText());
    // The first step back goes from 1 to 0 and the second stays there.
    overlay->prevHand();
    overlay->prevHand();
    EXPECT_EQ(0, overlay->getTableSelectIndex()) << "no wrap-around";
    overlay->selectHand();
    // The request names the overlay and then the hand itself, not its index: index 0 is hand 7.
    const auto chosen = requestsOf(HUD_CMD_WINDOW_UPDATER_REQUEST, 42);
    ASSERT_EQ(1u, chosen.size());
    EXPECT_EQ(kOverlay, chosen[0].param_uint32(1));
    EXPECT_EQ(7u, chosen[0].param_uint32(2));

    // Command 13 takes out the selected hand. Hand 9 moves up, so the text reads 1 of 1.
    HudCommand remove = overlayCommand(13, kOverlay);
    remove.push(7u);
    WindowUpdaterHud::command(remove);
    EXPECT_EQ(" Table 1 of 1 ", count->getText());

    HudCommand disable = overlayCommand(7, kOverlay);
    disable.push(false);
    WindowUpdaterHud::command(disable);
    EXPECT_FALSE(TableItemHud::getItem(200)->isShown()) << "a Table Select overlay hides its groups";
}

TEST_F(GuiOverlay, LockStateIsStoredPerKindOfOverlay)
{
    XTable table(kTable);
    const auto plain = create(table.id());
    EXPECT_TRUE(plain->isLocked()) << "locked until the settings say otherwise";
    // The two kinds start differently: a plain overlay is locked, one with the Table Select flag
    // is not.
    WindowUpdaterHud::command(createOverlay(kOverlay + 1, table.id(), "a", 800, 600, WindowUpdaterHud::tableSelectFlag));
    const auto select = WindowUpdaterHud::getWup(kOverlay + 1);
    EXPECT_FALSE(select->isLocked());
    // Going to locked and back makes sure that a change is stored, as the overlay was unlocked
    // from the start.
    select->setLocked(true);
    select->setLocked(false);
    // The default passed here is true, so false can come only from a stored value.
    EXPECT_FALSE(Options::getBoolean("HudMenu", "LockedTableSelect", true));
    EXPECT_TRUE(Options::getBoolean("HudMenu", "Locked", true)) << "unchanged";
    plain->setLocked(false);
    EXPECT_FALSE(Options::getBoolean("HudMenu", "Locked", true));
    // Built directly, outside the registry. It has no Table Select flag and so reads the value
    // that plain has just stored.
    EXPECT_FALSE(WindowUpdaterHud(1, 0, "", Array<wxString>(), wxSize(1, 1), 0, 0, 1).isLocked())
        << "a later overlay reads the stored value";
}

TEST_F(GuiOverlay, FramePlacesItemsByTheTableScalesAndDoublesTheBufferAtBackingScaleTwo)
{
    XTable table(kTable);
    const auto overlay = create(table.id());
    // The two panels sit at the corner and at the centre, which checks both the offset by the
    // overlap and the scaling by the table's size.
    const uint32_t a = addPanel(300, "AAAA", -1, -1);
    const uint32_t b = addPanel(310, "BBBB", 0, 0, 0xFFFF0000u);
    WindowUpdaterHud::command(overlayCommand(2, kOverlay));
    frame();
    WindowCover* cover = overlay->getCover();
    ASSERT_NE(nullptr, cover);
    // With the numbers filled in, the cover is 840 by 640 with its corner at (280, 180).
    EXPECT_EQ(wxRect(kTable.x - kOverlap, kTable.y - kOverlap, kTable.width + 2 * kOverlap, kTable.height + 2 * kOverlap),
              cover->getCoverRect());
    const wxSize size = TableItemHud::getItem(a)->getSize();
    const wxRect first = overlay->itemRect(*TableItemHud::getItem(a));
    EXPECT_EQ(wxPoint(kOverlap - size.x / 2, kOverlap - size.y / 2), first.GetTopLeft())
        << "centred on the table's top-left corner, whatever the overlap";
    const wxRect centre = overlay->itemRect(*TableItemHud::getItem(b));
    // The centre of the table is cover point (20 + 400, 20 + 300) = (420, 320), and the panel's
    // middle lies on it.
    EXPECT_EQ(wxPoint(kOverlap + 400 - centre.width / 2, kOverlap + 300 - centre.height / 2), centre.GetTopLeft());
    const wxBitmap frame1 = cover->getWindow()->getBackBuffer();
    // Kept so that a later frame can be compared with this very one, to see whether a new picture
    // was made.
    const auto firstFrame = cover->getWindow()->getFrame();
    ASSERT_TRUE(frame1.IsOk());
    EXPECT_EQ(cover->getCoverRect().GetSize(), frame1.GetSize());
    const wxImage picture = frame1.ConvertToImage();
    // The middle of the panel's upper edge, two points in, where the background must be opaque.
    const wxPoint inside = centre.GetTopLeft() + wxPoint(centre.width / 2, 2);
    EXPECT_EQ(255, picture.GetAlpha(inside.x, inside.y));
    EXPECT_EQ(0, picture.GetAlpha(5, 5)) << "clear where nothing is drawn";
    // Counts near-white pixels. A low limit is enough, since the exact shapes of the letters
    // depend on the font.
    int white = 0;
    for (int y = centre.y; y < centre.GetBottom(); ++y)
        for (int x = centre.x; x < centre.GetRight(); ++x)
            white += picture.GetRed(x, y) > 200 && picture.GetGreen(x, y) > 200 && picture.GetBlue(x, y) > 200;
    EXPECT_GT(white, 10) << "the white letters over the text's blue background";

    {
        SCOPED_TRACE("hiding every item keeps the picture");
        for (const uint32_t id : {a, b})
            WindowUpdaterHud::command(overlayItem(6, kOverlay, id));
        WindowUpdaterHud::command(overlayCommand(2, kOverlay));
        // The menu is an item too, so it must be hidden as well before the overlay has nothing
        // left to draw.
        overlay->getMenuItem()->setShown(false);
        frame();
        EXPECT_TRUE(cover->getWindow()->getFrame() == firstFrame);
        // One panel is shown again, because with all items hidden the picture is kept and the
        // blocks below would get no new frame.
        WindowUpdaterHud::command(overlayItem(5, kOverlay, b));
    }
    {
        SCOPED_TRACE("a table twice as high: fixed sizes without vector scaling, {dpi, 2, 2, 2} with it");
        HudOptions::vectorScaling(false);
        // The table is now 1200 high against a reference of 600, a factor of 2. Without vector
        // scaling it changes the cover's height, 1200 + 40 = 1240, but not the size of the items.
        table.move(wxRect(kTable.x, kTable.y, kTable.width, kTable.height * 2));
        frame();
        EXPECT_EQ(size, TableItemHud::getItem(a)->getSize());
        EXPECT_EQ(kTable.height * 2 + 2 * kOverlap, cover->getCoverRect().height);
        EXPECT_EQ(1.0, overlay->drawScale().size);
        HudOptions::vectorScaling(true);
        const scale_info scale = overlay->drawScale();
        // The table's factor goes into scale, font and size. The dpi comes from the display's
        // backing scale, which is still 1.
        EXPECT_EQ(1.0, scale.dpi);
        EXPECT_EQ(2.0, scale.scale);
        EXPECT_EQ(2.0, scale.font);
        EXPECT_EQ(2.0, scale.size);
    }
    {
        SCOPED_TRACE("backing scale 2 doubles the buffer");
        WindowTransparent::setScaleProvider([](const wxRect&) { return 2.0; });
        // The table goes back to its first size, so its own factor is 1 again and the doubling can
        // come only from the backing scale: 840 by 640 points become 1680 by 1280 pixels.
        table.move(kTable);
        frame();
        const wxBitmap frame2 = cover->getWindow()->getBackBuffer();
        EXPECT_EQ(cover->getCoverRect().GetSize() * 2, frame2.GetSize());
        EXPECT_EQ(2.0, overlay->drawScale().dpi);
    }
}

TEST_F(GuiOverlay, MouseDragsOnAnUnlockedOverlayAndClicksOnALockedOne)
{
    XTable table(kTable);
    const auto overlay = create(table.id());
    const uint32_t panel = addPanel(400, "VPIP", 0, 0);
    WindowUpdaterHud::command(overlayCommand(2, kOverlay));
    frame();
    WindowCover* cover = overlay->getCover();
    // itemRect answers in cover points, the same that press and release take.
    const wxRect rect = overlay->itemRect(*TableItemHud::getItem(panel));
    const wxPoint mid(rect.x + rect.width / 2, rect.y + rect.height / 2);
    {
        SCOPED_TRACE("unlocked: a drag far to the right sends the clamped position");
        overlay->setLocked(false);
        press(cover, mid.x, mid.y);
        // A target well beyond the table, so that the clamping decides the result and not the
        // pointer.
        cover->onMouseMove(wxPoint2DDouble(mid.x + 5000, mid.y));
        release(cover, mid.x + 5000, mid.y);
        frame();
        // The move itself sends nothing: one request for the whole drag, with the item and its new
        // position.
        const auto moved = requestsOf(HUD_CMD_ITEM_REQUEST, 58);
        ASSERT_EQ(1u, moved.size());
        EXPECT_EQ(panel, moved[0].param_uint32(1));
        // The cover ends 420 points from the table's centre, and 400 points count as 1, so the
        // largest position is 420 / 400 = 1.05.
        EXPECT_DOUBLE_EQ(1.0 + 2.0 * kOverlap / kTable.width, moved[0].param_double(2)) << "stopped at the cover's edge";
        EXPECT_DOUBLE_EQ(0.0, moved[0].param_double(3));
        EXPECT_FALSE(overlay->getDragItem());
        // The panel goes back to the centre, so that mid lies on it again for the blocks below.
        TableItemHud::command(setPosition(panel, 0, 0));
        WindowUpdaterHud::command(overlayCommand(2, kOverlay));
        frame();
    }
    {
        SCOPED_TRACE("dragging the menu icon sends request 26");
        requests.clear();
        const wxRect menu = overlay->itemRect(*overlay->getMenuItem());
        // The menu gets a size for the press to hit. It is set back to nothing at the end of the
        // block, so the menu takes none of the later clicks.
        overlay->getMenuItem()->setSize(wxSize(20, 20));
        const wxRect icon = overlay->itemRect(*overlay->getMenuItem());
        press(cover, icon.x + 5, icon.y + 5);
        // Released where it was pressed: on an unlocked overlay the request is sent even if the
        // icon has not moved.
        release(cover, icon.x + 5, icon.y + 5);
        frame();
        EXPECT_EQ(1u, requestsOf(HUD_CMD_WINDOW_UPDATER_REQUEST, 26).size()) << menu.x;
        overlay->getMenuItem()->setSize(wxSize(0, 0));
    }
    {
        SCOPED_TRACE("locked: a press starts no drag; the release clicks; a moved release does not");
        overlay->setLocked(true);
        requests.clear();
        // The panel's own text serves as its popup page. The group needs a popup for the click
        // further down to open one.
        TableItemHud::command(addPopup(400, 401));
        press(cover, mid.x, mid.y);
        // Press and release must be at the same point to count as a click, with no tolerance.
        release(cover, mid.x + 1, mid.y);
        frame();
        EXPECT_TRUE(requests.empty()) << "a release one point away is no click";
        press(cover, mid.x, mid.y);
        release(cover, mid.x, mid.y);
        frame();
        EXPECT_TRUE(requestsOf(HUD_CMD_ITEM_REQUEST, 58).empty());
        const auto fetch = requestsOf(HUD_CMD_WINDOW_UPDATER_REQUEST, 31);
        ASSERT_EQ(1u, fetch.size()) << "a click on a group with popups fetches its statistics";
        ASSERT_TRUE(overlay->getPopup());
        ASSERT_NE(nullptr, cover->getPopupWindow());
        // The popup opens where the click was: cover point (420, 320) plus the cover's corner
        // (280, 180) is screen point (700, 500).
        EXPECT_EQ(cover->coverToScreen(mid), cover->getPopupWindow()->getPosition());
    }
    {
        SCOPED_TRACE("with the Command key (Shift) a locked overlay drags and clicks nothing");
        requests.clear();
        // Flag 1 on both calls makes the locked overlay behave as if it were unlocked. A drag that
        // goes nowhere still sends its position.
        press(cover, mid.x, mid.y, 1);
        release(cover, mid.x, mid.y, 1);
        frame();
        EXPECT_EQ(1u, requestsOf(HUD_CMD_ITEM_REQUEST, 58).size());
        EXPECT_TRUE(requestsOf(HUD_CMD_WINDOW_UPDATER_REQUEST, 31).empty());
    }
    {
        SCOPED_TRACE("a double click sends 31 and 28 and leaves no popup");
        requests.clear();
        // The name has to be there before the double click, because request 28 carries it as its
        // third parameter.
        TableItemHud::command(setPlayer(400, "Bob"));
        press(cover, mid.x, mid.y, 0, 1);
        press(cover, mid.x, mid.y, 0, 2);
        cover->onMouseLButtonUp(wxPoint2DDouble(mid.x, mid.y), 0, 1);
        frame();
        // Two presses, yet the statistics are fetched once.
        ASSERT_EQ(1u, requestsOf(HUD_CMD_WINDOW_UPDATER_REQUEST, 31).size());
        const auto session = requestsOf(HUD_CMD_WINDOW_UPDATER_REQUEST, 28);
        ASSERT_EQ(1u, session.size());
        EXPECT_EQ("Bob", session[0].param_string(2));
        // Both sides have to let go of the popup, the overlay that holds the item and the cover
        // that holds the window.
        EXPECT_FALSE(overlay->getPopup());
        EXPECT_EQ(nullptr, cover->getPopupWindow());
    }
}

TEST_F(GuiOverlay, CoverTurnsButtonEventsIntoMessages)
{
    XTable table(kTable);
    const auto overlay = create(table.id());
    WindowCover* cover = overlay->getCover();
    std::vector<window_msg_t> messages;
    // Takes out whatever was queued while the overlay was created, so the first list below holds
    // the test's own events alone.
    cover->gui_messages(messages);
    const auto types = [&] {
        // gui_messages hands over what has queued up since the last call and leaves nothing older
        // in the vector, so each call of types covers one gesture.
        cover->gui_messages(messages);
        std::vector<int> t;
        for (const window_msg_t& m : messages)
            t.push_back(m.type);
        return t;
    };
    press(cover, 1, 1);
    release(cover, 1, 1);
    // Type 2 is the left press and 3 the release that ends a plain click.
    EXPECT_EQ((std::vector<int>{2, 3}), types()) << "single click";
    press(cover, 1, 1, 0, 1);
    press(cover, 1, 1, 0, 2);
    release(cover, 1, 1);
    // The second press becomes type 4, and its release is 6 instead of 3, so a double click does
    // not end in a plain click as well.
    EXPECT_EQ((std::vector<int>{2, 4, 6}), types()) << "double click";
    // With the Control flag the press is type 5, and its release is 6 like that of a double click.
    press(cover, 1, 1, 2);
    release(cover, 1, 1, 2);
    EXPECT_EQ((std::vector<int>{5, 6}), types()) << "Control-click";
    cover->onMouseLButtonUp(wxPoint2DDouble(1, 1), 0, 2);
    EXPECT_TRUE(types().empty()) << "a release with a count of 2";
    press(cover, 1, 1, 1);
    // types fills messages again, so the line after it reads the modifiers of this one press.
    EXPECT_EQ(1u, types().size());
    EXPECT_EQ(1u, messages[0].modifiers);
}

TEST_F(GuiOverlay, ATooltipOpensAfterThreeQuartersOfASecondOverItsItem)
{
    XTable table(kTable);
    const auto overlay = create(table.id());
    const uint32_t panel = addPanel(500, "VPIP", 0, 0);
    HudCommand tip = itemCommand(52, panel + 1); // the text under the pointer answers
    tip.push(wxString("Voluntarily put money in pot"));
    TableItemHud::command(tip);
    WindowUpdaterHud::command(overlayCommand(2, kOverlay));
    frame();
    WindowCover* cover = overlay->getCover();
    const wxRect rect = overlay->itemRect(*TableItemHud::getItem(panel));
    const wxPoint mid(rect.x + rect.width / 2, rect.y + rect.height / 2);
    // The real pointer is moved as well as the delegate called, because the overlay also looks at
    // where the pointer is between mouse events.
    table.warpPointer(cover->coverToScreen(mid).x, cover->coverToScreen(mid).y);
    cover->onMouseMove(wxPoint2DDouble(mid.x, mid.y));
    frame();
    // The text is known as soon as the pointer is over the item; the window waits for the delay.
    EXPECT_EQ("Voluntarily put money in pot", overlay->getTooltipText());
    EXPECT_EQ(nullptr, cover->getTooltipWindow()) << "not before 750 ms";
    // Frames are run until the window appears, since the delay is checked in them. The limit of
    // 3000 ms leaves room for slow machines.
    EXPECT_TRUE(waitFor([&] { return cover->getTooltipWindow() != nullptr; }, [&] { frame(); }, 3000));
    EXPECT_EQ("Voluntarily put money in pot", cover->getTooltipWindow()->getText());
    // No mouse call goes with this move. The overlay has to notice by itself that the pointer is
    // gone, as (10, 10) lies outside the table and its cover.
    table.warpPointer(10, 10);
    frame();
    frame();
    EXPECT_EQ(nullptr, cover->getTooltipWindow()) << "the pointer left every tooltip item";
}

namespace
{
// Two displays side by side; the second's client area leaves out a 30-point panel on top.
class TwoDisplays : public vnDisplayProvider
{
public:
    std::vector<vnDisplayInfo> getDisplays() const override
    {
        // The first display's client area ends at 760 and the second's begins at 30, so a row that
        // used the full display area would give other numbers.
        return {{wxRect(0, 0, 1000, 800), wxRect(0, 0, 1000, 760), true},
                {wxRect(1000, 0, 800, 600), wxRect(1000, 30, 800, 570), false}};
    }
    int getDisplayOf(const wxWindow*) const override { return 0; }
};
}

TEST(HudAdjustPosition, KeepsAWindowTwoPointsInsideTheClientAreaOfItsDisplay)
{
    // The provider serves the whole process, so the previous one is kept and put back after the
    // rows.
    const auto previous = vnSetDisplayProvider(std::make_shared<TwoDisplays>());
    // On the first display, 1000 - 200 - 2 = 798 is the furthest left edge and 760 - 100 - 2 = 658
    // the lowest top. At the upper edge the window goes to 30 itself, without the two points. A
    // window on no display is centred in the first client area: (1000 - 200) / 2 = 400 and (760 -
    // 100) / 2 = 330.
    const struct
    {
        const char* what;
        wxPoint from;
        wxSize size;
        wxPoint to;
    } rows[] = {
        {"inside: unchanged", {100, 100}, {200, 100}, {100, 100}},
        {"beyond the right edge of the first display", {900, 100}, {200, 100}, {798, 100}},
        {"beyond the bottom of its client area", {100, 700}, {200, 100}, {100, 658}},
        {"above the second display's client area", {1100, 5}, {200, 100}, {1100, 30}},
        {"on no display: centred on the first", {-500, -500}, {200, 100}, {400, 330}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        // vnAdjustPosition changes the point it is given, so it works on a copy of the row's.
        wxPoint at = row.from;
        vnAdjustPosition(at, row.size);
        EXPECT_EQ(row.to, at);
    }
    vnSetDisplayProvider(previous);
}

TEST_F(GuiOverlay, ThePopupImageOfAnAddOnOpensAtItsScreenPoint)
{
    XTable table(kTable);
    const auto overlay = create(table.id());
    TestSupport::TempDir data;
    ASSERT_TRUE(wxFileName::Mkdir(data.path() + "/Images/Apps", 0700, wxPATH_MKDIR_FULL));
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    // The picture's 40 by 30 pixels are what the popup window's size is compared with below.
    ASSERT_TRUE(wxImage(40, 30).SaveFile(data.path() + "/Images/Apps/chart.png", wxBITMAP_TYPE_PNG));
    Options::setDataDirectory(data.path());
    // Command 19 takes the position as one string of two numbers, then the image's path below
    // Images in the data directory.
    const auto popupImage = [&](const wxString& position) {
        HudCommand command = overlayCommand(19, kOverlay);
        command.push(position);
        command.push(wxString("Apps/chart.png"));
        WindowUpdaterHud::command(command);
    };
    popupImage("100");
    popupImage("100,200,300");
    EXPECT_EQ(nullptr, overlay->getCover()->getPopupWindow()) << "one number or three open nothing";
    popupImage("100,200");
    WindowPopup* popup = overlay->getCover()->getPopupWindow();
    ASSERT_NE(nullptr, popup);
    // The numbers are screen points: neither the table's corner nor the overlap is added.
    EXPECT_EQ(wxPoint(100, 200), popup->getPosition());
    EXPECT_EQ(wxSize(40, 30), popup->getSize());
    EXPECT_FALSE(overlay->getPopup()) << "not the overlay's popup: a click on the overlay leaves it";
    // The data directory is a setting of the whole process, and the temporary one goes away with
    // this test.
    Options::setDataDirectory(wxString());
}

TEST_F(GuiOverlay, PopupWindowSwitchesTabsResizesMovesAndClosesOnAClickItDoesNotTake)
{
    XTable table(kTable);
    const auto overlay = create(table.id());
    TableItemHud::command(createText(601, "A"));
    TableItemHud::command(createGroup(600, {601}, 0xFF00FF00u, "Short"));
    // The second page is much wider than the first, so switching tabs has to change the window's
    // size.
    TableItemHud::command(createText(611, "A much longer line of statistics"));
    TableItemHud::command(createGroup(610, {611}, 0xFF00FF00u, "Long"));
    TableItemHud::List pages;
    pages.add(TableItemHud::getItem(600));
    pages.add(TableItemHud::getItem(610));
    SmartPointer<TableItemHudPopup> item(new TableItemHudPopup(wxPoint(500, 400), pages));
    WindowCover* cover = overlay->getCover();
    // The popup is given straight to the cover, so no click or popup command on a panel is needed.
    cover->gui_popup_create(item);
    WindowPopup* popup = cover->getPopupWindow();
    ASSERT_NE(nullptr, popup);
    ASSERT_NE(nullptr, popup->getWindow());
    EXPECT_EQ(wxPoint(500, 400), popup->getPosition());
    const wxSize first = popup->getSize();
    // The popup's own size and that of its real window must agree before the tab is switched.
    EXPECT_EQ(first, popup->getWindow()->getRect().GetSize());

    // The second tab, then a drag with the right button, then a click on no item.
    const wxRect tab = item->getTabRects()[1];
    const wxPoint2DDouble onTab(tab.x + 2, tab.y + 2);
    popup->onMouseLButtonDown(onTab, 0, 1);
    popup->onMouseLButtonUp(onTab, 0, 1);
    EXPECT_EQ(1, item->getCurrentPage());
    EXPECT_GT(popup->getSize().x, first.x) << "the window takes the long page's width";
    EXPECT_EQ(wxPoint(500, 400), popup->getWindow()->getRect().GetTopLeft()) << "keeping its corner";

    // Pointer and event describe the same place: screen (520, 410) less the corner (500, 400) is
    // (20, 10). The pointer then travels by (100, 50), which takes the corner to (600, 450).
    table.warpPointer(520, 410);
    popup->onMouseRButtonDown(wxPoint2DDouble(20, 10), 0, 1);
    table.warpPointer(620, 460);
    popup->onMouseMove(wxPoint2DDouble(120, 60));
    popup->onMouseRButtonUp(wxPoint2DDouble(120, 60), 0, 1);
    EXPECT_EQ(wxPoint(600, 450), popup->getWindow()->getRect().GetTopLeft());

    // The rectangle of the page now shown. A point just inside its lower left corner is on the
    // page but on no item that takes a click.
    const wxRect content = item->getContentRects()[1];
    const wxPoint2DDouble below(content.x + 1, content.GetBottom() - 1);
    popup->onMouseLButtonDown(below, 0, 1);
    popup->onMouseLButtonUp(below, 0, 1);
    // The window is closed while the popup object is still held by the cover, so it can be asked
    // here. The call after this lets it go, and popup must not be used from then on.
    EXPECT_EQ(nullptr, popup->getWindow()) << "a click the popup does not take closes its window";
    cover->gui_popup_destroy();
}

TEST_F(GuiOverlay, OwnerLookupFindsItemsInGroupsAndPopupsButNotOfQueuedOverlays)
{
    XTable table(kTable);
    const auto overlay = create(table.id());
    // Panel 700 carries a popup whose page is group 710 holding text 711.
    TableItemHud::command(createText(701, "VPIP"));
    TableItemHud::command(createGroup(700, {701}));
    TableItemHud::command(createText(711, "popup stat"));
    TableItemHud::command(createGroup(710, {711}));
    TableItemHud::command(addPopup(700, 710));
    TableItemHud::command(createText(720, "nowhere"));
    // Only panel 700 is added to the overlay. The other three ids are reached from it, through its
    // text and its popup.
    WindowUpdaterHud::command(overlayItem(3, kOverlay, 700));
    for (const uint32_t id : {700u, 701u, 710u, 711u})
    {
        SCOPED_TRACE(id);
        // 701 is found through its group, 710 through the popup of 700, and 711 through both
        // steps.
        EXPECT_TRUE(WindowUpdaterHud::findOwnerOf(TableItemHud::getItem(id).get()) == overlay);
    }
    // Item 720 exists in the registry but belongs to no group and no overlay, so it has no owner.
    EXPECT_FALSE(WindowUpdaterHud::findOwnerOf(TableItemHud::getItem(720).get()));
    // No frame is run after this command, so the overlay still exists and still holds its items.
    // The lookup has to pass over it all the same.
    WindowUpdaterHud::command(overlayCommand(1, kOverlay));
    EXPECT_FALSE(WindowUpdaterHud::findOwnerOf(TableItemHud::getItem(711).get())) << "queued for destruction";
}
