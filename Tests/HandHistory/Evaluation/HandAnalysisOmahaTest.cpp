#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "HandHistory/Evaluation/Hand.h"
#include "HandHistory/Evaluation/HandEvaluatorBitMask.h"
#include "Support/TestSupport.h"

namespace
{
const int kTen = 8, kJack = 9, kQueen = 10, kKing = 11, kAce = 12;

wxStringArray cards(const char* text)
{
    return wxTokenize(text, " ", false);
}

Hand::analysis omaha(const char* hole, const char* board, int streets = 3, int32_t* low = nullptr,
                     uint32_t flags = 0)
{
    Hand::analysis r;
    r.street_count = streets;
    Hand::analyzeOmaha(cards(hole), cards(board), r, low, flags);
    return r;
}

bool sameRecord(const Hand::analysis& a, const Hand::analysis& b)
{
#define SAME(field) (std::memcmp(&a.field, &b.field, sizeof(a.field)) == 0)
    bool low = true;
    for (int s = 0; s < 3; ++s)
        low = low && a.low[s].made == b.low[s].made && a.low[s].nut_rank == b.low[s].nut_rank &&
              a.low[s].value == b.low[s].value && SAME(low[s].used_hole_ranks) && a.low[s].draw == b.low[s].draw &&
              a.low[s].draw_nut_rank == b.low[s].draw_nut_rank && a.low[s].draw_value == b.low[s].draw_value;
    return low && SAME(street_count) && SAME(hand_type) && SAME(hand_class) && SAME(kicker_rank) &&
           SAME(used_hole_cards) && SAME(flags) && SAME(gutshot) && SAME(double_gutshot) && SAME(open_ended) &&
           SAME(flush_draw) && SAME(wrap) && SAME(wrap_outs) && SAME(backdoor_flush_draw) &&
           SAME(backdoor_straight_draw) && SAME(hand_value) && SAME(flush_draw_rank) && SAME(straight_outs) &&
           SAME(nut_outs) && SAME(other_outs) && SAME(nut_outs_high) && SAME(other_outs_high) &&
           SAME(straight_high) && SAME(nut_flush_card);
#undef SAME
}

TEST(HandAnalysisOmaha, WrongCardCountsLeaveRecordAndLowUntouched)
{
    const struct
    {
        const char* hole;
        const char* board;
    } cases[] = {
        {"As Kd 7c", "2c 3d 4h 5s 6c"},
        {"As Kd 7c 7h 2d", "2c 3d 4h 5s 6c"},
        {"", "2c 3d 4h 5s 6c"},
        {"As Kd 7c 7h", "2c 3d"},
        {"As Kd 7c 7h", ""},
    };
    for (const auto& c : cases)
    {
        Hand::analysis fresh;
        fresh.street_count = 3;
        int32_t low = 12345;
        const Hand::analysis r = omaha(c.hole, c.board, 3, &low, 1);
        EXPECT_TRUE(sameRecord(r, fresh)) << c.hole << " | " << c.board;
        EXPECT_EQ(low, 12345);
    }
}

TEST(HandAnalysisOmaha, RepeatedCardIsRefusedOnlyWhenAsked)
{
    Hand::analysis fresh;
    fresh.street_count = 3;
    int32_t low = 0;
    const Hand::analysis refused = omaha("As Kd 7c 7h", "As 9d 2c", 3, &low, 1);
    EXPECT_TRUE(sameRecord(refused, fresh));
    EXPECT_EQ(low, 0);

    // Without the flag (other bits are ignored) the same cards are analysed: a pair of
    // sevens with an ace and a king is the best two-plus-three hand.
    const Hand::analysis analysed = omaha("As Kd 7c 7h", "As 9d 2c", 3, &low, 2);
    EXPECT_EQ(analysed.hand_type[0], Hand::ONE_PAIR);

    // Distinct cards pass the check.
    EXPECT_EQ(omaha("Ah Kd 7c 7h", "As 9d 2c", 3, nullptr, 1).hand_type[0], Hand::ONE_PAIR);
}

TEST(HandAnalysisOmaha, StreetWithoutAnyHandIsLogged)
{
    // Log into a temporary user folder for this test.
    TestSupport::TempDir dir;
    logShutdownForTests();
    Options::setUserDirectory(dir.path());
    logInit(true);

    // No card text can be read, so no combination makes a hand.
    const Hand::analysis r = omaha("1a 1b 1c 1d", "0a 0b 0c 0d", 2);
    const std::string log = TestSupport::readFile(Options::getLogDirectory() + "/Velvane4.log");

    logShutdownForTests();
    ApplicationOptions::setLoggingOverride(false);
    Options::setUserDirectory(wxString());

    EXPECT_EQ(r.hand_type[0], -1);
    EXPECT_EQ(r.hand_type[1], -1);
    const std::string line =
        "[Hand] Omaha hand analysis resulted in no hand found: Hole: [1a 1b 1c 1d] Board: [0a 0b 0c 0d]";
    size_t count = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
        ++count;
    EXPECT_EQ(count, 2u) << log; // once per street
}

TEST(HandAnalysisOmaha, ExactlyTwoHoleCardsMakeTheFlush)
{
    // Four hearts in the hole and one on the flop: no flush. The river's second and third
    // board hearts complete one with two hole hearts.
    const Hand::analysis r = omaha("Ah Kh Qh Jh", "Th 2c 3d 4h 5h");
    EXPECT_EQ(r.hand_type[0], Hand::HIGH_CARD);
    EXPECT_EQ(r.hand_type[1], Hand::HIGH_CARD);
    EXPECT_EQ(r.hand_type[2], Hand::FLUSH);
    // The ace and king of hearts: the nut flush.
    EXPECT_EQ(r.hand_class[Hand::FLUSH][2], 10);
    EXPECT_FALSE(r.nut_flush_card[2]);
    EXPECT_EQ(r.used_hole_cards[Hand::FLUSH][2], 2);
}

TEST(HandAnalysisOmaha, FlopOnlyBoardRepeatsTheFlopWinnerOnLaterStreets)
{
    const Hand::analysis r = omaha("Kh Kd 7c 2s", "Ks 9d 4c", 3);
    EXPECT_EQ(r.hand_type[0], Hand::THREE_OF_A_KIND);
    EXPECT_EQ(r.hand_type[1], -1);
    EXPECT_EQ(r.hand_type[2], -1);
    EXPECT_EQ(r.hand_class[Hand::THREE_OF_A_KIND][0], 6); // top set
    for (int s = 1; s < 3; ++s)
    {
        EXPECT_EQ(r.hand_value[s], r.hand_value[0]) << s;
        for (int code = 0; code < 9; ++code)
        {
            EXPECT_EQ(r.hand_class[code][s], r.hand_class[code][0]) << code;
            EXPECT_EQ(r.kicker_rank[code][s], r.kicker_rank[code][0]) << code;
            EXPECT_EQ(r.used_hole_cards[code][s], r.used_hole_cards[code][0]) << code;
        }
    }
}

TEST(HandAnalysisOmaha, ChosenHandIsReclassifiedAgainstTheLaterBoard)
{
    // Bottom set on the flop; the trey on the turn leaves the same hand best, but now the
    // set is a middle one.
    const Hand::analysis r = omaha("4h 4d Jc 2s", "Ks 9s 4c 3d", 2);
    EXPECT_EQ(r.hand_type[0], Hand::THREE_OF_A_KIND);
    EXPECT_EQ(r.hand_class[Hand::THREE_OF_A_KIND][0], 4);
    EXPECT_EQ(r.hand_type[1], Hand::THREE_OF_A_KIND);
    EXPECT_EQ(r.hand_value[1], r.hand_value[0]);
    EXPECT_EQ(r.hand_class[Hand::THREE_OF_A_KIND][1], 5);
}

TEST(HandAnalysisOmaha, OnePairIsRecomputedAgainstTheWholeBoard)
{
    // High card on the flop, a pair of queens from the river: class, kicker place and
    // hole cards against all five board cards.
    const Hand::analysis r = omaha("Jh Qc 8d 3s", "Kd 7s 2c 4h Qh");
    EXPECT_EQ(r.hand_type[0], Hand::HIGH_CARD);
    ASSERT_EQ(r.hand_type[2], Hand::ONE_PAIR);
    EXPECT_EQ(r.hand_class[Hand::ONE_PAIR][2], 2);  // below the king, above the deuce
    EXPECT_EQ(r.kicker_rank[Hand::ONE_PAIR][2], 2); // the jack: only the ace is above it unseen
    EXPECT_EQ(r.used_hole_cards[Hand::ONE_PAIR][2], 1);

    // A pocket pair against the board: tens over 8 6 3, then under the turn's king.
    const Hand::analysis pocket = omaha("Tc Td 4h 2s", "8d 6s 3c Kh");
    EXPECT_EQ(pocket.hand_class[Hand::ONE_PAIR][0], 6);
    EXPECT_EQ(pocket.hand_class[Hand::ONE_PAIR][1], 5);
    // Kicker: the board's third rank, the six; above it the 7 9 J Q A are unseen.
    EXPECT_EQ(pocket.kicker_rank[Hand::ONE_PAIR][1], 6);

    // A river that is not one pair gets no one-pair entries.
    const Hand::analysis twoPair = omaha("Jh Qc 8d 3s", "Kd 7s 2c Jd Qh");
    EXPECT_EQ(twoPair.hand_type[2], Hand::TWO_PAIR);
    EXPECT_EQ(twoPair.hand_class[Hand::ONE_PAIR][2] | twoPair.kicker_rank[Hand::ONE_PAIR][2] |
                  twoPair.used_hole_cards[Hand::ONE_PAIR][2],
              0);
}

TEST(HandAnalysisOmaha, WrapDrawsAndTheirOuts)
{
    // J T 8 7 around a nine and a six: the windows 6-T (three hole ranks) and 5-9 hold
    // the draw; the five, seven, eight and ten complete them.
    const Hand::analysis flop = omaha("Jc Td 8h 7s", "9c 6d 2h", 1);
    EXPECT_TRUE(flop.wrap[0]);
    EXPECT_EQ(flop.wrap_outs[0], 4 + 3 + 3 + 3);
    EXPECT_FALSE(flop.wrap[1]);

    const Hand::analysis turn = omaha("Jc Td 8h 7s", "9c 6d 2h 3s", 2);
    EXPECT_TRUE(turn.wrap[1]);
    EXPECT_EQ(turn.wrap_outs[1], 13);

    // Two hole ranks in the window are a draw but no wrap.
    const Hand::analysis noWrap = omaha("9h 8h 3c 3d", "7s 6c 2d", 1);
    EXPECT_FALSE(noWrap.wrap[0]);
    EXPECT_EQ(noWrap.wrap_outs[0], 0);
}

TEST(HandAnalysisOmaha, MadeAceHighStraightLooksForNoWrapAndClearsTheOuts)
{
    const Hand::analysis r = omaha("Ah Kd 3c 2s", "Qs Jh Tc", 1);
    EXPECT_EQ(r.hand_type[0], Hand::STRAIGHT);
    EXPECT_FALSE(r.wrap[0]);
    for (int rank = 0; rank < 13; ++rank)
        EXPECT_EQ(r.nut_outs[0][rank] + r.other_outs[0][rank], 0) << rank;
}

TEST(HandAnalysisOmaha, StraightOutsUseBothHoleCardsAndMoveToTheTurn)
{
    // 9 8 in the hole on 7 6 2: a five or a ten makes a straight with both hole cards,
    // the best one on either board.
    const Hand::analysis flop = omaha("9h 8h 3c 3d", "7s 6c 2d", 1);
    EXPECT_TRUE(flop.open_ended[0]);
    EXPECT_EQ(flop.straight_outs[0], (1u << 3) | (1u << kTen));
    EXPECT_EQ(flop.nut_outs[0][3], 4);
    EXPECT_EQ(flop.nut_outs_high[0][3], 7);
    EXPECT_EQ(flop.nut_outs[0][kTen], 4);
    EXPECT_EQ(flop.nut_outs_high[0][kTen], kTen);

    // With a turn card the flop combinations' masks go to the turn entry.
    const Hand::analysis turn = omaha("9h 8h 3c 3d", "7s 6c 2d Kh", 2);
    EXPECT_EQ(turn.straight_outs[0], 0u);
    EXPECT_EQ(turn.straight_outs[1], (1u << 3) | (1u << kTen));
    EXPECT_EQ(turn.nut_outs[0][kTen], 4);
    EXPECT_EQ(turn.nut_outs[1][kTen], 4);
}

TEST(HandAnalysisOmaha, BoardStraightTable)
{
    // Flop 4 9 K: a ten, jack or queen gives three ranks of nine-to-king; nothing else
    // gives three ranks of any window (the wheel window holds only the four and a deuce,
    // three or five).
    int32_t table[13];
    Hand::boardStraightTable((1u << 2) | (1u << 7) | (1u << kKing), table);
    for (int rank = 0; rank < 13; ++rank)
        EXPECT_EQ(table[rank], rank == kTen || rank == kJack || rank == kQueen ? kKing : 0) << rank;

    // An ace on a board with a deuce and a trey fills three of the wheel window.
    Hand::boardStraightTable((1u << 0) | (1u << 1) | (1u << kKing), table);
    EXPECT_EQ(table[kAce], 3);
    // A four: the wheel window and deuce-to-six both hold three; the higher one counts.
    EXPECT_EQ(table[2], 4);
}

TEST(HandAnalysisOmaha, OmahaStraightOutsLeavesPocketPairsAndTheRiverAlone)
{
    Hand::analysis w;
    w.street_count = 3;
    w.hand_type[0] = Hand::HIGH_CARD;
    w.open_ended[0] = true;
    w.straight_outs[0] = 0x108;
    w.nut_outs[0][3] = 4;
    w.other_outs_high[0][8] = 7;
    const Hand::analysis before = w;
    const Hand::cardList board(cards("7s 6c 2d Kh Qc"));
    const Hand::cardList hole(cards("9h 9d 8h 3c"));
    Hand::cardList pocket;
    pocket.add(hole[0]);
    pocket.add(hole[1]);
    Hand::omahaStraightOuts(pocket, board, w, hole, 1);
    EXPECT_TRUE(sameRecord(w, before));

    Hand::cardList pair;
    pair.add(hole[0]);
    pair.add(hole[2]);
    Hand::omahaStraightOuts(pair, board, w, hole, 3);
    EXPECT_TRUE(sameRecord(w, before));
}

// ---- The best of the 60 combinations against the evaluator ------------------------------------

TEST(HandAnalysisOmaha, MadeHandIsTheBestTwoPlusThreeOnRandomDeals)
{
    const HandEvaluatorBitMask evaluator(false);
    static const int kPairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    const char* rankChars = "23456789TJQKA";
    const char* suitChars = "cdhs";
    std::mt19937 random(1234);
    int deck[52];
    for (int i = 0; i < 52; ++i)
        deck[i] = i;
    int seen[9] = {};
    for (int round = 0; round < 4000; ++round)
    {
        for (int i = 0; i < 9; ++i)
            std::swap(deck[i], deck[i + static_cast<int>(random() % static_cast<unsigned>(52 - i))]);
        wxStringArray hole;
        wxStringArray board;
        for (int i = 0; i < 9; ++i)
            (i < 4 ? hole : board).add(wxString(rankChars[deck[i] % 13]) + wxString(suitChars[deck[i] / 13]));
        int32_t low = 0;
        Hand::analysis r;
        r.street_count = 3;
        Hand::analyzeOmaha(hole, board, r, &low, 1);

        uint32_t bestLow = 99999;
        for (int s = 0; s < 3; ++s)
        {
            uint32_t best = 0;
            const int boardCards = s + 3;
            for (const auto& p : kPairs)
                for (int a = 0; a < boardCards; ++a)
                    for (int b = a + 1; b < boardCards; ++b)
                        for (int c = b + 1; c < boardCards; ++c)
                        {
                            const int five[5] = {deck[p[0]] + 1, deck[p[1]] + 1, deck[4 + a] + 1, deck[4 + b] + 1,
                                                 deck[4 + c] + 1};
                            best = std::max(best, evaluator.getHoldemHandValue(five, 5));
                            if (s == 2)
                            {
                                uint32_t lows = 0;
                                for (int card : five)
                                {
                                    const int rank = (card - 1) % 13;
                                    const int lowRank = (rank + 1) % 13; // ace 0 .. eight 7
                                    if (lowRank <= 7)
                                        lows |= 1u << lowRank;
                                }
                                if (__builtin_popcount(lows) == 5)
                                {
                                    uint32_t value = 0;
                                    for (int l = 7; l >= 0; --l)
                                        if (lows & (1u << l))
                                            value = value * 10 + static_cast<uint32_t>(l + 1);
                                    bestLow = std::min(bestLow, value);
                                }
                            }
                        }
            ASSERT_EQ(r.hand_value[s], best) << s;
            ASSERT_EQ(r.hand_type[s], static_cast<int>(best >> 24) - 1) << s;
            ++seen[r.hand_type[s]];
        }
        // The low output is the best qualifying low of any two-plus-three hand.
        ASSERT_EQ(low, bestLow == 99999 ? 0 : static_cast<int32_t>(bestLow));
        if (bestLow != 99999)
        {
            ASSERT_TRUE(r.low[2].made);
            ASSERT_EQ(r.low[2].value, static_cast<int32_t>(bestLow));
        }
        // Positions of made lows count from the best the board allows.
        for (int s = 0; s < 3; ++s)
            ASSERT_EQ(r.low[s].made, r.low[s].nut_rank > 0);
    }
    for (int code = 0; code < 8; ++code)
        EXPECT_GT(seen[code], 0) << code;
}
} // namespace
