/*
 * Takes apart the texts of the tournament grids and edit fields. readAmount sends its text through
 * stripCurr, which notes a foreign currency for the caller and cuts the text down to its number,
 * and then converts what is left.
 */
#include "Gui/Tournaments/TourneyResultsText.h"

#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyManager.h"

void vnxParseBuyinBountyFee(const wxString& text, wxString& buyin, wxString& bounty, wxString& fee)
{
    const int plus = text.Find('+');
    if (plus == wxNOT_FOUND)
    {
        // The whole text is dropped, so "$10" alone gives no buy-in; bounty keeps what the caller
        // put in it.
        buyin.clear();
        fee.clear();
        return;
    }
    buyin = text.Left(static_cast<size_t>(plus));
    fee = text.Mid(static_cast<size_t>(plus) + 1);
    const int second = fee.Find('+');
    if (second != wxNOT_FOUND)
    {
        bounty = fee.Left(static_cast<size_t>(second));
        fee = fee.Mid(static_cast<size_t>(second) + 1);
    }
}

wxString stripCLR(wxString text)
{
    const size_t open = text.find('{');
    if (open == wxString::npos)
        return text;
    const size_t close = text.find('}', open + 1);
    // For an unclosed brace inner stays empty, and the replacement then looks for "{}", which such
    // a text cannot hold, so it comes back unchanged.
    const wxString inner = close == wxString::npos ? wxString() : text.substr(open + 1, close - open - 1);
    text.Replace("{" + inner + "}", wxString(), true);
    return text;
}

namespace
{
bool isDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}
bool startsNumber(wxUniChar c)
{
    return isDigit(c) || c == '+' || c == '-' || c == '.';
}
} // namespace

wxString stripCurr(const wxString& text, wxString& chosenCurrency, const wxString& storedCurrency)
{
    if (!text.empty() && !startsNumber(text[0]))
    {
        size_t digit = 0;
        while (digit < text.length() && !isDigit(text[digit]))
            ++digit;
        const wxString code = CurrencyManager::getCurrencyFromLimit(text.Left(digit));
        // chosenCurrency is written just for a recognised, different currency; otherwise the
        // caller's value stands.
        if (!code.empty() && code != storedCurrency)
            chosenCurrency = code;
    }
    for (size_t i = 0; i < text.length(); ++i)
        if (startsNumber(text[i]))
            return text.Mid(i);
    return wxString();
}

double readAmount(const wxString& text, wxString& chosenCurrency, const wxString& storedCurrency)
{
    return wxGetAsDouble(stripCurr(text, chosenCurrency, storedCurrency), 0);
}
