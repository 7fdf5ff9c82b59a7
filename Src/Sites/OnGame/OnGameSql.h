#pragma once

#include "Core/Array.h"
#include "Database/Connection.h"

// The first column of every row of a query, as texts; false with nothing added when the
// query fails. (The same shape as the database tools' selectStringArr.)
namespace OnGameSql
{
bool selectStringArr(const wxString& query, Array<wxString>& list, SmartPointer<Connection>& connection);
}
