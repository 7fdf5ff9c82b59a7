#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include <wx/string.h>

#include "Support/TestSupport.h"

// The peer program (Peer/HudPeer.cpp) as a real second process. In scripted mode the
// test sends it one operation a line and gets one answer line back.
class HudPeerProcess
{
public:
    // Starts the peer in scripted mode ("--peer").
    HudPeerProcess();
    // Asks it to quit and collects it; kills it when it does not go.
    ~HudPeerProcess();
    HudPeerProcess(const HudPeerProcess&) = delete;
    HudPeerProcess& operator=(const HudPeerProcess&) = delete;

    // Sends one operation and returns its answer line (empty after 10 s without one).
    std::string call(const std::string& line);
    // The next line the peer writes (empty after 10 s without one).
    std::string nextLine();
    // The answer's words after "ok".
    std::vector<std::string> words(const std::string& line);

    // Ends the process at once (SIGKILL) and collects it, as a crash would end it.
    void kill();
    pid_t pid() const { return m_pid; }

    // The peer program's path.
    static const char* program();

private:
    pid_t m_pid = -1;
    int m_in = -1;  // its standard input
    int m_out = -1; // its standard output
    std::string m_pending;
};

// A channel suffix of the test's own, set in the environment for the object's lifetime,
// so that parallel test processes (and this process's earlier tests) never meet.
class ScopedHudChannel
{
public:
    ScopedHudChannel();
    ~ScopedHudChannel();
    ScopedHudChannel(const ScopedHudChannel&) = delete;
    ScopedHudChannel& operator=(const ScopedHudChannel&) = delete;

    const std::string& suffix() const { return m_suffix; }

private:
    std::string m_suffix;
};

// Waits for a process of this user to end (it may be our child or not); false after the
// time-out.
bool processEnds(pid_t pid, int timeoutMs = 5000);
