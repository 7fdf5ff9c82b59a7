// The operators: how operand types choose integer, real, text, date and truth meanings,
// including the rules that stored definitions rely on although they look odd.
#include <string>

#include <gtest/gtest.h>

#include "Core/Time.h"
#include "ExpressionFixture.h"

namespace
{
using namespace ExpressionTest;

class QE_OperatorsTest : public Fixture
{
};
}

TEST_F(QE_OperatorsTest, Arithmetic)
{
    struct Case
    {
        const char* expression;
        const char* result;
    };
    const Case cases[] = {
        {"8 / 2", "4|int"},
        {"0 / 5", "0|int"},
        {"5 / 0", "0|int"},
        {"7 / 2", "3.499999999875|double"}, // both operands read 1e-10 away from zero
        {"-7 / 2", "-3.499999999875|double"},
        {"1.5 / 0.005", "0|int"},           // a divisor below 0.01 gives 0
        {"1.5 / -0.009", "0|int"},
        {"1.5 / 0.01", "149.999998510000|double"},
        {"1.5 + 1", "2.500000000200|double"},
        {"3.0 - 1", "2.000000000000|double"},
        {"2 * 3.5", "7.000000000550|double"},
        {"2147483647 + 1", "-2147483648|int"}, // 32-bit wrap
        {"65536 * 65536", "0|int"},
        {"-2147483648 / -1", "-2147483648|int"},
        {"2 ^ 10", "1024|int"},
        {"2 ^ -1", "1|int"},
        {"2 ^ 0", "1|int"},
        {"2.0 ^ -1", "0.499999999940|double"},
        {"2 ^ 31", "-2147483648|int"},
        {"3 ^ 2000000000", "632360961|int"}, // huge exponents are answered at once
        {"6 mod 4", "4|int"},                  // bitwise and, not the remainder
        {"7 mod 2", "2|int"},
        {"5 mod 0", "0|int"},
        {"7.9 mod 3", "3|int"},
        {"'ab' + 'cd'", "abcd|string"},
        {"1 + 'x'", "1|int"},                 // the text reads as 0
        {"true + 'a'", "truea|string"},
        {"true + true", "0|int"},
        {"true - false", "0|int"},
        {"2 * 'abc'", "0|int"},
        {"'2' * '3'", "0|int"},
        {"'6' / '3'", "0|int"},
        {"'2' ^ '3'", "8|int"},
        {"'abc' - 'def'", "0|int"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(c.result, result(c.expression));
    }
}

TEST_F(QE_OperatorsTest, DateDifferenceCountsWholeDays)
{
    TestSupport::ScopedTimeZone zone("America/New_York");
    struct Case
    {
        const char* expression;
        const char* result;
    };
    const Case cases[] = {
        {"'2024/03/05 12:00:00' - '2024/03/04 00:00:00'", "1|int"}, // 36 hours
        {"'2024/03/04 00:00:00' - '2024/03/05 12:00:00'", "-1|int"},
        {"'2024/03/05 00:00:00' - '2024/03/04 00:00:01'", "0|int"},
        {"'2024/03/05' - 'garbage'", "0|int"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(c.result, result(c.expression));
    }
}

TEST_F(QE_OperatorsTest, Comparisons)
{
    struct Case
    {
        const char* expression;
        const char* result;
    };
    const Case cases[] = {
        // Reals: cut to six decimals, tolerance 0.0001.
        {"1.00001 = 1", "true|bool"},
        {"1.001 = 1", "false|bool"},
        {"1.0005 = 1", "false|bool"},
        {"1.00001 != 1", "false|bool"},
        {"1.00001 > 1", "false|bool"},
        {"1.00001 >= 1", "true|bool"},
        {"1.00001 < 1", "false|bool"},
        {"1.00001 <= 1", "true|bool"},
        {"2.5 > 2", "true|bool"},
        {"2.5 < 2", "false|bool"},
        {"0.1234567 = 0.1234561", "true|bool"},
        // Two numeric strings are "=" within 0.001, but "!=" compares the texts.
        {"'1.0005' = '1'", "true|bool"},
        {"'1.0' = '1'", "true|bool"},
        {"'1.0' != '1'", "true|bool"},
        {"'abc' = 'abc'", "true|bool"},
        {"'abc' = 'ABC'", "false|bool"},
        {"'abc' < 'abd'", "true|bool"},
        {"'B' < 'a'", "true|bool"},   // character codes
        {"'10' < '9'", "true|bool"},  // no numeric reading
        {"'b' >= 'b'", "true|bool"},
        {"'b' <= 'a'", "false|bool"},
        // With an integer operand both sides are integers.
        {"'1.9' = 1", "true|bool"},
        {"3 > 2", "true|bool"},
        {"3 >= 3", "true|bool"},
        {"-3 < 2", "true|bool"},
        {"2 <= 1", "false|bool"},
        {"2 != 2", "false|bool"},
        // Truth values.
        {"true = 't'", "true|bool"},
        {"true > false", "true|bool"},
        {"false >= true", "false|bool"},
        {"false < true", "true|bool"},
        {"true <= false", "false|bool"},
        {"true != false", "true|bool"},
        {"true = 'yes'", "true|bool"},  // a non-empty text is true
        {"1 and true", "true|bool"},
        {"0.005 AND true", "false|bool"}, // below 0.01 is false
        {"false Or 't'", "true|bool"},
        {"true and false or true", "true|bool"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(c.result, result(c.expression));
    }
}

TEST_F(QE_OperatorsTest, OperandsThatAnOperatorRefuses)
{
    struct Case
    {
        const char* expression;
        const char* message;
    };
    const Case cases[] = {
        // Only the left operand is checked against the right one's type.
        {"'x' + 1", "Expression: Parameters on the left and right side of an operation must be compatible"},
        {"'a' + true", "Expression: Parameters on the left and right side of an operation must be compatible"},
        {"true and 1", "Expression: Parameters on the left and right side of an operation must be compatible"},
        // The operator's own checks name it and quote the operand as shown.
        {"1 and 'maybe'", "Expression: Invalid parameter passed to and: 'maybe'"},
        {"'t' or 'x'", "Expression: Invalid parameter passed to or: 'x'"},
        {"'abc' mod 'x'", "Expression: Invalid parameter passed to mod: 'abc'"},
        {"2 ^ 'x'", "Expression: Invalid parameter passed to ^: 'x'"},
        {"'x' ^ 'y'", "Expression: Invalid parameter passed to ^: 'x'"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(error(c.message), result(c.expression));
    }
}
