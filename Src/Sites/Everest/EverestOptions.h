#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"

// The Everest settings, group "Site.Everest" of the main settings file (watched folders,
// seat centre points per table size), and the two lookups of the site's content file
// "Everest.cfg" in the installed data folder's "Config" folder: tournament buy-ins by table
// name and the seat counts of short-handed tables. The lookups keep every answer for the
// run in process-wide caches under one lock; any thread.
class EverestOptions
{
public:
    static const char* const GROUP;
    // The client's table size for which the centre points are given.
    static constexpr int TABLE_WIDTH = 800;
    static constexpr int TABLE_HEIGHT = 600;

    static Array<wxString> handHistoryDirectories();
    static void handHistoryDirectories(const Array<wxString>& folders);
    // No detection for this site: always empty.
    static Array<wxString> detectHandHistoryDirectories();
    static Array<wxPoint> centerPoints(int seats);
    static wxString builtInCenterPoints(int seats);

    // The table name up to its first "-" (the whole name without one): the key of both
    // sections of "Everest.cfg".
    static wxString tableKey(const wxString& tableName);
    // "Everest-TourneyTables": buy-in, fee and the whole number of the table's name; zeros
    // when the key is missing or its value is not three numbers.
    static void tourneyTables(const wxString& tableName, double& buyIn, double& fee, int& number);
    // "Everest-ShortHandedTables": the seat count of the table's name; 0 when missing.
    static int tablePlayers(const wxString& tableName);
    // The path of the content file.
    static wxString contentFile();
    // Forgets the cached answers (tests that change the content file).
    static void clearCaches();
};
