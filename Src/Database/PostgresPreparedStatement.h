#pragma once

#include <libpq-fe.h>

#include <wx/string.h>

#include "Database/Connection.h"

// A statement prepared on the PostgreSQL server under a generated name, executed with its
// parameter values sent as text. It must not outlive the connection that prepared it; the
// server-side statement ends with that connection.
class PostgresPreparedStatement : public PreparedStatement
{
public:
    // Takes ownership of the preparation's result; the handle stays the connection's.
    PostgresPreparedStatement(const wxString& name, PGconn* connection, PGresult* prepareResult);
    ~PostgresPreparedStatement() override;

    PostgresPreparedStatement(const PostgresPreparedStatement&) = delete;
    PostgresPreparedStatement& operator=(const PostgresPreparedStatement&) = delete;

    using PreparedStatement::execute;
    SmartPointer<ResultSet> execute(Array<wxString> values, wxString& error) override;

    const wxString& getStatementName() const { return m_statementName; }

    // The statement with its "?" placeholders numbered "$1", "$2", ... from left to right.
    // Question marks inside quoted literals, quoted identifiers and comments stay.
    static wxString numberPlaceholders(const wxString& sql);

private:
    wxString m_statementName;
    PGconn* m_statementConn;
    PGresult* m_prepareResult;
};
