#include "Gui/Controls/Player.h"

#include <wx/app.h>

#include "Gui/Controls/wdPlayerFinder.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"

Player* Player::inst()
{
    static Player registry;
    return &registry;
}

bool Player::getActivePlayer(wxString* name, int* siteId, bool, bool)
{
    wxString activeName;
    int activeSite = 0;
    HandHistoryDatabaseImport::getPlayerHooks().getActivePlayer(activeName, activeSite);
    if (name)
        *name = activeName;
    if (siteId)
        *siteId = activeSite;
    return !activeName.IsEmpty();
}

void Player::setActivePlayer(const wxString& name, int siteId)
{
    HandHistoryDatabaseImport::getPlayerHooks().setActivePlayer(name, siteId);
    sigChanged.emit();
}

namespace
{
Player::Chooser& chooser()
{
    static Player::Chooser current;
    return current;
}
} // namespace

Player::Chooser Player::setChooser(Chooser replacement)
{
    std::swap(replacement, chooser());
    return replacement;
}

bool Player::verifyActivePlayer(bool prompt)
{
    if (getActivePlayer(nullptr, nullptr, false, true))
        return true;
    return prompt && changeActivePlayer() && getActivePlayer(nullptr, nullptr, false, true);
}

bool Player::changeActivePlayer()
{
    if (chooser())
        return chooser()();
    wdPlayerFinder finder(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, true);
    return finder.ShowModal() == wxID_OK;
}

bool Player::getPreviousPlayers(Array<wxString>& names, Array<int>& siteIds)
{
    Array<wxString> foundNames;
    Array<int> foundSites;
    HandHistoryDatabaseImport::getPlayerHooks().getPreviousPlayers(foundNames, foundSites);
    // The keeper may hand out its own storage; callers change their lists freely.
    foundNames.makePrivate();
    foundSites.makePrivate();
    names = foundNames;
    siteIds = foundSites;
    return true;
}
