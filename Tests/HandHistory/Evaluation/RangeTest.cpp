/*
 * Checks the conversion between range texts such as "QQ+,88" and explicit lists of starting hands.
 * The 169 hands sit in a 13 by 13 grid, and abbreviate and unabbreviate work along its lines: the
 * pairs, and the suited or offsuit hands that share a high card. Ranges of two concrete cards are
 * expanded by unabbreviateSuited, and groupSingleCards joins loose cards into hands. The last test
 * chains these steps in the order they depend on: suited expansion, range expansion, then
 * grouping.
 */
#include <ostream>
#include <random>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "Core/StringFunctions.h"
#include "HandHistory/Evaluation/Hand.h"

// Failures show texts rather than their code points.
static void PrintTo(const wxString& text, std::ostream* out)
{
    *out << '"' << text.ToStdString() << '"';
}

namespace
{
// A set drops order and repeats, so two lists can be compared by the hands they hold.
std::set<std::string> handSet(const wxString& list)
{
    std::set<std::string> hands;
    for (const wxString& item : wxTokenize(list, ", ", false))
        hands.insert(item.ToStdString());
    return hands;
}

// The index is 13 * row + column, with both counted from the ace down. The diagonal holds the
// pairs at multiples of 14, suited hands lie above it and offsuit hands below: AKs is row 0,
// column 1, and AKo is row 1, column 0. Each side has 13 * 12 / 2 = 78 hands.
TEST(RangeHands, GridLayout)
{
    const struct
    {
        int index;
        const char* hand;
    } cases[] = {{0, "AA"},  {1, "AKs"},   {12, "A2s"},  {13, "AKo"},  {14, "KK"},  {15, "KQs"},
                 {26, "AQo"}, {27, "KQo"}, {156, "A2o"}, {157, "K2o"}, {167, "32o"}, {168, "22"}};
    for (const auto& c : cases)
        EXPECT_EQ(Hand::m_hands[static_cast<size_t>(c.index)], c.hand) << c.index;

    std::set<std::string> distinct;
    int pairs = 0, suited = 0, offsuit = 0;
    for (int i = 0; i < 169; ++i)
    {
        const wxString& hand = Hand::m_hands[static_cast<size_t>(i)];
        distinct.insert(hand.ToStdString());
        EXPECT_EQ(Hand::getHandIndex(hand), i) << hand;
        if (hand.length() == 2)
            ++pairs;
        else if (hand[2] == 's')
            ++suited;
        else if (hand[2] == 'o')
            ++offsuit;
        // The stronger rank is written first.
        if (hand.length() == 3)
        {
            EXPECT_GT(Hand::getRank(hand.Mid(0, 1)), Hand::getRank(hand.Mid(1, 1))) << hand;
        }
    }
    EXPECT_EQ(distinct.size(), 169u);
    EXPECT_EQ(pairs, 13);
    EXPECT_EQ(suited, 78);
    EXPECT_EQ(offsuit, 78);
}

TEST(RangeHands, IndexOfHandText)
{
    // The lookup is exact: the higher rank comes first, ranks are upper case and an unpaired hand
    // needs its suffix. T9s is row 4, column 5, so 57.
    const struct
    {
        const char* hand;
        int index;
    } cases[] = {{"AKs", 1}, {"AKo", 13}, {"22", 168}, {"T9s", 13 * 4 + 5}, {"KAs", -1}, {"aks", -1}, {"AK", -1},
                 {"AAs", -1}, {"AKx", -1}, {"", -1},      {"A", -1},     {"AKsx", -1}, {"1As", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(Hand::getHandIndex(c.hand), c.index) << c.hand;
}

TEST(RangeHands, OrderingAndNextHigher)
{
    // Only texts of three characters are reordered, so "KA" and "KAs+" stay as they are. An
    // unreadable rank counts as -1, below the deuce, which is why "xAs" turns into "Axs".
    const struct
    {
        const char* in;
        const char* out;
    } order[] = {{"KAs", "AKs"}, {"AKs", "AKs"}, {"AAs", "AAs"}, {"29o", "92o"}, {"TJo", "JTo"},
                 {"KA", "KA"},   {"xAs", "Axs"}, {"KAs+", "KAs+"}, {"", ""}};
    for (const auto& c : order)
    {
        wxString hand = c.in;
        Hand::descOrder(hand);
        EXPECT_EQ(hand, c.out) << c.in;
    }

    // The next higher hand raises the second card and keeps the first, until it would reach the
    // first: KQs has no successor. Pairs raise both cards and end at AA. Empty text means the top
    // of the line or no starting hand.
    const struct
    {
        const char* in;
        const char* out;
    } next[] = {{"A2o", "A3o"}, {"A9s", "ATs"}, {"AQs", "AKs"}, {"AKs", ""},  {"KK", "AA"}, {"22", "33"},
                {"99", "TT"},   {"AA", ""},     {"KQs", ""},    {"T9o", ""},  {"32s", ""},  {"J9o", "JTo"},
                {"KJs", "KQs"}, {"Q8s", "Q9s"}, {"KAs", ""},    {"XX", ""},   {"", ""},     {"AK", ""}};
    for (const auto& c : next)
        EXPECT_EQ(Hand::descNextHigher(c.in), c.out) << c.in;

    // Every line climbs to its top and no further.
    for (int i = 0; i < 169; ++i)
    {
        wxString hand = Hand::m_hands[static_cast<size_t>(i)];
        int steps = 0;
        // A step up lowers the index by 1 for suited hands, 13 for offsuit hands and 14 for pairs.
        // The longest line, 22 to AA, takes 12 steps, so the limit of 13 stops a walk that would
        // not end.
        for (wxString up = Hand::descNextHigher(hand); !up.empty(); up = Hand::descNextHigher(up))
        {
            EXPECT_LT(Hand::getHandIndex(up), Hand::getHandIndex(hand));
            hand = up;
            ASSERT_LT(++steps, 13);
        }
    }
}

TEST(RangeAbbreviate, Examples)
{
    wxString all;
    for (const wxString& hand : Hand::m_hands)
        all << (all.empty() ? "" : ", ") << hand;
    // A run that reaches the top of its line is written with "+", a run below the top as low-high,
    // and a lone hand plainly, even at the top: "AA", not "AA+". Pairs come first, then suited,
    // then offsuit hands, whatever the order of the input.
    const struct
    {
        wxString list;
        const char* range;
    } cases[] = {
        {all, "22+,A2s+,K2s+,Q2s+,J2s+,T2s+,92s+,82s+,72s+,62s+,52s+,42s+,32s,A2o+,K2o+,Q2o+,J2o+,T2o+,92o+,82o+,72o+,62o+,"
              "52o+,42o+,32o"},
        {"AA, KK, QQ, 88", "QQ+,88"},
        {"KK, QQ", "QQ-KK"},
        {"AA,KK,QQ,JJ,TT,99,55,44,33,22,AKs,AQs,AJs,ATs,A5s,A4s,A3s,A2s,KQo", "99+,22-55,ATs+,A2s-A5s,KQo"},
        {"K9o K8o K7o", "K7o-K9o"},
        {"AA", "AA"},
        {"32o", "32o"},
        {"KQs, AKo", "KQs,AKo"},
        // Items that are no starting hand are ignored, repeats count once.
        {"XX, AKs, aks, KAs, AKs", "AKs"},
        {"", ""},
        {"junk", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Hand::abbreviate(c.list), c.range) << c.list;
}

TEST(RangeAbbreviate, WalkOfOneLine)
{
    // Going down the first column in steps of 13, index 13 is AKo, 26 is AQo, 65 is A9o, 78 is A8o
    // and 156 is A2o.
    bool flags[169] = {};
    for (int index : {13, 26, 65, 78, 156})
        flags[index] = true;
    // The offsuit ace line: AKo AQo from its top, A9o A8o inside it, A2o alone.
    EXPECT_EQ(Hand::abbreviateWalk(flags, 13, 169, 13), "AQo+,A8o-A9o,A2o");
    // A line with nothing marked gives nothing; a bad step gives nothing.
    EXPECT_EQ(Hand::abbreviateWalk(flags, 1, 13, 1), "");
    EXPECT_EQ(Hand::abbreviateWalk(flags, 13, 169, 0), "");
}

TEST(RangeUnabbreviate, Examples)
{
    // Without a suffix "AT+" gives the offsuit line and then the suited one, each from the weakest
    // hand up. A "+" item that is no starting hand empties the whole result, even for valid items
    // before it, while two concrete cards such as "Ah9h" pass through.
    const struct
    {
        const char* range;
        const char* hands;
    } cases[] = {
        {"AT+", "ATo,AJo,AQo,AKo,ATs,AJs,AQs,AKs"},
        {"TA+", "ATo,AJo,AQo,AKo,ATs,AJs,AQs,AKs"},
        {"AKs+", "AKs"},
        {"AA+", "AA"},
        {"99+", "99,TT,JJ,QQ,KK,AA"},
        {"ATs+", "ATs,AJs,AQs,AKs"},
        {"K9o+", "K9o,KTo,KJo,KQo"},
        {"22-55", "22,33,44,55"},
        {"55-22", "22,33,44,55"},
        {"A5s-A2s", "A2s,A3s,A4s,A5s"},
        {"KK-KK", "KK"},
        // Ends on different lines: the weaker end's line up to its top.
        {"22-AKs", "22,33,44,55,66,77,88,99,TT,JJ,QQ,KK,AA"},
        {"KAs", "AKs"},
        {"QQ, KAs,AKo", "QQ,AKs,AKo"},
        {"  ,  ", ""},
        {"XX+, AA", ""},
        {"AA, XY+", ""},
        {"Ah9h", "Ah9h"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Hand::unabbreviate(c.range), c.hands) << c.range;
}

TEST(RangeUnabbreviate, DashWithEndsOutsideTheTableEnds)
{
    // Neither end is a starting hand: the first end is passed on as written.
    EXPECT_EQ(Hand::unabbreviate("XX-YY"), "XX");
    // One end outside: the walk starts at the other and runs to the top of its line.
    EXPECT_EQ(Hand::unabbreviate("QQ-ZZ"), "QQ,KK,AA");
}

TEST(RangeRoundTrip, AbbreviateOfUnabbreviateGivesTheRangeBack)
{
    // These texts must already be in the form abbreviate writes, with pairs, suited and offsuit
    // hands in that order and the strongest line first, or an equal range would come back as
    // different text.
    const char* ranges[] = {
        "22+",
        "99+,22-55,ATs+,A2s-A5s,KQo",
        "QQ+,88",
        "QQ-KK",
        "TT+,AQs+,KQs,AKo",
        "77-99,A2s+,K9s+,QTs+,JTs,T9s,98s,ATo+,KJo+",
        "22+,A2s+,K2s+,Q2s+,J2s+,T2s+,92s+,82s+,72s+,62s+,52s+,42s+,32s,A2o+,K2o+,Q2o+,J2o+,T2o+,92o+,82o+,72o+,62o+,"
        "52o+,42o+,32o",
        "KK+",
        "66,T6s-T8s,K7o-K9o,32o",
    };
    for (const char* range : ranges)
        EXPECT_EQ(Hand::abbreviate(Hand::unabbreviate(range)), range) << range;

    // Random selections: unabbreviate(abbreviate(x)) is the same set of hands.
    std::mt19937 random(169);
    for (int round = 0; round < 300; ++round)
    {
        wxString list;
        std::set<std::string> chosen;
        // Each hand is picked with a chance of 10 to 90 percent, so rounds vary from scattered
        // hands to long runs with gaps.
        const unsigned density = 1 + random() % 9;
        for (const wxString& hand : Hand::m_hands)
            if (random() % 10 < density)
            {
                list << hand << ",";
                chosen.insert(hand.ToStdString());
            }
        const wxString range = Hand::abbreviate(list);
        // Compared as sets, because the expansion lists a run from its weakest hand up while the
        // selection was made in grid order.
        EXPECT_EQ(handSet(Hand::unabbreviate(range)), chosen) << range;
        EXPECT_EQ(Hand::abbreviate(Hand::unabbreviate(range)), range);
    }
}

TEST(RangeSuited, Expansion)
{
    // The second card climbs to just below the first, so "Kc2c+" stops at KcQc. Each expanded item
    // ends with its own comma and the separator adds another, hence the ",," before AKs. The
    // higher card is put first, and a lower-case rank is raised to upper case.
    const struct
    {
        const char* range;
        const char* out;
    } cases[] = {
        {"Ah9h+", "Ah9h,AhTh,AhJh,AhQh,AhKh,"},
        {"9hAh+", "Ah9h,AhTh,AhJh,AhQh,AhKh,"},
        {"ah9h+", "Ah9h,AhTh,AhJh,AhQh,AhKh,"},
        {"Kc2c+", "Kc2c,Kc3c,Kc4c,Kc5c,Kc6c,Kc7c,Kc8c,Kc9c,KcTc,KcJc,KcQc,"},
        {"3d2d+", "3d2d,"},
        {"Ah6h-AhTh", "Ah6h,Ah7h,Ah8h,Ah9h,AhTh,"},
        {"AhTh-6hAh", "Ah6h,Ah7h,Ah8h,Ah9h,AhTh,"},
        {"QQ, Ah9h+, KAs", "QQ,Ah9h,AhTh,AhJh,AhQh,AhKh,,AKs"},
        // Items that are not two suited cards pass on for unabbreviate.
        {"AKs+", "AKs+"},
        {"KA+", "AK+"},
        {"22-55", "22-55"},
    };
    for (const auto& c : cases)
    {
        wxString error;
        EXPECT_EQ(Hand::unabbreviateSuited(c.range, error), c.out) << c.range;
        EXPECT_EQ(error, "") << c.range;
    }
}

TEST(RangeSuited, ErrorTexts)
{
    // One bad "+" item empties the whole result, including the valid QQ and JJ around it. Both
    // ends of a "-" item must share their high card.
    const struct
    {
        const char* range;
        const char* error;
    } cases[] = {
        {"AhKd+", "AhKd suits must match."},
        {"AhXh+", "AhXh not single cards."},
        {"AhAh+", "AhAh duplicate card."},
        {"Ahah+", "Ahah duplicate card."},
        {"QQ, AhKd+, JJ", "AhKd suits must match."},
        {"Ah6h-KhTh", "Ah6h-KhTh High ranking cards in suited range must match."},
    };
    for (const auto& c : cases)
    {
        wxString error;
        EXPECT_EQ(Hand::unabbreviateSuited(c.range, error), "") << c.range;
        EXPECT_EQ(error, c.error) << c.range;
    }

    // A failed end of a "-" item keeps its message but the item is passed on.
    wxString error;
    EXPECT_EQ(Hand::unabbreviateSuited("AhKd-AhQh, QQ", error), "AhKd-AhQh,QQ");
    EXPECT_EQ(error, "AhKd suits must match.");
}

TEST(RangeSuited, CardChecks)
{
    // The rank may be in either case, but the suit must be lower case.
    const struct
    {
        const char* text;
        bool single;
    } singles[] = {{"Ah", true}, {"ah", true},  {"Tc", true}, {"2s", true}, {"AH", false}, {"1h", false},
                   {"A", false}, {"Ahh", false}, {"", false},  {"Xh", false}};
    for (const auto& c : singles)
        EXPECT_EQ(Hand::isSingleCard(c.text), c.single) << c.text;

    const struct
    {
        const char* text;
        bool valid;
        const char* error;
    } suited[] = {{"AhKh", true, ""},
                  {"2c3c", true, ""},
                  {"AhKd", false, "AhKd suits must match."},
                  {"AhKh5", false, "untouched"},
                  {"AKs", false, "untouched"},
                  {"Ah1h", false, "Ah1h not single cards."},
                  {"KsKs", false, "KsKs duplicate card."}};
    for (const auto& c : suited)
    {
        // "untouched" marks rows where the text is not four characters long: the answer is false
        // and the error must keep its earlier value. The other rows start with an empty error, so
        // a message can only come from the call.
        wxString error = wxString(c.error) == "untouched" ? "untouched" : "";
        EXPECT_EQ(Hand::isValidSuitedHand(c.text, error), c.valid) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }

    wxString first, second;
    // With false the cards keep their written order; with true the higher rank comes first.
    Hand::separateCards("9hAh", first, second, false);
    EXPECT_EQ(first, "9h");
    EXPECT_EQ(second, "Ah");
    Hand::separateCards("9hAh", first, second, true);
    EXPECT_EQ(first, "Ah");
    EXPECT_EQ(second, "9h");
    Hand::separateCards("AhKh", first, second, true);
    EXPECT_EQ(first, "Ah");
    EXPECT_EQ(second, "Kh");
}

TEST(RangeGroup, SingleCardsJoinIntoHands)
{
    // Every n single cards in a row become one hand. A group that is cut off by another item or by
    // the end of the list empties the whole result: "Ah,Kh,Qs" leaves Qs without a partner.
    const struct
    {
        const char* list;
        int n;
        const char* out;
    } cases[] = {
        {"Ah,Kh,QQ,2c,2d", 2, "AhKh,QQ,2c2d"},
        {"Ah,Kh,Qs", 2, ""},
        {"Ah,QQ,Kh", 2, ""},
        {"QQ,AKs", 2, "QQ,AKs"},
        {"Ah,Kh,Qh,Jc,Tc,9c", 3, "AhKhQh,JcTc9c"},
        {"Ah,Kh", 1, "Ah,Kh"},
        {"", 2, ""},
        // Only commas separate: a blank stays part of its item.
        {"Ah, Kh", 2, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Hand::groupSingleCards(c.list, c.n), c.out) << c.list << " / " << c.n;
}

TEST(RangePipeline, RangeTextToExplicitHands)
{
    // The equity calculator's way from typed text to hands.
    wxString error;
    // The suited step expands Kh9h+ and passes on QQ+, which unabbreviate then expands while the
    // concrete cards pass through. Grouping comes last because it accepts no blanks within items,
    // and by then the one before Ah is gone.
    const wxString expanded = Hand::unabbreviateSuited("Kh9h+, QQ+, Ah,Kd", error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(Hand::groupSingleCards(Hand::unabbreviate(expanded), 2), "Kh9h,KhTh,KhJh,KhQh,QQ,KK,AA,AhKd");
}
} // namespace
