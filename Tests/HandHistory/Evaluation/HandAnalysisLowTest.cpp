#include <gtest/gtest.h>

#include "Core/StringFunctions.h"
#include "HandHistory/Evaluation/Hand.h"

namespace
{
wxStringArray cards(const char* text)
{
    return wxTokenize(text, " ", false);
}

Hand::analysis omahaLow(const char* hole, const char* board, int streets, int32_t& low)
{
    Hand::analysis r;
    r.street_count = streets;
    Hand::analyzeOmaha(cards(hole), cards(board), r, &low, 0);
    return r;
}

TEST(HandAnalysisLow, BoardLowRanks)
{
    const struct
    {
        const char* board;
        int street;
        int count;
        int ranks[3];
    } cases[] = {
        {"2c 5d 5h 9s Ac", 2, 3, {1, 2, 5}},
        {"2c 5d 5h 9s Ac", 0, 2, {2, 5, 0}}, // the flop only: the ace comes on the river
        {"Kc Qd Jh", 0, 0, {0, 0, 0}},
        {"8c 9d Th 7s 6c", 1, 2, {7, 8, 0}},
        {"8c 9d Th 7s 6c", 2, 3, {6, 7, 8}},
        {"4c 3d 2h", -3, 0, {0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        int32_t ranks[3] = {};
        EXPECT_EQ(Hand::boardLowRanks(cards(c.board), c.street, ranks), c.count) << c.board << " " << c.street;
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(ranks[i], c.ranks[i]) << c.board << " " << i;
    }
}

TEST(HandAnalysisLow, WheelIsTheNutLowOnEveryStreet)
{
    int32_t low = 0;
    const Hand::analysis r = omahaLow("Ah 2c Kd Ks", "3h 4d 5c 9s Qd", 3, low);
    EXPECT_EQ(low, 54321);
    for (int s = 0; s < 3; ++s)
    {
        EXPECT_TRUE(r.low[s].made) << s;
        EXPECT_EQ(r.low[s].nut_rank, 1) << s;
        EXPECT_EQ(r.low[s].value, 54321) << s;
        EXPECT_EQ(r.low[s].used_hole_ranks[0], 1) << s;
        EXPECT_EQ(r.low[s].used_hole_ranks[1], 2) << s;
    }

    // A paired low hole card makes no low: the output keeps its 0, no position is left.
    int32_t none = 0;
    const Hand::analysis paired = omahaLow("2h 2c Kd Ks", "3h 4d 5c 9s Qd", 3, none);
    EXPECT_EQ(none, 0);
    for (int s = 0; s < 3; ++s)
    {
        EXPECT_FALSE(paired.low[s].made) << s;
        EXPECT_EQ(paired.low[s].nut_rank, 0) << s;
        EXPECT_EQ(paired.low[s].draw_nut_rank, 0) << s;
    }
}

TEST(HandAnalysisLow, WorseLowsCountFromTheBestTheBoardAllows)
{
    // 8 7 4 on the flop: the best low 8 7 4 2 A is the hand's own; 8 7 4 3 A of the next
    // pair is second.
    int32_t low = 0;
    const Hand::analysis best = omahaLow("Ah 2c 3d Kh", "4s 7d 8c", 1, low);
    EXPECT_EQ(low, 87421);
    EXPECT_EQ(best.low[0].nut_rank, 1);
    EXPECT_EQ(best.low[0].value, 87421);

    low = 0;
    const Hand::analysis second = omahaLow("Ah 3c Kd Kh", "4s 7d 8c", 1, low);
    EXPECT_EQ(low, 87431);
    EXPECT_EQ(second.low[0].nut_rank, 2);
}

TEST(HandAnalysisLow, CounterfeitTestKeepsOnlyDrawsThatSurviveAPairedHoleCard)
{
    // A 2 on 3 4 5: a next ace or deuce still leaves 5 4 3 2 A, which is no better than
    // the made low, so the draw is dropped.
    int32_t low = 0;
    const Hand::analysis wheel = omahaLow("Ah 2c Kd Qs", "3h 4d 5c", 1, low);
    EXPECT_TRUE(wheel.low[0].made);
    EXPECT_EQ(wheel.low[0].nut_rank, 1);
    EXPECT_FALSE(wheel.low[0].draw);
    EXPECT_EQ(wheel.low[0].draw_nut_rank, 0);

    // A 2 3 on 4 7 8: when an ace or deuce pairs the made low's hole cards, deuce-trey
    // still makes 7 4 3 2 A, the best low left: the draw stays, first among those lows.
    low = 0;
    const Hand::analysis backup = omahaLow("Ah 2c 3d Kh", "4s 7d 8c", 1, low);
    EXPECT_TRUE(backup.low[0].made);
    EXPECT_TRUE(backup.low[0].draw);
    EXPECT_EQ(backup.low[0].draw_nut_rank, 1);
    EXPECT_EQ(backup.low[0].draw_value, 7421);
}

TEST(HandAnalysisLow, BoardsWithTooFewLowRanks)
{
    // Two low ranks on the board: a draw is ranked, a made low cannot exist.
    int32_t low = 0;
    const Hand::analysis two = omahaLow("Ah 2c 3d Kh", "4s 5d Kc", 1, low);
    EXPECT_EQ(low, 0);
    EXPECT_FALSE(two.low[0].made);
    EXPECT_EQ(two.low[0].nut_rank, 0);
    EXPECT_TRUE(two.low[0].draw);
    EXPECT_EQ(two.low[0].draw_nut_rank, 1);
    EXPECT_EQ(two.low[0].draw_value, 5421);

    // No low rank on the board: neither.
    const Hand::analysis none = omahaLow("Ah 2c 3d Kh", "9s Td Kc", 1, low);
    EXPECT_FALSE(none.low[0].made);
    EXPECT_FALSE(none.low[0].draw);
    EXPECT_EQ(none.low[0].draw_nut_rank, 0);
}

TEST(HandAnalysisLow, FlopOnlyBoardCarriesTheFlopLowToLaterStreets)
{
    // The hand description reads the river entry of a hand that ended on the flop.
    int32_t low = 0;
    const Hand::analysis r = omahaLow("Ah 2c 3d Kh", "4s 7d 8c", 3, low);
    for (int s = 0; s < 3; ++s)
    {
        EXPECT_TRUE(r.low[s].made) << s;
        EXPECT_EQ(r.low[s].value, 87421) << s;
        EXPECT_EQ(r.low[s].nut_rank, 1) << s;
    }
    // Draws are ranked for the flop and the turn only.
    EXPECT_TRUE(r.low[1].draw);
    EXPECT_FALSE(r.low[2].draw);
}

TEST(HandAnalysisLow, LowStaysEmptyWithoutALowOutput)
{
    Hand::analysis r;
    r.street_count = 3;
    Hand::analyzeOmaha(cards("Ah 2c Kd Ks"), cards("3h 4d 5c 9s Qd"), r, nullptr, 0);
    for (int s = 0; s < 3; ++s)
    {
        EXPECT_FALSE(r.low[s].made);
        EXPECT_EQ(r.low[s].nut_rank, 0);
        EXPECT_EQ(r.low[s].value, 0);
        EXPECT_FALSE(r.low[s].draw);
        EXPECT_EQ(r.low[s].draw_value, 0);
    }
}
} // namespace
