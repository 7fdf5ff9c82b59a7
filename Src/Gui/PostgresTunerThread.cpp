// The dialog runs of the server tuner: the work goes to a thread-pool task while the GUI
// thread pulses a modal progress dialog, and a failure ends in an error box.
#include "Gui/PostgresTunerThread.h"

#include <chrono>
#include <thread>

#include <wx/app.h>
#include <wx/msgdlg.h>

#include "Core/MessageBox.h"
#include "Database/PostgresTuner.h"
#include "Gui/vnProgressDialogPulse2.h"

PostgresTunerThread::PostgresTunerThread(int port, bool tune) : m_port(port), m_tune(tune) {}

PostgresTunerThread::~PostgresTunerThread() = default;

// Runs on a pool thread. The error text is copied first and m_running drops last, because the
// waiting loop in run reads m_error as soon as it sees 0.
void PostgresTunerThread::entry()
{
    PostgresTuner& tuner = PostgresTuner::m_inst;
    const bool ok = m_tune ? tuner.tune(m_port) : tuner.revert(m_port);
    if (!ok)
        m_error = tuner.m_error;
    m_running.store(0, std::memory_order_seq_cst);
}

namespace
{
void run(wxWindow* parent, int port, bool tune)
{
    vnProgressDialogPulse2 progress("Tuning PostgreSQL", "Tuning the PostgreSQL Database Server ...", 100, parent,
                                    wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME);
    PostgresTunerThread* thread = new PostgresTunerThread(port, tune);
    // The smart pointer shares ownership with the pool, so the raw pointer stays valid for the
    // polling and for reading m_error after the task has ended.
    SmartPointer<ThreadInterface> task(thread);
    ThreadPool::sm_inst.start(task);
    // Looks at the flag about four times a second and pulses in between, so the end of the work is
    // noticed up to about 250 ms late.
    for (;;)
    {
        std::atomic_thread_fence(std::memory_order_seq_cst);
        if (thread->m_running.load(std::memory_order_seq_cst) == 0)
            break;
        progress.Pulse();
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    // The task no longer writes m_error at this point; an empty text means success.
    if (!thread->m_error.empty())
        wxMessageBoxVN3(thread->m_error, "Error Tuning PostgreSQL", wxOK | wxICON_ERROR, nullptr, false, 0, 0, "&OK",
                        "&Cancel", "&Yes", "&No");
    progress.Hide();
}
} // namespace

void PostgresTuner::tune(wxWindow* parent, int port)
{
    run(parent, port, true);
}

void PostgresTuner::revert(wxWindow* parent, int port)
{
    run(parent, port, false);
}
