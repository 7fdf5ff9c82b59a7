/*
 * Starts the program under test with posix_spawn in a temporary folder, sends its output to a file
 * there and polls it with waitpid. running() collects the exit status and clears m_pid; waitExit()
 * and the destructor build on it, so a child already collected is neither killed nor waited for
 * again. The log reader at the end works on any path and needs no process.
 */
#include "HudProgramProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <thread>

extern char** environ;

const char* HudProgramProcess::program()
{
    return VN_HUD_PROGRAM;
}

HudProgramProcess::HudProgramProcess(const std::vector<std::string>& arguments)
{
    const std::string folder(m_folder.path().utf8_str());
    const std::string out = folder + "/output.txt";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
    {
        // An inherited VN_USER_DIR is dropped, so the entry pushed below is the only one the child
        // finds.
        if (std::string(*e).rfind("VN_USER_DIR=", 0) != 0)
            env.push_back(*e);
    }
    env.push_back("VN_USER_DIR=" + folder);
    env.push_back("GDK_BACKEND=x11");
    // These pointers lead into the strings of env, so env must not change from here until the
    // spawn.
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    std::vector<std::string> words = {program()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Descriptor 2 is copied from 1 after the file is open, so both streams share one offset and
    // don't overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // After a failed spawn running() is false, and waitExit() returns -1 without waiting.
    if (posix_spawn(&m_pid, program(), &actions, nullptr, argv.data(), envp.data()) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
}

HudProgramProcess::~HudProgramProcess()
{
    if (running())
    {
        ::kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

bool HudProgramProcess::running()
{
    if (m_pid <= 0)
        return false;
    int status = 0;
    const pid_t done = waitpid(m_pid, &status, WNOHANG);
    if (done == m_pid)
    {
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        m_pid = -1;
        return false;
    }
    return done == 0;
}

int HudProgramProcess::waitExit(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (running())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return m_status;
}

std::string HudProgramProcess::output() const
{
    return TestSupport::readFile(m_folder.file("output.txt"));
}

std::vector<std::string> hudLogLines(const wxString& path)
{
    std::vector<std::string> lines;
    std::ifstream in(std::string(path.utf8_str()));
    for (std::string line; std::getline(in, line);)
    {
        // In "x]: [7][System] Exit" at is 1, the search for "][" begins at the 7, and "[System]
        // Exit" is kept; a line without both marks is dropped.
        const size_t at = line.find("]: [");
        if (at == std::string::npos)
            continue;
        // After the thread column: "[component] text".
        const size_t component = line.find("][", at + 4);
        if (component != std::string::npos)
            lines.push_back(line.substr(component + 1));
    }
    return lines;
}
