#include "ProgramRun.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
// runuser is part of util-linux and present on every Debian system; sudo is not.
const char* runuserPath()
{
    static const char* const candidates[] = {"/usr/sbin/runuser", "/sbin/runuser"};
    for (const char* path : candidates)
    {
        if (access(path, X_OK) == 0)
            return path;
    }
    return candidates[0];
}

std::vector<std::string> programEnvironment(const std::string* password)
{
    std::vector<std::string> env;
    for (char** item = environ; item && *item; ++item)
    {
        if (strncmp(*item, "PGPASSWORD=", 11) != 0)
            env.emplace_back(*item);
    }
    if (password)
        env.push_back("PGPASSWORD=" + *password);
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& texts)
{
    std::vector<char*> out;
    out.reserve(texts.size() + 1);
    for (std::string& text : texts)
        out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

void closeFd(int& fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

bool writeAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void readAll(int fd, std::string& out)
{
    char buffer[4096];
    for (;;)
    {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        out.append(buffer, static_cast<size_t>(n));
    }
}
}

std::vector<std::string> asPostgres(std::vector<std::string> argv)
{
    std::vector<std::string> out = {runuserPath(), "-u", "postgres", "--"};
    out.insert(out.end(), std::make_move_iterator(argv.begin()), std::make_move_iterator(argv.end()));
    return out;
}

int runProgram(const ProgramRun& run)
{
    if (run.argv.empty())
        return -1;

    int inputPipe[2] = {-1, -1};
    int outputPipe[2] = {-1, -1};
    if (run.input)
    {
        if (pipe2(inputPipe, O_CLOEXEC) != 0)
            return -1;
        // A program run as "postgres" reopens its standard input by name (/dev/stdin) to
        // read a password file; a pipe made here belongs to root and would refuse it.
        if (const passwd* account = getpwnam("postgres"))
        {
            if (fchown(inputPipe[0], account->pw_uid, account->pw_gid) != 0)
            {
                closeFd(inputPipe[0]);
                closeFd(inputPipe[1]);
                return -1;
            }
        }
    }
    if (run.output && pipe2(outputPipe, O_CLOEXEC) != 0)
    {
        closeFd(inputPipe[0]);
        closeFd(inputPipe[1]);
        return -1;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (run.input)
        posix_spawn_file_actions_adddup2(&actions, inputPipe[0], STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (run.output)
        posix_spawn_file_actions_adddup2(&actions, outputPipe[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Nothing else of ours reaches the program, and nothing it leaves running (a server)
    // keeps our caller's descriptors open.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> argvTexts = run.argv;
    std::vector<std::string> envTexts = programEnvironment(run.password);
    std::vector<char*> argv = pointers(argvTexts);
    std::vector<char*> envp = pointers(envTexts);

    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The password's copy in the environment block is not needed any more.
    for (std::string& text : envTexts)
        std::fill(text.begin(), text.end(), '\0');

    closeFd(inputPipe[0]);
    closeFd(outputPipe[1]);
    if (spawned != 0)
    {
        closeFd(inputPipe[1]);
        closeFd(outputPipe[0]);
        return -1;
    }

    if (run.input)
    {
        // A program that does not read its input is no failure of ours (SIGPIPE is
        // ignored by the tool, so a closed pipe only makes the write fail).
        writeAll(inputPipe[1], *run.input);
        closeFd(inputPipe[1]);
    }
    if (run.output)
    {
        readAll(outputPipe[0], *run.output);
        closeFd(outputPipe[0]);
    }

    int status = 0;
    pid_t waited;
    do
        waited = waitpid(pid, &status, 0);
    while (waited < 0 && errno == EINTR);
    if (waited != pid)
        return -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}
