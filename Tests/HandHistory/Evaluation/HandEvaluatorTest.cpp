#include <gtest/gtest.h>

#include <random>
#include <algorithm>
#include <vector>

#include "Core/TextHelpers.h"
#include "HandHistory/Evaluation/HandEvaluatorBitMask.h"

namespace
{
std::vector<int> cards(const char* text)
{
    std::vector<int> out;
    const wxString s(text);
    for (size_t i = 0; i + 1 < s.length(); i += 3)
        out.push_back(wxGetCardIndex(s.Mid(i, 2)));
    return out;
}

uint32_t value(const HandEvaluatorBitMask& ev, const char* text)
{
    const std::vector<int> c = cards(text);
    return ev.getHoldemHandValue(c.data(), static_cast<int>(c.size()));
}

} // namespace

TEST(HandEvaluatorValue, KnownValuesBitForBit)
{
    const HandEvaluatorBitMask ev(false);
    const struct
    {
        const char* hand;
        uint32_t value;
    } cases[] = {
        {"As Ks Qs Js Ts", 0x0900000E}, // royal flush
        {"Ac 2d 3h 4s 5c", 0x05000005}, // the wheel
        {"2c 2d 2h 3s 3c", 0x07000001},
        {"Ac Ad Kh Qs Jc", 0x020E0E00},
        {"Ac Ad Kh Kd 2c", 0x030C0B02},
        {"Ac Ad Ah 7s 2c", 0x040C0021},
        {"Kc Jc 8c 4c 2c", 0x06000A45},
        {"9c 9d 9h 9s Ac", 0x0809000E},
        {"Ac Kd Qh 8s 3c", 0x01001C42},
        // Six and seven cards.
        {"5h 4h 3h 2h Ah Kd", 0x09000005},          // steel wheel beats the ace-high cards
        {"Ac Ad Kh Kd 5s 5c Qh", 0x030C0B0C},       // three pairs: the queen plays, not the fives
        {"Ac Ad Kh Kd 5s 5c 4h", 0x030C0B05},       // three pairs: the third pair is the kicker
        {"Ac Ad Ah Kd Ks Kc 2h", 0x070C000B},       // two threes: the lower one is the pair
        {"7c 7d 7h 3d 3s 2c 2h", 0x07050001},       // three and two pairs: the higher pair
        {"9c 9d 9h 9s Kc Kd 2h", 0x0809000D},       // four with a pair: the pair's rank kicks
        {"Ac 2c 3c 4c 6c 5d Kd", 0x06001017},       // straight and flush apart: flush
        {"2d 3h 4s 5c 6d 7h 8s", 0x05000008},       // seven in a row: the top five
        {"Ah Ad 5c 5d 9s 9h Kc", 0x030C070D},
        {"Jc Tc 9c 8c 7c 6c 5c", 0x0900000B},
    };
    for (const auto& c : cases)
        EXPECT_EQ(value(ev, c.hand), c.value) << c.hand;
}

TEST(HandEvaluatorValue, RefusesWhatIsNoHand)
{
    const HandEvaluatorBitMask ev(false);
    const struct
    {
        std::vector<int> cards;
        const char* why;
    } cases[] = {
        {{1, 2, 3, 4}, "four cards"},
        {{1, 2, 3, 4, 5, 6, 7, 8}, "eight cards"},
        {{1, 2, 3, 4, 0}, "unknown card"},
        {{1, 2, 3, 4, 53}, "card above 52"},
        {{1, 2, 3, 4, 4}, "card given twice"},
        {{52, 2, 3, 4, 5, 52}, "six cards, one given twice"},
        {{52, 2, 3, 4, 5, 6, 52}, "seven cards, one given twice"},
        {{1, 2, 3, 4, 5, 6, 53}, "seven cards, the last above 52"},
        {{0, 2, 3, 4, 5, 6}, "six cards, the first unknown"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ev.getHoldemHandValue(c.cards.data(), static_cast<int>(c.cards.size())), 0u) << c.why;
    EXPECT_EQ(ev.getHoldemHandValue(nullptr, 5), 0u);
}

TEST(HandEvaluatorValue, OrdersHandsAsPokerDoes)
{
    const HandEvaluatorBitMask ev(false);
    // Each hand beats the next one.
    const char* ladder[] = {
        "As Ks Qs Js Ts", "Ks Qs Js Ts 9s", "5d 4d 3d 2d Ad", "Ah Ad Ac As Kd", "Ah Ad Ac As Qd", "2h 2d 2c 2s Ad",
        "Ah Ad Ac Ks Kd", "Ah Ad Ac Qs Qd", "Kh Kd Kc As Ad", "Ah Qh 9h 7h 5h", "Ah Qh 9h 7h 4h", "Ah Kd Qc Js Td",
        "6h 5d 4c 3s 2d", "5h 4d 3c 2s Ad", "Ah Ad Ac Ks Qd", "Ah Ad Ac Ks Jd", "Kh Kd Kc As Qd", "Ah Ad Ks Kd Qc",
        "Ah Ad Ks Kd Jc", "Ah Ad Qs Qd Kc", "Kh Kd Qs Qd Ac", "Ah Ad Kh Qs Jc", "Ah Ad Kh Qs Tc", "Kh Kd Ah Qs Jc",
        "Ah Kd Qh Js 9c", "Ah Kd Qh Js 8c", "7h 5d 4h 3s 2c",
    };
    for (size_t i = 0; i + 1 < std::size(ladder); ++i)
        EXPECT_GT(value(ev, ladder[i]), value(ev, ladder[i + 1])) << ladder[i] << " > " << ladder[i + 1];
    EXPECT_EQ(value(ev, "Ah Kd Qh Js 9c"), value(ev, "As Kc Qd Jh 9s"));
    // The best five of seven decide: the board plays for both.
    EXPECT_EQ(value(ev, "2c 3d Ah Kh Qh Jh Th"), value(ev, "4c 5d Ah Kh Qh Jh Th"));
}

// Every five-card hand: the well-known category counts, 7,462 distinct values, and the
// look-up tables agree with the step-by-step rule on every hand.
TEST(HandEvaluatorValue, AllFiveCardHands)
{
    const HandEvaluatorBitMask ev(false);
    uint32_t categories[10] = {};
    std::vector<uint32_t> values;
    values.reserve(2598960);
    int mismatches = 0;
    for (int a = 1; a <= 52; ++a)
        for (int b = a + 1; b <= 52; ++b)
            for (int c = b + 1; c <= 52; ++c)
                for (int d = c + 1; d <= 52; ++d)
                    for (int e = d + 1; e <= 52; ++e)
                    {
                        const uint64_t m =
                            ev.cardMask(a) | ev.cardMask(b) | ev.cardMask(c) | ev.cardMask(d) | ev.cardMask(e);
                        const uint32_t v = ev.getMaskHandValue(m, 5);
                        if (v != ev.getMaskHandValueByRule(m, 5))
                            ++mismatches;
                        ++categories[v >> 24];
                        values.push_back(v);
                    }
    EXPECT_EQ(mismatches, 0);
    const uint32_t expected[10] = {0, 1302540, 1098240, 123552, 54912, 10200, 5108, 3744, 624, 40};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(categories[i], expected[i]) << "category " << i;
    std::sort(values.begin(), values.end());
    EXPECT_EQ(std::unique(values.begin(), values.end()) - values.begin(), 7462);
}

// Random six- and seven-card hands: table look-ups from the mask, from the incremental
// key and by the rule give one value.
TEST(HandEvaluatorValue, LookUpsAgreeWithTheRule)
{
    const HandEvaluatorBitMask ev(false);
    std::mt19937 rng(20240611);
    std::vector<int> deck(52);
    for (int i = 0; i < 52; ++i)
        deck[i] = i + 1;
    int mismatches = 0;
    for (int n = 6; n <= 7; ++n)
        for (int t = 0; t < 100000; ++t)
        {
            for (int i = 0; i < n; ++i)
                std::swap(deck[i], deck[i + rng() % (52 - i)]);
            uint64_t key = 0;
            uint64_t mask = 0;
            for (int i = 0; i < n; ++i)
            {
                key += ev.cardKey(deck[i]);
                mask |= ev.cardMask(deck[i]);
            }
            HandEvaluatorBitMask::KeyedMask hand;
            for (int i = 0; i < n; ++i)
                hand = ev.addCard(hand, deck[i]);
            const uint32_t rule = ev.getMaskHandValueByRule(mask, n);
            if (ev.getMaskHandValue(mask, n) != rule || ev.getKeyHandValue(key, mask) != rule ||
                ev.getHoldemHandValue(deck.data(), n) != rule || ev.getKeyHandValue(hand) != rule ||
                ev.valueOfRank(ev.getKeyHandRank(hand)) != rule || ev.getMaskHandRank(mask, n) != ev.getKeyHandRank(hand))
                ++mismatches;
        }
    EXPECT_EQ(mismatches, 0);
}

// A hand's value depends only on its ranks, unless five or more cards share a suit, and
// then on the ranks of that suit alone. So every rank pattern of five to seven cards with
// the suits dealt round (never five of one), and every set of five to seven ranks of one
// suit beside each possible pair of other cards, cover every hand: look-ups and rule
// must agree on all of them.
TEST(HandEvaluatorValue, EveryRankPatternAndEveryFlushAgreeWithTheRule)
{
    const HandEvaluatorBitMask ev(false);
    int patterns = 0;
    int mismatches = 0;
    int counts[13] = {};
    auto visit = [&](auto&& self, int rank, int cards) -> void {
        if (rank == 13)
        {
            if (cards < 5)
                return;
            uint64_t mask = 0;
            uint64_t key = 0;
            int suit = 0;
            for (int r = 0; r < 13; ++r)
                for (int c = 0; c < counts[r]; ++c)
                {
                    const int card = 13 * (suit++ % 4) + r + 1;
                    mask |= ev.cardMask(card);
                    key += ev.cardKey(card);
                }
            const uint32_t rule = ev.getMaskHandValueByRule(mask, cards);
            mismatches += ev.getMaskHandValue(mask, cards) != rule || ev.getKeyHandValue(key, mask) != rule;
            ++patterns;
            return;
        }
        for (int c = 0; c <= 4 && cards + c <= 7; ++c)
        {
            counts[rank] = c;
            self(self, rank + 1, cards + c);
        }
        counts[rank] = 0;
    };
    visit(visit, 0, 0);
    EXPECT_EQ(patterns, 73775);

    int flushes = 0;
    for (uint32_t ranks = 0; ranks < 8192; ++ranks)
    {
        const int n = __builtin_popcount(ranks);
        if (n < 5 || n > 7)
            continue;
        uint64_t mask = 0;
        uint64_t key = 0;
        for (int r = 0; r < 13; ++r)
            if (ranks & (1u << r))
            {
                mask |= ev.cardMask(40 + r); // spades
                key += ev.cardKey(40 + r);
            }
        // The other cards: none, or one or two of the other suits.
        for (int a = 0; a <= 39; ++a)
            for (int b = 0; b <= 39; ++b)
            {
                const int extra = (a > 0) + (b > 0);
                if (n + extra > 7 || (a == 0 && b > 0) || (b > 0 && b <= a))
                    continue;
                uint64_t m = mask;
                uint64_t k = key;
                for (int card : {a, b})
                    if (card > 0)
                    {
                        m |= ev.cardMask(card);
                        k += ev.cardKey(card);
                    }
                const uint32_t rule = ev.getMaskHandValueByRule(m, n + extra);
                mismatches += ev.getMaskHandValue(m, n + extra) != rule || ev.getKeyHandValue(k, m) != rule;
                ++flushes;
            }
    }
    EXPECT_GT(flushes, 0);
    EXPECT_EQ(mismatches, 0);
}

TEST(HandEvaluatorValue, LowValues)
{
    const HandEvaluatorBitMask ev(false);
    EXPECT_EQ(ev.getLowValue(0x1F), 31u);  // A-2-3-4-5, the best low
    EXPECT_EQ(ev.getLowValue(0xF8), 248u); // 8-7-6-5-4, the worst
    EXPECT_EQ(ev.getLowValue(0x0F), HandEvaluatorBitMask::kNoLow);
    EXPECT_EQ(ev.getLowValue(0), HandEvaluatorBitMask::kNoLow);
    // Lows compare by their highest card first: 6-4-3-2-A beats 6-5-4-3-2, which beats
    // 7-4-3-2-A.
    EXPECT_LT(ev.getLowValue(0x2F), ev.getLowValue(0x3E));
    EXPECT_LT(ev.getLowValue(0x3E), ev.getLowValue(0x4F));
}

// The category counts of all 133,784,560 seven-card hands. Long: about a minute in a
// debug build.
TEST(LongHandEvaluator, AllSevenCardHands)
{
    const HandEvaluatorBitMask ev(false);
    uint64_t categories[10] = {};
    uint64_t mismatches = 0;
    uint64_t key[52];
    uint64_t mask[52];
    for (int i = 0; i < 52; ++i)
    {
        key[i] = ev.cardKey(i + 1);
        mask[i] = ev.cardMask(i + 1);
    }
    for (int a = 0; a < 52; ++a)
        for (int b = a + 1; b < 52; ++b)
            for (int c = b + 1; c < 52; ++c)
                for (int d = c + 1; d < 52; ++d)
                {
                    const uint64_t k4 = key[a] + key[b] + key[c] + key[d];
                    const uint64_t m4 = mask[a] | mask[b] | mask[c] | mask[d];
                    for (int e = d + 1; e < 52; ++e)
                        for (int f = e + 1; f < 52; ++f)
                            for (int g = f + 1; g < 52; ++g)
                            {
                                const uint64_t m = m4 | mask[e] | mask[f] | mask[g];
                                const uint32_t v = ev.getKeyHandValue(k4 + key[e] + key[f] + key[g], m);
                                mismatches += v != ev.getMaskHandValue(m, 7);
                                ++categories[v >> 24];
                            }
                }
    EXPECT_EQ(mismatches, 0u);
    const uint64_t expected[10] = {0,       23294460, 58627800, 31433400, 6461620,
                                   6180020, 4047644,  3473184,  224848,   41584};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(categories[i], expected[i]) << "category " << i;
}
