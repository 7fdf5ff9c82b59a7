// Expression values: the fixed conversion rules every function and operator relies on.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Exception.h"
#include "Core/StringFunctions.h"
#include "Database/Expressions/QE_Token.h"

namespace
{
using T = QE_Token;

// Runs f and returns the message of the exception, or an empty text when nothing is thrown.
// Exceptions not derived from std::exception pass through and fail the test.
std::string thrownBy(const std::function<void()>& f)
{
    try
    {
        f();
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    return "";
}
}

TEST(QE_TokenTest, TruthValues)
{
    struct Case
    {
        const char* text;
        T::type_e type;
        bool value;
    };
    // A string is true unless it is one of the few false words or empty, while a boolean is false
    // unless it is one of the true words. An unknown word therefore goes opposite ways: "no" as a
    // string is true and "yes" as a boolean is false. Numbers are true from a hundredth away from
    // zero.
    const Case cases[] = {
        {"0.009000000000", T::TYPE_DOUBLE, false}, // below 0.01 is false
        {"0.010000000000", T::TYPE_DOUBLE, true},
        {"-1", T::TYPE_INT, true},
        {"0", T::TYPE_INT, false},
        {"abc", T::TYPE_INT, false},  // not a number reads as 0
        {"1e300", T::TYPE_DOUBLE, true}, // out of 32-bit range truncates to the smallest integer
        {"false", T::TYPE_STRING, false},
        {"f", T::TYPE_STRING, false},
        {"", T::TYPE_STRING, false},
        {"False", T::TYPE_STRING, true}, // case matters
        {"0", T::TYPE_STRING, true},
        {"no", T::TYPE_STRING, true},
        {"true", T::TYPE_BOOL, true},
        {"t", T::TYPE_BOOL, true},
        {"TRUE", T::TYPE_BOOL, false},
        {"yes", T::TYPE_BOOL, false},
    };
    for (const Case& c : cases)
    {
        // The type is part of the trace because the same text appears with different types: "0" is
        // false as an integer and true as a string.
        SCOPED_TRACE(std::string(c.text) + " as type " + std::to_string(c.type));
        EXPECT_EQ(c.value, T(c.text, c.type).getValueBool());
    }
}

TEST(QE_TokenTest, IntegerAndDoubleReadings)
{
    EXPECT_EQ(0, T("abc", T::TYPE_STRING).getValueNumberInt());
    // The fraction is cut towards zero, so -2.7 gives -2 and not -3.
    EXPECT_EQ(-2, T("-2.7", T::TYPE_STRING).getValueNumberInt());
    // A comma inside a value is read as a thousands separator, although the parser splits an
    // expression at the same comma.
    EXPECT_EQ(1000, T("1,000", T::TYPE_STRING).getValueNumberInt());
    // Above the 32-bit range the result is the smallest integer, not the largest, so an overflow
    // changes the sign.
    EXPECT_EQ(INT32_MIN, T("3000000000", T::TYPE_INT).getValueNumberInt());

    // "t" is true as a truth value but 0 as a number.
    const T t("t", T::TYPE_BOOL);
    EXPECT_TRUE(t.getValueBool());
    EXPECT_EQ(0, t.getValueNumberInt());
    EXPECT_EQ(0.0, t.getValueNumberDouble(T::PRECISION_FULL));
    EXPECT_EQ(1, T("true", T::TYPE_BOOL).getValueNumberInt());

    struct Case
    {
        const char* text;
        T::precision_e precision;
        double value;
    };
    // The truncated precision drops digits after the sixth decimal without rounding, so 2.99999999
    // becomes 2.999999, and makes values closer to zero than 1e-7 plain 0. The full precision
    // keeps the digits: 1e-08 is read as 1e-08 + 1e-10 = 1.01e-08. Zero itself is not moved.
    const Case cases[] = {
        // Every value read is moved 1e-10 away from zero.
        {"0.1234567891", T::PRECISION_TRUNCATED, 0.123456 + 1e-10},
        {"2.99999999", T::PRECISION_TRUNCATED, 2.999999 + 1e-10},
        {"1e-08", T::PRECISION_TRUNCATED, 0},
        {"-0.00000005", T::PRECISION_TRUNCATED, 0},
        {"1e-08", T::PRECISION_FULL, 1.01e-8},
        {"1.5", T::PRECISION_FULL, 1.5000000001},
        {"-1.5", T::PRECISION_FULL, -1.5000000001},
        {"0", T::PRECISION_FULL, 0},
        {"", T::PRECISION_FULL, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " precision " + std::to_string(c.precision));
        // The tolerance is far below the shift of 1e-10, so a reading without the shift, or with
        // it in the wrong direction, still fails.
        EXPECT_NEAR(c.value, T(c.text, T::TYPE_DOUBLE).getValueNumberDouble(c.precision), 1e-15);
    }

    // A boolean answers before the precision is looked at; other values do not.
    EXPECT_EQ(1.0, T("true", T::TYPE_BOOL).getValueNumberDouble(static_cast<T::precision_e>(7)));
    EXPECT_EQ("QE_Token: Unknown precision",
              thrownBy([] { T("1", T::TYPE_STRING).getValueNumberDouble(static_cast<T::precision_e>(7)); }));
}

TEST(QE_TokenTest, ParserOnlyTypesDoNotConvert)
{
    const T op("+", T::TYPE_OPERATOR);
    EXPECT_EQ("QE_Token: Cannot convert value to boolean", thrownBy([&] { op.getValueBool(); }));
    EXPECT_EQ("QE_Token: Cannot convert value to integer", thrownBy([&] { op.getValueNumberInt(); }));
    EXPECT_EQ("QE_Token: Cannot convert value to double",
              thrownBy([&] { op.getValueNumberDouble(T::PRECISION_FULL); }));
    // An error token refuses conversion as well, so its message cannot enter a calculation as 0
    // like the text of an ordinary string.
    const T error("{CLR:990000}Error: x", T::TYPE_ERROR);
    EXPECT_EQ("QE_Token: Cannot convert value to double",
              thrownBy([&] { error.getValueNumberDouble(T::PRECISION_TRUNCATED); }));
}

TEST(QE_TokenTest, Compatibility)
{
    struct Case
    {
        const char* text;
        T::type_e type;
        T::type_e wanted;
        bool compatible;
    };
    // Compatibility runs one way: a boolean passes as a string but not as an integer, although
    // getValueNumberInt would give 1 for "true". A string is judged by its text, and an empty one
    // passes as an integer. A number is judged by its type alone, so even the text "abc" passes as
    // a boolean when the type is double.
    const Case cases[] = {
        {"", T::TYPE_STRING, T::TYPE_INT, true},
        {"1,000", T::TYPE_STRING, T::TYPE_INT, true},
        {"abc", T::TYPE_STRING, T::TYPE_INT, false},
        {"2.5", T::TYPE_STRING, T::TYPE_DOUBLE, true},
        {"abc", T::TYPE_INT, T::TYPE_INT, true}, // own type always
        {"true", T::TYPE_BOOL, T::TYPE_INT, false},
        {"anything", T::TYPE_BOOL, T::TYPE_STRING, true},
        {"yes", T::TYPE_STRING, T::TYPE_BOOL, false},
        {"t", T::TYPE_STRING, T::TYPE_BOOL, true},
        {"false", T::TYPE_STRING, T::TYPE_BOOL, true},
        {"abc", T::TYPE_DOUBLE, T::TYPE_BOOL, true},
        {"(", T::TYPE_PARENTHESIS, T::TYPE_BOOL, false},
        {"1", T::TYPE_INT, T::TYPE_FUNCTION, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " type " + std::to_string(c.type) + " wanted " +
                     std::to_string(c.wanted));
        EXPECT_EQ(c.compatible, T(c.text, c.type).isCompatibleWith(c.wanted));
    }
}

TEST(QE_TokenTest, ShownTextAndComputedReals)
{
    struct Case
    {
        const char* text;
        const char* shown;
    };
    // Only a numeric text with a point and more than 12 characters is shortened, here from twelve
    // decimals to six. The sign stays even when no digit other than zero is left. The words before
    // the number keep "Version 1.2345678" whole, although the token's type is double.
    const Case cases[] = {
        {"5.000000000000", "5.000000"},
        {"-0.000000000001", "-0.000000"},
        {"12.5", "12.5"},
        {"Version 1.2345678", "Version 1.2345678"},
        {"1234567890123", "1234567890123"}, // no point
        {"0.1234567", "0.1234567"},         // not longer than 12
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.shown, trimValuePrecision(T(c.text, T::TYPE_DOUBLE)));
    }

    // A token made from a double gets its text with twelve decimals, rounded, and the double type
    // without being told.
    const T third(1.0 / 3.0);
    EXPECT_EQ("0.333333333333", third.text);
    EXPECT_EQ(T::TYPE_DOUBLE, third.type);
    EXPECT_EQ("-2.500000000000", T(-2.5).text);
    // Large magnitudes print in full, not in exponent notation.
    EXPECT_EQ("1000000000000000.000000000000", T(1e15).text);
}

TEST(QE_TokenTest, ParameterErrorNamesTheFunctionAndTheShownText)
{
    // Named like an operator, so the message reads as it does when an operand of "and" is refused.
    // Only validateParm is called; execute is there to complete the class.
    class Probe : public QE_Function
    {
    public:
        Probe()
            : QE_Function("and", 2, "", "")
        {
        }
        QE_Token execute(Array<QE_Token>) override { return QE_Token(); }
    } probe;
    EXPECT_TRUE(probe.validateParm(T("t", T::TYPE_STRING), T::TYPE_BOOL));
    EXPECT_EQ("Expression: Invalid parameter passed to and: 'abc'",
              thrownBy([&] { probe.validateParm(T("abc", T::TYPE_STRING), T::TYPE_BOOL); }));
    // A double is never compatible with the function type, which forces the error. The token's
    // text is 0.500000000000, and the message shows the shortened form.
    EXPECT_EQ("Expression: Invalid parameter passed to and: '0.500000'",
              thrownBy([&] { probe.validateParm(T(0.5), T::TYPE_FUNCTION); }));
}

// Reals are printed without printf for speed; the digits must stay printf's, exact ties
// and the ends of the range included, because stored results and comparisons of shown
// texts depend on every byte.
TEST(QE_TokenTest, RealsPrintAsPrintfPrintsThem)
{
    // Chosen for the edges of rounding and range: both zeros, 1/8192 = 0.0001220703125 with a 5 as
    // its thirteenth and last decimal, values around half of the last printed digit, and the
    // smallest and largest doubles.
    std::vector<double> values = {0.0, -0.0, 0.5, 1.0 / 3.0, -2.0 / 3.0, 0.0001220703125, 0.00048828125,
                                  2.5e-13, 1.5e-12, 4.9999999999995e-13, 123456789.123456789, 1e15, 1e22, 1e300,
                                  -1e300, 5e-324, 1.7976931348623157e308, 2147483648.0, 3.499999999875};
    // A fixed start value gives the same numbers in each run, so a failure can be repeated. It
    // must not be 0, because the shifts and exclusive ors below would then give 0 forever.
    uint64_t state = 88172645463325252ull;
    for (int i = 0; i < 20000; ++i)
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // Shifting out 11 bits leaves 53, as many as a double holds exactly, so the division by 2
        // to the power 53 gives a value from 0 up to but not including 1.
        const double unit = static_cast<double>(state >> 11) / 9007199254740992.0;
        const int exponent = static_cast<int>(state % 40) - 20;
        values.push_back((state & 1 ? -1 : 1) * unit * std::pow(10.0, exponent));
        // Exact binary fractions with a 5 in the thirteenth decimal: rounding ties.
        values.push_back(static_cast<double>(state % 100000) / 8192.0);
    }
    for (const double v : values)
    {
        // The largest double has 309 digits before the point; with sign, point, twelve decimals
        // and the terminator that makes 324 characters.
        char expected[400];
        std::snprintf(expected, sizeof expected, "%0.12f", v);
        // Fatal, so one wrong rule stops at the first value instead of reporting thousands.
        ASSERT_EQ(std::string(expected), T(v).text.ToStdString()) << v;
    }
    char expected[64];
    // The sign and spelling of a NaN differ between platforms, so the expected text comes from
    // snprintf and is not written out here.
    std::snprintf(expected, sizeof expected, "%0.12f", std::sqrt(-1.0));
    EXPECT_EQ(std::string(expected), T(std::sqrt(-1.0)).text.ToStdString());
    EXPECT_EQ("-2147483648", T::fromInt(INT32_MIN).text);
}

// Numbers are read through a quick path for plain decimals; every value must be the one
// the core reader gives, bit for bit.
TEST(QE_TokenTest, NumbersReadAsTheCoreReaderReadsThem)
{
    // The rows surround the limits of a quick path: 15 digits fit a double exactly, while
    // 9999999999999999 lies above 2 to the power 53 and must be rounded. Long runs of zeros add
    // digits without adding value, and signs, blanks, commas, exponents and texts such as "-" or
    // "1..2" are no plain decimals.
    std::vector<std::string> texts = {"0",   "-0",     "007",  "-12",        "3.499999999875", ".5",    "5.",
                                      "-.5", "-",      ".",    "",           "1e3",            " 12",   "12 ",
                                      "+3",  "1,000",  "abc",  "0.000000000001", "-0.000000000000",
                                      "999999999999999", "9999999999999999", "123456789012.123456789012",
                                      "1.00000000000000000000001", "0.0000000000000000000001", "1..2", "1-2",
                                      "1234.567800000000", "100.000000000000", "0.100000000000000000000000000",
                                      "120000000000000000.5", "0.000000000000000000000050", "1.0000000000000010"};
    uint64_t state = 2463534242ull;
    for (int i = 0; i < 20000; ++i)
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // A whole number between -1e9 and 1e9 divided by a power of ten up to 1e8, which spreads
        // the decimal point over different places before the text is printed with twelve decimals.
        const double v = (static_cast<double>(state % 2000000000) - 1e9) / std::pow(10.0, static_cast<int>(state % 9));
        texts.push_back(T(v).text.ToStdString());
        texts.push_back(std::to_string(static_cast<int32_t>(state)));
    }
    for (const std::string& text : texts)
    {
        const wxString t(text);
        // DBL_MAX is the fallback for a text that is no number, and no row holds it as a value.
        // Both readers must therefore also agree on which texts they refuse.
        const double expected = wxGetAsDouble(t, DBL_MAX);
        const double read = qeReadNumber(t, DBL_MAX);
        // Comparing the bytes also tells -0 from 0, which == treats as equal.
        ASSERT_EQ(std::memcmp(&expected, &read, sizeof read), 0) << text << ": " << expected << " vs " << read;

        // Cut to six decimals by the rule, then read by the core reader.
        const int point = t.Find('.');
        // With seven or more decimals the text keeps the point and six digits after it: in
        // "3.499999999875" the point is at index 1 and 12 decimals follow, so Left(8) gives
        // "3.499999". A text without a point, where Find gives -1, stays whole.
        const wxString cut = point >= 0 && static_cast<int>(t.length()) - point - 1 >= 7 ? t.Left(point + 7) : t;
        double truncated = wxGetAsDouble(cut, 0);
        // Also turns -0 into plain 0, which the comparison of bytes below would otherwise report
        // as a difference.
        if (truncated > -0.0000001 && truncated < 0.0000001)
            truncated = 0;
        const double readTruncated = T(t, T::TYPE_DOUBLE).getValueNumberDouble(T::PRECISION_TRUNCATED);
        ASSERT_EQ(std::memcmp(&truncated, &readTruncated, sizeof truncated), 0) << text;
    }
}

namespace
{
// Bit-for-bit equality, so that -0 and 0 differ.
bool sameBits(double a, double b)
{
    // A NaN equals a copy of itself here, which == would deny.
    return std::memcmp(&a, &b, sizeof a) == 0;
}
}

// A token made from a number keeps what its text reads as, and a held real prints its
// text only when asked: every reading must be the one its text gives, bit for bit.
TEST(QE_TokenTest, NumbersMadeFromValuesReadAsTheirTexts)
{
    // The list sits on both sides of the points where a reading changes: the seventh decimal for
    // the truncated precision, 0.01 for the truth value, and the ends of the 32-bit range, where
    // 2147483647.9 still cuts to a valid integer.
    std::vector<double> values = {0.0,        -0.0,         1.5,          -2.5,         1.0 / 3,     -1.0 / 3,
                                  0.0000005,  -0.0000005,   0.00000049,   1e-13,        -1e-13,      5e-13,
                                  0.005,      0.0049999999, 0.01,         -0.01,        8999.999999999999,
                                  9000.0,     -9000.000001, 123456.789,   1e15,         1e300,       -1e300,
                                  4.9e-324,   0.1 + 0.2,    2147483647.9, -2147483648.5, 1.0000005,  0.0000001};
    uint64_t state = 88172645463325252ull;
    for (int i = 0; i < 20000; ++i)
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const double unit = static_cast<double>(state >> 11) / 9007199254740992.0;
        values.push_back((state & 1 ? -1 : 1) * unit * std::pow(10.0, static_cast<int>(state % 24) - 16));
        // Binary fractions with a 5 in the thirteenth or seventh decimal: rounding ties.
        values.push_back(static_cast<double>(state % 100000) / 8192.0);
        // Multiples of 1/128 = 0.0078125, moved down by 3 so that negative values occur too.
        values.push_back(static_cast<double>(state % 1000) / 128.0 - 3.0);
    }
    for (const double v : values)
    {
        const T made(v);
        const T held = T::heldReal(v);
        // The reference for all checks below: this token knows nothing but the printed text, so
        // digits beyond the twelfth decimal are gone from it, and the other two must not bring
        // them back.
        const T read(made.text, T::TYPE_DOUBLE);
        SCOPED_TRACE(made.text.ToStdString());
        // A held real may leave its text empty, but a text that is present must already be the
        // right one.
        ASSERT_TRUE(held.text.empty() || held.text == made.text);
        ASSERT_EQ(made.text, held.getText());
        ASSERT_EQ(trimValuePrecision(read), trimValuePrecision(held));
        for (const T* token : {&made, &held})
        {
            ASSERT_TRUE(sameBits(read.getValueNumberDouble(T::PRECISION_FULL),
                                 token->getValueNumberDouble(T::PRECISION_FULL)));
            ASSERT_TRUE(sameBits(read.getValueNumberDouble(T::PRECISION_TRUNCATED),
                                 token->getValueNumberDouble(T::PRECISION_TRUNCATED)));
            ASSERT_EQ(read.getValueNumberInt(), token->getValueNumberInt());
            ASSERT_EQ(read.getValueBool(), token->getValueBool());
            ASSERT_TRUE(token->isCompatibleWith(T::TYPE_INT));
        }
        // Settled on a copy, because held is const and settle() changes the token.
        T settled = held;
        settled.settle();
        ASSERT_EQ(made.text, settled.text);
    }
    const int32_t integers[] = {0, 1, -1, 7, -99, 1000000, INT32_MAX, INT32_MIN};
    for (const int32_t n : integers)
    {
        const T made = T::fromInt(n);
        const T read(made.text, T::TYPE_INT);
        SCOPED_TRACE(made.text.ToStdString());
        // Integers go through the same double readings as reals, shift included, so the value kept
        // beside the text must not skip it.
        EXPECT_TRUE(sameBits(read.getValueNumberDouble(T::PRECISION_FULL), made.getValueNumberDouble(T::PRECISION_FULL)));
        EXPECT_TRUE(sameBits(read.getValueNumberDouble(T::PRECISION_TRUNCATED),
                             made.getValueNumberDouble(T::PRECISION_TRUNCATED)));
        EXPECT_EQ(read.getValueNumberInt(), made.getValueNumberInt());
        EXPECT_EQ(read.getValueBool(), made.getValueBool());
    }
}

// The HUD reads numbers without the reader's move away from zero; values made from
// numbers follow the mode in force when they are read.
TEST(QE_TokenTest, NumbersMadeFromValuesFollowTheHudNumberMode)
{
    // 2.000000000000001 prints as 2.000000000000, so the held token must read as 2 in both modes
    // and not as the number it was made from.
    const struct
    {
        double value;
    } cases[] = {{1.5}, {-1.0 / 3}, {0.0}, {2.000000000000001}};
    for (const auto& c : cases)
    {
        // Both tokens are made before the mode is switched, so a reading worked out at
        // construction and simply returned later would fail.
        const T held = T::heldReal(c.value);
        const T read(T(c.value).text, T::TYPE_DOUBLE);
        SCOPED_TRACE(read.text.ToStdString());
        // The mode outlasts this test unless it is switched back. Only the two readings stand
        // between the switches, and the checks on them come after.
        vnSetHudNumberMode(true);
        const double hudHeld = held.getValueNumberDouble(T::PRECISION_FULL);
        const double hudRead = read.getValueNumberDouble(T::PRECISION_FULL);
        vnSetHudNumberMode(false);
        EXPECT_TRUE(sameBits(hudRead, hudHeld));
        // Reading the same tokens again in the normal mode shows that the HUD reading was not kept
        // in them.
        EXPECT_TRUE(sameBits(read.getValueNumberDouble(T::PRECISION_FULL), held.getValueNumberDouble(T::PRECISION_FULL)));
    }
}
