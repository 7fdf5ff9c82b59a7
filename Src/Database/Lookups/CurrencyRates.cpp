// The currency manager's exchange-rate store: one rate per local calendar day and ordered
// pair, the rules of the same currency, play money and StarsCoin, and "RateInfo.dat".
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include "Core/Buffer.h"
#include "Core/FileFunctions.h"
#include "Core/Locale.h"
#include "Core/Log.h"
#include "Core/Serialize.h"
#include "Core/Settings/Options.h"
#include "Database/Lookups/CurrencyManager.h"

namespace
{
const char* const kComponent = "CurrencyManager";
const char* const kHeader = "VN4.RateInfo";
constexpr uint32_t kVersion = 4001;
// Wide, so that comparing a code with them converts nothing through the locale.
const wchar_t* const kPlay = L"PLY";
const wchar_t* const kStarsCoin = L"XSC";
const wchar_t* const kDollar = L"USD";

wxString rateFile()
{
    return Options::getConfigDirectory() + vnxPathSeparator + "RateInfo.dat";
}

void logMissing(const wxDateTime& date, const wxString& from, const wxString& to)
{
    logMessage(kComponent, wxString::Format("(Error) getRate: From: %s, To: %s, Date: %s", from, to,
                                            date.IsValid() ? date.Format("%Y-%m-%d") : wxString("Invalid Date")));
}
} // namespace

int64_t CurrencyManager::rateDay(const wxDateTime& date)
{
    if (!date.IsValid())
        return -1;
    // Most lookups ask about today, or about the day of the one before: the local day's
    // span is kept per thread, so that those need no calendar conversion.
    struct Span
    {
        wxLongLong start;
        wxLongLong end;
        int64_t day = -2;
    };
    thread_local Span last;
    const wxLongLong at = date.GetValue();
    if (last.day != -2 && at >= last.start && at < last.end)
        return last.day;
    const wxDateTime::Tm tm = date.GetTm();
    const int64_t day = static_cast<int64_t>(tm.year) * 10000 + (static_cast<int>(tm.mon) + 1) * 100 + tm.mday;
    const wxDateTime start(tm.mday, tm.mon, tm.year);
    const wxDateTime end = start + wxDateSpan::Day();
    if (start.IsValid() && end.IsValid() && at >= start.GetValue() && at < end.GetValue())
        last = Span{start.GetValue(), end.GetValue(), day};
    return day;
}

size_t CurrencyManager::RateKeyHash::hash(int64_t day, const wxString& from, const wxString& to)
{
    const std::hash<wxString> text;
    size_t h = std::hash<int64_t>()(day);
    h = h * 1000003u ^ text(from);
    h = h * 1000003u ^ text(to);
    return h;
}

bool CurrencyManager::rateAdd(const rate_info& rate)
{
    if (rate.from == rate.to)
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const int32_t at = rateIndex(rate.date, rate.from, rate.to);
    if (at < 0)
    {
        if (m_rateIndex.empty())
            m_rateIndex.max_load_factor(1.0f);
        m_rateIndex[RateKey{rateDay(rate.date), rate.from, rate.to}] = m_rates.getCount();
        m_rates.add(rate);
        return true;
    }
    m_rates[at] = rate;
    return false;
}

int32_t CurrencyManager::rateIndex(const wxDateTime& date, const wxString& from, const wxString& to)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto found = m_rateIndex.find(RateKeyView{rateDay(date), from, to});
    return found == m_rateIndex.end() ? -1 : found->second;
}

bool CurrencyManager::rateExists(const wxDateTime& date, const wxString& from, const wxString& to)
{
    if (from == to)
        return true;
    if (from == kPlay || to == kPlay)
        return true;
    if (from == kStarsCoin || to == kStarsCoin)
        return rateExistsStarsCoin(date, from, to);
    if (!from.empty() && !to.empty())
        return rateIndex(date, from, to) >= 0;
    return true;
}

bool CurrencyManager::rateExistsStarsCoin(const wxDateTime& date, const wxString& from, const wxString& to)
{
    if (to != kStarsCoin)
    {
        if (from != kStarsCoin)
            return false;
        return to == kDollar || rateExists(date, kDollar, to);
    }
    return from == kDollar || rateExists(date, from, kDollar);
}

bool CurrencyManager::hasRate(const wxDateTime& date, const wxString& currency)
{
    return rateExists(date, currency, *m_globalShared.load(std::memory_order_acquire));
}

double CurrencyManager::getRate(const wxDateTime& date, const wxString& from, const wxString& to)
{
    if (from == to)
        return 1.0;
    if (from == kPlay || to == kPlay)
        return 0.0;
    if (from == kStarsCoin || to == kStarsCoin)
        return getRateStarsCoin(date, from, to);
    if (!from.empty() && !to.empty())
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        const int32_t at = rateIndex(date, from, to);
        if (at >= 0)
            return m_rates[at].rate;
        logMissing(date, from, to);
        return -1.0;
    }
    logMissing(date, from, to);
    return 0.0;
}

double CurrencyManager::getRate(const wxDateTime& date, const wxString& currency)
{
    return getRate(date, currency, *m_globalShared.load(std::memory_order_acquire));
}

double CurrencyManager::getRateStarsCoin(const wxDateTime& date, const wxString& from, const wxString& to)
{
    if (to != kStarsCoin)
    {
        if (from != kStarsCoin)
            return -1.0;
        return to == kDollar ? 0.01 : getRate(date, kDollar, to) * 0.01;
    }
    return from == kDollar ? 100.0 : getRate(date, from, kDollar) * 100.0;
}

void CurrencyManager::saveRateInfo()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const wxString path = rateFile();
    // Written beside the file and moved over it only when complete: a save that fails
    // (a full disk, a crash) leaves the rates of the last good one.
    const wxString temporary = path + ".tmp";
    bool written = false;
    {
        wxLogNull quiet;
        wxFileOutputStream file(temporary);
        if (file.IsOk())
        {
            wxSerialize out(file, kVersion, kHeader);
            // The container holds only valid times. Before the first update the start of
            // the epoch stands in, which leaves the next update due after a reload.
            out.WriteDateTime(m_lastUpdate.IsValid() ? m_lastUpdate : wxDateTime(static_cast<time_t>(0)));
            out.WriteInt(m_rates.getCount());
            for (int i = 0; i < m_rates.getCount(); ++i)
            {
                const rate_info& rate = m_rates[i];
                out.WriteDateTime(rate.date);
                out.WriteString(rate.from);
                out.WriteString(rate.to);
                out.WriteDouble(rate.rate);
            }
            written = out.IsOk() && file.Close();
        }
    }
    if (!written || !wxRenameFile(temporary, path, true))
    {
        logMessage(kComponent, "(Error) Unable to save the exchange rates: " + path);
        if (wxFileExists(temporary))
            wxRemoveFile(temporary);
    }
}

void CurrencyManager::loadRateInfo()
{
    const wxString path = rateFile();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_rates.release();
    m_rateIndex.clear();
    if (!wxFileExists(path))
        return;

    bool damaged = false;
    {
        wxLogNull quiet; // the serializer logs its errors through the toolkit's log
        Buffer bytes = wxReadFileToBuffer(path);
        wxMemoryInputStream stream(bytes.getSize() > 0 ? bytes.getData() : nullptr,
                                   static_cast<size_t>(bytes.getSize() > 0 ? bytes.getSize() : 0));
        wxSerialize in(stream, kVersion, kHeader);
        if (!in.IsOk())
        {
            // A newer version of the program's file is left alone; anything else that
            // does not open is not a rate file.
            damaged = !in.GetErrMsg().StartsWith("Invalid version");
        }
        else if (in.GetVersion() == kVersion)
        {
            wxDateTime lastUpdate;
            if (in.ReadDateTime(lastUpdate))
                m_lastUpdate = lastUpdate;
            int count = 0;
            if (!in.ReadInt(count))
                count = 0;
            for (int i = 0; i < count; ++i)
            {
                rate_info rate;
                if (!in.ReadDateTime(rate.date) || !in.ReadString(rate.from) || !in.ReadString(rate.to) ||
                    !in.ReadDouble(rate.rate))
                    break;
                rateAdd(rate);
            }
            // A file cut short keeps what was read before the cut; an item of the wrong
            // kind means the file was not written by this program.
            damaged = in.GetErrorCode() == -2;
        }
    }
    if (damaged)
    {
        logMessage(kComponent, "Exception Reading Rates");
        wxRemoveFile(path);
        m_rates.release();
        m_rateIndex.clear();
    }
}
