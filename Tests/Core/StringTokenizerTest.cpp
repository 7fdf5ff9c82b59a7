#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Exception.h"
#include "Core/StringTokenizer.h"

namespace
{
using Tokens = std::vector<std::string>;

Tokens toVector(const Array<wxString>& tokens)
{
    Tokens result;
    for (const wxString& t : tokens)
        result.push_back(t.utf8_string());
    return result;
}

// The containers the program registers everywhere: both quotes, round and square brackets.
class StringTokenizerTest : public ::testing::Test
{
protected:
    StringTokenizerTest()
    {
        tokenizer.addContainer("\"", "\"", StringTokenizer::CONTAINER_QUOTE);
        tokenizer.addContainer("'", "'", StringTokenizer::CONTAINER_QUOTE);
        tokenizer.addContainer("(", ")", StringTokenizer::CONTAINER_BRACKET);
        tokenizer.addContainer("[", "]", StringTokenizer::CONTAINER_BRACKET);
    }

    Tokens split(const wxString& text, const wxString& delimiters, int64_t flags) const
    {
        return toVector(tokenizer.tokenize(text, delimiters, flags));
    }

    StringTokenizer tokenizer;
};

struct FlagCase
{
    const char* text;
    const char* delimiters;
    int64_t flags;
    Tokens expected;
};

TEST_F(StringTokenizerTest, FlagTable)
{
    const FlagCase cases[] = {
        // Quotes keep their delimiters and stay in the token.
        {"a 'b c' d", " ", 0, {"a", "'b c'", "d"}},
        {"x=\"a, b\",y", ",", 0, {"x=\"a, b\"", "y"}},
        // Brackets that are also delimiters: before, "(", the inside whole, ")".
        {"f(a,b)", "(), ", 7, {"f", "(", "a,b", ")"}},
        {"f((a),b)", "(), ", 7, {"f", "(", "(a),b", ")"}},
        {"f([a,(b)],c) d", "(),", 7, {"f", "(", "[a,(b)],c", ")", "d"}},
        // A bracket inside a quote neither opens nor closes.
        {"('x)')", "()", 1, {"(", "'x)'", ")"}},
        // A quote inside brackets opens and hides the close bracket.
        {"g(')', 1)", "(),", 1, {"g", "(", "')', 1", ")"}},
        // Empty tokens.
        {"a,,b", ",", 0, {"a", "b"}},
        {"a,,b", ",", 8, {"a", "", "b"}},
        {",a", ",", 8, {"", "a"}},
        {"a,", ",", 0, {"a"}},
        {"a,", ",", 8, {"a"}},
        {"", ",", 8, {}},
        // Blank tokens, trimming.
        {"a, ,b", ",", 4, {"a", "b"}},
        {"a, ,b", ",", 12, {"a", " ", "b"}},
        {"a, ,b", ",", 6, {"a", "b"}},
        {"a, ,b", ",", 2, {"a", "", "b"}},
        {" a , b\t", ",", 2, {"a", "b"}},
        {"a\xC2\xA0,b", ",", 2, {"a\xC2\xA0", "b"}},  // a no-break space is no white space here
        // Returned delimiters, with the flag sets the program uses.
        {"a, b", ", ", 1, {"a", ",", " ", "b"}},
        {"a, b", ", ", 7, {"a", ",", " ", "b"}},  // a returned delimiter is never trimmed away
        {",a", ",", 9, {"", ",", "a"}},
        // Backslash escapes: the escaped character is no delimiter, no open or close text.
        {"a\\,b,c", ",", 16, {"a\\,b", "c"}},
        {"a\\,b,c", ",", 0, {"a\\", "b", "c"}},
        {"'it\\'s, ok',x", ",", 17, {"'it\\'s, ok'", ",", "x"}},
        {"a\\(b,c", ",", 16, {"a\\(b", "c"}},
        {" a\\,b , c ", ",", 18, {"a\\,b", "c"}},
        {"a\\", ",", 16, {"a\\"}},
        // Unclosed containers close silently at the end; stray closes are ordinary.
        {"a 'b c", " ", 0, {"a", "'b c"}},
        {"f(a, b", ", ", 0, {"f(a, b"}},
        {"a) b", " ", 0, {"a)", "b"}},
        // An unknown flag bit changes nothing.
        {"a,b", ",", 1024, {"a", "b"}},
    };
    for (const FlagCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " / flags " + std::to_string(c.flags));
        EXPECT_EQ(split(wxString::FromUTF8(c.text), c.delimiters, c.flags), c.expected);
    }
}

TEST_F(StringTokenizerTest, SqlStatementKeepsQuotedAndBracketedParts)
{
    const wxString sql = "SELECT a, coalesce(b, 'x, y'), \"c d\" FROM t WHERE (e IN (1, 2))";
    EXPECT_EQ(split(sql, ",", 2), (Tokens{"SELECT a", "coalesce(b, 'x, y')", "\"c d\" FROM t WHERE (e IN (1, 2))"}));
    EXPECT_EQ(split(sql, ",()", 7), (Tokens{"SELECT a", ",", "coalesce", "(", "b, 'x, y'", ")", ",",
                                            "\"c d\" FROM t WHERE", "(", "e IN (1, 2)", ")"}));
    // A space delimiter is returned too, as a token of one space.
    EXPECT_EQ(split("a (b c)", " ()", 7), (Tokens{"a", " ", "(", "b c", ")"}));
}

TEST_F(StringTokenizerTest, NonAsciiDelimitersAndText)
{
    EXPECT_EQ(split(wxString::FromUTF8("é€ü€'x€y'"), wxString::FromUTF8("€"), 0),
              (Tokens{"é", "ü", "'x€y'"}));
}

TEST(StringTokenizer, ContainerTextsLongerThanOneCharacter)
{
    StringTokenizer t;
    t.addContainer("/*", "*/", StringTokenizer::CONTAINER_QUOTE);
    t.addContainer("BEGIN", "END", StringTokenizer::CONTAINER_BRACKET);
    EXPECT_EQ(toVector(t.tokenize("a /* b c */ d", " ", 0)), (Tokens{"a", "/* b c */", "d"}));
    EXPECT_EQ(toVector(t.tokenize("x BEGIN y BEGIN z END w END v", " ", 0)),
              (Tokens{"x", "BEGIN y BEGIN z END w END", "v"}));
    // An open text that does not fit before the end opens nothing.
    EXPECT_EQ(toVector(t.tokenize("a /", " ", 0)), (Tokens{"a", "/"}));
}

TEST(StringTokenizer, FirstRegisteredContainerWins)
{
    StringTokenizer t;
    t.addContainer("<", ">", StringTokenizer::CONTAINER_QUOTE);
    t.addContainer("<<", ">>", StringTokenizer::CONTAINER_QUOTE);
    // "<" wins at the "<<", and its close text ends it at the first ">".
    EXPECT_EQ(toVector(t.tokenize("<<a b> c", " ", 0)), (Tokens{"<<a b>", "c"}));
}

TEST(StringTokenizer, WithoutContainersSplitsEverywhere)
{
    StringTokenizer t;
    EXPECT_EQ(toVector(t.tokenize("'a b' (c d)", " ", 0)), (Tokens{"'a", "b'", "(c", "d)"}));
}

TEST_F(StringTokenizerTest, ResultHasExactCountAndRoomForTen)
{
    const Array<wxString> one = tokenizer.tokenize("a", ",", 0);
    EXPECT_EQ(one.getCount(), 1);
    EXPECT_GE(one.getCapacity(), 10);
    const Array<wxString> none = tokenizer.tokenize("", ",", 0);
    EXPECT_EQ(none.getCount(), 0);
    const Array<wxString> many = tokenizer.tokenize("1,2,3,4,5,6,7,8,9,10,11,12", ",", 0);
    EXPECT_EQ(many.getCount(), 12);
    EXPECT_EQ(many[11], "12");
}

TEST_F(StringTokenizerTest, ContainerLimit)
{
    const wxString hundred = wxString('(', 100) + "x" + wxString(')', 100);
    const Tokens ok = split("f" + hundred + ",y", ",", 0);
    ASSERT_EQ(ok.size(), 2u);
    EXPECT_EQ(ok[1], "y");

    // 100 open brackets plus one quote inside them are 101 open containers.
    EXPECT_THROW(split(wxString('(', 100) + "'", ",", 0), Exception);

    const wxString tooDeep = wxString('(', 101) + "x" + wxString(')', 101);
    try
    {
        split(tooDeep, ",", 0);
        FAIL() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.getMessage(), "Too many containers for StringTokenizer to parse");
    }
    // The tokenizer is unchanged by the failure.
    EXPECT_EQ(split("a,(b,c)", ",", 0), (Tokens{"a", "(b,c)"}));

    // Closed containers free their places: many shallow groups are fine.
    wxString wide;
    for (int i = 0; i < 500; ++i)
        wide += "(a)";
    EXPECT_EQ(split(wide, ",", 0).size(), 1u);
}
}
