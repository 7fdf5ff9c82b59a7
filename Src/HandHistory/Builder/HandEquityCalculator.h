#pragma once

#include "Core/Array.h"
#include "Core/Settings/ImportOptions.h" // E_ENUM_MODE
#include "HandHistory/Builder/HandHistoryDatabase.h"

class HandEvaluatorBitMask;

// Side pots, all-in equities, expected winnings and street-by-street equities of one
// finished hand. A calculator keeps a reference to the hand record, which must outlive
// it; it is made for one hand on the calling thread and dropped afterwards. Player sets
// are bit masks over positions in the record's players. No operation changes the record
// or throws on bad hand data; failures return false.
class HandEquityCalculator
{
public:
    explicit HandEquityCalculator(const HandHistoryDatabase::hand_info& hand);
    ~HandEquityCalculator();
    HandEquityCalculator(const HandEquityCalculator&) = delete;
    HandEquityCalculator& operator=(const HandEquityCalculator&) = delete;

    // The cumulative pot capped at player a's stake on street s (0..3): true when a went
    // all in on that street, and pre-flop also when the antes are uneven.
    bool calcSidePot(int a, int s, side_pot& pot) const;
    // The pots of the hand, main pot first, as layers; only those in which player
    // `filter` contends unless it is -1.
    Array<side_pot> calcPots(int filter) const;
    // All-in equities of the included players with known cards; names appended in
    // player order, equities in the same order.
    bool getAllinEquities(Array<wxString>& names, Array<double>& equities, int trials, int included, int dead,
                          int lastStreet) const;
    // Expected net winnings and first-pot equity of one player (exact name).
    bool getAllinExpectedWonForPlayer(const wxString& name, double& expected, double& equity, int trials) const;
    // The same for every player with known cards.
    bool getAllinExpectedWon(Array<wxString>& names, Array<double>& expected, Array<double>& equities,
                             int trials) const;
    // Equity of every player position at each street of the bit set (1 pre-flop, 2 flop,
    // 4 turn, 8 river); -1 where a player has none. Board 0 is the main board, n the n-th
    // further board.
    void byRound(Array<double>& preflop, Array<double>& flop, Array<double>& turn, Array<double>& river,
                 int streets, bool foldedDead, E_ENUM_MODE mode, int board, bool includeFoldedHero) const;

private:
    bool hasAllinOn(int player, int street) const;
    int holeCardCount() const;
    bool isHoldem() const;

    const HandHistoryDatabase::hand_info& m_hand;
    HandEvaluatorBitMask* m_evaluator = nullptr;
};
