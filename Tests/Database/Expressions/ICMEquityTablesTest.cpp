// Seat values of the ICM engine on tables of 2 to 20 players paying 1 to 20 places, against
// the plain recursion (or, where that would take hours, the same recursion remembering the
// sets of seats already gone): distinct stacks, ties, seats without chips, a few chips
// below the busted threshold, a later first place, bounties. One engine instance serves
// every row in turn, so that values kept from an earlier table cannot answer a later one.
// Tables of more than 15 players take seconds: they are the long suite.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Database/Expressions/QE_FunctionEquityICM.h"
#include "Support/ICMReference.h"

using icm_reference::falling;
using icm_reference::toArray;

namespace
{
struct table_case
{
    std::string name;
    std::vector<double> stacks;
    std::vector<double> prizes;
    int place = 0;
    wxString description = "1 Table SNG";
    double bounty = 0.0;
};

std::vector<double> stacksOf(int players, int shape)
{
    std::vector<double> stacks;
    for (int i = 0; i < players; ++i)
        stacks.push_back(800.0 + 137.0 * i + 61.0 * ((i * 7) % 5));
    switch (shape)
    {
    case 1: // ties: every seat shares its stack with a neighbour
        for (int i = 1; i < players; i += 2)
            stacks[static_cast<size_t>(i)] = stacks[static_cast<size_t>(i - 1)];
        break;
    case 2: // a seat without chips
        stacks[static_cast<size_t>(players / 2)] = 0.0;
        break;
    case 3: // a chip leader and a seat with fewer chips than a busted seat's threshold
        stacks[0] = 20000.0;
        stacks[static_cast<size_t>(players - 1)] = 0.0005;
        break;
    default:
        break;
    }
    return stacks;
}

std::vector<table_case> cases()
{
    std::vector<table_case> rows;
    static const char* const shapes[] = {"distinct", "ties", "one without chips", "leader and a crumb"};
    for (int players = 2; players <= 20; ++players)
    {
        std::vector<int> paidCounts = {1, 2, 3, std::max(1, players / 2), players - 1, players, 20};
        std::sort(paidCounts.begin(), paidCounts.end());
        paidCounts.erase(std::unique(paidCounts.begin(), paidCounts.end()), paidCounts.end());
        for (const int paid : paidCounts)
        {
            if (paid < 1 || paid > 20)
                continue;
            const int shape = (players + paid) % 4;
            table_case row;
            row.name = std::to_string(players) + " players, " + std::to_string(paid) + " paid, " + shapes[shape];
            row.stacks = stacksOf(players, shape);
            row.prizes = falling(paid);
            rows.push_back(row);
        }
    }
    // Equal prizes, all seats alike, the calculator's scaled stacks, later first places.
    table_case equal;
    equal.name = "9 players, 9 equal prizes";
    equal.stacks = stacksOf(9, 0);
    equal.prizes.assign(9, 100.0 / 9);
    rows.push_back(equal);
    table_case alike;
    alike.name = "12 players alike, 12 paid";
    alike.stacks.assign(12, 1500.0);
    alike.prizes = falling(12);
    rows.push_back(alike);
    table_case scaled;
    scaled.name = "10 players in hundreds of chips, 10 paid";
    for (const double stack : stacksOf(10, 1))
        scaled.stacks.push_back(stack * 0.01);
    scaled.prizes = falling(10);
    rows.push_back(scaled);
    for (const int place : {1, 4})
    {
        table_case later;
        later.name = "11 players from place " + std::to_string(place + 1) + ", 11 paid";
        later.stacks = stacksOf(11, 2);
        later.prizes = falling(11);
        later.place = place;
        rows.push_back(later);
    }
    // Bounties on top of the prizes: 9 seats, a 20-seat table and one without chips.
    for (const int players : {9, 20})
    {
        table_case bounty;
        bounty.name = std::to_string(players) + " players with bounties, " + std::to_string(players) + " paid";
        bounty.stacks = stacksOf(players, 2);
        bounty.prizes = falling(players);
        bounty.description = "1 Table SNG BOUNTY";
        bounty.bounty = 5.5556;
        rows.push_back(bounty);
    }
    return rows;
}

double sumOf(const std::vector<double>& values)
{
    double total = 0.0;
    for (const double value : values)
        total += value;
    return total;
}

// The plain bounty share, as the engine adds it to a seat with chips.
double bountyShare(int seat, const table_case& row)
{
    const double own = row.stacks[static_cast<size_t>(seat)];
    if (!row.description.Contains("BOUNTY") || own <= 0.001)
        return 0.0;
    int withChips = 0;
    double chips = 0.0;
    for (const double stack : row.stacks)
        if (stack > 0.0)
        {
            ++withChips;
            chips += stack;
        }
    return own * row.bounty * withChips / chips;
}

// The tables of up to 15 players run with the unit tests, the larger ones with the long.
std::vector<table_case> casesOf(bool large)
{
    std::vector<table_case> rows;
    for (const table_case& row : cases())
        if ((row.stacks.size() > 15) == large)
            rows.push_back(row);
    return rows;
}

void everySeatAsThePlainRecursionHasIt(const std::vector<table_case>& rows)
{
    QE_FunctionEquityICM icm(nullptr, false);
    for (const table_case& row : rows)
    {
        SCOPED_TRACE(row.name);
        const Array<double> prizes = toArray(row.prizes);
        Array<double> stacks = toArray(row.stacks);
        const double total = sumOf(row.stacks);
        const int players = static_cast<int>(row.stacks.size());
        // Where even the remembering recursion is slow, three seats stand for the rest.
        const bool large = players >= 17 && row.prizes.size() >= 8;
        // The seats are asked for last to first, as no caller does, and each twice.
        for (int seat = players - 1; seat >= 0; --seat)
        {
            const double value = icm.calculateEQ(seat, row.place, total, prizes, stacks, row.description, row.bounty);
            EXPECT_DOUBLE_EQ(value,
                             icm.calculateEQ(seat, row.place, total, prizes, stacks, row.description, row.bounty));
            if (large && seat != 0 && seat != players / 2 + 1 && seat != players - 1)
                continue;
            const double expected = icm_reference::seatValue(seat, row.place, total, row.prizes, row.stacks) +
                                    bountyShare(seat, row);
            EXPECT_NEAR(expected, value, 1e-9) << "seat " << seat;
        }
        // The stacks are the caller's again.
        for (int i = 0; i < players; ++i)
            EXPECT_EQ(row.stacks[static_cast<size_t>(i)], stacks[i]);
    }
}

void seatsWithChipsShareThePrizesTheyCanTake(const std::vector<table_case>& rows)
{
    QE_FunctionEquityICM icm(nullptr, false);
    for (const table_case& row : rows)
    {
        if (row.place != 0 || row.bounty != 0.0)
            continue;
        SCOPED_TRACE(row.name);
        const Array<double> prizes = toArray(row.prizes);
        Array<double> stacks = toArray(row.stacks);
        const double total = sumOf(row.stacks);
        int withChips = 0;
        for (const double stack : row.stacks)
            withChips += stack >= 0.001 ? 1 : 0;
        double values = 0.0;
        std::vector<double> bySeat;
        for (int seat = 0; seat < stacks.getCount(); ++seat)
        {
            bySeat.push_back(icm.calculateEQ(seat, 0, total, prizes, stacks, row.description, 0.0));
            if (row.stacks[static_cast<size_t>(seat)] >= 0.001)
                values += bySeat.back();
        }
        // A crumb of chips below the threshold still counts as a seat ahead of others,
        // so the others' places stop before it.
        int finishing = 0;
        for (const double stack : row.stacks)
            finishing += stack > 0.0 ? 1 : 0;
        double paid = 0.0;
        for (int place = 0; place < static_cast<int>(row.prizes.size()) && place < finishing; ++place)
            paid += row.prizes[static_cast<size_t>(place)];
        if (finishing == withChips)
        {
            EXPECT_NEAR(paid, values, 1e-9);
        }
        // Equal stacks, equal values; more chips, no less.
        for (size_t a = 0; a < row.stacks.size(); ++a)
            for (size_t b = 0; b < row.stacks.size(); ++b)
            {
                if (row.stacks[a] < 0.001 || row.stacks[b] < 0.001)
                    continue;
                if (row.stacks[a] == row.stacks[b])
                {
                    EXPECT_NEAR(bySeat[a], bySeat[b], 1e-9) << a << " and " << b;
                }
                else if (row.stacks[a] > row.stacks[b])
                {
                    EXPECT_GE(bySeat[a] + 1e-9, bySeat[b]) << a << " over " << b;
                }
            }
    }
}

} // namespace

TEST(ICMEquityTables, EverySeatAsThePlainRecursionHasIt) { everySeatAsThePlainRecursionHasIt(casesOf(false)); }

TEST(LongICMEquityTables, EverySeatAsThePlainRecursionHasIt) { everySeatAsThePlainRecursionHasIt(casesOf(true)); }

TEST(ICMEquityTables, SeatsWithChipsShareThePrizesTheyCanTake)
{
    seatsWithChipsShareThePrizesTheyCanTake(casesOf(false));
}

TEST(LongICMEquityTables, SeatsWithChipsShareThePrizesTheyCanTake)
{
    seatsWithChipsShareThePrizesTheyCanTake(casesOf(true));
}

TEST(ICMEquityTables, AChangedStackOrPrizeIsComputedAfresh)
{
    QE_FunctionEquityICM icm(nullptr, false);
    std::vector<double> stacks = stacksOf(14, 0);
    std::vector<double> prizes = falling(14);
    Array<double> stackList = toArray(stacks);
    const double before = icm.calculateEQ(3, 0, sumOf(stacks), toArray(prizes), stackList, "SNG", 0.0);
    EXPECT_NEAR(icm_reference::seatValue(3, 0, sumOf(stacks), prizes, stacks), before, 1e-9);

    stacks[9] += 1.0;
    stackList = toArray(stacks);
    const double afterStack = icm.calculateEQ(3, 0, sumOf(stacks), toArray(prizes), stackList, "SNG", 0.0);
    EXPECT_NE(before, afterStack);
    EXPECT_NEAR(icm_reference::seatValue(3, 0, sumOf(stacks), prizes, stacks), afterStack, 1e-9);

    prizes[13] += 0.5;
    prizes[0] -= 0.5;
    const double afterPrize = icm.calculateEQ(3, 0, sumOf(stacks), toArray(prizes), stackList, "SNG", 0.0);
    EXPECT_NE(afterStack, afterPrize);
    EXPECT_NEAR(icm_reference::seatValue(3, 0, sumOf(stacks), prizes, stacks), afterPrize, 1e-9);

    // Another total for the same stacks, and another first place.
    const double otherTotal = icm.calculateEQ(3, 0, sumOf(stacks) + 100.0, toArray(prizes), stackList, "SNG", 0.0);
    EXPECT_NEAR(icm_reference::seatValue(3, 0, sumOf(stacks) + 100.0, prizes, stacks), otherTotal, 1e-9);
    const double otherPlace = icm.calculateEQ(3, 2, sumOf(stacks), toArray(prizes), stackList, "SNG", 0.0);
    EXPECT_NEAR(icm_reference::seatValue(3, 2, sumOf(stacks), prizes, stacks), otherPlace, 1e-9);
}
