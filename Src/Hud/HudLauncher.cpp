#include "Hud/HudLauncher.h"

#include <unistd.h>

#include <wx/defs.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "Core/CoreHooks.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Hud/HudManager.h"

namespace
{
const char* const kComponent = "HudLauncher";
}

wxString HudLauncher::hudPath()
{
    return Options::getAppDirectory() + "/" + HudManager::hudProcessName;
}

HudLauncher::HudLauncherInternal::~HudLauncherInternal()
{
    // An executor dropped without running (the program is ending) must not leave the
    // manager waiting.
    m_state->done.SetEvent();
}

void HudLauncher::HudLauncherInternal::execute()
{
    wxString failure;
    {
        std::lock_guard<std::mutex> guard(m_state->mutex);
        if (m_state->abandoned)
        {
            m_state->done.SetEvent();
            return;
        }
        const wxString path = hudPath();
        if (wxFileName::FileExists(path) && access(path.fn_str(), X_OK) == 0)
        {
            logMessage(kComponent, "Launching: " + path);
            m_state->pid = vnExecute(path, wxString(), wxEXEC_ASYNC);
            if (m_state->pid == 0)
            {
                logMessage(kComponent, "(Error) Unable to launch Velvane Hud");
                failure = "The Hud executable could not be launched.";
            }
        }
        else
        {
            logMessage(kComponent, "(Error) Unable to locate Velvane Hud executable");
            failure = "The Hud executable could not be found.";
        }
    }
    // The box waits for the user; a manager that is being stopped must not wait for the
    // lock meanwhile.
    if (!failure.empty())
        CoreHooks::messageBox(failure, "Fatal Error", wxOK | wxICON_ERROR);
    m_state->done.SetEvent();
}
