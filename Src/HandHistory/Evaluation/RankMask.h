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
} // namespace RankMask
