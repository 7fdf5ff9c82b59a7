#include "Database/Expressions/ICMEquity.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "Database/Lookups/TourneyDetect.h"

namespace
{
// Above this many seats with chips the table of chip subsets (two doubles per subset) grows
// past 16 MB; such tables are left to the recursion, which stays cheap while few places pay.
constexpr int kMaxSharedSeats = 20;

// How many nodes the recursion visits for one seat: the orderings of up to `depth` of the
// `others` seats that can finish ahead of it.
double orderings(int others, int depth)
{
    double count = 1.0;
    double level = 1.0;
    for (int k = 0; k < depth && k < others; ++k)
    {
        level *= others - k;
        count += level;
    }
    return count;
}
} // namespace

double ICMEquity::recurse(int seat, int place, double total, const double* prizes, int prizeCount, double* stacks,
                          int stackCount) const
{
    if (m_cancelled.load(std::memory_order_relaxed))
        return 0.0;
    const double own = stacks[seat];
    // Without chips the seat is taken to finish last among everyone listed.
    if (std::fabs(own) < 0.001)
        return prizeCount >= stackCount ? prizes[stackCount - 1] : 0.0;
    double result = own * prizes[place] / total;
    if (place + 1 < prizeCount)
    {
        const double inverse = 1.0 / total;
        for (int i = 0; i < stackCount; ++i)
        {
            const double other = stacks[i];
            if (i == seat || other <= 0.0)
                continue;
            stacks[i] = 0.0;
            const double rest = recurse(seat, place + 1, total - other, prizes, prizeCount, stacks, stackCount);
            stacks[i] = other;
            result += rest * other * inverse;
        }
    }
    return result;
}

bool ICMEquity::sharedTable(int place, double total, const Array<double>& prizes, const Array<double>& stacks) const
{
    seat_table& table = m_table;
    const int stackCount = stacks.getCount();
    const int prizeCount = prizes.getCount();
    if (table.valid && table.place == place && table.total == total &&
        std::equal(prizes.begin(), prizes.end(), table.prizes.begin(), table.prizes.end()) &&
        std::equal(stacks.begin(), stacks.end(), table.stacks.begin(), table.stacks.end()))
        return true;

    // The seats with chips: the only ones that can take a place ahead of another seat.
    std::vector<int> live;
    for (int i = 0; i < stackCount; ++i)
        if (stacks[i] > 0.0)
            live.push_back(i);
    const int n = static_cast<int>(live.size());
    // At most this many seats finish ahead of the one valued.
    const int depth = prizeCount - 1 - place;
    if (n > kMaxSharedSeats)
        return false;
    const double subsets = std::ldexp(1.0, n);
    if (subsets * n * 2 > orderings(n - 1, depth) * stackCount * n)
        return false;

    // prob[S]: the chance that the seats of S take the places from `place` on, in any order;
    // rest[S]: the chips still in play once they are gone. A seat finishing next out of S
    // does so with its share of rest[S], so every subset is reached from its subsets once
    // for all seats, rather than once per ordering and per seat.
    const uint32_t all = (uint32_t{1} << n) - 1;
    std::vector<double> prob(size_t{1} << n, 0.0);
    std::vector<double> rest(size_t{1} << n, 0.0);
    std::vector<double> own(static_cast<size_t>(n), 0.0);
    std::vector<double> share(static_cast<size_t>(n), 0.0);
    for (int k = 0; k < n; ++k)
        own[static_cast<size_t>(k)] = stacks[live[static_cast<size_t>(k)]];
    // Seats outside `live` but with |stack| >= 0.001 (negative stacks) have every subset
    // of the live seats ahead of them.
    double outside = 0.0;
    prob[0] = 1.0;
    rest[0] = total;
    for (uint32_t mask = 0; mask <= all; ++mask)
    {
        if ((mask & 0xfffu) == 0 && isCancelled())
            return false;
        const int gone = std::popcount(mask);
        if (gone > depth)
            continue;
        if (mask != 0)
            rest[mask] = rest[mask & (mask - 1)] - own[static_cast<size_t>(std::countr_zero(mask))];
        const double chance = prob[mask];
        const double remaining = rest[mask];
        // Every seat not in S takes the next place with its share of the remaining chips.
        const double next = chance * prizes[place + gone] / remaining;
        outside += next;
        for (uint32_t open = ~mask & all; open != 0; open &= open - 1)
            share[static_cast<size_t>(std::countr_zero(open))] += next;
        if (gone < depth)
        {
            const double inverse = chance / remaining;
            for (uint32_t open = ~mask & all; open != 0; open &= open - 1)
            {
                const int k = std::countr_zero(open);
                prob[mask | (uint32_t{1} << k)] += own[static_cast<size_t>(k)] * inverse;
            }
        }
    }

    table.values.assign(static_cast<size_t>(stackCount), 0.0);
    for (int i = 0; i < stackCount; ++i)
    {
        const double stack = stacks[i];
        if (std::fabs(stack) < 0.001)
            table.values[static_cast<size_t>(i)] = prizeCount >= stackCount ? prizes[stackCount - 1] : 0.0;
        else if (stack <= 0.0)
            table.values[static_cast<size_t>(i)] = stack * outside;
    }
    for (int k = 0; k < n; ++k)
    {
        const int i = live[static_cast<size_t>(k)];
        if (std::fabs(stacks[i]) >= 0.001)
            table.values[static_cast<size_t>(i)] = own[static_cast<size_t>(k)] * share[static_cast<size_t>(k)];
    }
    table.place = place;
    table.total = total;
    table.prizes.assign(prizes.begin(), prizes.end());
    table.stacks.assign(stacks.begin(), stacks.end());
    table.valid = true;
    return true;
}

double ICMEquity::calculate(int seat, int place, double total, const Array<double>& prizes,
                            Array<double>& stacks) const
{
    if (seat < 0 || seat >= stacks.getCount() || place < 0 || place >= prizes.getCount())
        return 0.0;
    if (isCancelled())
        return 0.0;
    if (sharedTable(place, total, prizes, stacks))
        return m_table.values[static_cast<size_t>(seat)];
    const double result =
        recurse(seat, place, total, prizes.begin(), prizes.getCount(), stacks.begin(), stacks.getCount());
    // A cancel that lands mid-way leaves a partial sum: no caller may mistake it for a value.
    return isCancelled() ? 0.0 : result;
}

double ICMEquity::calculateEQ(int seat, int place, double total, const Array<double>& prizes,
                              Array<double>& stacks, const wxString& description, double bounty) const
{
    static const wxString bountyWord(TourneyDetect::TFLAG_STR_BOUNTY);
    double result = calculate(seat, place, total, prizes, stacks);
    if (seat < 0 || seat >= stacks.getCount() || !description.Contains(bountyWord))
        return result;
    const double own = stacks[seat];
    if (own <= 0.001)
        return result;
    int withChips = 0;
    double chips = 0.0;
    for (const double stack : stacks)
    {
        if (stack > 0.0)
        {
            ++withChips;
            chips += stack;
        }
    }
    return result + own * bounty * withChips / chips;
}

std::vector<ICMEquity::side_pot_info> ICMEquity::prepSidePots(const Array<mini_player_info>& players)
{
    std::vector<side_pot_info> pots;
    const int count = players.getCount();
    // Positions among the all-in players, in the hand's order; the sort below must keep
    // that order for equal bets, which stable_sort does.
    std::vector<int> allIn;
    std::vector<int32_t> position(static_cast<size_t>(count), -1);
    for (int i = 0; i < count; ++i)
    {
        if (isAllIn(players[i]))
        {
            position[static_cast<size_t>(i)] = static_cast<int32_t>(allIn.size());
            allIn.push_back(i);
        }
    }
    if (allIn.size() < 2)
        return pots;

    std::vector<double> remaining(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        remaining[static_cast<size_t>(i)] = players[i].amt_bet_ttl;
    std::stable_sort(allIn.begin(), allIn.end(),
                     [&](int a, int b) { return players[a].amt_bet_ttl < players[b].amt_bet_ttl; });

    const size_t n = allIn.size();
    for (size_t k = 0; k + 1 < n; ++k)
    {
        side_pot_info pot;
        pot.contender_index.assign(static_cast<size_t>(count), -1);
        pot.level = remaining[static_cast<size_t>(allIn[k])];
        for (double& bet : remaining)
        {
            const double take = std::min(pot.level, bet);
            pot.amount += take;
            bet -= take;
        }
        for (size_t j = k; j < n; ++j)
        {
            const int player = allIn[j];
            if (player < 32)
                pot.contenders |= 1u << player;
            pot.contender_index[static_cast<size_t>(player)] = position[static_cast<size_t>(player)];
        }
        if (k + 2 == n)
        {
            for (const double bet : remaining)
                pot.remainder += bet;
        }
        pots.push_back(std::move(pot));
    }
    return pots;
}

namespace
{
// The value of the hand index in an outcome list, or `fallback` when the engine gave
// fewer values than there are all-in hands.
int32_t valueAt(const std::vector<int32_t>& values, int32_t index, int32_t fallback)
{
    return index >= 0 && static_cast<size_t>(index) < values.size() ? values[static_cast<size_t>(index)] : fallback;
}

// The player's share of one pot on this outcome: half the pot by high and half by low
// when someone made a low, the whole pot by high otherwise; ties split.
double potShare(const ICMEquity::side_pot_info& pot, const ICMEquity::outcome& result, int player)
{
    const int32_t own = pot.contender_index[static_cast<size_t>(player)];
    const int32_t hi = valueAt(result.hi, own, 0);
    const int32_t lo = valueAt(result.lo, own, -1);
    int equalHi = 0;
    int equalLo = 0;
    bool beatenHi = false;
    bool beatenLo = false;
    bool anyLow = lo >= 0;
    for (const int32_t other : pot.contender_index)
    {
        if (other < 0 || other == own)
            continue;
        const int32_t otherHi = valueAt(result.hi, other, 0);
        const int32_t otherLo = valueAt(result.lo, other, -1);
        beatenHi = beatenHi || otherHi < hi;
        equalHi += otherHi == hi ? 1 : 0;
        if (otherLo >= 0)
        {
            anyLow = true;
            beatenLo = beatenLo || otherLo < lo;
            equalLo += otherLo == lo ? 1 : 0;
        }
    }
    const double high = beatenHi ? 0.0 : 1.0 / (1 + equalHi);
    if (!anyLow)
        return high;
    if (lo < 0)
        return high / 2;
    return high / 2 + (beatenLo ? 0.0 : 0.5 / (1 + equalLo));
}
} // namespace

Array<double> ICMEquity::distributePots(const Array<mini_player_info>& players, const std::vector<side_pot_info>& pots,
                                        const outcome& result)
{
    const int count = players.getCount();
    Array<double> stacks;
    for (int i = 0; i < count; ++i)
        stacks.add(players[i].amt_before - players[i].amt_bet_ttl);

    if (!pots.empty() && pots.back().remainder > 0.001)
    {
        // The unmatched chips go back to the deepest contender of the last pot.
        const side_pot_info& last = pots.back();
        int owner = -1;
        for (int i = 0; i < count; ++i)
        {
            if (last.contender_index[static_cast<size_t>(i)] >= 0 && stacks[i] > 0.0 &&
                (owner < 0 || stacks[i] > stacks[owner]))
                owner = i;
        }
        for (int i = 0; owner < 0 && i < count; ++i)
        {
            if (last.contender_index[static_cast<size_t>(i)] < 0 || players[i].amt_before <= 0.0)
                continue;
            owner = i;
            for (int j = i + 1; j < count; ++j)
            {
                if (last.contender_index[static_cast<size_t>(j)] >= 0 && players[j].amt_before > players[owner].amt_before)
                    owner = j;
            }
        }
        if (owner >= 0)
            stacks[owner] += last.remainder;
    }

    if (result.count <= 0)
        return stacks;
    for (const side_pot_info& pot : pots)
    {
        for (int i = 0; i < count; ++i)
        {
            if (pot.contender_index[static_cast<size_t>(i)] >= 0)
                stacks[i] += potShare(pot, result, i) * pot.amount;
        }
    }
    return stacks;
}
