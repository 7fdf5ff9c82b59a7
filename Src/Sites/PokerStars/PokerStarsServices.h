#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

// What the PokerStars parser asks of other subsystems: the import-status log of import
// control, which installs it at start-up, and the dated exchange rates, which come from
// the currency manager's rate store unless a test installs its own. Until the log is
// installed a status message goes nowhere (there is no status panel to show it); the rate
// download is the currency manager's, installed at start, and until then nothing is
// downloaded.
namespace PokerStarsServices
{
// Adds a message of that type to the import-status log.
using StatusMessage = void (*)(int type, const wxString& text);
// Installs the status log (null removes it); returns the previous one.
StatusMessage setStatusMessage(StatusMessage hook);
void statusMessage(int type, const wxString& text);

// The rate store: whether a rate of the currency is known for the date, the rate between
// two currencies on a date (not above 0 when none is known), and the download of a
// currency's historical rates from a date on.
struct ExchangeRates
{
    bool (*hasRate)(const wxDateTime& date, const wxString& currency) = nullptr;
    double (*getRate)(const wxDateTime& date, const wxString& from, const wxString& to) = nullptr;
    void (*downloadHistoricalRates)(const wxDateTime& date, const wxString& currency) = nullptr;
};
// Installs another rate store (a record of nulls goes back to the currency manager's);
// returns the previous one.
ExchangeRates setExchangeRates(const ExchangeRates& rates);
bool hasRate(const wxDateTime& date, const wxString& currency);
double getRate(const wxDateTime& date, const wxString& from, const wxString& to);
void downloadHistoricalRates(const wxDateTime& date, const wxString& currency);
// A missing rate of the currency on that day sought through the store above, its lines in
// the status log (CurrencyManager::seekRate): each failed day is asked and reported once.
void seekRate(const wxDateTime& date, const wxString& currency);
}
