#include "Database/Expressions/QE_Token.h"

#include <bit>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "Core/Exception.h"
#include "Core/StringFunctions.h"

namespace
{
// A value outside the 32-bit range, or not a number, truncates to the smallest integer,
// as the processor's own conversion gives it: users' definitions were written against
// that result.
int32_t truncateToInt32(double value)
{
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

double readNumberPrefix(const wxString& text, size_t length, double defaultValue);

bool isBoolWord(const wxString& text)
{
    return qeTextIs(text, "true") || qeTextIs(text, "false") || qeTextIs(text, "t") || qeTextIs(text, "f");
}

// The text "%0.12f" prints. to_chars gives the same exactly rounded digits at a fraction
// of printf's cost; infinities and not-a-number keep printf's own texts.
wxString printReal(double value)
{
    char buffer[400];
    if (std::isfinite(value))
    {
        const std::to_chars_result done =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 12);
        if (done.ec == std::errc())
            return qeAsciiText(buffer, static_cast<size_t>(done.ptr - buffer));
    }
    const int length = std::snprintf(buffer, sizeof buffer, "%0.12f", value);
    if (length >= 0 && length < static_cast<int>(sizeof buffer))
        return qeAsciiText(buffer, static_cast<size_t>(length));
    return wxString::Format("%0.12f", value);
}

// What the reader makes of printReal's text, whole and cut to six decimals (before its
// move away from zero), worked out without printing: the value in millionths of a
// millionth, rounded half to even as printing rounds, is an integer below 2^53, which
// over an exact power of ten gives the exactly rounded double the reader gives. False for
// magnitudes from 9000, where that integer grows too large, and for non-finite values.
bool readBackReal(double value, double& full, double& cut)
{
    const double magnitude = std::fabs(value);
    if (!(magnitude < 9000.0))
        return false;
    // magnitude = mantissa / 2^shift exactly, read from the bits; shift > 39 as
    // magnitude < 2^14.
    const uint64_t bits = std::bit_cast<uint64_t>(magnitude);
    const int biased = static_cast<int>(bits >> 52);
    const uint64_t fractionBits = bits & ((uint64_t(1) << 52) - 1);
    const uint64_t mantissa = biased == 0 ? fractionBits : fractionBits | (uint64_t(1) << 52);
    const int shift = 1075 - (biased == 0 ? 1 : biased);
    const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * 1000000000000ull;
    uint64_t units = 0;
    if (shift < 127)
    {
        unsigned __int128 quotient = scaled >> shift;
        const unsigned __int128 rest = scaled - (quotient << shift);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        if (rest > half || (rest == half && (quotient & 1) != 0))
            ++quotient;
        units = static_cast<uint64_t>(quotient);
    }
    const double sign = std::signbit(value) ? -1.0 : 1.0;
    full = sign * (static_cast<double>(units) / 1e12);
    cut = sign * (static_cast<double>(units / 1000000) / 1e6);
    return true;
}

bool allDigits(const wxString& text, size_t from)
{
    for (size_t i = from; i < text.length(); ++i)
    {
        const wxUniChar c = text[i];
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}
}

QE_Token::QE_Token(double value)
    : text(printReal(value))
    , type(TYPE_DOUBLE)
    , m_value(value)
{
    m_known = readBackReal(value, m_full, m_cut);
}

QE_Token QE_Token::heldReal(double value)
{
    QE_Token token;
    token.type = TYPE_DOUBLE;
    token.m_value = value;
    token.m_known = readBackReal(value, token.m_full, token.m_cut);
    if (!token.m_known)
        return QE_Token(value);
    token.m_held = true;
    return token;
}

void QE_Token::settle()
{
    if (!m_held)
        return;
    text = printReal(m_value);
    m_held = false;
}

wxString QE_Token::getText() const
{
    return m_held ? printReal(m_value) : text;
}

QE_Token QE_Token::fromInt(int32_t value)
{
    char buffer[16];
    const std::to_chars_result done = std::to_chars(buffer, buffer + sizeof buffer, value);
    QE_Token token(qeAsciiText(buffer, static_cast<size_t>(done.ptr - buffer)), TYPE_INT);
    // An integer's text has no point: whole and cut it reads as itself, exactly.
    token.m_full = token.m_cut = static_cast<double>(value);
    token.m_known = true;
    return token;
}

QE_Token QE_Token::fromBool(bool value)
{
    static const wxString trueText("true");
    static const wxString falseText("false");
    return QE_Token(value ? trueText : falseText, TYPE_BOOL);
}

double QE_Token::readFull() const
{
    return m_known ? qeAwayFromZero(m_full) : qeReadNumber(text, 0);
}

bool QE_Token::getValueBool() const
{
    switch (type)
    {
    case TYPE_INT:
    case TYPE_DOUBLE:
        return truncateToInt32(readFull() * 100) != 0;
    case TYPE_STRING:
        return !(text.empty() || qeTextIs(text, "false") || qeTextIs(text, "f"));
    case TYPE_BOOL:
        return qeTextIs(text, "true") || qeTextIs(text, "t");
    default:
        throw Exception("QE_Token: Cannot convert value to boolean");
    }
}

int32_t QE_Token::getValueNumberInt() const
{
    switch (type)
    {
    case TYPE_STRING:
    case TYPE_INT:
    case TYPE_DOUBLE:
        return truncateToInt32(readFull());
    case TYPE_BOOL:
        return qeTextIs(text, "true") ? 1 : 0;
    default:
        throw Exception("QE_Token: Cannot convert value to integer");
    }
}

double QE_Token::getValueNumberDouble(precision_e precision) const
{
    if (type == TYPE_BOOL)
        return qeTextIs(text, "true") ? 1.0 : 0.0;
    if (type > TYPE_BOOL)
        throw Exception("QE_Token: Cannot convert value to double");
    if (precision == PRECISION_FULL)
        return readFull();
    if (precision != PRECISION_TRUNCATED)
        throw Exception("QE_Token: Unknown precision");
    double value;
    int point = -1;
    if (m_known)
        value = qeAwayFromZero(m_cut);
    else if ((point = wxFind(text, ".", 0)) >= 0 && static_cast<int>(text.length()) - point - 1 >= 7)
        value = readNumberPrefix(text, static_cast<size_t>(point) + 7, 0);
    else
        value = qeReadNumber(text, 0);
    if (value > -0.0000001 && value < 0.0000001)
        return 0;
    return value;
}

bool QE_Token::isCompatibleWith(type_e wanted) const
{
    if (wanted == type)
        return true;
    switch (wanted)
    {
    case TYPE_INT:
    case TYPE_DOUBLE:
        return m_known || text.empty() || qeReadsAsNumber(text);
    case TYPE_STRING:
        return true;
    case TYPE_BOOL:
        if (type == TYPE_INT || type == TYPE_DOUBLE)
            return true;
        return type == TYPE_STRING && isBoolWord(text);
    default:
        return false;
    }
}

wxString qeAsciiText(const char* ascii, size_t length)
{
    // Widened on the stack and assigned once: the toolkit's FromAscii goes through a
    // buffer of its own, a second allocation for every number printed.
    wchar_t wide[400];
    if (length > sizeof wide / sizeof wide[0])
        return wxString::FromAscii(ascii, length);
    for (size_t i = 0; i < length; ++i)
        wide[i] = static_cast<wchar_t>(static_cast<unsigned char>(ascii[i]));
    return wxString(wide, length);
}

namespace
{
// Exact powers of ten: a decimal of at most 15 digits over one of these is the correctly
// rounded double of the text, the value the C library's reader gives too.
const double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                               1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The plain decimals that the evaluator prints and reads back ("-12", "3.499999999875"),
// read without the library; false for any other text, which then goes to the core reader.
bool readPlainDecimal(const wxString& text, size_t length, double& value)
{
    const wxStringCharType* p = text.wx_str();
    size_t i = 0;
    const bool negative = length > 0 && p[0] == '-';
    if (negative)
        ++i;
    uint64_t mantissa = 0;
    int digits = 0;
    int decimals = 0;
    // Zeros after the point count only once a digit other than 0 follows them, so that
    // the twelve decimals of a printed result do not exceed the exact range.
    int pendingZeros = 0;
    bool point = false;
    for (; i < length; ++i)
    {
        const wxStringCharType c = p[i];
        if (c == '0' && point)
            ++pendingZeros;
        else if (c >= '0' && c <= '9')
        {
            for (; pendingZeros > 0; --pendingZeros)
            {
                if (mantissa != 0)
                    ++digits;
                mantissa *= 10;
                ++decimals;
            }
            if (mantissa != 0 || c != '0')
                ++digits;
            if (digits > 15)
                return false;
            mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
            if (point)
                ++decimals;
        }
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    const size_t signLength = negative ? 1 : 0;
    if (length == signLength || (point && length == signLength + 1) || decimals > 22)
        return false;
    const double magnitude = static_cast<double>(mantissa) / kPowersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
    return true;
}
}

namespace
{
// The first `length` characters read as the core reader reads a whole text.
double readNumberPrefix(const wxString& text, size_t length, double defaultValue)
{
    double value;
    if (!readPlainDecimal(text, length, value))
        return wxGetAsDouble(length == text.length() ? text : text.Left(length), defaultValue);
    return qeAwayFromZero(value);
}
}

double qeAwayFromZero(double value)
{
    if (vnIsHudNumberMode())
        return value;
    if (value > 0)
        return value + 1e-10;
    if (value < 0)
        return value - 1e-10;
    return value;
}

void QE_Token::keepNumber()
{
    // Only plain decimals: what they read as is known exactly; any other text keeps
    // going to the core reader.
    const int point = wxFind(text, ".", 0);
    const size_t cutLength = point >= 0 && static_cast<int>(text.length()) - point - 1 >= 7
                                 ? static_cast<size_t>(point) + 7
                                 : text.length();
    m_known = readPlainDecimal(text, text.length(), m_full) && readPlainDecimal(text, cutLength, m_cut);
}

double qeReadNumber(const wxString& text, double defaultValue)
{
    return readNumberPrefix(text, text.length(), defaultValue);
}

bool qeReadsAsNumber(const wxString& text)
{
    return qeReadNumber(text, DBL_MAX) != DBL_MAX;
}

wxString trimValuePrecision(const QE_Token& token)
{
    if (token.m_held)
    {
        QE_Token settled = token;
        settled.settle();
        return trimValuePrecision(settled);
    }
    const wxString& text = token.text;
    const size_t length = text.length();
    if (length <= 12)
        return text;
    const int point = wxFind(text, ".", 0);
    if (point < 0 || static_cast<int>(length) - point < 7)
        return text;
    // Twelve plain digits always read as an integer other than -1; only other tails need
    // the full reader.
    if (!allDigits(text, length - 12) && wxGetAsInt(text.Right(12), 10, -1) == -1)
        return text;
    return text.Left(length - 6);
}

QE_Function::QE_Function(const wxString& name, int argumentCount, const wxString& usage, const wxString& description)
    : m_name(name)
    , m_argumentCount(argumentCount)
    , m_usage(usage)
    , m_description(description)
{
}

QE_Function::~QE_Function() = default;

bool QE_Function::validateParm(const QE_Token& token, QE_Token::type_e wanted) const
{
    if (token.isCompatibleWith(wanted))
        return true;
    throw Exception("Expression: Invalid parameter passed to " + m_name + ": '" + trimValuePrecision(token) + "'");
}

QE_FunctionVariable::QE_FunctionVariable(const wxString& name)
    : QE_Function(name, 0, wxString(), wxString())
{
}

QE_Token QE_FunctionVariable::execute(Array<QE_Token>)
{
    return m_value;
}
