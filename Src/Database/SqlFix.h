#pragma once

#include <atomic>
#include <functional>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"

// The program writes its SQL in a dialect of its own: PostgreSQL SQL plus bracket
// constructs of the form name[arguments] ("if[c, a, b]", "dateextract_year[x]",
// "datefix_fromutc[x]", "blind_to_usd[cur, amt]", ...), an automatic guard on every
// division and a guard on "substring(x from n for m)". This rewrites such a statement
// into plain PostgreSQL. PostgresConnection::fix forwards here; the rewriting is pure
// text work: no lock, no server, nothing cached between calls.
//
// What one rewriting reads besides the statement is handed in, so that the result is
// reproducible: the day-start offset (hours into the local day at which the user's poker
// day begins), the moment taken as "now" for the date shifts of expressions, and the
// connection's cancel flag, which another thread may set to stop a long rewriting.
class SqlFix
{
public:
    // `cancel` may be null (never cancelled); it must outlive the object.
    SqlFix(int dayStartOffset, const wxDateTime& now, const std::atomic<bool>* cancel);

    // The rewritten statement; empty when the cancel flag was found set. A statement
    // holding none of "[", "/" and "substring" comes back unchanged without being
    // tokenized. Throws Exception when a date literal of a "datefix_" construct cannot
    // be read.
    wxString fixQuery(const wxString& statement, bool beforeDayStart) const;

    // The token list a rewriting works on: the statement split as StringTokenizer splits
    // it with the containers "\"" and "'" (nothing recognised inside) and "[" "]"
    // (nesting, quotes honoured inside), every delimiter of "(), +-*/=<>\r\n" a token of
    // its own, and a backslash making the character after it ordinary.
    static Array<wxString> tokenize(const wxString& statement);

    // True when the local hour of `now` (0 to 23) is below the day-start offset: the
    // poker day that is under way began yesterday.
    static bool isBeforeDayStart(const wxDateTime& now, int dayStartOffset);

    // The local zone's distance from UTC at `when`, in whole hours, positive west of
    // Greenwich (5 for New York in winter, 4 in summer, -1 for Berlin in winter),
    // truncated toward zero (-5 for India). Follows TZ changes made with tzset.
    static int utcDistanceHours(const wxDateTime& when);

    // ---- What PostgresConnection::fix uses --------------------------------------------

    // The whole operation: clears `cancel`, reads the clock and the day-start offset
    // below, and rewrites.
    static wxString fix(const wxString& statement, std::atomic<bool>& cancel);

    // Where the day-start offset comes from: the cached general option by default; tests
    // install their own. Returns the source it replaces (empty for the default).
    using DayStartOffsetFn = std::function<int()>;
    static DayStartOffsetFn setDayStartOffsetSource(DayStartOffsetFn fn);
    static int dayStartOffset();

    // The clock of fix (wxDateTime::Now by default); tests pin it.
    using ClockFn = std::function<wxDateTime()>;
    static ClockFn setClock(ClockFn fn);
    static wxDateTime now();

private:
    int m_dayStartOffset;
    wxDateTime m_now;
    const std::atomic<bool>* m_cancel;
};
