#pragma once

#include <wx/string.h>

// The HUD program's display choices of the main program: the card-deck theme sent as
// "ThemeDeck" (the replayer and ICM themes are always empty here). Message boxes of the
// shared parts offer no opt-out in this program. Any thread.
class GuiOptions
{
public:
    GuiOptions() = delete;

    static wxString themeDeck();
    static void themeDeck(const wxString& value);
    static wxString themeReplayer();
    static wxString themeIcm();

    static bool messageOptOut(const wxString& message);

    // The window and control settings of the shared controls, in the HUD program's own
    // settings. The shared controls do not call them while vnSetHudControls is on.
    static wxString getString(const wxString& group, const wxString& key, const wxString& defaultValue);
    static void setString(const wxString& group, const wxString& key, const wxString& value);
};
