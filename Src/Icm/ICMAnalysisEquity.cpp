/*
 * Answers two questions about an outcome: how often a player wins a showdown among a set of
 * players, and what the resulting stack is worth in prize money. Sets are bit masks by player
 * index. The cached call builds a key from the contenders' cards and ranges, appends it to m_cache
 * without results, then calls the uncached one, which fills that waiting entry, so nothing may
 * touch the cache in between. The prize value is worked out from stacks and prizes alone.
 */
#include <vector>

#include "Database/Expressions/QE_FunctionEquityICM.h"
#include "Icm/ICMAnalysis.h"

namespace
{
std::vector<wxString> items(const Array<wxString>& list)
{
    std::vector<wxString> out;
    out.reserve(static_cast<size_t>(list.getCount()));
    for (int i = 0; i < list.getCount(); ++i)
        out.push_back(list[i]);
    return out;
}

Array<wxString> privateCopy(const Array<wxString>& list)
{
    Array<wxString> out;
    for (int i = 0; i < list.getCount(); ++i)
        out.add(list[i]);
    return out;
}

Array<double> privateCopy(const Array<double>& list)
{
    Array<double> out;
    for (int i = 0; i < list.getCount(); ++i)
        out.add(list[i]);
    return out;
}

// Indexes outside 0 to 31 count as not in the set, which also keeps the shift within the width of
// an int.
bool inSet(int set, int i)
{
    return i >= 0 && i < 32 && (set >> i & 1) != 0;
}
} // namespace

int ICMAnalysis::getHeroIdx() const
{
    for (int i = 0; i < m_spot.hand.players.getCount() && i < playerCount(); ++i)
        if (m_spot.hand.players[i].is_hero)
            return i;
    return -1;
}

int ICMAnalysis::getPlayerIdxByName(const wxString& name) const
{
    for (int i = 0; i < playerCount(); ++i)
        if (m_spot.players[i].name == name)
            return i;
    return -1;
}

// With an override, only the first combination of the description is used, split into two cards of
// two characters. A description that gives no combination returns an empty list, not the real
// cards.
Array<wxString> ICMAnalysis::getHeroCardsArray(bool useOverride) const
{
    Array<wxString> cards;
    if (useOverride && !heroOverride.empty())
    {
        const Array<wxString> combos = ICMEval::getCardCombosFromDesc(heroOverride);
        if (!combos.isEmpty())
        {
            cards.add(combos[0].Mid(0, 2));
            cards.add(combos[0].Mid(2, 2));
        }
        return cards;
    }
    const int hero = getHeroIdx();
    if (hero >= 0)
        cards = privateCopy(m_spot.players[hero].holeCards);
    return cards;
}

double ICMAnalysis::icmCalculateEquitiesCached(int p, int set)
{
    const int hero = getHeroIdx();
    CacheEntry entry;
    // Becomes p's place among the counted players: with players 0, 2 and 3 in the set and p = 3,
    // player 1 is passed over and position drops from 3 to 2.
    int position = p;
    for (int i = 0; i < playerCount() && i < m_players.getCount(); ++i)
    {
        if (!inSet(set, i) || m_players[i].excluded)
        {
            if (i < p)
                --position;
            continue;
        }
        entry.key.emplace_back(i == hero ? items(getHeroCardsArray(true)) : std::vector<wxString>(),
                               items(m_players[i].hands));
    }
    // A lone contender wins for certain, and leaving here keeps the cache untouched.
    if (entry.key.size() < 2)
        return 1.0;
    // The size test rejects results shorter than their key, which arise when a player without
    // cards or range was dropped from the showdown; position would then point at the wrong player.
    for (const CacheEntry& cached : m_cache)
        if (cached.hasResults && cached.key == entry.key && cached.results.size() == entry.key.size())
        {
            ++equityCacheHits;
            return position >= 0 && position < static_cast<int>(cached.results.size()) ? cached.results[position] : 0;
        }
    // This entry must be the last one and still without results when icmCalculateEquities runs,
    // because the results are stored there. The oldest entry goes once there are 201.
    m_cache.push_back(std::move(entry));
    if (static_cast<int>(m_cache.size()) > kEquityCacheSize)
        m_cache.pop_front();
    return icmCalculateEquities(p, set);
}

double ICMAnalysis::icmCalculateEquities(int p, int set)
{
    ++equityCalculations;
    const int hero = getHeroIdx();
    auto keep = [this](std::vector<double> results) {
        // The result list belongs to the key appended last (the cached path appends it
        // just before); an uncached call with nothing waiting keeps nothing.
        if (!m_cache.empty() && !m_cache.back().hasResults)
        {
            m_cache.back().results = std::move(results);
            m_cache.back().hasResults = true;
        }
    };
    Array<ICMEval::player_info> list;
    int position = p;
    for (int d = 0; d < playerCount() && d < m_players.getCount(); ++d)
    {
        if (!inSet(set, d))
        {
            if (d < p)
                --position;
            continue;
        }
        ICMEval::player_info info;
        info.opponent = d != hero;
        if (d == hero)
            info.cards = getHeroCardsArray(true);
        info.seat = m_players[d];
        info.seat.hands = d == hero ? Array<wxString>() : privateCopy(m_players[d].hands);
        info.seat.descs = d == hero ? Array<wxString>() : privateCopy(m_players[d].descs);
        info.seat.weights = Array<int>();
        // Counts what the player can show down: the hands of the range, plus one for known cards.
        // With nothing to show, p gets 0 at once and another player is left out of the list.
        const int j = info.seat.hands.getCount() + (info.cards.isEmpty() ? 0 : 1);
        if (j == 0 && d == p)
        {
            keep({0.0});
            return 0;
        }
        if (d < p && (info.seat.excluded || j == 0))
            --position;
        if (!info.seat.excluded && j > 0)
            list.add(info);
    }
    if (list.getCount() == 1)
    {
        keep({1.0});
        return 1.0;
    }
    Array<double> equities;
    ICMEval::calculateEquities(equities, list, 0, Array<wxString>(), Array<wxString>(), 500000, true, nullptr);
    std::vector<double> results;
    for (int i = 0; i < equities.getCount(); ++i)
        results.push_back(equities[i]);
    keep(results);
    return position >= 0 && position < equities.getCount() ? equities[position] : 0;
}

double ICMAnalysis::icmICM_EQ(QE_FunctionEquityICM& icm, int h, double totalChips, const Array<double>& prizes,
                              const Array<double>& stacksAfter, const Array<double>& stacksBefore, double bounty)
{
    const double pool = m_prizes.prizePool;
    if (h < 0 || h >= stacksAfter.getCount() || pool <= 0)
        return 0;
    const double before = h < stacksBefore.getCount() ? stacksBefore[h] : 0;
    if (stacksAfter[h] < 0.001 && before > 0)
    {
        // Knocked out: behind everybody left, and behind the bigger stacks that went out
        // in the same outcome.
        int place = 0;
        for (int i = 0; i < stacksAfter.getCount(); ++i)
        {
            const double b = i < stacksBefore.getCount() ? stacksBefore[i] : 0;
            if (stacksAfter[i] > 0)
                ++place;
            else if (i != h && stacksAfter[i] < 0.001 && b > before && b > 0)
                ++place;
        }
        // place counts from 0: with one player left and one bigger stack out in the same outcome
        // it is 2, so prizes of 50, 30 and 20 from a pool of 100 give 20 percent. Places beyond
        // the prize list pay nothing.
        const double prize = place < prizes.getCount() ? prizes[place] : 0;
        return prize * 100.0 / pool;
    }
    Array<double> stacks = privateCopy(stacksAfter);
    const double equity = icm.calculateEQ(h, 0, totalChips, privateCopy(m_prizes.prizes), stacks,
                                          m_prizes.tableTypeDesc, bounty);
    return equity * 100.0 / pool;
}
