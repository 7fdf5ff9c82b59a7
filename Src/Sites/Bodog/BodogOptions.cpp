/*
 * Gives the HUD its seat points through a temporary SiteSeatPoints, which weighs the stored
 * setting against the built-in text for that table size.
 */
#include "Sites/Bodog/BodogOptions.h"

#include "Sites/Bodog/BodogInterface.h"
#include "Sites/Common/SiteSeatPoints.h"

wxString BodogOptions::builtInCenterPoints(int seats)
{
    // A text must hold as many pairs as its case number, since stored values are judged by count.
    switch (seats)
    {
    case 2: return "40,256|750,256";
    case 6: return "305,83|742,144|741,362|306,426|48,363|47,142";
    case 9: return "552,83|749,125|749,266|678,411|325,426|110,408|40,267|41,125|236,84";
    case 10: return "353,72|599,78|748,108|747,265|748,382|395,362|42,379|43,264|41,108|190,77";
    default: return wxString();
    }
}

Array<wxPoint> BodogOptions::centerPoints(int seats)
{
    return SiteSeatPoints(BodogInterface::GROUP, &BodogOptions::builtInCenterPoints,
                          SiteSeatPoints::Fallback::builtInOnWrongCount)
        .centerPoints(seats);
}
