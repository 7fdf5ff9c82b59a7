#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>
#include <set>
#include <thread>
#include <vector>

#include "EvaluatorTestSupport.h"
#include "HandHistory/Evaluation/HandEvaluatorBitMask.h"

using EvaluatorTestSupport::cards;

namespace
{
constexpr double kUntouched = -7.0;

// One equity call through the raw interface; the results array is pre-filled with a
// marker so that tests see which elements were written.
struct Call
{
    std::vector<std::vector<int>> hands;
    std::vector<int> board;
    std::vector<int> dead;
    int numRandom = 0;
    int numTrials = 100000;
    int resultCount = -1; // -1: one per seat
    HandEvaluatorBitMask::eGameType game = HandEvaluatorBitMask::eGameHoldem;
};

std::vector<double> run(const HandEvaluatorBitMask& ev, const Call& c, EquityDetails* details = nullptr)
{
    std::vector<const int*> pointers;
    for (const std::vector<int>& h : c.hands)
        pointers.push_back(h.data());
    const int count = c.resultCount >= 0 ? c.resultCount : static_cast<int>(c.hands.size()) + c.numRandom;
    std::vector<double> results(std::max(count, 0) + 2, kUntouched);
    const int numHands = static_cast<int>(c.hands.size());
    const int* board = c.board.empty() ? nullptr : c.board.data();
    const int* dead = c.dead.empty() ? nullptr : c.dead.data();
    if (c.game == HandEvaluatorBitMask::eGameHoldem)
        ev.getHoldemEquityValues(pointers.data(), numHands, c.numRandom, board, static_cast<int>(c.board.size()),
                                 dead, static_cast<int>(c.dead.size()), c.numTrials, results.data(), count, details);
    else
        ev.getOmahaEquityValues(c.game == HandEvaluatorBitMask::eGameOmahaHiLo, pointers.data(), numHands,
                                c.numRandom, board, static_cast<int>(c.board.size()), dead,
                                static_cast<int>(c.dead.size()), c.numTrials, results.data(), count, details);
    return results;
}

Call holdem(std::initializer_list<const char*> hands, const char* board = "")
{
    Call c;
    for (const char* h : hands)
        c.hands.push_back(cards(h));
    c.board = cards(board);
    return c;
}

Call omaha(bool hiLo, std::initializer_list<const char*> hands, const char* board)
{
    Call c = holdem(hands, board);
    c.game = hiLo ? HandEvaluatorBitMask::eGameOmahaHiLo : HandEvaluatorBitMask::eGameOmaha;
    return c;
}

bool hasKey(const wxString& key)
{
    for (const wxString& k : HandEvaluatorBitMask::getCacheKeys())
        if (k == key)
            return true;
    return false;
}
} // namespace

// ---- Heads-up before the flop ----------------------------------------------------------

class EquityHeadsUp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!EvaluatorTestSupport::loadHeadsUpTables())
            GTEST_SKIP() << "heads-up tables not found";
    }
};

TEST_F(EquityHeadsUp, KingsAgainstAcesInEitherOrder)
{
    const HandEvaluatorBitMask ev(true);
    const std::vector<double> kingsFirst = run(ev, holdem({"Kc Kd", "Ah As"}));
    EXPECT_DOUBLE_EQ(kingsFirst[0], 12284 / 65535.0);
    EXPECT_DOUBLE_EQ(kingsFirst[1], 1 - 12284 / 65535.0);
    // The hand order inside a hand does not matter either.
    const std::vector<double> acesFirst = run(ev, holdem({"As Ah", "Kd Kc"}));
    EXPECT_DOUBLE_EQ(acesFirst[0], 1 - 12284 / 65535.0);
    EXPECT_DOUBLE_EQ(acesFirst[1], 12284 / 65535.0);
    EXPECT_EQ(acesFirst[2], kUntouched);
    // Table answers are never cached.
    EXPECT_FALSE(hasKey("[0C19][2734]0000000000000000b[]0000000000d[det:N]g0"));
    EXPECT_FALSE(hasKey("[3427][190C]0000000000000000b[]0000000000d[det:N]g0"));
}

TEST_F(EquityHeadsUp, DetailsSplitOffTheTies)
{
    const HandEvaluatorBitMask ev(false);
    for (bool kingsFirst : {true, false})
    {
        EquityDetails details;
        const std::vector<double> r =
            run(ev, kingsFirst ? holdem({"Kc Kd", "Ah As"}) : holdem({"Ah As", "Kc Kd"}), &details);
        const int kings = kingsFirst ? 0 : 1;
        const int aces = 1 - kings;
        EXPECT_DOUBLE_EQ(r[kings], 12284 / 65535.0 - 125 / 65535.0);
        EXPECT_DOUBLE_EQ(r[aces], 1 - 12284 / 65535.0 - 125 / 65535.0);
        EXPECT_DOUBLE_EQ(details.seat_details[0].hi_ties, 250 / 65535.0);
        EXPECT_DOUBLE_EQ(details.seat_details[1].hi_ties, 250 / 65535.0);
        ASSERT_EQ(details.pot_list.getCount(), 3);
        const EquityDetails::pot_pct_details& first = details.pot_list[0];
        EXPECT_EQ(first.count, static_cast<int32_t>(r[0] * 1712304));
        EXPECT_EQ(first.pct[0], 1);
        EXPECT_EQ(first.hi_rank[1], 1);
        EXPECT_EQ(first.lo_rank[0], -1);
        EXPECT_EQ(details.pot_list[1].count, static_cast<int32_t>(r[1] * 1712304));
        EXPECT_EQ(details.pot_list[1].hi_rank[0], 1);
        const EquityDetails::pot_pct_details& split = details.pot_list[2];
        EXPECT_EQ(split.count, static_cast<int32_t>(125 * 52.25616845960174));
        EXPECT_EQ(split.pct[0], 0.5);
        EXPECT_EQ(split.pct[1], 0.5);
        EXPECT_EQ(split.hi_rank[0], 0);
        EXPECT_EQ(split.hi_rank[1], 0);
    }
}

// A dead card or a third seat takes the enumeration path instead of the tables.
TEST_F(EquityHeadsUp, TablesAnswerOnlyTwoKnownHandsWithoutDeadCards)
{
    const HandEvaluatorBitMask ev(false);
    Call c = holdem({"Kc Kd", "Ah As"});
    c.dead = cards("2c");
    c.numTrials = 2000000; // 47 choose 5 boards fit: exhaustive
    const std::vector<double> r = run(ev, c);
    EXPECT_NE(r[0], 12284 / 65535.0);
    EXPECT_NEAR(r[0], 12284 / 65535.0, 0.01);
    EXPECT_NEAR(r[0] + r[1], 1.0, 1e-12);
}

// ---- Known boards ---------------------------------------------------------------------------

// The flop: every turn and river card of the 45 left, 990 boards, against a count made
// here card by card.
TEST(EquityBoard, FlopEnumeratesAllTurnsAndRivers)
{
    const HandEvaluatorBitMask ev(false);
    const Call c = holdem({"As Ah", "Kc Qc"}, "Jc 3c Js");
    std::vector<int> deck;
    for (int card = 1; card <= 52; ++card)
        if (std::find(c.board.begin(), c.board.end(), card) == c.board.end() &&
            std::find(c.hands[0].begin(), c.hands[0].end(), card) == c.hands[0].end() &&
            std::find(c.hands[1].begin(), c.hands[1].end(), card) == c.hands[1].end())
            deck.push_back(card);
    ASSERT_EQ(deck.size(), 45u);
    int wins[2] = {};
    int ties = 0;
    int boards = 0;
    for (size_t i = 0; i < deck.size(); ++i)
        for (size_t j = i + 1; j < deck.size(); ++j)
        {
            uint32_t v[2];
            for (int s = 0; s < 2; ++s)
            {
                const int seven[7] = {c.hands[s][0], c.hands[s][1], c.board[0], c.board[1], c.board[2],
                                      deck[i],       deck[j]};
                v[s] = ev.getHoldemHandValue(seven, 7);
            }
            ++boards;
            if (v[0] > v[1])
                ++wins[0];
            else if (v[1] > v[0])
                ++wins[1];
            else
                ++ties;
        }
    ASSERT_EQ(boards, 990);
    const std::vector<double> r = run(ev, c);
    EXPECT_DOUBLE_EQ(r[0], (wins[0] + ties * 0.5) / 990);
    EXPECT_DOUBLE_EQ(r[1], (wins[1] + ties * 0.5) / 990);

    // With details the results leave the ties out, which go to each seat's tie counter;
    // the pot records count every board once.
    EquityDetails details;
    const std::vector<double> d = run(ev, c, &details);
    EXPECT_DOUBLE_EQ(d[0], wins[0] / 990.0);
    EXPECT_DOUBLE_EQ(d[1], wins[1] / 990.0);
    EXPECT_DOUBLE_EQ(details.seat_details[0].hi_ties, ties / 990.0);
    EXPECT_DOUBLE_EQ(details.seat_details[1].hi_ties, ties / 990.0);
    int recorded = 0;
    for (const EquityDetails::pot_pct_details& p : details.pot_list)
    {
        recorded += p.count;
        EXPECT_EQ(p.lo_rank[0], -1);
        EXPECT_EQ(p.lo_rank[1], -1);
    }
    EXPECT_EQ(recorded, 990);
}

TEST(EquityBoard, TurnAndRiver)
{
    const HandEvaluatorBitMask ev(false);
    // Turn: 44 rivers; the kings need one of the two kings left.
    const std::vector<double> turn = run(ev, holdem({"Ah Ad", "Kh Kd"}, "2c 7s 9d Jh"));
    EXPECT_DOUBLE_EQ(turn[1], 2 / 44.0);
    EXPECT_DOUBLE_EQ(turn[0], 42 / 44.0);

    const struct
    {
        Call call;
        std::vector<double> expected;
    } rivers[] = {
        {holdem({"Ah Ad", "Kh Kd"}, "2c 7s 9d Jh 3c"), {1, 0}},
        {holdem({"Ah Kd", "Ac Kh"}, "2c 7s 9d Jh 3c"), {0.5, 0.5}},
        {holdem({"2h 3d", "4c 5c", "6h 6d"}, "As Ks Qs Js Ts"), {1 / 3.0, 1 / 3.0, 1 / 3.0}},
        {holdem({"2h 3d", "4c 5c", "Kh Kd"}, "Ac Ad 7s 7h 9c"), {0, 0, 1}},
    };
    for (const auto& river : rivers)
    {
        const std::vector<double> r = run(ev, river.call);
        for (size_t i = 0; i < river.expected.size(); ++i)
            EXPECT_DOUBLE_EQ(r[i], river.expected[i]) << "seat " << i;
    }
}

// Two boards with the same ranking of seats merge into one pot record; the details of
// several calls accumulate in one record.
TEST(EquityBoard, SameRankingOnTwoBoardsGivesOneRecord)
{
    const HandEvaluatorBitMask ev(false);
    EquityDetails details;
    run(ev, holdem({"Ah Ad", "Kh Kd"}, "2c 7s 9d Jh 3c"), &details);
    run(ev, holdem({"Ah Ad", "Kh Kd"}, "2d 8s 9c Qh 4c"), &details);
    ASSERT_EQ(details.pot_list.getCount(), 1);
    EXPECT_EQ(details.pot_list[0].count, 2);
    run(ev, holdem({"Ah Ad", "Kh Kd"}, "Kc 8s 9c Qh 4c"), &details);
    ASSERT_EQ(details.pot_list.getCount(), 2);
    EXPECT_EQ(details.pot_list[1].hi_rank[0], 1);
    EXPECT_EQ(details.pot_list[1].hi_rank[1], 0);
}

// ---- Preflop, several seats ------------------------------------------------------------------

TEST(EquityPreflop, ThreeHandsSwitchToTrialsBeyondTheBudget)
{
    const HandEvaluatorBitMask ev(false);
    Call c = holdem({"Ah As", "Kc Kd", "Qh Qd"});
    // 46 choose 5 = 1,370,754 boards: within this budget every board is enumerated.
    c.numTrials = 1370754;
    const std::vector<double> exact = run(ev, c);
    const std::vector<double> again = run(ev, c);
    EXPECT_NEAR(exact[0] + exact[1] + exact[2], 1.0, 1e-12);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(exact[i], again[i]);

    // Beyond it: 100,000 random boards, close to the exact figures and different each time.
    c.numTrials = 100000;
    const std::vector<double> sampled = run(ev, c);
    const std::vector<double> resampled = run(ev, c);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(sampled[i], exact[i], 0.008) << "seat " << i;
    EXPECT_NEAR(sampled[0] + sampled[1] + sampled[2], 1.0, 1e-12);
    EXPECT_TRUE(sampled[0] != resampled[0] || sampled[1] != resampled[1]);
}

// Every board before the flop, three to six seats: the figures are those of one walk over
// all boards in deck order, adding each tie's share as it comes, to the last bit (the
// stored all-in figures depend on them). Hands that tie often (the same ranks, boards
// that play) and dead cards are among them.
TEST(EquityPreflop, SeveralSeatsGiveTheSameBitsAsOneWalkInDeckOrder)
{
    struct Case
    {
        std::initializer_list<const char*> hands;
        const char* dead;
        std::vector<double> expected;
    };
    const std::vector<Case> cases = {
        {{"As Ks", "Ah Kh", "Ad Kd"}, "", {0x1.555555554f538p-2, 0x1.555555554f538p-2, 0x1.555555554f538p-2}},
        {{"7c 2d", "7h 2s", "7d 2c"}, "", {0x1.4fbe0620c91c9p-2, 0x1.6083f3be28efbp-2, 0x1.4fbe0620c91c9p-2}},
        {{"Ah As", "Kc Kd", "Qh Qd"}, "", {0x1.565d160fc0d22p-1, 0x1.7b3128a0d9b2ep-3, 0x1.2b5a7f2023042p-3}},
        {{"Qs Qh", "Jc Tc", "9d 9c", "5s 4s"}, "", {0x1.e82360b1d6c9ap-2, 0x1.3f3cb897173b3p-3, 0x1.4f9d1026e4923p-3, 0x1.a0df75de569f6p-3}},
        {{"Ac Ad", "Kc Kd", "Qc Qd", "Jc Jd", "Tc Td"}, "", {0x1.c92e66dd3a3bbp-2, 0x1.6ac2df71fdb2dp-3, 0x1.2a7121fa22439p-3, 0x1.f3573d56ea237p-4, 0x1.bd87245bed04ep-4}},
        {{"Ah Ad", "Ks Kh", "8c 9c"}, "2s 3s", {0x1.2ffef6cce7c55p-1, 0x1.526efff15b28dp-3, 0x1.ed9524db05c24p-3}},
        {{"Ac 5d", "Ad 5c", "6h 6s", "3c 3d", "Kh Qh", "9s 8s"}, "", {0x1.e80d09fabe84ap-5, 0x1.e80d09fabe84ap-5, 0x1.9b7f067991b8p-3, 0x1.0c5b160ca8c5bp-3, 0x1.39464a3a27947p-2, 0x1.f192ca0817193p-3}},
    };
    const HandEvaluatorBitMask ev(false);
    for (size_t n = 0; n < cases.size(); ++n)
    {
        Call c = holdem(cases[n].hands);
        c.dead = cards(cases[n].dead);
        c.numTrials = 2000000;
        const std::vector<double> got = run(ev, c);
        for (size_t i = 0; i < cases[n].hands.size(); ++i)
        {
            EXPECT_EQ(got[i], cases[n].expected[i]) << "case " << n << ", seat " << i << ": " << got[i];
        }
    }
}

// The same for hands that make flushes: suited hands of one suit and of several, four
// or five cards of a suit dead, so that boards are scored by ranks, by the suits of a
// few seats or by all of them. The figures are those the walk over every board gives.
TEST(EquityPreflop, SuitedSeatsGiveTheSameBitsAsOneWalkInDeckOrder)
{
    struct Case
    {
        std::initializer_list<const char*> hands;
        const char* dead;
        std::vector<double> expected;
    };
    const std::vector<Case> cases = {
        {{"Ah Kh", "Qh Jh", "Th 9h"}, "", {0x1.f86a44e3025cap-2, 0x1.1775908ad1a0cp-2, 0x1.e040552458057p-3}},
        {{"2c 3c", "2d 3d", "2h 3h"}, "", {0x1.555555554f4p-2, 0x1.555555554f4p-2, 0x1.555555554f4p-2}},
        {{"Ah Kh", "Qs Js", "Tc 9c", "8d 7d"}, "", {0x1.5ed549d3d0c97p-2, 0x1.00d4d6edd5834p-2, 0x1.a05c63af06048p-3, 0x1.a04f5acdad62p-3}},
        {{"As Ad", "Ks Kd", "Qs Qd"}, "2s 3s 4s 5s", {0x1.4ee0a85f4f137p-1, 0x1.79bcc8d223507p-3, 0x1.4ac095b0a060ap-3}},
        {{"Ac 2c", "Ad 2d", "Ah 2h", "As 2s", "Kc Kd"}, "", {0x1.4fa9c3bacb9a4p-4, 0x1.4fa9c3bacb9a4p-4, 0x1.867df389c7397p-4, 0x1.867df389c7397p-4, 0x1.4a76122edb49cp-1}},
        {{"Ac Kc", "Qc Jc", "Ad Kd", "Qd Jd", "2h 2s", "7h 8h"}, "", {0x1.344500182b3abp-3, 0x1.5d3c17f955c37p-4, 0x1.344500182b3abp-3, 0x1.5d3c17f955c37p-4, 0x1.bdadab075bdaep-3, 0x1.3e461e677be46p-2}},
        {{"9s 8s", "9h 8h", "Ac Kd"}, "Qc Jc Tc", {0x1.ba35445d21596p-3, 0x1.ba35445d21596p-3, 0x1.22e55dd16f503p-1}},
    };
    const HandEvaluatorBitMask ev(false);
    for (size_t n = 0; n < cases.size(); ++n)
    {
        Call c = holdem(cases[n].hands);
        c.dead = cards(cases[n].dead);
        c.numTrials = 2000000;
        const std::vector<double> got = run(ev, c);
        double sum = 0;
        for (size_t i = 0; i < cases[n].hands.size(); ++i)
        {
            sum += got[i];
            EXPECT_EQ(got[i], cases[n].expected[i]) << "case " << n << ", seat " << i << ": " << got[i];
        }
        EXPECT_NEAR(sum, 1.0, 1e-9) << "case " << n;
    }
}

// After the flop and the turn, three to six seats with draws to flushes, straights and
// split pots: the figures of the walk over every turn and river in deck order, to the
// last bit.
TEST(EquityBoard, SeveralSeatsAfterTheFlopKeepTheBitsOfOneWalkInDeckOrder)
{
    struct Case
    {
        std::initializer_list<const char*> hands;
        const char* board;
        const char* dead;
        std::vector<double> expected;
    };
    const std::vector<Case> cases = {
        {{"Ah Kh", "Qs Qd", "Jc Tc"}, "9h 8h 2c", "", {0x1.0d5310b9f9c35p-1, 0x1.3d84f613d84f6p-2, 0x1.4fa9d0f06853fp-3}},
        {{"Ac 5d", "Ad 5c", "As 5h"}, "2c 3d 4s", "", {0x1.555555555555cp-2, 0x1.555555555555cp-2, 0x1.555555555555cp-2}},
        {{"Kh Qh", "Ks Qs", "Kd Qd", "Kc Qc"}, "Jh Ts 2d", "", {0x1.0e0c7ce0c7ce1p-2, 0x1.0e0c7ce0c7ce1p-2, 0x1.0e0c7ce0c7ce1p-2, 0x1.abb512bb512bbp-3}},
        {{"7h 6h", "Ac Kc", "9s 9d", "Qh Jd", "2s 2c"}, "Th 8c 2h", "", {0x1.d052ea3c1d053p-3, 0x1.6cd36ee616cd3p-5, 0x1.56b71a9a156b7p-5, 0x1.d052ea3c1d053p-5, 0x1.42ad6e35342adp-1}},
        {{"Ah 2h", "Ks Kd", "Qc Jc", "5s 4s", "9d 8d", "Tc Th"}, "3h 6h 7c", "4h", {0x1.53b53b53b53b5p-2, 0x1.6c16c16c16c17p-5, 0x1.ba1ba1ba1ba1cp-5, 0x1.a01a01a01a01ap-2, 0x1.075075075075p-3, 0x1.1e11e11e11e12p-5}},
        {{"Ac Ad", "Kc Kd", "Qh Qs"}, "2c 7c 9d Jc", "", {0x1.db6db6db6db6ep-1, 0x1.8618618618618p-5, 0x1.8618618618618p-6}},
        {{"Ah Ks", "Ad Kc", "Qs Jd"}, "Th 9c 2s 3d", "", {0x1.6db6db6db6db7p-2, 0x1.6db6db6db6db7p-2, 0x1.2492492492492p-2}},
    };
    const HandEvaluatorBitMask ev(false);
    for (size_t n = 0; n < cases.size(); ++n)
    {
        Call c = holdem(cases[n].hands, cases[n].board);
        c.dead = cards(cases[n].dead);
        const std::vector<double> got = run(ev, c);
        double sum = 0;
        for (size_t i = 0; i < cases[n].hands.size(); ++i)
        {
            sum += got[i];
            EXPECT_EQ(got[i], cases[n].expected[i]) << "case " << n << ", seat " << i << ": " << got[i];
        }
        EXPECT_NEAR(sum, 1.0, 1e-9) << "case " << n;
    }
}

TEST(EquityPreflop, UnknownSeatsAreDealtAtRandom)
{
    const HandEvaluatorBitMask ev(false);
    Call c = holdem({"Ah As"});
    c.numRandom = 1;
    c.numTrials = 40000;
    const std::vector<double> r = run(ev, c);
    // Aces against one random hand win about 85.2%.
    EXPECT_NEAR(r[0], 0.852, 0.01);
    EXPECT_NEAR(r[0] + r[1], 1.0, 1e-12);

    // Unknown seats on a known flop are drawn too.
    Call flop = holdem({"Ah As"}, "Ad 7c 2h");
    flop.numRandom = 2;
    flop.numTrials = 20000;
    const std::vector<double> f = run(ev, flop);
    EXPECT_GT(f[0], 0.9);
    EXPECT_NEAR(f[1], f[2], 0.02);
}

// ---- Seat counts and the caller's arrays ---------------------------------------------------

TEST(EquitySeats, FewerThanTwoSeatsWriteNothing)
{
    const HandEvaluatorBitMask ev(false);
    EquityDetails details;
    const std::vector<double> one = run(ev, holdem({"Ah As"}, "2c 7s 9d"), &details);
    EXPECT_EQ(one[0], kUntouched);
    EXPECT_FALSE(details.pot_list.hasStorage());
    Call none;
    none.numRandom = 1;
    EXPECT_EQ(run(ev, none)[0], kUntouched);
}

TEST(EquitySeats, AtMostTenSeatsTakePart)
{
    const HandEvaluatorBitMask ev(false);
    // Ten known hands and two unknown seats on a complete board: only the ten play, and
    // the board's two pair with the queen ties them all.
    Call ten = holdem({"2c 2d", "3c 3d", "4c 4d", "5c 5d", "6c 6d", "7c 7d", "8c 8d", "9c 9d", "Tc Td", "Jc Jd"},
                      "Ah Kh Qs Ac Kd");
    ten.numRandom = 2;
    ten.numTrials = 10;
    const std::vector<double> r = run(ev, ten);
    for (int i = 0; i < 10; ++i)
        EXPECT_DOUBLE_EQ(r[i], 0.1) << "seat " << i;
    EXPECT_EQ(r[10], kUntouched);
    EXPECT_EQ(r[11], kUntouched);

    // Eight known hands and four unknown seats: two unknown seats are dealt.
    Call eight = holdem({"2c 2d", "3c 3d", "4c 4d", "5c 5d", "6c 6d", "7c 7d", "8c 8d", "9c 9d"});
    eight.numRandom = 4;
    eight.numTrials = 2000;
    const std::vector<double> e = run(ev, eight);
    EXPECT_NEAR(std::accumulate(e.begin(), e.begin() + 10, 0.0), 1.0, 1e-9);
    EXPECT_GT(e[9], 0.0);
    EXPECT_EQ(e[10], kUntouched);
}

TEST(EquitySeats, ResultCountLimitsTheSeatsReported)
{
    const HandEvaluatorBitMask ev(false);
    Call c = holdem({"2c 2d", "3c 3d", "4c 4d", "Ah Ad"}, "Kh Qs 7s 8d 9h");
    c.resultCount = 3;
    const std::vector<double> r = run(ev, c);
    EXPECT_EQ(r[0], 0.0);
    EXPECT_EQ(r[3], kUntouched);
}

TEST(EquitySeats, CardsThatBreakThePromiseWriteNothing)
{
    const HandEvaluatorBitMask ev(false);
    const Call cases[] = {
        holdem({"Ah As", "Ah Kd"}, "2c 7s 9d"), // a card twice
        holdem({"Ah As", "Kc Kd"}, "Ah 7s 9d"), // a hand card on the board
    };
    for (const Call& c : cases)
        EXPECT_EQ(run(ev, c)[0], kUntouched);
    Call unknown = holdem({"Ah As", "Kc Kd"}, "2c 7s 9d");
    unknown.hands[1][1] = 0;
    EXPECT_EQ(run(ev, unknown)[0], kUntouched);
    Call dead = holdem({"Ah As", "Kc Kd"}, "2c 7s 9d");
    dead.dead = {53};
    EXPECT_EQ(run(ev, dead)[0], kUntouched);
}

// The forms with the program's arrays.
TEST(EquityArrays, ResultsAreSizedAndHandsCopied)
{
    const HandEvaluatorBitMask ev(false);
    const HandEvaluator& base = ev;
    auto hand = [](const char* text) {
        Array<int> a;
        for (int c : cards(text))
            a.add(c);
        return a;
    };
    Array<Array<int>> hands;
    for (const char* h : {"2c 2d", "3c 3d", "4c 4d", "5c 5d", "6c 6d", "7c 7d", "8c 8d", "9c 9d"})
        hands.add(hand(h));
    Array<int> board;
    for (int c : cards("Ah Kh Qs 3s Jd"))
        board.add(c);
    Array<int> none;

    // Empty results: min(8 + 4, 10) elements.
    Array<double> results;
    base.getHoldemEquityValues(hands, 4, board, none, 100, results);
    ASSERT_EQ(results.getCount(), 10);
    EXPECT_GE(results.getCapacity(), 10);

    // Three elements already there: three equities.
    Array<double> three;
    three.allocate(3, 10);
    base.getHoldemEquityValues(hands, 0, board, none, 100, three);
    ASSERT_EQ(three.getCount(), 3);
    EXPECT_DOUBLE_EQ(three[1], 1.0); // the set of threes

    // An empty board and no dead cards reach the evaluator as no cards at all.
    Array<Array<int>> two;
    two.add(hand("Ah Kh"));
    two.add(hand("2c 7d"));
    Array<double> preflop;
    base.getHoldemEquityValues(two, 0, none, none, 100000, preflop, nullptr);
    ASSERT_EQ(preflop.getCount(), 2);
    EXPECT_NEAR(preflop[0], 0.693, 0.002); // AKs against 72o

    // A hand with one card is refused, not read past its end.
    Array<Array<int>> shortHand;
    shortHand.add(hand("Ah"));
    shortHand.add(hand("2c 7d"));
    Array<double> untouched;
    untouched.allocate(2, 10);
    untouched[0] = kUntouched;
    base.getHoldemEquityValues(shortHand, 0, board, none, 100, untouched);
    EXPECT_EQ(untouched[0], kUntouched);

    // Omaha through the arrays.
    Array<Array<int>> omahaHands;
    omahaHands.add(hand("Ac 3s Kc Ks"));
    omahaHands.add(hand("Ad 5h Qh Qc"));
    Array<int> omahaBoard;
    for (int c : cards("2c 4d 7h Kd Qs"))
        omahaBoard.add(c);
    Array<double> omaha;
    EquityDetails details;
    base.getOmahaEquityValues(true, omahaHands, 0, omahaBoard, none, 100, omaha, 0, &details);
    ASSERT_EQ(omaha.getCount(), 2);
    EXPECT_DOUBLE_EQ(omaha[0], 1.0);
    Array<double> high;
    base.getOmahaEquityValues(false, omahaHands, 0, omahaBoard, none, 100, high);
    EXPECT_DOUBLE_EQ(high[0], 1.0);
}

// ---- Omaha ---------------------------------------------------------------------------------

TEST(EquityOmaha, ExactlyTwoHoleCardsAndThreeBoardCards)
{
    const HandEvaluatorBitMask ev(false);
    // Four hearts in the hole and one on the board make no flush: only two hole cards
    // play. The nines win.
    const std::vector<double> r = run(ev, omaha(false, {"Ah Kh Qh Jh", "9c 9d 7s 6s"}, "Th 8c 4d 2s 3c"));
    EXPECT_DOUBLE_EQ(r[0], 0.0);
    EXPECT_DOUBLE_EQ(r[1], 1.0);
    // The same cards in Hold'em make the hearts a flush.
    const std::vector<double> h = run(ev, holdem({"Ah Kh", "9c 9d"}, "Th 8c 4d Qh Jh"));
    EXPECT_DOUBLE_EQ(h[0], 1.0);
}

TEST(EquityOmaha, HiLoSplitsAndScoops)
{
    const HandEvaluatorBitMask ev(false);
    const struct
    {
        Call call;
        std::vector<double> expected;
        const char* what;
    } cases[] = {
        {omaha(true, {"Ac 3s Kc Ks", "Ad 5h Qh Qc"}, "2c 4d 7h Kd Qs"), {1, 0}, "best high and best low scoop"},
        {omaha(true, {"Kc Ks Jc Jd", "Ad 3h Qh Qc"}, "2c 4d 7h Kd Qs"), {0.5, 0.5}, "high and low split"},
        {omaha(true, {"Kc Ks Jc Jd", "Ad 3h Qh Qc", "As 3c 9h 9s"}, "2c 4d 7h Kd Qs"),
         {0.5, 0.25, 0.25},
         "low shared by two"},
        {omaha(true, {"Ah Ad Kc Ks", "Qh Qd Jc Js"}, "Kd Qs Jh 9s 2c"), {1, 0}, "no low: the high takes all"},
        {omaha(true, {"Ac 2d Kh Ks", "Qc Qh 8d 8s"}, "3c 4h 5s Qd Jd"), {1, 0}, "the wheel: straight and low"},
    };
    for (const auto& c : cases)
    {
        EquityDetails details;
        const std::vector<double> r = run(ev, c.call, &details);
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_DOUBLE_EQ(r[i], c.expected[i]) << c.what << ", seat " << i;
        ASSERT_EQ(details.pot_list.getCount(), 1) << c.what;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_DOUBLE_EQ(details.pot_list[0].pct[i], c.expected[i]) << c.what;
    }

    EquityDetails noLow;
    run(ev, cases[3].call, &noLow);
    EXPECT_EQ(noLow.pot_list[0].lo_rank[0], -1);
    EXPECT_EQ(noLow.pot_list[0].lo_rank[1], -1);
    EXPECT_EQ(noLow.seat_details[0].scoops, 1);

    // The wheel: the seat with the low ranks 0, the seat without counts every seat with
    // a low above it.
    EquityDetails wheel;
    run(ev, cases[4].call, &wheel);
    EXPECT_EQ(wheel.pot_list[0].hi_rank[0], 0);
    EXPECT_EQ(wheel.pot_list[0].hi_rank[1], 1);
    EXPECT_EQ(wheel.pot_list[0].lo_rank[0], 0);
    EXPECT_EQ(wheel.pot_list[0].lo_rank[1], 1);
    EXPECT_EQ(wheel.seat_details[0].scoops, 1);
    EXPECT_EQ(wheel.seat_details[0].lo_wins, 1);

    EquityDetails split;
    run(ev, cases[1].call, &split);
    EXPECT_EQ(split.seat_details[0].hi_wins, 1);
    EXPECT_EQ(split.seat_details[0].scoops, 0);
    EXPECT_EQ(split.seat_details[1].lo_wins, 1);

    EquityDetails shared;
    run(ev, cases[2].call, &shared);
    EXPECT_EQ(shared.seat_details[1].lo_ties, 1);
    EXPECT_EQ(shared.seat_details[2].lo_ties, 1);
}

// A pair among the five low cards spoils that combination only.
TEST(EquityOmaha, PairedLowCardSpoilsOnlyItsCombination)
{
    const HandEvaluatorBitMask ev(false);
    // Seat 0 holds A 2 and 2: the 2 2 pair makes no low, A 2 with 3 4 6 does.
    const std::vector<double> r = run(ev, omaha(true, {"Ac 2d 2h Kc", "Qc Qh Jd Js"}, "3c 4h 6s Qd Kd"));
    EXPECT_DOUBLE_EQ(r[0], 0.5);
    EXPECT_DOUBLE_EQ(r[1], 0.5);
}

TEST(EquityOmaha, FlopAndTurnSharesAddUp)
{
    const HandEvaluatorBitMask ev(false);
    for (bool hiLo : {false, true})
    {
        EquityDetails details;
        const std::vector<double> r =
            run(ev, omaha(hiLo, {"Ac 2d Kh Ks", "Qc Qh 8d 7s", "5h 6h Jc Td"}, "3c 4h 9s"), &details);
        EXPECT_NEAR(r[0] + r[1] + r[2], 1.0, 1e-12);
        int boards = 0;
        for (const EquityDetails::pot_pct_details& p : details.pot_list)
            boards += p.count;
        EXPECT_EQ(boards, 666); // 37 choose 2
        const std::vector<double> turn = run(ev, omaha(hiLo, {"Ac 2d Kh Ks", "Qc Qh 8d 7s"}, "3c 4h 9s Jd"));
        EXPECT_NEAR(turn[0] + turn[1], 1.0, 1e-12);
    }
}

// ---- Pot records ---------------------------------------------------------------------------

TEST(EquityDetailsRecords, FreshRecordsAndCopies)
{
    const EquityDetails::pot_pct_details fresh(3);
    EXPECT_EQ(fresh.count, 1);
    ASSERT_EQ(fresh.pct.getCount(), 3);
    EXPECT_GE(fresh.pct.getCapacity(), 10);
    EXPECT_EQ(fresh.pct[2], 0.0);
    EXPECT_EQ(fresh.hi_rank[2], 0);
    EXPECT_EQ(fresh.lo_rank[2], -1);

    EquityDetails details;
    EXPECT_FALSE(details.pot_list.hasStorage());
    ASSERT_EQ(details.seat_details.getCount(), 10);
    EXPECT_EQ(details.seat_details[9].hi_ties, 0.0);

    details.insertPotPctDetails(fresh);
    EXPECT_GE(details.pot_list.getCapacity(), 10);
    EquityDetails copy(details);
    copy.seat_details[0].hi_wins = 5;
    copy.pot_list[0].count = 9;
    copy.insertPotPctDetails(EquityDetails::pot_pct_details(2)); // two seats: a record of its own
    EXPECT_EQ(details.seat_details[0].hi_wins, 0.0);
    EXPECT_EQ(details.pot_list[0].count, 1);
    EXPECT_EQ(details.pot_list.getCount(), 1);
    EXPECT_TRUE(copy.pot_list[0].hi_rank.sharesWith(details.pot_list[0].hi_rank));

    EquityDetails assigned;
    assigned = copy;
    EXPECT_EQ(assigned.pot_list.getCount(), 2);
    EXPECT_FALSE(assigned.pot_list.sharesWith(copy.pot_list));
    EXPECT_FALSE(assigned.seat_details.sharesWith(copy.seat_details));
}

TEST(EquityDetailsRecords, MergingFollowsTheRankPattern)
{
    auto record = [](std::vector<int32_t> hi, std::vector<int32_t> lo, int count = 1) {
        EquityDetails::pot_pct_details r(static_cast<int>(hi.size()));
        r.count = count;
        for (size_t i = 0; i < hi.size(); ++i)
        {
            r.hi_rank[static_cast<int>(i)] = hi[i];
            r.lo_rank[static_cast<int>(i)] = lo[i];
        }
        return r;
    };
    EquityDetails details;
    details.insertPotPctDetails(record({0, 1}, {-1, -1}));
    details.insertPotPctDetails(record({0, 1}, {-1, -1}));
    details.insertPotPctDetails(record({1, 0}, {-1, -1}));
    details.insertPotPctDetails(record({0, 1}, {1, 0}));     // same high, other low
    details.insertPotPctDetails(record({0, 1, 2}, {-1, -1, -1})); // another seat count
    details.insertPotPctDetails(record({1, 0}, {-1, -1}, 40)); // a record of 40 boards
    ASSERT_EQ(details.pot_list.getCount(), 4);
    EXPECT_EQ(details.pot_list[0].count, 2);
    EXPECT_EQ(details.pot_list[1].count, 41);
    EXPECT_EQ(details.pot_list[2].lo_rank[0], 1);
    EXPECT_EQ(details.pot_list[3].hi_rank.getCount(), 3);

    // A listed record without a low matches on the high ranks alone.
    EquityDetails noLow;
    EquityDetails::pot_pct_details highOnly(2);
    highOnly.lo_rank = Array<int32_t>();
    highOnly.hi_rank[1] = 1;
    noLow.insertPotPctDetails(highOnly);
    noLow.insertPotPctDetails(record({0, 1}, {1, 0}));
    noLow.insertPotPctDetails(highOnly);
    ASSERT_EQ(noLow.pot_list.getCount(), 1);
    EXPECT_EQ(noLow.pot_list[0].count, 3);

    // Records without arrays merge into the first listed record.
    EquityDetails bare;
    bare.insertPotPctDetails(EquityDetails::pot_pct_details());
    bare.insertPotPctDetails(EquityDetails::pot_pct_details());
    ASSERT_EQ(bare.pot_list.getCount(), 1);
    EXPECT_EQ(bare.pot_list[0].count, 2);

    // The list keeps arrays of its own.
    EquityDetails own;
    EquityDetails::pot_pct_details mine = record({0, 1}, {-1, -1});
    own.insertPotPctDetails(mine);
    EXPECT_FALSE(own.pot_list[0].hi_rank.sharesWith(mine.hi_rank));
    EXPECT_FALSE(own.pot_list[0].pct.sharesWith(mine.pct));
    mine.hi_rank[0] = 7;
    EXPECT_EQ(own.pot_list[0].hi_rank[0], 0);
}

// ---- Result cache ------------------------------------------------------------------------

TEST(EquityCache, KeyNamesCardsBoardDeadDetailsAndGame)
{
    const HandEvaluatorBitMask ev(true);
    Call c = holdem({"Kc Kd", "Ah As"}, "2c 7s 9d");
    c.dead = cards("3h");
    run(ev, c);
    EXPECT_TRUE(hasKey("[0C19][2734]0000000000000000b[012D15]0000d[1Cdet:N]g0"));
    EquityDetails details;
    run(ev, c, &details);
    EXPECT_TRUE(hasKey("[0C19][2734]0000000000000000b[012D15]0000d[1Cdet:Y]g0"));

    // Omaha and Omaha Hi/Lo with the same cards are kept apart: the Hi/Lo call is not
    // answered by the stored Omaha result.
    const Call hi = omaha(false, {"Ac 2d Kh Ks", "Qc Qh 8d 7s"}, "3c 4h 9s Jd");
    const Call hiLo = omaha(true, {"Ac 2d Kh Ks", "Qc Qh 8d 7s"}, "3c 4h 9s Jd");
    const std::vector<double> a = run(ev, hi);
    EXPECT_TRUE(hasKey("[0D0E2633][0B25142D]0000000000000000b[021D2F17]00d[det:N]g1"));
    const std::vector<double> b = run(ev, hiLo);
    EXPECT_TRUE(hasKey("[0D0E2633][0B25142D]0000000000000000b[021D2F17]00d[det:N]g2"));
    EXPECT_NE(a[0], b[0]);
    EXPECT_EQ(b[0], run(HandEvaluatorBitMask(false), hiLo)[0]);
}

TEST(EquityCache, HitsAnswerWithTheStoredResults)
{
    const HandEvaluatorBitMask cached(true);
    const HandEvaluatorBitMask uncached(false);
    Call c = holdem({"Ah As", "Kc Kd", "7h 6h"});
    c.numTrials = 3000; // random trials: a hit shows as the very same numbers
    EquityDetails first;
    const std::vector<double> r1 = run(cached, c, &first);
    EquityDetails second;
    second.seat_details[0].hi_ties = 99;
    const std::vector<double> r2 = run(cached, c, &second);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(r1[i], r2[i]);
        EXPECT_EQ(second.seat_details[i].hi_ties, first.seat_details[i].hi_ties);
    }
    EXPECT_EQ(second.pot_list.getCount(), first.pot_list.getCount());
    const std::vector<double> r3 = run(uncached, c);
    const std::vector<double> r4 = run(uncached, c);
    EXPECT_TRUE(r3[0] != r4[0] || r3[1] != r4[1]);

    // Seats with unknown cards are never cached.
    Call unknown = holdem({"Ah As", "Kc Kd"}, "2c 3c 4c");
    unknown.numRandom = 1;
    unknown.numTrials = 100;
    run(cached, unknown);
    EXPECT_FALSE(hasKey("[2734][0C19]0000000000000000b[010203]0000d[det:N]g0"));
    unknown.numRandom = 0;
    run(cached, unknown);
    EXPECT_TRUE(hasKey("[2734][0C19]0000000000000000b[010203]0000d[det:N]g0"));
}

// The 21st distinct result evicts the entry whose key sorts first, not the oldest.
TEST(EquityCache, EvictsTheFirstKeyInOrder)
{
    const HandEvaluatorBitMask ev(true);
    std::set<wxString> model;
    for (const wxString& key : HandEvaluatorBitMask::getCacheKeys())
        model.insert(key);
    // River boards of falling first cards: every new key sorts before the older ones.
    const char* hands[] = {"As Ks", "Qs Js", "Ts 9s", "8s 7s", "6s 5s", "4s 3s", "2s Ah", "Kh Qh", "Jh Th",
                           "9h 8h", "7h 6h", "5h 4h", "3h 2h", "Ad Kd", "Qd Jd", "Td 9d", "8d 7d", "6d 5d",
                           "4d 3d", "2d Ac", "Kc Qc", "Jc Tc", "9c 8c", "7c 6c"};
    for (const char* h : hands)
    {
        std::vector<int> hand = cards(h);
        std::vector<int> other;
        for (int card = 1; card <= 52 && other.size() < 7; ++card)
            if (card != hand[0] && card != hand[1])
                other.push_back(card);
        Call c;
        c.hands = {hand, {other[0], other[1]}};
        c.board = {other[2], other[3], other[4], other[5], other[6]};
        run(ev, c);
        wxString key;
        key << wxString::Format("[%02X%02X][%02X%02X]", hand[0], hand[1], other[0], other[1]);
        for (int i = 0; i < 8; ++i)
            key << "00";
        key << wxString::Format("b[%02X%02X%02X%02X%02X]d[det:N]g0", other[2], other[3], other[4], other[5], other[6]);
        if (!model.count(key))
        {
            if (model.size() >= 20)
                model.erase(model.begin());
            model.insert(key);
        }
        ASSERT_TRUE(hasKey(key)) << key;
    }
    const Array<wxString> keys = HandEvaluatorBitMask::getCacheKeys();
    ASSERT_EQ(keys.getCount(), 20);
    int i = 0;
    for (const wxString& key : model)
        EXPECT_EQ(keys[i++], key);
}

// ---- Threads ------------------------------------------------------------------------------

// Evaluations on several threads at once, sharing one cached evaluator: exhaustive
// answers stay exact and random trials stay sound.
TEST(EquityThreads, SeveralThreadsAtOnce)
{
    const HandEvaluatorBitMask shared(true);
    const HandEvaluatorBitMask plain(false);
    const Call flops[] = {
        holdem({"As Ah", "Kc Qc"}, "Jc 3c Js"),
        holdem({"Ts 9s", "Ad Kd", "7h 7c"}, "8s 7d 2s"),
        omaha(true, {"Ac 2d Kh Ks", "Qc Qh 8d 7s"}, "3c 4h 9s"),
    };
    std::vector<std::vector<double>> expected;
    for (const Call& c : flops)
        expected.push_back(run(plain, c));
    Call trials = holdem({"Ah As", "Kc Kd", "7h 6h"});
    trials.numTrials = 5000;

    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round)
            {
                const int which = (t + round) % 3;
                const std::vector<double> r = run(shared, flops[which]);
                for (size_t i = 0; i < flops[which].hands.size(); ++i)
                    wrong += r[i] != expected[which][i];
                const std::vector<double> s = run(plain, trials);
                wrong += std::abs(s[0] + s[1] + s[2] - 1.0) > 1e-9 || s[0] < 0.5;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong, 0);
}

// Every board before the flop on several threads at once, each call spreading its own walk
// over threads as well: every thread gets the figures of one call alone.
TEST(EquityThreads, MultiWayWalksAtOnceKeepTheirBits)
{
    const HandEvaluatorBitMask ev(false);
    std::vector<Call> calls = {holdem({"Ah Kh", "Qh Jh", "Th 9h"}), holdem({"Ac Ad", "Kc Kd", "Qc Qd", "Jc Jd"}),
                               holdem({"7c 2d", "7h 2s", "7d 2c"})};
    for (Call& c : calls)
        c.numTrials = 2000000;
    std::vector<std::vector<double>> expected;
    for (const Call& c : calls)
        expected.push_back(run(ev, c));
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round)
            {
                const size_t which = static_cast<size_t>(t + round) % calls.size();
                const std::vector<double> r = run(ev, calls[which]);
                for (size_t i = 0; i < calls[which].hands.size(); ++i)
                    wrong += r[i] != expected[which][i];
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(expected[0][0], 0x1.f86a44e3025cap-2);
}
