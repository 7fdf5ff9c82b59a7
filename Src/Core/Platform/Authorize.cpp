#include "Core/Platform/Authorize.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Core/Log.h"

extern char** environ;

namespace
{
const char* const pkexecPath = "/usr/bin/pkexec";
const size_t promptBuffer = 256;
const size_t readSize = 16384;

std::atomic<bool> s_testMode{false};

bool runsDirectly()
{
    return geteuid() == 0 || s_testMode.load();
}

// The longest front of the text that fits `limit` bytes without cutting a UTF-8 character.
std::string fitted(const char* text, size_t limit)
{
    std::string out = text ? text : "";
    if (out.size() <= limit)
        return out;
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80)
        --cut;
    out.resize(cut);
    return out;
}

// The tool's end is not awaited by the caller; someone must still collect it.
void reapLater(pid_t pid)
{
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
        {
        }
    }).detach();
}

// Writes what the pipe takes without blocking. A tool that has already ended must not
// take the whole program down with SIGPIPE: the signal is held back for this thread and a
// pending one is consumed.
void writeInput(int fd, const std::string& input)
{
    if (input.empty())
        return;
    sigset_t pipeSignal;
    sigset_t previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    fcntl(fd, F_SETFL, O_NONBLOCK);
    size_t written = 0;
    bool broken = false;
    while (written < input.size())
    {
        const ssize_t n = write(fd, input.data() + written, input.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            broken = n < 0 && errno == EPIPE;
            break;
        }
        written += static_cast<size_t>(n);
    }
    if (broken)
    {
        const timespec none = {0, 0};
        sigtimedwait(&pipeSignal, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void logPane(const char* url)
{
    logMessage("vnxAuthorize", wxString("No privacy settings to open on this platform: ") + url);
}
}

vnxAuthorize::vnxAuthorize() = default;

vnxAuthorize::~vnxAuthorize()
{
    m_granted = false;
}

void vnxAuthorize::setTestMode(bool on)
{
    s_testMode = on;
}

bool vnxAuthorize::testMode()
{
    return s_testMode;
}

bool vnxAuthorize::request(request_e kind, const char* prompt, const char* value)
{
    if (kind == requestAdministrator)
        return requestAdmin(kind, prompt, value);
    m_granted = false;
    m_prompt.clear();
    if (kind != requestAdministratorTaskPort)
        return false;
    m_granted = runsDirectly() || access(pkexecPath, X_OK) == 0;
    return m_granted;
}

bool vnxAuthorize::requestAdmin(request_e, const char* prompt, const char* value)
{
    (void)value;
    m_prompt = fitted(prompt, promptBuffer - 3) + "\n\n";
    // pkexec asks for the password when the tool is run, once per run; the prompt of the
    // request cannot be handed to it.
    m_granted = runsDirectly() || access(pkexecPath, X_OK) == 0;
    return m_granted;
}

int vnxAuthorize::execute(const char* path, const char* const* arguments, std::string& output,
                          const std::string& input)
{
    if (!m_granted)
        return statusNotAuthorized;

    const bool direct = runsDirectly();
    std::vector<char*> argv;
    if (!direct)
        argv.push_back(const_cast<char*>(pkexecPath));
    argv.push_back(const_cast<char*>(path));
    for (const char* const* argument = arguments; argument && *argument; ++argument)
        argv.push_back(const_cast<char*>(*argument));
    argv.push_back(nullptr);

    int out[2];
    int in[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return statusCannotRun;
    if (pipe2(in, O_CLOEXEC) != 0)
    {
        close(out[0]);
        close(out[1]);
        return statusCannotRun;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // The tool and what it leaves running (a database server) get none of our other
    // descriptors.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    if (spawned != 0)
    {
        close(in[1]);
        close(out[0]);
        return statusCannotRun;
    }

    // Secrets go to the tool's standard input, never onto its command line.
    writeInput(in[1], input);
    close(in[1]);

    std::vector<char> buffer(readSize);
    ssize_t got;
    do
        got = read(out[0], buffer.data(), buffer.size());
    while (got < 0 && errno == EINTR);
    close(out[0]);
    if (got > 0)
        output.append(buffer.data(), static_cast<size_t>(got));

    if (!direct && got <= 0)
    {
        // pkexec closed its output without the tool writing anything: it has ended, and
        // its status says whether it refused to run the tool.
        int status = 0;
        pid_t waited;
        do
            waited = waitpid(pid, &status, 0);
        while (waited < 0 && errno == EINTR);
        if (waited == pid && WIFEXITED(status) && (WEXITSTATUS(status) == 126 || WEXITSTATUS(status) == 127))
            return WEXITSTATUS(status);
        return 0;
    }
    reapLater(pid);
    return 0;
}

void vnxAuthorize::openSystemPreferencesSecurityPrivacy()
{
    logPane("x-apple.systempreferences:com.apple.preference.security?Privacy");
}

void vnxAuthorize::openSystemPreferencesSecurityPrivacyAccessibility()
{
    logPane("x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility");
}

void vnxAuthorize::openSystemPreferencesSecurityPrivacyScreenRecording()
{
    logPane("x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture");
}

void vnxAuthorize::openSystemPreferencesSecurityPrivacyFilesAndFolders()
{
    logPane("x-apple.systempreferences:com.apple.preference.security?Privacy_FilesAndFolders");
}

void vnxAuthorize::openSystemPreferencesSecurityPrivacyAppManagement()
{
    logPane("x-apple.systempreferences:com.apple.preference.security?Privacy_AppBundles");
}
