#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <wx/tokenzr.h>

#include "Core/StringFunctions.h"

namespace
{
std::vector<std::string> toStd(const wxStringArray& array)
{
    std::vector<std::string> out;
    for (const wxString& s : array)
        out.push_back(s.utf8_string());
    return out;
}

using Strings = std::vector<std::string>;

// Restores the main program's number mode after a test switched to the HUD's.
struct HudModeGuard
{
    ~HudModeGuard() { vnSetHudNumberMode(false); }
};
} // namespace

// ---- Searching ----------------------------------------------------------------------

struct FindCase
{
    const char* function;
    const wchar_t* text;
    const wchar_t* what;
    int start;
    int expected;
};

TEST(StringFind, TableOfSearches)
{
    const FindCase cases[] = {
        // wxFind: start rules and the empty pattern.
        {"find", L"abcabc", L"c", 3, 5},
        {"find", L"abcabc", L"c", 0, 2},
        {"find", L"abcabc", L"bc", 2, 4},
        {"find", L"abc", L"", 2, 2},
        {"find", L"abc", L"", 3, 3},
        {"find", L"abc", L"", 4, -1},
        {"find", L"abc", L"a", -1, -1},
        {"find", L"abc", L"a", 4, -1},
        {"find", L"abc", L"abcd", 0, -1},
        {"find", L"abc", L"C", 0, -1},
        {"find", L"", L"", 0, 0},
        {"find", L"aab", L"ab", 0, 1},
        // A pattern that only fits at the very end, and one that would run past it.
        {"find", L"xxxxab", L"ab", 0, 4},
        {"find", L"xxxxa", L"ab", 0, -1},
        // Characters outside the basic plane count as one position each.
        {"find", L"\U0001F0A1x\U0001F0A1y", L"\U0001F0A1y", 0, 2},
        // wxFindIgnoreCase: negative start counts as 0; emptiness and length rules.
        {"icase", L"Hello", L"LL", -3, 2},
        {"icase", L"Hello", L"lo", 4, -1},
        {"icase", L"Hello", L"HELLO", 0, 0},
        {"icase", L"Hello", L"", 0, -1},
        {"icase", L"", L"a", 0, -1},
        {"icase", L"Hi", L"Hil", 0, -1},
        {"icase", L"ÄRGER ärger", L"äRGER", 1, 6},
        // wxFindReverse: the limit and occurrences reaching past it.
        {"reverse", L"abcabc", L"bc", -1, 4},
        {"reverse", L"abcabc", L"bc", 4, 1},
        {"reverse", L"abcabc", L"bc", 6, 4},
        {"reverse", L"abcabc", L"bc", 100, 4},
        {"reverse", L"abcabc", L"bc", -5, -1},
        {"reverse", L"abcabc", L"bc", 2, -1},
        {"reverse", L"abcabc", L"bc", 3, 1},
        {"reverse", L"abcabc", L"abc", 3, 0},
        {"reverse", L"abcabc", L"", -1, -1},
        {"reverse", L"", L"a", -1, -1},
        {"reverse", L"ab", L"abc", -1, -1},
        {"reverse", L"abcABC", L"bc", -1, 1},
        // wxFindReverseIgnoreCase: same rules, any case.
        {"ireverse", L"abcABC", L"bc", -1, 4},
        {"ireverse", L"abcABC", L"BC", 4, 1},
        {"ireverse", L"abcABC", L"BC", -2, -1},
    };
    for (const FindCase& c : cases)
    {
        const std::string f = c.function;
        int got = -2;
        if (f == "find")
            got = wxFind(c.text, c.what, c.start);
        else if (f == "icase")
            got = wxFindIgnoreCase(c.text, c.what, c.start);
        else if (f == "reverse")
            got = wxFindReverse(c.text, c.what, c.start);
        else
            got = wxFindReverseIgnoreCase(c.text, c.what, c.start);
        EXPECT_EQ(got, c.expected) << f << " of '" << wxString(c.what) << "' in '" << wxString(c.text) << "' from "
                                   << c.start;
    }
}

TEST(StringFind, FindsEveryOccurrenceInALongText)
{
    // Stepping through a long text finds each occurrence once, in order, including those
    // right at the end of the buffer.
    wxString text;
    std::vector<int> expected;
    for (int i = 0; i < 2000; ++i)
    {
        text += "Seat 1: Hero (1500 in chips) *** ";
        if (i % 7 == 0)
        {
            expected.push_back(static_cast<int>(text.length()));
            text += "SUMMARY";
        }
    }
    std::vector<int> found;
    for (int p = wxFind(text, "SUMMARY", 0); p >= 0; p = wxFind(text, "SUMMARY", p + 1))
        found.push_back(p);
    EXPECT_EQ(found, expected);
    EXPECT_EQ(wxFindReverse(text, "SUMMARY", -1), expected.back());
    EXPECT_EQ(wxFindIgnoreCase(text, "summary", expected[3] + 1), expected[4]);
}

TEST(StringFind, LiteralMarkersGiveTheSameResults)
{
    // Literals bind to the forms that skip making a wxString; results must not change.
    const wxString text = L"Seat 3: Hero ($12.50 in chips) \u2013 Seat 4: Villain";
    EXPECT_EQ(wxFind(text, "Seat ", 0), wxFind(text, wxString("Seat "), 0));
    EXPECT_EQ(wxFind(text, "Seat ", 1), 33);
    // Bytes beyond ASCII take the toolkit's conversion, as a wxString made of them would.
    EXPECT_EQ(wxFind(text, "\xE2\x80\x93", 0), wxFind(text, wxString("\xE2\x80\x93"), 0));
    EXPECT_EQ(wxFind(text, "", 4), 4);
    EXPECT_EQ(wxFind(text, "", 99), -1);
    EXPECT_EQ(wxFind(text, "Seat ", -1), -1);
    EXPECT_EQ(wxFind(text, "nowhere", 0), -1);
    EXPECT_EQ(wxGetBetween(text, "Seat ", ":", 0, 0), "3");
    EXPECT_EQ(wxGetBetween(text, ": ", " (", 0, 0), "Hero");
    EXPECT_EQ(wxGetBetween(text, "($", " in", 0, -3), "12");
    EXPECT_EQ(wxGetBetween(text, "4: ", "", 0, 0), "Villain");
    EXPECT_EQ(wxGetBetween(text, "", ":", 0, 0), "Seat 3");
    EXPECT_EQ(wxGetBetween(text, "[", "]", 0, 0), "");
    // A character buffer counts up to its terminating zero, not to its size.
    char buffer[32] = "Hero";
    EXPECT_EQ(wxFind(text, buffer, 0), 8);
    // A long literal (beyond the stack copy) still works.
    const wxString longText = wxString('x', 300) + "MARK" + wxString('y', 3);
    EXPECT_EQ(wxFind(longText, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
                               "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxMARK",
                     0),
              145);
    EXPECT_EQ(wxGetBetween(longText, "MARK", "", 0, 0), "yyy");
}

// ---- Replacing ----------------------------------------------------------------------

TEST(StringReplace, TableOfReplacements)
{
    struct Case
    {
        const char* text;
        const char* oldText;
        const char* newText;
        const char* expected;
    };
    const Case cases[] = {
        {"a.b.c", ".", "..", "a..b..c"}, // the inserted text is not searched again
        {"aaa", "aa", "b", "ba"},        // left to right, no overlap
        {"abcabc", "abc", "", ""},
        {"x", "x", "yy", "yy"},
        {"abc", "d", "e", "abc"},
        {"", "a", "b", ""},
        {"abc", "", "b", "abc"},
        {"It's", "'", "\\'", "It\\'s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wxReplace(c.text, c.oldText, c.newText), c.expected) << c.text;
}

TEST(StringReplace, RangeFormReplacesOnlyOccurrencesStartingInTheRange)
{
    EXPECT_EQ(wxReplace("x,x,x", "x", "y", 2, 3), "x,y,x");
    EXPECT_EQ(wxReplace("x,x,x", "x", "y", 3, 3), "x,x,x");
    EXPECT_EQ(wxReplace("x,x,x", "x", "y", 4, 2), "x,x,x");
    EXPECT_EQ(wxReplace("x,x,x", "x", "y", 0, 5), "y,y,y");
    EXPECT_EQ(wxReplace("x,x,x", "x", "y", 1, 100), "x,y,y");
    // An occurrence starting just before `to` is replaced whole, even though it ends after.
    EXPECT_EQ(wxReplace("abab", "ab", "Z", 0, 3), "ZZ");
    EXPECT_EQ(wxReplace("abab", "ab", "Z", 0, 2), "Zab");
    // A `from` below 0 means the beginning; one beyond the text changes nothing.
    EXPECT_EQ(wxReplace("x,x", "x", "y", -3, 2), "y,x");
    EXPECT_EQ(wxReplace("x,x", "x", "y", 9, 12), "x,x");
}

TEST(StringReplace, IgnoreCaseKeepsTheReplacementAsGivenAndResumesAfterIt)
{
    EXPECT_EQ(wxReplaceIgnoreCase("ABab", "ab", "xab"), "xabxab");
    EXPECT_EQ(wxReplaceIgnoreCase("Select * FROM t from u", "from", "FROM"), "Select * FROM t FROM u");
    EXPECT_EQ(wxReplaceIgnoreCase("abc", "x", "y"), "abc");
    EXPECT_EQ(wxReplaceIgnoreCase("", "x", "y"), "");
    EXPECT_EQ(wxReplaceIgnoreCase("abc", "", "y"), "abc");
}

// ---- Between ------------------------------------------------------------------------

TEST(StringBetween, TableOfCuts)
{
    struct Case
    {
        const char* function;
        const char* text;
        const char* startMarker;
        const char* endMarker;
        int startOffset;
        int endOffset;
        const char* expected;
    };
    const Case cases[] = {
        {"between", "key=[value] rest", "[", "]", 0, 0, "value"},
        {"between", "key=[value] rest", "[", "]", 1, -1, "alu"},
        {"between", "key=[value rest", "[", "]", 0, 0, ""},
        {"between", "key=value] rest", "[", "]", 0, 0, ""},
        {"between", "key=[value] rest", "", "=", 0, 0, "key"},
        {"between", "key=[value] rest", "] ", "", 0, 0, "rest"},
        {"between", "key=[value] rest", "", "", 0, 0, "key=[value] rest"},
        {"between", "[a][b]", "[", "]", 0, 0, "a"},
        {"between", "[a][b]", "[", "]", 0, 1, "a]"},
        // An end offset past the text is cut at the end.
        {"between", "[a]", "[", "]", 0, 5, "a]"},
        // The end marker is searched from the shifted beginning.
        {"between", "Seat 1: Hero: x", "Seat ", ":", 3, 0, "Hero"},
        // Offsets that cross give nothing (never the rest of the text).
        {"between", "[]tail", "[", "]", 0, -1, ""},
        {"between", "[ab]tail", "[", "]", 0, -3, ""},
        {"between", "[ab]", "[", "", 5, 0, ""},
        {"between", "ab[cd]", "[", "]", -9, 0, ""},
        {"reverse", "[a][b]", "[", "]", 0, 0, "b"},
        {"reverse", "[a][b", "[", "]", 0, 0, ""},
        {"reverse", "x:a:b", ":", "", 0, 0, "b"},
        {"reverse", "abc", "", "c", 0, 0, "ab"},
        {"inclusive", "x{a}y", "{", "}", 0, 0, "{a}"},
        {"inclusive", "x{a}y", "{", "}", 1, -1, "a"},
        {"inclusive", "x{a}y", "{", "", 0, 0, "{a}y"},
        {"inclusive", "x{a}y", "", "}", 0, 0, "x{a}"},
        {"inclusive", "x{a}y", "{", "]", 0, 0, ""},
        // Equal markers: the end marker found is the start marker itself.
        {"inclusive", "a|b|c", "|", "|", 0, 0, "|"},
        {"inclusive", "a|b|c", "|", "|", 1, 0, "b|"},
    };
    for (const Case& c : cases)
    {
        const std::string f = c.function;
        wxString got;
        if (f == "between")
            got = wxGetBetween(c.text, c.startMarker, c.endMarker, c.startOffset, c.endOffset);
        else if (f == "reverse")
            got = wxGetBetweenReverse(c.text, c.startMarker, c.endMarker, c.startOffset, c.endOffset);
        else
            got = vnGetBetweenInclusive(c.text, c.startMarker, c.endMarker, c.startOffset, c.endOffset);
        EXPECT_EQ(got, c.expected) << f << " '" << c.text << "' '" << c.startMarker << "' '" << c.endMarker << "' "
                                   << c.startOffset << "," << c.endOffset;
    }
}

// ---- Number reading -----------------------------------------------------------------

TEST(StringNumbers, IntegersWithDefaults)
{
    struct Case
    {
        const char* text;
        int base;
        int expected;
    };
    const Case cases[] = {
        {"1,234", 10, 1234},
        {"12.9", 10, 12},
        {"-12.9", 10, -12},
        {"", 10, -7},
        {"12abc", 10, -7},
        {"  42", 10, 42},
        {"42 ", 10, -7},
        {"+5", 10, 5},
        {"ff", 16, 255},
        {"0x1A", 0, 26},
        {"010", 0, 8},
        {"010", 10, 10},
        {"1,234.75", 10, 1234},
        {"-1,000,000", 10, -1000000},
        {"2147483647", 10, 2147483647},
        {"-2147483648", 10, -2147483647 - 1},
        // Out of range: unreadable rather than wrapped around.
        {"2147483648", 10, -7},
        {"4294967296", 10, -7},
        {"1e20", 10, -7},
        {"nan", 10, -7},
        {"1e3", 10, 1000},
        {"abc", 10, -7},
        {",", 10, -7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wxGetAsInt(c.text, c.base, -7), c.expected) << c.text;

    EXPECT_EQ(wxGetAsUInt("ffffffff", 16, 1), 0xFFFFFFFFu);
    EXPECT_EQ(wxGetAsUInt("1234", 16, 0), 0x1234u);
    EXPECT_EQ(wxGetAsUInt("4,294,967,295", 10, 1), 4294967295u);
    EXPECT_EQ(wxGetAsUInt("7.8", 10, 1), 7u);
    EXPECT_EQ(wxGetAsUInt("zz", 16, 0xABCDEFu), 0xABCDEFu);
    EXPECT_EQ(wxGetAsUInt("", 10, 3), 3u);
    // A negative number is no unsigned number (strtoul would negate it silently).
    EXPECT_EQ(wxGetAsUInt("-1", 10, 3), 3u);
    EXPECT_EQ(wxGetAsUInt(" -5", 16, 3), 3u);
    // Too big in base 16, but the same digits still read as a decimal number.
    EXPECT_EQ(wxGetAsUInt("100000000", 16, 3), 100000000u);
    EXPECT_EQ(wxGetAsUInt("4294967296", 10, 3), 3u);

    EXPECT_EQ(wxGetAsInt64("9007199254740993", 0), 9007199254740993LL);
    EXPECT_EQ(wxGetAsInt64("-42", 0), -42);
    EXPECT_EQ(wxGetAsInt64("1,234", 5), 5);
    EXPECT_EQ(wxGetAsInt64("1.5", 5), 5);
    EXPECT_EQ(wxGetAsInt64("", 5), 5);
    EXPECT_EQ(wxGetAsInt64("0x10", 5), 5);
}

TEST(StringNumbers, SignedIntegerShapeIsDigitsAfterAnOptionalSign)
{
    EXPECT_TRUE(vnIsSignedInteger("0"));
    EXPECT_TRUE(vnIsSignedInteger("443"));
    EXPECT_TRUE(vnIsSignedInteger("-12"));
    EXPECT_TRUE(vnIsSignedInteger("+7"));
    EXPECT_TRUE(vnIsSignedInteger("99999999999999999999"));
    EXPECT_FALSE(vnIsSignedInteger(""));
    EXPECT_FALSE(vnIsSignedInteger("-"));
    EXPECT_FALSE(vnIsSignedInteger("+"));
    EXPECT_FALSE(vnIsSignedInteger("10px"));
    EXPECT_FALSE(vnIsSignedInteger(" 8"));
    EXPECT_FALSE(vnIsSignedInteger("8 "));
    EXPECT_FALSE(vnIsSignedInteger("1.5"));
    EXPECT_FALSE(vnIsSignedInteger("1,000"));
    EXPECT_FALSE(vnIsSignedInteger("--1"));
    EXPECT_FALSE(vnIsSignedInteger("0x10"));
}

TEST(StringNumbers, DoublesMoveAwayFromZeroExceptInTheHud)
{
    EXPECT_DOUBLE_EQ(wxGetAsDouble("2.5", -1), 2.5000000001);
    EXPECT_EQ(wxGetAsDouble("2.5", -1), 2.5 + 1e-10);
    EXPECT_EQ(wxGetAsDouble("-2.5", -1), -2.5 - 1e-10);
    EXPECT_EQ(wxGetAsDouble("0", -1), 0.0);
    EXPECT_EQ(wxGetAsDouble("1,000.5", -1), 1000.5 + 1e-10);
    EXPECT_DOUBLE_EQ(wxGetAsDouble("1,000.5", -1), 1000.5000000001);
    EXPECT_EQ(wxGetAsDouble("", -1), -1);
    EXPECT_EQ(wxGetAsDouble("1.5x", -1), -1);
    EXPECT_EQ(wxGetAsDouble("$1.50", -1), -1);
    EXPECT_EQ(wxGetAsDouble("1.e", -1), -1);
    // The point is the decimal separator whatever the locale; a comma never is.
    EXPECT_EQ(wxGetAsDouble("1,5", -1), 15 + 1e-10);

    {
        HudModeGuard guard;
        vnSetHudNumberMode(true);
        EXPECT_TRUE(vnIsHudNumberMode());
        EXPECT_EQ(wxGetAsDouble("2.5", -1), 2.5);
        EXPECT_EQ(wxGetAsDouble("-1,000.25", -1), -1000.25);
        EXPECT_EQ(wxGetAsDouble("x", -1), -1);
    }
    EXPECT_FALSE(vnIsHudNumberMode());
    EXPECT_EQ(wxGetAsDouble("2.5", -1), 2.5 + 1e-10);
}

TEST(StringNumbers, LeadingNumberReading)
{
    EXPECT_EQ(zqGetAsDouble("12.5abc", -1), 12.5);
    EXPECT_EQ(zqGetAsDouble("  -3e2 rest", -1), -300);
    EXPECT_EQ(zqGetAsDouble("abc", -1), -1);
    EXPECT_EQ(zqGetAsDouble("", -1), -1);
    EXPECT_EQ(zqGetAsDouble("1,5", -1), 1);
    EXPECT_EQ(zqGetAsDouble("1e999", -1), -1);
    EXPECT_EQ(zqGetAsDouble("0", -1), 0);
    EXPECT_EQ(zqGetAsDouble(L"7\u20AC", -1), 7);
}

// ---- Placeholders -------------------------------------------------------------------

TEST(StringArg, TableOfFills)
{
    struct Case
    {
        const char* format;
        const char* argument;
        const char* expected;
    };
    const Case cases[] = {
        {"Hello {1}", "you", "Hello you"},
        {"{2} and {1}", "x", "{2} and x"},
        {"no braces", "x", "no bracesx"},
        {"{{braces}}", "x", "{{braces}}"},
        {"{1}{1}", "x", "xx"},
        {"{{1}", "x", "{{1}"},             // a doubled brace hides the only placeholder
        {"{{1} {1}", "x", "{x x"},         // every "{1}" is replaced once 1 is the lowest
        {"{0} {3}", "x", "{0} x"},         // {0} is no placeholder
        {"{00} {01} {1}", "x", "{00} {01} x"}, // {01} counts as 1, only "{1}" is replaced
        {"{01}", "x", "{01}"},
        {"{} {a} {100}", "x", "{} {a} {100}"},
        {"{12} {10} {11}", "x", "{12} x {11}"},
        {"{1", "x", "{1"},
        {"{", "x", "{"},
        {"a {1} b", "$1 {2}", "a $1 {2} b"}, // the argument is inserted, not searched
    };
    for (const Case& c : cases)
        EXPECT_EQ(wxArg(c.format, c.argument), c.expected) << c.format;

    EXPECT_EQ(wxArg(wxArg("{1} beat {2}", "Hero"), "Villain"), "Hero beat Villain");
    EXPECT_EQ(wxArg(wxArg("{2} beat {1}", "Hero"), "Villain"), "Villain beat Hero");
}

// ---- Splitting ----------------------------------------------------------------------

TEST(StringTokenize, MatchesTheToolkitTokenizerInBothModes)
{
    const char* texts[] = {"",       "a",     ":",      "::",     ":::",   "a:b",    "a::b",   "a:b:",   "a:b::",
                           ":a",     "::a",   "a:::b:", " a b  ", "a,b;c", ";;a,,b", "abc",    ",a,",    "a,;,b",
                           "x: y :z", "\t1\t\t2\t"};
    const char* delimiterSets[] = {":", ",;", " \t", ""};
    for (const char* text : texts)
    {
        for (const char* delims : delimiterSets)
        {
            for (bool keepEmpty : {false, true})
            {
                wxStringTokenizer tokenizer(text, delims, keepEmpty ? wxTOKEN_RET_EMPTY : wxTOKEN_STRTOK);
                Strings expected;
                while (tokenizer.HasMoreTokens())
                    expected.push_back(tokenizer.GetNextToken().utf8_string());
                const wxStringArray got = wxTokenize(text, delims, keepEmpty);
                EXPECT_EQ(toStd(got), expected)
                    << "'" << text << "' at '" << delims << "' keepEmpty " << keepEmpty;
                EXPECT_EQ(got.getCapacity(), static_cast<int>(expected.size()));
            }
        }
    }
}

TEST(StringTokenize, KnownSplits)
{
    EXPECT_EQ(toStd(wxTokenize("a::b:", ":", true)), (Strings{"a", "", "b"}));
    EXPECT_EQ(toStd(wxTokenize("a::b:", ":", false)), (Strings{"a", "b"}));
    EXPECT_EQ(toStd(wxTokenize(":a", ":", true)), (Strings{"", "a"}));
    EXPECT_FALSE(wxTokenize("", ":", true).hasStorage());
    EXPECT_FALSE(wxTokenize(":::", ":", false).hasStorage());
}

TEST(StringTokenize, ByStringLeavesOutEmptyPieces)
{
    EXPECT_EQ(toStd(vnTokenizeByString("a, b, , c", ", ")), (Strings{"a", "b", "c"}));
    EXPECT_EQ(toStd(vnTokenizeByString(", a, , b, ", ", ")), (Strings{"a", "b"}));
    EXPECT_EQ(toStd(vnTokenizeByString("a||b|c", "||")), (Strings{"a", "b|c"}));
    EXPECT_EQ(toStd(vnTokenizeByString("aaa", "aa")), (Strings{"a"}));
    EXPECT_EQ(toStd(vnTokenizeByString("one", "::")), (Strings{"one"}));
    EXPECT_EQ(toStd(vnTokenizeByString("one", "")), (Strings{"one"}));
    EXPECT_FALSE(vnTokenizeByString(", , ", ", ").hasStorage());
    EXPECT_FALSE(vnTokenizeByString("", ", ").hasStorage());
    EXPECT_FALSE(vnTokenizeByString("", "").hasStorage());
}

TEST(StringTokenize, BetweenMarkersStopsAtTheFirstEmptyPair)
{
    EXPECT_EQ(toStd(vnTokenizeBetween("<a><b><>", "<", ">", false)), (Strings{"a", "b"}));
    EXPECT_EQ(toStd(vnTokenizeBetween("<a><b><>", "<", ">", true)), (Strings{"<a>", "<b>"}));
    EXPECT_EQ(toStd(vnTokenizeBetween("<a><><b>", "<", ">", false)), (Strings{"a"}));
    EXPECT_EQ(toStd(vnTokenizeBetween("x<a>y<b", "<", ">", false)), (Strings{"a"}));
    EXPECT_EQ(toStd(vnTokenizeBetween("[[1]] [[2]]", "[[", "]]", true)), (Strings{"[[1]]", "[[2]]"}));
    // An end marker without its own start marker before the next start is skipped over.
    EXPECT_EQ(toStd(vnTokenizeBetween("a>b<c>d<e>", "<", ">", false)), (Strings{"c", "e"}));
    // Equal markers: each pair is consumed whole, so the gaps between pairs are no texts.
    EXPECT_EQ(toStd(vnTokenizeBetween("'x' 'y' 'z'", "'", "'", false)), (Strings{"x", "y", "z"}));
    EXPECT_EQ(toStd(vnTokenizeBetween("a,b", "", ",", false)), (Strings{"a"}));
    EXPECT_EQ(toStd(vnTokenizeBetween("a,b", ",", "", true)), (Strings{",b"}));
    EXPECT_FALSE(vnTokenizeBetween("nothing", "<", ">", false).hasStorage());
}

TEST(StringTokenize, FindStringInArray)
{
    wxStringArray array;
    EXPECT_EQ(wxFindStringInArray("a", array), -1);
    array.add("Hero");
    array.add("hero");
    array.add("Hero");
    EXPECT_EQ(wxFindStringInArray("Hero", array), 0);
    EXPECT_EQ(wxFindStringInArray("hero", array), 1);
    EXPECT_EQ(wxFindStringInArray("Her", array), -1);
    EXPECT_EQ(wxFindStringInArray("HERO", array), -1);
}

// ---- Formatting ---------------------------------------------------------------------

TEST(StringFormat, NumbersAndMoney)
{
    struct Case
    {
        double value;
        int decimals;
        bool thousands;
        const char* expected;
    };
    const Case numbers[] = {
        {1234567.891, 2, true, "1,234,567.89"},
        {1234567.891, 2, false, "1234567.89"},
        {-0.0004, 2, true, "0.00"},
        {-0.004, 2, true, "-0.00"},
        {0.0004, 4, false, "0.0004"},
        {-0.0004, 3, false, "-0.000"},
        {999, 0, true, "999"},
        {1000, 0, true, "1,000"},
        {-1000, 0, true, "-1,000"},
        {-999.5, 0, true, "-1,000"},
        {1234567890123, 0, true, "1234,567,890,123"},
        {123456.5, 1, true, "123,456.5"},
        {100000, 2, true, "100,000.00"},
        {0.125, 2, false, "0.12"}, // exact ties round to even, as printf does
        {2.675 + 1e-10, 2, false, "2.68"},
        {12.5, -1, false, "12"},
    };
    for (const Case& c : numbers)
        EXPECT_EQ(wxFormatNumber(c.value, c.decimals, c.thousands), c.expected) << c.value;

    EXPECT_EQ(wxFormatMoney(-1234.5, 2, true, "$"), "-$1,234.50");
    EXPECT_EQ(wxFormatMoney(5, 2, true, "$"), "$5.00");
    EXPECT_EQ(wxFormatMoney(5, 2, false, L"\u20AC"), L"\u20AC5.00");
    EXPECT_EQ(wxFormatMoney(-0.0004, 2, false, "$"), "$0.00");
    EXPECT_EQ(wxFormatMoney(1.23456, 4, false, ""), "1.2346");
}
