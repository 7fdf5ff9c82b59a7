/*
 * Computes exact all-in equities by scoring each distinct rank pattern of the board once and then
 * correcting for flushes. The constructor turns the cards into rank keys, suit masks and per-rank
 * deck counts, and for Omaha also builds each seat's lookup tables, so these must be complete
 * before run() starts. run() walks the patterns through rankPatterns, values and score as if suits
 * did not exist. flushCorrection then revisits, suit by suit, the boards where a flush is
 * possible, adding the true outcome and subtracting the suitless one. Everything is summed in
 * integers, so partial totals from several threads can be merged without rounding.
 */
#include "HandHistory/Evaluation/HandEquityByRanks.h"

#include <algorithm>
#include <system_error>
#include <thread>

#include "HandHistory/Evaluation/HandEvaluatorBitMask.h"
#include "HandHistory/Evaluation/RankMask.h"

namespace
{
// Ways to take k of n cards of one rank (n <= 4).
constexpr int64_t kChoose[5][5] = {{1, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {1, 2, 1, 0, 0}, {1, 3, 3, 1, 0}, {1, 4, 6, 4, 1}};

// Reads three ranks as a base-13 number, so ranks 2, 5, 12 give (2 * 13 + 5) * 13 + 12 = 415. The
// Omaha tables are filled only for ascending triples, so callers must pass a <= b <= c.
int tripleIndex(int a, int b, int c)
{
    return (a * 13 + b) * 13 + c;
}

// The low bits of distinct ranks; 0x100 when two are equal.
uint32_t lowBits(const int* ranks, int n)
{
    uint32_t bits = 0;
    for (int i = 0; i < n; ++i)
    {
        const uint32_t b = RankMask::lowBit(ranks[i]);
        // Only the low eight bits are tested for a repeat. Anything above them is simply carried
        // into the result.
        if (bits & b & 0xFFu)
            return 0x100u;
        bits |= b;
    }
    return bits;
}

// Two ascending runs merged into one.
void mergeRanks(const int* a, int na, const int* b, int nb, int* out)
{
    int i = 0;
    int j = 0;
    int n = 0;
    // Equal ranks are all kept, since a paired board needs both copies.
    while (i < na && j < nb)
        out[n++] = a[i] <= b[j] ? a[i++] : b[j++];
    while (i < na)
        out[n++] = a[i++];
    while (j < nb)
        out[n++] = b[j++];
}

// Pot units of one seat's share: kPotUnits over the number of seats sharing a pot, or
// half of it for each half of a split pot.
constexpr int64_t kWhole[HandEquityByRanks::kMaxSeats + 1] = {0,         5040,     5040 / 2, 5040 / 3,
                                                               5040 / 4,  5040 / 5, 5040 / 6, 5040 / 7,
                                                               5040 / 8,  5040 / 9, 5040 / 10};
// Entry 0 must be 0, because score() looks up the low share even when no seat has a low. Three
// seats sharing a low get 2520 / 3 = 840 units each.
constexpr int64_t kHalf[HandEquityByRanks::kMaxSeats + 1] = {0,        2520,     2520 / 2, 2520 / 3,
                                                              2520 / 4, 2520 / 5, 2520 / 6, 2520 / 7,
                                                              2520 / 8, 2520 / 9, 2520 / 10};
// The tables above spell the pot size out, so changing the constant in the header alone must fail
// to compile.
static_assert(HandEquityByRanks::kPotUnits == 5040);

// Each row is ascending, so picking from an ascending board yields the sorted triple that
// tripleIndex needs.
constexpr int kTriples[10][3] = {{0, 1, 2}, {0, 1, 3}, {0, 1, 4}, {0, 2, 3}, {0, 2, 4},
                                 {0, 3, 4}, {1, 2, 3}, {1, 2, 4}, {1, 3, 4}, {2, 3, 4}};
// The six ways to choose two of four hole cards.
constexpr int kPairs[6][2] = {{0, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}, {2, 3}};
} // namespace

// Seats beyond kMaxSeats are dropped. m_seat is sized from m_seats, which works because m_seats is
// declared first in the class. The steps in the body depend on each other: rank keys before seats,
// and all known cards taken before availability is counted.
HandEquityByRanks::HandEquityByRanks(const HandEvaluatorBitMask& ev, eGame game, int seats, const int* const* hands,
                                     const int* board, int boardCount, const int* dead, int deadCount)
    : m_ev(ev)
    , m_game(game)
    , m_seats(std::min(seats, kMaxSeats))
    , m_seat(static_cast<size_t>(m_seats))
    , m_boardCount(boardCount)
{
    // Cards 1 to 13 cover every rank once within one suit, so they supply one key per rank. Only
    // the low 32 bits of each key are kept.
    for (int r = 0; r < 13; ++r)
        m_rankKey[r] = ev.cardKey(r + 1) & 0xFFFFFFFFull;
    for (int s = 0; s < 4; ++s)
        m_deckSuitRanks[s] = 0x1FFF;
    // Clears a known card from its suit's deck mask. Card 27, for example, is suit (27 - 1) / 13 =
    // 2 and rank 26 % 13 = 0.
    auto take = [&](int card) { m_deckSuitRanks[(card - 1) / 13] &= ~(1u << ((card - 1) % 13)); };
    const int cardsPerHand = game == eHoldem ? 2 : 4;
    for (int i = 0; i < m_seats; ++i)
    {
        Seat& seat = m_seat[i];
        seat.cards = cardsPerHand;
        for (int c = 0; c < cardsPerHand; ++c)
        {
            const int card = hands[i][c];
            seat.rank[c] = (card - 1) % 13;
            seat.suit[c] = (card - 1) / 13;
            seat.suitRanks[seat.suit[c]] |= 1u << seat.rank[c];
            seat.rankKey += m_rankKey[seat.rank[c]];
            take(card);
        }
        // Must follow the card loop, as the tables are built from all four hole ranks.
        if (game != eHoldem)
            prepareOmahaSeat(seat);
    }
    for (int i = 0; i < boardCount; ++i)
    {
        m_boardRanks[i] = (board[i] - 1) % 13;
        m_boardSuitRanks[(board[i] - 1) / 13] |= 1u << m_boardRanks[i];
        take(board[i]);
    }
    // mergeRanks and values rely on ascending ranks. The sort has to wait until the loop above has
    // put each rank into its suit mask.
    std::sort(m_boardRanks, m_boardRanks + boardCount);
    for (int i = 0; i < deadCount; ++i)
        take(dead[i]);
    // Counts, per rank, the cards left once hands, board and dead cards are gone. If two cards of
    // a rank are known, 2 remain.
    for (int s = 0; s < 4; ++s)
        for (int r = 0; r < 13; ++r)
            m_avail[r] += (m_deckSuitRanks[s] >> r) & 1;
}

// Applies the Omaha rule of exactly two hole cards and three board cards ahead of time. For every
// ascending rank triple it tries the six hole pairs and stores the best result, so values() needs
// only table lookups. Slots for unsorted triples are never written.
void HandEquityByRanks::prepareOmahaSeat(Seat& seat) const
{
    const bool hiLo = m_game == eOmahaHiLo;
    for (int a = 0; a < 13; ++a)
        for (int b = a; b < 13; ++b)
            for (int c = b; c < 13; ++c)
            {
                const int triple[3] = {a, b, c};
                // Outside Hi/Lo the flag 0x100 stands for "no low", and the stored low stays
                // kNoLow.
                const uint32_t tripleLow = hiLo ? lowBits(triple, 3) : 0x100u;
                uint32_t high = 0;
                uint32_t low = HandEvaluatorBitMask::kNoLow;
                for (const auto& pair : kPairs)
                {
                    const int p = seat.rank[pair[0]];
                    const int q = seat.rank[pair[1]];
                    // Five of a rank cannot be dealt (and the rank key does not name it).
                    if (a == c && p == a && q == a)
                        continue;
                    const uint64_t key = m_rankKey[p] + m_rankKey[q] + m_rankKey[a] + m_rankKey[b] + m_rankKey[c];
                    const uint32_t v = m_ev.getKeyHandRank(key, 0);
                    high = std::max(high, v);
                    if (hiLo)
                    {
                        const int pairRanks[2] = {p, q};
                        // The flag in either part rules the five cards out before the lookup.
                        // Smaller low values are better, hence the minimum.
                        const uint32_t l = lowBits(pairRanks, 2) | tripleLow;
                        if (!(l & 0x100u))
                            low = std::min(low, m_ev.getLowValue(l));
                    }
                }
                // The table holds 16 bits per entry, so high values must not exceed 65535.
                seat.bestHigh[tripleIndex(a, b, c)] = static_cast<uint16_t>(high);
                seat.bestLow[tripleIndex(a, b, c)] = low;
            }
}

template <class Visit>
void HandEquityByRanks::rankPatterns(const int* avail, int count, Visit&& visit) const
{
    int ranks[5] = {};
    // Decides rank by rank how many cards k to take, multiplying the weight by the ways to pick
    // them. Taking two of four remaining cards of a rank multiplies it by 6. Since ranks are
    // visited upwards, the pattern comes out sorted.
    auto walk = [&](auto&& self, int r, int left, int n, int64_t weight) -> void {
        if (left == 0)
        {
            // With nothing left to deal, this runs once with n = 0 and weight 1, so a complete
            // board is still scored. The visitor sees a buffer that later patterns overwrite, so
            // it must not keep the pointer.
            visit(static_cast<const int*>(ranks), n, weight);
            return;
        }
        // The ranks ran out with cards still to place, so this branch yields no pattern.
        if (r == 13)
            return;
        const int most = std::min(avail[r], left);
        for (int k = 0; k <= most; ++k)
        {
            for (int i = 0; i < k; ++i)
                ranks[n + i] = r;
            self(self, r + 1, left - k, n + k, weight * kChoose[avail[r]][k]);
        }
    };
    walk(walk, 0, count, 0, 1);
}

void HandEquityByRanks::values(const int* ranks, uint32_t* high, uint32_t* low) const
{
    // The board's five ranks are summed once, and each seat adds its two hole ranks to form a
    // seven-card key.
    if (m_game == eHoldem)
    {
        uint64_t key = 0;
        for (int i = 0; i < 5; ++i)
            key += m_rankKey[ranks[i]];
        for (int s = 0; s < m_seats; ++s)
        {
            high[s] = m_ev.getKeyHandRank(key + m_seat[s].rankKey, 0);
            low[s] = HandEvaluatorBitMask::kNoLow;
        }
        return;
    }
    int index[10];
    // The triple indexes depend on the board alone, so they are worked out once and shared by all
    // seats.
    for (int t = 0; t < 10; ++t)
        index[t] = tripleIndex(ranks[kTriples[t][0]], ranks[kTriples[t][1]], ranks[kTriples[t][2]]);
    for (int s = 0; s < m_seats; ++s)
    {
        const Seat& seat = m_seat[s];
        uint32_t h = 0;
        uint32_t l = HandEvaluatorBitMask::kNoLow;
        for (int t = 0; t < 10; ++t)
        {
            h = std::max<uint32_t>(h, seat.bestHigh[index[t]]);
            l = std::min(l, seat.bestLow[index[t]]);
        }
        high[s] = h;
        low[s] = l;
    }
}

// Wins and ties follow the high hand only; a seat that takes just the low earns units but neither
// count. If two seats tie for high and one of them alone has the low, they get 1260 + 2520 = 3780
// and 1260 units, together 5040. A sign of -1 takes back exactly what a call with the same values
// and +1 adds.
void HandEquityByRanks::score(const uint32_t* high, const uint32_t* low, int64_t weight, int64_t sign,
                              Totals& totals) const
{
    uint32_t topHigh = 0;
    uint32_t topLow = HandEvaluatorBitMask::kNoLow;
    for (int s = 0; s < m_seats; ++s)
    {
        topHigh = std::max(topHigh, high[s]);
        topLow = std::min(topLow, low[s]);
    }
    int kH = 0;
    int kL = 0;
    for (int s = 0; s < m_seats; ++s)
    {
        kH += high[s] == topHigh;
        if (topLow != HandEvaluatorBitMask::kNoLow)
            kL += low[s] == topLow;
    }
    const int64_t w = weight * sign;
    // Without a qualifying low the high hand takes the whole pot.
    const int64_t highUnits = kL == 0 ? kWhole[kH] : kHalf[kH];
    const int64_t lowUnits = kHalf[kL];
    for (int s = 0; s < m_seats; ++s)
    {
        int64_t units = 0;
        if (high[s] == topHigh)
        {
            units += highUnits;
            if (kH == 1)
                totals.wins[s] += w;
            else
                totals.ties[s] += w;
        }
        if (kL > 0 && low[s] == topLow)
            units += lowUnits;
        totals.units[s] += w * units;
    }
}

HandEquityByRanks::Totals HandEquityByRanks::run()
{
    // Before the flop, an Omaha suit in which a seat holds two cards walks every board with
    // three or more of it, each as long as the rank patterns. Two or more such suits are
    // counted on threads of their own while this one counts the patterns and the rest.
    // Every count is a whole number, so the parts add up to the same totals in any order.
    const int missing = 5 - m_boardCount;
    bool heavy[4] = {};
    int heavyCount = 0;
    if (m_game != eHoldem && missing == 5)
        for (int suit = 0; suit < 4; ++suit)
        {
            heavy[suit] = mostHeld(suit) >= 2;
            heavyCount += heavy[suit];
        }
    // Each thread writes only the element of its own suit, and the last element belongs to this
    // thread, so no lock is needed.
    Totals parts[5];
    std::vector<std::thread> threads;
    bool threaded[4] = {};
    if (heavyCount >= 2)
    {
        try
        {
            for (int suit = 0; suit < 4; ++suit)
                if (heavy[suit])
                {
                    // The suit is captured by value because the loop variable moves on while the
                    // thread runs. The flag is set only after the thread exists, so if creation
                    // throws, that suit is still counted below.
                    threads.emplace_back([this, suit, &parts] { flushCorrection(suit, parts[suit]); });
                    threaded[suit] = true;
                }
        }
        catch (const std::system_error&)
        {
            // The suits without a thread are counted here.
        }
    }

    Totals& totals = parts[4];
    uint32_t high[kMaxSeats];
    uint32_t low[kMaxSeats];
    // Scores every completion as if flushes did not exist. The weights also add up to the board
    // count: two Hold'em hands with no other known cards leave 48 cards, giving 1712304 boards.
    rankPatterns(m_avail, missing, [&](const int* ranks, int n, int64_t weight) {
        int board[5];
        mergeRanks(m_boardRanks, m_boardCount, ranks, n, board);
        values(board, high, low);
        score(high, low, weight, 1, totals);
        totals.boards += weight;
    });
    for (int suit = 0; suit < 4; ++suit)
        if (!threaded[suit])
            flushCorrection(suit, totals);
    // The partial totals may be read only after their threads have finished, and the threads refer
    // to locals of this function.
    for (std::thread& t : threads)
        t.join();

    for (int suit = 0; suit < 4; ++suit)
    {
        if (!threaded[suit])
            continue;
        // Flush corrections change units, wins and ties but never the board count, so this adds 0.
        totals.boards += parts[suit].boards;
        for (int s = 0; s < kMaxSeats; ++s)
        {
            totals.units[s] += parts[suit].units[s];
            totals.wins[s] += parts[suit].wins[s];
            totals.ties[s] += parts[suit].ties[s];
        }
    }
    return totals;
}

int HandEquityByRanks::mostHeld(int suit) const
{
    int most = 0;
    for (int s = 0; s < m_seats; ++s)
        most = std::max(most, RankMask::bitCount(m_seat[s].suitRanks[suit]));
    return most;
}

// Splits the boards by exactly which cards of the suit are still to come, so each board is met
// once per suit. Its totals are differences and may be negative until they are added to the
// pattern pass.
void HandEquityByRanks::flushCorrection(int suit, Totals& totals) const
{
    // The fewest cards of the suit the board needs before a seat can make a flush in it.
    const int held = mostHeld(suit);
    // In Hold'em a seat with two suited cards needs 3 on the board, one with a single card needs
    // 4. In Omaha a seat needs two of its own; otherwise 6 exceeds any board and the loop over j
    // never runs.
    const int need = m_game == eHoldem ? 5 - held : (held >= 2 ? 3 : 6);
    const int onBoard = RankMask::bitCount(m_boardSuitRanks[suit]);
    const int missing = 5 - m_boardCount;
    const uint32_t deck = m_deckSuitRanks[suit];
    int deckRanks[13];
    int deckCount = 0;
    for (int r = 0; r < 13; ++r)
        if (deck & (1u << r))
            deckRanks[deckCount++] = r;
    int otherAvail[13];
    // Removes the suit's own cards, so that the rest of the board cannot add another card of it.
    for (int r = 0; r < 13; ++r)
        otherAvail[r] = m_avail[r] - static_cast<int>((deck >> r) & 1);

    int knownOther[5];
    int knownOtherCount = 0;
    {
        // The board's cards of other suits, by rank, ascending.
        uint32_t taken = m_boardSuitRanks[suit];
        // Each rank of the suit is skipped once. If the board shows ranks 4, 4, 9 and the suit
        // holds one 4, the other 4 and the 9 remain.
        for (int i = 0; i < m_boardCount; ++i)
        {
            const int r = m_boardRanks[i];
            if (taken & (1u << r))
                taken &= ~(1u << r);
            else
                knownOther[knownOtherCount++] = r;
        }
    }

    uint32_t flush[kMaxSeats];
    uint32_t high[kMaxSeats];
    uint32_t low[kMaxSeats];
    uint32_t best[kMaxSeats];
    int chosen[5];
    // j is the number of suited cards still to be dealt. If 3 are needed, 1 is on the board and 2
    // cards are missing, only j = 2 is tried.
    for (int j = std::max(0, need - onBoard); j <= std::min(missing, deckCount); ++j)
    {
        auto subsets = [&](auto&& self, int from, int n) -> void {
            if (n < j)
            {
                // Stops where too few deck ranks would be left to complete the subset.
                for (int i = from; i <= deckCount - (j - n); ++i)
                {
                    chosen[n] = deckRanks[i];
                    self(self, i + 1, n + 1);
                }
                return;
            }
            uint32_t suited = m_boardSuitRanks[suit];
            for (int i = 0; i < j; ++i)
                suited |= 1u << chosen[i];
            bool any = false;
            for (int s = 0; s < m_seats; ++s)
            {
                flush[s] = 0;
                const uint32_t held = m_seat[s].suitRanks[suit];
                if (m_game == eHoldem)
                {
                    // Hole and board cards of one suit never share a rank, so the bit count is the
                    // number of suited cards.
                    const uint32_t all = held | suited;
                    const int cards = RankMask::bitCount(all);
                    if (cards >= 5)
                        flush[s] = m_ev.getMaskHandRank(static_cast<uint64_t>(all) << 3, std::min(cards, 7));
                }
                else if (RankMask::bitCount(held) >= 2)
                {
                    int hole[4];
                    int h = 0;
                    // m &= m - 1 clears the lowest set bit, so the ranks are extracted in
                    // ascending order.
                    for (uint32_t m = held; m; m &= m - 1)
                        hole[h++] = __builtin_ctz(m);
                    int top[5];
                    int t = 0;
                    for (uint32_t m = suited; m; m &= m - 1)
                        top[t++] = __builtin_ctz(m);
                    // Exactly two suited hole cards must combine with three suited board cards, so
                    // every such five is tried and the best kept.
                    for (int p = 0; p < h; ++p)
                        for (int q = p + 1; q < h; ++q)
                            for (int a = 0; a < t; ++a)
                                for (int b = a + 1; b < t; ++b)
                                    for (int c = b + 1; c < t; ++c)
                                    {
                                        const uint32_t five = 1u << hole[p] | 1u << hole[q] | 1u << top[a] |
                                                              1u << top[b] | 1u << top[c];
                                        const uint32_t v = m_ev.getMaskHandRank(static_cast<uint64_t>(five) << 3, 5);
                                        flush[s] = std::max(flush[s], v);
                                    }
                }
                any = any || flush[s] != 0;
            }
            if (!any)
                return;
            int fromSuit[5];
            int fromSuitCount = 0;
            for (uint32_t m = suited; m; m &= m - 1)
                fromSuit[fromSuitCount++] = __builtin_ctz(m);
            // The suited cards are fixed here, so the weight counts only the choices of cards from
            // the other three suits.
            rankPatterns(otherAvail, missing - j, [&](const int* ranks, int n, int64_t weight) {
                int board[5];
                int other[5];
                mergeRanks(knownOther, knownOtherCount, ranks, n, other);
                mergeRanks(fromSuit, fromSuitCount, other, knownOtherCount + n, board);
                values(board, high, low);
                bool changed = false;
                for (int s = 0; s < m_seats; ++s)
                {
                    // A flush matters only where it beats the seat's rank value; an Omaha full
                    // house, for example, stays.
                    best[s] = std::max(high[s], flush[s]);
                    changed = changed || best[s] != high[s];
                }
                if (!changed)
                    return;
                // The pattern pass has already counted these boards by rank alone, so the new
                // outcome goes in and the old one comes out. If a flush moves the whole pot from
                // one seat to another on 3 boards, the first loses 15120 units and 3 wins and the
                // second gains them. The lows are the same in both calls.
                score(best, low, weight, 1, totals);
                score(high, low, weight, -1, totals);
            });
        };
        subsets(subsets, 0, 0);
    }
}
