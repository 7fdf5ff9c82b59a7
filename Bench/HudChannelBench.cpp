// The HUD command channel between two processes: this one sends through the IPC server
// as the main program does, a forked child reads and decodes as the HUD program does.
//   HudChannelThroughput: item-text commands of 60 to 120 bytes from execute until the
//     child has decoded the last one (the child answers a ping sent after them).
//   HudChannelPingPong: one ping from execute to the pong received back; the median and
//     99th percentile are reported as counters (microseconds).

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "Hud/HudIpcServer.h"
#include "Hud/Channel/HudCommand.h"
#include "Hud/Channel/vnxPipe.h"
#include "Peer/HudPeerReader.h"

namespace
{
// The reading side, in the child: decodes everything, answers pings with the number of
// item commands decoded so far, ends on the shutdown command.
[[noreturn]] void hudSide()
{
    vnxPipe requests;
    vnxPipe commands;
    if (!requests.Open(HudIpcServer::receivePipeName, 8) || !commands.Open(HudIpcServer::sendPipeName, 8))
        _exit(1);
    std::vector<uint8_t> batch;
    HudCommand command;
    unsigned decoded = 0;
    size_t textBytes = 0;
    for (;;)
    {
        const bool running = readBatch(commands, batch, command, [&](const HudCommand& received) {
            switch (received.type())
            {
            case HUD_CMD_ITEM:
                ++decoded;
                textBytes += received.param_string(2).length();
                return true;
            case HUD_CMD_PING:
            {
                HudCommand pong(HUD_CMD_PONG);
                pong.push(received.param_double(0));
                pong.push(static_cast<double>(decoded));
                pong.push(received.param_string(1));
                sendRequest(requests, pong);
                return true;
            }
            case HUD_CMD_GUI_SIGNAL:
                return false;
            default:
                return true;
            }
        });
        if (!running)
            _exit(textBytes > 0 ? 0 : 2);
        commands.Wait();
    }
}

class Channel
{
public:
    Channel()
    {
        // A channel of its own, so that a running program is not disturbed.
        const std::string suffix = "bench" + std::to_string(getpid());
        setenv(vnxPipe::channelVariable, suffix.c_str(), 1);
        server.create();
        m_child = fork();
        if (m_child == 0)
            hudSide();
        while (server.version() == 0)
            usleep(1000);
    }
    ~Channel()
    {
        server.execute(HudCommand(HUD_CMD_GUI_SIGNAL));
        while (server.isHoldingBack())
            server.process();
        server.signal();
        int status = 0;
        waitpid(m_child, &status, 0);
        server.destroy();
    }

    // Waits for the next pong and returns the value the child put in it.
    double pong()
    {
        for (;;)
        {
            server.wait();
            int count = 0;
            if (server.receive(m_requests.data(), count))
                for (int i = 0; i < count; ++i)
                    if (m_requests[static_cast<size_t>(i)].type() == HUD_CMD_PONG)
                        return m_requests[static_cast<size_t>(i)].param_double(1);
        }
    }

    // Like pong, but keeps moving held-back commands into the pipe meanwhile, as the
    // table controller's loop does.
    double pongWhileProcessing()
    {
        std::vector<HudCommand>& requests = m_requests;
        for (;;)
        {
            server.process();
            int count = 0;
            if (server.receive(requests.data(), count))
                for (int i = 0; i < count; ++i)
                    if (requests[static_cast<size_t>(i)].type() == HUD_CMD_PONG)
                        return requests[static_cast<size_t>(i)].param_double(1);
            if (!server.isHoldingBack())
                return pong();
            sched_yield();
        }
    }

    HudIpcServer server;

private:
    pid_t m_child = -1;
    std::vector<HudCommand> m_requests = std::vector<HudCommand>(HudIpcServer::receiveBatch);
};

Channel& channel()
{
    static Channel instance;
    return instance;
}

void HudChannelThroughput(benchmark::State& state)
{
    Channel& c = channel();
    const int batch = static_cast<int>(state.range(0));
    // Item texts of 60 to 120 bytes in all, as statistics with their markup make them.
    std::vector<std::string> texts;
    for (int length = 60 - 18; length <= 120 - 18; length += 6)
        texts.push_back("{CLR:990000}" + std::string(static_cast<size_t>(length - 12), '7'));
    // The child counts from its start; earlier runs of this function left their share.
    HudCommand ping(HUD_CMD_PING);
    ping.push(0.0);
    ping.push("end");
    c.server.execute(ping);
    c.server.signal();
    double expected = c.pong();
    HudCommand command(HUD_CMD_ITEM);
    for (auto _ : state)
    {
        for (int i = 0; i < batch; ++i)
        {
            command.command(HUD_CMD_ITEM);
            command.push(static_cast<unsigned char>(1));
            command.push(static_cast<unsigned>(i));
            command.push(texts[static_cast<size_t>(i) % texts.size()].c_str());
            c.server.execute(command);
        }
        c.server.execute(ping);
        c.server.signal();
        expected += batch;
        if (c.pongWhileProcessing() != expected)
            state.SkipWithError("the reader lost commands");
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(HudChannelThroughput)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

void HudChannelPingPong(benchmark::State& state)
{
    Channel& c = channel();
    std::vector<double> samples;
    samples.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state)
    {
        const auto begin = std::chrono::steady_clock::now();
        HudCommand ping(HUD_CMD_PING);
        ping.push(0.0);
        ping.push("bench");
        c.server.execute(ping);
        c.server.signal();
        benchmark::DoNotOptimize(c.pong());
        samples.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty())
    {
        state.counters["median_us"] = samples[samples.size() / 2];
        state.counters["p99_us"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    }
}
BENCHMARK(HudChannelPingPong)->Iterations(20000)->Unit(benchmark::kMicrosecond);
} // namespace
