// What the hand views ask of the HUD program: the main program's settings file for the
// "HandFormatting" switches. The HUD reads neither notes nor player statistics.

#include "Gui/HandViews/HandViewsEnvironment.h"
#include "Core/FileFunctions.h"
#include "HudApp/Settings/Options.h"

namespace HandViewsEnvironment
{
bool setting(const char* key, bool defaultValue)
{
    return Options::getBoolean("HandFormatting", key, defaultValue);
}

wxString webSiteUrl()
{
    const wxString url = Options::getString("General", "WebSiteUrl", "https://www.velvane.com");
    return url.empty() ? wxString("https://www.velvane.com") : url;
}

wxString deckFile(const wxString& name)
{
    return wxThemeFile(name, 1);
}

notes_e streetNotes(const wxString&, const wxString&, bool, Array<wxString>&, Array<wxString>&, Array<wxString>&,
                    Array<wxString>&)
{
    return NOTES_NONE;
}

bool playerStats(const wxString&, const wxString&, const wxString&, const wxString&, int, const Array<wxString>&,
                 Array<wxString>&, const wxDateTime&)
{
    return false;
}
} // namespace HandViewsEnvironment
