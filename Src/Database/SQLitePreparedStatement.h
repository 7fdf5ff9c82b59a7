#pragma once

#include "Database/Connection.h"

class SQLiteConnection;

// A statement of a SQLite connection with "?" placeholders; each execute binds the
// values as texts, in order, so that outside values (store ids, player names) never
// become part of the statement text. Used on the connection's thread; the connection
// must outlive it.
class SQLitePreparedStatement : public PreparedStatement
{
public:
    SQLitePreparedStatement(SQLiteConnection* connection, const wxString& sql);
    ~SQLitePreparedStatement() override;

    using PreparedStatement::execute;
    SmartPointer<ResultSet> execute(Array<wxString> values, wxString& error) override;

private:
    SQLiteConnection* m_connection;
    wxString m_sql;
};
