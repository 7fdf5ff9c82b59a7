// Moving a cash session, with the sessions that share its hands, to another limit.
#include <mutex>

#include "Core/StringFunctions.h"
#include "Database/ConnectionManager.h"
#include "Database/DataMaintenanceInternal.h"

bool ConnectionManager::changeLimit(SmartPointer<Connection> connection, int session, int limit, Array<int>& players,
                                    Array<int>& weeks, wxString& error)
{
    using namespace DataMaintenance;
    std::lock_guard<std::recursive_mutex> lock(getMutex());
    SessionGroup group;
    if (!collectSessionGroup(connection, session, group, players, error))
        return false;

    const wxString limitText = wxString::Format("%d", limit);
    const wxString sessionTemplate = wxReplace(
        "UPDATE cash_table_session_summary SET id_limit = {limit} WHERE id_session = {1}", "{limit}", limitText);
    const wxString playerTemplate = wxReplace(
        "UPDATE cash_hand_player_statistics SET id_limit = {limit} WHERE id_session = {1}", "{limit}", limitText);
    const wxString handTemplate =
        wxReplace("UPDATE cash_hand_summary SET id_limit = {limit} WHERE id_hand = {1}", "{limit}", limitText);

    // A session without hands still moves: its summary row takes the new limit.
    Array<wxString> statements;
    for (int id : group.sessions)
    {
        const wxString text = wxString::Format("%d", id);
        statements.add(wxArg(sessionTemplate, text));
        statements.add(wxArg(playerTemplate, text));
    }
    for (int id : group.hands)
        statements.add(wxArg(handTemplate, wxString::Format("%d", id)));

    connection->execute(connection->begin());
    for (const wxString& sql : statements)
    {
        if (!run(connection, sql, error))
        {
            connection->execute(connection->rollback());
            return false;
        }
    }
    connection->execute(connection->commit());

    // The local weeks of the moved hands, for the cache update. The change stands even
    // when they cannot be read; the error text then tells why.
    if (!group.hands.isEmpty())
    {
        const wxString weekSql =
            "SELECT DISTINCT (dateextract_year[ datefix_fromutc[ date_played ]] * 100) + "
            "dateextract_week[ datefix_fromutc[ date_played ]] FROM cash_hand_player_statistics WHERE id_hand in (" +
            group.handList + ");";
        appendInts(connection, connection->fix(weekSql), weeks, error);
    }
    return true;
}
