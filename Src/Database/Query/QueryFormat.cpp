/*
 * Turns the values of a query's current row and of its summary row into the text of cells,
 * tooltips and percentage details. A format starting with "/" is parsed once into literals and
 * conversions and then applied straight to the number, while other formats are evaluated as
 * expressions. getFormatted leaves its evaluated text in the column's formattedText, which the
 * tooltips and getPercentDetails read afterwards, so a cell has to be formatted before its details
 * are asked for. An exception thrown while a value is worked out is logged and its message becomes
 * the displayed text.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>
#include <exception>

#include "Core/Log.h"
#include "Core/Settings/GeneralOptions.h"
#include "Core/StringFunctions.h"
#include "Database/Query/Query.h"
#include "Database/Query/QueryInternal.h"

using namespace QueryInternal;

namespace
{
} // namespace

// A number format after its "/", parsed once: literal texts (UTF-8) and the conversions
// between them, each a plain "%[.]digits" followed by "f" or "d".
struct QueryNumberFormat
{
    struct Conversion
    {
        // The text printed before this conversion, with "%%" already reduced to a single "%".
        std::string literal;
        // Handed to snprintf as it stands, so its ending must match the argument type: "lld" for
        // the long long that llround gives, "f" for a double.
        std::string spec;
        bool integer = false;
        // The precision of a plain "%.Nf" (-1 for any other conversion), printed without
        // printf: the row walk formats every cell this way.
        int precision = -1;
    };
    std::vector<Conversion> conversions;
    // What follows the last conversion, or the whole text when the format has none.
    std::string tail;
};

namespace
{
using NumberFormat = QueryNumberFormat;

// False when a conversion is not a plain "%[.]digits" followed by "f", "d" or "%" (widths
// and flags are refused).
bool parseNumberFormat(const wxString& format, NumberFormat& out)
{
    size_t pos = 0;
    // Collects plain text until a conversion claims it; whatever is left at the end becomes the
    // tail.
    wxString literal;
    while (pos < format.length())
    {
        const wxUniChar c = format[pos];
        if (c != '%')
        {
            literal += c;
            ++pos;
            continue;
        }
        size_t at = pos + 1;
        if (at >= format.length())
            return false;
        const wxUniChar first = format[at];
        if (first == '%')
        {
            literal += '%';
            pos = at + 1;
            continue;
        }
        if (first != '.' && !(first >= '0' && first <= '9'))
            return false;
        // Only the first character may be a dot, the rest must be digits. "%.2f" stops at the "f"
        // and is accepted, whereas "%5.2f" stops at its dot, which is no known ending, and is
        // refused.
        ++at;
        while (at < format.length() && format[at] >= '0' && format[at] <= '9')
            ++at;
        if (at >= format.length())
            return false;
        const wxUniChar conversion = format[at];
        if (conversion == '%')
        {
            // "%5%" prints a percent sign the way "%%" does.
            literal += '%';
        }
        else if (conversion == 'f' || conversion == 'd')
        {
            NumberFormat::Conversion item;
            item.literal = std::string(literal.utf8_str());
            item.integer = conversion == 'd';
            // A "d" conversion gets the value rounded to a whole number: printing a double
            // through it is undefined.
            item.spec = std::string(format.Mid(pos, at - pos).utf8_str()) + (item.integer ? "lld" : "f");
            // The digits between the dot and the "f": for "%.2f" at position 0, `at` is 3 and
            // Mid(2, 1) gives "2". A format such as "%5f" has no dot, keeps -1 and is printed by
            // snprintf.
            if (!item.integer && first == '.')
                item.precision = wxGetAsInt(format.Mid(pos + 2, at - pos - 2), 10, 0);
            out.conversions.push_back(item);
            literal.clear();
        }
        else
        {
            return false;
        }
        pos = at + 1;
    }
    out.tail = std::string(literal.utf8_str());
    return true;
}

// A format text ("/" and what follows) parsed; one that is refused gives two decimals.
std::shared_ptr<const NumberFormat> parseFormatText(const wxString& format)
{
    auto parsed = std::make_shared<NumberFormat>();
    // Mid(1) drops the "/". A refusal can come after some conversions were already collected, so
    // the result is emptied before the fallback is parsed into it.
    if (!parseNumberFormat(format.Mid(1), *parsed))
    {
        *parsed = NumberFormat();
        parseNumberFormat("%.2f", *parsed);
    }
    return parsed;
}

// The column's own format (kept with the column once parsed), or the caller's decimals.
const NumberFormat& numberFormatOf(std::shared_ptr<const NumberFormat>& kept, const wxString& format, int decimals)
{
    // A negative count selects the column's own format. `kept` is filled on first use and not
    // compared with `format` again, so it must be cleared whenever the column's format text
    // changes.
    if (decimals < 0)
    {
        if (!kept)
            kept = parseFormatText(format);
        return *kept;
    }
    // One list per thread, indexed by the number of decimals, so no lock is needed. Growing the
    // list moves the shared pointers but not the formats they own, so references returned earlier
    // stay valid.
    thread_local std::vector<std::shared_ptr<const NumberFormat>> byDecimals;
    if (static_cast<size_t>(decimals) >= byDecimals.size())
        byDecimals.resize(static_cast<size_t>(decimals) + 1);
    std::shared_ptr<const NumberFormat>& entry = byDecimals[static_cast<size_t>(decimals)];
    if (!entry)
    {
        auto parsed = std::make_shared<NumberFormat>();
        // "%%" yields a literal percent sign, so 2 decimals give the format "%.2f".
        parseNumberFormat(wxString::Format("%%.%df", decimals), *parsed);
        entry = parsed;
    }
    return *entry;
}

// Each conversion prints the same value. With "%d (%.1f)" and 3.7, the first gives "4", the second
// adds the literal " (" and "3.7", and the tail closes with ")".
wxString formatNumber(const NumberFormat& parsed, double value)
{
    std::string out;
    char buffer[512];
    for (const NumberFormat::Conversion& conversion : parsed.conversions)
    {
        out += conversion.literal;
        // The buffer is large enough for this path: the largest double has 309 digits before the
        // point, which with a sign, the point and 100 decimals makes 411 characters. Integer
        // conversions, other precisions, infinities and NaN get an error result here and so fall
        // through to snprintf.
        const std::to_chars_result fast =
            conversion.precision >= 0 && conversion.precision <= 100 && std::isfinite(value)
                ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, conversion.precision)
                : std::to_chars_result{nullptr, std::errc::value_too_large};
        if (fast.ec == std::errc())
            out.append(buffer, fast.ptr);
        else
        {
            const int written = conversion.integer
                                    ? snprintf(buffer, sizeof buffer, conversion.spec.c_str(), std::llround(value))
                                    : snprintf(buffer, sizeof buffer, conversion.spec.c_str(), value);
            // snprintf returns the length it wanted to write, which may exceed the buffer, or a
            // negative number on failure. The clamp keeps the append within the 511 characters
            // that can really be there.
            out.append(buffer, static_cast<size_t>(std::clamp(written, 0, static_cast<int>(sizeof buffer) - 1)));
        }
    }
    out += parsed.tail;
    // Numbers and most formats are plain ASCII, which needs no conversion.
    if (std::all_of(out.begin(), out.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return qeAsciiText(out.data(), out.size());
    return wxString::FromUTF8(out.data(), out.size());
}

// Logs a format that failed and gives its message, which the cell then shows.
wxString formatFailure(const wxString& prefix, int column, const wxString& format, const std::exception& e)
{
    const wxString message = exceptionMessage(e);
    logMessage("Query", prefix + wxString::Format("Unable to get format for column %d (", column + 1) + format +
                            "). Reason: " + message);
    return message;
}

// The text starts with a colour tag of two hex digits per channel, so pure red gives
// "{CLR:ff0000}" before the configured text. toolTipAround skips such a tag.
wxString invalidValueText()
{
    wxString text;
    wxColour colour;
    GeneralOptions::getInvalidValueText(text, colour);
    return wxString::Format("{CLR:%02x%02x%02x}", colour.Red(), colour.Green(), colour.Blue()) + text;
}

// Two whole numbers and the "/" between them.
constexpr size_t kWholePartsLength = 32;

// A whole number as wxFormatNumber writes it with no decimals and thousands separators
// ("-1,234,567"), written without a narrow text in between; returns its length (at most
// 14).
size_t writeWholeNumber(wxStringCharType* out, int32_t value)
{
    // Widened first, because -2147483648 has no positive counterpart in 32 bits.
    const int64_t number = value;
    const uint64_t magnitude = number < 0 ? static_cast<uint64_t>(-number) : static_cast<uint64_t>(number);
    char digits[24];
    const std::to_chars_result done = std::to_chars(digits, digits + sizeof digits, magnitude);
    const size_t count = static_cast<size_t>(done.ptr - digits);
    size_t length = 0;
    if (number < 0)
        out[length++] = wxS('-');
    for (size_t i = 0; i < count; ++i)
    {
        // A comma goes in wherever the digits still to come are a multiple of three. For 1234567
        // that is before index 1 (six left) and index 4 (three left), giving "1,234,567".
        if (i > 0 && (count - i) % 3 == 0)
            out[length++] = wxS(',');
        out[length++] = static_cast<wxStringCharType>(digits[i]);
    }
    return length;
}

// "{CLR:ff0000}12" gives "12"; a text whose "{" is never closed comes back whole.
wxString withoutLeadingTag(const wxString& text)
{
    if (!text.StartsWith(L"{"))
        return text;
    const int close = text.Find('}');
    return close == wxNOT_FOUND ? text : text.Mid(static_cast<size_t>(close + 1));
}

// The n-th comma counted from the end of the text (1 = the last); -1 when there are fewer.
int commaFromEnd(const wxString& text, int n)
{
    for (int i = static_cast<int>(text.length()) - 1; i >= 0; --i)
    {
        if (text[static_cast<size_t>(i)] == ',' && --n == 0)
            return i;
    }
    return -1;
}

bool isNameCharacter(wxUniChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '#';
}

// Every occurrence of `old` that stands as a term of its own: a short argument such as
// "n" must not be replaced inside the name of the function that takes it.
wxString replaceTerm(const wxString& text, const wxString& old, const wxString& replacement)
{
    wxString out;
    // `copied` marks the end of the text already taken over. A skipped match leaves it alone, so
    // that stretch is copied along with the next piece. `old` must not be empty, or the search
    // would stay at the same place.
    size_t copied = 0;
    for (size_t at = text.find(old); at != wxString::npos; at = text.find(old, at + old.length()))
    {
        const size_t end = at + old.length();
        // A neighbour counts only if the adjoining end of `old` is a name character too. In
        // "format_number(n, 2)" the "n" after the underscore is skipped and the one after the
        // bracket is replaced.
        const bool before = at > 0 && isNameCharacter(text[at - 1]) && isNameCharacter(old[0]);
        const bool after = end < text.length() && isNameCharacter(text[end]) && isNameCharacter(old.Last());
        if (before || after)
            continue;
        out += text.Mid(copied, at - copied) + replacement;
        copied = end;
    }
    return out + text.Mid(copied);
}

// Remote values are fields separated by tabs: the value, then optionally its two parts.
wxString remoteValue(const wxString& text)
{
    // "12\t3\t4" gives "12". A text with no tab, or whose first tab is its last character, is
    // returned unchanged.
    const int tab = text.Find('\t');
    if (tab == wxNOT_FOUND || static_cast<size_t>(tab + 1) >= text.length())
        return text;
    return text.Left(static_cast<size_t>(tab));
}

// A token that is neither a whole number nor a double is shown as zero.
wxString formatCount(const QE_Token& token, int decimals)
{
    if (token.type == QE_Token::TYPE_DOUBLE)
        return wxFormatNumber(token.getValueNumberDouble(QE_Token::PRECISION_TRUNCATED), decimals, true);
    if (token.type == QE_Token::TYPE_INT)
        return wxFormatNumber(token.getValueNumberInt(), decimals, true);
    return wxFormatNumber(0, decimals, true);
}
} // namespace

// Checks a percentage's denominator first, then takes the number format or the expression.
// `invalid` may be null and is only ever set to 1, so the caller has to clear it beforehand. A
// negative `decimals` keeps the column's own format.
wxString Query::getFormatted(int column, int decimals, int* invalid)
{
    wxMutexLocker lock(m_mutex);
    if (!validColumn(column))
        return wxString();
    display_info& d = m_displayColumns[column];
    try
    {
        if (d.percentNumeratorTokens.getCount() > 0)
        {
            const QE_Token base = d.percentDenominatorTokens.getCount() == 0
                                      ? QE_Token()
                                      : m_predicate->evaluateHeld(d.percentDenominatorTokens, decimals);
            if (base.type == QE_Token::TYPE_ERROR)
                return trimValuePrecision(base);
            // The shown (cut) text keeps the first characters of the whole one: both begin
            // with "0.00" or are "0" alike, and the whole text is printed once, not twice.
            const wxString text = base.getText();
            // The test is on the printed text, so a small denominator such as "0.004" counts as
            // zero as well, while "0.01" does not.
            if (qeTextIs(text, "0") || (text.length() >= 4 && std::wmemcmp(text.wx_str(), L"0.00", 4) == 0))
            {
                if (invalid)
                    *invalid = 1;
                return invalidValueText();
            }
        }
        if (!d.format.empty() && d.format[0] == '/')
        {
            // A string value has no number to print, so it bypasses the number format and is shown
            // as it is.
            if (d.current.type == QE_Token::TYPE_STRING)
                return trimValuePrecision(d.current);
            return formatNumber(numberFormatOf(d.numberFormat, d.format, decimals),
                                d.current.getValueNumberDouble(QE_Token::PRECISION_TRUNCATED));
        }
        const QE_Token result = evaluate(d.formatTokens, decimals);
        if (result.type == QE_Token::TYPE_ERROR)
            return trimValuePrecision(result);
        // Stored with its tabs: for a "_remote" format getPercentDetails later splits the two
        // parts off this text, although the cell itself shows only the first field.
        d.formattedText = trimValuePrecision(result);
        if (!d.format.StartsWith(L"_remote"))
            return d.formattedText;
        const wxString value = remoteValue(d.formattedText);
        // The requested decimals can only be applied to a number; any other remote text is
        // returned untouched.
        if (decimals < 0 || !qeReadsAsNumber(value))
            return value;
        return wxString::Format(wxString::Format("%%.%df", decimals), wxGetAsDouble(value, 0.0));
    }
    catch (const std::exception& e)
    {
        return formatFailure(m_logPrefix, column, d.format, e);
    }
}

// Gives the total, or the average when m_summaryAverage is set, the total is neither empty nor
// "IGNORE" and the column's current value is numeric. The average has to be put into the format
// expression, which is then parsed again, while the total uses tokens that are already parsed.
wxString Query::getFormattedSummary(int column, int decimals)
{
    wxMutexLocker lock(m_mutex);
    if (!validColumn(column) || !m_hasSummary)
        return wxString();
    display_info& d = m_displayColumns[column];
    try
    {
        const wxString total = trimValuePrecision(d.summaryValue);
        if (m_summaryAverage && !total.empty() && total != L"IGNORE" &&
            (d.current.type == QE_Token::TYPE_INT || d.current.type == QE_Token::TYPE_DOUBLE))
        {
            // The sum is divided by the number of the current row: a sum of 30 at row 4 averages
            // to 7.5.
            const double sum = d.summaryValue.getValueNumberDouble(QE_Token::PRECISION_TRUNCATED);
            // No rows average to 0 rather than to a "nan" text.
            const QE_Token average(m_currentRow == 0 ? 0.0 : sum / m_currentRow);
            if (d.summaryFormat.StartsWith(L"/"))
                return formatNumber(numberFormatOf(d.summaryNumberFormat, d.summaryFormat, decimals),
                                    average.getValueNumberDouble(QE_Token::PRECISION_TRUNCATED));

            // The average replaces the first argument of the format call, whose other
            // arguments (decimals, currency ...) stay as they are.
            static const struct
            {
                const char* call;
                // Which comma, counted from the end of the format, closes the first argument.
                // Counting from the end lets that argument contain commas itself: in
                // "format_money(f(a, b), 2)" the last comma is at 20, so the text from 13 to 20 is
                // "f(a, b)".
                int commaFromEnd;
            } kCalls[] = {{"format_number(", 3}, {"format_money(", 1}, {"format_currency(", 2}};
            for (const auto& entry : kCalls)
            {
                const int start = d.summaryFormat.Find(entry.call);
                if (start == wxNOT_FOUND)
                    continue;
                const int argStart = start + static_cast<int>(strlen(entry.call));
                const int argEnd = commaFromEnd(d.summaryFormat, entry.commaFromEnd);
                // Too few commas give -1, and a comma before the call cannot close its argument;
                // both end in an empty text.
                if (argEnd < argStart)
                    return wxString();
                wxString old =
                    d.summaryFormat.Mid(static_cast<size_t>(argStart), static_cast<size_t>(argEnd - argStart));
                old.Trim(true).Trim(false);
                wxString text = trimValuePrecision(average);
                if (text.empty())
                    text = "0";
                // A negative average goes in as a quoted text, so that no bare minus sign lands
                // inside the expression.
                if (text.StartsWith(L"-"))
                    text = "'" + text + "'";
                // replaceTerm cannot work with an empty term, so a call with an empty first
                // argument is evaluated unchanged.
                const wxString expression = old.empty() ? d.summaryFormat : replaceTerm(d.summaryFormat, old, text);
                const Array<QE_Token> tokens = m_predicate->parsePredicate(expression, true);
                return trimValuePrecision(evaluate(tokens, decimals));
            }
            return wxString();
        }
        if (!d.summaryFormat.StartsWith(L"/"))
            return trimValuePrecision(evaluate(d.summaryFormatTokens, decimals));
        // A "/" format needs the bare number, so the value tokens are evaluated without a decimals
        // setting and the rounding is left to the format.
        return formatNumber(numberFormatOf(d.summaryNumberFormat, d.summaryFormat, decimals),
                            evaluate(d.valueTokens, -1).getValueNumberDouble(QE_Token::PRECISION_TRUNCATED));
    }
    catch (const std::exception& e)
    {
        return formatFailure(m_logPrefix, column, d.summaryFormat, e);
    }
}

wxString Query::getToolTip(int column)
{
    wxMutexLocker lock(m_mutex);
    if (!validColumn(column))
        return wxString();
    const display_info& d = m_displayColumns[column];
    if (!d.formattedText.empty())
        return toolTipAround(column, d.formattedText);
    // getFormatted locks m_mutex again while it is held here, so the mutex has to be recursive.
    return toolTipAround(column, getFormatted(column, -1));
}

// The caller's text is used only when the column has no stored one, which saves formatting the
// cell a second time.
wxString Query::getToolTip(int column, const wxString& formatted)
{
    wxMutexLocker lock(m_mutex);
    if (!validColumn(column))
        return wxString();
    const display_info& d = m_displayColumns[column];
    return toolTipAround(column, d.formattedText.empty() ? formatted : d.formattedText);
}

wxString Query::toolTipAround(int column, const wxString& text)
{
    if (text.empty())
        return wxString();
    const display_info& d = m_displayColumns[column];
    // One leading markup tag is not part of the value.
    size_t start = 0;
    // For "{CLR:ff0000}12" the closing brace is at 11, so the value starts at 12.
    if (text[0] == wxS('{'))
    {
        const size_t close = text.find(wxS('}'));
        if (close != wxString::npos)
            start = close + 1;
    }
    const wxString* shown = &text;
    wxString raw;
    // The text was nothing but a tag, so the column's unformatted value stands in for it; if that
    // is empty too, there is no tooltip.
    if (start >= text.length())
    {
        raw = withoutLeadingTag(trimValuePrecision(d.current));
        if (raw.empty())
            return wxString();
        shown = &raw;
        start = 0;
    }
    // The parts first, so that the tooltip is allocated once at its size (a report keeps
    // one per cell).
    wxStringCharType parts[kWholePartsLength];
    size_t partsLength = 0;
    wxString failure;
    const bool percentage = d.percentNumeratorTokens.getCount() > 0;
    // On failure the message takes the place of the two numbers between the brackets, so the
    // length must come from it.
    if (percentage && !percentParts(column, parts, partsLength, failure))
        partsLength = failure.length();
    const wxStringCharType* const partsText = failure.empty() ? parts : failure.wx_str();
    wxString tip;
    // 8 is the length of "\nValue: ", and 3 covers the " (" and ")" around the parts.
    tip.reserve(d.detail.length() + 8 + (shown->length() - start) + (percentage ? partsLength + 3 : 0));
    tip += d.detail;
    tip += wxS("\nValue: ");
    tip.append(*shown, start, wxString::npos);
    if (percentage)
    {
        tip += wxS(" (");
        tip.append(partsText, partsLength);
        tip += wxS(')');
    }
    return tip;
}

// Writes "numerator/denominator" into `parts`, which must have room for kWholePartsLength
// characters: two numbers of at most 14 and the slash need 29. The result is not terminated, so
// callers must go by `length`.
bool Query::percentParts(int column, wxStringCharType* parts, size_t& length, wxString& failure)
{
    display_info& d = m_displayColumns[column];
    // Only read as whole numbers: a real result need not be printed first.
    const auto wholeOf = [this](const Array<QE_Token>& tokens) {
        return tokens.getCount() == 0 ? QE_Token().getValueNumberInt()
                                      : m_predicate->evaluateHeld(tokens, -1).getValueNumberInt();
    };
    try
    {
        // Both values are worked out before anything is written, so an evaluation that throws
        // leaves `parts` and `length` as they were.
        const int32_t numerator = wholeOf(d.percentNumeratorTokens);
        const int32_t denominator = wholeOf(d.percentDenominatorTokens);
        length = writeWholeNumber(parts, numerator);
        parts[length++] = wxS('/');
        length += writeWholeNumber(parts + length, denominator);
        return true;
    }
    catch (const std::exception& e)
    {
        failure = formatFailure(m_logPrefix, column, d.format, e);
        return false;
    }
}

wxString Query::getPercentDetails(int column)
{
    if (!validColumn(column))
        return wxString();
    display_info& d = m_displayColumns[column];
    try
    {
        if (d.percentNumeratorTokens.getCount() > 0)
        {
            wxStringCharType parts[kWholePartsLength];
            size_t length = 0;
            wxString failure;
            return percentParts(column, parts, length, failure) ? wxString(parts, length) : failure;
        }
        if (!d.format.StartsWith(L"_remote"))
            return wxString();
        // Relies on the text getFormatted stored for this column. "12\t3\t4" leaves "3\t4" after
        // the first tab and gives "3/4"; if either part is missing the result is empty.
        const int tab = d.formattedText.Find('\t');
        if (tab == wxNOT_FOUND || static_cast<size_t>(tab + 1) >= d.formattedText.length())
            return wxString();
        const wxString rest = d.formattedText.Mid(static_cast<size_t>(tab + 1));
        const wxString numerator = rest.BeforeFirst('\t');
        const wxString denominator = rest.Contains("\t") ? rest.AfterFirst('\t') : wxString();
        if (numerator.empty() || denominator.empty())
            return wxString();
        return numerator + "/" + denominator;
    }
    catch (const std::exception& e)
    {
        return formatFailure(m_logPrefix, column, d.format, e);
    }
}

// Unlike getPercentDetails, which reads whole numbers, this shows both sides with two decimals,
// such as "3.00/4.00", and has nothing to say about remote values.
wxString Query::getPercentDetailsExp(int column)
{
    if (!validColumn(column))
        return wxString();
    display_info& d = m_displayColumns[column];
    if (d.percentNumeratorTokens.getCount() == 0)
        return wxString();
    try
    {
        return formatCount(evaluate(d.percentNumeratorTokens, -1), 2) + "/" +
               formatCount(evaluate(d.percentDenominatorTokens, -1), 2);
    }
    catch (const std::exception& e)
    {
        return formatFailure(m_logPrefix, column, d.format, e);
    }
}

// Hands out the expression texts, not their values; for an invalid column the output arguments
// stay untouched.
bool Query::getPercentExpressions(int column, wxString& numerator, wxString& denominator)
{
    if (!validColumn(column))
        return false;
    numerator = m_displayColumns[column].percentNumerator;
    denominator = m_displayColumns[column].percentDenominator;
    return true;
}

bool Query::hasSummary()
{
    wxMutexLocker lock(m_mutex);
    return m_hasSummary;
}

// Nothing is recomputed here; the next getFormattedSummary call picks up the setting.
void Query::setSummaryAverage(bool on)
{
    wxMutexLocker lock(m_mutex);
    m_summaryAverage = on;
}

wxString Query::getSummaryFormat(int column)
{
    wxMutexLocker lock(m_mutex);
    return validColumn(column) ? m_displayColumns[column].summaryFormat : wxString();
}
