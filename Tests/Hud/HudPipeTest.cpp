// The shared-memory pipe between two real processes: this test and the peer program it
// starts. The test looks at the shared header and the event semaphore through the system
// objects themselves, as a third party would.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <semaphore.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "HudPeerProcess.h"
#include "Hud/Channel/vnxPipe.h"

namespace
{
constexpr const char* kPipe = "vn4_test_pipe";
constexpr int kSize = 16384;

class HudPipeTest : public ::testing::Test
{
protected:
    // The header word at `offset`, read from the shared object by its name.
    int32_t header(int offset)
    {
        const std::string name = vnxPipe::objectName(kPipe) + "_map";
        const int fd = shm_open(name.c_str(), O_RDONLY, 0);
        if (fd < 0)
            return -12345;
        void* block = mmap(nullptr, vnxPipe::headerSize, PROT_READ, MAP_SHARED, fd, 0);
        close(fd);
        int32_t value = 0;
        std::memcpy(&value, static_cast<uint8_t*>(block) + offset, 4);
        munmap(block, vnxPipe::headerSize);
        return value;
    }

    void setHeader(int offset, int32_t value)
    {
        const std::string name = vnxPipe::objectName(kPipe) + "_map";
        const int fd = shm_open(name.c_str(), O_RDWR, 0);
        ASSERT_GE(fd, 0);
        void* block = mmap(nullptr, vnxPipe::headerSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        std::memcpy(static_cast<uint8_t*>(block) + offset, &value, 4);
        munmap(block, vnxPipe::headerSize);
    }

    // Whether the wake-up event is set, without consuming it.
    bool eventSet()
    {
        sem_t* event = sem_open((vnxPipe::objectName(kPipe) + "_event").c_str(), 0);
        if (event == SEM_FAILED)
            return false;
        int value = 0;
        sem_getvalue(event, &value);
        sem_close(event);
        return value > 0;
    }

    std::string fill(int n, int byte = 1) { return "write 0 " + std::to_string(n) + " " + std::to_string(byte); }

    ScopedHudChannel channel;
    vnxPipe pipe;
    HudPeerProcess peer;
};
} // namespace

TEST_F(HudPipeTest, ExactFillThenOneByteMoreIsRefusedAndCounted)
{
    ASSERT_TRUE(pipe.Create(kPipe, kSize));
    ASSERT_EQ("ok 1", peer.call("open 0 vn4_test_pipe 8"));

    const int room = kSize - vnxPipe::headerSize;
    EXPECT_EQ("ok 1 ", peer.call(fill(room - 100)));
    EXPECT_EQ("ok 1 ", peer.call(fill(100)));
    EXPECT_EQ(room, header(0));

    EXPECT_EQ("ok 0 OVERFLOW", peer.call(fill(1)));
    EXPECT_EQ(room, header(0)) << "a refused write leaves used alone";
    EXPECT_EQ(1, header(4));
    EXPECT_TRUE(eventSet()) << "a refused write wakes the reader";

    uint8_t* start = nullptr;
    uint8_t* end = pipe.FastReadBegin(&start);
    ASSERT_NE(nullptr, end);
    EXPECT_EQ(room, end - start);
    EXPECT_EQ(0, header(4)) << "the reader resets the overflow count";
    pipe.FastReadEnd();
    EXPECT_EQ(0, header(0));
    EXPECT_EQ("ok 1 ", peer.call(fill(1)));
}

TEST_F(HudPipeTest, HalfFullWakesTheReader)
{
    ASSERT_TRUE(pipe.Create(kPipe, kSize));
    ASSERT_EQ("ok 1", peer.call("open 0 vn4_test_pipe 8"));
    EXPECT_EQ("ok 1 ", peer.call(fill(8191)));
    EXPECT_FALSE(eventSet()) << "8,191 of 16,384 bytes";
    EXPECT_EQ("ok 1 ", peer.call(fill(1)));
    EXPECT_TRUE(eventSet()) << "8,192 of 16,384 bytes";
}

TEST_F(HudPipeTest, ThreeWakeUpsGiveOneWait)
{
    ASSERT_TRUE(pipe.Create(kPipe, kSize));
    ASSERT_EQ("ok 1", peer.call("open 0 vn4_test_pipe 8"));
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ("ok", peer.call("wakeup 0"));

    pipe.Wait(); // returns at once

    std::atomic<bool> returned{false};
    std::thread waiter([&] {
        pipe.Wait();
        returned = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(returned) << "the second wait blocks";
    ASSERT_EQ("ok", peer.call("wakeup 0"));
    waiter.join();
    EXPECT_TRUE(returned);
}

TEST_F(HudPipeTest, ClosedUntilAClientAttachesAndEarlierWritesArriveAfter)
{
    ASSERT_TRUE(pipe.Create(kPipe, kSize));
    EXPECT_EQ(0u, pipe.Version());
    EXPECT_EQ("CLOSED", pipe.status());
    uint8_t* start = nullptr;
    EXPECT_EQ(nullptr, pipe.FastReadBegin(&start));
    EXPECT_EQ("CLOSED", pipe.status());

    // The creator writes before anyone attached: the bytes wait in the pipe.
    uint8_t* at = pipe.FastWriteBegin(3);
    ASSERT_NE(nullptr, at);
    std::memcpy(at, "\x01\x02\x03", 3);
    pipe.FastWriteEnd(3);

    ASSERT_EQ("ok 1", peer.call("open 0 vn4_test_pipe 7"));
    EXPECT_EQ(7u, pipe.Version());
    EXPECT_EQ("", pipe.status());
    EXPECT_EQ("ok 3 6", peer.call("read 0"));
    EXPECT_EQ("ok 0 0", peer.call("read 0"));
}

TEST_F(HudPipeTest, CreateReplacesObjectsLeftByAKilledRun)
{
    ASSERT_EQ("ok 1", peer.call("create 0 vn4_test_pipe 4096"));
    ASSERT_EQ("ok 1 ", peer.call(fill(100)));
    ASSERT_EQ("ok 1 ", peer.call("hold 0 10 0")) << "the killed run dies holding the lock";
    peer.kill();
    EXPECT_EQ(4096, header(12)) << "the objects outlive their creator";

    ASSERT_TRUE(pipe.Create(kPipe, kSize));
    EXPECT_EQ(kSize, header(12));
    EXPECT_EQ(0, header(0));
    EXPECT_EQ(0, header(8)) << "no client attached to the new block";
    uint8_t* at = pipe.FastWriteBegin(10);
    ASSERT_NE(nullptr, at) << "the new lock is free";
    pipe.FastWriteEnd(10);
}

// The header is written by both processes: its words are checked before they are used,
// so a damaged header cannot make either side reach past the shared block.
TEST_F(HudPipeTest, DamagedHeaderWordsStayInsideTheBlock)
{
    ASSERT_TRUE(pipe.Create(kPipe, kSize));
    ASSERT_EQ("ok 1", peer.call("open 0 vn4_test_pipe 8"));

    setHeader(0, 0x7FFFFFF0);
    uint8_t* start = nullptr;
    uint8_t* end = pipe.FastReadBegin(&start);
    ASSERT_NE(nullptr, end);
    EXPECT_EQ(kSize - vnxPipe::headerSize, end - start) << "a used count beyond the block reads the block";
    pipe.FastReadEnd();
    setHeader(0, -5);
    end = pipe.FastReadBegin(&start);
    EXPECT_EQ(start, end) << "a negative used count reads nothing";
    pipe.FastReadEnd();

    // A size beyond the object: the client refuses to map it.
    setHeader(12, kSize * 4);
    EXPECT_EQ("mmap: failed 22", peer.call("open 1 vn4_test_pipe 8"));
    EXPECT_EQ("ok 0", peer.nextLine());
}

// A peer that died holding the lock costs one bounded wait, then counts as no room.
TEST_F(HudPipeTest, DeadLockHolderMeansNoRoomAfterTheTimeLimit)
{
    ASSERT_TRUE(pipe.Create(kPipe, kSize));
    pipe.setLockTimeout(200);
    ASSERT_EQ("ok 1", peer.call("open 0 vn4_test_pipe 8"));
    ASSERT_EQ("ok 1 ", peer.call("hold 0 10 0"));
    peer.kill();

    const auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(nullptr, pipe.FastWriteBegin(10));
    EXPECT_EQ("OVERFLOW", pipe.status());
    uint8_t* start = nullptr;
    EXPECT_EQ(nullptr, pipe.FastReadBegin(&start));
    EXPECT_EQ(0u, pipe.Version());
    const auto waited = std::chrono::steady_clock::now() - begin;
    EXPECT_GE(waited, std::chrono::milliseconds(200));
    EXPECT_LT(waited, std::chrono::milliseconds(2000)) << "only the first operation waits the limit";
}

// A pipe whose creation failed has no block and no semaphores: every operation answers
// as an empty, closed pipe instead of touching them.
TEST_F(HudPipeTest, OperationsAfterAFailedCreateFailSoftly)
{
    ASSERT_FALSE(pipe.Create(std::string(300, 'n').c_str(), kSize));
    EXPECT_FALSE(pipe.isOpen());
    EXPECT_EQ(nullptr, pipe.FastWriteBegin(10));
    pipe.FastWriteEnd(10);
    uint8_t* start = nullptr;
    EXPECT_EQ(nullptr, pipe.FastReadBegin(&start));
    pipe.FastReadEnd();
    EXPECT_EQ(0u, pipe.Version());
    pipe.WakeUp();
    const auto begin = std::chrono::steady_clock::now();
    pipe.Wait();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(1));

    // Nothing to attach to: the failed step is printed on standard output.
    EXPECT_EQ("sem_open: mutex failed 2", peer.call("open 0 vn4_missing_pipe 8"));
    EXPECT_EQ("ok 0", peer.nextLine());
}

// Object names carry the user's id and the channel suffix of the environment, reduced to
// characters that cannot act as separators.
TEST_F(HudPipeTest, ObjectNamesCarryUserAndChannel)
{
    const std::string uid = std::to_string(getuid());
    EXPECT_EQ("/vn4_hud_server_ipc." + uid + "." + channel.suffix(), vnxPipe::objectName("vn4_hud_server_ipc"));
    EXPECT_EQ("ab-c_d", vnxPipe::reduceChannelSuffix("a/b/../-c_d "));
    EXPECT_EQ(std::string(64, 'z'), vnxPipe::reduceChannelSuffix(std::string(100, 'z').c_str()));
    unsetenv(vnxPipe::channelVariable);
    EXPECT_EQ("/vn4_hud_server_ipc." + uid, vnxPipe::objectName("vn4_hud_server_ipc"));
}

namespace
{
uid_t ownerOf(const std::string& file)
{
    struct stat info {};
    return lstat(file.c_str(), &info) == 0 ? info.st_uid : static_cast<uid_t>(-1);
}

int modeOf(const std::string& file)
{
    struct stat info {};
    return lstat(file.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

bool exists(const std::string& file)
{
    struct stat info {};
    return lstat(file.c_str(), &info) == 0;
}
} // namespace

// Another account can create the channel's objects before the main program does, under
// the names it can work out: the creator must neither remove them nor build on them, and
// the client must not attach to a block it does not own.
TEST_F(HudPipeTest, ObjectsOfAnotherAccountAreNeitherReplacedNorOpened)
{
    const OtherAccount other;
    if (!other.ok())
        GTEST_SKIP() << other.whyNot();
    const std::string prefix = vnxPipe::objectName(kPipe);
    const PipeRemoval removal{prefix};
    const std::vector<std::string> files = pipeFiles(prefix);
    const struct
    {
        const char* what;
        unsigned planted;
        size_t refused; // the file Create names
    } rows[] = {
        {"the shared memory", PIPE_MAP, 0},
        {"the event", PIPE_EVENT, 1},
        {"the lock", PIPE_MUTEX, 2},
        {"all three", PIPE_ALL, 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(other.run([&] { return plantPipe(prefix, row.planted, 0666); }));
        EXPECT_FALSE(pipe.Create(kPipe, kSize));
        EXPECT_FALSE(pipe.isOpen());
        EXPECT_EQ(files[row.refused] + " belongs to another account (user id " + std::to_string(other.uid()) + ")",
                  pipe.error());
        for (size_t i = 0; i < files.size(); ++i)
        {
            if (row.planted & (1u << i))
                EXPECT_EQ(other.uid(), ownerOf(files[i])) << files[i] << ": theirs stays theirs";
            else
                EXPECT_FALSE(exists(files[i])) << files[i] << ": what Create made is gone again";
        }
        removePipe(prefix);
    }

    // A block planted whole, with a record in it, for the client to read.
    ASSERT_TRUE(other.run([&] { return plantPipe(prefix, PIPE_ALL, 0666, kSize, {1, 2, 3}); }));
    EXPECT_EQ("sem_open: mutex failed 1", peer.call("open 0 vn4_test_pipe 8"));
    EXPECT_EQ("ok 0", peer.nextLine());
    EXPECT_EQ(0, header(8)) << "not attached";
    EXPECT_EQ(0, header(16)) << "no version written";
    EXPECT_EQ("ok -1 ", peer.call("read 0")) << "nothing read";
    EXPECT_EQ(3, header(0));
}

// Objects of our own that other accounts could open (a loose mode, left by an older
// version or made under a umask that let bits through) are not trusted by the client and
// replaced by the creator; what the creator makes is 0600 whatever the umask.
TEST_F(HudPipeTest, OwnObjectsThatOthersCouldOpenAreRefusedAndReplaced)
{
    const std::string prefix = vnxPipe::objectName(kPipe);
    const PipeRemoval removal{prefix};
    const std::vector<std::string> files = pipeFiles(prefix);
    {
        SCOPED_TRACE("a restrictive umask");
        const mode_t previous = umask(0277);
        const bool created = pipe.Create(kPipe, kSize);
        umask(previous);
        ASSERT_TRUE(created) << pipe.error();
        for (const std::string& file : files)
        {
            EXPECT_EQ(0600, modeOf(file)) << file;
            EXPECT_EQ(geteuid(), ownerOf(file)) << file;
        }
        pipe.Close();
        for (const std::string& file : files)
            EXPECT_FALSE(exists(file)) << file;
    }
    const struct
    {
        const char* what;
        int mode;
        size_t loose;
        const char* printed;
    } rows[] = {
        {"shared memory readable by all", 0644, 0, "shm_open: failed 1"},
        {"an event others may post", 0666, 1, "sem_open: event failed 1"},
        {"a lock of the group", 0660, 2, "sem_open: mutex failed 1"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        const unsigned loose = 1u << row.loose;
        ASSERT_TRUE(plantPipe(prefix, PIPE_ALL & ~loose, 0600, kSize));
        ASSERT_TRUE(plantPipe(prefix, loose, row.mode, kSize));
        EXPECT_EQ(row.printed, peer.call("open 0 vn4_test_pipe 8"));
        EXPECT_EQ("ok 0", peer.nextLine());
        EXPECT_EQ(0, header(8)) << "not attached";

        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", row.mode);
        vnxPipe client;
        EXPECT_FALSE(client.Open(kPipe, 8));
        EXPECT_EQ(files[row.loose] + " has mode " + mode + " instead of 0600", client.error());

        ASSERT_TRUE(pipe.Create(kPipe, kSize)) << pipe.error();
        EXPECT_EQ(0600, modeOf(files[row.loose])) << "made anew";
        EXPECT_EQ("ok 1", peer.call("open 0 vn4_test_pipe 8"));
        pipe.Close();
    }
}
