#pragma once

// What the manual import's tests share: the program's own sites, a recorder of the run's
// status events, scripted confirmations, and a run that waits for its end.

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <wx/msgdlg.h>

#include "Core/CoreHooks.h"
#include "Import/ImportManual.h"
#include "Sites/ProgramSites.h"

namespace ImportManualTests
{
inline std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// The program's own sites, registered as at start.
inline void registerSites()
{
    ProgramSites::registerAll();
}

// Records every status event of the runs while it lives, and answers every message box.
class RunRecorder
{
public:
    RunRecorder()
    {
        m_previousStatus = ImportManual::setStatusHook([this](const ImportManual::StatusEvent& event) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_events.push_back(event);
        });
        m_previousDialog = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_questions.push_back(utf8(request.message));
            return m_answer;
        });
    }
    ~RunRecorder()
    {
        ImportManual::setStatusHook(m_previousStatus);
        CoreHooks::setMessageDialog(m_previousDialog);
    }

    void answer(int value)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_answer = value;
    }
    std::vector<ImportManual::StatusEvent> events()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_events;
    }
    std::vector<std::string> questions()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_questions;
    }
    // The messages of one kind, in order.
    std::vector<std::string> messages(ImportManual::StatusEvent::Kind kind)
    {
        std::vector<std::string> out;
        for (const auto& e : events())
        {
            if (e.kind == kind)
                out.push_back(utf8(e.message));
        }
        return out;
    }
    int count(ImportManual::StatusEvent::Kind kind)
    {
        int n = 0;
        for (const auto& e : events())
            n += e.kind == kind ? 1 : 0;
        return n;
    }
    // The run's summary line (the last information line beginning with "Import ").
    std::string summary()
    {
        std::string found;
        for (const auto& line : messages(ImportManual::StatusEvent::INFO))
        {
            if (line.rfind("Import complete.", 0) == 0 || line.rfind("Import interrupted.", 0) == 0)
                found = line;
        }
        return found;
    }

private:
    std::mutex m_lock;
    std::vector<ImportManual::StatusEvent> m_events;
    std::vector<std::string> m_questions;
    int m_answer = wxOK;
    ImportManual::StatusHook m_previousStatus;
    CoreHooks::MessageDialogFn m_previousDialog;
};

// Waits until the controller is idle again (its run ended and the thread object went).
inline bool waitIdle(int seconds = 300)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until)
    {
        std::atomic_thread_fence(std::memory_order_seq_cst);
        bool gone;
        {
            std::lock_guard<std::recursive_mutex> guard(ImportManual::m_inst.lock);
            gone = ImportManual::m_inst.feederThread == nullptr;
        }
        if (ImportManual::m_inst.running.load() == 0 && gone)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}
} // namespace ImportManualTests
