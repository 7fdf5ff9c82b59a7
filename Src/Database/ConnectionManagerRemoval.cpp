// Removal of a configured database from its server, the free-space check of the local
// server's volume, and the maintenance hooks around a schema migration.
#include "Core/Settings/DatabaseOptions.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Database/ConnectionManager.h"
#include "Database/PostgresConnection.h"
#include "Database/PostgresService.h"

namespace
{
const char* const kComponent = "ConnectionManager";
}

bool ConnectionManager::destroyDatabase(wxString name, wxString& error)
{
    // Held through the drop: no new connection to the database can be opened between
    // the look at the pool and the drop.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    clearConnections(false);

    bool inUse = false;
    for (int i = m_connections.getCount() - 1; i >= 0; --i)
    {
        if (m_connections[i].name != name)
            continue;
        if (m_connections[i].connection.useCount() == 1)
            m_connections.removeAt(i);
        else
            inUse = true;
    }
    if (inUse)
    {
        error = "Cannot delete a database that has active connections";
        return false;
    }

    const int index = DatabaseOptions::indexFromName(name);
    const wxString type = index != -1 ? DatabaseOptions::type(index) : wxString();
    if (!type.IsSameAs("postgres", false))
    {
        error = "Unsupported database type: " + name + " (" + type + ")";
        return false;
    }
    return PostgresConnection::destroyDatabase(name, error);
}

bool ConnectionManager::checkDiskSpace(const wxString& name, unsigned long long required)
{
    const int index = DatabaseOptions::indexFromName(name);
    if (index == -1)
        return true;
    const int port = DatabaseOptions::postgresPort(index);
    if (port <= 0 || port > 65535)
        return true;
    const int service = PostgresService::getPostgresServiceIdxByPort(static_cast<uint16_t>(port));
    if (service == -1)
        return true;
    const wxString dataDirectory = PostgresService::getPostgresService(service).m_dataDirectory;
    if (dataDirectory.empty())
    {
        logMessage(kComponent, "checkDiskSpace: Postgres Data Directory is invalid");
        return true;
    }
    return vnxCheckDiskSpace(dataDirectory, required);
}

void ConnectionManager::pauseMaintenance()
{
}

void ConnectionManager::resumeMaintenance()
{
}
