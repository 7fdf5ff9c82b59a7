#pragma once

#include <algorithm>
#include <exception>
#include <vector>

#include <wx/mstream.h>
#include <wx/string.h>

#include "Core/FileFunctions.h"
#include "Core/Serialize.h"

#include "Database/Stats/StatManagerInternal.h"

// What the definition files, the statistic exchange and the report exchange share beyond
// the block serialisers themselves.
namespace StatManagerFiles
{
// The version every definition and exchange file is written with; files up to it are read.
constexpr int kVersion = 1029;

// Whether an SQL text holds a statement separator outside its quoted texts and quoted
// names: such a text from another user's file could run a second statement of its own.
bool hasStatementSeparator(const wxString& sql);

// The orders the files keep columns and statistics in: by name, ignoring case.
inline bool lessColumn(const StatManager::st_column& first, const StatManager::st_column& second)
{
    return first.m_name.CmpNoCase(second.m_name) < 0;
}
inline bool lessStat(const StatManager::st_stat& first, const StatManager::st_stat& second)
{
    return first.m_name.CmpNoCase(second.m_name) < 0;
}

// Adds the column where it keeps the list in that order (after names equal but for
// case), which the column look-ups' halving relies on.
inline void insertColumn(Array<StatManager::st_column>& columns, const StatManager::st_column& column)
{
    const auto at = std::upper_bound(columns.begin(), columns.end(), column, lessColumn);
    columns.insert(column, static_cast<int>(at - columns.begin()));
}

// The imported records joined to a section of the caller's own.
inline void addImported(StatManager::st_section& own, const Array<StatManager::st_column>& columns,
                        const Array<StatManager::st_variable>& variables, const Array<StatManager::st_stat>& stats)
{
    own.m_columns = StatManagerDetail::cloneArray(own.m_columns);
    for (const StatManager::st_column& column : columns)
        insertColumn(own.m_columns, column);
    own.m_variables = StatManagerDetail::cloneArray(own.m_variables);
    for (const StatManager::st_variable& variable : variables)
        own.m_variables.add(variable);
    own.m_stats = StatManagerDetail::cloneArray(own.m_stats);
    for (const StatManager::st_stat& stat : stats)
        own.m_stats.add(stat);
}

// A section without records for every section of the set, named like it: the place the
// records read from a file go to.
inline Array<StatManager::st_section> emptySections(const Array<StatManager::st_section>& set)
{
    Array<StatManager::st_section> out;
    for (const StatManager::st_section& section : set)
    {
        StatManager::st_section empty;
        empty.m_name = section.m_name;
        empty.m_name2 = section.m_name2;
        out.add(empty);
    }
    return out;
}

// The message of an exception caught while a file was read or written.
inline wxString exceptionText(const std::exception& e)
{
    return e.what() ? wxString::FromUTF8(e.what()) : wxString();
}

// Gives every customised record named exactly like a record of the built-in section of
// the same place the suffix ("_custom" for columns and variables, " (Custom)" for
// statistics), logging each renaming, and keeps the renamed columns sorted. Section i of
// one set is paired with section i of the other. Returns the number of records renamed.
int renameDuplicates(const Array<StatManager::st_section>& base, Array<StatManager::st_section>& custom);

// Adds what a statistic needs where an export arrives: its columns and variables, and the
// columns those variables use.
inline void addStatNeeds(const StatManager& stats, const wxString& section, const wxString& stat,
                         Array<wxString>& columns, Array<wxString>& variables)
{
    for (const wxString& column : stats.getStatColumns(section, stat))
        columns.add(column);
    for (const wxString& variable : stats.getStatVariables(section, stat))
    {
        variables.add(variable);
        for (const wxString& column : stats.extractColumns(section, stats.getVariableExpr(section, variable)))
            columns.add(column);
    }
}

// Writes one definition file: the container made in memory by `write`, then written to a
// temporary file beside the path that is renamed over it. False when the container or the
// file could not be written; the file at the path is then as it was.
template <typename Write>
bool writeFile(const wxString& path, Write write)
{
    wxMemoryOutputStream output;
    bool ok = false;
    {
        wxSerialize stream(output, kVersion, wxString());
        write(stream);
        ok = stream.IsOk();
    }
    if (!ok)
        return false;
    const size_t size = output.GetSize();
    std::vector<char> bytes(size);
    output.CopyTo(bytes.data(), size);
    return wxWriteFile(path, bytes.data(), static_cast<uint32_t>(size));
}
} // namespace StatManagerFiles
