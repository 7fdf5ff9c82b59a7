#pragma once

// The frame of the filter-control tests, with what the program has at start for these
// controls: the main window's receiver of GUI executors (deferred entry removals run on
// the next turn of the event loop through it), message boxes answered through the
// message-box hook from a script, file dialogs answered through their seam, and modal
// dialogs driven from a timer that their modal loop dispatches.

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <wx/button.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "Core/CoreHooks.h"
#include "Core/FileDialogs.h"
#include "FilterPanels/FilterPanelsFixture.h"
#include "Filters/FilterManager.h"
#include "Gui/GuiExecutorReceiver.h"

namespace FilterDialogsTest
{
// A filter of one enabled entry named and described `name`.
inline Filter single(const wxString& name, const wxString& section = "Cash")
{
    Filter filter(section);
    filter.appendFilter(name, Array<wxString>(), name);
    return filter;
}

// A filter whose root is the group.
inline Filter ofGroup(const Filter::group& group, const wxString& section = "Cash")
{
    Filter filter(section);
    filter.setFilters(group);
    return filter;
}

inline Filter::group rootOf(const Filter& filter)
{
    Filter::group root;
    filter.getFilters(root);
    return root;
}

// A group of the type over single-entry subgroups, one per character of `names`.
inline Filter::group groupOf(Filter::group_type_e type, const char* names, const wxString& section = "Cash")
{
    Filter::group group;
    group.section = section;
    group.type = type;
    for (const char* c = names; *c; ++c)
        group.groups.add(rootOf(single(wxString(*c), section)));
    return group;
}

// A press and release in the middle of the window, with the modifiers held.
inline void clickWith(wxWindow* window, bool ctrl, bool shift)
{
    const wxPoint middle(window->GetSize().x / 2, window->GetSize().y / 2);
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP})
    {
        wxMouseEvent event(type);
        event.SetPosition(middle);
        event.m_leftDown = type == wxEVT_LEFT_DOWN;
        event.m_controlDown = ctrl;
        event.m_shiftDown = shift;
        event.SetEventObject(window);
        window->HandleWindowEvent(event);
    }
}

// A button's click as the button sends it.
inline bool pressButton(wxWindow* parent, int id)
{
    auto* button = dynamic_cast<wxButton*>(parent->FindWindow(id));
    if (!button || !button->IsEnabled())
        return false;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
    return true;
}

inline bool buttonEnabled(wxWindow* parent, int id)
{
    wxWindow* button = parent->FindWindow(id);
    return button && button->IsEnabled();
}

// Answers message boxes from a queue (OK once it is empty) and records each request.
class ScriptedBoxes
{
public:
    ScriptedBoxes()
        : m_previous(CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            boxes.push_back(request);
            if (answers.empty())
                return wxOK;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        }))
    {
    }
    ~ScriptedBoxes() { CoreHooks::setMessageDialog(m_previous); }
    ScriptedBoxes(const ScriptedBoxes&) = delete;
    ScriptedBoxes& operator=(const ScriptedBoxes&) = delete;

    std::deque<int> answers;
    std::vector<CoreHooks::MessageDialogRequest> boxes;

private:
    CoreHooks::MessageDialogFn m_previous;
};

// Answers file dialogs with the given paths (none: Cancel) and records each request.
class ScriptedFileDialogs
{
public:
    ScriptedFileDialogs()
        : m_previous(vnxSetFileDialogFactory([this](const FileDialogRequest& request, wxArrayString& paths) {
            requests.push_back(request);
            if (answer.empty())
                return static_cast<int>(wxID_CANCEL);
            for (const wxString& path : answer)
                paths.Add(path);
            return static_cast<int>(wxID_OK);
        }))
    {
    }
    ~ScriptedFileDialogs() { vnxSetFileDialogFactory(m_previous); }
    ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
    ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

    std::vector<wxString> answer;
    std::vector<FileDialogRequest> requests;

private:
    FileDialogFactory m_previous;
};

// Runs each step once on the GUI thread as soon as a modal dialog of type T is up that no
// earlier step has seen yet... or the same one, when the step returns false (it is asked
// again on the next tick).
template <typename T>
class OnModalDialog : public wxTimer
{
public:
    explicit OnModalDialog(std::vector<std::function<bool(T*)>> steps)
        : m_steps(std::move(steps))
    {
        Start(20);
    }
    ~OnModalDialog() override { Stop(); }
    void Notify() override
    {
        if (m_next >= m_steps.size() || m_busy)
            return;
        for (wxWindow* window : wxTopLevelWindows)
        {
            auto* dialog = dynamic_cast<T*>(window);
            if (dialog && dialog->IsModal() && !dialog->IsBeingDeleted())
            {
                // A step may run a modal loop of its own, which dispatches this timer.
                m_busy = true;
                if (m_steps[m_next](dialog))
                    ++m_next;
                m_busy = false;
                return;
            }
        }
    }
    bool done() const { return m_next >= m_steps.size(); }

private:
    std::vector<std::function<bool(T*)>> m_steps;
    size_t m_next = 0;
    bool m_busy = false;
};
} // namespace FilterDialogsTest

class FilterDialogsFixture : public FilterPanelsFixture
{
protected:
    void SetUp() override
    {
        FilterPanelsFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_receiver = std::make_unique<GuiExecutorReceiver>(m_frame);
        m_receiver->setReady();
        // The store is the program's one: a test starts with its own empty user folder.
        forgetQuickFilters();
    }

    void TearDown() override
    {
        if (IsSkipped())
            return;
        forgetQuickFilters();
        m_receiver.reset();
        FilterPanelsFixture::TearDown();
    }

    // Empties the list in memory (so the next listing reads this test's file).
    static void forgetQuickFilters()
    {
        FilterManager* store = FilterManager::inst();
        for (const wxString& section : {wxString("Cash"), wxString("Tournament")})
            for (const wxString& name : store->getQuickFilters(section))
                store->removeQuickFilter(section, name);
    }

    // A one-page Add Filter catalogue of two toggles.
    void writeSmallCatalogue()
    {
        writeCatalogue(R"(<Filters>
  <Page name="Main" display="Main">
    <Group name="Choices">
      <Item type="Toggle" name="Alpha" filter="VPIP"/>
      <Item type="Toggle" name="Beta" filter="Saw Flop"/>
    </Group>
  </Page>
</Filters>
)");
    }

    std::unique_ptr<GuiExecutorReceiver> m_receiver;
};
