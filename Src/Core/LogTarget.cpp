#include "Core/LogTarget.h"

#include <cerrno>
#include <cstdlib>

#include "Core/CoreHooks.h"
#include "Core/Log.h"

namespace
{
// The toolkit appends " (error <code>: <description>)" to messages about failed system
// calls. A full disk is the system's ENOSPC ("No space left on device").
wxString fullDiskMarker()
{
    return wxString::Format("(error %d:", ENOSPC);
}
}

vnLogger::vnLogger()
{
    wxLog::DontCreateOnDemand();
    wxLog::SetActiveTarget(this);
}

vnLogger::~vnLogger()
{
    // On the main thread this turns the toolkit's logging off for every thread; on any
    // other thread the toolkit turns it off for that thread only.
    wxLog::EnableLogging(false);
    if (wxLog::GetActiveTarget() == this)
        wxLog::SetActiveTarget(nullptr);
}

void vnLogger::DoLogText(const wxString& msg)
{
    // The image library warns about the colour profiles of many ordinary PNG files.
    if (msg.Contains("known incorrect sRGB profile"))
        return;
    logMessage("wxWidgets", msg);
    if (msg.Contains(fullDiskMarker()))
    {
        CoreHooks::messageBox("Your disk drive is currently out of disk space.\n\n"
                              "Please free up some space and restart Velvane.\n\n"
                              "Velvane will now exit.",
                              "Out of Disk Space", wxOK | wxICON_ERROR);
        CoreHooks::exitProgram(EXIT_FAILURE);
    }
}
