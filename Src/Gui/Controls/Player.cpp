/*
 * Gives access to the active and previous players, which are kept behind the import writer's
 * player hooks, and looks up statistics of one player. Reads and writes of the active player go
 * straight to the hooks, and a change is then announced through sigChanged. The three forms of
 * getStatsFor lead into one another, from site name to site id to connection; the last builds a
 * temporary report, runs its query with filters and appends the formatted values. That part is
 * held under one lock shared by all lookups.
 */
#include "Gui/Controls/Player.h"

#include <mutex>

#include <wx/app.h>

#include "Core/DateFunctions.h"
#include "Core/Exception.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/Query/Query.h"
#include "Database/Query/QueryFilter.h"
#include "Database/Query/QueryManager.h"
#include "Database/Stats/StatManager.h"

#include "Gui/Controls/wdPlayerFinder.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"

// The object is created at the first call, which C++ guarantees to happen once even with several
// threads.
Player* Player::inst()
{
    static Player registry;
    return &registry;
}

// Either pointer may be null when the caller does not need that part. The two flags are ignored.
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

// The hooks take the player first, so that a slot asking for the active player gets the new one.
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

// The swap leaves the old chooser in the parameter, which is returned so that the caller can put
// it back. An empty function restores the player finder.
Player::Chooser Player::setChooser(Chooser replacement)
{
    std::swap(replacement, chooser());
    return replacement;
}

bool Player::verifyActivePlayer(bool prompt)
{
    if (getActivePlayer(nullptr, nullptr, false, true))
        return true;
    // The active player is read again after the choice, so a chooser that returns true without
    // setting one still yields false.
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

namespace
{
const char* const kStatsReport = "__player_getStatsFor";
const char* const kStatsCaller = "Player::getStatsFor";

// Every lookup replaces the one temporary report and its cached query; the steps from
// the report's removal to the run of its query belong to one lookup at a time, so that
// no lookup runs the query of another's statistics.
std::recursive_mutex& statsLock()
{
    static std::recursive_mutex lock;
    return lock;
}
} // namespace

bool Player::getStatsFor(const wxString& database, const wxString& player, const wxString& site,
                         const wxString& section, int gameType, Array<wxString> statistics, Array<wxString>* results,
                         wxString& error, wxDateTime* before)
{
    const int siteId = LookupManager::sm_inst.getSiteId(site);
    return getStatsFor(database, player, siteId, section, gameType, statistics, results, error, before);
}

bool Player::getStatsFor(const wxString& database, const wxString& player, int siteId, const wxString& section,
                         int gameType, Array<wxString> statistics, Array<wxString>* results, wxString& error,
                         wxDateTime* before)
{
    SmartPointer<Connection> connection =
        ConnectionManager::inst()->getConnectionWait(database, error, kStatsCaller, false);
    if (!connection)
        return false;
    return getStatsFor(connection, player, siteId, section, gameType, statistics, results, error, before);
}

bool Player::getStatsFor(SmartPointer<Connection> connection, const wxString& player, int siteId,
                         const wxString& section, int gameType, Array<wxString> statistics, Array<wxString>* results,
                         wxString& error, wxDateTime* before)
{
    if (!results)
    {
        error = "Unable to populate null array pointer";
        return false;
    }
    Array<wxString> columns;
    columns.add("Player");
    for (int i = 0; i < statistics.getCount(); ++i)
        columns.add(statistics[i]);
    const wxString reportSection = section + " Player";

    // Held until the function returns, so it covers reading the rows too. Being recursive, it lets
    // a thread that already holds it enter again.
    std::lock_guard<std::recursive_mutex> guard(statsLock());
    StatManager* stats = StatManager::inst();
    // The report carries the same name in each lookup, so the previous one is removed before this
    // one is added with its own columns.
    stats->remReport(reportSection, kStatsReport);
    stats->addReport(reportSection, kStatsReport, wxString(), columns, Array<wxString>(), false,
                     Array<StatManager::st_orderby>(), Array<StatManager::st_override>(), false, wxString(), false,
                     true, 0, 0);
    const wxString queryName = reportSection + "/" + kStatsReport;
    // The query cached under this name belongs to the previous columns; without clearing it,
    // getQuery could hand out the old one. For "Cash" the name is "Cash
    // Player/__player_getStatsFor".
    QueryManager::inst()->clearQuery(queryName);
    SmartPointer<Query> query = QueryManager::inst()->getQuery(queryName, error, true, true, 0);
    if (!query)
        return false;
    // A null connection is allowed and stands for the active database.
    if (!connection)
    {
        connection = ConnectionManager::inst()->getConnectionWait(ConnectionManager::inst()->getActiveDatabase(),
                                                                  error, kStatsCaller, false);
        if (!connection)
            return false;
    }

    QueryFilter::group root;
    root.section = section;
    QueryFilter::info named;
    named.name = "Hud - Players";
    // The order of the parameters matters: site id first, then the name in lower case.
    named.params.add(wxString::Format("%d", siteId));
    named.params.add(player.Lower());
    root.filters.add(named);
    // Any section other than "Cash" is read from the tournament tables.
    const wxString prefix = section == "Cash" ? "cash" : "tourney";
    // Kind 2 in the section "Cash" adds "@cash_hand_player_statistics.id_gametype=2"; 0 and
    // numbers outside 1 to 3 add no filter.
    if (gameType >= 1 && gameType <= 3)
    {
        QueryFilter::info game;
        game.name = wxString::Format("@%s_hand_player_statistics.id_gametype=%d", prefix, gameType);
        root.filters.add(game);
    }
    // A null or invalid date sets no limit. The comparison is strict: a hand played at exactly
    // that time is left out.
    if (before && before->IsValid())
    {
        QueryFilter::info date;
        date.name = "@" + prefix + "_hand_player_statistics.date_played < '" +
                    wxFormatDateTime(*before, "datetimes") + "'";
        root.filters.add(date);
    }
    const QueryFilter filter(root);

    const bool ran = query->execute(connection, Array<wxString>(), filter, error);
    try
    {
        // Values come from the first row alone. Without a row nothing is appended and the result
        // is still true.
        if (ran && query->next())
        {
            // Column 0 is "Player", added ahead of the statistics, so the values start at 1 and
            // keep the order asked for.
            for (int column = 1; column < columns.getCount(); ++column)
            {
                wxString value = query->getFormatted(column, -1);
                // A leading tag in braces is formatting for display and is cut off:
                // "{CLR:FF0000}12.5" becomes "12.5".
                if (value.StartsWith("{"))
                    value = value.AfterFirst('}');
                results->add(value);
            }
            // The rest of the rows, so that the query lets go of its result and connection.
            while (query->next())
            {
            }
        }
    }
    catch (const Exception& e)
    {
        // An exception while reading becomes a plain false with its text; values appended before
        // it stay in the list.
        error = e.what();
        return false;
    }
    return ran;
}
