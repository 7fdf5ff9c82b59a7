#pragma once

// Helpers of the setup assistant tests: a setup item whose work the test drives, the
// record of what an item's four signals delivered, and acts on modal dialogs from a timer
// that their modal loops dispatch.

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "Core/Signals.h"
#include "Gui/Setup/vnSetupConfigBase.h"
#include "Gui/Setup/vnSetupItemBase.h"

namespace SetupTestKit
{
// A page that is a form, or a wizard of `steps` inner steps.
class FakePage : public vnSetupConfigBase
{
public:
    FakePage(wxWindow* parent, vnSetupItemBase* item, int steps = 0, bool finish = true)
        : vnSetupConfigBase(parent, item)
        , m_steps(steps)
        , m_finish(finish)
    {
        SetMinSize(wxSize(300, 200));
        SetSize(300, 200);
    }
    bool isWizard() override { return m_steps > 0; }
    bool showFinish() override { return m_finish; }
    bool canDoNext() override { return m_steps > 0 && step < m_steps - 1; }
    bool canDoPrev() override { return m_steps > 0 && step > 0; }
    void next() override { ++step; }
    void prev() override { --step; }
    void commit() override { ++commits; }
    void pageShown() override { ++shown; }

    int step = 0;
    int commits = 0;
    int shown = 0;

private:
    int m_steps;
    bool m_finish;
};

// An item whose page, run and cancel answers the test sets.
class FakeItem : public vnSetupItemBase
{
public:
    FakeItem(const wxString& title, const wxString& description = "A step of the test.")
        : vnSetupItemBase(title, description)
    {
    }

    vnSetupConfigBase* getConfiguration(wxWindow* parent) override
    {
        ++pagesMade;
        if (!hasPage)
            return nullptr;
        page = new FakePage(parent, this, steps);
        return page;
    }
    void applyConfiguration(vnSetupConfigBase*) override { ++applied; }
    void earlyCancel() override { ++earlyCancels; }
    bool shouldDisplay() override { return display; }
    void start() override
    {
        ++starts;
        if (onStart)
            onStart(*this);
    }
    bool completed() override { return done.load(); }
    int requestCancel() override { return cancelAnswer; }
    bool cancelCompleted() override { return cancelDone.load(); }

    bool hasPage = true;
    bool display = true;
    int steps = 0;
    FakePage* page = nullptr;
    int pagesMade = 0;
    int applied = 0;
    int earlyCancels = 0;
    int starts = 0;
    std::function<void(FakeItem&)> onStart;
    std::atomic<bool> done{true};
    int cancelAnswer = 0;
    std::atomic<bool> cancelDone{true};
};

// What the four signals of an item delivered, in order, as "message:<text>:<log>",
// "percent:<n>", "error:<text>" and "warning:<text>".
class SignalRecord
{
public:
    explicit SignalRecord(vnSetupItemBase& item)
    {
        m_slots.addSlot(item.sigProgressMessage.connect(
            new Slot_3_MemFunc<SignalRecord, vnSetupItemBase*, const wxString&, bool>(
                &item.sigProgressMessage, this, &SignalRecord::message)));
        m_slots.addSlot(item.sigProgressPercent.connect(new Slot_2_MemFunc<SignalRecord, vnSetupItemBase*, int>(
            &item.sigProgressPercent, this, &SignalRecord::percent)));
        m_slots.addSlot(item.sigError.connect(new Slot_2_MemFunc<SignalRecord, vnSetupItemBase*, const wxString&>(
            &item.sigError, this, &SignalRecord::error)));
        m_slots.addSlot(item.sigWarning.connect(new Slot_2_MemFunc<SignalRecord, vnSetupItemBase*, const wxString&>(
            &item.sigWarning, this, &SignalRecord::warning)));
    }

    std::vector<std::string> events;
    std::vector<bool> onMainThread;

private:
    void note(const wxString& text)
    {
        events.push_back(text.utf8_string());
        onMainThread.push_back(wxThread::IsMain());
    }
    void message(vnSetupItemBase*, const wxString& text, bool log)
    {
        note("message:" + text + (log ? ":log" : ":nolog"));
    }
    void percent(vnSetupItemBase*, int value) { note(wxString::Format("percent:%d", value)); }
    void error(vnSetupItemBase*, const wxString& text) { note("error:" + text); }
    void warning(vnSetupItemBase*, const wxString& text) { note("warning:" + text); }

    SlotContainer m_slots;
};

// Sends a button click of that id to the window, as the button itself would.
inline void click(wxWindow* window, int id)
{
    wxWindow* button = wxWindow::FindWindowById(id, window);
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button ? button : window);
    window->GetEventHandler()->ProcessEvent(event);
}

// Runs the act on each shown modal dialog of the type, in turn, once per dialog, while
// the object lives: acts[0] on the first such dialog, acts[1] on the next one, ...
template <typename Dialog>
class OnModal : public wxTimer
{
public:
    explicit OnModal(std::vector<std::function<void(Dialog&)>> acts)
        : m_acts(std::move(acts))
    {
        Start(30);
    }
    ~OnModal() override { Stop(); }

    void Notify() override
    {
        if (m_busy || m_next >= m_acts.size())
            return;
        bool lastStillModal = false;
        Dialog* found = nullptr;
        for (wxWindow* window : wxTopLevelWindows)
        {
            auto* dialog = dynamic_cast<Dialog*>(window);
            if (!dialog || !dialog->IsModal())
                continue;
            if (dialog == m_last)
                lastStillModal = true;
            else if (!found)
                found = dialog;
        }
        if (!lastStillModal)
            m_last = nullptr;
        if (found)
        {
            Dialog* dialog = found;
            m_last = dialog;
            m_busy = true;
            const size_t index = m_next++;
            m_acts[index](*dialog);
            m_busy = false;
            return;
        }
    }
    size_t acted() const { return m_next; }

private:
    std::vector<std::function<void(Dialog&)>> m_acts;
    size_t m_next = 0;
    bool m_busy = false;
    Dialog* m_last = nullptr;
};
} // namespace SetupTestKit
