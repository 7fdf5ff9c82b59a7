/*
 * Turns numbers, dates and booleans into display texts and adds colour, image or column markers
 * where they are asked for. The three number formatters take their decimals from
 * QE_FunctionFormatDecimals::decimals, so an override held by the owning predicate reaches them
 * all in the same way; the two money ones then share moneyToken and moneyText and differ in the
 * symbol. Functions with a fixed argument count index the arguments directly and rely on getting
 * that many, while format and ignore_formatting take any number and test for an empty list first.
 */
#include "Database/Expressions/QE_FunctionsFormat.h"

#include "Core/DateFunctions.h"
#include "Core/Settings/GeneralOptions.h"
#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Expressions/QE_Predicate.h"
#include "Database/Lookups/CurrencyManager.h"

namespace
{
using T = QE_Token;

double asDouble(const T& token)
{
    return token.getValueNumberDouble(T::PRECISION_TRUNCATED);
}

wxString colourPrefix(const wxString& colour)
{
    return "{CLR:" + colour + "}";
}

// The money texts of format_money and format_currency: the symbol after a leading "-",
// the colours of the general settings when asked for. An amount of at most 0.001 is not
// coloured as positive, so a zero stays in the cell's own colour.
wxString moneyText(double value, bool colour, int decimals, const wxString& symbol)
{
    // The sign is read from the formatted text and not from the value, so the place of the symbol
    // follows what is displayed. The value -12.5 with two decimals becomes "-12.50" and then
    // "-$12.50".
    const wxString number = wxFormatNumber(value, decimals, true);
    const bool negative = number.StartsWith("-");
    // The symbol is put in before the colour prefix is joined on, so the replacement touches the
    // number's own text only.
    if (colour && negative)
        return colourPrefix(GeneralOptions::colorNegativeText()) + wxReplace(number, "-", "-" + symbol);
    if (colour && value > 0.001)
        return colourPrefix(GeneralOptions::colorPositiveText()) + symbol + number;
    if (negative)
        return wxReplace(number, "-", "-" + symbol);
    return symbol + number;
}

// format_money and format_currency: ( value , color , ... ) in the money text of `symbol`.
T moneyToken(const Array<T>& arguments, int decimals, const wxString& symbol)
{
    // The third argument of format_currency is not read here: its execute has already turned it
    // into the symbol.
    const double value = asDouble(arguments[0]);
    const bool colour = arguments[1].getValueBool();
    return T(moneyText(value, colour, decimals, symbol), T::TYPE_STRING);
}
}

QE_FunctionFormatDecimals::QE_FunctionFormatDecimals(QE_Predicate* predicate, const wxString& name,
                                                     int argumentCount, const wxString& usage,
                                                     const wxString& description)
    : QE_Function(name, argumentCount, usage, description)
    , m_predicate(predicate)
{
}

int QE_FunctionFormatDecimals::decimals(int own) const
{
    // -1 is the mark for no override, so an override of 0 does count and replaces, for example,
    // the 2 of format_money. A null predicate is accepted and leaves the formatter's own number in
    // force.
    const int override = m_predicate ? m_predicate->getDecimalsOverride() : -1;
    return override != -1 ? override : own;
}

QE_FunctionFormatNumber::QE_FunctionFormatNumber(QE_Predicate* predicate)
    : QE_FunctionFormatDecimals(predicate, "format_number", 4, "format_number( value , decimals , commas , color )",
                                "Formats a number.  Returns a string.")
{
}

QE_Token QE_FunctionFormatNumber::execute(Array<QE_Token> arguments)
{
    const double value = asDouble(arguments[0]);
    const int own = arguments[1].getValueNumberInt();
    const bool commas = arguments[2].getValueBool();
    const bool colour = arguments[3].getValueBool();
    const wxString text = wxFormatNumber(value, decimals(own), commas);
    if (colour)
    {
        if (text.StartsWith("-"))
            return T(colourPrefix(GeneralOptions::colorNegativeText()) + text, T::TYPE_STRING);
        // Unlike the negative test above, this one looks at the value itself. A zero or an amount
        // up to 0.001 falls through to the uncoloured text.
        if (value > 0.001)
            return T(colourPrefix(GeneralOptions::colorPositiveText()) + text, T::TYPE_STRING);
    }
    return T(text, T::TYPE_STRING);
}

QE_FunctionFormatMoney::QE_FunctionFormatMoney(QE_Predicate* predicate)
    : QE_FunctionFormatDecimals(predicate, "format_money", 2, "format_money( value , color )",
                                "Formats a number into a money format.  Returns a string.")
{
}

QE_Token QE_FunctionFormatMoney::execute(Array<QE_Token> arguments)
{
    return moneyToken(arguments, decimals(2), "$");
}

QE_FunctionFormatCurrency::QE_FunctionFormatCurrency(QE_Predicate* predicate)
    : QE_FunctionFormatDecimals(predicate, "format_currency", 3, "format_currency( value , color, cur )",
                                "Formats a number into a money format.  Returns a string.")
{
}

QE_Token QE_FunctionFormatCurrency::execute(Array<QE_Token> arguments)
{
    return moneyToken(arguments, decimals(2), CurrencyManager::getSymbol(trimValuePrecision(arguments[2])));
}

QE_FunctionFormatDate::QE_FunctionFormatDate()
    : QE_Function("format_date", 2, "format_date( date , format )",
                  "Formats a date.  Returns a string.  Valid formats: 'date', 'datetime', 'datetimes', datetimesm'")
{
}

QE_Token QE_FunctionFormatDate::execute(Array<QE_Token> arguments)
{
    const wxString format = trimValuePrecision(arguments[1]);
    // With a "mins:" format the first argument is a count of minutes and no date, so this must be
    // settled before the date parser sees it.
    if (format.StartsWith("mins:"))
    {
        // Mid(5) drops the prefix. Any other name after it hands the argument back as it came,
        // with its own type.
        if (format.Mid(5) != "hourmin")
            return arguments[0];
        const int minutes = arguments[0].getValueNumberInt();
        // 135 minutes give 135 / 60 = 2 and 135 % 60 = 15, shown as "2:15"; the padding shows 125
        // as "2:05".
        return T(wxString::Format("%d:%02d", minutes / 60, minutes % 60), T::TYPE_STRING);
    }
    const wxString text = trimValuePrecision(arguments[0]);
    const wxDateTime date = Time::LegacyParseDate(text, false);
    // The message repeats the unreadable text, so the cell shows which input failed.
    if (!date.IsValid())
        return T("Invalid Date: " + text, T::TYPE_STRING);
    return T(wxFormatDateTime(date, format), T::TYPE_STRING);
}

QE_FunctionFormatBool::QE_FunctionFormatBool()
    : QE_Function("format_bool", 2, "format_bool( value , format )",
                  "Formats a boolean.  Returns a string.  Valid formats: 'check', 'yesno', 'yn'")
{
}

QE_Token QE_FunctionFormatBool::execute(Array<QE_Token> arguments)
{
    const bool value = arguments[0].getValueBool();
    const wxString format = trimValuePrecision(arguments[1]);
    wxString text;
    // Format names match in any case, and an unknown one falls to True or False instead of
    // failing.
    if (format.CmpNoCase("check") == 0)
        text = value ? "{IMG:Icons/check_on.png}" : "{IMG:Icons/check_off.png}";
    else if (format.CmpNoCase("yesno") == 0)
        text = value ? "Yes" : "No";
    else if (format.CmpNoCase("yn") == 0)
        text = value ? "Y" : "N";
    else
        text = value ? "True" : "False";
    return T(text, T::TYPE_STRING);
}

QE_FunctionFormat::QE_FunctionFormat()
    : QE_Function("format", -1, "format( format_str , ... )",
                  "Formats a string, inserting any number of values into the string.  Use {1}, {2}, {3}, ... to "
                  "indicate where the values should be inserted.  Returns a string.")
{
}

QE_Token QE_FunctionFormat::execute(Array<QE_Token> arguments)
{
    if (arguments.isEmpty())
        return T(wxString(), T::TYPE_STRING);
    wxString text = trimValuePrecision(arguments[0]);
    // Each call works on the text the previous one returned, so the values go in strictly in
    // argument order, starting with the one after the format string.
    for (int i = 1; i < arguments.getCount(); ++i)
        text = wxArg(text, trimValuePrecision(arguments[i]));
    return T(text, T::TYPE_STRING);
}

QE_FunctionIgnoreFormatting::QE_FunctionIgnoreFormatting()
    : QE_Function("ignore_formatting", -1, "ignore_formatting( string )",
                  "Ignores all further formatting for this string to protect from bad user data.")
{
}

QE_Token QE_FunctionIgnoreFormatting::execute(Array<QE_Token> arguments)
{
    // No argument gives an empty text without the marker. Of several arguments only the first is
    // used.
    if (arguments.isEmpty())
        return T(wxString(), T::TYPE_STRING);
    return T("{IGNORE}" + trimValuePrecision(arguments[0]), T::TYPE_STRING);
}

QE_FunctionShowWhenTrue::QE_FunctionShowWhenTrue()
    : QE_Function("show_when_true", 1, "show_when_true( true )",
                  "Used in conjunction with \"Show in Report when Applicable\" to show the stat only when the "
                  "condition is true.  Returns an empty string")
{
}

QE_Token QE_FunctionShowWhenTrue::execute(Array<QE_Token> arguments)
{
    // Only a real boolean produces a marker. For any other type the value is not looked at and the
    // boolean true is returned.
    if (arguments[0].type != T::TYPE_BOOL)
        return T::fromBool(true);
    return T(arguments[0].getValueBool() ? "{COLUMN:SHOW}" : "{COLUMN:HIDE}", T::TYPE_STRING);
}
