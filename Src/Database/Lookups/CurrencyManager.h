#pragma once

#include <wx/string.h>

// The currency manager: which currencies the program handles, how each is written, the
// user's reporting currency and the dated exchange rates. This holds its stateless part:
// the currency signs the hand-history parsers compare money texts against, and the
// fixed-factor money helpers (see also CurrencyConversions.h).
class CurrencyManager
{
public:
    // The currency signs, empty until the manager's start-up fills them (before any hand
    // history is read): "¥", "€", "£", "₹", "kr", "₮".
    static wxString sm_cny;
    static wxString sm_eur;
    static wxString sm_gbp;
    static wxString sm_inr;
    static wxString sm_sek;
    static wxString sm_tug;

    // The amount in fixed-point notation with `decimals` digits after the point ("."
    // whatever the locale, no thousands separators, "-" in front of a negative number),
    // joined to the symbol without a space: "$1234.50", "5kr", "$-3.00".
    static wxString getCurrencyString(double amount, unsigned int decimals, wxString symbol, bool symbolFirst);

    // ---- Codes, symbols and limit names ------------------------------------------------
    // Over the built-in definitions: USD "$", EUR sm_eur, GBP sm_gbp, INR sm_inr, CNY
    // sm_cny, then the pseudo-currencies PLY "P" (play money) and XSC "SC" (StarsCoin).
    // Exact, case-sensitive comparisons; an unknown input gives an empty text.

    // The code when a definition has it.
    static wxString getCurrencyFromCurrency(const wxString& code);
    // The definition's symbol, the code itself when that symbol is empty.
    static wxString getSymbol(const wxString& code);
    // "$" USD, "kr" SEK and "C$" CAD always; otherwise the first definition with that
    // symbol.
    static wxString getCurrencyFromSymbol(const wxString& symbol);
    // The characters before the first decimal digit, stripped at both ends ("$0.25/$0.50"
    // gives "$"; a name starting with a digit gives an empty text).
    static wxString getSymbolFromLimit(const wxString& limit);
    // The currency of that symbol, else the symbol read as a code ("USD 5/10").
    static wxString getCurrencyFromLimit(const wxString& limit);

    // The amount in US dollars by a fixed factor of the currency code: SEK 0.08, INR
    // 0.0125, CNY 0.14, COP 0.000225; the play currencies PLY and XSC and an empty code
    // give 0; any other code keeps the amount. No rate store, no date.
    static double convertToUsd(const wxString& currency, double amount);

    // The same conversion as an SQL CASE expression over two SQL expressions of the
    // program's own statements (never outside text): the currency code and the amount.
    // Unlike convertToUsd, an empty code keeps the amount.
    static wxString convertBlindToUsdSql(const wxString& currency, const wxString& amount);
};
