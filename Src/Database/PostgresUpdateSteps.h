#pragma once

#include <functional>
#include <map>
#include <vector>

#include <wx/string.h>

#include "Database/PostgresConnection.h"

// The program's own migration steps, one per entry of PostgresConnection::updateChain,
// each named "updateFrom" followed by the version it starts from.
namespace PostgresUpdateSteps
{
// Every step of the program, by the version it is named after.
const std::map<int, PostgresConnection::UpdateStepFn>& all();

// Fast-fold cash limits (step 400013).
namespace updateFrom400013
{
// Whether the name is that of a fast-fold cash limit ("RUSH", "ZOOM" or "FAST" in it,
// case-sensitive).
bool isFastLimit(const wxString& name);
// The name in its one fast-fold form: "NL25 ZOOM" -> "NL25 FAST", "RUSH NL10 (6 max)" ->
// "NL10 FAST (6 max)".
wxString fixFastLimit(const wxString& name);
}

// Step 400025's re-parse of the stored hands of one kind ("cash" or "tourney"): batches
// of 100 hand ids parsed on pool tasks, every UPDATE on the connection, inside the
// step's open transaction. Returns the empty text, or the error of the failed statement.
wxString updateFrom400025_executeUpdateStatements(PostgresConnection& connection, const wxString& kind);

// The number of parse tasks for a machine with that many hardware threads.
int parseWorkerCount(unsigned hardwareThreads);
// Replaces the hardware thread count the re-parse sizes itself by (0: the machine's own);
// returns the one it replaces. For tests and benchmarks.
unsigned setHardwareThreadsOverride(unsigned count);
}
