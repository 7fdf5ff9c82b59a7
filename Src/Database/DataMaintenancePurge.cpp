// Purges of cash sessions, tournaments and unused rows, and the session group collection
// that the limit change and the fixed session rate share with the session purge.
#include <mutex>
#include <unordered_set>

#include "Core/Profiler.h"
#include "Core/StringFunctions.h"
#include "Database/ConnectionManager.h"
#include "Database/DataMaintenance.h"
#include "Database/DataMaintenanceInternal.h"

// Helpers ---------------------------------------------------------------------------------

wxString DataMaintenance::idListText(const Array<int>& ids)
{
    // Every id appends its digits and a comma, so 17 and 18 grow to "17,18," before the last
    // character is cut off.
    wxString text;
    for (int id : ids)
        text += wxString::Format("%d,", id);
    // Without ids there is no comma to remove. The empty text is also the signal callers test for,
    // because PostgreSQL rejects "IN ()" as a syntax error.
    if (!text.empty())
        text.RemoveLast();
    return text;
}

Array<int> DataMaintenance::withoutDuplicates(const Array<int>& ids)
{
    Array<int> kept;
    std::unordered_set<int> seen;
    seen.reserve(static_cast<size_t>(ids.getCount()));
    for (int id : ids)
    {
        // insert reports true in `second` only for a value not seen before, so 5, 3, 5 is kept as
        // 5, 3.
        if (seen.insert(id).second)
            kept.add(id);
    }
    return kept;
}

bool DataMaintenance::run(SmartPointer<Connection>& connection, const wxString& sql, wxString& error)
{
    // The result itself is dropped and only its presence is reported, so callers cannot learn from
    // this how many rows a statement touched.
    return static_cast<bool>(connection->execute(sql, error, nullptr));
}

bool DataMaintenance::appendInts(SmartPointer<Connection>& connection, const wxString& sql, Array<int>& out,
                                 wxString& error)
{
    // A failed query returns before `out` is touched. On success the values go behind whatever the
    // array already holds, which lets several queries fill one list.
    SmartPointer<ResultSet> result = connection->execute(sql, error, nullptr);
    if (!result)
        return false;
    while (result->next())
        out.add(result->getInt(0));
    return true;
}

bool DataMaintenance::collectSessionGroup(SmartPointer<Connection>& connection, int session, SessionGroup& group,
                                          Array<int>& players, wxString& error)
{
    // Every session with a player row in a hand whose hand number is one of this
    // session's hand numbers: the other players at the same table during the session.
    const double start = Profiler::time();
    Array<int> found;
    // Sessions are matched by hand_no and not by id_hand, so hands stored under different ids but
    // with the same number bring their sessions into the group as well.
    const wxString sessionsSql =
        wxString::Format("SELECT DISTINCT chps.id_session FROM cash_hand_player_statistics chps "
                         "INNER JOIN cash_hand_summary chs ON chs.id_hand = chps.id_hand "
                         "WHERE chs.hand_no IN (SELECT s.hand_no FROM cash_hand_summary s "
                         "INNER JOIN cash_hand_player_statistics p ON p.id_hand = s.id_hand WHERE p.id_session = %d) "
                         "ORDER BY chps.id_session;",
                         session);
    if (!appendInts(connection, sessionsSql, found, error))
        return false;
    group.sessions.release();
    // Added ahead of the query's ids so that a session without hands still forms a group of one. A
    // session with hands appears twice: for session 8 and found ids 5, 8, 9 the list is 8, 5, 8,
    // 9. Statements built per session therefore run twice for 8, and the second DELETE finds
    // nothing left.
    group.sessions.add(session);
    for (int id : found)
        group.sessions.add(id);
    const double sessionsDone = Profiler::time();
    group.sessionSeconds = sessionsDone - start;

    // The hands of every session of the group. The given session is itself among those
    // found; its hands are simply found twice and kept once.
    Array<int> hands;
    // A hand is returned once for each session with a player row in it, so the list collects
    // repeats that are removed after the loop.
    for (int id : group.sessions)
    {
        const wxString sql =
            wxArg("SELECT id_hand FROM cash_hand_player_statistics WHERE id_session={1};", wxString::Format("%d", id));
        if (!appendInts(connection, sql, hands, error))
            return false;
    }
    // Fewer than two ids cannot contain a repeat, so the set is not built for them.
    group.hands = hands.getCount() >= 2 ? withoutDuplicates(hands) : hands;
    group.handList = idListText(group.hands);
    // Measured before the player query, whose time is in neither figure.
    group.handSeconds = Profiler::time() - sessionsDone;
    // Returns before the player query, which would otherwise be built around an empty IN list.
    if (group.hands.isEmpty())
        return true;

    return appendInts(connection,
                      "SELECT DISTINCT id_player FROM cash_hand_player_statistics WHERE id_hand IN (" + group.handList +
                          ");",
                      players, error);
}

bool DataMaintenance::appendTourneyPlayers(SmartPointer<Connection>& connection, const wxString& handList,
                                           Array<int>& players, wxString& error)
{
    // An empty list means no hands, which is a success with nothing to add, and it must not reach
    // the IN clause.
    if (handList.empty())
        return true;
    return appendInts(connection,
                      "SELECT DISTINCT id_player FROM tourney_hand_player_statistics WHERE id_hand IN (" + handList +
                          ");",
                      players, error);
}

namespace
{
using namespace DataMaintenance;

// Runs the statements inside one transaction: ROLLBACK at the first failure (false),
// COMMIT after the last.
bool runInTransaction(SmartPointer<Connection>& connection, const Array<wxString>& statements, wxString& error)
{
    // The connection must not be inside a transaction already: PostgreSQL does not nest BEGIN, so
    // the COMMIT below would end the caller's transaction too.
    connection->execute(connection->begin());
    for (const wxString& sql : statements)
    {
        if (!run(connection, sql, error))
        {
            // Called without `error`, so the message of the failed statement is what the caller
            // sees.
            connection->execute(connection->rollback());
            return false;
        }
    }
    connection->execute(connection->commit());
    return true;
}
} // namespace

// Session purge ---------------------------------------------------------------------------

bool ConnectionManager::purgeSession(SmartPointer<Connection>& connection, int session, Array<int>& players,
                                     wxString& error)
{
    std::lock_guard<std::recursive_mutex> lock(getMutex());
    SessionGroup group;
    // The purge covers the whole group and not just the given session: sessions of other players
    // who share its hands go too. The players must be collected now, since the rows that name them
    // are deleted below. They stay in `players` even if the deletes are rolled back.
    if (!collectSessionGroup(connection, session, group, players, error))
        return false;

    // The ids are already written into the statement texts, so no DELETE depends on rows that an
    // earlier one has removed.
    Array<wxString> statements;
    // A session without hands has no hand statements; its summary row and notes still go,
    // as those of a tournament without hands do.
    if (!group.hands.isEmpty())
    {
        // Notes of hands, sessions and players share the id_x column. The enum_type and
        // flg_tournament conditions keep a purge of cash hand 42 from also deleting the note of
        // session 42 or of tournament hand 42.
        static const char* const handTemplates[] = {
            "DELETE FROM cash_hand_summary WHERE id_hand IN ({1});",
            "DELETE FROM cash_hand_player_statistics WHERE id_hand IN ({1});",
            "DELETE FROM cash_hand_player_combinations WHERE id_hand IN ({1});",
            "DELETE FROM cash_hand_histories WHERE id_hand IN ({1});",
            "DELETE FROM notes WHERE id_x IN ({1}) AND enum_type='H' AND flg_tournament=false;",
        };
        for (const char* templ : handTemplates)
            statements.add(wxArg(templ, group.handList));
    }
    // These deletes go by session id and so also work for a group that has no hands.
    for (int id : group.sessions)
    {
        const wxString text = wxString::Format("%d", id);
        statements.add(wxArg("DELETE FROM cash_table_session_summary WHERE id_session IN ({1});", text));
        statements.add(
            wxArg("DELETE FROM notes WHERE id_x IN ({1}) AND enum_type='S' AND flg_tournament=false;", text));
    }
    return runInTransaction(connection, statements, error);
}

// Tournament purge ------------------------------------------------------------------------

bool ConnectionManager::purgeTournament(SmartPointer<Connection>& connection, int tourney, Array<int>& players,
                                        wxString& error)
{
    std::lock_guard<std::recursive_mutex> lock(getMutex());
    Array<int> hands;
    // Read before the transaction opens; a failure here or in the player query leaves the
    // tournament untouched.
    if (!appendInts(connection,
                    wxString::Format("SELECT DISTINCT id_hand FROM tourney_hand_summary WHERE id_tourney=%d", tourney),
                    hands, error))
        return false;
    hands = withoutDuplicates(hands);

    Array<wxString> statements;
    if (!hands.isEmpty())
    {
        const wxString handList = idListText(hands);
        // Has to come before the deletes, because it reads tourney_hand_player_statistics, which
        // they clear of these hands. A tournament without hands adds nothing to `players`.
        if (!appendTourneyPlayers(connection, handList, players, error))
            return false;
        static const char* const handTemplates[] = {
            "DELETE FROM tourney_hand_summary WHERE id_hand IN ({1});",
            "DELETE FROM tourney_hand_player_statistics WHERE id_hand IN ({1});",
            "DELETE FROM tourney_hand_player_combinations WHERE id_hand IN ({1});",
            "DELETE FROM tourney_hand_histories WHERE id_hand IN ({1});",
            "DELETE FROM notes WHERE id_x IN ({1}) AND enum_type='H' AND flg_tournament=true;",
        };
        for (const char* templ : handTemplates)
            statements.add(wxArg(templ, handList));
    }
    // The summary, the results and the tournament's own note are removed by tournament id, whether
    // or not it had hands. The note has type 'S' like that of a cash session, and
    // flg_tournament=true tells the two apart.
    const wxString text = wxString::Format("%d", tourney);
    statements.add(wxArg("DELETE FROM tourney_summary WHERE id_tourney IN ({1});", text));
    statements.add(wxArg("DELETE FROM tourney_results WHERE id_tourney IN ({1});", text));
    statements.add(wxArg("DELETE FROM notes WHERE id_x IN ({1}) AND enum_type='S' AND flg_tournament=true;", text));
    return runInTransaction(connection, statements, error);
}

// Unused data -----------------------------------------------------------------------------

bool ConnectionManager::purgeUnusedData(SmartPointer<Connection>& connection, wxString& error, bool noRefresh)
{
    // The order of the steps matters: deleting stale session summaries first can leave players and
    // limits without any use, and the later queries then find them. No transaction is opened here,
    // so steps completed before a failure stay done unless the caller has opened one.
    std::lock_guard<std::recursive_mutex> lock(getMutex());

    // Session summaries of screen names that have no hand left.
    if (!run(connection,
             "DELETE FROM cash_table_session_summary WHERE id_player_real > 0 AND NOT EXISTS "
             "(SELECT 1 FROM cash_hand_player_statistics chps "
             "WHERE chps.id_player_real = cash_table_session_summary.id_player_real);",
             error))
        return false;

    // Players without sessions and tournament results, with their notes. A player that
    // another screen name is an alias of stays: that screen name's rows are counted for
    // it, even when it has no rows of its own.
    Array<int> unusedPlayers;
    // Use is judged by id_player_real, so a screen name that is counted for another player is kept
    // while it has rows of its own. The condition id_player > 0 leaves out ids of zero and below.
    if (!appendInts(
            connection,
            "SELECT id_player FROM player WHERE id_player > 0 "
            "AND NOT EXISTS (SELECT 1 FROM cash_table_session_summary s WHERE s.id_player_real = player.id_player) "
            "AND NOT EXISTS (SELECT 1 FROM tourney_results r WHERE r.id_player_real = player.id_player) "
            "AND NOT EXISTS (SELECT 1 FROM player a WHERE a.id_player_alias = player.id_player);",
            unusedPlayers, error))
        return false;
    const wxString playerList = idListText(unusedPlayers);
    // With no unused players the three deletes are skipped. Otherwise they share one list, and the
    // notes are narrowed to type 'P' so that hands or sessions with the same numbers keep theirs.
    if (!playerList.empty())
    {
        if (!run(connection, "DELETE FROM player WHERE id_player in (" + playerList + ");", error) ||
            !run(connection, "DELETE FROM notes WHERE id_x in (" + playerList + ") AND enum_type='P';", error) ||
            !run(connection, "DELETE FROM notes_auto WHERE id_player in (" + playerList + ");", error))
            return false;
    }

    Array<int> limits;
    // A limit counts as used only through a session summary. Limits whose last summary was removed
    // at the start of this function are therefore included.
    if (!appendInts(connection,
                    "SELECT id_limit FROM cash_limit WHERE id_limit NOT IN "
                    "(SELECT DISTINCT id_limit FROM cash_table_session_summary);",
                    limits, error))
        return false;
    const wxString limitList = idListText(limits);
    if (!limitList.empty() && !run(connection, "DELETE FROM cash_limit WHERE id_limit in (" + limitList + ");", error))
        return false;

    Array<int> blinds;
    // Blind levels are judged by the tournament hands, unlike the table types below, which are
    // judged by the tournament summaries.
    if (!appendInts(connection,
                    "SELECT id_blinds FROM tourney_blinds WHERE id_blinds NOT IN "
                    "(SELECT DISTINCT id_blinds FROM tourney_hand_summary);",
                    blinds, error))
        return false;
    const wxString blindList = idListText(blinds);
    if (!blindList.empty() &&
        !run(connection, "DELETE FROM tourney_blinds WHERE id_blinds in (" + blindList + ");", error))
        return false;

    // Table type 0 ("N/A") is never deleted.
    Array<int> found;
    if (!appendInts(connection,
                    "SELECT id_table_type FROM tourney_table_type WHERE id_table_type > 0 AND id_table_type NOT IN "
                    "(SELECT DISTINCT id_table_type FROM tourney_summary);",
                    found, error))
        return false;
    Array<int> tableTypes;
    for (int id : found)
    {
        // Repeats the query's exclusion of 0 on this side. The filtered list is also what decides
        // below whether a table type change is announced.
        if (id != 0)
            tableTypes.add(id);
    }
    const wxString tableTypeList = idListText(tableTypes);
    if (!tableTypeList.empty() &&
        !run(connection, "DELETE FROM tourney_table_type WHERE id_table_type IN (" + tableTypeList + ");", error))
        return false;

    // With noRefresh the rows are deleted all the same, but nothing is reloaded or announced,
    // which leaves the refresh to the caller.
    if (!noRefresh)
    {
        // The lookup caches are reloaded only when the purged database is the active one, so
        // purging another database does not fill them with its rows.
        if (connection->getDatabaseName() == m_activeDatabase)
        {
            // Reloaded before the signals go out, so a listener that reads the caches in response
            // finds the new content.
            DataMaintenanceHooks::loadLookups(connection);
            // The id arrays still hold what was deleted, so each signal goes out only if its kind
            // lost rows. Two deleted limits and no blind levels give a single limit signal.
            if (!limits.isEmpty())
                DataMaintenanceHooks::lookupChanged(DataMaintenanceHooks::LookupChange::limit, -1);
            if (!blinds.isEmpty())
                DataMaintenanceHooks::lookupChanged(DataMaintenanceHooks::LookupChange::blindLevel, -1);
            if (!tableTypes.isEmpty())
                DataMaintenanceHooks::lookupChanged(DataMaintenanceHooks::LookupChange::tableType, -1);
        }
        else
            clearConnections(false);
    }
    return true;
}
