// The Winamax page of the site configuration on screen, and the table cover windows under
// the display's X server with a second X client playing the Winamax client's table window.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ControlFrameFixture.h"
#include "Core/FileFunctions.h"
#include "Core/Platform/WindowList.h"
#include "Core/Platform/WindowManager.h"
#include "Core/Settings/Options.h"
#include "Gui/Sites/SiteConfigPanels.h"
#include "Gui/Sites/Winamax/WinamaxConfigPanel.h"
#include "Gui/Sites/Winamax/WinamaxTableApiCoverX11.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/ProgramSites.h"
#include "Sites/Winamax/WinamaxInterface.h"
#include "Sites/Winamax/WinamaxOptions.h"
#include "Sites/Winamax/WinamaxTableApiCover.h"
#include "Support/ExecutorPump.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TitledWindowsProcess.h"

// Last: the X headers define plain words (None, Bool, Status) as macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

namespace
{
// Each test gets an empty temporary directory as the client folder, so what the page detects
// depends on what the test creates there, not on the machine running it.
class GuiWinamaxConfigPanel : public ControlFrameFixture
{
protected:
    GuiWinamaxConfigPanel()
        : ControlFrameFixture({.title = "Winamax page", .at = {40, 40}, .size = {700, 600}, .ownUserFolder = true})
    {
    }
    // Sites and panels are registered, and the folder option set, before the frame exists; page()
    // relies on all three.
    void beforeFrame() override
    {
        ProgramSites::registerAll();
        SiteConfigPanels::install();
        Options::setString(WinamaxOptions::GROUP, "ClientFolder", m_client.path());
    }
    // Options are static, so the value would outlive this fixture and still name its temporary
    // directory in later tests.
    void afterClose() override { Options::setString(WinamaxOptions::GROUP, "ClientFolder", wxString()); }
    // Asks the registered site for its configuration page with m_panel as parent. EXPECT does not
    // stop the function, so a missing site or a page of another type comes back as null and
    // callers must assert on it. The caller also destroys the page.
    WinamaxConfigPanel* page()
    {
        SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(WinamaxInterface::SITE_ID);
        EXPECT_NE(site, nullptr);
        return site ? dynamic_cast<WinamaxConfigPanel*>(site->getConfiguration(m_panel)) : nullptr;
    }
    TestSupport::TempDir m_client;
};
}

// Builds the page twice over the same client folder: first with an account folder but no installed
// client, then with the application present. The second page also shows that the switch state was
// read back from the options.
TEST_F(GuiWinamaxConfigPanel, AlertFoldersHeroAndSwitch)
{
    // The account folder name is the source of the hero name: ".../accounts/Ann/history" yields
    // "Ann" in the field below.
    const wxString detected = m_client.path() + "/Home/.config/winamax/documents/accounts/Ann/history";
    vnMkPath(detected);
    {
        WinamaxConfigPanel* panel = page();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->alertText(), nullptr);
        EXPECT_EQ(panel->alertText()->GetLabel(), "Winamax does not appear to be installed.");
        EXPECT_EQ(panel->alertText()->GetForegroundColour(), wxColour(150, 0, 0));
        ASSERT_EQ(panel->dirList()->getDirectories().getCount(), 1);
        EXPECT_EQ(panel->dirList()->getDirectories()[0], detected);
        EXPECT_EQ(Options::getString(WinamaxOptions::GROUP, "HandHistoryDirectories", ""), "")
            << "detected folders are not stored until the list changes";
        EXPECT_TRUE(panel->hudSwitch()->GetValue()) << "checked by default";
        EXPECT_EQ(panel->heroField()->GetValue(), "Ann");

        // ChangeValue sends no text event, while SetValue does. The field is emptied silently,
        // then each SetValue stands for one keystroke and has to reach the options through the
        // page's handler.
        panel->heroField()->ChangeValue(wxString());
        for (const char* typed : {"B", "Bo", "Bob"})
        {
            panel->heroField()->SetValue(typed);
            EXPECT_EQ(WinamaxOptions::getHeroName(), typed) << "stored on every keystroke";
        }
        panel->hudSwitch()->SetValue(false);
        // wxCheckBox::SetValue changes the box without sending an event, so the click is built by
        // hand with the control's ID and handed to its handler.
        wxCommandEvent click(wxEVT_CHECKBOX, WinamaxConfigPanel::ID_GOFAST);
        panel->hudSwitch()->GetEventHandler()->ProcessEvent(click);
        EXPECT_FALSE(WinamaxOptions::gofastHud());
        // An emptied list is stored as "-", which keeps it distinct from the "" read earlier, when
        // nothing had been stored yet.
        Array<wxString> none;
        panel->dirList()->setDirectories(none, false);
        panel->dirListChange(panel->dirList());
        EXPECT_EQ(Options::getString(WinamaxOptions::GROUP, "HandHistoryDirectories", ""), "-");
        panel->Destroy();
    }
    // This path alone makes the difference between the alert of the first page and its absence on
    // the second.
    vnMkPath(m_client.path() + "/Applications/Winamax.app");
    WinamaxConfigPanel* panel = page();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->alertText(), nullptr) << "installed: no alert";
    EXPECT_FALSE(panel->hudSwitch()->GetValue());
    panel->Destroy();
}

namespace
{
// The X server seen by a connection of the test's own.
class GuiWinamaxCovers : public GuiFixture
{
protected:
    // A skip in the base SetUp only returns from that function, so it is checked again here before
    // a display is opened. The X11 cover has to be installed before a controller builds one, since
    // the tests cast covers to that type.
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        m_display = XOpenDisplay(nullptr);
        ASSERT_NE(m_display, nullptr);
        WinamaxTableApiCoverX11::install();
    }
    // Also runs after a skipped or failed SetUp, when m_display is still null.
    void TearDown() override
    {
        if (m_display)
            XCloseDisplay(m_display);
        GuiFixture::TearDown();
    }
    // XSync makes the server finish what was sent on m_display before the query. It does not wait
    // for requests that another connection still holds in its buffer.
    XWindowAttributes attributes(unsigned long window)
    {
        XWindowAttributes a{};
        XSync(m_display, False);
        XGetWindowAttributes(m_display, window, &a);
        return a;
    }
    // Position of a window among the root's children, bottom first; -1 when absent.
    int stackIndex(unsigned long window)
    {
        // XQueryTree lists direct children only, from bottom to top, so a higher index means
        // nearer the front. The list belongs to Xlib and is released with XFree.
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count);
        int at = -1;
        for (unsigned int i = 0; i < count; ++i)
            if (children[i] == window)
                at = static_cast<int>(i);
        if (children)
            XFree(children);
        return at;
    }
    // The bounds are relative to the client window, and name and number are joined in the cover's
    // title as "Paris3".
    std::shared_ptr<WinamaxTableApiCoverController> table(bool debug)
    {
        const nlohmann::json entry = nlohmann::json::parse(
            R"({"name":"Paris","number":"3","window":"Winamax Paris","bounds":{"x":10,"y":50,"width":800,"height":560},"isVisible":true})");
        return std::make_shared<WinamaxTableApiCoverController>("t1", debug, 1, entry);
    }

    TestSupport::LoggedUserFolder m_user;
    TestSupport::ExecutorPump m_pump;
    Display* m_display = nullptr;
};
}

// Takes one cover through its life: creation, move, rename, hiding, rebuild and removal. The steps
// build on each other, so the window positions and the number "4" carry over to later checks.
TEST_F(GuiWinamaxCovers, TheCoverFollowsItsTableWindow)
{
    TestSupport::TitledWindowsProcess client({"=900x700=Winamax Paris"});
    ASSERT_EQ(client.ids().size(), 1u);
    const unsigned long clientWindow = client.ids()[0];
    XMoveWindow(m_display, clientWindow, 100, 200);
    XSync(m_display, False);

    auto controller = table(false);
    controller->guiUpdate(controller);
    ASSERT_TRUE(controller->hasCover());
    // The controller has its cover at once, but the X window is made later by queued work, so the
    // pump runs until the window id is nonzero.
    ASSERT_TRUE(m_pump.until([&] {
        auto* cover = dynamic_cast<WinamaxTableApiCoverX11*>(controller->cover());
        return cover && cover->window() != 0;
    }));
    auto* cover = dynamic_cast<WinamaxTableApiCoverX11*>(controller->cover());
    const unsigned long window = cover->window();
    XWindowAttributes a = attributes(window);
    // With the client at 100,200 and bounds 10,50 800x560, the cover lands at 100+10+2, 200+50-46
    // and measures 800+2 by 560+23.
    EXPECT_EQ(a.x, 112);
    EXPECT_EQ(a.y, 204);
    EXPECT_EQ(a.width, 802);
    EXPECT_EQ(a.height, 583);
    // Override-redirect keeps a window manager from placing or restacking the cover; depth 32
    // leaves room for an alpha channel.
    EXPECT_TRUE(a.override_redirect);
    EXPECT_EQ(a.depth, 32);
    EXPECT_EQ(vnxWindowTitle(static_cast<vnxWindowId>(window)), "ZQW Winamax Table: Paris3");

    // Clicks pass through: no input rectangle.
    int count = -1, ordering = 0;
    // The count starts at -1 so that a call which never fills it in cannot pass for an empty input
    // shape.
    XRectangle* rectangles = XShapeGetRectangles(m_display, window, ShapeInput, &count, &ordering);
    EXPECT_EQ(count, 0);
    if (rectangles)
        XFree(rectangles);

    // A tick: stacked directly above the client window, following its move.
    XMoveWindow(m_display, clientWindow, 150, 260);
    // The cover must find the new position on the server, so the move is completed before the
    // tick. The tick is called directly instead of waiting for the timer. The offset stays 12,4:
    // 150+12 and 260+4.
    XSync(m_display, False);
    cover->onTimer();
    a = attributes(window);
    EXPECT_EQ(a.x, 162);
    EXPECT_EQ(a.y, 264);
    EXPECT_EQ(stackIndex(window), stackIndex(clientWindow) + 1);

    // Renamed for a new number; the window list and the site's search find it.
    controller->apiUpdate(2, nlohmann::json::parse(R"({"number":"4"})"));
    cover->onTimer();
    XSync(m_display, False);
    EXPECT_EQ(vnxWindowTitle(static_cast<vnxWindowId>(window)), "ZQW Winamax Table: Paris4");
    {
        SiteInterface* site = nullptr;
        ProgramSites::registerAll();
        site = SiteInterfaceManager::sm_inst.getInterfaceFromID(WinamaxInterface::SITE_ID);
        ASSERT_NE(site, nullptr);
        HandHistoryDatabase::hand_info hand;
        // The client's own window is titled "Winamax Paris", so the single match must be the
        // cover, found by name and number together.
        hand.table_name = "Paris4";
        hand.table_type = "Cash";
        Array<WindowManager::window_detail> windows = WindowManager::getWindowList();
        Array<WindowManager::window_detail> matched;
        Array<TableManager::table_detail> tables;
        site->locateTableWindow(hand, windows, matched, tables);
        ASSERT_EQ(matched.getCount(), 1);
        EXPECT_EQ(matched[0].window_number, window);
    }

    // Hidden for "isVisible" false, and while the client window is unmapped.
    controller->apiUpdate(3, nlohmann::json::parse(R"({"isVisible":false})"));
    cover->onTimer();
    EXPECT_EQ(attributes(window).map_state, IsUnmapped);
    controller->apiUpdate(4, nlohmann::json::parse(R"({"isVisible":true})"));
    cover->onTimer();
    EXPECT_EQ(attributes(window).map_state, IsViewable);
    // Here "isVisible" is true again, so the unmapped client window is the only reason left to
    // hide. Mapping it again must restore both the cover and its place directly above.
    XUnmapWindow(m_display, clientWindow);
    XSync(m_display, False);
    cover->onTimer();
    EXPECT_EQ(attributes(window).map_state, IsUnmapped);
    XMapWindow(m_display, clientWindow);
    XSync(m_display, False);
    cover->onTimer();
    EXPECT_EQ(attributes(window).map_state, IsViewable);
    EXPECT_EQ(stackIndex(window), stackIndex(clientWindow) + 1);

    // A repeated "window" rebuilds the cover.
    controller->apiUpdate(5, nlohmann::json::parse(R"({"window":"Winamax Paris"})"));
    EXPECT_FALSE(controller->hasCover());
    ASSERT_TRUE(m_pump.until([&] { return stackIndex(window) < 0; }));
    controller->guiUpdate(controller);
    ASSERT_TRUE(m_pump.until([&] {
        auto* again = dynamic_cast<WinamaxTableApiCoverX11*>(controller->cover());
        return again && again->window() != 0;
    }));
    controller->destroy();
    ASSERT_TRUE(m_pump.until([&] { return !controller->hasCover(); }));
    // A condition that is never true keeps the pump running for its whole limit, so remaining
    // queued work is done before the log is read.
    m_pump.until([] { return false; }, 50);
    const std::vector<wxString> log = m_user.logged("WinamaxTableApiCover");
    // Two of each: the first cover and its rebuild. The prefix stops at "Paris" because the number
    // changed from 3 to 4 in between.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const wxString& l) { return l.StartsWith("Window Created: Paris"); }), 2);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const wxString& l) { return l.StartsWith("Window Destroyed: Paris"); }), 2);
}

// Reads one pixel from a debug cover and one from a normal cover, then checks the order of
// creation and removal when destroy() follows guiUpdate() with no pumping between them.
TEST_F(GuiWinamaxCovers, DebugCoversAreMagentaAndARemovedTableStillCreatesFirst)
{
    TestSupport::TitledWindowsProcess client({"=900x700=Winamax Paris"});
    ASSERT_EQ(client.ids().size(), 1u);
    for (const bool debug : {true, false})
    {
        auto controller = table(debug);
        controller->guiUpdate(controller);
        ASSERT_TRUE(m_pump.until([&] {
            auto* cover = dynamic_cast<WinamaxTableApiCoverX11*>(controller->cover());
            return cover && cover->window() != 0;
        }));
        auto* cover = dynamic_cast<WinamaxTableApiCoverX11*>(controller->cover());
        cover->onTimer();
        XSync(m_display, False);
        // Clearing repaints the window with its background, which is the colour being tested.
        // XGetImage fails on a window that is not viewable, so the tick and sync come first.
        XClearWindow(m_display, cover->window());
        XSync(m_display, False);
        XImage* image = XGetImage(m_display, cover->window(), 5, 5, 1, 1, AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        // Alpha 0.2 of 255 is 51, or 0x33. The colour is premultiplied, so full red and blue also
        // become 0x33 and green stays 0: 0x33330033.
        EXPECT_EQ(pixel, debug ? 0x33330033UL : 0UL) << (debug ? "magenta at alpha 0.2" : "clear");
        controller->destroy();
        ASSERT_TRUE(m_pump.until([&] { return !controller->hasCover(); }));
    }

    // A table gone before its creator ran: the window is made and then closed, in that order.
    auto controller = table(false);
    controller->guiUpdate(controller);
    // Nothing is pumped between the two calls, so the removal is requested while the window is
    // still waiting to be made.
    controller->destroy();
    m_pump.until([] { return false; }, 100);
    const std::vector<wxString> log = m_user.logged("WinamaxTableApiCover");
    std::vector<wxString> order;
    for (const wxString& line : log)
        if (line.StartsWith("Window Created") || line.StartsWith("Window Destroyed"))
            order.push_back(line);
    // The loop above has already logged its own pairs, so only the last two entries belong to this
    // table. The size check also keeps the unsigned size() - 2 from wrapping around.
    ASSERT_GE(order.size(), 2u);
    EXPECT_TRUE(order[order.size() - 2].StartsWith("Window Created: Paris3"));
    EXPECT_TRUE(order.back().StartsWith("Window Destroyed: Paris3"));
}
