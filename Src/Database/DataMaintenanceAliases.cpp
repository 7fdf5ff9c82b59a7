// Player aliases: one screen name counted as another player, and back.
#include <mutex>

#include "Core/Log.h"
#include "Database/ConnectionManager.h"
#include "Database/DataMaintenance.h"
#include "Database/DataMaintenanceInternal.h"

namespace
{
// The component name under which every log line of these alias operations is written.
const char* const kComponent = "ConnectionManager";

// One refusal rule: a count query and the text the caller receives when the count is not zero.
struct AliasCheck
{
    const char* query; // formatted with the screen name, then the player where it names both
    const char* message;
};

// What makes an alias impossible: the screen name has aliases itself, or it met the
// player at a table or in a tournament (its rows would collide with the player's).
const AliasCheck kAliasChecks[] = {
    {"SELECT count(*) FROM player p WHERE p.id_player_alias = %d", "You cannot alias a screen name that has aliases."},
    {"SELECT count(*) FROM cash_hand_summary chs "
     "WHERE EXISTS (SELECT 1 FROM cash_hand_player_statistics a WHERE a.id_hand = chs.id_hand AND a.id_player = %d) "
     "AND EXISTS (SELECT 1 FROM cash_hand_player_statistics m WHERE m.id_hand = chs.id_hand AND m.id_player = %d)",
     "You cannot alias a screen name that has played hands against the player."},
    {"SELECT count(*) FROM tourney_hand_summary ths "
     "WHERE EXISTS (SELECT 1 FROM tourney_hand_player_statistics a WHERE a.id_hand = ths.id_hand AND a.id_player = %d) "
     "AND EXISTS (SELECT 1 FROM tourney_hand_player_statistics m WHERE m.id_hand = ths.id_hand AND m.id_player = %d)",
     "You cannot alias a screen name that has played hands against the player."},
    {"SELECT count(*) FROM tourney_results tr "
     "WHERE EXISTS (SELECT 1 FROM tourney_results a WHERE a.id_tourney = tr.id_tourney AND a.id_player = %d) "
     "AND EXISTS (SELECT 1 FROM tourney_results m WHERE m.id_tourney = tr.id_tourney AND m.id_player = %d)",
     "You cannot alias a screen name that has played tournaments against the player."},
};

// Formatted with the player first and the screen name second.
const char* const kSetAliasStatements[] = {
    "UPDATE cash_hand_summary SET id_winner = %d WHERE id_winner = %d;",
    "UPDATE cash_hand_player_statistics SET id_player = %d WHERE id_player = %d;",
    "UPDATE cash_hand_player_combinations SET id_player = %d WHERE id_player = %d;",
    "UPDATE tourney_hand_summary SET id_winner = %d WHERE id_winner = %d;",
    "UPDATE tourney_hand_player_statistics SET id_player = %d WHERE id_player = %d;",
    "UPDATE tourney_hand_player_combinations SET id_player = %d WHERE id_player = %d;",
    "UPDATE tourney_summary SET id_winner = %d WHERE id_winner = %d;",
    "UPDATE tourney_results SET id_player = %d WHERE id_player_real = %d;",
    "UPDATE cash_table_session_summary SET id_player = %d WHERE id_player_real = %d;",
    "UPDATE player SET id_player_alias = %d WHERE id_player = %d;",
};

// One hand row of the screen name: the hand and the player it is counted for.
struct HandRow
{
    int hand;
    int player;
};

// Appends one HandRow per result row, taking column 0 as the hand and column 1 as the player, so
// the query must select them in that order. A query without rows is a success that adds nothing; a
// failed one returns false with the reason in error.
bool readHandRows(SmartPointer<Connection>& connection, const wxString& sql, Array<HandRow>& rows, wxString& error)
{
    logMessage(kComponent, "Executing query: " + sql);
    SmartPointer<ResultSet> result = connection->execute(sql, error, nullptr);
    if (!result)
        return false;
    while (result->next())
        rows.add(HandRow{result->getInt(0), result->getInt(1)});
    return true;
}
} // namespace

// Counts the screen name `alias` as `player`. The refusal checks run first, then the table updates
// and the cache merge share one transaction, so a failure in either leaves the database as it was.
bool ConnectionManager::setAlias(wxString database, int alias, int player, wxString& error)
{
    // Held until the return, so no other operation that takes this mutex can change the data
    // between the checks and the updates.
    std::lock_guard<std::recursive_mutex> lock(getMutex());
    SmartPointer<Connection> connection = getConnection(database, error, true);
    if (!connection)
        return false;

    for (const AliasCheck& check : kAliasChecks)
    {
        // The screen name comes first here. With alias 12 and player 7, the second check looks for
        // hands holding both a row of 12 and a row of 7.
        const wxString sql = wxString::Format(check.query, alias, player);
        logMessage(kComponent, "Executing: " + sql);
        SmartPointer<ResultSet> result = connection->execute(sql, error, nullptr);
        // A check that cannot be answered refuses: going ahead could merge two players
        // that met at a table.
        if (!result)
            return false;
        // A count(*) yields one row even when nothing matches, so a missing row is an unanswered
        // check and refuses like a failed query.
        if (!result->next())
        {
            error = "Unable to check the alias: " + sql;
            return false;
        }
        // The count is only compared with zero: one shared hand refuses just as a thousand do.
        if (result->getInt(0) != 0)
        {
            error = check.message;
            return false;
        }
    }

    connection->execute(connection->begin());
    for (const char* statement : kSetAliasStatements)
    {
        // The arguments are swapped compared with the checks: the new value precedes the one
        // searched for. Alias 12 and player 7 give "SET id_winner = 7 WHERE id_winner = 12". None
        // of the statements writes id_player_real, which is how removeAlias later finds the rows
        // that belong to the screen name.
        const wxString sql = wxString::Format(statement, player, alias);
        logMessage(kComponent, "Executing: " + sql);
        if (!DataMaintenance::run(connection, sql, error))
        {
            // The rollback is not handed `error`, so the text of the failed statement still
            // reaches the caller.
            connection->execute(connection->rollback());
            return false;
        }
    }
    // Runs before the commit so that a failed merge also undoes the table updates. With no hook
    // installed the default reports success and the alias is still set.
    if (!DataMaintenanceHooks::cacheMergePlayers(connection, player, alias, error))
    {
        connection->execute(connection->rollback());
        return false;
    }
    connection->execute(connection->commit());
    return true;
}

// Gives the screen name its own rows back. They are found through id_player_real, turned into a
// list of updates, and run in one transaction. The cache is rebuilt after the commit, so a failure
// there returns true with a warning instead of false.
bool ConnectionManager::removeAlias(wxString database, int alias, int player, wxString& error, wxString* warning)
{
    std::lock_guard<std::recursive_mutex> lock(getMutex());
    SmartPointer<Connection> connection = getConnection(database, error, true);
    if (!connection)
        return false;

    Array<HandRow> cashRows;
    Array<HandRow> tourneyRows;
    // Both reads finish before the transaction starts, so a failure here has changed nothing. The
    // rows carry the player each hand is counted for now, which the updates below need as their
    // old value.
    if (!readHandRows(connection,
                      wxString::Format(
                          "SELECT id_hand, id_player FROM cash_hand_player_statistics WHERE id_player_real=%d", alias),
                      cashRows, error) ||
        !readHandRows(
            connection,
            wxString::Format("SELECT id_hand, id_player FROM tourney_hand_player_statistics WHERE id_player_real=%d",
                             alias),
            tourneyRows, error))
        return false;

    Array<wxString> statements;
    // Each hand adds three updates. For alias 12 and a row with hand 500 and player 7, the first
    // sets id_winner to 12 where it is 7 in hand 500, and matches nothing if somebody else won.
    // setAlias refuses players who share a hand, which is what lets a winner of 7 there be read as
    // the screen name.
    for (const HandRow& row : cashRows)
    {
        statements.add(
            wxString::Format("UPDATE cash_hand_summary SET id_winner = %d WHERE id_winner = %d AND id_hand = %d", alias,
                             row.player, row.hand));
        statements.add(wxString::Format(
            "UPDATE cash_hand_player_statistics SET id_player = %d WHERE id_player = %d AND id_hand = %d", alias,
            row.player, row.hand));
        statements.add(wxString::Format(
            "UPDATE cash_hand_player_combinations SET id_player = %d WHERE id_player = %d AND id_hand = %d", alias,
            row.player, row.hand));
    }
    for (const HandRow& row : tourneyRows)
    {
        statements.add(
            wxString::Format("UPDATE tourney_hand_summary SET id_winner = %d WHERE id_winner = %d AND id_hand = %d",
                             alias, row.player, row.hand));
        statements.add(wxString::Format(
            "UPDATE tourney_hand_player_statistics SET id_player = %d WHERE id_player = %d AND id_hand = %d", alias,
            row.player, row.hand));
        statements.add(wxString::Format(
            "UPDATE tourney_hand_player_combinations SET id_player = %d WHERE id_player = %d AND id_hand = %d", alias,
            row.player, row.hand));
    }
    // The tournaments the screen name won name the player as winner since the alias was
    // set. They are those in which the screen name has a result and is the only entrant
    // counted for the player, so the winner counted for the player can only be the
    // screen name. Run before the results get their own player back.
    statements.add(wxString::Format(
        "UPDATE tourney_summary SET id_winner = %d WHERE id_winner = %d "
        "AND EXISTS (SELECT 1 FROM tourney_results a WHERE a.id_tourney = tourney_summary.id_tourney "
        "AND a.id_player_real = %d) "
        "AND NOT EXISTS (SELECT 1 FROM tourney_results m WHERE m.id_tourney = tourney_summary.id_tourney "
        "AND m.id_player = %d AND m.id_player_real <> %d)",
        alias, player, alias, player, alias));
    // Both arguments are the alias: the rows whose real player is 12 get id_player 12 again.
    statements.add(
        wxString::Format("UPDATE tourney_results SET id_player = %d WHERE id_player_real = %d", alias, alias));
    statements.add(wxString::Format("UPDATE cash_table_session_summary SET id_player = %d WHERE id_player_real = %d",
                                    alias, alias));
    // Zero stands for no alias. Once it is set, this row no longer counts in the first check of
    // setAlias for the player.
    statements.add(wxString::Format("UPDATE player SET id_player_alias = 0 WHERE id_player = %d", alias));

    connection->execute(connection->begin());
    for (const wxString& sql : statements)
    {
        if (!DataMaintenance::run(connection, sql, error))
        {
            connection->execute(connection->rollback());
            return false;
        }
    }
    connection->execute(connection->commit());

    // Both players need new cache rows: setAlias added those of the screen name into the player's
    // and deleted the originals, so the merged figures have to be computed again.
    Array<int> players;
    players.add(alias);
    players.add(player);
    wxString cacheError;
    // Cash runs first, and a failure there skips the tournament update. The empty week list means
    // no limit to certain weeks. A separate cacheError keeps `error` untouched, since the removal
    // itself succeeded.
    if (DataMaintenanceHooks::cacheUpdate(connection, false, cacheError, players, Array<int>()) &&
        DataMaintenanceHooks::cacheUpdate(connection, true, cacheError, players, Array<int>()))
        return true;
    const wxString text = "The alias was removed, but the statistics cache of the two players could not be "
                          "rebuilt: " +
                          cacheError + "\n\nRebuild the statistics cache from Database Management.";
    logMessage(kComponent, "Warning: " + text);
    // A caller may pass null for the warning; the text is then found only in the log.
    if (warning)
        *warning = text;
    return true;
}
