#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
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

// A second local account of the machine, made for the test (useradd) and removed after it
// (userdel); only root may do either, so elsewhere it is not ok and says why. The test
// plays that account in a child process that takes its user and group ids.
class OtherAccount
{
public:
    OtherAccount();
    ~OtherAccount();
    OtherAccount(const OtherAccount&) = delete;
    OtherAccount& operator=(const OtherAccount&) = delete;

    bool ok() const { return m_uid != 0; }
    // Why there is no account, for the test's skip.
    const std::string& whyNot() const { return m_whyNot; }
    uid_t uid() const { return m_uid; }
    // Runs the step as this account in a child process; whether it returned true.
    bool run(const std::function<bool()>& step) const;

private:
    std::string m_name;
    std::string m_whyNot;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
};

// The objects of a pipe, by their suffix.
enum PipeObject : unsigned
{
    PIPE_MAP = 1,
    PIPE_EVENT = 2,
    PIPE_MUTEX = 4,
    PIPE_ALL = 7,
};

// Makes the chosen objects of the pipe whose object names start with `prefix` (as
// vnxPipe::objectName gives them), with `mode` whatever the umask: a block of `size`
// bytes whose data area holds `data` (counted as unread), a free lock and a set event,
// as a peer ready to be read would leave them. False when a step fails.
bool plantPipe(const std::string& prefix, unsigned objects, int mode, int size = 4096,
               const std::vector<uint8_t>& data = {});
// Removes the objects of a pipe, whoever made them (the test's own clean-up).
void removePipe(const std::string& prefix);
// Removes them when the scope ends, however the test leaves it.
struct PipeRemoval
{
    std::string prefix;
    ~PipeRemoval() { removePipe(prefix); }
};
// The files of a pipe's objects in the shared-memory folder, in the order map, event, mutex.
std::vector<std::string> pipeFiles(const std::string& prefix);
