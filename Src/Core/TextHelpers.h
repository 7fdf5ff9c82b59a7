#pragma once

#include <cstddef>
#include <cstdint>

#include <wx/string.h>

// Small text helpers shared by the parsers and views: cards and their 1-to-52 index,
// bracket matching, equity and table-count texts, comparable version texts and the
// byte encodings of hand-history files. None keeps shared state; all are safe on any
// thread.

// Card index from a card's two characters: g_cardIndexSuits[suit] + g_cardIndexRanks[rank].
// Ranks "2" to "9" are 1 to 8, "T" 9, "J" 10, "Q" 11, "K" 12, "A" 13; suits "c" 0, "d" 13,
// "h" 26, "s" 39; every other entry is 0. So "2c" is 1, "Ac" 13, "2d" 14, "As" 52.
extern const int32_t g_cardIndexRanks[88];
extern const int32_t g_cardIndexSuits[124];

// True when the text is one or more cards, each a rank from "23456789TJQKA" followed by
// a suit from "cdhs" (a board such as "AsKd7c" is valid; "" and "as" are not).
bool vnxIsValidCard(const wxString& text);
// The index (1 to 52) of a two-character card text, with exact case; 0 for any other text.
int wxGetCardIndex(const wxString& text);
// The index of the card with this rank and suit character; 0 when either is not a rank
// or suit character.
int wxGetCardIndexFast(wchar_t rank, wchar_t suit);

// The position of the bracket matching the one at `position` (forward from `open`,
// backward from `close`, counting nesting), or -1 when there is none or the character
// at `position` is neither bracket.
int vnxFindMatching(const wxString& text, int position, char open, char close);

// The equity share (0 to 1, the sign ignored) as a percentage: whole percents, except
// that a small but real equity never shows as "0%" and a near-certain one never as
// "100%" (one decimal there).
wxString vnxEquityFormat(double equity);

// The number of tables of a tournament: players / seatsPerTable when that divides
// evenly into 1, 2, 3, 5, 7, 10, 15, 20 or 40 tables; otherwise 0.
int vnxGetTableCount(int players, int seatsPerTable);

// A three-part version text ("1.2.2") made comparable. A text that does not split into
// exactly three parts at "." leaves all three numbers 0; a part that is not a number
// leaves its number 0.
class StandardizedVersion
{
public:
    explicit StandardizedVersion(const wxString& text);
    ~StandardizedVersion() {}

    // Compare this version with the one in `text` by weight: first * 65536 + second * 256
    // + third (so a part of 256 or more spills into the next: "1.0.300" > "1.1.0").
    bool operator>(const wxString& text) const;
    bool operator<(const wxString& text) const;

private:
    int64_t weight() const;

    int32_t m_major = 0;
    int32_t m_minor = 0;
    int32_t m_patch = 0;
};

// Byte-encoding detection and decoding of hand-history files. Every decoder converts as
// a whole: it gives an empty text when any byte cannot be converted.
class Unicode
{
public:
    // At least 3 bytes beginning with EF BB BF.
    static bool hasUTF8Bom(const void* data, size_t size);
    // Empty, starting with the UTF-8 mark, pure 7-bit, or the first byte at or above 80
    // hex starts a well-formed sequence (only that first sequence is examined).
    static bool isUTF8(const void* data, size_t size);
    // Starts with FF FE, or has an even count whose first little-endian unit is below 256.
    static bool isUTF16le(const void* data, size_t size);
    // At least 2 bytes starting with FE FF.
    static bool isUTF16be(const void* data, size_t size);

    static wxString fromCP1252(const void* data, size_t size);
    // Mac OS Roman, the 8-bit encoding of hand histories written on a Mac.
    static wxString fromNative(const void* data, size_t size);
    // Each skips its own byte-order mark.
    static wxString fromUTF8(const void* data, size_t size);
    static wxString fromUTF16le(const void* data, size_t size);
    static wxString fromUTF16be(const void* data, size_t size);

    // Every no-break space (U+00A0) becomes a plain space.
    static wxString fixControlChars(const wxString& text);
};
