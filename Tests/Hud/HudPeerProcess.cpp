#include "HudPeerProcess.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "Hud/Channel/vnxPipe.h"

extern char** environ;

const char* HudPeerProcess::program()
{
    return VN_HUD_PEER;
}

HudPeerProcess::HudPeerProcess()
{
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    char* argv[] = {const_cast<char*>(program()), const_cast<char*>("--peer"), nullptr};
    if (posix_spawn(&m_pid, program(), &actions, nullptr, argv, environ) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    m_in = toChild[1];
    m_out = fromChild[0];
}

HudPeerProcess::~HudPeerProcess()
{
    if (m_pid > 0)
    {
        const std::string quit = "quit\n";
        if (write(m_in, quit.data(), quit.size()) < 0)
        {
        }
        if (!processEnds(m_pid, 2000))
            kill();
        else
            waitpid(m_pid, nullptr, 0);
    }
    if (m_in >= 0)
        close(m_in);
    if (m_out >= 0)
        close(m_out);
}

void HudPeerProcess::kill()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

std::string HudPeerProcess::call(const std::string& line)
{
    const std::string request = line + "\n";
    if (write(m_in, request.data(), request.size()) != static_cast<ssize_t>(request.size()))
        return std::string();
    return nextLine();
}

std::string HudPeerProcess::nextLine()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;)
    {
        const size_t end = m_pending.find('\n');
        if (end != std::string::npos)
        {
            std::string answer = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            return answer;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::string();
        pollfd fd {m_out, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char chunk[65536];
        const ssize_t n = read(m_out, chunk, sizeof chunk);
        if (n <= 0)
            return std::string();
        m_pending.append(chunk, static_cast<size_t>(n));
    }
}

std::vector<std::string> HudPeerProcess::words(const std::string& line)
{
    std::istringstream in(call(line));
    std::vector<std::string> result;
    std::string word;
    in >> word;
    if (word != "ok")
        return result;
    while (in >> word)
        result.push_back(word);
    return result;
}

ScopedHudChannel::ScopedHudChannel()
{
    static std::atomic<int> counter{0};
    m_suffix = "t" + std::to_string(getpid()) + "x" + std::to_string(++counter);
    setenv(vnxPipe::channelVariable, m_suffix.c_str(), 1);
}

ScopedHudChannel::~ScopedHudChannel()
{
    unsetenv(vnxPipe::channelVariable);
}

bool processEnds(pid_t pid, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline)
    {
        int status = 0;
        // Our own child must be collected to be gone; any other process just ends.
        const pid_t reaped = waitpid(pid, &status, WNOHANG);
        if (reaped == pid || (reaped < 0 && errno == ECHILD && ::kill(pid, 0) != 0))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}
