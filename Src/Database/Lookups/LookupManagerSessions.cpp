// The real-minutes and session counts of the lookup manager: each builds a query
// definition in memory, runs it on the active database under the calling query's
// filters and folds its rows into one number. Nothing is cached.

#include <wx/datetime.h>

#include "Core/DateFunctions.h"
#include "Core/StringFunctions.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/Query/Query.h"

namespace
{
// Answers how long a player sat in games and how many cash sessions ended in profit. The minute
// lookups meet in realMinutes, which puts a condition between the head and tail of the cash or
// tournament SQL and sums one number per row; the session lookups meet in sessionsWon, where the
// number of rows is the answer. Values travel apart from the SQL as an array whose order must
// match {1}, {2} and so on in the text. Both routes give -1 when the query could not run, while 0
// means that nothing was found or that the date was refused.
const char* const kCashHead =
    "SELECT ctss.date_start, ctss.date_end FROM "
    "{FILTERREQ:cash_hand_player_statistics}cash_hand_player_statistics,{FILTERREQ:cash_hand_player_statistics} "
    "{FILTERREQ:cash_limit}cash_limit,{FILTERREQ:cash_limit} cash_table_session_summary ctss WHERE ";
// Each table the head lists between a pair of FILTERREQ markers is joined here between a pair of
// the same name, so head and tail must change together. The grouping folds the copies of a session
// that the hand join produces: 200 hands of one session still give one row. Sessions with the same
// start and end also fold into one.
const char* const kCashTail =
    "{FILTERREQ:cash_hand_player_statistics} AND cash_hand_player_statistics.id_player = ctss.id_player AND "
    "cash_hand_player_statistics.id_session=ctss.id_session{FILTERREQ:cash_hand_player_statistics} "
    "{FILTERREQ:cash_limit} AND cash_limit.id_limit = ctss.id_limit {FILTERREQ:cash_limit} GROUP BY "
    "ctss.date_start, ctss.date_end ORDER BY ctss.date_end DESC; ";
const char* const kTourneyHead =
    "SELECT tr.date_start, tr.date_end FROM "
    "{FILTERREQ:tourney_hand_player_statistics}tourney_hand_player_statistics,{FILTERREQ:tourney_hand_player_"
    "statistics} {FILTERREQ:tourney_blinds}tourney_blinds, tourney_hand_summary,{FILTERREQ:tourney_blinds} "
    "{FILTERREQ:tourney_table_type}tourney_table_type,{FILTERREQ:tourney_table_type} "
    "{FILTERREQ:tourney_summary}tourney_summary,{FILTERREQ:tourney_summary} tourney_results tr WHERE ";
// The blinds are reached through tourney_hand_summary, which is why the head lists both tables
// inside the one tourney_blinds pair.
const char* const kTourneyTail =
    "{FILTERREQ:tourney_hand_player_statistics} AND tourney_hand_player_statistics.id_player = tr.id_player AND "
    "tourney_hand_player_statistics.id_tourney=tr.id_tourney{FILTERREQ:tourney_hand_player_statistics} "
    "{FILTERREQ:tourney_blinds} AND tourney_hand_summary.id_tourney = tr.id_tourney AND "
    "tourney_hand_summary.id_blinds = tourney_blinds.id_blinds {FILTERREQ:tourney_blinds} "
    "{FILTERREQ:tourney_summary} AND tourney_summary.id_tourney = tr.id_tourney {FILTERREQ:tourney_summary} "
    "{FILTERREQ:tourney_table_type} AND (tourney_summary.id_tourney = tr.id_tourney AND "
    "tourney_summary.id_table_type = tourney_table_type.id_table_type){FILTERREQ:tourney_table_type} GROUP BY "
    "tr.date_start, tr.date_end ORDER BY tr.date_end DESC; ";

// The range includes its start and excludes its end, so a session that begins exactly at midnight
// on the first belongs to the new month alone. A session counts whole by its start, even if it
// ends after the range.
const char* const kMonthCondition = "{table}.id_player={1} AND {table}.date_start >= datefix_toutc['{2}'] AND "
                                    "{table}.date_start < datefix_toutc['{3}']";

// The sum covers just the hands that the WHERE part lets through. Hands of +5 and -3 make a won
// session; +5 and -5 sum to 0 and do not.
const char* const kSessionsWonTail =
    " GROUP BY cash_hand_player_statistics.id_session HAVING sum(cash_hand_player_statistics.amt_won) > 0;";

// Keeps the order of the values: the first one fills {1}, the second {2}.
Array<wxString> texts(std::initializer_list<wxString> values)
{
    Array<wxString> out;
    for (const wxString& value : values)
        out.add(value);
    return out;
}

wxString number(int value)
{
    return wxString::Format("%d", value);
}

// Formats the start of a range as well as its end, in the form kMonthCondition places between
// quotes.
wxString rangeEnd(const wxDateTime& at)
{
    return wxFormatDateTime(at, "datetimes");
}

// Runs the count's query on the active database, filtered like the calling query (its
// filters through their saved text form, as a report hands them on); false when it
// could not run.
bool runOnActive(Query& query, const Array<wxString>& parameters, Query* caller)
{
    QueryFilter filter;
    // Without a calling query the filter stays empty and the SQL's own conditions alone decide.
    if (caller)
        filter.load(caller->getFilters().save());
    wxString error;
    return query.execute(ConnectionManager::inst()->getActiveDatabase(), parameters, filter, error);
}
} // namespace

wxString LookupManager::realMinutesDefinition(const wxString& id, const wxString& section, const wxString& condition)
{
    // The space belongs to the test. Every section that does not start with "Cash " takes the
    // tournament tables.
    const bool cash = section.StartsWith("Cash ");
    // Conditions are written once for both kinds of game: "{table}.id_player={1}" becomes
    // "ctss.id_player={1}" for cash and "tr.id_player={1}" for tournaments.
    wxString where = condition;
    where.Replace("{table}", cash ? "ctss" : "tr");
    // The head ends in WHERE and the tail's joins begin with AND, so the condition must not be
    // empty.
    const wxString sql = wxString(cash ? kCashHead : kTourneyHead) + where + " " + (cash ? kCashTail : kTourneyTail);
    // CDATA lets the < and >= of the date condition stand unescaped in the XML. The added 1 makes
    // a difference of 45 minutes count as 46, and a session that starts and ends in the same
    // minute count as 1 instead of 0.
    return "<query id='" + id + "' section='" + (cash ? "Cash Player" : "Tournament Player") + "'><sql><raw><![CDATA[" +
           sql +
           "]]></raw><select type=\"date\" name=\"date_start\" summary=\"count\"/>"
           "<select type=\"date\" name=\"date_end\" summary=\"count\"/>"
           "<variable type=\"int\" name=\"cnt_minutes\" summary=\"sum\" value=\"date_diff(date_end, date_start, "
           "'minutes')+1\"/><grouping value=\"date_start,date_end\"/></sql><display><column title=\"Minutes\" "
           "value=\"cnt_minutes\"/></display></query>";
}

wxString LookupManager::sessionsWonDefinition(const wxString& sql)
{
    return "<query id='LookupManager-getSessionSessionsWonByPlayer' section='Cash Player'><sql><raw><![CDATA[" + sql +
           "]]></raw><select type=\"int\" name=\"id_session\" summary=\"count\"/></sql><display><column "
           "title=\"id_session\" value=\"id_session\"/></display></query>";
}

int LookupManager::realMinutes(Query* query, const wxString& id, const wxString& condition,
                               const Array<wxString>& parameters)
{
    // A missing query is treated as a cash one.
    const wxString section = query ? query->getSection() : wxString("Cash Player");
    Query minutes(realMinutesDefinition(id, section, condition));
    if (!runOnActive(minutes, parameters, query))
        return -1;
    int total = 0;
    // Each row carries the minutes of one start and end pair. Sessions that overlap without
    // sharing both times are added in full, so two tables played side by side count twice.
    while (minutes.next())
        total += wxGetAsInt(minutes.getFormatted(0, -1), 10, 0);
    return total;
}

double LookupManager::sessionsWon(const wxString& info, const wxString& sql, const Array<wxString>& parameters,
                                  Query* query)
{
    // Only "sessions_won" has a query; any other name is a definition that cannot load,
    // and the loader's error reaches the caller.
    Query sessions(info == "sessions_won" ? sessionsWonDefinition(sql) : wxString());
    if (!runOnActive(sessions, parameters, query))
        return -1;
    // The SQL groups by session, so each row is one won session and the id values are never read.
    return sessions.getRowCount();
}

int LookupManager::getRealMinutesPlayedByPlayer(Query* query, int playerId)
{
    return realMinutes(query, "LookupManager-getRealMinutesPlayedByPlayer", "{table}.id_player={1}",
                       texts({number(playerId)}));
}

int LookupManager::getRealMinutesPlayedByLimit(Query* query, int playerId, int limitId)
{
    return realMinutes(query, "LookupManager-getRealMinutesPlayedByLimit",
                       "{table}.id_player={1} AND {table}.id_limit={2}", texts({number(playerId), number(limitId)}));
}

int LookupManager::getRealMinutesPlayedByMonth(Query* query, int playerId, int month, int year)
{
    // An impossible month is answered with 0 before a date is built from it.
    if (year == 0 || month < 1 || month > 12)
        return 0;
    // The toolkit counts months from 0, hence the subtraction: month 12 becomes 11, December.
    const wxDateTime start(1, static_cast<wxDateTime::Month>(month - 1), year, 0, 0, 0);
    // The calendar step carries over the year: 1 December 2023 leads to 1 January 2024.
    const wxDateTime end = start + wxDateSpan::Month();
    return realMinutes(query, "LookupManager-getRealMinutesPlayedByMonth", kMonthCondition,
                       texts({number(playerId), rangeEnd(start), rangeEnd(end)}));
}

int LookupManager::getRealMinutesPlayedByDay(Query* query, int playerId, int day, int month, int year)
{
    if (day == 0 || month < 1 || month > 12)
        return 0;
    // A day the month does not have would trip the toolkit's assertion.
    const wxDateTime::Month calendarMonth = static_cast<wxDateTime::Month>(month - 1);
    // The month must have been checked by now, since the number of days is asked for it. 30
    // February gives 0, and 29 February passes only in a leap year.
    if (day < 1 || day > wxDateTime::GetNumberOfDays(calendarMonth, year))
        return 0;
    const wxDateTime start(static_cast<wxDateTime::wxDateTime_t>(day), calendarMonth, year, 0, 0, 0);
    // A calendar day rather than 24 hours, so the range still ends at midnight when the clocks
    // change.
    const wxDateTime end = start + wxDateSpan::Day();
    // A day is just a shorter range, so the month's condition and query id serve here too.
    return realMinutes(query, "LookupManager-getRealMinutesPlayedByMonth", kMonthCondition,
                       texts({number(playerId), rangeEnd(start), rangeEnd(end)}));
}

double LookupManager::getSessionInfoByPlayer(const wxString& info, Query* query, int playerId)
{
    return sessionsWon(info,
                       wxString("SELECT id_session FROM cash_hand_player_statistics WHERE "
                                "cash_hand_player_statistics.id_player = {1}") +
                           kSessionsWonTail,
                       texts({number(playerId)}), query);
}

double LookupManager::getSessionInfoByLimit(const wxString& info, Query* query, int playerId, int limitId)
{
    return sessionsWon(info,
                       wxString("SELECT id_session FROM cash_hand_player_statistics WHERE "
                                "cash_hand_player_statistics.id_player = {1} AND "
                                "cash_hand_player_statistics.id_limit  = {2}") +
                           kSessionsWonTail,
                       texts({number(playerId), number(limitId)}), query);
}

// The sessions of a month or a day are found by the times their hands were played: the
// hand rows keep no session start.
double LookupManager::getSessionInfoByMonth(const wxString& info, Query* query, int playerId, int month, int year)
{
    // The parameters go in as player, year, month, not in the order of the arguments: month 3 of
    // 2024 makes {2} 2024 and {3} 3. No date object is built, so the values need no range check
    // first.
    return sessionsWon(info,
                       wxString("SELECT id_session FROM cash_hand_player_statistics WHERE "
                                "cash_hand_player_statistics.id_player = {1} AND "
                                "dateextract_year[datefix_fromutc[cash_hand_player_statistics.date_played]]  = {2} AND "
                                "dateextract_month[datefix_fromutc[cash_hand_player_statistics.date_played]]  = {3}") +
                           kSessionsWonTail,
                       texts({number(playerId), number(year), number(month)}), query);
}

double LookupManager::getSessionInfoByDay(const wxString& info, Query* query, int playerId, int day, int month,
                                          int year)
{
    // A session played across midnight is judged separately for each day: +10 before and -4 after
    // counts as won on the first day and not on the second.
    return sessionsWon(info,
                       wxString("SELECT id_session FROM cash_hand_player_statistics WHERE "
                                "cash_hand_player_statistics.id_player = {1} AND "
                                "dateextract_year[datefix_fromutc[date_played]]  = {2} AND "
                                "dateextract_month[datefix_fromutc[date_played]]  = {3} AND "
                                "dateextract_day[datefix_fromutc[date_played]]  = {4}") +
                           kSessionsWonTail,
                       texts({number(playerId), number(year), number(month), number(day)}), query);
}
