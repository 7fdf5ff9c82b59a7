#pragma once

#include <functional>

#include <wx/string.h>

#include "Core/Array.h"

class vnReportCtrl;

// The rows of a summary grid as the summaries' filters read them: the highlighted rows
// in the grid's order, a row's sort value and shown text, the column names. A row or
// column out of range reads as the empty text.
class SummaryRows
{
public:
    virtual ~SummaryRows() = default;
    virtual Array<int> activeRows() = 0;
    virtual int activeRow() = 0;
    virtual wxString sortValue(int row, int column) = 0;
    virtual wxString displayText(int row, int column) = 0;
    virtual int columnCount() = 0;
    virtual wxString columnName(int column) = 0;
};

// The rows of a report grid.
class GridSummaryRows : public SummaryRows
{
public:
    explicit GridSummaryRows(vnReportCtrl* grid)
        : m_grid(grid)
    {
    }
    Array<int> activeRows() override;
    int activeRow() override;
    wxString sortValue(int row, int column) override;
    wxString displayText(int row, int column) override;
    int columnCount() override;
    wxString columnName(int column) override;

private:
    vnReportCtrl* m_grid;
};

// How a summary turns its highlighted rows into the filter of its detail pages, and how
// a first-level row leads into the second level. The texts are filter expressions; one
// starting with "@" is a literal SQL condition. Row values are the program's own ids,
// dates and amounts and go in unquoted: no free-text cell may feed them.
namespace SummaryFilters
{
enum class Kind
{
    // prefix + the first-column sort values joined by "," + suffix
    IdList,
    // "@((id_session IN (a)) OR (id_session IN (b)))"
    SessionTerms,
    // the id list on the first level, days on "date_played_adjusted" on the second
    MonthThenDayAdjusted,
    // the id list on the first level, days on "date_played" on the second
    MonthThenDayPlayed,
    // "@((E) in (ids))" with E the expression of "val_p_action_facing"
    FacingPreflop,
    // one "(id_table_type = t  AND id_gametype = g)" term per row
    TourneyDescription,
    // one "(tourney_summary.amt_buyin=B AND tourney_summary.amt_fee=F)" term per row
    TourneyBuyin,
};

enum class Drill
{
    None,
    // "@id_session in (V)"
    Session,
    // the month of V on the hand date "|" the month of V on the session date
    Month,
};

// What fixes one summary report.
struct Spec
{
    const char* section;
    const char* reportName;
    const char* summaryTitle;
    const char* summaryReport;
    const char* detailTitle;
    const char* handsReport;
    Kind kind;
    const char* prefix;
    const char* suffix;
    // The second level (empty title: none) and how a first-level row leads there.
    const char* secondTitle;
    const char* secondReport;
    Drill drill;
};

// The expression of a column of a statistic section ("Cash Player", "val_p_action_facing").
using ColumnExprFn = std::function<wxString(const wxString& section, const wxString& column)>;
// A money text in US dollars.
using ToDollarsFn = std::function<double(const wxString& text)>;

// The prefix, the ids and the suffix; empty without a highlighted row.
wxString idList(SummaryRows& rows, const wxString& prefix, const wxString& suffix);
wxString sessionTerms(SummaryRows& rows);
// "@((column >= 'D 00:00:00' AND column <= 'D 23:59:59')OR (...))", D the part of a
// row's sort value before its first blank.
wxString dayTerms(SummaryRows& rows, const wxString& column);
wxString facingPreflop(SummaryRows& rows, const wxString& expression);
// The game clause comes from the first column named "Game", when there is one.
wxString tourneyDescription(SummaryRows& rows);
// The first column's text: the buy-in before the first "+", the fee after the last
// "+"; an amount starting with a currency mark is written in dollars with two decimals.
wxString tourneyBuyin(SummaryRows& rows, const ToDollarsFn& toDollars);

// The filter a summary description (`Spec`) gives for the highlighted rows; `secondLevel` when the grid is the
// second level of a two-level summary. Without functions the statistic catalogue and
// the currency reader of the program answer.
wxString forRows(const Spec& spec, SummaryRows& rows, bool secondLevel, const ColumnExprFn& columnExpr = {},
                 const ToDollarsFn& toDollars = {});
// The stack filter entry that leads from a first-level row of sort value `value` into
// the second level; empty for none.
wxString drillDown(Drill drill, const wxString& value);
} // namespace SummaryFilters
