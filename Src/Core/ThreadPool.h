#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <wx/thread.h>

#include "Core/Platform/Threads.h"
#include "Core/SmartPointer.h"

// A background task: an object that carries its own input and output and whose `entry`
// does the work on a pool thread. The caller keeps a SmartPointer to it, hands a copy to
// ThreadPool::start, and later stops it, polls its state or waits for it.
class ThreadInterface
{
public:
    // The states of a task, as getState reports them.
    enum State : int32_t
    {
        NotStarted = 0, // made, or waiting in a pool thread that has not picked it up
        Running = 1,    // its entry runs
        Finished = 2,   // done, stopped early, failed with an exception, or skipped
    };

    ThreadInterface();
    virtual ~ThreadInterface() = 0;
    ThreadInterface(const ThreadInterface&) = delete;
    ThreadInterface& operator=(const ThreadInterface&) = delete;

    // Whether the task was asked to stop; entry polls it and returns early when true.
    virtual bool testDelete();

    // The task's work.
    virtual void entry() = 0;

    // Asks the task to stop, then gives a polling entry 15 ms to notice. Does not wait
    // for the task.
    void stop();

    // Returns when the task has finished, testing every 100 ms. Only for a task that was
    // given to the pool.
    void wait();

    // Sliced sleep for task bodies: sleeps up to `count` slices of `sliceMs` milliseconds,
    // asking testDelete before every slice. Returns true when all slices were slept (and at
    // once for a count of 0 or below), false when it stopped early.
    bool sleep(int sliceMs, int count);

    State getState() const { return static_cast<State>(m_state.load()); }

private:
    friend class ThreadPool;

    std::atomic<uint8_t> m_stop{0};
    std::atomic<int32_t> m_state{NotStarted};
};

// The process-wide pool of worker threads. A task is given to the first free thread in
// order of creation; when every thread is busy another one is made, so the pool never
// refuses a task. Threads are reused and live until shutdown.
class ThreadPool
{
public:
    class Thread;

    ThreadPool();
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    static ThreadPool sm_inst;

    // Makes the initial four threads and returns once each of them runs.
    void startup();

    // Gives the task to a free thread, making one when none is free. Never fails towards
    // the caller. A task object runs at most once.
    void start(const SmartPointer<ThreadInterface>& task);

    // Stops every thread (asking their tasks to stop) and waits for each to end. A task
    // must not call start once this has begun.
    void shutdown();

    // The number of threads in the pool (busy or free).
    size_t getThreadCount() const;

private:
    static void runTask(ThreadInterface& task);
    static void abandonTask(ThreadInterface& task);
    static std::shared_ptr<Thread> makeThread();

    mutable wxMutex m_mutex{wxMUTEX_RECURSIVE};
    std::vector<std::shared_ptr<Thread>> m_threads;
};
