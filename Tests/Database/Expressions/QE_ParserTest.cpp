// The expression parser: expression text in, classified tokens in source order out, and
// what a syntax error gives in the throwing and in the showing mode.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../LogCapture.h"
#include "ExpressionFixture.h"

namespace
{
using namespace ExpressionTest;

// Registers three integer variables, so that expressions can use names the parser knows. A name
// that matches no function or variable is a syntax error, so the expected errors in these tests
// need names other than a, b and x.
class QE_ParserTest : public Fixture
{
protected:
    QE_ParserTest()
    {
        variable("a", QE_Token("1", QE_Token::TYPE_INT));
        variable("b", QE_Token("2", QE_Token::TYPE_INT));
        variable("x", QE_Token("3", QE_Token::TYPE_INT));
    }

    // "type:text" of each token, blank-separated.
    std::string tokens(const wxString& expression, bool throwErrors = true)
    {
        std::string out;
        for (const QE_Token& t : predicate.parsePredicate(expression, throwErrors))
        {
            // The blank goes only between tokens, so an empty token list gives an empty text,
            // while an empty string literal still shows as "string:".
            if (!out.empty())
                out += " ";
            // The explicit UTF-8 conversion keeps the expected bytes independent of the locale the
            // tests run under.
            out += std::string(typeName(t.type)) + ":" + t.text.ToStdString(wxConvUTF8);
        }
        return out;
    }

    // Returns the message of the syntax error. A parse that succeeds gives "(no error)", so a
    // missing throw fails the comparison with a readable text.
    std::string parseError(const wxString& expression)
    {
        try
        {
            predicate.parsePredicate(expression, true);
        }
        catch (const std::exception& e)
        {
            return e.what();
        }
        return "(no error)";
    }
};
}

TEST_F(QE_ParserTest, TokensInSourceOrder)
{
    struct Case
    {
        const char* expression;
        const char* tokens;
    };
    // A minus directly before a digit joins the number whatever stands to its left: "5-3" gives 5
    // and -3 with no operator between them, while "5 - 3" gives three tokens. "! =" joins across a
    // blank, but "==" and "<>" stay two operators each. Names and word operators keep the spelling
    // of the source.
    const Case cases[] = {
        {"a + b * 2", "function:a operator:+ function:b operator:* int:2"},
        {"5 - 3", "int:5 operator:- int:3"},
        {"5-3", "int:5 int:-3"},
        {"5 -3", "int:5 int:-3"},
        {"-5", "int:-5"},
        {"x-1", "function:x int:-1"},
        {"a != b", "function:a operator:!= function:b"},
        {"a ! = b", "function:a operator:!= function:b"},
        {"a <= b", "function:a operator:<= function:b"},
        {"a == b", "function:a operator:= operator:= function:b"},
        {"a <> b", "function:a operator:< operator:> function:b"},
        {"'a b, c'", "string:a b, c"},
        {"\"it's\"", "string:it's"},
        {"Format_Number(x, 2, true, false)",
         "function:Format_Number parenthesis:( function:x operator:, int:2 operator:, bool:true operator:, "
         "bool:false parenthesis:)"},
        {"if((a + 1) > 2, 'y', 'n')",
         "function:if parenthesis:( parenthesis:( function:a operator:+ int:1 parenthesis:) operator:> int:2 "
         "operator:, string:y operator:, string:n parenthesis:)"},
        {"1e3", "double:1e3"},
        {"1.5", "double:1.5"},
        {".5", "double:.5"},
        {"007", "int:007"},
        {"1,000", "int:1 operator:, int:000"}, // the comma separates even here
        {"a AND b Or x MOD 2", "function:a operator:AND function:b operator:Or function:x operator:MOD int:2"},
        {"a mult b", "function:a operator:mult function:b"},
        {"true", "bool:true"},
        {") a (", "parenthesis:) function:a parenthesis:("},
        {"'[a, b]' + '(c'", "string:[a, b] operator:+ string:(c"},
        {"   ", ""},
        {"", ""},
        {"\ta\t+\nb", "function:a operator:+ function:b"},
    };
    for (const Case& c : cases)
    {
        // Names the expression in a failure message, as the compared texts alone do not show which
        // row they belong to.
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(c.tokens, tokens(c.expression));
    }
}

// Texts where the splitting, the joining of a minus to its number and of a comparison's
// two characters, and the classification meet; a parser made cheaper must give exactly
// these tokens (or these errors).
TEST_F(QE_ParserTest, NestingQuotesAndJoinsGiveTheSameTokens)
{
    struct Case
    {
        const char* expression;
        const char* tokens;
    };
    // Joining works from the left and takes at most two characters: "a <== b" gives "<=" and then
    // a lone "=". In "5--3" the first minus has no digit right after it and stays an operator, and
    // the second joins the 3. Square brackets hold their content together as one token, so the
    // error names all of "[y, (z)]". A doubled quote inside a string is kept as both characters. A
    // no-break space does not separate tokens and so becomes part of the name before it.
    const Case cases[] = {
        {"((a))", "parenthesis:( parenthesis:( function:a parenthesis:) parenthesis:)"},
        {"((( a + b ) * ( x - 1 )))", "parenthesis:( parenthesis:( parenthesis:( function:a operator:+ function:b parenthesis:) operator:* parenthesis:( function:x operator:- int:1 parenthesis:) parenthesis:) parenthesis:)"},
        {"if(a > 1, if(b < 2, 'p(q', \"r)s\"), (x))", "function:if parenthesis:( function:a operator:> int:1 operator:, function:if parenthesis:( function:b operator:< int:2 operator:, string:p(q operator:, string:r)s parenthesis:) operator:, parenthesis:( function:x parenthesis:) parenthesis:)"},
        {"format_number((a + b) / (x * 2), 1, true, false)", "function:format_number parenthesis:( parenthesis:( function:a operator:+ function:b parenthesis:) operator:/ parenthesis:( function:x operator:* int:2 parenthesis:) operator:, int:1 operator:, bool:true operator:, bool:false parenthesis:)"},
        {"- -5", "operator:- int:-5"},
        {"5--3", "int:5 operator:- int:-3"},
        {"5 - -3", "int:5 operator:- int:-3"},
        {"-(a)", "operator:- parenthesis:( function:a parenthesis:)"},
        {"- 5", "operator:- int:5"},
        {"-a", "operator:- function:a"},
        {"-1.5e2 * -.5", "double:-1.5e2 operator:* double:-.5"},
        {"a < = b", "function:a operator:<= function:b"},
        {"a <== b", "function:a operator:<= operator:= function:b"},
        {"a !== b", "function:a operator:!= operator:= function:b"},
        {"a >=< b", "function:a operator:>= operator:< function:b"},
        {"a=b", "function:a operator:= function:b"},
        {"a!=-1", "function:a operator:!= int:-1"},
        {"a^b^x", "function:a operator:^ function:b operator:^ function:x"},
        {"a mod-1", "function:a operator:mod int:-1"},
        {"a Mult b AnD x oR a", "function:a operator:Mult function:b operator:AnD function:x operator:oR function:a"},
        {"[a b](x)", "error: Unknown token encountered: [a b]"},
        {"x + [y, (z)] + a", "error: Unknown token encountered: [y, (z)]"},
        {"'it''s'", "string:it''s"},
        {"'a' + \"b\" + ''", "string:a operator:+ string:b operator:+ string:"},
        {"'\t'", "string:\t"},
        {"f(a'b, c)' + x", "error: Unknown token encountered: f"},
        {"(a,(b,(x,(a))))", "parenthesis:( function:a operator:, parenthesis:( function:b operator:, parenthesis:( function:x operator:, parenthesis:( function:a parenthesis:) parenthesis:) parenthesis:) parenthesis:)"},
        {"a\r\n+\vb", "function:a operator:+ function:b"},
        {"  a  ", "function:a"},
        {"()", "parenthesis:( parenthesis:)"},
        {"a ( ) b", "function:a parenthesis:( parenthesis:) function:b"},
        {"true + false", "bool:true operator:+ bool:false"},
        {"trueish", "error: Unknown token encountered: trueish"},
        {"1.", "double:1."},
        {"1.2.3", "error: Unknown token encountered: 1.2.3"},
        {"+5", "operator:+ int:5"},
        {"0x10", "double:0x10"},
        {"sqrt(4)+min(1,2)-max(3 ,4)", "function:sqrt parenthesis:( int:4 parenthesis:) operator:+ function:min parenthesis:( int:1 operator:, int:2 parenthesis:) operator:- function:max parenthesis:( int:3 operator:, int:4 parenthesis:)"},
        {"a ,b", "function:a operator:, function:b"},
        {"a\xc2\xa0+ b", "error: Unknown token encountered: a\xC2\xA0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expression);
        // Filled in by either path below: the token list, or the error text under its own prefix,
        // so rows that parse and rows that fail can share one table.
        std::string got;
        try
        {
            // Decoded explicitly as UTF-8 because the last row holds a no-break space as the bytes
            // C2 A0; the implicit conversion from char* would depend on the locale.
            got = tokens(wxString::FromUTF8(c.expression));
        }
        catch (const std::exception& e)
        {
            got = std::string("error: ") + e.what();
        }
        EXPECT_EQ(c.tokens, got);
    }
}

TEST_F(QE_ParserTest, ANameIsFoundIgnoringCaseButTheExactOneWins)
{
    // Only "a" is registered at this point, so the match ignores case, yet the token keeps the "A"
    // that was typed.
    EXPECT_EQ("function:A", tokens("A"));
    EXPECT_EQ("function:FORMAT parenthesis:( string:x parenthesis:)", tokens("FORMAT('x')"));
    // Names that differ only in case can be registered side by side. From here on each spelling
    // has an exact match, so "A" gives 9 and "a" still gives 1.
    variable("A", QE_Token("9", QE_Token::TYPE_INT));
    EXPECT_EQ("9|int", result("A"));
    EXPECT_EQ("1|int", result("a"));
    // TRUE is no literal; it is a name only when one matches ignoring case.
    EXPECT_EQ("Unknown token encountered: TRUE", parseError("TRUE"));
    // With a variable "True" present, the same text that failed above parses as a function token
    // and not as a boolean; only the lower-case words are literals.
    variable("True", QE_Token("yes", QE_Token::TYPE_STRING));
    EXPECT_EQ("function:TRUE", tokens("TRUE"));
}

TEST_F(QE_ParserTest, SyntaxErrorsThrowInTheThrowingMode)
{
    struct Case
    {
        const char* expression;
        const char* message;
    };
    // The table below keeps only the pointer from c_str(), so the string needs a name and a
    // lifetime that covers the loop.
    static const std::string deepBrackets(101, '[');
    // An unclosed quote does not get a message of its own: the rest of the text, opening quote
    // included, becomes one token that matches no name. Parentheses are reported as mismatched
    // whichever side is missing.
    const Case cases[] = {
        {"abc", "Unknown token encountered: abc"},
        {"a + 'open", "Unknown token encountered: 'open"},
        {"(a", "Mismatched parenthesis in expression"},
        {"a)", "Mismatched parenthesis in expression"},
        {"f(1)", "Unknown token encountered: f"},
        {deepBrackets.c_str(), "Too many containers for StringTokenizer to parse"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(c.message, parseError(c.expression));
    }
}

TEST_F(QE_ParserTest, SyntaxErrorsBecomeAnErrorDisplayInTheShowingMode)
{
    LogCapture log;
    // In the showing mode the caller gets an ordinary token list, a call of format with the
    // coloured message as its only argument, and can evaluate it like any other expression.
    EXPECT_EQ("function:format parenthesis:( string:{CLR:990000}Error: Unknown token encountered: abc parenthesis:)",
              tokens("abc", false));
    EXPECT_TRUE(log.has("QueryExpression (Error)",
                        "Query: (null) Error during parsing: Unknown token encountered: abc"));
    // The cell shows the message as a string (the evaluation itself did not fail).
    const QE_Token shown = predicate.evaluate(predicate.parsePredicate("(a", false), -1);
    EXPECT_EQ("{CLR:990000}Error: Mismatched parenthesis in expression", shown.text);
    EXPECT_EQ(QE_Token::TYPE_STRING, shown.type);
}

TEST_F(QE_ParserTest, AMessageHoldingAQuoteStillShowsWhole)
{
    LogCapture log;
    // Each of these puts quote characters into the unknown token and so into the message. The
    // message must reach the display as one string token, for reading it again as quoted
    // expression text would break it at those quotes.
    for (const char* expression : {"it's", "a + \"b's\" + it's", "x + \"say \"hi\"\"'"})
    {
        SCOPED_TRACE(expression);
        const Array<QE_Token> display = predicate.parsePredicate(expression, false);
        // The four tokens are format, the opening parenthesis, the message and the closing
        // parenthesis. The check is fatal because index 2 is read next.
        ASSERT_EQ(4, display.getCount());
        EXPECT_EQ(QE_Token::TYPE_STRING, display[2].type);
        const QE_Token shown = predicate.evaluate(display, -1);
        EXPECT_EQ(QE_Token::TYPE_STRING, shown.type);
        EXPECT_TRUE(shown.text.StartsWith("{CLR:990000}Error: Unknown token encountered: ")) << shown.text;
    }
    EXPECT_EQ("{CLR:990000}Error: Unknown token encountered: it's",
              predicate.evaluate(predicate.parsePredicate("it's", false), -1).text);
}
