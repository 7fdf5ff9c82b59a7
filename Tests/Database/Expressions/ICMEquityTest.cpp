// The ICM arithmetic without a database: seat values by the chip stacks and the prizes,
// the bounty share, cancellation from another thread, the layering of all-in bets into
// pots and the distribution of the pots over one all-in outcome.
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "Database/Expressions/QE_FunctionEquityICM.h"

namespace
{
Array<double> list(std::initializer_list<double> values)
{
    Array<double> result;
    for (const double value : values)
        result.add(value);
    return result;
}

double sum(const Array<double>& values)
{
    double total = 0.0;
    for (const double value : values)
        total += value;
    return total;
}

ICMEquity::mini_player_info player(const char* name, double before, double bet, double equity)
{
    ICMEquity::mini_player_info p;
    p.name = name;
    p.amt_before = before;
    p.amt_bet_ttl = bet;
    p.val_equity = equity;
    return p;
}
} // namespace

TEST(ICMEquity, SeatValuesByStacksAndPrizes)
{
    const struct
    {
        const char* name;
        std::initializer_list<double> stacks;
        std::initializer_list<double> prizes;
        std::initializer_list<double> expected;
        // What the seats with chips take together.
        double withChips;
    } rows[] = {
        {"heads-up", {3000, 1000}, {65, 35}, {57.5, 42.5}, 100},
        {"three players, three prizes", {5000, 3000, 2000}, {50, 30, 20}, {38.392857142857, 32.75, 28.857142857143}, 100},
        {"a seat without chips takes the last prize", {3000, 1000, 0}, {50, 30, 20}, {45.0, 35.0, 20.0}, 80},
        {"a seat without chips and fewer prizes than players", {3000, 1000, 0}, {65, 35}, {57.5, 42.5, 0.0}, 100},
        {"a single prize is the chip share", {3000, 1000}, {100}, {75.0, 25.0}, 100},
        {"equal stacks share equally", {1000, 1000, 1000, 1000}, {50, 30, 20}, {25, 25, 25, 25}, 100},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        QE_FunctionEquityICM icm(nullptr, false);
        Array<double> stacks = list(row.stacks);
        const Array<double> prizes = list(row.prizes);
        const double total = sum(stacks);
        const Array<double> expected = list(row.expected);
        double values = 0.0;
        for (int seat = 0; seat < stacks.getCount(); ++seat)
        {
            const double value = icm.calculateEQ(seat, 0, total, prizes, stacks, "SNG", 0.0);
            EXPECT_NEAR(expected[seat], value, 1e-9) << "seat " << seat;
            if (stacks[seat] > 0.0)
                values += value;
        }
        // The recursion restores every stack it zeroed.
        EXPECT_DOUBLE_EQ(total, sum(stacks));
        EXPECT_NEAR(row.withChips, values, 1e-9);
    }
}

TEST(ICMEquity, BountyShareOnlyForBountyTournaments)
{
    QE_FunctionEquityICM icm(nullptr, false);
    Array<double> stacks = list({3000, 1000, 0});
    const Array<double> prizes = list({65, 35});
    // 57.5 + 3000 x 5 x 2 / 4000: its share of the two bounties still in play.
    EXPECT_NEAR(65.0, icm.calculateEQ(0, 0, 4000, prizes, stacks, "SNG BOUNTY Turbo", 5.0), 1e-9);
    EXPECT_NEAR(57.5, icm.calculateEQ(0, 0, 4000, prizes, stacks, "SNG Turbo", 5.0), 1e-9);
    // The word is matched with its case.
    EXPECT_NEAR(57.5, icm.calculateEQ(0, 0, 4000, prizes, stacks, "SNG bounty", 5.0), 1e-9);
    // A busted seat gets no bounty share.
    EXPECT_NEAR(0.0, icm.calculateEQ(2, 0, 4000, prizes, stacks, "SNG BOUNTY", 5.0), 1e-9);
}

TEST(ICMEquity, CancelFromAnotherThreadUnwindsARunningComputation)
{
    QE_FunctionEquityICM icm(nullptr, false);
    // Twenty players and twenty prizes, a new table each time (no value kept from the last
    // one answers it): the worker computes until the cancel, wherever in a computation
    // it lands, makes the answer 0.
    Array<double> prizes;
    for (int i = 0; i < 20; ++i)
        prizes.add(120.0 - 5 * i);
    std::atomic<int> computed{0};
    double result = -1.0;
    std::thread worker([&]() {
        for (int round = 0;; ++round)
        {
            Array<double> stacks;
            for (int i = 0; i < 20; ++i)
                stacks.add(1000.0 + 100 * i + round);
            result = icm.calculateEQ(3, 0, sum(stacks), prizes, stacks, "SNG", 0.0);
            if (result == 0.0)
                return;
            computed.fetch_add(1);
        }
    });
    while (computed.load() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto cancelled = std::chrono::steady_clock::now();
    icm.cancel();
    worker.join();
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, std::chrono::seconds(2));
    EXPECT_EQ(0.0, result);
    // Once cancelled, always cancelled, also for a table it has already computed.
    Array<double> small = list({3000, 1000});
    EXPECT_EQ(0.0, icm.calculateEQ(0, 0, 4000, list({65, 35}), small, "SNG", 0.0));
    Array<double> again;
    for (int i = 0; i < 20; ++i)
        again.add(1000.0 + 100 * i);
    EXPECT_EQ(0.0, icm.calculateEQ(3, 0, sum(again), prizes, again, "SNG", 0.0));
    // Other instances are not affected.
    QE_FunctionEquityICM other(nullptr, false);
    EXPECT_NEAR(57.5, other.calculateEQ(0, 0, 4000, list({65, 35}), small, "SNG", 0.0), 1e-9);
}

TEST(ICMEquity, SidePots)
{
    {
        SCOPED_TRACE("two all-in players and a folded bet");
        Array<ICMEquity::mini_player_info> players;
        players.add(player("a", 1000, 100, 0.4));
        players.add(player("b", 1000, 300, 0.6));
        players.add(player("c", 1000, 50, 0.0));
        const Array<ICMEquity::side_pot_info> pots = QE_FunctionEquityICM::prepSidePots(players);
        ASSERT_EQ(1, pots.getCount());
        EXPECT_DOUBLE_EQ(250.0, pots[0].amount);
        EXPECT_DOUBLE_EQ(200.0, pots[0].remainder);
        EXPECT_EQ(0x3u, pots[0].contenders);
        EXPECT_EQ((std::vector<int32_t>{0, 1, -1}), pots[0].contender_index);
    }
    {
        SCOPED_TRACE("three all-in players, two with equal bets");
        Array<ICMEquity::mini_player_info> players;
        players.add(player("a", 1000, 300, 0.2));
        players.add(player("b", 1000, 100, 0.3));
        players.add(player("c", 1000, 100, 0.5));
        const Array<ICMEquity::side_pot_info> pots = QE_FunctionEquityICM::prepSidePots(players);
        ASSERT_EQ(2, pots.getCount());
        EXPECT_DOUBLE_EQ(300.0, pots[0].amount);
        EXPECT_DOUBLE_EQ(0.0, pots[0].remainder);
        EXPECT_EQ(0x7u, pots[0].contenders);
        EXPECT_DOUBLE_EQ(0.0, pots[1].amount);
        EXPECT_DOUBLE_EQ(200.0, pots[1].remainder);
        // b's bet was exhausted first (equal bets keep the hand's order); c and a remain.
        EXPECT_EQ(0x5u, pots[1].contenders);
        EXPECT_EQ((std::vector<int32_t>{0, -1, 2}), pots[1].contender_index);
    }
    {
        SCOPED_TRACE("one all-in player makes no pots");
        Array<ICMEquity::mini_player_info> players;
        players.add(player("a", 1000, 300, 1.0));
        players.add(player("b", 1000, 100, 0.0));
        EXPECT_EQ(0, QE_FunctionEquityICM::prepSidePots(players).getCount());
    }
}

TEST(ICMEquity, PotsDistributedOverAnOutcome)
{
    // a (all in for 100) against b (300, covering); c folded 50.
    Array<ICMEquity::mini_player_info> players;
    players.add(player("a", 100, 100, 0.4));
    players.add(player("b", 1000, 300, 0.6));
    players.add(player("c", 1000, 50, 0.0));
    const std::vector<ICMEquity::side_pot_info> pots = ICMEquity::prepSidePots(players);
    const struct
    {
        const char* name;
        ICMEquity::outcome result;
        double a, b, c;
    } rows[] = {
        // The unmatched 200 of b's bet goes back to b in every outcome.
        {"a wins the main pot", {1, {0, 1}, {-1, -1}}, 250, 900, 950},
        {"b wins", {1, {1, 0}, {-1, -1}}, 0, 1150, 950},
        {"a tie splits the pot", {1, {0, 0}, {-1, -1}}, 125, 1025, 950},
        {"high to a, the only low to b", {1, {0, 1}, {-1, 0}}, 125, 1025, 950},
        {"a scoops high and low", {1, {0, 1}, {0, 1}}, 250, 900, 950},
        {"no boards: only the bets come back", {0, {0, 1}, {-1, -1}}, 0, 900, 950},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const Array<double> stacks = ICMEquity::distributePots(players, pots, row.result);
        EXPECT_DOUBLE_EQ(row.a, stacks[0]);
        EXPECT_DOUBLE_EQ(row.b, stacks[1]);
        EXPECT_DOUBLE_EQ(row.c, stacks[2]);
    }
}
