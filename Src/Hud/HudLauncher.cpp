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
    wxString caption = "Fatal Error";
    {
        std::lock_guard<std::mutex> guard(m_state->mutex);
        if (m_state->abandoned)
        {
            m_state->done.SetEvent();
            return;
        }
        const wxString path = hudPath();
        if (!m_state->channelError.empty())
        {
            // A HUD program on a channel that another account can read or write would take
            // its records and options (log and data folders) from that account.
            logMessage(kComponent, "(Error) Hud not launched: its command channel is not private");
            failure = "The Hud was not started: its command channel could not be created for you alone.\n\n" +
                      m_state->channelError +
                      "\n\nAnother account of this computer may have taken its name. Once that object is "
                      "removed (or the computer restarted), start the Hud again.";
            caption = "Hud Channel Error";
        }
        else if (wxFileName::FileExists(path) && access(path.fn_str(), X_OK) == 0)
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
        CoreHooks::messageBox(failure, caption, wxOK | wxICON_ERROR);
    m_state->done.SetEvent();
}
