#pragma once

#include <vector>

#include "Database/Connection.h"

// The rows of one statement run on several databases, merged once when the set is made.
// The select list and the GROUP BY expressions are read from the statement text: member
// rows whose grouping values are equal become one row whose other values are added up
// (numbers) or taken from the later row (everything else); without GROUP BY the member
// rows follow one another. Afterwards it is a read-only cursor over text values.
class CombinedResultSet : public ResultSet
{
public:
    // Reads every member to its end.
    CombinedResultSet(const wxString& query, const Array<SmartPointer<ResultSet>>& members);
    ~CombinedResultSet() override;

    CombinedResultSet(const CombinedResultSet&) = delete;
    CombinedResultSet& operator=(const CombinedResultSet&) = delete;

    int getRowCount() override;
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

    // The outermost select list and the GROUP BY expressions as the merge reads them from
    // a statement (brackets already count as parentheses).
    static void parseQuery(const wxString& query, Array<wxString>& selectList, Array<wxString>& groupBy);

    struct Cell
    {
        int type = typeString;
        wxString text;
    };

private:
    void build(const wxString& query);
    // The cell under the cursor, or null outside the rows and cells.
    const Cell* cell(int column) const;

    Array<SmartPointer<ResultSet>> m_members;
    int m_row = -1;
    // The combined rows in the order they were first produced, one after another: row r
    // is m_cells[r * m_columns] to m_cells[r * m_columns + m_columns - 1], one cell per
    // select-list expression.
    int m_columns = 0;
    int m_rowCount = 0;
    std::vector<Cell> m_cells;
};
