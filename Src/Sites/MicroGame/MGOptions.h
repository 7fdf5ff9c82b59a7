#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"

// The options of the MicroGame network (People's Poker), group "Site.MG" of the main
// settings file: the hand-history folders, detected in the installed client applications
// while none is configured (an emptied list detects again), the seat centre points and the
// preferred seat per table size. No state of its own; any thread.
class MGOptions
{
public:
    static constexpr const char* GROUP = "Site.MG";

    // The "History" folder of every People's Poker application ("mg….it.app") in the
    // applications folder and in the home folder's "Applications".
    static Array<wxString> detectHandHistoryDirectories();
    static Array<wxString> handHistoryDirectories();
    static void handHistoryDirectories(const Array<wxString>& folders);
    static void handHistoryDirectoriesReset();
    // The client's executable; none on this platform.
    static wxString getExecutable();
    static bool isInstalled();
    // The seat centres of a table size; the built-in ones when the stored list does not
    // have one point per seat (none for seven seats).
    static Array<wxPoint> centerPoints(int seats);
    // The stored preferred seat of a size, -1 when none is stored.
    static int preferredSeat(int seats);
    static void preferredSeat(int seats, int seat);
    // "PrefSeatDetect" (default on): take the preferred seats from the client's seat file.
    static bool preferredSeatDetect();
    // Stores the switch, then reads the seat file (which does nothing while it is off).
    static void preferredSeatDetect(bool detect);
    // While the switch is on, stores every "Table <size>: Seat <seat>" line of the newest
    // "seats.txt" below the client's "Settings" folder (beside the first hand-history
    // folder) as that size's preferred seat. Without a seat file nothing changes.
    static void preferredSeatDetectRead();
};
