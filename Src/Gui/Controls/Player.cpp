#include "Gui/Controls/Player.h"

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
