#pragma once

// What the main window's suites share: message boxes answered by caption and
// recorded, the main window's services with flags of the test's own, and a main
// window that is made for one test and gone after it.

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/toplevel.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/CoreHooks.h"
#include "Core/Settings/GuiOptions.h"
#include "Gui/WindowDialogNewFeatures.h"
#include "Gui/WindowMain.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"

namespace WindowMainFixture
{
inline std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// The new-features page of this version counts as seen in the current user folder: the
// main window's step after the start would open it modally, and only a test about the
// page answers it.
inline void newFeaturesSeen()
{
    GuiOptions::setBoolean("NewFeaturesShown", wxString::Format("%d", WindowDialogNewFeatures::description().version),
                           true);
}

// Answers every message box by its caption (OK when the caption has no answer)
// and records what was asked, for the life of the object.
class AnsweredBoxes
{
public:
    AnsweredBoxes()
        : m_previous(CoreHooks::setMessageDialog(
              [this](const CoreHooks::MessageDialogRequest& request)
              {
                  asked.push_back(request);
                  auto answer = answers.find(utf8(request.caption));
                  return answer == answers.end() ? wxOK : answer->second;
              }))
    {
    }
    ~AnsweredBoxes() { CoreHooks::setMessageDialog(m_previous); }
    AnsweredBoxes(const AnsweredBoxes&) = delete;
    AnsweredBoxes& operator=(const AnsweredBoxes&) = delete;

    std::vector<std::string> captions() const
    {
        std::vector<std::string> result;
        for (const CoreHooks::MessageDialogRequest& request : asked)
            result.push_back(utf8(request.caption));
        return result;
    }

    // Every box as "caption: message", for failure messages.
    std::string describe() const
    {
        std::string result;
        for (const CoreHooks::MessageDialogRequest& request : asked)
            result += "\n" + utf8(request.caption) + ": " + utf8(request.message);
        return result;
    }

    std::map<std::string, int> answers;
    std::vector<CoreHooks::MessageDialogRequest> asked;

private:
    CoreHooks::MessageDialogFn m_previous;
};

// The main window's services for one test: the application's flags are the
// test's own (the message boxes stop once the window closes, as with the
// application), everything else missing until the test installs it.
class ScopedServices
{
public:
    ScopedServices()
        : m_saved(WindowMain::services())
        , m_previousClosing(CoreHooks::setShellClosing([this] { return closing.load() || forcedExit.load(); }))
    {
        WindowMain::Services& services = WindowMain::services();
        services = WindowMain::Services();
        services.isForcedExit = [this] { return forcedExit.load(); };
        services.setForcedExit = [this] { forcedExit = true; };
        services.setMainWindowClosing = [this] { closing = true; };
    }
    ~ScopedServices()
    {
        WindowMain::services() = m_saved;
        CoreHooks::setShellClosing(m_previousClosing);
    }
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

    WindowMain::Services& operator*() { return WindowMain::services(); }
    WindowMain::Services* operator->() { return &WindowMain::services(); }

    std::atomic<bool> forcedExit{false};
    std::atomic<bool> closing{false};

private:
    WindowMain::Services m_saved;
    CoreHooks::ShellClosingFn m_previousClosing;
};

// Destroys the main window (when it is still there) and waits until it is gone;
// the program's exiting state that its destructor sets is undone for the next
// test.
inline void destroyMainWindow()
{
    if (WindowMain* window = WindowMain::get())
    {
        if (!window->IsBeingDeleted())
            window->Destroy();
        GuiFixture::pumpUntil([] { return WindowMain::get() == nullptr; }, 5000);
    }
    GuiFixture::pumpEvents(20);
    ApplicationOptions::isExiting(false);
    ApplicationOptions::isInStartup(false);
}
} // namespace WindowMainFixture
