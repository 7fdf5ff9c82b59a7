/*
 * Carries commands from the main program's pipe to the code that owns them, and requests the other
 * way. connect opens both pipes and starts a reader thread; that thread copies one batch at a time
 * into m_buffer, and dispatchBatch decodes each record into m_command and hands it to
 * thread_dispatch_command. The handlers therefore run on the reader thread, and the shutdown and
 * the notice of an applied batch leave it through m_signal_gui. disconnect has to run before the
 * client is destroyed, because it is what joins the reader.
 */
#include "HudApp/HudIpcClient.h"

#include <wx/time.h>
#include <wx/utils.h>

#include <unistd.h>

#include <cstring>
#include <mutex>

#include "Core/HandTimeline.h"
#include "Core/Profiler.h"
#include "HudApp/Items/TableItemHud.h"
#include "HudApp/Log.h"
#include "HudApp/Overlay/WindowUpdaterHud.h"
#include "HudApp/Settings/GuiOptions.h"
#include "HudApp/Settings/HudOptions.h"
#include "HudApp/Settings/Options.h"
#include "HudApp/ThreadLog.h"

namespace
{
const char* const kComponent = "HudIpcClient";
const char* const kThreadName = "HudIpcClient::ProcessIO";
constexpr size_t initialBuffer = 1024;
constexpr size_t bufferSlack = 1024;
constexpr int readerPriority = 80;

// Guards the table below, which setHandler writes and the reader thread reads.
std::mutex g_handlerLock;
HudIpcClient::Handler g_handlers[256] = {};

// Copies the pointer out under the lock, so the handler itself runs with the lock released and may
// call setHandler. The cast to uint8_t keeps the index within the 256 entries.
HudIpcClient::Handler handlerFor(hud_cmd_e type)
{
    std::lock_guard<std::mutex> guard(g_handlerLock);
    return g_handlers[static_cast<uint8_t>(type)];
}

// Logs the thread's end however the loop is left, an exception included.
struct ThreadEndLine
{
    ~ThreadEndLine() { _vnThreadShutdown(kThreadName); }
};
}

worker_thread::worker_thread(Function function, void* argument)
    : wxThread(wxTHREAD_JOINABLE), m_function(function), m_argument(argument)
{
}

wxThread::ExitCode worker_thread::Entry()
{
    m_function(m_argument);
    return nullptr;
}

HudIpcClient::HudIpcClient()
{
    m_buffer.SetBufSize(initialBuffer);
}

HudIpcClient::~HudIpcClient() = default;

HudIpcClient::Handler HudIpcClient::setHandler(hud_cmd_e type, Handler handler)
{
    std::lock_guard<std::mutex> guard(g_handlerLock);
    Handler previous = g_handlers[static_cast<uint8_t>(type)];
    g_handlers[static_cast<uint8_t>(type)] = handler;
    return previous;
}

// The send pipe is opened first and the reader started last, so a command applied at once, such as
// a ping, already finds the pipe its answer goes to.
bool HudIpcClient::connect()
{
    m_send = std::make_unique<vnxPipe>();
    if (!m_send->Open(sendPipeName, protocolVersion))
    {
        logMessage(kComponent, "(Error): unable to create send buffer");
        logMessage(kComponent, "(Error) " + wxString::FromUTF8(m_send->error()));
        return false;
    }
    m_receive = std::make_unique<vnxPipe>();
    if (!m_receive->Open(receivePipeName, protocolVersion))
    {
        logMessage(kComponent, "(Error): unable to create receive buffer");
        logMessage(kComponent, "(Error) " + wxString::FromUTF8(m_receive->error()));
        return false;
    }
    // Cleared before the thread exists, or a client that was disconnected once would start a
    // reader that ends at once.
    m_stop = false;
    m_thread = std::make_unique<worker_thread>(&HudIpcClient::thread_process_io_entry, this);
    if (m_thread->Create() != wxTHREAD_NO_ERROR)
    {
        logMessage(kComponent, "(Error): unable to start the reader thread");
        m_thread.reset();
        return false;
    }
    // A higher priority is a lower nice value, which only a privileged process may take;
    // asking for it otherwise only earns an error line.
    if (geteuid() == 0)
        m_thread->SetPriority(readerPriority);
    m_thread->Run();
    m_connected = true;
    return true;
}

void HudIpcClient::disconnect()
{
    m_connected = false;
    // Set before the wake-up: a reader woken first could still see the old value and go back to
    // waiting, and the join below would hang.
    m_stop = true;
    if (m_receive)
        m_receive->WakeUp();
    if (m_thread)
    {
        // The reader uses m_receive and, when answering a ping, m_send, so it must have ended
        // before either is closed. wxTHREAD_WAIT_BLOCK waits without running GUI events.
        m_thread->Wait(wxTHREAD_WAIT_BLOCK);
        m_thread.reset();
    }
    if (m_receive)
    {
        m_receive->Close();
        m_receive.reset();
    }
    if (m_send)
    {
        m_send->Close();
        m_send.reset();
    }
}

void HudIpcClient::request(const HudCommand& command)
{
    if (!m_send || !command.isSendable())
        return;
    if (uint8_t* at = m_send->FastWriteBegin(command.size()))
    {
        command.write(at);
        m_send->FastWriteEnd(command.size());
    }
    // Also done when the record found no room, so that the main program is woken to empty the
    // pipe.
    m_send->WakeUp();
}

bool HudIpcClient::requestWithin(const HudCommand& command, int timeoutMs)
{
    if (!m_send || !command.isSendable())
        return false;
    const int64_t size = command.size();
    // The main program makes the request pipe 16 KiB with its header.
    constexpr int64_t requestPipeSize = 0x4000;
    if (size + vnxPipe::headerSize > requestPipeSize)
        return false;
    const wxLongLong until = wxGetLocalTimeMillis() + timeoutMs;
    // Tries before it looks at the time, so a timeout of 0 still makes one attempt. With 2000 ms
    // the 10 ms sleeps allow about 200 attempts at most.
    for (;;)
    {
        if (uint8_t* at = m_send->FastWriteBegin(command.size()))
        {
            command.write(at);
            m_send->FastWriteEnd(command.size());
            m_send->WakeUp();
            return true;
        }
        m_send->WakeUp();
        if (wxGetLocalTimeMillis() >= until)
            return false;
        wxMilliSleep(10);
    }
}

void HudIpcClient::thread_process_io_entry(void* client)
{
    static_cast<HudIpcClient*>(client)->thread_process_io();
}

void HudIpcClient::thread_process_io()
{
    _vnThreadInitialize(kThreadName);
    const ThreadEndLine endLine;
    while (!m_stop)
    {
        uint8_t* start = nullptr;
        if (uint8_t* end = m_receive->FastReadBegin(&start))
        {
            const int64_t readAt = HandTimeline::nowMicroseconds();
            const size_t n = static_cast<size_t>(end - start);
            // Grows only: a batch of 3000 bytes asks for 4024, and later batches up to that size
            // reuse the memory.
            if (m_buffer.GetBufSize() < n)
                m_buffer.SetBufSize(n + bufferSlack);
            if (n > 0)
                std::memcpy(m_buffer.GetData(), start, n);
            m_buffer.SetDataLen(n);
            // Ends the read before dispatching, so the main program can write while the batch is
            // applied.
            m_receive->FastReadEnd();
            const uint8_t* data = static_cast<const uint8_t*>(m_buffer.GetData());
            dispatchBatch(data, data + n);
            if (n > 0)
            {
                HandTimeline::markAt("channel-read", readAt, wxString::Format("%u", static_cast<unsigned>(n)));
                HandTimeline::mark("applied");
                m_signal_gui.emit(GUI_SIGNAL_APPLIED);
            }
        }
        m_receive->Wait();
    }
}

void HudIpcClient::dispatchBatch(const uint8_t* start, const uint8_t* end)
{
    const uint8_t* at = start;
    while (at < end)
    {
        // read returns the start of the next record, or null when this one is damaged. Commands
        // before the damaged one have been applied and stay so.
        const uint8_t* next = m_command.read(at, end);
        if (!next)
        {
            logMessage(kComponent, wxString::Format("(Error) Damaged command at byte %d of %d: rest of the batch dropped",
                                                    static_cast<int>(at - start), static_cast<int>(end - start)));
            return;
        }
        thread_dispatch_command(m_command);
        at = next;
    }
}

void HudIpcClient::thread_dispatch_command(const HudCommand& command)
{
    ThreadLog::logf(kComponent, "thread_dispatch_command: %d", static_cast<int>(command.type()));
    switch (command.type())
    {
    case HUD_CMD_PING:
        cmd_ping(command);
        break;
    case HUD_CMD_OPTION:
        cmd_option(command);
        break;
    // Whatever the command carries, it means shutdown; GUI_SIGNAL_APPLIED is raised by the reader
    // loop and not by a command.
    case HUD_CMD_GUI_SIGNAL:
        m_signal_gui.emit(GUI_SIGNAL_SHUTDOWN);
        break;
    case HUD_CMD_WINDOW_UPDATER:
        WindowUpdaterHud::command(command);
        break;
    case HUD_CMD_ITEM:
        TableItemHud::command(command);
        break;
    case HUD_CMD_UPDATE_HAND:
        TableItemHud::cmdUpdateHand(command);
        break;
    case HUD_CMD_DELETE_HAND:
        TableItemHud::cmdDeleteHand(command);
        break;
    default:
        if (Handler handler = handlerFor(command.type()))
            handler(command);
        break;
    }
    ThreadLog::logLiteral(kComponent, "thread_dispatch_command: end");
}

// The answer returns parameter 0 and string 1 as they came, with this program's own tick between
// them; string 2 is added when it is not empty, so an answer has three or four parameters.
void HudIpcClient::cmd_ping(const HudCommand& command)
{
    HudCommand pong(HUD_CMD_PONG);
    pong.push(command.param_double(0));
    pong.push(Profiler::tick());
    pong.push(command.param_string(1));
    const wxString extra = command.param_string(2);
    if (!extra.empty())
        pong.push(extra);
    request(pong);
}

// Parameter 0 names the option and decides how parameter 1 is read: as text, number or flag. The
// setters run on the reader thread, in order with the other commands of the batch.
void HudIpcClient::cmd_option(const HudCommand& command)
{
    const wxString name = command.param_string(0);
    if (name == "DataDirectory")
        Options::setDataDirectory(command.param_string(1));
    else if (name == "Logging")
        logFile(command.param_string(1));
    else if (name == "ConfigFile")
        Options::setConfigFile(command.param_string(1));
    else if (name == "ThemeDeck")
        GuiOptions::themeDeck(command.param_string(1));
    else if (name == "CoverOverlap")
        Options::coverOverlap(command.param_int32(1));
    else if (name == "LowOpacityTranslucency")
        HudOptions::lowOpacityTranslucency(command.param_int32(1));
    else if (name == "VectorScaling")
        HudOptions::vectorScaling(command.param_bool(1));
    else if (name == "ShowEquityPercentages")
        HudOptions::showEquityPercentages(command.param_bool(1));
    else if (name == "GroupOutline")
        HudOptions::showGroupOutline(command.param_bool(1));
    else if (name == "CopyCurrentHand")
        HudOptions::copyCurrentHandToClipboard(command.param_bool(1));
    else if (name == "CopyPreviousHand")
        HudOptions::copyPreviousHandToClipboard(command.param_bool(1));
    else if (name == "MarkCurrentHand")
        HudOptions::markCurrentHand(command.param_bool(1));
    else if (name == "MarkPreviousHand")
        HudOptions::markPreviousHand(command.param_bool(1));
    else if (name == "BelowMinOppsIndicator")
        HudOptions::belowMinOppsIndicator(command.param_string(1));
    // "Language" and unknown names: nothing.
}
