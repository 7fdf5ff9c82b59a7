// Making a database the active one, and the checks and updates that decide whether a
// database's schema, live-statistics objects and statistics-cache functions are
// current.
//
// Activation is one fixed sequence under the manager's lock (connect, settings cache,
// lookups, site list, warm pool, process-wide caches); the change signal goes out only
// after the lock is released, so that its listeners may ask the manager for
// connections and settings from other threads without waiting on the activation.
#include <atomic>
#include <climits>
#include <mutex>
#include <set>

#include <wx/app.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include "Core/BusyCursor.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/GeneralOptions.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/TextEscapes.h"
#include "Database/ConnectionManager.h"
#include "Database/DataMaintenance.h"

namespace
{
const char* const kComponent = "ConnectionManager";
const char* const kActiveRequester = "Active Database Connection Cache";
// Connections opened in advance after an activation, beside the activating one.
constexpr int kWarmConnections = 3;

// Guards the four hook slots below. It is held only while a slot is copied or swapped, not while a
// hook runs.
std::mutex g_hookLock;
ConnectionManager::SiteListFn g_siteList;
ConnectionManager::DatabaseChangeFn g_databaseChange;
ConnectionManager::UpdateDialogFn g_updateDialog;
ConnectionManager::IsUpdatingFn g_isUpdating;
// Updates run by the default update hook right now.
std::atomic<int> g_defaultUpdates{0};

// The parameter is a copy of the new hook. After the swap it holds the previous one, which goes
// back to the caller so that it can be put back later.
template <typename Fn> Fn swapHook(Fn& slot, Fn fn)
{
    std::lock_guard<std::mutex> lock(g_hookLock);
    std::swap(fn, slot);
    return fn;
}

// Hands out a copy so that the caller runs the hook with g_hookLock released. A hook may therefore
// call one of the setters without blocking on this non-recursive mutex, and replacing a hook while
// it runs leaves the running copy intact.
template <typename Fn> Fn currentHook(const Fn& slot)
{
    std::lock_guard<std::mutex> lock(g_hookLock);
    return slot;
}

Array<ConnectionManager::site_info> programSites()
{
    if (ConnectionManager::SiteListFn fn = currentHook(g_siteList))
        return fn();
    logMessage(kComponent, "No lookup manager installed; the site list is not aligned");
    return Array<ConnectionManager::site_info>();
}

void parsersDatabaseChange()
{
    if (ConnectionManager::DatabaseChangeFn fn = currentHook(g_databaseChange))
        fn();
    else
        logMessage(kComponent, "No hand-history parsers installed; nothing to reset");
}

// Without the update dialog the update runs on the caller's thread.
wxString runUpdate(SmartPointer<Connection>& connection, bool autoClose)
{
    if (ConnectionManager::UpdateDialogFn fn = currentHook(g_updateDialog))
        return fn(connection, autoClose);
    logMessage(kComponent, "No update dialog installed; updating the database without it");
    wxString error;
    // A count rather than a flag, since updates on different threads may overlap; isUpdating
    // reports true until the last one is done.
    ++g_defaultUpdates;
    const bool updated = connection->update(error);
    --g_defaultUpdates;
    // updateDatabase judges success by the empty text alone, so a failure without a reason must be
    // given one here.
    if (!updated && error.empty())
        error = "The database update failed";
    return error;
}

// A stored version text as a number in the base (0: "0x" hexadecimal and a leading zero
// octal as well), 0 when absent or not wholly a number.
int storedVersion(const wxString& text, int base)
{
    // In base 0 "0x1F" gives 31 and "010" gives 8; in base 10 "010" gives 10 and "0x10" gives 0,
    // because the parse stops at the x. The range test matters where long is wider than int:
    // "2147483648" gives 0 instead of being narrowed to some other number.
    long value = 0;
    if (!text.ToLong(&value, base) || value < INT_MIN || value > INT_MAX)
        return 0;
    return static_cast<int>(value);
}
// Brings the database's site table in line with the program's sites. Failures are
// logged and never stop the activation.
void alignSites(Connection& connection, wxString& error)
{
    // Works in three passes: read the ids the table has, correct abbreviations that differ, then
    // insert the sites that are absent. The ids are copied into a set first, so this result can be
    // released before the connection runs further statements.
    SmartPointer<ResultSet> rows = connection.execute("SELECT id_site FROM lookup_sites;", error, nullptr);
    if (!rows)
    {
        logMessage(kComponent, "Unable to load sites. Reason: " + error);
        return;
    }
    std::set<int> stored;
    while (rows->next())
        stored.insert(rows->getInt(0));
    rows.release();

    // Without a site list hook this is empty, both loops do nothing and the table stays as it is.
    const Array<ConnectionManager::site_info> sites = programSites();
    for (const ConnectionManager::site_info& site : sites)
    {
        SmartPointer<ResultSet> abbrev = connection.execute(
            wxString::Format("SELECT site_abbrev FROM lookup_sites WHERE id_site=%d;", site.id), error, nullptr);
        if (!abbrev)
        {
            logMessage(kComponent, "Unable to load site abbrev. Reason: " + error);
            continue;
        }
        // No row for this site yet: the insert pass below adds it.
        if (!abbrev->next())
            continue;
        const wxString storedAbbrev = abbrev->getString(0);
        // An empty stored abbreviation is left alone; only one that is present and different is
        // overwritten.
        if (storedAbbrev.empty() || storedAbbrev == site.abbrev)
            continue;
        if (!connection.execute(wxString::Format("UPDATE lookup_sites SET site_abbrev=E'%s' WHERE id_site=%d;",
                                                 vnxSqlSafe(site.abbrev), site.id),
                                error, nullptr))
            logMessage(kComponent, "Unable to update site abbrev. Reason: " + error);
    }

    // With program sites 1, 2 and 3 and stored ids {1, 3}, the batch holds a single INSERT for
    // site 2. The statements name no columns, so they depend on the table's column order being id,
    // abbreviation, name.
    wxString batch;
    for (const ConnectionManager::site_info& site : sites)
    {
        if (stored.count(site.id) != 0)
            continue;
        batch += wxString::Format("INSERT INTO lookup_sites VALUES (%d, E'%s', E'%s');", site.id,
                                  vnxSqlSafe(site.abbrev), vnxSqlSafe(site.name));
    }
    if (!batch.empty())
        connection.execute(batch, error, nullptr);
}

} // namespace

ConnectionManager::SiteListFn ConnectionManager::setSiteListHook(SiteListFn fn)
{
    return swapHook(g_siteList, std::move(fn));
}

ConnectionManager::DatabaseChangeFn ConnectionManager::setDatabaseChangeHook(DatabaseChangeFn fn)
{
    return swapHook(g_databaseChange, std::move(fn));
}

ConnectionManager::UpdateDialogFn ConnectionManager::setUpdateDialogHook(UpdateDialogFn fn)
{
    return swapHook(g_updateDialog, std::move(fn));
}

// Belongs together with setUpdateDialogHook: updates run through that hook are not counted in
// g_defaultUpdates, so without this hook isUpdating does not see them.
ConnectionManager::IsUpdatingFn ConnectionManager::setIsUpdatingHook(IsUpdatingFn fn)
{
    return swapHook(g_isUpdating, std::move(fn));
}

// error must come in empty: a request served from the pool does not clear it, and leftover text
// would be taken for a failed connection. After a failed activation the name is already the active
// one, so a retry has to pass force.
bool ConnectionManager::setActiveDatabase(const wxString& name, wxString& error, bool force)
{
    if (!force && name == getActiveDatabase())
        return true;

    BusyCursor busy;
    bool result = false;
    {
        // The calls below lock the mutex again on this thread, which needs it to be recursive.
        // getConnection gives up only its own level, so other threads wait for the manager even
        // while a connection is being opened here.
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // Must precede clearConnections(false), which spares entries carrying the active name. In
        // the other order it would keep the previous database's idle connections and close those
        // to the new one.
        m_activeDatabase = name;
        clearConnections(false);

        SmartPointer<Connection> connection = getConnectionWait(name, error, kActiveRequester, false);
        // Both tests are needed: a wait that ended without a connection gives an empty pointer,
        // while a failed open gives a non-empty EmptyConnection together with error text.
        if (!connection || !error.empty())
        {
            // A wait that gave up leaves no reason: the failure still gets one.
            if (error.empty())
                error = "Unable to connect to database: " + name;
            logMessage(kComponent, "Unable to connect to database.  Reason: " + error);
        }
        else if (!loadSettingsCache(connection, error))
        {
            logMessage(kComponent, "Unable to load settings. Reason: " + error);
        }
        else
        {
            for (const setting_info& setting : m_settings)
            {
                if (setting.name == "dbversion-vn4")
                    logMessage(kComponent, "Database Version: " + setting.value);
            }

            DataMaintenanceHooks::loadLookups(connection);
            // From here on error no longer decides the outcome; a site that could not be aligned
            // still leaves the activation successful.
            alignSites(*connection, error);

            // Open connections in advance while the activating one is still held, so
            // that they are distinct ones.
            Array<SmartPointer<Connection>> warm;
            for (int i = 0; i < kWarmConnections; ++i)
            {
                SmartPointer<Connection> extra = getConnectionWait(name, error, kActiveRequester, false);
                // Empty after giving up at the busy limit or when the program is exiting. The
                // activation goes on with fewer spare connections.
                if (!extra)
                    break;
                warm.add(extra);
            }
            // Dropping these references brings the use counts back to 1, which is what marks
            // pooled connections as idle. If the pool had none to this database, it now has up to
            // four: the activating one and three more.
            warm.release();
            connection.release();

            GeneralOptions::reloadSettings();
            parsersDatabaseChange();
            result = true;
        }
    }

    // The block above gave up one level of the recursive lock. A caller that holds the manager's
    // mutex itself would still hold it while the listeners run.
    if (result)
    {
        // A name that is not among the configured databases is passed on as the PostgreSQL name
        // too.
        const int index = DatabaseOptions::indexFromName(name);
        const wxString database = index != -1 ? DatabaseOptions::postgresDatabase(index) : name;
        m_databaseChanged.emit(name, database);
    }
    return result;
}

bool ConnectionManager::setActiveDatabase(const wxString& name)
{
    wxString error;
    if (setActiveDatabase(name, error, false))
        return true;
    wxMessageNotify(error, wxICON_ERROR, nullptr, 0, false, 160);
    return false;
}

// Relabels entries in place without reconnecting, and keeps the settings cache because the rows
// still belong to the same database. With A active and a pool of A, idle B, A, busy B, renaming to
// C leaves C, C, busy B.
bool ConnectionManager::renameActiveDatabase(const wxString& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    int i = 0;
    while (i < m_connections.getCount())
    {
        connection_info& entry = m_connections[i];
        if (entry.name == m_activeDatabase)
        {
            entry.name = name;
            ++i;
        }
        else if (entry.connection.useCount() == 1)
        {
            // The next entry moves into this position, so i stays.
            m_connections.removeAt(i);
        }
        else
        {
            ++i;
        }
    }
    // Set last, because the loop recognises the entries to rename by the old name.
    m_activeDatabase = name;
    return true;
}

bool ConnectionManager::updatedDatabase(SmartPointer<Connection>& connection)
{
    if (!connection)
        return true;
    // Reads the table through the given connection, not the cache. An absent or unreadable version
    // counts as 0, and the connection decides whether that calls for an update.
    return !connection->needsUpdate(storedVersion(getSetting(connection, "dbversion-vn4", wxString()), 0));
}

bool ConnectionManager::updatedLiveStats(SmartPointer<Connection>& connection)
{
    if (!connection)
        return true;
    return !connection->needsLiveStatsUpdate(
        storedVersion(getSetting(connection, "dbversion-vn4-live", wxString()), 10));
}

bool ConnectionManager::updatedCacheFuncs(SmartPointer<Connection>& connection)
{
    if (!connection)
        return true;
    return !connection->needsCacheFuncsUpdate(
        storedVersion(getSetting(connection, "dbversion-vn4-cachefuncs", wxString()), 10));
}

bool ConnectionManager::updateDatabase(SmartPointer<Connection>& connection, wxString& error, bool autoClose)
{
    if (updatedDatabase(connection))
        return true;
    // Replaces whatever text error held, so an empty text afterwards means success.
    error = runUpdate(connection, autoClose);
    // Done after a failure too, since the update may have changed settings rows before it stopped.
    clearSettingsCache();
    return error.empty();
}

bool ConnectionManager::updateLiveStats(SmartPointer<Connection>& connection, wxString& error)
{
    if (updatedLiveStats(connection))
        return true;
    // The result counts as well as the text: a failure that left the text empty is
    // still a failure, and gets a reason.
    const bool updated = connection->updateLiveStats(error);
    if (!updated && error.empty())
        error = "Unable to update the live statistics of the database";
    clearSettingsCache();
    return updated && error.empty();
}

bool ConnectionManager::updateCacheFuncs(SmartPointer<Connection>& connection, wxString& error)
{
    if (updatedCacheFuncs(connection))
        return true;
    const bool updated = connection->updateCacheFuncs(connection, error);
    if (!updated && error.empty())
        error = "Unable to update the statistics cache functions of the database";
    clearSettingsCache();
    return updated && error.empty();
}

bool ConnectionManager::updateDatabase(const wxString& name, wxString& error, bool autoClose)
{
    // With sharing, a thread that already holds a shared connection to this database can get it
    // again, even at the busy limit.
    SmartPointer<Connection> connection = getConnectionWait(name, error, "updateDatabase", true);
    // Only an empty pointer ends here. A failed open arrives as an EmptyConnection and goes
    // through the checks below.
    if (!connection)
        return true;
    if (!updateDatabase(connection, error, autoClose))
    {
        logMessage(kComponent, "Error: updateDatabase: " + error);
        return false;
    }
    // Runs only after the schema is current. The statistics cache functions are not covered here;
    // updateCacheFuncs is a separate call.
    if (!updatedLiveStats(connection) && !updateLiveStats(connection, error))
    {
        logMessage(kComponent, "Error: updateLiveStats: " + error);
        return false;
    }
    return true;
}

bool ConnectionManager::isUpdating()
{
    if (IsUpdatingFn fn = currentHook(g_isUpdating))
        return fn();
    return g_defaultUpdates.load() > 0;
}

wxString ConnectionManager::getSize(const wxString& name)
{
    wxString error;
    SmartPointer<Connection> connection = getConnectionWait(name, error, "getSize", true);
    // Covers only the empty pointer; for an EmptyConnection the text comes from its own size().
    if (!connection)
        return "error";
    return connection->size();
}
