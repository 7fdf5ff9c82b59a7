#pragma once

#include <wx/string.h>

#include "Database/Stats/StatManager.h"

// What the definition files, the statistic exchange and the report exchange share beyond
// the block serialisers themselves.
namespace StatManagerFiles
{
// The version every definition and exchange file is written with; files up to it are read.
constexpr int kVersion = 1029;

// Whether an SQL text holds a statement separator outside its quoted texts and quoted
// names: such a text from another user's file could run a second statement of its own.
bool hasStatementSeparator(const wxString& sql);

// Gives every customised record named exactly like a record of the built-in section of
// the same place the suffix ("_custom" for columns and variables, " (Custom)" for
// statistics), logging each renaming, and keeps the renamed columns sorted. Section i of
// one set is paired with section i of the other. Returns the number of records renamed.
int renameDuplicates(const Array<StatManager::st_section>& base, Array<StatManager::st_section>& custom);
} // namespace StatManagerFiles
