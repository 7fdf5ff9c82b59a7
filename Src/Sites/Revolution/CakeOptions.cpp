/*
 * Gives the Revolution settings their keys and defaults and leaves reading and storing to two
 * shared helpers, one for folders and one for seats. The helpers are built anew for each call from
 * the group name and a fallback function, so nothing is kept here between calls.
 */
#include "Sites/Revolution/CakeOptions.h"

#include "Sites/Common/SiteFolderList.h"
#include "Sites/Common/SiteSeatPoints.h"

const char* const CakeOptions::GROUP = "Site.CakeNetwork";

namespace
{
SiteFolderList folders()
{
    return SiteFolderList(CakeOptions::GROUP, "HandHistoryDirectories", &CakeOptions::detectHandHistoryDirectories,
                          SiteFolderList::Rules{});
}

SiteSeatPoints seatPoints()
{
    return SiteSeatPoints(CakeOptions::GROUP, &CakeOptions::builtInCenterPoints,
                          SiteSeatPoints::Fallback::storedWhateverLength);
}
}

Array<wxString> CakeOptions::handHistoryDirectories()
{
    return folders().read();
}

void CakeOptions::handHistoryDirectories(const Array<wxString>& list)
{
    folders().store(list);
}

Array<wxString> CakeOptions::detectHandHistoryDirectories()
{
    return Array<wxString>();
}

bool CakeOptions::isInstalled()
{
    return false;
}

// CakeInterface::autoStartSuggestion returns this value, so automatic import is not suggested for
// this network.
bool CakeOptions::isSavingHands()
{
    return false;
}

Array<wxPoint> CakeOptions::centerPoints(int seats)
{
    return seatPoints().centerPoints(seats);
}

int CakeOptions::preferredSeat(int seats)
{
    return seatPoints().preferredSeat(seats);
}

void CakeOptions::preferredSeat(int seats, int seat)
{
    seatPoints().preferredSeat(seats, seat);
}

// Each text has ten pieces, and the place of a piece is its seat position; "0,0" fills positions
// the size does not use. For two seats only pieces 3 and 8 are real, 705,270 and 66,270. Dropping
// a filler would shift the seats behind it.
wxString CakeOptions::builtInCenterPoints(int seats)
{
    switch (seats)
    {
    case 2:
        return "0,0|0,0|705,270|0,0|0,0|0,0|0,0|66,270|0,0|0,0";
    case 6:
        return "626,126|711,338|520,450|0,0|0,0|0,0|0,0|270,450|64,345|172,126";
    case 8:
        return "570,120|710,232|680,422|490,458|0,0|0,0|308,458|124,422|84,232|226,120";
    case 9:
        return "548,130|700,200|710,366|565,458|396,458|0,0|224,458|90,370|94,200|250,130";
    default:
        return "528,110|684,153|715,305|628,437|474,439|316,439|148,437|72,305|113,153|256,110";
    }
}
