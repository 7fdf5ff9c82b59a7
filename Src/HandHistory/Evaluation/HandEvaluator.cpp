/*
 * Provides the storage handling for equity details and the array-based entry points of the
 * evaluator. The public overloads all lead to callWithArrays, which lays the hands out in
 * fixed-size slots and calls the pointer-based virtual functions that a derived class implements.
 * Enumerations report outcome patterns through insertPotPctDetails, which folds equal patterns
 * into one entry with a count. Entries get arrays of their own on insertion, so a caller can go on
 * changing its record afterwards.
 */
#include "HandHistory/Evaluation/HandEvaluator.h"

#include <algorithm>

namespace
{
// Whether two rank arrays of one length agree in their first n elements. Arrays of
// different lengths belong to different seat counts and never match, and nothing is read
// past the end of a short array.
bool sameRanks(const Array<int32_t>& a, const Array<int32_t>& b, int n)
{
    if (a.getCount() != b.getCount() || a.getCount() < n)
        return false;
    for (int i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Copies element by element into new storage. A source without storage yields an array without
// storage, a difference that insertPotPctDetails tests for.
template <typename T>
Array<T> ownCopy(const Array<T>& source)
{
    Array<T> copy;
    if (!source.hasStorage())
        return copy;
    const int n = source.getCount();
    copy.allocate(n, std::max(n, 10));
    for (int i = 0; i < n; ++i)
        copy[i] = source[i];
    return copy;
}
} // namespace

// A negative seat count is treated as zero. Only lo_rank needs filling, because its neutral value
// is -1 and 0 would mean that no seat has a better low.
EquityDetails::pot_pct_details::pot_pct_details(int seats)
{
    const int n = std::max(seats, 0);
    const int room = std::max(n, 10);
    pct.allocate(n, room);
    hi_rank.allocate(n, room);
    lo_rank.allocate(n, room);
    for (int i = 0; i < n; ++i)
        lo_rank[i] = -1;
}

EquityDetails::EquityDetails()
{
    seat_details.allocate(10, 10);
}

EquityDetails::EquityDetails(const EquityDetails& other)
    : pot_list(ownCopy(other.pot_list))
    , seat_details(ownCopy(other.seat_details))
{
}

EquityDetails& EquityDetails::operator=(const EquityDetails& other)
{
    if (this != &other)
    {
        pot_list = ownCopy(other.pot_list);
        seat_details = ownCopy(other.seat_details);
    }
    return *this;
}

EquityDetails::~EquityDetails() = default;

// Looks for the first listed entry with the same ranks and adds to its count, or else appends a
// copy. The fractions in pct are not compared, since they follow from the ranks.
void EquityDetails::insertPotPctDetails(const pot_pct_details& record)
{
    const int n = record.pct.getCount();
    const int listed = pot_list.getCount();
    int match = -1;
    if (record.lo_rank.hasStorage())
    {
        const bool withLow = record.lo_rank.getCount() > 0;
        for (int i = 0; i < listed && match < 0; ++i)
        {
            const pot_pct_details& other = pot_list[i];
            if (!sameRanks(other.hi_rank, record.hi_rank, n))
                continue;
            // Lows are compared only if both records carry them; otherwise equal high ranks are
            // enough for a match.
            if (withLow && other.lo_rank.getCount() > 0 && !sameRanks(other.lo_rank, record.lo_rank, n))
                continue;
            match = i;
        }
    }
    else if (listed > 0)
    {
        // With no seats to compare, the count goes to the first entry.
        if (!record.pct.hasStorage() || n == 0)
            match = 0;
        else
            for (int i = 0; i < listed && match < 0; ++i)
                if (sameRanks(pot_list[i].hi_rank, record.hi_rank, n))
                    match = i;
    }

    if (match >= 0)
    {
        // A record may stand for many boards (the heads-up tables merge their three
        // outcomes with their board counts), so the listed record takes all of them.
        pot_list[match].count += record.count;
        return;
    }

    // Assigning the record directly could leave the list sharing arrays with the caller, whose
    // later changes would then alter a listed pattern.
    pot_pct_details copy;
    copy.count = record.count;
    copy.pct = ownCopy(record.pct);
    copy.hi_rank = ownCopy(record.hi_rank);
    copy.lo_rank = ownCopy(record.lo_rank);
    // The list has no storage until its first entry, so room is made before adding.
    if (!pot_list.hasStorage())
        pot_list.allocate(0, 10);
    pot_list.add(copy);
}

HandEvaluator::~HandEvaluator() = default;

// Here game is 0 for Hold'em, 1 for Omaha high and 2 for Omaha Hi/Lo.
void HandEvaluator::callWithArrays(int game, Array<Array<int>>& hands, int numRandom, Array<int>& board,
                                   Array<int>& dead, int numTrials, Array<double>& results,
                                   EquityDetails* details) const
{
    const int numHands = hands.getCount();
    const int cardsPerHand = game == 0 ? 2 : 4;
    // Fixed-size copies: a hand with too few cards leaves 0 ("unknown") in the missing
    // places, which the evaluator refuses instead of reading past the hand.
    Array<int> copies;
    // Every hand gets four places in either game, so hand 2 starts at index 8 even when only two
    // places are used.
    copies.allocate(numHands * 4, 10);
    Array<const int*> pointers;
    pointers.allocate(numHands, 10);
    for (int i = 0; i < numHands; ++i)
    {
        const Array<int>& hand = hands[i];
        // Cards beyond the game's hand size are ignored.
        const int n = std::min(hand.getCount(), cardsPerHand);
        for (int c = 0; c < n; ++c)
            copies[i * 4 + c] = hand[c];
        // These pointers lead into copies, which must therefore stay alive and must not be
        // reallocated until the evaluator returns.
        pointers[i] = copies.begin() + i * 4;
    }

    // Four known hands and three random seats make 7 elements. An array that already has elements
    // keeps its size, which is passed on as the limit for reporting.
    if (results.getCount() == 0)
        results.allocate(std::min(numHands + numRandom, 10), 10);

    // Empty arrays are passed as null together with a count of 0, so begin() is not called on
    // them.
    const int* boardCards = board.getCount() > 0 ? board.begin() : nullptr;
    const int* deadCards = dead.getCount() > 0 ? dead.begin() : nullptr;
    double* out = results.getCount() > 0 ? results.begin() : nullptr;
    if (game == 0)
        getHoldemEquityValues(pointers.begin(), numHands, numRandom, boardCards, board.getCount(), deadCards,
                              dead.getCount(), numTrials, out, results.getCount(), details);
    else
        getOmahaEquityValues(game == 2, pointers.begin(), numHands, numRandom, boardCards, board.getCount(),
                             deadCards, dead.getCount(), numTrials, out, results.getCount(), details);
}

void HandEvaluator::getHoldemEquityValues(Array<Array<int>> hands, int numRandom, Array<int> board,
                                          Array<int> dead, int numTrials, Array<double>& results) const
{
    callWithArrays(0, hands, numRandom, board, dead, numTrials, results, nullptr);
}

void HandEvaluator::getHoldemEquityValues(Array<Array<int>> hands, int numRandom, Array<int> board,
                                          Array<int> dead, int numTrials, Array<double>& results,
                                          EquityDetails* details) const
{
    callWithArrays(0, hands, numRandom, board, dead, numTrials, results, details);
}

// The unnamed int is accepted but never read.
void HandEvaluator::getOmahaEquityValues(bool hiLo, Array<Array<int>> hands, int numRandom, Array<int> board,
                                         Array<int> dead, int numTrials, Array<double>& results, int,
                                         EquityDetails* details) const
{
    callWithArrays(hiLo ? 2 : 1, hands, numRandom, board, dead, numTrials, results, details);
}

void HandEvaluator::getOmahaEquityValues(bool hiLo, Array<Array<int>> hands, int numRandom, Array<int> board,
                                         Array<int> dead, int numTrials, Array<double>& results) const
{
    callWithArrays(hiLo ? 2 : 1, hands, numRandom, board, dead, numTrials, results, nullptr);
}
