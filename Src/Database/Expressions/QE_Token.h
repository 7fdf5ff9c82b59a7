#pragma once

#include <cstdint>

#include <wx/string.h>

#include "Core/Array.h"

// The value of the query expression language, and the base of every function and
// operator that computes on values.
//
// Values travel as text: a number is its decimal text, a boolean the word "true" or
// "false", a date a date text. Each conversion to boolean, integer or double follows one
// fixed rule set (below, in QE_Token.cpp), and users' statistic definitions depend on
// its quirks: a number is true only from a magnitude of 0.01, the string "False" is true,
// and every number read is moved 1e-10 away from zero by the core reader, which shows in
// the last of the twelve decimals that computed reals are printed with.
//
// Tokens are plain records, copied freely; they hold no shared state, so any thread may
// use its own. Functions keep no per-call state unless their class says otherwise.
class QE_Token
{
public:
    enum type_e : int32_t
    {
        // Value types.
        TYPE_STRING = 0,
        TYPE_INT = 1,
        TYPE_DOUBLE = 2,
        TYPE_BOOL = 3,
        // Only between parsing and evaluation.
        TYPE_OPERATOR = 4,
        TYPE_PARENTHESIS = 5,
        TYPE_FUNCTION = 6,
        // The result of an evaluation that failed: "{CLR:990000}Error: " and the message.
        TYPE_ERROR = 7,
    };

    enum precision_e : int32_t
    {
        // The whole text is read.
        PRECISION_FULL = 0,
        // The text is cut to six decimals before it is read, and magnitudes below
        // 0.0000001 read as 0.
        PRECISION_TRUNCATED = 1,
    };

    QE_Token() = default;
    QE_Token(const wxString& text_, type_e type_)
        : text(text_)
        , type(type_)
    {
    }
    // A computed real: "%0.12f" (fixed notation, twelve decimals), TYPE_DOUBLE.
    explicit QE_Token(double value);

    // A computed real as the double constructor makes it, but its text is printed only
    // when asked for (getText, trimValuePrecision, settle): the evaluator's results, most
    // of which are only read as numbers. Such a token never leaves the evaluator nor
    // reaches a function's arguments unsettled, as `text` is empty meanwhile.
    static QE_Token heldReal(double value);
    // Prints the text of a held real into `text`; any other token stays as it is.
    void settle();
    // The text, printed for a held real.
    wxString getText() const;

    // An integer result: "%d", TYPE_INT.
    static QE_Token fromInt(int32_t value);
    // "true" or "false", TYPE_BOOL.
    static QE_Token fromBool(bool value);

    // Throw "QE_Token: Cannot convert value to ..." for the parser-only and error types.
    bool getValueBool() const;
    int32_t getValueNumberInt() const;
    // Throws "QE_Token: Unknown precision" for a precision that is neither of the two
    // (booleans answer 1.0 or 0.0 before the precision is looked at).
    double getValueNumberDouble(precision_e precision) const;

    // Whether the token may stand where a value of `wanted` is expected. Not symmetric:
    // every token may stand for a string, a string for a number only when it reads as
    // one (or is empty).
    bool isCompatibleWith(type_e wanted) const;

    wxString text;
    type_e type = TYPE_STRING;

private:
    // What the text of a token made from a number reads as, before the reader's move
    // away from zero: whole, and cut to six decimals. Reading a computed value back then
    // parses nothing; a token made from a text (or from a value that prints as no
    // number) has none and reads its text. The text of such a token is therefore never
    // changed on its own: a new value is a new token.
    double readFull() const;
    // Learns what the text reads as, for a number literal that the parser made.
    void keepNumber();
    double m_full = 0;
    double m_cut = 0;
    bool m_known = false;
    // A real whose text is not printed yet, and the value it prints.
    bool m_held = false;
    double m_value = 0;
    // Where the parser found the operator or function the token names, checked against
    // the name before use: a row then looks up no names.
    int32_t m_slot = -1;
    friend class QE_Predicate;
    friend wxString trimValuePrecision(const QE_Token& token);
};

// Whether the text is exactly the ASCII literal. Comparing a wxString with a narrow
// literal converts the literal through the locale on every call, which costs more than
// an operator: the evaluator's checks of its own words use this instead.
inline bool qeTextIs(const wxString& text, const char* ascii)
{
    const wxStringCharType* p = text.wx_str();
    const size_t length = text.length();
    size_t i = 0;
    for (; ascii[i] != 0; ++i)
    {
        if (i >= length || p[i] != static_cast<wxStringCharType>(static_cast<unsigned char>(ascii[i])))
            return false;
    }
    return i == length;
}

// ASCII bytes (printed numbers, markup) as a text.
wxString qeAsciiText(const char* ascii, size_t length);

// The text read as the core reader wxGetAsDouble reads it (the same value, 1e-10 away
// from zero), with a quick path for the plain decimals that results are printed as.
double qeReadNumber(const wxString& text, double defaultValue);

// The value as the core reader gives a number it has read: 1e-10 away from zero, but not
// in the HUD's number mode.
double qeAwayFromZero(double value);

// Whether the core reader takes the whole text as a number.
bool qeReadsAsNumber(const wxString& text);

// The token's text as it is shown, compared as text and joined to other texts: a number
// printed by the double constructor loses its last six decimals (5.000000000000 shows as
// 5.000000); any other text, a literal such as 1.5 included, stays as it is.
wxString trimValuePrecision(const QE_Token& token);

// A built-in function or operator. The evaluator checks the number of arguments against
// getArgumentCount() (-1 accepts any number) before execute runs; execute reports a
// failure by throwing Exception, which the evaluator turns into the error token.
class QE_Function
{
public:
    QE_Function(const wxString& name, int argumentCount, const wxString& usage, const wxString& description);
    virtual ~QE_Function();

    // The arguments arrive evaluated, in source order; the array body is shared with the
    // caller, which fills it again for its next call: a function keeps no copy of it.
    virtual QE_Token execute(Array<QE_Token> arguments) = 0;

    // True when the token is compatible with `wanted`; otherwise throws "Expression:
    // Invalid parameter passed to <name>: '<text>'".
    bool validateParm(const QE_Token& token, QE_Token::type_e wanted) const;

    const wxString& getName() const { return m_name; }
    int getArgumentCount() const { return m_argumentCount; }
    // The call pattern shown to users ("format_money( value , color )"); empty for
    // operators and variables.
    const wxString& getUsage() const { return m_usage; }
    const wxString& getDescription() const { return m_description; }

private:
    wxString m_name;
    int m_argumentCount;
    wxString m_usage;
    wxString m_description;
};

// A query variable: a function of no arguments whose value the owning query sets for
// each row. Owned and written by one query, under that query's lock.
class QE_FunctionVariable : public QE_Function
{
public:
    explicit QE_FunctionVariable(const wxString& name);

    void setValue(const QE_Token& value) { m_value = value; }
    const QE_Token& getValue() const { return m_value; }

    QE_Token execute(Array<QE_Token> arguments) override;

private:
    QE_Token m_value;
};
