/*
 * Computes the operators of the expression language on two evaluated operands. Most of them first
 * ask kindOf() whether the pair counts as real, integer or neither, and then hand over to a shared
 * helper: compare() for the six relations, arithmetic() for plus, minus and times, logical() for
 * and/or. Only pairs without a numeric token reach an operator's own rule for texts, dates and
 * truth values. Integer arithmetic is done in 64 bits or unsigned and cut to 32 bits at the end,
 * so overflow wraps instead of being undefined.
 */
#include "Database/Expressions/QE_Operators.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>

#include "Core/StringFunctions.h"
#include "Core/Time.h"

// Real results are held as numbers (QE_Token::heldReal): the evaluator prints the text of
// the ones that leave it.
namespace
{
using T = QE_Token;

enum class Kind
{
    Real,
    Integer,
    Other
};

// A double on either side outranks an integer, and an integer outranks the rest. So 2 and 2.5 are
// Real, while 2 and a string are Integer, which makes the caller read the string as a number. Two
// strings, two booleans or one of each are Other.
Kind kindOf(const T& left, const T& right)
{
    if (left.type == T::TYPE_DOUBLE || right.type == T::TYPE_DOUBLE)
        return Kind::Real;
    if (left.type == T::TYPE_INT || right.type == T::TYPE_INT)
        return Kind::Integer;
    return Kind::Other;
}

enum class Comparison
{
    Equal,
    NotEqual,
    Greater,
    GreaterEqual,
    Less,
    LessEqual
};

// The tolerance applies to the ordered relations as well, so that they agree with equality:
// 1.00005 and 1 count as equal, hence ">" is false and ">=" is true.
bool compareReal(Comparison how, double left, double right)
{
    const bool close = std::fabs(left - right) < 0.0001;
    switch (how)
    {
    case Comparison::Equal:
        return close;
    case Comparison::NotEqual:
        return std::fabs(left - right) > 0.0001;
    case Comparison::Greater:
        return !close && left > right;
    case Comparison::GreaterEqual:
        return close || left > right;
    case Comparison::Less:
        return !close && left < right;
    case Comparison::LessEqual:
        return close || left < right;
    }
    return false;
}

bool compareInteger(Comparison how, int32_t left, int32_t right)
{
    switch (how)
    {
    case Comparison::Equal:
        return left == right;
    case Comparison::NotEqual:
        return left != right;
    case Comparison::Greater:
        return left > right;
    case Comparison::GreaterEqual:
        return !(left < right);
    case Comparison::Less:
        return left < right;
    case Comparison::LessEqual:
        return !(left > right);
    }
    return false;
}

// Only "=" tries to read the texts as numbers. DBL_MAX is the answer for a text that is not one,
// so both sides must read as numbers before the tolerance is used: "2.50" = "2.5" is true, while
// "2.5x" = "2.5" falls back to comparing the texts.
bool compareTexts(Comparison how, const wxString& left, const wxString& right)
{
    if (how == Comparison::Equal)
    {
        const double a = qeReadNumber(left, DBL_MAX);
        const double b = qeReadNumber(right, DBL_MAX);
        if (a != DBL_MAX && b != DBL_MAX)
            return std::fabs(a - b) < 0.001;
        return left == right;
    }
    // The remaining relations go by the characters, not by numeric value: "10" is less than "9"
    // because the character 1 sorts before 9.
    const int order = left.compare(right);
    switch (how)
    {
    case Comparison::NotEqual:
        return order != 0;
    case Comparison::Greater:
        return order > 0;
    case Comparison::GreaterEqual:
        return order >= 0;
    case Comparison::Less:
        return order < 0;
    case Comparison::LessEqual:
        return order <= 0;
    default:
        return false;
    }
}

// Orders truth values with false below true, so true > false holds, and ">=" fails only for false
// against true.
bool compareTruth(Comparison how, bool left, bool right)
{
    switch (how)
    {
    case Comparison::Equal:
        return left == right;
    case Comparison::NotEqual:
        return left != right;
    case Comparison::Greater:
        return left && !right;
    case Comparison::GreaterEqual:
        return left || !right;
    case Comparison::Less:
        return !left && right;
    case Comparison::LessEqual:
        return !left || right;
    }
    return false;
}

T compare(const QE_Function& op, Comparison how, const Array<T>& arguments)
{
    const T& left = arguments[0];
    const T& right = arguments[1];
    // The left operand is checked against the type of the right one before either is read, so a
    // pair that is refused never reaches the conversions below.
    op.validateParm(left, right.type);
    switch (kindOf(left, right))
    {
    case Kind::Real:
        return T::fromBool(compareReal(how, left.getValueNumberDouble(T::PRECISION_TRUNCATED),
                                       right.getValueNumberDouble(T::PRECISION_TRUNCATED)));
    case Kind::Integer:
        return T::fromBool(compareInteger(how, left.getValueNumberInt(), right.getValueNumberInt()));
    case Kind::Other:
        break;
    }
    // Texts are compared only when neither side is a boolean. A single boolean operand is enough
    // to have both sides read as truth values.
    if (left.type != T::TYPE_BOOL && right.type != T::TYPE_BOOL)
        return T::fromBool(compareTexts(how, trimValuePrecision(left), trimValuePrecision(right)));
    return T::fromBool(compareTruth(how, left.getValueBool(), right.getValueBool()));
}

// Integer results wrap around in 32 bits, as the stored definitions expect.
int32_t wrap(int64_t value)
{
    // Going through unsigned types keeps the low 32 bits: 2147483648 becomes -2147483648, and
    // 4294967297 becomes 1.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// Arithmetic reads its operands at full precision, whereas compare() reads them truncated.
double full(const T& token)
{
    return token.getValueNumberDouble(T::PRECISION_FULL);
}

// The same 32-bit product as multiplying `exponent` factors one by one, in logarithmic
// time: an exponent typed by a user may be in the billions.
int32_t integerPower(int32_t base, int32_t exponent)
{
    // Unsigned arithmetic wraps by definition, where the same signed products would be undefined
    // on overflow.
    uint32_t result = 1;
    uint32_t factor = static_cast<uint32_t>(base);
    // An exponent of 0 or less skips the loop and gives 1, so 2 ^ -1 is 1 for integers.
    uint32_t remaining = exponent > 0 ? static_cast<uint32_t>(exponent) : 0;
    while (remaining > 0)
    {
        // Each set bit of the exponent multiplies in the matching square. For 3 ^ 5 (binary 101)
        // the factor runs 3, 9, 81, and the result is 3 * 81 = 243.
        if (remaining & 1)
            result *= factor;
        factor *= factor;
        remaining >>= 1;
    }
    return static_cast<int32_t>(result);
}

bool isString(const T& token)
{
    return token.type == T::TYPE_STRING;
}

// `op` on two numbers: real when either operand is a real, else the wrapped integer when
// either is an integer; nothing for two texts or truth values, which each operator
// treats in its own way.
template <typename Op>
std::optional<T> arithmetic(const T& left, const T& right, Op op)
{
    switch (kindOf(left, right))
    {
    case Kind::Real:
        return T::heldReal(op(full(left), full(right)));
    case Kind::Integer:
        // Operands are widened before op runs, so the exact sum, difference or product of two
        // 32-bit values fits. 65536 * 65536 is computed as 4294967296 and then wraps to 0.
        return T::fromInt(wrap(op(int64_t(left.getValueNumberInt()), int64_t(right.getValueNumberInt()))));
    case Kind::Other:
        break;
    }
    return std::nullopt;
}

// `op` on the two operands as truth values, each checked to be one.
template <typename Op>
T logical(const QE_Function& function, const Array<T>& arguments, Op op)
{
    // Both operands are checked and read before op is applied. There is no short circuit: a wrong
    // type on the right is noticed even when the left side already decides the result.
    function.validateParm(arguments[0], T::TYPE_BOOL);
    function.validateParm(arguments[1], T::TYPE_BOOL);
    const bool left = arguments[0].getValueBool();
    const bool right = arguments[1].getValueBool();
    return T::fromBool(op(left, right));
}
}

QE_Token QE_OperatorAnd::execute(Array<QE_Token> arguments)
{
    return logical(*this, arguments, std::logical_and<>());
}

QE_Token QE_OperatorOr::execute(Array<QE_Token> arguments)
{
    return logical(*this, arguments, std::logical_or<>());
}

// The six comparisons differ only in the relation they test.
#define VN_QE_COMPARISON(ClassName, how)                                                                               \
    QE_Token ClassName::execute(Array<QE_Token> arguments)                                                             \
    {                                                                                                                  \
        return compare(*this, Comparison::how, arguments);                                                             \
    }

VN_QE_COMPARISON(QE_OperatorEqual, Equal)
VN_QE_COMPARISON(QE_OperatorNotEqual, NotEqual)
VN_QE_COMPARISON(QE_OperatorGreaterThan, Greater)
VN_QE_COMPARISON(QE_OperatorGreaterThanEqual, GreaterEqual)
VN_QE_COMPARISON(QE_OperatorLessThan, Less)
VN_QE_COMPARISON(QE_OperatorLessThanEqual, LessEqual)

#undef VN_QE_COMPARISON

QE_Token QE_OperatorAdd::execute(Array<QE_Token> arguments)
{
    const T& left = arguments[0];
    const T& right = arguments[1];
    validateParm(left, right.type);
    if (std::optional<T> number = arithmetic(left, right, std::plus<>()))
        return *number;
    // Reached only without a numeric token, so quoted digits are joined, not summed: "12" + "3" is
    // "123". Two booleans fall through to 0.
    if (isString(left) || isString(right))
        return T(trimValuePrecision(left) + trimValuePrecision(right), T::TYPE_STRING);
    return T::fromInt(0);
}

QE_Token QE_OperatorSub::execute(Array<QE_Token> arguments)
{
    const T& left = arguments[0];
    const T& right = arguments[1];
    validateParm(left, right.type);
    if (std::optional<T> number = arithmetic(left, right, std::minus<>()))
        return *number;
    // From here on the operands are taken as dates. Two booleans cannot be dates and give 0, as
    // does a text that does not parse as a date.
    if (!isString(left) && !isString(right))
        return T::fromInt(0);
    const wxDateTime later = Time::LegacyParseDate(trimValuePrecision(left), false);
    const wxDateTime earlier = Time::LegacyParseDate(trimValuePrecision(right), false);
    if (!later.IsValid() || !earlier.IsValid())
        return T::fromInt(0);
    // Both divisions cut toward zero: 36 hours are 2160 minutes and count as 1 day, and the same
    // span reversed gives -1.
    const int64_t minutes = (later - earlier).GetMilliseconds().GetValue() / 60000;
    return T::fromInt(wrap(minutes / 1440));
}

QE_Token QE_OperatorMult::execute(Array<QE_Token> arguments)
{
    const T& left = arguments[0];
    const T& right = arguments[1];
    // Two operands without a numeric token have no product, so texts and booleans give 0, even
    // quoted digits.
    if (std::optional<T> number = arithmetic(left, right, std::multiplies<>()))
        return *number;
    return T::fromInt(0);
}

QE_Token QE_OperatorDiv::execute(Array<QE_Token> arguments)
{
    const T& left = arguments[0];
    const T& right = arguments[1];
    switch (kindOf(left, right))
    {
    case Kind::Real:
    {
        const double divisor = full(right);
        // Statistics divide by counts and amounts that may be zero or a rounding rest:
        // such a cell shows 0 rather than a huge number.
        const double scaled = divisor * 100;
        if (scaled > -1.0 && scaled < 1.0)
            return T::fromInt(0);
        return T::heldReal(full(left) / divisor);
    }
    case Kind::Integer:
    {
        // In 64 bits, -2147483648 / -1 is a valid division. Its result, 2147483648, is wrapped
        // only afterwards.
        const int64_t dividend = left.getValueNumberInt();
        const int64_t divisor = right.getValueNumberInt();
        if (divisor == 0 || dividend == 0)
            return T::fromInt(0);
        // An exact quotient stays an integer, so 6 / 3 is the integer 2. Any remainder makes the
        // result real: 7 / 2 is 3.5.
        if (dividend % divisor == 0)
            return T::fromInt(wrap(dividend / divisor));
        return T::heldReal(full(left) / full(right));
    }
    case Kind::Other:
        break;
    }
    return T::fromInt(0);
}

QE_Token QE_OperatorPow::execute(Array<QE_Token> arguments)
{
    const T& left = arguments[0];
    const T& right = arguments[1];
    validateParm(left, T::TYPE_INT);
    validateParm(right, T::TYPE_INT);
    // One double operand is enough for a real power, such as 9 ^ 0.5 = 3. Everything else goes
    // through the wrapping integer power.
    if (kindOf(left, right) == Kind::Real)
        return T::heldReal(std::pow(full(left), full(right)));
    return T::fromInt(integerPower(left.getValueNumberInt(), right.getValueNumberInt()));
}

QE_Token QE_OperatorMod::execute(Array<QE_Token> arguments)
{
    validateParm(arguments[0], T::TYPE_INT);
    validateParm(arguments[1], T::TYPE_INT);
    const int32_t left = arguments[0].getValueNumberInt();
    const int32_t right = arguments[1].getValueNumberInt();
    if (left == 0 || right == 0)
        return T::fromInt(0);
    return T::fromInt(left & right);
}
