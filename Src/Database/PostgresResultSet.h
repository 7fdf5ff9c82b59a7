#pragma once

#include <libpq-fe.h>

#include "Database/Connection.h"

// The rows of one finished PostgreSQL statement. Owns the libpq result and releases it
// when the last pointer to the set goes. Every value is read from the text form the
// server sent; a NULL value reads as an empty text.
class PostgresResultSet : public ResultSet
{
public:
    // Takes ownership of the result.
    explicit PostgresResultSet(PGresult* result);
    ~PostgresResultSet() override;

    PostgresResultSet(const PostgresResultSet&) = delete;
    PostgresResultSet& operator=(const PostgresResultSet&) = delete;

    int getRowCount() override;
    int getColumnCount() override;
    int getRowsAffected() override;
    wxString getCommandStatus() override;
    bool next() override;
    void restart() override;
    int getInt(int column) override;
    double getDouble(int column) override;
    wxString getString(int column) override;
    bool getBool(int column) override;
    wxDateTime getDateTime(int column) override;
    wxString getBigInt(int column) override;
    const char* getRawString(int column) override;
    wxString getColumnName(int column) override;
    int getColumnType(int column) override;

    // The libpq result, still owned by this set, for callers that read it directly.
    PGresult* accessResult() const { return m_result; }

    // The column type code for a PostgreSQL type identifier.
    static int columnTypeFromOid(Oid oid);

private:
    // The current row's value of the column; "" for NULL, for a missing result and for
    // a position outside the rows.
    const char* value(int column) const;

    PGresult* m_result;
    int m_row;
    int m_rowCount;
};
