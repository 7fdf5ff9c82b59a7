// The thread pool with real threads: growth only when every thread is busy, reuse of the
// first free thread, a task's exception caught and logged, a task object run at most
// once, stopping and shutdown with their log lines, and threads that cannot be created.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <pthread.h>

#include <wx/app.h>
#include <wx/init.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/Events.h"
#include "Core/Exception.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/ThreadPool.h"
#include "Support/TestSupport.h"

using namespace std::chrono_literals;

using TestSupport::eventually;

namespace
{
// What a test task reports and the gate that holds it inside entry.
struct Probe
{
    VnxEvent began{false};
    VnxEvent released{false}; // the pool dropped its last reference
    VnxEvent gate{false};     // opens to let entry return
    std::atomic<int> runs{0};
    std::atomic<wxThreadIdType> threadId{0};
};

class ProbeTask : public ThreadInterface
{
public:
    explicit ProbeTask(std::shared_ptr<Probe> probe, std::function<void()> body = {})
        : m_probe(std::move(probe))
        , m_body(std::move(body))
    {
    }
    ~ProbeTask() override { m_probe->released.SetEvent(); }

    void entry() override
    {
        ++m_probe->runs;
        m_probe->threadId = wxThread::GetCurrentId();
        m_probe->began.SetEvent();
        // Wait for the gate like a real task waits for work: polling testDelete.
        while (!m_probe->gate.WaitForEvent(10))
            if (testDelete())
                return;
        if (m_body)
            m_body();
    }

private:
    std::shared_ptr<Probe> m_probe;
    std::function<void()> m_body;
};

// One task per probe; the test keeps the probe, not the task, unless it needs the task.
struct Started
{
    std::shared_ptr<Probe> probe = std::make_shared<Probe>();
    SmartPointer<ThreadInterface> task;
};

// Makes the next thread creations of the process fail for real: the default stack of a
// new thread becomes larger than the address space.
class ThreadCreationFailure
{
public:
    ThreadCreationFailure()
    {
        pthread_getattr_default_np(&m_saved);
        pthread_attr_t huge;
        pthread_attr_init(&huge);
        pthread_attr_setstacksize(&huge, size_t(1) << 50);
        m_active = pthread_setattr_default_np(&huge) == 0;
        pthread_attr_destroy(&huge);
    }
    ~ThreadCreationFailure()
    {
        pthread_setattr_default_np(&m_saved);
        pthread_attr_destroy(&m_saved);
    }
    bool active() const { return m_active; }

private:
    pthread_attr_t m_saved;
    bool m_active = false;
};

class ThreadPoolTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The toolkit's thread support needs the toolkit started once per program.
        if (!wxAppConsole::GetInstance())
            wxInitialize();
    }

    void SetUp() override
    {
        // Log into a temporary user folder, so that the lines can be checked.
        Options::setUserDirectory(m_dir.path());
        logShutdownForTests();
        ApplicationOptions::setLoggingOverride(true);
        logInit(true);
    }

    void TearDown() override
    {
        m_pool.shutdown();
        logShutdownForTests();
        ApplicationOptions::setLoggingOverride(false);
        Options::setUserDirectory(wxString());
    }

    // The texts of the log lines written under the pool's component.
    std::vector<wxString> poolLog() const
    {
        return TestSupport::logTexts(Options::getLogDirectory() + "/Velvane4.log", "ThreadPool");
    }

    static std::vector<wxString> matching(const std::vector<wxString>& lines, const wxString& prefix)
    {
        std::vector<wxString> found;
        for (const wxString& line : lines)
            if (line.StartsWith(prefix))
                found.push_back(line);
        return found;
    }

    Started startProbe(std::function<void()> body = {})
    {
        Started s;
        s.task = new ProbeTask(s.probe, std::move(body));
        m_pool.start(s.task);
        return s;
    }

    TestSupport::TempDir m_dir;
    ThreadPool m_pool;
};
}

TEST_F(ThreadPoolTest, GrowsOnlyWhenEveryThreadIsBusyAndReusesTheFirstFreeThread)
{
    m_pool.startup();
    EXPECT_EQ(m_pool.getThreadCount(), 4u);

    std::vector<Started> tasks;
    for (int i = 0; i < 4; ++i)
    {
        tasks.push_back(startProbe());
        ASSERT_TRUE(tasks.back().probe->began.WaitForEvent(5000)) << "task " << i;
        // Never grows while one thread is free.
        EXPECT_EQ(m_pool.getThreadCount(), 4u) << "after task " << i;
    }
    tasks.push_back(startProbe());
    ASSERT_TRUE(tasks.back().probe->began.WaitForEvent(5000));
    EXPECT_EQ(m_pool.getThreadCount(), 5u);

    // Five tasks ran at once on five different threads.
    for (size_t i = 0; i < tasks.size(); ++i)
        for (size_t j = i + 1; j < tasks.size(); ++j)
            EXPECT_NE(tasks[i].probe->threadId.load(), tasks[j].probe->threadId.load());

    for (Started& s : tasks)
    {
        s.probe->gate.SetEvent();
        s.task->wait();
        EXPECT_EQ(s.task->getState(), ThreadInterface::Finished);
        s.task = nullptr;
        ASSERT_TRUE(s.probe->released.WaitForEvent(5000));
    }
    EXPECT_EQ(m_pool.getThreadCount(), 5u);

    // All free again: the next task goes to the first thread of the list.
    Started next = startProbe();
    next.probe->gate.SetEvent();
    ASSERT_TRUE(next.probe->began.WaitForEvent(5000));
    next.task->wait();
    EXPECT_EQ(next.probe->threadId.load(), tasks[0].probe->threadId.load());
    EXPECT_EQ(m_pool.getThreadCount(), 5u);
}

TEST_F(ThreadPoolTest, StartWithoutStartupMakesAThreadAndALaterTaskReusesIt)
{
    EXPECT_EQ(m_pool.getThreadCount(), 0u);
    Started first = startProbe();
    first.probe->gate.SetEvent();
    first.task->wait();
    EXPECT_EQ(first.probe->runs.load(), 1);
    EXPECT_EQ(m_pool.getThreadCount(), 1u);
    first.task = nullptr;
    ASSERT_TRUE(first.probe->released.WaitForEvent(5000));

    Started second = startProbe();
    second.probe->gate.SetEvent();
    second.task->wait();
    EXPECT_EQ(second.probe->threadId.load(), first.probe->threadId.load());
    EXPECT_EQ(m_pool.getThreadCount(), 1u);
}

TEST_F(ThreadPoolTest, TaskExceptionsAreCaughtAndLoggedAndTheThreadServesOn)
{
    struct Case
    {
        const char* what;
        std::function<void()> body;
        wxString line;
    };
    const std::vector<Case> cases = {
        {"program exception", [] { throw Exception("Query failed: relation \"x\" does not exist"); },
         "Exception caught: Query failed: relation \"x\" does not exist"},
        {"standard exception", [] { throw std::runtime_error("bad thing"); }, "Exception caught: bad thing"},
        {"anything else", [] { throw 42; }, "Exception caught: Unknown exception occurred."},
    };
    m_pool.startup();
    wxThreadIdType firstThread = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Started s = startProbe(c.body);
        s.probe->gate.SetEvent();
        s.task->wait();
        EXPECT_EQ(s.task->getState(), ThreadInterface::Finished);
        s.task = nullptr;
        ASSERT_TRUE(s.probe->released.WaitForEvent(5000));
        // The same (first) thread takes every task: it survived the exception.
        if (!firstThread)
            firstThread = s.probe->threadId;
        EXPECT_EQ(s.probe->threadId.load(), firstThread);
        EXPECT_EQ(matching(poolLog(), "Exception caught: ").back(), c.line);
    }
    EXPECT_EQ(matching(poolLog(), "Exception caught: ").size(), cases.size());
    EXPECT_EQ(m_pool.getThreadCount(), 4u);
}

TEST_F(ThreadPoolTest, TaskStartedTwiceRunsOnce)
{
    m_pool.startup();
    Started s = startProbe();
    ASSERT_TRUE(s.probe->began.WaitForEvent(5000));

    // Given again while it runs: a second thread gets the object and leaves it alone.
    m_pool.start(s.task);
    // Ours, plus the running thread's two references once the second thread let go.
    ASSERT_TRUE(eventually([&] { return s.task.useCount() == 3; }));
    EXPECT_EQ(s.task->getState(), ThreadInterface::Running);

    s.probe->gate.SetEvent();
    s.task->wait();
    ASSERT_TRUE(eventually([&] { return s.task.useCount() == 1; }));

    // Given again after it finished: only marked finished.
    m_pool.start(s.task);
    ASSERT_TRUE(eventually([&] { return s.task.useCount() == 1; }));
    EXPECT_EQ(s.task->getState(), ThreadInterface::Finished);
    EXPECT_EQ(s.probe->runs.load(), 1);
    EXPECT_TRUE(matching(poolLog(), "Exception").empty());
}

TEST_F(ThreadPoolTest, ShutdownStopsRunningTasksAndLogsEachThread)
{
    m_pool.shutdown();
    EXPECT_TRUE(poolLog().empty()) << "an empty pool logs nothing";

    m_pool.startup();
    const std::vector<wxString> created = matching(poolLog(), "Thread: Created [");
    ASSERT_EQ(created.size(), 4u);

    // A task that polls testDelete and never sees its gate open.
    Started busy = startProbe();
    ASSERT_TRUE(busy.probe->began.WaitForEvent(5000));
    m_pool.shutdown();
    EXPECT_EQ(m_pool.getThreadCount(), 0u);
    EXPECT_EQ(busy.task->getState(), ThreadInterface::Finished);
    EXPECT_TRUE(busy.task->testDelete());
    EXPECT_EQ(busy.task.useCount(), 1);

    // Between these lines each thread logs its own "Thread: End" as it ends.
    const std::vector<wxString> stopping = matching(poolLog(), "Stopping ");
    ASSERT_EQ(stopping.size(), 5u);
    EXPECT_EQ(stopping[0], "Stopping 4 thread(s).");
    // Each thread is named as it named itself when it began (the threads begin in any
    // order, so compare the names as sets).
    std::vector<wxString> begun, stopped;
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(created[i].Matches("Thread: Created [????????]")) << created[i];
        EXPECT_TRUE(stopping[1 + i].Matches("Stopping Thread [????????]")) << stopping[1 + i];
        begun.push_back(created[i].AfterFirst('['));
        stopped.push_back(stopping[1 + i].AfterFirst('['));
    }
    std::sort(begun.begin(), begun.end());
    std::sort(stopped.begin(), stopped.end());
    EXPECT_EQ(begun, stopped);
    EXPECT_EQ(std::unique(begun.begin(), begun.end()), begun.end());
    EXPECT_EQ(matching(poolLog(), "Thread: End").size(), 4u);
}

TEST_F(ThreadPoolTest, ThreadsThatCannotBeCreatedAreRemovedByTheNextStart)
{
    {
        ThreadCreationFailure failure;
        if (!failure.active())
            GTEST_SKIP() << "cannot change the default thread attributes here";
        m_pool.startup(); // returns although no thread starts
    }
    EXPECT_EQ(m_pool.getThreadCount(), 4u);
    EXPECT_EQ(matching(poolLog(), "Error: Thread: Create Failure").size(), 4u);

    Started s = startProbe();
    s.probe->gate.SetEvent();
    ASSERT_TRUE(s.probe->began.WaitForEvent(5000));
    s.task->wait();
    EXPECT_EQ(s.probe->runs.load(), 1);
    EXPECT_EQ(matching(poolLog(), "Error: Removing Thread [").size(), 4u);
    EXPECT_EQ(m_pool.getThreadCount(), 1u);
}

TEST_F(ThreadPoolTest, TaskForWhichNoThreadCanBeMadeEndsStoppedInsteadOfHanging)
{
    Started lost;
    {
        ThreadCreationFailure failure;
        if (!failure.active())
            GTEST_SKIP() << "cannot change the default thread attributes here";
        lost = startProbe();
    }
    // Nobody can run it: it must not stay "not started" for ever, or wait() never returns.
    EXPECT_EQ(lost.task->getState(), ThreadInterface::Finished);
    EXPECT_TRUE(lost.task->testDelete());
    lost.task->wait();
    EXPECT_EQ(lost.probe->runs.load(), 0);
    EXPECT_EQ(lost.task.useCount(), 1);

    Started next = startProbe();
    next.probe->gate.SetEvent();
    next.task->wait();
    EXPECT_EQ(next.probe->runs.load(), 1);
    EXPECT_EQ(matching(poolLog(), "Error: Removing Thread [").size(), 1u);
    EXPECT_EQ(m_pool.getThreadCount(), 1u);
}

TEST(ThreadInterface, SleepSlicesAskTestDeleteBeforeEachSlice)
{
    // testDelete answers true from the given call on (0: never).
    class Sleeper : public ThreadInterface
    {
    public:
        explicit Sleeper(int stopFromCall)
            : m_stopFrom(stopFromCall)
        {
        }
        bool testDelete() override
        {
            ++calls;
            return m_stopFrom > 0 && calls >= m_stopFrom;
        }
        void entry() override {}
        int calls = 0;

    private:
        int m_stopFrom;
    };
    struct Case
    {
        const char* what;
        int count;
        int stopFromCall;
        bool result;
        int calls;
        int slicesSlept;
    };
    const Case cases[] = {
        {"count 0 returns at once", 0, 1, true, 0, 0},
        {"negative count returns at once", -2, 1, true, 0, 0},
        {"stopped before the call", 3, 1, false, 1, 0},
        {"stopped during the second slice", 3, 3, false, 3, 2},
        {"stopped during the last slice is not seen", 3, 4, true, 3, 3},
        {"never stopped", 3, 0, true, 3, 3},
    };
    const int sliceMs = 20;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Sleeper task(c.stopFromCall);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(task.sleep(sliceMs, c.count), c.result);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(task.calls, c.calls);
        EXPECT_GE(elapsed, std::chrono::milliseconds(sliceMs * c.slicesSlept));
        EXPECT_LT(elapsed, std::chrono::milliseconds(sliceMs * c.slicesSlept + 1000));
    }
}

TEST(ThreadInterface, StopSetsTheFlagThatTestDeleteReports)
{
    class Task : public ThreadInterface
    {
    public:
        void entry() override {}
    };
    Task task;
    EXPECT_EQ(task.getState(), ThreadInterface::NotStarted);
    EXPECT_FALSE(task.testDelete());
    task.stop();
    EXPECT_TRUE(task.testDelete());
    task.stop();
    EXPECT_TRUE(task.testDelete());
}

TEST(HardwareConcurrency, ReportsTheOnlineProcessors)
{
    const unsigned count = vnx::thread::getHardwareConcurrencyCount();
    EXPECT_GE(count, 1u);
    EXPECT_EQ(count, _vnxThreadGetHardwareConcurrencyCount());
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    if (online > 0)
    {
        EXPECT_EQ(count, static_cast<unsigned>(online));
    }
}
