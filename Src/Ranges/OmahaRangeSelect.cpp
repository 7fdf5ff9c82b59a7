// The selection of Omaha hands by a range: blocks, categories and code lists.
#include <algorithm>

#include "Core/Exception.h"
#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Ranges/OmahaRange.h"

namespace
{
// One hand split into suits and ranks. A card is suit * 13 + rank, so card 25 is suit 1, rank 12.
// The suit and rank indexes are used unchecked, so cards must lie in 0..51. suitHigh stays -1 for
// a suit the hand doesn't hold, which is why callers test suitCount before relying on it.
struct HandCards
{
    int card[4];
    int rank[4];
    int suitCount[4];
    int rankCount[13];
    int suitHigh[4];
};

// Only the suits of a hand: cards, ranks, the count and the highest rank of each suit.
void decodeSuits(int c1, int c2, int c3, int c4, HandCards& h)
{
    // rankCount is not touched here, so after this call it holds leftovers. selectFromSuited can
    // use this cheaper version because it reads suits and card ranks only; code that reads
    // rankCount needs decode.
    h.card[0] = c1;
    h.card[1] = c2;
    h.card[2] = c3;
    h.card[3] = c4;
    for (int s = 0; s < 4; ++s)
    {
        h.suitCount[s] = 0;
        h.suitHigh[s] = -1;
    }
    for (int i = 0; i < 4; ++i)
    {
        const int s = h.card[i] / 13;
        const int r = h.card[i] - s * 13;
        h.rank[i] = r;
        ++h.suitCount[s];
        if (r > h.suitHigh[s])
            h.suitHigh[s] = r;
    }
}

// Unpacks a table code, which is the four cards as base-52 digits with the first card on top:
// 140608 is 52 cubed and 2704 is 52 squared. Code 2811 gives 0, then 2811 / 2704 = 1, then 54 % 52
// = 2, then 3, so cards 0, 1, 2, 3.
void decode(int code, HandCards& h)
{
    h.card[0] = code / 140608;
    h.card[1] = (code / 2704) % 52;
    h.card[2] = (code / 52) % 52;
    h.card[3] = code % 52;
    for (int s = 0; s < 4; ++s)
    {
        h.suitCount[s] = 0;
        h.suitHigh[s] = -1;
    }
    for (int& n : h.rankCount)
        n = 0;
    for (int i = 0; i < 4; ++i)
    {
        const int s = h.card[i] / 13;
        const int r = h.card[i] % 13;
        h.rank[i] = r;
        ++h.suitCount[s];
        h.suitHigh[s] = std::max(h.suitHigh[s], r);
        ++h.rankCount[r];
    }
}

// Without orBetter only the exact rank passes; with it, r is the lowest rank that passes.
bool meets(int x, int r, bool orBetter)
{
    return x == r || (orBetter && x >= r);
}

// Does not return: it logs the text and then throws it as an Exception, so statements after a call
// run only if the checked condition held.
void throwAssertion(const char* condition, const char* function)
{
    const wxString text = wxString::Format("Assertion failed: %s (Src/Gui/HandHistory/wdHandRangeSelectOmaha, %s)",
                                           condition, function);
    logMessage("Assertion", text);
    throw Exception(text);
}
} // namespace

OmahaRange::Selection OmahaRange::newSelection()
{
    Selection sel;
    sel.allocate(kHandCount, 0);
    return sel;
}

// Any nonzero flag counts as selected, so the result does not depend on 255 being the value
// written.
int OmahaRange::countSelected(const Selection& sel)
{
    int n = 0;
    for (uint8_t flag : sel)
        n += flag != 0;
    return n;
}

// Applies one block to the flags. The percent part and the four category parts each write the same
// value to the hands they match, so within a block they form a union: all of them add hands when
// bInclude is set and all of them clear hands when it is not. Hands that no part matches keep the
// flag left by earlier blocks. The result counts the whole selection, not just this block's hands.
int OmahaRange::fillSelectionArrayFromParams(Selection& sel, const Params& params, const wxString& game, bool bInit,
                                             bool bInclude)
{
    if (sel.getCount() != kHandCount)
        sel = newSelection();
    uint8_t* flags = sel.begin();
    if (bInit)
        std::fill(flags, flags + kHandCount, uint8_t(0));
    const Table t = table();
    const Points& count = t.count(game);
    // The threshold is the lowest score still inside the top percent. It can be 61, one above the
    // last histogram slot, and then the scan is skipped because no hand can reach it.
    const int threshold = pctThreshold(params.pct, count.histogram);
    const uint8_t value = bInclude ? 255 : 0;
    const int* points = count.points.begin();
    if (threshold <= 60)
        for (int i = 0; i < kHandCount; ++i)
            if (points[i] >= threshold)
                flags[i] = value;
    selectFromSuited(sel, params, bInclude);
    selectFromPairs(sel, params, bInclude);
    selectFromRundowns(sel, params, bInclude);
    selectFromManual(sel, params, bInclude);
    return countSelected(sel);
}

// Applies the blocks of a range from left to right, so a later block overrides an earlier one on
// the hands they share. The range is taken by value because fixCases works on it in place. The
// lock is recursive, which lets callers that already hold it come in here.
int OmahaRange::initBoolArray(Selection& sel, wxString range, const wxString& game, bool clear)
{
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    fixCases(range);
    const wxStringArray blocks = vnTokenizeBetween(range, "RANGE[", "]", false);
    if (sel.getCount() != kHandCount)
        sel = newSelection();
    // Rebuilds the text handled so far, so that the character following it in the range is the
    // sign of the next block. For RANGE[a]-RANGE[b], the second pass finds RANGE[a] at 0, the
    // remaining text starts with a minus, and block b is taken out of the selection.
    wxString consumed;
    for (int i = 0; i < blocks.getCount(); ++i)
    {
        const wxString block = "RANGE[" + blocks[i] + "]";
        const Params params = parseParamsFromString(block);
        wxString remaining;
        if (consumed.IsEmpty())
            remaining = range;
        else
        {
            // If the rebuilt text does not occur in the range, the remaining text is empty and the
            // block is included.
            const int at = range.Find(consumed);
            remaining = at == wxNOT_FOUND ? wxString() : range.Mid(static_cast<size_t>(at) + consumed.length());
        }
        const bool include = !remaining.StartsWith("-");
        // Only the first block may clear the flags; clearing on a later one would throw away what
        // the earlier blocks selected.
        fillSelectionArrayFromParams(sel, params, game, i == 0 && clear, include);
        // The first block gets a sign only when it was a minus, since a leading plus is not
        // assumed to be in the text. Later blocks need one to keep the rebuilt prefix in step with
        // the range.
        if (i > 0)
            consumed += include ? "+" : "-";
        else if (!include)
            consumed += "-";
        consumed += block;
    }
    return countSelected(sel);
}

// Returns the selected hands as codes in table order, which is ascending. The output array must
// come in empty, otherwise the call throws before anything is written.
int OmahaRange::initSelectionArray(Array<int>& arrSelHC, const wxString& range, const wxString& game)
{
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    if (!arrSelHC.isEmpty())
        throwAssertion("arrSelHC.isEmpty()", "initSelectionArray");
    const Table t = table();
    Selection sel = newSelection();
    // The count sizes the array exactly, so the loop below must use the same nonzero test as
    // countSelected or k would run past the end.
    const int n = initBoolArray(sel, range, wxString(game), true);
    arrSelHC.allocate(n, 0);
    int k = 0;
    const uint8_t* flags = sel.begin();
    for (int i = 0; i < kHandCount; ++i)
        if (flags[i])
            arrSelHC[k++] = t.codes[i];
    return n;
}

// Writes the shorter of two lists: the selected hands, or the ones not selected with inverted set.
// The reader needs the flag to interpret the codes, since an empty list means no hands when
// inverted is false and all hands when it is true.
int OmahaRange::getSelectedHandsMatchEncoded(const Selection& sel, Array<int>& codes, bool& inverted)
{
    const Table t = table();
    const int d = countSelected(sel);
    // Half of the 270,725 hands, rounded down. With 135,363 selected the list is inverted and
    // holds the other 135,362, so it never grows beyond that number.
    inverted = d > 135362;
    const int n = inverted ? kHandCount - d : d;
    codes.allocate(n, 0);
    int k = 0;
    const uint8_t* flags = sel.begin();
    // Runs downwards, so the codes come out in descending order, unlike those of
    // initSelectionArray.
    for (int i = kHandCount - 1; i >= 0; --i)
        if ((flags[i] != 0) != inverted)
            codes[k++] = t.codes[i];
    return n;
}

bool OmahaRange::getSelectedHandsFromStringArrayMatchEncoded(Array<int>& codes, const Array<wxString>& ranges,
                                                             const wxString& game, bool& inverted)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_cs);
        Selection sel = newSelection();
        // No range clears the flags, so the ranges accumulate in one selection, and a minus block
        // in a later range also removes hands chosen by an earlier one.
        for (const wxString& range : ranges)
            initBoolArray(sel, range, game, false);
        getSelectedHandsMatchEncoded(sel, codes, inverted);
    }
    // The table is dropped once the codes are written and the window counter is zero; the next
    // call to table() builds it again.
    if (sm_equityCalculatorWindows.load() == 0)
        freeMemory();
    return true;
}

// Flags the hands that meet at least one enabled suit condition. Each test is skipped once a match
// is found, so the order affects only the work done. The result counts matching hands, including
// those whose flag already had the value.
int OmahaRange::selectFromSuited(Selection& sel, const Params& p, bool value)
{
    if (!p.anySuited && !p.rainbow && !p.monotone && !p.doubleSuited && !p.flushDraw)
        return 0;
    uint8_t* flags = sel.begin();
    const uint8_t v = value ? 255 : 0;
    int writes = 0;
    HandCards h;
    // The hands in index order are the ascending card quadruples in lexicographic order.
    int i = -1;
    for (int c1 = 0; c1 < 49; ++c1)
        for (int c2 = c1 + 1; c2 < 50; ++c2)
            for (int c3 = c2 + 1; c3 < 51; ++c3)
                for (int c4 = c3 + 1; c4 < 52; ++c4)
    {
        // Advances for every hand, matching or not, because i has to stay equal to the index
        // buildLookup gives the same four cards.
        ++i;
        decodeSuits(c1, c2, c3, c4, h);
        bool match = false;
        // The size of the largest suit group tells the shapes apart: 1 is four different suits, 4
        // is a single suit, and 2 or more is suited in some way.
        int maxSuit = 0;
        for (int s = 0; s < 4; ++s)
            maxSuit = std::max(maxSuit, h.suitCount[s]);
        if (p.anySuited && maxSuit >= 2)
            match = true;
        if (!match && p.rainbow && maxSuit == 1)
            match = true;
        if (!match && p.monotone && maxSuit == 4 && (p.monoSuit == -1 || h.suitCount[p.monoSuit] == 4))
        {
            const int high = std::max({h.rank[0], h.rank[1], h.rank[2], h.rank[3]});
            if (!p.monoUseRank || meets(high, p.monoRank, p.monoOrBetter))
                match = true;
        }
        if (!match && p.doubleSuited)
        {
            // Four cards with every suit count at 0 or 2 can only be two suits of two cards each.
            bool dbl = true;
            for (int s = 0; s < 4; ++s)
                if (h.suitCount[s] != 0 && h.suitCount[s] != 2)
                    dbl = false;
            if (dbl)
            {
                // A suit of -1 is open and is filled from the hand. With both open, s1 becomes the
                // lower-numbered suit and s2 the other, so the first rank condition tests the
                // lower-numbered suit.
                int s1 = p.dblSuit1;
                if (s1 == -1)
                    for (int s = 0; s < 4 && s1 == -1; ++s)
                        if (h.suitCount[s] == 2)
                            s1 = s;
                int s2 = p.dblSuit2;
                if (s2 == -1)
                    for (int s = 0; s < 4 && s2 == -1; ++s)
                        if (h.suitCount[s] == 2 && s != s1)
                            s2 = s;
                bool ok = true;
                if (p.dblUseRank1)
                    ok = s1 >= 0 && h.suitCount[s1] == 2 && meets(h.suitHigh[s1], p.dblRank1, p.dblOrBetter1);
                if (ok && p.dblUseRank2)
                    ok = s2 >= 0 && h.suitCount[s2] == 2 && meets(h.suitHigh[s2], p.dblRank2, p.dblOrBetter2);
                if (ok)
                {
                    // Suits named in the block must really be held twice, even when no rank
                    // condition has looked at them. Naming the same suit for both matches nothing.
                    if (p.dblSuit1 == -1)
                        ok = p.dblSuit2 == -1 || h.suitCount[p.dblSuit2] == 2;
                    else
                        ok = h.suitCount[p.dblSuit1] == 2 &&
                             (p.dblSuit2 == -1 || (p.dblSuit2 != p.dblSuit1 && h.suitCount[p.dblSuit2] == 2));
                }
                match = ok;
            }
        }
        if (!match && p.flushDraw)
        {
            // The rank condition has no switch of its own here and always applies, to the highest
            // card of a suit held two, three or four times.
            if (p.fdSuit == -1)
            {
                for (int s = 0; s < 4; ++s)
                    if (h.suitCount[s] >= 2 && meets(h.suitHigh[s], p.fdRank, p.fdOrBetter))
                        match = true;
            }
            else
                match = h.suitCount[p.fdSuit] >= 2 && meets(h.suitHigh[p.fdSuit], p.fdRank, p.fdOrBetter);
        }
        if (match)
        {
            flags[i] = v;
            ++writes;
        }
    }
    return writes;
}

// Works from the stored codes and the full decode, since the pair tests need rankCount. As with
// the suits, one satisfied condition is enough and the result counts matches rather than changed
// flags.
int OmahaRange::selectFromPairs(Selection& sel, const Params& p, bool value)
{
    if (!p.anyPair && !p.usePairRank && !p.doublePair)
        return 0;
    const Table t = table();
    const int* codes = t.codes.begin();
    uint8_t* flags = sel.begin();
    const uint8_t v = value ? 255 : 0;
    int writes = 0;
    HandCards h;
    for (int i = 0; i < kHandCount; ++i)
    {
        decode(codes[i], h);
        bool match = false;
        if (p.anyPair)
            for (int r = 0; r < 13; ++r)
                if (h.rankCount[r] >= 2)
                    match = true;
        if (!match && p.usePairRank && p.pairRank >= 0 && p.pairRank <= 12)
        {
            // Or better extends the search up to rank 12. With pairNoTrips a rank must occur
            // exactly twice; otherwise three or four of it also count.
            const int top = p.pairOrBetter ? 12 : p.pairRank;
            for (int r = p.pairRank; r <= top; ++r)
                if (p.pairNoTrips ? h.rankCount[r] == 2 : h.rankCount[r] >= 2)
                    match = true;
        }
        if (!match && p.doublePair)
        {
            int pairs[2];
            int n = 0;
            for (int r = 0; r < 13; ++r)
                if (h.rankCount[r] == 2 && n < 2)
                    pairs[n++] = r;
            if (n == 2)
            {
                // The pairs are found in ascending rank order while the two conditions come in any
                // order, so both assignments are tried. For exact ranks 11 and 5 and a hand with
                // pairs 5 and 11, the first assignment fails and the second one matches.
                const int a = pairs[0];
                const int b = pairs[1];
                match = (meets(a, p.dpRank1, p.dpOrBetter1) && meets(b, p.dpRank2, p.dpOrBetter2)) ||
                        (meets(a, p.dpRank2, p.dpOrBetter2) && meets(b, p.dpRank1, p.dpOrBetter1));
            }
        }
        if (match)
        {
            flags[i] = v;
            ++writes;
        }
    }
    return writes;
}

namespace
{
// Whether the rundown part of a block selects a hand of these sorted ranks (r0 <= r1 <=
// r2 <= r3); suits play no part.
bool rundownSelects(const OmahaRange::Params& p, const int* r, const int* rankCount)
{
    const bool any3 = p.rd3Str || p.rd3Str1Gap || p.rd3Str2Gap || p.rd3StrDblGap;
    const int r0 = r[0], r1 = r[1], r2 = r[2], r3 = r[3];
    // T is the rank compared with rundownRank, starting as the highest card. Each section that
    // recognises a shape may overwrite it and later sections see that value, so moving a section
    // changes which rank the final decision tests.
    int T = r3;
    bool run = false;
    bool selected = false;
    auto matches = [&]() { return meets(T, p.rundownRank, p.rundownOrBetter); };
    const bool lowerRun = r1 == r0 + 1 && r2 == r1 + 1;
    const bool upperRun = r2 == r1 + 1 && r3 == r2 + 1;
    const bool a23 = rankCount[12] > 0 && rankCount[0] > 0 && rankCount[1] > 0;

    // 1. Three-card runs.
    if (any3)
    {
        if (lowerRun)
        {
            run = true;
            T = r2;
        }
        else if (upperRun)
            run = true;
        else if (a23)
        {
            // The ace plays low here, so the top of the run is rank 1 and not the ace's own rank
            // 12.
            run = true;
            T = 1;
        }
        if (run && p.rd3Str && matches())
            selected = true;
    }
    // 2. One-gap triples.
    if (p.rd3Str1Gap || p.rdGapDangler)
    {
        // Three distinct ranks within four, such as 5, 6, 8. The second half covers a low ace:
        // ranks 12 and 2 together with 0 or 1, whose top is rank 2. The next test does the same
        // for the upper three cards.
        if ((r0 < r1 && r1 < r2 && r2 - r0 == 3) || (r1 == 2 && r0 != 2 && r3 == 12))
        {
            T = (r3 == 12 && r0 != 2 && r1 == 2) ? 2 : r2;
            if (matches())
                selected = true;
        }
        if ((r1 < r2 && r2 < r3 && r3 - r1 == 3) || (r2 == 2 && r1 != 2 && r3 == 12))
        {
            T = (r3 == 12 && r1 != 2 && r2 == 2) ? 2 : r3;
            if (matches())
                selected = true;
        }
    }
    // 3. Five-rank triples.
    bool dblGap3 = false;
    if (p.rd3Str2Gap || p.rd3StrDblGap)
    {
        bool twoGap = false;
        // Equal steps put the two missing ranks apart, as in 4, 6, 8, and set dblGap3; unequal
        // steps leave them side by side, as in 4, 5, 8, and set twoGap. With a low ace under rank
        // 3, only a middle card of rank 1 gives equal steps.
        if ((r0 < r1 && r1 < r2 && r2 - r0 == 4) || (r3 == 12 && r1 == 3 && r0 != 3))
        {
            if (r3 == 12 && r1 == 3)
            {
                (r0 == 1 ? dblGap3 : twoGap) = true;
                T = 3;
            }
            else
            {
                (r1 - r0 == r2 - r1 ? dblGap3 : twoGap) = true;
                T = r2;
            }
        }
        if ((r1 < r2 && r2 < r3 && r3 - r1 == 4) || (r3 == 12 && r2 == 3 && r1 != 3))
        {
            if (r3 == 12 && r2 == 3)
            {
                (r1 == 1 ? dblGap3 : twoGap) = true;
                T = 3;
            }
            else
            {
                (r2 - r1 == r3 - r2 ? dblGap3 : twoGap) = true;
                T = r3;
            }
        }
        if (((p.rd3Str2Gap && twoGap) || (p.rd3StrDblGap && dblGap3)) && matches())
            selected = true;
    }
    // 4. Four-card shapes.
    const bool distinct = r0 < r1 && r1 < r2 && r2 < r3;
    bool straight = false, oneGap = false, twoGapShape = false, dblGapShape = false, dangler = false;
    if (distinct)
    {
        const int span = r3 - r0;
        if (span == 3)
            straight = true;
        else if (r3 == 12 && r2 == 2)
        {
            straight = true;
            T = 2;
        }
        else if (span == 4)
            oneGap = true;
        else if (r3 != 12 || r2 > 3)
        {
            // With an ace on top and r2 at rank 4, the ace counts as low and the shape ends at r2.
            const bool lowAce = r3 == 12 && r2 < 5;
            const int top = lowAce ? r2 : r3;
            if (span == 5 || lowAce)
            {
                // Looks for two neighbouring missing ranks between the ends. Ranks 3, 4, 5, 8 lack
                // 6 and 7 and become twoGapShape; 3, 5, 6, 8 lack 4 and 7 and become dblGapShape.
                bool adjacentGap = false;
                for (int j = r0 + 1; j + 1 < top; ++j)
                    if (rankCount[j] == 0 && rankCount[j + 1] == 0)
                        adjacentGap = true;
                (adjacentGap ? twoGapShape : dblGapShape) = true;
            }
            if (lowAce)
                T = r2;
            if (p.rdDangler && !twoGapShape && !dblGapShape)
            {
                // A three-card run with an unconnected fourth card: T becomes the top of the run,
                // so that the loose card does not decide the rank test.
                if (lowerRun)
                {
                    dangler = true;
                    T = r2;
                }
                else if (upperRun)
                {
                    dangler = true;
                    T = r3;
                }
                else if (r0 == 0 && r1 == 1 && r3 == 12)
                {
                    dangler = true;
                    T = 1;
                }
            }
        }
        else
        {
            // Reached only by an ace with r2 at rank 3: ace, rank 3 and two of the ranks 0, 1 and
            // 2, which is a low straight with one rank missing.
            oneGap = true;
            T = r2;
        }
    }
    // 5. Gap-dangler adjustment.
    if (p.rdGapDangler && distinct && !straight)
    {
        // Only T changes here, to the top of the one-gap triple; the triple itself was already
        // judged in section 2.
        if (r2 - r0 == 3 && r3 > r2 + 1)
            T = r2;
        else if (r3 - r1 == 3 && r0 < r1 - 1)
            T = r3;
        else if (r1 == 2 && r3 == 12 && r2 > 3)
            T = 2;
    }
    // 6. Decision.
    if (straight && p.rd4Str)
        selected = matches();
    else if (matches() && ((oneGap && p.rd1Gap) || (twoGapShape && p.rd2Gap) || (dblGapShape && p.rdDblGap) ||
                           (run && p.rd3Str) || (dangler && p.rdDangler) || (dblGap3 && p.rd3StrDblGap)))
        selected = true;
    // A four-card straight with rd4Str set takes its answer from the rank test alone, replacing
    // any earlier selection. In the other cases a selection made in sections 1 to 3 stands.
    return selected;
}
} // namespace

int OmahaRange::selectFromRundowns(Selection& sel, const Params& p, bool value)
{
    if (!p.useRundown)
        return 0;
    // The decision for every sorted rank pattern once, then one lookup per hand.
    uint8_t decision[13 * 13 * 13 * 13] = {};
    // Only ascending patterns are computed, 1,820 of the 28,561 slots. The rest stay zero and are
    // not read, because each hand's ranks are sorted before the lookup. Ranks 0, 1, 2, 12 land in
    // slot 207.
    for (int a = 0; a < 13; ++a)
        for (int b = a; b < 13; ++b)
            for (int c = b; c < 13; ++c)
                for (int d = c; d < 13; ++d)
                {
                    const int r[4] = {a, b, c, d};
                    int rankCount[13] = {};
                    for (int x : r)
                        ++rankCount[x];
                    decision[((a * 13 + b) * 13 + c) * 13 + d] = rundownSelects(p, r, rankCount);
                }
    uint8_t* flags = sel.begin();
    const uint8_t v = value ? 255 : 0;
    int writes = 0;
    // The hands in index order are the ascending card quadruples in lexicographic order.
    int i = 0;
    for (int c1 = 0; c1 < 49; ++c1)
        for (int c2 = c1 + 1; c2 < 50; ++c2)
            for (int c3 = c2 + 1; c3 < 51; ++c3)
                for (int c4 = c3 + 1; c4 < 52; ++c4, ++i)
                {
                    // Cards ascend by suit first, so their ranks can be in any order and must be
                    // sorted to hit a filled slot.
                    int a = c1 % 13, b = c2 % 13, c = c3 % 13, d = c4 % 13;
                    // A sorting network of four.
                    if (a > b)
                        std::swap(a, b);
                    if (c > d)
                        std::swap(c, d);
                    if (a > c)
                        std::swap(a, c);
                    if (b > d)
                        std::swap(b, d);
                    // By now a is the smallest and d the largest, so only the middle two can still
                    // be out of order.
                    if (b > c)
                        std::swap(b, c);
                    if (decision[((a * 13 + b) * 13 + c) * 13 + d])
                    {
                        flags[i] = v;
                        ++writes;
                    }
                }
    return writes;
}
