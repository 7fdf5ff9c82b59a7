// Fixed exchange rates of cash sessions and tournaments: their currency facts, and the
// conversion factor stored with them.
#include <cmath>
#include <mutex>

#include "Core/Log.h"
#include "Core/Profiler.h"
#include "Core/StringFunctions.h"
#include "Database/ConnectionManager.h"
#include "Database/DataMaintenance.h"
#include "Database/DataMaintenanceInternal.h"

namespace
{
// The facts of every row of the query; the list holds only them once the query ran.
bool readCurrencyInfo(SmartPointer<Connection>& connection, const wxString& sql, Array<SessionCurrencyInfo>& info,
                      const wxString& noneFound, wxString& error)
{
    SmartPointer<ResultSet> result = connection->execute(sql, error, nullptr);
    if (!result)
        return false;
    // A failed query returns above this line, so info keeps what the caller passed in; once the
    // query has run, its old content is gone, even when no row follows.
    info.release();
    while (result->next())
    {
        // Columns are read by position, so both callers must select id, start date and currency in
        // this order.
        SessionCurrencyInfo item;
        item.id = result->getInt(0);
        item.date = result->getDateTime(1);
        item.currency = result->getString(2);
        info.add(item);
    }
    // An empty result counts as a failure, but a partial one does not: three ids asked for with
    // two rows found gives true and two items, so callers must match by id and not by index.
    if (info.isEmpty())
    {
        error = noneFound;
        return false;
    }
    return true;
}

// The factor as the numeric columns take it: four decimals, no separators ("1.5000").
// A factor that is not a finite number is refused: the server would store NaN as given.
bool factorText(double rate, wxString& text, wxString& error)
{
    if (!std::isfinite(rate))
    {
        error = "Invalid exchange rate: " + wxFormatNumber(rate, 4, false);
        return false;
    }
    text = wxFormatMoney(rate, 4, false, wxString());
    return true;
}

double milliseconds(double seconds)
{
    return seconds * 1000.0;
}
} // namespace

bool ConnectionManager::getSessionInfo(SmartPointer<Connection>& connection, Array<int> const& sessions,
                                       Array<SessionCurrencyInfo>& info, wxString& error)
{
    // The mutex is recursive, so a thread that already holds it can call in here without blocking
    // itself.
    std::lock_guard<std::recursive_mutex> lock(getMutex());
    // The currency comes from the session's limit. With the inner join, a session whose id_limit
    // has no row in cash_limit drops out of the result.
    const wxString sql = wxArg("SELECT id_session, date_start, limit_currency FROM cash_table_session_summary "
                               "INNER JOIN cash_limit ON cash_table_session_summary.id_limit = cash_limit.id_limit "
                               "WHERE cash_table_session_summary.id_session IN ({1});",
                               DataMaintenance::idListText(sessions));
    return readCurrencyInfo(connection, sql, info, "Error retrieving session information.", error);
}

bool ConnectionManager::getTourneyInfo(SmartPointer<Connection>& connection, Array<int> const& tourneys,
                                       Array<SessionCurrencyInfo>& info, wxString& error)
{
    std::lock_guard<std::recursive_mutex> lock(getMutex());
    const wxString sql = wxArg("SELECT id_tourney, date_start, currency FROM tourney_summary "
                               "WHERE tourney_summary.id_tourney IN ({1});",
                               DataMaintenance::idListText(tourneys));
    return readCurrencyInfo(connection, sql, info, "Error retrieving tourney information.", error);
}

// Stores one factor for the whole group of sessions that collectSessionGroup finds for this
// session, on their hand rows first and then on the session rows. players is handed over before
// the transaction starts, so it can already hold ids when a later update fails.
bool ConnectionManager::setSessionRate(SmartPointer<Connection>& connection, int session, double rate,
                                       Array<int>& players, wxString& error)
{
    using namespace DataMaintenance;
    std::lock_guard<std::recursive_mutex> lock(getMutex());
    const double start = Profiler::time();
    wxString factor;
    // Checked before the first query, so a refused rate leaves the database and players untouched.
    if (!factorText(rate, factor, error))
        return false;

    SessionGroup group;
    if (!collectSessionGroup(connection, session, group, players, error))
        return false;

    // Hand and session rows change within one transaction, so a failed update cannot leave them
    // with different factors.
    connection->execute(connection->begin());
    // A session without hands still gets its factor; only its hand rows are missing.
    const double handsStart = Profiler::time();
    // The inner wxArg puts the factor into {1}, the outer one the hand list into the {2} that is
    // left.
    if (!group.hands.isEmpty() &&
        !run(
            connection,
            wxArg(wxArg("UPDATE cash_hand_player_statistics SET val_curr_conv = '{1}' WHERE id_hand IN ({2});", factor),
                  group.handList),
            error))
    {
        // Ends the transaction before the connection goes back to the caller; error still holds
        // the reason set by run.
        connection->execute(connection->rollback());
        return false;
    }
    const double sessionsStart = Profiler::time();
    // One UPDATE per session: if the third fails, the rollback also undoes the first two and the
    // hand rows.
    for (int id : group.sessions)
    {
        const wxString sql = wxArg(
            wxArg("UPDATE cash_table_session_summary SET val_curr_conv = '{1}' WHERE id_session IN ({2});", factor),
            wxString::Format("%d", id));
        if (!run(connection, sql, error))
        {
            connection->execute(connection->rollback());
            return false;
        }
    }
    // Taken before the commit, so PS leaves the commit out and only Total includes it.
    const double sessionsDone = Profiler::time();
    connection->execute(connection->commit());
    const double end = Profiler::time();

    // GS and GH were measured while the group was collected, PH and PS here. The parts need not
    // add up to Total: 20 ms against 2 + 3 + 10 + 1 leaves 4 ms for begin, commit and other work.
    logMessage("ConnectionManager",
               wxString::Format("setSessionRate: Total: %.4f ms, GS: %.4f ms, GH: %.4f ms, PH: %.4f ms, PS: %.4f ms",
                                milliseconds(end - start), milliseconds(group.sessionSeconds),
                                milliseconds(group.handSeconds), milliseconds(sessionsStart - handsStart),
                                milliseconds(sessionsDone - sessionsStart)));
    return true;
}

bool ConnectionManager::setTourneyRate(SmartPointer<Connection>& connection, int tourney, double rate,
                                       Array<int>& players, wxString& error)
{
    using namespace DataMaintenance;
    std::lock_guard<std::recursive_mutex> lock(getMutex());
    wxString factor;
    if (!factorText(rate, factor, error))
        return false;

    // The hands serve only to find the players of the tournament.
    Array<int> hands;
    if (!appendInts(connection,
                    wxString::Format("SELECT DISTINCT id_hand FROM tourney_hand_summary WHERE id_tourney=%d", tourney),
                    hands, error))
        return false;
    // Both lookups run before the transaction begins, so their failures return without a rollback.
    if (!appendTourneyPlayers(connection, idListText(withoutDuplicates(hands)), players, error))
        return false;

    // Only the tournament row carries the factor; its hand rows are not touched.
    connection->execute(connection->begin());
    if (!run(connection,
             wxArg(wxArg("UPDATE tourney_summary SET val_curr_conv = '{1}' WHERE id_tourney = {2};", factor),
                   wxString::Format("%d", tourney)),
             error))
    {
        connection->execute(connection->rollback());
        return false;
    }
    connection->execute(connection->commit());
    return true;
}
