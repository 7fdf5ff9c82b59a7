// The report exchange files, and the copy of a report between the Cash and Tournament
// halves of the sections.
#include <algorithm>
#include <mutex>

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
// exportReport puts this text at the head of a report file and importReport expects it there, so
// changing it would make files exported earlier fail to import.
const wxString kReportHeader = "VN3.Report.Export";

std::mutex g_textInputLock;
StatManager::TextInputFn g_textInput;

// Returns the text the installed hook obtains. With no hook installed the answer is an empty
// string, which convertReport treats as a cancelled entry.
wxString askText(const wxString& prompt, const wxString& caption, const wxString& defaultText)
{
    // The hook is copied under the lock and called after its release. The mutex is not recursive,
    // so a hook that itself called setTextInputHook would deadlock if the lock were still held,
    // and a dialog left open would block other threads.
    StatManager::TextInputFn ask;
    {
        std::lock_guard<std::mutex> lock(g_textInputLock);
        ask = g_textInput;
    }
    return ask ? ask(prompt, caption, defaultText) : wxString();
}

// Every "#old#" of the text becomes "#new#".
wxString renameStatRefs(const wxString& text, const wxString& from, const wxString& to)
{
    wxString out = text;
    // The # on both sides limits the match to whole names: with from "Stake" and to "Blinds",
    // "#Stake# > 2" becomes "#Blinds# > 2", while "#Stake Level#" stays as it is.
    out.Replace("#" + from + "#", "#" + to + "#");
    return out;
}
} // namespace

// Installs fn and returns the hook it replaces, so that a caller can put the earlier one back. An
// empty fn removes the hook.
StatManager::TextInputFn StatManager::setTextInputHook(TextInputFn fn)
{
    std::lock_guard<std::mutex> lock(g_textInputLock);
    std::swap(fn, g_textInput);
    return fn;
}

bool StatManager::exportReport(const wxString& section, const wxString& report, const wxString& path,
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
        if (!exportReport(section, report, file, error))
            return false;
        // Close is checked on its own because buffered data may fail to reach the disk only at
        // this point, after the writes have looked successful.
        if (!file.Close())
        {
            error = "Unable to write the file " + path;
            return false;
        }
        return true;
    }
    catch (const std::exception& e)
    {
        error = StatManagerFiles::exceptionText(e);
        return false;
    }
}

// Gathers the report, its statistics and the columns and variables they need into a single
// section, then writes that block by block. The section is complete in memory before the
// serializer is created, so an unknown report or statistic leaves the output untouched.
bool StatManager::exportReport(const wxString& section, const wxString& report, wxOutputStream& output,
                               wxString& error) const
{
    // An empty list doubles as the test for existence, so a report without statistics is refused
    // with the same message.
    const Array<wxString> stats = getReportStats(section, report, false, false);
    if (stats.isEmpty())
    {
        error = "Report does not exist: " + section + " - " + report;
        return false;
    }
    Array<wxString> columns;
    Array<wxString> variables;
    for (const wxString& stat : stats)
    {
        if (!getStat(section, stat) || getStatValue(section, stat).empty())
        {
            error = "Stat does not exist: " + section + " - " + stat;
            return false;
        }
        // The needs pile up over all the statistics. Two that use the same column can add it
        // twice, hence the removal of duplicates after the loop.
        StatManagerFiles::addStatNeeds(*this, section, stat, columns, variables);
    }
    removeDuplicateStrings(columns);
    removeDuplicateStrings(variables);

    st_section out;
    out.m_name = section;
    for (const wxString& column : columns)
        if (const st_column* record = getColumn(section, column))
            out.m_columns.add(*record);
    for (const wxString& variable : variables)
        if (const st_variable* record = getVariable(section, variable))
            out.m_variables.add(*record);
    for (const wxString& stat : stats)
        if (const st_stat* record = getStat(section, stat))
            out.m_stats.add(*record);
    if (const st_report* record = getReport(section, report))
        out.m_reports.add(*record);

    try
    {
        Array<st_section> set;
        set.add(out);
        wxSerialize stream(output, StatManagerFiles::kVersion, kReportHeader);
        // importReport has to read the blocks in this same order: sections, columns, variables,
        // categories, statistics, reports. A block added or moved on one side must be added or
        // moved on the other.
        serializeSections(stream, set);
        serializeColumns(stream, set, false);
        serializeVariables(stream, set, false);
        serializeCategories(stream, set);
        serializeStats(stream, set, false, false, false);
        serializeReports(stream, set, false);
        if (!stream.IsOk())
        {
            error = "Unable to write the report: " + stream.GetErrMsg();
            return false;
        }
    }
    catch (const std::exception& e)
    {
        error = StatManagerFiles::exceptionText(e);
        return false;
    }
    return true;
}

// A file that cannot be opened is not reported here: the stream overload finds IsOk false and
// refuses it.
bool StatManager::importReport(const wxString& path, wxString& error, wxString& section, wxString& report)
{
    wxFileInputStream file(path);
    return importReport(file, error, section, report);
}

// Reads the file's sections, picks one, checks it, settles name clashes with this installation and
// adds what is new in a single edit. On success section and report hold the names as finally
// stored, which may differ from those in the file.
bool StatManager::importReport(wxInputStream& input, wxString& error, wxString& section, wxString& report)
{
    Array<st_section> read;
    try
    {
        if (!input.IsOk())
        {
            error = "This is not a valid report file.";
            return false;
        }
        wxSerialize stream(input, 0, kReportHeader);
        if (!stream.IsOk())
        {
            error = "This is not a valid report file.";
            return false;
        }
        // Tested before the body is read, since the serialize calls below know layouts only up to
        // kVersion.
        if (static_cast<int>(stream.GetVersion()) > StatManagerFiles::kVersion)
        {
            error = "This report was exported from a newer version of Velvane. It cannot be imported.";
            return false;
        }
        serializeSections(stream, read);
        // The file's own sections stay at the front of the joined list, and the fallback to
        // read[0] below relies on that.
        read = Array<st_section>::concat(read, StatManagerFiles::emptySections(snapshot()->m_base));
        serializeColumns(stream, read, false);
        serializeVariables(stream, read, false);
        serializeCategories(stream, read);
        serializeStats(stream, read, false, true, false);
        serializeReports(stream, read, false);
    }
    catch (const std::exception& e)
    {
        error = StatManagerFiles::exceptionText(e);
        return false;
    }

    const st_section* found = nullptr;
    for (const st_section& candidate : read)
        if (!candidate.m_reports.isEmpty())
        {
            found = &candidate;
            break;
        }
    // Without any report the first section is still taken: its columns, variables and statistics
    // go through the steps below, and the report argument keeps the value it came with.
    if (!found && !read.isEmpty())
        found = &read[0];
    if (!found)
    {
        error = "This is not a valid report file.";
        return false;
    }
    const st_section& source = *found;

    wxString target = prvUpgradeSectionName(source.m_name);
    // An empty result means there is no newer name for the section, so the name from the file is
    // kept unless it starts with Holdem or Omaha.
    if (target.empty())
    {
        if (source.m_name.StartsWith("Holdem") || source.m_name.StartsWith("Omaha"))
        {
            error = "Stats from the section '" + source.m_name + "' cannot be imported into this version of Velvane";
            return false;
        }
        target = source.m_name;
    }

    // Every check that can fail runs before anything is added: the SQL of another user's
    // file runs against this database.
    Array<st_column> columns;
    // The loop variable is a copy, so the record can be adapted without touching source. A column
    // whose name already has an expression here is skipped, and the installed definition stays in
    // force.
    for (st_column column : source.m_columns)
    {
        if (!getColumnExpr(target, column.m_name).empty())
            continue;
        column.m_section = target;
        column.m_builtIn = false;
        // Upgraded ahead of the separator test, so that the test sees the text that will be
        // stored.
        column.m_expr = prvUpgradeColumnExpr(column.m_expr);
        if (StatManagerFiles::hasStatementSeparator(column.m_expr) ||
            StatManagerFiles::hasStatementSeparator(column.m_summary))
        {
            error = "The column " + column.m_name + " holds more than one SQL statement and cannot be imported.";
            return false;
        }
        columns.add(column);
    }
    for (const st_report& record : source.m_reports)
        for (const wxString& filter : record.m_filters)
            if (StatManagerFiles::hasStatementSeparator(filter))
            {
                error = "A filter of the report " + record.m_name +
                        " holds more than one SQL statement and cannot be imported.";
                return false;
            }

    // The expression filters run inside every query of the report: each must be one
    // condition that the active database accepts for the report's section (checked in a
    // read-only transaction that is rolled back).
    for (const st_report& record : source.m_reports)
        for (const wxString& filter : record.m_filters)
            if (!validFilter(target, filter))
            {
                error = "The filter \"" + filter + "\" of the report " + record.m_name + " is not a valid filter.";
                return false;
            }

    Array<st_variable> variables;
    for (st_variable variable : source.m_variables)
    {
        if (!getVariableExpr(target, variable.m_name).empty())
            continue;
        variable.m_section = target;
        variable.m_builtIn = false;
        variables.add(variable);
    }

    Array<st_report> reports;
    for (const st_report& record : source.m_reports)
    {
        st_report copy = record;
        // The copy needs a list of its own because names in it are rewritten below when a clash
        // forces a new one.
        copy.m_stats = cloneArray(record.m_stats);
        reports.add(copy);
    }
    Array<st_stat> stats;
    Array<st_statover> overs;
    // Looks at the installed statistics and at those already accepted from this file. The capture
    // is by reference, so each addition in the loop below counts at once.
    auto nameTaken = [&](const wxString& name) {
        if (!getStatValue(target, name).empty())
            return true;
        for (const st_stat& stat : stats)
            if (stat.m_name == name)
                return true;
        return false;
    };
    for (st_stat stat : source.m_stats)
    {
        stat.m_section = target;
        // Same name and same value means the statistic is already here, and the reports go on
        // referring to it by that name. Formats and title are not compared, unlike in importStat.
        if (getStatValue(target, stat.m_name) == stat.m_value)
            continue;
        const wxString asRead = stat.m_name;
        // The number goes on the name as read, so suffixes do not pile up. If "Won" and "Won 2"
        // are both taken, n = 2 gives "Won 2", which is refused, and n = 3 gives "Won 3", which is
        // kept.
        for (int n = 2; nameTaken(stat.m_name); ++n)
            stat.m_name = asRead + wxString::Format(" %d", n);
        stat.m_builtIn = false;
        stat.m_temporary = false;
        // The reports still list the statistic under its old name, which here belongs to a
        // different definition, so their lists must follow the new name.
        if (stat.m_name != asRead)
            for (st_report& record : reports)
                for (wxString& name : record.m_stats)
                    if (name == asRead)
                        name = stat.m_name;
        // Colour rules are set aside under the final name and applied after editSets has run.
        if (!stat.m_colors.isEmpty())
            overs.add(st_statover{target, stat.m_name, "color", colorsToText(stat.m_colors)});
        stats.add(stat);
    }

    for (st_report& record : reports)
    {
        record.m_section = target;
        const wxString asRead = record.m_name;
        for (int n = 2;; ++n)
        {
            bool taken = !getReportStats(target, record.m_name, true, false).isEmpty();
            // Only reports ahead of this one are compared, and they already carry their final
            // names. Two reports "A" in one file, with no "A" installed, become "A" and "A 2".
            for (const st_report& earlier : reports)
            {
                if (&earlier == &record)
                    break;
                taken = taken || earlier.m_name == record.m_name;
            }
            if (!taken)
                break;
            record.m_name = asRead + wxString::Format(" %d", n);
        }
        record.m_builtIn = false;
        record.m_temporary = false;
        record.m_value1 = record.m_value2 = 0;
        // With several reports in the file the caller receives the name of the last one.
        report = record.m_name;
    }

    editSets([&](Sets& next) {
        st_section* own = editableSection(next.m_custom, target);
        if (!own)
            return;
        StatManagerFiles::addImported(*own, columns, variables, stats);
        // Cloned before the appends, so that they go to this section's own list and not to storage
        // another copy of it may share.
        own->m_reports = cloneArray(own->m_reports);
        for (const st_report& record : reports)
            own->m_reports.add(record);
    });
    for (const st_statover& over : overs)
        setStatOver(over.m_section, over.m_stat, over.m_key, over.m_value);
    clearStatTypes();
    section = target;
    return true;
}

// Copies a report to the other half under the same name or, when interactive, under one the user
// picks. Statistics, sort keys and filters the destination does not accept are left out and the
// conversion carries on.
bool StatManager::convertReport(const wxString& section, const wxString& report, Array<wxString>& droppedStats,
                                wxString& error, bool interactive)
{
    const st_report* found = getReport(section, report);
    if (!found)
    {
        error = "Report does not exist: [" + section + "] " + report;
        return false;
    }
    // Copied whole because remReport below changes the definitions that found points into.
    const st_report source = *found;

    wxString destination = section;
    if (section.StartsWith("Cash "))
        destination.Replace("Cash ", "Tournament ");
    else
        destination.Replace("Tournament ", "Cash ");

    // The report lands in the set of its source; a destination section that set lacks
    // cannot take it ("Cash Sessions" has no tournament counterpart).
    if (!findSection(source.m_builtIn ? snapshot()->m_base : snapshot()->m_custom, destination))
    {
        error = "The section '" + destination + "' does not exist.  Unable to convert.";
        return false;
    }

    wxString name = source.m_name;
    if (interactive)
    {
        // Repeats until the name is free, so a newly entered name is tested as well. wxYES is the
        // Overwrite Existing button and wxNO is Choose New Name. Cancelling returns false and
        // leaves error as it was.
        while (getReport(destination, name))
        {
            const int answer = wxMessageBoxVN3("The destination report already exists.\n\nWhat would you like to do?",
                                               "Report Already Exists", wxYES_NO | wxCANCEL | wxICON_QUESTION,
                                               nullptr, false, wxCANCEL, 0, "&OK", "Cancel Conversion",
                                               "Overwrite Existing", "Choose New Name");
            if (answer == wxYES)
                remReport(destination, name);
            else if (answer == wxNO)
            {
                // A cancelled entry names nothing: the question comes again.
                const wxString entered = askText("Enter Report Name:", "Enter Report Name", name);
                if (!entered.empty())
                    name = entered;
            }
            else if (answer == wxCANCEL)
                return false;
        }
    }
    else if (getReport(destination, name))
    {
        error = "The destination report already exists.  Unable to convert.";
        return false;
    }

    Array<wxString> stats = cloneArray(source.m_stats);
    Array<wxString> filters = cloneArray(source.m_filters);
    Array<st_orderby> orderBy = cloneArray(source.m_orderBy);
    Array<st_override> overrides = cloneArray(source.m_overrides);
    // Renaming has to come before the checks below, which would otherwise drop these statistics as
    // unknown. It applies only towards Tournament. Statistic lists and sort keys hold bare names
    // and are compared whole, while filters and override values hold names between # signs.
    if (destination.StartsWith("Tournament "))
        for (const auto& [from, to] : {std::pair<const char*, const char*>{"Amount Won", "Chips Won"},
                                       {"Stake", "Blinds"},
                                       {"_LimitID", "_BlindsID"}})
        {
            for (wxString& stat : stats)
                if (stat == from)
                    stat = to;
            for (st_orderby& order : orderBy)
                if (order.m_stat == from)
                    order.m_stat = to;
            for (wxString& filter : filters)
                filter = renameStatRefs(filter, from, to);
            for (st_override& item : overrides)
                item.m_value = renameStatRefs(item.m_value, from, to);
        }

    // Counting down keeps the indexes still to be visited valid after a removal. It also fills
    // droppedStats from the end: if the first and third of three are missing, the third is listed
    // first.
    for (int i = stats.getCount() - 1; i >= 0; --i)
        if (!getStat(destination, stats[i]))
        {
            logMessage("StatManager", "convertReport: Invalid stat: " + stats[i]);
            droppedStats.add(stats[i]);
            stats.removeAt(i);
        }
    // Sort keys and filters that are left out appear only in the log, not in droppedStats.
    for (int i = orderBy.getCount() - 1; i >= 0; --i)
        if (!getStat(destination, orderBy[i].m_stat))
        {
            logMessage("StatManager", "convertReport: Invalid order by stat: " + orderBy[i].m_stat);
            orderBy.removeAt(i);
        }
    for (int i = filters.getCount() - 1; i >= 0; --i)
        if (!validFilter(destination, filters[i]))
        {
            logMessage("StatManager", "convertReport: Invalid filter: " + filters[i]);
            filters.removeAt(i);
        }

    // Passing on m_builtIn matches the choice of set in the destination check above.
    addReport(destination, name, source.m_description, stats, filters, source.m_activePlayer, orderBy, overrides,
              source.m_summary, source.m_filterSimple, source.m_builtIn, source.m_temporary, 0, 0);
    return true;
}
