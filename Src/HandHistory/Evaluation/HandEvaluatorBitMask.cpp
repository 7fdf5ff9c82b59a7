#include "HandHistory/Evaluation/HandEvaluatorBitMask.h"
#include "HandHistory/Evaluation/TableFileChecks.h"

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <atomic>
#include <map>
#include <mutex>
#include <random>
#include <vector>

#include "Core/Locale.h"
#include "Core/Platform/Threads.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "HandHistory/Evaluation/HandEquityByRanks.h"
#include "HandHistory/Evaluation/RankMask.h"

uint64_t HandEvaluatorBitMask::m_cardMask[52];
uint8_t HandEvaluatorBitMask::m_rankCount[8192];
uint8_t HandEvaluatorBitMask::m_straightTop[8192];
uint16_t HandEvaluatorBitMask::m_topFive[8192];
uint16_t HandEvaluatorBitMask::m_topThree[8192];
uint16_t HandEvaluatorBitMask::m_topTwo[8192];
uint16_t HandEvaluatorBitMask::m_topOne[8192];
uint8_t HandEvaluatorBitMask::m_rankNumber[4097];
uint16_t HandEvaluatorBitMask::m_lutCvCPre[52];
uint32_t HandEvaluatorBitMask::m_lutLutHandIdx[1326];
uint64_t HandEvaluatorBitMask::m_cardKey[52];
uint32_t HandEvaluatorBitMask::m_suitKey[8192];
uint16_t HandEvaluatorBitMask::m_flushRank[8192];
uint16_t HandEvaluatorBitMask::m_rankBucket[1 << kRankBucketBits];
uint16_t HandEvaluatorBitMask::m_rankRank[kRankSlots];
uint32_t HandEvaluatorBitMask::m_valueOfRank[kHandRanks + 1];

const char* const HandEvaluatorBitMask::kHeadsUpFileName = "HeadsUpPreflop.bin";

namespace
{
constexpr uint32_t kCategoryShift = 24;
constexpr int kMaxSeats = 10;

// Rank keys: sums of up to seven of them (no rank more than four times) are all
// different, so a sum names the ranks of a hand whatever its suits.
constexpr uint32_t kRankKeys[13] = {1,      5,      24,     112,     521,     2247,   9244,
                                    30823, 103066, 250154, 667453, 1526359, 3453520};

int rankOf(int card)
{
    return (card - 1) % 13;
}
int suitOf(int card)
{
    return (card - 1) / 13;
}
uint64_t maskOf(int card)
{
    return uint64_t{1} << (16 * suitOf(card) + rankOf(card) + 3);
}

// Keeps the `keep` highest bits of a rank mask.
uint16_t topBits(uint32_t mask, int keep)
{
    uint32_t result = 0;
    for (int bit = 12; bit >= 0 && keep > 0; --bit)
        if (mask & (1u << bit))
        {
            result |= 1u << bit;
            --keep;
        }
    return static_cast<uint16_t>(result);
}

using RankMask::bitCount;

// Checks that every card is 1..52 and none is given twice; adds them to `used`.
bool addCards(const int* cards, int count, uint64_t& used)
{
    if (count < 0 || (count > 0 && !cards))
        return false;
    for (int i = 0; i < count; ++i)
    {
        const int c = cards[i];
        if (c < 1 || c > 52)
            return false;
        const uint64_t m = maskOf(c);
        if (used & m)
            return false;
        used |= m;
    }
    return true;
}

// Random trials draw from a generator of the calling thread, seeded from the program's
// shared generator: threads never share a generator's state, and a trial costs no lock.
std::mt19937_64& trialEngine()
{
    thread_local std::mt19937_64 engine = [] {
        std::seed_seq seed{static_cast<uint32_t>(vnxRandomEngineDraw()), static_cast<uint32_t>(vnxRandomEngineDraw()),
                           static_cast<uint32_t>(vnxRandomEngineDraw()), static_cast<uint32_t>(vnxRandomEngineDraw())};
        return std::mt19937_64(seed);
    }();
    return engine;
}

// Uniform integers 0 .. n - 1 (n >= 1) from the thread's generator, two 32-bit draws out
// of each 64-bit number, by multiplication with rejection of the few draws that would
// favour some values.
class TrialRandom
{
public:
    TrialRandom()
        : m_engine(trialEngine())
    {
    }

    int upTo(uint32_t n)
    {
        uint64_t product = static_cast<uint64_t>(next()) * n;
        uint32_t low = static_cast<uint32_t>(product);
        if (low < n)
        {
            const uint32_t threshold = static_cast<uint32_t>(-n) % n;
            while (low < threshold)
            {
                product = static_cast<uint64_t>(next()) * n;
                low = static_cast<uint32_t>(product);
            }
        }
        return static_cast<int>(product >> 32);
    }

private:
    uint32_t next()
    {
        if (m_haveHalf)
        {
            m_haveHalf = false;
            return m_half;
        }
        const uint64_t v = m_engine();
        m_half = static_cast<uint32_t>(v);
        m_haveHalf = true;
        return static_cast<uint32_t>(v >> 32);
    }

    std::mt19937_64& m_engine;
    uint32_t m_half = 0;
    bool m_haveHalf = false;
};

// ---- Heads-up tables ------------------------------------------------------------------

struct HeadsUpTables
{
    std::vector<uint16_t> equity;
    std::vector<uint16_t> ties;
};

// Tables once loaded stay for the process: readers may hold the pointer at any time.
std::atomic<const HeadsUpTables*> g_headsUp{nullptr};
std::mutex g_headsUpLock;
wxString g_headsUpTried;

constexpr char kHeadsUpMagic[8] = {'V', 'N', 'H', 'U', 'P', 'F', '0', '1'};
constexpr size_t kHeadsUpHeader = 24;

using TableFileChecks::fnv1a;
using TableFileChecks::readU32;

const HeadsUpTables* readHeadsUpFile(const wxString& path)
{
    FILE* f = std::fopen(path.utf8_str(), "rb");
    if (!f)
        return nullptr;
    const size_t payload = size_t{4} * HandEvaluatorBitMask::kHeadsUpEntries;
    std::vector<unsigned char> bytes(kHeadsUpHeader + payload + 1);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    if (got != kHeadsUpHeader + payload)
        return nullptr;
    const unsigned char* p = bytes.data();
    if (!std::equal(kHeadsUpMagic, kHeadsUpMagic + 8, p) ||
        readU32(p + 8) != static_cast<uint32_t>(HandEvaluatorBitMask::kHeadsUpEntries) ||
        readU32(p + 12) != static_cast<uint32_t>(HandEvaluatorBitMask::kHeadsUpBoards) ||
        readU32(p + 16) != fnv1a(p + kHeadsUpHeader, payload))
        return nullptr;
    auto* tables = new HeadsUpTables;
    tables->equity.resize(HandEvaluatorBitMask::kHeadsUpEntries);
    tables->ties.resize(HandEvaluatorBitMask::kHeadsUpEntries);
    const unsigned char* e = p + kHeadsUpHeader;
    const unsigned char* t = e + size_t{2} * HandEvaluatorBitMask::kHeadsUpEntries;
    for (int i = 0; i < HandEvaluatorBitMask::kHeadsUpEntries; ++i)
    {
        tables->equity[i] = static_cast<uint16_t>(e[2 * i] | e[2 * i + 1] << 8);
        tables->ties[i] = static_cast<uint16_t>(t[2 * i] | t[2 * i + 1] << 8);
    }
    return tables;
}

// The loaded tables; on first need they are read from the data folder. A failed read is
// retried only once the data folder has changed.
const HeadsUpTables* headsUpTables()
{
    const HeadsUpTables* tables = g_headsUp.load(std::memory_order_acquire);
    if (tables)
        return tables;
    std::lock_guard<std::mutex> lock(g_headsUpLock);
    tables = g_headsUp.load(std::memory_order_acquire);
    if (tables)
        return tables;
    const wxString path = Options::getDataDirectory() + "/" + HandEvaluatorBitMask::kHeadsUpFileName;
    if (path == g_headsUpTried)
        return nullptr;
    g_headsUpTried = path;
    tables = readHeadsUpFile(path);
    if (!tables)
    {
        logMessage("HandEvaluator", "Heads-up tables not loaded, enumerating instead: " + path);
        return nullptr;
    }
    g_headsUp.store(tables, std::memory_order_release);
    return tables;
}

// ---- Result cache -----------------------------------------------------------------------

struct cache_entry
{
    Array<double> results;
    Array<double> ties;
    EquityDetails details;
};

constexpr size_t kCacheEntries = 20;

std::recursive_mutex& cacheLock()
{
    static std::recursive_mutex m_cache_cs;
    return m_cache_cs;
}
std::map<wxString, cache_entry>& cacheMap()
{
    static std::map<wxString, cache_entry> m_cache;
    return m_cache;
}

// Two upper-case hexadecimal digits a card.
void appendCards(wxString& key, const int* cards, int count)
{
    static const wchar_t kHex[] = L"0123456789ABCDEF";
    for (int i = 0; i < count; ++i)
    {
        const unsigned card = static_cast<unsigned>(cards[i]) & 0xFFu;
        const wchar_t digits[2] = {kHex[card >> 4], kHex[card & 15]};
        key.append(digits, 2);
    }
}

wxString makeCacheKey(const int* const* hands, int numHands, int cardsPerHand, const int* board, int boardCount,
                      const int* dead, int deadCount, bool withDetails, int game)
{
    wxString key;
    for (int i = 0; i < numHands; ++i)
    {
        key += "[";
        appendCards(key, hands[i], cardsPerHand);
        key += "]";
    }
    if (numHands <= 9)
        for (int i = numHands; i < 10; ++i)
            key += "00";
    key += "b[";
    appendCards(key, board, boardCount);
    key += "]";
    for (int i = boardCount; i < 5; ++i)
        key += "00";
    key += "d[";
    appendCards(key, dead, deadCount);
    key += withDetails ? "det:Y" : "det:N";
    key += "]";
    // Omaha and Omaha Hi/Lo with the same cards must never answer each other.
    key += wxString::Format("g%d", game);
    return key;
}

// ---- Pot records -------------------------------------------------------------------------

// Merges the outcome of one board (count 1) as insertPotPctDetails would, without
// building a record unless the pattern is new.
void mergeOutcome(EquityDetails& details, int seats, const int32_t* hiRank, const int32_t* loRank,
                  const double* pct)
{
    Array<EquityDetails::pot_pct_details>& list = details.pot_list;
    const int listed = list.getCount();
    for (int i = 0; i < listed; ++i)
    {
        EquityDetails::pot_pct_details& r = list[i];
        if (r.hi_rank.getCount() != seats)
            continue;
        bool same = true;
        for (int s = 0; s < seats && same; ++s)
            same = r.hi_rank[s] == hiRank[s];
        if (same && r.lo_rank.getCount() > 0)
        {
            if (r.lo_rank.getCount() != seats)
                continue;
            for (int s = 0; s < seats && same; ++s)
                same = r.lo_rank[s] == loRank[s];
        }
        if (same)
        {
            r.count += 1;
            return;
        }
    }
    EquityDetails::pot_pct_details record(seats);
    for (int s = 0; s < seats; ++s)
    {
        record.pct[s] = pct[s];
        record.hi_rank[s] = hiRank[s];
        record.lo_rank[s] = loRank[s];
    }
    details.insertPotPctDetails(record);
}

// ---- Scoring of completed boards ----------------------------------------------------------

constexpr double kShare[kMaxSeats + 1] = {0,       1,       1.0 / 2, 1.0 / 3, 1.0 / 4, 1.0 / 5,
                                          1.0 / 6, 1.0 / 7, 1.0 / 8, 1.0 / 9, 1.0 / 10};

struct HoldemScorer
{
    const HandEvaluatorBitMask& ev;
    int seats;
    EquityDetails* details;
    uint64_t holeKey[kMaxSeats] = {};
    uint64_t holeMask[kMaxSeats] = {};
    uint32_t wins[kMaxSeats] = {};
    uint32_t tieCount[kMaxSeats] = {};
    double tieShare[kMaxSeats] = {};
    // After the flop or the turn (see useAddedRanks): boards whose added cards cannot
    // complete a flush take the outcome of their added ranks, worked out on the first
    // such board.
    bool byAddedRanks = false;
    uint64_t knownKey = 0;
    uint64_t knownMask = 0;
    uint64_t addedBias = 0;
    uint16_t addedOutcome[14 * 14] = {};

    void setSeat(int seat, const int* cards)
    {
        holeKey[seat] = ev.cardKey(cards[0]) + ev.cardKey(cards[1]);
        holeMask[seat] = ev.cardMask(cards[0]) | ev.cardMask(cards[1]);
    }

    void operator()(uint64_t boardKey, uint64_t boardMask)
    {
        if (details)
            evalHoldemBoardDetails(boardKey, boardMask);
        else
            evalHoldemBoard(boardKey, boardMask);
    }

    // The values of all seats on the board, the best of them and how many share it.
    uint32_t values(uint64_t boardKey, uint64_t boardMask, uint32_t* v, int& k) const
    {
        uint32_t best = 0;
        k = 0;
        for (int i = 0; i < seats; ++i)
        {
            v[i] = ev.getKeyHandRank(boardKey + holeKey[i], boardMask | holeMask[i]);
            if (v[i] > best)
            {
                best = v[i];
                k = 1;
            }
            else if (v[i] == best)
                ++k;
        }
        return best;
    }

    // The seats holding the best hand on a board of five cards, one bit each.
    uint32_t bestSeats(uint64_t boardKey, uint64_t boardMask) const
    {
        uint32_t v[kMaxSeats];
        int k;
        const uint32_t best = values(boardKey, boardMask, v, k);
        uint32_t tied = 0;
        for (int i = 0; i < seats; ++i)
            if (v[i] == best)
                tied |= 1u << i;
        return tied;
    }

    // A sole winner counts a win; k tied seats add 1/k each to their tie share.
    void evalHoldemBoard(uint64_t boardKey, uint64_t boardMask)
    {
        if (!byAddedRanks || (static_cast<uint32_t>((boardKey - knownKey + addedBias) >> 32) & 0x8888u))
        {
            addBest(bestSeats(boardKey, boardMask));
            return;
        }
        // The added cards' ranks (13 for no second card), from their bits in the mask.
        uint64_t bits = boardMask & ~knownMask;
        const int first = (__builtin_ctzll(bits) & 15) - 3;
        bits &= bits - 1;
        const int second = bits ? (__builtin_ctzll(bits) & 15) - 3 : 13;
        uint16_t& outcome = addedOutcome[14 * first + second];
        if (!outcome)
            outcome = static_cast<uint16_t>(bestSeats(boardKey, boardMask));
        addBest(outcome);
    }

    // For a known flop or turn, every seat known: a seat holding h cards of a suit that
    // the board shows k times makes a flush only with 5 - h - k more of it; below that its
    // hand is that of its ranks, the same for every board whose added cards have the same
    // ranks.
    void useAddedRanks(uint64_t boardKey, uint64_t boardMask)
    {
        knownKey = boardKey;
        knownMask = boardMask;
        addedBias = 0;
        for (int s = 0; s < 4; ++s)
        {
            const uint64_t field = uint64_t{0xFFFF} << (16 * s);
            int most = 0;
            for (int i = 0; i < seats; ++i)
                most = std::max(most, __builtin_popcountll(holeMask[i] & field));
            const int needed = 5 - most - __builtin_popcountll(boardMask & field);
            // A nibble of the added cards' suit counts plus 8 - needed reaches 8 when they
            // may complete a flush; at once when one may be made already.
            addedBias += static_cast<uint64_t>(needed <= 0 ? 8 : 8 - needed) << (32 + 4 * s);
        }
        byAddedRanks = true;
    }
    void addBest(uint32_t tied)
    {
        if ((tied & (tied - 1)) == 0)
            ++wins[__builtin_ctz(tied)];
        else
            addTie(tied);
    }
    void addTie(uint32_t tied)
    {
        const double share = kShare[__builtin_popcount(tied)];
        for (int i = 0; i < seats; ++i)
            if (tied & (1u << i))
                tieShare[i] += share;
    }

    // The same with the ties counted apart and the board's outcome merged into the pot
    // list.
    void evalHoldemBoardDetails(uint64_t boardKey, uint64_t boardMask)
    {
        uint32_t v[kMaxSeats];
        int k;
        const uint32_t best = values(boardKey, boardMask, v, k);
        int32_t hi[kMaxSeats];
        int32_t lo[kMaxSeats];
        double pct[kMaxSeats];
        for (int i = 0; i < seats; ++i)
        {
            int better = 0;
            for (int j = 0; j < seats; ++j)
                better += v[j] > v[i];
            hi[i] = better;
            lo[i] = -1;
            pct[i] = v[i] == best ? kShare[k] : 0.0;
            if (v[i] == best)
            {
                if (k == 1)
                    ++wins[i];
                else
                    ++tieCount[i];
            }
        }
        mergeOutcome(*details, seats, hi, lo, pct);
    }
};

struct OmahaScorer
{
    const HandEvaluatorBitMask& ev;
    int seats;
    bool hiLo;
    EquityDetails* details;
    // Per seat its six hole pairs: key, mask and low bits (bit 8 marks a card above the
    // eight or a paired rank, which can make no low).
    uint64_t pairKey[kMaxSeats][6] = {};
    uint64_t pairMask[kMaxSeats][6] = {};
    uint32_t pairLow[kMaxSeats][6] = {};
    double equity[kMaxSeats] = {};
    double scoops[kMaxSeats] = {};
    double hiWins[kMaxSeats] = {};
    double hiTies[kMaxSeats] = {};
    double loWins[kMaxSeats] = {};
    double loTies[kMaxSeats] = {};

    static uint32_t lowBit(int card) { return RankMask::lowBit(rankOf(card)); }

    void setSeat(int seat, const int* cards)
    {
        static const int kPairs[6][2] = {{0, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}, {2, 3}};
        for (int p = 0; p < 6; ++p)
        {
            const int a = cards[kPairs[p][0]];
            const int b = cards[kPairs[p][1]];
            pairKey[seat][p] = ev.cardKey(a) + ev.cardKey(b);
            pairMask[seat][p] = ev.cardMask(a) | ev.cardMask(b);
            const uint32_t la = lowBit(a);
            const uint32_t lb = lowBit(b);
            pairLow[seat][p] = (la == lb) ? 0x100u : (la | lb);
        }
    }

    void operator()(uint64_t, uint64_t boardMask) { evalOmahaBoard(boardMask); }

    // The ten three-card subsets of the board, each as key, mask and low bits.
    struct Triples
    {
        uint64_t key[10];
        uint64_t mask[10];
        uint32_t low[10];
        int count = 0;
    };

    // The best high value and the best low (kNoLow for none) of one hole pair with every
    // three board cards.
    void getOmahaPairValues(int seat, int pair, const Triples& t, uint32_t& high, uint32_t& low) const
    {
        const uint64_t pk = pairKey[seat][pair];
        const uint64_t pm = pairMask[seat][pair];
        const uint32_t pl = pairLow[seat][pair];
        for (int i = 0; i < t.count; ++i)
        {
            const uint32_t v = ev.getKeyHandRank(pk + t.key[i], pm | t.mask[i]);
            if (v > high)
                high = v;
            if (hiLo)
            {
                const uint32_t l = pl | t.low[i];
                if (!(l & 0x100u))
                {
                    const uint32_t lv = ev.getLowValue(l);
                    if (lv < low)
                        low = lv;
                }
            }
        }
    }

    // A seat's high and low: the best over its six hole pairs, each with exactly three
    // board cards.
    void getOmahaSeatValues(int seat, const Triples& t, uint32_t& high, uint32_t& low) const
    {
        high = 0;
        low = HandEvaluatorBitMask::kNoLow;
        for (int p = 0; p < 6; ++p)
            getOmahaPairValues(seat, p, t, high, low);
    }

    void evalOmahaBoard(uint64_t boardMask)
    {
        // The board cards in card order, then the ten triples of them.
        int cards[5];
        int n = 0;
        for (uint64_t m = boardMask; m && n < 5; m &= m - 1)
        {
            const int bit = __builtin_ctzll(m);
            cards[n++] = 13 * (bit >> 4) + (bit & 15) - 3 + 1;
        }
        Triples t;
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b)
                for (int c = b + 1; c < n; ++c)
                {
                    t.key[t.count] = ev.cardKey(cards[a]) + ev.cardKey(cards[b]) + ev.cardKey(cards[c]);
                    t.mask[t.count] = ev.cardMask(cards[a]) | ev.cardMask(cards[b]) | ev.cardMask(cards[c]);
                    const uint32_t la = lowBit(cards[a]);
                    const uint32_t lb = lowBit(cards[b]);
                    const uint32_t lc = lowBit(cards[c]);
                    t.low[t.count] = (la == lb || la == lc || lb == lc) ? 0x100u : (la | lb | lc);
                    ++t.count;
                }

        uint32_t high[kMaxSeats];
        uint32_t low[kMaxSeats];
        for (int s = 0; s < seats; ++s)
            getOmahaSeatValues(s, t, high[s], low[s]);

        uint32_t topHigh = 0;
        uint32_t topLow = HandEvaluatorBitMask::kNoLow;
        for (int s = 0; s < seats; ++s)
        {
            topHigh = std::max(topHigh, high[s]);
            topLow = std::min(topLow, low[s]);
        }
        int kH = 0;
        int kL = 0;
        for (int s = 0; s < seats; ++s)
        {
            kH += high[s] == topHigh;
            if (topLow != HandEvaluatorBitMask::kNoLow)
                kL += low[s] == topLow;
        }

        double share[kMaxSeats];
        for (int s = 0; s < seats; ++s)
        {
            const bool bestHigh = high[s] == topHigh;
            const bool bestLow = kL > 0 && low[s] == topLow;
            if (kL == 0)
                share[s] = bestHigh ? kShare[kH] : 0.0;
            else
                share[s] = (bestHigh ? 0.5 * kShare[kH] : 0.0) + (bestLow ? 0.5 * kShare[kL] : 0.0);
            equity[s] += share[s];
        }
        if (!details)
            return;

        int32_t hi[kMaxSeats];
        int32_t lo[kMaxSeats];
        for (int s = 0; s < seats; ++s)
        {
            const bool soleHigh = high[s] == topHigh && kH == 1;
            const bool soleLow = kL == 1 && low[s] == topLow;
            if (soleHigh && (kL == 0 || soleLow))
            {
                scoops[s] += 1;
                hiWins[s] += 1;
            }
            else if (soleHigh)
                hiWins[s] += 1;
            else if (high[s] == topHigh)
                hiTies[s] += 1;
            if (soleLow)
                loWins[s] += 1;
            else if (kL > 1 && low[s] == topLow)
                loTies[s] += 1;

            int better = 0;
            for (int j = 0; j < seats; ++j)
                better += high[j] > high[s];
            hi[s] = better;
            if (kL > 0)
            {
                int lower = 0;
                for (int j = 0; j < seats; ++j)
                    if (low[j] != HandEvaluatorBitMask::kNoLow &&
                        (low[s] == HandEvaluatorBitMask::kNoLow || low[j] < low[s]))
                        ++lower;
                lo[s] = lower;
            }
            else
                lo[s] = -1;
        }
        mergeOutcome(*details, seats, hi, lo, share);
    }
};

// The five-card boards whose first two cards are deck positions a < b (the others after
// them, in order), given the card keys and masks of the deck; the number of boards.
template <class Scorer>
int64_t fiveCardBoardsFrom(int a, int b, const uint64_t* k, const uint64_t* m, int r, uint64_t key,
                           uint64_t mask, Scorer& score)
{
    int64_t boards = 0;
    const uint64_t kb = key + k[a] + k[b];
    const uint64_t mb = mask | m[a] | m[b];
    for (int c = b + 1; c < r; ++c)
    {
        const uint64_t kc = kb + k[c];
        const uint64_t mc = mb | m[c];
        for (int d = c + 1; d < r; ++d)
        {
            const uint64_t kd = kc + k[d];
            const uint64_t md = mc | m[d];
            for (int e = d + 1; e < r; ++e)
                score(kd + k[e], md | m[e]);
            boards += r - d - 1;
        }
    }
    return boards;
}

// Every completion of the board by `missing` cards from deck positions i1 < i2 < ...
template <class Scorer>
int64_t enumerateBoards(const HandEvaluatorBitMask& ev, const int* deck, int r, int missing, uint64_t key,
                        uint64_t mask, Scorer& score)
{
    uint64_t k[52];
    uint64_t m[52];
    for (int i = 0; i < r; ++i)
    {
        k[i] = ev.cardKey(deck[i]);
        m[i] = ev.cardMask(deck[i]);
    }
    int64_t boards = 0;
    switch (missing)
    {
    case 0:
        score(key, mask);
        return 1;
    case 1:
        for (int a = 0; a < r; ++a)
            score(key + k[a], mask | m[a]);
        return r;
    case 2:
        for (int a = 0; a < r; ++a)
            for (int b = a + 1; b < r; ++b)
            {
                score(key + k[a] + k[b], mask | m[a] | m[b]);
                ++boards;
            }
        return boards;
    case 5:
        for (int a = 0; a < r; ++a)
            for (int b = a + 1; b < r; ++b)
                boards += fiveCardBoardsFrom(a, b, k, m, r, key, mask, score);
        return boards;
    default:
        return 0;
    }
}

// Hold'em before the flop with three or more seats walks every board: the walk is split by
// its first two cards over several threads. Each part counts its sole winners and writes down
// its ties in walking order, and the ties are then added up part after part, so every
// seat's tie share is the same sum in the same order as one thread walking all boards,
// to the last bit.
struct HoldemTieLog
{
    explicit HoldemTieLog(const HoldemScorer* scorer = nullptr) : seatsOf(scorer) {}

    const HoldemScorer* seatsOf;
    uint32_t wins[kMaxSeats] = {};
    // The seats that shared the best value, one entry per tied board.
    std::vector<uint16_t> ties;

    void operator()(uint64_t boardKey, uint64_t boardMask) { addBest(seatsOf->bestSeats(boardKey, boardMask)); }
    void addBest(uint32_t tied)
    {
        if ((tied & (tied - 1)) == 0)
            ++wins[__builtin_ctz(tied)];
        else
            addTie(tied);
    }
    void addTie(uint32_t tied) { ties.push_back(static_cast<uint16_t>(tied)); }
};

// Hold'em before the flop with every seat known walks the boards in the same order, but
// scores most of them by their ranks. A seat holding h cards of a suit makes a flush only
// with 5 - h of them on the board; below that its hand is that of its ranks, the same on
// every board of the same ranks. So for each rank pattern of four board cards the
// outcome of each fifth card's rank (the seats sharing the best hand) is worked out once,
// and kept as sets of deck positions: per seat the fifth cards with which it wins alone,
// and the fifth cards that make a tie. Each four first cards of the walk then count their
// sole winners with one population count a seat, and only the boards that tie or may
// make a flush are taken one by one, in walking order: the wins and the sequence of ties
// are those of the plain walk.
class PreflopRankWalk
{
public:
    PreflopRankWalk(const HandEvaluatorBitMask& ev, const HoldemScorer& scorer, const int* deck, int r)
        : m_scorer(scorer), m_r(r), m_seats(scorer.seats)
    {
        int held[4] = {};
        for (int i = 0; i < m_seats; ++i)
            for (int s = 0; s < 4; ++s)
                held[s] = std::max(held[s], __builtin_popcountll(scorer.holeMask[i] & (uint64_t{0xFFFF} << (16 * s))));
        // A suit's nibble of the board's key, plus 3 + h, reaches 8 at 5 - h cards.
        for (int s = 0; s < 4; ++s)
            m_flushBias += static_cast<uint64_t>(3 + held[s]) << (32 + 4 * s);
        // Per suit and number of board cards of it still missing for a flush, the seats
        // holding enough of the suit.
        for (int s = 0; s < 4; ++s)
            for (int i = 0; i < m_seats; ++i)
            {
                const int n = __builtin_popcountll(scorer.holeMask[i] & (uint64_t{0xFFFF} << (16 * s)));
                for (int needed = 0; needed <= n; ++needed)
                    m_flushers[s][needed] |= 1u << i;
            }
        int avail[13] = {};
        uint32_t rankKey[13] = {};
        uint64_t rankPositions[13] = {};
        uint64_t suitPositions[4] = {};
        for (int i = 0; i < r; ++i)
        {
            m_key[i] = ev.cardKey(deck[i]);
            m_mask[i] = ev.cardMask(deck[i]);
            m_rank[i] = static_cast<uint8_t>(rankOf(deck[i]));
            ++avail[m_rank[i]];
            rankKey[m_rank[i]] = static_cast<uint32_t>(m_key[i]);
            rankPositions[m_rank[i]] |= uint64_t{1} << i;
            suitPositions[suitOf(deck[i])] |= uint64_t{1} << i;
        }
        for (uint32_t f = 0; f < 16; ++f)
            for (int s = 0; s < 4; ++s)
                if (f & (1u << s))
                    m_suitsPositions[f] |= suitPositions[s];

        // The outcome of every rank pattern of five cards the deck allows, by its slot in
        // the rank hash; the hole cards add at most two to a suit, so the rank key alone
        // (without suit counts) is evaluated without a flush. Only the slots written here
        // are read below, so the thread's table is reused as it is.
        // An outcome is the best strength rank (upper half) and the seats that hold it.
        thread_local std::vector<uint32_t> outcome(HandEvaluatorBitMask::kRankKeySlots);
        int count[13] = {};
        auto fives = [&](auto&& self, int rank, int left, uint32_t key) -> void {
            if (left == 0)
            {
                uint32_t v[kMaxSeats];
                uint32_t best = 0;
                for (int i = 0; i < m_seats; ++i)
                {
                    v[i] = ev.getKeyHandRank(key + (scorer.holeKey[i] & 0xFFFFFFFFu), 0);
                    best = std::max(best, v[i]);
                }
                uint32_t tied = 0;
                for (int i = 0; i < m_seats; ++i)
                    if (v[i] == best)
                        tied |= 1u << i;
                outcome[ev.rankKeySlot(key)] = best << 16 | tied;
                return;
            }
            if (rank == 13)
                return;
            for (int c = std::min(avail[rank], left); c >= 0; --c)
                self(self, rank + 1, left - c, key + c * rankKey[rank]);
        };
        fives(fives, 0, 5, 0);

        // The rows of the rank patterns of four cards, found by their rank key. A fifth
        // rank the four already use up has no card left after them in the deck.
        auto fours = [&](auto&& self, int rank, int left, uint32_t key) -> void {
            if (left == 0)
            {
                const uint32_t row = static_cast<uint32_t>(m_ties.size());
                m_ties.push_back(0);
                m_wins.resize(m_wins.size() + m_seats, 0);
                m_outcome.resize(m_outcome.size() + 13, 0);
                for (int fifth = 0; fifth < 13; ++fifth)
                {
                    if (count[fifth] >= avail[fifth])
                        continue;
                    const uint32_t best = outcome[ev.rankKeySlot(key + rankKey[fifth])];
                    const uint32_t tied = best & 0xFFFFu;
                    m_outcome[13 * row + fifth] = best;
                    if (tied & (tied - 1))
                        m_ties[row] |= rankPositions[fifth];
                    else
                        m_wins[m_seats * row + __builtin_ctz(tied)] |= rankPositions[fifth];
                }
                uint32_t place = hashOf(key);
                while (m_places[place].row != kNoRow)
                    place = (place + 1) & (kPlaces - 1);
                m_places[place] = {key, row};
                return;
            }
            if (rank == 13)
                return;
            for (int c = std::min(avail[rank], left); c >= 0; --c)
            {
                count[rank] = c;
                self(self, rank + 1, left - c, key + c * rankKey[rank]);
            }
            count[rank] = 0;
        };
        m_places.assign(kPlaces, Place{0, kNoRow});
        m_ties.reserve(1820);
        m_wins.reserve(1820 * m_seats);
        m_outcome.reserve(1820 * 13);
        fours(fours, 0, 4, 0);

        // Rank patterns of one to three cards, and per pattern and next rank the pattern
        // (or for three cards the row) it leads to: the walk finds a row by array reads.
        // Patterns of fewer than four cards get numbers above every row in the same table.
        uint32_t patterns = static_cast<uint32_t>(m_ties.size());
        auto number = [&](auto&& self, int rank, int left, uint32_t key) -> void {
            if (left == 0)
            {
                uint32_t place = hashOf(key);
                while (m_places[place].row != kNoRow)
                    place = (place + 1) & (kPlaces - 1);
                m_places[place] = {key, patterns++};
                return;
            }
            if (rank == 13)
                return;
            for (int c = std::min(avail[rank], left); c >= 0; --c)
                self(self, rank + 1, left - c, key + c * rankKey[rank]);
        };
        for (int cards = 0; cards <= 3; ++cards)
            number(number, 0, cards, 0);
        m_next.assign(static_cast<size_t>(patterns) * 13, 0);
        auto link = [&](auto&& self, int rank, int left, uint32_t key) -> void {
            if (left == 0)
            {
                const uint32_t from = findPlace(key);
                for (int next = 0; next < 13; ++next)
                    if (count[next] < avail[next])
                        m_next[13 * from + next] = findPlace(key + rankKey[next]);
                return;
            }
            if (rank == 13)
                return;
            for (int c = std::min(avail[rank], left); c >= 0; --c)
            {
                count[rank] = c;
                self(self, rank + 1, left - c, key + c * rankKey[rank]);
            }
            count[rank] = 0;
        };
        for (int cards = 0; cards <= 3; ++cards)
            link(link, 0, cards, 0);
        m_empty = findPlace(0);
    }

    // The boards whose first two cards are deck positions a < b, in walking order: the
    // sole winners counted and the ties logged; the number of boards.
    int64_t boardsFrom(int a, int b, HoldemTieLog& log) const
    {
        static const bool popcnt = __builtin_cpu_supports("popcnt");
        return popcnt ? boardsFromWithPopcnt(a, b, log) : boardsFromPlain(a, b, log);
    }

private:
    static constexpr uint32_t kPlaces = 4096;
    static constexpr uint32_t kNoRow = 0xFFFFFFFFu;
    struct Place
    {
        uint32_t key;
        uint32_t row;
    };
    static uint32_t hashOf(uint32_t key) { return (key * 0x9E3779B1u) >> 20; }
    // The number of a rank pattern of up to four cards the deck allows (for four cards,
    // its row).
    uint32_t findPlace(uint32_t key) const
    {
        uint32_t place = hashOf(key);
        while (m_places[place].key != key || m_places[place].row == kNoRow)
            place = (place + 1) & (kPlaces - 1);
        return m_places[place].row;
    }

    // The seats holding the best hand on a board that may give a flush in one suit (two
    // suits cannot both reach three cards). Only the seats holding enough of the suit are
    // evaluated: a flush beats whatever else seven cards make, so nobody's hand is below
    // that of its ranks, and the others' hands are theirs, known from `byRanks`.
    uint32_t withFlushes(uint64_t boardKey, uint64_t boardMask, uint32_t byRanks) const
    {
        const uint32_t at = static_cast<uint32_t>((boardKey + m_flushBias) >> 32) & 0x8888u;
        const int suit = __builtin_ctz(at) >> 2;
        const int onBoard = static_cast<int>((boardKey >> (32 + 4 * suit)) & 0xF);
        const uint32_t flushers = m_flushers[suit][std::max(0, 5 - onBoard)];
        const uint32_t rankBest = byRanks >> 16;
        uint32_t best = 0;
        uint32_t holders = 0;
        for (uint32_t f = flushers; f; f &= f - 1)
        {
            const int i = __builtin_ctz(f);
            const uint32_t v = m_scorer.ev.getKeyHandRank(boardKey + m_scorer.holeKey[i], boardMask | m_scorer.holeMask[i]);
            if (v > best)
            {
                best = v;
                holders = 0;
            }
            if (v == best)
                holders |= 1u << i;
        }
        uint32_t tied = 0;
        if (best >= rankBest)
            tied |= holders;
        if (best <= rankBest)
            tied |= byRanks & 0xFFFFu & ~flushers;
        return tied;
    }

    [[gnu::target("popcnt")]] int64_t boardsFromWithPopcnt(int a, int b, HoldemTieLog& log) const
    {
        return walk(a, b, log);
    }
    int64_t boardsFromPlain(int a, int b, HoldemTieLog& log) const { return walk(a, b, log); }

    [[gnu::always_inline]] inline int64_t walk(int a, int b, HoldemTieLog& log) const
    {
        const int r = m_r;
        const int seats = m_seats;
        const uint64_t deckPositions = r >= 64 ? ~uint64_t{0} : (uint64_t{1} << r) - 1;
        const uint32_t* next = m_next.data();
        uint32_t won[kMaxSeats] = {};
        int64_t boards = 0;
        const uint64_t kb = m_key[a] + m_key[b];
        const uint64_t mb = m_mask[a] | m_mask[b];
        const uint32_t pb = next[13 * next[13 * m_empty + m_rank[a]] + m_rank[b]];
        for (int c = b + 1; c < r; ++c)
        {
            const uint64_t kc = kb + m_key[c];
            const uint64_t mc = mb | m_mask[c];
            const uint32_t* pc = next + 13 * next[13 * pb + m_rank[c]];
            for (int d = c + 1; d < r; ++d)
            {
                const uint64_t kd = kc + m_key[d];
                const uint64_t md = mc | m_mask[d];
                const uint32_t row = pc[m_rank[d]];
                // The suits whose card as the fifth could make a flush (all of them when
                // the four already can), and the fifth cards of those suits.
                const uint32_t now = static_cast<uint32_t>((kd + m_flushBias) >> 32);
                const uint32_t next = static_cast<uint32_t>((kd + m_flushBias + (uint64_t{0x1111} << 32)) >> 32);
                const uint32_t flushSuits = (now & 0x8888u) ? 0xFu
                                                            : ((next >> 3) & 1) | ((next >> 6) & 2) |
                                                                  ((next >> 9) & 4) | ((next >> 12) & 8);
                const uint64_t after = deckPositions & ~((uint64_t{2} << d) - 1);
                const uint64_t flushing = after & m_suitsPositions[flushSuits];
                const uint64_t plain = after & ~flushing;
                const uint64_t* wins = m_wins.data() + seats * row;
                for (int i = 0; i < seats; ++i)
                    won[i] += static_cast<uint32_t>(__builtin_popcountll(wins[i] & plain));
                const uint32_t* outcome = m_outcome.data() + 13 * row;
                for (uint64_t one = (m_ties[row] & plain) | flushing; one; one &= one - 1)
                {
                    const int e = __builtin_ctzll(one);
                    const uint32_t byRanks = outcome[m_rank[e]];
                    log.addBest((flushing >> e) & 1 ? withFlushes(kd + m_key[e], md | m_mask[e], byRanks)
                                                    : byRanks & 0xFFFFu);
                }
                boards += r - d - 1;
            }
        }
        for (int i = 0; i < seats; ++i)
            log.wins[i] += won[i];
        return boards;
    }

    const HoldemScorer& m_scorer;
    int m_r;
    int m_seats;
    uint64_t m_flushBias = 0;
    uint64_t m_key[52];
    uint64_t m_mask[52];
    uint8_t m_rank[52];
    // Per set of suits, the deck positions of their cards.
    uint64_t m_suitsPositions[16] = {};
    // Per row (rank pattern of four cards): per seat the positions of the fifth cards
    // with which it wins alone; the positions of those that make a tie; per fifth rank
    // the seats sharing the best hand.
    std::vector<uint64_t> m_wins;
    std::vector<uint64_t> m_ties;
    std::vector<uint32_t> m_outcome;
    std::vector<Place> m_places;
    uint32_t m_flushers[4][6] = {};
    // Per rank pattern of up to three cards, by next rank: the pattern it leads to.
    std::vector<uint32_t> m_next;
    uint32_t m_empty = 0;
};

// Boards worth spreading over threads: below this many seat evaluations the threads cost
// more than they save.
constexpr int64_t kParallelEvaluations = 1000000;

// The processors the program may run on (its affinity, as taskset or a container leaves
// it; the machine's when that cannot be read), at most eight.
int parallelParts()
{
    static const int parts = [] {
        unsigned n = vnx::thread::getHardwareConcurrencyCount();
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
            n = static_cast<unsigned>(CPU_COUNT(&allowed));
        return static_cast<int>(std::clamp(n, 1u, 8u));
    }();
    return parts;
}

// The walk of case 5 of enumerateBoards for `scorer`, on several threads; false when it
// was not worth it or no thread could be started (nothing is counted then).
bool enumerateHoldemInParallel(const HandEvaluatorBitMask& ev, const int* deck, int r, uint64_t key, uint64_t mask,
                               HoldemScorer& scorer, const PreflopRankWalk* byRanks, int64_t& boards)
{
    const int parts = parallelParts();
    const double total = static_cast<double>(r) * (r - 1) * (r - 2) * (r - 3) * (r - 4) / 120;
    if (parts < 2 || r < 5 || total * scorer.seats < kParallelEvaluations)
        return false;
    uint64_t k[52];
    uint64_t m[52];
    for (int i = 0; i < r; ++i)
    {
        k[i] = ev.cardKey(deck[i]);
        m[i] = ev.cardMask(deck[i]);
    }
    // One log per pair of first cards, claimed in walking order by whichever thread is free.
    std::vector<std::pair<int, int>> firstCards;
    for (int a = 0; a < r; ++a)
        for (int b = a + 1; b < r; ++b)
            firstCards.emplace_back(a, b);
    const int units = static_cast<int>(firstCards.size());
    std::vector<HoldemTieLog> logs(units, HoldemTieLog(&scorer));
    std::vector<int64_t> counts(units, 0);
    std::atomic<int> next{0};
    // Each unit is walked into a log of the thread's own and stored when done: logs side by
    // side in memory, written by different threads board after board, would slow each
    // other down.
    auto work = [&] {
        for (int u = next++; u < units; u = next++)
        {
            HoldemTieLog log(&scorer);
            const int a = firstCards[u].first;
            const int b = firstCards[u].second;
            counts[u] = byRanks ? byRanks->boardsFrom(a, b, log) : fiveCardBoardsFrom(a, b, k, m, r, key, mask, log);
            logs[u] = std::move(log);
        }
    };
    vnx::thread::runOnThreads(static_cast<unsigned int>(parts), work);

    boards = 0;
    for (int u = 0; u < units; ++u)
    {
        boards += counts[u];
        for (int i = 0; i < scorer.seats; ++i)
            scorer.wins[i] += logs[u].wins[i];
        for (const uint16_t tied : logs[u].ties)
        {
            const double share = kShare[__builtin_popcount(tied)];
            for (int i = 0; i < scorer.seats; ++i)
                if (tied & (1u << i))
                    scorer.tieShare[i] += share;
        }
    }
    return true;
}

// numTrials random completions: the missing board cards, then the unknown seats' cards,
// each drawn uniformly from the cards still left. The drawn cards move to the end of the
// deck instead of being put back: the deck stays a permutation of the same cards, which
// draws uniform positions from just as well as a fresh copy.
template <class Scorer>
void randomBoards(const HandEvaluatorBitMask& ev, const int* deck, int r, int missing, int firstUnknown, int seats,
                  int cardsPerHand, int numTrials, uint64_t key, uint64_t mask, Scorer& score)
{
    TrialRandom random;
    int cards[52];
    std::copy(deck, deck + r, cards);
    int hole[4];
    for (int t = 0; t < numTrials; ++t)
    {
        int left = r;
        uint64_t k = key;
        uint64_t m = mask;
        for (int i = 0; i < missing; ++i)
        {
            const int p = random.upTo(static_cast<uint32_t>(left));
            const int c = cards[p];
            cards[p] = cards[--left];
            cards[left] = c;
            k += ev.cardKey(c);
            m |= ev.cardMask(c);
        }
        for (int s = firstUnknown; s < seats; ++s)
        {
            for (int i = 0; i < cardsPerHand; ++i)
            {
                const int p = random.upTo(static_cast<uint32_t>(left));
                hole[i] = cards[p];
                cards[p] = cards[--left];
                cards[left] = hole[i];
            }
            score.setSeat(s, hole);
        }
        score(k, m);
    }
}
} // namespace

// ---- Tables ---------------------------------------------------------------------------------

void HandEvaluatorBitMask::initTables()
{
    static std::once_flag once;
    std::call_once(once, buildTables);
}

void HandEvaluatorBitMask::buildTables()
{
    for (int c = 1; c <= 52; ++c)
    {
        m_cardMask[c - 1] = maskOf(c);
        m_cardKey[c - 1] = kRankKeys[rankOf(c)] | (uint64_t{1} << (32 + 4 * suitOf(c)));
    }
    for (uint32_t m = 0; m < 8192; ++m)
    {
        m_rankCount[m] = static_cast<uint8_t>(bitCount(m));
        uint8_t top = 0;
        for (int t = 14; t >= 6 && !top; --t)
        {
            const uint32_t run = 0x1Fu << (t - 6);
            if ((m & run) == run)
                top = static_cast<uint8_t>(t);
        }
        if (!top && (m & 0x100F) == 0x100F)
            top = 5;
        m_straightTop[m] = top;
        m_topFive[m] = topBits(m, 5);
        m_topThree[m] = topBits(m, 3);
        m_topTwo[m] = topBits(m, 2);
        m_topOne[m] = topBits(m, 1);
        uint32_t key = 0;
        for (int r = 0; r < 13; ++r)
            if (m & (1u << r))
                key += kRankKeys[r];
        m_suitKey[m] = key | (m_rankCount[m] >= 5 ? kSuitFlush : 0);
    }
    for (int r = 0; r < 13; ++r)
        m_rankNumber[1u << r] = static_cast<uint8_t>(r + 2);
    for (int lo = 1; lo <= 52; ++lo)
    {
        int sum = 0;
        for (int k = 1; k < lo; ++k)
            sum += 52 - k;
        m_lutCvCPre[lo - 1] = static_cast<uint16_t>(sum);
    }
    for (int i = 0; i < 1326; ++i)
        m_lutLutHandIdx[i] = static_cast<uint32_t>(i * 1325 - i * (i - 1) / 2);

    if (!buildRankHash())
        throw std::logic_error("hand evaluator: rank hash could not be built");
}

bool HandEvaluatorBitMask::buildRankHash()
{
    // Every rank multiset of five to seven cards, no rank more than four times, with its
    // value by the rule on cards whose suits rotate (no suit gets five, so no flush).
    struct Entry
    {
        uint32_t key;
        uint32_t value;
    };
    std::vector<Entry> entries;
    entries.reserve(73775);
    int counts[13] = {};
    auto visit = [&](auto&& self, int rank, int cards) -> void {
        if (rank == 13)
        {
            if (cards < 5)
                return;
            uint64_t mask = 0;
            uint32_t key = 0;
            int suit = 0;
            for (int r = 0; r < 13; ++r)
                for (int c = 0; c < counts[r]; ++c)
                {
                    mask |= uint64_t{1} << (16 * (suit++ % 4) + r + 3);
                    key += kRankKeys[r];
                }
            entries.push_back({key, valueByRule(mask, cards)});
            return;
        }
        for (int c = 0; c <= 4 && cards + c <= 7; ++c)
        {
            counts[rank] = c;
            self(self, rank + 1, cards + c);
        }
        counts[rank] = 0;
    };
    visit(visit, 0, 0);

    // Flush values by the rule on the flush suit alone (with seven cards a flush leaves
    // no room for a full house or four of a kind).
    std::vector<uint32_t> flushValue(8192, 0);
    for (uint32_t m = 0; m < 8192; ++m)
        if (m_rankCount[m] >= 5)
            flushValue[m] = valueByRule(static_cast<uint64_t>(m) << 3, std::min<int>(m_rankCount[m], 7));

    // Strength ranks: the distinct values in ascending order, counted from 1.
    std::vector<uint32_t> values;
    values.reserve(entries.size() + 8192);
    for (const Entry& e : entries)
        values.push_back(e.value);
    for (uint32_t v : flushValue)
        if (v)
            values.push_back(v);
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    if (values.size() != static_cast<size_t>(kHandRanks))
        return false;
    m_valueOfRank[0] = 0;
    for (int i = 0; i < kHandRanks; ++i)
        m_valueOfRank[i + 1] = values[i];
    auto rankOfValue = [&](uint32_t v) {
        return static_cast<uint16_t>(std::lower_bound(values.begin(), values.end(), v) - values.begin() + 1);
    };
    for (uint32_t m = 0; m < 8192; ++m)
        m_flushRank[m] = flushValue[m] ? rankOfValue(flushValue[m]) : 0;

    constexpr int buckets = 1 << kRankBucketBits;
    std::vector<std::vector<uint32_t>> members(buckets);
    for (uint32_t i = 0; i < entries.size(); ++i)
        members[(entries[i].key * kRankHashMul) >> (64 - kRankBucketBits)].push_back(i);
    std::vector<int> order(buckets);
    for (int b = 0; b < buckets; ++b)
        order[b] = b;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return members[a].size() > members[b].size(); });

    // Largest buckets first, each at the smallest displacement that puts all its keys on
    // free slots.
    std::vector<uint8_t> used(kRankSlots, 0);
    std::vector<uint32_t> base;
    for (int b : order)
    {
        const std::vector<uint32_t>& list = members[b];
        if (list.empty())
            break;
        base.clear();
        for (uint32_t i : list)
            base.push_back(rankPlace(entries[i].key * kRankHashMul));
        uint32_t d = 0;
        for (;; ++d)
        {
            bool free = true;
            for (size_t i = 0; i < base.size() && free; ++i)
            {
                const uint32_t s = base[i] + d;
                if (s >= kRankSlots)
                    return false;
                free = !used[s];
                for (size_t j = 0; j < i && free; ++j)
                    free = base[j] + d != s;
            }
            if (free)
                break;
        }
        m_rankBucket[b] = static_cast<uint16_t>(d);
        for (size_t i = 0; i < base.size(); ++i)
        {
            used[base[i] + d] = 1;
            m_rankRank[base[i] + d] = rankOfValue(entries[list[i]].value);
        }
    }
    return true;
}

uint32_t HandEvaluatorBitMask::valueByRule(uint64_t mask, int count)
{
    const uint32_t ms[4] = {static_cast<uint32_t>(mask >> 3) & 0x1FFF, static_cast<uint32_t>(mask >> 19) & 0x1FFF,
                            static_cast<uint32_t>(mask >> 35) & 0x1FFF, static_cast<uint32_t>(mask >> 51) & 0x1FFF};
    const uint32_t all = ms[0] | ms[1] | ms[2] | ms[3];
    const int k = m_rankCount[all];
    const int d = count - k;

    if (k >= 5)
    {
        uint32_t value = 0;
        int flush = -1;
        for (int s = 0; s < 4 && flush < 0; ++s)
            if (m_rankCount[ms[s]] >= 5)
                flush = s;
        if (flush >= 0)
        {
            const uint32_t f = ms[flush];
            if (m_straightTop[f])
                return 9u << kCategoryShift | m_straightTop[f];
            value = 6u << kCategoryShift | m_topFive[f];
        }
        else if (m_straightTop[all])
            value = 5u << kCategoryShift | m_straightTop[all];
        if (value && d < 3)
            return value;
    }

    if (d == 0)
        return 1u << kCategoryShift | m_topFive[all];
    if (d == 1)
    {
        const uint32_t once = ms[0] ^ ms[1] ^ ms[2] ^ ms[3];
        const uint32_t pair = all ^ once;
        return 2u << kCategoryShift | static_cast<uint32_t>(m_rankNumber[pair]) << 16 | m_topThree[once];
    }

    int held[13];
    for (int r = 0; r < 13; ++r)
        held[r] = ((ms[0] >> r) & 1) + ((ms[1] >> r) & 1) + ((ms[2] >> r) & 1) + ((ms[3] >> r) & 1);

    if (d == 2)
    {
        for (int r = 12; r >= 0; --r)
            if (held[r] == 3)
                return 4u << kCategoryShift | static_cast<uint32_t>(r) << 16 | m_topTwo[all & ~(1u << r)];
        int first = -1;
        for (int r = 12; r >= 0; --r)
            if (held[r] == 2)
            {
                if (first < 0)
                    first = r;
                else
                {
                    const uint32_t rest = all & ~(1u << first) & ~(1u << r);
                    return 3u << kCategoryShift | static_cast<uint32_t>(first) << 16 |
                           static_cast<uint32_t>(r) << 8 | m_rankNumber[m_topOne[rest]];
                }
            }
        return 0;
    }

    const uint32_t quads = ms[0] & ms[1] & ms[2] & ms[3];
    if (quads)
        return 8u << kCategoryShift | static_cast<uint32_t>(m_rankNumber[quads]) << 16 |
               m_rankNumber[m_topOne[all ^ quads]];
    int three = -1;
    int pairs[3];
    int numPairs = 0;
    for (int r = 12; r >= 0; --r)
    {
        if (held[r] == 3 && three < 0)
            three = r;
        else if (held[r] >= 2 && numPairs < 3)
            pairs[numPairs++] = r;
    }
    if (three >= 0 && numPairs > 0)
        return 7u << kCategoryShift | static_cast<uint32_t>(three) << 16 | static_cast<uint32_t>(pairs[0]);
    if (numPairs >= 2)
    {
        const uint32_t rest = all & ~(1u << pairs[0]) & ~(1u << pairs[1]);
        return 3u << kCategoryShift | static_cast<uint32_t>(pairs[0]) << 16 | static_cast<uint32_t>(pairs[1]) << 8 |
               m_rankNumber[m_topOne[rest]];
    }
    return 0;
}

// ---- Evaluator ----------------------------------------------------------------------------

HandEvaluatorBitMask::HandEvaluatorBitMask(bool useCache)
    : m_useCache(useCache)
{
    initTables();
    for (uint32_t m = 0; m < 256; ++m)
        m_lowValue[m] = bitCount(m) >= 5 ? m : kNoLow;
}

HandEvaluatorBitMask::~HandEvaluatorBitMask() = default;

// The keys and masks add up while the cards are checked, which spares the per-suit
// look-ups of the mask form; each count has a loop of its own, unrolled.
template <int count>
uint32_t HandEvaluatorBitMask::cardsValue(const int* cards) const
{
    uint64_t mask = 0;
    uint64_t key = 0;
    for (int i = 0; i < count; ++i)
    {
        const unsigned index = static_cast<unsigned>(cards[i] - 1);
        if (index >= 52)
            return 0;
        const uint64_t m = m_cardMask[index];
        if (mask & m)
            return 0;
        mask |= m;
        key += m_cardKey[index];
    }
    return keyValue(key, mask);
}

uint32_t HandEvaluatorBitMask::getHoldemHandValue(const int* cards, int count) const
{
    if (!cards)
        return 0;
    switch (count)
    {
    case 5:
        return cardsValue<5>(cards);
    case 6:
        return cardsValue<6>(cards);
    case 7:
        return cardsValue<7>(cards);
    default:
        return 0;
    }
}

void HandEvaluatorBitMask::getHoldemEquityValues(const int* const* hands, int numHands, int numRandom,
                                                 const int* board, int boardCount, const int* dead, int deadCount,
                                                 int numTrials, double* results, int resultCount,
                                                 EquityDetails* details) const
{
    if (numHands + numRandom >= 2)
        getEquityValues(hands, numHands, numRandom, board, boardCount, dead, deadCount, numTrials, results,
                        resultCount, eGameHoldem, details);
}

void HandEvaluatorBitMask::getOmahaEquityValues(bool hiLo, const int* const* hands, int numHands, int numRandom,
                                                const int* board, int boardCount, const int* dead, int deadCount,
                                                int numTrials, double* results, int resultCount,
                                                EquityDetails* details) const
{
    if (numHands + numRandom >= 2)
        getEquityValues(hands, numHands, numRandom, board, boardCount, dead, deadCount, numTrials, results,
                        resultCount, hiLo ? eGameOmahaHiLo : eGameOmaha, details);
}

void HandEvaluatorBitMask::getEquityValues(const int* const* hands, int numHands, int numRandom, const int* board,
                                           int boardCount, const int* dead, int deadCount, int numTrials,
                                           double* results, int resultCount, eGameType game,
                                           EquityDetails* details) const
{
    const int seats = std::min(numHands + numRandom, kMaxSeats);
    if (seats < 2 || numHands < 0 || numHands > kMaxSeats || boardCount < 0 || boardCount > 5 || deadCount < 0)
        return;
    const int cardsPerHand = game == eGameHoldem ? 2 : 4;
    const int known = std::min(numHands, seats);
    if (!results)
        resultCount = 0;

    // Cards the caller promised to be distinct and 1..52; a call that breaks the promise
    // gets nothing rather than a read outside the tables.
    uint64_t used = 0;
    if (numHands > 0 && !hands)
        return;
    for (int i = 0; i < numHands; ++i)
        if (!addCards(hands[i], cardsPerHand, used))
            return;
    if (!addCards(board, boardCount, used) || !addCards(dead, deadCount, used))
        return;

    const int reported = std::min(seats, resultCount);
    if (details && details->seat_details.getCount() < seats)
        while (details->seat_details.getCount() < seats)
            details->seat_details.add(EquityDetails::seat_entry());

    // Heads-up Hold'em before the flop: one look-up in the shipped tables.
    const bool headsUpPreflop = boardCount == 0 && numHands == 2 && game == eGameHoldem && deadCount == 0 &&
                                numRandom == 0;
    if (headsUpPreflop)
        if (const HeadsUpTables* tables = headsUpTables())
        {
            int lo[2];
            int hi[2];
            for (int i = 0; i < 2; ++i)
            {
                lo[i] = std::min(hands[i][0], hands[i][1]);
                hi[i] = std::max(hands[i][0], hands[i][1]);
            }
            const int a = (lo[1] * 256 + hi[1] < lo[0] * 256 + hi[0]) ? 1 : 0;
            const int b = 1 - a;
            const int position = headsUpTablePosition(headsUpHandNumber(lo[a], hi[a]), headsUpHandNumber(lo[b], hi[b]));
            double equity[2];
            equity[a] = tables->equity[position] / 65535.0;
            equity[b] = 1.0 - equity[a];
            if (details)
            {
                const double t = tables->ties[position];
                equity[0] -= t / 65535.0;
                equity[1] -= t / 65535.0;
                details->seat_details[0].hi_ties = 2 * t / 65535.0;
                details->seat_details[1].hi_ties = 2 * t / 65535.0;
                EquityDetails::pot_pct_details record(2);
                record.pct[0] = 1;
                record.hi_rank[1] = 1;
                record.count = static_cast<int32_t>(equity[0] * kHeadsUpBoards);
                details->insertPotPctDetails(record);
                record.pct[0] = 0;
                record.pct[1] = 1;
                record.hi_rank[0] = 1;
                record.hi_rank[1] = 0;
                record.count = static_cast<int32_t>(equity[1] * kHeadsUpBoards);
                details->insertPotPctDetails(record);
                record.pct[0] = 0.5;
                record.pct[1] = 0.5;
                record.hi_rank[0] = 0;
                record.count = static_cast<int32_t>(t * 52.25616845960174);
                details->insertPotPctDetails(record);
            }
            for (int i = 0; i < reported; ++i)
                results[i] = equity[i];
            return;
        }

    // Cache look-up.
    const bool cached = m_useCache && numRandom <= 0;
    wxString key;
    if (cached)
    {
        key = makeCacheKey(hands, numHands, cardsPerHand, board, boardCount, dead, deadCount, details != nullptr,
                           game);
        std::lock_guard<std::recursive_mutex> lock(cacheLock());
        const auto found = cacheMap().find(key);
        if (found != cacheMap().end())
        {
            const cache_entry& entry = found->second;
            const int n = std::min(entry.results.getCount(), resultCount);
            for (int i = 0; i < n; ++i)
                results[i] = entry.results[i];
            if (details)
            {
                *details = entry.details;
                for (int i = 0; i < entry.ties.getCount() && i < details->seat_details.getCount(); ++i)
                    details->seat_details[i].hi_ties = entry.ties[i];
            }
            return;
        }
    }

    // The deck without the known cards; a removal moves the last card into the gap.
    int deck[52];
    int r = 52;
    for (int c = 0; c < 52; ++c)
        deck[c] = c + 1;
    auto removeCard = [&](int card) {
        for (int i = 0; i < r; ++i)
            if (deck[i] == card)
            {
                deck[i] = deck[--r];
                return;
            }
    };
    for (int i = 0; i < numHands; ++i)
        for (int c = 0; c < cardsPerHand; ++c)
            removeCard(hands[i][c]);
    for (int i = 0; i < boardCount; ++i)
        removeCard(board[i]);
    for (int i = 0; i < deadCount; ++i)
        removeCard(dead[i]);

    uint64_t boardKey = 0;
    uint64_t boardMask = 0;
    for (int i = 0; i < boardCount; ++i)
    {
        boardKey += cardKey(board[i]);
        boardMask |= cardMask(board[i]);
    }

    // The method: exhaustive while affordable, random trials otherwise.
    const int unknown = seats - known;
    const int missing = 5 - boardCount;
    bool random = false;
    bool score = true;
    if (boardCount > 0)
    {
        if (numRandom > 0)
            random = true;
        else if (boardCount == 1 || boardCount == 2)
            score = false;
    }
    else if (!headsUpPreflop)
    {
        const double k = cardsPerHand * numHands + deadCount;
        const double boards = (52 - k) * (51 - k) * (50 - k) * (49 - k) * (48 - k) / 120;
        random = numRandom > 0 || boards > numTrials;
    }
    // Not enough cards left to complete a board and the unknown seats: nothing is scored.
    if (r < missing + (random ? unknown * cardsPerHand : 0))
        score = false;

    int64_t count = numTrials;
    double share[kMaxSeats] = {};
    double ties[kMaxSeats] = {};
    // Without details every completion can be counted by rank patterns. Hold'em takes
    // that road heads-up before the flop only: there the shares (halves) add up exactly
    // either way, more seats keep adding their fractions board by board, and the few
    // boards after a flop are quicker to walk.
    const bool byRanks =
        score && !random && !details && (game != eGameHoldem || (seats == 2 && boardCount == 0));
    if (byRanks)
    {
        const HandEquityByRanks::eGame rankGame = game == eGameHoldem  ? HandEquityByRanks::eHoldem
                                                  : game == eGameOmaha ? HandEquityByRanks::eOmaha
                                                                       : HandEquityByRanks::eOmahaHiLo;
        const HandEquityByRanks::Totals totals =
            HandEquityByRanks(*this, rankGame, seats, hands, board, boardCount, dead, deadCount).run();
        for (int i = 0; i < reported; ++i)
            results[i] = totals.boards > 0 ? static_cast<double>(totals.units[i]) / HandEquityByRanks::kPotUnits /
                                                 static_cast<double>(totals.boards)
                                           : 0.0;
    }
    else if (game == eGameHoldem)
    {
        HoldemScorer scorer{*this, seats, details};
        for (int i = 0; i < known; ++i)
            scorer.setSeat(i, hands[i]);
        if (score && random)
            randomBoards(*this, deck, r, missing, known, seats, 2, numTrials, boardKey, boardMask, scorer);
        else if (score && missing == 5 && !details && unknown == 0)
        {
            // Every board before the flop, most of them scored by their ranks.
            const PreflopRankWalk walk(*this, scorer, deck, r);
            if (!(seats >= 3 &&
                  enumerateHoldemInParallel(*this, deck, r, boardKey, boardMask, scorer, &walk, count)))
            {
                HoldemTieLog log(&scorer);
                count = 0;
                for (int a = 0; a < r; ++a)
                    for (int b = a + 1; b < r; ++b)
                        count += walk.boardsFrom(a, b, log);
                for (int i = 0; i < seats; ++i)
                    scorer.wins[i] += log.wins[i];
                for (const uint16_t tied : log.ties)
                    scorer.addTie(tied);
            }
        }
        else if (score)
        {
            if (!details && unknown == 0 && (missing == 1 || missing == 2))
                scorer.useAddedRanks(boardKey, boardMask);
            count = enumerateBoards(*this, deck, r, missing, boardKey, boardMask, scorer);
        }
        for (int i = 0; i < seats; ++i)
        {
            share[i] = details ? scorer.wins[i] : scorer.wins[i] + scorer.tieShare[i];
            ties[i] = scorer.tieCount[i];
        }
    }
    else
    {
        OmahaScorer omaha{*this, seats, game == eGameOmahaHiLo, details};
        OmahaScorer* scorer = &omaha;
        for (int i = 0; i < known; ++i)
            scorer->setSeat(i, hands[i]);
        if (score && random)
            randomBoards(*this, deck, r, missing, known, seats, 4, numTrials, boardKey, boardMask, *scorer);
        else if (score)
            count = enumerateBoards(*this, deck, r, missing, boardKey, boardMask, *scorer);
        for (int i = 0; i < seats; ++i)
            share[i] = scorer->equity[i];
        if (details)
            for (int i = 0; i < seats; ++i)
            {
                EquityDetails::seat_entry& e = details->seat_details[i];
                e.scoops += scorer->scoops[i];
                e.hi_wins += scorer->hiWins[i];
                e.hi_ties += scorer->hiTies[i];
                e.lo_wins += scorer->loWins[i];
                e.lo_ties += scorer->loTies[i];
            }
    }

    if (!byRanks)
        for (int i = 0; i < reported; ++i)
            results[i] = count > 0 ? share[i] / static_cast<double>(count) : 0.0;
    if (details && game == eGameHoldem)
        for (int i = 0; i < seats; ++i)
            details->seat_details[i].hi_ties = count > 0 ? ties[i] / static_cast<double>(count) : 0.0;

    if (!cached)
        return;
    cache_entry entry;
    entry.results.allocate(reported, 10);
    for (int i = 0; i < reported; ++i)
        entry.results[i] = results[i];
    if (details)
    {
        entry.ties.allocate(seats, 10);
        for (int i = 0; i < seats; ++i)
            entry.ties[i] = details->seat_details[i].hi_ties;
        entry.details = *details;
    }
    std::lock_guard<std::recursive_mutex> lock(cacheLock());
    std::map<wxString, cache_entry>& cache = cacheMap();
    const auto found = cache.find(key);
    if (found != cache.end())
        found->second = entry;
    else
    {
        // Full: the entry whose key sorts first goes (not the oldest).
        if (cache.size() >= kCacheEntries)
            cache.erase(cache.begin());
        cache.emplace(key, entry);
    }
}

// ---- Heads-up preflop ---------------------------------------------------------------------

HandEvaluatorBitMask::HeadsUpCounts HandEvaluatorBitMask::countHeadsUpBoards(const int* handA, const int* handB)
{
    HeadsUpCounts counts;
    uint64_t used = 0;
    if (!addCards(handA, 2, used) || !addCards(handB, 2, used))
        return counts;
    initTables();
    static const HandEvaluatorBitMask evaluator(false);
    const int* hands[2] = {handA, handB};
    const HandEquityByRanks::Totals totals =
        HandEquityByRanks(evaluator, HandEquityByRanks::eHoldem, 2, hands, nullptr, 0, nullptr, 0).run();
    counts.winsA = static_cast<uint32_t>(totals.wins[0]);
    counts.ties = static_cast<uint32_t>(totals.ties[0]);
    counts.winsB = static_cast<uint32_t>(totals.wins[1]);
    return counts;
}

int HandEvaluatorBitMask::headsUpHandNumber(int lo, int hi)
{
    initTables();
    return m_lutCvCPre[lo - 1] + (hi - lo - 1);
}

int HandEvaluatorBitMask::headsUpTablePosition(int a, int b)
{
    initTables();
    return static_cast<int>(m_lutLutHandIdx[a]) + (b - a - 1);
}

void HandEvaluatorBitMask::headsUpTableValues(const HeadsUpCounts& counts, uint16_t& equity, uint16_t& ties)
{
    // Exact integer forms of trunc(65535 (W + T/2) / n) and trunc(65535 T / 2n).
    const uint64_t n2 = uint64_t{2} * kHeadsUpBoards;
    equity = static_cast<uint16_t>(uint64_t{65535} * (uint64_t{2} * counts.winsA + counts.ties) / n2);
    ties = static_cast<uint16_t>(uint64_t{65535} * counts.ties / n2);
}

bool HandEvaluatorBitMask::loadHeadsUpTables(const wxString& path)
{
    const HeadsUpTables* tables = readHeadsUpFile(path);
    if (!tables)
        return false;
    std::lock_guard<std::mutex> lock(g_headsUpLock);
    // Tables that are replaced stay alive: another thread may still be reading them.
    static std::vector<const HeadsUpTables*> replaced;
    if (const HeadsUpTables* old = g_headsUp.load(std::memory_order_acquire))
        replaced.push_back(old);
    g_headsUp.store(tables, std::memory_order_release);
    return true;
}

bool HandEvaluatorBitMask::saveHeadsUpTables(const wxString& path, const uint16_t* equity, const uint16_t* ties)
{
    // File form: the magic "VNHUPF01", then little-endian 32-bit entry count, board count,
    // FNV-1a hash of the payload and a zero; the payload is the equity table, then the
    // tie table, each entry 16 bits little-endian.
    const size_t payload = size_t{4} * kHeadsUpEntries;
    std::vector<unsigned char> bytes(kHeadsUpHeader + payload);
    std::copy(kHeadsUpMagic, kHeadsUpMagic + 8, bytes.begin());
    auto putU32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    unsigned char* e = bytes.data() + kHeadsUpHeader;
    unsigned char* t = e + size_t{2} * kHeadsUpEntries;
    for (int i = 0; i < kHeadsUpEntries; ++i)
    {
        e[2 * i] = static_cast<unsigned char>(equity[i]);
        e[2 * i + 1] = static_cast<unsigned char>(equity[i] >> 8);
        t[2 * i] = static_cast<unsigned char>(ties[i]);
        t[2 * i + 1] = static_cast<unsigned char>(ties[i] >> 8);
    }
    putU32(8, kHeadsUpEntries);
    putU32(12, kHeadsUpBoards);
    putU32(16, fnv1a(e, payload));
    putU32(20, 0);

    const wxString temporary = path + ".tmp";
    FILE* f = std::fopen(temporary.utf8_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !written || std::rename(temporary.utf8_str(), path.utf8_str()) != 0)
    {
        std::remove(temporary.utf8_str());
        return false;
    }
    return true;
}

bool HandEvaluatorBitMask::hasHeadsUpTables()
{
    return headsUpTables() != nullptr;
}

bool HandEvaluatorBitMask::readHeadsUpTables(int position, uint16_t& equity, uint16_t& ties)
{
    const HeadsUpTables* tables = headsUpTables();
    if (!tables || position < 0 || position >= kHeadsUpEntries)
        return false;
    equity = tables->equity[position];
    ties = tables->ties[position];
    return true;
}

Array<wxString> HandEvaluatorBitMask::getCacheKeys()
{
    Array<wxString> keys;
    keys.allocate(0, 20);
    std::lock_guard<std::recursive_mutex> lock(cacheLock());
    for (const auto& entry : cacheMap())
        keys.add(entry.first);
    return keys;
}
