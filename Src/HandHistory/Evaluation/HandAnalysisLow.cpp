#include "HandHistory/Evaluation/Hand.h"

#include <algorithm>
#include <array>
#include "HandHistory/Evaluation/RankMask.h"

// Eight-or-better lows for the Omaha analysis. Low ranks: ace 1, deuce 2 .. eight 8,
// nine 9 .. king 13 (never low). Sets of low ranks are masks with bit l for low rank l.

namespace
{
constexpr int32_t kNoLow = 99999;

inline int lowRankOf(int rank)
{
    return (rank + 1) % 13 + 1;
}

// A set of low ranks as its decimal value, highest first.
int lowNumber(uint32_t set)
{
    int value = 0;
    for (int l = 13; l >= 1; --l)
        if (set & (1u << l))
            value = value * 10 + l;
    return value;
}

struct LowEntry
{
    int32_t value;
    uint32_t ranks;
};

// Every set of `size` different low ranks (1-8), by ascending value.
template <size_t N>
std::array<LowEntry, N> makeLowTable(int size)
{
    std::array<LowEntry, N> table{};
    size_t n = 0;
    for (uint32_t set = 0; set < 256; ++set)
        if (RankMask::bitCount(set) == size)
            table[n++] = {lowNumber(set << 1), set << 1};
    std::sort(table.begin(), table.end(), [](const LowEntry& a, const LowEntry& b) { return a.value < b.value; });
    return table;
}

// The 56 qualifying lows and the 70 four-card low draws.
const std::array<LowEntry, 56> kLows = makeLowTable<56>(5);
const std::array<LowEntry, 70> kDraws = makeLowTable<70>(4);

uint32_t setOf(const int32_t* ranks, int count)
{
    uint32_t set = 0;
    for (int i = 0; i < count; ++i)
        set |= 1u << ranks[i];
    return set;
}
} // namespace

int Hand::boardLowRanks(const cardList& board, int street, int32_t* ranks)
{
    uint32_t marked = 0;
    const int cards = std::min(street + 3, board.count);
    for (int i = 0; i < cards; ++i)
        marked |= 1u << lowRankOf(board[i].rank);
    int written = 0;
    for (int l = 1; l <= 8 && written < 3; ++l)
        if (marked & (1u << l))
            ranks[written++] = l;
    return written;
}

int Hand::boardLowRanks(const wxStringArray& board, int street, int32_t* ranks)
{
    return boardLowRanks(cardList(board), street, ranks);
}

void Hand::lowPositions(const int32_t* boardLow, int boardLowCount, uint8_t* drawPositions,
                        uint8_t* madePositions)
{
    const uint32_t board = setOf(boardLow, boardLowCount);
    for (int i = 0; i < 256; ++i)
        drawPositions[i] = madePositions[i] = 0;
    // Walk each table in value order, counting the entries that fit the board: a draw
    // fits when it holds two of the board's low ranks, a made low when it holds all.
    int position = 0;
    for (const LowEntry& entry : kDraws)
        if (RankMask::bitCount(entry.ranks & board) >= 2)
            drawPositions[entry.ranks >> 1] = static_cast<uint8_t>(++position);
    position = 0;
    for (const LowEntry& entry : kLows)
        if ((entry.ranks & board) == board)
            madePositions[entry.ranks >> 1] = static_cast<uint8_t>(++position);
}

void Hand::lowCounterfeit(const cardList& hole, const cardList& board, int street, lowAnalysis& low)
{
    if (!low.draw || !low.made || low.draw_nut_rank < low.nut_rank || hole.count < 4)
        return;
    uint32_t holeRanks = 0;
    for (int i = 0; i < 4; ++i)
        holeRanks |= 1u << (hole[i].rank + 1);
    if (RankMask::bitCount(holeRanks) < 3)
        return;

    // Low ranks from 0 here: ace 0 .. eight 7, nine 8 .. king 12.
    auto rankOf = [](const card& c) { return (c.rank + 1) % 13; };
    uint32_t boardSet = 0;
    for (int i = 0; i < std::min(street + 3, board.count); ++i)
        boardSet |= 1u << rankOf(board[i]);
    const int m1 = low.used_hole_ranks[0] - 1;
    const int m2 = low.used_hole_ranks[1] - 1;

    // The best low left to the player when the next card pairs a hole card of the low.
    static const int kPairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    int32_t best = kNoLow;
    uint32_t bestBoard = 0;
    for (const auto& pair : kPairs)
    {
        const int x = rankOf(hole[pair[0]]);
        const int y = rankOf(hole[pair[1]]);
        if (x > 7 || y > 7 || x == y)
            continue;
        for (int c = 0; c <= 7; ++c)
        {
            if ((c != m1 && c != m2) || (boardSet & (1u << c)))
                continue;
            const uint32_t next = boardSet | (1u << c);
            uint32_t d = 0;
            int taken = 0;
            for (int l = 0; l <= 7 && taken < 3; ++l)
                if ((next & (1u << l)) && l != x && l != y)
                {
                    d |= 1u << l;
                    ++taken;
                }
            if (taken < 3)
                continue;
            const int32_t candidate = static_cast<int32_t>(d | (1u << x) | (1u << y));
            if (candidate >= best)
                continue;
            const bool hasM1 = m1 >= 0 && (d & (1u << m1));
            const bool lacksM2 = m2 < 0 || !(d & (1u << m2));
            const int32_t withHole = candidate | static_cast<int32_t>((m1 >= 0 ? 1u << m1 : 0u) |
                                                                      (m2 >= 0 ? 1u << m2 : 0u));
            if (hasM1 || lacksM2 || withHole > best)
            {
                best = candidate;
                bestBoard = d;
            }
        }
    }
    if (best == kNoLow)
    {
        low.draw = false;
        low.draw_nut_rank = kNoLow;
        return;
    }
    // Back to a low value: rank r is the digit r + 1.
    int value = 0;
    for (int r = 7; r >= 0; --r)
        if (best & (1 << r))
            value = value * 10 + r + 1;
    if (value >= low.value)
    {
        low.draw = false;
        low.draw_nut_rank = kNoLow;
        return;
    }
    int position = 0;
    for (int i = 0; i <= 7; ++i)
    {
        if (bestBoard & (1u << i))
            continue;
        for (int j = i + 1; j <= 7; ++j)
        {
            if (bestBoard & (1u << j))
                continue;
            ++position;
            if (static_cast<int32_t>(bestBoard | (1u << i) | (1u << j)) == best)
            {
                low.draw_nut_rank = position;
                return;
            }
        }
    }
}
