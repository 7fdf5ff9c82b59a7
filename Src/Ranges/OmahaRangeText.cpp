// The Omaha range text: parsing, writing, keyword case and the hand-list checks.
#include <wx/arrstr.h>

#include "Ranges/OmahaRange.h"

#include "Core/StringFunctions.h"
#include "Core/TextHelpers.h"
#include "HandHistory/Evaluation/Hand.h"

// Converts an Omaha range between its text form, RANGE[...] with sections joined by "+" and items
// by ",", and a Params value. parseParamsFromString cuts out the bracketed body and picks a branch
// by section prefix; writeParams builds the same sections from the fields. The parser matches
// prefixes by exact case, so text typed by hand needs fixCases and fixNakedHands beforehand. The
// hand list of the H: section is checked by validateManualRange and isFormatPPT when it is
// written, not when it is parsed.
const wxString OmahaRange::sm_cardranks = "23456789TJQKA*";

namespace
{
// Indexed by suit + 1, so suit -1 (any) reads "ANY" and suit 3 reads "S"; the parser and the
// writer both depend on this order.
const char* const kSuitKeywords[] = {"ANY", "C", "D", "H", "S"};

wxString suitKeyword(int suit)
{
    if (suit < -1 || suit > 3)
        return kSuitKeywords[0];
    return kSuitKeywords[suit + 1];
}

// The rank code of the first character of a text, -1 when it is no rank.
int rankOfFirst(const wxString& text)
{
    return Hand::getRank(text.Left(1));
}

bool isRankChar(const wxString& text)
{
    if (text.IsEmpty())
        return false;
    const int pos = OmahaRange::sm_cardranks.Find(text[0]);
    return pos >= 0 && pos < 13;
}

wxString rankChar(int rank)
{
    return OmahaRange::rankName(rank);
}

// Integer reading of a value: a decimal integer, else a number with its fraction
// dropped, else 0.
int readInt(const wxString& text)
{
    long value = 0;
    // "12" is taken here; "12.7" fails ToLong and becomes 12 through the cast below.
    if (text.ToLong(&value))
        return static_cast<int>(value);
    double number = 0;
    if (text.ToCDouble(&number))
        return static_cast<int>(number);
    return 0;
}

// Drops empty pieces, so a doubled "+" between two sections adds no section.
wxArrayString splitNonEmpty(const wxString& text, wxChar sep)
{
    wxArrayString parts;
    wxString piece;
    for (wxUniChar ch : text)
    {
        if (ch == sep)
        {
            if (!piece.IsEmpty())
                parts.Add(piece);
            piece.clear();
        }
        else
            piece += ch;
    }
    if (!piece.IsEmpty())
        parts.Add(piece);
    return parts;
}

// Keeps empty pieces: ",9" gives "" and "9", and an empty text gives one empty piece. The FDRAW
// branch can therefore read element 0 without a size check.
wxArrayString splitAll(const wxString& text, wxChar sep)
{
    wxArrayString parts;
    wxString piece;
    for (wxUniChar ch : text)
    {
        if (ch == sep)
        {
            parts.Add(piece);
            piece.clear();
        }
        else
            piece += ch;
    }
    parts.Add(piece);
    return parts;
}

void removeTrailingComma(wxString& text)
{
    if (text.EndsWith(","))
        text.RemoveLast();
}

// A suit piece of a double-suited item: suit, rank, or-better and rank-on fields; a piece
// that names no suit leaves them unchanged.
void parseDoublePiece(const wxString& piece, int& suit, int& rank, bool& orBetter, bool& useRank)
{
    // The rank follows the suit: at index 1 in "SA^", at index 3 in "ANYA^".
    size_t rankPos = 1;
    if (piece.StartsWith("ANY"))
    {
        suit = -1;
        rankPos = 3;
    }
    else if (piece.StartsWith("S"))
        suit = 3;
    else if (piece.StartsWith("C"))
        suit = 0;
    else if (piece.StartsWith("D"))
        suit = 1;
    else if (piece.StartsWith("H"))
        suit = 2;
    else
        return;
    // A suit alone leaves the rank fields as they were. For a character that is no rank, the -1
    // from getRank turns useRank off.
    if (piece.length() > rankPos)
    {
        rank = Hand::getRank(piece.Mid(rankPos, 1));
        orBetter = piece.Contains("^");
        useRank = rank != -1;
    }
}
} // namespace

// Ranks run from 0 for "2" to 12 for "A". Any other value gives an empty string, which the writer
// takes as the sign that no rank is selected.
wxString OmahaRange::rankName(int rank)
{
    static const wxString names[13] = {"2", "3", "4", "5", "6", "7", "8", "9", "T", "J", "Q", "K", "A"};
    if (rank < 0 || rank > 12)
        return wxString();
    return names[rank];
}

// Fields start at the Params defaults; text without "RANGE[" or a closing bracket returns them
// unchanged. Unknown sections are skipped, and a repeated section is applied over the earlier one.
OmahaRange::Params OmahaRange::parseParamsFromString(const wxString& text)
{
    Params p;
    const int start = text.Find("RANGE[");
    if (start == wxNOT_FOUND)
        return p;
    // 6 is the length of "RANGE["; text in front of it and behind the first "]" is ignored.
    const wxString after = text.Mid(static_cast<size_t>(start) + 6);
    const int end = after.Find(']');
    if (end == wxNOT_FOUND)
        return p;
    const wxString body = after.Left(static_cast<size_t>(end));

    for (const wxString& part : splitNonEmpty(body, '+'))
    {
        if (part.StartsWith("PCT:"))
            p.pct = readInt(part.Mid(4));
        else if (part.StartsWith("SUITED:"))
        {
            for (const wxString& item : splitAll(part.Mid(7), ','))
            {
                if (item == "ANY")
                    p.anySuited = true;
                else if (item == "RBOW")
                    p.rainbow = true;
                else if (item.StartsWith("MONO-"))
                {
                    // -2 marks an unrecognised suit, since -1 already stands for any suit. Such an
                    // item is skipped before monotone is set.
                    int suit = -2;
                    size_t rankPos = 6;
                    if (item.StartsWith("MONO-ANY"))
                    {
                        suit = -1;
                        rankPos = 8;
                    }
                    else if (item.StartsWith("MONO-S"))
                        suit = 3;
                    else if (item.StartsWith("MONO-C"))
                        suit = 0;
                    else if (item.StartsWith("MONO-D"))
                        suit = 1;
                    else if (item.StartsWith("MONO-H"))
                        suit = 2;
                    if (suit == -2)
                        continue;
                    p.monotone = true;
                    p.monoSuit = suit;
                    if (item.length() > rankPos)
                    {
                        p.monoUseRank = true;
                        p.monoRank = Hand::getRank(item.Mid(rankPos, 1));
                        p.monoOrBetter = item.Contains("^");
                    }
                }
                else if (item.StartsWith("DBL"))
                {
                    p.doubleSuited = true;
                    // "DBL-SA^-H" splits into "DBL", "SA^" and "H"; element 0 is the keyword and
                    // the other two fill the first and second suit. A missing piece keeps that
                    // suit's defaults.
                    const wxArrayString pieces = splitAll(item, '-');
                    if (pieces.size() > 1)
                        parseDoublePiece(pieces[1], p.dblSuit1, p.dblRank1, p.dblOrBetter1, p.dblUseRank1);
                    if (pieces.size() > 2)
                        parseDoublePiece(pieces[2], p.dblSuit2, p.dblRank2, p.dblOrBetter2, p.dblUseRank2);
                }
            }
        }
        else if (part.StartsWith("PAIR:"))
        {
            for (const wxString& item : splitAll(part.Mid(5), ','))
            {
                if (item == "ANY")
                    p.anyPair = true;
                else
                {
                    // Set even for an item without a rank, because writeParams writes a bare
                    // "PAIR:" when no rank is selected, and splitAll returns that as one empty
                    // item.
                    p.usePairRank = true;
                    if (isRankChar(item))
                    {
                        p.pairRank = rankOfFirst(item);
                        p.pairOrBetter = item.Contains("^");
                        p.pairNoTrips = item.EndsWith("x3");
                    }
                }
            }
        }
        else if (part.StartsWith("2PAIR:"))
        {
            p.doublePair = true;
            wxString value = part.Mid(6);
            const int comma = value.Find(',');
            if (comma != wxNOT_FOUND)
            {
                // The second rank is read first because value is then cut at the comma: "K^,9"
                // gives 9 for the second pair and leaves "K^" for the first.
                const wxString second = value.Mid(static_cast<size_t>(comma) + 1);
                p.dpRank2 = rankOfFirst(second);
                p.dpOrBetter2 = second.Contains("^");
                value = value.Left(static_cast<size_t>(comma));
            }
            if (!value.IsEmpty())
            {
                p.dpRank1 = rankOfFirst(value);
                p.dpOrBetter1 = value.Contains("^");
            }
        }
        else if (part.StartsWith("FDRAW:"))
        {
            p.flushDraw = true;
            const wxArrayString items = splitAll(part.Mid(6), ',');
            int suit = -2;
            for (int s = -1; s <= 3; ++s)
                if (items[0] == kSuitKeywords[s + 1])
                    suit = s;
            if (suit == -2)
                continue;
            p.fdSuit = suit;
            if (items.size() >= 2 && isRankChar(items[1]))
            {
                p.fdRank = rankOfFirst(items[1]);
                p.fdOrBetter = items[1].Contains("^");
            }
        }
        else if (part.StartsWith("RDOWN:"))
        {
            p.useRundown = true;
            for (const wxString& item : splitAll(part.Mid(6), ','))
            {
                if (item == "4STR")
                    p.rd4Str = true;
                else if (item == "1GAP")
                    p.rd1Gap = true;
                else if (item == "2GAP")
                    p.rd2Gap = true;
                else if (item == "DBLGAP")
                    p.rdDblGap = true;
                else if (item == "3STR")
                    p.rd3Str = true;
                else if (item == "DANG")
                    p.rdDangler = true;
                else if (item == "GAPDANG" || item == "3STRGAPDANG")
                    p.rdGapDangler = true;
                else if (item == "3STR1GAP")
                    p.rd3Str1Gap = true;
                else if (item == "3STR2GAP")
                    p.rd3Str2Gap = true;
                else if (item == "3STRDBLGAP")
                    p.rd3StrDblGap = true;
                else
                {
                    // Whatever matches no shape keyword is read as the rank, so with several such
                    // items the last one stands.
                    p.rundownRank = rankOfFirst(item);
                    p.rundownOrBetter = item.Contains("^");
                }
            }
        }
        else if (part.StartsWith("H:"))
            p.manualHands = part.Mid(2);
    }
    return p;
}

// Sections come out in a fixed order and unset ones are left out. For pct 15 with anySuited and
// rainbow the result is "RANGE[PCT:15+SUITED:ANY,RBOW]".
wxString OmahaRange::writeParams(const Params& p)
{
    wxString text;
    auto section = [&text](const wxString& s) {
        if (!text.IsEmpty())
            text += "+";
        text += s;
    };
    auto rankWithBetter = [](bool useRank, int rank, bool orBetter) {
        wxString s;
        // Tying "^" to a written rank avoids a lone "^", which would read back in the place of the
        // rank character.
        if (useRank && rankName(rank) != "")
        {
            s += rankName(rank);
            if (orBetter)
                s += "^";
        }
        return s;
    };

    if (p.pct > 0)
        section(wxString::Format("PCT:%d", p.pct));
    if (p.anySuited || p.rainbow || p.monotone || p.doubleSuited)
    {
        wxString s = "SUITED:";
        if (p.anySuited)
            s += "ANY,";
        if (p.rainbow)
            s += "RBOW,";
        if (p.monotone)
            s += "MONO-" + suitKeyword(p.monoSuit) + rankWithBetter(p.monoUseRank, p.monoRank, p.monoOrBetter) + ",";
        if (p.doubleSuited)
            s += "DBL-" + suitKeyword(p.dblSuit1) + rankWithBetter(p.dblUseRank1, p.dblRank1, p.dblOrBetter1) + "-" +
                 suitKeyword(p.dblSuit2) + rankWithBetter(p.dblUseRank2, p.dblRank2, p.dblOrBetter2);
        removeTrailingComma(s);
        section(s);
    }
    if (p.anyPair || p.usePairRank)
    {
        wxString s = "PAIR:";
        if (p.anyPair)
            s += "ANY,";
        if (p.usePairRank)
        {
            // A rank list left without a selection writes no rank for the item.
            s += rankChar(p.pairRank);
            if (!rankChar(p.pairRank).IsEmpty() && p.pairOrBetter)
                s += "^";
            if (p.pairNoTrips)
                s += "x3";
        }
        removeTrailingComma(s);
        section(s);
    }
    // The comma is written even without ranks, as it tells the parser which pair a rank belongs
    // to: "2PAIR:,9" names the second alone.
    if (p.doublePair)
        section("2PAIR:" + rankWithBetter(true, p.dpRank1, p.dpOrBetter1) + "," +
                rankWithBetter(true, p.dpRank2, p.dpOrBetter2));
    if (p.flushDraw)
        section("FDRAW:" + suitKeyword(p.fdSuit) + "," + rankWithBetter(true, p.fdRank, p.fdOrBetter));
    if (p.useRundown && p.rundownRank != -1)
    {
        wxString s = "RDOWN:" + rankChar(p.rundownRank);
        if (p.rundownOrBetter)
            s += "^";
        s += ",";
        // The keywords carry their own commas, and the last one is trimmed. rdGapDangler stands
        // under two keywords; the parser accepts either for the same flag. Rank J with or-better,
        // rd4Str and rd1Gap gives "RDOWN:J^,4STR,1GAP".
        const std::pair<bool, const char*> shapes[] = {
            {p.rd4Str, "4STR,"},         {p.rd1Gap, "1GAP,"},         {p.rd2Gap, "2GAP,"},
            {p.rdDblGap, "DBLGAP,"},     {p.rd3Str, "3STR,"},         {p.rdDangler, "DANG,"},
            {p.rdGapDangler, "GAPDANG,"}, {p.rd3Str1Gap, "3STR1GAP,"}, {p.rd3Str2Gap, "3STR2GAP,"},
            {p.rdGapDangler, "3STRGAPDANG,"}, {p.rd3StrDblGap, "3STRDBLGAP,"}};
        for (const auto& [on, keyword] : shapes)
            if (on)
                s += keyword;
        removeTrailingComma(s);
        section(s);
    }
    // The check also keeps the syntax around the list intact: its alphabet holds neither "+" nor
    // "]", so a valid list cannot end the section early. A list that fails is left out.
    if (!p.manualHands.IsEmpty() && validateManualRange(p.manualHands))
        section("H:" + p.manualHands);
    if (text.IsEmpty())
        return text;
    return "RANGE[" + text + "]";
}

// Changes the text in place and returns whether anything was replaced. "range[pct:15]" becomes
// "RANGE[PCT:15]", one keyword per pass.
bool OmahaRange::fixCases(wxString& text)
{
    static const char* const keywords[] = {"RANGE[", "PCT:", "SUITED:", "PAIR:", "2PAIR:", "FDRAW:", "RDOWN:", "H:",
                                           "RBOW",   "4STR", "1GAP",    "2GAP",  "DBLGAP", "DANG",   "3STR"};
    bool changed = false;
    for (const char* keyword : keywords)
    {
        const wxString key(keyword);
        const int folded = text.Upper().Find(key);
        if (folded == wxNOT_FOUND)
            continue;
        // An exact match cannot lie before the case-blind one, so equal positions mean the first
        // occurrence is already in upper case.
        if (text.Find(key) == folded)
            continue;
        const wxString wrong = text.Mid(static_cast<size_t>(folded), key.length());
        if (text.Replace(wrong, key) > 0)
            changed = true;
    }
    return changed;
}

// Wraps a bare hand list: "AhKh QsJs" becomes "RANGE[H:AhKhQsJs]". The prefix test is
// case-sensitive, so fixCases has to run first, or text starting with "range[" would be wrapped
// again.
bool OmahaRange::fixNakedHands(wxString& text)
{
    if (text.StartsWith("RANGE["))
        return false;
    text.Replace(" ", "");
    text = wxString::Format("%sH:%s%s", "RANGE[", text, "]");
    return true;
}

// All characters are checked against the alphabet, but the shape is checked for the first
// comma-separated hand alone. An empty list is valid.
bool OmahaRange::validateManualRange(const wxString& hands)
{
    static const wxString allowed = "23456789TJQKAhsdc(), *";
    for (wxUniChar ch : hands)
        if (allowed.Find(ch) == wxNOT_FOUND)
            return false;
    if (hands.IsEmpty())
        return true;
    wxString first = hands.BeforeFirst(',');
    first.Trim(true).Trim(false);
    // Eight characters without a bracket are four cards of rank and suit, which must differ from
    // one another. "(AK)(QJ)" is also eight long and goes to isFormatPPT.
    if (first.length() == 8 && !first.Contains("("))
    {
        int cards[4];
        for (int i = 0; i < 4; ++i)
        {
            cards[i] = wxGetCardIndexFast(first[2 * i], first[2 * i + 1]);
            for (int j = 0; j < i; ++j)
                if (cards[j] == cards[i])
                    return false;
        }
        return true;
    }
    return isFormatPPT(first);
}

// Accepts four rank characters, "*" included, with up to two bracket groups. Suit letters are
// refused, as sm_cardranks does not hold them.
bool OmahaRange::isFormatPPT(const wxString& pattern)
{
    const size_t len = pattern.length();
    const bool bracket = pattern.Contains("(");
    // Four ranks make length 4, and each bracket pair adds 2: "AKQJ", "(AK)QJ", "(AK)(QJ)".
    if (!((len == 4 && !bracket) || ((len == 6 || len == 8) && bracket)))
        return false;
    bool open = false;
    int openPos = -1;
    int closed = 0;
    int ranks = 0;
    for (size_t i = 0; i < len; ++i)
    {
        const wxUniChar ch = pattern[i];
        if (ch == '(')
        {
            if (open)
                return false;
            open = true;
            openPos = static_cast<int>(i);
        }
        else if (ch == ')')
        {
            // A distance of 5 is the widest group: in "(AKQJ)" the brackets stand at 0 and 5. The
            // test of closed stops a third group.
            if (!open || closed > 1 || static_cast<int>(i) - openPos > 5)
                return false;
            open = false;
            ++closed;
        }
        else if (sm_cardranks.Find(ch) != wxNOT_FOUND)
            ++ranks;
        else
            return false;
    }
    return !open && ranks == 4;
}
