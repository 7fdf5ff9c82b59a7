/*
 * Finds running processes of the current user by name and reads a process's environment, both
 * through the text files under /proc. The id lookups narrow down in steps: getProcessId builds on
 * getProcessIds, which builds on the scan in GetAllPIDsForProcessName. File contents all come
 * through readProcessFile, which gives the whole file or nothing, so the parsers never see a
 * partly read one.
 */
#include "Core/Platform/vnxProcess.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace
{
// The kernel keeps this many bytes of a process's name.
constexpr size_t kernelNameLength = 15;

// A failed read gives an empty string, which both callers treat as nothing found.
std::string readSmallFile(const std::string& path)
{
    std::string bytes;
    vnxProcess::readProcessFile(path, bytes);
    return bytes;
}

// The process's name and whether it still runs; false when it is gone or not ours.
bool runningProcessName(const std::string& pid, std::string& name)
{
    const std::string folder = "/proc/" + pid;
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0 || info.st_uid != getuid())
        return false;
    // "pid (name) state ...": the name may hold blanks and parentheses, so the state
    // follows the last closing parenthesis.
    const std::string stat = readSmallFile(folder + "/stat");
    // For "12 (a) b) S 1" the parentheses are at 3 and 8, the state is at 10 and the name is "a)
    // b". The bounds check also rejects an empty file.
    const size_t open = stat.find('(');
    const size_t close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open || close + 2 >= stat.size())
        return false;
    // Zombie and dead processes still have an entry but no longer run.
    if (stat[close + 2] == 'Z' || stat[close + 2] == 'X')
        return false;
    name = stat.substr(open + 1, close - open - 1);
    return true;
}

bool isNumber(const char* text)
{
    if (!*text)
        return false;
    for (; *text; ++text)
        if (*text < '0' || *text > '9')
            return false;
    return true;
}
}

bool vnxProcess::readProcessFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char chunk[4096];
    bool complete = false;
    for (;;)
    {
        // Read until the end, because files under /proc generally do not report their size
        // beforehand. A read interrupted by a signal is simply repeated.
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            complete = got == 0;
            break;
        }
        bytes.append(chunk, static_cast<size_t>(got));
    }
    ::close(fd);
    if (!complete)
        bytes.clear();
    return complete;
}

// Returns 0 when at least one process matched, -1 when none did, -2 for a null argument, -3 when
// /proc cannot be opened and -5 when more match than fit; in that last case the first `capacity`
// ids are kept and counted.
int vnxProcess::GetAllPIDsForProcessName(const char* name, int* ids, int capacity, int* count, int* error)
{
    if (!name || !ids || !count || !error)
        return -2;
    *count = 0;
    *error = 0;
    DIR* proc = opendir("/proc");
    if (!proc)
    {
        *error = errno;
        return -3;
    }
    // Cut as the kernel cuts it, or a longer name would never match. Names that share their first
    // 15 bytes therefore count as the same.
    const std::string wanted = std::string(name).substr(0, kernelNameLength);
    const int self = static_cast<int>(getpid());
    int status = -1;
    while (dirent* entry = readdir(proc))
    {
        if (!isNumber(entry->d_name))
            continue;
        const int pid = std::atoi(entry->d_name);
        std::string processName;
        if (pid <= 0 || pid == self || !runningProcessName(entry->d_name, processName) ||
            processName.substr(0, kernelNameLength) != wanted)
            continue;
        if (*count >= capacity)
        {
            status = -5;
            break;
        }
        ids[(*count)++] = pid;
        status = 0;
    }
    closedir(proc);
    return status;
}

int vnxProcess::getProcessIds(const wxString& name, int* ids, int capacity)
{
    std::string narrow;
    for (size_t i = 0; i < name.length() && i < 256; ++i)
        narrow += static_cast<char>(static_cast<unsigned>(name[i].GetValue()) & 0xFF);
    int count = 0;
    int error = 0;
    // The status is dropped: a failure leaves the count at 0, and an overfull array gives the
    // count that fitted.
    GetAllPIDsForProcessName(narrow.c_str(), ids, capacity, &count, &error);
    return count;
}

int vnxProcess::getProcessId(const wxString& name)
{
    // Room for two, so that a second match is noticed: an ambiguous name gives 0, just like an
    // unknown one.
    int ids[2] = {0, 0};
    return getProcessIds(name, ids, 2) == 1 && ids[0] > 0 ? ids[0] : 0;
}

bool vnxProcess::getEnvironmentValue(int pid, const char* variable, std::string& value)
{
    const std::string environment = readSmallFile("/proc/" + std::to_string(pid) + "/environ");
    const std::string prefix = std::string(variable) + "=";
    size_t at = 0;
    while (at < environment.size())
    {
        size_t end = environment.find('\0', at);
        if (end == std::string::npos)
            end = environment.size();
        // Compared only at the start of an entry and with the "=", so "PATH" does not match
        // "MYPATH=". In "A=1\0HOME=/x\0" the entry for HOME starts at 4 and ends at 11, which
        // leaves two characters from 9, "/x". `value` stays untouched when nothing matches.
        if (environment.compare(at, prefix.size(), prefix) == 0)
        {
            value = environment.substr(at + prefix.size(), end - at - prefix.size());
            return true;
        }
        at = end + 1;
    }
    return false;
}
