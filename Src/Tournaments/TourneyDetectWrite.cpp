// Stand-ins for the writing of a detection result (the table type, the finishes and
// prizes, the net-adjusted winnings and the blind levels of the hands), which come with
// the detection results. Until then a run reports its result as uncertain and writes
// nothing.
#include "Database/Lookups/TourneyDetect.h"

#include "Core/Log.h"

wxString TourneyDetect::updateDB(int /*best*/)
{
    return "Writing detection results is not available.";
}

wxString TourneyDetect::updateDBAmtNetAdjusted()
{
    return wxString();
}

void TourneyDetect::adjustHands()
{
}
