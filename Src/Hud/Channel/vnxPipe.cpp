#include "Hud/Channel/vnxPipe.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace
{
constexpr int offUsed = 0;
constexpr int offOverflow = 4;
constexpr int offFlags = 8;
constexpr int offSize = 12;
constexpr int offVersion = 16;
constexpr int32_t flagAttached = 1;
constexpr size_t maxSuffixLength = 64;
// A pipe that cannot be waited on is looked at again after this long, so that a loop
// around Wait neither spins nor misses its owner's stop request for long.
constexpr useconds_t softWaitMicroseconds = 100000;

std::string mapName(const std::string& prefix)
{
    return prefix + "_map";
}
std::string eventName(const std::string& prefix)
{
    return prefix + "_event";
}
std::string mutexName(const std::string& prefix)
{
    return prefix + "_mutex";
}

void drain(sem_t* semaphore)
{
    while (sem_trywait(semaphore) == 0)
    {
    }
}

// Where the system keeps the objects: shared memory as the name in the shared-memory
// folder, a named semaphore as "sem." and the name there.
constexpr const char* shmFolder = "/dev/shm";
constexpr mode_t privateMode = 0600;

std::string memoryPath(const std::string& name)
{
    return shmFolder + name;
}
std::string semaphorePath(const std::string& name)
{
    return std::string(shmFolder) + "/sem." + name.substr(1);
}

// Why an object cannot carry this user's channel, or empty when it can: it must be a plain
// file of this user that nobody else may open. Anyone may create the names first, so an
// object of another account, or one that others can open, may hold records they wrote or
// read what we write.
std::string distrust(const std::string& path, const struct stat& info)
{
    char reason[512];
    if (info.st_uid != geteuid())
        std::snprintf(reason, sizeof reason, "%s belongs to another account (user id %lu)", path.c_str(),
                      static_cast<unsigned long>(info.st_uid));
    else if (!S_ISREG(info.st_mode))
        std::snprintf(reason, sizeof reason, "%s is not a plain file", path.c_str());
    else if ((info.st_mode & 07777) != privateMode)
        std::snprintf(reason, sizeof reason, "%s has mode %04o instead of 0600", path.c_str(),
                      static_cast<unsigned>(info.st_mode & 07777));
    else
        return std::string();
    return reason;
}
}

vnxPipe::vnxPipe() = default;

vnxPipe::~vnxPipe()
{
    Close();
}

std::string vnxPipe::channelSuffix()
{
    return reduceChannelSuffix(std::getenv(channelVariable));
}

std::string vnxPipe::reduceChannelSuffix(const char* value)
{
    std::string suffix;
    for (const char* c = value; c && *c && suffix.size() < maxSuffixLength; ++c)
    {
        // The suffix becomes part of object names: nothing in it may act as a separator.
        const bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') ||
                           *c == '-' || *c == '_';
        if (plain)
            suffix += *c;
    }
    return suffix;
}

std::string vnxPipe::objectName(const char* name)
{
    std::string prefix = "/";
    prefix += name ? name : "";
    prefix += "." + std::to_string(static_cast<unsigned long>(getuid()));
    const std::string suffix = channelSuffix();
    if (!suffix.empty())
        prefix += "." + suffix;
    return prefix;
}

int32_t* vnxPipe::field(int offset) const
{
    return reinterpret_cast<int32_t*>(m_block + offset);
}

int32_t vnxPipe::blockSize() const
{
    // Our own mapping's length, not the header's word: the peer can write the header.
    return static_cast<int32_t>(m_mappedSize);
}

int32_t vnxPipe::usedBytes() const
{
    const int32_t used = *field(offUsed);
    if (used < 0)
        return 0;
    return used > blockSize() - headerSize ? blockSize() - headerSize : used;
}

bool vnxPipe::fail(const char* format, int error, const std::string& reason)
{
    std::printf(format, error);
    std::fflush(stdout);
    Close();
    m_error = reason.empty() ? std::string(std::strerror(error)) : reason;
    return false;
}

bool vnxPipe::failOn(const char* format, const std::string& path)
{
    const int error = errno;
    return fail(format, error, path + ": " + std::strerror(error));
}

bool vnxPipe::removeStale(const std::string& path, int (*unlinkName)(const char*), const std::string& name,
                          const char* format)
{
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
        return errno == ENOENT || failOn(format, path);
    // Only a crashed run of our own is cleared away; what another account made stays, and
    // the channel is not made under its name.
    if (info.st_uid != geteuid())
        return fail(format, EPERM, distrust(path, info));
    if (unlinkName(name.c_str()) != 0 && errno != ENOENT)
        return failOn(format, path);
    return true;
}

sem_t* vnxPipe::createSemaphore(const std::string& name, const char* format)
{
    const std::string path = semaphorePath(name);
    if (!removeStale(path, &sem_unlink, name, format))
        return SEM_FAILED;
    sem_t* semaphore = sem_open(name.c_str(), O_CREAT | O_EXCL, privateMode, 0);
    if (semaphore == SEM_FAILED)
    {
        failOn(format, path);
        return SEM_FAILED;
    }
    // The creation mode passes through the umask. The exclusive creation made the file
    // ours, and nobody else can replace it in the sticky folder: its name reaches only it.
    chmod(path.c_str(), privateMode);
    return checkSemaphore(semaphore, path, nullptr, format);
}

sem_t* vnxPipe::openSemaphore(const std::string& name, const char* format)
{
    const std::string path = semaphorePath(name);
    struct stat before {};
    if (lstat(path.c_str(), &before) != 0)
    {
        failOn(format, path);
        return SEM_FAILED;
    }
    const std::string reason = distrust(path, before);
    if (!reason.empty())
    {
        fail(format, EPERM, reason);
        return SEM_FAILED;
    }
    sem_t* semaphore = sem_open(name.c_str(), 0);
    if (semaphore == SEM_FAILED)
    {
        failOn(format, path);
        return SEM_FAILED;
    }
    return checkSemaphore(semaphore, path, &before, format);
}

sem_t* vnxPipe::checkSemaphore(sem_t* semaphore, const std::string& path, const struct stat* before,
                               const char* format)
{
    // A private file of ours could only have been replaced by ourselves (or the
    // administrator) since it was looked at; it must still be the same file.
    struct stat after {};
    std::string reason;
    if (lstat(path.c_str(), &after) != 0)
        reason = path + ": " + std::strerror(errno);
    else
        reason = distrust(path, after);
    if (reason.empty() && before && (after.st_ino != before->st_ino || after.st_dev != before->st_dev))
        reason = path + " was replaced while it was opened";
    if (reason.empty())
        return semaphore;
    sem_close(semaphore);
    fail(format, EPERM, reason);
    return SEM_FAILED;
}

bool vnxPipe::Create(const char* name, int size)
{
    Close();
    m_error.clear();
    m_owner = true;
    m_name = objectName(name);
    if (size <= headerSize)
        return fail("shm_open: failed %d\n", EINVAL);

    const std::string map = mapName(m_name);
    if (!removeStale(memoryPath(map), &shm_unlink, map, "shm_open: failed %d\n"))
        return false;
    m_fd = shm_open(map.c_str(), O_CREAT | O_EXCL | O_RDWR, privateMode);
    if (m_fd < 0)
        return failOn("shm_open: failed %d\n", memoryPath(map));
    // The umask may have taken bits of the creation mode; the object is ours already.
    if (fchmod(m_fd, privateMode) != 0 || ftruncate(m_fd, size) != 0)
        return fail("shm_open: failed %d\n", errno);
    void* block = mmap(nullptr, static_cast<size_t>(size), PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
    if (block == MAP_FAILED)
        return fail("mmap: failed %d\n", errno);
    m_block = static_cast<uint8_t*>(block);
    m_mappedSize = static_cast<size_t>(size);

    m_event = createSemaphore(eventName(m_name), "sem_open: event failed %d\n");
    if (m_event == SEM_FAILED)
        return false;
    m_mutex = createSemaphore(mutexName(m_name), "sem_open: mutex failed %d\n");
    if (m_mutex == SEM_FAILED)
        return false;

    std::memset(m_block, 0, headerSize);
    *field(offSize) = size;
    unlock();
    return true;
}

bool vnxPipe::Open(const char* name, int clientVersion)
{
    Close();
    m_error.clear();
    m_owner = false;
    m_name = objectName(name);

    m_mutex = openSemaphore(mutexName(m_name), "sem_open: mutex failed %d\n");
    if (m_mutex == SEM_FAILED)
        return false;
    m_event = openSemaphore(eventName(m_name), "sem_open: event failed %d\n");
    if (m_event == SEM_FAILED)
        return false;
    const std::string map = mapName(m_name);
    m_fd = shm_open(map.c_str(), O_RDWR, 0);
    if (m_fd < 0)
        return failOn("shm_open: failed %d\n", memoryPath(map));
    struct stat info {};
    if (fstat(m_fd, &info) != 0)
        return fail("shm_open: failed %d\n", errno);
    const std::string reason = distrust(memoryPath(map), info);
    if (!reason.empty())
        return fail("shm_open: failed %d\n", EPERM, reason);

    // The size in the header is the creator's word; it must agree with the object, or
    // the mapping would reach past it.
    if (info.st_size <= headerSize)
        return fail("mmap: failed %d\n", EINVAL);
    void* header = mmap(nullptr, headerSize, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
    if (header == MAP_FAILED)
        return fail("mmap: failed %d\n", errno);
    int32_t size = 0;
    std::memcpy(&size, static_cast<uint8_t*>(header) + offSize, sizeof size);
    munmap(header, headerSize);
    if (size <= headerSize || size > info.st_size)
        return fail("mmap: failed %d\n", EINVAL);
    void* block = mmap(nullptr, static_cast<size_t>(size), PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
    if (block == MAP_FAILED)
        return fail("mmap: failed %d\n", errno);
    m_block = static_cast<uint8_t*>(block);
    m_mappedSize = static_cast<size_t>(size);

    if (!lock())
        return fail("sem_open: mutex failed %d\n", ETIMEDOUT);
    *reinterpret_cast<uint32_t*>(field(offVersion)) = static_cast<uint32_t>(clientVersion);
    *field(offFlags) |= flagAttached;
    unlock();
    return true;
}

void vnxPipe::Close()
{
    m_status.clear();
    if (m_block)
    {
        munmap(m_block, m_mappedSize);
        m_block = nullptr;
        m_mappedSize = 0;
    }
    if (m_fd >= 0)
    {
        close(m_fd);
        m_fd = -1;
        if (m_owner)
            shm_unlink(mapName(m_name).c_str());
    }
    if (m_mutex != SEM_FAILED)
    {
        sem_close(m_mutex);
        m_mutex = SEM_FAILED;
        if (m_owner)
            sem_unlink(mutexName(m_name).c_str());
    }
    if (m_event != SEM_FAILED)
    {
        sem_close(m_event);
        m_event = SEM_FAILED;
        if (m_owner)
            sem_unlink(eventName(m_name).c_str());
    }
    m_lockStalled = false;
}

bool vnxPipe::lock()
{
    if (m_mutex == SEM_FAILED)
        return false;
    if (m_lockStalled)
    {
        // The holder timed out once already: do not wait the full limit on every call.
        if (sem_trywait(m_mutex) != 0)
            return false;
        m_lockStalled = false;
    }
    else if (sem_trywait(m_mutex) != 0)
    {
        timespec deadline {};
        clock_gettime(CLOCK_MONOTONIC, &deadline);
        deadline.tv_sec += m_lockTimeoutMs / 1000;
        deadline.tv_nsec += static_cast<long>(m_lockTimeoutMs % 1000) * 1000000L;
        if (deadline.tv_nsec >= 1000000000L)
        {
            deadline.tv_sec += 1;
            deadline.tv_nsec -= 1000000000L;
        }
        while (sem_clockwait(m_mutex, CLOCK_MONOTONIC, &deadline) != 0)
        {
            if (errno == EINTR)
                continue;
            if (errno == ETIMEDOUT)
                m_lockStalled = true;
            return false;
        }
    }
    drain(m_mutex);
    return true;
}

void vnxPipe::unlock()
{
    if (m_mutex == SEM_FAILED)
        return;
    drain(m_mutex);
    sem_post(m_mutex);
}

void vnxPipe::postEvent()
{
    if (m_event == SEM_FAILED)
        return;
    drain(m_event);
    sem_post(m_event);
}

unsigned vnxPipe::Version()
{
    m_status.clear();
    if (!m_block)
        return 0;
    if (!lock())
    {
        m_status = "CLOSED";
        return 0;
    }
    if (*field(offFlags) & flagAttached)
    {
        const unsigned version = *reinterpret_cast<uint32_t*>(field(offVersion));
        unlock();
        return version;
    }
    unlock();
    m_status = "CLOSED";
    return 0;
}

uint8_t* vnxPipe::FastReadBegin(uint8_t** start)
{
    m_status.clear();
    if (!m_block || !lock())
        return nullptr;
    if (!(*field(offFlags) & flagAttached))
    {
        unlock();
        m_status = "CLOSED";
        return nullptr;
    }
    *field(offOverflow) = 0;
    uint8_t* data = m_block + headerSize;
    if (start)
        *start = data;
    return data + usedBytes();
}

void vnxPipe::FastReadEnd()
{
    m_status.clear();
    if (!m_block)
        return;
    *field(offUsed) = 0;
    unlock();
}

uint8_t* vnxPipe::FastWriteBegin(int n)
{
    m_status.clear();
    if (!m_block || n < 0 || !lock())
    {
        m_status = "OVERFLOW";
        return nullptr;
    }
    const int32_t used = usedBytes();
    if (static_cast<int64_t>(used) + n + headerSize <= blockSize())
        return m_block + headerSize + used;
    *field(offOverflow) += n;
    unlock();
    postEvent();
    m_status = "OVERFLOW";
    return nullptr;
}

void vnxPipe::FastWriteEnd(int n)
{
    m_status.clear();
    if (!m_block)
        return;
    const int32_t used = usedBytes() + n;
    *field(offUsed) = used;
    unlock();
    if (used >= (blockSize() >> 1))
        postEvent();
}

void vnxPipe::Wait()
{
    if (m_event == SEM_FAILED)
    {
        usleep(softWaitMicroseconds);
        return;
    }
    while (sem_wait(m_event) != 0 && errno == EINTR)
    {
    }
    drain(m_event);
}

void vnxPipe::WakeUp()
{
    postEvent();
}
