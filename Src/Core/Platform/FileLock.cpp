#include "Core/Platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace
{
// A writer renames a file over the path at most once per lock it holds; a path that keeps
// changing under us after this many tries is locked as it stands.
constexpr int maxAttempts = 64;

bool sameFile(int fd, const std::string& path)
{
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}
}

vnxFileLock::vnxFileLock(const wxString& path, bool create)
{
    const std::string native(path.fn_str());
    if (native.empty())
        return;
    for (int attempt = 0; attempt < maxAttempts; ++attempt)
    {
        const int flags = O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0);
        int fd = ::open(native.c_str(), flags, 0600);
        if (fd < 0)
            fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC); // a read-only file still locks
        if (fd < 0)
            return;
        int result;
        while ((result = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR)
        {
        }
        if (result != 0)
        {
            ::close(fd);
            return;
        }
        if (sameFile(fd, native) || attempt + 1 == maxAttempts)
        {
            m_fd = fd;
            return;
        }
        ::close(fd);
    }
}

vnxFileLock::~vnxFileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing the last descriptor releases the lock
}
