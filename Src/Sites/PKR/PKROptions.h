#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"

// The PKR client's settings, group "Site.PKR" of the main settings file: the hand-history
// folders, the preferred seat and the seat centre points of the HUD; and where the client
// is installed. Every accessor reads or writes the settings at the moment of the call.
class PKROptions
{
public:
    static constexpr const char* GROUP = "Site.PKR";
    static constexpr int TABLE_WIDTH = 1024;
    static constexpr int TABLE_HEIGHT = 768;

    // Whether the client is installed: its application under the site's applications folder.
    static bool isSavingHands();
    // The client application, or empty when it is not installed.
    static wxString getExecutable();
    // The folders to watch, joined by ";": the stored ones, else the default one; empty
    // for "-" (the user wants none).
    static wxString handHistoryDirectory();
    // The client's default folder: the documents folder with "Documents" made
    // "pkr/handhistory".
    static wxString prvHandHistoryDirectory();
    // Stores the seat for the table size; 0 stores none.
    static void preferredSeat(int size, int seat);
    // The stored seat for the table size; 0 for none.
    static int preferredSeat(int size);
    // The seat centres at a table of this size, from the settings or the built-in points.
    static Array<wxPoint> centerPoints(int size, const wxString& theme);
};
