/*
 * Checks the equity calculation for known hands, ranges and random players along its three ways to
 * a result: enumerating boards, sampling, and looking up tables by hand description. The return
 * value tells the outcome: a positive count of boards or samples, -1 for a look-up, 0 when no deal
 * is possible, -2 when the attempts are used up. Shares are compared with the evaluator or with
 * sums over pairs of real hands. Look-up tests need the shipped tables loaded first, and since a
 * look-up merges a range's hands inside the list it is given, hands needed later are taken
 * beforehand.
 */
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "HandHistory/Evaluation/EvaluatorTestSupport.h"
#include "HandHistory/Evaluation/HandEvaluator.h"
#include "HandHistory/Evaluation/HandEvaluatorBitMask.h"
#include "Icm/ICMEval.h"
#include "Icm/IcmFixture.h"
#include "HandHistory/Evaluation/Hand.h"
#include "Support/LoggedUserFolder.h"

using IcmTest::texts;

namespace
{
// One inner list per seat, each entry a four-character hand such as AhAs. A seat with a single
// entry counts as a known hand.
Array<Array<wxString>> seats(std::initializer_list<std::initializer_list<const char*>> lists)
{
    Array<Array<wxString>> all;
    for (const auto& list : lists)
        all.add(texts(list));
    return all;
}

// One flag per seat; false leaves the seat's hands open to merging for a table look-up.
Array<bool> noFlags(int n)
{
    Array<bool> flags;
    for (int i = 0; i < n; ++i)
        flags.add(false);
    return flags;
}

double evaluatorEquity(const char* a, const char* b)
{
    HandEvaluatorBitMask ev(false);
    Array<Array<int>> hands;
    for (const char* h : {a, b})
    {
        Array<int> cards;
        cards.add(wxGetCardIndex(wxString(h).Mid(0, 2)));
        cards.add(wxGetCardIndex(wxString(h).Mid(2, 2)));
        hands.add(cards);
    }
    Array<double> results;
    // The limit of 2000000 exceeds the C(48,5) = 1712304 boards left after four known cards, so
    // every board is evaluated and the result can be compared at 1e-12.
    ev.getHoldemEquityValues(hands, 0, Array<int>(), Array<int>(), 2000000, results);
    return results[0];
}
} // namespace

TEST(RangeEquity, TwoKnownHandsEnumerateOrSample)
{
    Array<double> eq;
    const Array<Array<wxString>> hands = seats({{"AhAs"}, {"KdKc"}});
    // All C(48,5) boards fit the limit and are enumerated. With the limit of 10000 further down
    // the same hands are sampled, exactly that many times.
    EXPECT_EQ(ICMEval::calculateEquitiesFromHands(eq, hands, 0, {}, {}, noFlags(2), 2000000, nullptr, 0), 1712304);
    ASSERT_EQ(eq.getCount(), 2);
    EXPECT_NEAR(eq[0], evaluatorEquity("AhAs", "KdKc"), 1e-12);
    EXPECT_NEAR(eq[0] + eq[1], 1.0, 1e-9);
    EXPECT_EQ(ICMEval::calculateEquitiesFromHands(eq, hands, 0, {}, {}, noFlags(2), 10000, nullptr, 0), 10000);
}

TEST(RangeEquity, RandomPlayerComesLast)
{
    Array<double> eq;
    const Array<Array<wxString>> hands = seats({{"AhAs"}, {"KdKc"}});
    // The third argument adds one random player behind the known seats, so eq[2] is that player's
    // share. The unknown cards multiply the possible deals far past 20000, which makes this a
    // sampling run.
    const int result = ICMEval::calculateEquitiesFromHands(eq, hands, 1, {}, {}, noFlags(2), 20000, nullptr, 0);
    EXPECT_EQ(result, 20000);
    ASSERT_EQ(eq.getCount(), 3);
    EXPECT_GT(eq[0], eq[1]);
    EXPECT_GT(eq[2], 0.05);
    EXPECT_NEAR(eq[0] + eq[1] + eq[2], 1.0, 1e-9);
}

TEST(RangeEquity, ExcludedSeatIsLeftOut)
{
    Array<ICMEval::player_info> list;
    for (const char* hand : {"AhAs", "2c2d", "KdKc"})
    {
        ICMEval::player_info p;
        p.cards.add(wxString(hand).Mid(0, 2));
        p.cards.add(wxString(hand).Mid(2, 2));
        list.add(p);
    }
    list[1].seat.excluded = true;
    Array<double> eq;
    // The excluded deuces still count as known: 48 - 2 cards remain, C(46,5) boards.
    EXPECT_EQ(ICMEval::calculateEquities(eq, list, 0, {}, {}, 2000000, false, nullptr), 1370754);
    // Results are packed without the excluded seat: eq[1] belongs to the kings, which sit at index
    // 2 of the list.
    ASSERT_EQ(eq.getCount(), 2);
    EXPECT_GT(eq[0], 0.75);
    EXPECT_LT(eq[1], 0.25);
}

TEST(RangeEquity, EmptiedRangeStopsEarlyAndRetriesGiveUp)
{
    TestSupport::LoggedUserFolder folder;
    Array<double> eq;
    // Both hands of the second seat need a heart that AhKh already holds, so nothing is left of
    // that range.
    const Array<Array<wxString>> emptied = seats({{"AhKh"}, {"AhQh", "KhQh"}});
    EXPECT_EQ(ICMEval::calculateEquitiesFromHands(eq, emptied, 0, {}, {}, noFlags(2), 100000, nullptr, 3), -2);
    const std::vector<wxString> lines = folder.logged("ICMEval::calculateEquities");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Div0 err early return");

    // One hand is a known hand: the shared card drops the only assignment, in both modes.
    const Array<Array<wxString>> shared = seats({{"AhKh"}, {"AhQh"}});
    for (unsigned iterations : {2000000u, 1000u})
    {
        Array<ICMEval::player_info> list;
        for (const char* hand : {"AhKh", "AhQh"})
        {
            ICMEval::player_info p;
            p.cards.add(wxString(hand).Mid(0, 2));
            p.cards.add(wxString(hand).Mid(2, 2));
            p.seat.hands.add(hand);
            list.add(p);
        }
        // When no assignment survives, the list form reports 0 and sets the shares to zero, while
        // the form that takes hands tries again and ends with -2.
        EXPECT_EQ(ICMEval::calculateEquities(eq, list, 0, {}, {}, iterations, false, nullptr), 0) << iterations;
        ASSERT_EQ(eq.getCount(), 2);
        EXPECT_EQ(eq[0], 0.0);
        EXPECT_EQ(eq[1], 0.0);
        EXPECT_EQ(ICMEval::calculateEquitiesFromHands(eq, shared, 0, {}, {}, noFlags(2), iterations, nullptr, 2), -2);
    }
    // A retry count of -1 gives up even on hands that do not collide. Zero still allows one
    // attempt, as the tests above show.
    EXPECT_EQ(ICMEval::calculateEquitiesFromHands(eq, seats({{"AhAs"}, {"KdKc"}}), 0, {}, {}, noFlags(2), 1000,
                                                  nullptr, -1),
              -2);
}

TEST(RangeEquity, RangeOnTheFlopEnumeratesEveryHand)
{
    // A range against a known hand on a flop: each hand of the range is one assignment.
    Array<double> eq;
    const Array<Array<wxString>> hands = seats({{"AhKh"}, {"QsQd", "JsJd", "9c9d"}});
    const Array<wxString> board = texts({"2h7hTc"});
    Array<wxString> flop = texts({"2h", "7h", "Tc"});
    // Each hand of the range is counted with 1081 turn and river pairs, 3243 in all, far below the
    // limit, so the boards are enumerated.
    const int result = ICMEval::calculateEquitiesFromHands(eq, hands, 0, flop, {}, noFlags(2), 1000000, nullptr, 0);
    // k counts the known hand only: (49 - 2)(48 - 2) / 2 boards per assignment, three assignments.
    EXPECT_EQ(result, 3 * 47 * 46 / 2);
    ASSERT_EQ(eq.getCount(), 2);
    EXPECT_NEAR(eq[0] + eq[1], 1.0, 1e-9);
}

TEST(RangeEquity, DetailsCarryTieShares)
{
    Array<double> eq;
    EquityDetails details;
    const Array<Array<wxString>> hands = seats({{"AhKh"}, {"AsKs"}});
    // Both seats hold a suited ace-king, so it takes a flush in one of the suits to separate them.
    // A tied board counts the same for both, hence the equal tie shares.
    ICMEval::calculateEquitiesFromHands(eq, hands, 0, {}, {}, noFlags(2), 2000000, &details, 0);
    ASSERT_EQ(eq.getCount(), 2);
    EXPECT_GT(details.seat_details[0].hi_ties, 0.8);
    EXPECT_NEAR(details.seat_details[0].hi_ties, details.seat_details[1].hi_ties, 1e-12);
}

TEST(RangeEquityLookup, MergedRangeIsLookedUp)
{
    ASSERT_TRUE(IcmTest::loadShippedTables());
    Array<double> eq;
    Array<Array<wxString>> hands;
    hands.add(texts({"AhKh"}));
    hands.add(ICMEval::getCardCombosFromDesc("QQ"));
    Array<bool> flags;
    flags.add(false);
    flags.add(false);
    Array<ICMEval::player_info> list;
    ICMEval::player_info known;
    known.cards = texts({"Ah", "Kh"});
    list.add(known);
    ICMEval::player_info range;
    range.seat.hands = ICMEval::getCardCombosFromDesc("QQ");
    // descs runs parallel to hands, one entry for each of the six queen pairs.
    for (int i = 0; i < 6; ++i)
        range.seat.descs.add("QQ");
    list.add(range);
    // The range is merged in place: one hand stands for all six, and its weight of 6 keeps the
    // number of real hands.
    EXPECT_EQ(ICMEval::calculateEquities(eq, list, 0, {}, {}, 100000, true, nullptr), -1);
    ASSERT_EQ(list[1].seat.hands.getCount(), 1);
    ASSERT_EQ(list[1].seat.weights.getCount(), 1);
    EXPECT_EQ(list[1].seat.weights[0], 6);
    double share = 0;
    // The table gives the share of the first description, which leaves 1 - share for the opponent.
    ICMEval::lookup2p(Hand::getHandIndex("AKs"), Hand::getHandIndex("QQ"), share);
    ASSERT_EQ(eq.getCount(), 2);
    EXPECT_NEAR(eq[0], share, 1e-12);
    EXPECT_NEAR(eq[1], 1 - share, 1e-12);
    EXPECT_EQ(ICMEval::calculateEquitiesFromHands(eq, hands, 0, {}, {}, flags, 100000, nullptr, 0), -1);
    EXPECT_NEAR(eq[0], share, 1e-12);
    // A flag (hands entered one by one) forbids the look-up.
    flags[1] = true;
    // Without the table the call has to deal boards, so it returns a positive count in place of
    // -1.
    EXPECT_GT(ICMEval::calculateEquitiesFromHands(eq, hands, 0, {}, {}, flags, 100000, nullptr, 0), 0);
}

TEST(RangeEquityLookup, WholeDescriptionsWeighCollisionsOut)
{
    ASSERT_TRUE(IcmTest::loadShippedTables());
    // "AKs" against "AKo": one assignment of weight 4 x 12 - 24 = 24, the table's share.
    Array<ICMEval::player_info> list;
    for (const char* desc : {"AKs", "AKo"})
    {
        ICMEval::player_info p;
        p.seat.hands = ICMEval::getCardCombosFromDesc(desc);
        for (int i = 0; i < p.seat.hands.getCount(); ++i)
            p.seat.descs.add(desc);
        list.add(p);
    }
    Array<double> eq;
    EXPECT_EQ(ICMEval::calculateEquities(eq, list, 0, {}, {}, 100000, true, nullptr), -1);
    // The weights stay at the plain numbers of hands; collisions are taken out per pair of
    // descriptions. Each suited ace-king shares a card with 6 of the 12 offsuit ones, 3 through
    // the ace and 3 through the king, which makes the 24 subtracted.
    EXPECT_EQ(list[0].seat.weights[0], 4);
    EXPECT_EQ(list[1].seat.weights[0], 12);
    EXPECT_NEAR(eq[0], 0.52492, 0.00001);

    // Two ranges of several descriptions: the weighted look-up equals enumerating every
    // pair of real combinations.
    Array<Array<wxString>> ranges;
    // The first range comes to 6 + 4 + 12 = 22 hands, the second to 6 + 4 + 4 = 14.
    Array<wxString> first, second;
    for (const char* d : {"JJ", "AKs", "AKo"})
        for (const wxString& h : ICMEval::getCardCombosFromDesc(d))
            first.add(h);
    for (const char* d : {"QQ", "AQs", "T9s"})
        for (const wxString& h : ICMEval::getCardCombosFromDesc(d))
            second.add(h);
    ranges.add(first);
    ranges.add(second);
    Array<bool> flags;
    flags.add(false);
    flags.add(false);
    EXPECT_EQ(ICMEval::calculateEquitiesFromHands(eq, ranges, 0, {}, {}, flags, 100000, nullptr, 0), -1);
    const double looked = eq[0];
    double sum = 0;
    int pairs = 0;
    for (const wxString& x : first)
        for (const wxString& y : second)
        {
            const int a[2] = {wxGetCardIndex(x.Mid(0, 2)), wxGetCardIndex(x.Mid(2, 2))};
            const int b[2] = {wxGetCardIndex(y.Mid(0, 2)), wxGetCardIndex(y.Mid(2, 2))};
            // Hands that share a card cannot be dealt together. AKs meets AQs in 4 such pairs and
            // AKo meets AQs in 12, so 292 of the 308 pairs count.
            if (a[0] == b[0] || a[0] == b[1] || a[1] == b[0] || a[1] == b[1])
                continue;
            const HandEvaluatorBitMask::HeadsUpCounts c = HandEvaluatorBitMask::countHeadsUpBoards(a, b);
            // A tied board is worth half a pot to each side; each pair of hands then enters the
            // average with equal weight.
            sum += (c.winsA + 0.5 * c.ties) / HandEvaluatorBitMask::kHeadsUpBoards;
            ++pairs;
        }
    EXPECT_NEAR(looked, sum / pairs, 1e-9);
}

TEST(LongRangeEquityLookup, HandsAreMergedOnlyForTheLookup)
{
    // Two known hands forbid the look-up: the range keeps every hand, so the enumeration
    // values each of them, exactly as without the look-up.
    ASSERT_TRUE(IcmTest::loadShippedTables());
    auto build = [](Array<ICMEval::player_info>& list) {
        for (const char* hand : {"AhAs", "KdKc"})
        {
            ICMEval::player_info p;
            p.cards.add(wxString(hand).Mid(0, 2));
            p.cards.add(wxString(hand).Mid(2, 2));
            list.add(p);
        }
        ICMEval::player_info range;
        for (const char* d : {"QQ", "76s"})
            for (const wxString& h : ICMEval::getCardCombosFromDesc(d))
            {
                range.seat.hands.add(h);
                range.seat.descs.add(d);
            }
        list.add(range);
    };
    // Two separate lists of the same seats, because the calculation may rewrite the one it is
    // given.
    Array<ICMEval::player_info> allowed, plain;
    build(allowed);
    build(plain);
    Array<double> a, b;
    // Six queen pairs and four suited 76 make 10 assignments, each counted with the C(48,5) boards
    // left by the two known hands: 17123040, still under the limit of 20000000.
    EXPECT_EQ(ICMEval::calculateEquities(a, allowed, 0, {}, {}, 20000000, true, nullptr), 10 * 1712304);
    EXPECT_EQ(allowed[2].seat.hands.getCount(), 10);
    ICMEval::calculateEquities(b, plain, 0, {}, {}, 20000000, false, nullptr);
    ASSERT_EQ(a.getCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-12) << i;

    // Three ranges of more than 1000 description triples: sampling over the unmerged ranges.
    Array<ICMEval::player_info> wide;
    for (int s = 0; s < 3; ++s)
    {
        ICMEval::player_info p;
        // Starting at 0, 1 and 2 with a step of 3 splits the 169 descriptions into 57, 56 and 56
        // without overlap, which makes 178752 triples.
        for (int d = s; d < 169; d += 3)
            for (const wxString& h : ICMEval::getCardCombosFromDesc(Hand::m_hands[d]))
            {
                p.seat.hands.add(h);
                p.seat.descs.add(Hand::m_hands[d]);
            }
        wide.add(p);
    }
    const int before = wide[0].seat.hands.getCount();
    EXPECT_GT(ICMEval::calculateEquities(a, wide, 0, {}, {}, 100000, true, nullptr), 0);
    EXPECT_EQ(wide[0].seat.hands.getCount(), before);
    // Empty weights and an unchanged number of hands show that no merging was left behind in the
    // list.
    EXPECT_TRUE(wide[0].seat.weights.isEmpty());
}

namespace
{
// A range seat holding every hand of the descriptions d0, d0 + step, ... of the grid.
ICMEval::player_info gridRange(int first, int step)
{
    ICMEval::player_info p;
    for (int d = first; d < 169; d += step)
        for (const wxString& h : ICMEval::getCardCombosFromDesc(Hand::m_hands[d]))
        {
            p.seat.hands.add(h);
            p.seat.descs.add(Hand::m_hands[d]);
        }
    return p;
}

// The description goes in with each hand, so the two arrays stay equally long and descs[i] belongs
// to hands[i].
ICMEval::player_info descRange(std::initializer_list<const char*> descs)
{
    ICMEval::player_info p;
    for (const char* d : descs)
        for (const wxString& h : ICMEval::getCardCombosFromDesc(d))
        {
            p.seat.hands.add(h);
            p.seat.descs.add(d);
        }
    return p;
}

// A known hand lives in cards, split into its two cards, and leaves seat.hands empty, unlike the
// range seats built above.
ICMEval::player_info knownHand(const char* hand)
{
    ICMEval::player_info p;
    p.opponent = false;
    p.cards.add(wxString(hand).Mid(0, 2));
    p.cards.add(wxString(hand).Mid(2, 2));
    return p;
}

// Two hands can be dealt together when their masks have no bit in common.
bool disjoint(const wxString& x, const wxString& y)
{
    return (IcmTest::handMask(x) & IcmTest::handMask(y)) == 0;
}
} // namespace

TEST(LongRangeEquityLookup, TwoWideRangesAreLookedUpExactly)
{
    // More than 1000 description pairs: still one look-up per pair, with the weight of the
    // pairs of real hands, which is what the evaluator's heads-up tables give hand by hand.
    ASSERT_TRUE(IcmTest::loadShippedTables());
    ASSERT_TRUE(EvaluatorTestSupport::loadHeadsUpTables());
    Array<ICMEval::player_info> list;
    // Indices 0, 4 to 168 give 43 descriptions and 1, 4 to 166 give 56, so there are 2408 pairs.
    // Some descriptions, such as index 4, are in both ranges, so collisions inside one description
    // are covered too.
    list.add(gridRange(0, 4));
    list.add(gridRange(1, 3));
    // Taken before the call, which leaves one merged hand per description in the list; the sum
    // below needs the real hands.
    const Array<wxString> first = list[0].seat.hands, second = list[1].seat.hands;
    const int firstCount = first.getCount(), secondCount = second.getCount();
    Array<double> eq;
    EXPECT_EQ(ICMEval::calculateEquities(eq, list, 0, {}, {}, 500000, true, nullptr), -1);
    EXPECT_EQ(list[0].seat.weights.getCount(), (169 + 3) / 4);
    ASSERT_EQ(eq.getCount(), 2);
    EXPECT_NEAR(eq[0] + eq[1], 1.0, 1e-9);

    HandEvaluatorBitMask evaluator(false);
    double sum = 0;
    int pairs = 0;
    for (int i = 0; i < firstCount; ++i)
        for (int j = 0; j < secondCount; ++j)
        {
            if (!disjoint(first[i], second[j]))
                continue;
            const int a[2] = {wxGetCardIndex(first[i].Mid(0, 2)), wxGetCardIndex(first[i].Mid(2, 2))};
            const int b[2] = {wxGetCardIndex(second[j].Mid(0, 2)), wxGetCardIndex(second[j].Mid(2, 2))};
            const int* hands[2] = {a, b};
            double results[2];
            evaluator.getEquityValues(hands, 2, 0, nullptr, 0, nullptr, 0, 1, results, 2,
                                      HandEvaluatorBitMask::eGameHoldem, nullptr);
            sum += results[0];
            ++pairs;
        }
    // The heads-up tables keep 65535ths of the pot.
    EXPECT_NEAR(eq[0], sum / pairs, 2.0 / 65535);
}

TEST(LongRangeEquityLookup, KnownHandAgainstTwoRangesCountsTheHandsLeft)
{
    // The known hand's collisions leave the ranges with parts of descriptions, so each
    // pair of descriptions weighs as many pairs of real hands as can still be dealt: the
    // result is the three-player table's share averaged over every such pair. (Weighing
    // the whole descriptions' collisions instead gave "AA" against "AKo" beside AhKd a
    // weight of 3 x 7 - 36 = -15.)
    if (!IcmTest::loadShippedTables() || !ICMEval::hasTable3p())
        GTEST_SKIP() << "the three-player table is not available";
    const struct
    {
        const char* name;
        const char* hero;
        // Functions rather than ready seats, because each range is needed twice: once in the list
        // that the calculation rewrites and once with its full hands for the sum.
        std::function<ICMEval::player_info()> first, second;
    } cases[] = {
        {"aces and deuces against ace-king", "AhKd", [] { return descRange({"AA", "22"}); },
         [] { return descRange({"AKo"}); }},
        {"narrow ranges", "QhQd", [] { return descRange({"KK", "QQ", "AKs", "AQo"}); },
         [] { return descRange({"AA", "KQs", "JJ", "A5s"}); }},
        {"more than 1000 description pairs", "Ts9s", [] { return gridRange(0, 3); },
         [] { return gridRange(2, 4); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Array<ICMEval::player_info> list;
        list.add(knownHand(c.hero));
        list.add(c.first());
        list.add(c.second());
        const Array<wxString> first = c.first().seat.hands, second = c.second().seat.hands;
        Array<double> eq;
        EXPECT_EQ(ICMEval::calculateEquities(eq, list, 0, {}, {}, 500000, true, nullptr), -1);
        ASSERT_EQ(eq.getCount(), 3);
        EXPECT_NEAR(eq[0] + eq[1] + eq[2], 1.0, 1e-9);

        const int hero = ICMEval::descIndex(ICMEval::handToDesc(c.hero));
        // Worked out once per hand of the second range and read by the same index j, so the inner
        // loop need not repeat the conversion for each x.
        std::vector<int> secondDescs;
        for (const wxString& y : second)
            secondDescs.push_back(ICMEval::descIndex(ICMEval::handToDesc(y)));
        double sums[3] = {0, 0, 0};
        int pairs = 0;
        // In the first case AhKd leaves 3 hands of AA, all 6 of 22 and 7 of AKo. Each AKo hand
        // fits beside one of the three AA hands and all six of 22, so 7 + 42 = 49 pairs can be
        // dealt.
        for (const wxString& x : first)
        {
            if (!disjoint(x, c.hero))
                continue;
            const int xDesc = ICMEval::descIndex(ICMEval::handToDesc(x));
            for (int j = 0; j < second.getCount(); ++j)
            {
                const wxString& y = second[j];
                if (!disjoint(y, c.hero) || !disjoint(x, y))
                    continue;
                double shares[3];
                // A triple without a table entry is left out of both the sums and the count, so
                // the average stays one over the pairs added.
                if (!ICMEval::lookup3p(hero, xDesc, secondDescs[static_cast<size_t>(j)], shares))
                    continue;
                for (int k = 0; k < 3; ++k)
                    sums[k] += shares[k];
                ++pairs;
            }
        }
        // Also guards the division below, which has no meaning without a pair.
        ASSERT_GT(pairs, 0);
        for (int k = 0; k < 3; ++k)
        {
            // A negative weight could push a share below zero while the three still add up to 1,
            // which the sum check above would miss.
            EXPECT_GE(eq[k], 0.0) << k;
            EXPECT_NEAR(eq[k], sums[k] / pairs, 1e-9) << k;
        }
    }
}
