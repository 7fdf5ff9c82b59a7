#pragma once

#include <wx/string.h>

#include "Core/Log.h"

// The HUD program's log. The program starts (and logs) before it knows where its log
// goes: the main program names the file in the "Logging" option, over the channel. Until
// then lines are kept in a start-up cache; logFile writes the banner, then the cached lines
// between "Dumping Cached Log Entries" and "Cached Log Entries Complete", and from then on
// every line goes to that file (or, for an empty name, nowhere).
//
// logMessage (declared with the shared log parts in Core/Log.h) drops every line while
// ApplicationOptions::getLogging is off. One process-wide recursive lock serialises lines,
// the cache and its dump. The file, once opened, stays the file for the program's life: a
// later name only changes what the next banner is written after. Any thread.

// Names the log file (full path), or with an empty text ends logging to a file; in both
// cases the start-up cache is switched off and emptied.
void logFile(const wxString& path);

// For tests: the cache back on and empty, no name. The file writer, once made, stays.
void logResetForTests();
