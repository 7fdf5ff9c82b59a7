#include <gtest/gtest.h>

#include "HandHistory/Evaluation/HandEvaluator.h"
#include "HandHistory/Evaluation/HandEvaluatorBitMask.h"
#include "Icm/ICMEval.h"
#include "Icm/IcmFixture.h"
#include "HandHistory/Evaluation/Hand.h"
#include "Support/LoggedUserFolder.h"

using IcmTest::texts;

namespace
{
Array<Array<wxString>> seats(std::initializer_list<std::initializer_list<const char*>> lists)
{
    Array<Array<wxString>> all;
    for (const auto& list : lists)
        all.add(texts(list));
    return all;
}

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
    ev.getHoldemEquityValues(hands, 0, Array<int>(), Array<int>(), 2000000, results);
    return results[0];
}
} // namespace

TEST(RangeEquity, TwoKnownHandsEnumerateOrSample)
{
    Array<double> eq;
    const Array<Array<wxString>> hands = seats({{"AhAs"}, {"KdKc"}});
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
    ASSERT_EQ(eq.getCount(), 2);
    EXPECT_GT(eq[0], 0.75);
    EXPECT_LT(eq[1], 0.25);
}

TEST(RangeEquity, EmptiedRangeStopsEarlyAndRetriesGiveUp)
{
    TestSupport::LoggedUserFolder folder;
    Array<double> eq;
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
        EXPECT_EQ(ICMEval::calculateEquities(eq, list, 0, {}, {}, iterations, false, nullptr), 0) << iterations;
        ASSERT_EQ(eq.getCount(), 2);
        EXPECT_EQ(eq[0], 0.0);
        EXPECT_EQ(eq[1], 0.0);
        EXPECT_EQ(ICMEval::calculateEquitiesFromHands(eq, shared, 0, {}, {}, noFlags(2), iterations, nullptr, 2), -2);
    }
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
    for (int i = 0; i < 6; ++i)
        range.seat.descs.add("QQ");
    list.add(range);
    EXPECT_EQ(ICMEval::calculateEquities(eq, list, 0, {}, {}, 100000, true, nullptr), -1);
    ASSERT_EQ(list[1].seat.hands.getCount(), 1);
    ASSERT_EQ(list[1].seat.weights.getCount(), 1);
    EXPECT_EQ(list[1].seat.weights[0], 6);
    double share = 0;
    ICMEval::lookup2p(Hand::getHandIndex("AKs"), Hand::getHandIndex("QQ"), share);
    ASSERT_EQ(eq.getCount(), 2);
    EXPECT_NEAR(eq[0], share, 1e-12);
    EXPECT_NEAR(eq[1], 1 - share, 1e-12);
    EXPECT_EQ(ICMEval::calculateEquitiesFromHands(eq, hands, 0, {}, {}, flags, 100000, nullptr, 0), -1);
    EXPECT_NEAR(eq[0], share, 1e-12);
    // A flag (hands entered one by one) forbids the look-up.
    flags[1] = true;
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
    EXPECT_EQ(list[0].seat.weights[0], 4);
    EXPECT_EQ(list[1].seat.weights[0], 12);
    EXPECT_NEAR(eq[0], 0.52492, 0.00001);

    // Two ranges of several descriptions: the weighted look-up equals enumerating every
    // pair of real combinations.
    Array<Array<wxString>> ranges;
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
            if (a[0] == b[0] || a[0] == b[1] || a[1] == b[0] || a[1] == b[1])
                continue;
            const HandEvaluatorBitMask::HeadsUpCounts c = HandEvaluatorBitMask::countHeadsUpBoards(a, b);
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
    Array<ICMEval::player_info> allowed, plain;
    build(allowed);
    build(plain);
    Array<double> a, b;
    EXPECT_EQ(ICMEval::calculateEquities(a, allowed, 0, {}, {}, 20000000, true, nullptr), 10 * 1712304);
    EXPECT_EQ(allowed[2].seat.hands.getCount(), 10);
    ICMEval::calculateEquities(b, plain, 0, {}, {}, 20000000, false, nullptr);
    ASSERT_EQ(a.getCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-12) << i;

    // More than 1000 description pairs: sampling over the unmerged ranges.
    Array<ICMEval::player_info> wide;
    for (int s = 0; s < 2; ++s)
    {
        ICMEval::player_info p;
        for (int d = s; d < 169; d += 2)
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
    EXPECT_TRUE(wide[0].seat.weights.isEmpty());
}
