// Players of imported hands: the player cache, aliases, the two special players, and the
// heroes that become the active player or join the previous players.

#include "Core/Exception.h"
#include "Core/Log.h"
#include "Core/TextEscapes.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"
#include "Players/Player.h"

using DatabaseVariables = HandHistoryDatabaseImport::DatabaseVariables;

namespace
{
// Text of the last failed insert on this thread, written by getPlayerID and read through
// playerError(). A later success does not clear it, so it has a meaning only right after
// kPlayerNotStored came back on the same thread.
thread_local wxString t_playerError;

// Held just long enough to copy or swap the hooks, never while one of them runs.
std::mutex g_playerHooksLock;
HandHistoryDatabaseImport::PlayerHooks g_playerHooks;

// Works on a copy and fills each empty slot, so callers can invoke any of the functions without a
// null test and without holding the lock.
HandHistoryDatabaseImport::PlayerHooks playerHooks()
{
    std::lock_guard<std::mutex> guard(g_playerHooksLock);
    HandHistoryDatabaseImport::PlayerHooks hooks = g_playerHooks;
    // In place of any function not installed: the players subsystem itself.
    if (!hooks.getActivePlayer)
        hooks.getActivePlayer = [](wxString& name, int& siteId) {
            Player::inst()->getActivePlayer(&name, &siteId, false, false);
        };
    if (!hooks.setActivePlayer)
        hooks.setActivePlayer = [](const wxString& name, int siteId) { Player::inst()->setActivePlayer(name, siteId); };
    if (!hooks.getPreviousPlayers)
        hooks.getPreviousPlayers = [](Array<wxString>& names, Array<int>& siteIds) {
            Player::inst()->getPreviousPlayers(names, siteIds);
        };
    if (!hooks.setPreviousPlayers)
        hooks.setPreviousPlayers = [](const Array<wxString>& names, const Array<int>& siteIds, bool notify) {
            Player::inst()->setPreviousPlayers(names, siteIds, notify);
        };
    if (!hooks.findPlayer)
        hooks.findPlayer = [](const wxString& name, int siteId) { return Player::inst()->findPlayer(name, siteId); };
    return hooks;
}
}

// Returns the set that was installed before, so a caller can put it back later. Functions missing
// from that set stay empty here, while getPlayerHooks() hands them out filled in.
HandHistoryDatabaseImport::PlayerHooks HandHistoryDatabaseImport::setPlayerHooks(PlayerHooks hooks)
{
    std::lock_guard<std::mutex> guard(g_playerHooksLock);
    std::swap(g_playerHooks, hooks);
    return hooks;
}

HandHistoryDatabaseImport::PlayerHooks HandHistoryDatabaseImport::getPlayerHooks()
{
    return playerHooks();
}

// Rebuilds the caches from the player table, holding the cache lock throughout so that no lookup
// sees them half filled. Throws when a special player cannot be stored.
void DatabaseVariables::loadPlayers()
{
    std::lock_guard<std::recursive_mutex> guard(cachesLock);
    playerIds.clear();
    aliasIds.clear();
    // With this set emptied, each hero counts as new again at its next getPlayerID call and passes
    // through processHero once more.
    heroKeys.clear();

    bool loaded = false;
    SmartPointer<ResultSet> count = connection->execute("SELECT count(*), max(id_player) FROM player;");
    if (count && count->next() && count->getInt(0) > 0)
    {
        // New ids continue after the highest stored one: if that is 57, the next player gets 58. A
        // table with only the special players has a maximum of 0, so ordinary ids start at 1.
        nextPlayerId.store(count->getInt(1) + 1);
        SmartPointer<ResultSet> rows = connection->execute("SELECT id_player, id_player_alias, id_site, "
                                                           "player_name_search FROM player ORDER by id_site ASC, "
                                                           "player_name_search ASC;");
        while (rows && rows->next())
        {
            const player_key key(rows->getInt(2), rows->getString(3));
            playerIds[key] = rows->getInt(0);
            // An alias of 0 means none, so aliasIds holds an entry only for players that really
            // stand for another one.
            if (rows->getInt(1) != 0)
                aliasIds[key] = rows->getInt(1);
            loaded = true;
        }
    }
    if (loaded)
        return;

    // Every database holds the two special players, which hand rows name as winners.
    const struct
    {
        const char* name;
        int id;
    } specials[] = {{"[Split Pot]", 0}, {"[No Low Winner]", -1}};
    for (const auto& special : specials)
    {
        player_info player;
        player.id_player = special.id;
        player.id_site = 0;
        player.player_name = special.name;
        player.player_name_search = special.name;
        wxString error;
        if (!connection->execute(generateSQL(player), error, nullptr))
            throw Exception(error);
        playerIds[player_key(0, player.player_name)] = special.id;
    }
}

// Resolves a name to an id from the caches, and stores the player when the name is unknown. Names
// are matched per site and without regard to case. On failure the result is kPlayerNotStored,
// which callers must not take for a player's id.
int DatabaseVariables::getPlayerID(const wxString& name, int siteId, bool realOnly, bool hero, bool anonymous)
{
    const player_key key(siteId, name.Lower());
    bool newHero = false;
    int id = 0;
    {
        // Held across lookup and insert together: otherwise two threads meeting the same new name
        // could both miss it and store it twice.
        std::lock_guard<std::recursive_mutex> guard(cachesLock);
        // The insert succeeds only the first time a key is seen as a hero, which limits
        // processHero to one call per name and site.
        if (hero && heroKeys.insert(key).second)
            newHero = true;

        auto alias = aliasIds.find(key);
        auto known = playerIds.find(key);
        // For a player with id 12 and alias 7 the answer is 7, or 12 when realOnly is set.
        if (!realOnly && alias != aliasIds.end())
            id = alias->second;
        else if (known != playerIds.end())
            id = known->second;
        else
        {
            // Hand rows name the player by id in bulk on other connections: the row must
            // be there before any of them can refer to it.
            int storedId = 0;
            int storedAlias = 0;
            // An insert that failed may mean that the table holds players the cache does not know.
            // From then on an unknown name is looked up in the table first; until then that query
            // is saved.
            if (playerInsertFailed && connection)
            {
                // Should several rows share the name, the lowest id wins, so that repeated lookups
                // agree.
                SmartPointer<ResultSet> found = connection->execute(
                    wxString::Format("SELECT id_player, id_player_alias FROM player WHERE id_site = %d AND "
                                     "player_name_search = E'%s' ORDER BY id_player LIMIT 1;",
                                     siteId, vnxSqlSafe(key.second)));
                if (found && found->next())
                {
                    storedId = found->getInt(0);
                    storedAlias = found->getInt(1);
                }
            }
            if (storedId == 0)
            {
                player_info player;
                // The number is used up even if the insert then fails, so gaps between ids are
                // normal.
                player.id_player = nextPlayerId.fetch_add(1);
                player.id_site = siteId;
                player.player_name = name;
                player.player_name_search = key.second;
                player.anonymous = anonymous;
                // Remains the reported reason when there is no connection, since execute is then
                // not reached.
                wxString error = "No connection";
                if (!connection || !connection->execute(generateSQL(player), error, nullptr))
                {
                    playerInsertFailed = true;
                    // Forgets the hero again, so that a later successful call still announces it.
                    if (newHero)
                        heroKeys.erase(key);
                    t_playerError = "Unable to store player " + name + ": " + error;
                    logMessage("DatabaseVariables", "Error: " + t_playerError);
                    return kPlayerNotStored;
                }
                storedId = player.id_player;
            }
            // Cached only once the row exists; a failed player is therefore tried again at its
            // next hand.
            playerIds[key] = storedId;
            if (storedAlias != 0)
                aliasIds[key] = storedAlias;
            id = !realOnly && storedAlias != 0 ? storedAlias : storedId;
        }
    }
    // Outside the cache lock: the players subsystem has locks and listeners of its own.
    if (newHero)
        processHero(name, siteId);
    return id;
}

wxString DatabaseVariables::playerError()
{
    return t_playerError;
}

// Asks the cache first and the players subsystem only on a miss, after the lock is released.
// Nothing is stored for an unknown name.
bool DatabaseVariables::playerExists(const wxString& name, int siteId)
{
    {
        std::lock_guard<std::recursive_mutex> guard(cachesLock);
        if (playerIds.count(player_key(siteId, name.Lower())) > 0)
            return true;
    }
    return playerHooks().findPlayer(name, siteId) != -1;
}

// The first hero becomes the active player if there is none. A different one is queued for
// addNewHeros, and the hero who is already active needs nothing.
void DatabaseVariables::processHero(const wxString& name, int siteId)
{
    logMessage("DatabaseVariables", wxString::Format("New hero encountered: %s (%d)", name, siteId));
    PlayerHooks hooks = playerHooks();
    wxString activeName;
    int activeSite = 0;
    hooks.getActivePlayer(activeName, activeSite);
    if (activeName.IsEmpty())
    {
        logMessage("DatabaseVariables", wxString::Format("Setting active player: %s (%d)", name, siteId));
        hooks.setActivePlayer(name, siteId);
    }
    else if (activeName != name || activeSite != siteId)
    {
        std::lock_guard<std::recursive_mutex> guard(cachesLock);
        newHeroes.emplace_back(name, siteId);
    }
}

void DatabaseVariables::addNewHeros()
{
    std::vector<std::pair<wxString, int>> heroes;
    {
        std::lock_guard<std::recursive_mutex> guard(cachesLock);
        // Takes the whole queue at once, so the hooks below run without the lock and heroes queued
        // meanwhile wait for the next call.
        heroes.swap(newHeroes);
    }
    if (heroes.empty())
        return;
    PlayerHooks hooks = playerHooks();
    Array<wxString> names;
    Array<int> siteIds;
    hooks.getPreviousPlayers(names, siteIds);
    // Private copies: the lists may share storage with the players subsystem's own.
    names.makePrivate();
    siteIds.makePrivate();
    for (const auto& hero : heroes)
    {
        // Names and sites are parallel lists, so an entry is compared and removed in both. A hero
        // already listed moves to the front instead of appearing twice.
        for (int i = 0; i < names.getCount() && i < siteIds.getCount(); ++i)
        {
            if (names[i] == hero.first && siteIds[i] == hero.second)
            {
                names.removeAt(i);
                siteIds.removeAt(i);
                break;
            }
        }
        logMessage("DatabaseVariables", wxString::Format("Adding hero to list: %s (%d)", hero.first, hero.second));
        // Each hero goes in front of the one before: with C, A listed and heroes A, B queued, the
        // result is B, A, C.
        names.insert(hero.first, 0);
        siteIds.insert(hero.second, 0);
    }
    hooks.setPreviousPlayers(names, siteIds, true);
}

// Both names go through vnxSqlSafe because they stand inside E'' literals. The alias is written as
// 0, which loadPlayers reads as no alias.
wxString DatabaseVariables::generateSQL(const player_info& player)
{
    // The player table has more yes/no columns than the row written here: naming the
    // columns puts the anonymous flag where it belongs.
    return wxString::Format("INSERT INTO player (id_player, id_site, player_name, player_name_search, "
                            "id_player_alias, flg_note, flg_tag, flg_anonymous) "
                            "VALUES (%d, %d, E'%s', E'%s', 0, 'f', 'f', '%s');",
                            player.id_player,
                            player.id_site, vnxSqlSafe(player.player_name), vnxSqlSafe(player.player_name_search),
                            player.anonymous ? "t" : "f");
}
