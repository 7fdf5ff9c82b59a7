// The currency manager's exchange-rate download: the daily update, the historical rates
// of one currency or of a list of sessions, and the reading of the rate server's answer
// into the rate store.
//
// The answer is read as text between fixed markers rather than parsed as XML: the
// server's answers have always been read this way, and the shortening rules below make
// the loops end on any text.
#include <algorithm>

#include "Core/DateFunctions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Database/DataMaintenance.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Net/FormPost.h"

namespace
{
const char* const kComponent = "CurrencyManager";
const char* const kRequestPath = "/currencyRates.php";
// A rate request may ask up to 15 minutes past now (the server's clock may run ahead).
const wxTimeSpan kAhead = wxTimeSpan::Minutes(15);

std::mutex g_clockLock;
CurrencyManager::ClockFn g_clock;

// Network/CurrencyRateServer: the rate server's base address.
wxString rateServer()
{
    return Options::getString("Network", "CurrencyRateServer", "https://rates.velvane.com");
}

// Network/CurrencyRateTimeout: milliseconds one exchange may take.
int rateTimeout()
{
    return Options::getInteger("Network", "CurrencyRateTimeout", 15000);
}

wxString day(const wxDateTime& date)
{
    return date.Format("%Y-%m-%d");
}

// Posts the request; true with the answer in `answer`.
bool post(const wxString& request, wxMemoryBuffer& answer)
{
    return vnxPostFormData(rateServer(), kRequestPath, "text/xml", request, rateTimeout(), answer, true, nullptr);
}

// Only codes the manager defines go into a request: currencies read from hand histories
// are outside text, and the request is XML.
bool requestable(const wxString& code)
{
    return !code.empty() && !CurrencyManager::getCurrencyFromCurrency(code).empty();
}
} // namespace

CurrencyManager::ClockFn CurrencyManager::setClock(ClockFn clock)
{
    std::lock_guard<std::mutex> lock(g_clockLock);
    std::swap(clock, g_clock);
    return clock;
}

wxDateTime CurrencyManager::utcNow()
{
    ClockFn clock;
    {
        std::lock_guard<std::mutex> lock(g_clockLock);
        clock = g_clock;
    }
    return clock ? clock() : wxDateTime::Now().ToUTC();
}

wxString CurrencyManager::buildRateRequest(const Array<convert_request>& converts)
{
    wxString request = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><CurrencyConverter>";
    for (const convert_request& convert : converts)
    {
        request << "<Convert><Symbol from=\"" << convert.from << "\" to=\"" << convert.to << "\"/><Date start=\""
                << convert.start << "\" end=\"" << convert.end << "\"/></Convert>";
    }
    request << "</CurrencyConverter>";
    return request;
}

void CurrencyManager::clearLastUpdate()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_lastUpdate = wxDateTime();
}

bool CurrencyManager::shouldUpdate()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_lastUpdate.IsValid())
        return true;
    return (utcNow() - m_lastUpdate).GetMinutes() >= 1440;
}

void CurrencyManager::updateRates()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const wxDateTime now = utcNow();
    const wxString today = day(now);
    const wxString last = m_lastUpdate.IsValid() ? day(m_lastUpdate) : wxString();
    const wxString global = m_globalCurrency;

    static const char* const codes[] = {"PLY", "USD", "EUR", "GBP", "SEK", "CAD", "TRY", "INR", "CNY", "COP"};
    Array<convert_request> converts;
    for (const char* each : codes)
    {
        const wxString code(each);
        if (code == "PLY" || code == "XSC")
            continue;
        if (!last.empty())
        {
            converts.add({global, code, last, last});
            converts.add({code, global, last, last});
        }
        converts.add({global, code, today, today});
        converts.add({code, global, today, today});
    }

    wxMemoryBuffer answer(1024);
    if (!post(buildRateRequest(converts), answer))
    {
        logMessage(kComponent, "Unable to get current rates.");
        return;
    }
    // An error page or an empty answer brings no rates: the update stays due, so the
    // next activation asks again instead of waiting a day without today's rates.
    if (addRates(answer) > 0)
    {
        m_lastUpdate = now;
        saveRateInfo();
    }
}

const wxTimeSpan CurrencyManager::kRetryAfter = wxTimeSpan::Minutes(30);
const char* const CurrencyManager::kDownloading = "Downloading exchange rate information ...";
const char* const CurrencyManager::kUnavailable =
    "Unable to download exchange rate information: the hands are imported without the rate of their day.";

bool CurrencyManager::historicalPair(const wxString& currency, wxString& from, wxString& to) const
{
    from = currency == "XSC" ? wxString("USD") : currency;
    to = getGlobalCurrency();
    return requestable(from) && requestable(to);
}

bool CurrencyManager::heldBack(int64_t day, const wxString& from, const wxString& to, const wxDateTime& now) const
{
    if (unreachable(now))
        return true;
    const auto found = m_failedDays.find(RateKeyView{day, from, to});
    return found != m_failedDays.end() && recent(found->second, now);
}

bool CurrencyManager::recent(const wxDateTime& failure, const wxDateTime& now)
{
    // A clock put back counts as no time passed.
    return failure.IsValid() && now - failure < kRetryAfter;
}

bool CurrencyManager::unreachable(const wxDateTime& now) const
{
    return recent(m_unreachableAt, now);
}

void CurrencyManager::noteDownload(int64_t day, const wxString& from, const wxString& to, const wxDateTime& now,
                                   bool answered, bool stored)
{
    m_unreachableAt = answered ? wxDateTime() : now;
    if (stored)
        m_failedDays.erase(RateKey{day, from, to});
    else
        m_failedDays[RateKey{day, from, to}] = now;
}

bool CurrencyManager::downloadDue(const wxDateTime& date, const wxString& currency)
{
    const wxDateTime now = utcNow();
    wxString from;
    wxString to;
    if (!date.IsValid() || date > now + kAhead || !historicalPair(currency, from, to))
        return false;
    std::lock_guard<std::recursive_mutex> serial(m_downloadMutex);
    return !heldBack(rateDay(date), from, to, now);
}

void CurrencyManager::forgetFailedDownloads()
{
    std::lock_guard<std::recursive_mutex> serial(m_downloadMutex);
    m_failedDays.clear();
    m_unreachableAt = wxDateTime();
}

void CurrencyManager::seekRate(const wxDateTime& date, const wxString& currency, const HasRateFn& hasRate,
                               const DownloadFn& download, const StatusFn& status)
{
    if (!download || hasRate(date, currency))
        return;
    // Threads that need the same day at once: the first asks and says so, the others find
    // its outcome and say nothing.
    std::lock_guard<std::recursive_mutex> serial(m_inst.m_downloadMutex);
    if (hasRate(date, currency) || !m_inst.downloadDue(date, currency))
        return;
    status(1, kDownloading);
    download(date, currency);
    if (!hasRate(date, currency))
        status(3, kUnavailable);
}

void CurrencyManager::downloadHistoricalRates(const wxDateTime& start, const wxString& currency)
{
    const wxDateTime now = utcNow();
    if (!start.IsValid() || start > now + kAhead)
    {
        logMessage(kComponent, "downloadHistoricalRates: Invalid start date: " + wxFormatDateTime(start, "datetimes"));
        return;
    }
    const wxDateTime end = std::min(now + kAhead, start + wxDateSpan::Days(30));
    wxString from;
    wxString to;
    if (!historicalPair(currency, from, to))
        return;
    std::lock_guard<std::recursive_mutex> serial(m_downloadMutex);
    const int64_t first = rateDay(start);
    // What the download before this one brought, or failed to bring, counts.
    if ((from != to && rateExists(start, from, to)) || heldBack(first, from, to, now))
        return;
    logMessage(kComponent, wxString::Format("downloadHistoricalRates: from=%s, to=%s, start=%s, end=%s", from, to,
                                            day(start), day(end)));

    Array<convert_request> converts;
    converts.add({from, to, day(start), day(end)});
    wxMemoryBuffer answer(1024);
    const bool answered = post(buildRateRequest(converts), answer);
    if (answered)
        addRates(answer);
    else
        logMessage(kComponent, "Unable to get current rates.");
    noteDownload(first, from, to, now, answered, rateExists(start, from, to));
}

void CurrencyManager::downloadHistoricalRates(const Array<SessionCurrencyInfo>& sessions)
{
    const wxString global = getGlobalCurrency();
    Array<convert_request> converts;
    std::vector<std::pair<wxString, wxString>> seen; // currency and local day, first of each kept
    for (const SessionCurrencyInfo& session : sessions)
    {
        const wxString& code = session.currency;
        if (code.empty() || code == "PLY" || code == "XSC" || code == global || !session.date.IsValid() ||
            !requestable(code) || rateExists(session.date, code, global))
            continue;
        const wxString when = day(session.date);
        if (std::find(seen.begin(), seen.end(), std::make_pair(code, when)) != seen.end())
            continue;
        seen.emplace_back(code, when);
        converts.add({code, global, when, when});
    }
    if (converts.isEmpty())
        return;
    std::lock_guard<std::recursive_mutex> serial(m_downloadMutex);
    const wxDateTime now = utcNow();
    if (unreachable(now))
        return;
    wxMemoryBuffer answer(1024);
    if (post(buildRateRequest(converts), answer))
    {
        m_unreachableAt = wxDateTime();
        addRates(answer);
    }
    else
    {
        m_unreachableAt = now;
        logMessage(kComponent, "Unable to get current rates.");
    }
}

int CurrencyManager::addRates(const wxMemoryBuffer& answer)
{
    const wxString text = wxString::FromUTF8(static_cast<const char*>(answer.GetData()), answer.GetDataLen());
    if (text.empty())
    {
        logMessage(kComponent, "ERROR: Received empty response");
        return 0;
    }
    int added = 0;
    wxString content = wxGetBetween(text, "<ConversionRates>", "</ConversionRates>", 0, 0);
    while (!content.empty())
    {
        const wxString block = wxGetBetween(content, "<Results>", "</Results>", 0, 0);
        const wxString from = wxGetBetween(block, "from=\"", "\"", 0, 0);
        const wxString to = wxGetBetween(block, "to=\"", "\"", 0, 0);
        wxString list = wxGetBetween(block, "<Rates>", "</Rates>", 0, 0);
        while (!list.empty())
        {
            const wxString item = wxGetBetween(list, "<DateRate ", "/>", 0, 0);
            rate_info rate;
            wxString::const_iterator end;
            // The store is keyed by day: a date the parser does not take is dropped.
            if (rate.date.ParseDate(wxGetBetween(item, "date=\"", "\"", 0, 0), &end) && rate.date.IsValid())
            {
                rate.from = from;
                rate.to = to;
                rate.rate = wxGetAsDouble(wxGetBetween(item, "rate=\"", "\"", 0, 0), 0.0);
                if (rateAdd(rate))
                    ++added;
            }
            const int close = list.Find("/>");
            list = close == wxNOT_FOUND ? list.Mid(1) : list.Mid(static_cast<size_t>(close) + 2);
        }
        const int close = content.Find("</Results>");
        content = close == wxNOT_FOUND ? content.Mid(9) : content.Mid(static_cast<size_t>(close) + 10);
    }
    if (added > 0)
    {
        logMessage(kComponent, wxString::Format("Rates Added: %i", added));
    }
    else
    {
        logMessage(kComponent, "ERROR: No rates were received");
        logMessage(kComponent, "Response: " + text);
    }
    return added;
}
