/*
 * Analyses two hole cards against a board, street by street, and writes what it finds into the
 * caller's record. For each street, evaluateStreet fills a streetPass with counts, the made-hand
 * decision, class, kicker and draws, and storeStreet copies that into the record's row for the
 * hand code found. Straight draws come from a lookup table over rank masks that is built once and
 * then shared. countStraightOuts reads the hand types, draw flags and out masks already stored, so
 * it has to run after analyzeStreets. analyzeHoldem chains both steps and then drops the outs that
 * cannot improve a made straight.
 */
#include "HandHistory/Evaluation/Hand.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "HandHistory/Evaluation/HandEvaluatorBitMask.h"
#include "HandHistory/Evaluation/RankMask.h"

// The street analysis of two hole cards against a board: made hand and its class,
// kicker, hole cards used, draws, straight outs. Everything works on rank values and
// rank masks (bit r for rank r); the card texts are read once by the callers.

namespace
{
constexpr uint32_t kAllRanks = 0x1FFFu;
constexpr uint32_t kWheel = 0x100Fu;             // A 2 3 4 5
constexpr uint32_t kBroadway = 0x1F00u;          // T J Q K A
constexpr int kNone = -1;

// A negative rank gives an empty mask, so a card whose text could not be read adds nothing to a
// rank set and never causes a negative shift.
inline uint32_t rankBit(int rank)
{
    return rank >= 0 ? 1u << rank : 0u;
}

using RankMask::bitCount;

// The ranks strictly above `rank` (all of them below the deuce).
inline uint32_t ranksAbove(int rank)
{
    // (2u << rank) - 1 covers the bits 0 to rank, so the ace (12) leaves an empty mask. A rank of
    // -1 is answered first because it must not reach the shift.
    return rank < 0 ? kAllRanks : kAllRanks & ~((2u << rank) - 1);
}

// Ranks of the straight window topped by `top` (4 six-high .. 12 ace-high).
inline uint32_t window(int top)
{
    // The top must be at least 4, or the shift count turns negative. The five-high straight is no
    // window of adjacent bits, so code that scans windows has to treat it apart.
    return 0x1Fu << (top - 4);
}

// 1 + the unseen ranks above `rank`: those neither held nor on the board.
inline int kickerPosition(int rank, uint32_t seen)
{
    // A king kicker with the ace on the board gives 1, and with the ace unseen gives 2. A rank of
    // -1 counts all unseen ranks and so lands behind every real kicker.
    return 1 + bitCount(ranksAbove(rank) & ~seen);
}

// Reads the descending list, so the counts must already have been through countCards; a fresh
// record gives an empty mask.
uint32_t rankMaskOf(const Hand::cardCounts& counts)
{
    uint32_t mask = 0;
    for (int d = 0; d < counts.distinct; ++d)
        mask |= 1u << counts.descending[d];
    return mask;
}

// ---- Straight patterns ------------------------------------------------------------------
// The patterns are rank texts as they appear in the descending rank text of the cards,
// which ends with a second "A" (the ace played low) when an ace is present. A pattern is
// found exactly when its ranks are present and no rank between them is, so each is kept
// as the bits it needs and the span they cover, on a 14-bit mask whose bit 0 is the ace
// played low and bit r + 1 rank r.

struct Pattern
{
    // The bits that must be set, on the 14-bit mask with the ace at both ends.
    uint16_t need = 0;
    // All bits from the lowest to the highest needed one, gaps included; the gaps are what must
    // stay empty.
    uint16_t span = 0;
    uint16_t outs = 0; // completing ranks, bit r for rank r
};

constexpr int rankOfPatternChar(char c)
{
    const char* ranks = "23456789TJQKA";
    for (int r = 0; r < 13; ++r)
        if (ranks[r] == c)
            return r;
    return -1;
}

// Builds a pattern at compile time. "532A" with out "4" needs the bits 4, 2, 1 and 0 (0x17) inside
// the span 0x1F, and its out is rank 2. An empty outs text leaves the out mask at zero.
constexpr Pattern makePattern(const char* text, const char* outs)
{
    Pattern p;
    int low = 14;
    int high = -1;
    for (int i = 0; text[i]; ++i)
    {
        const int rank = rankOfPatternChar(text[i]);
        // An ace in first place is the high one (bit 13); an ace anywhere later is the low one
        // (bit 0). The texts must therefore be written highest card first.
        const int bitIndex = (text[i] == 'A' && i > 0) ? 0 : rank + 1;
        p.need = static_cast<uint16_t>(p.need | (1u << bitIndex));
        low = bitIndex < low ? bitIndex : low;
        high = bitIndex > high ? bitIndex : high;
    }
    p.span = static_cast<uint16_t>(((2u << high) - 1) & ~((1u << low) - 1));
    // Outs use plain rank bits without the shift by one, so an "A" here is always rank 12, also
    // where it completes a five-high straight.
    for (int i = 0; outs[i]; ++i)
        p.outs = static_cast<uint16_t>(p.outs | (1u << rankOfPatternChar(outs[i])));
    return p;
}

inline bool found(const Pattern& p, uint32_t extended)
{
    // Equality rather than a subset test: a card in one of the gaps makes the pattern fail, while
    // cards outside the span make no difference.
    return (extended & p.span) == p.need;
}

// One-gap straight draws, in search order.
constexpr Pattern kGutshots[32] = {
    makePattern("AKQJ", "T"), makePattern("AQJT", "K"), makePattern("AKJT", "Q"), makePattern("AKQT", "J"),
    makePattern("KJT9", "Q"), makePattern("KQT9", "J"), makePattern("KQJ9", "T"), makePattern("QT98", "J"),
    makePattern("QJ98", "T"), makePattern("QJT8", "9"), makePattern("J987", "T"), makePattern("JT87", "9"),
    makePattern("JT97", "8"), makePattern("T876", "9"), makePattern("T976", "8"), makePattern("T986", "7"),
    makePattern("9765", "8"), makePattern("9865", "7"), makePattern("9875", "6"), makePattern("8654", "7"),
    makePattern("8754", "6"), makePattern("8764", "5"), makePattern("7543", "6"), makePattern("7643", "5"),
    makePattern("7653", "4"), makePattern("6432", "5"), makePattern("6532", "4"), makePattern("6542", "3"),
    makePattern("532A", "4"), makePattern("542A", "3"), makePattern("543A", "2"), makePattern("432A", "5"),
};

// Two gaps inside five ranks: either gap completes a straight.
constexpr Pattern kDoubleGutshots[8] = {
    makePattern("AQJT8", "K9"), makePattern("KJT97", "Q8"), makePattern("QT986", "J7"), makePattern("J9875", "T6"),
    makePattern("T8764", "95"), makePattern("97653", "84"), makePattern("86542", "73"), makePattern("7543A", "62"),
};

// Four in a row.
constexpr Pattern kOpenEnded[9] = {
    makePattern("KQJT", "A9"), makePattern("QJT9", "K8"), makePattern("JT98", "Q7"),
    makePattern("T987", "J6"), makePattern("9876", "T5"), makePattern("8765", "94"),
    makePattern("7654", "83"), makePattern("6543", "72"), makePattern("5432", "6A"),
};

// Three ranks inside one straight window.
constexpr Pattern kBackdoorStraights[64] = {
    makePattern("AKQ", ""), makePattern("AKJ", ""), makePattern("AKT", ""), makePattern("AQJ", ""),
    makePattern("AQT", ""), makePattern("AJT", ""), makePattern("KQJ", ""), makePattern("KQT", ""),
    makePattern("KQ9", ""), makePattern("KJT", ""), makePattern("KJ9", ""), makePattern("KT9", ""),
    makePattern("QJT", ""), makePattern("QJ9", ""), makePattern("QJ8", ""), makePattern("QT9", ""),
    makePattern("QT8", ""), makePattern("Q98", ""), makePattern("JT9", ""), makePattern("JT8", ""),
    makePattern("JT7", ""), makePattern("J98", ""), makePattern("J97", ""), makePattern("J87", ""),
    makePattern("T98", ""), makePattern("T97", ""), makePattern("T96", ""), makePattern("T87", ""),
    makePattern("T86", ""), makePattern("T76", ""), makePattern("987", ""), makePattern("986", ""),
    makePattern("985", ""), makePattern("976", ""), makePattern("975", ""), makePattern("965", ""),
    makePattern("876", ""), makePattern("875", ""), makePattern("874", ""), makePattern("865", ""),
    makePattern("864", ""), makePattern("854", ""), makePattern("765", ""), makePattern("764", ""),
    makePattern("763", ""), makePattern("754", ""), makePattern("753", ""), makePattern("743", ""),
    makePattern("654", ""), makePattern("653", ""), makePattern("652", ""), makePattern("643", ""),
    makePattern("642", ""), makePattern("632", ""), makePattern("543", ""), makePattern("542", ""),
    makePattern("54A", ""), makePattern("532", ""), makePattern("53A", ""), makePattern("52A", ""),
    makePattern("432", ""), makePattern("43A", ""), makePattern("42A", ""), makePattern("32A", ""),
};

// The first pattern of each table found in each extended rank mask: 1 + its index, 0
// for none (backdoor: found or not).
struct PatternHits
{
    // This value reaches the record as it is, so the order of kGutshots is part of the record's
    // meaning and must not be changed lightly.
    uint8_t gutshot = 0;
    uint8_t doubleGutshot = 0;
    uint8_t openEnded = 0;
    uint8_t backdoor = 0;
};

// Table order decides when several patterns fit one mask: only the first is reported, and only its
// outs are used later. The result is 1 + index, which must fit in eight bits.
template <size_t N>
uint8_t firstFound(const Pattern (&table)[N], uint32_t extended)
{
    for (size_t i = 0; i < N; ++i)
        if (found(table[i], extended))
            return static_cast<uint8_t>(i + 1);
    return 0;
}

const PatternHits& patternHits(uint32_t extended)
{
    // Filled on the first call for all 16384 masks, so that each street needs one lookup instead
    // of a scan of four tables. Initialisation of a function-local static is thread-safe in C++,
    // and the table is only read afterwards.
    static const std::vector<PatternHits> table = [] {
        std::vector<PatternHits> hits(1u << 14);
        for (uint32_t mask = 0; mask < hits.size(); ++mask)
        {
            // Only masks whose ace-low bit matches the ace occur.
            PatternHits& h = hits[mask];
            h.gutshot = firstFound(kGutshots, mask);
            h.doubleGutshot = firstFound(kDoubleGutshots, mask);
            h.openEnded = firstFound(kOpenEnded, mask);
            h.backdoor = firstFound(kBackdoorStraights, mask) ? 1 : 0;
        }
        return hits;
    }();
    // The mask keeps the index inside the 16384 entries.
    return table[extended & 0x3FFFu];
}

// The evaluator whose hand values the record carries. Its tables are shared and
// read-only once built, so one object serves every thread and no call builds one.
const HandEvaluatorBitMask& evaluator()
{
    static const HandEvaluatorBitMask instance(false);
    return instance;
}
} // namespace

// ---- One street ---------------------------------------------------------------------------

struct Hand::streetPass
{
    // Inputs.
    int mode = 0;   // 0 Hold'em, 1 Omaha
    int street = 0; // 0 flop, 1 turn, 2 river
    bool wantPositions = false;
    // Points at the two-card copy in analyzeStreets, as board and full point into its argument
    // lists; the pass owns none of them and must not outlive that call.
    const card* hole = nullptr; // two cards
    int high = kNone;           // hole ranks, higher first
    int low = kNone;
    // Set only for readable ranks, so two unreadable cards with rank -1 do not pass for a pair.
    bool pocket = false;
    uint32_t holeMask = 0;
    const card* board = nullptr; // the street board
    int boardCount = 0;
    // Used for comparing the hand with what the board offers, while the hand itself is decided on
    // the three cards in board.
    const card* full = nullptr; // Omaha: the board as far as the combination's street
    int fullCount = 0;
    int32_t* lowResult = nullptr;
    bool boardCounted = false; // the caller gave the counts of the board cards alone

    // Counts: the street board alone, all cards, and (Omaha) the full board alone.
    cardCounts boardCounts;
    cardCounts all;
    cardCounts fullCounts;
    uint32_t boardMask = 0;
    uint32_t allMask = 0;
    uint32_t fullMask = 0;

    // The decision.
    int code = -1;
    // Slots as decideHandType numbers them: board cards first, then the hole cards from boardCount
    // on, -1 for a missing card. keyAt turns a slot back into a card.
    int five[5] = {};
    int32_t positions[2] = {};
    int used = 0;        // hole cards among the best five
    int usedRank = kNone; // rank of the single used hole card
    // Suits with enough board cards to count, lowest suit index first. A Hold'em turn with two
    // cards in each of two suits yields two entries.
    int flushSuits[4] = {};
    int flushSuitCount = 0;

    // Results for the code's row (written only where `set`).
    bool classSet = false;
    // While one of these flags is false, storeStreet leaves the matching record field alone, so
    // the field keeps its former value, which is 0 in a fresh record.
    bool kickerSet = false;
    bool usedSet = false;
    bool highSet = false;
    int handClass = 0;
    int kicker = 0;
    // Replaces the plain count in used when a classifier decides that a hole card is only a
    // kicker, or counts by rank instead of by card.
    int usedFinal = 0;
    int straightHigh = 0;
    bool nutFlushCard = false;      // the scan found the player holding the top missing card
    bool clearNutFlushCard = false; // ... but the player holds the nut flush

    // Draws.
    int gutshot = 0;
    bool doubleGutshot = false;
    bool openEnded = false;
    uint32_t gutshotOuts = 0;
    uint32_t doubleOuts = 0;
    uint32_t openOuts = 0;
    bool backdoorStraight = false;
    bool flushDraw = false;
    bool backdoorFlush = false;

    uint32_t value = 0;

    int boardTop() const { return boardCounts.distinct > 0 ? boardCounts.descending[0] : kNone; }
    int boardBottom() const
    {
        return boardCounts.distinct > 0 ? boardCounts.descending[boardCounts.distinct - 1] : kNone;
    }
    // Size of the group that plays first on the street board: 1 without a pair, 2 for a pair, 3
    // for three of a kind, 4 for four.
    int boardFirstGroup() const
    {
        return boardCounts.distinct > 0 ? boardCounts.ranks[boardCounts.order[0]] : 0;
    }
    int holeOfRank(int rank) const { return (hole[0].rank == rank) + (hole[1].rank == rank); }
    bool bothOfSuit(int suit) const { return hole[0].suit == suit && hole[1].suit == suit; }
    // Cards are compared by text key rather than by slot, so a board card with the same text as a
    // hole card counts as that hole card.
    int32_t keyAt(int slot) const
    {
        if (slot < 0)
            return 0; // a missing card compares like the empty text
        return slot < boardCount ? board[slot].key : hole[slot - boardCount].key;
    }
    void setClass(int value)
    {
        handClass = value;
        classSet = true;
    }
    void setKicker(int value)
    {
        kicker = value;
        kickerSet = true;
    }
    void setUsed(int value)
    {
        usedFinal = value;
        usedSet = true;
    }
};

// Finds the two pairs and the kicker first, then grades the hand by where the player's pair stands
// against the board. Omaha takes the board as far as the combination's street for this, Hold'em
// the street board.
void Hand::classifyTwoPair(streetPass& p)
{
    const cardCounts& board = p.mode == 0 ? p.boardCounts : p.fullCounts;
    const cardCounts& all = p.all;
    int pairs[2] = {kNone, kNone};
    int pairCount = 0;
    int kicker = kNone;
    // Relies on the order of the calls: the first two pairs win, and the first later pair or
    // single card becomes the kicker. A A K K Q Q J gives aces and kings with a queen kicker.
    // Ranks with three or more cards are passed over.
    auto consider = [&](int rank, int cards) {
        if (cards == 2)
        {
            if (pairCount < 2)
                pairs[pairCount++] = rank;
            else if (kicker == kNone)
                kicker = rank; // a third pair ahead of any single card
        }
        else if (cards == 1 && kicker == kNone)
            kicker = rank;
    };

    if (p.mode == 0)
    {
        for (int d = 0; d < all.distinct; ++d)
            consider(all.descending[d], all.ranks[all.descending[d]]);
    }
    else
    {
        // The hole ranks first, then the full board's, each rank counting the pair's
        // cards and the full board's cards of it.
        uint32_t seen = 0;
        // The seen mask stops a rank that is both held and on the board from being considered
        // twice. With 9 8 on Q Q 9 4, the nine counts two cards and is the first pair, the eight
        // becomes the kicker and the queens are the second pair.
        auto walk = [&](int rank) {
            if (rank < 0 || (seen & rankBit(rank)))
                return;
            seen |= rankBit(rank);
            consider(rank, p.holeOfRank(rank) + board.ranks[rank]);
        };
        walk(p.high);
        walk(p.low);
        for (int d = 0; d < board.distinct; ++d)
            walk(board.descending[d]);
    }

    // A K on A K 7 has the seven as kicker: Q, J, T, 9 and 8 are unseen above it, so the position
    // is 6.
    p.setKicker(kickerPosition(kicker, p.holeMask | p.boardMask));
    // The test for rank >= 0 is needed because an unfilled pair slot holds -1, which an unreadable
    // hole card would otherwise match.
    const auto isPairRank = [&](int rank) { return rank >= 0 && (rank == pairs[0] || rank == pairs[1]); };
    const int used = isPairRank(p.hole[0].rank) + isPairRank(p.hole[1].rank);
    p.setUsed(used);

    int boardPairs = 0;
    int pairedHole = 0;
    for (int d = 0; d < board.distinct; ++d)
    {
        const int rank = board.descending[d];
        if (board.ranks[rank] == 2)
            ++boardPairs;
        else if (board.ranks[rank] == 1 && (rank == p.high || rank == p.low))
            ++pairedHole;
    }
    // Highest and lowest board ranks that are not one of the two pairs.
    int otherHigh = kNone;
    int otherLow = kNone;
    for (int d = 0; d < board.distinct; ++d)
        if (!isPairRank(board.descending[d]))
        {
            if (otherHigh == kNone)
                otherHigh = board.descending[d];
            otherLow = board.descending[d];
        }
    // The paired hole card: the higher one when its rank is on the board.
    const int paired = p.high >= 0 && board.ranks[p.high] > 0 ? p.high : p.low;
    // Highest rank on the comparison board; a pocket pair above it is an overpair.
    const int top = board.distinct > 0 ? board.descending[0] : kNone;

    if (p.mode == 1)
    {
        bool boardPair = false;
        for (int d = 0; d < board.distinct; ++d)
            boardPair = boardPair || board.ranks[board.descending[d]] >= 2;
        if (!boardPair)
            p.setClass(9);
        else if (p.pocket)
        {
            // A pocket pair beside a board pair gets 6 above the whole board, 5 above its second
            // rank and 4 otherwise. An unpaired holding is graded 3 to 1 by its paired card
            // against the board ranks outside the two pairs: 9 8 on K Q Q 9 4 gets 2, between king
            // and four.
            const int second = board.distinct > 1 ? board.descending[1] : kNone;
            p.setClass(p.high > top ? 6 : p.high > second ? 5 : 4);
        }
        else
            p.setClass(otherHigh == kNone || paired >= otherHigh ? 3 : paired > otherLow ? 2 : 1);
        return;
    }

    // Both hole cards pairing single board cards beside a board pair play as if the
    // board had none.
    const bool boardPair = boardPairs > 0 && !(used == 2 && pairedHole == 2);
    if (!boardPair)
    {
        const int first = all.distinct > 0 ? all.descending[0] : kNone;
        const int second = all.distinct > 1 ? all.descending[1] : kNone;
        // On A K 7, A K makes the two highest ranks and gets 9, A 7 holds only the highest and
        // gets 8, and K 7 gets 7.
        p.setClass(first == p.high && second == p.low ? 9 : first == p.high ? 8 : 7);
    }
    else if (p.pocket)
        p.setClass(p.high > top ? 6 : p.high > p.boardBottom() ? 5 : isPairRank(p.high) ? 4 : 0);
    else if (!(boardPairs >= 2 && boardPairs + pairedHole != 3))
    {
        // A board with two pairs gets here only if exactly one hole rank matches its single card;
        // otherwise no class is set. A matched card below both playing pairs, such as the deuce of
        // A 2 on K K 7 7 2, does not take part and gets 0.
        if (paired < pairs[0] && paired < pairs[1])
            p.setClass(0);
        else
            p.setClass(otherHigh == kNone || paired >= otherHigh ? 3 : paired > otherLow ? 2 : 1);
    }
}

// Splits by the largest group on the board: a pair there means one hole card joined it, three of a
// kind belongs to the board itself, and single cards only mean a set made with a pocket pair.
void Hand::classifyTrips(streetPass& p)
{
    // Omaha compares with the full board.
    const cardCounts& board = p.mode == 0 ? p.boardCounts : p.fullCounts;
    const uint32_t boardMask = p.mode == 0 ? p.boardMask : p.fullMask;
    const int firstGroup = board.distinct > 0 ? board.ranks[board.order[0]] : 0;
    if (firstGroup == 2)
    {
        // One hole card joins a board pair.
        const int pairRank = board.order[0];
        int otherHigh = kNone;
        int otherLow = kNone;
        for (int d = 0; d < board.distinct; ++d)
            if (board.descending[d] != pairRank)
            {
                if (otherHigh == kNone)
                    otherHigh = board.descending[d];
                otherLow = board.descending[d];
            }
        // Class 3 when the pair's rank is above the other board cards, 1 when it is below them, 2
        // in between: nines on K 9 9 4 get 2.
        p.setClass(otherHigh == kNone || pairRank > otherHigh ? 3 : pairRank < otherLow ? 1 : 2);
        p.setUsed(1);
        const int trips = p.all.order[0];
        // Starts with the three matching cards and adds the other ranks from the top; the rank
        // that brings the total past four holds the fifth card. Q 9 on K 9 9 4 counts the king as
        // fourth and the queen as fifth, and with only the ace unseen above it the position is 2.
        int total = 3;
        int kicker = kNone;
        for (int d = 0; d < p.all.distinct; ++d)
        {
            const int rank = p.all.descending[d];
            if (rank == trips)
                continue;
            total += p.all.ranks[rank];
            if (total > 4)
            {
                kicker = rank;
                break;
            }
        }
        p.setKicker(kickerPosition(kicker, p.holeMask | boardMask));
    }
    else if (firstGroup == 3)
    {
        p.setClass(0);
        p.setUsed(0);
        // Both hole cards are mere kickers here, so the position ranks the holding as a whole
        // instead of a single card.
        p.setKicker(boardPairKicker(p.high, p.low, board.ranks));
    }
    else
    {
        // A set: the pocket pair matches one board card.
        const int set = p.all.order[0];
        const int top = board.distinct > 0 ? board.descending[0] : kNone;
        const int bottom = board.distinct > 0 ? board.descending[board.distinct - 1] : kNone;
        // Top and bottom sets store their own use count and a zero kicker. A middle set stores
        // only its class and keeps the count of hole cards taken from the best five.
        if (set == top || set == bottom)
        {
            p.setClass(set == top ? 6 : 4);
            p.setUsed(2);
            p.setKicker(0);
        }
        else if (board.distinct >= 3)
            p.setClass(5);
    }
}

// Finds the top of the straight and grades the hole cards' part in it. In flush mode only ranks of
// the first offered suit count, so a higher straight in mixed suits cannot hide the straight
// flush. With no hole card used, no class is set.
void Hand::classifyStraight(streetPass& p, bool flushMode)
{
    uint32_t boardRanks = p.mode == 0 ? p.boardMask : p.fullMask;
    uint32_t playerRanks = p.holeMask;
    if (flushMode)
    {
        if (p.flushSuitCount == 0)
            return;
        const int suit = p.flushSuits[0];
        boardRanks = 0;
        playerRanks = 0;
        for (int i = 0; i < p.boardCount; ++i)
            if (p.board[i].suit == suit)
                boardRanks |= rankBit(p.board[i].rank);
        for (int i = 0; i < 2; ++i)
            if (p.hole[i].suit == suit)
                playerRanks |= rankBit(p.hole[i].rank);
    }
    const uint32_t present = boardRanks | playerRanks;
    // The hand is already known to be a straight, so when no window is complete it must be
    // five-high; 3 is the rank of the five.
    int top = 3;
    for (int t = 12; t >= 4; --t)
        if ((present & window(t)) == window(t))
        {
            top = t;
            break;
        }
    if (!flushMode)
    {
        p.straightHigh = top;
        p.highSet = true;
    }
    if (p.used == 1)
    {
        // The low end of a five-high straight is the ace. A lone nine under T J Q K is the bottom
        // card and gets 1; as the top card it would get 3, and anywhere between 2.
        const int bottom = top == 3 ? 12 : top - 4;
        p.setClass(p.usedRank == top ? 3 : p.usedRank == bottom ? 1 : 2);
    }
    else if (p.used == 2)
    {
        // Looks for the highest window in which the board already has three ranks, which is the
        // best straight two hole cards can make. On 7 8 9 that is jack-high: J T completes it and
        // gets 5, while 6 5 gets 4. With no such window only the five-high straight is left, which
        // also gets 5.
        int best = kNone;
        for (int t = 12; t >= 4 && best == kNone; --t)
            if (bitCount(boardRanks & window(t)) >= 3)
                best = t;
        p.setClass(best == kNone || (present & window(best)) == window(best) ? 5 : 4);
    }
}

// Does all the work for one street without touching the record. The counts and masks come first
// because the decision, the classifiers and the draws all read them; the classifiers also need the
// decision's best five cards.
void Hand::evaluateStreet(streetPass& p)
{
    if (!p.boardCounted)
    {
        // countCards adds to what is there, so each count needs a fresh record; the cards of the
        // previous street would otherwise be counted again.
        p.boardCounts = cardCounts();
        countCards(nullptr, 0, p.board, p.boardCount, p.boardCounts);
        if (p.mode == 1)
        {
            p.fullCounts = cardCounts();
            countCards(nullptr, 0, p.full, p.fullCount, p.fullCounts);
        }
    }
    p.all = cardCounts();
    countCards(p.hole, 2, p.board, p.boardCount, p.all);
    p.boardMask = rankMaskOf(p.boardCounts);
    p.allMask = rankMaskOf(p.all);
    if (p.mode == 1)
        p.fullMask = rankMaskOf(p.fullCounts);

    // Omaha high-low: the low of the five cards, or the low draw of four of them.
    if (p.lowResult && p.mode == 1)
    {
        // Moves the ace to the bottom: rank 12 gives 1, the deuce 2, the eight 8 and the king 13.
        auto lowRank = [](int rank) { return (rank + 1) % 13 + 1; };
        const int lowA = lowRank(p.hole[0].rank);
        const int lowB = lowRank(p.hole[1].rank);
        // An Omaha low must use both hole cards, so both have to be low and different. Fewer than
        // four distinct ranks cannot even give a low draw.
        if (lowA <= 8 && lowB <= 8 && lowA != lowB && p.all.distinct > 3)
        {
            uint32_t lows = 0; // bit l for low rank l
            for (int i = 0; i < 2; ++i)
                lows |= 1u << lowRank(p.hole[i].rank);
            for (int i = 0; i < p.boardCount; ++i)
                if (p.board[i].rank >= 0 && lowRank(p.board[i].rank) <= 8)
                    lows |= 1u << lowRank(p.board[i].rank);
            // Writes the ranks as digits, highest first, so the smaller number is the better low.
            // Four low ranks give at least 4321 and three at most 876, which is why the comparison
            // with 4321 below recognises a draw.
            auto number = [](uint32_t set) {
                int value = 0;
                for (int l = 8; l >= 1; --l)
                    if (set & (1u << l))
                        value = value * 10 + l;
                return value;
            };
            if (bitCount(lows) == 5)
            {
                p.lowResult[0] = number(lows);
                // The draw keeps the hole ranks and drops the highest board rank.
                uint32_t draw = lows;
                // Both hole ranks must stay in the draw, so a board rank goes. A 3 with 2 7 8
                // makes 87321, and dropping the eight leaves the draw 7321.
                for (int l = 8; l >= 1; --l)
                    if ((draw & (1u << l)) && l != lowA && l != lowB)
                    {
                        draw &= ~(1u << l);
                        break;
                    }
                p.lowResult[1] = number(draw);
            }
            else if (number(lows) >= 4321)
                p.lowResult[1] = number(lows);
        }
    }

    // decideHandType writes only the entry for a three- or four-card board, so without this reset
    // an earlier street's position would be stored again.
    p.positions[0] = 0;
    p.positions[1] = 0;
    p.code = decideHandType(p.hole, 2, p.board, p.boardCount, p.all, p.five, nullptr,
                            p.wantPositions ? p.positions : nullptr);
    // An Omaha flush takes two hole cards of its suit, so an offsuit pair has no flush position.
    if (p.mode == 1 && p.hole[0].suit != p.hole[1].suit)
        p.positions[0] = 0;

    // Suits the board offers for a flush, and whether the player holds the highest
    // card of such a suit that is not on the board.
    const int threshold = p.mode == 0 && p.street < 2 ? 2 : 3;
    p.flushSuitCount = 0;
    p.nutFlushCard = false;
    for (int suit = 0; suit < 4; ++suit)
    {
        // Two board cards of a suit are enough on the Hold'em flop and turn, where a draw is still
        // open. The river and an Omaha triple need three, since no further card can help.
        if (p.boardCounts.suits[suit] < threshold)
            continue;
        p.flushSuits[p.flushSuitCount++] = suit;
        uint32_t onBoard = 0;
        for (int i = 0; i < p.boardCount; ++i)
            if (p.board[i].suit == suit)
                onBoard |= rankBit(p.board[i].rank);
        const uint32_t missing = kAllRanks & ~onBoard;
        if (missing)
        {
            // Index of the highest set bit, thus the best card of the suit that the board lacks:
            // with A 7 of hearts on the board it is the king. The builtin is undefined for zero,
            // hence the test above.
            const int nut = 31 - __builtin_clz(missing);
            for (int i = 0; i < 2; ++i)
                if (p.hole[i].rank == nut && p.hole[i].suit == suit)
                    p.nutFlushCard = true;
        }
    }

    // Hold'em uses the same pass for all streets, so flags left over from the flop would otherwise
    // store flop results in the turn's row.
    p.classSet = p.kickerSet = p.usedSet = p.highSet = false;
    p.clearNutFlushCard = false;
    p.used = 0;
    p.usedRank = kNone;
    if (p.code >= 0 && p.code <= 8)
    {
        int usedIndex = -1;
        // Counts each hole card at most once; the break prevents a second match. usedIndex means
        // something only when exactly one card was found.
        for (int i = 0; i < 2; ++i)
            for (int k = 0; k < 5; ++k)
                if (p.keyAt(p.five[k]) == p.hole[i].key)
                {
                    ++p.used;
                    usedIndex = i;
                    break;
                }
        if (p.used == 1)
            p.usedRank = p.hole[usedIndex].rank;

        const int top = p.boardTop();
        const int bottom = p.boardBottom();
        const uint32_t seen = p.holeMask | p.boardMask;
        switch (p.code)
        {
        // The class is the number of hole cards above the whole board, 0 to 2.
        case HIGH_CARD: p.setClass((p.hole[0].rank > top) + (p.hole[1].rank > top)); break;
        case ONE_PAIR:
            if (p.pocket)
            {
                // An overpair gets 6, a pair above the second board rank 5 and one above the
                // lowest 4. A pair under the whole board sets no class.
                const int second = p.boardCounts.distinct > 1 ? p.boardCounts.descending[1] : kNone;
                if (p.high > top)
                    p.setClass(6);
                else if (p.high > second)
                    p.setClass(5);
                else if (p.high > bottom)
                    p.setClass(4);
                // Beside a pocket pair three board cards play, and the third highest is the last
                // of them. Q Q on J 9 7 3 2 has the seven as kicker, and with A, K, T and 8 unseen
                // above it the position is 5.
                if (p.boardCounts.distinct >= 3)
                    p.setKicker(kickerPosition(p.boardCounts.descending[2], seen));
            }
            else if (p.boardFirstGroup() == 2)
            {
                // The pair belongs to the board, so no hole card is counted as making it, whatever
                // the best five contain.
                p.setKicker(boardPairKicker(p.high, p.low, p.boardCounts.ranks));
                p.setUsed(0);
            }
            else
            {
                const bool highPaired = p.high >= 0 && p.boardCounts.ranks[p.high] > 0;
                const int paired = highPaired ? p.high : p.low;
                // Top pair gets 3, a pair with the lowest board rank 1, one in between 2.
                p.setClass(paired == top ? 3 : paired > bottom ? 2 : 1);
                if (p.used == 1 || p.used == 2)
                {
                    // Only one hole card makes the pair; the other may be among the best five but
                    // is just a kicker.
                    p.setUsed(1);
                    const int kicker = pairKicker(p.all.descending, p.all.distinct, p.high, p.low,
                                                  p.boardCounts.ranks, !highPaired);
                    p.setKicker(kickerPosition(kicker, seen));
                }
            }
            break;
        case TWO_PAIR: classifyTwoPair(p); break;
        case THREE_OF_A_KIND: classifyTrips(p); break;
        case STRAIGHT: classifyStraight(p, false); break;
        case FLUSH:
            if (p.used == 0)
                p.setClass(0);
            else
            {
                // Filled for each offered suit, though the board of a made flush leaves room for
                // only one. One used hole card gives one value, two give a value each, and the
                // better one becomes the class.
                int values[8];
                int count = 0;
                for (int f = 0; f < p.flushSuitCount; ++f)
                {
                    const int suit = p.flushSuits[f];
                    uint32_t onBoard = 0;
                    for (int i = 0; i < p.boardCount; ++i)
                        if (p.board[i].suit == suit)
                            onBoard |= rankBit(p.board[i].rank);
                    // The suit's missing ranks count 10, 9, 8 .. from the ace down.
                    auto valueOf = [&](int rank) {
                        // With K 8 3 of the suit on the board the ace is worth 10, the queen 9 and
                        // the jack 8. A rank already on the board in this suit is worth 0, as the
                        // player's card of that rank must be of another suit.
                        if (rank < 0 || (onBoard & rankBit(rank)))
                            return 0;
                        return 10 - bitCount(ranksAbove(rank) & ~onBoard);
                    };
                    if (p.used == 1)
                        values[count++] = valueOf(p.usedRank);
                    else
                    {
                        values[count++] = valueOf(p.high);
                        values[count++] = valueOf(p.low);
                    }
                }
                const int value = count == 1 ? values[0] : count == 2 ? std::max(values[0], values[1]) : 0;
                p.setClass(value);
                p.clearNutFlushCard = value == 10;
            }
            break;
        case FULL_HOUSE:
            // With no hole card used the full house lies on the board, and the class stays unset.
            if (p.used > 0)
            {
                const int trips = p.boardCounts.distinct > 0 ? p.boardCounts.order[0] : kNone;
                bool higherTrips = false;
                // Detects a pocket pair that makes better trips than the board's own: K K on 7 7 7
                // K 4 plays kings full and must not be graded as a pair beside the sevens.
                for (int i = 0; i < 2; ++i)
                    if (p.hole[i].rank > trips && p.all.ranks[p.hole[i].rank] >= 3)
                        higherTrips = true;
                if (p.boardFirstGroup() == 3 && !higherTrips)
                {
                    if (p.used == 2)
                    {
                        const int highest =
                            p.mode == 0 ? top : (p.fullCounts.distinct > 0 ? p.fullCounts.descending[0] : kNone);
                        // The pocket pair fills up the board's three of a kind: 1 below the lowest
                        // board rank, 3 above the highest, 2 in between.
                        p.setClass(p.high < bottom ? 1 : p.high > highest ? 3 : 2);
                    }
                    else if (p.used == 1)
                    {
                        const int second = p.boardCounts.distinct > 1 ? p.boardCounts.order[1] : kNone;
                        // One hole card pairs a side card of the board. On 7 7 7 K 4 a king
                        // matches the better side card and gets 4, a four gets 5.
                        p.setClass(p.usedRank == second ? 4 : 5);
                    }
                }
                else
                {
                    // The player helps to make the trips. A pocket pair gets 9 when the trips
                    // outrank the pair and 8 when not: 7 7 on K K 7 gets 8. Unpaired cards get 6
                    // and 7 in the same way.
                    const int three = p.all.order[0];
                    const int two = p.all.order[1];
                    if (p.pocket)
                        p.setClass(three >= two ? 9 : 8);
                    else
                        p.setClass(three < two ? 7 : 6);
                }
            }
            break;
        case FOUR_OF_A_KIND:
        {
            int used = p.used;
            // Two different hole ranks cannot both belong to the four of a kind, so one of them is
            // only the side card.
            if (used == 2 && !p.pocket)
            {
                used = 1;
                p.setUsed(1);
            }
            const int firstGroup = p.boardFirstGroup();
            if (firstGroup == 3)
                p.setClass(used == 1 ? 2 : 3);
            else if (firstGroup == 4)
            {
                // The board holds all four cards, so a used hole card can only be the kicker and
                // is taken off the stored count. A Q on 8 8 8 8 3 gets class 1, kicker position 1
                // and no hole card used.
                p.setClass(used);
                int kicker;
                if (used == 0)
                    kicker = p.boardCounts.distinct > 1 ? p.boardCounts.order[1] : kNone;
                else
                    kicker = p.high == top ? p.low : p.high;
                p.setKicker(kickerPosition(kicker, seen));
                if (used >= 1)
                    p.setUsed(used - 1);
            }
            else
                p.setClass(3);
            break;
        }
        case STRAIGHT_FLUSH: classifyStraight(p, true); break;
        }
    }

    // Straight and flush draws, from the ranks and suits of all cards.
    p.gutshot = 0;
    p.doubleGutshot = p.openEnded = p.backdoorStraight = false;
    p.gutshotOuts = p.doubleOuts = p.openOuts = 0;
    // Moves every rank up one bit and copies the ace to bit 0, the layout the patterns are built
    // on, so an ace counts at both ends.
    const uint32_t extended = (p.allMask << 1) | ((p.allMask >> 12) & 1u);
    const PatternHits& hits = patternHits(extended);
    if (hits.gutshot)
    {
        p.gutshot = hits.gutshot;
        p.gutshotOuts = kGutshots[hits.gutshot - 1].outs;
    }
    if (hits.doubleGutshot)
    {
        p.doubleGutshot = true;
        p.doubleOuts = kDoubleGutshots[hits.doubleGutshot - 1].outs;
    }
    if (hits.openEnded)
    {
        p.openEnded = true;
        p.openOuts = kOpenEnded[hits.openEnded - 1].outs;
    }
    p.backdoorStraight = hits.backdoor != 0;
    p.flushDraw = p.backdoorFlush = false;
    for (int suit = 0; suit < 4; ++suit)
    {
        const bool holeFits = p.mode == 0 || p.bothOfSuit(suit);
        // Exactly four cards count as a draw, since five already are a flush. In Omaha both hole
        // cards must be of the suit.
        if (p.all.suits[suit] == 4)
        {
            p.flushDraw = holeFits;
            break;
        }
        if (p.all.suits[suit] == 3 && holeFits)
            p.backdoorFlush = true;
    }

    // Room for the two hole cards and at most five board cards; the loop stops there even with a
    // longer board.
    int indexes[7];
    int count = 0;
    indexes[count++] = p.hole[0].index;
    indexes[count++] = p.hole[1].index;
    for (int i = 0; i < p.boardCount && count < 7; ++i)
        indexes[count++] = p.board[i].index;
    p.value = evaluator().getHoldemHandValue(indexes, count);
}

// Writes one street into the record. Later writes here override earlier ones on purpose: the final
// use count replaces the plain one, and the nut-flush flag is set first and cleared when the flush
// itself is the best.
void Hand::storeStreet(const streetPass& p, int s, analysis& r)
{
    r.hand_type[s] = p.code;
    if (p.nutFlushCard)
        r.nut_flush_card[s] = true;
    if (p.code >= 0 && p.code <= 8)
    {
        r.used_hole_cards[p.code][s] = p.used;
        if (p.classSet)
            r.hand_class[p.code][s] = p.handClass;
        if (p.kickerSet)
            r.kicker_rank[p.code][s] = p.kicker;
        if (p.usedSet)
            r.used_hole_cards[p.code][s] = p.usedFinal;
        if (p.highSet)
            r.straight_high[s] = p.straightHigh;
        if (p.clearNutFlushCard)
            r.nut_flush_card[s] = false;
        if (p.code <= FLUSH)
            for (int f = 0; f < 2; ++f)
            {
                const int32_t value = p.positions[f];
                int32_t& field = r.flush_draw_rank[f];
                // A field that is set gives way only to a smaller position above zero. The turn's
                // pass delivers 0 for the flop entry, so a flop value of 10 survives it.
                if (field == 0 || (value >= 1 && value < field))
                {
                    field = value;
                    // 10 and 20 already say that the player holds the best card of the suit, so
                    // the separate flag for that street is dropped.
                    if (value == 10 || value == 20)
                        r.nut_flush_card[f] = false;
                }
            }
    }
    if (s <= 1)
    {
        // A straight or better raises no straight-draw flag, yet its outs are still collected
        // below: countStraightOuts needs them to find cards that lead to a higher straight.
        const bool drawing = p.code <= THREE_OF_A_KIND;
        if (p.gutshot)
        {
            if (drawing)
                r.gutshot[s] = p.gutshot;
            r.straight_outs[s] |= p.gutshotOuts;
        }
        if (p.doubleGutshot)
        {
            if (drawing)
                r.double_gutshot[s] = true;
            r.straight_outs[s] |= p.doubleOuts;
        }
        if (p.openEnded)
        {
            if (drawing)
                r.open_ended[s] = true;
            r.straight_outs[s] |= p.openOuts;
        }
        if (p.flushDraw)
            r.flush_draw[s] = true;
        // Backdoor draws need two more cards and therefore exist on the flop only.
        if (s == 0)
        {
            if (p.backdoorStraight)
                r.backdoor_straight_draw = true;
            if (p.backdoorFlush)
                r.backdoor_flush_draw = true;
        }
    }
    r.hand_value[s] = p.value;
}

// ---- The record and the public steps ------------------------------------------------------

Hand::analysis::analysis()
    : street_count(-1)
    , hand_type{-1, -1, -1}
{
}

// First finds the rank a low card must beat to play, then lists the possible holdings from the
// best down until it meets this one. On K K 8 5 2 the cut-off is the five: A Q is 1, A 6 is 6, A 4
// and A 3 share 7, and Q J is 8.
int Hand::boardPairKicker(int high, int low, const int32_t* boardRankCounts)
{
    if (high < low)
        std::swap(high, low);
    const int32_t* counts = boardRankCounts;

    // Cut-off: the rank at and below which a holding's cards no longer play beside the
    // board's groups and its highest single cards.
    int grouped = 0;
    int groupEnd = 0;
    bool groupFull = false;
    for (int rank = 12; rank >= 0 && !groupFull; --rank)
    {
        const int n = counts[rank];
        // Only pairs and larger groups count here. Four aces are left out because they are handled
        // on their own below.
        if (n < 2 || (rank == 12 && n > 3))
            continue;
        grouped += n;
        if (grouped > 3)
        {
            groupEnd = rank;
            groupFull = true;
        }
    }
    int taken = grouped;
    if (counts[12] == 4)
    {
        taken = 4;
        groupEnd = 12;
    }
    int cutOff = kNone;
    // The ace is handled before the loop over the lower ranks. Beside three of a kind it fills the
    // fourth place, so only the higher hole card can still play and the cut-off is the ace itself.
    if (counts[12] == 1)
    {
        if (grouped > 2)
            cutOff = 12;
        ++taken;
    }
    for (int rank = 11; rank >= 0 && cutOff == kNone; --rank)
    {
        // Single board cards fill places until three are taken; the next one is the card that the
        // lower hole card has to beat.
        if (counts[rank] != 1)
            continue;
        if (taken > 2)
            cutOff = rank;
        else
            ++taken;
    }
    // On a flop such as K K 8 no card is left to beat, as all five cards play. The cut-off is then
    // 0, and every holding keeps its own position.
    if (cutOff == kNone)
        cutOff = groupEnd;

    // Holdings of two ranks off the board, strongest first; those whose low card falls
    // at or below the cut-off share the position of the first of their high card.
    int position = 0;
    for (int i = 12; i >= 1; --i)
    {
        if (counts[i] != 0)
            continue;
        bool sharedCounted = false;
        for (int j = i - 1; j >= 0; --j)
        {
            if (counts[j] != 0)
                continue;
            if (j > cutOff)
                ++position;
            else if (!sharedCounted)
            {
                ++position;
                sharedCounted = true;
            }
            // Tested after counting, so the position includes the holding itself. Holdings that
            // share a position all return the same number.
            if (i == high && j == low)
                return position;
        }
    }
    return 0;
}

// Starts from the pair's two cards and adds the other ranks from the top until five cards are
// reached. Q 3 on K Q 9 7 ends at the seven, which beats the three and is returned; A Q on Q 8 4
// ends at the four, so the ace is returned.
int Hand::pairKicker(const int32_t* ranks, int rankCount, int high, int low, const int32_t* boardRankCounts,
                     bool pairedIsLow)
{
    const int pairRank = pairedIsLow ? low : high;
    const int other = pairedIsLow ? high : low;
    int total = 2;
    for (int d = 0; d < rankCount; ++d)
    {
        const int rank = ranks[d];
        if (rank == pairRank || rank < 0)
            continue;
        total += boardRankCounts[rank] + (rank == high) + (rank == low);
        if (total > 4)
            return std::max(rank, other);
    }
    // Fewer than five cards in all: the other hole card is the kicker.
    return other;
}

void Hand::analyzeStreets(const cardList& hole, const cardList& streetBoard, const cardList& board, analysis& r,
                          bool flushDrawPositions, int mode, int32_t* lowResult)
{
    analyzeStreets(hole, streetBoard, board, r, flushDrawPositions, mode, lowResult, nullptr, nullptr);
}

void Hand::analyzeStreets(const cardList& hole, const cardList& streetBoard, const cardList& board, analysis& r,
                          bool flushDrawPositions, int mode, int32_t* lowResult, const cardCounts* streetBoardCounts,
                          const cardCounts* boardCounts)
{
    // A board of three cards allows one street, four allow two, and no more than three are done.
    // With the constructor's street_count of -1 nothing is written.
    int streets = std::min(r.street_count, board.count - 2);
    streets = std::min(streets, 3);
    if (streets <= 0)
        return;

    // Missing hole cards stay at rank -1, so the pass can read two entries at all times.
    card holeCards[2];
    for (int i = 0; i < 2 && i < hole.count; ++i)
        holeCards[i] = hole[i];

    streetPass p;
    p.mode = mode;
    p.wantPositions = flushDrawPositions;
    p.hole = holeCards;
    p.high = std::max(holeCards[0].rank, holeCards[1].rank);
    p.low = std::min(holeCards[0].rank, holeCards[1].rank);
    p.pocket = holeCards[0].rank >= 0 && holeCards[0].rank == holeCards[1].rank;
    p.holeMask = rankBit(holeCards[0].rank) | rankBit(holeCards[1].rank);
    p.full = board.cards;
    p.fullCount = std::min(board.count, 5);
    p.lowResult = lowResult;
    // Given counts serve the Omaha triple, which is the street board of every street.
    if (mode == 1 && streetBoardCounts && boardCounts)
    {
        p.boardCounts = *streetBoardCounts;
        p.fullCounts = *boardCounts;
        p.boardCounted = true;
    }

    for (int s = 0; s < streets; ++s)
    {
        // Omaha plays the same five cards on every street: one evaluation serves all.
        if (mode == 0 || s == 0)
        {
            p.street = s;
            if (mode == 0)
            {
                p.board = board.cards;
                p.boardCount = s + 3;
            }
            else
            {
                p.board = streetBoard.cards;
                p.boardCount = std::min(streetBoard.count, 3);
            }
            evaluateStreet(p);
        }
        storeStreet(p, s, r);
    }
}

// Turns the out masks from storeStreet into numbers of unseen cards and decides for each rank
// whether it gives the best straight. Hold'em compares the player with all holdings that could
// make the best straight; Omaha tests the pair at hand against minimumTop.
void Hand::countStraightOuts(const cardList& hole, const cardList& board, analysis& r, int mode,
                             const cardList* allHole, int streetKind, const int32_t* minimumTop)
{
    const int lastSlot = mode == 0 ? 1 : 0;
    for (int f = 0; f <= lastSlot; ++f)
    {
        // Only a made straight or a stored straight draw has outs to count; a street that was not
        // analysed has neither and is skipped.
        const int type = r.hand_type[f];
        if (!(type == STRAIGHT || (type <= THREE_OF_A_KIND && (r.gutshot[f] > 0 || r.double_gutshot[f] ||
                                                                r.open_ended[f]))))
            continue;
        const int boardCount = std::min(mode == 0 ? f + 3 : (streetKind == 1 ? 3 : 4), board.count);

        int onBoard[13] = {};
        uint32_t boardRanks = 0;
        for (int i = 0; i < boardCount; ++i)
            if (board[i].rank >= 0)
            {
                ++onBoard[board[i].rank];
                boardRanks |= 1u << board[i].rank;
            }
        int held[13] = {};
        uint32_t holeRanks = 0;
        for (int i = 0; i < std::min(hole.count, 2); ++i)
            holeRanks |= rankBit(hole[i].rank);
        // All four Omaha hole cards are out of the deck, though only two of them play, so each one
        // reduces the number of cards left.
        const cardList& counted = mode == 1 && allHole ? *allHole : hole;
        for (int i = 0; i < counted.count; ++i)
            if (counted[i].rank >= 0)
                ++held[counted[i].rank];

        int remaining[13] = {};
        for (int rank = 0; rank < 13; ++rank)
            if (r.straight_outs[f] & (1u << rank))
                remaining[rank] = 4 - onBoard[rank] - held[rank];

        // Hold'em: the lowest top that the best straight on this board can have.
        int threshold = 0;
        // On 7 8 9 a jack-high straight is already possible, so the threshold is 10, queen-high.
        // Holdings that stay below it with the new card are ignored in the search.
        if (mode == 0)
            for (int top = 11; top >= 4 && threshold == 0; --top)
                if (bitCount(boardRanks & window(top)) >= 3)
                    threshold = top + 1;

        int bestTop[13] = {};
        bool qualified[13] = {};
        int keptHigh[13];
        int keptLow[13];
        int holdings[13] = {};
        for (int i = 12; i >= 0; --i)
        {
            keptHigh[i] = keptLow[i] = kNone;
            if (remaining[i] <= 0)
                continue;
            const uint32_t withOut = boardRanks | (1u << i);
            if (mode == 0)
            {
                bool boardStraight = false;
                for (int top = 11; top >= 4 && !boardStraight; --top)
                    boardStraight = (withOut & window(top)) == window(top);
                // A rank the player already holds adds nothing to the straight, and a straight
                // lying on the board alone is not the player's gain, so neither remains an out.
                if ((holeRanks & (1u << i)) || boardStraight)
                {
                    remaining[i] = 0;
                    continue;
                }
            }
            // The highest straight a holding j, e makes with this out.
            auto topWith = [&](int j, int e) {
                // A window reaching from top - 4 to top includes the new card and both holding
                // ranks only if top lies between the highest of them and the lowest plus 4. The
                // five-high straight is outside this search and is dealt with further down.
                const int lowest = std::min(i, e);
                const int highest = std::max(i, j);
                const uint32_t ranks = withOut | (1u << j) | (1u << e);
                for (int top = std::min(12, lowest + 4); top >= std::max(4, highest); --top)
                    if ((ranks & window(top)) == window(top))
                        return top;
                return 0;
            };
            if (mode == 0)
            {
                // Tries each pair of different ranks that fits into one straight, keeps those
                // reaching the highest top and counts them. A higher top restarts the count, and
                // of equal ones the last and lowest holding is kept.
                for (int j = 12; j >= 1; --j)
                    for (int e = j - 1; e >= std::max(j - 4, 0); --e)
                    {
                        const int top = topWith(j, e);
                        if (top == 0 || top < threshold)
                            continue;
                        if (top > bestTop[i])
                        {
                            bestTop[i] = top;
                            holdings[i] = 0;
                        }
                        if (top == bestTop[i])
                        {
                            keptHigh[i] = j;
                            keptLow[i] = e;
                            ++holdings[i];
                        }
                    }
                qualified[i] = holdings[i] > 0;
            }
            else
            {
                const int j = std::max(hole[0].rank, hole[1].rank);
                const int e = std::min(hole[0].rank, hole[1].rank);
                // Both Omaha hole cards must play, and a pocket pair gives only one rank to a
                // straight.
                if (e < 0 || j == e)
                    continue;
                const int top = topWith(j, e);
                if (top > 0)
                {
                    bestTop[i] = top;
                    // Below the best straight the next board allows it is a lesser out.
                    if (!minimumTop || top >= minimumTop[i])
                    {
                        qualified[i] = true;
                        keptHigh[i] = j;
                        keptLow[i] = e;
                        holdings[i] = 1;
                    }
                }
            }
        }

        const uint32_t known = boardRanks | holeRanks;
        auto inKnown = [&](int rank) { return rank >= 0 && (known & (1u << rank)); };
        for (int j = 0; j < 13; ++j)
        {
            if (remaining[j] <= 0)
                continue;
            // Several holdings reach the same top when one card is enough. With a ten on J Q K, an
            // ace beside any of K, Q, J or T makes the ace-high straight, so one known rank of the
            // kept two suffices; a single holding needs both.
            const bool many = mode == 0 && holdings[j] > 1;
            bool nut = false;
            if (qualified[j])
                nut = (inKnown(keptHigh[j]) && (many || inKnown(keptLow[j]))) ||
                      (!inKnown(keptHigh[j]) && many && inKnown(keptLow[j]));
            if (!nut)
            {
                const uint32_t with = known | (1u << j);
                // No straight beats ace-high, so a king or ace that completes it always counts as
                // the best.
                if ((j == 11 || j == 12) && (with & kBroadway) == kBroadway)
                    nut = true;
                else if ((j <= 2 || j == 12) && (with & kWheel) == kWheel)
                {
                    // The five-high straight counts when the board has the ace, just one of deuce
                    // and three, no four or five, and no 6, 7 or 8 is known. With 5 4 on A 2 K a
                    // three passes: no higher straight is possible on A 2 3 K.
                    const bool oneLow = ((boardRanks & 1u) != 0) != ((boardRanks & 2u) != 0);
                    const bool aceBoard = (boardRanks & (1u << 12)) && !(boardRanks & 0xCu) && oneLow &&
                                          !(with & 0x70u);
                    nut = (mode == 1 && j == 12) || aceBoard;
                }
            }
            if (nut)
            {
                r.nut_outs[f][j] += remaining[j];
                r.nut_outs_high[f][j] = bestTop[j];
            }
            else
            {
                r.other_outs[f][j] += remaining[j];
                r.other_outs_high[f][j] = bestTop[j];
            }
        }
    }
}

// The order matters: analyzeStreets stores hand types and out masks, countStraightOuts reads them,
// and the loop at the end corrects its counts. With a short board the first step writes nothing,
// and the later ones then find nothing to do.
void Hand::analyzeHoldem(const wxStringArray& hole, const wxStringArray& board, analysis& r)
{
    if (hole.getCount() != 2)
        return;
    const cardList holeCards(hole);
    const cardList boardCards(board);
    analyzeStreets(holeCards, boardCards, boardCards, r, boardCards.count >= 3, 0, nullptr);
    countStraightOuts(holeCards, boardCards, r, 0, nullptr, 0, nullptr);
    // A made straight: outs to straights no higher than it are no outs.
    for (int f = 0; f < 2; ++f)
        if (r.hand_type[f] == STRAIGHT)
            for (int rank = 0; rank <= r.straight_high[f] && rank < 13; ++rank)
            {
                // J T on 7 8 9 is a jack-high straight with the pattern outs Q and 7. The seven
                // lies at or below the jack and is cleared, while the queen stays because it makes
                // a higher straight.
                r.nut_outs[f][rank] = 0;
                r.other_outs[f][rank] = 0;
                r.nut_outs_high[f][rank] = 0;
                r.other_outs_high[f][rank] = 0;
            }
}
