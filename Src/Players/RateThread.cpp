/*
 * Runs the rating on a worker thread and hands its output back through two queues guarded by one
 * mutex. The constructor starts Entry, which opens a connection, reads the whole list of player
 * and id_filter pairs, then rates the pairs one by one and queues a result for each that succeeds.
 * The owner empties the queues with getLastPlayerInfo and takeMessages while the run goes on.
 * Failures become queued messages; a failed connection or player query, or an exception, also ends
 * the run.
 */
#include "Players/RateThread.h"

#include <exception>

#include "Core/Log.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Players/AutoRate.h"

namespace
{
const char* const kComponent = "RateThread";
// No condition joins player to cash_limit, so each player found comes back once per distinct
// id_filter: 200 players and 3 filter values give 600 rows, each rated separately.
const char* const kPlayersQuery =
    "SELECT DISTINCT player.id_site, player.player_name, id_filter FROM player, cash_limit WHERE id_player_alias=0 "
    "AND id_player IN (SELECT DISTINCT cash_table_session_summary.id_player FROM cash_table_session_summary WHERE "
    "cash_table_session_summary.id_limit IN (SELECT DISTINCT cash_limit.id_limit FROM cash_limit WHERE id_filter IN "
    "(SELECT DISTINCT id_filter FROM cash_limit) ) ) ORDER BY id_filter, player_name ASC;";
} // namespace

RateThread::RateThread(const wxString& database, bool tournament)
    : wxThread(wxTHREAD_JOINABLE)
    , m_database(database)
    , m_tournament(tournament)
{
    // Starting comes last because Entry may use the members as soon as Run is called. If Create
    // fails, the thread never runs and no message is queued.
    if (Create() == wxTHREAD_NO_ERROR)
        Run();
}

bool RateThread::getLastPlayerInfo(int& site, wxString& name, int& oldIcon, int& newIcon, wxString& statsText)
{
    wxMutexLocker lock(mutex);
    if (m_results.isEmpty())
        return false;
    // This refers to the element inside the array, so its fields are copied out before removeAt
    // drops it.
    const player_info& first = m_results[0];
    site = first.site;
    name = first.name;
    oldIcon = first.old_icon;
    newIcon = first.new_icon;
    statsText = first.stats_text;
    m_results.removeAt(0);
    return true;
}

Array<RateThread::message_info> RateThread::takeMessages()
{
    wxMutexLocker lock(mutex);
    // Copying and resetting under one lock keeps a message added at the same moment: it lands in
    // this batch or in the next.
    Array<message_info> messages = m_messages;
    m_messages = Array<message_info>();
    return messages;
}

void RateThread::addMessage(const wxString& caption, const wxString& text)
{
    wxMutexLocker lock(mutex);
    message_info message;
    message.caption = caption;
    message.text = text;
    m_messages.add(message);
}

wxThread::ExitCode RateThread::Entry()
{
    _vnThreadInitialize("WindowDialogAutoRate::RateThread");
    try
    {
        logMessage(kComponent, "Connecting to database: " + m_database);
        wxString error;
        SmartPointer<Connection> connection =
            ConnectionManager::inst()->getConnectionWait(m_database, error, "AutoRateThread", false);
        // A database that cannot be opened may still hand out a connection that fails
        // every statement: its error text tells.
        if (!connection || !error.IsEmpty())
        {
            addMessage("Unable to Connect to Database", error);
            logMessage(kComponent, "Unable to connect to database: " + error);
            // An early return skips the call at the end of Entry and has to make it itself.
            _vnThreadShutdown("WindowDialogAutoRate::RateThread");
            return 0;
        }
        logMessage(kComponent, "Getting list of players from database: " + m_database);
        {
            wxMutexLocker lock(mutex);
            rated = 0;
        }
        SmartPointer<ResultSet> rows = connection->execute(kPlayersQuery, error, nullptr);
        if (!rows)
        {
            addMessage("Unable to Find Players", error);
            logMessage(kComponent, "Unable to get list of players: " + error);
            _vnThreadShutdown("WindowDialogAutoRate::RateThread");
            return 0;
        }
        Array<player_info> players;
        {
            wxMutexLocker lock(mutex);
            total += rows->getRowCount();
            while (rows->next())
            {
                player_info player;
                player.site = rows->getInt(0);
                player.name = rows->getString(1);
                player.id_filter = rows->getInt(2);
                players.add(player);
            }
        }
        // Lets go of the result set before the loop runs further statements on the same
        // connection.
        rows = SmartPointer<ResultSet>();

        wxString errors;
        for (int i = 0; i < players.getCount(); ++i)
        {
            // A stop request is noticed only here, between two ratings. Leaving the loop still
            // queues the errors gathered so far.
            if (TestDestroy())
                break;
            Sleep(1);
            player_info& player = players[i];
            // Read before ratePlayers runs, so that it is the earlier rating and can be compared
            // with the new one.
            player.old_icon =
                AutoRate::storedIcon(connection, m_tournament, player.name, player.site, player.id_filter);
            Array<wxString> names;
            names.add(player.name);
            Array<int> sites;
            sites.add(player.site);
            Array<wxString> stats;
            Array<int> icons;
            wxString failure;
            if (AutoRate::inst()->ratePlayers(connection, names, sites, &stats, &icons, m_tournament,
                                              player.id_filter, failure))
            {
                // Locked only after the rating is done, so the owner can read the counters during
                // the slow part. A failed rating adds neither a count nor a result, so rated can
                // end below total.
                wxMutexLocker lock(mutex);
                ++rated;
                if (!icons.isEmpty())
                    player.new_icon = icons[0];
                if (!stats.isEmpty())
                    player.stats_text = stats[0];
                m_results.add(player);
            }
            else
                errors += failure + "\n";
        }
        if (!errors.IsEmpty())
            addMessage("Auto Rate Errors", "There were errors during the auto rate process:\n\n" + errors);
    }
    catch (const std::exception& e)
    {
        addMessage("Exception During Auto Rate", e.what());
        logMessage("RateThread (Error)", wxString("Exception: ") + e.what());
    }
    catch (...)
    {
        addMessage("Exception During Auto Rate", "An unknown exception occurred.");
        logMessage("RateThread (Error)", "Exception: Unknown");
    }
    _vnThreadShutdown("WindowDialogAutoRate::RateThread");
    return 0;
}
