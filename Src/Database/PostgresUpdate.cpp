// The schema migration driver: a database made by an older release records an older
// "dbversion-vn4"; the chain of steps brings it, one committed version at a time, to
// the version this program writes. Because every step commits its own version, an
// update that stops part way (a failed step, a lost connection, the program ended)
// continues with the first step not yet committed the next time it runs.
#include <map>
#include <mutex>

#include "Core/Settings/DatabaseOptions.h"
#include "Core/Log.h"
#include "Core/Profiler.h"
#include "Core/StringFunctions.h"
#include "Database/ConnectionManager.h"
#include "Database/PostgresConnection.h"
#include "Database/PostgresUpdateSteps.h"
#include "Database/Stats/StatManager.h"

namespace
{
const char* const kComponent = "PostgresConnection";

// The name between double quotes, each double quote inside it doubled.
wxString quotedIdentifier(const wxString& name)
{
    wxString inside = name;
    inside.Replace("\"", "\"\"");
    return "\"" + inside + "\"";
}

std::mutex g_stepsLock;

// Step bodies by the version a step is named after: the program's own, in
// PostgresUpdateSteps; tests put their own in with setUpdateStep.
const std::map<int, PostgresConnection::UpdateStepFn>& builtInSteps()
{
    return PostgresUpdateSteps::all();
}

std::map<int, PostgresConnection::UpdateStepFn>& replacedSteps()
{
    static std::map<int, PostgresConnection::UpdateStepFn> steps;
    return steps;
}

PostgresConnection::UpdateStepFn stepFor(int version)
{
    std::lock_guard<std::mutex> lock(g_stepsLock);
    auto replaced = replacedSteps().find(version);
    if (replaced != replacedSteps().end())
        return replaced->second;
    auto builtIn = builtInSteps().find(version);
    return builtIn != builtInSteps().end() ? builtIn->second : PostgresConnection::UpdateStepFn();
}

wxString stepName(int version)
{
    return wxString::Format("updateFrom%d", version);
}
} // namespace

const std::vector<int>& PostgresConnection::updateChain()
{
    // No steps exist for 400006, 400008 and 400009: the next step up covers them.
    static const std::vector<int> chain = {400001, 400002, 400003, 400004, 400005, 400007, 400010, 400011,
                                           400012, 400013, 400014, 400015, 400016, 400017, 400018, 400019,
                                           400020, 400021, 400022, 400023, 400024, 400025, 400026, 400027,
                                           400028, 400029};
    return chain;
}

PostgresConnection::UpdateStepFn PostgresConnection::setUpdateStep(int version, UpdateStepFn fn)
{
    std::lock_guard<std::mutex> lock(g_stepsLock);
    UpdateStepFn previous;
    auto it = replacedSteps().find(version);
    if (it != replacedSteps().end())
    {
        previous = it->second;
        replacedSteps().erase(it);
    }
    if (fn)
        replacedSteps()[version] = std::move(fn);
    return previous;
}

bool PostgresConnection::updateStepFrame(const wxString& name, const std::vector<wxString>& statements, int target,
                                         wxString& error)
{
    const wxString errorLine = name + " Error: ";
    if (!execute(begin(), error, nullptr))
    {
        logMessage(kComponent, errorLine + error);
        return false;
    }

    wxString user;
    bool userRead = false;
    std::vector<wxString> texts = statements;
    texts.push_back(wxString::Format(
        "UPDATE settings SET setting_value='%d' WHERE setting_name='dbversion-vn4';", target));
    for (wxString text : texts)
    {
        if (text.Find("{postgresuser}") != wxNOT_FOUND)
        {
            if (!userRead)
            {
                wxString inside = DatabaseOptions::defaultPostgresUser();
                inside.Replace("\"", "\"\"");
                user = inside;
                userRead = true;
            }
            // The placeholder stands inside the statement's double quotes.
            text.Replace("{postgresuser}", user);
        }
        if (!execute(text, error, nullptr))
        {
            logMessage(kComponent, errorLine + error);
            execute(rollback());
            return false;
        }
    }

    if (!execute(commit(), error, nullptr))
    {
        logMessage(kComponent, errorLine + error);
        return false;
    }
    return true;
}

bool PostgresConnection::update(wxString& error)
{
    wxString version;
    {
        SmartPointer<ResultSet> rows = execute("SELECT setting_value FROM settings WHERE setting_name='dbversion-vn4';");
        if (rows && rows->getRowCount() > 0 && rows->next())
            version = rows->getString(0);
    }
    if (version.empty())
    {
        error = "Unable to determine database's version";
        return false;
    }

    logMessage(kComponent, "Updating database: " + m_database + " from " + version + " ...");
    ConnectionManager::inst()->pauseMaintenance();

    const wxString reindex = "REINDEX DATABASE " + quotedIdentifier(m_database) + ";";
    logMessage(kComponent, "Update: Reindexing the database ...");
    execute(reindex);

    const int stored = wxGetAsInt(version, 10, 0);
    if (stored < schemaVersion)
    {
        bool rebuildCache = false;
        const std::vector<int>& chain = updateChain();
        for (int step : chain)
        {
            // The first step to run is the first whose version is not below the stored
            // one (its range starts above the previous step's version); every later
            // step runs after it.
            if (stored > step)
                continue;
            UpdateStepFn body = stepFor(step);
            if (!body(*this, rebuildCache, error))
            {
                // A step that failed without saying why still fails with a reason.
                if (error.empty())
                    error = stepName(step) + " failed";
                // A step may stop inside its open (or aborted) transaction: end it, so
                // that the connection goes back to the pool outside any transaction.
                if (inTransaction())
                    execute(rollback());
                ConnectionManager::inst()->resumeMaintenance();
                return false;
            }
        }

        if (rebuildCache)
        {
            const double start = Profiler::time();
            SmartPointer<Connection> cache(new PostgresConnection());
            wxString cacheError;
            if (!static_cast<PostgresConnection*>(cache.get())
                     ->connect(m_database, m_server, m_serverPort, m_user, m_password, cacheError))
            {
                // The schema is current, but the statistics are not: the caller has to
                // learn that the update did not end well.
                error = "Unable to connect to database for cache update.  Reason: " + cacheError;
                logMessage(kComponent, error);
                ConnectionManager::inst()->resumeMaintenance();
                return false;
            }
            StatManager::inst()->cacheClear(cache, cacheError, true, true, false);

            logMessage(kComponent, "Update: Reindexing the database ...");
            execute(reindex);
            logMessage(kComponent, "Update: Analyzing the database ...");
            execute("VACUUM ANALYZE;");

            logMessage(kComponent, "Update: Rebuilding the cache ...");
            cacheError.clear();
            if (!StatManager::inst()->cacheCreate(cache, cacheError, true, false))
            {
                if (cacheError.empty())
                    cacheError = "the statistics cache could not be created";
                error = "Unable to update cache.  Reason: " + cacheError;
                logMessage(kComponent, error);
                ConnectionManager::inst()->resumeMaintenance();
                return false;
            }
            const double end = Profiler::time();
            logMessage(kComponent,
                       wxString::Format("Upgrade execution time: %.8f ms : ", (end - start) * 1000.0) + "Update Cache");
        }
        else
        {
            logMessage(kComponent, "Upgrade execution time: Cache not updated.");
        }

        logMessage(kComponent, "Update: Vacuuming the database...");
        execute("VACUUM ANALYZE;");
    }

    ConnectionManager::inst()->resumeMaintenance();
    logMessage(kComponent, "Update complete.");
    return true;
}
