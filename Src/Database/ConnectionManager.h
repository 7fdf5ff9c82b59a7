#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"
#include "Database/Connection.h"

struct SessionCurrencyInfo; // Database/DataMaintenance.h

// The one process-wide source of database connections. Connections are pooled by the
// configured database name; a connection is idle while only the pool holds it, and a
// holder gives it back by dropping its smart pointer. A request gets an idle pooled
// connection (or, with sharing allowed, one its own thread already holds), otherwise a
// newly opened one. Twelve busy connections to one database are the limit: the plain
// request then returns an empty pointer with empty error text, and the waiting request
// tries again every 50 ms for up to a minute. A connection that cannot be opened comes
// back as an EmptyConnection that fails every statement with "Unable to connect to
// database: <name>", so callers report the failure through their usual error path. A name
// holding line feeds names several databases and yields a combined connection, which is
// never pooled.
//
// The manager also owns the name of the active database and a cache of that database's
// settings table (the settings operations, DatabaseSettings.cpp). The full activation of
// a database (connect, fill the cache, lookups, the change signal) is setActiveDatabase
// (ConnectionManagerActivate.cpp), built on the small activation seam below.
//
// Locking: m_mutex is recursive and guards the pool, the active name and the cache. The
// settings operations and the data-maintenance operations hold it for their whole run,
// waits for a connection included; a plain request holds it only while it looks at the
// pool. Opening a new connection happens outside the lock unless the caller already holds
// it, so a server that does not answer stalls only its own requester (the open counts
// against the busy limit meanwhile).
class ConnectionManager
{
public:
    // One pooled connection.
    struct connection_info
    {
        // The configured database name it was opened under (compared exactly).
        wxString name;
        // The pool's own reference: a use count of 1 means idle.
        SmartPointer<Connection> connection;
        // The thread that last took it with sharing allowed (0: the main thread); all
        // bits set when it was last taken without sharing, which matches no thread.
        uint64_t threadId = 0;
    };

    // One cached row of the active database's settings table.
    struct setting_info
    {
        wxString name;
        wxString value;
    };

    // The thread id that matches no thread.
    static constexpr uint64_t noThread = ~uint64_t(0);
    // Busy connections to one database at which a request gets nothing.
    static constexpr int busyLimit = 12;

    // The instance, made on first use (safe against concurrent first calls). Making it
    // installs the manager as the PostgreSQL driver's pool reset (PostgresHooks) and as
    // the HUD settings' source of the active database (HudOptions).
    static ConnectionManager* inst();

    ConnectionManager(const ConnectionManager&) = delete;
    ConnectionManager& operator=(const ConnectionManager&) = delete;

    // --- Connections ---

    // One attempt that never waits. An empty name means the active database. share lets
    // the calling thread get again a connection it already holds. Results: a live
    // connection; a null connection (EmptyConnection) with the driver's error text; an
    // empty pointer with error text (a combined connection failed); an empty pointer with
    // empty error text (the busy limit).
    SmartPointer<Connection> getConnection(const wxString& name, wxString& error, bool share);

    // getConnection repeated every 50 ms while the database is at its busy limit, for up
    // to a minute; requester names the caller in the log lines of the wait. An empty
    // pointer with empty error text after giving up or once the program is exiting.
    SmartPointer<Connection> getConnectionWait(const wxString& name, wxString& error, const wxString& requester,
                                               bool share);

    // Closes the idle pooled connections; with all false the connections to the active
    // database stay. Connections in use stay and are logged as stale.
    void clearConnections(bool all);
    // clearConnections(true) on the instance; the application's exit calls it once.
    static void shutdown();
    // Asks every pooled connection to reconnect; failures are logged.
    void resetConnections();
    // Ends the other server sessions on that database and disconnects every pooled
    // connection of that name (the entries stay pooled).
    void disconnectAll(const wxString& name);
    // Whether a pooled connection of that name is in use.
    bool hasConnectionTo(const wxString& name);
    // "<connections> / <sum of their use counts>" (the pool's own references included).
    wxString numConnectionsDisplay(const wxString& name);
    // The pool name of that very connection; empty when it is not pooled.
    wxString getDatabaseName(const SmartPointer<Connection>& connection);

    // --- Settings table of a database (DatabaseSettings.cpp) ---

    // By configured name: the cache serves (and learns) the active database's keys, which
    // it compares without regard to case. Hold the manager's lock for the whole call.
    wxString getSetting(const wxString& database, const wxString& key, const wxString& defaultValue);
    // A write of the active database changes the cache only once the table has been
    // written; an empty value deletes the key's row. True when the table holds the value
    // (also when the cache shows it is there already); false when it could not be written.
    bool setSetting(const wxString& database, const wxString& key, const wxString& value);
    // On a connection the caller holds: no lock, no cache.
    wxString getSetting(const SmartPointer<Connection>& connection, const wxString& key,
                        const wxString& defaultValue);
    bool setSetting(const SmartPointer<Connection>& connection, const wxString& key, const wxString& value);

    // --- Data maintenance (DataMaintenance*.cpp) ---

    // Each holds the manager's lock for its whole run and works on the caller's
    // connection (the alias operations take the named database's). Player and week
    // lists are appended to, never cleared, for the caller's statistics cache update.
    // False with the reason in error on failure; a failure inside a change rolls the
    // change back.
    bool purgeSession(SmartPointer<Connection>& connection, int session, Array<int>& players, wxString& error);
    bool purgeTournament(SmartPointer<Connection>& connection, int tourney, Array<int>& players, wxString& error);
    // noRefresh leaves out the lookup reload (or the closing of other databases' idle
    // connections) at the end.
    bool purgeUnusedData(SmartPointer<Connection>& connection, wxString& error, bool noRefresh);
    bool setAlias(wxString database, int alias, int player, wxString& error);
    // The alias is gone once the change is committed: a failed rebuild of the two
    // players' statistics cache afterwards still returns true, with the reason in
    // `warning` (when given) and in the log.
    bool removeAlias(wxString database, int alias, int player, wxString& error, wxString* warning = nullptr);
    bool changeLimit(SmartPointer<Connection> connection, int session, int limit, Array<int>& players,
                     Array<int>& weeks, wxString& error);
    bool getSessionInfo(SmartPointer<Connection>& connection, Array<int> const& sessions,
                        Array<SessionCurrencyInfo>& info, wxString& error);
    bool getTourneyInfo(SmartPointer<Connection>& connection, Array<int> const& tourneys,
                        Array<SessionCurrencyInfo>& info, wxString& error);
    bool setSessionRate(SmartPointer<Connection>& connection, int session, double rate, Array<int>& players,
                        wxString& error);
    bool setTourneyRate(SmartPointer<Connection>& connection, int tourney, double rate, Array<int>& players,
                        wxString& error);

    // --- Active database: the seam that activation builds on ---

    // The configured name of the active database (empty until one is named).
    wxString getActiveDatabase();
    // Names the active database and empties the settings cache, which only ever holds
    // the active database's rows. Nothing is connected or announced.
    void setActiveDatabaseName(const wxString& name);
    // Empties the settings cache and fills it with every row of the connection's
    // settings table; false with the reason in error when the table cannot be read (the
    // cache is then empty).
    bool loadSettingsCache(const SmartPointer<Connection>& connection, wxString& error);
    // Empties the settings cache (after a schema or statistics update).
    void clearSettingsCache();
    // Emitted after a database has been made active: (configured name, PostgreSQL
    // database name), on the activating thread and outside the manager's lock.
    Signal_2<wxString const&, wxString const&>& databaseChanged() { return m_databaseChanged; }

    // The manager's recursive lock, for operations that must hold it for their whole run.
    std::recursive_mutex& getMutex() { return m_mutex; }

    // --- Activation, version checks and updates (ConnectionManagerActivate.cpp) ---

    // Makes the database active: closes other databases' idle connections, connects,
    // fills the settings cache, has the lookups reloaded, adds the program's sites that
    // the database lacks, opens three more connections, resets the day start and the
    // parsers' cache, and then emits databaseChanged outside the lock. The name stays
    // active even when a later step fails. Without force, the active database succeeds
    // at once.
    bool setActiveDatabase(const wxString& name, wxString& error, bool force);
    // The same without force; a failure is shown to the user as an error notification.
    bool setActiveDatabase(const wxString& name);
    // Gives the active database's pooled connections the new name (other databases'
    // idle connections are closed) and makes it the active name.
    bool renameActiveDatabase(const wxString& name);
    // Whether the schema, the live statistics and the cache functions of the database
    // are current (settings "dbversion-vn4", "-live", "-cachefuncs").
    bool updatedDatabase(SmartPointer<Connection>& connection);
    bool updatedLiveStats(SmartPointer<Connection>& connection);
    bool updatedCacheFuncs(SmartPointer<Connection>& connection);
    // Bring it up to date (the schema through the update dialog); each empties the
    // settings cache. False with the reason in error; a failure always has a reason.
    bool updateDatabase(SmartPointer<Connection>& connection, wxString& error, bool autoClose);
    bool updateLiveStats(SmartPointer<Connection>& connection, wxString& error);
    bool updateCacheFuncs(SmartPointer<Connection>& connection, wxString& error);
    // The schema and live-statistics updates of a database by configured name. A
    // database that cannot be reached needs no update and gives true.
    bool updateDatabase(const wxString& name, wxString& error, bool autoClose);
    // Whether a database update dialog is open.
    bool isUpdating();
    // The database's size for display, or "error" when no connection could be had.
    wxString getSize(const wxString& name);

    // The services of the layers above that activation and the updates call. Each
    // setter returns the hook it replaces; until one is installed a default runs that
    // logs (see ConnectionManagerActivate.cpp).
    struct site_info
    {
        int id = 0;
        wxString abbrev;
        wxString name;
    };
    // The program's sites in the lookup manager's order (LookupManager::getSites with
    // each site's abbreviation and name). Default: none.
    using SiteListFn = std::function<Array<site_info>()>;
    // Empties the parsers' process-wide cache (HandHistory::databaseChange). Default:
    // nothing.
    using DatabaseChangeFn = std::function<void()>;
    // Runs the schema update modally (wdDatabaseUpdate::open) and returns its error text,
    // empty for success. Default: the connection's update on the calling thread.
    using UpdateDialogFn = std::function<wxString(SmartPointer<Connection>& connection, bool autoClose)>;
    // Whether an update dialog is open (wdDatabaseUpdate::isOpen). Default: whether the
    // default update runs.
    using IsUpdatingFn = std::function<bool()>;
    static SiteListFn setSiteListHook(SiteListFn fn);
    static DatabaseChangeFn setDatabaseChangeHook(DatabaseChangeFn fn);
    static UpdateDialogFn setUpdateDialogHook(UpdateDialogFn fn);
    static IsUpdatingFn setIsUpdatingHook(IsUpdatingFn fn);

    // --- Removal, disk space and maintenance hooks (ConnectionManagerRemoval.cpp) ---

    // Drops a configured database from its server. Its idle pooled connections are
    // closed first; while one of them is in use nothing is dropped.
    bool destroyDatabase(wxString name, wxString& error);
    // Whether the volume of the local server's data folder of that database has more
    // free bytes than required; true whenever that cannot be told.
    bool checkDiskSpace(const wxString& name, unsigned long long required);
    // Called by the migration driver before and after it migrates a database; nothing
    // to pause at present.
    void pauseMaintenance();
    void resumeMaintenance();

    // --- For tests ---

    // Replaces the 50 ms sleep of the wait (the waited time still counts 50 ms per
    // sleep); an empty function restores the real sleep. Returns the one it replaces.
    using SleepFn = std::function<void(int milliseconds)>;
    static SleepFn setWaitSleep(SleepFn fn);

private:
    ConnectionManager();
    ~ConnectionManager();

    // The settings cache entry of that key (case-insensitive), or -1. Lock held.
    int findSetting(const wxString& key) const;
    // One write of the table; false with the reason in error when it did not happen.
    bool writeSetting(const SmartPointer<Connection>& connection, const wxString& key, const wxString& value,
                      wxString& error);
    // The number of opens of that database in progress outside the lock. Lock held.
    int openingCount(const wxString& name) const;

    std::recursive_mutex m_mutex;
    Array<connection_info> m_connections;
    wxString m_activeDatabase;
    Array<setting_info> m_settings;
    Signal_2<wxString const&, wxString const&> m_databaseChanged;
    // Names of the databases being opened right now, one item per open.
    Array<wxString> m_opening;
};
