#include "Core/ThreadPool.h"

#include <exception>

#include <wx/utils.h>

#include "Core/Events.h"
#include "Core/Log.h"

namespace
{
const wxString kComponent = "ThreadPool";
}

// ---------------------------------------------------------------------------------------
// ThreadInterface

ThreadInterface::ThreadInterface() = default;

ThreadInterface::~ThreadInterface() {}

bool ThreadInterface::testDelete()
{
    return m_stop.load() != 0;
}

void ThreadInterface::stop()
{
    m_stop.exchange(1);
    wxMilliSleep(15);
}

void ThreadInterface::wait()
{
    while (m_state.load() != Finished)
        wxMilliSleep(100);
}

bool ThreadInterface::sleep(int sliceMs, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (testDelete())
            return false;
        wxMilliSleep(sliceMs);
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// ThreadPool::Thread: one worker, sleeping on its wake-up event while it holds no task.

class ThreadPool::Thread : public wxThread
{
public:
    Thread()
        : wxThread(wxTHREAD_JOINABLE)
    {
    }

    // Creates and runs the system thread; false (logged) when it cannot be created.
    bool launch()
    {
        if (Create() != wxTHREAD_NO_ERROR || Run() != wxTHREAD_NO_ERROR)
        {
            logMessage(kComponent, "Error: Thread: Create Failure");
            return false;
        }
        m_launched = true;
        return true;
    }

    bool isLaunched() const { return m_launched; }
    bool hasStarted() const { return m_started.load() != 0; }
    // Whether the system thread exists and has not ended.
    bool isAlive() const { return m_launched && IsRunning(); }

    // The thread's name in the log.
    wxString identity() const
    {
        return wxString::Format("[%08X]", static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)));
    }

    // Takes the task when the thread is free.
    bool offer(const SmartPointer<ThreadInterface>& task)
    {
        wxMutexLocker lock(m_mutex);
        if (m_current)
            return false;
        m_current = task;
        m_wake.SetEvent();
        return true;
    }

    // Ends the loop, asks the current task to stop, and waits for the thread to end
    // (which waits for the task's entry to return).
    void stopAndJoin()
    {
        m_running.exchange(0);
        SmartPointer<ThreadInterface> task;
        {
            wxMutexLocker lock(m_mutex);
            task = m_current;
        }
        if (task)
            task->stop();
        task.release();
        m_wake.SetEvent();
        if (m_launched)
            Wait(wxTHREAD_WAIT_BLOCK);
    }

protected:
    ExitCode Entry() override
    {
        _vnThreadInitialize(kComponent);
        logMessage(kComponent, "Thread: Created " + identity());
        m_started.exchange(1);
        while (m_running.load())
        {
            m_wake.WaitForEvent();
            SmartPointer<ThreadInterface> task;
            {
                wxMutexLocker lock(m_mutex);
                task = m_current;
            }
            if (task)
                ThreadPool::runTask(*task);
            task.release();
            freeThread();
        }
        freeThread();
        _vnThreadShutdown(kComponent);
        return nullptr;
    }

private:
    // Releases the current task, which makes the thread free again. The task object may
    // be deleted here; that happens outside the thread's mutex, so that a destructor that
    // calls back into the pool cannot take the locks in the wrong order.
    void freeThread()
    {
        SmartPointer<ThreadInterface> done;
        {
            wxMutexLocker lock(m_mutex);
            done = std::move(m_current);
        }
    }

    std::atomic<uint8_t> m_running{1};
    std::atomic<uint8_t> m_started{0};
    VnxEvent m_wake{true};
    wxMutex m_mutex{wxMUTEX_RECURSIVE};
    SmartPointer<ThreadInterface> m_current;
    bool m_launched = false;
};

// ---------------------------------------------------------------------------------------
// ThreadPool

ThreadPool ThreadPool::sm_inst;

ThreadPool::ThreadPool() = default;

ThreadPool::~ThreadPool()
{
    // Stopping threads is shutdown's business. A thread object must not be destroyed
    // under a system thread that still runs, so whatever shutdown did not stop is left
    // to the end of the process.
    for (auto& thread : m_threads)
        if (thread->isAlive())
            new std::shared_ptr<Thread>(thread);
}

std::shared_ptr<ThreadPool::Thread> ThreadPool::makeThread()
{
    auto thread = std::make_shared<Thread>();
    thread->launch();
    return thread;
}

void ThreadPool::startup()
{
    wxMutexLocker lock(m_mutex);
    for (int i = 0; i < 4; ++i)
        m_threads.push_back(makeThread());
    // A thread that could not be created never starts; it stays in the list until the
    // next start removes it.
    for (auto& thread : m_threads)
        if (thread->isLaunched())
            while (!thread->hasStarted())
                wxMilliSleep(10);
}

void ThreadPool::start(const SmartPointer<ThreadInterface>& task)
{
    if (!task)
        return;
    wxMutexLocker lock(m_mutex);
    for (size_t i = 0; i < m_threads.size();)
    {
        Thread& thread = *m_threads[i];
        if (!thread.isAlive())
        {
            // Its creation failed or it ended: it would hold the task without running it.
            logMessage(kComponent, "Error: Removing Thread " + thread.identity());
            thread.stopAndJoin();
            m_threads.erase(m_threads.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;
            continue;
        }
        if (thread.offer(task))
            return;
        ++i;
    }
    std::shared_ptr<Thread> thread = makeThread();
    m_threads.push_back(thread);
    // The new thread's wake-up event keeps the signal until the thread first waits.
    if (thread->isLaunched())
        thread->offer(task);
    else
        abandonTask(*task);
}

void ThreadPool::shutdown()
{
    wxMutexLocker lock(m_mutex);
    if (!m_threads.empty())
        logMessage(kComponent, wxString::Format("Stopping %u thread(s).", static_cast<unsigned>(m_threads.size())));
    for (auto& thread : m_threads)
    {
        logMessage(kComponent, "Stopping Thread " + thread->identity());
        thread->stopAndJoin();
    }
    m_threads.clear();
}

size_t ThreadPool::getThreadCount() const
{
    wxMutexLocker lock(m_mutex);
    return m_threads.size();
}

void ThreadPool::runTask(ThreadInterface& task)
{
    // A task object runs at most once. One that runs on another thread (it was started
    // twice) keeps its state: that thread marks it finished when its entry returns.
    int32_t expected = ThreadInterface::NotStarted;
    if (!task.m_state.compare_exchange_strong(expected, ThreadInterface::Running))
        return;
    try
    {
        task.entry();
    }
    catch (const std::exception& e)
    {
        wxString message = wxString::FromUTF8(e.what());
        if (message.empty())
            message = wxString(e.what(), wxConvLibc);
        logMessage(kComponent, "Exception caught: " + message);
    }
    catch (...)
    {
        logMessage(kComponent, "Exception caught: Unknown exception occurred.");
    }
    task.m_state.exchange(ThreadInterface::Finished);
}

void ThreadPool::abandonTask(ThreadInterface& task)
{
    // No thread could be made for the task: it counts as stopped and finished, so that
    // nobody waits for it forever.
    task.m_stop.exchange(1);
    int32_t expected = ThreadInterface::NotStarted;
    task.m_state.compare_exchange_strong(expected, ThreadInterface::Finished);
}
