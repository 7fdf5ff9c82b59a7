#include <algorithm>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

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
// "Ah Kd" -> {"Ah", "Kd"}; "" -> an array without storage.
wxStringArray cards(const char* text)
{
    return wxTokenize(text, " ", false);
}

wxString joined(const wxString* five)
{
    wxString text;
    for (int i = 0; i < 5; ++i)
        text << (i ? " " : "") << five[i];
    return text;
}

struct MadeHand
{
    const char* hole;
    const char* board;
    int code;
    int tie;
    const char* description;
    const char* bestFive;
};

// Count, then decide with every output requested; also checks that handTypeHoldem
// agrees with the two steps.
void expectMadeHand(const MadeHand& c)
{
    SCOPED_TRACE(wxString::Format("%s | %s", c.hole, c.board).ToStdString());
    const wxStringArray hole = cards(c.hole);
    const wxStringArray board = cards(c.board);
    Hand::cardCounts counts;
    Hand::countCards(hole, board, counts);
    wxString description;
    wxString five[5];
    int32_t tie = -99;
    EXPECT_EQ(Hand::decideHandType(hole, board, counts, &description, five, &tie), c.code);
    EXPECT_EQ(tie, c.tie);
    EXPECT_EQ(description, c.description);
    EXPECT_EQ(joined(five), c.bestFive);

    wxString holdem;
    EXPECT_EQ(Hand::handTypeHoldem(hole, board, &holdem), c.code);
    EXPECT_EQ(holdem, c.description);
}

TEST(HandCards, RankOfCardText)
{
    const struct
    {
        const char* card;
        int rank;
    } cases[] = {{"2c", 0}, {"5d", 3}, {"9h", 7}, {"Ts", 8}, {"Jc", 9}, {"Qd", 10}, {"Kh", 11},
                 {"As", 12}, {"A", 12}, {"", -1},  {"1c", -1}, {"10c", -1}, {"as", -1}, {"ts", -1}, {"Xs", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(Hand::getRank(c.card), c.rank) << c.card;
}

TEST(HandCards, TypeNamesInCodeOrder)
{
    const char* names[] = {"High Card", "One Pair",   "Two Pair",       "Three of a Kind", "Straight",
                           "Flush",     "Full House", "Four of a Kind", "Straight Flush"};
    for (int code = 0; code < 9; ++code)
        EXPECT_EQ(Hand::getHandTypeName(code), names[code]);
    EXPECT_EQ(Hand::getHandTypeName(-1), "");
    EXPECT_EQ(Hand::getHandTypeName(9), "");
}

TEST(HandCards, CountingStepGroupsFillFourCardsThenRanksFollow)
{
    {
        Hand::cardCounts counts;
        Hand::countCards(cards("Ah Ad"), cards("Kc Ks 5d 5h Qc"), counts);
        EXPECT_EQ(counts.distinct, 4);
        EXPECT_EQ(counts.descending[0], 12);
        EXPECT_EQ(counts.descending[1], 11);
        EXPECT_EQ(counts.descending[2], 10);
        EXPECT_EQ(counts.descending[3], 3);
        // A, K, then the queen ahead of the third pair.
        EXPECT_EQ(counts.order[0], 12);
        EXPECT_EQ(counts.order[1], 11);
        EXPECT_EQ(counts.order[2], 10);
        EXPECT_EQ(counts.order[3], 3);
        EXPECT_EQ(counts.ranks[12], 2);
        EXPECT_EQ(counts.ranks[3], 2);
        EXPECT_EQ(counts.suits[0], 2);
        EXPECT_EQ(counts.suits[1], 2);
        EXPECT_EQ(counts.suits[2], 2);
        EXPECT_EQ(counts.suits[3], 1);
    }
    {
        Hand::cardCounts counts;
        Hand::countCards(cards("As Ad"), cards("Ac Kh Kd Qs Qc"), counts);
        EXPECT_EQ(counts.distinct, 3);
        EXPECT_EQ(counts.order[0], 12);
        EXPECT_EQ(counts.order[1], 11);
        EXPECT_EQ(counts.order[2], 10);
    }
    {
        // A pair ahead of a higher single card, then singles by rank.
        Hand::cardCounts counts;
        Hand::countCards(cards("4c 4d"), cards("Ah 9s 2d"), counts);
        EXPECT_EQ(counts.order[0], 2);
        EXPECT_EQ(counts.order[1], 12);
        EXPECT_EQ(counts.order[2], 7);
        EXPECT_EQ(counts.order[3], 0);
    }
}

TEST(HandCards, CountingStepSkipsWhatItCannotRead)
{
    // An empty text is no card; a bad rank still counts its suit and a bad suit its rank.
    wxStringArray hole = cards("Ah");
    hole.add("");
    Hand::cardCounts counts;
    Hand::countCards(hole, cards("1c Kx"), counts);
    EXPECT_EQ(counts.distinct, 2);
    EXPECT_EQ(counts.ranks[12], 1);
    EXPECT_EQ(counts.ranks[11], 1);
    EXPECT_EQ(counts.suits[0], 1);
    EXPECT_EQ(counts.suits[2], 1);
    EXPECT_EQ(counts.suits[1] + counts.suits[3], 0);
}

TEST(HandMadeHands, CodesTiesDescriptionsAndBestFive)
{
    const MadeHand cases[] = {
        // Three pairs: the queen, not the fives, is the fifth card.
        {"Ah Ad", "Kc Ks 5d 5h Qc", 2, 1211, "Two Pair, Aces and Kings", "Ah Ad Kc Ks Qc"},
        // The wheel in mixed suits is a straight topped by the five.
        {"Ah 2d", "3c 4s 5h", 4, 3, "Straight, Five High", "5h 4s 3c 2d Ah"},
        {"Ah Kh", "Qh Jh Th 2c 3d", 8, 12, "Royal Flush", "Ah Kh Qh Jh Th"},
        {"5s 4s", "3s 2s As Kd Kc", 8, 3, "Straight Flush, Five High", "5s 4s 3s 2s As"},
        {"9s 8s", "7s 6s 5s 4s Kd", 8, 7, "Straight Flush, Nine High", "9s 8s 7s 6s 5s"},
        // A straight and a flush that make no straight flush.
        {"9h 8c", "7h 6h 5d 2h Kh", 5, 11, "Flush, King High", "Kh 9h 7h 6h 2h"},
        {"9h 8c", "Th Jd Qs 2c 3d", 4, 10, "Straight, Queen High", "Qs Jd Th 9h 8c"},
        // A set and two pairs: the higher pair fills the house.
        {"Qs Qd", "Qc 7h 7d 3s 3c", 6, 1005, "Full House, Queens full of Sevens", "Qc Qs Qd 7h 7d"},
        {"Ac Ad", "Ah Kc Kd Ks 2c", 6, 1211, "Full House, Aces full of Kings", "Ah Ac Ad Kc Kd"},
        {"8c 8d", "8h 8s Ac Kd Kc", 7, 6, "Four of a Kind, Eights", "8h 8s 8c 8d Ac"},
        {"7c Kd", "7h 7s 2c 9d", 3, 5, "Three of a Kind, Sevens", "7h 7s 7c Kd 9d"},
        {"Jc Js", "2d 5h 9c Ks 3d", 1, 9, "One Pair, Jacks", "Jc Js Ks 9c 5h"},
        // Four of one suit is no flush.
        {"Ah Kh", "2h 7h 9c", 0, 12, "High Card, Ace", "Ah Kh 9c 7h 2h"},
        // The board plays: no hole card among the best five.
        {"2c 3d", "Ts Jh Qd Kc As", 4, 12, "Straight, Ace High", "As Kc Qd Jh Ts"},
        {"Kh 4c", "Kd 9s 7c 3h 2d", 1, 11, "One Pair, Kings", "Kd Kh 9s 7c 4c"},
        // Hole cards alone and fewer than five cards.
        {"Qh Qc", "", 1, 10, "One Pair, Queens", "Qh Qc   "},
        {"7d 2c", "", 0, 5, "High Card, Seven", "7d 2c   "},
    };
    for (const MadeHand& c : cases)
        expectMadeHand(c);
}

TEST(HandMadeHands, MoreThanSevenCardsRankAsPoker)
{
    // Five diamonds beside four clubs: the clubs come first in suit order but only the
    // diamonds make a flush (ahead of the T-6 straight).
    expectMadeHand({"Ac Kc", "9c 7c 2d 4d 6d 8d Td", 5, 8, "Flush, Ten High", "Td 8d 6d 4d 2d"});
    // A full house beats the flush beside it.
    expectMadeHand({"Ah Ad", "As Kh Ks 2h 3h 4h", 6, 1211, "Full House, Aces full of Kings", "As Ah Ad Kh Ks"});
}

TEST(HandMadeHands, NoCardsIsNoResult)
{
    wxString description = "unchanged";
    EXPECT_EQ(Hand::handTypeHoldem(wxStringArray(), wxStringArray(), &description), -1);
    EXPECT_EQ(description, "unchanged");
    EXPECT_EQ(Hand::handTypeHoldem(cards(""), cards("1x"), nullptr), -1);
    // Without optional outputs the code alone comes back.
    EXPECT_EQ(Hand::handTypeHoldem(cards("Ah As"), cards("Ad Ac 2c"), nullptr), 7);
}

TEST(HandOmaha, ExactlyTwoHoleCardsAndThreeBoardCards)
{
    const struct
    {
        const char* hole;
        const char* board;
        int code;
        const char* description;
    } cases[] = {
        // Four hearts in the hole and one on the board make no flush.
        {"Ah Kh Qh Jh", "Th 2c 3d", 0, "High Card, Ace"},
        // Three aces in the hole: only two of them play.
        {"As Ad Ah 2c", "Ac Kd Kh 7s 2d", 6, "Full House, Aces full of Kings"},
        // Five hearts on the board and none in the hole.
        {"Ac Kd 7s 2d", "3h 5h 8h 9h Jh", 0, "High Card, Ace"},
        {"9c 8d 2s 2h", "Tc Jd Qh 3s 4c", 4, "Straight, Queen High"},
        // Equal codes: the larger tie value wins.
        {"5h 5s Kc Kd", "Ah 7c 2d", 1, "One Pair, Kings"},
        // The best triple is the last of the ten.
        {"Qs Js 2c 3d", "2h 3h Ks Ts As", 8, "Royal Flush"},
        {"Qs Js 2c 3d", "2h 3h Ks Ts", 2, "Two Pair, Threes and Twos"},
    };
    for (const auto& c : cases)
    {
        wxString description;
        EXPECT_EQ(Hand::handTypeOmaha(cards(c.hole), cards(c.board), &description), c.code) << c.hole << " | " << c.board;
        EXPECT_EQ(description, c.description) << c.hole << " | " << c.board;
        EXPECT_EQ(Hand::handTypeOmaha(cards(c.hole), cards(c.board), nullptr), c.code);
    }
}

TEST(HandOmaha, WrongCardCountsGiveNoResult)
{
    const struct
    {
        const char* hole;
        const char* board;
    } cases[] = {{"Ah Kh Qh", "Th Jh 2c"}, {"Ah Kh Qh Jh Th", "2c 3c 4c"}, {"Ah Kh Qh Jh", "Th 2c"}, {"Ah Kh Qh Jh", ""}};
    for (const auto& c : cases)
    {
        wxString description = "unchanged";
        EXPECT_EQ(Hand::handTypeOmaha(cards(c.hole), cards(c.board), &description), -1) << c.hole << " | " << c.board;
        EXPECT_EQ(description, "unchanged");
    }
}
} // namespace

namespace
{
// An independent classifier of exactly five cards (rank 0-12, suit 0-3): its code and a
// key that orders hands of any codes, plus the tie value the decision step gives.
struct FiveCardValue
{
    int code = -1;
    int tie = 0;
    std::vector<int> key;
};

FiveCardValue classifyFive(const int* ranks, const int* suits)
{
    int count[13] = {};
    bool flush = true;
    for (int i = 0; i < 5; ++i)
    {
        ++count[ranks[i]];
        flush = flush && suits[i] == suits[0];
    }
    // Ranks by (count, rank), largest first.
    std::vector<std::pair<int, int>> groups;
    for (int r = 12; r >= 0; --r)
        if (count[r])
            groups.push_back({count[r], r});
    std::stable_sort(groups.begin(), groups.end(), [](auto& a, auto& b) { return a.first > b.first; });
    int top = -1;
    if (groups.size() == 5)
    {
        if (groups[0].second - groups[4].second == 4)
            top = groups[0].second;
        else if (groups[0].second == 12 && groups[1].second == 3)
            top = 3;
    }
    FiveCardValue v;
    if (top >= 0 && flush)
        v.code = 8;
    else if (groups[0].first == 4)
        v.code = 7;
    else if (groups[0].first == 3 && groups[1].first == 2)
        v.code = 6;
    else if (flush)
        v.code = 5;
    else if (top >= 0)
        v.code = 4;
    else if (groups[0].first == 3)
        v.code = 3;
    else if (groups[0].first == 2 && groups[1].first == 2)
        v.code = 2;
    else if (groups[0].first == 2)
        v.code = 1;
    else
        v.code = 0;
    v.key.push_back(v.code);
    if (v.code == 8 || v.code == 4)
        v.key.push_back(top);
    else
        for (auto& g : groups)
            v.key.push_back(g.second);
    if (v.code == 8 || v.code == 4)
        v.tie = top;
    else if (v.code == 2 || v.code == 6)
        v.tie = 100 * groups[0].second + groups[1].second;
    else
        v.tie = groups[0].second;
    return v;
}

TEST(HandMadeHands, AgreesWithBestOfTwentyOneOnRandomSevenCardHands)
{
    const char* rankChars = "23456789TJQKA";
    const char* suitChars = "cdhs";
    std::mt19937 random(20240611);
    int deck[52];
    for (int i = 0; i < 52; ++i)
        deck[i] = i;
    int seen[9] = {};
    for (int round = 0; round < 12000; ++round)
    {
        for (int i = 0; i < 7; ++i)
            std::swap(deck[i], deck[i + static_cast<int>(random() % static_cast<unsigned>(52 - i))]);
        wxStringArray hole;
        wxStringArray board;
        int ranks[7];
        int suits[7];
        for (int i = 0; i < 7; ++i)
        {
            ranks[i] = deck[i] % 13;
            suits[i] = deck[i] / 13;
            (i < 2 ? hole : board).add(wxString(rankChars[ranks[i]]) + wxString(suitChars[suits[i]]));
        }
        FiveCardValue best;
        for (int a = 0; a < 7; ++a)
            for (int b = a + 1; b < 7; ++b)
            {
                int r[5];
                int s[5];
                int n = 0;
                for (int i = 0; i < 7; ++i)
                    if (i != a && i != b)
                    {
                        r[n] = ranks[i];
                        s[n++] = suits[i];
                    }
                FiveCardValue v = classifyFive(r, s);
                if (v.key > best.key)
                    best = v;
            }
        Hand::cardCounts counts;
        Hand::countCards(hole, board, counts);
        int32_t tie = -1;
        wxString five[5];
        const int code = Hand::decideHandType(hole, board, counts, nullptr, five, &tie);
        ASSERT_EQ(code, best.code) << hole[0] << hole[1] << " " << board[0] << board[1] << board[2] << board[3] << board[4];
        ASSERT_EQ(tie, best.tie) << hole[0] << hole[1] << " " << board[0] << board[1] << board[2] << board[3] << board[4];
        // The best five are five different cards of the seven that make the same hand.
        int r5[5];
        int s5[5];
        for (int i = 0; i < 5; ++i)
        {
            const bool inHole = std::find(hole.begin(), hole.end(), five[i]) != hole.end();
            const bool onBoard = std::find(board.begin(), board.end(), five[i]) != board.end();
            ASSERT_TRUE(inHole || onBoard) << five[i];
            for (int j = 0; j < i; ++j)
                ASSERT_NE(five[i], five[j]);
            r5[i] = Hand::getRank(five[i]);
            s5[i] = wxString(suitChars).Find(five[i][1]);
        }
        ASSERT_EQ(classifyFive(r5, s5).key, best.key);
        ++seen[code];
    }
    // Every code turned up, so every path was compared.
    for (int code = 0; code < 8; ++code)
        EXPECT_GT(seen[code], 0) << code;
}
} // namespace
