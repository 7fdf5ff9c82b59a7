// The hand-off of work from any thread to the GUI thread: the receiver's pending list,
// its one queued event, batches run in order, withdrawals across threads, and the
// start-up collector's hand-over to the receiver.
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/event.h>
#include <wx/thread.h>

#include "Core/GuiThreadExecutor.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Support/GuiFixture.h"

namespace
{
// What the executors of one test did.
struct Journal
{
    // Guards the vector, the maps and the set, which are touched from the GUI thread and from
    // workers. The two atomics are used without it.
    std::mutex lock;
    std::vector<int> ran;               // ids in the order execute ran
    std::map<int, int> runsOf;          // id -> number of runs
    // Calls count from 1, since CountingWindow raises handlerCalls before the event is handled and
    // execute copies the value it finds.
    std::map<int, int> callOf;          // id -> handler call in which it ran
    std::set<int> deleted;              // ids whose executor was deleted
    std::atomic<bool> offGuiThread{false};
    std::atomic<int> handlerCalls{0};

    // Returns a copy, so that a test can poll it in pumpUntil without holding the lock while
    // executors run.
    std::vector<int> ranCopy()
    {
        std::lock_guard<std::mutex> guard(lock);
        return ran;
    }
    bool wasDeleted(int id)
    {
        std::lock_guard<std::mutex> guard(lock);
        return deleted.count(id) > 0;
    }
};

// An executor that writes its own run and its own deletion into the journal. Tests can thus check
// who ended up owning it: after a run it has been deleted, after a withdrawal it has not. The
// journal is held by reference and must outlive the executor.
class TestExecutor : public GuiThreadExecutor
{
public:
    TestExecutor(Journal& journal, int id, std::function<void()> action = {})
        : m_journal(journal)
        , m_id(id)
        , m_action(std::move(action))
    {
    }
    ~TestExecutor() override
    {
        // The lock is needed because an executor may be deleted on a different thread from the one
        // reading the set.
        std::lock_guard<std::mutex> guard(m_journal.lock);
        m_journal.deleted.insert(m_id);
    }
    void execute() override
    {
        if (!wxThread::IsMain())
            m_journal.offGuiThread = true;
        {
            // The lock ends with this inner block, before the action runs. The mutex is not
            // recursive, so an action that read the journal or deleted an executor would otherwise
            // block on its own thread.
            std::lock_guard<std::mutex> guard(m_journal.lock);
            m_journal.ran.push_back(m_id);
            ++m_journal.runsOf[m_id];
            m_journal.callOf[m_id] = m_journal.handlerCalls.load();
        }
        // The action is empty by default, and calling an empty std::function would throw.
        if (m_action)
            m_action();
    }

private:
    Journal& m_journal;
    int m_id;
    std::function<void()> m_action;
};

// Stands in for the main window: counts the GUI-execute events it handles.
class CountingWindow : public wxEvtHandler
{
public:
    explicit CountingWindow(Journal& journal)
        : m_journal(journal)
    {
    }

protected:
    // wxEvtHandler calls TryBefore ahead of its other handlers, so the count is already raised
    // when the batch starts. Passing the event to the base class leaves its normal handling in
    // place.
    bool TryBefore(wxEvent& event) override
    {
        if (event.GetEventType() == vnEVT_GUI_EXECUTE)
            ++m_journal.handlerCalls;
        return wxEvtHandler::TryBefore(event);
    }

private:
    Journal& m_journal;
};

// Joins before returning, so what the work did is complete and visible to the checks that follow.
// It must not be given work that waits for the GUI thread, which stands still here.
void onWorker(const std::function<void()>& work)
{
    std::thread worker(work);
    worker.join();
}
}

class GuiThreadExecutorTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for
        // before anything more is built.
        if (IsSkipped())
            return;
        m_window = std::make_unique<CountingWindow>(m_journal);
    }
    void TearDown() override
    {
        // The receiver goes first, as it was given a pointer to the window. Events still queued
        // are then handled while the window exists, and the window goes last.
        m_receiver.reset();
        pumpEvents(10);
        m_window.reset();
    }

    // Made on first use, so each test decides when the receiver comes into being. The collector
    // tests need it to appear only after some executors are ready.
    GuiExecutorReceiver& receiver()
    {
        if (!m_receiver)
            m_receiver = std::make_unique<GuiExecutorReceiver>(m_window.get());
        return *m_receiver;
    }

    // Until an executor has run it belongs to the test. One that was withdrawn, or never reached a
    // receiver, must be deleted by hand.
    TestExecutor* make(int id, std::function<void()> action = {})
    {
        return new TestExecutor(m_journal, id, std::move(action));
    }

    // Declared before the window and the receiver, hence destroyed after them; the window keeps a
    // reference to it.
    Journal m_journal;
    std::unique_ptr<CountingWindow> m_window;
    std::unique_ptr<GuiExecutorReceiver> m_receiver;
};

TEST_F(GuiThreadExecutorTest, ExecutorsBeforeTheReadyFlagRunAfterTheKickInOrderInOneHandlerCall)
{
    GuiExecutorReceiver& r = receiver();
    onWorker([&] {
        for (int id = 1; id <= 3; ++id)
            make(id)->ready();
    });
    pumpEvents(50);
    EXPECT_TRUE(m_journal.ranCopy().empty());
    // Without the ready flag the executors are held and counted, but nothing is run.
    EXPECT_EQ(r.getPendingCount(), 3);

    // The ready flag alone queues nothing for what is already pending.
    r.setReady();
    pumpEvents(50);
    EXPECT_TRUE(m_journal.ranCopy().empty());

    r.kick();
    ASSERT_TRUE(pumpUntil([&] { return m_journal.ranCopy().size() == 3; }));
    // Pumps a little longer after the third run, so that a surplus event or a second run would
    // still show in the checks below.
    pumpEvents(20);
    EXPECT_EQ(m_journal.ranCopy(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(m_journal.handlerCalls.load(), 1);
    EXPECT_FALSE(m_journal.offGuiThread.load());
    for (int id = 1; id <= 3; ++id)
        EXPECT_TRUE(m_journal.wasDeleted(id)) << id;
    EXPECT_EQ(r.getPendingCount(), 0);
}

TEST_F(GuiThreadExecutorTest, ManyThreadsQueueOneEventAndEachExecutorRunsOnceInItsThreadsOrder)
{
    GuiExecutorReceiver& r = receiver();
    // Ready from the start, so an executor that arrives queues the event itself and no kick is
    // needed.
    r.setReady();
    constexpr int kThreads = 4;
    constexpr int kEach = 250;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
    {
        workers.emplace_back([&, t] {
            // The id carries the thread: 2037 is executor 37 of thread 2, and id / 1000 gives the
            // 2 back. This holds as long as kEach stays at 1000 or below.
            for (int i = 0; i < kEach; ++i)
                make(t * 1000 + i)->ready();
        });
    }
    // The GUI thread waits here without pumping, so no event can be handled until the last worker
    // is done. That makes the single handler call below certain.
    for (std::thread& worker : workers)
        worker.join();
    ASSERT_TRUE(pumpUntil([&] { return m_journal.ranCopy().size() == kThreads * kEach; }));
    pumpEvents(20);

    // Everything was added before the GUI thread looked: one event, one batch.
    EXPECT_EQ(m_journal.handlerCalls.load(), 1);
    std::map<int, int> lastOfThread;
    for (int id : m_journal.ranCopy())
    {
        const int thread = id / 1000;
        // Only the order within one thread is checked, since executors of different threads may be
        // mixed in any way. The first id of a thread has nothing to be compared with.
        if (lastOfThread.count(thread))
        {
            EXPECT_LT(lastOfThread[thread], id) << "thread " << thread << " out of order";
        }
        lastOfThread[thread] = id;
    }
    for (const auto& [id, runs] : m_journal.runsOf)
        EXPECT_EQ(runs, 1) << id;
    EXPECT_EQ(m_journal.deleted.size(), static_cast<size_t>(kThreads * kEach));
    EXPECT_FALSE(m_journal.offGuiThread.load());
}

TEST_F(GuiThreadExecutorTest, ExecutorMadeReadyDuringABatchRunsInTheNextHandlerCall)
{
    GuiExecutorReceiver& r = receiver();
    r.setReady();
    // Executor 1 makes 3 ready while its own batch is running. The first call has already taken 1
    // and 2, so 3 goes to the pending list and a second event brings it, as the calls 1, 1 and 2
    // below show.
    make(1, [&] { make(3)->ready(); })->ready();
    make(2)->ready();
    ASSERT_TRUE(pumpUntil([&] { return m_journal.ranCopy().size() == 3; }));
    pumpEvents(20);
    EXPECT_EQ(m_journal.ranCopy(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(m_journal.callOf[1], 1);
    EXPECT_EQ(m_journal.callOf[2], 1);
    EXPECT_EQ(m_journal.callOf[3], 2);
    EXPECT_EQ(m_journal.handlerCalls.load(), 2);
}

TEST_F(GuiThreadExecutorTest, WithdrawnFromAnotherThreadNeverRunsAndStaysWithTheCaller)
{
    GuiExecutorReceiver& r = receiver();
    TestExecutor* a = make(1);
    TestExecutor* b = make(2);
    TestExecutor* c = make(3);
    // The receiver is not ready yet, so the three stay pending and the withdrawal cannot race with
    // a batch.
    a->ready();
    b->ready();
    c->ready();
    onWorker([&] { GuiThreadExecutor::remove(b); });
    EXPECT_EQ(r.getPendingCount(), 2);
    // Twice, and one that never was pending: nothing happens.
    onWorker([&] { GuiThreadExecutor::remove(b); });
    TestExecutor* never = make(9);
    GuiThreadExecutor::remove(never);
    EXPECT_EQ(r.getPendingCount(), 2);

    r.setReady();
    r.kick();
    ASSERT_TRUE(pumpUntil([&] { return m_journal.ranCopy().size() == 2; }));
    // Gives a withdrawn executor time to run by mistake before the order is checked.
    pumpEvents(30);
    EXPECT_EQ(m_journal.ranCopy(), (std::vector<int>{1, 3}));
    EXPECT_FALSE(m_journal.wasDeleted(2));
    // One that already ran (and was deleted): the pointer is only compared.
    GuiThreadExecutor::remove(a);
    EXPECT_EQ(r.getPendingCount(), 0);
    // Withdrawal hands the executor back to the caller, so the test deletes it, as it does the one
    // never made ready.
    delete b;
    delete never;
}

TEST_F(GuiThreadExecutorTest, WithdrawalFromAWorkerWaitsForTheRunningBatch)
{
    GuiExecutorReceiver& r = receiver();
    r.setReady();
    std::atomic<bool> removeReturned{false};
    std::atomic<bool> secondRanBeforeRemoveReturned{false};
    std::thread worker;
    // Declared ahead of the first executor, whose action captures it by reference. It gets its
    // value before either is made ready, and so before the worker reads it.
    TestExecutor* second = nullptr;
    TestExecutor* first = make(1, [&] {
        worker = std::thread([&] {
            GuiThreadExecutor::remove(second);
            removeReturned = true;
        });
        // The worker now waits for this batch; the second executor is already part of it.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        // The pause gives the worker time to enter remove. That it has not returned by now shows
        // it waiting for the batch to end.
        EXPECT_FALSE(removeReturned.load());
    });
    // Being in the running batch, this executor can no longer be taken out. remove lets it run and
    // returns afterwards, so the caller knows that it will not run later.
    second = make(2, [&] { secondRanBeforeRemoveReturned = !removeReturned.load(); });
    first->ready();
    second->ready();
    ASSERT_TRUE(pumpUntil([&] { return m_journal.ranCopy().size() == 2; }));
    worker.join();
    EXPECT_TRUE(removeReturned.load());
    EXPECT_TRUE(secondRanBeforeRemoveReturned.load());
    EXPECT_TRUE(m_journal.wasDeleted(2));
}

TEST_F(GuiThreadExecutorTest, WithdrawalInsideExecuteReachesPendingExecutorsNotTheRunningBatch)
{
    GuiExecutorReceiver& r = receiver();
    r.setReady();
    TestExecutor* member = make(2);
    TestExecutor* late = make(3);
    make(1, [&] {
        late->ready();
        GuiThreadExecutor::remove(late);   // pending: withdrawn at once
        GuiThreadExecutor::remove(member); // taken into this batch: still runs
    })->ready();
    // Made ready before any event is pumped, so it lands in the same batch as executor 1. The
    // removal inside execute does not wait for the batch: it runs on the very thread that must
    // finish it.
    member->ready();
    ASSERT_TRUE(pumpUntil([&] { return m_journal.ranCopy().size() == 2; }));
    pumpEvents(50);
    EXPECT_EQ(m_journal.ranCopy(), (std::vector<int>{1, 2}));
    EXPECT_FALSE(m_journal.wasDeleted(3));
    EXPECT_EQ(r.getPendingCount(), 0);
    delete late;
}

TEST_F(GuiThreadExecutorTest, ExecutorsPendingWhenTheReceiverGoesOrWithoutAnyReceiverNeverRun)
{
    GuiExecutorReceiver& r = receiver();
    TestExecutor* a = make(1);
    a->ready();
    r.setReady();
    r.kick(); // an event is queued ...
    // Destroying the receiver drops its pending executors without running or deleting them, so the
    // test still owns both and deletes them at the end.
    m_receiver.reset(); // ... but the receiver is gone before it is handled
    TestExecutor* b = make(2);
    b->ready(); // nobody receives it
    pumpEvents(50);
    EXPECT_TRUE(m_journal.ranCopy().empty());
    EXPECT_FALSE(m_journal.wasDeleted(1));
    delete a;
    delete b;
}

TEST_F(GuiThreadExecutorTest, CollectorHoldsStartUpExecutorsAndHandsThemOverInOrder)
{
    // The collector comes before any receiver, as at the start of a program, and holds the
    // executors made ready meanwhile.
    auto collector = std::make_unique<GuiExecutorCollector>();
    EXPECT_TRUE(GuiExecutorCollector::isCollecting());
    onWorker([&] {
        for (int id = 1; id <= 3; ++id)
            make(id)->ready();
    });
    TestExecutor* withdrawn = make(4);
    withdrawn->ready();
    // Withdrawal also works while the collector holds the executor, so 1, 2 and 3 remain.
    GuiThreadExecutor::remove(withdrawn);
    EXPECT_EQ(collector->getCount(), 3);

    // The main window is made: its receiver is connected, but while the collector is
    // too, additions stay with the collector only.
    GuiExecutorReceiver& r = receiver();
    onWorker([&] { make(5)->ready(); });
    // The four are 1, 2, 3 and 5. The receiver exists by now but gets nothing, so no executor is
    // held twice.
    EXPECT_EQ(collector->getCount(), 4);
    EXPECT_EQ(r.getPendingCount(), 0);

    collector->handOver();
    EXPECT_FALSE(GuiExecutorCollector::isCollecting());
    EXPECT_EQ(collector->getCount(), 0);
    EXPECT_EQ(r.getPendingCount(), 4);
    collector.reset(); // the end of the start: the executors are not deleted
    EXPECT_TRUE(m_journal.deleted.count(1) == 0);
    // After the hand-over a new executor goes straight to the receiver and takes its place behind
    // the four handed over.
    make(6)->ready();

    // Nothing runs before the post-start kick.
    r.setReady();
    pumpEvents(30);
    EXPECT_TRUE(m_journal.ranCopy().empty());
    r.kick();
    ASSERT_TRUE(pumpUntil([&] { return m_journal.ranCopy().size() == 5; }));
    EXPECT_EQ(m_journal.ranCopy(), (std::vector<int>{1, 2, 3, 5, 6}));
    delete withdrawn;
}

TEST_F(GuiThreadExecutorTest, HandOverUnderLoadDeliversEachExecutorToExactlyOneReceiver)
{
    // Workers make executors ready (and withdraw every third one again) all through the
    // collector's time, the receiver's construction and the hand-over.
    auto collector = std::make_unique<GuiExecutorCollector>();
    std::atomic<bool> stop{false};
    std::mutex withdrawnLock;
    std::vector<TestExecutor*> withdrawn;
    std::set<int> withdrawnIds;
    std::atomic<int> made{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
    {
        workers.emplace_back([&, t] {
            for (int i = 0; !stop.load(); ++i)
            {
                // Ids are distinct across threads as long as a thread makes fewer than a million,
                // which the check for double runs relies on.
                const int id = t * 1000000 + i;
                TestExecutor* executor = make(id);
                executor->ready();
                ++made;
                // Takes back the executors with i = 2, 5, 8 and so on. No batch can be running, as
                // the GUI thread pumps nothing until the workers have been joined.
                if (i % 3 == 2)
                {
                    GuiThreadExecutor::remove(executor);
                    std::lock_guard<std::mutex> guard(withdrawnLock);
                    withdrawn.push_back(executor);
                    withdrawnIds.insert(id);
                }
                if (i % 50 == 0)
                    std::this_thread::yield();
            }
        });
    }
    // The three pauses let the workers go on in each phase: with the collector alone, with both
    // connected, and with the receiver alone.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    GuiExecutorReceiver& r = receiver();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    collector->handOver();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    stop = true;
    for (std::thread& worker : workers)
        worker.join();
    // The workers are joined first, so none of them can be making an executor ready while the
    // collector goes away.
    collector.reset();

    // With 900 made and 300 withdrawn, 600 must run. Both numbers are final, because the workers
    // have ended.
    const int expected = made.load() - static_cast<int>(withdrawnIds.size());
    // Makes sure that the workers really produced a load; with hardly any executors the test would
    // prove little.
    ASSERT_GT(expected, 100);
    r.setReady();
    r.kick();
    // The wait also ends when too many have run, and the exact count after some more pumping then
    // catches the surplus.
    ASSERT_TRUE(pumpUntil([&] { return static_cast<int>(m_journal.ranCopy().size()) >= expected; }, 20000));
    pumpEvents(50);
    EXPECT_EQ(static_cast<int>(m_journal.ranCopy().size()), expected);
    int ranTwice = 0;
    int ranWithdrawn = 0;
    for (const auto& [id, runs] : m_journal.runsOf)
    {
        ranTwice += runs > 1;
        ranWithdrawn += withdrawnIds.count(id) > 0;
    }
    EXPECT_EQ(ranTwice, 0);
    EXPECT_EQ(ranWithdrawn, 0);
    for (TestExecutor* executor : withdrawn)
        delete executor;
}
