// Housekeeping of the connected database and the operations that describe a connection.
#include <vector>

#include "Core/Log.h"
#include "Core/TextEscapes.h"
#include "Database/PostgresConnection.h"

namespace
{
const char* const kComponent = "PostgresConnection";

// A name as a quoted SQL identifier: embedded double quotes are doubled, so the name can
// neither end the identifier early nor add SQL of its own.
wxString quotedIdentifier(const wxString& name)
{
    wxString quoted = name;
    quoted.Replace("\"", "\"\"");
    return "\"" + quoted + "\"";
}

// One housekeeping statement between its two log lines; true when it returned a result.
bool runLogged(PostgresConnection& connection, const wxString& before, const wxString& sql,
               const wxString& after, wxString& error)
{
    logMessage(kComponent, before);
    const bool ok = !connection.execute(sql, error, nullptr).isNull();
    logMessage(kComponent, after);
    return ok;
}
}

bool PostgresConnection::vacuum(wxString& error)
{
    return runLogged(*this, "Beginning vacuum.", "VACUUM ANALYZE;", "Vacuum complete.", error);
}

bool PostgresConnection::analyze(wxString& error)
{
    return runLogged(*this, "Beginning analyze.", "ANALYZE;", "Analyze complete.", error);
}

bool PostgresConnection::reindex(wxString& error)
{
    return runLogged(*this, "Beginning reindexing.", "REINDEX DATABASE " + quotedIdentifier(m_database),
                     "Reindex complete.", error);
}

bool PostgresConnection::cluster(wxString& error)
{
    logMessage(kComponent, "Beginning analyze.");
    execute("ANALYZE;", error, nullptr);
    logMessage(kComponent, "Analyze complete.");

    // The row types of the relations of the public schema; the statistic caches, the
    // lookup tables and the settings table are left as they are.
    std::vector<wxString> tables;
    SmartPointer<ResultSet> types = execute(
        "SELECT typname, typrelid FROM pg_catalog.pg_type WHERE typnamespace=2200 AND typrelid > 0;", error,
        nullptr);
    if (types)
    {
        while (types->next())
        {
            const wxString name = types->getString(0);
            if (name.EndsWith("_cache") || name.StartsWith("lookup_") || name == "settings")
                continue;
            tables.push_back(name);
        }
    }

    if (!tables.empty())
    {
        const size_t n = tables.size();
        for (size_t i = 0; i < n; ++i)
        {
            logMessage(kComponent, "Clustering table: " + tables[i] +
                                       wxString::Format(" (%d complete)", int(i * 100.0 / n)));
            // A table never clustered on an index fails here; execute logs it.
            execute("CLUSTER " + quotedIdentifier(tables[i]) + ";");
        }
        return true;
    }

    logMessage(kComponent, "Beginning cluster of everything.");
    const bool ok = !execute("CLUSTER;", error, nullptr).isNull();
    logMessage(kComponent, "Cluster complete.");
    return ok;
}

int PostgresConnection::version()
{
    return m_conn ? PQserverVersion(m_conn) : 0;
}

wxString PostgresConnection::size()
{
    SmartPointer<ResultSet> result =
        execute("SELECT pg_size_pretty(pg_database_size(E'" + vnxSqlSafe(m_database) + "'));");
    if (!result || !result->next())
        return "error";
    return result->getBigInt(0);
}

wxString PostgresConnection::getDatabaseName()
{
    return m_name.empty() ? m_database : m_name;
}

bool PostgresConnection::needsUpdate(int version)
{
    return version < schemaVersion;
}
