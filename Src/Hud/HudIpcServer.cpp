/*
 * Moves commands into the send pipe, or into m_queue when the pipe has no room, and decodes what
 * arrives on the receive pipe. A command goes through execute, which writes it directly or packs
 * it into the newest held-back buffer; later calls of execute, process or signal move those
 * buffers on, oldest first. m_lock guards the queue, its byte total and the counters, and the
 * private helpers expect their caller to hold it. The receiving side does not take m_lock, so a
 * thread blocked in wait does not stop senders.
 */
#include "Hud/HudIpcServer.h"

#include <cstring>

#include "Core/Log.h"

namespace
{
const char* const kComponent = "HudIpcServer";
}

HudIpcServer::~HudIpcServer()
{
    destroy();
}

bool HudIpcServer::create()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_error.clear();
    bool created = true;
    if (!m_send.Create(sendPipeName, sendPipeSize))
    {
        created = false;
        logMessage(kComponent, "(Error): unable to create send buffer");
        logMessage(kComponent, "(Error) " + wxString::FromUTF8(m_send.error()));
        m_error = m_send.error();
    }
    if (!m_receive.Create(receivePipeName, receivePipeSize))
    {
        created = false;
        logMessage(kComponent, "(Error): unable to create receive buffer");
        logMessage(kComponent, "(Error) " + wxString::FromUTF8(m_receive.error()));
        // When both pipes fail, the send pipe's message is the one kept.
        if (m_error.empty())
            m_error = m_receive.error();
    }
    return created;
}

void HudIpcServer::destroy()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_receive.Close();
    m_send.Close();
    m_queue.clear();
    m_queuedBytes = 0;
}

void HudIpcServer::execute(const HudCommand& command)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Counted before the size check, so the counters include commands that are refused or later
    // dropped.
    ++m_commands;
    m_bytes += static_cast<uint32_t>(command.size());
    if (!command.isSendable())
    {
        // Only 16 bits of the size reach the wire: the HUD program would read it as a
        // different, shorter command and lose its place in the batch.
        logMessage(kComponent, wxString::Format("(Error) Command too large: type %d, %d bytes, %u parameters",
                                                static_cast<int>(command.type()), command.size(), command.count()));
        return;
    }
    // Older commands go first. If some still do not fit, the queue stays non-empty and this
    // command joins its end, even if it is small enough for the pipe's remaining room.
    if (!m_queue.empty())
        send_queued_cmds();
    if (m_queue.empty())
    {
        if (uint8_t* at = m_send.FastWriteBegin(command.size()))
        {
            command.write(at);
            // Writing does not wake the reader; callers follow a group of commands with signal.
            m_send.FastWriteEnd(command.size());
            return;
        }
    }
    holdBack(command);
}

void HudIpcServer::holdBack(const HudCommand& command)
{
    const int size = command.size();
    if (!m_queue.empty())
    {
        Buffer& last = m_queue.back();
        // Only the newest buffer is topped up, because filling a gap in an earlier one would let
        // this command overtake others.
        if (static_cast<int>(last.bytes.size()) - last.used >= size)
        {
            command.write(last.bytes.data() + last.used);
            last.used += size;
            return;
        }
    }
    // A 5,000-byte command gets a buffer of 6,024 bytes, and the spare 1,024 can take small
    // commands that follow.
    const int capacity = size > bufferSize ? size + bufferSlack : bufferSize;
    dropOldest(static_cast<size_t>(capacity));
    Buffer& buffer = m_queue.emplace_back();
    buffer.bytes.resize(static_cast<size_t>(capacity));
    buffer.used = command.write(buffer.bytes.data());
    m_queuedBytes += static_cast<size_t>(capacity);
}

void HudIpcServer::dropOldest(size_t needed)
{
    size_t droppedBuffers = 0;
    size_t droppedBytes = 0;
    // Measured in capacities, not used bytes: 4,096 buffers of 4,096 bytes reach the 16,777,216
    // limit exactly, so the next one pushes out the oldest. Room is made before the new buffer is
    // queued, which keeps it from being dropped itself.
    while (!m_queue.empty() && m_queuedBytes + needed > maxHeldBackBytes)
    {
        droppedBytes += static_cast<size_t>(m_queue.front().used);
        m_queuedBytes -= m_queue.front().bytes.size();
        m_queue.pop_front();
        ++droppedBuffers;
    }
    if (droppedBuffers)
        logMessage(kComponent, wxString::Format("(Error) Hud not reading: dropped %llu held-back buffers (%llu bytes)",
                                                static_cast<unsigned long long>(droppedBuffers),
                                                static_cast<unsigned long long>(droppedBytes)));
}

void HudIpcServer::send_queued_cmds()
{
    while (!m_queue.empty())
    {
        Buffer& first = m_queue.front();
        // Asks for room for the whole buffer. On null it stays at the front with those behind it,
        // and a later call starts again there.
        uint8_t* at = m_send.FastWriteBegin(first.used);
        if (!at)
            return;
        std::memcpy(at, first.bytes.data(), static_cast<size_t>(first.used));
        m_send.FastWriteEnd(first.used);
        m_queuedBytes -= first.bytes.size();
        m_queue.pop_front();
    }
}

// With nothing held back this does not wake the HUD program, unlike signal, which wakes it in
// either case.
void HudIpcServer::process()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_queue.empty())
        return;
    send_queued_cmds();
    m_send.WakeUp();
}

void HudIpcServer::signal()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_queue.empty())
        send_queued_cmds();
    m_send.WakeUp();
}

bool HudIpcServer::receive(HudCommand* commands, int& count)
{
    count = 0;
    uint8_t* start = nullptr;
    uint8_t* end = m_receive.FastReadBegin(&start);
    if (!end)
        return false;
    // Each read returns where the next record starts, or null when the record does not fit before
    // `end`.
    const uint8_t* at = start;
    while (at < end)
    {
        const uint8_t* next = commands[count].read(at, end);
        if (!next)
        {
            // The peer's length fields are all that separates its records: past the first
            // one that does not fit, nothing can be trusted.
            logMessage(kComponent, wxString::Format("(Error) Inconsistent command at byte %d of %d: batch stopped",
                                                    static_cast<int>(at - start), static_cast<int>(end - start)));
            break;
        }
        at = next;
        // Stops at 256 before the loop could index past the caller's array.
        if (++count == receiveBatch)
        {
            logMessage(kComponent, "(Error) Command Array Overflow");
            break;
        }
    }
    // Reached after both breaks as well, so an abandoned batch is still closed and its remainder
    // is not decoded again.
    m_receive.FastReadEnd();
    return true;
}

unsigned HudIpcServer::version()
{
    return m_receive.Version();
}

void HudIpcServer::wait()
{
    m_receive.Wait();
}

void HudIpcServer::wake_up()
{
    // Ends a wait on the receive pipe. It takes no m_lock, so it does not queue behind a sender.
    m_receive.WakeUp();
}

void HudIpcServer::resetCounters()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_commands = 0;
    m_bytes = 0;
}

uint32_t HudIpcServer::commandCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_commands;
}

uint32_t HudIpcServer::byteCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bytes;
}

std::vector<HudIpcServer::HeldBack> HudIpcServer::heldBack() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<HeldBack> shape;
    // Listed from oldest to newest, the order in which they will be sent.
    for (const Buffer& b : m_queue)
        shape.push_back({static_cast<int>(b.bytes.size()), b.used});
    return shape;
}

bool HudIpcServer::isHoldingBack() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return !m_queue.empty();
}
