/*
 * Keeps one shared table of tournament bounties and winnings, by site and then tournament number,
 * filled and copied out under a single mutex.
 */
#include "Database/Lookups/TourneyDetect.h"

std::map<int, std::map<wxString, std::vector<TourneyDetect::td_bounty_entry_t>>>
    TourneyDetect::sm_bountiesFromSummaries;
std::mutex TourneyDetect::sm_bountiesFromSummaries_cs;

void TourneyDetect::registerBountyFromTourneySummary(int siteId, const wxString& tournamentNumber,
                                                     const wxString& player, double amountWon, double bounties)
{
    std::lock_guard<std::mutex> lock(sm_bountiesFromSummaries_cs);
    // Indexing creates the missing site and tournament levels, so a first result needs no setup.
    std::vector<td_bounty_entry_t>& list = sm_bountiesFromSummaries[siteId][tournamentNumber];
    for (const td_bounty_entry_t& entry : list)
    {
        if (entry.player_name == player)
            return;
    }
    // Follows the struct's field order, bounty before amount won, the reverse of the parameters;
    // both are doubles, so a swap would still compile.
    list.push_back({bounties, amountWon, player});
}

std::vector<TourneyDetect::td_bounty_entry_t> TourneyDetect::summaryBounties(int siteId,
                                                                            const wxString& tournamentNumber)
{
    std::lock_guard<std::mutex> lock(sm_bountiesFromSummaries_cs);
    // Uses find because indexing would add an empty entry for every unknown site asked about.
    const auto site = sm_bountiesFromSummaries.find(siteId);
    if (site == sm_bountiesFromSummaries.end())
        return {};
    const auto list = site->second.find(tournamentNumber);
    // The copy is complete before the lock is released, so later registrations don't alter the
    // caller's list.
    return list == site->second.end() ? std::vector<td_bounty_entry_t>() : list->second;
}
