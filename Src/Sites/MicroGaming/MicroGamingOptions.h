#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"

// The settings of the MicroGaming site, group "Site.MicroGaming" of the main settings file:
// the client store files, the preferred seat and seat centre points by table size, the
// seat rotation and the raise reading. No state: every call goes through the settings
// store. Any thread.
class MicroGamingOptions
{
public:
    static const char* const GROUP;

    // The client store files; "-" (also "-;") is a choice of none.
    static Array<wxString> handHistoryDatabases();
    // Stored with ";" behind every path; an empty list as "-".
    static void handHistoryDatabases(const Array<wxString>& paths);
    static void handHistoryDirectories(const Array<wxString>& folders);
    // Nothing is detected: both are empty.
    static Array<wxString> detectHandHistoryDatabases();
    static Array<wxString> detectHandHistoryDirectories();
    // 0 while seat rotation is off; the stored seat, else the built-in one of the size.
    static int preferredSeat(int tableSize);
    static void preferredSeat(int tableSize, int seat);
    // The stored points of that size when they are as many as the seats, else the built-in
    // points of the size (none for 4, 7 and sizes outside 2 to 10).
    static Array<wxPoint> centerPoints(int tableSize);
    static bool seatRotation();
    // How raise amounts are read: 1 "raised by", 2 "raised to", any other value lets the
    // parser choose.
    static int raiseMethod();
};
