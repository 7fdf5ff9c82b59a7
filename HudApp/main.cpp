// VelvaneHud4: the entry point of the HUD program.

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/log.h>

#include "Core/System.h"
#include "HudApp/HudApp.h"
#include "HudApp/HudVersion.h"
#include "HudApp/Settings/Options.h"

wxIMPLEMENT_APP_NO_MAIN(HudApp);

int main(int argc, char** argv)
{
    // First, so that a fault anywhere in the start leaves its report; the main program
    // bundles the HUD's reports ("VelvaneHud4_...") with its own at its next start.
    const wxString version = wxString(hudProgramName) + hudVersionSuffix;
    const wxString reports = vnx::ExceptionHandler::reportFolder(Options::getUserDirectory());
    vnx::ExceptionHandler::install("VelvaneHud4", version.utf8_str(), reports.wc_str());
    // Toolkit assertions are neither evaluated nor reported, and the toolkit's debug
    // messages are dropped.
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
    return wxEntry(argc, argv);
}
