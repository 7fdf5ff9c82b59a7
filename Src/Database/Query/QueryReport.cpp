/*
 * Loads a query from a report of the statistic catalogue. The catalogue's description arrives as
 * one query_info, from an installed builder or from the manager itself, and is then unpacked into
 * the query's columns, variables, display columns, sorting and parsed expressions. The constructor
 * and the reload on the manager's change signal take the same path, so a load has to replace what
 * an earlier one left. Names are registered with the predicate before the expressions that use
 * them are parsed.
 */
#include <mutex>
#include <utility>

#include "Core/Exception.h"
#include "Core/Log.h"
#include "Database/Query/Query.h"
#include "Database/Query/QueryInternal.h"
#include "Database/Query/QueryReportBuilder.h"
#include "Database/Stats/StatManager.h"

using namespace QueryInternal;

namespace
{
std::mutex s_builderMutex;
ReportQueryBuilder s_builder;

void buildReportInfo(const StatManager& manager, const wxString& section, const wxString& report, bool hud,
                     StatManager::query_info& info, int flags)
{
    // The builder is copied under the lock and called after it is released, so a slow builder
    // holds up no other load and one that installs another builder does not deadlock on
    // s_builderMutex.
    ReportQueryBuilder builder;
    {
        std::lock_guard<std::mutex> lock(s_builderMutex);
        builder = s_builder;
    }
    if (builder)
        builder(manager, section, report, hud, info, flags);
    else
        manager.buildQuery(section, report, hud, info, flags);
}

wxString alignmentWord(int32_t flags)
{
    // The flags are compared as a whole, not bit by bit: 0x200 gives "right", but 0x201 matches
    // neither case and gives "left".
    if (flags == 0x900)
        return "center";
    if (flags == 0x200)
        return "right";
    return "left";
}
} // namespace

ReportQueryBuilder setReportQueryBuilder(ReportQueryBuilder builder)
{
    std::lock_guard<std::mutex> lock(s_builderMutex);
    return std::exchange(s_builder, std::move(builder));
}

// The steps of one report load, over the catalogue's description of the report.
struct QueryReportLoad
{
    // Called with the query's mutex held. The steps depend on their order: predicate first, then
    // the column variables, then the variables, and only then the display and colour expressions
    // that may name them.
    static void load(Query& q, const StatManager::query_info& info)
    {
        const bool grouped = !info.grouping.empty();
        q.m_name = info.name;
        q.m_predicate = new QE_Predicate(&q);
        if (grouped)
            q.m_groupPredicate = new QE_Predicate(&q);
        else
            q.m_groupPredicate.release();
        // One row_count variable is shared by both predicates, so a single setValue per delivered
        // row reaches the row expressions and the group expressions alike.
        q.m_rowCount = new QE_FunctionVariable("row_count");
        q.m_predicate->addFunction(q.m_rowCount);
        // Add-on app statistics name the run's filter: a report that shows one knows it from
        // load on, so that their expressions parse; precalculateRemotes sets it before their
        // values are asked.
        bool remote = false;
        for (const StatManager::display_info& entry : info.display)
            remote = remote || entry.value.Contains("_remote_filters");
        for (const StatManager::variable_info& entry : info.variables)
            remote = remote || entry.expression.Contains("_remote_filters");
        if (remote)
            q.m_predicate->addFunction(new QE_FunctionVariable("_remote_filters"));
        if (q.m_groupPredicate)
            q.m_groupPredicate->addFunction(q.m_rowCount);

        // A reload fills the same query again; without emptying the lists its columns would be
        // added behind those of the load before.
        q.m_columns.release();
        q.m_groupColumns.release();
        q.m_groupVariables.release();
        for (const StatManager::select_info& select : info.selects)
        {
            Query::column_info column;
            column.name = select.name;
            column.type = select.type;
            column.variable = new QE_FunctionVariable(column.name);
            q.m_predicate->addFunction(column.variable);
            // The summary kind is lowered because calculateSummary compares it with lower-case
            // words; "Sum" would otherwise match no kind.
            column.summary = select.summary.empty() ? defaultSummary(column.type) : select.summary;
            column.summary.MakeLower();
            q.m_columns.add(column);
            if (grouped)
            {
                if (!select.group_summary.empty())
                    column.summary = select.group_summary.Lower();
                // The group column is a copy with its own variable, so gathering rows does not
                // disturb the value shown for the group. Both lists are filled in the same order,
                // and nextGrouped pairs them by index.
                column.variable = new QE_FunctionVariable(column.name);
                q.m_groupPredicate->addFunction(column.variable);
                q.m_groupColumns.add(column);
            }
        }
        q.m_sql = normaliseSql(info.sql, true);
        q.m_cacheSql = info.cache_sql;

        q.m_variables.release();
        for (const StatManager::variable_info& entry : info.variables)
        {
            Query::column_info variable;
            variable.name = entry.name;
            variable.type = Query::VALTYPE_OTHER;
            variable.expression = entry.expression;
            variable.variable = new QE_FunctionVariable(variable.name);
            q.m_predicate->addFunction(variable.variable);
            variable.summary = entry.summary.empty() ? wxString("count") : entry.summary.Lower();
            // The variable is registered before its own text is parsed, and the list keeps the
            // catalogue's order, in which evaluateVariables later computes it. An expression can
            // therefore build on variables that stand before it.
            variable.valueTokens = q.m_predicate->parsePredicate(variable.expression, true);
            q.m_variables.add(variable);
        }

        q.m_groups.release();
        q.m_groupType = 0;
        q.m_grouping = info.grouping;
        if (q.m_grouping.Contains(","))
            q.setRangeGrouping();

        q.m_hasSummary = info.has_summary;
        q.m_summaryWeight.clear();
        q.m_filterSubquery = false;
        q.m_hud = info.hud;

        q.m_displayColumns.release();
        for (const StatManager::display_info& entry : info.display)
        {
            Query::display_info display;
            display.statName = entry.name;
            display.title = entry.title;
            display.detail = entry.detail;
            display.width = entry.width;
            display.visible = entry.width != 0;
            display.align = alignmentWord(entry.align);
            display.value = entry.value;
            // The fallbacks chain: with neither format given, a value "hands" is also the format
            // and the summary format; with only a format given, the summary uses that format.
            display.format = entry.format.empty() ? entry.value : entry.format;
            display.summaryFormat = entry.summary_format.empty() ? display.format : entry.summary_format;
            display.showWhenApplicable = entry.show_when_applicable;
            display.valueTokens = q.m_predicate->parsePredicate(display.value, true);
            if (!display.format.StartsWith("/"))
                display.formatTokens = q.m_predicate->parsePredicate(display.format, true);
            if (!display.summaryFormat.StartsWith("/"))
            {
                // The averaged summary puts its average into the text before it is
                // parsed (see getFormattedSummary), so it stays one text until then.
                if (display.summaryFormat.Contains("local_average"))
                    display.summaryFormatTokens.add(QE_Token(display.summaryFormat, QE_Token::TYPE_STRING));
                else
                    display.summaryFormatTokens = q.m_predicate->parsePredicate(display.summaryFormat, true);
            }
            q.splitPercentage(display);
            q.m_displayColumns.add(display);
        }

        q.m_sortColumns.release();
        q.m_sortAscending.release();
        for (const wxString& entry : splitList(info.sort_stats))
        {
            // An entry "3:asc" gives column 3 ascending and "3:desc" gives column 3 descending; an
            // entry without a colon gives column 0. Both arrays grow by one per entry, so equal
            // indexes belong together.
            const int colon = entry.Find(':');
            q.m_sortColumns.add(colon == wxNOT_FOUND ? 0 : wxGetAsInt(entry.Left(static_cast<size_t>(colon)), 10, 0));
            q.m_sortAscending.add(entry.EndsWith("asc"));
        }

        if (info.average_summary)
        {
            q.m_summaryAverage = true;
            for (const wxString& title : splitList(info.average_summary_ignore))
            {
                for (Query::display_info& display : q.m_displayColumns)
                {
                    if (display.title == title)
                    {
                        // computeDisplayValues reads this marker and leaves the column out of its
                        // running total. The title must match exactly, and only the first display
                        // column bearing it is marked.
                        display.summaryValue = QE_Token("IGNORE", QE_Token::TYPE_STRING);
                        break;
                    }
                }
            }
        }
        if (!info.row_color.empty())
            q.m_rowColor = q.m_predicate->parsePredicate(info.row_color, true);
    }
};

Query::Query(const wxString& section, const wxString& report, bool hud, int32_t flags, StatManager* manager)
    : m_rowLimit(sm_globalRowLimit)
{
    loadFromStatManager(section, report, hud, flags, manager);
}

void Query::loadFromStatManager(const wxString& section, const wxString& report, bool hud, int32_t flags,
                                StatManager* manager)
{
    // statsChanged already holds this mutex when it calls here, so it has to be a recursive one.
    wxMutexLocker lock(m_mutex);
    try
    {
        StatManager* source = manager ? manager : StatManager::inst();
        m_section = section;
        m_report = report;
        m_definition.clear();
        StatManager::query_info info;
        // The description is built completely before the load touches the columns, so a report
        // that can't be built leaves the query's earlier columns in place.
        buildReportInfo(*source, section, report, hud, info, flags);
        QueryReportLoad::load(*this, info);
        // A reload runs inside the signal's call of this very slot: keep the connection
        // rather than delete the slot object that is calling.
        if (m_slot.isEmpty() || m_statManager != source)
            m_slot = source->m_sigStatsChanged.connect(
                new Slot_0_MemFunc<Query>(&source->m_sigStatsChanged, this, &Query::statsChanged));
        // Set only after the comparison above, which needs the manager of the previous load to
        // tell whether the connection can stay.
        m_statManager = source;
        m_loadError.clear();
    }
    catch (const std::exception& e)
    {
        throw Exception("Unable to load Query. Reason: " + exceptionMessage(e));
    }
    catch (...)
    {
        throw Exception("Unable to load Query. Reason: Unknown exception occurred");
    }
}

void Query::statsChanged()
{
    // The signal is emitted by a definitions load that holds its lock and goes on to tell
    // every other report: one report that no longer builds must not stop the reload of
    // the others, so its failure stays with the query and its next run reports it.
    wxMutexLocker lock(m_mutex);
    try
    {
        loadFromStatManager(m_section, m_report, m_hud, 0, m_statManager);
    }
    catch (const std::exception& e)
    {
        // The text already begins with "Unable to load Query. Reason:", since loadFromStatManager
        // wraps what it catches.
        m_loadError = exceptionMessage(e);
        logMessage("Query - Error", m_logPrefix + "Reload of " + m_section + "/" + m_report + " failed: " + m_loadError);
    }
    catch (...)
    {
        m_loadError = "Unable to load Query. Reason: Unknown exception occurred";
        logMessage("Query - Error", m_logPrefix + "Reload of " + m_section + "/" + m_report + " failed: " + m_loadError);
    }
}
