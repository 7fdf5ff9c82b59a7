/*
 * Turns a drilled row of an overview list into one text, a query condition and an HTML link parted
 * by a bar. drillText picks the condition by level from the row's sort key or shown cells, using
 * the position, day, buy-in and game helpers, and appendLocalFilter later cuts the text at the
 * bar, sending the condition to the filter and the link to the message that frameFilterMsg wraps.
 * The functions keep no state, so what they need comes in as arguments.
 */
#include "Gui/Reports/rptOverviewFilters.h"

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Filters/Filter.h"
#include "Gui/Reports/rptReportBase.h"
#include "Gui/Reports/rptSummaryFilters.h"

namespace OverviewFilters
{
const char* const FILTER_STR = "Some of the data on this page is filtered by";

wxString frameFilterMsg(const wxString& text)
{
    // Framing a text twice is harmless, as the second call adds neither prefix nor link.
    if (text.StartsWith(FILTER_STR))
        return text;
    return wxString(FILTER_STR) + " " + text + " <a href=\"Remove All\">Remove all filters and return to root</a>";
}

void appendLocalFilter(const wxString& text, Filter* filter, wxString* message)
{
    // The first bar divides the text, so an expression must not contain one, while later bars stay
    // in the fragment. A text without a bar reaches neither the filter nor the message.
    const int bar = text.Find('|');
    if (bar == wxNOT_FOUND)
        return;
    const wxString expression = text.Left(bar);
    const wxString fragment = text.Mid(bar + 1);
    if (!expression.empty() && filter)
        filter->appendFilter(expression, Array<wxString>(), expression);
    if (!fragment.empty() && message)
        *message += fragment + " | ";
}

wxString escapeHtml(const wxString& text)
{
    wxString out;
    out.reserve(text.length());
    // One pass over the source keeps the entities it writes from being escaped again: "a<b&c"
    // becomes "a&lt;b&amp;c".
    for (wxUniChar c : text)
    {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

wxString positionFilter(const wxString& index)
{
    // The index goes to {1} and the table to {2}, hence the order of the two wxArg calls. Index 3
    // fails the first three tests and yields lookup_positions.flg_mp=true.
    wxString text = "@if[{1}=0, {2}.flg_sb=true, if[{1}=1, {2}.flg_bb=true, if[{1}=2, {2}.flg_ep=true, if[{1}=3, "
                    "{2}.flg_mp=true, if[{1}=4, {2}.flg_co=true, {2}.flg_btn=true]]]]]";
    text = wxArg(text, index);
    return wxArg(text, "lookup_positions");
}

wxString positionIndexFromKey(const wxString& key)
{
    // Row keys count the big blind first but the chain counts the small blind first, so keys 1 and
    // 2 swap to "1" and "0", while 3 to 6 just drop by one.
    static const char* const kIndex[] = {"1", "0", "2", "3", "4", "5"};
    long group = 0;
    if (key.ToLong(&group) && group >= 1 && group <= 6)
        return kIndex[group - 1];
    return key;
}

wxString dayOfKey(const wxString& key)
{
    // A key "2023-05-14 18:30:00" gives "2023-05-14"; a bare "2023-05-14" has no blank and gives
    // nothing.
    const int blank = key.Find(' ');
    return blank == wxNOT_FOUND ? wxString() : key.Left(blank);
}

wxString dayFilter(const wxString& key, const wxString& column)
{
    // The key's own time is dropped, so any moment of a day selects that whole day.
    const wxString day = dayOfKey(key);
    if (day.empty())
        return wxString();
    return "@" + column + ">='" + day + " 00:00:00' AND " + column + "<='" + day + " 23:59:59'";
}

namespace
{
wxString amountText(const wxString& text, const ToDollarsFn& toDollars)
{
    // Empty must stay empty: there is no first character to test, and an empty bounty later means
    // no bounty condition.
    if (text.empty())
        return text;
    const wxUniChar first = text[0];
    if ((first >= '0' && first <= '9') || first == '+' || first == '-' || first == '.')
        return text;
    return wxString::Format("%.2f", toDollars ? toDollars(text) : convertCurrencyToDollars(text));
}
} // namespace

wxString parseBuyinFilter(const wxString& text, const ToDollarsFn& toDollars)
{
    wxString buyin;
    wxString fee;
    const int plus = text.Find('+');
    if (plus != wxNOT_FOUND)
    {
        buyin = text.Left(plus);
        fee = text.Mid(plus + 1);
    }
    wxString bounty;
    // "10+5+1" first splits into 10 and "5+1", then into bounty 5 and fee 1. "10+1" has no second
    // plus, so its bounty stays empty.
    const int second = fee.Find('+');
    if (second != wxNOT_FOUND)
    {
        bounty = fee.Left(second);
        fee = fee.Mid(second + 1);
    }
    buyin = amountText(buyin, toDollars);
    bounty = amountText(bounty, toDollars);
    fee = amountText(fee, toDollars);
    // Commas go after the conversion, which thus sees the amount as shown; a plain "1,000" ends as
    // 1000.
    buyin.Replace(",", "");
    fee.Replace(",", "");
    wxString result = "@tourney_summary.amt_buyin='" + buyin + "' AND @tourney_summary.amt_fee='" + fee + "'";
    if (!bounty.empty())
        result += " AND @tourney_summary.amt_bounty='" + bounty + "'";
    return result;
}

wxString gameTypeCondition(SummaryRows& rows, int row)
{
    // The order matters, since index plus one is the game type id. Whole cells are compared, so
    // "Omaha Hi/Lo" does not match "Omaha Hi". The leading AND lets the result be appended
    // straight to a condition.
    static const char* const kGames[] = {"Holdem", "Omaha Hi", "Omaha Hi/Lo"};
    for (int game = 0; game < 3; ++game)
        for (int column = 0; column < rows.columnCount(); ++column)
            if (rows.displayText(row, column) == kGames[game])
                return wxString::Format(" AND tourney_summary.id_gametype=%d", game + 1);
    return wxString();
}

wxString lastTournamentsFilter(const wxString& readable, const wxString& playerCondition)
{
    const wxString head = "Last Date / Hands Filter Last ";
    const wxString tail = " Tournaments";
    // The head ends and the tail begins with a blank. The length test refuses a text where both
    // match the same blank, for which the number's length would fall below zero.
    if (!readable.StartsWith(head) || !readable.EndsWith(tail) || readable.length() < head.length() + tail.length())
        return wxString();
    const wxString number = readable.Mid(head.length(), readable.length() - head.length() - tail.length());
    // Nine digits at most fit a 32-bit long, and the digit test refuses signs and blanks before
    // ToLong sees them.
    bool digits = !number.empty() && number.length() <= 9;
    for (wxUniChar c : number)
        digits = digits && c >= '0' && c <= '9';
    long count = 0;
    if (!digits || !number.ToLong(&count) || count <= 0)
    {
        logMessage("rptTourneyOverview (Error)",
                   "The last tournaments filter is not a positive number of tournaments: " + number);
        return wxString();
    }
    // The closing bar has nothing after it, so appendLocalFilter adds the condition and leaves the
    // message alone.
    return wxString::Format("@tourney_summary.id_tourney in (SELECT ts.id_tourney from tourney_results ts WHERE "
                            "ts.id_player = %s ORDER BY datefix_fromutc[ts.date_start] DESC LIMIT %ld)|",
                            playerCondition, count);
}

wxString activePlayerCondition(const wxString& name, int siteId)
{
    // A doubled quote stays inside the SQL literal: a'b becomes a''b.
    wxString quoted = name;
    quoted.Replace("'", "''");
    return wxString::Format("(SELECT id_player FROM player WHERE player_name='%s' AND id_site=%d)", quoted, siteId);
}

wxString tourneyDayCaption(const wxString& day)
{
    const wxDateTime date = Time::LegacyParseDate(day + " 00:00:00", false);
    if (!date.IsValid())
        return day;
    return wxString::Format("Tournaments Played on %s, %s %d, %d", wxDateTime::GetWeekDayName(date.GetWeekDay()),
                            wxDateTime::GetMonthName(date.GetMonth()), date.GetDay(), date.GetYear());
}

DrillText drillText(Level level, SummaryRows& rows, int row, const TableTypeFn& tableType, const ToDollarsFn& toDollars)
{
    DrillText out;
    if (row < 0)
        return out;
    const wxString s = rows.sortValue(row, 0);
    // The row's label: its first titled column (a hidden key column has no title).
    int labelColumn = 0;
    // If no column has a title, the label falls back to column 0.
    for (int c = 0; c < rows.columnCount(); ++c)
        if (!rows.columnName(c).empty())
        {
            labelColumn = c;
            break;
        }
    // The raw label is kept for the table type lookup, which must not receive HTML entities.
    const wxString shownRaw = rows.displayText(row, labelColumn);
    const wxString d = escapeHtml(shownRaw);
    // This relies on the enum's order: a new cash level belongs before TourneyDesc, a tournament
    // level after it.
    const bool tourney = level >= Level::TourneyDesc;
    const wxString g = tourney ? gameTypeCondition(rows, row) : wxString();
    switch (level)
    {
    case Level::Stake:
        out.text = "@id_limit=" + s + "|<a href=\"Filter Limit\">Stake: " + d + "</a>";
        break;
    case Level::Position:
    case Level::TourneyPosition:
        out.text = positionFilter(positionIndexFromKey(s)) + g + "|<a href=\"Filter Position\">Position: " + d + "</a>";
        break;
    // The in() list lets one key carry several session ids, unlike the Session level's equality.
    case Level::SessionTime:
        out.text = "@cash_hand_player_statistics.id_session in(" + s + ")|<a href=\"Filter Session\">Session: " + d +
                   "</a>";
        break;
    case Level::Session:
        out.text =
            "@cash_hand_player_statistics.id_session=" + s + "|<a href=\"Filter Session\">Session: " + d + "</a>";
        break;
    case Level::Month:
        out.text = rptReportBase::buildDateFilterMonth(s, "date_played_adjusted") + "|<a href=\"Filter Date\">Month: " +
                   d + "</a>";
        break;
    case Level::Date:
    {
        // Without a day the whole text stays empty, so no link appears without its condition.
        const wxString expression = dayFilter(s, "date_played_adjusted");
        if (!expression.empty())
            out.text = expression + "|<a href=\"Filter Date\">Date: " + d + "</a>";
        break;
    }
    case Level::TourneyDesc:
        out.text = wxString::Format("@tourney_summary.id_table_type=%d", tableType ? tableType(shownRaw) : -1) + g +
                   "|<a href=\"Filter Desc\">Desc: " + d + "</a>";
        break;
    case Level::TourneyBuyin:
    {
        int column = -1;
        // Searching from the right makes the last "Buy-In" column win if there are several.
        for (int c = rows.columnCount() - 1; c >= 0 && column < 0; --c)
            if (rows.columnName(c) == "Buy-In")
                column = c;
        if (column < 0)
        {
            out.missingBuyin = true;
            break;
        }
        const wxString buyin = rows.displayText(row, column);
        out.text = parseBuyinFilter(buyin, toDollars) + g + "|<a href=\"Filter Buyin\">Buy-in: " + escapeHtml(buyin) +
                   "</a>";
        break;
    }
    case Level::TourneyMonth:
        out.text = rptReportBase::buildDateFilterMonth(s, "date_played_summary_adjusted") + g +
                   "|<a href=\"Filter Date\">Month: " + d + "</a>";
        break;
    case Level::TourneyDate:
    {
        const wxString day = dayOfKey(s);
        if (!day.empty())
            out.text = dayFilter(s, "date_played_summary_adjusted") + g + "|<a href=\"Filter Date\">" +
                       tourneyDayCaption(day) + "</a>";
        break;
    }
    }
    return out;
}

bool finishLabel(int place, int count, int total, wxString* text, int* percent)
{
    if (count <= 0 || total == 0)
        return false;
    // Truncation means the bars need not add up to 100: three places with 1 finish of 3 show 33%
    // each.
    const int q = static_cast<int>(count * 100.0 * (1.0 / total));
    if (percent)
        *percent = q;
    if (text)
        *text = wxString::Format("%d\t%d finish%s\n%d%%", place, count, count == 1 ? "" : "es", q);
    return true;
}
} // namespace OverviewFilters
