#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

// Fixed text forms of a date-time in local time, used in reports, filters, logs and SQL.
// They do not follow the user's locale (except "verylongdate", which uses the month and
// weekday names of wxDateTime::Format). An invalid date-time gives "Invalid Date".

// "2024/03/05"
wxString wxFormatDate(const wxDateTime& dateTime);

// Styles (letter case ignored): "datetime" (also any other text) "2024/03/05 09:07",
// "datetimes" "2024/03/05 09:07:03", "datetimesm" "2024/03/05 09:07:03.045", "date",
// "time" "09:07", "times" "09:07:03", "datetime ampm" "2024/03/05  9:07 am",
// "time ampm" " 9:07 am", "verylongdate" "Tuesday, March 05, 2024".
wxString wxFormatDateTime(const wxDateTime& dateTime, const wxString& style);

// Milliseconds since the profiler's start time; for durations and time stamps. Wraps
// around modulo 2^32, so differences of two readings stay right.
int vnxGetTime();

// Seeds the process-wide random generator from the system's random device; called once
// during start-up.
void vnxRandomSeed();

// A uniformly distributed integer from 0 to n - 1 (0 for n of 1 or below).
int vnxRandom32UpTo(int n);
