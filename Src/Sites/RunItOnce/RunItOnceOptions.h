#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"

// The RunItOnce settings, section "Site.RunItOnce": the watched folders
// ("HandHistoryDirectory": each folder followed by ";", "-" for a list the user emptied,
// empty when never set) and the seat centre points of the table windows
// ("CenterPoints.%d", stored without the window's fixed shift of 471, 81). RunItOnce has
// no folder detection and no preferred seat. Nothing is kept in memory; any thread.
class RunItOnceOptions
{
public:
    static const char* const GROUP;

    static Array<wxString> handHistoryDirectories();
    static void handHistoryDirectories(Array<wxString> folders);
    static void handHistoryDirectoriesReset();
    static Array<wxString> detectHandHistoryDirectories(bool flag);
    static Array<wxString> detectHandHistoryDirectories();
    static Array<wxPoint> centerPoints(int seats);
    static int preferredSeat(int seats);
};
