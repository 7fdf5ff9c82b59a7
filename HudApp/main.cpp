// VelvaneHud4: the entry point of the HUD program.

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/log.h>

#include "HudApp/HudApp.h"

wxIMPLEMENT_APP_NO_MAIN(HudApp);

int main(int argc, char** argv)
{
    // Toolkit assertions are neither evaluated nor reported, and the toolkit's debug
    // messages are dropped.
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
    return wxEntry(argc, argv);
}
