/*
 * Serves HUD seat positions and the preferred seat by building a short-lived SiteSeatPoints over
 * the settings group at the time of the call, with the built-in texts handed in as a callback that
 * it can fall back on.
 */
#include "Sites/Betfair/BetfairOptions.h"

#include "Core/Settings/Options.h"
#include "Sites/Common/SiteSeatPoints.h"

const char* const BetfairOptions::GROUP = "Site.Betfair";

namespace
{
SiteSeatPoints seatPoints()
{
    return SiteSeatPoints(BetfairOptions::GROUP, &BetfairOptions::builtInCenterPoints,
                          SiteSeatPoints::Fallback::builtInOnWrongCount);
}
}

wxString BetfairOptions::builtInCenterPoints(int seats)
{
    switch (seats)
    {
    case 2:
        return "350,125|350,455";
    case 6:
        return "350,125|650,220|650,360|350,455|50,360|50,220";
    case 9:
        return "290,100|525,150|525,240|525,330|370,375|200,375|50,330|50,240|50,150";
    default:
        return wxString();
    }
}

Array<wxPoint> BetfairOptions::centerPoints(int seats)
{
    return seatPoints().centerPoints(seats);
}

int BetfairOptions::preferredSeat(int seats)
{
    return seatPoints().preferredSeat(seats);
}

bool BetfairOptions::autoCenterEnabled()
{
    // An absent or empty value ends here as false, so getBoolean parses just a value that has
    // text.
    if (Options::getString(GROUP, "AutoCenter", wxString()).empty())
        return false;
    return Options::getBoolean(GROUP, "AutoCenter", false);
}
