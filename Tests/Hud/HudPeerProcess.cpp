#include "HudPeerProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <semaphore.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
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

namespace
{
// Runs a program of the system with an argument vector; its exit status, or -1.
int runProgram(const std::vector<std::string>& words)
{
    std::vector<char*> argv;
    for (const std::string& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

constexpr const char* kUserAdd = "/usr/sbin/useradd";
constexpr const char* kUserDel = "/usr/sbin/userdel";
// useradd's status while another process holds the account files' lock.
constexpr int kAccountFilesLocked = 10;
}

OtherAccount::OtherAccount()
{
    if (geteuid() != 0)
    {
        m_whyNot = "a second account can only be made by root";
        return;
    }
    if (access(kUserAdd, X_OK) != 0)
    {
        m_whyNot = std::string(kUserAdd) + " is not installed";
        return;
    }
    static std::atomic<int> counter{0};
    m_name = "vn-other-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    int status = -1;
    // Tests that run side by side may meet at the account files' lock.
    for (int attempt = 0; attempt < 50; ++attempt)
    {
        status = runProgram({kUserAdd, "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", m_name});
        if (status != kAccountFilesLocked)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const passwd* entry = status == 0 ? getpwnam(m_name.c_str()) : nullptr;
    if (!entry || entry->pw_uid == 0)
    {
        m_whyNot = "useradd could not make a second account (status " + std::to_string(status) + ")";
        return;
    }
    m_uid = entry->pw_uid;
    m_gid = entry->pw_gid;
}

OtherAccount::~OtherAccount()
{
    if (!ok())
        return;
    for (int attempt = 0; attempt < 50; ++attempt)
    {
        if (runProgram({kUserDel, m_name}) != kAccountFilesLocked)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

bool OtherAccount::run(const std::function<bool()>& step) const
{
    if (!ok())
        return false;
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0)
    {
        // Groups first: once the user id is dropped they can no longer be changed.
        const bool dropped = setgroups(0, nullptr) == 0 && setgid(m_gid) == 0 && setuid(m_uid) == 0;
        _exit(dropped && getuid() == m_uid && step() ? 0 : 1);
    }
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> pipeFiles(const std::string& prefix)
{
    const std::string base = prefix.substr(1);
    return {"/dev/shm/" + base + "_map", "/dev/shm/sem." + base + "_event", "/dev/shm/sem." + base + "_mutex"};
}

bool plantPipe(const std::string& prefix, unsigned objects, int mode, int size, const std::vector<uint8_t>& data)
{
    const std::vector<std::string> files = pipeFiles(prefix);
    if (objects & PIPE_MAP)
    {
        const int fd = shm_open((prefix + "_map").c_str(), O_CREAT | O_EXCL | O_RDWR, static_cast<mode_t>(mode));
        if (fd < 0)
            return false;
        const bool sized = fchmod(fd, static_cast<mode_t>(mode)) == 0 && ftruncate(fd, size) == 0;
        void* block = sized ? mmap(nullptr, static_cast<size_t>(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                            : MAP_FAILED;
        close(fd);
        if (block == MAP_FAILED || static_cast<int>(data.size()) + vnxPipe::headerSize > size)
            return false;
        uint8_t* bytes = static_cast<uint8_t*>(block);
        const int32_t header[5] = {static_cast<int32_t>(data.size()), 0, 0, size, 0};
        std::memcpy(bytes, header, sizeof header);
        if (!data.empty())
            std::memcpy(bytes + vnxPipe::headerSize, data.data(), data.size());
        munmap(block, static_cast<size_t>(size));
    }
    const struct
    {
        unsigned object;
        const char* suffix;
        const std::string& file;
    } semaphores[] = {{PIPE_EVENT, "_event", files[1]}, {PIPE_MUTEX, "_mutex", files[2]}};
    for (const auto& each : semaphores)
    {
        if (!(objects & each.object))
            continue;
        sem_t* semaphore = sem_open((prefix + each.suffix).c_str(), O_CREAT | O_EXCL, static_cast<mode_t>(mode), 1);
        if (semaphore == SEM_FAILED)
            return false;
        sem_close(semaphore);
        if (chmod(each.file.c_str(), static_cast<mode_t>(mode)) != 0)
            return false;
    }
    return true;
}

void removePipe(const std::string& prefix)
{
    shm_unlink((prefix + "_map").c_str());
    sem_unlink((prefix + "_event").c_str());
    sem_unlink((prefix + "_mutex").c_str());
}
