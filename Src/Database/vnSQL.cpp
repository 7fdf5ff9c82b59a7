/*
 * Runs short SQL statements and returns either the result set or values from its first column. The
 * select helpers share one path: runSelect adds the prefix, exe finds a connection if needed and
 * runs the text, and the helper reads the rows. An error text from the database is logged in exe,
 * while the helper logs and returns its own status text.
 */
#include "Database/vnSQL.h"

#include "Core/Log.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"

namespace
{
// The statement behind a select helper: the prefix rule, then exe.
SmartPointer<ResultSet> runSelect(wxString& sql, SmartPointer<Connection> conn)
{
    // Edits the select helper's own by-value copy, so the text its caller holds stays as it was.
    vnSQL::prependSelect(sql);
    return vnSQL::exe(sql, conn);
}
}

wxString vnSQL::ifThen(const wxString& condition, const wxString& whenTrue, const wxString& whenFalse)
{
    return "CASE WHEN " + condition + " THEN " + whenTrue + " ELSE " + whenFalse + " END";
}

void vnSQL::prependSelect(wxString& sql)
{
    // "1" becomes "SELECT 1", while "SELECT 1" stays unchanged.
    if (!sql.StartsWith("SELECT "))
        sql = "SELECT " + sql;
}

SmartPointer<ResultSet> vnSQL::exe(wxString sql, SmartPointer<Connection> conn)
{
    if (!conn)
    {
        ConnectionManager* manager = ConnectionManager::inst();
        wxString managerError;
        conn = manager->getConnectionWait(manager->getActiveDatabase(), managerError, "vnSQL", false);
        if (!conn)
        {
            logMessage("SQLexe", "Unable to get connection to the database.");
            return SmartPointer<ResultSet>();
        }
    }
    wxString error;
    SmartPointer<ResultSet> result = conn->execute(sql, error, nullptr);
    // Logging depends on the error text alone; the select helpers judge failure by the null result
    // instead.
    if (!error.empty())
        logMessage("vnSQL", "Error: " + sql + " (" + error + ")");
    return result;
}

wxString vnSQL::selectInt(wxString sql, int& value, SmartPointer<Connection> conn)
{
    SmartPointer<ResultSet> result = runSelect(sql, conn);
    if (!result)
    {
        logMessage("vnSQL", "SQL Error");
        return "SQL Error";
    }
    // next() has to run before a column is read, as it steps onto the first row. Later rows are
    // ignored.
    if (!result->next())
    {
        logMessage("vnSQL", "No Results");
        return "No Results";
    }
    value = result->getInt(0);
    return wxString();
}

wxString vnSQL::selectString(wxString sql, wxString& value, SmartPointer<Connection> conn)
{
    SmartPointer<ResultSet> result = runSelect(sql, conn);
    if (!result)
    {
        logMessage("vnSQL", "SQL Error");
        return "SQL Error";
    }
    if (!result->next())
    {
        logMessage("vnSQL", "No Results");
        return "No Results";
    }
    value = result->getString(0);
    return wxString();
}

wxString vnSQL::selectStringArr(wxString sql, Array<wxString>& values, SmartPointer<Connection> conn)
{
    SmartPointer<ResultSet> result = runSelect(sql, conn);
    if (!result)
    {
        logMessage("vnSQL", "SQL Err");
        return "SQL Err";
    }
    // Replaced only once the statement has succeeded. A new array is assigned because copies of an
    // Array share storage, and clearing in place could empty another holder's list.
    values = Array<wxString>();
    while (result->next())
        values.add(result->getString(0));
    if (values.isEmpty())
    {
        logMessage("vnSQL", "No Results");
        return "No Results";
    }
    return wxString();
}
