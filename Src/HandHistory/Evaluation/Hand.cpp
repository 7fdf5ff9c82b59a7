/*
 * Decides which poker hand a set of cards makes, and converts starting-hand ranges between their
 * short and written-out forms. Card texts are first read into rank and suit numbers, countCards
 * then counts and orders the ranks, and decideHandType uses those counts to choose the category,
 * the tie value and the positions of the best five cards. The counts must therefore come from the
 * same cards that are passed to the decision. The text overloads wrap these steps and turn the
 * results into descriptions. The range functions work on a 13 by 13 grid of 169 starting hands,
 * where pairs, suited and offsuit hands lie on lines that can be walked with a fixed step.
 */
#include "HandHistory/Evaluation/Hand.h"

#include <utility>
#include <vector>

#include "Core/StringFunctions.h"
#include "HandHistory/Evaluation/RankMask.h"

namespace
{
// The position of a character is its rank number, so the order must agree with rankOfChar:
// descNextHigher and unabbreviateSuited turn a rank back into a letter through this array.
const char kRankChars[] = "23456789TJQKA";
const char kSuitChars[] = "cdhs";
// Rank characters in grid order, strongest first.
const char kGridRanks[] = "AKQJT98765432";

// Indexed by rank number, from 0 for the two to 12 for the ace; the plural names below follow the
// same order.
const char* const kSingular[13] = {"Two", "Three", "Four", "Five",  "Six",   "Seven", "Eight",
                                   "Nine", "Ten",  "Jack", "Queen", "King", "Ace"};
const char* const kPlural[13] = {"Twos", "Threes", "Fours", "Fives",  "Sixes", "Sevens", "Eights",
                                 "Nines", "Tens",  "Jacks", "Queens", "Kings", "Aces"};
// Indexed by the hand type code. A stronger hand has a higher code, which handTypeOmaha relies on
// when it compares codes.
const char* const kTypeNames[9] = {"High Card", "One Pair",   "Two Pair",       "Three of a Kind", "Straight",
                                   "Flush",     "Full House", "Four of a Kind", "Straight Flush"};

inline int rankOfChar(wxUniChar c)
{
    switch (c.GetValue())
    {
    case '2': return 0;
    case '3': return 1;
    case '4': return 2;
    case '5': return 3;
    case '6': return 4;
    case '7': return 5;
    case '8': return 6;
    case '9': return 7;
    case 'T': return 8;
    case 'J': return 9;
    case 'Q': return 10;
    case 'K': return 11;
    case 'A': return 12;
    default: return -1;
    }
}

inline int suitOfChar(wxUniChar c)
{
    switch (c.GetValue())
    {
    case 'c': return 0;
    case 'd': return 1;
    case 'h': return 2;
    case 's': return 3;
    default: return -1;
    }
}

inline int rankOf(const wxString& card)
{
    return card.empty() ? -1 : rankOfChar(card[0]);
}

// Position of a rank character in grid order (A 0 ... 2 12), -1 for anything else.
inline int gridPosition(wxUniChar c)
{
    // Grid order runs against rank order, hence the subtraction: the queen has rank 10 and grid
    // position 2.
    const int rank = rankOfChar(c);
    return rank < 0 ? -1 : 12 - rank;
}

// Rank for ordering the two characters of a hand: 2-9 as written, T 10 ... A 14.
inline int orderValue(wxUniChar c)
{
    const int rank = rankOfChar(c);
    return rank < 0 ? -1 : rank + 2;
}

// A card text whose rank character is upper-cased, so that "ah" reads as "Ah".
wxString upperRank(const wxString& card)
{
    if (card.empty())
        return card;
    wxString result(card);
    result[0] = wxString(card[0]).Upper()[0];
    return result;
}

std::array<wxString, 169> makeHands()
{
    // The cell for row i and column j is 13 * i + j. Pairs sit on the diagonal, suited hands to
    // its right and offsuit hands below it, so AA is 0, AKs is 1, AKo is 13 and KK is 14.
    // getHandIndex calculates the same numbers, and the two must stay in step.
    std::array<wxString, 169> hands;
    for (int i = 0; i < 13; ++i)
        for (int j = 0; j < 13; ++j)
        {
            wxString& hand = hands[static_cast<size_t>(13 * i + j)];
            if (i == j)
                hand << kGridRanks[i] << kGridRanks[i];
            else if (j > i)
                hand << kGridRanks[i] << kGridRanks[j] << 's';
            else
                hand << kGridRanks[j] << kGridRanks[i] << 'o';
        }
    return hands;
}

// ---- Made hands on read cards ----------------------------------------------------------

// Cards of a text list, read once; short lists live on the stack.
class ReadCards
{
public:
    explicit ReadCards(const wxStringArray& texts)
    {
        const int n = texts.getCount();
        // Lists of up to 16 cards stay in the member array; for longer ones m_data is pointed at
        // the vector instead. Because m_data can point into the object itself, a plain copy would
        // still refer to the original's cards.
        if (n > static_cast<int>(sizeof(m_small) / sizeof(m_small[0])))
        {
            m_large.resize(static_cast<size_t>(n));
            m_data = m_large.data();
        }
        // Unreadable texts keep their slot, so card i still belongs to text i. The best-five
        // positions are later used to index the text lists and depend on this.
        for (int i = 0; i < n; ++i)
            m_data[i] = Hand::readCard(texts[i]);
        m_count = n;
    }
    const Hand::card* data() const { return m_data; }
    int count() const { return m_count; }

private:
    Hand::card m_small[16];
    std::vector<Hand::card> m_large;
    Hand::card* m_data = m_small;
    int m_count = 0;
};

// Takes cards for the best five: from the board while one is left there, else from
// the hole, never the same card twice. Positions: board i is i, hole i is boardCount + i.
class CardPicker
{
public:
    CardPicker(const Hand::card* hole, int holeCount, const Hand::card* board, int boardCount)
        : m_hole(hole)
        , m_holeCount(holeCount)
        , m_board(board)
        , m_boardCount(boardCount)
    {
        // One used mark is needed for each board and hole card, and the marks must start at zero.
        // They live on the stack up to 16 cards and in the vector beyond that.
        const size_t total = static_cast<size_t>(boardCount + holeCount);
        if (total > sizeof(m_small))
        {
            m_large.assign(total, 0);
            m_used = m_large.data();
        }
        else
        {
            for (size_t i = 0; i < total; ++i)
                m_small[i] = 0;
            m_used = m_small;
        }
    }

    // The first unused card of the rank (and of the suit unless it is -1), or -1.
    int take(int rank, int suit)
    {
        // The board is searched first, so a hole card enters the best five only when no unused
        // board card fits the request.
        for (int i = 0; i < m_boardCount; ++i)
            if (fits(m_board[i], i, rank, suit))
                return use(i);
        for (int i = 0; i < m_holeCount; ++i)
            if (fits(m_hole[i], m_boardCount + i, rank, suit))
                return use(m_boardCount + i);
        return -1;
    }

private:
    bool fits(const Hand::card& card, int slot, int rank, int suit) const
    {
        return !m_used[slot] && card.rank == rank && (suit < 0 || card.suit == suit);
    }
    int use(int slot)
    {
        m_used[slot] = 1;
        return slot;
    }

    const Hand::card* m_hole;
    int m_holeCount;
    const Hand::card* m_board;
    int m_boardCount;
    char m_small[16];
    std::vector<char> m_large;
    char* m_used;
};

// Top rank of the highest run of five ranks in the mask (bit r for rank r), the wheel
// (A 5 4 3 2) counting as a run topped by the five; -1 when there is none.
int straightTop(uint32_t mask)
{
    // Tried from the ace downwards, so the first complete run is the highest. For top 8 the run
    // covers bits 4 to 8, which is 6 7 8 9 T.
    for (int top = 12; top >= 4; --top)
    {
        const uint32_t run = 0x1Fu << (top - 4);
        if ((mask & run) == run)
            return top;
    }
    // Tested after the ordinary runs, so A 2 3 4 5 6 gives 4, the six-high straight, and not the
    // wheel's 3.
    const uint32_t wheel = (1u << 12) | 0xFu;
    return (mask & wheel) == wheel ? 3 : -1;
}

// Flush-draw positions of the player's best hole card of the suit: its place among the
// ranks of the suit missing from the first three (flop) or four (turn) board cards.
void flushDrawPositionsOf(const Hand::card* hole, int holeCount, const Hand::card* board, int boardCount,
                          int suit, int32_t* positions)
{
    // For other board sizes, and when the player holds no readable card of the suit, the positions
    // are left untouched; the caller has to initialise them.
    if (boardCount != 3 && boardCount != 4)
        return;
    int best = -1;
    int suited = 0;
    for (int i = 0; i < holeCount; ++i)
        if (hole[i].suit == suit && hole[i].rank >= 0)
        {
            ++suited;
            if (hole[i].rank > best)
                best = hole[i].rank;
        }
    if (best < 0)
        return;
    uint32_t onBoard = 0;
    for (int i = 0; i < boardCount; ++i)
        if (board[i].suit == suit && board[i].rank >= 0)
            onBoard |= 1u << board[i].rank;
    // The subtraction covers the ranks from the two up to the best hole card, and the complement
    // leaves the higher ones. With an ace as the best card nothing is left, so its position is 1.
    const uint32_t above = 0x1FFFu & ~((2u << best) - 1);
    const int position = 1 + RankMask::bitCount(above & ~onBoard);
    // A king with the ace of the suit not on the board is at position 2 and stores 9; if the ace
    // is on the board the king moves up to position 1 and stores 10. Two or more hole cards of the
    // suit add 10, giving 19 or 20. The flop result goes to slot 0 and the turn result to slot 1.
    positions[boardCount == 3 ? 0 : 1] = 11 - position + (suited >= 2 ? 10 : 0);
}
} // namespace

Hand::card Hand::readCard(const wxString& text)
{
    card c;
    const size_t length = text.length();
    if (length == 0)
        return c;
    // Rank and suit are read independently, and a part that cannot be read becomes -1. A lone "A"
    // has rank 12 and no suit, so it still counts towards pairs and straights but not towards a
    // flush.
    c.rank = static_cast<int8_t>(rankOfChar(text[0]));
    c.suit = static_cast<int8_t>(length >= 2 ? suitOfChar(text[1]) : -1);
    // Exactly two valid characters give a card number from 1 to 52: "2c" is 1, and "Ah" is 13 * 2
    // + 12 + 1 = 39.
    if (length == 2 && c.rank >= 0 && c.suit >= 0)
    {
        c.index = static_cast<uint8_t>(13 * c.suit + c.rank + 1);
        c.key = c.index;
        return c;
    }
    // Any other text: a hash of its characters, kept apart from the card numbers and
    // from the empty text by the sign bit.
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < length; ++i)
        hash = (hash ^ static_cast<uint32_t>(text[i].GetValue())) * 16777619u;
    c.key = static_cast<int32_t>(hash | 0x80000000u);
    return c;
}

Hand::cardList::cardList(const wxStringArray& texts)
{
    const int n = texts.getCount();
    // Texts beyond kMaxCards are dropped without notice, so count stays within the array.
    for (int i = 0; i < n && count < kMaxCards; ++i)
        cards[count++] = readCard(texts[i]);
}

// Adds to whatever the counts already hold, so callers pass a newly made cardCounts each time.
// Besides the totals it fills two rank lists: descending runs strictly by rank, while order puts
// the ranks that shape the hand first.
void Hand::countCards(const card* hole, int holeCount, const card* board, int boardCount, cardCounts& counts)
{
    auto countOne = [&](const card& c) {
        if (c.rank >= 0)
            ++counts.ranks[c.rank];
        if (c.suit >= 0)
            ++counts.suits[c.suit];
    };
    for (int i = 0; i < holeCount; ++i)
        countOne(hole[i]);
    for (int i = 0; i < boardCount; ++i)
        countOne(board[i]);

    // Ranks by their card count (repeated texts can make more than four).
    constexpr int kSizes = 16;
    uint32_t bySize[kSizes] = {};
    uint32_t present = 0;
    int largest = 0;
    for (int rank = 0; rank < 13; ++rank)
    {
        // Counts of 15 and above share the last slot, which keeps the index inside bySize even for
        // long lists of repeated cards.
        const int n = counts.ranks[rank] < kSizes ? counts.ranks[rank] : kSizes - 1;
        if (n > 0)
        {
            bySize[n] |= 1u << rank;
            present |= 1u << rank;
            largest = n > largest ? n : largest;
        }
    }
    int distinct = 0;
    for (uint32_t m = present; m; m &= ~(1u << RankMask::highest(m)))
        counts.descending[distinct++] = RankMask::highest(m);
    counts.distinct = distinct;

    // The groups that fill the first four cards play by size, everything after them by
    // rank: once four cards are placed every remaining count is capped at one, so A A K K
    // 5 5 Q plays the queen fifth, not the third pair. Equal sizes go by rank.
    uint32_t left = present;
    int placed = 0;
    int k = 0;
    // With 9 9 9 A K the nines come first and place three cards, the ace makes four, and the king
    // follows by rank, so order is 9 A K. The inner search always ends, because a rank still in
    // left has its bit in one of the size masks.
    while (left && placed < 4)
    {
        int size = largest;
        while (!(bySize[size] & left))
            --size;
        const int rank = RankMask::highest(bySize[size] & left);
        counts.order[k++] = rank;
        left &= ~(1u << rank);
        placed += counts.ranks[rank];
    }
    for (; left; left &= ~(1u << RankMask::highest(left)))
        counts.order[k++] = RankMask::highest(left);
}

// Picks the category from the rank groups, then checks for a flush and a straight. It returns -1
// and writes none of its outputs when no card has a readable rank. The output pointers may be
// null, and the counts must have been made by countCards from these same cards.
int Hand::decideHandType(const card* hole, int holeCount, const card* board, int boardCount,
                         const cardCounts& counts, int* bestFive, int32_t* tieValue, int32_t* flushDrawPositions)
{
    const int distinct = counts.distinct;
    if (distinct <= 0)
        return -1;

    const int first = counts.order[0];
    const int second = distinct > 1 ? counts.order[1] : -1;
    const int firstCount = counts.ranks[first];
    const int secondCount = second >= 0 ? counts.ranks[second] : 0;
    // The first two entries of order are enough to name the group. Two sets of three also make a
    // full house, since the second count only has to reach two.
    int groupCode = HIGH_CARD;
    if (firstCount >= 4)
        groupCode = FOUR_OF_A_KIND;
    else if (firstCount == 3)
        groupCode = secondCount >= 2 ? FULL_HOUSE : THREE_OF_A_KIND;
    else if (firstCount == 2)
        groupCode = secondCount >= 2 ? TWO_PAIR : ONE_PAIR;

    int code = groupCode;
    int top = -1; // straight or straight flush
    int flushSuit = -1;
    int flushHigh = -1;
    uint32_t flushMask = 0;

    // A straight or flush needs five different ranks and a four-card flush draw needs four, so
    // hands with three ranks or fewer skip this block.
    if (distinct > 3)
    {
        // A flush needs five of one suit; with more than seven cards a suit of four may
        // come before it in c d h s order, so look for five first.
        int drawSuit = -1;
        for (int suit = 0; suit < 4 && flushSuit < 0; ++suit)
            if (counts.suits[suit] >= 5)
                flushSuit = suit;
            else if (counts.suits[suit] == 4 && drawSuit < 0)
                drawSuit = suit;
        if (flushSuit >= 0)
        {
            for (int i = 0; i < holeCount; ++i)
                if (hole[i].rank >= 0 && hole[i].suit == flushSuit)
                    flushMask |= 1u << hole[i].rank;
            for (int i = 0; i < boardCount; ++i)
                if (board[i].rank >= 0 && board[i].suit == flushSuit)
                    flushMask |= 1u << board[i].rank;
            // The first rank in descending order that is also in the flush mask is the highest
            // flush card. If none of the suited cards has a readable rank, the flush is withdrawn
            // below.
            for (int d = 0; d < distinct && flushHigh < 0; ++d)
                if (flushMask & (1u << counts.descending[d]))
                    flushHigh = counts.descending[d];
            if (flushHigh < 0)
                flushSuit = -1;
        }
        // A made flush decides which suit the draw positions describe; otherwise it is the first
        // suit with exactly four cards.
        const int positionSuit = flushSuit >= 0 ? flushSuit : drawSuit;
        if (flushDrawPositions && positionSuit >= 0)
            flushDrawPositionsOf(hole, holeCount, board, boardCount, positionSuit, flushDrawPositions);

        uint32_t rankMask = 0;
        for (int d = 0; d < distinct; ++d)
            rankMask |= 1u << counts.descending[d];
        const int straight = distinct >= 5 ? straightTop(rankMask) : -1;

        // A flush and a straight together are not enough; the suited cards alone must form the
        // run. With 9h 8h 7h 6h 2h and Tc the ranks reach a ten-high straight, but the hearts hold
        // only four in a row, so the result is a flush.
        if (flushSuit >= 0 && straight >= 0 && straightTop(flushMask) >= 0)
        {
            code = STRAIGHT_FLUSH;
            top = straightTop(flushMask);
        }
        else if (flushSuit >= 0)
            code = FLUSH;
        else if (straight >= 0)
        {
            code = STRAIGHT;
            top = straight;
        }
        // Only more than seven cards can hold a full house or four of a kind beside a
        // flush or straight; the groups beat those.
        if ((code == STRAIGHT || code == FLUSH) && groupCode >= FULL_HOUSE)
            code = groupCode;
    }

    if (tieValue)
    {
        // The value compares hands of the same code only, and it leaves out kickers. Two pair and
        // full house put the leading group in the hundreds: kings and fives give 100 * 11 + 3 =
        // 1103, and aces full of kings give 1211. Ranks stop at 12, so the second part cannot
        // spill into the first.
        switch (code)
        {
        case TWO_PAIR:
        case FULL_HOUSE: *tieValue = 100 * first + second; break;
        case STRAIGHT:
        case STRAIGHT_FLUSH: *tieValue = top; break;
        case FLUSH: *tieValue = flushHigh; break;
        default: *tieValue = first; break;
        }
    }

    if (bestFive)
    {
        CardPicker picker(hole, holeCount, board, boardCount);
        int taken = 0;
        if (code == STRAIGHT || code == STRAIGHT_FLUSH)
        {
            const int suit = code == STRAIGHT_FLUSH ? flushSuit : -1;
            // For the wheel, top is 3, so the ranks taken are 3, 2, 1, 0 and then 12. A straight
            // flush also fixes the suit, so that a card of the same rank in another suit is not
            // picked.
            for (int k = 0; k < 5; ++k)
            {
                const int rank = top - k < 0 ? 12 : top - k; // the wheel ends with its ace
                bestFive[taken++] = picker.take(rank, suit);
            }
        }
        else if (code == FLUSH)
        {
            for (int rank = 12; rank >= 0 && taken < 5; --rank)
                if (flushMask & (1u << rank))
                    bestFive[taken++] = picker.take(rank, flushSuit);
        }
        else
        {
            // Following order places the groups before the kickers, so A A K K 5 5 Q yields A A K
            // K Q. A large group is cut off once five cards are taken.
            for (int k = 0; k < distinct && taken < 5; ++k)
            {
                const int rank = counts.order[k];
                for (int c = 0; c < counts.ranks[rank] && taken < 5; ++c)
                    bestFive[taken++] = picker.take(rank, -1);
            }
        }
        // Hands with fewer than five usable cards fill up with -1, which decideTexts turns into
        // empty texts.
        while (taken < 5)
            bestFive[taken++] = -1;
    }
    return code;
}

namespace
{
// The decision step on text lists, with the description formed from its results.
int decideTexts(const wxStringArray& hole, const Hand::card* holeCards, const wxStringArray& board,
                const Hand::card* boardCards, const Hand::cardCounts& counts, wxString* description,
                wxString* bestFive, int32_t* tieValue, int32_t* flushDrawPositions)
{
    const int holeCount = hole.getCount();
    const int boardCount = board.getCount();
    int five[5];
    int32_t tie = 0;
    // The tie value is requested even if the caller does not want it, because the straight and
    // flush descriptions name their top card from it.
    const int code = Hand::decideHandType(holeCards, holeCount, boardCards, boardCount, counts,
                                          bestFive ? five : nullptr, &tie, flushDrawPositions);
    if (code < 0)
        return code;
    if (tieValue)
        *tieValue = tie;
    if (description)
    {
        const int first = counts.order[0];
        // The fallback 0 only keeps the index valid; second is read just for two pair and full
        // house, which have at least two ranks.
        const int second = counts.distinct > 1 ? counts.order[1] : 0;
        switch (code)
        {
        case Hand::HIGH_CARD: *description = wxString::Format("High Card, %s", kSingular[first]); break;
        case Hand::ONE_PAIR: *description = wxString::Format("One Pair, %s", kPlural[first]); break;
        case Hand::TWO_PAIR:
            *description = wxString::Format("Two Pair, %s and %s", kPlural[first], kPlural[second]);
            break;
        case Hand::THREE_OF_A_KIND: *description = wxString::Format("Three of a Kind, %s", kPlural[first]); break;
        case Hand::STRAIGHT: *description = wxString::Format("Straight, %s High", kSingular[tie]); break;
        case Hand::FLUSH: *description = wxString::Format("Flush, %s High", kSingular[tie]); break;
        case Hand::FULL_HOUSE:
            *description = wxString::Format("Full House, %s full of %s", kPlural[first], kPlural[second]);
            break;
        case Hand::FOUR_OF_A_KIND: *description = wxString::Format("Four of a Kind, %s", kPlural[first]); break;
        case Hand::STRAIGHT_FLUSH:
            *description =
                tie == 12 ? wxString("Royal Flush") : wxString::Format("Straight Flush, %s High", kSingular[tie]);
            break;
        }
    }
    if (bestFive)
        for (int i = 0; i < 5; ++i)
        {
            // Positions count the board first and then the hole cards: with five board cards, slot
            // 6 is the second hole card.
            const int slot = five[i];
            if (slot < 0)
                bestFive[i] = wxString();
            else
                bestFive[i] = slot < boardCount ? board[slot] : hole[slot - boardCount];
        }
    return code;
}
} // namespace

// Built during static initialisation, so the initialisers of globals in other source files cannot
// count on it being filled.
const std::array<wxString, 169> Hand::m_hands = makeHands();

// ---- Cards and made hands -----------------------------------------------------------

int Hand::cardRank(const wxString& card)
{
    return rankOf(card);
}

int Hand::getRank(const wxString& card)
{
    return cardRank(card);
}

int Hand::getSuit(const wxString& card)
{
    return card.length() >= 2 ? suitOfChar(card[1]) : -1;
}

wxString Hand::getHandTypeName(int code)
{
    // Codes outside the table, including the -1 returned when no hand could be decided, give an
    // empty name.
    return code >= 0 && code <= 8 ? wxString(kTypeNames[code]) : wxString();
}

void Hand::countCards(const wxStringArray& hole, const wxStringArray& board, cardCounts& counts)
{
    const ReadCards h(hole);
    const ReadCards b(board);
    countCards(h.data(), h.count(), b.data(), b.count(), counts);
}

// Takes counts already made by the text overload of countCards; both lists must be unchanged since
// then, or the counts will not match the cards read here.
int Hand::decideHandType(const wxStringArray& hole, const wxStringArray& board, const cardCounts& counts,
                         wxString* description, wxString* bestFive, int32_t* tieValue, int32_t* flushDrawPositions)
{
    const ReadCards h(hole);
    const ReadCards b(board);
    return decideTexts(hole, h.data(), board, b.data(), counts, description, bestFive, tieValue, flushDrawPositions);
}

// Hole and board cards form one pool, so the best hand may use any number of hole cards, even
// none. handTypeOmaha differs in that it fixes the split at two and three.
int Hand::handTypeHoldem(const wxStringArray& hole, const wxStringArray& board, wxString* description)
{
    const ReadCards h(hole);
    const ReadCards b(board);
    cardCounts counts;
    countCards(h.data(), h.count(), b.data(), b.count(), counts);
    return decideTexts(hole, h.data(), board, b.data(), counts, description, nullptr, nullptr, nullptr);
}

int Hand::handTypeOmaha(const wxStringArray& hole, const wxStringArray& board, wxString* description)
{
    const int boardCount = board.getCount();
    // The pair table below needs exactly four hole cards, and a combination needs three board
    // cards; anything else returns -1 and leaves the description untouched.
    if (hole.getCount() != 4 || boardCount < 3)
        return -1;

    const ReadCards h(hole);
    const ReadCards b(board);
    static const int kPairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    int bestCode = -1;
    int32_t bestTie = 0;
    int bestPair = 0;
    int bestTriple[3] = {};

    // Each of the six hole pairs is tried with each set of three board cards. A full board of five
    // has ten such sets, which makes 60 five-card hands.
    for (int p = 0; p < 6; ++p)
    {
        const card pair[2] = {h.data()[kPairs[p][0]], h.data()[kPairs[p][1]]};
        for (int x = 0; x < boardCount; ++x)
            for (int y = x + 1; y < boardCount; ++y)
                for (int z = y + 1; z < boardCount; ++z)
                {
                    const card triple[3] = {b.data()[x], b.data()[y], b.data()[z]};
                    cardCounts counts;
                    countCards(pair, 2, triple, 3, counts);
                    int32_t tie = 0;
                    const int code = decideHandType(pair, 2, triple, 3, counts, nullptr, &tie, nullptr);
                    // The first combination with the best code and tie value is kept. Kickers are
                    // not compared, so others may be equal on both values; the returned code and
                    // the description would be the same for them.
                    if (code > bestCode || (code == bestCode && tie > bestTie))
                    {
                        bestCode = code;
                        bestTie = tie;
                        bestPair = p;
                        bestTriple[0] = x;
                        bestTriple[1] = y;
                        bestTriple[2] = z;
                    }
                }
    }
    if (description && bestCode >= 0)
    {
        // Only the kept combination needs its text.
        wxStringArray pairTexts;
        pairTexts.add(hole[kPairs[bestPair][0]]);
        pairTexts.add(hole[kPairs[bestPair][1]]);
        wxStringArray tripleTexts;
        for (int i = 0; i < 3; ++i)
            tripleTexts.add(board[bestTriple[i]]);
        const ReadCards pc(pairTexts);
        const ReadCards tc(tripleTexts);
        cardCounts counts;
        countCards(pc.data(), 2, tc.data(), 3, counts);
        decideTexts(pairTexts, pc.data(), tripleTexts, tc.data(), counts, description, nullptr, nullptr, nullptr);
    }
    return bestCode;
}

// ---- Starting hands and ranges ------------------------------------------------------

int Hand::getHandIndex(const wxString& hand)
{
    const size_t length = hand.length();
    if (length == 2)
    {
        const int p = gridPosition(hand[0]);
        // Pairs lie on the grid diagonal, 14 cells apart: QQ has position 2 and index 28.
        return p >= 0 && hand[0] == hand[1] ? 14 * p : -1;
    }
    if (length == 3)
    {
        const int high = gridPosition(hand[0]);
        const int low = gridPosition(hand[1]);
        // The higher rank must come first, so "KAs" is refused and callers run descOrder
        // beforehand. For accepted hands suited and offsuit swap row and column: AJs is 13 * 0 + 3
        // = 3, and AJo is 13 * 3 + 0 = 39.
        if (high < 0 || low < 0 || high >= low)
            return -1;
        if (hand[2] == 's')
            return 13 * high + low;
        if (hand[2] == 'o')
            return 13 * low + high;
    }
    return -1;
}

// Walks one line of the grid from its strongest hand to its weakest and writes each unbroken run
// of set flags as one item. The flags array must have 169 entries, because end is capped at that
// number and not at the array's real size.
wxString Hand::abbreviateWalk(const bool* flags, int first, int end, int step)
{
    wxString result;
    if (step < 1 || first < 0)
        return result;
    if (end > 169)
        end = 169;
    int runStart = -1;
    int runLast = -1;
    auto flush = [&]() {
        // A run that begins at the top of the line is written with a plus: AA, KK and QQ become
        // "QQ+". A run that starts lower names both ends, weaker first, so QQ, JJ and TT become
        // "TT-QQ". A single hand stands alone, even at the top.
        if (runStart < 0)
            return;
        if (!result.empty())
            result << ',';
        if (runStart == runLast)
            result << m_hands[static_cast<size_t>(runStart)];
        else if (runStart == first)
            result << m_hands[static_cast<size_t>(runLast)] << '+';
        else
            result << m_hands[static_cast<size_t>(runLast)] << '-' << m_hands[static_cast<size_t>(runStart)];
        runStart = -1;
    };
    for (int index = first; index < end; index += step)
    {
        if (flags[index])
        {
            if (runStart < 0)
                runStart = index;
            runLast = index;
        }
        else
            flush();
    }
    // A run that reaches the end of the line has not met a gap to close it, so it is written here.
    flush();
    return result;
}

wxString Hand::abbreviate(const wxString& list)
{
    // Flags make the order of the input irrelevant and merge duplicates; items that are not
    // starting hands are left out of the result.
    bool flags[169] = {};
    const wxStringArray items = wxTokenize(list, ", ", false);
    for (const wxString& item : items)
    {
        const int index = getHandIndex(item);
        if (index >= 0)
            flags[index] = true;
    }

    auto append = [](wxString& to, const wxString& items) {
        if (items.empty())
            return;
        if (!to.empty())
            to << ',';
        to << items;
    };
    wxString result = abbreviateWalk(flags, 0, 169, 14);
    wxString suited;
    // Row i holds the suited hands with the same high card, from just right of the diagonal to the
    // end of the row: 1 to 12 is AKs to A2s, and 15 to 25 is KQs to K2s.
    for (int i = 0; i < 12; ++i)
        append(suited, abbreviateWalk(flags, 14 * i + 1, 13 * (i + 1), 1));
    wxString offsuit;
    // Offsuit hands with the same high card run down a column, hence the step of 13: AKo is 13,
    // AQo is 26 and A2o is 156. The next column starts at 27 with KQo.
    for (int j = 0; j < 12; ++j)
        append(offsuit, abbreviateWalk(flags, 13 + 14 * j, 169, 13));
    append(result, suited);
    append(result, offsuit);
    return result;
}

// Writes each token out as single hands: "TT+" becomes TT,JJ,QQ,KK,AA and "ATs-AQs" becomes
// ATs,AJs,AQs. A plus token whose base is not a starting hand empties the whole result, not just
// its own part.
wxString Hand::unabbreviate(const wxString& range)
{
    wxString result;
    const wxStringArray tokens = wxTokenize(range, ", ", false);
    for (const wxString& token : tokens)
    {
        wxString hands;
        if (token.EndsWith("+"))
        {
            wxString base = token.BeforeFirst('+');
            descOrder(base);
            // Splitting "AT+" into "ATo+" and "ATs+" ends the recursion after one level, since
            // those bases have three characters and take the other branch.
            if (base.length() == 2 && base[0] != base[1])
            {
                // Two ranks without a suit letter: both the offsuit and the suited line.
                const wxString offsuit = unabbreviate(base + "o+");
                const wxString suited = unabbreviate(base + "s+");
                if (offsuit.empty() || suited.empty())
                    return wxString();
                hands << offsuit << ',' << suited;
            }
            else
            {
                if (getHandIndex(base) < 0)
                    return wxString();
                hands = base;
                for (wxString next = descNextHigher(base); !next.empty(); next = descNextHigher(next))
                    hands << ',' << next;
            }
        }
        else if (token.Contains("-"))
        {
            wxString first = token.BeforeFirst('-');
            wxString second = token.AfterFirst('-');
            descOrder(first);
            descOrder(second);
            // The weaker end (the larger index) starts the walk up the line.
            if (getHandIndex(second) > getHandIndex(first))
                std::swap(first, second);
            hands = first;
            // The walk normally stops at the second end. If that hand is not on the line of the
            // first, or the first is no starting hand, descNextHigher runs out and the break ends
            // the loop.
            for (wxString current = first; current != second;)
            {
                current = descNextHigher(current);
                if (current.empty())
                    break;
                hands << ',' << current;
            }
        }
        else
        {
            // A plain token is not checked; it is passed on with at most its two ranks swapped, so
            // "KAs" comes out as "AKs".
            hands = token;
            descOrder(hands);
        }
        if (hands.empty())
            continue;
        if (!result.empty())
            result << ',';
        result << hands;
    }
    return result;
}

// Does the same for hands written as two real cards of one suit, such as "Ah9h+", and passes other
// tokens through for unabbreviate's notation to remain usable beside them. An empty result with
// error set reports a plus token or a range that was refused.
wxString Hand::unabbreviateSuited(const wxString& range, wxString& error)
{
    wxString result;
    const wxStringArray tokens = wxTokenize(range, ", ", false);
    for (const wxString& token : tokens)
    {
        wxString items;
        if (token.EndsWith("+"))
        {
            const wxString base = token.BeforeFirst('+');
            wxString reason;
            // An empty reason means the base was not four characters long, so it is some other
            // kind of token and is kept. A filled one means it looked like two cards but was
            // wrong.
            if (isValidSuitedHand(base, reason))
            {
                // A lower-case rank ("ah9h+") is read as the upper-case one.
                wxString high;
                wxString low;
                separateCards(upperRank(base.Mid(0, 2)) + upperRank(base.Mid(2, 2)), high, low, true);
                const wxUniChar suit = low[1];
                // The high card stays and the kicker climbs to just below it: "Ah9h+" gives Ah9h,
                // AhTh, AhJh, AhQh and AhKh.
                for (int kicker = cardRank(low); kicker < cardRank(high); ++kicker)
                    items << high << kRankChars[kicker] << suit << ',';
            }
            else if (!reason.empty())
            {
                error = reason;
                return wxString();
            }
            else
            {
                items = token;
                descOrder(items);
            }
        }
        else if (token.Contains("-"))
        {
            wxString ends[2] = {token.BeforeFirst('-'), token.AfterFirst('-')};
            bool valid = true;
            for (wxString& end : ends)
            {
                wxString high;
                wxString low;
                separateCards(end, high, low, true);
                end = high + low;
                if (!isValidSuitedHand(end, error))
                    valid = false;
            }
            if (!valid)
                items = token;
            else
            {
                wxString highs[2];
                wxString lows[2];
                // The first split compared the ranks as typed, and a lower-case letter reads as -1
                // there. The ends are therefore upper-cased and put in order once more before
                // their ranks are used.
                for (int e = 0; e < 2; ++e)
                    separateCards(upperRank(ends[e].Mid(0, 2)) + upperRank(ends[e].Mid(2, 2)), highs[e], lows[e], true);
                const int highRank = cardRank(highs[0]);
                // A range varies only the kicker, so "Ah9h-Kh9h" is refused here, while
                // "Ah9h-AhQh" goes on.
                if (highRank != cardRank(highs[1]))
                {
                    error = token + " High ranking cards in suited range must match.";
                    return wxString();
                }
                int from = cardRank(lows[0]);
                int to = cardRank(lows[1]);
                // The two ends may be typed in either order; the loop below needs the lower kicker
                // first.
                if (from > to)
                    std::swap(from, to);
                const wxUniChar suit = lows[0][1];
                for (int kicker = from; kicker <= to; ++kicker)
                    if (kicker != highRank)
                        items << highs[0] << kRankChars[kicker] << suit << ',';
            }
        }
        else
        {
            items = token;
            descOrder(items);
        }
        if (!result.empty())
            result << ',';
        result << items;
    }
    return result;
}

void Hand::descOrder(wxString& hand)
{
    // Only a hand with a suit letter can be out of order. Pairs, two-rank bases and longer texts
    // stay as they are.
    if (hand.length() != 3)
        return;
    if (orderValue(hand[0]) < orderValue(hand[1]))
    {
        const wxUniChar first = hand[0];
        hand[0] = hand[1];
        hand[1] = first;
    }
}

wxString Hand::descNextHigher(const wxString& hand)
{
    // Only starting hands have a line to walk, so every walk ends.
    if (getHandIndex(hand) < 0)
        return wxString();
    const int high = rankOfChar(hand[0]);
    // The next pair up doubles the following rank letter, so TT gives JJ; aces have nothing above
    // them and return an empty text, which ends the caller's walk.
    if (hand.length() == 2)
        return high == 12 ? wxString() : wxString(kRankChars[high + 1], 2);
    const int kicker = rankOfChar(hand[1]);
    // The kicker must stay below the high card: QTs leads to QJs, and QJs ends the line because
    // the next step would be a pair.
    if (kicker + 1 >= high)
        return wxString();
    wxString next(hand);
    next[1] = kRankChars[kicker + 1];
    return next;
}

bool Hand::isSingleCard(const wxString& text)
{
    if (text.length() != 2)
        return false;
    // The rank is accepted in either case but the suit in lower case only, so "Ah" and "ah" pass
    // and "AH" does not.
    return rankOfChar(wxString(text[0]).Upper()[0]) >= 0 && suitOfChar(text[1]) >= 0;
}

bool Hand::isValidSuitedHand(const wxString& cards, wxString& error)
{
    // A wrong length returns false without touching error, which lets unabbreviateSuited tell a
    // different kind of token from a faulty pair of cards.
    if (cards.length() != 4)
        return false;
    const wxString first = cards.Mid(0, 2);
    const wxString second = cards.Mid(2, 2);
    if (!isSingleCard(first) || !isSingleCard(second))
    {
        error = cards + " not single cards.";
        return false;
    }
    if (first[1] != second[1])
    {
        error = cards + " suits must match.";
        return false;
    }
    // "Ah" and "ah" are the same card: the rank letter is read in either case.
    if (upperRank(first) == upperRank(second))
    {
        error = cards + " duplicate card.";
        return false;
    }
    return true;
}

void Hand::separateCards(const wxString& cards, wxString& first, wxString& second, bool order)
{
    // The first output is written while cards is still needed for the second, so neither output
    // may be the same string as the input.
    first = cards.Mid(0, 2);
    second = cards.Mid(2, 2);
    if (order && cardRank(first) < cardRank(second))
        std::swap(first, second);
}

// Joins runs of n single cards into one item and leaves other items alone: with n = 2, "Ah,Kh,QQ"
// becomes "AhKh,QQ". A group that is cut short or broken by another item makes the whole result
// empty.
wxString Hand::groupSingleCards(const wxString& list, int n)
{
    if (n < 1)
        n = 1;
    const wxStringArray items = wxTokenize(list, ",", false);
    const int count = items.getCount();
    wxString result;
    int k = 0;
    while (k < count)
    {
        wxString item = items[k];
        int used = 1;
        if (isSingleCard(item))
        {
            // Checked before the loop reads ahead, so items[k + m] stays inside the list.
            if (count - k < n)
                return wxString();
            for (int m = 1; m < n; ++m)
            {
                if (!isSingleCard(items[k + m]))
                    return wxString();
                item << items[k + m];
            }
            used = n;
        }
        if (k > 0)
            result << ',';
        result << item;
        k += used;
    }
    return result;
}
