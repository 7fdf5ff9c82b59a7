// The statistic exchange files: a statistic exported with every column, variable and
// statistic it depends on, and imported into the customised definitions of another
// installation with its clashes resolved.
#include <algorithm>
#include <set>

#include <wx/icon.h>
#include <wx/wfstream.h>

#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Serialize.h"
#include "Database/Stats/StatManagerFilesInternal.h"
#include "Database/Stats/StatManagerInternal.h"

using namespace StatManagerDetail;

namespace
{
const wxString kOk = "&OK";
const wxString kCancel = "&Cancel";
const wxString kYes = "&Yes";
const wxString kNo = "&No";

// Serves both uses in importStat: notices with wxOK alone, whose answer is ignored, and questions
// with wxOK | wxCANCEL, where wxCANCEL ends the import.
int askUser(const wxString& message, const wxString& caption, int style)
{
    return wxMessageBoxVN3(message, caption, style, nullptr, false, wxOK, 0, kOk, kCancel, kYes, kNo);
}

bool sameNoCase(const wxString& first, const wxString& second)
{
    return first.length() == second.length() && first.CmpNoCase(second) == 0;
}

// The section's columns, variables and statistics of one import, kept apart until the
// import has completed so that a failed or cancelled one adds nothing.
struct Staged
{
    Array<StatManager::st_column> columns;
    Array<StatManager::st_variable> variables;
    Array<StatManager::st_stat> stats;

    // Finds a column staged earlier in the same import, ignoring case, or returns null. The
    // pointer leads into the array, so use it before the next add, as importStat does.
    const StatManager::st_column* column(const wxString& name) const
    {
        for (const StatManager::st_column& item : columns)
            if (sameNoCase(item.m_name, name))
                return &item;
        return nullptr;
    }
    const StatManager::st_variable* variable(const wxString& name) const
    {
        for (const StatManager::st_variable& item : variables)
            if (sameNoCase(item.m_name, name))
                return &item;
        return nullptr;
    }
    // Unlike the lookups for columns and variables this one respects case, so "Won" and "won"
    // count as two statistics.
    bool hasStat(const wxString& name) const
    {
        for (const StatManager::st_stat& item : stats)
            if (item.m_name == name)
                return true;
        return false;
    }
};

// The first call in the SQL of a server function that reaches the server's files, runs
// programs or opens other databases, or that runs SQL given as text (which could reach
// them in turn); empty when there is none. Text in single quotes is no call; a double-
// quoted name and a schema prefix count as the function's name.
wxString serverFunctionCalled(const wxString& sql)
{
    // Entries must be in lower case, because they are compared with the lowered name. They match
    // whole names only; families of functions need a prefix test like the one for dblink below.
    static const char* const exact[] = {
        "pg_read_file",      "pg_read_binary_file", "pg_stat_file",   "pg_ls_dir",     "pg_ls_logdir",
        "pg_ls_waldir",      "pg_ls_tmpdir",        "pg_ls_archive_statusdir",         "pg_ls_logicalmapdir",
        "pg_ls_logicalsnapdir", "pg_ls_replslotdir", "pg_file_write", "pg_file_rename", "pg_file_unlink",
        "pg_file_sync",      "pg_logdir_ls",        "lo_import",      "lo_export",     "query_to_xml",
        "query_to_xml_and_xmlschema", "query_to_xmlschema", "pg_reload_conf", "pg_rotate_logfile",
        "pg_terminate_backend", "pg_cancel_backend", "set_config",
    };
    const size_t length = sql.length();
    // The scan moves i past one string constant, one name or one other character at a time. A name
    // matters only when the next character after optional white space is an opening parenthesis.
    size_t i = 0;
    while (i < length)
    {
        const wxUniChar c = sql[i];
        if (c == '\'')
        {
            // A string constant ('' inside it is a quote).
            ++i;
            while (i < length)
            {
                // A quote ends the constant unless another follows it. In 'a''b' the pair at
                // positions 2 and 3 is stepped over as one, b follows, and the quote at position 5
                // ends the constant. Without a closing quote the scan runs to the end of the text.
                if (sql[i] == '\'' && (i + 1 >= length || sql[i + 1] != '\''))
                    break;
                i += sql[i] == '\'' ? 2 : 1;
            }
            ++i;
            continue;
        }
        wxString name;
        if (c == '"')
        {
            // With no closing quote the rest of the text becomes the name and i is set to length,
            // which ends the scan.
            const size_t end = sql.find('"', i + 1);
            name = sql.substr(i + 1, end == wxString::npos ? wxString::npos : end - i - 1);
            i = end == wxString::npos ? length : end + 1;
        }
        else if (wxIsalpha(c) || c == '_')
        {
            const size_t start = i;
            // A dot is not part of a name, which is how a schema prefix drops away: in
            // "pg_catalog.pg_read_file(" the first name is followed by a dot and passed over, and
            // the second is followed by the parenthesis and compared.
            while (i < length && (wxIsalnum(sql[i]) || sql[i] == '_' || sql[i] == '$'))
                ++i;
            name = sql.substr(start, i - start);
        }
        else
        {
            ++i;
            continue;
        }
        size_t next = i;
        while (next < length && wxIsspace(sql[next]))
            ++next;
        if (next >= length || sql[next] != '(')
            continue;
        // Lowered because PostgreSQL folds unquoted names to lower case, so PG_READ_FILE calls the
        // same function. The name is returned as written, for use in the error message.
        const wxString lower = name.Lower();
        if (lower.StartsWith("dblink"))
            return name;
        for (const char* forbidden : exact)
        {
            if (lower == forbidden)
                return name;
        }
    }
    return wxString();
}
} // namespace

// Wraps the file in a serializer and leaves the content to the overload below. Each later check
// runs only while ok is still true, so error keeps the text of the first failure.
bool StatManager::exportStat(const wxString& section, const wxString& name, const wxString& path,
                             wxString& error) const
{
    try
    {
        wxFileOutputStream file(path);
        if (!file.IsOk())
        {
            error = "Unable to create the file " + path;
            return false;
        }
        // The inner scope ends the serializer before the file is closed, so it is gone by the time
        // Close runs.
        bool ok = false;
        {
            wxSerialize stream(file, StatManagerFiles::kVersion, wxString());
            ok = exportStat(section, name, stream, error);
            if (ok && !stream.IsOk())
            {
                error = "Unable to write the file " + path + ": " + stream.GetErrMsg();
                ok = false;
            }
        }
        if (ok && !file.Close())
        {
            error = "Unable to write the file " + path;
            ok = false;
        }
        return ok;
    }
    catch (const std::exception& e)
    {
        error = StatManagerFiles::exceptionText(e);
        return false;
    }
}

// Follows the references from the named statistic until no new one turns up, gathers the columns
// and variables of each, then writes them all as one section. Every record is looked up before the
// body is written, so a missing one fails the export without a partial body.
bool StatManager::exportStat(const wxString& section, const wxString& name, wxSerialize& stream,
                             wxString& error) const
{
    if (getStatValue(section, name).empty())
    {
        error = "Stat does not exist: " + section + " - " + name;
        return false;
    }
    st_section out;
    out.m_name = section;
    if (const st_section* builtIn = findSection(snapshot()->m_base, section))
        out.m_name2 = builtIn->m_name2;

    Array<wxString> stats;
    Array<wxString> columns;
    Array<wxString> variables;
    // Holds the names already queued, beginning with the exported one. This stops the walk when
    // statistics refer to each other in a circle and keeps the exported one out of stats, to which
    // it would otherwise be added a second time.
    std::set<wxString> visited{name};
    Array<wxString> pending;
    pending.add(name);
    // The list grows while it is walked, so the loop uses an index and reads the count anew each
    // time. If A refers to B and C, and B to C and A, pending becomes A, B, C and stats becomes B,
    // C.
    for (int next = 0; next < pending.getCount(); ++next)
    {
        // A copy, not a reference, since pending.add below may move the elements.
        const wxString current = pending[next];
        for (const wxString& referred : getStatStats(section, current))
            if (visited.insert(referred).second)
            {
                stats.add(referred);
                pending.add(referred);
            }
        StatManagerFiles::addStatNeeds(*this, section, current, columns, variables);
    }
    removeDuplicateStrings(stats);
    removeDuplicateStrings(columns);
    removeDuplicateStrings(variables);

    for (const wxString& column : columns)
    {
        const st_column* record = getColumn(section, column);
        if (!record)
        {
            error = "Unable to locate column: " + section + " - " + column;
            return false;
        }
        out.m_columns.add(*record);
    }
    for (const wxString& variable : variables)
    {
        const st_variable* record = getVariable(section, variable);
        if (!record)
        {
            error = "Unable to locate variable: " + section + " - " + variable;
            return false;
        }
        out.m_variables.add(*record);
    }
    // Added ahead of the statistics it refers to, so it takes index 0 of m_stats.
    const st_stat* exported = getStat(section, name);
    if (!exported)
    {
        error = "Unable to locate statistic: " + section + " - " + name;
        return false;
    }
    out.m_stats.add(*exported);
    for (const wxString& stat : stats)
    {
        const st_stat* record = getStat(section, stat);
        if (!record)
        {
            error = "Unable to locate stat: " + section + " - " + stat;
            return false;
        }
        out.m_stats.add(*record);
    }

    try
    {
        Array<st_section> set;
        set.add(out);
        // The stream overload of importStat reads these blocks in the same order, so the two must
        // be changed together.
        serializeSections(stream, set);
        serializeColumns(stream, set, false);
        serializeVariables(stream, set, false);
        serializeCategories(stream, set);
        // The exported statistic stays first: the import takes it for the one asked for.
        serializeStats(stream, set, false, false, true);
    }
    catch (const std::exception& e)
    {
        error = StatManagerFiles::exceptionText(e);
        return false;
    }
    return true;
}

// Opening is not checked here: the overload for input streams finds IsOk false and returns the
// error.
bool StatManager::importStat(const wxString& path, wxString& error, wxString& section, wxString& names, int flags)
{
    wxFileInputStream file(path);
    return importStat(file, error, section, names, flags);
}

// Checks the head of the file and its version before any of the body is read, then hands over to
// the serializer overload. An exception on the way becomes error text and a false result.
bool StatManager::importStat(wxInputStream& input, wxString& error, wxString& section, wxString& names, int flags)
{
    try
    {
        if (!input.IsOk())
        {
            error = "This is not a valid statistic file.";
            return false;
        }
        wxSerialize stream(input, 0, wxString());
        if (!stream.IsOk())
        {
            error = "This is not a valid statistic file.";
            return false;
        }
        if (static_cast<int>(stream.GetVersion()) > StatManagerFiles::kVersion)
        {
            error = "This statistic was exported from a newer version of Velvane. It cannot be imported.";
            return false;
        }
        return importStat(stream, error, section, names, flags);
    }
    catch (const std::exception& e)
    {
        error = StatManagerFiles::exceptionText(e);
        return false;
    }
}

// Reads the blocks, picks a section, optionally moves it to the other half, then sorts each record
// into one of three cases: already here, new, or in conflict. New records wait in staged and are
// added in a single edit at the end, so a return before that adds nothing.
bool StatManager::importStat(wxSerialize& stream, wxString& error, wxString& section, wxString& names, int flags)
{
    // The file's blocks, with a place for the records of every current section. A body
    // that is cut short or claims more records than it holds is refused whole.
    Array<st_section> read;
    try
    {
        serializeSections(stream, read);
        read = Array<st_section>::concat(read, StatManagerFiles::emptySections(snapshot()->m_base));
        serializeColumns(stream, read, false);
        serializeVariables(stream, read, false);
        serializeCategories(stream, read);
        serializeStats(stream, read, false, true, true);
    }
    catch (const std::exception& e)
    {
        error = "This is not a valid statistic file: " + StatManagerFiles::exceptionText(e);
        return false;
    }
    // Catches read errors that the serializer records without throwing.
    if (!stream.IsOk())
    {
        error = "This is not a valid statistic file: " + stream.GetErrMsg();
        return false;
    }

    // The first section that received a statistic is the one imported.
    const st_section* found = nullptr;
    for (const st_section& candidate : read)
        if (!candidate.m_stats.isEmpty())
        {
            found = &candidate;
            break;
        }
    if (!found)
    {
        error = "No stats found in import file";
        return false;
    }
    // The copy and its cloned lists are changed in place by the steps below, while the records in
    // read stay as they were.
    st_section source = *found;
    source.m_columns = cloneArray(source.m_columns);
    source.m_variables = cloneArray(source.m_variables);
    source.m_stats = cloneArray(source.m_stats);

    // Sections of older files.
    wxString target = prvUpgradeSectionName(source.m_name);
    if (target.empty())
    {
        if (source.m_name.StartsWith("Holdem") || source.m_name.StartsWith("Omaha"))
        {
            error = "Stats from the section '" + source.m_name + "' cannot be imported into this version of Velvane";
            return false;
        }
        target = source.m_name;
    }

    // A move between the Cash and Tournament halves.
    const bool toTournament = (flags & 4) != 0;
    const bool toCash = !toTournament && (flags & 8) != 0;
    if (toTournament || toCash)
    {
        const wxString from = toTournament ? "Cash" : "Tournament";
        const wxString to = toTournament ? "Tournament" : "Cash";
        const wxString fromTable = toTournament ? "cash_" : "tourney_";
        const wxString toTable = toTournament ? "tourney_" : "cash_";
        wxString moved = target;
        moved.Replace(from, to);
        for (st_column& column : source.m_columns)
        {
            column.m_section = moved;
            // Towards Tournament, an expression that already mentions a tourney_ table is left
            // alone. In the others each cash_ becomes tourney_, so "cash_x.y" turns into
            // "tourney_x.y". Towards Cash every expression is rewritten.
            if (!(toTournament && column.m_expr.Contains("tourney_")))
            {
                wxString sql = column.m_expr;
                sql.Replace(fromTable, toTable);
                column.m_expr = prvUpgradeColumnExpr(sql);
            }
        }
        for (st_variable& variable : source.m_variables)
            variable.m_section = moved;
        for (st_stat& stat : source.m_stats)
            stat.m_section = moved;
        target = moved;
        source.m_name = moved;
        // A second pass over all the columns, including those left alone above, and only after the
        // table prefixes have been changed.
        for (st_column& column : source.m_columns)
            column.m_expr = prvRenameLimitTables(column.m_expr);
    }

    // The exported statistic itself must be new here.
    if (getStat(target, source.m_stats[0].m_name))
    {
        error = wxString::Format("A stat named %s already exists in %s.\n\nYou must delete this stat before importing.",
                                 source.m_stats[0].m_name, target);
        return false;
    }

    // Files from before the cached flag could be trusted.
    const bool guessCached = (stream.GetHeader().StartsWith("VN4.Hud") && stream.GetVersion() < 1020) ||
                             stream.GetVersion() < 1016;
    if (guessCached)
        for (st_column& column : source.m_columns)
            column.m_cached = serializeIsCustomColumnCacheable(column);

    // The customised section that receives the records.
    SetsPtr sets = snapshot();
    const st_section* custom = findSection(sets->m_custom, target);
    if (!custom)
    {
        section = target;
        return true;
    }

    Staged staged;
    // Columns.
    for (st_column column : source.m_columns)
    {
        column.m_section = target;
        column.m_expr = prvUpgradeColumnExpr(column.m_expr);
        // Staged columns are consulted too, so a name that occurs twice in the file is compared
        // with its first occurrence.
        const st_column* known = getColumn(target, column.m_name);
        if (!known)
            known = staged.column(column.m_name);
        if (known && known->m_expr == column.m_expr)
            continue;
        // A column and a variable of one section may not share a name. The loop over the variables
        // makes the same test the other way round.
        if (!getVariableExpr(target, column.m_name).empty() || staged.variable(column.m_name))
        {
            askUser(wxString::Format("A variable exists with the same name as column %s.", column.m_name),
                    "Import Error", wxOK | wxICON_ERROR);
            error = "Import failed.";
            return false;
        }
        logMessage("StatManager", "Importing columns: " + target + " / " + column.m_name);
        const st_column* existing = findColumn(*custom, column.m_name);
        if (!existing)
            existing = staged.column(column.m_name);
        if (existing)
        {
            logMessage("StatManager (ERROR)", "Mismatched expressions for column : " + target + " / " + column.m_name);
            logMessage("StatManager", "Existing: " + existing->m_expr);
            logMessage("StatManager", "Attmpted: " + column.m_expr);
            const int answer = askUser(
                wxString::Format("The column %s expression is not identical to the existing column of the same "
                                 "name.\n\nCurrent:%s\n\nImport:%s\n\nIf these two are functionally equivalent, use "
                                 "'OK' to continue importing with current column.",
                                 column.m_name, existing->m_expr, column.m_expr),
                "Import Warning", wxOK | wxCANCEL | wxICON_QUESTION);
            if (answer == wxCANCEL)
            {
                error = "Import cancelled.";
                return false;
            }
            // OK keeps the current column and drops the imported one; the statistics that follow
            // will use the current expression.
            continue;
        }
        if (known && known->m_builtIn)
            continue;
        // The SQL of another user's file runs against this database.
        if (StatManagerFiles::hasStatementSeparator(column.m_expr) ||
            StatManagerFiles::hasStatementSeparator(column.m_summary))
        {
            error = "The column " + column.m_name + " holds more than one SQL statement and cannot be imported.";
            return false;
        }
        // Nor may it call the server's file, program or remote-database functions, which
        // would run with the database owner's rights in every report.
        const wxString called = serverFunctionCalled(column.m_expr + " " + column.m_summary);
        if (!called.empty())
        {
            error = "The column " + column.m_name + " calls the server function " + called +
                    ", which reaches files, programs or other databases, and cannot be imported.";
            logMessage("StatManager (ERROR)", "Refused imported column " + target + " / " + column.m_name + ": " +
                                                  column.m_expr);
            return false;
        }
        column.m_builtIn = false;
        column.m_temporary = false;
        staged.columns.add(column);
    }

    // Variables.
    for (st_variable variable : source.m_variables)
    {
        if (!getColumnExpr(target, variable.m_name).empty() || staged.column(variable.m_name))
        {
            askUser(wxString::Format("A column exists with the same name as variable %s.", variable.m_name),
                    "Import Error", wxOK | wxICON_ERROR);
            error = "Import failed.";
            return false;
        }
        // An empty text stands for a variable that is not known yet. A definition staged earlier
        // in this import takes precedence over the installed one, so a repeated name is compared
        // with what is about to be added.
        wxString current = getVariableExpr(target, variable.m_name);
        if (const st_variable* own = staged.variable(variable.m_name))
            current = own->m_expr;
        if (current.empty())
        {
            logMessage("StatManager", "Importing variable: " + target + " / " + variable.m_name);
            variable.m_section = target;
            variable.m_builtIn = false;
            variable.m_temporary = false;
            staged.variables.add(variable);
        }
        else if (current != variable.m_expr)
        {
            // Answering OK keeps the current expression and stages nothing. A variable with an
            // equal expression needs no question and falls through both branches.
            const int answer = askUser(
                wxString::Format("The variable %s expression is not identical to the existing variable of the same "
                                 "name.\n\nCurrent:%s\n\nImport:%s\n\nIf these two are functionally equivalent, use "
                                 "'OK' to continue importing with current variable.",
                                 variable.m_name, current, variable.m_expr),
                "Import Warning", wxOK | wxCANCEL | wxICON_QUESTION);
            if (answer == wxCANCEL)
            {
                error = "Import cancelled.";
                return false;
            }
        }
    }

    // Statistics: identical ones are there already, others take a free name.
    const bool many = source.m_stats.getCount() > 1;
    wxString added;
    Array<st_statover> overs;
    for (st_stat stat : source.m_stats)
    {
        // All four texts must agree for the statistic to count as present. One with the same value
        // but another title is imported as a separate statistic under a new name.
        if (getStatValue(target, stat.m_name) == stat.m_value && getStatFormat(target, stat.m_name) == stat.m_format &&
            getStatFormatSummary(target, stat.m_name) == stat.m_formatSummary &&
            getStatTitle(target, stat.m_name) == stat.m_title)
            continue;
        const wxString asRead = stat.m_name;
        for (int n = 2;; ++n)
        {
            // A name is free if no statistic with a non-empty value holds it here and none staged
            // so far uses it. With "Won" installed and "Won 2" staged, the loop tries "Won", then
            // "Won 2", and settles on "Won 3". The exported statistic keeps its name, because the
            // check above found none with that name and nothing is staged before it.
            const st_stat* taken = getStat(target, stat.m_name);
            if (!(taken && !taken->m_value.empty()) && !staged.hasStat(stat.m_name))
                break;
            stat.m_name = asRead + wxString::Format(" %d", n);
        }
        logMessage("StatManager", "Importing stat: " + target + " / " + stat.m_name);
        stat.m_section = target;
        added += stat.m_name + (many ? "\n" : "");
        stat.m_builtIn = false;
        stat.m_temporary = false;
        // The rules themselves, so that they stay visible until the next load reads them
        // from the statistic.
        if (!stat.m_colors.isEmpty())
            overs.add(st_statover{target, stat.m_name, "color", colorsToText(stat.m_colors)});
        staged.stats.add(stat);
    }

    // All checks passed: the records join the customised section at once.
    editSets([&](Sets& next) {
        st_section* own = editableSection(next.m_custom, target);
        if (!own)
            return;
        StatManagerFiles::addImported(*own, staged.columns, staged.variables, staged.stats);
        for (st_section& each : next.m_custom)
        {
            // Sorting writes in place, so each section gets its own list first. The stable sort
            // leaves statistics that lessStat ranks equal in the order they had, which puts the
            // order of the additions to use among equals.
            each.m_stats = cloneArray(each.m_stats);
            std::stable_sort(each.m_stats.begin(), each.m_stats.end(), StatManagerFiles::lessStat);
        }
    });
    // Runs after the edit, since the rules are stored under the names the statistics received
    // above.
    for (const st_statover& over : overs)
        setStatOver(over.m_section, over.m_stat, over.m_key, over.m_value);
    clearStatTypes();
    section = target;
    // Lists the statistics under the names they were stored with, including any number put on to
    // avoid a clash.
    names = added;
    m_changed = true;
    return true;
}
