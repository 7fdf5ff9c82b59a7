/*
 * Works out what a four-card Omaha hand holds on each street by pairing the 6 two-card holdings
 * with the 1, 4 or 10 board triples, one working record per combination. analyzeOmaha fills these
 * records through analyzeStreets and omahaStraightOuts, then folds them into the caller's record:
 * hand types, outs tables, draws, the chosen hand and the low rankings. A last pass needs the
 * merged values: it adds wraps, drops outs that lead to no higher straight and adjusts the lows
 * through lowCounterfeit. Up to that pass kNoLow marks a missing low ranking, and after it 0 does.
 */
#include "HandHistory/Evaluation/Hand.h"

#include <algorithm>
#include <new>

#include "Core/Log.h"
#include "HandHistory/Evaluation/RankMask.h"

// Omaha street analysis: every hand of exactly two hole cards and three board cards is
// analysed by the core on its own record, and the records are merged street by street.

namespace
{
// Combinations are numbered 6 * triple + pair, so this order decides which hole cards a remainder
// modulo 6 stands for.
constexpr int kPairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};

// Board triples in combination order, with the street (1 flop, 2 turn, 3 river) whose
// new card each holds.
constexpr int kTriples[10][3] = {{0, 1, 2}, {1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {2, 3, 4},
                                 {0, 3, 4}, {1, 2, 4}, {1, 3, 4}, {0, 1, 4}, {0, 2, 4}};
// The streets must not decrease along this table: the first 1, 4 or 10 triples, hence the first 6,
// 24 or 60 combinations, are exactly those of a board of 3, 4 or 5 cards. The loops in
// analyzeOmaha that stop at 6 or 24 depend on it.
constexpr int kTripleStreet[10] = {1, 2, 2, 2, 3, 3, 3, 3, 3, 3};

// Larger than the highest possible low, 87654, so std::min and the "smaller than" tests treat a
// missing low as the worst one.
constexpr int32_t kNoLow = 99999;

inline uint32_t rankBit(int rank)
{
    // A negative rank gives an empty mask, which also keeps the shift defined.
    return rank >= 0 ? 1u << rank : 0u;
}

// Ranks of straight window j: 0 is A 2 3 4 5, j = 1 .. 9 the ranks j - 1 .. j + 3.
inline uint32_t straightWindow(int j)
{
    // 0x100F is bits 0 to 3 (deuce to five) plus bit 12, the ace. For j = 9 the five bits start at
    // 8, giving ten to ace. The top rank of window j is therefore j + 3 throughout, with the ace
    // low in window 0.
    return j == 0 ? 0x100Fu : 0x1Fu << (j - 1);
}

uint32_t boardRanksOf(const Hand::cardList& board, int count)
{
    // A rank that appears twice sets its bit once, so the result counts different ranks, not
    // cards.
    uint32_t mask = 0;
    for (int i = 0; i < count && i < board.count; ++i)
        mask |= rankBit(board[i].rank);
    return mask;
}

Hand::cardList prefixOf(const Hand::cardList& board, int count)
{
    // A board shorter than `count` is copied whole, so on a flop all three prefixes in
    // analyzeOmaha hold the same three cards.
    Hand::cardList prefix;
    for (int i = 0; i < count && i < board.count; ++i)
        prefix.add(board[i]);
    return prefix;
}

// What a combination keeps beside its working record for the low rankings.
struct ComboLow
{
    int32_t made = kNoLow;
    // Low ranks (ace 1) of the pair behind `made`, filled together with it.
    int32_t holeRanks[2] = {};
    int32_t draw = kNoLow;
};

// The low ranks of a low value as a set: digit l gives bit l - 1.
uint32_t lowSetOf(int32_t value)
{
    // 85431 gives bits 7, 4, 3, 2 and 0, or 0x9D. lowPositions numbers its arrays the same way, so
    // the result indexes them directly. A digit 0 would shift by -1 and must not occur in the
    // value.
    uint32_t set = 0;
    for (; value > 0; value /= 10)
        set |= 1u << (value % 10 - 1);
    return set & 0xFFu;
}

// The wrap test of one street: windows of five rank slots (slot 0 the ace played low,
// slot r + 1 rank r) above the made straight, where the hole cards bring at least two
// ranks the board lacks.
void wrapTest(const Hand::cardList& hole, const Hand::cardList& board, int street, int straightTop,
              Hand::analysis& r)
{
    // An ace-high straight (top rank 12) has no window above it, and a street the board has not
    // reached can have no wrap.
    if (board.count < street + 3 || straightTop > 11)
    {
        r.wrap[street] = false;
        return;
    }
    int holeCount[14] = {};
    int boardCount[14] = {};
    auto add = [](int* histogram, int rank) {
        if (rank < 0)
            return;
        // Ranks move up one slot to leave slot 0 free, because the ace counts at both ends, in
        // slots 0 and 13.
        ++histogram[rank + 1];
        if (rank == 12)
            ++histogram[0];
    };
    for (int i = 0; i < hole.count; ++i)
        add(holeCount, hole[i].rank);
    for (int i = 0; i < street + 3; ++i)
        add(boardCount, board[i].rank);

    bool wrap = false;
    uint32_t marked = 0;
    // Slots lowest + 1 to lowest + 5 are ranks lowest to lowest + 4. Without a straight (top 0)
    // the scan starts at -1, the slots of A 2 3 4 5. With a nine-high straight (top 7) it starts
    // at 4, ranks six to ten, one step above the made hand.
    for (int lowest = std::max(straightTop, 2) - 3; lowest <= 8; ++lowest)
    {
        int inAll = 0;
        int onBoard = 0;
        int fromHole = 0;
        for (int slot = lowest + 1; slot <= lowest + 5; ++slot)
        {
            const bool h = holeCount[slot] > 0;
            const bool b = boardCount[slot] > 0;
            inAll += h || b;
            onBoard += b;
            fromHole += h && !b;
        }
        if (inAll < 4 || onBoard < 2 || fromHole < 2)
            continue;
        // Three new ranks from the hand and two from the board fill the window, so a wrap needs at
        // least one complete window. Windows with four ranks only contribute outs.
        if (fromHole >= 3)
            wrap = true;
        // A complete window marks each rank the board lacks, a four-rank window just the missing
        // one. With Q 9 8 3 on J T 2, the window 8 to Q is complete and marks 8, 9 and Q, while 7
        // to J marks 7 and 9 to K marks K.
        for (int slot = lowest + 1; slot <= lowest + 5; ++slot)
            if (boardCount[slot] == 0 && (inAll == 5 || holeCount[slot] == 0))
                marked |= 1u << slot;
    }
    if (!wrap)
    {
        r.wrap[street] = false;
        return;
    }
    r.wrap[street] = true;
    // Marked ranks are not on the board, so the copies left are four less those in hand: Q 9 8 3
    // on J T 2 gives 3 + 3 + 3 + 4 + 4 = 17. The sum is added to the record, so wrap_outs has to
    // start at 0.
    for (int slot = 0; slot < 14; ++slot)
        if (marked & (1u << slot))
            r.wrap_outs[street] += 4 - holeCount[slot];
}

// Position of a kicker rank against the board: 1 + the ranks above it that are neither
// held nor on the board.
int kickerPosition(int kicker, int high, int low, const Hand::cardCounts& board)
{
    if (kicker == 12)
        return 1;
    // Position 1 is the best kicker still possible. A queen kicker with a king on the board and no
    // ace in sight is 2: the king is skipped and the ace counts.
    int position = 1;
    for (int rank = kicker + 1; rank <= 12; ++rank)
        if (rank != high && rank != low && board.ranks[rank] == 0)
            ++position;
    return position;
}

void logNoHand(const wxStringArray& hole, const wxStringArray& board)
{
    // Hole cards 0 to 3 and board cards 0 to 2 are read without a check; analyzeOmaha has already
    // returned for any other hole count or a shorter board.
    wxString text = "Omaha hand analysis resulted in no hand found: ";
    text << "Hole: [" << hole[0] << " " << hole[1] << " " << hole[2] << " " << hole[3] << "] Board: [" << board[0]
         << " " << board[1] << " " << board[2];
    if (board.getCount() > 3)
        text << " " << board[3];
    if (board.getCount() > 4)
        text << " " << board[4];
    text << "]";
    logMessage("Hand", text);
}
} // namespace

// For each rank the next card could have, the table gets the top rank of the highest window that
// would then hold three board ranks, which two hole cards could complete, or 0 if there is none.
// Window tops start at 3, so 0 is unambiguous. On 8 7 2 a ten gives 9, the jack: 7, 8 and ten lie
// in 7 to J, while 8 to Q holds only two of them.
void Hand::boardStraightTable(uint32_t boardRanks, int32_t* table)
{
    int onBoard[10];
    for (int j = 0; j < 10; ++j)
        onBoard[j] = RankMask::bitCount(boardRanks & straightWindow(j));
    for (int rank = 0; rank < 13; ++rank)
    {
        table[rank] = 0;
        // A rank already on the board adds nothing new to a window.
        const bool added = !(boardRanks & (1u << rank));
        for (int j = 9; j >= 0; --j)
            if (onBoard[j] + (added && (straightWindow(j) & (1u << rank))) >= 3)
            {
                table[rank] = j + 3;
                break;
            }
    }
}

// Builds both tables for a single call; analyzeOmaha builds them once and passes them to the other
// overload for all its combinations.
void Hand::omahaStraightOuts(const cardList& pair, const cardList& board, analysis& w, const cardList& hole,
                             int streetKind)
{
    int32_t flopTable[13];
    int32_t turnTable[13];
    boardStraightTable(boardRanksOf(board, 3), flopTable);
    boardStraightTable(boardRanksOf(board, 4), turnTable);
    omahaStraightOuts(pair, board, w, hole, streetKind, flopTable, turnTable);
}

// Narrows the straight outs of one combination to the two-hole-card rule and recounts them.
// streetKind 1 works on the flop and then, if there is a fourth board card, calls itself once with
// 2, which stores into the turn slot. Kind 3 has no card to come. It, a pocket pair or a short
// board leaves the record as it came.
void Hand::omahaStraightOuts(const cardList& pair, const cardList& board, analysis& w, const cardList& hole,
                             int streetKind, const int32_t* flopTable, const int32_t* turnTable)
{
    if (streetKind == 3 || pair.count < 2)
        return;
    const int boardCount = streetKind == 1 ? 3 : 4;
    if (board.count < boardCount)
        return;
    const uint32_t boardRanks = boardRanksOf(board, boardCount);
    const int a = pair[0].rank;
    const int b = pair[1].rank;
    if (a == b)
        return;
    const int32_t* table = streetKind == 1 ? flopTable : turnTable;

    // Outs with which both hole cards of the pair take part in the straight.
    const uint32_t pairRanks = rankBit(a) | rankBit(b);
    for (int rank = 0; rank < 13; ++rank)
    {
        if (!(w.straight_outs[0] & (1u << rank)))
            continue;
        // An out stays only if one window is filled by board, pair and out together and contains
        // the out and both hole ranks. On 9 8 7 with T 3, a jack fills 7 to J, but the three lies
        // outside, so the jack is dropped.
        const uint32_t need = pairRanks | (1u << rank);
        const uint32_t ranks = boardRanks | need;
        bool both = false;
        for (int j = 0; j < 10 && !both; ++j)
        {
            const uint32_t win = straightWindow(j);
            both = a >= 0 && b >= 0 && (ranks & win) == win && (need & win) == need;
        }
        if (!both)
            w.straight_outs[0] &= ~(1u << rank);
    }

    // The turn recount goes through slot 0, which may already hold this record's flop counts, so
    // those are set aside first.
    int32_t keptNut[13];
    int32_t keptOther[13];
    int32_t keptNutHigh[13];
    int32_t keptOtherHigh[13];
    if (streetKind == 2)
        for (int rank = 0; rank < 13; ++rank)
        {
            keptNut[rank] = w.nut_outs[0][rank];
            keptOther[rank] = w.other_outs[0][rank];
            keptNutHigh[rank] = w.nut_outs_high[0][rank];
            keptOtherHigh[rank] = w.other_outs_high[0][rank];
        }
    for (int rank = 0; rank < 13; ++rank)
        w.nut_outs[0][rank] = w.other_outs[0][rank] = w.nut_outs_high[0][rank] = w.other_outs_high[0][rank] = 0;
    countStraightOuts(pair, board, w, 1, &hole, streetKind, table);

    if (streetKind == 2)
    {
        // The turn's counts move to the turn slot; the flop slot gets its own back.
        w.straight_outs[1] = w.straight_outs[0];
        // The counts in the turn slot are replaced, while the high tables keep the larger of the
        // old and new entry.
        for (int rank = 0; rank < 13; ++rank)
        {
            w.nut_outs[1][rank] = w.nut_outs[0][rank];
            w.other_outs[1][rank] = w.other_outs[0][rank];
            w.nut_outs_high[1][rank] = std::max(w.nut_outs_high[1][rank], w.nut_outs_high[0][rank]);
            w.other_outs_high[1][rank] = std::max(w.other_outs_high[1][rank], w.other_outs_high[0][rank]);
            w.nut_outs[0][rank] = keptNut[rank];
            w.other_outs[0][rank] = keptOther[rank];
            w.nut_outs_high[0][rank] = keptNutHigh[rank];
            w.other_outs_high[0][rank] = keptOtherHigh[rank];
        }
        w.straight_outs[0] = 0;
    }
    else if (board.count >= 4)
        omahaStraightOuts(pair, board, w, hole, 2, flopTable, turnTable);
}

// Leaves `r` untouched unless there are exactly four hole cards and at least three board cards. A
// null lowNumber switches the low side off; otherwise it is written only when some combination
// made a low. The caller must set r.street_count beforehand, since it limits the streets analysed.
void Hand::analyzeOmaha(const wxStringArray& holeTexts, const wxStringArray& boardTexts, analysis& r,
                        int32_t* lowNumber, uint32_t flags)
{
    if (holeTexts.getCount() != 4 || boardTexts.getCount() < 3)
        return;
    const cardList hole(holeTexts);
    const cardList board(boardTexts);
    if (flags & 1u)
    {
        // A card text given twice: the hand is not analysed.
        const int total = 4 + boardTexts.getCount();
        // Hole cards count as 0 to 3 and the board from 4 on, so one double loop finds repeats
        // within each group and between them.
        auto textAt = [&](int i) -> const wxString& { return i < 4 ? holeTexts[i] : boardTexts[i - 4]; };
        for (int i = 0; i < total; ++i)
            for (int j = i + 1; j < total; ++j)
                if (textAt(i) == textAt(j))
                    return;
    }

    const int boardSize = std::min(board.count, 5);
    const int tripleCount = boardSize == 3 ? 1 : boardSize == 4 ? 4 : 10;
    const int comboCount = 6 * tripleCount;
    const int streets = std::min(r.street_count, 3);
    const bool withLow = lowNumber != nullptr;

    cardList pairs[6];
    for (int p = 0; p < 6; ++p)
    {
        pairs[p].add(hole[kPairs[p][0]]);
        pairs[p].add(hole[kPairs[p][1]]);
    }
    cardList prefixes[3] = {prefixOf(board, 3), prefixOf(board, 4), prefixOf(board, 5)};

    // Working records of the combinations (6 x triple + pair), on the stack; only those
    // of the triples the board has are set up.
    alignas(analysis) unsigned char storage[60 * sizeof(analysis)];
    // Entries from comboCount up stay unconstructed, so each loop over `work` must be capped at
    // comboCount. No destructor runs for the constructed ones, so analysis must not come to own
    // anything that needs releasing.
    analysis* work = std::launder(reinterpret_cast<analysis*>(storage));
    for (int i = 0; i < comboCount; ++i)
        new (&work[i]) analysis();
    ComboLow lows[60];
    int32_t bestLow = kNoLow;
    if (withLow)
        for (int s = 0; s < 3; ++s)
        {
            // Start values for the "position < rank" tests of the merge. lowCounterfeit compares
            // and restores them too, so they become 0 only in the final loop.
            r.low[s].nut_rank = kNoLow;
            r.low[s].draw_nut_rank = kNoLow;
        }
    int bestCode[3] = {-1, -1, -1};
    int straightTop[2] = {0, 0};
    int32_t flopTable[13];
    int32_t turnTable[13];
    boardStraightTable(boardRanksOf(board, 3), flopTable);
    boardStraightTable(boardRanksOf(board, 4), turnTable);

    for (int t = 0; t < tripleCount; ++t)
    {
        const int street = kTripleStreet[t];
        cardList triple;
        for (int i = 0; i < 3; ++i)
            triple.add(board[kTriples[t][i]]);
        const cardList& prefix = prefixes[street - 1];
        cardCounts tripleCounts;
        // The counts of the triple and of the board up to its street are the same for all six
        // pairs, so they are made once here.
        countCards(nullptr, 0, triple.cards, triple.count, tripleCounts);
        cardCounts prefixCounts;
        countCards(nullptr, 0, prefix.cards, prefix.count, prefixCounts);
        for (int p = 0; p < 6; ++p)
        {
            const int combo = 6 * t + p;
            analysis& w = work[combo];
            w.street_count = r.street_count;
            int32_t lowResult[2] = {kNoLow, kNoLow};
            // Only three board cards go in as the board, so a combination's own results are read
            // from slot 0 whatever its street. In lowResult, entry 0 is the made low and entry 1
            // the low draw.
            analyzeStreets(pairs[p], triple, prefix, w, street != 3, 1, withLow ? lowResult : nullptr,
                           &tripleCounts, &prefixCounts);
            omahaStraightOuts(pairs[p], board, w, hole, street, flopTable, turnTable);
            if (withLow)
            {
                ComboLow& low = lows[combo];
                if (lowResult[0] > 0 && lowResult[0] < low.made)
                {
                    low.made = lowResult[0];
                    // Ace 12 becomes 1, deuce 0 becomes 2 and eight 6 becomes 8, the numbering
                    // lowCounterfeit expects in used_hole_ranks.
                    low.holeRanks[0] = (pairs[p][0].rank + 1) % 13 + 1;
                    low.holeRanks[1] = (pairs[p][1].rank + 1) % 13 + 1;
                }
                if (lowResult[0] > 0)
                    bestLow = std::min(bestLow, lowResult[0]);
                if (lowResult[1] > 0 && lowResult[1] < low.draw)
                    low.draw = lowResult[1];
            }
            if (w.hand_type[0] == STRAIGHT && street <= 2)
                straightTop[street - 1] = std::max(straightTop[street - 1], w.straight_high[0]);
            if (r.street_count >= street)
                bestCode[street - 1] = std::max(bestCode[street - 1], w.hand_type[0]);
        }
    }

    // A hand made on one street is still held on the next, so the type code may not fall. A street
    // at -1 has no hand of its own and stays so. The turn comes first because the river reads its
    // result.
    if (bestCode[1] >= 0)
        bestCode[1] = std::max(bestCode[1], bestCode[0]);
    if (bestCode[2] >= 0)
        bestCode[2] = std::max(bestCode[2], bestCode[1]);
    for (int s = 0; s < 3; ++s)
        r.hand_type[s] = bestCode[s];

    // Straight-outs tables: the largest entry over the street's own combinations.
    for (int rank = 0; rank < 13; ++rank)
    {
        int32_t flop[4] = {};
        for (int i = 0; i < std::min(6, comboCount); ++i)
        {
            flop[0] = std::max(flop[0], work[i].nut_outs[0][rank]);
            flop[1] = std::max(flop[1], work[i].other_outs[0][rank]);
            flop[2] = std::max(flop[2], work[i].nut_outs_high[0][rank]);
            flop[3] = std::max(flop[3], work[i].other_outs_high[0][rank]);
        }
        int32_t turn[4] = {};
        // Turn combinations are 6 to 23. With three board cards the loop does not run and the turn
        // entries become 0.
        for (int i = 6; i < std::min(24, comboCount); ++i)
        {
            turn[0] = std::max(turn[0], work[i].nut_outs[1][rank]);
            turn[1] = std::max(turn[1], work[i].other_outs[1][rank]);
            turn[2] = std::max(turn[2], work[i].nut_outs_high[1][rank]);
            turn[3] = std::max(turn[3], work[i].other_outs_high[1][rank]);
        }
        r.nut_outs[0][rank] = flop[0];
        r.other_outs[0][rank] = flop[1];
        r.nut_outs_high[0][rank] = flop[2];
        r.other_outs_high[0][rank] = flop[3];
        r.nut_outs[1][rank] = turn[0];
        r.other_outs[1][rank] = turn[1];
        r.nut_outs_high[1][rank] = turn[2];
        r.other_outs_high[1][rank] = turn[3];
    }

    if (withLow && bestLow != kNoLow)
        *lowNumber = bestLow;

    // Per street: the winner, the merged draws and the low rankings.
    int memo[9][3];
    // Class of the leading hand by type and street; 9999 lets the first hand seen win a tie on
    // value.
    for (auto& row : memo)
        row[0] = row[1] = row[2] = 9999;
    uint32_t bestValue[3] = {};
    int winner[3] = {-1, -1, -1};
    for (int s = 0; s < streets; ++s)
    {
        // The ranges are cumulative: each street looks at its own combinations and the earlier
        // ones. comboCount caps them when more streets are asked for than the board has.
        const int n = std::min(s == 0 ? 6 : s == 1 ? 24 : 60, comboCount);
        int32_t boardLow[3] = {};
        int boardLowCount = 0;
        uint8_t drawPositions[256];
        uint8_t madePositions[256];
        if (withLow)
        {
            // The street is held to the cards that exist. At most the three lowest low ranks of
            // the board come back, and the positions are measured against these.
            boardLowCount = boardLowRanks(board, std::min(s, boardSize - 3), boardLow);
            lowPositions(boardLow, boardLowCount, drawPositions, madePositions);
        }

        for (int i = 0; i < n; ++i)
        {
            const int t = work[i].hand_type[0];
            if (t < 0 || t > 8)
                continue;
            const uint32_t v = work[i].hand_value[0];
            const int handClass = work[i].hand_class[t][0];
            // At equal value the smaller class leads, and at equal class the earlier combination
            // stays.
            if (v > bestValue[s] || (v == bestValue[s] && handClass < memo[t][s]))
            {
                winner[s] = i;
                memo[t][s] = handClass;
                bestValue[s] = v;
            }
        }

        for (int i = 0; i < n; ++i)
        {
            const analysis& w = work[i];
            if (w.nut_flush_card[0])
                r.nut_flush_card[s] = true;
            if (w.flush_draw[0])
                r.flush_draw[s] = true;
            if (s <= 1)
            {
                if (w.gutshot[0] > 0)
                {
                    // Two combinations with different gutshot values together make a double
                    // gutshot, even if neither has one alone.
                    if (r.gutshot[s] > 0 && r.gutshot[s] != w.gutshot[0])
                        r.double_gutshot[s] = true;
                    r.gutshot[s] = std::max(r.gutshot[s], w.gutshot[0]);
                }
                if (w.double_gutshot[0])
                    r.double_gutshot[s] = true;
                if (w.open_ended[0])
                    r.open_ended[s] = true;
                // Outs are merged only from a combination that shows a straight draw itself.
                if (w.open_ended[0] || w.double_gutshot[0] || w.gutshot[0] > 0)
                    r.straight_outs[s] |= w.straight_outs[s];
                if (w.flush_draw_rank[0] > 0 && w.flush_draw_rank[0] > r.flush_draw_rank[s])
                    r.flush_draw_rank[s] = w.flush_draw_rank[0];
                if (withLow && lows[i].draw != kNoLow && boardLowCount >= 2)
                {
                    const int position = drawPositions[lowSetOf(lows[i].draw)];
                    if (position > 0 && position < r.low[s].draw_nut_rank)
                    {
                        r.low[s].draw = true;
                        r.low[s].draw_nut_rank = position;
                        r.low[s].draw_value = lows[i].draw;
                    }
                }
            }
            if (s == 0)
            {
                if (w.backdoor_flush_draw)
                    r.backdoor_flush_draw = true;
                if (w.backdoor_straight_draw)
                    r.backdoor_straight_draw = true;
            }
            if (withLow && lows[i].made != kNoLow && boardLowCount == 3)
            {
                // Position 0 means the low does not hold all three of the board's lowest ranks, so
                // it is passed over. On 8 5 3, a hand with A 4 makes 85431, which is position 2
                // behind 85321. Equal positions keep the first combination's hole ranks.
                const int position = madePositions[lowSetOf(lows[i].made)];
                if (position > 0 && position < r.low[s].nut_rank)
                {
                    r.low[s].made = true;
                    r.low[s].nut_rank = position;
                    r.low[s].value = lows[i].made;
                    r.low[s].used_hole_ranks[0] = lows[i].holeRanks[0];
                    r.low[s].used_hole_ranks[1] = lows[i].holeRanks[1];
                }
            }
        }

        // Only the details of the chosen hand are skipped for this street; its type and merged
        // draws stay in place.
        if (winner[s] < 0)
        {
            logNoHand(holeTexts, boardTexts);
            continue;
        }

        // The chosen combination: the earliest street's winner unless a later street's
        // best hand is strictly better.
        int chosen = winner[0];
        // As the ranges are cumulative, equal best values mean the earlier hand still leads, and
        // it keeps its own combination. `slot` is the street the hand was taken from and so the
        // memo column to read.
        int slot = 0;
        uint32_t chosenValue = bestValue[0];
        if (s >= 1 && bestValue[1] > chosenValue)
        {
            chosen = winner[1];
            slot = 1;
            chosenValue = bestValue[1];
        }
        if (s == 2 && bestValue[2] > chosenValue)
        {
            chosen = winner[2];
            slot = 2;
        }
        if (chosen < 0)
        {
            chosen = winner[s];
            slot = s;
        }
        const analysis& c = work[chosen];
        const int t = c.hand_type[0];
        r.hand_class[t][s] = memo[t][slot];
        r.kicker_rank[t][s] = c.kicker_rank[t][slot];
        r.used_hole_cards[t][s] = c.used_hole_cards[t][slot];
        r.hand_value[s] = c.hand_value[slot];
        if (r.hand_type[s] == FLUSH && r.hand_class[t][s] == 10)
            r.nut_flush_card[s] = false;

        // The chosen hand against the later board.
        const int chosenTriple = chosen / 6;
        // Combination 27, for example, is triple 4 (board cards 2, 3 and 4, a river triple) with
        // pair 3 (hole cards 1 and 2).
        const int chosenStreet = kTripleStreet[chosenTriple];
        cardList triple;
        for (int i = 0; i < 3; ++i)
            triple.add(board[kTriples[chosenTriple][i]]);
        // Analyses the same pair and triple again with a longer board prefix. The stored class can
        // only go down for two pair, straight and full house and only up for the other types, so
        // repeated calls build on each other.
        auto reclassify = [&](int boardCards, int scratchStreets) {
            analysis scratch;
            scratch.street_count = scratchStreets;
            analyzeStreets(pairs[chosen % 6], triple, prefixes[boardCards - 3], scratch, false, 1, nullptr);
            const int t2 = scratch.hand_type[0];
            if (t2 < 0 || t2 > 8)
                return;
            const int v2 = scratch.hand_class[t2][0];
            const int c0 = r.hand_class[t][s];
            const bool smallerIsBetter = t2 == TWO_PAIR || t2 == STRAIGHT || t2 == FULL_HOUSE;
            if (smallerIsBetter ? v2 < c0 : v2 > c0)
                r.hand_class[t][s] = scratch.hand_class[t][0];
        };
        if (s == 1 && chosenStreet == 1 && boardSize >= 4)
            reclassify(4, 1);
        else if (s == 2)
        {
            // A flop hand is measured against the turn board and then the river board, a turn hand
            // against the river board alone. A river hand has already met the full board.
            if (chosenStreet == 1 && boardSize >= 4)
                reclassify(4, 1);
            if (chosenStreet <= 2 && boardSize == 5)
                reclassify(5, 2);
        }

        // One pair: class, kicker and hole cards against the whole board so far.
        if (r.hand_type[s] == ONE_PAIR)
        {
            const cardList& pair = pairs[chosen % 6];
            const cardList& prefix = prefixes[std::min(s, boardSize - 3)];
            const int high = std::max(pair[0].rank, pair[1].rank);
            const int low = std::min(pair[0].rank, pair[1].rank);
            cardCounts boardCounts;
            countCards(nullptr, 0, prefix.cards, prefix.count, boardCounts);
            cardCounts together;
            countCards(pair.cards, 2, prefix.cards, prefix.count, together);
            const int n = boardCounts.distinct;
            const int32_t* b = boardCounts.descending;
            if (n == 0)
                continue;
            // Pocket pair: 6 above the whole board, 5 above its second rank, 4 above its lowest;
            // below that the class stays. Tens on K 7 2 beat the seven but not the king, giving 5.
            if (high >= 0 && high == low)
            {
                if (high > b[0])
                    r.hand_class[ONE_PAIR][s] = 6;
                else if (n >= 2 && high > b[1])
                    r.hand_class[ONE_PAIR][s] = 5;
                else if (high > b[n - 1])
                    r.hand_class[ONE_PAIR][s] = 4;
                // All three kickers come from the board, so the third highest board rank is the
                // last of them.
                if (n >= 3)
                    r.kicker_rank[ONE_PAIR][s] = kickerPosition(b[2], high, low, boardCounts);
            }
            else if (boardCounts.ranks[boardCounts.order[0]] == 2)
                r.kicker_rank[ONE_PAIR][s] = boardPairKicker(high, low, boardCounts.ranks);
            else
            {
                const bool highPaired = high >= 0 && boardCounts.ranks[high] > 0;
                const int paired = highPaired ? high : low;
                // 3 pairs the highest board rank, 1 the lowest and 2 one between: on K 9 4 a nine
                // gives 2. If the higher hole card has no match on the board, the lower one is
                // taken as the paired card.
                r.hand_class[ONE_PAIR][s] = paired == b[0] ? 3 : paired > b[n - 1] ? 2 : 1;
                const int other = highPaired ? low : high;
                const int kicker = std::max(other, pairKicker(together.descending, together.distinct, high, low,
                                                              boardCounts.ranks, !highPaired));
                r.used_hole_cards[ONE_PAIR][s] = 1;
                if (kicker >= 0)
                    r.kicker_rank[ONE_PAIR][s] = kickerPosition(kicker, high, low, boardCounts);
            }
        }
    }

    // An out counted both ways stays where its straight is the higher one.
    const int overlapStreets = boardSize >= 4 ? 2 : 1;
    for (int s = 0; s < overlapStreets; ++s)
        for (int rank = 0; rank < 13; ++rank)
        {
            if (r.nut_outs[s][rank] == 0 || r.other_outs[s][rank] == 0)
                continue;
            const int nutHigh = r.nut_outs_high[s][rank];
            const int otherHigh = r.other_outs_high[s][rank];
            // If either straight reaches the ace (12), the nut entry stays. Otherwise a tie goes
            // to the other entry: highs 8 and 8 clear the nut out, 9 and 8 clear the other one.
            if (nutHigh != 12 && otherHigh != 12 && nutHigh <= otherHigh)
                r.nut_outs[s][rank] = 0;
            else
                r.other_outs[s][rank] = 0;
        }

    // A straight from the flop still plays on the turn, so the turn's top is at least the flop's.
    // This has to precede wrapTest and the outs filter, which both read it.
    straightTop[1] = std::max(straightTop[1], straightTop[0]);
    const uint32_t boardRanks = boardRanksOf(board, boardSize >= 4 ? 4 : 3);

    for (int s = 0; s < 3; ++s)
    {
        if (s <= 1)
        {
            const int type = r.hand_type[s];
            if (s < streets && type <= STRAIGHT)
            {
                wrapTest(hole, board, s, straightTop[s], r);
                if (type == STRAIGHT)
                    for (int rank = 0; rank < 13; ++rank)
                    {
                        // With a straight already made, an out counts only if it leads to a higher
                        // one; on the turn, ranks already on the board are dropped as well.
                        if (r.nut_outs_high[s][rank] <= straightTop[s] || (s == 1 && (boardRanks & (1u << rank))))
                            r.nut_outs[s][rank] = 0;
                        if (r.other_outs_high[s][rank] <= straightTop[s] || (s == 1 && (boardRanks & (1u << rank))))
                            r.other_outs[s][rank] = 0;
                    }
            }
            else if (type >= FLUSH)
                for (int rank = 0; rank < 13; ++rank)
                    r.nut_outs[s][rank] = r.other_outs[s][rank] = 0;
            // Must follow the merge, which supplies the made low and its hole ranks, and precede
            // the reset to 0 below, since it compares both rankings and writes kNoLow when the
            // draw falls away.
            if (s < streets && withLow)
                lowCounterfeit(hole, board, s, r.low[s]);
        }
        if (withLow)
        {
            if (r.low[s].nut_rank == kNoLow)
                r.low[s].nut_rank = 0;
            if (r.low[s].draw_nut_rank == kNoLow)
                r.low[s].draw_nut_rank = 0;
        }
    }
}
