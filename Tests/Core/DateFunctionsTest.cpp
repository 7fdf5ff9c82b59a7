/*
 * Checks the date formatter, the millisecond clock and the bounded random numbers. The format
 * tests build their moments with march5 and fix the process zone with ScopedTimeZone, so the
 * expected texts do not depend on the machine's own zone. The clock test compares two readings
 * with each other and with the profiler they follow. The random tests check ranges and rough
 * evenness, since the values themselves differ with each seed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Core/DateFunctions.h"
#include "Support/TestSupport.h"
#include "Core/Profiler.h"

using TestSupport::ScopedTimeZone;

namespace
{
// 5 March 2024 at the given local time.
wxDateTime march5(int hour, int minute, int second = 0, int millisecond = 0)
{
    return wxDateTime(5, wxDateTime::Mar, 2024, static_cast<wxDateTime::wxDateTime_t>(hour),
                      static_cast<wxDateTime::wxDateTime_t>(minute), static_cast<wxDateTime::wxDateTime_t>(second),
                      static_cast<wxDateTime::wxDateTime_t>(millisecond));
}
} // namespace

TEST(DateFormat, EveryStyleOfOneMorning)
{
    // The zone must be set before march5 runs, because wxDateTime turns the given local time into
    // an instant using the zone in force at that moment.
    ScopedTimeZone zone("America/New_York");
    const wxDateTime t = march5(9, 7, 3, 45);
    struct Case
    {
        const char* style;
        const char* expected;
    };
    // Styles match without regard to case. An empty or unknown style, or one with a trailing
    // blank, falls back to "datetime". The 12-hour styles pad the hour with a blank to two places,
    // hence the two blanks before 9:07.
    const Case cases[] = {
        {"datetime", "2024/03/05 09:07"},
        {"datetimes", "2024/03/05 09:07:03"},
        {"datetimesm", "2024/03/05 09:07:03.045"},
        {"date", "2024/03/05"},
        {"time", "09:07"},
        {"times", "09:07:03"},
        {"datetime ampm", "2024/03/05  9:07 am"},
        {"time ampm", " 9:07 am"},
        {"DATETIME", "2024/03/05 09:07"},
        {"DateTime", "2024/03/05 09:07"},
        {"TimeS", "09:07:03"},
        {"Time AmPm", " 9:07 am"},
        {"", "2024/03/05 09:07"},
        {"fortnight", "2024/03/05 09:07"},
        {"datetime ", "2024/03/05 09:07"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wxFormatDateTime(t, c.style), c.expected) << "'" << c.style << "'";
    EXPECT_EQ(wxFormatDate(t), "2024/03/05");
}

TEST(DateFormat, TwelveHourClock)
{
    ScopedTimeZone zone("America/New_York");
    struct Case
    {
        int hour;
        int minute;
        const char* expected;
    };
    // Hour 0 shows as 12 am and hour 12 as 12 pm; from 13 on, 12 is subtracted, so 13:05 becomes "
    // 1:05 pm".
    const Case cases[] = {
        {0, 5, "12:05 am"}, {11, 59, "11:59 am"}, {12, 30, "12:30 pm"}, {13, 5, " 1:05 pm"}, {23, 0, "11:00 pm"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(wxFormatDateTime(march5(c.hour, c.minute), "time ampm"), c.expected) << c.hour;
        EXPECT_EQ(wxFormatDateTime(march5(c.hour, c.minute), "datetime ampm"), wxString("2024/03/05 ") + c.expected);
    }
}

TEST(DateFormat, UsesTheLocalTimeOfTheMoment)
{
    // One instant, two zones: the texts follow the process's local time.
    const wxDateTime instant = wxDateTime(static_cast<time_t>(1709647623)); // 2024-03-05 14:07:03 UTC
    {
        ScopedTimeZone zone("America/New_York");
        EXPECT_EQ(wxFormatDateTime(instant, "datetimes"), "2024/03/05 09:07:03");
    }
    {
        ScopedTimeZone zone("Europe/Berlin");
        EXPECT_EQ(wxFormatDateTime(instant, "datetimes"), "2024/03/05 15:07:03");
        // This instant is midnight of 6 March in Berlin, so a date taken from UTC would still read
        // 2024/03/05.
        EXPECT_EQ(wxFormatDate(wxDateTime(static_cast<time_t>(1709679600))), "2024/03/06"); // 23:00 UTC
    }
}

TEST(DateFormat, VeryLongDateUsesTheToolkitsNames)
{
    ScopedTimeZone zone("America/New_York");
    // The names come from the C library's current locale, which is "C" in this program.
    EXPECT_EQ(wxFormatDateTime(march5(9, 7), "verylongdate"), "Tuesday, March 05, 2024");
    EXPECT_EQ(wxFormatDateTime(march5(9, 7), "VeryLongDate"), "Tuesday, March 05, 2024");
}

TEST(DateFormat, InvalidDateForEveryStyle)
{
    // A default-constructed wxDateTime is invalid. Even empty and unknown styles must give the
    // fixed text, so validity outranks the fallback to "datetime".
    const wxDateTime invalid;
    for (const char* style : {"datetime", "datetimes", "datetimesm", "date", "time", "times", "datetime ampm",
                              "time ampm", "verylongdate", "", "other"})
        EXPECT_EQ(wxFormatDateTime(invalid, style), "Invalid Date") << style;
    EXPECT_EQ(wxFormatDate(invalid), "Invalid Date");
}

TEST(DateClock, MillisecondsFollowTheProfilerClock)
{
    Profiler::init();
    const int before = vnxGetTime();
    const double profilerBefore = Profiler::time();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const int after = vnxGetTime();
    // Counted from the start's whole second, so a fresh reading lies within [0, 1000 + slack].
    EXPECT_GE(before, 0);
    EXPECT_LT(before, 2000);
    // sleep_for waits at least the requested time, so 30 is a firm lower bound. The upper bound is
    // wide to allow for a busy machine.
    EXPECT_GE(after - before, 30);
    EXPECT_LT(after - before, 5000);
    // The profiler counts in seconds, hence the factor 1000. The tolerance of 50 ms covers the
    // time between the two readings.
    EXPECT_NEAR(static_cast<double>(before), profilerBefore * 1000, 50);
}

TEST(DateRandom, OneAlwaysGivesZero)
{
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(vnxRandom32UpTo(1), 0);
    EXPECT_EQ(vnxRandom32UpTo(0), 0);
    EXPECT_EQ(vnxRandom32UpTo(-5), 0);
}

TEST(DateRandom, FiftyTwoCardsAllAppearAndNoneBeyond)
{
    vnxRandomSeed();
    std::vector<int> counts(52, 0);
    // 20,800 draws give 400 expected per value with a standard deviation of about 20, so the
    // bounds 250 and 560 lie more than seven deviations away.
    const int draws = 52 * 400;
    for (int i = 0; i < draws; ++i)
    {
        const int v = vnxRandom32UpTo(52);
        // These checks stop the test instead of going on, because v indexes counts and a value out
        // of range would write outside the vector.
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 52);
        ++counts[static_cast<size_t>(v)];
    }
    // Uniform: every value near 400 (bounds far outside chance, but a modulo or bit bias
    // of the size such bugs give would still show).
    for (int v = 0; v < 52; ++v)
    {
        EXPECT_GT(counts[static_cast<size_t>(v)], 250) << v;
        EXPECT_LT(counts[static_cast<size_t>(v)], 560) << v;
    }
}

TEST(DateRandom, LargeAndPowerOfTwoBounds)
{
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
    {
        const int v = vnxRandom32UpTo(2);
        ASSERT_TRUE(v == 0 || v == 1);
        seen.insert(v);
        const int big = vnxRandom32UpTo(2147483647);
        ASSERT_GE(big, 0);
        const int pow2 = vnxRandom32UpTo(1024);
        ASSERT_GE(pow2, 0);
        ASSERT_LT(pow2, 1024);
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST(DateRandom, ReseedingGivesANewSequence)
{
    vnxRandomSeed();
    std::vector<int> first;
    for (int i = 0; i < 16; ++i)
        first.push_back(vnxRandom32UpTo(1 << 30));
    vnxRandomSeed();
    std::vector<int> second;
    for (int i = 0; i < 16; ++i)
        second.push_back(vnxRandom32UpTo(1 << 30));
    // Both seedings happen within moments, so a seed that changes only once a second would repeat
    // the sequence. Sixteen equal draws below 2^30 by chance are practically impossible.
    EXPECT_NE(first, second);
}
