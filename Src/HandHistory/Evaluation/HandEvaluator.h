#pragma once

#include <cstdint>

#include "Core/Array.h"

// What an equity enumeration can report beside the plain equities: how often each seat
// won, tied or scooped, and which distinct pot outcomes occurred how often. The side-pot
// and ICM calculations read the pot list.
//
// One enumeration fills one record in one thread; the record carries no lock. Its arrays
// are the program's shared arrays.
class EquityDetails
{
public:
    // One outcome pattern of an enumeration. The rank arrays identify the pattern; `pct`
    // follows from them and the game.
    struct pot_pct_details
    {
        // Boards that produced this pattern.
        int32_t count = 1;
        // Per seat, the fraction of the pot it receives on such a board (1 for a sole
        // winner, 1/k each for k tied seats; Omaha Hi/Lo adds the high and low halves).
        Array<double> pct;
        // Per seat, the number of seats holding a strictly better high hand.
        Array<int32_t> hi_rank;
        // Per seat, the number of seats holding a strictly better low; -1 in every seat
        // when the game has no low or no seat made one.
        Array<int32_t> lo_rank;

        // A record without arrays.
        pot_pct_details() = default;
        // A fresh record for `seats` seats: count 1, `pct` all 0, `hi_rank` all 0 and
        // `lo_rank` all -1, each array with room for at least ten seats.
        explicit pot_pct_details(int seats);
    };

    // Per-seat counters of one enumeration.
    struct seat_entry
    {
        double scoops = 0;
        double hi_wins = 0;
        double hi_ties = 0;
        double lo_wins = 0;
        double lo_ties = 0;
    };

    // Distinct outcome patterns with their counts; no storage until the first record is
    // merged, then room for ten records.
    Array<pot_pct_details> pot_list;
    // One entry per seat; a new record has ten, all zero.
    Array<seat_entry> seat_details;

    EquityDetails();
    // The copy gets a pot list and a per-seat array of its own. Its pot records keep
    // sharing their three arrays with the source's records, which is safe because a
    // record's arrays never change once it is in a list (merging only raises `count`).
    EquityDetails(const EquityDetails& other);
    EquityDetails& operator=(const EquityDetails& other);
    ~EquityDetails();

    // Merges one outcome record into the pot list: a listed record with the same rank
    // pattern takes the new record's count, otherwise a copy with arrays of its own is
    // appended.
    void insertPotPctDetails(const pot_pct_details& record);
};

// The interface through which the program asks for hand values and all-in equities.
// Cards are integers 1..52 (clubs 1-13, diamonds 14-26, hearts 27-39, spades 40-52,
// deuce first and ace last within a suit). Every operation may run on several threads
// at once.
class HandEvaluator
{
public:
    virtual ~HandEvaluator();

    // Value of a five-, six- or seven-card hand: a larger value is a better hand, equal
    // values tie. Any other count, or a card outside 1..52 or given twice, gives 0.
    virtual uint32_t getHoldemHandValue(const int* cards, int count) const = 0;

    // All-in equity of `numHands` known hands (hands[i] points to the seat's cards) and
    // `numRandom` further seats with unknown cards, at most ten seats, for the known part
    // of the board and the dead cards. results[i] receives seat i's equity for i below
    // both the seat count and resultCount. `details` may be null.
    virtual void getHoldemEquityValues(const int* const* hands, int numHands, int numRandom, const int* board,
                                       int boardCount, const int* dead, int deadCount, int numTrials,
                                       double* results, int resultCount, EquityDetails* details) const = 0;
    // The same for Omaha (four hole cards each), high only or Hi/Lo eight or better.
    virtual void getOmahaEquityValues(bool hiLo, const int* const* hands, int numHands, int numRandom,
                                      const int* board, int boardCount, const int* dead, int deadCount,
                                      int numTrials, double* results, int resultCount,
                                      EquityDetails* details) const = 0;

    // Forms that take the program's shared arrays. Each hand is an array of card
    // integers. An empty `results` is made with min(seats, 10) zero elements; one that
    // already has elements is used as it is, and its count limits the seats reported.
    void getHoldemEquityValues(Array<Array<int>> hands, int numRandom, Array<int> board, Array<int> dead,
                               int numTrials, Array<double>& results) const;
    void getHoldemEquityValues(Array<Array<int>> hands, int numRandom, Array<int> board, Array<int> dead,
                               int numTrials, Array<double>& results, EquityDetails* details) const;
    // `unused` has no effect.
    void getOmahaEquityValues(bool hiLo, Array<Array<int>> hands, int numRandom, Array<int> board,
                              Array<int> dead, int numTrials, Array<double>& results, int unused,
                              EquityDetails* details) const;
    void getOmahaEquityValues(bool hiLo, Array<Array<int>> hands, int numRandom, Array<int> board,
                              Array<int> dead, int numTrials, Array<double>& results) const;

private:
    void callWithArrays(int game, Array<Array<int>>& hands, int numRandom, Array<int>& board, Array<int>& dead,
                        int numTrials, Array<double>& results, EquityDetails* details) const;
};
