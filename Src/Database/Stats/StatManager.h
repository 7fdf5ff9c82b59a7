#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>

#include <wx/colour.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"
#include "Database/Connection.h"
#include "Database/Expressions/QE_Token.h"
#include "Database/Query/Query.h"

class wxInputStream;
class wxOutputStream;
class wxSerialize;

// The statistic catalogue: the columns (named SQL expressions), variables (expression
// language formulas), statistics, categories, overrides and colour rules of each section
// ("Cash Player", "Tournament Hand", ...), in four definition sets searched in the order
// built-in, customised, temporary, external. The same class owns the player-statistics
// cache tables of a database (cash_cache, cash_custom_cache, tourney_cache,
// tourney_custom_cache): creating them, emptying them and merging two players' rows.
//
// Threading: the four sets and the invalid-column list are one immutable snapshot. Every
// reader takes the current snapshot under a short lock and works on it alone, so a reader
// on another thread sees the old sets or the new ones, never a half-replaced set. Edits
// (the statistic editor's, and the temporary definitions that report and HUD code adds
// while queries run) are serialised among themselves, copy the lists they change and
// swap the new snapshot in. Records returned by pointer (getStat, getColumn, ...) belong
// to the snapshot that was current and stay valid until that section's list changes.
// The statistic-type cache has a lock of its own. Loads and saves of every instance are
// serialised by m_csSaveLoad.
//
// Only the process-wide instance ("Global") installs the data-maintenance operations'
// cache merge and cache update (DataMaintenanceHooks).
class StatManager
{
public:
    struct st_column
    {
        wxString m_section;
        wxString m_name;
        wxString m_expr;
        bool m_groupBy = false;
        wxString m_summary;
        wxString m_description;
        Query::valtype_e m_valueType = Query::VALTYPE_OTHER;
        bool m_builtIn = false;
        bool m_temporary = false;
        bool m_cached = false;
        int32_t m_reserved = 0;
    };
    struct st_variable
    {
        wxString m_section;
        wxString m_name;
        wxString m_expr;
        wxString m_summary;
        wxString m_description;
        bool m_builtIn = false;
        bool m_temporary = false;
        int32_t m_reserved = 0;
    };
    struct st_category
    {
        wxString m_section;
        wxString m_name;
        wxString m_name2;
    };
    struct st_color
    {
        wxString m_condition;
        bool m_hud = false;
        bool m_tracker = false;
        wxColour m_color = wxColour(0, 0, 0);
    };
    struct st_stat
    {
        wxString m_section;
        wxString m_name;
        wxString m_description;
        wxString m_details;
        wxString m_title;
        wxString m_value;
        wxString m_format;
        wxString m_formatSummary;
        int32_t m_width = 0;
        int32_t m_align = 0;
        bool m_essential = false;
        bool m_builtIn = false;
        bool m_fixedType = false;
        bool m_canFilterBy = false;
        bool m_temporary = false;
        bool m_showWhenApplicable = false;
        Array<wxString> m_categories;
        Array<st_color> m_colors;
    };
    struct st_statover
    {
        wxString m_section;
        wxString m_stat;
        wxString m_key;
        wxString m_value;
    };
    struct st_invalid
    {
        wxString m_section;
        wxString m_name;
        wxString m_expr;
    };
    struct st_orderby
    {
        wxString m_stat;
        wxString m_direction; // "asc" or "desc"
    };
    // A display override that the query builder reads ("grouping", "averagesummary",
    // "stat", "column", "orderby..."); kept and copied here without being read.
    struct st_override
    {
        wxString m_type;
        wxString m_value;
    };
    struct st_report
    {
        wxString m_section;
        wxString m_name;
        wxString m_description;
        bool m_activePlayer = true;
        bool m_summary = true;
        wxString m_filterSimple;
        bool m_builtIn = false;
        // Made by program code for one view: never listed, never written.
        bool m_temporary = false;
        // Kept and copied with the record, never stored in the report files.
        int32_t m_value1 = 0;
        int32_t m_value2 = 0;
        Array<wxString> m_stats;
        Array<wxString> m_filters;
        Array<wxString> m_groupBy;
        Array<st_orderby> m_orderBy;
        Array<st_override> m_overrides;
    };
    // A user's own choice of statistics for a report, with the report's own list as it
    // was when the choice was made (every name followed by a tab), so the choice can be
    // carried over when that list changes.
    struct st_reportover
    {
        wxString m_section;
        wxString m_report;
        wxString m_baseStats;
        Array<wxString> m_stats;
    };
    struct st_section
    {
        wxString m_name;
        wxString m_name2;
        Array<st_column> m_columns; // sorted by name ignoring case (cmpColumns)
        Array<st_variable> m_variables;
        Array<st_category> m_categories;
        Array<st_stat> m_stats;
        Array<st_statover> m_statOvers;
        Array<st_report> m_reports;
        Array<st_reportover> m_reportOvers; // held by customised sections only
        // Adjusted overrides of a customised section: read by getReportOverAdjusted,
        // filled by nothing.
        Array<st_reportover> m_reportOversAdjusted;
    };

    enum position_type_e : int32_t
    {
        POSITION_ALL = 0,
        POSITION_BB = 1,
        POSITION_SB = 2,
        POSITION_EP = 3,
        POSITION_MP = 4,
        POSITION_CO = 5,
        POSITION_BTN = 6,
    };
    enum has_position_e : int32_t
    {
        HAS_POSITION_NA = 0,
        HAS_POSITION_IN_FLOP = 1,
        HAS_POSITION_IN_TURN = 2,
        HAS_POSITION_IN_RIVER = 3,
        HAS_POSITION_OUT_FLOP = 4,
        HAS_POSITION_OUT_TURN = 5,
        HAS_POSITION_OUT_RIVER = 6,
    };
    // Handed on unchanged; it does not change the variant made.
    enum num_bets_in_pot_e : int32_t
    {
        BETS_IN_POT_ANY = 0,
    };

    // Flags of addColumn and addVariable.
    static constexpr int FLAG_BUILTIN = 1;
    static constexpr int FLAG_TEMPORARY = 2;
    static constexpr int FLAG_CACHED = 4;
    // Further flags of addStat.
    static constexpr int FLAG_ESSENTIAL = 4;
    static constexpr int FLAG_SHOW_WHEN_APPLICABLE = 8;

    // The process-wide instance, "Global", made on first use (on any thread).
    static StatManager* inst();

    // A private catalogue (the statistic editor's "CustomStats", "NotesManager", "Api",
    // "LayoutManager"). `owner` is kept, not copied. Loads nothing.
    explicit StatManager(const char* owner);
    ~StatManager();
    StatManager(const StatManager&) = delete;
    StatManager& operator=(const StatManager&) = delete;

    const char* getOwner() const { return m_owner; }

    // ---- the sets -------------------------------------------------------------------
    // Replaces the built-in, customised and external sets at once (what a load does).
    // The temporary set takes the built-in sections' names only while it is empty.
    void installSets(const Array<st_section>& base, const Array<st_section>& custom,
                     const Array<st_section>& external);
    Array<st_section> getBaseSet() const;
    Array<st_section> getCustomSet() const;
    Array<st_section> getTemporarySet() const;
    Array<st_section> getExternalSet() const;

    // ---- signals --------------------------------------------------------------------
    void disconnectSignals();
    void databaseChanged(const wxString& first, const wxString& second);
    void cacheRebuilt(SmartPointer<Connection> connection);
    void loadDatabaseTableFields(SmartPointer<Connection> connection);
    void loadDatabaseTableFields(SmartPointer<Connection> connection, const wxString& table);
    std::map<wxString, Array<wxString>> getTableFields() const;
    // Records the column names of one table as read from a database (empty: unknown).
    void setDatabaseTableFields(const wxString& table, const Array<wxString>& fields);

    // ---- statistics -----------------------------------------------------------------
    const st_stat* getStat(const wxString& section, const wxString& name) const;
    wxString getStatValue(const wxString& section, const wxString& name) const;
    Array<wxString> getStats(const wxString& section, bool all) const;

    wxString getStatDesc(const wxString& section, const wxString& name) const;
    wxString getStatDetails(const wxString& section, const wxString& name) const;
    wxString getStatTitle(const wxString& section, const wxString& name) const;
    wxString getStatFormat(const wxString& section, const wxString& name) const;
    wxString getStatFormatSummary(const wxString& section, const wxString& name) const;
    int getStatWidth(const wxString& section, const wxString& name) const;
    int getStatAlign(const wxString& section, const wxString& name) const;
    bool getStatEssential(const wxString& section, const wxString& name) const;
    bool getStatShowWhenApplicable(const wxString& section, const wxString& name) const;
    bool getStatProtected(const wxString& section, const wxString& name) const;
    Array<wxString> getStatCategoryList(const wxString& section, const wxString& name) const;
    Array<wxString> getCategories(const wxString& section) const;
    Array<wxString> getPlayerPercentageStats(const wxString& section) const;

    void addStat(const wxString& section, const wxString& name, const wxString& description, const wxString& details,
                 const wxString& title, const wxString& value, const wxString& format, const wxString& formatSummary,
                 int width, int align, int flags);
    void remStat(const wxString& section, const wxString& name);
    void addApiStat(const wxString& section, const wxString& name, const wxString& description,
                    const wxString& details, const wxString& title, int width, const wxString& value,
                    const wxString& format);
    void setStatCategories(const wxString& section, const wxString& name, const Array<wxString>& names);
    // A copy of the override record, or false when there is none.
    bool getStatOver(const wxString& section, const wxString& name, const wxString& key, st_statover& over) const;
    Array<st_color> getStatColors(const wxString& section, const wxString& name) const;
    void setStatColors(const wxString& section, const wxString& name, Array<st_color> rules);
    // In the first built-in section of that name (else the first customised one), sets
    // the override's value or appends it; false when neither set has the section.
    bool setStatOver(const wxString& section, const wxString& stat, const wxString& key, const wxString& value);
    bool isChanged() const { return m_changed; }

    // The colour-rule text of a "color" override, and the rules read back from it.
    static wxString colorsToText(const Array<st_color>& rules);
    static Array<st_color> colorsFromText(const wxString& text);

    // ---- columns and variables --------------------------------------------------------
    const st_column* getColumn(const wxString& section, const wxString& name) const;
    wxString getColumnExpr(const wxString& section, const wxString& name) const;
    wxString getColumnSummary(const wxString& section, const wxString& name) const;
    wxString getColumnDescription(const wxString& section, const wxString& name) const;
    bool getColumnGroupBy(const wxString& section, const wxString& name) const;
    bool getColumnProtected(const wxString& section, const wxString& name) const;
    bool getColumnCached(const wxString& section, const wxString& name) const;
    const st_variable* getVariable(const wxString& section, const wxString& name) const;
    wxString getVariableExpr(const wxString& section, const wxString& name) const;
    wxString getVariableSummary(const wxString& section, const wxString& name) const;
    wxString getVariableDescription(const wxString& section, const wxString& name) const;
    bool getVariableProtected(const wxString& section, const wxString& name) const;
    Array<wxString> getColumns(const wxString& section, bool all) const;
    Array<wxString> getVariables(const wxString& section, bool all) const;

    void addColumn(const wxString& section, const wxString& name, const wxString& expression, bool groupBy,
                   const wxString& summary, const wxString& description, int valueType, int flags);
    void remColumn(const wxString& section, const wxString& name);
    void addVariable(const wxString& section, const wxString& name, const wxString& expression,
                     const wxString& summary, const wxString& description, int flags);
    void remVariable(const wxString& section, const wxString& name);

    // A reference cycle (a definition that reaches itself) expands to "()", which fails
    // every check and empties the enclosing expression.
    wxString expandColumnExpr(const wxString& section, const wxString& expression, bool statsOnly, bool wrap) const;
    wxString expandVariableExpr(const wxString& section, const wxString& expression) const;
    Array<wxString> extractColumns(const wxString& section, const wxString& expression) const;
    Array<wxString> getExprColumns(const wxString& section, const wxString& expression) const;

    // ---- dependencies and types --------------------------------------------------------
    bool hasStat(const wxString& section, const wxString& name) const;
    bool canFilterBy(const wxString& section, const wxString& name) const;
    Array<wxString> getStatColumns(const wxString& section, const wxString& name) const;
    Array<wxString> getStatVariables(const wxString& section, const wxString& name) const;
    Array<wxString> getStatStats(const wxString& section, const wxString& name) const;
    Array<wxString> extractVariables(const wxString& section, const wxString& expression,
                                     Array<wxString>* columns = nullptr) const;
    Array<wxString> extractStats(const wxString& section, const wxString& expression) const;
    bool hasGroupByColumn(const wxString& section, const wxString& name) const;
    bool hasGroupByVariable(const wxString& section, const wxString& name) const;
    bool hasGroupByColumnAndNotHudSafe(const wxString& section, const wxString& name) const;
    bool isColumnLive(const wxString& section, const wxString& column) const;
    bool isColumnCacheable(const wxString& section, const wxString& column, bool logReasons) const;
    int calcStatType(const wxString& section, const wxString& name) const;
    int getStatType(const wxString& section, const wxString& name);
    Array<wxString> getReportExcludedStats(const wxString& section) const;
    Array<wxString> getHudExcludedStats(int siteId, const wxString& section) const;

    // ---- reports ------------------------------------------------------------------------
    // Reports are looked up by exact section and report name, the built-in set before the
    // customised one, sections and records in stored order. Lists are new copies.
    Array<wxString> getReports(const wxString& section) const;
    bool containsReport(const wxString& section, const wxString& report) const;
    const st_report* getReport(const wxString& section, const wxString& report) const;
    wxString getReportDesc(const wxString& section, const wxString& report) const;
    Array<wxString> getReportStats(const wxString& section, const wxString& report, bool useOverride,
                                   bool useAdjusted) const;
    const st_reportover* getReportOver(const wxString& section, const wxString& report) const;
    const st_reportover* getReportOverAdjusted(const wxString& section, const wxString& report) const;
    Array<wxString> getReportFilters(const wxString& section, const wxString& report) const;
    Array<wxString> getReportGroupBy(const wxString& section, const wxString& report) const;
    Array<st_orderby> getReportOrderBy(const wxString& section, const wxString& report) const;
    Array<st_override> getReportOverride(const wxString& section, const wxString& report) const;
    bool getReportActivePlayer(const wxString& section, const wxString& report) const;
    bool getReportSummary(const wxString& section, const wxString& report) const;
    wxString getReportFilterSimple(const wxString& section, const wxString& report) const;
    bool getReportProtected(const wxString& section, const wxString& report) const;

    // Updates the first report of that name in the built-in (builtIn) or customised set,
    // or appends a new one to that set's sections of the name; then carries the
    // report's override over to its list.
    void addReport(const wxString& section, const wxString& name, const wxString& description,
                   const Array<wxString>& stats, const Array<wxString>& filters, bool activePlayer,
                   const Array<st_orderby>& orderBy, const Array<st_override>& overrides, bool summary,
                   const wxString& filterSimple, bool builtIn, bool temporary, int32_t value1, int32_t value2);
    void remReport(const wxString& section, const wxString& report);
    // The user's statistics for a report; the report's leading hidden ("_") statistics
    // stay first.
    void setReportOverrideStats(const wxString& section, const wxString& report, const Array<wxString>& stats);
    void remReportOverrideStats(const wxString& section, const wxString& report);
    // Carries the user's removals and additions over to the report's current list.
    void fixReportOverride(const wxString& section, const wxString& report);

    // The report block and the override block of the report files, read or written in
    // the stream's direction. Reading gives `sections` lists of their own.
    static void serializeReports(wxSerialize& stream, Array<st_section>& sections, bool customised);
    static void serializeReportOvers(wxSerialize& stream, Array<st_section>& sections);

    // qsort comparisons of statistic records by name: ignoring case, and with case.
    static int cmpStats(const void* first, const void* second);
    static int cmpStatsCase(const void* first, const void* second);

    // ---- statistic SQL: statements, report queries, overrides, query text -------------
    // One displayed statistic of a report query.
    struct display_info
    {
        wxString name;
        int32_t align = 0;
        wxString format;
        wxString summary_format;
        wxString title;
        wxString detail;
        int32_t width = 0;
        wxString value;
        bool show_when_applicable = false;
    };
    // One database column a report query selects; an empty summary means "sum" for the
    // number types and "count" for the others.
    struct select_info
    {
        wxString name;
        int32_t type = Query::VALTYPE_OTHER;
        wxString summary;
        wxString group_summary;
    };
    struct variable_info
    {
        wxString name;
        wxString summary;
        wxString expression;
    };
    // What one report definition becomes for query execution.
    struct query_info
    {
        wxString name;
        Array<display_info> display;
        Array<wxString> filters;
        Array<select_info> selects;
        Array<variable_info> variables;
        wxString sort_stats;
        bool average_summary = false;
        wxString average_summary_ignore;
        wxString grouping;
        wxString row_color;
        bool has_summary = true;
        wxString sql;
        wxString cache_sql;
        bool hud = false;
    };
    // The SELECT statement of a section's columns. The three lists share their bodies
    // with the caller's, who sees what the statement takes out of them: a derived group
    // by is added, HAVING filters leave the filter list, the cache form drops the
    // "flg_has_position_" columns. The unnamed arguments are not read.
    wxString buildQuerySQL(const wxString& section, Array<wxString> columns, Array<wxString> filters,
                           Array<wxString> groupBy, const wxString& orderBy, bool activePlayer, bool cacheable,
                           bool, Array<st_override>& overrides, wxString&, bool) const;
    // Tournament sums: per-tournament aggregates of the select text lose their function
    // so an outer query can apply it once per tournament.
    Array<wxString> fixTourneySums(Array<wxString> groupBy, wxString& select, const wxString& table, bool enabled,
                                   Array<wxString>& notes) const;
    static Array<wxString> extractColumnsFromSQL(const Array<wxString>& groupBy, const wxString& text,
                                                 const wxString& table);
    // The conditional expression of a "_pos_" column, with `name` cut to the underlying
    // column; empty (name kept) for any other name.
    static wxString buildQuerySQLCheckPositional(wxString& name);
    bool buildQuerySQLCheckFilters(const wxString& section, const Array<wxString>& filters,
                                   const Array<wxString>& cacheFields, const Array<wxString>& customFields) const;

    void buildQuery(const wxString& section, const wxString& report, bool hud, query_info& info, int flags) const;
    // The report as the text of a query file.
    wxString buildQueryXml(const wxString& section, const wxString& report, bool hud, int flags) const;

    wxString checkOrderByOverride(const wxString& section, const wxString& report) const;
    wxString checkColumnSummaryOverride(const wxString& section, const wxString& report,
                                        const wxString& column) const;
    wxString checkColumnGroupSummaryOverride(const wxString& section, const wxString& report,
                                             const wxString& column) const;
    wxString checkStatHeaderTitleOverride(const wxString& section, const wxString& report,
                                          const wxString& stat) const;
    bool checkAverageSummaryOverride(const wxString& section, const wxString& report, Array<wxString>& list) const;
    wxString checkGroupingOverride(const wxString& section, const wxString& report) const;

    // The loaded column names of a table, in column order; empty when none were loaded.
    Array<wxString> getDatabaseTableFields(const wxString& table) const;

    // ---- positional statistics ----------------------------------------------------------
    wxString makeStatPositional(const wxString& section, const wxString& name, position_type_e position,
                                has_position_e hasPosition, num_bets_in_pot_e betsInPot);

    // ---- expression checks against the active database ---------------------------------
    static Array<wxString> getDatabaseTables(const wxString& unused, bool includeCacheTables,
                                             SmartPointer<Connection> connection, bool withAliases);
    Array<wxString> getExprTables(const wxString& section, const wxString& expression) const;
    int calculateExpressionType(const wxString& section, const wxString& expression) const;
    // As above; when the type cannot be determined (1), the reason goes into `reason`.
    int calculateExpressionType(const wxString& section, const wxString& expression, wxString* reason) const;
    // Stores the column with its value type; false, with the reason in `error`, when the
    // type cannot be determined (nothing is stored then).
    bool addColumnCaculateValueType(const wxString& section, const wxString& name, const wxString& expression,
                                    bool groupBy, const wxString& summary, const wxString& description, int flags,
                                    wxString* error = nullptr);
    bool validColumnExpr(const wxString& section, const wxString& expression, wxString& error) const;
    bool validVariableExpr(const wxString& section, const wxString& expression, wxString* error,
                           bool logErrors) const;
    bool variableExprReturns(const wxString& section, const wxString& expression, QE_Token::type_e type) const;
    bool validFilter(const wxString& section, const wxString& expression) const;

    // ---- invalid statistics ------------------------------------------------------------
    // Reads "InvalidStatistics.vn4" when it exists.
    void readInvalidStats();
    // Re-checks the listed columns and statistics against a set that was just read.
    void recheckInvalidColumns(const Array<st_section>& set);
    void recheckInvalidStats(const Array<st_section>& set);
    // Writes the lists (or deletes the file when both are empty).
    void serializeInvalidStats();
    Array<st_invalid> getInvalidColumns() const;
    Array<st_invalid> getInvalidStats() const;
    void setInvalidLists(const Array<st_invalid>& columns, const Array<st_invalid>& stats);
    bool getInvalidChanged() const { return m_invalidChanged; }

    // ---- definition files, statistic and report exchange ---------------------------------
    // Reads the five definition files into the built-in, customised and external sets
    // (the temporary set and the customised set's temporary reports stay) and emits
    // m_sigStatsChanged. A file that fails is logged; the others are still read.
    void loadStats();
    // Writes the customised statistics, the external statistics and the customised
    // reports, each to a temporary file beside it renamed over it, so that a failed save
    // leaves the previous file whole. False, with the files named in error, when one
    // could not be written (the others are still written).
    bool saveStats(wxString* error = nullptr);
    void saveStatsAsXml();

    // The blocks of the definition and exchange files, read or written in the stream's
    // direction. Reading gives `sections` lists of their own.
    static void serializeSections(wxSerialize& stream, Array<st_section>& sections);
    static void serializeColumns(wxSerialize& stream, Array<st_section>& sections, bool customised);
    static void serializeVariables(wxSerialize& stream, Array<st_section>& sections, bool customised);
    static void serializeCategories(wxSerialize& stream, Array<st_section>& sections);
    // Importing: a statistic counts as built-in when this catalogue has a built-in one of
    // the same section and name.
    void serializeStats(wxSerialize& stream, Array<st_section>& sections, bool customised, bool importing,
                        bool keepOrder) const;
    static void serializeStatOvers(wxSerialize& stream, Array<st_section>& sections);
    // Copies an older file once to its version backup ("x.1028.vn4.backup").
    static void backupFile(const wxString& path, int version);
    static int cmpColumns(const void* first, const void* second);

    // What older files hold, in today's names.
    static wxString prvUpgradeSectionName(const wxString& name);
    static wxString prvUpgradeColumnExpr(const wxString& sql);
    static wxString prvRenameLimitTables(const wxString& sql);
    static bool serializeIsCustomColumnCacheable(const st_column& column);

    // A statistic with everything it depends on, into an exchange file or into an open
    // container (HUD profiles embed it in their own streams).
    bool exportStat(const wxString& section, const wxString& name, const wxString& path, wxString& error) const;
    bool exportStat(const wxString& section, const wxString& name, wxSerialize& stream, wxString& error) const;
    // Adds what an exchange file holds to the customised set. Flags 4 and 8 move the
    // statistics from Cash to Tournament and back. An import that fails or is cancelled
    // adds nothing.
    bool importStat(const wxString& path, wxString& error, wxString& section, wxString& names, int flags);
    bool importStat(wxInputStream& stream, wxString& error, wxString& section, wxString& names, int flags);
    bool importStat(wxSerialize& stream, wxString& error, wxString& section, wxString& names, int flags);

    bool exportReport(const wxString& section, const wxString& report, const wxString& path, wxString& error) const;
    bool exportReport(const wxString& section, const wxString& report, wxOutputStream& stream,
                      wxString& error) const;
    bool importReport(const wxString& path, wxString& error, wxString& section, wxString& report);
    bool importReport(wxInputStream& stream, wxString& error, wxString& section, wxString& report);
    // Copies a report to the other half of the sections (Cash and Tournament). Interactive
    // runs ask about an existing destination and so belong to the GUI thread.
    bool convertReport(const wxString& section, const wxString& report, Array<wxString>& droppedStats,
                       wxString& error, bool interactive);

    // The interactive conversion asks for a report name through the GUI's text entry,
    // which the program installs at start (an empty answer until then); returns the
    // entry it replaces.
    using TextInputFn =
        std::function<wxString(const wxString& prompt, const wxString& caption, const wxString& defaultText)>;
    static TextInputFn setTextInputHook(TextInputFn fn);

    // ---- player-statistics cache ---------------------------------------------------------
    // Four tables, cash_cache, cash_custom_cache, tourney_cache and tourney_custom_cache,
    // each keyed by nine columns (player, game type, stake, table size, position, the three
    // has-position flags, year and week) and holding one sum per cached column of "Cash
    // Player" or "Tournament Player" (built-in columns in the standard tables, the user's
    // in the custom ones). Generated PL/pgSQL functions fold new hands in above each
    // table's watermark ("cache_update:<name>"). Everything runs on the caller's thread and
    // connection; nothing here takes a lock except the rebuild (cacheStoreGuard).
    enum columns_e
    {
        COLUMNS_BUILTIN = 1,
        COLUMNS_CUSTOM = 2,
    };
    Array<wxString> getCacheableColumns(const wxString& section, int which) const;
    // The statistic names the chosen table of the active database holds, the five
    // grouping columns first.
    Array<wxString> cacheGetCachedColumns(bool tournament, bool custom) const;
    Array<wxString> cacheGetCachedColumnTypes(const wxString& section, const Array<wxString>& columns) const;
    bool cacheValidateColumn(const wxString& section, const wxString& column, wxString& error) const;

    // The pieces the update functions are generated from.
    wxString cacheUpdateSelectQuery(SmartPointer<Connection>& connection, bool tournament, Array<wxString> columns,
                                    Array<wxString> filters, wxString& error) const;
    static wxString cacheUpdateUpdateQuery(bool tournament, bool custom, const Array<wxString>& names,
                                           const Array<wxString>& types);
    static wxString cacheUpdateAssignQuery(bool tournament, bool custom, const Array<wxString>& names,
                                           const Array<wxString>& types);
    static wxString cacheUpdateInsertQuery(bool tournament, bool custom, const Array<wxString>& names,
                                           const Array<wxString>& types);
    bool cacheCreateUpdateFunctions(SmartPointer<Connection>& connection, bool tournament, bool custom,
                                    wxString& error) const;

    // Incremental: both tables of a kind take the hands above their watermarks. The first
    // fill of an empty cache analyses the database after it; with `analyzeOwed` given, that
    // ANALYZE is left to the caller, who is told by the flag.
    bool cacheUpdate(SmartPointer<Connection>& connection, bool tournament, wxString& error,
                     bool* analyzeOwed = nullptr);
    // Ranged: the players' rows (in those weeks, when given) recomputed, standard table
    // first.
    bool cacheUpdate(SmartPointer<Connection>& connection, bool tournament, wxString& error, Array<int> players,
                     Array<int> weeks);
    bool cacheUpdate(SmartPointer<Connection>& connection, bool tournament, bool custom, wxString& error,
                     Array<int> players, Array<int> weeks);
    // Refills all four tables (or the custom two) by ranges of player ids and resets
    // their watermarks. Imports do not store hands meanwhile (cacheStoreGuard).
    bool cacheRebuild(SmartPointer<Connection>& connection, wxString& error, bool customOnly);
    void cacheFailedFlagStatsForValidation();
    // Held (shared) by the import writer while it stores hands, and exclusively by the
    // rebuild, which would otherwise miss hands stored between its ranges or fold them in
    // twice.
    static std::shared_mutex& cacheStoreGuard();
    // The clock of the slow-update count and whether automatic import runs; the import
    // control installs the second at start (until then automatic import counts as stopped).
    using CacheClockFn = std::function<double()>;
    static CacheClockFn setCacheClock(CacheClockFn clock);
    using AutoImportRunningFn = std::function<bool()>;
    static AutoImportRunningFn setAutoImportRunning(AutoImportRunningFn running);
    // Forgets the slow updates counted and the housekeeping notice shown.
    static void cacheResetSlowUpdates();

    bool cacheCreate(SmartPointer<Connection>& connection, wxString& error, bool force, bool customOnly);
    bool cacheCreate(SmartPointer<Connection>& connection, wxString& error, const wxString& kind,
                     const wxString& section, const wxString& limitColumn, bool custom);
    bool cacheNeedsUpdate(SmartPointer<Connection>& connection, bool tournament, bool custom);
    // The update functions and indexes again, ANALYZE, and "dbversion-vn4-cachefuncs";
    // runs inside the caller's transaction (writes no BEGIN or COMMIT of its own).
    bool cacheCreateFuncs(SmartPointer<Connection>& connection, wxString& error);
    bool cacheClear(SmartPointer<Connection> connection, wxString& error, bool cash, bool tournament,
                    bool customOnly);
    bool cacheComplete(SmartPointer<Connection> connection, bool tournament);
    // Adds every cache row of player `from` into the row of `into` with the same key (or
    // inserts it for `into`), then deletes the rows of `from`.
    bool cacheMergePlayers(SmartPointer<Connection> connection, int into, int from, wxString& error);

    bool hasProPokerHudStats() const;
    bool executeProPokerHudSchema(SmartPointer<Connection> connection) const;

    // Statistic validation of the customised definitions (GUI thread).
    // The progress of a cache creation, in percent from 0 to 100, on the creating thread.
    Signal_1<double>& onCacheProgress() { return m_sigCacheProgress; }

    bool cacheStatsNeedValidated() const;
    void cacheStatsValidate();
    void cacheStatsValidateInternal(bool secondPass);

    // Statistic conversion between the cash and tournament sections (GUI thread).
    bool convert(const wxString& source, const wxString& destination, const wxString& name, wxString& error,
                 bool firstCall);
    void convertBackup();
    void convertRestore();
    bool convertStatReference(const wxString& source, const wxString& destination, const wxString& expression);
    static wxString tableConvert(const wxString& source, const wxString& destination, const wxString& expression);
    bool colSave(const wxString& section, const wxString& name, const wxString& expression, bool groupBy,
                 const wxString& summary, const wxString& description, bool cached, bool isProtected,
                 wxString& error);
    bool varSave(const wxString& section, const wxString& name, const wxString& expression, const wxString& summary,
                 const wxString& description, bool isProtected, int, wxString& error);
    Array<wxString> m_convertedColumns;
    Array<wxString> m_convertedVariables;
    Array<wxString> m_convertedStats;
    int m_convertRefCount = 0;

    // The version of the cache functions this program writes.
    static constexpr int cacheFuncsVersion = 400003;

    // Held for the whole of every load and save of any instance.
    static std::recursive_mutex m_csSaveLoad;
    static Signal_1<SmartPointer<Connection>> sm_sigCacheRebuilt;
    Signal_0 m_sigStatsChanged;
    Signal_1<double> m_sigCacheProgress;

    // What the statistics' definitions give, worked out once: the columns and variables
    // each statistic of a section reaches. It belongs to the definitions it was worked
    // out from and is shared by the generations that change reports only.
    struct Derived
    {
        // Each list is emptied when it reaches this many entries: expressions that are
        // asked once (filters with their values) must not pile up.
        static constexpr size_t kLimit = 4096;
        std::mutex lock;
        std::map<std::pair<wxString, wxString>, Array<wxString>> statColumns;
        std::map<std::pair<wxString, wxString>, Array<wxString>> statVariables;
        // Expanded column expressions by section, then expression with the two flags of
        // expandColumnExpr in front of it.
        std::map<std::pair<wxString, wxString>, wxString> expandedColumns;
    };

    // One immutable generation of the definitions.
    struct Sets
    {
        Array<st_section> m_base;
        Array<st_section> m_custom;
        Array<st_section> m_temporary;
        Array<st_section> m_external;
        Array<st_invalid> m_invalidColumns;
        std::shared_ptr<Derived> m_derived = std::make_shared<Derived>();
    };
    using SetsPtr = std::shared_ptr<const Sets>;
    SetsPtr snapshot() const;

private:
    struct Walk;

    // Swaps in a new generation made by `edit` from a copy of the current one; edits are
    // serialised. The copy shares every list: `edit` rebuilds those it changes.
    template <typename Edit>
    void editSets(Edit edit);
    // The same for an edit that changes reports and report overrides only: the new
    // generation keeps what the statistics' definitions give.
    template <typename Edit>
    void editReportSets(Edit edit);
    void clearStatTypes();

    wxString expandColumn(const Sets& sets, const wxString& section, const wxString& expression, bool statsOnly,
                          bool wrap, Walk& walk) const;
    void extractColumnsInto(const Sets& sets, const wxString& section, const wxString& expression, bool descend,
                            Array<wxString>& out, Walk& walk) const;
    void extractVariablesInto(const Sets& sets, const wxString& section, const wxString& expression,
                              Array<wxString>& out, Array<wxString>* columns, Walk& walk) const;
    Array<wxString> statColumns(const Sets& sets, const wxString& section, const wxString& name) const;
    Array<wxString> statVariables(const Sets& sets, const wxString& section, const wxString& name) const;
    Array<wxString> workOutStatColumns(const Sets& sets, const wxString& section, const wxString& name) const;
    Array<wxString> workOutStatVariables(const Sets& sets, const wxString& section, const wxString& name) const;
    bool columnLive(const Sets& sets, const wxString& section, const wxString& column) const;
    bool columnCacheable(const Sets& sets, const wxString& section, const wxString& column, bool logReasons) const;
    bool prepareEvaluator(const Sets& sets, const wxString& section, const wxString& expression,
                          class QE_Predicate& predicate, wxString& formula) const;

    // The cache form of a player statement (the second half of the cache pair); empty
    // when the cache cannot answer every column and filter. Drops the caller's
    // "flg_has_position_" columns.
    wxString buildQuerySQLCache(const wxString& section, Array<wxString> columns, const Array<wxString>& filters,
                                bool activePlayer, bool tournament) const;

    mutable std::mutex m_setsLock;
    std::mutex m_editLock;
    SetsPtr m_sets;
    Array<st_invalid> m_invalidStats;
    bool m_invalidChanged = false;
    mutable std::mutex m_statTypesLock;
    std::map<wxString, int32_t> m_statTypes;
    // Counts the emptyings of m_statTypes, so a type computed across one is not kept.
    uint64_t m_statTypesGeneration = 0;
    mutable std::mutex m_tableFieldsLock;
    std::map<wxString, Array<wxString>> m_tableFields;
    SlotContainer m_slots;
    bool m_changed = false;
    const char* m_owner;
};

// Free functions of the catalogue.
Array<wxString> tokenizeExpr(const wxString& expression, bool withStatRefs);
wxString prvRemoveRedundantParens(const wxString& text);
bool hasAggregateFunction(const wxString& expression);
bool hasRepeatedAggregateFunction(const wxString& expression);
bool isColumnExprUncacheable(const wxString& expression);
// Appends the statistics the expression reaches, directly or through other statistics.
void collectReferencedStats(const StatManager& manager, const wxString& section, const wxString& expression,
                            Array<wxString>& list);
void removeDuplicateStrings(Array<wxString>& names);
// The cache table column of a statistic column: lower case, every character other than
// a-z, 0-9 and "_" made "_", a leading digit behind "_". Not one-to-one ("VPIP%" and
// "vpip_" meet).
wxString cacheColumnName(const wxString& name);
bool isCacheKeyColumn(const wxString& name);
QE_Token makeSampleToken(int valueType);
