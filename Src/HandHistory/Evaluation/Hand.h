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
    // Suit index 0-3 ("c", "d", "h", "s") of the card's second character; -1 for a text
    // shorter than two characters or a character that is no suit.
    static int getSuit(const wxString& card);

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
    // hand, or 100 x first + second rank for Two Pair and Full House); the flush-draw
    // positions (flop, turn) of the player's best hole card of the suit of a flush or
    // four-card flush: 11 minus its place among the cards of that suit missing from the
    // first three (flop) or four (turn) board cards, plus 10 when both hole cards are of
    // that suit. Only the entry of a three- or four-card board is written. Returns -1
    // when the counts hold no card.
    static int decideHandType(const wxStringArray& hole, const wxStringArray& board, const cardCounts& counts,
                              wxString* description, wxString* bestFive, int32_t* tieValue,
                              int32_t* flushDrawPositions = nullptr);

    // ---- Cards read once ------------------------------------------------------------
    // The analysis reads each card text once into this form and then works on ranks,
    // suits and rank masks.

    struct card
    {
        int8_t rank = -1;  // rank value, -1 when the first character is no rank
        int8_t suit = -1;  // suit index, -1 when the second character is no suit
        uint8_t index = 0; // the evaluator's card number 1-52; 0 unless the text is one card
        int32_t key = 0;   // equal exactly when the texts are equal (0: the empty text)
    };
    static card readCard(const wxString& text);

    // A short list of read cards; a longer list keeps its first kMaxCards.
    struct cardList
    {
        static constexpr int kMaxCards = 10;
        card cards[kMaxCards];
        int count = 0;

        cardList() = default;
        explicit cardList(const wxStringArray& texts);
        void add(const card& c)
        {
            if (count < kMaxCards)
                cards[count++] = c;
        }
        const card& operator[](int i) const { return cards[i]; }
    };

    // The counting and decision steps on read cards. Best five (when not null) gets five
    // positions: 0 .. boardCount - 1 for board cards, boardCount + i for hole card i, -1
    // where fewer than five cards exist.
    static void countCards(const card* hole, int holeCount, const card* board, int boardCount, cardCounts& counts);
    static int decideHandType(const card* hole, int holeCount, const card* board, int boardCount,
                              const cardCounts& counts, int* bestFive, int32_t* tieValue,
                              int32_t* flushDrawPositions);

    // ---- Street-by-street analysis --------------------------------------------------

    // One street's eight-or-better low (Omaha high-low only). Low ranks: ace 1 .. eight
    // 8; a low value is five low ranks as a decimal number, highest first (54321 best,
    // 87654 worst), a low-draw value four of them (4321 .. 8765).
    struct lowAnalysis
    {
        bool made = false;
        int32_t nut_rank = 0;               // 1 = the best low the board allows; 0 none
        int32_t value = 0;                  // the made low's value
        int32_t used_hole_ranks[2] = {};    // low ranks of the two hole cards of that low
        bool draw = false;
        int32_t draw_nut_rank = 0;          // 1 = the best low draw the board allows; 0 none
        int32_t draw_value = 0;
    };

    // What one player's hole cards did on the flop (street 0), turn (1) and river (2).
    // Tables by made-hand code and street hold only the row of that street's code. A
    // position counts from 1 = the best possible on the board; 0 is not set.
    struct analysis
    {
        // Set by the caller before the analysis: streets to analyse (1 flop, 2 up to the
        // turn, 3 up to the river; 0 or less none). At most board cards - 2 are done.
        int32_t street_count;
        int32_t hand_type[3];               // made-hand code; -1 street not analysed
        int32_t hand_class[9][3] = {};      // where the made hand stands against the board
        int32_t kicker_rank[9][3] = {};     // position of the kicker or holding
        int32_t used_hole_cards[9][3] = {}; // hole cards that take part in the made hand
        bool flags[6] = {};                 // kept for the record's callers; never set
        lowAnalysis low[3];
        int32_t gutshot[2] = {};            // 1 + index of the one-gap straight pattern
        bool double_gutshot[2] = {};
        bool open_ended[2] = {};
        bool flush_draw[3] = {};
        bool wrap[2] = {};                  // Omaha wrap draw
        int32_t wrap_outs[2] = {};
        bool backdoor_flush_draw = false;
        bool backdoor_straight_draw = false;
        uint32_t hand_value[3] = {};        // the hand evaluator's value, larger is better
        int32_t flush_draw_rank[2] = {};    // 10 and 20 are the best flush or flush draw
        uint32_t straight_outs[2] = {};     // bit r: rank r completes a straight pattern
        int32_t nut_outs[2][13] = {};       // unseen cards of a rank giving the best straight
        int32_t other_outs[2][13] = {};     // ... giving a straight that is not the best
        int32_t nut_outs_high[2][13] = {};  // top rank of the best straight that card allows
        int32_t other_outs_high[2][13] = {};
        int32_t straight_high[3] = {};      // top rank of the player's straight
        bool nut_flush_card[3] = {};

        // street_count and hand_type -1, everything else 0.
        analysis();
    };

    // Fills the record (constructed, street_count set) for two Hold'em hole cards and the
    // board in dealing order. Other than two hole cards or fewer than three board cards
    // leave the record as it is.
    static void analyzeHoldem(const wxStringArray& hole, const wxStringArray& board, analysis& result);

    // Fills the record for four Omaha hole cards: every hand of exactly two hole cards and
    // three board cards is analysed and the strongest per street kept, draws merged over
    // all of them. With `lowNumber` the eight-or-better low is analysed too and the best
    // low value over the whole board stored there (left as it is when there is none).
    // Flag bit 0 refuses a card text that occurs twice. Other than four hole cards, fewer
    // than three board cards or a refused repeat leave record and low number untouched.
    static void analyzeOmaha(const wxStringArray& hole, const wxStringArray& board, analysis& result,
                             int32_t* lowNumber, uint32_t flags);

    // The lowest three distinct low ranks (ace 1 .. eight 8) among the first street + 3
    // board cards, lowest first; returns how many were written (0-3).
    static int boardLowRanks(const wxStringArray& board, int street, int32_t* ranks);
    static int boardLowRanks(const cardList& board, int street, int32_t* ranks);

    // Position of an unpaired holding (two ranks not on the board) among all such
    // holdings when the board's own pair or three of a kind plays: holdings whose cards
    // cannot play share one position. 0 when the holding is not one of them.
    static int boardPairKicker(int high, int low, const int32_t* boardRankCounts);

    // The rank of the last card of the best five when one hole card pairs the board, or
    // the other hole card's rank when that is higher. `ranks` are the distinct ranks of
    // all cards, highest first; `pairedIsLow` says whether the low hole card is paired.
    static int pairKicker(const int32_t* ranks, int rankCount, int high, int low, const int32_t* boardRankCounts,
                          bool pairedIsLow);

    // The core: two hole cards against a board, street by street, into the record.
    // Hold'em (mode 0): the street boards are the first 3, 4 and 5 cards of `board`
    // (`streetBoard` is the same list). Omaha (mode 1): `streetBoard` is one board triple
    // used on every street and `board` the board as far as the triple's street. Writes
    // only the fields it analyses. `lowResult` (Omaha high-low, may be null) receives
    // the made-low and low-draw values of the five cards where they exist.
    static void analyzeStreets(const cardList& hole, const cardList& streetBoard, const cardList& board,
                               analysis& result, bool flushDrawPositions, int mode, int32_t* lowResult);

    // Straight outs of the flop and turn, split into outs to the best straight and to a
    // lesser one. Omaha (mode 1) counts for one hole pair on the board of `streetKind`
    // (1 flop, else turn) into the flop slot, with `allHole` the four hole cards and
    // `minimumTop` per rank the top a straight needs to be the best.
    static void countStraightOuts(const cardList& hole, const cardList& board, analysis& result, int mode,
                                  const cardList* allHole, int streetKind, const int32_t* minimumTop);

    // Omaha: keeps only the straight outs with which both cards of the pair make a
    // straight and counts them (street kind 1 flop, 2 turn, 3 river: nothing).
    static void omahaStraightOuts(const cardList& pair, const cardList& board, analysis& result,
                                  const cardList& hole, int streetKind);

    // Per rank of a next card: the top of the highest straight window holding three or
    // more of its ranks on the board ranks plus that card; 0 when there is none.
    static void boardStraightTable(uint32_t boardRanks, int32_t* table);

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

    // One street of the core: its cards, counts and decision, and what it found.
    struct streetPass;
    // The core with the counts of the street board alone and of the board alone given
    // by a caller that analyses several hole pairs against the same cards.
    static void analyzeStreets(const cardList& hole, const cardList& streetBoard, const cardList& board,
                               analysis& result, bool flushDrawPositions, int mode, int32_t* lowResult,
                               const cardCounts* streetBoardCounts, const cardCounts* boardCounts);
    // omahaStraightOuts with the board-straight tables of the flop and the turn ready.
    static void omahaStraightOuts(const cardList& pair, const cardList& board, analysis& result,
                                  const cardList& hole, int streetKind, const int32_t* flopTable,
                                  const int32_t* turnTable);
    static void evaluateStreet(streetPass& pass);
    static void storeStreet(const streetPass& pass, int street, analysis& result);
    static void classifyTwoPair(streetPass& pass);
    static void classifyTrips(streetPass& pass);
    static void classifyStraight(streetPass& pass, bool flushMode);

    // Omaha low rankings. For the board's lowest low ranks: the position of every low
    // draw and every made low among those that fit them, by the set of their low ranks
    // (bit l for low rank l, shifted down by one: bit 0 the ace), 0 where none; and the
    // counterfeit test of one street.
    static void lowPositions(const int32_t* boardLow, int boardLowCount, uint8_t* drawPositions,
                             uint8_t* madePositions);
    static void lowCounterfeit(const cardList& hole, const cardList& board, int street, lowAnalysis& low);
};
