#pragma once

// A real main window with its menu bar, in a user folder of the test's own with the log
// on, for the tests of the menu bar and the menu commands. The services of the main
// window and of its menus start empty (every other part of the program missing) and are
// emptied again afterwards.

#include <memory>
#include <vector>

#include <wx/menu.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Gui/WindowMain.h"
#include "Gui/WindowMainMenuIds.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"

class MainMenuFixture : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        WindowMain::services() = WindowMain::Services();
        mainMenuServices() = MainMenuServices();
        makeWindow();
    }

    void TearDown() override
    {
        destroyWindow();
        ApplicationOptions::isExiting(false);
        WindowMain::services() = WindowMain::Services();
        mainMenuServices() = MainMenuServices();
        m_user.reset();
    }

    void makeWindow()
    {
        m_window = new WindowMain(nullptr, "Velvane 4");
        m_window->initMenu();
    }

    void destroyWindow()
    {
        if (!m_window)
            return;
        m_window->Destroy();
        m_window = nullptr;
        pumpEvents();
        ApplicationOptions::isExiting(false);
    }

    // A command as the menu bar sends it.
    void command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_window);
        m_window->ProcessWindowEvent(event);
    }

    // The main window's log lines so far.
    std::vector<wxString> logged() const { return m_user->logged("WindowMain"); }

    bool loggedLine(const wxString& text) const
    {
        for (const wxString& line : logged())
        {
            if (line == text)
                return true;
        }
        return false;
    }

    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    WindowMain* m_window = nullptr;
};
