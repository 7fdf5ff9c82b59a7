#pragma once

// Helpers for tests that drive the real message dialog: it runs modally inside the code
// under test, so the test acts on it from a timer that the modal loop dispatches.

#include <deque>
#include <functional>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "Core/CoreHooks.h"
#include "Gui/GuiCoreHooks.h"
#include "Gui/WindowDialogMessage.h"

namespace MessageDialogDriver
{
// Answers every message box with OK and records what it was asked, for the life of the
// object; the hook installed before comes back afterwards.
class RecordedBoxes
{
public:
    explicit RecordedBoxes(std::vector<CoreHooks::MessageDialogRequest>& boxes)
        : m_previous(CoreHooks::setMessageDialog([&boxes](const CoreHooks::MessageDialogRequest& request) {
            boxes.push_back(request);
            return wxOK;
        }))
    {
    }
    ~RecordedBoxes() { CoreHooks::setMessageDialog(m_previous); }
    RecordedBoxes(const RecordedBoxes&) = delete;
    RecordedBoxes& operator=(const RecordedBoxes&) = delete;

private:
    CoreHooks::MessageDialogFn m_previous;
};

// Answers the message boxes in turn from a list (OK once it is used up) and records what
// they asked, for the life of the object.
class Answers
{
public:
    explicit Answers(std::deque<int> answers = {})
        : m_answers(std::move(answers))
        , m_previous(CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            boxes.push_back(request);
            if (m_answers.empty())
                return static_cast<int>(wxOK);
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        }))
    {
    }
    ~Answers() { CoreHooks::setMessageDialog(m_previous); }
    Answers(const Answers&) = delete;
    Answers& operator=(const Answers&) = delete;

    std::vector<CoreHooks::MessageDialogRequest> boxes;

private:
    std::deque<int> m_answers;
    CoreHooks::MessageDialogFn m_previous;
};

// The program's own dialog and notifier behind the core's hooks for the life of the
// object; the hooks that were installed before come back afterwards.
class ScopedGuiHooks
{
public:
    ScopedGuiHooks()
        : m_dialog(CoreHooks::setMessageDialog({}))
        , m_box(CoreHooks::setMessageBox({}))
        , m_main(CoreHooks::setMainWindow({}))
        , m_notifier(CoreHooks::setNotifier({}))
    {
        GuiCoreHooks::install();
    }
    ~ScopedGuiHooks()
    {
        CoreHooks::setMessageDialog(m_dialog);
        CoreHooks::setMessageBox(m_box);
        CoreHooks::setMainWindow(m_main);
        CoreHooks::setNotifier(m_notifier);
    }
    ScopedGuiHooks(const ScopedGuiHooks&) = delete;
    ScopedGuiHooks& operator=(const ScopedGuiHooks&) = delete;

private:
    CoreHooks::MessageDialogFn m_dialog;
    CoreHooks::MessageBoxFn m_box;
    CoreHooks::MainWindowFn m_main;
    CoreHooks::NotifierFn m_notifier;
};

// The message dialog that runs modally now, or null.
inline WindowDialogMessage* modalDialog()
{
    for (wxWindow* window : wxTopLevelWindows)
    {
        auto* dialog = dynamic_cast<WindowDialogMessage*>(window);
        if (dialog && dialog->IsModal() && !dialog->IsBeingDeleted())
            return dialog;
    }
    return nullptr;
}

// A click on the dialog's button with that identifier, as the button sends it.
inline bool click(wxWindow* dialog, int id)
{
    auto* button = dynamic_cast<wxButton*>(dialog->FindWindow(id));
    if (!button)
        return false;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
    return true;
}

// The Escape key as the dialog's keyboard hook receives it.
inline void pressEscape(wxWindow* dialog)
{
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = WXK_ESCAPE;
    event.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(event);
}

// The close box of the title bar: a close request that may be refused.
inline void pressCloseBox(wxWindow* dialog)
{
    dialog->Close(false);
}

inline wxCheckBox* optOutBox(wxWindow* dialog)
{
    for (wxWindow* child : dialog->GetChildren())
    {
        if (auto* box = dynamic_cast<wxCheckBox*>(child))
            return box;
    }
    return nullptr;
}

inline void tick(wxCheckBox* box)
{
    box->SetValue(true);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(1);
    box->GetEventHandler()->ProcessEvent(event);
}

// Runs `act` once on the GUI thread as soon as a message dialog runs modally (polling
// every 20 ms), for as long as the object lives.
class OnModal : public wxTimer
{
public:
    explicit OnModal(std::function<void(WindowDialogMessage*)> act)
        : m_act(std::move(act))
    {
        Start(20);
    }
    ~OnModal() override { Stop(); }
    void Notify() override
    {
        if (m_done)
            return;
        if (WindowDialogMessage* dialog = modalDialog())
        {
            m_done = true;
            Stop();
            m_act(dialog);
        }
    }
    bool done() const { return m_done; }

private:
    std::function<void(WindowDialogMessage*)> m_act;
    bool m_done = false;
};
}
