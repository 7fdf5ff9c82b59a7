#pragma once

#include <functional>

#include <wx/string.h>

#include "Core/Array.h"

class Filter;
class SummaryRows;

// The texts of the overviews' drill-downs and filter message, apart from any window so
// that they can be read on their own: the condition a row of a list gives, the link of
// the filter message, the finishes of the places graph. Conditions starting with "@"
// are literal conditions of the query language. GUI thread or any thread (no state).
namespace OverviewFilters
{
// "Some of the data on this page is filtered by".
extern const char* const FILTER_STR;

// A text beginning with FILTER_STR unchanged; any other: FILTER_STR, a blank, the text
// and the "Remove all filters and return to root" link.
wxString frameFilterMsg(const wxString& text);

// A local filter text "expression|fragment": the expression (when the text has a "|"
// and the expression is not empty) becomes one filter entry, the fragment (when not
// empty) and " | " go to the message.
void appendLocalFilter(const wxString& text, Filter* filter, wxString* message);

// "<", ">" and "&" of a hand-history text as HTML entities.
wxString escapeHtml(const wxString& text);

// The position chain over lookup_positions for a position index (0 SB, 1 BB, 2 EP,
// 3 MP, 4 CO, anything else BTN).
wxString positionFilter(const wxString& index);
// The position index of the chain for a row key of the position lists (1 BB, 2 SB,
// 3 EP, 4 MP, 5 CO, 6 BTN); the key itself when it is none of these.
wxString positionIndexFromKey(const wxString& key);

// The part of a row key before its first blank; empty when there is none.
wxString dayOfKey(const wxString& key);
// "@column>='D 00:00:00' AND column<='D 23:59:59'" for the day of the key; empty when
// the key has nothing before a blank.
wxString dayFilter(const wxString& key, const wxString& column);

// The buy-in condition of a buy-in text "A+F" or "A+X+F" (buy-in, bounty, fee). An
// amount that starts with a currency mark is written in dollars with two decimals;
// thousands separators are dropped from A and F.
using ToDollarsFn = std::function<double(const wxString& text)>;
wxString parseBuyinFilter(const wxString& text, const ToDollarsFn& toDollars = {});

// " AND tourney_summary.id_gametype=N" for the first of "Holdem", "Omaha Hi" and
// "Omaha Hi/Lo" that some cell of the row shows; empty for none.
wxString gameTypeCondition(SummaryRows& rows, int row);

// The last-tournaments subquery for a global filter whose readable text is exactly
// "Last Date / Hands Filter Last N Tournaments": only when N is a positive decimal
// integer (the text comes from stored filters and goes into the query), else empty
// and the refusal is logged. `playerCondition` selects the active player's id.
wxString lastTournamentsFilter(const wxString& readable, const wxString& playerCondition);

// "(SELECT id_player FROM player WHERE player_name='name' AND id_site=N)", quotes of the
// name doubled.
wxString activePlayerCondition(const wxString& name, int siteId);

// The levels of the overviews whose rows become group filters.
enum class Level
{
    Stake,
    Position,
    SessionTime,
    Session,
    Month,
    Date,
    // tournament lists
    TourneyDesc,
    TourneyBuyin,
    TourneyMonth,
    TourneyDate,
    TourneyPosition,
};

// What a drilled row of a level gives: the group text "expression|link" (empty: the row
// changes nothing) and, for the buy-in level, whether the list lacks its "Buy-In" column.
struct DrillText
{
    wxString text;
    bool missingBuyin = false;
};
// The table type id of a tournament description (-1 for none).
using TableTypeFn = std::function<int(const wxString& description)>;
// The drilled row's group text: the key S is the sort value of the row's first column
// and D the shown text of its first titled column (the key column may be a hidden one); texts shown in the link are HTML-escaped. Tournament levels add
// the row's game condition to the expression.
DrillText drillText(Level level, SummaryRows& rows, int row, const TableTypeFn& tableType = {},
                    const ToDollarsFn& toDollars = {});
// The caption of a tournament day link: "Tournaments Played on Weekday, Month D, YYYY".
wxString tourneyDayCaption(const wxString& day);

// The label of one bar of the places graph: "place\tcount finish(es)\nq%", and its
// percentage q of the total, truncated; false (no label) for a count of 0 or less or a
// total of 0.
bool finishLabel(int place, int count, int total, wxString* text, int* percent);
} // namespace OverviewFilters
