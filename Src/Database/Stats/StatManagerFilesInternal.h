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

} // namespace StatManagerFiles
