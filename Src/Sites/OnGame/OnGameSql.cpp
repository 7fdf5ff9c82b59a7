/*
 * Appends the first column of each result row to the caller's list; a null connection returns
 * false before anything is run.
 */
#include "Sites/OnGame/OnGameSql.h"

bool OnGameSql::selectStringArr(const wxString& query, Array<wxString>& list, SmartPointer<Connection>& connection)
{
    if (!connection)
        return false;
    wxString error;
    SmartPointer<ResultSet> rows = connection->execute(query, error, nullptr);
    if (!rows || !error.empty())
        return false;
    while (rows->next())
        list.add(rows->getString(0));
    return true;
}
