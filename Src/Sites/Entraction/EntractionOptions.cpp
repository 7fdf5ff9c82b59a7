/*
 * Forwards each setting to a folder list or a seat-point store, built anew on every call from the
 * settings group and a built-in fallback, so that nothing is cached here.
 */
#include "Sites/Entraction/EntractionOptions.h"

#include "Sites/Common/SiteFolderList.h"
#include "Sites/Common/SiteSeatPoints.h"

const char* const EntractionOptions::GROUP = "Site.Entraction";

namespace
{
SiteFolderList folders()
{
    return SiteFolderList(EntractionOptions::GROUP, "HandHistoryDirectories",
                          &EntractionOptions::detectHandHistoryDirectories, SiteFolderList::Rules{});
}

SiteSeatPoints seatPoints()
{
    // With this fallback a stored text of nine points for a ten-seat table gives way to the
    // built-in ten.
    return SiteSeatPoints(EntractionOptions::GROUP, &EntractionOptions::builtInCenterPoints,
                          SiteSeatPoints::Fallback::builtInOnWrongCount);
}
}

Array<wxString> EntractionOptions::handHistoryDirectories()
{
    return folders().read();
}

void EntractionOptions::handHistoryDirectories(const Array<wxString>& list)
{
    folders().store(list);
}

Array<wxString> EntractionOptions::detectHandHistoryDirectories()
{
    return Array<wxString>();
}

Array<wxPoint> EntractionOptions::centerPoints(int seats)
{
    return seatPoints().centerPoints(seats);
}

int EntractionOptions::preferredSeat(int seats)
{
    return seatPoints().preferredSeat(seats);
}

void EntractionOptions::preferredSeat(int seats, int seat)
{
    seatPoints().preferredSeat(seats, seat);
}

wxString EntractionOptions::builtInCenterPoints(int seats)
{
    // The points run clockwise from the top right. Smaller tables leave out points of the ten-seat
    // text: eight seats lack 623,383 and 350,383. Each text must hold exactly as many points as
    // its size.
    switch (seats)
    {
    case 2:
        return "747,299|41,102";
    case 6:
        return "551,22|747,299|485,383|212,383|41,102|251,22";
    case 8:
        return "551,22|749,102|747,299|485,383|212,383|40,299|41,102|251,22";
    case 9:
        return "551,22|749,102|747,299|623,383|485,383|212,383|40,299|41,102|251,22";
    case 10:
        return "551,22|749,102|747,299|623,383|485,383|350,383|212,383|40,299|41,102|251,22";
    default:
        return wxString();
    }
}
