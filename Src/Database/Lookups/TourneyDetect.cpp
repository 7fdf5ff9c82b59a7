#include "Database/Lookups/TourneyDetect.h"

#include "Core/Log.h"

void TourneyDetect::registerBountyFromTourneySummary(int siteId, const wxString& tournamentNumber,
                                                     const wxString& player, double amountWon, double bounties)
{
    logMessage("TourneyDetect", wxString::Format("Summary result: site %d, tournament %s, %s won %.2f, bounties %.2f",
                                                 siteId, tournamentNumber, player, amountWon, bounties));
}
