#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include <wx/string.h>

#include "Support/TestSupport.h"

// The real VelvaneHud4 as a child process, started with an argument vector in a folder of
// its own; what it prints goes to a file the test can read.
class HudProgramProcess
{
public:
    explicit HudProgramProcess(const std::vector<std::string>& arguments = {});
    // Kills the program when it still runs.
    ~HudProgramProcess();
    HudProgramProcess(const HudProgramProcess&) = delete;
    HudProgramProcess& operator=(const HudProgramProcess&) = delete;

    // Waits for the end; the exit code, or -1 when it still runs after the time-out (or
    // ended by a signal).
    int waitExit(int timeoutMs = 10000);
    bool running();
    // Standard output and error so far.
    std::string output() const;
    // The folder it runs in (its working folder and its VN_USER_DIR).
    const wxString& folder() const { return m_folder.path(); }

    static const char* program();

private:
    TestSupport::TempDir m_folder;
    pid_t m_pid = -1;
    int m_status = -1;
};

// The lines of a HUD log as "[component] text", in file order.
std::vector<std::string> hudLogLines(const wxString& path);
