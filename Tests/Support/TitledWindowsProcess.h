#pragma once

// The helper program (TitledWindows.cpp) as a second X client that opens one top-level
// window per argument: "Class|Title" sets the class, a leading "=WIDTHxHEIGHT=" the size,
// an empty title leaves the window without a name. It stands for a poker client's lobby
// and tables. Run from a copy named `copyAs` when given, so that the process carries the
// client's name. The windows go when the object goes.
//
// Header-only; the test program that includes it defines VN_TITLED_WINDOWS as the
// helper's path.
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include <wx/filefn.h>
#include <wx/string.h>

#include "Support/TestSupport.h"

extern char** environ;

namespace TestSupport
{
class TitledWindowsProcess
{
public:
    explicit TitledWindowsProcess(const std::vector<std::string>& titles, const std::string& copyAs = std::string())
    {
        std::string program = VN_TITLED_WINDOWS;
        if (!copyAs.empty())
        {
            program = std::string(m_dir.path().utf8_str()) + "/" + copyAs;
            wxCopyFile(VN_TITLED_WINDOWS, wxString::FromUTF8(program));
            chmod(program.c_str(), 0755);
        }
        int input[2];
        int output[2];
        if (pipe(input) != 0 || pipe(output) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        posix_spawn_file_actions_addclose(&actions, input[1]);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        std::vector<char*> argv;
        argv.push_back(program.data());
        std::vector<std::string> args = titles;
        for (std::string& title : args)
            argv.push_back(title.data());
        argv.push_back(nullptr);
        posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        m_stdin = input[1];
        m_stdout = output[0];
        for (std::string line = readLine(); !line.empty(); line = readLine())
        {
            if (line == "ready")
            {
                m_ready = true;
                break;
            }
            m_ids.push_back(static_cast<uint32_t>(std::stoul(line)));
        }
    }
    ~TitledWindowsProcess() { close(); }
    TitledWindowsProcess(const TitledWindowsProcess&) = delete;
    TitledWindowsProcess& operator=(const TitledWindowsProcess&) = delete;

    // Renames window `index` (counted from 0); true once the helper has done it.
    bool retitle(size_t index, const std::string& title)
    {
        const std::string line = "title " + std::to_string(index) + " " + title + "\n";
        if (m_stdin < 0 || write(m_stdin, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return false;
        return readLine() == "ok";
    }

    void close()
    {
        if (m_stdin >= 0)
            ::close(m_stdin);
        m_stdin = -1;
        if (m_stdout >= 0)
            ::close(m_stdout);
        m_stdout = -1;
        if (m_pid > 0)
        {
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
        m_pid = 0;
    }
    bool ready() const { return m_ready; }
    const std::vector<uint32_t>& ids() const { return m_ids; }

private:
    // One line of the helper's output without its line feed; empty at its end.
    std::string readLine()
    {
        std::string text;
        char c = 0;
        while (m_stdout >= 0 && read(m_stdout, &c, 1) == 1)
        {
            if (c == '\n')
                return text;
            text += c;
        }
        return text;
    }

    TempDir m_dir;
    pid_t m_pid = 0;
    int m_stdin = -1;
    int m_stdout = -1;
    bool m_ready = false;
    std::vector<uint32_t> m_ids;
};
}
