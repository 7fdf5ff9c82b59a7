#pragma once

#include <atomic>
#include <memory>

#include <wx/buffer.h>
#include <wx/thread.h>

#include "Core/Signals.h"
#include "Hud/Channel/HudCommand.h"
#include "Hud/Channel/vnxPipe.h"

// What the client's gui signal carries: the shutdown, or that the reader thread applied a
// batch of commands, which the overlays may show before the next tick of their timer.
enum gui_signal_e
{
    GUI_SIGNAL_SHUTDOWN = 0,
    GUI_SIGNAL_APPLIED = 1,
};

// A joinable toolkit thread that runs one function with one pointer.
class worker_thread : public wxThread
{
public:
    using Function = void (*)(void*);
    worker_thread(Function function, void* argument);

protected:
    ExitCode Entry() override;

private:
    Function m_function;
    void* m_argument;
};

// The HUD program's end of the command channel. It attaches to the two pipes the main
// program created ("vn4_hud_server_ipc" brings commands, "vn4_hud_client_ipc" takes
// requests back) when every object of them is private to this user (another account's
// records would be applied as the main program's, options naming the log and data
// folders among them), writes protocol version 8 into both headers, and runs the reader
// thread "HudIpcClient::ProcessIO", which takes each batch of commands out of the pipe
// (holding the pipe's lock only for the copy) and applies every command itself, in the
// order written: pings and options here, the shutdown through the gui signal, the rest
// by the parts that own them.
//
// Records are checked as they are decoded: one whose length is below its header or
// reaches past the copied bytes ends the batch (logged), since nothing after it can be
// found again.
//
// Threads: connect and disconnect belong to the main frame on the GUI thread; request
// may come from any thread (the pipe's lock orders writers of both programs).
class HudIpcClient
{
public:
    static constexpr int protocolVersion = 8;
    static constexpr const char* receivePipeName = "vn4_hud_server_ipc";
    static constexpr const char* sendPipeName = "vn4_hud_client_ipc";

    HudIpcClient();
    // Neither stops the reader nor closes the pipes: an owner that connected calls
    // disconnect first.
    ~HudIpcClient();
    HudIpcClient(const HudIpcClient&) = delete;
    HudIpcClient& operator=(const HudIpcClient&) = delete;

    bool connect();
    // Stops and joins the reader thread, then closes both pipes. Commands that reach the
    // pipe after this are never applied.
    void disconnect();
    bool isConnected() const { return m_connected; }

    // Writes one request and wakes the main program; one that does not fit is dropped and
    // counted only in the pipe's overflow field.
    void request(const HudCommand& command);
    // Writes one request that must not be lost (a note save): while the pipe is too full
    // it wakes the main program and waits for room, at most `timeoutMs`. False when the
    // record can never fit or the wait ran out; nothing was written then.
    bool requestWithin(const HudCommand& command, int timeoutMs);

    // Applies the commands of one batch of records, in order (the reader thread's step,
    // also used by the benchmark).
    void dispatchBatch(const uint8_t* start, const uint8_t* end);

    Signal_1<gui_signal_e> m_signal_gui;

    // Handlers of the command types whose owners are not part of this program yet (tag
    // and filter lists); without one such a command is dropped. Returns the one replaced.
    using Handler = void (*)(const HudCommand& command);
    static Handler setHandler(hud_cmd_e type, Handler handler);

private:
    static void thread_process_io_entry(void* client);
    void thread_process_io();
    void thread_dispatch_command(const HudCommand& command);
    void cmd_ping(const HudCommand& command);
    void cmd_option(const HudCommand& command);

    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_stop{false};
    std::unique_ptr<vnxPipe> m_send;
    std::unique_ptr<vnxPipe> m_receive;
    std::unique_ptr<worker_thread> m_thread;
    wxMemoryBuffer m_buffer;
    HudCommand m_command; // reused for every record, so a warm batch allocates nothing
};
