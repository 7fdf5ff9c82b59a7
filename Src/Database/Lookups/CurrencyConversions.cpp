#include "Database/Lookups/CurrencyConversions.h"

#include <cfloat>
#include <charconv>
#include <string>

#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyManager.h"

wxString CurrencyManager::sm_cny;
wxString CurrencyManager::sm_eur;
wxString CurrencyManager::sm_gbp;
wxString CurrencyManager::sm_inr;
wxString CurrencyManager::sm_sek;
wxString CurrencyManager::sm_tug;

namespace
{
// A sign that is still empty (the manager not started yet) matches nothing: an empty
// suffix or prefix would match every text and cut a digit off or swallow the number.
inline bool endsWithSign(const wxString& text, const wxString& sign)
{
    return !sign.empty() && text.EndsWith(sign);
}

inline bool startsWithSign(const wxString& text, const wxString& sign, wxString* rest)
{
    return !sign.empty() && text.StartsWith(sign, rest);
}

void removeAll(wxString& text, wxUniChar c)
{
    if (text.find(c) != wxString::npos)
        text.Replace(wxString(c), wxString());
}
}

double convertCurrencyToDollars(const wxString& text)
{
    if (text.empty())
        return 0.0;

    wxString value = text.Upper();
    if (value.EndsWith(wxS(" USD")))
        value.RemoveLast(4);
    if (value.EndsWith(wxS("FTP")) || value.EndsWith(wxS("FPP")))
        return 0.0;
    if (endsWithSign(value, CurrencyManager::sm_eur))
        value.RemoveLast(1);
    removeAll(value, ' ');
    removeAll(value, ',');
    removeAll(value, '\'');

    // The smallest positive normal double never comes out of a successful reading (the
    // reader nudges every nonzero number by 1e-10), so it tells failure from success.
    const double whole = wxGetAsDouble(value, DBL_MIN);
    if (whole != DBL_MIN)
        return whole;

    // Otherwise the currency mark tells where the number starts.
    const wxString* const oneCharacter[] = {nullptr, &CurrencyManager::sm_eur, &CurrencyManager::sm_gbp,
                                            &CurrencyManager::sm_inr, &CurrencyManager::sm_cny,
                                            &CurrencyManager::sm_tug, nullptr};
    static const wchar_t* const oneCharacterFixed[] = {L"$", nullptr, nullptr, nullptr, nullptr, nullptr, L"P"};
    wxString rest;
    for (size_t k = 0; k < sizeof(oneCharacter) / sizeof(oneCharacter[0]); ++k)
    {
        const wxString sign = oneCharacter[k] ? *oneCharacter[k] : wxString(oneCharacterFixed[k]);
        if (startsWithSign(value, sign, &rest))
            return wxGetAsDouble(rest, 0.0);
    }
    static const wchar_t* const prefixes[] = {L"KR", L"TL", L"C$", L"SP", L"SC", L"USD", L"EUR", L"GBP", L"CNY"};
    for (const wchar_t* prefix : prefixes)
    {
        if (value.StartsWith(prefix, &rest))
            return wxGetAsDouble(rest, 0.0);
    }
    return 0.0;
}

double parseChips(const wxString& text)
{
    if (text.empty())
        return 0.0;
    wxString kept;
    kept.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const wxUniChar c = *it;
        if ((c >= '0' && c <= '9') || c == '.' || c == ' ')
            kept += c;
    }
    return wxGetAsDouble(kept, 0.0);
}

wxString CurrencyManager::getCurrencyString(double amount, unsigned int decimals, wxString symbol, bool symbolFirst)
{
    // "%1.<decimals>f" in the C locale: correctly rounded fixed-point digits. Written with
    // to_chars so that a locale with a decimal comma cannot change the text. Beyond the
    // precision at which every double is exact only zeros follow.
    constexpr unsigned int exactDigits = 1100;
    const unsigned int precision = decimals < exactDigits ? decimals : exactDigits;
    std::string digits(DBL_MAX_10_EXP + precision + 8, '\0');
    const std::to_chars_result written = std::to_chars(digits.data(), digits.data() + digits.size(), amount,
                                                       std::chars_format::fixed, static_cast<int>(precision));
    digits.resize(static_cast<size_t>(written.ptr - digits.data()));
    if (decimals > precision && digits.find_first_not_of("-0123456789.") == std::string::npos)
        digits.append(decimals - precision, '0');

    const wxString number = wxString::FromAscii(digits.c_str());
    return symbolFirst ? symbol + number : number + symbol;
}

double CurrencyManager::convertToUsd(const wxString& currency, double amount)
{
    if (currency.empty())
        return 0.0;
    if (currency == "SEK")
        return amount * 0.08;
    if (currency == "INR")
        return amount * 0.0125;
    if (currency == "CNY")
        return amount * 0.14;
    if (currency == "COP")
        return amount * 0.000225;
    if (currency == "PLY" || currency == "XSC")
        return 0.0;
    return amount;
}

wxString CurrencyManager::convertBlindToUsdSql(const wxString& currency, const wxString& amount)
{
    static const wxString sql(
        wxS("(CASE WHEN {currency}='SEK' THEN ({amount} * 0.08) ELSE (CASE WHEN {currency}='INR' THEN ({amount} * "
            "0.0125) ELSE (CASE WHEN {currency}='CNY' THEN ({amount} * 0.14) ELSE (CASE WHEN {currency}='COP' THEN "
            "({amount} * 0.000225) ELSE (CASE WHEN {currency}='XSC' THEN 0.0 ELSE (CASE WHEN {currency}='PLY' THEN "
            "0.0 ELSE {amount} END) END) END) END) END) END)"));
    static const wxString currencyMark(wxS("{currency}"));
    static const wxString amountMark(wxS("{amount}"));

    // The SQL rewriter expands every blind_to_usd construct of a statement through this,
    // so the usual case is filled in one pass over the template. A currency expression
    // that itself holds the amount placeholder gets it replaced as well, as the two
    // replacements in turn do.
    if (currency.find(amountMark) != wxString::npos)
        return wxReplace(wxReplace(sql, currencyMark, currency), amountMark, amount);

    wxString out;
    out.reserve(sql.length() + 6 * currency.length() + 6 * amount.length());
    size_t from = 0;
    for (;;)
    {
        const size_t at = sql.find('{', from);
        if (at == wxString::npos)
            break;
        out.append(sql, from, at - from);
        if (sql.compare(at, currencyMark.length(), currencyMark) == 0)
        {
            out.append(currency);
            from = at + currencyMark.length();
        }
        else
        {
            out.append(amount);
            from = at + amountMark.length();
        }
    }
    out.append(sql, from, wxString::npos);
    return out;
}
