/*
 * Checks how range texts select four-card hands, how hands are scored, and how a percentage is
 * computed on a worker thread. Many cases let initBoolArray fill one byte per hand, in the order
 * of the shared table of hand codes, and compare the result with a known count or with a rule
 * written separately over the decoded cards. The table can be released and is built again on
 * demand. The worker reports through static fields, so its tests clear the label flag first and
 * start and stop the thread pool themselves.
 */
#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <wx/init.h>

#include "Core/Exception.h"
#include "Core/ThreadPool.h"
#include "Ranges/OmahaRange.h"

namespace
{
using Sel = OmahaRange::Selection;

// A card is a number from 0 to 51: the remainder by 13 is the rank, 0 for a deuce to 12 for an
// ace, and the quotient is the suit in the order c, d, h, s. The ace of hearts is 2 * 13 + 12 =
// 38.
struct Cards
{
    int c[4];
    int rank(int i) const { return c[i] % 13; }
    int suit(int i) const { return c[i] / 13; }
    int rankCount(int r) const
    {
        int n = 0;
        for (int i = 0; i < 4; ++i)
            n += rank(i) == r;
        return n;
    }
    int suitCount(int s) const
    {
        int n = 0;
        for (int i = 0; i < 4; ++i)
            n += suit(i) == s;
        return n;
    }
    bool has(int card) const { return std::find(c, c + 4, card) != c + 4; }
    // Ranks high to low as text, such as "AK42".
    std::string ranks() const
    {
        // The numbers are sorted before they become letters, since sorting the letters themselves
        // would not put T, J, Q, K and A in card order.
        int r[4] = {rank(0), rank(1), rank(2), rank(3)};
        std::sort(r, r + 4, std::greater<int>());
        std::string s;
        for (int x : r)
            s += "23456789TJQKA"[x];
        return s;
    }
};

// A code is a four-digit number in base 52 with the first card as the highest digit; 140608 is 52
// cubed and 2704 is 52 squared. For example 2811 = 0 * 140608 + 1 * 2704 + 2 * 52 + 3, the cards
// 0, 1, 2 and 3.
Cards cardsOf(int code)
{
    return Cards{{code / 140608, (code / 2704) % 52, (code / 52) % 52, code % 52}};
}

// The number of hands a range text selects.
int selected(const wxString& range, const wxString& game = "Omaha Hi")
{
    Sel sel = OmahaRange::newSelection();
    return OmahaRange::initBoolArray(sel, range, game, true);
}

// Every selected hand satisfies `want`, and every hand satisfying it is selected.
void expectExactly(const wxString& range, const std::function<bool(const Cards&)>& want)
{
    // Position i of the selection and of the table's codes mean the same hand, which is what
    // allows the two to be walked together. The loop covers the whole table, so a hand wrongly
    // left out is reported as well as one wrongly selected, and it stops after five reports to
    // keep the output short.
    Sel sel = OmahaRange::newSelection();
    OmahaRange::initBoolArray(sel, range, "Omaha Hi", true);
    const OmahaRange::Table t = OmahaRange::table();
    int mismatches = 0;
    for (int i = 0; i < OmahaRange::kHandCount && mismatches < 5; ++i)
    {
        const Cards h = cardsOf(t.codes[i]);
        if ((sel[i] != 0) != want(h))
        {
            ++mismatches;
            ADD_FAILURE() << std::string(range.utf8_str()) << ": hand " << h.ranks() << " (" << h.c[0] << ","
                          << h.c[1] << "," << h.c[2] << "," << h.c[3] << ") selected " << (sel[i] != 0);
        }
    }
}

// The rank patterns (high to low) of the hands a range selects.
std::set<std::string> rankPatterns(const wxString& range)
{
    // Suits are dropped and the set merges equal patterns, so the 256 suit variants of AKQJ count
    // as one entry.
    Sel sel = OmahaRange::newSelection();
    OmahaRange::initBoolArray(sel, range, "Omaha Hi", true);
    const OmahaRange::Table t = OmahaRange::table();
    std::set<std::string> patterns;
    for (int i = 0; i < OmahaRange::kHandCount; ++i)
        if (sel[i])
            patterns.insert(cardsOf(t.codes[i]).ranks());
    return patterns;
}

// The position of each character in its string is the number, so "As" gives 3 * 13 + 12 = 51. The
// text must be valid, because a character that is not found has no meaningful position.
int card(const char* text)
{
    const int ranks = std::string("23456789TJQKA").find(text[0]);
    const int suit = std::string("cdhs").find(text[1]);
    return suit * 13 + ranks;
}

// Expects eight characters, two per card. The pointer can simply be moved into the middle of the
// text because card reads two characters and needs no terminator there.
int points(const char* hand, bool hiLo)
{
    const int a = card(hand), b = card(hand + 2), c = card(hand + 4), d = card(hand + 6);
    return hiLo ? OmahaRange::hutchPointsHiLo(a, b, c, d) : OmahaRange::hutchPoints(a, b, c, d);
}

std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}
} // namespace

// The cards inside a code rise from first to last, so each hand appears once: 52 * 51 * 50 * 49 /
// 24 = 270725 hands. The first is the cards 0, 1, 2, 3 and the last is 48, 49, 50, 51.
TEST(OmahaTable, HoldsEveryHandInCodeOrder)
{
    const OmahaRange::Table t = OmahaRange::table();
    ASSERT_EQ(OmahaRange::kHandCount, t.codes.getCount());
    EXPECT_EQ(2811, t.codes[0]);
    EXPECT_EQ(6884331, t.codes[OmahaRange::kHandCount - 1]);
    EXPECT_EQ(OmahaRange::hand2Code("2c3c4c5c"), t.codes[0]);
    EXPECT_EQ(OmahaRange::hand2Code("JsQsKsAs"), t.codes[OmahaRange::kHandCount - 1]);
    EXPECT_TRUE(std::is_sorted(t.codes.begin(), t.codes.end()));
    EXPECT_EQ(0, OmahaRange::handIndexOfCode(2811));
    EXPECT_EQ(1, OmahaRange::handIndexOfCode(2812));
    // There are 51 * 50 * 49 / 6 = 20825 hands that contain card 0, and they come first; the hand
    // 1, 2, 3, 4 therefore has exactly that index.
    EXPECT_EQ(20825, OmahaRange::handIndexOfCode(1 * 140608 + 2 * 2704 + 3 * 52 + 4));
    // hand2Code does not sort the cards, or this would be index 0. A code with its cards out of
    // order is not in the table and gives -1.
    EXPECT_EQ(-1, OmahaRange::handIndexOfCode(OmahaRange::hand2Code("3c2c4c5c")));
}

// The index of a histogram is a score and its value the number of hands with that score. The 12
// hands at 60 agree with AsAh2s3h, which has 6 choices of ace suits times 2 ways to share them
// between the deuce and the three. The 6 at 54 for high-low agree with AsAhKsKh.
TEST(OmahaTable, PointHistograms)
{
    const OmahaRange::Table t = OmahaRange::table();
    const Array<int>& hi = t.hi.histogram;
    EXPECT_EQ(285, hi[0]);
    EXPECT_EQ(12, hi[60]);
    for (int v : {53, 55, 57, 59})
        EXPECT_EQ(0, hi[v]) << v;
    const Array<int>& hiLo = t.hiLo.histogram;
    EXPECT_EQ(583, hiLo[0]);
    EXPECT_EQ(6, hiLo[54]);
    for (int v = 55; v <= 60; ++v)
        EXPECT_EQ(0, hiLo[v]) << v;
    // The sum shows that each hand is counted in one bucket and that no score lies above 60.
    int total = 0;
    for (int v = 0; v <= 60; ++v)
        total += hi[v];
    EXPECT_EQ(OmahaRange::kHandCount, total);
}

// A -1 in the table of cases is no score; it means that this column is not checked for the hand.
TEST(OmahaTable, PointCountExamples)
{
    struct Case
    {
        const char* hand;
        int hi;
        int hiLo;
    };
    const Case cases[] = {
        {"AsAh2s3h", 60, 45}, {"AsAhKsKh", 54, 54}, {"KsKhQsQh", 50, 50}, {"2c3c4c5c", 26, -1},
        {"9s8h7d6c", 25, -1}, {"TsJhQdKc", 25, 7},  {"AsKsQsJs", 29, -1}, {"Ac2d3h4s", -1, 35},
        {"2c3d4h5s", -1, 25}, {"AcAdAhAs", 0, 0},
    };
    for (const Case& c : cases)
    {
        if (c.hi >= 0)
        {
            EXPECT_EQ(c.hi, points(c.hand, false)) << c.hand;
        }
        if (c.hiLo >= 0)
        {
            EXPECT_EQ(c.hiLo, points(c.hand, true)) << c.hand;
        }
    }
    // The order of the cards does not matter.
    EXPECT_EQ(60, points("3h2sAhAs", false));
}

// A percentage is turned into a whole score as the limit, and hands of equal score are not split,
// so the share selected falls short of the one asked for. One percent of 270725 is about 2707
// hands, but the high range holds 2396; ten percent comes out as 8.525.
TEST(OmahaTable, TopPercentThresholds)
{
    const OmahaRange::Table t = OmahaRange::table();
    EXPECT_EQ(45, OmahaRange::pctThreshold(1, t.hi.histogram));
    EXPECT_EQ(36, OmahaRange::pctThreshold(1, t.hiLo.histogram));
    EXPECT_EQ(22, OmahaRange::pctThreshold(50, t.hi.histogram));
    EXPECT_EQ(13, OmahaRange::pctThreshold(50, t.hiLo.histogram));
    EXPECT_EQ(2396, selected("RANGE[PCT:1]", "Omaha Hi"));
    EXPECT_EQ(2466, selected("RANGE[PCT:1]", "Omaha Hi/Lo"));
    EXPECT_EQ(131066, selected("RANGE[PCT:50]", "Omaha Hi"));
    EXPECT_EQ(124280, selected("RANGE[PCT:50]", "Omaha Hi/Lo"));
    // The two ends are exact: 0 selects nothing and 100 selects the complete table.
    EXPECT_EQ(0, selected("RANGE[PCT:0]"));
    EXPECT_EQ(OmahaRange::kHandCount, selected("RANGE[PCT:100]"));
    EXPECT_NEAR(8.525, OmahaRange::calcOverallPercent("RANGE[PCT:10]", "Omaha Hi", false), 0.0005);
    EXPECT_NEAR(9.837, OmahaRange::calcOverallPercent("RANGE[PCT:10]", "Omaha Hi/Lo", false), 0.0005);
    EXPECT_DOUBLE_EQ(100.0, OmahaRange::calcOverallPercent("RANGE[PCT:100]", "Omaha Hi", false));
}

TEST(OmahaTable, ReleasedTableIsRebuiltTheSame)
{
    const OmahaRange::Table before = OmahaRange::table();
    OmahaRange::freeMemory();
    // currentTable shows the table as it is, without building it, while table builds it when it is
    // empty. Only the former can prove the release.
    EXPECT_EQ(0, OmahaRange::currentTable().codes.getCount());
    // A reader's snapshot stays whole after the release.
    ASSERT_EQ(OmahaRange::kHandCount, before.codes.getCount());
    EXPECT_EQ(2811, before.codes[0]);
    const OmahaRange::Table after = OmahaRange::table();
    // The old snapshot is still held, so the new arrays must have storage of their own. If they
    // shared it, the comparisons below would compare the data with itself.
    ASSERT_FALSE(after.codes.sharesWith(before.codes));
    EXPECT_TRUE(std::equal(before.codes.begin(), before.codes.end(), after.codes.begin()));
    EXPECT_TRUE(std::equal(before.hi.points.begin(), before.hi.points.end(), after.hi.points.begin()));
    EXPECT_TRUE(std::equal(before.hiLo.points.begin(), before.hiLo.points.end(), after.hiLo.points.begin()));
}

// Both functions change the text in place and return whether they did, so a text already in order
// gives false.
TEST(OmahaText, FixCasesAndNakedHands)
{
    wxString a = "RANGE[pct:20]";
    EXPECT_TRUE(OmahaRange::fixCases(a));
    EXPECT_EQ("RANGE[PCT:20]", utf8(a));
    wxString b = "range[PCT:5]";
    EXPECT_TRUE(OmahaRange::fixCases(b));
    EXPECT_EQ("RANGE[PCT:5]", utf8(b));
    wxString c = "RANGE[PCT:5]";
    EXPECT_FALSE(OmahaRange::fixCases(c));
    wxString d = "RANGE[rdown:9,3str1gap]";
    OmahaRange::fixCases(d);
    EXPECT_EQ("RANGE[RDOWN:9,3STR1GAP]", utf8(d));

    // A bare hand list is wrapped into the H category and loses the space after its comma. An
    // empty text is wrapped too.
    wxString naked = "AhAdKhKd, AsAhQsQh";
    EXPECT_TRUE(OmahaRange::fixNakedHands(naked));
    EXPECT_EQ("RANGE[H:AhAdKhKd,AsAhQsQh]", utf8(naked));
    wxString empty;
    EXPECT_TRUE(OmahaRange::fixNakedHands(empty));
    EXPECT_EQ("RANGE[H:]", utf8(empty));
    wxString range = "RANGE[PCT:5]";
    EXPECT_FALSE(OmahaRange::fixNakedHands(range));
}

TEST(OmahaText, ParsesCategories)
{
    using P = OmahaRange::Params;
    // Ranks count from 0 for the deuce, so Q is 10 and K is 11, and "^" sets the matching
    // or-better flag. The writer puts out two words for the gap dangler, so the written text is
    // longer than the one parsed.
    const P rd = OmahaRange::parseParamsFromString("RANGE[RDOWN:Q^,GAPDANG]");
    EXPECT_TRUE(rd.useRundown);
    EXPECT_EQ(10, rd.rundownRank);
    EXPECT_TRUE(rd.rundownOrBetter);
    EXPECT_TRUE(rd.rdGapDangler);
    EXPECT_FALSE(rd.rd3Str);
    EXPECT_EQ("RANGE[RDOWN:Q^,GAPDANG,3STRGAPDANG]", utf8(OmahaRange::writeParams(rd)));

    const P mono = OmahaRange::parseParamsFromString("RANGE[SUITED:MONO-ANYK^]");
    EXPECT_TRUE(mono.monotone);
    EXPECT_EQ(-1, mono.monoSuit);
    EXPECT_EQ(11, mono.monoRank);
    EXPECT_TRUE(mono.monoOrBetter);
    EXPECT_TRUE(mono.monoUseRank);
    // With no rank in the text monoRank still reads 3 and monoOrBetter is set. Only monoUseRank
    // tells whether a rank was actually written.
    const P monoH = OmahaRange::parseParamsFromString("RANGE[SUITED:MONO-H]");
    EXPECT_EQ(2, monoH.monoSuit);
    EXPECT_EQ(3, monoH.monoRank);
    EXPECT_TRUE(monoH.monoOrBetter);
    EXPECT_FALSE(monoH.monoUseRank);
    const P monoExact = OmahaRange::parseParamsFromString("RANGE[SUITED:MONO-SK]");
    EXPECT_FALSE(monoExact.monoOrBetter);

    // The comma separates the two pairs, and either side may be missing. The missing one keeps
    // rank 0, the same number a deuce has.
    const P first = OmahaRange::parseParamsFromString("RANGE[2PAIR:K^]");
    EXPECT_TRUE(first.doublePair);
    EXPECT_EQ(11, first.dpRank1);
    EXPECT_TRUE(first.dpOrBetter1);
    EXPECT_EQ(0, first.dpRank2);
    EXPECT_FALSE(first.dpOrBetter2);
    const P second = OmahaRange::parseParamsFromString("RANGE[2PAIR:,Q]");
    EXPECT_EQ(0, second.dpRank1);
    EXPECT_EQ(10, second.dpRank2);

    // fdRank does not use the scale of the other ranks: K is 1 here, and 1 is also what a text
    // without a rank gives. X stands for any suit and is stored as -1.
    const P fdx = OmahaRange::parseParamsFromString("RANGE[FDRAW:X,K]");
    EXPECT_TRUE(fdx.flushDraw);
    EXPECT_EQ(-1, fdx.fdSuit);
    EXPECT_EQ(1, fdx.fdRank);
    const P fds = OmahaRange::parseParamsFromString("RANGE[FDRAW:S]");
    EXPECT_EQ(3, fds.fdSuit);
    EXPECT_EQ(1, fds.fdRank);

    // A double-suited item with missing suit pieces keeps their fields.
    const P dbl = OmahaRange::parseParamsFromString("RANGE[SUITED:DBL-S]");
    EXPECT_TRUE(dbl.doubleSuited);
    EXPECT_EQ(3, dbl.dblSuit1);
    EXPECT_EQ(-1, dbl.dblSuit2);
    EXPECT_EQ(1, dbl.dblRank2);

    // Text outside RANGE[...] is not parsed. A percentage of 0 counts as not set, so writing it
    // gives an empty text and not an empty RANGE block.
    const P none = OmahaRange::parseParamsFromString("PCT:20");
    EXPECT_EQ(0, none.pct);
    EXPECT_EQ("", utf8(OmahaRange::writeParams(OmahaRange::parseParamsFromString("RANGE[PCT:0]"))));
    EXPECT_EQ("", utf8(OmahaRange::writeParams(P())));
}

// The examples are already in the form the writer uses. Another valid text may come back changed,
// as GAPDANG does in ParsesCategories.
TEST(OmahaText, WrittenExamplesRoundTrip)
{
    for (const char* text : {"RANGE[PCT:15]", "RANGE[PCT:10+SUITED:DBL-ANY-ANY]",
                             "RANGE[SUITED:RBOW,MONO-SK^+PAIR:Q^x3+RDOWN:9^,4STR,1GAP]",
                             "RANGE[2PAIR:A,K^+FDRAW:H,Q^]", "RANGE[H:AA**]",
                             "RANGE[PCT:15+SUITED:DBL-SA^-H+RDOWN:9^,4STR]"})
        EXPECT_EQ(text, utf8(OmahaRange::writeParams(OmahaRange::parseParamsFromString(text)))) << text;
    // An invalid hand list is left out of the written text.
    EXPECT_EQ("RANGE[PCT:5]",
              utf8(OmahaRange::writeParams(OmahaRange::parseParamsFromString("RANGE[PCT:5+H:AsAsKdKc]"))));
}

TEST(OmahaText, HandListChecks)
{
    struct Case
    {
        const char* text;
        bool valid;
    };
    const Case manual[] = {{"AsAsKdKc", false}, {"AKQJT", false},           {"(AK)(QJ)", true},
                           {"AA**", true},      {"AsKs, xyz", false},       {"AsKsQsJs, AAAA A", true},
                           {"", true},          {"  AsKdQhJc ", true},      {"AsKdQhJc", true}};
    for (const Case& c : manual)
        EXPECT_EQ(c.valid, OmahaRange::validateManualRange(c.text)) << c.text;
    // The pattern check takes a single hand of exactly four ranks or stars. A bracket holds two to
    // four of them and can't be nested, and suit letters are refused, so the exact cards accepted
    // by the manual check have no place here.
    const Case ppt[] = {{"AKQT", true},  {"AA**", true},    {"(A*)(K*)", true},    {"(AKQ)J", true},
                        {"AKQTs", false}, {"AKQTJ", false}, {"((AK)QJ)", false},   {"AsKs", false},
                        {"AKQ", false},  {"(AK)QJT", false}, {"(AK)(Q)(J)", false}, {"(AKQJ)", true}};
    for (const Case& c : ppt)
        EXPECT_EQ(c.valid, OmahaRange::isFormatPPT(c.text)) << c.text;
}

// Blocks work from left to right on a selection that starts empty, so a leading minus has nothing
// to remove. There are 4 * 715 = 2860 hands of one suit, and 270725 - 2860 = 267865.
TEST(OmahaSelect, BlocksAddAndRemove)
{
    EXPECT_EQ(267865, selected("RANGE[PCT:100]-RANGE[SUITED:MONO-ANY]"));
    EXPECT_EQ(0, selected("-RANGE[PCT:50]"));
    EXPECT_EQ(0, selected("RANGE[PCT:30]-RANGE[PCT:30]"));
    EXPECT_EQ(0, selected("no range"));
    // Lower-case keywords are mended first.
    EXPECT_EQ(267865, selected("range[pct:100]-range[SUITED:MONO-ANY]"));
    // A later block adds back what an earlier one removed.
    EXPECT_EQ(OmahaRange::kHandCount, selected("RANGE[PCT:100]-RANGE[SUITED:MONO-ANY]+RANGE[SUITED:MONO-ANY]"));
}

// The shorter side is listed: up to half of the 270725 hands the selected ones, beyond that the
// others with inverted set. With 135363 selected, the remaining 135362 are listed.
TEST(OmahaSelect, ShorterDescription)
{
    const OmahaRange::Table t = OmahaRange::table();
    for (int count : {135362, 135363})
    {
        Sel sel = OmahaRange::newSelection();
        for (int i = 0; i < count; ++i)
            sel[i] = 255;
        Array<int> codes;
        // Starts as true so that the first pass, which expects false, proves the function writes
        // the flag.
        bool inverted = true;
        const int n = OmahaRange::getSelectedHandsMatchEncoded(sel, codes, inverted);
        EXPECT_EQ(135362, n);
        EXPECT_EQ(count > 135362, inverted);
        ASSERT_EQ(n, codes.getCount());
        EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end(), std::greater<int>()));
        // The codes come highest first. Listing the selected hands, the first is therefore the
        // last one set, at count - 1; inverted, it is the last hand of the table.
        EXPECT_EQ(inverted ? t.codes[OmahaRange::kHandCount - 1] : t.codes[count - 1], codes[0]);
    }

    Array<int> codes;
    bool inverted = false;
    Array<wxString> ranges;
    // Array entries act like the successive blocks of one text, the second removing from the
    // first. What is left out is far smaller than what is selected, so the 2860 single-suited
    // hands are returned.
    ranges.add("RANGE[PCT:100]");
    ranges.add("-RANGE[SUITED:MONO-ANY]");
    EXPECT_TRUE(OmahaRange::getSelectedHandsFromStringArrayMatchEncoded(codes, ranges, "Omaha Hi", inverted));
    EXPECT_TRUE(inverted);
    EXPECT_EQ(2860, codes.getCount());
    // With no equity calculator open the table is released afterwards.
    EXPECT_EQ(0, OmahaRange::currentTable().codes.getCount());

    Array<int> list;
    // This list rises, unlike the encoded one above, and holds 6 * 6 = 36 hands. The output list
    // must be empty on entry; passing the filled one again throws.
    EXPECT_EQ(36, OmahaRange::initSelectionArray(list, "RANGE[H:AAKK]", "Omaha Hi"));
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
    EXPECT_THROW(OmahaRange::initSelectionArray(list, "RANGE[H:AAKK]", "Omaha Hi"), Exception);
}

TEST(OmahaSelect, SuitCategories)
{
    // The two suits of a double-suited hand must differ, so naming hearts twice selects nothing.
    EXPECT_EQ(0, selected("RANGE[SUITED:DBL-H-H]"));
    // Checking three suits is enough: with one card in each, the fourth card can only be a spade.
    expectExactly("RANGE[SUITED:RBOW]", [](const Cards& h) {
        return h.suitCount(0) == 1 && h.suitCount(1) == 1 && h.suitCount(2) == 1;
    });
    expectExactly("RANGE[SUITED:DBL-S-H]", [](const Cards& h) { return h.suitCount(3) == 2 && h.suitCount(2) == 2; });
    expectExactly("RANGE[SUITED:MONO-CK^]", [](const Cards& h) {
        return h.suitCount(0) == 4 && std::max({h.rank(0), h.rank(1), h.rank(2), h.rank(3)}) >= 11;
    });
    // A flush draw on the ace of clubs: the ace of clubs and at least one more club.
    expectExactly("RANGE[FDRAW:C,A]", [](const Cards& h) { return h.has(12) && h.suitCount(0) >= 2; });
    // Four cards without two of a suit must show all four suits, so this is everything the rainbow
    // range leaves out.
    expectExactly("RANGE[SUITED:ANY]", [](const Cards& h) {
        for (int s = 0; s < 4; ++s)
            if (h.suitCount(s) >= 2)
                return true;
        return false;
    });
}

TEST(OmahaSelect, PairCategories)
{
    // Kings or better exactly paired: KKxx and AAxx, not KKKx or AAAK.
    expectExactly("RANGE[PAIR:K^x3]", [](const Cards& h) { return h.rankCount(11) == 2 || h.rankCount(12) == 2; });
    // Without x3 the rank may appear more than twice, so KKKx and AAAK are included here.
    expectExactly("RANGE[PAIR:K^]", [](const Cards& h) { return h.rankCount(11) >= 2 || h.rankCount(12) >= 2; });
    expectExactly("RANGE[PAIR:ANY]", [](const Cards& h) {
        for (int r = 0; r < 13; ++r)
            if (h.rankCount(r) >= 2)
                return true;
        return false;
    });
    expectExactly("RANGE[2PAIR:A,K]", [](const Cards& h) { return h.rankCount(12) == 2 && h.rankCount(11) == 2; });
    // There are 6 ways to choose two aces and 6 to choose two kings.
    EXPECT_EQ(36, selected("RANGE[2PAIR:A,K]"));
    // The first rank limits the higher pair and the second the lower one. Because r rises, high
    // ends as the rank of the higher pair. Three of a kind is not counted as a pair.
    expectExactly("RANGE[2PAIR:K^,2^]", [](const Cards& h) {
        int pairs = 0, high = -1;
        for (int r = 0; r < 13; ++r)
            if (h.rankCount(r) == 2)
            {
                ++pairs;
                high = r;
            }
        return pairs == 2 && high >= 11;
    });
}

TEST(OmahaManual, RankPatterns)
{
    // Four different ranks with free suits give 4 * 4 * 4 * 4 = 256 hands; two named pairs give 6
    // * 6 = 36.
    EXPECT_EQ(256, selected("RANGE[H:AKQJ]"));
    EXPECT_EQ(36, selected("RANGE[H:AAKK]"));
    // A bracket ties its cards to one suit and says nothing about the others: the queen and jack
    // may share that suit or not.
    expectExactly("RANGE[H:(AK)QJ]", [](const Cards& h) {
        if (h.ranks() != "AKQJ")
            return false;
        int a = -1, k = -1;
        for (int i = 0; i < 4; ++i)
        {
            if (h.rank(i) == 12)
                a = h.suit(i);
            if (h.rank(i) == 11)
                k = h.suit(i);
        }
        return a == k;
    });
    expectExactly("RANGE[H:(AK)(QJ)]", [](const Cards& h) {
        if (h.ranks() != "AKQJ")
            return false;
        // Only four entries are filled. The check above guarantees that they are those of A, K, Q
        // and J, so no unset entry is read.
        int s[13];
        for (int i = 0; i < 4; ++i)
            s[h.rank(i)] = h.suit(i);
        // Two brackets also demand two different suits, so a hand of a single suit does not match.
        return s[12] == s[11] && s[10] == s[9] && s[12] != s[10];
    });
    // The place of a bracket matters: between two loose cards it matches nothing, while the same
    // bracket at the end does select hands.
    EXPECT_EQ(0, selected("RANGE[H:A(KQ)J]"));
    EXPECT_GT(selected("RANGE[H:AJ(KQ)]"), 0);
    // (K*)AA: a king suited with a card of 2 to Q, and two aces.
    expectExactly("RANGE[H:(K*)AA]", [](const Cards& h) {
        if (h.rankCount(12) != 2 || h.rankCount(11) != 1)
            return false;
        for (int i = 0; i < 4; ++i)
            if (h.rank(i) == 11)
                for (int j = 0; j < 4; ++j)
                    if (h.rank(j) <= 10 && h.suit(j) == h.suit(i))
                        return true;
        return false;
    });
    // (AK)Q*: the fourth card from 2 to Q, queens included.
    expectExactly("RANGE[H:(AK)Q*]", [](const Cards& h) {
        if (h.rankCount(12) != 1 || h.rankCount(11) != 1 || h.rankCount(10) < 1)
            return false;
        // Exactly one ace and one king were required above, so each of the two suits is found once
        // and can't be overwritten by a second card.
        int a = -1, k = -1;
        for (int i = 0; i < 4; ++i)
        {
            if (h.rank(i) == 12)
                a = h.suit(i);
            if (h.rank(i) == 11)
                k = h.suit(i);
        }
        return a == k;
    });
    EXPECT_EQ(OmahaRange::kHandCount, selected("RANGE[H:****]"));
    expectExactly("RANGE[H:2***]", [](const Cards& h) { return h.rankCount(0) >= 1; });
    // A star may repeat a named rank when nothing is bracketed, so AAAx and AAAA are included,
    // unlike in (K*)AA above, which wants exactly two aces.
    expectExactly("RANGE[H:AA**]", [](const Cards& h) { return h.rankCount(12) >= 2; });
}

TEST(OmahaManual, ExactHands)
{
    // A repeated card or a list entry of only two cards selects nothing, while spaces around a
    // complete hand are ignored.
    EXPECT_EQ(0, selected("RANGE[H:AsAsKdQh]"));
    EXPECT_EQ(0, selected("RANGE[H:AsKd]"));
    EXPECT_EQ(1, selected("RANGE[H:  AsKdQhJc ]"));
    // An eight-character card pattern with "*" is skipped; the other entries count.
    EXPECT_EQ(1, selected("RANGE[H:As*h**Kd,AsKdQhJc]"));

    OmahaRange::Params p;
    p.manualHands = "AsKdQhJc,JcQhKdAs";
    Sel sel = OmahaRange::newSelection();
    // The return value counts hands whose state changed. Both texts name the same four cards, so
    // adding gives 1, adding again 0, and removing 1.
    EXPECT_EQ(1, OmahaRange::selectFromManual(sel, p, true));
    EXPECT_EQ(0, OmahaRange::selectFromManual(sel, p, true));
    EXPECT_EQ(1, OmahaRange::selectFromManual(sel, p, false));
    EXPECT_EQ(0, OmahaRange::countSelected(sel));

    // A repeated card and an unknown suit letter both give -1 in place of a code.
    EXPECT_EQ(-1, OmahaRange::hand2Code("AsAsKdQh"));
    EXPECT_EQ(-1, OmahaRange::hand2Code("AsKdQhJx"));
    EXPECT_EQ(2811, OmahaRange::hand2Code("2c3c4c5c"));
    // Ranks are ordered from high to low with stars last. Regrouping puts brackets around the
    // first two parts and leaves out empty ones.
    EXPECT_EQ("AKQ*", utf8(OmahaRange::rankSort("Q*KA")));
    EXPECT_EQ("(AK)(QJ)T", utf8(OmahaRange::regroupPPT("AK", "QJ", "T")));
    EXPECT_EQ("QJ", utf8(OmahaRange::regroupPPT("", "", "QJ")));
}

TEST(OmahaRundown, Shapes)
{
    // Four-card straights by top rank.
    std::set<std::string> four5 = rankPatterns("RANGE[RDOWN:5,4STR]");
    EXPECT_EQ(std::set<std::string>{"5432"}, four5);
    std::set<std::string> four5up = rankPatterns("RANGE[RDOWN:5^,4STR]");
    // The top card runs from 5 to A, which makes ten straights. In A432 the ace is low and the top
    // card is the 4, so it is missing here and is found under RDOWN:4.
    EXPECT_EQ(10u, four5up.size());
    EXPECT_FALSE(four5up.count("A432"));
    EXPECT_EQ(std::set<std::string>{"AKQJ"}, rankPatterns("RANGE[RDOWN:A^,4STR]"));
    EXPECT_TRUE(rankPatterns("RANGE[RDOWN:4,4STR]").count("A432"));

    // With three-card straights as well, 5432 compares its 4.
    EXPECT_FALSE(rankPatterns("RANGE[RDOWN:5,4STR,3STR]").count("5432"));
    EXPECT_TRUE(rankPatterns("RANGE[RDOWN:4,4STR,3STR]").count("5432"));

    const std::set<std::string> three = rankPatterns("RANGE[RDOWN:2^,3STR]");
    EXPECT_EQ(134u, three.size());
    EXPECT_FALSE(three.count("5443"));
    // 4322 counts through its 4-3-2 despite the pair, and A732 through 3-2-A with the ace low.
    for (const char* p : {"4322", "6543", "AKQJ", "A732"})
        EXPECT_TRUE(three.count(p)) << p;

    Sel gapDang = OmahaRange::newSelection();
    Sel oneGap = OmahaRange::newSelection();
    OmahaRange::initBoolArray(gapDang, "RANGE[RDOWN:2^,GAPDANG]", "Omaha Hi", true);
    OmahaRange::initBoolArray(oneGap, "RANGE[RDOWN:2^,3STR1GAP]", "Omaha Hi", true);
    // The two words are different options but must select the same hands, position by position.
    EXPECT_TRUE(std::equal(gapDang.begin(), gapDang.end(), oneGap.begin()));
    EXPECT_EQ(226u, rankPatterns("RANGE[RDOWN:2^,3STR1GAP]").size());
    EXPECT_EQ(188u, rankPatterns("RANGE[RDOWN:2^,3STR2GAP]").size());
    EXPECT_EQ(94u, rankPatterns("RANGE[RDOWN:2^,3STRDBLGAP]").size());
    EXPECT_EQ(60u, rankPatterns("RANGE[RDOWN:2^,DANG]").size());

    // With the ace low, A654 has two ranks missing between the ace and the 4. That is the shape of
    // DBLGAP and not of 2GAP, and its top card is the 6, not the ace.
    EXPECT_TRUE(rankPatterns("RANGE[RDOWN:2^,DBLGAP]").count("A654"));
    EXPECT_FALSE(rankPatterns("RANGE[RDOWN:2^,2GAP]").count("A654"));
    EXPECT_TRUE(rankPatterns("RANGE[RDOWN:6,DBLGAP]").count("A654"));
    // A rank without a shape selects nothing. The other way round, a shape set without useRundown
    // selects nothing either.
    EXPECT_EQ(0, selected("RANGE[RDOWN:2^]"));
    OmahaRange::Params off;
    off.rd4Str = true;
    Sel sel = OmahaRange::newSelection();
    EXPECT_EQ(0, OmahaRange::selectFromRundowns(sel, off, true));
}

TEST(OmahaRandom, PullsFreeHands)
{
    Array<int> one;
    one.add(OmahaRange::hand2Code("2c8d9hAs"));
    // With one hand in the list the random choice is settled. The text comes out with the highest
    // card first, the reverse of the order in the code.
    EXPECT_EQ("As9h8d2c", utf8(OmahaRange::pullRandomHand(one, "", nullptr, "Omaha Hi")));

    Array<Array<int>> dead;
    Array<int> deuce;
    // Dead cards are numbered from 1, so the three of clubs is 2 here although it is 1 inside a
    // hand code. It is not part of the hand, which therefore stays available.
    deuce.add(2); // the three of clubs
    dead.add(deuce);
    EXPECT_EQ("As9h8d2c", utf8(OmahaRange::pullRandomHand(one, "", &dead, "Omaha Hi")));
    Array<int> two;
    two.add(1); // the two of clubs
    dead.add(two);
    // Now a card of the only hand is dead. No free hand gives an empty text, whereas an empty list
    // of hands, as below, throws.
    EXPECT_EQ("", utf8(OmahaRange::pullRandomHand(one, "", &dead, "Omaha Hi")));

    Array<int> none;
    EXPECT_THROW(OmahaRange::pullRandomHand(none, "", nullptr, "Omaha Hi"), Exception);
}

TEST(OmahaWorker, ThreadedPercentageKeepsOnlyTheNewestResult)
{
    wxInitializer toolkit;
    ASSERT_TRUE(toolkit.IsOk());
    ThreadPool::sm_inst.startup();
    OmahaRange::m_updatePctLabel.store(false);
    // The first computation is cancelled by the second at once; only the second's result
    // reaches the label.
    EXPECT_EQ(-1.0, OmahaRange::calcOverallPercent("RANGE[H:(**)(**)]", "Omaha Hi", true));
    // A return of -1 means that the work was handed to the pool and the percentage will arrive
    // through m_pctSelected, announced by m_updatePctLabel.
    EXPECT_EQ(-1.0, OmahaRange::calcOverallPercent("RANGE[H:AA**]", "Omaha Hi", true));
    // Polls for at most 6000 * 10 ms, one minute, so a worker that never reports fails the test
    // without hanging it.
    for (int i = 0; i < 6000 && !OmahaRange::m_updatePctLabel.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(OmahaRange::m_updatePctLabel.load());
    const double aces = selected("RANGE[H:AA**]") * 100.0 / OmahaRange::kHandCount;
    EXPECT_DOUBLE_EQ(aces, OmahaRange::m_pctSelected.load());
    // The flag may be set while the cancelled computation is still running. The value is read
    // again once all work has ended, to show that the older one did not overwrite it late.
    for (int i = 0; i < 6000 && OmahaRange::isCalculating(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(OmahaRange::isCalculating());
    EXPECT_DOUBLE_EQ(aces, OmahaRange::m_pctSelected.load());
    // Without a worker the same text is computed at once.
    EXPECT_DOUBLE_EQ(aces, OmahaRange::calcOverallPercent("RANGE[H:AA**]", "Omaha Hi", false));
    ThreadPool::sm_inst.shutdown();
}

TEST(OmahaWorker, AResultNotYetShownIsDroppedByALaterComputation)
{
    wxInitializer toolkit;
    ASSERT_TRUE(toolkit.IsOk());
    ThreadPool::sm_inst.startup();
    OmahaRange::m_updatePctLabel.store(false);
    EXPECT_EQ(-1.0, OmahaRange::calcOverallPercent("RANGE[H:AA**]", "Omaha Hi", true));
    // Waits for the end of the work but leaves the flag set, which is the state of a finished
    // result that no label has taken yet.
    for (int i = 0; i < 6000 && OmahaRange::isCalculating(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(OmahaRange::m_updatePctLabel.load());
    // The dialog shows a text without wildcards at once; the worker's waiting result must
    // not replace it on the next tick.
    EXPECT_DOUBLE_EQ(100.0, OmahaRange::calcOverallPercent("RANGE[PCT:100]", "Omaha Hi", true));
    // The computation done at once has to clear the flag itself, as nothing else here resets it.
    EXPECT_FALSE(OmahaRange::m_updatePctLabel.load());
    ThreadPool::sm_inst.shutdown();
}
