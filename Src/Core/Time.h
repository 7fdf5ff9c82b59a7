#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

// Date texts of hand histories, tournament summaries and report filters, and the two
// zone questions asked about them.
//
// Two forms of date-time value are used:
// - a local wall-clock value: its date and time, read in the computer's zone, are the
//   local date and time of the moment (what parsing a text without zone gives);
// - a UTC wall-clock value: its date and time, read in the computer's zone, are the date
//   and time of the moment in UTC.
//
// Parsing accepts the toolkit's free-form date and time formats; the zone is always what
// follows the time and is read by these functions, never by the toolkit's parser.
// Nothing here throws for an unparsable text or an unknown zone: the first gives the
// invalid wxDateTime, the second counts as GMT and is logged.

// A zone abbreviation as hand histories write it, with its fixed offset from UTC.
struct vnTimeZone
{
    const char* name;
    // A sign and four digits, hours then minutes ("+0930").
    const char* offsetText;
    // The same offset as the toolkit's zone (seconds east of UTC).
    wxDateTime::TimeZone zone;
};

// A generic zone name and the daylight-saving rules it follows.
struct vnDSTZone
{
    const char* name;
    wxDateTime::Country rules;
};

// A generic zone name and the standard-time abbreviation it stands for.
struct vnLegacyTimeZone
{
    const char* name;
    const char* abbreviation;
};

// The constant tables, searched from the first row to the last. Built before main runs.
extern const vnTimeZone vnTimeZoneInfo[];
extern const int vnTimeZoneInfoCount;
extern const vnDSTZone vnDSTInfo[];
extern const int vnDSTInfoCount;
extern const vnLegacyTimeZone vnLegacyTimeZoneInfo[];
extern const int vnLegacyTimeZoneInfoCount;

class Time
{
public:
    Time() = delete;

    // The offset text of the first zone row of that name (exact, case-sensitive); an
    // unknown name logs a warning and gives "+0000".
    static wxString GetTimeZoneOffsetString(const wxString& name);

    // Whether daylight-saving time is in force at `when` under the rules of the generic
    // zone `zone` ("ET", "CET", "GMT"...); a name without rules gives false. `when` must
    // lie in a year for which the toolkit knows the rules.
    static bool isDaylightSavingsTime(const wxDateTime& when, const wxString& zone);
    // The same for one text: a date and time followed by the zone name. An invalid date
    // or a missing zone logs "Invalid Date/TimeZone: " with the text and gives false.
    static bool isDaylightSavingsTime(const wxString& text);

    // "date time [anything]" whose date and time are already UTC: the UTC wall-clock
    // value, or invalid.
    static wxDateTime ParseAsUTC(const wxString& text);
    // A local date and time, as a UTC wall-clock value (invalid when unparsable).
    static wxDateTime ParseAsLocal(const wxString& text);
    // A US Eastern date and time (summer or winter time by the US rules), as a UTC
    // wall-clock value (invalid when unparsable).
    static wxDateTime ParseAsESTEDT(const wxString& text);

    // A date and time optionally followed by a zone: "+0100", "-05:30", "+2", "UTC+2",
    // a name of the zone table (any letter case, in parentheses or not) or a generic name
    // ("ET"...), which always counts as standard time. No zone at all means local time.
    // The UTC wall-clock value when `inUtc`, the local wall-clock value otherwise; invalid
    // when the date cannot be parsed.
    static wxDateTime LegacyParseDate(const wxString& text, bool inUtc);
    // The same for a text that must be one date-time and nothing else, as the header of a
    // hand writes it: a whole clock time ("H:MM" or "H:MM:SS", perhaps AM/PM) after the
    // date, and at most a zone of the forms above. A text cut short or followed by an
    // unknown zone gives the invalid wxDateTime (nothing is logged: the caller reports).
    static wxDateTime ParseWholeDate(const wxString& text, bool inUtc);

    // Local midnight of the first and of the last day of the month (1-12) of the year.
    // Does nothing when either pointer is null.
    static void getMonthBeginningEnd(int month, int year, wxDateTime* first, wxDateTime* last);
};
