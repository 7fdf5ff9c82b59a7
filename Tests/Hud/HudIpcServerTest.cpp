// The main program's end of the channel, with the peer program attached as the HUD
// program would attach: commands held back while the pipe is full and delivered in
// order, the bounds on what is sent and held, and the decoding of what comes back.

#include <gtest/gtest.h>

#include <semaphore.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "HudPeerProcess.h"
#include "Hud/HudIpcServer.h"
#include "Support/LoggedUserFolder.h"

namespace
{
class HudIpcServerTest : public ::testing::Test
{
protected:
    void attach()
    {
        ASSERT_EQ("ok 1", peer.call("open 0 vn4_hud_server_ipc 8"));
        ASSERT_EQ("ok 1", peer.call("open 1 vn4_hud_client_ipc 8"));
    }

    // An item command carrying its sequence number and `bytes` in all.
    static HudCommand numbered(unsigned sequence, int bytes)
    {
        HudCommand command(HUD_CMD_ITEM);
        command.push(static_cast<unsigned char>(1));
        command.push(sequence);
        command.push(std::string(static_cast<size_t>(bytes - 8 - 2 - 5 - 3), 'x').c_str());
        return command;
    }

    // The sequence numbers of the commands the peer takes out of the send pipe.
    std::vector<unsigned> drained()
    {
        std::vector<unsigned> sequence;
        std::istringstream in(peer.call("drain 0"));
        std::string record;
        std::getline(in, record, '\t'); // "ok"
        while (std::getline(in, record, '\t'))
        {
            const size_t at = record.find("|7:");
            sequence.push_back(at == std::string::npos ? 0u : static_cast<unsigned>(std::stoul(record.substr(at + 3))));
        }
        return sequence;
    }

    bool sendEventSet()
    {
        sem_t* event = sem_open((vnxPipe::objectName(HudIpcServer::sendPipeName) + "_event").c_str(), 0);
        int value = 0;
        if (event != SEM_FAILED)
        {
            sem_getvalue(event, &value);
            sem_close(event);
        }
        return value > 0;
    }

    void clearSendEvent()
    {
        sem_t* event = sem_open((vnxPipe::objectName(HudIpcServer::sendPipeName) + "_event").c_str(), 0);
        if (event == SEM_FAILED)
            return;
        while (sem_trywait(event) == 0)
        {
        }
        sem_close(event);
    }

    static std::string hex(const HudCommand& command)
    {
        std::vector<uint8_t> bytes(static_cast<size_t>(command.size()));
        command.write(bytes.data());
        return hex(bytes);
    }
    static std::string hex(const std::vector<uint8_t>& bytes)
    {
        static const char* digits = "0123456789abcdef";
        std::string text;
        for (uint8_t b : bytes)
        {
            text += digits[b >> 4];
            text += digits[b & 15];
        }
        return text;
    }

    TestSupport::LoggedUserFolder user;
    ScopedHudChannel channel;
    HudIpcServer server;
    HudPeerProcess peer;
};

std::vector<unsigned> range(unsigned from, unsigned to)
{
    std::vector<unsigned> values;
    for (unsigned v = from; v < to; ++v)
        values.push_back(v);
    return values;
}
} // namespace

TEST_F(HudIpcServerTest, HeldBackCommandsArePackedAndDeliveredInOrder)
{
    server.create();
    attach();

    server.execute(numbered(0, 40));
    EXPECT_TRUE(server.heldBack().empty()) << "room in the pipe: written straight in";
    EXPECT_EQ(std::vector<unsigned>{0}, drained());

    // Four commands of 60,000 bytes fill the 256 KiB pipe; the fifth is held back in a
    // buffer of its size plus 1,024, which the small ones after it share while it has room.
    unsigned next = 1;
    for (; next <= 5; ++next)
        server.execute(numbered(next, 60000));
    ASSERT_EQ(1u, server.heldBack().size());
    EXPECT_EQ(61024, server.heldBack()[0].capacity);
    for (int i = 0; i < 26; ++i)
        server.execute(numbered(next++, 40));
    server.execute(numbered(next++, 5000));
    server.execute(numbered(next++, 40));

    const std::vector<HudIpcServer::HeldBack> held = server.heldBack();
    ASSERT_EQ(3u, held.size());
    EXPECT_EQ(61024, held[0].capacity);
    EXPECT_EQ(60000 + 25 * 40, held[0].used);
    EXPECT_EQ(4096, held[1].capacity) << "the 26th small one needed a new buffer";
    EXPECT_EQ(40, held[1].used);
    EXPECT_EQ(6024, held[2].capacity) << "a held-back 5,000-byte command";
    EXPECT_EQ(5040, held[2].used);

    EXPECT_EQ(range(1, 5), drained());
    clearSendEvent();
    server.process();
    EXPECT_TRUE(server.heldBack().empty());
    EXPECT_TRUE(sendEventSet()) << "process wakes the HUD program after moving the buffers";
    EXPECT_EQ(range(5, next), drained());

    // The counters count every command at the time it was passed in.
    EXPECT_EQ(next, server.commandCount());
    EXPECT_EQ(40u + 5 * 60000 + 26 * 40 + 5000 + 40, server.byteCount());
    server.resetCounters();
    EXPECT_EQ(0u, server.commandCount());
}

// The format cannot carry a command of 65,536 bytes or more: it is logged, not sent, and
// the commands around it go on.
TEST_F(HudIpcServerTest, CommandsBeyondTheFormatAreNotSent)
{
    server.create();
    attach();
    server.execute(numbered(1, 40));
    server.execute(numbered(2, 70000));
    server.execute(numbered(3, 40));
    EXPECT_EQ((std::vector<unsigned>{1, 3}), drained());
    const std::vector<wxString> lines = user.logged("HudIpcServer");
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("(Error) Command too large: type 5, 70000 bytes, 3 parameters", lines[0]);
}

// While nobody reads, the held-back commands stay within their bound: the oldest whole
// buffers go first, and what is kept still arrives in order.
TEST_F(HudIpcServerTest, HeldBackQueueIsBounded)
{
    server.create();
    attach();
    const unsigned total = 320;
    for (unsigned i = 1; i <= total; ++i)
        server.execute(numbered(i, 60000));
    size_t held = 0;
    for (const HudIpcServer::HeldBack& b : server.heldBack())
        held += static_cast<size_t>(b.capacity);
    EXPECT_LE(held, HudIpcServer::maxHeldBackBytes);
    const std::vector<wxString> lines = user.logged("HudIpcServer");
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines[0].StartsWith("(Error) Hud not reading: dropped 1 held-back buffers (60000 bytes)")) << lines[0];

    std::vector<unsigned> arrived = drained();
    EXPECT_EQ(range(1, 5), arrived) << "what was in the pipe is kept";
    while (!server.heldBack().empty())
    {
        server.process();
        const std::vector<unsigned> more = drained();
        arrived.insert(arrived.end(), more.begin(), more.end());
    }
    const unsigned dropped = total - static_cast<unsigned>(arrived.size());
    EXPECT_GT(dropped, 0u);
    std::vector<unsigned> expected = range(1, 5);
    const std::vector<unsigned> tail = range(5 + dropped, total + 1);
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(expected, arrived);
}

// Several threads send at once while the pipe fills and drains: every command arrives,
// each thread's in the order it sent them.
TEST_F(HudIpcServerTest, ConcurrentSendersKeepTheirOrder)
{
    server.create();
    attach();
    constexpr unsigned senders = 4;
    constexpr unsigned perSender = 3000;
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < senders; ++t)
        threads.emplace_back([this, t] {
            for (unsigned i = 0; i < perSender; ++i)
                server.execute(numbered(t * perSender + i, 200));
        });
    std::vector<unsigned> arrived;
    auto take = [&] {
        server.process();
        const std::vector<unsigned> more = drained();
        arrived.insert(arrived.end(), more.begin(), more.end());
    };
    while (arrived.size() < senders * perSender / 2)
        take();
    for (std::thread& t : threads)
        t.join();
    while (server.isHoldingBack() || arrived.size() < senders * perSender)
    {
        const size_t before = arrived.size();
        take();
        if (arrived.size() == before && !server.isHoldingBack())
            break;
    }
    ASSERT_EQ(senders * perSender, arrived.size());
    std::vector<unsigned> last(senders, 0);
    std::vector<unsigned> seen(senders, 0);
    for (unsigned sequence : arrived)
    {
        const unsigned t = sequence / perSender;
        ASSERT_LT(t, senders);
        if (seen[t]++)
        {
            EXPECT_GT(sequence, last[t]);
        }
        last[t] = sequence;
    }
    EXPECT_EQ(std::vector<unsigned>(senders, perSender), seen);
}

TEST_F(HudIpcServerTest, ReceiveTakesAtMost256AndEmptiesThePipe)
{
    server.create();
    std::vector<HudCommand> commands(HudIpcServer::receiveBatch);
    int count = -1;
    EXPECT_FALSE(server.receive(commands.data(), count)) << "before the HUD program attached";
    EXPECT_EQ(0, count);

    attach();
    ASSERT_EQ("ok 300", peer.call("requests 1 300"));
    ASSERT_TRUE(server.receive(commands.data(), count));
    ASSERT_EQ(256, count);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(i, commands[static_cast<size_t>(i)].param_int32(0));
    EXPECT_EQ(std::vector<wxString>{"(Error) Command Array Overflow"}, user.logged("HudIpcServer"));

    ASSERT_TRUE(server.receive(commands.data(), count));
    EXPECT_EQ(0, count) << "the surplus was dropped with the batch";
}

// The peer's length fields are not trusted: a record that does not fit what was written
// ends the batch there, with a log line, instead of repeating or reading past the data.
TEST_F(HudIpcServerTest, InconsistentRequestStopsTheBatch)
{
    server.create();
    attach();
    HudCommand good(HUD_CMD_TOGGLE_BUDDY);
    good.push(1);
    good.push("Hero");
    good.push(true);
    const std::string first = hex(good);
    const int goodSize = good.size();

    struct Case
    {
        const char* what;
        std::string bytes;
        wxString logged;
    };
    const Case cases[] = {
        {"a record of length 0", first + hex(std::vector<uint8_t>{0, 0, 0, 0, 0, 16, 0, 0}) + first,
         wxString::Format("(Error) Inconsistent command at byte %d of %d: batch stopped", goodSize, 2 * goodSize + 8)},
        {"a record reaching past the used bytes", first + hex(std::vector<uint8_t>{0xFF, 0x3F, 0, 0, 0, 16, 0, 0}),
         wxString::Format("(Error) Inconsistent command at byte %d of %d: batch stopped", goodSize, goodSize + 8)},
        {"a string reaching past its record", first + hex(std::vector<uint8_t>{12, 0, 0, 0, 0, 15, 1, 0, 10, 0xFF, 0, 0}),
         wxString::Format("(Error) Inconsistent command at byte %d of %d: batch stopped", goodSize, goodSize + 12)},
    };
    std::vector<HudCommand> commands(HudIpcServer::receiveBatch);
    size_t loggedBefore = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_EQ("ok 1", peer.call("raw 1 " + c.bytes));
        int count = -1;
        ASSERT_TRUE(server.receive(commands.data(), count));
        EXPECT_EQ(1, count);
        EXPECT_EQ(HUD_CMD_TOGGLE_BUDDY, commands[0].type());
        EXPECT_EQ("Hero", commands[0].param_string(1));
        const std::vector<wxString> lines = user.logged("HudIpcServer");
        ASSERT_EQ(loggedBefore + 1, lines.size());
        EXPECT_EQ(c.logged, lines.back());
        loggedBefore = lines.size();
        ASSERT_TRUE(server.receive(commands.data(), count));
        EXPECT_EQ(0, count) << "the rest of the batch is gone";
    }
}
