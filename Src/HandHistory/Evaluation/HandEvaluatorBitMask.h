#pragma once

#include <cstdint>

#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Evaluation/HandEvaluator.h"

// The program's hand evaluator: values of five to seven cards, and all-in equities of up
// to ten seats in Hold'em, Omaha and Omaha Hi/Lo (eight or better) with any known part of
// the board, dead cards and seats with unknown cards. Boards are enumerated exhaustively
// while their number stays within the caller's trial budget and drawn at random beyond
// it; heads-up Hold'em before the flop is answered from two precomputed tables. Results
// may be kept in a small process-wide cache.
//
// Hand value: an unsigned number, larger is better, equal values tie. The category
// (1 high card ... 9 straight flush) stands in bits 24-27; below it, rank indexes (0 deuce
// ... 12 ace), rank numbers (2 ... 14) and rank masks (bit 0 deuce ... bit 12 ace):
//   1 high card        low bits: mask of the five highest ranks
//   2 one pair         bits 16-23: rank number of the pair; low bits: mask of the three
//                      highest other ranks
//   3 two pair         bits 16-23 / 8-15: rank indexes of the higher / lower pair;
//                      bits 0-7: rank number of the kicker
//   4 three of a kind  bits 16-23: rank index; low bits: mask of the two highest others
//   5 straight         low bits: rank number of the top card (the wheel is 5)
//   6 flush            low bits: mask of the five highest ranks of the flush suit
//   7 full house       bits 16-23: rank index of the three; low bits: index of the pair
//   8 four of a kind   bits 16-23: rank number of the four; low bits: the kicker's
//   9 straight flush   low bits: rank number of the top card
//
// Card mask: card c sets bit 16 x suit + rank + 3, so each suit owns a 16-bit field whose
// bits 3-15 hold its ranks.
//
// Shared tables are built once per process on the first construction and only read
// afterwards, so any number of threads may evaluate at once.
class HandEvaluatorBitMask : public HandEvaluator
{
public:
    enum eGameType
    {
        eGameHoldem = 0,    // two hole cards
        eGameOmaha = 1,     // four hole cards, high only
        eGameOmahaHiLo = 2  // four hole cards, pot split with the best qualifying low
    };

    // Boards of five cards out of the 48 left by two known hands.
    static constexpr int kHeadsUpBoards = 1712304;
    // Pairs (i, j), i < j, of the 1,326 two-card hands.
    static constexpr int kHeadsUpEntries = 878475;
    // The shipped file of the two heads-up tables, in the program's data folder.
    static const char* const kHeadsUpFileName;
    // No qualifying low.
    static constexpr uint32_t kNoLow = 99999;

    explicit HandEvaluatorBitMask(bool useCache);
    ~HandEvaluatorBitMask() override;

    using HandEvaluator::getHoldemEquityValues;
    using HandEvaluator::getOmahaEquityValues;

    uint32_t getHoldemHandValue(const int* cards, int count) const override;
    void getHoldemEquityValues(const int* const* hands, int numHands, int numRandom, const int* board,
                               int boardCount, const int* dead, int deadCount, int numTrials, double* results,
                               int resultCount, EquityDetails* details) const override;
    void getOmahaEquityValues(bool hiLo, const int* const* hands, int numHands, int numRandom, const int* board,
                              int boardCount, const int* dead, int deadCount, int numTrials, double* results,
                              int resultCount, EquityDetails* details) const override;

    // The enumeration behind both equity operations, for min(numHands + numRandom, 10)
    // seats. The caller guarantees distinct cards 1..52 (calls that break it write
    // nothing), boardCount 0, 3, 4 or 5, and numTrials >= 1 wherever random trials may be
    // chosen.
    // - Heads-up Hold'em before the flop without dead cards or unknown seats: one look-up
    //   in the heads-up tables.
    // - A known flop, turn or river without unknown seats: every completion of the board.
    //   Without details, Omaha and heads-up Hold'em before the flop count the boards by
    //   their rank patterns (HandEquityByRanks), with the same results.
    // - Before the flop: every board while their number stays within numTrials, else
    //   numTrials random boards; unknown seats always mean random trials, which deal the
    //   missing board cards and the unknown seats' cards.
    // - Hold'em without details walks the boards in deck order, adding each tie's share as
    //   it comes; boards on which no seat can make a flush are scored by their ranks
    //   (before the flop: per rank pattern of the first four cards, the sole winners of a
    //   whole run of fifth cards counted at once), which leaves every figure as it is.
    // Results: the seat's share of the pot, ties split. With details, Hold'em results
    // leave the ties out and each seat's tie probability goes to its `hi_ties`; Omaha
    // adds board counts to the per-seat counters. With the cache on, calls without
    // unknown seats are answered from and stored in the process-wide result cache (at
    // most 20 entries; a full cache drops the entry whose key sorts first).
    virtual void getEquityValues(const int* const* hands, int numHands, int numRandom, const int* board,
                                 int boardCount, const int* dead, int deadCount, int numTrials, double* results,
                                 int resultCount, eGameType game, EquityDetails* details) const;

    // ---- Hand values of card masks ----------------------------------------------------
    // (Tables are built by the first construction, so these ask for an evaluator.)

    // The mask of card 1..52.
    uint64_t cardMask(int card) const { return m_cardMask[card - 1]; }
    // Value of a mask of `count` = 5, 6 or 7 cards, by table look-ups.
    uint32_t getMaskHandValue(uint64_t mask, int count) const
    {
        (void)count;
        const uint32_t a = m_suitKey[(mask >> 3) & 0x1FFF];
        const uint32_t b = m_suitKey[(mask >> 19) & 0x1FFF];
        const uint32_t c = m_suitKey[(mask >> 35) & 0x1FFF];
        const uint32_t d = m_suitKey[(mask >> 51) & 0x1FFF];
        if ((a | b | c | d) & kSuitFlush) [[unlikely]]
        {
            const int suit = (a & kSuitFlush) ? 0 : (b & kSuitFlush) ? 1 : (c & kSuitFlush) ? 2 : 3;
            return m_valueOfRank[m_flushRank[(mask >> (16 * suit + 3)) & 0x1FFF]];
        }
        return m_valueOfRank[m_rankRank[rankSlot(a + b + c + d)]];
    }
    // The strength rank of a mask of five to seven cards: 1 (the worst high card) to
    // kHandRanks (a royal flush); ranks order and tie exactly as the hand values do.
    uint16_t getMaskHandRank(uint64_t mask, int count) const
    {
        (void)count;
        const uint32_t a = m_suitKey[(mask >> 3) & 0x1FFF];
        const uint32_t b = m_suitKey[(mask >> 19) & 0x1FFF];
        const uint32_t c = m_suitKey[(mask >> 35) & 0x1FFF];
        const uint32_t d = m_suitKey[(mask >> 51) & 0x1FFF];
        if ((a | b | c | d) & kSuitFlush) [[unlikely]]
        {
            const int suit = (a & kSuitFlush) ? 0 : (b & kSuitFlush) ? 1 : (c & kSuitFlush) ? 2 : 3;
            return m_flushRank[(mask >> (16 * suit + 3)) & 0x1FFF];
        }
        return m_rankRank[rankSlot(a + b + c + d)];
    }
    // The hand value of a strength rank 1..kHandRanks.
    uint32_t valueOfRank(uint16_t rank) const { return m_valueOfRank[rank]; }
    // Distinct hand values of five to seven cards.
    static constexpr int kHandRanks = 7462;
    // The same value worked out step by step from the rank masks; it defines the values
    // the look-up tables hold.
    uint32_t getMaskHandValueByRule(uint64_t mask, int count) const { return valueByRule(mask, count); }

    // Incremental form for loops that add one card at a time: the sum of the cards' keys
    // together with the OR of their masks gives the value of five to seven cards.
    // The strength rank is the flush test on the key and at most two table reads (the
    // hash's displacement and the rank, or the flush suit's rank); the value adds the
    // rank's value.
    uint64_t cardKey(int card) const { return m_cardKey[card - 1]; }
    uint32_t getKeyHandValue(uint64_t keySum, uint64_t mask) const { return keyValue(keySum, mask); }
    uint16_t getKeyHandRank(uint64_t keySum, uint64_t mask) const { return keyRank(keySum, mask); }

    // A hand built up card by card: the key sum and the mask travel together.
    struct KeyedMask
    {
        uint64_t key = 0;
        uint64_t mask = 0;
    };
    KeyedMask addCard(KeyedMask hand, int card) const
    {
        return {hand.key + m_cardKey[card - 1], hand.mask | m_cardMask[card - 1]};
    }
    uint32_t getKeyHandValue(const KeyedMask& hand) const { return keyValue(hand.key, hand.mask); }
    uint16_t getKeyHandRank(const KeyedMask& hand) const { return keyRank(hand.key, hand.mask); }

    // Eight-bit low mask (bit 0 ace, bit 1 deuce ... bit 7 eight) of five cards: the mask
    // when it has five bits, else kNoLow. Smaller is better.
    uint32_t getLowValue(uint32_t lowMask) const { return m_lowValue[lowMask & 0xFF]; }

    // ---- Heads-up preflop ---------------------------------------------------------------

    // Boards out of the 48 other cards on which each of two disjoint hands wins, and on
    // which they tie (all zero for hands that are not four distinct cards 1..52).
    struct HeadsUpCounts
    {
        uint32_t winsA = 0;
        uint32_t ties = 0;
        uint32_t winsB = 0;
    };
    static HeadsUpCounts countHeadsUpBoards(const int* handA, const int* handB);

    // Number 0..1325 of the two-card hand of cards lo < hi.
    static int headsUpHandNumber(int lo, int hi);
    // Position of the pair of hand numbers a < b in the triangular tables.
    static int headsUpTablePosition(int a, int b);
    // The two table entries (equity, half the ties, both in 65535ths) that the board
    // counts of hand a against hand b give.
    static void headsUpTableValues(const HeadsUpCounts& counts, uint16_t& equity, uint16_t& ties);

    // Loads the tables from a file written by the generator; false, with the tables left
    // as they were, when the file is missing or damaged. Without an explicit load the
    // evaluator reads kHeadsUpFileName from the data folder on first need; while no
    // tables can be had, heads-up preflop equities are enumerated over every board.
    static bool loadHeadsUpTables(const wxString& path);
    // Writes tables of kHeadsUpEntries entries each in the file form that
    // loadHeadsUpTables reads (through a temporary file beside the target, renamed over
    // it); false when the file cannot be written.
    static bool saveHeadsUpTables(const wxString& path, const uint16_t* equity, const uint16_t* ties);
    static bool hasHeadsUpTables();
    // The loaded entries at a table position; false without tables.
    static bool readHeadsUpTables(int position, uint16_t& equity, uint16_t& ties);

    // ---- Result cache ---------------------------------------------------------------------

    // The keys of the process-wide result cache, in key order.
    static Array<wxString> getCacheKeys();

private:
    static constexpr uint64_t kSuitBias = 0x3333ull << 32;
    static constexpr uint32_t kSuitFlush = 0x80000000u;
    static constexpr int kRankBucketBits = 14;
    // The 73,775 rank keys of five to seven cards go to 81,920 places, plus room for the
    // displacements of the last places.
    static constexpr uint32_t kRankPlaces = 81920;
    static constexpr uint32_t kRankSlots = kRankPlaces + 4096;
    static constexpr uint64_t kRankHashMul = 0x9E3779B97F4A7C15ull;

    // Perfect hash of the rank key of five to seven cards: a multiplicative hash names a
    // bucket (its top bits) and a place (other bits scaled to kRankPlaces), and the
    // bucket's displacement moves the place to a free slot.
    [[gnu::always_inline]] static uint32_t rankPlace(uint64_t h)
    {
        return static_cast<uint32_t>((static_cast<uint64_t>(static_cast<uint32_t>(h >> 8)) * kRankPlaces) >> 32);
    }
    [[gnu::always_inline]] static uint32_t rankSlot(uint32_t rankKey)
    {
        const uint64_t h = rankKey * kRankHashMul;
        return rankPlace(h) + m_rankBucket[h >> (64 - kRankBucketBits)];
    }

    [[gnu::always_inline]] static uint16_t keyRank(uint64_t keySum, uint64_t mask)
    {
        // Each suit counts its cards in a nibble above bit 32; starting each nibble at 3
        // makes its top bit the "five or more" flag.
        const uint32_t flush = static_cast<uint32_t>((keySum + kSuitBias) >> 32) & 0x8888u;
        if (flush) [[unlikely]]
            return m_flushRank[(mask >> (((__builtin_ctz(flush) >> 2) << 4) + 3)) & 0x1FFF];
        return m_rankRank[rankSlot(static_cast<uint32_t>(keySum))];
    }

    // Ranks are kept in sixteen bits and turned into values by a table of 7,462 entries:
    // tables of values instead would take twice the room and, measured, evaluate slower.
    [[gnu::always_inline]] static uint32_t keyValue(uint64_t keySum, uint64_t mask)
    {
        return m_valueOfRank[keyRank(keySum, mask)];
    }
    template <int count>
    uint32_t cardsValue(const int* cards) const;

public:
    // The rank hash's slots: every rank key of five to seven cards (the low half of a key
    // sum) has a slot of its own below kRankKeySlots. Walks that score many boards by
    // their ranks keep per-slot tables.
    static constexpr uint32_t kRankKeySlots = kRankSlots;
    uint32_t rankKeySlot(uint64_t keySum) const { return rankSlot(static_cast<uint32_t>(keySum)); }

private:
    static void initTables();
    static void buildTables();
    static bool buildRankHash();
    static uint32_t valueByRule(uint64_t mask, int count);

    // Shared tables (built once, read-only afterwards).
    static uint64_t m_cardMask[52];
    static uint8_t m_rankCount[8192];
    static uint8_t m_straightTop[8192];
    static uint16_t m_topFive[8192];
    static uint16_t m_topThree[8192];
    static uint16_t m_topTwo[8192];
    static uint16_t m_topOne[8192];
    static uint8_t m_rankNumber[4097];
    static uint16_t m_lutCvCPre[52];
    static uint32_t m_lutLutHandIdx[1326];
    // The look-up path: per card its key (rank key in the low half, one count in its
    // suit's nibble above bit 32); per rank mask of one suit the sum of its rank keys
    // with kSuitFlush set for five ranks or more; the strength rank of each flush rank
    // mask; the displacements and the slots (strength ranks) of the rank-key hash; the
    // hand value of each strength rank. Sixteen-bit ranks keep the hash small enough to
    // stay in a core's own cache.
    static uint64_t m_cardKey[52];
    static uint32_t m_suitKey[8192];
    static uint16_t m_flushRank[8192];
    static uint16_t m_rankBucket[1 << kRankBucketBits];
    static uint16_t m_rankRank[kRankSlots];
    static uint32_t m_valueOfRank[kHandRanks + 1];

    uint32_t m_lowValue[256];
    bool m_useCache;
};
