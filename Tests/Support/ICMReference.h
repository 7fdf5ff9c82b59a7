#pragma once

// Reference figures of tournament equity by the Independent Chip Model, computed the
// plain way, for comparison with the engine's own.
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "Core/Array.h"

namespace icm_reference
{
inline Array<double> toArray(const std::vector<double>& values)
{
    Array<double> result;
    for (const double value : values)
        result.add(value);
    return result;
}

// Prizes falling by place in equal steps, summing to 100.
inline std::vector<double> falling(int paid)
{
    std::vector<double> prizes;
    const double weights = paid * (paid + 1) / 2.0;
    for (int i = 0; i < paid; ++i)
        prizes.push_back(100.0 * (paid - i) / weights);
    return prizes;
}

// Every ordering of the seats that can finish ahead of the one valued, one at a time: the
// seat takes the place with its share of the chips left, and each other seat with chips
// goes next with its own share. Exponential in the paid places: small tables only.
inline double byOrderings(int seat, int place, double total, const std::vector<double>& prizes,
                          std::vector<double>& stacks)
{
    const double own = stacks[static_cast<size_t>(seat)];
    const int stackCount = static_cast<int>(stacks.size());
    const int prizeCount = static_cast<int>(prizes.size());
    if (std::fabs(own) < 0.001)
        return prizeCount >= stackCount ? prizes[static_cast<size_t>(stackCount - 1)] : 0.0;
    double result = own * prizes[static_cast<size_t>(place)] / total;
    if (place + 1 < prizeCount)
    {
        for (int i = 0; i < stackCount; ++i)
        {
            const double other = stacks[static_cast<size_t>(i)];
            if (i == seat || other <= 0.0)
                continue;
            stacks[static_cast<size_t>(i)] = 0.0;
            result += byOrderings(seat, place + 1, total - other, prizes, stacks) * other / total;
            stacks[static_cast<size_t>(i)] = other;
        }
    }
    return result;
}

// The same recursion remembering each set of seats already gone (the place and the chips
// left follow from the set): one seat of a table of up to 20.
class BySets
{
public:
    BySets(int seat, int place, double total, const std::vector<double>& prizes, const std::vector<double>& stacks)
        : m_seat(seat)
        , m_place(place)
        , m_total(total)
        , m_prizes(prizes)
        , m_stacks(stacks)
        , m_memo(size_t{1} << stacks.size(), std::numeric_limits<double>::quiet_NaN())
    {
    }

    double value()
    {
        const double own = m_stacks[static_cast<size_t>(m_seat)];
        if (std::fabs(own) < 0.001)
            return m_prizes.size() >= m_stacks.size() ? m_prizes[m_stacks.size() - 1] : 0.0;
        return of(0, 0, m_total);
    }

private:
    double of(uint32_t gone, int count, double total)
    {
        double& memo = m_memo[gone];
        if (!std::isnan(memo))
            return memo;
        const int place = m_place + count;
        double result = m_stacks[static_cast<size_t>(m_seat)] * m_prizes[static_cast<size_t>(place)] / total;
        if (place + 1 < static_cast<int>(m_prizes.size()))
        {
            for (size_t i = 0; i < m_stacks.size(); ++i)
            {
                const double other = m_stacks[i];
                if (static_cast<int>(i) == m_seat || other <= 0.0 || (gone & (uint32_t{1} << i)) != 0)
                    continue;
                result += of(gone | (uint32_t{1} << i), count + 1, total - other) * other / total;
            }
        }
        memo = result;
        return result;
    }

    int m_seat;
    int m_place;
    double m_total;
    std::vector<double> m_prizes;
    std::vector<double> m_stacks;
    std::vector<double> m_memo;
};

// The seat's value by whichever plain way is affordable.
inline double seatValue(int seat, int place, double total, const std::vector<double>& prizes,
                        const std::vector<double>& stacks)
{
    int others = 0;
    for (size_t i = 0; i < stacks.size(); ++i)
        others += static_cast<int>(i) != seat && stacks[i] > 0.0 ? 1 : 0;
    const int depth = static_cast<int>(prizes.size()) - 1 - place;
    // Up to some hundred thousand orderings; beyond, the sets.
    if (others <= 8 || depth <= 4)
    {
        std::vector<double> copy = stacks;
        return byOrderings(seat, place, total, prizes, copy);
    }
    return BySets(seat, place, total, prizes, stacks).value();
}
} // namespace icm_reference
