/*
 * Implements the date and text functions of the expression language, each as a constructor that
 * passes name, argument count and help text to QE_Function and an execute that computes the
 * result. Arguments are read as text through trimValuePrecision or as whole numbers, and are
 * indexed without a count check, so a caller must pass as many as the constructor declares.
 * Positions or lengths that do not fit the text give an empty or unchanged text.
 */
#include "Database/Expressions/QE_FunctionsDateText.h"

#include <cstdint>

#include "Core/DateFunctions.h"
#include "Core/StringFunctions.h"
#include "Core/Time.h"

namespace
{
using T = QE_Token;

T stringToken(const wxString& text)
{
    return T(text, T::TYPE_STRING);
}
}

QE_FunctionBuildDate::QE_FunctionBuildDate()
    : QE_Function("build_date", 6, "build_date( year , month , day , hour , min , sec )",
                  "Builds a date variable.  Returns a date.")
{
}

QE_Token QE_FunctionBuildDate::execute(Array<QE_Token> arguments)
{
    // The numbers go through a text and the shared parser, so a value such as month 13 is judged
    // there and not here. Zero padding turns 2024, 1, 5, 9, 7, 0 into "2024/01/05 09:07:00".
    const wxString text =
        wxString::Format("%04d/%02d/%02d %02d:%02d:%02d", arguments[0].getValueNumberInt(),
                         arguments[1].getValueNumberInt(), arguments[2].getValueNumberInt(),
                         arguments[3].getValueNumberInt(), arguments[4].getValueNumberInt(),
                         arguments[5].getValueNumberInt());
    return stringToken(wxFormatDateTime(Time::LegacyParseDate(text, false), wxString()));
}

QE_FunctionDateDiff::QE_FunctionDateDiff()
    : QE_Function("date_diff", 3, "date_diff( date1 , date2, units )",
                  "Determines how long date1 follows after date2.  Returns an integer.  Valid units: 'minutes', "
                  "'hours', 'days'.")
{
}

QE_Token QE_FunctionDateDiff::execute(Array<QE_Token> arguments)
{
    const wxDateTime later = Time::LegacyParseDate(trimValuePrecision(arguments[0]), false);
    const wxDateTime earlier = Time::LegacyParseDate(trimValuePrecision(arguments[1]), false);
    if (!later.IsValid() || !earlier.IsValid())
        return T::fromInt(0);
    // The difference is cut to whole minutes first, and hours and days are then cut again, towards
    // zero: 90 minutes give 1 hour, -90 give -1, and 1439 give 0 days. The result is negative when
    // date1 is the earlier one.
    const int32_t minutes = static_cast<int32_t>((later - earlier).GetMilliseconds().GetValue() / 60000);
    const wxString units = trimValuePrecision(arguments[2]);
    if (units.CmpNoCase("minutes") == 0)
        return T::fromInt(minutes);
    if (units.CmpNoCase("hours") == 0)
        return T::fromInt(minutes / 60);
    if (units.CmpNoCase("days") == 0)
        return T::fromInt(minutes / 1440);
    // An unknown unit gives 0, the same answer as an unreadable date.
    return T::fromInt(0);
}

QE_FunctionTrim::QE_FunctionTrim()
    : QE_Function("trim", 2, "trim( string , len )", "Trims a string to len characters.")
{
}

QE_Token QE_FunctionTrim::execute(Array<QE_Token> arguments)
{
    const wxString text = trimValuePrecision(arguments[0]);
    const int length = arguments[1].getValueNumberInt();
    // A negative length counts as no limit, like one at or past the end: the text comes back
    // whole.
    if (length < 0 || static_cast<size_t>(length) >= text.length())
        return stringToken(text);
    return stringToken(text.Left(static_cast<size_t>(length)));
}

QE_FunctionLength::QE_FunctionLength()
    : QE_Function("length", 1, "length( string )", "Returns the number of characters in the string.")
{
}

QE_Token QE_FunctionLength::execute(Array<QE_Token> arguments)
{
    return T::fromInt(static_cast<int32_t>(trimValuePrecision(arguments[0]).length()));
}

QE_FunctionSubstr::QE_FunctionSubstr()
    : QE_Function("substr", 3, "substr( string, from, length)",
                  "Returns a section of the string (the first character is index 1).")
{
}

QE_Token QE_FunctionSubstr::execute(Array<QE_Token> arguments)
{
    const wxString text = trimValuePrecision(arguments[0]);
    const int from = arguments[1].getValueNumberInt();
    const int length = arguments[2].getValueNumberInt();
    // The start must lie on a character, which also keeps the subtraction of 1 below from going
    // under zero. With "abcdef", 3, 2 the cut begins at offset 2 and gives "cd"; a length past the
    // end takes what is left.
    if (from < 1 || static_cast<size_t>(from) > text.length())
        return stringToken(wxString());
    if (length == -1)
        return stringToken(text.Mid(static_cast<size_t>(from) - 1));
    // A count below -1 asks for less than nothing.
    if (length < 0)
        return stringToken(wxString());
    return stringToken(text.Mid(static_cast<size_t>(from) - 1, static_cast<size_t>(length)));
}

QE_FunctionStrpos::QE_FunctionStrpos()
    : QE_Function("strpos", 2, "strpos( string, search )",
                  "Returns the index in the string of the position of the search (the first character is index 1, "
                  "0 means not found).")
{
}

QE_Token QE_FunctionStrpos::execute(Array<QE_Token> arguments)
{
    const wxString text = trimValuePrecision(arguments[0]);
    const wxString search = trimValuePrecision(arguments[1]);
    // An empty search counts as found at the start, even in an empty text.
    if (search.empty())
        return T::fromInt(1);
    const size_t found = text.find(search);
    // find counts from 0 and reports a miss as npos. Adding 1 leaves 0 free to mean not found, so
    // "cd" in "abcdef" gives 3.
    return T::fromInt(found == wxString::npos ? 0 : static_cast<int32_t>(found) + 1);
}

QE_FunctionReplace::QE_FunctionReplace()
    : QE_Function("replace", 3, "replace( source, replace, with )",
                  "Replaces all instances of a string within a string with another string")
{
}

QE_Token QE_FunctionReplace::execute(Array<QE_Token> arguments)
{
    return stringToken(
        wxReplace(trimValuePrecision(arguments[0]), trimValuePrecision(arguments[1]), trimValuePrecision(arguments[2])));
}
