/*
 * Checks how ICMEval turns a hand such as "AhKh" into the description "AKs" and back, counts card
 * collisions between descriptions, and lists the hands that calcHold finds in a range. Small fixed
 * tables come first, then brute-force recounts over Hand::m_hands confirm the same rules at full
 * size. The calcHold tests share the process-wide RangeModelManager, so each resets it before use.
 * The last one also moves the application directory to load real models, and at its end clears the
 * manager and puts the directory back.
 */
#include <set>

#include <gtest/gtest.h>

#include "Core/Settings/Options.h"
#include "HandHistory/Evaluation/Hand.h"
#include "Icm/ICMEval.h"
#include "Icm/IcmFixture.h"
#include "Ranges/RangeModelManager.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"

using IcmTest::comboMasks;
using IcmTest::texts;

// The order of the cards in the input must not matter: "KdAs" gives "AKo" and "2hTh" gives "T2s".
// A pair carries no suffix.
TEST(HandDescription, HandToDescription)
{
    const struct
    {
        const char* hand;
        const char* desc;
    } cases[] = {{"AhKh", "AKs"}, {"KdAs", "AKo"}, {"7c7d", "77"}, {"2hTh", "T2s"}, {"9s8c", "98o"}, {"2c3c", "32s"}};
    for (const auto& c : cases)
        EXPECT_EQ(ICMEval::handToDesc(c.hand), c.desc) << c.hand;
}

TEST(HandDescription, CombosInTheirFixedOrder)
{
    const Array<wxString> off = ICMEval::getCardCombosFromDesc("AKo");
    ASSERT_EQ(off.getCount(), 12);
    // Suits run h, s, d, c. The first six hands give the ace the earlier suit of hs, hd, hc, sd,
    // sc, dc, and the last six take the same suit pairs swapped, so AhKs at 0 is mirrored by AsKh
    // at 6.
    const char* expected[12] = {"AhKs", "AhKd", "AhKc", "AsKd", "AsKc", "AdKc",
                                "AsKh", "AdKh", "AcKh", "AdKs", "AcKs", "AcKd"};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(off[i], expected[i]) << i;
    const Array<wxString> pair = ICMEval::getCardCombosFromDesc("AA");
    ASSERT_EQ(pair.getCount(), 6);
    EXPECT_EQ(pair[0], "AhAs");
    EXPECT_EQ(pair[5], "AdAc");
    const Array<wxString> suited = ICMEval::getCardCombosFromDesc("AKs");
    ASSERT_EQ(suited.getCount(), 4);
    EXPECT_EQ(suited[0], "AhKh");
    EXPECT_EQ(suited[3], "AcKc");
    // Two different ranks without a suffix give an empty list, not the 16 hands of both kinds.
    EXPECT_TRUE(ICMEval::getCardCombosFromDesc("AK").isEmpty());
    // On a pair the suffix has no effect on the count: "QQs" still gives six hands.
    const Array<wxString> qq = ICMEval::getCardCombosFromDesc("QQs");
    ASSERT_EQ(qq.getCount(), 6);
    EXPECT_EQ(qq[0], "QhQs");
}

TEST(HandDescription, EveryDescriptionRoundTripsThroughItsCombos)
{
    int total = 0;
    for (const wxString& desc : Hand::m_hands)
    {
        const Array<wxString> combos = ICMEval::getCardCombosFromDesc(desc);
        total += combos.getCount();
        for (const wxString& hand : combos)
            EXPECT_EQ(ICMEval::handToDesc(hand), desc) << hand;
    }
    // 13 pairs x 6 + 78 suited x 4 + 78 offsuit x 12 = 78 + 312 + 936 = 1326, the same as 52 x 51
    // / 2.
    EXPECT_EQ(total, 1326);
    for (int i = 0; i < 169; ++i)
        EXPECT_EQ(ICMEval::descIndex(Hand::m_hands[i]), i) << Hand::m_hands[i];
    // The lookup wants the exact spelling: swapped ranks or an unknown suffix give -1.
    EXPECT_EQ(ICMEval::descIndex("KAs"), -1);
    EXPECT_EQ(ICMEval::descIndex("AKx"), -1);
}

TEST(HandDescription, ReduceWeight2Cases)
{
    // The count is the number of combination pairs that share a card. AA against AA has 6 x 6 = 36
    // pairs, of which 6 are disjoint, leaving 30. With AKo twice, each hand meets 3 by its ace and
    // 3 by its king, itself in both, so 12 x 5 = 60.
    const struct
    {
        const char* a;
        const char* b;
        int count;
    } cases[] = {{"AA", "AA", 30}, {"AKo", "AKo", 60}, {"AKs", "AKo", 24}, {"AKo", "AQs", 12}, {"AA", "KQs", 0}};
    for (const auto& c : cases)
    {
        Array<wxString> two = texts({c.a, c.b});
        EXPECT_EQ(ICMEval::reduceWeight2(two), c.count) << c.a << " " << c.b;
    }
}

// The collision count of every ordered pair of the 169 descriptions equals enumeration.
TEST(HandDescription, ReduceWeight2AgreesWithEnumeration)
{
    std::vector<std::vector<uint64_t>> masks;
    for (const wxString& desc : Hand::m_hands)
        masks.push_back(comboMasks(desc));
    int wrong = 0;
    for (int i = 0; i < 169; ++i)
        for (int j = 0; j < 169; ++j)
        {
            int count = 0;
            for (uint64_t x : masks[i])
                for (uint64_t y : masks[j])
                    count += (x & y) != 0;
            Array<wxString> two = texts({Hand::m_hands[i].c_str(), Hand::m_hands[j].c_str()});
            // The order around && matters: wrong rises only on a mismatch, and just the first nine
            // are printed while the total goes on counting.
            if (ICMEval::reduceWeight2(two) != count && ++wrong < 10)
                ADD_FAILURE() << Hand::m_hands[i] << " " << Hand::m_hands[j] << " expected " << count;
        }
    EXPECT_EQ(wrong, 0);
}

TEST(HandDescription, ReduceWeight3Cases)
{
    // The two AA collide in 30 ways and KK shares no card with them, so 30 x 6 = 180.
    Array<wxString> aak = texts({"AA", "AA", "KK"});
    EXPECT_EQ(ICMEval::reduceWeight3(aak), 180);
    Array<wxString> akq = texts({"AA", "KK", "QQ"});
    EXPECT_EQ(ICMEval::reduceWeight3(akq), 0);
}

// Every ordered triple of the 169 descriptions: the rule equals enumeration.
TEST(LongHandDescription, ReduceWeight3AgreesWithEnumeration)
{
    std::vector<std::vector<uint64_t>> masks;
    for (const wxString& desc : Hand::m_hands)
        masks.push_back(comboMasks(desc));
    int wrong = 0;
    // Three entries must exist up front, because the loops overwrite slots 0 to 2 for each triple.
    Array<wxString> three = texts({"", "", ""});
    for (int a = 0; a < 169; ++a)
        for (int b = 0; b < 169; ++b)
            for (int c = 0; c < 169; ++c)
            {
                int count = 0;
                for (uint64_t x : masks[a])
                    for (uint64_t y : masks[b])
                    {
                        // A triple counts once however many of its pairs collide, hence an "or"
                        // and not a sum.
                        const bool xy = (x & y) != 0;
                        for (uint64_t z : masks[c])
                            count += xy || (x & z) || (y & z);
                    }
                three[0] = Hand::m_hands[a];
                three[1] = Hand::m_hands[b];
                three[2] = Hand::m_hands[c];
                if (ICMEval::reduceWeight3(three) != count && ++wrong < 10)
                    ADD_FAILURE() << three[0] << " " << three[1] << " " << three[2] << " expected " << count;
            }
    EXPECT_EQ(wrong, 0);
}

TEST(HandDescription, CalcHoldCountsTheCombinationsLeft)
{
    // Models loaded by another test would otherwise still be there and change the counts.
    RangeModelManager::g_inst.reset();
    Array<wxString> none;
    Array<wxString> hands, descs;
    // Without a usable model every description counts as within the range.
    EXPECT_DOUBLE_EQ(ICMEval::calcHold(10, 0, none, &hands, &descs, false), 1.0);
    // The descriptions run parallel to the hands, one per hand and not one per distinct text.
    EXPECT_EQ(hands.getCount(), 1326);
    EXPECT_EQ(descs.getCount(), 1326);
    // Cards 0 and 25 (the deuce of hearts, the ace of spades) come first, written high card first.
    EXPECT_EQ(hands[0], "3h2h");
    EXPECT_EQ(descs[0], "32s");
    // With card 0 as the lower card, index 0 holds card 1 and index 24 holds card 25, so this is
    // "As2h".
    EXPECT_EQ(ICMEval::handToDesc(hands[24]), descs[24]);
    Array<wxString> known = texts({"Ah", "Kd"});
    EXPECT_DOUBLE_EQ(ICMEval::calcHold(10, 0, known, &hands, &descs, false), 1.0);
    // Two known cards leave 50, and 50 x 49 / 2 = 1225. The arrays are refilled, not appended to.
    EXPECT_EQ(hands.getCount(), 1225);
    for (const wxString& hand : hands)
        EXPECT_TRUE(hand.Find("Ah") == wxNOT_FOUND && hand.Find("Kd") == wxNOT_FOUND) << hand;
    // Inverted, nothing lies outside.
    EXPECT_DOUBLE_EQ(ICMEval::calcHold(10, 0, known, &hands, nullptr, true), 0.0);
    EXPECT_TRUE(hands.isEmpty());
}

TEST(HandDescription, CalcHoldListsEveryHandOnce)
{
    RangeModelManager::g_inst.reset();
    Array<wxString> none, hands;
    ICMEval::calcHold(100, 0, none, &hands, nullptr, false);
    std::set<wxString> distinct;
    for (const wxString& hand : hands)
    {
        EXPECT_TRUE(distinct.insert(ICMEval::handToDesc(hand) + hand).second) << hand;
        EXPECT_NE(wxGetCardIndex(hand.Mid(0, 2)), 0) << hand;
        EXPECT_NE(wxGetCardIndex(hand.Mid(2, 2)), 0) << hand;
    }
    bool sawAs2h = false;
    for (const wxString& hand : hands)
        sawAs2h |= hand == "As2h";
    EXPECT_TRUE(sawAs2h);
}

namespace
{
// The card number calcHold counts with: 13 x suit ("hsdc") + rank.
int holdCard(const wxString& card)
{
    // The position in each string is the number itself, so 2h is 0, Ah 12, 2s 13 and As 13 x 1 +
    // 12 = 25. Find gives -1 for other characters, so only well-formed cards may come in.
    static const wxString ranks = "23456789TJQKA", suits = "hsdc";
    return 13 * suits.Find(card[1]) + ranks.Find(card[0]);
}
} // namespace

TEST(HandDescription, CalcHoldListsTheRangeOfAShippedModel)
{
    // The shipped range models, from the source tree's data folder.
    TestSupport::LoggedUserFolder user;
    const wxString previousApp = Options::getAppDirectory();
    // This has to precede init, which looks for the models under the application directory.
    Options::setAppDirectory(VN_SOURCE_DIR);
    RangeModelManager::g_inst.reset();
    ASSERT_TRUE(RangeModelManager::g_inst.init());
    const struct
    {
        const char* model;
        double threshold;
        std::initializer_list<const char*> known;
        bool invert;
    } cases[] = {
        {"Sklansky-Karlson", 0.5, {}, false},      {"Sklansky-Karlson", 15, {"Ah", "Kd"}, false},
        {"Sklansky-Karlson", 40, {"2c", "2d"}, true}, {"Hand Vs 3 Randoms", 8, {}, false},
        {"Hand Vs 3 Randoms", 33.3, {"Qh", "Jh"}, false}, {"Hand Vs 3 Randoms", 100, {"As"}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(wxString::Format("%s %.1f %s", c.model, c.threshold, c.invert ? "inverted" : "").ToStdString());
        const int model = RangeModelManager::g_inst.findIndexByName(c.model);
        ASSERT_GE(model, 0);
        Array<wxString> known;
        for (const char* card : c.known)
            known.add(card);
        Array<wxString> hands, descs;
        const double share = ICMEval::calcHold(c.threshold, model, known, &hands, &descs, c.invert);
        ASSERT_EQ(hands.getCount(), descs.getCount());

        // Every hand left beside the known cards whose description qualifies, counted from
        // the descriptions' combinations.
        int expected = 0;
        for (int d = 0; d < 169; ++d)
        {
            // The limit is inclusive: a description at exactly the threshold is in the range.
            const bool inside = RangeModelManager::g_inst.getPct(model, d) <= c.threshold;
            for (const wxString& hand : ICMEval::getCardCombosFromDesc(Hand::m_hands[d]))
            {
                bool free = true;
                // A substring search is enough: a card starts with a rank character, so it cannot
                // match across the two cards of a hand.
                for (const wxString& card : known)
                    free = free && hand.Find(card) == wxNOT_FOUND;
                expected += free && inside != c.invert;
            }
        }
        EXPECT_EQ(hands.getCount(), expected);
        const int left = 52 - known.getCount();
        // The share is taken over the hands still possible, 1225 with two known cards. One of two
        // neighbouring numbers is even, so the integer division loses nothing.
        EXPECT_DOUBLE_EQ(share, static_cast<double>(expected) / (left * (left - 1) / 2));

        // Each hand once, with its description, written higher card number first, in the
        // order of the lower card and then the higher one.
        int previous = -1;
        for (int i = 0; i < hands.getCount(); ++i)
        {
            const wxString& hand = hands[i];
            EXPECT_EQ(ICMEval::handToDesc(hand), descs[i]) << hand;
            // Higher means the card number, not the rank: 2s (13) with Ah (12) is written "2sAh".
            const int high = holdCard(hand.Mid(0, 2)), low = holdCard(hand.Mid(2, 2));
            EXPECT_GT(high, low) << hand;
            // As high stays below 52, each pair of cards has its own key, so a strict rise proves
            // both the order and the absence of duplicates.
            EXPECT_GT(low * 52 + high, previous) << hand;
            previous = low * 52 + high;
        }
    }
    RangeModelManager::g_inst.reset();
    Options::setAppDirectory(previousApp);
}
