/*
 * Keeps the lists of column and statistic definitions found invalid, along with the expression
 * each was recorded with, and stores them in a text file in the user data directory. During a load
 * the lists are read first, then the columns are rechecked against the definitions just read, then
 * the statistics, whose recheck depends on the columns' result. A repaired column entry has its
 * expression cleared, a repaired statistic entry its name. The column list is part of the shared
 * sets and is replaced through editSets, while the statistic list is a plain member. Changes set
 * m_invalidChanged, which tells the caller to write the file.
 */
#include <cstdint>

#include <wx/filefn.h>

#include "Core/Buffer.h"
#include "Core/Digests.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Database/ConnectionManager.h"
#include "Database/Stats/StatManagerInternal.h"

using namespace StatManagerDetail;

namespace
{
wxString invalidFilePath()
{
    return Options::getUserDataDirectory() + "/InvalidStatistics.vn4";
}

// Splits a line at its tabs into section, name and base64 expression: the fields "Cash", "foo" and
// "YWJj" give the expression "abc". A line with any other number of fields yields an empty entry,
// which still takes its place in the list.
StatManager::st_invalid parseEntry(const wxString& line)
{
    StatManager::st_invalid entry;
    const wxStringArray parts = wxTokenize(line, "\t", false);
    if (parts.getCount() == 3)
    {
        entry.m_section = parts[0];
        entry.m_name = parts[1];
        entry.m_expr = vnxBase64Decode(parts[2]).toString();
    }
    return entry;
}

// Base64 keeps a tab or line break inside the expression from being taken for the end of a field
// or entry. The expression is passed in because the caller looks it up by section and name rather
// than using entry.m_expr.
wxString entryLine(const StatManager::st_invalid& entry, const wxString& expression)
{
    return entry.m_section + "\t" + entry.m_name + "\t" + vnxBase64Encode(Buffer(expression)) + "\n";
}
} // namespace

Array<StatManager::st_invalid> StatManager::getInvalidColumns() const
{
    return snapshot()->m_invalidColumns;
}

// The returned list shares its entries with m_invalidStats, so a caller that wants to change them
// must clone it first, as recheckInvalidStats does.
Array<StatManager::st_invalid> StatManager::getInvalidStats() const
{
    return m_invalidStats;
}

// Unlike readInvalidStats, this marks the lists as changed, since they are not in the file yet. It
// does not write them itself; that is left to serializeInvalidStats.
void StatManager::setInvalidLists(const Array<st_invalid>& columns, const Array<st_invalid>& stats)
{
    editSets([&](Sets& sets) { sets.m_invalidColumns = columns; });
    m_invalidStats = stats;
    m_invalidChanged = true;
}

void StatManager::readInvalidStats()
{
    const wxString path = invalidFilePath();
    if (!wxFileExists(path))
        return;
    const wxString text = wxReadFile(path);
    const wxStringArray lines = wxTokenize(text, "\n", false);
    if (lines.isEmpty())
        return;
    const wxStringArray counts = wxTokenize(lines[0], ",", false);
    int columnCount = 0;
    int statCount = 0;
    if (counts.getCount() == 2)
    {
        // The space written after the comma is stripped, and a negative count becomes 0. The sum
        // below is taken in 64 bits because two counts of 2000000000 would overflow an int.
        columnCount = std::max(0, wxGetAsInt(wxString(counts[0]).Strip(wxString::both), 10, 0));
        statCount = std::max(0, wxGetAsInt(wxString(counts[1]).Strip(wxString::both), 10, 0));
    }
    // The counts come from the file: every entry written takes a line, so counts beyond
    // the file's length are damage, and reading them would only make up entries.
    if (static_cast<int64_t>(columnCount) + statCount > static_cast<int64_t>(text.length()))
    {
        logMessage("StatManager (ERROR)", wxString::Format("Invalid entry counts %d, %d in ", columnCount, statCount) +
                                              path);
        // With both counts at 0 the loops below add nothing, so the lists end up empty.
        columnCount = statCount = 0;
    }
    // Gives an empty line for an index past the end, so a file cut short yields empty entries
    // instead of an access outside the list.
    auto lineAt = [&](size_t index) { return static_cast<int>(index) < lines.getCount() ? lines[static_cast<int>(index)] : wxString(); };
    Array<st_invalid> columns;
    for (int k = 0; k < columnCount; ++k)
        columns.add(parseEntry(lineAt(static_cast<size_t>(k) + 1)));
    Array<st_invalid> stats;
    for (int k = 0; k < statCount; ++k)
        stats.add(parseEntry(lineAt(static_cast<size_t>(columnCount + k) + 1)));
    editSets([&](Sets& sets) { sets.m_invalidColumns = columns; });
    m_invalidStats = stats;
}

void StatManager::recheckInvalidColumns(const Array<st_section>& set)
{
    // Cloned because the entries are shared with the installed sets, which other code may be
    // reading; the changes show up only when editSets puts the new list in place.
    Array<st_invalid> columns = cloneArray(getInvalidColumns());
    bool changed = false;
    for (st_invalid& entry : columns)
        for (const st_section& section : set)
            for (const st_column& column : section.m_columns)
            {
                if (column.m_name != entry.m_name || column.m_section != entry.m_section)
                    continue;
                // An expression equal to the recorded one is just logged, not validated again. One
                // that differs, say "b" now where "a" was recorded, gets a new check.
                if (entry.m_expr != column.m_expr)
                {
                    logMessage("StatManager (ERROR)",
                               wxString::Format("Invalid column [%s] %s has different expression.  Validating expression",
                                                column.m_section, column.m_name));
                    wxString error;
                    if (validColumnExpr(column.m_section, column.m_expr, error))
                    {
                        logMessage("StatManager (ERROR)",
                                   wxString::Format("New column expression validated (old: %s // new: %s)",
                                                    entry.m_expr, column.m_expr));
                        // The empty expression marks the column as changed and now valid;
                        // recheckInvalidStats looks for this mark. After a failed check the old
                        // text stays.
                        entry.m_expr.clear();
                        changed = true;
                    }
                    else
                        logMessage("StatManager (ERROR)",
                                   wxString::Format("New column expression failed (old: %s // new: %s)", entry.m_expr,
                                                    column.m_expr));
                }
                else
                    logMessage("StatManager (ERROR)", wxString::Format("Invalid column [%s] %s expression: %s",
                                                                       column.m_section, column.m_name, column.m_expr));
            }
    if (changed)
    {
        editSets([&](Sets& sets) { sets.m_invalidColumns = columns; });
        m_invalidChanged = true;
    }
}

// Gives each entry two chances: first its recorded expression is tried again if a column it uses
// was repaired, then the statistic's present value is tried if it differs from the recorded one.
// Must run after recheckInvalidColumns, whose cleared expressions drive the first part.
void StatManager::recheckInvalidStats(const Array<st_section>& set)
{
    const Array<st_invalid> columns = getInvalidColumns();
    // Copies of the list share its entries: the repaired entries are the catalogue's own.
    m_invalidStats = cloneArray(m_invalidStats);
    for (st_invalid& entry : m_invalidStats)
        for (const st_section& section : set)
        {
            const st_stat* stat = nullptr;
            for (const st_stat& candidate : section.m_stats)
                if (candidate.m_name == entry.m_name && candidate.m_section == entry.m_section)
                {
                    stat = &candidate;
                    break;
                }
            if (!stat)
                continue;
            const st_stat t = *stat;
            bool valid = false;
            for (const st_invalid& column : columns)
            {
                // Columns that still have an expression were not repaired and cannot explain a
                // change; once the entry is valid, the remaining columns are passed over.
                if (valid || !column.m_expr.empty())
                    continue;
                for (const wxString& used : getStatColumns(t.m_section, t.m_name))
                    if (used == column.m_name)
                    {
                        if (validVariableExpr(t.m_section, entry.m_expr, nullptr, true))
                        {
                            logMessage("StatManager", wxString::Format("Column change (%s) makes stat (%s) valid",
                                                                       column.m_name, entry.m_name));
                            // Without its name the entry no longer matches the statistic, so
                            // isListedInvalid stops finding it there.
                            entry.m_name.clear();
                            m_invalidChanged = true;
                            valid = true;
                        }
                        // One use of the column is enough; a further one would only repeat the
                        // same validation.
                        break;
                    }
            }
            // The entry is settled, so comparing the values would add nothing but a second check
            // or a misleading log line.
            if (valid)
                continue;
            if (entry.m_expr != t.m_value)
            {
                if (validVariableExpr(t.m_section, t.m_value, nullptr, true))
                {
                    logMessage("StatManager", wxString::Format("Stat value change ('%s' vs '%s') makes stat ([%s] %s) valid",
                                                               t.m_value, entry.m_expr, t.m_section, t.m_name));
                    entry.m_name.clear();
                    m_invalidChanged = true;
                }
                else
                    logMessage("StatManager (ERROR)",
                               wxString::Format("Stat expression update ('%s' vs '%s') did not fix stat [%s] %s",
                                                t.m_value, entry.m_expr, t.m_section, t.m_name));
            }
            else
                logMessage("StatManager (ERROR)", wxString::Format("Invalid statistic [%s] %s expression: %s",
                                                                   t.m_section, t.m_name, t.m_value));
        }
}

void StatManager::serializeInvalidStats()
{
    const Array<st_invalid> columns = getInvalidColumns();
    logMessage("StatManager (ERROR)", wxString::Format("%d total invalid columns, %d total invalid stats found",
                                                       columns.getCount(), m_invalidStats.getCount()));
    const wxString path = invalidFilePath();
    // The statistic entries alone are worth keeping: the file goes only when both lists
    // are empty.
    if (columns.isEmpty() && m_invalidStats.isEmpty())
    {
        if (wxFileExists(path))
            wxRemoveFile(path);
    }
    else
    {
        // readInvalidStats relies on these counts to tell where the columns end and the statistics
        // begin, so they must match the entries that follow, in the same order.
        wxString text = wxString::Format("%d, %d\n", columns.getCount(), m_invalidStats.getCount());
        for (const st_invalid& entry : columns)
            text += entryLine(entry, getColumnExpr(entry.m_section, entry.m_name));
        for (const st_invalid& entry : m_invalidStats)
            text += entryLine(entry, getStatValue(entry.m_section, entry.m_name));
        // Written beside the target and renamed over it, so a failure keeps the old file.
        if (!wxWriteFile(path, text))
        {
            logMessage("StatManager (ERROR)", "Unable to write to file: " + path);
            // The lists are still unsaved: leave the flag and the validation request.
            return;
        }
    }
    // Reached after a successful write, or when both lists are empty. Clearing the flag earlier
    // would lose the changes if the write failed, as loadStats calls this method only while it is
    // set.
    m_invalidChanged = false;
    ConnectionManager* manager = ConnectionManager::inst();
    manager->setSetting(manager->getActiveDatabase(), "validate_stats", "N");
}
