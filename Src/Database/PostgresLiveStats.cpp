// The two small versioned sets of server objects every tracker database carries besides
// its schema: the live-statistics objects (from their own schema file) and the
// statistics-cache update functions (from the statistic manager), and the ending of other
// sessions on a database.
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/TextEscapes.h"
#include "Database/PostgresConnection.h"
#include "Database/Stats/StatManager.h"

#include <wx/filefn.h>

namespace
{
const char* const kComponent = "PostgresConnection";
}

bool PostgresConnection::needsLiveStatsUpdate(int version)
{
    return version < liveStatsVersion;
}

bool PostgresConnection::needsCacheFuncsUpdate(int version)
{
    return version < cacheFuncsVersion;
}

bool PostgresConnection::createLiveStats(wxString& error)
{
    const wxString path = Options::getDataDirectory() + "/Schemas/live.schema.postgres.sql";
    if (!wxFileExists(path))
    {
        logMessage(kComponent, "Fatal Error: Unable to open: " + path);
        // The reason also goes to the caller: an update judged by its error text must not
        // pass for a success.
        error = "Unable to open: " + path;
        return false;
    }
    const wxString script = wxReadFile(path);
    if (script.empty())
    {
        logMessage(kComponent, "Fatal Error: Unable to read: " + path);
        error = "Unable to read: " + path;
        return false;
    }
    if (execute(script, error, nullptr).isNull())
    {
        if (error.empty())
            error = "Unable to create the live statistics";
        logMessage(kComponent, "Fatal Error: " + error);
        return false;
    }
    return true;
}

bool PostgresConnection::updateLiveStats(wxString& error)
{
    bool begun = false;
    bool ok = !execute(begin(), error, nullptr).isNull();
    if (ok)
    {
        begun = true;
        ok = createLiveStats(error) && !execute(commit(), error, nullptr).isNull();
    }
    if (ok)
        return true;

    if (error.empty())
        error = "Unable to update the live statistics";
    logMessage(kComponent, "updateLiveStats Error: " + error);
    // The connection goes back to the pool: it must not stay inside the aborted
    // transaction.
    if (begun)
    {
        wxString ignored;
        execute(rollback(), ignored, nullptr);
    }
    return false;
}

bool PostgresConnection::updateCacheFuncs(SmartPointer<Connection>& connection, wxString& error)
{
    logMessage(kComponent, wxString::Format("Upgrading Cache Functions: %i", cacheFuncsVersion));
    bool begun = false;
    bool ok = !execute(begin(), error, nullptr).isNull();
    if (ok)
    {
        begun = true;
        ok = StatManager::inst()->cacheCreateFuncs(connection, error) &&
             !execute(commit(), error, nullptr).isNull();
    }
    if (ok)
        return true;

    if (error.empty())
        error = "Unable to update the cache functions";
    logMessage(kComponent, "updateCacheFuncs: Error: " + error);
    if (begun)
    {
        wxString ignored;
        execute(rollback(), ignored, nullptr);
    }
    return false;
}

void PostgresConnection::disconnectExternalConnections()
{
    // The sessions of this connection's own database, not a fixed name. One of the two
    // statements fails on every server: the process id column was renamed in 9.2.
    const wxString target = "E'" + vnxSqlSafe(m_database) + "'";
    wxString ignored;
    execute("SELECT pg_terminate_backend(pg_stat_activity.procpid) FROM pg_stat_activity WHERE "
            "pg_stat_activity.datname = " +
                target + " AND procpid <> pg_backend_pid();",
            ignored, nullptr);
    execute("SELECT pg_terminate_backend(pg_stat_activity.pid) FROM pg_stat_activity WHERE "
            "pg_stat_activity.datname = " +
                target + " AND pid <> pg_backend_pid();");
}
