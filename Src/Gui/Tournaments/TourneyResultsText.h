#pragma once

#include <wx/string.h>

// The texts of the tournament list as the results editor reads them back into its fields.

// Splits a buy-in text at its "+" signs: "$10+$1" gives buy-in "$10" and fee "$1" and
// leaves the bounty alone; "$10+$5+$1" gives buy-in "$10", bounty "$5" and fee "$1". A
// text without "+" gives an empty buy-in and fee. Nothing is trimmed.
void vnxParseBuyinBountyFee(const wxString& text, wxString& buyin, wxString& bounty, wxString& fee);

// Removes every occurrence of the text's first inline tag ("{CLR:FF0000}$5.00" gives
// "$5.00"); tags of another kind stay.
wxString stripCLR(wxString text);

// The amount from its first digit, sign or point on (empty when it has none). A leading
// currency symbol naming a currency other than the stored one becomes the chosen currency.
wxString stripCurr(const wxString& text, wxString& chosenCurrency, const wxString& storedCurrency);

// An amount field as a number: the text after its currency symbol, read with a decimal
// point; a text with commas is read again without them (so "12,50" reads 1250); 0 when it
// holds no number.
double readAmount(const wxString& text, wxString& chosenCurrency, const wxString& storedCurrency);
