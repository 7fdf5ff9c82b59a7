#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "Core/Array.h"

// The arithmetic of tournament equity by the Independent Chip Model: the expected prize
// money of one seat given the chip stacks and the prizes by place, a bounty share on top
// for bounty tournaments, the layering of an all-in hand's bets into a main pot and side
// pots, and the distribution of those pots over one outcome of the all-in.
//
// Values: prizes first place first, in whatever money (or percent) unit the caller
// chose; the result is in that unit. Stacks are chips; a stack below 0.001 is a player
// without chips. The values of all seats with chips add up to the prizes those seats can
// take.
//
// Threading: one instance computes on one thread at a time (it keeps the last table of
// every seat's value); `cancel` may come from any other thread. The stack list handed to `calculateEQ` is written while the call runs
// (each nested level zeroes one stack and restores it), so no other thread may read it
// meanwhile; it holds the caller's values again on return.
class ICMEquity
{
public:
    // One player of a stored tournament hand, in the order of the hand query.
    struct mini_player_info
    {
        wxString name;
        double amt_before = 0.0;
        double amt_won = 0.0;
        double amt_expected_won = 0.0;
        double amt_bet_ttl = 0.0;
        double amt_ante = 0.0;
        double val_equity = 0.0;
        int32_t val_finish = 0;
    };

    // One outcome of an all-in: how many boards produce it and, per all-in hand (in the
    // order the hands were given), its high and low standing. A smaller value beats a
    // larger one, equal values tie; a low of -1 is no qualifying low.
    struct outcome
    {
        int32_t count = 0;
        std::vector<int32_t> hi;
        std::vector<int32_t> lo;
    };
    using outcomes = std::vector<outcome>;

    // One pot of an all-in hand, main pot first.
    struct side_pot_info
    {
        double amount = 0.0;
        double level = 0.0;
        // Last pot only: the chips of all bets that no pot took.
        double remainder = 0.0;
        // Bit i: player i of the hand can win the pot.
        uint32_t contenders = 0;
        // Per player of the hand: -1 when the player does not contest the pot, else its
        // position among the hand's all-in players (the index into an outcome's values).
        std::vector<int32_t> contender_index;
    };

    // The stored equity above which a player was in the all-in. One threshold serves the
    // all-in hands handed to the equity engine and the pot contenders, so an outcome's
    // hand indexes and the contenders' positions always agree.
    static constexpr double ALLIN_EQUITY = 0.00001;

    ICMEquity() = default;
    ICMEquity(const ICMEquity&) = delete;
    ICMEquity& operator=(const ICMEquity&) = delete;

    // The seat's expected prize over the places from `place` on, with `total` the chips
    // still in play. Answers 0 once the instance has been cancelled. Where many places pay,
    // the values of all seats are computed together and kept, so that asking for the other
    // seats of the same table (same place, total, prizes and stacks) costs a lookup.
    double calculate(int seat, int place, double total, const Array<double>& prizes, Array<double>& stacks) const;
    // `calculate` plus, when the description names a bounty tournament and the seat has
    // chips, its chip share of the bounties still in play (one per player with chips).
    double calculateEQ(int seat, int place, double total, const Array<double>& prizes, Array<double>& stacks,
                       const wxString& description, double bounty) const;

    // Makes every running and later computation of the instance answer 0.
    void cancel() { m_cancelled.store(true, std::memory_order_relaxed); }
    bool isCancelled() const { return m_cancelled.load(std::memory_order_relaxed); }

    // Whether the player counts as one of the all-in players.
    static bool isAllIn(const mini_player_info& player) { return player.val_equity > ALLIN_EQUITY; }
    // The pots of the hand; empty when fewer than two players were all in.
    static std::vector<side_pot_info> prepSidePots(const Array<mini_player_info>& players);
    // The stacks after the hand had the outcome: each player's stack before the hand less
    // its bets, plus its shares of the pots; the unmatched remainder goes back to the last
    // pot's deepest contender.
    static Array<double> distributePots(const Array<mini_player_info>& players,
                                        const std::vector<side_pot_info>& pots, const outcome& result);

private:
    // Every seat's value for one table, and the table it belongs to.
    struct seat_table
    {
        bool valid = false;
        int place = 0;
        double total = 0.0;
        std::vector<double> prizes;
        std::vector<double> stacks;
        std::vector<double> values;
    };

    // Fills m_table for the table (or finds it there); false when the recursion is the
    // cheaper way, when there are too many seats with chips, or when cancelled meanwhile.
    bool sharedTable(int place, double total, const Array<double>& prizes, const Array<double>& stacks) const;
    double recurse(int seat, int place, double total, const double* prizes, int prizeCount, double* stacks,
                   int stackCount) const;

    std::atomic<bool> m_cancelled{false};
    mutable seat_table m_table;
};
