#pragma once

#include <cstdint>

// Small helpers for rank masks (bit r for rank value r) shared by the hand routines.
namespace RankMask
{
// Number of bits set, without relying on a population-count instruction being enabled.
inline int bitCount(uint32_t mask)
{
    mask = mask - ((mask >> 1) & 0x55555555u);
    mask = (mask & 0x33333333u) + ((mask >> 2) & 0x33333333u);
    return static_cast<int>((((mask + (mask >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
}

// The highest bit set; the mask must not be empty.
inline int highest(uint32_t mask)
{
    return 31 - __builtin_clz(mask);
}
// The eight-or-better low bit of a rank index (0 deuce ... 12 ace): bit 0 ace, bit 1
// deuce ... bit 7 eight; 0x100 for a rank above the eight, which makes no low.
inline uint32_t lowBit(int rank)
{
    if (rank == 12)
        return 1;
    return rank <= 6 ? 1u << (rank + 1) : 0x100u;
}
} // namespace RankMask
