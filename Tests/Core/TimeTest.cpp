// Zone tables, daylight-saving queries and the date parsers, under two real time zones.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include <wx/arrstr.h>
#include <wx/datetime.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/Time.h"
#include "Support/TestSupport.h"

using TestSupport::ScopedTimeZone;

namespace
{
// The date and time of a value as read in the computer's zone.
std::string wall(const wxDateTime& value)
{
    if (!value.IsValid())
        return "invalid";
    return std::string(value.Format("%Y-%m-%d %H:%M:%S").utf8_str());
}

wxDateTime local(int day, wxDateTime::Month month, int year, int hour, int minute = 0)
{
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), month, year,
                      static_cast<wxDateTime::wxDateTime_t>(hour), static_cast<wxDateTime::wxDateTime_t>(minute));
}

// Runs every test of the suite under one of the two zones and keeps a log of its own.
class TimeZoneTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        m_zone = new ScopedTimeZone(GetParam());
        Options::setUserDirectory(m_dir.path());
        logShutdownForTests();
        ApplicationOptions::setLoggingOverride(true);
        logInit(true);
    }
    void TearDown() override
    {
        logShutdownForTests();
        ApplicationOptions::setLoggingOverride(false);
        Options::setUserDirectory(wxString());
        delete m_zone;
    }

    bool inNewYork() const { return std::string(GetParam()) == "America/New_York"; }

    // The texts of the log lines written under the component.
    std::vector<wxString> logged(const wxString& component) const
    {
        return TestSupport::logTexts(Options::getLogDirectory() + "/Velvane4.log", component);
    }

    TestSupport::TempDir m_dir;
    ScopedTimeZone* m_zone = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Zones, TimeZoneTest, ::testing::Values("America/New_York", "Europe/Berlin"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(std::string(info.param).find('/') + 1);
                         });
}

TEST(TimeTables, HoldTheRowsInTheirSearchOrder)
{
    ASSERT_EQ(vnTimeZoneInfoCount, 58);
    EXPECT_STREQ(vnTimeZoneInfo[0].name, "");
    EXPECT_STREQ(vnTimeZoneInfo[57].name, "COT");
    // Every zone offset agrees with its offset text.
    for (int i = 0; i < vnTimeZoneInfoCount; ++i)
    {
        const wxString text = vnTimeZoneInfo[i].offsetText;
        long hours = 0, minutes = 0;
        ASSERT_TRUE(text.Mid(1, 2).ToLong(&hours)) << vnTimeZoneInfo[i].name;
        ASSERT_TRUE(text.Mid(3, 2).ToLong(&minutes)) << vnTimeZoneInfo[i].name;
        const long seconds = (hours * 60 + minutes) * 60 * (text[0] == '-' ? -1 : 1);
        EXPECT_EQ(vnTimeZoneInfo[i].zone.GetOffset(), seconds) << vnTimeZoneInfo[i].name;
    }
    EXPECT_EQ(vnDSTInfoCount, 11);
    ASSERT_EQ(vnLegacyTimeZoneInfoCount, 7);
    EXPECT_STREQ(vnLegacyTimeZoneInfo[5].abbreviation, "AKST");
}

TEST_P(TimeZoneTest, OffsetTextComparesNamesWithTheirCase)
{
    EXPECT_EQ(Time::GetTimeZoneOffsetString("EST"), "-0500");
    EXPECT_EQ(Time::GetTimeZoneOffsetString("ACST"), "+0930");
    EXPECT_EQ(Time::GetTimeZoneOffsetString("IST"), "+0200");
    EXPECT_EQ(Time::GetTimeZoneOffsetString("MSKS"), "+0400");
    EXPECT_EQ(Time::GetTimeZoneOffsetString(""), "+0000");
    EXPECT_TRUE(logged("Time").empty()) << "the empty name is the first row";

    EXPECT_EQ(Time::GetTimeZoneOffsetString("est"), "+0000");
    const std::vector<wxString> lines = logged("Time");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Warning: Time Zone 'est' not found.  Assuming GMT.");
}

TEST_P(TimeZoneTest, DaylightSavingFollowsTheRuleSetOfTheName)
{
    struct Case
    {
        wxDateTime when;
        const char* zone;
        bool expected;
    };
    const Case cases[] = {
        {local(15, wxDateTime::Jul, 2021, 12), "ET", true},
        {local(15, wxDateTime::Jul, 2021, 12), "EST", true},
        {local(15, wxDateTime::Jul, 2021, 12), "EDT", false},  // no rule name
        {local(15, wxDateTime::Jul, 2021, 12), "BST", false},
        {local(15, wxDateTime::Jul, 2021, 12), "CEST", false},
        {local(1, wxDateTime::Mar, 2021, 12), "ET", false},
        {local(15, wxDateTime::Jul, 2021, 12), "GMT", true},  // UK rules
        {local(15, wxDateTime::Jul, 2021, 12), "CET", true},
        {local(15, wxDateTime::Jan, 2021, 12), "CET", false},
        // Between the European and the US start: only the US has begun.
        {local(20, wxDateTime::Mar, 2021, 12), "PT", true},
        {local(20, wxDateTime::Mar, 2021, 12), "EET", false},
        // Between the European and the US end.
        {local(3, wxDateTime::Nov, 2021, 12), "AKT", true},
        {local(3, wxDateTime::Nov, 2021, 12), "WET", false},
        {local(15, wxDateTime::Jul, 2021, 12), "et", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Time::isDaylightSavingsTime(c.when, c.zone), c.expected) << c.zone << " " << wall(c.when);
    EXPECT_FALSE(Time::isDaylightSavingsTime(local(15, wxDateTime::Jul, 2021, 12), "XYZ"));
    EXPECT_TRUE(logged("Time").empty()) << "an unknown name is no error here";
}

TEST_P(TimeZoneTest, DaylightSavingOfOneTextReadsTheZoneAfterTheTime)
{
    EXPECT_TRUE(Time::isDaylightSavingsTime("2021/07/15 12:00:00 ET"));
    // "EST" and "GMT" after the time are rule names here, not zones to convert.
    EXPECT_TRUE(Time::isDaylightSavingsTime("2021/07/15 12:00:00 EST"));
    EXPECT_TRUE(Time::isDaylightSavingsTime("2021/07/15 12:00:00 GMT"));
    EXPECT_TRUE(Time::isDaylightSavingsTime("July 15, 2021 12:00:00 GMT"));
    EXPECT_FALSE(Time::isDaylightSavingsTime("2021/01/15 12:00:00   CET  "));
    EXPECT_TRUE(logged("Time").empty());

    EXPECT_FALSE(Time::isDaylightSavingsTime("2021/07/15 12:00:00"));
    EXPECT_FALSE(Time::isDaylightSavingsTime("2021/07/15 12:00:00   "));
    EXPECT_FALSE(Time::isDaylightSavingsTime("no date at all ET"));
    const std::vector<wxString> lines = logged("Time");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Invalid Date/TimeZone: 2021/07/15 12:00:00");
    EXPECT_EQ(lines[1], "Invalid Date/TimeZone: 2021/07/15 12:00:00   ");
    EXPECT_EQ(lines[2], "Invalid Date/TimeZone: no date at all ET");
}

TEST_P(TimeZoneTest, ParseAsUtcTakesDateAndTimeAsTheyAre)
{
    EXPECT_EQ(wall(Time::ParseAsUTC("2021/07/15 12:00:00 UTC")), "2021-07-15 12:00:00");
    EXPECT_EQ(wall(Time::ParseAsUTC("  2021/07/15    12:00:00  ")), "2021-07-15 12:00:00");
    EXPECT_EQ(wall(Time::ParseAsUTC("2021/07/15")), "invalid");
    EXPECT_EQ(wall(Time::ParseAsUTC("")), "invalid");
    EXPECT_EQ(wall(Time::ParseAsUTC("hello world")), "invalid");
}

TEST_P(TimeZoneTest, ParseAsLocalConvertsFromTheComputersZone)
{
    const bool ny = inNewYork();
    EXPECT_EQ(wall(Time::ParseAsLocal("2021/07/15 08:00:00")), ny ? "2021-07-15 12:00:00" : "2021-07-15 06:00:00");
    EXPECT_EQ(wall(Time::ParseAsLocal("2021/01/15 08:00:00")), ny ? "2021-01-15 13:00:00" : "2021-01-15 07:00:00");
    EXPECT_EQ(wall(Time::ParseAsLocal("garbage")), "invalid");
}

TEST_P(TimeZoneTest, ParseAsEasternCountsFourHoursInSummerAndFiveInWinter)
{
    EXPECT_EQ(wall(Time::ParseAsESTEDT("2021/07/15 08:00:00")), "2021-07-15 12:00:00");
    EXPECT_EQ(wall(Time::ParseAsESTEDT("2021/01/15 08:00:00")), "2021-01-15 13:00:00");
    EXPECT_EQ(wall(Time::ParseAsESTEDT("2021/12/31 22:30:00")), "2022-01-01 03:30:00");
    EXPECT_EQ(wall(Time::ParseAsESTEDT("not a date")), "invalid");
}

TEST_P(TimeZoneTest, LegacyParseReadsEveryFormOfZone)
{
    struct Case
    {
        const char* text;
        const char* utc;
    };
    const Case cases[] = {
        // Generic names count as standard time, also in July.
        {"2021/07/15 08:00:00 ET", "2021-07-15 13:00:00"},
        {"2021/07/15 08:00:00 AKT", "2021-07-15 17:00:00"},
        {"2021/07/15 08:00:00 KT", "2021-07-14 23:00:00"},
        // Table names, in any case, in parentheses or not.
        {"2021/07/15 14:00:00 (CEST)", "2021-07-15 12:00:00"},
        {"2021/07/15 14:00:00 (cest)", "2021-07-15 12:00:00"},
        {"2021/07/15 14:00:00 CEST", "2021-07-15 12:00:00"},
        {"2021/07/15 12:00:00 EST", "2021-07-15 17:00:00"},
        {"2021/07/15 12:00:00 EDT", "2021-07-15 16:00:00"},
        {"2021/07/15 12:00:00 GMT", "2021-07-15 12:00:00"},
        {"2021/07/15 12:00:00 ACST", "2021-07-15 02:30:00"},
        // Numeric offsets.
        {"2021/07/15 14:00:00 +0200", "2021-07-15 12:00:00"},
        {"2021/07/15 14:00:00 -0330", "2021-07-15 17:30:00"},
        {"2021/07/15 14:00:00 +05:30", "2021-07-15 08:30:00"},
        {"2021/07/15 14:00:00 +2", "2021-07-15 12:00:00"},
        {"2021/07/15 14:00:00 -5", "2021-07-15 19:00:00"},
        {"2021/07/15 14:00:00 UTC+2", "2021-07-15 12:00:00"},
        {"2021/07/15 14:00:00 UTC-5", "2021-07-15 19:00:00"},
        {"2021/07/15 14:00:00 UTC", "2021-07-15 14:00:00"},
        // Only parentheses: the empty name, which is GMT.
        {"2021/07/15 14:00:00 ()", "2021-07-15 14:00:00"},
        // Other date and time forms.
        {"July 15, 2021 08:00:00 EDT", "2021-07-15 12:00:00"},
        {"July 15, 2021 14:00:00 UTC+2", "2021-07-15 12:00:00"},
        {"Jul 15 2021 14:00:00 -0330", "2021-07-15 17:30:00"},
        {"15.07.2021 14:00 +0100", "2021-07-15 13:00:00"},
        {"2021-07-15T14:00:00 +0200", "2021-07-15 12:00:00"},
        {"2021/07/15 02:00:00 PM ET", "2021-07-15 19:00:00"},
        {"2021/07/15 12:30 AM CET", "2021-07-14 23:30:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wall(Time::LegacyParseDate(c.text, true)), c.utc) << c.text;
    EXPECT_TRUE(logged("ParseDate").empty());
}

TEST_P(TimeZoneTest, LegacyParseGivesLocalValuesWithoutInUtc)
{
    const bool ny = inNewYork();
    EXPECT_EQ(wall(Time::LegacyParseDate("2021/07/15 14:00:00 CEST", false)),
              ny ? "2021-07-15 08:00:00" : "2021-07-15 14:00:00");
    EXPECT_EQ(wall(Time::LegacyParseDate("2021/01/15 14:00:00 CET", false)),
              ny ? "2021-01-15 08:00:00" : "2021-01-15 14:00:00");
    EXPECT_EQ(wall(Time::LegacyParseDate("2021/07/15 08:00:00 ET", false)),
              ny ? "2021-07-15 09:00:00" : "2021-07-15 15:00:00");

    // Nothing after the time: local time, returned as parsed or converted to UTC.
    EXPECT_EQ(wall(Time::LegacyParseDate("2021/07/15 08:00:00", false)), "2021-07-15 08:00:00");
    EXPECT_EQ(wall(Time::LegacyParseDate("2021/07/15 08:00:00", true)),
              ny ? "2021-07-15 12:00:00" : "2021-07-15 06:00:00");
    EXPECT_EQ(wall(Time::LegacyParseDate("2021/01/15 08:00:00", true)),
              ny ? "2021-01-15 13:00:00" : "2021-01-15 07:00:00");
    // A blank after the time is a zone text: the empty name, GMT.
    EXPECT_EQ(wall(Time::LegacyParseDate("2021/07/15 08:00:00 ", true)), "2021-07-15 08:00:00");

    EXPECT_EQ(wall(Time::LegacyParseDate("", true)), "invalid");
    EXPECT_EQ(wall(Time::LegacyParseDate("no date here", false)), "invalid");
}

TEST_P(TimeZoneTest, LegacyParseWarnsAboutAnUnknownZoneAndAssumesGmt)
{
    EXPECT_EQ(wall(Time::LegacyParseDate("2021/07/15 12:00:00 XYZ", true)), "2021-07-15 12:00:00");
    EXPECT_EQ(wall(Time::LegacyParseDate("2021/07/15 12:00:00 (Moon Time)", true)), "2021-07-15 12:00:00");
    const std::vector<wxString> lines = logged("ParseDate");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Warning: Time Zone 'XYZ' not found.  Assuming GMT. (2021/07/15 12:00:00 XYZ)");
    // The zone text as read: without its parentheses and outer blanks.
    EXPECT_EQ(lines[1], "Warning: Time Zone 'Moon Time' not found.  Assuming GMT. (2021/07/15 12:00:00 (Moon Time))");
}

// The toolkit's parsers stop where their format ends, also inside a number: a date cut
// after its month ("2010/05/") was read as the hour 20 of the "2010" and the date
// "10/05" of the current year.
TEST_P(TimeZoneTest, ACutDateIsNoDate)
{
    for (const char* text : {"2010/05/", "2010/05/ ET", "2010/05"})
    {
        EXPECT_EQ(wall(Time::LegacyParseDate(text, true)), "invalid") << text;
        EXPECT_EQ(wall(Time::ParseAsLocal(text)), "invalid") << text;
        EXPECT_EQ(wall(Time::ParseWholeDate(text, true)), "invalid") << text;
    }
}

// A header's date must be read whole: a text cut inside its time or zone, or with more
// after it, is refused, where the free-form reading makes a time of what is left.
TEST_P(TimeZoneTest, WholeDateRefusesATextCutShortOrWithMoreAfterIt)
{
    struct Case
    {
        const char* text;
        const char* utc; // "invalid" when refused
    };
    const Case cases[] = {
        {"2010/05/06 12:34:56 ET", "2010-05-06 17:34:56"},
        {"2010/05/06 12:34 ET", "2010-05-06 17:34:00"},
        {"2007/10/15  05:34:03 (ET)", "2007-10-15 10:34:03"},
        {"2019/06/26 20:34 CET", "2019-06-26 19:34:00"},
        {"2021/07/15 02:00:00 PM ET", "2021-07-15 19:00:00"},
        {"2021/07/15 14:00:00 +0200", "2021-07-15 12:00:00"},
        {"2010/05/06", "invalid"},
        {"2010/05/06 1", "invalid"},
        {"2010/05/06 12", "invalid"},
        {"2010/05/06 12:", "invalid"},
        {"2010/05/06 12:3", "invalid"},
        {"2010/05/06 12:34:5", "invalid"},
        {"2010/05/06 12:34:56 E", "invalid"},
        {"2010/05/06 12:34:56 ET and more", "invalid"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wall(Time::ParseWholeDate(c.text, true)), c.utc) << c.text;
    // Refused quietly: the caller reports the text.
    EXPECT_TRUE(logged("ParseDate").empty());
    // The free-form reading keeps accepting what it always did.
    EXPECT_EQ(wall(Time::LegacyParseDate("2010/05/06 12:3 ET", true)), "2010-05-06 17:03:00");
}

TEST_P(TimeZoneTest, MonthBeginningAndEndAreLocalMidnights)
{
    wxDateTime first, last;
    Time::getMonthBeginningEnd(2, 2024, &first, &last);
    EXPECT_EQ(wall(first), "2024-02-01 00:00:00");
    EXPECT_EQ(wall(last), "2024-02-29 00:00:00");
    // The month in which summer time starts, in both zones.
    Time::getMonthBeginningEnd(3, 2021, &first, &last);
    EXPECT_EQ(wall(first), "2021-03-01 00:00:00");
    EXPECT_EQ(wall(last), "2021-03-31 00:00:00");
    Time::getMonthBeginningEnd(12, 2021, &first, &last);
    EXPECT_EQ(wall(last), "2021-12-31 00:00:00");

    wxDateTime untouched = local(1, wxDateTime::Jan, 2000, 5);
    Time::getMonthBeginningEnd(6, 2021, &untouched, nullptr);
    EXPECT_EQ(wall(untouched), "2000-01-01 05:00:00");
}

// Without a zone after it, a text must read exactly as the toolkit's own free-form parser
// reads it, whichever way this module takes to get there.
TEST_P(TimeZoneTest, DateAndTimeReadAsTheToolkitReadsThem)
{
    const char* texts[] = {
        "2021/07/15 08:00:00",  "2021-07-15 8:05",     "07/15/2021 08:00:00",   "15.07.2021 23:59:59",
        "1/2/2021 3:04:05",     "2021/07/15 12:00:00 AM", "2021/07/15 12:00:00 PM", "2021/07/15 11:30 PM",
        "2021/07/15 11:30PM",   "2021/07/15T08:00:00", "2021/07/15  08:00:00",  "  2021/07/15 08:00:00",
        "July 15, 2021 08:00:00", "15 Jul 2021 8:00",  "12:00:00 2021/07/15",   "2021/07/15 8",
        "2021/02/29 10:00:00",  "2021/07/15 24:00:00", "2021/07/15 08:60:00",   "15/07/21 08:00:00",
        "2021/03/14 02:30:00",  "2021/03/28 02:30:00", "2021/11/07 01:30:00",   "2021/10/31 02:30:00",
        "2021,07,15 08:00:00",  "2021/07/15 08:00:00:00",
    };
    for (const char* text : texts)
    {
        const wxString input(text);
        wxDateTime expected;
        wxString::const_iterator end;
        const bool ok = expected.ParseDateTime(input, &end);
        const wxDateTime got = Time::LegacyParseDate(input, false);
        if (!ok)
        {
            EXPECT_FALSE(got.IsValid()) << text;
            continue;
        }
        if (end != input.end())
            continue;  // something follows that this module reads as a zone
        EXPECT_EQ(wall(got), wall(expected)) << text;
    }
}

// The computer's offsets are kept per hour: every hour around the changes of the zones
// that change at a half hour or by half an hour, read after switching zones back and
// forth in one process, must give what the zone says at that moment.
TEST(TimeZoneOffsets, HoursAroundChangesFollowTheZoneInForce)
{
    const struct
    {
        const char* zone;
        const char* utc; // a moment near one of the zone's changes
    } cases[] = {
        {"Europe/Berlin", "2021-03-28 00:59:59"},       {"Europe/Berlin", "2021-03-28 01:00:00"},
        {"Europe/Berlin", "2021-10-31 00:30:00"},       {"Europe/Berlin", "2021-10-31 01:30:00"},
        {"America/New_York", "2021-03-14 06:59:00"},    {"America/New_York", "2021-03-14 07:00:00"},
        {"Australia/Lord_Howe", "2021-04-03 14:45:00"}, {"Australia/Lord_Howe", "2021-04-03 15:15:00"},
        {"America/St_Johns", "2021-03-14 05:29:00"},    {"America/St_Johns", "2021-03-14 05:31:00"},
        {"Asia/Kolkata", "2021-07-15 12:00:00"},        {"Europe/Berlin", "2021-03-28 00:59:59"},
    };
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.zone) + " " + c.utc);
            ScopedTimeZone zone(c.zone);
            const wxString text = wxString(c.utc) + " GMT";
            // Read in the computer's zone, the UTC wall-clock value shows the UTC time.
            EXPECT_EQ(wall(Time::LegacyParseDate(text, true)), c.utc);
            // The local value stands for the moment itself.
            struct tm parts = {};
            ASSERT_TRUE(strptime(c.utc, "%Y-%m-%d %H:%M:%S", &parts));
            EXPECT_EQ(Time::LegacyParseDate(text, false).GetTicks(), timegm(&parts));
        }
}

// Local dates are made from the kept offsets away from the zone's changes and by the
// toolkit near them: either way the moment must be the toolkit's own, in zones that
// change in spring and autumn, at half hours, by half an hour, or not at all.
TEST(TimeZoneOffsets, LocalDatesAreTheToolkitsMoments)
{
    std::vector<std::string> texts;
    std::mt19937 random(3);
    for (int i = 0; i < 300; ++i)
    {
        char text[32];
        auto draw = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
        std::snprintf(text, sizeof(text), "%04u/%02u/%02u %02u:%02u:%02u", 1969 + draw(72), 1 + draw(12), 1 + draw(28),
                      draw(24), draw(60), draw(60));
        texts.push_back(text);
    }
    // Every half hour around the changes of 2021 in the zones below.
    for (const char* day : {"2021/03/14", "2021/03/28", "2021/04/04", "2021/10/03", "2021/10/31", "2021/11/07"})
        for (int half = 0; half < 48; ++half)
        {
            char text[32];
            std::snprintf(text, sizeof(text), "%s %02d:%02d:00", day, half / 2, half % 2 ? 30 : 0);
            texts.push_back(text);
        }
    for (const char* name : {"America/New_York", "Europe/Berlin", "Australia/Lord_Howe", "America/St_Johns",
                             "Asia/Kolkata", "UTC"})
    {
        ScopedTimeZone zone(name);
        for (const std::string& text : texts)
        {
            SCOPED_TRACE(std::string(name) + " " + text);
            int year, month, day, hour, minute, second;
            ASSERT_EQ(std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second), 6);
            const wxDateTime expected(static_cast<wxDateTime::wxDateTime_t>(day),
                                      static_cast<wxDateTime::Month>(month - 1), year,
                                      static_cast<wxDateTime::wxDateTime_t>(hour),
                                      static_cast<wxDateTime::wxDateTime_t>(minute),
                                      static_cast<wxDateTime::wxDateTime_t>(second));
            const wxDateTime got = Time::LegacyParseDate(wxString(text), false);
            ASSERT_TRUE(got.IsValid());
            EXPECT_EQ(got.GetValue(), expected.GetValue());
        }
    }
}
