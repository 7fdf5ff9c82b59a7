#pragma once

#include <cstddef>
#include <cstdint>

// The little-endian words and the checksum of the program's generated table files (the
// evaluator's heads-up tables, the pre-flop tables of hand descriptions).
namespace TableFileChecks
{
inline uint32_t readU32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// FNV-1a over the payload, stored in the header so that a damaged file is refused.
inline uint32_t fnv1a(const unsigned char* data, size_t size)
{
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; ++i)
    {
        h ^= data[i];
        h *= 16777619u;
    }
    return h;
}
} // namespace TableFileChecks
