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
    // The seat centre points of a table size, seat 1 first: the stored ones when they
    // give one point per seat, else the client's own for the sizes it has (normal or mini
    // view); any other size takes what is stored, however many points.
    static Array<wxPoint> centerPoints(int seats, bool miniView);
    // Whether the skin's "options.cfg" sets IDOC_MINIVIEW=1 at its top level.
    static bool miniViewEnabled(const wxString& skinName);
    static int preferredSeat(int seats);
    static void preferredSeat(int seats, int seat);
};
