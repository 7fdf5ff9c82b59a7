// Equities counted by rank patterns (the road of calls without details) against the
// board-by-board enumeration (the road calls with details take) on the same cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "EvaluatorTestSupport.h"
#include "HandHistory/Evaluation/HandEquityByRanks.h"
#include "HandHistory/Evaluation/HandEvaluatorBitMask.h"

using EvaluatorTestSupport::cards;

namespace
{
struct Deal
{
    std::vector<std::vector<int>> hands;
    std::vector<int> board;
    std::vector<int> dead;
};

// Results without details (rank patterns) and with them (every board), per seat.
void bothRoads(const HandEvaluatorBitMask& ev, HandEvaluatorBitMask::eGameType game, const Deal& d,
               std::vector<double>& byRanks, std::vector<double>& byBoards, std::vector<double>& ties)
{
    std::vector<const int*> pointers;
    for (const std::vector<int>& h : d.hands)
        pointers.push_back(h.data());
    const int seats = static_cast<int>(d.hands.size());
    byRanks.assign(seats, -1);
    byBoards.assign(seats, -1);
    ties.assign(seats, 0);
    EquityDetails details;
    for (EquityDetails* with : {static_cast<EquityDetails*>(nullptr), &details})
        ev.getEquityValues(pointers.data(), seats, 0, d.board.empty() ? nullptr : d.board.data(),
                           static_cast<int>(d.board.size()), d.dead.empty() ? nullptr : d.dead.data(),
                           static_cast<int>(d.dead.size()), 2000000, with ? byBoards.data() : byRanks.data(), seats,
                           game, with);
    for (int i = 0; i < seats; ++i)
        ties[i] = details.seat_details[i].hi_ties;
}

// A deal of `seats` hands, `board` board cards and `dead` dead cards from a shuffled deck.
Deal randomDeal(std::mt19937& random, int seats, int holeCards, int board, int dead)
{
    std::vector<int> deck(52);
    for (int i = 0; i < 52; ++i)
        deck[i] = i + 1;
    std::shuffle(deck.begin(), deck.end(), random);
    Deal d;
    size_t next = 0;
    for (int s = 0; s < seats; ++s)
    {
        d.hands.emplace_back(deck.begin() + next, deck.begin() + next + holeCards);
        next += holeCards;
    }
    d.board.assign(deck.begin() + next, deck.begin() + next + board);
    next += board;
    d.dead.assign(deck.begin() + next, deck.begin() + next + dead);
    return d;
}
} // namespace

TEST(EquityByRanks, OmahaAgreesWithEveryBoard)
{
    const HandEvaluatorBitMask ev(false);
    std::mt19937 random(20261227);
    struct Case
    {
        Deal deal;
        std::string what;
    };
    std::vector<Case> cases;
    // Flushes against flushes in two suits, a board that must bring the suit, the wheel.
    cases.push_back({{{cards("As Ks Ah Kh"), cards("Qs Js Qh Jh")}, cards("2s 3h 7c"), {}}, "double-suited twins"});
    cases.push_back({{{cards("Ac 2c 3d 4d"), cards("Kc Qc Kd Qd")}, cards("5c 9c"), {}}, "two board cards"});
    cases.push_back({{{cards("Ac 2d 3h 8s"), cards("Ad 2c 4h 7s"), cards("Ks Kh Qs Qh")}, cards("5s 6s Td"), {}},
                     "three seats, lows and a flush draw"});
    // Before the flop with many dead cards, so that every board stays affordable here.
    cases.push_back({randomDeal(random, 2, 4, 0, 22), "before the flop, 22 dead cards"});
    cases.push_back({randomDeal(random, 3, 4, 0, 18), "three seats before the flop, 18 dead cards"});
    // Every suit held twice before the flop: each suit's flushes are counted apart.
    cases.push_back({{{cards("As Ks Ah Kh"), cards("Qd Jd Qc Jc")}, {},
                      cards("2c 3c 4c 5d 6d 7d 8h 9h Th 2s 3s 4s 5h 6h 7c 8c 9d Td 9s Ts")},
                     "double-suited hands in four suits before the flop, 20 dead cards"});
    for (int i = 0; i < 12; ++i)
        cases.push_back({randomDeal(random, 2 + i % 3, 4, 3 + i % 3, i % 4), "random deal " + std::to_string(i)});

    using Game = HandEvaluatorBitMask::eGameType;
    for (const Case& c : cases)
        for (Game game : {HandEvaluatorBitMask::eGameOmaha, HandEvaluatorBitMask::eGameOmahaHiLo})
        {
            SCOPED_TRACE(c.what + (game == HandEvaluatorBitMask::eGameOmaha ? ", Omaha" : ", Omaha Hi/Lo"));
            std::vector<double> byRanks, byBoards, ties;
            if (c.deal.board.size() == 2)
            {
                // Two known board cards are no street: nothing is enumerated either way.
                bothRoads(ev, game, c.deal, byRanks, byBoards, ties);
                EXPECT_EQ(byRanks, byBoards);
                continue;
            }
            bothRoads(ev, game, c.deal, byRanks, byBoards, ties);
            for (size_t i = 0; i < byRanks.size(); ++i)
            {
                // Two seats share pots in halves and quarters, which both roads add up
                // exactly; three or more add thirds, which only the board road rounds.
                if (byRanks.size() == 2)
                    EXPECT_EQ(byRanks[i], byBoards[i]) << "seat " << i;
                else
                    EXPECT_NEAR(byRanks[i], byBoards[i], 1e-12) << "seat " << i;
            }
        }
}

TEST(EquityByRanks, HoldemHeadsUpAgreesWithEveryBoard)
{
    const HandEvaluatorBitMask ev(false);
    std::mt19937 random(7);
    std::vector<Deal> deals;
    // Suited against suited in one suit, and a board flush that the dead cards make likely.
    deals.push_back({{cards("As Ks"), cards("Qs Js")}, {}, cards("2c 3c 4c 5c 6c 7c 8c 9c 2d 3d 4d 5d 6d 7d 8d 9d")});
    deals.push_back({{cards("Ah Kd"), cards("7c 2d")}, {}, cards("2s 3s 4s 5s 6s 7s 8s 9s Ts 3h 4h 5h 6h 7h 8h 9h")});
    for (int i = 0; i < 4; ++i)
        deals.push_back(randomDeal(random, 2, 2, 0, 16));
    for (size_t k = 0; k < deals.size(); ++k)
    {
        SCOPED_TRACE("deal " + std::to_string(k));
        std::vector<double> byRanks, byBoards, ties;
        bothRoads(ev, HandEvaluatorBitMask::eGameHoldem, deals[k], byRanks, byBoards, ties);
        // With details the ties stand apart.
        for (int i = 0; i < 2; ++i)
            EXPECT_NEAR(byRanks[i], byBoards[i] + ties[i] / 2, 1e-15) << "seat " << i;
    }
}

// Strength ranks order and tie as the hand values do, and name them.
TEST(EquityByRanks, StrengthRanksFollowTheValues)
{
    const HandEvaluatorBitMask ev(false);
    for (int r = 2; r <= HandEvaluatorBitMask::kHandRanks; ++r)
        ASSERT_LT(ev.valueOfRank(static_cast<uint16_t>(r - 1)), ev.valueOfRank(static_cast<uint16_t>(r))) << r;
    std::mt19937 random(11);
    std::vector<int> deck(52);
    for (int i = 0; i < 52; ++i)
        deck[i] = i + 1;
    for (int n = 0; n < 20000; ++n)
    {
        std::shuffle(deck.begin(), deck.end(), random);
        const int count = 5 + n % 3;
        uint64_t mask = 0;
        uint64_t key = 0;
        for (int i = 0; i < count; ++i)
        {
            mask |= ev.cardMask(deck[i]);
            key += ev.cardKey(deck[i]);
        }
        const uint32_t value = ev.getMaskHandValue(mask, count);
        ASSERT_EQ(ev.valueOfRank(ev.getMaskHandRank(mask, count)), value);
        ASSERT_EQ(ev.getKeyHandRank(key, mask), ev.getMaskHandRank(mask, count));
    }
}
