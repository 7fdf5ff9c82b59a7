#pragma once

// A loopback crash-report endpoint for the upload and reporter tests: it records each
// POST's head, the start and end of its body and its length (bodies of 500 MiB are
// counted, not kept) and answers "received".
#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <wx/string.h>

#include "Net/LoopbackServer.h"

namespace CrashUploadTest
{
// What one POST brought: its head, the start of its body (up to the file's bytes) and the
// body's length.
struct Received
{
    std::string head;
    std::string bodyStart;
    size_t bodyLength = 0;
    std::string bodyEnd;

    std::string field(const std::string& name) const
    {
        const std::string marker = "name=\"" + name + "\"";
        const size_t at = bodyStart.find(marker);
        if (at == std::string::npos)
            return "<missing>";
        const size_t begin = bodyStart.find("\r\n\r\n", at) + 4;
        const size_t end = bodyStart.find("\r\n--", begin);
        return bodyStart.substr(begin, end - begin);
    }
};

class UploadServer
{
public:
    UploadServer()
        : m_server([this](NetTest::Connection& connection) { serve(connection); })
    {
    }
    wxString url() const { return wxString::Format("http://127.0.0.1:%u", m_server.port()); }
    // While set, each request is read but not answered.
    std::atomic<bool> hold {false};

    std::vector<Received> requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

private:
    void serve(NetTest::Connection& connection)
    {
        Received received;
        received.head = connection.readUntil("\r\n\r\n");
        const size_t at = received.head.find("Content-Length: ");
        size_t length = at == std::string::npos ? 0 : std::stoul(received.head.substr(at + 16));
        received.bodyLength = length;
        while (length > 0)
        {
            const std::string block = connection.readBytes(std::min<size_t>(length, 1 << 20));
            if (block.empty())
                break;
            if (received.bodyStart.size() < 4096)
                received.bodyStart += block.substr(0, 4096);
            received.bodyEnd = (received.bodyEnd + block).substr(
                received.bodyEnd.size() + block.size() > 256 ? received.bodyEnd.size() + block.size() - 256 : 0);
            length -= block.size();
        }
        // Kept before the answer: the client may look at the requests as soon as it has it.
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(received);
        }
        while (hold.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        connection.write("HTTP/1.1 200 OK\r\nContent-Length: 8\r\nConnection: close\r\n\r\nreceived");
    }

    std::mutex m_mutex;
    std::vector<Received> m_requests;
    NetTest::LoopbackServer m_server;
};

}
