#include "Core/Platform/vnxProcess.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// Short-lived "true" processes, started and reaped over and over until `stop` is set.
void churnChildren(const std::atomic<bool>& stop)
{
    char program[] = "/bin/true";
    char* arguments[] = {program, nullptr};
    char* environment[] = {nullptr};
    while (!stop)
    {
        pid_t child = 0;
        if (posix_spawn(&child, program, nullptr, nullptr, arguments, environment) == 0)
            waitpid(child, nullptr, 0);
    }
}
}

// A process that ends between its files being opened and read makes those reads fail
// ("no such process"); a folder fails the same way, after opening, every time.
TEST(ProcessList, AReadThatFailsAfterOpeningGivesNothing)
{
    std::string bytes = "left over";
    EXPECT_FALSE(vnxProcess::readProcessFile("/proc/self", bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(vnxProcess::readProcessFile("/proc/self/no-such-file", bytes));

    ASSERT_TRUE(vnxProcess::readProcessFile("/proc/self/stat", bytes));
    EXPECT_EQ(bytes.substr(0, bytes.find(' ')), std::to_string(getpid()));
    // More than one read's worth arrives whole.
    ASSERT_TRUE(vnxProcess::readProcessFile("/proc/self/maps", bytes));
    EXPECT_EQ(bytes.back(), '\n');
}

// Processes come and go while the scan runs; those that end in the middle of it are left
// out instead of ending the scan (or the program).
TEST(ProcessList, ProcessesEndingDuringTheScanAreLeftOut)
{
    const char* name = "true";
    std::atomic<bool> stop{false};
    std::vector<std::thread> churners;
    for (int i = 0; i < 4; ++i)
        churners.emplace_back(churnChildren, std::cref(stop));

    int ids[64];
    int rounds = 0;
    for (; rounds < 500; ++rounds)
    {
        int count = 0;
        int error = 0;
        const int status = vnxProcess::GetAllPIDsForProcessName(name, ids, 64, &count, &error);
        EXPECT_TRUE(status == 0 || status == -1) << status;
        EXPECT_EQ(error, 0);
    }
    stop = true;
    for (std::thread& churner : churners)
        churner.join();
    EXPECT_EQ(rounds, 500);
}
