// VnxEvent with real threads: signals kept for the next wait, one waiter per signal of an
// auto-reset event, all waiters and a lasting signal for a manual-reset one, and timed
// waits measured against the clock.
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include <time.h>

#include "Core/Events.h"

using namespace std::chrono_literals;

namespace
{
using Clock = std::chrono::steady_clock;

long long msSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}
}

TEST(Events, SignalGivenBeforeTheWaitIsKeptAndConsumedOnlyByAutoReset)
{
    struct Case
    {
        bool autoReset;
        bool secondWait;
    };
    for (const Case c : {Case{true, false}, Case{false, true}})
    {
        SCOPED_TRACE(c.autoReset ? "auto-reset" : "manual-reset");
        VnxEvent event(c.autoReset);
        EXPECT_FALSE(event.WaitForEvent(0));
        event.SetEvent();
        EXPECT_TRUE(event.WaitForEvent(0));
        EXPECT_EQ(event.WaitForEvent(0), c.secondWait);
        event.SetEvent();
        event.ResetEvent();
        EXPECT_FALSE(event.WaitForEvent(0));
        event.SetEvent();
        EXPECT_TRUE(event.WaitForEvent());
    }
}

TEST(Events, TimedWaitOnAnUnsignalledEventReturnsFalseAfterItsTimeOut)
{
    // Begin in the second half of a second of the event's clock, so that adding 1.5 s
    // carries the nanoseconds into the seconds: a deadline left with 1.0 s or more of
    // nanoseconds would be refused at once instead of waited for.
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (now.tv_nsec < 600000000L)
        std::this_thread::sleep_for(std::chrono::nanoseconds(600000000L - now.tv_nsec));

    VnxEvent event(true);
    const auto start = Clock::now();
    EXPECT_FALSE(event.WaitForEvent(1500));
    const long long elapsed = msSince(start);
    EXPECT_GE(elapsed, 1500);
    EXPECT_LT(elapsed, 3000);
}

TEST(Events, TimedWaitReturnsTrueAsSoonAsAnotherThreadSignals)
{
    VnxEvent event(true);
    VnxEvent waiting(false);
    const auto start = Clock::now();
    auto waiter = std::async(std::launch::async, [&] {
        waiting.SetEvent();
        return event.WaitForEvent(20000);
    });
    ASSERT_TRUE(waiting.WaitForEvent(5000));
    event.SetEvent();
    ASSERT_EQ(waiter.wait_for(10s), std::future_status::ready);
    EXPECT_TRUE(waiter.get());
    EXPECT_LT(msSince(start), 10000);
    // The waiter consumed the signal.
    EXPECT_FALSE(event.WaitForEvent(0));
}

TEST(Events, AutoResetSignalReleasesExactlyOneOfTwoWaiters)
{
    VnxEvent event(true);
    VnxEvent progress(true);
    std::atomic<int> released{0};
    auto wait = [&] {
        event.WaitForEvent();
        ++released;
        progress.SetEvent();
    };
    std::thread a(wait);
    std::thread b(wait);
    // Give both a moment to block, so that the one signal wakes both and one of them
    // must wait again (the result is the same if one arrives late: it finds no signal).
    std::this_thread::sleep_for(50ms);

    event.SetEvent();
    ASSERT_TRUE(progress.WaitForEvent(5000));
    EXPECT_FALSE(progress.WaitForEvent(200));
    EXPECT_EQ(released.load(), 1);

    event.SetEvent();
    ASSERT_TRUE(progress.WaitForEvent(5000));
    a.join();
    b.join();
    EXPECT_EQ(released.load(), 2);
    EXPECT_FALSE(event.WaitForEvent(0));
}

TEST(Events, ManualResetSignalReleasesBothWaitersAndStaysSignalled)
{
    VnxEvent event(false);
    auto a = std::async(std::launch::async, [&] { return event.WaitForEvent(); });
    auto b = std::async(std::launch::async, [&] { return event.WaitForEvent(20000); });
    std::this_thread::sleep_for(50ms);
    event.SetEvent();
    ASSERT_EQ(a.wait_for(10s), std::future_status::ready);
    ASSERT_EQ(b.wait_for(10s), std::future_status::ready);
    EXPECT_TRUE(a.get());
    EXPECT_TRUE(b.get());
    EXPECT_TRUE(event.WaitForEvent(0));
    event.ResetEvent();
    EXPECT_FALSE(event.WaitForEvent(10));
}
