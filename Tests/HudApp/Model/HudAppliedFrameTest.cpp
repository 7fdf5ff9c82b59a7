// The last leg of a played hand's way to the HUD: what the reader thread applied is drawn
// at once, not at the next tick of the overlays' timer. The hidden main frame runs with its
// channel client on pipes this test creates as the main program does, over a poker table
// of the test's own; the timer's interval is made an hour long, so every frame below comes
// from a batch of commands the reader thread applied.

#include <gtest/gtest.h>

#include <unistd.h>

#include <wx/toplevel.h>

#include "../OverlayTestSupport.h"
#include "HudApp/HudWindowMain.h"
#include "HudApp/Items/TableItemHud.h"
#include "HudApp/Items/TableItemHudText.h"
#include "HudApp/Overlay/WindowCover.h"
#include "HudApp/Overlay/WindowTransparent.h"
#include "HudApp/Overlay/WindowUpdaterHud.h"
#include "HudApp/Settings/HudOptions.h"
#include "HudApp/Settings/Options.h"
#include "Hud/Channel/HudCommand.h"
#include "Hud/Channel/vnxPipe.h"
#include "Support/GuiFixture.h"
#include "Support/TestSupport.h"

using namespace OverlayTest;

namespace
{
constexpr uint32_t kOverlay = 41;
const wxRect kTable(260, 180, 800, 600);

class GuiHudAppliedFrame : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        static int run = 0;
        const std::string suffix = "f" + std::to_string(getpid()) + "x" + std::to_string(++run);
        setenv(vnxPipe::channelVariable, suffix.c_str(), 1);
        TableItemHud::startup();
        HudOptions::resetForTests();
        Options::setConfigFile(m_config.path() + "/Velvane4.cfg");
        m_measurer = TableItemHudText::setMeasurer([](wxGraphicsContext*, const wxFont&, const wxString& t) {
            return TableItemHudText::TextExtent{7.0 * static_cast<double>(t.length()), 10};
        });
        m_previousInterval = HudWindowMain::setMonitorInterval(3600 * 1000);
    }
    void TearDown() override
    {
        HudWindowMain::setMonitorInterval(m_previousInterval);
        WindowUpdaterHud::command(overlayCommand(1, kOverlay));
        WindowUpdaterHud::gui_monitor();
        WindowUpdaterHud::shutdown();
        TableItemHud::shutdown();
        TableItemHudText::setMeasurer(m_measurer);
        Options::setConfigFile(wxString());
        HudOptions::resetForTests();
        unsetenv(vnxPipe::channelVariable);
    }

    // One batch into the command pipe, and the reader thread woken.
    static void send(vnxPipe& pipe, const std::vector<HudCommand>& commands)
    {
        int size = 0;
        for (const HudCommand& command : commands)
            size += command.size();
        uint8_t* at = pipe.FastWriteBegin(size);
        ASSERT_NE(nullptr, at);
        for (const HudCommand& command : commands)
            at += command.write(at);
        pipe.FastWriteEnd(size);
        pipe.WakeUp();
    }

    // The overlay's last shown frame, or null.
    static std::shared_ptr<const FrameBuffer> shownFrame()
    {
        WindowUpdaterHud::Pointer overlay = WindowUpdaterHud::getWup(kOverlay);
        WindowCover* cover = overlay ? overlay->getCover() : nullptr;
        return cover && cover->getWindow() ? cover->getWindow()->getFrame() : nullptr;
    }

    TestSupport::TempDir m_config;
    TableItemHudText::Measurer m_measurer;
    int m_previousInterval = 0;
};
} // namespace

TEST_F(GuiHudAppliedFrame, AppliedCommandsAreDrawnWithoutTheTimersTick)
{
    XTable table(kTable);
    vnxPipe commands;
    vnxPipe replies;
    ASSERT_TRUE(commands.Create("vn4_hud_server_ipc", 0x40000));
    ASSERT_TRUE(replies.Create("vn4_hud_client_ipc", 0x4000));
    auto* frame = new HudWindowMain;
    // A failed step leaves no frame with a running reader thread behind.
    struct Closer
    {
        wxWindow* frame;
        ~Closer()
        {
            if (wxTopLevelWindows.Find(frame))
                delete frame;
        }
    } closer{frame};
    ASSERT_TRUE(pumpUntil([&] { return commands.Version() == 8 && replies.Version() == 8; }));

    // The overlay over the table: its windows are made on the GUI thread.
    send(commands, {createOverlay(kOverlay, table.id(), "Default|Other", 800, 600, 0)});
    ASSERT_TRUE(pumpUntil([&] {
        WindowUpdaterHud::Pointer overlay = WindowUpdaterHud::getWup(kOverlay);
        return overlay && overlay->getCover() && overlay->getCover()->getWindow();
    }));

    // A panel and the refresh, as the controller sends a table's statistics: drawn.
    send(commands, {createText(501, "VPIP 23"), createGroup(500, {501}), setPosition(500, 0, 0),
                    overlayItem(3, kOverlay, 500), overlayItem(5, kOverlay, 500), overlayCommand(2, kOverlay)});
    ASSERT_TRUE(pumpUntil([&] { return shownFrame() != nullptr; })) << "a frame without a tick of the timer";
    const std::shared_ptr<const FrameBuffer> first = shownFrame();

    // The panel's next text: drawn again.
    send(commands, {createText(501, "VPIP 24"), overlayCommand(2, kOverlay)});
    ASSERT_TRUE(pumpUntil([&] { return shownFrame() != first; })) << "the changed text drawn at once";

    HudCommand shutdown(HUD_CMD_GUI_SIGNAL);
    send(commands, {shutdown});
    ASSERT_TRUE(pumpUntil([&] { return wxTopLevelWindows.Find(frame) == nullptr; }));
}
