// The formatting, date and text, conditional, colour and mathematics functions, as
// expressions evaluate them.
#include <string>

#include <gtest/gtest.h>

#include "Core/Settings/GeneralOptions.h"
#include "ExpressionFixture.h"

namespace
{
using namespace ExpressionTest;

class QE_FunctionsTest : public Fixture
{
};

struct Case
{
    // Written as a user would store it in a definition. The fixture evaluates it and returns the
    // text, a bar and the type name, which is why each expected value ends in "|string", "|int" or
    // the like.
    const char* expression;
    const char* result;
};
}

TEST_F(QE_FunctionsTest, NumbersAndMoney)
{
    // The sign comes before the currency symbol, and the colour tag before both. Amounts as small
    // as 0.0009 either way count as zero and get no colour, so -0.0009 shows neither a minus nor
    // red. The 2.675 row needs the 1e-10 shift: the nearest double lies just below 2.675 and would
    // otherwise round to 2.67. In format_number the second argument is the decimals, the third the
    // thousands separators and the fourth the colour.
    for (const Case& c : std::initializer_list<Case>{
             {"format_money(-12.5, true)", "{CLR:AA0000}-$12.50|string"},
             {"format_money(1234.5, true)", "{CLR:009900}$1,234.50|string"},
             {"format_money(0, true)", "$0.00|string"},
             {"format_money(0.0009, true)", "$0.00|string"},
             {"format_money(-0.0009, true)", "$0.00|string"},
             {"format_money(0.0005, true)", "$0.00|string"},
             {"format_money(-1234567.891, false)", "-$1,234,567.89|string"},
             {"format_money(2.675, false)", "$2.68|string"}, // read 1e-10 above
             {"format_number(1234567.891, 1, true, false)", "1,234,567.9|string"},
             {"format_number(1234567.891, 1, false, false)", "1234567.9|string"},
             {"format_number(-3.14159, 3, false, true)", "{CLR:AA0000}-3.142|string"},
             {"format_number(3.14159, 0, false, true)", "{CLR:009900}3|string"},
             {"format_number(0, 2, false, true)", "0.00|string"},
             {"format_number('abc', 2, false, true)", "0.00|string"}, // not a number reads as 0
             {"format_number(7 / 2, 2, false, false)", "3.50|string"},
             {"format_number(1, 2, false, 0.005)", "1.00|string"},  // a colour flag below 0.01 is off
         })
    {
        // Names the row in a failure message, since every row fails at the same source line.
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(c.result, result(c.expression));
    }
}

TEST_F(QE_FunctionsTest, TheCallersDecimalsOverrideTheFormatters)
{
    // The second argument of result is the caller's number of decimals. It replaces the
    // formatter's own 2, so 3.7 rounds to 4.
    EXPECT_EQ("4|string", result("format_number(3.7, 2, false, false)", 0));
    EXPECT_EQ("$4|string", result("format_money(3.7, false)", 0));
    EXPECT_EQ("3.7000|string", result("format_number(3.7, 2, false, false)", 4));
    // -1 stands for no override, so the formatter's 2 decimals apply again. 0 could not serve for
    // this, being a valid number of decimals.
    EXPECT_EQ("3.70|string", result("format_number(3.7, 2, false, false)", -1));
    // The override holds only while the evaluation runs.
    EXPECT_EQ(-1, predicate.getDecimalsOverride());
}

TEST_F(QE_FunctionsTest, ColoursFollowTheSettings)
{
    // Text and row colours are separate settings: the first two change the formatters, the third
    // changes rgb_lookup.
    GeneralOptions::colorPositiveText(wxString("123456"));
    GeneralOptions::colorNegativeText(wxString("654321"));
    GeneralOptions::colorPositiveRow(wxString("ABCDEF"));
    EXPECT_EQ("{CLR:123456}$1.00|string", result("format_money(1, true)"));
    EXPECT_EQ("{CLR:654321}-1.0|string", result("format_number(-1, 1, false, true)"));
    EXPECT_EQ("{CLR:ABCDEF}|string", result("rgb_lookup('Positive')"));
    // Only the positive row colour was changed above, so this is the negative row's unchanged one.
    // The name is matched without regard to case.
    EXPECT_EQ("{CLR:EFDBDB}|string", result("rgb_lookup('NEGATIVE')"));
    // A name that is neither positive nor negative gives no colour tag but the truth value true.
    EXPECT_EQ("true|bool", result("rgb_lookup('neutral')"));
}

TEST_F(QE_FunctionsTest, CurrencySymbols)
{
    // The symbol may have more than one letter, and the minus still goes in front of it, as in
    // -SC5.00. An unknown code is no error: the amount is formatted without a symbol.
    for (const Case& c : std::initializer_list<Case>{
             {"format_currency(-12.5, true, 'USD')", "{CLR:AA0000}-$12.50|string"},
             {"format_currency(1234.5, true, 'USD')", "{CLR:009900}$1,234.50|string"},
             {"format_currency(5, false, 'PLY')", "P5.00|string"},
             {"format_currency(-5, false, 'XSC')", "-SC5.00|string"},
             {"format_currency(5, false, 'NOPE')", "5.00|string"}, // an unknown code has no symbol
         })
    {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(c.result, result(c.expression));
    }
}

TEST_F(QE_FunctionsTest, DatesBooleansAndTextFormats)
{
    // Pins the local time zone for this test, so that the expected dates do not depend on the
    // machine's own zone.
    TestSupport::ScopedTimeZone zone("America/New_York");
    // 125 minutes are 2 * 60 + 5, hence 2:05, while an unknown minutes format returns the number
    // unchanged. For dates an empty format drops the seconds and 'datetimes' keeps them. format
    // appends its arguments when the text has no braces, but '{x}' stays as it is and the 5 is not
    // appended. A computed real is inserted with six decimals. show_when_true accepts truth
    // values; the text 'yes' yields true instead of a column tag.
    for (const Case& c : std::initializer_list<Case>{
             {"format_date(125, 'mins:hourmin')", "2:05|string"},
             {"format_date(125, 'mins:other')", "125|int"},
             {"format_date('garbage', 'date')", "Invalid Date: garbage|string"},
             {"format_date('2024/01/31 13:45:10', 'date')", "2024/01/31|string"},
             {"format_date('2024/01/31 13:45:10', 'datetimes')", "2024/01/31 13:45:10|string"},
             {"format_date('2024/01/31 13:45:10', '')", "2024/01/31 13:45|string"},
             {"format_bool(true, 'YesNo')", "Yes|string"},
             {"format_bool(false, 'yn')", "N|string"},
             {"format_bool(true, 'check')", "{IMG:Icons/check_on.png}|string"},
             {"format_bool(false, 'CHECK')", "{IMG:Icons/check_off.png}|string"},
             {"format_bool(false, 'whatever')", "False|string"},
             {"format('{2}-{1}', 'a', 'b')", "b-a|string"}, // placeholders by number
             {"format('Total: ', 5)", "Total: 5|string"},
             {"format('{x}', 5)", "{x}|string"},
             {"format('{1} of {1}', 2.5 * 2)", "5.000000 of 5.000000|string"},
             {"format()", "|string"},
             {"ignore_formatting('{CLR:FF0000}red')", "{IGNORE}{CLR:FF0000}red|string"},
             {"ignore_formatting()", "|string"},
             {"show_when_true(1 < 2)", "{COLUMN:SHOW}|string"},
             {"show_when_true(false)", "{COLUMN:HIDE}|string"},
             {"show_when_true('yes')", "true|bool"},
         })
    {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(c.result, result(c.expression));
    }
}

TEST_F(QE_FunctionsTest, DatesAndTexts)
{
    TestSupport::ScopedTimeZone zone("America/New_York");
    // date_diff subtracts the second date from the first and cuts to whole units: 90 seconds are 1
    // minute, and 12 hours are 0 days. An unknown unit or an unreadable date gives 0. Text
    // positions count from 1, so strpos can use 0 for "not found" and substr from 0 is empty. A
    // substr length of -1 means up to the end, but -5 gives nothing. replace works from the left
    // without overlap: in 'aaa' the first two letters become b and the last a stays.
    for (const Case& c : std::initializer_list<Case>{
             {"build_date(2024, 1, 31, 13, 45, 10)", "2024/01/31 13:45|string"},
             {"build_date(2024, 13, 40, 0, 0, 0)", "Invalid Date|string"},
             {"date_diff('2024/01/02 00:00:00', '2024/01/01 12:00:00', 'minutes')", "720|int"},
             {"date_diff('2024/01/02 00:00:00', '2024/01/01 12:00:00', 'Hours')", "12|int"},
             {"date_diff('2024/01/02 00:00:00', '2024/01/01 12:00:00', 'days')", "0|int"},
             {"date_diff('2024/01/01 12:00:00', '2024/01/02 00:00:00', 'minutes')", "-720|int"},
             {"date_diff('2024/01/01 12:00:00', '2024/01/02 00:00:00', 'hours')", "-12|int"},
             {"date_diff('2024/01/02 00:00:00', '2024/01/01 12:00:00', 'weeks')", "0|int"},
             {"date_diff('garbage', '2024/01/01 12:00:00', 'minutes')", "0|int"},
             {"date_diff('2024/01/01 12:01:30', '2024/01/01 12:00:00', 'minutes')", "1|int"},
             {"trim('hello', 3)", "hel|string"},
             {"trim('hello', 10)", "hello|string"},
             {"trim('hello', -1)", "hello|string"},
             {"trim('hello', 0)", "|string"},
             {"length('abc')", "3|int"},
             {"length(1.5 * 1)", "8|int"}, // 1.500000 as shown
             {"length('')", "0|int"},
             {"substr('hello', 2, 3)", "ell|string"},
             {"substr('hello', 4, 10)", "lo|string"},
             {"substr('hello', 2, -1)", "ello|string"},
             {"substr('hello', 0, 2)", "|string"},
             {"substr('hello', 6, 1)", "|string"},
             {"substr('hello', 2, -5)", "|string"},
             {"strpos('hello', 'll')", "3|int"},
             {"strpos('hello', 'z')", "0|int"},
             {"strpos('hello', '')", "1|int"},
             {"strpos('hello', 'L')", "0|int"},
             {"replace('aaa', 'aa', 'b')", "ba|string"},
             {"replace('abc', '', 'x')", "abc|string"},
             {"replace('a,b', ',', ';')", "a;b|string"},
         })
    {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(c.result, result(c.expression));
    }
}

TEST_F(QE_FunctionsTest, ConditionalColourAndMathematics)
{
    // if returns the chosen branch with its own type, so one expression may yield an integer or a
    // text. rgb writes each part as at least two hex digits without limiting it: 256 becomes 100,
    // giving 1000000. When an integer meets a real, min and max answer with a real, even for 3 and
    // 3.0. sqrt(16) works on 16.0000000001, which explains the 12 at the end. The root of a
    // negative number is not equal to itself, as is the rule for NaN.
    for (const Case& c : std::initializer_list<Case>{
             {"if(true, 1, 'x')", "1|int"},
             {"if(0, 1, 'x')", "x|string"},
             {"if('t', 2.5, 1)", "2.5|double"},
             {"if('maybe', 1, 2)", "{CLR:990000}Error: Expression: Invalid parameter passed to if: 'maybe'|error"},
             {"rgb(255, 0, 128)", "{CLR:FF0080}|string"},
             {"rgb(1, 2, 3)", "{CLR:010203}|string"},
             {"rgb(256, 0, 0)", "{CLR:1000000}|string"},
             {"rgb(-1, 0, 0)", "{CLR:FFFFFFFF0000}|string"},
             {"rgb('x', 0, 0)", "{CLR:990000}Error: Expression: Invalid parameter passed to rgb: 'x'|error"},
             {"min(2, 10)", "2|int"},
             {"min('2', '10')", "10|string"}, // code-point order
             {"max('2', '10')", "2|string"},
             {"min(true, false)", "true|bool"},
             {"max(false, true)", "false|bool"},
             {"max(3, 3.5)", "3.500000000100|double"},
             {"min(3, 3.0)", "3.000000000100|double"},
             {"max(4, 4)", "4|int"},
             {"min(-1, 'abc')", "-1|int"}, // every value may stand for a string
             {"min('abc', 1)", "{CLR:990000}Error: Expression: Invalid parameter passed to min: 'abc'|error"},
             {"sqrt(16)", "4.000000000012|double"},
             {"sqrt('abc')", "{CLR:990000}Error: Expression: Invalid parameter passed to sqrt: 'abc'|error"},
             {"sqrt(-4) = sqrt(-4)", "false|bool"},
         })
    {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(c.result, result(c.expression));
    }
}
