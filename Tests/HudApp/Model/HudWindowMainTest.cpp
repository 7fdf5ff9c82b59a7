// The hidden main frame with the channel client attached to pipes this test creates as
// the main program does: executors handed over from another thread run once each, in
// order, on the GUI thread; item requests reach the channel; a menu event without a menu
// is ignored; the shutdown command closes the frame, after which requests are dropped.

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <thread>

#include <wx/toplevel.h>

#include "Core/GuiThreadExecutor.h"
#include "HudApp/HudWindowMain.h"
#include "HudApp/Items/TableItemHud.h"
#include "Hud/Channel/HudCommand.h"
#include "Hud/Channel/vnxPipe.h"
#include "Support/GuiFixture.h"

namespace
{
struct Step : GuiThreadExecutor
{
    Step(std::vector<int>& order, std::atomic<int>& deleted, int n) : order(order), deleted(deleted), n(n) {}
    ~Step() override { ++deleted; }
    void execute() override { order.push_back(wxThread::IsMain() ? n : -n); }
    std::vector<int>& order;
    std::atomic<int>& deleted;
    int n;
};

std::vector<HudCommand> drain(vnxPipe& pipe)
{
    std::vector<HudCommand> got;
    uint8_t* start = nullptr;
    if (uint8_t* end = pipe.FastReadBegin(&start))
    {
        for (const uint8_t* at = start; at && at < end;)
        {
            HudCommand command;
            at = command.read(at, end);
            if (at)
                got.push_back(command);
        }
        pipe.FastReadEnd();
    }
    return got;
}

bool frameExists(wxWindow* frame)
{
    return wxTopLevelWindows.Find(frame) != nullptr;
}

class GuiHudWindowMain : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        static int run = 0;
        const std::string suffix = "w" + std::to_string(getpid()) + "x" + std::to_string(++run);
        setenv(vnxPipe::channelVariable, suffix.c_str(), 1);
        TableItemHud::startup();
    }
    void TearDown() override
    {
        TableItemHud::shutdown();
        unsetenv(vnxPipe::channelVariable);
    }
};
}

TEST_F(GuiHudWindowMain, HandsOverExecutorsAndRequestsUntilTheShutdownClosesIt)
{
    vnxPipe commands;
    vnxPipe replies;
    ASSERT_TRUE(commands.Create("vn4_hud_server_ipc", 0x40000));
    ASSERT_TRUE(replies.Create("vn4_hud_client_ipc", 0x4000));
    auto* frame = new HudWindowMain;
    ASSERT_TRUE(pumpUntil([&] { return commands.Version() == 8 && replies.Version() == 8; }));
    EXPECT_FALSE(frame->IsShown());

    std::vector<int> order;
    std::atomic<int> deleted{0};
    std::thread([&] {
        (new Step(order, deleted, 1))->ready();
        (new Step(order, deleted, 2))->ready();
    }).join();
    ASSERT_TRUE(pumpUntil([&] { return deleted == 2; }));
    EXPECT_EQ((std::vector<int>{1, 2}), order) << "once each, in order, on the GUI thread";

    HudCommand click(HUD_CMD_ITEM_CLICK_DATA);
    click.push("123456");
    TableItemHud::sm_signal_request.emit(click);
    const std::vector<HudCommand> sent = drain(replies);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(HUD_CMD_ITEM_CLICK_DATA, sent[0].type());
    EXPECT_EQ("123456", sent[0].param_string(0));

    TableItemHud::sm_signal_menu.emit(nullptr); // nothing to pop up
    pumpEvents(50);
    EXPECT_TRUE(frameExists(frame));

    HudCommand shutdown(HUD_CMD_GUI_SIGNAL);
    uint8_t* at = commands.FastWriteBegin(shutdown.size());
    ASSERT_NE(nullptr, at);
    shutdown.write(at);
    commands.FastWriteEnd(shutdown.size());
    commands.WakeUp();
    ASSERT_TRUE(pumpUntil([&] { return !frameExists(frame); }));

    TableItemHud::sm_signal_request.emit(click); // no client any more: dropped
    EXPECT_TRUE(drain(replies).empty());
}
