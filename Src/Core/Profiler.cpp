#include "Core/Profiler.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <string>

#include <sys/time.h>

#include "Core/Log.h"

Array<Profiler*> Profiler::m_profiles;
std::recursive_mutex Profiler::m_profiles_cs;

namespace
{
// Whole seconds of the start time; its microseconds are deliberately not kept (only
// differences of two readings are used).
std::atomic<int64_t> g_startSeconds{0};

timeval now()
{
    timeval tv;
    gettimeofday(&tv, nullptr);
    return tv;
}

// printf's "%.<decimals>f" followed by the unit, always with "." as the decimal point.
wxString fixedWithUnit(double value, int decimals, const char* unit)
{
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer - 8, value, std::chars_format::fixed, decimals);
    std::string text(buffer, r.ec == std::errc() ? static_cast<size_t>(r.ptr - buffer) : 0);
    text += unit;
    return wxString::FromAscii(text.data(), text.size());
}
} // namespace

Profiler::Profiler(const wxString& name)
    : m_name(name)
{
}

void Profiler::init()
{
    g_startSeconds.store(static_cast<int64_t>(now().tv_sec), std::memory_order_relaxed);
}

double Profiler::time()
{
    const timeval tv = now();
    return static_cast<double>(static_cast<int64_t>(tv.tv_sec) - g_startSeconds.load(std::memory_order_relaxed)) +
           static_cast<double>(tv.tv_usec) / 1000000.0;
}

double Profiler::tick()
{
    const timeval tv = now();
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1000000.0;
}

wxString Profiler::format(double seconds)
{
    if (seconds == 0 || std::isnan(seconds))
        return "-";
    if (seconds > 60)
        return fixedWithUnit(seconds / 60, 2, "m");
    if (seconds > 1)
        return fixedWithUnit(seconds, 2, "s");
    if (seconds > 0.001)
        return fixedWithUnit(seconds * 1000, 0, "ms");
    return fixedWithUnit(seconds * 1000, 4, "ms");
}

void Profiler::flush()
{
    std::lock_guard<std::recursive_mutex> lock(m_profiles_cs);
    for (Profiler* section : m_profiles)
        section->flushInfo();
}

void Profiler::add(double seconds)
{
    std::lock_guard<std::mutex> lock(m_cs);
    m_totalTime += seconds;
    ++m_runCount;
}

void Profiler::flushInfo()
{
    std::lock_guard<std::mutex> lock(m_cs);
    logMessage("Profiler", "Section: " + m_name + " Times: " + wxString::Format("%d", m_runCount) +
                               "; Avg Exec Time: " + wxString::Format("%.8f", m_totalTime / m_runCount));
    m_totalTime = 0;
    m_runCount = 0;
}

double Profiler::getTotalTime() const
{
    std::lock_guard<std::mutex> lock(m_cs);
    return m_totalTime;
}

int32_t Profiler::getRunCount() const
{
    std::lock_guard<std::mutex> lock(m_cs);
    return m_runCount;
}
