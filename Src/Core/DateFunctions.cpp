#include "Core/DateFunctions.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <random>

#include <unistd.h>

#include "Core/Locale.h"
#include "Core/Profiler.h"

namespace
{
struct LocalParts
{
    int year, month, day, hour, minute, second, millisecond;
};

LocalParts localParts(const wxDateTime& dateTime)
{
    const wxDateTime::Tm tm = dateTime.GetTm(wxDateTime::TimeZone(wxDateTime::Local));
    return {tm.year, static_cast<int>(tm.mon) + 1, tm.mday, tm.hour, tm.min, tm.sec, tm.msec};
}

// The 12-hour hour: 0 shows as 12.
inline int hour12(int hour)
{
    const int h = hour % 12;
    return h == 0 ? 12 : h;
}

inline const char* amPm(int hour)
{
    return hour >= 12 ? "pm" : "am";
}

wxString fromAscii(const char* buffer, int written)
{
    return written > 0 ? wxString::FromAscii(buffer, static_cast<size_t>(written)) : wxString();
}

const wxString kInvalidDate = "Invalid Date";
} // namespace

wxString wxFormatDate(const wxDateTime& dateTime)
{
    if (!dateTime.IsValid())
        return kInvalidDate;
    const LocalParts p = localParts(dateTime);
    char buffer[64];
    return fromAscii(buffer, std::snprintf(buffer, sizeof buffer, "%4d/%02d/%02d", p.year, p.month, p.day));
}

wxString wxFormatDateTime(const wxDateTime& dateTime, const wxString& style)
{
    if (!dateTime.IsValid())
        return kInvalidDate;
    const wxString s = style.Lower();
    if (s == "date")
        return wxFormatDate(dateTime);
    if (s == "verylongdate")
        return dateTime.Format("%A, %B %d, %Y", wxDateTime::Local);

    const LocalParts p = localParts(dateTime);
    char buffer[96];
    int n;
    if (s == "datetimes")
        n = std::snprintf(buffer, sizeof buffer, "%4d/%02d/%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                          p.minute, p.second);
    else if (s == "datetimesm")
        n = std::snprintf(buffer, sizeof buffer, "%4d/%02d/%02d %02d:%02d:%02d.%03d", p.year, p.month, p.day, p.hour,
                          p.minute, p.second, p.millisecond);
    else if (s == "time")
        n = std::snprintf(buffer, sizeof buffer, "%02d:%02d", p.hour, p.minute);
    else if (s == "times")
        n = std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", p.hour, p.minute, p.second);
    else if (s == "datetime ampm")
        n = std::snprintf(buffer, sizeof buffer, "%4d/%02d/%02d %2d:%02d %s", p.year, p.month, p.day, hour12(p.hour),
                          p.minute, amPm(p.hour));
    else if (s == "time ampm")
        n = std::snprintf(buffer, sizeof buffer, "%2d:%02d %s", hour12(p.hour), p.minute, amPm(p.hour));
    else // "datetime" and every other style
        n = std::snprintf(buffer, sizeof buffer, "%4d/%02d/%02d %02d:%02d", p.year, p.month, p.day, p.hour, p.minute);
    return fromAscii(buffer, n);
}

int vnxGetTime()
{
    // Truncated toward zero, then kept to 32 bits by wrapping: before the profiler starts
    // the count runs from the epoch and would not fit, and a plain conversion of such a
    // value to int is undefined.
    const double ms = std::trunc(Profiler::time() * 1000.0);
    if (!(ms > -9.2e18 && ms < 9.2e18))
        return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(ms)));
}

void vnxRandomSeed()
{
    constexpr int kWords = 624;
    uint32_t values[kWords + 1];
    try
    {
        std::random_device device("/dev/urandom");
        for (uint32_t& v : values)
            v = device();
    }
    catch (const std::exception&)
    {
        // No random device: mix the clock and the process id instead of failing start-up.
        std::seed_seq fallback{static_cast<uint32_t>(std::time(nullptr)), static_cast<uint32_t>(getpid()),
                               static_cast<uint32_t>(Profiler::tick() * 1e6)};
        fallback.generate(values, values + kWords + 1);
    }
    vnxRandomEngineSeed(values, kWords);
    std::srand(values[kWords]);
}

int vnxRandom32UpTo(int n)
{
    if (n <= 1)
        return 0;
    // Take just enough low bits for n - 1 and draw again while the number is too big: no
    // modulo, so every value is equally likely.
    const uint32_t limit = static_cast<uint32_t>(n);
    int bits = 0;
    for (uint32_t v = limit - 1; v; v >>= 1)
        ++bits;
    const uint64_t mask = (uint64_t{1} << bits) - 1;
    while (true)
    {
        const uint64_t value = vnxRandomEngineDraw() & mask;
        if (value < limit)
            return static_cast<int>(value);
    }
}
