#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"

// The Revolution network settings, group "Site.CakeNetwork" of the main settings file: the
// hand-history folders the user names, the seat centre points per table size and the
// preferred seat per table size. The module detects no client. No state; any thread.
class CakeOptions
{
public:
    static const char* const GROUP;
    // The table window size for which the centre points are given.
    static constexpr int TABLE_WIDTH = 800;
    static constexpr int TABLE_HEIGHT = 600;

    static Array<wxString> handHistoryDirectories();
    // Each folder followed by ";"; an empty list is stored as "-".
    static void handHistoryDirectories(const Array<wxString>& folders);
    // Always empty.
    static Array<wxString> detectHandHistoryDirectories();
    static bool isInstalled();
    static bool isSavingHands();
    // The stored points of the size (as many as the text has pieces), or the built-in ones
    // when nothing is stored.
    static Array<wxPoint> centerPoints(int seats);
    static int preferredSeat(int seats);
    static void preferredSeat(int seats, int seat);
    // The built-in "x,y|..." text of a size (the ten-seat layout for sizes without one).
    static wxString builtInCenterPoints(int seats);
};
