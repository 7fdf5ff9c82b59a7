#include "Core/Time.h"

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

#include "Core/Log.h"
#include "Core/StringFunctions.h"

// Zone abbreviations as the poker clients write them. The offsets are fixed: "EST" is
// always five hours behind UTC and "EDT" four, whatever the date. Some names differ from
// common usage on purpose ("IST" is +0200, "MSKS" +0400): they are what the sites mean.
const vnTimeZone vnTimeZoneInfo[] = {
    {"", "+0000", wxDateTime::TimeZone(0)},
    {"GMT", "+0000", wxDateTime::TimeZone(0)},
    {"UTC", "+0000", wxDateTime::TimeZone(0)},
    {"WET", "+0000", wxDateTime::TimeZone(0)},
    {"BST", "+0100", wxDateTime::TimeZone(3600)},
    {"CET", "+0100", wxDateTime::TimeZone(3600)},
    {"WEST", "+0100", wxDateTime::TimeZone(3600)},
    {"HNEC", "+0100", wxDateTime::TimeZone(3600)},
    {"MEZ", "+0100", wxDateTime::TimeZone(3600)},
    {"CEST", "+0200", wxDateTime::TimeZone(7200)},
    {"EET", "+0200", wxDateTime::TimeZone(7200)},
    {"HAEC", "+0200", wxDateTime::TimeZone(7200)},
    {"MESZ", "+0200", wxDateTime::TimeZone(7200)},
    {"IST", "+0200", wxDateTime::TimeZone(7200)},
    {"SAT", "+0200", wxDateTime::TimeZone(7200)},
    {"EEST", "+0300", wxDateTime::TimeZone(10800)},
    {"IDT", "+0300", wxDateTime::TimeZone(10800)},
    {"MSK", "+0300", wxDateTime::TimeZone(10800)},
    {"MSKS", "+0400", wxDateTime::TimeZone(14400)},
    {"MSD", "+0400", wxDateTime::TimeZone(14400)},
    {"GET", "+0400", wxDateTime::TimeZone(14400)},
    {"YEKT", "+0500", wxDateTime::TimeZone(18000)},
    {"NOVST", "+0700", wxDateTime::TimeZone(25200)},
    {"VLAT", "+1000", wxDateTime::TimeZone(36000)},
    {"ICT", "+0700", wxDateTime::TimeZone(25200)},
    {"PHT", "+0800", wxDateTime::TimeZone(28800)},
    {"SGT", "+0800", wxDateTime::TimeZone(28800)},
    {"JST", "+0900", wxDateTime::TimeZone(32400)},
    {"KST", "+0900", wxDateTime::TimeZone(32400)},
    {"AWST", "+0800", wxDateTime::TimeZone(28800)},
    {"A_WST", "+0800", wxDateTime::TimeZone(28800)},
    {"AWT", "+0800", wxDateTime::TimeZone(28800)},
    {"ACST", "+0930", wxDateTime::TimeZone(34200)},
    {"A_CST", "+0930", wxDateTime::TimeZone(34200)},
    {"AEST", "+1000", wxDateTime::TimeZone(36000)},
    {"A_EST", "+1000", wxDateTime::TimeZone(36000)},
    {"A_ESST", "+1100", wxDateTime::TimeZone(39600)},
    {"AEDT", "+1100", wxDateTime::TimeZone(39600)},
    {"SBT", "+1100", wxDateTime::TimeZone(39600)},
    {"NZST", "+1200", wxDateTime::TimeZone(43200)},
    {"NZDT", "+1300", wxDateTime::TimeZone(46800)},
    {"ADT", "-0300", wxDateTime::TimeZone(-10800)},
    {"AST", "-0400", wxDateTime::TimeZone(-14400)},
    {"EDT", "-0400", wxDateTime::TimeZone(-14400)},
    {"EST", "-0500", wxDateTime::TimeZone(-18000)},
    {"CDT", "-0500", wxDateTime::TimeZone(-18000)},
    {"CST", "-0600", wxDateTime::TimeZone(-21600)},
    {"MDT", "-0600", wxDateTime::TimeZone(-21600)},
    {"MST", "-0700", wxDateTime::TimeZone(-25200)},
    {"PDT", "-0700", wxDateTime::TimeZone(-25200)},
    {"PST", "-0800", wxDateTime::TimeZone(-28800)},
    {"AKDT", "-0800", wxDateTime::TimeZone(-28800)},
    {"AKST", "-0900", wxDateTime::TimeZone(-32400)},
    {"HST", "-1000", wxDateTime::TimeZone(-36000)},
    {"ART", "-0300", wxDateTime::TimeZone(-10800)},
    {"BRT", "-0300", wxDateTime::TimeZone(-10800)},
    {"BOT", "-0400", wxDateTime::TimeZone(-14400)},
    {"COT", "-0500", wxDateTime::TimeZone(-18000)},
};
const int vnTimeZoneInfoCount = sizeof(vnTimeZoneInfo) / sizeof(vnTimeZoneInfo[0]);

const vnDSTZone vnDSTInfo[] = {
    {"AT", wxDateTime::USA},          {"ET", wxDateTime::USA},          {"EST", wxDateTime::USA},
    {"CT", wxDateTime::USA},          {"MT", wxDateTime::USA},          {"PT", wxDateTime::USA},
    {"AKT", wxDateTime::USA},         {"GMT", wxDateTime::UK},          {"WET", wxDateTime::Country_EEC},
    {"CET", wxDateTime::Country_EEC}, {"EET", wxDateTime::Country_EEC},
};
const int vnDSTInfoCount = sizeof(vnDSTInfo) / sizeof(vnDSTInfo[0]);

// A generic name always means the zone's standard time, also in summer.
const vnLegacyTimeZone vnLegacyTimeZoneInfo[] = {
    {"AT", "AST"}, {"ET", "EST"}, {"CT", "CST"}, {"MT", "MST"}, {"PT", "PST"}, {"AKT", "AKST"}, {"KT", "KST"},
};
const int vnLegacyTimeZoneInfoCount = sizeof(vnLegacyTimeZoneInfo) / sizeof(vnLegacyTimeZoneInfo[0]);

namespace
{
// ---- Parsing ------------------------------------------------------------------------
//
// The date and time are read with the toolkit's own date parser and then its time parser
// (or the time first, then the date), exactly as its free-form date-time parser does it,
// but without that parser's last step, which swallows an RFC 822 zone ("GMT", "EST",
// "+0200"...) after one blank and converts the value. The zone is ours to read: the
// callers need the text after the time untouched (a generic "UTC+2" must not lose its
// "UTC", "... EST" must stay a rule name for the daylight-saving query).
//
// The texts of hand histories almost always have the shape "2021/07/15 14:00:00 ...":
// those are read here directly, by the same rules the toolkit's parsers apply to them,
// and everything else goes to the toolkit. The toolkit's date parser tries many forms in
// turn and is the bulk of the cost of a date import otherwise.

bool isAsciiSpace(wchar_t c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(wchar_t c)
{
    return c >= '0' && c <= '9';
}

bool isAsciiLetter(wchar_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The characters the toolkit's date parser skips between the parts of a date.
bool isDateDelimiter(wchar_t c)
{
    return c == '.' || c == ',' || c == '/' || c == '-' || c == '\t' || c == '\r' || c == '\n' || c == ' ';
}

// One or two digits, as a time field of the toolkit's format parser takes them.
bool readTimeField(const wchar_t* s, size_t n, size_t& pos, unsigned& value)
{
    if (pos >= n || !isDigit(s[pos]))
        return false;
    value = static_cast<unsigned>(s[pos++] - '0');
    if (pos < n && isDigit(s[pos]))
        value = value * 10 + static_cast<unsigned>(s[pos++] - '0');
    return true;
}

// "H:MM" or "H:MM:SS" at pos, the hour in 12-hour (1-12) or 24-hour form (0-23).
bool readClock(const wchar_t* s, size_t n, size_t& pos, bool twelveHour, bool withSeconds, unsigned& hour,
               unsigned& minute, unsigned& second)
{
    if (!readTimeField(s, n, pos, hour))
        return false;
    if (twelveHour ? (hour == 0 || hour > 12) : hour > 23)
        return false;
    if (pos >= n || s[pos] != ':')
        return false;
    ++pos;
    if (!readTimeField(s, n, pos, minute) || minute > 59)
        return false;
    second = 0;
    if (withSeconds)
    {
        if (pos >= n || s[pos] != ':')
            return false;
        ++pos;
        if (!readTimeField(s, n, pos, second) || second > 61)
            return false;
    }
    return true;
}

enum class Meridiem
{
    None,
    Am,
    Pm,
    Unsure,
};

// The AM/PM marker of the current locale after optional blanks at pos. Unsure when the
// text there holds characters this reader does not classify.
Meridiem readMeridiem(const wxString& text, const wchar_t* s, size_t n, size_t& pos)
{
    size_t p = pos;
    while (p < n && isAsciiSpace(s[p]))
        ++p;
    if (p < n && s[p] >= 128)
        return Meridiem::Unsure;
    if (p >= n)
        return Meridiem::None;
    wxString am, pm;
    wxDateTime::GetAmPmStrings(&am, &pm);
    if (am.empty() || pm.empty())
        return Meridiem::None;
    if (text.compare(p, pm.length(), pm) == 0)
    {
        pos = p + pm.length();
        return Meridiem::Pm;
    }
    if (text.compare(p, am.length(), am) == 0)
    {
        pos = p + am.length();
        return Meridiem::Am;
    }
    return Meridiem::None;
}

// The common shape: a date of three numbers followed by a clock time. False when the text
// has another shape, which the toolkit's parsers then read (and may still accept).
void setLocalClock(wxDateTime& value, int year, unsigned month, unsigned day, unsigned hour, unsigned minute,
                   unsigned second);

bool parseCommonShape(const wxString& text, wxDateTime& value, size_t& end)
{
#if wxUSE_UNICODE_WCHAR
    const wchar_t* s = text.wx_str();
    const size_t n = text.length();

    // The date, token by token, guessing as the toolkit's date parser does.
    size_t p = 0;
    while (p < n && isAsciiSpace(s[p]))
        ++p;
    if (p >= n || !isDigit(s[p]))
        return false;
    bool haveDay = false, haveMon = false, haveYear = false;
    unsigned day = 0, mon = 0, year = 0;
    while (p < n)
    {
        size_t q = p;
        while (q < n && isDateDelimiter(s[q]))
            ++q;
        if (q >= n)
            break;
        if (!isDigit(s[q]))
        {
            // Month and weekday names, ordinals and foreign characters: the toolkit's.
            if (s[q] >= 128 || isAsciiLetter(s[q]))
                return false;
            break;
        }
        unsigned long val = 0;
        size_t digits = 0;
        while (q < n && isDigit(s[q]))
        {
            if (++digits > 4)
                return false;
            val = val * 10 + static_cast<unsigned long>(s[q++] - '0');
        }
        bool isDay = false, isMonth = false, isYear = false;
        if (!haveMon && val > 0 && val <= 12)
            isMonth = true;
        else if (haveDay)
            isYear = true;
        else
        {
            const unsigned maxDays =
                haveMon ? wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(mon), haveYear ? year : 1976)
                        : 31;
            if (val == 0 || val > maxDays)
                isYear = true;
            else
                isDay = true;
        }
        if (isYear)
        {
            if (haveYear)
                break;
            haveYear = true;
            year = static_cast<unsigned>(val);
        }
        else if (isDay)
        {
            if (haveDay)
                break;
            haveDay = true;
            day = static_cast<unsigned>(val);
        }
        else if (isMonth)
        {
            haveMon = true;
            mon = static_cast<unsigned>(val - 1);
        }
        p = q;
    }
    if (!haveDay || !haveMon || !haveYear || year < 1900)
        return false;
    if (day > wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(mon), static_cast<int>(year)))
        return false;

    // The time, trying the toolkit's time formats in its order.
    size_t t = p;
    while (t < n && isAsciiSpace(s[t]))
        ++t;
    if (t < n && s[t] == 'T')
        ++t;
    if (t >= n || !isDigit(s[t]))
        return false;
    unsigned hour = 0, minute = 0, second = 0;
    bool matched = false;
    for (const bool withSeconds : {true, false})
    {
        size_t pos = t;
        if (readClock(s, n, pos, true, withSeconds, hour, minute, second))
        {
            const Meridiem m = readMeridiem(text, s, n, pos);
            if (m == Meridiem::Unsure)
                return false;
            if (m != Meridiem::None)
            {
                hour = hour % 12 + (m == Meridiem::Pm ? 12 : 0);
                t = pos;
                matched = true;
                break;
            }
        }
        pos = t;
        if (readClock(s, n, pos, false, withSeconds, hour, minute, second))
        {
            t = pos;
            matched = true;
            break;
        }
    }
    // A leap second rolls over into the next minute, which the toolkit's two-step reading
    // handles differently at the end of a day.
    if (!matched || second > 59)
        return false;

    setLocalClock(value, static_cast<int>(year), mon, day, hour, minute, second);
    end = t;
    return value.IsValid();
#else
    (void)text;
    (void)value;
    (void)end;
    return false;
#endif
}

// The toolkit's parsers stop wherever their format ends, also inside a number: the time
// parser reads the "20" of "2010/05/" as an hour and leaves "10/05/" for the date parser,
// which makes a date of the current year out of it. A reading that ends between two digits
// has split a number and is no reading of the text.
bool splitsNumber(const wxString& text, wxString::const_iterator stop)
{
    return stop != text.begin() && stop != text.end() && wxIsdigit(*stop) && wxIsdigit(*(stop - 1));
}

// A date and time at the start of the text; `end` is where reading stopped.
bool parseDateTime(const wxString& text, wxDateTime& value, size_t& end)
{
    if (parseCommonShape(text, value, end))
        return true;

    wxDateTime date, time;
    wxString::const_iterator endDate, endTime;
    if (date.ParseDate(text, &endDate))
    {
        if (splitsNumber(text, endDate))
            return false;
        while (endDate != text.end() && wxIsspace(*endDate))
            ++endDate;
        if (endDate != text.end() && *endDate == 'T')
            ++endDate;
        const wxString rest(endDate, text.end());
        if (!time.ParseTime(rest, &endTime) || splitsNumber(rest, endTime))
            return false;
        end = static_cast<size_t>(endDate - text.begin()) + static_cast<size_t>(endTime - rest.begin());
    }
    else
    {
        if (!time.ParseTime(text, &endTime) || splitsNumber(text, endTime))
            return false;
        while (endTime != text.end() && wxIsspace(*endTime))
            ++endTime;
        const wxString rest(endTime, text.end());
        if (!date.ParseDate(rest, &endDate) || splitsNumber(rest, endDate))
            return false;
        end = static_cast<size_t>(endTime - text.begin()) + static_cast<size_t>(endDate - rest.begin());
    }
    value.Set(date.GetDay(), date.GetMonth(), date.GetYear(), time.GetHour(), time.GetMinute(), time.GetSecond(),
              time.GetMillisecond());
    return value.IsValid();
}

// ---- Zone conversion ----------------------------------------------------------------
//
// Between local and UTC wall-clock values, with the daylight-saving state of the moment
// converted. The computer's offset comes from the C library, not the toolkit: the
// toolkit remembers the zone it saw first, which is wrong once the zone changes while the
// program runs.
//
// Asking the C library costs a look at the zone file each time, so the offsets are kept
// per hour of UTC in a small table that any thread reads without a lock. An hour is kept
// only when its first and last second have the offset of the moment asked about (no
// zone changes its offset twice within an hour), so an hour holding a change is asked
// about every time. A new TZ value is seen on the next call; a replaced zone file within
// a second.

namespace
{
constexpr int kOffsetSlots = 4096;
constexpr uint64_t kGenerationMask = 0x1FFF;
constexpr long kOffsetBias = 0x20000;

// Per slot: the hour (bits 32-63), the offset plus kOffsetBias (bits 14-31), the zone
// generation (bits 1-13) and a valid bit.
std::atomic<uint64_t> g_offsets[kOffsetSlots];
std::atomic<uint64_t> g_zoneGeneration{1};
std::atomic<uint64_t> g_zoneText{0};
std::atomic<int64_t> g_zoneFileCheckedAt{INT64_MIN / 2};
std::mutex g_zoneLock;
struct stat g_zoneFile = {};

uint64_t zoneTextHash()
{
    const char* tz = std::getenv("TZ");
    if (!tz)
        return 0;
    uint64_t h = 1469598103934665603ull;
    for (const char* c = tz; *c; ++c)
        h = (h ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
    return h | 1;
}

// The file the C library reads the zone from.
std::string zoneFilePath()
{
    const char* tz = std::getenv("TZ");
    if (!tz || !*tz)
        return "/etc/localtime";
    std::string name = tz[0] == ':' ? tz + 1 : tz;
    return !name.empty() && name[0] == '/' ? name : "/usr/share/zoneinfo/" + name;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// The generation of the zone now in force; a new TZ value or zone file starts a new one
// (and has the C library read the zone again), which makes every kept hour stale.
uint64_t zoneGeneration()
{
    const uint64_t text = zoneTextHash();
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    const bool checkFile = now - g_zoneFileCheckedAt.load(std::memory_order_relaxed) >= 1000;
    if (text == g_zoneText.load(std::memory_order_acquire) && !checkFile)
        return g_zoneGeneration.load(std::memory_order_acquire);

    std::lock_guard<std::mutex> lock(g_zoneLock);
    bool changed = text != g_zoneText.load(std::memory_order_relaxed);
    if (checkFile)
    {
        g_zoneFileCheckedAt.store(now, std::memory_order_relaxed);
        struct stat file = {};
        if (::stat(zoneFilePath().c_str(), &file) != 0)
            file = {};
        if (!sameFile(file, g_zoneFile))
        {
            g_zoneFile = file;
            changed = true;
        }
    }
    if (changed)
    {
        ::tzset();
        g_zoneText.store(text, std::memory_order_release);
        g_zoneGeneration.fetch_add(1, std::memory_order_acq_rel);
    }
    return g_zoneGeneration.load(std::memory_order_acquire);
}

bool askOffset(time_t seconds, long& offset)
{
    struct tm parts;
    if (!localtime_r(&seconds, &parts))
        return false;
    offset = parts.tm_gmtoff;
    return true;
}
} // namespace

long offsetAtSeconds(time_t seconds)
{
    const uint64_t generation = zoneGeneration() & kGenerationMask;
    const long long hour = seconds >= 0 ? seconds / 3600 : -((-static_cast<long long>(seconds) + 3599) / 3600);
    const bool keepable = hour >= INT32_MIN && hour <= INT32_MAX;
    std::atomic<uint64_t>& slot = g_offsets[static_cast<uint64_t>(hour) % kOffsetSlots];
    if (keepable)
    {
        const uint64_t entry = slot.load(std::memory_order_relaxed);
        const bool sameHour = (entry >> 32) == static_cast<uint32_t>(hour);
        if ((entry & 1) && sameHour && ((entry >> 1) & kGenerationMask) == generation)
            return static_cast<long>((entry >> 14) & 0x3FFFF) - kOffsetBias;
    }

    long offset = 0;
    if (!askOffset(seconds, offset))
        return 0;
    long first = 0;
    long last = 0;
    const time_t start = static_cast<time_t>(hour * 3600);
    if (keepable && offset > -kOffsetBias && offset < kOffsetBias && askOffset(start, first) &&
        askOffset(start + 3599, last) && first == offset && last == offset)
        slot.store(static_cast<uint64_t>(static_cast<uint32_t>(hour)) << 32 |
                       static_cast<uint64_t>(offset + kOffsetBias) << 14 | generation << 1 | 1,
                   std::memory_order_relaxed);
    return offset;
}

long localOffsetSeconds(const wxDateTime& value)
{
    const long long ms = value.GetValue().GetValue();
    time_t seconds = static_cast<time_t>(ms / 1000);
    if (ms % 1000 < 0)
        --seconds;
    return offsetAtSeconds(seconds);
}

// Days since 1970-01-01 of a Gregorian date (month 1..12).
long long daysFromCivil(long long year, unsigned month, unsigned day)
{
    year -= month <= 2;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

// The local wall-clock value of a date and time (month 0..11), as wxDateTime::Set makes
// it through the C library's mktime, which looks at the zone file each time. Away from a
// change of the zone's offset the moment follows from the kept offsets alone; within a
// day of one (no zone changes its offset twice in two days), and outside the years the
// toolkit hands to mktime, the toolkit decides as before.
void setLocalClock(wxDateTime& value, int year, unsigned month, unsigned day, unsigned hour, unsigned minute,
                   unsigned second)
{
    if (year > 1970 && year < 2037)
    {
        const long long wall = daysFromCivil(year, month + 1, day) * 86400 + hour * 3600 + minute * 60 + second;
        const long first = offsetAtSeconds(static_cast<time_t>(wall));
        const long long moment = wall - first;
        constexpr long long kDay = 25 * 3600;
        if (offsetAtSeconds(static_cast<time_t>(moment)) == first &&
            offsetAtSeconds(static_cast<time_t>(moment - kDay)) == first &&
            offsetAtSeconds(static_cast<time_t>(moment + kDay)) == first)
        {
            value = wxDateTime(static_cast<time_t>(moment));
            return;
        }
    }
    value.Set(static_cast<wxDateTime::wxDateTime_t>(day), static_cast<wxDateTime::Month>(month), year,
              static_cast<wxDateTime::wxDateTime_t>(hour), static_cast<wxDateTime::wxDateTime_t>(minute),
              static_cast<wxDateTime::wxDateTime_t>(second), 0);
}

wxDateTime localToUtc(const wxDateTime& value)
{
    return value - wxTimeSpan::Seconds(localOffsetSeconds(value));
}

wxDateTime utcToLocal(const wxDateTime& value)
{
    return value + wxTimeSpan::Seconds(localOffsetSeconds(value));
}

// The table names are ASCII; comparing them in place spares a conversion of every name
// tried into a wide text.
bool sameName(const wxString& text, const char* name)
{
    const size_t length = std::strlen(name);
    if (text.length() != length)
        return false;
    const wxStringCharType* s = text.wx_str();
    for (size_t i = 0; i < length; ++i)
        if (s[i] != static_cast<wxStringCharType>(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// As wxString::CmpNoCase: the characters compared in lower case.
bool sameNameNoCase(const wxString& text, const char* name)
{
    const size_t length = std::strlen(name);
    if (text.length() != length)
        return false;
    const wxStringCharType* s = text.wx_str();
    for (size_t i = 0; i < length; ++i)
        if (wxTolower(s[i]) != wxTolower(static_cast<wxStringCharType>(static_cast<unsigned char>(name[i]))))
            return false;
    return true;
}

const vnTimeZone* findZone(const wxString& name)
{
    for (int i = 0; i < vnTimeZoneInfoCount; ++i)
        if (sameName(name, vnTimeZoneInfo[i].name))
            return &vnTimeZoneInfo[i];
    return nullptr;
}

const vnTimeZone* findZoneNoCase(const wxString& name)
{
    for (int i = 0; i < vnTimeZoneInfoCount; ++i)
        if (sameNameNoCase(name, vnTimeZoneInfo[i].name))
            return &vnTimeZoneInfo[i];
    return nullptr;
}
}

wxString Time::GetTimeZoneOffsetString(const wxString& name)
{
    if (const vnTimeZone* zone = findZone(name))
        return zone->offsetText;
    logMessage("Time", "Warning: Time Zone '" + name + "' not found.  Assuming GMT.");
    return "+0000";
}

bool Time::isDaylightSavingsTime(const wxDateTime& when, const wxString& zone)
{
    for (int i = 0; i < vnDSTInfoCount; ++i)
    {
        if (!sameName(zone, vnDSTInfo[i].name))
            continue;
        const int year = when.GetYear();
        if (!when.IsLaterThan(wxDateTime::GetBeginDST(year, vnDSTInfo[i].rules)))
            return false;
        return when.IsEarlierThan(wxDateTime::GetEndDST(year, vnDSTInfo[i].rules));
    }
    return false;
}

bool Time::isDaylightSavingsTime(const wxString& text)
{
    wxDateTime when;
    size_t end = 0;
    if (parseDateTime(text, when, end))
    {
        wxString zone = text.Mid(end);
        zone.Trim(true).Trim(false);
        if (!zone.empty())
            return isDaylightSavingsTime(when, zone);
    }
    logMessage("Time", "Invalid Date/TimeZone: " + text);
    return false;
}

wxDateTime Time::ParseAsUTC(const wxString& text)
{
    if (text.empty())
        return wxDateTime();
    const wxStringArray pieces = wxTokenize(text, " ", false);
    if (pieces.getCount() < 2)
        return wxDateTime();
    // The date and time are UTC already; a zone word after them is not read.
    wxDateTime value;
    size_t end = 0;
    if (!parseDateTime(pieces[0] + " " + pieces[1], value, end))
        return wxDateTime();
    return value;
}

wxDateTime Time::ParseAsLocal(const wxString& text)
{
    wxDateTime value;
    size_t end = 0;
    if (!parseDateTime(text, value, end))
        return wxDateTime();
    return localToUtc(value);
}

wxDateTime Time::ParseAsESTEDT(const wxString& text)
{
    wxDateTime value;
    size_t end = 0;
    if (!parseDateTime(text, value, end))
        return wxDateTime();
    const int year = value.GetYear();
    if (value.IsStrictlyBetween(wxDateTime::GetBeginDST(year, wxDateTime::USA),
                                wxDateTime::GetEndDST(year, wxDateTime::USA)))
        value -= wxTimeSpan::Hour();
    return value + wxTimeSpan::Hours(5);
}

namespace
{
// Whether the date-time read from the text ends in a whole clock time: "H:MM" or
// "H:MM:SS", perhaps followed by the AM/PM marker. A text cut inside its time ("12",
// "12:3", "12:34:5") is read by the toolkit all the same, as a time nobody wrote.
bool endsInWholeClock(const wxString& dateTime)
{
    wxString clock = dateTime;
    clock.Trim(true);
    size_t n = clock.length();
    while (n > 0 && isAsciiLetter(clock[n - 1]))
        --n;
    clock.Truncate(n);
    clock.Trim(true);
    n = clock.length();
    // Two-digit fields back from the end, each after a colon; the hour before the first.
    int fields = 0;
    while (n >= 3 && isDigit(clock[n - 1]) && isDigit(clock[n - 2]) && clock[n - 3] == ':')
    {
        n -= 3;
        ++fields;
    }
    return fields >= 1 && fields <= 2 && n > 0 && isDigit(clock[n - 1]);
}

wxDateTime legacyParse(const wxString& text, bool inUtc, bool whole)
{
    wxDateTime value;
    size_t end = 0;
    if (!parseDateTime(text, value, end))
        return wxDateTime();
    if (whole && !endsInWholeClock(text.Left(end)))
        return wxDateTime();

    wxString zone = text.Mid(end);
    if (zone.empty())
        return inUtc ? localToUtc(value) : value;

    zone.Replace(wxS("("), wxString());
    zone.Replace(wxS(")"), wxString());
    zone.Trim(true).Trim(false);
    for (int i = 0; i < vnLegacyTimeZoneInfoCount; ++i)
    {
        if (sameName(zone, vnLegacyTimeZoneInfo[i].name))
        {
            zone = vnLegacyTimeZoneInfo[i].abbreviation;
            break;
        }
    }

    long offset = 0;
    const bool hasSign = !zone.empty() && (zone[0] == '+' || zone[0] == '-');
    if (zone.length() >= 5 && zone.StartsWith(wxS("UTC")) && zone.Mid(3).IsNumber())
    {
        offset = static_cast<long>(wxGetAsInt(zone.Mid(3), 10, 0)) * 3600;
    }
    else if (hasSign && zone.length() >= 4)
    {
        const long hours = wxGetAsInt(zone.Mid(1, 2), 10, 0);
        const long minutes = wxGetAsInt(zone.Right(2), 10, 0);
        offset = (hours * 60 + minutes) * 60;
        if (zone[0] == '-')
            offset = -offset;
    }
    else if (hasSign && zone.Mid(1).IsNumber())
    {
        offset = static_cast<long>(wxGetAsInt(zone, 10, 0)) * 3600;
    }
    else if (const vnTimeZone* row = findZoneNoCase(zone))
    {
        offset = row->zone.GetOffset();
    }
    else if (whole)
    {
        return wxDateTime();
    }
    else
    {
        logMessage("ParseDate", "Warning: Time Zone '" + zone + "' not found.  Assuming GMT. (" + text + ")");
    }

    value -= wxTimeSpan::Seconds(offset);
    return inUtc ? value : utcToLocal(value);
}
} // namespace

wxDateTime Time::LegacyParseDate(const wxString& text, bool inUtc)
{
    return legacyParse(text, inUtc, false);
}

wxDateTime Time::ParseWholeDate(const wxString& text, bool inUtc)
{
    return legacyParse(text, inUtc, true);
}

void Time::getMonthBeginningEnd(int month, int year, wxDateTime* first, wxDateTime* last)
{
    if (!first || !last)
        return;
    *first = LegacyParseDate(wxString::Format("%d/%d/%d 00:00:00", year, month, 1), false);
    *last = *first + wxDateSpan::Month() - wxDateSpan::Day();
}
