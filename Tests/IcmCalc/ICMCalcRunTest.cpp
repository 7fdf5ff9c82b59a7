// The calculator's run without its window: every seat's equity in percent of the pool,
// busted seats taking the places after those with chips, bounties, stopping between seats.
#include <vector>

#include <gtest/gtest.h>

#include "Database/Expressions/QE_FunctionEquityICM.h"
#include "Icm/Calc/ICMCalcRun.h"
#include "Support/ICMReference.h"

using icm_reference::falling;
using icm_reference::toArray;

namespace
{
// Stop callback for runs that should go through to the last seat.
const auto never = []() { return false; };
} // namespace

TEST(ICMCalcRun, SeatsWithChipsGetTheirEquityAndBustedSeatsTheLastPlaces)
{
    // Stacks are in chips and prizes in percent of the pool. An empty stack list asks the loop
    // below to generate twenty seats.
    const struct
    {
        const char* name;
        std::vector<double> stacks;
        std::vector<double> prizes;
    } rows[] = {
        {"9 seats, 3 paid", {1500, 2200, 900, 3100, 1500, 700, 1200, 1800, 600}, {50, 30, 20}},
        {"9 seats, two busted, 9 paid", {2000, 0, 3000, 1500, 0, 2500, 1000, 2000, 1500}, falling(9)},
        {"busted seats beyond the paid places get nothing", {6000, 0, 4000, 0, 3500}, {65, 35}},
        {"10 seats, 10 paid", {3300, 1200, 1500, 1500, 800, 2400, 900, 1100, 1700, 600}, falling(10)},
        {"20 seats, 20 paid", {}, falling(20)},
        {"a crumb is busted", {4000, 0.0005, 2000}, {50, 30, 20}},
    };
    for (const auto& source : rows)
    {
        SCOPED_TRACE(source.name);
        std::vector<double> stacks = source.stacks;
        // The first generated stacks are 1000, 1375, 1750 and 2050. They keep rising, so no two
        // seats are equal and a mix-up of seats would change the values.
        if (stacks.empty())
            for (int i = 0; i < 20; ++i)
                stacks.push_back(1000.0 + 350.0 * i + 25.0 * (i % 3));
        double total = 0.0;
        for (const double stack : stacks)
            total += stack;
        QE_FunctionEquityICM icm(nullptr, false);
        const Array<double> results = calcICMSeatEquities(icm, toArray(source.prizes), toArray(stacks),
                                                          "1 Table SNG", total, 0.0, never);
        // Busted seats keep their slot in the result, so its indexes match those of the stacks.
        ASSERT_EQ(static_cast<int>(stacks.size()), results.getCount());

        // The engine sees the seats with chips, in seat order, in hundreds of chips.
        std::vector<double> alive;
        // A stack must exceed 0.001 to count as alive, which leaves out the crumb of 0.0005. A
        // stack of 1500 chips is entered as 15.
        for (const double stack : stacks)
            if (stack > 0.001)
                alive.push_back(stack * 0.01);
        // Counts only the seats with chips, so it is the index into alive and falls behind seat
        // once a busted seat has been passed.
        int position = 0;
        // A zero-based place, starting right after the seats with chips. In the second row seven
        // of nine seats are alive, so the busted ones get prizes[7] and prizes[8], in seat order.
        int bustedPlace = static_cast<int>(alive.size());
        double sum = 0.0;
        for (size_t seat = 0; seat < stacks.size(); ++seat)
        {
            sum += results[static_cast<int>(seat)];
            if (stacks[seat] > 0.001)
            {
                // Three seats of the 20 stand for the rest.
                if (stacks.size() < 20 || position % 9 == 0)
                {
                    // The total is scaled by the same 0.01 as the stacks, since the reference
                    // needs both in one unit.
                    EXPECT_NEAR(icm_reference::seatValue(position, 0, total * 0.01, source.prizes, alive),
                                results[static_cast<int>(seat)], 1e-9)
                        << "seat " << seat;
                }
                ++position;
                continue;
            }
            // With stacks 6000, 0, 4000, 0 and 3500, the first busted seat has place index 3. Only
            // two prizes exist, so it gets 0.
            const double expected = bustedPlace < static_cast<int>(source.prizes.size())
                                        ? source.prizes[static_cast<size_t>(bustedPlace)]
                                        : 0.0;
            EXPECT_EQ(expected, results[static_cast<int>(seat)]) << "busted seat " << seat;
            ++bustedPlace;
        }
        // The equities must add up to the prizes that can be won, which are limited by the number
        // of seats as well as by the paid places.
        double paid = 0.0;
        for (size_t place = 0; place < source.prizes.size() && place < stacks.size(); ++place)
            paid += source.prizes[place];
        // A crumb's chips stay in the total the engine divides by: a hundred-thousandth off.
        EXPECT_NEAR(paid, sum, 1e-4);
    }
}

TEST(ICMCalcRun, BountiesAddEachSeatsChipShareOfThoseInPlay)
{
    const std::vector<double> stacks = {3000, 0, 1500, 4500};
    const std::vector<double> prizes = {50, 30, 20};
    double total = 9000;
    // Both runs receive the same bounty amount and differ only in the type description, so the
    // amount counts only when that text contains BOUNTY.
    QE_FunctionEquityICM plain(nullptr, false);
    const Array<double> without = calcICMSeatEquities(plain, toArray(prizes), toArray(stacks), "1 Table SNG", total,
                                                      5.5556, never);
    QE_FunctionEquityICM bounty(nullptr, false);
    const Array<double> with = calcICMSeatEquities(bounty, toArray(prizes), toArray(stacks), "1 Table SNG BOUNTY",
                                                   total, 5.5556, never);
    for (const int seat : {0, 2, 3})
    {
        SCOPED_TRACE(seat);
        // The bounty times the three seats in play is shared out by chips. Seat 0 holds 3000 of
        // 9000 and gains 5.5556, seat 2 gains 2.7778 and seat 3 gains 8.3334, together three
        // bounties.
        EXPECT_NEAR(without[seat] + stacks[static_cast<size_t>(seat)] * 5.5556 * 3 / total, with[seat], 1e-9);
    }
    // The busted seat finishes fourth of three paid: nothing, and no bounty.
    EXPECT_EQ(0.0, with[1]);
}

TEST(ICMCalcRun, AStopIsAskedBeforeEachSeatAndEndsTheRun)
{
    const std::vector<double> stacks = {1500, 2200, 0, 3100, 1500, 700, 1200};
    const std::vector<double> prizes = falling(7);
    double total = 10200;
    {
        int asked = 0;
        QE_FunctionEquityICM icm(nullptr, false);
        // The limit of 99 is out of reach for seven seats, so the callback only counts how often
        // it is asked.
        calcICMSeatEquities(icm, toArray(prizes), toArray(stacks), "SNG", total, 0.0, [&]() { return ++asked > 99; });
        // Once per seat with chips.
        EXPECT_EQ(6, asked);
    }
    {
        int asked = 0;
        int cancelled = 0;
        QE_FunctionEquityICM icm(nullptr, false);
        // The window's STOP cancels the engine and raises the flag the run asks.
        const Array<double> results = calcICMSeatEquities(icm, toArray(prizes), toArray(stacks), "SNG", total, 0.0,
                                                          [&]() {
                                                              // The third question comes before the third seat is
                                                              // computed, so exactly two seats are finished at
                                                              // that point.
                                                              if (++asked == 3)
                                                              {
                                                                  icm.cancel();
                                                                  ++cancelled;
                                                              }
                                                              return asked >= 3;
                                                          });
        // The callback would go on answering true, so a count of exactly 3 shows that the run does
        // not ask again after a stop.
        EXPECT_EQ(3, asked);
        EXPECT_EQ(1, cancelled);
        // A stopped run still returns one slot per seat.
        EXPECT_EQ(static_cast<int>(stacks.size()), results.getCount());
        // A new engine is used for the full run because icm has been cancelled.
        QE_FunctionEquityICM fresh(nullptr, false);
        const Array<double> complete =
            calcICMSeatEquities(fresh, toArray(prizes), toArray(stacks), "SNG", total, 0.0, never);
        // The two seats computed before the stop have their values.
        EXPECT_NEAR(complete[0], results[0], 1e-9);
        // Seats 0 and 1 both have chips, so they are the two that were computed before the stop.
        EXPECT_NEAR(complete[1], results[1], 1e-9);
    }
}
