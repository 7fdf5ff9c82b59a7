#pragma once

#include <cstddef>
#include <cstdint>

#include <wx/string.h>

#include "Core/Array.h"

// Free functions on wxString used everywhere texts are parsed (hand histories, settings,
// web data) or built (SQL, user-visible text). They keep no state, never change their
// arguments and may be called from any thread.
//
// Positions and lengths count characters of the wide string from 0 and are signed 32-bit;
// a search that finds nothing gives -1.

// ---- Searching ----------------------------------------------------------------------

// First occurrence of `what` at or after `start`, exact case. A `start` below 0 or beyond
// the length gives -1; an empty `what` gives `start` itself.
int wxFind(const wxString& text, const wxString& what, int start);

// The forms for literal markers (wxFind(text, "Seat ", 0)): parsers call these per line,
// and making a wxString of each literal on every call would cost far more than the
// search. Same results as the wxString forms; only character arrays bind to them.
int vnFindLiteral(const wxString& text, const char* what, size_t maxLength, int start);
template <size_t N>
inline int wxFind(const wxString& text, const char (&what)[N], int start)
{
    return vnFindLiteral(text, what, N, start);
}

// First occurrence at or after `start`, ignoring letter case (characters compared after
// lower-casing each). Empty `text`, empty `what` or a `what` longer than `text` give -1;
// a `start` below 0 counts as 0.
int wxFindIgnoreCase(const wxString& text, const wxString& what, int start);

// Last occurrence that ends at or before the limit: the length of `text` when `start` is
// -1, 0 when `start` is below -1, else the smaller of `start` and the length. Empty `text`,
// empty `what` or a `what` longer than `text` give -1.
int wxFindReverse(const wxString& text, const wxString& what, int start);
int wxFindReverseIgnoreCase(const wxString& text, const wxString& what, int start);

// ---- Replacing ----------------------------------------------------------------------

// Every occurrence of `oldText`, left to right and without overlap, becomes `newText`;
// an inserted `newText` is never searched again.
wxString wxReplace(const wxString& text, const wxString& oldText, const wxString& newText);

// As above, but only occurrences beginning at or after `from` and before `to` are replaced.
// A `from` not below `to` leaves the text unchanged.
wxString wxReplace(const wxString& text, const wxString& oldText, const wxString& newText, int from, int to);

// Every occurrence of `oldText` in any letter case becomes `newText` as given.
wxString wxReplaceIgnoreCase(const wxString& text, const wxString& oldText, const wxString& newText);

// ---- Cutting out between markers ----------------------------------------------------
// An empty start marker counts as found at 0 with length 0, an empty end marker as found
// at the end of the text. A marker that is not found, or a cut that would have a negative
// length, gives an empty text.

// From the end of the first start marker (+ startOffset) to the next end marker found from
// there (+ endOffset, excluded).
wxString wxGetBetween(const wxString& text, const wxString& startMarker, const wxString& endMarker, int startOffset,
                      int endOffset);

// wxGetBetween with two literal markers (see vnFindLiteral).
wxString vnGetBetweenLiterals(const wxString& text, const char* startMarker, size_t startMaxLength,
                              const char* endMarker, size_t endMaxLength, int startOffset, int endOffset);
template <size_t N, size_t M>
inline wxString wxGetBetween(const wxString& text, const char (&startMarker)[N], const char (&endMarker)[M],
                             int startOffset, int endOffset)
{
    return vnGetBetweenLiterals(text, startMarker, N, endMarker, M, startOffset, endOffset);
}

// As wxGetBetween, but from the last start marker of the whole text.
wxString wxGetBetweenReverse(const wxString& text, const wxString& startMarker, const wxString& endMarker,
                             int startOffset, int endOffset);

// The first start marker and the next end marker included: from (start marker + startOffset)
// to (end of end marker + endOffset). The end marker is searched from the start marker
// itself, so with equal markers the end marker found is the start marker.
wxString vnGetBetweenInclusive(const wxString& text, const wxString& startMarker, const wxString& endMarker,
                               int startOffset, int endOffset);

// ---- Strict number shapes ------------------------------------------------------------

// Digits with an optional leading sign and nothing else, not even white space: the check
// that comes before a lenient reader where "10px" or " 8" must not pass as a number.
bool vnIsSignedInteger(const wxString& text);

// ---- Lenient number reading ---------------------------------------------------------
// None of these fails: what cannot be read gives the caller's default, and so does an
// empty text. Whole-text forms accept leading white space and a sign but nothing after the
// number; the decimal point is always ".", whatever the locale.

// The whole text as an integer in `base` (0: "0x" and "0" prefixes), else as a decimal
// number truncated toward zero, else the same with every "," removed, else the default.
// A number outside the range of the result type counts as unreadable.
int wxGetAsInt(const wxString& text, int base, int defaultValue);
uint32_t wxGetAsUInt(const wxString& text, int base, uint32_t defaultValue);

// The whole text as a decimal integer; no fraction, no commas.
int64_t wxGetAsInt64(const wxString& text, int64_t defaultValue);

// The whole text as a decimal number moved 1e-10 away from zero (so that values such as
// 2.675 round up when formatted later), else the same with every "," removed. In the HUD
// program the adjustment is left out (see vnSetHudNumberMode).
double wxGetAsDouble(const wxString& text, double defaultValue);

// The leading number of the text (leading white space skipped, anything after the number
// ignored); the default when there is none or it is out of range. No adjustment, no commas.
double zqGetAsDouble(const wxString& text, double defaultValue);

// The HUD program calls this once at start-up with true: its wxGetAsDouble then returns
// the number read without the 1e-10 adjustment. Off by default (the main program).
void vnSetHudNumberMode(bool hud);
bool vnIsHudNumberMode();

// ---- Placeholders -------------------------------------------------------------------

// Fills the lowest-numbered placeholder "{n}" (n of one or two digits, above 0) with
// `argument`, every occurrence of it. "{{" is no placeholder and stays doubled. A format
// without any "{" comes back with the argument appended; one without a placeholder comes
// back unchanged. Chain calls to fill "{1}", then "{2}", ...
wxString wxArg(const wxString& format, const wxString& argument);

// ---- Splitting ----------------------------------------------------------------------

// The tokens of the text split at any of the delimiter characters, as wxStringTokenizer
// gives them: with keepEmpty, mode wxTOKEN_RET_EMPTY (empty tokens inside the text are
// kept, delimiters at the end give none); otherwise wxTOKEN_STRTOK (no empty tokens).
wxStringArray wxTokenize(const wxString& text, const wxString& delimiters, bool keepEmpty);

// The non-empty pieces between occurrences of `delimiter` (left to right, no overlap).
// No piece at all gives an array without storage; an empty delimiter gives the whole text
// as the only piece.
wxStringArray vnTokenizeByString(const wxString& text, const wxString& delimiter);

// The texts between successive marker pairs (each with its markers around it when
// `inclusive`); collection ends at the first pair with nothing between its markers.
wxStringArray vnTokenizeBetween(const wxString& text, const wxString& startMarker, const wxString& endMarker,
                                bool inclusive);

// Position of the first element equal to `text` (exact case), or -1.
int wxFindStringInArray(const wxString& text, const wxStringArray& array);

// ---- Formatting ---------------------------------------------------------------------

// The value with `decimals` digits after the point ("." whatever the locale), with ","
// between groups of thousands when `thousands` (at most three separators). With 2 or fewer
// decimals, values strictly between -0.001 and 0.001 are shown as zero.
wxString wxFormatNumber(double value, int decimals, bool thousands);

// wxFormatNumber with the currency text before the digits and after a minus sign:
// "-$1,234.50".
wxString wxFormatMoney(double value, int decimals, bool thousands, const wxString& currency);
