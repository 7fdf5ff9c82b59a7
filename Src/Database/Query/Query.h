#pragma once

#include <cstdint>

#include <wx/string.h>
#include <wx/thread.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"
#include "Database/Expressions/QueryExpression.h"

class Connection;
class ResultSet;
class StatManager;
class QueryTestAccess;

// One runnable query of the reports, graphs, HUD and lookups: the SQL that reads the hand
// database, the typed select columns and computed variables of each row, how rows are
// grouped and summarised, and how each displayed column is computed and formatted.
//
// A query is built from a query definition: an XML document with the root element
// "query", given as text, as a file path, or by name from the data folder's "Queries"
// folder. Every name an expression of the query may use (a select column, a variable,
// "row_count") is a QE_FunctionVariable registered with the query's predicate; the row
// reader writes each one's value for the current row, so display values, formats, row
// colours, variables and graph points are ordinary expressions over the row. Each
// expression is parsed once, when the query is built.
//
// Threading: m_mutex (recursive) guards the definition and the run state. The definition
// is written only while the query is built; the query is then shared through
// SmartPointer<Query> with the thread that runs it.
class Query
{
    friend class QueryTestAccess;

public:
    // The value type of a select column or variable; the statistic catalogue's column
    // records use the same numbers.
    enum valtype_e : int32_t
    {
        VALTYPE_OTHER = 1,
        VALTYPE_STRING = 2,
        VALTYPE_INT = 3,
        VALTYPE_BIGINT = 4,
        VALTYPE_FLOAT = 5,
        VALTYPE_BOOL = 6,
        VALTYPE_DATE = 7,
    };

    // One select column or variable.
    struct column_info
    {
        wxString name;
        int32_t type = VALTYPE_OTHER;
        // Variables: the value expression; empty for select columns.
        wxString expression;
        QE_Token value;
        // Lower case.
        wxString summary;
        QE_Token summaryValue;
        wxString summaryText;
        SmartPointer<QE_FunctionVariable> variable;
        // Variables: the parsed value expression.
        Array<QE_Token> valueTokens;
    };

    // One range of a grouping.
    struct group_info
    {
        wxString min;
        wxString max;
        wxString value;
    };

    struct pos_info
    {
        int32_t x = 0;
        int32_t y = 0;
    };

    // One displayed column.
    struct display_info
    {
        // The statistic behind the column (report queries); empty for query files.
        wxString statName;
        wxString title;
        wxString detail;
        bool visible = true;
        int32_t width = -1;
        // "left", "right" or "center".
        wxString align;
        wxString value;
        wxString format;
        wxString summaryFormat;
        wxString formattedText;
        bool showWhenApplicable = false;
        pos_info labelPos;
        pos_info valuePos;
        Array<QE_Token> valueTokens;
        // Empty when the format is a number format (starts with "/").
        Array<QE_Token> formatTokens;
        Array<QE_Token> summaryFormatTokens;
        // A value of the form (numerator / denominator) * 100, split.
        Array<QE_Token> percentNumeratorTokens;
        Array<QE_Token> percentDenominatorTokens;
        wxString percentNumerator;
        wxString percentDenominator;
        QE_Token current;
        // The text "IGNORE" (a string token) keeps the column out of an averaged summary.
        QE_Token summaryValue;
    };

    // One graph data point.
    struct datapoint_info
    {
        wxString title;
        wxString display;
        wxString value;
        wxString currentDisplay;
        double currentValue = 0.0;
        Array<QE_Token> displayTokens;
        Array<QE_Token> valueTokens;
    };

    // From a definition text (starting with "<"), an existing file path, or the name of a
    // file in the data folder's "Queries" folder (without ".xml"). Throws Exception.
    explicit Query(const wxString& source);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    wxString getName() const;
    wxString getSection() const;

    // Ends the current run and drops its results.
    void reset();
    // Prepares the per-run values before a run.
    void clear();

    // Normalises the spacing of an expression; a/b*100 becomes (a / b) * 100.
    static wxString formatter(const wxString& expression);
    // Whether the text starts with "(" and ends with ") * 100".
    static bool expTestLeftRight(const wxString& expression);

    // The type number of a definition's type keyword (compared without case).
    static int32_t typeFromKeyword(const wxString& keyword);

    // Installs what the query model offers the layers below it (the query name in the
    // expression engine's log lines). The program calls it at start, tests in their
    // fixtures.
    static void installHooks();

    // Every new query's row limit; -1 for none.
    static int32_t sm_globalRowLimit;

    void setLogQuery(bool on);
    void setWaitForConnection(bool on);
    void setAllowCache(bool on);
    void setAllowRemoteCalls(bool on);

private:
    void parseXml(const wxString& text);
    void parseXmlUnguarded(const wxString& text);

    Slot m_slot;
    wxString m_name;
    wxString m_sql;
    wxString m_cacheSql;
    wxString m_definition;
    wxString m_section;
    wxString m_report;
    bool m_summaryAverage = false;
    Array<wxString> m_parms;
    bool m_filterSubquery = false;
    SmartPointer<Query> m_subQuery;
    Array<column_info> m_columns;
    Array<column_info> m_variables;
    Array<column_info> m_groupColumns;
    Array<column_info> m_groupVariables;
    SmartPointer<QE_FunctionVariable> m_rowCount;
    int32_t m_groupType = 0;
    wxString m_grouping;
    Array<group_info> m_groups;
    SmartPointer<QE_Predicate> m_predicate;
    SmartPointer<QE_Predicate> m_groupPredicate;
    Array<QE_Token> m_rowColor;
    int32_t m_displayWidth = 0;
    int32_t m_displayHeight = 0;
    int32_t m_rowLimit = -1;
    bool m_hasSummary = false;
    wxString m_summaryWeight;
    Array<int> m_sortColumns;
    Array<bool> m_sortAscending;
    bool m_hud = false;
    Array<display_info> m_displayColumns;
    wxString m_graphTitle;
    wxString m_yAxisTitle;
    wxString m_yAxisFormat;
    int32_t m_yAxisMax = 0;
    int32_t m_yAxisMin = 0;
    wxString m_xAxisTitle;
    Array<datapoint_info> m_dataPoints;
    mutable wxMutex m_mutex{wxMUTEX_RECURSIVE};
    Array<wxString> m_ignoredFilters;
    StatManager* m_statManager = nullptr;

    // Run state.
    bool m_logQuery = true;
    bool m_waitForConnection = true;
    bool m_allowCache = true;
    bool m_allowRemoteCalls = true;
    SmartPointer<Connection> m_connection;
    SmartPointer<ResultSet> m_resultSet;
    int32_t m_currentRow = 0;
    double m_summaryWeightTotal = 0.0;
    bool m_rowPending = false;
};
