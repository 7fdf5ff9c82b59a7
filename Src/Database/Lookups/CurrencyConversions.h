#pragma once

#include <wx/string.h>

// Readers of the money amounts and chip counts of hand-history texts. Both never fail: a
// text they cannot read gives 0. Reentrant; they read only the currency signs of
// CurrencyManager, which the manager's start-up fills before any hand is read.

// The number of a money text in the text's own currency (no rate is applied): "$1,234.56",
// "1,234.56 USD", "€5", "5 €", "kr 100", "C$7.5" and the like. "," and "'" are always
// thousands separators, so a decimal comma is lost ("1.234,56" reads 1.23456); play-money
// points ("100 FPP", "FTP") give 0; a sign before the currency mark gives 0 ("-$5").
double convertCurrencyToDollars(const wxString& text);

// A chip count: only the digits, the full stop and the spaces of the text are kept and
// read as one number ("T$ 12.50" is 12.5, " 1,500" is 1500); a space left between or after
// the digits makes it unreadable, so "1 500" gives 0.
double parseChips(const wxString& text);
