// What the hand views ask of the main program: its settings store, the site registry,
// the hand notes and the player statistics.

#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Gui/Controls/Player.h"
#include "Gui/HandViews/HandViewsEnvironment.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Notes/NotesManager.h"

namespace HandViewsEnvironment
{
bool setting(const char* key, bool defaultValue)
{
    return Options::getBoolean("HandFormatting", key, defaultValue);
}

wxString webSiteUrl()
{
    return Options::getString("General", "WebSiteUrl", "https://www.velvane.com");
}

notes_e streetNotes(const wxString& site, const wxString& handNo, bool tournament, Array<wxString>& preflop,
                    Array<wxString>& flop, Array<wxString>& turn, Array<wxString>& river)
{
    SiteInterface* siteInterface = SiteInterfaceManager::sm_inst.getInterface(site, true);
    if (!siteInterface)
        return NOTES_NONE;
    const bool read = NotesManager::m_inst.getHandStreetNote(ConnectionManager::inst()->getActiveDatabase(),
                                                             siteInterface->getSiteID(), handNo, tournament, preflop,
                                                             flop, turn, river);
    return read ? NOTES_READ : NOTES_FAILED;
}

bool playerStats(const wxString& database, const wxString& player, const wxString& site, const wxString& section,
                 int gameKind, const Array<wxString>& statistics, Array<wxString>& values, const wxDateTime& before)
{
    wxString error;
    wxDateTime date = before;
    Array<wxString> names;
    for (int i = 0; i < statistics.getCount(); ++i)
        names.add(statistics[i]);
    return Player::inst()->getStatsFor(database, player, site, section, gameKind, names, &values, error,
                                       date.IsValid() ? &date : nullptr);
}
} // namespace HandViewsEnvironment
