/*
 * Keeps a SQL text and hands it, with the values of each call, to the connection, which does the
 * binding and the running; no statement handle is kept here.
 */
#include "Database/SQLitePreparedStatement.h"

#include "Database/SQLiteConnection.h"

SQLitePreparedStatement::SQLitePreparedStatement(SQLiteConnection* connection, const wxString& sql)
    : m_connection(connection)
    , m_sql(sql)
{
}

SQLitePreparedStatement::~SQLitePreparedStatement() = default;

SmartPointer<ResultSet> SQLitePreparedStatement::execute(Array<wxString> values, wxString& error)
{
    // Reported through the error text and an empty pointer, not an exception.
    if (!m_connection)
    {
        error = "No connection";
        return SmartPointer<ResultSet>();
    }
    return m_connection->executeBound(m_sql, values, error);
}
