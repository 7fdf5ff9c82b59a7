#pragma once

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/SmartPointer.h"

class Connection;
class ResultSet;

// Small statement helpers for the tools that run a few queries of their own (tournament
// detection, the tournament-results editor, the database dialogs). Nothing is thrown:
// a failure is logged and comes back as a null result set or one of the status texts
// "No Results", "SQL Error" (single values) or "SQL Err" (lists).
//
// Nothing is quoted or escaped here: callers build the SQL text and put outside text into it
// through vnxSqlSafe into E'...' literals. Stateless; any thread may call them. A null
// connection stands for a new one to the active database, opened for that call only; the
// caller's pointer is never changed.
class vnSQL
{
public:
    vnSQL() = delete;

    // "CASE WHEN " + condition + " THEN " + whenTrue + " ELSE " + whenFalse + " END".
    static wxString ifThen(const wxString& condition, const wxString& whenTrue, const wxString& whenFalse);

    // Puts "SELECT " in front unless the text already begins with exactly "SELECT "
    // (capitals and one blank).
    static void prependSelect(wxString& sql);

    // Runs the text as given (statements may follow each other). Null on failure.
    static SmartPointer<ResultSet> exe(wxString sql, SmartPointer<Connection> conn);

    // Column 0 of the first row into value, which is written only on success. Returns ""
    // on a row, "No Results" without one, "SQL Error" when the statement failed.
    static wxString selectInt(wxString sql, int& value, SmartPointer<Connection> conn);
    static wxString selectString(wxString sql, wxString& value, SmartPointer<Connection> conn);

    // Column 0 of every row, in row order, replacing the array's items. Returns "" when a
    // row came back, "No Results" (array now empty) when none did, "SQL Err" when the
    // statement failed (array left as it was).
    static wxString selectStringArr(wxString sql, Array<wxString>& values, SmartPointer<Connection> conn);
};
