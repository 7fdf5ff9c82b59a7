#pragma once

#include <semaphore.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <string>

// A one-way byte channel between two processes of one machine: a block of POSIX shared
// memory with a small header, guarded by two named semaphores, one used as a lock and
// one as a wake-up event. Writers reserve room, copy bytes in and commit; the reader takes
// every unread byte at once and then empties the pipe. The pipe knows nothing of the
// command format.
//
// Shared block, host byte order:
//   offset 0   i32  used: unread data bytes (writers grow it, the reader resets it)
//   offset 4   i32  overflow: bytes of refused writes since the reader last looked
//   offset 8   u32  flags: bit 0 once a client has attached
//   offset 12  i32  size of the whole block, header included
//   offset 16  u32  client version: the protocol version of the attached client
//   offset 20  ...  data
//
// System objects of a pipe named N: "/" + N + "." + the user's id, then "." and the
// channel suffix when the environment sets one (VN_HUD_CHANNEL, read by both programs,
// so that parallel test runs get channels of their own), then "_map", "_event" or
// "_mutex". The user's id keeps two users of one machine apart.
//
// The names can be foreseen, and any account may create objects under them first: both
// ends trust an object only when it is a plain file of this user with mode 0600 (the
// shared memory looked at through its descriptor, a semaphore through its file
// /dev/shm/sem.<name>, before and after it is opened). The creator removes left-over
// objects of its own, refuses those of another account, and creates each object
// exclusively; the client refuses to open what it cannot trust. error() then says which
// object was refused and why.
//
// Both semaphores count, but are used as two-state objects: the lock is taken by a wait
// and then drained of extra posts, and released by draining and posting once; the event
// is set by draining and posting once and consumed by a wait and a drain. Lock waits are
// bounded (lockTimeoutMs): a peer that died holding the lock makes every operation fail
// as "no room" or "nothing to read" instead of hanging, and after one such time-out the
// pipe only tries the lock until it gets it again.
//
// A pipe whose Create or Open failed, or that is closed, fails softly: no room, nothing
// to read, version 0, and Wait sleeps a short while instead of blocking.
//
// Any number of threads of both processes may use one pipe; the lock orders them. The
// object itself is not to be opened or closed while another thread uses it.
class vnxPipe
{
public:
    static constexpr int headerSize = 20;
    static constexpr int defaultLockTimeoutMs = 2000;
    static constexpr const char* channelVariable = "VN_HUD_CHANNEL";

    vnxPipe();
    ~vnxPipe();
    vnxPipe(const vnxPipe&) = delete;
    vnxPipe& operator=(const vnxPipe&) = delete;

    // Creator side: replaces the objects of the name that a crashed run of this user left,
    // creates them anew, private to this user, with an empty header of the size and owns
    // them. False (and a line on standard output) when a step fails, an object of the name
    // belonging to another account included; what was opened is closed again.
    bool Create(const char* name, int size);
    // Client side: attaches to a pipe this user's main program created, writes the client
    // version and marks the pipe attached. False, touching nothing of it, when an object is
    // missing or not private to this user.
    bool Open(const char* name, int clientVersion);
    // Unmaps and closes; the owner also removes the names. Safe on a closed pipe.
    void Close();

    // The client's version once one attached; 0 and the status "CLOSED" before that.
    unsigned Version();

    // Takes the lock and returns the end of the unread bytes, their start in `start`;
    // the lock stays held until FastReadEnd. Null (and "CLOSED") before a client attached.
    uint8_t* FastReadBegin(uint8_t** start);
    // Marks every unread byte consumed and releases the lock.
    void FastReadEnd();

    // Reserves `n` bytes and returns where to write them, the lock held until
    // FastWriteEnd. Null when there is no room: the refused bytes are counted as overflow,
    // the reader is woken and the status is "OVERFLOW".
    uint8_t* FastWriteBegin(int n);
    // Commits `n` written bytes, releases the lock and wakes the reader once the pipe is
    // half full.
    void FastWriteEnd(int n);

    // Waits for the event without time limit.
    void Wait();
    // Sets the event.
    void WakeUp();

    // "", "CLOSED" or "OVERFLOW": what the last operation reported.
    const std::string& status() const { return m_status; }
    // Why the last Create or Open failed, for the user (the object and the reason); empty
    // after one that succeeded.
    const std::string& error() const { return m_error; }
    bool isOpen() const { return m_block != nullptr; }
    bool isOwner() const { return m_owner; }

    // Lock waits give up after this many milliseconds (tests shorten it).
    void setLockTimeout(int milliseconds) { m_lockTimeoutMs = milliseconds; }

    // The object name prefix of a pipe on this platform (without "_map" and the other
    // suffixes), from the user's id and the channel suffix of the environment.
    static std::string objectName(const char* name);
    // The channel suffix of the environment, reduced to letters, digits, "-" and "_"
    // (at most 64 characters); empty when unset.
    static std::string channelSuffix();
    // The same reduction of a value read elsewhere (another process's environment).
    static std::string reduceChannelSuffix(const char* value);

private:
    bool lock();
    void unlock();
    void postEvent();
    int32_t* field(int offset) const;
    int32_t usedBytes() const;
    int32_t blockSize() const;
    // Prints the step's line, closes what is open and keeps the reason (by default the
    // system's text of the error number).
    bool fail(const char* format, int error, const std::string& reason = std::string());
    // The same for the error number of a step on the object at `path`.
    bool failOn(const char* format, const std::string& path);
    bool removeStale(const std::string& path, int (*unlinkName)(const char*), const std::string& name,
                     const char* format);
    sem_t* createSemaphore(const std::string& name, const char* format);
    sem_t* openSemaphore(const std::string& name, const char* format);
    sem_t* checkSemaphore(sem_t* semaphore, const std::string& path, const struct stat* before, const char* format);

    bool m_owner = false;
    sem_t* m_event = SEM_FAILED;
    sem_t* m_mutex = SEM_FAILED;
    int m_fd = -1;
    uint8_t* m_block = nullptr;
    size_t m_mappedSize = 0;
    std::string m_name; // the object name prefix
    std::string m_status;
    std::string m_error;
    int m_lockTimeoutMs = defaultLockTimeoutMs;
    std::atomic<bool> m_lockStalled{false};
};
