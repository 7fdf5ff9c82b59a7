#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"

// The Betfair seat settings (group "Site.Betfair" of the main settings file): centre points
// and preferred seats per table size, and whether the HUD centres on seat 1. No state of
// its own; any thread.
class BetfairOptions
{
public:
    static const char* const GROUP;
    // The built-in points replace a stored value that is empty or of another count for 2,
    // 6 and 9 seats; other sizes use what is stored.
    static Array<wxPoint> centerPoints(int seats);
    // The built-in "x,y|..." text of 2, 6 and 9 seats; empty for other counts.
    static wxString builtInCenterPoints(int seats);
    // 0 when absent or not a number.
    static int preferredSeat(int seats);
    // "AutoCenter"; false when absent.
    static bool autoCenterEnabled();
};
