#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"

// The Bodog HUD seat centre points ("CenterPoints.%d" of group "Site.Bodog"), given for the
// client's 794 by 570 table window. No state of its own; any thread.
class BodogOptions
{
public:
    // The stored points for the seat count; for 2, 6, 9 and 10 seats the built-in points
    // replace a value that is empty or of another count, any other count keeps what is
    // stored (possibly nothing).
    static Array<wxPoint> centerPoints(int seats);
    // The built-in "x,y|..." text; empty for a count without built-in points.
    static wxString builtInCenterPoints(int seats);
};
