// The real VelvaneHud4 over a poker table: this test plays the main program on the
// channel, and an X client of its own plays the table (a titled window it moves,
// resizes, unmaps and destroys). What the HUD does is read back from the X server: its
// windows, the root's stacking order, the screen's pixels, and the requests that
// synthesised mouse events bring back; a compositing manager, where a test needs one, is
// xcompmgr started by that test on its display. The notes dialog, a toolkit window, is
// driven with the X server's test input (pointer and keys) as a user would.

#include <gtest/gtest.h>

#include <X11/extensions/shape.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "../OverlayTestSupport.h"
#include "HudPeerProcess.h"
#include "HudProgramInput.h"
#include "HudProgramProcess.h"
#include "Hud/HudIpcServer.h"
#include "Support/ProgramRoad.h"
#include "Support/TestSupport.h"

// Compositor hands this environment to the program it spawns, which finds the test's display
// through it.
extern char** environ;

using namespace OverlayTest;

namespace
{
constexpr uint32_t kOverlay = 5;
// The margin in pixels by which the cover reaches past the table on each side. SetUp sends the
// same value to the program as "CoverOverlap", so the geometry expected by grown() holds only
// while both use this constant.
constexpr int kOverlap = 10;
// Written as 0xRRGGBB without alpha, the form in which pixels read from the screen are compared;
// panel() adds the opaque alpha byte.
constexpr uint32_t kBlue = 0x0000FF, kRed = 0xFF0000, kYellow = 0xFFFF00;

HudCommand option(const char* name, int value)
{
    HudCommand command(HUD_CMD_OPTION);
    command.push(name);
    command.push(value);
    return command;
}

// Separate from the int overload so that the value is pushed as a bool. A string literal given as
// the value would also land here, because a pointer converts to bool in preference to wxString;
// text therefore has to be passed as a wxString.
HudCommand option(const char* name, bool value)
{
    HudCommand command(HUD_CMD_OPTION);
    command.push(name);
    command.push(value);
    return command;
}

// The position moves out by one overlap and the size grows by two. A table at (200, 150) of 640 by
// 480 gives a cover at (190, 140) of 660 by 500.
wxRect grown(const wxRect& table)
{
    return wxRect(table.x - kOverlap, table.y - kOverlap, table.width + 2 * kOverlap, table.height + 2 * kOverlap);
}

// Each test gets its own channel server and its own HUD process. A test sends commands in batches,
// polls the X server or the collected requests until the effect shows, and leaves the ending of
// the program to TearDown.
class GuiHudOverlayProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip here leaves hud null, and TearDown, which runs even so, returns early because of
        // it.
        if (TestSupport::env("DISPLAY").empty())
            GTEST_SKIP() << "no display";
        // The channel has to exist before the program starts, since the program connects to it.
        // The wait for version 8 then shows that the other side has answered, and only after that
        // are options sent.
        server.create();
        hud = std::make_unique<HudProgramProcess>();
        ASSERT_TRUE(TestSupport::eventually([&] { return server.version() == 8; }, std::chrono::milliseconds(10000)))
            << hud->output();
        // Both options go out before a test creates its overlay, so the first cover already has
        // the overlap that grown() reckons with.
        send({option("CoverOverlap", kOverlap), option("VectorScaling", false)});
    }

    void TearDown() override
    {
        if (!hud)
            return;
        // Both commands travel in one batch, and the program is expected to end by itself with
        // status 0. Each test that got as far as starting it thus also checks for an orderly end,
        // even after a failed assertion in its body.
        send({overlayCommand(1, kOverlay), HudCommand(HUD_CMD_GUI_SIGNAL)});
        EXPECT_EQ(0, hud->waitExit());
    }

    void send(std::initializer_list<HudCommand> commands)
    {
        // The commands are put on the channel in list order and signalled once at the end. The
        // order matters to callers: an item is created before it is placed or added to an overlay.
        for (const HudCommand& command : commands)
            server.execute(command);
        server.signal();
    }

    // A group at (x, y) holding a text of blanks on its own background colour.
    void panel(uint32_t id, const wxString& blanks, uint32_t colour, double x, double y)
    {
        // The group takes the given id and its text the next one, so panel(100, ...) uses up 100
        // and 101 and callers must space their ids. The blanks draw nothing themselves; their
        // number sets the panel's width. Positions run from the table's centre at (0, 0) to its
        // top-left corner at (-1, -1).
        send({createText(id + 1, blanks, 0xFF000000u | colour), createGroup(id, {id + 1}, 0xFF808080u),
              setPosition(id, x, y), overlayItem(3, kOverlay, id), overlayItem(5, kOverlay, id)});
    }

    // The requests that arrived so far, kept.
    const std::vector<HudCommand>& collect()
    {
        // One call takes at most one batch, and only the first n entries of it are filled.
        // Requests are appended to got and never removed during a test, so counts add up over the
        // whole test. Appending can move the vector's storage, so an iterator into got must not be
        // used after another collect() or countOf().
        std::vector<HudCommand> batch(HudIpcServer::receiveBatch);
        int n = 0;
        server.receive(batch.data(), n);
        got.insert(got.end(), batch.begin(), batch.begin() + n);
        return got;
    }

    size_t countOf(hud_cmd_e type, int sub)
    {
        collect();
        return static_cast<size_t>(std::count_if(got.begin(), got.end(), [&](const HudCommand& r) {
            // The type is compared first, so the first parameter is read as a byte only for
            // requests of the wanted type. Requests of other types carry other parameters there,
            // as the buddy and note requests do with an int.
            return r.type() == type && r.param_uint8(0) == sub;
        }));
    }

    // The HUD window over the table whose geometry is the table's grown by the overlap.
    Window coverOver(const XTable& table, const wxRect& rect)
    {
        for (const Window window : table.hudWindows())
        {
            // The match is exact in position and size. While the cover is still on its way to a
            // new place the result is 0, which makes this usable as the condition of a wait.
            if (table.geometry(window) == grown(rect))
                return window;
        }
        return 0;
    }

    static int stackIndex(const std::vector<Window>& stack, Window window)
    {
        const auto found = std::find(stack.begin(), stack.end(), window);
        // A larger index means higher on the screen, as the popup test relies on; -1 stands for a
        // window that is not in the list.
        return found == stack.end() ? -1 : static_cast<int>(found - stack.begin());
    }

    // Declared before hud, so that on destruction the process object goes first and the channel it
    // uses goes last.
    HudIpcServer server;
    std::unique_ptr<HudProgramProcess> hud;
    std::vector<HudCommand> got;
};
}

TEST_F(GuiHudOverlayProgram, CoverFollowsTheTableAndLiesDirectlyAboveIt)
{
    wxRect rect(200, 150, 640, 480);
    XTable table(rect);
    ASSERT_TRUE(table.ok());
    send({createOverlay(kOverlay, table.id())});
    Window cover = 0;
    ASSERT_TRUE(waitFor([&] { return (cover = coverOver(table, rect)) != 0; })) << hud->output();
    // The stacking order is fetched anew on each call, and the cover must come exactly one place
    // after the table. A window lying between the two would fail this.
    const auto aboveTable = [&] {
        const std::vector<Window> stack = table.stacking();
        return stackIndex(stack, cover) == stackIndex(stack, table.id()) + 1;
    };
    EXPECT_TRUE(waitFor(aboveTable));

    {
        SCOPED_TRACE("moved, then resized: followed within a frame or two");
        // The expected rectangle is set before the table moves, because the waiting lambda reads
        // rect by reference. The cover should arrive at (250, 170) with its size of 660 by 500
        // unchanged.
        rect = wxRect(260, 180, 640, 480);
        table.move(rect);
        EXPECT_TRUE(waitFor([&] { return table.geometry(cover) == grown(rect); }, nullptr, 1000));
        rect = wxRect(260, 180, 800, 600);
        table.move(rect);
        EXPECT_TRUE(waitFor([&] { return table.geometry(cover) == grown(rect); }, nullptr, 1000));
    }
    {
        SCOPED_TRACE("unmapped with the table, back above it when it returns");
        table.unmap();
        EXPECT_TRUE(waitFor([&] { return table.hudWindows().empty(); }, nullptr, 1000));
        table.map();
        // The comparison with the old cover asks for the same window id: the cover is hidden and
        // shown again, not replaced by a new window.
        EXPECT_TRUE(waitFor([&] { return coverOver(table, rect) == cover && aboveTable(); }, nullptr, 1000));
    }
    {
        SCOPED_TRACE("gone a frame after the table");
        table.destroy();
        EXPECT_TRUE(waitFor([&] { return table.hudWindows().empty(); }, nullptr, 1000));
    }
}

TEST_F(GuiHudOverlayProgram, ScreenShowsPanelsByPlacementAndMouseEventsComeBackAsRequests)
{
    const wxRect rect(300, 200, 640, 480);
    XTable table(rect);
    ASSERT_TRUE(table.ok());
    send({createOverlay(kOverlay, table.id())});
    Window cover = 0;
    ASSERT_TRUE(waitFor([&] { return (cover = coverOver(table, rect)) != 0; })) << hud->output();
    // A small blue panel added before a wide red one, both at the centre; a yellow one on
    // the table's top-left corner.
    panel(100, "    ", kBlue, 0, 0);
    panel(110, "                        ", kRed, 0, 0);
    panel(120, "        ", kYellow, -1, -1);
    // The popup for panel 100 shows item 111, the text inside the red panel. Only panel 100 gets a
    // player, which later tells its double click from that of the red panel under the same point.
    send({addPopup(100, 111), setPlayer(100, "Bob"), overlayCommand(2, kOverlay)});
    const wxPoint centre(rect.x + rect.width / 2, rect.y + rect.height / 2);
    // Both the blue and the red panel cover the centre at (620, 440), so blue there already shows
    // which of them lies on top.
    ASSERT_TRUE(waitFor([&] { return table.pixel(centre.x, centre.y) == kBlue; }))
        << std::hex << table.pixel(centre.x, centre.y);
    {
        SCOPED_TRACE("the item added first lies on top; the one at (-1, -1) is centred on the corner");
        bool red = false;
        // Panel widths depend on the font, so no fixed point is known to be red. The scan goes
        // left from the centre, past the narrow blue panel, for up to 149 pixels until the wide
        // red one shows.
        for (int dx = 1; dx < 150 && !red; ++dx)
            red = table.pixel(centre.x - dx, centre.y) == kRed;
        EXPECT_TRUE(red);
        EXPECT_EQ(kYellow, table.pixel(rect.x + 3, rect.y + 3));
        EXPECT_EQ(kYellow, table.pixel(rect.x - 3, rect.y - 3)) << "inside the overlap, outside the table";
        // Xvfb has no compositing manager: the cover is shaped to its panels.
        EXPECT_EQ(XTable::colour, table.pixel(rect.x + 100, rect.y + 100)) << "the table between panels";
    }
    {
        SCOPED_TRACE("a Shift drag of a locked overlay moves the corner panel and sends request 58");
        // The pointer goes from (303, 203) to (360, 250), 57 pixels right and 47 down. The panel
        // started at (-1, -1), so both coordinates in the request must come out greater than -1.
        table.button(cover, rect.x + 3, rect.y + 3, Button1, true, ShiftMask);
        table.motion(cover, rect.x + 60, rect.y + 50);
        table.button(cover, rect.x + 60, rect.y + 50, Button1, false, ShiftMask);
        ASSERT_TRUE(waitFor([&] { return countOf(HUD_CMD_ITEM_REQUEST, 58) == 1; }));
        const auto moved = std::find_if(got.begin(), got.end(), [](const HudCommand& r) {
            return r.type() == HUD_CMD_ITEM_REQUEST;
        });
        EXPECT_EQ(120u, moved->param_uint32(1));
        EXPECT_GT(moved->param_double(2), -1.0);
        EXPECT_GT(moved->param_double(3), -1.0);
        EXPECT_EQ(0u, countOf(HUD_CMD_WINDOW_UPDATER_REQUEST, 31)) << "a drag is no click";
    }
    {
        SCOPED_TRACE("a click opens the popup at the click above the cover; a double click leaves none");
        table.button(cover, centre.x, centre.y, Button1, true);
        table.button(cover, centre.x, centre.y, Button1, false);
        ASSERT_TRUE(waitFor([&] { return countOf(HUD_CMD_WINDOW_UPDATER_REQUEST, 31) == 1; }));
        ASSERT_TRUE(waitFor([&] { return table.hudWindows().size() == 2; }));
        const std::vector<Window> windows = table.hudWindows();
        // Two HUD windows are open and their order in the list is not relied on, so the popup is
        // whichever of them is not the cover.
        const Window popup = windows.back() == cover ? windows.front() : windows.back();
        EXPECT_EQ(centre, table.geometry(popup).GetTopLeft());
        const std::vector<Window> stack = table.stacking();
        EXPECT_GT(stackIndex(stack, popup), stackIndex(stack, cover));

        // The event times are given explicitly, with the second press 100 ms after the first. The
        // program can thus take them for a double click however slowly the test itself runs.
        const Time t = table.nextTime();
        table.button(cover, centre.x, centre.y, Button1, true, 0, t);
        table.button(cover, centre.x, centre.y, Button1, false, 0, t + 50);
        table.button(cover, centre.x, centre.y, Button1, true, 0, t + 100);
        table.button(cover, centre.x, centre.y, Button1, false, 0, t + 150);
        // Both panels under the point get the double click; only the first has a player.
        ASSERT_TRUE(waitFor([&] { return countOf(HUD_CMD_WINDOW_UPDATER_REQUEST, 28) == 2; }));
        // Two requests of this kind have arrived, one for each panel, in an order the test does
        // not assume. The one with a non-empty player name belongs to the blue panel.
        const auto session = std::find_if(got.begin(), got.end(), [](const HudCommand& r) {
            return r.type() == HUD_CMD_WINDOW_UPDATER_REQUEST && r.param_uint8(0) == 28 && !r.param_string(2).empty();
        });
        ASSERT_NE(got.end(), session);
        EXPECT_EQ(kOverlay, session->param_uint32(1));
        EXPECT_EQ("Bob", session->param_string(2));
        // One request came from the earlier single click and one from the first half of the double
        // click; the second half adds none.
        EXPECT_EQ(2u, countOf(HUD_CMD_WINDOW_UPDATER_REQUEST, 31));
        EXPECT_TRUE(waitFor([&] { return table.hudWindows().size() == 1; })) << "no popup left";
    }
}


TEST_F(GuiHudOverlayProgram, ANotesClickOpensTheDialogWhoseBuddyFlipAndSaveComeBackAsRequests)
{
    const wxRect rect(200, 150, 640, 480);
    XTable table(rect);
    ASSERT_TRUE(table.ok());
    send({createOverlay(kOverlay, table.id())});
    Window cover = 0;
    ASSERT_TRUE(waitFor([&] { return (cover = coverOver(table, rect)) != 0; })) << hud->output();
    HudCommand notes = itemCommand(44, 201);
    notes.push(static_cast<unsigned char>(8));
    send({notes, createGroup(200, {201}, 0xFF00FF00u), setPosition(200, 0, 0), overlayItem(3, kOverlay, 200),
          overlayItem(5, kOverlay, 200), notesCommand(201, 2, "Bob", 1, "loose", false),
          overlayCommand(2, kOverlay)});
    const wxPoint centre(rect.x + rect.width / 2, rect.y + rect.height / 2);
    // The icon's colour 9 pixels left of the centre shows that the notes item has been drawn, so
    // the click that follows has something to hit.
    ASSERT_TRUE(waitFor([&] { return table.pixel(centre.x - 9, centre.y) == 0xFFDB30u; }))
        << std::hex << table.pixel(centre.x - 9, centre.y);
    table.button(cover, centre.x, centre.y, Button1, true);
    table.button(cover, centre.x, centre.y, Button1, false);
    Window dialog = 0;
    ASSERT_TRUE(waitFor([&] { return (dialog = windowNamed(table, "Notes for Bob")) != 0; })) << hud->output();
    const wxRect at = table.geometry(dialog);
    EXPECT_EQ(centre, at.GetTopLeft()) << "opened at the click";
    // From here on the input goes through the X server at screen positions, not as events sent to
    // one window. The click helper therefore adds the dialog's corner to each offset, which holds
    // as long as the dialog stays where it was measured.
    FakeInput input(table.display());
    ASSERT_TRUE(input.ok()) << "the XTest extension's library";
    const auto click = [&](int x, int y) { input.click(at.x + x, at.y + y); };
    // The editor's buddy toggle ends its player line, at the top right, below the page
    // switcher's button row.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    click(at.width - 32, 59);
    // The matches are returned as copies, so unlike iterators into got they stay valid when later
    // calls collect more requests.
    const auto ofType = [&](hud_cmd_e type) {
        collect();
        std::vector<HudCommand> found;
        std::copy_if(got.begin(), got.end(), std::back_inserter(found),
                     [&](const HudCommand& r) { return r.type() == type; });
        return found;
    };
    ASSERT_TRUE(waitFor([&] { return !ofType(HUD_CMD_TOGGLE_BUDDY).empty(); })) << hud->output();
    const std::vector<HudCommand> buddy = ofType(HUD_CMD_TOGGLE_BUDDY);
    ASSERT_EQ(1u, buddy.size());
    // The 2 and "Bob" are those given in the notes command. The buddy flag was sent as false, so
    // one flip has to come back as true.
    EXPECT_EQ(2, buddy[0].param_int32(0));
    EXPECT_EQ("Bob", buddy[0].param_string(1));
    EXPECT_TRUE(buddy[0].param_bool(2));
    EXPECT_TRUE(ofType(HUD_CMD_NOTE_SAVE).empty()) << "a flip is sent at once, the note only when saved";

    // Behind the note's text, then Save by its accelerator.
    click(250, 126);
    input.type(" tight");
    input.type("\n", true);
    ASSERT_TRUE(waitFor([&] { return !ofType(HUD_CMD_NOTE_SAVE).empty(); })) << hud->output();
    const std::vector<HudCommand> saved = ofType(HUD_CMD_NOTE_SAVE);
    ASSERT_EQ(1u, saved.size());
    EXPECT_EQ(2, saved[0].param_int32(0));
    EXPECT_EQ("Bob", saved[0].param_string(1));
    EXPECT_EQ(1, saved[0].param_int32(2));
    EXPECT_TRUE(saved[0].param_string(3).StartsWith("<?xml")) << "stored as a rich-text document";
    // The note was sent as "loose" and " tight" was typed, so the joined text shows both that the
    // old note was loaded and that the click put the cursor behind it.
    EXPECT_TRUE(saved[0].param_string(3).Contains("<text>loose tight</text>")) << saved[0].param_string(3);
    EXPECT_TRUE(waitFor([&] { return windowNamed(table, "Notes for Bob") == 0; })) << "closed once saved";
    // Saving does not send the buddy flip a second time; the one request from the toggle remains
    // the only one.
    EXPECT_EQ(1u, ofType(HUD_CMD_TOGGLE_BUDDY).size());
}

TEST_F(GuiHudOverlayProgram, TheMenuIconsTableMenuPopsUpAtTheClickAndItsChoiceComesBackAsARequest)
{
    HudCommand data(HUD_CMD_OPTION);
    data.push("DataDirectory");
    data.push(wxString(VN_SOURCE_DIR "/Data"));
    const wxRect rect(200, 150, 640, 480);
    XTable table(rect);
    ASSERT_TRUE(table.ok());
    // The data directory stands first in the batch, so it is already set when the overlay is
    // created.
    send({data, createOverlay(kOverlay, table.id()), overlayCommand(2, kOverlay)});
    Window cover = 0;
    ASSERT_TRUE(waitFor([&] { return (cover = coverOver(table, rect)) != 0; })) << hud->output();
    // The menu icon: 20 by 20 at the top centre of the table, its right half opening the
    // table menu.
    const wxPoint icon(rect.x + rect.width / 2 + 5, rect.y + static_cast<int>(rect.height * 0.025));
    ASSERT_TRUE(waitFor([&] { return table.pixel(icon.x, icon.y) == 0xFFFFFFu; })) << "the icon's white bar";
    const auto menuWindow = [&]() -> Window {
        for (const Window window : table.stacking())
        {
            XWindowAttributes attributes;
            // The menu is not looked up by title but by elimination: a window other than the cover
            // and the table, mapped, and at least 50 pixels wide. The attributes call can fail
            // when a window vanishes after the list was taken, and such a window is passed over.
            if (window == cover || window == table.id() || !XGetWindowAttributes(table.display(), window, &attributes) ||
                attributes.map_state != IsViewable || attributes.width < 50)
                continue;
            return window;
        }
        return 0;
    };
    table.button(cover, icon.x, icon.y, Button1, true);
    table.button(cover, icon.x, icon.y, Button1, false);
    Window menu = 0;
    ASSERT_TRUE(waitFor([&] { return (menu = menuWindow()) != 0; })) << hud->output();
    const wxRect at = table.geometry(menu);
    // The menu need not open on the exact pixel of the click; up to 8 pixels either way are
    // accepted.
    EXPECT_LE(std::abs(at.x - icon.x), 8) << "at the mouse";
    EXPECT_LE(std::abs(at.y - icon.y), 8);

    FakeInput input(table.display());
    ASSERT_TRUE(input.ok());
    // A locked overlay's menu: "Unlock Layout", a separator, the three statistics entries,
    // a separator, then "Save Layout" as the fifth entry, 118 pixels down in this theme.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    input.click(at.x + 60, at.y + 118);
    ASSERT_TRUE(waitFor([&] { return countOf(HUD_CMD_WINDOW_UPDATER_REQUEST, 21) == 1; })) << hud->output();
    EXPECT_TRUE(waitFor([&] { return menuWindow() == 0; })) << "closed with the choice";
    EXPECT_EQ(kOverlay, std::find_if(got.begin(), got.end(), [](const HudCommand& r) {
                            return r.type() == HUD_CMD_WINDOW_UPDATER_REQUEST && r.param_uint8(0) == 21;
                        })->param_uint32(1));

    // Escape closes a menu without a choice, and the program goes on.
    table.button(cover, icon.x, icon.y, Button1, true);
    table.button(cover, icon.x, icon.y, Button1, false);
    ASSERT_TRUE(waitFor([&] { return menuWindow() != 0; }));
    input.key(XK_Escape);
    EXPECT_TRUE(waitFor([&] { return menuWindow() == 0; }));
    // Nothing has been collected since the wait for the "Save Layout" request, so this is the
    // count from before the first Escape. The comparison at the end thus covers both menus that
    // were closed without a choice.
    const size_t before = got.size();
    table.button(cover, icon.x, icon.y, Button1, true);
    table.button(cover, icon.x, icon.y, Button1, false);
    ASSERT_TRUE(waitFor([&] { return menuWindow() != 0; })) << "a menu again";
    input.key(XK_Escape);
    EXPECT_TRUE(waitFor([&] { return menuWindow() == 0; }));
    collect();
    EXPECT_EQ(before, got.size()) << "nothing chosen, nothing sent";
}

TEST_F(GuiHudOverlayProgram, TheFlagMenuOpensTheViewerBesideTheTableWhoseTagMenuTagsTheShownHand)
{
    HudCommand data(HUD_CMD_OPTION);
    data.push("DataDirectory");
    data.push(wxString(VN_SOURCE_DIR "/Data"));
    HudCommand tags(HUD_CMD_TAGS);
    tags.push(static_cast<unsigned char>(59));
    tags.push(1);
    tags.push(wxString("Bluff"));
    tags.push(wxString("tag_yellow.png"));
    // The hand number 101 stands both in the list of texts and in the XML, and is the number the
    // tag request must bring back. The table name "Alpha" in the XML reappears in the viewer's
    // title.
    HudCommand played = overlayCommand(11, kOverlay);
    for (const char* text : {"101", "", "Ah Kd", "\"Bob\":$5.00:"})
        played.push(wxString(text));
    played.push(wxString("<Hand hand_no=\"101\" type=\"Cash\" limit=\"$1/$2\"><Table name=\"Alpha\" />"
                         "<Cards player=\"Hero\" cards=\"AhKd\" /><Winner player=\"Bob\" amount=\"5.00\" /></Hand>"));
    const wxRect rect(100, 150, 640, 480);
    XTable table(rect);
    ASSERT_TRUE(table.ok());
    // The played hand comes last because it refers to the overlay, which the same batch creates
    // before it.
    send({data, tags, createOverlay(kOverlay, table.id(), "Default", 800, 600, 0x70), overlayCommand(2, kOverlay),
          played});
    Window cover = 0;
    ASSERT_TRUE(waitFor([&] { return (cover = coverOver(table, rect)) != 0; })) << hud->output();
    // Here the click goes 5 pixels left of the middle, to (415, 162), as the left half of the icon
    // opens the flag menu.
    const wxPoint icon(rect.x + rect.width / 2 - 5, rect.y + static_cast<int>(rect.height * 0.025));
    ASSERT_TRUE(waitFor([&] { return table.pixel(icon.x, icon.y) == 0xFFFFFFu; })) << "the icon's white bar";
    std::vector<Window> known{cover, table.id()};
    // The newest mapped window that is none of the known ones.
    const auto newWindow = [&]() -> Window {
        const std::vector<Window> stack = table.stacking();
        // The list is walked from the top of the stack down, so with several unknown windows open
        // the uppermost is returned.
        for (auto window = stack.rbegin(); window != stack.rend(); ++window)
        {
            XWindowAttributes attributes;
            if (std::find(known.begin(), known.end(), *window) != known.end() ||
                !XGetWindowAttributes(table.display(), *window, &attributes) || attributes.map_state != IsViewable ||
                attributes.width < 50)
                continue;
            return *window;
        }
        return 0;
    };
    FakeInput input(table.display());
    ASSERT_TRUE(input.ok());
    table.button(cover, icon.x, icon.y, Button1, true);
    table.button(cover, icon.x, icon.y, Button1, false);
    Window menu = 0;
    ASSERT_TRUE(waitFor([&] { return (menu = newWindow()) != 0; })) << hud->output();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const wxRect menuAt = table.geometry(menu);
    input.click(menuAt.x + 40, menuAt.y + 16);
    Window viewer = 0;
    ASSERT_TRUE(waitFor([&] { return (viewer = windowNamed(table, "Hands for Alpha")) != 0; })) << hud->output();
    const wxRect at = table.geometry(viewer);
    // GetRight() is the last column inside the table, 100 + 640 - 1 = 739. The viewer therefore
    // starts at x = 740, touching the table without covering it.
    EXPECT_EQ(wxPoint(rect.GetRight() + 1, rect.y), at.GetTopLeft()) << "right of the table";
    EXPECT_EQ(rect.height, at.height) << "as high as the table";
    // The viewer is not yet among the known windows, so it is the expected answer here; a flag
    // menu still open above it would be returned instead.
    EXPECT_TRUE(waitFor([&] { return newWindow() == viewer; })) << "the flag menu closed";

    // The tag button, at the right end of the top row, pops up the tag menu of the shown
    // hand; its only entry "Bluff" tags hand 101.
    known.push_back(viewer);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    input.click(at.GetRight() - 18, at.y + 19);
    Window tagMenu = 0;
    ASSERT_TRUE(waitFor([&] { return (tagMenu = newWindow()) != 0; })) << hud->output();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const wxRect tagAt = table.geometry(tagMenu);
    // With a single entry in the menu, half its height hits that entry whatever the theme's row
    // height.
    input.click(tagAt.x + 30, tagAt.y + tagAt.height / 2);
    ASSERT_TRUE(waitFor([&] { return countOf(HUD_CMD_WINDOW_UPDATER_REQUEST, 41) == 1; })) << hud->output();
    const auto tagged = std::find_if(got.begin(), got.end(), [](const HudCommand& r) {
        return r.type() == HUD_CMD_WINDOW_UPDATER_REQUEST && r.param_uint8(0) == 41;
    });
    EXPECT_EQ(kOverlay, tagged->param_uint32(1));
    EXPECT_EQ("101", tagged->param_string(2));
    EXPECT_EQ("Bluff", tagged->param_string(3));
    EXPECT_TRUE(tagged->param_bool(4));
    EXPECT_TRUE(waitFor([&] { return newWindow() == 0; })) << "the tag menu closed; the viewer stays";
    EXPECT_EQ(viewer, windowNamed(table, "Hands for Alpha"));
}

namespace
{
HudCommand option(const char* name, const wxString& value)
{
    HudCommand command(HUD_CMD_OPTION);
    command.push(name);
    command.push(value);
    return command;
}

// Whether the X server holds a shape for the window's bounds.
bool isShaped(Display* display, Window window)
{
    Bool bounding = False, clip = False;
    int x = 0, y = 0, clipX = 0, clipY = 0;
    unsigned width = 0, height = 0, clipWidth = 0, clipHeight = 0;
    // The call returns zero when the query fails, and bounding is then not looked at. The
    // remaining outputs are needed only to make the call.
    return XShapeQueryExtents(display, window, &bounding, &x, &y, &width, &height, &clip, &clipX, &clipY, &clipWidth,
                              &clipHeight) &&
           bounding;
}

// A compositing manager of the test's own (xcompmgr) on the test's display, until stopped.
class Compositor
{
public:
    static constexpr const char* program = "/usr/bin/xcompmgr";

    explicit Compositor(Display* display) : m_display(display)
    {
        char name[32];
        // A compositing manager announces itself by owning a selection named after its screen,
        // "_NET_WM_CM_S0" for screen 0. The buffer has room for the 12 fixed characters and any
        // int.
        std::snprintf(name, sizeof name, "_NET_WM_CM_S%d", DefaultScreen(display));
        m_selection = XInternAtom(display, name, False);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Standard output and standard error of the child go to /dev/null, so its messages do not
        // mix with the test's own.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>(program), nullptr};
        if (posix_spawn(&m_pid, program, &actions, nullptr, argv, environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Compositor() { stop(); }
    // A copy would hold the same process id, and both objects would try to stop and reap that
    // process.
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    // Whether the screen's compositing manager selection has an owner.
    bool running() const { return XGetSelectionOwner(m_display, m_selection) != None; }
    void stop()
    {
        // The check also protects the kill below, where 0 would signal the test's own process
        // group and -1 every process it may signal.
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        // Waiting reaps the child and returns only once it has ended. Setting the id to -1
        // afterwards turns the destructor's second stop() into a no-op.
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    Display* m_display;
    Atom m_selection = None;
    pid_t m_pid = -1;
};

// Both texts are compared with whole log lines, so they must match the program's wording exactly.
const std::string kCompositedLine =
    "[WindowTransparent] Compositing manager running: overlays are drawn with per-pixel transparency";
const std::string kShapedLine =
    "[WindowTransparent] No compositing manager: overlays are shaped to their drawn items (X Shape)";

// The HUD's lines about the form of its windows, in order.
std::vector<std::string> formLines(const wxString& log)
{
    std::vector<std::string> lines = hudLogLines(log);
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const std::string& line) { return line.rfind("[WindowTransparent] ", 0) != 0; }),
                lines.end());
    return lines;
}
}

// The cover over a table of known colour, first with a compositing manager the test
// starts (per-pixel transparency), then after it ended (the cover shaped to its panels):
// the table shows between the panels in both forms, and each form is logged once.
TEST_F(GuiHudOverlayProgram, BetweenThePanelsTheTableShowsWithACompositingManagerAndWithout)
{
    if (access(Compositor::program, X_OK) != 0)
        GTEST_SKIP() << Compositor::program << " is not installed";
    TestSupport::TempDir folder;
    const wxString log = folder.file("VelvaneHud4.log");
    // The screenshots go to the test's folder, or where VN_TEST_SHOTS says, to be kept.
    const std::string keep = TestSupport::env("VN_TEST_SHOTS");
    const wxString shots = keep.empty() ? folder.path() : wxString::FromUTF8(keep);
    // Logging is set before the overlay exists, so the line about the first form of its window
    // falls into this file.
    send({option("Logging", log)});
    const wxRect rect(300, 200, 640, 480);
    XTable table(rect);
    ASSERT_TRUE(table.ok());
    // The manager must own the selection before the overlay is created, so that the cover starts
    // in its transparent form. Being declared after the table, it is also stopped before the table
    // object goes away.
    Compositor compositor(table.display());
    ASSERT_TRUE(waitFor([&] { return compositor.running(); })) << "xcompmgr took the selection";

    send({createOverlay(kOverlay, table.id())});
    Window cover = 0;
    ASSERT_TRUE(waitFor([&] { return (cover = coverOver(table, rect)) != 0; })) << hud->output();
    panel(100, "    ", kBlue, 0, 0);
    panel(120, "        ", kYellow, -1, -1);
    send({overlayCommand(2, kOverlay)});
    const wxPoint centre(rect.x + rect.width / 2, rect.y + rect.height / 2);
    // The points are (400, 300), (879, 619) and (620, 639), all inside the table and away from the
    // blue panel at the centre and the yellow one at the corner.
    const std::vector<wxPoint> between = {
        {rect.x + 100, rect.y + 100}, {rect.GetRight() - 60, rect.GetBottom() - 60}, {centre.x, rect.GetBottom() - 40}};
    const auto tableShows = [&] {
        // The panels are checked together with the gaps. Without this, a cover that had drawn
        // nothing yet would pass, because the bare table has the expected colour at all three
        // points.
        if (table.pixel(centre.x, centre.y) != kBlue || table.pixel(rect.x + 3, rect.y + 3) != kYellow)
            return false;
        return std::all_of(between.begin(), between.end(),
                           [&](const wxPoint& at) { return table.pixel(at.x, at.y) == XTable::colour; });
    };
    const auto lastForm = [&] {
        const std::vector<std::string> lines = formLines(log);
        return lines.empty() ? std::string() : lines.back();
    };
    {
        SCOPED_TRACE("with a compositing manager: clear pixels, no shape");
        EXPECT_TRUE(waitFor(tableShows)) << std::hex << table.pixel(between[0].x, between[0].y);
        // The table already shows between the panels at this moment, so the missing shape means
        // that this is done by transparent pixels.
        EXPECT_FALSE(isShaped(table.display(), cover));
        EXPECT_TRUE(waitFor([&] { return lastForm() == kCompositedLine; })) << lastForm();
        ProgramRoad::savePicture(ProgramRoad::screenshot(table.display(), grown(rect)),
                                 shots + "/hud-with-compositor.ppm");
    }
    compositor.stop();
    {
        SCOPED_TRACE("without one: the cover takes the shape of its panels");
        EXPECT_TRUE(waitFor([&] { return isShaped(table.display(), cover); }));
        EXPECT_TRUE(waitFor(tableShows)) << std::hex << table.pixel(between[0].x, between[0].y);
        EXPECT_TRUE(waitFor([&] { return lastForm() == kShapedLine; })) << lastForm();
        ProgramRoad::savePicture(ProgramRoad::screenshot(table.display(), grown(rect)),
                                 shots + "/hud-without-compositor.ppm");
    }
    // Frames went on meanwhile, with a look at the form every second: a form is logged
    // when it is taken, not again with every look.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const std::vector<std::string> lines = formLines(log);
    // The search runs backwards to the last composited line, and base() of that reverse iterator
    // points just behind it. For the lines composited, shaped the rest is the single shaped line;
    // a repeat of it would make the rest longer and fail the comparison.
    const auto composited = std::find(lines.rbegin(), lines.rend(), kCompositedLine);
    ASSERT_NE(lines.rend(), composited);
    EXPECT_EQ(std::vector<std::string>{kShapedLine}, std::vector<std::string>(composited.base(), lines.end()));
}
