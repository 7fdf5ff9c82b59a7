#pragma once

#include <atomic>
#include <cstdint>

#include <wx/string.h>

#include "Core/ThreadPool.h"

// The thread-pool task of one server tuning or reverting (PostgresTuner): runs the work
// on PostgresTuner::m_inst and hands the error text back to the waiting GUI thread.
class PostgresTunerThread : public ThreadInterface
{
public:
    // tune: true for tuning, false for reverting.
    PostgresTunerThread(int port, bool tune);
    ~PostgresTunerThread() override;

    void entry() override;

    // 1 from creation until entry has ended, then 0.
    std::atomic<int32_t> m_running{1};
    // The tuner's error text when the work failed; written before m_running drops.
    wxString m_error;
    int m_port;
    bool m_tune;
};
