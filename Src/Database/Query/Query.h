#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include <wx/colour.h>
#include <wx/datetime.h>
#include <wx/string.h>
#include <wx/thread.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"
#include "Core/ThreadPool.h"
#include "Database/Expressions/QueryExpression.h"
#include "Database/Query/QueryFilter.h"

class Connection;
class ResultSet;
class StatManager;
class QueryTestAccess;
class QueryRunTestAccess;
struct QueryNumberFormat;
struct QueryReportLoad;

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
// A query built from a report definition of the statistic catalogue takes its SQL and
// columns from the catalogue's description of the report, and reloads itself in place
// whenever the catalogue announces new definitions.
//
// A run turns the SQL template into one statement (the user's filters put in, the
// parameters inserted, the connection's dialect fixed) and executes it on the caller's
// thread, on a query thread of the thread pool, or as an asynchronous statement that
// executeComplete collects. The caller then walks the rows with next() and reads each
// cell through the display-column accessors and formatting operations.
//
// Threading: m_mutex (recursive) guards the definition and the run state. The definition
// is written only while the query is built (or reloaded); the query is then shared
// through SmartPointer<Query> with the thread that runs it. Lock order: the query's lock
// before its query thread's lock; a query thread never holds its own lock while it takes
// its owner's.
class Query
{
    friend class QueryTestAccess;
    friend class QueryRunTestAccess;
    friend struct QueryReportLoad;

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
        // Values computed once per run by add-on apps, one per row; null for columns that
        // call none.
        SmartPointer<Array<QE_Token>> remoteValues;
        // The number formats of `format` and `summaryFormat` once parsed (formatting).
        std::shared_ptr<const QueryNumberFormat> numberFormat;
        std::shared_ptr<const QueryNumberFormat> summaryNumberFormat;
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

    // The kind of row limit a query asks for: ten times the global limit, or the global one.
    enum row_limit_type_e : int32_t
    {
        ROW_LIMIT_DEFAULT = 0,
        ROW_LIMIT_LARGE = 1,
    };

    // Rewrites a generated statement before it runs (report code implements it). Called on
    // whichever thread runs the statement, the query thread included.
    class SqlEdit
    {
    public:
        virtual ~SqlEdit() = default;
        // Whether the edited statement is fixed for the connection's dialect again.
        virtual bool needsRefix() { return true; }
        virtual wxString edit(wxString sql) = 0;
    };

    class QueryThread;

    // From a definition text (starting with "<"), an existing file path, or the name of a
    // file in the data folder's "Queries" folder (without ".xml"). Throws Exception.
    explicit Query(const wxString& source);
    // From a report of the statistic catalogue (`manager`, or the global one when null;
    // not owned). `flags` bit 0 leaves the statistics' colour rules out of the formats.
    // Throws Exception.
    Query(const wxString& section, const wxString& report, bool hud, int32_t flags, StatManager* manager);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    wxString getName() const;
    wxString getSection() const;
    wxString getReport() const;
    Array<wxString> getParms() const;
    QueryFilter getFilters() const;
    SmartPointer<Connection> getConnection() const;
    SmartPointer<ResultSet> getResultSet() const;

    // ---- runs ---------------------------------------------------------------------------
    // Synchronous runs; true when the statement produced a result set. The parameters are
    // inserted unchanged: callers pass only numbers or texts already safe inside SQL.
    bool execute(SmartPointer<Connection> connection, Array<wxString> parms, const QueryFilter& filter,
                 wxString& error);
    bool execute(const wxString& database, Array<wxString> parms, const QueryFilter& filter, wxString& error);
    // Background runs, collected with executeComplete. The run by database name escapes
    // each parameter for a SQL string literal; the run on a connection inserts them
    // unchanged, like the synchronous runs. `direct` sends the statement asynchronously on
    // the connection instead of using a query thread.
    void executeBackground(const wxString& database, Array<wxString> parms, const QueryFilter& filter, bool direct);
    void executeBackground(const wxString& database, Array<wxString> parms, bool direct);
    void executeBackground(SmartPointer<Connection> connection, Array<wxString> parms, const QueryFilter& filter,
                           bool direct);
    // Never blocks: false while the run goes on (or another thread holds the query); true
    // when it has ended, or when nothing runs, with `error` set by a failed run.
    bool executeComplete(wxString& error);
    bool isExecuting() const;
    // Computes the values that display columns ask of add-on apps, once per run.
    void precalculateRemotes(SmartPointer<ResultSet> rs);

    // The global row limit from the installed memory, or from the "Query"/"RowLimit"
    // setting when that is above 0. Once, at start.
    static void setQueryLimits(int memoryGB);
    void setRowLimit(row_limit_type_e kind);
    // The rows the walk will deliver: the smaller of the result's rows and the row limit.
    int getRowCount();

    void setLogPrefix(const wxString& prefix);
    void setSqlEditor(SmartPointer<SqlEdit> editor);
    // Filters of this name (or wildcard pattern) are left out of every run.
    void ignoreFilter(const wxString& name);

    // ---- filter application ---------------------------------------------------------------
    // The statement to run: the template with the filters put in and every marker resolved.
    // `useCache` is cleared when the cache statement cannot serve the filters.
    static wxString applyFilters(const wxString& sql, const wxString& cacheSql, bool& useCache,
                                 const QueryFilter& filter, bool filterSubquery, bool logCacheMisses,
                                 const Array<wxString>& ignored, const wxString& section, const wxString& label);
    static wxString applyFiltersToQuery(const wxString& sql, const QueryFilter& filter, const wxString& section);

    // ---- rows -----------------------------------------------------------------------------
    // Makes the next row current; false at the end of the rows (which finishes the summary
    // and releases the result and the connection). Throws Exception.
    bool next();
    bool next(bool remotePass);

    int getDisplayColCount();
    Array<int> getDisplayColSort();
    Array<bool> getDisplayColSortAsc();
    wxString getDisplayColTitle(int column);
    wxString getDisplayColDetail(int column);
    bool getDisplayColVisible(int column);
    int32_t getDisplayColWidth(int column);
    wxString getDisplayColAlign(int column);
    // The value type of the column's current value; the row-walking thread only.
    int32_t getDisplayColType(int column);
    wxString getDisplayColFormat(int column);
    wxString getDisplayColValue(int column);
    wxString getDisplayColStatName(int column);
    bool getDisplayColShowWhenApplicable(int column);
    wxString getString(int column);
    int32_t getInt(int column);
    double getDouble(int column);
    wxDateTime getDateTime(int column);
    // The row's colour, or the invalid colour; the row-walking thread only.
    wxColour getDisplayRowColor();

    // ---- formatting -------------------------------------------------------------------------
    // `decimals` -1 lets the column's format decide. `invalid` becomes 1 when the column
    // shows the invalid-value text (a percentage without a base).
    wxString getFormatted(int column, int decimals, int* invalid = nullptr);
    wxString getFormattedSummary(int column, int decimals);
    wxString getToolTip(int column);
    // The same tooltip for a walk that has just asked getFormatted(column, -1) of the
    // current row and passes its answer: the cell is not formatted a second time.
    wxString getToolTip(int column, const wxString& formatted);
    wxString getPercentDetails(int column);
    wxString getPercentDetailsExp(int column);
    bool getPercentExpressions(int column, wxString& numerator, wxString& denominator);
    bool hasSummary();
    void setSummaryAverage(bool on);
    wxString getSummaryFormat(int column);

    // One summary kind ("sum", "count", "min" ...) applied to the accumulator.
    static void calculateSummary(const wxString& kind, int32_t type, QE_Token& accumulator, QE_Token& value,
                                 wxString& state);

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

    // Every new query's row limit.
    static int32_t sm_globalRowLimit;

    // The local hour a server time stamp fell in, as last checked: whether every wall-clock
    // time of it names exactly one instant (no clock change inside or at it).
    struct timestamp_hour
    {
        int64_t key = -1;
        bool plain = false;
    };
    // A server time stamp ("YYYY-MM-DD HH:MM:SS", a two-digit zone offset ignored) as the
    // "datetimes" style shows it in local time ("YYYY/MM/DD HH:MM:SS"), read without the
    // toolkit's parser. False for any other text (and null), for a year outside 1971 to
    // 2036 and for an hour with a clock change: those are read the long way.
    static bool formatServerTimestamp(const char* raw, timestamp_hour& hour, wxString& text);

    void setLogQuery(bool on);
    void setWaitForConnection(bool on);
    void setAllowCache(bool on);
    void setAllowRemoteCalls(bool on);

private:
    void parseXml(const wxString& text);
    void parseXmlUnguarded(const wxString& text);
    // The numerator and denominator of a value of the form (a / b) * 100.
    void splitPercentage(display_info& display);
    // A grouping "start,end" of two columns: the range record and the columns' summaries.
    void setRangeGrouping();
    void loadFromStatManager(const wxString& section, const wxString& report, bool hud, int32_t flags,
                             StatManager* manager);
    void statsChanged();
    // The statement of a run: cleaned, filtered and with the parameters in.
    wxString prepareStatement(bool& useCache, bool escapeParms);
    wxString fixStatement(Connection& connection, const wxString& sql);
    void sendDirect();
    void extractValue(ResultSet& rs, int column, int32_t type, QE_Token& value, QE_FunctionVariable* variable);
    bool nextGrouped(bool remotePass);
    void finishSummary();
    void computeDisplayValues(bool remotePass);
    void computeDataPoints();
    void evaluateVariables(Array<column_info>& variables, QE_Predicate& predicate);
    QE_Token evaluate(const Array<QE_Token>& tokens, int decimals);
    // The tooltip of the column around the cell text it shows (the lock is held).
    wxString toolTipAround(int column, const wxString& text);
    // A percentage column's parts ("1,234/5,678") written to `parts` (room for 32), or
    // false with the message of the failure.
    bool percentParts(int column, wxStringCharType* parts, size_t& length, wxString& failure);
    bool validColumn(int column) const;
    // Runs a use of this query from its query thread, unless the run was cancelled.
    bool useFromThread(const QueryThread* thread, const std::function<void()>& use);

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

    // Why the last reload of a report query failed; runs refuse while it is set.
    wxString m_loadError;

    // Run state.
    QueryFilter m_filters;
    wxString m_pendingSql;
    // The failure of a background run that never started, for executeComplete.
    wxString m_runError;
    wxString m_databaseName;
    bool m_directAsync = false;
    double m_asyncStart = 0.0;
    SmartPointer<QueryThread> m_thread;
    wxString m_logPrefix;
    bool m_logQuery = true;
    bool m_waitForConnection = true;
    bool m_allowCache = true;
    bool m_allowRemoteCalls = true;
    SmartPointer<SqlEdit> m_sqlEditor;
    SmartPointer<Connection> m_connection;
    SmartPointer<ResultSet> m_resultSet;
    int32_t m_currentRow = 0;
    // The hour of the last time stamp read, so that the rows of one hour check it once.
    timestamp_hour m_timestampHour;
    double m_summaryWeightTotal = 0.0;
    double m_rowWeight = 0.0;
    bool m_rowPending = false;
    // Query threads inside a use of this query; the destructor waits for none to be left.
    std::shared_ptr<std::atomic<int>> m_threadUses = std::make_shared<std::atomic<int>>(0);
};

// The background run of a query: a task of the thread pool that obtains a connection,
// fixes and runs the statement and precalculates the add-on values. It holds its owner by
// plain pointer and uses it only through Query::useFromThread, which refuses once the run
// is cancelled; the owner's destruction waits for such a use to end.
class Query::QueryThread : public ThreadInterface
{
public:
    QueryThread(Query* owner, const wxString& name, const wxString& logPrefix, bool logQuery);
    ~QueryThread() override;

    static SmartPointer<QueryThread> execute(SmartPointer<QueryThread> thread, const wxString& sql,
                                             const wxString& database, bool waitForConnection,
                                             SmartPointer<Connection> connection, SmartPointer<Query> subQuery,
                                             SmartPointer<SqlEdit> editor);
    void cancel();
    void entry() override;

    bool isDone() const { return m_done.load(); }
    bool isCanceled() const { return m_canceled.load(); }
    int32_t getRunState() const { return m_state.load(); }

private:
    friend class Query;
    bool process();
    void log(const wxString& text) const;

    mutable wxMutex m_mutex{wxMUTEX_RECURSIVE};
    Query* m_owner;
    wxString m_name;
    wxString m_sql;
    wxString m_error;
    wxString m_databaseName;
    SmartPointer<Connection> m_connection;
    wxString m_logPrefix;
    bool m_logQuery;
    bool m_waitForConnection = false;
    uint64_t m_threadId = 0;
    std::atomic<bool> m_done{true};
    std::atomic<bool> m_canceled{false};
    std::atomic<int32_t> m_state{-1};
    SmartPointer<Query> m_subQuery;
    SmartPointer<ResultSet> m_resultSet;
    SmartPointer<SqlEdit> m_sqlEditor;
    std::shared_ptr<std::atomic<int>> m_ownerUses;
};
