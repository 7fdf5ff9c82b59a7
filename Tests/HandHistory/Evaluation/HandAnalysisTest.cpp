#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "Core/StringFunctions.h"
#include "HandHistory/Evaluation/Hand.h"
#include "HandHistory/Evaluation/HandEvaluatorBitMask.h"

namespace
{
const int kTen = 8, kJack = 9, kQueen = 10, kKing = 11, kAce = 12;

wxStringArray cards(const char* text)
{
    return wxTokenize(text, " ", false);
}

Hand::analysis holdem(const char* hole, const char* board, int streets = 3)
{
    Hand::analysis r;
    r.street_count = streets;
    Hand::analyzeHoldem(cards(hole), cards(board), r);
    return r;
}

// Field by field, so that padding plays no part.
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

// Every per-street field of street s keeps its constructor value.
void expectStreetBlank(const Hand::analysis& r, int s)
{
    SCOPED_TRACE(s);
    EXPECT_EQ(r.hand_type[s], -1);
    for (int code = 0; code < 9; ++code)
    {
        EXPECT_EQ(r.hand_class[code][s], 0);
        EXPECT_EQ(r.kicker_rank[code][s], 0);
        EXPECT_EQ(r.used_hole_cards[code][s], 0);
    }
    EXPECT_EQ(r.hand_value[s], 0u);
    EXPECT_EQ(r.straight_high[s], 0);
    EXPECT_FALSE(r.nut_flush_card[s]);
    EXPECT_FALSE(r.flush_draw[s]);
    if (s < 2)
    {
        EXPECT_EQ(r.gutshot[s], 0);
        EXPECT_FALSE(r.double_gutshot[s]);
        EXPECT_FALSE(r.open_ended[s]);
        EXPECT_EQ(r.flush_draw_rank[s], 0);
        EXPECT_EQ(r.straight_outs[s], 0u);
        for (int rank = 0; rank < 13; ++rank)
        {
            EXPECT_EQ(r.nut_outs[s][rank], 0);
            EXPECT_EQ(r.other_outs[s][rank], 0);
            EXPECT_EQ(r.nut_outs_high[s][rank], 0);
            EXPECT_EQ(r.other_outs_high[s][rank], 0);
        }
    }
}

TEST(HandAnalysisRecord, ConstructedRecordIsEmpty)
{
    const Hand::analysis r;
    EXPECT_EQ(r.street_count, -1);
    for (int s = 0; s < 3; ++s)
        expectStreetBlank(r, s);
    for (int s = 0; s < 3; ++s)
    {
        EXPECT_FALSE(r.low[s].made);
        EXPECT_EQ(r.low[s].nut_rank, 0);
        EXPECT_FALSE(r.low[s].draw);
    }
    for (bool flag : r.flags)
        EXPECT_FALSE(flag);
    EXPECT_FALSE(r.backdoor_flush_draw);
    EXPECT_FALSE(r.backdoor_straight_draw);
}

TEST(HandAnalysisHoldem, WrongCardCountsOrNoStreetsLeaveTheRecordAlone)
{
    const struct
    {
        const char* hole;
        const char* board;
        int streets;
    } cases[] = {
        {"As Ks", "Qs Jd 2s 3c 4c", 0},  // folded before the flop
        {"As Ks", "Qs Jd 2s 3c 4c", -2},
        {"As Ks", "Qs Jd", 3},           // no flop
        {"As Ks", "", 3},
        {"As", "Qs Jd 2s", 3},           // not two hole cards
        {"As Ks Kd", "Qs Jd 2s", 3},
    };
    for (const auto& c : cases)
    {
        Hand::analysis fresh;
        fresh.street_count = c.streets;
        const Hand::analysis r = holdem(c.hole, c.board, c.streets);
        EXPECT_TRUE(sameRecord(r, fresh)) << c.hole << " | " << c.board << " | " << c.streets;
    }
}

TEST(HandAnalysisHoldem, OnlyTheStreetsAskedForAndDealtAreWritten)
{
    // Three board cards with three streets asked for: only the flop column.
    Hand::analysis flopOnly = holdem("9h 8h", "Td 7c 6s", 3);
    EXPECT_EQ(flopOnly.hand_type[0], Hand::STRAIGHT);
    expectStreetBlank(flopOnly, 1);
    expectStreetBlank(flopOnly, 2);

    // Five board cards with two streets asked for: the river column stays empty.
    Hand::analysis twoStreets = holdem("9h 8h", "Td 7c 6s Js 2d", 2);
    EXPECT_EQ(twoStreets.hand_type[1], Hand::STRAIGHT);
    expectStreetBlank(twoStreets, 2);
}

TEST(HandAnalysisHoldem, OverCardsWithFlushDrawAndGutshot)
{
    // As Ks on Qs Jd 2s: two overcards, the nut flush draw, a gutshot to the ten.
    const Hand::analysis r = holdem("As Ks", "Qs Jd 2s");
    EXPECT_EQ(r.hand_type[0], Hand::HIGH_CARD);
    EXPECT_EQ(r.hand_class[Hand::HIGH_CARD][0], 2);
    EXPECT_TRUE(r.flush_draw[0]);
    EXPECT_EQ(r.flush_draw_rank[0], 20);
    EXPECT_FALSE(r.nut_flush_card[0]); // set by the scan, cleared by the nut draw
    EXPECT_EQ(r.gutshot[0], 1);        // "AKQJ"
    EXPECT_EQ(r.straight_outs[0], 1u << kTen);
    EXPECT_TRUE(r.backdoor_straight_draw);
    // All four tens give the ace-high straight.
    EXPECT_EQ(r.nut_outs[0][kTen], 4);
    EXPECT_EQ(r.nut_outs_high[0][kTen], kAce);
    EXPECT_EQ(r.other_outs[0][kTen], 0);
    EXPECT_FALSE(r.open_ended[0]);
    EXPECT_FALSE(r.double_gutshot[0]);
}

TEST(HandAnalysisHoldem, MadeHandClassesKickersAndHoleCards)
{
    const struct
    {
        const char* hole;
        const char* board;
        int street;
        int code;
        int handClass;
        int kicker;
        int used;
    } cases[] = {
        // High card: hole cards above the board.
        {"As Kd", "Qh 7c 2d", 0, 0, 2, 0, 2},
        {"As 5d", "Qh 7c 2d", 0, 0, 1, 0, 2},
        {"Js 5d", "Qh 7c 2d", 0, 0, 0, 0, 2},
        // One pair. A pocket pair by its place among the board ranks, kicker = 1 +
        // unseen ranks above the third board rank (77 on K92: above the deuce).
        {"7c 7d", "Kh 9s 2d", 0, 1, 4, 10, 2},
        {"Ac Ad", "Kh 9s 2d", 0, 1, 6, 10, 2},
        {"Tc Td", "Kh 9s 2d", 0, 1, 5, 10, 2},
        // One hole card paired: top, middle and bottom pair, the other hole card or the
        // board's last card as kicker.
        {"Ac 9d", "9h Ks 5d", 0, 1, 2, 1, 1},
        {"9c 3d", "9h Ks 5d", 0, 1, 2, 9, 1},
        {"9c 3d", "9h Ks 5d Qc Jd", 2, 1, 2, 2, 1},
        {"Kc 3d", "9h Ks 5d", 0, 1, 3, 9, 1},
        {"5c Ad", "9h Ks 5d", 0, 1, 1, 1, 1},
        // The pair on the board: the holding's place among unpaired holdings.
        {"Ad Qh", "Kc Kd 7h 5s 2c", 2, 1, 0, 1, 0},
        {"Ad Qh", "Kc Kd 7h", 0, 1, 0, 1, 0},
        // Two pair.
        {"Ac Kd", "Ah Ks 7d", 0, 2, 9, 6, 2},
        {"Ac 7d", "Ah Ks 7c", 0, 2, 8, 1, 2},
        {"Kc 7d", "Ah Ks 7c", 0, 2, 7, 1, 2},
        {"Qc Qd", "Jh Js 5c", 0, 2, 6, 8, 2},
        {"9c 9d", "Jh Js 5c", 0, 2, 5, 8, 2},
        {"4c 4d", "Jh Js 5c", 0, 2, 4, 9, 2},
        {"3c 3d", "Jh Js 5c 5d 8c", 2, 2, 0, 6, 0},
        {"Ac 2d", "Ah Js Jc", 0, 2, 3, 11, 1},
        {"Qc 4d", "Ah Js Jc Qd 2h", 2, 2, 2, 1, 1},
        {"4c 9d", "Kh Ks Qc Qd 4h", 2, 2, 0, 4, 0},
        {"Ac 3d", "Kh Ks Qc Qd 7h", 2, 2, 0, 1, 0},
        // Both hole cards pair single board cards beside a board pair: top two pair.
        {"Ac Kd", "Ah Ks 7c 7d 2h", 2, 2, 9, 6, 2},
        // Three of a kind: trips by the board pair's place, board trips, sets.
        {"Kc 8d", "Kh Ks 7c", 0, 3, 3, 6, 1},
        {"7h 8d", "Kh 7s 7c", 0, 3, 1, 6, 1},
        {"9h 8d", "Kh 9s 9c 5d", 1, 3, 2, 5, 1},
        {"Ah Qd", "7h 7s 7c", 0, 3, 0, 2, 0},
        {"Kh Kd", "Ks 9s 2c", 0, 3, 6, 0, 2},
        {"9h 9d", "Ks 9s 2c", 0, 3, 5, 0, 2},
        {"2h 2d", "Ks 9s 2c", 0, 3, 4, 0, 2},
        // Straight: one hole card at the top, the bottom, inside; two hole cards to the
        // best straight the board allows or to a lower one.
        {"8c 2d", "4h 5s 6c 7d Kc", 2, 4, 3, 0, 1},
        {"3c 2d", "4h 5s 6c 7d Kc", 2, 4, 1, 0, 1},
        {"Ac Jd", "2h 3s 4c 5d Kc", 2, 4, 1, 0, 1},
        {"6c Jd", "2h 3s 4c 5d Kc", 2, 4, 3, 0, 1},
        {"5c 2d", "4h 6s 7c 8d Kc", 2, 4, 2, 0, 1},
        {"9h 8h", "Td 7c 6s", 0, 4, 5, 0, 2},
        {"4h 3h", "5d 6c 7s", 0, 4, 4, 0, 2},
        // Flush: 11 minus the place of the best hole card among the missing cards of
        // the suit; 0 when the board's flush plays.
        {"Ah 2h", "Kh 9h 5h", 0, 5, 10, 0, 2},
        {"Qh 2h", "Kh 9h 5h", 0, 5, 9, 0, 2},
        {"Jh 2c", "Kh 9h 5h 3h", 1, 5, 8, 0, 1},
        {"2c 3c", "Kh 9h 5h 3h 7h", 2, 5, 0, 0, 0},
        // Full house.
        {"Ac Ad", "7h 7s 7c", 0, 6, 3, 0, 2},
        {"Qc Qd", "7h 7s 7c Kd", 1, 6, 2, 0, 2},
        {"5c 5d", "7h 7s 7c Kd", 1, 6, 1, 0, 2},
        {"Kc 2d", "7h 7s 7c Kd", 1, 6, 4, 0, 1},
        {"2c Jd", "7h 7s 7c Kd 2h", 2, 6, 5, 0, 1},
        {"9c 9d", "9h Ks Kc", 0, 6, 8, 0, 2},
        {"Kd Kh", "Ks 9c 9h", 0, 6, 9, 0, 2},
        {"Kd 9d", "Ks Kc 9h", 0, 6, 6, 0, 2},
        {"Kd 9d", "Ks 9c 9h", 0, 6, 7, 0, 2},
        {"Kd 2h", "7s 7c 7h Kc Ks", 2, 6, 6, 0, 1},
        // Four of a kind.
        {"8c 8d", "8h 8s Kc", 0, 7, 3, 0, 2},
        {"8c 2d", "8h 8s 8d", 0, 7, 2, 0, 1},
        {"Ac 2d", "8h 8s 8d 8c Kc", 2, 7, 1, 1, 0},
        {"Qc 2d", "8h 8s 8d 8c Kc", 2, 7, 0, 2, 0},
        // Straight flush, decided on the cards of the flush suit.
        {"9h 8h", "Th 7h 6h", 0, 8, 5, 0, 2},
        {"9h 2c", "Th 7h 6h 8h", 1, 8, 2, 0, 1},
        {"9h 2c", "8h 7h 6h 5h", 1, 8, 3, 0, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.hole) + " | " + c.board);
        const Hand::analysis r = holdem(c.hole, c.board);
        ASSERT_EQ(r.hand_type[c.street], c.code);
        EXPECT_EQ(r.hand_class[c.code][c.street], c.handClass);
        EXPECT_EQ(r.kicker_rank[c.code][c.street], c.kicker);
        EXPECT_EQ(r.used_hole_cards[c.code][c.street], c.used);
        // Only the row of the street's code is written.
        for (int code = 0; code < 9; ++code)
        {
            if (code != c.code)
            {
                EXPECT_EQ(r.hand_class[code][c.street] | r.kicker_rank[code][c.street] |
                              r.used_hole_cards[code][c.street],
                          0)
                    << code;
            }
        }
    }
}

TEST(HandAnalysisHoldem, StraightMadeWithBothHoleCardsAndItsOuts)
{
    // 9h 8h on Td 7c 6s, then Js: the ten-high straight on the flop, the jack-high on
    // the turn, both the best the board allows.
    const Hand::analysis r = holdem("9h 8h", "Td 7c 6s Js");
    EXPECT_EQ(r.hand_type[0], Hand::STRAIGHT);
    EXPECT_EQ(r.straight_high[0], kTen);
    EXPECT_EQ(r.hand_class[Hand::STRAIGHT][0], 5);
    EXPECT_EQ(r.hand_type[1], Hand::STRAIGHT);
    EXPECT_EQ(r.straight_high[1], kJack);
    EXPECT_EQ(r.hand_class[Hand::STRAIGHT][1], 5);
    // Four in a row, but no draw flag beside a made straight; the outs stay.
    EXPECT_FALSE(r.open_ended[0]);
    EXPECT_EQ(r.straight_outs[0], (1u << kJack) | (1u << 4));
    EXPECT_EQ(r.straight_outs[1], (1u << kQueen) | (1u << 5));
    // Flop: a jack makes the best straight; the six (not above the ten) is cleared.
    EXPECT_EQ(r.nut_outs[0][kJack], 4);
    EXPECT_EQ(r.nut_outs_high[0][kJack], kJack);
    EXPECT_EQ(r.other_outs[0][4], 0);
    // Turn: a queen allows ace-king the ace-high straight, so it is a lesser out; the
    // seven is below the jack and cleared.
    EXPECT_EQ(r.other_outs[1][kQueen], 4);
    EXPECT_EQ(r.other_outs_high[1][kQueen], kAce);
    EXPECT_EQ(r.nut_outs[1][kQueen], 0);
    for (int rank = 0; rank <= kJack; ++rank)
        EXPECT_EQ(r.nut_outs[1][rank] + r.other_outs[1][rank] + r.nut_outs_high[1][rank] +
                      r.other_outs_high[1][rank],
                  0)
            << rank;
}

TEST(HandAnalysisHoldem, StraightOutsNutAndOther)
{
    // 5 4 on 6 7 K: a trey makes the best straight, an eight one that ten-nine beats.
    const Hand::analysis r = holdem("5c 4d", "6h 7s Kd");
    EXPECT_TRUE(r.open_ended[0]);
    EXPECT_EQ(r.straight_outs[0], (1u << 6) | (1u << 1));
    EXPECT_EQ(r.nut_outs[0][1], 4);
    EXPECT_EQ(r.nut_outs_high[0][1], 5);
    EXPECT_EQ(r.other_outs[0][6], 4);
    EXPECT_EQ(r.other_outs_high[0][6], kTen);
    EXPECT_EQ(r.nut_outs[0][6], 0);

    // A pair on the board takes one card of the out's rank away; a rank the player holds
    // counts nothing.
    const Hand::analysis paired = holdem("Qc Jd", "Kh Ts Tc");
    EXPECT_EQ(paired.gutshot[0], 0);
    EXPECT_TRUE(paired.open_ended[0]); // KQJT
    EXPECT_EQ(paired.nut_outs[0][kAce], 4);
    EXPECT_EQ(paired.nut_outs_high[0][kAce], kAce);
    EXPECT_EQ(paired.nut_outs[0][7] + paired.other_outs[0][7], 4); // the nine
}

TEST(HandAnalysisHoldem, FlushDrawRanksAndNutFlushCard)
{
    const struct
    {
        const char* hole;
        const char* board;
        int flop;
        int turn;
        bool flopNutCard;
        bool turnDraw;
    } cases[] = {
        {"As Ks", "Qs Jd 2s", 20, 0, false, false},
        // The king is the best spade missing from the board: one suited hole card.
        {"Ks 7d", "As 9s 2s", 10, 0, false, false},
        {"Qs 7s", "As 9s 2d", 19, 0, false, false},
        // A draw on the flop that fills on the turn: both streets ranked.
        {"7s 2d", "As Ks 9s 3s", 6, 6, false, false},
        // Four spades on the turn board and no spade in the hole: a draw without rank.
        {"Ah Kd", "2s 5s 9s Js", 0, 0, false, true},
        // The player holds the top missing spade without a draw.
        {"Ks 7d", "As 9s 2h", 0, 0, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.hole) + " | " + c.board);
        const Hand::analysis r = holdem(c.hole, c.board);
        EXPECT_EQ(r.flush_draw_rank[0], c.flop);
        EXPECT_EQ(r.flush_draw_rank[1], c.turn);
        EXPECT_EQ(r.nut_flush_card[0], c.flopNutCard);
        EXPECT_EQ(r.flush_draw[1], c.turnDraw);
    }
}

TEST(HandAnalysisHoldem, DecisionStepWritesFlushDrawPositionsForThreeAndFourBoardCards)
{
    auto positions = [](const char* hole, const char* board) {
        const wxStringArray h = cards(hole);
        const wxStringArray b = cards(board);
        Hand::cardCounts counts;
        Hand::countCards(h, b, counts);
        int32_t result[2] = {-7, -7};
        Hand::decideHandType(h, b, counts, nullptr, nullptr, nullptr, result);
        return std::make_pair(result[0], result[1]);
    };
    EXPECT_EQ(positions("As Ks", "Qs Jd 2s"), std::make_pair(20, -7));
    EXPECT_EQ(positions("Ks 7d", "As 9s 2s 3c"), std::make_pair(-7, 10));
    // The five-card board, no flush draw, no hole card of the suit: nothing written.
    EXPECT_EQ(positions("Ks 7d", "As 9s 2s 3c 4d"), std::make_pair(-7, -7));
    EXPECT_EQ(positions("Ks 7d", "As 9h 2s"), std::make_pair(-7, -7));
    EXPECT_EQ(positions("Kd 7d", "As 9s 2s 3s"), std::make_pair(-7, -7));
}

TEST(HandAnalysisHoldem, BoardPairKickerPositions)
{
    auto counts = [](const char* board) {
        Hand::cardCounts c;
        Hand::countCards(wxStringArray(), cards(board), c);
        return c;
    };
    const struct
    {
        const char* board;
        int high;
        int low;
        int position;
    } cases[] = {
        // K K 7 5 2: the board keeps three cards, so a low card at or below the five
        // does not play; those holdings share one place.
        {"Kc Kd 7h 5s 2c", kAce, kQueen, 1},
        {"Kc Kd 7h 5s 2c", kAce, 4, 6},
        {"Kc Kd 7h 5s 2c", kAce, 2, 7},
        {"Kc Kd 7h 5s 2c", kAce, 1, 7},
        {"Kc Kd 7h 5s 2c", kQueen, kJack, 8},
        // A holding with a board rank never occurs.
        {"Kc Kd 7h 5s 2c", kAce, 5, 0},
        {"Kc Kd 7h 5s 2c", kKing, kQueen, 0},
        // Three of a kind on the board.
        {"Kc Kd Kh 7s 2c", kAce, kQueen, 1},
        {"Kc Kd Kh 7s 2c", kAce, 6, 5},
        {"Kc Kd Kh 7s 2c", kAce, 4, 6},
        {"Kc Kd Kh 7s 2c", kAce, 1, 6},
        // Four aces: only the first holding of each high card has a place.
        {"Ac Ad Ah As Kc", kQueen, kJack, 1},
        {"Ac Ad Ah As Kc", kQueen, 0, 1},
        {"Ac Ad Ah As Kc", kJack, kTen, 2},
        // One ace beside two pairs: the ace is the cut-off.
        {"Ac 7d 7h 5s 5c", kKing, kQueen, 1},
        {"Ac 7d 7h 5s 5c", kQueen, kJack, 2},
    };
    for (const auto& c : cases)
    {
        const Hand::cardCounts board = counts(c.board);
        EXPECT_EQ(Hand::boardPairKicker(c.high, c.low, board.ranks), c.position)
            << c.board << " " << c.high << " " << c.low;
        EXPECT_EQ(Hand::boardPairKicker(c.low, c.high, board.ranks), c.position) << "either order";
    }
}

// ---- Straight patterns against a plain text search ----------------------------------------

struct TextPattern
{
    const char* text;
    const char* outs;
};

const TextPattern kOneGap[32] = {
    {"AKQJ", "T"}, {"AQJT", "K"}, {"AKJT", "Q"}, {"AKQT", "J"}, {"KJT9", "Q"}, {"KQT9", "J"}, {"KQJ9", "T"},
    {"QT98", "J"}, {"QJ98", "T"}, {"QJT8", "9"}, {"J987", "T"}, {"JT87", "9"}, {"JT97", "8"}, {"T876", "9"},
    {"T976", "8"}, {"T986", "7"}, {"9765", "8"}, {"9865", "7"}, {"9875", "6"}, {"8654", "7"}, {"8754", "6"},
    {"8764", "5"}, {"7543", "6"}, {"7643", "5"}, {"7653", "4"}, {"6432", "5"}, {"6532", "4"}, {"6542", "3"},
    {"532A", "4"}, {"542A", "3"}, {"543A", "2"}, {"432A", "5"},
};
const TextPattern kTwoGap[8] = {{"AQJT8", "K9"}, {"KJT97", "Q8"}, {"QT986", "J7"}, {"J9875", "T6"},
                                {"T8764", "95"}, {"97653", "84"}, {"86542", "73"}, {"7543A", "62"}};
const TextPattern kFourInARow[9] = {{"KQJT", "A9"}, {"QJT9", "K8"}, {"JT98", "Q7"}, {"T987", "J6"}, {"9876", "T5"},
                                    {"8765", "94"}, {"7654", "83"}, {"6543", "72"}, {"5432", "6A"}};
const char* const kThreeRank[64] = {
    "AKQ", "AKJ", "AKT", "AQJ", "AQT", "AJT", "KQJ", "KQT", "KQ9", "KJT", "KJ9", "KT9", "QJT", "QJ9", "QJ8", "QT9",
    "QT8", "Q98", "JT9", "JT8", "JT7", "J98", "J97", "J87", "T98", "T97", "T96", "T87", "T86", "T76", "987", "986",
    "985", "976", "975", "965", "876", "875", "874", "865", "864", "854", "765", "764", "763", "754", "753", "743",
    "654", "653", "652", "643", "642", "632", "543", "542", "54A", "532", "53A", "52A", "432", "43A", "42A", "32A"};

uint32_t outsOf(const char* ranks)
{
    uint32_t mask = 0;
    for (const char* c = ranks; *c; ++c)
        mask |= 1u << Hand::getRank(wxString(*c));
    return mask;
}

TEST(HandAnalysisHoldem, StraightPatternsMatchTheRankTextSearch)
{
    const char* rankChars = "23456789TJQKA";
    const char* suitChars = "cdhs";
    std::mt19937 random(77);
    int deck[52];
    for (int i = 0; i < 52; ++i)
        deck[i] = i;
    int gutshotsSeen = 0;
    uint64_t patternsSeen = 0;
    for (int round = 0; round < 20000; ++round)
    {
        for (int i = 0; i < 6; ++i)
            std::swap(deck[i], deck[i + static_cast<int>(random() % static_cast<unsigned>(52 - i))]);
        wxStringArray hole;
        wxStringArray board;
        for (int i = 0; i < 6; ++i)
            (i < 2 ? hole : board).add(wxString(rankChars[deck[i] % 13]) + wxString(suitChars[deck[i] / 13]));
        Hand::analysis r;
        r.street_count = 2;
        Hand::analyzeHoldem(hole, board, r);
        for (int s = 0; s < 2; ++s)
        {
            bool present[13] = {};
            for (int i = 0; i < 2; ++i)
                present[Hand::getRank(hole[i])] = true;
            for (int i = 0; i < s + 3; ++i)
                present[Hand::getRank(board[i])] = true;
            wxString text;
            for (int rank = 12; rank >= 0; --rank)
                if (present[rank])
                    text << rankChars[rank];
            if (present[12])
                text << 'A';

            const bool drawing = r.hand_type[s] <= 3;
            uint32_t outs = 0;
            int gutshot = 0;
            for (int i = 0; i < 32 && !gutshot; ++i)
                if (text.Find(kOneGap[i].text) != wxNOT_FOUND)
                {
                    gutshot = i + 1;
                    outs |= outsOf(kOneGap[i].outs);
                    patternsSeen |= uint64_t{1} << i;
                }
            bool twoGap = false;
            for (int i = 0; i < 8 && !twoGap; ++i)
                if (text.Find(kTwoGap[i].text) != wxNOT_FOUND)
                {
                    twoGap = true;
                    outs |= outsOf(kTwoGap[i].outs);
                }
            bool fourInARow = false;
            for (int i = 0; i < 9 && !fourInARow; ++i)
                if (text.Find(kFourInARow[i].text) != wxNOT_FOUND)
                {
                    fourInARow = true;
                    outs |= outsOf(kFourInARow[i].outs);
                }
            ASSERT_EQ(r.gutshot[s], drawing ? gutshot : 0) << text;
            ASSERT_EQ(r.double_gutshot[s], drawing && twoGap) << text;
            ASSERT_EQ(r.open_ended[s], drawing && fourInARow) << text;
            ASSERT_EQ(r.straight_outs[s], outs) << text;
            if (s == 0)
            {
                bool threeRank = false;
                for (const char* pattern : kThreeRank)
                    threeRank = threeRank || text.Find(pattern) != wxNOT_FOUND;
                ASSERT_EQ(r.backdoor_straight_draw, threeRank) << text;
            }
            gutshotsSeen += gutshot > 0;
        }
    }
    EXPECT_GT(gutshotsSeen, 1000);
    EXPECT_EQ(patternsSeen, 0xFFFFFFFFull) << "every one-gap pattern turned up";
}

// ---- The made hand against the evaluator -------------------------------------------------

TEST(HandAnalysisHoldem, MadeHandAgreesWithTheEvaluatorOnRandomDeals)
{
    const HandEvaluatorBitMask evaluator(false);
    const char* rankChars = "23456789TJQKA";
    const char* suitChars = "cdhs";
    std::mt19937 random(4711);
    int deck[52];
    for (int i = 0; i < 52; ++i)
        deck[i] = i;
    int seen[9] = {};
    for (int round = 0; round < 100000; ++round)
    {
        for (int i = 0; i < 7; ++i)
            std::swap(deck[i], deck[i + static_cast<int>(random() % static_cast<unsigned>(52 - i))]);
        wxStringArray hole;
        wxStringArray board;
        int indexes[7];
        for (int i = 0; i < 7; ++i)
        {
            (i < 2 ? hole : board).add(wxString(rankChars[deck[i] % 13]) + wxString(suitChars[deck[i] / 13]));
            indexes[i] = deck[i] + 1;
        }
        Hand::analysis r;
        r.street_count = 3;
        Hand::analyzeHoldem(hole, board, r);
        for (int s = 0; s < 3; ++s)
        {
            const uint32_t value = evaluator.getHoldemHandValue(indexes, 5 + s);
            ASSERT_EQ(r.hand_value[s], value);
            ASSERT_EQ(r.hand_type[s], static_cast<int>(value >> 24) - 1)
                << hole[0] << hole[1] << " " << board[0] << board[1] << board[2] << board[3] << board[4];
            ++seen[r.hand_type[s]];
            // Hole cards used never exceed two, and the classes stay in their tables.
            ASSERT_LE(r.used_hole_cards[r.hand_type[s]][s], 2);
            ASSERT_LE(r.hand_class[r.hand_type[s]][s], 10);
        }
        // Nothing Omaha-only is written.
        ASSERT_FALSE(r.flush_draw[2] || r.wrap[0] || r.wrap[1] || r.wrap_outs[0] || r.wrap_outs[1]);
        ASSERT_FALSE(r.low[0].made || r.low[1].nut_rank || r.low[2].value || r.low[0].draw);
    }
    for (int code = 0; code < 9; ++code)
        EXPECT_GT(seen[code], 0) << code;
}
} // namespace
