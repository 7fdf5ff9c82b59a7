// The card, hole-card and four-card tables and the made-hand names of the lookup manager.
// The tables are fixed: they are built once, on first use, from the rank orders.
#include <algorithm>
#include <mutex>
#include <vector>

#include "Core/TextHelpers.h"
#include "Database/Lookups/LookupManager.h"

namespace
{
// Highest first: the order in which the starting-hand tables are written.
const char kRanksDescending[] = "AKQJT98765432";
// Lowest first: the value of a rank is its position here.
const char kRanksAscending[] = "23456789TJQKA";
// A card index runs through one suit after another in this order, 13 cards each: 1 to 13 are
// clubs, 14 to 26 diamonds, 27 to 39 hearts and 40 to 52 spades.
const char kSuits[] = "cdhs";

// Holds the 169 starting hands in the order that defines their 1-based indexes. Each high rank
// writes its pair, then a suited and an offsuit entry for every lower rank: AA is 1, AKs 2, AKo 3.
// The ace takes 1 + 2 * 12 = 25 entries, so KK is 26. Changing the loop order renumbers the hands.
const std::vector<wxString>& holeCardTable()
{
    static const std::vector<wxString> table = [] {
        std::vector<wxString> out;
        out.reserve(169);
        for (int high = 0; high < 13; ++high)
        {
            const wxString r(kRanksDescending[high]);
            out.push_back(r + r);
            for (int low = high + 1; low < 13; ++low)
            {
                const wxString pair = r + kRanksDescending[low];
                out.push_back(pair + "s");
                out.push_back(pair + "o");
            }
        }
        return out;
    }();
    return table;
}

// Holds every four-rank combination with repeats allowed, 1820 in all. Each inner loop starts at
// the position of the one outside it, so a text always runs from high to low and each combination
// occurs once. AAAA is index 1, AAAK is 2 and 2222 is 1820.
const std::vector<wxString>& quadTable()
{
    static const std::vector<wxString> table = [] {
        std::vector<wxString> out;
        out.reserve(1820);
        for (int a = 0; a < 13; ++a)
            for (int b = a; b < 13; ++b)
                for (int c = b; c < 13; ++c)
                    for (int d = c; d < 13; ++d)
                    {
                        wxString text;
                        text << kRanksDescending[a] << kRanksDescending[b] << kRanksDescending[c]
                             << kRanksDescending[d];
                        out.push_back(text);
                    }
        return out;
    }();
    return table;
}

// Linear search that turns a table position into a 1-based index, which leaves 0 free to mean
// empty or not found. The match is exact, so a text must already be in the table's form: "AKs"
// gives 2, but "KAs" gives 0.
int findIn(const std::vector<wxString>& table, const wxString& text)
{
    if (text.empty())
        return 0;
    for (size_t i = 0; i < table.size(); ++i)
    {
        if (table[i] == text)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

// Position in A, K, ... 2 (A is 0); an unknown character counts as an ace.
int descendingPosition(wxUniChar rank)
{
    for (int i = 0; i < 13; ++i)
    {
        if (rank == kRanksDescending[i])
            return i;
    }
    return 0;
}

// 2 is 0 ... A is 12; an unknown character or an empty text is 0.
int rankValue(const wxString& card)
{
    if (card.empty())
        return 0;
    const wxUniChar rank = card[0];
    for (int i = 0; i < 13; ++i)
    {
        if (rank == kRanksAscending[i])
            return i;
    }
    return 0;
}
} // namespace

int LookupManager::getCardIndex(const wxString& card)
{
    return wxGetCardIndex(card);
}

// Splits the 1-based index into suit and rank, with the deuce lowest in each suit. Index 27 gives
// suit 26 / 13 = 2 and rank 26 % 13 = 0, hence "2h"; 52 gives "As". Anything outside 1 to 52 gives
// an empty text.
wxString LookupManager::getCardValue(int index)
{
    if (index < 1 || index > 52)
        return wxString();
    const int suit = (index - 1) / 13;
    const int rank = (index - 1) % 13;
    wxString text;
    text << kRanksAscending[rank] << kSuits[suit];
    return text;
}

int LookupManager::getCardPairIndex(const wxString& pair)
{
    return findIn(holeCardTable(), pair);
}

// An empty card has to be caught here, because makeCardPair would rank it as an ace and still
// build a text.
int LookupManager::getCardPairIndex(const wxString& card1, const wxString& card2)
{
    if (card1.empty() || card2.empty())
        return 0;
    return getCardPairIndex(makeCardPair(card1, card2));
}

// Inverse of getCardPairIndex: the table is read at index - 1, and an index outside 1 to 169 gives
// an empty text.
wxString LookupManager::getCardPairValue(int index)
{
    return index >= 1 && index <= 169 ? holeCardTable()[static_cast<size_t>(index - 1)] : wxString();
}

// Normalises two cards to the spelling used by holeCardTable, whatever their order. The rank is
// the first character of a card and the suit its last. "Kh" and "As" have positions 1 and 0, so
// the ranks are swapped and the result is "AKo".
wxString LookupManager::makeCardPair(const wxString& card1, const wxString& card2)
{
    const wxUniChar rank1 = card1.empty() ? wxUniChar(0) : card1[0];
    const wxUniChar rank2 = card2.empty() ? wxUniChar(0) : card2[0];
    const wxUniChar suit1 = card1.empty() ? wxUniChar(0) : card1.Last();
    const wxUniChar suit2 = card2.empty() ? wxUniChar(0) : card2.Last();
    const int position1 = descendingPosition(rank1);
    const int position2 = descendingPosition(rank2);
    wxString pair;
    // A pair gets no suffix, since the table stores it as two ranks only; adding one would make
    // the lookup return 0.
    if (position1 == position2)
    {
        pair << rank1 << rank2;
        return pair;
    }
    if (position1 < position2)
        pair << rank1 << rank2;
    else
        pair << rank2 << rank1;
    pair << (suit1 == suit2 ? "s" : "o");
    return pair;
}

wxString LookupManager::makeCardPair(int card1, int card2)
{
    return makeCardPair(getCardValue(card1), getCardValue(card2));
}

int LookupManager::getCardQuadIndex(const wxString& quad)
{
    return findIn(quadTable(), quad);
}

// Suits play no part in the index. The cards may come in any order, because makeCardQuad writes
// the ranks from high to low as quadTable does.
int LookupManager::getCardQuadIndex(const wxString& card1, const wxString& card2, const wxString& card3,
                                    const wxString& card4)
{
    if (card1.empty() || card2.empty() || card3.empty() || card4.empty())
        return 0;
    return getCardQuadIndex(makeCardQuad(card1, card2, card3, card4));
}

wxString LookupManager::getCardQuadValue(int index)
{
    return index >= 1 && index <= 1820 ? quadTable()[static_cast<size_t>(index - 1)] : wxString();
}

// Picks the highest remaining card four times and writes its rank. When suits is given, the suit
// letters are appended to it in the same order, after whatever it already holds. "9c", "As", "9d",
// "Kh" give "AK99" and "shcd". An empty first card ends the call with an empty text and leaves
// suits alone; a later empty card ranks as a deuce and adds no suit letter.
wxString LookupManager::makeCardQuad(const wxString& card1, const wxString& card2, const wxString& card3,
                                     const wxString& card4, wxString* suits)
{
    if (card1.empty())
        return wxString();
    const wxString* cards[4] = {&card1, &card2, &card3, &card4};
    bool taken[4] = {false, false, false, false};
    wxString quad;
    for (int round = 0; round < 4; ++round)
    {
        int best = -1;
        for (int i = 0; i < 4; ++i)
        {
            // The strict comparison keeps cards of equal rank in argument order. While best is
            // still -1 the first untaken card is accepted, so a card is found in every round.
            if (!taken[i] && (best < 0 || rankValue(*cards[i]) > rankValue(*cards[best])))
                best = i;
        }
        taken[best] = true;
        quad << kRanksAscending[rankValue(*cards[best])];
        if (suits && !cards[best]->empty())
            *suits << cards[best]->Last();
    }
    return quad;
}

wxString LookupManager::makeCardQuad(int card1, int card2, int card3, int card4)
{
    return makeCardQuad(getCardValue(card1), getCardValue(card2), getCardValue(card3), getCardValue(card4));
}

// Reorders the caller's four cards in place from high to low rank. Cards of equal rank keep their
// order because the sort is stable. Only the first card is tested for being empty; a later empty
// one sorts as a deuce.
void LookupManager::sortCards(wxString& card1, wxString& card2, wxString& card3, wxString& card4)
{
    if (card1.empty())
        return;
    // The texts are copied first, so that writing card1 below can't destroy a value still needed
    // for another card.
    std::vector<wxString> cards = {card1, card2, card3, card4};
    std::stable_sort(cards.begin(), cards.end(),
                     [](const wxString& a, const wxString& b) { return rankValue(a) > rankValue(b); });
    card1 = cards[0];
    card2 = cards[1];
    card3 = cards[2];
    card4 = cards[3];
}

// Groups are numbered from the strongest, 1 for a straight flush, to 9 for a high card; other
// numbers give an empty text.
wxString LookupManager::getHandGroupName(int group)
{
    static const char* const names[] = {"Straight Flush", "Four of a Kind", "Full House", "Flush",   "Straight",
                                        "Three of a Kind", "Two Pair",      "One Pair",   "High Card"};
    return group >= 1 && group <= 9 ? wxString(names[group - 1]) : wxString();
}

// Joins group and details, so "Flush" with "Ace High" reads "Flush, Ace High". A royal flush is
// named by its details alone. An unknown id gives a single space, so a caller can't detect it by
// testing for an empty text.
wxString LookupManager::getHandName(int handRankId)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (const hand_rank_info& rank : m_handRanks)
    {
        if (rank.id_hand_rank != handRankId)
            continue;
        if (rank.group_details == "Royal Flush")
            return rank.group_details;
        return rank.group_details.empty() ? rank.group_name : rank.group_name + ", " + rank.group_details;
    }
    return " ";
}

// Appends without looking for an existing id. Since getHandName stops at the first match, a second
// entry with the same id would not be seen.
void LookupManager::addHand(int handRankId, int groupId, const wxString& groupName, const wxString& groupDetails)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_handRanks.add({handRankId, groupId, groupName, groupDetails});
}
