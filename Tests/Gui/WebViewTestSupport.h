#pragma once

// What the web view tests share: a loopback HTTP server serving fixed pages, a
// recording browser named by BROWSER (the desktop opener's choice), and a reset of the
// web view's per-run state.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <wx/string.h>
#include <wx/webview.h>

#include "Core/Settings/Options.h"
#include "Core/System.h"
#include "Gui/Controls/vnHtmlWindowFull.h"
#include "Support/TestSupport.h"

namespace WebViewTest
{
// Answers GET requests on 127.0.0.1 with the page registered for the path (query
// stripped), 404 otherwise, and records every requested path with its query.
class LoopbackHttpServer
{
public:
    LoopbackHttpServer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_socket, 16);
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~LoopbackHttpServer()
    {
        m_stop = true;
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
        m_thread.join();
    }

    void page(const std::string& path, const std::string& html)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pages[path] = html;
    }
    wxString url(const std::string& path) const
    {
        return wxString::Format("http://127.0.0.1:%d%s", m_port, path);
    }
    std::vector<std::string> requests() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

private:
    void serve()
    {
        while (!m_stop)
        {
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0)
                break;
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos)
            {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, static_cast<size_t>(n));
            }
            std::string target;
            const size_t space = request.find(' ');
            if (space != std::string::npos)
                target = request.substr(space + 1, request.find(' ', space + 1) - space - 1);
            const std::string path = target.substr(0, target.find('?'));
            std::string body;
            bool found = false;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_requests.push_back(target);
                auto it = m_pages.find(path);
                if (it != m_pages.end())
                {
                    body = it->second;
                    found = true;
                }
            }
            const std::string head = std::string(found ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 Not Found") +
                                     "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store"
                                     "\r\nConnection: close\r\nContent-Length: " +
                                     std::to_string(body.size()) + "\r\n\r\n";
            const std::string reply = head + body;
            ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }

    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_pages;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

// A browser that writes each address it is given as one line of a file, installed as
// BROWSER for its lifetime.
class RecordingBrowser
{
public:
    RecordingBrowser()
    {
        const wxString script = m_dir.file("browser.sh");
        TestSupport::writeFile(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" +
                                           std::string(m_dir.file("opened.txt").utf8_str()) + "'\n");
        ::chmod(script.fn_str(), 0755);
        const char* previous = std::getenv("BROWSER");
        m_hadPrevious = previous != nullptr;
        if (previous)
            m_previous = previous;
        ::setenv("BROWSER", script.utf8_str(), 1);
    }
    ~RecordingBrowser()
    {
        if (m_hadPrevious)
            ::setenv("BROWSER", m_previous.c_str(), 1);
        else
            ::unsetenv("BROWSER");
    }
    std::vector<std::string> opened() const
    {
        std::vector<std::string> lines;
        const std::string text = TestSupport::readFile(m_dir.file("opened.txt"));
        size_t start = 0;
        for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start))
        {
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }

private:
    TestSupport::TempDir m_dir;
    std::string m_previous;
    bool m_hadPrevious = false;
};

// The application folder as the program finds it at start when it runs from the build
// folder, where the build lays out the shipped Data/ beside the programs. The test
// program itself lives further down, so it names that folder as VN_APP_DIR does for an
// installation; both come back afterwards.
class BuildAppFolder
{
public:
    BuildAppFolder()
        : m_previous(Options::getAppDirectory())
    {
        const char* env = std::getenv("VN_APP_DIR");
        m_hadEnv = env != nullptr;
        if (env)
            m_env = env;
        ::setenv("VN_APP_DIR", VN_BINARY_DIR, 1);
        Options::setAppDirectory(System::applicationDirectory());
    }
    ~BuildAppFolder()
    {
        if (m_hadEnv)
            ::setenv("VN_APP_DIR", m_env.c_str(), 1);
        else
            ::unsetenv("VN_APP_DIR");
        Options::setAppDirectory(m_previous);
    }
    BuildAppFolder(const BuildAppFolder&) = delete;
    BuildAppFolder& operator=(const BuildAppFolder&) = delete;

private:
    wxString m_previous;
    std::string m_env;
    bool m_hadEnv = false;
};

// A loopback port that nothing listens on: one the system handed out and that is closed
// again, as a server that cannot be reached.
inline int closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// The web view's per-run state as a fresh start with the community setting on leaves it.
inline void resetWebView()
{
    vnHtmlWindowFull::sm_disabledReason = 0;
    vnHtmlWindowFull::sm_backend = wxWebViewBackendDefault;
    vnHtmlWindowFull::setWebViewFactory(nullptr);
}
}
