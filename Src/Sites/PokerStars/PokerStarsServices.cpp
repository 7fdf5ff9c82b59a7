/*
 * Routes the parser's requests for status messages and exchange rates to installed functions. Each
 * rate request copies the current set of functions under a lock and calls outside it, so a called
 * function may itself ask for rates or install others without a deadlock. Lookups fall back to the
 * currency manager one function at a time, so a set may be partly filled. The status hook is a
 * single atomic pointer and needs no lock.
 */
#include "Sites/PokerStars/PokerStarsServices.h"

#include <atomic>
#include <mutex>

#include "Database/Lookups/CurrencyManager.h"

namespace
{
std::atomic<PokerStarsServices::StatusMessage> g_statusMessage{nullptr};

// Installed once at start-up and read by every import thread.
std::mutex g_ratesLock;
PokerStarsServices::ExchangeRates g_rates;

PokerStarsServices::ExchangeRates currentRates()
{
    std::lock_guard<std::mutex> lock(g_ratesLock);
    return g_rates;
}
}

namespace PokerStarsServices
{
StatusMessage setStatusMessage(StatusMessage hook)
{
    return g_statusMessage.exchange(hook);
}

void statusMessage(int type, const wxString& text)
{
    // Loaded once, so the pointer tested is the one called even if another thread removes the hook
    // in between.
    if (const StatusMessage hook = g_statusMessage.load())
        hook(type, text);
}

ExchangeRates setExchangeRates(const ExchangeRates& rates)
{
    std::lock_guard<std::mutex> lock(g_ratesLock);
    const ExchangeRates previous = g_rates;
    g_rates = rates;
    return previous;
}

bool hasRate(const wxDateTime& date, const wxString& currency)
{
    const ExchangeRates rates = currentRates();
    if (rates.hasRate)
        return rates.hasRate(date, currency);
    return CurrencyManager::m_inst.hasRate(date, currency);
}

double getRate(const wxDateTime& date, const wxString& from, const wxString& to)
{
    const ExchangeRates rates = currentRates();
    if (rates.getRate)
        return rates.getRate(date, from, to);
    return CurrencyManager::m_inst.getRate(date, from, to);
}

void downloadHistoricalRates(const wxDateTime& date, const wxString& currency)
{
    const ExchangeRates rates = currentRates();
    if (rates.downloadHistoricalRates)
        rates.downloadHistoricalRates(date, currency);
}

void seekRate(const wxDateTime& date, const wxString& currency)
{
    CurrencyManager::DownloadFn download;
    if (currentRates().downloadHistoricalRates)
        download = &downloadHistoricalRates;
    CurrencyManager::seekRate(date, currency, &hasRate, download, &statusMessage);
}
}
