/*
 * Works on cards and hands as text, in two halves. The first counts ranks and suits of hole and
 * board cards, decides the made hand from those counts and can also give its wording, its best
 * five cards and a tie value; the Omaha routine runs the same two steps on each two-plus-three
 * combination. The second half reads and writes starting-hand ranges over a 13 by 13 grid, where a
 * hand's index gives its place on a line of pairs, suited or offsuit hands. Counting has to come
 * before deciding, and both must see the same cards.
 */
#include "HandHistory/Hand.h"

#include <utility>
#include <vector>

#include "Core/StringFunctions.h"

namespace
{
// The position in this string is the rank index used throughout, 0 for the deuce to 12 for the
// ace. Grid order runs the other way, so a grid position is 12 minus the rank index.
const char kRankChars[] = "23456789TJQKA";
const char kSuitChars[] = "cdhs";
// Rank characters in grid order, strongest first.
const char kGridRanks[] = "AKQJT98765432";

// Indexed by rank index. The singular names serve single cards and the tops of straights and
// flushes, the plural ones groups of equal rank.
const char* const kSingular[13] = {"Two", "Three", "Four", "Five",  "Six",   "Seven", "Eight",
                                   "Nine", "Ten",  "Jack", "Queen", "King", "Ace"};
const char* const kPlural[13] = {"Twos", "Threes", "Fours", "Fives",  "Sixes", "Sevens", "Eights",
                                 "Nines", "Tens",  "Jacks", "Queens", "Kings", "Aces"};
// Indexed by hand type code. The codes rise with strength, which lets hands be compared by code
// alone before any tie value is looked at.
const char* const kTypeNames[9] = {"High Card", "One Pair",   "Two Pair",       "Three of a Kind", "Straight",
                                   "Flush",     "Full House", "Four of a Kind", "Straight Flush"};

// Only upper-case letters count as ranks, so text that may hold "ah" has to go through upperRank
// first. The -1 for other characters sorts below the deuce in comparisons.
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

// A text of one character has a rank but no suit, so it can still count towards pairs and
// straights but not towards a flush.
inline int suitOf(const wxString& card)
{
    return card.length() < 2 ? -1 : suitOfChar(card[1]);
}

// Position of a rank character in grid order (A 0 ... 2 12), -1 for anything else.
inline int gridPosition(wxUniChar c)
{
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

// Fills the grid row by row with index 13 * i + j. Pairs lie on the diagonal, suited hands right
// of it and offsuit hands left of it, with the stronger rank written first in both: AKs is row 0,
// column 1, index 1, and AKo is row 1, column 0, index 13. getHandIndex computes the same
// positions from the text, so the two must change together.
std::array<wxString, 169> makeHands()
{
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

// ---- Made hands on plain card lists (the Omaha combinations are not arrays) ---------

struct Cards
{
    // Both lists are borrowed pointers, so the texts must outlive the struct and any picker built
    // on it.
    const wxString* hole;
    int holeCount;
    const wxString* board;
    int boardCount;
};

// Adds to the rank and suit counts without clearing them, so the struct must come in zeroed. From
// the counts it then derives the distinct ranks from high to low and the order in which the rank
// groups play.
void countCardsOf(const Cards& cards, Hand::cardCounts& counts)
{
    auto countOne = [&](const wxString& card) {
        if (card.empty())
            return;
        // Rank and suit are counted independently, so a card with only one readable character
        // still adds to that one count.
        const int rank = rankOf(card);
        if (rank >= 0)
            ++counts.ranks[rank];
        const int suit = suitOf(card);
        if (suit >= 0)
            ++counts.suits[suit];
    };
    for (int i = 0; i < cards.holeCount; ++i)
        countOne(cards.hole[i]);
    for (int i = 0; i < cards.boardCount; ++i)
        countOne(cards.board[i]);

    int distinct = 0;
    for (int rank = 12; rank >= 0; --rank)
        if (counts.ranks[rank] != 0)
            counts.descending[distinct++] = rank;
    counts.distinct = distinct;

    // The groups that fill the first four cards play by size, everything after them by
    // rank: once four cards are placed every remaining count is capped at one, so A A K K
    // 5 5 Q plays the queen fifth, not the third pair.
    int remaining[13];
    // A working copy is needed because the loop below clears and caps its entries, while decideOf
    // still reads the full group sizes from counts.ranks.
    for (int rank = 0; rank < 13; ++rank)
        remaining[rank] = counts.ranks[rank];
    int placed = 0;
    for (int k = 0; k < distinct; ++k)
    {
        int best = -1;
        int bestCount = 0;
        for (int d = 0; d < distinct; ++d)
        {
            const int rank = counts.descending[d];
            // The scan runs from the highest rank down and replaces only on a strictly larger
            // count, so of two equal groups the higher rank plays first.
            if (remaining[rank] > bestCount)
            {
                best = rank;
                bestCount = remaining[rank];
            }
        }
        if (best < 0)
            break;
        counts.order[k] = best;
        remaining[best] = 0;
        placed += bestCount;
        // With 9 9 9 9 5 5 K the nines place four cards, the fives are capped to one, and the king
        // comes next as the higher single card.
        if (placed >= 4)
            for (int d = 0; d < distinct; ++d)
            {
                int& count = remaining[counts.descending[d]];
                if (count > 1)
                    count = 1;
            }
    }
}

// Takes cards for the best five: from the board while one is left there, else from
// the hole, never the same card twice.
class CardPicker
{
public:
    // Slots number the board cards first and the hole cards after them. Up to 16 cards use the
    // buffer inside the object, to which m_used then points, so a picker must not be copied;
    // larger lists use the vector.
    explicit CardPicker(const Cards& cards)
        : m_cards(cards)
    {
        const size_t total = static_cast<size_t>(cards.boardCount + cards.holeCount);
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

    // The first unused card of the rank (and of the suit unless it is -1), or null.
    const wxString* take(int rank, int suit)
    {
        // The returned pointer refers to the text in the caller's list, not to a copy. The slot is
        // marked used at once, so asking again for the same rank yields the next card of the
        // group.
        for (int i = 0; i < m_cards.boardCount; ++i)
            if (fits(m_cards.board[i], i, rank, suit))
                return use(m_cards.board[i], i);
        for (int i = 0; i < m_cards.holeCount; ++i)
            if (fits(m_cards.hole[i], m_cards.boardCount + i, rank, suit))
                return use(m_cards.hole[i], m_cards.boardCount + i);
        return nullptr;
    }

private:
    bool fits(const wxString& card, int slot, int rank, int suit) const
    {
        return !m_used[slot] && rankOf(card) == rank && (suit < 0 || suitOf(card) == suit);
    }
    const wxString* use(const wxString& card, int slot)
    {
        m_used[slot] = 1;
        return &card;
    }

    const Cards& m_cards;
    char m_small[16];
    std::vector<char> m_large;
    char* m_used;
};

// Top rank of the highest run of five ranks in the mask (bit r for rank r), the wheel
// (A 5 4 3 2) counting as a run topped by the five; -1 when there is none.
int straightTop(uint32_t mask)
{
    // Going from the ace down finds the highest run first. The wheel is tested last, so A 2 3 4 5
    // 6 gives 4, the index of the six, and not 3, the index of the five.
    for (int top = 12; top >= 4; --top)
    {
        const uint32_t run = 0x1Fu << (top - 4);
        if ((mask & run) == run)
            return top;
    }
    const uint32_t wheel = (1u << 12) | 0xFu;
    return (mask & wheel) == wheel ? 3 : -1;
}

// Returns the type code, or -1 with the outputs untouched when no card has a readable rank. Each
// output pointer may be null; bestFive needs room for five texts. The counts must come from
// countCardsOf over the same cards, since flush and best-five steps go back to the card texts.
int decideOf(const Cards& cards, const Hand::cardCounts& counts, wxString* description, wxString* bestFive,
             int32_t* tieValue)
{
    const int distinct = counts.distinct;
    if (distinct <= 0)
        return -1;

    const int first = counts.order[0];
    const int second = distinct > 1 ? counts.order[1] : -1;
    const int firstCount = counts.ranks[first];
    // The uncapped count is used here, so K K K 7 7 7 has a second group of three and is a full
    // house, kings full of sevens.
    const int secondCount = second >= 0 ? counts.ranks[second] : 0;
    int groupCode = Hand::HIGH_CARD;
    if (firstCount >= 4)
        groupCode = Hand::FOUR_OF_A_KIND;
    else if (firstCount == 3)
        groupCode = secondCount >= 2 ? Hand::FULL_HOUSE : Hand::THREE_OF_A_KIND;
    else if (firstCount == 2)
        groupCode = secondCount >= 2 ? Hand::TWO_PAIR : Hand::ONE_PAIR;

    int code = groupCode;
    int top = -1;       // straight or straight flush
    int flushSuit = -1;
    int flushHigh = -1;
    uint32_t flushMask = 0;

    // Five cards of one suit or a run of five need at least five different ranks, so hands with
    // three or fewer are settled by their groups.
    if (distinct > 3)
    {
        // A flush needs five of one suit; with more than seven cards a suit of four may
        // come before it in c d h s order, so look for five first.
        for (int suit = 0; suit < 4 && flushSuit < 0; ++suit)
            if (counts.suits[suit] >= 5)
                flushSuit = suit;
        if (flushSuit >= 0)
        {
            // The flush suit gets a rank mask of its own, because a straight flush and the flush's
            // high card must be found among the cards of that suit only.
            auto collect = [&](const wxString* list, int n) {
                for (int i = 0; i < n; ++i)
                {
                    const int rank = rankOf(list[i]);
                    if (rank >= 0 && suitOf(list[i]) == flushSuit)
                        flushMask |= 1u << rank;
                }
            };
            collect(cards.hole, cards.holeCount);
            collect(cards.board, cards.boardCount);
            for (int d = 0; d < distinct && flushHigh < 0; ++d)
                if (flushMask & (1u << counts.descending[d]))
                    flushHigh = counts.descending[d];
            // Suits are counted even where the rank is unreadable. If no card of the suit gives a
            // rank there is no high card to name, so the flush is dropped before flushHigh could
            // index a name table with -1.
            if (flushHigh < 0)
                flushSuit = -1;
        }

        uint32_t rankMask = 0;
        for (int d = 0; d < distinct; ++d)
            rankMask |= 1u << counts.descending[d];
        const int straight = distinct >= 5 ? straightTop(rankMask) : -1;

        // A straight and a flush together are not enough: 9h 8h 7h 6h 5c 2h has both but is only a
        // flush. The top also comes from the suit's own mask, since 9h 8h 7h 6h 5h with Tc has a
        // ten-high straight but a nine-high straight flush.
        if (flushSuit >= 0 && straight >= 0 && straightTop(flushMask) >= 0)
        {
            code = Hand::STRAIGHT_FLUSH;
            top = straightTop(flushMask);
        }
        else if (flushSuit >= 0)
            code = Hand::FLUSH;
        else if (straight >= 0)
        {
            code = Hand::STRAIGHT;
            top = straight;
        }
        // Only more than seven cards can hold a full house or four of a kind beside a
        // flush or straight; the groups beat those.
        if ((code == Hand::STRAIGHT || code == Hand::FLUSH) && groupCode >= Hand::FULL_HOUSE)
            code = groupCode;
    }

    // The tie value compares hands of the same code and holds just the ranks that the description
    // names. Kings and nines give 100 * 11 + 7 = 1107; the factor 100 keeps the first rank
    // dominant, as the second is at most 12. Kickers do not enter.
    if (tieValue)
    {
        switch (code)
        {
        case Hand::TWO_PAIR:
        case Hand::FULL_HOUSE: *tieValue = 100 * first + second; break;
        case Hand::STRAIGHT:
        case Hand::STRAIGHT_FLUSH: *tieValue = top; break;
        case Hand::FLUSH: *tieValue = flushHigh; break;
        default: *tieValue = first; break;
        }
    }

    if (description)
    {
        switch (code)
        {
        case Hand::HIGH_CARD: *description = wxString::Format("High Card, %s", kSingular[first]); break;
        case Hand::ONE_PAIR: *description = wxString::Format("One Pair, %s", kPlural[first]); break;
        case Hand::TWO_PAIR:
            *description = wxString::Format("Two Pair, %s and %s", kPlural[first], kPlural[second]);
            break;
        case Hand::THREE_OF_A_KIND: *description = wxString::Format("Three of a Kind, %s", kPlural[first]); break;
        case Hand::STRAIGHT: *description = wxString::Format("Straight, %s High", kSingular[top]); break;
        case Hand::FLUSH: *description = wxString::Format("Flush, %s High", kSingular[flushHigh]); break;
        case Hand::FULL_HOUSE:
            *description = wxString::Format("Full House, %s full of %s", kPlural[first], kPlural[second]);
            break;
        case Hand::FOUR_OF_A_KIND: *description = wxString::Format("Four of a Kind, %s", kPlural[first]); break;
        // A royal flush has no code of its own; it is the straight flush whose top is the ace.
        case Hand::STRAIGHT_FLUSH:
            *description =
                top == 12 ? wxString("Royal Flush") : wxString::Format("Straight Flush, %s High", kSingular[top]);
            break;
        }
    }

    if (bestFive)
    {
        CardPicker picker(cards);
        int taken = 0;
        // A card that cannot be found leaves an empty text in its place, so the five positions
        // keep their meaning.
        auto put = [&](const wxString* card) { bestFive[taken++] = card ? *card : wxString(); };
        if (code == Hand::STRAIGHT || code == Hand::STRAIGHT_FLUSH)
        {
            const int suit = code == Hand::STRAIGHT_FLUSH ? flushSuit : -1;
            for (int k = 0; k < 5; ++k)
            {
                const int rank = top - k < 0 ? 12 : top - k; // the wheel ends with its ace
                put(picker.take(rank, suit));
            }
        }
        else if (code == Hand::FLUSH)
        {
            // Walks the suit's mask from the ace down and stops at five, so a sixth or seventh
            // card of the suit is left out.
            for (int rank = 12; rank >= 0 && taken < 5; --rank)
                if (flushMask & (1u << rank))
                    put(picker.take(rank, flushSuit));
        }
        else
        {
            // Groups are laid out whole in playing order: A A K K 5 5 Q fills the five places with
            // both aces, both kings and the queen.
            for (int k = 0; k < distinct && taken < 5; ++k)
            {
                const int rank = counts.order[k];
                for (int c = 0; c < counts.ranks[rank] && taken < 5; ++c)
                    put(picker.take(rank, -1));
            }
        }
        // With fewer than five cards the rest of the array is cleared, so a reused array keeps no
        // texts from an earlier hand.
        while (taken < 5)
            bestFive[taken++] = wxString();
    }
    return code;
}

Cards cardsOf(const wxStringArray& hole, const wxStringArray& board)
{
    return Cards{hole.begin(), hole.getCount(), board.begin(), board.getCount()};
}
} // namespace

// Built during static initialization from constant character data, so it needs nothing else to be
// ready. Static initializers in other source files cannot rely on it being filled yet.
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

// Any code outside 0 to 8, including the -1 for an undecided hand, gives an empty name.
wxString Hand::getHandTypeName(int code)
{
    return code >= 0 && code <= 8 ? wxString(kTypeNames[code]) : wxString();
}

void Hand::countCards(const wxStringArray& hole, const wxStringArray& board, cardCounts& counts)
{
    countCardsOf(cardsOf(hole, board), counts);
}

// The counts must be those countCards made from the same two arrays; a mismatch would name groups
// whose cards cannot be found.
int Hand::decideHandType(const wxStringArray& hole, const wxStringArray& board, const cardCounts& counts,
                         wxString* description, wxString* bestFive, int32_t* tieValue)
{
    return decideOf(cardsOf(hole, board), counts, description, bestFive, tieValue);
}

int Hand::handTypeHoldem(const wxStringArray& hole, const wxStringArray& board, wxString* description)
{
    const Cards cards = cardsOf(hole, board);
    cardCounts counts;
    countCardsOf(cards, counts);
    return decideOf(cards, counts, description, nullptr, nullptr);
}

// Tries each pair of hole cards with each triple of board cards, since Omaha uses exactly two and
// three. That is 6 * 10 = 60 combinations on a full board and 6 on a flop. Without four hole cards
// and at least three board cards it returns -1 and leaves the description alone.
int Hand::handTypeOmaha(const wxStringArray& hole, const wxStringArray& board, wxString* description)
{
    const int boardCount = board.getCount();
    if (hole.getCount() != 4 || boardCount < 3)
        return -1;

    static const int kPairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    int bestCode = -1;
    int32_t bestTie = 0;
    wxString bestPair[2];
    wxString bestTriple[3];

    // These working texts are overwritten for each combination while Cards only points at them, so
    // a better combination has to be copied out to survive the next step.
    wxString pair[2];
    wxString triple[3];
    for (const auto& p : kPairs)
    {
        pair[0] = hole[p[0]];
        pair[1] = hole[p[1]];
        for (int a = 0; a < boardCount; ++a)
            for (int b = a + 1; b < boardCount; ++b)
                for (int c = b + 1; c < boardCount; ++c)
                {
                    triple[0] = board[a];
                    triple[1] = board[b];
                    triple[2] = board[c];
                    const Cards cards{pair, 2, triple, 3};
                    cardCounts counts;
                    countCardsOf(cards, counts);
                    int32_t tie = 0;
                    const int code = decideOf(cards, counts, nullptr, nullptr, &tie);
                    // On an equal code and tie value the earlier combination stays. That cannot
                    // alter the description, which is made from the same ranks.
                    if (code > bestCode || (code == bestCode && tie > bestTie))
                    {
                        bestCode = code;
                        bestTie = tie;
                        bestPair[0] = pair[0];
                        bestPair[1] = pair[1];
                        bestTriple[0] = triple[0];
                        bestTriple[1] = triple[1];
                        bestTriple[2] = triple[2];
                    }
                }
    }
    if (description && bestCode >= 0)
    {
        // Only the kept combination needs its text.
        const Cards cards{bestPair, 2, bestTriple, 3};
        cardCounts counts;
        countCardsOf(cards, counts);
        decideOf(cards, counts, description, nullptr, nullptr);
    }
    return bestCode;
}

// ---- Starting hands and ranges ------------------------------------------------------

int Hand::getHandIndex(const wxString& hand)
{
    // Inverse of the grid table, -1 for anything that is not a starting hand. QQ has grid position
    // 2 and index 14 * 2 = 28.
    const size_t length = hand.length();
    if (length == 2)
    {
        const int p = gridPosition(hand[0]);
        return p >= 0 && hand[0] == hand[1] ? 14 * p : -1;
    }
    if (length == 3)
    {
        const int high = gridPosition(hand[0]);
        const int low = gridPosition(hand[1]);
        // Grid positions grow as ranks fall, so the stronger rank must have the smaller one. "KAs"
        // is refused until descOrder turns it round, and "AAs" because a pair takes no suit
        // letter.
        if (high < 0 || low < 0 || high >= low)
            return -1;
        if (hand[2] == 's')
            return 13 * high + low;
        if (hand[2] == 'o')
            return 13 * low + high;
    }
    return -1;
}

// Walks one line of the grid from its strongest hand at `first` towards weaker ones, `end`
// excluded, and writes each unbroken run of set flags as one item. A run that begins at the strong
// end becomes "+": flags 0, 14 and 28 in the pair line give "QQ+". A run elsewhere is written
// weaker end first, so 28 and 42 give "JJ-QQ".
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
    // A run that reaches the end of the line has met no cleared flag to close it, so it is written
    // here.
    flush();
    return result;
}

// Goes through one flag per grid cell, so order and duplicates in the list do not matter and items
// that are no starting hand are dropped.
wxString Hand::abbreviate(const wxString& list)
{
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
    // The diagonal has step 14. Below, suited hands are the part of row i right of it, for aces
    // indexes 1 to 12, and offsuit hands the part of column j beneath it with step 13, for aces
    // 13, 26 and so on to 156.
    wxString result = abbreviateWalk(flags, 0, 169, 14);
    wxString suited;
    for (int i = 0; i < 12; ++i)
        append(suited, abbreviateWalk(flags, 14 * i + 1, 13 * (i + 1), 1));
    wxString offsuit;
    for (int j = 0; j < 12; ++j)
        append(offsuit, abbreviateWalk(flags, 13 + 14 * j, 169, 13));
    append(result, suited);
    append(result, offsuit);
    return result;
}

// Writes a range out hand by hand. A "+" token whose base is no starting hand empties the whole
// result, while a plain token is only put in order and passed on without a check.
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
            // "AT+" is expanded as "ATo+" and "ATs+". The nested calls go no deeper, because their
            // base has three characters; that length is also what lets descOrder put "TA" right
            // there.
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
                // The base itself is already in the list, and the walk adds stronger hands until
                // the line ends: "JJ+" gives JJ, QQ, KK, AA.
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
            // Stops at the second end or, if that is not met on this line, when descNextHigher has
            // nothing higher to give. Without that break, ends on different lines would loop for
            // ever.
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

// Expands ranges of exact suited cards, such as "AhTh+", and leaves general tokens such as "ATs+"
// in the form unabbreviate reads. An invalid "+" hand or unequal high cards in a "-" range set the
// error and return an empty text.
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
            // A false result with an empty reason means the base does not have four characters, so
            // the token is a general one and not a mistake.
            if (isValidSuitedHand(base, reason))
            {
                // A lower-case rank ("ah9h+") is read as the upper-case one.
                wxString high;
                wxString low;
                separateCards(upperRank(base.Mid(0, 2)) + upperRank(base.Mid(2, 2)), high, low, true);
                const wxUniChar suit = low[1];
                // The kicker climbs to just below the high card: "AhTh+" gives AhTh, AhJh, AhQh
                // and AhKh.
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
                // The end is rebuilt with its higher card first before it is checked. A general
                // end such as "ATs" fails on its length, and then the whole token is kept as
                // written.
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
                for (int e = 0; e < 2; ++e)
                    separateCards(upperRank(ends[e].Mid(0, 2)) + upperRank(ends[e].Mid(2, 2)), highs[e], lows[e], true);
                const int highRank = cardRank(highs[0]);
                if (highRank != cardRank(highs[1]))
                {
                    error = token + " High ranking cards in suited range must match.";
                    return wxString();
                }
                int from = cardRank(lows[0]);
                int to = cardRank(lows[1]);
                // The ends may come in either order; "AhQh-Ah9h" and "Ah9h-AhQh" both run over
                // kickers 7 to 10, nine to queen.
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

// Puts the stronger rank first in three-character hands, "TAs" becoming "ATs". Other lengths stay
// as they are: a pair needs no ordering, and four characters are exact cards, which separateCards
// orders.
void Hand::descOrder(wxString& hand)
{
    if (hand.length() != 3)
        return;
    if (orderValue(hand[0]) < orderValue(hand[1]))
    {
        // The character is copied by value first, as the next assignment overwrites its place in
        // the string.
        const wxUniChar first = hand[0];
        hand[0] = hand[1];
        hand[1] = first;
    }
}

// The next stronger hand on the same line, or an empty text at its end, which the range walks use
// as their stop. Pairs rise by rank up to the aces; other hands keep the high card and raise the
// kicker, so T8o gives T9o and T9o gives nothing.
wxString Hand::descNextHigher(const wxString& hand)
{
    // Only starting hands have a line to walk, so every walk ends.
    if (getHandIndex(hand) < 0)
        return wxString();
    const int high = rankOfChar(hand[0]);
    if (hand.length() == 2)
        return high == 12 ? wxString() : wxString(kRankChars[high + 1], 2);
    const int kicker = rankOfChar(hand[1]);
    // A kicker equal to the high card would make a pair with a suit letter, so the line ends one
    // rank below it.
    if (kicker + 1 >= high)
        return wxString();
    wxString next(hand);
    next[1] = kRankChars[kicker + 1];
    return next;
}

// The rank letter may be in either case, but the suit letter must be lower case.
bool Hand::isSingleCard(const wxString& text)
{
    if (text.length() != 2)
        return false;
    return rankOfChar(wxString(text[0]).Upper()[0]) >= 0 && suitOfChar(text[1]) >= 0;
}

// Has three outcomes: true, false with a message, and false with `error` untouched when the length
// is not four. Callers read the last as "not this kind of token", so `error` should be empty on
// entry where that matters.
bool Hand::isValidSuitedHand(const wxString& cards, wxString& error)
{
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

// Cuts four characters into two cards and, if asked, puts the higher rank first; equal ranks keep
// their order. Lower-case ranks count as -1, so callers that need a true order upper-case them
// first. Neither output may be the same object as `cards`, which is read again after `first` is
// written.
void Hand::separateCards(const wxString& cards, wxString& first, wxString& second, bool order)
{
    first = cards.Mid(0, 2);
    second = cards.Mid(2, 2);
    if (order && cardRank(first) < cardRank(second))
        std::swap(first, second);
}

// Joins each n successive single cards into one hand and keeps other items as they are: with n =
// 2, "Ah,Kh,QQ" becomes "AhKh,QQ". A group left incomplete, by the end of the list or by another
// kind of item, makes the whole result empty.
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
            // Checked before the inner loop, which would otherwise read past the end of the items.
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
