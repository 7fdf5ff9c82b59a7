#pragma once

#include <cstdint>
#include <vector>

class HandEvaluatorBitMask;

// Exact all-in enumeration over rank patterns instead of boards. Without flushes a
// seat's hand depends only on the ranks of its cards and the board's, so every
// completion of the board that shares a rank pattern shares its outcome: each pattern is
// scored once, weighted by the number of boards that show it. Flushes need three board
// cards of one suit, which no board has in two suits at once; for each suit a flush can
// matter in, the boards with enough of it are walked by their cards of that suit (and by
// the rank pattern of the rest), and each adds the difference its flushes make.
//
// The results are the counts the board-by-board enumeration gives, exactly: pot shares
// are counted in whole units (kPotUnits to a pot), not added up as fractions.
class HandEquityByRanks
{
public:
    enum eGame
    {
        eHoldem,
        eOmaha,
        eOmahaHiLo
    };

    static constexpr int kMaxSeats = 10;
    // Divisible by every number of seats up to ten, and by twice it for a pot split in a
    // high and a low half.
    static constexpr int64_t kPotUnits = 5040;

    struct Totals
    {
        // Boards completed.
        int64_t boards = 0;
        // Per seat: the pot units won, boards won alone and boards on which it shared the
        // best high hand.
        int64_t units[kMaxSeats] = {};
        int64_t wins[kMaxSeats] = {};
        int64_t ties[kMaxSeats] = {};
    };

    // `seats` known hands (two or four cards each), the known board (0 to 5 cards) and
    // the dead cards; the caller has checked that all cards are distinct and 1..52.
    HandEquityByRanks(const HandEvaluatorBitMask& ev, eGame game, int seats, const int* const* hands,
                      const int* board, int boardCount, const int* dead, int deadCount);

    // Every completion of the board.
    Totals run();

private:
    struct Seat
    {
        int rank[4];
        int suit[4];
        int cards = 0;
        uint64_t rankKey = 0;    // Hold'em: the hole ranks' key
        uint32_t suitRanks[4] = {};
        // Omaha: per sorted rank triple of the board, the best high (and low) the seat's
        // hole pairs make with it.
        uint16_t bestHigh[13 * 13 * 13];
        uint32_t bestLow[13 * 13 * 13];
    };

    void prepareOmahaSeat(Seat& seat) const;
    // Enumerates rank patterns of `count` cards out of per-rank availabilities, calling
    // visit(ranks, n, weight) with the ranks in ascending order.
    template <class Visit>
    void rankPatterns(const int* avail, int count, Visit&& visit) const;
    // The seats' values on a board of five ranks (ascending), without flushes.
    void values(const int* ranks, uint32_t* high, uint32_t* low) const;
    // Pot units and win/tie counts of one outcome, times weight, added with `sign`.
    void score(const uint32_t* high, const uint32_t* low, int64_t weight, int64_t sign, Totals& totals) const;
    // The most cards of the suit that one seat holds.
    int mostHeld(int suit) const;
    void flushCorrection(int suit, Totals& totals) const;

    const HandEvaluatorBitMask& m_ev;
    eGame m_game;
    int m_seats;
    std::vector<Seat> m_seat;
    int m_boardRanks[5];
    int m_boardCount;
    uint32_t m_boardSuitRanks[4] = {};
    int m_avail[13] = {};
    // Per suit, the ranks still in the deck.
    uint32_t m_deckSuitRanks[4] = {};
    uint64_t m_rankKey[13];
};
