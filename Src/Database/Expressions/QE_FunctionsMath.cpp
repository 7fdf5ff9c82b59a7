/*
 * Evaluates the conditional, colour, minimum, maximum and square-root calls of the expression
 * language. Each execute receives its arguments as finished tokens and answers with one token. The
 * min and max classes share choose, the rgb text is assembled through appendHex, and choose and
 * sqrt read doubles through truncated. Arguments are indexed without a size test, so execute
 * relies on receiving the number its constructor declares.
 */
#include "Database/Expressions/QE_FunctionsMath.h"

#include <cmath>
#include <cstdint>

#include "Core/Settings/GeneralOptions.h"

namespace
{
using T = QE_Token;

// Comparisons and results go through the same cut, so 1.0000001 and 1.0000002 count as equal in
// min and max.
double truncated(const T& token)
{
    return token.getValueNumberDouble(T::PRECISION_TRUNCATED);
}

// "%02X" of the value: upper-case, at least two digits, never masked. Colour rules run
// for every cell, and printf would be most of their cost.
size_t appendHex(char* buffer, size_t at, uint32_t value)
{
    static const char digits[] = "0123456789ABCDEF";
    // Eight digits hold the largest 32-bit value, FFFFFFFF; digits are collected lowest first and
    // copied out backwards.
    char reversed[8];
    int count = 0;
    // The body runs once even for 0, which gives one digit and then the padding: 0 becomes "00", 5
    // becomes "05" and 256 becomes "100".
    do
    {
        reversed[count++] = digits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    if (count < 2)
        reversed[count++] = '0';
    while (count > 0)
        buffer[at++] = reversed[--count];
    return at;
}

// min and max differ only in which side wins; on equal values the first argument is
// taken.
T choose(const QE_Function& function, const Array<T>& arguments, bool minimum)
{
    const T& first = arguments[0];
    const T& second = arguments[1];
    function.validateParm(first, second.type);
    // One double is enough to compare both as doubles, and the result is a double even when the
    // integer wins: min( 2 , 2.5 ) gives 2 as a double.
    if (first.type == T::TYPE_DOUBLE || second.type == T::TYPE_DOUBLE)
    {
        const double a = truncated(first);
        const double b = truncated(second);
        const bool takeSecond = minimum ? a > b : a < b;
        return T(truncated(takeSecond ? second : first));
    }
    if (first.type == T::TYPE_INT || second.type == T::TYPE_INT)
    {
        const int32_t a = first.getValueNumberInt();
        const int32_t b = second.getValueNumberInt();
        const bool takeSecond = minimum ? a > b : a < b;
        return T::fromInt(takeSecond ? b : a);
    }
    // With no number and no text, for example two booleans, there is no ordering and both min and
    // max return the first argument.
    if (first.type != T::TYPE_STRING && second.type != T::TYPE_STRING)
        return first;
    const wxString a = trimValuePrecision(first);
    const wxString b = trimValuePrecision(second);
    // Texts compare character by character, so "10" sorts before "9".
    const int order = a.compare(b);
    const bool takeSecond = minimum ? order > 0 : order < 0;
    return T(takeSecond ? b : a, T::TYPE_STRING);
}
}

QE_OperatorIf::QE_OperatorIf()
    : QE_Function("if", 3, "if( expr , then , else )",
                  "Checks the boolean result of the expression, then returns the then or else variable depending on "
                  "that value.")
{
}

QE_Token QE_OperatorIf::execute(Array<QE_Token> arguments)
{
    validateParm(arguments[0], T::TYPE_BOOL);
    return arguments[0].getValueBool() ? arguments[1] : arguments[2];
}

QE_FunctionRgb::QE_FunctionRgb()
    : QE_Function("rgb", 3, "rgb( r , g, b )", "Returns the color.")
{
}

QE_Token QE_FunctionRgb::execute(Array<QE_Token> arguments)
{
    validateParm(arguments[0], arguments[1].type);
    validateParm(arguments[0], arguments[2].type);
    // The cast keeps the bit pattern of a negative value, so -1 prints as FFFFFFFF.
    const uint32_t r = static_cast<uint32_t>(arguments[0].getValueNumberInt());
    const uint32_t g = static_cast<uint32_t>(arguments[1].getValueNumberInt());
    const uint32_t b = static_cast<uint32_t>(arguments[2].getValueNumberInt());
    // The longest text is 5 characters of prefix, three times 8 digits and the brace, 30 in all.
    // No terminator is written because the length is passed on.
    char buffer[48] = "{CLR:";
    size_t length = 5;
    for (const uint32_t value : {r, g, b})
        length = appendHex(buffer, length, value);
    buffer[length++] = '}';
    return T(qeAsciiText(buffer, length), T::TYPE_STRING);
}

QE_FunctionRgbLookup::QE_FunctionRgbLookup()
    : QE_Function("rgb_lookup", 1, "rgb_lookup( val )", "Returns the color.")
{
}

QE_Token QE_FunctionRgbLookup::execute(Array<QE_Token> arguments)
{
    // The word is compared without regard to case, so "Positive" works too.
    const wxString word = trimValuePrecision(arguments[0]);
    if (word.CmpNoCase("positive") == 0)
        return T("{CLR:" + GeneralOptions::colorPositiveRow() + "}", T::TYPE_STRING);
    if (word.CmpNoCase("negative") == 0)
        return T("{CLR:" + GeneralOptions::colorNegativeRow() + "}", T::TYPE_STRING);
    return T::fromBool(true);
}

QE_FunctionMin::QE_FunctionMin()
    : QE_Function("min", 2, "min( a , b )", "Returns the minimum of the two values.")
{
}

QE_Token QE_FunctionMin::execute(Array<QE_Token> arguments)
{
    return choose(*this, arguments, true);
}

QE_FunctionMax::QE_FunctionMax()
    : QE_Function("max", 2, "max( a , b )", "Returns the maximum of the two values.")
{
}

QE_Token QE_FunctionMax::execute(Array<QE_Token> arguments)
{
    return choose(*this, arguments, false);
}

QE_FunctionSqrt::QE_FunctionSqrt()
    : QE_Function("sqrt", 1, "sqrt( a )", "Returns the square root of value.")
{
}

QE_Token QE_FunctionSqrt::execute(Array<QE_Token> arguments)
{
    validateParm(arguments[0], T::TYPE_DOUBLE);
    return T(std::sqrt(truncated(arguments[0])));
}
