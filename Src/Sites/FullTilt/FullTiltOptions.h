#pragma once

#include <utility>
#include <vector>

#include <wx/string.h>

#include "Core/Array.h"

// The Full Tilt site's lists of the content file "FullTilt.cfg" in the user's configuration
// folder: the fast-fold ("Rush") cash tables of the English and of the French client, the
// name fragments and tables of fast-fold tournaments, and the install entries. Each list is
// process-wide under a lock of its own: while it holds an entry it is handed out as it is,
// while it is empty the file is read again. Any thread.
class FullTiltOptions
{
public:
    static const char* const GROUP;
    static const char* const CONTENT_FILE;

    // One fast-fold tournament table: its exact name and, when the entry gives one, its
    // seat count (0 otherwise).
    struct RushTournamentTable
    {
        wxString name;
        int seats = 0;
    };

    static Array<wxString> rushTables();
    static Array<wxString> rushTablesFr();
    static Array<wxString> rushTournament();
    static std::vector<RushTournamentTable> rushTournamentTables();
    // The install entries: a folder text and a second text each.
    static std::vector<std::pair<wxString, wxString>> getSiteInfo();

    // Forgets every list read (tests).
    static void clearCaches();
};
