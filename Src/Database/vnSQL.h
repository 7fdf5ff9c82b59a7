#pragma once

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/SmartPointer.h"

class Connection;
class ResultSet;

// Small statement helpers for the tools that run a few queries of their own (tournament
// detection, the database dialogs). Failures are logged under "vnSQL", never shown.
// Callers build the SQL text; outside text goes in through vnxSqlSafe into E'...' literals.
class vnSQL
{
public:
    vnSQL() = delete;

    // Runs the text (statements may follow each other). An empty connection is first
    // replaced by a new one to the active database, waited for. Empty on failure.
    static SmartPointer<ResultSet> exe(const wxString& sql, SmartPointer<Connection>& conn);

    // The first column of the first row into value: "" on a row, "No Results" without one,
    // "SQL Error" when the query failed.
    static wxString selectInt(const wxString& sql, int& value, SmartPointer<Connection> conn);

    // The first column of every row appended to values: "" when a row came back, "No
    // Results" when none did, "SQL Err" when the query failed.
    static wxString selectStringArr(const wxString& sql, wxStringArray& values, SmartPointer<Connection> conn);
};
