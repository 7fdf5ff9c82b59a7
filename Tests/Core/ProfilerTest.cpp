/*
 * Checks the profiler's duration format, its clocks and the section report it writes to the log.
 * The report tests run inside a temporary user folder, so the log they read back holds their own
 * lines. Sections reach the flush through a static list shared by the whole program; the helper
 * that registers them holds the list's mutex while it changes it. Declaration order matters in
 * these tests: the log comes first, then the sections, then their registrations, so that
 * destruction removes a section from the list before the section itself dies.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <thread>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/Profiler.h"
#include "Support/TestSupport.h"

namespace
{
// Logging into a temporary user folder for one test; the log's text is read back.
class ScopedLog
{
public:
    ScopedLog()
    {
        // The folder must be set before logInit, because the log files are opened beneath it.
        Options::setUserDirectory(m_dir.path());
        logInit(true);
    }
    ~ScopedLog()
    {
        // The log is closed while its folder still exists; m_dir is destroyed after this body has
        // run.
        logShutdownForTests();
        ApplicationOptions::setLoggingOverride(false);
        Options::setUserDirectory(wxString());
    }
    std::string text() const { return TestSupport::readFile(Options::getLogDirectory() + "/Velvane4.log"); }

private:
    TestSupport::TempDir m_dir;
};

// Registers a section for the test's life.
class ScopedSection
{
public:
    explicit ScopedSection(Profiler& section)
    {
        std::lock_guard<std::recursive_mutex> lock(Profiler::m_profiles_cs);
        // The list receives the section's address, so the section has to outlive this object.
        Profiler::m_profiles.add(&section);
    }
    ~ScopedSection()
    {
        std::lock_guard<std::recursive_mutex> lock(Profiler::m_profiles_cs);
        Profiler::m_profiles.release();
    }
};
} // namespace

TEST(Profiler, FormatBands)
{
    struct Case
    {
        double seconds;
        const char* expected;
    };
    // The bands also differ in decimals: 0.0015 s is above the millisecond bound and rounds to
    // "2ms", while 0.001 s falls below it and keeps four decimals. A negative value exceeds no
    // bound, so -0.25 lands in the lowest band.
    const Case cases[] = {
        {0, "-"},
        {std::numeric_limits<double>::quiet_NaN(), "-"},
        {90, "1.50m"},
        {60.6, "1.01m"},
        {60, "60.00s"}, // each bound belongs to the lower band
        {2.5, "2.50s"},
        {1, "1000ms"},
        {0.25, "250ms"},
        {0.0015, "2ms"},
        {0.001, "1.0000ms"},
        {0.0005, "0.5000ms"},
        {-0.25, "-250.0000ms"},
        {3600, "60.00m"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Profiler::format(c.seconds), c.expected) << c.seconds;
}

TEST(Profiler, ClocksCountFromTheStartsWholeSecond)
{
    Profiler::init();
    const double t0 = Profiler::time();
    const double tick0 = Profiler::tick();
    // Only the whole seconds of the start are subtracted: a reading right after it lies in
    // [0, 1] and never below.
    EXPECT_GE(t0, 0.0);
    // The start's fraction of a second is below 1; the rest is slack for a slow machine.
    EXPECT_LE(t0, 1.5);
    const double sinceEpoch = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_NEAR(tick0, sinceEpoch, 1.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double elapsed = Profiler::time() - t0;
    EXPECT_GE(elapsed, 0.019);
    EXPECT_LT(elapsed, 5.0);
}

TEST(Profiler, SectionsCountRunsAndResetOnFlushInfo)
{
    ScopedLog log;
    Profiler section("Query");
    section.add(0.5);
    section.add(1.0);
    EXPECT_EQ(section.getRunCount(), 2);
    EXPECT_DOUBLE_EQ(section.getTotalTime(), 1.5);
    // The logged average is 1.5 s over 2 runs, 0.75, and the counters restart at zero.
    section.flushInfo();
    EXPECT_EQ(section.getRunCount(), 0);
    EXPECT_EQ(section.getTotalTime(), 0.0);
    EXPECT_NE(log.text().find("[Profiler] Section: Query Times: 2; Avg Exec Time: 0.75000000"), std::string::npos)
        << log.text();
}

TEST(Profiler, FlushLogsEveryRegisteredSectionInOrder)
{
    ScopedLog log;
    Profiler first("First");
    Profiler second("Second");
    first.add(0.125);
    ScopedSection a(first);
    ScopedSection b(second);
    Profiler::flush();
    const std::string text = log.text();
    const size_t firstAt = text.find("Section: First Times: 1; Avg Exec Time: 0.12500000");
    // A section without runs prints the quotient 0 / 0 as the C library does.
    const size_t secondAt = text.find("Section: Second Times: 0; Avg Exec Time: ");
    ASSERT_NE(firstAt, std::string::npos) << text;
    ASSERT_NE(secondAt, std::string::npos) << text;
    EXPECT_LT(firstAt, secondAt);
    EXPECT_NE(text.find("nan", secondAt), std::string::npos);
    EXPECT_EQ(first.getRunCount(), 0);
}

TEST(Profiler, FlushWithoutSectionsWritesNothing)
{
    ScopedLog log;
    logMessage("Test", "marker");
    const std::string before = log.text();
    ASSERT_NE(before.find("marker"), std::string::npos);
    Profiler::flush();
    EXPECT_EQ(log.text(), before);
}
