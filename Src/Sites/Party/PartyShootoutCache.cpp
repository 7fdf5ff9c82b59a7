/*
 * Holds tournament prizes by player, tournament and hand in one static list that PartyHandHistory
 * objects share. Registering adds an entry, a lookup finds one hand's prize or sums a player's,
 * and a flush reports the current tournament's entries through onTnySumPlace as it drops them.
 * Methods take sm_cs first; it is recursive because registering calls the lookup while holding it.
 */
#include "Sites/Party/PartyHandHistory.h"

std::recursive_mutex PartyHandHistory::sm_cs;
Array<PartyHandHistory::ShootoutEntry> PartyHandHistory::sm_shootoutCache;

double PartyHandHistory::shootoutCacheRegister(const wxString& name, const wxString& prize, const wxString& tournament,
                                               const wxString& hand)
{
    std::lock_guard<std::recursive_mutex> lock(sm_cs);
    // New entries go to the end, so index 0 is the oldest one.
    if (sm_shootoutCache.getCount() >= SHOOTOUT_CACHE_SIZE)
        sm_shootoutCache.removeAt(0);
    const double known = shootoutCachePrize(name, tournament, hand, false);
    // The same hand read again returns the prize already held and adds no second entry.
    if (known < 0.001)
    {
        ShootoutEntry entry;
        entry.name = name;
        entry.prize = amountValue(prize);
        entry.tournamentNumber = tournament;
        entry.handNumber = hand;
        sm_shootoutCache.add(entry);
    }
    return known;
}

double PartyHandHistory::shootoutCachePrize(const wxString& name, const wxString& tournament, const wxString& hand,
                                            bool remove)
{
    std::lock_guard<std::recursive_mutex> lock(sm_cs);
    double result = 0;
    // Walking backwards keeps removeAt from shifting entries not yet visited.
    for (int i = sm_shootoutCache.getCount() - 1; i >= 0; --i)
    {
        const ShootoutEntry& entry = sm_shootoutCache[i];
        if (entry.tournamentNumber != tournament || entry.name != name)
            continue;
        if (!hand.empty())
        {
            if (entry.handNumber == hand)
                return entry.prize;
            continue;
        }
        // Without a hand number the prizes add up: 20 and 30 from two hands give 50.
        result += entry.prize;
        if (remove)
            sm_shootoutCache.removeAt(i);
    }
    return result;
}

void PartyHandHistory::shootoutCacheFlush()
{
    std::lock_guard<std::recursive_mutex> lock(sm_cs);
    // Only the current tournament's prizes are its places; another tournament's stay in
    // the cache for its own results.
    for (int i = sm_shootoutCache.getCount() - 1; i >= 0; --i)
    {
        // This must be a copy, because the entry is removed before its fields are used.
        const ShootoutEntry entry = sm_shootoutCache[i];
        if (entry.tournamentNumber != tournamentNumber)
            continue;
        sm_shootoutCache.removeAt(i);
        onTnySumPlace(entry.name, 0, entry.prize, false, 0, false);
    }
}

Array<PartyHandHistory::ShootoutEntry> PartyHandHistory::shootoutCacheEntries()
{
    std::lock_guard<std::recursive_mutex> lock(sm_cs);
    Array<ShootoutEntry> copy;
    for (const ShootoutEntry& entry : sm_shootoutCache)
        copy.add(entry);
    return copy;
}

void PartyHandHistory::shootoutCacheClear()
{
    std::lock_guard<std::recursive_mutex> lock(sm_cs);
    sm_shootoutCache = Array<ShootoutEntry>();
}
