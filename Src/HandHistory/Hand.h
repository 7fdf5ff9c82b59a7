#pragma once

#include <array>
#include <cstdint>

#include <wx/string.h>

#include "Core/Array.h"

// Cards, made hands and starting hands in their text forms.
//
// A card is two characters, rank then suit: ranks "23456789TJQKA" (rank values 0 for the
// deuce up to 12 for the ace), suits "cdhs" (suit index 0 to 3). Only upper-case rank
// characters and lower-case suit characters count; an empty text is no card and is
// skipped wherever cards are counted.
//
// Made-hand codes run from 0 (High Card) to 8 (Straight Flush), higher is better, -1 is
// no result. They classify hands for display and statistics; exact comparisons of hands
// are the hand evaluator's job.
//
// Everything here is static and keeps no state besides constant tables, so any thread
// may call it at any time.
class Hand
{
public:
    enum
    {
        HIGH_CARD = 0,
        ONE_PAIR = 1,
        TWO_PAIR = 2,
        THREE_OF_A_KIND = 3,
        STRAIGHT = 4,
        FLUSH = 5,
        FULL_HOUSE = 6,
        FOUR_OF_A_KIND = 7,
        STRAIGHT_FLUSH = 8
    };

    // What the counting step learns about a set of cards. A fresh record is all zero;
    // countCards adds to the suit and rank counts and overwrites the rest.
    struct cardCounts
    {
        int32_t suits[4] = {};       // cards per suit index
        int32_t ranks[13] = {};      // cards per rank value
        int32_t distinct = 0;        // rank values with at least one card
        int32_t descending[13] = {}; // those rank values, highest first
        int32_t order[13] = {};      // the same values in the order they play in five cards
    };

    // ---- Cards and made hands -------------------------------------------------------

    // Rank value 0-12 of the card's first character; -1 for an empty text or a
    // character that is no rank ("1" is not a ten: only "T" is).
    static int getRank(const wxString& card);

    // "High Card" ... "Straight Flush" for codes 0-8, empty for any other code.
    static wxString getHandTypeName(int code);

    // Made-hand code of all hole and board cards together (any number of cards). With a
    // description pointer the English description ("Two Pair, Aces and Kings") is
    // stored there; without cards the result is -1 and nothing is stored.
    static int handTypeHoldem(const wxStringArray& hole, const wxStringArray& board, wxString* description);

    // Best made-hand code over every hand of exactly two of the four hole cards and
    // exactly three board cards, with that hand's description. Returns -1 and stores
    // nothing unless there are exactly four hole cards and at least three board cards.
    static int handTypeOmaha(const wxStringArray& hole, const wxStringArray& board, wxString* description);

    // The counting step over the hole cards, then the board cards.
    static void countCards(const wxStringArray& hole, const wxStringArray& board, cardCounts& counts);

    // The decision step: the made-hand code of the given cards, whose counts come from
    // countCards. Optional outputs: the description; the best five cards (five texts,
    // board cards preferred, so a hole card is among them only when the hand needs
    // it); the value that breaks ties between hands of one code (the top rank of the
    // hand, or 100 x first + second rank for Two Pair and Full House). Returns -1 when
    // the counts hold no card.
    static int decideHandType(const wxStringArray& hole, const wxStringArray& board, const cardCounts& counts,
                              wxString* description, wxString* bestFive, int32_t* tieValue);

    // ---- Starting hands and ranges --------------------------------------------------

    // The 169 starting hands as a 13 x 13 grid in rank order A K Q J T 9 8 7 6 5 4 3 2:
    // entry 13 x i + j is the pair on the diagonal ("AA", "KK" ... "22"), the suited hand
    // of ranks i and j right of it ("AKs" at 1), the offsuit hand of ranks j and i left
    // of it ("AKo" at 13). Of two related hands the stronger has the smaller index.
    static const std::array<wxString, 169> m_hands;

    // The hand's index in m_hands (exact case), -1 when it is none of them.
    static int getHandIndex(const wxString& hand);

    // The range text of a list of hands ("AA, KK, QQ, 88" gives "QQ+,88"): pairs, then
    // suited, then offsuit hands, each line of the grid written as runs ("99+",
    // "22-55", "KQo"). Items that are no starting hand are ignored.
    static wxString abbreviate(const wxString& list);

    // The range items of one line of the grid: the marked hands among first,
    // first + step ... below end, run by run, separated by ",".
    static wxString abbreviateWalk(const bool* flags, int first, int end, int step);

    // The list of hands of a range text ("99+" gives "99,TT,JJ,QQ,KK,AA"). A "+" item
    // whose hand is no starting hand makes the whole result empty.
    static wxString unabbreviate(const wxString& range);

    // Expands ranges written with two cards of one suit ("Ah9h+", "Ah6h-AhTh") into
    // single suited hands and passes every other item on (in descending order) for
    // unabbreviate. On a malformed suited item the result is empty and `error` holds
    // the message.
    static wxString unabbreviateSuited(const wxString& range, wxString& error);

    // A three-character hand with its higher rank first ("KAs" becomes "AKs"); other
    // texts stay as they are.
    static void descOrder(wxString& hand);

    // The next stronger hand on the hand's line of the grid ("A9s" gives "ATs", "KK"
    // gives "AA"); empty at the top of the line and for a text that is no starting hand.
    static wxString descNextHigher(const wxString& hand);

    // True for a four-character text of two different cards of one suit; otherwise a
    // four-character text gets the reason in `error`.
    static bool isValidSuitedHand(const wxString& cards, wxString& error);

    // The two cards of a four-character text; with `order` the higher rank comes first.
    static void separateCards(const wxString& cards, wxString& first, wxString& second, bool order);

    // The comma-separated list with every run of n single cards joined into one hand
    // ("Ah,Kh,QQ,2c,2d" with 2 gives "AhKh,QQ,2c2d"); empty when a run is short.
    static wxString groupSingleCards(const wxString& list, int n);

    // True for one card: a rank character (either case) and a lower-case suit.
    static bool isSingleCard(const wxString& text);

private:
    static int cardRank(const wxString& card);
};
