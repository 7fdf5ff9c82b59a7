#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "Hud/Channel/HudCommand.h"
#include "Hud/Channel/vnxPipe.h"

// The main program's end of the HUD channel: it creates the two pipes, sends commands to
// VelvaneHud4 without ever waiting for it, holds commands back in its own memory while
// the send pipe is full, decodes the requests that come back and tells the protocol
// version the HUD program announced.
//
// Order: commands reach the HUD program in the order of execute calls. None is written
// straight into the pipe while older ones are held back; held-back commands are packed
// into buffers of 4,096 bytes (a larger command gets one of its size plus 1,024) and a
// buffer always moves into the pipe whole.
//
// Bounds: a command beyond the wire format's limits is not sent (logged). The held-back
// buffers together stay within maxHeldBackBytes: while no HUD program reads, the oldest
// whole buffers are dropped (logged) to make room.
//
// Threads: execute, process, signal and destroy may come from any thread; one lock of
// the server, always taken before a pipe's lock, orders them. receive, wait and version
// belong to the HUD manager's thread, wake_up to the thread that stops it.
class HudIpcServer
{
public:
    static constexpr const char* sendPipeName = "vn4_hud_server_ipc";
    static constexpr const char* receivePipeName = "vn4_hud_client_ipc";
    static constexpr int sendPipeSize = 262144;
    static constexpr int receivePipeSize = 16384;
    static constexpr int receiveBatch = 256;
    static constexpr int bufferSize = 4096;
    static constexpr int bufferSlack = 1024;
    static constexpr size_t maxHeldBackBytes = 16u * 1024u * 1024u;

    // One held-back buffer as tests and the log see it.
    struct HeldBack
    {
        int capacity = 0;
        int used = 0;
    };

    HudIpcServer() = default;
    ~HudIpcServer();
    HudIpcServer(const HudIpcServer&) = delete;
    HudIpcServer& operator=(const HudIpcServer&) = delete;

    // Creates the send pipe, then the receive pipe; a failure is logged and the other
    // pipe is still created. False when either failed: a HUD program must not be started
    // on the channel then (error() says why).
    bool create();
    // What the failed creation of a pipe reported, or empty.
    const std::string& error() const { return m_error; }
    // Closes both pipes and drops what is held back.
    void destroy();

    void execute(const HudCommand& command);
    // Moves held-back buffers into the send pipe and, when there were any, wakes the HUD
    // program.
    void process();
    // Moves held-back buffers into the send pipe and wakes the HUD program.
    void signal();

    // Decodes up to 256 waiting requests into `commands` (room for receiveBatch) and
    // empties the receive pipe. False, with count 0, before the HUD program attached.
    // Reading stops at the first record that does not fit what was written (logged);
    // requests beyond the 256th are dropped (logged).
    bool receive(HudCommand* commands, int& count);

    unsigned version();
    void wait();
    void wake_up();

    // The counters since the last reset: commands passed to execute and their bytes.
    void resetCounters();
    uint32_t commandCount() const;
    uint32_t byteCount() const;

    std::vector<HeldBack> heldBack() const;
    // Whether commands wait for room in the send pipe.
    bool isHoldingBack() const;

private:
    struct Buffer
    {
        std::vector<uint8_t> bytes; // its size is the capacity
        int used = 0;
    };

    void send_queued_cmds();
    void holdBack(const HudCommand& command);
    void dropOldest(size_t needed);

    mutable std::mutex m_lock;
    vnxPipe m_send;
    vnxPipe m_receive;
    std::deque<Buffer> m_queue;
    size_t m_queuedBytes = 0; // capacities of the queued buffers
    std::string m_error;
    uint32_t m_commands = 0;
    uint32_t m_bytes = 0;
};
