#pragma once

#include "Database/SQLiteConnection.h"

// The complete result of one SQLiteConnection::execute, held in memory as fetched. The
// getters convert each value on the fly; every column reports the text type. The set owns
// the text and blob buffers of its rows and frees them when it goes.
class SQLiteResultSet : public ResultSet
{
public:
    using Row = Array<SQLiteConnection::sl3_var>;

    // Shares both arrays and takes over the rows' buffers.
    SQLiteResultSet(const Array<wxString>& columnNames, const Array<Row>& rows);
    ~SQLiteResultSet() override;

    SQLiteResultSet(const SQLiteResultSet&) = delete;
    SQLiteResultSet& operator=(const SQLiteResultSet&) = delete;

    int getRowCount() override;
    // The number of values in the first row: 0 without rows, whatever the statement's
    // columns.
    int getColumnCount() override;
    int getRowsAffected() override;
    bool next() override;
    void restart() override;
    int getInt(int column) override;
    double getDouble(int column) override;
    wxString getString(int column) override;
    bool getBool(int column) override;
    wxDateTime getDateTime(int column) override;
    wxString getBigInt(int column) override;
    wxString getColumnName(int column) override;
    int getColumnType(int column) override;

    // Frees the text and blob buffers of the first `columns` values of every row.
    static void freeBuffers(Array<Row>& rows, int columns);

private:
    // The value under the cursor; a null value outside the rows and columns.
    const SQLiteConnection::sl3_var& value(int column) const;

    Array<wxString> m_columnNames;
    Array<Row> m_rows;
    int32_t m_cursor = -1;
};
