/*
 * Turns the amounts and card groups written in Party hands into forms the rest of the parser can
 * use. Amounts go through fixMoney, which expands K and M through convertUnit, moves currency
 * marks to the front and settles which of comma and point is the decimal mark. amountValue then
 * makes a number of the result.
 */
#include "Sites/Party/PartyHandHistory.h"

#include "Database/Lookups/CurrencyConversions.h"
#include "Sites/Party/PartyText.h"

using namespace PartyText;

// Writes out a K or M amount by shifting its decimal point; a unit other than these two gives an
// empty text.
wxString PartyHandHistory::convertUnit(const wxString& text, const wxString& unit)
{
    wxString zeros;
    if (unit == "K")
        zeros = "000";
    else if (unit == "M")
        zeros = "000000";
    else
        return wxString();
    if (!has(text, "."))
        return replaced(text, unit, zeros);
    wxString result = trimmed(text);
    const int point = static_cast<int>(result.find('.'));
    const int unitPos = static_cast<int>(result.find(unit));
    if (unitPos == static_cast<int>(wxString::npos) || unitPos < point)
        return replaced(result, ".", "");
    // The zeros still needed after the digits behind the point are used up. For "1.5K" the point
    // is at 1 and the unit at 3, so 1 + 3 - 3 + 1 = 2 zeros make "1.500", and without its point
    // "1500".
    const int count = point + static_cast<int>(zeros.length()) - unitPos + 1;
    result.erase(static_cast<size_t>(unitPos), unit.length());
    for (int i = 0; i < count; ++i)
        result += "0";
    result.Replace(".", "");
    return result;
}

// The steps build on each other: units are expanded first, then currency marks are moved or
// dropped, and only then are the separators judged, because those tests count characters from the
// end of the number.
wxString PartyHandHistory::fixMoney(const wxString& text) const
{
    // Two sentences can stand where an amount is expected; they count as zero.
    if (text == "Disconnect Protection enabled." || text == "is all-In.")
        return "0";
    wxString result = text;
    if (has(result, "K"))
        result = convertUnit(result, "K");
    else if (has(result, "M"))
        result = convertUnit(result, "M");
    if (starts(result, "?") && !questionMarkSymbol.empty())
        result.Replace("?", questionMarkSymbol);
    if (has(result, "USD"))
    {
        result.Replace("USD", "");
        result.Trim(true);
    }
    // A trailing dollar sign moves to the front, "5 $" becoming "$5".
    if (ends(result, " $"))
        result = "$" + result.Left(result.length() - 2);
    result.Replace("$ ", "$");
    if (ends(result, " EUR"))
        result = trimmed(result.Left(result.length() - 4));
    if (!euroSymbol.empty() && ends(result, " " + euroSymbol))
    {
        result = euroSymbol + result.Left(result.length() - 2);
        result.Replace("EUR ", "");
    }
    if (has(result, ","))
    {
        // The number ends at the first blank or at the end of the text. A comma three places
        // before that end is a decimal mark: "1,50" becomes "1.50", while "1,500" stays.
        const size_t blank = result.find(' ');
        const int b = blank == wxString::npos ? static_cast<int>(result.length()) : static_cast<int>(blank);
        // With a point before it the comma is the decimal mark of "1.500,25", which the
        // swap below resolves; turning it into a second point would lose the amount.
        const size_t point = result.find('.');
        const bool pointFirst = point != wxString::npos && static_cast<int>(point) < b - 3;
        if (b >= 3 && !pointFirst && result[static_cast<size_t>(b - 3)] == ',')
            result[static_cast<size_t>(b - 3)] = '.';
    }
    if (has(result, "."))
    {
        int d = static_cast<int>(result.find('.'));
        if (starts(result, "$"))
        {
            result = wxFormatMoney(convertCurrencyToDollars(result), 2, true, "$");
            result.Replace(",", "");
            // The written-out form has its point two places from the end.
            d = static_cast<int>(result.find('.'));
        }
        // More than two digits behind the first point mean that it groups thousands, so point and
        // comma change places by way of a slash: "1.500,25" becomes "1,500.25".
        if (d >= 0 && static_cast<int>(result.length()) - d > 3)
        {
            result.Replace(",", "/");
            result.Replace(".", ",");
            result.Replace("/", ".");
        }
    }
    return result;
}

double PartyHandHistory::amountValue(const wxString& text) const
{
    return convertCurrencyToDollars(fixMoney(trimmed(text)));
}

// Reads the last bracketed group of the line, with blanks or commas between the cards. A missing
// closing bracket takes the rest of the line.
Array<wxString> PartyHandHistory::extractCards(const wxString& line)
{
    Array<wxString> cards;
    const size_t open = line.rfind('[');
    if (open == wxString::npos)
        return cards;
    const size_t close = line.find(']', open);
    const wxString group = line.substr(open + 1, close == wxString::npos ? wxString::npos : close - open - 1);
    wxString normal = group;
    normal.Replace(",", " ");
    for (const wxString& piece : wxSplit(normal, ' ', '\0'))
    {
        if (piece.empty())
            continue;
        // One piece that is not two characters long voids the whole group, so callers get the full
        // set of cards or none.
        if (piece.length() != 2)
            return Array<wxString>();
        cards.add(piece);
    }
    return cards;
}
