#include "Database/Expressions/QE_Token.h"

#include <cfloat>
#include <climits>
#include <cstdio>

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

bool isBoolWord(const wxString& text)
{
    return text == "true" || text == "false" || text == "t" || text == "f";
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
    : type(TYPE_DOUBLE)
{
    // Every real result of every operator comes through here: printing into a local
    // buffer avoids the cost of the toolkit's formatter, which is most of an operation.
    char buffer[400];
    const int length = std::snprintf(buffer, sizeof buffer, "%0.12f", value);
    if (length >= 0 && length < static_cast<int>(sizeof buffer))
        text = wxString::FromAscii(buffer, static_cast<size_t>(length));
    else
        text = wxString::Format("%0.12f", value);
}

QE_Token QE_Token::fromInt(int32_t value)
{
    char buffer[16];
    const int length = std::snprintf(buffer, sizeof buffer, "%d", value);
    return QE_Token(wxString::FromAscii(buffer, static_cast<size_t>(length)), TYPE_INT);
}

QE_Token QE_Token::fromBool(bool value)
{
    static const wxString trueText("true");
    static const wxString falseText("false");
    return QE_Token(value ? trueText : falseText, TYPE_BOOL);
}

bool QE_Token::getValueBool() const
{
    switch (type)
    {
    case TYPE_INT:
    case TYPE_DOUBLE:
        return truncateToInt32(wxGetAsDouble(text, 0) * 100) != 0;
    case TYPE_STRING:
        return !(text.empty() || text == "false" || text == "f");
    case TYPE_BOOL:
        return text == "true" || text == "t";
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
        return truncateToInt32(wxGetAsDouble(text, 0));
    case TYPE_BOOL:
        return text == "true" ? 1 : 0;
    default:
        throw Exception("QE_Token: Cannot convert value to integer");
    }
}

double QE_Token::getValueNumberDouble(precision_e precision) const
{
    if (type == TYPE_BOOL)
        return text == "true" ? 1.0 : 0.0;
    if (type > TYPE_BOOL)
        throw Exception("QE_Token: Cannot convert value to double");
    if (precision == PRECISION_FULL)
        return wxGetAsDouble(text, 0);
    if (precision != PRECISION_TRUNCATED)
        throw Exception("QE_Token: Unknown precision");
    const int point = wxFind(text, ".", 0);
    double value;
    if (point >= 0 && static_cast<int>(text.length()) - point - 1 >= 7)
        value = wxGetAsDouble(text.Left(static_cast<size_t>(point) + 7), 0);
    else
        value = wxGetAsDouble(text, 0);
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
        return text.empty() || qeReadsAsNumber(text);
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

bool qeReadsAsNumber(const wxString& text)
{
    return wxGetAsDouble(text, DBL_MAX) != DBL_MAX;
}

wxString trimValuePrecision(const QE_Token& token)
{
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
