// The background-job limiter with real threads: queued jobs wait for running ones, give
// way through cont, and come back empty-handed when the wait is cancelled.
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "Core/LoadBalancer.h"
#include "Support/TestSupport.h"

using namespace std::chrono_literals;

using TestSupport::eventually;

namespace
{
using JobPtr = SmartPointer<LoadBalancer::Job>;

class LoadBalancerTest : public ::testing::Test
{
protected:
    LoadBalancer& lb = LoadBalancer::sm_inst;

    void SetUp() override { lb.init(); }

    std::future<JobPtr> queueOnThread(unsigned kind)
    {
        return std::async(std::launch::async, [this, kind] { return lb.queue(kind); });
    }

    static bool stillWaiting(std::future<JobPtr>& f, std::chrono::milliseconds ms = 100ms)
    {
        return f.wait_for(ms) == std::future_status::timeout;
    }
};
}

TEST_F(LoadBalancerTest, QueuedJobWaitsForARunningHudQueryAndIsAdmittedWhenItEnds)
{
    JobPtr hud = lb.start(0);
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->getKind(), 0u);
    EXPECT_TRUE(hud->cont());

    auto notes = queueOnThread(3);
    // The waiter is counted: the running job is asked to give way.
    ASSERT_TRUE(eventually([&] { return !hud->cont(); }));
    EXPECT_TRUE(stillWaiting(notes));

    hud = nullptr;
    ASSERT_EQ(notes.wait_for(5s), std::future_status::ready);
    JobPtr admitted = notes.get();
    ASSERT_TRUE(admitted);
    EXPECT_EQ(admitted->getKind(), 3u);
    EXPECT_TRUE(admitted->cont());
}

TEST_F(LoadBalancerTest, StartIsNeverHeldBackAndTheWaiterNeedsBothStartedJobsToEnd)
{
    JobPtr first = lb.start(0);
    auto detect = queueOnThread(2);
    ASSERT_TRUE(eventually([&] { return !first->cont(); }));

    // Above the limit: start still admits at once, and cont tells both to give way.
    JobPtr second = lb.start(1);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->cont());

    first = nullptr;
    EXPECT_TRUE(stillWaiting(detect));
    EXPECT_FALSE(second->cont());

    second = nullptr;
    ASSERT_EQ(detect.wait_for(5s), std::future_status::ready);
    EXPECT_TRUE(detect.get());
}

TEST_F(LoadBalancerTest, BackgroundJobGivesWayToAWaiterAndContIsTrueAgainAfterIt)
{
    // The automatic-notes thread holds a job and works while cont is true.
    JobPtr notes = lb.queue(3);
    ASSERT_TRUE(notes);
    EXPECT_TRUE(notes->cont());

    // Tournament detection queues: the notes thread sees it and drops its handle.
    auto detect = queueOnThread(2);
    ASSERT_TRUE(eventually([&] { return !notes->cont(); }));
    EXPECT_TRUE(stillWaiting(detect));
    notes = nullptr;

    ASSERT_EQ(detect.wait_for(5s), std::future_status::ready);
    JobPtr detection = detect.get();
    ASSERT_TRUE(detection);
    EXPECT_TRUE(detection->cont());
    detection = nullptr;

    // Nobody waits and nothing runs: the notes thread is admitted at once and may go on.
    notes = lb.queue(3);
    ASSERT_TRUE(notes);
    EXPECT_TRUE(notes->cont());
}

TEST_F(LoadBalancerTest, DequeueWithNobodyWaitingDoesNothing)
{
    lb.dequeue(3);
    JobPtr job = lb.queue(3);
    EXPECT_TRUE(job);
    EXPECT_TRUE(job->cont());
}

TEST_F(LoadBalancerTest, DequeueCancelsTheWaiterOnceTheRunningJobEndsAndIsThenCleared)
{
    JobPtr hud = lb.start(0);
    auto notes = queueOnThread(3);
    ASSERT_TRUE(eventually([&] { return !hud->cont(); }));

    // Any kind cancels; the cancel takes effect once the running count falls.
    lb.dequeue(2);
    EXPECT_TRUE(stillWaiting(notes));
    hud = nullptr;
    ASSERT_EQ(notes.wait_for(5s), std::future_status::ready);
    EXPECT_FALSE(notes.get());

    // The last waiter cleared the cancel: the next queue is admitted.
    auto later = queueOnThread(3);
    ASSERT_EQ(later.wait_for(5s), std::future_status::ready);
    EXPECT_TRUE(later.get());
}

TEST_F(LoadBalancerTest, DequeueBringsBackEveryWaiter)
{
    JobPtr hud = lb.start(0);
    auto notes = queueOnThread(3);
    auto detect = queueOnThread(2);
    ASSERT_TRUE(eventually([&] { return !hud->cont(); }));
    // Both threads must be inside queue before the cancel.
    std::this_thread::sleep_for(50ms);

    lb.dequeue(3);
    hud = nullptr;
    const bool notesBack = notes.wait_for(5s) == std::future_status::ready;
    const bool detectBack = detect.wait_for(5s) == std::future_status::ready;
    if (!notesBack || !detectBack)
        lb.dequeue(0); // let a stuck waiter go before the futures are destroyed
    ASSERT_TRUE(notesBack);
    ASSERT_TRUE(detectBack);
    EXPECT_FALSE(notes.get());
    EXPECT_FALSE(detect.get());

    JobPtr later = lb.queue(2);
    EXPECT_TRUE(later);
}

// The import counts as busy while its job runs and for the settle time after its last job
// or hand, on the limiter's clock; other kinds of job never do.
TEST_F(LoadBalancerTest, ImportWorkIsBusyWhileItRunsAndForTheSettleTimeAfter)
{
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
    lb.setClock([&now] { return now; });
    struct ResetClock
    {
        LoadBalancer& lb;
        ~ResetClock() { lb.setClock(LoadBalancer::Clock()); }
    } reset{lb};
    const auto settle = LoadBalancer::kImportSettle;

    EXPECT_FALSE(lb.importBusy()) << "nothing imported yet";
    {
        JobPtr hud = lb.start(0);
        JobPtr detect = lb.start(2);
        EXPECT_FALSE(lb.importBusy()) << "only import jobs count";
    }

    JobPtr copy = lb.start(1);
    now += 10 * settle;
    EXPECT_TRUE(lb.importBusy()) << "a running COPY is busy however long it takes";
    JobPtr cache = lb.start(1);
    copy = nullptr;
    now += 10 * settle;
    EXPECT_TRUE(lb.importBusy()) << "one of two import jobs still runs";
    cache = nullptr;

    struct Case
    {
        std::chrono::milliseconds after;
        bool busy;
    };
    // From the end of the last job, then from a hand noted without any job.
    for (int from = 0; from < 2; ++from)
    {
        if (from == 1)
            lb.noteImportWork();
        const auto mark = now;
        for (const Case& c : {Case{std::chrono::milliseconds(0), true}, Case{settle - std::chrono::milliseconds(1), true},
                              Case{settle, false}, Case{10 * settle, false}})
        {
            now = mark + c.after;
            EXPECT_EQ(c.busy, lb.importBusy()) << "from " << from << " after " << c.after.count() << " ms";
        }
    }

    // A restart forgets the import.
    lb.noteImportWork();
    lb.init();
    EXPECT_FALSE(lb.importBusy());
}
