// Player and alias questions of the lookup manager, asked straight of the database. Each
// has a form that is given a connection and one that takes its own from the connection
// manager; none touches a cache or the manager's lock.
#include "Core/TextEscapes.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/LookupManager.h"

namespace
{
// The requester text names the calling method for the connection manager. The error text is
// dropped here, so callers learn of a failure only through a null connection, which the overloads
// taking a connection check for.
SmartPointer<Connection> connectionTo(const wxString& database, const char* requester)
{
    wxString error;
    return ConnectionManager::inst()->getConnectionWait(database, error, requester, true);
}

// A player's search name between the quotes of an escape-string literal.
wxString searchName(const wxString& playerName)
{
    // Lower case is applied because the queries compare with player_name_search. The result is
    // placed between quotes in the statement text, so names must pass through here before they are
    // joined into SQL.
    return vnxSqlSafe(playerName.Lower());
}

// The first row of the statement, or null when it failed or found none.
SmartPointer<ResultSet> firstRow(Connection& connection, const wxString& sql)
{
    SmartPointer<ResultSet> rows = connection.execute(sql);
    // The result set is already on its first row when it is returned, so callers read columns
    // directly; another next() would skip that row. Failure and an empty result both become null.
    if (!rows || !rows->next())
        return SmartPointer<ResultSet>();
    return rows;
}
} // namespace

int LookupManager::getPlayerId(const wxString& database, const wxString& playerName, int siteId)
{
    return getPlayerId(connectionTo(database, "LookupManager::getPlayerID"), playerName, siteId);
}

// A name is looked up within one site. The answer is -1 for a missing connection, a failed
// statement or an unknown player alike.
int LookupManager::getPlayerId(SmartPointer<Connection> connection, const wxString& playerName, int siteId)
{
    if (!connection)
        return -1;
    // The name is joined on after formatting, so a percent sign in it can't be taken for a format
    // specifier.
    SmartPointer<ResultSet> row = firstRow(
        *connection, wxString::Format("SELECT id_player FROM player WHERE id_site=%d AND player_name_search=E'", siteId) +
                         searchName(playerName) + "';");
    return row ? row->getInt(0) : -1;
}

bool LookupManager::getPlayer(const wxString& database, int playerId, wxString& playerName, int& siteId)
{
    return getPlayer(connectionTo(database, "LookupManager::getPlayer"), playerId, playerName, siteId);
}

// Both outputs are written only when a row was found; on false they keep their previous values.
bool LookupManager::getPlayer(SmartPointer<Connection> connection, int playerId, wxString& playerName, int& siteId)
{
    if (!connection)
        return false;
    SmartPointer<ResultSet> row =
        firstRow(*connection, wxString::Format("SELECT id_site, player_name FROM player WHERE id_player=%d;", playerId));
    if (!row)
        return false;
    // The column numbers follow the SELECT list: 0 is id_site and 1 is player_name.
    siteId = row->getInt(0);
    playerName = row->getString(1);
    return true;
}

bool LookupManager::isPlayerAliased(const wxString& database, const wxString& playerName, int siteId)
{
    return isPlayerAliased(connectionTo(database, "LookupManager::isPlayerAliased"), playerName, siteId);
}

bool LookupManager::isPlayerAliased(SmartPointer<Connection> connection, const wxString& playerName, int siteId)
{
    if (!connection)
        return false;
    SmartPointer<ResultSet> row =
        firstRow(*connection, "SELECT id_player_alias FROM player WHERE player_name_search=E'" + searchName(playerName) +
                                  wxString::Format("' and id_site=%d;", siteId));
    // A nonzero id_player_alias marks an aliased player. False can also mean that the player is
    // unknown or the query failed.
    return row && row->getInt(0) != 0;
}

bool LookupManager::getPlayerAlias(const wxString& database, const wxString& playerName, int siteId,
                                   wxString& aliasName, int& aliasSite)
{
    return getPlayerAlias(connectionTo(database, "LookupManager::getPlayerAlias"), playerName, siteId, aliasName,
                          aliasSite);
}

// The inner query finds the alias id of the named player and the outer one reads that alias's own
// row, so the name and site returned belong to the alias, not to the player asked about.
bool LookupManager::getPlayerAlias(SmartPointer<Connection> connection, const wxString& playerName, int siteId,
                                   wxString& aliasName, int& aliasSite)
{
    if (!connection)
        return false;
    SmartPointer<ResultSet> row = firstRow(
        *connection, "SELECT player_name, id_site FROM player WHERE id_player = (SELECT p.id_player_alias FROM player p "
                     "WHERE p.player_name_search=E'" +
                         searchName(playerName) + wxString::Format("' and p.id_site=%d);", siteId));
    // A row with site 0 counts as no alias, just like no row at all. The test comes before the
    // assignments, so the outputs stay untouched on false.
    if (!row || row->getInt(1) == 0)
        return false;
    aliasName = row->getString(0);
    aliasSite = row->getInt(1);
    return true;
}
