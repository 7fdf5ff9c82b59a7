// The per-database settings table: a key-value table (setting_name, setting_value) with
// the facts that belong to a database rather than to the user's configuration, and the
// connection manager's cache of the active database's rows. At most one row per key:
// a write deletes the key's rows and inserts the new one in one transaction, and an
// empty value is never stored (writing it deletes the row).
#include <mutex>

#include "Core/Log.h"
#include "Core/TextEscapes.h"
#include "Database/ConnectionManager.h"

namespace
{
const char* const kComponent = "ConnectionManager";

// The key or value as an escape-string literal.
wxString literal(const wxString& text)
{
    return "E'" + vnxSqlSafe(text) + "'";
}

// Runs one statement; false with the reason in error when it gave no result.
bool run(Connection& connection, const wxString& sql, wxString& error)
{
    error.clear();
    return !connection.execute(sql, error, nullptr).isNull();
}
}

int ConnectionManager::findSetting(const wxString& key) const
{
    for (int i = 0; i < m_settings.getCount(); ++i)
    {
        if (m_settings[i].name.IsSameAs(key, false))
            return i;
    }
    return -1;
}

wxString ConnectionManager::getSetting(const SmartPointer<Connection>& connection, const wxString& key,
                                       const wxString& defaultValue)
{
    if (!connection)
        return defaultValue;
    wxString error;
    SmartPointer<ResultSet> rows =
        connection->execute("SELECT setting_value FROM settings WHERE setting_name=" + literal(key) + ";", error,
                            nullptr);
    if (!rows)
    {
        logMessage(kComponent, "Unable to load setting. Reason: " + error);
        return defaultValue;
    }
    if (rows->next())
        return rows->getString(0);
    return defaultValue;
}

wxString ConnectionManager::getSetting(const wxString& database, const wxString& key, const wxString& defaultValue)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const bool active = database == m_activeDatabase;
    if (active)
    {
        const int cached = findSetting(key);
        if (cached >= 0)
            return m_settings[cached].value;
    }

    wxString error;
    SmartPointer<Connection> connection = getConnectionWait(database, error, "Get Setting", true);
    if (!connection)
    {
        logMessage(kComponent, "Unable to load setting. Reason: " + error);
        return defaultValue;
    }
    const wxString value = getSetting(connection, key, defaultValue);
    if (active)
    {
        // An absent row caches the caller's default as well.
        setting_info entry;
        entry.name = key;
        entry.value = value;
        m_settings.add(entry);
    }
    return value;
}

bool ConnectionManager::writeSetting(const SmartPointer<Connection>& connection, const wxString& key,
                                     const wxString& value, wxString& error)
{
    if (!connection)
    {
        error.clear();
        return false;
    }
    const wxString remove = "DELETE FROM settings WHERE setting_name=" + literal(key) + ";";
    if (value.empty())
        return run(*connection, remove, error);

    // One statement per call: the texts carry outside input (filter names, for one). A
    // failure rolls the transaction back, so the connection does not stay in an aborted
    // transaction for its next user.
    if (!run(*connection, "BEGIN;", error))
        return false;
    if (run(*connection, remove, error) &&
        run(*connection, "INSERT INTO settings VALUES(" + literal(key) + "," + literal(value) + ");", error) &&
        run(*connection, "COMMIT;", error))
        return true;
    wxString ignored;
    connection->execute("ROLLBACK;", ignored, nullptr);
    return false;
}

bool ConnectionManager::setSetting(const SmartPointer<Connection>& connection, const wxString& key,
                                   const wxString& value)
{
    if (!connection)
        return false;
    wxString error;
    if (writeSetting(connection, key, value, error))
        return true;
    if (!error.empty())
        logMessage(kComponent, "Error: setSetting: " + error);
    return false;
}

bool ConnectionManager::setSetting(const wxString& database, const wxString& key, const wxString& value)
{
    logMessage(kComponent, "Setting: " + key + " = " + value + " [" + database + "]");
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const bool active = database == m_activeDatabase;
    const int cached = active ? findSetting(key) : -1;
    if (cached >= 0 && !value.empty() && m_settings[cached].value == value)
        return true;

    wxString error;
    SmartPointer<Connection> connection = getConnectionWait(database, error, "Set Setting", true);
    if (!connection)
    {
        logMessage(kComponent, "Unable to load setting. Reason: " + error);
        return false;
    }
    if (!writeSetting(connection, key, value, error))
    {
        logMessage(kComponent, "Error: setSetting: " + error);
        return false;
    }

    // The cache follows the table only once the table holds the new value, so readers
    // never see a value that was not stored.
    if (!active)
        return true;
    // Looked up again: a message box shown while connecting may have let this thread's
    // event handlers change the cache meanwhile.
    const int current = findSetting(key);
    if (current < 0)
    {
        setting_info entry;
        entry.name = key;
        entry.value = value;
        m_settings.add(entry);
    }
    else if (value.empty())
        m_settings.removeAt(current);
    else
        m_settings[current].value = value;
    return true;
}

bool ConnectionManager::loadSettingsCache(const SmartPointer<Connection>& connection, wxString& error)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_settings.release();
    if (!connection)
    {
        error.clear();
        return false;
    }
    SmartPointer<ResultSet> rows = connection->execute("SELECT * FROM settings;", error, nullptr);
    if (!rows)
        return false;
    while (rows->next())
    {
        setting_info entry;
        entry.name = rows->getString(0);
        entry.value = rows->getString(1);
        m_settings.add(entry);
    }
    return true;
}
