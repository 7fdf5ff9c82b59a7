#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"

// The Boss Media settings, group "Site.Boss" of the main settings file: the watched
// folders ("HandHistoryDirectories": each folder followed by ";", "-" for a list the user
// emptied, empty to detect), the seat centre points ("CenterPoints.%d") and the preferred
// seats ("Preferred.%d") per table size. The client keeps its data in "Boss Media" of the
// user's local data folder (".local/share" of the client's home folder), with the hand
// histories of each skin in folders named "logs". No state; any thread.
class BossOptions
{
public:
    static const char* const GROUP;

    // The client's data folder ("Boss Media" below the home folder's ".local/share").
    static wxString clientFolder();
    // Every existing folder named "logs" below the client's data folder; empty without it.
    static Array<wxString> detectHandHistoryDirectories();
    static Array<wxString> handHistoryDirectories();
    static void handHistoryDirectories(Array<wxString> folders);
    static bool isInstalled();
    static int preferredSeat(int seats);
    static void preferredSeat(int seats, int seat);
};
