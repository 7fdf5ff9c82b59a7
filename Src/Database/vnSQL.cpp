#include "Database/vnSQL.h"

#include "Core/Log.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"

SmartPointer<ResultSet> vnSQL::exe(const wxString& sql, SmartPointer<Connection>& conn)
{
    if (!conn)
    {
        wxString error;
        ConnectionManager* manager = ConnectionManager::inst();
        conn = manager->getConnectionWait(manager->getActiveDatabase(), error, "vnSQL", false);
        if (!conn)
        {
            logMessage("vnSQL", "Unable to get connection to the database.");
            return SmartPointer<ResultSet>();
        }
    }
    wxString error;
    SmartPointer<ResultSet> result = conn->execute(sql, error, nullptr);
    if (!result)
        logMessage("vnSQL", "Error: " + sql + " " + error);
    return result;
}

wxString vnSQL::selectInt(const wxString& sql, int& value, SmartPointer<Connection> conn)
{
    SmartPointer<ResultSet> result = exe(sql, conn);
    if (!result)
    {
        logMessage("vnSQL", "SQL Error");
        return "SQL Error";
    }
    if (!result->next())
    {
        logMessage("vnSQL", "No Results: " + sql);
        return "No Results";
    }
    value = result->getInt(0);
    return wxString();
}

wxString vnSQL::selectStringArr(const wxString& sql, wxStringArray& values, SmartPointer<Connection> conn)
{
    SmartPointer<ResultSet> result = exe(sql, conn);
    if (!result)
    {
        logMessage("vnSQL", "SQL Err: " + sql);
        return "SQL Err";
    }
    bool any = false;
    while (result->next())
    {
        values.add(result->getString(0));
        any = true;
    }
    if (!any)
    {
        logMessage("vnSQL", "No Results: " + sql);
        return "No Results";
    }
    return wxString();
}
