// The Omaha hand table, the Hutchison point counts and the top-percent threshold.
#include <algorithm>
#include <vector>

#include "Ranges/OmahaRange.h"

// Scores every four-card hand once and keeps codes, scores and score histograms in one shared
// table, which the selection code reads by hand index. The table is built on the first call to
// table(), stays until freeMemory empties it, and is rebuilt on the next demand. Two scores are
// kept per hand, a high one and a high-low one, and pctThreshold turns a histogram into the score
// that bounds a top percentage. This mutex guards the table and is recursive because table() holds
// it while calling buildLookup, which locks it again.
std::recursive_mutex OmahaRange::m_cs;
std::atomic<int> OmahaRange::sm_equityCalculatorWindows{0};

namespace
{
// Empty means not built; buildLookup decides by the size of hi.points.
OmahaRange::Table g_table;

// Indexed by the highest rank held in a suit, with rank 12 the ace.
const int kFlushValue[13] = {1, 1, 1, 1, 1, 1, 2, 3, 3, 4, 5, 6, 8};
const int kPairValue[13] = {7, 7, 7, 7, 7, 7, 8, 10, 12, 13, 14, 16, 18};

// One run of five neighbouring ranks: which held ranks fall into it, as a bit mask, and what they
// are worth.
struct Window
{
    int number;
    int mask;
    int points;
};

// Scores the held ranks against the ten possible straights and adds up the windows that bring in
// something new. Bit r of the mask stands for rank r. The sum can be negative, so the caller has
// to clamp it.
int straightPoints(int rankMask)
{
    Window records[10];
    int count = 0;
    for (int w = 0; w < 10; ++w)
    {
        int ranks[5];
        // Window 0 is the low straight, with the ace placed below ranks 0 to 3.
        if (w == 0)
        {
            ranks[0] = 12;
            for (int i = 1; i < 5; ++i)
                ranks[i] = i - 1;
        }
        else
            for (int i = 0; i < 5; ++i)
                ranks[i] = w - 1 + i;
        int n = 0;
        int mask = 0;
        for (int r : ranks)
            if (rankMask & (1 << r))
            {
                ++n;
                mask |= 1 << r;
            }
        if (n < 2)
            continue;
        int points = 0;
        if (w == 0 && (rankMask & (1 << 12)))
        {
            // A held low ace has its own scale, and each missing rank below the highest other card
            // costs 2. Ace and rank 1 give 10 - 2 = 8, because rank 0 is missing.
            points = n == 2 ? 10 : n == 3 ? 26 : 39;
            int highest = 0;
            for (int r = 0; r < 4; ++r)
                if (mask & (1 << r))
                    highest = r;
            for (int r = 0; r < highest; ++r)
                if (!(mask & (1 << r)))
                    points -= 2;
        }
        else
        {
            int low = 13;
            int high = -1;
            for (int r = 0; r < 13; ++r)
                if (mask & (1 << r))
                {
                    low = std::min(low, r);
                    high = std::max(high, r);
                }
            // Combinations reaching up to the ace are worth less. Every missing rank between the
            // lowest and highest held card costs 2, so ranks 5, 6, 8 score 18 - 2 = 16.
            if (high == 12)
                points = n == 2 ? 4 : n == 3 ? 14 : 21;
            else
                points = n == 2 ? 8 : n == 3 ? 18 : 25;
            for (int r = low + 1; r < high; ++r)
                if (!(mask & (1 << r)))
                    points -= 2;
        }
        records[count++] = {w, mask, points};
    }
    // The best windows must come first, since the loop below lets a taken window suppress the ones
    // it covers. The stable sort keeps equal scores in window order.
    std::stable_sort(records, records + count, [](const Window& a, const Window& b) { return a.points > b.points; });
    int taken[10];
    int takenCount = 0;
    int sum = 0;
    for (int i = 0; i < count; ++i)
    {
        // A window whose ranks all lie in one already taken adds nothing. Ranks 5, 6, 7, 8 fill
        // two windows but count 25 once. Ranks 0, 1, 5 count 8 for the first two and 2 more for
        // ranks 1 and 5, in total 10.
        bool contained = false;
        for (int j = 0; j < takenCount; ++j)
            if ((records[i].mask & taken[j]) == records[i].mask)
                contained = true;
        if (contained)
            continue;
        taken[takenCount++] = records[i].mask;
        sum += records[i].points;
    }
    return sum;
}
} // namespace

// Adds flush, pair and straight points. Each suit held at least twice scores by its highest card,
// and a rank scores as a pair only when held exactly twice. buildLookup uses the result as an
// unchecked histogram index, so it has to stay within 0..60.
int OmahaRange::hutchPoints(int c1, int c2, int c3, int c4)
{
    const int cards[4] = {c1, c2, c3, c4};
    int suitHigh[4] = {-1, -1, -1, -1};
    int suitCount[4] = {0, 0, 0, 0};
    int rankCount[13] = {};
    int rankMask = 0;
    for (int c : cards)
    {
        const int s = c / 13;
        const int r = c % 13;
        ++suitCount[s];
        suitHigh[s] = std::max(suitHigh[s], r);
        ++rankCount[r];
        rankMask |= 1 << r;
    }
    int points = 0;
    for (int s = 0; s < 4; ++s)
        if (suitCount[s] >= 2)
            points += kFlushValue[suitHigh[s]];
    for (int r = 0; r < 13; ++r)
        if (rankCount[r] == 2)
            points += kPairValue[r];
    // The straight points depend on the held ranks only: one table over the 8,192 rank
    // sets, filled on first use.
    static const std::vector<int> byMask = [] {
        std::vector<int> table(8192);
        for (int mask = 0; mask < 8192; ++mask)
            table[static_cast<size_t>(mask)] = straightPoints(mask);
        return table;
    }();
    points += byMask[static_cast<size_t>(rankMask)];
    // Ranks 8, 8, 8 and 12 in four suits have only the straight part, 4 - 6 = -2, and come out as
    // 0.
    return points < 0 ? 0 : points;
}

// Hands made only of ranks 8 and up may take the high score instead; the others are scored by
// their low cards, with small additions for high ranks, pairs and suits.
int OmahaRange::hutchPointsHiLo(int c1, int c2, int c3, int c4)
{
    const int cards[4] = {c1, c2, c3, c4};
    int suitHigh[4] = {-1, -1, -1, -1};
    int suitCount[4] = {0, 0, 0, 0};
    int rankCount[13] = {};
    bool allHigh = true;
    for (int c : cards)
    {
        const int s = c / 13;
        const int r = c % 13;
        ++suitCount[s];
        suitHigh[s] = std::max(suitHigh[s], r);
        ++rankCount[r];
        if (r < 8)
            allHigh = false;
    }
    if (allHigh)
    {
        bool tripsTtoK = false;
        for (int r = 8; r <= 11; ++r)
            if (rankCount[r] >= 3)
                tripsTtoK = true;
        int pairs = 0;
        for (int r = 0; r < 13; ++r)
            if (rankCount[r] == 2)
                ++pairs;
        bool twoOfSuit = false;
        bool evenSuits = true;
        for (int s = 0; s < 4; ++s)
        {
            if (suitCount[s] >= 2)
                twoOfSuit = true;
            if (suitCount[s] != 0 && suitCount[s] != 2)
                evenSuits = false;
        }
        // The high score needs no three of ranks 8 to 11, at most two aces, and then two pairs,
        // one pair with a repeated suit, or two suits of two. Other high hands fall through to the
        // scoring below.
        if (!tripsTtoK && rankCount[12] <= 2 && ((pairs == 2 || (pairs == 1 && twoOfSuit)) || evenSuits))
            return hutchPoints(c1, c2, c3, c4);
    }

    // Ranks 0 to 3 are the deuce to the five. The first matching branch sets the base and the
    // further low cards add to it, so the order of the branches matters: ace, deuce and three give
    // 20 + 9 = 29.
    const bool a = rankCount[12] > 0;
    const bool h2 = rankCount[0] > 0;
    const bool h3 = rankCount[1] > 0;
    const bool h4 = rankCount[2] > 0;
    const bool h5 = rankCount[3] > 0;
    int points = 0;
    if (a && h2)
        points = 20 + (h3 ? 9 : 0) + (h4 ? 6 : 0) + (h5 ? 4 : 0);
    else if (a && h3)
        points = 17 + (h4 ? 6 : 0) + (h5 ? 4 : 0);
    else if (a && h4)
        points = 13 + (h5 ? 4 : 0);
    else if (a && h5)
        points = 10;
    else if (h2 && h3)
        points = 15 + (h4 ? 6 : 0) + (h5 ? 4 : 0);
    else if (h2 && h4)
        points = 12 + (h5 ? 4 : 0);
    else if (h3 && h4)
        points = 11 + (h5 ? 4 : 0);
    else if (h3)
        points = 9 + (h5 ? 4 : 0);
    else if (h4)
        points = h5 ? 8 : 6;
    else
        points = h5 ? 4 : 0;

    if (rankCount[4] > 0)
        points += 1;
    if (rankCount[8] > 0)
        points += 1;
    if (rankCount[9] > 0)
        points += 2;
    if (rankCount[10] > 0)
        points += 2;
    if (rankCount[11] > 0)
        points += 2;

    static const int pairPts[13] = {3, 1, 1, 0, 0, 0, 0, 0, 1, 2, 5, 6, 8};
    static const int tripPts[13] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4};
    for (int r = 0; r < 13; ++r)
    {
        if (rankCount[r] == 2)
            points += pairPts[r];
        else if (rankCount[r] == 3)
            points += tripPts[r];
    }
    for (int s = 0; s < 4; ++s)
    {
        // A suit held four times scores nothing. Two cards give half the flush value and three
        // give half of that again, rounded down: 4 and 2 with an ace, 3 and 1 with a king.
        if (suitCount[s] < 2 || suitCount[s] > 3)
            continue;
        const int value = kFlushValue[suitHigh[s]] / 2;
        points += suitCount[s] == 2 ? value : value / 2;
    }
    return points < 0 ? 0 : points;
}

// Does nothing when the table exists. The loop order defines the hand index, and the selection
// loops that count hands themselves rely on the same order, so they must change together.
void OmahaRange::buildLookup(const wxString&)
{
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    if (g_table.hi.points.getCount() > 0)
        return;
    Table t;
    t.codes.allocate(kHandCount, 0);
    t.hi.points.allocate(kHandCount, 0);
    t.hiLo.points.allocate(kHandCount, 0);
    t.hi.histogram.allocate(61, 0);
    t.hiLo.histogram.allocate(61, 0);
    int* codes = t.codes.begin();
    int* hi = t.hi.points.begin();
    int* hiLo = t.hiLo.points.begin();
    int* histHi = t.hi.histogram.begin();
    int* histHiLo = t.hiLo.histogram.begin();
    int index = 0;
    for (int c1 = 0; c1 <= 48; ++c1)
        for (int c2 = c1 + 1; c2 <= 49; ++c2)
            for (int c3 = c2 + 1; c3 <= 50; ++c3)
                for (int c4 = c3 + 1; c4 <= 51; ++c4)
                {
                    codes[index] = c1 * 140608 + c2 * 2704 + c3 * 52 + c4;
                    const int h = hutchPoints(c1, c2, c3, c4);
                    const int l = hutchPointsHiLo(c1, c2, c3, c4);
                    hi[index] = h;
                    hiLo[index] = l;
                    t.hi.lowest = std::min(t.hi.lowest, h);
                    t.hi.highest = std::max(t.hi.highest, h);
                    t.hiLo.lowest = std::min(t.hiLo.lowest, l);
                    t.hiLo.highest = std::max(t.hiLo.highest, l);
                    ++histHi[h];
                    ++histHiLo[l];
                    ++index;
                }
    // Stored only when complete, so an exception during the build leaves g_table empty and the
    // next call starts over.
    g_table = t;
}

void OmahaRange::freeMemory()
{
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    g_table = Table();
}

// Builds on demand and copies the result out while the lock is still held.
OmahaRange::Table OmahaRange::table()
{
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    buildLookup(wxString());
    return g_table;
}

// Unlike table(), this does not build, so the result may be empty.
OmahaRange::Table OmahaRange::currentTable()
{
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    return g_table;
}

// Adds up hands from score 60 downwards and stops at the first score that would exceed the limit,
// returning the one above it, so the selection never exceeds the percentage. One percent of
// 270,725 hands is 2707.25. For 100 the sum only equals the limit, and 0 lets every hand in; for 0
// the result lies just above the highest score that occurs.
int OmahaRange::pctThreshold(int pct, const Array<int>& histogram)
{
    const double limit = pct * 2707.25;
    int sum = 0;
    for (int v = 60; v >= 0; --v)
    {
        sum += histogram[v];
        if (sum > limit)
            return v + 1;
    }
    return 0;
}
